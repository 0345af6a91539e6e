// The application values of one data table: one sparse value table per
// application definition that has been given values on the table's objects
// (slots 2 and up; slot 0 is the sparse table's has-entry bits, slot 1 the
// heads of the reference lists), the references of the application
// pointers that point at the table's objects, and the map between
// definitions and slots. Slots are never reused: a definition's table that
// is removed leaves its slot empty.
//
// A value equal to its definition's default counts as no value everywhere.
//
// Written as item 258 of its data table, a nested table whose items are:
// 512, the definition block (the count of persistent value tables, then
// the record of each one's definition, in slot order; compressed when the
// location is); 256 and the sparse part (persistent value tables under
// their member keys: bit 63 plus the reference of the definition's name in
// the database's string table); 513, the references that persistent
// pointers make, when there are any.
#pragma once

#include "tgAppDefMap.h"
#include "tgAppRefTbl.h"
#include "tgBaseCompression.h"
#include "tgDomain.h"
#include "tgSparseDataTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppObjectTbl;
class tgAvatarRefTbl;
class tgDataTbl;
class tgDatabase;
class tgLongPackedData;
class tgPackedTbl;
class tgSparseMemTbl;
class tgStringTbl;
class tgUndoMgr;

class tgAppDataTbl : public tgSparseDataTbl, public tgStringAccessor {
public:
    static constexpr tgUInt8 appDefsID = 512;
    static constexpr tgUInt8 firstRefID = 514;
    static constexpr tgUInt8 nameKeyBit = 1ull << 63;
    static constexpr tgUInt4 firstRefSlot = 1;
    static constexpr tgUInt4 firstValueSlot = 2;
    // A list walked further than this is indexed in the database's map.
    static constexpr tgUInt4 maxListWalk = 100;

    explicit tgAppDataTbl(tgDataTbl* owner);
    // The table of owner, sized to it (registered with the data tables by
    // the base start-up; values need the session's definitions).
    static tgSparseDataTbl* make(tgDataTbl* owner);
    ~tgAppDataTbl() override;
    tgAppDataTbl(const tgAppDataTbl&) = delete;
    tgAppDataTbl& operator=(const tgAppDataTbl&) = delete;

    // ---- value tables
    // A new value table for a definition row, in a new slot.
    tgSparseMemTbl* addMemTbl(tgUInt4 defRow);
    // The value table of a definition's kind with its default; null for an
    // unknown kind.
    tgSparseMemTbl* allocMemTbl(tgUInt4 defRow);
    // Destroys every value of the definition here and empties its slot.
    void removeMemTbl(tgUInt4 defRow);
    // The definition's slot (0xFFFFFFFF: none) and value table (null: none).
    tgUInt4 getSlot(tgUInt4 defRow) const;
    tgSparseMemTbl* getMemTbl(tgUInt4 defRow) const;
    tgSparseMemTbl* getSlotTbl(tgUInt4 slot) const { return getSparseMemTbl(slot); }
    // The definition row of a slot, 0xFFFFFFFF for none.
    tgUInt4 getDefRow(tgUInt4 slot) const { return defMap.getDefRow(slot); }

    // ---- questions
    bool hasAppDef(tgUInt4 object, tgDomain domain) const;
    tgUInt4 getNumAppDefs(tgUInt4 object, tgDomain domain) const;
    bool hasInterPointerAppDef() const;
    // Whether the definition's table holds a value other than its default.
    bool hasValues(tgUInt4 defRow) const override;
    void removeValues(tgUInt4 defRow) override { removeMemTbl(defRow); }
    // Pointer values of source object that point at target of table
    // targetTbl, split into persistent and non-persistent ones.
    void getNumIPADs(tgUInt4 sourceTbl, tgUInt4 source, tgUInt4 targetTbl, tgUInt4 target,
                     tgUInt4& persistentCount, tgUInt4& otherCount) const;

