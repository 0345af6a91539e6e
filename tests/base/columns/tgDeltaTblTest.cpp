#include <gtest/gtest.h>

#include <vector>

#include "tgDeltaTbl.h"
#include "tgPagedTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgPagedTest;

namespace {

class tgDeltaTblTest : public tgPagedTest::StagedLocks {};

const tgUInt4 kNull = 0xFFFFFFFFu;

// The table always decodes to what was last stored for each index.
void expectValues(const tgDeltaTbl& t, const std::vector<tgUInt4>& expected)
{
    for (tgUInt4 i = 0; i < expected.size(); i++) {
        ASSERT_EQ(t.getValue(i), expected[i]) << i;
    }
}

TEST_F(tgDeltaTblTest, NewTableIsEmpty)
{
    tgDeltaTbl t;
    EXPECT_EQ(t.getWidth(), 0u);
    EXPECT_EQ(t.isDeltaMode(), 0u);
    EXPECT_EQ(t.getDeltaRange(), 0u);
    EXPECT_EQ(t.getOverflow().getNumElements(), 0u);
    EXPECT_EQ(t.calcDiskSize(10), 44u);
}

TEST_F(tgDeltaTblTest, NearValuesAreDeltasFarValuesOverflow)
{
    tgDeltaTbl t;
    t.resize(2000);
    t.set(1000, 1100);
    EXPECT_EQ(t.getWidth(), 1u);
    EXPECT_EQ(t.isDeltaMode(), 1u);
    EXPECT_EQ(t.getDeltaRange(), 229u);
    EXPECT_EQ(t.getDeltaBias(), 114u);
    EXPECT_EQ(t.getOverflow().getSize(), 25u);
    EXPECT_EQ(t.getRaw(1000), 214u);
    EXPECT_EQ(t.getValue(1000), 1100u);

    t.set(1000, 1115);  // delta 115 + 114 = 229 = D
    EXPECT_EQ(t.getRaw(1000), 229u);
    EXPECT_EQ(t.getOverflow().getNumElements(), 1u);
    EXPECT_EQ(t.getValue(1000), 1115u);

    t.set(1000, 886);  // delta -114 + 114 = 0, the lowest delta
    EXPECT_EQ(t.getRaw(1000), 0u);
    EXPECT_EQ(t.getValue(1000), 886u);
    t.set(5, 0);  // below the index: still a delta
    EXPECT_EQ(t.getValue(5), 0u);
    EXPECT_EQ(t.getValue(6), kNull);
}

TEST_F(tgDeltaTblTest, NoneNeverOverflows)
{
    tgDeltaTbl t;
    t.resize(10);
    t.set(3, kNull);
    EXPECT_EQ(t.getWidth(), 1u);
    EXPECT_EQ(t.getValue(3), kNull);
    EXPECT_EQ(t.getOverflow().getNumElements(), 0u);
    t.setWidth(4, kNull);
    t.set(4, kNull);
    EXPECT_EQ(t.getValue(4), kNull);
}

// The 26th far value since width 1 (overwrites included) widens to 2; when
// the width-2 list fills, width 4 ends the deltas. Nothing is lost.
TEST_F(tgDeltaTblTest, FullOverflowListsWidenTheCells)
{
    tgDeltaTbl t;
    std::vector<tgUInt4> expected(3000, kNull);
    t.resize(3000);
    for (tgUInt4 i = 0; i < 25; i++) {
        const tgUInt4 index = i < 20 ? i : 7;  // a few overwrite index 7
        expected[index] = 100000 + i;
        t.set(index, expected[index]);
        expected[500 + i] = 500 + i + 3;
        t.set(500 + i, expected[500 + i]);
    }
    EXPECT_EQ(t.getWidth(), 1u);
    EXPECT_EQ(t.getOverflow().getNumElements(), 25u);
    expected[2999] = 7;
    t.set(2999, 7);
    EXPECT_EQ(t.getWidth(), 2u);
    EXPECT_EQ(t.getDeltaRange(), 58981u);
    EXPECT_EQ(t.getDeltaBias(), 29490u);
    expectValues(t, expected);
    // Re-encoding dropped the stale entries of index 7.
    EXPECT_EQ(t.getOverflow().getNumElements(), 20u);
    EXPECT_EQ(t.getOverflow().getSize(), 6553u);

    tgUInt4 n = 0;
    while (t.getWidth() == 2) {
        const tgUInt4 index = n % 3000;
        expected[index] = 0x80000000u + n;
        t.set(index, expected[index]);
        n++;
    }
    EXPECT_EQ(n, 6553u - 20 + 1);
    EXPECT_EQ(t.getWidth(), 4u);
    EXPECT_EQ(t.isDeltaMode(), 0u);
    EXPECT_EQ(t.getRaw(0), t.getValue(0));
    expectValues(t, expected);
}

// On disk the table is an index table of the values; reading starts again
// from width 1.
TEST_F(tgDeltaTblTest, WriteAndReadBackRestartsAtWidthOne)
{
    for (int level : {0, 6}) {
        TempDir dir;
        const std::string path = dir.file("delta");
        tgDeltaTbl t;
        std::vector<tgUInt4> expected(1500, kNull);
        t.resize(1500);
        for (tgUInt4 i = 0; i < 40; i++) {
            expected[i * 30] = i * 1000;  // mostly far: forces width 2
            t.set(i * 30, expected[i * 30]);
        }
        expected[1499] = 1498;
        t.set(1499, 1498);
        ASSERT_EQ(t.getWidth(), 2u);
        const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) { t.write(loc, 1500); });
        EXPECT_LE(end, t.calcDiskSize(1500));

