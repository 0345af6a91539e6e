// Dispatchers, the install step, mixed dispatchers and the base start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObserverTestTypes.h"
#include "tgTestKinds.h"

using namespace tgTest;

namespace {

typedef tgObserverDispatcher<tgTestThing> ThingDispatcher;
typedef tgObserver2DispatcherBase<tgTestThing, Thing1Observer> ThingVersioned;

struct DispatchFixture : ::testing::Test {
    DispatchFixture()
    {
        registerTestTypes();
        ThingDispatcher::init(0);
        tbl = db.items();
        a = tbl->create(0, 1);
        b = tbl->create(0, 2);
    }
    void setConflict(bool on)
    {
        db.setFlags2(on ? db.getFlags2() | tgDatabase::appDefConflictFlag
                        : db.getFlags2() & ~tgDatabase::appDefConflictFlag);
    }
    TestDB db;
    ItemTbl* tbl;
    tgUInt4 a, b;
};

}  // namespace

TEST_F(DispatchFixture, NobodyListeningMakesNoHandle)
{
    ThingDispatcher* d = ThingDispatcher::ptr();
    ASSERT_EQ(d, ThingVersioned::init());
    d->dispatchBeginCreateObservers(tbl, a, 1);
    d->dispatchPostCreateObservers(tbl, a);
    d->dispatchEndCreateObservers(tbl, a, 1);
    d->dispatchPreModifyObservers(tbl, a, tgcTestNameMod, 0);
    d->dispatchPostModifyObservers(tbl, a, tgcTestNameMod, 1);
    d->dispatchBeginDestroyObservers(tbl, a, 1);
    d->dispatchPreDestroyObservers(tbl, a);
    d->dispatchEndDestroyObservers(tbl, a, 1);
    EXPECT_EQ(tbl->findObjectPageTbl(0), nullptr);
}

TEST_F(DispatchFixture, EventsReachTheirListsWithHandlesAndStamps)
{
    std::vector<std::string> log;
    ThingRecorder g1(log, "g1", 0);
    ThingStdRecorder g0(log, "g0", 1);
    struct Handles : Thing1Observer {
        void onEndDestroy(tgObject* owner, unsigned) override { ownerSeen = owner; }
        void onPostCreate(tgTestThing* t) override { objSeen = reinterpret_cast<tgObject*>(t); }
        tgObject* ownerSeen = nullptr;
        tgObject* objSeen = nullptr;
    } handles;
    ThingDispatcher* d = ThingDispatcher::ptr();
    d->dispatchBeginCreateObservers(tbl, b, 41);
    d->dispatchPostCreateObservers(tbl, a);
    d->dispatchEndCreateObservers(tbl, a, 41);
    d->dispatchPreModifyObservers(tbl, a, tgcTestValueMod, 0);
    d->dispatchPostModifyObservers(tbl, a, tgcTestValueMod, 1);
    d->dispatchPreModifyObservers(tbl, a, tgcTestValueMod, 2);
    d->dispatchEndDestroyObservers(tbl, b, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"g1:beginCreate41", "g1:postCreate", "g0:postCreate", "g1:endCreate41",
                                             "g1:preModify3", "g0:preModify", "g1:postModify3", "g1:endDestroy42"}));
    EXPECT_EQ(handles.ownerSeen, tbl->getObject(b));
    EXPECT_EQ(handles.objSeen, tbl->getObject(a));
}

TEST_F(DispatchFixture, ConflictFlagSilencesTheTestedEvents)
{
    std::vector<std::string> log;
    ThingRecorder g1(log, "g1", 0);
    ThingStdRecorder g0(log, "g0", 1);
    setConflict(true);
    ThingDispatcher* d = ThingDispatcher::ptr();
    d->dispatchPostModifyObservers(tbl, a, tgcTestNameMod, 0);
    d->dispatchEndCreateObservers(tbl, a, 1);
    d->dispatchBeginDestroyObservers(tbl, a, 1);
    EXPECT_TRUE(log.empty());
    d->dispatchPostModifyObservers(tbl, a, tgcTestNameMod, 1);
    d->dispatchPreModifyObservers(tbl, a, tgcTestNameMod, 0);
    d->dispatchPreModifyObservers(tbl, a, tgcTestNameMod, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"g1:postModify2", "g1:preModify2", "g0:preModify", "g1:preModify2"}));
}

