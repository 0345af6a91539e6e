// The table of one object kind in one database. Besides the columns of its
// kind it keeps a 16-bit flag word per entry (generic flags below; bits 0-7
// belong to the derived tables), the entry's index within its sub-table, the
// sub-tables themselves (made on first use), and one object page table per
// domain in which its objects are handed out. Every create, modify and
// destroy goes through its change bookkeeping (modified flag and time stamps
// of the database); observers and undo are the derived tables' business.
#pragma once

#include <typeinfo>

#include "tgBaseTbl.h"
#include "tgDomain.h"
#include "tgFlagsDataTbl.h"
#include "tgFlagsMemTbl.h"
#include "tgIndexMemTbl.h"
#include "tgType.h"
#include "tgTypes.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

class tgAppDataTbl;
class tgBaseCollection;
class tgBaseIter;
class tgDListTbl;
class tgDatabase;
class tgDefragmentMap;
class tgListMemTbl;
class tgLogMgr;
class tgNameSpace;
class tgSparseDataTbl;
class tgSparseIndexTbl;
template <class T>
class tgVarArrayMemTbl;
class tgObject;
class tgObjectPageTbl;
class tgString;
class tgSubDataTbl;
class tgWriteCache;

class tgDataTbl : public tgBaseTbl, public tgUndoTable {
public:
    // Entry flag word bits.
    static constexpr tgUInt2 deletedFlag = 0x8000;
    static constexpr tgUInt2 hasPropsFlag = 0x4000;
    static constexpr tgUInt2 inGroupFlag = 0x2000;
    static constexpr tgUInt2 hasAssocFlag = 0x1000;
    static constexpr tgUInt2 watchedFlag = 0x0800;
    static constexpr tgUInt2 watchPendingFlag = 0x0400;
    static constexpr tgUInt2 hasConstraintsFlag = 0x0100;
    // Identifiers of the generic members.
    static constexpr tgUInt8 timeStampID = 256;
    static constexpr tgUInt8 sparseDataID = 257;
    static constexpr tgUInt8 appDataID = 258;
    static constexpr tgUInt8 flagsDataID = 259;
    static constexpr tgUInt8 subIndexID = 260;
    static constexpr tgUInt8 flagWordID = 261;
    // Table flag bits: set by a read until postRead; some entry is watched.
    static constexpr tgUInt4 readPendingTblFlag = 0x8000;
    static constexpr tgUInt4 watchedTblFlag = 0x4000;
    // The table's extension slot is never reused after it is freed.
    static constexpr tgUInt4 keepSlotTblFlag = 0x0040;

    // What higher layers remove with an entry: preDestroy calls, in this
    // order and each only when the entry's flag says it has some, the
    // destruction of its own properties, of its memberships in groups and
    // of the constraint groups it owns. Registered by the base start-up.
    enum DestroyHookKind { propsDestroyHook, membershipsDestroyHook, constraintGroupsDestroyHook, numDestroyHooks };
    typedef void (*DestroyHook)(tgDataTbl* tbl, tgUInt4 i, tgDomain d);
    static void setDestroyHook(DestroyHookKind kind, DestroyHook hook) { destroyHooks[kind] = hook; }

    tgDataTbl(tgDatabase* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
              tgUInt4 numMemTbls, tgDomain domain, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls);
    tgDataTbl(tgDatabase* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgLongIndexBaseMemTbl* freeList,
              tgUInt4 numMemTbls, tgDomain domain, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls);
    ~tgDataTbl() override;
    tgDataTbl(const tgDataTbl&) = delete;
    tgDataTbl& operator=(const tgDataTbl&) = delete;

    // Base table operations that also reach the flag words and sub-tables.
    void clear() override;
    void resize(tgUInt4 n) override;
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    int compress() override;
    void minimizeVM() override;
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;
    tgUInt4 getNumDataItems() const override { return numMemTbls + numSubTbls + 9; }
    tgUInt8 calcDiskSize() const override;
    // Header and items, then the table is marked as read until postRead.
    void read(const tgLongMapMemoryLoc& loc) override;
    // The base items, then 256 (time stamp), 259 (flag words) and one item
    // per sub-table; sub-tables only while some entry is live.
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    // The base check, then the location must lie within this table's item
    // in its database's file (base error 131 otherwise).
    void validateOffset(const tgLongMapMemoryLoc& loc) const override;
    bool isDeletedEntry(tgUInt4 i) const override { return (getFlags(i) & deletedFlag) != 0; }
    // Every entry that is not deleted.
    void forEachLiveEntry(EntryFn fn, void* ctx) const override;

