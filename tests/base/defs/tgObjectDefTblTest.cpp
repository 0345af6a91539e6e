// Definition tables shared by the session and copied per database: copies,
// reference counts, reconciliation when a database is read, undo of copies,
// propagation of session changes, and damaged undo records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObjectDefTbl.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgSubset.h"
#include "tgTestKinds.h"

namespace Tesselgrid_4 {
struct TestDef;
template <>
struct tgObserverTraits<TestDef> {
    static constexpr tgObserverKindEnum kind = tgcDefObserverKind;
};
}  // namespace Tesselgrid_4

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

// Users of the definitions: column 771 holds the definition row each uses.
typedef ColumnTbl<tgIndexMemTbl> UserTbl;

const tgTestKind& defKind();

class DefDB : public tgTestDB {
public:
    explicit DefDB(char mode = 'w') : tgTestDB(defKind(), mode) {}
    tgObjectDefDBTbl<TestDef>* defs() { return tgObjectDefDBTbl<TestDef>::get(this, 1); }
    UserTbl* users() { return static_cast<UserTbl*>(createDataTbl(0, 0)); }
    tgUInt4 addUser(tgUInt4 def)
    {
        UserTbl* u = users();
        tgUInt4 i = u->alloc();
        u->column.set(i, def);
        u->postCreate(i, 1);
        return i;
    }
};

}  // namespace

namespace Tesselgrid_4 {
template <>
struct tgObjectDefTraits<TestDef> {
    static constexpr tgUInt8 tocID = 38;
    static constexpr tgUInt4 userDataType = 0;
    static tgUInt4 sessionSlot()
    {
        static tgUInt4 slot = tgSessionData::get()->addDataTbl(1000, 0x7FF0);
        return slot;
    }
    static tgUInt4 dbSlot(tgDatabase* db) { return dynamic_cast<DefDB*>(db) ? 1 : tgNullIndex; }
    static tgDataTbl* makeSessionTbl(tgSessionData* s, tgUInt4 slot)
    {
        return new tgObjectDefTbl<TestDef>(s, slot, tgType(tgcFlatGroupDefType));
    }
    static void destroyUsingDef(tgDataTbl* t, tgUInt4 def)
    {
        UserTbl* u = static_cast<UserTbl*>(t);
        for (tgUInt4 i = 0; i < u->getNumUsed(); i++)
            if (!u->isDeleted(i) && u->column.get(i) == def) {
                u->preDestroy(i, 1);
                u->free(i);
            }
    }
};
}  // namespace Tesselgrid_4

namespace {

// Users in slot 0 (and every slot but 1), the definitions in slot 1.
const tgTestKind& defKind()
{
    static const tgTestKind kind =
        tgTestKind(tgcWaferDBType)
            .schemaRev(3)
            .slot(12, tgTable<UserTbl>(tgSlot, tgSlotID))
            .slot(38, tgTable<tgObjectDefDBTbl<TestDef>>(tgSlot, tgType(tgcFlatGroupDefType)))
            .otherSlots(tgTable<UserTbl>(tgSlot, tgSlotID))
            .purgeFirst({1});
    return kind;
}

typedef tgObjectDefTbl<TestDef> SessionTbl;

// Records what the definition tables tell their dispatcher.
class RecordingDispatcher : public tgObserverDispatcher<TestDef> {
public:
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned i) override { add("preDestroy", i); }
    void dispatchPostCreateObservers(tgDataTbl*, unsigned i) override { add("postCreate", i); }
    void dispatchOnConflictObservers(const tgString& name, tgType) override
    {
        log.push_back(std::string("conflict ") + name.getData());
    }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginCreate", i); }
    void dispatchEndCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("endCreate", i); }
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginDestroy", i); }
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("endDestroy", i); }
    void add(const char* what, unsigned i) { log.push_back(what + std::string(" ") + std::to_string(i)); }
    void install() { slot().ptr = static_cast<tgObserverDispatcher<TestDef>*>(this); }
    std::vector<std::string> log;
};

