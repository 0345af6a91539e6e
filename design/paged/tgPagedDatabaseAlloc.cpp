// The block allocator of a paged database: best-fit free lists by exact
// block size, the file grown in whole extents at its end, and the free
// lists written into the file at a sync.
#include <cstring>

#include "tgGenericIndexTbl.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemory.h"
#include "tgPagedDatabase.h"
#include "tgPagedFreeListTbl.h"

namespace Tesselgrid_4 {

namespace {

// The list of a dense index entry; entries past the array hold none.
tgUInt4 denseList(const tgIndexArray& index, tgUInt4 entry)
{
    return entry < index.getSize() ? index.get(entry) : tgNullIndex;
}

}  // namespace

tgUInt8 tgPagedDatabase::alloc(tgUInt4 blockSize)
{
    markChanged();
    // Blocks are at least 8 bytes: an empty image still owns its place.
    if (blockSize == 0)
        blockSize = allocGranularity;
    else if (blockSize < 0xFFFFFFF8u)
        blockSize = (blockSize + allocGranularity - 1) & ~(allocGranularity - 1);
    const tgUInt4 list = findFreeList(blockSize);
    if (list != tgNullIndex)
        return allocFromFreeList(list, blockSize);
    tgUInt8 start = currentFile->getMappableSize();
    if (start < calcHeaderDiskSize())
        start = calcHeaderDiskSize();
    const tgUInt8 end = extendFile(*currentFile, start + blockSize);
    const tgUInt4 rest = tgUInt4(end - start - blockSize);
    if (rest)
        free(start + blockSize, rest);
    return start;
}

tgUInt4 tgPagedDatabase::lookupFreeList(tgUInt4 blockSize, bool exact)
{
    if (!freeListTbl)
        initFreeLists();
    if (blockSize <= maxDenseSize) {
        const tgUInt4 list = denseList(*denseIndex, blockSize / allocGranularity);
        // Every list of a size the dense index covers is in it.
        if (list != tgNullIndex || exact)
            return list;
    }
    auto it = exact ? sortedIndex->find(blockSize) : sortedIndex->lower_bound(blockSize);
    return it == sortedIndex->end() ? tgNullIndex : it->second;
}

tgUInt4 tgPagedDatabase::findFreeList(tgUInt4 blockSize) { return lookupFreeList(blockSize, false); }

tgUInt8 tgPagedDatabase::allocFromFreeList(tgUInt4 list, tgUInt4 blockSize)
{
    const tgUInt4 listSize = freeListTbl->getSize(list);
    const tgUInt8 offset = freeListTbl->popOffset(list);
    if (freeListTbl->getFirstOffset(list) == tgNullIndex8) {
        if (listSize <= maxDenseSize)
            denseIndex->growAndSet(listSize / allocGranularity, tgNullIndex);
        sortedIndex->erase(listSize);
        freeListTbl->free(list);
    }
    freeListTbl->subFreeBytes(listSize);
    if (listSize > blockSize)
        free(offset + blockSize, listSize - blockSize);
    return offset;
}

void tgPagedDatabase::free(tgUInt8 offset, tgUInt4 blockSize)
{
    markChanged();
    const tgUInt8 start = (offset + allocGranularity - 1) & ~tgUInt8(allocGranularity - 1);
    if (offset + blockSize > start) {
        const tgUInt4 usable = tgUInt4(offset + blockSize - start) & ~(allocGranularity - 1);
        if (usable) {
            const tgUInt4 list = getFreeList(usable);
            freeListTbl->pushOffset(list, start);
        }
    }
    if (freeListTbl)
        freeListTbl->addFreeBytes(blockSize);
}

tgUInt4 tgPagedDatabase::getFreeList(tgUInt4 blockSize)
{
    const tgUInt4 found = lookupFreeList(blockSize, true);
    if (found != tgNullIndex)
        return found;
    const tgUInt4 list = freeListTbl->alloc();
    freeListTbl->initList(list, blockSize);
    if (blockSize <= maxDenseSize)
        denseIndex->growAndSet(blockSize / allocGranularity, list);
    sortedIndex->emplace(blockSize, list);
    return list;
}

tgUInt8 tgPagedDatabase::resize(tgUInt8 offset, tgUInt4 oldSize, tgUInt4 newSize)
{
    markChanged();
    if (newSize <= oldSize) {
        if (newSize < oldSize)
            free(offset + newSize, oldSize - newSize);
        return offset;
    }
    unsigned char* saved = static_cast<unsigned char*>(tgMemory::get(oldSize ? oldSize : 1));
    try {
        const tgUInt8 from = mapObject(*window, oldSize, offset, windowSize);
        std::memcpy(saved, window->getRegion() + from, oldSize);
        free(offset, oldSize);
        const tgUInt8 moved = alloc(newSize);
        const tgUInt8 to = mapObject(*window, newSize, moved, windowSize);
        std::memcpy(window->getRegion() + to, saved, oldSize);
        tgMemory::free(saved);
        return moved;
    } catch (...) {
        tgMemory::free(saved);
        throw;
    }
}

void tgPagedDatabase::initFreeLists()
{
    if (freeListTbl)
        return;
    freeListTbl = new tgPagedFreeListTbl(this);
    denseIndex = new tgIndexArray;
    sortedIndex = new std::map<tgUInt4, tgUInt4>;
    const tgUInt4 s6 = toc.find(freeListSection);
    if (s6 == tgNullIndex || toc.getSize(s6) == 0 || toc.getOffset(s6) == tgNullIndex8)
        return;
    try {
        const tgUInt8 fileSize = currentFile->getMappableSize();
        checkSection(s6, fileSize);
        mapObject(*window, tgUInt4(toc.getSize(s6)), toc.getOffset(s6), windowSize);
        const tgLongMapMemoryLoc loc(window, 0, toc.getOffset(s6));
        freeListTbl->read(loc, toc, fileSize);
    } catch (...) {
        dropFreeLists();
        throw;
    }
    for (tgUInt4 list = 0; list < freeListTbl->getCount(); list++) {
        if (freeListTbl->getFirstOffset(list) == tgNullIndex8)
            continue;
        const tgUInt4 n = freeListTbl->getSize(list);
        if (n <= maxDenseSize && denseList(*denseIndex, n / allocGranularity) == tgNullIndex)
            denseIndex->growAndSet(n / allocGranularity, list);
        sortedIndex->emplace(n, list);
    }
}

void tgPagedDatabase::syncFreeListTbl(tgDiskTOC& into)
{
    // The previous free-list block, as the table of contents recorded it
    // before this sync rewrote the header.
    tgUInt8 previous = tgNullIndex8, previousSize = 0;
    if (previousFreeList != tgNullIndex8) {
        previous = previousFreeList;
        previousSize = previousFreeListSize;
    }
    tgUInt8 need = freeListTbl->calcDiskSize();
    tgUInt8 place;
    if (previous != tgNullIndex8 && previousSize >= need) {
        place = previous;
    } else {
        freeListTbl->preAllocate(6);
        need = freeListTbl->calcDiskSize();
        place = previous != tgNullIndex8 ? resize(previous, tgUInt4(previousSize), tgUInt4(need))
                                          : alloc(tgUInt4(need));
    }
    mapObject(*window, tgUInt4(need), place, windowSize);
    tgLongMapMemoryLoc loc(window, 0, place);
    into.startData(freeListSection, place);
    freeListTbl->write(loc, into);
    into.endData(freeListSection, loc.offset);
}

}  // namespace Tesselgrid_4
