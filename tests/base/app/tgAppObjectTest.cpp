// Application object definitions and application objects: definitions by
// name, objects created, found, destroyed and iterated per database, undo
// and redo, and the tables and the definition map saved and read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"
#include "tgFixtureTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

struct AppObjectFixture : ::testing::Test {
    AppObjectFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
    }
    // The live objects of def in db, by iteration.
    static std::vector<tgAppObject*> objectsOf(TestDB* db, tgAppObjectDef* def)
    {
        std::vector<tgAppObject*> v;
        tgAppObjectCollection c(db->getObject(), def);
        tgIter<tgAppObject> it(c);
        while (tgAppObject* o = it.getNext())
            v.push_back(o);
        return v;
    }
    static std::vector<std::string> defsOf(const tgObject* obj)
    {
        std::vector<std::string> v;
        tgAppObjectDefIter it{tgAppObjectDefCollection(obj)};
        while (tgAppObjectDef* d = it.getNext()) {
            tgString n;
            d->getName(n);
            v.push_back(n.getData());
        }
        return v;
    }
};

// Before start-up there is no session and so no definition to find: the
// look-ups answer nothing instead of failing.
TEST(tgAppObjectDef, NothingToFindBeforeStartUp)
{
    ASSERT_FALSE(tgIsBaseDBInitialized()) << "needs a process of its own";
    EXPECT_EQ(tgAppObjectDefTbl::findTbl(), nullptr);
    EXPECT_EQ(tgAppObjectDef::find(tgString("x")), nullptr);
    EXPECT_THROW_MSG(tgAppObjectDefTbl::get(), tgcNotInitialized);
}

TEST_F(AppObjectFixture, DefinitionsAreFoundByName)
{
    EXPECT_EQ(tgAppObjectDef::find("net"), nullptr);
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    EXPECT_EQ(tgAppObjectDef::get("net"), net);
    EXPECT_EQ(tgAppObjectDef::find("net"), net);
    tgAppObjectDef* pin = tgAppObjectDef::get("pin");
    EXPECT_NE(pin, net);
    EXPECT_EQ(net->getType(), tgType(tgcAppObjectDefType));
    EXPECT_TRUE(net->isSession());
    tgString name;
    pin->getName(name);
    EXPECT_STREQ(name.getData(), "pin");
    EXPECT_TRUE(tgAppObjectDefTbl::get()->isMadeByGet(pin->getDefIndex()));

    // The session collection holds every definition.
    tgCollection<tgAppObjectDef, tgSession> all;
    EXPECT_EQ(all.getCount(), 2u);
    tgIter<tgAppObjectDef> it(all);
    EXPECT_EQ(it.getNext(), net);
    EXPECT_TRUE(all.includes(pin));
    EXPECT_EQ(defsOf(tgSession::get()), (std::vector<std::string>{"net", "pin"}));
}

