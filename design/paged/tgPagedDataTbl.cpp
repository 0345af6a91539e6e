#include "tgPagedDataTbl.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPagedCache.h"
#include "tgPagedDatabase.h"

namespace Tesselgrid_4 {

namespace {

tgUInt4 align4(tgUInt4 n) { return (n + 3) & ~3u; }

// Images are big-endian unless marked little-endian.
int swapOf(bool littleEndian)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return littleEndian ? 0 : 1;
#else
    return littleEndian ? 1 : 0;
#endif
}

// Bytes the caller passes may lie in the window an allocation moves: they
// are copied first.
struct StableBytes {
    std::vector<unsigned char> copy;
    const unsigned char* bytes;
    StableBytes(tgLongMapWindow& w, const unsigned char* b, tgUInt4 n) : bytes(b)
    {
        const unsigned char* r = w.getRegion();
        if (r && b >= r && b < r + w.getSize()) {
            copy.assign(b, b + n);
            bytes = copy.data();
        }
    }
};

}  // namespace

// ================================================================ views

bool tgPagedObjectView::isValid() const
{
    if (!table || table->getGeneration() != generation)
        return false;
    if (region) {
        tgPagedDatabase* db = table->getPagedDatabase();
        return db && db->getWindow().getRegion() == region && db->getWindow().getStart() == regionStart;
    }
    return true;
}

void tgPagedObjectView::check() const
{
#ifndef NDEBUG
    if (!isValid())
        throw tgError(tgcInternalError, "paged object view still valid", __FILE__, __LINE__);
#endif
}

// ================================================================ life

tgPagedDataTbl::tgPagedDataTbl(tgDatabase* db, tgPagedDatabase* pagedDb, tgUInt4 numOwnMemTbls, tgUInt4 dataType,
                               tgUInt8 id)
    : tgDataTbl(db, dataType, tgType(static_cast<tgTypeEnum>(0)), id, &diskSize, numOwnMemTbls + 3,
                tgDomain(tgcBlockDomain), 1, 0),
      pagedDatabase(pagedDb), cache(new tgPagedCache(*this))
{
    addMemTbl(diskSize, diskSizeID, tgColumn::stored);
    addMemTbl(createdSize, createdSizeID, tgColumn::holdsData);
    addMemTbl(cacheSlot, cacheSlotID, tgColumn::holdsData);
    // The row marks, one bit each, by their keys in the flag word.
    static const struct {
        tgUInt8 key;
        tgUInt4 bit;
    } marks[] = {{0x300, 7}, {0x301, 6}, {0x302, 5}, {0x303, 4}};
    for (const auto& m : marks)
        getFlagWordTbl().defineFlags(m.key, m.bit, 1);
    if (pagedDatabase)
        pagedDatabase->addDataTbl(this);
}

tgPagedDataTbl::~tgPagedDataTbl()
{
    if (pagedDatabase)
        pagedDatabase->removeDataTbl(this);
    delete cache;
    delete pendingOffsets;
}

void tgPagedDataTbl::changeBookkeeping()
{
    if (pagedDatabase)
        pagedDatabase->markChanged();
}

void tgPagedDataTbl::preModify(tgUInt4) { changeBookkeeping(); }

void tgPagedDataTbl::postModify(tgUInt4)
{
    tblState |= modifiedState;
    if (pagedDatabase) {
        pagedDatabase->markChanged();
        setTimeStamp(pagedDatabase->getChangeStamp());
    }
}

void tgPagedDataTbl::setMark(tgUInt4 row, tgUInt2 mark, bool on)
{
    setFlags(row, on ? tgUInt2(getFlags(row) | mark) : tgUInt2(getFlags(row) & ~mark));
}

bool tgPagedDataTbl::isCached(tgUInt4 row) const
{
    const tgUInt4 slot = cacheSlot.get(row);
    return slot != tgNullIndex && cache->isUsed(slot) && cache->getRow(slot) == row;
}

tgUInt4 tgPagedDataTbl::preCreate(tgUInt4 size)
{
    nextGeneration();
    const tgUInt4 row = alloc();
    preModify(row);
    tgPagedDataTbl::postModify(row);
    setMark(row, dirtyFlag | selectedFlag | nonNetworkOrderFlag, false);
    createdSize.set(row, size);
    diskSize.set(row, tgNullIndex);
    cacheSlot.set(row, tgNullIndex);
    offsets.growAndSet(row, tgNullIndex8);
    return row;
}

