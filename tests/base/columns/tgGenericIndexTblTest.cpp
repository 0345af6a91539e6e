#include <gtest/gtest.h>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgGenericIndexTbl.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgPagedTest;

namespace {

class tgGenericIndexTblTest : public tgPagedTest::StagedLocks {};

typedef tgGenericIndexTbl<unsigned int> IndexTbl;
const tgUInt4 kNull = 0xFFFFFFFFu;

TEST_F(tgGenericIndexTblTest, NoneOnAnEmptyTableTakesNoMemory)
{
    IndexTbl t;
    t.resize(5000);
    t.set(17, kNull);
    EXPECT_EQ(t.getWidth(), 0u);
    EXPECT_EQ(t.getPages(), nullptr);
    EXPECT_EQ(t.get(4999), kNull);
    EXPECT_EQ(IndexTbl::maxValues[0], 0u);
    EXPECT_EQ(IndexTbl::getN[0](nullptr, 12), kNull);
}

// Each value widens the cells just enough; the values stored before survive.
TEST_F(tgGenericIndexTblTest, CellsWidenToTheNarrowestFittingWidth)
{
    struct Case {
        tgUInt4 value, width;
    };
    const Case cases[] = {{0, 1},      {254, 1},      {255, 2},      {65534, 2},
                          {65535, 3},  {16777214, 3}, {16777215, 4}, {0xFFFFFFFEu, 4}};
    IndexTbl t;
    t.resize(2100);
    for (tgUInt4 i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        t.set(i * 290, cases[i].value);
        EXPECT_EQ(t.getWidth(), cases[i].width) << cases[i].value;
        for (tgUInt4 j = 0; j <= i; j++) {
            EXPECT_EQ(t.get(j * 290), cases[j].value);
        }
        EXPECT_EQ(t.get(1), kNull);
        EXPECT_EQ(t[2099], kNull);
    }
    // None fits every width.
    t.set(0, kNull);
    EXPECT_EQ(t.get(0), kNull);
    EXPECT_EQ(t.getWidth(), 4u);
}

TEST_F(tgGenericIndexTblTest, ThreeByteCellsAreMostSignificantFirst)
{
    IndexTbl t;
    t.resize(3);
    t.set(1, 0x010203);
    ASSERT_EQ(t.getWidth(), 3u);
    const unsigned char* c = t.getPages()[0] + 3;
    EXPECT_EQ(c[0], 0x01);
    EXPECT_EQ(c[1], 0x02);
    EXPECT_EQ(c[2], 0x04);
    EXPECT_EQ(t.get(1), 0x010203u);
}

TEST_F(tgGenericIndexTblTest, AddDeltaWidensOnlyWhenNeeded)
{
    IndexTbl t;
    t.resize(10);
    t.set(3, 254);
    t.set(4, 9);
    EXPECT_EQ(t.addDelta(3, 1), 255u);
    EXPECT_EQ(t.getWidth(), 2u);
    EXPECT_EQ(t.get(4), 9u);
    EXPECT_EQ(t.get(3), 255u);

    IndexTbl fresh;
    fresh.resize(4);
    EXPECT_EQ(fresh.addDelta(0, 5), 4u);  // none counts as -1
    EXPECT_EQ(fresh.getWidth(), 1u);
}

TEST_F(tgGenericIndexTblTest, IncrementAndDecrementAroundNoneAtEveryWidth)
{
    for (tgUInt4 w = 1; w <= 4; w++) {
        IndexTbl t;
        t.resize(5);
        t.setWidth(w);
        EXPECT_EQ(t.incr(2), 0u);
        EXPECT_EQ(t.decr(2), kNull);
        EXPECT_EQ(t.get(2), kNull);
        EXPECT_EQ(t.getWidth(), w);
        // Below none is a caller error: caught in debug builds; otherwise the
        // entry stays none instead of wrapping to the largest value.
        EXPECT_DEBUG_DEATH(EXPECT_EQ(t.decr(2), kNull), "below none");
        EXPECT_EQ(t.get(2), kNull);
        EXPECT_EQ(t.getWidth(), w);
    }
}

TEST_F(tgGenericIndexTblTest, SetWidthNarrowsAndTruncates)
{
    IndexTbl t;
    t.resize(1030);
    t.set(1029, 70000);
    t.set(0, 12);
    t.setWidth(2);
    EXPECT_EQ(t.getWidth(), 2u);
    EXPECT_EQ(t.get(0), 12u);
    EXPECT_EQ(t.get(1029), (70000u + 1) % 65536 - 1);
    t.reconfig(3);
    EXPECT_EQ(t.getWidth(), 1u);
    EXPECT_EQ(t.get(0), 12u);
}

TEST_F(tgGenericIndexTblTest, DiskSizes)
{
    IndexTbl t;
    EXPECT_EQ(t.calcDiskSize(0), 4u);
    t.resize(1025);
    t.set(0, 1);
    EXPECT_EQ(t.calcDiskSize(1025), 1032u);
    t.set(0, 300);
    EXPECT_EQ(t.calcDiskSize(3), 12u);
    t.set(0, 70000);
    EXPECT_EQ(t.calcDiskSize(3), 16u);  // width 3 is written as 4
}

// Width 3 reaches the file as width 4, and reading narrows the cells to what
// the values need; plain and compressed locations agree.
TEST_F(tgGenericIndexTblTest, WriteAndReadBack)
{
    for (int level : {0, 1, 9}) {
        TempDir dir;
        const std::string path = dir.file("index");
        IndexTbl t;
        t.resize(3000);
        for (tgUInt4 i = 0; i < 3000; i += 3) {
            t.set(i, i % 250);
        }
        t.set(2999, 70000);
        ASSERT_EQ(t.getWidth(), 3u);
        const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) { t.write(loc, 2000); });
        EXPECT_EQ(end, t.calcDiskSize(2000));

