// Constraint groups: creation for a database and for owners with their
// checks, names and look-ups, implicit and default groups of objects,
// destruction with owners and nested members, owner moves, undo and redo,
// save and reopen, and data-model features.
#include "tgConstraintGroupTestUtil.h"

#include "tgPagedTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgCGroupTest;
using tgPagedTest::TempDir;

namespace {

// Logs every group event with the index it names.
typedef DispatchRecorder<tgConstraintGroup, false> Recorder;

}  // namespace

TEST(tgConstraintGroupOperator, Names)
{
    tgInitBaseDB();
    const char* names[] = {"precedence", "and", "or"};
    for (tgUInt4 v = 0; v < 3; v++) {
        EXPECT_EQ(static_cast<tgUInt4>(tgConstraintGroupOperator(tgString(names[v]))), v);
        EXPECT_STREQ(tgConstraintGroupOperator(static_cast<tgConstraintGroupOperatorEnum>(v)).getName().getData(),
                     names[v]);
    }
    std::string text;
    for (const char* bad : {"xor", "And", ""})
        EXPECT_EQ(errorOf([&] { tgConstraintGroupOperator(tgString(bad)); }, &text), 206u) << bad;
    EXPECT_EQ(text, "Invalid constraintGroupOperator name.");
}

// Groups of a database: the user-defined definition by default, names
// unique, the override flag alone in its bit, notifications in order.
TEST_F(CGroupFixture, CreateForDatabase)
{
    Recorder rec;
    tgConstraintGroup* a = tgConstraintGroup::create(dbObj, tgString("rules"), 0);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate 0", "postCreate " + std::to_string(a->getIndex()),
                                                  "endCreate " + std::to_string(a->getIndex())}));
    EXPECT_EQ(a->getDef(), builtIn(tgcUserDefinedConstraintGroupType));
    EXPECT_EQ(static_cast<tgUInt4>(a->getOperator()), 0u);
    EXPECT_EQ(a->getOwner(), nullptr);
    EXPECT_FALSE(a->override());
    EXPECT_EQ(nameOf(a), "rules");

    tgConstraintGroup* b = tgConstraintGroup::create(dbObj, tgString("b"), 2, tgcOrConstraintGroupOperator);
    tgConstraintGroup* c = tgConstraintGroup::create(dbObj, tgString("c"), 1, tgcOrConstraintGroupOperator);
    EXPECT_TRUE(b->override());
    EXPECT_EQ(db->groups()->getFlags(b->getIndex()), db->groups()->getFlags(c->getIndex()));
    EXPECT_EQ(static_cast<tgUInt4>(b->getOperator()), 2u);

    const tgUInt4 used = db->groups()->getNumUsed();
    std::string text;
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(dbObj, tgString("rules"), 0); }, &text), 113u);
    EXPECT_EQ(text, "Constraint group with name rules already exists.");
    EXPECT_EQ(db->groups()->getNumUsed(), used);

    // Handles that are not databases, and a dead one.
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(owner(owners->create()), tgString("x"), 0); }), 137u);
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(nullptr, tgString("x"), 0); }), 137u);
    EXPECT_EQ(errorOf([&] { static_cast<tgConstraintGroup*>(dbObj)->destroy(); }, &text), 110u);
    EXPECT_EQ(text, "Tesselgrid expected an tgConstraintGroup object but an invalid Tesselgrid object was passed.");
}

// A definition's lists of databases and its uniqueness decide where a
// database group of it may be made.
TEST_F(CGroupFixture, CreateForDatabaseWithDefinition)
{
    tgConstraintGroupDef* noDbs = userDef("noDbs", {}, {});
    tgConstraintGroupDef* techOnly = userDef("techOnly", {}, {tgcTechDBType});
    tgConstraintGroupDef* unique = userDef("unique", {}, {tgcWaferDBType}, 1);
    std::string text;
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(dbObj, noDbs, tgString("a"), 0, {}); }, &text), 219u);
    EXPECT_EQ(text, "ConstraintGroups using this constraintGroupDef must have an owner.");
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(dbObj, techOnly, tgString("a"), 0, {}); }, &text), 197u);
    EXPECT_EQ(text, "Invalid database for techOnly.");
    tgConstraintGroup* u = tgConstraintGroup::create(dbObj, unique, tgString("u1"), 0, tgcAndConstraintGroupOperator);
    EXPECT_EQ(u->getDef(), unique);
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(dbObj, unique, tgString("u2"), 0, {}); }, &text), 215u);
    EXPECT_EQ(text, "A constraint group associated with the 'unique' constraintGroupDef already exists in the database.");
    EXPECT_EQ(tgConstraintGroup::find(dbObj, tgString("u2")), nullptr);
    // A failing creation leaves only the definition's copy behind.
    EXPECT_NE(db->defs()->findCopyOf(techOnly->getIndex()), tgNullIndex);
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(dbObj, static_cast<tgConstraintGroupDef*>(dbObj), tgString("z"),
                                                      0, {}); }),
              200u);
}

