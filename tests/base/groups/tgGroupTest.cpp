// Groups, members and their collections: name chains and generated names,
// set and leader rules, delete-when rules, member order, cascades when a
// leading object is destroyed, transfer of memberships, undo and redo, and
// groups kept through save and reopen (whole and lazily read).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgFixtureTestUtil.h"
#include "tgFlatGroupDef.h"
#include "tgGroup.h"
#include "tgGroupCollection.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupMember.h"
#include "tgGroupTbl.h"
#include "tgGroupTestKind.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgPagedTestUtil.h"
#include "tgPropTbl.h"
#include "tgPropTestUtil.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;
using namespace tgGroupTest;

namespace {

// Logs group and member events as "<kind>:<event>".
class GroupRecorder : public tgVersionedObserver<tgGroup, 1u> {
public:
    explicit GroupRecorder(std::vector<std::string>& log) : log(log) {}
    void onBeginCreate(tgObject*, unsigned) override { log.push_back("g:beginCreate"); }
    void onPostCreate(tgGroup*) override { log.push_back("g:postCreate"); }
    void onEndCreate(tgGroup*, unsigned) override { log.push_back("g:endCreate"); }
    void onBeginDestroy(tgGroup*, unsigned) override { log.push_back("g:beginDestroy"); }
    void onPreDestroy(tgGroup*) override { log.push_back("g:preDestroy"); }
    void onEndDestroy(tgObject* owner, unsigned) override
    {
        const bool db = owner && owner->getDataTbl() == owner->getPageDatabase()->doGetDatabaseTbl();
        log.push_back(db ? "g:endDestroy(db)" : "g:endDestroy");
    }
    void onPreModify(tgGroup*, tgGroupModTypeEnum m) override { log.push_back("g:preModify" + std::to_string(m)); }
    void onPostModify(tgGroup*, tgGroupModTypeEnum m) override { log.push_back("g:postModify" + std::to_string(m)); }
    std::vector<std::string>& log;
};

class MemberRecorder : public tgVersionedObserver<tgGroupMember, 1u> {
public:
    explicit MemberRecorder(std::vector<std::string>& log) : log(log) {}
    void onBeginDestroy(tgGroupMember* m, unsigned) override
    {
        log.push_back("m:beginDestroy" + std::to_string(m->getIndex()));
    }
    void onEndDestroy(tgObject* owner, unsigned) override
    {
        log.push_back(owner && owner->isGroup() ? "m:endDestroy(group)" : "m:endDestroy");
    }
    void onPreModify(tgGroupMember*, tgGroupMemberModTypeEnum m) override
    {
        log.push_back("m:preModify" + std::to_string(m));
    }
    std::vector<std::string>& log;
};

struct GroupFixture : ::testing::Test {
    GroupFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgObjectV::regObject(new ItemV(modType, tgcModDomain), modType, objSlot, tgNullIndex);
        tgDatabase::dtIndexMap[tgcWaferDBType][16] = 5;
        db = new GroupDB('w');
        objs = db->objs();
    }
    ~GroupFixture() override { db->purge(); }
    // A new object in domain d (0 block, 1 occurrence, 2 module).
    tgObject* obj(tgUInt4 d = 0) { return objs->getObject(objs->create(), d); }
    tgGroup* group(const char* name, tgGroupTypeEnum type = tgcCollectionGroupType, int ordered = 1,
                   tgGroupDeleteWhenEnum w = tgcNeverGroupDeleteWhen, int unique = 0)
    {
        return tgGroup::create(db->getObject(), name, type, unique, ordered, w);
    }
    static std::string nameOf(const tgGroup* g)
    {
        tgString n;
        g->getName(n);
        return n.getData();
    }
    // The member objects' indices in member order.
    static std::vector<tgUInt4> order(tgGroup* g)
    {
        std::vector<tgUInt4> out;
        tgCollection<tgGroupMember, tgGroup> c = g->getMembers();
        tgIter<tgGroupMember> it(c);
        while (tgGroupMember* m = it.getNext())
            out.push_back(m->getObject()->getIndex());
        return out;
    }
    static std::vector<std::string> names(const tgGroupCollection& c)
    {
        std::vector<std::string> out;
        tgIter<tgGroup> it(c);
        while (tgGroup* g = it.getNext())
            out.push_back(nameOf(g));
        return out;
    }
    tgUndoMgr* enableUndo() { return db->enableUndo(); }
    GroupDB* db;
    ObjTbl* objs;
};

TEST(tgGroupEnums, NamesRoundTripAndUnknownNamesThrow)
{
    EXPECT_STREQ(tgGroupType(tgcSetGroupType).getName().getData(), "set");
    EXPECT_EQ(tgGroupTypeEnum(tgGroupType(tgString("collection"))), tgcCollectionGroupType);
    EXPECT_EQ(tgGroupDeleteWhenEnum(tgGroupDeleteWhen(tgString("onLast"))), tgcOnLastGroupDeleteWhen);
    EXPECT_STREQ(tgGroupDeleteWhen(tgcOnFirstGroupDeleteWhen).getName().getData(), "onFirst");
    EXPECT_THROW_MSG(tgGroupType(tgString("Set")), tgcInvalidGroupTypeName);
    EXPECT_THROW_MSG(tgGroupDeleteWhen(tgString("onlast")), tgcInvalidGroupDeleteWhenTypeName);
}

