// Handles and behaviour objects. A handle (tgObject*, or a pointer to a class
// derived from it) never points at a real object: it is the address of a slot
// byte in an object page (tgObjectPage.h). Everything it stands for follows
// from address arithmetic: the page gives the database, the data table and
// the first index; the slot's position gives the index, the slot's value the
// type (page type base + slot byte; 0 means no live object).
//
// Handle classes therefore have no data members and no virtual functions,
// and compute only on the handle's address as an integer. The type-dependent
// answers come from the behaviour object of the type (tgObjectV), kept in a
// process-wide array indexed by type number.
#pragma once

#include <cstdint>

#include "tgCollection.h"
#include "tgDomain.h"
#include "tgObjectPage.h"
#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgObject;
class tgConstraintGroup;
class tgGroup;
class tgGroupMember;
template <>
class tgCollection<tgGroup, tgObject>;
template <>
class tgCollection<tgGroupMember, tgObject>;
class tgAppDef;
template <>
class tgCollection<tgAppDef, tgObject>;

class tgObjectV {
public:
    tgObjectV() : dataTblIndex(tgNullIndex), subTblIndex(tgNullIndex) {}
    // The registry owns the behaviour objects and deletes replaced ones.
    virtual ~tgObjectV() = default;
    tgObjectV(const tgObjectV&) = delete;
    tgObjectV& operator=(const tgObjectV&) = delete;

    virtual tgType getType() const { return tgType(tgcUnknownType); }
    virtual tgDomain getDomain(const tgObject*) const { return tgDomain(tgcNoDomain); }
    virtual bool isTech() const { return false; }
    virtual bool isDesign() const { return false; }
    virtual bool isDM() const { return false; }
    virtual bool isDMData() const { return false; }
    virtual bool isWafer() const { return false; }
    virtual bool isSession() const { return false; }
    virtual bool isMultiDatabase() const { return false; }
    virtual bool isProp() const { return false; }
    virtual bool isGroup() const { return false; }
    virtual bool isGroupMember() const { return false; }
    virtual bool isAppObject() const { return false; }
    virtual bool isConstraint() const { return false; }
    virtual bool isConstraintGroup() const { return false; }
    virtual bool isConstraintGroupMem() const { return false; }
    virtual bool isConstraintGroupHeader() const { return false; }
    virtual bool isConstraintParam() const { return false; }
    virtual bool isFeature() const { return false; }
    virtual bool isViaVariant() const { return false; }
    virtual bool isValue() const { return false; }
    virtual bool isViaVariantHeader() const { return false; }

    // Registers v (which the registry then owns) as the behaviour object of
    // type; the array grows to 2 * type + 2 entries, new entries answering
    // as the base class. Called once per type at start-up.
    static void regObject(tgObjectV* v, tgUInt4 type, tgUInt4 dataTblIndex, tgUInt4 subTblIndex);

    // The behaviour object of type t; the base-class object for a type the
    // registry does not reach.
    static const tgObjectV* get(tgUInt4 t) { return t < numObjectVs ? objectVs[t] : &unknownV; }

    static tgObjectV** objectVs;
    static tgUInt4 numObjectVs;

    tgUInt4 dataTblIndex;
    tgUInt4 subTblIndex;

private:
    // Answers for types outside the registry (before start-up).
    static const tgObjectV unknownV;
};

class tgObject {
public:
    tgObject() = delete;
    tgObject(const tgObject&) = delete;
    tgObject& operator=(const tgObject&) = delete;
    // Handles are never deleted: tgError 119.
    ~tgObject() noexcept(false);
    static void operator delete(void*) {}

    // The handle's block is a live object block, its page is in use and its
    // slot byte is not 0. Reads nothing outside live blocks.
    bool isValid() const;

