#include "tgIndexMemTbl.h"

#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

void tgObjTypeMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getCheckedCount(tbl.getSize());
    tgGenericIndexTbl<unsigned int> copy(tbl);
    copy.replace(defaultType, tgNullIndex, n);
    copy.write(loc, n);
}

void tgObjTypeMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgIndexBaseMemTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    tbl.replace(tgNullIndex, defaultType, getOwnerCount());
}

void tgIndexMemHashTbl::hashValue(tgUInt4 value, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1, h2;
    hashBytes(value, 4, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, getSize(), slot, step);
}

tgUInt4 tgIndexMemHashTbl::find(tgUInt4 value) const
{
    tgUInt4 slot, step;
    hashValue(value, slot, step);
    const tgUInt4 e = lookup(slot, step, &value);
    return isElement(e) ? e : tgNullIndex;
}

}  // namespace Tesselgrid_4
