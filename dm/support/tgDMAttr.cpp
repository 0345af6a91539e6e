#include "tgDMAttr.h"

namespace Tesselgrid_4 {

tgDMAttrArray::tgDMAttrArray(const tgDMAttrArray& other) : tgArray<tgDMAttr>(other.getNumElements())
{
    copyElements(getElements(), other.getElements(), other.getNumElements());
    setNumElements(other.getNumElements());
}

tgDMAttrArray::~tgDMAttrArray() {}

void tgDMAttrArray::copyElements(tgDMAttr* to, const tgDMAttr* from, tgUInt4 count)
{
    for (tgUInt4 i = 0; i < count; i++) {
        to[i].name = from[i].name;
        to[i].value = from[i].value;
    }
}

bool tgDMAttrArray::cmpElements(const tgDMAttr* other, tgUInt4 count) const
{
    const tgDMAttr* mine = getElements();
    for (tgUInt4 i = 0; i < count; i++) {
        if (!(mine[i] == other[i]))
            return false;
    }
    return true;
}

}  // namespace Tesselgrid_4
