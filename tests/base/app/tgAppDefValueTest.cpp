// Values of application definitions on database objects through the
// definitions themselves: every kind set, read back, defaulted, undone and
// redone; the checks and their errors; notifications; the collections of
// definitions in use; pointers across save, reopen, defragmentation and
// string minimisation; removal; values moved between objects; and the
// repair of the pointers of a file read without the consistency mark.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppDefCollection.h"
#include "tgAppDefObserver.h"
#include "tgAppDefTbl.h"
#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgAppPointerTbl.h"
#include "tgAppRefTbl.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgDatabaseTbl.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgTypedAppDef.h"
#include "tgUndoMgr.h"
#include "tgFixtureTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

constexpr tgUInt4 waferDB = tgcWaferDBType;
const tgDomain none(tgcNoDomain);

// Items whose table may page its contents.
class PagingTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    bool mayPage() const override { return true; }
};

// Slots 0 and 1: items (data types 0 and 1); slot 2: items that may page.
const tgTestKind& valueKind()
{
    static const tgTestKind kind = tgTestKind(waferDB)
                                       .schemaRev(3, 4)
                                       .slot(12, tgTable<ItemTbl>(tgSlot))
                                       .slot(13, tgTable<ItemTbl>(tgSlot))
                                       .slot(14, tgTable<PagingTbl>(tgSlot))
                                       .otherSlots(tgTable<ItemTbl>(tgSlot));
    return kind;
}

class ValueDB : public tgTestDB {
public:
    explicit ValueDB(char mode = 'w') : tgTestDB(valueKind(), mode) {}
    ItemTbl* items(tgUInt4 slot = 0) { return table<ItemTbl>(slot); }
    // Item i of a slot, made (with all below it) when missing.
    tgObject* item(tgUInt4 i, tgUInt4 slot = 0)
    {
        while (items(slot)->getNumUsed() <= i)
            items(slot)->create(0, tgInt4(items(slot)->getNumUsed()));
        return items(slot)->getObject(i);
    }
};

// Counts the notifications of every definition.
class Counter : public tgVersionedObserver<tgAppDef, 0u> {
public:
    void onPreModify(tgObject*, tgAppDef*) override { pre++; }
    void onPostModify(tgObject*, tgAppDef*) override { post++; }
    int pre = 0;
    int post = 0;
};

std::string bytesText(const unsigned char* p, tgUInt4 n)
{
    std::string s;
    for (tgUInt4 i = 0; i < n; i++)
        s += std::to_string(p[i]) + ",";
    return s;
}

std::string objectText(const tgObject* o) { return o ? std::to_string(o->getIndex()) : "none"; }

// One kind: its definition, a setter of value v (0 the default, 1 and 2
// two others) and the text of the value read back. Pointer kinds point at
// item v + 1 of table 0 (intra) or table 1 (inter); value 0 is none.
struct Kind {
    const char* name;
    std::function<tgAppDef*()> define;
    std::function<void(tgAppDef*, ValueDB&, tgObject*, int)> set;
    std::function<std::string(tgAppDef*, tgObject*)> get;
    std::vector<std::string> shown;
    bool persistent;
};

const unsigned char dataDefault[4] = {1, 2, 3, 4};
const unsigned char dataValues[2][4] = {{9, 9, 9, 9}, {0, 0, 0, 0}};
const unsigned char varDefault[2] = {5, 6};
const unsigned char varValues[2][3] = {{7, 7, 7}, {8, 0, 8}};
int voidTargets[2];

