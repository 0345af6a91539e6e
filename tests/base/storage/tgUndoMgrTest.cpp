#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tgMemory.h"
#include "tgUndoMgr.h"

using namespace Tesselgrid_4;

namespace {

constexpr tgUInt4 modifiedBit = 0x80000000u;
constexpr tgUInt2 setValueCode = 1;

class FakeDB;

// A table of 32-bit values. A change records the old value; restoring it
// sets the old value back, which records the opposite change.
class FakeTable : public tgUndoTable {
public:
    FakeTable(FakeDB* db, tgUInt4 index, tgUInt4 size) : db(db), index(index), values(size, 0) {}

    void set(tgUInt4 i, tgUInt4 value);
    void setApp(tgUInt4 appDef, tgUInt4 i, tgUInt4 value);

    void restoreUndo(tgUInt4 i, tgUInt4 type, tgUndoMgr* mgr) override
    {
        EXPECT_EQ(type, setValueCode);
        if (throwOnRestore)
            throw std::runtime_error("restore failed");
        if (onRestore)
            onRestore(mgr);
        set(i, mgr->getRestoreStack()->readUInt4());
    }

    bool restoreAppUndo(tgUInt4 i, tgUInt4, tgUInt4 appDef, tgUndoMgr* mgr) override
    {
        if (!appDefs.count(appDef))
            return false;
        setApp(appDef, i, mgr->getRestoreStack()->readUInt4());
        return true;
    }

    FakeDB* db;
    tgUInt4 index;
    tgUInt4 timeStamp = 0;
    std::vector<tgUInt4> values;
    std::map<tgUInt4, std::map<tgUInt4, tgUInt4>> appDefs;
    bool throwOnRestore = false;
    void (*onRestore)(tgUndoMgr*) = nullptr;
};

class FakeDB : public tgUndoDatabase {
public:
    FakeDB() : mgr(this), own(this, 0xFFFFFFFF, 4)
    {
        tables.push_back(new FakeTable(this, 0, 8));
        tables.push_back(new FakeTable(this, 1, 8));
    }
    ~FakeDB() override
    {
        for (FakeTable* t : tables)
            delete t;
    }

    // Flags word, a second state word, the table count and a time stamp per
    // table (0 for a table not in memory).
    void saveDBState() override
    {
        tgUndoData* data = mgr.getSaveStack()->getData();
        data->addUInt4(flags);
        data->addUInt4(state);
        data->addUInt4(static_cast<tgUInt4>(tables.size()));
        for (FakeTable* t : tables)
            data->addUInt4(t ? t->timeStamp : 0);
    }

    void restoreDBState() override
    {
        tgUndoStack* r = mgr.getRestoreStack();
        tgUInt4 saved = r->readUInt4();
        flags = (flags & 0x03FFFFFFu) | (saved & 0xFC000000u);
        state = r->readUInt4();
        tgUInt4 n = r->readUInt4();
        for (tgUInt4 i = 0; i < n; ++i) {
            tgUInt4 stamp = r->readUInt4();
            if (i < tables.size() && tables[i])
                tables[i]->timeStamp = stamp;
        }
    }

    tgUndoTable* getUndoTable(tgUInt4 i) override { return i < tables.size() ? tables[i] : nullptr; }
    tgUndoTable* getDatabaseUndoTable() override { return &own; }

    void restoreUndo(tgUInt4 i, tgUInt4 type) override
    {
        events.push_back("restoreDB " + std::to_string(i) + " " + std::to_string(type));
        setName(mgr.getRestoreStack()->readString());
    }

    void setName(const std::string& newName)
    {
        if (tgUndoData* data = mgr.recordChange(7, 0xFFFFFFFF, 0, 3)) {
            data->addString(name.c_str());
            mgr.validateUndoState();
        }
        name = newName;
    }

