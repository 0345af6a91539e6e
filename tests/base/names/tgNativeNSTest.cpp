// The native name space: kinds, reading and printing, errors, comparisons,
// record printing, and a round-trip property over generated texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameRecordTestUtil.h"
#include "tgNativeNS.h"

using namespace Tesselgrid_4;
using namespace tgNameTestUtil;

namespace {

const tgNativeNS native;

std::string print(const tgName& n)
{
    tgString out;
    n.get(native, out);
    return str(out);
}

std::string printRecord(const tgName& n)
{
    tgNameTestUtil::NameRecord rec(n);
    tgString out;
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    native.get(rec.data(), out, pos);
    return str(out);
}

}  // namespace

TEST(tgNativeNS, RoundTripsAndKinds)
{
    const struct {
        const char* text;
        tgNameTypeEnum kind;
    } cases[] = {
        {"a[0]/b/c", tgcScalarNameType},
        {"a#5b/b/c", tgcScalarNameType},
        {"a[0]/c[5]", tgcVectorBitNameType},
        {"a/b/c[5]", tgcVectorBitNameType},
        {"a[0]/b/c[5:10:2]", tgcVectorNameType},
        {"a/b/c[5:10:2]", tgcVectorNameType},
        {"2*a,2*b[0],2*c[0:5:3]", tgcBundleNameType},
        {"a,b", tgcBundleNameType},
        {"a#2fb", tgcScalarNameType},
        {"a#2Fb", tgcScalarNameType},
        {"x.y-z_!%$ w", tgcScalarNameType},
        {"\x01\xe9\xff", tgcScalarNameType},
        {"a[]/b", tgcScalarNameType},
        {"a[007]/b[3]", tgcVectorBitNameType},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(native.getType(c.text), c.kind) << c.text;
        tgName n(native, c.text);
        EXPECT_EQ(n.getType(), c.kind) << c.text;
        EXPECT_EQ(print(n), c.text);
        EXPECT_EQ(printRecord(n), c.text);
    }
    EXPECT_EQ(native.getType(""), tgcEmptyNameType);
    EXPECT_EQ(native.getType(nullptr), tgcEmptyNameType);
    // Only a few characters decide the kind; nothing is validated.
    EXPECT_EQ(native.getType("*"), tgcBundleNameType);
    EXPECT_EQ(native.getType("]"), tgcVectorBitNameType);
    EXPECT_EQ(native.getType("::"), tgcVectorNameType);
}

TEST(tgNativeNS, Canonicalised)
{
    // Texts whose name prints differently: numbers lose leading zeros, a
    // vector of one bit prints like a vector bit, a step of 1 and a repeat
    // count of 1 are implied, equal neighbours of a bundle merge.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"a[007]", "a[7]"},        {"a[5:5]", "a[5]"},       {"a[5:5:1]", "a[5]"},       {"a[0:3:1]", "a[0:3]"},
        {"a[03:010:02]", "a[3:10:2]"}, {"1*a", "a"},         {"a,a", "2*a"},             {"2*a,3*a,b", "5*a,b"},
        {"02*a,b", "2*a,b"},       {"007x,b", "7x,b"},       {"000,b", "0,b"},           {"a[1:1],a[1]", "2*a[1]"},
        {"0*a,b", "0*a,b"},        {"0*a,a", "a"},
    };
    for (const auto& c : cases) {
        tgName n(native, c.text);
        EXPECT_EQ(print(n), c.printed) << c.text;
        EXPECT_EQ(printRecord(n), c.printed) << c.text;
    }
}

