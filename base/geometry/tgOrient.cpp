#include "tgOrient.h"

#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

const tgString tgOrient::names[8] = {"R0", "R90", "R180", "R270", "MY", "MYR90", "MX", "MXR90"};

const tgOrientEnum tgOrient::concatMat[64] = {
    // second: R0  R90  R180  R270  MY  MYR90  MX  MXR90
    tgcR0,    tgcR90,   tgcR180,  tgcR270,  tgcMY,    tgcMYR90, tgcMX,    tgcMXR90,  // R0
    tgcR90,   tgcR180,  tgcR270,  tgcR0,    tgcMXR90, tgcMY,    tgcMYR90, tgcMX,     // R90
    tgcR180,  tgcR270,  tgcR0,    tgcR90,   tgcMX,    tgcMXR90, tgcMY,    tgcMYR90,  // R180
    tgcR270,  tgcR0,    tgcR90,   tgcR180,  tgcMYR90, tgcMX,    tgcMXR90, tgcMY,     // R270
    tgcMY,    tgcMYR90, tgcMX,    tgcMXR90, tgcR0,    tgcR90,   tgcR180,  tgcR270,   // MY
    tgcMYR90, tgcMX,    tgcMXR90, tgcMY,    tgcR270,  tgcR0,    tgcR90,   tgcR180,   // MYR90
    tgcMX,    tgcMXR90, tgcMY,    tgcMYR90, tgcR180,  tgcR270,  tgcR0,    tgcR90,    // MX
    tgcMXR90, tgcMY,    tgcMYR90, tgcMX,    tgcR90,   tgcR180,  tgcR270,  tgcR0,     // MXR90
};

tgOrient::tgOrient(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 8, name);
    if (i == 8) {
        throw tgError(tgcInvalidOrientName);
    }
    value = static_cast<tgOrientEnum>(i);
}

const tgString& tgOrient::getName() const
{
    // Only the listed values have names; others give the empty text.
    return static_cast<tgUInt4>(value) < 8 ? names[value] : tgEmptyEnumName();
}

tgOrient tgOrient::getRelativeOrient(const tgOrient& other) const
{
    const tgOrientEnum* row = concatMat + static_cast<tgUInt4>(value) * 8;
    for (tgUInt4 r = 0; r < 8; r++) {
        if (row[r] == other.value) {
            return tgOrient(static_cast<tgOrientEnum>(r));
        }
    }
    throw tgError(tgcInvalidEnumValue);
}

}  // namespace Tesselgrid_4
