// Flag-word columns: one word (8 or 16 bits) per entry of a data table, into
// which small fields are packed. Each field is known by a 64-bit key and
// lies at a bit position with a width; fields of one column never overlap
// and never leave the word. The words are not written by the column itself:
// the flags data table (tgFlagsDataTbl.h) writes the words of all its
// columns together with a table of contents that records, per field key,
// where the field lay, so that a reader whose fields moved or grew can
// rebuild its words field by field.
#pragma once

#include "tgGenericBaseArray.h"
#include "tgGenericLongIndexTbl.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgDiskTOC;

// T is unsigned char or unsigned short.
template <class T>
class tgFlagsMemTbl : public tgVarMemBaseTbl<T> {
public:
    static const tgUInt4 capacityStep = 8;
    // Rebuilding reads at most this many stored arrays.
    static const tgUInt4 maxStoredArrays = 16;

    tgFlagsMemTbl();

    // The flags data table reads and writes the words.
    void read(tgLongMapMemoryLoc&) override {}
    void write(tgLongMapMemoryLoc&) override {}
    tgUInt8 calcDiskSize() const override { return 0; }
    tgUInt8 calcVMSize() const override;

    // Appends a field; its on-disk mark is 0.
    void defineFlags(tgUInt8 key, tgUInt4 shift, tgUInt4 width);

    // The stored array (below numArrays) that holds exactly this column's
    // layout, or 0xFFFFFFFF. Sets the on-disk mark of every field.
    tgUInt4 verifyData(const tgDiskTOC& toc, tgUInt4 numArrays, const tgUInt4* sizes);
    // Rebuilds every word of the owner's count of entries from the first
    // numArrays stored arrays (cell width 1 or 2 as sizes gives); fields the
    // file lacks become 0.
    void readFlags(const tgDiskTOC& toc, tgUInt4 numArrays, tgGenericBaseArray<unsigned int>* const* arrays,
                   const tgUInt4* sizes, tgUInt4 count);
    // One entry per field: offset = array x 16 + shift, size = width - 1.
    void writeTOC(tgDiskTOC& toc, tgUInt4 array) const;
    // Sets every field's on-disk mark.
    void markOnDisk(int on);

    tgUInt4 getNumFields() const { return fieldCount; }
    tgUInt8 getFieldKey(tgUInt4 f) const { return keys.get(f); }
    tgUInt4 getFieldShift(tgUInt4 f) const { return shifts[f]; }
    tgUInt4 getFieldWidth(tgUInt4 f) const { return widths[f]; }
    bool isFieldOnDisk(tgUInt4 f) const { return onDisk[f] != 0; }
    // Position of the field with that key, or 0xFFFFFFFF.
    tgUInt4 findField(tgUInt8 key) const;
    // The value of field f of entry i, and setting it (the value is cut to
    // the field's width).
    tgUInt4 getField(tgUInt4 i, tgUInt4 f) const;
    void setField(tgUInt4 i, tgUInt4 f, tgUInt4 value);

private:
    tgUInt4 fieldCapacity;
    tgUInt4 fieldCount;
    tgGenericLongIndexTbl<unsigned int> keys;
    tgGenericPagedArray<tgUInt1> shifts;
    tgGenericPagedArray<tgUInt1> widths;
    tgGenericPagedArray<tgUInt1> onDisk;
};

extern template class tgFlagsMemTbl<unsigned char>;
extern template class tgFlagsMemTbl<unsigned short>;

// Whether a flags table of contents offset marks a field the file lacks.
inline bool tgFlagsOffsetAbsent(tgUInt8 offset)
{
    return offset == tgNullIndex8 || (offset & 0xFFFFFFFFull) == 0xFFFFFFFFull;
}

// The word of entry i of a stored array of 1- or 2-byte cells.
inline tgUInt4 tgFlagsStoredWord(const tgGenericBaseArray<unsigned int>& a, tgUInt4 i)
{
    if (a.getWidth() == 1) {
        return *a.get(i);
    }
    tgUInt2 w;
    std::memcpy(&w, a.get(i), 2);
    return w;
}

}  // namespace Tesselgrid_4
