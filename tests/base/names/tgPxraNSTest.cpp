// The Pxra name space and its bundle reader: reading and printing, kinds,
// errors, comparisons, record printing, and round trips over generated
// member texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgPxraNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgPxraNS pxra;
const tgNativeNS native;

std::string pr(const tgName& n)
{
    return print(pxra, n);
}

}  // namespace

// Text, internal members and printed text of single names.
TEST(tgPxraNS, SingleNames)
{
    const struct {
        const char* text;
        tgNameTypeEnum kind;
        std::vector<std::string> members;
        const char* printed;
    } cases[] = {
        {"a<0>`b#2325`c(6)", tgcScalarNameType, {"a[0]", "b#232325", "c(6)"}, "a<0>`b#2325`c(6)"},
        {"a#232320`b[`c#3c#2f", tgcScalarNameType, {"a#232320", "b#5b", "c<#2f"}, "a#232320`b[`c#3c#2f"},
        {"(X)", tgcBundleNameType, {}, "X"},
        {"x(a)", tgcScalarNameType, {"x(a)"}, "x#28a#29"},
        {"b(3)", tgcScalarNameType, {"b(3)"}, "b(3)"},
        {"a:b*c[d]", tgcScalarNameType, {"a#3ab#2ac#5bd#5d"}, "a:b*c[d]"},
        {"a#2a", tgcScalarNameType, {"a#232a"}, "a#2a"},
        {"a#e9#20", tgcScalarNameType, {"a\xe9 "}, "a#e9#20"},
        {"a<0>`b#2325`c<5>", tgcVectorBitNameType, {"a[0]", "b#232325", "c"}, "a<0>`b#2325`c<5>"},
        {"a`b`c<5>", tgcVectorBitNameType, {"a", "b", "c"}, "a`b`c<5>"},
        {"a<3:3:2>", tgcVectorBitNameType, {"a"}, "a<3>"},
        {"a<0>`b`c<5:10:2>", tgcVectorNameType, {"a[0]", "b", "c"}, "a<0>`b`c<5:10:2>"},
        {"a`b#2d`c<5:10:2>", tgcVectorNameType, {"a", "b#232d", "c"}, "a`b#2d`c<5:10:2>"},
        {"thru#2191<5:10:2>", tgcVectorNameType, {"thru#232191"}, "thru#2191<5:10:2>"},
        {"thru#29<5:10:2>", tgcVectorNameType, {"thru)"}, "thru#29<5:10:2>"},
        {"a<3:5:1>", tgcVectorNameType, {"a"}, "a<3:5>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pxra.getType(c.text), c.kind) << c.text;
        tgName n(pxra, c.text);
        EXPECT_EQ(pr(n), c.printed) << c.text;
        EXPECT_EQ(printRecord(pxra, n), c.printed) << c.text;
        const tgNameBase* single = singleOf(n);
        if (!c.members.empty()) {
            ASSERT_NE(single, nullptr) << c.text;
            EXPECT_EQ(memberTexts(*single), c.members) << c.text;
            for (tgUInt4 i = 0; i < single->getNumMembers(); ++i) {
                EXPECT_EQ((*single)[i].getCaseFlag(), 1);
            }
        }
    }
    // Parenthesised scalars read as scalars print escaped.
    const struct {
        const char* text;
        const char* printed;
    } scalars[] = {{"(X)", "#28X#29"}, {"(7)", "#287#29"}, {"(a)x", "#28a#29x"}, {"(3)b", "#283#29b"}};
    for (const auto& c : scalars) {
        tgScalarName s(pxra, c.text);
        EXPECT_EQ(print(pxra, s), c.printed) << c.text;
        tgScalarName back(pxra, c.printed);
        EXPECT_TRUE(pxra.isEqual(s, back)) << c.text;
    }
    // A native name printed here.
    EXPECT_EQ(print(pxra, tgScalarName(native, "a(|<")), "a#28|#3c");
    // Base name and bits of vectors.
    tgVectorBitName vbit(pxra, "a`b`c<5>");
    tgString out;
    vbit.getBaseName(pxra, out);
    EXPECT_EQ(std::string(out.getData()), "a`b`c");
    tgVectorName vec(pxra, "a`b#2d`c<5:10:2>");
    vec.getBitName(pxra, 2, out);
    EXPECT_EQ(std::string(out.getData()), "a`b#2d`c<9>");
    // A vector-bit name read from a base text keeps its own index.
    tgVectorBitName fromBase(pxra, "x`y<7>", 3);
    EXPECT_EQ(print(pxra, fromBase), "x`y<3>");
    // Empty names print nothing.
    EXPECT_EQ(print(pxra, tgScalarName()), "");
    EXPECT_EQ(print(pxra, tgVectorBitName()), "");
    EXPECT_EQ(print(pxra, tgVectorName()), "");
}

TEST(tgPxraNS, Kinds)
{
    const struct {
        const char* text;
        tgNameTypeEnum kind;
    } cases[] = {
        {"", tgcEmptyNameType},           {"a", tgcScalarNameType},        {"a<3>", tgcVectorBitNameType},
        {"a<3:3>", tgcVectorBitNameType}, {"a<3:3:2>", tgcVectorBitNameType}, {"a<3:5>", tgcVectorNameType},
        {"a<3:5:3>", tgcVectorNameType},  {"a,b", tgcBundleNameType},      {"<*2>a", tgcBundleNameType},
        {"(a)", tgcBundleNameType},       {"a<0:7*4>", tgcBundleNameType}, {"a*b", tgcScalarNameType},
        {"a<1x>", tgcVectorBitNameType},  {":1>", tgcVectorBitNameType},   {"2:1>", tgcVectorNameType},
        {"1:2:1>", tgcVectorNameType}, {"a:2:1>", tgcVectorNameType},   {">", tgcVectorBitNameType},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pxra.getType(c.text), c.kind) << c.text;
    }
}

