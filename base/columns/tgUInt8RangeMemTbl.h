// Columns of unsigned 64-bit ranges.
//
// tgUInt8RangeMemTbl writes one packed record per entry after the state
// word: the 4-byte range type, then at the next file offset that is a
// multiple of 8 the first and the second value (8 bytes each). A record
// whose type starts at a multiple of 8 takes 24 bytes (4 skipped), one whose
// type starts at 4 modulo 8 takes 20; every record ends on a multiple of 8.
// One-sided types (0 and 1: upper, 2 and 3: lower) store their bound twice.
//
// tgVarMemTbl<tgUInt8Range> is the plain value column: raw 24-byte cells.
// tgUInt8RangeOldMemTbl reads the older forms (20- or 24-byte raw records)
// and converts them into a tgUInt8RangeMemTbl.
#pragma once

#include "tgGenericBaseArray.h"
#include "tgMemberTbl.h"
#include "tgRangeType.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgDiskTOC;

// Byte reversal of range cells and raw records read from the other byte
// order. A reversed range holds its one bound in both fields for a one-sided
// type, and a two-sided range whose upper bound is below its lower bound is
// refused (base error 151).
void tgByteReverseValue(tgUInt8Range& range);
void tgByteReverseValue(tgUInt8Range20Bytes& record);
void tgByteReverseValue(tgUInt8Range24Bytes& record);

// The raw cells of the plain range column are checked like every other
// range read from a file: a two-sided range whose upper bound is below its
// lower bound is refused (base error 151) in either byte order.
template <>
void tgVarMemBaseTbl<tgUInt8Range>::read(tgLongMapMemoryLoc& loc);

class tgUInt8RangeMemTbl : public tgVarMemBaseTbl<tgUInt8Range> {
public:
    // The identifier under which owners register the column.
    static const tgUInt8 currentFormId = 769;

    explicit tgUInt8RangeMemTbl(tgUInt4 n = 0) : tgVarMemBaseTbl<tgUInt8Range>(n) {}

    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    // 4, plus 24 per entry of the owner's count when it holds data.
    tgUInt8 calcDiskSize() const override;

    // Size of the record whose type word starts at a file offset.
    static tgUInt4 recordSize(tgUInt8 offset) { return (offset & 7) ? 20 : 24; }
};

class tgUInt8RangeOldMemTbl : public tgMemberTbl {
public:
    // n cells in both record arrays; toc is the table of contents of the
    // section being read, target the column the ranges go to.
    tgUInt8RangeOldMemTbl(tgUInt4 n, const tgDiskTOC& toc, tgUInt8RangeMemTbl& target);

    void resize(tgUInt4 n) override;
    // Converts the owner's count of records when the section has no item of
    // the current form; an item that is neither 20 nor 24 bytes per entry is
    // base error 220.
    void read(tgLongMapMemoryLoc& loc) override;

private:
    tgGenericPagedArray<tgUInt8Range20Bytes> records20;
    tgGenericPagedArray<tgUInt8Range24Bytes> records24;
    const tgDiskTOC& toc;
    tgUInt8RangeMemTbl& target;
};

}  // namespace Tesselgrid_4
