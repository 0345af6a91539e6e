// Arrays of data-model feature handles.
#ifndef TG_FEATURE_ARRAY_H
#define TG_FEATURE_ARRAY_H

#include "tgArray.h"

namespace Tesselgrid_4 {

class tgFeature;

typedef tgArray<tgFeature*> tgFeatureArray;

}  // namespace Tesselgrid_4

#endif
