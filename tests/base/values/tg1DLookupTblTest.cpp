// One-dimensional lookup tables: construction, growth, equality and look-up,
// including tables whose headers a damaged file left empty or out of order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tg1DLookupTbl.h"
#include "tgBaseMsgTable.h"
#include "tgDualInt.h"
#include "tgException.h"
#include "tgIntRange.h"
#include "tgMsgMatchers.h"
#include "tgString.h"

using namespace Tesselgrid_4;

namespace {

typedef tg1DLookupTbl<int, int> IntTbl;
typedef tg1DLookupTbl<int, tgIntRangeArray> RangeTbl;

const int D = -1;

// Headers 10, 20, 30 with values 1, 2, 3 and default D.
IntTbl tenTwentyThirty(tgInterpolateType interp, tgExtrapolateType lower = tgcSnapDownExtrapolateType,
                       tgExtrapolateType upper = tgcSnapUpExtrapolateType)
{
    IntTbl t(3, "key", D, interp, lower, upper);
    for (tgUInt4 i = 0; i < 3; i++) {
        t.setHeader(i, 10 * static_cast<int>(i + 1));
        t.setValue(i, static_cast<int>(i + 1));
    }
    return t;
}

tgIntRangeArray ranges(std::initializer_list<int> bounds)
{
    tgIntRangeArray a;
    for (int b : bounds) {
        a.append(tgIntRange(tgcGreaterThanRangeType, b));
    }
    return a;
}

}  // namespace

TEST(tg1DLookupTblTest, DefaultTableAndGrowth)
{
    IntTbl t;
    EXPECT_EQ(t.getNumItems(), 0u);
    EXPECT_EQ(t.getNumAllocated(), 1u);
    EXPECT_STREQ(t.getName(), "");
    EXPECT_TRUE(t.getInterpolateType() == tgcSnapUpInterpolateType);
    EXPECT_TRUE(t.getLowerExtrapolateType() == tgcSnapUpExtrapolateType);
    EXPECT_TRUE(t.getUpperExtrapolateType() == tgcSnapDownExtrapolateType);
    EXPECT_EQ(t.getDefaultValue(), 0);

    t.setDefaultValue(7);
    for (tgUInt4 n : {1u, 2u, 3u, 4u, 9u}) {
        tgUInt4 before = t.getNumItems();
        t.setNumItems(n);
        EXPECT_EQ(t.getNumAllocated(), n);
        for (tgUInt4 i = before; i < n; i++) {
            // The one slot of a default table already held header 0 and value 0.
            EXPECT_EQ(t.getHeader(i), 0);
            EXPECT_EQ(t.getValue(i), i == 0 ? 0 : 7) << i;
        }
    }
    for (tgUInt4 i = 0; i < 9; i++) {
        t.setValue(i, 100 + static_cast<int>(i));
    }
    t.setNumItems(5);
    EXPECT_EQ(t.getNumAllocated(), 9u);
    t.setDefaultValue(8);
    t.setNumItems(9);
    for (tgUInt4 i = 5; i < 9; i++) {
        EXPECT_EQ(t.getValue(i), 100 + static_cast<int>(i)) << "slot " << i << " comes back as it was";
    }
}

TEST(tg1DLookupTblTest, EqualityAndCopies)
{
    IntTbl a = tenTwentyThirty(tgcSnapDownInterpolateType);
    IntTbl b(a);
    EXPECT_TRUE(a == b);
    IntTbl assigned;
    assigned = a;
    EXPECT_TRUE(assigned == a);

    // The allocation and slots beyond the items take no part.
    b.setNumItems(6);
    b.setValue(4, 99);
    b.setNumItems(3);
    EXPECT_TRUE(a == b);

    // Name text, each type, the default, headers and values do.
    IntTbl c(a);
    c.setName("other");
    EXPECT_TRUE(a != c);
    c = a;
    c.setValue(2, 4);
    EXPECT_TRUE(a != c);
    c = a;
    c.setHeader(0, 11);
    EXPECT_TRUE(a != c);
    c = a;
    c.setUpperExtrapolateType(tgcSnapDownExtrapolateType);
    EXPECT_TRUE(a != c);
    c = a;
    c.setDefaultValue(0);
    EXPECT_TRUE(a != c);
    c = a;
    c.setNumItems(2);
    EXPECT_TRUE(a != c);

    // Copies are deep.
    c = a;
    c.setValue(0, 50);
    EXPECT_EQ(a.getValue(0), 1);

    // Float defaults compare as numbers, float items by their bits.
    typedef tg1DLookupTbl<float, float> FltTbl;
    FltTbl f(1, "", 0.0f, tgcLinearInterpolateType, tgcSnapDownExtrapolateType, tgcSnapUpExtrapolateType);
    FltTbl g(f);
    g.setDefaultValue(-0.0f);
    EXPECT_TRUE(f == g);
    g.setValue(0, -0.0f);
    EXPECT_TRUE(f != g);
    f.setDefaultValue(std::numeric_limits<float>::quiet_NaN());
    FltTbl h(f);
    EXPECT_TRUE(f != h);

    // 64-bit headers compare as 8-byte values.
    tg1DLookupTbl<long long, float> d1(1, "diode", 0.0f, tgcSnapUpInterpolateType, tgcSnapDownExtrapolateType,
                                       tgcSnapUpExtrapolateType);
    tg1DLookupTbl<long long, float> d2(d1);
    d2.setHeader(0, 1LL << 40);
    EXPECT_TRUE(d1 != d2);
}

