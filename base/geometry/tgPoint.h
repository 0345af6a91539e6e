// Integer geometry values: points, displacement vectors, the exact
// orthogonal transform (offset plus one of the eight orientations) and the
// double-precision point of the arc geometry. Plain values without ownership;
// every operation is a pure function of its operands.
//
// Coordinate arithmetic of the orthogonal transforms is 32-bit two's
// complement (it wraps instead of overflowing). Results computed in double
// return to integers by rounding halves away from zero (tgRoundCoord).
#pragma once

#include "tgOrient.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgTransform;

// Halves away from zero (0.5 added to positive values, subtracted from the
// others, then truncated). Values beyond the 32-bit range saturate at its
// limits; NaN gives 0.
tgInt4 tgRoundCoord(double value);

// 32-bit two's complement coordinate arithmetic (wraps, never traps).
inline tgInt4 tgCoordAdd(tgInt4 a, tgInt4 b) { return tgInt4(tgUInt4(a) + tgUInt4(b)); }
inline tgInt4 tgCoordSub(tgInt4 a, tgInt4 b) { return tgInt4(tgUInt4(a) - tgUInt4(b)); }
inline tgInt4 tgCoordNeg(tgInt4 a) { return tgInt4(0u - tgUInt4(a)); }

// Machine epsilon of double: the tolerance of the geometric zero tests.
constexpr double tgGeomEpsilon = 2.220446049250313e-16;

class tgPoint {
public:
    constexpr tgPoint() : x(0), y(0) {}
    constexpr tgPoint(tgInt4 x, tgInt4 y) : x(x), y(y) {}

    bool operator==(const tgPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const tgPoint& p) const { return !(*this == p); }

    // The orientation of t about the origin, then t's offset. An orientation
    // outside 0 to 7 leaves result unchanged. result may be this point.
    void transform(const tgTransform& t, tgPoint& result) const;
    // Rotation by angle (radians, counter-clockwise) about the origin and
    // scaling, each coordinate rounded.
    void transform(double scale, double angle, tgPoint& result) const;

    // Squared distance to p, in double.
    double distanceFrom2(const tgPoint& p) const;

    tgInt4 x;
    tgInt4 y;
};

class tgVector {
public:
    constexpr tgVector() : x(0), y(0) {}
    constexpr tgVector(tgInt4 x, tgInt4 y) : x(x), y(y) {}

    bool operator==(const tgVector& v) const { return x == v.x && y == v.y; }
    bool operator!=(const tgVector& v) const { return !(*this == v); }

    double getDoubleLength() const;
    tgInt4 getLength() const;
    // Scales both components to the given length (rounded). A zero vector
    // stays zero.
    void setLength(int length);
    // Components divided by the length and rounded (-1, 0 or 1). A zero
    // vector stays zero.
    void normalize();
    // Cosine of the angle between the vectors; 0 when either is zero.
    double getCosAngle(const tgVector& v) const;
    // Sign of the cross product x*v.y - y*v.x (exact): negative is left of
    // v, positive right; parallel vectors are neither.
    bool leftOf(const tgVector& v) const;
    bool rightOf(const tgVector& v) const;
    // Crossing point of the unbounded lines through start along this vector
    // and through otherStart along otherDir; false for parallel lines.
    bool intersects(const tgPoint& start, const tgVector& otherDir, const tgPoint& otherStart,
                    tgPoint& result) const;

    tgInt4 x;
    tgInt4 y;
};

class tgTransform {
public:
    tgTransform() : offset(), orient(tgcR0) {}
    tgTransform(const tgPoint& offset, tgOrient orient) : offset(offset), orient(orient) {}
    tgTransform(tgInt4 x, tgInt4 y, tgOrient orient) : offset(x, y), orient(orient) {}

    bool operator==(const tgTransform& t) const
    {
        return offset == t.offset && tgOrientEnum(orient) == tgOrientEnum(t.orient);
    }
    bool operator!=(const tgTransform& t) const { return !(*this == t); }

    // The transform that undoes this one. An orientation outside 0 to 7
    // leaves result unchanged. result may be this transform.
    void invert(tgTransform& result) const;
    // This transform first, then other. result may be either operand.
    void concat(const tgTransform& other, tgTransform& result) const;
    void concat(const tgTransform& other) { concat(other, *this); }

    tgPoint offset;
    tgOrient orient;
};

class tgDoublePoint {
public:
    constexpr tgDoublePoint() : x(0), y(0) {}
    constexpr tgDoublePoint(double x, double y) : x(x), y(y) {}

    bool operator==(const tgDoublePoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const tgDoublePoint& p) const { return !(*this == p); }

    // Sort comparator by polar angle about the origin, counter-clockwise from
    // the positive x axis: -1 when a comes first, 1 when b does; never 0.
    static int angleLess(const tgDoublePoint* a, const tgDoublePoint* b);

    double x;
    double y;
};

}  // namespace Tesselgrid_4
