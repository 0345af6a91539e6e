#include "tgSparseByteTbl.h"

#include <cstring>

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgMemory.h"
#include "tgPackedTbl.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

// Cells of n records of length bytes, refused when they do not fit 32 bits.
tgUInt4 cellsFor(tgUInt4 n, tgUInt4 length)
{
    const tgUInt8 c = tgUInt8(n) * length;
    if (c > 0xFFFFFFFFull) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    return tgUInt4(c);
}

}  // namespace

void tgSparseByteStore::setLength(tgUInt4 n)
{
    length = n;
    cells = tgGenericBaseArray<unsigned int>(0, n);
}

void tgSparseByteStore::configLike(const tgSparseByteStore& other)
{
    setLength(other.length);
}

unsigned char* tgSparseByteStore::record(tgUInt4 r) const
{
    const tgUInt8 at = tgUInt8(r) * length;
    return const_cast<unsigned char*>(cells.getPages()[at >> 10]) + (at & 1023);
}

void tgSparseByteStore::put(tgUInt4 r, Value v)
{
    unsigned char* p = record(r);
    if (p != v) {
        std::memmove(p, v, length);
    }
}

bool tgSparseByteStore::equal(Value a, Value b) const
{
    return std::memcmp(a, b, length) == 0;
}

void tgSparseByteStore::resize(tgUInt4 n, Value def)
{
    const tgUInt4 old = size();
    cells.resize(cellsFor(n, length));
    for (tgUInt4 r = old; r < n; r++) {
        std::memcpy(record(r), def, length);
    }
}

void tgSparseByteStore::write(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    if (n > size()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.write(loc, cellsFor(n, length));
}

void tgSparseByteStore::read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value def)
{
    if (n > size()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.read(loc, cellsFor(n, length));
    for (tgUInt4 r = n; r < size(); r++) {
        std::memcpy(record(r), def, length);
    }
}

void tgSparseByteStore::addUndo(tgUndoData& data, Value v, bool hasSlot) const
{
    data.addByteArray(hasSlot ? length : 0, v);
}

tgSparseByteStore::Value tgSparseByteStore::readUndo(tgUndoStack& stack, Value def) const
{
    tgUInt4 n = 0;
    const unsigned char* bytes = stack.readByteArray(n);
    return n == length ? bytes : def;
}

void tgSparseByteStore::pack(tgPackedTbl& packed, Value v) const
{
    packed.preAppend(length);
    std::memcpy(packed.getUsedPtr(), v, length);
    packed.advance(length);
}

tgSparseByteStore::Value tgSparseByteStore::unpack(const tgLongPackedData& data, tgUInt8& position) const
{
    if (position > data.getDataSize() || data.getDataSize() - position < length) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    const unsigned char* p = data.getData() + position;
    position += length;
    return p;
}

tgSparseByteTbl::tgSparseByteTbl(tgUInt4 length, const unsigned char* record)
    : tgSparseValueTbl<tgSparseByteStore>(nullptr), defaultRecord(nullptr)
{
    if (length == 0) {
        throw tgError(tgcInternalError, "length > 0", __FILE__, __LINE__);
    }
    values.setLength(length);
    defaultRecord = static_cast<unsigned char*>(tgMemory::get(length));
    std::memcpy(defaultRecord, record, length);
    def = defaultRecord;
}

tgSparseByteTbl::~tgSparseByteTbl()
{
    tgMemory::free(defaultRecord);
}

}  // namespace Tesselgrid_4
