// The undo manager of a database: the undo and the redo stack, whether undo
// is enabled, the undo model under which checkpoints are read, and whether an
// undo or redo is running. Undo and redo move history from one stack to the
// other: while the records of one stack are restored, the tables record the
// opposite changes onto the other stack exactly as they record ordinary edits.
#pragma once

#include "tgTypes.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

class tgUndoMgr;

enum tgUndoModelEnum {
    tgcUndoModelNotSpecified = -1,
    // A checkpoint follows each group of changes; undo reverses the changes
    // below the top checkpoint.
    tgcUndoModelPostCheckpoint = 0,
    // A checkpoint precedes each group of changes; undo reverses the changes
    // above the last checkpoint.
    tgcUndoModelPreCheckpoint = 1
};

// A table that records undo: it reverses one of its records, reading the
// record's data from the manager's restore stack at its read position, and
// records the opposite change on the manager's save stack while doing so.
class tgUndoTable {
public:
    virtual ~tgUndoTable();
    // A record of the table's own data.
    virtual void restoreUndo(tgUInt4 index, tgUInt4 type, tgUndoMgr* mgr) = 0;
    // A record of the extension data appDefIndex (the table makes its
    // extension-data table when missing); false when that extension no
    // longer exists and the record must be skipped.
    virtual bool restoreAppUndo(tgUInt4 index, tgUInt4 type, tgUInt4 appDefIndex, tgUndoMgr* mgr) = 0;
};

// What the undo manager asks of the database that owns it.
class tgUndoDatabase {
public:
    virtual ~tgUndoDatabase();

    // Appends the database's state block (flags word first, bit 31 the
    // modified flag) to the data of the manager's save stack.
    virtual void saveDBState() = 0;
    // Reads that block back from the restore stack's read position.
    virtual void restoreDBState() = 0;

    // The table at tableIndex of the database's table array, loaded from the
    // file when it exists there but is not in memory; null when it does not
    // exist or cannot be loaded.
    virtual tgUndoTable* getUndoTable(tgUInt4 tableIndex) = 0;
    // The database's own data table (holder of the database object's
    // extension data); null when it cannot be made.
    virtual tgUndoTable* getDatabaseUndoTable() = 0;
    // A record of the database object itself.
    virtual void restoreUndo(tgUInt4 index, tgUInt4 type);

    virtual void notifyStartUndoObservers();
    virtual void notifyEndUndoObservers();
    virtual void notifyStartRedoObservers();
    virtual void notifyEndRedoObservers();
    virtual void notifySetCpObservers(tgUInt4 checkpoint);
    virtual void notifyUnsetCpObservers();
    virtual void notifyStackOverflowObservers();
};

class tgUndoMgr {
public:
    // Disabled, both stacks empty, no model.
    explicit tgUndoMgr(tgUndoDatabase* database);
    tgUndoMgr(const tgUndoMgr&) = delete;
    tgUndoMgr& operator=(const tgUndoMgr&) = delete;

    // on: the model is fixed and the history restarts with the base
    // checkpoint; off: the model is forgotten, the stacks keep their contents.
    void enable(int on, tgUndoModelEnum model);
    // Empties both stacks; when enabled pushes the base checkpoint with the
    // current database state.
    void reset();
    // Undoes one checkpoint's worth of changes. When a table's restore throws,
    // the history can no longer be trusted: the manager leaves the undo
    // state, switches undo off, tells the stack-overflow observers and lets
    // the exception pass.
    void undo();
    // Redoes what the last undo reversed; nothing when the redo stack is
    // empty. A throwing restore is handled as in undo().
    void redo();
    void setCp(tgUInt4 id);
    void unsetCp();

    bool validateUndoModel(tgUndoModelEnum model) const;
    bool validateUndoPostModel() const;
    // The overflow check: called after every recorded change.
    void validateUndoState();
    void setModifyBitOnStack();
    tgUInt8 calcVMSize() const;

    void undoOneCp(tgUndoModelEnum model);
    void undoOneCpPostModel();
    void undoOneCpPreModel();
    void undoRecs();

    // Steps 1 to 3 of recording a change: nothing (null) unless undo is
    // usable; a change made outside undo discards the redo history; then the
    // record is pushed on the save stack. Returns the data to which the
    // caller appends the record's data; the caller then calls
    // validateUndoState().
    tgUndoData* recordChange(tgUInt4 index, tgUInt4 tableIndex, tgUInt2 appDefIndex, tgUInt2 type);

    // Either stack, or either stack's data, has overflowed.
    bool isOverflowed() const;
    // Enabled and not overflowed.
    bool isUsable() const { return enabled && !isOverflowed(); }
    // The model an undo would use now.
    tgUndoModelEnum getEffectiveModel() const;

    tgUndoDatabase* getDatabase() const { return database; }
    tgUndoStack* getSaveStack() const { return saveStack; }
    tgUndoStack* getRestoreStack() const { return restoreStack; }
    tgUndoStack& getUndoStack() { return undoStack; }
    tgUndoStack& getRedoStack() { return redoStack; }
    tgUndoModelEnum getUndoModel() const { return undoModel; }
    tgUndoModelEnum getLastModel() const { return lastModel; }
    int isEnabled() const { return enabled; }
    int isInUndo() const { return inUndo; }

private:
    class Step;
    void checkOverflow();
    void abandon();

    tgUndoDatabase* database;
    tgUndoStack* saveStack;
    tgUndoStack* restoreStack;
    tgUndoStack undoStack;
    tgUndoStack redoStack;
    tgUndoModelEnum undoModel;
    tgUndoModelEnum lastModel;
    tgInt4 enabled;
    tgInt4 inUndo;
};

}  // namespace Tesselgrid_4
