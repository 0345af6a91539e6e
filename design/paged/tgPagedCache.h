// The in-memory copies of a paged data table's object images: a slot per
// cached object, the copies appended one after another to a paged byte
// store, freed slots reused last freed first. Which objects are cached is
// decided by the table (tgPagedDataTbl), which owns the cache.
#pragma once

#include "tgGenericIndexTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgByteTbl;
class tgPagedDataTbl;

class __attribute__((visibility("default"))) tgPagedCache {
public:
    static constexpr tgUInt4 defaultMinObjectSize = 128;
    static constexpr tgUInt4 defaultMaxObjectSize = 16384;
    static constexpr tgUInt4 defaultMinDataSize = 1048576;
    static constexpr tgUInt4 defaultMaxDataSize = 268435456;
    static constexpr tgUInt4 defaultTargetDataPct = 10;
    static constexpr tgUInt4 defaultRefillPct = 25;
    static constexpr tgUInt4 defaultReselectPct = 80;
    static constexpr tgUInt4 defaultReservedPct = 20;
    static constexpr tgUInt4 granularity = 8192;
    static constexpr tgUInt4 initialSize = 256;

    explicit tgPagedCache(tgPagedDataTbl& table);
    tgPagedCache(const tgPagedCache&) = delete;
    tgPagedCache& operator=(const tgPagedCache&) = delete;
    // Nothing is written back.
    virtual ~tgPagedCache();

    tgUInt4 alloc();
    void free(tgUInt4 slot);
    tgUInt4 addObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes);
    void setObject(tgUInt4 slot, tgUInt4 size, const unsigned char* bytes);
    void removeObject(tgUInt4 slot);
    // Copies the live copies into a fresh store when more than a fifth of
    // a store of more than 1024 bytes is waste.
    void compressData();
    tgUInt8 calcVMSize() const;

    bool isUsed(tgUInt4 slot) const { return slot < numSlots && slotOffsets.get(slot) != tgNullIndex; }
    tgUInt4 getRow(tgUInt4 slot) const { return slotRows.get(slot); }
    // Compaction of the table moves a cached row: its slot follows it.
    void setRow(tgUInt4 slot, tgUInt4 row) { slotRows.set(slot, row); }
    tgUInt4 getSize(tgUInt4 slot) const { return slotSizes.get(slot); }
    unsigned char* getBytes(tgUInt4 slot) const;
    tgPagedDataTbl& getTable() const { return table; }
    tgUInt4 getNumSlots() const { return numSlots; }
    tgUInt4 getNumFree() const { return numFree; }
    tgUInt4 getCapacity() const { return capacity; }
    bool hasStore() const { return store != nullptr; }
    // The store's append position (waste included) and its waste.
    tgUInt4 getUsedBytes() const;
    tgUInt4 getWaste() const;

    tgUInt4 minObjectSize = defaultMinObjectSize;
    tgUInt4 maxObjectSize = defaultMaxObjectSize;
    tgUInt4 minDataSize = defaultMinDataSize;
    tgUInt4 maxDataSize = defaultMaxDataSize;
    tgUInt4 dataSize = defaultMinDataSize;
    tgUInt4 targetDataPct = defaultTargetDataPct;
    tgUInt4 refillPct = defaultRefillPct;
    tgUInt4 reselectPct = defaultReselectPct;
    tgUInt4 reservedPct = defaultReservedPct;

private:
    // Appends the bytes (which may lie in the store itself) and returns
    // their offset.
    tgUInt4 append(tgUInt4 size, const unsigned char* bytes);

    tgByteTbl* store = nullptr;
    tgPagedDataTbl& table;
    tgIndexArray slotRows;
    tgIndexArray slotOffsets;
    tgIndexArray slotSizes;
    tgUInt4 capacity = 0;
    tgUInt4 numSlots = 0;
    tgUInt4 numFree = 0;
    tgUInt4 freeHead = tgNullIndex;
};

}  // namespace Tesselgrid_4
