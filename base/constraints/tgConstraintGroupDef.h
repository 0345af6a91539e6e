// Constraint group definitions: what kind of constraint group an object may
// carry (name, allowed owner types, allowed database kinds, at most one
// group of the kind per database, built in or not). They live in the
// session's table (data type 17); every database whose groups use one keeps
// a copy, so that its file carries the definitions its groups need. A
// database's table also keeps, per definition, the hash table that finds the
// group of an owner, owner table and domain.
#pragma once

#include <vector>

#include "tgDomain.h"
#include "tgFileItems.h"
#include "tgHashTbl.h"
#include "tgObjectDefTbl.h"
#include "tgSession.h"
#include "tgSubset.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;
class tgConstraintGroupDefTbl;

// X(enumerator stem, name); a value's name is also its built-in
// definition's name.
#define TG_CONSTRAINT_GROUP_TYPE_LIST(X)                      \
    X(UserDefined, "tgUserDefined") X(Implicit, "tgImplicit") \
    X(Default, "tgDefault") X(Foundry, "tgFoundry")           \
    X(Taper, "tgTaper") X(InputTaper, "tgInputTaper")         \
    X(OutputTaper, "tgOutputTaper") X(Shielding, "tgShielding") \
    X(TransReflexive, "tgTransReflexive") X(Reflexive, "tgReflexive") \
    X(InterChild, "tgInterChild")

#define TG_CONSTRAINT_GROUP_TYPE_ENUMERATOR(stem, name) tgc##stem##ConstraintGroupType,
enum tgConstraintGroupTypeEnum { TG_CONSTRAINT_GROUP_TYPE_LIST(TG_CONSTRAINT_GROUP_TYPE_ENUMERATOR) };
#undef TG_CONSTRAINT_GROUP_TYPE_ENUMERATOR

class tgConstraintGroupType {
public:
    static constexpr tgUInt4 numValues = 11;
    tgConstraintGroupType(tgConstraintGroupTypeEnum v = tgcUserDefinedConstraintGroupType) : value(v) {}
    // Base error 199 for a name that is no value's (case matters).
    explicit tgConstraintGroupType(const tgString& name);
    operator tgConstraintGroupTypeEnum() const { return value; }
    const tgString& getName() const;

private:
    tgConstraintGroupTypeEnum value;
};

// The handle of a session definition (object type 272).
class tgConstraintGroupDef : public tgSessionObject {
public:
    // A user definition; base errors 195, 214 and 216, in that order.
    static tgConstraintGroupDef* create(const tgString& name, const tgManagedTypeArray& validTypes,
                                        const tgSubset<tgDBType>& validDatabases, int isUnique);
    static tgConstraintGroupDef* find(const tgString& name);
    static tgConstraintGroupDef* get(tgConstraintGroupType type);

    // Base errors 200, 83, 196 and 225, in that order.
    void destroy();
    // Drops the copy held by the database of object (base error 196 while
    // groups of that database use it); nothing when it holds none.
    void remove(tgObject* object);

    void getName(tgString& name) const;
    bool isBuiltIn() const;
    bool isUniqueInDB() const;
    // Base error 201 for a user definition.
    tgConstraintGroupType getConstraintGroupType() const;
    void getAllowedOwners(tgManagedTypeArray& types) const;
    void getAllowedDatabases(tgSubset<tgDBType>& dbTypes) const;

    // Base error 200 unless the handle is a live definition.
    void checkHandle() const;
};

class tgConstraintGroupDefV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcConstraintGroupDefType); }
};

template <>
struct tgObjectDefTraits<tgConstraintGroupDef>
    : tgObjectDefSlotTraits<tgConstraintGroupDef, tgConstraintGroupDefTbl> {
    static constexpr tgUInt8 tocID = tgTableItem::constraintGroupDefTbl;
    static constexpr tgUInt4 defDataType = 17;
    static constexpr tgUInt4 userDataType = 9;
    // The constraint group table destroys the groups of a dropped copy; it
    // installs its operation here.
    static void (*s_destroyUsingDef)(tgDataTbl* groupTbl, tgUInt4 defRow);
};

