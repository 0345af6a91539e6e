// The table of contents of every stored database and data table: maps 64-bit
// item identifiers to the offset and size of the item's bytes. Entries keep
// their position for the life of the table (a removed entry stays as a
// hole); look-ups scan up to 64 entries and use a hash built on demand above.
//
// On-disk form at the location's offset aligned up to 8, in the writer's
// byte order: base offset (8), capacity (4), and when the capacity is not 0
// the count (4), then count identifiers, count offsets and count sizes
// (8 bytes each).
#pragma once

#include <map>
#include <set>

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;
class tgUInt8HashTbl;

class tgDiskTOC {
public:
    explicit tgDiskTOC(tgUInt4 capacity = 0);
    tgDiskTOC(const tgDiskTOC& other);
    ~tgDiskTOC();
    // Copies capacity, count, base offset and the entries; not the hash.
    tgDiskTOC& operator=(const tgDiskTOC& other);

    // Count 0 and no hash; capacity, columns and base offset stay.
    void reset();
    // Grows only; keeps the entries.
    void resize(tgUInt4 capacity);

    // Both advance the location past the table. read checks the stored count
    // and, unless told otherwise, the entries against the storage (base error
    // 254): the entries of a database written as one compressed stream are
    // positions inside the stream, which its reader checks itself.
    void read(tgLongMapMemoryLoc& loc, bool checkEntries = true);
    void write(tgLongMapMemoryLoc& loc) const;
    // True when the table stored at the location equals this one.
    bool validateOnDiskObject(const tgLongMapMemoryLoc& loc) const;

    bool hasLongSize() const { return false; }
    // Room to reserve for n entries: 16 for none, else 24 n + 20.
    static tgUInt8 calcDiskSize(tgUInt4 n) { return n ? 24 * tgUInt8(n) + 20 : 16; }
    tgUInt8 calcDiskSize() const { return calcDiskSize(count); }
    tgUInt8 calcVMSize() const;
    // Largest offset + size over entries that have data; 0 when none.
    tgUInt8 getMaxOffset() const;

    void startData(tgUInt8 id, tgUInt8 start);
    void addData(tgUInt8 id);
    // Base error 132 when end lies before the entry's start.
    void endData(tgUInt8 id, tgUInt8 end);
    void updateData(tgUInt8 id, tgUInt8 newId);
    void removeData(tgUInt8 id);
    // Position of the entry, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt8 id) const;
    void initHashTbl() const;
    // Builds the look-up hash that find would build on first use, so that
    // threads may then look items up together.
    void initDynamicData() const
    {
        if (!hash && count > 64)
            initHashTbl();
    }

    tgUInt4 getCapacity() const { return capacity; }
    tgUInt4 getCount() const { return count; }
    tgUInt8 getBaseOffset() const { return baseOffset; }
    void setBaseOffset(tgUInt8 base) { baseOffset = base; }
    tgUInt8 getId(tgUInt4 i) const { return ids[i]; }
    tgUInt8 getOffset(tgUInt4 i) const { return offsets[i]; }
    tgUInt8 getSize(tgUInt4 i) const { return sizes[i]; }
    bool hasHashTbl() const { return hash != nullptr; }
    // Drops the lookup hash (it is rebuilt by the next find that needs it).
    void dropHashTbl() const;
    // Sets the identifier at a position (the hash is dropped).
    void setId(tgUInt4 i, tgUInt8 id);
    // Sets the size at a position as it stands (a size of 0 keeps the offset,
    // unlike endData): tables that give sizes their own meaning use it.
    void setSize(tgUInt4 i, tgUInt8 size) { sizes[i] = size; }

private:
    void appendEntry(tgUInt8 id, tgUInt8 offset, tgUInt8 size);

    tgUInt4 capacity = 0;
    tgUInt4 count = 0;
    tgUInt8 baseOffset = 0;
    tgUInt8* ids = nullptr;  // one block: ids, offsets, sizes
    tgUInt8* offsets = nullptr;
    tgUInt8* sizes = nullptr;
    mutable tgUInt8HashTbl* hash = nullptr;
};

// Collects identifier changes for a table of contents and applies them in
// one step, so that a new identifier may equal the old identifier of another
// entry changed in the same pass.
class tgTOCValidator {
public:
    explicit tgTOCValidator(tgDiskTOC& toc) : toc(toc) {}

    // 2 for an identifier validated before, 0 when newId equals id, else 1
    // (recording the change when id has an entry).
    int validate(tgUInt8 id, tgUInt8 newId);
    bool hasConflict() const { return !changes.empty(); }
    void resolveConflicts();

private:
    tgDiskTOC& toc;
    std::set<tgUInt8> validated;
    std::map<tgUInt4, tgUInt8> changes;
};

}  // namespace Tesselgrid_4
