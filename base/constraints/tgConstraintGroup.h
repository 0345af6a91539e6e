// Constraint groups: named, ordered sets of constraints and nested groups
// that apply to a whole database or to one object of it (their owner). Each
// group has a definition (what kind of group it is), an operator that says
// how its constraints combine and an override flag. All groups of a
// database live in its table of data type 9; the owner columns are sparse,
// since most groups belong to the database as a whole.
#pragma once

#include "tgCollection.h"
#include "tgConstraintGroupDef.h"
#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgIndexMemTbl.h"
#include "tgNameRef.h"
#include "tgObject.h"
#include "tgSparseDataTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgStringNameMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

template <class T>
class tgArray;
class tgConstraint;
class tgConstraintDef;
class tgConstraintGroupDef;
class tgConstraintGroupDefDBTbl;
class tgConstraintGroupMem;
class tgConstraintGroupMemTbl;
class tgConstraintGroupTbl;
class tgDefragmentMap;
class tgString;

// Modification kinds of groups; they are also the kinds of the group
// table's undo records.
enum tgConstraintGroupModTypeEnum : int {
    tgcCreateConstraintGroupModType = 0,
    tgcDestroyConstraintGroupModType = 1,
    tgcMoveAllConstraintGroupModType = 2
};

#define TG_CONSTRAINT_GROUP_OPERATOR_LIST(X) X(Precedence, "precedence") X(And, "and") X(Or, "or")

#define TG_CONSTRAINT_GROUP_OPERATOR_ENUMERATOR(stem, name) tgc##stem##ConstraintGroupOperator,
enum tgConstraintGroupOperatorEnum { TG_CONSTRAINT_GROUP_OPERATOR_LIST(TG_CONSTRAINT_GROUP_OPERATOR_ENUMERATOR) };
#undef TG_CONSTRAINT_GROUP_OPERATOR_ENUMERATOR

// How the constraints of a group combine.
class tgConstraintGroupOperator {
public:
    static constexpr tgUInt4 numValues = 3;
    tgConstraintGroupOperator(tgConstraintGroupOperatorEnum v = tgcPrecedenceConstraintGroupOperator) : value(v) {}
    // Base error 206 for a name that is no value's (case matters).
    explicit tgConstraintGroupOperator(const tgString& name);
    operator tgConstraintGroupOperatorEnum() const { return value; }
    const tgString& getName() const;

private:
    tgConstraintGroupOperatorEnum value;
};

// The handle of a group (object type 215).
class tgConstraintGroup : public tgObject {
public:
    // A group of the database's user-defined definition, no owner.
    static tgConstraintGroup* create(tgObject* database, const tgString& name, int override);
    static tgConstraintGroup* create(tgObject* database, const tgString& name, int override,
                                     tgConstraintGroupOperator op);
    // A group of def that belongs to the database as a whole.
    static tgConstraintGroup* create(tgObject* database, tgConstraintGroupDef* def, const tgString& name,
                                     int override, tgConstraintGroupOperator op);
    // The group of def for owner; its name is the definition's (when free)
    // for application definitions, automatic otherwise.
    static tgConstraintGroup* create(tgConstraintGroupDef* def, tgObject* owner, int override,
                                     tgConstraintGroupOperator op);
    static tgConstraintGroup* find(const tgConstraintGroupDef* def, const tgObject* owner);
    // localOnly: a group that the table finds in another database does not
    // count.
    static tgConstraintGroup* find(const tgObject* database, const tgString& name, int localOnly);
    static tgConstraintGroup* find(const tgObject* database, const tgString& name)
    {
        return find(database, name, 0);
    }

    // The constraints reached from the group (through nested groups and
    // headers); a null def means every definition. Defined with the
    // constraint collections.
    tgCollection<tgConstraint, tgConstraintGroup> getConstraints(const tgConstraintDef* def) const;
    // The members, in member order.
    tgCollection<tgConstraintGroupMem, tgConstraintGroup> getMembers() const;
    tgConstraintGroupDef* getDef() const;
    tgConstraintGroupOperator getOperator() const;
    bool override() const;
    void getName(tgString& name) const;
    // Null for a group of the database as a whole.
    tgObject* getOwner() const;
    // Destroys the group with its members.
    void destroy();

    // Base error 110 unless the handle is a live group.
    void checkHandle() const;
    tgConstraintGroupTbl* getGroupTbl() const;
};

class tgConstraintGroupV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcConstraintGroupType); }
    bool isConstraintGroup() const override { return true; }
};

// The operator column: the value, with "precedence" stored as none.
class tgOperatorMemTbl : public tgIndexBaseMemTbl {
public:
    ~tgOperatorMemTbl() override;
};