// Groups of owners: names, one group per definition, owner and domain, the
// definition's owner types, and the has-constraints flag.
TEST_F(CGroupFixture, CreateForOwner)
{
    const tgUInt4 o1 = owners->create(), o2 = owners->create();
    tgConstraintGroup* taper = tgConstraintGroup::create(builtIn(tgcImplicitConstraintGroupType), owner(o1), 0, {});
    EXPECT_EQ(nameOf(taper), "CG__" + std::to_string(taper->getIndex()));
    EXPECT_EQ(owner(o1)->getConstraintGroup(), taper);
    EXPECT_EQ(taper->getOwner(), owner(o1));
    EXPECT_TRUE(owners->getFlags(o1) & tgDataTbl::hasConstraintsFlag);
    EXPECT_EQ(owners->links, (std::vector<std::string>{"link " + OwnerTbl::key(o1, taper->getIndex())}));

    tgConstraintGroupDef* mine = userDef("mine", {}, {});
    tgConstraintGroup* m1 = tgConstraintGroup::create(mine, owner(o1), 0, {});
    tgConstraintGroup* m2 = tgConstraintGroup::create(mine, owner(o2), 0, {});
    EXPECT_EQ(nameOf(m1), "mine");
    EXPECT_EQ(nameOf(m2), "CG__" + std::to_string(m2->getIndex()));
    EXPECT_EQ(tgConstraintGroup::find(mine, owner(o2)), m2);
    EXPECT_EQ(tgConstraintGroup::find(builtIn(tgcShieldingConstraintGroupType), owner(o2)), nullptr);

    std::string text;
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(mine, owner(o1), 0, {}); }, &text), 202u);
    EXPECT_EQ(text, "Object already has a constraint group of the same type.");
    // The same owner in another domain is another key.
    tgConstraintGroup* occ = tgConstraintGroup::create(mine, owner(o1, 1), 0, {});
    EXPECT_EQ(occ->getOwner(), owner(o1, 1));
    EXPECT_EQ(tgConstraintGroup::find(mine, owner(o1, 1)), occ);

    tgConstraintGroupDef* nets = userDef("nets", {27}, {});
    tgConstraintGroupDef* rects = userDef("rects", {itemType}, {});
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(nets, owner(o1), 0, {}); }, &text), 198u);
    EXPECT_EQ(text, "Invalid object for nets.");
    EXPECT_NE(tgConstraintGroup::create(rects, owner(o1), 0, {}), nullptr);
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(builtIn(tgcUserDefinedConstraintGroupType), owner(o1), 0, {}); },
                      &text),
              207u);
    EXPECT_EQ(text, "Invalid operation on tgcUserDefinedConstraintGroupType.");
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::create(mine, nullptr, 0, {}); }, &text), 168u);
    EXPECT_EQ(text, "Tesselgrid expected an tgObject object but the invalid Tesselgrid object was passed.");
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::find(nullptr, owner(o1)); }), 200u);

    // The database object owns groups like any object.
    tgConstraintGroup* dbGroup = tgConstraintGroup::create(mine, dbObj, 0, {});
    EXPECT_EQ(dbGroup->getOwner(), dbObj);
    EXPECT_EQ(tgConstraintGroup::find(mine, dbObj), dbGroup);
}

TEST_F(CGroupFixture, FindByName)
{
    std::vector<tgConstraintGroup*> made;
    const tgUInt4 o = owners->create();
    for (tgUInt4 k = 0; k < 8; k++)
        made.push_back(owner(owners->create())->getConstraintGroup());
    EXPECT_EQ(tgConstraintGroup::find(dbObj, tgString("CG__7")), made[7]);
    EXPECT_EQ(tgConstraintGroup::find(dbObj, tgString("CG__9")), nullptr);
    // Another group named after a number: found through the automatic
    // names' index while entry 9 does not carry that name.
    tgConstraintGroup* named = tgConstraintGroup::create(dbObj, tgString("CG__9"), 0);
    EXPECT_EQ(tgConstraintGroup::find(dbObj, tgString("CG__9"), 1), named);
    EXPECT_EQ(nameOf(named), "CG__9");
    EXPECT_EQ(errorOf([&] { tgConstraintGroup::find(owner(o), tgString("CG__7")); }), 137u);
}