// The bundle reader: bases reused at their level, repeats written out,
// equal neighbours merged.
TEST(tgPxraNS, Bundles)
{
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"(X)", "X"},
        {"<*3>(0)", "<*3>0"},
        {"<*3>(A)", "<*3>A"},
        {"a<0>,<1>,<2:4>", "a<0>,a<1>,a<2:4>"},
        {"a<0>,<2:4>", "a<0>,a<2:4>"},
        {"a<2:4>,<0>", "a<2:4>,a<0>"},
        {"a,<*2>", "<*3>a"},
        {"<*2>a,<*1>,<*3>", "<*6>a"},
        {"a<(1,0*2,(0,0,1)*2)*2>,b<(7:0)*5,((7:0)*2)*3>,c<0*2,(0)*3>,<*2>(d<0*3>,d<(0)*2>),<*2>(e<(0:3)*4>,e<(0:3)*"
         "2>)",
         "a<1>,<*4>a<0>,a<1>,<*2>a<0>,<*2>a<1>,<*4>a<0>,a<1>,<*2>a<0>,a<1>,<*11>b<7:0>,<*5>c<0>,<*10>d<0>,<*12>e<0:"
         "3>"},
        {"Y<0:7*4>", "<*4>Y<0>,<*4>Y<1>,<*4>Y<2>,<*4>Y<3>,<*4>Y<4>,<*4>Y<5>,<*4>Y<6>,<*4>Y<7>"},
        {"w<6:0:2*2>", "<*2>w<6>,<*2>w<4>,<*2>w<2>,<*2>w<0>"},
        {"y<(0:2:1,1)>", "y<0:2>,y<1>"},
        {"a(7),x(1),2(a),(5),(y)", "a(7),x(1),2#28a#29,5,y"},
        {"(a),", "a"},
        {"c<0*2,(0)*3>", "<*5>c<0>"},
        {"Y<0:7*4>,<*2>(W(7)<7:4>),F<0>,F<1:2>",
         "<*4>Y<0>,<*4>Y<1>,<*4>Y<2>,<*4>Y<3>,<*4>Y<4>,<*4>Y<5>,<*4>Y<6>,<*4>Y<7>,<*2>W(7)<7:4>,F<0>,F<1:2>"},
        {"(<*2>(w<0:6:2*2>)),a`b<1,1*2>", "<*2>w<0>,<*2>w<2>,<*2>w<4>,<*2>w<6>,<*2>w<0>,<*2>w<2>,<*2>w<4>,<*2>w<6>,"
                                          "<*3>a`b<1>"},
        {"w<6:0:2*2>,x<(1,2)*2>,y<(0:2:1,1)>",
         "<*2>w<6>,<*2>w<4>,<*2>w<2>,<*2>w<0>,x<1>,x<2>,x<1>,x<2>,y<0:2>,y<1>"},
        {"<*4>(A,B,A)", "A,B,<*2>A,B,<*2>A,B,<*2>A,B,A"},
        {"<*5>(x,y),<*2>(y,x)", "x,y,x,y,x,y,x,y,x,<*2>y,x,y,x"},
        {"y,<*2>(y,x,<*2>(x,y))", "<*2>y,<*2>x,y,x,<*2>y,<*2>x,y,x,y"},
        {"a<3:3>,a<3>", "<*2>a<3>"},
        // A repeat of 0 writes its item out no times.
        {"x<5*0>,y", "y"},
        {"<*0>(a,b),c", "c"},
        {"<*0>a,b<(1)*0>,c", "c"},
    };
    for (const auto& c : cases) {
        tgName n(pxra, c.text);
        EXPECT_EQ(n.getType(), tgcBundleNameType) << c.text;
        EXPECT_EQ(pr(n), c.printed) << c.text;
        EXPECT_EQ(printRecord(pxra, n), c.printed) << c.text;
    }
    // The printed bundle reads back to the same bundle.
    tgBundleName b(pxra, "a<(1,0*2,(0,0,1)*2)*2>,<*2>(e<(0:3)*4>,e<(0:3)*2>)");
    tgBundleName again(pxra, print(pxra, b).c_str());
    EXPECT_EQ(print(pxra, again), print(pxra, b));
    EXPECT_TRUE(pxra.isEqual(b, again));
    EXPECT_EQ(b.getNumBits(), again.getNumBits());
}

