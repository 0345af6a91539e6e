#include "tgLongByteTbl.h"

#include <cstring>
#include <memory>

#include "tgByteSwap.h"
#include "tgDataPageMgr.h"
#include "tgBaseMsgs.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

const tgUInt4 tgLongByteTbl::pageSize = 131072;
const tgUInt4 tgLongByteTbl::sizeFac = 128;
const tgUInt4 tgLongByteTbl::iniSize = 64;

namespace {

const tgUInt8 kPage = 131072;
const unsigned char kContinuation = 1;

struct tgMemoryFree {
    void operator()(void* block) const { tgMemory::free(block); }
};
typedef std::unique_ptr<unsigned char, tgMemoryFree> tgHeapBytes;

// The smallest last-page block for need bytes: 64, then powers of two.
tgUInt4 lastPageSizeFor(tgUInt8 need)
{
    tgUInt4 size = tgLongByteTbl::iniSize;
    while (size < need) {
        size <<= 1;
    }
    return size;
}

template <class V>
V* resizeArray(V* array, tgUInt8 oldCount, tgUInt8 count)
{
    V* fresh = static_cast<V*>(tgMemory::resize(array, size_t(count) * sizeof(V)));
    if (count > oldCount) {
        std::memset(fresh + oldCount, 0, size_t(count - oldCount) * sizeof(V));
    }
    return fresh;
}

// Header words of the disk form: narrow 32-bit, or 64-bit at the next
// multiple of 8.
void writeWord(tgLongMapMemoryLoc& loc, int wide, tgUInt8 v)
{
    if (wide) {
        loc.align(8);
        loc.writeUInt8(v);
    } else {
        loc.writeUInt4(tgUInt4(v));
    }
}

tgUInt8 readWord(tgLongMapMemoryLoc& loc, int wide)
{
    if (wide) {
        loc.align(8);
        return loc.readUInt8();
    }
    return loc.readUInt4();
}

void corrupted()
{
    throw tgError(tgcCorruptedBaseTbl);
}

}  // namespace

tgLongByteTbl::tgLongByteTbl(tgUInt8 size)
    : pages(nullptr), pageFlags(nullptr), pageWaste(nullptr), compressTbl(nullptr), lastPage(0),
      lastPageSize(0), usedSize(0), reservedWord(0)
{
    try {
        init(size);
    } catch (...) {
        releaseAll();
        throw;
    }
}

tgLongByteTbl::~tgLongByteTbl()
{
    releaseAll();
    delete compressTbl;
}

void tgLongByteTbl::releaseAll()
{
    if (pages) {
        freeData(0);
    }
    tgMemory::free(pages);
    tgMemory::free(pageFlags);
    tgMemory::free(pageWaste);
    pages = nullptr;
    pageFlags = nullptr;
    pageWaste = nullptr;
    lastPage = 0;
    lastPageSize = 0;
    usedSize = 0;
}

void tgLongByteTbl::resizePageArray(tgUInt8 count)
{
    if (!pages) {
        pages = resizeArray<unsigned char*>(nullptr, 0, count);
        pageFlags = resizeArray<unsigned char>(nullptr, 0, count);
        pageWaste = resizeArray<tgUInt4>(nullptr, 0, count);
    } else {
        const tgUInt8 old = lastPage + 1;
        pages = resizeArray(pages, old, count);
        pageFlags = resizeArray(pageFlags, old, count);
        pageWaste = resizeArray(pageWaste, old, count);
    }
    lastPage = count - 1;
}

void tgLongByteTbl::init(tgUInt8 size)
{
    if (size > kPage) {
        size = ((size - 1) & ~(kPage - 1)) + 1;
    }
    usedSize = 0;
    resizePageArray((size >> 17) + 1);
    lastPageSize = tgUInt4(size & 0x1FFFF);
    for (tgUInt8 p = 1; p < lastPage; p++) {
        pageFlags[p] = kContinuation;
    }
    allocData(0);
}

tgUInt8 tgLongByteTbl::runLength(tgUInt8 p) const
{
    tgUInt8 n = 1;
    while (p + n < lastPage && (pageFlags[p + n] & kContinuation)) {
        n++;
    }
    return n;
}

void tgLongByteTbl::allocData(tgUInt8 from)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    tgUInt8 p = from;
    while (p < lastPage) {
        const tgUInt8 run = runLength(p);
        mgr->alloc(pages + p, sizeFac, run, run > 1 ? 1 : 0, 0);
        p += run;
    }
    pages[lastPage] = lastPageSize ? static_cast<unsigned char*>(tgMemory::get(lastPageSize)) : nullptr;
}

