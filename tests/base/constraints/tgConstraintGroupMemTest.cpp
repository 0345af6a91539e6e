// Constraint group members and headers: member order around implicit
// members, moves, nesting without cycles, groups of other databases through
// headers (shared, bound on use, dropped with their last member), undo of
// members, and searches that end on cyclic data across databases.
#include "tgBaseMsgTable.h"
#include "tgConstraintGroupTestUtil.h"
#include "tgMsgMatchers.h"

#include "tgConstraintDefTbl.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"

using namespace Tesselgrid_4;
using namespace tgCGroupTest;
using tgPagedTest::TempDir;

namespace {

typedef DispatchRecorder<tgConstraintGroupMem, true> MemRecorder;

struct CGroupMemFixture : CGroupFixture {
    // A constraint of db's stand-in table and its name in members().
    tgConstraint* constraint(GroupDB* d, tgUInt4 sessionDef = 0, bool hard = false)
    {
        last = d->constraints()->create(sessionDef, hard);
        return d->constraints()->handle(last);
    }
    static std::string c(tgUInt4 i) { return "c" + std::to_string(i); }
    tgConstraintGroupMem* add(tgConstraintGroup* g, tgConstraint* k, int atFirst = 0)
    {
        return tgConstraintGroupMem::create(g, k, atFirst);
    }
    tgUInt4 last = 0;
};

}  // namespace

// Explicit members go behind the last explicit one, before the implicit
// members the system adds; implicit members can neither move nor go.
TEST_F(CGroupMemFixture, OrderAroundImplicitMembers)
{
    tgConstraintGroup* g = tgConstraintGroup::create(dbObj, tgString("g"), 0);
    tgConstraintGroupMem* a = add(g, constraint(db));
    const tgUInt4 ia = last;
    add(g, constraint(db));
    const tgUInt4 ib = last;
    constraint(db);
    const tgUInt4 x = db->mems()->create(last, 8, g->getIndex(), 0, 1, 1);
    tgConstraintGroupMem* xm = static_cast<tgConstraintGroupMem*>(db->mems()->getObject(x));
    add(g, constraint(db));
    const tgUInt4 ic = last;
    add(g, constraint(db), 1);
    const tgUInt4 id = last;
    const tgUInt4 ix = db->mems()->getMemIndex(x);
    EXPECT_EQ(members(g), (std::vector<std::string>{c(id), c(ia), c(ib), c(ic), c(ix) + "*"}));

    EXPECT_THROW_MSG(add(g, db->constraints()->handle(ia)), tgcConstraintGroupAlreadyHasObj,
                     "Constraint group member already exists in constraint group.");
    tgConstraintGroup* other = tgConstraintGroup::create(dbObj, tgString("other"), 0);
    EXPECT_NE(add(other, db->constraints()->handle(ia)), a);
    EXPECT_THROW_MSG(xm->destroy(), tgcCannotDestroyImplicitConstraintGroupMem,
                     "Cannot destroy a constraint group member that was implicitly created.");
    EXPECT_THROW_MSG(xm->moveToFirst(), tgcCannotMoveImplicitConstraintGroupMem);
    EXPECT_THROW_MSG(a->moveAfter(xm), tgcCannotMoveImplicitConstraintGroupMem);
    EXPECT_EQ(members(g), (std::vector<std::string>{c(id), c(ia), c(ib), c(ic), c(ix) + "*"}));
    EXPECT_EQ(xm->getConstraintGroup(), g);
    EXPECT_TRUE(xm->isImplicit());

    // Handles of the wrong kind, and a constraint of another database.
    EXPECT_THROW_MSG(tgConstraintGroupMem::create(g, reinterpret_cast<tgConstraint*>(g), 0), tgcInvalidConstraint,
                     "Tesselgrid expected an tgConstraint type object but an invalid Tesselgrid object was passed.");
    EXPECT_THROW_MSG(add(reinterpret_cast<tgConstraintGroup*>(a), db->constraints()->handle(ia)),
                     tgcInvalidConstraintGroup);
    EXPECT_THROW_MSG(reinterpret_cast<tgConstraintGroupMem*>(g)->destroy(), tgcInvalidConstraintGroupMem,
                     "Tesselgrid expected an tgConstraintGroupMem object but an invalid Tesselgrid object was passed.");
    GroupDB* wafer2 = another(tgcWaferDBType);
    EXPECT_THROW_MSG(add(g, constraint(wafer2)), tgcConstraintGroupMemberNotInValidDB);
}

