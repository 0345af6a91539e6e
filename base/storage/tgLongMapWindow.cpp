#include "tgLongMapWindow.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>

#include "tgByteSwap.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapStorage.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

namespace {

unsigned char* memBuf[tgLongMapWindow::numMemBufBlocks];

// The name that errors give for a storage: the path of a file, the file
// under a compressed stream, or a plain description of a memory buffer.
const char* storageName(const tgLongMapStorage* storage) {
    for (int depth = 0; storage && depth < 16; ++depth) {
        if (auto* file = dynamic_cast<const tgFile*>(storage)) return file->getPath();
        auto* zbuf = dynamic_cast<const tgLongMapZBuffer*>(storage);
        if (!zbuf || !zbuf->getLocation() || !zbuf->getLocation()->window) break;
        storage = zbuf->getLocation()->window->getStorage();
    }
    return "memory buffer";
}

// One request to the storage; the storage's own map-failure error counts as
// a refused request, every other error passes through.
unsigned char* tryMap(tgLongMapStorage* storage, tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset,
                      void* hint, int raise) {
    try {
        return storage->map(size, minSize, offset, hint, raise);
    } catch (const tgException& e) {
        if (e.getMsgId() == storage->getMapFailedErrorId()) return nullptr;
        throw;
    }
}

}  // namespace

tgLongMapWindow::tgLongMapWindow(tgLongMapStorage& storage) : storage(&storage) {
    storage.addWindow(this);
}

tgLongMapWindow::~tgLongMapWindow() noexcept(false) {
    // Giving the region back may write it (a mapped file syncs, an output
    // buffer compresses its last block). Its failure is reported unless
    // another exception is already on its way.
    try {
        unmap();
    } catch (...) {
        storage->removeWindow(this);
        if (std::uncaught_exceptions() == 0) throw;
        return;
    }
    storage->removeWindow(this);
}

void tgLongMapWindow::setRegion(unsigned char* newRegion, tgUInt8 newStart, tgUInt8 newSize) {
    region = newRegion;
    start = newRegion ? newStart : 0;
    size = newRegion ? newSize : 0;
    view.setData(region, size);
}

void tgLongMapWindow::unmap() {
    if (!region) return;
    unsigned char* old = region;
    tgUInt8 oldSize = size;
    setRegion(nullptr, 0, 0);
    storage->unmap(old, oldSize);
}

unsigned char* tgLongMapWindow::map(tgUInt8 wanted, tgFileOffset offset, void* hint, int raise) {
    unmap();
    tgUInt8 got = wanted;
    tgFileOffset at = offset;
    unsigned char* r = storage->map(got, wanted, at, hint, raise);
    setRegion(r, at, got);
    return r;
}

tgUInt8 tgLongMapWindow::move(tgUInt8 wanted, tgFileOffset offset, int force) {
    if (!force && covers(offset, wanted)) return offset - start;
    void* previous = region;
    unmap();
    tgUInt8 got = wanted;
    tgFileOffset at = offset;
    unsigned char* r = storage->map(got, wanted, at, previous, 1);
    setRegion(r, at, got);
    if (!covers(offset, wanted)) throw tgError(7, storageName(storage));
    return offset - start;
}

tgUInt8 tgLongMapWindow::extend(tgUInt8 wanted) {
    if (wanted > size) move(wanted, start, 1);
    return size;
}

tgUInt8 tgLongMapWindow::extendTo(tgFileOffset offset) {
    if (start + size < offset) move(offset - start, start, 1);
    return size;
}

void tgLongMapWindow::setMapStorage(tgLongMapStorage& newStorage) {
    if (region) throw tgError(8);
    storage->removeWindow(this);
    storage = &newStorage;
    newStorage.addWindow(this);
}

tgUInt8 tgLongMapWindow::moveToOffset(tgFileOffset offset, tgUInt8 wanted, int write, int raise) {
    tgUInt8 available = 0;
    if (covers(offset, wanted)) return offset - start;
    tgUInt8 pos = remap(offset, wanted, available, write, raise, false);
    // A region that ends before the bytes asked for (a truncated file, a
    // damaged stream) must never be handed to a caller that reads or writes
    // all of them.
    if (available < wanted) throw tgError(7, storageName(storage));
    return pos;
}

