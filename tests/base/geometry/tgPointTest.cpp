// Points, orthogonal transforms and their composition, vectors, rounding and
// the angular comparator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tgBox.h"
#include "tgPoint.h"

using namespace Tesselgrid_4;

namespace {

// The action of each orientation as an integer matrix (x' = a x + b y,
// y' = c x + d y), written from the orientation definitions and independent
// of the code under test.
struct Matrix {
    int a, b, c, d;
};
const Matrix orientMatrix[8] = {
    {1, 0, 0, 1},    // R0     (x, y)
    {0, -1, 1, 0},   // R90    (-y, x)
    {-1, 0, 0, -1},  // R180   (-x, -y)
    {0, 1, -1, 0},   // R270   (y, -x)
    {-1, 0, 0, 1},   // MY     (-x, y)
    {0, -1, -1, 0},  // MYR90  (-y, -x)
    {1, 0, 0, -1},   // MX     (x, -y)
    {0, 1, 1, 0},    // MXR90  (y, x)
};

tgPoint apply(const tgTransform& t, const tgPoint& p)
{
    tgPoint r;
    p.transform(t, r);
    return r;
}

const std::vector<tgPoint> samplePoints = {{0, 0}, {1, 0}, {0, 1}, {3, -7}, {-12, 5}, {100000, -99999}};
const std::vector<tgPoint> sampleOffsets = {{0, 0}, {5, 5}, {-20, 13}, {1000000, -3}};

TEST(tgPointTest, EachOrientationActsAsItsMatrix)
{
    for (int o = 0; o < 8; o++) {
        for (const tgPoint& off : sampleOffsets) {
            tgTransform t(off, tgOrientEnum(o));
            for (const tgPoint& p : samplePoints) {
                const Matrix& m = orientMatrix[o];
                EXPECT_EQ(apply(t, p), tgPoint(m.a * p.x + m.b * p.y + off.x, m.c * p.x + m.d * p.y + off.y))
                    << "orientation " << o;
            }
        }
    }
}

TEST(tgPointTest, WorkedTransformExamples)
{
    EXPECT_EQ(apply(tgTransform(5, 5, tgcR90), tgPoint(1, 0)), tgPoint(5, 6));
    EXPECT_EQ(apply(tgTransform(0, 0, tgcMXR90), tgPoint(1, 2)), tgPoint(2, 1));
    // An orientation outside 0 to 7 leaves the result untouched.
    tgPoint r(42, 43);
    tgPoint(1, 2).transform(tgTransform(tgPoint(1, 1), tgOrient(static_cast<tgOrientEnum>(9))), r);
    EXPECT_EQ(r, tgPoint(42, 43));
    // The coordinate arithmetic wraps instead of trapping.
    EXPECT_EQ(apply(tgTransform(1, 0, tgcR0), tgPoint(2147483647, 0)), tgPoint(-2147483647 - 1, 0));
}

// All 64 compositions: concat applied to a point equals the two transforms
// applied in turn, and the composed orientation is the one whose matrix is
// the product of the two matrices.
TEST(tgPointTest, ConcatOfAllOrientationPairsComposesTheTransforms)
{
    for (int a = 0; a < 8; a++) {
        for (int b = 0; b < 8; b++) {
            tgTransform first(tgPoint(7, -3), tgOrientEnum(a));
            tgTransform second(tgPoint(-11, 4), tgOrientEnum(b));
            tgTransform both;
            first.concat(second, both);
            for (const tgPoint& p : samplePoints) {
                EXPECT_EQ(apply(both, p), apply(second, apply(first, p))) << a << " then " << b;
            }
            const Matrix& ma = orientMatrix[a];
            const Matrix& mb = orientMatrix[b];
            Matrix prod = {mb.a * ma.a + mb.b * ma.c, mb.a * ma.b + mb.b * ma.d, mb.c * ma.a + mb.d * ma.c,
                           mb.c * ma.b + mb.d * ma.d};
            const Matrix& mc = orientMatrix[tgOrientEnum(both.orient)];
            EXPECT_TRUE(prod.a == mc.a && prod.b == mc.b && prod.c == mc.c && prod.d == mc.d)
                << a << " then " << b << " gave " << int(tgOrientEnum(both.orient));
            // In place, with the result aliasing the first operand.
            tgTransform inPlace = first;
            inPlace.concat(second);
            EXPECT_EQ(inPlace, both);
        }
    }
}

TEST(tgPointTest, NamedConcatenationsAndInverses)
{
    struct Case {
        tgOrientEnum a, b, expect;
    };
    const Case cases[] = {{tgcR90, tgcR90, tgcR180}, {tgcR90, tgcMY, tgcMXR90}, {tgcMY, tgcR90, tgcMYR90}};
    for (const Case& c : cases) {
        tgTransform t(0, 0, c.a);
        t.concat(tgTransform(0, 0, c.b));
        EXPECT_EQ(tgOrientEnum(t.orient), c.expect);
    }
    for (int o = 0; o < 8; o++) {
        for (const tgPoint& off : sampleOffsets) {
            tgTransform t(off, tgOrientEnum(o));
            tgTransform inv;
            t.invert(inv);
            tgTransform id;
            t.concat(inv, id);
            EXPECT_EQ(id, tgTransform(0, 0, tgcR0)) << o;
            inv.concat(t, id);
            EXPECT_EQ(id, tgTransform(0, 0, tgcR0)) << o;
            // In place.
            tgTransform self = t;
            self.invert(self);
            EXPECT_EQ(self, inv);
        }
    }
}

TEST(tgPointTest, RoundingIsHalfAwayFromZero)
{
    struct Case {
        double v;
        tgInt4 r;
    };
    const Case cases[] = {{0.0, 0},   {0.5, 1},          {-0.5, -1},         {1.49, 1},          {-1.5, -2},
                          {2.5, 3},   {-2.4999, -2},     {1e12, 2147483647}, {-1e12, -2147483647 - 1},
                          {NAN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(tgRoundCoord(c.v), c.r) << c.v;
    }
    tgPoint r;
    tgPoint(10, 0).transform(1.0, M_PI / 2, r);
    EXPECT_EQ(r, tgPoint(0, 10));
    tgPoint(3, 4).transform(2.0, M_PI, r);
    EXPECT_EQ(r, tgPoint(-6, -8));
    EXPECT_EQ(tgPoint(0, 0).distanceFrom2(tgPoint(-2147483647 - 1, 2147483647)),
              2147483648.0 * 2147483648.0 + 2147483647.0 * 2147483647.0);
}

TEST(tgPointTest, Vectors)
{
    tgVector v(3, 4);
    EXPECT_EQ(v.getDoubleLength(), 5.0);
    EXPECT_EQ(v.getLength(), 5);
    v.setLength(10);
    EXPECT_EQ(v, tgVector(6, 8));
    v.normalize();
    EXPECT_EQ(v, tgVector(1, 1));  // 0.6 and 0.8 both round to 1
    tgVector zero;
    zero.setLength(7);
    zero.normalize();
    EXPECT_EQ(zero, tgVector(0, 0));
    EXPECT_EQ(zero.getCosAngle(v), 0.0);
    EXPECT_DOUBLE_EQ(tgVector(1, 0).getCosAngle(tgVector(0, 5)), 0.0);
    EXPECT_DOUBLE_EQ(tgVector(2, 0).getCosAngle(tgVector(-3, 0)), -1.0);

    EXPECT_TRUE(tgVector(0, 1).leftOf(tgVector(1, 0)));
    EXPECT_TRUE(tgVector(1, 0).rightOf(tgVector(0, 1)));
    EXPECT_FALSE(tgVector(2, 2).leftOf(tgVector(1, 1)));
    EXPECT_FALSE(tgVector(2, 2).rightOf(tgVector(1, 1)));
    // The cross product of extreme components does not overflow.
    const tgInt4 mn = -2147483647 - 1;
    EXPECT_TRUE(tgVector(mn, 2147483647).rightOf(tgVector(2147483647, mn)));
    EXPECT_TRUE(tgVector(mn, mn).leftOf(tgVector(mn, 2147483647)));

    // Unbounded lines: (0,0)+(1,1) and (5,0)+(0,1) meet at (5,5).
    tgPoint r;
    EXPECT_TRUE(tgVector(1, 1).intersects(tgPoint(0, 0), tgVector(0, 1), tgPoint(5, 0), r));
    EXPECT_EQ(r, tgPoint(5, 5));
    EXPECT_FALSE(tgVector(1, 1).intersects(tgPoint(0, 0), tgVector(2, 2), tgPoint(5, 0), r));
}

TEST(tgPointTest, AngleLessOrdersByPolarAngle)
{
    const std::vector<tgDoublePoint> order = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, -1}};
    for (size_t i = 0; i < order.size(); i++) {
        for (size_t j = 0; j < order.size(); j++) {
            if (i == j) {
                continue;
            }
            EXPECT_EQ(tgDoublePoint::angleLess(&order[i], &order[j]), i < j ? -1 : 1) << i << " " << j;
        }
    }
    // Points at the same angle compare as -1 both ways.
    tgDoublePoint a(1, 1), b(2, 2);
    EXPECT_EQ(tgDoublePoint::angleLess(&a, &b), -1);
    EXPECT_EQ(tgDoublePoint::angleLess(&b, &a), -1);
}

}  // namespace
