// The Verilog name space: members and names read and printed, kinds,
// errors with their texts, comparisons, record printing and round trips
// over generated member texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgVerilogNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

}  // namespace

TEST(tgVerilogNS, Members)
{
    const tgVerilogNS v;
    // Verilog text, internal text, printed text.
    const struct {
        const char* text;
        const char* internal;
        const char* printed;
    } cases[] = {
        {"Input", "Input", "Input"},
        {"input1", "input1", "input1"},
        {"\\input ", "input", "\\input "},
        {"a$b_1", "a$b_1", "a$b_1"},
        {"_x", "_x", "_x"},
        {"\\3a ", "3a", "\\3a "},
        {"\\a.b ", "a.b", "\\a.b "},
        {"\\a*b ", "a#2ab", "\\a*b "},
        {"\\a/b ", "a#2fb", "\\a/b "},
        {"\\a[b ", "a#5bb", "\\a[b "},
        {"\\a#0ab ", "a\nb", "\\a#0ab "},
        {"\\a#41 ", "a#2341", "\\a#41 "},
        {"\\a#230a ", "a#230a", "\\a#230a "},
        {"\\a#2323e9 ", "a#2323e9", "\\a#2323e9 "},
        {"\\a#20b ", "a b", "\\a#20b "},
        {"\\a\tb ", nullptr, nullptr},  // a tab is white space, not last: see Errors
        {"\\ab\t", "ab", "ab"},
        {"\\a# ", "a#23", "\\a# "},
        {"\\a#e9 ", "a\xe9", "\\a#e9 "},
        {"\\a\\b ", "a\\b", "\\a\\b "},
        {"a[3]", "a[3]", "a[3]"},
        {"a[]", "a[]", "a[]"},
        {"\\a [3]", "a[3]", "a[3]"},
        {"\\a.b [12]", "a.b[12]", "\\a.b [12]"},
        {"\\wire ", "wire", "\\wire "},
    };
    for (const auto& c : cases) {
        if (!c.internal) {
            continue;
        }
        auto m = readMember(v, c.text);
        EXPECT_EQ(m.first, c.internal) << c.text;
        EXPECT_EQ(m.second, 1) << c.text;
        EXPECT_EQ(printMember(v, c.internal, 1), c.printed) << c.text;
    }
    // Printing members that did not come from Verilog text.
    const struct {
        const char* internal;
        int caseFlag;
        const char* printed;
    } prints[] = {
        {"wire", 1, "\\wire "},      {"Wire", 0, "\\wire "},  {"Wire", 1, "Wire"},     {"MyNet", 0, "mynet"},
        {"x#2fy", 1, "\\x/y "},      {"1st", 1, "\\1st "},    {"a\nb", 1, "\\a#0ab "}, {"a#23", 1, "\\a# "},
        {"", 1, "\\ "},              {"a-b", 1, "\\a-b "},    {"ab-", 1, "\\ab- "},    {"a b[3]", 1, "\\a#20b [3]"},
        {"a\x7f", 1, "\\a#7f "},     {"$a", 1, "\\$a "},      {"WIRE[2]", 0, "wire[2]"},
    };
    for (const auto& p : prints) {
        EXPECT_EQ(printMember(v, p.internal, p.caseFlag), p.printed) << p.internal;
    }
}

