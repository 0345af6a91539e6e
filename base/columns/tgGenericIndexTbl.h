// Index tables: a column of unsigned 32-bit values, one per cell of a paged
// array, stored as value + 1 in the narrowest cell width (1 to 4 bytes) that
// holds every value stored so far, so that zero-filled cells read as none
// (0xFFFFFFFF) and a column of nones takes no memory at all. The index
// arrays (over this table and over the long index table) add a count of
// entries in use and a self-describing file form.
#pragma once

#include <utility>

#include "tgGenericBaseArray.h"
#include "tgGenericLongIndexTbl.h"
#include "tgIndexCells.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

// T is the entry index type: unsigned int or unsigned long long.
template <class T>
class tgGenericIndexTbl : public tgGenericBaseArray<T> {
public:
    typedef tgUInt4 V;
    // Reads entry i of a page table whose cells have a given width.
    typedef V (*Getter)(unsigned char* const* pages, T i);
    // Accessor per width 0 to 4.
    static const Getter getN[5];
    // Largest non-none value per width 0 to 4: 0, 254, 65534, 16777214,
    // 0xFFFFFFFF (the full width holds every value).
    static const V maxValues[5];

    tgGenericIndexTbl() : tgGenericBaseArray<T>(0, 0) {}
    tgGenericIndexTbl(const tgGenericIndexTbl& other) : tgGenericBaseArray<T>(other) {}
    tgGenericIndexTbl& operator=(const tgGenericIndexTbl& other)
    {
        tgGenericBaseArray<T>::operator=(other);
        return *this;
    }
    ~tgGenericIndexTbl() override {}

    // The value of entry i, or none; i below the size unless the width is 0.
    V get(T i) const { return tgIndexCellPvt::loadCell<V>(this->pages, i, this->width); }
    V operator[](T i) const { return get(i); }

    // Stores v in entry i, widening every cell first when v does not fit.
    void set(T i, V v);
    // Stores v + 1 as a cell of that width, without any check.
    void set1Byte(T i, V v) { this->pages[i >> 10][i & 0x3FF] = static_cast<unsigned char>(v + 1); }
    void set2Byte(T i, V v) { storeCell(i, 2, v); }
    void set3Byte(T i, V v) { storeCell(i, 3, v); }
    void set4Byte(T i, V v) { storeCell(i, 4, v); }

    // Adds d to entry i, none counting as -1; returns the new value. Taking a
    // counter below none is a caller error: it asserts in debug builds and
    // otherwise leaves the entry unchanged and returns none.
    V addDelta(T i, int d);
    V incr(T i) { return addDelta(i, 1); }
    V decr(T i) { return addDelta(i, -1); }

    // The values of entries i to i + n - 1 into out: one decoding loop per
    // page instead of a test of the width per entry.
    void get(T i, tgUInt4 n, V* out) const
    {
        while (n) {
            const tgUInt4 o = tgUInt4(i & 0x3FF);
            const tgUInt4 cells = n < this->pageSize - o ? n : this->pageSize - o;
            tgIndexCellPvt::loadRun<V>(this->width ? this->pages[i >> 10] + o * this->width : nullptr, this->width,
                                       cells, out);
            i += cells;
            out += cells;
            n -= cells;
        }
    }
    // The first entry from i on, below n, that holds v (none counts as a
    // value); n when there is none. A scan of the cells.
    T find(V v, T i, T n) const;
    // Entries 0 to n - 1 that hold from get to (none counts as a value);
    // the number changed. One pass over the cells when to fits their width.
    T replace(V from, V to, T n);

    // Re-encodes the cells in the narrowest width that holds v.
    void reconfig(V v);
    // Re-encodes every entry in cells of width w (a narrower width truncates).
    void setWidth(tgUInt4 w);
    // The narrowest width that holds v.
    static tgUInt4 widthFor(V v);

    // Bytes written by write(loc, n): the width word and the cells, a width
    // of 3 counting as 4.
    tgUInt8 calcDiskSize(T n) const;

    // The width word and the cells of entries 0 to n - 1 (width 3 is written
    // as 4). Reading expects a table whose size the owner has set; entries
    // from n on read as none, and the cells are narrowed to what the values
    // need. A width word other than 0, 1, 2 or 4 is a corrupted table (base
    // error 254).
    void read(tgLongMapMemoryLoc& loc, T n) override;
    void write(tgLongMapMemoryLoc& loc, T n) override;
    // The same without the width word.
    void doRead(tgLongMapMemoryLoc& loc, T n);
    void doWrite(tgLongMapMemoryLoc& loc, T n);

    static V get0Byte(unsigned char* const* pages, T i);
    static V get1Byte(unsigned char* const* pages, T i);
    static V get2Byte(unsigned char* const* pages, T i);
    static V get3Byte(unsigned char* const* pages, T i);
    static V get4Byte(unsigned char* const* pages, T i);

protected:
    // Stores v + 1 at the current width.
    void setCell(T i, V v) { storeCell(i, this->width, v); }
    void storeCell(T i, tgUInt4 w, V v);
    // On an empty table: size cells of width w, all none / not set.
    void makeCells(T size, tgUInt4 w);
    void makeUnsetCells(T size, tgUInt4 w);
    // After reading: the narrowest width that holds the values read, given
    // the bitwise or of their cells.
    void narrowTo(tgUInt8 bits);
};

// An index table with a count of entries in use and a file form that
// carries the size, the width and the count.
template <class Tbl>
class tgIndexArrayBase : public Tbl {
public:
    typedef decltype(std::declval<const Tbl&>().get(0)) Value;

    tgIndexArrayBase() : count(0) {}

    tgUInt4 getCount() const { return count; }

    // Stores v at entry i, growing the array first when i is not below the
    // size; the count then covers entry i.
    void growAndSet(tgUInt4 i, Value v);
    // Resizes, dropping the count to n when it was larger.
    void resizeAndClip(tgUInt4 n);

    // Size word, then (for a non-zero size) width, count and the cells of
    // the entries in use. A stored count above the stored size, or cells the
    // storage does not hold, is a corrupted table (base error 254).
    void read(tgLongMapMemoryLoc& loc);
    void write(tgLongMapMemoryLoc& loc);
    using Tbl::read;
    using Tbl::write;
    // 4 for an empty array, else 8 + the cells' disk size for the count.
    tgUInt8 calcDiskSize() const;

protected:
    tgUInt4 count;
};

class tgIndexArray : public tgIndexArrayBase<tgGenericIndexTbl<unsigned int>> {
public:
    tgIndexArray() {}
    ~tgIndexArray() override;
};

class tgLongIndexArray : public tgIndexArrayBase<tgGenericLongIndexTbl<unsigned int>> {
public:
    tgLongIndexArray() {}
    ~tgLongIndexArray() override;
};

extern template class tgGenericIndexTbl<unsigned int>;
extern template class tgGenericIndexTbl<unsigned long long>;
extern template class tgIndexArrayBase<tgGenericIndexTbl<unsigned int>>;
extern template class tgIndexArrayBase<tgGenericLongIndexTbl<unsigned int>>;

}  // namespace Tesselgrid_4
