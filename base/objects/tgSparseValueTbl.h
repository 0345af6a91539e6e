// The value half of the typed sparse member tables: a default value and a
// value store on the slots of tgSparseMemTbl. One template serves every
// kind; a store says how its values are kept, compared, written, packed
// and recorded for undo:
//
//   typedef ... Value;                  passed by value
//   void configLike(const Store&);      same kind of cells, no values
//   tgUInt4 size() const;               slots held
//   Value get(tgUInt4) const; void put(tgUInt4, Value);
//   void resize(tgUInt4 n, Value def);  new slots hold def
//   bool equal(Value, Value) const;
//   void write(loc, n); void read(loc, n, Value def);
//   tgUInt8 diskSize(n) const; tgUInt8 vmSize() const;
//   void addUndo(tgUndoData&, Value, bool hasSlot) const;
//   Value readUndo(tgUndoStack&, Value def) const;
//   void pack(tgPackedTbl&, Value) const;
//   Value unpack(const tgLongPackedData&, tgUInt8& position) const;
#pragma once

#include "tgException.h"
#include "tgSparseMemTbl.h"
#include "tgTypes.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

template <class Store>
class tgSparseValueTbl : public tgSparseMemTbl {
public:
    typedef typename Store::Value Value;

    explicit tgSparseValueTbl(Value defaultValue) : def(defaultValue) {}
    tgSparseValueTbl(const tgSparseValueTbl& other) : tgSparseMemTbl(other), values(other.values), def(other.def) {}
    tgSparseValueTbl& operator=(const tgSparseValueTbl& other)
    {
        tgSparseMemTbl::operator=(other);
        values = other.values;
        def = other.def;
        return *this;
    }

    // The object's value: the default without storage or without a slot.
    Value getValue(tgUInt4 object) const
    {
        const tgUInt4 s = findSparseIndex(object);
        return s == tgNullIndex || s >= values.size() ? def : values.get(s);
    }
    Value getDefault() const { return def; }
    // The value held by a slot.
    Value getSlotValue(tgUInt4 slot) const { return values.get(slot); }

    void destroy(tgUInt4 object) override
    {
        if (!holdsData()) {
            return;
        }
        const bool dense = isDense();
        tgSparseMemTbl::destroy(object);
        if (dense && object < values.size()) {
            values.put(object, def);
        }
    }
    void moveDown(tgUInt4 from, tgUInt4 to) override
    {
        if (from < values.size() && to < values.size()) {
            values.put(to, values.get(from));
            values.put(from, def);
        }
    }
    void resizeData(tgUInt4 n) override { values.resize(n, def); }
    bool hasDefaultValue(tgUInt4 slot) const override
    {
        return slot >= values.size() || values.equal(values.get(slot), def);
    }
    void convert() override;
    void saveUndo(tgUInt4 object, tgUInt4 operation) override
    {
        tgUndoMgr* mgr = nullptr;
        if (tgUndoData* data = startUndo(object, operation, mgr)) {
            values.addUndo(*data, getValue(object), findSparseIndex(object) != tgNullIndex);
            mgr->validateUndoState();
        }
    }
    void restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr) override
    {
        const Value v = values.readUndo(*mgr->getRestoreStack(), def);
        saveUndo(object, operation);
        storeValue(object, v);
    }
    void pack(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl&) override
    {
        values.pack(packed, getValue(object));
    }
    void unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl&, tgUInt8& position) override
    {
        storeValue(object, values.unpack(data, position));
    }

    const Store& getStore() const { return values; }

protected:
    // The store rule of every kind: the default frees the object's slot;
    // another value takes (or keeps) a slot, and a dense slot that held the
    // default counts one more value.
    void storeValue(tgUInt4 object, Value v)
    {
        if (values.equal(v, def)) {
            destroy(object);
            return;
        }
        const tgUInt4 s = getSparseIndex(object);
        if (s == tgNullIndex) {
            throw tgError(tgcInternalError, "object != 0xFFFFFFFF", __FILE__, __LINE__);
        }
        if (s >= values.size()) {
            // A dense slot beyond the parent (an object the parent does not
            // have yet) must not be written past the storage.
            resizeData(s + 1);
        }
        if (isDense() && values.equal(values.get(s), def)) {
            count++;
        }
        values.put(s, v);
    }
    // A new default: dense slots of the old default take it; sparse objects
    // that already hold it lose their slots.
    void changeDefault(Value v)
    {
        if (holdsData()) {
            if (isDense()) {
                tgUInt4 n = 0;
                for (tgUInt4 j = 0; j < values.size(); j++) {
                    if (values.equal(values.get(j), def)) {
                        values.put(j, v);
                    }
                    if (!values.equal(values.get(j), v)) {
                        n++;
                    }
                }
                count = n;
            } else {
                const tgUInt4 n = getParentCount();
                for (tgUInt4 i = 0; i < n; i++) {
                    const tgUInt4 s = findSparseIndex(i);
                    if (s != tgNullIndex && values.equal(values.get(s), v)) {
                        destroy(i);
                    }
                }
            }
        }
        def = v;
    }

    void writeValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override { values.write(loc, n); }
    void readValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override { values.read(loc, n, def); }
    tgUInt8 calcValuesDiskSize(tgUInt4 n) const override { return values.diskSize(n); }
    tgUInt8 calcValuesVMSize() const override { return values.vmSize(); }

    Store values;
    Value def;
};

template <class Store>
void tgSparseValueTbl<Store>::convert()
{
    Store copy;
    copy.configLike(values);
    if (isDense()) {
        const tgUInt4 pc = getParentCount();
        const tgUInt4 n = pc < values.size() ? pc : values.size();
        copy.resize(n, def);
        for (tgUInt4 o = 0; o < n; o++) {
            copy.put(o, values.get(o));
        }
        beginDenseToSparse();
        for (tgUInt4 o = 0; o < n; o++) {
            if (!values.equal(copy.get(o), def)) {
                const tgUInt4 s = getSparseIndex(o);
                values.put(s, copy.get(o));
            }
        }
        return;
    }
    const tgUInt4 n = count < values.size() ? count : values.size();
    copy.resize(n, def);
    for (tgUInt4 s = 0; s < n; s++) {
        copy.put(s, values.get(s));
    }
    beginSparseToDense();
    const tgUInt4 moved = drainEntries([&](tgUInt4 o, tgUInt4 s) {
        if (o < values.size() && s < copy.size()) {
            values.put(o, copy.get(s));
        }
    });
    endSparseToDense(moved);
}

}  // namespace Tesselgrid_4
