// The LEF and DEF name spaces: members with escapes and "%" pairs, bracketed
// indexes as bus indexes or as text, single-member LEF names and DEF paths,
// errors with their texts, comparisons, record printing and round trips over
// generated member texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgFormatNSTestUtil.h"
#include "tgLefNS.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"

using namespace Tesselgrid_4;
using namespace tgFormatNSTest;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

}  // namespace

TEST(tgLefNS, Members)
{
    const tgLefNS lef;
    // Text, reader flag, internal text, printed text (printer flag 0).
    const struct {
        const char* text;
        unsigned spare;
        const char* internal;
        const char* printed;
    } cases[] = {
        {"cell_A1", 2, "cell_A1", "cell_A1"},
        {"a\\/b", 2, "a#2fb", "a\\/b"},
        {"a\\\\b", 2, "a\\b", "a\\\\b"},
        {"a\\[b", 2, "a#5bb", "a\\[b"},
        {"a%3bb", 2, "a;b", "a%3bb"},
        {"a%20b", 2, "a b", "a%20b"},
        {"a%41", 2, "a%41", "a%41"},
        {"%3bx", 2, "%3bx", "%3bx"},
        {"a#b*c,d:e", 2, "a#23b#2ac#2cd#3ae", "a#b*c,d:e"},
        {"a[3]", 2, "a#5b3#5d", "a\\[3\\]"},
        {"a[3]", 0, "a[3]", "a[3]"},
        {"a[3]x", 0, "a#5b3#5dx", "a[3]x"},
        {"a[]", 0, "a[]", "a[]"},
        {"a[12345678]", 2, "a#5b12345678#5d", "a\\[12345678\\]"},
        {"a%e9", 2, "a\xe9", "a%e9"},
    };
    for (const auto& c : cases) {
        auto m = readMember(lef, c.text, c.spare);
        EXPECT_EQ(m.first, c.internal) << c.text;
        EXPECT_EQ(m.second, 1) << c.text;
        EXPECT_EQ(printMember(lef, c.internal, 1), c.printed) << c.text;
    }
    // An index kept in the name is written without escapes when the name's
    // own index follows, and so is one in the middle of a member.
    tgString out;
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    lef.getMember("a#5b3#5d", 1, out, pos, 2);
    EXPECT_STREQ(out.getData(), "a[3]");
    EXPECT_EQ(printMember(lef, "MixedCase", 0), "mixedcase");
    EXPECT_EQ(printMember(lef, "a#5b123456789#5d", 1), "a\\[123456789\\]");
    EXPECT_EQ(printMember(lef, "a#23#5b", 1), "a#\\[");
}

TEST(tgLefNS, Names)
{
    const tgLefNS lef;
    const tgDefNS def;
    const struct {
        const tgNameSpace& ns;
        const char* text;
        tgNameTypeEnum kind;
        std::vector<std::string> members;
        unsigned index;
        const char* printed;
    } cases[] = {
        {lef, "cell_A1", tgcScalarNameType, {"cell_A1"}, 0, "cell_A1"},
        {lef, "a\\[3\\]", tgcScalarNameType, {"a#5b3#5d"}, 0, "a\\[3\\]"},
        {lef, "a[3]", tgcVectorBitNameType, {"a"}, 3, "a[3]"},
        {lef, "a[3][5]", tgcVectorBitNameType, {"a#5b3#5d"}, 5, "a[3][5]"},
        {def, "top/u1/a[3]", tgcVectorBitNameType, {"top", "u1", "a"}, 3, "top/u1/a[3]"},
        {def, "top\\/x/b", tgcScalarNameType, {"top#2fx", "b"}, 0, "top\\/x/b"},
        {def, "u1[2]/net", tgcScalarNameType, {"u1[2]", "net"}, 0, "u1[2]/net"},
        {def, "u1[2]/a[3][4]", tgcVectorBitNameType, {"u1[2]", "a#5b3#5d"}, 4, "u1[2]/a[3][4]"},
        {def, "a%3b/%3b", tgcScalarNameType, {"a;", "%3b"}, 0, "a%3b/%3b"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.ns.getType(c.text), c.kind) << c.text;
        tgName n(c.ns, c.text);
        ASSERT_EQ(n.getType(), c.kind) << c.text;
        if (c.kind == tgcScalarNameType) {
            EXPECT_EQ(memberTexts(*n.getScalar()), c.members) << c.text;
        } else {
            EXPECT_EQ(memberTexts(*n.getVectorBit()), c.members) << c.text;
            EXPECT_EQ(n.getVectorBit()->getIndex(), c.index) << c.text;
        }
        EXPECT_EQ(print(c.ns, n), c.printed) << c.text;
        EXPECT_EQ(printRecord(c.ns, n), c.printed) << c.text;
    }
    // LEF scalar 'a[3]' keeps the brackets in its member.
    EXPECT_EQ(memberTexts(tgScalarName(lef, "a[3]")), (std::vector<std::string>{"a#5b3#5d"}));
    EXPECT_EQ(print(lef, tgScalarName(lef, "a[3]")), "a\\[3\\]");
    // Vectors are read as one bit and print only as one.
    tgVectorName v(def, "a/b[7]");
    EXPECT_EQ(v.getStart(), 7u);
    EXPECT_EQ(v.getStop(), 7u);
    EXPECT_EQ(v.getStep(), 1u);
    EXPECT_EQ(print(def, v), "a/b[7]");
    EXPECT_EQ(print(def, tgScalarName(native, "a/b")), "a/b");
    EXPECT_EQ(lef.getType(""), tgcEmptyNameType);
    EXPECT_EQ(lef.getType("a\\[3\\]"), tgcScalarNameType);
}