        IndexTbl back;
        back.resize(2500);
        readFile(path, level, [&](tgLongMapMemoryLoc& loc) {
            if (level == 0) {
                const tgUInt4 w = loc.readUInt4();
                EXPECT_EQ(w, 4u);
                loc.offset = 0;
            }
            back.read(loc, 2000);
        });
        EXPECT_EQ(back.getWidth(), 1u);  // every value read is below 255
        for (tgUInt4 i = 0; i < 2000; i++) {
            ASSERT_EQ(back.get(i), t.get(i)) << i;
        }
        for (tgUInt4 i = 2000; i < 2500; i++) {
            ASSERT_EQ(back.get(i), kNull) << i;
        }
    }
}

// A read narrows the cells to the width its largest value needs, at each
// boundary (the cells are written four bytes wide whatever they held).
TEST_F(tgGenericIndexTblTest, ReadNarrowsToTheLargestValue)
{
    struct Case {
        tgUInt4 largest, width;
    };
    const Case cases[] = {{254, 1}, {255, 2}, {65534, 2}, {65535, 3}, {16777214, 3}, {16777215, 4}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("index");
        IndexTbl t;
        t.resize(2500);
        for (tgUInt4 i = 0; i < 2500; i += 7) {
            t.set(i, i % 200);
        }
        t.set(2048, c.largest);
        writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc, 2500); });
        IndexTbl back;
        back.resize(2500);
        readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc, 2500); });
        EXPECT_EQ(back.getWidth(), c.width) << c.largest;
        for (tgUInt4 i = 0; i < 2500; i++) {
            ASSERT_EQ(back.get(i), t.get(i)) << c.largest << " " << i;
        }
    }
}

// Finding and replacing a value over the cells: none counts as a value, a
// replacement that does not fit widens the cells first, a value wider than
// the cells is in no entry.
TEST_F(tgGenericIndexTblTest, FindAndReplaceValues)
{
    IndexTbl t;
    t.resize(3000);
    EXPECT_EQ(t.find(kNull, 5, 3000), 5u);
    EXPECT_EQ(t.find(7, 0, 3000), 3000u);
    for (tgUInt4 i = 0; i < 3000; i += 10) {
        t.set(i, 7);
    }
    EXPECT_EQ(t.find(7, 11, 3000), 20u);
    EXPECT_EQ(t.find(7, 2991, 3000), 3000u);
    EXPECT_EQ(t.find(kNull, 0, 3000), 1u);
    EXPECT_EQ(t.find(70000, 0, 3000), 3000u);
    EXPECT_EQ(t.replace(70000, 1, 3000), 0u);
    // Only entries below n change.
    EXPECT_EQ(t.replace(7, 300, 1500), 150u);
    EXPECT_EQ(t.getWidth(), 2u);
    EXPECT_EQ(t.get(1490), 300u);
    EXPECT_EQ(t.get(1500), 7u);
    EXPECT_EQ(t.replace(kNull, 70000, 3000), 2700u);
    EXPECT_EQ(t.getWidth(), 3u);
    EXPECT_EQ(t.get(1), 70000u);
    EXPECT_EQ(t.get(2990), 7u);
    EXPECT_EQ(t.replace(70000, kNull, 3000), 2700u);
    EXPECT_EQ(t.get(2999), kNull);
    EXPECT_EQ(t.get(0), 300u);
    // A table without cells: none becomes a value in every entry.
    IndexTbl none;
    none.resize(40);
    EXPECT_EQ(none.replace(kNull, 3, 40), 40u);
    EXPECT_EQ(none.get(39), 3u);
}

