// Constraints: rules stored in a design, technology or wafer database. A
// constraint refers to a constraint definition (shared, counted on the
// database's definition entry), owns one value and an ordered list of
// constraint parameters, is hard or soft, has a name unique in its database
// (given, or "C__" and a number) and may carry an identifier and a
// description. All constraints of a database live in its data table 8; what
// a kind (simple, layer, layer pair, layer array) adds lives in the
// sub-table of its sub-type; parameters, identifiers and descriptions live
// in sparse columns.
#pragma once

#include "tgArray.h"
#include "tgConstraintGroupMem.h"
#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgNameRef.h"
#include "tgObject.h"
#include "tgSparseDataTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseVarArrayTbl.h"
#include "tgStringNameMemTbl.h"
#include "tgSubDataTbl.h"
#include "tgTypes.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

class tgConstraintCollection;
class tgConstraintDef;
class tgConstraintDefDBTbl;
class tgConstraintParamArray;
class tgConstraintParamTbl;
class tgString;
class tgUndoData;
class tgValue;

// What a modification of a constraint changed (values above 6 belong to
// the sub-tables of the kinds).
enum tgConstraintModTypeEnum : int {
    tgcSetHardConstraintModType = 2,
    tgcSetValueConstraintModType = 3,
    tgcSetParamsConstraintModType = 4,
    tgcSetIDConstraintModType = 5,
    tgcSetDescriptionConstraintModType = 6
};

enum tgConstraintSubTypeEnum {
    tgcSimpleConstraintSubType = 0,
    tgcLayerConstraintSubType = 1,
    tgcLayerPairConstraintSubType = 2,
    tgcLayerArrayConstraintSubType = 3
};

class tgConstraintSubType {
public:
    static constexpr tgUInt4 numValues = 4;
    // Object type of each sub-type.
    static tgUInt4 types[numValues];
    // Per object type (0 to 286): set for the four constraint types.
    static tgUInt1 validTypes[287];
};

class tgConstraint : public tgObject {
public:
    // Reading operations (no handle check).
    void getName(tgString& name) const;
    tgConstraintDef* getDef() const;
    tgValue* getValue() const;
    bool isHard() const;
    bool hasParams() const;
    void getParams(tgConstraintParamArray& params) const;
    // The stored text; the string is left as it is when none is stored.
    void getID(tgString& id) const;
    void getDescription(tgString& description) const;

    // Changing operations (base error 96 for a handle that is no
    // constraint).
    void setHard(int hard);
    // The old value is destroyed / returned alive and unowned (base errors
    // 102, 100, 105, 93).
    void setValue(tgValue* value);
    tgValue* replaceValue(tgValue* value);
    // Old parameters not in the new list are destroyed (base errors 85, 86,
    // 89).
    void setParams(const tgConstraintParamArray& params);
    // An empty text clears.
    void setID(const tgString& id);
    void setDescription(const tgString& description);
    // The constraint, its value and its parameters.
    void destroy();

    // Base error 96 unless the handle is a live constraint.
    void checkHandle() const;
    static bool isConstraintHandle(const tgObject* obj);
};

class tgConstraintV : public tgObjectV {
public:
    bool isConstraint() const override { return true; }
};

// The behaviour object of the constraint kind with object type T.
template <tgUInt4 T>
class tgConstraintKindV : public tgConstraintV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(T)); }
};

// The sparse columns of the constraint table.
class tgConstraintSparseTbl : public tgSparseDataTbl {
public:
    static constexpr tgUInt8 paramsID = 515;
    static constexpr tgUInt8 idID = 517;
    static constexpr tgUInt8 descriptionID = 518;

    explicit tgConstraintSparseTbl(tgDataTbl* owner);
    ~tgConstraintSparseTbl() override;

    tgSparseVarArrayTbl<unsigned int> params;
    tgSparseStringTbl id;
    tgSparseStringTbl description;
};

