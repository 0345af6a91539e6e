// The name-space base: number routines, output protocol, character classes,
// the bodies a name space inherits, and the flattened name record reader.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameRecordTestUtil.h"
#include "tgNameSpace.h"
#include "tgNativeNS.h"

using namespace Tesselgrid_4;
using tgNameTestUtil::str;

namespace {

// A name space that knows scalar names only and keeps every base body:
// members are copied through, joined by "." when printed.
class ScalarOnlyNS : public tgNameSpace {
public:
    using tgNameSpace::getVectorBitName;
    using tgNameSpace::isEqual;

    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override { return a.isEqual(b); }
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override { return tgNameSpace::isEqual(a, b); }
    bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const override
    {
        return tgNameSpace::isEqual(a, b);
    }
    bool isEqual(const tgBundleName& a, const tgBundleName& b) const override { return tgNameSpace::isEqual(a, b); }
    bool isEqual(const tgSimpleName& a, const tgSimpleName& b) const override { return tgNameSpace::isEqual(a, b); }
    bool isEqual(const tgName& a, const tgName& b) const override { return tgNameSpace::isEqual(a, b); }
    bool isEqual(const tgNameMem& a, const tgNameMem& b) const override
    {
        return std::strcmp(a.getText(), b.getText()) == 0;
    }
    bool isEqual(const tgVectorName& a, const tgVectorBitName& b) const override { return tgNameSpace::isEqual(a, b); }
    tgNameType getType(const char* text) const override
    {
        if (!*text) {
            return tgcEmptyNameType;
        }
        if (std::strchr(text, ',')) {
            return tgcBundleNameType;
        }
        if (std::strchr(text, ':')) {
            return tgcVectorNameType;
        }
        return std::strchr(text, '[') ? tgcVectorBitNameType : tgcScalarNameType;
    }
    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const override
    {
        unsigned pos = 0;
        out.getBuffer()[0] = '\0';
        putText(out, pos, text, length);
        caseFlag = 0;
    }
    void getInternalScalar(const char* text, tgScalarName& name) const override
    {
        name.append(*this, text, static_cast<unsigned>(std::strlen(text)), 0);
    }
    void getMember(const char* internal, int, tgString& out, unsigned& pos, unsigned) const override
    {
        putText(out, pos, internal);
    }
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override
    {
        for (tgUInt4 i = 0; i < name.getNumMembers(); ++i) {
            if (i) {
                putChar(out, pos, '.');
            }
            getMember(name[i].getText(), name[i].getCaseFlag(), out, pos, 0);
        }
    }
    void get(const unsigned char*, tgString&, unsigned&) const override {}
};

const tgNativeNS native;

}  // namespace

TEST(tgNameSpace, WriteInt)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-5, "-5"},
                 {static_cast<int>(0xFFFFFFFFu), "-1"},
                 {INT_MIN, "-2147483648"},
                 {INT_MAX, "2147483647"},
                 {1234567, "1234567"}};
    for (const auto& c : cases) {
        tgString out(2u);
        unsigned pos = 0;
        native.writeInt(out, pos, c.value);
        EXPECT_EQ(str(out), c.text);
        EXPECT_EQ(pos, std::strlen(c.text));
        // Capacity doubled from 2 until the digits and the NUL fit.
        unsigned size = 2;
        while (size <= std::strlen(c.text) + 1) {
            size *= 2;
        }
        EXPECT_EQ(out.getSize(), size) << c.text;
    }
    // Appending at a position; the unterminated writer leaves the rest.
    tgString out("ab#####");
    unsigned pos = 2;
    native.writeIntOpt<false>(out, pos, 42);
    EXPECT_EQ(str(out), "ab42###");
    EXPECT_EQ(pos, 4u);
    native.writeInt(out, pos, 7);
    EXPECT_EQ(str(out), "ab427");
}

TEST(tgNameSpace, GetUIntForwards)
{
    const char* text = "12]";
    const char* cursor = text;
    EXPECT_EQ(native.getUInt(cursor), 12u);
    EXPECT_EQ(*cursor, ']');

    cursor = "4294967295x";
    EXPECT_EQ(native.getUInt(cursor), 4294967295u);
    EXPECT_EQ(*cursor, 'x');

    const char* msg = "Input name (or member) section: %s contains invalid syntax.  Number expected.";
    auto expected = [&](const char* t) {
        std::string m = msg;
        return m.replace(m.find("%s"), 2, t);
    };
    for (const char* bad : {"x", "", "]12", "4294967296", "99999999999999999999]"}) {
        const char* c = bad;
        EXPECT_THROW_MSG(native.getUInt(c), tgcInvalidNumberSyntax, expected(bad)) << bad;
        EXPECT_EQ(c, bad) << "cursor moved before the error";
    }
}

