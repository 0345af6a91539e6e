// Properties: named, typed values attached to one object of a database (the
// owner). Within one owner and one domain no two properties share a name.
// The handle classes hold no data; everything lives in the database's
// property table (tgPropTbl.h) and the value sub-table of each kind.
#pragma once

#include "tgCollection.h"
#include "tgDomain.h"
#include "tgObject.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgPropTbl;

// The kind of a property; its object type is 166 plus the kind.
enum tgPropSubTypeEnum {
    tgcIntPropSubType = 0,
    tgcIntRangePropSubType = 1,
    tgcFloatPropSubType = 2,
    tgcFloatRangePropSubType = 3,
    tgcStringPropSubType = 4,
    tgcAppPropSubType = 5,
    tgcDoublePropSubType = 6,
    tgcDoubleRangePropSubType = 7,
    tgcBooleanPropSubType = 8,
    tgcHierPropSubType = 9,
    tgcTimePropSubType = 10,
    tgcTimeRangePropSubType = 11,
    tgcEnumPropSubType = 12
};

constexpr tgUInt4 tgcFirstPropType = 166;
constexpr tgUInt4 tgcNumPropSubTypes = 13;

// The modification types told to property observers; 0, 1 and 7 name undo
// records only.
enum tgPropModTypeEnum : int {
    tgcCreatePropModType = 0,
    tgcDestroyPropModType = 1,
    tgcSetNamePropModType = 2,
    tgcSetValuePropModType = 3,
    tgcSetRangePropModType = 4,
    tgcMovePropModType = 5,
    tgcSetAppTypePropModType = 6,
    tgcMoveAllPropModType = 7
};

// Behaviour of every property kind: the stored domain, isProp.
class tgPropV : public tgObjectV {
public:
    tgDomain getDomain(const tgObject* obj) const override;
    bool isProp() const override { return true; }
};

// The behaviour object of the kind with object type T.
template <tgUInt4 T>
class tgPropKindV : public tgPropV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(T)); }
};

class tgProp : public tgObject {
public:
    // The owner's handle (the database object when the database owns it).
    tgObject* getOwner() const;
    void getName(tgString& name) const;
    // The value as text, through the kind's sub-table.
    void getValue(tgString& text) const;
    // Base error 16 for a handle that is not a live property, 17 when the
    // owner already has a property of that name (its own name included).
    void setName(const tgString& name);
    void destroy();
    // The property of that name on owner in the owner's domain; with
    // searchOtherDomains and an owner table of several domains, occurrence
    // falls back to block and block to module. Null when none.
    static tgProp* find(const tgObject* owner, const tgString& name, int searchOtherDomains);

    tgUInt4 getSubType() const;

    // A copy on owner, nested properties included / the property moved to
    // owner (a new one when owner lies in another database). Base errors
    // 16, 168, 18, 17 (owner has a property of this name) and 232 (owner is
    // this property or lies below it), all before anything changes.
    tgProp* copyTo(tgObject* owner) const;
    tgProp* moveTo(tgObject* owner);

    // For the kinds: base error 16 unless the handle is a live property of
    // object type t (any property kind for t = 0).
    void checkProp(tgUInt4 t) const;
    // For the kinds' create: base errors 168 (owner not live) and 18 (its
    // table takes no properties); then the owner's property table (made
    // when missing), index, table and domain.
    static tgPropTbl* checkOwner(const tgObject* owner, tgUInt4& ownerIndex, tgUInt4& ownerTbl,
                                 tgDomain& domain);
    tgPropTbl* getPropTbl() const;
};

// The properties of one object in its domain, head first.
template <>
class tgCollection<tgProp, tgObject> {
public:
    explicit tgCollection(const tgObject* owner);
    tgUInt4 getCount() const;
    bool isEmpty() const { return getCount() == 0; }
    bool includes(const tgProp* prop) const;

    tgPropTbl* getTbl() const { return tbl; }
    tgUInt4 getOwnerIndex() const { return ownerIndex; }
    tgUInt4 getOwnerTbl() const { return ownerTbl; }
    tgDomain getDomain() const { return domain; }

private:
    tgPropTbl* tbl;
    tgUInt4 ownerIndex;
    tgUInt4 ownerTbl;
    tgDomain domain;
};

template <>
class tgIter<tgProp> {
public:
    explicit tgIter(const tgCollection<tgProp, tgObject>& c);
    // The property at the position, null at the end.
    tgProp* getNext();
    // Back to the current head.
    void reset();

private:
    tgPropTbl* tbl;
    tgUInt4 position;
    tgUInt4 ownerIndex;
    tgUInt4 ownerTbl;
    tgDomain domain;
};

}  // namespace Tesselgrid_4
