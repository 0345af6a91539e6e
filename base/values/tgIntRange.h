// A range of signed 32-bit values and the array of such ranges. A one-bound
// range (types 0 to 3) keeps its bound in both fields, so that two ranges
// compare field by field and a 12-byte record stores either kind.
#pragma once

#include "tgArray.h"
#include "tgRangeType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgIntRange {
public:
    tgIntRange() : type(tgcLessThanRangeType), lower(0), upper(0) {}
    // A one-bound range; tgError 152 for a two-bound type.
    tgIntRange(tgRangeType type, tgInt4 bound);
    // A two-bound range; tgError 152 for a one-bound type, 151 when upper is
    // below lower.
    tgIntRange(tgRangeType type, tgInt4 lower, tgInt4 upper);

    tgRangeType getType() const { return static_cast<tgRangeTypeEnum>(type); }
    // tgError 153 for the types that have no lower (0, 1) or upper (2, 3) bound.
    tgInt4 getLowerBound() const;
    tgInt4 getUpperBound() const;

    bool operator==(const tgIntRange& other) const
    {
        return type == other.type && lower == other.lower && upper == other.upper;
    }
    bool operator!=(const tgIntRange& other) const { return !(*this == other); }

private:
    tgInt4 type;
    tgInt4 lower;
    tgInt4 upper;
};
static_assert(sizeof(tgIntRange) == 12, "integer ranges are 12-byte records");

typedef tgArray<tgIntRange> tgIntRangeArray;

// Reverses the three fields of a range read from a file of the other byte
// order, then checks it as the constructors do (base errors 151, 152).
void tgByteReverseValue(tgIntRange& range);

}  // namespace Tesselgrid_4
