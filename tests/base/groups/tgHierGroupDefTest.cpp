// Hierarchical group definitions: built-ins, create, list references,
// the sub-group check, copies into databases, reading back and undo.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFlatGroupDef.h"
#include "tgHierGroupDef.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgTestKinds.h"
#include "tgFixtureTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

// Items in slot 0 (and every slot but 1), the definitions in slot 1.
const tgTestKind& hierKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .schemaRev(3)
                                       .slot(12, tgTable<ItemTbl>(tgSlot))
                                       .slot(38, tgTable<tgGroupDefDBTbl>(tgSlot))
                                       .otherSlots(tgTable<ItemTbl>(tgSlot))
                                       .purgeFirst({1});
    return kind;
}

class HierDB : public tgTestDB {
public:
    explicit HierDB(char mode = 'w') : tgTestDB(hierKind(), mode) {}
    tgGroupDefDBTbl* defs() { return tgGroupDefDBTbl::get(this, 1); }
};

std::vector<tgUInt4> rawTypes(const tgGroupDef* d)
{
    tgManagedTypeArray a;
    d->getValidTypes(a);
    std::vector<tgUInt4> out;
    for (tgUInt4 k = 0; k < a.getNumElements(); k++)
        out.push_back(tgObjectDefTblUtil::rawOf(a[k]));
    return out;
}

std::vector<std::string> listNames(const tgHierGroupDef* d)
{
    tgGroupDefArray a;
    d->getValidGroupTypes(a);
    std::vector<std::string> out;
    for (tgUInt4 k = 0; k < a.getNumElements(); k++) {
        tgString n;
        a[k]->getName(n);
        out.push_back(n.getData());
    }
    return out;
}

struct HierGroupDefFixture : ::testing::Test {
    HierGroupDefFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgDatabase::dtIndexMap[tgcWaferDBType][16] = 1;
        session = tgGroupDefTbl::get();
    }
    tgFlatGroupDef* flat(const char* name)
    {
        return tgFlatGroupDef::create(tgString(name), tgManagedTypeArray(), tgSubset<tgDBType>());
    }
    tgGroupDefTbl* session;
};

const tgUInt4 groupType = 179;
const tgUInt4 netAbstract = tgManagedType::abstractBit | tgcNetType;

TEST_F(HierGroupDefFixture, BuiltIns)
{
    auto* u = static_cast<tgHierGroupDef*>(tgGroupDef::get(tgcUnrestrictedGroupPurposeType));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->getType(), tgType(tgcHierGroupDefType));
    EXPECT_TRUE(u->isBuiltIn());
    EXPECT_TRUE(u->isRecursive());
    EXPECT_TRUE(rawTypes(u).empty());
    EXPECT_TRUE(listNames(u).empty());
    EXPECT_EQ(session->getUnrestrictedRow(), u->getIndex());

    auto* n = static_cast<tgHierGroupDef*>(tgGroupDef::get(tgcNestedNetGroupPurposeType));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->isBuiltIn());
    EXPECT_FALSE(n->isRecursive());
    EXPECT_EQ(rawTypes(n), (std::vector<tgUInt4>{groupType}));
    EXPECT_EQ(listNames(n),
              (std::vector<std::string>{"tgDiffNetPair", "tgMatchedNet", "tgNet", "tgSymmetricNet"}));
    // Each listed built-in is referenced by the list.
    EXPECT_EQ(session->getRefCount(tgGroupDef::get(tgcNetGroupPurposeType)->getIndex()), 1u);
}

