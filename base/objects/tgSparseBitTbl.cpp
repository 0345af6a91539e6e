#include "tgSparseBitTbl.h"

#include <cstring>

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgMemory.h"
#include "tgPackedTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

tgSparseBitTbl::tgSparseBitTbl(int bit) : length(0), bytes(nullptr), defaultBit(bit ? 1 : 0)
{
    state |= denseBit;
    alwaysDense = 1;
}

tgSparseBitTbl::~tgSparseBitTbl()
{
    tgMemory::free(bytes);
}

void tgSparseBitTbl::resizeBytes(tgUInt4 n)
{
    if (n == length) {
        return;
    }
    if (n == 0) {
        tgMemory::free(bytes);
        bytes = nullptr;
        length = 0;
        return;
    }
    bytes = static_cast<unsigned char*>(tgMemory::resize(bytes, n));
    if (n > length) {
        std::memset(bytes + length, defaultBit ? 0xFF : 0, n - length);
    }
    length = n;
}

void tgSparseBitTbl::resizeData(tgUInt4 n)
{
    resizeBytes(tgUInt4((tgUInt8(n) + 7) / 8));
}

int tgSparseBitTbl::get(tgUInt4 i) const
{
    if (!holdsData() || tgUInt8(i) >= tgUInt8(length) * 8) {
        return defaultBit;
    }
    return (bytes[i >> 3] >> (i & 7)) & 1;
}

void tgSparseBitTbl::putBit(tgUInt4 i, int bit)
{
    if (bit) {
        bytes[i >> 3] = static_cast<unsigned char>(bytes[i >> 3] | (1u << (i & 7)));
    } else {
        bytes[i >> 3] = static_cast<unsigned char>(bytes[i >> 3] & ~(1u << (i & 7)));
    }
}

void tgSparseBitTbl::set(tgUInt4 i, int bit)
{
    bit = bit ? 1 : 0;
    if (!holdsData()) {
        initData();
    }
    if (tgUInt8(i) >= tgUInt8(length) * 8) {
        resizeData(i + 1);
    }
    const int old = get(i);
    if (old == bit) {
        return;
    }
    if (old == defaultBit) {
        count++;
    } else {
        count--;
    }
    putBit(i, bit);
}

void tgSparseBitTbl::destroy(tgUInt4 object)
{
    if (holdsData()) {
        set(object, defaultBit);
    }
}

void tgSparseBitTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    if (!holdsData() || tgUInt8(from) >= tgUInt8(length) * 8 || tgUInt8(to) >= tgUInt8(length) * 8) {
        return;
    }
    putBit(to, get(from));
    putBit(from, defaultBit);
}

void tgSparseBitTbl::saveUndo(tgUInt4 object, tgUInt4 operation)
{
    tgUndoMgr* mgr = nullptr;
    if (tgUndoData* data = startUndo(object, operation, mgr)) {
        data->addUInt4(tgUInt4(get(object)));
        mgr->validateUndoState();
    }
}

void tgSparseBitTbl::restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr)
{
    const tgUInt4 bit = mgr->getRestoreStack()->readUInt4();
    saveUndo(object, operation);
    set(object, bit ? 1 : 0);
}

void tgSparseBitTbl::pack(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl&)
{
    packed.preAppend(1);
    *packed.getUsedPtr() = static_cast<unsigned char>(get(object));
    packed.advance(1);
}

void tgSparseBitTbl::unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl&, tgUInt8& position)
{
    if (position >= data.getDataSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    const int bit = data.getData()[position] ? 1 : 0;
    position += 1;
    if (bit == defaultBit) {
        destroy(object);
    } else {
        set(object, bit);
    }
}

tgUInt8 tgSparseBitTbl::calcDiskSize() const
{
    if (!holdsData()) {
        return 4;
    }
    return (8 + tgUInt8(length) + 7) & ~tgUInt8(3);
}

void tgSparseBitTbl::writeValues(tgLongMapMemoryLoc& loc, tgUInt4)
{
    loc.writeUInt4(length);
    if (length) {
        loc.writeBytes(bytes, length);
    }
    loc.offset += (4 - (length & 3)) & 3;  // padding is skipped, not written
}

void tgSparseBitTbl::readValues(tgLongMapMemoryLoc& loc, tgUInt4)
{
    const tgUInt4 n = loc.readUInt4();
    // The stored length sizes memory: it must be readable.
    if (n > loc.getReadableSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    const tgUInt4 needed = length;  // the parent's size, as the reader sized it
    resizeBytes(0);
    resizeBytes(n);
    if (n) {
        loc.readBytes(bytes, n);
    }
    loc.offset += (4 - (n & 3)) & 3;
    if (needed > length) {
        resizeBytes(needed);
    }
}

}  // namespace Tesselgrid_4
