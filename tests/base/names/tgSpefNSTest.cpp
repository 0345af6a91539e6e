// The SPEF name space: reading and printing, settable characters, kinds,
// errors, comparisons, record printing, and round trips over generated
// member texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgSpefNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

}  // namespace

TEST(tgSpefNS, Names)
{
    const tgSpefNS spef;
    const struct {
        const tgNameSpace& reader;
        const char* text;
        tgNameTypeEnum kind;
        std::vector<std::string> members;
        const char* printed;
    } cases[] = {
        {spef, "a\\[", tgcScalarNameType, {"a#5b"}, "a\\["},
        {spef, "more\\[2\\]", tgcScalarNameType, {"more#5b2#5d"}, "more\\[2\\]"},
        {spef, "more\\[1\\]\\[2\\]", tgcScalarNameType, {"more#5b1#5d#5b2#5d"}, "more\\[1\\]\\[2\\]"},
        {spef, "more\\[1\\][2]", tgcVectorBitNameType, {"more#5b1#5d"}, "more\\[1\\][2]"},
        {spef, "more[1]brackets", tgcScalarNameType, {"more#5b1#5dbrackets"}, "more\\[1\\]brackets"},
        {spef, "a\\[\\\\b/b[2]/c", tgcScalarNameType, {"a#5b\\b", "b[2]", "c"}, "a\\[\\\\b/b[2]/c"},
        {native, "a/b[0]/c#5b1#5d[2]/d#5b3#5d#5b4#5d[5]", tgcVectorBitNameType,
         {"a", "b[0]", "c#5b1#5d[2]", "d#5b3#5d#5b4#5d"}, "a/b[0]/c\\[1\\][2]/d\\[3\\]\\[4\\][5]"},
        {native, "a/b#5b0#5d/c#5b1#5d#5b2#5d/d#5b3#5d#5b4#5d#5b5#5d", tgcScalarNameType,
         {"a", "b#5b0#5d", "c#5b1#5d#5b2#5d", "d#5b3#5d#5b4#5d#5b5#5d"},
         "a/b\\[0\\]/c\\[1\\]\\[2\\]/d\\[3\\]\\[4\\]\\[5\\]"},
        {spef, "a/b[0]/c[1][2]/d[3][4][5]", tgcVectorBitNameType, {"a", "b[0]", "c#5b1#5d[2]", "d#5b3#5d#5b4#5d"},
         "a/b[0]/c\\[1\\][2]/d\\[3\\]\\[4\\][5]"},
        {spef, "a\\#232320/b\\#23/c\\#2d[2]/d[2]", tgcVectorBitNameType, {"a#232320", "b#2323", "c#232d[2]", "d"},
         "a\\#232320/b\\#23/c\\#2d[2]/d[2]"},
        {spef, "b\\#G/c[5]", tgcVectorBitNameType, {"b#23G", "c"}, "b\\#G/c[5]"},
        {spef, "a/b:c", tgcScalarNameType, {"a", "b", "c"}, "a/b/c"},
        {spef, "x\\#41\\#0a\\#e9y", tgcScalarNameType, {"xA\n\xe9y"}, "xA\\#0a\\#e9y"},
        {spef, "a\\*\\,b", tgcScalarNameType, {"a#2a#2cb"}, "a\\*\\,b"},
        {spef, "a[]", tgcVectorBitNameType, {"a"}, "a[0]"},
    };
    for (const auto& c : cases) {
        tgName n(c.reader, c.text);
        ASSERT_EQ(n.getType(), c.kind) << c.text;
        const tgNameBase* single = singleOf(n);
        EXPECT_EQ(memberTexts(*single), c.members) << c.text;
        EXPECT_EQ(print(spef, n), c.printed) << c.text;
        EXPECT_EQ(printRecord(spef, n), c.printed) << c.text;
        EXPECT_EQ(spef.getType(c.printed), c.kind) << c.printed;
    }

    // Read as scalars, brackets before the last are text too.
    for (const char* text : {"more\\[1\\][2]", "more[1][2]"}) {
        EXPECT_EQ(print(spef, tgScalarName(spef, text)), "more\\[1\\]\\[2\\]") << text;
    }
    // As a vector bit "more[1][2]" has index 2 and the base name more\[1\].
    tgVectorBitName vbit(spef, "more[1][2]");
    EXPECT_EQ(vbit.getIndex(), 2u);
    tgString out;
    vbit.getBaseName(spef, out);
    EXPECT_EQ(std::string(out.getData()), "more\\[1\\]");
    // A vector of one bit prints as that bit; bits of a native vector.
    tgVectorName one(spef, "b\\#G/c[5]");
    EXPECT_EQ(print(spef, one), "b\\#G/c[5]");
    tgVectorName wide(native, "a/b c[5:10]");
    wide.getBitName(spef, 2, out);
    EXPECT_EQ(std::string(out.getData()), "a/b\\#20c[7]");
    // Case-insensitive members print lowered.
    EXPECT_EQ(printMember(spef, "AbC#2f", 0), "abc\\/");
}

