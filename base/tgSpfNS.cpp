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
    : hexMarker('#'), openBus('['), closeBus(']'), escapeChar('\\'), hierDelim('/'), pinDelim(':'),
      noBusChars(true)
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
    if (!text || !*text || length == 0) {
        throw tgError(tgcInvalidNameLength);
    }
    unsigned pos;
    S::startMember(out, pos);
    const char* end = S::memberEnd(text, length);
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
            putChar(out, pos, '[');
            for (++p; p < end && S::isDigit(*p); ++p) {
                putChar(out, pos, *p);
            }
            if (p >= end || *p != closeBus || static_cast<tgUInt8>(p - text) + 1 < length) {
                throw tgError(tgcInvalidBusSyntax, text);
            }
            putChar(out, pos, ']');
            ++p;
        } else if (!noBusChars && c == closeBus) {
            throw tgError(tgcInvalidBusSyntax, text);
        } else if (c == escapeChar) {
            if (p + 1 >= end) {
                break;  // an escape at the very end ends the member
            }
            char e = p[1];
            if (S::isSpace(e) || (S::isHigh(e) && !S::isGraph(e) && !isSpecial(e))) {
                char shown[2] = {e, '\0'};
                throw tgError(tgcInvalidCharFollowingEscChar, text, shown);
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
            putChar(out, pos, openBus);
            for (++p; p < end && *p != ']'; ++p) {
                putChar(out, pos, *p);
            }
            putChar(out, pos, closeBus);
            if (p < end) {
                ++p;
            }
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

unsigned tgSpfNS::readIndex(const char* text, size_t& baseLength) const
{
    unsigned index = 0;
    if (!S::readTrailingIndex(*this, text, openBus, closeBus, index, baseLength)) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    return index;
}

void tgSpfNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    if (noBusChars) {
        throw tgError(tgcIndexedNameInvalid);
    }
    size_t length = std::strlen(text);
    unsigned index = 0;
    if (!baseOnly) {
        index = readIndex(text, length);
    }
    S::splitMembers(*this, text, length, name, hierDelim, pinDelim, escapeChar, 0);
    if (!baseOnly) {
        setIndex(name, index);
    }
}

void tgSpfNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    if (noBusChars) {
        throw tgError(tgcIndexedNameInvalid);
    }
    size_t length = std::strlen(text);
    unsigned index = 0;
    if (!baseOnly) {
        index = readIndex(text, length);
    }
    S::splitMembers(*this, text, length, name, hierDelim, pinDelim, escapeChar, 0);
    if (!baseOnly) {
        setRange(name, index, index, 1);
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgSpfNS::putBit(const tgNameMem* members, unsigned count, unsigned index, tgString& out, unsigned& pos) const
{
    if (!count) {
        return;
    }
    S::putMembers(*this, members, count, hierDelim, out, pos);
    putChar(out, pos, openBus);
    writeInt(out, pos, static_cast<int>(index));
    putChar(out, pos, closeBus);
}

void tgSpfNS::getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, members, count, hierDelim, out, pos);
}

void tgSpfNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, name.getMembers(), name.getNumMembers(), hierDelim, out, pos);
}

void tgSpfNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                               unsigned& pos) const
{
    if (noBusChars) {
        throw tgError(tgcIndexedNameInvalid);
    }
    putBit(members, count, index, out, pos);
}

void tgSpfNS::getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const
{
    getVectorBitName(name.getMembers(), name.getNumMembers(), name.getIndex(), out, pos);
}

void tgSpfNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    if (noBusChars) {
        throw tgError(tgcVectorNameInvalid);
    }
    // Printed as the bit of its start, whatever its stop and step.
    putBit(name.getMembers(), name.getNumMembers(), name.getStart(), out, pos);
}

void tgSpfNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgNameRecord names(record);
    if (names.isBundle()) {
        throw tgError(tgcBundleNameInvalid);
    }
    tgNameRecordName simple;
    if (!names.next(simple)) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorKind) {
        throw tgError(tgcVectorNameInvalid);
    }
    S::putMembers(*this, simple, hierDelim, out, pos);
    if (simple.getKind() == tgNameRecordName::vectorBitKind && simple.getNumMembers()) {
        putChar(out, pos, openBus);
        writeInt(out, pos, static_cast<int>(simple.getIndex()));
        putChar(out, pos, closeBus);
    }
}

// ---------------------------------------------------------------------------
// Equality

bool tgSpfNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return S::isEqualMem(a, b);
}

bool tgSpfNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    return S::isEqualMembers(*this, a, b);
}

bool tgSpfNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return a.getIndex() == b.getIndex() && S::isEqualMembers(*this, a, b);
}

bool tgSpfNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return v.getStart() == b.getIndex() && v.getStop() == b.getIndex() && S::isEqualMembers(*this, v, b);
}

bool tgSpfNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgSpfNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgSpfNS::isEqual(const tgSimpleName& a, const tgSimpleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgSpfNS::isEqual(const tgName& a, const tgName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

}  // namespace Tesselgrid_4
