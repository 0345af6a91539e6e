// The base of every database kind: the numbered table slots (the kind's
// built-in slots, then extension slots from the data-table map), the undo
// manager, the flag words, time stamps and mode, and the process-wide
// registry through which database collections find every open database.
//
// A slot holds a table pointer combined with two flag bits: bit 0 means the
// table is in the database's file and not loaded yet; bit 1 is kept as is.
#pragma once

#include <ctime>

#include "tgDataTblMap.h"
#include "tgDiskTOC.h"
#include "tgDomain.h"
#include "tgFeatureArray.h"
#include "tgPublishedPtr.h"
#include "tgString.h"
#include "tgType.h"
#include "tgTypes.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

class tgAppObjectDefMap;
class tgAppRefMap;
class tgAppObjectTbl;
class tgBaseCollection;
class tgBaseCompression;
class tgBaseIter;
class tgDataTbl;
class tgFeatureCacheTbl;
class tgFeatureDBTbl;
class tgOperationTbl;
class tgPreDM5StringTbl;
class tgDefragmentMap;
class tgException;
class tgFile;
class tgLongMapFile;
class tgLongMapMemoryLoc;
class tgLongMapWindow;
class tgNameAccessor;
class tgNameTbl;
class tgObject;
class tgStringAccessor;
class tgStringTbl;
class tgWriteCache;
class tgDatabase : public tgUndoDatabase {
public:
    // First flag word bits.
    static constexpr tgUInt4 partiallyLoadedFlag = 1u << 24;
    static constexpr tgUInt4 resetInUndoFlag = 1u << 26;
    static constexpr tgUInt4 purgingFlag = 1u << 27;
    // The database table is never written: what the database object's flag
    // word says of constraint groups (bit 8) and associations (bit 12)
    // travels in these two bits of the stored first flag word.
    static constexpr tgUInt4 dbHasConstraintsFlag = 1u << 28;
    static constexpr tgUInt4 needsDefragFlag = 1u << 29;
    static constexpr tgUInt4 dbHasAssocFlag = 1u << 30;
    static constexpr tgUInt4 modifiedFlag = 1u << 31;
    // Second flag word bits.
    static constexpr tgUInt4 noOverwriteCheckFlag = 1u << 3;
    static constexpr tgUInt4 appDefConflictFlag = 1u << 5;
    static constexpr tgUInt4 notifyingFlag = 1u << 11;
    // Set while the database's library creates or rewrites objects on its
    // own (an upgrade of data read from an older revision, for instance):
    // its tables send no notification then, and the dispatchers hold back
    // the ones that the definition-conflict flag holds back.
    static constexpr tgUInt4 notifySuspendedFlag = 1u << 12;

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

    // ---- application-object tables (extension slots of key -2, one per
    // session application object definition the database uses)
    // The table of a session definition index; made (map and slot) when
    // create is set, else null when there is none. A table still in the
    // file is read first.
    tgAppObjectTbl* getAppObjectTbl(tgUInt4 defIndex, int create);
    // A new slot for the definition, named in the map; returns the slot.
    tgUInt4 addAppObjectTbl(tgUInt4 defIndex);
    // Destroys the definition's table (with its objects); nothing when the
    // definition has none.
    void destroyAppObjectTbl(tgUInt4 defIndex);
    // Whether the database holds objects of the definition (for a table
    // still in the file: whether the file holds its data).
    bool hasAppObject(tgUInt4 defIndex) const;
    tgAppObjectDefMap* getAppObjectDefMap() const { return appObjectDefMap; }

