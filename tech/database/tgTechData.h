// The technology database of a library: the library file "techDB" held as
// one database file of the base core (database type 1, schema revision 59,
// 33 table slots). A library without a technology file of its own may use
// the technology of another library through its attachment.
//
// An open technology counts its open references (opens, designs, the bound
// headers of other technologies that refer to it); the last one given back
// purges it. Every open library is bound to the open technology that serves
// it (its own, or one reached through its attachment); a binding counts
// nothing. In modes 'a', 'A' and 'w' the technology holds the edit lock of
// its file.
//
// A technology may refer to others (headers, table 21); its graph is itself
// and everything it refers to, directly or not, in the order of its
// reference list. Attributes, walks and look-ups follow that order.
#pragma once
#include "tgArray.h"
#include "tgBaseCompression.h"
#include "tgDMDatabaseFile.h"
#include "tgDMEnums.h"
#include "tgName.h"
#include "tgNameRef.h"
#include "tgTechDataType.h"
#include "tgTechEnums.h"
#include "tgTechGraphList.h"
#include "tgTechHeader.h"

namespace Tesselgrid_4 {

class tgBaseIter;
class tgConstraintDef;
class tgDMFile;
class tgDMFileTbl;
class tgDataTbl;
class tgLibData;
class tgTech;
class tgTechAttrCache;
class tgTechAttrLocal;
class tgTechConflictObserverMgr;
class tgTechHeaderTbl;
class tgTechLibObserver;
class tgViewType;

class __attribute__((visibility("default"))) tgTechData : public tgDMDatabaseFile {
public:
    static constexpr tgUInt4 numBuiltInSlots = 33;
    static constexpr tgUInt4 numListedApart = 2;
    static const tgUInt8 builtInIDs[numBuiltInSlots];
    static constexpr tgUInt2 revNumber = 59;
    static const char* const techFileName;  // "techDB"
    static const char* const identString;   // what-marker of the kind
    static tgTechLibObserver* libObserver;

    // Own state bits of the first flag word. Bit 1 holds the stored copy of
    // the clearance measure; bits 0 and 2-4 are never written.
    static constexpr tgUInt4 affectedByGraphUpdateFlag = 0x1;
    static constexpr tgUInt4 clearanceMeasureFlag = 0x2;
    static constexpr tgUInt4 beingOpenedFlag = 0x4;
    static constexpr tgUInt4 updatingRefsFlag = 0x8;
    static constexpr tgUInt4 completingOpenFlag = 0x10;
    static constexpr tgUInt4 transientFlags = 0x1D;

    // ---- the items of the file besides the tables
    static constexpr tgUInt8 designUnitsItem = 256;
    static constexpr tgUInt8 manufacturingGridItem = 257;
    static constexpr tgUInt8 defaultGroupItem = 258;
    static constexpr tgUInt8 foundryGroupItem = 259;
    static constexpr tgUInt8 gateGroundedItem = 268;
    static constexpr tgUInt8 defaultGroupNameItem = 269;
    static constexpr tgUInt8 foundryGroupNameItem = 270;
    static constexpr tgUInt8 attrSetItem = 273;
    static constexpr tgUInt8 hierDesignUnitsItem = 274;
    static constexpr tgUInt8 processFamilyItem = 275;
    // Every item above: what the reader accepts beside the base items.
    static constexpr tgUInt8 headerItems[] = {designUnitsItem,      manufacturingGridItem, defaultGroupItem,
                                              foundryGroupItem,     gateGroundedItem,      defaultGroupNameItem,
                                              foundryGroupNameItem, attrSetItem,           hierDesignUnitsItem,
                                              processFamilyItem};

