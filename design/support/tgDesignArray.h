// An array of design handles, as the recursion checks of design hierarchies
// hand them to their observers.
#pragma once

#include "tgArray.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDesign;

class __attribute__((visibility("default"))) tgDesignArray : public tgArray<tgDesign*> {
public:
    // Room for size handles, none of them in use.
    explicit tgDesignArray(tgUInt4 size = 0) : tgArray<tgDesign*>(size) {}
};

}  // namespace Tesselgrid_4
