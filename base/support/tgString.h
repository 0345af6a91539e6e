// The string value type of the interface: a NUL-terminated byte text in an
// owned buffer whose capacity (counting the NUL) is kept; the length is
// counted when needed. Texts are bytes: comparisons are byte-wise.
#pragma once

#include <cstdarg>

#include "tgArray.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString {
public:
    tgString();
    tgString(const char* text);
    // Empty text with capacity size (at least 1).
    explicit tgString(tgUInt4 size);
    explicit tgString(unsigned long size) = delete;
    tgString(const tgString& other);
    ~tgString();

    tgString& operator=(char c);
    tgString& operator=(const char* text);
    tgString& operator=(const tgString& other);
    tgString& operator+=(char c);
    tgString& operator+=(const char* text);
    tgString& operator+=(const tgString& other);

    tgUInt4 getLength() const;
    tgUInt4 getSize() const { return size; }
    bool isEmpty() const { return buffer[0] == '\0'; }
    operator const char*() const { return buffer; }
    const char* getData() const { return buffer; }

    int toInt() const;
    double toDouble() const;

    // Position of the first c at or after start, else the length.
    tgUInt4 index(char c, tgUInt4 start = 0) const;
    // Position of the first occurrence of pattern at or after start, else the
    // length; an empty pattern is found at start.
    tgUInt4 substr(const tgString& pattern, tgUInt4 start = 0) const;

    void toUpper();
    void toLower();

    // printf-style formatting replacing the text; the buffer grows until the
    // whole text fits, the text is never cut.
    void vformat(const char* format, va_list args);
    void format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void format(tgUInt4 size, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Direct writers (the name spaces) grow the buffer themselves.
    char* getBuffer() { return buffer; }
    // Sets the capacity to newSize, keeping the text that fits (at least 1).
    void setSize(tgUInt4 newSize);

private:
    void reserveExact(tgUInt4 newSize);

    tgUInt4 size;
    char* buffer;
};

tgString operator+(const tgString& a, const tgString& b);

bool operator==(const tgString& a, const tgString& b);
bool operator!=(const tgString& a, const tgString& b);
bool operator<(const tgString& a, const tgString& b);
bool operator>(const tgString& a, const tgString& b);
bool operator<=(const tgString& a, const tgString& b);
bool operator>=(const tgString& a, const tgString& b);
bool operator==(const tgString& a, const char* b);
bool operator!=(const tgString& a, const char* b);
bool operator<(const tgString& a, const char* b);
bool operator>(const tgString& a, const char* b);
bool operator<=(const tgString& a, const char* b);
bool operator>=(const tgString& a, const char* b);
bool operator==(const char* a, const tgString& b);
bool operator!=(const char* a, const tgString& b);
bool operator<(const char* a, const tgString& b);
bool operator>(const char* a, const tgString& b);
bool operator<=(const char* a, const tgString& b);
bool operator>=(const char* a, const tgString& b);

// Compares two texts: exactly when ignoreCase is false, otherwise ignoring
// the case of ASCII letters. Null compares equal only to null.
bool tgStrIsEqual(const char* a, const char* b, bool ignoreCase);

class tgStringArray : public tgArray<tgString> {
public:
    // Room for size strings, each empty, none of them in use.
    explicit tgStringArray(tgUInt4 size = 0);
    tgStringArray(const tgString* strings, tgUInt4 count);
    tgStringArray(const tgStringArray& other);
    ~tgStringArray() override;
    tgStringArray& operator=(const tgStringArray& other);

    bool operator==(const tgArray<tgString>& other) const override;
    void copyElements(tgString* to, const tgString* from, tgUInt4 count) override;
    bool cmpElements(const tgString* other, tgUInt4 count) const override;
};

}  // namespace Tesselgrid_4