TEST_F(AppObjectFixture, ObjectsLiveInTheirDatabase)
{
    TestDB* db = new TestDB;
    TestDB* other = new TestDB;
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppObjectDef* pin = tgAppObjectDef::get("pin");

    EXPECT_FALSE(net->isUsedIn(db->getObject()));
    EXPECT_EQ(net->getTimeStamp(db->getObject()), 0u);
    EXPECT_FALSE(tgAppObjectDefCollection(db->getObject()).includes(net));
    EXPECT_TRUE(objectsOf(db, net).empty());

    const tgUInt4 slotsBefore = db->getNumSlots();
    tgAppObject* a = tgAppObject::create(db->getObject(), net);
    tgAppObject* b = tgAppObject::create(db->getObject(), net);
    tgAppObject::create(other->getObject(), net);
    tgAppObject* p = tgAppObject::create(db->getObject(), pin);
    EXPECT_TRUE(a->isAppObject());
    EXPECT_EQ(a->getType(), tgType(tgcAppObjectType));
    EXPECT_EQ(a->getAppObjectDef(), net);
    EXPECT_EQ(p->getAppObjectDef(), pin);
    EXPECT_TRUE(net->isUsedIn(db->getObject()));
    tgAppObjectTbl* t = db->getAppObjectTbl(net->getDefIndex(), 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getDataType(), 0xFFFFFFFEu);
    EXPECT_EQ(db->getSlotKey(t->getDataTblIndex()), -2);
    EXPECT_GE(db->getNumSlots(), slotsBefore);
    EXPECT_EQ(net->getTimeStamp(db->getObject()), t->getTimeStamp());
    EXPECT_EQ(objectsOf(db, net), (std::vector<tgAppObject*>{a, b}));
    tgAppObjectCollection nets(db->getObject(), net);
    EXPECT_EQ(nets.getCount(), 2u);
    EXPECT_TRUE(nets.includes(b));
    EXPECT_FALSE(nets.includes(p));
    EXPECT_EQ(defsOf(db->getObject()), (std::vector<std::string>{"net", "pin"}));

    // An iterator copied mid-way keeps its place.
    tgAppObjectIter it(nets);
    it.getNext();
    tgAppObjectIter copy(it);
    EXPECT_EQ(copy.getNext(), b);
    EXPECT_EQ(copy.getNext(), nullptr);

    a->destroy();
    b->destroy();
    // The table stays, empty.
    EXPECT_FALSE(net->isUsedIn(db->getObject()));
    EXPECT_NE(db->getAppObjectTbl(net->getDefIndex(), 0), nullptr);
    EXPECT_EQ(net->getTimeStamp(db->getObject()), 0u);
    EXPECT_EQ(nets.getCount(), 0u);

    // remove empties one database only.
    tgAppObject::create(db->getObject(), net);
    net->remove(db->getObject());
    EXPECT_FALSE(net->isUsedIn(db->getObject()));
    EXPECT_EQ(db->getAppObjectTbl(net->getDefIndex(), 0), nullptr);
    EXPECT_TRUE(net->isUsedIn(other->getObject()));
    EXPECT_TRUE(pin->isUsedIn(db->getObject()));
    db->purge();
    other->purge();
}

TEST_F(AppObjectFixture, BadHandlesAreRefused)
{
    TestDB* db = new TestDB;
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppObject* a = tgAppObject::create(db->getObject(), net);
    tgObject* item = db->items()->getObject(db->items()->create(0, 1));

    EXPECT_THROW_MSG(net->remove(item), tgcInvalidDatabase);
    EXPECT_THROW_MSG(net->isUsedIn(a), tgcInvalidDatabase);
    EXPECT_THROW_MSG(tgAppObject::create(db->getObject(), reinterpret_cast<tgAppObjectDef*>(a)), tgcInvalidAppObjectDef,
                     ::testing::HasSubstr("invalid Tesselgrid"));
    EXPECT_THROW_MSG(tgAppObject::create(item, net), tgcInvalidDatabase);
    EXPECT_THROW_MSG(reinterpret_cast<tgAppObject*>(item)->destroy(), tgcInvalidAppObject);
    a->destroy();
    EXPECT_THROW_MSG(a->destroy(), tgcInvalidAppObject);
    db->purge();
}

