// A data table whose objects each own one variable-length byte image kept
// in a paged database file instead of in memory. In memory the table holds
// per object only where its image lies in the paged file, how long it is,
// and the slot of its cached copy; the columns and the image offsets are
// saved with the table in its own database file, the images by the paged
// database. Recently needed small images and modified ones are held in the
// table's cache (tgPagedCache) and written back on sync.
//
// A view of an object (getPagedObject) points into the paged file's window
// or into the cache: it is valid only until the next operation on the
// table. tgPagedObjectView carries the table's generation and, in debug
// builds, refuses to be read after that.
#pragma once

#include "tgDataTbl.h"
#include "tgGenericIndexTbl.h"
#include "tgIndexMemTbl.h"
#include "tgLongPackedData.h"
#include "tgPagedTblLink.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgPagedCache;
class tgPagedDatabase;
class tgPagedDataTbl;

class __attribute__((visibility("default"))) tgPagedObjectView : public tgLongPackedData {
public:
    // The image bytes and values read from them; in debug builds a view
    // used after the next operation on its table raises base error 132.
    const unsigned char* bytes() const
    {
        check();
        return getData();
    }
    tgUInt8 size() const { return getDataSize(); }
    tgUInt4 readUInt4(tgUInt8& offset) const
    {
        check();
        return tgLongPackedData::readUInt4(offset);
    }
    tgUInt8 readUInt8(tgUInt8& offset) const
    {
        check();
        return tgLongPackedData::readUInt8(offset);
    }
    // True while the table has not been used since the view was made.
    bool isValid() const;

private:
    friend class tgPagedDataTbl;
    void check() const;

    const tgPagedDataTbl* table = nullptr;
    tgUInt8 generation = 0;
    // For a view into the mapping: the window's region when it was made.
    const unsigned char* region = nullptr;
    tgUInt8 regionStart = 0;
};

class __attribute__((visibility("default"))) tgPagedDataTbl : public tgDataTbl, public tgPagedTblLink {
public:
    static constexpr tgUInt4 defaultWindowSize = 1048576;
    // Marks of the row flag word.
    static constexpr tgUInt2 createdFlag = 0x0080;
    static constexpr tgUInt2 dirtyFlag = 0x0040;
    static constexpr tgUInt2 selectedFlag = 0x0020;
    static constexpr tgUInt2 nonNetworkOrderFlag = 0x0010;
    // The table's state word: changed since its images were last written
    // into a file the paged database adopted.
    static constexpr tgUInt4 modifiedState = 0x8000;
    // Sections of the table in its database file.
    static constexpr tgUInt8 stateSectionID = 771;
    static constexpr tgUInt8 offsetsSectionID = 772;
    // Identifiers of the three columns.
    static constexpr tgUInt8 createdSizeID = 0x300;
    static constexpr tgUInt8 diskSizeID = 0x301;
    static constexpr tgUInt8 cacheSlotID = 0x302;

    // numOwnMemTbls: the columns the derived table adds.
    tgPagedDataTbl(tgDatabase* db, tgPagedDatabase* pagedDb, tgUInt4 numOwnMemTbls, tgUInt4 dataType, tgUInt8 id);
    // The cache goes without writing back.
    ~tgPagedDataTbl() override;

    // Change bookkeeping: before a change the paged database is marked
    // changed (and moves onto its scratch file); after it the table is.
    virtual void preModify(tgUInt4 row);
    virtual void postModify(tgUInt4 row);

    // A new object without an image.
    tgUInt4 preCreate(tgUInt4 size);
    void destroy(tgUInt4 row) override;
    void reset();

