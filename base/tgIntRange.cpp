#include "tgIntRange.h"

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

}  // namespace Tesselgrid_4
