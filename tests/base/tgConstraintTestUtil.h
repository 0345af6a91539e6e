// Test support for constraints: the database kind of tgConstraintTestKind.h,
// recorders of the constraint and parameter events and the fixture that
// starts the base library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgConstraint.h"
#include "tgConstraintColl.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgConstraintParam.h"
#include "tgConstraintParamDef.h"
#include "tgConstraintTestKind.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgFixtureTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgPagedTestUtil.h"
#include "tgSimpleConstraint.h"
#include "tgUndoMgr.h"

namespace tgConstraintTest {

using namespace Tesselgrid_4;
using namespace tgTest;

// Logs what the constraint and parameter tables tell their observers.
typedef tgFixtureTest::EventRecorder<tgConstraint> ConstraintRecorder;
typedef tgFixtureTest::EventRecorder<tgConstraintParam> ParamRecorder;

struct ConstraintFixture : ::testing::Test {
    ConstraintFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgDatabase::dtIndexMap[tgcDesignDBType][12] = featureSlot;
        tgDatabase::dtIndexMap[tgcTechDBType][12] = featureSlot;
        tgDatabase::dtIndexMap[tgcDesignDBType][17] = groupDefSlot;
        tgDatabase::dtIndexMap[tgcTechDBType][17] = groupDefSlot;
    }
    // A built-in simple definition that takes integers in designs.
    static tgSimpleConstraintDef* pitchDef() { return tgSimpleConstraintDef::get(tgcHorizontalPlacementGridPitch); }
    static tgSimpleConstraintDef* offsetDef() { return tgSimpleConstraintDef::get(tgcHorizontalPlacementGridOffset); }
    static tgConstraintParamDef* paramDef(tgUInt4 type)
    {
        return tgConstraintParamDef::get(static_cast<tgConstraintParamTypeEnum>(type));
    }
    static std::string nameOf(const tgConstraint* c)
    {
        tgString n;
        c->getName(n);
        return n.getData();
    }
};

}  // namespace tgConstraintTest