TEST_F(HierGroupDefFixture, CreateAddsTheGroupTypeInOrder)
{
    struct Case {
        const char* name;
        std::vector<tgUInt4> given, stored;
    } cases[] = {
        {"h1", {netAbstract}, {groupType, netAbstract}},
        {"h2", {}, {groupType}},
        {"h3", {3, 200, netAbstract}, {3, groupType, 200, netAbstract}},
        {"h4", {groupType, 3}, {groupType, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tgManagedTypeArray t;
        for (tgUInt4 v : c.given)
            t.append(tgObjectDefTblUtil::fromRaw(v));
        tgHierGroupDef* d = tgHierGroupDef::create(tgString(c.name), t, tgSubset<tgDBType>());
        EXPECT_EQ(rawTypes(d), c.stored);
        EXPECT_TRUE(d->isRecursive());
        EXPECT_FALSE(d->isBuiltIn());
    }
    EXPECT_THROW_MSG(tgHierGroupDef::create(tgString("tgNestedNet"), tgManagedTypeArray(), tgSubset<tgDBType>()),
                     tgcObjectDefExists);
}

TEST_F(HierGroupDefFixture, ListedDefinitionsAreReferencedPerEntry)
{
    tgFlatGroupDef* a = flat("a");
    tgGroupDefArray list;
    list.append(a);
    list.append(a);
    tgHierGroupDef* h =
        tgHierGroupDef::create(tgString("h"), tgManagedTypeArray(), tgSubset<tgDBType>(), list, 0);
    EXPECT_EQ(session->getRefCount(a->getIndex()), 2u);
    EXPECT_EQ(listNames(h), (std::vector<std::string>{"a", "a"}));
    EXPECT_THROW_MSG(a->destroy(), tgcObjectDefHasReference);
    const tgUInt4 ai = a->getIndex();
    h->destroy();
    EXPECT_EQ(session->getRefCount(ai), 0u);
    EXPECT_THROW_MSG(a->destroy(), tgTest::tgNoError);
}

TEST_F(HierGroupDefFixture, SubGroupCheck)
{
    tgFlatGroupDef* a = flat("a");
    tgFlatGroupDef* b = flat("b");
    tgGroupDefArray onlyA;
    onlyA.append(a);
    tgHierGroupDef* rec = tgHierGroupDef::create(tgString("rec"), tgManagedTypeArray(), tgSubset<tgDBType>(), onlyA, 1);
    tgHierGroupDef* non = tgHierGroupDef::create(tgString("non"), tgManagedTypeArray(), tgSubset<tgDBType>(), onlyA, 0);
    tgHierGroupDef* any = tgHierGroupDef::create(tgString("any"), tgManagedTypeArray(), tgSubset<tgDBType>());
    struct Case {
        tgGroupDef* def;
        tgGroupDef* sub;
        bool ok;
    } cases[] = {
        {rec, a, true}, {rec, b, false}, {rec, rec, true}, {non, non, false},
        {non, a, true}, {any, b, true},  {any, rec, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session->isValidGroupType(c.def->getIndex(), c.sub->getIndex()), c.ok);
}

TEST_F(HierGroupDefFixture, CopiesTravelWithTheFile)
{
    TempDir dir;
    const std::string path = dir.file("hier.db");
    tgFlatGroupDef* a = flat("a");
    // Listed definitions compare by content, so b must differ from a.
    tgManagedTypeArray three;
    three.add(tgObjectDefTblUtil::fromRaw(3));
    tgFlatGroupDef* b = tgFlatGroupDef::create(tgString("b"), three, tgSubset<tgDBType>());
    tgGroupDefArray ab;
    ab.append(a);
    ab.append(b);
    tgHierGroupDef* h = tgHierGroupDef::create(tgString("h"), tgManagedTypeArray(), tgSubset<tgDBType>(), ab, 0);
    tgHierGroupDef* same = tgHierGroupDef::create(tgString("same"), tgManagedTypeArray(), tgSubset<tgDBType>(), ab, 0);
    {
        HierDB* db = new HierDB('w');
        // Copying a hierarchical definition copies its listed ones first.
        const tgUInt4 c = db->defs()->copyFromSession(h->getIndex(), 0);
        db->defs()->copyFromSession(same->getIndex(), 0);
        EXPECT_NE(db->defs()->findCopyOf(a->getIndex()), tgNullIndex);
        EXPECT_NE(db->defs()->findCopyOf(b->getIndex()), tgNullIndex);
        EXPECT_TRUE(db->defs()->isEqual(c, h->getIndex(), session));
        db->save(tgString(path.c_str()));
        db->purge();
    }
    // "h" now lists the same definitions in the other order: a conflict.
    tgGroupDefTbl* st = session;
    const tgUInt4 hi = h->getIndex();
    const tgUInt4 swapped[2] = {b->getIndex(), a->getIndex()};
    tgGroupDefRows::setList(st, hi, swapped, 2);

    HierDB* back = new HierDB('r');
    back->open(tgString(path.c_str()));
    tgGroupDefDBTbl* d = back->defs();
    EXPECT_EQ(d->findByName(tgString("h")), tgNullIndex);
    const tgUInt4 cs = d->findByName(tgString("same"));
    ASSERT_NE(cs, tgNullIndex);
    EXPECT_EQ(d->getSessionRow(cs), same->getIndex());
    EXPECT_EQ(d->getSubKind(cs), tgcHierGroupDefSubType);
    back->purge();
}

TEST_F(HierGroupDefFixture, UndoRestoresTheList)
{
    tgFlatGroupDef* a = flat("a");
    tgGroupDefArray list;
    list.append(a);
    tgHierGroupDef* h = tgHierGroupDef::create(tgString("h"), tgManagedTypeArray(), tgSubset<tgDBType>(), list, 1);
    HierDB db;
    db.setUndoMgr(new tgUndoMgr(&db));
    tgUndoMgr* mgr = db.getUndoMgr();
    mgr->enable(1, tgcUndoModelPostCheckpoint);
    db.defs()->copyFromSession(h->getIndex(), 0);
    mgr->setCp(1);
    h->remove(db.getObject());
    EXPECT_EQ(db.defs()->findCopyOf(h->getIndex()), tgNullIndex);
    mgr->setCp(2);
    mgr->undo();
    const tgUInt4 c = db.defs()->findCopyOf(h->getIndex());
    ASSERT_NE(c, tgNullIndex);
    EXPECT_TRUE(db.defs()->isEqual(c, h->getIndex(), session));
    tgArray<tgUInt4> rows;
    tgGroupDefRows::getList(db.defs(), c, rows);
    ASSERT_EQ(rows.getNumElements(), 1u);
    EXPECT_EQ(db.defs()->getSessionRow(rows[0]), a->getIndex());
}

}  // namespace