void tgPagedDataTbl::destroy(tgUInt4 row)
{
    nextGeneration();
    preModify(row);
    tgPagedDataTbl::postModify(row);
    createdSize.set(row, tgNullIndex);
    if (isCached(row))
        removeFromCache(row);
    if (diskSize.get(row) != tgNullIndex)
        destroyDiskObject(row);
    setMark(row, dirtyFlag | selectedFlag | nonNetworkOrderFlag, false);
    tgDataTbl::free(row);
}

void tgPagedDataTbl::reset()
{
    for (tgUInt4 row = 0; row < getNumUsed(); row++) {
        if (isLive(row))
            destroy(row);
    }
    tblState = 0;
}

// ================================================================ disk images

void tgPagedDataTbl::getDiskObject(tgUInt4 row, tgLongPackedData& data)
{
    tgLongMapWindow& w = pagedDatabase->getWindow();
    const tgUInt4 n = diskSize.get(row);
    const tgUInt8 at = tgPagedDatabase::mapObject(w, n, offsets.get(row), windowSize);
    data.setData(w.getRegion() + at, n);
    data.setSwap(swapOf(hasMark(row, nonNetworkOrderFlag)));
}

void tgPagedDataTbl::createDiskObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes)
{
    nextGeneration();
    tgLongMapWindow& w = pagedDatabase->getWindow();
    const StableBytes source(w, bytes, size);
    const tgUInt8 offset = pagedDatabase->alloc(size);
    offsets.growAndSet(row, offset);
    diskSize.set(row, size);
    const tgUInt8 at = tgPagedDatabase::mapObject(w, size, offset, windowSize);
    if (size)
        std::memcpy(w.getRegion() + at, source.bytes, size);
}

void tgPagedDataTbl::setDiskObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes)
{
    nextGeneration();
    const tgUInt4 old = diskSize.get(row);
    if (old == tgNullIndex) {
        createDiskObject(row, size, bytes);
        return;
    }
    const tgUInt8 offset = offsets.get(row);
    if (size > old) {
        const StableBytes source(pagedDatabase->getWindow(), bytes, size);
        pagedDatabase->free(offset, old);
        createDiskObject(row, size, source.bytes);
        return;
    }
    tgLongPackedData image;
    getDiskObject(row, image);
    if (size)
        std::memmove(image.getData(), bytes, size);
    if (size < old)
        pagedDatabase->free(offset + size, old - size);
    diskSize.set(row, size);
}

void tgPagedDataTbl::destroyDiskObject(tgUInt4 row)
{
    nextGeneration();
    const tgUInt4 n = diskSize.get(row);
    if (n == tgNullIndex)
        return;
    pagedDatabase->free(offsets.get(row), n);
    offsets.growAndSet(row, tgNullIndex8);
    diskSize.set(row, tgNullIndex);
}

// ================================================================ reading and writing

void tgPagedDataTbl::getPagedObject(tgUInt4 row, tgLongPackedData& data)
{
    nextGeneration();
    if (!isCached(row)) {
        if (numSelected <= refreshThreshold)
            refreshCache();
        else if (numSelectedCached <= fillThreshold)
            fillCache();
    }
    if (!isCached(row)) {
        getDiskObject(row, data);
        return;
    }
    const tgUInt4 slot = cacheSlot.get(row);
    data.setData(cache->getBytes(slot), cache->getSize(slot));
    data.setSwap(swapOf(hasMark(row, nonNetworkOrderFlag)));
}

void tgPagedDataTbl::getPagedObject(tgUInt4 row, tgPagedObjectView& view)
{
    getPagedObject(row, static_cast<tgLongPackedData&>(view));
    view.table = this;
    view.generation = generation;
    view.region = nullptr;
    if (!isCached(row)) {
        view.region = pagedDatabase->getWindow().getRegion();
        view.regionStart = pagedDatabase->getWindow().getStart();
    }
}

