// Observer policies: exceptions from callbacks, changes during undo, purges
// inside notifications, and the deferral of aborts through the environment.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObserverPolicyMgr.h"
#include "tgObserverTestTypes.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

using namespace tgTest;

namespace {

class Thrower : public ThingStdObserver {
public:
    Thrower() : ThingStdObserver(0, 1) {}
    void onPostCreate(tgTestThing*) override { throw std::runtime_error("bad observer"); }
};

class Next : public ThingStdObserver {
public:
    Next() : ThingStdObserver(1, 1) {}
    void onPostCreate(tgTestThing*) override { std::fprintf(stderr, "next observer called\n"); }
};

// In a child: sets or clears the variable, walks a throwing observer and
// its successor, and exits 0 when the walk came back.
void throwingWalk(const char* value)
{
    if (value)
        setenv("TG_OBSERVER_DEFERABORTPOLICY", value, 1);
    else
        unsetenv("TG_OBSERVER_DEFERABORTPOLICY");
    Thrower t;
    Next n;
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    std::exit(0);
}

}  // namespace

TEST(tgObserverPolicyMgrTest, ThrowingCallbackAbortsUnlessDeferred)
{
    struct Case {
        const char* value;
        bool deferred;
    };
    const Case cases[] = {
        {nullptr, false}, {"31902", true}, {" 31902", true}, {"31902x", true},
        {"0x7C9E", false}, {"", false},   {"1", false},      {"-31902", false},
    };
    for (const Case& c : cases) {
        if (c.deferred)
            EXPECT_EXIT(throwingWalk(c.value), ::testing::ExitedWithCode(0), "next observer called")
                << c.value;
        else
            EXPECT_EXIT(throwingWalk(c.value), ::testing::KilledBySignal(SIGABRT), "") << (c.value ? c.value : "unset");
    }
}

