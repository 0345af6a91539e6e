// Segments: containment, the three intersection tests and the distances.
#include <gtest/gtest.h>

#include "tgSegment.h"

using namespace Tesselgrid_4;

namespace {

TEST(tgSegmentTest, Contains)
{
    const tgSegment s(0, 0, 10, 10);
    EXPECT_TRUE(s.contains(tgPoint(5, 5), false));
    EXPECT_TRUE(s.contains(tgPoint(10, 10), true));
    EXPECT_FALSE(s.contains(tgPoint(10, 10), false));
    EXPECT_FALSE(s.contains(tgPoint(5, 6), true));
    EXPECT_FALSE(s.contains(tgPoint(11, 11), true));  // on the line, past the end
    EXPECT_TRUE(s.collinearContains(tgPoint(5, 6), true));
    // Extreme coordinates: the differences do not overflow 32 bits.
    const tgInt4 mn = -2147483647 - 1;
    const tgSegment wide(mn, mn, 2147483647, 2147483647);
    EXPECT_TRUE(wide.contains(tgPoint(0, 0), false));
    EXPECT_FALSE(wide.contains(tgPoint(0, 1), false));
}

TEST(tgSegmentTest, IntersectionModes)
{
    struct Case {
        tgSegment a, b;
        bool ends, noEnds, collinearEnds, collinearNoCollinear;
    };
    const Case cases[] = {
        // proper crossing
        {{0, 0, 10, 10}, {0, 10, 10, 0}, true, true, true, true},
        // touching at an end point
        {{0, 0, 10, 0}, {10, 0, 10, 10}, true, false, true, true},
        // apart
        {{0, 0, 1, 1}, {5, 0, 5, 1}, false, false, false, false},
        // collinear and overlapping: only the collinear mode finds them
        {{0, 0, 10, 0}, {5, 0, 15, 0}, false, false, true, false},
        // a segment and its reversed copy
        {{0, 0, 10, 0}, {10, 0, 0, 0}, false, false, true, true},
        // collinear and disjoint
        {{0, 0, 1, 0}, {5, 0, 6, 0}, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b, true), c.ends);
        EXPECT_EQ(c.a.intersects(c.b, false), c.noEnds);
        EXPECT_EQ(c.a.intersects(c.b, true, true), c.collinearEnds);
        EXPECT_EQ(c.a.intersects(c.b, true, false), c.collinearNoCollinear);
    }
}

TEST(tgSegmentTest, CrossingPoint)
{
    tgPoint r(99, 99);
    EXPECT_TRUE(tgSegment(0, 0, 10, 10).intersects(tgSegment(0, 10, 10, 0), r));
    EXPECT_EQ(r, tgPoint(5, 5));
    EXPECT_FALSE(tgSegment(0, 0, 1, 1).intersects(tgSegment(5, 0, 5, 1), r, true));
    EXPECT_TRUE(tgSegment(0, 0, 1, 1).intersects(tgSegment(5, 0, 5, 1), r, false));
    EXPECT_EQ(r, tgPoint(5, 5));
    // Horizontal against sloped, and the rounding of the crossing.
    EXPECT_TRUE(tgSegment(0, 3, 10, 3).intersects(tgSegment(0, 0, 4, 8), r));
    EXPECT_EQ(r, tgPoint(2, 3));  // 1.5 rounds away from zero
    // Parallel lines: false, result untouched.
    r = tgPoint(7, 7);
    EXPECT_FALSE(tgSegment(0, 0, 10, 0).intersects(tgSegment(0, 1, 10, 1), r, false));
    EXPECT_EQ(r, tgPoint(7, 7));
}

TEST(tgSegmentTest, Distances)
{
    const tgSegment s(0, 0, 10, 0);
    tgPoint n;
    EXPECT_EQ(s.distanceFrom2(tgPoint(5, 3)), 9.0);
    EXPECT_EQ(s.distanceFrom2(tgPoint(-3, 4)), 25.0);
    EXPECT_EQ(s.distanceFrom2(tgPoint(5, 3), n), 9.0);
    EXPECT_EQ(n, tgPoint(5, 0));
    EXPECT_EQ(s.distanceFrom2(tgPoint(13, 4), n), 25.0);
    EXPECT_EQ(n, tgPoint(10, 0));
    EXPECT_EQ(tgSegment(3, 3, 3, 3).distanceFrom2(tgPoint(0, -1)), 25.0);

    const tgSegment d(0, 0, 10, 10);
    EXPECT_DOUBLE_EQ(d.distanceFrom2(tgPoint(0, 10), n), 50.0);
    EXPECT_EQ(n, tgPoint(5, 5));
    EXPECT_DOUBLE_EQ(d.distanceFrom2(tgPoint(0, 10)), 50.0);
    EXPECT_EQ(d.distanceFrom2(tgPoint(12, 14), n), 20.0);
    EXPECT_EQ(n, tgPoint(10, 10));
    EXPECT_EQ(d.distanceFrom2(tgPoint(-1, -2), n), 5.0);
    EXPECT_EQ(n, tgPoint(0, 0));
}

}  // namespace
