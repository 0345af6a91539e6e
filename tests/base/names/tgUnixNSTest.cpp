// The Unix file-name name space: escapes and the "#" rule, the one-member
// limit, errors with their texts, comparisons, record printing and round
// trips over generated member texts.
#include <gtest/gtest.h>

#include <string>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgUnixNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

}  // namespace

TEST(tgUnixNS, Members)
{
    const tgUnixNS unix;
    // Unix text, internal text, printed text.
    const struct {
        const char* text;
        const char* internal;
        const char* printed;
    } cases[] = {
        {"a#20#g_", "a #23g_", "a#20#g_"},
        {"a#232320", "a#232320", "a#232320"},
        {"a#23#5b", "a#2323#5b", "a#23#5b"},
        {"x@y_1", "x@y_1", "x@y_1"},
        {"a#2eb", "a.b", "a#2eb"},
        {"a#41", "a#2341", "a#41"},
        {"a#", "a#23", "a#"},
        {"a#00", "a#2300", "a#00"},
        {"#2f#3a#2c", "#2f#3a#2c", "#2f#3a#2c"},
        {"a#0A#E9", "a\n\xe9", "a#0a#e9"},
        {"a#2323", "a#232323", "a#2323"},
        {"Mixed", "Mixed", "Mixed"},
    };
    for (const auto& c : cases) {
        auto m = readMember(unix, c.text);
        EXPECT_EQ(m.first, c.internal) << c.text;
        EXPECT_EQ(m.second, 1) << c.text;
        EXPECT_EQ(printMember(unix, c.internal, 1), c.printed) << c.text;
        tgName name(unix, c.text);
        EXPECT_EQ(print(unix, name), c.printed) << c.text;
        EXPECT_EQ(printRecord(unix, name), c.printed) << c.text;
    }
    // A member read natively, and case-insensitive members.
    EXPECT_EQ(print(unix, tgScalarName(native, "a.b")), "a#2eb");
    EXPECT_EQ(printMember(unix, "ABC", 0), "abc");
    EXPECT_EQ(printMember(unix, "A-B", 0), "a#2db");
    EXPECT_EQ(unix.getType(""), tgcEmptyNameType);
    EXPECT_EQ(unix.getType("foo/boo"), tgcScalarNameType);
}

TEST(tgUnixNS, Errors)
{
    const tgUnixNS unix;
    EXPECT_THROW_MSG(readMember(unix, "a.b"), tgcInvalidNameChar, "Invalid character '.' in input name: a.b.") << "a.b";
    EXPECT_THROW_MSG(tgName(unix, "foo/boo"), tgcInvalidNameChar, "Invalid character '/' in input name: foo/boo.")
        << "foo/boo";
    EXPECT_THROW_MSG(readMember(unix, ""), tgcInvalidNameLength, "An empty input name or member is not valid.")
        << "empty";
    const struct {
        const char* native;
        tgTest::tgMsg id;
        const char* message;
    } prints[] = {
        {"a/b", tgcHierNameInvalid, "Hierarchical names are not valid."},
        {"a[3]", tgcIndexedNameInvalid, "Indexed names are not valid."},
        {"a[0:3]", tgcVectorNameInvalid, "Vector names are not valid."},
        {"a,b", tgcBundleNameInvalid, "Bundle names are not valid."},
    };
    for (const auto& p : prints) {
        tgName n(native, p.native);
        EXPECT_THROW_MSG(print(unix, n), p.id, p.message) << p.native;
        EXPECT_THROW_MSG(printRecord(unix, n), p.id, p.message) << p.native;
    }
    // A member with a bus index cannot be written.
    EXPECT_THROW_MSG(printMember(unix, "a[3]", 1), tgcIndexedNameInvalid, "Indexed names are not valid.")
        << "bus member";
    EXPECT_THROW_MSG(tgVectorBitName(unix, "a[3]"), tgcIndexedNameInvalid, "Indexed names are not valid.")
        << "read vbit";
}

TEST(tgUnixNS, Comparisons)
{
    const tgUnixNS unix;
    EXPECT_FALSE(unix.isEqual(tgScalarName(unix, "foo"), tgScalarName(unix, "FOO")));
    EXPECT_FALSE(unix.isEqual(tgScalarName(unix, "foo"), tgScalarName(unix, "boo")));
    EXPECT_TRUE(unix.isEqual(tgScalarName(unix, "foo"), tgScalarName(unix, "foo")));
    EXPECT_TRUE(unix.isEqual(tgNameMem("foo", 1), tgNameMem("FOO", 0)));
    EXPECT_TRUE(unix.isEqual(tgScalarName(), tgScalarName()));
    tgScalarName two(native, "a/b");
    EXPECT_THROW_MSG(unix.isEqual(two, two), tgcHierNameInvalid, "Hierarchical names are not valid.") << "two members";
    EXPECT_FALSE(unix.isEqual(two, tgScalarName(unix, "a")));
}

// Every generated member without a bus index prints to text that reads back
// to the same member (lowered for a case-insensitive one). There is no
// exception.
TEST(tgUnixNS, RoundTripProperty)
{
    const tgUnixNS unix;
    MemberGen gen(4106);
    for (int i = 0; i < 4000; ++i) {
        std::string m = gen.member(false);
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(unix, m, caseFlag);
        try {
            tgScalarName back(unix, text.c_str());
            ASSERT_EQ(back.getNumMembers(), 1u);
            ASSERT_EQ(std::string(back[0].getText().getData()), caseFlag ? m : lower(m)) << "printed " << text;
            ASSERT_EQ(back[0].getCaseFlag(), 1);
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
}
