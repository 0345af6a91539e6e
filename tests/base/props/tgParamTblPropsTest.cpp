// Parameter chains written onto an owner as properties and gathered back,
// and chains matched against each other by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tgParam.h"
#include "tgParamNameMap.h"
#include "tgParamTbl.h"
#include "tgPropTestUtil.h"
#include "tgRangeProp.h"
#include "tgScalarProp.h"
#include "tgStringTbl.h"

using namespace Tesselgrid_4;
using namespace tgPropTest;

namespace {

class TestParamTbl : public tgParamTbl {
public:
    using tgParamTbl::tgParamTbl;
    tgUInt4 mapOwnerType(tgUInt4) const override { return 0; }
    tgUInt4 unmapOwnerType(tgParamObjTypeEnum c) const override { return c; }
    [[noreturn]] void reportInvalidDataTypeForParam(const tgParam&) override { throw tgError(tgcParamTypeMismatch); }
    [[noreturn]] void reportParamNotFound() override { throw tgError(tgcInvalidParamTypeName); }
};

tgParam boolP(const char* n, int v)
{
    tgParam p;
    p.setName(n);
    p.setBooleanVal(v);
    return p;
}

struct ParamProps : PropFixture {
    // The parameter table is not a slot of the test kind: it lives beside it.
    TestParamTbl params{&db, 7, 99};
    PropDB other;

    // A chain in array order whose entries are given unless named in plain.
    tgUInt4 chain(std::initializer_list<tgParam> ps, std::vector<std::string> plain = {})
    {
        std::vector<tgParam> v(ps);
        tgUInt4 first = tgNullIndex;
        for (size_t k = v.size(); k-- > 0;) {
            tgUInt4 i = params.addOne(0, 0, v[k], first);
            if (std::find(plain.begin(), plain.end(), v[k].getName().getData()) != plain.end())
                params.setGiven(i, false);
        }
        return first;
    }
    std::string props(tgObject* o)
    {
        std::vector<std::string> items;
        tgCollection<tgProp, tgObject> c(o);
        tgIter<tgProp> it(c);
        while (tgProp* p = it.getNext()) {
            tgString n, v;
            p->getName(n);
            p->getValue(v);
            items.push_back(std::string(n.getData()) + ":" + std::to_string(p->getSubType()) + "=" + v.getData() + " ");
        }
        std::sort(items.begin(), items.end());
        std::string s;
        for (const std::string& i : items)
            s += i;
        return s;
    }
    std::string names(const tgParamArray& a)
    {
        std::string s;
        for (tgUInt4 i = 0; i < a.getNumElements(); i++)
            s += std::string(a[i].getName().getData()) + " ";
        return s;
    }
    std::vector<std::string> keys(const tgParamNameMap& m)
    {
        std::vector<std::string> v;
        tgUInt8 name;
        tgUInt4 entry;
        for (tgParamNameMap::Iter it = m.begin(); it.getNext(name, entry);)
            v.push_back(params.getStrings()->getText(name));
        std::sort(v.begin(), v.end());
        return v;
    }
    tgUInt8 ref(const char* n) { return params.getStrings()->add(n); }
};

}  // namespace

TEST_F(ParamProps, ConvertToPropsWritesGivenParametersOnly)
{
    tgUInt4 i = owners->create();
    tgObject* o = owner(i);
    tgUInt4 first = chain({tgParam("w", 2), tgParam("l", 3)}, {"l"});
    params.convertToProps(first, i, 1, tgDomain(tgcBlockDomain), 1);
    EXPECT_EQ(props(o), "w:0=2 ");

    // A string property w gives way to the integer; an equal value stays.
    tgUInt4 j = owners->create();
    tgObject* o2 = owner(j);
    tgStringProp::create(o2, "w", "text");
    tgIntProp* same = tgIntProp::create(o2, "s", 4);
    tgUInt4 all = chain({tgParam("w", 2), tgParam("s", 4), tgParam("d", 1.5), boolP("b", 1)});
    Recorder rec;
    params.convertToProps(all, j, 1, tgDomain(tgcBlockDomain), 1);
    EXPECT_EQ(props(o2), "b:8=true d:6=1.5 s:0=4 w:0=2 ");
    EXPECT_EQ(tgProp::find(o2, "s", 0), same);

    tgIntRangeProp* range = tgIntRangeProp::create(o2, "r", 0, 1, 5);
    tgUInt4 r = chain({tgParam("r", 1)});
    EXPECT_EQ(params.hasMatchingType(r, db.props(), range->getIndex()), 0);
    EXPECT_EQ(params.hasMatchingType(r, db.props(), same->getIndex()), 1);
}

