// The base of every database kind: the numbered table slots (the kind's
// built-in slots, then extension slots from the data-table map), the undo
// manager, the flag words, time stamps and mode, and the process-wide
// registry through which database collections find every open database.
//
// A slot holds a table pointer combined with two flag bits: bit 0 means the
// table is in the database's file and not loaded yet; bit 1 is kept as is.
#ifndef TG_DATABASE_H
#define TG_DATABASE_H

#include <ctime>

#include "tgDataTblMap.h"
#include "tgDiskTOC.h"
#include "tgDomain.h"
#include "tgString.h"
#include "tgType.h"
#include "tgTypes.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

class tgBaseCollection;
class tgBaseIter;
class tgDataTbl;
class tgObject;
class tgDatabase : public tgUndoDatabase {
public:
    // First flag word bits.
    static constexpr tgUInt4 partiallyLoadedFlag = 1u << 24;
    static constexpr tgUInt4 resetInUndoFlag = 1u << 26;
    static constexpr tgUInt4 purgingFlag = 1u << 27;
    static constexpr tgUInt4 needsDefragFlag = 1u << 29;
    static constexpr tgUInt4 modifiedFlag = 1u << 31;
    // Second flag word bits.
    static constexpr tgUInt4 noOverwriteCheckFlag = 1u << 3;
    static constexpr tgUInt4 appDefConflictFlag = 1u << 5;
    static constexpr tgUInt4 notifyingFlag = 1u << 11;

    static constexpr tgUInt8 onDiskBit = 1;
    static constexpr tgUInt8 slotFlagBits = 3;
    // The schema revision written for databases whose recorded features do
    // not all carry their kind's own schema: readers of every kind accept it.
    static constexpr tgUInt2 baseSchemaRev = 0;
    // Identifier of the database table's extension slot.
    static constexpr tgUInt8 databaseTblID = 36;

    // Per kind, the slot of each base data type (columns 0-11 fixed, 12-21
    // filled by each kind's start-up); column 12 of the session row holds 17
    // once the base library is started.
    static constexpr tgUInt4 numDBTypes = 6;
    static constexpr tgUInt4 numBaseDataTypes = 22;
    static tgUInt4 dtIndexMap[numDBTypes][numBaseDataTypes];

    // Set to 0 by every change; the thread-use model switch sets it once
    // every database's derived data is built.
    static tgInt4 s_allDatabasesArePreconditioned;

    tgDatabase(tgUInt4 builtInSlots, tgUInt4 listedApart, const tgUInt8* builtInIDs, tgUInt4 type, char mode);
    ~tgDatabase() override;
    tgDatabase(const tgDatabase&) = delete;
    tgDatabase& operator=(const tgDatabase&) = delete;

