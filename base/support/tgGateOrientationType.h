// The orientation a gate may take: any, horizontal or vertical.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

enum tgGateOrientationTypeEnum : tgUInt4 {
    tgcAnyGateOrientationType = 0,
    tgcHorizontalGateOrientationType = 1,
    tgcVerticalGateOrientationType = 2
};

class tgGateOrientationType {
public:
    tgGateOrientationType(tgGateOrientationTypeEnum value = tgcAnyGateOrientationType) : value(value) {}
    // Exact, case-sensitive match of one of the three names; tgError 192
    // with the name otherwise.
    tgGateOrientationType(const tgString& name);

    operator tgGateOrientationTypeEnum() const { return value; }
    const tgString& getName() const;

    static void initNames();
    static const tgString* names;

private:
    tgGateOrientationTypeEnum value;
};

}  // namespace Tesselgrid_4
