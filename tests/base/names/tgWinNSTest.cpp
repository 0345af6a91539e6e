// The Windows file-name name space: escapes, the case mark "%", the
// device-name mark "%%", errors with their texts, comparisons, record
// printing and round trips over generated member texts.
#include <gtest/gtest.h>

#include <string>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgKeywordTbl.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgWinNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

std::string conflict(const std::string& text)
{
    return "Input name : " + text + " conflicts with namespace keyword.";
}

bool hasUpper(const std::string& s)
{
    for (char c : s) {
        if (c >= 'A' && c <= 'Z') {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(tgWinNS, Members)
{
    const tgWinNS win;
    // Windows text, internal text, case flag, printed text.
    const struct {
        const char* text;
        const char* internal;
        int caseFlag;
        const char* printed;
    } cases[] = {
        {"a#20#g", "a #23g", 0, "a#20#g"},
        {"a#232320", "a#232320", 0, "a#232320"},
        {"a#23#5b", "a#2323#5b", 0, "a#23#5b"},
        {"a%Fb", "aFb", 1, "a%Fb"},
        {"Ab%Cd", "abCd", 1, "ab%Cd"},
        {"%A%B%C", "ABC", 1, "%A%B%C"},
        {"%%com1", "com1", 0, "%%com1"},
        {"%%nul", "nul", 0, "%%nul"},
        {"ABC", "ABC", 0, "ABC"},
        {"com10", "com10", 0, "com10"},
        {"con_", "con_", 0, "con_"},
        {"%Ab#2e%C", "Ab.C", 1, "%Ab#2e%C"},
        {"%aB", "Ab", 1, "%Ab"},
    };
    for (const auto& c : cases) {
        auto m = readMember(win, c.text);
        EXPECT_EQ(m.first, c.internal) << c.text;
        EXPECT_EQ(m.second, c.caseFlag) << c.text;
        EXPECT_EQ(printMember(win, c.internal, c.caseFlag), c.printed) << c.text;
        tgName name(win, c.text);
        EXPECT_EQ(print(win, name), c.printed) << c.text;
        EXPECT_EQ(printRecord(win, name), c.printed) << c.text;
    }
    // Printing members that did not come from Windows text.
    const struct {
        const char* internal;
        int caseFlag;
        const char* printed;
    } prints[] = {
        {"com1", 1, "%%com1"},
        // The device-name mark takes the name lower case, so that it reads
        // back (the member stands for its lower-cased text).
        {"Com1", 0, "%%com1"},
        {"PRN", 0, "%%prn"},
        {"com10", 0, "com10"},
        {"abc", 1, "abc"},
        {"ABC", 1, "%A%B%C"},
        {"a#2fb", 1, "a#2fb"},
        {"", 0, ""},
    };
    for (const auto& p : prints) {
        EXPECT_EQ(printMember(win, p.internal, p.caseFlag), p.printed) << p.internal;
    }
    // What the printer writes reads back: the case-sensitive com1 and abc come
    // back case-insensitive, ABC case-sensitive.
    EXPECT_EQ(readMember(win, "%%com1"), (std::pair<std::string, int>{"com1", 0}));
    EXPECT_EQ(readMember(win, "abc"), (std::pair<std::string, int>{"abc", 0}));
    EXPECT_EQ(readMember(win, "%A%B%C"), (std::pair<std::string, int>{"ABC", 1}));
    EXPECT_EQ(readMember(win, ""), (std::pair<std::string, int>{"", 0}));
}

TEST(tgWinNS, Errors)
{
    const tgWinNS win;
    const MemberError cases[] = {
        {"com1", tgcInvalidNameKeywordConflict, conflict("com1")},
        {"CON", tgcInvalidNameKeywordConflict, conflict("CON")},
        {"%%COM1", tgcInvalidNameKeywordConflict, conflict("%%COM1")},
        {"%%foo", tgcInvalidNameKeywordConflict, conflict("%%foo")},
        {"%%", tgcInvalidNameKeywordConflict, conflict("%%")},
        {"a%1", tgcFirstCharInvalid, "Input name (or member): a%1 has improper first character 1."},
        {"a.b", tgcInvalidNameChar, "Invalid character '.' in input name: a.b."},
        {"a%B.", tgcInvalidNameChar, "Invalid character '.' in input name: a%B.."},
    };
    expectMemberErrors(win, cases);
    const struct {
        const char* native;
        tgTest::tgMsg id;
    } prints[] = {{"a/b", tgcHierNameInvalid},
                  {"a[3]", tgcIndexedNameInvalid},
                  {"a[0:3]", tgcVectorNameInvalid},
                  {"a,b", tgcBundleNameInvalid}};
    for (const auto& p : prints) {
        tgName n(native, p.native);
        EXPECT_THROW_MSG(print(win, n), p.id) << p.native;
        EXPECT_THROW_MSG(printRecord(win, n), p.id) << p.native;
    }
}

TEST(tgWinNS, ComparisonsAndCopies)
{
    const tgWinNS win;
    EXPECT_TRUE(win.isEqual(tgScalarName(win, "foo"), tgScalarName(win, "FOO")));
    EXPECT_TRUE(win.isEqual(tgScalarName(win, "foo"), tgScalarName(win, "%F%O%O")));
    EXPECT_FALSE(win.isEqual(tgScalarName(win, "foo"), tgScalarName(win, "boo")));
    EXPECT_FALSE(win.isEqual(tgNameMem("ab", 1), tgNameMem("abc", 1)));
    tgWinNS copy(win);
    tgWinNS assigned;
    assigned = copy;
    EXPECT_EQ(print(assigned, tgScalarName(native, "Aux")), "%Aux");
    EXPECT_EQ(print(copy, tgScalarName(native, "aux")), "%%aux");
}

// Every generated member without a bus index prints to text that reads back
// to the same member. The case flag comes back as the file system can carry
// it: a case-sensitive member comes back case-sensitive exactly when it has
// an upper-case letter (without one its text is the same either way), and a
// case-insensitive member comes back case-insensitive with its text as
// stored, a device name lowered behind its mark.
TEST(tgWinNS, RoundTripProperty)
{
    const tgWinNS win;
    MemberGen gen(4107);
    const char* const devices[] = {"con", "Con", "AUX", "com1", "Lpt9", "nul", "prn"};
    for (int i = 0; i < 4000; ++i) {
        std::string m = i % 20 == 0 ? devices[gen.pick(7)] : gen.member(false);
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(win, m, caseFlag);
        bool device = m.size() <= 4 && tgWinNS::keywordTbl->isKeyword(lower(m).c_str(), static_cast<unsigned>(m.size()));
        std::string expected = device && (caseFlag == 0 || !hasUpper(m)) ? lower(m) : m;
        int expectedFlag = caseFlag == 1 && hasUpper(m) ? 1 : 0;
        try {
            tgScalarName back(win, text.c_str());
            ASSERT_EQ(back.getNumMembers(), 1u);
            ASSERT_EQ(std::string(back[0].getText().getData()), expected) << "case " << i << " printed " << text;
            ASSERT_EQ(back[0].getCaseFlag(), expectedFlag) << "case " << i << " printed " << text;
            ASSERT_TRUE(win.isEqual(back[0], tgNameMem(m.c_str(), caseFlag))) << text;
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
}