    // ---- the tables the later subsystems bring
    // Makes the table of one slot for db; isNew: the slot has no table in
    // the file (a fresh table).
    typedef tgDataTbl* (*SlotMaker)(tgTechData* db, tgUInt4 slot, bool isNew);
    static void setSlotMaker(tgUInt4 slot, SlotMaker maker);
    static bool hasSlotMaker(tgUInt4 slot);
    // What a table of object headers (layer, via-definition, via-variant and
    // constraint-group headers) does when the graph changes, registered per
    // slot: binding visits the tables in registration order, unbinding and
    // updating in ascending unbindRank.
    struct ObjectHeaderOps {
        void (*bindAll)(tgDataTbl* tbl);
        void (*unbindAll)(tgDataTbl* tbl, tgTechData* owner);
        void (*updateBindings)(tgDataTbl* tbl);
        tgUInt4 unbindRank;
    };
    static void addObjectHeaderOps(tgUInt4 slot, const ObjectHeaderOps& ops);
    // The graph cache of a table that is not a named technology table
    // (constraints, constraint groups, via specifications, via variants),
    // registered per slot.
    struct GraphCacheOps {
        void (*invalidate)(tgDataTbl* tbl);
        void (*build)(tgDataTbl* tbl);
        // Reports the conflicts of the cache of tbl, searched from tech; 1
        // when any.
        int (*detectConflicts)(tgDataTbl* tbl, tgTechData* tech, tgTechConflictObserverMgr& mgr);
    };
    static void setGraphCacheOps(tgUInt4 slot, const GraphCacheOps& ops);
    // Whether the layer table of db holds excluded layers (a feature of the
    // file); registered by the layer table.
    static bool (*hasExcludedLayers)(tgTechData* db);
    // Whether db holds a live layer header bound to no layer; registered by
    // the layer header table.
    static bool (*hasUnboundLayerHeaders)(tgTechData* db);
    // The manufacturing grid of the layer of that number seen from db, 0
    // when it has none; registered by the layer table.
    static tgUInt4 (*getLayerManufacturingGrid)(tgTechData* db, tgUInt4 layerNumber, int flags);

    // ---- opening and creating (single thread-use model, checked by tgTech)
    static tgTechData* open(tgLibData* lib, char mode);
    static tgTechData* create(tgLibData* lib);
    // The technology the library is bound to, or null.
    static tgTechData* find(const tgLibData* lib);
    // The binding, else the technology reached through the attachment
    // (binding the library to it); opens nothing.
    static tgTechData* findAttached(tgLibData* lib);
    static bool exists(tgLibData* lib, int followAttachment);
    static bool exists(tgLibData* lib, tgSaveRecoverType type);
    static tgTechData* recover(tgLibData* lib, tgSaveRecoverType type);
    static void destroy(tgLibData* lib);
    static void destroy(tgLibData* lib, tgSaveRecoverType type);
    // Library access without waiting (2051, 2052, 2053 when refused); each
    // success is paired with one tgLibData::releaseAccess.
    static void getAccess(tgLibData* lib, tgLibAccess access);
    // The library's "techDB" entry when its file exists with content, else
    // 0xFFFFFFFF (under read access).
    static tgUInt4 getLocalTechFileIndex(tgLibData* lib);
    // The edit lock of the technology file (2011 when refused).
    static void lock(tgDMFileTbl* files, tgUInt4 index);
    // The technology file of a library whose technology is not open, read
    // with strings minimised and written back (apply) or only measured.
    static void minimizeDisk(tgLibData* lib, tgDMFile* file, int apply, tgUInt8& newSize);
    // The binding of a library to a technology (an index of the database
    // registry, 0xFFFFFFFF for none).
    static void bindLib(tgLibData* lib, const tgTechData* tech);
    static void unbindLib(tgLibData* lib);
    // Every open technology of the library is purged (its closing).
    static void libCloseNotification(tgLibData* lib);
    static void initLibObserver();

    ~tgTechData() override;

