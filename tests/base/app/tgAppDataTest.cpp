// Application values on the objects of a data table: one value table per
// definition kind, the default counting as no value, undo and redo, the
// table's item 258 in the database file, packing, and the reference lists
// that keep application pointers consistent with the objects they point at.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppDefTbl.h"
#include "tgAppPointerTbl.h"
#include "tgAppRefTbl.h"
#include "tgAvatarRefTbl.h"
#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBaseTbl.h"
#include "tgDiskTOC.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemory.h"
#include "tgLongPackedData.h"
#include "tgPackedTbl.h"
#include "tgPagedTestUtil.h"
#include "tgSparseBitTbl.h"
#include "tgSparseByteTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseVarArrayTbl.h"
#include "tgSparseVarTbl.h"
#include "tgTestDatabase.h"
#include "tgUndoMgr.h"
#include "tgFixtureTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

constexpr tgUInt4 waferDB = tgcWaferDBType;

struct AppDataFixture : ::testing::Test {
    AppDataFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
    }
    static void fill(AppDB& db, tgUInt4 slot, tgUInt4 n)
    {
        for (tgUInt4 i = 0; i < n; i++)
            db.items(slot)->create(0, tgInt4(i));
    }
    template <class T>
    static T* table(AppDB& db, tgAppDef* def, tgUInt4 slot = 0)
    {
        tgAppDataTbl* a = db.appData(slot);
        tgSparseMemTbl* t = a->getMemTbl(def->getRow());
        if (!t)
            t = a->addMemTbl(def->getRow());
        return dynamic_cast<T*>(t);
    }
    // Saves n objects of which objects first, first + step... hold
    // value(object) of the integer definition d.
    static void saveInts(const std::string& path, tgAppDef* d, tgUInt4 n, tgUInt4 first, tgUInt4 step,
                         const std::function<tgUInt4(tgUInt4)>& value)
    {
        AppDB db;
        fill(db, 0, n);
        for (tgUInt4 i = first; i < n; i += step)
            table<tgSparseIndexTbl>(db, d)->set(i, value(i));
        db.save(tgString(path.c_str()));
    }
    tgUndoMgr* enableUndo(AppDB& db)
    {
        db.setUndoMgr(new tgUndoMgr(&db));
        db.getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
        return db.getUndoMgr();
    }
    static tgUInt4 errorOf(const std::function<void()>& fn) { return tgFixtureTest::errorOf(fn); }
    // The references in target's list (source object, source table).
    static std::vector<std::pair<tgUInt4, tgUInt4>> refs(tgAppDataTbl* a, tgUInt4 target)
    {
        std::vector<std::pair<tgUInt4, tgUInt4>> out;
        const tgAppRefTbl* r = a->getRefTbl();
        for (tgUInt4 e = a->getFirstRef(target); r && e != tgNullIndex; e = r->getNext(e))
            out.emplace_back(r->getSource(e), r->getSourceTbl(e));
        return out;
    }
};

// ---------------------------------------------------------------- every kind

// One definition kind: how to make its definition and how to set and read a
// value through its value table. Values: 0 the default, 1 and 2 two others.
struct KindCase {
    const char* name;
    std::function<tgAppDef*()> define;
    std::function<void(tgSparseMemTbl*, tgUInt4 object, int value)> set;
    std::function<std::string(tgSparseMemTbl*, tgUInt4 object)> get;
    std::vector<std::string> shown;  // get's text of values 0, 1 and 2
    bool persistent;
};

const unsigned char dataDefault[4] = {1, 2, 3, 4};
const unsigned char dataValues[2][4] = {{9, 9, 9, 9}, {0, 0, 0, 0}};
const unsigned char varDefault[2] = {5, 6};
const unsigned char varValues[2][3] = {{7, 7, 7}, {8, 0, 8}};

std::string bytesText(const unsigned char* p, tgUInt4 n)
{
    std::string s;
    for (tgUInt4 i = 0; i < n; i++)
        s += std::to_string(p[i]) + ",";
    return s;
}

