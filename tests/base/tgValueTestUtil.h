// Test support for values: an observer that logs every value event, a
// fixture with undo over a database of the value kind (tgValueTestKind.h),
// and a file round trip read both ways.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
#include "tgScalarValue.h"
#include "tgUndoMgr.h"
#include "tgValue.h"
#include "tgValueTbl.h"
#include "tgValueTestKind.h"

namespace tgValueTest {

using namespace tgTest;

typedef tgFixtureTest::EventRecorder<tgValue> Recorder;

struct ValueFixture : ::testing::Test {
    ValueFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        db.values();
    }
    tgObject* top() { return db.getObject(); }
    tgUndoMgr* enableUndo(tgDatabase& d) { return tgEnableUndo(d); }
    ValueDB db;
};

// Pads db with integer values (so that its file is too large to be read
// whole by default), saves it to path and runs check on the file opened
// lazily, then read whole.
inline void saveAndReopenBothWays(ValueDB& db, const std::string& path,
                                  const std::function<void(ValueDB& back, bool lazy)>& check)
{
    for (int k = 0; k < 20000; k++)
        tgIntValue::create(db.getObject(), k);
    db.save(tgString(path.c_str()));
    ASSERT_GT(std::filesystem::file_size(path), tgDatabase::wholeReadLimit);
    for (const bool lazy : {true, false}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        ValueDB back('r');
        if (!lazy)
            back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
        back.open(tgString(path.c_str()));
        ASSERT_EQ(back.isPartiallyLoaded(), lazy);
        check(back, lazy);
    }
}

}  // namespace tgValueTest
