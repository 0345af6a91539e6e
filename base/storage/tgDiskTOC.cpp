#include "tgDiskTOC.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tgByteSwap.h"
#include "tgException.h"
#include "tgHashTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapStorage.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- tgDiskTOC

tgDiskTOC::tgDiskTOC(tgUInt4 initialCapacity) {
    if (initialCapacity) resize(initialCapacity);
}

tgDiskTOC::tgDiskTOC(const tgDiskTOC& other) { *this = other; }

tgDiskTOC::~tgDiskTOC() {
    dropHashTbl();
    tgMemory::free(ids);
}

tgDiskTOC& tgDiskTOC::operator=(const tgDiskTOC& other) {
    if (this == &other) return *this;
    dropHashTbl();
    tgUInt8* block = other.capacity ? static_cast<tgUInt8*>(tgMemory::get(24 * tgUInt8(other.capacity))) : nullptr;
    tgMemory::free(ids);
    capacity = other.capacity;
    count = other.count;
    baseOffset = other.baseOffset;
    ids = block;
    offsets = block ? block + capacity : nullptr;
    sizes = block ? block + 2 * tgUInt8(capacity) : nullptr;
    if (count) {
        std::memcpy(ids, other.ids, 8 * tgUInt8(count));
        std::memcpy(offsets, other.offsets, 8 * tgUInt8(count));
        std::memcpy(sizes, other.sizes, 8 * tgUInt8(count));
    }
    return *this;
}

void tgDiskTOC::dropHashTbl() const {
    delete hash;
    hash = nullptr;
}

void tgDiskTOC::reset() {
    dropHashTbl();
    count = 0;
}

void tgDiskTOC::resize(tgUInt4 n) {
    if (n <= capacity) return;
    tgUInt8* block = static_cast<tgUInt8*>(tgMemory::get(24 * tgUInt8(n)));
    tgUInt4 keep = std::min(n, count);
    if (keep) {
        std::memcpy(block, ids, 8 * tgUInt8(keep));
        std::memcpy(block + n, offsets, 8 * tgUInt8(keep));
        std::memcpy(block + 2 * tgUInt8(n), sizes, 8 * tgUInt8(keep));
    }
    tgMemory::free(ids);
    ids = block;
    offsets = block + n;
    sizes = block + 2 * tgUInt8(n);
    capacity = n;
    dropHashTbl();
}

void tgDiskTOC::appendEntry(tgUInt8 id, tgUInt8 offset, tgUInt8 size) {
    if (count >= capacity) resize(capacity + 8);
    ids[count] = id;
    offsets[count] = offset;
    sizes[count] = size;
    if (hash) hash->add(count);
    ++count;
}

void tgDiskTOC::startData(tgUInt8 id, tgUInt8 start) {
    // The size is left for endData.
    appendEntry(id, start + baseOffset, 0);
}

void tgDiskTOC::addData(tgUInt8 id) { appendEntry(id, tgNullIndex8, 0); }

void tgDiskTOC::endData(tgUInt8 id, tgUInt8 end) {
    tgUInt4 p = find(id);
    // An identifier that was never started has nothing to end.
    if (p == tgNullIndex) return;
    const tgUInt8 last = end + baseOffset;
    if (offsets[p] > last) {
        tgString expr;
        expr.format("TOC::endData overflow with ID %llu", (unsigned long long)id);
        throw tgError(132, (const char*)expr, "tgDiskTOC", 135);
    }
    sizes[p] = last - offsets[p];
    if (sizes[p] == 0) offsets[p] = tgNullIndex8;
}

void tgDiskTOC::updateData(tgUInt8 id, tgUInt8 newId) {
    tgUInt4 p = find(id);
    if (p == tgNullIndex) return;
    ids[p] = newId;
    dropHashTbl();
}

void tgDiskTOC::setId(tgUInt4 i, tgUInt8 id) {
    ids[i] = id;
    dropHashTbl();
}

void tgDiskTOC::removeData(tgUInt8 id) {
    tgUInt4 p = find(id);
    if (p == tgNullIndex) return;
    if (hash) hash->remove(p);
    ids[p] = tgNullIndex8;
    offsets[p] = tgNullIndex8;
    sizes[p] = 0;
}

tgUInt4 tgDiskTOC::find(tgUInt8 id) const {
    if (!hash && count > 64) initHashTbl();
    if (hash) return hash->find(id);
    for (tgUInt4 i = 0; i < count; ++i)
        if (ids[i] == id) return i;
    return tgNullIndex;
}