// How many members of the database refer to each group as a nested group;
// not stored: computed on first use and kept current afterwards.
class tgConstraintGroupRefCountMemTbl : public tgIndexMemTbl {
public:
    ~tgConstraintGroupRefCountMemTbl() override;
    void initData() override;
};

// The owner columns.
class tgConstraintGroupSparseTbl : public tgSparseDataTbl {
public:
    // ownerTypeDefault: the data type of the database's own table.
    tgConstraintGroupSparseTbl(tgDataTbl* owner, tgUInt4 ownerTypeDefault);
    ~tgConstraintGroupSparseTbl() override;

    tgSparseIndexTbl ownerIndex;
    tgSparseObjTypeMemTbl ownerType;
};

// The owner keys are those the definition table's owner hashes read.
class tgConstraintGroupTbl : public tgDataTbl, public tgConstraintGroupOwnerKeys {
public:
    static constexpr tgUInt4 groupDataType = 9;
    static constexpr tgUInt8 tocID = tgTableItem::constraintGroupTbl;
    // Column identifiers.
    static constexpr tgUInt8 nameID = 512;
    static constexpr tgUInt8 firstMemID = 513;
    static constexpr tgUInt8 ownerIndexID = 514;
    static constexpr tgUInt8 ownerTypeID = 515;
    static constexpr tgUInt8 refCountID = 516;
    static constexpr tgUInt8 defID = 517;
    static constexpr tgUInt8 operatorID = 518;
    // Entry flag bits.
    static constexpr tgUInt2 overrideFlag = 0x0001;
    static constexpr tgUInt2 ownedFlag = 0x0002;
    static constexpr tgUInt2 implicitFlag = 0x0004;
    static constexpr tgUInt4 domainShift = 3;
    static constexpr tgUInt2 domainMask = 0x0018;
    static constexpr tgUInt2 markFlag = 0x0020;
    static constexpr tgUInt2 defaultFlag = 0x0040;
    static constexpr tgUInt2 builtInFlag = 0x0080;
    static constexpr tgUInt2 groupFlagsMask = 0x00FF;

    explicit tgConstraintGroupTbl(tgDatabase* db);
    ~tgConstraintGroupTbl() override;

    // The table of a database: made when missing (get), or only when it is
    // loaded or in the file (find). Null for a kind without one.
    static tgConstraintGroupTbl* get(tgDatabase* db);
    static tgConstraintGroupTbl* find(tgDatabase* db);
    // The database's table of another data type, by its base data type.
    static tgDataTbl* findDataTblOf(tgDatabase* db, tgUInt4 dataType);
    // The database of a handle that must be a live database object (base
    // errors 137 and 12).
    static tgDatabase* databaseOf(const tgObject* database);

    // ---- columns
    tgUInt4 getFirstMem(tgUInt4 g) const { return firstMem.get(g); }
    void setFirstMem(tgUInt4 g, tgUInt4 m) { firstMem.set(g, m); }
    tgUInt4 getDefEntry(tgUInt4 g) const { return defCol.get(g); }
    tgConstraintGroupOperator getGroupOperator(tgUInt4 g) const;
    bool isOverride(tgUInt4 g) const { return (getFlags(g) & overrideFlag) != 0; }
    bool hasOwner(tgUInt4 g) const { return (getFlags(g) & ownedFlag) != 0; }
    bool isMarked(tgUInt4 g) const { return (getFlags(g) & markFlag) != 0; }
    tgDomain getOwnerDomain(tgUInt4 g) const
    {
        return tgDomain(static_cast<tgDomainEnum>((getFlags(g) & domainMask) >> domainShift));
    }
    tgUInt4 getOwnerIndex(tgUInt4 g) const;
    tgUInt4 getOwnerType(tgUInt4 g) const;
    tgStringNameMemTbl& getNameCol() { return nameCol; }
    const tgStringNameMemTbl& getNameCol() const { return nameCol; }
    void getGroupName(tgUInt4 g, tgString& name) const { nameCol.getName(g, name); }
    // The data type given to owners that are the database object.
    tgUInt4 getDatabaseOwnerType() const;
    // The owner's table (loaded when only in the file), null when none.
    tgDataTbl* getOwnerDataTbl(tgUInt4 ownerType) const;
    // The owner's handle, null without an owner.
    tgObject* getOwnerObject(tgUInt4 g) const;
    tgConstraintGroupDefDBTbl* getDefTbl(int create) const;
    // The session index of the group's definition, none when it has none.
    tgUInt4 getSessionDef(tgUInt4 g) const;

