// Design event observers and their dispatchers: which lists each dispatcher
// reaches, the notifying mark, the failure policies and the walks' rules.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "tgDesignObservers.h"
#include "tgDesignTestDB.h"
#include "tgDesignTestObservers.h"
#include "tgHostPolicyObserver.h"
#include "tgName.h"
#include "tgString.h"

using namespace tgDesignTest;

namespace {

// Records the events of one design observer class Base.
template <class Base>
class DesignRecorder : public Base {
public:
    DesignRecorder(Log& log, std::string name, tgUInt4 priority, int enabled = 1)
        : Base(priority, enabled), log(log), name(std::move(name))
    {
    }
    void onFirstOpen(tgDesign*) override { rec("firstOpen"); }
    void onPurge(tgDesign*) override { rec("purge"); }
    void onPreReopen(tgDesign*, char m) override { rec(std::string("preReopen") + m); }
    void onPostReopen(tgDesign*, char m) override { rec(std::string("postReopen") + m); }
    void onTruncate(tgDesign*) override { rec("truncate"); }
    void onPreSave(tgDesign*) override { rec("preSave"); }
    void onPostSave(tgDesign*, int ok) override { rec("postSave" + std::to_string(ok)); }
    void onPreSaveAs(tgDesign*, const tgScalarName&, const tgScalarName&, const tgScalarName&) override
    {
        rec("preSaveAs");
    }
    void onPostSaveAs(tgDesign*, const tgScalarName&, const tgScalarName&, const tgScalarName&, int ok) override
    {
        rec("postSaveAs" + std::to_string(ok));
    }
    void onPreModify(tgDesign*, tgDesignModTypeEnum m) override { rec("preModify" + std::to_string(m)); }
    void onPostModify(tgDesign*, tgDesignModTypeEnum m) override { rec("postModify" + std::to_string(m)); }
    void rec(const std::string& what)
    {
        log.push_back(name + ":" + what);
        if (action)
            action();
    }
    Log& log;
    std::string name;
    std::function<void()> action;
};

class Design1Recorder : public DesignRecorder<tgVersionedObserver<tgDesign, 1u>> {
public:
    using DesignRecorder::DesignRecorder;
    void onBeginOpen(tgLib*, unsigned ts) override { rec("beginOpen" + std::to_string(ts)); }
    void onEndOpen(tgDesign*, unsigned ts) override { rec("endOpen" + std::to_string(ts)); }
    void onBeginPurge(tgDesign*, unsigned ts) override { rec("beginPurge" + std::to_string(ts)); }
    void onEndPurge(tgLib*, unsigned ts) override { rec("endPurge" + std::to_string(ts)); }
};

typedef DesignRecorder<tgObserver<tgDesign>> PlainRecorder;
typedef DesignRecorder<tgVersionedObserver<tgDesign, 0u>> Design0Recorder;

// Every design event through dispatcher d.
void dispatchAll(tgObserverDispatcher<tgDesign>* d, tgDesign* design, tgLib* lib)
{
    tgScalarName l, c, v;
    d->dispatchBeginOpenObservers(lib, 5);
    d->dispatchFirstOpenObservers(design);
    d->dispatchEndOpenObservers(design, 5);
    d->dispatchPreReopenObservers(design, 'a');
    d->dispatchPostReopenObservers(design, 'r');
    d->dispatchTruncateObservers(design);
    d->dispatchPreSaveObservers(design);
    d->dispatchPostSaveObservers(design, 1);
    d->dispatchPreSaveAsObservers(design, l, c, v);
    d->dispatchPostSaveAsObservers(design, l, c, v, 0);
    d->dispatchPreModifyObservers(design, static_cast<tgDesignModTypeEnum>(4));
    d->dispatchPostModifyObservers(design, static_cast<tgDesignModTypeEnum>(4));
    d->dispatchBeginPurgeObservers(design, 9);
    d->dispatchPurgeObservers(design);
    d->dispatchEndPurgeObservers(lib, 9);
}

const Log eleven(const std::string& n)
{
    return {n + ":firstOpen",  n + ":preReopena",  n + ":postReopenr", n + ":truncate",
            n + ":preSave",    n + ":postSave1",   n + ":preSaveAs",   n + ":postSaveAs0",
            n + ":preModify4", n + ":postModify4", n + ":purge"};
}

struct DesignFixture : ::testing::Test {
    tgDesign* design() { return reinterpret_cast<tgDesign*>(db.getObject()); }
    tgLib* lib() { return reinterpret_cast<tgLib*>(db.single()->getObject(db.single()->create())); }
    TestDesignDB db;
};

}  // namespace

