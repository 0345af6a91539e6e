// Arrays of data-model feature handles.
#pragma once

#include "tgArray.h"

namespace Tesselgrid_4 {

class tgFeature;

typedef tgArray<tgFeature*> tgFeatureArray;

}  // namespace Tesselgrid_4
