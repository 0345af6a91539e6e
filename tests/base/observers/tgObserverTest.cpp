// Registration lists, notify walks and observer collections.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "tgObserverCollection.h"
#include "tgObserverPolicyMgr.h"
#include "tgObserverTestTypes.h"
#include "tgSessionObserverPvt.h"
#include "tgString.h"

using namespace tgTest;

namespace {

// An observer whose post-create callback runs an action.
class Actor : public ThingStdObserver {
public:
    Actor(std::vector<std::string>& log, std::string name, tgUInt4 priority)
        : ThingStdObserver(priority, 1), log(log), name(std::move(name))
    {
    }
    void onPostCreate(tgTestThing*) override
    {
        log.push_back(name);
        if (action)
            action();
    }
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> action;
};

}  // namespace

TEST(tgObserverTest, CallOrderFollowsPriorityThenRegistration)
{
    struct Case {
        std::vector<tgUInt4> priorities;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{5, 1, 5, 0}, {"o3", "o1", "o0", "o2"}},
        {{0xFFFFFFFFu, 0x80000000u, 7, 0}, {"o3", "o2", "o1", "o0"}},
        {{2, 2, 2}, {"o0", "o1", "o2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        std::vector<std::unique_ptr<Actor>> obs;
        for (size_t i = 0; i < c.priorities.size(); i++)
            obs.emplace_back(new Actor(log, "o" + std::to_string(i), c.priorities[i]));
        ThingStdObserver::notifyPostCreateObservers(nullptr);
        EXPECT_EQ(log, c.expected);
    }
    EXPECT_TRUE(ThingStdObserver::first().isEmpty());
}

TEST(tgObserverTest, CallbacksMayChangeTheListTheyAreCalledFrom)
{
    // Observers a (1), b (1), c (3); a's callback acts on the list.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&, std::unique_ptr<Actor>&, std::unique_ptr<Actor>&,
                           std::unique_ptr<Actor>&, std::unique_ptr<Actor>&)>
            action;
        std::vector<std::string> expected;
        bool cStartsDisabled = false;
    };
    const Case cases[] = {
        {"enable later", [](auto&, auto&, auto&, auto& c, auto&) { c->enable(1); }, {"a", "b", "c"}, true},
        {"disable later", [](auto&, auto&, auto&, auto& c, auto&) { c->enable(0); }, {"a", "b"}},
        {"destroy later", [](auto&, auto&, auto& b, auto&, auto&) { b.reset(); }, {"a", "c"}},
        {"destroy self", [](auto&, auto& a, auto&, auto&, auto&) { a.reset(); }, {"a", "b", "c"}},
        {"destroy self and next", [](auto&, auto& a, auto& b, auto&, auto&) { a.reset(); b.reset(); }, {"a", "c"}},
        {"construct equal priority",
         [](auto& log, auto&, auto&, auto&, auto& n) { n.reset(new Actor(log, "n", 1)); },
         {"a", "b", "n", "c"}},
        {"construct lower priority",
         [](auto& log, auto&, auto&, auto&, auto& n) { n.reset(new Actor(log, "n", 0)); },
         {"a", "b", "c"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> log;
        std::unique_ptr<Actor> a(new Actor(log, "a", 1)), b(new Actor(log, "b", 1)), c(new Actor(log, "c", 3)), n;
        if (k.cStartsDisabled)
            c->enable(0);
        bool once = true;
        a->action = [&] {
            if (once) {
                once = false;
                k.action(log, a, b, c, n);
            }
        };
        ThingStdObserver::notifyPostCreateObservers(nullptr);
        EXPECT_EQ(log, k.expected) << k.what;
    }
}

TEST(tgObserverTest, SuccessorFirstWalkSkipsObserversJoiningBehindTheCalledOne)
{
    // a (1), b (2), c (3); a's callback acts on the list while a walk that
    // took b beforehand runs.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&, std::unique_ptr<Actor>&, std::unique_ptr<Actor>&,
                           std::unique_ptr<Actor>&)>
            action;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"construct directly behind", [](auto& log, auto&, auto&, auto& n) { n.reset(new Actor(log, "n", 1)); },
         {"a", "b", "c"}},
        {"destroy the taken successor", [](auto&, auto&, auto& b, auto&) { b.reset(); }, {"a", "c"}},
        {"destroy self and the taken successor", [](auto&, auto& a, auto& b, auto&) { a.reset(); b.reset(); },
         {"a", "c"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> log;
        std::unique_ptr<Actor> a(new Actor(log, "a", 1)), b(new Actor(log, "b", 2)), c(new Actor(log, "c", 3)), n;
        a->action = [&] { k.action(log, a, b, n); };
        tgObserverWalk walk(ThingStdObserver::first(), true);
        while (tgBaseObserver* o = walk.next())
            static_cast<ThingStdObserver*>(o)->onPostCreate(nullptr);
        EXPECT_EQ(log, k.expected) << k.what;
    }
}

