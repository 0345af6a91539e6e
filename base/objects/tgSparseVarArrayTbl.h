// Typed sparse member table of variable-length byte strings: one string per
// slot, kept in a byte-array table. A slot that holds no bytes reads as the
// table's default string, so a new slot costs nothing until it is written,
// and a string of no bytes is stored as the default.
//
// Values on disk: the byte-array table form of the slots written. Packed:
// the length (addUInt4) and the bytes. Undo data: a byte array of the
// string (length 0 for the default).
#pragma once

#include "tgArray.h"
#include "tgByteArrayTbl.h"
#include "tgSparseValueTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;
class tgLongPackedData;
class tgPackedTbl;
class tgUndoData;
class tgUndoStack;

// A byte string seen through a table: its length and its first byte (null
// for an empty string). The bytes stay valid until the table next changes.
struct tgByteString {
    tgUInt4 length;
    const unsigned char* bytes;
};

class tgSparseVarArrayStore {
public:
    typedef tgByteString Value;

    tgSparseVarArrayStore() : def{0, nullptr} {}
    tgSparseVarArrayStore(const tgSparseVarArrayStore&) = delete;
    tgSparseVarArrayStore& operator=(const tgSparseVarArrayStore&) = delete;
    void configLike(const tgSparseVarArrayStore& other) { def = other.def; }
    tgUInt4 size() const { return arrays.getSize(); }
    Value get(tgUInt4 s) const;
    void put(tgUInt4 s, Value v);
    void resize(tgUInt4 n, Value def);
    bool equal(Value a, Value b) const;
    void write(tgLongMapMemoryLoc& loc, tgUInt4 n);
    void read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value def);
    tgUInt8 diskSize(tgUInt4 n) const { return arrays.calcDiskSize(n); }
    tgUInt8 vmSize() const { return arrays.calcVMSize(); }
    void addUndo(tgUndoData& data, Value v, bool hasSlot) const;
    Value readUndo(tgUndoStack& stack, Value def) const;
    void pack(tgPackedTbl& packed, Value v) const;
    Value unpack(const tgLongPackedData& data, tgUInt8& position) const;

    // The string that a slot without bytes reads as.
    void setDefault(Value v) { def = v; }

private:
    tgByteArrayTbl arrays;
    Value def;
};

template <class T>
class tgSparseVarArrayTbl;

template <>
class tgSparseVarArrayTbl<unsigned char> : public tgSparseValueTbl<tgSparseVarArrayStore> {
public:
    // The default string is copied (length 0: the empty string).
    tgSparseVarArrayTbl(tgUInt4 defaultLength, const unsigned char* defaultBytes);
    ~tgSparseVarArrayTbl() override;
    tgSparseVarArrayTbl(const tgSparseVarArrayTbl&) = delete;
    tgSparseVarArrayTbl& operator=(const tgSparseVarArrayTbl&) = delete;

    // The object's string (the default when it holds none).
    tgByteString get(tgUInt4 object) const { return getValue(object); }
    // Stores a copy of the bytes; the default string, or no bytes at all,
    // frees the object's slot.
    void set(tgUInt4 object, tgUInt4 length, const unsigned char* bytes);

private:
    unsigned char* defaultBytes;
};

// Arrays of unsigned 32-bit values (indexes of other entries, in the
// caller's order): kept as byte strings; a reader of the other byte order
// reverses every element. The default is the empty array.
template <>
class tgSparseVarArrayTbl<unsigned int> : public tgSparseVarArrayTbl<unsigned char> {
public:
    tgSparseVarArrayTbl() : tgSparseVarArrayTbl<unsigned char>(0, nullptr) {}
    ~tgSparseVarArrayTbl() override;

    tgUInt4 getCount(tgUInt4 object) const { return get(object).length / 4; }
    // Copies the object's elements into out (empty for the default).
    void get(tgUInt4 object, tgArray<unsigned int>& out) const;
    // Stores count elements; none frees the object's slot.
    void set(tgUInt4 object, tgUInt4 count, const unsigned int* elements);
    using tgSparseVarArrayTbl<unsigned char>::get;

protected:
    void readValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override;
};

}  // namespace Tesselgrid_4
