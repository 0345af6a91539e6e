// The database base over the test kind: registry, extension slots, the
// database object, modes and purge.
#include <gtest/gtest.h>
#include <utime.h>

#include <memory>
#include <string>
#include <vector>

#include "../common/TestTempDir.h"
#include "tgBaseMsgTable.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

TEST(tgDatabase, RegistryReusesFreedEntries)
{
    std::vector<TestDB*> dbs;
    for (int i = 0; i < 1025; i++)
        dbs.push_back(new TestDB);
    EXPECT_EQ(tgDatabase::getRegistrySize(), 1025u);
    tgUInt4 last = dbs.back()->getRegistryIndex();
    EXPECT_EQ(last, 1024u);
    dbs.back()->purge();
    dbs.pop_back();
    EXPECT_EQ(tgDatabase::getRegistered(last), nullptr);
    TestDB* again = new TestDB;
    EXPECT_EQ(again->getRegistryIndex(), last);
    EXPECT_EQ(tgDatabaseCollection(tgcWaferDBType).getCount(), 1025u);
    EXPECT_EQ(tgDatabaseCollection(tgcDesignDBType).getCount(), 0u);
    again->purge();
    for (TestDB* db : dbs)
        db->purge();
    tgDatabase::minimizeStaticVM();
    EXPECT_EQ(tgDatabase::getRegistrySize(), 0u);
    TestDB fresh;
    EXPECT_EQ(fresh.getRegistryIndex(), 0u);
}

TEST(tgDatabase, DatabaseObjectAndIteration)
{
    TestDB a;
    TestDB b;
    tgObject* ha = a.getObject();
    EXPECT_EQ(ha, a.getObject());
    EXPECT_TRUE(ha->isValid());
    EXPECT_EQ(ha->getTypeNumber(), dbObjectType);
    EXPECT_EQ(ha->getPageDatabase(), &a);
    EXPECT_EQ(ha->getIndex(), 0u);
    tgDataTbl* t = a.doGetDatabaseTbl();
    EXPECT_EQ(a.getDatabaseTblSlot(), 2u);
    EXPECT_EQ(a.getSlotDataID(2), 36u);
    EXPECT_EQ(a.getSlotKey(2), -1);
    EXPECT_FALSE(t->isPersistent());
    EXPECT_TRUE(t->allowProp());
    EXPECT_TRUE(t->allowConstraint());

    // After a clear, entry 0 is there again without properties or groups.
    t->setFlags(0, t->getFlags(0) | tgDataTbl::hasPropsFlag | tgDataTbl::inGroupFlag);
    t->clear();
    EXPECT_EQ(t->getNumUsed(), 1u);
    EXPECT_EQ(t->getFlags(0), 0u);
    EXPECT_EQ(a.getObject(), ha);
    EXPECT_TRUE(ha->isValid());

    tgDatabaseCollection c(tgcWaferDBType);
    EXPECT_TRUE(c.includes(ha));
    EXPECT_FALSE(tgDatabaseCollection(tgcTechDBType).includes(ha));
    tgDatabaseIter it(c);
    EXPECT_EQ(it.getNext(), ha);
    EXPECT_EQ(it.getNext(), b.getObject());
    EXPECT_EQ(it.getNext(), nullptr);
    it.reset();
    EXPECT_EQ(it.getNext(), ha);
}

namespace {

class WaferV : public tgObjectV {
public:
    bool isWafer() const override { return true; }
};
class MultiV : public tgObjectV {
public:
    bool isMultiDatabase() const override { return true; }
};

}  // namespace

TEST(tgDatabase, HandlesFindTheirDatabaseObject)
{
    tgObjectV::regObject(new WaferV, dbObjectType, tgNullIndex, tgNullIndex);
    tgObjectV::regObject(new MultiV, itemType, 0, tgNullIndex);
    TestDB db;
    tgUInt4 i = db.items()->create(0, 0);
    tgObject* item = db.items()->getObject(i);
    tgObject* self = db.getObject();
    EXPECT_EQ(self->getDatabase(), self);
    EXPECT_EQ(item->getDatabase(), self);
    // An object of several database kinds answers as its database does.
    EXPECT_TRUE(item->isWafer());
    EXPECT_FALSE(item->isTech());
    EXPECT_TRUE(self->isWafer());

    EXPECT_FALSE(item->hasProp());
    EXPECT_FALSE(item->hasAssociate());
    db.items()->setFlags(i, tgDataTbl::hasPropsFlag | tgDataTbl::hasAssocFlag);
    EXPECT_TRUE(item->hasProp());
    EXPECT_TRUE(item->hasAssociate());

    // A database object without a type has no handle to give.
    static const tgTestKind untypedKind = tgTestKind(testKind()).databaseObjectType(tgcUnknownType);
    TestDB untyped(untypedKind, 'w');
    tgUInt4 j = untyped.items()->create(0, 0);
    EXPECT_THROW_MSG(untyped.items()->getObject(j)->getDatabase(), tgcNoDatabaseForObject);
}