TEST(tgPxraNS, Errors)
{
    const ReadError cases[] = {
        {any, "A)", tgcInvalidNameChar, "Invalid character ')' in input name: A)."},
        {scalar, "a``b", tgcInvalidNameLength, empty41},
        {scalar, "a`", tgcInvalidNameLength, empty41},
        {scalar, "`A<", tgcFirstCharInvalid, "Input name (or member): `A< has improper first character `."},
        {vbit, "`A<", tgcFirstCharInvalid, ""},
        {vector, "`A<", tgcFirstCharInvalid, ""},
        {any, ">", tgcInvalidBusSyntax, msg(bus121, ">")},
        {any, "1>", tgcInvalidBusSyntax, msg(bus121, "1>")},
        {any, ":1>", tgcInvalidBusSyntax, ""},
        {any, "2:1>", tgcInvalidBusSyntax, ""},
        {any, ":2:1>", tgcInvalidBusSyntax, ""},
        {any, "1:2:1>", tgcInvalidBusSyntax, ""},
        {vbit, ">", tgcInvalidBusSyntax, ""},
        {vbit, "1:2:1>", tgcInvalidBusSyntax, ""},
        {vector, ">", tgcInvalidBusSyntax, ""},
        {vector, "1:2:1>", tgcInvalidBusSyntax, ""},
        {scalar, "A>", tgcInvalidBusSyntax, msg(bus121, "A>")},
        {scalar, "A<0>X", tgcInvalidBusSyntax, msg(bus121, "A<0>X")},
        {scalar, "A(8", tgcInvalidParenSyntax, msg(paren123, "A(8")},
        {scalar, "A(", tgcInvalidParenSyntax, msg(paren123, "A(")},
        {any, "A<", tgcInvalidBusSyntax, msg(bus121, "A<")},
        {vector, "a<9><0:6>", tgcInvalidNameSyntax, msg(syntax42, "a<9><0:6>")},
        {vector, "a", tgcInvalidBusSyntax, msg(bus121, "a")},
        {vector, "a<1x", tgcInvalidBusSyntax, msg(bus121, "a<1x")},
        {vector, "a<1:4x", tgcInvalidBusSyntax, msg(bus121, "a<1:4x")},
        {vbit, "a", tgcInvalidBusSyntax, msg(bus121, "a")},
        {vbit, "a<8:9>", tgcInvalidBitValue,
         "Input name (or member): a<8:9> has improper bit value, start not equal to stop."},
        {vbit, "a<8:8:1f", tgcInvalidBusSyntax, msg(bus121, "a<8:8:1f")},
        {vbit, "a<8:>", tgcInvalidNumberSyntax, msg(number127, ">")},
        {vbit, "a<4294967296>", tgcInvalidNumberSyntax, ""},
        {scalar, "", tgcInvalidNameLength, empty41},
        {vbit, "", tgcInvalidNameLength, empty41},
        {vector, "", tgcInvalidNameLength, empty41},
        {bundle, "", tgcInvalidNameLength, empty41},
        // Bundles.
        {any, "<*6400000000>(<*32>ab5,<*32>abb5)", tgcInvalidRepeat, repeat233},
        {any, "a<0:4,*", tgcInvalidNumberSyntax, msg(number127, ">")},
        {bundle, "a,(b)f", tgcInvalidNameSyntax, msg(syntax42, "a,(b)f")},
        {bundle, "a,b<7>f", tgcInvalidNameSyntax, ""},
        {bundle, "a,", tgcInvalidNameSyntax, msg(syntax42, "a,")},
        {bundle, "a,,", tgcInvalidNameSyntax, ""},
        {bundle, "a,,<*2>", tgcInvalidNameSyntax, ""},
        {bundle, "a<0>,", tgcInvalidNameSyntax, ""},
        {bundle, "a<0>,,", tgcInvalidNameSyntax, ""},
        {bundle, "a<0>,,<2:4>", tgcInvalidNameSyntax, ""},
        {bundle, "(a,,)", tgcInvalidNameSyntax, msg(syntax42, "(a,,)")},
        {bundle, "(a,)", tgcInvalidNameSyntax, ""},
        {bundle, "(a,<)", tgcInvalidNameSyntax, ""},
        {bundle, "(a,b,", tgcInvalidNameSyntax, ""},
        {bundle, "(a,b<", tgcInvalidNameSyntax, ""},
        {bundle, "a<0:4,5:9", tgcInvalidNameSyntax, msg(syntax42, "<0:4,5:9")},
        {bundle, "(80)z,a", tgcInvalidNameSyntax, ""},
        {bundle, "a,(5)b", tgcInvalidNameSyntax, ""},
        {bundle, "a,b<0j>", tgcInvalidBusSyntax, msg(bus121, "<0j>")},
        {bundle, "a,b<0:9l>", tgcInvalidBusSyntax, ""},
        {bundle, "a,<*8b", tgcInvalidBusSyntax, msg(bus121, "<*8b")},
        {bundle, "a<0:4,", tgcInvalidBusSyntax, msg(bus121, "<0:4,")},
        {bundle, "(a,b),<0>", tgcInvalidNameLength, empty41},
        {bundle, "<*0>a", tgcInvalidNameLength, empty41},
        {bundle, "x<5*0>", tgcInvalidNameLength, empty41},
        {bundle, "(a,b),<*2>", tgcInvalidNameLength, empty41},
        {bundle, ",a", tgcInvalidNameLength, empty41},
        {bundle, "(a,b", tgcInvalidParenSyntax, msg(paren123, "(a,b")},
        {bundle, "a,(b,(c)", tgcInvalidParenSyntax, msg(paren123, "(b,(c)")},
        {bundle, "a<0:4:0>,b", tgcInvalidVectorValue, "Input name has a start, step or stop value is not valid."},
        // A step of 0 in a repeated range would never reach its stop.
        {bundle, "w<0:6:0*2>", tgcInvalidVectorValue, ""},
        // Repeat counts that do not fit 32 bits, and expansions past the
        // member limit, are refused.
        {bundle, "<*4294967296>a", tgcInvalidRepeat, repeat233},
        {bundle, "a<0*4294967296>", tgcInvalidRepeat, repeat233},
        {bundle, "<*4294967295>a,a", tgcInvalidRepeat, repeat233},
        {bundle, "<*4000000000>(a,b)", tgcInvalidRepeat, repeat233},
        {bundle, "a<0:4000000000*1>", tgcInvalidRepeat, repeat233},
        {bundle, "a<(0,1)*3000000>", tgcInvalidRepeat, repeat233},
        // Expansions are bounded in bits as well, each copy counted: a few
        // characters never write out millions of bits.
        {bundle, "a<04190000:4*32>", tgcInvalidRepeat, repeat233},
        {bundle, "a<0:1024*4096>", tgcInvalidRepeat, repeat233},
        {bundle, "<*2>(a<0:3000000>,b)", tgcInvalidRepeat, repeat233},
        {bundle, "<*1024>(x,a<(0:4095)*2>)", tgcInvalidRepeat, repeat233},
    };
    expectReadErrors(pxra, cases);
    // Right at the bound.
    tgBundleName full(pxra, "a<0:1023*4096>");
    EXPECT_EQ(full.getNumMembers(), 1024u);
    EXPECT_EQ(full.getNumBits(), tgPxraNS::maxBundleExpandedBits);
}