// The implicit group of an object: made once, found again, refused for
// tables without constraints; the default group of an entry likewise.
TEST_F(CGroupFixture, ImplicitAndDefaultGroups)
{
    const tgUInt4 o = owners->create();
    EXPECT_FALSE(owner(o)->hasConstraintGroup());
    tgConstraintGroup* g = owner(o)->getConstraintGroup();
    EXPECT_EQ(owner(o)->getConstraintGroup(), g);
    EXPECT_TRUE(owner(o)->hasConstraintGroup());
    EXPECT_FALSE(owner(o, 1)->hasConstraintGroup());
    EXPECT_EQ(g->getDef(), builtIn(tgcImplicitConstraintGroupType));
    EXPECT_TRUE(db->groups()->getFlags(g->getIndex()) & tgConstraintGroupTbl::implicitFlag);
    EXPECT_NE(owner(o, 2)->getConstraintGroup(), g);
    EXPECT_EQ(dbObj->getConstraintGroup(), dbObj->getConstraintGroup());

    const tgUInt4 n = db->noGroups()->create(0, 1);
    std::string text;
    EXPECT_EQ(errorOf([&] { db->noGroups()->getObject(n)->getConstraintGroup(); }, &text), 112u);
    EXPECT_EQ(text, "Attempt to create or get a constraint group for an invalid object.");
    const tgUInt4 gone = owners->create();
    tgObject* stale = owner(gone);
    owners->destroy(gone);
    EXPECT_EQ(errorOf([&] { stale->getConstraintGroup(); }), 168u);

    EXPECT_FALSE(owners->hasDefaultConstraintGroup(o, tgDomain(tgcBlockDomain)));
    const tgUInt4 d = owners->getDefaultConstraintGroup(o, tgDomain(tgcBlockDomain));
    EXPECT_EQ(owners->getDefaultConstraintGroup(o, tgDomain(tgcBlockDomain)), d);
    EXPECT_TRUE(owners->hasDefaultConstraintGroup(o, tgDomain(tgcBlockDomain)));
    EXPECT_TRUE(db->groups()->getFlags(d) & tgConstraintGroupTbl::defaultFlag);
}

// Destroying groups: members go, nesting members elsewhere go, the owner's
// flag follows its last group, and destroying the owner takes its groups.
TEST_F(CGroupFixture, DestructionFollowsOwnersAndNesting)
{
    const tgUInt4 o = owners->create();
    tgConstraintGroup* imp = owner(o)->getConstraintGroup();
    tgConstraintGroup* taper = tgConstraintGroup::create(userDef("second", {}, {}), owner(o), 0, {});
    tgConstraintGroup* outer = tgConstraintGroup::create(dbObj, tgString("outer"), 0);
    tgConstraintGroupMem::create(outer, taper, 0);
    tgConstraintGroupMem::create(taper, imp, 0);
    const tgUInt4 taperIndex = taper->getIndex();
    EXPECT_EQ(db->groups()->getRefCount(taperIndex), 1u);

    Recorder rec;
    taper->destroy();
    EXPECT_EQ(members(outer), std::vector<std::string>{});
    EXPECT_EQ(rec.log.front(), "beginDestroy " + std::to_string(taperIndex));
    EXPECT_EQ(rec.log.back(), "endDestroy " + std::to_string(o));
    // One of two groups of different definitions: the owner keeps its flag.
    EXPECT_TRUE(owners->getFlags(o) & tgDataTbl::hasConstraintsFlag);
    EXPECT_EQ(db->groups()->getRefCount(imp->getIndex()), 0u);

    // The owner goes: so do its groups in every domain it is destroyed in.
    const tgUInt4 impIndex = imp->getIndex();
    tgConstraintGroupMem::create(outer, imp, 0);
    owners->destroy(o);
    EXPECT_FALSE(db->groups()->isLive(impIndex));
    EXPECT_EQ(members(outer), std::vector<std::string>{});

    // The last group of an owner clears the flag.
    const tgUInt4 p = owners->create();
    owner(p)->getConstraintGroup()->destroy();
    EXPECT_FALSE(owners->getFlags(p) & tgDataTbl::hasConstraintsFlag);
    EXPECT_FALSE(owner(p)->hasConstraintGroup());

    // A group is an object too: the groups it owns go with it.
    const tgUInt4 ownedByGroup = outer->getConstraintGroup()->getIndex();
    outer->destroy();
    EXPECT_FALSE(db->groups()->isLive(ownedByGroup));
}

