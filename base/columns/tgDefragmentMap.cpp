#include "tgDefragmentMap.h"

#include <cstring>

#include "tgIndexMemTbl.h"
#include "tgMemory.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

tgDefragmentMap::tgDefragmentMap(tgUInt4 n) : map(nullptr), count(n)
{
    if (n) {
        map = static_cast<tgUInt4*>(tgMemory::get(sizeof(tgUInt4) * tgUInt8(n)));
        for (tgUInt4 i = 0; i < n; i++)
            map[i] = tgNullIndex;
    }
}

tgDefragmentMap::~tgDefragmentMap() { tgMemory::free(map); }

void tgDefragmentMap::mapValue(tgIndexMemTbl& m, tgUInt4 i) const
{
    const tgUInt4 v = m.get(i);
    if (v != tgNullIndex)
        m.set(i, (*this)[v]);
}

void tgDefragmentMap::mapArray(tgVarArrayMemTbl<unsigned int>& m, tgUInt4 i) const
{
    // The new indexes take the room of the old ones: rewritten in place, so
    // that the array storage gains no waste.
    const tgUInt4 n = m.getCount(i);
    unsigned char* p = m.getBytes().get(i);
    for (tgUInt4 k = 0; k < n; k++, p += sizeof(tgUInt4)) {
        tgUInt4 v;
        std::memcpy(&v, p, sizeof v);
        if (v != tgNullIndex) {
            v = (*this)[v];
            std::memcpy(p, &v, sizeof v);
        }
    }
}

}  // namespace Tesselgrid_4
