// Two-dimensional table values of numbers: the shape check, only the rows
// and columns in use stored, the caller's allocation kept, the default value
// set before growing, and equality by content (floats as numbers).
#include <gtest/gtest.h>

#include <limits>

#include "tg2DTblValue.h"
#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgTblValueTestUtil.h"

using namespace tgValueTest;
using namespace tgTblValueTest;

namespace {

typedef tgInt2DTblValue::Tbl IntTbl;

const float qnan = std::numeric_limits<float>::quiet_NaN();

IntTbl grid(tgUInt4 m, tgUInt4 n, int def = 0)
{
    std::vector<int> rows, cols;
    for (tgUInt4 i = 0; i < m; i++)
        rows.push_back(int(i) * 4);
    for (tgUInt4 j = 0; j < n; j++)
        cols.push_back(int(j) * 3);
    return make2D<int, int, int>("r", "c", rows, cols, [](tgUInt4 i, tgUInt4 j) { return int(100 * i + j); }, def);
}

}  // namespace

TEST_F(TblValueFixture, TwoDTblShapeCheck)
{
    auto* v = tgInt2DTblValue::create(top(), grid(2, 2));
    auto* gone = tgFlt2DTblValue::create(top(), tgFlt2DTblValue::Tbl());
    gone->destroy();
    IntTbl rowsOnly = grid(2, 0);
    IntTbl colsOnly = grid(0, 3);
    EXPECT_THROW_MSG(tgInt2DTblValue::create(top(), rowsOnly), tgcIllDefinedTblSpecified);
    EXPECT_THROW_MSG(tgInt2DTblValue::create(nullptr, colsOnly), tgcIllDefinedTblSpecified) << "before the owner";
    EXPECT_THROW_MSG(v->set(colsOnly), tgcIllDefinedTblSpecified);
    tgFlt2DTblValue::Tbl flt;
    flt.setNumRows(2);
    EXPECT_THROW_MSG(gone->set(flt), tgcIllDefinedTblSpecified) << "before the handle";
    flt.setNumRows(0);
    EXPECT_THROW_MSG(gone->set(flt), tgcInvalidValue);
    EXPECT_THROW_MSG(reinterpret_cast<tgFltIntFltTblValue*>(v)->set(tgFltIntFltTblValue::Tbl()), tgcInvalidValue);
    IntTbl got;
    v->get(got);
    EXPECT_TRUE(sameContent(got, grid(2, 2))) << "nothing changed";

    // No rows and no columns is a table too.
    auto* empty = tgInt2DTblValue::create(top(), grid(0, 0, 9));
    empty->get(got);
    EXPECT_EQ(got.getNumRows(), 0u);
    EXPECT_EQ(got.getNumCols(), 0u);
    EXPECT_EQ(got.getDefaultValue(), 9);
}

TEST_F(TblValueFixture, TwoDTblStoresRowsAndColumnsInUse)
{
    // 3 x 4 grown inside a 5 x 6 allocation.
    IntTbl big = grid(5, 6);
    big.setNumRows(3);
    big.setNumCols(4);
    auto* v = tgInt2DTblValue::create(top(), big);
    IntTbl fresh;
    v->get(fresh);
    EXPECT_EQ(fresh.getNumAllocatedRows(), 3u);
    EXPECT_EQ(fresh.getNumAllocatedCols(), 4u);
    EXPECT_TRUE(sameContent(fresh, grid(3, 4)));
    EXPECT_EQ(fresh.getValue(2, 3), 203);

    // A roomier table keeps its allocation, so it differs from a table built
    // at the stored size, while values made from both are equal.
    IntTbl roomy = grid(6, 7, 5);
    v->get(roomy);
    EXPECT_EQ(roomy.getNumAllocatedRows(), 6u);
    EXPECT_TRUE(sameContent(roomy, grid(3, 4)));
    EXPECT_FALSE(roomy == grid(3, 4));
    EXPECT_TRUE(tgInt2DTblValue::create(top(), roomy)->isEqual(tgInt2DTblValue::create(top(), grid(3, 4))));

    // The stored default value is set before the table grows, so cells the
    // growth adds hold it.
    auto* d = tgInt2DTblValue::create(top(), grid(1, 1, 42));
    IntTbl small;
    d->get(small);
    small.setNumRows(2);
    small.setNumCols(3);
    EXPECT_EQ(small.getValue(1, 2), 42);
}

TEST_F(TblValueFixture, TwoDTblEquality)
{
    ValueDB other;
    auto flt = [](float cell, float def) {
        return make2D<float, float, float>("r", "c", {1}, {2}, [cell](tgUInt4, tgUInt4) { return cell; }, def);
    };
    auto mixed = [](float row) {
        return make2D<float, int, float>("r", "c", {row}, {2}, [](tgUInt4, tgUInt4) { return 1.0f; }, 0.0f);
    };
    auto ci = [this](const IntTbl& t) -> tgValue* { return tgInt2DTblValue::create(top(), t); };
    auto cf = [this](const tgFlt2DTblValue::Tbl& t) -> tgValue* { return tgFlt2DTblValue::create(top(), t); };
    auto cm = [this](const tgFltIntFltTblValue::Tbl& t) -> tgValue* { return tgFltIntFltTblValue::create(top(), t); };
    IntTbl renamed = grid(2, 2);
    renamed.setRowName("R");
    IntTbl retyped = grid(2, 2);
    retyped.setColUpperExtrapolateType(tgcLinearExtrapolateType);
    struct Case {
        const char* what;
        tgValue* a;
        tgValue* b;
        bool equal;
    } cases[] = {
        {"other database", ci(grid(2, 2)), tgInt2DTblValue::create(other.getObject(), grid(2, 2)), true},
        {"row name differs in case", ci(grid(2, 2)), ci(renamed), false},
        {"a type differs", ci(grid(2, 2)), ci(retyped), false},
        {"transposed shape", ci(grid(2, 3)), ci(grid(3, 2)), false},
        {"float cells 0.0 and -0.0", cf(flt(0.0f, -0.0f)), cf(flt(-0.0f, 0.0f)), true},
        {"float NaN cell", cf(flt(qnan, 0.0f)), cf(flt(qnan, 0.0f)), false},
        {"float NaN default", cf(flt(0.0f, qnan)), cf(flt(0.0f, qnan)), false},
        {"float-int-float NaN row header", cm(mixed(qnan)), cm(mixed(qnan)), false},
        {"float-int-float -0.0 row header", cm(mixed(-0.0f)), cm(mixed(0.0f)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->isEqual(c.b), c.equal);
        EXPECT_EQ(c.b->isEqual(c.a), c.equal);
    }
}
