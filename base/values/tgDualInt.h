// A pair of signed 32-bit integers and the array of such pairs.
#pragma once

#include "tgArray.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

struct tgDualInt {
    tgInt4 first = 0;
    tgInt4 second = 0;

    bool operator==(const tgDualInt& other) const { return first == other.first && second == other.second; }
    bool operator!=(const tgDualInt& other) const { return !(*this == other); }
};
static_assert(sizeof(tgDualInt) == 8, "integer pairs are 8-byte records");

typedef tgArray<tgDualInt> tgDualIntArray;

}  // namespace Tesselgrid_4