    // ---- the open technology
    tgTech* getTech();
    const tgScalarName& getLibName() const { return libName; }
    tgUInt4 getOpenCount() const { return openCount; }
    // Adds n (may be negative) to the open count; at 0 the technology is
    // purged unless it is being reset or purged.
    void addOpenCount(tgInt4 n);
    void completeOpen();
    void bindLibs();
    void unbindLibs();
    bool isFirstBeingOpened() const;
    bool isFirstBeingPurged() const;
    bool isBeingOpened() const { return (flags & beingOpenedFlag) && !(flags & completingOpenFlag); }
    bool isPurging() const { return (flags & purgingFlag) != 0; }
    bool isBeingReset() const { return beingReset; }
    bool isRecovered() const { return recovered; }
    bool isUpdatingRefs() const { return (flags & updatingRefsFlag) != 0; }
    bool isAffectedByGraphUpdate() const { return (flags & affectedByGraphUpdateFlag) != 0; }
    void setFlag(tgUInt4 flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    // The time stamp of a slot's table, 0 when none or empty; 0xFFFFFFFF
    // the database's.
    tgUInt4 getTimeStamp(tgUInt4 type);

    // ---- mode, save, close
    void reopen(char mode);
    void save();
    void save(tgSaveRecoverType type);
    void saveAs(tgLibData* lib);
    // 2152 when a lazy read found the file changed under the database.
    void preCheckSave() const;
    // One open reference less; at 0 the technology is purged.
    void close();
    // Keeps the file's edit lock in step with mode; 3122 when the file on
    // disk is not the one this technology last read or wrote.
    void updateLock(char mode);
    void revert() override;
    using tgDMDatabaseFile::revert;

    // ---- references
    void setRefs(const tgTechDataArray& techs);
    void addRef(tgTechData* tech);
    void removeRef(tgUInt4 headerIndex);
    void unsetRefs();
    // By library name (the undo of reference changes).
    void setRefs(const tgArray<tgNameRef>& names, const tgArray<int>& bind);
    // position: where in the reference order (the end by default).
    void addRef(const tgScalarName& name, int bind, tgUInt4 position = tgNullIndex);
    void removeRef(const tgString& name);
    void unsetRefsRaw();
    void openRefs();
    void preUpdateRefs();
    void updateRefs();
    void postUpdateRefs();
    int openGraph(tgTechHeaderTbl*& failTbl, tgUInt4& failIndex);
    void bindToUsedInTechs();
    // Libraries were bound to this technology through an attachment: the
    // headers that name them bind to it, and the graphs above it update.
    void updateUsedInAttach();
    // Libraries lost their binding to tech through a detach: headers of
    // other technologies bound to it through such a library are unbound.
    static void updateUsedInDetach(tgTechData* tech);
    void unbindFromUsedInTechs();
    void resetBindings();
    void bindObjectHeaders();
    void unbindObjectHeaders();
    static void bindObjectHeadersInAffectedTechs();
    static void updateObjectHeadersInAffectedTechs();
    static void unsetAffectedByGraphUpdate();
    // Sets affectedByGraphUpdate on this technology and every one that
    // uses it.
    void markAffected();
    void invalidateCaches();
    void invalidateCachesPreUnbind();
    void invalidateCachesPostBind();
    void buildCaches();
    bool hasUnboundRefs();
    // The header table: the loaded one, the one in the file (read now), or,
    // with create, a new one; null otherwise.
    tgTechHeaderTbl* getHeaderTbl(int create);
    // The number of live explicit headers (0 without a header table).
    tgUInt4 getNumRefs();
    // The table of slot k of the first technology of the graph that has one.
    tgDataTbl* getFirstTblInGraph(tgUInt4 k);
    tgDataTbl* getNextTblInGraph(const tgTechDataArray& list, tgUInt4& pos, tgUInt4 k);
    void getIterFirstInGraph(tgBaseIter& it);
    tgTechRefList& getRefList() { return refList; }
    tgTechUsedInList& getUsedInList() { return usedInList; }
    tgTechHeaderList& getUsedInHeaders() { return usedInHeaders; }
    // ---- conflicts (reported to mgr; nothing is changed or repaired)
    // The conflicts of this technology's graph: its attributes, then the
    // objects of every cached kind; non-zero when any.
    int findConflicts(tgTechConflictObserverMgr& mgr);
    // Attributes that technologies of the graph set differently from this
    // one; 1 when any.
    int findAttributeConflicts(tgTechConflictObserverMgr& mgr);
    // Every graph that holds this technology, each searched once from its
    // top (this one itself, with checkSelf, when no top above it was
    // searched and it has references; users still being opened are
    // skipped with skipOpening); 1 when nothing was found.
    int checkConflicts(tgTechConflictObserverMgr& mgr, int checkSelf, int skipOpening);
    // The search as if this technology's direct references were proposed;
    // the observers hear of what was found once the proposed graph is gone.
    // Non-zero when there were conflicts.
    int findConflictsForNewRefs(const tgTechDataArray& proposed);

    // ---- attributes (values: local, or presented over the graph)
    tgTechAttrLocal& getLocalAttrs() { return *localAttrs; }
    // The presented values, built first when stale.
    tgTechAttrCache& getAttrCache();
    void invalidateAttrCache();
    tgUInt4 getClearanceMeasure(int local);
    tgUInt4 getDefaultManufacturingGrid(int local);
    tgInt4 isGateGrounded(int local);
    void getProcessFamily(tgString& text, int local);
    bool hasProcessFamily(int local);
    tgUInt4 getDBUPerUU(tgUInt4 index, int local);
    tgUInt4 getUserUnits(tgUInt4 index, int local);
    void setClearanceMeasure(tgUInt4 value);
    void unsetClearanceMeasure();
    void setDefaultManufacturingGrid(tgUInt4 value);
    void unsetDefaultManufacturingGrid();
    void setGateGrounded(tgInt4 value);
    void unsetGateGrounded();
    void setProcessFamily(const tgString& text);
    void unsetProcessFamily();
    void setDBUPerUU(tgUInt4 index, tgUInt4 value);
    void unsetDBUPerUU(tgUInt4 index);
    void setUserUnits(tgUInt4 index, tgUInt4 value);
    void unsetUserUnits(tgUInt4 index);
    // The design view type index of a view type (0-3, 10); 2010 otherwise.
    static tgUInt4 getDesignViewTypeIndex(const tgViewType* viewType);
    // The grid of the layer of that number, else the presented default;
    // never 0 (1 instead).
    tgUInt4 getManufacturingGrid(tgUInt4 layerNumber, int flags);
    tgUInt4 getFirstConstraintDef(const tgConstraintDef* def);
    // The observers' notifications and the undo record around a change.
    void preModify(tgTechModTypeEnum type, tgUInt4 argument, const tgScalarName& name);
    void postModify(tgTechModTypeEnum type);

    // ---- undo of the database's own changes (attributes, process family,
    // references); records describe the state before the change.
    // Records a change of type (the undo manager is made, recording
    // nothing, when there is none); argument: the view type index of unit
    // changes; name: the library of a reference added or removed.
    void saveUndo(tgUInt4 index, tgUInt4 type);
    void saveUndo(tgUInt4 index, tgUInt4 type, tgUInt4 argument);
    void saveUndo(tgUInt4 index, tgUInt4 type, tgUInt4 argument, const tgScalarName& name);
    // Reverses one record through the ordinary modification steps, so that
    // the reverse change is recorded in turn.
    void restoreUndo(tgUInt4 index, tgUInt4 type) override;
    // The manager exists, is enabled and has not overflowed.
    bool isUndoEnabledProperly() const;
    void notifyStartUndoObservers() override;
    void notifyEndUndoObservers() override;
    void notifyStartRedoObservers() override;
    void notifyEndRedoObservers() override;
    void notifySetCpObservers(tgUInt4 cpId) override;
    void notifyUnsetCpObservers() override;
    void notifyStackOverflowObservers() override;

    // ---- default and foundry constraint groups (indexes of table 9)
    bool hasDefaultConstraintGroup() const { return defaultGroup != tgNullIndex; }
    tgUInt4 getDefaultConstraintGroup(int create);
    tgUInt4 getFoundryConstraintGroup(int create);
    tgUInt4 getDefaultConstraintGroupIndex() const { return defaultGroup; }
    tgUInt4 getFoundryConstraintGroupIndex() const { return foundryGroup; }
    void setDefaultConstraintGroup(tgUInt4 group);
    void setFoundryConstraintGroup(tgUInt4 group);
    void linkConstraintGroup(tgUInt4 group);
    void unlinkConstraintGroup(tgUInt4 group);

    // ---- persistence
    void upgrade();
    static void initFeatures();
    static void initBaseDataTbls();

    // ---- tgDatabase and tgDMDatabaseFile
    tgUInt2 getSchemaRev() const override { return revNumber; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override;
    void getDataTypeName(tgUInt4 slot, tgString& name) const override;
    void reset(int notify) override;
    void getIterFirst(tgBaseIter& it) const override;
    tgUInt8 calcVMSize() const override;
    void getDatabaseName(tgString& name) const override;
    void initCrossDBData() override;
    void prePurge() override;
    void setUpRead(const tgString& path, int& readWhole, int& useReadCache) override;
    tgUInt4 getNumDataItems() const override { return numSlots + 31; }
    tgUInt8 calcHeaderDiskSize() const override;
    void postDefragment(tgUInt4 slot, const tgDefragmentMap& map) override;
    bool isStringMinimizationAllowed() const override { return isExplicitMinimize(); }
    void setupStringMinimization() override;
    void detectFeatures(tgUInt8 diskSize) override;
    void restoreUndoFlags(tgUInt4 saved) override;
    void missingDMFileError(tgUInt4 fileIndex) const override;
    tgUInt4 getFile() const override;
    void getLibAccess(tgLibAccess access) override { getAccess(getLibData(), access); }

protected:
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 headerStart) override;
    void readData(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc) override;

private:
    bool isOwnHeaderItem(tgUInt8 id) const override;
    tgTechData(tgLibData* lib, const tgString& path, char mode);
    // The steps every open, revert and recovery ends with.
    void postOpen();
    // Opens the file of the new database (open, or the minimising read).
    void readFile(bool minimize);
    // Deletes a database that failed to open: no purge notification.
    static void discard(tgTechData* db);
    // The library file table, made when missing.
    static tgDMFileTbl* filesOf(tgLibData* lib);
    // The library's file table lists a "techDB" entry (under read access).
    static bool hasTechFileEntry(tgLibData* lib);
    // The first library after lib on its attachment chain that is bound to
    // an open technology or lists a technology file; the libraries before
    // it, lib first, go into through. Null when the chain ends first (no
    // attachment, a library that is not open, or back to a library already
    // passed); through then ends with the library where it stopped.
    static tgLibData* holderOf(tgLibData* lib, tgArray<tgLibData*>& through);
    // A new database read from the library's file (made empty in mode 'w'),
    // with the file's lock taken first in a writing mode; a failure deletes
    // the database and gives the lock back.
    static tgTechData* readNew(tgLibData* lib, tgUInt4 file, char mode);
    // Open and recovery of the library's own technology file.
    static tgTechData* openFile(tgLibData* lib, char mode);
    static tgTechData* recoverFile(tgLibData* lib, tgSaveRecoverType type);

    tgScalarName libName;
    tgUInt4 openCount;
    tgUInt4 foundryGroup;
    tgUInt4 defaultGroup;
    tgStringNameRefAccessor foundryName;
    tgStringNameRefAccessor defaultName;
    tgTechRefList refList;
    tgTechUsedInList usedInList;
    tgTechHeaderList usedInHeaders;
    tgTechAttrLocal* localAttrs;
    tgTechAttrCache* attrCache;
    bool beingReset;
    bool recovered;
    // Set by the open and revert steps: the base core's call at the end of
    // a read then finishes the open.
    bool opening;
    // A private database read for compaction: nothing to tell anyone.
    bool minimizing = false;
};

}  // namespace Tesselgrid_4
