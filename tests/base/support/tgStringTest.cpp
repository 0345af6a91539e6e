#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

// Byte-exact view of a string's text.
std::string text(const tgString& s)
{
    return std::string(static_cast<const char*>(s));
}

TEST(tgString, ConstructionCapacities)
{
    EXPECT_EQ(tgString().getSize(), 1u);
    EXPECT_TRUE(tgString().isEmpty());
    EXPECT_EQ(tgString(static_cast<const char*>(nullptr)).getSize(), 1u);
    EXPECT_TRUE(tgString(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_EQ(tgString("abc").getSize(), 4u);
    EXPECT_EQ(tgString(32u).getSize(), 32u);

    tgString ten(10u);
    ten = "ab";
    tgString copy(ten);
    EXPECT_EQ(copy.getSize(), 10u);
    EXPECT_EQ(text(copy), "ab");
}

TEST(tgString, AssignmentKeepsOrGrowsCapacity)
{
    tgString s(8u);
    s = "ab";
    EXPECT_EQ(s.getSize(), 8u);
    EXPECT_EQ(text(s), "ab");
    s = "abcdefghij";
    EXPECT_EQ(s.getSize(), 11u);
    EXPECT_EQ(text(s), "abcdefghij");

    s = 'a';
    EXPECT_EQ(s.getSize(), 2u);
    EXPECT_EQ(text(s), "a");
    s = '\0';
    EXPECT_EQ(s.getSize(), 2u);
    EXPECT_TRUE(s.isEmpty());

    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.getSize(), 1u);
    EXPECT_TRUE(s.isEmpty());

    // String assignment grows to the other's capacity, never shrinks.
    tgString big(20u);
    big = "xy";
    tgString small("q");
    small = big;
    EXPECT_EQ(small.getSize(), 20u);
    big = small;
    EXPECT_EQ(big.getSize(), 20u);
    small = small;
    EXPECT_EQ(text(small), "xy");

    // Assigning a tail of the own text.
    tgString self("hello world");
    self = static_cast<const char*>(self) + 6;
    EXPECT_EQ(text(self), "world");
}

TEST(tgString, Appending)
{
    tgString s("ab");
    s += 'c';
    EXPECT_EQ(text(s), "abc");
    EXPECT_EQ(s.getSize(), 4u);
    s += "de";
    EXPECT_EQ(text(s), "abcde");
    EXPECT_EQ(s.getSize(), 6u);
    s += static_cast<const char*>(nullptr);
    EXPECT_EQ(text(s), "abcde");
    s += s;  // the length is taken before the buffer grows
    EXPECT_EQ(text(s), "abcdeabcde");
    s += static_cast<const char*>(s) + 8;  // a part of the own text
    EXPECT_EQ(text(s), "abcdeabcdede");

    tgString sum = tgString("XYZ") + tgString("abc");
    EXPECT_EQ(text(sum), "XYZabc");
    EXPECT_EQ(sum.getSize(), 8u);
}

TEST(tgString, IndexAndSubstr)
{
    tgString s("abcdefg");
    struct Case {
        tgUInt4 got;
        tgUInt4 expected;
        const char* what;
    } cases[] = {
        {s.index('a'), 0, "index('a')"},
        {s.index('a', 1), 7, "index('a', 1)"},
        {s.index('z'), 7, "index('z')"},
        {s.index('\0'), 7, "index of NUL"},
        {s.index('g', 6), 6, "index('g', 6)"},
        {s.index('a', 100), 7, "start past the end"},
        {s.substr("a"), 0, "substr(\"a\")"},
        {s.substr("abc", 1), 7, "substr(\"abc\", 1)"},
        {s.substr("abc", 8), 7, "substr(\"abc\", 8)"},
        {s.substr("cd"), 2, "substr(\"cd\")"},
        {s.substr("", 3), 3, "empty pattern"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST(tgString, FormatGrowsToFitAndNeverCuts)
{
    tgString s;
    s.format("hello%d", 1);
    EXPECT_EQ(text(s), "hello1");

    std::string long300(300, 'x');
    tgString one(1u);
    one.format("%s", long300.c_str());
    EXPECT_EQ(text(one), long300);
    EXPECT_EQ(one.getSize(), 301u);

    // A fitting result keeps the capacity; format(size, ...) raises it first.
    tgString roomy(64u);
    roomy.format("%d-%s", 7, "x");
    EXPECT_EQ(text(roomy), "7-x");
    EXPECT_EQ(roomy.getSize(), 64u);
    tgString sized;
    sized.format(40u, "%s", "ab");
    EXPECT_EQ(sized.getSize(), 40u);
    EXPECT_EQ(text(sized), "ab");
}

// vformat must not loop when the formatter keeps failing: an invalid wide
// character cannot be converted, whatever the room.
TEST(tgString, FormatGivesUpOnFormatterFailure)
{
    tgString s("old");
    const wchar_t bad[] = {static_cast<wchar_t>(0xD800), 0};
    EXPECT_THROW_MSG(s.format("%ls", bad), tgcInternalError, ::testing::HasSubstr("vsnprintf"));
    EXPECT_TRUE(s.isEmpty());  // no stale or partial text
}

TEST(tgString, Conversions)
{
    EXPECT_EQ(tgString("12").toInt(), 12);
    EXPECT_EQ(tgString("-7x").toInt(), -7);
    EXPECT_EQ(tgString("x").toInt(), 0);
    EXPECT_DOUBLE_EQ(tgString("1.1").toDouble(), 1.1);

    tgString s("aBc\xe9z");
    s.toUpper();
    EXPECT_EQ(std::string(s, 3), "ABC");
    EXPECT_EQ(static_cast<unsigned char>(static_cast<const char*>(s)[3]), 0xE9u);
    s.toLower();
    EXPECT_EQ(std::string(s, 3), "abc");
    EXPECT_EQ(static_cast<unsigned char>(static_cast<const char*>(s)[3]), 0xE9u);
}

TEST(tgString, Comparisons)
{
    tgString abc("abc");
    tgString xyz("xyz");
    EXPECT_TRUE(abc < xyz);
    EXPECT_TRUE(abc <= tgString("abc"));
    EXPECT_TRUE(abc >= tgString("abc"));
    EXPECT_TRUE(abc != xyz);
    EXPECT_TRUE(xyz > abc);
    EXPECT_FALSE(abc == xyz);
    // Either side may be a plain text.
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE("abc" == abc);
    EXPECT_TRUE(abc < "xyz");
    EXPECT_TRUE("xyz" > abc);
    EXPECT_TRUE("abc" <= abc);
    EXPECT_TRUE(abc != "ABC");
    // A proper prefix sorts first; bytes compare unsigned.
    EXPECT_TRUE(tgString("ab") < abc);
    EXPECT_TRUE(tgString("a") < tgString("a\xff"));
    EXPECT_TRUE(tgString("\x7f") < tgString("\x80"));

    EXPECT_TRUE(tgStrIsEqual("Abc", "Abc", false));
    EXPECT_FALSE(tgStrIsEqual("Abc", "abc", false));
    EXPECT_TRUE(tgStrIsEqual("Abc", "aBC", true));
    EXPECT_FALSE(tgStrIsEqual("Abc", "abcd", true));
}

TEST(tgStringArray, EqualityIgnoresAllocatedSize)
{
    tgString texts[] = {"one", "two", "three"};
    tgStringArray a(texts, 3);
    tgStringArray b(10);
    EXPECT_EQ(b.getNumElements(), 0u);
    EXPECT_EQ(b.getSize(), 10u);
    EXPECT_EQ(b[0].getSize(), 1u);
    for (const tgString& t : texts) {
        b.append(t);
    }
    EXPECT_TRUE(a == b);

    tgStringArray copy(b);
    EXPECT_EQ(copy.getSize(), 3u);  // the other's count, not its allocated size
    EXPECT_TRUE(copy == a);

    tgString other[] = {"one", "TWO", "three"};
    tgStringArray c(other, 3);
    EXPECT_FALSE(a == c);
    tgStringArray shorter(texts, 2);
    EXPECT_FALSE(a == shorter);

    // copyElements assigns, so targets keep a larger capacity.
    tgStringArray targets(2);
    targets.setNumElements(2);
    targets[0] = tgString(50u);
    targets.copyElements(targets.getElements(), texts, 2);
    EXPECT_EQ(targets[0].getSize(), 50u);
    EXPECT_EQ(text(targets[0]), "one");

    tgStringArray none(0);
    EXPECT_TRUE(none.cmpElements(nullptr, 0));
}

}  // namespace