    // The kind's schema revision.
    virtual tgUInt2 getSchemaRev() const = 0;
    // Makes the table object of a slot and registers it (setDataTblPtr).
    virtual tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) = 0;
    // Empties the database, keeping it registered.
    virtual void reset(int);
    // Drops a slot's table.
    virtual void destroyDataTbl(tgUInt4 slot);
    // The data type name of a slot, without a trailing "DataType".
    virtual void getDataTypeName(tgUInt4 slot, tgString& name) const;
    virtual void preModAssoc(tgUInt4, tgUInt4) {}
    virtual void postModAssoc(tgUInt4, tgUInt4) {}
    virtual void preDeleteAssoc(tgUInt4, tgUInt4, tgDomain) {}
    // Collections defined on the database object.
    virtual tgUInt4 getCollCount(const tgBaseCollection& c) const;
    virtual bool isCollEmpty(const tgBaseCollection& c) const;
    virtual bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const;
    virtual void getIterFirst(tgBaseIter& it) const;
    virtual tgUInt8 calcVMSize() const;
    virtual void minimizeVM();
    // The database's name for messages; the base leaves it as it is.
    virtual void getDatabaseName(tgString&) const {}
    // Before purge: a database not in mode 's' leaves the partially loaded
    // list and closes its read file.
    virtual void prePurge() {}
    virtual void initDynamicData();
    virtual void initPluginDynamicData() {}
    // Restores the undo state bits (26-31) of the first flag word.
    virtual void restoreUndoFlags(tgUInt4 saved) { flags = (flags & 0x03FFFFFFu) | (saved & 0xFC000000u); }

    // Undo: the database-level state (first flag word, time stamp, and the
    // time stamp of every loaded table) is saved at each checkpoint.
    void saveDBState() override;
    void restoreDBState() override;
    tgUndoTable* getUndoTable(tgUInt4 slot) override;
    tgUndoTable* getDatabaseUndoTable() override;
    virtual void initCrossDBData() {}

    // ---- slots
    tgUInt4 getNumSlots() const { return numSlots; }
    tgUInt4 getNumBuiltInSlots() const { return numBuiltIn; }
    tgUInt4 getNumListedApart() const { return numListedApart; }
    tgUInt8 getSlot(tgUInt4 slot) const { return slots[slot]; }
    bool isOnDisk(tgUInt4 slot) const { return (slots[slot] & onDiskBit) != 0; }
    // The loaded table of a slot, null when none is loaded.
    tgDataTbl* getDataTbl(tgUInt4 slot) const
    {
        return slot < numSlots && slots[slot] > slotFlagBits ? tableOf(slots[slot]) : nullptr;
    }
    // The table of a slot: loaded, else made by the kind (and read from the
    // file when it is there).
    tgDataTbl* createDataTbl(tgUInt4 slot, tgUInt4 key);
    tgDataTbl* createDataTbl(tgUInt4 slot) { return createDataTbl(slot, static_cast<tgUInt4>(getSlotKey(slot))); }
    // The table of a slot when it is loaded or in the file; null otherwise.
    tgDataTbl* findDataTbl(tgUInt4 slot);
    void setDataTblPtr(tgUInt4 slot, tgDataTbl* t);
    tgUInt4 addDataTbl(tgInt4 key, tgUInt8 dataID);
    void freeDataTbl(tgUInt4 slot);
    tgInt4 getSlotKey(tgUInt4 slot) const { return map.getKey(slot); }
    tgUInt8 getSlotDataID(tgUInt4 slot) const { return map.getDataID(slot); }
    const tgDataTblMap& getDataTblMap() const { return map; }
    // Renames a slot's data identifier in the table of contents, the map
    // and its loaded table.
    void updateDataID(tgUInt4 slot, tgUInt8 oldID, tgUInt8 newID);
    // Forgets the slot's data in the file.
    void ignoreDiskDataTbl(tgUInt4 slot);
    // Room for n more objects of a type (in its data table and sub-table),
    // or in the table of a slot.
    void preAllocate(tgType type, tgUInt4 n);
    void preAllocate(tgUInt4 slot, tgUInt4 n);
    // Cuts every table to its used size.
    void setRightSize();
    // Compresses every loaded table.
    void compressData();
    // The table of the database object, made on first use.
    tgDataTbl* doGetDatabaseTbl();
    tgUInt4 getDatabaseTblSlot() const { return dbTblSlot; }
    // The handle of the database object.
    tgObject* getObject();
    // Called by the map when it grows: slots [from, to) become empty.
    void growSlots(tgUInt4 from, tgUInt4 to);

    // ---- state
    tgUInt4 getType() const { return type; }
    char getMode() const { return mode; }
    void setMode(char m) { mode = m; }
    tgUInt4 getFlags() const { return flags; }
    void setFlags(tgUInt4 f) { flags = f; }
    tgUInt4 getFlags2() const { return flags2; }
    void setFlags2(tgUInt4 f) { flags2 = f; }
    bool isModified() const { return (flags & modifiedFlag) != 0; }
    void setModified(bool on) { flags = on ? (flags | modifiedFlag) : (flags & ~modifiedFlag); }
    tgUInt4 getTimeStamp() const { return timeStamp; }
    void setTimeStamp(tgUInt4 ts) { timeStamp = ts; }
    void advanceTimeStamp() { timeStamp += timeStampIncrement; }
    tgUInt2 getTimeStampIncrement() const { return timeStampIncrement; }
    void setTimeStampIncrement(tgUInt2 inc) { timeStampIncrement = inc; }
    tgUndoMgr* getUndoMgr() const { return undoMgr; }
    void setUndoMgr(tgUndoMgr* mgr);
    tgDiskTOC& getTOC() { return toc; }
    tgUInt4 getRegistryIndex() const { return registryIndex; }
    time_t getCreateTime() const { return createTime; }
    time_t getLastReadTime() const { return lastReadTime; }
    void setLastReadTime(time_t t) { lastReadTime = t; }
    time_t getFileWriteTime() const { return fileWriteTime; }
    void setFileWriteTime(time_t t) { fileWriteTime = t; }

    // Checks a mode change of an open database (base errors 142, 3, 166);
    // the caller sets the mode afterwards.
    void verifyMode(char newMode, const tgString& fileName) const;
    // Deletes the database (base error 261 while observers are notified is
    // checked by validatePurge).
    void purge();
    void validatePurge() const;

    // ---- registry
    static tgUInt4 getRegistrySize();
    // The database at a registry index; null for a free entry.
    static tgDatabase* getRegistered(tgUInt4 i);
    static void minimizeStaticVM();
    static bool doesConflictExist();
    // Whether some open database has an undo manager in use.
    static bool hasOpenDatabaseWithUndo();
    static bool allDatabasesArePreconditioned() { return s_allDatabasesArePreconditioned != 0; }
    static void setAllDatabasesArePreconditioned(int on) { s_allDatabasesArePreconditioned = on; }
    // Hooks of higher libraries around the preparation of the databases for
    // a multi-threaded model: a start hook that answers true lets already
    // prepared databases be skipped; the end hook runs afterwards.
    typedef bool (*StartInitFunc)();
    typedef void (*EndInitFunc)();
    static StartInitFunc s_startInitFunc;
    static EndInitFunc s_endInitFunc;

    // Whether the derived data was built at the current time stamp; marks
    // it so.
    bool isDynamicDataCurrent() const { return dynamicDataFlag && dynamicDataTimeStamp == timeStamp; }
    void setDynamicDataCurrent()
    {
        dynamicDataFlag = 1;
        dynamicDataTimeStamp = timeStamp;
    }

    // Each kind fills its row of dtIndexMap; nothing for the base.
    static void initBaseDataTbls() {}