struct ObjectDefFixture : ::testing::Test {
    ObjectDefFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        session = SessionTbl::get();
    }
    // A session definition.
    tgUInt4 define(const char* name, std::vector<tgUInt4> types, std::vector<tgUInt4> dbs, int builtIn = 0)
    {
        tgArray<tgManagedType> t;
        for (tgUInt4 v : types)
            t.append(tgObjectDefTblUtil::fromRaw(v));
        tgArray<tgUInt4> d;
        for (tgUInt4 v : dbs)
            d.append(v);
        const tgUInt8 ref = session->getDatabase()->createStringTbl()->add(name);
        return session->allocNew(ref, t, d, builtIn, session->getType());
    }
    static std::vector<tgUInt4> types(const tgBaseObjectDefTbl<TestDef>* t, tgUInt4 i)
    {
        tgArray<tgManagedType> a;
        t->getObjTypes(i, a);
        std::vector<tgUInt4> out;
        for (tgUInt4 k = 0; k < a.getNumElements(); k++)
            out.push_back(tgObjectDefTblUtil::rawOf(a[k]));
        return out;
    }
    static std::vector<tgUInt4> dbTypes(const tgBaseObjectDefTbl<TestDef>* t, tgUInt4 i)
    {
        tgArray<tgUInt4> a;
        t->getDbTypes(i, a);
        return std::vector<tgUInt4>(a.getElements(), a.getElements() + a.getNumElements());
    }
    static std::string name(const tgBaseObjectDefTbl<TestDef>* t, tgUInt4 i)
    {
        tgString s;
        t->getName(i, s);
        return s.getData();
    }
    SessionTbl* session;
};

TEST_F(ObjectDefFixture, CopyCountsReferencesAndPurgeReleasesThem)
{
    const tgUInt4 a = define("a", {3, 4}, {1}, 1);
    DefDB* db = new DefDB('w');
    const tgUInt4 c = db->defs()->copyFromSession(a, 0);
    EXPECT_EQ(name(db->defs(), c), "a");
    EXPECT_EQ(types(db->defs(), c), (std::vector<tgUInt4>{3, 4}));
    EXPECT_EQ(dbTypes(db->defs(), c), (std::vector<tgUInt4>{1}));
    EXPECT_TRUE(db->defs()->isBuiltIn(c));
    EXPECT_EQ(db->defs()->getSessionRow(c), a);
    EXPECT_EQ(db->defs()->getFirstUser(c), tgNullIndex);
    EXPECT_EQ(db->defs()->getRefCount(c), 0u);
    EXPECT_EQ(session->getRefCount(a), 1u);
    // A copy is not a change of the database.
    EXPECT_FALSE(db->isModified());

    DefDB* other = new DefDB('w');
    other->defs()->copyFromSession(a, 0);
    EXPECT_EQ(session->getRefCount(a), 2u);
    other->purge();
    EXPECT_EQ(session->getRefCount(a), 1u);
    db->defs()->destroy(c);
    EXPECT_EQ(session->getRefCount(a), 0u);
    db->purge();
}