TEST(tgLefNS, Errors)
{
    const tgLefNS lef;
    const tgDefNS def;
    const MemberError members[] = {
        {"a;b", tgcInvalidNameChar, msg(char43, "a;b", ';')},
        {"a b", tgcInvalidNameChar, msg(char43, "a b", ' ')},
        {"a/b", tgcInvalidNameChar, msg(char43, "a/b", '/')},
        {"a\xe9", tgcInvalidNameChar, msg(char43, "a\xe9", '\xe9')},
        {"a\\x", tgcInvalidCharFollowingEscChar, msg125("a\\x", "x")},
        {"a\\", tgcInvalidCharFollowingEscChar, msg125("a\\", "\\0")},
        {"a]", tgcInvalidBusSyntax, msg(bus121, "a]")},
        {"a[3", tgcInvalidBusSyntax, msg(bus121, "a[3")},
        {"a[3x]", tgcInvalidBusSyntax, msg(bus121, "a[3x]")},
        {"", tgcInvalidNameLength, "An empty input name or member is not valid."},
    };
    expectMemberErrors(lef, members, 2);
    // A bracketed index longer than any the printer writes is refused, never
    // copied past its buffer.
    EXPECT_THROW_MSG(readMember(lef, "a[123456789]x", 0), tgcInvalidBusSyntax, msg(bus121, "a[123456789]x"))
        << "9 digits";
    EXPECT_THROW_MSG(readMember(lef, std::string("a[") + std::string(5000, '7') + "]", 0), tgcInvalidBusSyntax)
        << "5000 digits";
    EXPECT_THROW_MSG(tgScalarName(def, "a//b"), tgcInvalidNameLength) << "a//b";
    EXPECT_THROW_MSG(tgScalarName(def, "/a"), tgcInvalidNameLength) << "/a";
    EXPECT_THROW_MSG(tgVectorBitName(lef, "a3]"), tgcInvalidBusSyntax, msg(bus121, "a3]")) << "a3]";

    tgScalarName two(native, "a/b");
    EXPECT_THROW_MSG(print(lef, two), tgcHierNameInvalid, "Hierarchical names are not valid.") << "LEF two members";
    EXPECT_THROW_MSG(printRecord(lef, tgName(two)), tgcHierNameInvalid, "Hierarchical names are not valid.")
        << "LEF record";
    EXPECT_THROW_MSG(lef.isEqual(two, two), tgcHierNameInvalid, "Hierarchical names are not valid.") << "LEF isEqual";
    tgVectorName wide(native, "a[0:7]");
    for (const tgNameSpace* ns : {static_cast<const tgNameSpace*>(&lef), static_cast<const tgNameSpace*>(&def)}) {
        EXPECT_THROW_MSG(print(*ns, wide), tgcVectorNameInvalid, "Vector names are not valid.") << "vector print";
        EXPECT_THROW_MSG(ns->isEqual(wide, wide), tgcVectorNameInvalid, "Vector names are not valid.")
            << "vector isEqual";
        // A vector record fails even with start equal to stop.
        EXPECT_THROW_MSG(printRecord(*ns, tgName(tgVectorName(native, "a[5:5]"))), tgcVectorNameInvalid,
                         "Vector names are not valid.")
            << "vector record";
        EXPECT_THROW_MSG(print(*ns, tgBundleName(native, "a,b")), tgcBundleNameInvalid, "Bundle names are not valid.")
            << "bundle";
        EXPECT_THROW_MSG(printRecord(*ns, tgName(tgBundleName(native, "a,b"))), tgcBundleNameInvalid,
                         "Bundle names are not valid.")
            << "bundle record";
    }
}