TEST(tgNameSpace, GetUIntBackwards)
{
    const struct {
        const char* text;
        unsigned pos;
        unsigned value;
        unsigned newPos;
    } cases[] = {
        {"abc123", 5, 123, 2},
        {"abc123", 1, 0, 1},
        {"123", 2, 123, 0xFFFFFFFF},
        {"a[7]", 2, 7, 1},
        {"a12b", 1, 1, 0},
    };
    for (const auto& c : cases) {
        unsigned pos = c.pos;
        EXPECT_EQ(native.getUInt(c.text, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.newPos) << c.text;
    }
    unsigned pos = 10;
    EXPECT_THROW_MSG(native.getUInt("x4294967296", pos), tgcInvalidNumberSyntax);
    EXPECT_EQ(pos, 10u);
}

TEST(tgNameSpace, OutputProtocol)
{
    tgString out;
    unsigned pos = 99;
    tgNameSpace::prepareOutput(out, pos);
    EXPECT_EQ(out.getSize(), 32u);
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(str(out), "");

    tgString kept("previous text");
    tgNameSpace::prepareOutput(kept, pos);
    EXPECT_EQ(kept.getSize(), 14u);
    EXPECT_EQ(str(kept), "");

    // Capacity doubles while pos + 2 reaches it; the text stays terminated.
    tgString grow(4u);
    pos = 0;
    const char* sizes = "abcdefgh";
    unsigned expectSize[] = {4, 4, 8, 8, 8, 8, 16, 16};
    for (unsigned i = 0; i < 8; ++i) {
        tgNameSpace::putChar(grow, pos, sizes[i]);
        EXPECT_EQ(grow.getSize(), expectSize[i]) << i;
        EXPECT_EQ(std::string(grow.getData()), std::string(sizes, i + 1));
    }

    char buf[4];
    tgNameSpace::encodeChar(buf, '#', '/');
    EXPECT_STREQ(buf, "#2f");
    tgNameSpace::encodeChar(buf, '\\', static_cast<char>(0xE9));
    EXPECT_STREQ(buf, "\\e9");
}

TEST(tgNameSpace, CharacterClasses)
{
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        bool special = std::strchr("#/:,*[]", ch) != nullptr && c != 0;
        bool bus = ch == '[' || ch == ']';
        EXPECT_EQ(tgNameSpace::isNativeNormal(ch), !special) << c;
        EXPECT_EQ(tgNameSpace::isNativeBus(ch), bus) << c;
        // The table is indexed by the signed byte plus 128.
        int index = static_cast<signed char>(ch) + 128;
        EXPECT_EQ(tgNameSpace::s_nsFlags[index], bus ? 2 : special ? 0 : 1) << c;
    }
}

TEST(tgNameSpace, BaseBodiesRefuseUnsupportedKinds)
{
    ScalarOnlyNS ns;
    tgVectorName v(native, "a[0:3]");
    tgVectorBitName b(native, "a[3]");
    tgBundleName u(native, "a,b");
    tgString out;
    unsigned pos = 0;
    const std::string t45 = "Indexed names are not valid.";
    const std::string t46 = "Vector names are not valid.";
    const std::string t47 = "Hierarchical names are not valid.";
    const std::string t50 = "Bundle names are not valid.";

    EXPECT_THROW_MSG(v.get(ns, out), tgcVectorNameInvalid, t46);
    EXPECT_THROW_MSG(b.get(ns, out), tgcIndexedNameInvalid, t45);
    EXPECT_THROW_MSG(u.get(ns, out), tgcBundleNameInvalid, t50);
    EXPECT_THROW_MSG(v.getBaseName(ns, out), tgcHierNameInvalid, t47);
    EXPECT_THROW_MSG(v.getBitName(ns, 0, out), tgcIndexedNameInvalid, t45);
    EXPECT_THROW_MSG(ns.getVectorBitName(v.getMembers(), 1, 0, out, pos), tgcIndexedNameInvalid, t45);
    EXPECT_THROW_MSG(tgVectorName(ns, "a[0:3]"), tgcVectorNameInvalid, t46);
    EXPECT_THROW_MSG(tgVectorBitName(ns, "a[3]"), tgcIndexedNameInvalid, t45);
    EXPECT_THROW_MSG(tgBundleName(ns, "a,b"), tgcBundleNameInvalid, t50);
    EXPECT_THROW_MSG(tgName(ns, "a,b"), tgcBundleNameInvalid, t50);
    EXPECT_THROW_MSG(ns.isEqual(v, v), tgcVectorNameInvalid, t46);
    EXPECT_THROW_MSG(ns.isEqual(b, b), tgcIndexedNameInvalid, t45);
    EXPECT_THROW_MSG(ns.isEqual(v, b), tgcIndexedNameInvalid, t45);
    EXPECT_THROW_MSG(ns.isEqual(u, u), tgcBundleNameInvalid, t50);

    // What it does support works through the same name classes.
    tgScalarName s(ns, "Top");
    s.get(ns, out);
    EXPECT_EQ(str(out), "Top");
    s.addHierMem(ns, "mid", 3);
    s.get(ns, out);
    EXPECT_EQ(str(out), "mid.Top");
    EXPECT_EQ(s[0].getCaseFlag(), 0);
    // The native printer lowers a case-insensitive member.
    s.get(out);
    EXPECT_EQ(str(out), "mid/top");
    tgName n(ns, "x");
    n.get(ns, out);
    EXPECT_EQ(str(out), "x");
}