// Fixed working buffers and deep nesting are bounded.
TEST(tgPxraNS, BoundedInput)
{
    // An index item of 133 characters fits the working buffer with its two
    // bus characters and terminator; one more does not.
    std::string fits = "a<" + std::string(132, '0') + "1,2>";
    tgBundleName ok(pxra, fits.c_str());
    EXPECT_EQ(print(pxra, ok), "a<1>,a<2>");
    std::string tooLong = "a<" + std::string(133, '0') + "1,2>";
    EXPECT_THROW_MSG(tgBundleName(pxra, tooLong.c_str()), tgcInvalidBusSyntax);

    std::string deep = std::string(tgPxraNS::maxBundleDepth, '(') + "a" + std::string(tgPxraNS::maxBundleDepth, ')');
    EXPECT_EQ(print(pxra, tgBundleName(pxra, deep.c_str())), "a");
    std::string tooDeep = "(" + deep + ")";
    EXPECT_THROW_MSG(tgBundleName(pxra, tooDeep.c_str()), tgcInvalidParenSyntax);
    std::string deepList = "a<0," + std::string(300, '(') + "1" + std::string(300, ')') + ">";
    EXPECT_THROW_MSG(tgBundleName(pxra, deepList.c_str()), tgcInvalidParenSyntax);
}