// The part of the constraint table particular to one kind.
class tgConstraintSubTbl : public tgSubDataTbl {
public:
    tgConstraintSubTbl(tgUInt8 id, tgIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
        : tgSubDataTbl(freeList, numMemTbls, id)
    {
    }
    ~tgConstraintSubTbl() override;
    // Appends the kind's data of a destruction record (kind 1) or of a
    // modification record of the kind (above 6).
    virtual void saveUndo(tgUInt4 index, tgUInt4 kind, tgUndoData* data) = 0;
    // Reads that data back and replays it: kind 1 re-creates the
    // constraint (the generic part of the record comes first).
    virtual void restoreUndo(tgUInt4 index, tgUInt4 kind, tgUndoMgr* mgr) = 0;
};

class tgConstraintTbl : public tgDataTbl, public tgValueOwnerTbl, public tgConstraintGroupConstraintInfo {
public:
    static constexpr tgUInt4 constraintDataType = 8;
    static constexpr tgUInt8 tocID = tgTableItem::constraintTbl;
    static constexpr tgUInt8 nameID = 512;
    static constexpr tgUInt8 defID = 513;
    static constexpr tgUInt8 valueID = 514;
    static constexpr tgUInt8 subDataID = 516;
    // Flag word: bit 0 hard, bits 1-2 the sub-type.
    static constexpr tgUInt2 hardFlag = 0x0001;
    static constexpr tgUInt2 subTypeMask = 0x0006;
    static constexpr tgUInt4 subTypeShift = 1;
    static const char* const autoNamePrefix;

    tgConstraintTbl(tgDatabase* db, tgUInt4 extraMemTbls = 0);
    ~tgConstraintTbl() override;

    // The constraint table of db: loaded, read from the file, or (create)
    // made; null when the database kind has none.
    static tgConstraintTbl* get(tgDatabase* db, int create);

    // ---- columns
    tgConstraintSubTypeEnum getSubType(tgUInt4 i) const
    {
        return static_cast<tgConstraintSubTypeEnum>((getFlags(i) & subTypeMask) >> subTypeShift);
    }
    bool isHard(tgUInt4 i) const { return (getFlags(i) & hardFlag) != 0; }
    tgUInt4 getDefIndex(tgUInt4 i) const { return defCol.get(i); }
    tgUInt4 getValueIndex(tgUInt4 i) const { return valueCol.get(i); }
    tgStringNameRef getNameRef(tgUInt4 i) const { return tgStringNameRef(nameCol.get(i)); }
    void getName(tgUInt4 i, tgString& name) const { nameCol.getName(i, name); }
    // The live constraint of that name, or 0xFFFFFFFF.
    tgUInt4 find(const tgString& name) const { return nameCol.find(name); }
    // The session index of entry i's definition (0xFFFFFFFF when unknown).
    tgUInt4 getSessionDefIndex(tgUInt4 i) const;
    tgConstraint* getConstraint(tgUInt4 i) { return reinterpret_cast<tgConstraint*>(getObject(i)); }
    tgConstraintSparseTbl* getConstraintSparseTbl(int create);
    // The sub-table of a sub-type, made when missing.
    tgConstraintSubTbl* getConstraintSubTbl(tgUInt4 subType);

    // ---- creation, modification, destruction
    tgUInt4 preCreate(tgConstraintSubTypeEnum subType, tgUInt4 value, tgUInt4 def, tgStringNameRef name, int hard,
                      tgUInt4 numParams, const tgUInt4* params);
    void preModify(tgUInt4 i, tgConstraintModTypeEnum kind);
    void postModify(tgUInt4 i, tgConstraintModTypeEnum kind);
    void setHard(tgUInt4 i, int hard);
    void setValue(tgUInt4 i, tgUInt4 value, int destroyOld);
    void setParams(tgUInt4 i, const tgConstraintParamArray& params);
    void setParams(tgUInt4 i, tgUInt4 count, const tgUInt4* params, int destroyOld);
    void updateParams(tgUInt4 i, tgUInt4 count, const tgUInt4* params, int destroyOld);
    void setID(tgUInt4 i, tgStringRef ref);
    void setDescription(tgUInt4 i, tgStringRef ref);
    void getID(tgUInt4 i, tgString& text) const;
    void getDescription(tgUInt4 i, tgString& text) const;
    bool hasParams(tgUInt4 i) const { return getNumParams(i) != 0; }
    tgUInt4 getNumParams(tgUInt4 i) const;
    void getParams(tgUInt4 i, tgArray<tgUInt4>& params) const;
    void getParams(tgUInt4 i, tgConstraintParamArray& params) const;
    // Whether some parameter of i has the definition of that parameter
    // type.
    bool hasParam(tgUInt4 i, tgUInt4 paramType) const;
    bool ownsParam(tgUInt4 i, tgUInt4 param) const;
    // 0, or the base error to report (86, 89); throws 85 itself.
    tgUInt4 validateParams(const tgConstraintParamArray& params) const;
    void destroy(tgUInt4 i, int destroyOwned);
    void destroy(tgUInt4 i) override { destroy(i, 1); }
    void destroyAll(tgUInt4 def);
    void destroyParamOwner(tgUInt4 param);
    tgUInt4 getFirstSameDef(tgUInt4 def) const;
    tgUInt4 getNextSameDef(tgUInt4 i) const;
    bool hasModifiedFeatureRev2();