void tgPagedDataTbl::setPagedObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes)
{
    nextGeneration();
    // Bytes from a view of this table may move with the first change.
    const StableBytes source(pagedDatabase->getWindow(), bytes, size);
    bytes = source.bytes;
    preModify(row);
    setMark(row, nonNetworkOrderFlag, false);
    if (isCached(row)) {
        const tgUInt4 slot = cacheSlot.get(row);
        if (size <= cache->getSize(slot)) {
            cache->setObject(slot, size, bytes);
            if (!hasMark(row, dirtyFlag)) {
                setMark(row, dirtyFlag, true);
                numDirty++;
            }
            return;
        }
        // The caller's bytes may be the copy about to be given up.
        std::vector<unsigned char> own;
        if (bytes >= cache->getBytes(slot) && bytes < cache->getBytes(slot) + cache->getSize(slot)) {
            own.assign(bytes, bytes + size);
            bytes = own.data();
        }
        removeFromCache(row);
    }
    if (size > cache->maxObjectSize) {
        setDiskObject(row, size, bytes);
        return;
    }
    const bool fits = cache->hasStore() ? tgUInt8(cache->dataSize) >= tgUInt8(cache->getUsedBytes()) + size
                                        : size <= cache->dataSize;
    if (fits) {
        addToCache(row, size, bytes, 1);
        return;
    }
    setDiskObject(row, size, bytes);
    numResets++;
    resetCache();
}

tgUInt4 tgPagedDataTbl::sizeOf(tgUInt4 row) const
{
    if (isCached(row))
        return cache->getSize(cacheSlot.get(row));
    return diskSize.get(row);
}

tgUInt8 tgPagedDataTbl::calcPagedDataSize()
{
    syncCache();
    tgUInt8 total = 0;
    for (tgUInt4 row = 0; row < getNumUsed(); row++) {
        if (!isLive(row))
            continue;
        const tgUInt4 n = sizeOf(row);
        if (n != tgNullIndex)
            total += align4(n);
    }
    return total;
}

void tgPagedDataTbl::writePagedData(tgLongMapFile& file, tgLongMapMemoryLoc& loc, int fresh)
{
    nextGeneration();
    syncCache();
    if (getSize() == 0) {
        if (fresh)
            tblState &= ~modifiedState;
        return;
    }
    pagedDatabase->extendFile(file, loc.offset + calcPagedDataSize());
    // The new places go into a copy of the offsets: for a copy of the file
    // they wait for the database file written for it, for the own file the
    // table takes them only once every image is written.
    discardPendingOffsets();
    tgLongIndexArray* target = new tgLongIndexArray;
    target->resize(offsets.getSize());
    for (tgUInt4 row = 0; row < offsets.getCount(); row++)
        target->growAndSet(row, offsets.get(row));
    try {
        std::vector<std::pair<tgUInt8, tgUInt4>> images;
        images.reserve(std::max<tgUInt4>(64, getNumUsed()));
        for (tgUInt4 row = 0; row < getNumUsed(); row++) {
            if (isLive(row) && offsets.get(row) != tgNullIndex8 && diskSize.get(row) != tgNullIndex)
                images.emplace_back(offsets.get(row), row);
        }
        std::sort(images.begin(), images.end());
        tgLongMapWindow& source = pagedDatabase->getWindow();
        for (size_t k = 0; k < images.size(); k++) {
            if (k && images[k].first == images[k - 1].first)
                continue;
            const tgUInt4 row = images[k].second;
            const tgUInt4 n = diskSize.get(row);
            const tgUInt8 to = loc.offset;
            target->growAndSet(row, to);
            const tgUInt8 from = tgPagedDatabase::mapObject(source, n, images[k].first, windowSize);
            const tgUInt8 at = tgPagedDatabase::mapObject(*loc.window, align4(n), to, windowSize);
            if (n)
                std::memcpy(loc.window->getRegion() + at, source.getRegion() + from, n);
            loc.offset += align4(n);
        }
    } catch (...) {
        delete target;
        throw;
    }
    if (fresh) {
        offsets = *target;
        delete target;
        tblState &= ~modifiedState;
    } else {
        pendingOffsets = target;
        pendingTarget = file.getPath();
    }
}

void tgPagedDataTbl::discardPendingOffsets()
{
    delete pendingOffsets;
    pendingOffsets = nullptr;
    pendingTarget = tgString();
}

void tgPagedDataTbl::setPagedSaveTarget(const tgString& path) { saveTarget = path; }

// ================================================================ the table in its file

void tgPagedDataTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    tgDataTbl::writeData(loc, toc, s);
    toc.startData(stateSectionID, loc.offset - s);
    loc.writeUInt4(tblState & ~modifiedState);
    toc.endData(stateSectionID, loc.offset - s);
    if (getSize() == 0)
        return;
    toc.startData(offsetsSectionID, loc.offset - s);
    // Offsets into a copy are stored only in the database file written
    // for that copy; any others were left by a save that failed.
    if (pendingOffsets && pendingTarget == saveTarget)
        pendingOffsets->write(loc);
    else
        offsets.write(loc);
    discardPendingOffsets();
    toc.endData(offsetsSectionID, loc.offset - s);
}

void tgPagedDataTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgDataTbl::readData(toc, loc);
    const tgUInt8 s = loc.offset;
    tgUInt4 pos = toc.find(stateSectionID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        tblState = at.readUInt4() & ~modifiedState;
    }
    offsets.resizeAndClip(0);
    offsets.resize(getSize());
    pos = toc.find(offsetsSectionID);
    if (getSize() != 0 && pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        // The array was sized with the table when it was written: a size
        // far beyond the table's comes from a damaged file.
        tgLongMapMemoryLoc peek(at);
        const tgUInt8 rows = std::max(getSize(), getNumUsed());
        if (peek.readUInt4() > 2 * rows + 1024)
            throw tgError(tgcCorruptedBaseTbl);
        offsets.read(at);
        if (offsets.getSize() < getSize())
            offsets.resize(getSize());
    }
    // An image is where its size says there is one, inside the paged file's
    // addressable range; the window refuses to map past the file's end.
    for (tgUInt4 row = 0; row < getNumUsed(); row++) {
        if (!isLive(row)) {
            continue;
        }
        const tgUInt4 n = diskSize.get(row);
        const tgUInt8 o = row < offsets.getSize() ? offsets.get(row) : tgNullIndex8;
        if ((n == tgNullIndex) != (o == tgNullIndex8) ||
            (o != tgNullIndex8 && (o < tgPagedDatabase::headerDiskSize || o + n < o)))
            throw tgError(tgcCorruptedBaseTbl);
        cacheSlot.set(row, tgNullIndex);
        setMark(row, dirtyFlag | selectedFlag, false);
    }
}

tgUInt8 tgPagedDataTbl::calcDiskSize() const
{
    return tgDataTbl::calcDiskSize() + 8 + (getSize() ? offsets.calcDiskSize() : 0);
}

tgUInt8 tgPagedDataTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + offsets.calcVMSize() + 64 + cache->calcVMSize();
}

void tgPagedDataTbl::minimizeVM()
{
    if (pagedDatabase)
        resetCache();
    tgDataTbl::minimizeVM();
}

void tgPagedDataTbl::resize(tgUInt4 n)
{
    tgDataTbl::resize(n);
    offsets.resizeAndClip(getSize());
}

void tgPagedDataTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    nextGeneration();
    changeBookkeeping();
    const bool live = isLive(from);
    tgDataTbl::moveDown(from, to);
    if (!live)
        return;
    offsets.growAndSet(to, offsets.get(from));
    // The cache knows its copies by row: the moved row's copy must follow.
    const tgUInt4 slot = cacheSlot.get(to);
    if (slot != tgNullIndex && cache->isUsed(slot) && cache->getRow(slot) == from)
        cache->setRow(slot, to);
}

// ================================================================ cache policy

void tgPagedDataTbl::addToCache(tgUInt4 row, tgUInt4 size, const unsigned char* bytes, int dirty)
{
    const tgUInt4 slot = cache->addObject(row, size, bytes);
    cacheSlot.set(row, slot);
    if (dirty) {
        setMark(row, dirtyFlag, true);
        numDirty++;
    }
    if (hasMark(row, selectedFlag))
        numSelectedCached++;
}

void tgPagedDataTbl::removeFromCache(tgUInt4 row)
{
    cache->removeObject(cacheSlot.get(row));
    cacheSlot.set(row, tgNullIndex);
    if (hasMark(row, dirtyFlag))
        numDirty--;
    if (hasMark(row, selectedFlag)) {
        numSelected--;
        numSelectedCached--;
    }
    setMark(row, dirtyFlag | selectedFlag, false);
}

void tgPagedDataTbl::syncCache()
{
    if (numDirty == 0)
        return;
    nextGeneration();
    // Images that have disk space are rewritten before any new one is
    // placed.
    for (int pass = 0; pass < 2; pass++) {
        for (tgUInt4 slot = 0; slot < cache->getNumSlots(); slot++) {
            if (!cache->isUsed(slot))
                continue;
            const tgUInt4 row = cache->getRow(slot);
            if (!hasMark(row, dirtyFlag))
                continue;
            const bool onDisk = diskSize.get(row) != tgNullIndex;
            if (pass == 0 && !onDisk)
                continue;
            if (pass == 0)
                setDiskObject(row, cache->getSize(slot), cache->getBytes(slot));
            else
                createDiskObject(row, cache->getSize(slot), cache->getBytes(slot));
            setMark(row, dirtyFlag, false);
        }
    }
    numDirty = 0;
}

