#include "tgSegment.h"

#include <cmath>

namespace Tesselgrid_4 {

namespace {

// Coordinate differences are taken in 64 bits so that points far apart
// never overflow; the products follow in double.
inline double diff(tgInt4 a, tgInt4 b) { return double(tgInt8(a) - tgInt8(b)); }

// cross(P - O, Q - O)
inline double orientation(const tgPoint& o, const tgPoint& p, const tgPoint& q)
{
    return diff(p.x, o.x) * diff(q.y, o.y) - diff(p.y, o.y) * diff(q.x, o.x);
}

inline bool inRange(tgInt4 v, tgInt4 a, tgInt4 b)
{
    return a <= b ? (a <= v && v <= b) : (b <= v && v <= a);
}

inline bool inBBox(const tgSegment& s, const tgPoint& p)
{
    return inRange(p.x, s.first.x, s.second.x) && inRange(p.y, s.first.y, s.second.y);
}

}  // namespace

bool tgSegment::contains(const tgPoint& p, bool includeEnds) const
{
    if (!inBBox(*this, p)) {
        return false;
    }
    if (p == first || p == second) {
        return includeEnds;
    }
    double cross = diff(p.y, first.y) * diff(second.x, first.x) - diff(p.x, first.x) * diff(second.y, first.y);
    return std::fabs(cross) < tgGeomEpsilon;
}

bool tgSegment::collinearContains(const tgPoint& p, bool includeEnds) const
{
    if (!inBBox(*this, p)) {
        return false;
    }
    if (p == first || p == second) {
        return includeEnds;
    }
    return true;
}

namespace {

// The four orientation values of the segment pair; false when all four
// points are collinear.
bool crossings(const tgSegment& s, const tgSegment& o, double& ef, double& gh)
{
    double e = orientation(s.first, o.first, o.second);
    double f = orientation(s.second, o.first, o.second);
    double g = orientation(s.first, s.second, o.first);
    double h = orientation(s.first, s.second, o.second);
    if (std::fabs(e) < tgGeomEpsilon && std::fabs(f) < tgGeomEpsilon && std::fabs(g) < tgGeomEpsilon &&
        std::fabs(h) < tgGeomEpsilon) {
        return false;
    }
    ef = e * f;
    gh = g * h;
    return true;
}

}  // namespace

bool tgSegment::intersects(const tgSegment& o, bool includeEnds) const
{
    double ef, gh;
    if (!crossings(*this, o, ef, gh)) {
        return false;
    }
    return includeEnds ? (ef <= 0 && gh <= 0) : (ef < 0 && gh < 0);
}

bool tgSegment::intersects(const tgSegment& o, bool includeEnds, bool includeCollinear) const
{
    double ef, gh;
    if (crossings(*this, o, ef, gh)) {
        return includeEnds ? (ef <= 0 && gh <= 0) : (ef < 0 && gh < 0);
    }
    if (includeCollinear &&
        (*this == o || collinearContains(o.first, includeEnds) || collinearContains(o.second, includeEnds) ||
         o.collinearContains(first, includeEnds) || o.collinearContains(second, includeEnds))) {
        return true;
    }
    return o.second == first && o.first == second;
}

bool tgSegment::intersects(const tgSegment& o, tgPoint& result, bool bounded) const
{
    double ux = diff(second.x, first.x);
    double uy = diff(second.y, first.y);
    double vx = diff(o.second.x, o.first.x);
    double vy = diff(o.second.y, o.first.y);
    if (ux * vy == uy * vx) {
        return false;
    }
    tgInt4 x1 = first.x;
    tgInt4 y1 = first.y;
    tgInt4 cx = o.first.x;
    tgInt4 cy = o.first.y;
    tgPoint r;
    if (ux == 0) {
        r = tgPoint(x1, tgCoordAdd(cy, tgRoundCoord(diff(x1, cx) * vy / vx)));
    } else if (vx == 0) {
        r = tgPoint(cx, tgCoordAdd(y1, tgRoundCoord(diff(cx, x1) * uy / ux)));
    } else if (uy == 0) {
        r = tgPoint(tgCoordAdd(cx, tgRoundCoord(diff(y1, cy) * vx / vy)), y1);
    } else if (vy == 0) {
        r = tgPoint(tgCoordAdd(x1, tgRoundCoord(diff(cy, y1) * ux / uy)), cy);
    } else {
        double m1 = uy / ux;
        double m2 = vy / vx;
        double x = ((double(y1) - cy) - m1 * x1 + m2 * cx) / (m2 - m1);
        double y = cy + (x - cx) * m2;
        r = tgPoint(tgRoundCoord(x), tgRoundCoord(y));
    }
    result = r;
    if (!bounded) {
        return true;
    }
    return inBBox(*this, r) && inBBox(o, r);
}

double tgSegment::distanceFrom2(const tgPoint& p) const
{
    double dx = diff(second.x, first.x);
    double dy = diff(second.y, first.y);
    double len2 = dx * dx + dy * dy;
    if (len2 == 0) {
        return first.distanceFrom2(p);
    }
    double px = diff(p.x, first.x);
    double py = diff(p.y, first.y);
    double t = (px * dx + py * dy) / len2;
    if (t < 0) {
        t = 0;
    } else if (t > 1) {
        t = 1;
    }
    double ex = px - t * dx;
    double ey = py - t * dy;
    return ex * ex + ey * ey;
}

double tgSegment::distanceFrom2(const tgPoint& p, tgPoint& nearest) const
{
    bool vertical = first.x == second.x;
    bool horizontal = first.y == second.y;
    if (vertical || horizontal) {
        if (vertical && inRange(p.y, first.y, second.y)) {
            nearest = tgPoint(first.x, p.y);
            double d = diff(p.x, first.x);
            return d * d;
        }
        if (horizontal && inRange(p.x, first.x, second.x)) {
            nearest = tgPoint(p.x, first.y);
            double d = diff(p.y, first.y);
            return d * d;
        }
        double d1 = first.distanceFrom2(p);
        double d2 = second.distanceFrom2(p);
        if (d1 < d2) {
            nearest = first;
            return d1;
        }
        nearest = second;
        return d2;
    }
    double abx = diff(second.x, first.x);
    double aby = diff(second.y, first.y);
    double apx = diff(p.x, first.x);
    double apy = diff(p.y, first.y);
    double bpx = diff(p.x, second.x);
    double bpy = diff(p.y, second.y);
    if (-abx * bpx - aby * bpy < 0) {
        nearest = second;
        return bpx * bpx + bpy * bpy;
    }
    double dot = apx * abx + apy * aby;
    if (dot < 0) {
        nearest = first;
        return apx * apx + apy * apy;
    }
    double len2 = abx * abx + aby * aby;
    double t = dot / len2;
    nearest = tgPoint(tgRoundCoord(first.x + t * abx), tgRoundCoord(first.y + t * aby));
    return apx * apx + apy * apy - dot * dot / len2;
}

}  // namespace Tesselgrid_4
