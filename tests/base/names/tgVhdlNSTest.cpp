// The VHDL name space: basic and extended identifiers, the "ESC_" prefix,
// ranges with " to " and " downto ", errors with their texts, comparisons,
// record printing and round trips over generated member texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgKeywordTbl.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgVerilogNS.h"
#include "tgVhdlNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

}  // namespace

TEST(tgVhdlNS, Members)
{
    const tgVhdlNS v;
    // VHDL text, internal text, case flag, printed text.
    const struct {
        const char* text;
        const char* internal;
        int caseFlag;
        const char* printed;
    } cases[] = {
        {"Signal_1", "Signal_1", 0, "Signal_1"},
        {"MyNet", "MyNet", 0, "MyNet"},
        {"\\a-b\\", "a-b", 1, "\\a-b\\"},
        {"\\a:b\\", "a#3ab", 1, "\\a:b\\"},
        {"\\abc\\", "ESC_abc", 1, "\\abc\\"},
        {"\\1abc\\", "ESC_1abc", 1, "\\1abc\\"},
        {"\\in\\", "in", 1, "\\in\\"},
        {"\\Abc\\", "Abc", 1, "\\Abc\\"},
        {"\\a b\\", "a b", 1, "\\a b\\"},
        {"\\", "ESC_", 1, "\\\\"},
        {"\\a\\\\b\\", "a\\b", 1, "\\a\\\\b\\"},
        {"\\a#0ab\\", "a\nb", 1, "\\a#0ab\\"},
        {"\\a#20b\\", "a#2320b", 1, "\\a#20b\\"},
        {"\\a#230a\\", "a#230a", 1, "\\a#230a\\"},
        {"x(3)", "x[3]", 0, "x(3)"},
        {"\\a b\\(3)", "a b[3]", 1, "\\a b\\(3)"},
        {"\\abc\\(3)", "ESC_abc[3]", 1, "\\abc\\(3)"},
        {"a()", "a[]", 0, "a()"},
    };
    for (const auto& c : cases) {
        auto m = readMember(v, c.text);
        EXPECT_EQ(m.first, c.internal) << c.text;
        EXPECT_EQ(m.second, c.caseFlag) << c.text;
        EXPECT_EQ(printMember(v, c.internal, c.caseFlag), c.printed) << c.text;
    }
    const tgVerilogNS verilog;
    // Internal text and case flag, printed in VHDL.
    const struct {
        const char* internal;
        int caseFlag;
        const char* printed;
    } prints[] = {
        {"wire", 0, "wire"},         {"Signal", 0, "\\signal\\"}, {"signal", 0, "\\signal\\"},
        {"signal", 1, "\\signal\\"}, {"MyNet", 0, "MyNet"},       {"MyNet", 1, "\\MyNet\\"},
        {"a__b", 1, "\\a__b\\"},     {"a_", 1, "\\a_\\"},         {"1ab", 1, "\\1ab\\"},
        {"ESC_abc", 1, "\\abc\\"},   {"a#3ab", 1, "\\a:b\\"},     {"a\\b", 1, "\\a\\\\b\\"},
        {"data[3]", 0, "data(3)"},   {"A b[3]", 1, "\\A b\\(3)"}, {"Wire", 0, "Wire"},
        {"Wire", 1, "\\Wire\\"},     {"abc", 1, "abc"},           {"1abc", 1, "\\1abc\\"},
        {"A b", 0, "\\a b\\"},       {"", 1, "\\\\"},             {"ESC_", 1, "\\\\"},
    };
    for (const auto& p : prints) {
        EXPECT_EQ(printMember(v, p.internal, p.caseFlag), p.printed) << p.internal;
    }
    EXPECT_EQ(printMember(verilog, "Wire", 0), "\\wire ");
    // The case-sensitive 'abc' prints as a basic identifier, which reads back
    // case-insensitive and equal to it.
    auto abc = readMember(v, "abc");
    EXPECT_EQ(abc.second, 0);
    EXPECT_TRUE(v.isEqual(tgNameMem(abc.first.c_str(), abc.second), tgNameMem("abc", 1)));
}

