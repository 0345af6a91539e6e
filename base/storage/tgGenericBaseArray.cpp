#include "tgGenericBaseArray.h"

#include <cstring>
#include <limits>

#include "tgBaseMsgs.h"
#include "tgDataPageMgr.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

bool tgLocReadsSwapped(const tgLongMapMemoryLoc& loc)
{
    return loc.swap();
}

template <class T>
tgGenericBaseArray<T>::tgGenericBaseArray(T n, tgUInt4 w)
    : pages(nullptr), width(w), lastPage(0), lastPageCells(0), pageCapacity(0)
{
    if (width == 0 || n == 0) {
        lastPage = n >> 10;
        lastPageCells = tgUInt4(n & 0x3FF);
        return;
    }
    try {
        resizePageArray((n >> 10) + 1);
        lastPageCells = tgUInt4(n & 0x3FF);
        allocData(0);
        setMem(0, 0);
    } catch (...) {
        release();
        throw;
    }
}

template <class T>
tgGenericBaseArray<T>::tgGenericBaseArray(const tgGenericBaseArray& other)
    : pages(nullptr), width(0), lastPage(0), lastPageCells(0), pageCapacity(0)
{
    try {
        copyCells(other);
    } catch (...) {
        release();
        throw;
    }
}

template <class T>
tgGenericBaseArray<T>& tgGenericBaseArray<T>::operator=(const tgGenericBaseArray& other)
{
    if (this != &other) {
        release();
        copyCells(other);
    }
    return *this;
}

template <class T>
tgGenericBaseArray<T>::~tgGenericBaseArray()
{
    release();
}

template <class T>
void tgGenericBaseArray<T>::release()
{
    if (pages) {
        freeData(0);
        tgMemory::free(pages);
        pages = nullptr;
    }
    pageCapacity = 0;
}

template <class T>
void tgGenericBaseArray<T>::copyCells(const tgGenericBaseArray& other)
{
    width = other.width;
    lastPage = other.lastPage;
    lastPageCells = other.lastPageCells;
    if (width == 0 || !other.pages) {
        return;
    }
    const T cap = other.pageCapacity > lastPage ? other.pageCapacity : lastPage + 1;
    pages = static_cast<unsigned char**>(tgMemory::get(size_t(cap) * sizeof(unsigned char*)));
    std::memset(pages, 0, size_t(cap) * sizeof(unsigned char*));
    pageCapacity = cap;
    allocData(0);
    for (T p = 0; p < lastPage; p++) {
        std::memcpy(pages[p], other.pages[p], size_t(pageSize) * width);
    }
    if (lastPageCells) {
        std::memcpy(pages[lastPage], other.pages[lastPage], size_t(lastPageCells) * width);
    }
}

template <class T>
T tgGenericBaseArray<T>::getNewSize(T n)
{
    if (n == 0) {
        return 0;
    }
    if (n <= initialSize) {
        return initialSize;
    }
    if (n < pageSize) {
        T s = initialSize;
        while (s < n) {
            s <<= 1;
        }
        return s;
    }
    const T rounded = (n + (pageSize - 1)) & ~T(pageSize - 1);
    return rounded < n ? n : rounded;
}

template <class T>
T tgGenericBaseArray<T>::getNewSizePages(T n)
{
    if (n <= 1) {
        return n;
    }
    if (n < step) {
        T s = 1;
        while (s < n) {
            s <<= 1;
        }
        return s;
    }
    const T rounded = (n + (step - 1)) & ~T(step - 1);
    return rounded < n ? n : rounded;
}

template <class T>
void tgGenericBaseArray<T>::getNextLoc(tgUInt8& offset, T n, tgUInt4 w)
{
    offset += (tgUInt8(n) * w + 3) & ~tgUInt8(3);
}

template <class T>
tgUInt8 tgGenericBaseArray<T>::calcDiskSize(T n) const
{
    return (tgUInt8(n) * width + 3) & ~tgUInt8(3);
}

template <class T>
tgUInt8 tgGenericBaseArray<T>::calcVMSize() const
{
    return tgUInt8(width) * getSize() + 8 * tgUInt8(pageCapacity) + sizeof(tgGenericBaseArray<T>);
}

template <class T>
void tgGenericBaseArray<T>::resizePageArray(T count)
{
    if (!pages) {
        const T cap = getNewSizePages(count);
        pages = static_cast<unsigned char**>(tgMemory::get(size_t(cap) * sizeof(unsigned char*)));
        std::memset(pages, 0, size_t(cap) * sizeof(unsigned char*));
        pageCapacity = cap;
    } else if (pageCapacity < count) {
        const T cap = getNewSizePages(count);
        pages = static_cast<unsigned char**>(tgMemory::resize(pages, size_t(cap) * sizeof(unsigned char*)));
        const T firstNew = lastPage + 1 < pageCapacity ? lastPage + 1 : pageCapacity;
        std::memset(pages + firstNew, 0, size_t(cap - firstNew) * sizeof(unsigned char*));
        pageCapacity = cap;
    }
    lastPage = count - 1;
}

