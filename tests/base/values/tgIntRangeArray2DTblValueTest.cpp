// Two-dimensional integer-range-array table values: any shape accepted,
// jagged cells, a default value stored without ranges leaving the caller's,
// Linear types refused, and equality by how ranges divide among cells.
#include <gtest/gtest.h>

#include "tgBaseMsgTable.h"
#include "tgIndexMemTbl.h"
#include "tgIntRangeArray2DTblValue.h"
#include "tgMsgMatchers.h"
#include "tgTblValueTestUtil.h"

using namespace tgValueTest;
using namespace tgTblValueTest;

namespace {

typedef tgIntRangeArray2DTblValue::Tbl Tbl;

const tgIntRange a(tgcClosedRangeType, 0, 9);
const tgIntRange b(tgcGreaterThanRangeType, 3);
const tgIntRange c(tgcOpenRangeType, -1, 1);

Tbl cells(std::vector<tgIntRangeArray> byCell, tgUInt4 n, const tgIntRangeArray& def = tgIntRangeArray())
{
    const tgUInt4 m = n ? static_cast<tgUInt4>(byCell.size()) / n : 0;
    std::vector<int> rows(m), cols(n);
    for (tgUInt4 i = 0; i < m; i++)
        rows[i] = int(i);
    for (tgUInt4 j = 0; j < n; j++)
        cols[j] = int(j) * 10;
    return make2D<int, int, tgIntRangeArray>("r", "c", rows, cols,
                                             [&byCell, n](tgUInt4 i, tgUInt4 j) { return byCell[i * n + j]; }, def);
}

}  // namespace

TEST_F(TblValueFixture, RangeArray2DTblAnyShape)
{
    Tbl rowsOnly(2, 0, "rows", "none", ranges({a}), tgcSnapUpInterpolateType, tgcSnapUpInterpolateType,
                 tgcSnapUpExtrapolateType, tgcSnapUpExtrapolateType, tgcSnapUpExtrapolateType,
                 tgcSnapUpExtrapolateType);
    rowsOnly.setRowHeader(0, 4);
    rowsOnly.setRowHeader(1, 8);
    auto* v = tgIntRangeArray2DTblValue::create(top(), rowsOnly);
    Tbl got;
    v->get(got);
    EXPECT_EQ(got.getNumRows(), 2u);
    EXPECT_EQ(got.getNumCols(), 0u);
    EXPECT_TRUE(sameContent(got, rowsOnly));
    v->set(cells({ranges({a, b, c}), ranges({}), ranges({b}), ranges({c, a})}, 2));
    v->get(got);
    // The new default value has no ranges: the one read before stays.
    EXPECT_TRUE(sameContent(got, cells({ranges({a, b, c}), ranges({}), ranges({b}), ranges({c, a})}, 2, ranges({a}))));
}

TEST_F(TblValueFixture, RangeArray2DTblDefaultWithoutRangesLeavesTheCallers)
{
    auto* v = tgIntRangeArray2DTblValue::create(top(), cells({ranges({a})}, 1));
    Tbl got = cells({ranges({b}), ranges({b})}, 1, ranges({c}));
    v->get(got);
    EXPECT_TRUE(got.getDefaultValue() == ranges({c}));
    EXPECT_EQ(got.getNumRows(), 1u);
    EXPECT_TRUE(got.getValue(0, 0) == ranges({a}));
}

TEST_F(TblValueFixture, RangeArray2DTblEquality)
{
    auto* v = tgIntRangeArray2DTblValue::create(top(), cells({ranges({a}), ranges({b, c})}, 2));
    EXPECT_TRUE(v->isEqual(tgIntRangeArray2DTblValue::create(top(), cells({ranges({a}), ranges({b, c})}, 2))));
    EXPECT_FALSE(v->isEqual(tgIntRangeArray2DTblValue::create(top(), cells({ranges({a, b}), ranges({c})}, 2))))
        << "same ranges, other split";
    const Tbl withDefault = cells({ranges({a}), ranges({b, c})}, 2, ranges({a}));
    EXPECT_FALSE(v->isEqual(tgIntRangeArray2DTblValue::create(top(), withDefault))) << "default differs";
    EXPECT_FALSE(v->isEqual(tgIntRangeArray2DTblValue::create(top(), cells({ranges({a}), ranges({b, c})}, 1))))
        << "one column per row";
}

// Tables of this kind carry no Linear type; a stored one (a damaged file)
// is refused on reading after the names and the types before it are set.
TEST_F(TblValueFixture, RangeArray2DTblLinearTypes)
{
    Tbl t;
    EXPECT_THROW_MSG(t.setRowLowerExtrapolateType(tgcLinearExtrapolateType), tgcInvalidExtrapolateTypeForTable);
    EXPECT_THROW_MSG(t.setColInterpolateType(tgcLinearInterpolateType), tgcInvalidInterpolateTypeForTable);
    auto* v = tgIntRangeArray2DTblValue::create(top(), cells({ranges({a})}, 1));
    tgValueTbl* vt = db.values();
    tgValueSubTbl* sub = vt->findValueSubTbl(tgcIntRangeArray2DTblValueSubType);
    auto* rowLower = static_cast<tgIndexMemTbl*>(sub->findMemTbl(772));
    rowLower->set(vt->getRow(v->getIndex()), tgcLinearExtrapolateType);
    Tbl got;
    got.setColInterpolateType(tgcInclusiveSnapDownInterpolateType);
    EXPECT_THROW_MSG(v->get(got), tgcInvalidExtrapolateTypeForTable);
    EXPECT_STREQ(got.getRowName().getData(), "r");
    EXPECT_EQ(got.getColInterpolateType(), tgcSnapUpInterpolateType) << "types before the refused one are set";
    EXPECT_THROW_MSG(v->copyTo(top()), tgcInvalidExtrapolateTypeForTable);
}