std::vector<KindCase> kindCases()
{
    const tgDomain none(tgcNoDomain);
    return {
        {"int", [=] { return tgAppDef::getInt("vInt", waferDB, 0, none, 1, 7); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             static_cast<tgSparseIndexTbl*>(t)->set(o, tgUInt4(v == 0 ? 7 : v == 1 ? 42 : -5));
         },
         [](tgSparseMemTbl* t, tgUInt4 o) {
             return std::to_string(tgInt4(static_cast<tgSparseIndexTbl*>(t)->get(o)));
         },
         {"7", "42", "-5"}, true},
        {"float", [=] { return tgAppDef::getFloat("vFloat", waferDB, 0, none, 1, 1.5f); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             static_cast<tgSparseVarTbl<float>*>(t)->set(o, v == 0 ? 1.5f : v == 1 ? 2.25f : -8.0f);
         },
         [](tgSparseMemTbl* t, tgUInt4 o) { return std::to_string(static_cast<tgSparseVarTbl<float>*>(t)->get(o)); },
         {std::to_string(1.5f), std::to_string(2.25f), std::to_string(-8.0f)}, true},
        {"string", [=] { return tgAppDef::getString("vString", waferDB, 0, none, 1, tgString("dflt")); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             static_cast<tgSparseStringTbl*>(t)->setString(o, tgString(v == 0 ? "dflt" : v == 1 ? "alpha" : "beta"));
         },
         [](tgSparseMemTbl* t, tgUInt4 o) { return std::string(static_cast<tgSparseStringTbl*>(t)->getString(o)); },
         {"dflt", "alpha", "beta"}, true},
        {"data", [=] { return tgAppDef::getData("vData", waferDB, 0, none, 1, 4, dataDefault); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             static_cast<tgSparseByteTbl*>(t)->set(o, v == 0 ? dataDefault : dataValues[v - 1]);
         },
         [](tgSparseMemTbl* t, tgUInt4 o) { return bytesText(static_cast<tgSparseByteTbl*>(t)->get(o), 4); },
         {"1,2,3,4,", "9,9,9,9,", "0,0,0,0,"}, true},
        {"var data", [=] { return tgAppDef::getVarData("vVar", waferDB, 0, none, 1, 2, varDefault); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             auto* x = static_cast<tgSparseVarArrayTbl<unsigned char>*>(t);
             if (v == 0)
                 x->set(o, 2, varDefault);
             else
                 x->set(o, 3, varValues[v - 1]);
         },
         [](tgSparseMemTbl* t, tgUInt4 o) {
             const tgByteString b = static_cast<tgSparseVarArrayTbl<unsigned char>*>(t)->get(o);
             return bytesText(b.bytes, b.length);
         },
         {"5,6,", "7,7,7,", "8,0,8,"}, true},
        {"time", [=] { return tgAppDef::getTime("vTime", waferDB, 0, none, 1, 100L); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             static_cast<tgSparseVarTbl<unsigned long long>*>(t)->set(o, v == 0 ? 100 : v == 1 ? 123456 : 1ull << 40);
         },
         [](tgSparseMemTbl* t, tgUInt4 o) {
             return std::to_string(static_cast<tgSparseVarTbl<unsigned long long>*>(t)->get(o));
         },
         {"100", "123456", std::to_string(1ull << 40)}, true},
        {"double", [=] { return tgAppDef::getDouble("vDouble", waferDB, 0, none, 1, 0.5); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             static_cast<tgSparseVarTbl<double>*>(t)->set(o, v == 0 ? 0.5 : v == 1 ? 1e10 : -0.25);
         },
         [](tgSparseMemTbl* t, tgUInt4 o) { return std::to_string(static_cast<tgSparseVarTbl<double>*>(t)->get(o)); },
         {std::to_string(0.5), std::to_string(1e10), std::to_string(-0.25)}, true},
        {"boolean", [=] { return tgAppDef::getBoolean("vBool", waferDB, 0, none, 1, 1); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) { static_cast<tgSparseBitTbl*>(t)->set(o, v == 0 ? 1 : 0); },
         [](tgSparseMemTbl* t, tgUInt4 o) { return std::to_string(static_cast<tgSparseBitTbl*>(t)->get(o)); },
         {"1", "0", "0"}, true},
        {"void pointer", [=] { return tgAppDef::getVoid("vVoid", waferDB, 0, none); },
         [](tgSparseMemTbl* t, tgUInt4 o, int v) {
             static_cast<tgSparseVarTbl<unsigned long long>*>(t)->set(o, v == 0 ? 0 : v == 1 ? 0xDEAD : 0xBEEF);
         },
         [](tgSparseMemTbl* t, tgUInt4 o) {
             return std::to_string(static_cast<tgSparseVarTbl<unsigned long long>*>(t)->get(o));
         },
         {"0", std::to_string(0xDEAD), std::to_string(0xBEEF)}, false},
    };
}

