// The layers shared by the contents tables of a library database.
// tgDMDataTbl keeps, per entry, the object through which the storage
// plug-in sees the entry (a wrapper made on first need and held until the
// entry or the table goes) and maps plug-in objects back to entries;
// tgDMContainerDataTbl adds, per entry that owns library files, the head
// of its list of files, and destroys those files with the entry.
#pragma once
#include "SPtr.h"
#include "tgDMDataType.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgLibData.h"

namespace tgPlugIn {
class IDMObject;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgDMObject;
class tgString;

// Writes a table's object type into entry i's slot of every object page
// table of the table that exists.
void tgDMStampEntry(tgDataTbl* tbl, tgUInt4 i);

// A data table owned by a library database.
class __attribute__((visibility("default"))) tgDMObjectTbl : public tgDataTbl {
public:
    tgDMObjectTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                  tgUInt4 numMemTbls);
    tgDMObjectTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgLongIndexBaseMemTbl* freeList,
                  tgUInt4 numMemTbls);
    ~tgDMObjectTbl() override;

    tgLibData* getLibData() const { return static_cast<tgLibData*>(getDatabase()); }
    // Entry flag bit: the entry's destruction has begun.
    static constexpr tgUInt2 beingDestroyedFlag = 0x80;
    bool isBeingDestroyed(tgUInt4 i) const { return (getFlags(i) & beingDestroyedFlag) != 0; }
    void setBeingDestroyed(tgUInt4 i) { setFlags(i, getFlags(i) | beingDestroyedFlag); }
    // The library database is quiet (notifications off).
    bool isQuiet() const;
    void stampEntry(tgUInt4 i) { tgDMStampEntry(this, i); }
};

// The per-entry plug-in objects, in pages of 1024 counted references.
class __attribute__((visibility("default"))) tgDMIObjectCache {
public:
    static constexpr tgUInt4 pageSize = 1024;

    tgDMIObjectCache() : pages(nullptr), numPages(0) {}
    ~tgDMIObjectCache();
    tgDMIObjectCache(const tgDMIObjectCache&) = delete;
    tgDMIObjectCache& operator=(const tgDMIObjectCache&) = delete;

    tgPlugIn::IDMObject* get(tgUInt4 i) const;
    // Stores obj (taking a reference), releasing what was there.
    void set(tgUInt4 i, tgPlugIn::IDMObject* obj);
    // Releases and clears the slot.
    void clear(tgUInt4 i) { set(i, nullptr); }
    void clearAll();
    // Lets the wrapper in slot i (every slot) go for good: a holder that
    // keeps it can no longer reach the entry through it. The slot is
    // released and cleared.
    void detach(tgUInt4 i);
    void detachAll();
    tgUInt8 calcVMSize() const;

private:
    tgCommon::SPtr<tgPlugIn::IDMObject>** pages;
    tgUInt4 numPages;
};

class __attribute__((visibility("default"))) tgDMDataTbl : public tgDMObjectTbl {
public:
    static constexpr tgUInt8 dmiObjectID = 0x300;

    tgDMDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                tgUInt4 numMemTbls);
    tgDMDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgLongIndexBaseMemTbl* freeList,
                tgUInt4 numMemTbls);
    // Releases the plug-in object of every entry.
    ~tgDMDataTbl() override;

    // Text describing entry i for messages, such as Cell "inv".
    virtual void getDescription(tgUInt4 i, tgString& out) const = 0;
    // A new plug-in object for entry i, with one reference.
    virtual tgPlugIn::IDMObject* createDMIObj(tgUInt4 i) = 0;

    // The entry's plug-in object, made on first request and kept; no
    // reference is added for the caller.
    tgPlugIn::IDMObject* getDMIObject(tgUInt4 i);
    // The kept object, null when none is made.
    tgPlugIn::IDMObject* findDMIObject(tgUInt4 i) const { return cache.get(i); }
    // Releases the entry's plug-in object and clears its slot; the next
    // request makes a new one (the entry changed).
    void releaseDMIObject(tgUInt4 i) { cache.clear(i); }
    // The same for an entry that goes: a holder of the old object can no
    // longer reach the entry through it.
    void dropDMIObject(tgUInt4 i) { cache.detach(i); }
    // An entry that storage stopped reporting is kept while an open
    // database of it has unsaved changes.
    bool keepsUnsavedEdits(tgUInt4 i) const;
    // Look-ups answer from the table alone (the library's cache-only
    // switch is on).
    bool isCacheOnly() const { return getLibData()->isCacheOnly(); }
    tgUInt8 calcVMSize() const override;

    // The handle of the library-management object that a plug-in object
    // stands for, or null (library not open, no such entry, or none of the
    // five kinds). The library is the one the object names, or within when
    // given. A plug-in object that affirms a kind but refuses its
    // interface: tgPlugInError status 2; a file whose owner is no
    // library-management object: tgDMError 3009.
    static tgDMObject* getDMObject(tgPlugIn::IDMObject* obj, tgLibData* within = nullptr);

private:
    tgDMIObjectCache cache;
};

class __attribute__((visibility("default"))) tgDMContainerDataTbl : public tgDMDataTbl {
public:
    static constexpr tgUInt8 firstFileID = 0x400;

    tgDMContainerDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                         tgUInt4 numMemTbls);
    tgDMContainerDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                         tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls);
    ~tgDMContainerDataTbl() override;

    // The entry's name as text.
    virtual void getNameString(tgUInt4 i, tgString& out) const = 0;
    // Inside the destruction of a container: the generic step, the
    // container's library-management data dropped, then every file of the
    // container destroyed (validate passed on).
    virtual void preDestroy(tgUInt4 i, int markModified, int validate);
    using tgDataTbl::preDestroy;

    // The container's first library file, 0xFFFFFFFF when none (the file
    // table's lists are built first when needed).
    tgUInt4 getFirstFile(tgUInt4 i) const;
    // The container's first cell view (cells and views), 0xFFFFFFFF when
    // none or for other containers.
    virtual tgUInt4 getFirstCellView(tgUInt4) const { return tgNullIndex; }

    // The collections a container owns: its files (kind 15) and, for cells
    // and views, its cell views (kind 14).
    bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const override;
    void getIterFirst(tgBaseIter& it) const override;
    // The type name and the quoted name, such as Cell "inv".
    void getNamedDescription(tgUInt4 i, tgString& out) const;
    // The member that heads the file lists (for the file table).
    tgIndexMemTbl& getFirstFileMemTbl() { return firstFile; }

private:
    tgIndexMemTbl firstFile;
};

}  // namespace Tesselgrid_4
