#include "tgDataPageMgr.h"

#include <cstring>

#include "tgLockSet.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

const tgUInt4 tgDataPagePool::maxNumFreePages = 1024;

tgDataPageMgr* tgDataPageMgr::mgr = nullptr;

namespace {

// The page sizes, in KiB, that keep freed pages for reuse.
const tgUInt4 pooledSizeFacs[] = {1, 2, 3, 4, 8, 16, 128};
const tgUInt4 numPoolSlots = 256;

// The link of a free page lives in its first bytes.
inline unsigned char* nextFree(unsigned char* page)
{
    unsigned char* next;
    std::memcpy(&next, page, sizeof(next));
    return next;
}

inline void setNextFree(unsigned char* page, unsigned char* next)
{
    std::memcpy(page, &next, sizeof(next));
}

// Holds the manager's pool lock for a scope (nothing while its set is
// disabled).
class tgPoolGuard {
public:
    explicit tgPoolGuard(const tgDataPageMgr* mgr) : mgr(mgr) { mgr->lock(); }
    ~tgPoolGuard() { mgr->unlock(); }
    tgPoolGuard(const tgPoolGuard&) = delete;
    tgPoolGuard& operator=(const tgPoolGuard&) = delete;

private:
    const tgDataPageMgr* mgr;
};

}  // namespace

// ---------------------------------------------------------------------------
// tgDataPagePool

tgDataPagePool::tgDataPagePool(tgUInt4 fac) : freeList(nullptr), numFree(0), sizeFac(fac) {}

tgDataPagePool::~tgDataPagePool()
{
    minimizeVM();
}

void tgDataPagePool::alloc(unsigned char** pages, tgUInt8 count)
{
    const size_t bytes = size_t(sizeFac) * 1024;
    for (tgUInt8 i = 0; i < count; i++) {
        if (freeList) {
            unsigned char* page = freeList;
            freeList = nextFree(page);
            numFree--;
            pages[i] = page;
        } else {
            pages[i] = static_cast<unsigned char*>(tgMemory::get(bytes));
        }
    }
}

void tgDataPagePool::free(unsigned char** pages, tgUInt8 count)
{
    for (tgUInt8 i = 0; i < count; i++) {
        unsigned char* page = pages[i];
        if (!page) {
            // A page an interrupted allocation never filled in.
            continue;
        }
        if (numFree <= maxNumFreePages) {
            setNextFree(page, freeList);
            freeList = page;
            numFree++;
        } else {
            tgMemory::free(page);
        }
    }
}

void tgDataPagePool::minimizeVM()
{
    while (freeList) {
        unsigned char* page = freeList;
        freeList = nextFree(page);
        tgMemory::free(page);
    }
    numFree = 0;
}

// ---------------------------------------------------------------------------
// tgDataPageMgr

tgDataPageMgr* tgDataPageMgr::get()
{
    if (!mgr) {
        mgr = new tgDataPageMgr();
    }
    return mgr;
}

tgDataPageMgr::tgDataPageMgr()
{
    tgArray<tgDataPagePool*>& pools = value;
    pools.resize(numPoolSlots);
    pools.setNumElements(numPoolSlots);
    for (tgUInt4 i = 0; i < numPoolSlots; i++) {
        pools[i] = nullptr;
    }
    tgPoolGuard guard(this);
    for (tgUInt4 fac : pooledSizeFacs) {
        pools[fac] = new tgDataPagePool(fac);
    }
}

tgDataPageMgr::~tgDataPageMgr()
{
    tgArray<tgDataPagePool*>& pools = value;
    {
        tgPoolGuard guard(this);
        for (tgUInt4 i = 0; i < pools.getNumElements(); i++) {
            delete pools[i];  // frees the pool's free pages
            pools[i] = nullptr;
        }
    }
    if (mgr == this) {
        mgr = nullptr;
    }
}

tgDataPagePool* tgDataPageMgr::getPool(tgUInt4 sizeFac) const
{
    const tgArray<tgDataPagePool*>& pools = value;
    return sizeFac < pools.getNumElements() ? pools[sizeFac] : nullptr;
}

void tgDataPageMgr::alloc(unsigned char** pages, tgUInt4 sizeFac, tgUInt8 count, int contiguous, int)
{
    if (count == 0) {
        return;
    }
    const size_t pageBytes = size_t(sizeFac) * 1024;
    if (contiguous) {
        unsigned char* block = static_cast<unsigned char*>(tgMemory::get(pageBytes * count));
        for (tgUInt8 i = 0; i < count; i++) {
            pages[i] = block + i * pageBytes;
        }
        return;
    }
    tgPoolGuard guard(this);
    if (tgDataPagePool* pool = getPool(sizeFac)) {
        pool->alloc(pages, count);
        return;
    }
    for (tgUInt8 i = 0; i < count; i++) {
        pages[i] = static_cast<unsigned char*>(tgMemory::get(pageBytes));
    }
}

void tgDataPageMgr::free(unsigned char** pages, tgUInt4 sizeFac, tgUInt8 count, int contiguous, int)
{
    if (count == 0) {
        return;
    }
    if (contiguous) {
        tgMemory::free(pages[0]);
        return;
    }
    tgPoolGuard guard(this);
    if (tgDataPagePool* pool = getPool(sizeFac)) {
        pool->free(pages, count);
        return;
    }
    for (tgUInt8 i = 0; i < count; i++) {
        tgMemory::free(pages[i]);
    }
}

void tgDataPageMgr::resizeContPages(unsigned char** pages, tgUInt4 sizeFac, tgUInt8 count)
{
    const size_t pageBytes = size_t(sizeFac) * 1024;
    unsigned char* block = static_cast<unsigned char*>(tgMemory::resize(pages[0], pageBytes * count));
    for (tgUInt8 i = 0; i < count; i++) {
        pages[i] = block + i * pageBytes;
    }
}

void tgDataPageMgr::minimizeVM()
{
    tgPoolGuard guard(this);
    const tgArray<tgDataPagePool*>& pools = value;
    for (tgUInt4 i = 0; i < pools.getNumElements(); i++) {
        if (pools[i]) {
            pools[i]->minimizeVM();
        }
    }
}

tgUInt8 tgDataPageMgr::calcVMSize() const
{
    tgPoolGuard guard(this);
    tgUInt8 size = 40;
    const tgArray<tgDataPagePool*>& pools = value;
    for (tgUInt4 i = 0; i < pools.getNumElements(); i++) {
        if (pools[i]) {
            size += tgUInt8(pools[i]->getNumFree()) * pools[i]->getPageBytes();
        }
    }
    return size;
}

}  // namespace Tesselgrid_4
