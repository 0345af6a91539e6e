// The column store under every table of a database: an entry count, a list
// of deleted entries for reuse (the entry freed last is reused first) and the
// member tables, each holding one attribute for every entry. The table grows
// all its columns together (8, 16, ... 1024 entries, then by 1024) and writes
// and reads itself as one self-describing section:
//
//   offset 0   u32 offset of the table of contents, always 4
//   offset 4   table of contents of getNumDataItems() entries, offsets
//              relative to the section start
//   then       item 1 size, 2 number used, 3 number deleted, 4 first
//              deleted (u32 each), then each persistent member table under
//              its key, in registration order (a compressed block when the
//              location carries a compression level)
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDiskTOC;
class tgIndexBaseMemTbl;
class tgLongIndexBaseMemTbl;
class tgLongMapMemoryLoc;
class tgMemberTbl;

class tgBaseTbl {
public:
    static const tgUInt4 initialSize = 8;     // size of a table reset by defragmentation
    static const tgUInt4 tocOffsetFixed = 4;  // offset of the table of contents in the section

    // An empty table whose deleted entries are linked through freeList (may
    // be null: then freed entries are not reused), with room for
    // memTblCapacity member tables.
    tgBaseTbl(tgIndexBaseMemTbl* freeList, tgUInt4 memTblCapacity, tgUInt8 id);
    tgBaseTbl(tgLongIndexBaseMemTbl* freeList, tgUInt4 memTblCapacity, tgUInt8 id);
    // Identifier, size, counters and capacity; no member tables, no free list.
    tgBaseTbl(const tgBaseTbl& other);
    // Identifier, size and counters only.
    tgBaseTbl& operator=(const tgBaseTbl& other);
    virtual ~tgBaseTbl();

    virtual tgUInt4 getNumDataItems() const;
    virtual bool isFragmented() const;
    // Empties the table.
    virtual void clear();
    virtual void resize(tgUInt4 n);
    // 0 for 0, 8 up to 8, a power of two below 1024, else a multiple of 1024.
    virtual tgUInt4 getNewSize(tgUInt4 n) const;
    virtual void read(const tgLongMapMemoryLoc& loc);
    virtual void write(tgLongMapMemoryLoc& loc);
    // The items of a section whose table of contents has been read; loc is
    // the section start.
    virtual void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc);
    // The items from the location on, recorded relative to sectionStart.
    virtual void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart);
    virtual tgUInt8 calcDiskSize() const;
    virtual tgUInt8 calcVMSize() const;
    virtual void minimizeVM();
    virtual int compress();
    virtual void initDynamicData();
    virtual void moveDown(tgUInt4 from, tgUInt4 to);
    virtual bool isValidEntry(tgUInt4 i) const { return i < numUsed; }
    virtual void resizeMemTbls(tgUInt4 n);
    // Base error 254 unless the location has a window and lies before the
    // end of its storage.
    virtual void validateOffset(const tgLongMapMemoryLoc& loc) const;
    // Whether entry i is on the free list as its table marks it (data tables
    // keep a deleted flag per entry); the base table marks nothing.
    virtual bool isDeletedEntry(tgUInt4) const { return false; }
    // Calls fn(ctx, i) for every entry whose cells hold live data: the valid
    // entries that are not deleted (a data table answers with its live
    // entries, a sub table with the entries live entries of its data table
    // use).
    typedef void (*EntryFn)(void* ctx, tgUInt4 i);
    virtual void forEachLiveEntry(EntryFn fn, void* ctx) const;

    // The size a table compacted to n entries is resized to: 8 up to 8,
    // else n rounded up to a multiple of 4 (resize then applies the growth
    // rule).
    static tgUInt4 getCompactedSize(tgUInt4 n)
    {
        return n <= initialSize ? initialSize : (n > 0xFFFFFFFCu ? n : (n + 3) & ~3u);
    }

    // Registers m under id and returns its position.
    tgUInt4 addMemTbl(tgMemberTbl& m, tgUInt8 id, int persistent, int holdsData, int isMutable);
    tgUInt4 find(tgUInt8 id) const;
    tgMemberTbl* findMemTbl(tgUInt8 id) const;
    tgMemberTbl* removeMemTbl(tgUInt8 id);

    // A free entry index: the entry freed last, else the next unused one.
    tgUInt4 alloc();
    tgUInt4 popDeleted();
    void pushDeleted(tgUInt4 i);
    void setSize(tgUInt4 n);

    // Reads the section header and table of contents at the location (which
    // ends after the offset word) and returns the bytes from the section
    // start to the end of the table of contents.
    tgUInt8 readDiskTOC(tgLongMapMemoryLoc& loc, tgDiskTOC& toc);

    tgUInt8 getId() const { return id; }
    void setId(tgUInt8 newId) { id = newId; }
    tgUInt4 getSize() const { return size; }
    tgUInt4 getNumUsed() const { return numUsed; }
    // Where the used-entry count lives (for walks that read it in line).
    const tgUInt4* getNumUsedField() const { return &numUsed; }
    tgUInt4 getNumDeleted() const { return numDeleted; }
    tgUInt4 getFirstDeleted() const { return firstDeleted; }
    // Derived tables count the entries they free before pushDeleted.
    void setNumDeleted(tgUInt4 n) { numDeleted = n; }
    tgUInt4 getNumMemTbls() const { return numMemTbls; }
    tgUInt4 getMemTblCapacity() const { return memTblCapacity; }
    tgMemberTbl* getMemTbl(tgUInt4 i) const { return memTbls[i]; }