TEST(tgVhdlNS, Names)
{
    const tgVhdlNS v;
    EXPECT_EQ(memberTexts(tgScalarName(v, "top:u1:net")), (std::vector<std::string>{"top", "u1", "net"}));
    EXPECT_EQ(memberTexts(tgScalarName(v, "\\a:b\\:c")), (std::vector<std::string>{"a#3ab", "c"}));
    const NameCase cases[] = {
        {"d(7 downto 0)", tgcVectorNameType, {"d"}, 7, 0, "d(7 downto 0)"},
        {"d(0 to 7)", tgcVectorNameType, {"d"}, 0, 7, "d(0 to 7)"},
        {"d(7 to 0)", tgcVectorNameType, {"d"}, 7, 0, "d(7 downto 0)"},
        {"d(3 to 3)", tgcVectorNameType, {"d"}, 3, 3, "d(3)"},
        {"a(3)", tgcVectorBitNameType, {"a"}, 3, 3, "a(3)"},
        {"\\a b\\(3)", tgcVectorBitNameType, {"a b"}, 3, 3, "\\a b\\(3)"},
        {"top:\\x y\\(2 downto 1)", tgcVectorNameType, {"top", "x y"}, 2, 1, "top:\\x y\\(2 downto 1)"},
    };
    ASSERT_NO_FATAL_FAILURE(expectNameCases(v, cases));
    tgVectorName d3(v, "d(3)");
    EXPECT_EQ(print(v, d3), "d(3)");
    EXPECT_EQ(v.getType(""), tgcEmptyNameType);
    EXPECT_EQ(v.getType("a"), tgcScalarNameType);
}

TEST(tgVhdlNS, Errors)
{
    const tgVhdlNS v;
    const MemberError members[] = {
        {"signal", tgcInvalidNameKeywordConflict, msg(keyword126, "signal")},
        {"SIGNAL", tgcInvalidNameKeywordConflict, msg(keyword126, "SIGNAL")},
        {"a__b", tgcInvalidNameSyntax, msg(syntax42, "a__b")},
        {"a_", tgcInvalidNameSyntax, msg(syntax42, "a_")},
        {"_a", tgcFirstCharInvalid, msg(first124, "_a", '_')},
        {"1a", tgcFirstCharInvalid, msg(first124, "1a", '1')},
        {"a-b", tgcInvalidNameChar, msg(char43, "a-b", '-')},
        {"a#b", tgcInvalidNameChar, msg(char43, "a#b", '#')},
        {"\\a\\b\\", tgcInvalidNameSyntax, msg(syntax42, "\\a\\b\\")},
        {"\\abc", tgcInvalidNameSyntax, msg(syntax42, "\\abc")},
        {"\\a\x01\\", tgcInvalidNameChar, msg(char43, "\\a\x01\\", '\x01')},
        {"x(3)y", tgcInvalidBusSyntax, msg(bus121, "x(3)y")},
        {"x)", tgcInvalidBusSyntax, msg(bus121, "x)")},
        {"x(3", tgcInvalidBusSyntax, msg(bus121, "x(3")},
        {"", tgcInvalidNameLength, "An empty input name or member is not valid."},
    };
    expectMemberErrors(v, members);
    EXPECT_THROW_MSG(tgScalarName(v, ":top"), tgcInvalidNameLength) << ":top";
    EXPECT_THROW_MSG(tgVectorName(v, "d(0 downto 7)"), tgcInvalidVectorValue,
                     "Input name has a start, step or stop value is not valid.")
        << "downto";
    EXPECT_THROW_MSG(tgVectorName(v, "d(5 upto 7)"), tgcInvalidBusSyntax, msg(bus121, "d(5 upto 7)")) << "upto";
    EXPECT_THROW_MSG(tgVectorName(v, "o 7)"), tgcInvalidBusSyntax, msg(bus121, "o 7)")) << "short";
    EXPECT_THROW_MSG(tgVectorBitName(v, "a3)"), tgcInvalidBusSyntax, msg(bus121, "a3)")) << "a3)";
    tgVectorName stepped(native, "a[0:8:2]");
    EXPECT_THROW_MSG(print(v, stepped), tgcStepNameInvalid, "Stepped names are not valid.") << "print";
    EXPECT_THROW_MSG(printRecord(v, tgName(stepped)), tgcStepNameInvalid, "Stepped names are not valid.") << "record";
    EXPECT_THROW_MSG(print(v, tgBundleName(native, "a,b")), tgcBundleNameInvalid, "Bundle names are not valid.")
        << "bundle";
}

