// Arrays of technologies and of objects, as the graph walks, the conflict
// reports and the observers pass them.
#pragma once
#include "tgArray.h"

namespace Tesselgrid_4 {

class tgObject;
class tgTech;
class tgTechData;

class tgTechArray : public tgArray<tgTech*> {
public:
    explicit tgTechArray(tgUInt4 capacity = 0) : tgArray<tgTech*>(capacity) {}
};

class tgTechDataArray : public tgArray<tgTechData*> {
public:
    explicit tgTechDataArray(tgUInt4 capacity = 0) : tgArray<tgTechData*>(capacity) {}
};

class tgObjectArray : public tgArray<tgObject*> {
public:
    explicit tgObjectArray(tgUInt4 capacity = 0) : tgArray<tgObject*>(capacity) {}
};

}  // namespace Tesselgrid_4
