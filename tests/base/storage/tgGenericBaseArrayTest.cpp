#include <gtest/gtest.h>

#include <cstring>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgDataPageMgr.h"
#include "tgException.h"
#include "tgGenericBaseArray.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgPagedTest;

namespace {

class tgGenericBaseArrayTest : public tgPagedTest::StagedLocks {};

typedef tgGenericBaseArray<unsigned int> Array;

tgUInt4 cell4(const Array& a, unsigned int i)
{
    tgUInt4 v;
    std::memcpy(&v, a.get(i), 4);
    return v;
}

void fill4(Array& a, unsigned int from, unsigned int to)
{
    for (unsigned int i = from; i < to; i++) {
        const tgUInt4 v = i * 2654435761u + 1;
        std::memcpy(a.get(i), &v, 4);
    }
}

bool holdsFill4(const Array& a, unsigned int from, unsigned int to)
{
    for (unsigned int i = from; i < to; i++) {
        if (cell4(a, i) != i * 2654435761u + 1) {
            return false;
        }
    }
    return true;
}

TEST_F(tgGenericBaseArrayTest, ProposedSizes)
{
    struct Case {
        unsigned int n, size, pages;
    };
    const Case cases[] = {{0, 0, 0},       {1, 8, 1},          {3, 8, 4},         {5, 8, 8},
                          {8, 8, 8},       {9, 16, 16},        {255, 256, 256},   {256, 256, 256},
                          {257, 512, 512}, {1000, 1024, 1024}, {1024, 1024, 1024}, {1025, 2048, 1280}};
    for (const Case& c : cases) {
        EXPECT_EQ(Array::getNewSize(c.n), c.size) << c.n;
        EXPECT_EQ(Array::getNewSizePages(c.n), c.pages) << c.n;
    }
    // Rounding that would overflow keeps n itself.
    EXPECT_EQ(Array::getNewSize(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(Array::getNewSizePages(0xFFFFFF01u), 0xFFFFFF01u);
    EXPECT_EQ(tgGenericBaseArray<unsigned long long>::getNewSize(0x100000001ull), 0x100000400ull);

    tgUInt8 offset = 4;
    Array::getNextLoc(offset, 1025, 2);
    EXPECT_EQ(offset, 4u + 2052);
    Array::getNextLoc(offset, 0, 4);
    EXPECT_EQ(offset, 4u + 2052);
}

TEST_F(tgGenericBaseArrayTest, WidthZeroOnlyCounts)
{
    Array a(5000, 0);
    EXPECT_EQ(a.getSize(), 5000u);
    a.resize(70000);
    EXPECT_EQ(a.getSize(), 70000u);
    a.resize(3);
    EXPECT_EQ(a.getSize(), 3u);
    EXPECT_EQ(a.getPages(), nullptr);
    EXPECT_EQ(a.calcDiskSize(3), 0u);
}

TEST_F(tgGenericBaseArrayTest, NewArrayIsZero)
{
    Array a(2500, 3);
    EXPECT_EQ(a.getSize(), 2500u);
    EXPECT_EQ(a.getPageSize(0), 1024u);
    EXPECT_EQ(a.getPageSize(2), 452u);
    bool zero = true;
    for (unsigned int i = 0; i < 2500; i++) {
        zero = zero && a.get(i)[0] == 0 && a.get(i)[1] == 0 && a.get(i)[2] == 0;
    }
    EXPECT_TRUE(zero);
}

TEST_F(tgGenericBaseArrayTest, GrowingPastAPageMakesTheLastPageFull)
{
    Array a(1000, 4);
    fill4(a, 0, 1000);
    a.resize(1030);
    EXPECT_EQ(a.getSize(), 1030u);
    EXPECT_EQ(a.getPageSize(0), 1024u);
    EXPECT_EQ(a.getPageSize(1), 6u);
    EXPECT_TRUE(holdsFill4(a, 0, 1000));
    for (unsigned int i = 1000; i < 1030; i++) {
        EXPECT_EQ(cell4(a, i), 0u) << i;
    }
    EXPECT_EQ(a.calcVMSize(), 4u * 1030 + 8 * 2 + 32);
}

TEST_F(tgGenericBaseArrayTest, ShrinkingReturnsPagesAndKeepsContents)
{
    Array a(3000, 4);
    fill4(a, 0, 3000);
    tgDataPagePool* pool = tgDataPageMgr::get()->getPool(4);
    const tgUInt4 before = pool->getNumFree();
    a.resize(500);
    EXPECT_EQ(a.getSize(), 500u);
    EXPECT_EQ(pool->getNumFree(), before + 1);  // page 1 back in the pool
    EXPECT_TRUE(holdsFill4(a, 0, 500));
    // Growing again zero-fills the cells that come back.
    a.resize(2100);
    EXPECT_TRUE(holdsFill4(a, 0, 500));
    for (unsigned int i = 500; i < 2100; i += 97) {
        EXPECT_EQ(cell4(a, i), 0u) << i;
    }
    a.resize(0);
    EXPECT_EQ(a.getSize(), 0u);
}

TEST_F(tgGenericBaseArrayTest, GrowthAtExactPageBoundaries)
{
    Array a(0, 2);
    for (unsigned int n : {1023u, 1024u, 1025u, 2048u, 4096u, 4095u, 1024u, 0u, 3072u}) {
        a.resize(n);
        EXPECT_EQ(a.getSize(), n);
        if (n) {
            std::memset(a.get(n - 1), 0x5A, 2);  // the last cell exists
        }
    }
}

TEST_F(tgGenericBaseArrayTest, SetMemFillsToTheEnd)
{
    Array a(2050, 1);
    a.setMem(7, 1000);
    EXPECT_EQ(a.get(999)[0], 0);
    EXPECT_EQ(a.get(1000)[0], 7);
    EXPECT_EQ(a.get(1500)[0], 7);
    EXPECT_EQ(a.get(2049)[0], 7);
    a.setMem(9, 2049);
    EXPECT_EQ(a.get(2048)[0], 7);
    EXPECT_EQ(a.get(2049)[0], 9);
}

TEST_F(tgGenericBaseArrayTest, CopiesAreDeep)
{
    Array a(1500, 4);
    fill4(a, 0, 1500);
    Array b(a);
    Array c(7, 1);
    c = a;
    std::memset(a.get(3), 0, 4);
    std::memset(a.get(1400), 0, 4);
    EXPECT_TRUE(holdsFill4(b, 0, 1500));
    EXPECT_TRUE(holdsFill4(c, 0, 1500));
    EXPECT_EQ(c.getWidth(), 4u);
    c = c;
    EXPECT_TRUE(holdsFill4(c, 0, 1500));
}

TEST_F(tgGenericBaseArrayTest, WideIndexArray)
{
    tgGenericBaseArray<unsigned long long> a(0x500ull, 1);
    a.resize(0x1801);
    EXPECT_EQ(a.getSize(), 0x1801ull);
    EXPECT_EQ(a.calcVMSize(), 0x1801ull + 8 * 8 + 48);
}

// The disk form is the raw cells padded to 4 bytes, the same through plain
// and compressed locations.
TEST_F(tgGenericBaseArrayTest, WritesAndReadsTheRawCells)
{
    for (int level : {0, 6}) {
        TempDir dir;
        const std::string path = dir.file("array");
        Array a(1025, 2);
        for (unsigned int i = 0; i < 1025; i++) {
            const tgUInt2 v = static_cast<tgUInt2>(i * 31 + 5);
            std::memcpy(a.get(i), &v, 2);
        }
        EXPECT_EQ(a.calcDiskSize(1025), 2052u);
        const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) {
            loc.writeUInt4(0xA5A5A5A5u);
            a.write(loc, 1025);
            loc.writeUInt4(0x5A5A5A5Au);
        });
        EXPECT_EQ(end, 4u + 2052 + 4);
        if (level == 0) {
            const std::vector<unsigned char> bytes = readBytes(path);
            ASSERT_GE(bytes.size(), 4u + 2052 + 4);
            EXPECT_EQ(std::memcmp(bytes.data() + 4, a.get(0), 2048), 0);
            EXPECT_EQ(std::memcmp(bytes.data() + 4 + 2048, a.get(1024), 2), 0);
        }
        Array b(1025, 2);
        readFile(path, level, [&](tgLongMapMemoryLoc& loc) {
            EXPECT_EQ(loc.readUInt4(), 0xA5A5A5A5u);
            b.read(loc, 1025);
            EXPECT_EQ(loc.readUInt4(), 0x5A5A5A5Au);
        });
        for (unsigned int i = 0; i < 1025; i++) {
            ASSERT_EQ(std::memcmp(a.get(i), b.get(i), 2), 0) << i << " level " << level;
        }
    }
}

TEST_F(tgGenericBaseArrayTest, NothingIsWrittenForNoCells)
{
    TempDir dir;
    const std::string path = dir.file("empty");
    Array a(10, 4);
    const tgUInt8 end = writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { a.write(loc, 0); });
    EXPECT_EQ(end, 0u);
}

