#include "tgByteTbl.h"

#include <cstring>
#include <utility>

#include "tgDataPageMgr.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

namespace {

inline tgUInt8 round4(tgUInt8 n)
{
    return (n + 3) & ~tgUInt8(3);
}

}  // namespace

tgByteTbl::tgByteTbl(tgUInt4)
    : pages(nullptr), flags(nullptr), waste(nullptr), target(nullptr), lastPage(0), lastPageSize(0), used(0), wasted(0)
{
    resizePageArray(1);
}

tgByteTbl::~tgByteTbl()
{
    delete target;
    freeData(0);
    tgMemory::free(pages);
    tgMemory::free(flags);
    tgMemory::free(waste);
}

void tgByteTbl::resizePageArray(tgUInt4 n)
{
    const tgUInt4 old = pages ? lastPage + 1 : 0;
    pages = static_cast<unsigned char**>(tgMemory::resize(pages, sizeof(unsigned char*) * n));
    flags = static_cast<tgUInt1*>(tgMemory::resize(flags, n));
    waste = static_cast<tgUInt4*>(tgMemory::resize(waste, sizeof(tgUInt4) * n));
    for (tgUInt4 i = old; i < n; i++) {
        pages[i] = nullptr;
        flags[i] = 0;
        waste[i] = 0;
    }
    lastPage = n - 1;
}

void tgByteTbl::freeData(tgUInt4 from)
{
    tgDataPageMgr* mgr = nullptr;
    tgUInt4 i = from;
    while (i < lastPage) {
        tgUInt4 run = 1;
        while (i + run < lastPage && flags[i + run]) {
            run++;
        }
        if (pages[i]) {
            if (!mgr) {
                mgr = tgDataPageMgr::get();
            }
            mgr->free(pages + i, pageSizeFac, run, run > 1 ? 1 : 0);
        }
        for (tgUInt4 k = 0; k < run; k++) {
            pages[i + k] = nullptr;
        }
        i += run;
    }
    tgMemory::free(pages[lastPage]);
    pages[lastPage] = nullptr;
}

void tgByteTbl::allocData()
{
    tgDataPageMgr* mgr = tgDataPageMgr::get();
    tgUInt4 i = 0;
    while (i < lastPage) {
        tgUInt4 run = 1;
        while (i + run < lastPage && flags[i + run]) {
            run++;
        }
        mgr->alloc(pages + i, pageSizeFac, run, run > 1 ? 1 : 0);
        i += run;
    }
    pages[lastPage] = lastPageSize ? static_cast<unsigned char*>(tgMemory::get(lastPageSize)) : nullptr;
}

void tgByteTbl::resizeLastPage(tgUInt4 bytes)
{
    if (bytes == 0) {
        tgMemory::free(pages[lastPage]);
        pages[lastPage] = nullptr;
    } else {
        pages[lastPage] = static_cast<unsigned char*>(tgMemory::resize(pages[lastPage], bytes));
    }
    lastPageSize = bytes;
}

void tgByteTbl::regLastPage()
{
    // The full page is taken first, so that a failure leaves the table as it was.
    unsigned char* full = nullptr;
    tgDataPageMgr::get()->alloc(&full, pageSizeFac, 1, 0);
    const tgUInt4 old = lastPage;
    try {
        resizePageArray(old + 2);
    } catch (...) {
        tgDataPageMgr::get()->free(&full, pageSizeFac, 1, 0);
        throw;
    }
    if (pages[old]) {
        std::memcpy(full, pages[old], lastPageSize);
        tgMemory::free(pages[old]);
    }
    pages[old] = full;
    lastPageSize = 0;
}

void tgByteTbl::allocContPages(tgUInt4 page, tgUInt4 k)
{
    if (page < lastPage && !flags[page]) {
        tgUInt4 run = 1;
        while (page + run < lastPage && flags[page + run]) {
            run++;
        }
        if (run >= k) {
            return;
        }
    }
    if (page < lastPage && flags[page]) {
        // The run holding page ends before it from now on.
        tgUInt4 head = page;
        while (flags[head]) {
            head--;
        }
        tgDataPageMgr::get()->resizeContPages(pages + head, pageSizeFac, page - head);
        for (tgUInt4 j = page; j < lastPage && flags[j]; j++) {
            pages[j] = nullptr;
            flags[j] = 0;
        }
    }
    freeData(page);
    lastPageSize = 0;
    // Exactly page + k + 1 entries: the run, then the new empty last page.
    const tgUInt4 n = page + k + 1;
    if (n > lastPage + 1) {
        resizePageArray(n);
    } else {
        lastPage = n - 1;
    }
    for (tgUInt4 j = page; j <= lastPage; j++) {
        pages[j] = nullptr;
        flags[j] = j > page && j < page + k ? 1 : 0;
        waste[j] = 0;
    }
    tgDataPageMgr::get()->alloc(pages + page, pageSizeFac, k, k > 1 ? 1 : 0);
}