TEST_F(ParamProps, ConvertFromPropsOfAnotherDatabase)
{
    OwnerTbl* theirs = other.owners();
    tgUInt4 i = theirs->create();
    tgObject* o = theirs->getObject(i);
    tgIntProp::create(o, "w", 7);
    tgFloatProp::create(o, "x", 1.5f);
    tgStringProp::create(o, "y", "keep");
    tgUInt4 first = chain({tgParam("w", 0), tgParam("x", 0)});
    tgParamArray a(0);
    params.convertFromProps(i, 1, &other, tgDomain(tgcBlockDomain), first, a, 1);
    ASSERT_EQ(a.getNumElements(), 1u);
    EXPECT_EQ(a.getSize(), 3u);
    EXPECT_STREQ(a[0].getName(), "w");
    EXPECT_EQ(a[0].getIntVal(), 7);
    EXPECT_EQ(props(o), "y:4=keep ");

    // An owner without properties empties the array.
    params.convertFromProps(theirs->create(), 1, &other, tgDomain(tgcBlockDomain), first, a, 1);
    EXPECT_EQ(a.getNumElements(), 0u);
    EXPECT_EQ(a.getSize(), 0u);
}

TEST_F(ParamProps, MapsGatherAndDestroyByName)
{
    tgUInt4 i = owners->create();
    tgObject* o = owner(i);
    tgIntProp::create(o, "a", 1);
    tgStringProp::create(o, "b", "s");
    tgIntProp::create(o, "c", 3);
    tgUInt4 first = chain({tgParam("a", 0), tgParam("b", 0), tgParam("z", 0)}, {"z"});
    tgParamNameMap given, all;
    params.buildParamMap(first, 0, given);
    params.buildParamMap(first, 1, all);
    EXPECT_EQ(keys(given), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(keys(all), (std::vector<std::string>{"a", "b", "z"}));
    tgParamNameMap none;
    params.buildParamMap(chain({tgParam("q", 1)}, {"q"}), 0, none);
    EXPECT_EQ(none.getCount(), 0u);

    tgParamArray a(3);
    params.convertFromProps(i, 1, tgDomain(tgcBlockDomain), all, a);
    EXPECT_EQ(names(a), "a ");  // b is a string property against an integer
    EXPECT_EQ(props(o), "a:0=1 b:4=s c:0=3 ");
    params.destroyProps(i, 1, tgDomain(tgcBlockDomain), all, 1);
    EXPECT_EQ(props(o), "c:0=3 ");

    params.getParams(&all, a);
    EXPECT_EQ(a.getNumElements(), 3u);
    EXPECT_EQ(a.getSize(), 3u);
    params.getParams(&none, a);
    EXPECT_EQ(a.getSize(), 0u);
}

TEST_F(ParamProps, MatchParamsSplitsAChain)
{
    // Map {a: integer, b: integer, d: any}.
    tgUInt4 declared = chain({tgParam("a", 0), tgParam("b", 0), tgParam("d", "x")});
    tgParamNameMap map;
    params.buildParamMap(declared, 1, map);
    tgUInt4 first = chain({tgParam("a", 5), tgParam("b", 1.5f), tgParam("c", 2)}, {"c"});

    tgParamNameMap missing, remaining;
    remaining.insert(ref("kept"), 0);
    tgParamArray a(3);
    params.matchParams(first, map, missing, remaining, a);
    EXPECT_EQ(names(a), "a ");
    EXPECT_EQ(a[0].getIntVal(), 5);
    EXPECT_EQ(keys(missing), (std::vector<std::string>{"b"}));
    EXPECT_EQ(keys(remaining), (std::vector<std::string>{"b", "d", "kept"}));

    tgParamNameMap onlyMissing;
    params.matchParams(first, map, onlyMissing);
    EXPECT_EQ(onlyMissing.getCount(), 0u);  // a and b are named; c is not given
    tgParamNameMap small;
    small.insert(ref("a"), 0);
    params.matchParams(first, small, onlyMissing);
    EXPECT_EQ(keys(onlyMissing), (std::vector<std::string>{"b"}));
}

TEST(tgParamNameMapTest, InsertKeepsAndAssignmentReplaces)
{
    tgParamNameMap a, b;
    EXPECT_TRUE(a.insert(10, 1));
    EXPECT_FALSE(a.insert(10, 2));
    EXPECT_EQ(a.find(10), 1u);
    a.insert(20, 3);
    b.insert(10, 9);
    b.insert(30, 4);
    a = b;
    EXPECT_EQ(a.find(10), 9u);
    EXPECT_EQ(a.find(20), 3u);
    EXPECT_EQ(a.find(30), 4u);
    EXPECT_EQ(a.remove(20), 1);
    EXPECT_EQ(a.remove(20), 0);
    EXPECT_EQ(a.find(20), tgNullIndex);
    for (tgUInt4 k = 0; k < 5000; k++)
        a.insert(tgUInt8(k) * 24 + 8, k);
    EXPECT_EQ(a.find(tgUInt8(4999) * 24 + 8), 4999u);
}