TEST(tgSpefNS, Kinds)
{
    const tgSpefNS spef;
    const struct {
        const char* text;
        tgNameTypeEnum kind;
    } cases[] = {
        {"", tgcEmptyNameType},          {"a", tgcScalarNameType},         {"[", tgcScalarNameType},
        {"a[3]", tgcVectorBitNameType},  {"a[]", tgcVectorBitNameType},    {"a\\[3]", tgcScalarNameType},
        {"[3]", tgcScalarNameType},      {"a[1]]", tgcVectorBitNameType},  {"8]", tgcScalarNameType},
        {"a\\\\[3]", tgcVectorBitNameType}, {"a\\\\\\[3]", tgcScalarNameType},
        {"a[3:4]", tgcScalarNameType},   {"a,b", tgcScalarNameType},       {"a[0:9]", tgcScalarNameType},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spef.getType(c.text), c.kind) << c.text;
    }
}

TEST(tgSpefNS, Errors)
{
    const tgSpefNS spef;
    const ReadError cases[] = {
        {any, "A ", tgcInvalidNameChar, "Invalid character ' ' in input name: A ."},
        {any, "a.b", tgcInvalidNameChar, "Invalid character '.' in input name: a.b."},
        {scalar, "a//b", tgcInvalidNameLength, empty41},
        {scalar, "a/", tgcInvalidNameLength, empty41},
        {scalar, "A]", tgcInvalidBusSyntax, msg(bus121, "A]")},
        {scalar, "A[", tgcInvalidBusSyntax, msg(bus121, "A[")},
        {scalar, "A[1x]", tgcInvalidBusSyntax, msg(bus121, "A[1x]")},
        {scalar, "A\\f", tgcInvalidCharFollowingEscChar,
         "Input name (or member): A\\f has improper character 'f' following escape character."},
        {scalar, "A\\ ", tgcInvalidCharFollowingEscChar,
         "Input name (or member): A\\  has improper character ' ' following escape character."},
        {scalar, "A\\", tgcInvalidCharFollowingEscChar,
         "Input name (or member): A\\ has improper character '\\0' following escape character."},
        {scalar, "a#b", tgcInvalidNameSyntax, "Input name (or member): a#b has improper syntax."},
        {vbit, "A[", tgcInvalidBusSyntax, msg(bus121, "A[")},
        {any, "]", tgcInvalidBusSyntax, msg(bus121, "]")},
        {vbit, "]", tgcInvalidBusSyntax, msg(bus121, "]")},
        {vector, "]", tgcInvalidBusSyntax, msg(bus121, "]")},
        {any, "8]", tgcInvalidBusSyntax, msg(bus121, "8]")},
        {vbit, "8]", tgcInvalidBusSyntax, msg(bus121, "8]")},
        {vector, "8]", tgcInvalidBusSyntax, msg(bus121, "8]")},
        {vbit, "a", tgcInvalidBusSyntax, msg(bus121, "a")},
        {vbit, "a[8:9]", tgcInvalidBusSyntax, msg(bus121, "a[8:9]")},
        {vbit, "a[8:8f", tgcInvalidBusSyntax, msg(bus121, "a[8:8f")},
        {vbit, "a[99999999999]", tgcInvalidNumberSyntax, ""},
        {scalar, "", tgcInvalidNameLength, empty41},
        {vbit, "", tgcInvalidNameLength, empty41},
        // A bus part inside a member holds at most seven digits.
        {scalar, "a[12345678]/b", tgcInvalidBusSyntax, msg(bus121, "a[12345678]/b")},
        {any, "a,b", tgcInvalidNameChar, ""},
    };
    expectReadErrors(spef, cases);
    EXPECT_EQ(print(spef, tgScalarName(spef, "a[1234567]/b")), "a[1234567]/b");

    // Vectors and bundles are not SPEF names.
    tgVectorName wide(native, "k[0:10]");
    EXPECT_THROW_MSG(print(spef, wide), tgcVectorNameInvalid, "Vector names are not valid.");
    EXPECT_THROW_MSG(printRecord(spef, tgName(wide)), tgcVectorNameInvalid);
    EXPECT_THROW_MSG(printRecord(spef, tgName(tgVectorName(native, "k[3:3]"))), tgcVectorNameInvalid);
    EXPECT_THROW_MSG(spef.isEqual(wide, wide), tgcVectorNameInvalid);
    tgBundleName bundle(native, "2*l[2:4]");
    EXPECT_THROW_MSG(print(spef, bundle), tgcBundleNameInvalid, "Bundle names are not valid.");
    EXPECT_THROW_MSG(printRecord(spef, tgName(bundle)), tgcBundleNameInvalid);
    EXPECT_THROW_MSG(spef.isEqual(tgBundleName(), tgBundleName()), tgcBundleNameInvalid);
    EXPECT_THROW_MSG(tgBundleName(spef, "a"), tgcBundleNameInvalid);
}