// Module-domain groups move between owners. The old owner keeps its flag
// while it owns groups in other domains, so its implicit group is found
// again, not made twice; a group whose definition the new owner already
// uses stays; undo moves back exactly what moved, in one step.
TEST_F(CGroupFixture, MoveAllKeepsOwnersConsistent)
{
    tgUndoMgr* undo = db->enableUndo();
    const tgUInt4 from = owners->create(), to = owners->create();
    tgConstraintGroup* blockImp = owner(from, 0)->getConstraintGroup();
    tgConstraintGroup* modImp = owner(from, 2)->getConstraintGroup();
    tgConstraintGroupDef* taperDef = userDef("taper", {}, {});
    tgConstraintGroup* modTaper = tgConstraintGroup::create(taperDef, owner(from, 2), 0, {});
    tgConstraintGroup* toTaper = tgConstraintGroup::create(taperDef, owner(to, 2), 0, {});
    undo->setCp(1);

    owners->links.clear();
    db->groups()->moveAll(ownerSlot, from, to);
    EXPECT_EQ(modImp->getOwner(), owner(to, 2));
    EXPECT_EQ(modTaper->getOwner(), owner(from, 2));
    EXPECT_EQ(toTaper->getOwner(), owner(to, 2));
    EXPECT_EQ(owners->links, (std::vector<std::string>{"unlink " + OwnerTbl::key(from, modImp->getIndex()),
                                                        "link " + OwnerTbl::key(to, modImp->getIndex())}));
    EXPECT_TRUE(owners->getFlags(from) & tgDataTbl::hasConstraintsFlag);
    EXPECT_EQ(owner(from, 0)->getConstraintGroup(), blockImp);
    EXPECT_EQ(owner(to, 2)->getConstraintGroup(), modImp);
    EXPECT_EQ(tgConstraintGroup::find(builtIn(tgcImplicitConstraintGroupType), owner(from, 2)), nullptr);
    undo->setCp(2);

    undo->undo();
    EXPECT_EQ(modImp->getOwner(), owner(from, 2));
    EXPECT_EQ(toTaper->getOwner(), owner(to, 2));
    EXPECT_EQ(tgConstraintGroup::find(builtIn(tgcImplicitConstraintGroupType), owner(from, 2)), modImp);
    EXPECT_TRUE(owners->getFlags(to) & tgDataTbl::hasConstraintsFlag);
    undo->redo();
    EXPECT_EQ(modImp->getOwner(), owner(to, 2));

    // An owner left with nothing loses its flag.
    const tgUInt4 lone = owners->create(), heir = owners->create();
    owner(lone, 2)->getConstraintGroup();
    db->groups()->moveAll(ownerSlot, lone, heir);
    EXPECT_FALSE(owners->getFlags(lone) & tgDataTbl::hasConstraintsFlag);
    EXPECT_TRUE(owners->getFlags(heir) & tgDataTbl::hasConstraintsFlag);
}

