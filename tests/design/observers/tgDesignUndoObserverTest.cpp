// Design undo observers: the three generations behind the undo slot, the
// database type, order and enabling, and the shared collection.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tgDesignObservers.h"
#include "tgDesignTestDB.h"
#include "tgDesignTestObservers.h"
#include "tgDesignUndoObserverPvt.h"
#include "tgHostPolicyObserver.h"

using namespace tgDesignTest;

namespace {

template <class Base>
class UndoRecorder : public Base {
public:
    UndoRecorder(Log& log, std::string name, tgUInt4 priority) : Base(priority, 1), log(log), name(std::move(name)) {}
    void onStartUndo(tgDesign* d) override { rec("startUndo", d); }
    void onEndUndo(tgDesign* d) override { rec("endUndo", d); }
    void onStartRedo(tgDesign* d) override { rec("startRedo", d); }
    void onEndRedo(tgDesign* d) override { rec("endRedo", d); }
    void rec(const std::string& what, tgDesign* d)
    {
        log.push_back(name + ":" + what);
        design = d;
        if (throws)
            throw std::runtime_error(what);
    }
    Log& log;
    std::string name;
    tgDesign* design = nullptr;
    bool throws = false;
};

template <unsigned G>
class VersionedRecorder : public UndoRecorder<tgVersionedDesignUndoObserver<G>> {
public:
    using UndoRecorder<tgVersionedDesignUndoObserver<G>>::UndoRecorder;
    void onSetCp(tgDesign* d, unsigned cp) override { this->rec("setCp" + std::to_string(cp), d); }
    void onUnsetCp(tgDesign* d) override { this->rec("unsetCp", d); }
};

class Gen2Recorder : public VersionedRecorder<2u> {
public:
    using VersionedRecorder::VersionedRecorder;
    void onStackOverflow(tgDesign* d) override { rec("overflow", d); }
};

typedef UndoRecorder<tgDesignUndoObserver> Gen0Recorder;
typedef VersionedRecorder<1u> Gen1Recorder;

struct UndoFixture : ::testing::Test {
    UndoFixture() { tgInitDesignObservers(520); }
    tgDesignUndoObserverDispatcher* d() { return tgDesignUndoObserverDispatcher::ptr(); }
    TestDesignDB db;
};

}  // namespace

TEST_F(UndoFixture, EachGenerationHearsItsEventsInGenerationOrder)
{
    Log log;
    Gen2Recorder g2(log, "g2", 0);
    Gen1Recorder g1(log, "g1", 0);
    Gen0Recorder g0(log, "g0", 0);
    d()->dispatchStartUndoObservers(&db);
    d()->dispatchEndUndoObservers(&db);
    d()->dispatchSetCpObservers(&db, 7);
    d()->dispatchUnsetCpObservers(&db);
    d()->dispatchStackOverflowObservers(&db);
    d()->dispatchStartRedoObservers(&db);
    EXPECT_EQ(log, (Log{"g0:startUndo", "g1:startUndo", "g2:startUndo", "g0:endUndo", "g1:endUndo", "g2:endUndo",
                        "g1:setCp7", "g2:setCp7", "g1:unsetCp", "g2:unsetCp", "g2:overflow", "g0:startRedo",
                        "g1:startRedo", "g2:startRedo"}));
    EXPECT_EQ(reinterpret_cast<tgObject*>(g0.design), db.getObject());
    // A technology's undo events reach no design undo observer.
    TestDesignDB tech(tgcTechDBType);
    log.clear();
    d()->dispatchStartUndoObservers(&tech);
    d()->dispatchStackOverflowObservers(&tech);
    EXPECT_TRUE(log.empty());
}

TEST_F(UndoFixture, OrderFollowsPriorityAndDisabledObserversKeepTheirPlace)
{
    Log log;
    Gen1Recorder late(log, "late", 5), early(log, "early", 1), same(log, "same", 5);
    late.enable(0);
    EXPECT_EQ(late.getPriority(), 5u);
    d()->dispatchStartUndoObservers(&db);
    late.enable(1);
    d()->dispatchEndUndoObservers(&db);
    EXPECT_EQ(log, (Log{"early:startUndo", "same:startUndo", "early:endUndo", "late:endUndo", "same:endUndo"}));
}

TEST_F(UndoFixture, AThrowingCallbackIsReportedAndTheOthersAreCalled)
{
    PolicyLog names;
    Log log;
    Gen0Recorder first(log, "first", 0), second(log, "second", 1);
    first.throws = true;
    d()->dispatchStartRedoObservers(&db);
    EXPECT_EQ(log, (Log{"first:startRedo", "second:startRedo"}));
    EXPECT_EQ(names.log, Log{"0:onStartRedo"});
}

TEST_F(UndoFixture, CollectionsListGenerationTwoThenOneAndShareTheirSnapshot)
{
    Log log;
    Gen1Recorder g1(log, "g1", 0);
    Gen2Recorder g2a(log, "g2a", 3), g2b(log, "g2b", 1);
    Gen0Recorder g0(log, "g0", 0);
    std::unique_ptr<tgDesignUndoObserverCollection> c(new tgDesignUndoObserverCollection);
    EXPECT_EQ(c->getCount(), 3u);
    EXPECT_FALSE(c->isEmpty());
    EXPECT_FALSE(c->includes(nullptr));
    tgDesignUndoObserverIter it(*c);
    EXPECT_EQ(it.getNext(), &g2b);
    EXPECT_EQ(it.getNext(), &g2a);
    EXPECT_EQ(it.getNext(), &g1);
    EXPECT_EQ(it.getNext(), nullptr);
    EXPECT_EQ(it.getNext(), nullptr);
    it.reset();
    EXPECT_EQ(it.getNext(), &g2b);

    tgDesignUndoObserverCollection copy(*c);
    Gen2Recorder later(log, "later", 0);
    tgDesignUndoObserverCollection fresh;
    EXPECT_EQ(fresh.getCount(), 4u);
    const auto& copyItself = copy;
    copy = copyItself;
    EXPECT_EQ(copy.getCount(), 3u);
    // The iterator keeps the snapshot it walks alive after its collections go.
    c.reset();
    EXPECT_EQ(copy.getCount(), 3u);
    EXPECT_EQ(it.getNext(), &g2a);
    // Assignment makes the iterator walk the other snapshot; none changes.
    tgDesignUndoObserverIter other(fresh);
    it = other;
    EXPECT_EQ(it.getNext(), &later);
    EXPECT_EQ(copy.getCount(), 3u);
    EXPECT_FALSE(copy.includes(&later));
    EXPECT_TRUE(fresh.includes(&later));

    // An iterator that outlives every copy of its collection still walks.
    std::unique_ptr<tgDesignUndoObserverIter> orphan;
    {
        tgDesignUndoObserverCollection last;
        orphan.reset(new tgDesignUndoObserverIter(last));
    }
    EXPECT_EQ(orphan->getNext(), &later);
}