    // The entry's index in its sub-table's number, 0xFFFFFFFF for none.
    virtual tgUInt4 getSubDataTblIndex(tgUInt4) const { return tgNullIndex; }
    // Item identifier of sub-table k; base error 133 for a table without
    // sub-tables.
    virtual tgUInt8 getSubDataID(tgUInt4 k) const;
    virtual tgUInt4 getDataType() const { return dataType; }
    // The number by which undo records name the table: its data type, or,
    // for tables whose data type several tables share, their slot.
    virtual tgUInt4 getUndoNumber() const { return getDataType(); }
    virtual bool allowProp() const { return !mayPage() && isPersistent(); }
    virtual bool allowConstraint() const { return !mayPage() && isPersistent(); }
    virtual bool mayPage() const { return false; }
    virtual bool isPersistent() const { return true; }

    // Collection operations of tables that define their own walks (kind 3).
    virtual tgUInt4 getCollCount(const tgBaseCollection& c) const;
    virtual bool isCollEmpty(const tgBaseCollection& c) const;
    virtual bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const;
    virtual void getIterNext(tgBaseIter&) const {}
    virtual void getIterFirst(tgBaseIter& it) const;

    // Avatars watch an index to see it reused: watch answers the index's
    // reuse count so far (0 while the avatar is still pending).
    tgUInt4 watch(tgUInt4 i);
    void unwatch(tgUInt4 i);

    // After every table of the database is read: drops trailing deleted
    // entries that nobody watches and rebuilds the free list.
    virtual void postRead();
    // Room for n more entries, in the table and every page table.
    virtual void preAllocate(tgUInt4 n);
    // preAllocate(n); then sub-table subTbl (made when absent) likewise.
    virtual void preAllocate(tgUInt4 n, tgUInt4 subTbl);
    virtual void prePurge() {}
    // Around a write of the database: preWrite before the database is
    // sized, postWrite afterwards (also when the write failed) with what
    // preWrite returned. A table whose data is written elsewhere returns a
    // cache (tgParasiticWriteCache) and deletes it in postWrite.
    virtual tgWriteCache* preWrite() { return nullptr; }
    virtual void postWrite(tgWriteCache*) {}
    // A name and a value describing attribute attr of entry i, for reports;
    // the tables that have attributes to describe override it.
    virtual void getAttrInfo(tgUInt4 i, tgUInt4 attr, tgString& name, tgString& value, const tgNameSpace* ns) const;
    // Replays a change of entry i recorded by a log manager; nothing in the
    // base.
    virtual void executeLog(tgUInt4 /*i*/, tgUInt4 /*kind*/, tgLogMgr*) {}
    // Undo records of the table's own data (the derived tables record them);
    // records of extension data are skipped here.
    void restoreUndo(tgUInt4, tgUInt4, tgUndoMgr*) override {}
    // Records of extension data: those of a sparse column (the extension
    // index names its member key) go to that column; false for others.
    bool restoreAppUndo(tgUInt4 i, tgUInt4 type, tgUInt4 key, tgUndoMgr* mgr) override;
    virtual void setModified(tgUInt4 i);
    // Around a change of a persistent application value of entry i.
    virtual void preAppDataModify(tgUInt4 i) { setModified(i); }
    virtual void postAppDataModify(tgUInt4) {}
    virtual void setTimeStamp(tgUInt4 ts) { timeStamp = ts; }
    virtual void destroy(tgUInt4) {}
    virtual void detectFeatures();
    // Fills a new page table of the table's own domain / of domain d.
    virtual void initObjectPageTbl(tgObjectPageTbl* pageTbl);
    virtual void initObjectPageTbls(tgObjectPageTbl* pageTbl, tgDomain d);
    // Writes the slot byte of every live entry of page table k again / sets
    // every slot byte of page table k to 0.
    virtual void validateObjectPageTbl(tgUInt4 k);
    virtual void invalidateObjectPageTbl(tgUInt4 k);
    // The object type of the table's base entries in domain d.
    virtual tgType getBaseType(tgDomain d) const;
    // Makes sub-table k (tables with sub-tables).
    virtual void makeSubTbl(tgUInt4) {}
    // A new sparse data table of the table's own kind; null for tables
    // without sparse columns.
    virtual tgSparseDataTbl* allocSparseDataTbl() { return nullptr; }

    // ---- sparse data table (rare attributes): made on first use or when
    // its item is read, sized, moved and written with the table.
    // The sparse data table, made (sized to the table) when missing; null
    // when the table has no sparse columns.
    tgSparseDataTbl* createSparseDataTbl();
    tgSparseDataTbl* getSparseDataTbl() const { return sparseTbl; }

