#include "tgVhdlNS.h"

#include <cstring>

#include "tgException.h"
#include "tgHashEscape.h"
#include "tgKeywordTbl.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

const tgKeywordTbl* tgVhdlNS::keywordTbl = nullptr;
tgString tgVhdlNS::_keywords[97];

namespace {

// Fills _keywords when the library is loaded (after the array itself, which
// is defined first in this unit).
[[maybe_unused]] const bool keywordsFilled = tgKeywordTbl::copyWords<tgVhdlKeywordTbl>(tgVhdlNS::_keywords);

// No reserved word is longer.
constexpr unsigned maxKeyword = 19;

const char escPrefix[] = "ESC_";
constexpr unsigned escPrefixLength = 4;

const char toWord[] = " to ";
const char downtoWord[] = " downto ";

// Characters an extended identifier holds directly: "!" to "~" and space.
bool isPrintable(char c)
{
    return S::isGraph(c) || c == ' ';
}

bool decodesHex(char c)
{
    return !isPrintable(c);
}

}  // namespace

// An extended identifier ends at its closing backslash.
tgVhdlNS::tgVhdlNS() : tgHdlNS(':', '(', ')', toWord, downtoWord, false)
{
    tgKeywordTbl::install<tgVhdlKeywordTbl>(keywordTbl);
}

tgVhdlNS::tgVhdlNS(const tgVhdlNS& other) = default;

tgVhdlNS& tgVhdlNS::operator=(const tgVhdlNS& other) = default;

tgVhdlNS::~tgVhdlNS() {}

// ---------------------------------------------------------------------------
// Kind of a text

tgNameType tgVhdlNS::getType(const char* text) const
{
    if (!text || !*text) {
        return tgcEmptyNameType;
    }
    size_t n = std::strlen(text);
    if (text[n - 1] != closeBus) {
        return tgcScalarNameType;
    }
    // A range has a space after the last backslash; an extended identifier
    // holding a space is closed by a backslash after it.
    const char* space = std::strrchr(text, ' ');
    const char* backslash = std::strrchr(text, escapeChar);
    if (space && (!backslash || space > backslash)) {
        return tgcVectorNameType;
    }
    return tgcVectorBitNameType;
}

// ---------------------------------------------------------------------------
// Members

void tgVhdlNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const
{
    unsigned pos;
    const char* end = S::beginMember(text, length, out, pos);
    const char* p = text;
    const bool extended = *p == escapeChar;
    if (extended) {
        if (p + 1 >= end) {
            // The empty extended identifier.
            putText(out, pos, escPrefix, escPrefixLength);
            caseFlag = 1;
            return;
        }
        ++p;
    } else {
        if (!S::isAlpha(*p)) {
            throw tgError(tgcFirstCharInvalid, text, *p);
        }
        if (keywordTbl->isKeyword(text, static_cast<unsigned>(end - text))) {
            throw tgError(tgcInvalidNameKeywordConflict, text);
        }
    }
    bool closed = false;
    bool bus = false;
    // An extended identifier of lower-case letters, digits and underscores
    // only is marked with the prefix.
    bool plain = true;
    while (p < end && !bus) {
        char c = *p;
        if (!extended) {
            if (S::isAlnum(c)) {
                putChar(out, pos, c);
                ++p;
            } else if (c == '_') {
                if (p + 1 >= end || p[1] == '_') {
                    throw tgError(tgcInvalidNameSyntax, text);
                }
                putChar(out, pos, c);
                ++p;
            } else if (c == openBus) {
                bus = true;
            } else if (c == closeBus) {
                throw tgError(tgcInvalidBusSyntax, text);
            } else {
                throw tgError(tgcInvalidNameChar, c, text);
            }
        } else if (closed) {
            // Only a bus index may follow the closing backslash.
            bus = true;
        } else if (c == escapeChar) {
            if (p + 1 >= end) {
                closed = true;
                ++p;
            } else if (p[1] == escapeChar) {
                putChar(out, pos, c);
                plain = false;
                p += 2;
            } else if (p[1] == openBus) {
                closed = true;
                ++p;
            } else {
                throw tgError(tgcInvalidNameSyntax, text);
            }
        } else if (c == hexChar) {
            p += tgHashEscape::read(p, end, out, pos, decodesHex);
            plain = false;
        } else if (isPrintable(c)) {
            if (!S::isLower(c) && !S::isDigit(c) && c != '_') {
                plain = false;
            }
            S::putInternal(out, pos, c);
            ++p;
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
    }
    const unsigned contentLength = pos;
    if (bus) {
        // "(" digits ")", ending the member; stored "[" digits "]".
        S::readBusIndex(p, end, closeBus, text, static_cast<size_t>(end - text), out, pos);
    } else if (!extended) {
        if (keywordTbl->isKeywordIgnoreCase(out.getBuffer(), pos, maxKeyword)) {
            throw tgError(tgcInvalidNameKeywordConflict, text);
        }
    } else if (!closed) {
        throw tgError(tgcInvalidNameSyntax, text);
    }
    caseFlag = extended ? 1 : 0;
    if (extended && plain && !keywordTbl->isKeyword(out.getBuffer(), contentLength)) {
        // Insert the prefix in front of what was read.
        for (unsigned i = 0; i < escPrefixLength; ++i) {
            putChar(out, pos, ' ');
        }
        char* buf = out.getBuffer();
        std::memmove(buf + escPrefixLength, buf, pos - escPrefixLength);
        std::memcpy(buf, escPrefix, escPrefixLength);
    }
}

void tgVhdlNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    const unsigned start = pos;
    const size_t length = std::strlen(internal);
    const char* end = internal + length;
    const char* p = internal;
    bool extended = true;
    if (keywordTbl->isKeyword(internal, static_cast<unsigned>(length))) {
        putChar(out, pos, escapeChar);
    } else if (S::isAlpha(*p)) {
        if (std::strncmp(p, escPrefix, escPrefixLength) == 0) {
            putChar(out, pos, escapeChar);
            p += escPrefixLength;
        } else {
            extended = false;
        }
    } else {
        putChar(out, pos, escapeChar);
    }
    auto turnExtended = [&] {
        if (!extended) {
            escapeStr(out, start, pos);
            extended = true;
        }
    };
    bool closedBeforeBus = false;
    bool upperWritten = false;
    while (p < end) {
        char c = *p;
        if (isNativeNormal(c)) {
            if (S::isAlnum(c) || c == '_') {
                if (caseFlag == 1 && S::isUpper(c)) {
                    turnExtended();
                }
                if (c == '_' && (p + 1 >= end || p[1] == '_')) {
                    turnExtended();
                }
                upperWritten = upperWritten || S::isUpper(c);
                putChar(out, pos, c);
            } else {
                turnExtended();
                if (c == escapeChar) {
                    putChar(out, pos, c);
                    putChar(out, pos, c);
                } else if (isPrintable(c)) {
                    putChar(out, pos, c);
                } else {
                    S::putHex(out, pos, hexChar, c);
                }
            }
            ++p;
        } else if (isNativeBus(c)) {
            if (extended) {
                putChar(out, pos, escapeChar);
                closedBeforeBus = true;
            }
            p = S::putBusIndex(p, end, openBus, closeBus, true, out, pos);
            break;
        } else {
            turnExtended();
            p += tgHashEscape::writeValue(p, end, out, pos, decodesHex);
        }
    }
    char* buf = out.getBuffer();
    if (!extended) {
        if (caseFlag == 0 && keywordTbl->isKeywordIgnoreCase(buf + start, pos - start, maxKeyword)) {
            escapeStr(out, start, pos);
            buf = out.getBuffer();
            for (unsigned i = start; i < pos; ++i) {
                buf[i] = S::toLower(buf[i]);
            }
            putChar(out, pos, escapeChar);
        }
        return;
    }
    if (!closedBeforeBus) {
        putChar(out, pos, escapeChar);
    }
    if (caseFlag == 0 && upperWritten) {
        buf = out.getBuffer();
        for (unsigned i = start; i < pos; ++i) {
            buf[i] = S::toLower(buf[i]);
        }
    }
}

// ---------------------------------------------------------------------------
// Names

void tgVhdlNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    if (baseOnly) {
        splitMembers(text, std::strlen(text), name);
        return;
    }
    size_t n = std::strlen(text);
    if (n <= 1 || text[n - 1] != closeBus) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    unsigned at = static_cast<unsigned>(n - 2);
    unsigned stop = getUInt(text, at);
    unsigned start = stop;
    if (at == tgNullIndex) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    if (text[at] != openBus) {
        // The word ends at "at": " to " or " downto ".
        const unsigned toLength = sizeof toWord - 1;
        const unsigned downtoLength = sizeof downtoWord - 1;
        bool down = false;
        if (at + 1 >= toLength && std::memcmp(text + at + 1 - toLength, toWord, toLength) == 0) {
            at -= toLength;
        } else if (at + 1 >= downtoLength && std::memcmp(text + at + 1 - downtoLength, downtoWord, downtoLength) == 0) {
            at -= downtoLength;
            down = true;
        } else {
            throw tgError(tgcInvalidBusSyntax, text);
        }
        if (at == tgNullIndex) {
            throw tgError(tgcInvalidBusSyntax, text);
        }
        start = getUInt(text, at);
        if (down && start < stop) {
            throw tgError(tgcInvalidVectorValue);
        }
        if (at == tgNullIndex || text[at] != openBus) {
            throw tgError(tgcInvalidBusSyntax, text);
        }
    }
    splitMembers(text, at, name);
    setRange(name, start, stop, 1);
}

}  // namespace Tesselgrid_4