struct KindFixture : AppDataFixture {
    KindFixture() : cases(kindCases())
    {
        for (KindCase& c : cases)
            defs.push_back(c.define());
    }
    tgSparseMemTbl* tbl(AppDB& db, size_t k) { return table<tgSparseMemTbl>(db, defs[k]); }
    // Objects 1 and 5 hold value 1, object 7 was given the default, object
    // 9 value 2 and then the default again.
    void setValues(AppDB& db)
    {
        fill(db, 0, 20);
        for (size_t k = 0; k < cases.size(); k++) {
            tgSparseMemTbl* t = tbl(db, k);
            cases[k].set(t, 1, 1);
            cases[k].set(t, 5, 1);
            cases[k].set(t, 7, 0);
            cases[k].set(t, 9, 2);
            cases[k].set(t, 9, 0);
        }
    }
    void expectValues(AppDB& db, bool persistentOnly)
    {
        tgAppDataTbl* a = db.appData();
        tgUInt4 persistent = 0;
        for (size_t k = 0; k < cases.size(); k++) {
            SCOPED_TRACE(cases[k].name);
            const bool kept = cases[k].persistent || !persistentOnly;
            persistent += kept ? 1 : 0;
            tgSparseMemTbl* t = a->getMemTbl(defs[k]->getRow());
            if (!t) {
                EXPECT_FALSE(kept);
                continue;
            }
            for (tgUInt4 o : {1u, 5u, 2u, 7u, 9u})
                EXPECT_EQ(cases[k].get(t, o), cases[k].shown[kept && (o == 1 || o == 5) ? 1 : 0]) << o;
        }
        // A value equal to the default is no value.
        EXPECT_EQ(a->getNumAppDefs(1, tgDomain(tgcBlockDomain)), persistent);
        EXPECT_TRUE(a->hasAppDef(5, tgDomain(tgcBlockDomain)));
        EXPECT_FALSE(a->hasAppDef(7, tgDomain(tgcBlockDomain)));
        EXPECT_FALSE(a->hasAppDef(9, tgDomain(tgcBlockDomain)));
        EXPECT_EQ(a->getNumAppDefs(7, tgDomain(tgcBlockDomain)), 0u);
    }
    std::vector<KindCase> cases;
    std::vector<tgAppDef*> defs;
};

TEST_F(KindFixture, EveryKindSetReadAndDefaulted)
{
    AppDB db;
    setValues(db);
    expectValues(db, false);
    for (tgAppDef* d : defs)
        EXPECT_EQ(db.items()->hasAppData(d->getRow()), true);
}

TEST_F(KindFixture, EveryKindUndoneAndRedone)
{
    AppDB db;
    fill(db, 0, 20);
    tgUndoMgr* undo = enableUndo(db);
    undo->reset();
    for (size_t k = 0; k < cases.size(); k++) {
        tgSparseMemTbl* t = tbl(db, k);
        t->saveUndo(3, 2);
        cases[k].set(t, 3, 1);
    }
    undo->setCp(1);
    for (size_t k = 0; k < cases.size(); k++) {
        tgSparseMemTbl* t = tbl(db, k);
        t->saveUndo(3, 2);
        cases[k].set(t, 3, 2);
    }
    undo->setCp(2);
    undo->undo();
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(tbl(db, k), 3), cases[k].shown[1]) << cases[k].name;
    undo->undo();
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(tbl(db, k), 3), cases[k].shown[0]) << cases[k].name;
    EXPECT_FALSE(db.appData()->hasAppDef(3, tgDomain(tgcBlockDomain)));
    undo->redo();
    undo->redo();
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(tbl(db, k), 3), cases[k].shown[2]) << cases[k].name;
}

