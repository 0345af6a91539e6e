// Group definitions: purposes, look-up by name, the destroy and remove
// rules, and the read-time matching of database copies with the session.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgGroupDef.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgFixtureTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

// Stand-in for the group table: column 771 holds the definition row.
typedef ColumnTbl<tgIndexMemTbl> GroupsTbl;

// The groups in slot 0 (and every slot but 1), the definitions in slot 1.
const tgTestKind& groupKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(3)
                                       .slot(12, tgTable<GroupsTbl>(tgSlot, tgSlotID))
                                       .slot(38, tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .otherSlots(tgTable<GroupsTbl>(tgSlot, tgSlotID))
                                       .purgeFirst({1});
    return kind;
}

class GroupDB : public tgTestDB {
public:
    explicit GroupDB(char mode = 'w') : tgTestDB(groupKind(), mode) {}
    tgGroupDefDBTbl* defs() { return tgGroupDefDBTbl::get(this, 1); }
    GroupsTbl* groups() { return static_cast<GroupsTbl*>(createDataTbl(0, 0)); }
    // A group made under the copy of session definition s.
    tgUInt4 addGroup(tgUInt4 s)
    {
        const tgUInt4 d = defs()->findOrCopy(s, 0);
        GroupsTbl* g = groups();
        tgUInt4 i = g->alloc();
        g->column.set(i, d);
        g->postCreate(i, 1);
        defs()->addRef(d);
        return i;
    }
    tgUInt4 liveGroups() { return groups()->getNumUsed() - groups()->getNumDeleted(); }
};

void destroyGroupsUsing(tgDataTbl* t, tgUInt4 def)
{
    GroupsTbl* g = static_cast<GroupsTbl*>(t);
    for (tgUInt4 i = 0; i < g->getNumUsed(); i++)
        if (!g->isDeleted(i) && g->column.get(i) == def) {
            g->preDestroy(i, 1);
            g->free(i);
        }
}

struct GroupDefFixture : ::testing::Test {
    GroupDefFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgDatabase::dtIndexMap[tgcWaferDBType][16] = 1;
        tgDatabase::dtIndexMap[tgcWaferDBType][1] = 0;
        tgObjectDefTraits<tgGroupDef>::s_destroyUsingDef = destroyGroupsUsing;
        session = tgGroupDefTbl::get();
    }
    tgUInt4 define(const char* name, tgGroupDefSubTypeEnum kind, std::vector<tgUInt4> types,
                   std::vector<tgUInt4> dbs, int builtIn = 0)
    {
        std::vector<tgManagedType> t;
        for (tgUInt4 v : types)
            t.push_back(tgObjectDefTblUtil::fromRaw(v));
        const tgStringRef ref = session->getDatabase()->createStringTbl()->add(name);
        tgUInt4 i = session->preCreate(kind, ref, t.data(), tgUInt4(t.size()), dbs.data(), tgUInt4(dbs.size()),
                                       builtIn);
        session->postCreate(i, 1);
        return i;
    }
    tgGroupDef* handle(tgUInt4 i) { return static_cast<tgGroupDef*>(session->getObject(i)); }
    tgGroupDefTbl* session;
};