void tgLongByteTbl::freeData(tgUInt8 from)
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    tgUInt8 p = from;
    if (p < lastPage && (pageFlags[p] & kContinuation)) {
        // Cut the run that p continues to the pages below p.
        tgUInt8 s = p;
        while (s > 0 && (pageFlags[s] & kContinuation)) {
            s--;
        }
        if (pages[s]) {
            mgr->resizeContPages(pages + s, sizeFac, p - s);
        }
        while (p < lastPage && (pageFlags[p] & kContinuation)) {
            pages[p++] = nullptr;
        }
    }
    while (p < lastPage) {
        const tgUInt8 run = runLength(p);
        if (pages[p]) {
            mgr->free(pages + p, sizeFac, run, run > 1 ? 1 : 0, 0);
        }
        std::memset(pages + p, 0, size_t(run) * sizeof(unsigned char*));
        p += run;
    }
    if (lastPageSize) {
        tgMemory::free(pages[lastPage]);
    }
    pages[lastPage] = nullptr;
}

void tgLongByteTbl::regLastPage()
{
    unsigned char* page = nullptr;
    tgDataPageMgr::get()->alloc(&page, sizeFac, 1, 0, 0);
    if (lastPageSize) {
        std::memcpy(page, pages[lastPage], lastPageSize);
        tgMemory::free(pages[lastPage]);
    }
    pages[lastPage] = page;
    lastPageSize = pageSize;
}

void tgLongByteTbl::resizeLastPage(tgUInt4 size)
{
    if (size == pageSize) {
        regLastPage();
        resizePageArray(lastPage + 2);
        lastPageSize = 0;
        return;
    }
    if (lastPageSize == 0) {
        pages[lastPage] = size ? static_cast<unsigned char*>(tgMemory::get(size)) : nullptr;
    } else if (size) {
        pages[lastPage] = static_cast<unsigned char*>(tgMemory::resize(pages[lastPage], size));
    } else {
        tgMemory::free(pages[lastPage]);
        pages[lastPage] = nullptr;
    }
    lastPageSize = size;
}

void tgLongByteTbl::allocContPages(tgUInt8 p, tgUInt8 count)
{
    if (p < lastPage && runLength(p) >= count) {
        return;
    }
    freeData(p);
    resizePageArray(p + count + 1);
    lastPageSize = 0;
    pageFlags[p] = 0;
    pageWaste[p] = 0;
    for (tgUInt8 i = p + 1; i < lastPage; i++) {
        pageFlags[i] = kContinuation;
        pageWaste[i] = 0;
    }
    pageFlags[lastPage] = 0;
    pageWaste[lastPage] = 0;
    allocData(p);
}

void tgLongByteTbl::preAppend(tgUInt4 n)
{
    tgUInt8 p = usedSize >> 17;
    const tgUInt8 q = usedSize & 0x1FFFF;
    tgUInt8 need;
    if (q + n > kPage) {
        if (q != 0) {
            if (p == lastPage) {
                resizeLastPage(pageSize);
            }
            pageWaste[p] = tgUInt4(kPage - q);
            p++;
            usedSize = p << 17;
        }
        if (n > kPage) {
            allocContPages(p, ((tgUInt8(n) - 1) >> 17) + 1);
            return;
        }
        need = n;
    } else {
        need = q + n;
    }
    if (p == lastPage && lastPageSize < need) {
        resizeLastPage(lastPageSizeFor(need));
    }
}

tgUInt8 tgLongByteTbl::append(const unsigned char* bytes, tgUInt4 n)
{
    // Bytes inside this table's own last page are found again by offset,
    // since making room may move that block.
    const unsigned char* last = pages[lastPage];
    const bool inLastPage = last && bytes >= last && bytes < last + lastPageSize;
    const tgUInt8 from = inLastPage ? (lastPage << 17) + tgUInt8(bytes - last) : 0;
    preAppend(n);
    if (inLastPage) {
        bytes = getAddr(from);
    }
    const tgUInt8 offset = usedSize;
    if (n) {
        std::memmove(getAddr(offset), bytes, n);
    }
    usedSize += n;
    return offset;
}

