// Parameters and parameter arrays: kinds and names, deep copies across kind
// changes, equality and ordering, and name-wise array equality.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgParam.h"

using namespace Tesselgrid_4;

namespace {

tgParam intP(const char* n, int v) { return tgParam(n, static_cast<tgInt4>(v)); }
tgParam boolP(const char* n, int v)
{
    tgParam p;
    p.setName(n);
    p.setBooleanVal(v);
    return p;
}
tgParam timeP(const char* n, tgInt8 v)
{
    tgParam p;
    p.setName(n);
    p.setTimeVal(v);
    return p;
}
tgParam appP(const char* n, const char* type, const char* bytes)
{
    return tgParam(n, type, static_cast<tgUInt4>(std::strlen(bytes)),
                   reinterpret_cast<const tgUInt1*>(bytes));
}

tgParamArray arrayOf(std::initializer_list<tgParam> ps)
{
    tgParamArray a(0);
    for (const tgParam& p : ps) {
        a.append(p);
    }
    return a;
}

}  // namespace

TEST(tgParamTest, KindNamesRoundTripAndRejectOthers)
{
    const char* names[] = {"intParam",    "floatParam",   "stringParam", "appParam",
                           "doubleParam", "booleanParam", "timeParam"};
    for (tgUInt4 i = 0; i < 7; i++) {
        tgParamType t{tgString(names[i])};
        EXPECT_EQ(static_cast<tgUInt4>(static_cast<tgParamTypeEnum>(t)), i);
        EXPECT_STREQ(t.getName(), names[i]);
    }
    for (const char* bad : {"IntParam", "", "intparam", "timeParam "}) {
        EXPECT_THROW_MSG(tgParamType t{tgString(bad)}, tgcInvalidParamTypeName) << bad;
    }
}

TEST(tgParamTest, GettersCheckKind)
{
    tgParam p = intP("n", 5);
    EXPECT_EQ(p.getIntVal(), 5);
    EXPECT_THROW_MSG(p.getFloatVal(), tgcParamTypeMismatch);
    EXPECT_THROW_MSG(p.getBooleanVal(), tgcParamTypeMismatch);
    EXPECT_THROW_MSG(p.getDoubleVal(), tgcParamTypeMismatch);
    EXPECT_THROW_MSG(p.getAppValSize(), tgcParamTypeMismatch);
    tgString s("keep");
    EXPECT_THROW_MSG(p.getStringVal(s), tgcParamTypeMismatch);
    p.getAppType(s);  // other kind: unchanged, no error
    EXPECT_STREQ(s, "keep");
    EXPECT_EQ(p.getIntVal(), 5);
}

TEST(tgParamTest, SettersReleaseOldKindAndCopiesAreDeep)
{
    tgParam p = appP("a", "T", "ABC");
    p.setStringVal("text");  // releases bytes and type (ASan checks the leak)
    tgString s;
    p.getStringVal(s);
    EXPECT_STREQ(s, "text");
    p.setStringVal(s);  // from a copy of its own text

    tgParam q;
    q.setAppType("X");  // on an integer: an empty application value
    EXPECT_EQ(q.getType(), tgcAppParamType);
    EXPECT_EQ(q.getAppValSize(), 0u);
    q.setAppVal(2, reinterpret_cast<const tgUInt1*>("hi"));  // keeps the type
    q.getAppType(s);
    EXPECT_STREQ(s, "X");

    tgParam r(q);
    q.setIntVal(1);
    unsigned char buf[2];
    r.getAppVal(buf);
    EXPECT_EQ(std::memcmp(buf, "hi", 2), 0);
    r = r;  // self-assignment keeps the value
    EXPECT_EQ(r.getAppValSize(), 2u);
    r = tgParam("s", "str");
    r.getStringVal(s);
    EXPECT_STREQ(s, "str");
}

TEST(tgParamTest, EqualityByKindNameValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        tgParam a, b;
        int equal;
    } cases[] = {
        {intP("a", 1), intP("b", 1), 0},
        {intP("n", 1), boolP("n", 1), 0},
        {boolP("n", 1), boolP("n", 2), 0},
        {tgParam("f", nan), tgParam("f", nan), 0},
        {tgParam("f", 0.0f), tgParam("f", -0.0f), 1},
        {tgParam("d", 1.5), tgParam("d", 1.5), 1},
        {timeP("t", 1LL << 40), timeP("t", (1LL << 40) + 1), 0},
        {appP("x", nullptr, "ABC"), appP("x", "", "ABC"), 1},
        {appP("x", "T", "ABC"), appP("x", "U", "ABC"), 0},
        {appP("x", "T", "AB"), appP("x", "T", "ABC"), 0},
        {tgParam("s", "v"), tgParam("s", "v"), 1},
        {tgParam("s", "v"), tgParam("S", "v"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.getName().getData();
    }
}

TEST(tgParamTest, CompareOrdersWithoutWrapping)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        tgParam a, b;
        int sign;
    } cases[] = {
        {tgParam("a", 9.0), intP("b", 0), -1},
        {intP("n", INT_MIN), intP("n", INT_MAX), -1},  // would wrap by subtraction
        {intP("n", INT_MAX), intP("n", -1), 1},
        {boolP("n", 2), boolP("n", 1), 1},
        {timeP("t", 1LL << 32), timeP("t", 0), 1},  // low 32 bits of the difference are 0
        {timeP("t", 0), timeP("t", (1LL << 32) + 5), -1},
        {tgParam("f", nan), tgParam("f", nan), 0},
        {tgParam("f", 1.0f), tgParam("f", 2.0f), -1},
        {intP("k", 0), tgParam("k", 0.0f), -1},  // kind order
        {appP("x", "T", "AB"), appP("x", "T", "ABC"), -1},
        {appP("x", "T", "ABD"), appP("x", "T", "ABC"), 1},
        {tgParam("s", "b"), tgParam("s", "a"), 1},
    };
    for (const Case& c : cases) {
        int r = c.a.compare(c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.getName().getData();
    }
}

TEST(tgParamTest, ArraysCompareByName)
{
    struct Case {
        tgParamArray a, b;
        bool equal;
    } cases[] = {
        {arrayOf({intP("a", 1), intP("b", 2)}), arrayOf({intP("b", 2), intP("a", 1)}), true},
        {arrayOf({intP("a", 1), intP("a", 1)}), arrayOf({intP("a", 1), intP("b", 2)}), true},
        {arrayOf({intP("a", 1)}), arrayOf({intP("a", 1), intP("b", 2)}), false},
        {arrayOf({intP("a", 1), intP("b", 2)}), arrayOf({intP("a", 1), intP("b", 3)}), false},
        {arrayOf({intP("a", 1), intP("b", 2)}), arrayOf({intP("a", 1), intP("c", 2)}), false},
        {arrayOf({}), arrayOf({}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(tgParamTest, ArrayFindAndCopy)
{
    tgParamArray a(10);
    a.append(intP("x", 1));
    a.append(intP("x", 2));
    a.append(tgParam("y", "s"));
    tgParam r = intP("keep", 7);
    EXPECT_EQ(a.find(tgString("x"), r), 1);
    EXPECT_EQ(r.getIntVal(), 1);
    EXPECT_EQ(a.find(tgString("z"), r), 0);
    EXPECT_EQ(r.getIntVal(), 1);

    tgParamArray b(a);
    EXPECT_EQ(b.getSize(), 3u);
    EXPECT_EQ(b.getNumElements(), 3u);
    a[2].setIntVal(0);
    tgString s;
    b[2].getStringVal(s);
    EXPECT_STREQ(s, "s");
}
