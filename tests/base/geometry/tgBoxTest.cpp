// Boxes: predicates with and without edges, distances, the orthogonal and
// rotated transforms, scaling, merging and intersection.
#include <gtest/gtest.h>

#include <cmath>

#include "tgBox.h"
#include "tgSegment.h"

using namespace Tesselgrid_4;

namespace {

TEST(tgBoxTest, ContainsAndOverlapsHonourEdges)
{
    const tgBox b(0, 0, 10, 10);
    struct PointCase {
        tgPoint p;
        bool withEdges, without;
    };
    const PointCase points[] = {
        {{10, 5}, true, false}, {{5, 5}, true, true}, {{0, 0}, true, false}, {{11, 5}, false, false}};
    for (const PointCase& c : points) {
        EXPECT_EQ(b.contains(c.p, true), c.withEdges) << c.p.x << "," << c.p.y;
        EXPECT_EQ(b.contains(c.p, false), c.without) << c.p.x << "," << c.p.y;
    }
    struct BoxCase {
        tgBox o;
        bool containsWith, containsWithout, overlapsWith, overlapsWithout;
    };
    const BoxCase boxes[] = {
        {{10, 0, 20, 10}, false, false, true, false},
        {{2, 2, 8, 8}, true, true, true, true},
        {{0, 0, 10, 10}, true, false, true, true},
        {{11, 11, 12, 12}, false, false, false, false},
        {{-5, 5, 15, 6}, false, false, true, true},
    };
    for (const BoxCase& c : boxes) {
        EXPECT_EQ(b.contains(c.o, true), c.containsWith);
        EXPECT_EQ(b.contains(c.o, false), c.containsWithout);
        EXPECT_EQ(b.overlaps(c.o, true), c.overlapsWith);
        EXPECT_EQ(b.overlaps(c.o, false), c.overlapsWithout);
    }
}

TEST(tgBoxTest, OverlapsSegment)
{
    const tgBox b(0, 0, 10, 10);
    EXPECT_TRUE(b.overlaps(tgSegment(5, 5, 50, 50), false));    // end inside
    EXPECT_TRUE(b.overlaps(tgSegment(-5, 5, 15, 5), false));    // crosses through
    EXPECT_FALSE(b.overlaps(tgSegment(-5, 20, 15, 20), true));  // passes above
    EXPECT_TRUE(b.overlaps(tgSegment(10, 5, 20, 5), true));     // touches the right edge
    EXPECT_FALSE(b.overlaps(tgSegment(10, 5, 20, 5), false));
    EXPECT_TRUE(b.overlaps(tgSegment(-5, 8, 8, -5), false));    // cuts the corner
}

TEST(tgBoxTest, DistanceFrom2)
{
    const tgBox b(0, 0, 10, 10);
    EXPECT_EQ(b.distanceFrom2(tgPoint(5, 2)), 4.0);
    EXPECT_EQ(b.distanceFrom2(tgPoint(15, 5)), 25.0);
    EXPECT_EQ(b.distanceFrom2(tgPoint(10, 5)), 0.0);
    EXPECT_EQ(b.distanceFrom2(tgPoint(13, 14)), 25.0);
    // Far-apart coordinates are not limited to 32 bits.
    const tgBox far(-2147483647 - 1, 0, -2147483647 - 1, 0);
    EXPECT_EQ(far.distanceFrom2(tgPoint(2147483647, 0)), 4294967295.0 * 4294967295.0);
}

TEST(tgBoxTest, OrthogonalTransformsMapCornersAndKeepBoxesWellFormed)
{
    const tgBox b(0, 0, 10, 20);
    tgBox r;
    b.transform(tgTransform(5, 5, tgcR90), r);
    EXPECT_EQ(r, tgBox(-15, 5, 5, 15));
    // Every orientation: the mapped box is the bounding box of the mapped
    // corners, and mapping in place gives the same.
    const tgBox src(-3, 2, 7, 11);
    for (int o = 0; o < 8; o++) {
        tgTransform t(tgPoint(100, -40), tgOrientEnum(o));
        tgBox mapped;
        src.transform(t, mapped);
        tgBox expect = tgBox::inverted;
        const tgPoint corners[4] = {src.lowerLeft, {src.left(), src.top()}, src.upperRight,
                                    {src.right(), src.bottom()}};
        for (const tgPoint& c : corners) {
            tgPoint m;
            c.transform(t, m);
            expect.merge(m, expect);
        }
        EXPECT_EQ(mapped, expect) << o;
        tgBox inPlace = src;
        inPlace.transform(t, inPlace);
        EXPECT_EQ(inPlace, expect) << o;
    }
}

TEST(tgBoxTest, RotationScaleAndFix)
{
    tgBox r;
    tgBox(0, 0, 10, 10).transform(1.0, 3 * M_PI / 4, r);
    EXPECT_EQ(r, tgBox(-14, -7, 0, 7));
    tgBox(0, 0, 10, 10).transform(2.0, 0.0, r);
    EXPECT_EQ(r, tgBox(0, 0, 20, 20));

    tgBox s(0, 0, 10, 10);
    s.scale(1.5f);
    EXPECT_EQ(s, tgBox(-2, -2, 12, 12));
    tgBox t(-3, 0, 0, 2);
    t.scale(1.0f);  // centre x truncates -1.5 to -1; the width 3 halves to 1
    EXPECT_EQ(t, tgBox(-2, 0, 0, 2));
    tgBox n(0, 0, 10, 10);
    n.scale(-1.0f);
    EXPECT_EQ(n, tgBox(5, 5, 5, 5));

    tgBox f(10, 20, 0, 5);
    f.fix();
    EXPECT_EQ(f, tgBox(0, 5, 10, 20));
}

TEST(tgBoxTest, MergeAndIntersection)
{
    tgBox r;
    tgBox::inverted.merge(tgBox(1, 2, 3, 4), r);
    EXPECT_EQ(r, tgBox(1, 2, 3, 4));
    tgBox::inverted.merge(tgPoint(7, -7), r);
    EXPECT_EQ(r, tgBox(7, -7, 7, -7));
    tgBox(0, 0, 5, 5).merge(tgBox(10, 10, 20, 20), r);
    EXPECT_EQ(r, tgBox(0, 0, 20, 20));
    tgBox(0, 0, 5, 5).intersection(tgBox(10, 10, 20, 20), r);
    EXPECT_EQ(r, tgBox(10, 10, 5, 5));
    EXPECT_TRUE(r.isInverted());
    tgBox(0, 0, 5, 5).intersection(tgBox(3, -1, 20, 4), r);
    EXPECT_EQ(r, tgBox(3, 0, 5, 4));
    EXPECT_EQ(tgBox::ptAtOrigin, tgBox(0, 0, 0, 0));
}

}  // namespace
