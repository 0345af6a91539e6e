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

static_assert(sizeof tgVerilogNS::_keywords / sizeof tgVerilogNS::_keywords[0] == tgVerilogKeywordTbl::wordCount);

// Fills _keywords when the library is loaded (after the array itself, which
// is defined first in this unit).
struct KeywordStrings {
    KeywordStrings()
    {
        const char* const* words = tgVerilogKeywordTbl::getWords();
        for (unsigned i = 0; i < tgVerilogKeywordTbl::wordCount; ++i) {
            tgVerilogNS::_keywords[i] = words[i];
        }
    }
} keywordStrings;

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

tgVerilogNS::tgVerilogNS()
    : hierDelim('.'), hexChar('#'), openBus('['), closeBus(']'), rangeDelim(':'), escapeChar('\\')
{
    static const tgKeywordTbl* const table = [] {
        static tgVerilogKeywordTbl words;
        if (!keywordTbl) {
            keywordTbl = &words;
        }
        return keywordTbl;
    }();
    (void)table;
}

tgVerilogNS::tgVerilogNS(const tgVerilogNS& other)
    : tgNameSpace(), hierDelim(other.hierDelim), hexChar(other.hexChar), openBus(other.openBus),
      closeBus(other.closeBus), rangeDelim(other.rangeDelim), escapeChar(other.escapeChar)
{
}

tgVerilogNS& tgVerilogNS::operator=(const tgVerilogNS& other)
{
    if (this != &other) {
        hierDelim = other.hierDelim;
        hexChar = other.hexChar;
        openBus = other.openBus;
        closeBus = other.closeBus;
        rangeDelim = other.rangeDelim;
        escapeChar = other.escapeChar;
    }
    return *this;
}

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
    S::startMember(out, pos);
    if (!text || !*text || length == 0) {
        throw tgError(tgcInvalidNameLength);
    }
    const char* end = S::memberEnd(text, length);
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
            putChar(out, pos, '[');
            for (++p; p < end && S::isDigit(*p); ++p) {
                putChar(out, pos, *p);
            }
            if (p >= end || *p != closeBus || p + 1 < end) {
                throw tgError(tgcInvalidBusSyntax, text);
            }
            putChar(out, pos, ']');
            ++p;
            complete = true;
        }
    }
    if (escaped && !complete) {
        // An escaped identifier must be terminated by white space.
        throw tgError(tgcInvalidNameSyntax, text);
    }
    caseFlag = 1;
}

void tgVerilogNS::escapeStr(tgString& out, unsigned start, unsigned& pos) const
{
    putChar(out, pos, ' ');  // room for one more character, terminated
    char* buf = out.getBuffer();
    std::memmove(buf + start + 1, buf + start, pos - 1 - start);
    buf[start] = escapeChar;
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
            putChar(out, pos, openBus);
            for (++p; p < end && !isNativeBus(*p); ++p) {
                putChar(out, pos, *p);
            }
            putChar(out, pos, closeBus);
            if (p < end) {
                ++p;
            }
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

void tgVerilogNS::splitMembers(const char* text, size_t length, tgNameBase& name) const
{
    const char* end = text + length;
    const char* start = text;
    for (const char* p = text; p < end; ++p) {
        if (*p == escapeChar) {
            // An escaped identifier runs to its first white space.
            while (p < end && !S::isSpace(*p)) {
                ++p;
            }
            if (p >= end) {
                break;
            }
        } else if (*p == hierDelim) {
            name.append(*this, start, static_cast<unsigned>(p - start), 0);
            start = p + 1;
        }
    }
    name.append(*this, start, static_cast<unsigned>(end - start), 0);
}

void tgVerilogNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    splitMembers(text, std::strlen(text), name);
}

void tgVerilogNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    if (baseOnly) {
        splitMembers(text, std::strlen(text), name);
        return;
    }
    unsigned index = 0;
    size_t baseLength = 0;
    if (!S::readTrailingIndex(*this, text, openBus, closeBus, index, baseLength)) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    splitMembers(text, baseLength, name);
    setIndex(name, index);
}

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

// ---------------------------------------------------------------------------
// Printing

void tgVerilogNS::getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, members, count, hierDelim, out, pos);
}

void tgVerilogNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, name.getMembers(), name.getNumMembers(), hierDelim, out, pos);
}

void tgVerilogNS::putIndex(tgString& out, unsigned& pos, unsigned start, unsigned stop) const
{
    putChar(out, pos, openBus);
    writeInt(out, pos, static_cast<int>(start));
    if (stop != start) {
        putChar(out, pos, rangeDelim);
        writeInt(out, pos, static_cast<int>(stop));
    }
    putChar(out, pos, closeBus);
}

void tgVerilogNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                                   unsigned& pos) const
{
    if (!count) {
        return;
    }
    S::putMembers(*this, members, count, hierDelim, out, pos);
    putIndex(out, pos, index, index);
}

void tgVerilogNS::getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const
{
    getVectorBitName(name.getMembers(), name.getNumMembers(), name.getIndex(), out, pos);
}

void tgVerilogNS::getVectorMember(const tgNameMem& member, unsigned start, unsigned stop, unsigned step,
                                  tgString& out, unsigned& pos) const
{
    if (step != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    getMember(member.getText(), member.getCaseFlag(), out, pos, 0);
    putIndex(out, pos, start, stop);
}

void tgVerilogNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    if (name.getStep() != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    unsigned count = name.getNumMembers();
    if (!count) {
        return;
    }
    S::putMembers(*this, name.getMembers(), count - 1, hierDelim, out, pos);
    if (count > 1) {
        putChar(out, pos, hierDelim);
    }
    getVectorMember(name[count - 1], name.getStart(), name.getStop(), 1, out, pos);
}

void tgVerilogNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgNameRecord names(record);
    if (names.isBundle()) {
        throw tgError(tgcBundleNameInvalid);
    }
    tgNameRecordName simple;
    if (!names.next(simple)) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorKind && simple.getStep() != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    S::putMembers(*this, simple, hierDelim, out, pos);
    if (!simple.getNumMembers()) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorBitKind || simple.getKind() == tgNameRecordName::vectorKind) {
        putIndex(out, pos, simple.getStart(), simple.getStop());
    }
}

// ---------------------------------------------------------------------------
// Equality

bool tgVerilogNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return S::isEqualMem(a, b);
}

bool tgVerilogNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    return S::isEqualMembers(*this, a, b);
}

bool tgVerilogNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return a.getIndex() == b.getIndex() && S::isEqualMembers(*this, a, b);
}

bool tgVerilogNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return v.getStart() == b.getIndex() && v.getStop() == b.getIndex() && S::isEqualMembers(*this, v, b);
}

bool tgVerilogNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    if (a.getNumMembers() != b.getNumMembers() || a.getStart() != b.getStart() || a.getStop() != b.getStop()) {
        return false;
    }
    if (a.getStep() != 1 || b.getStep() != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    return S::isEqualMembers(*this, a, b);
}

bool tgVerilogNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgVerilogNS::isEqual(const tgSimpleName& a, const tgSimpleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgVerilogNS::isEqual(const tgName& a, const tgName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

}  // namespace Tesselgrid_4