TEST(tgNativeNS, Errors)
{
    const ReadError cases[] = {
        {any, "a//b", tgcInvalidNameLength, empty41},
        {any, "/a", tgcInvalidNameLength, empty41},
        {any, "a/", tgcInvalidNameLength, empty41},
        {any, "a#41", tgcInvalidCharFollowingHexChar,
         "Input name (or member): a#41 has improper character 'A' following hex character."},
        {any, "a#4", tgcInvalidCharFollowingHexChar, ""},
        {any, "a#00b", tgcInvalidCharFollowingHexChar, ""},
        {any, "a#zz", tgcInvalidCharFollowingHexChar, ""},
        {any, "a#", tgcInvalidCharFollowingHexChar, ""},
        {scalar, "a:b", tgcInvalidNameChar, "Invalid character ':' in input name: a:b."},
        {scalar, "a]b", tgcInvalidNameChar, "Invalid character ']' in input name: a]b."},
        {scalar, "x/a*b", tgcInvalidNameChar, "Invalid character '*' in input name: a*b."},
        {vbit, "a[1x", tgcInvalidBusSyntax, msg(bus121, "a[1x")},
        {vector, "a[1:4x", tgcInvalidBusSyntax, msg(bus121, "a[1:4x")},
        {vbit, "a[8:9]", tgcInvalidBusSyntax, msg(bus121, "a[8:9]")},
        {any, "A[0]X", tgcInvalidBusSyntax, msg(bus121, "A[0]X")},
        {vbit, "a[1", tgcInvalidBusSyntax, msg(bus121, "a[1")},
        {vbit, "a", tgcInvalidBusSyntax, msg(bus121, "a")},
        {vector, "a", tgcInvalidBusSyntax, msg(bus121, "a")},
        {vector, "a[1:2:3:4]", tgcInvalidBusSyntax, msg(bus121, "a[1:2:3:4]")},
        {vector, "a[1:x]", tgcInvalidNumberSyntax,
         msg("Input name (or member) section: %s contains invalid syntax.  Number expected.", "x]")},
        {vector, "a[9][0:6]", tgcInvalidNameSyntax, msg(syntax42, "a[9][0:6]")},
        {vbit, "a[0][0]", tgcInvalidNameSyntax, msg(syntax42, "a[0][0]")},
        {any, "a[4294967296]", tgcInvalidNumberSyntax, ""},
        {any, "a[0:4294967296]", tgcInvalidNumberSyntax, ""},
        {any, "a,,b", tgcInvalidNameLength, empty41},
        {any, "a,", tgcInvalidNameLength, empty41},
        {any, ",a", tgcInvalidNameLength, empty41},
        {any, "2*", tgcInvalidNameLength, empty41},
        {any, "a,b:c", tgcInvalidNameChar, ""},
        {any, "a,*b", tgcInvalidNameSyntax, msg(syntax42, "*b")},
        {any, "4294967296*a", tgcInvalidRepeat, "Cannot repeat the expression. The repeat value is too large."},
        {any, "4294967295*a,a", tgcInvalidRepeat, ""},
    };
    expectReadErrors(native, cases);
    // A repeat count that fits is kept exactly and printed unsigned.
    tgName big(native, "4294967295*a");
    EXPECT_EQ(print(big), "4294967295*a");
    EXPECT_EQ(printRecord(big), "4294967295*a");
}

TEST(tgNativeNS, Members)
{
    tgString out;
    int caseFlag = 0;
    native.getInternalMember("ab/cd", out, caseFlag, 2, 0);
    EXPECT_EQ(str(out), "ab");
    EXPECT_EQ(caseFlag, 1);
    native.getInternalMember("b[12]xyz", out, caseFlag, 5, 0);
    EXPECT_EQ(str(out), "b[12]");
    EXPECT_THROW_MSG(native.getInternalMember("b[12]", out, caseFlag, 4, 0), tgcInvalidBusSyntax);
    EXPECT_THROW_MSG(native.getInternalMember("ab", out, caseFlag, 0, 0), tgcInvalidNameLength, empty41);
    // An escape must lie inside the member.
    EXPECT_THROW_MSG(native.getInternalMember("a#2f", out, caseFlag, 3, 0), tgcInvalidCharFollowingHexChar);

    // Printing lowers case-insensitive members, escapes included.
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    native.getMember("AbC#2F", 0, out, pos, 0);
    EXPECT_EQ(str(out), "abc#2f");
    native.getMember("XY", 1, out, pos, 0);
    EXPECT_EQ(str(out), "abc#2fXY");
    native.getMember("\xC9", 0, out, pos, 0);
    EXPECT_EQ(str(out), "abc#2fXY\xC9");
}

TEST(tgNativeNS, Comparisons)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"FOO", "boo", false},      {"FOO", "foo", false},        {"FOO[5]", "foo[5]", false},
        {"foo[5]", "foo[6]", false}, {"foo[0:5]", "foo[2:5]", false}, {"foo[0:5]", "foo[0:5:1]", true},
        {"a/b", "a/b", true},       {"a/b", "a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(native.isEqual(tgName(native, c.a), tgName(native, c.b)), c.equal) << c.a << " vs " << c.b;
    }
    // A case-insensitive member from another name space equals a native one
    // that differs only in case, in either order.
    tgScalarName insensitive;
    insensitive.append(tgNameMem("FoO", 0));
    tgScalarName sensitive(native, "fOo");
    EXPECT_TRUE(native.isEqual(insensitive, sensitive));
    EXPECT_TRUE(native.isEqual(sensitive, insensitive));
    EXPECT_FALSE(native.isEqual(tgNameMem("fOo", 0), tgNameMem("fOox", 1)));
    EXPECT_FALSE(native.isEqual(tgNameMem("\xC9", 0), tgNameMem("\xE9", 0)));

    // A one-bit vector equals the vector bit of the same members, both ways.
    tgVectorName v(native, "a[5:5:1]");
    tgVectorBitName b(native, "a[5]");
    tgString out;
    v.get(native, out);
    EXPECT_EQ(str(out), "a[5]");
    EXPECT_TRUE(native.isEqual(v, b));
    EXPECT_TRUE(native.isEqual(tgName(v), tgName(b)));
    EXPECT_TRUE(native.isEqual(tgName(b), tgName(v)));
    EXPECT_FALSE(native.isEqual(tgVectorName(native, "a[5:6]"), b));
}

