// Append-only byte heaps addressed by 64-bit offsets, kept in pages of
// 128 KiB so that a table can pass 4 GiB without moving what it holds. A
// record never straddles two pages unless it is larger than a page; then it
// takes a run of pages that form one contiguous block. The long packed table
// appends packed integers.
#pragma once

#include "tgPackedData.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

// A location in a long byte table.
struct tgLongByteTblLoc {
    tgLongByteTblLoc(tgUInt8 o = 0) : offset(o) {}
    tgUInt8 offset;
};

class tgLongByteTbl {
public:
    static const tgUInt4 pageSize;  // 131072 bytes per page
    static const tgUInt4 sizeFac;   // 128: the page size in KiB
    static const tgUInt4 iniSize;   // 64: smallest block of the last page

    // An empty table set up for a size hint (0 for no hint).
    explicit tgLongByteTbl(tgUInt8 size = 0);
    virtual ~tgLongByteTbl();

    void init(tgUInt8 size);

    // Makes room for n bytes at the append offset: afterwards the n bytes go
    // to getAddr(getUsedSize()) (one contiguous area, also above a page),
    // the record's offset is getUsedSize() and the caller adds n to it.
    void preAppend(tgUInt4 n);
    // Appends n bytes (which may lie in this table's own last page) and
    // returns their offset.
    tgUInt8 append(const unsigned char* bytes, tgUInt4 n);
    // Makes the bytes from loc to the end contiguous; loc follows them.
    void repack(tgLongByteTblLoc& loc);

    // Compaction: the owner appends its live records to getCompressTbl()
    // between the two calls; finish takes the new table over.
    void startCompression();
    void finishCompression();
    tgLongByteTbl* getCompressTbl() const { return compressTbl; }

    // Releases the pages above the append offset (a page holding used bytes
    // stays); the page after the last used one becomes an empty last page.
    void shrink();

    // The disk form at the location, which advances; wide non-zero chooses
    // 64-bit header words. A corrupted header raises base error 254.
    virtual void read(tgLongMapMemoryLoc& loc, int wide);
    virtual void write(tgLongMapMemoryLoc& loc, int wide);
    virtual tgUInt8 calcDiskSize() const;
    virtual tgUInt8 calcVMSize() const;

    // Address of a byte offset below the used size.
    unsigned char* getAddr(tgUInt8 offset) const { return pages[offset >> 17] + (offset & 0x1FFFF); }
    // Where the record after one that ends at end starts (past a skipped tail).
    tgUInt8 getNextOffset(tgUInt8 end) const
    {
        const tgUInt8 p = end >> 17;
        return (end & 0x1FFFF) >= pageSize - pageWaste[p] ? (p + 1) << 17 : end;
    }

    tgUInt8 getUsedSize() const { return usedSize; }
    void setUsedSize(tgUInt8 size) { usedSize = size; }
    tgUInt8 getLastPage() const { return lastPage; }
    tgUInt4 getLastPageSize() const { return lastPageSize; }
    // lastPage x 131072 + lastPageSize.
    tgUInt8 getCapacity() const { return (lastPage << 17) + lastPageSize; }
    tgUInt8 getReservedWord() const { return reservedWord; }
    unsigned char* getPage(tgUInt8 p) const { return pages[p]; }
    unsigned char getPageFlags(tgUInt8 p) const { return pageFlags[p]; }
    tgUInt4 getPageWaste(tgUInt8 p) const { return pageWaste[p]; }

    // read, returning the capacity word it found (0: the table was left as
    // it was).
    tgUInt8 readTbl(tgLongMapMemoryLoc& loc, int wide);

    // Internal steps.
    void resizePageArray(tgUInt8 count);
    void allocData(tgUInt8 from);
    void freeData(tgUInt8 from);
    void regLastPage();
    void resizeLastPage(tgUInt4 size);
    void allocContPages(tgUInt8 page, tgUInt8 count);

protected:
    // Frees pages and the per-page arrays; every field is cleared.
    void releaseAll();

private:
    // Tables own their pages; the only hand-over is finishCompression.
    tgLongByteTbl(const tgLongByteTbl&) = delete;
    tgLongByteTbl& operator=(const tgLongByteTbl&) = delete;

    // Pages in the run that starts at p (p and the continuation pages after
    // it, below the last page).
    tgUInt8 runLength(tgUInt8 p) const;
    // read after the header words were checked.
    void readBody(tgLongMapMemoryLoc& loc, tgUInt8 capacity, tgUInt8 used, tgUInt8 reserved);

    unsigned char** pages;
    unsigned char* pageFlags;
    tgUInt4* pageWaste;
    tgLongByteTbl* compressTbl;
    tgUInt8 lastPage;
    tgUInt4 lastPageSize;
    tgUInt8 usedSize;
    tgUInt8 reservedWord;
};

// A long byte table whose records are packed integers (packing divisor 100).
class tgLongPackedTbl : public tgLongByteTbl {
public:
    tgLongPackedTbl();
    explicit tgLongPackedTbl(tgUInt4 size);
    ~tgLongPackedTbl() override;

    // Append the packed encoding of value and return its offset.
    tgUInt8 addUInt4(tgUInt4 value);
    tgUInt8 addFlexibleInt8(tgInt8 value);

    // The byte table's disk form followed, when the capacity is not 0, by
    // the 32-bit packing divisor.
    void read(tgLongMapMemoryLoc& loc, int wide) override;
    void write(tgLongMapMemoryLoc& loc, int wide) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;

    const tgBasePackedData& getPackedData() const { return packedData; }

private:
    tgBasePackedData packedData;
};

}  // namespace Tesselgrid_4
