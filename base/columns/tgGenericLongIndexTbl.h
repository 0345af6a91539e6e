// Long index tables: a column of unsigned 64-bit values, one per cell of a
// paged array, stored as value + 1 in the narrowest cell width (1, 2, 4 or 8
// bytes, native byte order) that holds every value stored so far, so that
// zero-filled cells read as none (all ones). Unlike the 32-bit index table a
// long table keeps the width found in a file; compressData narrows it on
// request.
#pragma once

#include "tgGenericBaseArray.h"
#include "tgIndexCells.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

// T is the entry index type: unsigned int or unsigned long long.
template <class T>
class tgGenericLongIndexTbl : public tgGenericBaseArray<T> {
public:
    typedef tgUInt8 (*Getter)(unsigned char* const* pages, T i);
    // Accessor per width 0 to 8; the entries of widths 3, 5, 6 and 7 are null.
    static const Getter getN[9];
    // Largest non-none value per width 0 to 8 (widths 1, 2, 4 and 8 used).
    static const tgUInt8 maxValues[9];

    tgGenericLongIndexTbl() : tgGenericBaseArray<T>(0, 0) {}
    tgGenericLongIndexTbl(const tgGenericLongIndexTbl& other) : tgGenericBaseArray<T>(other) {}
    tgGenericLongIndexTbl& operator=(const tgGenericLongIndexTbl& other)
    {
        tgGenericBaseArray<T>::operator=(other);
        return *this;
    }
    ~tgGenericLongIndexTbl() override {}

    tgUInt8 get(T i) const { return tgIndexCellPvt::loadCell<tgUInt8>(this->pages, i, this->width); }
    tgUInt8 operator[](T i) const { return get(i); }

    void set(T i, tgUInt8 v);
    void set1Byte(T i, tgUInt8 v);
    void set2Byte(T i, tgUInt8 v);
    void set4Byte(T i, tgUInt8 v);
    void set8Byte(T i, tgUInt8 v);

    // Adds d (sign-extended) to entry i, none counting as -1; returns the new
    // value. Taking a counter below none is a caller error: it asserts in
    // debug builds and otherwise leaves the entry unchanged and returns none.
    tgUInt8 addDelta(T i, int d);
    tgUInt8 incr(T i) { return addDelta(i, 1); }
    tgUInt8 decr(T i) { return addDelta(i, -1); }

    void reconfig(tgUInt8 v);
    // Re-encodes every entry in cells of width w (1, 2, 4 or 8).
    void setWidth(tgUInt4 w);
    // Narrows the cells to the width the largest of entries 0 to n - 1 needs
    // (a none entry needs the full width).
    void compressData(T n);

    // 1 up to 254, 2 up to 65534, 4 up to 0xFFFFFFFE, else 8.
    static tgUInt4 widthFor(tgUInt8 v);

    tgUInt8 calcDiskSize(T n) const { return ((tgUInt8(n) * this->width + 3) & ~tgUInt8(3)) + 4; }

    // The width word (refused with base error 254 unless 0, 1, 2, 4 or 8)
    // and the cells of entries 0 to n - 1; n must not exceed the size.
    void read(tgLongMapMemoryLoc& loc, T n) override;
    void write(tgLongMapMemoryLoc& loc, T n) override;
    void doRead(tgLongMapMemoryLoc& loc, T n);
    void doWrite(tgLongMapMemoryLoc& loc, T n);

    static tgUInt8 get0Byte(unsigned char* const* pages, T i);
    static tgUInt8 get1Byte(unsigned char* const* pages, T i);
    static tgUInt8 get2Byte(unsigned char* const* pages, T i);
    static tgUInt8 get4Byte(unsigned char* const* pages, T i);
    static tgUInt8 get8Byte(unsigned char* const* pages, T i);

protected:
    void setCell(T i, tgUInt8 v);
};

extern template class tgGenericLongIndexTbl<unsigned int>;
extern template class tgGenericLongIndexTbl<unsigned long long>;

}  // namespace Tesselgrid_4
