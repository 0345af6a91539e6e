// The SPICE name space: case marks, escapes, bus indexes, kinds, errors,
// comparisons that ignore case, record printing, and round trips over
// generated member texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgSpiceNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgSpiceNS spice;
const tgNativeNS native;

}  // namespace

TEST(tgSpiceNS, Names)
{
    const struct {
        const tgNameSpace& reader;
        const char* text;
        tgNameTypeEnum kind;
        std::vector<std::string> members;
        std::vector<int> caseFlags;
        const char* printed;
    } cases[] = {
        {spice, "abce%dfg", tgcScalarNameType, {"abceDfg"}, {1}, "abce%Dfg"},
        {spice, "a.bce%dfg", tgcScalarNameType, {"a", "bceDfg"}, {0, 1}, "a.bce%Dfg"},
        {spice, "Abc", tgcScalarNameType, {"Abc"}, {0}, "Abc"},
        {spice, "%A%B%c%d", tgcScalarNameType, {"ABCD"}, {1}, "%A%B%C%D"},
        {spice, "%1%B%c%d", tgcScalarNameType, {"%1BCD"}, {1}, "%1%B%C%D"},
        {spice, "xY%zW", tgcScalarNameType, {"xyZw"}, {1}, "xy%Zw"},
        {native, "%ABcd", tgcScalarNameType, {"%ABcd"}, {1}, "%%A%Bcd"},
        {spice, "a[X]", tgcScalarNameType, {"a#5bX#5d"}, {0}, "a[X]"},
        {spice, "#2323232cbc", tgcScalarNameType, {"#2323232cbc"}, {0}, "#2323232cbc"},
        {native, "ab#2cc", tgcScalarNameType, {"ab#2cc"}, {1}, "ab#2cc"},
        {spice, "ab#2w", tgcScalarNameType, {"ab#232w"}, {0}, "ab#2w"},
        {spice, "ab#2a#41#e9#20", tgcScalarNameType, {"ab#232a#2341\xe9 "}, {0}, "ab#2a#41#e9#20"},
        {native, "_a_b_c", tgcScalarNameType, {"_a_b_c"}, {1}, "_a_b_c"},
        {native, "$a", tgcScalarNameType, {"$a"}, {1}, "#24a"},
        {spice, "#281", tgcScalarNameType, {"(1"}, {0}, "#281"},
        // The "#" stays plain: the pair after it is printed behind a case
        // mark, so the reader sees no pair there.
        {native, "#23E0", tgcScalarNameType, {"#23E0"}, {1}, "#%E0"},
        {native, "#23e0", tgcScalarNameType, {"#23e0"}, {1}, "#23e0"},
        {spice, "a#5b12#5d", tgcScalarNameType, {"a#5b12#5d"}, {0}, "a#5b12#5d"},
        {spice, "a#5b12#5dx", tgcScalarNameType, {"a#235b12#235dx"}, {0}, "a#5b12#5dx"},
        {spice, "a.b.c[5]", tgcVectorBitNameType, {"a", "b", "c"}, {0, 0, 0}, "a.b.c[5]"},
        {spice, "x/y/z[1]", tgcVectorBitNameType, {"x#2fy#2fz"}, {0}, "x/y/z[1]"},
        {spice, "a[]", tgcVectorBitNameType, {"a"}, {0}, "a[0]"},
        {native, "test/r /b[5]/c[5]", tgcVectorBitNameType, {"test", "r ", "b[5]", "c"}, {1, 1, 1, 1},
         "test.r#20.b[5].c[5]"},
    };
    for (const auto& c : cases) {
        tgName n(c.reader, c.text);
        ASSERT_EQ(n.getType(), c.kind) << c.text;
        const tgNameBase* single = singleOf(n);
        EXPECT_EQ(memberTexts(*single), c.members) << c.text;
        std::vector<int> flags;
        for (tgUInt4 i = 0; i < single->getNumMembers(); ++i) {
            flags.push_back((*single)[i].getCaseFlag());
        }
        EXPECT_EQ(flags, c.caseFlags) << c.text;
        EXPECT_EQ(print(spice, n), c.printed) << c.text;
        EXPECT_EQ(printRecord(spice, n), c.printed) << c.text;
    }
    // The native text of a case-insensitive member is lowered.
    EXPECT_EQ(print(native, tgScalarName(spice, "a[X]")), "a#5bx#5d");
    // Base names and bits.
    tgVectorBitName vb(native, "test/r /b[5]/c[5]");
    tgString out;
    vb.getBaseName(spice, out);
    EXPECT_EQ(std::string(out.getData()), "test.r#20.b[5].c");
    tgVectorName wide(native, "a/b[2:4]");
    wide.getBitName(spice, 1, out);
    EXPECT_EQ(std::string(out.getData()), "a.b[3]");
    EXPECT_EQ(print(spice, tgVectorName(native, "a[3:3]")), "a[3]");
    // First characters outside letters, "#", "_", "!" and "%" are escaped.
    EXPECT_EQ(printMember(spice, "1x", 1), "#31x");
    EXPECT_EQ(printMember(spice, "(x", 0), "#28x");
}

