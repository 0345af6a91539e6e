#include "tgParamNameMap.h"

namespace Tesselgrid_4 {

tgParamNameMap& tgParamNameMap::operator=(const tgParamNameMap& other)
{
    if (this == &other) {
        return *this;
    }
    tgUInt8 name;
    tgUInt4 entry;
    for (Iter it = other.begin(); it.getNext(name, entry);) {
        if (tgUInt4* v = map.find(name)) {
            *v = entry;
        } else {
            map.insert(name, entry);
        }
    }
    return *this;
}

bool tgParamNameMap::insert(tgUInt8 name, tgUInt4 entry)
{
    if (map.find(name)) {
        return false;
    }
    map.insert(name, entry);
    return true;
}

tgUInt4 tgParamNameMap::find(tgUInt8 name) const
{
    const tgUInt4* v = const_cast<Map&>(map).find(name);
    return v ? *v : tgNullIndex;
}

}  // namespace Tesselgrid_4