    // ---- application data
    // The index of long reference lists of application pointers: made by
    // the first list that needs it, dropped with its last key.
    tgAppRefMap* getAppRefMap() const { return appRefMap; }
    tgAppRefMap* createAppRefMap();
    void destroyAppRefMap();
    // Whether / removes the values of a session application definition
    // (its row) in the one table that the definition applies to.
    virtual bool hasAppData(tgUInt4 defRow);
    virtual void destroyAppData(tgUInt4 defRow);
    tgAppObjectDefMap* createAppObjectDefMap();
    void destroyAppObjectDefMap();
    // Sets a slot's data identifier in the map and its loaded table (the
    // table of contents is left to the caller).
    void setSlotDataID(tgUInt4 slot, tgUInt8 dataID);
    // The table object of a slot: the application-object table for key -2,
    // otherwise the kind's allocDataTbl.
    tgDataTbl* allocSlotTbl(tgUInt4 slot, tgUInt4 key);
    // Item 9 of the file (the application object definition map), written
    // when the database has a map (base: where item positions count from),
    // and read back with its data identifiers checked; sized by
    // calcAppObjectDefItemSize.
    void writeAppObjectDefItem(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base);
    void readAppObjectDefItem(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc);
    tgUInt8 calcAppObjectDefItemSize() const;
    // Item 8 of the file: the application data of the database object,
    // written when the database table has an application data table and
    // read back into it (base: where item positions count from).
    void writeAppDataItem(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base);
    void readAppDataItem(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc);
    tgUInt8 calcAppDataItemSize() const;
    // A file without the consistency mark (item 37) that holds
    // application-object tables: its application data may be inconsistent.
    bool hasDamagedAppData() const;
    // Reads every application-object table still in the file.
    void readAppDataRelatedTbls();
    // Renumbers the application pointers and references of a file that
    // lacks the consistency mark (run by the read when the mark of damaged
    // application data is set). Base error 170 when pointers of objects of
    // an application object definition made by the application cannot be
    // resolved; for definitions only read from files the mark is set again.
    void repairAppData();
    // Room for n more objects of a type (in its data table and sub-table),
    // or in the table of a slot.
    void preAllocate(tgType type, tgUInt4 n);
    void preAllocate(tgUInt4 slot, tgUInt4 n);
    // Cuts every table to its used size.
    void setRightSize();
    // Compresses every loaded table.
    void compressData();
    // Compaction while the database is read, after every table is read and
    // before any handle or object page table exists: with the explicit
    // minimisation flag every loaded table is compacted as far as it has
    // holes, otherwise every loaded table that is fragmented; clears the
    // needs-defragmenting flag.
    void defragment();
    // The entries of the table in slot moved as map says: every other
    // loaded table rewrites the indexes of it that it holds.
    virtual void postDefragment(tgUInt4 slot, const tgDefragmentMap& map);
    // The table of the database object, made on first use.
    tgDataTbl* doGetDatabaseTbl();
    tgUInt4 getDatabaseTblSlot() const { return dbTblSlot; }
    // Whether t holds the database object (its data type is none, or it is
    // the table in the database-table slot).
    static bool isDatabaseTbl(const tgDataTbl* t);
    // The database a database handle stands for: invalid handles and handles
    // of other objects give the invalid-database error, a handle whose
    // database is gone the deleted-database error.
    static tgDatabase* ofDatabaseHandle(const tgObject* database);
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

    // Whether database data is kept in network byte order: set at load from
    // initByteOrder, which answers 0 (the machine's own order; files record
    // theirs and are swapped when read elsewhere).
    static const int networkByteOrder;
    static int initByteOrder() { return 0; }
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
    // Derived data must be built again (a change the time stamp misses).
    void clearDynamicDataCurrent() { dynamicDataFlag = 0; }

    // Each kind fills its row of dtIndexMap; nothing for the base.
    static void initBaseDataTbls() {}

