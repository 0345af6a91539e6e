// Constraint parameters: a parameter pairs a constraint parameter
// definition with one value of the definition's value type. Parameters live
// in data table 6 of the database of their value and own that value (its
// owned flag is set while the parameter holds it); a constraint may in turn
// own the parameter (flag bit 0 of the parameter), which then cannot be
// destroyed on its own. Each parameter counts once on its database
// definition entry (data table 5).
#pragma once

#include "tgArray.h"
#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgTypes.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

class tgConstraintParamDef;
class tgValue;

// What a modification of a parameter changed.
enum tgConstraintParamModTypeEnum : int {
    // The held value was replaced.
    tgcSetValueConstraintParamModType = 2
};

class tgConstraintParam : public tgObject {
public:
    // A parameter in the value's database (base errors 102, 100, 80, 84).
    static tgConstraintParam* create(const tgConstraintParamDef* def, tgValue* value);

    // A new unowned parameter with a copy of the value, in this database /
    // in the database of a database object (base errors 85, 106, 137, 12).
    tgConstraintParam* copy() const;
    tgConstraintParam* copyTo(tgObject* database) const;

    tgValue* getValue() const;
    // The previous value is destroyed (base errors 102, 100, 85, 105, 84).
    void setValue(tgValue* value);
    // The previous value stays in the database, unowned, and is returned.
    tgValue* replaceValue(tgValue* value);
    bool isOwned() const;
    // The session definition.
    tgConstraintParamDef* getDef() const;
    // Destroys the parameter and its value (base errors 85, 87).
    void destroy();

    // Base error 85 unless the handle is a live parameter.
    void checkHandle() const;
    static bool isParamHandle(const tgObject* obj);
};

class tgConstraintParamArray : public tgArray<tgConstraintParam*> {};

class tgConstraintParamV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcConstraintParamType); }
    bool isConstraintParam() const override { return true; }
};

class tgConstraintParamTbl : public tgDataTbl, public tgValueOwnerTbl {
public:
    static constexpr tgUInt4 paramDataType = 6;
    static constexpr tgUInt8 tocID = tgTableItem::constraintParamTbl;
    static constexpr tgUInt8 defID = 512;
    static constexpr tgUInt8 valueID = 513;
    // Flag word bit 0: owned by a constraint.
    static constexpr tgUInt2 ownedFlag = 0x0001;

    explicit tgConstraintParamTbl(tgDatabase* db);
    ~tgConstraintParamTbl() override;

    // The parameter table of db: loaded, read from the file, or (create)
    // made; null when the database kind has no such slot.
    static tgConstraintParamTbl* get(tgDatabase* db, int create);

    tgUInt4 getDefIndex(tgUInt4 i) const { return defCol.get(i); }
    tgUInt4 getValueIndex(tgUInt4 i) const { return valueCol.get(i); }
    bool isOwned(tgUInt4 i) const { return (getFlags(i) & ownedFlag) != 0; }
    void setOwned(tgUInt4 i, bool on)
    {
        setFlags(i, static_cast<tgUInt2>(on ? (getFlags(i) | ownedFlag) : (getFlags(i) & ~ownedFlag)));
    }
    tgConstraintParam* getParam(tgUInt4 i) { return reinterpret_cast<tgConstraintParam*>(getObject(i)); }
    // The session index of entry i's definition (0xFFFFFFFF when unknown).
    tgUInt4 getSessionDefIndex(tgUInt4 i) const;

    tgUInt4 create(tgUInt4 value, tgUInt4 defEntry);
    void postCreate(tgUInt4 i);
    void destroy(tgUInt4 i, int destroyValue);
    void destroy(tgUInt4 i) override { destroy(i, 1); }
    // Every parameter of a definition entry (owned ones through their
    // constraint).
    void destroyAll(tgUInt4 defEntry);
    // The hook the definition table calls for an entry it drops on read
    // (installed at start-up).
    static void destroyParamsOfEntry(tgDataTbl* paramTbl, tgUInt4 defEntry);
    tgUInt4 copyTo(tgUInt4 i, tgConstraintParamTbl* target);
    void setValue(tgUInt4 i, tgUInt4 value, int destroyOld);
    void preModify(tgUInt4 i, tgConstraintParamModTypeEnum kind);
    void postModify(tgUInt4 i, tgConstraintParamModTypeEnum kind);

    virtual void saveUndo(tgUInt4 i, tgUInt4 op);
    void restoreUndo(tgUInt4 i, tgUInt4 op, tgUndoMgr* mgr) override;
    void postRead() override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void detectFeatures() override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;
    void validateObjectPageTbl(tgUInt4 k) override;
    tgUInt8 calcVMSize() const override;

    tgUInt4 getOwnedValue(tgUInt4 i) const override { return valueCol.get(i); }

    // Whether the database's conflict flag silences notifications.
    bool isConflicted() const;

private:
    tgValueTbl* values() const;
    tgUInt4 ownSlot() const;

    tgIndexMemTbl defCol;
    tgIndexMemTbl valueCol;
};

// The table of a base data type in db: loaded, read from the file, or
// (create) made; null when the kind maps no slot to it.
tgDataTbl* tgConstraintModelTbl(tgDatabase* db, tgUInt4 dataType, int create);

// Puts value in entry i of an owner table's value column (the owner table
// sits in ownerSlot): the new value is taken into ownership, the old one
// released. The old value when it changed (the caller may destroy it once
// the change is announced), else 0xFFFFFFFF.
tgUInt4 tgReplaceOwnedValue(tgValueTbl* values, tgIndexMemTbl& col, tgUInt4 i, tgUInt4 value, tgUInt4 ownerSlot);

}  // namespace Tesselgrid_4
