// Tables of constraint definitions. Every database keeps one in slot 7: the
// session's (tgConstraintDefTbl) holds every definition the process knows,
// the built-in vocabulary included; a technology, design or wafer database
// keeps a copy of each definition its constraints use (tgConstraintDefDBTbl,
// tgConstraintDefDBTbl.h). Each entry has a name, three allowed lists (value
// types, object types, database types), a reference count and a flag word
// with the sub-type; what is particular to a sub-type lives in that
// sub-type's sub-table.
#pragma once

#include "tgArray.h"
#include "tgConstraintDefType.h"
#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgNameRef.h"
#include "tgStringMemTbl.h"
#include "tgSubDataTbl.h"
#include "tgSubset.h"
#include "tgTypes.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

class tgConstraintDefDBTbl;
class tgConstraintDefSubTbl;
class tgSessionData;
class tgString;
class tgUndoData;
class tgUndoMgr;

// The three allowed lists of a definition, as counted arrays.
struct tgConstraintDefLists {
    const tgUInt4* values = nullptr;
    tgUInt4 numValues = 0;
    const tgUInt4* objects = nullptr;
    tgUInt4 numObjects = 0;
    const tgUInt4* dbs = nullptr;
    tgUInt4 numDBs = 0;

    bool operator==(const tgConstraintDefLists&) const = default;
};

// The comparison of the sort in mergeArrays: 1, 0 or -1 as *a is greater
// than, equal to or less than *b (unsigned).
int compareIndices(const unsigned int* a, const unsigned int* b);
// Both inputs, sorted ascending, without repeated values.
void mergeArrays(const unsigned int* first, unsigned int numFirst, const unsigned int* second,
                 unsigned int numSecond, tgArray<unsigned int>& result);

class tgBaseConstraintDefTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 slot = 7;
    static constexpr tgUInt8 tocID = tgTableItem::constraintDefTbl;
    static constexpr tgUInt8 nameID = 512;
    static constexpr tgUInt8 valueTypesID = 513;
    static constexpr tgUInt8 objectTypesID = 514;
    static constexpr tgUInt8 dbTypesID = 515;
    static constexpr tgUInt8 refCountID = 516;
    // Flag word: built-in mark, the kind flag (symmetric layer pairs), the
    // sub-type in bits 2-3, the contributed mark.
    static constexpr tgUInt2 builtInFlag = 0x0001;
    static constexpr tgUInt2 kindFlag = 0x0002;
    static constexpr tgUInt2 subTypeMask = 0x000C;
    static constexpr tgUInt4 subTypeShift = 2;
    static constexpr tgUInt2 contributedFlag = 0x0010;

    tgBaseConstraintDefTbl(tgDatabase* db, tgUInt4 numExtraMembers, int persistent);

    // 0 when the definition allows both types (an empty list allows all),
    // else the message of the first failure: 93 value, 94 database.
    tgUInt4 validate(tgUInt4 index, tgType valueType, tgDBType dbType) const;
    void getValues(tgUInt4 index, tgSubset<tgType>& types) const;
    void getObjects(tgUInt4 index, tgSubset<tgType>& types) const;
    void getDBs(tgUInt4 index, tgSubset<tgDBType>& types) const;
    // Merge the subset into the list (sorted, without repeats); nothing is
    // marked modified, recorded or notified.
    void addObjects(tgUInt4 index, const tgSubset<tgType>& types);
    void addDBs(tgUInt4 index, const tgSubset<tgDBType>& types);
    // Same sub-type and the same value and database types, in any order.
    bool isMatching(tgUInt4 index, const tgSubset<tgType>& valueTypes, const tgSubset<tgDBType>& dbTypes,
                    tgConstraintDefSubType subType) const;
    // The first live entry of that name, or 0xFFFFFFFF (the string table
    // is made when missing; a text it lacks is answered without a scan).
    tgUInt4 find(const tgString& name);
    tgUInt4 findByRef(tgUInt8 nameRef) const;

    // A new entry (sub-type, name, lists, reference count 0); its index.
    // The caller allocates the sub-table row and runs postCreate.
    tgUInt4 preCreate(tgConstraintDefSubTypeEnum subType, tgStringRef name, const unsigned int* valueTypes,
                      unsigned int numValueTypes, const unsigned int* objectTypes, unsigned int numObjectTypes,
                      const unsigned int* dbTypes, unsigned int numDBTypes);
    // Replace a list, marking the entry modified first.
    virtual void setValidObjects(tgUInt4 index, tgUInt4 count, const tgUInt4* types);
    virtual void setDBTypes(tgUInt4 index, tgUInt4 count, const tgUInt4* types);
    // Merges the object and database types of otherIndex in other into this
    // entry (value types are never merged).
    void mergeValidObjAndDBs(tgUInt4 index, tgUInt4 otherIndex, const tgBaseConstraintDefTbl* other);

    // ---- entries
    tgConstraintDefSubTypeEnum getSubType(tgUInt4 i) const
    {
        return static_cast<tgConstraintDefSubTypeEnum>((getFlags(i) & subTypeMask) >> subTypeShift);
    }
    // The built-in or the contributed mark.
    bool isBuiltIn(tgUInt4 i) const { return (getFlags(i) & (builtInFlag | contributedFlag)) != 0; }
    bool hasBuiltInMark(tgUInt4 i) const { return (getFlags(i) & builtInFlag) != 0; }
    bool hasContributedMark(tgUInt4 i) const { return (getFlags(i) & contributedFlag) != 0; }
    void setFlag(tgUInt4 i, tgUInt2 flag, bool on)
    {
        setFlags(i, static_cast<tgUInt2>(on ? (getFlags(i) | flag) : (getFlags(i) & ~flag)));
    }
    tgUInt8 getNameRef(tgUInt4 i) const { return nameCol.get(i); }
    // Base error 222 when the reference names no string.
    void getName(tgUInt4 i, tgString& name) const;
    tgUInt4 getRefCount(tgUInt4 i) const { return refCountCol.get(i); }
    void addRef(tgUInt4 i, tgInt4 delta);
    // The raw lists (empty when absent).
    void getValueList(tgUInt4 i, tgArray<tgUInt4>& out) const { valueTypesCol.get(i, out); }
    void getObjectList(tgUInt4 i, tgArray<tgUInt4>& out) const { objectTypesCol.get(i, out); }
    void getDBList(tgUInt4 i, tgArray<tgUInt4>& out) const { dbTypesCol.get(i, out); }
    tgUInt4 getNumObjects(tgUInt4 i) const { return objectTypesCol.getCount(i); }
    tgUInt4 getNumDBs(tgUInt4 i) const { return dbTypesCol.getCount(i); }
    bool holdsDBTypes() const { return dbTypesCol.holdsData(); }

    // The sub-table of a sub-type, made when missing.
    tgConstraintDefSubTbl* subTbl(tgUInt4 subType);
    // The sub-table row of entry i (through the entry-to-row map).
    tgUInt4 getRow(tgUInt4 i) const { return getSubIndexMemTbl().get(i); }

    // ---- data table slots
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return getSubType(i); }
    tgUInt8 getSubDataID(tgUInt4 subType) const override;
    void makeSubTbl(tgUInt4 subType) override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pages) override;
    void validateObjectPageTbl(tgUInt4 k) override;
    tgUInt8 calcVMSize() const override;

protected:
    // Writes entry i's object type in the page table when there is one.
    void setSlotType(tgUInt4 i);
    void replaceList(tgVarArrayMemTbl<tgUInt4>& col, tgUInt4 i, const tgUInt4* types, tgUInt4 count);
    // The session entries' lists changed (the session table counts it).
    virtual void listsChanged() {}

    tgInternalStringMemTbl nameCol;
    tgVarArrayMemTbl<tgUInt4> valueTypesCol;
    tgVarArrayMemTbl<tgUInt4> objectTypesCol;
    tgVarArrayMemTbl<tgUInt4> dbTypesCol;
    tgIndexMemTbl refCountCol;
};

// The session's table: never written; keeps, per sub-type, the session
// index of each built-in type (none for types the data-model revision does
// not register), and in member 516 the number of database entries that
// stand for each definition.
class tgConstraintDefTbl : public tgBaseConstraintDefTbl {
public:
    explicit tgConstraintDefTbl(tgSessionData* session);

    // The session's table, made when missing (base error 228 before the
    // base library is started).
    static tgConstraintDefTbl* get();
    // The built-in and contributed registration (once per process).
    static void initialize();
    void initBuiltInTypes();

