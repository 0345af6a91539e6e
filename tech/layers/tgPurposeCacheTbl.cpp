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
    numberNext.clear();
    numberHeads.clear();
}

tgUInt4 tgPurposeCacheTbl::findStored(tgUInt4 stored) const
{
    auto it = numberHeads.find(stored);
    return it == numberHeads.end() ? tgNullIndex : it->second;
}

tgUInt4 tgPurposeCacheTbl::add(const tgDataTbl* tbl, tgUInt4 i)
{
    const tgPurposeTbl* p = static_cast<const tgPurposeTbl*>(tbl);
    const tgUInt4 stored = p->getStoredNumber(i);
    const tgUInt4 first = findStored(stored);
    if (first != tgNullIndex && p->isReserved(i))
        return first;
    const tgUInt4 e = tgNamedTechCacheTbl::add(tbl, i);
    if (e == tgNullIndex)
        return e;
    if (numbers.size() < getNumEntries()) {
        numbers.resize(getNumEntries(), 0);
        numberNext.resize(getNumEntries(), tgNullIndex);
    }
    numbers[e] = stored;
    numberNext[e] = tgNullIndex;
    if (first == tgNullIndex) {
        numberHeads.emplace(stored, e);
    } else {
        tgUInt4 last = first;
        while (numberNext[last] != tgNullIndex)
            last = numberNext[last];
        numberNext[last] = e;
    }
    return e;
}

void tgPurposeCacheTbl::remove(const tgDataTbl* tbl, tgUInt4 i)
{
    const tgUInt4 stored = static_cast<const tgPurposeTbl*>(tbl)->getStoredNumber(i);
    auto it = numberHeads.find(stored);
    if (it != numberHeads.end()) {
        tgUInt4 prev = tgNullIndex;
        tgUInt4 e = it->second;
        while (e != tgNullIndex && !(getObjectTbl(e) == tbl && getObjectIndex(e) == i)) {
            prev = e;
            e = numberNext[e];
        }
        if (e != tgNullIndex) {
            const tgUInt4 next = numberNext[e];
            if (prev != tgNullIndex)
                numberNext[prev] = next;
            else if (next != tgNullIndex)
                it->second = next;
            else
                numberHeads.erase(it);
            numberNext[e] = tgNullIndex;
        }
    }
    tgNamedTechCacheTbl::remove(tbl, i);
}

bool tgPurposeCacheTbl::hasConflict(tgUInt4 e) const
{
    return tgNamedTechCacheTbl::hasConflict(e) || numberNext[e] != tgNullIndex;
}

int tgPurposeCacheTbl::hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const
{
    int found = tgNamedTechCacheTbl::hasConflictsAt(e, tech, mgr);
    tgObjectArray objects;
    if (findConflict(e, numberNext, objects)) {
        reportConflict(tech, mgr, tgcPurposeNumberTechConflictType, objects);
        found = 1;
    }
    return found;
}

tgUInt8 tgPurposeCacheTbl::calcVMSize() const
{
    return tgNamedTechCacheTbl::calcVMSize() + numbers.capacity() * 4 + numberNext.capacity() * 4 +
           numberHeads.size() * (sizeof(std::pair<tgUInt4, tgUInt4>) + 2 * sizeof(void*)) +
           numberHeads.bucket_count() * sizeof(void*);
}

tgPurposeCacheMgr::tgPurposeCacheMgr(tgPurposeTbl& owner) : tgNamedTechCacheMgr(owner, tgcPurposeNameTechConflictType)
{
}

tgPurposeCacheMgr::~tgPurposeCacheMgr() {}

tgTechCacheTbl* tgPurposeCacheMgr::allocCacheTbl() const
{
    return new tgPurposeCacheTbl(static_cast<const tgPurposeTbl&>(getOwnerTbl()));
}

}  // namespace Tesselgrid_4
