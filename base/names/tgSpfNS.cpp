#include "tgSpfNS.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

using S = tgNameScan;

}  // namespace

tgSpfNS::tgSpfNS()
    : tgHierNS('/'), hexMarker('#'), openBus('['), closeBus(']'), escapeChar('\\'), pinDelim(':'), noBusChars(true)
{
}

tgSpfNS::~tgSpfNS() {}

// ---------------------------------------------------------------------------
// Settable characters

void tgSpfNS::setOpenBusChar(char c)
{
    if (c == hierDelim || c == pinDelim) {
        throw tgError(tgcProgrammableCharTaken);
    }
    openBus = c;
    noBusChars = false;
}

void tgSpfNS::setCloseBusChar(char c)
{
    if (c == hierDelim || c == pinDelim) {
        throw tgError(tgcProgrammableCharTaken);
    }
    closeBus = c;
    noBusChars = false;
}

void tgSpfNS::setHierDelimiter(char c)
{
    if (!noBusChars && (c == openBus || c == closeBus)) {
        throw tgError(tgcProgrammableCharTaken);
    }
    hierDelim = c;
}

void tgSpfNS::setPinDelimiter(char c)
{
    if (!noBusChars && (c == openBus || c == closeBus)) {
        throw tgError(tgcProgrammableCharTaken);
    }
    pinDelim = c;
}

bool tgSpfNS::isSpecial(char c) const
{
    return (!noBusChars && (c == openBus || c == closeBus)) || c == escapeChar || c == hierDelim || c == pinDelim;
}

bool tgSpfNS::decodesHex(char v) const
{
    return S::isSpace(v) || (S::isHigh(v) && !S::isGraph(v) && !isSpecial(v));
}

// ---------------------------------------------------------------------------
// Kind of a text

tgNameType tgSpfNS::getType(const char* text) const
{
    if (!text || !*text) {
        return tgcEmptyNameType;
    }
    if (noBusChars) {
        return tgcScalarNameType;
    }
    size_t n = std::strlen(text);
    if (text[n - 1] == closeBus && (n == 1 || text[n - 2] != escapeChar)) {
        return tgcVectorBitNameType;
    }
    return tgcScalarNameType;
}

// ---------------------------------------------------------------------------
// Members

void tgSpfNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const
{
    unsigned pos;
    const char* end = S::beginMember(text, length, out, pos);
    const char* p = text;
    while (p < end) {
        char c = *p;
        if (c == hexMarker) {
            int v = S::hexPair(p + 1, end);
            if (v > 0 && decodesHex(static_cast<char>(v))) {
                S::putInternal(out, pos, static_cast<char>(v));
                p += 3;
            } else {
                S::putInternal(out, pos, c);
                ++p;
            }
        } else if (!noBusChars && c == openBus) {
            p = S::readBusIndex(p, end, closeBus, text, length, out, pos);
        } else if (!noBusChars && c == closeBus) {
            throw tgError(tgcInvalidBusSyntax, text);
        } else if (c == escapeChar) {
            if (p + 1 >= end) {
                break;  // an escape at the very end ends the member
            }
            char e = p[1];
            if (S::isSpace(e) || (S::isHigh(e) && !S::isGraph(e) && !isSpecial(e))) {
                S::throwBadEscape(text, e);
            }
            S::putInternal(out, pos, e);
            p += 2;
        } else if (c == hierDelim || c == pinDelim || S::isSpace(c) || (S::isHigh(c) && !S::isGraph(c))) {
            throw tgError(tgcInvalidNameChar, c, text);
        } else {
            S::putInternal(out, pos, c);
            ++p;
        }
    }
    caseFlag = 1;
}

void tgSpfNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    const char* end = internal + std::strlen(internal);
    const char* p = internal;
    while (p < end) {
        char c = *p;
        if (c == '[') {
            p = S::putBusIndex(p, end, openBus, closeBus, false, out, pos);
        } else if (c == '#' && S::hexPair(p + 1, end) > 0) {
            char v = static_cast<char>(S::hexPair(p + 1, end));
            p += 3;
            if (isSpecial(v)) {
                putChar(out, pos, escapeChar);
            } else if (v == hexMarker) {
                // A plain "#" before two hexadecimal digits that the reader
                // would decode is escaped, so that it reads back as itself.
                int x = S::hexPair(p, end);
                if (x > 0 && decodesHex(static_cast<char>(x))) {
                    putChar(out, pos, escapeChar);
                }
            }
            putChar(out, pos, v);
        } else if (S::isSpace(c)) {
            S::putHex(out, pos, hexMarker, c);
            ++p;
        } else if (isSpecial(c)) {
            putChar(out, pos, escapeChar);
            putChar(out, pos, c);
            ++p;
        } else if (S::isHigh(c) && !S::isGraph(c)) {
            S::putHex(out, pos, hexMarker, c);
            ++p;
        } else {
            putChar(out, pos, caseFlag ? c : S::toLower(c));
            ++p;
        }
    }
}

// ---------------------------------------------------------------------------
// Names

void tgSpfNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    S::splitMembers(*this, text, std::strlen(text), name, hierDelim, pinDelim, escapeChar, 0);
}

void tgSpfNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    if (noBusChars) {
        throw tgError(tgcIndexedNameInvalid);
    }
    unsigned index = readBit(text, name, baseOnly, bitSyntax());
    if (!baseOnly) {
        setIndex(name, index);
    }
}

void tgSpfNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    if (noBusChars) {
        throw tgError(tgcIndexedNameInvalid);
    }
    unsigned index = readBit(text, name, baseOnly, bitSyntax());
    if (!baseOnly) {
        setRange(name, index, index, 1);
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgSpfNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                               unsigned& pos) const
{
    if (noBusChars) {
        throw tgError(tgcIndexedNameInvalid);
    }
    putBit(members, count, index, bitSyntax(), out, pos);
}

void tgSpfNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    if (noBusChars) {
        throw tgError(tgcVectorNameInvalid);
    }
    // Printed as the bit of its start, whatever its stop and step.
    putBit(name.getMembers(), name.getNumMembers(), name.getStart(), bitSyntax(), out, pos);
}

void tgSpfNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    putBitRecord(record, bitSyntax(), out, pos);
}

}  // namespace Tesselgrid_4