        tgDeltaTbl back;
        back.resize(1500);
        readFile(path, level, [&](tgLongMapMemoryLoc& loc) { back.read(loc, 1500); });
        EXPECT_EQ(back.getWidth(), 2u);  // rebuilt from width 1 by the same values
        expectValues(back, expected);

        // Near values alone come back at width 1.
        tgDeltaTbl near;
        near.resize(20);
        near.setWidth(4, kNull);
        for (tgUInt4 i = 0; i < 20; i++) {
            near.set(i, i + 1);
        }
        const std::string path2 = dir.file("near");
        writeFile(path2, level, [&](tgLongMapMemoryLoc& loc) { near.write(loc, 20); });
        tgDeltaTbl nearBack;
        nearBack.resize(20);
        readFile(path2, level, [&](tgLongMapMemoryLoc& loc) { nearBack.read(loc, 20); });
        EXPECT_EQ(nearBack.getWidth(), 1u);
        EXPECT_EQ(nearBack.getValue(19), 20u);
    }
}

TEST_F(tgDeltaTblTest, ReadsTheOtherByteOrder)
{
    TempDir dir;
    const std::string path = dir.file("reversed");
    tgTestImage::tgReversedWriter image;
    image.u4(2);  // width word
    image.u2(0);
    image.u2(40000 + 1);
    image.u2(2 + 1);
    image.align(4);
    image.save(path);
    tgDeltaTbl t;
    t.resize(3);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc, 3); }, 0, 1);
    EXPECT_EQ(t.getValue(0), kNull);
    EXPECT_EQ(t.getValue(1), 40000u);
    EXPECT_EQ(t.getValue(2), 2u);
    EXPECT_EQ(t.getWidth(), 1u);
}

TEST_F(tgDeltaTblTest, MemorySizeCountsTheOverflowCapacity)
{
    tgDeltaTbl t;
    t.resize(100);
    t.set(0, 1);
    EXPECT_EQ(t.calcVMSize(), t.tgGenericIndexTbl<unsigned int>::calcVMSize() + 4 * 25 + 40);
}

}  // namespace
