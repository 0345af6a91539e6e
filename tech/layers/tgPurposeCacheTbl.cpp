#include "tgPurposeCacheTbl.h"

#include "tgPurposeTbl.h"
#include "tgTechArrays.h"

namespace Tesselgrid_4 {

tgPurposeCacheTbl::tgPurposeCacheTbl(const tgPurposeTbl& owner)
    : tgNamedTechCacheTbl(owner, tgcPurposeNameTechConflictType)
{
}

tgPurposeCacheTbl::~tgPurposeCacheTbl() {}

void tgPurposeCacheTbl::clear()
{
    tgNamedTechCacheTbl::clear();
    numbers.clear();
}

tgUInt4 tgPurposeCacheTbl::findStored(tgUInt4 stored) const { return numbers.find(stored); }

tgUInt4 tgPurposeCacheTbl::add(const tgDataTbl* tbl, tgUInt4 i)
{
    const tgPurposeTbl* p = static_cast<const tgPurposeTbl*>(tbl);
    const tgUInt4 stored = p->getStoredNumber(i);
    const tgUInt4 first = numbers.find(stored);
    if (first != tgNullIndex && p->isReserved(i))
        return first;
    const tgUInt4 e = tgNamedTechCacheTbl::add(tbl, i);
    if (e != tgNullIndex)
        numbers.add(e, stored);
    return e;
}

void tgPurposeCacheTbl::remove(const tgDataTbl* tbl, tgUInt4 i)
{
    const tgUInt4 stored = static_cast<const tgPurposeTbl*>(tbl)->getStoredNumber(i);
    for (tgUInt4 e = numbers.find(stored); e != tgNullIndex; e = numbers.getNext(e)) {
        if (getObjectTbl(e) == tbl && getObjectIndex(e) == i) {
            numbers.remove(e, stored);
            break;
        }
    }
    tgNamedTechCacheTbl::remove(tbl, i);
}

bool tgPurposeCacheTbl::hasConflict(tgUInt4 e) const
{
    return tgNamedTechCacheTbl::hasConflict(e) || numbers.getNext(e) != tgNullIndex;
}

int tgPurposeCacheTbl::hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const
{
    int found = tgNamedTechCacheTbl::hasConflictsAt(e, tech, mgr);
    tgObjectArray objects;
    if (numbers.getNext(e) != tgNullIndex && findConflict(e, numbers.getChain(), objects)) {
        reportConflict(tech, mgr, tgcPurposeNumberTechConflictType, objects);
        found = 1;
    }
    return found;
}

tgUInt8 tgPurposeCacheTbl::calcVMSize() const { return tgNamedTechCacheTbl::calcVMSize() + numbers.calcVMSize(); }

tgPurposeCacheMgr::tgPurposeCacheMgr(tgPurposeTbl& owner) : tgNamedTechCacheMgr(owner, tgcPurposeNameTechConflictType)
{
}

tgPurposeCacheMgr::~tgPurposeCacheMgr() {}

tgTechCacheTbl* tgPurposeCacheMgr::allocCacheTbl() const
{
    return new tgPurposeCacheTbl(static_cast<const tgPurposeTbl&>(getOwnerTbl()));
}

}  // namespace Tesselgrid_4
