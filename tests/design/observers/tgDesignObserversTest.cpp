// The observer start-up: which dispatcher each slot receives, mixed
// dispatchers, repeated and foreign installations, forwarding, the order
// against the technology observers, and the statics at process exit.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "tgDesignObservers.h"
#include "tgDesignTestDB.h"
#include "tgDesignTestObservers.h"
#include "tgDMObservers.h"
#include "tgTechObserver.h"
#include "tgDesignUndoObserverPvt.h"

using namespace tgDesignTest;

// ---- allocations of this thread, counted while asked for

namespace {
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void* counted(size_t n)
{
    if (t_counting)
        t_allocations++;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t n) { return counted(n); }
void* operator new[](size_t n) { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
// The non-throwing forms (std::stable_sort's buffer uses them) come from the
// same allocator, so that every delete above frees what malloc gave.
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    try {
        return counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// ---- the technology observer start-up, watched: the technology observers
// (which start those of library management) must be in place before the
// first design slot is filled.

namespace {
int g_techStarts = 0;
bool g_designSlotBeforeTech = false;

bool anyDesignSlotFilled()
{
    bool any = tgDesignUndoObserverDispatcher::ptr() != nullptr;
#define TG_TEST_KIND(T, M, OBJ, OWNER) any = any || tgObserverDispatcher<T>::ptr() != nullptr;
#define TG_TEST_FAMILY(T) any = any || tgObserverDispatcher<T>::ptr() != nullptr;
    TG_DESIGN_OBSERVER_SLOTS(TG_TEST_KIND, TG_TEST_FAMILY, TG_TEST_FAMILY)
#undef TG_TEST_KIND
#undef TG_TEST_FAMILY
    return any;
}
}  // namespace

namespace Tesselgrid_4 {
void tgInitTechObservers(unsigned minorRevision)
{
    static auto real = reinterpret_cast<void (*)(unsigned)>(dlsym(RTLD_NEXT, "_ZN12Tesselgrid_419tgInitTechObserversEj"));
    g_techStarts++;
    g_designSlotBeforeTech = g_designSlotBeforeTech || anyDesignSlotFilled();
    real(minorRevision);
}
}  // namespace Tesselgrid_4

namespace {

typedef tgObserverDispatcher<tgDesign> DesignD;
typedef tgObserverDispatcher<tgParasiticNetwork> NetD;
typedef tgDesignUndoObserverDispatcher UndoD;

template <class T>
void* mixedOf()
{
    return tgObserverDispatcherInstance<T, tgMixedObserverDispatcher<T>>();
}

// Every array of a mixed dispatcher is empty, without storage, except those
// of the kinds named.
bool otherArraysEmpty(std::initializer_list<const void*> except)
{
    auto empty = [&](tgObserverDispatchPvt::Slot& s) {
        for (const void* e : except)
            if (e == &s)
                return true;
        return s.dispArray.getNumElements() == 0 && s.dispArray.getSize() == 0;
    };
    bool ok = empty(UndoD::slot());
#define TG_TEST_KIND(T, M, OBJ, OWNER) ok = ok && empty(tgObserverDispatcher<T>::slot());
#define TG_TEST_FAMILY(T) ok = ok && empty(tgObserverDispatcher<T>::slot());
    TG_DESIGN_OBSERVER_SLOTS(TG_TEST_KIND, TG_TEST_FAMILY, TG_TEST_FAMILY)
#undef TG_TEST_KIND
#undef TG_TEST_FAMILY
    return ok;
}

bool objectSlotsHoldTheirOrdinaryDispatcher()
{
    bool ok = true;
#define TG_TEST_KIND(T, M, OBJ, OWNER) ok = ok && tgObserverDispatcher<T>::ptr() == tgDesignKindDispatcher<T>::init();
    TG_DESIGN_OBSERVED_KINDS(TG_TEST_KIND)
#undef TG_TEST_KIND
    return ok;
}

bool undoSlotIsTheThreeGenerations(tgUInt4 from = 0)
{
    return UndoD::ptr() == mixedOf<tgDesignUndoEvents>() && UndoD::getNumInstalled() == from + 3 &&
           UndoD::slot().dispArray.getSize() == from + 3 &&
           UndoD::getInstalled(from) == tgDesignUndoGeneration0Dispatcher::init() &&
           UndoD::getInstalled(from + 1) == tgDesignUndoGeneration1Dispatcher::init() &&
           UndoD::getInstalled(from + 2) == tgDesignUndoGeneration2Dispatcher::init();
}

void firstStartUp(unsigned revision, bool versioned)
{
    tgInitDesignObservers(revision);
    bool ok = objectSlotsHoldTheirOrdinaryDispatcher() && undoSlotIsTheThreeGenerations() &&
              otherArraysEmpty({&UndoD::slot()});
    if (versioned)
        ok = ok && DesignD::ptr() == tgVersionedDesignObserverDispatcher::init() &&
             NetD::ptr() == tgVersionedParasiticNetworkObserverDispatcher::init();
    else
        ok = ok && DesignD::ptr() == tgPlainDesignObserverDispatcher::init() &&
             NetD::ptr() == tgPlainParasiticNetworkObserverDispatcher::init();
    std::exit(ok ? 0 : 1);
}

}  // namespace

TEST(tgDesignObserversTest, FirstStartUpFillsEverySlotByRevision)
{
    const struct {
        unsigned revision;
        bool versioned;
    } cases[] = {{520, true}, {21, false}, {22, true}, {600021, false}, {600022, true}};
    for (const auto& c : cases)
        EXPECT_EXIT(firstStartUp(c.revision, c.versioned), ::testing::ExitedWithCode(0), "") << c.revision;
}

TEST(tgDesignObserversTest, TechnologyObserversStartFirst)
{
    EXPECT_EQ(g_techStarts, 0);
    tgInitDesignObservers(520);
    EXPECT_EQ(g_techStarts, 1);
    EXPECT_FALSE(g_designSlotBeforeTech);
    // Library management's slots are filled too.
    EXPECT_NE(tgObserverDispatcher<tgLib>::ptr(), nullptr);
}

TEST(tgDesignObserversTest, ARepeatedStartUpChangesAndAllocatesNothing)
{
    t_counting = true;
    tgInitDesignObservers(520);
    EXPECT_GT(t_allocations, 0u);
    void* design = DesignD::ptr();
    t_allocations = 0;
    tgInitDesignObservers(520);
    tgInitDesignObservers(521);
    t_counting = false;
    EXPECT_EQ(t_allocations, 0u);
    EXPECT_EQ(DesignD::ptr(), design);
    EXPECT_TRUE(objectSlotsHoldTheirOrdinaryDispatcher());
    EXPECT_TRUE(undoSlotIsTheThreeGenerations());
    EXPECT_TRUE(otherArraysEmpty({&UndoD::slot()}));
}

namespace {

void bothSidesOf22(unsigned firstRev, unsigned secondRev, bool versionedFirst)
{
    tgInitDesignObservers(firstRev);
    tgInitDesignObservers(secondRev);
    tgInitDesignObservers(firstRev);
    tgInitDesignObservers(secondRev);
    void* plainD = tgPlainDesignObserverDispatcher::init();
    void* versionedD = tgVersionedDesignObserverDispatcher::init();
    void* plainN = tgPlainParasiticNetworkObserverDispatcher::init();
    void* versionedN = tgVersionedParasiticNetworkObserverDispatcher::init();
    bool ok =
        DesignD::ptr() == mixedOf<tgDesign>() && NetD::ptr() == mixedOf<tgParasiticNetwork>() &&
        DesignD::getNumInstalled() == 2 && DesignD::slot().dispArray.getSize() == 2 && NetD::getNumInstalled() == 2 &&
        NetD::slot().dispArray.getSize() == 2 && DesignD::getInstalled(0) == (versionedFirst ? versionedD : plainD) &&
        DesignD::getInstalled(1) == (versionedFirst ? plainD : versionedD) &&
        NetD::getInstalled(0) == (versionedFirst ? versionedN : plainN) &&
        NetD::getInstalled(1) == (versionedFirst ? plainN : versionedN) && objectSlotsHoldTheirOrdinaryDispatcher() &&
        undoSlotIsTheThreeGenerations() && otherArraysEmpty({&UndoD::slot(), &DesignD::slot(), &NetD::slot()});
    std::exit(ok ? 0 : 1);
}

}  // namespace

TEST(tgDesignObserversTest, RevisionsOnBothSidesOf22MixTheDesignAndNetworkSlots)
{
    EXPECT_EXIT(bothSidesOf22(520, 21, true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(bothSidesOf22(21, 520, false), ::testing::ExitedWithCode(0), "");
}

namespace {

// A dispatcher of shapes of another component, which records every call.
template <int N>
class ShapeRecorder : public tgObserverDispatcher<tgShape> {
public:
    static ShapeRecorder* get() { return tgObserverDispatcherInstance<tgShape, ShapeRecorder>(); }
    static void installIt() { install(get()); }

    void dispatchPostCreateObservers(tgDataTbl*, unsigned i) override
    {
        rec("postCreate" + std::to_string(i));
        if (action)
            action();
    }
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned i) override { rec("preDestroy" + std::to_string(i)); }
    void dispatchPreModifyObservers(tgDataTbl*, unsigned i, tgShapeModTypeEnum m, unsigned g) override
    {
        rec("preModify" + std::to_string(i) + "." + std::to_string(m) + "." + std::to_string(g));
    }
    void dispatchPostModifyObservers(tgDataTbl*, unsigned i, tgShapeModTypeEnum m, unsigned g) override
    {
        rec("postModify" + std::to_string(i) + "." + std::to_string(m) + "." + std::to_string(g));
    }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned i, unsigned ts) override
    {
        rec("beginCreate" + std::to_string(i) + "." + std::to_string(ts));
    }
    void dispatchEndCreateObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned, unsigned) override {}

    void rec(const std::string& what) { log->push_back(std::to_string(N) + ":" + what); }

    static Log* log;
    static std::function<void()> action;
};
template <int N>
Log* ShapeRecorder<N>::log = nullptr;
template <int N>
std::function<void()> ShapeRecorder<N>::action;

class UndoRecorder : public UndoD {
public:
    static UndoRecorder* get() { return tgObserverDispatcherInstance<tgDesignUndoEvents, UndoRecorder>(); }
    static void installIt() { install(get()); }
    void dispatchStartUndoObservers(tgDatabase*) override {}
    void dispatchEndUndoObservers(tgDatabase*) override {}
    void dispatchStartRedoObservers(tgDatabase*) override {}
    void dispatchEndRedoObservers(tgDatabase*) override {}
    void dispatchSetCpObservers(tgDatabase*, unsigned) override {}
    void dispatchUnsetCpObservers(tgDatabase*) override {}
    void dispatchStackOverflowObservers(tgDatabase*) override {}
};

typedef tgObserverDispatcher<tgShape> ShapeD;

void foreignFirst()
{
    ShapeRecorder<1>::installIt();
    UndoRecorder::installIt();
    tgInitDesignObservers(520);
    void* ours = tgDesignKindDispatcher<tgShape>::init();
    bool ok = ShapeD::ptr() == mixedOf<tgShape>() && ShapeD::getNumInstalled() == 2 &&
              ShapeD::getInstalled(0) == ShapeRecorder<1>::get() && ShapeD::getInstalled(1) == ours &&
              UndoD::getInstalled(0) == UndoRecorder::get() && undoSlotIsTheThreeGenerations(1);
    // Already mixed and listing ours: nothing changes; a further foreign one
    // goes last.
    tgInitDesignObservers(520);
    ok = ok && ShapeD::getNumInstalled() == 2;
    ShapeRecorder<2>::installIt();
    ok = ok && ShapeD::getNumInstalled() == 3 && ShapeD::getInstalled(2) == ShapeRecorder<2>::get();
    std::exit(ok ? 0 : 1);
}

void mixedWithoutOurs()
{
    ShapeRecorder<1>::installIt();
    ShapeRecorder<2>::installIt();
    tgInitDesignObservers(520);
    bool ok = ShapeD::ptr() == mixedOf<tgShape>() && ShapeD::getNumInstalled() == 3 &&
              ShapeD::getInstalled(0) == ShapeRecorder<1>::get() &&
              ShapeD::getInstalled(1) == ShapeRecorder<2>::get() &&
              ShapeD::getInstalled(2) == tgDesignKindDispatcher<tgShape>::init();
    std::exit(ok ? 0 : 1);
}

}  // namespace

TEST(tgDesignObserversTest, ASlotFilledByAnotherComponentBecomesMixed)
{
    EXPECT_EXIT(foreignFirst(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(mixedWithoutOurs(), ::testing::ExitedWithCode(0), "");
}

namespace {

struct ForwardFixture : ::testing::Test {
    ForwardFixture()
    {
        ShapeRecorder<1>::log = ShapeRecorder<2>::log = ShapeRecorder<3>::log = ShapeRecorder<4>::log = &log;
        ShapeRecorder<1>::installIt();
        ShapeRecorder<2>::installIt();
        ShapeRecorder<3>::installIt();
        tbl = db.single();
        i = tbl->create();
    }
    ~ForwardFixture() override { ShapeRecorder<1>::action = ShapeRecorder<2>::action = nullptr; }
    Log log;
    TestDesignDB db;
    ItemTbl* tbl;
    tgUInt4 i;
};

}  // namespace

TEST_F(ForwardFixture, EachInstalledDispatcherHearsEachCallOnceInOrder)
{
    ShapeD::ptr()->dispatchPostModifyObservers(tbl, i, static_cast<tgShapeModTypeEnum>(9), 7);
    ShapeD::ptr()->dispatchBeginCreateObservers(tbl, i, 33);
    EXPECT_EQ(log, (Log{"1:postModify0.9.7", "2:postModify0.9.7", "3:postModify0.9.7", "1:beginCreate0.33",
                        "2:beginCreate0.33", "3:beginCreate0.33"}));
}

TEST_F(ForwardFixture, AThrowingDispatcherStopsThatCallOnly)
{
    ShapeRecorder<2>::action = [] { throw std::runtime_error("dispatcher"); };
    EXPECT_THROW(ShapeD::ptr()->dispatchPostCreateObservers(tbl, i), std::runtime_error);
    ShapeD::ptr()->dispatchPreDestroyObservers(tbl, i);
    EXPECT_EQ(log, (Log{"1:postCreate0", "2:postCreate0", "1:preDestroy0", "2:preDestroy0", "3:preDestroy0"}));
}

TEST_F(ForwardFixture, ADispatcherInstalledWhileForwardingHearsTheCurrentCall)
{
    ShapeRecorder<1>::action = [] { ShapeRecorder<4>::installIt(); };
    ShapeD::ptr()->dispatchPostCreateObservers(tbl, i);
    EXPECT_EQ(log, (Log{"1:postCreate0", "2:postCreate0", "3:postCreate0", "4:postCreate0"}));
}

namespace {

// Tells a shape observer of a creation from the destructor of a static
// object made before the start-up: it runs at exit after everything the
// start-up made would be gone, were it ever destroyed.
struct AtExit {
    ~AtExit()
    {
        Log log;
        Recorder0<tgShape> r(log, "r", 0);
        TestDesignDB db;
        tgUInt4 i = db.single()->create();
        tgObserverDispatcher<tgShape>::ptr()->dispatchPostCreateObservers(db.single(), i);
        if (log.size() != 1)
            std::_Exit(3);
    }
};

void notifyAtExit()
{
    static AtExit atExit;
    tgInitDesignObservers(520);
    std::exit(0);
}

}  // namespace

TEST(tgDesignObserversTest, SlotsAndListsServeStaticDestructorsAtExit)
{
    EXPECT_EXIT(notifyAtExit(), ::testing::ExitedWithCode(0), "");
}
