// The extension slots of a database: slots past the kind's built-in ones,
// allocated while the database lives (the database table, application
// object tables, tables the kinds add on demand). Each has a key and a data
// identifier; freed slots are reused last freed first.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgDiskTOC;
class tgLongMapMemoryLoc;

class tgDataTblMap {
public:
    // Key of unused entries and of the database table; key of application
    // object tables.
    static constexpr tgInt4 unusedKey = -1;
    static constexpr tgInt4 appKey = -2;

    explicit tgDataTblMap(tgUInt4 capacity = 0);
    ~tgDataTblMap();
    tgDataTblMap(const tgDataTblMap&) = delete;
    tgDataTblMap& operator=(const tgDataTblMap&) = delete;

    void setDatabase(tgDatabase* db, const tgUInt8* builtInIDs, tgUInt4 numBuiltIn);

    // An extension slot for key and dataID; returns its slot number.
    tgUInt4 alloc(tgInt4 key, tgUInt8 dataID);
    // Gives an extension slot back (built-in slots stay). A slot whose table
    // keeps its slot is marked but never reused.
    void free(tgUInt4 slot);
    void setDataID(tgUInt4 slot, tgUInt8 dataID);
    // Grows the extension capacity: to n the first time, else twice.
    void doubleSize(tgUInt4 n);
    void reset();

    // Items 7 and 31 at the location; table of contents offsets count from
    // start (the header data start).
    void write(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 start) const;
    // Reads items 7 and 31 at the location (the header data start) and
    // re-creates the extension slots through the database. When the file's
    // built-in tables differ from the kind's, a translation from the slots
    // on disk to the slots in memory is kept (getTranslation) until
    // dropTranslation. Damaged items raise base error 253.
    void read(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc);
    // Whether identifiers of the file's built-in slots match the kind's.
    bool checkOnDiskTbls(tgUInt4 diskBuiltInCount, tgUInt4 diskSlotCount, const tgUInt8* diskIDs,
                         const tgUInt4* diskSlots) const;
    const tgUInt4* getTranslation() const { return translation; }
    tgUInt4 getTranslationSize() const { return translationSize; }
    void dropTranslation();

    // The slot's key (its number for a built-in slot) and data identifier.
    tgInt4 getKey(tgUInt4 slot) const;
    tgUInt8 getDataID(tgUInt4 slot) const;

    tgUInt4 getCapacity() const { return capacity; }
    tgUInt4 getNumUsed() const { return used; }
    tgUInt4 getNumFree() const { return freeCount; }
    // Items 7 and 31 of the file for numSlots slots.
    tgUInt8 calcDiskSize(tgUInt4 numSlots) const;
    tgUInt8 calcVMSize() const { return sizeof(*this) + 12 * tgUInt8(capacity); }

private:
    tgDatabase* database;
    const tgUInt8* builtInIDs;
    tgUInt4 numBuiltIn;
    tgInt4* keys;
    tgUInt8* dataIDs;
    tgUInt4* translation = nullptr;
    tgUInt4 translationSize = 0;
    tgUInt4 capacity;
    tgUInt4 used;
    tgUInt4 freeCount;
    tgUInt4 freeHead;
};

}  // namespace Tesselgrid_4
