// The value tables of the two pointer kinds of application definition.
//
// tgAppIntraPointerTbl: per object the index of another object of the same
// data table (0xFFFFFFFF: no pointer). tgAppInterPointerTbl: per value slot
// the target object, the target's table number and the domain recorded with
// the pointer, plus a repair state that exists only while the pointers of a
// file are repaired (0 clean, 1 repaired, 0xFFFFFFFF dirty).
//
// Both keep the reference lists of their targets in step with every change
// (one reference {owner object, owner's table number} per pointer, in the
// application data table of the target's table), including the changes
// that undo, redo and unpacking make, so that destroying a target clears
// every pointer to it and a pointer never reaches a later object that
// reuses the target's index.
//
// Inter-pointer values on disk (after the sparse part): target, target
// table and domain of the slots written, each in index-table form.
// Packed: the index of the avatar reference of the target. Undo data: 3,
// target, target table, domain; or 1, 0xFFFFFFFF for no pointer.
#pragma once

#include "tgDomain.h"
#include "tgGenericIndexTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppDataTbl;
class tgAppObjectTbl;
class tgDataTbl;

class tgAppIntraPointerTbl : public tgSparseIndexTbl {
public:
    tgAppIntraPointerTbl() : tgSparseIndexTbl(tgNullIndex) {}
    ~tgAppIntraPointerTbl() override;
    tgAppIntraPointerTbl(const tgAppIntraPointerTbl&) = delete;
    tgAppIntraPointerTbl& operator=(const tgAppIntraPointerTbl&) = delete;

    // Points object at target (0xFFFFFFFF: no pointer), moving the
    // reference from the old target to the new one.
    void set(tgUInt4 object, tgUInt4 target) override;
    void destroy(tgUInt4 object) override;
    void postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map) override;
    // The pointer comes back through set, and only to a live target.
    void restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr) override;
    void unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl& avatars,
                tgUInt8& position) override;

    // Repair of a file's pointers, on a table of application-object table
    // a: each pointer to a live object gets its reference renumbered to a's
    // current number; a pointer to a free entry is destroyed.
    void repairBackPointers(tgAppObjectTbl* a);

    tgAppDataTbl* getAppDataTbl() const;
};

class tgAppInterPointerTbl : public tgSparseMemTbl {
public:
    static constexpr tgUInt4 clean = 0;
    static constexpr tgUInt4 repaired = 1;
    static constexpr tgUInt4 dirty = tgNullIndex;

    tgAppInterPointerTbl() {}
    ~tgAppInterPointerTbl() override;
    tgAppInterPointerTbl(const tgAppInterPointerTbl&) = delete;
    tgAppInterPointerTbl& operator=(const tgAppInterPointerTbl&) = delete;

    // Points object at target of table targetTbl, recorded with domain;
    // target 0xFFFFFFFF removes the pointer. The caller guarantees that
    // table targetTbl exists.
    void set(tgUInt4 object, tgUInt4 target, tgUInt4 targetTbl, tgDomain domain);
    void destroy(tgUInt4 object) override;
    // The object's pointer: false when it has none.
    bool get(tgUInt4 object, tgUInt4& target, tgUInt4& targetTbl, tgDomain& domain) const;
    tgUInt4 getTarget(tgUInt4 object) const;

    void moveDown(tgUInt4 from, tgUInt4 to) override;
    void resizeData(tgUInt4 n) override;
    void convert() override;
    bool hasDefaultValue(tgUInt4 slot) const override;
    void postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map) override;
    void remapObjectDataTypes(const tgUInt4* map) override;
    void saveUndo(tgUInt4 object, tgUInt4 operation) override;
    void restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr) override;
    void pack(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl& avatars) override;
    void unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl& avatars,
                tgUInt8& position) override;
    tgUInt8 calcVMSize() const override;

    // Repair states of the values of a file being repaired.
    void setClean(tgUInt4 object) { setRepairState(object, clean); }
    void setRepaired(tgUInt4 object) { setRepairState(object, repaired); }
    bool isClean(tgUInt4 object) const;
    bool isRepaired(tgUInt4 object) const;
    bool isDirty(tgUInt4 object) const;
    void repairToDtIndex(tgUInt4 object, tgUInt4 tableNumber);
    void repairCleanUp() { repairStates.resize(0); }
    // Repair of a file's pointers, on a table of application-object table
    // a: each pointer into a fixed-number table (below fixed) gets its
    // reference renumbered to a's current number and is marked repaired; a
    // pointer to a missing table or a free entry is destroyed.
    void repairBackPointers(tgAppObjectTbl* a, tgUInt4 fixed);

    tgAppDataTbl* getAppDataTbl() const;

protected:
    void writeValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override;
    void readValues(tgLongMapMemoryLoc& loc, tgUInt4 n) override;
    tgUInt8 calcValuesDiskSize(tgUInt4 n) const override;
    tgUInt8 calcValuesVMSize() const override;

private:
    // Removes the reference of the pointer in slot s, when its target still
    // is a live object of an existing table.
    void dropReference(tgUInt4 object, tgUInt4 s);
    void setRepairState(tgUInt4 object, tgUInt4 st);
    bool hasRepairStates() const { return repairStates.getSize() == targets.getSize(); }

    tgGenericIndexTbl<unsigned int> targets;
    tgGenericIndexTbl<unsigned int> targetTbls;
    tgGenericIndexTbl<unsigned int> domains;
    tgGenericIndexTbl<unsigned int> repairStates;
};

}  // namespace Tesselgrid_4
