#include "tgSpefNS.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

using S = tgNameScan;

// The bus characters a SPEF file may declare, with their close characters
// (none for "." and ":").
struct BusPair {
    char open;
    char close;
};
constexpr BusPair busPairs[] = {{'(', ')'}, {'<', '>'}, {'[', ']'}, {'{', '}'}, {'.', '\0'}, {':', '\0'}};
constexpr char delimiters[] = "./:|";

}  // namespace

tgSpefNS::tgSpefNS()
    : tgHierNS('/'), hexMarker('#'), openBus('['), closeBus(']'), escapeChar('\\'), pinDelim(':'), closeInUse(true)
{
}

tgSpefNS::~tgSpefNS() {}

// ---------------------------------------------------------------------------
// Settable characters

void tgSpefNS::setOpenBusChar(char c)
{
    if (c == hierDelim || c == pinDelim) {
        throw tgError(tgcProgrammableCharTaken);
    }
    for (const BusPair& pair : busPairs) {
        if (pair.open == c) {
            if (pair.close) {
                closeBus = pair.close;
            }
            closeInUse = pair.close != '\0';
            openBus = c;
            return;
        }
    }
    throw tgError(tgcProgrammableCharInvalid);
}

void tgSpefNS::setHierDelimiter(char c)
{
    if (c == openBus || (closeInUse && c == closeBus)) {
        throw tgError(tgcProgrammableCharTaken);
    }
    if (!c || !std::strchr(delimiters, c)) {
        throw tgError(tgcProgrammableCharInvalid);
    }
    hierDelim = c;
}

void tgSpefNS::setPinDelimiter(char c)
{
    if (c == openBus || (closeInUse && c == closeBus)) {
        throw tgError(tgcProgrammableCharTaken);
    }
    if (!c || !std::strchr(delimiters, c)) {
        throw tgError(tgcProgrammableCharInvalid);
    }
    pinDelim = c;
}

bool tgSpefNS::isSpecial(char c) const
{
    return c == openBus || (closeInUse && c == closeBus) || c == hexMarker || c == escapeChar || c == hierDelim ||
           c == pinDelim;
}

bool tgSpefNS::decodesHex(int v) const
{
    char c = static_cast<char>(v);
    return (!S::isGraph(c) || S::isWord(c)) && !isSpecial(c);
}

// ---------------------------------------------------------------------------
// Kind of a text

tgNameType tgSpefNS::getType(const char* text) const
{
    if (!text || !*text) {
        return tgcEmptyNameType;
    }
    size_t n = std::strlen(text);
    if (n == 1) {
        return tgcScalarNameType;
    }
    // From the last character back to the second: digits and close bus
    // characters are passed over, the first other character decides.
    for (size_t i = n - 1; i >= 1; --i) {
        char c = text[i];
        if (S::isDigit(c) || (closeInUse && c == closeBus)) {
            continue;
        }
        if (c != openBus) {
            return tgcScalarNameType;
        }
        // The open bus character is escaped when an odd run of escape
        // characters stands before it ("a\\[5]" ends in a bit of the
        // member a\).
        size_t escapes = 0;
        while (escapes < i && text[i - 1 - escapes] == escapeChar) {
            ++escapes;
        }
        return escapes % 2 ? tgcScalarNameType : tgcVectorBitNameType;
    }
    return tgcScalarNameType;
}

// ---------------------------------------------------------------------------
// Members

void tgSpefNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                                 unsigned spare) const
{
    unsigned pos;
    const char* end = S::beginMember(text, length, out, pos);
    const char* p = text;
    while (p < end) {
        char c = *p;
        if (c == escapeChar && p + 1 < end && p[1] == hexMarker) {
            int v = S::hexPair(p + 2, end);
            if (v > 0 && v != '#' && decodesHex(v)) {
                S::putInternal(out, pos, static_cast<char>(v));
                p += 4;
            } else if (v == '#') {
                // An escaped "#" only when the run of "23" pairs after it
                // ends in a pair that would itself be decoded.
                int x = S::pairAfterHashRun(p + 4, end);
                S::putHex(out, pos, '#', '#');
                p += (x > 0 && x != '#' && decodesHex(x)) ? 4 : 2;
            } else {
                S::putHex(out, pos, '#', '#');
                p += 2;
            }
        } else if (c == hexMarker) {
            throw tgError(tgcInvalidNameSyntax, text);
        } else if (S::isWord(c)) {
            putChar(out, pos, c);
            ++p;
        } else if (c == escapeChar) {
            char e = p + 1 < end ? p[1] : '\0';
            if (!S::isGraph(e) || S::isWord(e)) {
                S::throwBadEscape(text, e);
            }
            S::putInternal(out, pos, e);
            p += 2;
        } else if (c == openBus) {
            // Bus part: open character, at most maxBusDigits digits, and the
            // close character when one is in use.
            char digits[maxBusDigits + 1];
            unsigned n = 0;
            const char* q = p + 1;
            for (; q < end && S::isDigit(*q); ++q) {
                if (n == maxBusDigits) {
                    throw tgError(tgcInvalidBusSyntax, text);
                }
                digits[n++] = *q;
            }
            digits[n] = '\0';
            const char* last = q - 1;  // the last character of the bus part
            if (closeInUse) {
                if (q >= end || *q != closeBus) {
                    throw tgError(tgcInvalidBusSyntax, text);
                }
                last = q++;
            }
            bool endsMember = static_cast<tgUInt8>(last - text) + 1 >= length;
            if (!(spare & 2) && endsMember) {
                putChar(out, pos, '[');
                putText(out, pos, digits, n);
                putChar(out, pos, ']');
            } else {
                // Kept as text; the bus characters are stored like any other
                // character, so the text stays valid for every name space.
                S::putInternal(out, pos, openBus);
                putText(out, pos, digits, n);
                if (closeInUse) {
                    S::putInternal(out, pos, closeBus);
                }
            }
            p = q;
        } else if (closeInUse && c == closeBus) {
            throw tgError(tgcInvalidBusSyntax, text);
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
    }
    caseFlag = 1;
}

void tgSpefNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    const char* end = internal + std::strlen(internal);
    const char* p = internal;
    while (p < end) {
        char c = *p;
        if (S::isWord(c)) {
            putChar(out, pos, caseFlag ? c : S::toLower(c));
            ++p;
        } else if (c == '[') {
            p = S::putBusIndex(p, end, openBus, closeInUse ? closeBus : '\0', false, out, pos);
        } else if (c == '#' && S::hexPair(p + 1, end) > 0) {
            int v = S::hexPair(p + 1, end);
            putChar(out, pos, escapeChar);
            if (v != '#') {
                putChar(out, pos, static_cast<char>(v));
            } else {
                // Mirror of the reader: "\#23" when the following run of
                // "23" pairs ends in a pair the reader would decode.
                int x = S::pairAfterHashRun(p + 3, end);
                putChar(out, pos, '#');
                if (x > 0 && x != '#' && decodesHex(x)) {
                    putChar(out, pos, '2');
                    putChar(out, pos, '3');
                }
            }
            p += 3;
        } else if (S::isGraph(c) || isSpecial(c)) {
            putChar(out, pos, escapeChar);
            putChar(out, pos, c);
            ++p;
        } else {
            putChar(out, pos, escapeChar);
            S::putHex(out, pos, hexMarker, c);
            ++p;
        }
    }
}

// ---------------------------------------------------------------------------
// Names

void tgSpefNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    S::splitMembers(*this, text, std::strlen(text), name, hierDelim, pinDelim, escapeChar, 2);
}

void tgSpefNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    unsigned index = readBit(text, name, baseOnly, bitSyntax());
    if (!baseOnly) {
        setIndex(name, index);
    }
}

void tgSpefNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    unsigned index = readBit(text, name, baseOnly, bitSyntax());
    if (!baseOnly) {
        setRange(name, index, index, 1);
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgSpefNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                                unsigned& pos) const
{
    putBit(members, count, index, bitSyntax(), out, pos);
}

void tgSpefNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    putVectorAsBit(name, bitSyntax(), out, pos);
}

void tgSpefNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    putBitRecord(record, bitSyntax(), out, pos);
}

}  // namespace Tesselgrid_4
