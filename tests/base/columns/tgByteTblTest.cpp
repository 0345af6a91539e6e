#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgByteArrayTbl.h"
#include "tgByteTbl.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPackedTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgByteTblTest : public StagedLocks {
protected:
    TempDir dir;
};

const tgUInt4 kPage = 0x20000;

std::vector<unsigned char> pattern(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++) {
        v[i] = static_cast<unsigned char>(i * 131 + seed * 7 + (i >> 9));
    }
    return v;
}

// Appends bytes the way callers do and returns their offset.
tgUInt4 append(tgByteTbl& t, const std::vector<unsigned char>& bytes)
{
    t.preAppend(static_cast<tgUInt4>(bytes.size()));
    const tgUInt4 at = t.getUsed();
    std::memcpy(t.getUsedPtr(), bytes.data(), bytes.size());
    t.advance(static_cast<tgUInt4>(bytes.size()));
    return at;
}

bool holds(const tgByteTbl& t, tgUInt4 offset, const std::vector<unsigned char>& bytes)
{
    return std::memcmp(t.getPtr(offset), bytes.data(), bytes.size()) == 0;
}

TEST_F(tgByteTblTest, LastPageGrowsInPowersOfTwoFrom64)
{
    struct Case {
        tgUInt4 n;
        tgUInt4 lastPageSize;
    };
    const Case cases[] = {{1, 64}, {64, 64}, {65, 128}, {100, 128}, {0x10001, 0x20000 - 0x20000}};
    for (const Case& c : cases) {
        tgByteTbl t;
        EXPECT_EQ(t.getAllocatedSize(), 0u);
        append(t, pattern(c.n, 1));
        EXPECT_EQ(t.getLastPageSize(), c.lastPageSize) << c.n;
    }
}

TEST_F(tgByteTblTest, PageBoundaries)
{
    {
        // Exactly one page: page 0 becomes a full page, an empty last page follows.
        tgByteTbl t;
        const std::vector<unsigned char> page = pattern(kPage, 2);
        EXPECT_EQ(append(t, page), 0u);
        EXPECT_EQ(t.getLastPage(), 1u);
        EXPECT_EQ(t.getLastPageSize(), 0u);
        EXPECT_EQ(t.getUsed(), kPage);
        EXPECT_TRUE(holds(t, 0, page));
    }
    {
        // One byte more: pages 0 and 1 form one run, page 2 is the empty last page.
        tgByteTbl t;
        const std::vector<unsigned char> big = pattern(kPage + 1, 3);
        EXPECT_EQ(append(t, big), 0u);
        EXPECT_EQ(t.getLastPage(), 2u);
        EXPECT_EQ(t.getPageFlag(0), 0);
        EXPECT_EQ(t.getPageFlag(1), 1);
        EXPECT_EQ(t.getPage(1), t.getPage(0) + kPage);
        EXPECT_TRUE(holds(t, 0, big));
        EXPECT_TRUE(t.isContiguous(0, kPage + 1));
    }
    {
        // 10 bytes with 6 left in page 0: the 6 are waste, the bytes go to page 1.
        tgByteTbl t;
        append(t, pattern(kPage - 6, 4));
        const std::vector<unsigned char> ten = pattern(10, 5);
        EXPECT_EQ(append(t, ten), kPage);
        EXPECT_EQ(t.getPageWaste(0), 6u);
        EXPECT_TRUE(holds(t, kPage, ten));
        EXPECT_FALSE(t.isContiguous(kPage - 10, 20));
    }
}

TEST_F(tgByteTblTest, RepackGathersATailAcrossPages)
{
    tgByteTbl t;
    const std::vector<unsigned char> a = pattern(kPage - 100, 6);
    const std::vector<unsigned char> b = pattern(300, 7);
    const std::vector<unsigned char> c = pattern(500, 8);
    append(t, a);
    const tgUInt4 at = append(t, std::vector<unsigned char>(b.begin(), b.begin() + 50));
    append(t, std::vector<unsigned char>(b.begin() + 50, b.end()));  // next page: 100 - 50 bytes waste
    append(t, c);
    ASSERT_EQ(at, kPage - 100);
    tgUInt4 offset = at;
    t.repack(offset);
    std::vector<unsigned char> tail(b);
    tail.insert(tail.end(), c.begin(), c.end());
    EXPECT_TRUE(t.isContiguous(offset, static_cast<tgUInt4>(tail.size())));
    EXPECT_TRUE(holds(t, offset, tail));
    EXPECT_EQ(t.getUsed(), offset + tail.size());
    EXPECT_TRUE(holds(t, 0, a));
}

TEST_F(tgByteTblTest, EmptyTablesWriteOneWord)
{
    const std::string path = dir.file("empty");
    tgPackedTbl t;
    EXPECT_EQ(t.calcDiskSize(), 4u);
    EXPECT_EQ(withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc); }), 4u);

    tgByteArrayTbl bytes;
    bytes.resize(10);
    EXPECT_EQ(bytes.calcDiskSize(0), 0u);
    EXPECT_EQ(withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { bytes.write(loc, 0); }), 0u);
}

