// The value table of a database (its data table 4): per value its kind and
// owned flag in the flags word, the link to its entry in the sub-table of its
// kind, and two owner columns computed in memory on first need. The table
// runs the create, modify and destroy protocol of every kind (observers,
// undo, change bookkeeping), compares and copies values and keeps the owner
// columns.
//
// A kind supplies a sub-table derived from tgValueSubTbl with its columns
// (member identifiers from 768), create and setters that follow the
// protocol, and the equality, copy and undo payload of its content.
#pragma once

#include <type_traits>

#include "tgArray.h"
#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgSubDataTbl.h"
#include "tgTypes.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgUndoData;
class tgUndoMgr;
class tgUndoStack;
class tgValueTbl;

// Owner columns: computed when first read (their data come from the owners'
// tables, never from the file).
class tgValueOwnerTypeIndexMemTbl : public tgObjTypeMemTbl {
public:
    explicit tgValueOwnerTypeIndexMemTbl(tgValueTbl* tbl) : tgObjTypeMemTbl(tgNullIndex), tbl(tbl) {}
    void initData() override;
    // Plain activation, all entries unset.
    void initDataRaw() { tgObjTypeMemTbl::initData(); }

private:
    tgValueTbl* tbl;
};

class tgValueOwnerIndexMemTbl : public tgIndexMemTbl {
public:
    explicit tgValueOwnerIndexMemTbl(tgValueTbl* tbl) : tbl(tbl) {}
    void initData() override;
    void initDataRaw() { tgIndexMemTbl::initData(); }

private:
    tgValueTbl* tbl;
};

class tgValueSubTbl : public tgSubDataTbl {
public:
    tgValueSubTbl(tgUInt8 id, tgUInt4 numMemTbls) : tgSubDataTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), numMemTbls, id)
    {
    }
    tgValueSubTbl(tgUInt8 id, tgIndexBaseMemTbl* freeList, tgUInt4 numMemTbls) : tgSubDataTbl(freeList, numMemTbls, id) {}
    // Free entries chained through a 64-bit column (a name column).
    tgValueSubTbl(tgUInt8 id, tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
        : tgSubDataTbl(freeList, numMemTbls, id)
    {
    }

    // Content equality with value otherIndex of other (same kind, maybe
    // another database).
    virtual bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const = 0;
    // A new unowned value of the same kind and content in target; its index.
    virtual tgUInt4 copyTo(tgUInt4 index, tgValueTbl* target) = 0;
    // The values this one owns, in order (live ones only).
    virtual void getOwnedValues(tgUInt4 index, tgArray<tgUInt4>& result) const;
    // Appends the kind's payload of an undo record with code (1 destroy, or
    // a modification type) after the subtype. Reads stored fields only, so
    // that it cannot fail part-way through a record.
    virtual void saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* data) = 0;
    // Reads the payload back (restore stack's read position) and replays:
    // code 1 creates the value again, a modification type sets the content.
    virtual void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) = 0;
    // Around a write of the database (kinds with a second disk form).
    virtual void preWrite() {}
    virtual void postWrite() {}
    // After the value table was compacted.
    virtual void postDefragment(tgUInt4, const tgDefragmentMap&) {}
    // After a read: whatever the kind's entries refer to lies within the
    // tables (false for a damaged file).
    virtual bool isConsistent() const { return true; }

    tgValueTbl* getValueTbl() const;
    tgDatabase* getDatabase() const;
    // The sub-table entry of a value.
    tgUInt4 getRow(tgUInt4 index) const;
    // Clears the owned flag of every value that the value at index owns.
    void releaseSubValueOwnership(tgUInt4 index);
    // Some entry is live.
    bool hasLiveEntry() const { return numUsed != numDeleted; }

