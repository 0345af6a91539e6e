#include "tgGenericLongIndexTbl.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "tgByteSwap.h"
#include "tgException.h"
#include "tgIndexCells.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

using namespace tgIndexCellPvt;

template <class T>
const typename tgGenericLongIndexTbl<T>::Getter tgGenericLongIndexTbl<T>::getN[9] = {
    &tgGenericLongIndexTbl<T>::get0Byte, &tgGenericLongIndexTbl<T>::get1Byte,
    &tgGenericLongIndexTbl<T>::get2Byte, nullptr,
    &tgGenericLongIndexTbl<T>::get4Byte, nullptr,
    nullptr, nullptr,
    &tgGenericLongIndexTbl<T>::get8Byte};

template <class T>
const tgUInt8 tgGenericLongIndexTbl<T>::maxValues[9] = {0, 254, 65534, 0, 0xFFFFFFFEull, 0, 0, 0, tgNullIndex8};

template <class T>
tgUInt8 tgGenericLongIndexTbl<T>::get0Byte(unsigned char* const*, T)
{
    return tgNullIndex8;
}

template <class T>
tgUInt8 tgGenericLongIndexTbl<T>::get1Byte(unsigned char* const* pages, T i)
{
    return load1<tgUInt8, T>(pages, i);
}

template <class T>
tgUInt8 tgGenericLongIndexTbl<T>::get2Byte(unsigned char* const* pages, T i)
{
    return load2<tgUInt8, T>(pages, i);
}

template <class T>
tgUInt8 tgGenericLongIndexTbl<T>::get4Byte(unsigned char* const* pages, T i)
{
    return load4<tgUInt8, T>(pages, i);
}

template <class T>
tgUInt8 tgGenericLongIndexTbl<T>::get8Byte(unsigned char* const* pages, T i)
{
    return load8(pages, i);
}

template <class T>
void tgGenericLongIndexTbl<T>::set1Byte(T i, tgUInt8 v)
{
    storeValue(cellAt(this->pages, i, 1), 1, v);
}

template <class T>
void tgGenericLongIndexTbl<T>::set2Byte(T i, tgUInt8 v)
{
    storeValue(cellAt(this->pages, i, 2), 2, v);
}

template <class T>
void tgGenericLongIndexTbl<T>::set4Byte(T i, tgUInt8 v)
{
    storeValue(cellAt(this->pages, i, 4), 4, v);
}

template <class T>
void tgGenericLongIndexTbl<T>::set8Byte(T i, tgUInt8 v)
{
    storeValue(cellAt(this->pages, i, 8), 8, v);
}

template <class T>
void tgGenericLongIndexTbl<T>::setCell(T i, tgUInt8 v)
{
    storeValue(cellAt(this->pages, i, this->width), this->width, v);
}

template <class T>
tgUInt4 tgGenericLongIndexTbl<T>::widthFor(tgUInt8 v)
{
    if (v <= maxValues[1]) {
        return 1;
    }
    if (v <= maxValues[2]) {
        return 2;
    }
    if (v <= maxValues[4]) {
        return 4;
    }
    return 8;
}

template <class T>
void tgGenericLongIndexTbl<T>::set(T i, tgUInt8 v)
{
    if (this->width == 0) {
        if (v == tgNullIndex8) {
            return;
        }
        reconfig(v);
    } else if (v != tgNullIndex8 && v > maxValues[this->width]) {
        reconfig(v);
    }
    setCell(i, v);
}

template <class T>
tgUInt8 tgGenericLongIndexTbl<T>::addDelta(T i, int d)
{
    const tgUInt8 old = get(i);
    // A counter never goes below none: none + d for d < 0, or a value
    // smaller than -d - 1, would wrap to a huge count.
    const bool underflow = d < 0 && (old == tgNullIndex8 || old < tgUInt8(-tgInt8(d)) - 1);
    assert(!underflow && "counter taken below none");
    if (underflow) {
        return tgNullIndex8;
    }
    const tgUInt8 v = old + tgUInt8(tgInt8(d));
    if (this->width != 0 && (v <= maxValues[this->width] || v == tgNullIndex8)) {
        setCell(i, v);
    } else {
        set(i, v);
    }
    return v;
}

template <class T>
void tgGenericLongIndexTbl<T>::reconfig(tgUInt8 v)
{
    const tgUInt4 w = widthFor(v);
    if (w != this->width) {
        setWidth(w);
    }
}

template <class T>
void tgGenericLongIndexTbl<T>::setWidth(tgUInt4 w)
{
    const T size = this->getSize();
    if (size == 0 || this->width == 0 || !this->pages) {
        this->release();
        this->width = w;
        if (size && w) {
            // Fresh cells, all none.
            this->width = 0;
            this->resize(0);
            this->width = w;
            this->resize(size);
        }
        return;
    }
    tgGenericLongIndexTbl<T> fresh;
    fresh.width = w;
    fresh.resize(size);
    for (T i = 0; i < size; i += this->pageSize) {
        const tgUInt4 n = size - i < this->pageSize ? tgUInt4(size - i) : this->pageSize;
        recodeRun(this->pages[i >> 10], this->width, fresh.pages[i >> 10], w, n);
    }
    std::swap(this->pages, fresh.pages);
    std::swap(this->pageCapacity, fresh.pageCapacity);
    std::swap(this->width, fresh.width);
}

template <class T>
void tgGenericLongIndexTbl<T>::compressData(T n)
{
    tgUInt8 largest = 0;
    for (T i = 0; i < n && largest != tgNullIndex8; i++) {
        const tgUInt8 v = get(i);
        if (v > largest) {
            largest = v;
        }
    }
    if (this->width != 0 && widthFor(largest) < this->width) {
        reconfig(largest);
    }
}

template <class T>
void tgGenericLongIndexTbl<T>::write(tgLongMapMemoryLoc& loc, T n)
{
    loc.writeUInt4(this->width);
    doWrite(loc, n);
}

template <class T>
void tgGenericLongIndexTbl<T>::doWrite(tgLongMapMemoryLoc& loc, T n)
{
    if (n == 0 || this->width == 0) {
        return;
    }
    tgGenericBaseArray<T>::write(loc, n);
}

template <class T>
void tgGenericLongIndexTbl<T>::read(tgLongMapMemoryLoc& loc, T n)
{
    const tgUInt4 w = loc.readUInt4();
    // The width selects the accessor: anything else is a damaged file.
    if (w > 8 || (w != 0 && !getN[w])) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    // The cells of n entries must be readable (in the file, or in what a
    // compressed stream can still give) before n sizes any memory: a
    // damaged entry count is not a request for memory.
    if (w && n && tgUInt8(n) > loc.getReadableSize() / w) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    this->release();
    this->width = w;
    doRead(loc, n);
}

template <class T>
void tgGenericLongIndexTbl<T>::doRead(tgLongMapMemoryLoc& loc, T n)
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
        this->width = 0;
        this->resize(0);
        this->width = w;
        this->resize(size);
    }
    tgGenericBaseArray<T>::read(loc, n);
    if (w > 1 && tgLocReadsSwapped(loc)) {
        swapCells(this->pages, n, w);
    }
    this->setMem(0, n);
}

template class tgGenericLongIndexTbl<unsigned int>;
template class tgGenericLongIndexTbl<unsigned long long>;

}  // namespace Tesselgrid_4