void tgByteTbl::preAppend(tgUInt4 n)
{
    tgUInt4 off = used & pageMask;
    tgUInt4 page = used >> pageShift;
    tgUInt8 needed;
    if (tgUInt8(off) + n > pageSize) {
        if (off != 0) {
            if (page == lastPage) {
                regLastPage();
            }
            waste[page] = pageSize - off;
            page++;
            used = page << pageShift;
        }
        if (n > pageSize) {
            allocContPages(page, tgUInt4((tgUInt8(n) + pageSize - 1) / pageSize));
            return;
        }
        needed = n;
    } else {
        needed = tgUInt8(off) + n;
    }
    if (page != lastPage || lastPageSize >= needed) {
        return;
    }
    tgUInt8 bytes = minLastPageSize;
    while (bytes < needed) {
        bytes <<= 1;
    }
    if (bytes >= pageSize) {
        regLastPage();
    } else {
        resizeLastPage(tgUInt4(bytes));
    }
}

tgUInt4 tgByteTbl::getContiguousExtent(tgUInt4 offset) const
{
    if (offset >= used) {
        return 0;
    }
    tgUInt4 p = offset >> pageShift;
    tgUInt8 end = tgUInt8(p + 1) << pageShift;
    while (p + 1 <= lastPage && flags[p + 1] && end < used) {
        p++;
        end += pageSize;
    }
    return tgUInt4((end < used ? end : used) - offset);
}

bool tgByteTbl::isContiguous(tgUInt4 offset, tgUInt4 length) const
{
    if (tgUInt8(offset) + length > used) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    const tgUInt4 first = offset >> pageShift;
    const tgUInt4 last = tgUInt4((tgUInt8(offset) + length - 1) >> pageShift);
    for (tgUInt4 p = first + 1; p <= last; p++) {
        if (!flags[p]) {
            return false;
        }
    }
    return true;
}

bool tgByteTbl::isCompressionDue() const
{
    const tgUInt8 allocated = getAllocatedSize();
    return allocated > compressThreshold && allocated < tgUInt8(wasteFactor) * wasted;
}

void tgByteTbl::clear()
{
    delete target;
    target = nullptr;
    freeData(0);
    resizePageArray(1);
    lastPageSize = 0;
    flags[0] = 0;
    waste[0] = 0;
    used = 0;
    wasted = 0;
}

tgByteTbl& tgByteTbl::startCompression()
{
    delete target;
    target = nullptr;
    target = new tgByteTbl(0);
    return *target;
}

void tgByteTbl::swapContents(tgByteTbl& other)
{
    std::swap(pages, other.pages);
    std::swap(flags, other.flags);
    std::swap(waste, other.waste);
    std::swap(lastPage, other.lastPage);
    std::swap(lastPageSize, other.lastPageSize);
    std::swap(used, other.used);
    std::swap(wasted, other.wasted);
}

void tgByteTbl::finishCompression()
{
    if (!target) {
        return;
    }
    tgByteTbl* t = target;
    target = nullptr;
    swapContents(*t);
    delete t;  // takes the old pages with it
}