TEST(tgVerilogNS, Names)
{
    const tgVerilogNS v;
    {
        tgVectorBitName n(v, "top.u1.\\a.b [3]");
        EXPECT_EQ(memberTexts(n), (std::vector<std::string>{"top", "u1", "a.b"}));
        EXPECT_EQ(n.getIndex(), 3u);
        EXPECT_EQ(print(v, n), "top.u1.\\a.b [3]");
    }
    {
        tgScalarName n(v, "a.b");
        EXPECT_EQ(memberTexts(n), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(print(v, n), "a.b");
        EXPECT_EQ(print(native, n), "a/b");
        EXPECT_EQ(print(v, tgScalarName(native, "x#2fy")), "\\x/y ");
    }
    const NameCase cases[] = {
        {"\\bus [3]", tgcVectorBitNameType, {"bus"}, 3, 3, "bus[3]"},
        {"d[7:0]", tgcVectorNameType, {"d"}, 7, 0, "d[7:0]"},
        {"d[3:0]", tgcVectorNameType, {"d"}, 3, 0, "d[3:0]"},
        {"d[3:3]", tgcVectorNameType, {"d"}, 3, 3, "d[3]"},
        {"a[:5]", tgcVectorNameType, {"a"}, 0, 5, "a[0:5]"},
        {"a[]", tgcVectorBitNameType, {"a"}, 0, 0, "a[0]"},
        {"x.a[2].b[5]", tgcVectorBitNameType, {"x", "a[2]", "b"}, 5, 5, "x.a[2].b[5]"},
        {"\\a:b [3]", tgcVectorBitNameType, {"a#3ab"}, 3, 3, "\\a:b [3]"},
        {"top.\\x.y [1:0]", tgcVectorNameType, {"top", "x.y"}, 1, 0, "top.\\x.y [1:0]"},
    };
    ASSERT_NO_FATAL_FAILURE(expectNameCases(v, cases));
    // The leaf of a vector bit carries no index of its own.
    EXPECT_THROW_MSG(tgVectorBitName(v, "x.a[2][5]"), tgcInvalidNameSyntax, msg(syntax42, "x.a[2][5]")) << "x.a[2][5]";
    // A vector as a one-bit vector, and the base-only readers.
    tgVectorName d5(v, "d[5]");
    EXPECT_EQ(d5.getStart(), 5u);
    EXPECT_EQ(d5.getStop(), 5u);
    tgVectorBitName based(v, "a.b", 9);
    EXPECT_EQ(memberTexts(based), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(print(v, based), "a.b[9]");
    tgVectorName range(v, "q", 3, 0, 1);
    EXPECT_EQ(print(v, range), "q[3:0]");
    // Kinds.
    EXPECT_EQ(v.getType(""), tgcEmptyNameType);
    EXPECT_EQ(v.getType("a"), tgcScalarNameType);
    EXPECT_EQ(v.getType("a[3]"), tgcVectorBitNameType);
    EXPECT_EQ(v.getType("a[3:0]"), tgcVectorNameType);
    EXPECT_EQ(v.getType("\\a:b [3]"), tgcVectorBitNameType);
}

TEST(tgVerilogNS, Errors)
{
    const tgVerilogNS v;
    const MemberError members[] = {
        {"input", tgcInvalidNameKeywordConflict, msg(keyword126, "input")},
        {"wire", tgcInvalidNameKeywordConflict, msg(keyword126, "wire")},
        {"a-b", tgcInvalidNameChar, msg(char43, "a-b", '-')},
        {"a#b", tgcInvalidNameChar, msg(char43, "a#b", '#')},
        {"3a", tgcFirstCharInvalid, msg(first124, "3a", '3')},
        {"$a", tgcFirstCharInvalid, msg(first124, "$a", '$')},
        {"\\", tgcInvalidNameSyntax, msg(syntax42, "\\")},
        {"\\abc", tgcInvalidNameSyntax, msg(syntax42, "\\abc")},
        {"\\a b", tgcInvalidNameSyntax, msg(syntax42, "\\a b")},
        {"\\a\tb ", tgcInvalidNameSyntax, msg(syntax42, "\\a\tb ")},
        {"\\a\x01 ", tgcInvalidNameChar, msg(char43, "\\a\x01 ", '\x01')},
        {"\\a\xe9 ", tgcInvalidNameChar, msg(char43, "\\a\xe9 ", '\xe9')},
        {"a[3]x", tgcInvalidBusSyntax, msg(bus121, "a[3]x")},
        {"a]", tgcInvalidBusSyntax, msg(bus121, "a]")},
        {"a[3", tgcInvalidBusSyntax, msg(bus121, "a[3")},
        {"\\a [x]", tgcInvalidBusSyntax, msg(bus121, "\\a [x]")},
        {"", tgcInvalidNameLength, "An empty input name or member is not valid."},
    };
    expectMemberErrors(v, members);
    // Whole names: the index errors name the whole text.
    EXPECT_THROW_MSG(tgVectorBitName(v, "]"), tgcInvalidBusSyntax, msg(bus121, "]")) << "]";
    EXPECT_THROW_MSG(tgVectorBitName(v, "a3]"), tgcInvalidBusSyntax, msg(bus121, "a3]")) << "a3]";
    // The member text runs from the member to the end of the text handed over.
    EXPECT_THROW_MSG(tgVectorBitName(v, "\\b[3]"), tgcInvalidNameSyntax, msg(syntax42, "\\b[3]")) << "\\b[3]";
    EXPECT_THROW_MSG(tgVectorName(v, "a[1;2]"), tgcInvalidBusSyntax, msg(bus121, "a[1;2]")) << "a[1;2]";
    EXPECT_THROW_MSG(tgVectorName(v, "3:4]"), tgcInvalidBusSyntax, msg(bus121, "3:4]")) << "3:4]";
    EXPECT_THROW_MSG(tgScalarName(v, "a..b"), tgcInvalidNameLength) << "a..b";
    EXPECT_THROW_MSG(tgScalarName(v, ".a"), tgcInvalidNameLength) << ".a";
    // Stepped vectors neither print nor compare.
    tgVectorName stepped(native, "a[0:8:2]");
    EXPECT_THROW_MSG(print(v, stepped), tgcStepNameInvalid, "Stepped names are not valid.") << "print";
    EXPECT_THROW_MSG(printRecord(v, tgName(stepped)), tgcStepNameInvalid, "Stepped names are not valid.") << "record";
    EXPECT_THROW_MSG(v.isEqual(stepped, stepped), tgcStepNameInvalid, "Stepped names are not valid.") << "isEqual";
    EXPECT_FALSE(v.isEqual(stepped, tgVectorName(native, "a[1:8:2]")));
    // No bundles.
    tgBundleName bundle(native, "a,b");
    EXPECT_THROW_MSG(print(v, bundle), tgcBundleNameInvalid, "Bundle names are not valid.") << "bundle";
    EXPECT_THROW_MSG(printRecord(v, tgName(bundle)), tgcBundleNameInvalid, "Bundle names are not valid.")
        << "bundle record";
    EXPECT_THROW_MSG(tgBundleName(v, "a,b"), tgcBundleNameInvalid, "Bundle names are not valid.") << "bundle read";
}

TEST(tgVerilogNS, Comparisons)
{
    const tgVerilogNS v;
    EXPECT_TRUE(v.isEqual(tgNameMem("ABC", 1), tgNameMem("abc", 0)));
    EXPECT_FALSE(v.isEqual(tgNameMem("ABC", 1), tgNameMem("abc", 1)));
    EXPECT_FALSE(v.isEqual(tgNameMem("ab", 0), tgNameMem("abc", 0)));
    EXPECT_TRUE(v.isEqual(tgScalarName(v, "a.b"), tgScalarName(native, "a/b")));
    EXPECT_FALSE(v.isEqual(tgScalarName(v, "a.b"), tgScalarName(v, "a")));
    EXPECT_TRUE(v.isEqual(tgVectorBitName(v, "a[3]"), tgVectorBitName(v, "\\a [3]")));
    EXPECT_FALSE(v.isEqual(tgVectorBitName(v, "a[3]"), tgVectorBitName(v, "a[4]")));
    EXPECT_TRUE(v.isEqual(tgVectorName(v, "a[3:0]"), tgVectorName(v, "a[3:0]")));
    EXPECT_FALSE(v.isEqual(tgVectorName(v, "a[3:0]"), tgVectorName(v, "a[2:0]")));
    tgSimpleName one(tgVectorName(v, "a[3:3]"));
    tgSimpleName bit(tgVectorBitName(v, "a[3]"));
    EXPECT_TRUE(v.isEqual(one, bit));
    EXPECT_TRUE(v.isEqual(bit, one));
    EXPECT_TRUE(v.isEqual(tgName(v, "a.b[1:0]"), tgName(v, "a.b[1:0]")));
}

namespace {

// The member the Verilog reader gives back for a member printed from the
// internal text m: every member read is case-sensitive, and a
// case-insensitive member is printed lower case.
std::string expectedBack(const std::string& m, int caseFlag)
{
    return caseFlag ? m : lower(m);
}

}  // namespace

// Every generated member prints to text that reads back to the same member
// (lowered for a case-insensitive one: a case-insensitive member stands for
// its lower-cased text), and names print to text that reads back to the same
// name. There is no other exception.
TEST(tgVerilogNS, RoundTripProperty)
{
    const tgVerilogNS v;
    MemberGen gen(4130);
    for (int i = 0; i < 4000; ++i) {
        std::string m = gen.member(gen.pick(4) == 0);
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(v, m, caseFlag);
        try {
            auto back = readMember(v, text);
            ASSERT_EQ(back.first, expectedBack(m, caseFlag)) << "case " << i << " printed " << text;
            ASSERT_EQ(back.second, 1);
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
    for (int i = 0; i < 2000; ++i) {
        tgScalarName base;
        unsigned n = 1 + gen.pick(4);
        unsigned kind = gen.pick(3);
        for (unsigned k = 0; k < n; ++k) {
            // The leaf of a name carries no bus index (the name classes
            // refuse one).
            bool bus = gen.pick(4) == 0 && k + 1 < n;
            base.append(tgNameMem(gen.member(bus).c_str(), 1));
        }
        try {
            switch (kind) {
            case 0: {
                std::string text = print(v, base);
                tgName back(v, text.c_str());
                ASSERT_EQ(back.getType(), tgcScalarNameType) << text;
                ASSERT_EQ(memberTexts(*back.getScalar()), memberTexts(base)) << text;
                break;
            }
            case 1: {
                tgVectorBitName vb(base, gen.pick(1000));
                std::string text = print(v, vb);
                tgName back(v, text.c_str());
                ASSERT_EQ(back.getType(), tgcVectorBitNameType) << text;
                ASSERT_EQ(memberTexts(*back.getVectorBit()), memberTexts(vb)) << text;
                ASSERT_EQ(back.getVectorBit()->getIndex(), vb.getIndex()) << text;
                break;
            }
            default: {
                tgVectorName vec(base, gen.pick(64), 64 + gen.pick(64), 1);
                std::string text = print(v, vec);
                tgName back(v, text.c_str());
                ASSERT_EQ(back.getType(), tgcVectorNameType) << text;
                ASSERT_TRUE(v.isEqual(*back.getVector(), vec)) << text;
                ASSERT_EQ(memberTexts(*back.getVector()), memberTexts(vec)) << text;
                break;
            }
            }
        } catch (const tgError& e) {
            FAIL() << "name case " << i << ": " << e.getMsg().getData();
        }
    }
}
