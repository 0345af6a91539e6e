// Constraint parameter definitions: each names a kind of constraint
// parameter and fixes the value type its parameters hold. The session keeps
// the master list (the built-in and contributed definitions that start-up
// makes, one per tgConstraintParamType value at the index equal to that
// value, and the ones applications create); every design, technology and
// wafer database keeps, in its data table 5, one entry per definition its
// parameters use, tied to the session definition by name and counted
// against it.
#pragma once

#include "tgConstraintParamType.h"
#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgSession.h"
#include "tgStringMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDiskTOC;
class tgLongMapMemoryLoc;
class tgString;

// The handle of a session definition (object type 207).
class tgConstraintParamDef : public tgSessionObject {
public:
    static tgConstraintParamDef* find(const tgString& name);
    // The built-in or contributed definition of a type; null when the
    // application's data-model revision does not register that type.
    static tgConstraintParamDef* get(tgConstraintParamType type);
    // A user definition; base errors 81 (name taken) and 102 (not a value
    // type).
    static tgConstraintParamDef* create(const tgString& name, tgType valueType);

    void getName(tgString& name) const;
    tgType getValueType() const;
    bool isBuiltIn() const;
    // Base errors 80, 83, 82 and 225, in that order.
    void destroy();
    // Drops the entry of the database that object belongs to (base error 82
    // while parameters of that database use it).
    void remove(tgObject* object);

private:
    void checkHandle() const;
};

class tgConstraintParamDefV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcConstraintParamDefType); }
};

// Columns and look-ups of both tables.
class tgBaseConstraintParamDefTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 dataTblIndex = 5;
    static constexpr tgUInt8 tocID = tgTableItem::constraintParamDefTbl;
    static constexpr tgUInt8 nameID = 512;
    static constexpr tgUInt8 valueTypeID = 513;
    static constexpr tgUInt8 refCountID = 514;
    static constexpr tgUInt2 builtInFlag = 0x0001;
    static constexpr tgUInt2 contributedFlag = 0x0002;

    tgBaseConstraintParamDefTbl(tgDatabase* db, tgUInt4 extraCols, int persistent);

    // The first live entry of that name, none when absent (also when the
    // name is not in this database's strings).
    tgUInt4 find(const tgString& name) const;
    // Whether entry i here and entry j of other hold the same value type.
    bool isEqual(tgUInt4 i, tgUInt4 j, const tgBaseConstraintParamDefTbl* other) const
    {
        return getValueType(i) == other->getValueType(j);
    }
    // A new entry with name and value type, reference count 0.
    tgUInt4 preCreate(tgUInt8 name, tgUInt4 valueType);

    tgUInt8 getNameRef(tgUInt4 i) const { return nameCol.get(i); }
    // Base error 222 for a reference the string table rejects.
    void getName(tgUInt4 i, tgString& name) const;
    tgUInt4 getValueType(tgUInt4 i) const { return valueTypeCol.get(i); }
    tgUInt4 getRefCount(tgUInt4 i) const { return refCountCol.get(i); }
    void addRef(tgUInt4 i) { refCountCol.set(i, refCountCol.get(i) + 1); }
    void releaseRef(tgUInt4 i)
    {
        if (refCountCol.get(i))
            refCountCol.set(i, refCountCol.get(i) - 1);
    }
    bool isBuiltIn(tgUInt4 i) const { return (getFlags(i) & (builtInFlag | contributedFlag)) != 0; }
    tgUInt8 calcVMSize() const override;

protected:
    tgInternalStringMemTbl nameCol;
    tgIndexMemTbl valueTypeCol;
    tgIndexMemTbl refCountCol;
};

// The session's table (data table 5 of the session, never written).
class tgConstraintParamDefTbl : public tgBaseConstraintParamDefTbl {
public:
    explicit tgConstraintParamDefTbl(tgSessionData* session);

    // The session's table, made on first use (base error 228 before the
    // library is started).
    static tgConstraintParamDefTbl* get();
    // The built-in and contributed definitions (once per process).
    static void initialize();
    void initBuiltInTypes();
    void initContributedTypes();

    // A new definition with its create notifications.
    tgUInt4 create(tgUInt8 name, tgUInt4 valueType);
    void postCreate(tgUInt4 i);
    void destroy(tgUInt4 i) override;
    virtual tgConstraintParamDef* getDef(tgUInt4 i);
    // The definition of a built-in or contributed type, none when the
    // data-model revision did not register it.
    tgUInt4 getBuiltIn(tgUInt4 type) const { return type < numRegistered ? type : tgNullIndex; }

private:
    tgUInt4 numRegistered = 0;
};

// A database's table (data table 5 of design, technology and wafer
// databases).
class tgConstraintParamDefDBTbl : public tgBaseConstraintParamDefTbl {
public:
    static constexpr tgUInt8 sessionIndexID = 768;
    // Data table of the parameters that use the entries.
    static constexpr tgUInt4 paramDataTblIndex = 6;
    // The parameter table destroys the parameters of an entry dropped for
    // a read-time conflict; it installs its operation here.
    typedef void (*DestroyParamsFunc)(tgDataTbl* paramTbl, tgUInt4 entry);
    static DestroyParamsFunc s_destroyParams;

    explicit tgConstraintParamDefDBTbl(tgDatabase* db);

    // The database's table: loaded, or made when create is set or it is in
    // the file; null when the database has no such slot.
    static tgConstraintParamDefDBTbl* get(tgDatabase* db, int create);

    // The entry standing for session definition s, made when absent.
    tgUInt4 getDefIndex(tgUInt4 s);
    tgUInt4 findDefIndex(tgUInt4 s) const;
    tgUInt4 getSessionIndex(tgUInt4 i) const { return sessionIndexCol.get(i); }
    tgUInt4 create(tgUInt8 name, tgUInt4 valueType, tgUInt4 s);
    void postCreate(tgUInt4 i);

    void destroy(tgUInt4 i) override;
    virtual void saveUndo(tgUInt4 i, tgUInt4 op);
    void restoreUndo(tgUInt4 i, tgUInt4 op, tgUndoMgr* mgr) override;
    // Ties every entry to the session definition of its name (after a read).
    void postRead() override;
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    // Entries of contributed definitions take the contributed mark.
    void upgrade(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc);
    void detectFeatures() override;
    void prePurge() override;
    tgUInt8 calcVMSize() const override;

private:
    // Drops entry i, read with a name the session defines otherwise, and
    // the parameters that use it (no notification of theirs, no undo).
    void resolveConflict(tgUInt4 i, const tgString& name);

    tgIndexMemTbl sessionIndexCol;
};

}  // namespace Tesselgrid_4
