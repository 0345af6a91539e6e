// Names: the name-type enumeration, members, the single names, and the
// simple, bundle and general names, read and written through the native
// name space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameRecordTestUtil.h"
#include "tgNativeNS.h"

using namespace Tesselgrid_4;
using tgNameTestUtil::str;

namespace {

const tgNativeNS native;

template <class N>
std::string text(const N& name)
{
    tgString out;
    name.get(out);
    return str(out);
}

template <class N>
std::string bit(const N& name, unsigned b)
{
    tgString out;
    name.getBitName(native, b, out);
    return str(out);
}

std::vector<std::string> members(const tgNameBase& name)
{
    std::vector<std::string> v;
    for (tgUInt4 i = 0; i < name.getNumMembers(); ++i) {
        v.push_back(str(name[i].getText()));
    }
    return v;
}

const std::string msg39 = "Input name is not valid to add member to, it has no members.";
const std::string msg41 = "An empty input name or member is not valid.";
const std::string msg49 = "Input name has a start, step or stop value is not valid.";
const std::string msg54 = "Bit is outside range for name.";

std::string msg42(const std::string& t)
{
    return "Input name (or member): " + t + " has improper syntax.";
}

}  // namespace

TEST(tgNameType, NamesAndValues)
{
    const struct {
        const char* name;
        tgNameTypeEnum value;
    } cases[] = {{"empty", tgcEmptyNameType},
                 {"scalarName", tgcScalarNameType},
                 {"vectorName", tgcVectorNameType},
                 {"vectorBitName", tgcVectorBitNameType},
                 {"bundleName", tgcBundleNameType}};
    for (const auto& c : cases) {
        tgNameType t{tgString(c.name)};
        EXPECT_EQ(t, c.value) << c.name;
        EXPECT_EQ(str(tgNameType(c.value).getName()), c.name);
    }
    EXPECT_EQ(static_cast<int>(tgNameType(tgString("vectorBitName"))), 3);
    for (const char* bad : {"VectorBitName", "", "bundle"}) {
        EXPECT_THROW_MSG(tgNameType t{tgString(bad)}, tgcInvalidNameTypeName, "Invalid nameType name.") << bad;
    }
}