TEST(tgObserverPolicyMgrTest, DeferralIsReadOnceIntoACopy)
{
    auto child = [] {
        setenv("TG_OBSERVER_DEFERABORTPOLICY", "31902", 1);
        tgObserverPolicyMgr::checkAndAbort();
        // The environment's storage is replaced; the decision stays.
        setenv("TG_OBSERVER_DEFERABORTPOLICY", "1", 1);
        unsetenv("TG_OBSERVER_DEFERABORTPOLICY");
        tgObserverPolicyMgr::checkAndAbort();
        std::exit(0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

namespace {

class Reporter0 : public tgPolicyViolationObserver<0u> {
public:
    void onModifyInUndo(const tgBaseObserver*, const char* name, const tgObject*) override
    {
        std::fprintf(stderr, "modify in undo: %s\n", name);
    }
    void onException(const tgBaseObserver*, const char*, const tgObject*) override
    {
        calls++;
        throw std::runtime_error("the reporter throws too");
    }
    int calls = 0;
};

class Reporter1 : public tgPolicyViolationObserver<1u> {
public:
    void onPurgeInNotify(const tgBaseObserver* o, const char* name, const tgObject* obj) override
    {
        observer = o;
        callback = name;
        object = obj;
    }
    const tgBaseObserver* observer = nullptr;
    std::string callback;
    const tgObject* object = nullptr;
};

}  // namespace

TEST(tgObserverPolicyMgrTest, OnlyOneViolationObserverPerGeneration)
{
    {
        Reporter0 first;
        EXPECT_THROW_MSG(Reporter0 second, tgcMultipleRegistration,
                         "Cannot register more than one tgPolicyViolationObserver in a session.");
        EXPECT_EQ(tgPolicyViolationObserver<0u>::getObserver(), &first);
        Reporter1 other;  // the other generation is independent
    }
    EXPECT_EQ(tgPolicyViolationObserver<0u>::getObserver(), nullptr);
    Reporter0 again;
    EXPECT_EQ(tgPolicyViolationObserver<0u>::getObserver(), &again);
}

TEST(tgObserverPolicyMgrTest, ReporterExceptionsAreDroppedAndDisabledReportersSilenceAll)
{
    Reporter0 r;
    Thrower t;
    Next n;
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    EXPECT_EQ(r.calls, 1);
    r.enable(0);
    ThingStdObserver::notifyPostCreateObservers(nullptr);  // no abort, nobody told
    EXPECT_EQ(r.calls, 1);
}

TEST(tgObserverPolicyMgrTest, PurgeInsideNotificationIsRefusedAndReported)
{
    TestDB db;
    {
        tgNotifyStateMgrPvt outer(&db);
        {
            tgNotifyStateMgrPvt inner(&db);
        }
        EXPECT_NE(db.getFlags2() & tgDatabase::notifyingFlag, 0u);
        Reporter1 r;
        Next culprit;
        try {
            db.validatePurge();
            FAIL() << "purge allowed while notifying";
        } catch (...) {
            tgObserverPolicyMgr::enforceAnyExceptionPolicy(&culprit, "onPurge", db.getObject(), 1);
        }
        EXPECT_EQ(r.observer, &culprit);
        EXPECT_EQ(r.callback, "onPurge");
        EXPECT_EQ(r.object, db.getObject());
    }
    EXPECT_EQ(db.getFlags2() & tgDatabase::notifyingFlag, 0u);
    EXPECT_NO_THROW(db.validatePurge());

    // Without a purge reporter the process ends.
    auto child = [&] {
        unsetenv("TG_OBSERVER_DEFERABORTPOLICY");
        tgNotifyStateMgrPvt mark(&db);
        try {
            db.validatePurge();
        } catch (...) {
            tgObserverPolicyMgr::enforceAnyExceptionPolicy(nullptr, "onPurge", db.getObject(), 1);
        }
        std::exit(0);
    };
    EXPECT_EXIT(child(), ::testing::KilledBySignal(SIGABRT), "");
}

namespace {

// A database of the undo manager whose only table, when restoring, tells the
// observers of a test item about a modification.
class UndoDB : public tgUndoDatabase, public tgUndoTable {
public:
    explicit UndoDB(ItemTbl* tbl, tgUInt4 item) : tbl(tbl), item(item) {}
    void saveDBState() override {}
    void restoreDBState() override {}
    tgUndoTable* getUndoTable(tgUInt4) override { return this; }
    tgUndoTable* getDatabaseUndoTable() override { return this; }
    void restoreUndo(tgUInt4, tgUInt4, tgUndoMgr*) override
    {
        ThingStdObserver::notifyPostModifyObservers(reinterpret_cast<tgTestThing*>(tbl->getObject(item)),
                                                   tgcTestValueMod);
    }
    bool restoreAppUndo(tgUInt4, tgUInt4, tgUInt4, tgUndoMgr*) override { return false; }
    ItemTbl* tbl;
    tgUInt4 item;
};

class Changer : public ThingStdObserver {
public:
    explicit Changer(tgDatabase* db) : ThingStdObserver(0, 1), db(db) {}
    void onPostModify(tgTestThing*, tgTestThingModTypeEnum) override { db->advanceTimeStamp(); }
    tgDatabase* db;
};

void changeDuringUndo(const char* deferral)
{
    if (deferral)
        setenv("TG_OBSERVER_DEFERABORTPOLICY", deferral, 1);
    registerTestTypes();
    TestDB db;
    db.setTimeStampIncrement(1);
    ItemTbl* tbl = db.items();
    tgUInt4 item = tbl->create(0, 1);
    UndoDB undoDB(tbl, item);
    tgUndoMgr* mgr = new tgUndoMgr(&undoDB);
    db.setUndoMgr(mgr);
    mgr->enable(1, tgcUndoModelPostCheckpoint);
    mgr->recordChange(item, 0, 0, 1);
    mgr->validateUndoState();
    mgr->setCp(1);
    Reporter0 reporter;
    Changer changer(&db);
    ThingStdObserver::notifyPostModifyObservers(reinterpret_cast<tgTestThing*>(tbl->getObject(item)),
                                               tgcTestNameMod);  // outside undo: no policy
    if (tgObserverPolicyMgr::isCompromised(&db))
        std::exit(2);
    mgr->undo();
    std::fprintf(stderr, "compromised=%d\n", tgObserverPolicyMgr::isCompromised(&db) ? 1 : 0);
    std::exit(0);
}

}  // namespace

TEST(tgObserverPolicyMgrTest, ChangeDuringUndoIsReportedThenAborts)
{
    EXPECT_EXIT(changeDuringUndo(nullptr), ::testing::KilledBySignal(SIGABRT), "modify in undo: onPostModify");
    EXPECT_EXIT(changeDuringUndo("31902"), ::testing::ExitedWithCode(0), "modify in undo: onPostModify\n.*compromised=1");
}

TEST(tgObserverPolicyMgrTest, ExceptionFromObserverObservers)
{
    EXPECT_FALSE(tgExceptionFromObserverObserver::hasObservers());
    struct Seen : tgExceptionFromObserverObserver {
        Seen(std::vector<std::string>& log, const char* n, tgUInt4 prio) : tgExceptionFromObserverObserver(prio, 1), log(log), n(n) {}
        void onException(tgObject* object, const tgString& name) override
        {
            log.push_back(std::string(n) + ":" + name.getData() + (object ? ":object" : ":null"));
        }
        std::vector<std::string>& log;
        const char* n;
    };
    TestDB db;
    std::vector<std::string> log;
    {
        Seen late(log, "late", 9), early(log, "early", 1);
        EXPECT_TRUE(tgExceptionFromObserverObserver::hasObservers());
        tgExceptionFromObserverObserver::notifyExceptionObservers(db.getObject(), tgString("onPurge"));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"early:onPurge:object", "late:onPurge:object"}));
    EXPECT_FALSE(tgExceptionFromObserverObserver::hasObservers());
}