    void notifyStartUndoObservers() override { events.push_back("startUndo"); }
    void notifyEndUndoObservers() override { events.push_back("endUndo"); }
    void notifyStartRedoObservers() override { events.push_back("startRedo"); }
    void notifyEndRedoObservers() override { events.push_back("endRedo"); }
    void notifySetCpObservers(tgUInt4 cp) override { events.push_back("setCp " + std::to_string(cp)); }
    void notifyUnsetCpObservers() override { events.push_back("unsetCp"); }
    void notifyStackOverflowObservers() override { events.push_back("overflow"); }

    bool modified() const { return (flags & modifiedBit) != 0; }
    // What a successful write does: the modified flag is cleared and the
    // saved flags on the stacks are brought up to date.
    void write()
    {
        flags &= ~modifiedBit;
        mgr.setModifyBitOnStack();
    }

    tgUndoMgr mgr;
    FakeTable own;
    std::vector<FakeTable*> tables;
    tgUInt4 flags = 0x00000005;
    tgUInt4 state = 77;
    std::string name = "top";
    std::vector<std::string> events;
};

void FakeTable::set(tgUInt4 i, tgUInt4 value)
{
    if (tgUndoData* data = db->mgr.recordChange(i, index, 0, setValueCode)) {
        data->addUInt4(values[i]);
        db->mgr.validateUndoState();
    }
    values[i] = value;
    ++timeStamp;
    db->flags |= modifiedBit;
}

void FakeTable::setApp(tgUInt4 appDef, tgUInt4 i, tgUInt4 value)
{
    if (tgUndoData* data = db->mgr.recordChange(i, index, static_cast<tgUInt2>(appDef + 1), setValueCode)) {
        data->addUInt4(appDefs[appDef][i]);
        db->mgr.validateUndoState();
    }
    appDefs[appDef][i] = value;
}

std::vector<tgUInt4> values(const FakeDB& db, tgUInt4 table = 0)
{
    return std::vector<tgUInt4>(db.tables[table]->values.begin(), db.tables[table]->values.begin() + 3);
}

typedef std::vector<tgUInt4> V;
typedef std::vector<std::string> E;

bool failGrowth(size_t size)
{
    return size > 1536;
}

}  // namespace

TEST(tgUndoMgr, StartsDisabledAndEnablePushesBaseCheckpoint)
{
    FakeDB db;
    EXPECT_EQ(db.mgr.isEnabled(), 0);
    EXPECT_EQ(db.mgr.getUndoModel(), tgcUndoModelNotSpecified);
    EXPECT_EQ(db.mgr.calcVMSize(), 40u);
    db.tables[0]->set(0, 1);  // not recorded while disabled
    EXPECT_TRUE(db.mgr.getUndoStack().isEmpty());

    db.mgr.enable(1, tgcUndoModelNotSpecified);
    const tgUndoStack& undo = db.mgr.getUndoStack();
    ASSERT_EQ(undo.getTop(), 0);
    EXPECT_TRUE(undo.getTopRec().isCp());
    EXPECT_EQ(undo.getTopRec().type, tgUndoRec::cpType);
    EXPECT_EQ(undo.getTopRec().value, 0xFFFFFFFFu);
    // The state block: flags, state word, count and one stamp per table.
    EXPECT_EQ(undo.getData()->getUsed(), 4u * (3 + 2));
    EXPECT_EQ(db.mgr.getSaveStack(), &db.mgr.getUndoStack());
    EXPECT_EQ(db.mgr.calcVMSize(), 64u * 24 + 40);

    // Undo with only the base checkpoint changes nothing but notifies.
    db.mgr.undo();
    EXPECT_EQ(db.events, (E{"startUndo", "endUndo"}));
    EXPECT_EQ(undo.getTop(), 0);
    EXPECT_EQ(values(db), (V{1, 0, 0}));

    // A redo with an empty redo stack does nothing and tells nobody.
    db.events.clear();
    db.mgr.redo();
    EXPECT_TRUE(db.events.empty());
}