    // ---- string and name tables
    tgStringTbl* getStringTbl() const { return stringTbl; }
    tgNameTbl* getNameTbl() const { return nameTbl; }
    // The table, made (empty) when missing.
    tgStringTbl* createStringTbl();
    tgNameTbl* createNameTbl();
    // The string table in the older layout, made for a save of a database
    // that records the huge string/name data feature and dropped after it.
    tgPreDM5StringTbl* getPreDM5StringTbl() const { return preDM5StringTbl; }
    tgPreDM5StringTbl* createPreDM5StringTbl();
    // Whether strings, names and string references take their wide (64-bit)
    // forms: in the database's file (it holds the string table in the
    // current layout, item 43), and in the next save (decided by preWrite
    // from the recorded features).
    bool hasWideStringsOnDisk() const { return wideStringsOnDisk; }
    bool hasWideStringsForWrite() const { return wideStringsForWrite; }

    // ---- data-model features
    // The kind's feature table when loaded or in the file (read now); null
    // otherwise or when the kind has none.
    tgFeatureDBTbl* findFeatureTbl();
    // Every table records the features its data uses (the string and name
    // tables, then each loaded table once, again while tables appear), then
    // the features of the file that no loaded table could detect are kept.
    virtual void detectFeatures(tgUInt8 diskSize);
    // The features of the database as it is now and the data-model revision
    // they need (0 and none for a kind without a feature table).
    void getFeatures(tgUInt4& dataModelRev, tgFeatureArray& features);
    // The features the file held when it was read (made at each read from
    // an open file); owned.
    tgFeatureCacheTbl* getFeatureCacheTbl() const { return featureCacheTbl; }
    // Replaces the cache (the old one is deleted).
    void setFeatureCacheTbl(tgFeatureCacheTbl* cache);
    // The operations the features of a newer file forbid this software;
    // made when such a file is read, dropped by a save.
    tgOperationTbl* getOperationTbl() const { return operationTbl; }
    // Makes the operation table anew (base error 228 before start-up) and
    // fills it from the feature table.
    void allocOperationTbl();

    // ---- string and name minimisation
    // It runs while the database is read: setupStringMinimization makes the
    // accessor lists before the tables are read, every table built during
    // the read registers its accessors, minimizeStringAndNameTbls runs after
    // all tables are read when wantsStringMinimization says so, and
    // cleanupStringMinimization ends it (also when the read fails).
    virtual void setupStringMinimization();
    void cleanupStringMinimization();
    bool hasAccessorLists() const { return stringAccessors != nullptr; }
    // Nothing while there are no accessor lists.
    void registerStringAccessor(tgStringAccessor* a);
    void registerNameAccessor(tgNameAccessor* a);
    // Empties the accessor's place (the string list is searched from its
    // end, then the name list); owners that drop a table before their
    // database call it.
    void unregisterAccessor(tgBaseCompression* a);
    tgUInt4 getNumStringAccessors() const;
    tgUInt4 getNumNameAccessors() const;

    // Whether this kind may minimise: the design kind when asked explicitly,
    // or when opened in mode 'a' and TG_STRING_COMPRESS does not begin with
    // f or F; the technology kind always; no other kind.
    virtual bool isStringMinimizationAllowed() const;
    // Whether minimisation pays: strings and names make up at least 35 % of
    // the data and, after an earlier minimisation, the total has shrunk or
    // grown by 30 % (and on growth the strings and names by 10 %). ratio
    // receives strings and names over the total.
    bool estimateStringMinimization(float* ratio = nullptr) const;
    // The decision at the end of a read: allowed, and asked for explicitly
    // or estimated worthwhile.
    bool wantsStringMinimization() const;
    // Counts, compacts and rewrites; returns true when either table lost
    // entries. A failure while counting abandons it without error (the
    // tables stay as read). A failure once the tables started to move is
    // passed on and leaves the database marked as failed: its references
    // may be partly rewritten, and the read must discard it.
    bool minimizeStringAndNameTbls();
    bool hasStringMinimizationFailed() const { return stringMinimizationFailed; }
    // Every registered reference names an entry of the current tables
    // (counting them again validates each one); false otherwise.
    bool verifyStringAndNameRefs();

