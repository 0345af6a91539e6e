// Point arrays: removal of extra points, rectangle and orthogonality tests,
// containment, overlap, distance, area, bounding boxes and transforms.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "tgPointArray.h"

using namespace Tesselgrid_4;

namespace {

tgPointArray make(const std::vector<tgPoint>& pts)
{
    return tgPointArray(pts.data(), tgUInt4(pts.size()));
}

std::vector<tgPoint> points(const tgPointArray& a)
{
    return std::vector<tgPoint>(a.getElements(), a.getElements() + a.getNumElements());
}

TEST(tgPointArrayTest, CompressExamples)
{
    struct Case {
        bool closed;
        std::vector<tgPoint> in, out;
    };
    const Case cases[] = {
        {false, {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}}, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}},
        {false, {{0, 0}, {10, 0}, {5, 0}, {5, 10}}, {{0, 0}, {5, 0}, {5, 10}}},
        {false, {{0, 0}, {10, 0}, {0, 0}, {0, 10}}, {{0, 0}, {0, 10}}},
        {true, {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {true, {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {true, {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        // a collinear vertex just before the closing edge is dropped at the wrap
        {true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        // degenerate inputs
        {true, {{3, 4}}, {}},
        {false, {{3, 4}}, {{3, 4}}},
        {true, {}, {}},
        {false, {{1, 1}, {1, 1}, {2, 2}}, {{1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        tgPointArray in = make(c.in);
        tgPointArray out;
        in.compress(out, c.closed);
        EXPECT_EQ(points(out), c.out);
        // In place gives the same; a result holding more points is cut back.
        tgPointArray self = in;
        self.compress(self, c.closed);
        EXPECT_EQ(points(self), c.out);
        // Compressing again finds nothing more to remove.
        if (c.out.size() >= 3) {
            EXPECT_FALSE(out.hasExtraPoints(c.closed));
        }
    }
}

// Arrays on a 3 x 3 grid are full of repeats, collinear runs and spikes:
// compressing never changes a polygon's area and leaves an open polyline
// without extra points.
TEST(tgPointArrayTest, CompressKeepsAreaOnDegenerateArrays)
{
    std::mt19937 rng(12345);
    for (int it = 0; it < 20000; it++) {
        tgPointArray a;
        int n = 1 + int(rng() % 8);
        for (int i = 0; i < n; i++) {
            a.append(tgPoint(tgInt4(rng() % 3), tgInt4(rng() % 3)));
        }
        tgPointArray c;
        a.compress(c, true);
        ASSERT_EQ(c.getArea(), a.getArea());
        ASSERT_LE(c.getNumElements(), a.getNumElements());
        a.compress(c, false);
        ASSERT_TRUE(c.getNumElements() < 2 || !c.hasExtraPoints(false));
    }
}

TEST(tgPointArrayTest, HasExtraPoints)
{
    EXPECT_TRUE(make({{0, 0}, {10, 0}, {0, 0}}).hasExtraPoints(false));
    EXPECT_FALSE(make({{0, 0}, {10, 0}}).hasExtraPoints(false));
    EXPECT_FALSE(make({{0, 0}, {10, 0}}).hasExtraPoints(true));
    EXPECT_TRUE(make({{3, 4}}).hasExtraPoints(true));
    EXPECT_FALSE(make({{3, 4}}).hasExtraPoints(false));
    EXPECT_FALSE(make({}).hasExtraPoints(true));
    EXPECT_TRUE(make({{0, 0}, {10, 0}, {10, 10}, {0, 0}}).hasExtraPoints(true));   // closing repeat
    EXPECT_FALSE(make({{0, 0}, {10, 0}, {10, 10}, {0, 0}}).hasExtraPoints(false));
    EXPECT_TRUE(make({{0, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}).hasExtraPoints(true));  // across the wrap
    EXPECT_FALSE(make({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).hasExtraPoints(true));
}

TEST(tgPointArrayTest, RectangleAndOrthogonality)
{
    EXPECT_TRUE(make({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}).isRectangle());
    EXPECT_TRUE(make({{0, 0}, {0, 10}, {10, 10}, {10, 0}}).isRectangle());
    EXPECT_FALSE(make({{5, 0}, {10, 5}, {5, 10}, {0, 5}}).isRectangle());
    EXPECT_FALSE(make({{0, 0}, {10, 0}, {10, 10}}).isRectangle());
    EXPECT_FALSE(make({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 20}, {0, 20}}).isRectangle());

    const tgPointArray five = make({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(five.isOrthogonal(true));
    EXPECT_TRUE(five.isOrthogonal(false));
    EXPECT_TRUE(make({}).isOrthogonal(true));
    EXPECT_TRUE(make({{1, 1}}).isOrthogonal(false));
    EXPECT_FALSE(make({{0, 0}, {10, 0}, {10, 10}, {1, 10}}).isOrthogonal(true));  // closing edge slants
    EXPECT_TRUE(make({{0, 0}, {10, 0}, {10, 10}, {1, 10}}).isOrthogonal(false));
}

TEST(tgPointArrayTest, HexagonContainment)
{
    const tgPointArray hex = make({{-93, 64}, {-87, 64}, {-85, 60}, {-87, 56}, {-93, 56}, {-95, 60}});
    for (tgUInt4 i = 0; i < hex.getNumElements(); i++) {
        EXPECT_TRUE(hex.contains(hex[i], true));
        EXPECT_FALSE(hex.contains(hex[i], false));
    }
    for (tgPoint p : std::vector<tgPoint>{{-90, 60}, {-93, 60}, {-87, 60}, {-90, 62}, {-90, 58}}) {
        EXPECT_TRUE(hex.contains(p, true)) << p.x << "," << p.y;
        EXPECT_TRUE(hex.contains(p, false)) << p.x << "," << p.y;
    }
    for (tgPoint p : std::vector<tgPoint>{
             {-95, 62}, {-85, 62}, {-85, 58}, {-95, 58}, {-90, 65}, {-90, 55}, {-96, 60}, {-84, 60}}) {
        EXPECT_FALSE(hex.contains(p, true)) << p.x << "," << p.y;
        EXPECT_FALSE(hex.contains(p, false)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(make({}).contains(tgPoint(0, 0), true));
}

TEST(tgPointArrayTest, BoxContainmentAndOverlap)
{
    // A U shape: the box across the notch has its corners inside while its
    // top edge leaves the polygon; only corners are tested.
    const tgPointArray u = make({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    EXPECT_TRUE(u.contains(tgBox(5, 5, 25, 8)));
    EXPECT_TRUE(u.contains(tgBox(5, 5, 25, 15)));
    EXPECT_FALSE(u.contains(tgBox(5, 5, 15, 15)));
    EXPECT_TRUE(u.contains(tgBox(5, 5, 25, 30)));  // corners on the arms' tops

    EXPECT_FALSE(u.overlaps(tgBox(12, 12, 18, 18), false));  // inside the notch
    EXPECT_FALSE(u.overlaps(tgBox(12, 12, 18, 18), true));
    EXPECT_TRUE(u.overlaps(tgBox(1, 1, 2, 2), true));       // box inside the polygon
    EXPECT_FALSE(u.overlaps(tgBox(1, 1, 2, 2), false));     // away from the open line
    EXPECT_TRUE(u.overlaps(tgBox(-5, -5, 40, 40), false));  // box around every point
    EXPECT_TRUE(u.overlaps(tgBox(25, -5, 26, 5), false));   // an edge crosses the box
    EXPECT_FALSE(u.overlaps(tgBox(-5, 15, -1, 20), true));
    // The closing edge counts only when closed.
    EXPECT_TRUE(u.overlaps(tgBox(-1, 15, 1, 20), true));
    EXPECT_FALSE(u.overlaps(tgBox(-1, 15, 1, 20), false));
}

TEST(tgPointArrayTest, SelfIntersectionEdgesAndDistance)
{
    const tgPointArray bowtie = make({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_TRUE(bowtie.isSelfIntersecting(true));
    EXPECT_TRUE(bowtie.isSelfIntersecting(false));
    const tgPointArray square = make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(square.isSelfIntersecting(true));
    // Only the closing edge crosses another edge.
    const tgPointArray z = make({{0, 0}, {10, 0}, {0, 10}, {10, 10}});
    EXPECT_TRUE(z.isSelfIntersecting(true));
    EXPECT_FALSE(z.isSelfIntersecting(false));

    EXPECT_TRUE(square.onEdge(tgPoint(0, 5), true));
    EXPECT_FALSE(square.onEdge(tgPoint(0, 5), false));
    EXPECT_TRUE(square.onEdge(tgPoint(5, 0), false));
    EXPECT_FALSE(make({}).onEdge(tgPoint(0, 0), true));

    EXPECT_EQ(square.distanceFrom2(tgPoint(-3, 5)), 9.0);  // via the closing edge
    EXPECT_EQ(square.distanceFrom2(tgPoint(5, 4)), 16.0);
    EXPECT_EQ(make({}).distanceFrom2(tgPoint(0, 0)), DBL_MAX);
    EXPECT_EQ(make({{1, 1}}).distanceFrom2(tgPoint(4, 5)), 25.0);
}

TEST(tgPointArrayTest, Area)
{
    EXPECT_EQ(make({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).getArea(), 100u);
    EXPECT_EQ(make({{0, 10}, {10, 10}, {10, 0}, {0, 0}}).getArea(), 100u);
    EXPECT_EQ(make({{0, 0}, {10, 0}}).getArea(), 0u);
    EXPECT_EQ(make({{0, 0}, {1, 0}, {0, 1}}).getArea(), 1u);  // 0.5 rounds away from zero
    // The full coordinate range squared, exactly: no overflow in the sum.
    const tgInt4 mn = -2147483647 - 1, mx = 2147483647;
    EXPECT_EQ(make({{mn, mn}, {mx, mn}, {mx, mx}, {mn, mx}}).getArea(), 0xFFFFFFFFull * 0xFFFFFFFFull);
    EXPECT_EQ(make({{0, 0}, {mx, 0}, {mx, 3}, {0, 3}}).getArea(), 3ull * mx);
}

TEST(tgPointArrayTest, TransformsAndBoundingBoxes)
{
    const tgPointArray a = make({{0, 0}, {10, 0}, {10, 20}});
    tgPointArray r;
    a.transform(tgTransform(5, 5, tgcR90), r);
    EXPECT_EQ(points(r), (std::vector<tgPoint>{{5, 5}, {5, 15}, {-15, 15}}));
    EXPECT_EQ(r.getSize(), 3u);
    a.transform(tgPoint(1, -1), r);
    EXPECT_EQ(points(r), (std::vector<tgPoint>{{1, -1}, {11, -1}, {11, 19}}));
    a.transform(2.0, M_PI, r);
    EXPECT_EQ(points(r), (std::vector<tgPoint>{{0, 0}, {-20, 0}, {-20, -40}}));
    tgPointArray self = a;
    self.transform(tgPoint(1, 1), self);
    EXPECT_EQ(points(self), (std::vector<tgPoint>{{1, 1}, {11, 1}, {11, 21}}));

    tgBox b;
    a.getBBox(b);
    EXPECT_EQ(b, tgBox(0, 0, 10, 20));
    make({}).getBBox(b);
    EXPECT_EQ(b, tgBox::inverted);

    tgDoublePointArray d;
    d.append(tgDoublePoint(-1.75, 2.5));
    d.append(tgDoublePoint(3.25, -0.5));
    tgBox db;
    d.getBBox(db);
    EXPECT_EQ(db, tgBox(-1, 0, 3, 2));  // truncated toward zero
    d.transform(tgDoublePoint(1, 1));
    EXPECT_EQ(d[0], tgDoublePoint(-0.75, 3.5));
    tgDoublePointArray box;
    box.append(tgDoublePoint(0, 0));
    box.append(tgDoublePoint(10, 10));
    EXPECT_TRUE(box.containsOnEdges(tgDoublePoint(5, 5)));
    EXPECT_FALSE(box.containsOnEdges(tgDoublePoint(10, 5)));
}

}  // namespace
