// A line segment between two integer points, with the containment,
// intersection and distance tests of the figure and query code.
#pragma once

#include "tgPoint.h"

namespace Tesselgrid_4 {

class tgSegment {
public:
    constexpr tgSegment() : first(), second() {}
    constexpr tgSegment(const tgPoint& first, const tgPoint& second) : first(first), second(second) {}
    constexpr tgSegment(tgInt4 x1, tgInt4 y1, tgInt4 x2, tgInt4 y2) : first(x1, y1), second(x2, y2) {}

    bool operator==(const tgSegment& s) const { return first == s.first && second == s.second; }
    bool operator!=(const tgSegment& s) const { return !(*this == s); }

    // p on the segment: inside its closed bounding box and on its line; an
    // end point answers includeEnds.
    bool contains(const tgPoint& p, bool includeEnds) const;
    // The same without the line test, for points known to be on the line.
    bool collinearContains(const tgPoint& p, bool includeEnds) const;

    // Proper crossing (or touching, with includeEnds) of two segments that
    // are not all collinear; collinear segments never intersect here.
    bool intersects(const tgSegment& o, bool includeEnds) const;
    // As above; collinear segments intersect when they overlap (with
    // includeCollinear) or when o is this segment reversed (always).
    bool intersects(const tgSegment& o, bool includeEnds, bool includeCollinear) const;
    // Crossing point of the two lines; false for parallel lines (result
    // untouched). With bounded, whether the point lies within the bounding
    // boxes of both segments.
    bool intersects(const tgSegment& o, tgPoint& result, bool bounded = true) const;

    // Squared distance from p to the nearest point of the segment.
    double distanceFrom2(const tgPoint& p) const;
    // The same, also giving the nearest point (rounded).
    double distanceFrom2(const tgPoint& p, tgPoint& nearest) const;

    tgPoint first;
    tgPoint second;
};

}  // namespace Tesselgrid_4
