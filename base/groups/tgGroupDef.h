// Group definitions: the process-wide descriptions under which groups are
// made (allowed member types, allowed database kinds, built-in flag, flat or
// hierarchical). They live in the session's table and are copied into the
// table of every database that holds groups made under them.
#pragma once

#include "tgObjectDefTbl.h"
#include "tgSession.h"
#include "tgSubDataTbl.h"
#include "tgSubset.h"
#include "tgTypes.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

class tgString;
class tgGroupDefTbl;
class tgGroupDefDBTbl;

enum tgGroupPurposeTypeEnum {
    tgcUnrestrictedGroupPurposeType = 0,
    tgcDiffNetPairGroupPurposeType = 1,
    tgcMatchedNetGroupPurposeType = 2,
    tgcNetGroupPurposeType = 3,
    tgcNestedNetGroupPurposeType = 4,
    tgcSymmetricNetGroupPurposeType = 5
};

class tgGroupPurposeType {
public:
    static constexpr tgUInt4 numValues = 6;
    tgGroupPurposeType(tgGroupPurposeTypeEnum v = tgcUnrestrictedGroupPurposeType) : value(v) {}
    // Base error 193 for a name not in the table (case matters).
    explicit tgGroupPurposeType(const tgString& name);
    operator tgGroupPurposeTypeEnum() const { return value; }
    const tgString& getName() const;

private:
    tgGroupPurposeTypeEnum value;
};

enum tgGroupDefSubTypeEnum { tgcFlatGroupDefSubType = 0, tgcHierGroupDefSubType = 1 };

// The handle of a group definition (a session object).
class tgGroupDef : public tgSessionObject {
public:
    static tgGroupDef* find(const tgString& name);
    static tgGroupDef* get(tgGroupPurposeType purpose);

    bool isBuiltIn() const;
    // Base errors 194, 83, 196 ("GroupDef") and 225; nothing changes then.
    void destroy();
    // Drops the copy held by object's database when no group uses it (base
    // error 196 otherwise); nothing when that database holds no copy.
    void remove(tgObject* object);
    void getName(tgString& name) const;
    void getValidTypes(tgManagedTypeArray& types) const;
    void getValidDatabases(tgSubset<tgDBType>& dbTypes) const;

    tgGroupDefTbl* getGroupDefTbl() const;
    // Base error 194 unless the handle is a group definition.
    void checkHandle() const;
};

// Behaviour of the flat (285) and hierarchical (286) definition handles.
template <tgTypeEnum T>
class tgGroupDefV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(T); }
};

template <>
struct tgObjectDefTraits<tgGroupDef> : tgObjectDefSlotTraits<tgGroupDef, tgGroupDefTbl> {
    static constexpr tgUInt8 tocID = 38;
    static constexpr tgUInt4 defDataType = 16;
    static constexpr tgUInt4 userDataType = 1;
    // The group table destroys the groups made under a dropped copy; it
    // installs its operation here.
    static void (*s_destroyUsingDef)(tgDataTbl* groupTbl, tgUInt4 defRow);
};

// The sub-tables of a group-definition table: one row per definition of
// the sub-kind. In a file each is a base table followed by an empty item 512.
class tgGroupDefSubTbl : public tgSubDataTbl {
public:
    tgGroupDefSubTbl(tgUInt8 id, tgUInt4 numCols) : tgSubDataTbl(&freeList, numCols + 1, id)
    {
        addMemTbl(freeList, 1024, 0, 1, 0);
    }
    tgUInt4 getNumDataItems() const override { return tgSubDataTbl::getNumDataItems() + 1; }
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    bool isOwnItem(tgUInt8 id) const override { return id == 512; }

protected:
    tgIndexMemTbl freeList;
};

// Flat definitions keep nothing of their own.
class tgFlatGroupDefTbl : public tgGroupDefSubTbl {
public:
    static constexpr tgUInt8 subDataID = 784;
    tgFlatGroupDefTbl() : tgGroupDefSubTbl(subDataID, 0) {}
};