// The settable characters: checks in order (51 before 52), failures change
// nothing, and names follow the characters current when they are printed.
TEST(tgSpefNS, SettableCharacters)
{
    using Setter = std::function<void(tgSpefNS&)>;
    const struct {
        const char* what;
        Setter set;
        tgTest::tgMsg id;
    } refused[] = {
        {"open ':' is the pin delimiter", [](tgSpefNS& ns) { ns.setOpenBusChar(':'); }, tgcProgrammableCharTaken},
        {"open '/' is the hierarchy delimiter", [](tgSpefNS& ns) { ns.setOpenBusChar('/'); }, tgcProgrammableCharTaken},
        {"open 'a'", [](tgSpefNS& ns) { ns.setOpenBusChar('a'); }, tgcProgrammableCharInvalid},
        {"open ']'", [](tgSpefNS& ns) { ns.setOpenBusChar(']'); }, tgcProgrammableCharInvalid},
        {"hierarchy '['", [](tgSpefNS& ns) { ns.setHierDelimiter('['); }, tgcProgrammableCharTaken},
        {"hierarchy ']'", [](tgSpefNS& ns) { ns.setHierDelimiter(']'); }, tgcProgrammableCharTaken},
        {"hierarchy '-'", [](tgSpefNS& ns) { ns.setHierDelimiter('-'); }, tgcProgrammableCharInvalid},
        {"pin '['", [](tgSpefNS& ns) { ns.setPinDelimiter('['); }, tgcProgrammableCharTaken},
        {"pin 'x'", [](tgSpefNS& ns) { ns.setPinDelimiter('x'); }, tgcProgrammableCharInvalid},
    };
    for (const auto& c : refused) {
        tgSpefNS ns;
        EXPECT_THROW_MSG(c.set(ns), c.id) << c.what;
        // Nothing changed.
        EXPECT_EQ(print(ns, tgVectorBitName(ns, "a/b:c[3]")), "a/b/c[3]") << c.what;
    }

    const struct {
        const char* what;
        Setter set;
        const char* text;
        tgNameTypeEnum kind;
        const char* printed;
    } accepted[] = {
        {"open '<'", [](tgSpefNS& ns) { ns.setOpenBusChar('<'); }, "a<0>/b<3>", tgcVectorBitNameType, "a<0>/b<3>"},
        {"open '('", [](tgSpefNS& ns) { ns.setOpenBusChar('('); }, "a(0)/b(3)", tgcVectorBitNameType, "a(0)/b(3)"},
        {"open '{'", [](tgSpefNS& ns) { ns.setOpenBusChar('{'); }, "a{3}", tgcVectorBitNameType, "a{3}"},
        {"open '.'", [](tgSpefNS& ns) { ns.setOpenBusChar('.'); }, "a.0/b.3", tgcVectorBitNameType, "a.0/b.3"},
        {"open '.', text", [](tgSpefNS& ns) { ns.setOpenBusChar('.'); }, "x/a\\.3", tgcScalarNameType, "x/a\\.3"},
        {"open '.', a close character is text", [](tgSpefNS& ns) { ns.setOpenBusChar('.'); }, "a\\]", tgcScalarNameType,
         "a\\]"},
        {"pin '|', open ':'",
         [](tgSpefNS& ns) {
             ns.setPinDelimiter('|');
             ns.setOpenBusChar(':');
         },
         "a|b:3", tgcVectorBitNameType, "a/b:3"},
        {"hierarchy '.'", [](tgSpefNS& ns) { ns.setHierDelimiter('.'); }, "a.b\\/c[2]", tgcVectorBitNameType,
         "a.b\\/c[2]"},
        {"hierarchy equal to pin", [](tgSpefNS& ns) { ns.setHierDelimiter(':'); }, "a:b", tgcScalarNameType, "a:b"},
    };
    for (const auto& c : accepted) {
        tgSpefNS ns;
        c.set(ns);
        EXPECT_EQ(ns.getType(c.text), c.kind) << c.what;
        tgName n(ns, c.text);
        EXPECT_EQ(print(ns, n), c.printed) << c.what;
        EXPECT_EQ(printRecord(ns, n), c.printed) << c.what;
    }

    // A bus part kept as text is stored like any other character, so the
    // internal text stays valid native text whatever bus characters read it.
    tgSpefNS angle;
    angle.setOpenBusChar('<');
    tgScalarName s(angle, "a<1>b/c<2>x");
    EXPECT_EQ(memberTexts(s), (std::vector<std::string>{"a<1>b", "c<2>x"}));
    EXPECT_EQ(print(native, s), "a<1>b/c<2>x");
    EXPECT_EQ(print(tgSpefNS(), s), "a\\<1\\>b/c\\<2\\>x");
    tgScalarName square(tgSpefNS(), "a[1]b/c");
    EXPECT_EQ(print(angle, square), "a\\[1\\]b/c");
}