TEST(tgNameMem, IndexAndBaseName)
{
    const struct {
        const char* text;
        tgUInt4 index;
    } cases[] = {{"a[010]", 8}, {"a[5]", 5}, {"a[0x1f]", 31}, {"a[08]", 0}, {"[7]", 7}, {"b#5b[12]", 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(tgNameMem(c.text, 1).getIndex(), c.index) << c.text;
    }
    for (const char* bad : {"a", "a[]", "", "a[x]"}) {
        EXPECT_THROW_MSG(tgNameMem(bad, 1).getIndex(), tgcNameNotIndexed, "Name does not have index.") << bad;
    }
    tgString out;
    tgNameMem("abc[12]", 1).getBaseName(out);
    EXPECT_EQ(str(out), "abc");
    tgNameMem("abc", 1).getBaseName(out);
    EXPECT_EQ(str(out), "abc");
    // A fresh member reserves room for short texts.
    EXPECT_EQ(tgNameMem().getText().getSize(), 33u);
    EXPECT_EQ(tgNameMem().getCaseFlag(), 0);
}

TEST(tgScalarName, ReadsMembers)
{
    const struct {
        const char* text;
        std::vector<std::string> members;
    } cases[] = {
        {"a/b", {"a", "b"}},
        {"a[0]/b/c", {"a[0]", "b", "c"}},
        {"x", {"x"}},
        {"a#5b/b", {"a#5b", "b"}},
    };
    for (const auto& c : cases) {
        tgScalarName n(native, c.text);
        EXPECT_EQ(members(n), c.members) << c.text;
        EXPECT_EQ(n.getNumMembers(), c.members.size());
        EXPECT_EQ(n.isHier(), c.members.size() > 1);
        EXPECT_EQ(n.getNumBits(), 1u);
        EXPECT_EQ(n[0].getCaseFlag(), 1);
        EXPECT_EQ(text(n), c.text);
    }
    EXPECT_EQ(tgScalarName().getNumBits(), 0u);
    EXPECT_TRUE(tgScalarName().isEmpty());
}

TEST(tgScalarName, Errors)
{
    EXPECT_THROW_MSG(tgScalarName(native, "a[0]"), tgcInvalidNameSyntax, msg42("a[0]"));
    EXPECT_THROW_MSG(tgScalarName(native, ""), tgcInvalidNameLength, msg41);
    EXPECT_THROW_MSG(tgScalarName(native, nullptr), tgcInvalidNameLength, msg41);
    // init reuses the array; a failing init leaves the members read so far.
    tgScalarName n(native, "p/q/r");
    n.init(native, "s");
    EXPECT_EQ(members(n), std::vector<std::string>{"s"});
    EXPECT_THROW_MSG(n.init(native, "a/b:c"), tgcInvalidNameChar);
    EXPECT_EQ(members(n), std::vector<std::string>{"a"});
}

TEST(tgScalarName, CopyAndAssign)
{
    tgScalarName a(native, "a/b/c");
    tgScalarName b(a);
    EXPECT_EQ(text(b), "a/b/c");
    tgScalarName c(native, "x");
    c = a;
    EXPECT_EQ(text(c), "a/b/c");
    c = c;
    EXPECT_EQ(text(c), "a/b/c");
    a.init(native, "z");
    EXPECT_EQ(text(b), "a/b/c");
}

TEST(tgScalarName, ManyMembersAreKept)
{
    // More than 255 members: nothing is cut.
    std::string t;
    for (int i = 0; i < 300; ++i) {
        t += (i ? "/m" : "m") + std::to_string(i);
    }
    tgScalarName n(native, t.c_str());
    EXPECT_EQ(n.getNumMembers(), 300u);
    EXPECT_EQ(text(n), t);
}

TEST(tgVectorName, ReadsRange)
{
    const struct {
        const char* text;
        tgUInt4 start, stop, step, bits, members;
        const char* printed;
    } cases[] = {
        {"a/b[0:9:2]", 0, 9, 2, 5, 2, "a/b[0:9:2]"},
        {"a[7:0]", 7, 0, 1, 8, 1, "a[7:0]"},
        {"a[5:5]", 5, 5, 1, 1, 1, "a[5]"},
        {"a[5:5:1]", 5, 5, 1, 1, 1, "a[5]"},
        {"a[0:3:1]", 0, 3, 1, 4, 1, "a[0:3]"},
        {"a[9:0:2]", 9, 0, 2, 5, 1, "a[9:0:2]"},
        {"a[0]/b[5:10:2]", 5, 10, 2, 3, 2, "a[0]/b[5:10:2]"},
    };
    for (const auto& c : cases) {
        tgVectorName v(native, c.text);
        EXPECT_EQ(v.getStart(), c.start) << c.text;
        EXPECT_EQ(v.getStop(), c.stop) << c.text;
        EXPECT_EQ(v.getStep(), c.step) << c.text;
        EXPECT_EQ(v.getNumBits(), c.bits) << c.text;
        EXPECT_EQ(v.getNumMembers(), c.members) << c.text;
        EXPECT_EQ(text(v), c.printed);
    }
    EXPECT_EQ(tgVectorName().getNumBits(), 0u);
    EXPECT_EQ(tgVectorName().getStart(), 0xFFFFFFFFu);
    EXPECT_EQ(tgVectorName().getStep(), 1u);
}

TEST(tgVectorName, OtherConstructorsAndErrors)
{
    EXPECT_THROW_MSG(tgVectorName(native, "a[0:4:0]"), tgcInvalidVectorValue, msg49);
    EXPECT_THROW_MSG(tgVectorName(native, "a[4:4:2]"), tgcInvalidVectorValue, msg49);
    // A range of 2^32 bits cannot be counted.
    EXPECT_THROW_MSG(tgVectorName(native, "a[0:4294967295]"), tgcInvalidVectorValue, msg49);
    EXPECT_THROW_MSG(tgVectorName(native, "a[9][0:6]"), tgcInvalidNameSyntax, msg42("a[9][0:6]"));
    EXPECT_THROW_MSG(tgVectorName(native, ""), tgcInvalidNameLength, msg41);

    // Base text with a range: the range check comes before reading.
    tgVectorName v(native, "x/y", 3, 0, 1);
    EXPECT_EQ(text(v), "x/y[3:0]");
    EXPECT_THROW_MSG(tgVectorName(native, nullptr, 0, 1, 1), tgcInvalidNameLength, msg41);
    EXPECT_THROW_MSG(tgVectorName(native, "a:b", 0, 4, 0), tgcInvalidVectorValue, msg49);
    EXPECT_THROW_MSG(tgVectorName(native, "a[0][1]", 0, 4, 1), tgcInvalidNameSyntax, msg42("a[0][1]"));
    // baseOnly reading ignores a range in the text.
    EXPECT_EQ(text(tgVectorName(native, "a[1:2]", 4, 6, 1)), "a[4:6]");

    tgScalarName base(native, "p/q");
    EXPECT_EQ(text(tgVectorName(base, 0, 7, 1)), "p/q[0:7]");
    EXPECT_THROW_MSG(tgVectorName(base, 2, 2, 3), tgcInvalidVectorValue, msg49);

    tgScalarName out(native, "zz/yy/xx");
    v.getBaseName(out);
    EXPECT_EQ(text(out), "x/y");
    tgString s;
    v.getBaseName(s);
    EXPECT_EQ(str(s), "x/y");

    // init with baseOnly keeps the range; without it reads and checks it.
    v.init(native, "m", 1);
    EXPECT_EQ(text(v), "m[3:0]");
    v.init(native, "n[1:8:7]", 0);
    EXPECT_EQ(text(v), "n[1:8:7]");
    EXPECT_THROW_MSG(v.init(native, "n[1:1:7]", 0), tgcInvalidVectorValue, msg49);

    tgVectorName w;
    w = tgVectorName(native, "k[1:2]");
    EXPECT_EQ(text(tgVectorName(w)), "k[1:2]");
}

TEST(tgVectorName, BitNames)
{
    const struct {
        const char* vector;
        unsigned bit;
        const char* name;  // null: out of range
    } cases[] = {
        {"a[0:9:2]", 0, "a[0]"},
        {"a[0:9:2]", 4, "a[8]"},
        {"a[0:9:2]", 5, nullptr},
        {"a[9:0:2]", 0, "a[9]"},
        {"a[9:0:2]", 4, "a[1]"},
        {"a[9:0:2]", 5, nullptr},
        {"a[3:0]", 4, nullptr},
        {"x/a[5:5]", 0, "x/a[5]"},
        {"x/a[5:5]", 1, nullptr},
        // A bit number whose offset wraps 32 bits stays out of range.
        {"a[0:9:2]", 0x80000000u, nullptr},
        {"a[0:9:3]", 0x55555556u, nullptr},
        {"a[9:0:3]", 0x55555556u, nullptr},
    };
    for (const auto& c : cases) {
        tgVectorName v(native, c.vector);
        if (c.name) {
            EXPECT_EQ(bit(v, c.bit), c.name) << c.vector << " bit " << c.bit;
        } else {
            tgString out("untouched");
            EXPECT_THROW_MSG(v.getBitName(native, c.bit, out), tgcBitNotInRangeForName, msg54) << c.vector;
            EXPECT_EQ(str(out), "untouched");
        }
    }
}

TEST(tgVectorBitName, ReadsIndex)
{
    tgVectorBitName b(native, "a/b[0]");
    EXPECT_EQ(b.getNumMembers(), 2u);
    EXPECT_EQ(b.getIndex(), 0u);
    EXPECT_EQ(b.getNumBits(), 1u);
    EXPECT_EQ(text(b), "a/b[0]");
    EXPECT_EQ(tgVectorBitName().getNumBits(), 0u);
    EXPECT_EQ(tgVectorBitName().getIndex(), 0xFFFFFFFFu);

    EXPECT_THROW_MSG(tgVectorBitName(native, "a[0][0]"), tgcInvalidNameSyntax, msg42("a[0][0]"));
    EXPECT_THROW_MSG(tgVectorBitName(native, ""), tgcInvalidNameLength, msg41);
    EXPECT_EQ(text(tgVectorBitName(native, "x/y", 7)), "x/y[7]");
    EXPECT_EQ(text(tgVectorBitName(native, "a[3]", 7)), "a[7]");
    // An index that is negative as a signed number prints as one.
    EXPECT_EQ(text(tgVectorBitName(native, "q", 0xFFFFFFFF)), "q[-1]");

    tgScalarName base(native, "p/q");
    tgVectorBitName c(base, 4);
    EXPECT_EQ(text(c), "p/q[4]");
    tgString s;
    c.getBaseName(native, s);
    EXPECT_EQ(str(s), "p/q");
    c.init(native, "z", 1);
    EXPECT_EQ(text(c), "z[4]");
    c.init(native, "z[9]", 0);
    EXPECT_EQ(text(c), "z[9]");
    tgVectorBitName d;
    d = c;
    EXPECT_EQ(text(d), "z[9]");
}

TEST(tgNameBase, AddHierarchy)
{
    tgScalarName n(native, "a/b");
    n.addHierMem(native, "x", 1);
    EXPECT_EQ(text(n), "a/x/b");

    tgScalarName m(native, "a/b");
    m.addHierPath(tgScalarName(native, "x/y"));
    EXPECT_EQ(text(m), "a/x/y/b");

    tgScalarName k(native, "a/b");
    k.addHierPath(tgVectorBitName(native, "x/y[3]"));
    EXPECT_EQ(text(k), "a/x/y[3]/b");

    tgScalarName self(native, "a/b");
    self.addHierPath(self);
    EXPECT_EQ(text(self), "a/a/b/b");

    tgScalarName one(native, "leaf");
    one.addHierMem(tgNameMem("top", 1));
    EXPECT_EQ(text(one), "top/leaf");

    tgScalarName empty;
    EXPECT_THROW_MSG(empty.addHierMem(native, "x", 1), tgcInvalidName, msg39);
    EXPECT_THROW_MSG(empty.addHierMem(tgNameMem("x", 1)), tgcInvalidName, msg39);

    // A refused member leaves the name as it was.
    tgScalarName keep(native, "a/b");
    EXPECT_THROW_MSG(keep.addHierMem(native, "x:y", 3), tgcInvalidNameChar,
                     "Invalid character ':' in input name: x:y.");
    EXPECT_EQ(text(keep), "a/b");
    EXPECT_THROW_MSG(keep.append(native, "u,v", 3, 0), tgcInvalidNameChar);
    EXPECT_EQ(text(keep), "a/b");
    EXPECT_EQ(keep.getNumMembers(), 2u);
}

TEST(tgNameBase, CaseRule)
{
    const struct {
        const char* a;
        int ca;
        const char* b;
        int cb;
        bool equal;
    } cases[] = {
        {"ABC", 0, "abc", 1, true},  {"ABC", 0, "ABC", 1, false}, {"abc", 1, "ABC", 0, true},
        {"abc", 0, "ABC", 0, true},  {"abc", 1, "ABC", 1, false}, {"abc", 1, "abc", 1, true},
        {"abc", 0, "abcd", 1, false}, {"ab", 0, "abc", 0, false},
        // Only ASCII letters have a case, whatever the locale.
        {"\xC9", 0, "\xE9", 1, false}, {"\xC9", 0, "\xE9", 0, false},
    };
    for (const auto& c : cases) {
        tgScalarName a, b;
        a.append(tgNameMem(c.a, c.ca));
        b.append(tgNameMem(c.b, c.cb));
        EXPECT_EQ(a.isEqual(b), c.equal) << c.a << "/" << c.ca << " vs " << c.b << "/" << c.cb;
    }
    EXPECT_TRUE(tgScalarName().isEqual(tgScalarName()));
    EXPECT_FALSE(tgScalarName(native, "a").isEqual(tgScalarName(native, "a/a")));
}

TEST(tgSimpleName, KindsAndBits)
{
    tgSimpleName e;
    EXPECT_EQ(e.getType(), tgcEmptyNameType);
    EXPECT_EQ(e.getRepeat(), 1u);
    EXPECT_EQ(e.getNumBits(), 0u);
    EXPECT_EQ(text(e), "");

    const struct {
        const char* text;
        tgNameTypeEnum kind;
        tgUInt4 bits;
        tgUInt4 members;
    } cases[] = {
        {"e[7:0]", tgcVectorNameType, 8, 1},
        {"f[4]", tgcVectorBitNameType, 1, 1},
        {"I1/I2", tgcScalarNameType, 1, 2},
    };
    for (const auto& c : cases) {
        tgSimpleName s(native, c.text);
        EXPECT_EQ(s.getType(), c.kind) << c.text;
        EXPECT_EQ(s.getNumBits(), c.bits) << c.text;
        EXPECT_EQ(s.getNumMembers(), c.members) << c.text;
        EXPECT_EQ(text(s), c.text);
    }
    EXPECT_THROW_MSG(tgSimpleName(native, "a,b"), tgcInvalidNameSyntax, msg42("a,b"));
    EXPECT_THROW_MSG(tgSimpleName(native, ""), tgcInvalidNameLength, msg41);
    EXPECT_THROW_MSG(tgSimpleName(native, "a[0:3:0]"), tgcInvalidVectorValue, msg49);
}

TEST(tgSimpleName, RepeatedVectorBits)
{
    // A vector of 5 bits repeated twice has 10 bits; on its own only the
    // bits of one repetition can be named, inside a bundle all ten.
    tgBundleName bundle(tgVectorName(native, "a[0:8:2]"), 2);
    const tgSimpleName& s = bundle[0];
    EXPECT_EQ(s.getNumBits(), 10u);
    EXPECT_THROW_MSG(bit(s, 5), tgcBitNotInRangeForName, msg54);
    EXPECT_EQ(bit(s, 4), "a[8]");
    const char* expected[] = {"a[0]", "a[2]", "a[4]", "a[6]", "a[8]", "a[0]", "a[2]", "a[4]", "a[6]", "a[8]"};
    for (unsigned i = 0; i < 10; ++i) {
        EXPECT_EQ(bit(bundle, i), expected[i]);
    }
    EXPECT_THROW_MSG(bit(bundle, 10), tgcBitNotInRangeForName, msg54);

    tgSimpleName scalar(native, "x");
    EXPECT_EQ(bit(scalar, 0), "x");
    EXPECT_THROW_MSG(bit(scalar, 1), tgcBitNotInRangeForName, msg54);
}

TEST(tgSimpleName, InitAssignAndCompare)
{
    tgBundleName b(native, "3*a/b");
    tgSimpleName s(b[0]);
    EXPECT_EQ(s.getRepeat(), 3u);
    // Same kind: re-read in place, repeat kept.
    s.init(native, "c");
    EXPECT_EQ(text(s), "c");
    EXPECT_EQ(s.getRepeat(), 3u);
    // New kind: repeat back to 1.
    s.init(native, "c[1:2]");
    EXPECT_EQ(s.getType(), tgcVectorNameType);
    EXPECT_EQ(s.getRepeat(), 1u);
    // A failure leaves it empty.
    EXPECT_THROW_MSG(s.init(native, "a,b"), tgcInvalidNameSyntax, msg42("a,b"));
    EXPECT_EQ(s.getType(), tgcEmptyNameType);
    EXPECT_THROW_MSG(s.init(native, "a:b"), tgcInvalidNameChar);
    EXPECT_EQ(s.getType(), tgcEmptyNameType);
    EXPECT_EQ(s.getRepeat(), 1u);

    // Assignment from an empty simple name copies the repeat count only.
    tgSimpleName t(native, "q");
    tgSimpleName empty;
    t = b[0];
    EXPECT_EQ(t.getRepeat(), 3u);
    t = empty;
    EXPECT_EQ(text(t), "a/b");
    EXPECT_EQ(t.getRepeat(), 1u);
    t = tgVectorBitName(native, "r[2]");
    EXPECT_EQ(text(t), "r[2]");

    // Member access.
    EXPECT_EQ(str(b[0][1].getText()), "b");
    EXPECT_THROW_MSG((void)b[0][2], tgcInvalidNameIndex, "Invalid name index.");
    EXPECT_THROW_MSG((void)empty[0], tgcInvalidNameIndex, "Invalid name index.");

    // Equality includes the repeat count; empty names are never equal.
    tgSimpleName one(native, "a/b");
    EXPECT_NE(one, b[0]);
    EXPECT_TRUE(native.isEqual(one, b[0]));
    EXPECT_EQ(one, tgSimpleName(native, "a/b"));
    EXPECT_FALSE(empty == tgSimpleName());
    EXPECT_NE(tgSimpleName(native, "v[1:1]"), tgSimpleName(native, "v[1]"));

    tgSimpleName h(native, "a/b");
    h.addHierMem(native, "top", 3);
    EXPECT_EQ(text(h), "a/top/b");
    EXPECT_THROW_MSG(empty.addHierMem(native, "x", 1), tgcInvalidName, msg39);
    EXPECT_THROW_MSG(empty.addHierPath(tgScalarName(native, "x")), tgcInvalidName, msg39);
}

TEST(tgBundleName, ReadsAndCounts)
{
    const struct {
        const char* text;
        tgUInt4 simple;
        tgUInt4 bits;
        const char* printed;
    } cases[] = {
        {"a,b[0:9:2]", 2, 6, "a,b[0:9:2]"},
        {"2*a,2*b[0],2*c[0:5:3]", 3, 8, "2*a,2*b[0],2*c[0:5:3]"},
        {"a,a", 1, 2, "2*a"},
        {"a,b,a", 3, 3, "a,b,a"},
        {"c[2:2],c[2]", 1, 2, "2*c[2]"},
        {"1*a", 1, 1, "a"},
        {"007x,b", 2, 2, "7x,b"},
        {"3*007x", 1, 3, "3*007x"},
    };
    for (const auto& c : cases) {
        tgBundleName b(native, c.text);
        EXPECT_EQ(b.getNumMembers(), c.simple) << c.text;
        EXPECT_EQ(b.getNumBits(), c.bits) << c.text;
        EXPECT_EQ(text(b), c.printed);
    }
    tgBundleName b(native, "a,b[0:9:2]");
    EXPECT_EQ(bit(b, 1), "b[0]");
    EXPECT_EQ(bit(b, 5), "b[8]");
    EXPECT_THROW_MSG(bit(b, 6), tgcBitNotInRangeForName, msg54);
    EXPECT_THROW_MSG(tgBundleName(native, ""), tgcInvalidNameLength, msg41);
    EXPECT_THROW_MSG(tgBundleName(native, nullptr), tgcInvalidNameLength, msg41);

    // Bits times repeat counts beyond 32 bits: the count saturates, every
    // bit below it is still named correctly.
    tgBundleName huge(native, "1431655766*a[0:2],b");
    EXPECT_EQ(huge.getNumBits(), 0xFFFFFFFFu);
    EXPECT_EQ(huge[0].getNumBits(), 0xFFFFFFFFu);
    EXPECT_EQ(bit(huge, 0xFFFFFFFE), "a[2]");
    EXPECT_EQ(bit(huge, 4), "a[1]");

    tgBundleName bits(native, "2*a[0:1],b");
    std::vector<std::string> seen;
    for (unsigned i = 0; i < bits.getNumBits(); ++i) {
        seen.push_back(bit(bits, i));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a[0]", "a[1]", "a[0]", "a[1]", "b"}));
}

TEST(tgBundleName, AppendMergesWithTheLast)
{
    tgScalarName a(native, "a");
    tgScalarName b(native, "b");
    tgBundleName aa;
    aa.append(a, 1);
    aa.append(a, 1);
    EXPECT_EQ(aa.getNumMembers(), 1u);
    EXPECT_EQ(aa[0].getRepeat(), 2u);

    tgBundleName aba;
    aba.append(a, 1);
    aba.append(b, 1);
    aba.append(a, 1);
    EXPECT_EQ(aba.getNumMembers(), 3u);

    // Single kinds merge only with the same kind; simple names merge a
    // one-bit vector with the same vector bit.
    tgBundleName mixed;
    mixed.append(tgVectorName(native, "v[3:3]"), 1);
    mixed.append(tgVectorBitName(native, "v[3]"), 2);
    EXPECT_EQ(mixed.getNumMembers(), 2u);
    mixed.append(tgSimpleName(native, "v[3:3]"), 4);
    EXPECT_EQ(mixed.getNumMembers(), 2u);
    EXPECT_EQ(mixed[1].getRepeat(), 6u);

    // Growth keeps every simple name.
    tgBundleName many;
    for (int i = 0; i < 40; ++i) {
        many.append(tgScalarName(native, ("n" + std::to_string(i)).c_str()), 1);
    }
    EXPECT_EQ(many.getNumMembers(), 40u);
    EXPECT_EQ(str(many[39][0].getText()), "n39");

    // A repeat count that does not fit is refused, not wrapped.
    tgBundleName big(a, 0xFFFFFFFF);
    EXPECT_THROW_MSG(big.append(a, 1), tgcInvalidRepeat,
                     "Cannot repeat the expression. The repeat value is too large.");
    EXPECT_EQ(big[0].getRepeat(), 0xFFFFFFFFu);
}

TEST(tgBundleName, HierarchyAndCopies)
{
    tgBundleName b(native, "a,b[0]");
    b.addHierMem(native, "top", 3);
    EXPECT_EQ(text(b), "top/a,top/b[0]");

    tgBundleName p(native, "a,b[0]");
    p.addHierPath(tgScalarName(native, "x/y"));
    EXPECT_EQ(text(p), "x/y/a,x/y/b[0]");

    tgBundleName q(native, "a,b[0]");
    q.addHierPath(tgVectorBitName(native, "x/y[2]"));
    EXPECT_EQ(text(q), "x/y[2]/a,x/y[2]/b[0]");
    q.addHierPath(tgVectorBitName());
    EXPECT_EQ(text(q), "x/y[2]/a,x/y[2]/b[0]");

    tgBundleName empty;
    EXPECT_THROW_MSG(empty.addHierMem(native, "top", 3), tgcInvalidName, msg39);
    EXPECT_THROW_MSG(empty.addHierMem(tgNameMem("top", 1)), tgcInvalidName, msg39);

    tgBundleName copy(q);
    EXPECT_EQ(text(copy), text(q));
    tgBundleName assigned(native, "z");
    assigned = b;
    EXPECT_EQ(text(assigned), "top/a,top/b[0]");
    assigned = assigned;
    EXPECT_EQ(text(assigned), "top/a,top/b[0]");

    // init keeps what was read before a failure.
    tgBundleName r(native, "m");
    EXPECT_THROW_MSG(r.init(native, "a,b,,c"), tgcInvalidNameLength, msg41);
    EXPECT_EQ(text(r), "a,b");
}

TEST(tgName, Kinds)
{
    const struct {
        const char* text;
        tgNameTypeEnum kind;
        tgUInt4 bits;
    } cases[] = {
        {"c,d[1],e[7:4]", tgcBundleNameType, 6},
        {"a/b[0:9:2]", tgcVectorNameType, 5},
        {"a/b[3]", tgcVectorBitNameType, 1},
        {"a/b", tgcScalarNameType, 1},
    };
    for (const auto& c : cases) {
        tgName n(native, c.text);
        EXPECT_EQ(n.getType(), c.kind) << c.text;
        EXPECT_EQ(n.getNumBits(), c.bits) << c.text;
        EXPECT_EQ(text(n), c.text);
    }
    EXPECT_THROW_MSG(tgName(native, ""), tgcInvalidNameLength, msg41);
    tgName e;
    EXPECT_EQ(e.getNumBits(), 0u);
    EXPECT_EQ(text(e), "");

    tgName bundle(native, "c,d[1],e[7:4]");
    EXPECT_EQ(bit(bundle, 2), "e[7]");
    tgName scalar(native, "s");
    EXPECT_EQ(bit(scalar, 0), "s");
    EXPECT_THROW_MSG(bit(scalar, 1), tgcBitNotInRangeForName, msg54);
    EXPECT_EQ(bit(tgName(native, "v[2:0]"), 2), "v[0]");
}

TEST(tgName, SimpleNamesAndEquality)
{
    tgBundleName b(native, "3*a/b");
    tgName n(b[0]);
    EXPECT_EQ(n.getType(), tgcScalarNameType);
    EXPECT_EQ(text(n), "a/b");
    EXPECT_TRUE(n == b[0]);
    EXPECT_FALSE(b[0] == tgSimpleName(native, "a/b"));

    EXPECT_FALSE(tgName() == tgName());
    EXPECT_TRUE(tgName() != tgName());

    // Assigning an empty simple or general name leaves the target as it is.
    tgName keep(native, "k");
    keep = tgSimpleName();
    EXPECT_EQ(text(keep), "k");
    keep = tgName();
    EXPECT_EQ(text(keep), "k");
    EXPECT_EQ(tgName(tgSimpleName()).getType(), tgcEmptyNameType);

    // Kind changes through assignment.
    keep = tgVectorName(native, "v[0:1]");
    EXPECT_EQ(keep.getType(), tgcVectorNameType);
    keep = tgBundleName(native, "x,y");
    EXPECT_EQ(text(keep), "x,y");
    keep = tgSimpleName(native, "w[4]");
    EXPECT_EQ(text(keep), "w[4]");
    tgName copy(keep);
    EXPECT_TRUE(copy == keep);

    // Bundles compare with their repeat counts.
    EXPECT_TRUE(tgName(native, "2*a,b") == tgName(native, "a,a,b"));
    EXPECT_FALSE(tgName(native, "2*a,b") == tgName(native, "a,b"));
    EXPECT_FALSE(tgName(native, "a[1]") == tgName(native, "a[1:1]"));
}

TEST(tgName, InitAndHierarchy)
{
    tgName n(native, "a");
    n.init(native, "a,b");
    EXPECT_EQ(n.getType(), tgcBundleNameType);
    n.init(native, "c,d");
    EXPECT_EQ(text(n), "c,d");
    n.init(native, "e[0:2]");
    EXPECT_EQ(text(n), "e[0:2]");
    EXPECT_THROW_MSG(n.init(native, "e[0:2:0]"), tgcInvalidVectorValue, msg49);
    EXPECT_EQ(n.getType(), tgcEmptyNameType);
    EXPECT_THROW_MSG(n.init(native, nullptr), tgcInvalidNameLength, msg41);

    tgName h(native, "a,b[0]");
    h.addHierMem(native, "top", 3);
    EXPECT_EQ(text(h), "top/a,top/b[0]");
    tgName s(native, "leaf");
    s.addHierPath(tgVectorBitName(native, "u[1]"));
    EXPECT_EQ(text(s), "u[1]/leaf");
    s.addHierMem(tgNameMem("m", 1));
    EXPECT_EQ(text(s), "u[1]/m/leaf");
    tgName e;
    e.addHierMem(native, "x", 1);  // nothing, no error
    e.addHierPath(tgScalarName(native, "x"));
    EXPECT_EQ(e.getType(), tgcEmptyNameType);
}