TEST(tgSpiceNS, BusIndexTests)
{
    const struct {
        const char* text;
        bool bus;
        bool encoded;
    } cases[] = {
        {"12]", true, false},  {"]", true, false},      {"1a]", false, false}, {"", false, false},
        {"12", false, false},  {"12#5d", false, true},  {"12#5D", false, true}, {"#5d", false, false},
        {"1x#5d", false, false}, {"12#5b", false, false}, {"7#5d", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spice.isBusIndex(c.text), c.bus) << c.text;
        EXPECT_EQ(spice.isEncodedBusIndex(c.text, '#'), c.encoded) << c.text;
    }
    EXPECT_TRUE(spice.isEncodedBusIndex("3%5d", '%'));
}

TEST(tgSpiceNS, Kinds)
{
    const struct {
        const char* text;
        tgNameTypeEnum kind;
    } cases[] = {
        {"", tgcEmptyNameType},         {"a", tgcScalarNameType},     {"a[5]", tgcVectorBitNameType},
        {"a]", tgcScalarNameType},      {"5]", tgcVectorBitNameType}, {"]", tgcVectorBitNameType},
        {"a[x]", tgcScalarNameType},    {"a[1:2]", tgcScalarNameType}, {"a,b", tgcScalarNameType},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spice.getType(c.text), c.kind) << c.text;
    }
}

TEST(tgSpiceNS, Errors)
{
    const ReadError cases[] = {
        {any, "x(1)", tgcInvalidNameChar, "Invalid character '(' in input name: x(1)."},
        {any, "a b", tgcInvalidNameChar, ""},
        {any, "a,b", tgcInvalidNameChar, ""},
        {any, "a\xe9", tgcInvalidNameChar, ""},
        {any, "1x", tgcFirstCharInvalid, "Input name (or member): 1x has improper first character 1."},
        {scalar, "a.$b", tgcFirstCharInvalid, "Input name (or member): $b has improper first character $."},
        {scalar, "a..b", tgcInvalidNameLength, "An empty input name or member is not valid."},
        {scalar, "", tgcInvalidNameLength, ""},
        {vbit, "a", tgcInvalidBusSyntax, "Input name (or member): a has improper bus syntax."},
        {vbit, "]", tgcInvalidBusSyntax, ""},
        {vbit, "5]", tgcInvalidBusSyntax, ""},
        {vbit, "a[8:9]", tgcInvalidBusSyntax, ""},
        {vector, "a", tgcInvalidBusSyntax, ""},
    };
    expectReadErrors(spice, cases);
    tgVectorName wide(native, "a[0:3]");
    EXPECT_THROW_MSG(print(spice, wide), tgcVectorNameInvalid, "Vector names are not valid.");
    EXPECT_THROW_MSG(printRecord(spice, tgName(tgVectorName(native, "a[3:3]"))), tgcVectorNameInvalid);
    EXPECT_THROW_MSG(spice.isEqual(wide, tgVectorName(native, "a[0:0]")), tgcVectorNameInvalid);
    tgBundleName bundle(native, "a,b");
    EXPECT_THROW_MSG(print(spice, bundle), tgcBundleNameInvalid, "Bundle names are not valid.");
    EXPECT_THROW_MSG(printRecord(spice, tgName(bundle)), tgcBundleNameInvalid);
    EXPECT_THROW_MSG(spice.isEqual(bundle, bundle), tgcBundleNameInvalid);
    EXPECT_THROW_MSG(tgBundleName(spice, "a,b"), tgcBundleNameInvalid);
}