void tgByteTbl::repack(tgUInt4& offset)
{
    if (offset >= used) {
        return;
    }
    tgUInt4 first = offset >> pageShift;
    if ((offset & pageMask) >= pageSize - waste[first]) {
        offset = (first + 1) << pageShift;
        if (offset >= used) {
            return;
        }
        first++;
    }
    const tgUInt4 last = (used - 1) >> pageShift;
    if (first == last) {
        return;
    }
    bool contiguous = true;
    for (tgUInt4 p = first; p < last && contiguous; p++) {
        contiguous = waste[p] == 0 && flags[p + 1];
    }
    if (contiguous) {
        return;
    }
    tgUInt8 total = 0;
    for (tgUInt4 p = first; p <= last; p++) {
        const tgUInt4 from = p == first ? (offset & pageMask) : 0;
        const tgUInt4 to = p == last ? used - (last << pageShift) : pageSize - waste[p];
        total += to - from;
    }
    unsigned char* buffer = static_cast<unsigned char*>(tgMemory::get(total));
    tgUInt8 at = 0;
    for (tgUInt4 p = first; p <= last; p++) {
        const tgUInt4 from = p == first ? (offset & pageMask) : 0;
        const tgUInt4 to = p == last ? used - (last << pageShift) : pageSize - waste[p];
        std::memcpy(buffer + at, pages[p] + from, to - from);
        at += to - from;
        waste[p] = 0;
    }
    used = offset;
    try {
        preAppend(tgUInt4(total));
    } catch (...) {
        tgMemory::free(buffer);
        throw;
    }
    std::memcpy(getUsedPtr(), buffer, total);
    offset = used;
    used += tgUInt4(total);
    tgMemory::free(buffer);
}

tgUInt8 tgByteTbl::calcDiskSize() const
{
    if (getAllocatedSize() == 0) {
        return 4;
    }
    const tgUInt8 P = tgUInt8(lastPage) + 1;
    return 12 + 4 * P + round4(P) + round4(used);
}

tgUInt8 tgByteTbl::calcVMSize() const
{
    return sizeof(*this) + 5 * (tgUInt8(lastPage) + 1) + sizeof(unsigned char*) * (tgUInt8(lastPage) + 1) +
           getAllocatedSize();
}

void tgByteTbl::write(tgLongMapMemoryLoc& loc) const
{
    const tgUInt8 sizeWord = getAllocatedSize();
    loc.writeUInt4(tgUInt4(sizeWord));
    if (sizeWord == 0) {
        return;
    }
    const tgUInt4 P = lastPage + 1;
    loc.writeUInt4(used);
    loc.writeUInt4(wasted);
    for (tgUInt4 p = 0; p < P; p++) {
        loc.writeUInt4(waste[p]);
    }
    loc.writeBytes(flags, P);
    loc.offset += (4 - (P & 3)) & 3;
    const tgUInt4 full = used >> pageShift;
    for (tgUInt4 p = 0; p < full; p++) {
        loc.writeBytes(pages[p], pageSize);
    }
    const tgUInt4 rest = used & pageMask;
    if (rest) {
        loc.writeBytes(pages[full], rest);
    }
    loc.offset += (4 - (rest & 3)) & 3;
}

void tgByteTbl::read(tgLongMapMemoryLoc& loc)
{
    clear();
    const tgUInt4 sizeWord = loc.readUInt4();
    if (sizeWord == 0) {
        return;
    }
    const tgUInt4 P = (sizeWord >> pageShift) + 1;
    const tgUInt4 u = loc.readUInt4();
    const tgUInt4 w = loc.readUInt4();
    // What the file says is checked before it sizes memory or steers a copy:
    // used within the allocated bytes, the page tables readable.
    const tgUInt8 tables = 5 * tgUInt8(P);
    if (u > sizeWord || tables > loc.getReadableSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    resizePageArray(P);
    for (tgUInt4 p = 0; p < P; p++) {
        waste[p] = loc.readUInt4();
    }
    loc.readBytes(flags, P);
    loc.offset += (4 - (P & 3)) & 3;
    for (tgUInt4 p = 0; p < P; p++) {
        // Runs start at a head page and never include the last page.
        if (waste[p] > pageSize || flags[p] > 1 || (flags[p] && (p == 0 || p == P - 1))) {
            resizePageArray(1);
            flags[0] = 0;
            waste[0] = 0;
            throw tgError(tgcCorruptedBaseTbl);
        }
    }
    lastPageSize = sizeWord & pageMask;
    allocData();
    used = u;
    wasted = w;
    const tgUInt4 fullPages = used >> pageShift;
    for (tgUInt4 p = 0; p < fullPages; p++) {
        loc.readBytes(pages[p], pageSize);
    }
    const tgUInt4 rest = used & pageMask;
    if (rest) {
        loc.readBytes(pages[fullPages], rest);
    }
    loc.offset += (4 - (rest & 3)) & 3;
}

}  // namespace Tesselgrid_4
