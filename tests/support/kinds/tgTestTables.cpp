#include "tgTestTables.h"

namespace tgTest {

void registerTestTypes()
{
    tgObjectV::regObject(new ItemV(itemType, tgcBlockDomain), itemType, 0, tgNullIndex);
    tgObjectV::regObject(new ItemV(itemType + 23, tgcOccDomain), itemType + 23, 0, tgNullIndex);
}

ItemSubTbl::ItemSubTbl(tgUInt8 id) : tgSubDataTbl(&freeList, 2, id)
{
    addMemTbl(freeList, 999, tgColumn::stored);
    addMemTbl(width, 1000, tgColumn::stored | tgColumn::isMutable);
}

ItemTbl::ItemTbl(tgDatabase* db, tgUInt4 dataType)
    : tgDataTbl(db, dataType, tgType(static_cast<tgTypeEnum>(itemType)), 12 + dataType, &freeList, 3,
                tgDomain(tgcBlockDomain), 2, 2)
{
    addMemTbl(freeList, 770, tgColumn::stored);
    addMemTbl(kind, 768, tgColumn::stored);
    addMemTbl(value, 769, tgColumn::stored);
}

tgUInt4 ItemTbl::create(tgUInt4 k, tgInt4 v)
{
    tgUInt4 i = alloc();
    kind.set(i, k);
    value[i] = v;
    if (k) {
        tgUInt4 sub = k - 1;
        if (!getSubTbl(sub))
            makeSubTbl(sub);
        tgUInt4 s = getSubTbl(sub)->alloc();
        getSubIndexMemTbl().set(i, s);
    }
    setSlotBytes(i, 1);
    postCreate(i, 1);
    return i;
}

void ItemTbl::destroy(tgUInt4 i)
{
    preDestroy(i, 1);
    tgUInt4 k = kind.get(i);
    if (k && getSubTbl(k - 1))
        getSubTbl(k - 1)->destroy(i);
    free(i);
}

tgUInt4 ItemTbl::getSubDataTblIndex(tgUInt4 i) const
{
    tgUInt4 k = kind.get(i);
    return k ? k - 1 : tgNullIndex;
}

void ItemTbl::makeSubTbl(tgUInt4 k)
{
    (new ItemSubTbl(getSubDataID(k)))->initTbl(this, k);
}

void ListTbl::getIterFirst(tgBaseIter& it) const
{
    it.setCurrentTbl(const_cast<ListTbl*>(this));
    it.setPosition(nextFrom(0, it.getOwnerIndex()));
}

void ListTbl::getIterNext(tgBaseIter& it) const
{
    it.setPosition(nextFrom(it.getPosition() + 1, it.getOwnerIndex()));
}

tgUInt4 ListTbl::nextFrom(tgUInt4 from, tgUInt4 owner) const
{
    for (tgUInt4 i = from; i < numUsed; i++)
        if (!isDeleted(i) && static_cast<tgUInt4>(value[i]) == owner)
            return i;
    return tgNullIndex;
}

OwnerTbl::OwnerTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id, tgUInt4 type, tgUInt4 domains)
    : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(type)), id, &freeList, 1, tgDomain(tgcBlockDomain), domains, 0)
{
    addMemTbl(freeList, 770, tgColumn::stored);
}

tgUInt4 OwnerTbl::create()
{
    tgUInt4 i = alloc();
    setSlotBytes(i, 1);
    postCreate(i, 1);
    return i;
}

void OwnerTbl::destroy(tgUInt4 i)
{
    preDestroy(i, 1);
    free(i);
}

}  // namespace tgTest