TEST(tgSpiceNS, Comparisons)
{
    const struct {
        tgNameMem a;
        tgNameMem b;
        bool equal;
    } members[] = {
        {{"ABC", 1}, {"abc", 1}, true},
        {{"ABC", 0}, {"abc", 1}, true},
        {{"ABC", 1}, {"abd", 1}, false},
        {{"ABC", 1}, {"abcd", 0}, false},
    };
    for (const auto& c : members) {
        EXPECT_EQ(spice.isEqual(c.a, c.b), c.equal) << c.a.getText().getData() << " vs " << c.b.getText().getData();
    }
    EXPECT_TRUE(spice.isEqual(tgName(spice, "%A.b[3]"), tgName(spice, "a.B[3]")));
    EXPECT_FALSE(spice.isEqual(tgName(spice, "a.b[3]"), tgName(spice, "a.b[4]")));
    EXPECT_TRUE(spice.isEqual(tgVectorName(native, "a[1:1]"), tgVectorName(native, "a[1:1]")));
    EXPECT_FALSE(spice.isEqual(tgVectorName(native, "b[0:0]"), tgVectorName(native, "b[1:1]")));
    tgSimpleName v(tgVectorName(native, "a/b[1:1]"));
    tgSimpleName b(tgVectorBitName(spice, "A.B[1]"));
    EXPECT_TRUE(spice.isEqual(v, b));
    EXPECT_TRUE(spice.isEqual(b, v));
}

namespace {

bool isFirstChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#' || c == '_' || c == '!' || c == '%';
}

char decodedFirst(const std::string& m)
{
    if (m.size() >= 3 && m[0] == '#') {
        return static_cast<char>(std::stoi(m.substr(1, 2), nullptr, 16));
    }
    return m[0];
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The member texts whose printed form reads back as another member, as the
// syntax documents:
// - a first character that is a digit or punctuation other than "!", "%" and
//   "_" is printed as a hexadecimal pair, which the reader takes as an escape
//   only for characters it cannot read literally;
// - a "%" of the member before a letter is printed unchanged and read back as
//   a case mark;
// - "[]" at the end of a member is printed as such and read back as an empty
//   bus index (the syntax has no escape for it).
bool notInvertible(const std::string& m, int caseFlag)
{
    char first = decodedFirst(m);
    if (!isFirstChar(first) && (isLetter(first) || (first >= '0' && first <= '9') ||
                                std::string("!$%*+-/:;<>[]_").find(first) != std::string::npos)) {
        return true;
    }
    for (size_t i = 0; i + 1 < m.size(); ++i) {
        char next = m[i + 1];
        if (m[i] == '%' && isLetter(next) && !(caseFlag && next >= 'A' && next <= 'Z')) {
            return true;
        }
    }
    return m.size() >= 6 && m.compare(m.size() - 6, 6, "#5b#5d") == 0;
}

// Bracketed digits written as escapes are recognised against the rest of the
// whole text when read, but against the rest of the member when printed, so
// in a name they read back only at the very end of the text.
bool hasEncodedBusIndex(const std::string& m)
{
    size_t at = m.rfind("#5b");
    if (at == std::string::npos || m.size() < at + 7 || m.compare(m.size() - 3, 3, "#5d") != 0) {
        return false;
    }
    for (size_t i = at + 3; i + 3 < m.size(); ++i) {
        if (m[i] < '0' || m[i] > '9') {
            return false;
        }
    }
    return true;
}

bool hasUpper(const std::string& m)
{
    for (char c : m) {
        if (c >= 'A' && c <= 'Z') {
            return true;
        }
    }
    return false;
}

// The case flag a member reads back with: a case-sensitive member only when
// it has an upper-case letter to mark.
int expectedFlag(const std::string& m, int caseFlag)
{
    return caseFlag && hasUpper(m) ? 1 : 0;
}

}  // namespace

