#include "XmlEscape.h"

#include <cstring>

namespace tgCommon {

namespace {

struct Escape {
    const char* entity;
    const char* character;
};

// In the order applied.
const Escape s_decodeEscapes[] = {
    {"&#38;#60;", "<"}, {"&#38;#38;", "&"}, {"&quot;", "\""}, {"&#34;", "\""},
    {"&amp;", "&"},     {"&#38;", "&"},     {"&apos;", "'"},  {"&#39;", "'"},
    {"&lt;", "<"},      {"&#60;", "<"},     {"&gt;", ">"},    {"&#62;", ">"},
};

const Escape s_encodeEscapes[] = {
    {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"},
};

// Replaces every occurrence of from by to; the search goes on right after the
// inserted text (for decoding, one character after the replaced position).
void replaceAll(std::string& text, const char* from, const char* to)
{
    size_t fromLen = std::strlen(from);
    size_t toLen = std::strlen(to);
    size_t pos = 0;
    while ((pos = text.find(from, pos, fromLen)) != std::string::npos) {
        text.replace(pos, fromLen, to, toLen);
        pos += toLen;
    }
}

}  // namespace

XmlEscapeDecode::XmlEscapeDecode(const char* text) : m_text(text ? text : ""), m_converted(false)
{
    for (const Escape& e : s_decodeEscapes)
        replaceAll(m_text, e.entity, e.character);
    m_converted = true;
}

XmlEscapeEncode::XmlEscapeEncode(const char* text) : m_text(text ? text : ""), m_converted(false)
{
    for (const Escape& e : s_encodeEscapes)
        replaceAll(m_text, e.character, e.entity);
    m_converted = true;
}

}  // namespace tgCommon