// Hierarchical definitions keep the rows of their allowed sub-group
// definitions (rows of the owning table; an empty list allows all).
class tgHierGroupDefTbl : public tgGroupDefSubTbl {
public:
    static constexpr tgUInt8 subDataID = 800;
    tgHierGroupDefTbl() : tgGroupDefSubTbl(subDataID, 1) { addMemTbl(list, 768, 1, 1, 0); }
    tgVarArrayMemTbl<tgUInt4> list;
};

// What both group-definition tables add: the sub-kind in flag bit 1, the
// recursive flag in bit 2, and the sub-table row of every definition.
class tgGroupDefRows {
public:
    static constexpr tgUInt2 subKindFlag = 0x0002;
    static constexpr tgUInt2 recursiveFlag = 0x0004;
    static tgUInt8 subDataID(tgUInt4 k) { return k ? tgHierGroupDefTbl::subDataID : tgFlatGroupDefTbl::subDataID; }
    // Sub-table k of t, made when missing.
    static tgGroupDefSubTbl* sub(tgDataTbl* t, tgUInt4 k);
    static void makeSub(tgDataTbl* t, tgUInt4 k);
    // Gives row i its sub-table row (after its sub-kind is set).
    static void allocSub(tgDataTbl* t, tgUInt4 i);
    static void freeSub(tgDataTbl* t, tgUInt4 i);
    // The allowed sub-group definitions of row i (empty for flat rows).
    static void getList(const tgDataTbl* t, tgUInt4 i, tgArray<tgUInt4>& rows);
    static void setList(tgDataTbl* t, tgUInt4 i, const tgUInt4* rows, tgUInt4 n);
    static tgGroupDefSubTypeEnum subKindOf(tgUInt2 flags)
    {
        return (flags & subKindFlag) ? tgcHierGroupDefSubType : tgcFlatGroupDefSubType;
    }
    static tgType typeOf(tgUInt2 flags)
    {
        return tgType(subKindOf(flags) == tgcHierGroupDefSubType ? tgcHierGroupDefType : tgcFlatGroupDefType);
    }
    static tgUInt2 withSubKind(tgUInt2 flags, tgType t)
    {
        return static_cast<tgUInt2>(t == tgType(tgcHierGroupDefType) ? (flags | subKindFlag) : (flags & ~subKindFlag));
    }
};

class tgGroupDefTbl : public tgObjectDefTbl<tgGroupDef> {
public:
    tgGroupDefTbl(tgDatabase* db, tgUInt4 slot);
    void initBuiltInHierTypes();

    static tgGroupDefTbl* get() { return static_cast<tgGroupDefTbl*>(tgObjectDefTbl<tgGroupDef>::get()); }

    tgUInt4 getDataType() const override { return tgObjectDefTraits<tgGroupDef>::defDataType; }
    tgType getRowType(tgUInt4 i) const override { return tgGroupDefRows::typeOf(getFlags(i)); }
    void setRowType(tgUInt4 i, tgType t) override { setFlags(i, tgGroupDefRows::withSubKind(getFlags(i), t)); }
    tgGroupDefSubTypeEnum getSubKind(tgUInt4 i) const { return tgGroupDefRows::subKindOf(getFlags(i)); }
    bool isRecursive(tgUInt4 i) const { return (getFlags(i) & tgGroupDefRows::recursiveFlag) != 0; }
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return getSubKind(i); }
    tgUInt8 getSubDataID(tgUInt4 k) const override { return tgGroupDefRows::subDataID(k); }
    void makeSubTbl(tgUInt4 k) override { tgGroupDefRows::makeSub(this, k); }
    // A hierarchical row gives back the references its list holds.
    void freeRow(tgUInt4 i) override;
    // Whether a group of definition subDef may be a member of a group of
    // definition def (rows of this table).
    bool isValidGroupType(tgUInt4 def, tgUInt4 subDef) const;

    // A new session row (no notification, no undo); its index.
    tgUInt4 preCreate(tgGroupDefSubTypeEnum subKind, tgStringRef name, const tgManagedType* types, tgUInt4 typeCount,
                      const tgUInt4* dbTypes, tgUInt4 dbTypeCount, int builtIn);
    // A new session definition with its create notifications (begin,
    // post unless the session carries the conflict flag, end); its row.
    // Hierarchical rows also take their list (each entry holds a reference
    // on the listed row) and the recursive flag.
    tgUInt4 create(tgGroupDefSubTypeEnum subKind, tgStringRef name, const tgManagedType* types, tgUInt4 typeCount,
                   const tgUInt4* dbTypes, tgUInt4 dbTypeCount, int builtIn, const tgUInt4* subDefs = nullptr,
                   tgUInt4 subDefCount = 0, int recursive = 0);
    // Base error 195 ("GroupDef" and the name) when the name is taken.
    void validateNewName(const tgString& name) const;
    // The built-in definitions of the library start-up (once per process).
    static void initialize();
    void initBuiltInTypes();
    // The first live row of that name, none when absent.
    tgUInt4 find(const tgString& name) const { return findByName(name); }
    tgUInt4 getUnrestrictedRow() const { return unrestrictedRow; }
    void setUnrestrictedRow(tgUInt4 r) { unrestrictedRow = r; }