// Every generated member outside the documented exceptions prints to text
// that reads back to the same member text, case-sensitive exactly when it
// has an upper-case letter to mark.
TEST(tgSpiceNS, MemberRoundTripProperty)
{
    MemberGen gen(4123);
    int checked = 0;
    for (int i = 0; i < 6000; ++i) {
        bool bus = gen.pick(4) == 0;
        std::string m = gen.member(bus);
        int caseFlag = static_cast<int>(gen.pick(2));
        if (notInvertible(m, caseFlag)) {
            continue;
        }
        ++checked;
        std::string text = printMember(spice, m, caseFlag);
        try {
            auto back = readMember(spice, text);
            ASSERT_EQ(back.first, m) << "case " << i << " printed " << text;
            ASSERT_EQ(back.second, expectedFlag(m, caseFlag)) << "case " << i << " printed " << text;
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
    EXPECT_GT(checked, 3000);
}

// Names of generated members: text -> name -> text.
TEST(tgSpiceNS, NameRoundTripProperty)
{
    MemberGen gen(41231);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        tgScalarName base;
        unsigned n = 1 + gen.pick(4);
        bool skip = false;
        for (unsigned k = 0; k < n; ++k) {
            std::string m = gen.member(false);
            int caseFlag = static_cast<int>(gen.pick(2));
            skip = skip || notInvertible(m, caseFlag) || hasEncodedBusIndex(m);
            base.append(tgNameMem(m.c_str(), caseFlag));
        }
        if (skip) {
            continue;
        }
        ++checked;
        std::vector<int> flags;
        for (tgUInt4 k = 0; k < n; ++k) {
            flags.push_back(expectedFlag(base[k].getText().getData(), base[k].getCaseFlag()));
        }
        try {
            const tgNameBase* back = nullptr;
            tgScalarName scalar;
            tgVectorBitName vbit;
            std::string text;
            if (gen.pick(2)) {
                text = print(spice, base);
                ASSERT_EQ(spice.getType(text.c_str()), tgcScalarNameType) << text;
                scalar.init(spice, text.c_str());
                back = &scalar;
                ASSERT_EQ(print(spice, scalar), text);
            } else {
                tgVectorBitName vb(base, gen.pick(1000));
                text = print(spice, vb);
                ASSERT_EQ(spice.getType(text.c_str()), tgcVectorBitNameType) << text;
                vbit.init(spice, text.c_str(), 0);
                ASSERT_EQ(vbit.getIndex(), vb.getIndex());
                back = &vbit;
                ASSERT_EQ(print(spice, vbit), text);
            }
            ASSERT_EQ(memberTexts(*back), memberTexts(base)) << text;
            for (tgUInt4 k = 0; k < n; ++k) {
                ASSERT_EQ((*back)[k].getCaseFlag(), flags[k]) << text;
            }
        } catch (const tgError& e) {
            FAIL() << "case " << i << ": " << e.getMsg().getData();
        }
    }
    EXPECT_GT(checked, 500);
}