// A record of an application value whose table has lost its application
// data table makes the table again, as any value would; the value's column
// went with the old table, so the record itself has nothing to restore.
TEST_F(KindFixture, UndoMakesAMissingApplicationDataTable)
{
    AppDB db;
    fill(db, 0, 20);
    tgUndoMgr* undo = enableUndo(db);
    undo->reset();
    tgSparseMemTbl* t = tbl(db, 0);
    t->saveUndo(3, 2);
    cases[0].set(t, 3, 1);
    undo->setCp(1);
    db.items()->destroyAppData();
    ASSERT_EQ(db.items()->getAppDataTbl(), nullptr);
    undo->undo();
    ASSERT_NE(db.items()->getAppDataTbl(), nullptr);
    EXPECT_FALSE(db.items()->getAppDataTbl()->hasAppDef(3, tgDomain(tgcBlockDomain)));
}

TEST_F(KindFixture, EveryKindSavedAndReopened)
{
    TempDir dir;
    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        const std::string path = dir.file(level ? "compressed" : "plain");
        {
            AppDB db;
            db.setCompressionLevel(level);
            setValues(db);
            db.save(tgString(path.c_str()));
        }
        AppDB back('r');
        back.open(tgString(path.c_str()));
        ASSERT_NE(back.items()->getAppDataTbl(), nullptr);
        // Values of the definition that is not persistent stay behind.
        expectValues(back, true);
    }
}

// A file large enough to be opened lazily: the table and its values are
// read when the table is first asked for.
TEST_F(AppDataFixture, ValuesOfALazilyOpenedFileAreReadWithTheirTable)
{
    TempDir dir;
    const std::string path = dir.file("lazy");
    tgAppDef* d = tgAppDef::getInt("lazyInt", waferDB, 0, tgDomain(tgcNoDomain), 1, 0);
    saveInts(path, d, 60000, 0, 3, [](tgUInt4 i) { return i + 1; });
    AppDB back('r');
    back.open(tgString(path.c_str()));
    EXPECT_TRUE(back.isPartiallyLoaded());
    try {
        tgSparseIndexTbl* t = table<tgSparseIndexTbl>(back, d);
        for (tgUInt4 i = 0; i < 60000; i++)
            ASSERT_EQ(t->get(i), i % 3 ? 0u : i + 1) << i;
    } catch (const tgException& e) {
        FAIL() << e.getMsgId() << " " << (const char*)e.getMsg();
    }
}

TEST_F(KindFixture, EveryKindPackedAndUnpacked)
{
    AppDB db;
    setValues(db);
    tgAppDataTbl* a = db.appData();
    tgAvatarRefTbl avatars{tgDomain(tgcBlockDomain)};
    tgPackedTbl packed;
    a->packAppDefs(1, packed, avatars);
    a->packAppDefs(7, packed, avatars);  // holds only defaults: packs nothing
    tgLongPackedData data(packed.getPtr(0), packed.getUsed());
    tgUInt8 position = 0;
    a->unpackAppDefs(tgUInt4(cases.size()), 12, data, avatars, position);
    EXPECT_EQ(position, packed.getUsed());
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(tbl(db, k), 12), cases[k].shown[1]) << cases[k].name;
}

TEST_F(KindFixture, ValuesFollowTheirObjectsThroughDefragmentation)
{
    AppDB db;
    setValues(db);
    ItemTbl* items = db.items();
    items->destroy(0);
    items->destroy(3);
    items->defragment(1);
    // Objects 1, 5 and 7 are now 0, 3 and 5.
    tgAppDataTbl* a = db.appData();
    for (size_t k = 0; k < cases.size(); k++) {
        EXPECT_EQ(cases[k].get(tbl(db, k), 0), cases[k].shown[1]) << cases[k].name;
        EXPECT_EQ(cases[k].get(tbl(db, k), 3), cases[k].shown[1]) << cases[k].name;
        EXPECT_EQ(cases[k].get(tbl(db, k), 5), cases[k].shown[0]) << cases[k].name;
    }
    EXPECT_EQ(a->getNumAppDefs(0, tgDomain(tgcBlockDomain)), cases.size());
}