namespace {

// Cancels the thread from inside a callback of a notify walk.
class Canceller : public ThingStdObserver {
public:
    Canceller() : ThingStdObserver(0, 1) {}
    void onPostCreate(tgTestThing*) override
    {
        pthread_cancel(pthread_self());
        pthread_testcancel();
        reached = true;
    }
    bool reached = false;
};

void* notifyOnThread(void*)
{
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    return nullptr;
}

}  // namespace

TEST(tgObserverTest, ThreadCancelledInCallbackEndsTheThreadNotTheProcess)
{
    Canceller canceller;
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, notifyOnThread, nullptr), 0);
    void* result = nullptr;
    ASSERT_EQ(pthread_join(t, &result), 0);
    EXPECT_EQ(result, PTHREAD_CANCELED);
    EXPECT_FALSE(canceller.reached);
}

TEST(tgObserverTest, DisabledObserverIsListedButNotCalledUntilEnabled)
{
    std::vector<std::string> log;
    ThingRecorder off(log, "off", 0, 0);
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tgObserverCollection<tgTestThing>().includes(&off));
    off.enable(1);
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"off:postCreate"});
}

TEST(tgObserverTest, GenerationsOfObjectKinds)
{
    std::vector<std::string> log;
    ThingRecorder g1(log, "g1", 1);
    ThingStdRecorder g0(log, "g0", 0);
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    ThingStdObserver::notifyPreModifyObservers(nullptr, tgcTestNameMod);
    Thing1Observer::notifyPostModifyObservers(nullptr, tgcTestValueMod);
    Thing1Observer::notifyBeginCreateObservers(nullptr, 7);
    Thing1Observer::notifyEndDestroyObservers(nullptr, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"g0:postCreate", "g1:postCreate", "g0:preModify", "g1:preModify2",
                                             "g1:postModify3", "g1:beginCreate7", "g1:endDestroy8"}));
}

namespace {

class DefRecorder1 : public tgVersionedObserver<tgTestDef, 1u> {
public:
    explicit DefRecorder1(std::vector<std::string>& log) : log(log) {}
    void onPostCreate(tgTestDef*) override { log.push_back("v1:postCreate"); }
    void onPreDestroy(tgTestDef*) override { log.push_back("v1:preDestroy"); }
    void onConflict(const tgString& name, tgType t) override
    {
        log.push_back(std::string("v1:conflict ") + name.getData() + " " + std::to_string(int(t)));
    }
    void onBeginCreate(tgObject*, unsigned) override { log.push_back("v1:beginCreate"); }
    void onEndDestroy(tgObject*, unsigned) override { log.push_back("v1:endDestroy"); }
    std::vector<std::string>& log;
};

class DefRecorderPlain : public tgObserver<tgTestDef> {
public:
    explicit DefRecorderPlain(std::vector<std::string>& log) : log(log) {}
    void onPostCreate(tgTestDef*) override { log.push_back("plain:postCreate"); }
    std::vector<std::string>& log;
};

}  // namespace

TEST(tgObserverTest, GenerationsOfDefinitionKindsAreSeparateLists)
{
    std::vector<std::string> log;
    DefRecorder1 v1(log);
    DefRecorderPlain plain(log);
    typedef tgVersionedObserver<tgTestDef, 0u> V0;
    typedef tgVersionedObserver<tgTestDef, 1u> V1;
    V0::notifyPostCreateObservers(nullptr);
    V0::notifyPreDestroyObservers(nullptr);
    V0::notifyOnConflictObservers(tgString("lay"), tgType(tgcUnknownType));
    V1::notifyBeginCreateObservers(nullptr, 1);
    V1::notifyEndDestroyObservers(nullptr, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"v1:postCreate", "v1:preDestroy", "v1:conflict lay 0",
                                             "v1:beginCreate", "v1:endDestroy"}));
    log.clear();
    tgObserver<tgTestDef>::notifyPostCreateObservers(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"plain:postCreate"});

    // A collection of a definition kind reads the generation-0 list.
    tgObserverCollection<tgTestDef> coll;
    EXPECT_TRUE(coll.includes(&v1));
    EXPECT_FALSE(coll.includes(&plain));
}

