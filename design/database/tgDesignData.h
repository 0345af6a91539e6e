// The design database of one cell view in memory. Applications hold its
// handle, tgDesign (object type 4, the one row of the design's own table);
// every tgDesign operation finds this object behind the handle, checks it
// and delegates.
//
// A design is the file of a cell view of a library, kept as one database
// file of the base core (database type 0, schema revision 99, 81 fixed
// table slots numbered by tgDesignDataType). Tables stay on disk until
// first used; a save writes the whole design through a temporary file that
// replaces the old one only when complete.
//
// An open design counts its open references: each further open of the same
// cell view and each reopen() adds one, each close takes one, and the last
// purges the design. In modes 'a', 'A' and 'w' it holds the edit lock of its
// file. Open designs are found by library, cell and view name through the
// process-wide open-design table (scratch designs through a table of their
// own).
#pragma once
#include "tgDMDatabaseFile.h"
#include "tgDMEnums.h"
#include "tgDesignDataType.h"
#include "tgDesignEnums.h"
#include "tgHashTbl.h"
#include "tgName.h"

namespace Tesselgrid_4 {

class tgBaseIter;
class tgCellViewTbl;
class tgDMFileTbl;
class tgDesign;
class tgLib;
class tgLibData;
class tgNameSpace;
class tgTechData;
class tgViewType;

// A set of open databases keyed by library, cell and view names: the
// entries are database indexes, empty 0xFFFFFFFF, deleted 0xFFFFFFFE. The
// names are hashed by their native texts.
class __attribute__((visibility("default"))) tgCellViewRefHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    struct Key {
        const tgScalarName& lib;
        const tgScalarName& cell;
        const tgScalarName& view;
    };
    explicit tgCellViewRefHashTbl(tgUInt4 size) : tgHashTbl(size) {}
    ~tgCellViewRefHashTbl() override;
    // The start slot and step of three names in a table of size slots.
    static void hashName(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                         tgUInt4 size, tgUInt4& slot, tgUInt4& step);
    // The entry that matches the names, or 0xFFFFFFFF.
    tgUInt4 find(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view) const;
};

// The open designs (or the scratch designs) of the process by names.
class __attribute__((visibility("default"))) tgDesignHashTbl : public tgCellViewRefHashTbl {
public:
    static constexpr tgUInt4 initialSize = 16;
    tgDesignHashTbl() : tgCellViewRefHashTbl(initialSize) {}
    ~tgDesignHashTbl() override;
    void hash(tgUInt4 index, tgUInt4& slot, tgUInt4& step) const override;
    // The database at index is a design named like the key (a Key).
    bool compare(tgUInt4 index, const void* key) const override;
};

class __attribute__((visibility("default"))) tgDesignData : public tgDMDatabaseFile {
public:
    static constexpr tgUInt4 numFixedSlots = tgcNumDesignDataTypes;
    static constexpr tgUInt4 numListedApart = 8;
    static const tgUInt8 designDataTblIDs[numFixedSlots];
    static constexpr tgUInt2 revNumber = 99;
    static constexpr tgUInt2 zRevNumber = 100;
    static const char* const dbIdent;

    // ---- bits of the first flag word
    static constexpr tgUInt4 cellTypeMask = 0xF;
    static constexpr tgUInt4 superMasterFlag = 0x10;
    static constexpr tgUInt4 subMasterFlag = 0x20;
    static constexpr tgUInt4 holdsSuperMasterOpenFlag = 0x80;
    static constexpr tgUInt4 viaMasterFlag = 0x100;
    static constexpr tgUInt4 detailedParasiticsFlag = 0x1000;
    static constexpr tgUInt4 beingResetFlag = 0x4000000;
    // ---- bits of the second flag word
    static constexpr tgUInt4 readingSaveRecoverFlag = 0x1;
    static constexpr tgUInt4 recoveredAutoSaveFlag = 0x2;
    static constexpr tgUInt4 savingSaveRecoverFlag = 0x4;
    static constexpr tgUInt4 recoveredFlag = 0x8;
    static constexpr tgUInt4 compromisedFlag = tblReadFailedFlag;

    // ---- the items of the file besides the tables
    static constexpr tgUInt8 superMasterItem = 256;
    static constexpr tgUInt8 defaultGroupItem = 318;
    static constexpr tgUInt8 subMasterItem = 323;

    // ---- the tables of the later subsystems
    // Makes the table of a fixed slot (the data type); registered at
    // start-up by the subsystem that owns the table.
    typedef tgDataTbl* (*SlotMaker)(tgDesignData* db, tgUInt4 slot);
    static void setSlotMaker(tgInt4 dataType, SlotMaker maker);
    static bool hasSlotMaker(tgInt4 dataType);

