// A database kind for the tests and the benchmark of constraints: every
// table of the constraint model in the base data-type slots (values 4,
// parameter definitions 5, parameters 6, definitions 7, constraints 8,
// groups 9, members 10, headers 11), a feature table and the group
// definitions, and an item table in slot 0 that can make the file large
// enough to be read table by table.
#pragma once

#include "tgConstraint.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgConstraintParam.h"
#include "tgConstraintParamDef.h"
#include "tgDatabaseTbl.h"
#include "tgFeatureTbl.h"
#include "tgFixtureTestUtil.h"
#include "tgScalarValue.h"
#include "tgTestDatabase.h"
#include "tgUndoMgr.h"
#include "tgValueTbl.h"

namespace tgConstraintTest {

using namespace Tesselgrid_4;
using namespace tgTest;

constexpr tgUInt4 featureSlot = 12, groupDefSlot = 13, slotCount = 14;

class ConstraintDB : public tgDatabase {
public:
    static const tgUInt8 ids[slotCount];
    explicit ConstraintDB(char mode = 'w', tgUInt4 kind = tgcDesignDBType)
        : tgDatabase(slotCount, 0, ids, kind, mode)
    {
    }
    tgUInt2 getSchemaRev() const override { return 3; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
        else if (slot == 4)
            t = new tgValueTbl(this);
        else if (slot == 5)
            t = new tgConstraintParamDefDBTbl(this);
        else if (slot == 6)
            t = new tgConstraintParamTbl(this);
        else if (slot == 7)
            t = new tgConstraintDefDBTbl(this);
        else if (slot == 8)
            t = new tgConstraintTbl(this);
        else if (slot == 9)
            t = new tgConstraintGroupTbl(this);
        else if (slot == 10)
            t = new tgConstraintGroupMemTbl(this);
        else if (slot == 11)
            t = new tgConstraintGroupHeaderTbl(this);
        else if (slot == featureSlot)
            t = new tgFeatureDBTbl(this, slot);
        else if (slot == groupDefSlot)
            t = new tgConstraintGroupDefDBTbl(this, slot);
        else
            t = new ItemTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    void prePurge() override
    {
        for (tgUInt4 s : {5u, 7u, groupDefSlot})
            if (tgDataTbl* t = getDataTbl(s))
                t->prePurge();
    }
    tgObject* top() { return getObject(); }
    tgConstraintTbl* constraints() { return tgConstraintTbl::get(this, 1); }
    tgConstraintParamTbl* params() { return tgConstraintParamTbl::get(this, 1); }
    tgValueTbl* values() { return tgValueTbl::get(this); }
    tgIntValue* intValue(int v) { return tgIntValue::create(top(), v); }
    tgFltValue* fltValue(float v) { return tgFltValue::create(top(), v); }
    tgUInt4 live(tgDataTbl* t) { return t ? t->getNumUsed() - t->getNumDeleted() : 0; }
    // Enough data in slot 0 for a file that is read table by table.
    void pad(tgUInt4 n)
    {
        ItemTbl* items = static_cast<ItemTbl*>(createDataTbl(0, 0));
        for (tgUInt4 k = 0; k < n; k++)
            items->create(0, tgInt4(k * 2654435761u));
    }
    tgUndoMgr* enableUndo() { return tgFixtureTest::enableUndo(*this); }
};
inline const tgUInt8 ConstraintDB::ids[slotCount] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 60, 39};

}  // namespace tgConstraintTest