namespace {

class Reporter : public tgPolicyViolationObserver<0u> {
public:
    void onException(const tgBaseObserver* o, const char* name, const tgObject* obj) override
    {
        seen.push_back({o, name, obj});
    }
    struct Seen {
        const tgBaseObserver* observer;
        std::string name;
        const tgObject* object;
    };
    std::vector<Seen> seen;
};

}  // namespace

TEST(tgObserverTest, ThrowingCallbackIsReportedAndTheWalkGoesOn)
{
    Reporter reporter;
    std::vector<std::string> log;
    Actor thrower(log, "t", 0), next(log, "n", 1);
    thrower.action = [] { throw std::runtime_error("x"); };
    ThingStdObserver::notifyPostCreateObservers(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"t", "n"}));
    ASSERT_EQ(reporter.seen.size(), 1u);
    EXPECT_EQ(reporter.seen[0].observer, &thrower);
    EXPECT_EQ(reporter.seen[0].name, "onPostCreate");
    EXPECT_EQ(reporter.seen[0].object, nullptr);
}

TEST(tgObserverTest, SessionObserverExceptionReachesTheCaller)
{
    struct Thrower : tgSessionObserverPvt {
        void onMinimizeStaticVM() override { throw std::runtime_error("vm"); }
    } t;
    EXPECT_THROW(tgSessionObserverPvt::notifyMinimizeStaticVMObservers(), std::runtime_error);
}

TEST(tgObserverTest, CollectionsAreSnapshotsInCallOrder)
{
    std::vector<std::string> log;
    {
        tgObserverCollection<tgTestThing> empty;
        EXPECT_EQ(empty.getCount(), 0u);
        EXPECT_TRUE(empty.isEmpty());
        tgObserverIter<tgTestThing> it(empty);
        EXPECT_EQ(it.getNext(), nullptr);
    }
    ThingRecorder p3(log, "3", 3), p1(log, "1", 1);
    ThingStdRecorder p2(log, "2", 2);
    tgObserverCollection<tgTestThing> coll;
    ASSERT_EQ(coll.getCount(), 3u);
    EXPECT_FALSE(coll.includes(nullptr));
    tgObserverIter<tgTestThing> it(coll);
    EXPECT_EQ(it.getNext(), &p1);
    tgObserverIter<tgTestThing> copied(it);
    EXPECT_EQ(it.getNext(), &p2);
    EXPECT_EQ(it.getNext(), &p3);
    EXPECT_EQ(it.getNext(), nullptr);
    EXPECT_EQ(it.getNext(), nullptr);
    it.reset();
    EXPECT_EQ(it.getNext(), &p1);
    EXPECT_EQ(copied.getNext(), &p2);

    // Later registrations are not seen; copies keep the source's snapshot.
    ThingRecorder p0(log, "0", 0);
    EXPECT_FALSE(coll.includes(&p0));
    tgObserverCollection<tgTestThing> copy(coll);
    EXPECT_EQ(copy.getCount(), 3u);
    tgObserverCollection<tgTestThing> fresh;
    EXPECT_EQ(fresh.getCount(), 4u);
    fresh = fresh;
    EXPECT_EQ(fresh.getCount(), 4u);

    // An iterator assigned from another yields what that one would yield;
    // the collection it was made from keeps its own snapshot.
    tgObserverIter<tgTestThing> assigned(fresh);
    assigned = copied;
    EXPECT_EQ(assigned.getNext(), &p3);
    EXPECT_EQ(fresh.getCount(), 4u);
    tgObserverIter<tgTestThing> first(fresh);
    EXPECT_EQ(first.getNext(), &p0);
    fresh = coll;
    EXPECT_EQ(fresh.getCount(), 3u);
}
