// Small typed values exchanged between plug-ins and the libraries as
// components: Value<T> behind IValue<T> for characters, integers and texts,
// and TypeValue behind ITypeValue for an untyped pointer with a type name.
// Every value names its type and renders itself as a string component.
#pragma once

#include <cstdint>
#include <type_traits>

#include "IBase.h"
#include "IString.h"
#include "NString.h"
#include "PlugInBase.h"
#include "SPtr.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IStringValue = {
    {0x40, 0xa0, 0x87, 0x2b, 0xe2, 0x25, 0x5a, 0x45, 0x83, 0x8a, 0x19, 0x7d, 0x37, 0x48, 0x00, 0x09}};
inline constexpr tgCommon::Guid IID_ITypeValue = {
    {0xe3, 0x23, 0x7b, 0x8c, 0x31, 0x01, 0xbf, 0x4c, 0xbf, 0x2f, 0xad, 0xce, 0x5e, 0xcb, 0x4b, 0x13}};
inline constexpr tgCommon::Guid IID_ICharValue = {
    {0xa7, 0xdc, 0xe5, 0x01, 0xc2, 0xa6, 0x11, 0x4f, 0xa7, 0x71, 0xa4, 0x79, 0x8a, 0x80, 0xd6, 0x09}};
inline constexpr tgCommon::Guid IID_IByteValue = {
    {0x41, 0xf3, 0xf9, 0x87, 0x60, 0x8f, 0x35, 0x4f, 0x84, 0xc7, 0x4c, 0x98, 0x96, 0xa9, 0xbf, 0x3e}};
inline constexpr tgCommon::Guid IID_IInt2Value = {
    {0xd1, 0x91, 0x79, 0xb7, 0x80, 0x2d, 0x5b, 0x4c, 0x9c, 0xca, 0xbd, 0x19, 0xb9, 0x33, 0x3d, 0xc3}};
inline constexpr tgCommon::Guid IID_IUInt2Value = {
    {0x9f, 0xeb, 0x72, 0x96, 0xa1, 0x5a, 0x7b, 0x47, 0xbe, 0x33, 0x82, 0x08, 0x27, 0x7a, 0x65, 0x9f}};
inline constexpr tgCommon::Guid IID_IInt4Value = {
    {0x6b, 0xbc, 0xc4, 0x3f, 0xef, 0x2d, 0x8c, 0x44, 0x9d, 0x4d, 0x15, 0x5f, 0x05, 0x82, 0x3b, 0xea}};
inline constexpr tgCommon::Guid IID_IUInt4Value = {
    {0x3c, 0x60, 0xad, 0x62, 0x32, 0x41, 0x17, 0x41, 0x81, 0x79, 0xfd, 0xb9, 0xf0, 0xcc, 0xa0, 0x56}};
inline constexpr tgCommon::Guid IID_IInt8Value = {
    {0x29, 0x91, 0x7c, 0xb7, 0x76, 0x6f, 0x11, 0x4e, 0xb4, 0x77, 0x69, 0x6d, 0x2f, 0xf0, 0x69, 0x72}};
inline constexpr tgCommon::Guid IID_IUInt8Value = {
    {0xaf, 0x0b, 0xc7, 0x95, 0xe0, 0xa7, 0x08, 0x4a, 0x93, 0x20, 0xcc, 0xe9, 0xdd, 0x09, 0xc3, 0x27}};

// The interface identifier and type name of each value type.
template <class T>
struct ValueTraits;

#define TG_VALUE_TRAITS(type, guid, name)                                \
    template <>                                                          \
    struct ValueTraits<type> {                                           \
        static constexpr const tgCommon::Guid& iid() { return guid; }    \
        static constexpr const char* typeName() { return name; }         \
    };

TG_VALUE_TRAITS(char, IID_ICharValue, "char")
TG_VALUE_TRAITS(unsigned char, IID_IByteValue, "byte")
TG_VALUE_TRAITS(int16_t, IID_IInt2Value, "tgInt2")
TG_VALUE_TRAITS(uint16_t, IID_IUInt2Value, "tgUInt2")
TG_VALUE_TRAITS(int32_t, IID_IInt4Value, "tgInt4")
TG_VALUE_TRAITS(uint32_t, IID_IUInt4Value, "tgUInt4")
TG_VALUE_TRAITS(int64_t, IID_IInt8Value, "tgInt8")
TG_VALUE_TRAITS(uint64_t, IID_IUInt8Value, "tgUInt8")
TG_VALUE_TRAITS(const char*, IID_IStringValue, "string")

#undef TG_VALUE_TRAITS

template <class T>
class IValue : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == ValueTraits<T>::iid() || tgCommon::IBase::hasIid(iid);
    }

    // The type name ("string", "tgInt4", ...).
    virtual const char* getType() const = 0;
    // A new string component holding the value's text; the result owns the
    // one reference.
    virtual tgCommon::SPtr<tgCommon::IString> toString() const = 0;
    virtual T getValue() const = 0;
    virtual void setValue(T value) = 0;
};

typedef IValue<const char*> IStringValue;

// An untyped pointer with the name of its type.
class ITypeValue : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_ITypeValue || tgCommon::IBase::hasIid(iid);
    }

    // The type name it holds.
    virtual const char* getType() const = 0;
    // "<type name>:<pointer as the standard stream writes it>".
    virtual tgCommon::SPtr<tgCommon::IString> toString() const = 0;
    virtual void* getValue() const = 0;
    virtual void setValue(void* value) = 0;
};

// Decimal text of a number (a char value is its character).
tgCommon::SPtr<tgCommon::IString> valueText(int64_t value);
tgCommon::SPtr<tgCommon::IString> valueText(uint64_t value);
tgCommon::SPtr<tgCommon::IString> valueText(char value);

// A value component. Made with count 0; the party that hands it over takes
// the first reference, and it deletes itself at the last release.
template <class T>
class Value : public tgCommon::PlugInBase<IValue<T>> {
public:
    explicit Value(T value = T()) : m_value(value) {}

    const char* getType() const override { return ValueTraits<T>::typeName(); }
    tgCommon::SPtr<tgCommon::IString> toString() const override
    {
        if constexpr (std::is_same_v<T, char>)
            return valueText(m_value);
        else if constexpr (std::is_signed_v<T>)
            return valueText(static_cast<int64_t>(m_value));
        else
            return valueText(static_cast<uint64_t>(m_value));
    }
    T getValue() const override { return m_value; }
    void setValue(T value) override { m_value = value; }

private:
    T m_value;
};

// The text value owns a copy of its text.
template <>
class Value<const char*> : public tgCommon::PlugInBase<IStringValue> {
public:
    explicit Value(const char* text = nullptr) : m_text(text) {}

    const char* getType() const override;
    // The empty text when the value holds none, never a null component.
    tgCommon::SPtr<tgCommon::IString> toString() const override;
    // The text; the empty text when the value holds none.
    const char* getValue() const override;
    void setValue(const char* text) override;

private:
    tgCommon::NString m_text;
};

typedef Value<const char*> StringValue;

// Carries a pointer it does not own, with the name of its type.
class TypeValue : public tgCommon::PlugInBase<ITypeValue> {
public:
    TypeValue(const char* typeName, void* value) : m_typeName(typeName), m_value(value) {}

    const char* getType() const override;
    tgCommon::SPtr<tgCommon::IString> toString() const override;
    void* getValue() const override { return m_value; }
    void setValue(void* value) override { m_value = value; }

private:
    tgCommon::NString m_typeName;
    void* m_value;
};

}  // namespace tgPlugIn