TEST_F(DesignFixture, PlainAndVersionedDispatchersReachTheirOwnLists)
{
    Log log;
    PlainRecorder plain(log, "plain", 0);
    Design1Recorder g1(log, "g1", 1);
    Design0Recorder g0(log, "g0", 2);
    tgLib* l = lib();
    dispatchAll(tgPlainDesignObserverDispatcher::init(), design(), l);
    EXPECT_EQ(log, eleven("plain"));
    log.clear();
    dispatchAll(tgVersionedDesignObserverDispatcher::init(), design(), l);
    EXPECT_EQ(log, (Log{"g1:beginOpen5",  "g1:firstOpen",   "g0:firstOpen",   "g1:endOpen5",   "g1:preReopena",
                        "g0:preReopena",  "g1:postReopenr", "g0:postReopenr", "g1:truncate",   "g0:truncate",
                        "g1:preSave",     "g0:preSave",     "g1:postSave1",   "g0:postSave1",  "g1:preSaveAs",
                        "g0:preSaveAs",   "g1:postSaveAs0", "g0:postSaveAs0", "g1:preModify4", "g0:preModify4",
                        "g1:postModify4", "g0:postModify4", "g1:beginPurge9", "g1:purge",      "g0:purge",
                        "g1:endPurge9"}));
}