TEST_F(tgGenericIndexTblTest, EmptyAndNoneTables)
{
    TempDir dir;
    const std::string path = dir.file("none");
    IndexTbl t;
    t.resize(100);
    EXPECT_EQ(writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc, 100); }), 4u);
    IndexTbl back;
    back.resize(100);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc, 100); });
    EXPECT_EQ(back.getWidth(), 0u);
    EXPECT_EQ(back.get(50), kNull);

    // A non-zero width word with no entries ends at width 1.
    const std::string path2 = dir.file("zero");
    IndexTbl wide;
    wide.resize(4);
    wide.set(0, 1000);
    writeFile(path2, 0, [&](tgLongMapMemoryLoc& loc) { wide.write(loc, 0); });
    IndexTbl back2;
    readFile(path2, 0, [&](tgLongMapMemoryLoc& loc) { back2.read(loc, 0); });
    EXPECT_EQ(back2.getWidth(), 1u);
}

TEST_F(tgGenericIndexTblTest, ReadsTheOtherByteOrder)
{
    TempDir dir;
    const std::string path = dir.file("reversed");
    tgTestImage::tgReversedWriter image;
    image.u4(4);
    image.u4(0);  // value none
    image.u4(70000 + 1);
    image.u4(5 + 1);
    image.align(4);
    image.u4(2);
    image.u2(300 + 1);
    image.u2(0);
    image.save(path);

    IndexTbl a, b;
    a.resize(3);
    b.resize(2);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) {
        a.read(loc, 3);
        b.read(loc, 2);
    }, 0, 1);
    EXPECT_EQ(a.getWidth(), 3u);
    EXPECT_EQ(a.get(0), kNull);
    EXPECT_EQ(a.get(1), 70000u);
    EXPECT_EQ(a.get(2), 5u);
    EXPECT_EQ(b.getWidth(), 2u);
    EXPECT_EQ(b.get(0), 300u);
    EXPECT_EQ(b.get(1), kNull);
}

TEST_F(tgGenericIndexTblTest, ABadWidthWordIsACorruptedTable)
{
    TempDir dir;
    const std::string path = dir.file("bad");
    writeBytes(path, {3, 0, 0, 0, 1, 2, 3, 4});
    IndexTbl t;
    t.resize(1);
    EXPECT_THROW_MSG(readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc, 1); }), tgcCorruptedBaseTbl);
    EXPECT_EQ(t.get(0), kNull);
}

TEST_F(tgGenericIndexTblTest, CopiesAreDeep)
{
    IndexTbl t;
    t.resize(1100);
    t.set(1050, 77);
    IndexTbl c(t);
    t.set(1050, 5);
    EXPECT_EQ(c.get(1050), 77u);
    IndexTbl d;
    d = c;
    EXPECT_EQ(d.get(1050), 77u);
    EXPECT_EQ(d.getWidth(), 1u);
}

TEST_F(tgGenericIndexTblTest, WideEntryIndexes)
{
    tgGenericIndexTbl<unsigned long long> t;
    t.resize(3000ull);
    t.set(2999ull, 123456);
    EXPECT_EQ(t.get(2999ull), 123456u);
    EXPECT_EQ(t.getWidth(), 3u);
    EXPECT_EQ(t.get(0ull), kNull);
}

}  // namespace

