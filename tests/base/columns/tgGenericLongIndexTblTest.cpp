#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgGenericLongIndexTbl.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgPagedTest;

namespace {

class tgGenericLongIndexTblTest : public StagedLocks {};

typedef tgGenericLongIndexTbl<unsigned int> LongTbl;

TEST_F(tgGenericLongIndexTblTest, WidthFollowsTheLargestValue)
{
    struct Case {
        tgUInt8 v;
        tgUInt4 width;
    };
    const Case cases[] = {{254, 1}, {255, 2}, {65534, 2}, {65535, 4}, {0xFFFFFFFEull, 4},
                          {0xFFFFFFFFull, 8}, {0xFFFFFFFFFFFFFFFEull, 8}};
    for (const Case& c : cases) {
        LongTbl t;
        t.resize(3);
        t.set(1, c.v);
        EXPECT_EQ(t.getWidth(), c.width) << c.v;
        EXPECT_EQ(t.get(1), c.v);
        EXPECT_EQ(t.get(0), tgNullIndex8);
    }
    LongTbl none;
    none.resize(3);
    none.set(2, tgNullIndex8);
    EXPECT_EQ(none.getWidth(), 0u);
    EXPECT_EQ(none.getPages(), nullptr);
}

TEST_F(tgGenericLongIndexTblTest, WideningKeepsEveryValue)
{
    LongTbl t;
    t.resize(2000);
    for (tgUInt4 i = 0; i < 2000; i += 7) {
        t.set(i, i);
    }
    t.set(1999, 0x123456789ull);
    EXPECT_EQ(t.getWidth(), 8u);
    for (tgUInt4 i = 0; i < 1999; i++) {
        ASSERT_EQ(t.get(i), i % 7 ? tgNullIndex8 : tgUInt8(i)) << i;
    }
    EXPECT_EQ(t.get(1999), 0x123456789ull);
}

TEST_F(tgGenericLongIndexTblTest, CountersStopAtNone)
{
    LongTbl t;
    t.resize(4);
    EXPECT_EQ(t.incr(1), 0u);
    EXPECT_EQ(t.decr(1), tgNullIndex8);
    EXPECT_EQ(t.getWidth(), 1u);
    EXPECT_DEBUG_DEATH(EXPECT_EQ(t.decr(1), tgNullIndex8), "below none");
    EXPECT_EQ(t.get(1), tgNullIndex8);
    EXPECT_EQ(t.getWidth(), 1u);
    EXPECT_EQ(t.addDelta(2, 300), 299u);
    EXPECT_EQ(t.getWidth(), 2u);
}

TEST_F(tgGenericLongIndexTblTest, CompressDataNarrowsUnlessANoneIsAmongTheEntries)
{
    LongTbl t;
    t.resize(10);
    t.set(0, 0x100000000ull);
    t.set(0, 5);
    for (tgUInt4 i = 1; i < 10; i++) {
        t.set(i, i);
    }
    t.compressData(10);
    EXPECT_EQ(t.getWidth(), 1u);
    EXPECT_EQ(t.get(0), 5u);

    LongTbl holes;
    holes.resize(10);
    holes.set(0, 70000);
    holes.set(0, 5);
    holes.compressData(10);  // entries 1 to 9 are none
    EXPECT_EQ(holes.getWidth(), 4u);
}

TEST_F(tgGenericLongIndexTblTest, ReadKeepsTheStoredWidthAndReversesCells)
{
    TempDir dir;
    const std::string path = dir.file("long");
    for (int reversed = 0; reversed < 2; reversed++) {
        tgTestImage::tgReversedWriter image(reversed != 0);
        image.u4(8);
        image.u8(1 + 1);
        image.u8(0);
        image.u8(0x200000000ull + 1);
        writeBytes(path, image.data());
        LongTbl t;
        t.resize(5);
        const tgUInt8 end = readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc, 3); }, 0, reversed);
        EXPECT_EQ(end, 28u);
        EXPECT_EQ(t.getWidth(), 8u);
        EXPECT_EQ(t.get(0), 1u);
        EXPECT_EQ(t.get(1), tgNullIndex8);
        EXPECT_EQ(t.get(2), 0x200000000ull);
        EXPECT_EQ(t.get(4), tgNullIndex8);
    }
}

TEST_F(tgGenericLongIndexTblTest, WritesWidthWordAndPaddedCells)
{
    TempDir dir;
    const std::string path = dir.file("long");
    LongTbl t;
    t.resize(3);
    t.set(2, 1000);
    EXPECT_EQ(t.calcDiskSize(3), 12u);
    const tgUInt8 end = writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc, 3); });
    EXPECT_EQ(end, 12u);
    LongTbl back;
    back.resize(3);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc, 3); });
    EXPECT_EQ(back.get(2), 1000u);
    EXPECT_EQ(back.get(0), tgNullIndex8);
}

// A width word that is not a cell width would select no accessor.
TEST_F(tgGenericLongIndexTblTest, RefusesWidthWordsThatAreNoCellWidth)
{
    TempDir dir;
    const std::string path = dir.file("bad");
    for (tgUInt4 w : {3u, 5u, 7u, 9u, 0x01000000u}) {
        tgTestImage::tgReversedWriter image(false);
        image.u4(w);
        image.zeros(64);
        writeBytes(path, image.data());
        LongTbl t;
        t.resize(2);
        EXPECT_THROW_MSG(readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc, 2); }), tgcCorruptedBaseTbl) << w;
    }
}

}  // namespace
