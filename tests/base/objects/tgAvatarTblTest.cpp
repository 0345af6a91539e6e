// Avatars: generations of watched slots, their undo and lookup index, and
// the stored form of reference tables.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tgAvatarRefTbl.h"
#include "tgAvatarTbl.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgLongPackedData.h"
#include "tgMsgMatchers.h"
#include "tgPackedTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

using namespace tgTest;

namespace {

// A wafer database whose avatar table sits in an extension slot, with an
// undo manager that restores through it.
struct AvatarFixture : ::testing::Test, tgUndoDatabase {
    AvatarFixture()
    {
        registerTestTypes();
        tgDatabase::dtIndexMap[tgcWaferDBType][3] = db.addDataTbl(103, 15);
        items = db.items();
        undo = new tgUndoMgr(this);
        db.setUndoMgr(undo);
    }
    ~AvatarFixture() override { tgDatabase::dtIndexMap[tgcWaferDBType][3] = 3; }
    void saveDBState() override {}
    void restoreDBState() override {}
    tgUndoTable* getUndoTable(tgUInt4 i) override { return i == 3 ? tgAvatarTbl::get(&db) : nullptr; }
    tgUndoTable* getDatabaseUndoTable() override { return nullptr; }

    // Destroys entry i and creates a new object, which takes the same slot
    // (the table's allocation raises the generation of a watched slot).
    tgUInt4 reuse(tgUInt4 i)
    {
        items->destroy(i);
        tgUInt4 j = items->create(0, 7);
        EXPECT_EQ(j, i);
        return j;
    }

    TestDB db;
    ItemTbl* items;
    tgUndoMgr* undo;
};

}  // namespace

TEST_F(AvatarFixture, ReusedWatchedSlotsRaiseTheirGeneration)
{
    tgUInt4 i = items->create(0, 1);
    tgUInt4 other = items->create(0, 2);
    EXPECT_EQ(tgAvatarTbl::watch(items, i), 0u);
    EXPECT_TRUE(tgAvatarTbl::isValidRef(items, i, 0));
    tgAvatarTbl* avatars = tgAvatarTbl::get(&db);
    EXPECT_EQ(avatars->find(i, 0), tgNullIndex);  // watched, no avatar yet

    reuse(i);
    EXPECT_EQ(tgAvatarTbl::watch(items, i), 1u);
    reuse(i);
    EXPECT_EQ(items->watch(i), 2u);  // the table's own entry point
    EXPECT_FALSE(tgAvatarTbl::isValidRef(items, i, 0));
    EXPECT_TRUE(tgAvatarTbl::isValidRef(items, i, 2));
    EXPECT_FALSE(tgAvatarTbl::isValidRef(items, other, 0));  // never watched

    // A slot not watched gets no avatar on reuse; unwatching drops it.
    items->destroy(other);
    EXPECT_EQ(items->create(0, 3), other);
    EXPECT_EQ(avatars->find(other, 0), tgNullIndex);
    items->unwatch(i);
    EXPECT_EQ(avatars->find(i, 0), tgNullIndex);
    EXPECT_FALSE(tgAvatarTbl::isValidRef(items, i, 2));
}

// Watching and unwatching a slot that was never reused is bookkeeping in
// the watched table alone: no avatar table is made or asked for.
TEST_F(AvatarFixture, WatchThenUnwatchLeavesTheAvatarTableAlone)
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[tgcWaferDBType][3];
    tgUInt4 i = items->create(0, 1);
    EXPECT_EQ(items->watch(i), 0u);
    EXPECT_EQ(items->watch(i), 0u);
    items->unwatch(i);
    EXPECT_EQ(db.getDataTbl(slot), nullptr);
    // Unwatched, a reuse raises nothing and still makes no table.
    reuse(i);
    EXPECT_EQ(db.getDataTbl(slot), nullptr);
    EXPECT_EQ(items->watch(i), 0u);
}

