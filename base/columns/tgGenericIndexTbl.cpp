#include "tgGenericIndexTbl.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "tgBaseMsgs.h"
#include "tgByteSwap.h"
#include "tgException.h"
#include "tgIndexCells.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

using namespace tgIndexCellPvt;

namespace {

// The widths a table uses and their largest values.
template <class V>
struct tgIndexWidths;

template <>
struct tgIndexWidths<tgUInt4> {
    static bool isStored(tgUInt4 w) { return w == 0 || w == 1 || w == 2 || w == 4; }
};

template <>
struct tgIndexWidths<tgUInt8> {
    static bool isStored(tgUInt4 w) { return w == 0 || w == 1 || w == 2 || w == 4 || w == 8; }
};

}  // namespace

template <class T>
const typename tgGenericIndexTbl<T>::Getter tgGenericIndexTbl<T>::getN[5] = {
    &load0<tgUInt4, T>, &load1<tgUInt4, T>, &load2<tgUInt4, T>, &load3<tgUInt4, T>, &load4<tgUInt4, T>};

template <class T>
const tgUInt4 tgGenericIndexTbl<T>::maxValues[5] = {0, 254, 65534, 16777214, 0xFFFFFFFFu};

template <class T>
tgUInt4 tgGenericIndexTbl<T>::get0Byte(unsigned char* const* pages, T i)
{
    return load0<V, T>(pages, i);
}

template <class T>
tgUInt4 tgGenericIndexTbl<T>::get1Byte(unsigned char* const* pages, T i)
{
    return load1<V, T>(pages, i);
}

template <class T>
tgUInt4 tgGenericIndexTbl<T>::get2Byte(unsigned char* const* pages, T i)
{
    return load2<V, T>(pages, i);
}

template <class T>
tgUInt4 tgGenericIndexTbl<T>::get4Byte(unsigned char* const* pages, T i)
{
    return load4<V, T>(pages, i);
}

template <class T>
tgUInt4 tgGenericIndexTbl<T>::get3Byte(unsigned char* const* pages, T i)
{
    return load3<V, T>(pages, i);
}

template <class T>
void tgGenericIndexTbl<T>::storeCell(T i, tgUInt4 w, V v)
{
    storeValue(cellAt(this->pages, i, w), w, v);
}

template <class T>
void tgGenericIndexTbl<T>::makeCells(T size, tgUInt4 w)
{
    this->width = w;
    this->resize(size);
}

template <class T>
void tgGenericIndexTbl<T>::makeUnsetCells(T size, tgUInt4 w)
{
    this->width = w;
    this->resizeUnset(size);
}

template <class T>
tgUInt4 tgGenericIndexTbl<T>::widthFor(V v)
{
    return v <= maxValues[1] ? 1 : v <= maxValues[2] ? 2 : v <= maxValues[3] ? 3 : 4;
}

template <class T>
void tgGenericIndexTbl<T>::set(T i, V v)
{
    const V none = V(~V(0));
    if (this->width == 0) {
        if (v == none) {
            return;
        }
        reconfig(v);
    } else if (v != none && v > maxValues[this->width]) {
        reconfig(v);
    }
    setCell(i, v);
}

template <class T>
tgUInt4 tgGenericIndexTbl<T>::addDelta(T i, int d)
{
    const V old = get(i);
    // A counter never goes below none: none + d for d < 0, or a value
    // smaller than -d - 1, would wrap to a huge count.
    const bool underflow = d < 0 && (old == tgNullIndex || tgUInt8(old) + 1 < tgUInt8(-tgInt8(d)));
    assert(!underflow && "counter taken below none");
    if (underflow) {
        return tgNullIndex;
    }
    const V v = old + V(d);
    if (this->width != 0 && (v <= maxValues[this->width] || v == tgNullIndex)) {
        setCell(i, v);
    } else {
        set(i, v);
    }
    return v;
}

template <class T>
T tgGenericIndexTbl<T>::find(V v, T i, T n) const
{
    const V none = V(~V(0));
    if (this->width == 0 || (v != none && v > maxValues[this->width])) {
        // Every entry is none, or none holds a value that wide.
        return v == none && this->width == 0 && i < n ? i : n;
    }
    while (i < n) {
        const tgUInt4 o = tgUInt4(i & 0x3FF);
        const tgUInt4 cells = n - i < this->pageSize - o ? tgUInt4(n - i) : this->pageSize - o;
        // Cells hold value + 1, none as 0.
        const tgUInt4 k = findRawRun(this->pages[i >> 10] + o * this->width, this->width, cells, V(v + 1));
        if (k < cells) {
            return i + k;
        }
        i += cells;
    }
    return n;
}

