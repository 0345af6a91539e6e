#pragma once

#include <string>

namespace tgCommon {

// Replaces the entities of the system's XML files by their characters. The
// entries of the entity table are applied one after another over the whole
// text, so a text that becomes an entity after an earlier replacement is
// decoded again by a later entry ("&amp;lt;" decodes to "<").
class XmlEscapeDecode {
public:
    explicit XmlEscapeDecode(const char* text);

    const std::string& getString() const { return m_text; }
    const char* str() const { return m_text.c_str(); }

private:
    std::string m_text;
    bool m_converted;
};

// Replaces & " ' < > by their entities, & first so that nothing is escaped
// twice.
class XmlEscapeEncode {
public:
    explicit XmlEscapeEncode(const char* text);

    const std::string& getString() const { return m_text; }
    const char* str() const { return m_text.c_str(); }

private:
    std::string m_text;
    bool m_converted;
};

}  // namespace tgCommon
