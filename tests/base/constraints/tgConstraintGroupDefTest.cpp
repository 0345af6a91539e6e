// Constraint group definitions: the eleven built-ins, the creation rules of
// application definitions, the database copies with their cached built-in
// entries and owner hashes, undo of a copy, and the merging of a copy read
// back from a file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgConstraintGroupDef.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgFixtureTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

constexpr tgUInt4 groupSlot = 0, defSlot = 1;

// Stand-in for the constraint group table: definition entry, owner, owner
// table and domain per group (owner none: the group has no owner).
class GroupsTbl : public tgDataTbl, public tgConstraintGroupOwnerKeys {
public:
    GroupsTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id)
        : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(itemType)), id, &freeList, 5, tgDomain(tgcNoDomain), 1,
                    0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(def, 771, tgColumn::stored);
        addMemTbl(owner, 772, tgColumn::stored);
        addMemTbl(ownerTbl, 773, tgColumn::stored);
        addMemTbl(domain, 774, tgColumn::stored);
    }
    tgUInt4 getNumGroupEntries() const override { return numUsed; }
    bool isLiveGroup(tgUInt4 g) const override { return isLive(g); }
    bool hasGroupOwner(tgUInt4 g) const override { return owner.get(g) != tgNullIndex; }
    tgUInt4 getGroupOwner(tgUInt4 g) const override { return owner.get(g); }
    tgUInt4 getGroupOwnerTbl(tgUInt4 g) const override { return ownerTbl.get(g); }
    tgDomain getGroupOwnerDomain(tgUInt4 g) const override
    {
        return tgDomain(static_cast<tgDomainEnum>(domain.get(g)));
    }
    tgUInt4 getGroupDef(tgUInt4 g) const override { return def.get(g); }

    tgIndexMemTbl freeList, def, owner, ownerTbl, domain;
};

// The groups in slot 0 (and every slot but 1), the definitions in slot 1.
const tgTestKind& groupKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(3)
                                       .slot(21, tgTable<GroupsTbl>(tgSlot, tgSlotID))
                                       .slot(39, tgTable<tgConstraintGroupDefDBTbl>(tgSlot))
                                       .otherSlots(tgTable<GroupsTbl>(tgSlot, tgSlotID))
                                       .purgeFirst({defSlot});
    return kind;
}

class GroupDB : public tgTestDB {
public:
    explicit GroupDB(char mode = 'w') : tgTestDB(groupKind(), mode) {}
    tgConstraintGroupDefDBTbl* defs() { return tgConstraintGroupDefDBTbl::get(this, 1); }
    GroupsTbl* groups() { return static_cast<GroupsTbl*>(createDataTbl(groupSlot)); }
    // A group of definition entry d, with an owner or none.
    tgUInt4 addGroup(tgUInt4 d, tgUInt4 owner = tgNullIndex, tgUInt4 ownerTbl = 0, tgUInt4 domain = 0)
    {
        GroupsTbl* g = groups();
        const tgUInt4 i = g->alloc();
        g->def.set(i, d);
        g->owner.set(i, owner);
        g->ownerTbl.set(i, ownerTbl);
        g->domain.set(i, domain);
        g->postCreate(i, 1);
        defs()->add(d, i);
        return i;
    }
    void removeGroup(tgUInt4 i)
    {
        GroupsTbl* g = groups();
        defs()->remove(g->def.get(i), i);
        g->preDestroy(i, 1);
        g->free(i);
    }
};

std::vector<tgUInt4> rawTypes(const tgManagedTypeArray& a)
{
    std::vector<tgUInt4> v;
    for (tgUInt4 k = 0; k < a.getNumElements(); k++)
        v.push_back(tgObjectDefTblUtil::rawOf(a[k]));
    return v;
}

std::vector<tgUInt4> rawDbs(const tgSubset<tgDBType>& a)
{
    std::vector<tgUInt4> v;
    for (tgUInt4 k = 0; k < a.getNumElements(); k++)
        v.push_back(static_cast<tgUInt4>(static_cast<tgDBTypeEnum>(a[k])));
    return v;
}