void tgPagedDataTbl::setCacheSize()
{
    const tgUInt8 paged = calcPagedDataSize();
    tgUInt8 n = paged * cache->targetDataPct / 100;
    n = (n + tgPagedCache::granularity - 1) / tgPagedCache::granularity * tgPagedCache::granularity;
    if (n < cache->minDataSize)
        n = cache->minDataSize;
    if (n > cache->maxDataSize)
        n = cache->maxDataSize;
    cache->dataSize = tgUInt4(n);
}

void tgPagedDataTbl::selectCacheEntries()
{
    tgUInt4 candidates = 0;
    for (tgUInt4 row = 0; row < getNumUsed(); row++) {
        if (isLive(row) && diskSize.get(row) != tgNullIndex) {
            setMark(row, selectedFlag, false);
            candidates++;
        }
    }
    setCacheSize();
    numSelected = 0;
    numSelectedCached = 0;
    const tgUInt8 dataSize = cache->dataSize;
    tgUInt8 reserve = dataSize * cache->reservedPct / 100;
    reserve = (reserve + tgPagedCache::granularity - 1) / tgPagedCache::granularity * tgPagedCache::granularity;
    const tgUInt8 budget = dataSize > reserve ? dataSize - reserve : 0;
    tgUInt8 total = 0;
    tgUInt4 limit = cache->minObjectSize;
    while (budget && numSelected < candidates && limit <= cache->maxObjectSize) {
        for (tgUInt4 row = 0; row < getNumUsed(); row++) {
            if (!isLive(row) || hasMark(row, selectedFlag))
                continue;
            const tgUInt4 n = sizeOf(row);
            if (n == tgNullIndex || n > limit || total + n > budget)
                continue;
            setMark(row, selectedFlag, true);
            numSelected++;
            if (isCached(row))
                numSelectedCached++;
            total += n;
        }
        limit *= 2;
        if (!(total < budget))
            break;
    }
    fillThreshold = tgUInt4(tgUInt8(numSelected) * cache->refillPct / 100);
    refreshThreshold = tgUInt4(tgUInt8(numSelected) * cache->reselectPct / 100);
}

void tgPagedDataTbl::deselectCacheEntries()
{
    for (tgUInt4 row = 0; row < getNumUsed(); row++) {
        if (isLive(row))
            setMark(row, selectedFlag, false);
    }
    numSelected = numSelectedCached = 0;
    fillThreshold = refreshThreshold = tgNullIndex;
}

void tgPagedDataTbl::cleanCache()
{
    bool removed = false;
    for (tgUInt4 slot = 0; slot < cache->getNumSlots(); slot++) {
        if (!cache->isUsed(slot))
            continue;
        const tgUInt4 row = cache->getRow(slot);
        if (!hasMark(row, selectedFlag)) {
            removeFromCache(row);
            removed = true;
        }
    }
    if (removed)
        cache->compressData();
}

void tgPagedDataTbl::fillCache()
{
    std::vector<std::pair<tgUInt8, tgUInt4>> wanted;
    wanted.reserve(std::max<tgUInt4>(64, numSelected - numSelectedCached));
    for (tgUInt4 row = 0; row < getNumUsed(); row++) {
        if (isLive(row) && hasMark(row, selectedFlag) && !isCached(row) && diskSize.get(row) != tgNullIndex)
            wanted.emplace_back(offsets.get(row), row);
    }
    std::sort(wanted.begin(), wanted.end());
    for (const auto& [offset, row] : wanted) {
        tgLongPackedData image;
        getDiskObject(row, image);
        addToCache(row, diskSize.get(row), image.getData(), 0);
    }
}

void tgPagedDataTbl::refreshCache()
{
    numRefreshes++;
    syncCache();
    selectCacheEntries();
    cleanCache();
    fillCache();
}

void tgPagedDataTbl::resetCache()
{
    nextGeneration();
    syncCache();
    deselectCacheEntries();
    cleanCache();
}

}  // namespace Tesselgrid_4
