#include "tgString.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "tgException.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

namespace {

// Longest text a string may hold. The capacity is 32-bit, and the formatter
// cannot report lengths beyond INT_MAX, so texts stay below that.
constexpr tgUInt8 maxTextLength = INT_MAX;

// Capacity needed for a text of length n; refuses texts that would not fit.
tgUInt4 capacityFor(tgUInt8 length)
{
    if (length > maxTextLength) {
        throw tgError(tgcStringTooLong, static_cast<int>(maxTextLength));
    }
    return static_cast<tgUInt4>(length + 1);
}

char* newBuffer(tgUInt4 size)
{
    return static_cast<char*>(tgMemory::get(size));
}

// vformat stops retrying after this many attempts: the second attempt always
// fits when the formatter reports lengths, so more only happens when it keeps
// failing.
constexpr int maxFormatAttempts = 4;

}  // namespace

tgString::tgString() : size(1), buffer(newBuffer(1))
{
    buffer[0] = '\0';
}

tgString::tgString(const char* text) : size(1), buffer(nullptr)
{
    if (text) {
        size_t length = strlen(text);
        size = capacityFor(length);
        buffer = newBuffer(size);
        memcpy(buffer, text, length + 1);
    } else {
        buffer = newBuffer(1);
        buffer[0] = '\0';
    }
}

tgString::tgString(tgUInt4 capacity) : size(capacity ? capacity : 1), buffer(nullptr)
{
    buffer = newBuffer(size);
    buffer[0] = '\0';
}

tgString::tgString(const tgString& other) : size(other.size), buffer(newBuffer(other.size))
{
    strcpy(buffer, other.buffer);
}

tgString::~tgString()
{
    tgMemory::free(buffer);
}

// Grows or shrinks the buffer to exactly newSize bytes, keeping the text that
// fits. A failed resize leaves the string unchanged.
void tgString::reserveExact(tgUInt4 newSize)
{
    buffer = static_cast<char*>(tgMemory::resize(buffer, newSize));
    size = newSize;
    buffer[newSize - 1] = '\0';
}

void tgString::setSize(tgUInt4 newSize)
{
    reserveExact(newSize ? newSize : 1);
}

tgString& tgString::operator=(char c)
{
    char* fresh = newBuffer(2);
    tgMemory::free(buffer);
    buffer = fresh;
    size = 2;
    buffer[0] = c;
    buffer[1] = '\0';
    return *this;
}

tgString& tgString::operator=(const char* text)
{
    if (!text) {
        char* fresh = newBuffer(1);
        tgMemory::free(buffer);
        buffer = fresh;
        size = 1;
        buffer[0] = '\0';
        return *this;
    }
    size_t length = strlen(text);
    if (size < length + 1) {
        tgUInt4 needed = capacityFor(length);
        if (text >= buffer && text < buffer + size) {
            // Assigning a part of the own text: keep the source alive.
            char* fresh = newBuffer(needed);
            memcpy(fresh, text, length + 1);
            tgMemory::free(buffer);
            buffer = fresh;
            size = needed;
            return *this;
        }
        reserveExact(needed);
    }
    memmove(buffer, text, length + 1);
    return *this;
}

tgString& tgString::operator=(const tgString& other)
{
    if (this == &other) {
        return *this;
    }
    if (size < other.size) {
        reserveExact(other.size);
    }
    strcpy(buffer, other.buffer);
    return *this;
}

tgString& tgString::operator+=(char c)
{
    size_t length = strlen(buffer);
    if (size < length + 2) {
        reserveExact(capacityFor(length + 1));
    }
    buffer[length] = c;
    buffer[length + 1] = '\0';
    return *this;
}

tgString& tgString::operator+=(const char* text)
{
    if (!text) {
        return *this;
    }
    size_t length = strlen(buffer);
    size_t added = strlen(text);
    if (size < length + added + 1) {
        tgUInt4 needed = capacityFor(tgUInt8(length) + added);
        if (text >= buffer && text < buffer + size) {
            // Appending (part of) the own text: the source moves with the buffer.
            size_t offset = text - buffer;
            reserveExact(needed);
            text = buffer + offset;
        } else {
            reserveExact(needed);
        }
    }
    memmove(buffer + length, text, added);
    buffer[length + added] = '\0';
    return *this;
}

tgString& tgString::operator+=(const tgString& other)
{
    size_t length = strlen(buffer);
    size_t added = strlen(other.buffer);
    if (size < length + added + 1) {
        tgUInt4 needed = capacityFor(tgUInt8(length) + added);
        reserveExact(needed);  // other may be this string: read it afterwards
    }
    memmove(buffer + length, other.buffer, added);
    buffer[length + added] = '\0';
    return *this;
}

tgString operator+(const tgString& a, const tgString& b)
{
    tgUInt8 la = a.getLength();
    tgUInt8 lb = b.getLength();
    tgUInt4 capacity = capacityFor(la + lb + 1);
    tgString result(capacity);
    char* out = result.getBuffer();
    memcpy(out, a.getData(), la);
    memcpy(out + la, b.getData(), lb);
    out[la + lb] = '\0';
    return result;
}

tgUInt4 tgString::getLength() const
{
    return static_cast<tgUInt4>(strlen(buffer));
}

int tgString::toInt() const
{
    return static_cast<int>(strtol(buffer, nullptr, 10));
}

double tgString::toDouble() const
{
    return strtod(buffer, nullptr);
}

