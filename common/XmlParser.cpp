#include "XmlParser.h"

#include <cctype>
#include <cstring>
#include <fstream>

#include "XmlEscape.h"

namespace tgCommon {

namespace {

const int32_t cMinCapacity = 10;

bool isLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isNameChar(int c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == ':' || c == '_';
}

bool equalNoCase(const char* a, const char* b, int32_t length)
{
    for (int32_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- XmlValue

XmlValue::XmlValue() : m_length(0), m_capacity(cMinCapacity), m_text(new char[cMinCapacity])
{
    m_text[0] = '\0';
}

XmlValue::XmlValue(const char* text) : m_length(0), m_capacity(0), m_text(nullptr)
{
    assign(text ? text : "", text ? static_cast<int32_t>(std::strlen(text)) : 0);
}

XmlValue::XmlValue(const XmlValue& other) : m_length(0), m_capacity(0), m_text(nullptr)
{
    assign(other.m_text, other.m_length);
}

XmlValue::~XmlValue()
{
    delete[] m_text;
}

void XmlValue::assign(const char* text, int32_t length)
{
    int32_t capacity = length + 1 > cMinCapacity ? length + 1 : cMinCapacity;
    char* buf = new char[capacity];
    std::memcpy(buf, text, length);
    buf[length] = '\0';
    delete[] m_text;
    m_text = buf;
    m_length = length;
    m_capacity = capacity;
}

XmlValue& XmlValue::operator+=(char c)
{
    if (m_length == m_capacity - 1) {
        char* buf = new char[m_capacity * 2];
        std::memcpy(buf, m_text, m_length + 1);
        delete[] m_text;
        m_text = buf;
        m_capacity *= 2;
    }
    m_text[m_length++] = c;
    m_text[m_length] = '\0';
    return *this;
}

XmlValue& XmlValue::operator=(const char* text)
{
    assign(text ? text : "", text ? static_cast<int32_t>(std::strlen(text)) : 0);
    return *this;
}

XmlValue& XmlValue::operator=(const XmlValue& other)
{
    if (*this != other)
        assign(other.m_text, other.m_length);
    return *this;
}

bool XmlValue::operator==(const XmlValue& other) const
{
    return m_length == other.m_length && equalNoCase(m_text, other.m_text, m_length);
}

bool XmlValue::operator==(const char* text) const
{
    if (!text)
        return false;
    size_t n = std::strlen(text);
    return n == static_cast<size_t>(m_length) && equalNoCase(m_text, text, m_length);
}

// --------------------------------------------------------------- XmlParser

XmlParser::XmlParser() : m_in(new std::ifstream), m_line(0) {}

XmlParser::~XmlParser()
{
    delete m_in;
}

XmlParser::Token XmlParser::getNextToken(XmlValue& value)
{
    value = "";
    std::istream& in = *m_in;
    for (;;) {
        int c = in.get();
        if (c == std::char_traits<char>::eof())
            return cTokEnd;
        switch (c) {
        case ' ':
        case '\t':
            continue;
        case '\n':
        case '\r':
            ++m_line;
            continue;
        case '"':
        case '\'': {
            const int quote = c;
            for (;;) {
                c = in.get();
                if (c == '\\')
                    c = in.get();
                else if (c == '\n' || c == '\r') {
                    in.unget();
                    c = std::char_traits<char>::eof();
                }
                else if (c == quote)
                    return cTokValue;
                if (c == std::char_traits<char>::eof()) {
                    in.clear(in.rdstate() & ~std::ios::failbit);
                    warning(cUnterminatedValue);
                    return cTokValue;
                }
                value += static_cast<char>(c);
            }
        }
        case '<':
            c = in.peek();
            if (c == '/') {
                in.get();
                value = "</";
                return cTokEndOpen;
            }
            if (c == '?') {
                in.get();
                value = "<?";
                return cTokXmlOpen;
            }
            value = "<";
            return cTokOpen;
        case '/':
        case '?':
            if (in.peek() == '>') {
                in.get();
                value = c == '/' ? "/>" : "?>";
                return c == '/' ? cTokEmptyClose : cTokXmlClose;
            }
            warning(cBadCharacter);
            continue;
        case '=':
            value = "=";
            return cTokEquals;
        case '>':
            value = ">";
            return cTokClose;
        default:
            if (isLetter(c)) {
                value += static_cast<char>(c);
                while (isNameChar(in.peek()))
                    value += static_cast<char>(in.get());
                return cTokName;
            }
            warning(cBadCharacter);
            continue;
        }
    }
}

bool XmlParser::expect(Token kind, XmlValue& value, Token& got)
{
    got = getNextToken(value);
    if (got == kind)
        return true;
    error(cSyntaxError);
    return false;
}

void XmlParser::parseTokens()
{
    XmlValue current;
    XmlValue value;
    XmlValue name;  // reset by every getNextToken, so the copy rule never applies
    for (;;) {
        Token got = cTokName;
        switch (getNextToken(value)) {
        case cTokEnd:
            return;
        case cTokOpen:
            if (expect(cTokName, name, got)) {
                beginOpenTag(name);
                current = name;
            }
            break;
        case cTokClose:
            endOpenTag();
            break;
        case cTokXmlOpen:
            got = getNextToken(name);
            if (got == cTokName && name == "xml") {
                beginXmlTag();
                current = name;
            } else {
                error(cSyntaxError);
            }
            break;
        case cTokXmlClose:
            if (current != "xml")
                error(cSyntaxError);
            endXmlTag();
            break;
        case cTokEndOpen:
            if (expect(cTokName, name, got)) {
                closeTag(name);
                expect(cTokClose, value, got);
            }
            break;
        case cTokEmptyClose:
            endOpenTag();
            closeTag(current);
            break;
        case cTokName: {
            const XmlValue attrName(value);
            if (expect(cTokEquals, value, got) && expect(cTokValue, value, got)) {
                XmlEscapeDecode decoded(value.str());
                attribute(attrName, XmlValue(decoded.str()));
            }
            break;
        }
        case cTokEquals:
        case cTokValue:
            error(cSyntaxError);
            break;
        }
        // A token consumed in place of an expected one may have been the end.
        if (got == cTokEnd)
            return;
    }
}

void XmlParser::parse(const char* fileName)
{
    m_in->open(fileName, std::ios::in | std::ios::binary);
    if (!m_in->is_open()) {
        m_in->clear();
        error(cOpenError);
        return;
    }
    m_line = 1;
    try {
        parseTokens();
    } catch (...) {
        m_in->close();
        m_in->clear();
        throw;
    }
    m_in->close();
    m_in->clear();
}

}  // namespace tgCommon
