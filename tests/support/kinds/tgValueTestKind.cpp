#include "tgValueTestKind.h"

#include "tgValue.h"

namespace tgValueTest {

const tgTestKind& valueKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(1)
                                       .slot(12, tgTable<ItemTbl>(tgSlot))
                                       .slot(13, tgTable<ItemTbl>(tgSlot))
                                       .slot(14, tgTable<ItemTbl>(tgSlot))
                                       .slot(15, tgTable<ItemTbl>(tgSlot))
                                       .slot(16, tgTable<tgValueTbl>())
                                       .otherSlots(tgTable<ItemTbl>(tgSlot))
                                       .dataTypeNames([](tgUInt4 slot) -> std::string {
                                           return slot == tgValueTbl::valueDataType ? "Value" : "Item";
                                       });
    return kind;
}

const tgTestKind& holderKind()
{
    static const tgTestKind kind = tgTestKind(valueKind())
                                       .slot(17, tgTable<ItemTbl>(tgSlot))
                                       .slot(18, tgTable<ItemTbl>(tgSlot))
                                       .slot(19, tgTable<ItemTbl>(tgSlot))
                                       .slot(20, tgTable<HolderTbl>(tgSlot));
    return kind;
}

HolderTbl::HolderTbl(tgDatabase* db, tgUInt4 slot)
    : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(itemType)), 12 + slot, &freeList, 2, tgDomain(tgcBlockDomain),
                1, 0)
{
    addMemTbl(freeList, 770, tgColumn::stored);
    addMemTbl(value, 771, tgColumn::stored);
}

tgUInt4 HolderTbl::create(tgValue* v)
{
    tgUInt4 i = alloc();
    setSlotBytes(i, 1);
    value.set(i, v->getIndex());
    v->getValueTbl()->takeOwnership(v->getIndex(), getDataType(), i);
    postCreate(i, 1);
    return i;
}

}  // namespace tgValueTest
