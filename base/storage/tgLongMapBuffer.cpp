#include "tgLongMapBuffer.h"

#include <algorithm>
#include <cstring>

#include "tgByteSwap.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgMemory.h"
#include "tgMemoryAccessor.h"
#include "tgMemoryError.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- tgLongMapBuffer

tgLongMapBuffer::~tgLongMapBuffer() {
    tgMemory::free(blocks);
    tgMemory::free(offsets);
    tgMemory::free(sizes);
}

void tgLongMapBuffer::freeBlocks() {
    for (tgUInt4 i = 0; i < count; ++i) {
        tgMemory::free(blocks[i]);
        blocks[i] = nullptr;
    }
}

void tgLongMapBuffer::reportMapFailedError(tgUInt8 size) const {
    throw tgMemoryErrorFactory::get(64, static_cast<size_t>(size));
}

void tgLongMapBuffer::adjust(tgUInt8& size, tgUInt8& minSize, tgFileOffset& offset) const {
    tgUInt8 start = offset & ~tgUInt8(7);
    size = tgAlignUp(offset + size - start, 8);
    minSize = tgAlignUp(offset + minSize - start, 8);
    offset = start;
}

void tgLongMapBuffer::resize(tgUInt4 newCapacity) {
    auto grow = [&](auto*& array) {
        using T = std::remove_reference_t<decltype(*array)>;
        T* fresh = static_cast<T*>(tgMemory::get(sizeof(T) * newCapacity));
        if (count) std::memcpy(fresh, array, sizeof(T) * std::min(count, newCapacity));
        tgMemory::free(array);
        array = fresh;
    };
    grow(blocks);
    grow(offsets);
    grow(sizes);
    capacity = newCapacity;
    count = std::min(count, newCapacity);
}

tgUInt4 tgLongMapBuffer::insert(unsigned char* block, tgUInt8 offset, tgUInt8 size) {
    if (count >= capacity) resize(capacity + s_sizeIncr);
    blocks[count] = block;
    offsets[count] = offset;
    sizes[count] = size;
    return count++;
}

tgUInt4 tgLongMapBuffer::find(const unsigned char* block) const {
    for (tgUInt4 i = count; i-- > 0;)
        if (blocks[i] == block) return i;
    return tgNullIndex;
}

tgUInt4 tgLongMapBuffer::find(tgUInt8 offset, tgUInt8 size) const {
    for (tgUInt4 i = count; i-- > 0;)
        if (blocks[i] && offsets[i] <= offset && offsets[i] + sizes[i] >= offset + size) return i;
    return tgNullIndex;
}

// ---------------------------------------------------------------- tgLongMapSimpleBuffer

tgLongMapSimpleBuffer::~tgLongMapSimpleBuffer() { freeBlocks(); }

unsigned char* tgLongMapSimpleBuffer::map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void*, int) {
    adjust(size, minSize, offset);
    tgUInt4 i = find(offset, minSize);
    if (i != tgNullIndex) {
        offset = offsets[i];
        size = sizes[i];
        return blocks[i];
    }
    unsigned char* block = static_cast<unsigned char*>(tgMemory::get(size));
    insert(block, offset, size);
    return block;
}

// ---------------------------------------------------------------- tgLongMapZBuffer

tgLongMapZBuffer::tgLongMapZBuffer(tgLongMapMemoryLoc& loc) : location(&loc), startOffset(loc.offset) {}

tgLongMapZBuffer::~tgLongMapZBuffer() {
    // Blocks still held are not written; they are only released.
    freeBlocks();
}

// ---------------------------------------------------------------- tgLongMapInputZBuffer

tgLongMapInputZBuffer::tgLongMapInputZBuffer(tgLongMapMemoryLoc& loc, tgUInt8 end)
    : tgLongMapZBuffer(loc), endOffset(end) {
    setSwap(loc.window->getStorage()->getSwap());
}

