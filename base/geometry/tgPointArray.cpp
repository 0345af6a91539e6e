#include "tgPointArray.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "tgSegment.h"

namespace Tesselgrid_4 {

namespace {

// Exact collinearity of a, b, c (products of 33-bit differences in 128 bits).
bool collinear(const tgPoint& a, const tgPoint& b, const tgPoint& c)
{
    __int128 l = __int128(tgInt8(b.y) - a.y) * (tgInt8(c.x) - a.x);
    __int128 r = __int128(tgInt8(c.y) - a.y) * (tgInt8(b.x) - a.x);
    return l == r;
}

// The collinear-vertex and spike pass over deduplicated points (at least
// three; closed arrays with the repeated first point already dropped).
void removeCollinear(const std::vector<tgPoint>& pts, bool isClosed, std::vector<tgPoint>& out)
{
    size_t m = pts.size();
    out.clear();
    if (!isClosed) {
        out.push_back(pts[0]);
        out.push_back(pts[1]);
        tgPoint prev2 = pts[0];
        tgPoint prev1 = pts[1];
        for (size_t i = 2; i < m; i++) {
            tgPoint cur = pts[i];
            if (!collinear(prev2, prev1, cur)) {
                out.push_back(cur);
                prev2 = prev1;
                prev1 = cur;
            } else if (cur != prev2) {
                out.back() = cur;
                prev1 = cur;
            } else if (out.size() == 2) {
                // A spike right after the start: drop the turning point and
                // continue from the point after cur.
                if (i + 1 < m) {
                    i++;
                    out.back() = pts[i];
                    prev1 = pts[i];
                } else {
                    out.pop_back();
                }
            } else {
                out.pop_back();
                prev1 = out.back();
                prev2 = out[out.size() - 2];
            }
        }
        return;
    }

    out.push_back(pts[0]);
    tgPoint prev2 = pts[m - 1];
    tgPoint prev1 = pts[0];
    for (size_t i = 1; i <= m; i++) {
        bool wrap = i == m;
        if (wrap && out.empty()) {
            break;
        }
        tgPoint cur = wrap ? out[0] : pts[i];
        if (!collinear(prev2, prev1, cur)) {
            if (!wrap) {
                out.push_back(cur);
            }
            prev2 = prev1;
            prev1 = cur;
        } else if (cur != prev2) {
            if (wrap) {
                out.pop_back();
            } else {
                out.back() = cur;
            }
            prev1 = cur;
        } else if (out.size() == 1) {
            // The spike turns at the first output point.
            if (i + 1 < m) {
                i++;
                out.back() = pts[i];
                prev1 = pts[i];
            } else {
                out.pop_back();
                if (wrap) {
                    break;
                }
            }
        } else if (out.size() == 2) {
            out.pop_back();
            prev1 = out[0];
            prev2 = pts[m - 1];
        } else {
            out.pop_back();
            prev1 = out.back();
            prev2 = out[out.size() - 2];
        }
    }
    // A spike removed at the wrap can leave the first point repeated at the
    // end; the closing edge already stands for it.
    if (out.size() > 1 && out.back() == out.front()) {
        out.pop_back();
    }
}

inline double diff(tgInt4 a, tgInt4 b) { return double(tgInt8(a) - tgInt8(b)); }

}  // namespace

bool tgPointArray::hasExtraPoints(bool isClosed) const
{
    tgUInt4 n = numElements;
    const tgPoint* p = elements;
    if (n == 0) {
        return false;
    }
    if (n == 1) {
        return isClosed;
    }
    for (tgUInt4 i = 0; i + 1 < n; i++) {
        if (p[i] == p[i + 1]) {
            return true;
        }
    }
    if (isClosed && p[n - 1] == p[0]) {
        return true;
    }
    if (n < 3) {
        return false;
    }
    tgUInt4 triples = isClosed ? n : n - 2;
    for (tgUInt4 i = 0; i < triples; i++) {
        if (collinear(p[i], p[(i + 1) % n], p[(i + 2) % n])) {
            return true;
        }
    }
    return false;
}

void tgPointArray::compress(tgPointArray& result, bool isClosed) const
{
    std::vector<tgPoint> pts;
    pts.reserve(numElements);
    for (tgUInt4 i = 0; i < numElements; i++) {
        if (pts.empty() || pts.back() != elements[i]) {
            pts.push_back(elements[i]);
        }
    }
    if (isClosed && !pts.empty() && pts.back() == pts.front()) {
        pts.pop_back();
    }
    std::vector<tgPoint> out;
    if (pts.size() <= 2) {
        out.swap(pts);
    } else {
        removeCollinear(pts, isClosed, out);
    }
    if (&result != this && result.allocSize < numElements) {
        tgPoint* fresh = new tgPoint[numElements]();
        delete[] result.elements;
        result.elements = fresh;
        result.allocSize = numElements;
    }
    for (size_t i = 0; i < out.size(); i++) {
        result.elements[i] = out[i];
    }
    result.numElements = tgUInt4(out.size());
}

bool tgPointArray::isRectangle() const
{
    if (numElements <= 3) {
        return false;
    }
    tgPointArray c;
    compress(c, true);
    if (c.numElements != 4) {
        return false;
    }
    const tgPoint* p = c.elements;
    if (p[0].x == p[1].x) {
        return p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    }
    return p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
}

void tgPointArray::prepareResult(tgPointArray& result) const
{
    if (&result != this && result.allocSize < numElements) {
        tgPoint* fresh = new tgPoint[numElements]();
        delete[] result.elements;
        result.elements = fresh;
        result.allocSize = numElements;
    }
    result.numElements = numElements;
}

void tgPointArray::transform(const tgTransform& t, tgPointArray& result) const
{
    prepareResult(result);
    for (tgUInt4 i = 0; i < numElements; i++) {
        elements[i].transform(t, result.elements[i]);
    }
}

void tgPointArray::transform(const tgPoint& offset, tgPointArray& result) const
{
    prepareResult(result);
    for (tgUInt4 i = 0; i < numElements; i++) {
        result.elements[i] = tgPoint(tgCoordAdd(elements[i].x, offset.x), tgCoordAdd(elements[i].y, offset.y));
    }
}

void tgPointArray::transform(double scale, double angle, tgPointArray& result) const
{
    prepareResult(result);
    for (tgUInt4 i = 0; i < numElements; i++) {
        elements[i].transform(scale, angle, result.elements[i]);
    }
}

void tgPointArray::getBBox(tgBox& box) const
{
    box = tgBox::inverted;
    for (tgUInt4 i = 0; i < numElements; i++) {
        box.merge(elements[i], box);
    }
}

bool tgPointArray::isSelfIntersecting(bool isClosed) const
{
    tgUInt4 n = numElements;
    if (n <= 2) {
        return false;
    }
    const tgPoint* p = elements;
    // Open edges 0 .. n-2 (edge i joins p[i] and p[i+1]).
    for (tgUInt4 i = 0; i + 1 < n; i++) {
        tgSegment a(p[i], p[i + 1]);
        for (tgUInt4 j = i + 2; j + 1 < n; j++) {
            if (a.intersects(tgSegment(p[j], p[j + 1]), false)) {
                return true;
            }
        }
    }
    if (isClosed) {
        tgSegment closing(p[n - 1], p[0]);
        // Neighbours of the closing edge: edge 0 and edge n-2.
        for (tgUInt4 j = 1; j + 2 < n; j++) {
            if (closing.intersects(tgSegment(p[j], p[j + 1]), false)) {
                return true;
            }
        }
    }
    return false;
}

bool tgPointArray::isOrthogonal(bool isClosed) const
{
    tgUInt4 n = numElements;
    if (n == 0) {
        return true;
    }
    if (isClosed && (n & 1)) {
        return false;
    }
    const tgPoint* p = elements;
    for (tgUInt4 i = 0; i + 1 < n; i++) {
        if (p[i].x != p[i + 1].x && p[i].y != p[i + 1].y) {
            return false;
        }
    }
    return !isClosed || p[n - 1].x == p[0].x || p[n - 1].y == p[0].y;
}

bool tgPointArray::onEdge(const tgPoint& pt, bool isClosed) const
{
    tgUInt4 n = numElements;
    if (n == 0) {
        return false;
    }
    const tgPoint* p = elements;
    if (isClosed && tgSegment(p[n - 1], p[0]).contains(pt, true)) {
        return true;
    }
    for (tgUInt4 i = 0; i + 1 < n; i++) {
        if (tgSegment(p[i], p[i + 1]).contains(pt, true)) {
            return true;
        }
    }
    return false;
}

bool tgPointArray::contains(const tgPoint& pt, bool includeEdges) const
{
    tgUInt4 n = numElements;
    if (n == 0) {
        return false;
    }
    if (onEdge(pt, true)) {
        return includeEdges;
    }
    const tgPoint* p = elements;
    bool inside = false;
    for (tgUInt4 i = 0; i < n; i++) {
        const tgPoint& a = p[i];
        const tgPoint& b = p[i == 0 ? n - 1 : i - 1];
        if ((a.y <= pt.y && pt.y < b.y) || (b.y <= pt.y && pt.y < a.y)) {
            double x = diff(b.x, a.x) * diff(pt.y, a.y) / diff(b.y, a.y) + a.x;
            if (x > pt.x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool tgPointArray::contains(const tgBox& b) const
{
    return contains(b.lowerLeft, true) && contains(tgPoint(b.left(), b.top()), true) &&
           contains(b.upperRight, true) && contains(tgPoint(b.right(), b.bottom()), true);
}

bool tgPointArray::overlaps(const tgBox& b, bool isClosed) const
{
    const tgPoint corners[4] = {b.lowerLeft, tgPoint(b.left(), b.top()), b.upperRight,
                                tgPoint(b.right(), b.bottom())};
    if (isClosed) {
        for (const tgPoint& c : corners) {
            if (contains(c, true)) {
                return true;
            }
        }
    }
    tgUInt4 n = numElements;
    const tgPoint* p = elements;
    for (tgUInt4 i = 0; i < n; i++) {
        if (b.contains(p[i], true)) {
            return true;
        }
    }
    if (n == 0) {
        return false;
    }
    const tgSegment sides[4] = {tgSegment(corners[0], corners[1]), tgSegment(corners[1], corners[2]),
                                tgSegment(corners[2], corners[3]), tgSegment(corners[3], corners[0])};
    tgUInt4 edges = isClosed ? n : n - 1;
    for (tgUInt4 i = 0; i < edges; i++) {
        tgSegment e(p[i], p[(i + 1) % n]);
        for (const tgSegment& s : sides) {
            if (e.intersects(s, true, true)) {
                return true;
            }
        }
    }
    return false;
}

double tgPointArray::distanceFrom2(const tgPoint& pt) const
{
    tgUInt4 n = numElements;
    if (n == 0) {
        return DBL_MAX;
    }
    const tgPoint* p = elements;
    if (n == 1) {
        return p[0].distanceFrom2(pt);
    }
    double best = tgSegment(p[n - 1], p[0]).distanceFrom2(pt);
    for (tgUInt4 i = 0; i + 1 < n; i++) {
        double d = tgSegment(p[i], p[i + 1]).distanceFrom2(pt);
        if (d < best) {
            best = d;
        }
    }
    return best;
}

tgUInt8 tgPointArray::getArea() const
{
    tgUInt4 n = numElements;
    if (n <= 2) {
        return 0;
    }
    // The shoelace sum is kept exact in 128 bits: coordinates far apart
    // would lose the low digits in double.
    const tgPoint* p = elements;
    __int128 sum = 0;
    for (tgUInt4 i = 0; i < n; i++) {
        const tgPoint& next = p[i + 1 == n ? 0 : i + 1];
        const tgPoint& prev = p[i == 0 ? n - 1 : i - 1];
        sum += __int128(p[i].x) * (tgInt8(next.y) - prev.y);
    }
    if (sum < 0) {
        sum = -sum;
    }
    // Half the sum, a remaining half rounded away from zero.
    unsigned __int128 area = (static_cast<unsigned __int128>(sum) + 1) / 2;
    return area > 0xFFFFFFFFFFFFFFFFull ? 0xFFFFFFFFFFFFFFFFull : tgUInt8(area);
}

void tgDoublePointArray::transform(const tgDoublePoint& offset)
{
    for (tgUInt4 i = 0; i < numElements; i++) {
        elements[i].x += offset.x;
        elements[i].y += offset.y;
    }
}

namespace {

// Toward zero, saturating at the 32-bit limits (NaN gives 0).
tgInt4 truncCoord(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    double t = std::trunc(v);
    if (t >= 2147483647.0) {
        return 2147483647;
    }
    if (t <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return tgInt4(t);
}

}  // namespace

void tgDoublePointArray::getBBox(tgBox& box) const
{
    box = tgBox::inverted;
    for (tgUInt4 i = 0; i < numElements; i++) {
        const tgDoublePoint& p = elements[i];
        if (p.x < box.lowerLeft.x) {
            box.lowerLeft.x = truncCoord(p.x);
        }
        if (p.x > box.upperRight.x) {
            box.upperRight.x = truncCoord(p.x);
        }
        if (p.y < box.lowerLeft.y) {
            box.lowerLeft.y = truncCoord(p.y);
        }
        if (p.y > box.upperRight.y) {
            box.upperRight.y = truncCoord(p.y);
        }
    }
}

bool tgDoublePointArray::containsOnEdges(const tgDoublePoint& p) const
{
    if (numElements < 2) {
        return false;
    }
    const tgDoublePoint& a = elements[0];
    const tgDoublePoint& b = elements[1];
    return p.x > a.x && b.x > p.x && p.y > a.y && b.y > p.y;
}

}  // namespace Tesselgrid_4
