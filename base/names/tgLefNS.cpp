#include "tgLefNS.h"

#include <array>
#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

namespace {

enum : tgUInt1 { classNone = 0, classEscaped = 2, classNormal = 3, classBus = 6 };

// The class table is a constant, complete before any name space exists.
constexpr std::array<tgUInt1, 256> makeLefFlags()
{
    std::array<tgUInt1, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int c = i - 128;  // the character as a signed byte
        tgUInt1 v = classNone;
        if (c >= '!' && c <= '~' && c != ';') {
            v = classNormal;
        }
        if (c == '/' || c == '\\') {
            v = classEscaped;
        }
        if (c == '[' || c == ']') {
            v = classBus;
        }
        t[i] = v;
    }
    return t;
}

constexpr std::array<tgUInt1, 256> lefFlags = makeLefFlags();

}  // namespace

#define TG_LEF_ROW(i) lefFlags[i], lefFlags[i + 1], lefFlags[i + 2], lefFlags[i + 3], \
    lefFlags[i + 4], lefFlags[i + 5], lefFlags[i + 6], lefFlags[i + 7]
#define TG_LEF_64(i) TG_LEF_ROW(i), TG_LEF_ROW(i + 8), TG_LEF_ROW(i + 16), TG_LEF_ROW(i + 24), \
    TG_LEF_ROW(i + 32), TG_LEF_ROW(i + 40), TG_LEF_ROW(i + 48), TG_LEF_ROW(i + 56)
const tgUInt1 tgLefNS::s_nsFlags[256] = {TG_LEF_64(0), TG_LEF_64(64), TG_LEF_64(128), TG_LEF_64(192)};
#undef TG_LEF_64
#undef TG_LEF_ROW

tgLefNS::tgLefNS() : tgLefNS(false) {}

tgLefNS::tgLefNS(bool path)
    : tgHierNS('/'), nsFlags(s_nsFlags), hexChar('%'), openBus('['), closeBus(']'), escapeChar('\\'), path(path)
{
}

tgLefNS::~tgLefNS() {}

// ---------------------------------------------------------------------------
// Kind of a text

tgNameType tgLefNS::getType(const char* text) const
{
    if (!text || !*text) {
        return tgcEmptyNameType;
    }
    size_t n = std::strlen(text);
    if (text[n - 1] != closeBus || (n > 1 && text[n - 2] == escapeChar)) {
        return tgcScalarNameType;
    }
    return tgcVectorBitNameType;
}

// ---------------------------------------------------------------------------
// Members

void tgLefNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                                unsigned spare) const
{
    unsigned pos;
    const char* end = S::beginMember(text, length, out, pos);
    for (const char* p = text; p < end;) {
        char c = *p;
        tgUInt1 cls = charClass(c);
        if (c == hexChar && p > text) {
            int v = S::hexPair(p + 1, end);
            if (v > 0 && charClass(static_cast<char>(v)) == classNone) {
                // Bytes without a direct form are native-normal.
                putChar(out, pos, static_cast<char>(v));
                p += 3;
            } else {
                putChar(out, pos, c);
                ++p;
            }
        } else if (cls == classNormal) {
            S::putInternal(out, pos, c);
            ++p;
        } else if (c == escapeChar) {
            char e = p + 1 < end ? p[1] : '\0';
            if (e != '/' && e != '\\' && e != openBus && e != closeBus) {
                S::throwBadEscape(text, e);
            }
            S::putInternal(out, pos, e);
            p += 2;
        } else if (c == openBus) {
            // "[" digits "]": a bus index only when it ends a member that is
            // not the last of its name; otherwise the brackets are text.
            const char* digits = p + 1;
            const char* q = digits;
            while (q < end && S::isDigit(*q)) {
                ++q;
            }
            if (static_cast<size_t>(q - digits) > maxBusDigits || q >= end || *q != closeBus) {
                throw tgError(tgcInvalidBusSyntax, text);
            }
            bool busIndex = !(spare & 2) && q + 1 >= end;
            if (busIndex) {
                putChar(out, pos, '[');
            } else {
                S::putHex(out, pos, '#', '[');
            }
            putText(out, pos, digits, static_cast<size_t>(q - digits));
            if (busIndex) {
                putChar(out, pos, ']');
            } else {
                S::putHex(out, pos, '#', ']');
            }
            p = q + 1;
        } else if (c == closeBus) {
            throw tgError(tgcInvalidBusSyntax, text);
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
    }
    caseFlag = 1;
}

void tgLefNS::putEscaped(char v, tgString& out, unsigned& pos) const
{
    tgUInt1 cls = charClass(v);
    if (cls == classNormal) {
        putChar(out, pos, v);
    } else if (cls == classNone) {
        S::putHex(out, pos, hexChar, v);
    } else {
        putChar(out, pos, escapeChar);
        putChar(out, pos, v);
    }
}

void tgLefNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned spare) const
{
    const char* end = internal + std::strlen(internal);
    for (const char* p = internal; p < end;) {
        char c = *p;
        if (isNativeNormal(c)) {
            tgUInt1 cls = charClass(c);
            if (cls == classNormal) {
                putChar(out, pos, caseFlag ? c : S::toLower(c));
            } else {
                putEscaped(c, out, pos);
            }
            ++p;
            continue;
        }
        if (isNativeBus(c)) {
            p = S::putBusIndex(p, end, openBus, closeBus, true, out, pos);
            continue;
        }
        int v = c == '#' ? S::hexPair(p + 1, end) : -1;
        if (v == '[') {
            // An index kept in the name: "#5b", up to eight digits, "#5d".
            const char* digits = p + 3;
            const char* q = digits;
            while (q < end && S::isDigit(*q) && q - digits < static_cast<ptrdiff_t>(maxBusDigits)) {
                ++q;
            }
            if (q < end && *q == '#' && S::hexPair(q + 1, end) == ']') {
                const char* after = q + 3;
                bool escape = !(spare & 2) && after >= end;
                if (escape) {
                    putChar(out, pos, escapeChar);
                }
                putChar(out, pos, openBus);
                putText(out, pos, digits, static_cast<size_t>(q - digits));
                if (escape) {
                    putChar(out, pos, escapeChar);
                }
                putChar(out, pos, closeBus);
                p = after;
                continue;
            }
        }
        if (v > 0) {
            putEscaped(static_cast<char>(v), out, pos);
            p += 3;
        } else {
            // Not a valid internal escape: the character by its class.
            putEscaped(c, out, pos);
            ++p;
        }
    }
}