private:
    tgUInt4 unrestrictedRow = tgNullIndex;
};

class tgGroupDefDBTbl : public tgObjectDefDBTbl<tgGroupDef> {
public:
    tgGroupDefDBTbl(tgDatabase* db, tgUInt4 slot);

    // The database's table: loaded, or made when create is set or it is in
    // the file; null for a database kind without one.
    static tgGroupDefDBTbl* get(tgDatabase* db, int create)
    {
        return tgObjectDefDBTbl<tgGroupDef>::getAs<tgGroupDefDBTbl>(db, create);
    }

    tgUInt4 getDataType() const override { return tgObjectDefTraits<tgGroupDef>::defDataType; }
    tgType getRowType(tgUInt4 i) const override { return tgGroupDefRows::typeOf(getFlags(i)); }
    void setRowType(tgUInt4 i, tgType t) override { setFlags(i, tgGroupDefRows::withSubKind(getFlags(i), t)); }
    tgGroupDefSubTypeEnum getSubKind(tgUInt4 i) const { return tgGroupDefRows::subKindOf(getFlags(i)); }
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return getSubKind(i); }
    tgUInt8 getSubDataID(tgUInt4 k) const override { return tgGroupDefRows::subDataID(k); }
    void makeSubTbl(tgUInt4 k) override { tgGroupDefRows::makeSub(this, k); }
    void freeRow(tgUInt4 i) override
    {
        tgGroupDefRows::freeSub(this, i);
        free(i);
    }
    tgUInt4 copyToSession(tgUInt4 i) const override;
    // The listed definitions are copied first when missing.
    tgUInt4 copyFromSession(tgUInt4 sessionRow, int) override;
    void saveUndoExtra(tgUInt4 i, tgUndoData* data) override;
    void restoreUndoExtra(tgUInt4 i, tgUndoMgr* mgr) override;
    // Hierarchical rows also compare their recursive flags and their lists,
    // position by position.
    bool isEqual(tgUInt4 a, tgUInt4 b, const tgBaseObjectDefTbl<tgGroupDef>* other) const override
    {
        return isEqualAt(a, b, other, 0);
    }

    // A new database row linked to sessionRow (no notification, no undo).
    tgUInt4 preCreate(tgGroupDefSubTypeEnum subKind, tgStringRef name, const tgManagedType* types, tgUInt4 typeCount,
                      const tgUInt4* dbTypes, tgUInt4 dbTypeCount, int builtIn, tgUInt4 sessionRow);

    // Flat and hierarchical definitions never compare equal.
    int cmpFlags(tgUInt2 a, tgUInt2 b) const override { return ((a ^ b) & tgGroupDefRows::subKindFlag) == 0; }
    void copyFlags(tgUInt2 from, tgUInt2& to) const override
    {
        to = static_cast<tgUInt2>((to & ~tgGroupDefRows::subKindFlag) | (from & tgGroupDefRows::subKindFlag));
    }
    // Conflicting copies are set aside and dropped after every other copy
    // is linked.
    void upgrade() override;

private:
    bool isEqualAt(tgUInt4 a, tgUInt4 b, const tgBaseObjectDefTbl<tgGroupDef>* other, tgUInt4 depth) const;
};

}  // namespace Tesselgrid_4