tgUInt4 tgString::index(char c, tgUInt4 start) const
{
    tgUInt4 length = getLength();
    if (start >= length) {
        return length;
    }
    const char* found = static_cast<const char*>(memchr(buffer + start, c, length - start));
    return found ? static_cast<tgUInt4>(found - buffer) : length;
}

tgUInt4 tgString::substr(const tgString& pattern, tgUInt4 start) const
{
    tgUInt4 length = getLength();
    if (start >= length) {
        return length;
    }
    const char* found = strstr(buffer + start, pattern.buffer);
    return found ? static_cast<tgUInt4>(found - buffer) : length;
}

void tgString::toUpper()
{
    for (char* p = buffer; *p; p++) {
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    }
}

void tgString::toLower()
{
    for (char* p = buffer; *p; p++) {
        *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    }
}

void tgString::vformat(const char* fmt, va_list args)
{
    for (int attempt = 0; attempt < maxFormatAttempts; attempt++) {
        va_list copy;
        va_copy(copy, args);
        int n = vsnprintf(buffer, size, fmt, copy);
        va_end(copy);
        if (n >= 0 && static_cast<tgUInt8>(n) < size) {
            return;
        }
        if (n >= 0) {
            reserveExact(capacityFor(static_cast<tgUInt8>(n)));
        } else {
            // The formatter failed (an encoding error or a text longer than
            // it can report): more room may help once, not forever.
            if (tgUInt8(size) * 2 + 1 > maxTextLength + 1) {
                break;
            }
            reserveExact(static_cast<tgUInt4>(tgUInt8(size) * 2 + 1));
        }
    }
    // Never hand out a partial or stale text as a result.
    buffer[0] = '\0';
    throw tgError(tgcInternalError, "vsnprintf formats the text", __FILE__, __LINE__);
}

void tgString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    try {
        vformat(fmt, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void tgString::format(tgUInt4 capacity, const char* fmt, ...)
{
    if (size < capacity) {
        reserveExact(capacity);
    }
    va_list args;
    va_start(args, fmt);
    try {
        vformat(fmt, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

namespace {

int compare(const char* a, const char* b)
{
    return strcmp(a, b);  // strcmp compares as unsigned char
}

}  // namespace

bool operator==(const tgString& a, const tgString& b) { return compare(a, b) == 0; }
bool operator!=(const tgString& a, const tgString& b) { return compare(a, b) != 0; }
bool operator<(const tgString& a, const tgString& b) { return compare(a, b) < 0; }
bool operator>(const tgString& a, const tgString& b) { return compare(a, b) > 0; }
bool operator<=(const tgString& a, const tgString& b) { return compare(a, b) <= 0; }
bool operator>=(const tgString& a, const tgString& b) { return compare(a, b) >= 0; }
bool operator==(const tgString& a, const char* b) { return compare(a, b ? b : "") == 0; }
bool operator!=(const tgString& a, const char* b) { return compare(a, b ? b : "") != 0; }
bool operator<(const tgString& a, const char* b) { return compare(a, b ? b : "") < 0; }
bool operator>(const tgString& a, const char* b) { return compare(a, b ? b : "") > 0; }
bool operator<=(const tgString& a, const char* b) { return compare(a, b ? b : "") <= 0; }
bool operator>=(const tgString& a, const char* b) { return compare(a, b ? b : "") >= 0; }
bool operator==(const char* a, const tgString& b) { return compare(a ? a : "", b) == 0; }
bool operator!=(const char* a, const tgString& b) { return compare(a ? a : "", b) != 0; }
bool operator<(const char* a, const tgString& b) { return compare(a ? a : "", b) < 0; }
bool operator>(const char* a, const tgString& b) { return compare(a ? a : "", b) > 0; }
bool operator<=(const char* a, const tgString& b) { return compare(a ? a : "", b) <= 0; }
bool operator>=(const char* a, const tgString& b) { return compare(a ? a : "", b) >= 0; }

bool tgStrIsEqual(const char* a, const char* b, bool ignoreCase)
{
    if (!a || !b) {
        return a == b;
    }
    if (!ignoreCase) {
        return strcmp(a, b) == 0;
    }
    for (;; a++, b++) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (tolower(ca) != tolower(cb)) {
            return false;
        }
        if (ca == '\0') {
            return true;
        }
    }
}

// ---------------------------------------------------------------- tgStringArray

tgStringArray::tgStringArray(tgUInt4 size) : tgArray<tgString>(size) {}

tgStringArray::tgStringArray(const tgString* strings, tgUInt4 count) : tgArray<tgString>(count)
{
    copyElements(elements, strings, count);
    numElements = count;
}

tgStringArray::tgStringArray(const tgStringArray& other) : tgArray<tgString>(other.numElements)
{
    copyElements(elements, other.elements, other.numElements);
    numElements = other.numElements;
}

tgStringArray::~tgStringArray() {}

tgStringArray& tgStringArray::operator=(const tgStringArray& other)
{
    tgArray<tgString>::operator=(other);
    return *this;
}

bool tgStringArray::operator==(const tgArray<tgString>& other) const
{
    return numElements == other.getNumElements() && cmpElements(other.getElements(), numElements);
}

void tgStringArray::copyElements(tgString* to, const tgString* from, tgUInt4 count)
{
    for (tgUInt4 i = 0; i < count; i++) {
        to[i] = from[i];
    }
}

bool tgStringArray::cmpElements(const tgString* other, tgUInt4 count) const
{
    for (tgUInt4 i = 0; i < count; i++) {
        if (strcmp(elements[i], other[i]) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace Tesselgrid_4
