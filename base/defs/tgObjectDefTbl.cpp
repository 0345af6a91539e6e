#include "tgObjectDefTbl.h"


namespace Tesselgrid_4 {

tgUInt4 tgObjectDefTblUtil::slotOf(const tgDataTbl* t)
{
    const tgDatabase* db = t->getDatabase();
    for (tgUInt4 s = 0; s < db->getNumSlots(); s++)
        if (db->getDataTbl(s) == t)
            return s;
    return tgNullIndex;
}

void tgObjectDefTblUtil::checkUndoCount(tgUndoMgr* mgr, tgUInt8 n, tgUInt8 itemSize)
{
    // A damaged count must not drive allocations or reads past the record.
    const tgUndoStack* s = mgr->getRestoreStack();
    const tgUndoData* data = s ? s->getData() : nullptr;
    const tgUInt8 used = data ? data->getUsed() : 0;
    const tgUInt8 pos = s ? s->getReadPos() : 0;
    const tgUInt8 left = used > pos ? used - pos : 0;
    if (n > left / itemSize)
        throw tgError(tgcCorruptedBaseTbl);
}

}  // namespace Tesselgrid_4
