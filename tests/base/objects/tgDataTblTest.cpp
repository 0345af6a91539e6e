// Data tables and sub-tables over the test database kind: entry reuse and
// flag words, handles in page tables, change bookkeeping, reading fix-ups.
#include <gtest/gtest.h>

#include <vector>

#include "tgBaseMsgTable.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObjectPage.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

std::vector<tgUInt4> subWalk(const tgSubDataTbl* s)
{
    std::vector<tgUInt4> owners;
    for (tgSubDataTbl::Iterator it(s); !it.atEnd(); it.increment())
        owners.push_back(it.getOwnerIndex());
    return owners;
}

}  // namespace

TEST(tgDataTbl, AllocFreeReuseAndSlotBytes)
{
    registerTestTypes();
    TestDB db;
    ItemTbl* t = db.items();
    tgUInt4 a = t->create(0, 5);
    tgUInt4 b = t->create(0, 6);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    EXPECT_EQ(t->getSize(), 8u);
    tgObject* h = t->getObject(b);
    EXPECT_TRUE(h->isValid());
    EXPECT_EQ(h->getIndex(), b);
    EXPECT_EQ(h->getTypeNumber(), itemType);
    EXPECT_EQ(h->getPageDatabase(), &db);
    EXPECT_EQ(h->getDataTbl(), t);

    t->destroy(b);
    EXPECT_TRUE(t->isDeleted(b));
    EXPECT_EQ(h->getSlotByte(), 0u);
    EXPECT_FALSE(h->isValid());
    EXPECT_EQ(t->getNumDeleted(), 1u);
    // The same index comes back, with a live slot byte again.
    EXPECT_EQ(t->create(0, 7), b);
    EXPECT_TRUE(h->isValid());
    EXPECT_EQ(t->getFlags(b), 0u);

    // A second domain: handles of the occurrence-domain page table.
    tgObject* occ = t->getObject(a, 1);
    EXPECT_EQ(occ->getTypeNumber(), itemType + 23);
    EXPECT_NE(occ, t->getObject(a, 0));
    EXPECT_EQ(static_cast<tgTypeEnum>(t->getBaseType(tgDomain(tgcOccDomain))), static_cast<tgTypeEnum>(itemType + 23));
    EXPECT_EQ(static_cast<tgTypeEnum>(t->getBaseType(tgDomain(tgcModDomain))), static_cast<tgTypeEnum>(itemType + 46));
}

TEST(tgDataTbl, WatchStateSurvivesFreeAndReuse)
{
    TestDB db;
    ItemTbl* t = db.items();
    tgUInt4 i = t->create(0, 1);
    t->setFlags(i, t->getFlags(i) | tgDataTbl::watchedFlag | tgDataTbl::watchPendingFlag | tgDataTbl::hasPropsFlag);
    t->destroy(i);
    EXPECT_EQ(t->getFlags(i), tgDataTbl::deletedFlag | tgDataTbl::watchedFlag | tgDataTbl::watchPendingFlag);
    EXPECT_EQ(t->create(0, 2), i);
    // Reuse keeps the watch and ends the pending state.
    EXPECT_EQ(t->getFlags(i), tgDataTbl::watchedFlag);
}

TEST(tgDataTbl, ChangeBookkeeping)
{
    TestDB db;
    ItemTbl* t = db.items();
    struct Case {
        tgUInt2 increment;
        int mark;
        bool modified;
        tgUInt4 dbStamp;
    } cases[] = {{1, 1, true, 1}, {1, 0, false, 0}, {0, 1, true, 0}};
    for (const Case& c : cases) {
        db.setModified(false);
        db.setTimeStamp(0);
        db.setTimeStampIncrement(c.increment);
        t->setTimeStamp(99);
        tgUInt4 i = t->alloc();
        t->postCreate(i, c.mark);
        EXPECT_EQ(db.isModified(), c.modified);
        EXPECT_EQ(db.getTimeStamp(), c.dbStamp);
        // The table's stamp follows the database's only while stamps run.
        EXPECT_EQ(t->getTimeStamp(), c.increment ? c.dbStamp : 99u);
    }
    db.setTimeStampIncrement(1);
    db.setModified(false);
    tgDatabase::s_allDatabasesArePreconditioned = 1;
    t->preModify(0);
    EXPECT_TRUE(db.isModified());
    EXPECT_EQ(tgDatabase::s_allDatabasesArePreconditioned, 0);
    EXPECT_EQ(t->getTimeStamp(), db.getTimeStamp());
}

namespace {

// A database that counts the associate hooks, and a table whose undo of a
// creation destroys the entry again.
class AssocDB : public TestDB {
public:
    void preDeleteAssoc(tgUInt4, tgUInt4, tgDomain) override { deletes++; }
    int deletes = 0;
};

class UndoTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    void restoreUndo(tgUInt4 i, tgUInt4, tgUndoMgr*) override { destroy(i); }
    void record(tgUInt4 i)
    {
        tgUndoMgr* mgr = database->getUndoMgr();
        if (mgr->recordChange(i, 0, 0, 1))
            mgr->validateUndoState();
    }
};

}  // namespace