TEST(tgGroupPurposeType, NamesAndValues)
{
    const char* names[] = {"tgUnrestricted", "tgDiffNetPair", "tgMatchedNet",
                           "tgNet",          "tgNestedNet",   "tgSymmetricNet"};
    for (tgUInt4 v = 0; v < 6; v++) {
        SCOPED_TRACE(names[v]);
        EXPECT_EQ(static_cast<tgUInt4>(tgGroupPurposeType(tgString(names[v]))), v);
        EXPECT_STREQ(tgGroupPurposeType(static_cast<tgGroupPurposeTypeEnum>(v)).getName().getData(), names[v]);
    }
    for (const char* bad : {"tgnet", "", "tgNet ", "net"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW_MSG(tgGroupPurposeType p{tgString(bad)}, tgcInvalidGroupDefTypeName);
    }
}

TEST_F(GroupDefFixture, FindAndRead)
{
    const tgUInt4 a = define("myDef", tgcHierGroupDefSubType, {3, 0x80000005u}, {0, 1});
    // A session string that names no definition, and a name never seen.
    session->getDatabase()->createStringTbl()->add("justAString");
    EXPECT_EQ(tgGroupDef::find(tgString("justAString")), nullptr);
    EXPECT_EQ(tgGroupDef::find(tgString("neverSeen")), nullptr);
    tgGroupDef* g = tgGroupDef::find(tgString("myDef"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getIndex(), a);
    EXPECT_EQ(g->getType(), tgType(tgcHierGroupDefType));
    EXPECT_FALSE(g->isBuiltIn());
    tgString name;
    g->getName(name);
    EXPECT_STREQ(name.getData(), "myDef");
    tgManagedTypeArray types;
    g->getValidTypes(types);
    ASSERT_EQ(types.getNumElements(), 2u);
    EXPECT_EQ(tgObjectDefTblUtil::rawOf(types[0]), 3u);
    EXPECT_EQ(tgObjectDefTblUtil::rawOf(types[1]), 0x80000005u);
    tgSubset<tgDBType> dbs;
    g->getValidDatabases(dbs);
    ASSERT_EQ(dbs.getNumElements(), 2u);
    EXPECT_EQ(static_cast<tgDBTypeEnum>(dbs[1]), static_cast<tgDBTypeEnum>(1));
}

TEST_F(GroupDefFixture, DestroyRules)
{
    const tgUInt4 bi = define("bi", tgcFlatGroupDefSubType, {3}, {0}, 1);
    const tgUInt4 used = define("used", tgcFlatGroupDefSubType, {3}, {0});
    const tgUInt4 freeDef = define("free", tgcFlatGroupDefSubType, {3}, {0});
    GroupDB db;
    db.defs()->copyFromSession(used, 0);
    EXPECT_THROW_MSG(handle(bi)->destroy(), tgcUnableToDestroyBuiltInType);
    EXPECT_THROW_MSG(handle(used)->destroy(), tgcObjectDefHasReference);
    EXPECT_THROW_MSG(static_cast<tgGroupDef*>(static_cast<tgObject*>(tgSession::get()))->destroy(), tgcInvalidGroupDef);
    {
        GroupDB withUndo;
        withUndo.setUndoMgr(new tgUndoMgr(&withUndo));
        withUndo.getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
        EXPECT_THROW_MSG(handle(freeDef)->destroy(), tgcCannotDestroyDefUndo);
    }
    EXPECT_TRUE(session->isLive(freeDef));
    EXPECT_THROW_MSG(handle(freeDef)->destroy(), tgTest::tgNoError);
    EXPECT_FALSE(session->isLive(freeDef));
    EXPECT_EQ(tgGroupDef::find(tgString("free")), nullptr);
}

TEST_F(GroupDefFixture, RemoveRules)
{
    const tgUInt4 a = define("a", tgcFlatGroupDefSubType, {3}, {0});
    const tgUInt4 b = define("b", tgcFlatGroupDefSubType, {3}, {0});
    GroupDB db;
    tgObject* dbObj = db.getObject();
    // No copy: nothing happens.
    EXPECT_THROW_MSG(handle(a)->remove(dbObj), tgTest::tgNoError);
    db.addGroup(a);
    db.defs()->copyFromSession(b, 0);
    EXPECT_EQ(session->getRefCount(b), 1u);
    EXPECT_THROW_MSG(handle(a)->remove(dbObj), tgcObjectDefHasReference);
    EXPECT_NE(db.defs()->findCopyOf(a), tgNullIndex);
    EXPECT_THROW_MSG(handle(b)->remove(dbObj), tgTest::tgNoError);
    EXPECT_EQ(db.defs()->findCopyOf(b), tgNullIndex);
    EXPECT_EQ(session->getRefCount(b), 0u);
}

TEST_F(GroupDefFixture, UndoOfARemovedCopyKeepsItsSubKind)
{
    const tgUInt4 h = define("h", tgcHierGroupDefSubType, {3, 4}, {0, 2});
    GroupDB db;
    db.setUndoMgr(new tgUndoMgr(&db));
    tgUndoMgr* mgr = db.getUndoMgr();
    mgr->enable(1, tgcUndoModelPostCheckpoint);
    db.defs()->copyFromSession(h, 0);
    mgr->setCp(1);
    handle(h)->remove(db.getObject());
    EXPECT_EQ(session->getRefCount(h), 0u);
    mgr->setCp(2);
    mgr->undo();
    const tgUInt4 c = db.defs()->findCopyOf(h);
    ASSERT_NE(c, tgNullIndex);
    EXPECT_EQ(db.defs()->getSubKind(c), tgcHierGroupDefSubType);
    EXPECT_TRUE(db.defs()->isEqual(c, h, session));
    EXPECT_EQ(session->getRefCount(h), 1u);
}

// Copies that differ from the session's definition of their name are set
// aside, then dropped with their groups; the others are linked.
TEST_F(GroupDefFixture, ReadMatchesCopiesWithTheSession)
{
    TempDir dir;
    const std::string path = dir.file("groups.db");
    const tgUInt4 same = define("same", tgcFlatGroupDefSubType, {3}, {0});
    const tgUInt4 kind = define("kind", tgcFlatGroupDefSubType, {3}, {0});
    const tgUInt4 order = define("order", tgcFlatGroupDefSubType, {3, 4}, {0});
    {
        GroupDB* db = new GroupDB('w');
        db->addGroup(same);
        db->addGroup(kind);
        db->addGroup(order);
        db->addGroup(order);
        db->save(tgString(path.c_str()));
        db->purge();
    }
    EXPECT_EQ(session->getRefCount(order), 0u);
    // While the file is closed the session's definitions change.
    session->setRowType(kind, tgType(tgcHierGroupDefType));
    const tgManagedType swapped[2] = {tgObjectDefTblUtil::fromRaw(4), tgObjectDefTblUtil::fromRaw(3)};
    session->setObjTypes(order, 2, swapped);

    GroupDB* back = new GroupDB('r');
    back->open(tgString(path.c_str()));
    tgGroupDefDBTbl* d = back->defs();
    EXPECT_NE(d->findByName(tgString("same")), tgNullIndex);
    EXPECT_EQ(d->findByName(tgString("kind")), tgNullIndex);
    EXPECT_EQ(d->findByName(tgString("order")), tgNullIndex);
    EXPECT_EQ(session->getRefCount(same), 1u);
    EXPECT_EQ(session->getRefCount(kind), 0u);
    EXPECT_EQ(session->getRefCount(order), 0u);
    EXPECT_EQ(back->liveGroups(), 1u);
    EXPECT_EQ(back->getFlags2() & tgDatabase::appDefConflictFlag, 0u);
    back->purge();
}

}  // namespace