    // ---- data table slots
    tgUInt8 calcVMSize() const override;
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return getSubType(i); }
    // Simple constraints' rows are filed under 516; the other kinds each
    // under an identifier of their own, so that no two sub-tables share an
    // item of the file.
    tgUInt8 getSubDataID(tgUInt4 k) const override { return k == 0 ? subDataID : subDataID + 1 + k; }
    void postRead() override;
    void restoreUndo(tgUInt4 i, tgUInt4 kind, tgUndoMgr* mgr) override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void detectFeatures() override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pages) override;
    void validateObjectPageTbl(tgUInt4 k) override;
    tgSparseDataTbl* allocSparseDataTbl() override;
    void makeSubTbl(tgUInt4 k) override;

    // ---- the operations the kinds and derived tables refine
    // The reference a new constraint of that name gets, or none when the
    // name is taken.
    virtual tgStringNameRef validateName(const tgString& name);
    // Whether this database may hold constraints of that object type.
    virtual bool isValidDatabase(tgUInt4 objectType) const;
    virtual tgUInt4 getConstraintCollCount(const tgConstraintCollection& c) const;
    virtual bool isConstraintCollEmpty(const tgConstraintCollection& c) const;
    virtual bool constraintCollIncludes(const tgConstraintCollection& c, const tgConstraint* constraint) const;
    virtual tgUInt4 initConstraintIter(tgUInt4 option, tgUInt4& state1, void*& state2);
    virtual tgUInt4 initConstraintIter(tgUInt4 option, tgUInt4 def, tgUInt4& state1, void*& state2, void*& table);
    virtual tgUInt4 getConstraintIterNext(tgUInt4 current, tgUInt4 option, tgUInt4& state1, void*& state2,
                                          void*& table);
    virtual tgUInt4 getConstraintIterNext(tgUInt4 current, tgUInt4 option, tgUInt4 def, tgUInt4& state1,
                                          void*& state2, void*& table);
    virtual void postCreate(tgUInt4 i, int markModified);
    virtual void preDestroy(tgUInt4 i, int markModified);
    virtual void saveUndo(tgUInt4 i, tgUInt4 kind);

    tgUInt4 getOwnedValue(tgUInt4 i) const override { return valueCol.get(i); }
    tgUInt4 getGroupConstraintSessionDef(tgUInt4 c) const override { return getSessionDefIndex(c); }
    bool isGroupConstraintHard(tgUInt4 c) const override { return isHard(c); }

    // What a definition table calls for an entry it drops on read.
    static void destroyConstraintsUsing(tgDataTbl* tbl, tgUInt4 def);
    // Installs the read-time conflict hooks of the definition tables.
    static void installHooks();

    bool isConflicted() const;
    tgUInt4 ownSlot() const;
    tgValueTbl* values() const;
    tgConstraintParamTbl* params(int create) const;
    tgConstraintDefDBTbl* defs(int create) const;

private:
    void setSlotType(tgUInt4 i);

    tgStringNameMemTbl nameCol;
    tgIndexMemTbl defCol;
    tgIndexMemTbl valueCol;
    // What preDestroy records of the entry being destroyed (its sparse
    // data goes before the record is written).
    tgArray<tgUInt4> destroyedParams;
    tgUInt8 destroyedID = ~0ull;
    tgUInt8 destroyedDescription = ~0ull;
    // The entry the last creation made (undo of a destruction).
    tgUInt4 lastCreated = tgNullIndex;

    friend class tgConstraintSubTbl;

public:
    tgUInt4 getLastCreated() const { return lastCreated; }
};

}  // namespace Tesselgrid_4
