// Flat group definitions: groups made under them hold objects of the allowed
// types, never other groups.
#pragma once

#include "tgGroupDef.h"
#include "tgSubset.h"

namespace Tesselgrid_4 {

class tgString;

class tgFlatGroupDef : public tgGroupDef {
public:
    // A new user definition in the session. Base error 195 when the name is
    // taken, then 217 when the allowed types hold the group type itself
    // (abstract types are not examined); a refused create changes nothing.
    static tgFlatGroupDef* create(const tgString& name, const tgManagedTypeArray& validTypes,
                                  const tgSubset<tgDBType>& validDatabases);
};

}  // namespace Tesselgrid_4
