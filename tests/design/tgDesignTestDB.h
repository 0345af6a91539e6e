// A small database for the tests of the design observers: a design-type (or
// technology-type) database with two tables of test items, one that serves
// the block, occurrence and module domains (three object page tables, as
// the instance and net tables of a design do) and one that serves a single
// domain, plus helpers that read the handle an entry has in each domain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgTestKind.h"
#include "tgUndoMgr.h"

namespace tgDesignTest {

using namespace Tesselgrid_4;

// Object type of the items in the block domain; the occurrence and module
// domains' types follow 23 and 46 further on.
constexpr tgUInt4 itemType = 19;

class ItemTbl : public tgDataTbl {
public:
    ItemTbl(tgDatabase* db, tgUInt4 dataType, tgUInt4 numPageTbls, tgDomainEnum firstDomain = tgcBlockDomain)
        : tgDataTbl(db, dataType, tgType(static_cast<tgTypeEnum>(itemType)), 12 + dataType, &freeList, 1,
                    tgDomain(firstDomain), numPageTbls, 0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
    }
    tgUInt4 create()
    {
        tgUInt4 i = alloc();
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        free(i);
    }
    tgIndexMemTbl freeList;
};

// The test kind: the items of three domains in slot 0, of one in slot 1
// and in every other slot.
inline const tgTest::tgTestKind& designTestKind()
{
    using namespace tgTest;
    static const tgTestKind kind = tgTestKind(tgcDesignDBType)
                                       .slot(12, tgTable<ItemTbl>(tgSlot, 3u))
                                       .slot(13, tgTable<ItemTbl>(tgSlot, 1u))
                                       .otherSlots(tgTable<ItemTbl>(tgSlot, 1u));
    return kind;
}

class TestDesignDB : public tgTest::tgTestDB {
public:
    explicit TestDesignDB(tgUInt4 type = tgcDesignDBType) : tgTestDB(designTestKind(), 'w', type) {}

    // Three object page tables: block, occurrence, module.
    ItemTbl* domains() { return table<ItemTbl>(0); }
    // One object page table.
    ItemTbl* single() { return table<ItemTbl>(1); }
};

// Undo manager of a test database whose replay runs an action, so that
// notifications can be raised while an undo is under way.
class ReplayingUndo : public tgUndoDatabase, public tgUndoTable {
public:
    template <class F>
    ReplayingUndo(tgDatabase& db, F replay) : db(db), replay(replay)
    {
        mgr = new tgUndoMgr(this);
        db.setUndoMgr(mgr);
        db.setTimeStampIncrement(1);
        mgr->enable(1, tgcUndoModelPostCheckpoint);
        mgr->recordChange(0, 0, 0, 1);
        mgr->validateUndoState();
        mgr->setCp(1);
    }
    void undo() { mgr->undo(); }
    void saveDBState() override {}
    void restoreDBState() override {}
    tgUndoTable* getUndoTable(tgUInt4) override { return this; }
    tgUndoTable* getDatabaseUndoTable() override { return this; }
    using tgUndoDatabase::restoreUndo;
    void restoreUndo(tgUInt4, tgUInt4, tgUndoMgr*) override { replay(); }
    bool restoreAppUndo(tgUInt4, tgUInt4, tgUInt4, tgUndoMgr*) override { return false; }

    tgDatabase& db;
    std::function<void()> replay;
    tgUndoMgr* mgr;
};

}  // namespace tgDesignTest
