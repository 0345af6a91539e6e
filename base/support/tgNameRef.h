// The reference values that tables store in place of names and texts:
//   tgNameRef          32-bit: none (all ones), 2*i entry i of the name
//                      table, 2*n+1 the automatic name number n;
//   tgInternalNameRef  32-bit: the bare name-table index (all ones none);
//   tgStringRef        64-bit offset of a text in the string table (all
//                      ones and all ones minus one mean none);
//   tgStringNameRef    64-bit: 2*offset for a plain string name, 2*n+1 for
//                      the automatic name number n.
// Distinct types, so that the packers and table operations overload on them.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

template <class T>
class tgRefValue {
public:
    typedef T ValueType;
    static constexpr T none = T(~T(0));

    constexpr tgRefValue() : value(none) {}
    constexpr explicit tgRefValue(T value) : value(value) {}

    constexpr T getValue() const { return value; }
    void setValue(T v) { value = v; }
    constexpr bool isNone() const { return value == none; }
    constexpr operator T() const { return value; }

protected:
    T value;
};

class tgNameRef : public tgRefValue<tgUInt4> {
public:
    using tgRefValue::tgRefValue;
};

class tgInternalNameRef : public tgRefValue<tgUInt4> {
public:
    using tgRefValue::tgRefValue;
};

class tgStringRef : public tgRefValue<tgUInt8> {
public:
    using tgRefValue::tgRefValue;
};

class tgStringNameRef : public tgRefValue<tgUInt8> {
public:
    using tgRefValue::tgRefValue;
};

}  // namespace Tesselgrid_4
