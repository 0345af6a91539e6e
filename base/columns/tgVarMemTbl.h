// Value columns: one fixed-size value of type T per entry, in a paged array
// of T (value i in page i >> 10 at slot i & 1023). Owners read and store the
// values directly in the cells.
//
// Payload (after the state word, when it holds data): the raw cells of the
// owner's count of entries, padded to 4, in the writer's byte order; a
// reader of the other byte order reverses every scalar field of every value.
#pragma once

#include "tgGenericBaseArray.h"
#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

template <class T>
class tgVarMemBaseTbl : public tgMemberTbl {
public:
    explicit tgVarMemBaseTbl(tgUInt4 n = 0) : values(n) {}

    tgUInt4 getWidth() const override { return sizeof(T); }
    // Cells added are zero-filled.
    void resize(tgUInt4 n) override { values.resize(n); }
    void read(tgLongMapMemoryLoc& loc) override
    {
        readState(loc, false);
        if (holdsData()) {
            // The cells read are not cleared first; those beyond them are,
            // and all of them when the read fails.
            values.resizeUnset(getOwnerSize());
            tgUInt4 n = 0;
            try {
                n = getCheckedCount(values.getSize());
                values.read(loc, n);
            } catch (...) {
                values.setMem(0, 0);
                throw;
            }
            values.setMem(0, n);
        }
    }
    void write(tgLongMapMemoryLoc& loc) override
    {
        tgMemberTbl::write(loc);
        if (holdsData()) {
            values.write(loc, getCheckedCount(values.getSize()));
        }
    }
    tgUInt8 calcDiskSize() const override
    {
        return holdsData() ? 4 + values.calcDiskSize(getOwnerCount()) : 4;
    }
    tgUInt8 calcVMSize() const override { return sizeof(*this) - sizeof(values) + values.calcVMSize(); }
    // The value of to becomes that of from; from keeps its value.
    void moveDown(tgUInt4 from, tgUInt4 to) override { values[to] = values[from]; }

    T& operator[](tgUInt4 i) { return values[i]; }
    const T& operator[](tgUInt4 i) const { return values[i]; }
    tgGenericPagedArray<T>& getValues() { return values; }
    const tgGenericPagedArray<T>& getValues() const { return values; }

protected:
    tgGenericPagedArray<T> values;
};

template <class T>
class tgVarMemTbl : public tgVarMemBaseTbl<T> {
public:
    explicit tgVarMemTbl(tgUInt4 n = 0) : tgVarMemBaseTbl<T>(n) {}
    // The raw cells: every entry takes its full size.
    tgUInt8 getMinPayloadSize(tgUInt4 n) const override { return tgUInt8(n) * sizeof(T); }
};

// The string column (tgVarArrayMemTbl.h) is not a value column.
template <>
class tgVarMemTbl<tgString>;

}  // namespace Tesselgrid_4