TEST_F(DispatchFixture, HandlesOfEntriesThatAreNotLiveAreRefusedWhenSomeoneListens)
{
    ThingDispatcher* d = ThingDispatcher::ptr();
    tbl->destroy(b);
    const tgUInt4 beyond = tbl->getNumUsed() + 5;
    // Nobody listens: nothing is looked at.
    d->dispatchPostCreateObservers(tbl, beyond);
    std::vector<std::string> log;
    ThingRecorder g1(log, "g1", 0);
    for (tgUInt4 bad : {b, beyond}) {
        EXPECT_THROW_MSG(d->dispatchPostCreateObservers(tbl, bad), tgcInternalError) << "entry " << bad;
        EXPECT_THROW_MSG(d->dispatchEndDestroyObservers(tbl, bad, 1), tgcInternalError) << "entry " << bad;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(DispatchFixture, SuspendedNotificationsAreHeldBackLikeConflicts)
{
    std::vector<std::string> log;
    ThingRecorder g1(log, "g1", 0);
    db.setFlags2(db.getFlags2() | tgDatabase::notifySuspendedFlag);
    ThingDispatcher* d = ThingDispatcher::ptr();
    d->dispatchPostModifyObservers(tbl, a, tgcTestNameMod, 0);
    d->dispatchEndCreateObservers(tbl, a, 1);
    d->dispatchBeginDestroyObservers(tbl, a, 1);
    EXPECT_TRUE(log.empty());
    d->dispatchPostCreateObservers(tbl, a);
    EXPECT_EQ(log, std::vector<std::string>{"g1:postCreate"});
}

namespace {

class PlainDef : public tgObserver<tgTestDef> {
public:
    explicit PlainDef(std::vector<std::string>& log) : log(log) {}
    void onPostCreate(tgTestDef*) override { log.push_back("plain:postCreate"); }
    void onConflict(const tgString&, tgType) override { log.push_back("plain:conflict"); }
    std::vector<std::string>& log;
};
class VersionedDef : public tgVersionedObserver<tgTestDef, 1u> {
public:
    explicit VersionedDef(std::vector<std::string>& log) : log(log) {}
    void onPostCreate(tgTestDef*) override { log.push_back("v:postCreate"); }
    void onConflict(const tgString&, tgType) override { log.push_back("v:conflict"); }
    void onBeginCreate(tgObject*, unsigned) override { log.push_back("v:beginCreate"); }
    std::vector<std::string>& log;
};
typedef tgObserverDispatcher<tgTestDef> DefDispatcher;
typedef tgDefObserverDispatcher<tgTestDef, tgObserver<tgTestDef>> DefUnversioned;
typedef tgDefObserver2DispatcherBase<tgTestDef, tgVersionedObserver<tgTestDef, 1u>> DefVersioned;

}  // namespace

TEST_F(DispatchFixture, UnversionedDefinitionDispatcherTellsOnlyPlainObservers)
{
    std::vector<std::string> log;
    PlainDef plain(log);
    VersionedDef versioned(log);
    auto child = [&] {
            DefDispatcher::init(21);
            DefDispatcher* d = DefDispatcher::ptr();
            bool ok = d == DefUnversioned::init();
            d->dispatchBeginCreateObservers(tbl, a, 1);
            d->dispatchPostCreateObservers(tbl, a);
            d->dispatchOnConflictObservers(tgString("x"), tgType(tgcUnknownType));
            ok = ok && log == std::vector<std::string>{"plain:postCreate", "plain:conflict"};
            std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(DispatchFixture, MixedDispatcherForwardsToEachInstalledOnce)
{
    // Slots are process-wide: the installation runs in a child process.
    auto child = [&] {
            std::vector<std::string> log;
            PlainDef plain(log);
            VersionedDef versioned(log);
            DefDispatcher::init(506);
            DefDispatcher::init(4);
            DefDispatcher::init(4);
            DefDispatcher::init(506);
            bool ok = DefDispatcher::ptr() ==
                          tgObserverDispatcherInstance<tgTestDef, tgMixedObserverDispatcher<tgTestDef>>() &&
                      DefDispatcher::getNumInstalled() == 2 && DefDispatcher::getInstalled(0) == DefVersioned::init() &&
                      DefDispatcher::getInstalled(1) == DefUnversioned::init();
            DefDispatcher* d = DefDispatcher::ptr();
            d->dispatchPostCreateObservers(tbl, a);
            d->dispatchBeginCreateObservers(tbl, a, 1);
            ok = ok && log == std::vector<std::string>{"v:postCreate", "plain:postCreate", "v:beginCreate"};
            std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

namespace {

// The dispatcher installed for each of the sixteen base types, as
// 'U'nversioned, 'V'ersioned or 'M'ixed, in installation order.
std::string baseSlots()
{
    std::string s;
    auto defKind = [&s](auto* slotPtr, auto* unversioned, auto* versioned) {
        s += slotPtr == unversioned ? 'U' : slotPtr == versioned ? 'V' : 'M';
    };
#define TG_DEF(T)                                                                                         \
    defKind(static_cast<void*>(tgObserverDispatcher<T>::ptr()),                                          \
            static_cast<void*>(static_cast<tgObserverDispatcher<T>*>(                                    \
                tgDefObserverDispatcher<T, tgObserver<T>>::init())),                                      \
            static_cast<void*>(static_cast<tgObserverDispatcher<T>*>(                                    \
                tgDefObserver2DispatcherBase<T, tgVersionedObserver<T, 1u>>::init())));
#define TG_OBJ(T)                                                                                         \
    defKind(static_cast<void*>(tgObserverDispatcher<T>::ptr()), static_cast<void*>(nullptr),             \
            static_cast<void*>(static_cast<tgObserverDispatcher<T>*>(                                    \
                tgObserver2DispatcherBase<T, tgVersionedObserver<T, 1u>>::init())));
    defKind(static_cast<void*>(tgObserverDispatcher<tgAppDef>::ptr()),
            static_cast<void*>(static_cast<tgObserverDispatcher<tgAppDef>*>(
                tgAppDefObserverDispatcher<tgObserver<tgAppDef>>::init())),
            static_cast<void*>(static_cast<tgObserverDispatcher<tgAppDef>*>(
                tgAppDefObserverDispatcher<tgVersionedObserver<tgAppDef, 0u>>::init())));
    TG_OBJ(tgAppObject) TG_OBJ(tgConstraint) TG_DEF(tgConstraintDef) TG_OBJ(tgConstraintGroup)
    TG_DEF(tgConstraintGroupDef) TG_OBJ(tgConstraintGroupMem) TG_OBJ(tgConstraintParam) TG_DEF(tgConstraintParamDef)
    TG_OBJ(tgFlatGroupDef) TG_OBJ(tgGroup) TG_DEF(tgGroupDef) TG_OBJ(tgGroupMember) TG_OBJ(tgHierGroupDef)
    TG_OBJ(tgProp) TG_OBJ(tgValue)
#undef TG_DEF
#undef TG_OBJ
    return s;
}

// The first installed dispatcher of tgGroupDef's mixed array: 'U' or 'V'.
char firstInstalledGroupDef()
{
    typedef tgObserverDispatcher<tgGroupDef> D;
    return D::getInstalled(0) == static_cast<D*>(tgDefObserverDispatcher<tgGroupDef, tgObserver<tgGroupDef>>::init())
               ? 'U'
               : 'V';
}

}  // namespace

TEST(tgBaseObserversTest, StartUpChoosesDispatchersByProductRevision)
{
    struct Case {
        std::vector<unsigned> calls;
        const char* slots;
        char firstOfMixed;
    };
    const Case cases[] = {
        {{21}, "UVVUVUVVUVVUVVVV", 0},
        {{22}, "VVVVVVVVVVVVVVVV", 0},
        {{520}, "VVVVVVVVVVVVVVVV", 0},
        {{600021}, "UVVUVUVVUVVUVVVV", 0},
        {{600022}, "VVVVVVVVVVVVVVVV", 0},
        {{506, 506}, "VVVVVVVVVVVVVVVV", 0},
        {{506, 4}, "MVVMVMVVMVVMVVVV", 'V'},
        {{4, 506}, "MVVMVMVVMVVMVVVV", 'U'},
        {{4, 506, 4, 506}, "MVVMVMVVMVVMVVVV", 'U'},
    };
    for (const Case& c : cases) {
        // Slots are process-wide: each case runs in a child process.
        EXPECT_EXIT(
            {
                for (unsigned r : c.calls)
                    tgInitBaseObservers(r);
                bool ok = baseSlots() == c.slots;
                if (c.firstOfMixed) {
                    ok = ok && tgObserverDispatcher<tgGroupDef>::getNumInstalled() == 2 &&
                         firstInstalledGroupDef() == c.firstOfMixed;
                }
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.slots;
    }
}