    // ---- application data (values of application definitions on the
    // table's objects): made on first use or when its item (258) is read,
    // sized, moved and written with the table.
    // The data table holds it as a sparse table: the application layer
    // makes it (through the maker the base start-up registers) and these
    // templates are instantiated where its class is known.
    template <class A = tgAppDataTbl>
    A* createAppDataTbl()
    {
        return static_cast<A*>(makeAppDataTbl());
    }
    template <class A = tgAppDataTbl>
    A* getAppDataTbl() const
    {
        return static_cast<A*>(appDataTbl);
    }
    tgSparseDataTbl* makeAppDataTbl();
    typedef tgSparseDataTbl* (*AppDataMaker)(tgDataTbl* owner);
    static void setAppDataMaker(AppDataMaker make) { appDataMaker = make; }
    // Removes a definition's values (row of the session's definition
    // table) / the whole application data table.
    void destroyAppData(tgUInt4 defRow);
    void destroyAppData();
    // Whether a value other than its default of a definition is held here.
    bool hasAppData(tgUInt4 defRow) const;
    // After a read: the tables of application objects that application
    // pointers reach check their data; nothing in the base.
    virtual void validateMetadata() {}
    // An object of the table gained or lost a constraint group (the
    // database kinds keep their default groups through these).
    virtual void linkConstraintGroup(tgUInt4 /*object*/, tgUInt4 /*group*/) {}
    virtual void unlinkConstraintGroup(tgUInt4 /*object*/, tgUInt4 /*group*/) {}

    // ---- compaction (while a database is read, before any handle exists;
    // object page tables are not touched)
    // A table is compacted for waste when its holes would shrink its file
    // item by more than this many bytes.
    static constexpr tgUInt8 wasteThreshold = 0x40FFFFF;
    // The waste rule, else the base table's rule, else any sub-table's.
    bool isFragmented() const override;
    // Compacts the table when force is set and it has holes, when its waste
    // exceeds the threshold or when the base rule says so; then its
    // sub-tables; and when entries moved, tells this table and the
    // database's other tables (postDefragment).
    virtual void defragment(int force);
    // Table dataType of the database was compacted: rewrite the indexes of
    // it that this table holds. Derived tables remap their members with the
    // mapOneTbl operations after calling this.
    virtual void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map);
    // Compacts every sub-table that has holes (all set) or is fragmented.
    virtual void defragmentSubTbls(int all);
    // Moves the kept entries (live or watched) down over the holes in index
    // order, filling map; true when an entry moved.
    bool defragmentTbl(tgDefragmentMap& map);
    // Remapping of a member of this table through the map of a compacted
    // table: visits the live entries in index order, leaves values of none
    // alone, and does nothing while the member holds no data.
    void mapOneTbl(tgIndexMemTbl& m, const tgDefragmentMap& map) const;
    void mapOneTbl(tgListMemTbl& m, const tgDefragmentMap& map) const;
    void mapOneTbl(tgDListTbl& m, const tgDefragmentMap& map) const;
    void mapOneTbl(tgVarArrayMemTbl<unsigned int>& m, const tgDefragmentMap& map) const;
    void mapOneTbl(tgSparseIndexTbl& m, const tgDefragmentMap& map) const;
    // Only the entries whose value in types is dataType (members that hold
    // indexes of tables of several data types).
    void mapOneTblTypes(tgIndexMemTbl& m, const tgIndexMemTbl& types, tgUInt4 dataType,
                        const tgDefragmentMap& map) const;

    // A new entry; the caller writes its slot bytes and calls postCreate.
    tgUInt4 alloc();
    // Frees entry i: free list, members, deleted flag, dead slot bytes.
    void free(tgUInt4 i);
    // Makes and fills page table k; the caller stores it (getObjectPageTbl
    // does both).
    tgObjectPageTbl* initObjectPageTbl(tgUInt4 k);
    // Page table k, made on first use.
    tgObjectPageTbl* getObjectPageTbl(tgUInt4 k);
    tgObjectPageTbl* findObjectPageTbl(tgUInt4 k) const { return k < numObjectPageTbls ? pageTbls[k] : nullptr; }
    // The handle of entry i in domain offset k.
    tgObject* getObject(tgUInt4 i, tgUInt4 k = 0);
    // Writes the slot byte of entry i in every existing page table.
    void setSlotBytes(tgUInt4 i, tgUInt1 b);
    // Writes byteOf(i) into the slot byte of every live entry i of page
    // table pageTbl: its pages made first, then filled a page at a time.
    template <class F>
    void fillSlots(tgObjectPageTbl* pageTbl, F&& byteOf);

    void postCreate(tgUInt4 i, int markModified);
    void preModify(tgUInt4 i);
    void postModify(tgUInt4 i);
    // Change bookkeeping before entry i is destroyed (the dependent objects
    // of other tables are removed by their tables' code before this).
    void preDestroy(tgUInt4 i, tgDomain d, int markModified);
    void preDestroy(tgUInt4 i, int markModified) { preDestroy(i, domain, markModified); }
    void setHasConstraints(tgUInt4 i, int on);
    // Whether entry i has a group of the default constraint group
    // definition in domain d / that group (index in the constraint group
    // table), made when missing.
    bool hasDefaultConstraintGroup(tgUInt4 i, tgDomain d) const;
    tgUInt4 getDefaultConstraintGroup(tgUInt4 i, tgDomain d);
    bool hasReference(tgUInt4 i) const;
    bool hasReference() const;
    bool hasPersistentData() const;
    // Sets the size of the table and its flag words without the growth rule.
    void setRightSize(tgUInt4 n);

    tgUInt2 getFlags(tgUInt4 i) const { return flagWords[i]; }
    void setFlags(tgUInt4 i, tgUInt2 f) { flagWords[i] = f; }
    bool isDeleted(tgUInt4 i) const { return (flagWords[i] & deletedFlag) != 0; }
    bool isLive(tgUInt4 i) const { return i < numUsed && !isDeleted(i); }
    tgUInt4 getTblFlags() const { return tblFlags; }
    void setTblFlags(tgUInt4 f) { tblFlags = f; }

    tgDatabase* getDatabase() const { return database; }
    tgDomain getDomain() const { return domain; }
    tgType getType() const { return type; }
    tgUInt4 getTimeStamp() const { return timeStamp; }
    tgUInt4 getNumObjectPageTbls() const { return numObjectPageTbls; }
    tgUInt4 getNumSubTbls() const { return numSubTbls; }
    tgSubDataTbl* getSubTbl(tgUInt4 k) const { return k < numSubTbls ? subTbls[k] : nullptr; }
    void setSubTbl(tgUInt4 k, tgSubDataTbl* t) { subTbls[k] = t; }
    tgFlagsDataTbl& getFlagsDataTbl() { return flagsTbl; }
    tgFlagsMemTbl<tgUInt2>& getFlagWordTbl() { return flagWords; }
    tgIndexMemTbl& getSubIndexMemTbl() { return subIndex; }
    const tgIndexMemTbl& getSubIndexMemTbl() const { return subIndex; }

