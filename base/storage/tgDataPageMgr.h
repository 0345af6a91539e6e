// The process-wide source of the fixed-size pages under the paged tables.
// Pages freed by any table are kept in one pool per common page size and
// handed to the next table that asks for that size; runs of contiguous pages
// are single heap blocks for records that must not be split.
#pragma once

#include "tgArray.h"
#include "tgMemberResource.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

// Free pages of one size, linked through their first 8 bytes.
class tgDataPagePool {
public:
    // A pool keeps a returned page while it holds at most this many.
    static const tgUInt4 maxNumFreePages;

    explicit tgDataPagePool(tgUInt4 sizeFac);
    ~tgDataPagePool();

    // Pages from the free list while it has any, else from the heap.
    void alloc(unsigned char** pages, tgUInt8 count);
    // Pages onto the free list while it is not over the limit, else to the heap.
    void free(unsigned char** pages, tgUInt8 count);
    // Gives every free page back to the heap.
    void minimizeVM();

    tgUInt4 getNumFree() const { return numFree; }
    tgUInt4 getSizeFac() const { return sizeFac; }
    tgUInt8 getPageBytes() const { return tgUInt8(sizeFac) * 1024; }

private:
    tgDataPagePool(const tgDataPagePool&) = delete;
    tgDataPagePool& operator=(const tgDataPagePool&) = delete;

    unsigned char* freeList;
    tgUInt4 numFree;
    tgUInt4 sizeFac;
};

// The pool array is indexed by the page size in KiB; slots 1, 2, 3, 4, 8, 16
// and 128 hold pools. The pools are guarded by the lock of resource type 1.
class tgDataPageMgr : public tgMemberResource<tgArray<tgDataPagePool*>, tgcDataPageResource> {
public:
    // The single manager of the process; null until made.
    static tgDataPageMgr* mgr;
    // The manager, made on first use.
    static tgDataPageMgr* get();

    tgDataPageMgr();
    ~tgDataPageMgr() override;

    // Fills pages[0 .. count - 1] with pages of sizeFac KiB; with contiguous
    // non-zero they lie in one block. The fifth argument is not used.
    void alloc(unsigned char** pages, tgUInt4 sizeFac, tgUInt8 count, int contiguous, int = 0);
    // Takes back pages given by alloc with the same size factor and
    // contiguity; for a contiguous run only pages[0] is freed.
    void free(unsigned char** pages, tgUInt4 sizeFac, tgUInt8 count, int contiguous, int = 0);
    // Resizes the contiguous block at pages[0] to count pages, keeping its
    // contents up to the smaller size, and rewrites pages[0 .. count - 1].
    void resizeContPages(unsigned char** pages, tgUInt4 sizeFac, tgUInt8 count);

    // Gives every pooled free page back to the heap.
    void minimizeVM();
    // 40 + the bytes of the pooled free pages.
    tgUInt8 calcVMSize() const;

    // The pool of a size factor, or null when that size has none.
    tgDataPagePool* getPool(tgUInt4 sizeFac) const;

private:
    tgDataPageMgr(const tgDataPageMgr&) = delete;
    tgDataPageMgr& operator=(const tgDataPageMgr&) = delete;
};

}  // namespace Tesselgrid_4
