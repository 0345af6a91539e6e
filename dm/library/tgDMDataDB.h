// The databases behind library-management data: one per open container
// (library, cell, view or cell view), kept as the library file "DMData" of
// that container (database type 5, data-model revision 3). A database
// keeps the names of its container, not its entries, so it finds its file
// again after the tables changed; a process-wide registry finds the open
// database of a container. What the database holds: properties, groups and
// group members, group definitions, data-model features and their
// policies, and application extensions and objects.
#pragma once

#include "tgDMDatabaseFile.h"
#include "tgDMDataType.h"
#include "tgDMEnums.h"
#include "tgHashTbl.h"

namespace Tesselgrid_4 {

class tgCellTbl;
class tgCellViewTbl;
class tgDMContainerDataTbl;
class tgDMData;
class tgDMFileTbl;
class tgLibData;
class tgScalarName;
class tgSessionObserverPvt;
class tgViewTbl;
class tgViewType;

// The open databases of type 5 by container.
class __attribute__((visibility("default"))) tgDMDataHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgDMDataHashTbl() : tgHashTbl(16) {}
    ~tgDMDataHashTbl() override;

    void hash(tgUInt4 kind, tgUInt4 library, tgUInt4 first, tgUInt4 second, tgUInt4& h1, tgUInt4& h2) const;
    void hash(tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const override;
    // key: four unsigned words (kind, library, first, second).
    bool compare(tgUInt4 entry, const void* key) const override;
    // The database index of the container's open database, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt4 kind, tgUInt4 library, tgUInt4 first, tgUInt4 second) const;
};

class __attribute__((visibility("default"))) tgDMDataDB : public tgDMDatabaseFile {
public:
    static const char* const dbFileName;  // "DMData"
    static const char* const dbIdent;
    static constexpr tgUInt4 dbID = 5;
    static constexpr tgUInt2 dbRevNumber = 3;
    static constexpr tgUInt4 numBuiltInSlots = 15;
    static constexpr tgUInt4 numListedApart = 2;
    static const tgUInt8 dmDataTblIDs[numBuiltInSlots];
    // The registry (null until first needed) and the session observer that
    // drops it when static memory is minimised.
    static tgDMDataHashTbl* hashTbl;
    static tgSessionObserverPvt* sessionObserver;

    ~tgDMDataDB() override;

    // ---- opening, finding, existing and destroying by container (table
    // null for the library, index its database index)
    static tgDMDataDB* open(const tgDMContainerDataTbl* tbl, tgUInt4 idx, char mode, bool isRecover,
                            tgSaveRecoverType type);
    static tgDMDataDB* find(const tgDMContainerDataTbl* tbl, tgUInt4 idx);
    static bool exists(const tgDMContainerDataTbl* tbl, tgUInt4 idx, bool ofCopy, tgSaveRecoverType type);
    static void destroy(const tgDMContainerDataTbl* tbl, tgUInt4 idx, bool ofCopy, tgSaveRecoverType type);
    // The library database of a container.
    static tgLibData* libOf(const tgDMContainerDataTbl* tbl, tgUInt4 idx);

    // ---- library access (3086, 3087, 3088 when refused); each success is
    // paired with one releaseAccess of the library
    static void getAccess(tgLibData* lib, tgLibAccess access);
    // The access of one operation, given back on every way out.
    class __attribute__((visibility("default"))) AccessScope {
    public:
        AccessScope(tgLibData* lib, tgLibAccess access);
        ~AccessScope();
        AccessScope(const AccessScope&) = delete;
        AccessScope& operator=(const AccessScope&) = delete;

    private:
        tgLibData* lib;
    };
    // The library's file table.
    static tgDMFileTbl* filesOf(tgLibData* lib);
    // The edit lock of a file (3079 when refused).
    static void lock(tgDMFileTbl* files, tgUInt4 file);

    // ---- an open database
    void reopen(char mode);
    void save();
    void save(tgSaveRecoverType type);
    // 3125 when reading lazily failed and memory no longer matches the file.
    void preCheckSave() const;
    void close();
    void revert() override;
    using tgDatabase::revert;
    // Empties the database (telling the observers when notify is set).
    void truncate(bool notify);
    // Keeps the file's edit lock in step with a mode.
    void updateLock(char newMode);

    tgDMData* getHandle();
    tgUInt4 getKind() const { return kind; }
    tgUInt4 getRefCount() const { return refCount; }
    // Read from a save-recover copy and not saved since.
    bool isRecovered() const { return recovered; }
    bool isResetting() const { return resetting; }
    bool isPurging() const { return (getFlags() & purgingFlag) != 0; }
    // The container's name as messages show it.
    virtual void getContainerName(tgString& name) const = 0;
    // The registry key's container values.
    virtual tgUInt4 getFirstKey() const { return 0; }
    virtual tgUInt4 getSecondKey() const { return 0; }
    // The timestamp of the database (type -1) or of one of its tables.
    tgUInt4 getTimeStamp(tgDMDataType type);

