// A growable store of bytes addressed by 32-bit offsets, kept in pages of
// 128 KiB. Data is only ever appended at the end; bytes given up are counted
// as waste and reclaimed by copying the live data into a fresh table. Every
// page before the last is a full page from the data page manager (a run of
// pages that one long value occupies is one block); the last page is a heap
// block grown in powers of two from 64 bytes. An offset o lies in page
// o >> 17 at byte o & 0x1FFFF.
//
// On-disk form (words in the writer's byte order): size word (last page
// index x 0x20000 + last-page size; 0: empty, nothing follows), used,
// wasted, the waste of each of the P pages (u32 each), the P page flags
// padded to 4, every full page before the page holding used, then the bytes
// of that page up to used padded to 4.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

class tgByteTbl {
public:
    static const tgUInt4 pageSize = 0x20000;
    static const tgUInt4 pageShift = 17;
    static const tgUInt4 pageMask = 0x1FFFF;
    static const tgUInt4 minLastPageSize = 64;
    static const tgUInt4 compressThreshold = 1024;
    static const tgUInt4 wasteFactor = 5;
    // Size factor of the pages in the data page manager (KiB per page).
    static const tgUInt4 pageSizeFac = 128;

    // Every user passes 0: one empty last page and no page memory.
    explicit tgByteTbl(tgUInt4 initialSize = 0);
    // Pages are owned by exactly one table: tables are not copied.
    tgByteTbl(const tgByteTbl&) = delete;
    tgByteTbl& operator=(const tgByteTbl&) = delete;
    virtual ~tgByteTbl();

    // Makes n contiguous bytes available at used; the caller writes them at
    // getUsedPtr() and then advances used by what it wrote.
    void preAppend(tgUInt4 n);
    // Creates the empty compression target the live values are appended to.
    tgByteTbl& startCompression();
    // Takes over the target's pages and counters (the old pages are freed).
    void finishCompression();
    // Makes the bytes from offset to used contiguous; offset follows them.
    void repack(tgUInt4& offset);

    tgUInt8 calcDiskSize() const;
    tgUInt8 calcVMSize() const;
    void read(tgLongMapMemoryLoc& loc);
    void write(tgLongMapMemoryLoc& loc) const;

    // Bytes allocated: last page index x 0x20000 + last-page size (the size
    // word on disk).
    tgUInt8 getAllocatedSize() const { return tgUInt8(lastPage) * pageSize + lastPageSize; }
    // The byte at an offset (below used).
    unsigned char* getPtr(tgUInt4 offset) const { return pages[offset >> pageShift] + (offset & pageMask); }
    unsigned char* getUsedPtr() const { return getPtr(used); }
    tgUInt4 getUsed() const { return used; }
    void setUsed(tgUInt4 u) { used = u; }
    void advance(tgUInt4 n) { used += n; }
    tgUInt4 getWasted() const { return wasted; }
    void setWasted(tgUInt4 w) { wasted = w; }
    void addWaste(tgUInt4 w) { wasted += w; }
    tgUInt4 getLastPage() const { return lastPage; }
    tgUInt4 getLastPageSize() const { return lastPageSize; }
    unsigned char* getPage(tgUInt4 p) const { return pages[p]; }
    tgUInt1 getPageFlag(tgUInt4 p) const { return flags[p]; }
    tgUInt4 getPageWaste(tgUInt4 p) const { return waste[p]; }
    // Bytes from offset up to used or the end of its page or run, whichever
    // comes first (0 at or beyond used).
    tgUInt4 getContiguousExtent(tgUInt4 offset) const;
    // Whether length bytes from offset lie below used in one contiguous block.
    bool isContiguous(tgUInt4 offset, tgUInt4 length) const;
    // True when compaction is due: more than 1024 bytes allocated and more
    // than a fifth of them wasted.
    bool isCompressionDue() const;
    // Empties the table.
    void clear();

    // Page mechanics.
    void allocData();
    void freeData(tgUInt4 fromPage);
    void resizePageArray(tgUInt4 numPages);
    void resizeLastPage(tgUInt4 bytes);
    void regLastPage();
    void allocContPages(tgUInt4 page, tgUInt4 count);

private:
    void swapContents(tgByteTbl& other);

    unsigned char** pages;
    tgUInt1* flags;   // bit 0: continues the previous page's run
    tgUInt4* waste;   // bytes left empty at the end of each page
    tgByteTbl* target;
    tgUInt4 lastPage;
    tgUInt4 lastPageSize;
    tgUInt4 used;
    tgUInt4 wasted;
};

}  // namespace Tesselgrid_4
