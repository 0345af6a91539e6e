// One variable-length byte string per entry of an owner table, kept in a
// packed table with an offset and a length per entry (0xFFFFFFFF for an
// entry without bytes). Bytes are only appended: replaced or destroyed bytes
// count as waste until a compaction copies the live ones into fresh storage.
//
// On-disk form for a count of N entries: nothing when N is 0; otherwise the
// offsets and the lengths (index-table form, N entries each), then the
// storage in packed-table form.
#pragma once

#include "tgArray.h"
#include "tgGenericIndexTbl.h"
#include "tgPackedTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

class tgByteArrayTbl {
public:
    tgByteArrayTbl() {}

    // Stores a copy of length bytes (which may lie in this table); length 0
    // destroys the entry.
    void set(tgUInt4 entry, tgUInt4 length, const unsigned char* bytes);
    // Room for length bytes (the old place when it is large enough); length
    // 0 destroys the entry and returns null.
    unsigned char* alloc(tgUInt4 entry, tgUInt4 length);
    // Resizes the entry keeping the old bytes that fit; length 0 destroys it.
    unsigned char* realloc(tgUInt4 entry, tgUInt4 length);
    void destroy(tgUInt4 entry);
    // Offset and length of from go to to; from is left without bytes.
    void moveDown(tgUInt4 from, tgUInt4 to);
    void resize(tgUInt4 n);
    // Compacts when more than 1024 bytes are allocated and more than a fifth
    // of them are waste.
    void compressData(tgUInt4 count);
    // Compacts always, keeping the entries whose element is non-zero; returns
    // whether any kept entry moved.
    bool compressData(const tgArray<int>& keep);
    // Whether n more bytes fit under the 32-bit offset limit.
    bool isSpaceAvailable(tgUInt4 n) const;

    // The entry's bytes (null without bytes) and length (0xFFFFFFFF without).
    unsigned char* get(tgUInt4 entry) const
    {
        const tgUInt4 o = offsets.get(entry);
        return o == tgNullIndex ? nullptr : storage.getPtr(o);
    }
    tgUInt4 getLength(tgUInt4 entry) const { return lengths.get(entry); }
    tgUInt4 getOffset(tgUInt4 entry) const { return offsets.get(entry); }
    tgUInt4 getSize() const { return offsets.getSize(); }
    const tgPackedTbl& getStorage() const { return storage; }
    // Whether every entry below count that has bytes ends in a NUL byte
    // (texts handed out as C strings).
    bool allEndInNul(tgUInt4 count) const;

    // Count: the owner's number of entries. Reading refuses offsets and
    // lengths that do not name bytes of the storage (base error 254).
    void read(tgLongMapMemoryLoc& loc, tgUInt4 count);
    void write(tgLongMapMemoryLoc& loc, tgUInt4 count);
    tgUInt8 calcDiskSize(tgUInt4 count) const;
    tgUInt8 calcVMSize() const;

private:
    // Whether test(offset, length) holds for every entry below count.
    template <class F>
    bool allEntries(tgUInt4 count, F&& test) const;

    // Appends length bytes of room and records them for the entry.
    tgUInt4 appendRoom(tgUInt4 entry, tgUInt4 length);

    tgGenericIndexTbl<unsigned int> offsets;
    tgGenericIndexTbl<unsigned int> lengths;
    tgPackedTbl storage;
};

}  // namespace Tesselgrid_4