TEST_F(ObjectDefFixture, EqualityComparesInStoredOrder)
{
    const tgUInt4 a = define("a", {3, 4}, {1, 2});
    DefDB db;
    const tgUInt4 c = db.defs()->copyFromSession(a, 0);
    struct Case {
        const char* what;
        std::vector<tgUInt4> types, dbs;
        int builtIn;
        bool equal;
    } cases[] = {
        {"same", {3, 4}, {1, 2}, 0, true},
        {"types reordered", {4, 3}, {1, 2}, 0, false},
        {"databases reordered", {3, 4}, {2, 1}, 0, false},
        {"fewer types", {3}, {1, 2}, 0, false},
        {"abstract vs concrete", {3 | tgManagedType::abstractBit, 4}, {1, 2}, 0, false},
        {"built-in differs", {3, 4}, {1, 2}, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const tgUInt4 s = define(k.what, k.types, k.dbs, k.builtIn);
        EXPECT_EQ(db.defs()->isEqual(c, s, session), k.equal);
    }
}

TEST_F(ObjectDefFixture, ReadReconcilesCopiesWithTheSession)
{
    TempDir dir;
    const std::string path = dir.file("defs.db");
    const tgUInt4 same = define("same", {3, 4}, {1});
    const tgUInt4 diff = define("diff", {3, 4}, {1});
    const tgUInt4 gone = define("gone", {7}, {2});
    const tgUInt4 bi = define("bi", {5}, {1}, 1);
    {
        DefDB* db = new DefDB('w');
        tgObjectDefDBTbl<TestDef>* d = db->defs();
        const tgUInt4 cs = d->copyFromSession(same, 0);
        const tgUInt4 cd = d->copyFromSession(diff, 0);
        d->copyFromSession(gone, 0);
        d->copyFromSession(bi, 0);
        db->addUser(cs);
        db->addUser(cd);
        db->addUser(cd);
        db->save(tgString(path.c_str()));
        db->purge();
    }
    EXPECT_EQ(session->getRefCount(same), 0u);
    // The session changes while the file is closed: "diff" is reordered,
    // "gone" is dropped and the built-in one gets other types.
    const tgManagedType reordered[2] = {tgObjectDefTblUtil::fromRaw(4), tgObjectDefTblUtil::fromRaw(3)};
    session->setObjTypes(diff, 2, reordered);
    session->destroy(gone);
    const tgManagedType nine = tgObjectDefTblUtil::fromRaw(9);
    session->setObjTypes(bi, 1, &nine);
    const tgUInt4 sessionRows = session->getNumUsed() - session->getNumDeleted();
    static RecordingDispatcher rec;
    rec.install();

    DefDB* back = new DefDB('r');
    back->open(tgString(path.c_str()));
    tgObjectDefDBTbl<TestDef>* d = back->defs();
    ASSERT_TRUE(d->isLinked());
    // Equal: shared, one reference more.
    const tgUInt4 cs = d->findByName(tgString("same"));
    ASSERT_NE(cs, tgNullIndex);
    EXPECT_EQ(d->getSessionRow(cs), same);
    EXPECT_EQ(session->getRefCount(same), 1u);
    // Unknown: made in the session, never built in, one reference.
    const tgUInt4 cg = d->findByName(tgString("gone"));
    ASSERT_NE(cg, tgNullIndex);
    const tgUInt4 sg = d->getSessionRow(cg);
    EXPECT_EQ(session->getNumUsed() - session->getNumDeleted(), sessionRows + 1);
    EXPECT_EQ(name(session, sg), "gone");
    EXPECT_FALSE(session->isBuiltIn(sg));
    EXPECT_EQ(session->getRefCount(sg), 1u);
    EXPECT_EQ(types(session, sg), (std::vector<tgUInt4>{7}));
    const std::string sgs = std::to_string(sg);
    // Only the conflict and the new session definition are announced, in
    // row order.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"conflict diff", "beginCreate 0", "postCreate " + sgs,
                                                 "endCreate " + sgs}));
    // Built in: linked without comparison.
    const tgUInt4 cb = d->findByName(tgString("bi"));
    ASSERT_NE(cb, tgNullIndex);
    EXPECT_EQ(d->getSessionRow(cb), bi);
    // Differing: the copy and its users go; the session keeps its own.
    EXPECT_EQ(d->findByName(tgString("diff")), tgNullIndex);
    EXPECT_EQ(session->getRefCount(diff), 0u);
    EXPECT_EQ(types(session, diff), (std::vector<tgUInt4>{4, 3}));
    UserTbl* u = back->users();
    EXPECT_EQ(u->getNumUsed() - u->getNumDeleted(), 1u);
    EXPECT_EQ(back->getFlags2() & tgDatabase::appDefConflictFlag, 0u);
    back->purge();
    EXPECT_EQ(session->getRefCount(same), 0u);
}