protected:
    static tgDataTbl* tableOf(tgUInt8 v) { return reinterpret_cast<tgDataTbl*>(static_cast<uintptr_t>(v & ~slotFlagBits)); }
    void destroyTbls();

    tgDiskTOC toc;
    tgDataTblMap map;
    tgUInt8* slots;
    tgDataTbl* dbTbl;
    tgUndoMgr* undoMgr;
    time_t createTime;
    time_t lastReadTime;
    time_t lastSaveTime;
    time_t fileWriteTime;
    tgUInt4 registryIndex;
    tgUInt4 numSlots;
    tgUInt4 numBuiltIn;
    tgUInt4 numListedApart;
    tgUInt4 dbTblSlot;
    tgUInt4 flags;
    tgUInt4 flags2;
    tgUInt4 timeStamp;
    tgUInt2 type;
    tgUInt2 schemaRev;
    tgUInt2 dataModelRev;
    tgUInt2 timeStampIncrement;
    char mode;
    tgUInt4 dynamicDataTimeStamp;
    tgUInt4 dynamicDataFlag;
};

// All open databases of one type.
class tgDatabaseCollection {
public:
    explicit tgDatabaseCollection(tgUInt4 type) : type(type) {}
    tgUInt4 getCount() const;
    bool isEmpty() const;
    // The object's database has the collection's type.
    bool includes(const tgObject* obj) const;
    tgUInt4 getType() const { return type; }

private:
    tgUInt4 type;
};

class tgDatabaseIter {
public:
    explicit tgDatabaseIter(const tgDatabaseCollection& c) : type(c.getType()), next(0) {}
    // The handle of the next open database of the type, null at the end.
    tgObject* getNext();
    void reset() { next = 0; }

private:
    tgUInt4 type;
    tgUInt4 next;
};

}  // namespace Tesselgrid_4

#endif