TEST(tgNativeNS, RecordWithManyMembers)
{
    // The record's member count is read from 16 bits: 256 and 300 members
    // print completely.
    for (int n : {255, 256, 300}) {
        std::string t;
        for (int i = 0; i < n; ++i) {
            t += (i ? "/" : "") + std::to_string(i) + "m";
        }
        std::string vbit = t + "[3]";
        EXPECT_EQ(printRecord(tgName(native, t.c_str())), t);
        EXPECT_EQ(printRecord(tgName(native, vbit.c_str())), vbit);
    }
    // Members of a record keep their own case flags.
    tgScalarName s;
    s.append(tgNameMem("AB", 0));
    s.append(tgNameMem("CD", 1));
    EXPECT_EQ(printRecord(tgName(s)), "ab/CD");
}

// ---------------------------------------------------------------------------
// Round-trip property: random native texts are read into a name and printed
// back; the result must be the canonical text computed independently.
//
// Documented non-invertible readings that the generator accounts for in the
// expected canonical text (they are not failures):
//   - numbers of an index, range or repeat count lose leading zeros, and so
//     do leading digits of the first member of a bundle's simple name when it
//     has no repeat prefix ("007x,b" reads as "7x,b");
//   - a step of 1 is never printed, and a vector whose start equals its stop
//     prints like a vector bit ("a[5:5:1]" -> "a[5]");
//   - a repeat count of 1 is implied ("1*a" -> "a");
//   - adjacent equal simple names of a bundle merge, adding their repeat
//     counts ("a,2*a" -> "3*a"; a one-bit vector merges with the same bit).
// For the same reason a canonical bundle text is not always a fixed point:
// "1*061x,61x" prints "061x,61x", whose first member then reads as "61x".
// Excluded from generation:
//   - indexes, starts, stops and steps of 2^31 or more: they print as
//     negative numbers, which no reader accepts;
//   - a leaf ending in a bus index inside a vector or vector-bit text, and
//     texts with a step above 1 where start equals stop (both are errors).
namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : rng(seed) {}

    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); }
    bool chance(unsigned percent) { return pick(100) < percent; }

    // A number written with optional leading zeros; returns the value's
    // canonical digits through canon.
    std::string number(unsigned value, std::string& canon)
    {
        canon = std::to_string(value);
        return std::string(chance(15) ? 1 + pick(2) : 0, '0') + canon;
    }

    unsigned smallValue()
    {
        switch (pick(4)) {
        case 0:
            return pick(10);
        case 1:
            return pick(1000);
        case 2:
            return 0x7FFFFFF0u + pick(16);
        default:
            return pick(0x7FFFFFFF);
        }
    }

    // One member in native (internal) form; a bus index only when allowed.
    std::string member(bool busIndex)
    {
        static const char* const escapes[] = {"#23", "#2f", "#3a", "#2c", "#2a", "#5b", "#5d", "#2F", "#3A", "#5B"};
        static const char plain[] = "abcXYZ019_.-!%$ ~\"'\\()<>{}|=+?@`^&;";
        std::string m;
        unsigned len = 1 + pick(6);
        for (unsigned i = 0; i < len; ++i) {
            switch (pick(10)) {
            case 0:
                m += escapes[pick(10)];
                break;
            case 1:
                // Control and high bytes are plain characters.
                m += static_cast<char>(pick(2) ? 1 + pick(31) : 128 + pick(128));
                break;
            default:
                m += plain[pick(sizeof plain - 1)];
                break;
            }
        }
        if (busIndex && chance(20)) {
            m += "[" + std::string(chance(10) ? "" : std::string(chance(20) ? "0" : "") + std::to_string(pick(100))) + "]";
        }
        return m;
    }

    // A simple name: its input text and canonical text.
    void simple(std::string& in, std::string& canon)
    {
        unsigned n = 1 + pick(chance(5) ? 300 : 4);
        in.clear();
        for (unsigned i = 0; i < n; ++i) {
            if (i) {
                in += "/";
            }
            in += member(i + 1 < n);
        }
        canon = in;
        switch (pick(3)) {
        case 0:  // scalar
            break;
        case 1: {  // vector bit
            std::string c;
            std::string w = number(smallValue(), c);
            in += "[" + w + "]";
            canon += "[" + c + "]";
            break;
        }
        default: {  // vector
            unsigned start = smallValue();
            unsigned stop = chance(15) ? start : smallValue();
            unsigned step = start == stop ? 1 : (chance(40) ? 1 : 1 + pick(chance(50) ? 5 : 0x7FFFFFFE));
            std::string cs, cp, cst;
            std::string ws = number(start, cs);
            std::string wp = number(stop, cp);
            std::string wst = number(step, cst);
            // The stop is always written: "[n]" without a colon is a
            // vector bit, not a vector.
            bool writeStep = step != 1 || chance(30);
            in += "[" + ws + ":" + wp;
            if (writeStep) {
                in += ":" + wst;
            }
            in += "]";
            canon += "[" + cs;
            if (stop != start) {
                canon += ":" + cp;
                if (step != 1) {
                    canon += ":" + cst;
                }
            }
            canon += "]";
            break;
        }
        }
    }

    // A whole text and its canonical form.
    void text(std::string& in, std::string& canon)
    {
        if (!chance(40)) {
            simple(in, canon);
            return;
        }
        // At least two simple names, so that the text is a bundle even
        // without a repeat prefix.
        unsigned n = 2 + pick(5);
        struct Item {
            std::string canon;
            tgUInt8 repeat;
        };
        std::vector<Item> items;
        in.clear();
        for (unsigned i = 0; i < n; ++i) {
            std::string si, sc;
            // Repeat an earlier simple name now and then, so that merging
            // is exercised.
            if (i && chance(25)) {
                sc = items.back().canon;
                si = sc;
            } else {
                simple(si, sc);
                if (chance(15)) {
                    std::string digits = std::string(1 + pick(2), '0') + std::to_string(pick(20));
                    si = digits + si;
                    sc = digits + sc;
                }
            }
            tgUInt8 repeat = 1;
            std::string prefix;
            if (chance(40)) {
                std::string c;
                repeat = chance(5) ? 0 : chance(5) ? 0xFFFFFFFFu / 8 : 1 + pick(9);
                prefix = number(static_cast<unsigned>(repeat), c) + "*";
            } else {
                // Leading zeros of a member are dropped without a prefix.
                size_t z = 0;
                while (z + 1 < sc.size() && sc[z] == '0' && sc[z + 1] >= '0' && sc[z + 1] <= '9') {
                    ++z;
                }
                sc = sc.substr(z);
            }
            if (i) {
                in += ",";
            }
            in += prefix + si;
            if (!items.empty() && items.back().canon == sc) {
                items.back().repeat += repeat;
            } else {
                items.push_back({sc, repeat});
            }
        }
        canon.clear();
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) {
                canon += ",";
            }
            if (items[i].repeat != 1) {
                canon += std::to_string(items[i].repeat) + "*";
            }
            canon += items[i].canon;
        }
    }