TEST_F(AppObjectFixture, CreateAndDestroyUndoAndRedo)
{
    TestDB* db = new TestDB;
    db->setUndoMgr(new tgUndoMgr(db));
    tgUndoMgr* undo = db->getUndoMgr();
    undo->enable(1, tgcUndoModelPostCheckpoint);
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppObject::create(db->getObject(), net);  // the table exists before recording
    undo->reset();

    tgAppObject* a = tgAppObject::create(db->getObject(), net);
    undo->setCp(1);
    undo->undo();
    EXPECT_FALSE(a->isValid());
    EXPECT_EQ(tgAppObjectCollection(db->getObject(), net).getCount(), 1u);
    undo->redo();
    EXPECT_EQ(tgAppObjectCollection(db->getObject(), net).getCount(), 2u);

    undo->reset();
    std::vector<tgAppObject*> all = objectsOf(db, net);
    all.back()->destroy();
    undo->setCp(2);
    undo->undo();
    std::vector<tgAppObject*> back = objectsOf(db, net);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.back()->getAppObjectDef(), net);
    undo->redo();
    EXPECT_EQ(objectsOf(db, net).size(), 1u);

    // Records of a removed table reach no other table, even one made after.
    undo->reset();
    tgAppObject::create(db->getObject(), net);
    net->remove(db->getObject());
    tgAppObjectDef* pin = tgAppObjectDef::get("pin");
    tgAppObject* p = tgAppObject::create(db->getObject(), pin);
    undo->setCp(3);
    undo->undo();
    EXPECT_FALSE(p->isValid());
    EXPECT_EQ(tgAppObjectCollection(db->getObject(), pin).getCount(), 0u);
    EXPECT_FALSE(net->isUsedIn(db->getObject()));
    db->purge();
}

// Saved and read back whole and on demand; the map binds the file's slots
// to the session's definitions by name, whatever their index was, and makes
// the definitions the session lacks.
TEST_F(AppObjectFixture, TablesAndMapSurviveSaveAndRead)
{
    TempDir dir;
    const std::string path = dir.file("objects.db");
    tgAppObjectDef* b = tgAppObjectDef::get("B");
    tgAppObjectDef* a = tgAppObjectDef::get("A");
    {
        TestDB* db = new TestDB;
        tgAppObject::create(db->getObject(), b);
        tgAppObject::create(db->getObject(), a);
        tgAppObject::create(db->getObject(), a);
        tgAppObject::create(db->getObject(), a)->destroy();
        // The file names B's table "C" at index 0 and A's at index 1, as a
        // session with other indexes would have written it.
        tgAppObjectDefMap* m = db->getAppObjectDefMap();
        const tgUInt4 slotB = m->getDataTblIndex(b->getDefIndex());
        const tgUInt4 slotA = m->getDataTblIndex(a->getDefIndex());
        const tgUInt8 refC = db->createStringTbl()->add("C");
        m->set(0, m->getNameRef(a->getDefIndex()), slotA);
        m->set(1, refC, slotB);
        db->save(tgString(path.c_str()));
        db->purge();
    }
    for (int whole : {1, 0}) {
        SCOPED_TRACE(whole);
        TestDB* back = new TestDB('r');
        back->open(tgString(path.c_str()));
        if (whole)
            back->fullRead();
        tgAppObjectDef* c = tgAppObjectDef::find("C");
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(tgAppObjectDefTbl::get()->isMadeByGet(c->getDefIndex()));
        EXPECT_EQ(c->getDefIndex(), 2u);
        EXPECT_EQ(tgAppObjectCollection(back->getObject(), a).getCount(), 2u);
        EXPECT_EQ(tgAppObjectCollection(back->getObject(), c).getCount(), 1u);
        EXPECT_FALSE(b->isUsedIn(back->getObject()));
        EXPECT_TRUE(c->isUsedIn(back->getObject()));
        EXPECT_EQ(objectsOf(back, a).front()->getAppObjectDef(), a);
        // The tables carry the identifiers of their names.
        const tgAppObjectDefMap* m = back->getAppObjectDefMap();
        const tgUInt4 slotC = m->getDataTblIndex(c->getDefIndex());
        EXPECT_EQ(back->getSlotDataID(slotC), m->getNameRef(c->getDefIndex()) | (tgUInt8(1) << 63));
        back->purge();
    }
    // A second save keeps everything findable.
    {
        TestDB* db = new TestDB('a');
        db->open(tgString(path.c_str()));
        tgAppObject::create(db->getObject(), b);
        db->save(tgString(path.c_str()));
        db->purge();
        TestDB* back = new TestDB('r');
        back->open(tgString(path.c_str()));
        EXPECT_EQ(tgAppObjectCollection(back->getObject(), b).getCount(), 1u);
        EXPECT_EQ(tgAppObjectCollection(back->getObject(), tgAppObjectDef::find("C")).getCount(), 1u);
        EXPECT_EQ(tgAppObjectCollection(back->getObject(), a).getCount(), 2u);
        back->purge();
    }
}