TEST_F(GroupFixture, NameChainsAndUniqueNames)
{
    tgGroup* a = group("n");
    tgGroup* b = group("n");
    tgGroup* c = group("n");
    tgGroupTbl* gt = db->groups();
    EXPECT_TRUE(gt->isHead(a->getIndex()));
    // The head first, then the later ones newest first.
    tgGroupCollection byName(db->getObject(), 1u, gt->getName(a->getIndex()));
    EXPECT_EQ(names(byName).size(), 3u);
    tgIter<tgGroup> it(byName);
    EXPECT_EQ(it.getNext(), a);
    EXPECT_EQ(it.getNext(), c);
    EXPECT_EQ(it.getNext(), b);
    // Another domain never clashes, even with the unique flag.
    EXPECT_NO_THROW(tgGroup::create(db->getObject(), "n", tgDomain(tgcBlockDomain), tgcCollectionGroupType, 1, 0,
                                    tgcNeverGroupDeleteWhen));
    EXPECT_THROW_MSG(group("n", tgcCollectionGroupType, 0, tgcNeverGroupDeleteWhen, 1), tgcInvalidUniqueGroupName);
    tgGroup* u = group("u", tgcCollectionGroupType, 0, tgcNeverGroupDeleteWhen, 1);
    EXPECT_THROW_MSG(group("u"), tgcInvalidUniqueGroupName);
    EXPECT_THROW_MSG(a->setName("u"), tgcInvalidUniqueGroupName);
    EXPECT_THROW_MSG(b->setUniqueName(1), tgcInvalidUniqueGroupName);
    EXPECT_FALSE(b->isUniqueName());
    u->setUniqueName(0);
    EXPECT_NO_THROW(group("u"));
    // Renaming the head to its own name makes the next group the head.
    a->setName("n");
    EXPECT_TRUE(gt->isHead(c->getIndex()));
    EXPECT_FALSE(gt->isHead(a->getIndex()));
    EXPECT_EQ(gt->getNextSameName(c->getIndex()), a->getIndex());
    // Only a database object owns groups.
    EXPECT_THROW_MSG(tgGroup::create(obj(), "x", tgcSetGroupType, 0, 0, tgcNeverGroupDeleteWhen), tgcInvalidDatabase);
    EXPECT_THROW_MSG(tgGroup::create(db->getObject(), "x", static_cast<tgGroupDef*>(nullptr), tgcSetGroupType, 0, 0,
                                     tgcNeverGroupDeleteWhen),
                     tgcInvalidGroupDef);
}

TEST_F(GroupFixture, CopiesOfUniqueGroupsGetGeneratedNames)
{
    tgGroupTbl* gt = db->groups();
    tgGroup* u = group("u", tgcSetGroupType, 1, tgcOnLastGroupDeleteWhen, 1);
    auto copyName = [&] {
        tgUInt4 g = gt->copy(u->getIndex());
        EXPECT_TRUE(gt->isUnique(g));
        EXPECT_EQ(gt->getGroupType(g), tgcSetGroupType);
        EXPECT_EQ(gt->getDeleteWhen(g), tgcOnLastGroupDeleteWhen);
        return nameOf(static_cast<tgGroup*>(gt->getObject(g)));
    };
    EXPECT_EQ(copyName(), "g__0");
    EXPECT_EQ(copyName(), "g__1");
    EXPECT_EQ(gt->getNameCounter(), 2);

    // In a fresh table whose "g__0" is taken the copy gets "g__1" and the
    // counter ends at 2.
    GroupDB& other = *new GroupDB('w');
    tgGroup::create(other.getObject(), "u", tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen);
    tgGroup::create(other.getObject(), "g__0", tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen);
    tgGroupTbl* ot = other.groups();
    tgUInt4 g = gt->copy(u->getIndex(), ot);
    EXPECT_EQ(nameOf(static_cast<tgGroup*>(ot->getObject(g))), "g__1");
    EXPECT_EQ(ot->getNameCounter(), 2);
    other.purge();
}

// A copy never joins the chain of a unique group, in either direction: an
// ordinary group copied where its name is unique, and a unique group
// copied where its name is taken, both get generated names; an ordinary
// copy beside ordinary groups keeps its name and joins their chain.
TEST_F(GroupFixture, CopiesNeverShareANameWithAUniqueGroup)
{
    GroupDB& other = *new GroupDB('w');
    tgGroupTbl* gt = db->groups();
    tgGroupTbl* ot = other.groups();
    tgGroup* plain = group("n");
    tgGroup* unique = group("u", tgcSetGroupType, 1, tgcNeverGroupDeleteWhen, 1);
    tgGroup::create(other.getObject(), "n", tgcCollectionGroupType, 1, 0, tgcNeverGroupDeleteWhen);
    tgGroup* otherPlain = tgGroup::create(other.getObject(), "u", tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen);
    struct Case {
        tgGroupTbl* from;
        tgGroup* g;
        tgGroupTbl* to;
        const char* name;
        bool unique;
    } cases[] = {
        {gt, plain, ot, "g__0", false},       // ordinary into a unique chain
        {gt, unique, ot, "g__1", true},       // unique into an ordinary chain
        {ot, otherPlain, gt, "g__0", false},  // ordinary back into a unique chain
        {gt, plain, gt, "n", false},          // ordinary beside ordinary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tgUInt4 from = c.g->getIndex();
        tgUInt4 copy = c.from->copy(from, c.to);
        EXPECT_EQ(nameOf(static_cast<tgGroup*>(c.to->getObject(copy))), c.name);
        EXPECT_EQ(c.to->isUnique(copy), c.unique);
        // Every unique group is still alone in its chain.
        for (tgGroupTbl* t : {gt, ot})
            for (tgUInt4 i = 0; i < t->getNumUsed(); i++)
                if (t->isLive(i) && t->isUnique(i)) {
                    EXPECT_TRUE(t->isHead(i)) << i;
                    EXPECT_EQ(t->getNextSameName(i), tgNullIndex) << i;
                }
    }
    other.purge();
}

