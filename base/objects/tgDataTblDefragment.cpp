// Compaction of data tables and their sub-tables while a database is read,
// and the renumbering of the indexes that other tables hold of them.
#include <memory>

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgDiskTOC.h"
#include "tgGenericIndexTbl.h"
#include "tgListMemTbl.h"
#include "tgSparseDataTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSubDataTbl.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- deciding

bool tgDataTbl::exceedsWasteThreshold() const
{
    if (numDeleted == 0 || numUsed == 0 || !database)
        return false;
    const tgDiskTOC& toc = database->getTOC();
    const tgUInt4 pos = toc.find(id);
    if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8)
        return false;
    // (file size / used) x deleted > threshold, without overflowing.
    return toc.getSize(pos) / numUsed > wasteThreshold / numDeleted;
}

bool tgDataTbl::isFragmented() const
{
    if (exceedsWasteThreshold() || tgBaseTbl::isFragmented())
        return true;
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k] && subTbls[k]->isFragmented())
            return true;
    return false;
}

void tgDataTbl::defragment(int force)
{
    tgDefragmentMap map(numUsed);
    const bool waste = exceedsWasteThreshold();
    bool moved = false;
    if ((numDeleted > 0 && force) || waste || tgBaseTbl::isFragmented())
        moved = defragmentTbl(map);

    if (force || waste) {
        defragmentSubTbls(1);
    } else {
        for (tgUInt4 k = 0; k < numSubTbls; k++) {
            if (subTbls[k] && subTbls[k]->isFragmented()) {
                defragmentSubTbls(0);
                break;
            }
        }
    }

    if (moved) {
        postDefragment(getDataType(), map);
        if (database)
            database->postDefragment(getDataType(), map);
    }
}

// ---------------------------------------------------------------- compacting

bool tgDataTbl::defragmentTbl(tgDefragmentMap& map)
{
    if (numUsed == numDeleted) {
        // Nothing live: emptied, watched entries included.
        numUsed = 0;
        numDeleted = 0;
        firstDeleted = tgNullIndex;
        resize(initialSize);
        return false;
    }
    const tgUInt4 used = numUsed;
    numDeleted = 0;
    firstDeleted = tgNullIndex;
    tgUInt4 n = 0;
    bool moved = false;
    for (tgUInt4 j = 0; j < used; j++) {
        const tgUInt2 f = getFlags(j);
        // Watched entries keep their place in the order even when deleted:
        // an avatar names the slot.
        if ((f & deletedFlag) && !(f & watchedFlag))
            continue;
        if (j != n) {
            moveDown(j, n);
            moved = true;
        }
        if (isDeleted(n)) {
            numDeleted++;
            pushDeleted(n);
            for (tgUInt4 m = 0; m < numMemTbls; m++)
                if (memTbls[m])
                    memTbls[m]->free(n);
        }
        map.set(j, n);
        n++;
    }
    // Cells beyond n still hold entries that moved down or were dropped;
    // they are cut off before the table takes its new size, so that an
    // entry handed out there later starts empty (no stale chain head, no
    // stale watch mark).
    if (n < size)
        setRightSize(n);
    resize(getCompactedSize(n));
    numUsed = n;
    return moved;
}

void tgDataTbl::defragmentSubTbls(int all)
{
    if (numSubTbls == 0)
        return;
    typedef tgGenericIndexTbl<unsigned int> OwnerMap;
    std::unique_ptr<std::unique_ptr<OwnerMap>[]> owners(new std::unique_ptr<OwnerMap>[numSubTbls]);
    bool any = false;
    for (tgUInt4 k = 0; k < numSubTbls; k++) {
        tgSubDataTbl* s = subTbls[k];
        if (!s || !((all && s->getNumDeleted() > 0) || s->isFragmented()))
            continue;
        owners[k].reset(new OwnerMap);
        owners[k]->resize(s->getNumUsed());
        any = true;
    }
    if (!any)
        return;
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        const tgUInt4 k = getSubDataTblIndex(i);
        if (k >= numSubTbls || !owners[k])
            continue;
        const tgUInt4 s = subIndex.get(i);
        if (s < owners[k]->getSize())
            owners[k]->set(s, i);
    }
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (owners[k] && owners[k]->getSize() > 0)
            subTbls[k]->defragment(*owners[k]);
}

// ---------------------------------------------------------------- remapping

void tgDataTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    // The generic members (flag words, sub indexes) hold no indexes of
    // other tables; sparse columns may, and their slots name this table's
    // entries.
    if (sparseTbl)
        sparseTbl->postDefragment(dataType, map);
    if (appDataTbl)
        appDataTbl->postDefragment(dataType, map);
}

void tgDataTbl::mapOneTbl(tgIndexMemTbl& m, const tgDefragmentMap& map) const
{
    if (!m.holdsData())
        return;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            map.mapValue(m, i);
}

void tgDataTbl::mapOneTbl(tgListMemTbl& m, const tgDefragmentMap& map) const
{
    if (!m.holdsData())
        return;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            m.mapNext(i, map);
}

void tgDataTbl::mapOneTbl(tgDListTbl& m, const tgDefragmentMap& map) const
{
    if (!m.holdsData())
        return;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            m.map(i, map);
}

void tgDataTbl::mapOneTbl(tgVarArrayMemTbl<unsigned int>& m, const tgDefragmentMap& map) const
{
    if (!m.holdsData())
        return;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            map.mapArray(m, i);
}

void tgDataTbl::mapOneTbl(tgSparseIndexTbl& m, const tgDefragmentMap& map) const
{
    if (!m.holdsData())
        return;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            m.map(i, map);
}

void tgDataTbl::mapOneTblTypes(tgIndexMemTbl& m, const tgIndexMemTbl& types, tgUInt4 dataType,
                               const tgDefragmentMap& map) const
{
    if (!m.holdsData())
        return;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && types.get(i) == dataType)
            map.mapValue(m, i);
}

// ---------------------------------------------------------------- database

void tgDatabase::defragment()
{
    const int force = explicitMinimize ? 1 : 0;
    for (tgUInt4 s = 0; s < numSlots; s++) {
        tgDataTbl* t = getDataTbl(s);
        if (!t)
            continue;
        if (force)
            t->defragment(force);
        else if (t->isFragmented())
            t->defragment(0);
    }
    flags &= ~needsDefragFlag;
}

void tgDatabase::postDefragment(tgUInt4 slot, const tgDefragmentMap& map)
{
    for (tgUInt4 s = 0; s < numSlots; s++) {
        if (s == slot)
            continue;
        if (tgDataTbl* t = getDataTbl(s))
            t->postDefragment(slot, map);
    }
}

}  // namespace Tesselgrid_4
