// The database kind of the property tests: a wafer-kind database whose
// slot 0 is the property table, slot 1 owners in three domains (block,
// occurrence, module) and further slots items that refuse properties.
#pragma once

#include "tgPropTbl.h"
#include "tgTestKinds.h"

namespace tgPropTest {

using namespace tgTest;

constexpr tgUInt4 modType = itemType + 46;  // module-domain counterpart

const tgTestKind& propKind();

class PropDB : public tgTestDB {
public:
    explicit PropDB(char mode = 'w') : tgTestDB(propKind(), mode) {}
    tgPropTbl* props() { return table<tgPropTbl>(0); }
    OwnerTbl* owners() { return table<OwnerTbl>(1); }
    NoPropTbl* noProps() { return table<NoPropTbl>(2); }
};

}  // namespace tgPropTest
