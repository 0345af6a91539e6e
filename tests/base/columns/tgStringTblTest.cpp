#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"

using namespace Tesselgrid_4;
using namespace tgPagedTest;

namespace {

class tgStringTblTest : public tgPagedTest::StagedLocks {};

const tgUInt8 kPage = 131072;
const tgUInt8 kNone = ~tgUInt8(0);

std::vector<unsigned char> bytesOf(const tgStringTbl& t)
{
    std::vector<unsigned char> b(t.getUsedSize());
    for (tgUInt8 i = 0; i < t.getUsedSize(); i++) {
        b[i] = *t.getAddr(i);
    }
    return b;
}

std::string text(size_t n, char c) { return std::string(n, c); }

}  // namespace

// Texts are kept once each, back to back with their NULs; the empty string
// is stored once; look-ups of absent texts give none.
TEST_F(tgStringTblTest, AddsEachTextOnce)
{
    tgStringTbl t;
    EXPECT_EQ(t.find("a"), kNone);
    EXPECT_EQ(t.find(""), kNone);
    struct Case {
        const char* text;
        tgUInt8 ref;
    } cases[] = {{"ab", 0}, {"", 3}, {"c", 4}, {"ab", 0}, {"", 3}, {"AB", 6}, {"c", 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.add(c.text), c.ref) << c.text;
    }
    const unsigned char expected[] = {'a', 'b', 0, 0, 'c', 0, 'A', 'B', 0};
    EXPECT_EQ(bytesOf(t), std::vector<unsigned char>(expected, expected + sizeof expected));
    EXPECT_EQ(t.getEmptyStringIndex(), 3);
    EXPECT_EQ(t.find("AB"), 6u);
    EXPECT_EQ(t.find(""), 3u);
    EXPECT_EQ(t.find("abc"), kNone);
    EXPECT_STREQ(t.getText(4), "c");
}

// A text that does not fit the rest of its page starts on the next page;
// the skipped tail holds no string.
TEST_F(tgStringTblTest, TextsNeverSplitAtAPage)
{
    tgStringTbl t;
    const std::string big = text(kPage - 10, 'x');
    EXPECT_EQ(t.add(big.c_str()), 0u);
    const std::string next = text(20, 'y');
    EXPECT_EQ(t.add(next.c_str()), kPage);
    EXPECT_EQ(t.getPageWaste(0), 9u);
    EXPECT_EQ(t.add("z"), kPage + 21);
    EXPECT_EQ(t.find(next.c_str()), kPage);

    struct Case {
        tgUInt8 ref;
        bool valid;
    } cases[] = {
        {0, true},            {5, false},            // start and middle of a text
        {kPage - 11, false},  {kPage - 10, false},   // its last character and its NUL
        {kPage - 9, false},                          // the skipped tail
        {kPage, true},        {kPage + 21, true},    // the next page's texts
        {kPage + 23, false},  {~tgUInt8(0) - 1, false},  // the used size and beyond
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.validateRef(c.ref), c.valid) << c.ref;
    }
    EXPECT_THROW_MSG(t.getText(5), tgcInvalidStringIndex);
}

// The empty string is valid only at its one position.
TEST_F(tgStringTblTest, EmptyStringIsValidOnlyAtItsPosition)
{
    tgStringTbl t;
    t.add("a");
    EXPECT_FALSE(t.validateRef(1));  // past the end
    EXPECT_EQ(t.add(""), 2u);
    EXPECT_TRUE(t.validateRef(2));
    EXPECT_FALSE(t.validateRef(1));  // the NUL of "a"
}

TEST_F(tgStringTblTest, AddsTextsOfAnotherTable)
{
    tgStringTbl a, b;
    const tgUInt8 x = a.add("x"), e = a.add(""), y = a.add("y");
    b.add("y");
    EXPECT_EQ(a.add(&a, tgStringRef(y)), y);
    EXPECT_EQ(b.add(&a, tgStringRef(y)), 0u);
    EXPECT_EQ(b.add(&a, tgStringRef(x)), 2u);
    EXPECT_EQ(b.add(&a, tgStringRef(e)), 4u);
    EXPECT_EQ(b.getEmptyStringIndex(), 4);
    EXPECT_EQ(b.find(&a, tgStringRef(e)), 4u);
    EXPECT_EQ(a.find(&b, tgStringRef(2)), x);
    EXPECT_THROW_MSG(b.add(&a, tgStringRef(x + 1)), tgcInvalidStringIndex);
}

TEST_F(tgStringTblTest, HashSizes)
{
    struct Case {
        tgUInt8 n;
        tgUInt4 narrow, wide;
    } cases[] = {
        {0, 16, 4},       {339, 16, 4},           {340, 32, 4},         {640, 32, 4},
        {660, 64, 4},     {0xFFFFFFFDull, 0x10000000, 4},  {0xFFFFFFFEull, 0x10000000, 16},
        {0xFFFFFFFEull + 339, 0x10000000, 16},    {0xFFFFFFFEull + 2000, 0x10000000, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tgStringOffsetHashTbl::getHashTbl4Size(c.n), c.narrow) << c.n;
        EXPECT_EQ(tgStringOffsetHashTbl::getHashTbl8Size(c.n), c.wide) << c.n;
    }
}