// What both definition tables add to the entry flags: the unique flag.
class tgConstraintGroupDefFlags {
public:
    static constexpr tgUInt2 uniqueFlag = 0x0002;
};

// The session's table.
class tgConstraintGroupDefTbl : public tgObjectDefTbl<tgConstraintGroupDef>, public tgConstraintGroupDefFlags {
public:
    tgConstraintGroupDefTbl(tgDatabase* db, tgUInt4 slot);

    // The session's table, made when missing (base error 228 before the
    // library is started).
    static tgConstraintGroupDefTbl* get()
    {
        return static_cast<tgConstraintGroupDefTbl*>(tgObjectDefTbl<tgConstraintGroupDef>::get());
    }
    // The eleven built-in definitions (once per process).
    static void initialize();
    void initBuiltInTypes();
    // A new definition with its create notifications; the unique flag is
    // set only after them.
    tgUInt4 create(tgStringRef name, const tgManagedTypeArray& owners, const tgSubset<tgDBType>& databases,
                   int unique, int builtIn);
    // Sets the flag here and on the entries of reconciled database tables
    // that copy this definition.
    void setUnique(tgUInt4 i, int unique);
    bool isUnique(tgUInt4 i) const { return (getFlags(i) & uniqueFlag) != 0; }
    tgUInt4 getDataType() const override { return tgObjectDefTraits<tgConstraintGroupDef>::defDataType; }

    tgUInt4 getImplicitRow() const { return implicitRow; }
    tgUInt4 getDefaultRow() const { return defaultRow; }
    tgUInt4 getFoundryRow() const { return foundryRow; }
    tgUInt4 getUserDefinedRow() const { return userDefinedRow; }

private:
    tgUInt4 implicitRow = tgNullIndex;
    tgUInt4 defaultRow = tgNullIndex;
    tgUInt4 foundryRow = tgNullIndex;
    tgUInt4 userDefinedRow = tgNullIndex;
};

// What the owner hash needs of the constraint group table: the stored key of
// each group. The constraint group table of a database implements it.
class tgConstraintGroupOwnerKeys {
public:
    virtual ~tgConstraintGroupOwnerKeys();
    virtual tgUInt4 getNumGroupEntries() const = 0;
    virtual bool isLiveGroup(tgUInt4 group) const = 0;
    // Whether the group has an owner object.
    virtual bool hasGroupOwner(tgUInt4 group) const = 0;
    virtual tgUInt4 getGroupOwner(tgUInt4 group) const = 0;
    virtual tgUInt4 getGroupOwnerTbl(tgUInt4 group) const = 0;
    virtual tgDomain getGroupOwnerDomain(tgUInt4 group) const = 0;
    // The group's entry in the database's definition table.
    virtual tgUInt4 getGroupDef(tgUInt4 group) const = 0;
};

// The groups of one definition, found by owner, owner table and domain.
class tgConstraintGroupHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    static constexpr tgUInt4 initialSize = 32;
    explicit tgConstraintGroupHashTbl(const tgConstraintGroupOwnerKeys& groups)
        : tgHashTbl<tgUInt4, tgSTPHashPolicy>(initialSize), groups(groups)
    {
    }
    ~tgConstraintGroupHashTbl() override;
    void hash(tgUInt4 group, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 group, const void* key) const override;
    // The group of that key, or none.
    tgUInt4 find(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain) const;
    // The one 32-bit word of a key, and its start slot and step.
    static tgUInt4 makeKey(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain);
    void hashKey(tgUInt4 key, tgUInt4& slot, tgUInt4& step) const;

private:
    const tgConstraintGroupOwnerKeys& groups;
};

// The owner hashes of a database table, one per definition entry: filled on
// first search, never written.
class tgContraintGroupHashTblMemTbl {
public:
    ~tgContraintGroupHashTblMemTbl() { clear(); }
    bool isFilled() const { return filled; }
    void setFilled() { filled = true; }
    tgConstraintGroupHashTbl* get(tgUInt4 i) const { return i < tbls.size() ? tbls[i] : nullptr; }
    void set(tgUInt4 i, tgConstraintGroupHashTbl* t);
    // Deletes entry i's table.
    void free(tgUInt4 i) { set(i, nullptr); }
    // Deletes every table and marks the column unfilled.
    void clear();
    tgUInt8 calcVMSize() const;

private:
    std::vector<tgConstraintGroupHashTbl*> tbls;
    bool filled = false;
};