// Moves behind the member already in front, or of the first member to the
// front, change nothing and tell nobody; real moves notify and undo.
TEST_F(CGroupMemFixture, MovesAndTheirUndo)
{
    tgUndoMgr* undo = db->enableUndo();
    tgConstraintGroup* g = tgConstraintGroup::create(dbObj, tgString("g"), 0);
    tgConstraintGroupMem* m[3];
    tgUInt4 k[3];
    for (int i = 0; i < 3; i++) {
        m[i] = add(g, constraint(db));
        k[i] = last;
    }
    undo->setCp(1);
    MemRecorder rec;
    m[1]->moveAfter(m[0]);
    m[0]->moveToFirst();
    m[2]->moveAfter(m[2]);
    EXPECT_EQ(rec.log, std::vector<std::string>{});
    EXPECT_EQ(members(g), (std::vector<std::string>{c(k[0]), c(k[1]), c(k[2])}));

    m[2]->moveToFirst();
    m[0]->moveAfter(m[1]);
    EXPECT_EQ(members(g), (std::vector<std::string>{c(k[2]), c(k[1]), c(k[0])}));
    EXPECT_EQ(rec.log.front(), "preModify3 " + std::to_string(m[2]->getIndex()));
    undo->setCp(2);
    undo->undo();
    EXPECT_EQ(members(g), (std::vector<std::string>{c(k[0]), c(k[1]), c(k[2])}));
    undo->redo();
    EXPECT_EQ(members(g), (std::vector<std::string>{c(k[2]), c(k[1]), c(k[0])}));

    // A destroyed member comes back behind the member that preceded it.
    m[1]->destroy();
    EXPECT_EQ(members(g), (std::vector<std::string>{c(k[2]), c(k[0])}));
    undo->setCp(3);
    undo->undo();
    EXPECT_EQ(members(g), (std::vector<std::string>{c(k[2]), c(k[1]), c(k[0])}));

    tgConstraintGroup* h = tgConstraintGroup::create(dbObj, tgString("h"), 0);
    tgConstraintGroupMem* there = add(h, constraint(db));
    EXPECT_THROW_MSG(m[0]->moveAfter(there), tgcConstraintGroupMembersNotInSameGroup,
                     "Constraint group members not in same group.");
}

// Groups of one database nest directly; a group may not contain itself,
// not even through other groups; destroying a nested group removes the
// members that refer to it.
TEST_F(CGroupMemFixture, NestingWithoutCycles)
{
    tgConstraintGroup* a = tgConstraintGroup::create(dbObj, tgString("a"), 0);
    tgConstraintGroup* b = tgConstraintGroup::create(dbObj, tgString("b"), 0);
    tgConstraintGroup* cg = tgConstraintGroup::create(dbObj, tgString("c"), 0);
    tgConstraintGroupMem* ab = tgConstraintGroupMem::create(a, b, 0);
    EXPECT_EQ(ab->getObject(), b);
    tgConstraintGroupMem::create(b, cg, 0);
    EXPECT_EQ(members(a), std::vector<std::string>{"gb"});
    for (tgConstraintGroup* bad : {a, b}) {
        SCOPED_TRACE(nameOf(bad));
        EXPECT_THROW_MSG(tgConstraintGroupMem::create(cg, bad, 0), tgcConstraintGroupAlreadyHasObj);
    }
    EXPECT_THROW_MSG(tgConstraintGroupMem::create(a, a, 0), tgcConstraintGroupAlreadyHasObj);
    EXPECT_THROW_MSG(tgConstraintGroupMem::create(a, b, 0), tgcConstraintGroupAlreadyHasObj);
    // Diamonds are no cycles.
    tgConstraintGroupMem::create(a, cg, 0);
    EXPECT_EQ(db->groups()->getRefCount(cg->getIndex()), 2u);
    cg->destroy();
    EXPECT_EQ(members(a), std::vector<std::string>{"gb"});
    EXPECT_EQ(members(b), std::vector<std::string>{});
}