// The hash grows fourfold past half load and finds every text, also after
// it was dropped and rebuilt; the rebuilt hash keeps one empty string.
TEST_F(tgStringTblTest, HashFindsEverythingAfterGrowthAndRebuild)
{
    tgStringTbl t;
    std::vector<tgUInt8> refs;
    for (int i = 0; i < 3000; i++) {
        refs.push_back(t.add(("s" + std::to_string(i)).c_str()));
    }
    t.add("");
    ASSERT_NE(t.getHashTbl(), nullptr);
    EXPECT_GT(t.getHashTbl()->getNarrow().getSize(), 16u);
    EXPECT_LE(2 * (t.getHashTbl()->getNarrow().getCount() + t.getHashTbl()->getNarrow().getDeleted()),
              t.getHashTbl()->getNarrow().getSize());
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < 3000; i++) {
            ASSERT_EQ(t.find(("s" + std::to_string(i)).c_str()), refs[i]);
        }
        EXPECT_EQ(t.find("s3000"), kNone);
        t.minimizeVM();
        EXPECT_EQ(t.getHashTbl(), nullptr);
    }
    EXPECT_EQ(t.add(""), tgUInt8(t.getEmptyStringIndex()));
    EXPECT_EQ(t.getHashTbl()->getNarrow().getCount(), 3001u);
}

// Written and read back at compression levels 0 and 6 in both header widths;
// the exact narrow image of a small table.
TEST_F(tgStringTblTest, WriteAndReadBack)
{
    for (int wide : {0, 1}) {
        for (int level : {0, 6}) {
            TempDir dir;
            const std::string path = dir.file("strings");
            tgStringTbl t;
            t.setWideForm(wide);
            const std::string big = text(kPage - 3, 'q');
            const tgUInt8 a = t.add("alpha"), e = t.add(""), b = t.add(big.c_str()), c = t.add("gamma");
            const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) { t.write(loc); }, 0,
                                          t.calcDiskSize());
            EXPECT_LE(end, t.calcDiskSize());

            tgStringTbl back;
            back.setWideForm(wide);
            readFile(path, level, [&](tgLongMapMemoryLoc& loc) { back.read(loc); });
            EXPECT_EQ(bytesOf(back), bytesOf(t));
            EXPECT_EQ(back.find("alpha"), a);
            EXPECT_EQ(back.find(""), e);
            EXPECT_EQ(back.find(big.c_str()), b);
            EXPECT_EQ(back.add("gamma"), c);
            EXPECT_EQ(back.add("delta"), t.add("delta"));
        }
    }

    TempDir dir;
    const std::string path = dir.file("exact");
    tgStringTbl t;
    t.add("ab");
    t.add("");
    t.add("c");
    writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc); });
    tgTestImage::tgReversedWriter expected(false);
    expected.u4(64);  // capacity word: one last page of 64 bytes
    expected.u4(6);   // used size
    expected.u4(0);   // reserved word
    expected.u4(0);   // waste of page 0
    expected.u1(0);   // flags of page 0
    expected.align(4);
    expected.raw("ab\0\0c\0", 6);  // the padding after it is skipped, not written
    EXPECT_EQ(readBytes(path), expected.data());
}

TEST_F(tgStringTblTest, ReadsTheOtherByteOrder)
{
    for (bool wide : {false, true}) {
        TempDir dir;
        const std::string path = dir.file("reversed");
        tgTestImage::tgReversedWriter image;
        image.longByteTblHeader(64, 8, wide);
        if (wide) {
            image.align(8);
            image.u8(0);
        } else {
            image.u4(0);
        }
        image.u4(0);
        image.u1(0);
        image.align(4);
        image.raw("one\0two\0", 8);
        image.save(path);

        tgStringTbl t;
        t.setWideForm(wide);
        readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc); }, 0, 1);
        EXPECT_EQ(t.find("two"), 4u);
        EXPECT_TRUE(t.validateRef(0));
        EXPECT_EQ(t.getEmptyStringIndex(), -2);
    }
}

// A table whose texts do not end inside it is refused and left empty.
TEST_F(tgStringTblTest, TextsRunningPastTheTableAreCorrupted)
{
    TempDir dir;
    const std::string path = dir.file("damaged");
    tgTestImage::tgReversedWriter image(false);
    image.u4(64);
    image.u4(5);
    image.u4(0);
    image.u4(0);
    image.u1(0);
    image.align(4);
    image.raw("ab\0cd", 5);  // the last text has no NUL
    image.align(4);
    image.save(path);

    tgStringTbl t;
    EXPECT_THROW_MSG(readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc); }), tgcCorruptedBaseTbl);
    EXPECT_EQ(t.getUsedSize(), 0u);
    EXPECT_EQ(t.add("x"), 0u);
}