TEST(tgUndoMgr, UnspecifiedModelFollowsTheTopRecord)
{
    struct Case {
        bool cpAfterChanges;  // true: changes then checkpoint
        tgUndoModelEnum expected;
    };
    const Case cases[] = {{true, tgcUndoModelPostCheckpoint}, {false, tgcUndoModelPreCheckpoint}};
    for (const Case& c : cases) {
        FakeDB db;
        db.mgr.enable(1, tgcUndoModelNotSpecified);
        if (!c.cpAfterChanges)
            db.mgr.setCp(7);
        db.tables[0]->set(0, 1);
        db.tables[0]->set(1, 2);
        db.tables[0]->set(0, 3);
        if (c.cpAfterChanges)
            db.mgr.setCp(7);
        EXPECT_EQ(db.mgr.getEffectiveModel(), c.expected);

        for (int round = 0; round < 2; ++round) {
            db.mgr.undo();
            EXPECT_EQ(db.mgr.getLastModel(), c.expected);
            EXPECT_EQ(values(db), (V{0, 0, 0})) << c.cpAfterChanges;
            // Redo uses the opposite model and brings the changes back.
            db.mgr.redo();
            EXPECT_EQ(values(db), (V{3, 2, 0})) << c.cpAfterChanges;
            EXPECT_EQ(db.mgr.isInUndo(), 0);
            EXPECT_EQ(db.mgr.getSaveStack(), &db.mgr.getUndoStack());
        }
    }
}

TEST(tgUndoMgr, FixedModelsWalkSeveralCheckpoints)
{
    for (tgUndoModelEnum model : {tgcUndoModelPostCheckpoint, tgcUndoModelPreCheckpoint}) {
        FakeDB db;
        db.mgr.enable(1, model);
        bool pre = model == tgcUndoModelPreCheckpoint;
        if (pre)
            db.mgr.setCp(1);
        db.tables[0]->set(0, 1);
        db.tables[1]->set(2, 9);
        if (!pre)
            db.mgr.setCp(1);
        if (pre)
            db.mgr.setCp(2);
        db.tables[0]->set(1, 2);
        db.tables[0]->set(0, 5);
        if (!pre)
            db.mgr.setCp(2);

        db.mgr.undo();
        EXPECT_EQ(values(db), (V{1, 0, 0})) << model;
        db.mgr.undo();
        EXPECT_EQ(values(db), (V{0, 0, 0})) << model;
        EXPECT_EQ(db.tables[1]->values[2], 0u);
        db.events.clear();
        db.mgr.undo();  // only the base checkpoint is left
        EXPECT_EQ(db.events, (E{"startUndo", "endUndo"}));
        db.mgr.redo();
        EXPECT_EQ(values(db), (V{1, 0, 0})) << model;
        EXPECT_EQ(db.tables[1]->values[2], 9u);
        db.mgr.redo();
        EXPECT_EQ(values(db), (V{5, 2, 0})) << model;
        db.mgr.redo();  // redo stack holds only its base checkpoint
        EXPECT_EQ(values(db), (V{5, 2, 0})) << model;
    }
}

TEST(tgUndoMgr, NewChangeDiscardsRedoAndRestoresRecordOnRedo)
{
    FakeDB db;
    db.mgr.enable(1, tgcUndoModelPostCheckpoint);
    db.tables[0]->set(0, 1);
    db.mgr.setCp(1);
    db.mgr.undo();
    // The restore recorded the opposite change on the redo stack.
    const tgUndoStack& redo = db.mgr.getRedoStack();
    ASSERT_GT(redo.getTop(), 0);
    EXPECT_FALSE(redo.getTopRec().isCp());
    EXPECT_EQ(redo.getTopRec().tableIndex, 0u);

    db.tables[0]->set(1, 4);
    EXPECT_TRUE(db.mgr.getRedoStack().isEmpty());
    db.events.clear();
    db.mgr.redo();
    EXPECT_TRUE(db.events.empty());

    // setCp empties the redo stack too.
    db.mgr.setCp(2);
    db.mgr.undo();
    EXPECT_FALSE(db.mgr.getRedoStack().isEmpty());
    db.mgr.setCp(3);
    EXPECT_TRUE(db.mgr.getRedoStack().isEmpty());
}

