// Orientations of instances and shapes: four rotations (counter-clockwise)
// and four mirrored forms. MY mirrors across the y axis (x becomes -x), MX
// across the x axis; MYR90 and MXR90 mirror first, then rotate by 90.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

enum tgOrientEnum : tgUInt4 {
    tgcR0 = 0,
    tgcR90 = 1,
    tgcR180 = 2,
    tgcR270 = 3,
    tgcMY = 4,
    tgcMYR90 = 5,
    tgcMX = 6,
    tgcMXR90 = 7
};

class tgOrient {
public:
    tgOrient(tgOrientEnum value = tgcR0) : value(value) {}
    // tgError 68 for a name that is not an orientation (case-sensitive).
    tgOrient(const tgString& name);

    operator tgOrientEnum() const { return value; }
    const tgString& getName() const;

    // The orientation that, applied after this one, gives other.
    // tgError 38 when other is not an orientation value.
    tgOrient getRelativeOrient(const tgOrient& other) const;

    // Entry [a * 8 + b]: orientation a followed by orientation b.
    static const tgOrientEnum concatMat[64];
    static const tgString names[8];

private:
    tgOrientEnum value;
};

}  // namespace Tesselgrid_4
