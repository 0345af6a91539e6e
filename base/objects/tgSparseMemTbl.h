// Sparse member tables: one attribute of the objects of a data table (the
// parent) when most objects keep the attribute's default value. The table
// is a column of the parent's sparse data table (its owner) and keeps its
// values in slots, in one of two forms:
//
//  - sparse: only an object with a non-default value has a slot; the
//    owner's entry table maps (object, member key) to the slot and the
//    slot-owner column maps every slot back to its object;
//  - dense: one slot per entry of the parent, the slot being the object.
//
// A table turns dense when a new slot is needed while the parent has at
// most 8 entries, or while more than 64 slots are in use and they exceed 4 %
// of the parent's entries; it turns sparse again only when it is read back
// with fewer than 3 % of the parent's entries holding values.
//
// Data item (after the state word, whose bit 0 marks the dense form, when
// it holds data): the count (u32); in the sparse form the capacity and the
// free count (u32 each) and the slot owners of count slots as an index
// table, free slots as none; then the values of count slots (sparse) or of
// the parent's count of entries (dense), in the form of the value kind.
#pragma once

#include "tgBitMemTbl.h"
#include "tgGenericIndexTbl.h"
#include "tgHashMap.h"
#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAvatarRefTbl;
class tgDataTbl;
class tgDefragmentMap;
class tgLongPackedData;
class tgPackedTbl;
class tgSparseDataTbl;
class tgUndoData;
class tgUndoMgr;

class tgSparseMemTbl : public tgMemberTbl {
public:
    static const double sparseLimit;  // used slots over parent size beyond which a table turns dense
    static const double denseLimit;   // density below which a table read back turns sparse
    static const tgUInt4 initialSize = 8;
    static const tgUInt4 denseBit = 1;  // state word bit of the dense form

    // Slot to entry of the owner's entry table, while slots are compacted.
    class IndexMap : public tgHashMap<tgUInt4, tgUInt4> {
    public:
        explicit IndexMap(tgUInt4 room = 32) : tgHashMap<tgUInt4, tgUInt4>(room) {}
        void hash(tgUInt4 key, tgUInt4& slot, tgUInt4& step) const override;
        bool compare(tgUInt4 a, tgUInt4 b) const override { return a == b; }
    };

    // The valid slots of a table in ascending order.
    class Iterator {
    public:
        Iterator(const tgSparseMemTbl& tbl, tgUInt4 slot);
        void increment();
        tgUInt4 getSlot() const { return slot; }
        bool atEnd() const { return slot == tgNullIndex; }

    private:
        const tgSparseMemTbl* tbl;
        tgUInt4 slot;
    };

    tgSparseMemTbl();
    tgSparseMemTbl(const tgSparseMemTbl& other);
    tgSparseMemTbl& operator=(const tgSparseMemTbl& other);
    ~tgSparseMemTbl() override;

    void initData() override;
    // The parent's size changed: dense tables follow it; 0 empties the table.
    void resize(tgUInt4 n) override;
    // Every count and capacity read is checked against the others and the
    // parent (base error 254) before it sizes anything.
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    bool isValidEntry(tgUInt4 slot) const override;

