#include "tgTestKinds.h"

#include "tgAppDataTbl.h"
#include "tgStringTbl.h"

namespace tgTest {

const tgTestKind& testKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(1)
                                       .slot(12, tgTable<ItemTbl>(tgSlot))
                                       .slot(13, tgTable<ListTbl>(tgSlot))
                                       .otherSlots(tgTable<ItemTbl>(tgSlot));
    return kind;
}

const tgTestKind& fileKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(3, 4)
                                       .slot(12, tgTable<ItemTbl>(tgSlot))
                                       .slot(13, tgTable<LongIndexTbl>(tgSlot, tgSlotID))
                                       .slot(14, tgTable<BitTbl>(tgSlot, tgSlotID))
                                       .slot(15, tgTable<WordsTbl>(tgSlot, tgSlotID))
                                       .slot(16, tgTable<DoubleTbl>(tgSlot, tgSlotID))
                                       .slot(17, tgTable<TextTbl>(tgSlot, tgSlotID))
                                       .listedApart(2)
                                       .otherSlots(tgTable<TextTbl>(tgSlot, tgSlotID));
    return kind;
}

const tgTestKind& appKind()
{
    static const tgTestKind kind =
        tgTestKind(fileKind()).table(4, tgTable<ItemTbl>(tgSlot)).table(5, tgTable<ItemTbl>(tgSlot));
    return kind;
}

tgAppDataTbl* AppDB::appData(tgUInt4 slot)
{
    return items(slot)->createAppDataTbl();
}

void fillColumns(FileDB& db, tgUInt4 n)
{
    ItemTbl* items = db.items();
    auto* longs = db.tbl<LongIndexTbl>(1);
    auto* bits = db.tbl<BitTbl>(2);
    auto* words = db.tbl<WordsTbl>(3);
    auto* doubles = db.tbl<DoubleTbl>(4);
    auto* texts = db.tbl<TextTbl>(5);
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 v = tgUInt8(i) * 0x9E3779B97F4A7C15ull;
        items->create(i % 3, tgInt4(v));
        if (i % 5 == 0)
            items->setFlags(i, items->getFlags(i) | tgDataTbl::hasPropsFlag);
        longs->column.set(longs->alloc(), v % 7 ? v : tgNullIndex8);
        bits->column.set(bits->alloc(), v % 3 == 1);
        const tgUInt4 w[3] = {tgUInt4(v), 0x01020304u, tgUInt4(v >> 32)};
        words->column.set(words->alloc(), w, i % 4);
        doubles->column[doubles->alloc()] = double(i) * 0.5;
        const tgUInt4 t = texts->alloc();
        if (i % 2)
            texts->column.set(t, tgString(i % 4 == 1 ? "net" : "a longer text value"));
    }
    if (n > 3)
        items->destroy(2);
    if (n)
        db.createStringTbl()->add("stored string");
}

}  // namespace tgTest
