#include "tgBitMemTbl.h"

#include <cstring>

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

tgBitMemTbl::tgBitMemTbl(const tgBitMemTbl& other) : tgMemberTbl(other), bytes(nullptr), length(0)
{
    resizeBytes(other.length);
    if (length) {
        std::memcpy(bytes, other.bytes, length);
    }
}

tgBitMemTbl& tgBitMemTbl::operator=(const tgBitMemTbl& other)
{
    if (this != &other) {
        tgMemberTbl::operator=(other);
        resizeBytes(0);
        resizeBytes(other.length);
        if (length) {
            std::memcpy(bytes, other.bytes, length);
        }
    }
    return *this;
}

tgBitMemTbl::~tgBitMemTbl()
{
    tgMemory::free(bytes);
}

void tgBitMemTbl::resizeBytes(tgUInt4 n)
{
    if (n == 0) {
        tgMemory::free(bytes);
        bytes = nullptr;
        length = 0;
        return;
    }
    bytes = static_cast<unsigned char*>(tgMemory::resize(bytes, n));
    if (n > length) {
        std::memset(bytes + length, 0, n - length);
    }
    length = n;
}

void tgBitMemTbl::resize(tgUInt4 n)
{
    resizeBytes(n ? tgUInt4((tgUInt8(n) + 7) / 8) : 0);
}

void tgBitMemTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    if (!bytes) {
        initData();
        if (bytes) {
            set(to, false);
        }
        return;
    }
    set(to, get(from));
}

tgUInt8 tgBitMemTbl::calcDiskSize() const
{
    return holdsData() ? 8 + ((tgUInt8(length) + 3) & ~tgUInt8(3)) : 4;
}

void tgBitMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (!holdsData()) {
        return;
    }
    loc.writeUInt4(length);
    if (length) {
        loc.writeBytes(bytes, length);
    }
    loc.offset += (4 - (length & 3)) & 3;  // padding is skipped, not written
}

void tgBitMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = loc.readUInt4();
    // The length comes from the file: it must be readable before it sizes
    // any memory.
    if (n > loc.getReadableSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    resizeBytes(0);
    resizeBytes(n);
    if (n) {
        loc.readBytes(bytes, n);
    }
    loc.offset += (4 - (n & 3)) & 3;
    // Every entry of the owner must have its bit, whatever length was stored.
    const tgUInt4 needed = tgUInt4((tgUInt8(getOwnerSize()) + 7) / 8);
    if (needed > length) {
        resizeBytes(needed);
    }
}

}  // namespace Tesselgrid_4