TEST_F(DesignFixture, TheMixedDispatcherReachesThePlainListFirst)
{
    auto child = [&] {
        tgInitDesignObservers(21);
        tgInitDesignObservers(520);
        Log log;
        PlainRecorder plain(log, "plain", 0);
        Design1Recorder g1(log, "g1", 1);
        tgObserverDispatcher<tgDesign>::ptr()->dispatchFirstOpenObservers(design());
        tgObserverDispatcher<tgDesign>::ptr()->dispatchBeginOpenObservers(lib(), 3);
        std::exit(log == Log{"plain:firstOpen", "g1:firstOpen", "g1:beginOpen3"} ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(DesignFixture, MostEventsMarkTheDatabaseAsNotifyingAndRestoreTheMark)
{
    bool marked = false;
    auto isMarked = [&] { return (db.getFlags2() & tgDatabase::notifyingFlag) != 0; };
    Log log;
    Design1Recorder g1(log, "g1", 0);
    g1.action = [&] { marked = isMarked(); };
    typedef tgVersionedObserver<tgDesign, 1u> O;
    const struct {
        const char* what;
        std::function<void()> notify;
        bool holdsMark;
    } cases[] = {
        {"firstOpen", [&] { O::notifyFirstOpenObservers(design()); }, true},
        {"endOpen", [&] { O::notifyEndOpenObservers(design(), 1); }, true},
        {"preSave", [&] { O::notifyPreSaveObservers(design()); }, true},
        {"postModify", [&] { O::notifyPostModifyObservers(design(), static_cast<tgDesignModTypeEnum>(0)); }, true},
        {"purge", [&] { O::notifyPurgeObservers(design()); }, false},
        {"beginPurge", [&] { O::notifyBeginPurgeObservers(design(), 1); }, false},
    };
    for (const auto& c : cases) {
        for (bool before : {false, true}) {
            db.setFlags2(before ? db.getFlags2() | tgDatabase::notifyingFlag
                                : db.getFlags2() & ~tgDatabase::notifyingFlag);
            marked = !c.holdsMark;
            c.notify();
            EXPECT_EQ(marked, c.holdsMark || before) << c.what;
            EXPECT_EQ(isMarked(), before) << c.what;
        }
    }
}

TEST_F(DesignFixture, APurgeAskedForInsideANotificationGoesToThePurgePolicy)
{
    tgHostPolicyObserver host;
    Log log;
    Design0Recorder g0(log, "g0", 0);
    g0.action = [&] { db.validatePurge(); };
    tgVersionedObserver<tgDesign, 0u>::notifyPreSaveObservers(design());
    EXPECT_EQ(host.getCount(tgHostPolicyObserver::tgcPurgeInNotifyViolation), 1u);
    EXPECT_EQ(host.getCount(tgHostPolicyObserver::tgcExceptionViolation), 0u);
    // Purge walks do not mark the database: nothing is refused.
    tgVersionedObserver<tgDesign, 0u>::notifyPurgeObservers(design());
    EXPECT_EQ(host.getCount(tgHostPolicyObserver::tgcPurgeInNotifyViolation), 1u);
}

namespace {

struct ExceptionSeen : tgExceptionFromObserverObserver {
    void onException(tgObject* object, const tgString& name) override
    {
        seen = name.getData();
        where = object;
    }
    std::string seen;
    tgObject* where = nullptr;
};

}  // namespace

TEST_F(DesignFixture, AThrowingGenerationZeroPurgeIsToldToExceptionObserversAndEndsNothing)
{
    auto child = [&] {
        ExceptionSeen seen;
        Log log;
        Design0Recorder g0(log, "g0", 0);
        g0.action = [] { throw std::runtime_error("purge"); };
        tgVersionedObserver<tgDesign, 0u>::notifyPurgeObservers(design());
        std::exit(seen.seen == "onPurge" && seen.where == db.getObject() ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");

    // The plain list's purge tells them nothing.
    tgHostPolicyObserver host;
    ExceptionSeen seen;
    Log log;
    PlainRecorder plain(log, "plain", 0);
    plain.action = [] { throw std::runtime_error("purge"); };
    tgObserver<tgDesign>::notifyPurgeObservers(design());
    EXPECT_EQ(seen.seen, "");
    EXPECT_EQ(host.getCount(tgHostPolicyObserver::tgcExceptionViolation), 1u);
}

TEST_F(DesignFixture, FirstOpenTakesTheSuccessorBeforeTheCallback)
{
    for (bool firstOpen : {true, false}) {
        Log log;
        std::unique_ptr<Design0Recorder> a(new Design0Recorder(log, "a", 1)), c(new Design0Recorder(log, "c", 3)), n;
        a->action = [&] {
            if (!n)
                n.reset(new Design0Recorder(log, "n", 2));
        };
        if (firstOpen)
            tgVersionedObserver<tgDesign, 0u>::notifyFirstOpenObservers(design());
        else
            tgVersionedObserver<tgDesign, 0u>::notifyPreSaveObservers(design());
        const Log expected = firstOpen ? Log{"a:firstOpen", "c:firstOpen"} : Log{"a:preSave", "n:preSave", "c:preSave"};
        EXPECT_EQ(log, expected);
    }
    // Destroying the successor taken beforehand leaves the walk on safe ground.
    Log log;
    std::unique_ptr<Design0Recorder> a(new Design0Recorder(log, "a", 1)), b(new Design0Recorder(log, "b", 2));
    a->action = [&] { b.reset(); };
    tgVersionedObserver<tgDesign, 0u>::notifyFirstOpenObservers(design());
    EXPECT_EQ(log, Log{"a:firstOpen"});
}

namespace {

// Design events raised during an undo by observers that change the design:
// prints how many changes were reported.
void changeDuringUndo()
{
    setenv("TG_OBSERVER_DEFERABORTPOLICY", "31902", 1);
    TestDesignDB db;
    tgDesign* d = reinterpret_cast<tgDesign*>(db.getObject());
    tgLib* lib = reinterpret_cast<tgLib*>(db.single()->getObject(db.single()->create()));
    tgHostPolicyObserver host;
    Log log;
    Design1Recorder g1(log, "g1", 0);
    g1.action = [&] { db.advanceTimeStamp(); };
    typedef tgVersionedObserver<tgDesign, 1u> O;
    ReplayingUndo undo(db, [&] {
        O::notifyBeginOpenObservers(lib, 1);
        O::notifyEndPurgeObservers(lib, 1);
        std::fprintf(stderr, "unchecked=%u\n", host.getCount(tgHostPolicyObserver::tgcModifyInUndoViolation));
        O::notifyBeginPurgeObservers(d, 1);
        O::notifyPreSaveObservers(d);
    });
    undo.undo();
    std::fprintf(stderr, "checked=%u\n", host.getCount(tgHostPolicyObserver::tgcModifyInUndoViolation));
    std::exit(0);
}

}  // namespace

TEST(tgDesignObserverDeathTest, BeginOpenAndEndPurgeAreNeverUndoChecked)
{
    EXPECT_EXIT(changeDuringUndo(), ::testing::ExitedWithCode(0), "unchecked=0\nchecked=2\n");
}

namespace {

// Cancels its thread from inside its callback (no frame of its own to clean
// up on the way out).
class Canceller : public tgVersionedObserver<tgDesign, 0u> {
public:
    void onPreSave(tgDesign*) override
    {
        pthread_cancel(pthread_self());
        pthread_testcancel();
        reached = true;
    }
    bool reached = false;
};

void* preSaveOnThread(void* design)
{
    tgVersionedObserver<tgDesign, 0u>::notifyPreSaveObservers(static_cast<tgDesign*>(design));
    return nullptr;
}

}  // namespace

TEST_F(DesignFixture, AThreadCancelledInACallbackEndsTheThreadAndRestoresTheMark)
{
    Canceller canceller;
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, preSaveOnThread, design()), 0);
    void* result = nullptr;
    ASSERT_EQ(pthread_join(t, &result), 0);
    EXPECT_EQ(result, PTHREAD_CANCELED);
    EXPECT_FALSE(canceller.reached);
    EXPECT_EQ(db.getFlags2() & tgDatabase::notifyingFlag, 0u);
}
