// Typed sparse member tables of unsigned values: 32-bit indexes (with the
// object-type kind, whose default type is stored as none on disk), 64-bit
// values, and string references of the database's string table. Values sit
// in index tables of the narrowest cell width that holds them.
//
// Values on disk: the index table form (width word, cells) of the slots
// written. Packed: addUInt4 / addFlexibleUInt8. Undo data: the object's
// value (4 or 8 bytes); a move of a value to another object (operation 5)
// records the parent's table id and the target object instead.
#pragma once

#include "tgBaseCompression.h"
#include "tgGenericIndexTbl.h"
#include "tgGenericLongIndexTbl.h"
#include "tgSparseValueTbl.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgDefragmentMap;
class tgLongMapMemoryLoc;
class tgLongPackedData;
class tgPackedTbl;
class tgStringTbl;
class tgUndoData;
class tgUndoStack;

// The cells of a sparse index column (Tbl, values of type V); the stores
// below add how a value enters undo records and packed data.
template <class Tbl, class V>
class tgSparseIndexCellStore {
public:
    typedef V Value;

    void configLike(const tgSparseIndexCellStore&) {}
    tgUInt4 size() const { return cells.getSize(); }
    Value get(tgUInt4 s) const { return cells.get(s); }
    void put(tgUInt4 s, Value v) { cells.set(s, v); }
    void resize(tgUInt4 n, Value def);
    bool equal(Value a, Value b) const { return a == b; }
    void write(tgLongMapMemoryLoc& loc, tgUInt4 n);
    void read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value def);
    tgUInt8 diskSize(tgUInt4 n) const { return cells.calcDiskSize(n); }
    tgUInt8 vmSize() const { return cells.calcVMSize(); }

    Tbl cells;
};

class tgSparseIndexStore : public tgSparseIndexCellStore<tgGenericIndexTbl<unsigned int>, tgUInt4> {
public:
    void addUndo(tgUndoData& data, Value v, bool hasSlot) const;
    Value readUndo(tgUndoStack& stack, Value def) const;
    void pack(tgPackedTbl& packed, Value v) const;
    Value unpack(const tgLongPackedData& data, tgUInt8& position) const;
};

class tgSparseLongIndexStore : public tgSparseIndexCellStore<tgGenericLongIndexTbl<unsigned int>, tgUInt8> {
public:
    void addUndo(tgUndoData& data, Value v, bool hasSlot) const;
    Value readUndo(tgUndoStack& stack, Value def) const;
    void pack(tgPackedTbl& packed, Value v) const;
    Value unpack(const tgLongPackedData& data, tgUInt8& position) const;
};

class tgSparseIndexBaseMemTbl : public tgSparseValueTbl<tgSparseIndexStore> {
public:
    static const tgUInt4 moveOperation = 5;

    explicit tgSparseIndexBaseMemTbl(tgUInt4 defaultValue) : tgSparseValueTbl<tgSparseIndexStore>(defaultValue) {}

    tgUInt4 get(tgUInt4 object) const { return getValue(object); }
    virtual void set(tgUInt4 object, tgUInt4 value) = 0;
    // Operation 5 records the parent's table id and value (the target
    // object); the others the object's value.
    virtual void saveUndo(tgUInt4 object, tgUInt4 operation, tgUInt4 value);
    void saveUndo(tgUInt4 object, tgUInt4 operation) override { saveUndo(object, operation, tgNullIndex); }
    void restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr) override;

    void setDefault(tgUInt4 v) { changeDefault(v); }
    // Moves the value of object from to object to (which holds none),
    // keeping its slot; only in the sparse form of the parent tableId.
    void moveAppData(tgUInt4 tableId, tgUInt4 from, tgUInt4 to);
    // The values index another table, which was compacted: the object's
    // value takes its new index (none stays none; a value mapped to the
    // default frees the slot).
    void map(tgUInt4 object, const tgDefragmentMap& map);
};

class tgSparseIndexTbl : public tgSparseIndexBaseMemTbl {
public:
    explicit tgSparseIndexTbl(tgUInt4 defaultValue = tgNullIndex) : tgSparseIndexBaseMemTbl(defaultValue) {}
    void set(tgUInt4 object, tgUInt4 value) override { storeValue(object, value); }
};

class tgSparseObjTypeMemTbl : public tgSparseIndexTbl {
public:
    explicit tgSparseObjTypeMemTbl(tgUInt4 defaultType) : tgSparseIndexTbl(defaultType) {}

protected:
    // The default type is stored as none and read back as the reader's
    // default type.
    void writeValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override;
    void readValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override;
};

class tgSparseLongIndexBaseMemTbl : public tgSparseValueTbl<tgSparseLongIndexStore> {
public:
    explicit tgSparseLongIndexBaseMemTbl(tgUInt8 defaultValue)
        : tgSparseValueTbl<tgSparseLongIndexStore>(defaultValue) {}

    tgUInt8 get(tgUInt4 object) const { return getValue(object); }
    virtual void set(tgUInt4 object, tgUInt8 value) = 0;
    void setDefault(tgUInt8 v) { changeDefault(v); }
};

// String references of the database's string table. The table takes part
// in string minimisation: it registers as a string accessor with its
// database when it is made (and, like the other string columns, never
// withdraws), counts the references of its valid slots and of its default,
// and rewrites them through the compacted table's map.
class tgSparseStringTbl : public tgSparseLongIndexBaseMemTbl, public tgStringAccessor {
public:
    tgSparseStringTbl(tgUInt8 defaultRef, tgDatabase* db);
    ~tgSparseStringTbl() override;
    tgSparseStringTbl(const tgSparseStringTbl&) = delete;
    tgSparseStringTbl& operator=(const tgSparseStringTbl&) = delete;

    void set(tgUInt4 object, tgUInt8 ref) override { storeValue(object, ref); }
    // A reference read from packed data follows a renumbering of the
    // string table in force.
    void unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl& avatars,
                tgUInt8& position) override;
    // Adds text to the database's string table (made when missing) and
    // stores its reference: a text equal to the default string's frees the
    // object's value. Base error 222 without a database.
    void setString(tgUInt4 object, const tgString& text);
    // The object's text (the default string's when it holds none).
    const char* getString(tgUInt4 object) const;

    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl* t) override;

    tgDatabase* getDatabase() const { return db; }

private:
    tgStringTbl& stringTbl() const;
    // Slots that minimisation visits: the parent's size (dense form) or the
    // capacity (sparse form); 0 without storage.
    tgUInt4 getSlotLimit() const;

    tgDatabase* db;
};

}  // namespace Tesselgrid_4
