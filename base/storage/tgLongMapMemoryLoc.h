// The location through which every reader and writer of database files
// works: a window, a compression level and an absolute offset in the
// window's storage. Before touching n bytes the location makes its window
// cover them (moving it when needed); values are written in the machine's
// byte order and byte-reversed when read from a storage marked swapped; the
// offset then advances past them.
#pragma once

#include <cstring>

#include "tgByteSwap.h"
#include "tgLongMapWindow.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc {
public:
    tgLongMapMemoryLoc() = default;
    explicit tgLongMapMemoryLoc(tgLongMapWindow* window, tgInt4 level = 0, tgUInt8 offset = 0)
        : window(window), level(level), offset(offset) {}

    tgLongMapWindow* window = nullptr;
    tgInt4 level = 0;  // 0: plain; otherwise the zlib level of compressed blocks
    tgUInt8 offset = 0;

    // Address of n bytes at the offset, moving the window for writing or for
    // reading when it does not cover them. The offset does not advance.
    unsigned char* ensureWrite(tgUInt8 n) {
        if (!window->covers(offset, n)) window->moveToOffset(offset, n, 1, 0);
        return window->getRegion() + (offset - window->getStart());
    }
    const unsigned char* ensureRead(tgUInt8 n) {
        if (!window->covers(offset, n)) window->moveToOffset(offset, n, 0, 1);
        return window->getRegion() + (offset - window->getStart());
    }

    // True when values read here must be byte-reversed.
    bool swap() const { return window->getSwap() != 0; }
    // Moves the offset up to a multiple of the power of two align.
    void align(tgUInt8 alignment) { offset = tgAlignUp(offset, alignment); }

    void writeUInt1(tgUInt1 v) { *ensureWrite(1) = v; offset += 1; }
    void writeUInt2(tgUInt2 v) { put(&v, 2); }
    void writeUInt4(tgUInt4 v) { put(&v, 4); }
    void writeUInt8(tgUInt8 v) { put(&v, 8); }
    tgUInt1 readUInt1() { tgUInt1 v = *ensureRead(1); offset += 1; return v; }
    tgUInt2 readUInt2() { tgUInt2 v; get(&v, 2); return swap() ? tgByteSwap2(v) : v; }
    tgUInt4 readUInt4() { tgUInt4 v; get(&v, 4); return swap() ? tgByteSwap4(v) : v; }
    tgUInt8 readUInt8() { tgUInt8 v; get(&v, 8); return swap() ? tgByteSwap8(v) : v; }

    // Raw bytes (never byte-reversed), moved in slices of at most one
    // maximal window so that huge blocks never need one huge region.
    void writeBytes(const void* bytes, tgUInt8 n);
    void readBytes(void* bytes, tgUInt8 n);

    // The most bytes that can still be read from the offset on (the
    // storage's getReadableSize): a count or length read from a file must
    // fit in it before it sizes any memory.
    tgUInt8 getReadableSize() const;

private:
    void put(const void* v, tgUInt8 n) { std::memcpy(ensureWrite(n), v, n); offset += n; }
    void get(void* v, tgUInt8 n) { std::memcpy(v, ensureRead(n), n); offset += n; }
};

}  // namespace Tesselgrid_4