    tgDesignData(tgLibData* lib, const tgScalarName& libName, const tgScalarName& cellName,
                 const tgScalarName& viewName, const tgString& fileName, const tgString& path, char mode,
                 tgViewType* viewType);
    ~tgDesignData() override;

    // ---- opening (the single thread-use model is checked by tgDesign)
    static tgDesignData* open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                              const tgViewType* viewType, char mode);
    static tgDesignData* open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                              char mode);
    // Library access without waiting (1458, 1459, 1460 when refused); each
    // success is paired with one tgLibData::releaseAccess.
    static void getAccess(tgLibData* lib, tgLibAccess access);
    // The edit lock of a library file (1453 when refused).
    static void lock(tgDMFileTbl* files, tgUInt4 fileIndex);
    // The follower file of a cell view named after viewType (or, without
    // one, after any design view type), 0xFFFFFFFF when none.
    static tgUInt4 findDerived(tgLibData* lib, tgUInt4 cellView, const tgViewType* viewType);
    // Whether viewType is one of the design view types (0-3, 10).
    static bool isDesignViewType(const tgViewType* viewType);
    tgUInt4 findCellViewIndex(tgCellViewTbl* cellViews) const;

    // ---- finding
    static tgDesignData* find(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static tgDesignData* findScratch(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static void initHashTbl();
    static void initScratchHashTbl();
    // Drops both tables (static memory minimised); the next look-up makes
    // them again from the open designs.
    static void dropHashTbls();
    static int exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static int exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                      tgSaveRecoverType kind);
    static void destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static void destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                        tgSaveRecoverType kind);
    // Every open design of a library has its unsaved edits refused or
    // dropped when the library closes: see libCloseNotification.
    static bool hasModifiedDesigns(const tgLibData* lib);
    static void libCloseNotification(tgLibData* lib);
    // The observers of library closing and of the session's static memory.
    static void initLibObserver();
    // The bytes of the open-design and scratch tables (the design
    // library's static memory).
    static tgUInt8 calcStaticVMSize();

    // ---- the open design
    tgDesign* getDesign();
    const tgScalarName& getLibName() const { return libName; }
    const tgScalarName& getCellName() const { return cellName; }
    const tgScalarName& getViewName() const { return viewName; }
    const tgString& getFileName() const { return fileName; }
    tgViewType* getViewType() const { return viewType; }
    tgUInt4 getRefCount() const { return refCount; }
    void addRef() { refCount++; }
    bool isPurging() const { return (getFlags() & purgingFlag) != 0; }
    bool isBeingReset() const { return (getFlags() & beingResetFlag) != 0; }
    bool isBusy() const { return (getFlags() & (purgingFlag | beingResetFlag)) != 0; }
    bool isRecovered() const { return (getFlags2() & recoveredFlag) != 0; }
    tgUInt4 getDefaultConstraintGroupIndex() const { return defaultGroup; }
    void setDefaultConstraintGroupIndex(tgUInt4 g) { defaultGroup = g; }
    // The text "L/C/V" of the design's names in the native name space.
    void getLCV(tgString& lib, tgString& cell, tgString& view) const;
    [[noreturn]] static void throwLCVError(tgUInt4 msgId, const tgScalarName& lib, const tgScalarName& cell,
                                           const tgScalarName& view);
    [[noreturn]] static void throwLCVError(tgUInt4 msgId, const tgScalarName& lib, const tgScalarName& cell,
                                           const tgScalarName& view, tgSaveRecoverType kind);
    [[noreturn]] static void throwViewTypeError(tgUInt4 msgId, const tgScalarName& lib, const tgScalarName& cell,
                                                const tgScalarName& view, const tgViewType* requested,
                                                const tgViewType* existing);

    // ---- mode, save, close
    void preCheckSave() const;
    void setZLevelOnSave(tgLibData* lib);
    void prepareForSave();
    void save();
    void save(tgSaveRecoverType kind);
    void validateSaveAs(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view) const;
    void saveAs(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    // Keeps the file's edit lock in step with mode; 3122 in mode 'A' when a
    // lock taken again finds the file on disk not the one last read or
    // written.
    void updateLock(char mode);
    void close();
    void reopen(char mode);
    void revert() override;
    using tgDMDatabaseFile::revert;
    void releaseFileLock();

    // ---- attributes, cell type, design-level changes
    tgCellType getCellType() const { return tgCellType(static_cast<tgCellTypeEnum>(getFlags() & cellTypeMask)); }
    void getCellType(tgString& name) const { name = getCellType().getName(); }
    // Replaces the cell type between a pre- and a post-modify of kind 0
    // (1199 on a sub master, before anything is told).
    void setCellType(tgCellType type);
    // The bracket of a design-level change: the observers told, the time
    // stamp advanced, the design marked modified.
    void preModify(tgDesignModTypeEnum kind);
    void postModify(tgDesignModTypeEnum kind);
    // The name and displayed value of a design attribute; "Unknown" and
    // "???" for a type outside the table. A null ns shows names natively.
    void getAttrInfo(tgUInt4 attrType, tgString& name, tgString& value, const tgNameSpace* ns);
    // The default constraint group (an index of table 9): set between a pre-
    // and post-modify of kind 2; a group of the built-in default definition
    // linked to the design becomes it, and stops being it when unlinked.
    bool hasDefaultConstraintGroup() const { return defaultGroup != tgNullIndex; }
    void setDefaultConstraintGroup(tgUInt4 group);
    void linkConstraintGroup(tgUInt4 group);
    void unlinkConstraintGroup(tgUInt4 group);
    // Made when missing (exactly once).
    tgUInt4 getDefaultConstraintGroup();
    static void initFeatures();
    void detectFeatures(tgUInt8 diskSize) override;

    // ---- the technology
    // Binds the design to its library's technology (opened in mode 'r',
    // one reference held for the design); open 0: only when it is open
    // already. With quiet every failure leaves the design unbound;
    // otherwise only a missing technology does.
    void bindTech(int open, int quiet);
    // Gives the reference back; never raises.
    void unbindTech();
    // The bound technology, null when none.
    tgTechData* getTechData() const;

    // ---- compaction of a closed design's file
    // Reads the design's file whole with its strings minimised; with save,
    // writes it back (under the edit lock) and size is the file's new size,
    // otherwise size is the computed size and the file is left alone. 1603
    // while the design is open (before the library is touched), 1025 for a
    // library that is not open, 1005 / 1006 / 1007 as opening finds them.
    static void minimizeDisk(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                             int save, tgUInt8& size);

    // ---- string minimisation: the setting read once from the environment
    // (TG_STRING_COMPRESS: a value beginning with f or F turns it off).
    static bool stringCompressSetting();

    // ---- tgDatabase and tgDMDatabaseFile
    tgUInt2 getSchemaRev() const override { return revNumber; }
    tgUInt2 getZSchemaRev() const override { return zRevNumber; }
    bool hasZSupport() const override { return true; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override;
    void getDataTypeName(tgUInt4 slot, tgString& name) const override;
    void reset(int notify) override;
    void getDatabaseName(tgString& name) const override;
    void initCrossDBData() override;
    // Under a multi-thread model the process-wide tables are made at once.
    void initDynamicData() override;
    void prePurge() override;
    void postReadTbls() override;
    tgUInt4 getNumDataItems() const override { return getNumSlots() + 25; }
    tgUInt8 calcVMSize() const override;
    void postDefragment(tgUInt4 slot, const tgDefragmentMap& map) override;
    bool isStringMinimizationAllowed() const override;
    void missingDMFileError(tgUInt4 fileIndex) const override;
    tgUInt4 getFile() const override;
    void getLibAccess(tgLibAccess access) override { getAccess(getLibData(), access); }
    static void initBaseDataTbls();

protected:
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 headerStart) override;
    void readData(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc) override;

private:
    // The steps every open and revert ends with.
    void postOpen();
    // Deletes a design whose open failed: nothing is told.
    static void discard(tgDesignData* db);
    // Reads the file of a new design (open).
    void readFile();
    // The open of a design already open: the reference it hands out is
    // taken only when the reopen into mode succeeds.
    static tgDesignData* reuse(tgDesignData* db, char mode);
    // The common tail of the opens: the new design built and read.
    static tgDesignData* openNew(tgLibData* lib, const tgScalarName& libName, const tgScalarName& cellName,
                                 const tgScalarName& viewName, tgUInt4 file, bool locked, char mode,
                                 tgViewType* viewType);

    tgScalarName libName;
    tgScalarName cellName;
    tgScalarName viewName;
    tgString fileName;
    tgUInt4 refCount;
    tgUInt4 defaultGroup;
    tgViewType* viewType;
    bool opening;
    // Read only to compact its file: nothing to tell anyone.
    bool minimizing = false;
    // The registry index of the bound technology, 0xFFFFFFFF when none.
    tgUInt4 techIndex = tgNullIndex;
};

}  // namespace Tesselgrid_4