// String minimisation while reading moves the names' references: the map
// follows, and so do the identifiers of the tables, which carry them.
TEST_F(AppObjectFixture, MinimisedStringsKeepTablesFound)
{
    TempDir dir;
    const std::string path = dir.file("min.db");
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    {
        TestDB* db = new TestDB;
        db->createStringTbl()->add("a string nobody refers to, long enough to move the others");
        tgAppObject::create(db->getObject(), net);
        db->save(tgString(path.c_str()));
        db->purge();
    }
    tgUInt8 before = 0;
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        TestDB* db = new TestDB('a');
        db->minimizeStrings = true;
        db->setExplicitMinimize(true);
        db->open(tgString(path.c_str()));
        const tgAppObjectDefMap* m = db->getAppObjectDefMap();
        const tgUInt8 ref = m->getNameRef(net->getDefIndex());
        EXPECT_STREQ(db->getStringTbl()->getText(ref), "net");
        if (round == 0) {
            before = ref;
        } else {
            EXPECT_EQ(ref, before);
        }
        EXPECT_EQ(db->getSlotDataID(m->getDataTblIndex(net->getDefIndex())), ref | (tgUInt8(1) << 63));
        EXPECT_EQ(tgAppObjectCollection(db->getObject(), net).getCount(), tgUInt4(round + 1));
        tgAppObject::create(db->getObject(), net);
        db->save(tgString(path.c_str()));
        db->purge();
    }
    EXPECT_LT(before, 40u);
}

// A file saved while its application data was marked damaged carries no
// consistency mark; read back, it counts as damaged when it holds
// application-object tables (and is repaired at once), and not otherwise.
TEST_F(AppObjectFixture, MissingConsistencyMarkMarksTheData)
{
    TempDir dir;
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    for (int withObjects : {1, 0}) {
        SCOPED_TRACE(withObjects);
        const std::string path = dir.file(withObjects ? "with.db" : "without.db");
        TestDB* db = new TestDB;
        if (withObjects)
            tgAppObject::create(db->getObject(), net);
        db->items()->create(0, 1);
        db->setFlags2(db->getFlags2() | tgDatabase::damagedAppDataFlag);
        db->save(tgString(path.c_str()));
        db->purge();
        TestDB* back = new TestDB('r');
        back->open(tgString(path.c_str()));
        EXPECT_EQ(back->hasDamagedAppData(), withObjects != 0);
        // The open repairs what it found marked, clearing the mark.
        EXPECT_EQ(back->getFlags2() & tgDatabase::damagedAppDataFlag, 0u);
        back->readAppDataRelatedTbls();
        if (withObjects) {
            EXPECT_NE(back->getDataTbl(back->getAppObjectDefMap()->getDataTblIndex(net->getDefIndex())), nullptr);
        }
        back->purge();
    }
}

// A map count that the item cannot hold is damage: refused before anything
// is sized by it.
TEST_F(AppObjectFixture, DamagedMapCountIsRefused)
{
    TempDir dir;
    const std::string path = dir.file("map.bin");
    tgPagedTest::writeFile(path, 0, [](tgLongMapMemoryLoc& loc) {
        loc.writeUInt4(0x40000000u);
        loc.writeUInt4(1);
        loc.writeUInt4(0);
    });
    TestDB* db = new TestDB;
    {
        tgAppObjectDefMap map(db);
        EXPECT_THROW_MSG(tgPagedTest::readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { map.read(loc, 12); }),
                         tgcCorruptedDatabase);
        EXPECT_EQ(map.getCount(), 0u);
    }
    db->purge();
}

}  // namespace