TEST(tgLefNS, Comparisons)
{
    const tgLefNS lef;
    const tgDefNS def;
    EXPECT_TRUE(lef.isEqual(tgScalarName(lef, "a"), tgScalarName(lef, "a")));
    EXPECT_FALSE(lef.isEqual(tgScalarName(lef, "a"), tgScalarName(lef, "A")));
    EXPECT_TRUE(lef.isEqual(tgVectorBitName(lef, "a[3]"), tgVectorBitName(lef, "a[3]")));
    EXPECT_FALSE(lef.isEqual(tgVectorBitName(lef, "a[3]"), tgVectorBitName(lef, "a[4]")));
    EXPECT_FALSE(def.isEqual(tgVectorName(def, "x/a[1]"), tgVectorName(def, "x/a[2]")));
    EXPECT_TRUE(def.isEqual(tgVectorName(def, "x/a[1]"), tgVectorName(def, "x/a[1]")));
    EXPECT_TRUE(def.isEqual(tgScalarName(def, "x/a"), tgScalarName(native, "x/a")));
    tgSimpleName v(tgVectorName(def, "x/a[1]"));
    tgSimpleName b(tgVectorBitName(def, "x/a[1]"));
    EXPECT_TRUE(def.isEqual(v, b));
    EXPECT_TRUE(def.isEqual(b, v));
}

// Generated members print to text that reads back to the same member
// (lowered for a case-insensitive one), and names to text that reads back to
// the same name, except in the two cases the syntax cannot express:
// - a bus index in the last member of a name: in the last member brackets
//   with digits are part of the name, so it reads back as escaped brackets;
// - a "%" (not first in its member) followed by two hexadecimal digits of a
//   byte that has no direct form: "%" has no escape of its own, so the three
//   characters read back as that byte;
// - a member whose first character has no direct form: a "%" that begins a
//   member is an ordinary character, so its "%" and two digits read back as
//   three characters.
TEST(tgLefNS, RoundTripProperty)
{
    const tgLefNS lef;
    const tgDefNS def;
    MemberGen gen(4132);
    auto expressible = [](const std::string& m) {
        if (!m.empty() && tgLefNS::s_nsFlags[static_cast<unsigned char>(m[0]) ^ 0x80] == 0) {
            return false;
        }
        for (size_t i = 1; i + 2 < m.size(); ++i) {
            if (m[i] == '%') {
                int hi = tgNameSpace::hexValue(m[i + 1]);
                int lo = hi < 0 ? -1 : tgNameSpace::hexValue(m[i + 2]);
                if (lo >= 0 && (hi || lo) && tgLefNS::s_nsFlags[static_cast<unsigned char>(hi * 16 + lo) ^ 0x80] == 0) {
                    return false;
                }
            }
        }
        return true;
    };
    int tested = 0;
    for (int i = 0; i < 4000; ++i) {
        bool bus = gen.pick(4) == 0;
        std::string m = gen.member(bus);
        if (!expressible(m)) {
            continue;
        }
        ++tested;
        int caseFlag = static_cast<int>(gen.pick(2));
        std::string text = printMember(lef, m, caseFlag);
        // A member with a bus index is read as one that is not the last.
        unsigned spare = bus || gen.pick(2) ? 0 : 2;
        try {
            auto back = readMember(lef, text, spare);
            ASSERT_EQ(back.first, caseFlag ? m : lower(m)) << "case " << i << " printed " << text;
            ASSERT_EQ(back.second, 1);
        } catch (const tgError& e) {
            FAIL() << "case " << i << " member " << m << " printed " << text << ": " << e.getMsg().getData();
        }
    }
    EXPECT_GT(tested, 3000);
    for (int i = 0; i < 2000; ++i) {
        tgScalarName base;
        unsigned n = 1 + gen.pick(4);
        for (unsigned k = 0; k < n; ++k) {
            std::string m;
            do {
                m = gen.member(k + 1 < n && gen.pick(3) == 0);
            } while (!expressible(m));
            base.append(tgNameMem(m.c_str(), 1));
        }
        try {
            if (gen.pick(2)) {
                std::string text = print(def, base);
                ASSERT_EQ(def.getType(text.c_str()), tgcScalarNameType) << text;
                tgScalarName back(def, text.c_str());
                ASSERT_EQ(memberTexts(back), memberTexts(base)) << text;
            } else {
                tgVectorBitName vb(base, gen.pick(1000));
                std::string text = print(def, vb);
                ASSERT_EQ(def.getType(text.c_str()), tgcVectorBitNameType) << text;
                tgVectorBitName back(def, text.c_str());
                ASSERT_EQ(memberTexts(back), memberTexts(vb)) << text;
                ASSERT_EQ(back.getIndex(), vb.getIndex()) << text;
            }
        } catch (const tgError& e) {
            FAIL() << "name case " << i << ": " << e.getMsg().getData();
        }
    }
}
