// Typed sparse member tables of plain values: unsigned char, unsigned long
// long, float, double, tgPoint and tgBox, in pages of 1024 values. A value
// equals the default by ==, so a NaN default never matches a stored value.
//
// Values on disk: the raw cells of the slots written, each scalar (each
// coordinate of points and boxes) byte-reversed by a reader of the other
// byte order. Packed: one byte for unsigned char, else addUInt8, addFloat,
// addDouble, addPoint or addBox. Undo data: 4 bytes for unsigned char and
// float (the byte, the float's bits), 8 for unsigned long long and double,
// x and y for a point, left, bottom, right and top for a box.
#pragma once

#include "tgGenericBaseArray.h"
#include "tgSparseValueTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapMemoryLoc;
class tgLongPackedData;
class tgPackedTbl;
class tgUndoData;
class tgUndoStack;

template <class T>
class tgSparseVarStore {
public:
    typedef T Value;

    tgSparseVarStore() : cells(0, tgUInt4(sizeof(T))) {}
    void configLike(const tgSparseVarStore&) {}
    tgUInt4 size() const { return cells.getSize(); }
    Value get(tgUInt4 s) const;
    void put(tgUInt4 s, Value v);
    void resize(tgUInt4 n, Value def);
    bool equal(Value a, Value b) const { return a == b; }
    void write(tgLongMapMemoryLoc& loc, tgUInt4 n);
    void read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value def);
    tgUInt8 diskSize(tgUInt4 n) const { return cells.calcDiskSize(n); }
    tgUInt8 vmSize() const { return cells.calcVMSize(); }
    void addUndo(tgUndoData& data, Value v, bool hasSlot) const;
    Value readUndo(tgUndoStack& stack, Value def) const;
    void pack(tgPackedTbl& packed, Value v) const;
    Value unpack(const tgLongPackedData& data, tgUInt8& position) const;

private:
    tgGenericBaseArray<unsigned int> cells;
};

template <class T>
class tgSparseVarTbl : public tgSparseValueTbl<tgSparseVarStore<T>> {
public:
    explicit tgSparseVarTbl(const T& defaultValue) : tgSparseValueTbl<tgSparseVarStore<T>>(defaultValue) {}

    // The object's value (the default when it holds none).
    T get(tgUInt4 object) const { return this->getValue(object); }
    // Stores a value; the default frees the object's slot.
    void set(tgUInt4 object, const T& value) { this->storeValue(object, value); }
};

class tgPoint;
class tgBox;

extern template class tgSparseVarStore<unsigned char>;
extern template class tgSparseVarStore<unsigned long long>;
extern template class tgSparseVarStore<float>;
extern template class tgSparseVarStore<double>;
extern template class tgSparseVarStore<tgPoint>;
extern template class tgSparseVarStore<tgBox>;

}  // namespace Tesselgrid_4
