#include "tgLongMapMemoryLoc.h"

#include <algorithm>

#include "tgLongMapStorage.h"

namespace Tesselgrid_4 {

void tgLongMapMemoryLoc::writeBytes(const void* bytes, tgUInt8 n) {
    const unsigned char* from = static_cast<const unsigned char*>(bytes);
    while (n) {
        tgUInt8 slice = std::min<tgUInt8>(n, tgLongMapWindow::maxChunkSize);
        put(from, slice);
        from += slice;
        n -= slice;
    }
}

void tgLongMapMemoryLoc::readBytes(void* bytes, tgUInt8 n) {
    unsigned char* to = static_cast<unsigned char*>(bytes);
    while (n) {
        tgUInt8 slice = std::min<tgUInt8>(n, tgLongMapWindow::maxChunkSize);
        get(to, slice);
        to += slice;
        n -= slice;
    }
}

tgUInt8 tgLongMapMemoryLoc::getReadableSize() const {
    return window->getStorage()->getReadableSize(offset);
}

}  // namespace Tesselgrid_4
