// The database kind of the constraint tests and benchmark: every table of
// the constraint model in the base data-type slots (values 4, parameter
// definitions 5, parameters 6, definitions 7, constraints 8, groups 9,
// members 10, headers 11), a feature table (12) and the group definitions
// (13), and item tables in slots 0-3 of which slot 0 can make the file
// large enough to be read table by table.
#pragma once

#include "tgConstraint.h"
#include "tgConstraintParam.h"
#include "tgScalarValue.h"
#include "tgTestKinds.h"
#include "tgValueTbl.h"

namespace tgConstraintTest {

using namespace Tesselgrid_4;
using namespace tgTest;

constexpr tgUInt4 featureSlot = 12, groupDefSlot = 13, slotCount = 14;

const tgTestKind& constraintKind();

class ConstraintDB : public tgTestDB {
public:
    explicit ConstraintDB(char mode = 'w', tgUInt4 dbType = tgcDesignDBType) : tgTestDB(constraintKind(), mode, dbType)
    {}
    tgObject* top() { return getObject(); }
    tgConstraintTbl* constraints() { return tgConstraintTbl::get(this, 1); }
    tgConstraintParamTbl* params() { return tgConstraintParamTbl::get(this, 1); }
    tgValueTbl* values() { return tgValueTbl::get(this); }
    tgIntValue* intValue(int v) { return tgIntValue::create(top(), v); }
    tgFltValue* fltValue(float v) { return tgFltValue::create(top(), v); }
    tgUInt4 live(tgDataTbl* t) { return t ? t->getNumUsed() - t->getNumDeleted() : 0; }
    // Enough data in slot 0 for a file that is read table by table.
    void pad(tgUInt4 n);
};

}  // namespace tgConstraintTest