tgManagedTypeArray typesOf(std::vector<tgUInt4> raw)
{
    tgManagedTypeArray a;
    for (tgUInt4 v : raw)
        a.append(tgObjectDefTblUtil::fromRaw(v));
    return a;
}

tgSubset<tgDBType> dbsOf(std::vector<tgUInt4> raw)
{
    tgSubset<tgDBType> a;
    for (tgUInt4 v : raw)
        a.append(tgDBType(static_cast<tgDBTypeEnum>(v)));
    return a;
}

constexpr tgUInt4 A = 0x80000000u;  // abstract type mark

// Records the creation events and what a post-create observer reads.
class Recorder : public tgObserverDispatcher<tgConstraintGroupDef> {
public:
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned i) override { add("preDestroy", i); }
    void dispatchPostCreateObservers(tgDataTbl* t, unsigned i) override
    {
        add("postCreate", i);
        uniqueSeen.push_back(static_cast<tgConstraintGroupDef*>(t->getObject(i))->isUniqueInDB());
    }
    void dispatchOnConflictObservers(const tgString& name, tgType) override
    {
        log.push_back(std::string("conflict ") + name.getData());
    }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginCreate", i); }
    void dispatchEndCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("endCreate", i); }
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginDestroy", i); }
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("endDestroy", i); }
    void add(const char* what, unsigned i) { log.push_back(what + std::string(" ") + std::to_string(i)); }
    void install() { slot().ptr = static_cast<tgObserverDispatcher<tgConstraintGroupDef>*>(this); }
    ~Recorder() { slot().ptr = nullptr; }
    std::vector<std::string> log;
    std::vector<bool> uniqueSeen;
};

struct ConstraintGroupDefFixture : ::testing::Test {
    ConstraintGroupDefFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgDatabase::dtIndexMap[tgcWaferDBType][17] = defSlot;
        tgDatabase::dtIndexMap[tgcWaferDBType][9] = groupSlot;
        session = tgConstraintGroupDefTbl::get();
    }
    tgConstraintGroupDef* userDef(const char* name, std::vector<tgUInt4> types, std::vector<tgUInt4> dbs,
                                  int unique = 0)
    {
        return tgConstraintGroupDef::create(tgString(name), typesOf(types), dbsOf(dbs), unique);
    }
    tgConstraintGroupDefTbl* session;
};

}  // namespace

TEST(tgConstraintGroupType, NamesAndValues)
{
    const char* names[] = {"tgUserDefined", "tgImplicit",  "tgDefault",        "tgFoundry",   "tgTaper",
                           "tgInputTaper",  "tgOutputTaper", "tgShielding", "tgTransReflexive", "tgReflexive",
                           "tgInterChild"};
    for (tgUInt4 v = 0; v < 11; v++) {
        SCOPED_TRACE(names[v]);
        EXPECT_EQ(static_cast<tgUInt4>(tgConstraintGroupType(tgString(names[v]))), v);
        EXPECT_STREQ(tgConstraintGroupType(static_cast<tgConstraintGroupTypeEnum>(v)).getName().getData(), names[v]);
    }
    for (const char* bad : {"tgdefault", "", "Default"})
        EXPECT_THROW_MSG(tgConstraintGroupType t{tgString(bad)}, tgcInvalidConstraintGroupDefTypeName);
}