    // ---- changes the owner table drives
    // The owner lost every object (the database is reset): value tables,
    // references and the definitions' slots go. Their names refer to the
    // database's string table, which goes with them.
    void clear() override;
    // The object is destroyed in a domain: every pointer to it is cleared,
    // then its values of definitions of that domain (or of none) go, each
    // recorded for undo.
    void destroy(tgUInt4 object, tgDomain domain) override;
    void destroy(tgUInt4 object) override { destroy(object, tgDomain(tgcNoDomain)); }
    // Destroys every value of the object, without domain test or undo.
    void unlink(tgUInt4 object);
    // Moves the module-domain values of one object to another.
    void moveAppData(tgUInt4 dataType, tgUInt4 from, tgUInt4 to);
    // An undo record of the value table in slot: true when the slot holds one.
    bool restoreUndo(tgUInt4 object, tgUInt4 operation, tgUInt4 slot, tgUndoMgr* mgr) override;
    void remapObjectDataTypes(const tgUInt4* map);
    void postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map) override;
    // After the owner was read: tables of application objects that pointers
    // reach are loaded and checked.
    void validateMetadata(tgDataTbl* owner);
    // Validates the metadata when the table holds pointers to other tables.
    void postRead(tgDataTbl* owner) override;

    // ---- packing one object's values
    void getAvatars(tgUInt4 object, tgAvatarRefTbl& avatars);
    void packAppDefs(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl& avatars);
    void unpackAppDefs(tgUInt4 count, tgUInt4 object, const tgLongPackedData& data,
                       const tgAvatarRefTbl& avatars, tgUInt8& position);

    // ---- storage
    tgUInt4 getNumDataItems() const override { return tgSparseDataTbl::getNumDataItems() + 2; }
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    // The definitions block and the reference table.
    bool isOwnItem(tgUInt8 id) const override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    tgUInt8 calcDiskSizeAppDefs() const;

    // ---- string minimisation
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl*) override {}

    // ---- references of the pointers to this table's objects
    void addBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 sourceTbl);
    tgUInt4 findBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 sourceTbl, int& foundInMap);
    void initBackPointerMap(tgUInt4 target);
    void removeBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 sourceTbl);
    // Clears every pointer to target recorded in domain (or domain none).
    void destroyRefs(tgUInt4 target, tgDomain domain);
    // On the source's table: destroys one pointer of source to target.
    void removePointer(tgUInt4 source, tgUInt4 target, tgUInt4 targetTbl, tgDomain domain);
    // The references to write (see the source); slot 1 is arranged to match
    // until replaceFirstRefTbl puts the embedded table back.
    tgAppRefTbl* createPersistentAppRefTbl();
    // Whether the table holds pointer values of a non-persistent
    // definition.
    bool hasNonPersistentPointers() const;
    // Whether every live reference has a live source whose table holds no
    // non-persistent pointer values (the file then keeps every reference).
    bool keepsEveryRef() const;
    tgMemberTbl* replaceFirstRefTbl(tgMemberTbl* tbl);
    // The head of target's list, 0xFFFFFFFF for none.
    tgUInt4 getFirstRef(tgUInt4 target) const { return firstRefTbl.get(target); }
    tgAppRefTbl* getRefTbl() const { return refTbl; }
    tgFirstAppRefTbl& getFirstRefTbl() { return firstRefTbl; }
    const tgAppDefMap& getDefMap() const { return defMap; }

    // ---- repair of the pointers of a file read without the mark of
    // consistent application data. A: an application-object table whose
    // application data table this is; fixed: the count of the database
    // kind's fixed-number tables (numbers from there on may name
    // application-object tables). The references and values checked are
    // marked until repairCleanUp.
    // On the target's table: the reference {source, newSourceTbl} of target
    // is matched (renumbered when needed) or added.
    void repairBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 newSourceTbl);
    // The pointers of A's objects into fixed-number tables.
    void repairBackPointers(tgAppObjectTbl* a, tgUInt4 fixed);
    // The pointers into A's objects, through their references: false when
    // one cannot be matched.
    bool repairForwardPointers(tgAppObjectTbl* a, tgUInt4 fixed);
    // On the source's table: the pointer of source to appObject takes the
    // table number newTargetTbl; false when no unmatched pointer is there.
    bool repairForwardPointer(tgUInt4 source, tgUInt4 appObject, tgUInt4 newTargetTbl);
    // The pointers of A's objects into application-object tables: false
    // when one cannot be resolved to exactly one target table.
    bool repairAppObjectPointers(tgAppObjectTbl* a, tgUInt4 fixed);
    void repairCleanUp();

    // The number of the owner table in its database (its slot).
    tgUInt4 getOwnNumber() const;
    tgDatabase* getDatabase() const;
    // The application data table of the table numbered tableNumber in the
    // same database, loading the table when it is still in the file and
    // making its application data table when create is set; null when the
    // table does not exist.
    tgAppDataTbl* getOtherAppDataTbl(tgUInt4 tableNumber, int create) const;

private:
    void writeAppDefs(tgLongMapMemoryLoc& loc);
    // room: the bytes of the block (0xFFFFFFFFFFFFFFFF: not known).
    void readAppDefs(tgLongMapMemoryLoc& loc, tgUInt8 room);
    // The persistent value tables' definition rows in slot order.
    tgUInt4 countPersistentSlots() const;
    // Whether the definition of slot applies to domain (domain none: all).
    bool slotMatchesDomain(tgUInt4 slot, tgDomain domain) const;
    // Whether the value table in slot holds a non-default value for object.
    bool slotHoldsValue(tgUInt4 slot, tgUInt4 object) const;
    void deleteSlotTbl(tgUInt4 slot);
    void deleteValueTbl(tgSparseMemTbl* t) const;
    static void dropRefIndex(tgDatabase* db);
    // Copies the value of object from to object to in a value table of kind.
    static void copyValue(tgSparseMemTbl* t, tgUInt4 kind, tgUInt4 from, tgUInt4 to);
    void deleteRefTbl();

    tgFirstAppRefTbl firstRefTbl;
    tgAppRefTbl* refTbl;
    tgAppDefMap defMap;
};

// The value tables of one kind of definition in a table, in slot order.
class tgAppDataMemIter {
public:
    tgAppDataMemIter(tgAppDataTbl* tbl, tgUInt4 kind) : tbl(tbl), kind(kind), slot(tgAppDataTbl::firstValueSlot) {}
    tgSparseMemTbl* getNext();
    // The slot of the table getNext returned last.
    tgUInt4 getSlot() const { return slot - 1; }

private:
    tgAppDataTbl* tbl;
    tgUInt4 kind;
    tgUInt4 slot;
};

}  // namespace Tesselgrid_4