namespace {

class tgIndexArrayTest : public tgPagedTest::StagedLocks {};

TEST_F(tgIndexArrayTest, GrowAndSetAndClip)
{
    tgIndexArray a;
    a.growAndSet(0, 5);
    EXPECT_EQ(a.getSize(), 8u);
    EXPECT_EQ(a.getCount(), 1u);
    a.growAndSet(9, 300);
    EXPECT_EQ(a.getSize(), 16u);
    EXPECT_EQ(a.getCount(), 10u);
    EXPECT_EQ(a.get(9), 300u);
    EXPECT_EQ(a.get(5), kNull);
    a.growAndSet(1500, 1);
    EXPECT_EQ(a.getSize(), 2048u);
    a.resizeAndClip(4);
    EXPECT_EQ(a.getCount(), 4u);
    EXPECT_EQ(a.getSize(), 4u);
    EXPECT_EQ(a.get(0), 5u);
}

TEST_F(tgIndexArrayTest, FileFormCarriesSizeWidthAndCount)
{
    TempDir dir;
    struct Case {
        const char* name;
        tgUInt4 entries;
        tgUInt4 largest;
        tgUInt8 bytes;
    };
    // size 0: the size word alone; otherwise size, width, count and cells.
    const Case cases[] = {{"empty", 0, 0, 4}, {"bytes", 20, 200, 12 + 20}, {"three", 1100, 70000, 12 + 4400}};
    for (int level : {0, 6}) {
        for (const Case& c : cases) {
            const std::string path = dir.file((std::string(c.name) + std::to_string(level)).c_str());
            tgIndexArray a;
            for (tgUInt4 i = 0; i < c.entries; i++) {
                a.growAndSet(i, i == c.entries - 1 ? c.largest : i % 100);
            }
            EXPECT_EQ(a.calcDiskSize(), c.bytes) << c.name;
            const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) { a.write(loc); });
            EXPECT_EQ(end, c.bytes) << c.name;
            tgIndexArray b;
            readFile(path, level, [&](tgLongMapMemoryLoc& loc) { b.read(loc); });
            EXPECT_EQ(b.getCount(), c.entries) << c.name;
            for (tgUInt4 i = 0; i < c.entries; i++) {
                ASSERT_EQ(b.get(i), a.get(i)) << c.name << " " << i;
            }
        }
    }
}

TEST_F(tgIndexArrayTest, WidthZeroArrayKeepsOnlyItsCount)
{
    TempDir dir;
    const std::string path = dir.file("zero");
    tgIndexArray a;
    a.resizeAndClip(10);
    a.growAndSet(3, kNull);  // count 4, still width 0
    ASSERT_EQ(a.getWidth(), 0u);
    EXPECT_EQ(writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { a.write(loc); }), 12u);
    tgIndexArray b;
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { b.read(loc); });
    EXPECT_EQ(b.getSize(), 0u);
    EXPECT_EQ(b.getCount(), 4u);
}

TEST_F(tgIndexArrayTest, LongArrayAndDamagedArrays)
{
    TempDir dir;
    const std::string path = dir.file("long");
    tgLongIndexArray a;
    a.growAndSet(2, 0x123456789ull);
    a.growAndSet(0, 7);
    writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { a.write(loc); });
    tgLongIndexArray b;
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { b.read(loc); });
    EXPECT_EQ(b.getWidth(), 8u);
    EXPECT_EQ(b.get(2), 0x123456789ull);
    EXPECT_EQ(b.get(0), 7u);
    EXPECT_EQ(b.get(1), 0xFFFFFFFFFFFFFFFFull);

    struct Case {
        const char* what;
        tgUInt4 size, width, count;
    };
    const Case cases[] = {{"count above size", 4, 1, 5}, {"bad width", 4, 3, 2}, {"cells beyond file", 100000, 4, 90000}};
    for (const Case& c : cases) {
        const std::string bad = dir.file(c.what);
        tgTestImage::tgReversedWriter image(false);
        image.u4(c.size);
        image.u4(c.width);
        image.u4(c.count);
        image.zeros(16);
        image.save(bad);
        tgIndexArray t;
        EXPECT_THROW_MSG(readFile(bad, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc); }), tgcCorruptedBaseTbl)
            << c.what;
        EXPECT_EQ(t.getSize(), 0u);
    }
}

}  // namespace