TEST_F(ConstraintGroupDefFixture, TheElevenBuiltIns)
{
    struct Row {
        std::vector<tgUInt4> owners;
        std::vector<tgUInt4> dbs;
        bool unique;
    } rows[11] = {
        {{3, 4, 5}, {0, 1, 3}, false},
        {{A | 50}, {}, false},
        {{3, 4, 6, 7, 27, 179, 257, A | 7, A | 13}, {}, false},
        {{3}, {}, true},
        {{32, 64, A | 18}, {0, 1}, false},
        {{A | 15}, {0, 1}, false},
        {{A | 15}, {0, 1}, false},
        {{179, A | 15}, {0, 1}, false},
        {{179}, {}, false},
        {{179}, {}, false},
        {{179}, {}, false},
    };
    EXPECT_EQ(session->getNumUsed(), 11u);
    for (tgUInt4 k = 0; k < 11; k++) {
        const tgConstraintGroupType type(static_cast<tgConstraintGroupTypeEnum>(k));
        SCOPED_TRACE(type.getName().getData());
        tgConstraintGroupDef* d = tgConstraintGroupDef::get(type);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getIndex(), k);
        EXPECT_EQ(d->getType(), tgType(tgcConstraintGroupDefType));
        EXPECT_TRUE(d->isBuiltIn());
        EXPECT_EQ(d->isUniqueInDB(), rows[k].unique);
        EXPECT_EQ(static_cast<tgUInt4>(d->getConstraintGroupType()), k);
        tgManagedTypeArray owners;
        d->getAllowedOwners(owners);
        EXPECT_EQ(rawTypes(owners), rows[k].owners);
        tgSubset<tgDBType> dbs;
        d->getAllowedDatabases(dbs);
        EXPECT_EQ(rawDbs(dbs), rows[k].dbs);
    }
    EXPECT_EQ(session->getImplicitRow(), 1u);
    EXPECT_EQ(session->getDefaultRow(), 2u);
    EXPECT_EQ(session->getFoundryRow(), 3u);
    EXPECT_EQ(session->getUserDefinedRow(), 0u);
}

TEST_F(ConstraintGroupDefFixture, CreateRules)
{
    // A duplicate name is refused before the unique check.
    EXPECT_THROW_MSG(userDef("tgTaper", {3}, {}, 1), tgcObjectDefExists, "ConstraintGroupDef tgTaper already exists.");
    EXPECT_THROW_MSG(userDef("new", {3}, {}, 1), tgcUniqueConstraintGroupDefNeedsValidDBs);
    EXPECT_THROW_MSG(userDef("new", {7, 4}, {1, 0}), tgcDBTypeInValidTypesAndValidDBs);
    EXPECT_THROW_MSG(userDef("new", {3}, {1}), tgcDBTypeInValidTypesAndValidDBs);
    EXPECT_EQ(session->getNumUsed(), 11u);
    // Abstract types never clash with a database kind.
    tgConstraintGroupDef* d = userDef("new", {A | 4, A | 3, 27}, {1, 0}, 1);
    EXPECT_FALSE(d->isBuiltIn());
    EXPECT_TRUE(d->isUniqueInDB());
    tgManagedTypeArray owners;
    d->getAllowedOwners(owners);
    EXPECT_EQ(rawTypes(owners), (std::vector<tgUInt4>{A | 4, A | 3, 27}));
    tgSubset<tgDBType> dbs;
    d->getAllowedDatabases(dbs);
    EXPECT_EQ(rawDbs(dbs), (std::vector<tgUInt4>{1, 0}));
    EXPECT_THROW_MSG(d->getConstraintGroupType(), tgcInvalidOperationOnUserDefinedConstraintGroupDef);
    EXPECT_EQ(tgConstraintGroupDef::find(tgString("new")), d);
}