// The stored form reads back with every page, the waste and the flags.
TEST_F(tgByteTblTest, PackedTableRoundTrips)
{
    const std::string path = dir.file("packed");
    tgPackedTbl t;
    const std::vector<unsigned char> big = pattern(kPage + 5000, 9);
    const std::vector<unsigned char> small = pattern(77, 10);
    const tgUInt4 a = append(t, small);
    const tgUInt4 b = append(t, big);
    const tgUInt4 c = t.addDouble(2.5);
    const tgUInt4 d = t.addUnpackedUInt4(0x01020304u);
    EXPECT_EQ(t.getPtr(d)[0], 0x01);  // big-endian whatever the machine
    const tgUInt8 end = withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc); });
    EXPECT_EQ(end, t.calcDiskSize());

    tgPackedTbl back;
    withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); });
    EXPECT_EQ(back.getUsed(), t.getUsed());
    EXPECT_EQ(back.getAllocatedSize(), t.getAllocatedSize());
    EXPECT_EQ(back.getPageWaste(0), t.getPageWaste(0));
    EXPECT_EQ(back.getPageFlag(2), 1);
    EXPECT_TRUE(holds(back, a, small));
    EXPECT_TRUE(holds(back, b, big));
    tgUInt4 at = c;
    EXPECT_EQ(back.getDouble(at), 2.5);
    EXPECT_EQ(back.getUnpackedUInt4(at), 0x01020304u);
    EXPECT_EQ(back.getPacker().getUnit(), 100u);

    // Floats and doubles are in the packed encodings' own form: what the table
    // wrote unpacks to itself through the shared packer.
    const tgUInt4 f = t.addFloat(-3.75f);
    float fv = 0;
    double dv = 0;
    t.getPacker().readPackedFloat(t.getPtr(f), fv);
    t.getPacker().readPackedDouble(t.getPtr(c), dv);
    EXPECT_EQ(fv, -3.75f);
    EXPECT_EQ(dv, 2.5);
}

TEST_F(tgByteTblTest, ByteTableOfTheOtherByteOrderReads)
{
    tgReversedWriter image(true);
    image.u4(64);  // size word: page 0 of 64 bytes
    image.u4(6);   // used
    image.u4(2);   // wasted
    image.u4(0);   // waste of page 0
    image.u1(0);   // flag of page 0
    image.align(4);
    image.raw("abcdef", 6);
    image.align(4);
    image.u4(100);  // packing unit
    const std::string path = dir.file("reversed");
    writeBytes(path, image.data());
    tgPackedTbl back;
    const tgUInt8 end = withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) { back.read(loc); });
    EXPECT_EQ(end, image.size());
    EXPECT_EQ(back.getUsed(), 6u);
    EXPECT_EQ(back.getWasted(), 2u);
    EXPECT_EQ(std::memcmp(back.getPtr(0), "abcdef", 6), 0);
}

TEST_F(tgByteTblTest, DamagedByteTablesAreRefused)
{
    struct Case {
        const char* what;
        tgUInt4 sizeWord, used, flag1;
    };
    const Case cases[] = {
        {"used beyond the allocated bytes", 64, 65, 0},
        {"last page continuing a run", kPage + 64, 10, 1},
    };
    for (const Case& c : cases) {
        tgReversedWriter image(false);
        image.u4(c.sizeWord);
        image.u4(c.used);
        image.u4(0);
        const tgUInt4 P = (c.sizeWord >> 17) + 1;
        for (tgUInt4 p = 0; p < P; p++) {
            image.u4(0);
        }
        for (tgUInt4 p = 0; p < P; p++) {
            image.u1(p == 1 ? c.flag1 : 0);
        }
        image.align(4);
        image.zeros(256);
        const std::string path = dir.file("damaged");
        writeBytes(path, image.data());
        tgByteTbl back;
        EXPECT_THROW_MSG(withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); }),
                         tgcCorruptedBaseTbl)
            << c.what;
    }
}

