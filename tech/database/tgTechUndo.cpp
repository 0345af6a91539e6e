// The undo operations of a technology handle.
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechError.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

namespace {

tgTechData* checkedData(const tgTech* tech)
{
    if (!tech || !tech->isValid() || tech->getTypeNumber() != tgcTechType || !tech->getPageDatabase() ||
        tech->getPageDatabase()->getType() != tgcTechDBType)
        throw tgTechError(tgcInvalidTech);
    return static_cast<tgTechData*>(tech->getPageDatabase());
}

tgUndoMgr* mgrOf(const tgTech* tech)
{
    if (!tech || !tech->isValid())
        return nullptr;
    tgDatabase* db = tech->getPageDatabase();
    return db ? db->getUndoMgr() : nullptr;
}

// The undo manager of a technology whose undo is enabled properly (2147).
tgUndoMgr* usable(const tgTech* tech)
{
    tgTechData* db = checkedData(tech);
    if (!db->isUndoEnabledProperly())
        throw tgTechError(tgcTechUndoNotEnabled);
    return db->getUndoMgr();
}

}  // namespace

void tgTech::enableUndo(int enable, tgUndoModelEnum model)
{
    tgTechData* db = checkedData(this);
    tgUndoMgr* mgr = db->getUndoMgr();
    if (enable) {
        if (static_cast<unsigned>(model) > 1)
            throw tgTechError(tgcTechInvalidUndoModel);
        if (mgr && db->isUndoEnabledProperly() && !mgr->validateUndoModel(model))
            throw tgTechError(tgcTechCannotChangeUndoModel);
    }
    if (!mgr) {
        mgr = new tgUndoMgr(db);
        db->setUndoMgr(mgr);
    }
    mgr->enable(enable, model);
}

void tgTech::undo()
{
    tgUndoMgr* mgr = usable(this);
    if (!mgr->validateUndoPostModel())
        throw tgTechError(tgcTechUndoWithoutCheckpoint);
    mgr->undo();
}

void tgTech::redo() { usable(this)->redo(); }

void tgTech::setCp(unsigned cpId) { usable(this)->setCp(cpId); }

void tgTech::unsetCp()
{
    tgUndoMgr* mgr = usable(this);
    if (mgr->getUndoStack().getNumUndoRecsAfterLastCp() != 0)
        throw tgTechError(tgcTechCannotUnsetCheckpoint);
    mgr->unsetCp();
}

bool tgTech::isUndoEnabled() const
{
    tgUndoMgr* mgr = mgrOf(this);
    return mgr && mgr->isUsable();
}

bool tgTech::isInUndo() const
{
    tgUndoMgr* mgr = mgrOf(this);
    return mgr && mgr->isInUndo();
}

unsigned tgTech::getNumUndoCpRecs() const
{
    tgUndoMgr* mgr = mgrOf(this);
    return mgr && mgr->isEnabled() ? static_cast<unsigned>(mgr->getUndoStack().getNumUndoRecsAfterLastCp()) : 0;
}

unsigned tgTech::getNumUndoRecsOnCp() const
{
    tgUndoMgr* mgr = mgrOf(this);
    if (!mgr || !mgr->isEnabled())
        return 0;
    const tgUndoModelEnum model =
        mgr->getUndoModel() != tgcUndoModelNotSpecified ? mgr->getUndoModel() : mgr->getEffectiveModel();
    return static_cast<unsigned>(mgr->getUndoStack().getNumUndoCpRecs(model));
}

unsigned tgTech::getCpID() const
{
    tgUndoMgr* mgr = mgrOf(this);
    if (!mgr || !mgr->isEnabled())
        return tgNullIndex;
    const tgUndoStack& stack = mgr->getUndoStack();
    for (tgInt8 i = stack.getTop(); i >= 0; i--)
        if (stack.getRec(i).isCp())
            return stack.getRec(i).value;
    return tgNullIndex;
}

tgUndoModelEnum tgTech::getUndoModel() const
{
    tgUndoMgr* mgr = mgrOf(this);
    return mgr ? mgr->getUndoModel() : tgcUndoModelNotSpecified;
}

}  // namespace Tesselgrid_4