template <class T>
T tgGenericIndexTbl<T>::replace(V from, V to, T n)
{
    const V none = V(~V(0));
    // A value wider than the cells is in no entry (none is in every width).
    if (n == 0 || from == to || (from != none && (this->width == 0 || from > maxValues[this->width]))) {
        return 0;
    }
    if (this->width == 0 || (to != none && to > maxValues[this->width])) {
        // Widen only when some entry holds from.
        T i = 0;
        while (i < n && get(i) != from) {
            i++;
        }
        if (i == n) {
            return 0;
        }
        reconfig(to);
    }
    T replaced = 0;
    for (T i = 0; i < n; i += this->pageSize) {
        const tgUInt4 cells = n - i < this->pageSize ? tgUInt4(n - i) : this->pageSize;
        // Cells hold value + 1, none as 0.
        replaced += replaceRawRun(this->pages[i >> 10], this->width, cells, V(from + 1), V(to + 1));
    }
    return replaced;
}

template <class T>
void tgGenericIndexTbl<T>::reconfig(V v)
{
    const tgUInt4 w = widthFor(v);
    if (w != this->width) {
        setWidth(w);
    }
}

template <class T>
void tgGenericIndexTbl<T>::setWidth(tgUInt4 w)
{
    const T size = this->getSize();
    if (w == 0) {
        // No cells: every entry reads as none.
        this->release();
        this->width = 0;
        return;
    }
    if (size == 0 || this->width == 0 || !this->pages) {
        // Fresh cells, all none (no memory at all for size 0).
        this->release();
        this->width = w;
        if (size) {
            tgGenericIndexTbl fresh;
            fresh.makeCells(size, w);
            std::swap(this->pages, fresh.pages);
            std::swap(this->pageCapacity, fresh.pageCapacity);
        }
        return;
    }
    tgGenericIndexTbl fresh;
    fresh.makeUnsetCells(size, w);
    for (T i = 0; i < size; i += this->pageSize) {
        const tgUInt4 n = size - i < this->pageSize ? tgUInt4(size - i) : this->pageSize;
        recodeRun(this->pages[i >> 10], this->width, fresh.pages[i >> 10], w, n);
    }
    // The old pages leave with the temporary.
    std::swap(this->pages, fresh.pages);
    std::swap(this->pageCapacity, fresh.pageCapacity);
    std::swap(this->width, fresh.width);
}

template <class T>
tgUInt8 tgGenericIndexTbl<T>::calcDiskSize(T n) const
{
    const tgUInt4 w = this->width == 3 ? 4 : this->width;
    return ((tgUInt8(n) * w + 3) & ~tgUInt8(3)) + 4;
}

template <class T>
void tgGenericIndexTbl<T>::write(tgLongMapMemoryLoc& loc, T n)
{
    if (this->width == 3) {
        // Three-byte cells never reach a file.
        tgGenericIndexTbl wide;
        wide.makeUnsetCells(n, 4);
        for (T i = 0; i < n; i += this->pageSize) {
            const tgUInt4 cells = n - i < this->pageSize ? tgUInt4(n - i) : this->pageSize;
            recodeRun(this->pages[i >> 10], 3, wide.pages[i >> 10], 4, cells);
        }
        wide.write(loc, n);
        return;
    }
    loc.writeUInt4(this->width);
    doWrite(loc, n);
}

template <class T>
void tgGenericIndexTbl<T>::doWrite(tgLongMapMemoryLoc& loc, T n)
{
    if (n == 0 || this->width == 0) {
        return;
    }
    tgGenericBaseArray<T>::write(loc, n);
}

template <class T>
void tgGenericIndexTbl<T>::read(tgLongMapMemoryLoc& loc, T n)
{
    const tgUInt4 w = loc.readUInt4();
    if (!tgIndexWidths<tgUInt4>::isStored(w)) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    // The cells of n entries must be readable (in the file, or in what a
    // compressed stream can still give) before n sizes any memory: a
    // damaged entry count is not a request for memory.
    if (w && n && tgUInt8(n) > loc.getReadableSize() / w) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    // Any cells held so far give way to the stored ones.
    this->release();
    this->width = w;
    doRead(loc, n);
}