TEST(tgDatabase, PreAllocateAndRightSize)
{
    tgObjectV::regObject(new MultiV, itemType, 0, 1);
    TestDB db;
    db.preAllocate(tgType(static_cast<tgTypeEnum>(itemType)), 100);
    EXPECT_GE(db.items()->getSize(), 101u);
    ASSERT_NE(db.items()->getSubTbl(1), nullptr);
    db.preAllocate(1u, 40);
    EXPECT_GE(db.lists()->getSize(), 41u);
    db.items()->create(0, 0);
    db.setRightSize();
    EXPECT_EQ(db.items()->getSize(), 1u);
    EXPECT_EQ(db.lists()->getSize(), 0u);
    EXPECT_EQ(db.items()->create(0, 0), 1u);
}

TEST(tgDatabase, ExtensionSlots)
{
    TestDB db;
    EXPECT_EQ(db.getNumSlots(), 2u);
    tgUInt4 first = db.addDataTbl(10, 100);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(db.getDataTblMap().getCapacity(), 16u);
    EXPECT_EQ(db.getNumSlots(), 18u);
    for (tgUInt4 i = 1; i < 16; i++)
        EXPECT_EQ(db.addDataTbl(10 + i, 100 + i), 2 + i);
    // The seventeenth doubles the capacity.
    EXPECT_EQ(db.addDataTbl(30, 130), 18u);
    EXPECT_EQ(db.getDataTblMap().getCapacity(), 32u);
    EXPECT_EQ(db.getNumSlots(), 34u);
    EXPECT_EQ(db.getSlotKey(18), 30);
    EXPECT_EQ(db.getSlotDataID(18), 130u);

    // Freed slots come back last freed first.
    db.freeDataTbl(5);
    db.freeDataTbl(9);
    EXPECT_EQ(db.addDataTbl(40, 140), 9u);
    EXPECT_EQ(db.addDataTbl(41, 141), 5u);
    EXPECT_EQ(db.addDataTbl(42, 142), 19u);

    // A table that keeps its slot: the slot is never handed out again.
    tgDataTbl* t = db.createDataTbl(7, 7);
    t->setTblFlags(t->getTblFlags() | tgDataTbl::keepSlotTblFlag);
    db.freeDataTbl(7);
    EXPECT_EQ(db.getSlotKey(7), tgDataTblMap::appKey);
    EXPECT_EQ(db.addDataTbl(43, 143), 20u);
    db.destroyDataTbl(7);
    EXPECT_EQ(db.getDataTbl(7), nullptr);
}

TEST(tgDatabase, ModeChanges)
{
    TestTempDir dir;
    std::string file = dir.write("db", "x");
    tgString name(file.c_str());
    TestDB appendOnly('A');
    EXPECT_THROW_MSG(appendOnly.verifyMode('a', name), tgcCannotDowngradeMode,
                     "Wafer database cannot be downgraded from 'A' mode to 'a' mode.");
    EXPECT_THROW_MSG(appendOnly.verifyMode('A', name), tgTest::tgNoError);

    TestDB reader('r');
    reader.setLastReadTime(1000);
    reader.setFileWriteTime(1000);
    struct utimbuf later = {2000, 2000};
    ASSERT_EQ(utime(file.c_str(), &later), 0);
    EXPECT_THROW_MSG(reader.verifyMode('a', name), tgcCannotUpgradeModeFileOverwritten,
                     ::testing::StartsWith("Wafer database cannot be upgraded from 'r' mode to 'a' mode because"));
    // 'w' does not check for an overwrite; a file seen as last written passes.
    EXPECT_THROW_MSG(reader.verifyMode('w', name), tgTest::tgNoError);
    reader.setFileWriteTime(2000);
    EXPECT_THROW_MSG(reader.verifyMode('a', name), tgTest::tgNoError);
    // Never read: no overwrite check.
    TestDB fresh('r');
    EXPECT_THROW_MSG(fresh.verifyMode('a', name), tgTest::tgNoError);
}

TEST(tgDatabase, PurgeAndUndoState)
{
    class Named : public TestDB {
    public:
        void getDatabaseName(tgString& name) const override { name = "lib/cell/view"; }
    };
    Named* db = new Named;
    EXPECT_FALSE(tgDatabase::hasOpenDatabaseWithUndo());
    db->setUndoMgr(new tgUndoMgr(db));
    EXPECT_FALSE(tgDatabase::hasOpenDatabaseWithUndo());
    db->getUndoMgr()->enable(1, tgcUndoModelNotSpecified);
    EXPECT_TRUE(tgDatabase::hasOpenDatabaseWithUndo());

    db->setFlags2(db->getFlags2() | tgDatabase::notifyingFlag);
    EXPECT_THROW_MSG(db->validatePurge(), tgcCannotPurgeWhileNotifying,
                     "Cannot purge lib/cell/view while notifying observers.");
    db->setFlags2(0);
    db->validatePurge();

    // A failing pre-purge leaves the database alive and not purging.
    class Refusing : public TestDB {
    public:
        void prePurge() override { throw tgError(tgcCannotPurgeWhileNotifying, "x"); }
    };
    Refusing* r = new Refusing;
    EXPECT_THROW_MSG(r->purge(), tgcCannotPurgeWhileNotifying);
    EXPECT_EQ(r->getFlags() & tgDatabase::purgingFlag, 0u);
    EXPECT_EQ(tgDatabase::getRegistered(r->getRegistryIndex()), r);
    delete r;
    db->purge();
    EXPECT_FALSE(tgDatabase::hasOpenDatabaseWithUndo());
}
