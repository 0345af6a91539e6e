// Notifications of the observed design object kinds: the kinds table, the
// ordinary dispatchers' tests and handles, the walks and their policies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <type_traits>

#include "tgBaseMsgTable.h"
#include "tgDesignObservers.h"
#include "tgDesignTestDB.h"
#include "tgDesignTestObservers.h"
#include "tgHostPolicyObserver.h"
#include "tgMsgMatchers.h"

using namespace tgDesignTest;

namespace {

// The enumerations the shared-name kinds must use.
static_assert(std::is_same_v<tgObserverTraits<tgModNet>::modType, tgNetModTypeEnum>);
static_assert(std::is_same_v<tgObserverTraits<tgOccNet>::modType, tgNetModTypeEnum>);
static_assert(std::is_same_v<tgObserverTraits<tgOccTerm>::modType, tgTermModTypeEnum>);
static_assert(std::is_same_v<tgObserverTraits<tgModModuleInstHeader>::modType, tgModuleInstHeaderModTypeEnum>);
static_assert(std::is_same_v<tgObserverTraits<tgOccModuleInstHeader>::modType, tgModuleInstHeaderModTypeEnum>);
static_assert(std::is_same_v<tgObserverTraits<tgReducedModel>::modType, tgReducedModTypeEnum>);
static_assert(std::is_same_v<tgObserverTraits<tgModule>::modType, tgModuleModTypeEnum>);
static_assert(std::is_same_v<tgObserverTraits<tgOccurrence>::modType, tgOccurrenceModTypeEnum>);
// A shared enumeration never means a shared list.
static_assert(!std::is_same_v<tgStdObserver<tgNet, tgNetModTypeEnum>, tgStdObserver<tgOccNet, tgNetModTypeEnum>>);

std::vector<std::string> slotNames()
{
    std::vector<std::string> names;
#define TG_TEST_KIND(T, M, OBJ, OWNER) names.push_back(#T);
#define TG_TEST_FAMILY(T) names.push_back(#T);
    TG_DESIGN_OBSERVER_SLOTS(TG_TEST_KIND, TG_TEST_FAMILY, TG_TEST_FAMILY)
#undef TG_TEST_KIND
#undef TG_TEST_FAMILY
    return names;
}

}  // namespace

TEST(tgDesignObservedKindsTest, SixtySevenKindsAndTwoFamiliesInCharacterCodeOrder)
{
    std::vector<std::string> names = slotNames();
    ASSERT_EQ(names.size(), 69u);
    for (size_t i = 1; i < names.size(); i++)
        EXPECT_LT(std::strcmp(names[i - 1].c_str(), names[i].c_str()), 0) << names[i - 1] << " " << names[i];
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names[11], "tgDesign");
    EXPECT_EQ(names[51], "tgParasiticNetwork");
    int kinds = 0;
#define TG_TEST_COUNT(T, M, OBJ, OWNER) kinds++;
    TG_DESIGN_OBSERVED_KINDS(TG_TEST_COUNT)
#undef TG_TEST_COUNT
    EXPECT_EQ(kinds, 67);
}

namespace {

struct NotifyFixture : ::testing::Test {
    NotifyFixture()
    {
        tgInitDesignObservers(520);
        tbl = db.domains();
        one = db.single();
        a = tbl->create();
        b = tbl->create();
        s = one->create();
    }
    TestDesignDB db;
    ItemTbl* tbl;
    ItemTbl* one;
    tgUInt4 a, b, s;
};

// Every dispatch operation of kind T on entry i of t.
template <class T>
void dispatchAll(tgDataTbl* t, tgUInt4 i, unsigned generation = 0)
{
    typedef typename tgObserverTraits<T>::modType M;
    tgObserverDispatcher<T>* d = tgObserverDispatcher<T>::ptr();
    d->dispatchBeginCreateObservers(t, i, 7);
    d->dispatchPostCreateObservers(t, i);
    d->dispatchEndCreateObservers(t, i, 7);
    d->dispatchPreModifyObservers(t, i, static_cast<M>(3), generation);
    d->dispatchPostModifyObservers(t, i, static_cast<M>(3), generation);
    d->dispatchBeginDestroyObservers(t, i, 8);
    d->dispatchPreDestroyObservers(t, i);
    d->dispatchEndDestroyObservers(t, i, 8);
}

}  // namespace