    // Reading and writing an object's image, through the cache.
    void getPagedObject(tgUInt4 row, tgLongPackedData& data);
    void getPagedObject(tgUInt4 row, tgPagedObjectView& view);
    void setPagedObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes);

    // The image in the paged file.
    void getDiskObject(tgUInt4 row, tgLongPackedData& data);
    void createDiskObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes);
    void setDiskObject(tgUInt4 row, tgUInt4 size, const unsigned char* bytes);
    void destroyDiskObject(tgUInt4 row);

    // What the paged database asks.
    tgUInt8 calcPagedDataSize() override;
    void writePagedData(tgLongMapFile& file, tgLongMapMemoryLoc& loc, int fresh) override;
    void syncCache() override;
    bool isPagedModified() const override { return (tblState & modifiedState) != 0; }
    void clearPagedDatabase() override { pagedDatabase = nullptr; }

    // The table in its database file: the base table, the state word
    // (section 771) and the image offsets (section 772). Offsets read from
    // a file are checked against the disk sizes and the paged file.
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    void minimizeVM() override;
    void resize(tgUInt4 n) override;
    tgUInt4 getNumDataItems() const override { return tgDataTbl::getNumDataItems() + 2; }
    // Compaction moves a row's offset and its cache slot's record with it.
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    // Drops the offsets of a copy written with fresh clear when the write
    // of the database file that was to record them failed.
    void discardPendingOffsets();
    // The paged file the database file being written belongs to: offsets
    // of a copy written for another file are not stored (they are dropped).
    void setPagedSaveTarget(const tgString& path);
    bool hasPendingOffsets() const { return pendingOffsets != nullptr; }

    // The cache policy.
    void addToCache(tgUInt4 row, tgUInt4 size, const unsigned char* bytes, int dirty);
    void removeFromCache(tgUInt4 row);
    void setCacheSize();
    void selectCacheEntries();
    void deselectCacheEntries();
    void fillCache();
    void cleanCache();
    void refreshCache();
    void resetCache();

    tgPagedDatabase* getPagedDatabase() const { return pagedDatabase; }
    tgPagedCache& getCache() { return *cache; }
    tgUInt4 getDiskSize(tgUInt4 row) const { return diskSize.get(row); }
    tgUInt8 getDiskOffset(tgUInt4 row) const { return offsets.get(row); }
    tgUInt4 getCreatedSize(tgUInt4 row) const { return createdSize.get(row); }
    tgUInt4 getCacheSlot(tgUInt4 row) const { return cacheSlot.get(row); }
    bool isCached(tgUInt4 row) const;
    bool hasMark(tgUInt4 row, tgUInt2 mark) const { return (getFlags(row) & mark) != 0; }
    tgUInt4 getTblState() const { return tblState; }
    tgUInt8 getGeneration() const { return generation; }
    // Counted by the tests and benchmarks: full refreshes of the cache and
    // cache resets on overflow.
    tgUInt4 numRefreshes = 0;
    tgUInt4 numResets = 0;

    tgUInt4 numSelected = 0;
    tgUInt4 numSelectedCached = 0;
    tgUInt4 numDirty = 0;
    tgUInt4 fillThreshold = tgNullIndex;
    tgUInt4 refreshThreshold = tgNullIndex;

protected:
    // Sections 771 and 772 belong to the table's file form.
    bool isOwnItem(tgUInt8 id) const override
    {
        return id == stateSectionID || id == offsetsSectionID || tgDataTbl::isOwnItem(id);
    }

    tgIndexMemTbl diskSize;
    tgIndexMemTbl createdSize;
    tgIndexMemTbl cacheSlot;

private:
    void changeBookkeeping();
    void setMark(tgUInt4 row, tgUInt2 mark, bool on);
    tgUInt4 sizeOf(tgUInt4 row) const;
    // Ends every view handed out so far.
    void nextGeneration() { generation++; }

    tgPagedDatabase* pagedDatabase;
    tgUInt4 tblState = 0;
    tgUInt4 windowSize = defaultWindowSize;
    tgLongIndexArray offsets;
    tgLongIndexArray* pendingOffsets = nullptr;
    tgString pendingTarget;
    tgString saveTarget;
    tgPagedCache* cache;
    tgUInt8 generation = 1;
};

}  // namespace Tesselgrid_4