template <class T>
void tgGenericBaseArray<T>::allocData(T from)
{
    if (!pages) {
        resizePageArray(lastPage + 1);
    }
    if (from < lastPage) {
        tgDataPageMgr::get()->alloc(pages + from, width, tgUInt8(lastPage - from), 0, 0);
    }
    pages[lastPage] = lastPageCells
        ? static_cast<unsigned char*>(tgMemory::get(size_t(lastPageCells) * width))
        : nullptr;
}

template <class T>
void tgGenericBaseArray<T>::freeData(T from)
{
    if (!pages) {
        return;
    }
    if (from < lastPage) {
        tgDataPageMgr::get()->free(pages + from, width, tgUInt8(lastPage - from), 0, 0);
        std::memset(pages + from, 0, size_t(lastPage - from) * sizeof(unsigned char*));
    }
    if (lastPageCells) {
        tgMemory::free(pages[lastPage]);
    }
    pages[lastPage] = nullptr;
}

template <class T>
void tgGenericBaseArray<T>::regLastPage()
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    // The full page is taken first, so that a failure leaves the array as it was.
    unsigned char* full = nullptr;
    mgr->alloc(&full, width, 1, 0, 0);
    const T old = lastPage;
    try {
        resizePageArray(old + 2);
    } catch (...) {
        mgr->free(&full, width, 1, 0, 0);
        throw;
    }
    unsigned char* block = pages[old];
    if (block) {
        if (lastPageCells) {
            std::memcpy(full, block, size_t(lastPageCells) * width);
        }
        tgMemory::free(block);
    }
    pages[old] = full;
    pages[lastPage] = nullptr;
    lastPageCells = 0;
}

template <class T>
void tgGenericBaseArray<T>::resizeLastPage(tgUInt4 cells)
{
    if (cells == pageSize) {
        regLastPage();
        return;
    }
    if (pages && pages[lastPage]) {
        if (cells) {
            pages[lastPage] = static_cast<unsigned char*>(tgMemory::resize(pages[lastPage], size_t(cells) * width));
        } else {
            tgMemory::free(pages[lastPage]);
            pages[lastPage] = nullptr;
        }
    } else {
        if (!pages) {
            resizePageArray(lastPage + 1);
        }
        pages[lastPage] = cells ? static_cast<unsigned char*>(tgMemory::get(size_t(cells) * width)) : nullptr;
    }
    lastPageCells = cells;
}

template <class T>
void tgGenericBaseArray<T>::resize(T n)
{
    const T oldSize = getSize();
    resizeUnset(n);
    if (n > oldSize) {
        setMem(0, oldSize);
    }
}

template <class T>
void tgGenericBaseArray<T>::resizeUnset(T n)
{
    const T P = n >> 10;
    const tgUInt4 C = tgUInt4(n & 0x3FF);
    if (width == 0) {
        lastPage = P;
        lastPageCells = C;
        return;
    }
    if (P == lastPage) {
        resizeLastPage(C);
    } else if (P > lastPage) {
        regLastPage();
        const T e = lastPage;
        if (e < P) {
            resizePageArray(P + 1);
        }
        lastPageCells = C;
        allocData(e);
    } else {
        freeData(P + 1);
        resizePageArray(P + 1);
        lastPageCells = pageSize;
        resizeLastPage(C);
    }
}

template <class T>
void tgGenericBaseArray<T>::setMem(unsigned char fill, T from)
{
    if (!pages || width == 0) {
        return;
    }
    const T p = from >> 10;
    const tgUInt4 o = tgUInt4(from & 0x3FF);
    if (p < lastPage) {
        std::memset(pages[p] + size_t(o) * width, fill, size_t(pageSize - o) * width);
        for (T q = p + 1; q < lastPage; q++) {
            std::memset(pages[q], fill, size_t(pageSize) * width);
        }
        if (lastPageCells) {
            std::memset(pages[lastPage], fill, size_t(lastPageCells) * width);
        }
    } else if (p == lastPage && lastPageCells > o) {
        std::memset(pages[p] + size_t(o) * width, fill, size_t(lastPageCells - o) * width);
    }
}

template <class T>
void tgGenericBaseArray<T>::write(tgLongMapMemoryLoc& loc, T n)
{
    if (n == 0 || width == 0) {
        return;
    }
    const T last = (n - 1) >> 10;
    for (T p = 0; p < last; p++) {
        loc.writeBytes(pages[p], tgUInt8(pageSize) * width);
    }
    const tgUInt8 bytes = tgUInt8(((n - 1) & 0x3FF) + 1) * width;
    loc.writeBytes(pages[last], bytes);
    loc.offset += ((bytes + 3) & ~tgUInt8(3)) - bytes;
}

void tgThrowCorruptedBaseTbl()
{
    throw tgError(tgcCorruptedBaseTbl);
}

void tgReadLocBytes(tgLongMapMemoryLoc& loc, unsigned char* to, tgUInt8 n)
{
    loc.readBytes(to, n);
}

void tgSkipLocBytes(tgLongMapMemoryLoc& loc, tgUInt8 n)
{
    loc.offset += n;
}

template <class T>
void tgGenericBaseArray<T>::read(tgLongMapMemoryLoc& loc, T n)
{
    readPages(loc, n, [](unsigned char*, tgUInt4) {});
}

template class tgGenericBaseArray<unsigned int>;
template class tgGenericBaseArray<unsigned long long>;

}  // namespace Tesselgrid_4