TEST_F(AvatarFixture, GetCreatesOnceAndTheIndexShrinksWhenEmptied)
{
    tgAvatarTbl* avatars = tgAvatarTbl::get(&db);
    tgUInt4 a = avatars->get(5, 9);
    EXPECT_EQ(avatars->getGeneration(a), 0u);
    EXPECT_EQ(avatars->get(5, 9), a);
    std::vector<tgUInt4> made;
    for (tgUInt4 k = 0; k < 40; k++)
        made.push_back(avatars->create(100 + k, 2, k));
    EXPECT_GT(avatars->getHashTbl()->getSize(), 32u);
    avatars->destroy(a);
    for (tgUInt4 e : made)
        avatars->destroy(e);
    EXPECT_EQ(avatars->getHashTbl()->getSize(), 32u);
    EXPECT_EQ(avatars->find(100, 2), tgNullIndex);
    tgUInt4 b = avatars->create(100, 2, 4);
    EXPECT_EQ(avatars->find(100, 2), b);

    // Remapped data types are found by their new keys; all ones stays.
    tgUInt4 unset = avatars->create(1, tgNullIndex, 0);
    tgUInt4 map[8] = {0, 1, 6, 3, 4, 5, 6, 7};
    avatars->remapObjectDataTypes(map);
    EXPECT_EQ(avatars->find(100, 6), b);
    EXPECT_EQ(avatars->getObjectDataType(unset), tgNullIndex);
}

TEST_F(AvatarFixture, UndoRestoresDestroyedAvatarsAndGenerations)
{
    tgAvatarTbl* avatars = tgAvatarTbl::get(&db);
    tgUInt4 a = avatars->create(11, 0, 5);
    undo->enable(1, tgcUndoModelPostCheckpoint);
    avatars->destroy(a);
    undo->setCp(1);
    undo->undo();
    tgUInt4 back = avatars->find(11, 0);
    ASSERT_NE(back, tgNullIndex);
    EXPECT_EQ(avatars->getGeneration(back), 5u);

    tgUInt4 i = items->create(0, 1);
    tgAvatarTbl::watch(items, i);
    reuse(i);
    reuse(i);
    undo->setCp(2);
    reuse(i);
    EXPECT_EQ(tgAvatarTbl::watch(items, i), 3u);
    undo->setCp(3);
    undo->undo();
    EXPECT_EQ(avatars->getGeneration(avatars->find(i, 0)), 2u);
}

namespace {

std::vector<unsigned char> packed(const tgAvatarRefTbl& t)
{
    tgPackedTbl out;
    t.pack(out);
    return std::vector<unsigned char>(out.getPtr(0), out.getPtr(0) + out.getUsed());
}

// Reads a stored form (big-endian fixed-width values) into t.
void unpack(tgAvatarRefTbl& t, std::vector<unsigned char> bytes, int skipTrailer, tgUInt8* end = nullptr)
{
    tgLongPackedData data(bytes.data(), bytes.size());
    data.setSwap(1);
    tgUInt8 pos = 0;
    t.readPacked(data, pos, skipTrailer);
    if (end)
        *end = pos;
}

}  // namespace