struct tgTestPair {
    tgUInt2 a;
    tgUInt2 b;
    tgUInt4 c;
};

void tgByteReverseValue(tgTestPair& v)
{
    Tesselgrid_4::tgByteReverseValue(v.a);
    Tesselgrid_4::tgByteReverseValue(v.b);
    Tesselgrid_4::tgByteReverseValue(v.c);
}

// Data of the other byte order: every scalar of every value is reversed.
TEST_F(tgGenericBaseArrayTest, PagedArrayReversesValuesOfTheOtherByteOrder)
{
    TempDir dir;
    const std::string path = dir.file("reversed");
    tgTestImage::tgReversedWriter image;
    for (tgUInt4 i = 0; i < 1030; i++) {
        image.u4(i * 1000003u);
    }
    image.u2(0x1234);
    image.u2(0xABCD);
    image.u4(0x01020304u);
    image.save(path);

    tgGenericPagedArray<tgUInt4> values(1030);
    tgGenericPagedArray<tgTestPair> pairs(1);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) {
        values.read(loc, 1030);
        pairs.read(loc, 1);
    }, 0, 1);
    for (tgUInt4 i = 0; i < 1030; i++) {
        ASSERT_EQ(values[i], i * 1000003u) << i;
    }
    EXPECT_EQ(pairs[0].a, 0x1234);
    EXPECT_EQ(pairs[0].b, 0xABCD);
    EXPECT_EQ(pairs[0].c, 0x01020304u);

    // The same bytes read as this machine's order stay as they are.
    tgGenericPagedArray<tgUInt4> plain(1030);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { plain.read(loc, 1030); });
    EXPECT_EQ(plain[1], __builtin_bswap32(1000003u));
}

TEST_F(tgGenericBaseArrayTest, PointerArrayHoldsPointers)
{
    int x = 0, y = 0;
    tgPagedMemArray<int> ptrs(2000);
    EXPECT_EQ(ptrs.getWidth(), sizeof(int*));
    EXPECT_EQ(ptrs[1999], nullptr);
    ptrs[5] = &x;
    ptrs[1999] = &y;
    ptrs.resize(3000);
    EXPECT_EQ(ptrs[5], &x);
    EXPECT_EQ(ptrs[1999], &y);
    EXPECT_EQ(ptrs[2500], nullptr);
}

}  // namespace

namespace {

class tgGenericBaseArrayReadTest : public tgPagedTest::StagedLocks {};

// A count beyond the cells that exist never reaches past them.
TEST_F(tgGenericBaseArrayReadTest, ReadingMoreCellsThanTheArrayHoldsIsRefused)
{
    TempDir dir;
    const std::string path = dir.file("short");
    writeBytes(path, std::vector<unsigned char>(64, 1));
    Array a(10, 4);
    EXPECT_THROW_MSG(readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { a.read(loc, 11); }), tgcCorruptedBaseTbl);
    EXPECT_EQ(cell4(a, 9), 0u);
}

}  // namespace