protected:
    // The create protocol every kind follows: a new unowned value of
    // subtype whose sub-table entry store(row) - or store(row, index) for
    // kinds that need the new value's index - fills between the value
    // table's create steps; the new value's index.
    template <class Store>
    tgUInt4 createEntry(tgValueSubTypeEnum subtype, const Store& store);
    // The modify protocol: store(row) changes the entry of the value at
    // index between the pre- and post-modify steps of modType.
    template <class Store>
    void modifyEntry(tgUInt4 index, tgValueModTypeEnum modType, const Store& store);
    // Whether an undo record of code carries the whole content: destroy, or
    // a modification of type 2.
    static bool recordsContent(tgUInt4 code) { return code == tgcDestroyValueUndoCode || code == tgcSetValueModType; }
    // Replays such a record: destroy creates the value again, a modification
    // sets the content.
    template <class Sub, class... Content>
    static void replayContent(Sub& sub, tgUInt4 index, tgUInt4 code, const Content&... content)
    {
        if (code == tgcDestroyValueUndoCode) {
            sub.create(content...);
        } else {
            sub.setValue(index, content...);
        }
    }
};

// A table whose entries each own at most one value (constraints, constraint
// parameters): the value table computes its owner columns from it.
class tgValueOwnerTbl {
public:
    virtual ~tgValueOwnerTbl();
    // The value entry i owns, 0xFFFFFFFF for none.
    virtual tgUInt4 getOwnedValue(tgUInt4 i) const = 0;
};

#define TG_VALUE_MAKER_DECL(n, Stem, type, id, made) \
    TG_VALUE_IF_BUILT_##made(tgValueSubTbl* tgMake##Stem##ValueTbl(tgDatabase* db);)
TG_VALUE_SUBTYPE_LIST(TG_VALUE_MAKER_DECL)
#undef TG_VALUE_MAKER_DECL

class __attribute__((visibility("default"))) tgValueTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 valueDataType = 4;
    static constexpr tgUInt8 tocID = tgTableItem::valueTbl;
    // Flags word: bit 0 owned, bits 1-5 the subtype.
    static constexpr tgUInt2 ownedFlag = 0x0001;
    static constexpr tgUInt2 subTypeMask = 0x003E;
    static constexpr tgUInt4 subTypeShift = 1;
    static constexpr tgUInt8 ownedFlagID = 512;
    static constexpr tgUInt8 subTypeFlagID = 513;
    static constexpr tgUInt8 freeListID = 512;
    static constexpr tgUInt8 ownerTypeID = 534;
    static constexpr tgUInt8 ownerID = 535;
    // Data types of the owners known to the base table.
    static constexpr tgUInt4 constraintParamDataType = 6;
    static constexpr tgUInt4 constraintDataType = 8;

    tgValueTbl(tgDatabase* db, tgUInt4 extraMemberTables = 0);
    ~tgValueTbl() override;

    // The value table of db (data table 4), made or read on first use.
    static tgValueTbl* get(tgDatabase* db);

    tgUInt4 getSubType(tgUInt4 i) const { return (getFlags(i) & subTypeMask) >> subTypeShift; }
    bool isOwned(tgUInt4 i) const { return (getFlags(i) & ownedFlag) != 0; }
    void setOwned(tgUInt4 i, bool on);
    tgUInt4 getRow(tgUInt4 i) const { return getSubIndexMemTbl().get(i); }
    void setRow(tgUInt4 i, tgUInt4 row) { getSubIndexMemTbl().set(i, row); }
    // The sub-table of a kind, made when missing; base error 132 for a kind
    // this table cannot make.
    tgValueSubTbl* getValueSubTbl(tgUInt4 subtype);
    tgValueSubTbl* findValueSubTbl(tgUInt4 subtype) const
    {
        return static_cast<tgValueSubTbl*>(getSubTbl(subtype));
    }
    tgValue* getValue(tgUInt4 i) { return reinterpret_cast<tgValue*>(getObject(i)); }

    // ---- the protocol of the kinds
    // Begin-create on the database object; the time stamp for endCreate.
    tgUInt4 beginCreate();
    tgUInt4 preCreate(tgValueSubTypeEnum subtype);
    void postCreate(tgUInt4 index);
    void endCreate(tgUInt4 index, tgUInt4 timeStamp);
    void preModify(tgUInt4 index, tgValueModTypeEnum modType);
    void postModify(tgUInt4 index, tgValueModTypeEnum modType);
    void preDestroy(tgUInt4 index);
    void destroy(tgUInt4 index, int recurse);
    void destroy(tgUInt4 index) override { destroy(index, 1); }
    void saveUndo(tgUInt4 index, tgUInt4 code);
    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override;

    // ---- ownership
    // Marks value as owned by (ownerTbl, owner) / no longer owned.
    void takeOwnership(tgUInt4 value, tgUInt4 ownerTbl, tgUInt4 owner);
    void releaseOwnership(tgUInt4 value);
    bool getOwner(tgUInt4 index, int immediate, tgUInt4& ownerTbl, tgUInt4& ownerIndex);
    virtual void initOwners();
    bool ownersComputed() const;

    // ---- equality and copies
    // -1 (0xFFFFFFFF) stands for no value; otherTbl null means this table.
    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, const tgValueTbl* otherTbl) const;
    // Base error 106 for kinds that may not be copied into target.
    tgUInt4 copyTo(tgUInt4 index, tgValueTbl* target);
    static void checkCopyable(tgUInt4 subtype, bool sameTbl);

    // ---- data table overrides
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return getSubType(i); }
    tgUInt8 getSubDataID(tgUInt4 subtype) const override;
    void makeSubTbl(tgUInt4 subtype) override;
    void postRead() override;
    tgWriteCache* preWrite() override;
    void postWrite(tgWriteCache* cache) override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void detectFeatures() override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;
    void validateObjectPageTbl(tgUInt4 k) override;
    tgUInt8 calcVMSize() const override;