// Adding members: the checks in their order and where members go.
TEST_F(GroupFixture, MemberChecks)
{
    tgGroup* coll = group("c");
    tgGroup* set = group("s", tgcSetGroupType);
    tgGroup* occ = tgGroup::create(db->getObject(), "o", tgDomain(tgcOccDomain), tgcCollectionGroupType, 0, 0,
                                   tgcNeverGroupDeleteWhen);
    tgObject* o = obj();
    GroupDB& other = *new GroupDB('w');
    tgObject* foreign = other.objs()->getObject(other.objs()->create());
    tgDataTbl* np = db->createDataTbl(4);
    tgObject* noProp = static_cast<NoPropTbl*>(np)->getObject(static_cast<NoPropTbl*>(np)->create(0, 1));
    tgGroupMember::create(set, o, 0);
    struct Case {
        const char* what;
        std::function<void()> fn;
        tgTest::tgMsg error;
    } cases[] = {
        {"database object", [&] { tgGroupMember::create(coll, db->getObject(), 0); }, tgcInvalidGroupObject},
        {"no properties", [&] { tgGroupMember::create(coll, noProp, 0); }, tgcInvalidObjForGroup},
        {"dead group", [&] { tgGroupMember::create(nullptr, o, 0); }, tgcInvalidGroup},
        {"other database", [&] { tgGroupMember::create(coll, foreign, 0); }, tgcGroupMemberNotInSameDB},
        {"block object, occurrence group", [&] { tgGroupMember::create(occ, o, 0); }, tgcGroupMemberNotInDomain},
        {"set twice", [&] { tgGroupMember::create(set, o, 0); }, tgcInvalidGroupForSameObj},
        {"leader of a collection", [&] { tgGroupMember::create(coll, o, 1); }, tgcInvalidGroupForLeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MSG(c.fn(), c.error);
    }
    // A domain-none group records the object's own domain.
    tgGroupMember* m = tgGroupMember::create(coll, obj(1), 0);
    EXPECT_EQ(db->mems()->getMemDomain(m->getIndex()), tgDomain(tgcOccDomain));
    // Collections take an object twice; a new leader goes first, plain
    // members last; a second leader is refused.
    tgGroupMember::create(coll, o, 0);
    tgGroupMember::create(coll, o, 0);
    tgObject* l = obj();
    tgGroupMember::create(set, l, 1);
    tgObject* p = obj();
    tgGroupMember::create(set, p, 0);
    EXPECT_EQ(order(set), (std::vector<tgUInt4>{l->getIndex(), o->getIndex(), p->getIndex()}));
    EXPECT_THROW_MSG(tgGroupMember::create(set, obj(), 1), tgcMultipleGroupLeader);
    other.purge();
}

TEST_F(GroupFixture, SetTypeChangesKeepTheSetRule)
{
    tgUndoMgr* undo = enableUndo();
    tgGroup* g = group("g");
    tgObject* o = obj();
    tgGroupMember::create(g, o, 0);
    tgGroupMember::create(g, o, 0);
    std::vector<std::string> log;
    GroupRecorder rec(log);
    EXPECT_THROW_MSG(g->setGroupType(tgcSetGroupType), tgcInvalidGroupForSameObj);
    EXPECT_EQ(g->getGroupType(), tgcCollectionGroupType);
    g->setGroupType(tgcCollectionGroupType);  // the same type: nothing at all
    EXPECT_TRUE(log.empty());
    // With one membership the change works and a third one is refused;
    // undoing it lets the object in twice again.
    tgGroup* h = group("h");
    tgGroupMember::create(h, o, 0);
    undo->reset();
    h->setGroupType(tgcSetGroupType);
    EXPECT_THROW_MSG(tgGroupMember::create(h, o, 0), tgcInvalidGroupForSameObj);
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(h->getGroupType(), tgcCollectionGroupType);
    EXPECT_NO_THROW(tgGroupMember::create(h, o, 0));
}

TEST_F(GroupFixture, DeleteWhenRules)
{
    struct Case {
        tgGroupDeleteWhenEnum rule;
        bool removeFirst;  // else the last one
        bool groupLivesAfterOne;
        bool groupLivesAfterAll;
    } cases[] = {
        {tgcNeverGroupDeleteWhen, true, true, true},
        {tgcOnFirstGroupDeleteWhen, false, false, false},
        {tgcOnFirstGroupDeleteWhen, true, false, false},
        {tgcOnLastGroupDeleteWhen, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tgGroupDeleteWhen(c.rule).getName().getData());
        tgGroup* g = group("g", tgcCollectionGroupType, 1, c.rule);
        tgGroupMember* a = tgGroupMember::create(g, obj(), 0);
        tgGroupMember* b = tgGroupMember::create(g, obj(), 0);
        tgGroupTbl* gt = db->groups();
        const tgUInt4 gi = g->getIndex();
        (c.removeFirst ? a : b)->destroy();
        EXPECT_EQ(gt->isLive(gi), c.groupLivesAfterOne);
        if (gt->isLive(gi))
            (c.removeFirst ? b : a)->destroy();
        EXPECT_EQ(gt->isLive(gi), c.groupLivesAfterAll);
        if (gt->isLive(gi))
            g->destroy();
        EXPECT_EQ(db->mems()->getNumUsed(), db->mems()->getNumDeleted());
    }
}

TEST_F(GroupFixture, MemberOrderAndLeaders)
{
    tgGroup* g = group("g", tgcSetGroupType, 1);
    tgObject* o[4] = {obj(), obj(), obj(), obj()};
    tgGroupMember* m[4];
    for (int k = 0; k < 4; k++)
        m[k] = tgGroupMember::create(g, o[k], 0);
    auto idx = [&](std::initializer_list<int> ks) {
        std::vector<tgUInt4> v;
        for (int k : ks)
            v.push_back(o[k]->getIndex());
        return v;
    };
    std::vector<std::string> log;
    MemberRecorder rec(log);
    m[1]->moveAfter(m[0]);  // already there
    m[2]->moveAfter(m[2]);  // onto itself
    EXPECT_TRUE(log.empty());
    db->setModified(false);
    m[0]->moveToFirst();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(db->isModified());
    m[0]->moveAfter(m[3]);
    EXPECT_EQ(order(g), idx({1, 2, 3, 0}));
    m[3]->moveToFirst();
    EXPECT_EQ(order(g), idx({3, 1, 2, 0}));
    // Leaders: setLeader moves the member first; the former leader
    // becomes second.
    g->setLeader(m[2]);
    EXPECT_EQ(order(g), idx({2, 3, 1, 0}));
    g->setLeader(m[0]);
    EXPECT_EQ(order(g), idx({0, 2, 3, 1}));
    EXPECT_EQ(g->getLeader(), m[0]);
    EXPECT_FALSE(m[2]->isLeader());
    m[1]->moveAfter(m[0]);
    EXPECT_EQ(order(g), idx({0, 1, 2, 3}));
    tgGroup* other = group("other", tgcCollectionGroupType, 0);
    tgGroupMember* x = tgGroupMember::create(other, o[0], 0);
    tgGroupMember* y = tgGroupMember::create(other, o[1], 0);
    struct Case {
        const char* what;
        std::function<void()> fn;
        tgTest::tgMsg error;
    } cases[] = {
        {"move the leader", [&] { m[0]->moveAfter(m[1]); }, tgcInvalidMoveLeader},
        {"to front with a leader", [&] { m[2]->moveToFirst(); }, tgcInvalidMoveLeader},
        {"the leader to front", [&] { m[0]->moveToFirst(); }, tgcInvalidMoveLeader},
        {"other group", [&] { m[1]->moveAfter(x); }, tgcInvalidGroupForMemberMove},
        {"unordered", [&] { y->moveAfter(x); }, tgcInvalidGroupTypeForMemberMove},
        {"unordered to front", [&] { y->moveToFirst(); }, tgcInvalidGroupTypeForMemberMove},
        {"leader of a collection", [&] { other->setLeader(x); }, tgcInvalidGroupForLeader},
        {"leader from another group", [&] { g->setLeader(x); }, tgcInvalidGroupLeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MSG(c.fn(), c.error);
    }
    g->setLeader(nullptr);
    EXPECT_EQ(g->getLeader(), nullptr);
    EXPECT_EQ(order(g), idx({0, 1, 2, 3}));
}

TEST_F(GroupFixture, DestroyingAGroupTellsGroupThenMembersInOrder)
{
    tgGroup* g = group("g");
    tgGroupMember* a = tgGroupMember::create(g, obj(), 0);
    tgGroupMember* b = tgGroupMember::create(g, obj(), 0);
    b->moveToFirst();
    const std::string ai = std::to_string(a->getIndex()), bi = std::to_string(b->getIndex());
    std::vector<std::string> log;
    GroupRecorder grec(log);
    MemberRecorder mrec(log);
    g->destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"g:beginDestroy", "g:preDestroy", "m:beginDestroy" + bi,
                                             "m:endDestroy(group)", "m:beginDestroy" + ai, "m:endDestroy(group)",
                                             "g:endDestroy(db)"}));
    EXPECT_THROW_MSG(g->destroy(), tgcInvalidGroup);
}

