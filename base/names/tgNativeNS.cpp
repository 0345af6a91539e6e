#include "tgNativeNS.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

tgNativeNS::tgNativeNS()
    : tgHierNS('/'), openBus('['), closeBus(']'), rangeDelim(':'), escapeChar('#'), bundleDelim(','),
      repeatChar('*')
{
}

tgNativeNS::~tgNativeNS() {}

// ---------------------------------------------------------------------------
// Comparisons

bool tgNativeNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return isEqualRange(a, b);
}

bool tgNativeNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return isEqualBundles(a, b);
}

// ---------------------------------------------------------------------------
// Reading

tgNameType tgNativeNS::getType(const char* text) const
{
    if (text == nullptr || text[0] == '\0') {
        return tgcEmptyNameType;
    }
    if (std::strchr(text, bundleDelim) || std::strchr(text, repeatChar)) {
        return tgcBundleNameType;
    }
    if (std::strchr(text, rangeDelim)) {
        return tgcVectorNameType;
    }
    if (text[std::strlen(text) - 1] == closeBus) {
        return tgcVectorBitNameType;
    }
    return tgcScalarNameType;
}

void tgNativeNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                                   unsigned) const
{
    unsigned pos = 0;
    out.getBuffer()[0] = '\0';
    if (text == nullptr || text[0] == '\0' || length == 0) {
        throw tgError(tgcInvalidNameLength);
    }
    // Native text is the internal form, so characters read and written
    // advance together: i counts both.
    unsigned i = 0;
    while (text[i] != '\0' && i < length) {
        char c = text[i];
        if (c == escapeChar) {
            // An escape needs two hexadecimal digits inside the member.
            int hi = i + 1 < length ? hexValue(text[i + 1]) : -1;
            int lo = hi >= 0 && i + 2 < length ? hexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
                throw tgError(tgcInvalidCharFollowingHexChar, text, 0);
            }
            char v = static_cast<char>(hi * 16 + lo);
            if (isNativeNormal(v)) {
                throw tgError(tgcInvalidCharFollowingHexChar, text, static_cast<int>(v));
            }
            putText(out, pos, text + i, 3);
            i += 3;
        } else if (c == openBus) {
            putChar(out, pos, c);
            ++i;
            while (i < length && S::isDigit(text[i])) {
                putChar(out, pos, text[i]);
                ++i;
            }
            // The closing bracket must follow and end the member.
            if (i >= length || text[i] != closeBus || (i + 1 < length && text[i + 1] != '\0')) {
                throw tgError(tgcInvalidBusSyntax, text);
            }
            putChar(out, pos, closeBus);
            ++i;
        } else if (!isNativeNormal(c)) {
            throw tgError(tgcInvalidNameChar, static_cast<int>(c), text);
        } else {
            putChar(out, pos, c);
            ++i;
        }
    }
    caseFlag = 1;
}

void tgNativeNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    unsigned start = 0;
    unsigned i = 0;
    for (; text[i] != '\0'; ++i) {
        if (text[i] == hierDelim) {
            name.append(*this, text + start, i - start, 0);
            start = i + 1;
        }
    }
    name.append(*this, text + start, i - start, 0);
}

void tgNativeNS::getInternalIndexed(const char* text, tgNameBase& name, bool vector, unsigned& start,
                                    unsigned& stop, unsigned& step, int baseOnly) const
{
    unsigned memberStart = 0;
    unsigned i = 0;
    const char* part = nullptr;  // the "[" of the index or range part
    while (text[i] != '\0') {
        char c = text[i];
        if (c == hierDelim) {
            name.append(*this, text + memberStart, i - memberStart, 0);
            memberStart = i + 1;
            ++i;
        } else if (c == openBus && S::isDigit(text[i + 1])) {
            unsigned j = i + 1;
            while (S::isDigit(text[j])) {
                ++j;
            }
            if ((text[j] == closeBus && text[j + 1] == '\0') || (vector && text[j] == rangeDelim)) {
                part = text + i;
                break;
            }
            // A bus index inside the member: resume after the character that
            // follows the digits (never past the end of the text).
            i = text[j] == '\0' ? j : j + 1;
        } else {
            ++i;
        }
    }
    name.append(*this, text + memberStart, i - memberStart, 0);
    if (baseOnly) {
        return;
    }
    if (part == nullptr) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    const char* cursor = part + 1;
    start = getUInt(cursor);
    stop = start;
    step = 1;
    if (vector && *cursor == rangeDelim) {
        ++cursor;
        stop = getUInt(cursor);
        if (*cursor == rangeDelim) {
            ++cursor;
            step = getUInt(cursor);
        }
    }
    if (cursor[0] != closeBus || cursor[1] != '\0') {
        throw tgError(tgcInvalidBusSyntax, text);
    }
}

void tgNativeNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    unsigned index = name.getIndex();
    unsigned stop = 0;
    unsigned step = 1;
    getInternalIndexed(text, name, false, index, stop, step, baseOnly);
    if (!baseOnly) {
        setIndex(name, index);
    }
}

void tgNativeNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    unsigned start = name.getStart();
    unsigned stop = name.getStop();
    unsigned step = name.getStep();
    getInternalIndexed(text, name, true, start, stop, step, baseOnly);
    if (!baseOnly) {
        setRange(name, start, stop, step);
    }
}

