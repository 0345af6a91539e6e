#include "tgMemoryAccessor.h"

#include <algorithm>
#include <cstring>

#include "tgByteSwap.h"
#include "tgException.h"
#include "tgLongMapStorage.h"
#include "tgLongPackedData.h"

namespace Tesselgrid_4 {

void tgMemoryAccessor::writeSwapCheck(tgLongMapMemoryLoc& loc) {
    loc.ensureWrite(4);
    tgUInt8 pos = loc.offset - loc.window->getStart();
    loc.window->writeSwapCheck(pos);
    loc.offset += 4;
}

void tgMemoryAccessor::readSwapCheck(tgLongMapMemoryLoc& loc) {
    loc.ensureRead(4);
    tgUInt8 pos = loc.offset - loc.window->getStart();
    loc.window->readSwapCheck(pos);
    loc.offset += 4;
}

void tgMemoryAccessor::memCopy(tgLongMapMemoryLoc& dst, tgLongMapMemoryLoc& src, tgUInt8 length) {
    while (length) {
        tgUInt8 inAvail = 0, outAvail = 0;
        tgUInt8 pin = src.window->moveToOffset(src.offset, length, inAvail, 0, 1);
        tgUInt8 pout = dst.window->moveToOffset(dst.offset, length, outAvail, 1, 0);
        tgUInt8 n = std::min({inAvail, outAvail, length});
        if (n == 0) break;
        // The source region may have been given back when both locations
        // share a window; take its address after both moves.
        if (!src.window->covers(src.offset, n)) break;
        std::memmove(dst.window->getRegion() + pout, src.window->getRegion() + pin, n);
        src.offset += n;
        dst.offset += n;
        length -= n;
    }
}

void tgMemoryAccessor::extend(const tgLongMapMemoryLoc& loc, tgUInt8 size, int forWriting, int flag) {
    tgUInt8 n = size > tgLongMapWindow::maxChunkSize ? 0 : size;
    if (!loc.window->covers(loc.offset, n)) loc.window->moveToOffset(loc.offset, n, forWriting, flag);
}

void tgMemoryAccessor::writeCompressed(tgLongMapMemoryLoc& loc, tgUInt8 size, const unsigned char* data) {
    loc.align(8);
    const tgUInt8 bound = tgLongPackedData::compressBound(size) + 8;
    unsigned char* at = loc.ensureWrite(bound);
    tgUInt8 pos = (at - loc.window->getRegion()) + 8;
    tgUInt8 compressed = 0;
    loc.window->getView().writeCompressed(pos, size, compressed, data, loc.level);
    std::memcpy(at, &compressed, 8);
    loc.offset += 8 + tgAlignUp(compressed, 4);
}

void tgMemoryAccessor::readCompressed(tgLongMapMemoryLoc& loc, tgUInt8 size, unsigned char* data) {
    loc.align(8);
    const tgUInt8 compressed = loc.readUInt8();
    const tgUInt8 full = loc.window->getStorage()->getFullSize();
    if (compressed == 0 || loc.offset > full || compressed > full - loc.offset) throw tgError(254);
    const unsigned char* at = loc.ensureRead(compressed);
    tgUInt8 pos = at - loc.window->getRegion();
    loc.window->getView().readCompressed(pos, size, compressed, data);
    loc.offset += tgAlignUp(compressed, 4);
}

}  // namespace Tesselgrid_4