// A technology group inside a design group goes through a header named
// like the group, shared by every member naming it and gone with the last.
TEST_F(CGroupMemFixture, HeadersForGroupsOfOtherDatabases)
{
    GroupDB* design = another(tgcDesignDBType);
    GroupDB* tech = another(tgcTechDBType);
    design->refs.push_back(tech);
    tgConstraintGroup* t = tgConstraintGroup::create(tech->getObject(), tgString("T"), 0);
    tgConstraintGroup* d1 = tgConstraintGroup::create(design->getObject(), tgString("d1"), 0);
    tgConstraintGroup* d2 = tgConstraintGroup::create(design->getObject(), tgString("d2"), 0);
    tgConstraintGroupMem* m1 = tgConstraintGroupMem::create(d1, t, 0);
    tgConstraintGroupMem* m2 = tgConstraintGroupMem::create(d2, t, 0);
    tgConstraintGroupHeader* h = tgConstraintGroupHeader::find(design->getObject(), tgString("T"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(m1->getObject(), h);
    EXPECT_EQ(m2->getObject(), h);
    EXPECT_TRUE(h->isBound());
    EXPECT_EQ(h->getConstraintGroup(), t);
    EXPECT_EQ(members(d1), std::vector<std::string>{"hT"});
    tgCollection<tgConstraintGroupMem, tgConstraintGroupHeader> mems = h->getConstraintGroupMems();
    EXPECT_EQ(mems.getCount(), 2u);
    EXPECT_TRUE(mems.includes(m2));
    std::vector<tgConstraintGroupMem*> seen;
    tgIter<tgConstraintGroupMem> it(mems);
    while (tgConstraintGroupMem* m = it.getNext())
        seen.push_back(m);
    EXPECT_EQ(seen, (std::vector<tgConstraintGroupMem*>{m1, m2}));
    EXPECT_THROW_MSG(tgConstraintGroupMem::create(d1, t, 0), tgcConstraintGroupAlreadyHasObj);

    EXPECT_THROW_MSG(tgConstraintGroupMem::create(t, d1, 0), tgcConstraintGroupMemberNotInValidDB,
                     "Object not in valid database to be member in the specified constraint group.");
    EXPECT_THROW_MSG(
        tgConstraintGroupHeader::find(design->owners()->getObject(design->owners()->create()), tgString("T")),
        tgcInvalidDatabase);

    // The group goes away: the header no longer answers it, and binds again
    // when a group of that name comes back.
    t->destroy();
    EXPECT_EQ(h->getConstraintGroup(), nullptr);
    tgConstraintGroup* t2 = tgConstraintGroup::create(tech->getObject(), tgString("T"), 0);
    EXPECT_EQ(h->getConstraintGroup(), t2);

    const tgUInt4 hi = h->getIndex();
    m1->destroy();
    EXPECT_TRUE(design->headers()->isLive(hi));
    m2->destroy();
    EXPECT_FALSE(design->headers()->isLive(hi));
    EXPECT_EQ(tgConstraintGroupHeader::find(design->getObject(), tgString("T")), nullptr);
}

// After a reopen a header waits unbound until it is used; one naming a
// group that is nowhere stays unbound; headers without members are dropped.
// Undoing the destruction of a header member brings the header back.
TEST_F(CGroupMemFixture, HeadersAfterReopenAndUndo)
{
    TempDir dir;
    const std::string path = dir.file("design.db");
    GroupDB* tech = another(tgcTechDBType);
    tgConstraintGroup* t = tgConstraintGroup::create(tech->getObject(), tgString("T"), 0);
    tgConstraintGroup* u = tgConstraintGroup::create(tech->getObject(), tgString("U"), 0);
    {
        GroupDB* design = another(tgcDesignDBType);
        tgConstraintGroup* d = tgConstraintGroup::create(design->getObject(), tgString("d"), 0);
        tgConstraintGroupMem::create(d, t, 0);
        tgConstraintGroupMem::create(d, u, 0);
        design->headers()->create(design->createStringTbl()->add(tgString("orphan")));
        design->save(tgString(path.c_str()));
    }
    u->destroy();
    GroupDB* back = new GroupDB('r', tgcDesignDBType);
    extra.push_back(back);
    back->refs.push_back(tech);
    back->open(tgString(path.c_str()));
    EXPECT_EQ(tgConstraintGroupHeader::find(back->getObject(), tgString("orphan")), nullptr);
    tgConstraintGroupHeader* ht = tgConstraintGroupHeader::find(back->getObject(), tgString("T"));
    tgConstraintGroupHeader* hu = tgConstraintGroupHeader::find(back->getObject(), tgString("U"));
    ASSERT_NE(ht, nullptr);
    ASSERT_NE(hu, nullptr);
    EXPECT_FALSE(ht->isBound());
    EXPECT_EQ(ht->getConstraintGroup(), t);
    EXPECT_TRUE(ht->isBound());
    EXPECT_EQ(hu->getConstraintGroup(), nullptr);
    EXPECT_FALSE(hu->isBound());

    tgUndoMgr* undo = back->enableUndo();
    tgConstraintGroup* d = tgConstraintGroup::find(back->getObject(), tgString("d"));
    tgIter<tgConstraintGroupMem> it(d->getMembers());
    it.getNext()->destroy();
    EXPECT_EQ(tgConstraintGroupHeader::find(back->getObject(), tgString("T")), nullptr);
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(members(d), (std::vector<std::string>{"hT", "hU"}));
    tgConstraintGroupHeader* again = tgConstraintGroupHeader::find(back->getObject(), tgString("T"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getConstraintGroup(), t);
}

// Searches through nested groups and headers end on data that loops across
// databases (which no check at creation can refuse).
TEST_F(CGroupMemFixture, SearchesEndOnCyclesAcrossDatabases)
{
    GroupDB* w2 = another(tgcWaferDBType);
    tgConstraintGroup* a = tgConstraintGroup::create(dbObj, tgString("A"), 0);
    tgConstraintGroup* b = tgConstraintGroup::create(w2->getObject(), tgString("B"), 0);
    add(a, constraint(db, 5, false));
    tgConstraintGroupMem::create(a, b, 0);
    tgConstraintGroupMem::create(b, a, 0);
    tgConstraint* soft = constraint(w2, 7, false);
    add(b, soft);
    tgConstraint* hard = constraint(w2, 7, true);
    add(b, hard);
    const tgUInt4 first = db->groups()->getFirstMem(a->getIndex());
    EXPECT_EQ(db->mems()->findSimple(first, 7, 0), soft);
    EXPECT_EQ(db->mems()->findSimple(first, 7, 1), hard);
    EXPECT_EQ(db->mems()->findSimple(first, 9, 0), nullptr);
    EXPECT_EQ(db->mems()->findSimple(first, 5, 0), db->constraints()->handle(0));
}

// An implicit group accepts only constraints whose definition allows its
// owner's type.
TEST_F(CGroupMemFixture, ImplicitGroupsCheckTheConstraintsDefinition)
{
    tgConstraintDefTbl* defs = tgConstraintDefTbl::get();
    tgUInt4 any = tgNullIndex, other = tgNullIndex;
    for (tgUInt4 s = 0; s < defs->getNumUsed() && (any == tgNullIndex || other == tgNullIndex); s++) {
        if (!defs->isLive(s))
            continue;
        tgArray<tgUInt4> types;
        defs->getObjectList(s, types);
        bool rect = types.getNumElements() == 0;
        for (tgUInt4 k = 0; k < types.getNumElements(); k++)
            rect = rect || tgObjectDefTblUtil::fromRaw(types[k]).isValid(tgType(static_cast<tgTypeEnum>(itemType)));
        (rect ? any : other) = s;
    }
    ASSERT_NE(any, tgNullIndex);
    ASSERT_NE(other, tgNullIndex);
    tgConstraintGroup* imp = owner(owners->create())->getConstraintGroup();
    EXPECT_THROW_MSG(add(imp, constraint(db, other)), tgcInvalidObjForConstraintDef,
                     "Invalid object for constraintDef.");
    EXPECT_NE(add(imp, constraint(db, any)), nullptr);
    // Other groups take any constraint.
    EXPECT_NE(add(tgConstraintGroup::create(dbObj, tgString("g"), 0), constraint(db, other)), nullptr);
}

// A member list read back that loops or strays into another group's
// members is a corrupted database, not an endless walk.
TEST_F(CGroupMemFixture, DamagedMemberListsAreRefusedOnRead)
{
    TempDir dir;
    struct Case {
        const char* name;
        int link;  // what the last member's next becomes: 0 the first member, 1 a member of another group
    } cases[] = {{"loop", 0}, {"stray", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.file(k.name);
        GroupDB* d = another(tgcWaferDBType);
        tgConstraintGroup* g = tgConstraintGroup::create(d->getObject(), tgString("g"), 0);
        tgConstraintGroup* h = tgConstraintGroup::create(d->getObject(), tgString("h"), 0);
        tgConstraintGroupMem* first = add(g, constraint(d));
        tgConstraintGroupMem* second = add(g, constraint(d));
        tgConstraintGroupMem* elsewhere = add(h, constraint(d));
        auto* next = static_cast<tgIndexMemTbl*>(d->mems()->findMemTbl(512));
        ASSERT_NE(next, nullptr);
        next->set(second->getIndex(), (k.link == 0 ? first : elsewhere)->getIndex());
        d->save(tgString(path.c_str()));
        GroupDB* back = new GroupDB('r');
        EXPECT_THROW_MSG(back->open(tgString(path.c_str())), tgcCorruptedDatabase,
                         ::testing::HasSubstr("Constraint group member list is damaged."));
        back->purge();
    }
}