void tgNativeNS::getInternalBundle(const char* text, tgBundleName& name) const
{
    tgString work;
    unsigned wpos = 0;
    prepareOutput(work, wpos);
    tgSimpleName simple;
    tgUInt4 repeat = 1;
    bool memberStart = true;
    const char* p = text;
    for (;;) {
        if (memberStart && S::isDigit(*p)) {
            const char* digits = p;
            while (S::isDigit(*p)) {
                ++p;
            }
            if (*p == repeatChar) {
                // A repeat count that does not fit cannot be honoured.
                const char* cursor = digits;
                tgUInt8 value = 0;
                for (; cursor < p; ++cursor) {
                    value = value * 10 + static_cast<tgUInt4>(*cursor - '0');
                    if (value > 0xFFFFFFFFull) {
                        throw tgError(tgcInvalidRepeat);
                    }
                }
                repeat = static_cast<tgUInt4>(value);
                ++p;
            } else {
                // Leading digits belong to the member; their leading zeros
                // are dropped ("007x" reads as "7x").
                while (digits + 1 < p && *digits == '0') {
                    ++digits;
                }
                putText(work, wpos, digits, static_cast<size_t>(p - digits));
            }
        }
        memberStart = false;
        if (*p == bundleDelim || *p == '\0') {
            simple.init(*this, work);
            name.append(simple, repeat);
            if (*p == '\0') {
                break;
            }
            prepareOutput(work, wpos);
            repeat = 1;
            memberStart = true;
        } else {
            putChar(work, wpos, *p);
        }
        ++p;
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgNativeNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    for (const char* p = internal; *p; ++p) {
        putChar(out, pos, caseFlag ? *p : lowerChar(*p));
    }
}

void tgNativeNS::getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    for (unsigned i = 0; i < count; ++i) {
        if (i) {
            putChar(out, pos, hierDelim);
        }
        getMember(members[i].getText(), members[i].getCaseFlag(), out, pos, 0);
    }
}

void tgNativeNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    getMemberArray(name.getMembers(), name.getNumMembers(), out, pos);
}

void tgNativeNS::getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const
{
    getVectorBitName(name.getMembers(), name.getNumMembers(), name.getIndex(), out, pos);
}

void tgNativeNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                                  unsigned& pos) const
{
    if (count == 0) {
        return;
    }
    getMemberArray(members, count, out, pos);
    putChar(out, pos, openBus);
    writeInt(out, pos, static_cast<int>(index));
    putChar(out, pos, closeBus);
}

void tgNativeNS::putRange(tgString& out, unsigned& pos, unsigned start, unsigned stop, unsigned step) const
{
    putChar(out, pos, openBus);
    writeInt(out, pos, static_cast<int>(start));
    if (stop != start) {
        putChar(out, pos, rangeDelim);
        writeInt(out, pos, static_cast<int>(stop));
        if (step != 1) {
            putChar(out, pos, rangeDelim);
            writeInt(out, pos, static_cast<int>(step));
        }
    }
    putChar(out, pos, closeBus);
}

void tgNativeNS::getVectorMember(const tgNameMem& member, unsigned start, unsigned stop, unsigned step,
                                 tgString& out, unsigned& pos) const
{
    getMember(member.getText(), member.getCaseFlag(), out, pos, 0);
    putRange(out, pos, start, stop, step);
}

void tgNativeNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    unsigned count = name.getNumMembers();
    if (count == 0) {
        return;
    }
    for (unsigned i = 0; i + 1 < count; ++i) {
        getMember(name[i].getText(), name[i].getCaseFlag(), out, pos, 0);
        putChar(out, pos, hierDelim);
    }
    getVectorMember(name[count - 1], name.getStart(), name.getStop(), name.getStep(), out, pos);
}

void tgNativeNS::putRepeat(tgString& out, unsigned& pos, tgUInt4 repeat) const
{
    // A count of 1 is implied. Any other count, 0 included, is written so
    // that the text reads back as the same bundle; it is written unsigned,
    // as it was read.
    if (repeat == 1) {
        return;
    }
    char digits[11];
    unsigned n = 0;
    do {
        digits[n++] = static_cast<char>('0' + repeat % 10);
        repeat /= 10;
    } while (repeat);
    while (n) {
        putChar(out, pos, digits[--n]);
    }
    putChar(out, pos, repeatChar);
}

void tgNativeNS::getBundleName(const tgBundleName& name, tgString& out, unsigned& pos) const
{
    for (tgUInt4 i = 0; i < name.getNumMembers(); ++i) {
        if (i) {
            putChar(out, pos, bundleDelim);
        }
        putRepeat(out, pos, name[i].getRepeat());
        getSimpleName(name[i], out, pos);
    }
}

void tgNativeNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgNameRecord reader(record);
    tgNameRecordName simple;
    bool first = true;
    while (reader.next(simple)) {
        if (reader.isBundle()) {
            if (!first) {
                putChar(out, pos, bundleDelim);
            }
            putRepeat(out, pos, simple.getRepeat());
        }
        first = false;
        tgUInt4 count = simple.getNumMembers();
        for (tgUInt4 i = 0; i < count; ++i) {
            if (i) {
                putChar(out, pos, hierDelim);
            }
            getMember(simple.getMemberText(i), simple.getMemberCase(i), out, pos, 0);
        }
        if (count == 0) {
            continue;
        }
        if (simple.getKind() == tgNameRecordName::vectorKind) {
            putRange(out, pos, simple.getStart(), simple.getStop(), simple.getStep());
        } else if (simple.getKind() == tgNameRecordName::vectorBitKind) {
            putChar(out, pos, openBus);
            writeInt(out, pos, static_cast<int>(simple.getIndex()));
            putChar(out, pos, closeBus);
        }
    }
}

}  // namespace Tesselgrid_4