void tgDiskTOC::initHashTbl() const {
    dropHashTbl();
    hash = new tgUInt8HashTbl(ids, 32);
    for (tgUInt4 i = 0; i < count; ++i)
        if (ids[i] != tgNullIndex8) hash->add(i);
}

tgUInt8 tgDiskTOC::calcVMSize() const {
    return sizeof(*this) + 24 * tgUInt8(capacity) + (hash ? hash->calcVMSize() : 0);
}

tgUInt8 tgDiskTOC::getMaxOffset() const {
    tgUInt8 maxOffset = 0;
    for (tgUInt4 i = 0; i < count; ++i)
        if (offsets[i] != tgNullIndex8) maxOffset = std::max(maxOffset, offsets[i] + sizes[i]);
    return maxOffset;
}

void tgDiskTOC::write(tgLongMapMemoryLoc& loc) const {
    loc.align(8);
    loc.writeUInt8(baseOffset);
    loc.writeUInt4(capacity);
    if (capacity == 0) return;
    loc.writeUInt4(count);
    loc.writeBytes(ids, 8 * tgUInt8(count));
    loc.writeBytes(offsets, 8 * tgUInt8(count));
    loc.writeBytes(sizes, 8 * tgUInt8(count));
}

namespace {

// Room a table may hold beyond its entries: writers size it to their number
// of items and it grows by 8, so a far larger stored capacity is damage.
constexpr tgUInt8 maxSpareCapacity = 65536;

void readColumn(tgLongMapMemoryLoc& loc, tgUInt8* column, tgUInt4 n) {
    loc.readBytes(column, 8 * tgUInt8(n));
    if (loc.swap())
        for (tgUInt4 i = 0; i < n; ++i) column[i] = tgByteSwap8(column[i]);
}

}  // namespace

void tgDiskTOC::read(tgLongMapMemoryLoc& loc, bool checkEntries) {
    loc.align(8);
    const tgUInt8 storedBase = loc.readUInt8();
    const tgUInt4 storedCapacity = loc.readUInt4();
    baseOffset = storedBase;
    dropHashTbl();
    if (storedCapacity == 0) return;
    const tgUInt4 storedCount = loc.readUInt4();
    const tgUInt8 full = loc.window->getStorage()->getFullSize();
    const tgUInt8 remain = loc.getReadableSize();
    // A count the table cannot hold, or columns the file cannot hold, come
    // from a damaged file; reading them would run past the columns.
    if (storedCount > storedCapacity || storedCapacity - storedCount > maxSpareCapacity ||
        24 * tgUInt8(storedCount) > remain)
        throw tgError(254);
    resize(storedCapacity);
    count = 0;
    readColumn(loc, ids, storedCount);
    readColumn(loc, offsets, storedCount);
    readColumn(loc, sizes, storedCount);
    // Every item must lie inside the storage. An offset whose low 32 bits are
    // all ones marks an absent item in some tables and is not a position.
    for (tgUInt4 i = 0; checkEntries && i < storedCount; ++i) {
        if (offsets[i] == tgNullIndex8 || (offsets[i] & 0xFFFFFFFFu) == 0xFFFFFFFFu) continue;
        if (offsets[i] > full || sizes[i] > full - offsets[i]) throw tgError(254);
    }
    // Each item is named once: a second entry of an identifier would hide
    // the item behind the first.
    if (storedCount > 1) {
        std::vector<tgUInt8> sorted(ids, ids + storedCount);
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) throw tgError(254);
    }
    count = storedCount;
}

bool tgDiskTOC::validateOnDiskObject(const tgLongMapMemoryLoc& at) const {
    tgLongMapMemoryLoc loc(at);
    loc.align(8);
    if (loc.readUInt8() != baseOffset) return false;
    const tgUInt4 storedCapacity = loc.readUInt4();
    if (storedCapacity != capacity) return false;
    if (capacity == 0) return true;
    if (loc.readUInt4() != count) return false;
    for (const tgUInt8* column : {ids, offsets, sizes})
        for (tgUInt4 i = 0; i < count; ++i)
            if (loc.readUInt8() != column[i]) return false;
    return true;
}

// ---------------------------------------------------------------- tgTOCValidator

int tgTOCValidator::validate(tgUInt8 id, tgUInt8 newId) {
    if (!validated.insert(id).second) return 2;
    if (newId == id) return 0;
    tgUInt4 p = toc.find(id);
    if (p == tgNullIndex) return 1;
    changes[p] = newId;
    return 1;
}

void tgTOCValidator::resolveConflicts() {
    for (const auto& [pos, newId] : changes) toc.setId(pos, newId);
    changes.clear();
    toc.dropHashTbl();
}

}  // namespace Tesselgrid_4
