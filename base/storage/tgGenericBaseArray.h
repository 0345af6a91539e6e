// Paged cell arrays: a count of fixed-width cells kept in pages of 1024
// cells. Full pages come from the data page manager's pools, the last page
// is a heap block that holds only the cells in use, so growing or shrinking
// never moves the cells of the full pages.
#pragma once

#include <cstring>
#include <type_traits>

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

// T is the index type: unsigned int or unsigned long long.
template <class T>
class tgGenericBaseArray {
public:
    static const tgUInt4 pageSize = 1024;   // cells per page
    static const tgUInt4 step = 256;        // page-table growth step from 256 pages on
    static const tgUInt4 initialSize = 8;   // smallest size getNewSize proposes
    static const tgUInt4 sizeFac = 1;       // page KiB per byte of cell width

    // n cells of width bytes; with both non-zero the cells exist and are zero.
    explicit tgGenericBaseArray(T n = 0, tgUInt4 width = 0);
    tgGenericBaseArray(const tgGenericBaseArray& other);
    tgGenericBaseArray& operator=(const tgGenericBaseArray& other);
    virtual ~tgGenericBaseArray();

    // The disk form of the first n cells: the raw cells in index order,
    // padded to a multiple of 4 bytes; nothing for n = 0. read expects the
    // storage for n cells to exist (base error 254 when it does not).
    virtual void read(tgLongMapMemoryLoc& loc, T n);
    virtual void write(tgLongMapMemoryLoc& loc, T n);

    static T getPage(T i) { return i >> 10; }
    static tgUInt4 getOffset(T i) { return tgUInt4(i & 0x3FF); }
    // Capacity proposed for n cells: 0, 8, a power of two below 1024, else
    // n rounded up to a multiple of 1024 (n itself when that overflows).
    static T getNewSize(T n);
    // Page-table capacity for n pages: 1, a power of two below 256, else n
    // rounded up to a multiple of 256 (n itself when that overflows).
    static T getNewSizePages(T n);
    // Advances a file offset past the disk form of n cells of width bytes.
    static void getNextLoc(tgUInt8& offset, T n, tgUInt4 width);

    T getSize() const { return lastPage * pageSize + lastPageCells; }
    tgUInt4 getWidth() const { return width; }
    // 1024, or the cells of the last page for the last page.
    tgUInt4 getPageSize(T page) const { return page == lastPage ? lastPageCells : pageSize; }

    // Address of cell i (the cell itself for width 1); i below the size.
    unsigned char* get(T i) { return pages[i >> 10] + (i & 0x3FF) * width; }
    const unsigned char* get(T i) const { return pages[i >> 10] + (i & 0x3FF) * width; }
    unsigned char* operator[](T i) { return get(i); }
    const unsigned char* operator[](T i) const { return get(i); }

    // The page table, for owners that read cells through their own accessors.
    unsigned char** getPages() { return pages; }
    unsigned char* const* getPages() const { return pages; }
    // Where the page table pointer lives (it changes as the array grows).
    unsigned char* const* const* getPageTableField() const { return &pages; }

    // Sets the size to n cells; new cells read as zero bytes.
    void resize(T n);
    // The same leaving the new cells unset, for owners that write every one
    // of them straight away (a read, a re-encoding).
    void resizeUnset(T n);
    // Sets every byte of the cells from cell from to the end to fill.
    void setMem(unsigned char fill, T from);

    // n cells x width rounded up to a multiple of 4.
    tgUInt8 calcDiskSize(T n) const;
    tgUInt8 calcVMSize() const;

    // Internal steps.
    void resizePageArray(T count);
    void allocData(T from);
    void freeData(T from);
    void regLastPage();
    void resizeLastPage(tgUInt4 cells);

protected:
    // The disk form of the first n cells read page by page (as read);
    // onPage(page, cells) follows each page's bytes while they are hot.
    template <class F>
    void readPages(tgLongMapMemoryLoc& loc, T n, F&& onPage);
    // Copies the cells of another array of the same width and sizes.
    void copyCells(const tgGenericBaseArray& other);
    // Gives back every page and the page table; sizes stay.
    void release();