void tgLongByteTbl::repack(tgLongByteTblLoc& loc)
{
    if (loc.offset >= usedSize) {
        return;
    }
    tgUInt8 p = loc.offset >> 17;
    tgUInt8 q = loc.offset & 0x1FFFF;
    if (q >= kPage - pageWaste[p]) {
        p++;
        q = 0;
        loc.offset = p << 17;
    }
    const tgUInt8 last = (usedSize - 1) >> 17;
    if (p >= last) {
        return;
    }
    bool contiguous = true;
    for (tgUInt8 j = p; j <= last && contiguous; j++) {
        if ((j < last && pageWaste[j] != 0) || (j > p && !(pageFlags[j] & kContinuation))) {
            contiguous = false;
        }
    }
    if (contiguous) {
        return;
    }
    const tgUInt8 tail = ((usedSize - 1) & 0x1FFFF) + 1;
    tgUInt8 total = kPage - q - pageWaste[p] + tail;
    for (tgUInt8 j = p + 1; j < last; j++) {
        total += kPage - pageWaste[j];
    }
    tgHeapBytes buffer(static_cast<unsigned char*>(tgMemory::get(total)));
    unsigned char* to = buffer.get();
    std::memcpy(to, pages[p] + q, kPage - q - pageWaste[p]);
    to += kPage - q - pageWaste[p];
    pageWaste[p] = 0;
    for (tgUInt8 j = p + 1; j < last; j++) {
        std::memcpy(to, pages[j], kPage - pageWaste[j]);
        to += kPage - pageWaste[j];
        pageWaste[j] = 0;
    }
    std::memcpy(to, pages[last], tail);
    pageWaste[last] = 0;
    usedSize = loc.offset;
    loc.offset = append(buffer.get(), tgUInt4(total));
}

void tgLongByteTbl::startCompression()
{
    delete compressTbl;
    compressTbl = nullptr;
    compressTbl = new tgLongByteTbl(0);
}

void tgLongByteTbl::finishCompression()
{
    tgLongByteTbl* fresh = compressTbl;
    if (!fresh) {
        return;
    }
    compressTbl = nullptr;
    const tgUInt8 reserved = fresh->reservedWord;
    releaseAll();
    pages = fresh->pages;
    pageFlags = fresh->pageFlags;
    pageWaste = fresh->pageWaste;
    lastPage = fresh->lastPage;
    lastPageSize = fresh->lastPageSize;
    usedSize = fresh->usedSize;
    reservedWord = reserved;
    fresh->pages = nullptr;
    fresh->pageFlags = nullptr;
    fresh->pageWaste = nullptr;
    fresh->lastPage = 0;
    fresh->lastPageSize = 0;
    fresh->usedSize = 0;
    delete fresh;
}

void tgLongByteTbl::shrink()
{
    // A page that holds bytes below the append offset is kept, so that
    // shrinking never loses or splits a record.
    const tgUInt8 p = usedSize >> 17;
    const tgUInt8 keep = (usedSize & 0x1FFFF) ? p + 1 : p;
    if (keep >= lastPage) {
        return;
    }
    freeData(keep);
    resizePageArray(keep + 1);
    pages[keep] = nullptr;
    lastPageSize = 0;
    pageFlags[keep] = 0;
    pageWaste[keep] = 0;
}

void tgLongByteTbl::write(tgLongMapMemoryLoc& loc, int wide)
{
    const tgUInt8 capacity = getCapacity();
    writeWord(loc, wide, capacity);
    if (capacity == 0) {
        return;
    }
    writeWord(loc, wide, usedSize);
    writeWord(loc, wide, reservedWord);
    const tgUInt8 count = lastPage + 1;
    for (tgUInt8 p = 0; p < count; p++) {
        loc.writeUInt4(pageWaste[p]);
    }
    loc.writeBytes(pageFlags, count);
    loc.offset += ((lastPage + 4) & ~tgUInt8(3)) - count;
    const tgUInt8 full = usedSize >> 17;
    for (tgUInt8 p = 0; p < full; p++) {
        loc.writeBytes(pages[p], kPage);
    }
    const tgUInt8 rest = usedSize & 0x1FFFF;
    if (rest) {
        loc.writeBytes(pages[full], rest);
        loc.offset += tgAlignUp(rest, 4) - rest;
    }
}

void tgLongByteTbl::read(tgLongMapMemoryLoc& loc, int wide)
{
    readTbl(loc, wide);
}

