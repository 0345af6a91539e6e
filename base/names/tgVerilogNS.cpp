#include "tgVerilogNS.h"

#include <cstring>

#include "tgException.h"
#include "tgHashEscape.h"
#include "tgKeywordTbl.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

const tgKeywordTbl* tgVerilogNS::keywordTbl = nullptr;
tgString tgVerilogNS::_keywords[111];

namespace {

// Fills _keywords when the library is loaded (after the array itself, which
// is defined first in this unit).
[[maybe_unused]] const bool keywordsFilled = tgKeywordTbl::copyWords<tgVerilogKeywordTbl>(tgVerilogNS::_keywords);

// Characters an escaped identifier holds directly: "!" to "~".
bool isPrintable(char c)
{
    return S::isGraph(c);
}

bool decodesHex(char c)
{
    return !isPrintable(c);
}

bool isSimpleChar(char c)
{
    return S::isWord(c) || c == '$';
}

}  // namespace

// A range is "[" start ":" stop "]" either way round; an escaped identifier
// ends at white space.
tgVerilogNS::tgVerilogNS() : tgHdlNS('.', '[', ']', ":", ":", true), rangeDelim(':')
{
    tgKeywordTbl::install<tgVerilogKeywordTbl>(keywordTbl);
}

tgVerilogNS::tgVerilogNS(const tgVerilogNS& other) = default;

tgVerilogNS& tgVerilogNS::operator=(const tgVerilogNS& other) = default;

tgVerilogNS::~tgVerilogNS() {}

// ---------------------------------------------------------------------------
// Kind of a text

tgNameType tgVerilogNS::getType(const char* text) const
{
    if (!text || !*text) {
        return tgcEmptyNameType;
    }
    size_t n = std::strlen(text);
    if (text[n - 1] != closeBus) {
        return tgcScalarNameType;
    }
    // A ":" inside an escaped identifier is followed by the identifier's
    // terminating space, so only a ":" after the last space makes a range.
    const char* colon = std::strrchr(text, rangeDelim);
    const char* space = std::strrchr(text, ' ');
    if (colon && (!space || colon > space)) {
        return tgcVectorNameType;
    }
    return tgcVectorBitNameType;
}

// ---------------------------------------------------------------------------
// Members

void tgVerilogNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                                    unsigned) const
{
    unsigned pos;
    const char* end = S::beginMember(text, length, out, pos);
    const char* p = text;
    bool escaped = *p == escapeChar;
    if (escaped) {
        if (p + 1 >= end) {
            throw tgError(tgcInvalidNameSyntax, text);
        }
        ++p;
    } else {
        if (!S::isAlpha(*p) && *p != '_') {
            throw tgError(tgcFirstCharInvalid, text, *p);
        }
        if (keywordTbl->isKeyword(text, static_cast<unsigned>(end - text))) {
            throw tgError(tgcInvalidNameKeywordConflict, text);
        }
    }
    bool complete = false;
    bool bus = false;
    while (p < end && !complete) {
        char c = *p;
        if (!escaped) {
            if (isSimpleChar(c)) {
                putChar(out, pos, c);
                ++p;
            } else if (c == openBus) {
                bus = true;
            } else if (c == closeBus) {
                throw tgError(tgcInvalidBusSyntax, text);
            } else {
                throw tgError(tgcInvalidNameChar, c, text);
            }
        } else if (c == hexChar) {
            p += tgHashEscape::read(p, end, out, pos, decodesHex);
        } else if (isPrintable(c)) {
            S::putInternal(out, pos, c);
            ++p;
        } else if (S::isSpace(c)) {
            // White space ends the identifier; only a bus index may follow.
            ++p;
            if (p < end && *p != openBus) {
                throw tgError(tgcInvalidNameSyntax, text);
            }
            complete = p >= end;
            bus = !complete;
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
        if (bus) {
            // "[" digits "]", ending the member.
            p = S::readBusIndex(p, end, closeBus, text, static_cast<size_t>(end - text), out, pos);
            complete = true;
        }
    }
    if (escaped && !complete) {
        // An escaped identifier must be terminated by white space.
        throw tgError(tgcInvalidNameSyntax, text);
    }
    caseFlag = 1;
}

void tgVerilogNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    const unsigned start = pos;
    const char* end = internal + std::strlen(internal);
    bool escaped = !((S::isAlpha(*internal) || *internal == '_') &&
                     !keywordTbl->isKeyword(internal, static_cast<unsigned>(end - internal)));
    if (escaped) {
        putChar(out, pos, escapeChar);
    }
    bool bus = false;
    for (const char* p = internal; p < end;) {
        char c = caseFlag ? *p : S::toLower(*p);
        if (isNativeNormal(c)) {
            if (!isSimpleChar(c)) {
                if (!escaped) {
                    escapeStr(out, start, pos);
                    escaped = true;
                }
                if (isPrintable(c)) {
                    putChar(out, pos, c);
                } else {
                    S::putHex(out, pos, hexChar, c);
                }
            } else {
                putChar(out, pos, c);
            }
            ++p;
        } else if (isNativeBus(c)) {
            // The bus index at the end of the member.
            if (escaped) {
                putChar(out, pos, ' ');
            }
            p = S::putBusIndex(p, end, openBus, closeBus, true, out, pos);
            bus = true;
        } else {
            // An internal escape: the member is escaped from here on.
            if (!escaped) {
                escapeStr(out, start, pos);
                escaped = true;
            }
            p += tgHashEscape::writeValue(p, end, out, pos, decodesHex);
        }
    }
    if (bus) {
        return;
    }
    if (escaped) {
        putChar(out, pos, ' ');
    } else if (caseFlag == 0 && keywordTbl->isKeyword(out.getBuffer() + start, pos - start)) {
        // Lowered, the member became a reserved word.
        escapeStr(out, start, pos);
        putChar(out, pos, ' ');
    }
}

// ---------------------------------------------------------------------------
// Names

void tgVerilogNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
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
    if (at != tgNullIndex && text[at] == rangeDelim && at > 0) {
        --at;
        start = getUInt(text, at);
    }
    if (at == tgNullIndex || text[at] != openBus) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    splitMembers(text, at, name);
    setRange(name, start, stop, 1);
}

}  // namespace Tesselgrid_4
