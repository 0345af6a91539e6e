// Test support for the property tables: an observer that logs every
// property event, and a fixture with undo over a database of the property
// kind (tgPropTestKind.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFixtureTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgProp.h"
#include "tgPropTbl.h"
#include "tgPropTestKind.h"
#include "tgUndoMgr.h"

namespace tgPropTest {

using namespace tgTest;

typedef tgFixtureTest::EventRecorder<tgProp> Recorder;

struct PropFixture : ::testing::Test {
    PropFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgObjectV::regObject(new ItemV(modType, tgcModDomain), modType, 1, tgNullIndex);
        owners = db.owners();
        db.props();
    }
    // Owner entry i in domain d (0 block, 1 occurrence, 2 module).
    tgObject* owner(tgUInt4 i, tgUInt4 d = 0) { return owners->getObject(i, d); }
    std::vector<std::string> names(tgObject* o)
    {
        std::vector<std::string> out;
        tgCollection<tgProp, tgObject> c(o);
        tgIter<tgProp> it(c);
        while (tgProp* p = it.getNext()) {
            tgString n;
            p->getName(n);
            out.push_back(n.getData());
        }
        return out;
    }
    tgUndoMgr* enableUndo() { return db.enableUndo(); }
    PropDB db;
    OwnerTbl* owners;
};

}  // namespace tgPropTest
