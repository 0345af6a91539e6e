// Observers of library management: generations, dispatchers chosen by
// revision, mixed dispatchers, version-0/1 modify dispatch, priorities and
// the exception policy. Observers count what reaches them.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMObservers.h"
#include "tgDMLibFixture.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgObserverCollection.h"
#include "tgObserverPolicyMgr.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

using namespace tgDMTest;

namespace {

typedef std::map<std::string, int> Counts;

template <class Base>
struct LibCounter : Base {
    LibCounter(Counts& c, const char* tag, tgUInt4 priority = 0) : Base(priority, 1), c(c), tag(tag) {}
    void onPostCreate(tgLib*) override { c[std::string(tag) + " postCreate"]++; }
    void onPreClose(tgLib*) override { c[std::string(tag) + " preClose"]++; }
    Counts& c;
    const char* tag;
};

template <class Base>
struct DataCounter : Base {
    DataCounter(Counts& c, const char* tag) : Base(0, 1), c(c), tag(tag) {}
    void onFirstOpen(tgDMData*) override { c[std::string(tag) + " firstOpen"]++; }
    void onPostSave(tgDMData*, int outcome) override { c[std::string(tag) + " postSave " + std::to_string(outcome)]++; }
    Counts& c;
    const char* tag;
};

template <class Base>
struct ViewTypeCounter : Base {
    ViewTypeCounter(Counts& c, const char* tag) : Base(0, 1), c(c), tag(tag) {}
    void onPostCreate(tgViewType*) override { c[std::string(tag) + " postCreate"]++; }
    Counts& c;
    const char* tag;
};

struct ViewTypeCounter1 : ViewTypeCounter<tgVersionedObserver<tgViewType, 1u>> {
    using ViewTypeCounter::ViewTypeCounter;
    void onBeginCreate(tgObject*, unsigned stamp) override
    {
        c["gen1 beginCreate"]++;
        begin = stamp;
    }
    void onEndCreate(tgViewType*, unsigned stamp) override
    {
        c["gen1 endCreate"]++;
        end = stamp;
    }
    unsigned begin = 0, end = 1;
};

template <class Base>
struct ListCounter : Base {
    ListCounter(Counts& c, const char* tag) : Base(0, 1), c(c), tag(tag) {}
    bool onPreOpenLibs(tgLibDefList*) override { return c[std::string(tag) + " preOpenLibs"]++, true; }
    Counts& c;
    const char* tag;
};

struct ListCounter1 : ListCounter<tgVersionedObserver<tgLibDefList, 1u>> {
    using ListCounter::ListCounter;
    void onPostCreate(tgLibDefList*) override { c["gen1 postCreate"]++; }
    void onPostSaveAs(tgLibDefList*, const tgString& path) override { c[std::string("gen1 saveAs ") + path.getData()]++; }
};

template <class Base>
struct CellViewCounter : Base {
    CellViewCounter(Counts& c, const char* tag) : Base(0, 1), c(c), tag(tag) {}
    void onPostCreate(tgCellView*) override { c[std::string(tag) + " postCreate"]++; }
    void onPreModify(tgCellView*, tgCellViewModTypeEnum m) override
    {
        c[std::string(tag) + " preModify " + std::to_string(m)]++;
    }
    void onPostModify(tgCellView*, tgCellViewModTypeEnum m) override
    {
        c[std::string(tag) + " postModify " + std::to_string(m)]++;
    }
    Counts& c;
    const char* tag;
};

// A library with one cell view (cell inv, view layout), made silently.
struct CellViewFixture : LibraryFixture {
    CellViewFixture()
    {
        const tgUInt4 cell = cells->add(cells->createName(name("inv")));
        const tgUInt4 view = views->add(name("layout"), tgViewTypeTbl::get()->find(tgString("maskLayout")));
        cellView = cellViews->add(cell, view);
    }
    tgUInt4 cellView;
};

}  // namespace

TEST_F(CellViewFixture, ModificationsReachGenerationsByVersion)
{
    Counts c;
    CellViewCounter<tgVersionedObserver<tgCellView, 0u>> gen0(c, "gen0");
    CellViewCounter<tgVersionedObserver<tgCellView, 1u>> gen1(c, "gen1");
    tgObserverDispatcher<tgCellView>* d = tgObserverDispatcher<tgCellView>::ptr();
    d->dispatchPreModifyObservers(cellViews, cellView, tgcSetViewCellViewModType, 0);
    d->dispatchPostModifyObservers(cellViews, cellView, tgcSetViewCellViewModType, 0);
    d->dispatchPreModifyObservers(cellViews, cellView, tgcSetViewCellViewModType, 1);
    d->dispatchPreModifyObservers(cellViews, cellView, tgcSetViewCellViewModType, 2);
    d->dispatchPostModifyObservers(cellViews, cellView, tgcSetViewCellViewModType, 2);
    const Counts expected = {{"gen0 preModify 2", 1}, {"gen0 postModify 2", 1}, {"gen1 preModify 2", 2},
                             {"gen1 postModify 2", 1}};
    EXPECT_EQ(c, expected);

    // Post-modify of version 0 is skipped while the library is quiet.
    c.clear();
    db->setFlags2(db->getFlags2() | tgDatabase::appDefConflictFlag);
    d->dispatchPostModifyObservers(cellViews, cellView, tgcSetViewCellViewModType, 0);
    d->dispatchPreModifyObservers(cellViews, cellView, tgcSetViewCellViewModType, 0);
    db->setFlags2(db->getFlags2() & ~tgDatabase::appDefConflictFlag);
    EXPECT_EQ(c, (Counts{{"gen0 preModify 2", 1}, {"gen1 preModify 2", 1}}));
}