TEST(tgNameSpace, DispatchingBodies)
{
    // Kinds are dispatched to the matching overload; a vector against a
    // vector bit is compared vector first in either order; other pairs and
    // empty names are unequal; repeat counts are ignored.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"a/b", "a/b", true},       {"a/b", "a/c", false},    {"v[3:3]", "v[3]", true}, {"v[3]", "v[3:3]", true},
        {"v[3:4]", "v[3]", false},  {"v[3]", "v", false},     {"v[1:2]", "v[1:2]", true},
        {"v[1:2:1]", "v[1:2]", true}, {"a", "2*a", false},    {"a,b", "2*a,b", true},  {"a,b", "a", false},
    };
    for (const auto& c : cases) {
        tgName a(native, c.a);
        tgName b(native, c.b);
        EXPECT_EQ(native.isEqual(a, b), c.equal) << c.a << " vs " << c.b;
        if (a.getType() != tgcBundleNameType && b.getType() != tgcBundleNameType) {
            tgSimpleName sa(native, c.a);
            tgSimpleName sb(native, c.b);
            EXPECT_EQ(native.isEqual(sa, sb), c.equal) << c.a << " vs " << c.b;
        }
    }
    EXPECT_FALSE(native.isEqual(tgName(), tgName()));
    EXPECT_FALSE(native.isEqual(tgSimpleName(), tgSimpleName()));

    // getSimpleName writes nothing for an empty simple name.
    tgString out;
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    native.getSimpleName(tgSimpleName(), out, pos);
    EXPECT_EQ(pos, 0u);
}

TEST(tgNameRecord, ReadsLayout)
{
    tgName bundle(native, "2*a/b,c[4],d/e[1:7:3]");
    tgNameTestUtil::NameRecord rec(bundle);
    tgNameRecord reader(rec.data());
    EXPECT_TRUE(reader.isBundle());
    EXPECT_EQ(reader.getNumSimple(), 3u);
    tgNameRecordName s;
    ASSERT_TRUE(reader.next(s));
    EXPECT_EQ(s.getKind(), 1u);
    EXPECT_EQ(s.getRepeat(), 2u);
    EXPECT_EQ(s.getNumMembers(), 2u);
    EXPECT_STREQ(s.getMemberText(1), "b");
    EXPECT_EQ(s.getMemberCase(1), 1);
    ASSERT_TRUE(reader.next(s));
    EXPECT_EQ(s.getKind(), 2u);
    EXPECT_EQ(s.getIndex(), 4u);
    EXPECT_EQ(s.getRepeat(), 1u);
    ASSERT_TRUE(reader.next(s));
    EXPECT_EQ(s.getKind(), 3u);
    EXPECT_EQ(s.getStart(), 1u);
    EXPECT_EQ(s.getStop(), 7u);
    EXPECT_EQ(s.getStep(), 3u);
    EXPECT_STREQ(s.getMemberText(0), "d");
    EXPECT_FALSE(reader.next(s));

    tgName scalar(native, "x/y");
    tgNameTestUtil::NameRecord one(scalar);
    tgNameRecord r(one.data());
    EXPECT_FALSE(r.isBundle());
    EXPECT_EQ(r.getNumSimple(), 1u);
    ASSERT_TRUE(r.next(s));
    EXPECT_EQ(s.getRepeat(), 1u);
    EXPECT_STREQ(s.getMemberText(0), "x");
    EXPECT_FALSE(r.next(s));
}
