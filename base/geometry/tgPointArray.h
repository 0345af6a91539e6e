// Owned arrays of points with polygon and polyline geometry. isClosed: true
// treats the array as a closed polygon whose last vertex connects back to the
// first (the closing edge); false as an open polyline.
#pragma once

#include "tgArray.h"
#include "tgBox.h"
#include "tgPoint.h"

namespace Tesselgrid_4 {

class tgPointArray : public tgArray<tgPoint> {
public:
    using tgArray<tgPoint>::tgArray;
    tgPointArray() = default;
    tgPointArray(const tgPointArray& other) = default;
    tgPointArray& operator=(const tgPointArray& other) = default;

    // A point that compress would remove: equal consecutive points or three
    // consecutive collinear ones (cyclically when closed).
    bool hasExtraPoints(bool isClosed) const;
    // The array without extra points; result may be this array.
    void compress(tgPointArray& result, bool isClosed) const;
    // Four alternating axis-parallel edges once compressed as closed.
    bool isRectangle() const;

    // Every point transformed; result may be this array. A result of
    // another array whose storage is too small gets storage of exactly the
    // count (old contents dropped).
    void transform(const tgTransform& t, tgPointArray& result) const;
    void transform(const tgPoint& offset, tgPointArray& result) const;
    void transform(double scale, double angle, tgPointArray& result) const;

    // Bounding box; tgBox::inverted for an empty array.
    void getBBox(tgBox& box) const;

    // A proper crossing of two non-adjacent edges.
    bool isSelfIntersecting(bool isClosed = true) const;
    // Every edge horizontal or vertical (a closed array of an odd number of
    // points never is).
    bool isOrthogonal(bool isClosed = true) const;
    bool onEdge(const tgPoint& p, bool isClosed = true) const;
    // Even-odd containment of the closed polygon; a point on an edge is
    // inside exactly when includeEdges is set.
    bool contains(const tgPoint& p, bool includeEdges = true) const;
    // All four corners of b contained, edges included.
    bool contains(const tgBox& b) const;
    bool overlaps(const tgBox& b, bool isClosed) const;
    // Smallest squared distance from p to an edge (the closing edge
    // included); the largest double for an empty array.
    double distanceFrom2(const tgPoint& p) const;
    // Absolute shoelace area, rounded; 0 for two points or fewer.
    tgUInt8 getArea() const;

private:
    // Makes result hold count points; storage of exactly count when it is
    // another array whose storage is too small.
    void prepareResult(tgPointArray& result) const;
};

class tgDoublePointArray : public tgArray<tgDoublePoint> {
public:
    using tgArray<tgDoublePoint>::tgArray;
    tgDoublePointArray() = default;
    tgDoublePointArray(const tgDoublePointArray& other) = default;
    tgDoublePointArray& operator=(const tgDoublePointArray& other) = default;

    void transform(const tgDoublePoint& offset);
    // Bounds truncated toward zero; tgBox::inverted for an empty array.
    void getBBox(tgBox& box) const;
    // p strictly inside the box whose corners are the first two points (the
    // array must hold at least two).
    bool containsOnEdges(const tgDoublePoint& p) const;
};

}  // namespace Tesselgrid_4