TEST(tgPxraNS, Comparisons)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"FOO", "FOO", true},          {"FOO<5>", "foo<5>", false}, {"foo<6>", "foo<5>", false},
        {"foo<0:5>", "foo<2:5>", false}, {"boo<2:5>", "bob<2:5>", false}, {"a,b", "a,c", false},
        {"a,b", "a,b,c", false},       {"<*2>a,b", "a,b", true},     {"a`b`c<5>", "a`b`c<5:5>", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pxra.isEqual(tgName(pxra, c.a), tgName(pxra, c.b)), c.equal) << c.a << " vs " << c.b;
    }
    // A case-insensitive member compares ignoring case.
    tgScalarName insensitive;
    insensitive.append(tgNameMem("FoO", 0));
    EXPECT_TRUE(pxra.isEqual(insensitive, tgScalarName(pxra, "fOo")));
    EXPECT_FALSE(pxra.isEqual(tgScalarName(pxra, "FOO"), tgScalarName(pxra, "foo")));
    tgSimpleName vb(tgVectorBitName(pxra, "a`b`c<5>"));
    tgSimpleName one(tgVectorName(pxra, "a`b`c<5>"));
    EXPECT_TRUE(pxra.isEqual(one, vb));
    EXPECT_FALSE(pxra.isEqual(tgSimpleName(tgVectorBitName(pxra, "a`b`c<6>")), vb));
}

