// Axis-parallel rectangles: lower-left then upper-right corner. A box is well
// formed when left <= right and bottom <= top; the inverted box is the start
// value for accumulating bounding boxes. includeEdges: true counts the
// boundary as inside.
#pragma once

#include "tgPoint.h"

namespace Tesselgrid_4 {

class tgSegment;

class tgBox {
public:
    constexpr tgBox() : lowerLeft(), upperRight() {}
    constexpr tgBox(const tgPoint& lowerLeft, const tgPoint& upperRight)
        : lowerLeft(lowerLeft), upperRight(upperRight) {}
    constexpr tgBox(tgInt4 left, tgInt4 bottom, tgInt4 right, tgInt4 top)
        : lowerLeft(left, bottom), upperRight(right, top) {}

    bool operator==(const tgBox& b) const { return lowerLeft == b.lowerLeft && upperRight == b.upperRight; }
    bool operator!=(const tgBox& b) const { return !(*this == b); }

    tgInt4 left() const { return lowerLeft.x; }
    tgInt4 bottom() const { return lowerLeft.y; }
    tgInt4 right() const { return upperRight.x; }
    tgInt4 top() const { return upperRight.y; }
    bool isInverted() const { return lowerLeft.x > upperRight.x || lowerLeft.y > upperRight.y; }

    bool contains(const tgPoint& p, bool includeEdges = true) const;
    // Every edge of b within this box.
    bool contains(const tgBox& b, bool includeEdges) const;
    bool overlaps(const tgBox& b, bool includeEdges) const;
    // Either end point inside, or s crosses one of the four edges.
    bool overlaps(const tgSegment& s, bool includeEdges) const;

    // Squared distance to the nearest point of the box for points outside
    // or on it (0 on the boundary); for points strictly inside, the square
    // of the distance to the nearest edge.
    double distanceFrom2(const tgPoint& p) const;

    // Orders left/right and bottom/top.
    void fix();
    void fix(tgBox& result) const;

    // Maps the edges directly, so a well-formed box stays well formed. An
    // orientation outside 0 to 7 leaves result unchanged. result may be this
    // box.
    void transform(const tgTransform& t, tgBox& result) const;
    // Bounding box of the four corners rotated by angle, scaled and rounded.
    void transform(double scale, double angle, tgBox& result) const;
    // Scales about the centre (truncated toward zero); the new width and
    // height are even. A negative or non-finite factor gives zero extent.
    void scale(float factor);

    void merge(const tgBox& b, tgBox& result) const;
    void merge(const tgPoint& p, tgBox& result) const;
    // Inverted when the boxes do not overlap.
    void intersection(const tgBox& b, tgBox& result) const;

    // (2147483647, 2147483647, -2147483648, -2147483648).
    static const tgBox inverted;
    // (0, 0, 0, 0).
    static const tgBox ptAtOrigin;

    tgPoint lowerLeft;
    tgPoint upperRight;
};

}  // namespace Tesselgrid_4