// Undo restores dependent objects itself: a destruction during undo does its
// bookkeeping only, and the database state comes back from the checkpoint.
TEST(tgDataTbl, PreDestroyDuringUndo)
{
    AssocDB db;
    UndoTbl* t = new UndoTbl(&db, 0);
    db.setDataTblPtr(0, t);
    db.setUndoMgr(new tgUndoMgr(&db));
    db.getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
    tgUInt4 stampBefore = db.getTimeStamp();
    tgUInt4 i = t->create(0, 1);
    t->setFlags(i, tgDataTbl::hasAssocFlag);
    t->record(i);
    db.getUndoMgr()->undo();
    EXPECT_TRUE(t->isDeleted(i));
    EXPECT_EQ(db.deletes, 0);
    EXPECT_EQ(db.getTimeStamp(), stampBefore);

    // Outside undo the associate hook runs.
    tgUInt4 j = t->create(0, 2);
    t->setFlags(j, tgDataTbl::hasAssocFlag);
    t->destroy(j);
    EXPECT_EQ(db.deletes, 1);
}

TEST(tgDataTbl, PostReadDropsTrailingDeletedEntries)
{
    TestDB db;
    ItemTbl* t = db.items();
    for (int i = 0; i < 10; i++)
        t->create(0, i);
    for (tgUInt4 i : {2u, 7u, 8u, 9u})
        t->destroy(i);
    t->postRead();
    EXPECT_EQ(t->getNumUsed(), 7u);
    EXPECT_EQ(t->getNumDeleted(), 1u);
    EXPECT_EQ(t->getFirstDeleted(), 2u);
    EXPECT_EQ(t->getTblFlags() & tgDataTbl::watchedTblFlag, 0u);

    // A watched entry at the end stops the drop and marks the table.
    ItemTbl* u = db.lists();
    for (int i = 0; i < 5; i++)
        u->create(0, i);
    for (tgUInt4 i : {2u, 3u, 4u})
        u->destroy(i);
    u->setFlags(4, u->getFlags(4) | tgDataTbl::watchedFlag);
    u->postRead();
    EXPECT_EQ(u->getNumUsed(), 5u);
    EXPECT_NE(u->getTblFlags() & tgDataTbl::watchedTblFlag, 0u);
}

TEST(tgDataTbl, PreAllocateAndSubDataIds)
{
    TestDB db;
    ItemTbl* t = db.items();
    t->preAllocate(300, 1);
    EXPECT_GE(t->getSize(), 301u);
    EXPECT_EQ(t->getObjectPageTbl(0)->getNumPages(), 3u);
    EXPECT_EQ(t->getObjectPageTbl(1)->getNumPages(), 3u);
    ASSERT_NE(t->getSubTbl(1), nullptr);
    EXPECT_GE(t->getSubTbl(1)->getSize(), 301u);
    EXPECT_EQ(t->getSubTbl(0), nullptr);

    tgDatabaseTbl* dbt = static_cast<tgDatabaseTbl*>(db.doGetDatabaseTbl());
    EXPECT_THROW_MSG(dbt->getSubDataID(0), tgcFunctionNotToBeUsed,
                     "The function/operator tgDataTbl::getSubDataID() should not be used.");
}

TEST(tgSubDataTbl, EntriesFollowTheirOwners)
{
    TestDB db;
    ItemTbl* t = db.items();
    ItemSubTbl unattached(5);
    EXPECT_EQ(unattached.getSubTblNumber(), tgNullIndex);
    EXPECT_TRUE(subWalk(&unattached).empty());

    tgUInt4 a = t->create(1, 0);
    tgUInt4 b = t->create(2, 0);
    tgUInt4 c = t->create(1, 0);
    t->create(0, 0);
    tgSubDataTbl* s0 = t->getSubTbl(0);
    EXPECT_EQ(s0->getSubTblNumber(), 0u);
    EXPECT_EQ(s0->getOwner(), t);
    EXPECT_EQ(subWalk(s0), (std::vector<tgUInt4>{a, c}));
    EXPECT_EQ(subWalk(t->getSubTbl(1)), (std::vector<tgUInt4>{b}));
    tgUInt4 subOfC = t->getSubIndexMemTbl().get(c);
    t->destroy(c);
    EXPECT_EQ(subWalk(s0), (std::vector<tgUInt4>{a}));
    tgUInt4 d = t->create(1, 0);
    EXPECT_EQ(t->getSubIndexMemTbl().get(d), subOfC);

    // A table that does not tell the sub-table of its entries yields none.
    class Plain : public tgDataTbl {
    public:
        explicit Plain(tgDatabase* db)
            : tgDataTbl(db, 3, tgType(static_cast<tgTypeEnum>(itemType)), 15, &fl, 1, tgDomain(tgcBlockDomain), 1, 1)
        {
            addMemTbl(fl, 960, tgColumn::stored);
        }
        tgIndexMemTbl fl;
    } plain(&db);
    tgUInt4 e = plain.alloc();
    plain.getSubIndexMemTbl().set(e, 0);
    ItemSubTbl* ps = new ItemSubTbl(9);
    ps->initTbl(&plain, 0);
    ps->alloc();
    EXPECT_TRUE(subWalk(ps).empty());
}