// Undo of a destruction brings the group back with everything it had; undo
// of a creation removes it; redo repeats both.
TEST_F(CGroupFixture, UndoAndRedo)
{
    tgUndoMgr* undo = db->enableUndo();
    const tgUInt4 o = owners->create();
    tgConstraintGroupDef* mine = userDef("mine", {}, {tgcWaferDBType});
    tgConstraintGroup* g = tgConstraintGroup::create(mine, owner(o, 2), 1, tgcAndConstraintGroupOperator);
    const tgUInt4 i = g->getIndex();
    const tgUInt4 flags = db->groups()->getFlags(i);
    tgConstraintGroup* inner = tgConstraintGroup::create(dbObj, tgString("inner"), 0);
    const tgUInt4 c = db->constraints()->create(0, true);
    tgConstraintGroupMem::create(g, db->constraints()->handle(c), 0);
    tgConstraintGroupMem::create(g, inner, 0);
    undo->setCp(1);

    g->destroy();
    EXPECT_FALSE(db->groups()->isLive(i));
    EXPECT_FALSE(owners->getFlags(o) & tgDataTbl::hasConstraintsFlag);
    undo->setCp(2);
    undo->undo();
    ASSERT_TRUE(db->groups()->isLive(i));
    tgConstraintGroup* back = static_cast<tgConstraintGroup*>(db->groups()->getObject(i));
    EXPECT_EQ(nameOf(back), "mine");
    EXPECT_EQ(back->getDef(), mine);
    EXPECT_EQ(static_cast<tgUInt4>(back->getOperator()), 1u);
    EXPECT_TRUE(back->override());
    EXPECT_EQ(back->getOwner(), owner(o, 2));
    EXPECT_EQ(db->groups()->getFlags(i), flags);
    EXPECT_EQ(tgConstraintGroup::find(mine, owner(o, 2)), back);
    EXPECT_EQ(members(back), (std::vector<std::string>{"c" + std::to_string(c), "ginner"}));
    EXPECT_EQ(db->groups()->getRefCount(inner->getIndex()), 1u);
    undo->redo();
    EXPECT_FALSE(db->groups()->isLive(i));
    EXPECT_EQ(db->groups()->getRefCount(inner->getIndex()), 0u);

    undo->undo();
    undo->undo();
    EXPECT_FALSE(db->groups()->isLive(i));
    EXPECT_FALSE(db->groups()->isLive(inner->getIndex()));
    undo->redo();
    EXPECT_EQ(members(static_cast<tgConstraintGroup*>(db->groups()->getObject(i))),
              (std::vector<std::string>{"c" + std::to_string(c), "ginner"}));
}

// Groups, members, owners and definitions survive a save, read whole and
// table by table; a group saved without a definition gets one from its
// flags; headers wait unbound until used.
TEST_F(CGroupFixture, SaveAndReopen)
{
    TempDir dir;
    const std::string path = dir.file("groups.db");
    const tgUInt4 o = owners->create();
    tgUInt4 imp, dflt, user, nested;
    {
        tgConstraintGroup* g = owner(o, 1)->getConstraintGroup();
        imp = g->getIndex();
        dflt = owners->getDefaultConstraintGroup(o, tgDomain(tgcBlockDomain));
        tgConstraintGroup* u = tgConstraintGroup::create(dbObj, tgString("user"), 1, tgcOrConstraintGroupOperator);
        user = u->getIndex();
        tgConstraintGroup* n = tgConstraintGroup::create(dbObj, tgString("nested"), 0);
        nested = n->getIndex();
        const tgUInt4 c = db->constraints()->create(3, false);
        tgConstraintGroupMem::create(u, n, 0);
        tgConstraintGroupMem::create(u, db->constraints()->handle(c), 1);
        tgConstraintGroupMem::create(n, g, 0);
        // Files of older writers carry no definition column.
        for (tgUInt4 k : {imp, dflt, user})
            db->groups()->removeFromDef(k, db->groups()->getDefEntry(k));
        db->save(tgString(path.c_str()));
    }
    for (bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        GroupDB* back = new GroupDB('r');
        back->lazy = lazy;
        back->open(tgString(path.c_str()));
        EXPECT_EQ(back->isPartiallyLoaded(), lazy);
        EXPECT_EQ(back->getDataTbl(9) != nullptr, !lazy);
        tgObject* top = back->getObject();
        tgConstraintGroup* u = tgConstraintGroup::find(top, tgString("user"));
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->getIndex(), user);
        EXPECT_EQ(members(u), (std::vector<std::string>{"c0", "gnested"}));
        EXPECT_EQ(u->getDef(), builtIn(tgcUserDefinedConstraintGroupType));
        EXPECT_EQ(static_cast<tgUInt4>(u->getOperator()), 2u);
        EXPECT_TRUE(u->override());
        tgObject* occOwner = back->owners()->getObject(o, 1);
        tgConstraintGroup* g = occOwner->getConstraintGroup();
        EXPECT_EQ(g->getIndex(), imp);
        EXPECT_EQ(g->getDef(), builtIn(tgcImplicitConstraintGroupType));
        EXPECT_EQ(g->getOwner(), occOwner);
        EXPECT_EQ(back->owners()->getDefaultConstraintGroup(o, tgDomain(tgcBlockDomain)), dflt);
        EXPECT_EQ(static_cast<tgConstraintGroup*>(back->groups()->getObject(dflt))->getDef(),
                  builtIn(tgcDefaultConstraintGroupType));
        EXPECT_EQ(back->groups()->getRefCount(nested), 1u);
        EXPECT_EQ(members(static_cast<tgConstraintGroup*>(back->groups()->getObject(nested))),
                  std::vector<std::string>{"gCG__" + std::to_string(imp)});
        back->purge();
    }
}

