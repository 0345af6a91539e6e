#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgBox.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPointArray.h"
#include "tgPointArrayMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgPointArrayMemTblTest : public StagedLocks {
protected:
    TempDir dir;
};

tgPointArray pts(std::initializer_list<tgPoint> points)
{
    tgPointArray a;
    for (const tgPoint& p : points) {
        a.append(p);
    }
    return a;
}

struct Column {
    Owner owner;
    tgPointArrayMemTbl col;
    explicit Column(tgUInt4 n) : owner(n) { owner.tbl.addMemTbl(col, 31, tgColumn::stored); }
};

TEST_F(tgPointArrayMemTblTest, BoxIsFourCornersWithBothFlags)
{
    Column c(2);
    c.col.set(0, tgBox(0, 0, 300, 500));
    EXPECT_EQ(c.col.getInfo(0), 19u);
    const unsigned char expected[5] = {0x01, 0x01, 0xA1, 0x61, 0xB1};
    ASSERT_EQ(c.col.getPackedLength(c.col.getOffset(0), 19), 5u);
    EXPECT_EQ(std::memcmp(c.col.getStorage().getPtr(c.col.getOffset(0)), expected, 5), 0);
    tgPointArray out;
    c.col.get(0, out);
    EXPECT_EQ(out, pts({{0, 0}, {0, 500}, {300, 500}, {300, 0}}));
    EXPECT_TRUE(c.col.isEqual(0, tgBox(0, 0, 300, 500)));
    EXPECT_FALSE(c.col.isEqual(0, tgBox(0, 0, 300, 501)));
}

TEST_F(tgPointArrayMemTblTest, InvertedBoxesAndEmptyEntries)
{
    Column c(3);
    const tgBox inverted(10, 10, 0, 0);
    c.col.set(0, tgBox(0, 0, 1, 1));
    c.col.set(0, inverted);  // frees
    EXPECT_EQ(c.col.getInfo(0), 0u);
    EXPECT_EQ(c.col.getOffset(0), tgNullIndex);
    EXPECT_TRUE(c.col.isEqual(0, inverted));
    EXPECT_FALSE(c.col.isEqual(1, inverted));  // never written
    EXPECT_TRUE(c.col.isEqual(0, tgPointArray()));

    c.col.set(2, pts({{1, 1}, {2, 2}}));
    EXPECT_FALSE(c.col.isEqual(0, c.col, 2));
    EXPECT_FALSE(c.col.isEqual(2, c.col, 0));
    EXPECT_TRUE(c.col.isEqual(0, c.col, 1));
    EXPECT_TRUE(c.col.isEqual(2, c.col, 2));
}

TEST_F(tgPointArrayMemTblTest, ShorterFormsStayLongerFormsMove)
{
    Column c(2);
    c.col.set(0, pts({{0, 0}, {1000000, 7}, {5, 5}}));
    const tgUInt4 at = c.col.getOffset(0);
    c.col.set(1, pts({{1, 1}}));
    c.col.set(0, pts({{0, 0}, {1, 1}}));
    EXPECT_EQ(c.col.getOffset(0), at);
    EXPECT_GT(c.col.getStorage().getWasted(), 0u);
    tgPointArray out;
    c.col.get(0, out);
    EXPECT_EQ(out, pts({{0, 0}, {1, 1}}));
    c.col.set(0, pts({{0, 0}, {1000000, 7}, {5, 5}, {6, 6}}));
    EXPECT_NE(c.col.getOffset(0), at);
    EXPECT_TRUE(c.col.isEqual(0, pts({{0, 0}, {1000000, 7}, {5, 5}, {6, 6}})));
}

// A run of collinear segments is orthogonal but does not alternate: stored
// in the one-coordinate form it would read back as other points.
TEST_F(tgPointArrayMemTblTest, PointsChooseAFormThatReadsBack)
{
    struct Case {
        tgPointArray points;
        tgUInt4 flags;
    };
    const Case cases[] = {
        {pts({{0, 0}, {10, 0}, {20, 0}, {20, 10}}), 0},
        {pts({{0, 0}, {0, 5}, {3, 5}}), 3},
        {pts({{0, 0}, {3, 0}, {3, 5}}), 1},
        {pts({{0, 0}, {3, 4}}), 0},
        {pts({{7, 7}}), 1},
    };
    for (const Case& k : cases) {
        Column c(1);
        c.col.set(0, k.points);
        EXPECT_EQ(c.col.getInfo(0) & 3, k.flags);
        tgPointArray out;
        c.col.get(0, out);
        EXPECT_EQ(out, k.points);
    }
}

TEST_F(tgPointArrayMemTblTest, FlippedOrthogonal)
{
    EXPECT_FALSE(tgPointArrayMemTbl::isFlippedOrthogonal(pts({{0, 0}})));
    EXPECT_TRUE(tgPointArrayMemTbl::isFlippedOrthogonal(pts({{0, 0}, {0, 5}, {3, 5}})));
    EXPECT_TRUE(tgPointArrayMemTbl::isFlippedOrthogonal(pts({{0, 0}, {3, 0}, {3, 5}})));
    EXPECT_FALSE(tgPointArrayMemTbl::isFlippedOrthogonal(pts({{0, 0}, {3, 0}, {6, 0}})));
    EXPECT_FALSE(tgPointArrayMemTbl::isFlippedOrthogonal(pts({{0, 0}, {3, 1}})));
}

TEST_F(tgPointArrayMemTblTest, FreeMoveDownAndCompaction)
{
    Column c(64);
    std::vector<tgPointArray> arrays;
    for (tgUInt4 e = 0; e < 64; e++) {
        arrays.push_back(pts({{tgInt4(e * 100001), 3}, {tgInt4(e), tgInt4(e * 7777)}, {1, 1}}));
        c.col.set(e, arrays.back());
    }
    c.col.moveDown(63, 62);
    EXPECT_EQ(c.col.getInfo(63), 0u);
    EXPECT_EQ(c.col.getOffset(63), tgNullIndex);
    // Freeing entries wastes bytes until more than a fifth is waste.
    tgUInt4 freed = 0;
    while (c.col.getStorage().getWasted() != 0 || freed == 0) {
        c.col.free(freed++);
        ASSERT_LT(freed, 40u);
    }
    EXPECT_GT(c.col.getStorage().getAllocatedSize(), 0u);
    for (tgUInt4 e = freed; e < 62; e++) {
        ASSERT_TRUE(c.col.isEqual(e, arrays[e])) << e;
    }
    EXPECT_TRUE(c.col.isEqual(62, arrays[63]));
}

TEST_F(tgPointArrayMemTblTest, RefusesAStoredCountBeyondTheBytes)
{
    tgReversedWriter image(false);
    image.u4(0x40000000u);
    indexTbl(image, 1, {0});
    indexTbl(image, 4, {tgUInt8(1000) << 2});  // a thousand points in two bytes
    image.u4(64);
    image.u4(2);
    image.u4(0);
    image.u4(0);
    image.u1(0);
    image.align(4);
    image.u1(0x01);
    image.u1(0x01);
    image.align(4);
    image.u4(100);
    const std::string path = dir.file("damaged");
    writeBytes(path, image.data());
    Column back(1);
    EXPECT_THROW_MSG(withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.col.read(loc); }),
                     tgcCorruptedBaseTbl);
}

}  // namespace