    // ---- creation, look-up, destruction
    tgUInt4 create(tgUInt4 definition, tgStringNameRef name, tgConstraintGroupOperator op, int override,
                   tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, int mark, int recordUndo);
    // find(database, name) of the handle: the table that holds the group
    // (null when none) and its index.
    static void find(tgDatabase* db, const tgString& name, tgUInt4& index, tgConstraintGroupTbl*& table,
                     int localOnly);
    virtual void postCreate(tgUInt4 index, int markModified) { tgDataTbl::postCreate(index, markModified); }
    using tgDataTbl::preDestroy;
    virtual void preDestroy(tgUInt4 index, int markModified) { tgDataTbl::preDestroy(index, markModified); }
    virtual void postDestroy(const tgString&) {}
    // The reference to store for a new group of that name; base error 113
    // when the name is taken.
    virtual tgStringNameRef validateName(const tgString& name) const;
    // The group of a definition (session index) for an owner.
    virtual void find(tgUInt4 definition, tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, tgUInt4& index,
                      tgConstraintGroupTbl*& table, int& found) const;
    // The group of a name.
    virtual void find(const tgString& name, tgUInt4& index, tgConstraintGroupTbl*& table, int& found) const;
    // validateName without the error: none when taken.
    tgStringNameRef validateDefName(const tgString& name) const;
    // The first group (in index order) of a session definition (none: any),
    // without an owner when unownedOnly is set; none when there is none.
    tgUInt4 getFirstConstraintGroup(tgUInt4 definition, tgUInt4 unownedOnly) const;
    void addToDef(tgUInt4 group, tgUInt4 definition);
    void removeFromDef(tgUInt4 group, tgUInt4 definition);
    // Destroys every group whose definition entry is definition.
    void destroyUsingDef(tgUInt4 definition);
    void destroy(tgUInt4 group) override;
    // Moves the module-domain groups of owner from (in table ownerType) to
    // owner to.
    void moveAll(tgUInt4 ownerType, tgUInt4 from, tgUInt4 to);
    // Whether owner (with its type) owns some group, other than a group of
    // definition entry skipDef in domain skipDomain.
    bool ownsGroup(tgUInt4 owner, tgUInt4 ownerType, tgUInt4 skipDef, tgDomain skipDomain);
    // Destroys the groups of entry i of table t in domain d (the generic
    // pre-destroy of every data table calls it for entries with groups).
    static void destroyOwned(tgDataTbl* t, tgUInt4 i, tgDomain d);

    // ---- reference counts (members that nest each group)
    void initRefCount();
    tgUInt4 getRefCount(tgUInt4 group);
    bool hasRefCounts() const { return refCount.holdsData(); }
    void addRefCount(tgUInt4 group, int delta);

    // ---- undo, reading, features
    void saveUndo(tgUInt4 group, tgUInt4 kind, tgUInt4 value);
    void restoreUndo(tgUInt4 group, tgUInt4 kind, tgUndoMgr* mgr) override;
    void postRead() override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void remapObjectDataTypes(const tgUInt4* map);
    void detectFeatures() override;
    void detectDbFeatures(const tgArray<tgUInt4>& ownerTypes) const;

    // ---- walks of the base collections
    // The members of the group in the iterator's owner slot: the walk goes
    // on in the member table.
    void getIterFirst(tgBaseIter& it) const override;
    // The next group in index order, of the session definition in the
    // iterator's extra word only (none: every group).
    void getIterNext(tgBaseIter& it) const override;

    // ---- owner keys
    tgUInt4 getNumGroupEntries() const override;
    bool isLiveGroup(tgUInt4 g) const override;
    bool hasGroupOwner(tgUInt4 g) const override;
    tgUInt4 getGroupOwner(tgUInt4 g) const override;
    tgUInt4 getGroupOwnerTbl(tgUInt4 g) const override;
    tgDomain getGroupOwnerDomain(tgUInt4 g) const override;
    tgUInt4 getGroupDef(tgUInt4 g) const override;

    tgSparseDataTbl* allocSparseDataTbl() override;
    tgUInt8 calcVMSize() const override;
    bool isConflicted() const;

protected:
    void setOwnerIndex(tgUInt4 g, tgUInt4 owner);
    void setOwnerType(tgUInt4 g, tgUInt4 type);
    tgConstraintGroupSparseTbl* ownerCols();
    // Base error 131 unless every group's member list holds live members of
    // that group and ends.
    void validateMemberLists(const tgConstraintGroupMemTbl* mems) const;
    // The database's entry of a session definition, copied in when absent.
    tgUInt4 defEntryOf(tgUInt4 sessionDef);

    tgStringNameMemTbl nameCol;
    tgIndexMemTbl firstMem;
    tgConstraintGroupRefCountMemTbl refCount;
    tgIndexMemTbl defCol;
    tgOperatorMemTbl opCol;
};

}  // namespace Tesselgrid_4