TEST(tg1DLookupTblTest, FindOnHeadersTenTwentyThirty)
{
    const tgInterpolateTypeEnum SD = tgcSnapDownInterpolateType, SU = tgcSnapUpInterpolateType,
                                ISD = tgcInclusiveSnapDownInterpolateType, ISU = tgcInclusiveSnapUpInterpolateType,
                                LIN = tgcLinearInterpolateType;
    const tgExtrapolateTypeEnum XD = tgcSnapDownExtrapolateType, XU = tgcSnapUpExtrapolateType,
                                XL = tgcLinearExtrapolateType;
    struct Case {
        tgInterpolateTypeEnum interp;
        tgExtrapolateTypeEnum lower, upper;
        int key;
        int expected;
    } cases[] = {
        {SD, XD, XU, 15, 1},  {SD, XD, XU, 20, 2},  {SD, XD, XU, 25, 2},  {SU, XD, XU, 15, 2},
        {SU, XD, XU, 20, 2},  {ISD, XD, XU, 20, 1}, {ISD, XD, XU, 25, 2}, {ISU, XD, XU, 20, 3},
        {ISU, XD, XU, 15, 2}, {SD, XD, XU, 10, 1},  {SD, XD, XU, 30, 3},
        // Beyond the headers.
        {SD, XU, XU, 5, 1},   {SD, XD, XU, 5, D},   {SD, XD, XD, 35, 3},  {SD, XD, XU, 35, D},
        // Inclusive types on the outer headers follow the outer rules.
        {ISD, XU, XU, 10, 1}, {ISD, XD, XU, 10, D}, {ISD, XL, XU, 10, D}, {ISU, XD, XD, 30, 3},
        {ISU, XD, XU, 30, D}, {ISU, XD, XL, 30, D},
        // Numbers interpolate and extend the outermost items linearly.
        {LIN, XD, XU, 15, 2}, {LIN, XD, XU, 20, 2}, {LIN, XD, XU, 26, 3}, {LIN, XL, XU, 0, 0},
        {LIN, XD, XL, 50, 5},
    };
    for (const Case& c : cases) {
        IntTbl t = tenTwentyThirty(c.interp, c.lower, c.upper);
        EXPECT_EQ(t.find(c.key), c.expected)
            << "interp " << c.interp << " lower " << c.lower << " upper " << c.upper << " key " << c.key;
    }

    // Linear needs two items.
    IntTbl one(1, "", D, LIN, XL, XL);
    one.setHeader(0, 10);
    one.setValue(0, 4);
    EXPECT_EQ(one.find(5), D);
    EXPECT_EQ(one.find(10), 4);
    EXPECT_EQ(one.find(15), D);
}

