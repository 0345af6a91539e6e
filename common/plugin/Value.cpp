#include "Value.h"

#include <sstream>
#include <string>

#include "StringImp.h"

namespace tgPlugIn {

namespace {

// A new string component holding a copy of text (the empty text for null).
tgCommon::SPtr<tgCommon::IString> newString(const char* text)
{
    return tgCommon::SPtr<tgCommon::IString>(new tgCommon::StringImp(text ? text : ""));
}

}  // namespace

tgCommon::SPtr<tgCommon::IString> valueText(int64_t value)
{
    return newString(std::to_string(value).c_str());
}

tgCommon::SPtr<tgCommon::IString> valueText(uint64_t value)
{
    return newString(std::to_string(value).c_str());
}

tgCommon::SPtr<tgCommon::IString> valueText(char value)
{
    const char text[2] = {value, '\0'};
    return newString(text);
}

const char* Value<const char*>::getType() const
{
    return ValueTraits<const char*>::typeName();
}

tgCommon::SPtr<tgCommon::IString> Value<const char*>::toString() const
{
    return newString(m_text.str());
}

const char* Value<const char*>::getValue() const
{
    const char* text = m_text.str();
    return text ? text : "";
}

void Value<const char*>::setValue(const char* text)
{
    m_text = text;
}

const char* TypeValue::getType() const
{
    const char* name = m_typeName.str();
    return name ? name : "";
}

tgCommon::SPtr<tgCommon::IString> TypeValue::toString() const
{
    std::ostringstream text;
    text << getType() << ':' << m_value;
    return newString(text.str().c_str());
}

}  // namespace tgPlugIn