TEST_F(KindFixture, DestroyedObjectLosesItsValuesAndRemovedDefinitionItsSlot)
{
    AppDB db;
    setValues(db);
    tgAppDataTbl* a = db.appData();
    db.items()->destroy(1);
    EXPECT_FALSE(a->hasAppDef(1, tgDomain(tgcBlockDomain)));
    // A removed definition leaves its slot empty; later slots stay reachable.
    const tgUInt4 intSlot = a->getSlot(defs[0]->getRow());
    db.items()->destroyAppData(defs[0]->getRow());
    EXPECT_EQ(a->getSlotTbl(intSlot), nullptr);
    EXPECT_EQ(a->getMemTbl(defs[0]->getRow()), nullptr);
    EXPECT_FALSE(db.items()->hasAppData(defs[0]->getRow()));
    EXPECT_EQ(a->getNumAppDefs(5, tgDomain(tgcBlockDomain)), cases.size() - 1);
    tgAppDataMemIter it(a, tgcBooleanAppDefKind);
    EXPECT_NE(it.getNext(), nullptr);
    EXPECT_EQ(it.getNext(), nullptr);
    tgSparseMemTbl* again = a->addMemTbl(defs[0]->getRow());
    EXPECT_GT(a->getSlot(defs[0]->getRow()), intSlot);
    EXPECT_EQ(cases[0].get(again, 5), "7");
}

// ---------------------------------------------------------------- pointers

struct PointerFixture : AppDataFixture {
    PointerFixture()
    {
        const tgDomain none(tgcNoDomain);
        intra = tgAppDef::getIntra("pIntra", waferDB, 0, none, 1);
        intra2 = tgAppDef::getIntra("pIntra2", waferDB, 0, none, 1);
        scratch = tgAppDef::getIntra("pScratch", waferDB, 0, none, 0);
        inter = tgAppDef::getInter("pInter", waferDB, 0, none, 1);
    }
    tgAppIntraPointerTbl* intraTbl(AppDB& db, tgAppDef* d) { return table<tgAppIntraPointerTbl>(db, d); }
    tgAppInterPointerTbl* interTbl(AppDB& db) { return table<tgAppInterPointerTbl>(db, inter); }
    tgAppDef* intra;
    tgAppDef* intra2;
    tgAppDef* scratch;
    tgAppDef* inter;
};

TEST_F(PointerFixture, EveryPointerHasOneReferenceOnItsTarget)
{
    AppDB db;
    fill(db, 0, 10);
    fill(db, 4, 10);
    fill(db, 5, 10);
    tgAppDataTbl* own = db.appData(0);
    tgAppIntraPointerTbl* p = intraTbl(db, intra);
    p->set(1, 2);
    p->set(1, 2);
    EXPECT_EQ(refs(own, 2), (std::vector<std::pair<tgUInt4, tgUInt4>>{{1, 0}}));
    intraTbl(db, intra2)->set(1, 2);
    EXPECT_EQ(refs(own, 2).size(), 2u);

    // Re-pointing an inter-pointer from table 4 to table 5 moves its
    // reference, making table 5's application data.
    tgAppInterPointerTbl* q = interTbl(db);
    q->set(1, 3, 4, tgDomain(tgcBlockDomain));
    EXPECT_EQ(refs(db.items(4)->getAppDataTbl(), 3).size(), 1u);
    EXPECT_EQ(db.items(5)->getAppDataTbl(), nullptr);
    q->set(1, 6, 5, tgDomain(tgcBlockDomain));
    EXPECT_TRUE(refs(db.items(4)->getAppDataTbl(), 3).empty());
    EXPECT_EQ(db.items(4)->getAppDataTbl()->getRefTbl(), nullptr);
    EXPECT_EQ(refs(db.items(5)->getAppDataTbl(), 6), (std::vector<std::pair<tgUInt4, tgUInt4>>{{1, 0}}));

    // Destroying a target clears every pointer to it.
    db.items(0)->destroy(2);
    EXPECT_EQ(p->get(1), tgNullIndex);
    EXPECT_EQ(intraTbl(db, intra2)->get(1), tgNullIndex);
    db.items(5)->destroy(6);
    EXPECT_EQ(q->getTarget(1), tgNullIndex);
    EXPECT_FALSE(own->hasAppDef(1, tgDomain(tgcBlockDomain)));
    p->set(1, tgNullIndex);
    EXPECT_EQ(own->getRefTbl(), nullptr);
}