TEST(tgUndoMgr, CheckpointsAreIgnoredDuringUndo)
{
    FakeDB db;
    db.mgr.enable(1, tgcUndoModelPostCheckpoint);
    db.tables[0]->set(0, 1);
    db.mgr.setCp(1);
    db.tables[0]->onRestore = [](tgUndoMgr* mgr) {
        mgr->setCp(99);
        mgr->unsetCp();
    };
    db.events.clear();
    db.mgr.undo();
    EXPECT_EQ(db.events, (E{"startUndo", "endUndo"}));
    db.tables[0]->onRestore = nullptr;
    db.mgr.redo();
    EXPECT_EQ(values(db), (V{1, 0, 0}));

    // Outside undo, unsetCp notifies and pops the checkpoint.
    db.events.clear();
    db.mgr.setCp(5);
    db.mgr.unsetCp();
    EXPECT_EQ(db.events, (E{"setCp 5", "unsetCp"}));
    EXPECT_EQ(db.mgr.getUndoStack().getTopRec().value, 1u);
}

TEST(tgUndoMgr, ModelChecks)
{
    FakeDB db;
    EXPECT_TRUE(db.mgr.validateUndoModel(tgcUndoModelPreCheckpoint));  // disabled
    EXPECT_TRUE(db.mgr.validateUndoPostModel());

    db.mgr.enable(1, tgcUndoModelPostCheckpoint);
    EXPECT_TRUE(db.mgr.validateUndoModel(tgcUndoModelPostCheckpoint));
    EXPECT_FALSE(db.mgr.validateUndoModel(tgcUndoModelPreCheckpoint));
    EXPECT_TRUE(db.mgr.validateUndoPostModel());
    db.tables[0]->set(0, 1);
    EXPECT_FALSE(db.mgr.validateUndoPostModel());  // a change above the top checkpoint
    db.mgr.setCp(1);
    EXPECT_TRUE(db.mgr.validateUndoPostModel());

    db.mgr.enable(1, tgcUndoModelPreCheckpoint);
    db.tables[0]->set(0, 2);
    EXPECT_TRUE(db.mgr.validateUndoPostModel());

    // A post-model undo that a caller asks for with changes above the top
    // checkpoint reverses them instead of dropping them.
    FakeDB other;
    other.mgr.enable(1, tgcUndoModelPostCheckpoint);
    other.tables[0]->set(0, 1);
    other.mgr.setCp(1);
    other.tables[0]->set(1, 2);
    other.mgr.undo();
    EXPECT_EQ(values(other), (V{1, 0, 0}));
}

TEST(tgUndoMgr, SavedStateRestoresModifiedFlagAndStamps)
{
    FakeDB db;
    db.mgr.enable(1, tgcUndoModelPostCheckpoint);
    db.tables[0]->set(0, 1);
    db.mgr.setCp(1);
    EXPECT_TRUE(db.modified());
    db.write();
    EXPECT_FALSE(db.modified());

    db.mgr.undo();
    // Back at the base checkpoint: the database now differs from its file.
    EXPECT_TRUE(db.modified());
    EXPECT_EQ(db.tables[0]->timeStamp, 0u);
    EXPECT_EQ(db.flags & 0x03FFFFFFu, 5u);  // low bits are not restored

    db.mgr.redo();
    EXPECT_FALSE(db.modified());
    EXPECT_EQ(db.tables[0]->timeStamp, 1u);
}

