// The SPF name space: bus characters off until set, reading and printing,
// settable characters, errors, comparisons, record printing, and round trips
// over generated member texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgSpfNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

tgSpfNS withBus()
{
    tgSpfNS spf;
    spf.setOpenBusChar('[');
    spf.setCloseBusChar(']');
    return spf;
}

}  // namespace

TEST(tgSpfNS, BusCharactersOffUntilSet)
{
    tgSpfNS spf;
    EXPECT_EQ(spf.getType("a[3]"), tgcScalarNameType);
    EXPECT_EQ(spf.getType(""), tgcEmptyNameType);
    tgName n(spf, "a[3]");
    EXPECT_EQ(n.getType(), tgcScalarNameType);
    EXPECT_EQ(memberTexts(*n.getScalar()), std::vector<std::string>{"a#5b3#5d"});
    EXPECT_EQ(print(spf, n), "a[3]");
    EXPECT_THROW_MSG(tgVectorBitName(spf, "a[3]"), tgcIndexedNameInvalid, "Indexed names are not valid.");
    EXPECT_THROW_MSG(tgVectorName(spf, "a[3]"), tgcIndexedNameInvalid);
    EXPECT_THROW_MSG(print(spf, tgVectorBitName(native, "a[3]")), tgcIndexedNameInvalid);
    EXPECT_THROW_MSG(print(spf, tgVectorName(native, "a[3]")), tgcVectorNameInvalid, "Vector names are not valid.");
    // The name table's record of a vector bit prints all the same.
    EXPECT_EQ(printRecord(spf, tgName(native, "a/b[3]")), "a/b[3]");
    // Setting one bus character switches both on; the other keeps its
    // default.
    spf.setOpenBusChar('[');
    EXPECT_EQ(spf.getType("a[3]"), tgcVectorBitNameType);
    tgVectorBitName vb(spf, "a[3]");
    EXPECT_EQ(vb.getIndex(), 3u);
    EXPECT_EQ(print(spf, vb), "a[3]");
    tgSpfNS closeOnly;
    closeOnly.setCloseBusChar('>');
    EXPECT_EQ(print(closeOnly, tgVectorBitName(closeOnly, "a[3>")), "a[3>");
}

