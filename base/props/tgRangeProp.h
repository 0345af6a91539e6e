// The four range property kinds: a number stored with an inclusive lower and
// upper bound (integer, float, double, time). The public operations refuse a
// value outside its bounds (base error 36 for integer and time, 37 for float
// and double); table-level writes (undo, copies) store without the check.
#pragma once

#include "tgProp.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

struct tgIntRangePropKind {
    typedef int Value;
    static constexpr tgPropSubTypeEnum subtype = tgcIntRangePropSubType;
};
struct tgFloatRangePropKind {
    typedef float Value;
    static constexpr tgPropSubTypeEnum subtype = tgcFloatRangePropSubType;
};
struct tgDoubleRangePropKind {
    typedef double Value;
    static constexpr tgPropSubTypeEnum subtype = tgcDoubleRangePropSubType;
};
// Seconds since the epoch (64-bit).
struct tgTimeRangePropKind {
    typedef long Value;
    static constexpr tgPropSubTypeEnum subtype = tgcTimeRangePropSubType;
};

template <class K>
class tgRangeProp : public tgProp {
public:
    typedef typename K::Value Value;
    static constexpr tgUInt4 objectType = tgcFirstPropType + K::subtype;

    // The range check comes first (36 or 37), then the owner checks (168,
    // 18) and the name (17).
    static tgRangeProp* create(tgObject* owner, const tgString& name, Value lowerBound, Value value,
                               Value upperBound);
    // Do not validate the handle.
    Value getValue() const;
    Value getLowerBound() const;
    Value getUpperBound() const;
    using tgProp::getValue;
    // Base error 16 unless the handle is a live property of this kind; a
    // refused value changes and notifies nothing.
    void setValue(Value value);
    void set(Value lowerBound, Value value, Value upperBound);
};

template <class K>
class tgRangePropTbl;

typedef tgRangeProp<tgIntRangePropKind> tgIntRangeProp;
typedef tgRangeProp<tgFloatRangePropKind> tgFloatRangeProp;
typedef tgRangeProp<tgDoubleRangePropKind> tgDoubleRangeProp;
typedef tgRangeProp<tgTimeRangePropKind> tgTimeRangeProp;

typedef tgRangePropTbl<tgIntRangePropKind> tgIntRangePropTbl;
typedef tgRangePropTbl<tgFloatRangePropKind> tgFloatRangePropTbl;
typedef tgRangePropTbl<tgDoubleRangePropKind> tgDoubleRangePropTbl;
typedef tgRangePropTbl<tgTimeRangePropKind> tgTimeRangePropTbl;

typedef tgPropKindV<tgIntRangeProp::objectType> tgIntRangePropV;
typedef tgPropKindV<tgFloatRangeProp::objectType> tgFloatRangePropV;
typedef tgPropKindV<tgDoubleRangeProp::objectType> tgDoubleRangePropV;
typedef tgPropKindV<tgTimeRangeProp::objectType> tgTimeRangePropV;

// The value sub-table of a range kind (null for other subtypes).
class tgPropSubTbl;
tgPropSubTbl* tgMakeRangePropSubTbl(tgUInt4 subtype);

extern template class tgRangeProp<tgIntRangePropKind>;
extern template class tgRangeProp<tgFloatRangePropKind>;
extern template class tgRangeProp<tgDoubleRangePropKind>;
extern template class tgRangeProp<tgTimeRangePropKind>;

}  // namespace Tesselgrid_4