TEST_F(NotifyFixture, EveryKindWithNobodyListeningMakesNoHandle)
{
#define TG_TEST_KIND(T, M, OBJ, OWNER) \
    dispatchAll<T>(tbl, a);            \
    EXPECT_EQ(tgObserverDispatcher<T>::ptr(), tgDesignKindDispatcher<T>::init()) << #T;
    TG_DESIGN_OBSERVED_KINDS(TG_TEST_KIND)
#undef TG_TEST_KIND
    for (tgUInt4 k = 0; k < 3; k++)
        EXPECT_EQ(tbl->findObjectPageTbl(k), nullptr) << k;
}

TEST_F(NotifyFixture, EveryKindReachesItsOwnObserversOnly)
{
    // One generation-1 observer per kind; each kind's notifications reach
    // its observer alone, which is called once per event.
    Log log;
    std::vector<std::unique_ptr<tgBaseObserver>> observers;
#define TG_TEST_KIND(T, M, OBJ, OWNER) observers.emplace_back(new Recorder1<T>(log, #T, 0));
    TG_DESIGN_OBSERVED_KINDS(TG_TEST_KIND)
#undef TG_TEST_KIND
#define TG_TEST_KIND(T, M, OBJ, OWNER)                                                                               \
    log.clear();                                                                                                     \
    dispatchAll<T>(one, s);                                                                                          \
    EXPECT_EQ(log, (Log{#T ":beginCreate7", #T ":postCreate", #T ":endCreate7", #T ":preModify3", #T ":postModify3", \
                        #T ":beginDestroy8", #T ":preDestroy", #T ":endDestroy8"}));
    TG_DESIGN_OBSERVED_KINDS(TG_TEST_KIND)
#undef TG_TEST_KIND
}

TEST_F(NotifyFixture, ObserversAreCalledInAscendingPriorityThenConstructionOrder)
{
    Log log;
    Recorder0<tgShape> p5(log, "5a", 5), p1(log, "1", 1);
    Recorder1<tgShape> p5b(log, "5b", 5), pMax(log, "max", 0xFFFFFFFFu), p0(log, "0", 0);
    tgObserverDispatcher<tgShape>::ptr()->dispatchPostCreateObservers(one, s);
    EXPECT_EQ(log, (Log{"0:postCreate", "1:postCreate", "5a:postCreate", "5b:postCreate", "max:postCreate"}));
}

TEST_F(NotifyFixture, GenerationsChooseTheList)
{
    Log log;
    Recorder0<tgModNet> g0(log, "g0", 2);
    Recorder1<tgModNet> g1(log, "g1", 1);
    tgObserverDispatcher<tgModNet>* d = tgObserverDispatcher<tgModNet>::ptr();
    d->dispatchPostCreateObservers(tbl, a);
    d->dispatchPostModifyObservers(tbl, a, static_cast<tgNetModTypeEnum>(14), 0);
    d->dispatchPostModifyObservers(tbl, a, static_cast<tgNetModTypeEnum>(14), 1);
    d->dispatchPreModifyObservers(tbl, a, static_cast<tgNetModTypeEnum>(14), 2);
    d->dispatchPostModifyObservers(tbl, a, static_cast<tgNetModTypeEnum>(14), 7);
    d->dispatchBeginCreateObservers(tbl, b, 41);
    d->dispatchEndDestroyObservers(tbl, b, 42);
    EXPECT_EQ(log, (Log{"g1:postCreate", "g0:postCreate", "g1:postModify14", "g0:postModify14", "g1:postModify14",
                        "g1:beginCreate41", "g1:endDestroy42"}));
}

TEST_F(NotifyFixture, ConflictAndSuspensionHoldBackTheSameThreeEvents)
{
    for (tgUInt4 flag : {tgDatabase::appDefConflictFlag, tgDatabase::notifySuspendedFlag}) {
        Log log;
        Recorder1<tgGuide> g1(log, "g1", 0);
        db.setFlags2(db.getFlags2() | flag);
        tgObserverDispatcher<tgGuide>* d = tgObserverDispatcher<tgGuide>::ptr();
        d->dispatchEndCreateObservers(one, s, 1);
        d->dispatchBeginDestroyObservers(one, s, 1);
        d->dispatchPostModifyObservers(one, s, static_cast<tgGuideModTypeEnum>(2), 0);
        EXPECT_TRUE(log.empty());
        d->dispatchPostCreateObservers(one, s);
        d->dispatchPreDestroyObservers(one, s);
        d->dispatchPreModifyObservers(one, s, static_cast<tgGuideModTypeEnum>(2), 0);
        d->dispatchPreModifyObservers(one, s, static_cast<tgGuideModTypeEnum>(10), 1);
        d->dispatchBeginCreateObservers(one, s, 1);
        d->dispatchEndDestroyObservers(one, s, 1);
        d->dispatchPostModifyObservers(one, s, static_cast<tgGuideModTypeEnum>(11), 1);
        EXPECT_EQ(log, (Log{"g1:postCreate", "g1:preDestroy", "g1:preModify2", "g1:preModify10", "g1:beginCreate1",
                            "g1:endDestroy1", "g1:postModify11"}));
        db.setFlags2(db.getFlags2() & ~flag);
    }
}

namespace {

// The object page table position from which kind T's dispatcher takes the
// object's handle (post-create) and the owner's (begin-create) of entry i.
template <class T>
std::pair<int, int> positions(ItemTbl* t, tgUInt4 i)
{
    Log log;
    Recorder1<T> r(log, "r", 0);
    tgObserverDispatcher<T>::ptr()->dispatchPostCreateObservers(t, i);
    const tgObject* object = r.handle;
    tgObserverDispatcher<T>::ptr()->dispatchBeginCreateObservers(t, i, 0);
    const tgObject* owner = r.handle;
    auto at = [&](const tgObject* h) {
        for (tgUInt4 k = 0; k < t->getNumObjectPageTbls(); k++)
            if (t->findObjectPageTbl(k) && t->getObject(i, k) == h)
                return int(k);
        return -1;
    };
    return {at(object), at(owner)};
}

}  // namespace

TEST_F(NotifyFixture, HandlesComeFromTheKindsDomainInTablesServingSeveral)
{
    typedef std::pair<int, int> P;
    // Object and owner positions in a table whose first domain is the block.
    EXPECT_EQ(positions<tgModInst>(tbl, a), P(2, 2));
    EXPECT_EQ(positions<tgOccInst>(tbl, a), P(1, 1));
    EXPECT_EQ(positions<tgNet>(tbl, a), P(0, 0));
    EXPECT_EQ(positions<tgModule>(tbl, a), P(2, 0));
    EXPECT_EQ(positions<tgOccurrence>(tbl, a), P(1, 0));
    EXPECT_EQ(positions<tgTerm>(tbl, a), P(0, 0));
    EXPECT_EQ(positions<tgPin>(tbl, a), P(0, 0));
    EXPECT_EQ(positions<tgNode>(tbl, a), P(0, 0));
    EXPECT_NE(tbl->getObject(a, 0), tbl->getObject(a, 1));
    EXPECT_NE(tbl->getObject(a, 1), tbl->getObject(a, 2));

    // In a table whose first domain is the occurrence the positions move.
    ItemTbl occFirst(&db, 7, 2, tgcOccDomain);
    tgUInt4 o = occFirst.create();
    EXPECT_EQ(positions<tgOccInst>(&occFirst, o), P(0, 0));
    EXPECT_EQ(positions<tgModInst>(&occFirst, o), P(1, 1));
    EXPECT_EQ(positions<tgOccurrence>(&occFirst, o), P(0, 0));
    EXPECT_EQ(positions<tgModule>(&occFirst, o), P(1, 0));
}

TEST_F(NotifyFixture, ATableKeepingOnePageTableServesEveryKindFromIt)
{
#define TG_TEST_KIND(T, M, OBJ, OWNER) EXPECT_EQ(positions<T>(one, s), std::make_pair(0, 0)) << #T;
    TG_DESIGN_OBSERVED_KINDS(TG_TEST_KIND)
#undef TG_TEST_KIND
}

TEST_F(NotifyFixture, ADomainTheTableDoesNotServeOrADeadEntryIsRefused)
{
    Log log;
    Recorder1<tgNet> net(log, "net", 0);
    Recorder1<tgModInst> modInst(log, "modInst", 0);
    Recorder1<tgTerm> term(log, "term", 0);
    ItemTbl occFirst(&db, 7, 2, tgcOccDomain);
    ItemTbl blockAndOcc(&db, 8, 2, tgcBlockDomain);
    tgUInt4 o = occFirst.create(), p = blockAndOcc.create();
    EXPECT_THROW_MSG(tgObserverDispatcher<tgNet>::ptr()->dispatchPostCreateObservers(&occFirst, o), tgcInternalError);
    EXPECT_THROW_MSG(tgObserverDispatcher<tgTerm>::ptr()->dispatchEndDestroyObservers(&occFirst, o, 1),
                     tgcInternalError);
    EXPECT_THROW_MSG(tgObserverDispatcher<tgModInst>::ptr()->dispatchPreDestroyObservers(&blockAndOcc, p),
                     tgcInternalError);
    tbl->destroy(b);
    EXPECT_THROW_MSG(tgObserverDispatcher<tgNet>::ptr()->dispatchPostCreateObservers(tbl, b), tgcInternalError);
    EXPECT_THROW_MSG(tgObserverDispatcher<tgNet>::ptr()->dispatchPostCreateObservers(tbl, 1000), tgcInternalError);
    EXPECT_TRUE(log.empty());
    // The table's own domain stays served.
    tgObserverDispatcher<tgNet>::ptr()->dispatchPostCreateObservers(&blockAndOcc, p);
    EXPECT_EQ(log, Log{"net:postCreate"});
}

TEST_F(NotifyFixture, APageTableIsMadeOnFirstUseAndKept)
{
    Log log;
    Recorder0<tgOccInst> r(log, "r", 0);
    EXPECT_EQ(tbl->findObjectPageTbl(1), nullptr);
    tgObserverDispatcher<tgOccInst>::ptr()->dispatchPostCreateObservers(tbl, a);
    tgObjectPageTbl* made = tbl->findObjectPageTbl(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tbl->findObjectPageTbl(0), nullptr);
    EXPECT_EQ(tbl->findObjectPageTbl(2), nullptr);
    tgObserverDispatcher<tgOccInst>::ptr()->dispatchPreDestroyObservers(tbl, b);
    EXPECT_EQ(tbl->findObjectPageTbl(1), made);
}

TEST_F(NotifyFixture, AThrowingCallbackIsReportedAndTheWalkGoesOn)
{
    PolicyLog seen;
    tgHostPolicyObserver& host = seen.host;
    Log log;
    Recorder1<tgVia> first(log, "first", 0), second(log, "second", 1);
    first.action = [] { throw std::runtime_error("callback"); };
    tgObserverDispatcher<tgVia>::ptr()->dispatchPostCreateObservers(one, s);
    EXPECT_EQ(log, (Log{"first:postCreate", "second:postCreate"}));
    EXPECT_EQ(seen.log, Log{"0:onPostCreate"});
    // One host policy per process.
    EXPECT_THROW_MSG(tgHostPolicyObserver second, tgcMultipleRegistration);
    tgObserverDispatcher<tgVia>::ptr()->dispatchPreDestroyObservers(one, s);
    EXPECT_EQ(host.getCount(tgHostPolicyObserver::tgcExceptionViolation), 2u);
}

TEST(tgDesignObjectObserverDeathTest, AThrowingCallbackEndsTheProcessWhenNobodyTakesTheReport)
{
    auto child = [] {
        tgInitDesignObservers(520);
        TestDesignDB db;
        tgUInt4 i = db.single()->create();
        Log log;
        Recorder1<tgVia> thrower(log, "t", 0);
        thrower.action = [] { throw 7; };
        tgObserverDispatcher<tgVia>::ptr()->dispatchPostCreateObservers(db.single(), i);
        std::exit(0);
    };
    EXPECT_EXIT(child(), ::testing::KilledBySignal(SIGABRT), "");
}

namespace {

// Three enabled observers and a disabled one of tgShape hear a modification
// raised during an undo; the first changes the database. Prints the number
// of modify-in-undo reports.
void changeDuringUndo(tgUInt2 timeStampStep)
{
    setenv("TG_OBSERVER_DEFERABORTPOLICY", "31902", 1);
    tgInitDesignObservers(520);
    TestDesignDB db;
    ItemTbl* t = db.single();
    tgUInt4 i = t->create();
    tgHostPolicyObserver host;
    Log log;
    Recorder1<tgShape> o1(log, "1", 1), o2(log, "2", 2), off(log, "off", 3, 0), o3(log, "3", 4);
    o1.action = [&] { db.advanceTimeStamp(); };
    ReplayingUndo undo(db, [&] {
        tgObserverDispatcher<tgShape>::ptr()->dispatchPostModifyObservers(t, i, static_cast<tgShapeModTypeEnum>(5), 0);
    });
    db.setTimeStampIncrement(timeStampStep);
    // Outside undo the change is not reported.
    tgObserverDispatcher<tgShape>::ptr()->dispatchPostModifyObservers(t, i, static_cast<tgShapeModTypeEnum>(5), 0);
    undo.undo();
    std::fprintf(stderr, "reports=%u\n", host.getCount(tgHostPolicyObserver::tgcModifyInUndoViolation));
    std::exit(0);
}

}  // namespace

TEST(tgDesignObjectObserverDeathTest, AChangeDuringUndoIsReportedAfterEveryLaterEnabledObserver)
{
    EXPECT_EXIT(changeDuringUndo(1), ::testing::ExitedWithCode(0), "reports=3\n");
    // Time stamps disabled: the stamp stands still and nothing is reported.
    EXPECT_EXIT(changeDuringUndo(0), ::testing::ExitedWithCode(0), "reports=0\n");
}

TEST_F(NotifyFixture, CallbacksMayRegisterAndDestroyObserversOfTheirList)
{
    struct Case {
        const char* what;
        std::function<void(Log&, std::unique_ptr<Recorder1<tgBlock>>&, std::unique_ptr<Recorder1<tgBlock>>&,
                           std::unique_ptr<Recorder1<tgBlock>>&)>
            action;
        Log expected;
    };
    // a (2) acts once; b (2), then a newcomer n.
    const Case cases[] = {
        {"register at the same priority",
         [](Log& l, auto&, auto&, auto& n) { n.reset(new Recorder1<tgBlock>(l, "n", 2)); },
         {"a:postCreate", "b:postCreate", "n:postCreate"}},
        {"register at a lower priority",
         [](Log& l, auto&, auto&, auto& n) { n.reset(new Recorder1<tgBlock>(l, "n", 1)); },
         {"a:postCreate", "b:postCreate"}},
        {"destroy itself and its successor",
         [](Log&, auto& a, auto& b, auto&) {
             a.reset();
             b.reset();
         },
         {"a:postCreate"}},
    };
    for (const Case& k : cases) {
        Log log;
        std::unique_ptr<Recorder1<tgBlock>> a(new Recorder1<tgBlock>(log, "a", 2)),
            b(new Recorder1<tgBlock>(log, "b", 2)), n;
        bool once = true;
        a->action = [&] {
            if (once) {
                once = false;
                k.action(log, a, b, n);
            }
        };
        tgObserverDispatcher<tgBlock>::ptr()->dispatchPostCreateObservers(one, s);
        EXPECT_EQ(log, k.expected) << k.what;
    }
}

TEST_F(NotifyFixture, DefaultCallbacksDoNothing)
{
    tgVersionedObserver<tgCMap, 1u> quiet(0);
    tgStdObserver<tgCMap, tgCMapModTypeEnum> quieter(1);
    dispatchAll<tgCMap>(one, s, 0);
    dispatchAll<tgCMap>(one, s, 1);
    EXPECT_TRUE(quiet.isEnabled());
}
