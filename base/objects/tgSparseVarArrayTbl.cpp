#include "tgSparseVarArrayTbl.h"

#include <algorithm>
#include <cstring>

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgMemory.h"
#include "tgPackedTbl.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

tgSparseVarArrayStore::Value tgSparseVarArrayStore::get(tgUInt4 s) const
{
    const tgUInt4 n = arrays.getLength(s);
    if (n == tgNullIndex) {
        return def;
    }
    return Value{n, arrays.get(s)};
}

void tgSparseVarArrayStore::put(tgUInt4 s, Value v)
{
    if (v.length == 0 || equal(v, def)) {
        arrays.destroy(s);
        return;
    }
    arrays.set(s, v.length, v.bytes);
}

void tgSparseVarArrayStore::resize(tgUInt4 n, Value)
{
    // Slots never written read as the default already.
    arrays.resize(n);
}

bool tgSparseVarArrayStore::equal(Value a, Value b) const
{
    return a.length == b.length && (a.length == 0 || std::memcmp(a.bytes, b.bytes, a.length) == 0);
}

void tgSparseVarArrayStore::write(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    if (n > size()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    arrays.write(loc, n);
}

void tgSparseVarArrayStore::read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value)
{
    if (n > size()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    const tgUInt4 room = size();
    arrays.read(loc, n);
    if (arrays.getSize() < room) {
        arrays.resize(room);
    }
}

void tgSparseVarArrayStore::addUndo(tgUndoData& data, Value v, bool hasSlot) const
{
    const bool isDefault = !hasSlot || equal(v, def);
    data.addByteArray(isDefault ? 0 : v.length, v.bytes);
}

tgSparseVarArrayStore::Value tgSparseVarArrayStore::readUndo(tgUndoStack& stack, Value d) const
{
    tgUInt4 n = 0;
    const unsigned char* bytes = stack.readByteArray(n);
    return n == 0 ? d : Value{n, bytes};
}

void tgSparseVarArrayStore::pack(tgPackedTbl& packed, Value v) const
{
    packed.addUInt4(v.length);
    if (v.length) {
        packed.preAppend(v.length);
        std::memcpy(packed.getUsedPtr(), v.bytes, v.length);
        packed.advance(v.length);
    }
}

tgSparseVarArrayStore::Value tgSparseVarArrayStore::unpack(const tgLongPackedData& data, tgUInt8& position) const
{
    if (position > data.getDataSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    tgUInt4 n = 0;
    position += data.readPackedUInt4(data.getData() + position, n, data.getDataSize() - position);
    // A length read from packed data never reaches past its block.
    if (position > data.getDataSize() || data.getDataSize() - position < n) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    const unsigned char* p = data.getData() + position;
    position += n;
    return n == 0 ? def : Value{n, p};
}

tgSparseVarArrayTbl<unsigned char>::tgSparseVarArrayTbl(tgUInt4 length, const unsigned char* bytes)
    : tgSparseValueTbl<tgSparseVarArrayStore>(tgByteString{0, nullptr}), defaultBytes(nullptr)
{
    if (length && bytes) {
        defaultBytes = static_cast<unsigned char*>(tgMemory::get(length));
        std::memcpy(defaultBytes, bytes, length);
        def = tgByteString{length, defaultBytes};
    }
    values.setDefault(def);
}

tgSparseVarArrayTbl<unsigned char>::~tgSparseVarArrayTbl()
{
    tgMemory::free(defaultBytes);
}

void tgSparseVarArrayTbl<unsigned char>::set(tgUInt4 object, tgUInt4 length, const unsigned char* bytes)
{
    storeValue(object, length && bytes ? tgByteString{length, bytes} : def);
}

tgSparseVarArrayTbl<unsigned int>::~tgSparseVarArrayTbl() {}

void tgSparseVarArrayTbl<unsigned int>::get(tgUInt4 object, tgArray<unsigned int>& out) const
{
    const tgByteString b = get(object);
    const tgUInt4 n = b.length / 4;
    out.setNumElements(0);
    out.setNumElements(n);
    if (n) {
        std::memcpy(out.getElements(), b.bytes, n * 4);
    }
}

void tgSparseVarArrayTbl<unsigned int>::set(tgUInt4 object, tgUInt4 count, const unsigned int* elements)
{
    tgSparseVarArrayTbl<unsigned char>::set(object, count * 4, reinterpret_cast<const unsigned char*>(elements));
}

void tgSparseVarArrayTbl<unsigned int>::readValues(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    tgSparseVarArrayTbl<unsigned char>::readValues(loc, n);
    if (!loc.swap()) {
        return;
    }
    for (tgUInt4 s = 0; s < values.size(); s++) {
        const tgByteString b = values.get(s);
        unsigned char* p = const_cast<unsigned char*>(b.bytes);
        if (!p || p == def.bytes) {
            continue;
        }
        for (tgUInt4 k = 0; k + 4 <= b.length; k += 4) {
            std::reverse(p + k, p + k + 4);
        }
    }
}

}  // namespace Tesselgrid_4