// ---------------------------------------------------------------------------
// Names

void tgLefNS::splitMembers(const char* text, size_t length, tgNameBase& name) const
{
    if (!path) {
        name.append(*this, text, static_cast<unsigned>(length), 2);
        return;
    }
    S::splitMembers(*this, text, length, name, hierDelim, '\0', escapeChar, 2);
}

unsigned tgLefNS::readIndexed(const char* text, tgNameBase& name, int baseOnly) const
{
    size_t length = 0;
    unsigned index = 0;
    if (baseOnly) {
        length = std::strlen(text);
    } else if (!S::readTrailingIndex(*this, text, openBus, closeBus, index, length)) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    splitMembers(text, length, name);
    return index;
}

void tgLefNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    splitMembers(text, std::strlen(text), name);
}

void tgLefNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    unsigned index = readIndexed(text, name, baseOnly);
    if (!baseOnly) {
        setIndex(name, index);
    }
}

void tgLefNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    unsigned index = readIndexed(text, name, baseOnly);
    if (!baseOnly) {
        setRange(name, index, index, 1);
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgLefNS::checkMemberCount(unsigned count) const
{
    if (!path && count > 1) {
        throw tgError(tgcHierNameInvalid);
    }
}

void tgLefNS::putMembers(const tgNameMem* members, unsigned count, unsigned lastFlag, tgString& out,
                         unsigned& pos) const
{
    checkMemberCount(count);
    for (unsigned i = 0; i < count; ++i) {
        if (i) {
            putChar(out, pos, hierDelim);
        }
        getMember(members[i].getText(), members[i].getCaseFlag(), out, pos, i + 1 == count ? lastFlag : 0);
    }
}

void tgLefNS::getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    putMembers(members, count, 0, out, pos);
}

void tgLefNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    putMembers(name.getMembers(), name.getNumMembers(), 0, out, pos);
}

void tgLefNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                               unsigned& pos) const
{
    checkMemberCount(count);
    if (!count) {
        return;
    }
    putMembers(members, count, 2, out, pos);
    putChar(out, pos, openBus);
    writeIntOpt<false>(out, pos, static_cast<int>(index));
    putChar(out, pos, closeBus);
}

void tgLefNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    if (name.getStart() != name.getStop()) {
        throw tgError(tgcVectorNameInvalid);
    }
    getVectorBitName(name.getMembers(), name.getNumMembers(), name.getStart(), out, pos);
}

void tgLefNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgNameRecordName simple;
    if (!tgNameRecord::readSingle(record, simple)) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorKind) {
        throw tgError(tgcVectorNameInvalid);
    }
    tgUInt4 count = simple.getNumMembers();
    checkMemberCount(count);
    bool bit = simple.getKind() == tgNameRecordName::vectorBitKind;
    for (tgUInt4 i = 0; i < count; ++i) {
        if (i) {
            putChar(out, pos, hierDelim);
        }
        getMember(simple.getMemberText(i), simple.getMemberCase(i), out, pos, bit && i + 1 == count ? 2 : 0);
    }
    if (bit && count) {
        putChar(out, pos, openBus);
        writeIntOpt<false>(out, pos, static_cast<int>(simple.getIndex()));
        putChar(out, pos, closeBus);
    }
}

// ---------------------------------------------------------------------------
// Equality

bool tgLefNS::equalScalars(const tgNameBase& a, const tgNameBase& b) const
{
    if (a.getNumMembers() != b.getNumMembers()) {
        return false;
    }
    checkMemberCount(a.getNumMembers());
    return S::isEqualMembers(*this, a, b);
}

bool tgLefNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    return equalScalars(a, b);
}

bool tgLefNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return a.getIndex() == b.getIndex() && equalScalars(a, b);
}

bool tgLefNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return v.getStart() == b.getIndex() && v.getStop() == b.getIndex() && equalScalars(v, b);
}

bool tgLefNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    if (a.getStart() != a.getStop() || b.getStart() != b.getStop()) {
        throw tgError(tgcVectorNameInvalid);
    }
    return a.getStart() == b.getStart() && a.getStep() == 1 && equalScalars(a, b);
}

// ---------------------------------------------------------------------------
// DEF: the same with paths of members joined by "/"

tgDefNS::tgDefNS() : tgLefNS(true) {}

tgDefNS::~tgDefNS() {}

}  // namespace Tesselgrid_4