// The database object's own implicit group is found again after any number
// of saves and reopens, whole or table by table: the object still knows it
// has groups (its flag word is not in the file, the database's flags carry
// it), so no second implicit group is made. Its association bit comes back
// the same way.
TEST_F(CGroupFixture, DatabaseObjectKeepsItsGroupThroughReopens)
{
    TempDir dir;
    const std::string path = dir.file("top.db");
    const tgUInt4 imp = dbObj->getConstraintGroup()->getIndex();
    tgDataTbl* top = db->doGetDatabaseTbl();
    top->setFlags(0, top->getFlags(0) | tgDataTbl::hasAssocFlag);
    db->save(tgString(path.c_str()));
    for (bool lazy : {false, true}) {
        for (int round = 0; round < 3; round++) {
            SCOPED_TRACE(testing::Message() << (lazy ? "lazy" : "whole") << " round " << round);
            GroupDB* back = new GroupDB('a');
            back->lazy = lazy;
            back->open(tgString(path.c_str()));
            EXPECT_EQ(back->isPartiallyLoaded(), lazy);
            tgObject* o = back->getObject();
            EXPECT_TRUE(o->hasConstraintGroup());
            EXPECT_NE(back->doGetDatabaseTbl()->getFlags(0) & tgDataTbl::hasAssocFlag, 0);
            tgConstraintGroup* g = o->getConstraintGroup();
            EXPECT_EQ(g->getIndex(), imp);
            EXPECT_EQ(g->getDef(), builtIn(tgcImplicitConstraintGroupType));
            EXPECT_EQ(back->groups()->getNumUsed() - back->groups()->getNumDeleted(), 1u);
            back->save(tgString(path.c_str()));
            back->purge();
        }
    }
    // Without the group table the bit means nothing and is not stored.
    GroupDB* plain = another(tgcWaferDBType);
    plain->doGetDatabaseTbl()->setHasConstraints(0, 1);
    const std::string other = dir.file("plain.db");
    plain->save(tgString(other.c_str()));
    GroupDB* back = new GroupDB('r');
    back->open(tgString(other.c_str()));
    EXPECT_EQ(back->getFlags() & tgDatabase::dbHasConstraintsFlag, 0u);
    EXPECT_EQ(back->doGetDatabaseTbl()->getFlags(0) & tgDataTbl::hasConstraintsFlag, 0);
    back->purge();
}