TEST(tgVhdlNS, Comparisons)
{
    const tgVhdlNS v;
    // A basic identifier equals an extended one that differs only in case;
    // an extended identifier of lower-case letters alone reads with the
    // prefix, so the member given here is built directly.
    EXPECT_TRUE(v.isEqual(tgNameMem("MyNet", 0), tgNameMem("mynet", 1)));
    EXPECT_TRUE(v.isEqual(tgScalarName(v, "MyNet"), tgScalarName(v, "\\mynet_\\")) == false);
    EXPECT_TRUE(v.isEqual(tgScalarName(v, "MyNet"), tgScalarName(v, "\\Mynet\\")));
    EXPECT_FALSE(v.isEqual(tgScalarName(v, "\\MyNet\\"), tgScalarName(v, "\\mynet\\")));
    EXPECT_TRUE(v.isEqual(tgVectorName(v, "d(7 downto 0)"), tgVectorName(v, "D(7 downto 0)")));
    EXPECT_FALSE(v.isEqual(tgVectorName(v, "d(7 downto 0)"), tgVectorName(v, "d(0 to 7)")));
    tgSimpleName one(tgVectorName(v, "a(3)"));
    tgSimpleName bit(tgVectorBitName(v, "a(3)"));
    EXPECT_TRUE(v.isEqual(one, bit));
}

namespace {

bool plainLower(const std::string& s)
{
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Generated members print to text that reads back to the same member, with
// exactly the changes the syntax documents and no others:
// - a member printed as a basic identifier reads back case-insensitive (its
//   text unchanged: a case-sensitive member without upper-case letters that
//   is a valid basic identifier is printed that way);
// - a case-insensitive member that needs an extended identifier is printed
//   lower case and reads back case-sensitive;
// - an extended identifier of lower-case letters, digits and underscores
//   only reads back with the prefix "ESC_" (unless it is a reserved word).
// Both members compare equal under the member comparison in every case but
// the prefixed one.
TEST(tgVhdlNS, RoundTripProperty)
{
    const tgVhdlNS v;
    MemberGen gen(4131);
    for (int i = 0; i < 4000; ++i) {
        bool bus = gen.pick(4) == 0;
        std::string m = gen.member(bus);
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(v, m, caseFlag);
        std::string expected = caseFlag ? m : lower(m);
        int expectedFlag = 1;
        if (text[0] != '\\') {
            expected = m;
            expectedFlag = 0;
        } else {
            std::string content = expected.substr(0, expected.find('['));
            std::string index = expected.substr(content.size());
            if (plainLower(content) && !tgVhdlNS::keywordTbl->isKeyword(content.c_str(),
                                                                       static_cast<unsigned>(content.size()))) {
                expected = "ESC_" + expected;
            }
        }
        try {
            auto back = readMember(v, text);
            ASSERT_EQ(back.first, expected) << "case " << i << " member " << m << " printed " << text;
            ASSERT_EQ(back.second, expectedFlag) << "case " << i << " printed " << text;
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
    for (int i = 0; i < 2000; ++i) {
        tgScalarName base;
        unsigned n = 1 + gen.pick(4);
        for (unsigned k = 0; k < n; ++k) {
            base.append(tgNameMem(gen.member(gen.pick(4) == 0 && k + 1 < n).c_str(), 1));
        }
        try {
            unsigned start = 64 + gen.pick(64);
            tgVectorName vec(base, start, gen.pick(2) ? start + 1 + gen.pick(64) : start - 1 - gen.pick(64), 1);
            std::string text = print(v, vec);
            tgName back(v, text.c_str());
            ASSERT_EQ(back.getType(), tgcVectorNameType) << text;
            ASSERT_EQ(back.getVector()->getNumMembers(), n) << text;
            ASSERT_EQ(back.getVector()->getStart(), vec.getStart()) << text;
            ASSERT_EQ(back.getVector()->getStop(), vec.getStop()) << text;
            ASSERT_EQ(print(v, back), text);
        } catch (const tgError& e) {
            FAIL() << "name case " << i << ": " << e.getMsg().getData();
        }
    }
}
