// Integer ranges: construction checks, bound accessors and array equality.
#include <gtest/gtest.h>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgIntRange.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;

TEST(tgIntRangeTest, ConstructionAndBounds)
{
    // One-bound types keep the bound in both fields and give only their side.
    tgIntRange gt(tgcGreaterThanRangeType, 7);
    EXPECT_EQ(gt.getLowerBound(), 7);
    EXPECT_THROW_MSG((void)gt.getUpperBound(), tgcInvalidBoundForRange);
    tgIntRange le(tgcLessThanEqualRangeType, -3);
    EXPECT_EQ(le.getUpperBound(), -3);
    EXPECT_THROW_MSG((void)le.getLowerBound(), tgcInvalidBoundForRange);

    tgIntRange closed(tgcClosedRangeType, 2, 9);
    EXPECT_EQ(closed.getLowerBound(), 2);
    EXPECT_EQ(closed.getUpperBound(), 9);
    EXPECT_TRUE(closed.getType() == tgcClosedRangeType);
    EXPECT_THROW_MSG(tgIntRange r(tgcOpenRangeType, 9, 2), tgcInvalidBoundsForRange);
    EXPECT_THROW_MSG(tgIntRange r(tgcLessThanRangeType, 1, 2), tgcInvalidTypeForRange);
    EXPECT_THROW_MSG(tgIntRange r(tgcClosedRangeType, 1), tgcInvalidTypeForRange);

    // Equality is field by field; arrays compare count and elements.
    EXPECT_TRUE(tgIntRange(tgcGreaterThanRangeType, 7) == gt);
    EXPECT_TRUE(tgIntRange(tgcGreaterThanEqualRangeType, 7) != gt);
    tgIntRangeArray a;
    a.append(gt);
    a.append(closed);
    tgIntRangeArray b(a);
    EXPECT_TRUE(a == b);
    b[1] = tgIntRange(tgcClosedRangeType, 2, 10);
    EXPECT_TRUE(a != b);
    b.setNumElements(1);
    EXPECT_TRUE(a != b);
}