    // The steps of minimizeStringAndNameTbls, and the calls back from the
    // tables' defragment.
    void preStringAndNameCompression();
    void preNameCompression();
    void postStringCompression();
    void postNameCompression();
    // After the string accessors are rewritten; kinds renumber what depends
    // on string offsets.
    virtual void postDBTypeStringCompression() {}

    // Minimisation on the next read regardless of the estimate; a
    // minimisation that removes something then marks the database modified.
    void setExplicitMinimize(bool on) { explicitMinimize = on; }
    bool isExplicitMinimize() const { return explicitMinimize; }
    // Total size T0 and string-plus-name size Q0 after the last
    // minimisation (0 when never minimised); stored with the database.
    tgUInt8 getMinimizedTotalSize() const { return minimizedTotalSize; }
    tgUInt8 getMinimizedStringSize() const { return minimizedStringSize; }
    void setMinimizedSizes(tgUInt8 total, tgUInt8 strings)
    {
        minimizedTotalSize = total;
        minimizedStringSize = strings;
    }
    // The sizes the estimate compares: strings and names, and every slot.
    tgUInt8 calcStringAndNameDiskSize() const;
    tgUInt8 calcSlotsDiskSize() const;

    // ---- file layout: writing
    // A save is preWrite, then write (or append), then postWrite, which must
    // run also when the write failed. save does all of it through a
    // temporary file beside the target that replaces the target only once
    // it is written completely.
    static constexpr tgUInt8 wholeReadLimit = 131071;    // files up to this size are read whole
    static constexpr tgUInt8 wholeCompressLimit = 131071;  // larger saves compress per table
    // Second flag word: the level of the next save (bits 6-9), damaged
    // application data (bit 4), a table failed to load (bit 10), read
    // without examining the file (bit 0), keep the modified bit on disk (2).
    static constexpr tgUInt4 readBlindFlag = 1u << 0;
    static constexpr tgUInt4 keepModifiedOnDiskFlag = 1u << 2;
    static constexpr tgUInt4 damagedAppDataFlag = 1u << 4;
    static constexpr tgUInt4 tblReadFailedFlag = 1u << 10;
    static constexpr tgUInt4 readCacheFlag = 1u << 25;
    static constexpr tgUInt4 maxPartials = 128;
    tgUInt4 getCompressionLevel() const { return (flags2 >> 6) & 0xFu; }
    void setCompressionLevel(tgUInt4 level) { flags2 = (flags2 & ~(0xFu << 6)) | ((level & 0xFu) << 6); }
    // The level the items of the database's file carry, and the compression
    // word of item 42 as held (byte 0 compressed schema, byte 1 level, byte 2
    // algorithm version, byte 3 algorithm).
    tgUInt4 getFileCompressionLevel() const { return fileCompressionLevel; }
    tgUInt4 getCompressionWord() const { return zInfo; }
    tgUInt2 getSchemaRevOnDisk() const { return schemaRev; }
    tgUInt2 getDataModelRev() const { return dataModelRev; }
    time_t getLastSaveTime() const { return lastSaveTime; }
    // The schema revision of compressed files; kinds without compression
    // support write 0xFFFF.
    virtual tgUInt2 getZSchemaRev() const { return 0xFFFF; }
    virtual bool hasZSupport() const { return false; }
    virtual tgUInt4 getNumDataItems() const { return numSlots + 21; }
    void preWrite(const tgString& fileName, tgUInt8& diskSize, tgUInt8& headerSize);
    void write(tgLongMapFile& file, tgUInt8 start, int keep, tgUInt8 size, tgUInt8 mapSize, int noStamp);
    tgUInt8 append(tgLongMapWindow& window, tgUInt8& position, tgUInt8 minWindow, tgUInt8 granule);
    void postWrite();
    void save(const tgString& fileName, int keep = 1, int noStamp = 0);
    virtual tgUInt8 calcDiskSize(tgUInt8& headerSize) const;
    virtual tgUInt8 calcHeaderDiskSize() const;
    virtual tgUInt8 calcDBDataDiskSize() const;
    virtual tgUInt8 calcDataDiskSize() const;