// Destroying an object that leads a group destroys the objects of the
// group's other members; mutual leaders end without endless recursion.
TEST_F(GroupFixture, LeaderCascades)
{
    tgObject* leader = obj();
    tgObject* f1 = obj();
    tgObject* f2 = obj();
    tgObject* bystander = obj();
    tgGroup* g = group("g", tgcSetGroupType, 1, tgcOnFirstGroupDeleteWhen);
    tgGroupMember::create(g, leader, 1);
    tgGroupMember::create(g, f1, 0);
    tgGroupMember::create(g, f2, 0);
    tgGroup* keep = group("keep");
    tgGroupMember::create(keep, f1, 0);
    tgGroupMember::create(keep, bystander, 0);
    const tgUInt4 li = leader->getIndex(), i1 = f1->getIndex(), i2 = f2->getIndex();
    objs->destroy(li);
    EXPECT_EQ(objs->destroyed, (std::vector<tgUInt4>{li, i1, i2}));
    EXPECT_FALSE(db->groups()->isLive(g->getIndex()));
    EXPECT_EQ(order(keep), std::vector<tgUInt4>{bystander->getIndex()});

    // a leads a group holding b, b leads one holding a.
    tgObject* a = obj();
    tgObject* b = obj();
    tgGroup* ga = group("ga", tgcSetGroupType);
    tgGroup* gb = group("gb", tgcSetGroupType);
    tgGroupMember::create(ga, a, 1);
    tgGroupMember::create(ga, b, 0);
    tgGroupMember::create(gb, b, 1);
    tgGroupMember::create(gb, a, 0);
    objs->destroyed.clear();
    objs->destroy(a->getIndex());
    EXPECT_EQ(objs->destroyed.size(), 2u);
    EXPECT_TRUE(ga->isEmpty());
    EXPECT_TRUE(gb->isEmpty());
    EXPECT_EQ(db->mems()->getNumUsed(), db->mems()->getNumDeleted() + 1);  // bystander's
}