    using tgBaseConstraintDefTbl::preCreate;
    tgUInt4 preCreate(tgConstraintDefSubTypeEnum subType, tgStringRef name, const tgSubset<tgType>& valueTypes,
                      const tgSubset<tgType>& objectTypes, const tgSubset<tgDBType>& dbTypes);
    // Marks the session modified and tells the post-create observers
    // (unless the session carries the conflict flag).
    void postCreate(tgUInt4 index);
    // With the begin-, pre- and end-destroy notifications.
    void destroy(tgUInt4 index) override;

    // The session index of a built-in type, 0xFFFFFFFF when not registered.
    tgUInt4 getBuiltIn(tgConstraintDefSubTypeEnum subType, tgUInt4 type) const;
    void setBuiltIn(tgConstraintDefSubTypeEnum subType, tgUInt4 type, tgUInt4 index);
    // Raised whenever a session entry's object or database types change;
    // database tables compare it to know when to update their copies.
    tgUInt8 getListsVersion() const { return listsVersion; }

    tgUInt8 calcVMSize() const override;

protected:
    void listsChanged() override { listsVersion++; }

private:
    tgArray<tgUInt4> builtIns[tgConstraintDefSubType::numValues];
    tgUInt8 listsVersion = 1;
};

// One built-in definition as the start-up registration makes it.
struct tgConstraintDefBuiltIn {
    tgUInt4 type = 0;
    tgConstraintDefLists lists;
    // The symmetric flag (layer pairs) or the number of layers (arrays).
    tgUInt4 attr = 0;

    bool operator==(const tgConstraintDefBuiltIn&) const = default;
};

// The built-ins of a sub-type that one pass (built-in or contributed)
// registers at a data-model revision, in ascending type order.
void tgGetConstraintDefBuiltIns(tgConstraintDefSubTypeEnum subType, int contributed, tgUInt2 dataModelRev,
                                tgArray<tgConstraintDefBuiltIn>& out);

// The part of a definition table particular to one sub-type: one row per
// definition of the sub-type. Creation, the copies between a database's
// table and the session's, undo of a database entry's destruction and the
// comparison on read are the same for every sub-type but for the kind's own
// attribute (getAttr/setAttr).
class tgConstraintDefSubTbl : public tgSubDataTbl {
public:
    tgConstraintDefSubTbl(tgIndexBaseMemTbl* freeRows, tgUInt4 numMembers, tgUInt8 subTblID,
                          tgConstraintDefSubTypeEnum subType);

    tgConstraintDefSubTypeEnum getSubType() const { return subType; }
    tgBaseConstraintDefTbl* getOwnerTbl() const { return static_cast<tgBaseConstraintDefTbl*>(getOwner()); }

    // A definition in the session's table, with the create notifications;
    // its session index.
    tgUInt4 createInSession(tgStringRef name, const tgConstraintDefLists& lists, tgUInt4 attr);
    tgUInt4 createInSession(tgStringRef name, const tgSubset<tgType>& valueTypes, const tgSubset<tgType>& objectTypes,
                            const tgSubset<tgDBType>& dbTypes, tgUInt4 attr);
    // An entry of a database's table that stands for sessionIndex (the
    // creation is recorded for undo; nothing is notified); its index.
    tgUInt4 createInDB(tgStringRef name, const tgConstraintDefLists& lists, tgUInt4 attr, tgUInt4 sessionIndex);

    // Copies a database entry into the session (a new session definition);
    // its session index. Base error 222 for a name the database lacks.
    virtual tgUInt4 copyToSession(tgUInt4 index) const;
    // Copies a session definition into this database's table; its index.
    virtual tgUInt4 copyFromSession(tgUInt4 sessionIndex);
    // The registrations of the session's built-in types.
    virtual void initBuiltInTypes() { registerTypes(0); }
    virtual void initContributedTypes() { registerTypes(1); }
    // Appends the kind's attribute to a destruction record.
    virtual void saveUndo(tgUInt4 index, tgUInt4 kind, tgUndoData* data);
    // Reads the rest of a destruction record (after the sub-type) and
    // re-creates the entry.
    void restoreUndo(tgUInt4 index, tgUInt4 kind, tgUndoMgr* mgr);
    // Releases the row of a dropped entry (no undo, no notification).
    void onConflictFree(tgUInt4 index);
    // Same sub-type, same value types (as sets) and the same attribute.
    virtual bool isEqual(tgUInt4 index, tgUInt4 otherIndex, const tgBaseConstraintDefTbl* other) const;