TEST_F(CellViewFixture, CreationBracketsPostCreateForGeneration1WithOneStamp)
{
    struct CellLog : tgVersionedObserver<tgCell, 1u> {
        std::vector<std::string> log;
        unsigned begin = 0, end = 1;
        tgObject* owner = nullptr;
        void onBeginCreate(tgObject* o, unsigned s) override
        {
            log.push_back("begin");
            owner = o;
            begin = s;
        }
        void onPostCreate(tgCell*) override { log.push_back("post"); }
        void onEndCreate(tgCell*, unsigned s) override
        {
            log.push_back("end");
            end = s;
        }
        void onBeginDestroy(tgCell*, unsigned) override { log.push_back("beginDestroy"); }
        void onPreDestroy(tgCell*) override { log.push_back("preDestroy"); }
        void onEndDestroy(tgObject* o, unsigned) override
        {
            log.push_back("endDestroy");
            owner = o;
        }
    } gen1;
    Counts c;
    struct Gen0 : tgVersionedObserver<tgCell, 0u> {
        int posts = 0;
        void onPostCreate(tgCell*) override { posts++; }
    } gen0;
    tgCell* cell = tgCell::get(lib, name("nand"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(gen1.log, (std::vector<std::string>{"begin", "post", "end"}));
    EXPECT_EQ(gen1.begin, gen1.end);
    EXPECT_EQ(gen1.owner, reinterpret_cast<tgObject*>(lib));
    EXPECT_EQ(gen0.posts, 1);
    // A cell the storage has already is found without creation events.
    tgFake::store(dir / "lib").cells.insert("xor");
    EXPECT_NE(tgCell::find(lib, name("xor")), nullptr);
    EXPECT_EQ(gen0.posts, 1);

    gen1.log.clear();
    cell->destroy();
    EXPECT_EQ(gen1.log, (std::vector<std::string>{"beginDestroy", "preDestroy", "endDestroy"}));
    EXPECT_EQ(gen1.owner, reinterpret_cast<tgObject*>(lib));
}

TEST(tgDMObservers, EqualPrioritiesRunInOrderOfConstruction)
{
    start();
    std::vector<std::string> order;
    struct Rec : tgVersionedObserver<tgLib, 0u> {
        Rec(std::vector<std::string>& o, const char* t, tgUInt4 p) : tgVersionedObserver(p, 1), o(o), t(t) {}
        void onPreClose(tgLib*) override { o.push_back(t); }
        std::vector<std::string>& o;
        const char* t;
    };
    Rec a(order, "a", 5), b(order, "b", 5), first(order, "zero", 0), off(order, "off", 1);
    off.enable(0);
    tgObserverDispatcher<tgLib>::ptr()->dispatchPreCloseObservers(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"zero", "a", "b"}));

    // Collections list the registered observers in the same order, disabled
    // ones included, as a snapshot.
    tgObserverCollection<tgLib> all;
    EXPECT_EQ(all.getCount(), 4u);
    tgObserverIter<tgLib> it(all);
    EXPECT_EQ(it.getNext(), &first);
    tgObserverIter<tgLib> copy(it);
    EXPECT_EQ(it.getNext(), &off);
    EXPECT_EQ(copy.getNext(), &off);
    Rec later(order, "later", 0);
    EXPECT_FALSE(all.includes(&later));
    EXPECT_TRUE(tgObserverCollection<tgLib>().includes(&later));
}