TEST(tgAvatarRefTblTest, StoredFormFollowsDomainsAndGenerations)
{
    tgAvatarRefTbl block{tgDomain(tgcBlockDomain)};
    EXPECT_EQ(packed(block), (std::vector<unsigned char>{0x01}));  // count 0 (a multiple of the unit)
    block.get(5, 1000, tgDomain(tgcBlockDomain), 0);
    block.get(7, 2, tgDomain(tgcBlockDomain), 0);
    EXPECT_EQ(packed(block).size(), 2u + 2 * 5);
    EXPECT_EQ(block.get(5, 1000, tgDomain(tgcBlockDomain), 9), 0u);  // keeps generation 0
    EXPECT_EQ(block.getGeneration(0), 0u);

    block.get(5, 1000, tgDomain(tgcModDomain), 3);
    EXPECT_EQ(block.getFlags(), tgAvatarRefTbl::mixedDomains | tgAvatarRefTbl::generationsPresent);
    EXPECT_EQ(block.getDomain(0), static_cast<tgUInt4>(tgcBlockDomain));
    EXPECT_EQ(block.getDomain(2), static_cast<tgUInt4>(tgcModDomain));
    EXPECT_EQ(packed(block).size(), 2u + 3 * (1 + 1 + 1 + 4));

    tgAvatarRefTbl none{tgDomain(tgcNoDomain)};
    EXPECT_EQ(none.getCommonDomain(), 4u);
    none.get(1, 1, tgDomain(tgcNoDomain), 0);
    EXPECT_NE(none.getFlags() & tgAvatarRefTbl::mixedDomains, 0u);

    // Round trip through the stored form.
    tgAvatarRefTbl back{tgDomain(tgcOccDomain)};
    unpack(back, packed(block), 0);
    ASSERT_EQ(back.getNumUsed(), 3u);
    EXPECT_EQ(back.getFlags(), block.getFlags());
    for (tgUInt4 e = 0; e < 3; e++) {
        EXPECT_EQ(back.getObjectIndex(e), block.getObjectIndex(e));
        EXPECT_EQ(back.getObjectDataType(e), block.getObjectDataType(e));
        EXPECT_EQ(back.getDomain(e), block.getDomain(e));
        EXPECT_EQ(back.getGeneration(e), block.getGeneration(e));
    }
    EXPECT_EQ(back.find(7, 2, tgDomain(tgcBlockDomain)), 1u);

    // writePacked gives the same bytes as pack.
    std::vector<unsigned char> buf(64, 0xEE);
    tgLongPackedData data(buf.data(), buf.size());
    data.setSwap(1);
    tgUInt8 pos = 0;
    block.writePacked(data, pos);
    buf.resize(pos);
    EXPECT_EQ(buf, packed(block));
}

TEST(tgAvatarRefTblTest, ReadingSkipsTrailersAndRefusesDamagedBlocks)
{
    tgAvatarRefTbl empty{tgDomain(tgcBlockDomain)};
    tgUInt8 end = 0;
    unpack(empty, {0x01, 0, 0, 0, 3, 'a', 'b', 'c', 0x55}, 1, &end);
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(empty.getNumUsed(), 0u);
    EXPECT_EQ(empty.getCommonDomain(), static_cast<tgUInt4>(tgcBlockDomain));

    tgAvatarRefTbl one{tgDomain(tgcBlockDomain)};
    one.get(5, 77, tgDomain(tgcBlockDomain), 0);
    std::vector<unsigned char> good = packed(one);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int skipTrailer;
        tgTest::tgMsg error;
    };
    std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
    std::vector<unsigned char> hugeCount = {0xF8, 0xFF, 0xFF, 0xFF, 0x0F, 0x01};  // 5-byte count, then flags
    std::vector<unsigned char> badCode = {0x0A};
    std::vector<unsigned char> longTrailer = good;
    longTrailer.insert(longTrailer.end(), {0, 0, 0x10, 0});
    const Case cases[] = {
        {"truncated index", truncated, 0, tgcCorruptedBaseTbl},
        {"count beyond the block", hugeCount, 0, tgcCorruptedBaseTbl},
        {"unknown packed code", badCode, 0, tgcCorruptedBaseDatabase},
        {"trailer beyond the block", longTrailer, 1, tgcCorruptedBaseTbl},
        {"empty block", {}, 0, tgcCorruptedBaseTbl},
    };
    for (const Case& c : cases) {
        tgAvatarRefTbl t{tgDomain(tgcBlockDomain)};
        EXPECT_THROW_MSG(unpack(t, c.bytes, c.skipTrailer), c.error) << c.what;
    }
}