template <class T>
void tgGenericIndexTbl<T>::doRead(tgLongMapMemoryLoc& loc, T n)
{
    const tgUInt4 w = this->width;
    if (w == 0) {
        return;
    }
    const T size = this->getSize();
    if (n > size) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    if (!this->pages && size) {
        // Every cell is read or cleared below.
        tgGenericIndexTbl fresh;
        fresh.makeUnsetCells(size, w);
        std::swap(this->pages, fresh.pages);
        std::swap(this->pageCapacity, fresh.pageCapacity);
    }
    // Each page is put in native order and its cells or-ed together while
    // it is in the cache.
    const bool swapped = w > 1 && loc.swap();
    tgUInt8 bits = 0;
    this->readPages(loc, n, [&](unsigned char* page, tgUInt4 cells) {
        if (swapped) {
            swapCells(&page, cells, w);
        }
        bits |= orRawRun(page, w, cells);
    });
    this->setMem(0, n);
    narrowTo(bits);
}

template <class T>
void tgGenericIndexTbl<T>::narrowTo(tgUInt8 bits)
{
    // Cells hold value + 1 (none is 0); the or of them has the highest bit
    // of the largest, and the widths end at whole bytes.
    const tgUInt4 needed = bits ? widthFor(V(bits - 1)) : 1;
    if (needed < this->width) {
        setWidth(needed);
    }
}

// ---------------------------------------------------------------------------
// Index arrays

template <class Tbl>
void tgIndexArrayBase<Tbl>::growAndSet(tgUInt4 i, Value v)
{
    if (i >= this->getSize()) {
        const tgUInt4 size = tgGenericBaseArray<unsigned int>::getNewSize(i + 1);
        this->resize(size);
        if (count > size) {
            count = size;
        }
    }
    this->set(i, v);
    if (i >= count) {
        count = i + 1;
    }
}

template <class Tbl>
void tgIndexArrayBase<Tbl>::resizeAndClip(tgUInt4 n)
{
    this->resize(n);
    if (count > n) {
        count = n;
    }
}

template <class Tbl>
tgUInt8 tgIndexArrayBase<Tbl>::calcDiskSize() const
{
    return this->getSize() == 0 ? 4 : 8 + Tbl::calcDiskSize(count);
}

template <class Tbl>
void tgIndexArrayBase<Tbl>::write(tgLongMapMemoryLoc& loc)
{
    if (this->width == 3) {
        tgIndexArrayBase wide;
        wide.setWidth(4);
        wide.resize(count);
        for (tgUInt4 i = 0; i < count; i++) {
            wide.growAndSet(i, this->get(i));
        }
        wide.write(loc);
        return;
    }
    const tgUInt4 size = this->getSize();
    loc.writeUInt4(size);
    if (size == 0) {
        return;
    }
    loc.writeUInt4(this->width);
    loc.writeUInt4(count);
    this->doWrite(loc, count);
}

template <class Tbl>
void tgIndexArrayBase<Tbl>::read(tgLongMapMemoryLoc& loc)
{
    const tgUInt4 size = loc.readUInt4();
    if (size == 0) {
        return;
    }
    const tgUInt4 w = loc.readUInt4();
    const tgUInt4 n = loc.readUInt4();
    // The count covers stored cells only, and those must be readable;
    // nothing is sized from the file before that holds.
    const tgUInt8 remaining = loc.getReadableSize();
    if (!tgIndexWidths<Value>::isStored(w) || n > size || tgUInt8(n) * w > remaining) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    this->release();
    this->width = w;
    count = n;
    if (w == 0) {
        return;
    }
    this->lastPage = 0;
    this->lastPageCells = 0;
    this->resize(size);
    this->doRead(loc, n);
}

tgIndexArray::~tgIndexArray() {}

tgLongIndexArray::~tgLongIndexArray() {}

template class tgGenericIndexTbl<unsigned int>;
template class tgGenericIndexTbl<unsigned long long>;
template class tgIndexArrayBase<tgGenericIndexTbl<unsigned int>>;
template class tgIndexArrayBase<tgGenericLongIndexTbl<unsigned int>>;

}  // namespace Tesselgrid_4
