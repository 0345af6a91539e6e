// Observers of one application definition: their per-definition lists in
// priority order, the order against the observers of all definitions, the
// snapshots of their collections, and the conflict observers' collections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgAppDef.h"
#include "tgAppDefObserver.h"
#include "tgAppDefTbl.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgObserverPolicyMgr.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

std::vector<std::string> s_log;

class Watcher : public tgAppDefObserver {
public:
    Watcher(tgAppDef* d, tgUInt4 priority, const char* tag) : tgAppDefObserver(d, priority), tag(tag) {}
    void onPreModify(tgObject*) override { s_log.push_back(std::string("pre ") + tag); }
    void onPostModify(tgObject*) override { s_log.push_back(std::string("post ") + tag); }
    const char* tag;
};

class AllDefs : public tgVersionedObserver<tgAppDef, 0u> {
public:
    void onPreModify(tgObject*, tgAppDef*) override { s_log.push_back("pre all"); }
    void onPostModify(tgObject*, tgAppDef*) override { s_log.push_back("post all"); }
};

struct AppDefObserverFixture : ::testing::Test {
    AppDefObserverFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        db = new TestDB;
        item = db->items()->getObject(db->items()->create(0, 1));
        width = tgAppDef::getInt("width", 0, 0, tgDomain(tgcNoDomain), 0, 0);
        height = tgAppDef::getInt("height", 0, 0, tgDomain(tgcNoDomain), 0, 0);
        s_log.clear();
    }
    ~AppDefObserverFixture() override { db->purge(); }
    TestDB* db;
    tgObject* item;
    tgAppDef* width;
    tgAppDef* height;
};

TEST_F(AppDefObserverFixture, ListsFollowPriorityAndStayPerDefinition)
{
    EXPECT_FALSE(tgAppDefObserver::hasObservers(width));
    Watcher* first2 = new Watcher(width, 2, "a2");
    Watcher* second2 = new Watcher(width, 2, "b2");
    Watcher* one = new Watcher(width, 1, "c1");
    Watcher other(height, 0, "h");
    EXPECT_TRUE(tgAppDefObserver::hasObservers(width));
    EXPECT_EQ(one->getAppDef(), width);

    tgAppDefObserver::notifyPreModifyObservers(item, width);
    EXPECT_EQ(s_log, (std::vector<std::string>{"pre c1", "pre a2", "pre b2"}));

    // A snapshot keeps its count, and so does a copy of it.
    tgAppDefObserverCollection before(width);
    delete one;
    s_log.clear();
    tgAppDefObserver::notifyPostModifyObservers(item, width);
    EXPECT_EQ(s_log, (std::vector<std::string>{"post a2", "post b2"}));
    tgAppDefObserverCollection copy(before);
    EXPECT_EQ(before.getCount(), 3u);
    EXPECT_EQ(copy.getCount(), 3u);
    EXPECT_TRUE(tgAppDefObserver::hasObservers(width));
    tgAppDefObserverCollection now(width);
    EXPECT_EQ(now.getCount(), 2u);
    tgAppDefObserverIter it(now);
    EXPECT_EQ(it.getNext(), first2);
    EXPECT_EQ(it.getNext(), second2);
    EXPECT_EQ(it.getNext(), nullptr);

    delete first2;
    delete second2;
    EXPECT_FALSE(tgAppDefObserver::hasObservers(width));
    EXPECT_TRUE(tgAppDefObserver::hasObservers(height));
    EXPECT_EQ(tgAppDefTbl::get()->getObserverHead(width->getRow()), 0u);
}

TEST_F(AppDefObserverFixture, OwnObserversComeBeforeThoseOfAllDefinitions)
{
    AllDefs all;
    Watcher own(width, 5, "own");
    tgAppDefObserverMgrPvt::notifyPreModify(item, width);
    tgAppDefObserverMgrPvt::notifyPostModify(item, width);
    EXPECT_EQ(s_log, (std::vector<std::string>{"pre own", "pre all", "post own", "post all"}));
    s_log.clear();
    tgAppDefObserverMgrPvt::notifyPreModify(item, height);
    EXPECT_EQ(s_log, (std::vector<std::string>{"pre all"}));
}

TEST_F(AppDefObserverFixture, NullDefinitionIsRefused)
{
    EXPECT_THROW_MSG(Watcher w(nullptr, 0, "x"), tgcInvalidAppDef, ::testing::HasSubstr("NULL"));
}

class Decider : public tgConflictObserver<tgAppDef, 0u> {
public:
    Decider(tgUInt4 priority, int answer) : tgConflictObserver(priority), answer(answer) {}
    int onConflict(const tgString&, tgType) override
    {
        if (answer < 0)
            throw tgError(tgcInvalidAppDef, "x");
        return answer;
    }
    int answer;
};

TEST_F(AppDefObserverFixture, ConflictObserversAnswerTogether)
{
    typedef tgConflictObserver<tgAppDef, 0u> Conflict;
    typedef tgConflictObserverCollection<tgAppDef, 0u> Collection;
    const tgType type(tgcIntAppDefType);
    EXPECT_FALSE(Conflict::notifyConflictObservers("n", type));
    // The exception policy reports the throwing observer instead of ending
    // the process.
    struct Reporter : tgPolicyViolationObserver<0u> {
        void onException(const tgBaseObserver*, const char* name, const tgObject*) override { seen = name; }
        std::string seen;
    } reporter;
    Decider no(1, 0);
    Decider thrower(0, -1);
    EXPECT_FALSE(Conflict::notifyConflictObservers("n", type));
    {
        Decider yes(2, 1);
        EXPECT_TRUE(Conflict::notifyConflictObservers("n", type));
        yes.enable(0);
        EXPECT_FALSE(Conflict::notifyConflictObservers("n", type));
        Collection c;
        EXPECT_EQ(c.getCount(), 3u);
        EXPECT_TRUE(c.includes(&yes));
        tgConflictObserverIter<tgAppDef, 0u> it(c);
        EXPECT_EQ(it.getNext(), &thrower);
        EXPECT_EQ(it.getNext(), &no);
        EXPECT_EQ(it.getNext(), &yes);
        EXPECT_EQ(it.getNext(), nullptr);
    }
    EXPECT_EQ(Collection().getCount(), 2u);
    EXPECT_EQ(reporter.seen, "onConflict");
}

}  // namespace
