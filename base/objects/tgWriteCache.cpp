#include "tgWriteCache.h"

#include "tgDataTbl.h"

namespace Tesselgrid_4 {

tgParasiticWriteCache::tgParasiticWriteCache(tgDataTbl* t)
    : tbl(t), numUsed(t->numUsed), numDeleted(t->numDeleted), firstDeleted(t->firstDeleted), size(t->size),
      flags(), links()
{
    const tgUInt4 kept = numUsed < maxKept ? numUsed : maxKept;
    const bool linked = t->freeList || t->longFreeList;
    for (tgUInt4 i = 0; i < kept; i++) {
        flags[i] = t->getFlags(i);
        links[i] = t->getLink(i);
    }
    // Only now, with everything saved, does the table change.
    for (tgUInt4 i = 0; i < kept; i++) {
        t->setFlags(i, static_cast<tgUInt2>(tgDataTbl::deletedFlag |
                                            (flags[i] & (tgDataTbl::watchedFlag | tgDataTbl::watchPendingFlag))));
        if (linked)
            t->setLink(i, i + 1 < kept ? i + 1 : tgNullIndex);
    }
    t->numUsed = kept;
    t->numDeleted = kept;
    t->size = kept;
    t->firstDeleted = kept ? 0 : tgNullIndex;
}

tgParasiticWriteCache::~tgParasiticWriteCache()
{
    tbl->numUsed = numUsed;
    tbl->numDeleted = numDeleted;
    tbl->firstDeleted = firstDeleted;
    tbl->size = size;
    const tgUInt4 kept = numUsed < maxKept ? numUsed : maxKept;
    const bool linked = tbl->freeList || tbl->longFreeList;
    for (tgUInt4 i = 0; i < kept; i++) {
        tbl->setFlags(i, flags[i]);
        if (linked)
            tbl->setLink(i, links[i]);
    }
}

}  // namespace Tesselgrid_4
