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

static_assert(sizeof tgVhdlNS::_keywords / sizeof tgVhdlNS::_keywords[0] == tgVhdlKeywordTbl::wordCount);

// Fills _keywords when the library is loaded.
struct KeywordStrings {
    KeywordStrings()
    {
        const char* const* words = tgVhdlKeywordTbl::getWords();
        for (unsigned i = 0; i < tgVhdlKeywordTbl::wordCount; ++i) {
            tgVhdlNS::_keywords[i] = words[i];
        }
    }
} keywordStrings;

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

// Whether the n characters at text, lowered, are a reserved word.
bool isKeywordAnyCase(const tgKeywordTbl* table, const char* text, unsigned n)
{
    if (n == 0 || n > maxKeyword) {
        return false;
    }
    char lowered[maxKeyword];
    for (unsigned i = 0; i < n; ++i) {
        lowered[i] = S::toLower(text[i]);
    }
    return table->isKeyword(lowered, n);
}

}  // namespace

tgVhdlNS::tgVhdlNS() : hierDelim(':'), hexChar('#'), openBus('('), closeBus(')'), escapeChar('\\')
{
    static const tgKeywordTbl* const table = [] {
        static tgVhdlKeywordTbl words;
        if (!keywordTbl) {
            keywordTbl = &words;
        }
        return keywordTbl;
    }();
    (void)table;
}

tgVhdlNS::tgVhdlNS(const tgVhdlNS& other)
    : tgNameSpace(), hierDelim(other.hierDelim), hexChar(other.hexChar), openBus(other.openBus),
      closeBus(other.closeBus), escapeChar(other.escapeChar)
{
}

tgVhdlNS& tgVhdlNS::operator=(const tgVhdlNS& other)
{
    if (this != &other) {
        hierDelim = other.hierDelim;
        hexChar = other.hexChar;
        openBus = other.openBus;
        closeBus = other.closeBus;
        escapeChar = other.escapeChar;
    }
    return *this;
}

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
    S::startMember(out, pos);
    if (!text || !*text || length == 0) {
        throw tgError(tgcInvalidNameLength);
    }
    const char* end = S::memberEnd(text, length);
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
        putChar(out, pos, '[');
        for (++p; p < end && S::isDigit(*p); ++p) {
            putChar(out, pos, *p);
        }
        if (p >= end || *p != closeBus || p + 1 < end) {
            throw tgError(tgcInvalidBusSyntax, text);
        }
        putChar(out, pos, ']');
    } else if (!extended) {
        if (isKeywordAnyCase(keywordTbl, out.getBuffer(), pos)) {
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

void tgVhdlNS::escapeStr(tgString& out, unsigned start, unsigned& pos) const
{
    putChar(out, pos, ' ');
    char* buf = out.getBuffer();
    std::memmove(buf + start + 1, buf + start, pos - 1 - start);
    buf[start] = escapeChar;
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
            putChar(out, pos, openBus);
            for (++p; p < end && !isNativeBus(*p); ++p) {
                putChar(out, pos, *p);
            }
            putChar(out, pos, closeBus);
            if (p < end) {
                ++p;
            }
            break;
        } else {
            turnExtended();
            p += tgHashEscape::writeValue(p, end, out, pos, decodesHex);
        }
    }
    char* buf = out.getBuffer();
    if (!extended) {
        if (caseFlag == 0 && isKeywordAnyCase(keywordTbl, buf + start, pos - start)) {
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

void tgVhdlNS::splitMembers(const char* text, size_t length, tgNameBase& name) const
{
    const char* end = text + length;
    const char* start = text;
    for (const char* p = text; p < end; ++p) {
        if (*p == escapeChar) {
            // An extended identifier runs to the next backslash.
            const void* close = std::memchr(p + 1, escapeChar, static_cast<size_t>(end - p - 1));
            if (!close) {
                break;
            }
            p = static_cast<const char*>(close);
        } else if (*p == hierDelim) {
            name.append(*this, start, static_cast<unsigned>(p - start), 0);
            start = p + 1;
        }
    }
    name.append(*this, start, static_cast<unsigned>(end - start), 0);
}

void tgVhdlNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    splitMembers(text, std::strlen(text), name);
}

void tgVhdlNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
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

// ---------------------------------------------------------------------------
// Printing

void tgVhdlNS::getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, members, count, hierDelim, out, pos);
}

void tgVhdlNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, name.getMembers(), name.getNumMembers(), hierDelim, out, pos);
}

void tgVhdlNS::putIndex(tgString& out, unsigned& pos, unsigned start, unsigned stop) const
{
    putChar(out, pos, openBus);
    writeInt(out, pos, static_cast<int>(start));
    if (stop != start) {
        putText(out, pos, stop > start ? toWord : downtoWord);
        writeInt(out, pos, static_cast<int>(stop));
    }
    putChar(out, pos, closeBus);
}

void tgVhdlNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                                unsigned& pos) const
{
    if (!count) {
        return;
    }
    S::putMembers(*this, members, count, hierDelim, out, pos);
    putIndex(out, pos, index, index);
}

void tgVhdlNS::getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const
{
    getVectorBitName(name.getMembers(), name.getNumMembers(), name.getIndex(), out, pos);
}

void tgVhdlNS::getVectorMember(const tgNameMem& member, unsigned start, unsigned stop, unsigned step,
                               tgString& out, unsigned& pos) const
{
    if (step != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    getMember(member.getText(), member.getCaseFlag(), out, pos, 0);
    putIndex(out, pos, start, stop);
}

void tgVhdlNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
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

void tgVhdlNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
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

bool tgVhdlNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return S::isEqualMem(a, b);
}

bool tgVhdlNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    return S::isEqualMembers(*this, a, b);
}

bool tgVhdlNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return a.getIndex() == b.getIndex() && S::isEqualMembers(*this, a, b);
}

bool tgVhdlNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return v.getStart() == b.getIndex() && v.getStop() == b.getIndex() && S::isEqualMembers(*this, v, b);
}

bool tgVhdlNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    if (a.getNumMembers() != b.getNumMembers() || a.getStart() != b.getStart() || a.getStop() != b.getStop()) {
        return false;
    }
    if (a.getStep() != 1 || b.getStep() != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    return S::isEqualMembers(*this, a, b);
}

bool tgVhdlNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgVhdlNS::isEqual(const tgSimpleName& a, const tgSimpleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgVhdlNS::isEqual(const tgName& a, const tgName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

}  // namespace Tesselgrid_4
