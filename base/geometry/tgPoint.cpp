#include "tgPoint.h"

#include <cmath>

#include "tgSegment.h"

namespace Tesselgrid_4 {

tgInt4 tgRoundCoord(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    double r = std::trunc(value > 0 ? value + 0.5 : value - 0.5);
    if (r >= 2147483647.0) {
        return 2147483647;
    }
    if (r <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return tgInt4(r);
}

namespace {

// The action of orientation o on (x, y); false for a value outside 0 to 7.
bool applyOrient(tgUInt4 o, tgInt4 x, tgInt4 y, tgInt4& rx, tgInt4& ry)
{
    switch (o) {
    case tgcR0: rx = x; ry = y; return true;
    case tgcR90: rx = tgCoordNeg(y); ry = x; return true;
    case tgcR180: rx = tgCoordNeg(x); ry = tgCoordNeg(y); return true;
    case tgcR270: rx = y; ry = tgCoordNeg(x); return true;
    case tgcMY: rx = tgCoordNeg(x); ry = y; return true;
    case tgcMYR90: rx = tgCoordNeg(y); ry = tgCoordNeg(x); return true;
    case tgcMX: rx = x; ry = tgCoordNeg(y); return true;
    case tgcMXR90: rx = y; ry = x; return true;
    default: return false;
    }
}

}  // namespace

void tgPoint::transform(const tgTransform& t, tgPoint& result) const
{
    tgInt4 rx, ry;
    if (!applyOrient(tgUInt4(tgOrientEnum(t.orient)), x, y, rx, ry)) {
        return;
    }
    result.x = tgCoordAdd(rx, t.offset.x);
    result.y = tgCoordAdd(ry, t.offset.y);
}

void tgPoint::transform(double scale, double angle, tgPoint& result) const
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    double dx = x;
    double dy = y;
    tgInt4 rx = tgRoundCoord(scale * (dx * c - dy * s));
    tgInt4 ry = tgRoundCoord(scale * (dx * s + dy * c));
    result.x = rx;
    result.y = ry;
}

double tgPoint::distanceFrom2(const tgPoint& p) const
{
    double dx = double(p.x) - double(x);
    double dy = double(p.y) - double(y);
    return dx * dx + dy * dy;
}

double tgVector::getDoubleLength() const
{
    double dx = x;
    double dy = y;
    return std::sqrt(dx * dx + dy * dy);
}

tgInt4 tgVector::getLength() const { return tgRoundCoord(getDoubleLength()); }

void tgVector::setLength(int length)
{
    double len = getDoubleLength();
    if (len == 0) {
        return;
    }
    double f = length / len;
    x = tgRoundCoord(x * f);
    y = tgRoundCoord(y * f);
}

void tgVector::normalize()
{
    double len = getDoubleLength();
    if (len == 0) {
        return;
    }
    x = tgRoundCoord(x / len);
    y = tgRoundCoord(y / len);
}

double tgVector::getCosAngle(const tgVector& v) const
{
    double d = getDoubleLength() * v.getDoubleLength();
    if (d == 0) {
        return 0;
    }
    return (double(x) * v.x + double(y) * v.y) / d;
}

namespace {

// Exact x*v.y - y*v.x of 32-bit components.
__int128 exactCross(tgInt4 ax, tgInt4 ay, tgInt4 bx, tgInt4 by)
{
    return __int128(ax) * by - __int128(ay) * bx;
}

}  // namespace

bool tgVector::leftOf(const tgVector& v) const { return exactCross(x, y, v.x, v.y) < 0; }

bool tgVector::rightOf(const tgVector& v) const { return exactCross(x, y, v.x, v.y) > 0; }

bool tgVector::intersects(const tgPoint& start, const tgVector& otherDir, const tgPoint& otherStart,
                          tgPoint& result) const
{
    tgSegment a(start, tgPoint(tgCoordAdd(start.x, x), tgCoordAdd(start.y, y)));
    tgSegment b(otherStart, tgPoint(tgCoordAdd(otherStart.x, otherDir.x), tgCoordAdd(otherStart.y, otherDir.y)));
    return a.intersects(b, result, false);
}

void tgTransform::invert(tgTransform& result) const
{
    tgInt4 tx = offset.x;
    tgInt4 ty = offset.y;
    tgInt4 rx, ry;
    tgOrientEnum ro;
    switch (tgOrientEnum(orient)) {
    case tgcR0: rx = tgCoordNeg(tx); ry = tgCoordNeg(ty); ro = tgcR0; break;
    case tgcR90: rx = tgCoordNeg(ty); ry = tx; ro = tgcR270; break;
    case tgcR180: rx = tx; ry = ty; ro = tgcR180; break;
    case tgcR270: rx = ty; ry = tgCoordNeg(tx); ro = tgcR90; break;
    case tgcMY: rx = tx; ry = tgCoordNeg(ty); ro = tgcMY; break;
    case tgcMYR90: rx = ty; ry = tx; ro = tgcMYR90; break;
    case tgcMX: rx = tgCoordNeg(tx); ry = ty; ro = tgcMX; break;
    case tgcMXR90: rx = tgCoordNeg(ty); ry = tgCoordNeg(tx); ro = tgcMXR90; break;
    default: return;
    }
    result.offset = tgPoint(rx, ry);
    result.orient = ro;
}

void tgTransform::concat(const tgTransform& other, tgTransform& result) const
{
    tgUInt4 first = tgUInt4(tgOrientEnum(orient));
    tgUInt4 second = tgUInt4(tgOrientEnum(other.orient));
    if (first > 7 || second > 7) {
        return;
    }
    tgPoint off;
    offset.transform(other, off);
    result.offset = off;
    result.orient = tgOrient::concatMat[first * 8 + second];
}

namespace {

int quadrantClass(const tgDoublePoint* p)
{
    if (p->y >= 0) {
        return p->x >= 0 ? 0 : 1;
    }
    return p->x < 0 ? 2 : 3;
}

}  // namespace

int tgDoublePoint::angleLess(const tgDoublePoint* a, const tgDoublePoint* b)
{
    int ca = quadrantClass(a);
    int cb = quadrantClass(b);
    if (ca != cb) {
        return ca < cb ? -1 : 1;
    }
    return a->x * b->y - b->x * a->y < 0 ? 1 : -1;
}

}  // namespace Tesselgrid_4
