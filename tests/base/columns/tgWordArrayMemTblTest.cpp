// Arrays of records of 32-bit fields written by a machine of the other byte
// order: each field is reversed on its own, so ranges and integer pairs keep
// their field order.
#include <gtest/gtest.h>

#include <vector>

#include "tgColumnTestUtil.h"
#include "tgDualInt.h"
#include "tgIntRange.h"
#include "tgWordArrayMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;

TEST(tgWordArrayMemTblTest, RecordsOfTheOtherByteOrderKeepTheirFieldOrder)
{
    tgPagedTest::TempDir dir;
    std::vector<ImageItem> items = counterItems(2);
    items.push_back({101, wordArrayColumn({{4, -1, 0x01020304}, {2, 7, 7, 5, 0, 1}})});
    items.push_back({102, wordArrayColumn({{}, {0x0A0B0C0D, -2}})});
    const std::string path = dir.file("reversed");
    tgPagedTest::writeBytes(path, sectionImage(true, 8, items));

    Owner owner;
    tgWordArrayMemTbl<tgIntRange> ranges;
    tgWordArrayMemTbl<tgDualInt> pairs;
    owner.tbl.addMemTbl(ranges, 101, tgColumn::stored);
    owner.tbl.addMemTbl(pairs, 102, tgColumn::stored);
    withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) { owner.tbl.read(loc); });
    ASSERT_EQ(owner.tbl.getNumUsed(), 2u);
    tgIntRangeArray r;
    ranges.get(0, r);
    ASSERT_EQ(r.getNumElements(), 1u);
    EXPECT_EQ(r[0], tgIntRange(tgcClosedRangeType, -1, 0x01020304));
    ranges.get(1, r);
    ASSERT_EQ(r.getNumElements(), 2u);
    EXPECT_EQ(r[0], tgIntRange(tgcGreaterThanRangeType, 7));
    EXPECT_EQ(r[1], tgIntRange(tgcOpenRangeType, 0, 1));
    tgDualIntArray p;
    EXPECT_EQ(pairs.getCount(0), 0u);
    pairs.get(1, p);
    ASSERT_EQ(p.getNumElements(), 1u);
    EXPECT_EQ(p[0].first, 0x0A0B0C0D);
    EXPECT_EQ(p[0].second, -2);
}
