// How lookup tables answer between their points (interpolation) and beyond
// them (extrapolation).
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

enum tgInterpolateTypeEnum : tgUInt4 {
    tgcSnapDownInterpolateType = 0,
    tgcSnapUpInterpolateType = 1,
    tgcLinearInterpolateType = 2,
    tgcInclusiveSnapDownInterpolateType = 3,
    tgcInclusiveSnapUpInterpolateType = 4
};

enum tgExtrapolateTypeEnum : tgUInt4 {
    tgcSnapDownExtrapolateType = 0,
    tgcSnapUpExtrapolateType = 1,
    tgcLinearExtrapolateType = 2
};

class tgInterpolateType {
public:
    tgInterpolateType(tgInterpolateTypeEnum value = tgcSnapDownInterpolateType) : value(value) {}
    // tgError 69 for an unknown name.
    tgInterpolateType(const tgString& name);

    operator tgInterpolateTypeEnum() const { return value; }
    const tgString& getName() const;

    static const tgString names[5];

private:
    tgInterpolateTypeEnum value;
};

class tgExtrapolateType {
public:
    tgExtrapolateType(tgExtrapolateTypeEnum value = tgcSnapDownExtrapolateType) : value(value) {}
    // tgError 70 for an unknown name.
    tgExtrapolateType(const tgString& name);

    operator tgExtrapolateTypeEnum() const { return value; }
    const tgString& getName() const;

    static const tgString names[3];

private:
    tgExtrapolateTypeEnum value;
};

}  // namespace Tesselgrid_4