tgUInt8 tgLongMapInputZBuffer::getReadableSize(tgFileOffset offset) const {
    tgUInt8 held = 0;
    for (tgUInt4 i = 0; i < count; ++i)
        if (blocks[i] && offsets[i] <= offset && offset - offsets[i] < sizes[i])
            held = std::max(held, sizes[i] - (offset - offsets[i]));
    const tgLongMapMemoryLoc& loc = *location;
    tgUInt8 left = loc.window->getStorage()->getReadableSize(loc.offset);
    if (endOffset != tgNullIndex8) left = std::min(left, endOffset > loc.offset ? endOffset - loc.offset : 0);
    // Each frame spends 16 bytes on its two lengths.
    const tgUInt8 more = left > 16 ? tgLongPackedData::maxUncompressedSize(left - 16) : 0;
    return held > tgNullIndex8 - more ? tgNullIndex8 : held + more;
}

unsigned char* tgLongMapInputZBuffer::map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void*, int) {
    adjust(size, minSize, offset);
    tgLongMapMemoryLoc& loc = *location;
    const tgUInt8 frameStart = loc.offset;
    unsigned char* block = nullptr;
    try {
        loc.align(8);
        // The frame must lie within the item that holds the stream (the
        // file when the caller does not know the item), its two lengths
        // first of all.
        tgUInt8 full = loc.window->getStorage()->getFullSize();
        if (endOffset < full) full = endOffset;
        if (loc.offset > full || full - loc.offset < 16) throw tgError(254);
        const tgUInt8 length = loc.readUInt8();
        // The compressed length follows; a frame whose lengths cannot be
        // right is damage, not a request to allocate whatever it says.
        const tgUInt8 at = loc.offset;
        const tgUInt8 compressed = loc.readUInt8();
        loc.offset = at;
        const tgUInt8 remain = full - at - 8;
        if (length == 0 || compressed == 0 || compressed > remain ||
            length > tgLongPackedData::maxUncompressedSize(compressed))
            throw tgError(254);
        block = static_cast<unsigned char*>(tgMemory::get(length));
        tgMemoryAccessor::readCompressed(loc, length, block);
        insert(block, offset, length);
        size = length;
        return block;
    } catch (...) {
        // A failed request must not consume the frame: the window may retry.
        tgMemory::free(block);
        loc.offset = frameStart;
        throw;
    }
}

void tgLongMapInputZBuffer::unmap(unsigned char* block, tgUInt8) {
    if (!block) return;
    tgUInt4 i = find(block);
    if (i != tgNullIndex) blocks[i] = nullptr;
    tgMemory::free(block);
}

// ---------------------------------------------------------------- tgLongMapOutputZBuffer

tgLongMapOutputZBuffer::tgLongMapOutputZBuffer(tgLongMapMemoryLoc& loc, tgUInt8 dataSize)
    : tgLongMapZBuffer(loc), dataSize(dataSize) {}

void tgLongMapOutputZBuffer::adjust(tgUInt8& size, tgUInt8& minSize, tgFileOffset& offset) {
    size = std::min(size, std::max<tgUInt8>(minSize, s_bufferSize));
    tgLongMapBuffer::adjust(size, minSize, offset);
    if (firstOffset == tgNullIndex8) firstOffset = offset;
    const tgUInt8 end = firstOffset + dataSize;
    if (offset + size > end) size = tgAlignUp(offset < end ? end - offset : minSize, 8);
    // A writer whose estimate was too small still gets the bytes it needs.
    size = std::max(size, minSize);
}

unsigned char* tgLongMapOutputZBuffer::map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void*, int) {
    adjust(size, minSize, offset);
    unsigned char* block = static_cast<unsigned char*>(tgMemory::get(size));
    std::memset(block, 0, size);
    insert(block, offset, size);
    return block;
}

void tgLongMapOutputZBuffer::unmap(unsigned char* block, tgUInt8 size) {
    if (!block) return;
    tgUInt4 i = find(block);
    tgLongMapMemoryLoc& loc = *location;
    try {
        loc.align(8);
        loc.writeUInt8(size);
        tgMemoryAccessor::writeCompressed(loc, size, block);
    } catch (...) {
        if (i != tgNullIndex) blocks[i] = nullptr;
        tgMemory::free(block);
        throw;
    }
    if (i != tgNullIndex) blocks[i] = nullptr;
    tgMemory::free(block);
}

}  // namespace Tesselgrid_4
