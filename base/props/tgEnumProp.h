// Enumerated properties: a string value that must be one of the property's
// own list of allowed strings, fixed at creation (order and duplicates kept).
// The texts live once in the database's string table; the property stores
// references. A read-only collection gives the count and an iteration state.
#pragma once

#include "tgProp.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgEnumPropTbl;
class tgPropSubTbl;

// An iteration state over strings; the holder owns and deletes it.
class tgEnumIterState {
public:
    virtual ~tgEnumIterState() {}
    // Non-zero while a string was delivered into text.
    virtual int getNext(tgString& text) = 0;
    virtual void reset() = 0;
    // A new state over the same strings, at the first one.
    virtual tgEnumIterState* copy() const = 0;
};

// The allowed strings of one enumerated property, in order.
class tgEnumsInPropIterState : public tgEnumIterState {
public:
    tgEnumsInPropIterState(tgDatabase* database, tgObject* prop);
    int getNext(tgString& text) override;
    void reset() override { position = 0; }
    tgEnumIterState* copy() const override;

private:
    tgDatabase* database;
    tgObject* prop;
    tgEnumPropTbl* tbl;
    tgUInt4 propIndex;
    tgUInt4 position;
    // Read once, when the state is made.
    tgUInt4 count;
};

class tgEnumCollection {
public:
    tgEnumCollection(tgDatabase* database, tgObject* prop) : database(database), prop(prop) {}
    tgUInt4 getCount() const;
    int isEmpty() const { return getCount() == 0; }
    // A new state at the first string, owned by the caller.
    operator tgEnumIterState*() const { return new tgEnumsInPropIterState(database, prop); }

private:
    tgDatabase* database;
    tgObject* prop;
};

class tgEnumProp : public tgProp {
public:
    static constexpr tgUInt4 objectType = tgcFirstPropType + tgcEnumPropSubType;

    // Base errors 168, 18, then 38 when value is not in enums (an empty
    // list included), then 17 for a name in use.
    static tgEnumProp* create(tgObject* owner, const tgString& name, const tgString& value,
                              const tgStringArray& enums);
    using tgProp::getValue;
    // Base error 16 for a handle that is not a live enumerated property, 38
    // for a value outside the property's list.
    void setValue(const tgString& value);
    // Does not validate the handle.
    tgEnumCollection getEnums() const;
};

typedef tgPropKindV<tgEnumProp::objectType> tgEnumPropV;

tgPropSubTbl* tgMakeEnumPropSubTbl(tgDatabase* db);

}  // namespace Tesselgrid_4