tgUInt8 tgLongMapWindow::moveToOffset(tgFileOffset offset, tgUInt8 wanted, tgUInt8& available, int write,
                                      int raise) {
    if (covers(offset, wanted)) {
        available = wanted;
        return offset - start;
    }
    return remap(offset, wanted, available, write, raise, true);
}

tgUInt8 tgLongMapWindow::remap(tgFileOffset offset, tgUInt8 wanted, tgUInt8& available, int write, int raise,
                               bool partial) {
    void* previous = region;
    unmap();
    tgUInt8 full = storage->getFullSize();
    tgUInt8 remain = offset < full ? full - offset : 0;
    // A read never maps past the end of the storage; bytes that are not
    // there are an error, not a shorter region.
    if (!write && (wanted > remain || remain == 0)) {
        available = 0;
        throw tgError(7, storageName(storage));
    }

    tgUInt8 chunk = maxChunkSize;
    if (wanted) chunk = std::max(std::min(maxChunkSize, remain), wanted);
    if (!write && chunk > remain) chunk = remain;
    // A request that must hold all bytes never shrinks below them; one that
    // may come back short only asks for what the chunk holds.
    auto minLength = [&](tgUInt8 length) { return partial ? std::min(wanted, length) : wanted; };

    auto take = [&](unsigned char* r, tgFileOffset at, tgUInt8 got) {
        setRegion(r, at, got);
        available = (offset >= start && offset - start < size) ? start + size - offset : 0;
        return offset - start;
    };

    tgUInt8 tried = chunk;
    bool failedBefore = false;
    tgUInt8 lastFailed = 0;
    for (;;) {
        tgUInt8 got = chunk;
        tgFileOffset at = offset;
        unsigned char* r = tryMap(storage, got, minLength(chunk), at, previous, raise);
        if (r) return take(r, at, got);
        tried = got;
        if ((failedBefore && tried == lastFailed) || tried / 2 < minChunkSize || (!partial && tried / 2 < wanted))
            break;
        failedBefore = true;
        lastFailed = tried;
        chunk = tried / 2;
    }
    while (hasMemBuffer()) {
        releaseMemBuffer();
        tgUInt8 got = tried;
        tgFileOffset at = offset;
        unsigned char* r = tryMap(storage, got, minLength(tried), at, previous, raise);
        if (r) return take(r, at, got);
    }
    available = 0;
    storage->reportMapFailedError(tried);
    throw tgError(7, storageName(storage));  // a storage whose report returned
}

void tgLongMapWindow::writeSwapCheck(tgUInt8& position) {
    tgUInt4 word = swapTestInt;
    std::memcpy(region + position, &word, 4);
    position += 4;
}

int tgLongMapWindow::checkSwapWord(tgUInt4 word, const char* windowKind) {
    if (word == swapTestInt) return 0;
    if (tgByteSwap4(word) == swapTestInt) return 1;
    tgString text;
    text.format("The %s cannot determine the byte-swap direction. The value 0x%08x is an unexpected value",
                windowKind, word);
    throw tgError(253, (const char*)text);
}

void tgLongMapWindow::readSwapCheck(tgUInt8& position) {
    tgUInt4 word;
    std::memcpy(&word, region + position, 4);
    storage->setSwap(checkSwapWord(word, "long mapWindow"));
    position += 4;
}

void tgLongMapWindow::initMemBuffer() {
    for (auto& block : memBuf)
        if (!block) block = static_cast<unsigned char*>(tgMemory::get(memBuffBlockSize));
}

bool tgLongMapWindow::hasMemBuffer() {
    return std::any_of(std::begin(memBuf), std::end(memBuf), [](unsigned char* b) { return b != nullptr; });
}

void tgLongMapWindow::releaseMemBuffer() {
    for (auto& block : memBuf) {
        if (block) {
            tgMemory::free(block);
            block = nullptr;
            return;
        }
    }
}

void tgLongMapWindow::refillMemBuffer() {
    try {
        initMemBuffer();
    } catch (const tgException&) {
        // A refill that finds no memory keeps what it got.
    }
}

bool tgLongMapWindow::isMemBufferUtilized() {
    return std::any_of(std::begin(memBuf), std::end(memBuf), [](unsigned char* b) { return b == nullptr; });
}

}  // namespace Tesselgrid_4