protected:
    // For tables whose free list is a member of a member: the list is named
    // once that member is constructed (the constructor passed none).
    void setFreeList(tgIndexBaseMemTbl* list) { freeList = list; }
    void setFreeList(tgLongIndexBaseMemTbl* list) { longFreeList = list; }
    // Called by readData once the counters are read and before any member is
    // sized to numUsed: a table that stores a record of every entry raises
    // base error 254 when its stored items cannot hold numUsed entries, so a
    // damaged count is not taken as a request for memory. Answers whether a
    // stored item was found to hold the entries; the base table checks
    // nothing.
    virtual bool checkEntryCount(const tgDiskTOC&, const tgLongMapMemoryLoc&) const { return false; }
    // Called right after checkEntryCount, for every table: a stored column
    // that holds data and takes at least a byte per entry (getMinPayloadSize)
    // must find the entries in its item (plain bytes, or the uncompressed
    // lengths of its frames), else base error 254. Answers whether some
    // column did.
    bool checkColumnCounts(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) const;
    // Whether id names an item a derived table writes into its section
    // besides the counters and the member tables. Every other identifier
    // in a section is damage (base error 254), never an item to skip.
    virtual bool isOwnItem(tgUInt8) const { return false; }
    void checkItemIds(const tgDiskTOC& toc) const;
    // The most bytes the items of a section hold: their extent, or what
    // compressed frames of that extent can give.
    static tgUInt8 sectionCapacity(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc);
    // The bytes that itemSize bytes at a location hold: itemSize when plain,
    // the uncompressed lengths of the frames among them (counted up to
    // limit) otherwise.
    tgUInt8 getItemBytes(const tgLongMapMemoryLoc& at, tgUInt8 itemSize, tgUInt8 limit) const;

    // The link stored for a deleted entry (none when the free-list member
    // holds none).
    tgUInt4 getLink(tgUInt4 i) const;
    void setLink(tgUInt4 i, tgUInt4 link);

    tgUInt8 id;
    tgUInt4 size;
    tgUInt4 numUsed;
    tgUInt4 numDeleted;
    tgUInt4 firstDeleted;
    tgUInt4 numMemTbls;
    tgUInt4 memTblCapacity;
    tgIndexBaseMemTbl* freeList;
    tgLongIndexBaseMemTbl* longFreeList;
    tgMemberTbl** memTbls;
};

}  // namespace Tesselgrid_4