    // ---- notifications from library management
    static void ownerDestroyNotification(const tgDMContainerDataTbl* tbl, tgUInt4 idx);
    static void libCloseNotification(tgLibData* libData);
    // The description of a container in messages.
    static void getDMDataName(tgLibData* lib, const tgDMContainerDataTbl* tbl, tgUInt4 idx, tgString& text);

    // ---- start-up and static memory
    static void initBaseDataTbls();
    static void initObservers();
    static void initHashTbl();
    static void minimizeStaticVM();

    // ---- tgDatabase and tgDMDatabaseFile
    tgUInt2 getSchemaRev() const override { return dbRevNumber; }
    void getDataTypeName(tgUInt4 slot, tgString& name) const override;
    void getDatabaseName(tgString& name) const override;
    void initDynamicData() override;
    void prePurge() override;
    tgUInt4 getNumDataItems() const override { return numSlots + 22; }
    tgUInt8 calcHeaderDiskSize() const override { return tgDatabase::calcHeaderDiskSize() + 4; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override;
    void missingDMFileError(tgUInt4 file) const override;
    void getLibAccess(tgLibAccess access) override { getAccess(getLibData(), access); }

protected:
    tgDMDataDB(tgLibData* lib, tgUInt4 kind, const tgString& path, char mode);
    // The open database of a registry key (the registry is built first when
    // there is none).
    static tgDMDataDB* lookup(tgUInt4 kind, tgLibData* lib, tgUInt4 first, tgUInt4 second);
    // Enters / takes out the database in the registry when it exists.
    void registerSelf();
    void unregisterSelf();
    // The file of the container as kind code and index: "DMData" of it.
    tgUInt4 fileOf(tgInt4 kindCode, tgUInt4 index) const;
    tgString nameOf(tgUInt4 nameRef) const;

    tgUInt4 kind;
    tgUInt4 refCount;
    bool resetting;
    bool recovered;
};

class __attribute__((visibility("default"))) tgLibDataDB : public tgDMDataDB {
public:
    tgLibDataDB(tgLibData* lib, const tgString& path, char mode);
    ~tgLibDataDB() override;
    static tgLibDataDB* find(tgUInt4 libIndex);

    tgUInt4 getFile() const override;
    void getContainerName(tgString& name) const override;
};

class __attribute__((visibility("default"))) tgCellDataDB : public tgDMDataDB {
public:
    tgCellDataDB(tgCellTbl* cells, tgUInt4 cell, const tgString& path, char mode);
    ~tgCellDataDB() override;
    static tgCellDataDB* find(const tgCellTbl* cells, tgUInt4 cell);

    tgUInt4 getFile() const override;
    void getContainerName(tgString& name) const override;
    tgUInt4 getFirstKey() const override { return cellName; }
    void getCellName(tgScalarName& name) const;

private:
    tgUInt4 cellName;
};

class __attribute__((visibility("default"))) tgViewDataDB : public tgDMDataDB {
public:
    tgViewDataDB(tgViewTbl* views, tgUInt4 view, const tgString& path, char mode);
    ~tgViewDataDB() override;
    static tgViewDataDB* find(const tgViewTbl* views, tgUInt4 view);
    // The view's entry, or 0xFFFFFFFF.
    static tgUInt4 getViewIndex(tgLibData* lib, const tgScalarName& view, const tgViewType* viewType);

    tgUInt4 getFile() const override;
    void getContainerName(tgString& name) const override;
    tgUInt4 getFirstKey() const override { return viewName; }
    tgUInt4 getSecondKey() const override { return viewType; }
    void getViewName(tgScalarName& name) const;
    tgUInt4 getViewTypeIndex() const { return viewType; }

private:
    tgUInt4 viewName;
    tgUInt4 viewType;
};

class __attribute__((visibility("default"))) tgCellViewDataDB : public tgDMDataDB {
public:
    tgCellViewDataDB(tgCellViewTbl* cellViews, tgUInt4 cellView, const tgString& path, char mode);
    ~tgCellViewDataDB() override;
    static tgCellViewDataDB* find(const tgCellViewTbl* cellViews, tgUInt4 cellView);
    // The cell view's entry, or 0xFFFFFFFF.
    static tgUInt4 getCellViewIndex(tgLibData* lib, const tgScalarName& cell, const tgScalarName& view);

    tgUInt4 getFile() const override;
    void getContainerName(tgString& name) const override;
    tgUInt4 getFirstKey() const override { return cellName; }
    tgUInt4 getSecondKey() const override { return viewName; }
    void getCellName(tgScalarName& name) const;
    void getViewName(tgScalarName& name) const;
    tgUInt4 getViewTypeIndex() const { return viewType; }

private:
    tgUInt4 cellName;
    tgUInt4 viewName;
    tgUInt4 viewType;
};

}  // namespace Tesselgrid_4
