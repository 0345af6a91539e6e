// Range types and the unsigned 64-bit range with its two packed layouts.
// Types 0 to 3 bound a range on one side and carry one value; types 4 to 7
// carry a lower and an upper value.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

enum tgRangeTypeEnum : tgInt4 {
    tgcLessThanRangeType = 0,
    tgcLessThanEqualRangeType = 1,
    tgcGreaterThanRangeType = 2,
    tgcGreaterThanEqualRangeType = 3,
    tgcClosedRangeType = 4,
    tgcOpenRangeType = 5,
    tgcOpenLeftRangeType = 6,
    tgcOpenRightRangeType = 7
};

class tgRangeType {
public:
    tgRangeType(tgRangeTypeEnum value = tgcLessThanRangeType) : value(value) {}
    // tgError 150 with the name when it is not a range type.
    tgRangeType(const tgString& name);

    operator tgRangeTypeEnum() const { return value; }
    const tgString& getName() const;

    static void initNames();
    static const tgString* names;

private:
    tgRangeTypeEnum value;
};

// A range of unsigned 64-bit values; a one-sided type keeps its bound in both
// fields. As a cell it takes 24 bytes laid out as tgUInt8Range24Bytes.
struct tgUInt8Range {
    tgInt4 type;
    tgUInt8 lower;
    tgUInt8 upper;

    bool operator==(const tgUInt8Range& other) const
    {
        return type == other.type && lower == other.lower && upper == other.upper;
    }
    bool operator!=(const tgUInt8Range& other) const { return !(*this == other); }
};
static_assert(sizeof(tgUInt8Range) == 24, "ranges are 24-byte cells");

// The two stored layouts of a range, in the machine's byte order:
// 20 bytes: type at 0, first value at 4, second at 12;
// 24 bytes: type at 0, first value at 8, second at 16.
// copyTo: one-sided types take the first value for both bounds; two-sided
// types refuse a second value below the first (tgError 151).
struct tgUInt8Range20Bytes {
    unsigned char bytes[20];
    void copyTo(tgUInt8Range& range) const;
};

struct tgUInt8Range24Bytes {
    unsigned char bytes[24];
    void copyTo(tgUInt8Range& range) const;
};

}  // namespace Tesselgrid_4
