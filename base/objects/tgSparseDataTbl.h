// The sparse data table of a data table: the container of the data table's
// sparse member tables (rare attributes). Member 0 is a bit per object of
// the data table telling whether the object holds any sparse value; members
// 1 to n are the sparse member tables, each knowing its own position (its
// member key). The entry table records, for every (object, member table)
// pair that holds a value, the value's slot in that member table; the
// entries of one object form a chain that starts at the object's head
// entry. The entry hash finds entries by (object, member key); it is built
// on first use and dropped whenever objects or slots are renumbered. The
// entries and their hash live in memory only and are rebuilt after reading.
//
// Data items (inside the table of contents its data table gives it):
// item 256, one u32: 1 when the data table holds a live object, else 0;
// when 1, the base-table items (counters, the bit member 258 and every
// persistent sparse member table under its key) follow.
#pragma once

#include "tgBaseTbl.h"
#include "tgBitMemTbl.h"
#include "tgDomain.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgDataTbl;
class tgDefragmentMap;
class tgSparseDataTbl;
class tgSparseEntryTbl;
class tgSparseMemTbl;
class tgUndoMgr;

// Entries of an entry table keyed by (object, member key); a head entry is
// keyed (object, 255) so that an object's chain is found from the object.
class tgSparseEntryHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    explicit tgSparseEntryHashTbl(const tgSparseEntryTbl& tbl);
    ~tgSparseEntryHashTbl() override;

    tgUInt8 calcVMSize() const override { return 4 * tgUInt8(getSize()) + 40; }
    void hash(tgUInt4 entry, tgUInt4& first, tgUInt4& step) const override;
    // key: a Key.
    bool compare(tgUInt4 entry, const void* key) const override;

    // The entry of (object, memTblIndex), or 0xFFFFFFFF; memTblIndex
    // 0xFFFFFFFF asks for the object's head.
    tgUInt4 find(tgUInt4 object, tgUInt4 memTblIndex) const;
    tgUInt4 findFirst(tgUInt4 object) const { return find(object, tgNullIndex); }
    // The head was removed: newHead (none: nobody) takes its bucket, so that
    // it is found as the object's head. False when the head was not in the
    // hash (which then no longer matches the entries).
    bool removeFirst(tgUInt4 head, tgUInt4 newHead);

    struct Key {
        tgUInt4 object;
        tgUInt4 memTblIndex;
    };
    static void hashKey(tgUInt4 object, tgUInt4 k, tgUInt4& first, tgUInt4& step);

private:
    const tgSparseEntryTbl& tbl;
};

class tgSparseEntryTbl : public tgBaseTbl {
public:
    static const tgUInt8 memTblIndexID = 256;
    static const tgUInt8 nextID = 257;
    static const tgUInt8 slotID = 258;
    static const tgUInt8 flagsID = 259;
    static const tgUInt1 freeFlag = 1;
    static const tgUInt1 headFlag = 2;

    explicit tgSparseEntryTbl(tgSparseDataTbl* dataTbl);
    ~tgSparseEntryTbl() override;
    tgSparseEntryTbl(const tgSparseEntryTbl&) = delete;
    tgSparseEntryTbl& operator=(const tgSparseEntryTbl&) = delete;

    void clear() override;
    tgUInt8 calcVMSize() const override;
    void initDynamicData() override;

    // Records the value of object at slot of member table memTblIndex (an
    // existing entry of the pair only gets the new slot); returns the entry.
    tgUInt4 add(tgUInt4 object, tgUInt4 memTblIndex, tgUInt4 slot);
    // The entry of the pair or 0xFFFFFFFF; head becomes the object's head
    // entry when the object has entries and is left alone otherwise.
    tgUInt4 find(tgUInt4 object, tgUInt4 memTblIndex, tgUInt4& head) const;
    // Removes entry of object, whose chain starts at head.
    void remove(tgUInt4 entry, tgUInt4 object, tgUInt4 head);
    // From position pos on, the next live head whose chain holds an entry of
    // memTblIndex: pos becomes that head and the entry is returned; none
    // when no later chain has one.
    tgUInt4 getNext(tgUInt4 memTblIndex, tgUInt4& pos) const;
    void initHashTbl() const;
    void destroyHashTbl() const;