// A cascade that fails part-way leaves no destruction set behind: the next
// cascade destroys followers again, and the on-first rule is back.
TEST_F(GroupFixture, FailedCascadeDoesNotPoisonLaterOnes)
{
    tgObject* leader = obj();
    tgObject* f = obj();
    tgGroup* g = group("g", tgcSetGroupType, 1, tgcOnFirstGroupDeleteWhen);
    tgGroupMember::create(g, leader, 1);
    tgGroupMember::create(g, f, 0);
    objs->failAt = f->getIndex();
    EXPECT_THROW_MSG(objs->destroy(leader->getIndex()), tgcInvalidObject);
    EXPECT_FALSE(db->mems()->isDestroying());
    EXPECT_EQ(g->getDeleteWhen(), tgcOnFirstGroupDeleteWhen);
    objs->failAt = tgNullIndex;
    objs->destroyed.clear();
    objs->destroy(leader->getIndex());
    EXPECT_EQ(objs->destroyed.size(), 2u);
    EXPECT_FALSE(db->groups()->isLive(g->getIndex()));
}

// Transferring memberships onto an object that has its own: one chain,
// one head, the set index follows, and undo gives each membership back.
TEST_F(GroupFixture, MoveMemsMergesChainsAndKeepsTheSetIndex)
{
    tgUndoMgr* undo = enableUndo();
    tgObject* from = obj();
    tgObject* to = obj();
    tgGroup* s1 = group("s1", tgcSetGroupType);
    tgGroup* s2 = group("s2", tgcSetGroupType);
    tgGroup* c = group("c");
    tgGroupMember::create(s1, from, 0);
    tgGroupMember::create(c, from, 0);
    tgGroupMember::create(s2, to, 0);
    tgGroupMemTbl* mt = db->mems();
    undo->reset();
    db->groups()->moveAll(objSlot, from->getIndex(), to->getIndex(), tgDomain(tgcBlockDomain));
    EXPECT_FALSE(from->inGroup());
    EXPECT_TRUE(to->inGroup());
    EXPECT_EQ(to->getGroupMems().getCount(), 3u);
    tgUInt4 heads = 0;
    for (tgUInt4 m = 0; m < mt->getNumUsed(); m++)
        heads += mt->isLive(m) && mt->isHead(m);
    EXPECT_EQ(heads, 1u);
    // The set index knows the new object and forgot the old one.
    EXPECT_THROW_MSG(tgGroupMember::create(s1, to, 0), tgcInvalidGroupForSameObj);
    EXPECT_NO_THROW(tgGroupMember::create(s1, from, 0));
    // Refused when a set group would hold the object twice.
    EXPECT_THROW_MSG(db->groups()->moveAll(objSlot, from->getIndex(), to->getIndex(), tgcBlockDomain),
                     tgcInvalidGroupForSameObj);
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(from->getGroupMems().getCount(), 2u);
    EXPECT_EQ(to->getGroupMems().getCount(), 1u);
    EXPECT_TRUE(to->getGroupsOwnedBy().includes(s2));
}

