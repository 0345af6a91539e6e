// The angles the edges of shapes may take.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

enum tgShapeAngleTypeEnum : tgUInt4 {
    tgcAllShapeAngleType = 0,
    tgcDiagonalAndOrthogonalShapeAngleType = 1,
    tgcOrthogonalOnlyShapeAngleType = 2
};

class tgShapeAngleType {
public:
    tgShapeAngleType(tgShapeAngleTypeEnum value = tgcAllShapeAngleType) : value(value) {}
    // Exact, case-sensitive match of one of the three names; tgError 205
    // with the name otherwise.
    tgShapeAngleType(const tgString& name);

    operator tgShapeAngleTypeEnum() const { return value; }
    const tgString& getName() const;

    static void initNames();
    static const tgString* names;

private:
    tgShapeAngleTypeEnum value;
};

}  // namespace Tesselgrid_4