TEST_F(ObjectDefFixture, SessionSettersReachLinkedCopies)
{
    const tgUInt4 a = define("a", {3}, {1});
    DefDB db1, db2;
    const tgUInt4 c1 = db1.defs()->copyFromSession(a, 0);
    const tgUInt4 c2 = db2.defs()->copyFromSession(a, 0);
    const tgManagedType t[2] = {tgObjectDefTblUtil::fromRaw(8), tgObjectDefTblUtil::fromRaw(9)};
    session->setObjTypes(a, 2, t);
    const tgUInt4 dbs[1] = {5};
    session->setDbTypes(a, 1, dbs);
    session->setBuiltInType(a, 1);
    for (DefDB* db : {&db1, &db2}) {
        const tgUInt4 c = db == &db1 ? c1 : c2;
        EXPECT_EQ(types(db->defs(), c), (std::vector<tgUInt4>{8, 9}));
        EXPECT_EQ(dbTypes(db->defs(), c), (std::vector<tgUInt4>{5}));
        EXPECT_TRUE(db->defs()->isBuiltIn(c));
    }
}

TEST_F(ObjectDefFixture, UndoAndRedoOfACopy)
{
    const tgUInt4 a = define("a", {3 | tgManagedType::abstractBit, 4}, {1, 2});
    DefDB db;
    db.setUndoMgr(new tgUndoMgr(&db));
    tgUndoMgr* mgr = db.getUndoMgr();
    mgr->enable(1, tgcUndoModelPostCheckpoint);
    mgr->setCp(1);
    const tgUInt4 c = db.defs()->copyFromSession(a, 1);
    mgr->setCp(2);
    db.defs()->destroy(c);
    EXPECT_EQ(session->getRefCount(a), 0u);
    mgr->setCp(3);
    mgr->undo();
    const tgUInt4 r = db.defs()->findCopyOf(a);
    ASSERT_NE(r, tgNullIndex);
    EXPECT_EQ(name(db.defs(), r), "a");
    EXPECT_EQ(types(db.defs(), r), (std::vector<tgUInt4>{3 | tgManagedType::abstractBit, 4}));
    EXPECT_EQ(dbTypes(db.defs(), r), (std::vector<tgUInt4>{1, 2}));
    EXPECT_EQ(session->getRefCount(a), 1u);
    mgr->redo();
    EXPECT_EQ(db.defs()->findCopyOf(a), tgNullIndex);
    EXPECT_EQ(session->getRefCount(a), 0u);
    // Undoing twice removes the creation as well.
    mgr->undo();
    mgr->undo();
    EXPECT_EQ(db.defs()->findCopyOf(a), tgNullIndex);
}

// A destruction record whose type count is damaged is refused instead of
// driving a huge allocation.
TEST_F(ObjectDefFixture, DamagedUndoCountIsRefused)
{
    const tgUInt4 a = define("a", {3, 4}, {1});
    DefDB db;
    db.setUndoMgr(new tgUndoMgr(&db));
    tgUndoMgr* mgr = db.getUndoMgr();
    mgr->enable(1, tgcUndoModelPostCheckpoint);
    const tgUInt4 c = db.defs()->copyFromSession(a, 0);
    mgr->setCp(1);
    db.defs()->destroy(c);
    const tgUndoStack& s = mgr->getUndoStack();
    const tgUndoRec& rec = s.getTopRec();
    ASSERT_EQ(rec.type, 1u);
    // flags, session row, name (8-aligned), then the type count.
    unsigned char* base = s.getData()->getBuffer() + rec.dataOffset;
    const tgUInt8 nameAt = (rec.dataOffset + 8 + 7) & ~tgUInt8(7);
    tgUInt4* count = reinterpret_cast<tgUInt4*>(s.getData()->getBuffer() + nameAt + 8);
    ASSERT_EQ(*count, 2u);
    (void)base;
    *count = 0x40000000u;
    EXPECT_THROW_MSG(mgr->undo(), tgcCorruptedBaseTbl);
}

}  // namespace

TEST(tgSubset, AddKeepsOrderAndDuplicates)
{
    tgManagedTypeArray a;
    for (tgUInt4 v : {9u, 3u, 7u, 4u, 7u, 0x80000001u, 1u})
        a.add(tgObjectDefTblUtil::fromRaw(v));
    std::vector<tgUInt4> got;
    for (tgUInt4 i = 0; i < a.getNumElements(); i++)
        got.push_back(tgObjectDefTblUtil::rawOf(a[i]));
    EXPECT_EQ(got, (std::vector<tgUInt4>{1, 3, 4, 7, 7, 9, 0x80000001u}));
}
