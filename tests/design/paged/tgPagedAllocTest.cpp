// The block allocator: rounding, growth at the end of the file in extents,
// best fit over exact-size lists, splitting, freeing of odd pieces, moves on
// growth, and the free-list block of a sync.
#include <gtest/gtest.h>

#include <string>

#include "../../common/TestTempDir.h"
#include "tgPagedFreeListTbl.h"
#include "tgPagedTestDB.h"

using namespace Tesselgrid_4;
using tgPagedDBTest::TestDB;
using tgPagedDBTest::TestTbl;

namespace {

// A database in an empty scratch file.
struct Fresh {
    TestTempDir dir;
    TestDB db{dir.path() + "/p.tg", 'w'};
    Fresh() { db.open(); }
    tgPagedFreeListTbl& lists()
    {
        db.initFreeLists();
        return *db.getFreeListTbl();
    }
    tgUInt4 listOf(tgUInt4 size) { return db.findFreeList(size); }
};

}  // namespace

TEST(tgPagedAlloc, FirstBlockAndTheExtentRest)
{
    Fresh f;
    EXPECT_EQ(f.db.alloc(100), 168u);
    EXPECT_TRUE(f.db.hasScratchFile());
    EXPECT_EQ(f.db.getCurrentFile().getSize(), 65536u);
    const tgUInt4 rest = f.db.getFreeList(65264);
    EXPECT_EQ(f.lists().getFirstOffset(rest), 272u);
    EXPECT_EQ(f.lists().getFreeBytes(), 65264u);
}

TEST(tgPagedAlloc, SizesRoundToEightBytes)
{
    Fresh f;
    const tgUInt8 a = f.db.alloc(13);
    const tgUInt8 b = f.db.alloc(1);
    const tgUInt8 c = f.db.alloc(0);
    const tgUInt8 d = f.db.alloc(8);
    EXPECT_EQ(b - a, 16u);
    EXPECT_EQ(c - b, 8u);
    EXPECT_EQ(d - c, 8u);
}

TEST(tgPagedAlloc, FreeKeepsAlignedPiecesAndCountsAll)
{
    Fresh f;
    f.db.alloc(8);
    const tgUInt8 before = f.lists().getFreeBytes();
    f.db.free(1003, 20);
    const tgUInt4 eight = f.db.getFreeList(8);
    EXPECT_EQ(f.lists().getFirstOffset(eight), 1008u);
    EXPECT_EQ(f.lists().getFreeBytes(), before + 20);
    f.db.free(1001, 5);
    EXPECT_EQ(f.lists().getFirstOffset(eight), 1008u);
    EXPECT_EQ(f.lists().getFreeBytes(), before + 25);
}

TEST(tgPagedAlloc, BestFitSplitsTheBlock)
{
    Fresh f;
    f.db.setExtentSize(8);  // no extent rest: only the blocks freed below
    f.db.alloc(30000);
    f.db.free(168, 4096);
    f.db.free(4264, 6000);
    f.db.free(10264, 9000);
    EXPECT_EQ(f.listOf(5000), f.db.getFreeList(6000));
    EXPECT_EQ(f.db.alloc(5000), 4264u);
    // The 1000-byte tail went to a list of its own; the list of 6000 was
    // emptied and left the indexes.
    EXPECT_EQ(f.lists().getFirstOffset(f.db.getFreeList(1000)), 9264u);
    EXPECT_EQ(f.listOf(6000), f.db.getFreeList(9000));
}

TEST(tgPagedAlloc, ExactListGivesTheLastFreedBlockWhole)
{
    Fresh f;
    f.db.setExtentSize(8);
    f.db.alloc(200);
    f.db.free(168, 24);
    f.db.free(200, 24);
    EXPECT_EQ(f.db.alloc(20), 200u);
    EXPECT_EQ(f.db.alloc(20), 168u);
}

TEST(tgPagedAlloc, ResizeShrinksInPlaceAndGrowsByMoving)
{
    Fresh f;
    TestTbl t(&f.db);
    t.create(std::string(64, 'q') + std::string(64, 'r'));
    const tgUInt8 first = t.offsets[0];
    EXPECT_EQ(f.db.resize(first, 128, 64), first);
    EXPECT_EQ(f.lists().getFirstOffset(f.db.getFreeList(64)), first + 64);
    t.sizes[0] = 64;
    const tgUInt8 moved = f.db.resize(first, 64, 4096);
    EXPECT_NE(moved, first);
    t.offsets[0] = moved;
    EXPECT_EQ(t.get(0), std::string(64, 'q'));
}

TEST(tgPagedAlloc, SyncPutsTheFreeListsBackWhereTheyFit)
{
    Fresh f;
    TestTbl t(&f.db);
    for (int i = 0; i < 20; i++)
        t.create(std::string(100 + i * 8, 'x'));
    f.db.sync();
    const tgUInt4 s6 = f.db.getTOC().find(6);
    const tgUInt8 first = f.db.getTOC().getOffset(s6);
    // Same lists: the block is reused in place.
    f.db.sync();
    EXPECT_EQ(f.db.getTOC().getOffset(f.db.getTOC().find(6)), first);
    // Many new sizes: the table outgrows its block, which is moved and freed.
    for (int i = 0; i < 20; i++)
        t.destroy(i);
    f.db.sync();
    const tgUInt8 moved = f.db.getTOC().getOffset(f.db.getTOC().find(6));
    EXPECT_NE(moved, first);
    EXPECT_EQ(f.db.getTOC().getSize(f.db.getTOC().find(7)) > 0, true);
}