TEST_F(PointerFixture, InterPointersKeepTheirTargetsAcrossForms)
{
    AppDB db;
    fill(db, 0, 300);
    fill(db, 5, 10);
    tgAppInterPointerTbl* q = interTbl(db);
    q->set(7, 2, 5, tgDomain(tgcModDomain));
    q->set(250, 9, 5, tgDomain(tgcBlockDomain));
    const bool dense = q->isDense();
    q->convert();
    EXPECT_NE(q->isDense(), dense);
    q->convert();
    tgUInt4 t, tt;
    tgDomain d;
    ASSERT_TRUE(q->get(7, t, tt, d));
    EXPECT_EQ(t, 2u);
    EXPECT_EQ(tt, 5u);
    EXPECT_EQ(d, tgDomain(tgcModDomain));
    ASSERT_TRUE(q->get(250, t, tt, d));
    EXPECT_EQ(t, 9u);
    EXPECT_FALSE(q->get(8, t, tt, d));
}

TEST_F(PointerFixture, PointersResolveAfterSaveReopenAndDefragmentation)
{
    TempDir dir;
    const std::string path = dir.file("pointers");
    {
        AppDB db;
        fill(db, 0, 10);
        fill(db, 5, 10);
        db.items(0)->destroy(0);
        db.items(5)->destroy(1);
        intraTbl(db, intra)->set(4, 8);
        interTbl(db)->set(4, 6, 5, tgDomain(tgcBlockDomain));
        db.save(tgString(path.c_str()));
    }
    AppDB back('r');
    back.open(tgString(path.c_str()));
    // Defragmentation renumbers targets in the own table and in others.
    back.items(5)->defragment(1);
    back.items(0)->defragment(1);
    tgAppIntraPointerTbl* p = intraTbl(back, intra);
    tgAppInterPointerTbl* q = interTbl(back);
    EXPECT_EQ(p->get(3), 7u);
    EXPECT_EQ(q->getTarget(3), 5u);
    EXPECT_EQ(back.items(5)->value[5], 6);
    // The references came back with the pointers and were renumbered too.
    EXPECT_EQ(refs(back.appData(0), 7), (std::vector<std::pair<tgUInt4, tgUInt4>>{{3, 0}}));
    EXPECT_EQ(refs(back.appData(5), 5), (std::vector<std::pair<tgUInt4, tgUInt4>>{{3, 0}}));
    back.items(5)->destroy(5);
    back.items(0)->destroy(7);
    EXPECT_EQ(q->getTarget(3), tgNullIndex);
    EXPECT_EQ(p->get(3), tgNullIndex);
}