TEST(tgSpfNS, Names)
{
    const tgSpfNS spf = withBus();
    const struct {
        const tgNameSpace& reader;
        const char* text;
        tgNameTypeEnum kind;
        std::vector<std::string> members;
        const char* printed;
    } cases[] = {
        {spf, "a[3]", tgcVectorBitNameType, {"a"}, "a[3]"},
        {spf, "a\\[3\\]", tgcScalarNameType, {"a#5b3#5d"}, "a\\[3\\]"},
        {spf, "a#20b", tgcScalarNameType, {"a b"}, "a#20b"},
        {spf, "a\\xb", tgcScalarNameType, {"axb"}, "axb"},
        {spf, "a*b,c#d", tgcScalarNameType, {"a#2ab#2cc#23d"}, "a*b,c#d"},
        {spf, "a\\/b/c:d", tgcScalarNameType, {"a#2fb", "c", "d"}, "a\\/b/c/d"},
        {spf, "x[1]/y[2]", tgcVectorBitNameType, {"x[1]", "y"}, "x[1]/y[2]"},
        {spf, "a#e9#09#41", tgcScalarNameType, {"a\xe9\t#2341"}, "a#e9#09#41"},
        {spf, "a\x01(b)", tgcScalarNameType, {"a\x01(b)"}, "a\x01(b)"},
        {spf, "b#G/c[5]", tgcVectorBitNameType, {"b#23G", "c"}, "b#G/c[5]"},
        {native, "a#2a#2c#23/b[2]", tgcVectorBitNameType, {"a#2a#2c#23", "b"}, "a*,#/b[2]"},
        {spf, "a\\", tgcScalarNameType, {"a"}, "a"},
        {spf, "]", tgcVectorBitNameType, {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spf.getType(c.text), c.kind) << c.text;
        if (c.members.empty()) {
            continue;
        }
        tgName n(c.reader, c.text);
        ASSERT_EQ(n.getType(), c.kind) << c.text;
        const tgNameBase* single = singleOf(n);
        EXPECT_EQ(memberTexts(*single), c.members) << c.text;
        EXPECT_EQ(print(spf, n), c.printed) << c.text;
        EXPECT_EQ(printRecord(spf, n), c.printed) << c.text;
    }
    // A vector prints as the bit of its start, whatever its stop and step.
    tgScalarName a(spf, "a");
    EXPECT_EQ(print(spf, tgVectorName(a, 2, 5, 1)), "a[2]");
    EXPECT_EQ(print(spf, tgVectorName(spf, "b#G/c[5]")), "b#G/c[5]");
    // Case-insensitive members print lowered; space characters always as
    // hexadecimal escapes.
    EXPECT_EQ(printMember(spf, "AbC \t", 0), "abc#20#09");
}

TEST(tgSpfNS, Errors)
{
    const tgSpfNS spf = withBus();
    const ReadError cases[] = {
        {scalar, "a[3]b", tgcInvalidBusSyntax, msg(bus121, "a[3]b")},
        {scalar, "a[3\\]", tgcInvalidBusSyntax, ""},
        {scalar, "a]", tgcInvalidBusSyntax, ""},
        {scalar, "a[x]", tgcInvalidBusSyntax, ""},
        {any, "a b", tgcInvalidNameChar, "Invalid character ' ' in input name: a b."},
        {any, "a\xe9", tgcInvalidNameChar, ""},
        {scalar, "a\\ b", tgcInvalidCharFollowingEscChar,
         "Input name (or member): a\\ b has improper character ' ' following escape character."},
        {scalar, "a\\\tb", tgcInvalidCharFollowingEscChar, ""},
        {scalar, "a//b", tgcInvalidNameLength, "An empty input name or member is not valid."},
        {scalar, "", tgcInvalidNameLength, ""},
        {vbit, "a", tgcInvalidBusSyntax, "Input name (or member): a has improper bus syntax."},
        {vbit, "]", tgcInvalidBusSyntax, ""},
        {vbit, "8]", tgcInvalidBusSyntax, ""},
        {vbit, "a[8:9]", tgcInvalidBusSyntax, ""},
        {vector, "a", tgcInvalidBusSyntax, ""},
    };
    expectReadErrors(spf, cases);
    // Vectors and bundles.
    tgVectorName wide(native, "k[0:10]");
    EXPECT_THROW_MSG(printRecord(spf, tgName(wide)), tgcVectorNameInvalid);
    EXPECT_THROW_MSG(spf.isEqual(wide, wide), tgcVectorNameInvalid);
    tgBundleName bundle(native, "2*l[2:4]");
    EXPECT_THROW_MSG(print(spf, bundle), tgcBundleNameInvalid, "Bundle names are not valid.");
    EXPECT_THROW_MSG(printRecord(spf, tgName(bundle)), tgcBundleNameInvalid);
    EXPECT_THROW_MSG(tgBundleName(spf, "a,b"), tgcBundleNameInvalid);
}

TEST(tgSpfNS, SettableCharacters)
{
    tgSpfNS spf;
    // While bus characters are off the delimiters take any character.
    spf.setHierDelimiter('[');
    EXPECT_THROW_MSG(spf.setOpenBusChar('['), tgcProgrammableCharTaken);
    EXPECT_THROW_MSG(spf.setCloseBusChar(':'), tgcProgrammableCharTaken);
    spf.setHierDelimiter('.');
    spf.setPinDelimiter('|');
    spf.setOpenBusChar('<');
    spf.setCloseBusChar('>');
    EXPECT_THROW_MSG(spf.setHierDelimiter('<'), tgcProgrammableCharTaken);
    EXPECT_THROW_MSG(spf.setPinDelimiter('>'), tgcProgrammableCharTaken);
    tgName n(spf, "a.b|c/d<3>");
    ASSERT_EQ(n.getType(), tgcVectorBitNameType);
    EXPECT_EQ(memberTexts(*n.getVectorBit()), (std::vector<std::string>{"a", "b", "c#2fd"}));
    EXPECT_EQ(print(spf, n), "a.b.c/d<3>");
    EXPECT_EQ(print(spf, tgScalarName(native, "x.y/z[1]/w")), "x\\.y.z<1>.w");
}

TEST(tgSpfNS, Comparisons)
{
    const tgSpfNS spf = withBus();
    EXPECT_TRUE(spf.isEqual(tgName(spf, "a/b[3]"), tgName(spf, "a/b[3]")));
    EXPECT_FALSE(spf.isEqual(tgName(spf, "FOO[5]"), tgName(spf, "foo[5]")));
    EXPECT_FALSE(spf.isEqual(tgName(spf, "a/foo[6]"), tgName(spf, "a/foo[5]")));
    tgScalarName insensitive;
    insensitive.append(tgNameMem("FoO", 0));
    EXPECT_TRUE(spf.isEqual(insensitive, tgScalarName(spf, "fOo")));
    tgSimpleName v(tgVectorName(spf, "b#G/c[5]"));
    tgSimpleName b(tgVectorBitName(spf, "b#G/c[5]"));
    EXPECT_TRUE(spf.isEqual(v, b));
}

// A "#" before two hexadecimal digits that the reader would take as an
// escape (a space character or a byte from 128 up) is written behind the
// escape character, so that the member reads back as itself.
TEST(tgSpfNS, HashBeforeHexDigits)
{
    const tgSpfNS spf = withBus();
    const struct {
        const char* internal;
        const char* printed;
    } cases[] = {
        {"#2320", "\\#20"}, {"a#2309b", "a\\#09b"}, {"#23e9", "\\#e9"}, {"#2341", "#41"}, {"#232f", "#2f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printMember(spf, c.internal, 1), c.printed) << c.internal;
        EXPECT_EQ(readMember(spf, c.printed).first, c.internal) << c.printed;
    }
}

namespace {

void roundTrips(const tgSpfNS& spf, bool busOn, unsigned seed)
{
    MemberGen gen(seed);
    for (int i = 0; i < 3000; ++i) {
        // No bus syntax exists while the bus characters are off, so members
        // with a bus index are generated only when they are on.
        bool bus = busOn && gen.pick(4) == 0;
        std::string m = gen.member(bus);
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(spf, m, caseFlag);
        try {
            auto back = readMember(spf, text);
            ASSERT_EQ(back.first, caseFlag ? m : lower(m)) << "case " << i << " printed " << text;
            ASSERT_EQ(back.second, 1);
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
    for (int i = 0; i < 1500; ++i) {
        tgScalarName base;
        unsigned n = 1 + gen.pick(4);
        for (unsigned k = 0; k < n; ++k) {
            base.append(tgNameMem(gen.member(busOn && k + 1 < n && gen.pick(3) == 0).c_str(), 1));
        }
        try {
            if (!busOn || gen.pick(2)) {
                std::string text = print(spf, base);
                ASSERT_EQ(spf.getType(text.c_str()), tgcScalarNameType) << text;
                tgScalarName back(spf, text.c_str());
                ASSERT_EQ(memberTexts(back), memberTexts(base)) << text;
            } else {
                tgVectorBitName vb(base, gen.pick(1000));
                std::string text = print(spf, vb);
                ASSERT_EQ(spf.getType(text.c_str()), tgcVectorBitNameType) << text;
                tgVectorBitName back(spf, text.c_str());
                ASSERT_TRUE(spf.isEqual(back, vb)) << text;
                ASSERT_EQ(memberTexts(back), memberTexts(vb)) << text;
            }
        } catch (const tgError& e) {
            FAIL() << "name case " << i << ": " << e.getMsg().getData();
        }
    }
}

}  // namespace

// Members and names print to text that reads back to the same member or
// name (a case-insensitive member lowered), with and without bus characters.
TEST(tgSpfNS, RoundTripProperty)
{
    roundTrips(tgSpfNS(), false, 4122);
    roundTrips(withBus(), true, 41221);
    tgSpfNS other;
    other.setOpenBusChar('(');
    other.setCloseBusChar(')');
    other.setHierDelimiter('.');
    roundTrips(other, true, 41222);
}