tgUInt8 tgLongByteTbl::readTbl(tgLongMapMemoryLoc& loc, int wide)
{
    const tgUInt8 capacity = readWord(loc, wide);
    if (capacity == 0) {
        return 0;
    }
    const tgUInt8 used = readWord(loc, wide);
    const tgUInt8 reserved = readWord(loc, wide);

    // Nothing is sized from the file before the header is known to fit it:
    // the used bytes lie within the capacity, the capacity exceeds what the
    // storage still holds by at most the growth slack of one page, and the
    // per-page words, the flags and the used bytes are all readable.
    const tgUInt8 remaining = loc.getReadableSize();
    if (used > capacity || (capacity > kPage && capacity - kPage > remaining)) {
        corrupted();
    }
    const tgUInt8 count = (capacity >> 17) + 1;
    // Padding after the flags and after the last page's bytes need not be
    // in the file.
    const tgUInt8 headerBytes = 5 * count;
    if (headerBytes > remaining || used > remaining - headerBytes) {
        corrupted();
    }

    releaseAll();
    try {
        readBody(loc, capacity, used, reserved);
    } catch (...) {
        // A table that could not be read is left empty, never half-filled.
        releaseAll();
        init(0);
        throw;
    }
    return capacity;
}

void tgLongByteTbl::readBody(tgLongMapMemoryLoc& loc, tgUInt8 capacity, tgUInt8 used, tgUInt8 reserved)
{
    const tgUInt8 count = (capacity >> 17) + 1;
    resizePageArray(count);
    lastPageSize = tgUInt4(capacity & 0x1FFFF);
    usedSize = used;
    reservedWord = reserved;
    for (tgUInt8 p = 0; p < count; p++) {
        const tgUInt4 waste = loc.readUInt4();
        if (waste > pageSize) {
            corrupted();
        }
        pageWaste[p] = waste;
    }
    loc.readBytes(pageFlags, count);
    loc.offset += ((lastPage + 4) & ~tgUInt8(3)) - count;
    // Only bit 0 has a meaning, and neither the first nor the last page
    // continues a run.
    for (tgUInt8 p = 0; p < count; p++) {
        pageFlags[p] &= kContinuation;
    }
    pageFlags[0] = 0;
    pageFlags[lastPage] = 0;

    allocData(0);
    const tgUInt8 fullPages = usedSize >> 17;
    for (tgUInt8 p = 0; p < fullPages; p++) {
        loc.readBytes(pages[p], kPage);
    }
    const tgUInt8 rest = usedSize & 0x1FFFF;
    if (rest) {
        loc.readBytes(pages[fullPages], rest);
        loc.offset += tgAlignUp(rest, 4) - rest;
    }
}

tgUInt8 tgLongByteTbl::calcDiskSize() const
{
    if (getCapacity() == 0) {
        return 8;
    }
    return 32 + 8 * lastPage + ((lastPage + 4) & ~tgUInt8(3)) + tgAlignUp(usedSize, 4);
}

tgUInt8 tgLongByteTbl::calcVMSize() const
{
    return 131077 * lastPage + lastPageSize + 77;
}

// ---------------------------------------------------------------------------
// tgLongPackedTbl

tgLongPackedTbl::tgLongPackedTbl() : tgLongByteTbl(0), packedData(100) {}

tgLongPackedTbl::tgLongPackedTbl(tgUInt4 size) : tgLongByteTbl(size), packedData(100) {}

tgLongPackedTbl::~tgLongPackedTbl() {}

tgUInt8 tgLongPackedTbl::addUInt4(tgUInt4 value)
{
    preAppend(9);  // room for the longest encoding
    const tgUInt8 offset = getUsedSize();
    setUsedSize(offset + packedData.writePackedUInt4(getAddr(offset), value));
    return offset;
}

tgUInt8 tgLongPackedTbl::addFlexibleInt8(tgInt8 value)
{
    preAppend(9);
    const tgUInt8 offset = getUsedSize();
    setUsedSize(offset + packedData.writeFlexiblePackedInt8(getAddr(offset), value));
    return offset;
}

void tgLongPackedTbl::write(tgLongMapMemoryLoc& loc, int wide)
{
    tgLongByteTbl::write(loc, wide);
    if (getCapacity() != 0) {
        loc.writeUInt4(packedData.getUnit());
    }
}

void tgLongPackedTbl::read(tgLongMapMemoryLoc& loc, int wide)
{
    if (readTbl(loc, wide) == 0) {
        return;
    }
    const tgUInt4 unit = loc.readUInt4();
    if (unit == 0) {
        // Every packed value is divided by it.
        releaseAll();
        init(0);
        corrupted();
    }
    packedData = tgBasePackedData(unit);
}

tgUInt8 tgLongPackedTbl::calcDiskSize() const
{
    return tgLongByteTbl::calcDiskSize() + (getCapacity() != 0 ? 4 : 0);
}

tgUInt8 tgLongPackedTbl::calcVMSize() const
{
    return tgLongByteTbl::calcVMSize() + 8;
}

}  // namespace Tesselgrid_4
