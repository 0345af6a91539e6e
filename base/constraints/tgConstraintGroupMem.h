// Members of constraint groups. A member refers to one object: a constraint
// of the group's database (data type 8), another group of that database (9)
// or a header (11) that stands for a group of another database. The members
// of a group form a singly linked list whose head the group keeps: explicit
// members first, then the implicit ones the database kinds add, which users
// may neither move nor destroy.
#pragma once

#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgConstraint;
class tgConstraintGroup;
class tgConstraintGroupMemTbl;
class tgConstraintGroupTbl;
class tgDefragmentMap;

// Modification kinds of members; also the kinds of their undo records.
enum tgConstraintGroupMemModTypeEnum : int {
    tgcCreateConstraintGroupMemModType = 0,
    tgcDestroyConstraintGroupMemModType = 1,
    tgcMoveAfterConstraintGroupMemModType = 2,
    tgcMoveToFirstConstraintGroupMemModType = 3
};

// What the member code reads of the database's constraint table; that
// table implements it.
class tgConstraintGroupConstraintInfo {
public:
    virtual ~tgConstraintGroupConstraintInfo();
    // The session index of constraint c's definition, none when unknown.
    virtual tgUInt4 getGroupConstraintSessionDef(tgUInt4 c) const = 0;
    virtual bool isGroupConstraintHard(tgUInt4 c) const = 0;
};

// The handle of a member (object type 216).
class tgConstraintGroupMem : public tgObject {
public:
    static tgConstraintGroupMem* create(tgConstraintGroup* group, tgConstraint* constraint, int atFirst);
    static tgConstraintGroupMem* create(tgConstraintGroup* group, tgConstraintGroup* member, int atFirst);

    // Base error 158 for an implicit member.
    void destroy();
    // Base error 157 for implicit members; 116 across groups.
    void moveToFirst();
    void moveAfter(tgConstraintGroupMem* previous);

    // The group holding the member.
    tgConstraintGroup* getConstraintGroup() const;
    // The constraint, group or header the member refers to.
    tgObject* getObject() const;
    bool isImplicit() const;

    // Base error 111 unless the handle is a live member.
    void checkHandle() const;
    tgConstraintGroupMemTbl* getMemTbl() const;
};

class tgConstraintGroupMemV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcConstraintGroupMemType); }
    bool isConstraintGroupMem() const override { return true; }
};

class tgConstraintGroupMemTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 memDataType = 10;
    static constexpr tgUInt4 constraintDataType = 8;
    static constexpr tgUInt4 groupDataType = 9;
    static constexpr tgUInt4 headerDataType = 11;
    static constexpr tgUInt8 tocID = tgTableItem::constraintGroupMemTbl;
    static constexpr tgUInt2 implicitFlag = 0x0001;

    explicit tgConstraintGroupMemTbl(tgDatabase* db);
    ~tgConstraintGroupMemTbl() override;

    // The table of a database: made when missing (get), or only when it is
    // loaded or in the file (find).
    static tgConstraintGroupMemTbl* get(tgDatabase* db);
    static tgConstraintGroupMemTbl* find(tgDatabase* db);
    // Destroys every member of db that refers to object of data type
    // objectTbl; nothing when db has no member table.
    static void destroyMembersOf(tgDatabase* db, tgUInt4 object, tgUInt4 objectTbl);

    // ---- columns
    tgUInt4 getNext(tgUInt4 m) const { return nextCol.get(m); }
    tgUInt4 getMemIndex(tgUInt4 m) const { return objectCol.get(m); }
    tgUInt4 getMemDataType(tgUInt4 m) const { return objectTblCol.get(m); }
    tgUInt4 getGroup(tgUInt4 m) const { return groupCol.get(m); }
    bool isImplicit(tgUInt4 m) const { return (getFlags(m) & implicitFlag) != 0; }
    tgConstraintGroupTbl* getGroupTbl() const;

    // ---- creation: create chooses the place (explicit members go behind
    // the last explicit one), createMem notifies and records undo, preCreate
    // inserts behind after (none: at the front).
    tgUInt4 create(tgUInt4 object, tgUInt4 objectTbl, tgUInt4 group, int atFirst, int implicit, int undo);
    tgUInt4 createMem(tgUInt4 object, tgUInt4 objectTbl, tgUInt4 group, tgUInt4 after, int implicit, int undo);
    tgUInt4 preCreate(tgUInt4 object, tgUInt4 objectTbl, tgUInt4 group, tgUInt4 after, int implicit);

    // ---- look-up
    // The first member from first on that refers to the object, or none.
    tgUInt4 find(tgUInt4 first, tgUInt4 object, tgUInt4 objectTbl) const;
    // The first constraint of a session definition found depth-first from
    // first (through nested groups and headers; each group is entered once),
    // hard ones only when hardOnly is set; null when none.
    tgConstraint* findSimple(tgUInt4 first, tgUInt4 sessionDef, int hardOnly) const;
    // The member before m in its group, none for the first.
    tgUInt4 getPrev(tgUInt4 m) const;
    // Whether the members of group (in this table's database) reach target
    // through nested groups, group itself included.
    bool reachesGroup(tgUInt4 group, tgUInt4 target) const;

    // ---- destruction and moves
    void destroy(tgUInt4 m) override;
    void destroy(tgUInt4 object, tgUInt4 objectTbl);
    void moveToFirst(tgUInt4 m);
    void moveAfter(tgUInt4 m, tgUInt4 previous);

    // Base error 115 when memberDb's kind may not be nested in this
    // database's groups.
    virtual void validateGroup(const tgDatabase* memberDb, tgUInt4 group, const tgConstraintGroupTbl* groups) const;

    // ---- undo, reading
    void saveUndo(tgUInt4 m, tgUInt4 op);
    void restoreUndo(tgUInt4 m, tgUInt4 op, tgUndoMgr* mgr) override;
    void postRead() override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void remapObjectDataTypes(const tgUInt4* map);

    // The walks of a group's members (follow the next column) and of a
    // header's members (scan for members of that header).
    void getIterNext(tgBaseIter& it) const override;
    tgUInt8 calcVMSize() const override;
    bool isConflicted() const;

private:
    void unlink(tgUInt4 m);
    void link(tgUInt4 m, tgUInt4 after);
    void checkMove(tgUInt4 m, tgUInt4 previous) const;
    void doMove(tgUInt4 m, tgUInt4 after, tgConstraintGroupMemModTypeEnum kind);
    // The next member referring to header h after position from.
    tgUInt4 nextOfHeader(tgUInt4 from, tgUInt4 h) const;

    tgIndexMemTbl nextCol;
    tgIndexMemTbl objectCol;
    tgIndexMemTbl objectTblCol;
    tgIndexMemTbl groupCol;
};

}  // namespace Tesselgrid_4
