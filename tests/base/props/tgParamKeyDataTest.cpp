// Parameter keys: order independence of equality and hash, kinds that must
// stay apart, and values that compare equal hashing alike.
#include <gtest/gtest.h>

#include "tgParam.h"
#include "tgParamKeyData.h"

using namespace Tesselgrid_4;

namespace {

tgParam boolP(const char* n, int v)
{
    tgParam p;
    p.setName(n);
    p.setBooleanVal(v);
    return p;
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

TEST(tgParamKeyDataTest, EqualityAndHashOfKeys)
{
    struct Case {
        tgParamArray a, b;
        bool equal;
    } cases[] = {
        {arrayOf({tgParam("a", 1), tgParam("b", "x")}), arrayOf({tgParam("b", "x"), tgParam("a", 1)}), true},
        {arrayOf({tgParam("n", 1)}), arrayOf({boolP("n", 1)}), false},
        {arrayOf({}), arrayOf({}), true},
        {arrayOf({tgParam("z", 0.0)}), arrayOf({tgParam("z", -0.0)}), true},
        {arrayOf({tgParam("z", 0.0f), tgParam("y", 2.5)}), arrayOf({tgParam("y", 2.5), tgParam("z", -0.0f)}),
         true},
        {arrayOf({tgParam("a", 1)}), arrayOf({tgParam("a", 2)}), false},
        {arrayOf({tgParam("a", 1)}), arrayOf({tgParam("a", 1), tgParam("b", 1)}), false},
        {arrayOf({tgParam("p", "T", 3, reinterpret_cast<const tgUInt1*>("abc"))}),
         arrayOf({tgParam("p", "T", 3, reinterpret_cast<const tgUInt1*>("abc"))}), true},
    };
    int k = 0;
    for (const Case& c : cases) {
        tgParamKeyData ka(c.a), kb(c.b);
        EXPECT_EQ(ka == kb, c.equal ? 1 : 0) << k;
        EXPECT_EQ(kb == ka, c.equal ? 1 : 0) << k;
        if (c.equal) {
            EXPECT_EQ(tgParamKeyData::hash(ka), tgParamKeyData::hash(kb)) << k;
        }
        k++;
    }
    // Integer and boolean of one name and value differ in order and hash.
    tgParamKeyData i(arrayOf({tgParam("n", 1)})), b(arrayOf({boolP("n", 1)}));
    EXPECT_NE(tgParamKeyData::hash(i), tgParamKeyData::hash(b));
    tgParamKeyData empty(arrayOf({}));
    EXPECT_EQ(tgParamKeyData::hash(empty), 0u);
}

TEST(tgParamKeyDataTest, SortsByKindThenNameAndOwnsCopies)
{
    tgParamArray a = arrayOf({tgParam("b", 1.0), tgParam("c", 1), tgParam("a", 1.0), tgParam("a", 1)});
    tgParamKeyData key(a);
    a[0].setIntVal(7);  // the key holds its own copies
    ASSERT_EQ(key.getNumElements(), 4u);
    const char* names[] = {"a", "c", "a", "b"};  // integers first, then doubles
    for (tgUInt4 i = 0; i < 4; i++) {
        EXPECT_STREQ(key[i]->getName(), names[i]);
    }
    EXPECT_EQ(key[3]->getDoubleVal(), 1.0);
}

TEST(tgParamKeyDataTest, ByteHash)
{
    for (tgUInt4 b : {0u, 1u, 200u, 255u}) {
        tgUInt1 byte = static_cast<tgUInt1>(b);
        EXPECT_EQ(tgParamKeyData::hash(0, &byte, 1), 1446209u * b);
    }
    const tgUInt1 two[2] = {1, 2};
    // Last byte first: h = (0 + 733*2)*1973, then (h + 733*1)*1973.
    tgUInt4 h = 733u * 2u * 1973u;
    h = (h + 733u) * 1973u;
    EXPECT_EQ(tgParamKeyData::hash(0, two, 2), h);
    EXPECT_EQ(tgParamKeyData::hash(99, two, 0), 99u);
}