private:
    std::mt19937 rng;
};

}  // namespace

namespace {

bool hasZeroLedMember(const std::string& canon)
{
    if (canon.find_first_of(",*") == std::string::npos) {
        return false;
    }
    for (size_t at = 0; at != std::string::npos;) {
        size_t next = canon.find(',', at);
        std::string item = canon.substr(at, next == std::string::npos ? next : next - at);
        if (item.find('*') == std::string::npos && item.size() > 1 && item[0] == '0' && item[1] >= '0' &&
            item[1] <= '9') {
            return true;
        }
        at = next == std::string::npos ? next : next + 1;
    }
    return false;
}

}  // namespace

TEST(tgNativeNS, RoundTripProperty)
{
    Generator gen(20261217);
    for (int i = 0; i < 4000; ++i) {
        std::string in, canon;
        gen.text(in, canon);
        try {
            tgName n(native, in.c_str());
            std::string out = print(n);
            ASSERT_EQ(out, canon) << "case " << i << " input " << in;
            ASSERT_EQ(printRecord(n), canon) << "case " << i << " input " << in;
            // The canonical text is a fixed point, unless a simple name of a
            // bundle printed without a repeat count starts with a zero and a
            // digit.
            if (!hasZeroLedMember(canon)) {
                tgName again(native, canon.c_str());
                ASSERT_EQ(print(again), canon) << "case " << i;
            }
        } catch (const tgError& e) {
            FAIL() << "case " << i << " input " << in << ": " << e.getMsg().getData();
        }
    }
}