    unsigned char** pages;
    tgUInt4 width;
    T lastPage;
    tgUInt4 lastPageCells;
    T pageCapacity;
};

// Reading needs the location's interface and the corruption error: their
// declarations come with the source files that read.
void tgThrowCorruptedBaseTbl();
void tgReadLocBytes(tgLongMapMemoryLoc& loc, unsigned char* to, tgUInt8 n);
void tgSkipLocBytes(tgLongMapMemoryLoc& loc, tgUInt8 n);

template <class T>
template <class F>
void tgGenericBaseArray<T>::readPages(tgLongMapMemoryLoc& loc, T n, F&& onPage)
{
    if (n == 0 || width == 0) {
        return;
    }
    if (n > getSize() || !pages) {
        // A count from a damaged file must not reach past the cells.
        tgThrowCorruptedBaseTbl();
    }
    const T last = (n - 1) >> 10;
    for (T p = 0; p < last; p++) {
        tgReadLocBytes(loc, pages[p], tgUInt8(pageSize) * width);
        onPage(pages[p], pageSize);
    }
    const tgUInt4 cells = tgUInt4((n - 1) & 0x3FF) + 1;
    const tgUInt8 bytes = tgUInt8(cells) * width;
    tgReadLocBytes(loc, pages[last], bytes);
    onPage(pages[last], cells);
    tgSkipLocBytes(loc, ((bytes + 3) & ~tgUInt8(3)) - bytes);
}

extern template class tgGenericBaseArray<unsigned int>;
extern template class tgGenericBaseArray<unsigned long long>;

// Reverses the bytes of one scalar cell value. Class types stored in paged
// arrays that are read from files provide an overload of their own in this
// namespace that reverses each of their scalar fields.
template <class V>
inline typename std::enable_if<std::is_arithmetic<V>::value || std::is_enum<V>::value>::type
tgByteReverseValue(V& v)
{
    unsigned char b[sizeof(V)];
    std::memcpy(b, &v, sizeof(V));
    for (size_t i = 0; i < sizeof(V) / 2; i++) {
        unsigned char t = b[i];
        b[i] = b[sizeof(V) - 1 - i];
        b[sizeof(V) - 1 - i] = t;
    }
    std::memcpy(&v, b, sizeof(V));
}

// Pointers never come from a file.
template <class V>
inline void tgByteReverseValue(V*&) {}

// Whether a location reads data of the other byte order.
bool tgLocReadsSwapped(const tgLongMapMemoryLoc& loc);

// A paged array whose cells hold values of type V; reading data of the other
// byte order reverses every scalar field of each value read.
template <class V, class T = unsigned int>
class tgGenericPagedArray : public tgGenericBaseArray<T> {
public:
    explicit tgGenericPagedArray(T n = 0) : tgGenericBaseArray<T>(n, tgUInt4(sizeof(V))) {}

    // The cells are whole values: a page is an array of them.
    V& operator[](T i) { return reinterpret_cast<V*>(this->pages[i >> 10])[i & 0x3FF]; }
    const V& operator[](T i) const { return reinterpret_cast<const V*>(this->pages[i >> 10])[i & 0x3FF]; }

    void read(tgLongMapMemoryLoc& loc, T n) override
    {
        tgGenericBaseArray<T>::read(loc, n);
        if (!tgLocReadsSwapped(loc)) {
            return;
        }
        for (T i = 0; i < n; i++) {
            V v;
            std::memcpy(&v, this->get(i), sizeof(V));
            tgByteReverseValue(v);
            std::memcpy(this->get(i), &v, sizeof(V));
        }
    }
};

// A paged array of pointers (never written to a file).
template <class P>
class tgPagedMemArray : public tgGenericPagedArray<P*, unsigned int> {
public:
    explicit tgPagedMemArray(unsigned int n = 0) : tgGenericPagedArray<P*, unsigned int>(n) {}
};

}  // namespace Tesselgrid_4
