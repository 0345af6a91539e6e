#include "tgSubDataTbl.h"

#include "tgDataTbl.h"
#include "tgDefragmentMap.h"
#include "tgGenericIndexTbl.h"
#include "tgIndexMemTbl.h"
#include "tgMemberTbl.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

tgSubDataTbl::tgSubDataTbl(tgIndexBaseMemTbl* freeList, tgUInt4 memTblCapacity, tgUInt8 id)
    : tgBaseTbl(freeList, memTblCapacity, id), owner(nullptr), ownerSubIndex(nullptr), subTblNumber(tgNullIndex)
{
}

tgSubDataTbl::tgSubDataTbl(tgLongIndexBaseMemTbl* freeList, tgUInt4 memTblCapacity, tgUInt8 id)
    : tgBaseTbl(freeList, memTblCapacity, id), owner(nullptr), ownerSubIndex(nullptr), subTblNumber(tgNullIndex)
{
}

tgUInt8 tgSubDataTbl::calcVMSize() const
{
    return tgBaseTbl::calcVMSize() + sizeof(*this) - sizeof(tgBaseTbl);
}

void tgSubDataTbl::destroy(tgUInt4 i)
{
    tgUInt4 s = ownerSubIndex->get(i);
    numDeleted++;
    pushDeleted(s);
    for (tgUInt4 m = 0; m < numMemTbls; m++)
        if (memTbls[m])
            memTbls[m]->free(s);
}

void tgSubDataTbl::initTbl(tgDataTbl* o, tgUInt4 k)
{
    o->setSubTbl(k, this);
    owner = o;
    ownerSubIndex = &o->getSubIndexMemTbl();
    subTblNumber = k;
}

void tgSubDataTbl::preAllocate(tgUInt4 n)
{
    tgUInt4 w = numUsed + n + 1;
    if (size < w)
        resize(w);
}

// ---------------------------------------------------------------- compaction

void tgSubDataTbl::defragment(const tgGenericIndexTbl<unsigned int>& ownerOf)
{
    if (numUsed == numDeleted) {
        numUsed = 0;
        numDeleted = 0;
        firstDeleted = tgNullIndex;
        resize(initialSize);
        return;
    }
    const tgUInt4 used = numUsed < ownerOf.getSize() ? numUsed : ownerOf.getSize();
    tgUInt4 j = 0;
    while (j < used && ownerOf.get(j) == tgNullIndex)
        j++;
    if (j == used)
        return;  // no owner known: nothing can be told apart
    tgUInt4 n = 0;
    for (j = 0; j < used; j++) {
        const tgUInt4 o = ownerOf.get(j);
        if (o == tgNullIndex)
            continue;
        if (j != n) {
            moveDown(j, n);
            ownerSubIndex->set(o, n);
        }
        n++;
    }
    numDeleted = 0;
    firstDeleted = tgNullIndex;
    // Cells beyond n held entries that moved down or were dropped: they are
    // cut off before the table grows to its new size, so that entries
    // handed out later start empty.
    if (n < size)
        setSize(n);
    resize(getCompactedSize(n));
    numUsed = n;
}

void tgSubDataTbl::mapOneTbl(tgVarArrayMemTbl<unsigned int>& m, const tgDefragmentMap& map) const
{
    if (!m.holdsData() || !owner)
        return;
    for (Iterator it(this); !it.atEnd(); it.increment())
        map.mapArray(m, it.getSubIndex());
}

void tgSubDataTbl::mapOneTbl(tgIndexMemTbl& m, const tgDefragmentMap& map) const
{
    if (!m.holdsData() || !owner)
        return;
    for (Iterator it(this); !it.atEnd(); it.increment())
        map.mapValue(m, it.getSubIndex());
}

// ---------------------------------------------------------------- Iterator

tgSubDataTbl::Iterator::Iterator(const tgSubDataTbl* t) : tbl(t), ownerIndex(tgNullIndex), subIndex(tgNullIndex)
{
    if (t->getSize() == 0 || !t->owner)
        return;
    ownerIndex = 0;
    if (matches(0))
        subIndex = t->ownerSubIndex->get(0);
    else
        increment();
}

bool tgSubDataTbl::Iterator::matches(tgUInt4 i) const
{
    return tbl->owner->isLive(i) && tbl->owner->getSubDataTblIndex(i) == tbl->subTblNumber;
}

void tgSubDataTbl::Iterator::increment()
{
    tgUInt4 used = tbl->owner->getNumUsed();
    for (tgUInt4 i = ownerIndex + 1; i < used; i++) {
        if (matches(i)) {
            ownerIndex = i;
            subIndex = tbl->ownerSubIndex->get(i);
            return;
        }
    }
    ownerIndex = tgNullIndex;
    subIndex = tgNullIndex;
}

void tgSubDataTbl::forEachLiveEntry(EntryFn fn, void* ctx) const
{
    const tgDataTbl* data = owner;
    if (!data)
        return;
    const tgUInt4 k = subTblNumber;
    const tgUInt4 n = data->getNumUsed();
    for (tgUInt4 i = 0; i < n; i++) {
        if (data->isDeleted(i) || data->getSubDataTblIndex(i) != k)
            continue;
        const tgUInt4 j = data->getSubIndexMemTbl().get(i);
        if (j != tgNullIndex && j < numUsed)
            fn(ctx, j);
    }
}

}  // namespace Tesselgrid_4