TEST(tg1DLookupTblTest, FindNeverReadsOutsideItems)
{
    // No items: the default value.
    IntTbl empty(0, "", D, tgcSnapUpInterpolateType, tgcSnapUpExtrapolateType, tgcSnapDownExtrapolateType);
    EXPECT_EQ(empty.find(3), D);
    IntTbl fresh;
    fresh.setDefaultValue(D);
    EXPECT_EQ(fresh.find(0), D);

    // Headers out of order: every key gives a stored value or the default,
    // and the sanitizers see no read beyond the items.
    const int orders[][4] = {{30, 10, 20, 40}, {40, 30, 20, 10}, {10, 10, 10, 10}, {20, 40, 10, 30}};
    for (const auto& order : orders) {
        for (tgInterpolateTypeEnum interp :
             {tgcSnapDownInterpolateType, tgcSnapUpInterpolateType, tgcLinearInterpolateType,
              tgcInclusiveSnapDownInterpolateType, tgcInclusiveSnapUpInterpolateType}) {
            IntTbl t(4, "", D, interp, tgcLinearExtrapolateType, tgcLinearExtrapolateType);
            for (tgUInt4 i = 0; i < 4; i++) {
                t.setHeader(i, order[i]);
                t.setValue(i, static_cast<int>(i));
            }
            for (int key = 0; key <= 50; key += 5) {
                (void)t.find(key);
            }
        }
    }

    // An unordered key of a float table.
    tg1DLookupTbl<float, float> f(2, "", -1.0f, tgcSnapDownInterpolateType, tgcSnapDownExtrapolateType,
                                  tgcSnapDownExtrapolateType);
    f.setHeader(0, 1.0f);
    f.setHeader(1, 2.0f);
    f.setValue(0, 5.0f);
    f.setValue(1, 6.0f);
    EXPECT_EQ(f.find(std::nanf("")), -1.0f);
}

TEST(tg1DLookupTblTest, ArrayValuesRefuseLinear)
{
    tgIntRangeArray dflt = ranges({1});
    // Extrapolation types are tested before the interpolation type.
    EXPECT_THROW_MSG(
        RangeTbl t(2, "", dflt, tgcLinearInterpolateType, tgcLinearExtrapolateType, tgcSnapDownExtrapolateType),
        tgcInvalidExtrapolateTypeForTable);
    EXPECT_THROW_MSG(
        RangeTbl t(2, "", dflt, tgcSnapDownInterpolateType, tgcSnapDownExtrapolateType, tgcLinearExtrapolateType),
        tgcInvalidExtrapolateTypeForTable);
    EXPECT_THROW_MSG(
        RangeTbl t(2, "", dflt, tgcLinearInterpolateType, tgcSnapDownExtrapolateType, tgcSnapDownExtrapolateType),
        tgcInvalidInterpolateTypeForTable, "Interpolate type Linear is invalid for the lookup table.");

    RangeTbl t(3, "ranges", dflt, tgcSnapDownInterpolateType, tgcSnapUpExtrapolateType,
               tgcSnapDownExtrapolateType);
    EXPECT_THROW_MSG(t.setInterpolateType(tgcLinearInterpolateType), tgcInvalidInterpolateTypeForTable);
    EXPECT_THROW_MSG(t.setLowerExtrapolateType(tgcLinearExtrapolateType), tgcInvalidExtrapolateTypeForTable);
    EXPECT_THROW_MSG(t.setUpperExtrapolateType(tgcLinearExtrapolateType), tgcInvalidExtrapolateTypeForTable);
    EXPECT_TRUE(t.getInterpolateType() == tgcSnapDownInterpolateType);
    for (tgUInt4 i = 0; i < 3; i++) {
        EXPECT_TRUE(t.getValue(i) == dflt);
        t.setHeader(i, 10 * static_cast<int>(i + 1));
        t.setValue(i, ranges({static_cast<int>(i), static_cast<int>(i) + 100}));
    }
    EXPECT_TRUE(t.find(15) == ranges({0, 100}));
    EXPECT_TRUE(t.find(5) == ranges({0, 100}));
    EXPECT_TRUE(t.find(35) == ranges({2, 102}));

    // Growth gives new slots copies of the default; copies and assignment
    // are deep and compare as arrays.
    t.setNumItems(5);
    EXPECT_TRUE(t.getValue(4) == dflt);
    RangeTbl copy(t);
    EXPECT_TRUE(copy == t);
    copy.setValue(1, ranges({1}));
    EXPECT_TRUE(copy != t);
    RangeTbl assigned;
    assigned = t;
    EXPECT_TRUE(assigned == t);

    tg1DLookupTbl<int, tgDualIntArray> pairs;
    tg1DLookupTbl<int, tgDualIntArray> pairs2(pairs);
    EXPECT_TRUE(pairs == pairs2);
    tgDualIntArray p;
    p.append(tgDualInt{1, 2});
    pairs2.setDefaultValue(p);
    EXPECT_TRUE(pairs != pairs2);
}