TEST(tgPxraNS, Printing)
{
    // Case-insensitive members are written lowered; the printers leave one
    // byte of headroom before doubling.
    EXPECT_EQ(printMember(pxra, "AB#2aC(12)", 0), "ab*c(12)");
    tgString out(4u);
    unsigned pos = 0;
    out.getBuffer()[0] = '\0';
    pxra.getMember("abc", 1, out, pos, 0);
    EXPECT_EQ(std::string(out.getData()), "abc");
    EXPECT_EQ(out.getSize(), 4u);
    pxra.getMember("d", 1, out, pos, 0);
    EXPECT_EQ(out.getSize(), 8u);
    // Indexes print signed, as every number of a name.
    tgVectorBitName big(pxra, "a", 0xFFFFFFFFu);
    EXPECT_EQ(print(pxra, big), "a<-1>");
}

// Repeat counts up to the largest the reader takes print unsigned, so that
// the printed text (from the name and from its record) reads back.
TEST(tgPxraNS, LargeRepeatCountsRoundTrip)
{
    for (const char* text : {"<*2147483647>a", "<*2147483648>a", "<*3000000000>a", "<*4294967295>a`b<3>"}) {
        tgBundleName b(pxra, text);
        EXPECT_EQ(print(pxra, b), text);
        EXPECT_EQ(printRecord(pxra, tgName(pxra, text)), text);
        tgBundleName again(pxra, print(pxra, b).c_str());
        EXPECT_TRUE(pxra.isEqual(b, again)) << text;
        EXPECT_EQ(again[0].getRepeat(), b[0].getRepeat()) << text;
    }
}

// Every generated member prints to text that reads back to the same member
// (lowered for a case-insensitive one). The mapping has no exception.
TEST(tgPxraNS, MemberRoundTripProperty)
{
    MemberGen gen(4120);
    for (int i = 0; i < 4000; ++i) {
        bool bus = gen.pick(4) == 0;
        std::string m = gen.member(bus);
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(pxra, m, caseFlag);
        try {
            auto back = readMember(pxra, text);
            ASSERT_EQ(back.first, caseFlag ? m : lower(m)) << "case " << i << " printed " << text;
            ASSERT_EQ(back.second, 1);
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
}

// Names built from generated members: text -> name -> text.
TEST(tgPxraNS, NameRoundTripProperty)
{
    MemberGen gen(20261217);
    for (int i = 0; i < 2000; ++i) {
        tgScalarName base;
        unsigned n = 1 + gen.pick(4);
        for (unsigned k = 0; k < n; ++k) {
            base.append(tgNameMem(gen.member(k + 1 < n && gen.pick(3) == 0).c_str(), 1));
        }
        unsigned kind = gen.pick(3);
        try {
            if (kind == 0) {
                std::string text = print(pxra, base);
                tgScalarName back(pxra, text.c_str());
                ASSERT_EQ(memberTexts(back), memberTexts(base)) << text;
                ASSERT_EQ(print(pxra, back), text);
            } else if (kind == 1) {
                tgVectorBitName vb(base, gen.pick(100));
                std::string text = print(pxra, vb);
                ASSERT_EQ(pxra.getType(text.c_str()), tgcVectorBitNameType) << text;
                tgVectorBitName back(pxra, text.c_str());
                ASSERT_TRUE(pxra.isEqual(back, vb)) << text;
                ASSERT_EQ(print(pxra, back), text);
            } else {
                unsigned start = gen.pick(20);
                unsigned stop = start + 1 + gen.pick(20);
                tgVectorName v(base, start, stop, 1 + gen.pick(3));
                std::string text = print(pxra, v);
                ASSERT_EQ(pxra.getType(text.c_str()), tgcVectorNameType) << text;
                tgVectorName back(pxra, text.c_str());
                ASSERT_TRUE(pxra.isEqual(back, v)) << text;
                ASSERT_EQ(print(pxra, back), text);
            }
        } catch (const tgError& e) {
            FAIL() << "case " << i << ": " << e.getMsg().getData();
        }
    }
}