    // The kind's attribute of entry i of the owning table.
    virtual bool hasAttr() const { return false; }
    virtual tgUInt4 getAttr(tgUInt4) const { return 0; }
    virtual void setAttr(tgUInt4, tgUInt4) {}

protected:
    void registerTypes(int contributed);
    // Allocates entry i's row and enters it in the owner's map.
    void allocRow(tgUInt4 i);

private:
    tgConstraintDefSubTypeEnum subType;
};

// The sub-tables of the kinds without an attribute of their own (simple
// and layer definitions).
class tgPlainConstraintDefTbl : public tgConstraintDefSubTbl {
public:
    tgPlainConstraintDefTbl(tgUInt8 subTblID, tgConstraintDefSubTypeEnum subType)
        : tgConstraintDefSubTbl(nullptr, 0, subTblID, subType)
    {
    }

    tgUInt4 create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,
                   const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes,
                   unsigned int numDBTypes);
    tgUInt4 create(tgStringRef name, const tgSubset<tgType>& valueTypes, const tgSubset<tgType>& objectTypes,
                   const tgSubset<tgDBType>& dbTypes);
    tgUInt4 create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,
                   const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes,
                   unsigned int numDBTypes, unsigned int sessionIndex);
};

class tgSimpleConstraintDefTbl : public tgPlainConstraintDefTbl {
public:
    static constexpr tgUInt8 subDataID = 517;
    tgSimpleConstraintDefTbl() : tgPlainConstraintDefTbl(subDataID, tgcSimpleConstraintDefSubType) {}
};

class tgLayerConstraintDefTbl : public tgPlainConstraintDefTbl {
public:
    static constexpr tgUInt8 subDataID = 518;
    tgLayerConstraintDefTbl() : tgPlainConstraintDefTbl(subDataID, tgcLayerConstraintDefSubType) {}
};

// The symmetric flag is bit 1 of the owning table's flag word.
class tgLayerPairConstraintDefTbl : public tgConstraintDefSubTbl {
public:
    static constexpr tgUInt8 subDataID = 519;
    tgLayerPairConstraintDefTbl() : tgConstraintDefSubTbl(nullptr, 0, subDataID, tgcLayerPairConstraintDefSubType)
    {
    }

    tgUInt4 isSymmetric(tgUInt4 index) const;
    tgUInt4 create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,
                   const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes,
                   unsigned int numDBTypes, int symmetric);
    tgUInt4 create(tgStringRef name, const tgSubset<tgType>& valueTypes, const tgSubset<tgType>& objectTypes,
                   const tgSubset<tgDBType>& dbTypes, int symmetric);
    tgUInt4 create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,
                   const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes,
                   unsigned int numDBTypes, int symmetric, unsigned int sessionIndex);

    bool hasAttr() const override { return true; }
    tgUInt4 getAttr(tgUInt4 i) const override { return isSymmetric(i); }
    void setAttr(tgUInt4 i, tgUInt4 v) override;
};

// The number of layers is a member of the sub-table (768), which also
// chains its free rows.
class tgLayerArrayConstraintDefTbl : public tgConstraintDefSubTbl {
public:
    static constexpr tgUInt8 subDataID = 520;
    static constexpr tgUInt8 numLayersID = 768;
    tgLayerArrayConstraintDefTbl();

    tgUInt4 getNumLayers(tgUInt4 index) const;
    tgUInt4 create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,
                   const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes,
                   unsigned int numDBTypes, unsigned int numLayers);
    tgUInt4 create(tgStringRef name, const tgSubset<tgType>& valueTypes, const tgSubset<tgType>& objectTypes,
                   const tgSubset<tgDBType>& dbTypes, unsigned int numLayers);
    tgUInt4 create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,
                   const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes,
                   unsigned int numDBTypes, unsigned int numLayers, unsigned int sessionIndex);

    bool hasAttr() const override { return true; }
    tgUInt4 getAttr(tgUInt4 i) const override { return getNumLayers(i); }
    void setAttr(tgUInt4 i, tgUInt4 v) override;

private:
    tgIndexMemTbl numLayers;
};

}  // namespace Tesselgrid_4