TEST(tgUndoMgr, DatabaseObjectAndExtensionRecords)
{
    FakeDB db;
    db.tables[0]->appDefs[0];
    db.own.appDefs[2];
    db.mgr.enable(1, tgcUndoModelPreCheckpoint);
    db.mgr.setCp(1);
    db.setName("chip");
    db.tables[0]->setApp(0, 3, 11);
    db.own.setApp(2, 0, 12);
    db.tables[0]->set(0, 4);
    db.mgr.undo();
    EXPECT_EQ(db.name, "top");
    EXPECT_EQ(db.tables[0]->appDefs[0][3], 0u);
    EXPECT_EQ(db.own.appDefs[2][0], 0u);
    EXPECT_EQ(values(db), (V{0, 0, 0}));
    EXPECT_NE(std::find(db.events.begin(), db.events.end(), "restoreDB 7 3"), db.events.end());
    db.mgr.redo();
    EXPECT_EQ(db.name, "chip");
    EXPECT_EQ(db.own.appDefs[2][0], 12u);
}

TEST(tgUndoMgr, RecordsOfVanishedTablesAreSkipped)
{
    FakeDB db;
    db.tables[0]->appDefs[0];
    db.mgr.enable(1, tgcUndoModelPreCheckpoint);
    db.mgr.setCp(1);
    db.tables[0]->set(0, 1);
    db.tables[1]->set(0, 2);
    db.tables[0]->setApp(0, 1, 3);
    db.tables[0]->set(1, 4);
    // Table 1 and the extension disappear before the undo.
    delete db.tables[1];
    db.tables[1] = nullptr;
    db.tables[0]->appDefs.clear();
    db.mgr.undo();
    EXPECT_EQ(values(db), (V{0, 0, 0}));
    EXPECT_EQ(db.mgr.isEnabled(), 1);
}

TEST(tgUndoMgr, OverflowSwitchesUndoOffOnce)
{
    FakeDB db;
    db.mgr.enable(1, tgcUndoModelPreCheckpoint);
    db.mgr.setCp(1);
    tgMemory::setFailHook(failGrowth);
    for (tgUInt4 i = 0; i < 500; ++i)
        db.tables[0]->set(i % 8, i);
    tgMemory::setFailHook(nullptr);
    EXPECT_EQ(std::count(db.events.begin(), db.events.end(), "overflow"), 1);
    EXPECT_EQ(db.mgr.isEnabled(), 0);
    EXPECT_EQ(db.mgr.getUndoModel(), tgcUndoModelNotSpecified);
    EXPECT_FALSE(db.mgr.isOverflowed());
    EXPECT_FALSE(db.mgr.isUsable());
    // Undo is off: nothing is recorded and undo does nothing.
    db.events.clear();
    db.mgr.undo();
    EXPECT_TRUE(db.events.empty());
    // Enabling again starts a fresh history.
    db.mgr.enable(1, tgcUndoModelPreCheckpoint);
    EXPECT_EQ(db.mgr.getUndoStack().getTop(), 0);
}

TEST(tgUndoMgr, ThrowingRestoreLeavesTheManagerSane)
{
    for (bool redo : {false, true}) {
        FakeDB db;
        db.mgr.enable(1, tgcUndoModelPreCheckpoint);
        db.mgr.setCp(1);
        db.tables[0]->set(0, 1);
        db.tables[1]->set(0, 2);
        if (redo) {
            db.mgr.undo();
            db.tables[1]->throwOnRestore = true;
        } else {
            db.tables[0]->throwOnRestore = true;
        }
        db.events.clear();
        EXPECT_THROW(redo ? db.mgr.redo() : db.mgr.undo(), std::runtime_error);
        EXPECT_EQ(db.mgr.isInUndo(), 0);
        EXPECT_EQ(db.mgr.getSaveStack(), &db.mgr.getUndoStack());
        EXPECT_EQ(db.mgr.isEnabled(), 0);
        const char* start = redo ? "startRedo" : "startUndo";
        const char* end = redo ? "endRedo" : "endUndo";
        EXPECT_EQ(db.events, (E{start, end, "overflow"}));
        // Later edits are neither recorded nor sent to the redo stack.
        tgInt8 redoTop = db.mgr.getRedoStack().getTop();
        db.tables[0]->set(2, 5);
        EXPECT_EQ(db.mgr.getRedoStack().getTop(), redoTop);
    }
}
