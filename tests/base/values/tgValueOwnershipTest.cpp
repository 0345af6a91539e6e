// Refused destruction of owned values: the refusal happens before anything
// is recorded or announced, so the undo history and the observers see
// nothing and the value stays as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgArrayValue.h"
#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgScalarValue.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"
#include "tgValueTestUtil.h"

using namespace tgValueTest;

TEST_F(ValueFixture, DestroyOfAnOwnedValueRecordsAndAnnouncesNothing)
{
    HolderDB d;
    tgUndoMgr* mgr = enableUndo(d);
    tgIntValue* member = tgIntValue::create(d.getObject(), 5);
    tgValueArray m;
    m.append(member);
    tgValueArrayValue* arr = tgValueArrayValue::create(d.getObject(), m);
    // The array itself is owned by an object of the owner table.
    d.holders()->create(arr);
    mgr->setCp(1);

    struct Case {
        const char* what;
        tgValue* v;
    } cases[] = {{"member of a value array", member}, {"array held by an owner", arr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tgInt8 top = mgr->getUndoStack().getTop();
        const tgUInt8 used = mgr->getUndoStack().getData()->getUsed();
        const tgUInt4 cps = mgr->getUndoStack().getNumCps();
        Recorder rec;
        EXPECT_THROW_MSG(c.v->destroy(), tgcCantDestroyOwnedValue);
        EXPECT_TRUE(rec.log.empty()) << rec.log.size() << " notifications";
        EXPECT_EQ(mgr->getUndoStack().getTop(), top);
        EXPECT_EQ(mgr->getUndoStack().getData()->getUsed(), used);
        EXPECT_EQ(mgr->getUndoStack().getNumCps(), cps);
        EXPECT_TRUE(c.v->isValid());
        EXPECT_TRUE(c.v->isOwned());
    }
    EXPECT_EQ(member->get(), 5);
    EXPECT_EQ(member->getOwner(1), arr);
    // The history is live: a real change is recorded.
    const tgUInt8 used = mgr->getUndoStack().getData()->getUsed();
    tgIntValue::create(d.getObject(), 6)->destroy();
    EXPECT_GT(mgr->getUndoStack().getData()->getUsed(), used);
}
