// Hierarchical properties: a property without a value of its own whose
// members are the properties it owns (owner table: the property table).
#pragma once

#include "tgProp.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgPropSubTbl;

class tgHierProp : public tgProp {
public:
    static constexpr tgUInt4 objectType = tgcFirstPropType + tgcHierPropSubType;

    // Base errors 168, 18 and 17 as for every kind.
    static tgHierProp* create(tgObject* owner, const tgString& name);
};

typedef tgPropKindV<tgHierProp::objectType> tgHierPropV;

tgPropSubTbl* tgMakeHierPropSubTbl();

}  // namespace Tesselgrid_4
