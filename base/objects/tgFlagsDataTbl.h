// The flag words of a data table, written as one self-describing section:
//
//   u32 distance from the section start to the table of contents
//       (0xFFFFFFFF when it does not fit in 32 bits)
//   u32 n, the number of flag columns; n u32 word sizes (1 or 2)
//   the words of each column for the data table's count of entries, in the
//       paged arrays' raw form (one compressed stream for all of them when
//       the location carries a compression level)
//   the flags table of contents (plain): per field key, offset = column
//       number x 16 + bit position, size = width - 1
//
// A reader whose columns lay out their fields as the file did takes the
// stored words as they are; any other reader rebuilds its words field by
// field, and fields the file lacks read as 0.
#pragma once

#include "tgBaseTbl.h"
#include "tgDiskTOC.h"
#include "tgGenericBaseArray.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapWindow;

// The table of contents of a flags section (tgDiskTOC form, other meanings).
class tgFlagsTOC : public tgDiskTOC {
public:
    explicit tgFlagsTOC(tgUInt4 capacity = 0) : tgDiskTOC(capacity) {}
};

class tgFlagsDataTbl : public tgBaseTbl {
public:
    static const tgUInt8 flagsDataID = 259;

    // Room for n flag columns.
    explicit tgFlagsDataTbl(tgUInt4 n);
    ~tgFlagsDataTbl() override;
    tgFlagsDataTbl(const tgFlagsDataTbl&) = delete;
    tgFlagsDataTbl& operator=(const tgFlagsDataTbl&) = delete;

    // Registers a flag column (tgFlagsMemTbl over unsigned char for word
    // size 1, unsigned short for 2) under key and returns its position.
    tgUInt4 addFlagsMemTbl(tgMemberTbl& m, tgUInt8 key, tgUInt4 wordSize);

    // Number of flags table of contents entries: every field of every column.
    tgUInt4 getNumDataItems() const override;
    void read(const tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    bool isValidEntry(tgUInt4 i) const override;
    void resizeMemTbls(tgUInt4 n) override;

    // Reads the section at loc and advances loc past it. end: where the
    // item that holds the section ends, when the caller knows it; the
    // compressed frames of the arrays end there or at the section's table
    // of contents.
    void readSection(tgLongMapMemoryLoc& loc, tgUInt8 end = tgNullIndex8);

    // One field of every entry straight from a section already read once
    // (its place is remembered): out[i] = the field of entry i, for the data
    // table's count of entries. base is the database's start in the file
    // behind window; the window is put back as it was.
    void loadData(tgUInt8 key, tgUInt1* out, tgLongMapWindow& window, tgUInt8 base);

    // The n stored arrays at loc (through a decompressing stream when loc
    // carries a level, whose frames end at framesEnd); loc advances past
    // them. Base error 253 for n = 0 or a word size other than 1 and 2.
    tgGenericBaseArray<unsigned int>** getData(tgLongMapMemoryLoc& loc, tgUInt4 n, const tgUInt4* sizes,
                                               tgUInt8 framesEnd = tgNullIndex8);
    static void freeData(tgGenericBaseArray<unsigned int>** arrays, tgUInt4 n);
    // File offset of stored array a when the arrays start at start.
    tgUInt8 getDataOffset(tgUInt4 a, const tgUInt4* sizes, tgUInt8 start) const;

    // The table whose entries the words belong to: a data table, or a sub
    // table that keeps flag words of its own.
    void setDataTbl(tgBaseTbl* t) { dataTbl = t; }
    tgBaseTbl* getDataTbl() const { return dataTbl; }
    tgUInt4 getWordSize(tgUInt4 slot) const { return wordSizes[slot]; }
    tgUInt8 getSectionStart() const { return sectionStart; }
    tgUInt8 getSectionSize() const { return sectionSize; }

private:
    tgUInt4 getCount() const;
    tgGenericBaseArray<unsigned int>& wordsOf(tgUInt4 slot) const;
    tgUInt4 verify(tgUInt4 slot, const tgDiskTOC& toc, tgUInt4 n, const tgUInt4* sizes) const;

    tgBaseTbl* dataTbl;
    tgUInt4* wordSizes;
    tgUInt8 sectionStart;
    tgUInt8 sectionSize;
};

}  // namespace Tesselgrid_4