protected:
    // A table with entries has its flag words (item 259, at least one byte
    // per entry) and every persistent column the table writes, unless the
    // column is one older files may lack (base error 254 otherwise).
    bool checkEntryCount(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) const override;
    // The time stamp, sparse data, application data and flag words, and the
    // sub-tables.
    bool isOwnItem(tgUInt8 id) const override;
    // Whether files of older writers may lack the persistent column key.
    virtual bool isOptionalColumn(tgUInt8) const { return false; }

    tgDatabase* database;
    tgUInt4 dataType;
    tgUInt4 numObjectPageTbls;
    tgUInt4 numSubTbls;
    tgUInt4 timeStamp;
    tgDomain domain;
    tgType type;
    tgFlagsMemTbl<tgUInt2> flagWords;
    tgIndexMemTbl subIndex;
    tgFlagsDataTbl flagsTbl;
    tgSparseDataTbl* sparseTbl = nullptr;
    tgSparseDataTbl* appDataTbl = nullptr;
    tgSubDataTbl** subTbls;
    tgObjectPageTbl** pageTbls;
    tgUInt4 tblFlags;

private:
    friend class tgParasiticWriteCache;

    static inline DestroyHook destroyHooks[numDestroyHooks] = {};
    static inline AppDataMaker appDataMaker = nullptr;
    void init();
    void fillPageTbl(tgObjectPageTbl* pageTbl, tgType t);
    // Deleted entries, a place in the database's file and an estimated
    // waste (file size / used x deleted) above the threshold.
    bool exceedsWasteThreshold() const;
};

// t as a table of class T, null for a table of another class. The tables
// the kinds look up on every call are objects of exactly their class: the
// class's one description is compared first, and a cast is searched for
// only when it differs.
template <class T>
T* tgDataTblAs(tgDataTbl* t)
{
    if (!t)
        return nullptr;
    if (&typeid(*t) == &typeid(T))
        return static_cast<T*>(t);
    return dynamic_cast<T*>(t);
}

}  // namespace Tesselgrid_4
