// Two-dimensional lookup tables: construction, growth, equality, look-up with
// interpolation and extrapolation on every edge of the table, and look-ups on
// tables a damaged file could supply (no rows, headers out of order).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tg1DLookupTbl.h"
#include "tg2DLookupTbl.h"
#include "tgArray.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgIntRange.h"
#include "tgMsgMatchers.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

const tgInterpolateTypeEnum SD = tgcSnapDownInterpolateType, SU = tgcSnapUpInterpolateType,
                            ISD = tgcInclusiveSnapDownInterpolateType, ISU = tgcInclusiveSnapUpInterpolateType,
                            LIN = tgcLinearInterpolateType;
const tgExtrapolateTypeEnum XD = tgcSnapDownExtrapolateType, XU = tgcSnapUpExtrapolateType,
                            XL = tgcLinearExtrapolateType;

typedef tg2DLookupTbl<unsigned int, unsigned int, float> UFltTbl;
typedef tg2DLookupTbl<int, int, int> IntTbl;
typedef tg2DLookupTbl<int, int, tgIntRangeArray> RangeTbl;

// Row and column headers 2, 4, 6; rows (2, 3, 4), (4, 6, 8), (8, 12, 16).
UFltTbl worked(tgInterpolateTypeEnum rowI, tgInterpolateTypeEnum colI, tgExtrapolateTypeEnum rowLo,
               tgExtrapolateTypeEnum rowHi, tgExtrapolateTypeEnum colLo, tgExtrapolateTypeEnum colHi)
{
    UFltTbl t(3, 3, "row", "col", 0.5f, rowI, colI, rowLo, rowHi, colLo, colHi);
    const float cells[3][3] = {{2, 3, 4}, {4, 6, 8}, {8, 12, 16}};
    for (tgUInt4 i = 0; i < 3; i++) {
        t.setRowHeader(i, 2 * (i + 1));
        t.setColHeader(i, 2 * (i + 1));
        for (tgUInt4 j = 0; j < 3; j++) {
            t.setValue(i, j, cells[i][j]);
        }
    }
    return t;
}

// Rows {1, 5, 9}, columns {2, 6, 10}, cell (i, j) = 10 i + j, default -1.
IntTbl grid(tgInterpolateTypeEnum rowI, tgInterpolateTypeEnum colI, tgExtrapolateTypeEnum rowLo = XU,
            tgExtrapolateTypeEnum rowHi = XD, tgExtrapolateTypeEnum colLo = XU, tgExtrapolateTypeEnum colHi = XD)
{
    IntTbl t(3, 3, "r", "c", -1, rowI, colI, rowLo, rowHi, colLo, colHi);
    for (tgUInt4 i = 0; i < 3; i++) {
        t.setRowHeader(i, 1 + 4 * static_cast<int>(i));
        t.setColHeader(i, 2 + 4 * static_cast<int>(i));
        for (tgUInt4 j = 0; j < 3; j++) {
            t.setValue(i, j, static_cast<int>(10 * i + j));
        }
    }
    return t;
}

tgIntRangeArray ranges(std::initializer_list<int> bounds)
{
    tgIntRangeArray a;
    for (int b : bounds) {
        a.append(tgIntRange(tgcLessThanRangeType, b));
    }
    return a;
}

}  // namespace

