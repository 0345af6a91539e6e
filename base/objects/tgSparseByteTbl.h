// Typed sparse member table of fixed-length byte records. Record r lies at
// byte (r x length) mod 1024 of page (r x length) div 1024 of a paged array
// whose cells are length bytes wide and whose size is records x length
// cells, so that a record never crosses a page.
//
// Values on disk: the paged array's raw cells for n x length cells. Packed:
// the record's bytes. Undo data: a byte array of the record, or of length 0
// when the object holds no slot.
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

class tgSparseByteStore {
public:
    typedef const unsigned char* Value;

    tgSparseByteStore() : length(0) {}
    void configLike(const tgSparseByteStore& other);
    tgUInt4 size() const { return length ? tgUInt4(cells.getSize() / length) : 0; }
    Value get(tgUInt4 r) const { return record(r); }
    void put(tgUInt4 r, Value v);
    void resize(tgUInt4 n, Value def);
    bool equal(Value a, Value b) const;
    void write(tgLongMapMemoryLoc& loc, tgUInt4 n);
    void read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value def);
    tgUInt8 diskSize(tgUInt4 n) const { return 8 + cells.calcDiskSize(n * length); }
    tgUInt8 vmSize() const { return cells.calcVMSize() + length; }
    void addUndo(tgUndoData& data, Value v, bool hasSlot) const;
    Value readUndo(tgUndoStack& stack, Value def) const;
    void pack(tgPackedTbl& packed, Value v) const;
    Value unpack(const tgLongPackedData& data, tgUInt8& position) const;

    // Where record r starts.
    unsigned char* record(tgUInt4 r) const;
    void setLength(tgUInt4 n);
    tgUInt4 getLength() const { return length; }
    const tgGenericBaseArray<unsigned int>& getCells() const { return cells; }

private:
    tgGenericBaseArray<unsigned int> cells;
    tgUInt4 length;
};

class tgSparseByteTbl : public tgSparseValueTbl<tgSparseByteStore> {
public:
    // Records of length bytes (at least 1), defaultRecord copied.
    tgSparseByteTbl(tgUInt4 length, const unsigned char* defaultRecord);
    ~tgSparseByteTbl() override;
    tgSparseByteTbl(const tgSparseByteTbl&) = delete;
    tgSparseByteTbl& operator=(const tgSparseByteTbl&) = delete;

    tgUInt4 getLength() const { return values.getLength(); }
    // The object's record (the default record when it holds none).
    const unsigned char* get(tgUInt4 object) const { return getValue(object); }
    // Stores a record; one equal to the default frees the object's slot.
    void set(tgUInt4 object, const unsigned char* record) { storeValue(object, record); }
    // Where record r of the storage starts.
    unsigned char* getRecord(tgUInt4 r) const { return values.record(r); }

private:
    unsigned char* defaultRecord;
};

}  // namespace Tesselgrid_4
