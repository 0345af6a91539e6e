// The six property kinds that hold one plain value: integer, float, string,
// double, boolean and time. One handle template serves all six; each kind is
// described by a small trait (value type, argument type, subtype), and its
// value sub-table is the matching instance of one sub-table template.
#pragma once

#include "tgProp.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;

struct tgIntPropKind {
    typedef int Value;
    typedef int Arg;
    static constexpr bool isText = false;
    static constexpr tgPropSubTypeEnum subtype = tgcIntPropSubType;
};
struct tgFloatPropKind {
    typedef float Value;
    typedef float Arg;
    static constexpr bool isText = false;
    static constexpr tgPropSubTypeEnum subtype = tgcFloatPropSubType;
};
// The stored value is a reference into the database's string table.
struct tgStringPropKind {
    typedef tgUInt8 Value;
    typedef const tgString& Arg;
    static constexpr bool isText = true;
    static constexpr tgPropSubTypeEnum subtype = tgcStringPropSubType;
};
struct tgDoublePropKind {
    typedef double Value;
    typedef double Arg;
    static constexpr bool isText = false;
    static constexpr tgPropSubTypeEnum subtype = tgcDoublePropSubType;
};
// Any non-zero value is stored as true; reads give 0 or 1.
struct tgBooleanPropKind {
    typedef int Value;
    typedef int Arg;
    static constexpr bool isText = false;
    static constexpr tgPropSubTypeEnum subtype = tgcBooleanPropSubType;
};
// Seconds since the epoch (64-bit).
struct tgTimePropKind {
    typedef long Value;
    typedef long Arg;
    static constexpr bool isText = false;
    static constexpr tgPropSubTypeEnum subtype = tgcTimePropSubType;
};

template <class K>
class tgScalarProp : public tgProp {
public:
    static constexpr tgUInt4 objectType = tgcFirstPropType + K::subtype;

    // A new property on owner in the owner's domain (base errors 168, 18,
    // 17).
    static tgScalarProp* create(tgObject* owner, const tgString& name, typename K::Arg value);
    // Does not validate the handle.
    typename K::Value getValue() const
        requires(!K::isText);
    using tgProp::getValue;
    // Base error 16 unless the handle is a live property of this kind.
    void setValue(typename K::Arg value);
};

template <class K>
class tgScalarPropTbl;

typedef tgScalarProp<tgIntPropKind> tgIntProp;
typedef tgScalarProp<tgFloatPropKind> tgFloatProp;
typedef tgScalarProp<tgStringPropKind> tgStringProp;
typedef tgScalarProp<tgDoublePropKind> tgDoubleProp;
typedef tgScalarProp<tgBooleanPropKind> tgBooleanProp;
typedef tgScalarProp<tgTimePropKind> tgTimeProp;

typedef tgScalarPropTbl<tgIntPropKind> tgIntPropTbl;
typedef tgScalarPropTbl<tgFloatPropKind> tgFloatPropTbl;
typedef tgScalarPropTbl<tgStringPropKind> tgStringPropTbl;
typedef tgScalarPropTbl<tgDoublePropKind> tgDoublePropTbl;
typedef tgScalarPropTbl<tgBooleanPropKind> tgBooleanPropTbl;
typedef tgScalarPropTbl<tgTimePropKind> tgTimePropTbl;

typedef tgPropKindV<tgIntProp::objectType> tgIntPropV;
typedef tgPropKindV<tgFloatProp::objectType> tgFloatPropV;
typedef tgPropKindV<tgStringProp::objectType> tgStringPropV;
typedef tgPropKindV<tgDoubleProp::objectType> tgDoublePropV;
typedef tgPropKindV<tgBooleanProp::objectType> tgBooleanPropV;
typedef tgPropKindV<tgTimeProp::objectType> tgTimePropV;

// The value sub-table of a scalar kind (null for other subtypes).
class tgPropSubTbl;
tgPropSubTbl* tgMakeScalarPropSubTbl(tgUInt4 subtype, tgDatabase* db);

extern template class tgScalarProp<tgIntPropKind>;
extern template class tgScalarProp<tgFloatPropKind>;
extern template class tgScalarProp<tgStringPropKind>;
extern template class tgScalarProp<tgDoublePropKind>;
extern template class tgScalarProp<tgBooleanPropKind>;
extern template class tgScalarProp<tgTimePropKind>;

}  // namespace Tesselgrid_4