TEST_F(tgByteTblTest, SetReusesOrMovesAndCountsWaste)
{
    tgByteArrayTbl t;
    t.resize(4);
    const unsigned char five[5] = {1, 2, 3, 4, 5};
    const unsigned char eight[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    t.set(0, 5, five);
    t.set(1, 5, five);
    const tgUInt4 at = t.getOffset(0);
    t.set(0, 3, eight);
    EXPECT_EQ(t.getOffset(0), at);
    EXPECT_EQ(t.getLength(0), 3u);
    EXPECT_EQ(t.getStorage().getWasted(), 2u);
    t.set(0, 8, eight);
    EXPECT_EQ(t.getStorage().getWasted(), 5u);
    EXPECT_EQ(t.getOffset(0), 10u);
    EXPECT_EQ(std::memcmp(t.get(0), eight, 8), 0);
    t.set(0, 0, nullptr);
    EXPECT_EQ(t.getOffset(0), tgNullIndex);
    EXPECT_EQ(t.getLength(0), tgNullIndex);
    EXPECT_EQ(t.getStorage().getWasted(), 13u);

    // realloc keeps the bytes that fit; alloc does not copy.
    unsigned char* p = t.realloc(1, 7);
    EXPECT_EQ(std::memcmp(p, five, 5), 0);
    EXPECT_EQ(t.alloc(2, 0), nullptr);
    t.moveDown(1, 3);
    EXPECT_EQ(t.getLength(3), 7u);
    EXPECT_EQ(t.getLength(1), tgNullIndex);
}

TEST_F(tgByteTblTest, SetFromTheTablesOwnLastPage)
{
    tgByteArrayTbl t;
    t.resize(2);
    const std::vector<unsigned char> a = pattern(60, 11);
    t.set(0, 60, a.data());
    // Entry 1 copies entry 0, whose bytes sit in the last page that this
    // store makes grow (and move).
    t.set(1, 60, t.get(0));
    EXPECT_EQ(std::memcmp(t.get(1), a.data(), 60), 0);
    EXPECT_EQ(t.getStorage().getLastPageSize(), 128u);
}

TEST_F(tgByteTblTest, CompactionRule)
{
    struct Case {
        tgUInt4 entries, entryBytes, destroyed;
        bool compacts;
    };
    const Case cases[] = {
        {16, 64, 15, false},   // 1024 bytes allocated: never
        {32, 64, 6, false},    // 2048 allocated, 384 wasted: not more than a fifth
        {32, 64, 7, true},     // 448 wasted: 5 x 448 > 2048
    };
    for (const Case& c : cases) {
        tgByteArrayTbl t;
        t.resize(c.entries);
        for (tgUInt4 e = 0; e < c.entries; e++) {
            const std::vector<unsigned char> b = pattern(c.entryBytes, e);
            t.set(e, c.entryBytes, b.data());
        }
        for (tgUInt4 e = 0; e < c.destroyed; e++) {
            t.destroy(e);
        }
        t.compressData(c.entries);
        EXPECT_EQ(t.getStorage().getWasted() == 0, c.compacts) << c.entries << " " << c.destroyed;
        for (tgUInt4 e = c.destroyed; e < c.entries; e++) {
            const std::vector<unsigned char> b = pattern(c.entryBytes, e);
            ASSERT_EQ(std::memcmp(t.get(e), b.data(), c.entryBytes), 0);
        }
        if (c.compacts) {
            EXPECT_EQ(t.getOffset(c.destroyed), 0u);
        }
    }
}

TEST_F(tgByteTblTest, CompactionWithAKeepArray)
{
    tgByteArrayTbl t;
    t.resize(3);
    for (tgUInt4 e = 0; e < 3; e++) {
        const std::vector<unsigned char> b = pattern(10, e);
        t.set(e, 10, b.data());
    }
    tgArray<int> keep(3);
    keep.setNumElements(3);
    keep[0] = 0;
    keep[1] = 1;
    keep[2] = 1;
    EXPECT_TRUE(t.compressData(keep));
    EXPECT_EQ(t.getOffset(0), tgNullIndex);
    EXPECT_EQ(t.getOffset(1), 0u);
    EXPECT_EQ(std::memcmp(t.get(2), pattern(10, 2).data(), 10), 0);
    EXPECT_FALSE(t.compressData(keep));
}

TEST_F(tgByteTblTest, SpaceLimitIsBelowTheLastPageBoundary)
{
    tgByteArrayTbl t;
    EXPECT_TRUE(t.isSpaceAvailable(0xFFFE0000u));
    EXPECT_FALSE(t.isSpaceAvailable(0xFFFE0001u));
    EXPECT_FALSE(t.isSpaceAvailable(0xFFFFFFFFu));
    t.resize(1);
    const unsigned char one = 1;
    t.set(0, 1, &one);
    EXPECT_TRUE(t.isSpaceAvailable(0xFFFDFFFFu));
    EXPECT_FALSE(t.isSpaceAvailable(0xFFFE0000u));
    EXPECT_FALSE(t.isSpaceAvailable(0xFFFFFFFFu));  // the sum passes 32 bits
}

TEST_F(tgByteTblTest, ByteArrayRefusesOffsetsOutsideItsStorage)
{
    // Entry 0 claims 40 bytes of a storage that holds 6.
    tgReversedWriter image(false);
    indexTbl(image, 1, {0});
    indexTbl(image, 1, {40});
    image.u4(64);
    image.u4(6);
    image.u4(0);
    image.u4(0);
    image.u1(0);
    image.align(4);
    image.raw("abcdef", 6);
    image.align(4);
    image.u4(100);
    const std::string path = dir.file("damaged");
    writeBytes(path, image.data());
    tgByteArrayTbl t;
    t.resize(1);
    EXPECT_THROW_MSG(withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc, 1); }), tgcCorruptedBaseTbl);
}

}  // namespace
