#include "tgUndoMgr.h"

#include <initializer_list>

namespace Tesselgrid_4 {

tgUndoTable::~tgUndoTable() {}

tgUndoDatabase::~tgUndoDatabase() {}
void tgUndoDatabase::restoreUndo(tgUInt4, tgUInt4) {}
void tgUndoDatabase::notifyStartUndoObservers() {}
void tgUndoDatabase::notifyEndUndoObservers() {}
void tgUndoDatabase::notifyStartRedoObservers() {}
void tgUndoDatabase::notifyEndRedoObservers() {}
void tgUndoDatabase::notifySetCpObservers(tgUInt4) {}
void tgUndoDatabase::notifyUnsetCpObservers() {}
void tgUndoDatabase::notifyStackOverflowObservers() {}

tgUndoMgr::tgUndoMgr(tgUndoDatabase* db)
    : database(db),
      saveStack(&undoStack),
      restoreStack(nullptr),
      undoModel(tgcUndoModelNotSpecified),
      lastModel(tgcUndoModelNotSpecified),
      enabled(0),
      inUndo(0)
{
}

void tgUndoMgr::enable(int on, tgUndoModelEnum model)
{
    enabled = on;
    if (on) {
        undoModel = model;
        reset();
    } else {
        undoModel = tgcUndoModelNotSpecified;
    }
}

void tgUndoMgr::reset()
{
    redoStack.init();
    undoStack.init();
    saveStack = &undoStack;
    restoreStack = nullptr;
    if (enabled) {
        undoStack.addCp(tgUndoRec::noId);
        database->saveDBState();
    }
}

bool tgUndoMgr::isOverflowed() const
{
    for (const tgUndoStack* stack : {&undoStack, &redoStack}) {
        if (stack->isOverflow() || (stack->getData() && stack->getData()->isOverflow()))
            return true;
    }
    return false;
}

tgUndoModelEnum tgUndoMgr::getEffectiveModel() const
{
    if (undoModel != tgcUndoModelNotSpecified)
        return undoModel;
    if (lastModel != tgcUndoModelNotSpecified && undoStack.isAtBottom())
        return lastModel;
    if (undoStack.isEmpty() || !undoStack.getTopRec().isCp())
        return tgcUndoModelPreCheckpoint;
    return tgcUndoModelPostCheckpoint;
}

void tgUndoMgr::abandon()
{
    // A restore failed half-way: neither stack describes the database any
    // more. Leave the undo state and switch undo off, as for an overflow.
    saveStack = &undoStack;
    inUndo = 0;
    enable(0, tgcUndoModelNotSpecified);
    try {
        database->notifyStackOverflowObservers();
    } catch (...) {
        // The restore's own exception is the one to report.
    }
}

// One undo or redo: the stacks are switched and the start notification sent
// on construction; run() does the step, finish() ends it normally. When the
// step throws, the destructor finds it unfinished, ends the notification
// bracket and abandons the history.
class tgUndoMgr::Step {
public:
    typedef void (tgUndoDatabase::*Notify)();

    Step(tgUndoMgr& mgr, tgUndoStack* save, tgUndoStack* restore, Notify start, Notify end)
        : mgr(mgr), end(end), done(false)
    {
        mgr.saveStack = save;
        mgr.restoreStack = restore;
        try {
            (mgr.database->*start)();
        } catch (...) {
            mgr.saveStack = &mgr.undoStack;
            throw;
        }
        mgr.inUndo = 1;
    }

    ~Step()
    {
        if (done)
            return;
        try {
            (mgr.database->*end)();
        } catch (...) {
        }
        mgr.abandon();
    }