// Definitions on the objects of `on` when given, else on the items of
// table 0.
std::vector<Kind> kinds(const tgAppObjectDef* on = nullptr)
{
    return {
        {"int", [on] { return tgAppDef::getInt("int", waferDB, 0, none, 1, 7, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) { d->setInt(o, v == 0 ? 7 : v == 1 ? 42 : -5); },
         [](tgAppDef* d, tgObject* o) { return std::to_string(d->getInt(o)); }, {"7", "42", "-5"}, true},
        {"float", [on] { return tgAppDef::getFloat("float", waferDB, 0, none, 1, 1.5f, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) { d->setFloat(o, v == 0 ? 1.5f : v == 1 ? 2.25f : -8.0f); },
         [](tgAppDef* d, tgObject* o) { return std::to_string(d->getFloat(o)); },
         {std::to_string(1.5f), std::to_string(2.25f), std::to_string(-8.0f)}, true},
        {"string", [on] { return tgAppDef::getString("string", waferDB, 0, none, 1, tgString("dflt"), on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) {
             d->setString(o, tgString(v == 0 ? "dflt" : v == 1 ? "alpha" : "beta"));
         },
         [](tgAppDef* d, tgObject* o) {
             tgString s;
             d->getString(o, s);
             return std::string(s.getData());
         },
         {"dflt", "alpha", "beta"}, true},
        {"intra-pointer", [on] { return tgAppDef::getIntra("intra", waferDB, 0, none, 1, on); },
         [](tgAppDef* d, ValueDB& db, tgObject* o, int v) { d->setIntra(o, v ? db.item(tgUInt4(v) + 1) : nullptr); },
         [](tgAppDef* d, tgObject* o) { return objectText(d->getIntra(o)); }, {"none", "2", "3"}, true},
        {"inter-pointer", [on] { return tgAppDef::getInter("inter", waferDB, 0, none, 1, on); },
         [](tgAppDef* d, ValueDB& db, tgObject* o, int v) {
             d->setInter(o, v ? db.item(tgUInt4(v) + 1, 1) : nullptr);
         },
         [](tgAppDef* d, tgObject* o) {
             tgObject* t = d->getInter(o);
             return t ? std::to_string(t->getDataTbl()->getDataType()) + ":" + objectText(t) : "none";
         },
         {"none", "1:2", "1:3"}, true},
        {"data", [on] { return tgAppDef::getData("data", waferDB, 0, none, 1, 4, dataDefault, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) { d->setData(o, v == 0 ? dataDefault : dataValues[v - 1]); },
         [](tgAppDef* d, tgObject* o) {
             unsigned char b[4] = {};
             d->getData(o, b);
             return bytesText(b, 4);
         },
         {"1,2,3,4,", "9,9,9,9,", "0,0,0,0,"}, true},
        {"variable data", [on] { return tgAppDef::getVarData("var", waferDB, 0, none, 1, 2, varDefault, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) {
             if (v == 0)
                 d->setVarData(o, 2, varDefault);
             else
                 d->setVarData(o, 3, varValues[v - 1]);
         },
         [](tgAppDef* d, tgObject* o) {
             unsigned char b[8] = {};
             const unsigned n = d->getVarDataSize(o);
             d->getVarData(o, b);
             return bytesText(b, n);
         },
         {"5,6,", "7,7,7,", "8,0,8,"}, true},
        {"time", [on] { return tgAppDef::getTime("time", waferDB, 0, none, 1, 100L, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) { d->setTime(o, v == 0 ? 100 : v == 1 ? 123456 : 1L << 40); },
         [](tgAppDef* d, tgObject* o) { return std::to_string(d->getTime(o)); },
         {"100", "123456", std::to_string(1L << 40)}, true},
        {"double", [on] { return tgAppDef::getDouble("double", waferDB, 0, none, 1, 0.5, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) { d->setDouble(o, v == 0 ? 0.5 : v == 1 ? 1e10 : -0.25); },
         [](tgAppDef* d, tgObject* o) { return std::to_string(d->getDouble(o)); },
         {std::to_string(0.5), std::to_string(1e10), std::to_string(-0.25)}, true},
        {"void pointer", [on] { return tgAppDef::getVoid("void", waferDB, 0, none, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) { d->setVoid(o, v ? &voidTargets[v - 1] : nullptr); },
         [](tgAppDef* d, tgObject* o) {
             void* p = d->getVoid(o);
             return std::string(p == nullptr ? "null" : p == &voidTargets[0] ? "first" : "second");
         },
         {"null", "first", "second"}, false},
        {"boolean", [on] { return tgAppDef::getBoolean("boolean", waferDB, 0, none, 1, 1, on); },
         [](tgAppDef* d, ValueDB&, tgObject* o, int v) { d->setBoolean(o, v == 0 ? 1 : 0); },
         [](tgAppDef* d, tgObject* o) { return std::to_string(d->getBoolean(o)); }, {"1", "0", "0"}, true},
    };
}

struct AppValueFixture : ::testing::Test {
    AppValueFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
    }
    static tgUndoMgr* enableUndo(ValueDB& db)
    {
        db.setUndoMgr(new tgUndoMgr(&db));
        db.getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
        db.getUndoMgr()->reset();
        return db.getUndoMgr();
    }
    static std::vector<tgAppDef*> namesOf(tgIter<tgAppDef> it)
    {
        std::vector<tgAppDef*> v;
        while (tgAppDef* d = it.getNext())
            v.push_back(d);
        return v;
    }
};

struct AppKindFixture : AppValueFixture {
    AppKindFixture() : cases(kinds())
    {
        for (Kind& k : cases)
            defs.push_back(k.define());
    }
    // Object 1 and 5 hold value 1, object 7 was given the default, object 9
    // value 2 and then the default again.
    void setValues(ValueDB& db)
    {
        db.item(12);
        for (size_t k = 0; k < cases.size(); k++) {
            cases[k].set(defs[k], db, db.item(1), 1);
            cases[k].set(defs[k], db, db.item(5), 1);
            cases[k].set(defs[k], db, db.item(7), 0);
            cases[k].set(defs[k], db, db.item(9), 2);
            cases[k].set(defs[k], db, db.item(9), 0);
        }
    }
    void expectValues(ValueDB& db, bool persistentOnly)
    {
        tgUInt4 kept = 0;
        for (size_t k = 0; k < cases.size(); k++) {
            SCOPED_TRACE(cases[k].name);
            const bool keeps = cases[k].persistent || !persistentOnly;
            kept += keeps ? 1 : 0;
            for (tgUInt4 o : {1u, 5u, 2u, 7u, 9u})
                EXPECT_EQ(cases[k].get(defs[k], db.item(o)), cases[k].shown[keeps && (o == 1 || o == 5) ? 1 : 0])
                    << o;
        }
        // A value equal to the default is no value.
        EXPECT_EQ(db.item(1)->getAppDefs().getCount(), kept);
        EXPECT_TRUE(db.item(5)->hasAppDef());
        EXPECT_FALSE(db.item(7)->hasAppDef());
        EXPECT_TRUE(db.item(9)->getAppDefs().isEmpty());
    }
    std::vector<Kind> cases;
    std::vector<tgAppDef*> defs;
};

TEST_F(AppKindFixture, EveryKindSetReadDefaultedUndoneAndRedone)
{
    ValueDB db;
    setValues(db);
    expectValues(db, false);

    tgUndoMgr* undo = enableUndo(db);
    tgObject* o = db.item(3);
    for (size_t k = 0; k < cases.size(); k++)
        cases[k].set(defs[k], db, o, 1);
    undo->setCp(1);
    for (size_t k = 0; k < cases.size(); k++)
        cases[k].set(defs[k], db, o, 2);
    undo->setCp(2);
    undo->undo();
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(defs[k], o), cases[k].shown[1]) << cases[k].name;
    undo->undo();
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(defs[k], o), cases[k].shown[0]) << cases[k].name;
    EXPECT_FALSE(o->hasAppDef());
    undo->redo();
    undo->redo();
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(defs[k], o), cases[k].shown[2]) << cases[k].name;

    // destroy is undone too.
    for (tgAppDef* d : defs)
        d->destroy(o);
    undo->setCp(3);
    EXPECT_FALSE(o->hasAppDef());
    undo->undo();
    for (size_t k = 0; k < cases.size(); k++)
        EXPECT_EQ(cases[k].get(defs[k], o), cases[k].shown[2]) << cases[k].name;
}

TEST_F(AppKindFixture, EveryPersistentKindSavedAndReopened)
{
    TempDir dir;
    const std::string path = dir.file("kinds");
    {
        ValueDB db;
        setValues(db);
        db.save(tgString(path.c_str()));
    }
    ValueDB back('r');
    back.open(tgString(path.c_str()));
    expectValues(back, true);
}

// Values on application objects. Every table of application objects has
// the same data type, so undo has to find the table by its slot: the values
// of the second table must come back there and nowhere else.
TEST_F(AppValueFixture, ValuesOnApplicationObjectsAreUndoneAndRedone)
{
    ValueDB db;
    tgAppObjectDef* pin = tgAppObjectDef::get("uPin");
    tgAppObjectDef* net = tgAppObjectDef::get("uNet");
    tgAppDef* pinNum = tgAppDef::getInt("uPinNum", waferDB, 0, none, 1, 0, pin);
    std::vector<tgAppObject*> pins, nets;
    for (int i = 0; i < 4; i++) {
        pins.push_back(tgAppObject::create(db.getObject(), pin));
        nets.push_back(tgAppObject::create(db.getObject(), net));
    }
    pinNum->setInt(pins[1], 5);
    std::vector<Kind> cases = kinds(net);
    std::vector<tgAppDef*> defs;
    for (Kind& k : cases) {
        // Intra pointers stay within the table: value v points at net v + 1.
        if (std::string(k.name) == "intra-pointer")
            k.set = [&nets](tgAppDef* d, ValueDB&, tgObject* o, int v) {
                d->setIntra(o, v ? nets[size_t(v) + 1] : nullptr);
            };
        defs.push_back(k.define());
    }
    tgObject* o = nets[1];
    const auto expect = [&](int v, const char* step) {
        SCOPED_TRACE(step);
        for (size_t k = 0; k < cases.size(); k++)
            EXPECT_EQ(cases[k].get(defs[k], o), cases[k].shown[v]) << cases[k].name;
        EXPECT_EQ(o->hasAppDef(), v != 0);
        EXPECT_FALSE(nets[0]->hasAppDef());
        EXPECT_EQ(pinNum->getInt(pins[1]), 5);
    };
    const auto setAll = [&](int v) {
        for (size_t k = 0; k < cases.size(); k++)
            cases[k].set(defs[k], db, o, v);
    };

    tgUndoMgr* undo = enableUndo(db);
    setAll(1);
    undo->setCp(1);
    setAll(2);
    undo->setCp(2);
    for (tgAppDef* d : defs)
        d->destroy(o);
    undo->setCp(3);
    expect(0, "removed");
    undo->undo();
    expect(2, "removal undone");
    undo->undo();
    expect(1, "change undone");
    undo->undo();
    expect(0, "first values undone");
    undo->redo();
    expect(1, "first values redone");
    undo->redo();
    expect(2, "change redone");
    undo->redo();
    expect(0, "removal redone");

    // The object itself destroyed with its values: undo brings both back.
    setAll(1);
    undo->setCp(4);
    const tgUInt4 index = o->getIndex();
    tgAppObjectTbl* tbl = static_cast<tgAppObjectTbl*>(o->getDataTbl());
    nets[1]->destroy();
    undo->setCp(5);
    EXPECT_FALSE(tbl->isLive(index));
    undo->undo();
    ASSERT_TRUE(tbl->isLive(index));
    o = tbl->getObject(index);
    expect(1, "destruction undone");
}

TEST_F(AppValueFixture, DefaultsAndBitsAtTheEdges)
{
    ValueDB db;
    tgAppDef* count = tgAppDef::getInt("count", waferDB, 0, none, 1, 3);
    tgAppDef* var = tgAppDef::getVarData("bytes", waferDB, 0, none, 1, 2, varDefault);
    tgAppDef* flag = tgAppDef::getBoolean("flag", waferDB, 0, none, 1, 0);
    tgObject* o = db.item(4);

    count->setInt(o, 3);
    EXPECT_EQ(o->getAppDefs().getCount(), 0u);
    EXPECT_EQ(count->getInt(o), 3);

    // No bytes cannot be stored: the object reports the default.
    const unsigned char b[1] = {9};
    var->setVarData(o, 1, b);
    var->setVarData(o, 0, b);
    EXPECT_EQ(var->getVarDataSize(o), 2u);
    unsigned char out[2] = {};
    var->getVarData(o, out);
    EXPECT_EQ(bytesText(out, 2), "5,6,");

    flag->setBoolean(db.item(3), 1);
    flag->setBoolean(o, 2);
    EXPECT_EQ(flag->getBoolean(o), 1);
    EXPECT_EQ(flag->getBoolean(db.item(3)), 1);
    EXPECT_EQ(flag->getBoolean(db.item(2)), 0);
    EXPECT_EQ(flag->getBoolean(db.item(4)), 1);
    flag->setBoolean(o, 0);
    EXPECT_EQ(flag->getBoolean(db.item(3)), 1);
    EXPECT_EQ(o->getAppDefs().getCount(), 0u);
}

TEST_F(AppValueFixture, RefusedRequestsChangeNothingAndNotifyNobody)
{
    ValueDB db;
    ValueDB other;
    Counter counter;
    tgAppDef* num = tgAppDef::getInt("num", waferDB, 0, none, 1, 0);
    tgAppDef* intra = tgAppDef::getIntra("intra", waferDB, 0, none, 1);
    tgAppDef* paged = tgAppDef::getIntra("paged", waferDB, 2, none, 1);
    tgAppDef* inter = tgAppDef::getInter("inter", waferDB, 0, none, 1);
    tgAppDef* pagedInter = tgAppDef::getInter("pagedInter", waferDB, 2, none, 1);
    tgObject* o = db.item(1);
    db.item(3);
    tgObject* dead = db.item(2);
    db.items()->destroy(2);
    tgAppDef* notADef = reinterpret_cast<tgAppDef*>(db.item(3));
    tgObject* pagedItem = db.item(0, 2);
    other.item(0);

    struct Case {
        const char* name;
        std::function<void()> call;
        tgTest::tgMsg error;
    } cases[] = {
        {"setter on a handle that is no definition", [&] { notADef->setInt(o, 1); }, tgcInvalidAppDef},
        {"destroy on a handle that is no definition", [&] { notADef->destroy(o); }, tgcInvalidAppDef},
        {"a dead object", [&] { num->setInt(dead, 1); }, tgcInvalidObject},
        {"a null object", [&] { num->setInt(nullptr, 1); }, tgcInvalidObject},
        {"a getter on a dead object", [&] { num->getInt(dead); }, tgcInvalidObject},
        {"an object of another table", [&] { num->setInt(db.item(0, 1), 1); }, tgcInvalidDesignObjectForAppDef},
        {"a getter on an object of another table", [&] { num->getInt(db.item(0, 1)); },
         tgcInvalidDesignObjectForAppDef},
        {"an operation of another kind", [&] { num->setDouble(o, 1.0); }, tgcInvalidAppDef},
        {"an intra-pointer into another table", [&] { intra->setIntra(o, db.item(0, 1)); },
         tgcInvalidDesignObjectForAppDef},
        {"an intra-pointer to a dead target", [&] { intra->setIntra(o, dead); }, tgcInvalidObject},
        {"an intra-pointer on a paging table", [&] { paged->setIntra(pagedItem, pagedItem); },
         tgcInvalidDesignObjectForIntraAppDef},
        {"an inter-pointer into another database", [&] { inter->setInter(o, other.item(0)); },
         tgcInvalidDesignObjectForInterAppDef},
        {"an inter-pointer to the database object", [&] { inter->setInter(o, db.getObject()); },
         tgcInvalidDesignObjectForInterAppDef},
        {"an inter-pointer between two paging tables",
         [&] {
             tgObject* second = db.item(1, 2);
             pagedInter->setInter(second, pagedItem);
         },
         tgcInvalidDesignObjectForInterAppDef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(c.call(), c.error);
    }
    EXPECT_EQ(counter.pre + counter.post, 0);
    EXPECT_FALSE(o->hasAppDef());
    EXPECT_EQ(num->getInt(o), 0);
    EXPECT_EQ(intra->getIntra(o), nullptr);
    EXPECT_EQ(inter->getInter(o), nullptr);

    // A paging table may hold inter-pointers to tables that do not page.
    pagedInter->setInter(pagedItem, o);
    EXPECT_EQ(pagedInter->getInter(pagedItem), o);
}

TEST_F(AppValueFixture, ChangesAreAnnouncedAroundTheStore)
{
    ValueDB db;
    Counter counter;
    tgAppDef* num = tgAppDef::getInt("num", waferDB, 0, none, 1, 0);
    tgAppDef* scratch = tgAppDef::getInt("scratch", waferDB, 0, none, 0, 0);
    tgObject* o = db.item(1);

    // Nothing was ever stored in the table: destroy does nothing.
    num->destroy(o);
    EXPECT_EQ(counter.pre + counter.post, 0);

    db.setModified(false);
    num->setInt(o, 5);
    EXPECT_EQ(counter.pre, 1);
    EXPECT_EQ(counter.post, 1);
    EXPECT_TRUE(db.isModified());

    // A change of a value that is not saved leaves the database unmodified.
    db.setModified(false);
    scratch->setInt(o, 5);
    EXPECT_EQ(counter.post, 2);
    EXPECT_FALSE(db.isModified());
    EXPECT_EQ(scratch->getInt(o), 5);

    num->destroy(o);
    EXPECT_EQ(counter.pre, 3);
    EXPECT_EQ(counter.post, 3);
    EXPECT_EQ(num->getInt(o), 0);
}

TEST_F(AppValueFixture, CollectionsListTheDefinitionsInUse)
{
    ValueDB db;
    tgAppDef* a = tgAppDef::getInt("a", waferDB, 0, none, 1, 0);
    tgAppDef* b = tgAppDef::getFloat("b", waferDB, 0, tgDomain(tgcBlockDomain), 1, 0.0f);
    tgAppDef* c = tgAppDef::getInt("c", waferDB, 0, tgDomain(tgcOccDomain), 1, 0);
    tgAppDef* d = tgAppDef::getInt("d", waferDB, 1, none, 1, 0);

    // A session iterator returns every definition in creation order.
    tgCollection<tgAppDef, tgSession> all;
    EXPECT_GE(all.getCount(), 4u);
    tgIter<tgAppDef> it(all);
    std::vector<tgAppDef*> seen = namesOf(it);
    ASSERT_EQ(seen.size(), all.getCount());
    const std::vector<tgAppDef*> tail(seen.end() - 4, seen.end());
    EXPECT_EQ(tail, (std::vector<tgAppDef*>{a, b, c, d}));
    while (it.getNext()) {
    }
    EXPECT_EQ(it.getNext(), nullptr);
    it.reset();
    EXPECT_EQ(it.getNext(), seen.front());
    tgIter<tgAppDef> copy(it);
    EXPECT_EQ(copy.getNext(), it.getNext());

    // A table without application data: every collection over it is empty.
    tgObject* other = db.item(0, 1);
    EXPECT_TRUE(other->getAppDefs().isEmpty());
    EXPECT_EQ(tgIter<tgAppDef>(other->getAppDefs()).getNext(), nullptr);

    tgObject* o = db.item(2);
    a->setInt(o, 1);
    b->setFloat(o, 2.0f);
    c->setInt(db.item(0, 0), 3);
    EXPECT_EQ(o->getAppDefs().getCount(), 2u);
    EXPECT_EQ(namesOf(tgIter<tgAppDef>(o->getAppDefs())), (std::vector<tgAppDef*>{a, b}));
    EXPECT_TRUE(o->getAppDefs().includes(b));
    EXPECT_FALSE(o->getAppDefs().includes(c));
    EXPECT_FALSE(o->getAppDefs().includes(d));

    // Over the whole table, in the occurrence domain: the definitions of
    // that domain or of none with values anywhere.
    tgCollection<tgAppDef, tgObject> occ(db.getObject(), 0, tgDomain(tgcOccDomain));
    EXPECT_EQ(namesOf(tgIter<tgAppDef>(occ)), (std::vector<tgAppDef*>{a, c}));
    EXPECT_EQ(occ.getCount(), 2u);
    EXPECT_FALSE(occ.isEmpty());
    EXPECT_TRUE(occ.includes(c));
    EXPECT_FALSE(occ.includes(b));
    EXPECT_TRUE((tgCollection<tgAppDef, tgObject>(db.getObject(), 7, none).isEmpty()));
    EXPECT_THROW_MSG(([&] { tgCollection<tgAppDef, tgObject>(o, 0, none); })(), tgcInvalidDatabase);
}

TEST_F(AppValueFixture, PointersFollowTheirTargets)
{
    TempDir dir;
    const std::string path = dir.file("pointers");
    tgAppDef* intra = tgAppDef::getIntra("intra", waferDB, 0, none, 1);
    tgAppDef* inter = tgAppDef::getInter("inter", waferDB, 0, none, 1);
    tgAppDef* name = tgAppDef::getString("name", waferDB, 0, none, 1, tgString(""));
    {
        ValueDB db;
        db.item(10);
        db.item(10, 1);
        db.createStringTbl()->add("a string nobody refers to, long enough to move the others");
        intra->setIntra(db.item(4), db.item(8));
        inter->setInter(db.item(4), db.item(6, 1));
        name->setString(db.item(4), "four");
        intra->setIntra(db.item(5), db.item(9));
        // A deleted target: the pointer is gone with it.
        db.items()->destroy(9);
        EXPECT_EQ(intra->getIntra(db.item(5)), nullptr);
        EXPECT_FALSE(db.item(5)->hasAppDef());
        db.items()->destroy(0);
        db.items(1)->destroy(1);
        db.save(tgString(path.c_str()));
    }
    ValueDB back('a');
    back.minimizeStrings = true;
    back.setExplicitMinimize(true);
    back.open(tgString(path.c_str()));
    // The strings were minimised while reading: the string nobody refers to
    // is gone, the value's text moved.
    EXPECT_EQ(back.getStringTbl()->find("a string nobody refers to, long enough to move the others"),
              tgStringRef(~tgUInt8(0)));
    // Defragmentation renumbers the targets in the own table and in others.
    back.items(1)->defragment(1);
    back.items(0)->defragment(1);
    tgObject* o = back.items()->getObject(3);
    ASSERT_NE(intra->getIntra(o), nullptr);
    EXPECT_EQ(intra->getIntra(o)->getIndex(), 7u);
    ASSERT_NE(inter->getInter(o), nullptr);
    EXPECT_EQ(inter->getInter(o)->getIndex(), 5u);
    EXPECT_EQ(back.items(1)->value[5], 6);
    tgString text;
    name->getString(o, text);
    EXPECT_STREQ(text.getData(), "four");
    back.items(1)->destroy(5);
    EXPECT_EQ(inter->getInter(o), nullptr);
    EXPECT_EQ(o->getAppDefs().getCount(), 2u);
}

TEST_F(AppValueFixture, DefinitionsAreFoundInUseAndRemoved)
{
    ValueDB db;
    ValueDB other;
    tgAppDef* num = tgAppDef::getInt("num", waferDB, 0, none, 1, 0);
    tgAppDef* onDb = tgAppDef::getInt("onDb", waferDB, tgAppDefTbl::databaseDataType, none, 1, 0);
    tgAppDef* design = tgAppDef::getInt("design", tgcDesignDBType, 0, none, 1, 0);
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppDef* bound = tgAppDef::getInt("bound", waferDB, 0, none, 1, 0, net);
    tgObject* o = db.item(3);
    tgAppObject* obj = tgAppObject::create(db.getObject(), net);

    EXPECT_FALSE(num->isUsedIn(db.getObject()));
    num->setInt(o, 4);
    onDb->setInt(db.getObject(), 9);
    bound->setInt(obj, 2);
    EXPECT_TRUE(num->isUsedIn(db.getObject()));
    EXPECT_FALSE(num->isUsedIn(other.getObject()));
    EXPECT_TRUE(onDb->isUsedIn(db.getObject()));
    EXPECT_TRUE(bound->isUsedIn(db.getObject()));
    EXPECT_FALSE(design->isUsedIn(db.getObject()));
    EXPECT_TRUE(db.getObject()->hasAppDef());
    EXPECT_TRUE(obj->hasAppDef());
    EXPECT_THROW_MSG(num->isUsedIn(o), tgcInvalidDatabase);
    EXPECT_THROW_MSG(reinterpret_cast<tgAppDef*>(o)->remove(db.getObject()), tgcInvalidAppDef);

    for (tgAppDef* d : {num, onDb, bound}) {
        d->remove(db.getObject());
        EXPECT_FALSE(d->isUsedIn(db.getObject()));
    }
    EXPECT_FALSE(o->hasAppDef());
    EXPECT_FALSE(db.getObject()->hasAppDef());
    EXPECT_FALSE(obj->hasAppDef());
    EXPECT_EQ(num->getInt(o), 0);
    // The definition can be used again after its removal.
    num->setInt(o, 6);
    EXPECT_EQ(num->getInt(o), 6);
}

TEST_F(AppKindFixture, ValuesOfTheDatabaseObjectAreSaved)
{
    TempDir dir;
    tgAppDef* onDb = tgAppDef::getString("dbName", waferDB, tgAppDefTbl::databaseDataType, none, 1, tgString(""));
    tgAppDef* toItem = tgAppDef::getInter("dbItem", waferDB, tgAppDefTbl::databaseDataType, none, 1);
    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        const std::string path = dir.file(level ? "compressed" : "plain");
        {
            ValueDB db;
            db.setCompressionLevel(level);
            onDb->setString(db.getObject(), "top");
            toItem->setInter(db.getObject(), db.item(3));
            db.save(tgString(path.c_str()));
        }
        for (char mode : {'r', 'a'}) {
            ValueDB back(mode);
            back.open(tgString(path.c_str()));
            tgString text;
            onDb->getString(back.getObject(), text);
            EXPECT_STREQ(text.getData(), "top");
            EXPECT_EQ(toItem->getInter(back.getObject()), back.item(3));
            back.items()->destroy(3);
            EXPECT_EQ(toItem->getInter(back.getObject()), nullptr);
        }
    }
}

// Reverting reads the file again into the kept database table: its values
// are the file's, none of the memory's are left, and the names of its
// value tables refer to the string table read back, so a later save and
// reopen keeps them. The long reference list's index goes with the tables
// it indexed.
TEST_F(AppValueFixture, RevertedDatabaseObjectHoldsTheFileValues)
{
    TempDir dir;
    const std::string path = dir.file("revert");
    const std::string again = dir.file("again");
    tgAppDef* onDb = tgAppDef::getString("rvName", waferDB, tgAppDefTbl::databaseDataType, none, 1, tgString(""));
    tgAppDef* count = tgAppDef::getInt("rvCount", waferDB, tgAppDefTbl::databaseDataType, none, 1, 0);
    tgAppDef* later = tgAppDef::getInt("rvLater", waferDB, tgAppDefTbl::databaseDataType, none, 1, 0);
    tgAppDef* toItem = tgAppDef::getIntra("rvItem", waferDB, 0, none, 1);
    tgAppDef* self = tgAppDef::getIntra("rvSelf", waferDB, tgAppDefTbl::databaseDataType, none, 1);
    ValueDB db('a');
    // Names entered before the saved ones give the memory's string table
    // other references than the file's.
    db.createStringTbl()->add(tgString("padding one"));
    db.createStringTbl()->add(tgString("padding two"));
    onDb->setString(db.getObject(), "top");
    count->setInt(db.getObject(), 3);
    for (tgUInt4 s = 1; s <= 250; s++)
        toItem->setIntra(db.item(s), db.item(0));
    db.save(tgString(path.c_str()));

    // Changes after the save, and the long list indexed.
    later->setInt(db.getObject(), 8);
    count->setInt(db.getObject(), 0);
    onDb->setString(db.getObject(), "changed");
    toItem->setIntra(db.item(125), nullptr);
    self->setIntra(db.getObject(), db.getObject());
    ASSERT_NE(db.getAppRefMap(), nullptr);

    db.revert(tgString(path.c_str()));
    EXPECT_EQ(db.getAppRefMap(), nullptr);
    tgString text;
    onDb->getString(db.getObject(), text);
    EXPECT_STREQ(text.getData(), "top");
    EXPECT_EQ(count->getInt(db.getObject()), 3);
    EXPECT_EQ(later->getInt(db.getObject()), 0);
    EXPECT_EQ(self->getIntra(db.getObject()), nullptr);
    EXPECT_EQ(db.doGetDatabaseTbl()->getAppDataTbl()->getFirstRef(0), tgNullIndex);
    self->setIntra(db.getObject(), db.getObject());
    EXPECT_EQ(toItem->getIntra(db.item(125)), db.item(0));
    // The re-pointed source leaves the old target's list: destroying that
    // target clears only the pointers still at it.
    toItem->setIntra(db.item(125), db.item(5));
    tgAppDataTbl* a = db.items()->getAppDataTbl();
    tgUInt4 listed = 0;
    for (tgUInt4 e = a->getFirstRef(0); e != tgNullIndex; e = a->getRefTbl()->getNext(e))
        listed += a->getRefTbl()->getSource(e) == 125 ? 1000 : 1;
    EXPECT_EQ(listed, 249u);
    db.items()->destroy(0);
    EXPECT_EQ(toItem->getIntra(db.item(2)), nullptr);
    EXPECT_EQ(toItem->getIntra(db.item(125)), db.item(5));

    // Texts entered now take the references free in the string table read
    // back, such as the one the name of the definition set after the save
    // had.
    onDb->setString(db.getObject(), "fresh text");
    later->setInt(db.getObject(), 5);
    db.save(tgString(again.c_str()));
    ValueDB back('r');
    back.open(tgString(again.c_str()));
    onDb->getString(back.getObject(), text);
    EXPECT_STREQ(text.getData(), "fresh text");
    EXPECT_EQ(count->getInt(back.getObject()), 3);
    EXPECT_EQ(later->getInt(back.getObject()), 5);
}

// A table of application objects with many destroyed objects is compacted
// when its file is read back: the values and pointers of its own objects
// follow them, pointers of other tables into it are renumbered, and another
// table of application objects keeps its values where they were.
TEST_F(AppValueFixture, CompactedApplicationObjectsKeepTheirValues)
{
    TempDir dir;
    const std::string path = dir.file("compacted");
    tgAppObjectDef* net = tgAppObjectDef::get("cNet");
    tgAppObjectDef* pin = tgAppObjectDef::get("cPin");
    tgAppDef* netNum = tgAppDef::getInt("cNetNum", waferDB, 0, none, 1, 0, net);
    tgAppDef* pinNum = tgAppDef::getInt("cPinNum", waferDB, 0, none, 1, 0, pin);
    tgAppDef* peer = tgAppDef::getIntra("cPeer", waferDB, 0, none, 1, net);
    tgAppDef* toNet = tgAppDef::getInter("cToNet", waferDB, 0, none, 1);
    const int n = 300;
    {
        ValueDB db;
        std::vector<tgAppObject*> nets;
        for (int i = 0; i < n; i++) {
            nets.push_back(tgAppObject::create(db.getObject(), net));
            tgAppObject* p = tgAppObject::create(db.getObject(), pin);
            // Few values: their tables keep the sparse form.
            if (i % 20 == 5) {
                netNum->setInt(nets[i], 1000 + i);
                pinNum->setInt(p, 2000 + i);
            }
        }
        peer->setIntra(nets[250], nets[299]);
        toNet->setInter(db.item(2), nets[299]);
        // Nets 0 to 199 go: the table is fragmented when saved.
        for (int i = 0; i < 200; i++)
            nets[i]->destroy();
        db.save(tgString(path.c_str()));
    }
    ValueDB back('r');
    back.open(tgString(path.c_str()));
    const auto all = [&](tgAppObjectDef* def) {
        std::vector<tgAppObject*> v;
        tgAppObjectCollection c(back.getObject(), def);
        tgIter<tgAppObject> it(c);
        while (tgAppObject* o = it.getNext())
            v.push_back(o);
        return v;
    };
    const std::vector<tgAppObject*> nets = all(net);
    const std::vector<tgAppObject*> pins = all(pin);
    ASSERT_EQ(nets.size(), 100u);
    ASSERT_EQ(pins.size(), size_t(n));
    EXPECT_EQ(nets[0]->getIndex(), 0u);
    for (size_t i = 0; i < nets.size(); i++)
        EXPECT_EQ(netNum->getInt(nets[i]), i % 20 == 5 ? 1200 + int(i) : 0) << i;
    for (size_t i = 0; i < pins.size(); i++)
        EXPECT_EQ(pinNum->getInt(pins[i]), i % 20 == 5 ? 2000 + int(i) : 0) << i;
    EXPECT_EQ(peer->getIntra(nets[50]), nets[99]);
    EXPECT_EQ(toNet->getInter(back.item(2)), nets[99]);
    // The references moved along: destroying the target clears both.
    nets[99]->destroy();
    EXPECT_EQ(peer->getIntra(nets[50]), nullptr);
    EXPECT_EQ(toNet->getInter(back.item(2)), nullptr);
}

// Module-domain values move from one object to another; undo moves them
// back.
TEST_F(AppValueFixture, ModuleValuesOfEveryKindMove)
{
    ValueDB db;
    const tgDomain mod(tgcModDomain);
    std::vector<tgAppDef*> defs = {
        tgAppDef::getInt("mInt", waferDB, 0, mod, 1, 0),
        tgAppDef::getFloat("mFloat", waferDB, 0, mod, 1, 0.0f),
        tgAppDef::getString("mString", waferDB, 0, mod, 1, tgString("")),
        tgAppDef::getIntra("mIntra", waferDB, 0, mod, 1),
        tgAppDef::getInter("mInter", waferDB, 0, mod, 1),
        tgAppDef::getData("mData", waferDB, 0, mod, 1, 4, dataDefault),
        tgAppDef::getVarData("mVar", waferDB, 0, mod, 1, 0, nullptr),
        tgAppDef::getTime("mTime", waferDB, 0, mod, 1, 0L),
        tgAppDef::getDouble("mDouble", waferDB, 0, mod, 1, 0.0),
        tgAppDef::getVoid("mVoid", waferDB, 0, mod),
        tgAppDef::getBoolean("mBool", waferDB, 0, mod, 1, 0),
    };
    tgAppDef* blockInt = tgAppDef::getInt("bInt", waferDB, 0, tgDomain(tgcBlockDomain), 1, 0);
    tgObject* from = db.item(1);
    tgObject* to = db.item(2);
    defs[0]->setInt(from, 11);
    defs[1]->setFloat(from, 1.5f);
    defs[2]->setString(from, "moved");
    defs[3]->setIntra(from, db.item(5));
    defs[4]->setInter(from, db.item(3, 1));
    defs[5]->setData(from, dataValues[0]);
    defs[6]->setVarData(from, 3, varValues[0]);
    defs[7]->setTime(from, 77);
    defs[8]->setDouble(from, 2.5);
    defs[9]->setVoid(from, &voidTargets[0]);
    defs[10]->setBoolean(from, 1);
    blockInt->setInt(from, 3);

    auto expectOn = [&](tgObject* o, tgObject* empty) {
        EXPECT_EQ(defs[0]->getInt(o), 11);
        EXPECT_EQ(defs[1]->getFloat(o), 1.5f);
        tgString s;
        defs[2]->getString(o, s);
        EXPECT_STREQ(s.getData(), "moved");
        EXPECT_EQ(defs[3]->getIntra(o), db.item(5));
        EXPECT_EQ(defs[4]->getInter(o), db.item(3, 1));
        unsigned char b[4];
        defs[5]->getData(o, b);
        EXPECT_EQ(bytesText(b, 4), "9,9,9,9,");
        EXPECT_EQ(defs[6]->getVarDataSize(o), 3u);
        EXPECT_EQ(defs[7]->getTime(o), 77);
        EXPECT_EQ(defs[8]->getDouble(o), 2.5);
        EXPECT_EQ(defs[9]->getVoid(o), &voidTargets[0]);
        EXPECT_EQ(defs[10]->getBoolean(o), 1);
        EXPECT_EQ(empty->getAppDefs().getCount(), empty == from ? 1u : 0u);
    };
    tgUndoMgr* undo = enableUndo(db);
    db.items()->getAppDataTbl()->moveAppData(0, 1, 2);
    undo->setCp(1);
    expectOn(to, from);
    EXPECT_EQ(blockInt->getInt(from), 3);
    EXPECT_EQ(blockInt->getInt(to), 0);
    // The target's reference names the new owner: destroying the target
    // clears the moved pointer.
    undo->undo();
    expectOn(from, to);
    undo->redo();
    expectOn(to, from);
    db.items()->destroy(5);
    EXPECT_EQ(defs[3]->getIntra(to), nullptr);
    db.items(1)->destroy(3);
    EXPECT_EQ(defs[4]->getInter(to), nullptr);
}

// The same on application objects, whose table is named in undo records by
// its slot: integers in the sparse form move their slot, others are copied.
TEST_F(AppValueFixture, ModuleValuesOfApplicationObjectsMoveBackOnUndo)
{
    ValueDB db;
    const tgDomain mod(tgcModDomain);
    tgAppObjectDef* other = tgAppObjectDef::get("mvOther");
    tgAppObjectDef* net = tgAppObjectDef::get("mvNet");
    tgAppObject::create(db.getObject(), other);
    tgAppDef* num = tgAppDef::getInt("mvNum", waferDB, 0, mod, 1, 0, net);
    tgAppDef* text = tgAppDef::getString("mvText", waferDB, 0, mod, 1, tgString(""), net);
    // Enough objects for the integers to keep the sparse form.
    std::vector<tgAppObject*> nets;
    for (int i = 0; i < 20; i++)
        nets.push_back(tgAppObject::create(db.getObject(), net));
    num->setInt(nets[1], 11);
    text->setString(nets[1], "moved");
    const auto expectOn = [&](tgObject* o, tgObject* empty) {
        EXPECT_EQ(num->getInt(o), 11);
        tgString s;
        text->getString(o, s);
        EXPECT_STREQ(s.getData(), "moved");
        EXPECT_FALSE(empty->hasAppDef());
    };
    tgAppObjectTbl* tbl = static_cast<tgAppObjectTbl*>(nets[1]->getDataTbl());
    tgUndoMgr* undo = enableUndo(db);
    tbl->getAppDataTbl()->moveAppData(tbl->getDataType(), 1, 2);
    undo->setCp(1);
    expectOn(nets[2], nets[1]);
    undo->undo();
    expectOn(nets[1], nets[2]);
    undo->redo();
    expectOn(nets[2], nets[1]);
}

// ---------------------------------------------------------------- typed definitions

// The items of table 0 as a carrying class of its own.
class Item : public tgObject {
};

}  // namespace

namespace Tesselgrid_4 {
template <>
struct tgAppDefKeys<Item> {
    static constexpr tgUInt4 dbType = tgcWaferDBType;
    static constexpr tgUInt4 dataType = 0;
    static constexpr tgDomainEnum domain = tgcBlockDomain;
};
}  // namespace Tesselgrid_4

namespace {

TEST_F(AppValueFixture, TypedDefinitionsForwardToTheirKinds)
{
    ValueDB db;
    Item* o = static_cast<Item*>(db.item(2));
    Item* target = static_cast<Item*>(db.item(5));

    tgIntAppDef<Item>* width = tgIntAppDef<Item>::get("width", 1, 4);
    EXPECT_EQ(tgIntAppDef<Item>::find("width"), width);
    EXPECT_EQ(tgFloatAppDef<Item>::find("width"), nullptr);
    EXPECT_EQ(tgIntAppDef<Item>::find("height"), nullptr);
    EXPECT_THROW_MSG(tgIntAppDef<Item>::get("width", 1, 4), tgcAppDefExists);
    EXPECT_EQ(width->getDefault(), 4);
    EXPECT_EQ(width->get(o), 4);
    width->set(o, 9);
    EXPECT_EQ(width->get(o), 9);
    EXPECT_EQ(width->getDefDomain(), tgDomain(tgcBlockDomain));

    const unsigned char bytes[3] = {1, 2, 3};
    tgDataAppDef<Item>* data = tgDataAppDef<Item>::get("data", 3, bytes);
    EXPECT_EQ(data->getSize(), 3u);
    unsigned char out[3] = {};
    data->get(o, out);
    EXPECT_EQ(bytesText(out, 3), "1,2,3,");

    tgIntraPointerAppDef<Item>* next = tgIntraPointerAppDef<Item>::get("next");
    next->set(o, target);
    EXPECT_EQ(next->get(o), target);

    tgStringAppDef<Item>* label = tgStringAppDef<Item>::get("label", 0, tgString("none"));
    tgString text;
    label->get(o, text);
    EXPECT_STREQ(text.getData(), "none");
    EXPECT_FALSE(label->isPersistent());

    tgVoidPointerAppDef<Item>* cache = tgVoidPointerAppDef<Item>::get("cache");
    cache->set(o, &voidTargets[1]);
    EXPECT_EQ(cache->get(o), &voidTargets[1]);

    // Over application objects the definition is the key.
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgBooleanAppDef<tgAppObject>* flag = tgBooleanAppDef<tgAppObject>::get("flag", net);
    EXPECT_EQ(tgBooleanAppDef<tgAppObject>::find("flag", net), flag);
    tgAppObject* n = tgAppObject::create(db.getObject(), net);
    flag->set(n, 1);
    EXPECT_EQ(flag->get(n), 1);
    EXPECT_THROW_MSG(tgBooleanAppDef<tgAppObject>::get("other", nullptr), tgcInvalidAppObjectDef);
}

// ---------------------------------------------------------------- repair

struct AppRepairFixture : AppValueFixture {
    AppRepairFixture()
    {
        net = tgAppObjectDef::get("net");
        pin = tgAppObjectDef::get("pin");
        toNet = tgAppDef::getInter("toNet", waferDB, 0, none, 1);
        fromNet = tgAppDef::getInter("fromNet", waferDB, 0, none, 1, net);
        netToPin = tgAppDef::getInter("netToPin", waferDB, 0, none, 1, net);
    }
    static tgUInt4 numberOf(ValueDB& db, tgAppObjectDef* def)
    {
        return db.getAppObjectDefMap()->getDataTblIndex(def->getDefIndex());
    }
    static tgAppDataTbl* appDataOf(ValueDB& db, tgAppObjectDef* def)
    {
        return db.getAppObjectTbl(def->getDefIndex(), 0)->getAppDataTbl();
    }
    // Item 4 points at net object 1; net object 1 points at item 6 and at
    // pin object 0.
    void build(ValueDB& db)
    {
        db.item(8);
        tgAppObject* n0 = tgAppObject::create(db.getObject(), net);
        tgAppObject* n1 = tgAppObject::create(db.getObject(), net);
        tgAppObject* p0 = tgAppObject::create(db.getObject(), pin);
        (void)n0;
        toNet->setInter(db.item(4), n1);
        fromNet->setInter(n1, db.item(6));
        netToPin->setInter(n1, p0);
    }
    // The numbers the file states for pointers into and references from the
    // net table, made stale as an older writer would have left them.
    void makeStale(ValueDB& db, tgUInt4 stale)
    {
        tgAppInterPointerTbl* p =
            static_cast<tgAppInterPointerTbl*>(db.items()->getAppDataTbl()->getMemTbl(toNet->getRow()));
        p->repairToDtIndex(4, stale);
        p->repairCleanUp();
        for (tgAppDataTbl* a : {db.items()->getAppDataTbl(), appDataOf(db, pin)}) {
            tgAppRefTbl* r = a->getRefTbl();
            for (tgUInt4 e = 0; e < r->getNumUsed(); e++)
                if (!r->isDeletedRef(e) && r->getSourceTbl(e) == numberOf(db, net))
                    r->setSourceTbl(e, stale);
        }
        db.setFlags2(db.getFlags2() | tgDatabase::damagedAppDataFlag);
    }
    void expectConsistent(ValueDB& db)
    {
        tgAppObjectTbl* nets = db.getAppObjectTbl(net->getDefIndex(), 0);
        tgAppObjectTbl* pins = db.getAppObjectTbl(pin->getDefIndex(), 0);
        tgObject* n1 = nets->getObject(1);
        ASSERT_NE(toNet->getInter(db.item(4)), nullptr);
        EXPECT_EQ(toNet->getInter(db.item(4)), n1);
        EXPECT_EQ(fromNet->getInter(n1), db.item(6));
        EXPECT_EQ(netToPin->getInter(n1), pins->getObject(0));
        const tgUInt4 netNumber = numberOf(db, net);
        for (tgAppDataTbl* a : {db.items()->getAppDataTbl(), pins->getAppDataTbl()}) {
            const tgAppRefTbl* r = a->getRefTbl();
            ASSERT_NE(r, nullptr);
            for (tgUInt4 e = 0; e < r->getNumUsed(); e++) {
                if (r->isDeletedRef(e))
                    continue;
                EXPECT_EQ(r->getRefFlags(e) & tgAppRefTbl::repairedFlag, 0);
                if (r->getSource(e) == 1) {
                    EXPECT_EQ(r->getSourceTbl(e), netNumber);
                }
            }
        }
        EXPECT_EQ(db.getFlags2() & tgDatabase::damagedAppDataFlag, 0u);
        // Destroying the targets through their references clears them.
        db.items()->destroy(6);
        EXPECT_EQ(fromNet->getInter(n1), nullptr);
        tgAppObject* n = static_cast<tgAppObject*>(n1);
        n->destroy();
        EXPECT_EQ(toNet->getInter(db.item(4)), nullptr);
    }
    tgAppObjectDef* net;
    tgAppObjectDef* pin;
    tgAppDef* toNet;
    tgAppDef* fromNet;
    tgAppDef* netToPin;
};

// Pointers into the net table and references from it that name the pin
// table's number, as a file of an older writer may hold them, take the net
// table's number again; nothing stays marked.
TEST_F(AppRepairFixture, RenumberedTablesAreRepaired)
{
    ValueDB db;
    build(db);
    makeStale(db, numberOf(db, pin));
    EXPECT_NE(toNet->getInter(db.item(4)), db.getAppObjectTbl(net->getDefIndex(), 0)->getObject(1));
    db.repairAppData();
    expectConsistent(db);
}

// A file without the mark is repaired when it is opened, whole or lazily;
// numbers that were right stay as they are, and the file saved afterwards
// carries the mark again.
TEST_F(AppRepairFixture, FileWithoutTheMarkIsRepairedAtOpen)
{
    TempDir dir;
    const std::string path = dir.file("unmarked");
    const std::string again = dir.file("marked");
    {
        ValueDB db;
        build(db);
        db.setFlags2(db.getFlags2() | tgDatabase::damagedAppDataFlag);
        db.save(tgString(path.c_str()));
        EXPECT_EQ(db.getTOC().find(37), tgNullIndex);
    }
    for (char mode : {'r', 'a'}) {
        SCOPED_TRACE(mode);
        ValueDB back(mode);
        ASSERT_THROW_MSG(back.open(tgString(path.c_str())), tgTest::tgNoError);
        EXPECT_TRUE(back.hasDamagedAppData());
        if (mode == 'a') {
            back.save(tgString(again.c_str()));
            EXPECT_NE(back.getTOC().find(37), tgNullIndex);
        }
        expectConsistent(back);
    }
}

// Two tables of application objects whose numbers were swapped by the writer
// of a file: every pointer into them and every reference from them names the
// other table, consistently, so the file looks whole. Read back, each
// pointer reaches its own object again.
TEST_F(AppRepairFixture, SwappedTableNumbersAreRepairedAtOpen)
{
    TempDir dir;
    const std::string path = dir.file("swapped");
    tgAppDef* toPin = tgAppDef::getInter("toPin", waferDB, 0, none, 1);
    tgAppDef* fromPin = tgAppDef::getInter("fromPin", waferDB, 0, none, 1, pin);
    tgAppDef* pinToNet = tgAppDef::getInter("pinToNet", waferDB, 0, none, 1, pin);
    {
        ValueDB db;
        build(db);
        tgAppObject* p1 = tgAppObject::create(db.getObject(), pin);
        tgObject* n0 = db.getAppObjectTbl(net->getDefIndex(), 0)->getObject(0);
        toPin->setInter(db.item(4), p1);
        fromPin->setInter(p1, db.item(6));
        pinToNet->setInter(p1, n0);
        const tgUInt4 a = numberOf(db, net), b = numberOf(db, pin);
        const auto swapped = [&](tgUInt4 n) { return n == a ? b : n == b ? a : n; };
        for (tgUInt4 s = 0; s < db.getNumSlots(); s++) {
            tgDataTbl* t = db.getDataTbl(s);
            tgAppDataTbl* data = t ? t->getAppDataTbl() : nullptr;
            if (!data)
                continue;
            for (tgUInt4 k = tgAppDataTbl::firstValueSlot; k < data->getNumMemTbls(); k++) {
                auto* p = dynamic_cast<tgAppInterPointerTbl*>(data->getSlotTbl(k));
                for (tgUInt4 i = 0; p && i < t->getNumUsed(); i++) {
                    tgUInt4 target, tt;
                    tgDomain d;
                    if (p->get(i, target, tt, d))
                        p->repairToDtIndex(i, swapped(tt));
                }
                if (p)
                    p->repairCleanUp();
            }
            if (tgAppRefTbl* r = data->getRefTbl())
                for (tgUInt4 e = 0; e < r->getNumUsed(); e++)
                    if (!r->isDeletedRef(e))
                        r->setSourceTbl(e, swapped(r->getSourceTbl(e)));
        }
        EXPECT_EQ(toPin->getInter(db.item(4)), db.getAppObjectTbl(net->getDefIndex(), 0)->getObject(1));
        db.setFlags2(db.getFlags2() | tgDatabase::damagedAppDataFlag);
        db.save(tgString(path.c_str()));
    }
    ValueDB back('r');
    ASSERT_THROW_MSG(back.open(tgString(path.c_str())), tgTest::tgNoError);
    tgAppObjectTbl* pins = back.getAppObjectTbl(pin->getDefIndex(), 0);
    tgAppObjectTbl* nets = back.getAppObjectTbl(net->getDefIndex(), 0);
    EXPECT_EQ(toPin->getInter(back.item(4)), pins->getObject(1));
    EXPECT_EQ(fromPin->getInter(pins->getObject(1)), back.item(6));
    EXPECT_EQ(pinToNet->getInter(pins->getObject(1)), nets->getObject(0));
    // The references were renumbered with the pointers: destroying the
    // targets clears every pointer.
    static_cast<tgAppObject*>(pins->getObject(1))->destroy();
    EXPECT_EQ(toPin->getInter(back.item(4)), nullptr);
    static_cast<tgAppObject*>(nets->getObject(0))->destroy();
    expectConsistent(back);
}

// A repair that cannot resolve a pointer of objects of a definition made by
// the application refuses the file; the same file read by a session that
// only knows the definition from files stays readable, marked damaged, and
// is saved without the mark.
TEST_F(AppRepairFixture, UnresolvablePointersAreReported)
{
    TempDir dir;
    const std::string path = dir.file("broken");
    {
        ValueDB db;
        build(db);
        // The reference of net object 1 on pin object 0 is lost.
        tgAppDataTbl* pins = appDataOf(db, pin);
        pins->removeBackPointer(0, 1, numberOf(db, net));
        db.setFlags2(db.getFlags2() | tgDatabase::damagedAppDataFlag);
        db.save(tgString(path.c_str()));
    }
    ValueDB back('r');
    EXPECT_THROW_MSG(back.open(tgString(path.c_str())), tgcInconsistentAppData);
}

TEST(AppDataRepairFromFiles, DefinitionsOnlyReadFromFilesKeepTheFileReadable)
{
    // The definitions of this process come only from the file: the repair
    // leaves the database marked damaged instead of refusing it.
    tgInitBaseObservers(30);
    tgInitBaseDB();
    registerTestTypes();
    TempDir dir;
    const std::string path = dir.file("broken");
    const std::string again = dir.file("again");
    {
        // The application object definitions are made as a reader makes
        // them.
        tgAppObjectDefTbl* t = tgAppObjectDefTbl::get();
        const tgUInt4 netIndex = t->create("net", 1);
        const tgUInt4 pinIndex = t->create("pin", 1);
        tgAppObjectDef* net = tgAppObjectDef::getFromIndex(netIndex);
        tgAppObjectDef* pin = tgAppObjectDef::getFromIndex(pinIndex);
        tgAppDef* netToPin = tgAppDef::getInter("netToPin", waferDB, 0, none, 1, net);
        ValueDB db;
        tgAppObject* n0 = tgAppObject::create(db.getObject(), net);
        tgAppObject* p0 = tgAppObject::create(db.getObject(), pin);
        netToPin->setInter(n0, p0);
        tgAppDataTbl* pins = db.getAppObjectTbl(pinIndex, 0)->getAppDataTbl();
        pins->removeBackPointer(0, 0, db.getAppObjectDefMap()->getDataTblIndex(netIndex));
        db.setFlags2(db.getFlags2() | tgDatabase::damagedAppDataFlag);
        db.save(tgString(path.c_str()));
    }
    ValueDB back('a');
    back.open(tgString(path.c_str()));
    EXPECT_NE(back.getFlags2() & tgDatabase::damagedAppDataFlag, 0u);
    back.save(tgString(again.c_str()));
    EXPECT_EQ(back.getTOC().find(37), tgNullIndex);
}

}  // namespace