    // Forgets the object's value (its slot goes to the free list).
    virtual void destroy(tgUInt4 object);
    // The parent (table id) was compacted: slot owners take their objects'
    // new indexes (sparse form only).
    virtual void postDefragment(tgUInt4 tableId, const tgDefragmentMap& map);
    virtual void remapObjectDataTypes(const tgUInt4*) {}
    // Undo record of the object's current value, when the parent's database
    // records undo.
    virtual void saveUndo(tgUInt4 object, tgUInt4 operation) = 0;
    virtual void restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr) = 0;
    virtual void pack(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl& avatars) = 0;
    virtual void unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl& avatars,
                        tgUInt8& position) = 0;
    // Sizes the value storage to n slots; new slots hold the default.
    virtual void resizeData(tgUInt4 n) = 0;
    // Switches between the sparse and the dense form, keeping every value.
    virtual void convert() = 0;
    virtual bool hasDefaultValue(tgUInt4 slot) const = 0;

    // The object's slot, made when it has none (turning the table dense when
    // the density rules say so).
    tgUInt4 getSparseIndex(tgUInt4 object);
    // The object's slot, or 0xFFFFFFFF when it has none (no slot is made).
    // An object without a value in the sparse form costs one bit test here,
    // so that reading a thin column is cheaper than reading a dense one.
    tgUInt4 findSparseIndex(tgUInt4 object) const
    {
        if (!holdsData()) {
            return tgNullIndex;
        }
        if (!isDense() && owner && hasSparseBits &&
            !(hasSparseBits->holdsData() && tgUInt8(object) < tgUInt8(hasSparseBits->getLength()) * 8 &&
              hasSparseBits->get(object))) {
            return tgNullIndex;
        }
        return lookUpSparseIndex(object);
    }
    // The owner's bits of the objects that have sparse values (set by the
    // owner when it takes the column).
    void setHasSparseBits(const tgBitMemTbl* bits) { hasSparseBits = bits; }
    // A new slot of the sparse form.
    tgUInt4 alloc();
    bool isDeleted(tgUInt4 slot) const;
    // Unlinks the free list (free slots' owners become none) and links it
    // again, lowest free slot first.
    void preTraversal();
    void postTraversal();
    // Moves the used slots down over the free ones, keeping their order.
    void compressData();
    // Completes a table read from a file: enters the slots in the owner's
    // entry table, drops those of freed objects, compacts, and turns a thin
    // dense table sparse.
    void postReadData();

    bool isDense() const { return (state & denseBit) != 0; }
    tgUInt4 getCapacity() const { return capacity; }
    tgUInt4 getCount() const { return count; }
    tgUInt4 getFreeCount() const { return freeCount; }
    tgUInt4 getFreeHead() const { return freeHead; }
    tgUInt4 getMemberKey() const { return memberKey; }
    void setMemberKey(tgUInt4 k) { memberKey = k; }
    // The object that owns a slot of the sparse form (none for a free slot
    // in traversal form).
    tgUInt4 getSlotOwner(tgUInt4 slot) const { return slot < slotOwners.getSize() ? slotOwners.get(slot) : tgNullIndex; }

    tgSparseDataTbl* getSparseDataTbl() const;
    tgDataTbl* getParent() const;
    // The parent's entries allocated and in use (1 without a parent).
    tgUInt4 getParentSize() const;
    tgUInt4 getParentCount() const;

protected:
    // The values of n slots in the file form of the kind.
    virtual void writeValues(tgLongMapMemoryLoc& loc, tgUInt4 n) = 0;
    // Reads n values into storage already sized (the rest keep the default).
    virtual void readValues(tgLongMapMemoryLoc& loc, tgUInt4 n) = 0;
    virtual tgUInt8 calcValuesDiskSize(tgUInt4 n) const = 0;
    virtual tgUInt8 calcValuesVMSize() const = 0;

    // The undo manager that records changes now, null when none does.
    tgUndoMgr* getRecordingUndoMgr() const;
    // Pushes the record of a change of object; null when nothing records.
    // The caller appends the data, then calls mgr->validateUndoState().
    tgUndoData* startUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr*& mgr) const;
    // Whether the parent's entry is free (or beyond the parent).
    bool isParentEntryFree(tgUInt4 object) const;
    // Forms switched and sized: helpers of convert.
    void beginDenseToSparse();
    void beginSparseToDense();
    // Calls fn(object, slot) for each entry of this table in the owner's
    // entry table and removes the entry; returns how many there were.
    template <class Fn>
    tgUInt4 drainEntries(Fn fn);
    void endSparseToDense(tgUInt4 moved);
    // Values in the number of slots written: count, or the parent's count.
    tgUInt4 getValueCount() const;

    tgUInt4 capacity;
    tgUInt4 count;
    tgUInt4 freeCount;
    tgUInt4 freeHead;
    tgUInt4 memberKey;
    tgGenericIndexTbl<unsigned int> slotOwners;
    int alwaysDense;
    const tgBitMemTbl* hasSparseBits = nullptr;

private:
    tgUInt4 lookUpSparseIndex(tgUInt4 object) const;
    void removeEntry(tgUInt4 entry, tgUInt4 object, tgUInt4 head);
    tgUInt4 nextEntry(tgUInt4& pos) const;
    tgUInt4 entrySlot(tgUInt4 entry) const;
};

template <class Fn>
tgUInt4 tgSparseMemTbl::drainEntries(Fn fn)
{
    tgUInt4 moved = 0;
    tgUInt4 pos = 0;
    for (;;) {
        const tgUInt4 e = nextEntry(pos);
        if (e == tgNullIndex) {
            break;
        }
        const tgUInt4 s = entrySlot(e);
        const tgUInt4 o = getSlotOwner(s);
        fn(o, s);
        removeEntry(e, o, pos);
        moved++;
        pos++;
    }
    return moved;
}

}  // namespace Tesselgrid_4
