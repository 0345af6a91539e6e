// In-memory storages of mapped windows. A simple buffer keeps its blocks in
// memory. The compressed-stream buffers stand between a window and a file
// location: the output buffer hands the window zero-filled blocks and, when
// the window gives one back, compresses it and appends it to the file as a
// frame; the input buffer reads, on each request, the next frame and hands
// out its decompressed block. A reader reproduces the writer's blocks only
// when it moves its window at the same offsets in the same order.
//
// Frame, at the location (8-aligned): uncompressed length (8 bytes),
// compressed length c (8 bytes), c bytes of zlib data, padding to 4.
#pragma once

#include "tgLongMapStorage.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;

class tgLongMapBuffer : public tgLongMapStorage {
public:
    static const tgUInt4 s_sizeIncr = 8;

    ~tgLongMapBuffer() override;

    // A buffer has no end.
    tgUInt8 getFullSize() const override { return tgNullIndex8; }
    tgUInt4 getMapFailedErrorId() const override { return 64; }
    // Raises the prepared memory error 64 for size bytes.
    void reportMapFailedError(tgUInt8 size) const override;

    // Start rounded down to 8; size and minSize measured from it, rounded up
    // to 8.
    void adjust(tgUInt8& size, tgUInt8& minSize, tgFileOffset& offset) const;
    // Appends a block entry and returns its position.
    tgUInt4 insert(unsigned char* block, tgUInt8 offset, tgUInt8 size);
    void resize(tgUInt4 newCapacity);
    // Last position holding that block, or 0xFFFFFFFF.
    tgUInt4 find(const unsigned char* block) const;
    // Last position whose block covers [offset, offset + size), or 0xFFFFFFFF.
    tgUInt4 find(tgUInt8 offset, tgUInt8 size) const;

    tgUInt4 getCount() const { return count; }
    unsigned char* getBlock(tgUInt4 i) const { return blocks[i]; }
    tgUInt8 getBlockOffset(tgUInt4 i) const { return offsets[i]; }
    tgUInt8 getBlockSize(tgUInt4 i) const { return sizes[i]; }

protected:
    tgLongMapBuffer() = default;
    // Frees every block still held.
    void freeBlocks();

    tgUInt4 capacity = 0;
    tgUInt4 count = 0;
    unsigned char** blocks = nullptr;
    tgUInt8* offsets = nullptr;
    tgUInt8* sizes = nullptr;
};

// Blocks that stay in memory and are never written anywhere.
class tgLongMapSimpleBuffer : public tgLongMapBuffer {
public:
    tgLongMapSimpleBuffer() = default;
    ~tgLongMapSimpleBuffer() override;

    unsigned char* map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void* hint, int raise) override;
    void unmap(unsigned char*, tgUInt8) override {}
};

class tgLongMapZBuffer : public tgLongMapBuffer {
public:
    static const tgUInt4 s_bufferSize = 1048576;

    ~tgLongMapZBuffer() override;

    tgLongMapMemoryLoc* getLocation() const { return location; }
    tgUInt8 getStartOffset() const { return startOffset; }

protected:
    // Works at the caller's location, which the buffer advances.
    explicit tgLongMapZBuffer(tgLongMapMemoryLoc& loc);

    tgLongMapMemoryLoc* location;
    tgUInt8 startOffset;
};

class tgLongMapInputZBuffer : public tgLongMapZBuffer {
public:
    // Takes the swap flag of the location's storage. end: the offset in that
    // storage where the frames of the stream end (the item that holds them),
    // when the caller knows it.
    explicit tgLongMapInputZBuffer(tgLongMapMemoryLoc& loc, tgUInt8 end = tgNullIndex8);

    // Every call returns the next block of the stream, whatever size is
    // asked for. Frame lengths are checked against the end of the stream
    // (the file when no end was given; base error 254).
    unsigned char* map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void* hint, int raise) override;
    void unmap(unsigned char* block, tgUInt8 size) override;
    // The bytes of the block held from offset on, plus the most the frames
    // not read yet can give: deflate expands at most 1032:1, so the bytes
    // left before the end bound them. A count from a damaged stream then
    // sizes no more memory than its frames could hold.
    tgUInt8 getReadableSize(tgFileOffset offset) const override;

private:
    tgUInt8 endOffset;
};

class tgLongMapOutputZBuffer : public tgLongMapZBuffer {
public:
    // dataSize: the writer's estimate of the uncompressed size.
    tgLongMapOutputZBuffer(tgLongMapMemoryLoc& loc, tgUInt8 dataSize);

    // Blocks of up to 1 MiB (more when a window needs more at once), the last
    // one cut at first offset + data size, never below the bytes needed.
    void adjust(tgUInt8& size, tgUInt8& minSize, tgFileOffset& offset);
    unsigned char* map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void* hint, int raise) override;
    // Appends the block as a frame at the location and frees it.
    void unmap(unsigned char* block, tgUInt8 size) override;

    tgUInt8 getDataSize() const { return dataSize; }
    tgUInt8 getFirstOffset() const { return firstOffset; }

private:
    tgUInt8 dataSize;
    tgUInt8 firstOffset = tgNullIndex8;
};

}  // namespace Tesselgrid_4
