#include "tgSpiceNS.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

using S = tgNameScan;

constexpr char allowedPunct[] = "!$%*+-/:;<>[]_";

bool isAllowedPunct(char c)
{
    return c && std::strchr(allowedPunct, c) != nullptr;
}

// Letters, digits and the allowed punctuation stand for themselves.
bool isLiteral(char c)
{
    return S::isAlnum(c) || isAllowedPunct(c);
}

bool isFirstChar(char c)
{
    return S::isAlpha(c) || c == '#' || c == '_' || c == '!' || c == '%';
}

// A "#" followed by "23" pairs ending in the pair x is an escaped "#" when x
// cannot be written literally.
bool needsEscapedHash(int x)
{
    return x > 0 && !isLiteral(static_cast<char>(x)) && x != '#';
}

}  // namespace

tgSpiceNS::tgSpiceNS() : tgHierNS('.'), hexMarker('#'), openBus('['), closeBus(']') {}

tgSpiceNS::~tgSpiceNS() {}

bool tgSpiceNS::isBusIndex(const char* text) const
{
    size_t n = std::strlen(text);
    if (n == 0 || text[n - 1] != closeBus) {
        return false;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!S::isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

bool tgSpiceNS::isEncodedBusIndex(const char* text, char marker) const
{
    size_t n = std::strlen(text);
    if (n <= 3 || text[n - 3] != marker || S::hexPair(text + n - 2, text + n) != closeBus) {
        return false;
    }
    for (size_t i = 0; i + 3 < n; ++i) {
        if (!S::isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Kind of a text

tgNameType tgSpiceNS::getType(const char* text) const
{
    if (!text || !*text) {
        return tgcEmptyNameType;
    }
    size_t n = std::strlen(text);
    if (text[n - 1] != closeBus) {
        return tgcScalarNameType;
    }
    size_t i = n - 1;
    while (i > 0 && S::isDigit(text[i - 1])) {
        --i;
    }
    if (i == 0 || text[i - 1] == openBus) {
        return tgcVectorBitNameType;
    }
    return tgcScalarNameType;
}

// ---------------------------------------------------------------------------
// Members

void tgSpiceNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const
{
    if (!text || !*text || length == 0) {
        throw tgError(tgcInvalidNameLength);
    }
    if (!isFirstChar(text[0])) {
        throw tgError(tgcFirstCharInvalid, text, text[0]);
    }
    unsigned pos;
    S::startMember(out, pos);
    const char* end = S::memberEnd(text, length);
    bool sensitive = false;
    bool encodedBus = false;
    const char* p = text;
    while (p < end) {
        // Once a case mark was seen every further character is lowered.
        char c = sensitive ? S::toLower(*p) : *p;
        if (c == '%' && p + 1 < end && S::isAlpha(p[1])) {
            if (!sensitive) {
                char* buf = out.getBuffer();
                for (unsigned i = 0; i < pos; ++i) {
                    buf[i] = S::toLower(buf[i]);
                }
                sensitive = true;
            }
            putChar(out, pos, S::toUpper(p[1]));
            p += 2;
        } else if (c == openBus && isBusIndex(p + 1)) {
            // A bus index ending the whole text.
            putChar(out, pos, '[');
            for (++p; *p && *p != closeBus; ++p) {
                putChar(out, pos, *p);
            }
            putChar(out, pos, ']');
            if (*p) {
                ++p;
            }
        } else if (c == hexMarker && S::hexPair(p + 1, end) > 0) {
            char v = static_cast<char>(S::hexPair(p + 1, end));
            if (v == '#' && needsEscapedHash(S::pairAfterHashRun(p + 3, end))) {
                S::putHex(out, pos, '#', '#');
                p += 3;
            } else if ((v == openBus && isEncodedBusIndex(p + 3, hexMarker)) ||
                       (encodedBus && (v == openBus || v == closeBus))) {
                // An encoded bus index stays text.
                if (v == openBus) {
                    encodedBus = true;
                }
                S::putHex(out, pos, '#', v);
                p += 3;
            } else if (isLiteral(v) || v == '#') {
                S::putHex(out, pos, '#', '#');  // a plain "#"; the digits follow
                ++p;
            } else {
                S::putInternal(out, pos, v);
                p += 3;
            }
        } else if (c == hexMarker) {
            S::putHex(out, pos, '#', '#');
            ++p;
        } else if (isLiteral(c)) {
            S::putInternal(out, pos, c);
            ++p;
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
    }
    caseFlag = sensitive ? 1 : 0;
}

void tgSpiceNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    const char* end = internal + std::strlen(internal);
    bool encodedBus = false;
    const char* p = internal;
    while (p < end) {
        char c = *p;
        if (p == internal && !isFirstChar(c)) {
            S::putHex(out, pos, hexMarker, c);
            ++p;
        } else if (c == '[') {
            p = S::putBusIndex(p, end, openBus, closeBus, false, out, pos);
        } else if (c == '#' && S::hexPair(p + 1, end) > 0) {
            char v = static_cast<char>(S::hexPair(p + 1, end));
            if (v == '#') {
                // The pair that decides is read as the reader will see it: an
                // upper-case letter of a case-sensitive member is printed
                // behind a case mark, so that pair is no pair there.
                const char* q = p + 3;
                while (end - q >= 2 && q[0] == '2' && q[1] == '3') {
                    q += 2;
                }
                int x = S::hexPair(q, end);
                if (x > 0 && caseFlag && (S::isUpper(q[0]) || S::isUpper(q[1]))) {
                    x = -1;
                }
                if (needsEscapedHash(x)) {
                    S::putHex(out, pos, hexMarker, '#');
                } else {
                    putChar(out, pos, '#');
                }
            } else if ((v == openBus && isEncodedBusIndex(p + 3, '#')) ||
                       (encodedBus && (v == openBus || v == closeBus))) {
                if (v == openBus) {
                    encodedBus = true;
                }
                S::putHex(out, pos, hexMarker, v);
            } else if (isLiteral(v)) {
                putChar(out, pos, v);
            } else {
                S::putHex(out, pos, hexMarker, v);
            }
            p += 3;
        } else if (S::isHigh(c) || !S::isGraph(c)) {
            S::putHex(out, pos, hexMarker, c);
            ++p;
        } else if (isLiteral(c)) {
            if (caseFlag && S::isUpper(c)) {
                putChar(out, pos, '%');
            }
            putChar(out, pos, c);
            ++p;
        } else {
            S::putHex(out, pos, hexMarker, c);
            ++p;
        }
    }
}

// ---------------------------------------------------------------------------
// Names

void tgSpiceNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    S::splitMembers(*this, text, std::strlen(text), name, hierDelim, hierDelim, '\0', 0);
}

void tgSpiceNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    unsigned index = readBit(text, name, baseOnly, bitSyntax());
    if (!baseOnly) {
        setIndex(name, index);
    }
}

void tgSpiceNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    unsigned index = readBit(text, name, baseOnly, bitSyntax());
    if (!baseOnly) {
        setRange(name, index, index, 1);
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgSpiceNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                                 unsigned& pos) const
{
    putBit(members, count, index, bitSyntax(), out, pos);
}

void tgSpiceNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    putVectorAsBit(name, bitSyntax(), out, pos);
}

void tgSpiceNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    putBitRecord(record, bitSyntax(), out, pos);
}

// ---------------------------------------------------------------------------
// Equality: case is ignored whatever the members' case flags.

bool tgSpiceNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return S::isEqualIgnoreCase(a, b);
}

bool tgSpiceNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return isEqualOneBit(a, b);
}

}  // namespace Tesselgrid_4
