#include "tgPagedCache.h"

#include <cstring>

#include "tgByteTbl.h"

namespace Tesselgrid_4 {

tgPagedCache::tgPagedCache(tgPagedDataTbl& owner) : table(owner) {}

tgPagedCache::~tgPagedCache() { delete store; }

tgUInt4 tgPagedCache::alloc()
{
    if (numFree) {
        const tgUInt4 slot = freeHead;
        freeHead = slotRows.get(slot);
        numFree--;
        return slot;
    }
    if (numSlots == capacity) {
        capacity = capacity ? 2 * capacity : initialSize;
        slotRows.resize(capacity);
        slotOffsets.resize(capacity);
        slotSizes.resize(capacity);
    }
    return numSlots++;
}

void tgPagedCache::free(tgUInt4 slot)
{
    slotOffsets.set(slot, tgNullIndex);
    slotRows.set(slot, freeHead);
    freeHead = slot;
    numFree++;
}

unsigned char* tgPagedCache::getBytes(tgUInt4 slot) const
{
    // An empty copy has no bytes (its offset may be where no page is yet).
    return slotSizes.get(slot) ? store->getPtr(slotOffsets.get(slot)) : nullptr;
}

tgUInt4 tgPagedCache::getUsedBytes() const { return store ? store->getUsed() : 0; }

tgUInt4 tgPagedCache::getWaste() const { return store ? store->getWasted() : 0; }

tgUInt4 tgPagedCache::append(tgUInt4 size, const unsigned char* bytes)
{
    // Bytes of the store's own last page may move when it grows: their
    // place is kept as an offset across the growth.
    tgUInt4 inside = tgNullIndex;
    if (store->getUsed()) {
        const tgUInt4 lastStart = store->getLastPage() * tgByteTbl::pageSize;
        const unsigned char* page = store->getPage(store->getLastPage());
        if (page && bytes >= page && bytes < page + (store->getUsed() - lastStart))
            inside = lastStart + tgUInt4(bytes - page);
    }
    store->preAppend(size);
    if (inside != tgNullIndex)
        bytes = store->getPtr(inside);
    const tgUInt4 at = store->getUsed();
    if (size)
        std::memmove(store->getUsedPtr(), bytes, size);
    store->advance(size);
    return at;
}

tgUInt4 tgPagedCache::addObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes)
{
    if (!store)
        store = new tgByteTbl;
    const tgUInt4 slot = alloc();
    slotRows.set(slot, row);
    slotSizes.set(slot, size);
    slotOffsets.set(slot, append(size, bytes));
    return slot;
}

void tgPagedCache::setObject(tgUInt4 slot, tgUInt4 size, const unsigned char* bytes)
{
    const tgUInt4 old = slotSizes.get(slot);
    if (size <= old) {
        if (size)
            std::memmove(getBytes(slot), bytes, size);
        slotSizes.set(slot, size);
        store->addWaste(old - size);
        return;
    }
    store->addWaste(old);
    slotSizes.set(slot, size);
    slotOffsets.set(slot, append(size, bytes));
}

void tgPagedCache::removeObject(tgUInt4 slot)
{
    if (!isUsed(slot))
        return;
    store->addWaste(slotSizes.get(slot));
    free(slot);
}

void tgPagedCache::compressData()
{
    if (!store)
        return;
    const tgUInt8 allocated = store->getAllocatedSize();
    if (!(allocated > tgByteTbl::compressThreshold && allocated < tgUInt8(store->getWasted()) * tgByteTbl::wasteFactor))
        return;
    tgByteTbl& fresh = store->startCompression();
    for (tgUInt4 slot = 0; slot < numSlots; slot++) {
        if (!isUsed(slot))
            continue;
        const tgUInt4 n = slotSizes.get(slot);
        fresh.preAppend(n);
        const tgUInt4 at = fresh.getUsed();
        if (n)
            std::memcpy(fresh.getUsedPtr(), getBytes(slot), n);
        fresh.advance(n);
        slotOffsets.set(slot, at);
    }
    store->finishCompression();
}

tgUInt8 tgPagedCache::calcVMSize() const
{
    return sizeof(*this) + slotRows.calcVMSize() + slotOffsets.calcVMSize() + slotSizes.calcVMSize() +
           (store ? store->calcVMSize() : 0);
}

}  // namespace Tesselgrid_4