    tgType getType() const { return getV()->getType(); }
    tgDomain getDomain() const { return getV()->getDomain(this); }
    bool isDM() const { return getV()->isDM(); }
    bool isSession() const { return getV()->isSession(); }
    bool isProp() const { return getV()->isProp(); }
    bool isGroup() const { return getV()->isGroup(); }
    bool isGroupMember() const { return getV()->isGroupMember(); }
    bool isAppObject() const { return getV()->isAppObject(); }
    bool isConstraint() const { return getV()->isConstraint(); }
    bool isConstraintGroup() const { return getV()->isConstraintGroup(); }
    bool isConstraintGroupMem() const { return getV()->isConstraintGroupMem(); }
    bool isConstraintGroupHeader() const { return getV()->isConstraintGroupHeader(); }
    bool isConstraintParam() const { return getV()->isConstraintParam(); }
    bool isValue() const { return getV()->isValue(); }
    bool isViaVariant() const { return getV()->isViaVariant(); }
    bool isViaVariantHeader() const { return getV()->isViaVariantHeader(); }
    // For kinds that live in databases of several kinds, the test is asked
    // of the database object.
    bool isTech() const;
    bool isDesign() const;
    bool isDMData() const;
    bool isWafer() const;

    // The handle of the database object (base error 66 when the database
    // object has no type).
    tgObject* getDatabase() const;
    // The entry's has-properties flag (the property table is loaded first
    // when it is only in the file).
    bool hasProp() const;
    bool hasAssociate() const;
    // Whether the object holds a value of some application definition in
    // its domain.
    bool hasAppDef() const;
    // The application definitions whose values the object holds.
    tgCollection<tgAppDef, tgObject> getAppDefs() const;
    // True when the in-group bit is set and the object has a membership in
    // its own domain.
    bool inGroup() const;
    // True when the has-constraints bit is set and the object has a group
    // of the implicit constraint group definition.
    bool hasConstraintGroup() const;
    // The object's implicit constraint group, made when missing (base
    // errors 168 for a dead handle, 112 for an object whose table allows
    // no constraints).
    tgConstraintGroup* getConstraintGroup() const;
    // The groups the object belongs to, its memberships, and those of its
    // memberships that lead their groups (base error 23 for a database
    // object).
    tgCollection<tgGroup, tgObject> getGroupsOwnedBy() const;
    tgCollection<tgGroupMember, tgObject> getGroupMems() const;
    tgCollection<tgGroupMember, tgObject> getGroupLeaders() const;

    // Decoding, for the tables and collections.
    uintptr_t getAddress() const { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t getPageAddress() const { return getAddress() & tgObjectPageBase::mask; }
    tgUInt4 getSlotPos() const
    {
        return static_cast<tgUInt4>(getAddress() - getPageAddress() - tgObjectPageBase::headerSize);
    }
    tgUInt1 getSlotByte() const { return tgObjectPageBase::loadU1(getAddress()); }
    tgUInt4 getIndex() const
    {
        return tgObjectPageBase::loadU4(getPageAddress() + tgObjectPageBase::firstIndexOffset) + getSlotPos();
    }
    tgUInt2 getTypeBase() const
    {
        return tgObjectPageBase::loadU2(getPageAddress() + tgObjectPageBase::typeBaseOffset);
    }
    // Type number: type base + slot byte, 0 for a dead slot.
    tgUInt4 getTypeNumber() const
    {
        tgUInt1 b = getSlotByte();
        return b ? tgUInt4(getTypeBase()) + b : 0;
    }
    tgDatabase* getPageDatabase() const
    {
        return tgObjectPageBase::loadPtr<tgDatabase>(getPageAddress() + tgObjectPageBase::databaseOffset);
    }
    tgDataTbl* getDataTbl() const
    {
        return tgObjectPageBase::loadPtr<tgDataTbl>(getPageAddress() + tgObjectPageBase::dataTblOffset);
    }
    const tgObjectV* getV() const { return tgObjectV::get(getTypeNumber()); }
};

}  // namespace Tesselgrid_4