    // The object of an entry: the owner of its slot in its member table.
    tgUInt4 getObject(tgUInt4 entry) const;
    tgUInt4 getMemTblIndex(tgUInt4 e) const { return memTblIndex.get(e); }
    tgUInt4 getNextEntry(tgUInt4 e) const { return next.get(e); }
    tgUInt4 getSlot(tgUInt4 e) const { return slot.get(e); }
    void setSlot(tgUInt4 e, tgUInt4 s) { slot.set(e, s); }
    tgUInt1 getEntryFlags(tgUInt4 e) const { return flags[e]; }
    bool isFreeEntry(tgUInt4 e) const { return (flags[e] & freeFlag) != 0; }
    bool isHead(tgUInt4 e) const { return (flags[e] & headFlag) != 0; }
    const tgSparseEntryHashTbl* getHashTbl() const { return hashTbl; }
    tgSparseDataTbl* getDataTbl() const { return dataTbl; }

private:
    tgIndexMemTbl memTblIndex;
    tgIndexMemTbl next;
    tgIndexMemTbl slot;
    tgVarMemTbl<tgUInt1> flags;
    tgSparseDataTbl* dataTbl;
    mutable tgSparseEntryHashTbl* hashTbl;
};

// One bit per object of the data table: set while the object has entries.
class tgHasSparseMemTbl : public tgBitMemTbl {
public:
    tgHasSparseMemTbl() {}
    ~tgHasSparseMemTbl() override;
    // The data table's own answer.
    bool isValidEntry(tgUInt4 i) const override;
};

class tgSparseDataTbl : public tgBaseTbl {
public:
    static const tgUInt8 hasSparseID = 258;
    static const tgUInt8 liveItemID = 256;
    // Member keys travel in undo records as key + 1 in 16 bits, where 0
    // names the data table itself: keys from this value on do not fit.
    static const tgUInt4 maxMemberKey = 0xFFFE;

    // owner: the data table served (may be null: sizes then count as 1).
    tgSparseDataTbl(tgDataTbl* owner, tgUInt4 numMemTbls);
    ~tgSparseDataTbl() override;
    tgSparseDataTbl(const tgSparseDataTbl&) = delete;
    tgSparseDataTbl& operator=(const tgSparseDataTbl&) = delete;

    using tgBaseTbl::addMemTbl;
    // Adds tbl under id with member key index (its position, 1, 2, ...);
    // a key beyond maxMemberKey is refused (base error 132).
    void addMemTbl(tgSparseMemTbl& tbl, tgUInt8 id, tgUInt4 index, int persistent);

    tgUInt4 getNumDataItems() const override { return numMemTbls + 6; }
    void clear() override;
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    bool isOwnItem(tgUInt8 id) const override { return id == liveItemID; }
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    void minimizeVM() override;
    int compress() override;
    void initDynamicData() override;
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    virtual void destroy(tgUInt4 object);
    virtual void destroy(tgUInt4 object, tgDomain) { destroy(object); }
    // Table tableId was compacted: the entry hash goes, the columns follow.
    virtual void postDefragment(tgUInt4 tableId, const tgDefragmentMap& map);
    // Keyed values of a table a higher layer derives (the application
    // values of a data table, keyed by definition row); a plain sparse table
    // has none. restoreUndo answers whether the record was its own.
    virtual bool restoreUndo(tgUInt4 object, tgUInt4 operation, tgUInt4 key, tgUndoMgr* mgr);
    virtual bool hasValues(tgUInt4 key) const;
    virtual void removeValues(tgUInt4 key);
    // After the owner's entries are read and its flags settled.
    virtual void postRead(tgDataTbl* owner);

    // The sparse member table at a position (1 and above), or null.
    tgSparseMemTbl* getSparseMemTbl(tgUInt4 index) const;
    // Gives the bit table storage for every object up to object.
    void prepareHasBits(tgUInt4 object);

    tgSparseEntryTbl& getEntryTbl() { return entryTbl; }
    const tgSparseEntryTbl& getEntryTbl() const { return entryTbl; }
    tgHasSparseMemTbl& getHasSparseTbl() { return hasSparseTbl; }
    const tgHasSparseMemTbl& getHasSparseTbl() const { return hasSparseTbl; }
    tgDataTbl* getOwnerTbl() const { return ownerTbl; }

private:
    tgSparseEntryTbl entryTbl;
    tgHasSparseMemTbl hasSparseTbl;
    tgDataTbl* ownerTbl;
};

}  // namespace Tesselgrid_4