    void finish()
    {
        mgr.saveStack = &mgr.undoStack;
        mgr.inUndo = 0;
        done = true;
        (mgr.database->*end)();
    }

private:
    tgUndoMgr& mgr;
    Notify end;
    bool done;
};

void tgUndoMgr::undo()
{
    if (!enabled)
        return;
    {
        Step step(*this, &redoStack, &undoStack, &tgUndoDatabase::notifyStartUndoObservers,
                  &tgUndoDatabase::notifyEndUndoObservers);
        tgUndoModelEnum model = getEffectiveModel();
        lastModel = model;
        undoOneCp(model);
        step.finish();
    }
    checkOverflow();
}

void tgUndoMgr::redo()
{
    if (!enabled || redoStack.isEmpty())
        return;
    {
        Step step(*this, &undoStack, &redoStack, &tgUndoDatabase::notifyStartRedoObservers,
                  &tgUndoDatabase::notifyEndRedoObservers);
        undoOneCp(lastModel == tgcUndoModelPreCheckpoint ? tgcUndoModelPostCheckpoint
                                                         : tgcUndoModelPreCheckpoint);
        step.finish();
    }
    // Changes recorded while redoing may have overflowed the undo stack.
    checkOverflow();
}

void tgUndoMgr::undoOneCp(tgUndoModelEnum model)
{
    tgUndoStack* r = restoreStack;
    // The base checkpoint is never undone.
    if (!r || r->isEmpty() || r->isAtBottom())
        return;
    // The post-checkpoint step pops the top record unrestored, as the
    // checkpoint it must be; with a change on top it would lose that change,
    // so such a stack is undone by the pre-checkpoint step whatever the model.
    bool post = r->getTopRec().isCp();
    if (model == tgcUndoModelPreCheckpoint)
        post = false;
    if (post)
        undoOneCpPostModel();
    else
        undoOneCpPreModel();
}

void tgUndoMgr::undoOneCpPostModel()
{
    tgUndoStack* s = saveStack;
    tgUndoStack* r = restoreStack;
    if (s->isEmpty()) {
        s->addCp(tgUndoRec::noId);
        database->saveDBState();
    }
    s->addCp(r->getTopRec().value);
    database->saveDBState();
    r->popUndoRec();
    r->setReadPos(r->getTopRec().dataOffset);
    undoRecs();
    database->restoreDBState();
}

void tgUndoMgr::undoOneCpPreModel()
{
    tgUndoStack* s = saveStack;
    tgUndoStack* r = restoreStack;
    if (s->isEmpty()) {
        s->addCp(tgUndoRec::noId);
        database->saveDBState();
    }
    r->setReadPos(r->getTopRec().dataOffset);
    undoRecs();
    database->restoreDBState();
    s->addCp(r->getTopRec().value);
    database->saveDBState();
    r->popUndoRec();
}

void tgUndoMgr::undoRecs()
{
    tgUndoStack* r = restoreStack;
    while (!r->isEmpty() && !r->getTopRec().isCp()) {
        const tgUndoRec rec = r->getTopRec();
        bool restored = false;
        if (rec.tableIndex == tgUndoRec::noId) {
            if (rec.appDefIndex == 0) {
                database->restoreUndo(rec.value, rec.type);
                restored = true;
            } else if (tgUndoTable* table = database->getDatabaseUndoTable()) {
                restored = table->restoreAppUndo(rec.value, rec.type, rec.appDefIndex - 1u, this);
            }
        } else if (tgUndoTable* table = database->getUndoTable(rec.tableIndex)) {
            if (rec.appDefIndex == 0) {
                table->restoreUndo(rec.value, rec.type, this);
                restored = true;
            } else {
                restored = table->restoreAppUndo(rec.value, rec.type, rec.appDefIndex - 1u, this);
            }
        }
        if (!restored)
            r->setReadPos(r->getData()->getUsed());
        // A change record at the very bottom cannot be popped; stop rather
        // than restore it again.
        bool bottom = r->isAtBottom();
        r->popUndoRec();
        if (bottom)
            break;
        r->setReadPos(r->getTopRec().dataOffset);
    }
}

void tgUndoMgr::setCp(tgUInt4 id)
{
    if (!enabled || inUndo)
        return;
    redoStack.init();
    saveStack->addCp(id);
    database->saveDBState();
    database->notifySetCpObservers(id);
}

void tgUndoMgr::unsetCp()
{
    if (!enabled || inUndo)
        return;
    database->notifyUnsetCpObservers();
    saveStack->removeCp();
}

bool tgUndoMgr::validateUndoModel(tgUndoModelEnum model) const
{
    if (!enabled || isOverflowed())
        return true;
    return model == undoModel;
}

bool tgUndoMgr::validateUndoPostModel() const
{
    if (!enabled || isOverflowed() || undoModel != tgcUndoModelPostCheckpoint || undoStack.isEmpty())
        return true;
    return undoStack.getTopRec().isCp();
}

void tgUndoMgr::checkOverflow()
{
    if (!isOverflowed())
        return;
    for (tgUndoStack* stack : {&undoStack, &redoStack}) {
        stack->setOverflow(0);
        if (stack->getData())
            stack->getData()->setOverflow(0);
    }
    enable(0, tgcUndoModelNotSpecified);
    database->notifyStackOverflowObservers();
}

void tgUndoMgr::validateUndoState()
{
    if (inUndo)
        return;
    checkOverflow();
}

void tgUndoMgr::setModifyBitOnStack()
{
    undoStack.setModifiedBit();
    redoStack.setModifiedBit();
}

tgUInt8 tgUndoMgr::calcVMSize() const
{
    return undoStack.calcVMSize() + redoStack.calcVMSize() + 40;
}

tgUndoData* tgUndoMgr::recordChange(tgUInt4 index, tgUInt4 tableIndex, tgUInt2 appDefIndex, tgUInt2 type)
{
    if (!isUsable())
        return nullptr;
    if (!inUndo && !redoStack.isEmpty())
        redoStack.init();
    saveStack->pushUndoRec(index, tableIndex, appDefIndex, type);
    return saveStack->getData();
}

}  // namespace Tesselgrid_4