TEST(tg2DLookupTblTest, LinearInterpolationAndExtrapolationWorkedExample)
{
    UFltTbl t = worked(LIN, LIN, XL, XL, XL, XL);
    const char* expected[7] = {
        "2.00 2.50 3.00 3.50 4.00 4.50 5.00 ",        "3.00 3.75 4.50 5.25 6.00 6.75 7.50 ",
        "4.00 5.00 6.00 7.00 8.00 9.00 10.00 ",       "6.00 7.50 9.00 10.50 12.00 13.50 15.00 ",
        "8.00 10.00 12.00 14.00 16.00 18.00 20.00 ",  "10.00 12.50 15.00 17.50 20.00 22.50 25.00 ",
        "12.00 15.00 18.00 21.00 24.00 27.00 30.00 ",
    };
    for (unsigned r = 2; r <= 8; r++) {
        std::string line;
        for (unsigned c = 2; c <= 8; c++) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f ", static_cast<double>(t.find(r, c)));
            line += buf;
        }
        EXPECT_EQ(line, expected[r - 2]) << "row " << r;
    }
    // Below the first keys the line continues downwards too (no wrap-around
    // of unsigned keys).
    EXPECT_FLOAT_EQ(t.find(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(t.find(2, 0), 1.0f);

    // Linear extrapolation needs Linear as the governing type of both axes,
    // and two rows and two columns.
    EXPECT_EQ(worked(LIN, LIN, XL, XL, XL, XD).find(8, 8), 0.5f);
    EXPECT_EQ(worked(SD, LIN, XL, XL, XL, XL).find(3, 8), 0.5f);
    EXPECT_FLOAT_EQ(worked(SD, SD, XL, XL, XL, XL).find(8, 8), 30.0f);
    UFltTbl oneCol(2, 1, "", "", 0.5f, LIN, LIN, XL, XL, XL, XL);
    oneCol.setRowHeader(1, 4);
    oneCol.setColHeader(0, 2);
    EXPECT_EQ(oneCol.find(2, 8), 0.5f);

    // Linear mixed with a snapping type: the default between headers, the
    // cell on exact headers of both axes.
    UFltTbl mixed = worked(LIN, SD, XU, XD, XU, XD);
    EXPECT_EQ(mixed.find(3, 4), 0.5f);
    EXPECT_EQ(mixed.find(4, 3), 0.5f);
    EXPECT_EQ(mixed.find(4, 6), 8.0f);
    // Below the first row with SnapDown: the default even when the column
    // would be extrapolated linearly.
    EXPECT_EQ(worked(LIN, LIN, XD, XL, XL, XL).find(1, 8), 0.5f);
}

TEST(tg2DLookupTblTest, SnappingAndOuterRules)
{
    struct Case {
        tgInterpolateTypeEnum rowI, colI;
        tgExtrapolateTypeEnum rowLo, rowHi, colLo, colHi;
        int r, c, expected;
    } cases[] = {
        {SD, SD, XU, XD, XU, XD, 5, 6, 11},    {SD, SD, XU, XD, XU, XD, 6, 7, 11},
        {SU, SU, XU, XD, XU, XD, 6, 7, 22},    {SU, SU, XU, XD, XU, XD, 5, 6, 11},
        {ISD, SD, XU, XD, XU, XD, 5, 6, 1},    {ISU, SD, XU, XD, XU, XD, 5, 6, 21},
        {ISD, SD, XU, XD, XU, XD, 1, 2, 0},    {ISU, SD, XU, XD, XU, XD, 9, 2, 20},
        {SD, ISD, XU, XD, XU, XD, 1, 6, 0},    {SD, ISU, XU, XD, XU, XD, 1, 6, 2},
        // Beyond the headers, rows decided before columns.
        {SD, SD, XD, XD, XU, XD, 0, 6, -1},    {SD, SD, XU, XD, XU, XD, 0, 6, 1},
        {SD, SD, XU, XU, XU, XD, 10, 6, -1},   {SD, SD, XU, XD, XU, XD, 10, 6, 21},
        {SD, SD, XU, XD, XD, XD, 5, 0, -1},    {SD, SD, XU, XD, XU, XU, 5, 11, -1},
        {SD, SD, XU, XD, XU, XD, 10, 11, 22},  {SD, SD, XU, XD, XU, XD, 0, 0, 0},
        {SD, SD, XD, XD, XL, XD, 0, 0, -1},
    };
    for (const Case& k : cases) {
        IntTbl t = grid(k.rowI, k.colI, k.rowLo, k.rowHi, k.colLo, k.colHi);
        EXPECT_EQ(t.find(k.r, k.c), k.expected) << "(" << k.r << ", " << k.c << ") row " << k.rowI << " col "
                                                << k.colI;
    }
    // Integer items round the blend to nearest.
    EXPECT_EQ(grid(LIN, LIN).find(3, 2), 5);
}

TEST(tg2DLookupTblTest, GrowthShrinkAndEquality)
{
    IntTbl d;
    EXPECT_EQ(d.getNumRows(), 0u);
    EXPECT_EQ(d.getNumCols(), 0u);
    EXPECT_EQ(d.getNumAllocatedRows(), 1u);
    EXPECT_EQ(d.getNumAllocatedCols(), 1u);
    EXPECT_TRUE(d.getRowInterpolateType() == SU && d.getColInterpolateType() == SU);
    EXPECT_TRUE(d.getRowLowerExtrapolateType() == XU && d.getRowUpperExtrapolateType() == XD);
    EXPECT_TRUE(d.getColLowerExtrapolateType() == XU && d.getColUpperExtrapolateType() == XD);
    d.setValue(0, 0, 42);
    d.setNumRows(4);
    d.setNumCols(4);
    EXPECT_EQ(d.getValue(0, 0), 42);
    d.setNumRows(0);
    d.setNumRows(1);
    EXPECT_EQ(d.getValue(0, 0), 42);

    typedef tg2DLookupTbl<int, int, unsigned int> UTbl;
    UTbl t(4, 3, "r", "c", 10u, SD, SD, XU, XD, XU, XD);
    for (tgUInt4 i = 0; i < 4; i++) {
        t.setRowHeader(i, static_cast<int>(i) + 1);
        for (tgUInt4 j = 0; j < 3; j++) {
            t.setColHeader(j, static_cast<int>(j) + 1);
            t.setValue(i, j, i * 3 + j);
        }
    }
    t.setNumRows(5);
    EXPECT_EQ(t.getRowHeader(4), 0);
    for (tgUInt4 j = 0; j < 3; j++) {
        EXPECT_EQ(t.getValue(4, j), 10u);
    }
    // New cells take the default current at the time of growth.
    t.setDefaultValue(20u);
    t.setNumCols(5);
    for (tgUInt4 i = 0; i < 5; i++) {
        EXPECT_EQ(t.getValue(i, 3), 20u);
        EXPECT_EQ(t.getValue(i, 4), 20u);
    }
    EXPECT_EQ(t.getColHeader(3), 0);
    EXPECT_EQ(t.getValue(3, 2), 11u);

    t.setNumRows(1);
    t.setNumCols(1);
    EXPECT_EQ(t.getNumAllocatedRows(), 5u);
    EXPECT_EQ(t.getNumAllocatedCols(), 5u);
    UTbl copy(t);
    EXPECT_EQ(copy.getNumAllocatedRows(), 5u);
    EXPECT_TRUE(copy == t);
    // Cells beyond the counts take no part; cells within them do.
    t.setValue(2, 2, 99u);
    EXPECT_TRUE(copy == t);
    copy.setValue(0, 0, 7u);
    EXPECT_TRUE(copy != t);

    // Equal use but different allocation: unequal.
    UTbl small(1, 1, "r", "c", 20u, SD, SD, XU, XD, XU, XD);
    small.setRowHeader(0, 1);
    small.setColHeader(0, 1);
    small.setValue(0, 0, 0u);
    EXPECT_TRUE(small != t);
    UTbl grown(1, 1, "r", "c", 20u, SD, SD, XU, XD, XU, XD);
    grown.setNumRows(5);
    grown.setNumCols(5);
    grown.setNumRows(1);
    grown.setNumCols(1);
    grown.setRowHeader(0, 1);
    grown.setColHeader(0, 1);
    grown.setValue(0, 0, 0u);
    EXPECT_TRUE(grown == t);

    // Built 3 x 4 or grown from 1 x 1 to 3 x 4 with the same content: equal.
    IntTbl built(3, 4, "", "", 0, SD, SD, XU, XD, XU, XD);
    IntTbl fromOne(1, 1, "", "", 0, SD, SD, XU, XD, XU, XD);
    fromOne.setNumRows(3);
    fromOne.setNumCols(4);
    EXPECT_TRUE(built == fromOne);
    fromOne.setColName("x");
    EXPECT_TRUE(built != fromOne);

    // Float defaults compare as numbers, headers and cells by their bits.
    tg2DLookupTbl<float, float, float> f(1, 1, "", "", 0.0f, LIN, LIN, XU, XD, XU, XD);
    tg2DLookupTbl<float, float, float> g(f);
    g.setDefaultValue(-0.0f);
    EXPECT_TRUE(f == g);
    g.setRowHeader(0, -0.0f);
    EXPECT_TRUE(f != g);
    f.setDefaultValue(std::nanf(""));
    tg2DLookupTbl<float, float, float> h(f);
    EXPECT_TRUE(f != h);

    // Pointer items are handles: a copy names the same objects, and changing
    // the copy leaves the source alone.
    int a = 0, b = 0;
    tg2DLookupTbl<int, int, int*> p(2, 2, "", "", nullptr, SD, SD, XU, XD, XU, XD);
    p.setValue(1, 1, &a);
    tg2DLookupTbl<int, int, int*> q(p);
    EXPECT_EQ(q.getValue(1, 1), &a);
    EXPECT_EQ(q.getValue(0, 0), nullptr);
    q.setValue(1, 1, &b);
    EXPECT_EQ(p.getValue(1, 1), &a);
    EXPECT_TRUE(p != q);
    p.setNumCols(3);
    EXPECT_EQ(p.getValue(0, 2), nullptr);
}

TEST(tg2DLookupTblTest, RangeArrayCells)
{
    EXPECT_THROW_MSG(RangeTbl t(1, 1, "", "", tgIntRangeArray(), SD, SD, XU, XD, XL, XD),
                     tgcInvalidExtrapolateTypeForTable);
    EXPECT_THROW_MSG(RangeTbl t(1, 1, "", "", tgIntRangeArray(), SD, LIN, XU, XD, XU, XD),
                     tgcInvalidInterpolateTypeForTable);
    EXPECT_THROW_MSG(RangeTbl t(1, 1, "", "", tgIntRangeArray(), SD, SD, XU, XD, XU, XL),
                     tgcInvalidExtrapolateTypeForTable, "Extrapolate type Linear is invalid for the lookup table.");

    const tgIntRangeArray dflt = ranges({-1});
    RangeTbl t(3, 5, "r", "c", dflt, SD, SU, XU, XD, XU, XD);
    EXPECT_THROW_MSG(t.setColInterpolateType(LIN), tgcInvalidInterpolateTypeForTable);
    EXPECT_THROW_MSG(t.setRowUpperExtrapolateType(XL), tgcInvalidExtrapolateTypeForTable);
    EXPECT_TRUE(t.getRowUpperExtrapolateType() == XD);
    for (tgUInt4 i = 0; i < 3; i++) {
        t.setRowHeader(i, 10 * static_cast<int>(i));
        for (tgUInt4 j = 0; j < 5; j++) {
            t.setColHeader(j, 10 * static_cast<int>(j));
            t.setValue(i, j, ranges({static_cast<int>(10 * i + j)}));
        }
    }
    // Rows snap down, columns up; beyond the table the outer cells.
    EXPECT_TRUE(t.find(15, 15) == ranges({12}));
    EXPECT_TRUE(t.find(-5, 45) == ranges({4}));
    EXPECT_TRUE(t.find(25, 99) == ranges({24}));

    t.setNumRows(5);
    for (tgUInt4 i = 3; i < 5; i++) {
        for (tgUInt4 j = 0; j < 5; j++) {
            EXPECT_TRUE(t.getValue(i, j) == dflt);
        }
    }
    t.setNumCols(7);
    for (tgUInt4 i = 0; i < 5; i++) {
        EXPECT_TRUE(t.getValue(i, 5) == dflt && t.getValue(i, 6) == dflt) << i;
    }
    EXPECT_TRUE(t.getValue(2, 4) == ranges({24}));

    t.setNumRows(2);
    t.setNumCols(3);
    EXPECT_EQ(t.getNumAllocatedRows(), 5u);
    EXPECT_EQ(t.getNumAllocatedCols(), 7u);
    // A row added while fewer columns are in use than allocated holds empty
    // arrays beyond the columns in use.
    t.setNumRows(6);
    EXPECT_TRUE(t.getValue(5, 2) == dflt);
    EXPECT_EQ(t.getValue(5, 3).getNumElements(), 0u);
    t.setNumRows(2);

    RangeTbl copy(t);
    EXPECT_TRUE(copy == t);
    EXPECT_EQ(copy.getNumAllocatedCols(), 7u);
    EXPECT_EQ(copy.getValue(1, 5).getNumElements(), 0u);
    RangeTbl assigned;
    assigned = t;
    EXPECT_TRUE(assigned == t);
    copy.setValue(1, 2, ranges({1, 2}));
    EXPECT_TRUE(copy != t);

    // resizeCols never shrinks rows below the allocated columns.
    t.resizeCols(2);
    EXPECT_TRUE(t.getValue(1, 6) == dflt);
}

TEST(tg2DLookupTblTest, FindNeverReadsOutsideTheTable)
{
    IntTbl none;
    none.setDefaultValue(-1);
    EXPECT_EQ(none.find(0, 0), -1);
    IntTbl noCols(3, 0, "", "", -1, LIN, LIN, XL, XL, XL, XL);
    EXPECT_EQ(noCols.find(1, 1), -1);

    // Headers out of order on either axis, under every type.
    const int orders[][4] = {{30, 10, 20, 40}, {10, 30, 20, 40}, {10, 10, 10, 10}, {10, 40, 0, 50}};
    for (const auto& order : orders) {
        for (tgInterpolateTypeEnum it : {SD, SU, LIN, ISD, ISU}) {
            IntTbl t(4, 4, "", "", -1, it, it, XL, XL, XL, XL);
            for (tgUInt4 i = 0; i < 4; i++) {
                t.setRowHeader(i, order[i]);
                t.setColHeader(i, order[3 - i]);
                for (tgUInt4 j = 0; j < 4; j++) {
                    t.setValue(i, j, static_cast<int>(i * 4 + j));
                }
            }
            for (int r = 0; r <= 55; r += 5) {
                for (int c = 0; c <= 55; c += 5) {
                    (void)t.find(r, c);
                }
            }
        }
    }
    // Unordered float coordinates.
    tg2DLookupTbl<float, float, float> f(2, 2, "", "", -1.0f, LIN, LIN, XL, XL, XL, XL);
    f.setRowHeader(1, 1.0f);
    f.setColHeader(1, 1.0f);
    EXPECT_EQ(f.find(std::nanf(""), 0.5f), -1.0f);
    EXPECT_EQ(f.find(0.5f, std::nanf("")), -1.0f);
}

TEST(tg2DLookupTblTest, ArraysOfTables)
{
    // Arrays of tables copy by table assignment and compare pairwise.
    const tgIntRangeArray dflt = ranges({3});
    RangeTbl a(2, 2, "r", "c", dflt, SD, SD, XU, XD, XU, XD);
    RangeTbl b(1, 3, "r", "c", dflt, SU, SD, XU, XD, XU, XD);
    tgArray<RangeTbl> tables;
    tables.append(a);
    tables.append(b);
    tgArray<RangeTbl> copy(tables);
    EXPECT_TRUE(copy == tables);
    copy[1].setValue(0, 2, ranges({4}));
    EXPECT_TRUE(copy != tables);
    copy = tables;
    EXPECT_TRUE(copy == tables);
    copy.setNumElements(1);
    EXPECT_TRUE(copy != tables);

    tgArray<tg1DLookupTbl<int, tgIntRangeArray>> ones;
    ones.append(tg1DLookupTbl<int, tgIntRangeArray>(2, "n", dflt, SD, XU, XD));
    tgArray<tg1DLookupTbl<int, tgIntRangeArray>> ones2(ones);
    EXPECT_TRUE(ones == ones2);
    ones2[0].setHeader(1, 5);
    EXPECT_TRUE(ones != ones2);
}