// A database's table.
class tgConstraintGroupDefDBTbl : public tgObjectDefDBTbl<tgConstraintGroupDef>, public tgConstraintGroupDefFlags {
public:
    tgConstraintGroupDefDBTbl(tgDatabase* db, tgUInt4 slot);
    ~tgConstraintGroupDefDBTbl() override;

    // The database's table: loaded, or made (or loaded) when it exists in
    // the file or create is set; null for a kind without one.
    static tgConstraintGroupDefDBTbl* get(tgDatabase* db, int create)
    {
        return static_cast<tgConstraintGroupDefDBTbl*>(tgObjectDefDBTbl<tgConstraintGroupDef>::get(db, create));
    }
    tgUInt4 getDataType() const override { return tgObjectDefTraits<tgConstraintGroupDef>::defDataType; }

    // The copy of a built-in definition, or none; never adds.
    tgUInt4 findBuiltIn(tgConstraintGroupType type) const;
    tgUInt4 findImplicit() const;
    tgUInt4 findDefault() const;
    tgUInt4 findUserDefined() const;
    // The copy, added (undo recorded when undo is set) when missing.
    tgUInt4 getBuiltIn(tgConstraintGroupType type, int undo);
    tgUInt4 getImplicit();
    tgUInt4 getDefault(int undo);
    tgUInt4 getUserDefined();

    // A group starts or stops using definition entry def.
    void add(tgUInt4 def, tgUInt4 group);
    void remove(tgUInt4 def, tgUInt4 group);
    // The group of definition entry def for that owner, or none.
    tgUInt4 find(tgUInt4 def, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain);
    void initHashTbls();
    // The owner look-ups, built before threads read the database.
    void initDynamicData() override;

    void setUnique(tgUInt4 i, int unique);
    bool isUnique(tgUInt4 i) const { return (getFlags(i) & uniqueFlag) != 0; }
    // Unique on both sides only when both were.
    void mergeUnique(tgUInt4 i, tgUInt4 sessionIndex, tgConstraintGroupDefTbl* session);

    void destroy(tgUInt4 i) override;
    // Unites the owner types and database kinds, then the unique flags;
    // never fails.
    int merge(tgUInt4 i, tgUInt4 sessionIndex, tgBaseObjectDefTbl<tgConstraintGroupDef>* session) override;
    void copyFlags(tgUInt2 from, tgUInt2& to) const override
    {
        to = static_cast<tgUInt2>((to & ~uniqueFlag) | (from & uniqueFlag));
    }
    int cmpFlags(tgUInt2 a, tgUInt2 b) const override { return ((a ^ b) & uniqueFlag) == 0; }
    void onConflictFree(tgUInt4 i) override;
    // Entries or groups that moved make the owner hashes and cached
    // entries stale: they are dropped and found again on first use.
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    tgUInt8 calcVMSize() const override;

private:
    // The session entry of a kind (by name), none when absent.
    static tgUInt4 sessionRowOf(tgConstraintGroupType type);
    // The first copy of a session entry, none when absent.
    tgUInt4 findSessionCopy(tgUInt4 sessionRow) const { return sessionRow == tgNullIndex ? tgNullIndex : findCopyOf(sessionRow); }
    tgUInt4 getCached(tgUInt4& cache, tgConstraintGroupType type, int undo);
    const tgConstraintGroupOwnerKeys* groupKeys();
    void addToHash(tgUInt4 def, tgUInt4 group, const tgConstraintGroupOwnerKeys& keys);
    void dropCaches(tgUInt4 i);

    tgContraintGroupHashTblMemTbl hashTbls;
    tgUInt4 implicitEntry = tgNullIndex;
    tgUInt4 defaultEntry = tgNullIndex;
    tgUInt4 userDefinedEntry = tgNullIndex;
};

}  // namespace Tesselgrid_4