TEST(tgDMObservers, EarlyThenLateRevisionsGiveMixedDispatchers)
{
    start(21);
    start(506);
    Counts c;
    LibCounter<tgObserver<tgLib>> base(c, "base");
    LibCounter<tgVersionedObserver<tgLib, 0u>> gen0(c, "gen0");
    DataCounter<tgObserver<tgDMData>> dataBase(c, "base");
    DataCounter<tgVersionedObserver<tgDMData, 0u>> dataGen0(c, "gen0");
    ViewTypeCounter<tgObserver<tgViewType>> vtBase(c, "base vt");
    ViewTypeCounter1 vtGen1(c, "gen1 vt");

    EXPECT_EQ(tgObserverDispatcher<tgLib>::getNumInstalled(), 2u);
    EXPECT_EQ(tgObserverDispatcher<tgDMData>::getNumInstalled(), 2u);
    EXPECT_EQ(tgObserverDispatcher<tgLibDefList>::getNumInstalled(), 2u);
    EXPECT_EQ(tgObserverDispatcher<tgLibDefList>::ptr()->getDispatcherVersion(), 0xFFFFFFFFu);
    // The table-held kinds keep their one dispatcher.
    EXPECT_EQ(tgObserverDispatcher<tgCell>::getNumInstalled(), 0u);
    EXPECT_EQ(tgObserverDispatcher<tgDMFile>::getNumInstalled(), 0u);

    tgObserverDispatcher<tgLib>::ptr()->dispatchPostCreateObservers(nullptr);
    tgObserverDispatcher<tgDMData>::ptr()->dispatchFirstOpenObservers(nullptr);
    tgObserverDispatcher<tgDMData>::ptr()->dispatchPostSaveObservers(nullptr, 0);
    tgViewType::create(tgString("myViewType"));
    const Counts expected = {{"base postCreate", 1},        {"base firstOpen", 1},    {"base postSave 0", 1},
                             {"base vt postCreate", 1},     {"gen1 beginCreate", 1}, {"gen1 endCreate", 1}};
    EXPECT_EQ(c, expected);
    EXPECT_EQ(vtGen1.begin, vtGen1.end);
}

TEST(tgDMObservers, LibraryDefinitionListEventsFollowTheRevision)
{
    start(30);
    Counts c;
    ListCounter<tgVersionedObserver<tgLibDefList, 0u>> gen0(c, "gen0");
    ListCounter1 gen1(c, "gen1");
    tgObserverDispatcher<tgLibDefList>* d = tgObserverDispatcher<tgLibDefList>::ptr();
    EXPECT_EQ(d->getDispatcherVersion(), 0u);
    d->dispatchPostCreateObservers(nullptr);
    EXPECT_TRUE(d->dispatchPreOpenLibsObservers(nullptr));
    EXPECT_EQ(c, (Counts{{"gen0 preOpenLibs", 1}, {"gen1 preOpenLibs", 1}}));

    start(44);
    c.clear();
    d = tgObserverDispatcher<tgLibDefList>::ptr();
    d->dispatchPostCreateObservers(nullptr);
    d->dispatchPostSaveAsObservers(nullptr, tgString("/x"));
    EXPECT_EQ(c, (Counts{{"gen1 postCreate", 1}, {"gen1 saveAs /x", 1}}));
}

TEST(tgDMObservers, BooleanNotificationsAnswerFalseWhenAnyObserverDoes)
{
    start();
    struct Veto : tgVersionedObserver<tgLibDefList, 0u> {
        explicit Veto(bool answer) : answer(answer) {}
        bool onPreOpenLibs(tgLibDefList*) override { return calls++, answer; }
        bool onLoadWarnings(tgLibDefList*, const tgString&, tgLibDefListWarningTypeEnum) override
        {
            return calls++, answer;
        }
        bool answer;
        int calls = 0;
    };
    tgObserverDispatcher<tgLibDefList>* d = tgObserverDispatcher<tgLibDefList>::ptr();
    EXPECT_TRUE(d->dispatchPreOpenLibsObservers(nullptr));
    Veto no(false), yes(true);
    EXPECT_FALSE(d->dispatchPreOpenLibsObservers(nullptr));
    typedef tgVersionedObserver<tgLibDefList, 0u> Gen0;
    EXPECT_FALSE(Gen0::notifyLoadWarningsObservers(nullptr, tgString("w"), tgcPlugInLibDefListWarningType));
    EXPECT_EQ(yes.calls, 2);
}

namespace {

struct PolicyLog : tgPolicyViolationObserver<0u> {
    std::vector<std::string> names;
    void onException(const tgBaseObserver*, const char* callbackName, const tgObject*) override
    {
        names.push_back(callbackName);
    }
};

}  // namespace

TEST(tgDMObservers, ThrowingCallbacksGoToThePolicyUnderTheirNameAndTheWalkGoesOn)
{
    start();
    PolicyLog policy;
    struct Thrower : tgVersionedObserver<tgLib, 0u> {
        Thrower() : tgVersionedObserver(0, 1) {}
        void onPostOpen(tgLib*) override { throw std::runtime_error("bad"); }
    } thrower;
    Counts c;
    struct After : tgVersionedObserver<tgLib, 0u> {
        explicit After(Counts& c) : tgVersionedObserver(1, 1), c(c) {}
        void onPostOpen(tgLib*) override { c["after"]++; }
        Counts& c;
    } after(c);
    tgObserverDispatcher<tgLib>::ptr()->dispatchPostOpenObservers(nullptr);
    EXPECT_EQ(policy.names, std::vector<std::string>{"onPostOpen"});
    EXPECT_EQ(c["after"], 1);

    struct DataThrower : tgVersionedObserver<tgDMData, 0u> {
        void onPreReopen(tgDMData*, char) override { throw std::runtime_error("bad"); }
    } dataThrower;
    tgObserverDispatcher<tgDMData>::ptr()->dispatchPreReopenObservers(nullptr, 'w');
    EXPECT_EQ(policy.names.back(), "onPreReopen");
}
