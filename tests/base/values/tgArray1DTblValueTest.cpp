// Array-valued one-dimensional table values: jagged items stored flat and
// read back exactly, the caller's table replaced except for a default value
// stored without elements, equality by how elements divide among items, and
// Linear types (which only a damaged file can hold) refused on reading.
#include <gtest/gtest.h>

#include "tgArray1DTblValue.h"
#include "tgBaseMsgTable.h"
#include "tgIndexMemTbl.h"
#include "tgMsgMatchers.h"
#include "tgTblValueTestUtil.h"
#include "tgVarArrayMemTbl.h"

using namespace tgValueTest;
using namespace tgTblValueTest;

namespace {

typedef tgIntRangeArray1DTblValue::Tbl RangeTbl;
typedef tgIntDualIntArrayTblValue::Tbl PairTbl;

const tgIntRange r1(tgcClosedRangeType, 1, 2);
const tgIntRange r2(tgcLessThanRangeType, 5);
const tgIntRange r3(tgcOpenRightRangeType, -4, 4);
const tgIntRange r4(tgcGreaterThanEqualRangeType, 0);

RangeTbl jagged()
{
    return make1D<int, tgIntRangeArray>("j", {{1, ranges({})}, {2, ranges({r1, r2, r3})}, {3, ranges({r4})}},
                                        ranges({r2}), tgcInclusiveSnapUpInterpolateType);
}

tgMemberTbl* column(tgValue* v, tgUInt8 id)
{
    tgValueTbl* vt = v->getValueTbl();
    return vt->findValueSubTbl(vt->getSubType(v->getIndex()))->findMemTbl(id);
}

}  // namespace

TEST_F(TblValueFixture, Array1DTblItemsOfAnyLengthReadBackExactly)
{
    auto* v = tgIntRangeArray1DTblValue::create(top(), jagged());
    RangeTbl got;
    v->get(got);
    ASSERT_EQ(got.getNumItems(), 3u);
    EXPECT_TRUE(got == jagged());
    EXPECT_EQ(got.getValue(0).getNumElements(), 0u);
    // The flat element string: the second item's ranges are its 1st to 3rd.
    tgIntRangeArray flat;
    static_cast<tgVarArrayMemBaseTbl<tgIntRange>*>(column(v, 773))->get(v->getValueTbl()->getRow(v->getIndex()), flat);
    EXPECT_TRUE(flat == ranges({r1, r2, r3, r4}));

    // A table with more items, another name and a default of its own is
    // replaced whole.
    RangeTbl busy = make1D<int, tgIntRangeArray>("busy", {{0, ranges({r1})}, {1, ranges({})}, {2, ranges({})},
                                                          {3, ranges({r3})}, {4, ranges({r4, r4})}},
                                                 ranges({r1, r3}));
    v->get(busy);
    EXPECT_TRUE(busy == jagged());

    // A stored default without elements leaves the caller's default value.
    RangeTbl noDefault = jagged();
    noDefault.setDefaultValue(tgIntRangeArray());
    auto* w = tgIntRangeArray1DTblValue::create(top(), noDefault);
    busy.setDefaultValue(ranges({r4}));
    w->get(busy);
    EXPECT_TRUE(busy.getDefaultValue() == ranges({r4}));
    EXPECT_EQ(busy.getNumItems(), 3u);

    // An empty table.
    PairTbl none = make1D<int, tgDualIntArray>("none", {}, pairs({{1, 1}}));
    auto* e = tgIntDualIntArrayTblValue::create(top(), none);
    PairTbl pgot = make1D<int, tgDualIntArray>("x", {{4, pairs({{2, 2}})}}, pairs({}));
    e->get(pgot);
    EXPECT_TRUE(pgot == none);
}

TEST_F(TblValueFixture, Array1DTblEquality)
{
    ValueDB other;
    auto split = [](std::initializer_list<std::pair<int, int>> a, std::initializer_list<std::pair<int, int>> b) {
        return make1D<int, tgDualIntArray>("s", {{1, pairs(a)}, {2, pairs(b)}}, pairs({}));
    };
    auto* v = tgIntDualIntArrayTblValue::create(top(), split({{1, 1}}, {{2, 2}, {3, 3}}));
    PairTbl renamed = split({{1, 1}}, {{2, 2}, {3, 3}});
    renamed.setName("S");
    PairTbl swappedPair = split({{1, 1}}, {{2, 2}, {3, 3}});
    swappedPair.setValue(0, pairs({{1, 2}}));
    auto make = [](tgObject* d, const PairTbl& t) -> tgValue* { return tgIntDualIntArrayTblValue::create(d, t); };
    struct Case {
        const char* what;
        tgValue* other;
        bool equal;
    } cases[] = {
        {"same, other database", make(other.getObject(), split({{1, 1}}, {{2, 2}, {3, 3}})), true},
        {"same elements split 2 and 1", make(top(), split({{1, 1}, {2, 2}}, {{3, 3}})), false},
        {"name differs in case", make(top(), renamed), false},
        {"pair fields differ", make(top(), swappedPair), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(v->isEqual(c.other), c.equal);
        EXPECT_EQ(c.other->isEqual(v), c.equal);
    }
    // Ranges compare by type and both fields.
    auto one = [](const tgIntRange& r) { return make1D<int, tgIntRangeArray>("r", {{1, ranges({r})}}, ranges({})); };
    auto* lt = tgIntRangeArray1DTblValue::create(top(), one(tgIntRange(tgcLessThanRangeType, 3)));
    EXPECT_FALSE(lt->isEqual(tgIntRangeArray1DTblValue::create(top(), one(tgIntRange(tgcLessThanEqualRangeType, 3)))));
}

// A stored Linear type is refused with its type's message; what was read
// before it stays in the caller's table.
TEST_F(TblValueFixture, Array1DTblRefusesStoredLinearTypes)
{
    for (const tgUInt8 id : {769, 770, 771}) {
        SCOPED_TRACE(id);
        auto* v = tgIntRangeArray1DTblValue::create(top(), jagged());
        static_cast<tgIndexMemTbl*>(column(v, id))->set(v->getValueTbl()->getRow(v->getIndex()), 2);
        RangeTbl got;
        const tgTest::tgMsg refused =
            id == 769 ? tgTest::tgMsg(tgcInvalidInterpolateTypeForTable) : tgcInvalidExtrapolateTypeForTable;
        EXPECT_THROW_MSG(v->get(got), refused,
                         id == 769 ? "Interpolate type Linear is invalid for the lookup table."
                                   : "Extrapolate type Linear is invalid for the lookup table.");
        EXPECT_STREQ(got.getName().getData(), "j");
        EXPECT_THROW_MSG(v->copyTo(top()), refused);
    }
}