TEST_F(ConstraintGroupDefFixture, ObserversOfACreationSeeItNotUnique)
{
    Recorder rec;
    rec.install();
    tgConstraintGroupDef* d = userDef("u", {27}, {0}, 1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate 0", "postCreate 11", "endCreate 11"}));
    EXPECT_EQ(rec.uniqueSeen, std::vector<bool>{false});
    EXPECT_TRUE(d->isUniqueInDB());
}

TEST_F(ConstraintGroupDefFixture, DestroyAndRemoveRules)
{
    tgConstraintGroupDef* u = userDef("u", {27}, {0});
    tgConstraintGroupDef* foundry = tgConstraintGroupDef::get(tgcFoundryConstraintGroupType);
    EXPECT_THROW_MSG(foundry->destroy(), tgcUnableToDestroyBuiltInType);
    EXPECT_THROW_MSG(static_cast<tgConstraintGroupDef*>(static_cast<tgObject*>(tgSession::get()))->destroy(),
                     tgcInvalidConstraintGroupDef,
                     "Tesselgrid expected an tgConstraintGroupDef object but an invalid Tesselgrid object was passed.");

    GroupDB* db = new GroupDB;
    tgObject* dbObj = db->getObject();
    const tgUInt4 e = db->defs()->findOrCopy(u->getIndex(), 0);
    EXPECT_THROW_MSG(u->destroy(), tgcObjectDefHasReference, "ConstraintGroupDef has references.");
    const tgUInt4 g = db->addGroup(e);
    EXPECT_THROW_MSG(u->remove(dbObj), tgcObjectDefHasReference);
    db->removeGroup(g);
    u->remove(dbObj);
    EXPECT_EQ(db->defs()->findCopyOf(u->getIndex()), tgNullIndex);
    // Nothing to remove any more.
    u->remove(dbObj);
    {
        GroupDB* withUndo = new GroupDB;
        withUndo->setUndoMgr(new tgUndoMgr(withUndo));
        withUndo->getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
        EXPECT_THROW_MSG(u->destroy(), tgcCannotDestroyDefUndo);
        withUndo->purge();
    }
    u->destroy();
    EXPECT_EQ(tgConstraintGroupDef::find(tgString("u")), nullptr);
    db->purge();
}

TEST_F(ConstraintGroupDefFixture, BuiltInEntriesOfADatabase)
{
    GroupDB* db = new GroupDB;
    tgConstraintGroupDefDBTbl* d = db->defs();
    EXPECT_EQ(d->findImplicit(), tgNullIndex);
    EXPECT_EQ(d->getNumUsed(), 0u);
    const tgUInt4 i = d->getImplicit();
    EXPECT_NE(i, tgNullIndex);
    EXPECT_EQ(d->getImplicit(), i);
    EXPECT_EQ(d->findImplicit(), i);
    EXPECT_EQ(d->findBuiltIn(tgcImplicitConstraintGroupType), i);
    EXPECT_EQ(d->getSessionRow(i), session->getImplicitRow());
    EXPECT_EQ(session->getRefCount(session->getImplicitRow()), 1u);
    EXPECT_EQ(d->findDefault(), tgNullIndex);
    const tgUInt4 f = d->getBuiltIn(tgcFoundryConstraintGroupType, 0);
    EXPECT_TRUE(d->isUnique(f));
    EXPECT_TRUE(d->isBuiltIn(f));
    const tgUInt4 u = d->getUserDefined();
    const tgUInt4 dflt = d->getDefault(0);
    EXPECT_EQ(d->findDefault(), dflt);
    EXPECT_EQ(d->getNumUsed(), 4u);
    // A destroyed entry is no longer cached.
    d->destroy(u);
    EXPECT_EQ(d->findUserDefined(), tgNullIndex);
    EXPECT_NE(d->getUserDefined(), tgNullIndex);
    db->purge();
    EXPECT_EQ(session->getRefCount(session->getImplicitRow()), 0u);
}

// Groups with owners are found by owner, table and domain through the hash
// of their definition; owner-less groups and groups of the user-defined
// definition never are.
TEST_F(ConstraintGroupDefFixture, OwnerHash)
{
    GroupDB* db = new GroupDB;
    tgConstraintGroupDefDBTbl* d = db->defs();
    const tgUInt4 dflt = d->getDefault(0);
    const tgUInt4 user = d->getUserDefined();
    const tgUInt4 before = db->addGroup(dflt, 5, 1, 1);
    db->addGroup(dflt);
    db->addGroup(user, 9, 1, 1);
    EXPECT_EQ(d->find(dflt, 5, 1, tgDomain(tgcBlockDomain)), before);
    EXPECT_EQ(d->find(dflt, 5, 1, tgDomain(tgcOccDomain)), tgNullIndex);
    EXPECT_EQ(d->find(dflt, 5, 2, tgDomain(tgcBlockDomain)), tgNullIndex);
    EXPECT_EQ(d->find(user, 9, 1, tgDomain(tgcBlockDomain)), tgNullIndex);
    EXPECT_EQ(d->getRefCount(dflt), 2u);
    // Once built, the hash follows every group added and removed; the same
    // owner index in another domain or table is another key.
    std::vector<tgUInt4> made;
    for (tgUInt4 o = 0; o < 40; o++)
        made.push_back(db->addGroup(dflt, o << 20, o % 3, o % 4));
    for (tgUInt4 o = 0; o < 40; o++)
        EXPECT_EQ(d->find(dflt, o << 20, o % 3, tgDomain(static_cast<tgDomainEnum>(o % 4))), made[o]) << o;
    db->removeGroup(before);
    for (tgUInt4 g : made)
        db->removeGroup(g);
    EXPECT_EQ(d->find(dflt, 0, 0, tgDomain(tgcNoDomain)), tgNullIndex);
    EXPECT_EQ(d->getRefCount(dflt), 1u);
    db->purge();
}

TEST(tgConstraintGroupHashTbl, EmptiedTableShrinksTo32Slots)
{
    struct Keys : tgConstraintGroupOwnerKeys {
        tgUInt4 getNumGroupEntries() const override { return 100; }
        bool isLiveGroup(tgUInt4) const override { return true; }
        bool hasGroupOwner(tgUInt4) const override { return true; }
        tgUInt4 getGroupOwner(tgUInt4 g) const override { return g * 7; }
        tgUInt4 getGroupOwnerTbl(tgUInt4) const override { return 3; }
        tgDomain getGroupOwnerDomain(tgUInt4) const override { return tgDomain(tgcBlockDomain); }
        tgUInt4 getGroupDef(tgUInt4) const override { return 0; }
    } keys;
    tgConstraintGroupHashTbl h(keys);
    EXPECT_EQ(h.getSize(), 32u);
    for (tgUInt4 g = 0; g < 40; g++)
        h.add(g);
    EXPECT_EQ(h.getSize(), 128u);
    EXPECT_EQ(h.find(7 * 39, 3, tgDomain(tgcBlockDomain)), 39u);
    EXPECT_EQ(tgConstraintGroupHashTbl::makeKey(5, 3, tgDomain(tgcOccDomain)), (3u << 26) | (2u << 24) | 5u);
    for (tgUInt4 g = 0; g < 40; g++)
        h.remove(g);
    EXPECT_EQ(h.getSize(), 32u);
    EXPECT_EQ(h.getCount(), 0u);
    EXPECT_EQ(h.getDeleted(), 0u);
}

TEST_F(ConstraintGroupDefFixture, UndoOfADestroyedCopy)
{
    tgConstraintGroupDef* u = userDef("u", {27, A | 7}, {0, 3}, 1);
    GroupDB* db = new GroupDB;
    db->setUndoMgr(new tgUndoMgr(db));
    tgUndoMgr* mgr = db->getUndoMgr();
    mgr->enable(1, tgcUndoModelPostCheckpoint);
    tgConstraintGroupDefDBTbl* d = db->defs();
    const tgUInt4 e = d->findOrCopy(u->getIndex(), 1);
    mgr->setCp(1);
    d->destroy(e);
    EXPECT_EQ(session->getRefCount(u->getIndex()), 0u);
    mgr->setCp(2);
    mgr->undo();
    const tgUInt4 back = d->findCopyOf(u->getIndex());
    ASSERT_NE(back, tgNullIndex);
    EXPECT_TRUE(d->isEqual(back, u->getIndex(), session));
    EXPECT_TRUE(d->isUnique(back));
    EXPECT_EQ(d->getFirstUser(back), tgNullIndex);
    EXPECT_EQ(session->getRefCount(u->getIndex()), 1u);
    db->purge();
}

// A copy read back whose session definition of the same name has other
// lists: both sides take the union, and stay unique only if both were. A
// name the session lacks becomes a session definition with the copy's
// flags.
TEST_F(ConstraintGroupDefFixture, ReadMergesCopiesWithTheSession)
{
    TempDir dir;
    const std::string path = dir.file("cgroups.db");
    tgConstraintGroupDef* m = userDef("merged", {27, 179}, {0}, 1);
    tgConstraintGroupDef* l = userDef("lost", {32}, {1}, 1);
    {
        GroupDB* db = new GroupDB('w');
        db->addGroup(db->defs()->findOrCopy(m->getIndex(), 0));
        db->addGroup(db->defs()->findOrCopy(l->getIndex(), 0));
        db->defs()->getImplicit();
        db->save(tgString(path.c_str()));
        db->purge();
    }
    // While the file is closed the session's definition changes and the
    // other one goes.
    const tgManagedType t[2] = {tgObjectDefTblUtil::fromRaw(4), tgObjectDefTblUtil::fromRaw(27)};
    session->setObjTypes(m->getIndex(), 2, t);
    const tgUInt4 kinds[1] = {3};
    session->setDbTypes(m->getIndex(), 1, kinds);
    session->setUnique(m->getIndex(), 0);
    l->destroy();

    Recorder rec;
    rec.install();
    GroupDB* back = new GroupDB('r');
    back->open(tgString(path.c_str()));
    tgConstraintGroupDefDBTbl* d = back->defs();
    const tgUInt4 e = d->findByName(tgString("merged"));
    ASSERT_NE(e, tgNullIndex);
    EXPECT_EQ(d->getSessionRow(e), m->getIndex());
    tgManagedTypeArray owners;
    m->getAllowedOwners(owners);
    // The copy's values first, then the session's that it lacked.
    EXPECT_EQ(rawTypes(owners), (std::vector<tgUInt4>{27, 179, 4}));
    tgSubset<tgDBType> dbs;
    m->getAllowedDatabases(dbs);
    EXPECT_EQ(rawDbs(dbs), (std::vector<tgUInt4>{0, 3}));
    EXPECT_TRUE(d->isEqual(e, m->getIndex(), session));
    EXPECT_FALSE(m->isUniqueInDB());
    EXPECT_FALSE(d->isUnique(e));
    tgConstraintGroupDef* again = tgConstraintGroupDef::find(tgString("lost"));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isBuiltIn());
    EXPECT_TRUE(again->isUniqueInDB());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate 0", "postCreate " + std::to_string(again->getIndex()),
                                                  "endCreate " + std::to_string(again->getIndex())}));
    EXPECT_EQ(session->getRefCount(session->getImplicitRow()), 1u);
    EXPECT_EQ(d->findImplicit(), d->findByName(tgString("tgImplicit")));
    back->purge();
    EXPECT_EQ(session->getRefCount(m->getIndex()), 0u);
    EXPECT_EQ(session->getRefCount(session->getImplicitRow()), 0u);
}

// The session's unique flag reaches the copies of open databases; each copy
// records the change as a modification.
TEST_F(ConstraintGroupDefFixture, UniqueFlagReachesTheCopies)
{
    tgConstraintGroupDef* u = userDef("u", {27}, {0});
    GroupDB* db = new GroupDB;
    const tgUInt4 e = db->defs()->findOrCopy(u->getIndex(), 0);
    EXPECT_FALSE(db->defs()->isUnique(e));
    db->setModified(false);
    session->setUnique(u->getIndex(), 1);
    EXPECT_TRUE(u->isUniqueInDB());
    EXPECT_TRUE(db->defs()->isUnique(e));
    EXPECT_TRUE(db->isModified());
    session->setUnique(u->getIndex(), 0);
    EXPECT_FALSE(db->defs()->isUnique(e));
    db->purge();
}