TEST(tgSpefNS, Comparisons)
{
    const tgSpefNS spef;
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"foo", "foo", true},         {"foo/boo", "foo", false},  {"FOO", "foo", false},
        {"FOO[5]", "foo[5]", false}, {"a/foo[6]", "a/foo[5]", false}, {"b\\#G/c[5]", "b\\#G/c[5]", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spef.isEqual(tgName(spef, c.a), tgName(spef, c.b)), c.equal) << c.a << " vs " << c.b;
    }
    tgScalarName insensitive;
    insensitive.append(tgNameMem("FoO", 0));
    EXPECT_TRUE(spef.isEqual(insensitive, tgScalarName(spef, "fOo")));
    tgSimpleName v(tgVectorName(spef, "b\\#G/c[5]"));
    tgSimpleName b(tgVectorBitName(spef, "b\\#G/c[5]"));
    EXPECT_TRUE(spef.isEqual(v, b));
    EXPECT_TRUE(spef.isEqual(b, v));
}

namespace {

// Round trips of generated members and names under one configuration.
void roundTrips(const tgSpefNS& spef, unsigned seed)
{
    MemberGen gen(seed);
    for (int i = 0; i < 3000; ++i) {
        bool bus = gen.pick(4) == 0;
        std::string m = gen.member(bus);
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(spef, m, caseFlag);
        // A bus index is only one in a member that is not the last of its
        // name; the last member keeps its bus parts as text.
        unsigned spare = bus || gen.pick(2) ? 0 : 2;
        try {
            auto back = readMember(spef, text, spare);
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
            base.append(tgNameMem(gen.member(k + 1 < n && gen.pick(3) == 0).c_str(), 1));
        }
        try {
            if (gen.pick(2)) {
                std::string text = print(spef, base);
                ASSERT_EQ(spef.getType(text.c_str()), tgcScalarNameType) << text;
                tgScalarName back(spef, text.c_str());
                ASSERT_EQ(memberTexts(back), memberTexts(base)) << text;
                ASSERT_EQ(print(spef, back), text);
            } else {
                tgVectorBitName vb(base, gen.pick(1000));
                std::string text = print(spef, vb);
                ASSERT_EQ(spef.getType(text.c_str()), tgcVectorBitNameType) << text;
                tgVectorBitName back(spef, text.c_str());
                ASSERT_TRUE(spef.isEqual(back, vb)) << text;
                ASSERT_EQ(memberTexts(back), memberTexts(vb)) << text;
                ASSERT_EQ(print(spef, back), text);
            }
        } catch (const tgError& e) {
            FAIL() << "name case " << i << ": " << e.getMsg().getData();
        }
    }
}

}  // namespace

// Every generated member prints to text that reads back to the same member
// (lowered for a case-insensitive one), and names print to text that reads
// back to the same name, under the default characters and under others. The
// mapping has no exception.
TEST(tgSpefNS, RoundTripProperty)
{
    roundTrips(tgSpefNS(), 4121);
    tgSpefNS angle;
    angle.setOpenBusChar('<');
    angle.setHierDelimiter('|');
    roundTrips(angle, 4122);
    tgSpefNS dot;
    dot.setOpenBusChar('.');
    roundTrips(dot, 4123);
}
