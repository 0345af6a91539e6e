#include "tgIntRange.h"

#include <cstring>

#include "tgException.h"

namespace Tesselgrid_4 {

tgIntRange::tgIntRange(tgRangeType rangeType, tgInt4 bound) : type(rangeType), lower(bound), upper(bound)
{
    if (type > tgcGreaterThanEqualRangeType || type < tgcLessThanRangeType) {
        throw tgError(tgcInvalidTypeForRange);
    }
}

tgIntRange::tgIntRange(tgRangeType rangeType, tgInt4 lowerBound, tgInt4 upperBound)
    : type(rangeType), lower(lowerBound), upper(upperBound)
{
    if (type < tgcClosedRangeType || type > tgcOpenRightRangeType) {
        throw tgError(tgcInvalidTypeForRange);
    }
    if (upper < lower) {
        throw tgError(tgcInvalidBoundsForRange);
    }
}

tgInt4 tgIntRange::getLowerBound() const
{
    if (type == tgcLessThanRangeType || type == tgcLessThanEqualRangeType) {
        throw tgError(tgcInvalidBoundForRange);
    }
    return lower;
}

tgInt4 tgIntRange::getUpperBound() const
{
    if (type == tgcGreaterThanRangeType || type == tgcGreaterThanEqualRangeType) {
        throw tgError(tgcInvalidBoundForRange);
    }
    return upper;
}

void tgByteReverseValue(tgIntRange& range)
{
    tgInt4 f[3];
    std::memcpy(f, &range, sizeof f);
    for (tgInt4& v : f) {
        const tgUInt4 u = static_cast<tgUInt4>(v);
        v = static_cast<tgInt4>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
    }
    const tgRangeType t = static_cast<tgRangeTypeEnum>(f[0]);
    if (f[0] >= tgcLessThanRangeType && f[0] <= tgcGreaterThanEqualRangeType) {
        range = tgIntRange(t, f[1]);
        std::memcpy(&range, f, sizeof f);
    } else {
        range = tgIntRange(t, f[1], f[2]);
    }
}

}  // namespace Tesselgrid_4