    // ---- file layout: reading
    void open(const tgString& fileName);
    void revert(const tgString& fileName);
    void read(const tgString& fileName);
    // Opens the file reading every table, with string and name minimisation
    // forced (base error 9 for a missing file, 6 for an empty one), and
    // closes it again. The database must not have handed out handles yet:
    // compaction moves entries.
    void explicitMinimizeDisk(const tgString& fileName);
    // A database at start inside a file the caller keeps open.
    void read(tgFile* file, tgUInt8 start, int readWhole, int postRead);
    void preOpen(const tgString& fileName) const;
    bool needsToReadOnOpen(const tgString& fileName) const;
    virtual void setUpRead(const tgString& fileName, int& readWhole, int& useReadCache);
    // Kinds whose files are kept by a library back end supply a local copy.
    virtual bool getReadCache(tgString&) { return false; }
    virtual void releaseReadCache(const tgString&) {}
    int setupReadFile(const tgString& fileName, int quiet);
    void setupReadFile(tgFile* file, tgUInt8 start);
    void cleanupReadFile(int closeFile);
    void cleanupReadFileOnError(int closeFile);
    // After the caller renamed a saved file over the old one: the read file
    // is opened again under the new name and the table of contents of the
    // save takes over.
    void resetReadFile(const tgString& fileName);
    void fullRead();
    void readTbls();
    virtual void postReadTbls();
    // The group definition and constraint group definition tables (base
    // data types 16 and 17), read when on disk, finish their read.
    void postReadDefDBTbls();
    // Reads a made string or name table from the file, when it is there.
    void readStringTbl(tgStringTbl& into);
    void readNameTbl(tgNameTbl& into);
    bool isPartiallyLoaded() const { return (flags & partiallyLoadedFlag) != 0; }
    tgLongMapFile* getReadFile() const { return readFile; }
    tgLongMapWindow* getReadWindow() const { return readWindow; }
    tgUInt8 getReadStart() const { return readStart; }
    // Base error 131 naming the database table's data type and the database.
    [[noreturn]] void throwCorruptedDBError(const char* detail) const;
    static tgDatabase* getFirstPartial();
    static tgDatabase* getNextPartial(const tgDatabase* db) { return db->nextPartial; }
    static tgUInt4 getNumPartials();
    // Closes the read files of all partially loaded databases.
    static void cleanUpOnExit();

protected:
    // What a save changes in the database before its new file is in place:
    // the table of contents, the modified flag, the mode, the level and
    // string form on disk and which slots are on disk. A save that fails
    // after writing puts it back, so that the database is still modified
    // and still reads from its old file.
    class SavedFileState {
    public:
        explicit SavedFileState(const tgDatabase& db);
        ~SavedFileState();
        SavedFileState(const SavedFileState&) = delete;
        SavedFileState& operator=(const SavedFileState&) = delete;
        void restore(tgDatabase& db) const;

    private:
        tgDiskTOC toc;
        tgUInt4 flags;
        char mode;
        tgUInt4 fileCompressionLevel;
        bool wideStringsOnDisk;
        tgUInt8* slots;
        tgUInt4 numSlots;
    };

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

    // String and name tables and minimisation state.
    void destroyStringTbls();
    // Made on first use, possibly by one of several reading threads: the
    // table is published only once it is read.
    tgPublishedPtr<tgStringTbl> stringTbl;
    tgPublishedPtr<tgNameTbl> nameTbl;
    struct AccessorList;
    AccessorList* stringAccessors = nullptr;
    AccessorList* nameAccessors = nullptr;
    tgUInt8 minimizedTotalSize = 0;
    tgUInt8 minimizedStringSize = 0;
    bool explicitMinimize = false;
    bool stringMinimizationFailed = false;