// Features: "and"/"or" operators and definitions other than the four the
// old data model knows.
TEST_F(CGroupFixture, DataModelFeatures)
{
    static tgConstraintGroupDef* custom = nullptr;
    custom = userDef("custom", {}, {tgcWaferDBType});
    struct Case {
        const char* name;
        std::function<void(GroupDB*)> fill;
        bool op, def;
    } cases[] = {
        {"plain", [](GroupDB* d) { tgConstraintGroup::create(d->getObject(), tgString("p"), 0); }, false, false},
        {"or",
         [](GroupDB* d) { tgConstraintGroup::create(d->getObject(), tgString("p"), 0, tgcOrConstraintGroupOperator); },
         true, false},
        {"and",
         [](GroupDB* d) { tgConstraintGroup::create(d->getObject(), tgString("p"), 0, tgcAndConstraintGroupOperator); },
         true, false},
        {"implicit and default",
         [](GroupDB* d) {
             d->getObject()->getConstraintGroup();
             d->owners()->getDefaultConstraintGroup(d->owners()->create(), tgDomain(tgcBlockDomain));
         },
         false, false},
        {"custom", [](GroupDB* d) { tgConstraintGroup::create(d->getObject(), custom, tgString("c"), 0, {}); },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupDB* d = another(tgcWaferDBType);
        c.fill(d);
        d->groups()->detectFeatures();
        tgFeatureDBTbl* f = tgFeatureDBTbl::get(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->find(39) != tgNullIndex, c.op);
        EXPECT_EQ(f->find(34) != tgNullIndex, c.def);
    }
}

// Compacting the owner, group and member tables renumbers owners, groups,
// first members and member links, and the owner look-up follows.
TEST_F(CGroupFixture, CompactionRenumbersOwnersAndLists)
{
    GroupDB* d = another(tgcWaferDBType);
    OwnerTbl* ot = d->owners();
    tgConstraintGroupTbl* gt = d->groups();
    tgConstraintGroupMemTbl* mt = d->mems();
    tgConstraintGroupDefDBTbl* defs = d->defs();
    for (int k = 0; k < 6; k++)
        ot->create();
    const tgUInt4 imp = defs->getImplicit(), user = defs->getUserDefined();
    const tgDomain block(tgcBlockDomain);
    auto group = [&](tgUInt4 def, tgUInt4 owner) {
        return gt->create(def, tgStringNameRef(), {}, 0, owner, owner == tgNullIndex ? tgNullIndex : ownerSlot, block,
                          0, 0);
    };
    const tgUInt4 gone1 = group(user, tgNullIndex), gone2 = group(imp, 0);
    const tgUInt4 owned = group(imp, 4), outer = group(user, tgNullIndex), inner = group(user, tgNullIndex);
    std::vector<tgUInt4> cs;
    for (int k = 0; k < 5; k++)
        cs.push_back(d->constraints()->create(0, false));
    const tgUInt4 dead = mt->create(cs[0], 8, outer, 0, 0, 0);
    mt->create(cs[1], 8, outer, 0, 0, 0);
    mt->create(inner, 9, outer, 0, 0, 0);
    mt->create(cs[2], 8, outer, 0, 0, 0);
    mt->create(cs[3], 8, owned, 0, 0, 0);
    mt->destroy(dead);
    gt->destroy(gone1);
    gt->destroy(gone2);
    for (tgUInt4 o : {0u, 1u, 2u})
        ot->destroy(o);
    EXPECT_EQ(defs->find(imp, 4, ownerSlot, block), owned);

    ot->defragment(1);
    gt->defragment(1);
    mt->defragment(1);
    // Owner 4 is now 1; groups 2-4 are now 0-2.
    EXPECT_EQ(defs->find(imp, 1, ownerSlot, block), 0u);
    EXPECT_EQ(defs->find(imp, 4, ownerSlot, block), tgNullIndex);
    EXPECT_EQ(gt->getOwnerIndex(0), 1u);
    auto list = [&](tgUInt4 g) {
        std::vector<std::string> out;
        for (tgUInt4 m = gt->getFirstMem(g); m != tgNullIndex; m = mt->getNext(m)) {
            EXPECT_EQ(mt->getGroup(m), g);
            out.push_back(std::to_string(mt->getMemDataType(m)) + ":" + std::to_string(mt->getMemIndex(m)));
        }
        return out;
    };
    EXPECT_EQ(list(1), (std::vector<std::string>{"8:" + std::to_string(cs[1]), "9:2", "8:" + std::to_string(cs[2])}));
    EXPECT_EQ(list(0), std::vector<std::string>{"8:" + std::to_string(cs[3])});
    EXPECT_EQ(gt->getRefCount(2), 1u);
}

// The definition table drops a conflicting copy through the group table:
// every group of that copy goes, the others stay.
TEST_F(CGroupFixture, GroupsOfADroppedDefinitionGo)
{
    ASSERT_NE(tgObjectDefTraits<tgConstraintGroupDef>::s_destroyUsingDef, nullptr);
    tgConstraintGroupDef* dropped = userDef("dropped", {}, {tgcWaferDBType});
    tgConstraintGroup* a = tgConstraintGroup::create(dbObj, dropped, tgString("a"), 0, {});
    tgConstraintGroup* b = tgConstraintGroup::create(dropped, owner(owners->create()), 0, {});
    tgConstraintGroup* kept = tgConstraintGroup::create(dbObj, tgString("kept"), 0);
    const tgUInt4 ia = a->getIndex(), ib = b->getIndex();
    tgObjectDefTraits<tgConstraintGroupDef>::destroyUsingDef(db->groups(), db->defs()->findCopyOf(dropped->getIndex()));
    EXPECT_FALSE(db->groups()->isLive(ia));
    EXPECT_FALSE(db->groups()->isLive(ib));
    EXPECT_EQ(tgConstraintGroup::find(dbObj, tgString("kept")), kept);
    EXPECT_EQ(db->defs()->getRefCount(db->defs()->findCopyOf(dropped->getIndex())), 0u);
}