TEST_F(PointerFixture, OnlyPersistentReferencesAreSaved)
{
    TempDir dir;
    struct Case {
        const char* name;
        bool persistent, scratch;
        size_t refsBack;
    } cases[] = {
        {"persistent only", true, false, 1}, {"mixed", true, true, 1}, {"not persistent only", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        {
            AppDB db;
            fill(db, 0, 10);
            if (c.persistent)
                intraTbl(db, intra)->set(1, 5);
            if (c.scratch) {
                intraTbl(db, scratch)->set(2, 5);
                intraTbl(db, scratch)->set(3, 5);
            }
            db.save(tgString(path.c_str()));
            // Memory is as it was.
            EXPECT_EQ(refs(db.appData(), 5).size(), (c.persistent ? 1u : 0u) + (c.scratch ? 2u : 0u));
        }
        AppDB back('r');
        back.open(tgString(path.c_str()));
        tgAppDataTbl* a = back.appData();
        EXPECT_EQ(refs(a, 5).size(), c.refsBack);
        back.items()->destroy(5);
        if (c.persistent) {
            EXPECT_EQ(intraTbl(back, intra)->get(1), tgNullIndex);
        }
        EXPECT_EQ(a->getRefTbl(), nullptr);
    }
}

TEST_F(PointerFixture, LongReferenceListsAreIndexed)
{
    AppDB db;
    fill(db, 0, 200);
    tgAppIntraPointerTbl* p = intraTbl(db, intra);
    for (tgUInt4 s = 1; s <= 150; s++)
        p->set(s, 0);
    tgAppDataTbl* a = db.appData();
    EXPECT_EQ(db.getAppRefMap(), nullptr);
    // The first source is at the end of the list: the walk passes 100
    // references and indexes the list.
    p->set(1, tgNullIndex);
    ASSERT_NE(db.getAppRefMap(), nullptr);
    EXPECT_EQ(refs(a, 0).size(), 149u);
    p->set(151, 0);
    EXPECT_EQ(db.getAppRefMap()->getCount(), 150u);
    for (tgUInt4 s = 2; s <= 151; s++)
        p->set(s, tgNullIndex);
    EXPECT_EQ(db.getAppRefMap(), nullptr);
    EXPECT_EQ(a->getRefTbl(), nullptr);
}

// A multi-domain object's annotations move to another object: only values
// of module-domain definitions go along, and a moved pointer's reference
// names its new owner.
TEST_F(PointerFixture, ModuleDomainValuesMoveToAnotherObject)
{
    const tgDomain mod(tgcModDomain);
    tgAppDef* modInt = tgAppDef::getInt("mInt", waferDB, 0, mod, 1, 0);
    tgAppDef* modIntra = tgAppDef::getIntra("mIntra", waferDB, 0, mod, 1);
    tgAppDef* plainInt = tgAppDef::getInt("nInt", waferDB, 0, tgDomain(tgcNoDomain), 1, 0);
    AppDB db;
    fill(db, 0, 40);
    table<tgSparseIndexTbl>(db, modInt)->set(2, 11);
    table<tgSparseIndexTbl>(db, plainInt)->set(2, 12);
    intraTbl(db, modIntra)->set(2, 30);
    db.appData()->moveAppData(0, 2, 6);
    EXPECT_EQ(table<tgSparseIndexTbl>(db, modInt)->get(6), 11u);
    EXPECT_EQ(table<tgSparseIndexTbl>(db, modInt)->get(2), 0u);
    EXPECT_EQ(table<tgSparseIndexTbl>(db, plainInt)->get(2), 12u);
    EXPECT_EQ(intraTbl(db, modIntra)->get(6), 30u);
    EXPECT_EQ(intraTbl(db, modIntra)->get(2), tgNullIndex);
    EXPECT_EQ(refs(db.appData(), 30), (std::vector<std::pair<tgUInt4, tgUInt4>>{{6, 0}}));
}

// Undo and unpacking put intra-pointers back through their references, so a
// later destruction of the target clears them and they never name an object
// that reuses the target's index.
TEST_F(PointerFixture, UndoneAndUnpackedPointersKeepTheirReferences)
{
    AppDB db;
    fill(db, 0, 10);
    tgUndoMgr* undo = enableUndo(db);
    undo->reset();
    tgAppIntraPointerTbl* p = intraTbl(db, intra);
    p->saveUndo(1, 2);
    p->set(1, 4);
    undo->setCp(1);
    p->saveUndo(1, 2);
    p->set(1, tgNullIndex);
    undo->setCp(2);
    undo->undo();
    EXPECT_EQ(p->get(1), 4u);
    EXPECT_EQ(refs(db.appData(), 4).size(), 1u);
    undo->enable(0, tgcUndoModelPostCheckpoint);

    tgAvatarRefTbl avatars{tgDomain(tgcBlockDomain)};
    tgPackedTbl packed;
    db.appData()->packAppDefs(1, packed, avatars);
    p->set(1, tgNullIndex);
    tgLongPackedData data(packed.getPtr(0), packed.getUsed());
    tgUInt8 position = 0;
    db.appData()->unpackAppDefs(1, 2, data, avatars, position);
    EXPECT_EQ(p->get(2), 4u);

    db.items()->destroy(4);
    EXPECT_EQ(p->get(2), tgNullIndex);
    db.items()->create(0, 99);  // takes index 4 again
    EXPECT_EQ(p->get(2), tgNullIndex);
    EXPECT_EQ(p->get(1), tgNullIndex);
}

// ---------------------------------------------------------------- damaged files

// A count of definition records that the block cannot hold is refused
// before anything is allocated for it.
TEST_F(AppDataFixture, DefinitionCountBeyondTheBlockIsRefused)
{
    TempDir dir;
    const std::string path = dir.file("damaged");
    tgAppDef* d = tgAppDef::getInt("countProbe", waferDB, 0, tgDomain(tgcNoDomain), 1, 0);
    saveInts(path, d, 4, 2, 4, [](tgUInt4) { return 0x5A5A5A5Au; });
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The block: count 1, the name reference (4 or 8 bytes), then database
    // type, data type 0, kind word 0 and flags 3.
    const tgUInt4 tail[4] = {waferDB, 0, 0, 3};
    size_t at = std::string::npos;
    for (size_t r : {4u, 8u}) {
        for (size_t p = 0; p + 4 + r + sizeof(tail) <= bytes.size() && at == std::string::npos; p += 4) {
            tgUInt4 n;
            std::memcpy(&n, bytes.data() + p, 4);
            if (n == 1 && std::memcmp(bytes.data() + p + 4 + r, tail, sizeof(tail)) == 0)
                at = p;
        }
    }
    ASSERT_NE(at, std::string::npos);
    const tgUInt4 huge = 0x7FFFFFFF;
    std::memcpy(&bytes[at], &huge, 4);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    AppDB back('r');
    EXPECT_EQ(errorOf([&] {
                  back.open(tgString(path.c_str()));
                  back.items();
              }),
              tgUInt4(tgcCorruptedDatabase));
}

}  // namespace