    // Data-model features and the forms they choose.
    // Deletes the operation table, the feature cache and the older-layout
    // string table.
    void destroyFeatureTbls();
    // At a read, before the database data: the feature cache is refilled
    // from the file's features, and a file of a newer data model is opened
    // only as far as its features allow (tgCompatibilityError).
    void checkFeaturesOnRead();
    // Empties the feature table and its policies (before detection).
    void clearFeatureTbls();
    // Raises the compatibility error when the operation table refuses
    // opening in mode m / saving.
    void verifyOpenOperation(char m) const;
    void verifySaveOperation() const;
    tgOperationTbl* operationTbl = nullptr;
    tgFeatureCacheTbl* featureCacheTbl = nullptr;
    tgPreDM5StringTbl* preDM5StringTbl = nullptr;
    // What each slot's table handed out in preWrite, until postWrite.
    tgWriteCache** writeCaches = nullptr;
    tgUInt4 numWriteCaches = 0;
    bool wideStringsOnDisk = false;
    bool wideStringsForWrite = false;

    // File layout state.
    virtual void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 headerStart);
    void writeDBData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 headerStart);
    void write(tgLongMapMemoryLoc& loc, tgUInt8 start, int keep, int noStamp);
    void writeTbls(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base);
    void writeDataTbl(tgUInt4 slot, tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base);
    // Copies an item of the read file into the new file unchanged.
    void copyDiskItem(tgUInt8 id, tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base);
    virtual void readData(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc);
    void readDBData(const tgLongMapMemoryLoc& loc);
    void read(int& readWhole, int postRead);
    // read(fileName), all tables at once when whole is set.
    void readFromFile(const tgString& fileName, bool whole);
    // Once every table is read: compaction, then string and name
    // minimisation, when the file asks for defragmenting or minimisation
    // is wanted (decided before the tables were loaded).
    void compactAfterRead(bool minimizeWanted);
    // After a read failed: a database whose minimisation failed half way
    // is emptied (tables, string and name tables), so that no partly
    // rewritten reference survives.
    void discardAfterFailedRead();
    void readDataTbl(tgUInt4 slot, tgLongMapWindow* window);
    void readStringTblItem(tgStringTbl& into);
    void readNameTblItem(tgNameTbl& into);
    // Passes on an error of a table read: 253 and 254 as base error 131.
    [[noreturn]] void rethrowTblError(const tgException& e) const;
    // Once the data-table map is read: every item of the table of contents
    // is a database item, a kind's header item or the table of a slot
    // (base error 131 otherwise).
    void checkItemIds() const;
    // Kinds that add header items (identifiers from 256 up) answer for them.
    virtual bool isOwnHeaderItem(tgUInt8) const { return false; }
    // The database object's bits 8 and 12 into first-flag-word bits 28 and
    // 30 before a save, and back onto the object after a read.
    void storeDatabaseObjectFlags();
    void restoreDatabaseObjectFlags();
    void checkEODMarker();
    void validateZSchemaRev(tgUInt2 rev) const;
    void addToPartials();
    void removeFromPartials();
    static tgDatabase* findSmallestPartial();
    // The window and base offset through which tables are read now (the
    // stream of a whole-compressed file while it is read).
    tgLongMapWindow* tblWindow() const;
    tgUInt8 tblBase() const;

    tgLongMapFile* readFile = nullptr;
    tgLongMapWindow* readWindow = nullptr;
    tgUInt8 readStart = 0;
    bool readFileBorrowed = false;  // the caller's open file: never closed here
    tgLongMapWindow* zWindow = nullptr;  // tables of a whole-compressed file, during its read
    tgUInt4 zInfo = 0;
    tgUInt4 fileCompressionLevel = 0;
    tgString releaseName;
    tgDiskTOC* pendingTOC = nullptr;  // a save's contents while the old file is still read
    tgDatabase* nextPartial = nullptr;
    tgAppObjectDefMap* appObjectDefMap = nullptr;  // made on first use
    tgAppRefMap* appRefMap = nullptr;              // made on first use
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