private:
    void setSlotType(tgUInt4 index);
    // After a read: every live value's kind is known and its sub-table entry
    // exists (base error 131 otherwise).
    void validateEntries();
    bool notify() const;

    tgIndexMemTbl freeList;
    tgValueOwnerTypeIndexMemTbl ownerTypeCol;
    tgValueOwnerIndexMemTbl ownerCol;
    bool computingOwners = false;
};

template <class Store>
tgUInt4 tgValueSubTbl::createEntry(tgValueSubTypeEnum subtype, const Store& store)
{
    tgValueTbl* vt = getValueTbl();
    const tgUInt4 ts = vt->beginCreate();
    const tgUInt4 i = vt->preCreate(subtype);
    const tgUInt4 row = alloc();
    vt->setRow(i, row);
    if constexpr (std::is_invocable_v<const Store&, tgUInt4, tgUInt4>) {
        store(row, i);
    } else {
        store(row);
    }
    vt->postCreate(i);
    vt->endCreate(i, ts);
    return i;
}

template <class Store>
void tgValueSubTbl::modifyEntry(tgUInt4 index, tgValueModTypeEnum modType, const Store& store)
{
    tgValueTbl* vt = getValueTbl();
    vt->preModify(index, modType);
    store(getRow(index));
    vt->postModify(index, modType);
}

// ---- handles of the kinds; Sub is a kind's sub-table class with its
// subtype and objectType.

// The sub-table of kind Sub in vt, made on first use.
template <class Sub>
Sub* tgValueSubTblOf(tgValueTbl* vt)
{
    return static_cast<Sub*>(vt->getValueSubTbl(Sub::subtype));
}

// A new value of kind Sub in the database of database (base errors 137, 12).
template <class Handle, class Sub, class... Content>
Handle* tgCreateValue(tgObject* database, const Content&... content)
{
    tgValueTbl* vt = tgValue::getTblOfDatabase(database);
    return static_cast<Handle*>(vt->getValue(tgValueSubTblOf<Sub>(vt)->create(content...)));
}

// The sub-table of a handle that must be a live value of kind Sub (base
// error 102). Getters check too: the row of a handle of another kind or of a
// destroyed value would address another table's entries, or lie past the
// end of this one.
template <class Sub>
Sub* tgCheckedValueSubTbl(const tgValue* v)
{
    v->checkKind(Sub::objectType);
    return tgValueSubTblOf<Sub>(v->getValueTbl());
}

}  // namespace Tesselgrid_4
