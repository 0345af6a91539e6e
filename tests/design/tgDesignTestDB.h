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
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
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

class TestDesignDB : public tgDatabase {
public:
    static constexpr tgUInt8 builtInIDs[2] = {12, 13};

    explicit TestDesignDB(tgUInt4 type = tgcDesignDBType) : tgDatabase(2, 0, builtInIDs, type, 'w') {}

    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(4)), slot);
        else
            t = new ItemTbl(this, slot, slot == 0 ? 3 : 1);
        setDataTblPtr(slot, t);
        return t;
    }
    // Three object page tables: block, occurrence, module.
    ItemTbl* domains() { return static_cast<ItemTbl*>(createDataTbl(0, 0)); }
    // One object page table.
    ItemTbl* single() { return static_cast<ItemTbl*>(createDataTbl(1, 1)); }
};

// The message identifier of what f throws (0 when it returns).
template <class F>
tgUInt4 errorId(F f)
{
    try {
        f();
    } catch (const tgException& e) {
        return e.getMsgId();
    }
    return 0;
}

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
