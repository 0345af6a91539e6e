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

tgColumnRow tgPlainColumnRow(tgUInt4 i)
{
    const tgUInt8 v = tgUInt8(i) * 0x9E3779B97F4A7C15ull;
    return {v, i % 5 == 0, v % 7 ? v : tgNullIndex8, v % 3 == 1, {tgUInt4(v), 0x01020304u, tgUInt4(v >> 32)},
            double(i) * 0.5};
}

void fillColumns(FileDB& db, tgUInt4 n, const std::function<tgColumnRow(tgUInt4 i)>& row)
{
    ItemTbl* items = db.items();
    auto* longs = db.tbl<LongIndexTbl>(1);
    auto* bits = db.tbl<BitTbl>(2);
    auto* words = db.tbl<WordsTbl>(3);
    auto* doubles = db.tbl<DoubleTbl>(4);
    auto* texts = db.tbl<TextTbl>(5);
    for (tgUInt4 i = 0; i < n; i++) {
        const tgColumnRow r = row(i);
        items->create(i % 3, tgInt4(r.value));
        if (r.props)
            items->setFlags(i, items->getFlags(i) | tgDataTbl::hasPropsFlag);
        longs->column.set(longs->alloc(), r.longIndex);
        bits->column.set(bits->alloc(), r.bit);
        words->column.set(words->alloc(), r.words, i % 4);
        doubles->column[doubles->alloc()] = r.real;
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
