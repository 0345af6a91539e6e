#pragma once

#include <cstdint>
#include <iosfwd>

namespace tgCommon {

// A name or text handed to the XML handlers. Comparison ignores letter case.
class XmlValue {
public:
    XmlValue();
    XmlValue(const char* text);
    XmlValue(const XmlValue& other);
    ~XmlValue();

    XmlValue& operator+=(char c);
    XmlValue& operator=(const char* text);
    // Copies other only when the two differ under the comparison below, so a
    // value equal but for letter case keeps its own text.
    XmlValue& operator=(const XmlValue& other);

    bool operator==(const XmlValue& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const XmlValue& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }

    const char* str() const { return m_text; }
    int32_t length() const { return m_length; }
    int32_t capacity() const { return m_capacity; }

private:
    void assign(const char* text, int32_t length);

    int32_t m_length;
    int32_t m_capacity;
    char* m_text;
};

// A tokenizer for the system's small XML files (elements with attributes and
// an optional declaration) that reports what it reads to overridable
// handlers. It reports problems only through error() and warning(); the
// default handlers ignore everything.
class XmlParser {
public:
    enum ErrorCode {
        cOpenError = 0,          // error: the file cannot be opened
        cBadCharacter = 1,       // warning: a character that starts no token
        cSyntaxError = 2,        // error: a token the grammar does not allow here
        cUnterminatedValue = 3   // warning: a quoted value cut by a line end or the input end
    };

    enum Token {
        cTokOpen = 0,        // "<"
        cTokClose = 1,       // ">"
        cTokXmlOpen = 2,     // "<?"
        cTokXmlClose = 3,    // "?>"
        cTokEndOpen = 4,     // "</"
        cTokEmptyClose = 5,  // "/>"
        cTokEquals = 6,      // "="
        cTokName = 7,        // a name
        cTokValue = 8,       // a quoted value, without its quotes
        cTokEnd = 9          // end of the input
    };

    XmlParser();
    virtual ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    virtual void error(ErrorCode) {}
    virtual void warning(ErrorCode) {}
    virtual void beginXmlTag() {}
    virtual void endXmlTag() {}
    virtual void beginOpenTag(const XmlValue&) {}
    virtual void endOpenTag() {}
    virtual void closeTag(const XmlValue&) {}
    virtual void attribute(const XmlValue&, const XmlValue&) {}

    // Reads the file and calls the handlers. An exception thrown by a handler
    // closes the file and passes on.
    void parse(const char* fileName);

    // Reads the next token of the open input; value receives its text.
    Token getNextToken(XmlValue& value);

    int32_t getLineNumber() const { return m_line; }

private:
    void parseTokens();
    // Reads the next token and reports cSyntaxError when it is not of the
    // expected kind; returns whether it was.
    bool expect(Token kind, XmlValue& value, Token& got);

    std::ifstream* m_in;
    int32_t m_line;
};

}  // namespace tgCommon