TEST_F(GroupFixture, Collections)
{
    tgGroup* none1 = group("a");
    tgGroup* blk = tgGroup::create(db->getObject(), "b", tgDomain(tgcBlockDomain), tgcCollectionGroupType, 0, 0,
                                   tgcNeverGroupDeleteWhen);
    tgGroup* none2 = group("c");
    EXPECT_EQ(names(tgGroupCollection(db->getObject(), 1u, tgNullIndex8)), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(names(tgGroupCollection(db->getObject(), 15u, tgNullIndex8)),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(tgGroupCollection(db->getObject(), 1u, tgNullIndex8).includes(blk));
    EXPECT_EQ(tgGroupCollection(db->getObject(), 1u, tgUInt8(db->groups()->getStrings()->add("zz"))).getCount(), 0u);
    // By definition: newest first, and no group of another definition.
    tgGroupDef* mine = tgFlatGroupDef::create("mine", tgManagedTypeArray(), tgSubset<tgDBType>());
    tgGroup::create(db->getObject(), "m1", mine, tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen);
    tgGroup::create(db->getObject(), "m2", mine, tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen);
    tgGroupCollection byDef(db->getObject(), 15u | tgGroupCollection::byDefMask, unsigned(mine->getIndex()));
    EXPECT_EQ(names(byDef), (std::vector<std::string>{"m2", "m1"}));
    EXPECT_FALSE(byDef.includes(none1));
    // An object twice in a collection group.
    tgObject* o = obj();
    tgGroupMember::create(none2, o, 0);
    tgGroupMember::create(none2, o, 0);
    EXPECT_EQ(o->getGroupsOwnedBy().getCount(), 2u);
    EXPECT_EQ(o->getGroupMems().getCount(), 2u);
    tgCollection<tgGroup, tgObject> owned = o->getGroupsOwnedBy();
    tgIter<tgGroup> it(owned);
    EXPECT_EQ(it.getNext(), none2);
    EXPECT_EQ(it.getNext(), none2);
    EXPECT_EQ(it.getNext(), nullptr);
    EXPECT_TRUE(o->getGroupLeaders().isEmpty());
    EXPECT_TRUE(o->inGroup());
    EXPECT_THROW_MSG(db->getObject()->getGroupsOwnedBy(), tgcInvalidGroupObject);
    EXPECT_EQ(none2->getMembers().getCount(), 2u);
    // Followers: none for a non-leader; an empty led group is skipped.
    unsigned fo, ft;
    tgGroupObjFollowerIter none(db, o->getIndex(), objSlot, tgcBlockDomain);
    EXPECT_FALSE(none.getNext(fo, ft));
    tgObject* l = obj();
    tgGroup* lone = group("lone", tgcSetGroupType);
    tgGroup* led = group("led", tgcSetGroupType);
    tgGroupMember::create(lone, l, 1);
    tgGroupMember::create(led, l, 1);
    tgGroupMember::create(led, o, 0);
    tgGroupObjFollowerIter fi(db, l->getIndex(), objSlot, tgcBlockDomain);
    ASSERT_TRUE(fi.getNext(fo, ft));
    EXPECT_EQ(fo, o->getIndex());
    EXPECT_EQ(ft, objSlot);
    EXPECT_FALSE(fi.getNext(fo, ft));
    EXPECT_EQ(l->getGroupLeaders().getCount(), 2u);
}

// Undo and redo of a group's destruction bring back the group and its
// members in order; undo of a removal puts the member after its
// predecessor.
TEST_F(GroupFixture, UndoAndRedo)
{
    tgUndoMgr* undo = enableUndo();
    tgGroup* g = group("g", tgcSetGroupType, 1, tgcNeverGroupDeleteWhen, 1);
    tgObject* o[3] = {obj(), obj(), obj()};
    tgGroupMember* m[3];
    for (int k = 0; k < 3; k++)
        m[k] = tgGroupMember::create(g, o[k], k == 0);
    const std::vector<tgUInt4> all{o[0]->getIndex(), o[1]->getIndex(), o[2]->getIndex()};
    const tgUInt4 gi = g->getIndex();
    tgGroupTbl* gt = db->groups();

    undo->reset();
    m[1]->destroy();
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(order(g), all);
    undo->redo();
    EXPECT_EQ(order(g), (std::vector<tgUInt4>{all[0], all[2]}));
    undo->undo();

    undo->reset();
    g->destroy();
    EXPECT_FALSE(gt->isLive(gi));
    undo->setCp(2);
    undo->undo();
    ASSERT_TRUE(gt->isLive(gi));
    EXPECT_EQ(order(g), all);
    EXPECT_TRUE(g->isUniqueName());
    EXPECT_EQ(g->getGroupType(), tgcSetGroupType);
    EXPECT_EQ(nameOf(g), "g");
    EXPECT_TRUE(gt->getLeader(gi) != tgNullIndex);
    EXPECT_THROW_MSG(tgGroupMember::create(g, o[1], 0), tgcInvalidGroupForSameObj);
    undo->redo();
    EXPECT_FALSE(gt->isLive(gi));
    EXPECT_FALSE(o[0]->inGroup());

    // Creation and a rename undone.
    undo->reset();
    tgGroup* h = group("h");
    h->setName("h2");
    undo->setCp(3);
    undo->undo();
    EXPECT_FALSE(gt->isLive(h->getIndex()));
}


// Groups, members, leaders, order and definitions kept through save and
// reopen, read whole and lazily; a group whose definition changed in the
// session while the file was closed is dropped with its members.
TEST_F(GroupFixture, SurviveSaveAndReopenWholeAndLazily)
{
    TempDir dir;
    const std::string path = dir.file("groups.db");
    tgGroupDef* mine = tgFlatGroupDef::create("mine", tgManagedTypeArray(), tgSubset<tgDBType>());
    tgGroupDef* gone = tgFlatGroupDef::create("gone", tgManagedTypeArray(), tgSubset<tgDBType>());
    tgGroup* s = tgGroup::create(db->getObject(), "s", mine, tgcSetGroupType, 1, 1, tgcOnLastGroupDeleteWhen);
    tgGroup* c = tgGroup::create(db->getObject(), "c", tgDomain(tgcOccDomain), tgcCollectionGroupType, 0, 0,
                                 tgcOnFirstGroupDeleteWhen);
    tgGroup* doomed = tgGroup::create(db->getObject(), "doomed", gone, tgcCollectionGroupType, 0, 0,
                                      tgcNeverGroupDeleteWhen);
    std::vector<tgObject*> o;
    for (int k = 0; k < 4; k++)
        o.push_back(obj());
    tgGroupMember::create(s, o[1], 0);
    tgGroupMember::create(s, o[2], 0);
    tgGroupMember::create(s, o[0], 1);
    tgGroupMember* last = tgGroupMember::create(s, o[3], 0);
    last->moveAfter(s->getLeader());
    tgObject* occ = objs->getObject(o[0]->getIndex(), 1);
    tgGroupMember::create(c, occ, 0);
    tgGroupMember::create(c, occ, 0);
    tgGroupMember::create(doomed, o[2], 0);
    const std::vector<tgUInt4> sOrder = order(s);
    const tgUInt4 si = s->getIndex(), ci = c->getIndex(), di = doomed->getIndex();
    // Padding that makes the file too large to be read whole.
    for (int k = 0; k < 6000; k++) {
        tgGroup* p = group(("pad" + std::to_string(k % 40)).c_str());
        tgGroupMember::create(p, obj(k % 3), 0);
    }
    db->save(tgString(path.c_str()));
    ASSERT_GT(std::filesystem::file_size(path), tgDatabase::wholeReadLimit);
    db->purge();
    db = new GroupDB('w');
    // The session's "gone" changes while the file is closed.
    tgManagedTypeArray nets;
    nets.add(tgManagedType(tgcNetType));
    tgGroupDefTbl::get()->setObjTypes(gone->getIndex(), 1, nets.getElements());

    for (const bool lazy : {true, false}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        GroupDB* back = new GroupDB('r');
        if (!lazy)
            back->setFlags2(back->getFlags2() | tgDatabase::readBlindFlag);
        back->open(tgString(path.c_str()));
        ASSERT_EQ(back->isPartiallyLoaded(), lazy);
        tgGroupTbl* gt = back->groups();
        tgGroup* s2 = static_cast<tgGroup*>(gt->getObject(si));
        tgGroup* c2 = static_cast<tgGroup*>(gt->getObject(ci));
        ASSERT_TRUE(gt->isLive(si));
        EXPECT_EQ(nameOf(s2), "s");
        EXPECT_EQ(s2->getGroupType(), tgcSetGroupType);
        EXPECT_TRUE(s2->isUniqueName());
        EXPECT_TRUE(s2->isOrdered());
        EXPECT_EQ(s2->getDeleteWhen(), tgcOnLastGroupDeleteWhen);
        EXPECT_EQ(s2->getDef(), mine);
        EXPECT_EQ(c2->getGroupDomain(), tgDomain(tgcOccDomain));
        EXPECT_EQ(c2->getDeleteWhen(), tgcOnFirstGroupDeleteWhen);
        EXPECT_EQ(order(s2), sOrder);
        ASSERT_NE(s2->getLeader(), nullptr);
        EXPECT_EQ(s2->getLeader()->getObject()->getIndex(), o[0]->getIndex());
        EXPECT_EQ(order(c2).size(), 2u);
        EXPECT_FALSE(gt->isLive(di));
        ObjTbl* ot = back->objs();
        tgObject* o2 = ot->getObject(o[2]->getIndex(), 0);
        EXPECT_EQ(o2->getGroupMems().getCount(), 1u);
        // The name hash, the set rule and the unique rule work on what was read.
        EXPECT_THROW_MSG(tgGroupMember::create(s2, o2, 0), tgcInvalidGroupForSameObj);
        EXPECT_THROW_MSG(tgGroup::create(back->getObject(), "s", tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen),
                         tgcInvalidUniqueGroupName);
        EXPECT_EQ(tgGroupCollection(back->getObject(), 1u, gt->getStrings()->find("pad7")).getCount(), 150u);
        // Appending after reading fills the last-member column from the lists.
        tgObject* n = ot->getObject(ot->create(), 0);
        tgGroupMember::create(s2, n, 0);
        EXPECT_EQ(order(s2).back(), n->getIndex());
        back->purge();
    }
}


// A file from before groups were linked to definitions: every group gets
// the default definition when it is read, and lists and counts agree.
TEST_F(GroupFixture, OlderFilesGiveGroupsTheDefaultDefinition)
{
    TempDir dir;
    const std::string path = dir.file("old.db");
    db->purge();
    db = new GroupDB('w');
    db->writeLegacyGroups();
    objs = db->objs();
    for (const char* n : {"a", "b", "c"})
        group(n);
    db->save(tgString(path.c_str()));
    db->purge();
    db = new GroupDB('r');
    db->open(tgString(path.c_str()));
    objs = db->objs();
    tgGroupTbl* gt = db->groups();
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    tgGroupDef* unrestricted = static_cast<tgGroupDef*>(st->getObject(st->getUnrestrictedRow()));
    for (tgUInt4 g = 0; g < 3; g++)
        EXPECT_EQ(static_cast<tgGroup*>(gt->getObject(g))->getDef(), unrestricted);
    tgGroupDefDBTbl* defs = tgGroupDefDBTbl::get(db, 0);
    const tgUInt4 e = defs->findCopyOf(st->getUnrestrictedRow());
    EXPECT_EQ(defs->getRefCount(e), 3u);
    tgGroupCollection byDef(db->getObject(), 15u | tgGroupCollection::byDefMask, unsigned(st->getUnrestrictedRow()));
    EXPECT_EQ(byDef.getCount(), 3u);
    // Saved again, the table carries its marks and is read without change.
    const std::string again = dir.file("new.db");
    db->save(tgString(again.c_str()));
    db->purge();
    db = new GroupDB('r');
    db->open(tgString(again.c_str()));
    objs = db->objs();
    EXPECT_EQ(tgGroupCollection(db->getObject(), 15u | tgGroupCollection::byDefMask,
                                unsigned(st->getUnrestrictedRow()))
                  .getCount(),
              3u);
}

// Only a group under another definition than the default one records the
// group-definition feature before a write.
TEST_F(GroupFixture, NonDefaultDefinitionsRecordTheirFeature)
{
    tgFeatureTbl::initialize();
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = 6;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = 7;
    group("plain");
    tgGroupTbl* gt = db->groups();
    gt->detectFeatures();
    EXPECT_EQ(tgFeatureDBTbl::get(db)->find(33), tgNullIndex);
    tgGroupDef* mine = tgFlatGroupDef::create("mine", tgManagedTypeArray(), tgSubset<tgDBType>());
    tgGroup::create(db->getObject(), "special", mine, tgcCollectionGroupType, 0, 0, tgcNeverGroupDeleteWhen);
    gt->detectFeatures();
    EXPECT_NE(tgFeatureDBTbl::get(db)->find(33), tgNullIndex);
    tgFeatureCacheTbl::drop(db);
    db->purge();
    db = new GroupDB('w');
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = tgNullIndex;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = tgNullIndex;
}


// Compaction of the object, member and group tables renumbers every link:
// member lists, memberships of objects, groups of definitions, names.
TEST_F(GroupFixture, CompactionRenumbersEveryLink)
{
    tgObject* o[6];
    for (int k = 0; k < 6; k++)
        o[k] = obj();
    tgGroup* a = group("a");
    tgGroup* b = group("b");
    tgGroup* c = group("c", tgcSetGroupType);
    tgGroup* d = group("a");
    tgGroupMember::create(a, o[0], 0);
    tgGroupMember* gone = tgGroupMember::create(a, o[3], 0);
    tgGroupMember::create(a, o[2], 0);
    tgGroupMember::create(c, o[4], 1);
    tgGroupMember::create(c, o[5], 0);
    tgGroupMember::create(d, o[2], 0);
    gone->destroy();
    b->destroy();
    objs->destroy(o[1]->getIndex());
    tgGroupTbl* gt = db->groups();
    tgGroupMemTbl* mt = db->mems();
    objs->defragment(1);
    mt->defragment(1);
    gt->defragment(1);
    // Objects 0, 2, 3, 4, 5 are now 0 to 4; groups a, c, d are 0 to 2.
    ASSERT_EQ(gt->getNumUsed(), 3u);
    auto objects = [&](tgUInt4 g) {
        std::vector<tgUInt4> v;
        for (tgUInt4 m = gt->getFirstMem(g); m != tgNullIndex; m = mt->getNextInGroup(m)) {
            EXPECT_EQ(mt->getGroup(m), g);
            v.push_back(mt->getObj(m));
        }
        return v;
    };
    EXPECT_EQ(objects(0), (std::vector<tgUInt4>{0, 1}));
    EXPECT_EQ(objects(1), (std::vector<tgUInt4>{3, 4}));
    EXPECT_EQ(objects(2), (std::vector<tgUInt4>{1}));
    EXPECT_TRUE(mt->isLeader(gt->getFirstMem(1)));
    // Object 1 (formerly 2) is in a and d; object 2 (formerly 3) in none.
    tgUInt4 n = 0;
    for (tgUInt4 m = mt->getObjFirstMem(1, objSlot, tgcBlockDomain); m != tgNullIndex; m = mt->getNextOfObj(m))
        n++;
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(mt->getObjFirstMem(2, objSlot, tgcBlockDomain), tgNullIndex);
    EXPECT_EQ(mt->getObjFirstLeader(3, objSlot, tgcBlockDomain), gt->getFirstMem(1));
    // Names and definitions follow.
    EXPECT_EQ(gt->findHead(gt->getName(0), tgcNoDomain), 0u);
    EXPECT_EQ(gt->getNextSameName(0), 2u);
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    EXPECT_EQ(gt->getFirstInDef(st->getUnrestrictedRow(), 15), 2u);
    EXPECT_EQ(gt->getNextInDef(2, 15), 1u);
    EXPECT_EQ(gt->getNextInDef(1, 15), 0u);
    // Appending uses a last-member column rebuilt from the lists.
    const tgUInt4 m = mt->create(2, objSlot, tgcBlockDomain, 0, 0);
    EXPECT_EQ(objects(0), (std::vector<tgUInt4>{0, 1, 2}));
    EXPECT_EQ(mt->getGroup(m), 0u);
}

// The groups of one definition stay listed exactly while groups are destroyed
// from the head, the tail and the middle of the list, made again (reusing
// entries), compacted and destroyed again.
TEST_F(GroupFixture, DefinitionListsFollowEveryUnlink)
{
    tgGroupTbl* gt = db->groups();
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    const tgUInt4 def = st->getUnrestrictedRow();
    std::vector<tgGroup*> live;
    auto expectListed = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<tgUInt4> listed;
        for (tgUInt4 g = gt->getFirstInDef(def, 15); g != tgNullIndex; g = gt->getNextInDef(g, 15))
            listed.push_back(g);
        std::vector<tgUInt4> expected;
        for (tgGroup* g : live)
            expected.push_back(g->getIndex());
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
    };
    for (int i = 0; i < 40; i++)
        live.push_back(group(("d" + std::to_string(i)).c_str()));
    // Newest groups head the list: destroy the head, the tail, then every
    // third one from the middle.
    auto destroyAt = [&](size_t k) {
        live[k]->destroy();
        live.erase(live.begin() + long(k));
    };
    destroyAt(live.size() - 1);
    destroyAt(0);
    for (size_t k = live.size() / 2; k < live.size(); k += 2)
        destroyAt(k);
    expectListed("after unlinks");
    for (int i = 0; i < 10; i++)
        live.push_back(group(("e" + std::to_string(i)).c_str()));
    expectListed("after reuse");
    gt->defragment(1);
    // Compaction renumbers the groups; handles are taken again.
    live.clear();
    for (tgUInt4 g = 0; g < gt->getNumUsed(); g++)
        if (gt->isLive(g))
            live.push_back(static_cast<tgGroup*>(gt->getObject(g)));
    for (size_t k = 1; k < live.size(); k += 3)
        destroyAt(k);
    expectListed("after compaction");
    while (!live.empty())
        destroyAt(live.size() / 2);
    expectListed("all gone");
}

// A link read from a file that points past its table is a corrupted
// database, not a walk out of bounds.
TEST_F(GroupFixture, LinksOutsideTheTableAreACorruptedDatabase)
{
    TempDir dir;
    const std::string path = dir.file("broken.db");
    db->purge();
    db = new GroupDB('w');
    db->writeBrokenGroups();
    objs = db->objs();
    group("a");
    group("b");
    db->save(tgString(path.c_str()));
    db->purge();
    db = new GroupDB('r');
    EXPECT_THROW_MSG(
        {
            db->open(tgString(path.c_str()));
            db->groups();
        },
        tgcCorruptedDatabase);
}

}  // namespace