namespace {

bool refusedBig = false;

bool refuseAbove16MiB(size_t size)
{
    refusedBig = refusedBig || size > (size_t(16) << 20);
    return size > (size_t(16) << 20);
}

// The offset of item id in the table section at s of the file behind window.
tgUInt8 sectionItem(tgLongMapWindow& window, tgUInt8 s, tgUInt8 id)
{
    tgBaseTbl reader(static_cast<tgIndexBaseMemTbl*>(nullptr), 0, 0);
    tgDiskTOC toc;
    tgLongMapMemoryLoc loc(&window, 0, s);
    reader.readDiskTOC(loc, toc);
    const tgUInt4 pos = toc.find(id);
    EXPECT_NE(pos, tgNullIndex) << id;
    return pos == tgNullIndex ? s : s + toc.getOffset(pos);
}

}  // namespace

// A compressed frame of the definitions block whose lengths reach past the
// block's item (though not past the file) is damage: decompression stops at
// the item, and the lengths size no memory.
TEST_F(AppDataFixture, CompressedDefinitionsEndWithTheirItem)
{
    TempDir dir;
    const std::string path = dir.file("bounded");
    tgAppDef* d = tgAppDef::getInt("boundedInt", waferDB, 0, tgDomain(tgcNoDomain), 1, 0);
    tgUInt8 tblID = 0;
    {
        AppDB db;
        db.setCompressionLevel(6);
        fill(db, 0, 60000);
        for (tgUInt4 i = 0; i < 60000; i += 3)
            table<tgSparseIndexTbl>(db, d)->set(i, i + 1);
        tblID = db.items(0)->getId();
        db.save(tgString(path.c_str()));
    }
    tgUInt8 frame = 0;
    {
        tgLongMapFile file(tgString(path.c_str()));
        file.open('r');
        {
            tgLongMapWindow window(file);
            tgDiskTOC toc;
            tgLongMapMemoryLoc loc(&window, 0, 8);
            toc.read(loc);
            const tgUInt8 tbl = toc.getOffset(toc.find(tblID));
            frame = (sectionItem(window, sectionItem(window, tbl, tgDataTbl::appDataID), tgAppDataTbl::appDefsID) + 7) &
                    ~tgUInt8(7);
        }
        file.close();
    }
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const tgUInt8 compressed = bytes.size() - frame - 16;
    const tgUInt8 length = tgLongPackedData::maxUncompressedSize(compressed);
    ASSERT_GT(length, tgUInt8(16) << 20);
    std::memcpy(&bytes[frame], &length, 8);
    std::memcpy(&bytes[frame + 8], &compressed, 8);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    refusedBig = false;
    tgMemory::setFailHook(refuseAbove16MiB);
    AppDB back('r');
    const tgUInt4 id = tgFixtureTest::errorOf([&] {
        back.open(tgString(path.c_str()));
        back.items(0);
    });
    tgMemory::setFailHook(nullptr);
    EXPECT_EQ(id, tgUInt4(tgcCorruptedDatabase));
    EXPECT_FALSE(refusedBig);
}
