#include "tgBox.h"

#include <algorithm>
#include <cmath>

#include "tgSegment.h"

namespace Tesselgrid_4 {

// Constant-initialised (constexpr constructor), so they are ready before any
// other static initialiser of the process runs.
const tgBox tgBox::inverted(2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1);
const tgBox tgBox::ptAtOrigin(0, 0, 0, 0);

bool tgBox::contains(const tgPoint& p, bool includeEdges) const
{
    if (includeEdges) {
        return left() <= p.x && p.x <= right() && bottom() <= p.y && p.y <= top();
    }
    return left() < p.x && p.x < right() && bottom() < p.y && p.y < top();
}

bool tgBox::contains(const tgBox& b, bool includeEdges) const
{
    if (includeEdges) {
        return b.left() >= left() && b.right() <= right() && b.bottom() >= bottom() && b.top() <= top();
    }
    return b.left() > left() && b.right() < right() && b.bottom() > bottom() && b.top() < top();
}

bool tgBox::overlaps(const tgBox& b, bool includeEdges) const
{
    if (includeEdges) {
        return b.right() >= left() && b.top() >= bottom() && right() >= b.left() && top() >= b.bottom();
    }
    return b.right() > left() && b.top() > bottom() && right() > b.left() && top() > b.bottom();
}

bool tgBox::overlaps(const tgSegment& s, bool includeEdges) const
{
    if (contains(s.first, includeEdges) || contains(s.second, includeEdges)) {
        return true;
    }
    tgPoint ll = lowerLeft;
    tgPoint ul(left(), top());
    tgPoint ur = upperRight;
    tgPoint lr(right(), bottom());
    const tgSegment edges[4] = {tgSegment(lr, ll), tgSegment(ll, ul), tgSegment(ul, ur), tgSegment(ur, lr)};
    for (const tgSegment& e : edges) {
        if (s.intersects(e, includeEdges)) {
            return true;
        }
    }
    return false;
}

double tgBox::distanceFrom2(const tgPoint& p) const
{
    tgInt8 x = p.x;
    tgInt8 y = p.y;
    if (contains(p, false)) {
        tgInt8 d = std::min(std::min(x - left(), tgInt8(right()) - x), std::min(y - bottom(), tgInt8(top()) - y));
        return double(d) * double(d);
    }
    double dx = x < left() ? double(left() - x) : (x > right() ? double(x - right()) : 0.0);
    double dy = y < bottom() ? double(bottom() - y) : (y > top() ? double(y - top()) : 0.0);
    return dx * dx + dy * dy;
}

void tgBox::fix() { fix(*this); }

void tgBox::fix(tgBox& result) const
{
    tgInt4 l = std::min(left(), right());
    tgInt4 r = std::max(left(), right());
    tgInt4 b = std::min(bottom(), top());
    tgInt4 t = std::max(bottom(), top());
    result = tgBox(l, b, r, t);
}

void tgBox::transform(const tgTransform& tr, tgBox& result) const
{
    tgInt4 l = left(), b = bottom(), r = right(), t = top();
    tgInt4 tx = tr.offset.x, ty = tr.offset.y;
    auto add = tgCoordAdd;
    auto sub = tgCoordSub;
    switch (tgOrientEnum(tr.orient)) {
    case tgcR0: result = tgBox(add(tx, l), add(ty, b), add(tx, r), add(ty, t)); break;
    case tgcR90: result = tgBox(sub(tx, t), add(ty, l), sub(tx, b), add(ty, r)); break;
    case tgcR180: result = tgBox(sub(tx, r), sub(ty, t), sub(tx, l), sub(ty, b)); break;
    case tgcR270: result = tgBox(add(tx, b), sub(ty, r), add(tx, t), sub(ty, l)); break;
    case tgcMY: result = tgBox(sub(tx, r), add(ty, b), sub(tx, l), add(ty, t)); break;
    case tgcMYR90: result = tgBox(sub(tx, t), sub(ty, r), sub(tx, b), sub(ty, l)); break;
    case tgcMX: result = tgBox(add(tx, l), sub(ty, t), add(tx, r), sub(ty, b)); break;
    case tgcMXR90: result = tgBox(add(tx, b), add(ty, l), add(tx, t), add(ty, r)); break;
    default: break;
    }
}

void tgBox::transform(double scale, double angle, tgBox& result) const
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    const double xs[4] = {double(left()), double(left()), double(right()), double(right())};
    const double ys[4] = {double(bottom()), double(top()), double(top()), double(bottom())};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; i++) {
        double rx = xs[i] * c - ys[i] * s;
        double ry = xs[i] * s + ys[i] * c;
        if (i == 0 || rx < minX) minX = rx;
        if (i == 0 || rx > maxX) maxX = rx;
        if (i == 0 || ry < minY) minY = ry;
        if (i == 0 || ry > maxY) maxY = ry;
    }
    result = tgBox(tgRoundCoord(minX * scale), tgRoundCoord(minY * scale), tgRoundCoord(maxX * scale),
                   tgRoundCoord(maxY * scale));
}

namespace {

// An unsigned extent scaled in single precision and truncated; negative or
// non-finite products give 0, products beyond 32 bits saturate.
tgUInt4 scaleExtent(tgUInt4 extent, float factor)
{
    float v = float(extent) * factor;
    if (!(v > 0)) {
        return 0;
    }
    if (v >= 4294967296.0f) {
        return 0xFFFFFFFFu;
    }
    return tgUInt4(v);
}

}  // namespace

void tgBox::scale(float factor)
{
    tgInt4 cx = tgInt4(std::trunc((double(left()) + double(right())) / 2));
    tgInt4 cy = tgInt4(std::trunc((double(bottom()) + double(top())) / 2));
    tgUInt4 w = scaleExtent(tgUInt4(right()) - tgUInt4(left()), factor) / 2;
    tgUInt4 h = scaleExtent(tgUInt4(top()) - tgUInt4(bottom()), factor) / 2;
    lowerLeft = tgPoint(tgCoordSub(cx, tgInt4(w)), tgCoordSub(cy, tgInt4(h)));
    upperRight = tgPoint(tgCoordAdd(cx, tgInt4(w)), tgCoordAdd(cy, tgInt4(h)));
}

void tgBox::merge(const tgBox& b, tgBox& result) const
{
    result = tgBox(std::min(left(), b.left()), std::min(bottom(), b.bottom()), std::max(right(), b.right()),
                   std::max(top(), b.top()));
}

void tgBox::merge(const tgPoint& p, tgBox& result) const
{
    result = tgBox(std::min(left(), p.x), std::min(bottom(), p.y), std::max(right(), p.x), std::max(top(), p.y));
}

void tgBox::intersection(const tgBox& b, tgBox& result) const
{
    result = tgBox(std::max(left(), b.left()), std::max(bottom(), b.bottom()), std::min(right(), b.right()),
                   std::min(top(), b.top()));
}

}  // namespace Tesselgrid_4
