#include "tgNameScan.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameSpace.h"
#include "tgString.h"

namespace Tesselgrid_4 {

int tgNameScan::hexPair(const char* p, const char* end)
{
    if (end - p < 2) {
        return -1;
    }
    int high = tgNameSpace::hexValue(p[0]);
    int low = high < 0 ? -1 : tgNameSpace::hexValue(p[1]);
    if (low < 0) {
        return -1;
    }
    int value = high * 16 + low;
    return value == 0 ? -1 : value;
}

int tgNameScan::pairAfterHashRun(const char* p, const char* end)
{
    while (end - p >= 2 && p[0] == '2' && p[1] == '3') {
        p += 2;
    }
    return hexPair(p, end);
}

const char* tgNameScan::memberEnd(const char* text, unsigned length)
{
    const void* nul = std::memchr(text, '\0', length);
    return nul ? static_cast<const char*>(nul) : text + length;
}

void tgNameScan::putInternal(tgString& out, unsigned& pos, char c)
{
    if (tgNameSpace::isNativeNormal(c)) {
        tgNameSpace::putChar(out, pos, c);
    } else {
        putHex(out, pos, '#', c);
    }
}

void tgNameScan::putHex(tgString& out, unsigned& pos, char marker, char c)
{
    char buf[4];
    tgNameSpace::encodeChar(buf, marker, c);
    tgNameSpace::putText(out, pos, buf, 3);
}

void tgNameScan::startMember(tgString& out, unsigned& pos)
{
    out.getBuffer()[0] = '\0';
    pos = 0;
}

const char* tgNameScan::beginMember(const char* text, unsigned length, tgString& out, unsigned& pos)
{
    // The bodies of startMember and memberEnd written out: every member read
    // passes here, and calls between the library's own exported functions
    // are not inlined.
    out.getBuffer()[0] = '\0';
    pos = 0;
    if (!text || !*text || length == 0) {
        throw tgError(tgcInvalidNameLength);
    }
    const void* nul = std::memchr(text, '\0', length);
    return nul ? static_cast<const char*>(nul) : text + length;
}

const char* tgNameScan::readBusIndex(const char* p, const char* end, char close, const char* text, size_t length,
                                     tgString& out, unsigned& pos)
{
    tgNameSpace::putChar(out, pos, '[');
    for (++p; p < end && isDigit(*p); ++p) {
        tgNameSpace::putChar(out, pos, *p);
    }
    // Counted from text, not as a pointer, since length may reach past the
    // member's terminating NUL.
    if (p >= end || *p != close || static_cast<size_t>(p - text) + 1 < length) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    tgNameSpace::putChar(out, pos, ']');
    return p + 1;
}

const char* tgNameScan::putBusIndex(const char* p, const char* end, char open, char close, bool anyBracket,
                                    tgString& out, unsigned& pos)
{
    tgNameSpace::putChar(out, pos, open);
    for (++p; p < end && (anyBracket ? !tgNameSpace::isNativeBus(*p) : *p != ']'); ++p) {
        tgNameSpace::putChar(out, pos, *p);
    }
    if (close) {
        tgNameSpace::putChar(out, pos, close);
    }
    return p < end ? p + 1 : p;
}

void tgNameScan::throwBadEscape(const char* text, char e)
{
    char shown[3] = {e, '\0', '\0'};
    if (!e) {
        shown[0] = '\\';
        shown[1] = '0';
    }
    throw tgError(tgcInvalidCharFollowingEscChar, text, shown);
}

void tgNameScan::setText(tgString& out, const char* text, size_t length)
{
    if (length + 1 > out.getSize()) {
        out.setSize(static_cast<tgUInt4>(length + 1));
    }
    char* buf = out.getBuffer();
    std::memcpy(buf, text, length);
    buf[length] = '\0';
}

void tgNameScan::splitMembers(const tgNameSpace& ns, const char* text, size_t length, tgNameBase& name,
                              char delim1, char delim2, char escape, unsigned lastSpare)
{
    const char* start = text;
    const char* end = text + length;
    for (const char* p = text; p < end; ++p) {
        if (escape && *p == escape) {
            if (p + 1 < end) {
                ++p;
            }
        } else if (*p == delim1 || *p == delim2) {
            name.append(ns, start, static_cast<unsigned>(p - start), 0);
            start = p + 1;
        }
    }
    name.append(ns, start, static_cast<unsigned>(end - start), lastSpare);
}

bool tgNameScan::readTrailingIndex(const tgNameSpace& ns, const char* text, char open, char close,
                                   unsigned& index, size_t& baseLength)
{
    size_t n = std::strlen(text);
    size_t digitsEnd = n;
    if (close) {
        if (n <= 1 || text[n - 1] != close) {
            return false;
        }
        digitsEnd = n - 1;
    }
    size_t first = digitsEnd;
    while (first > 0 && isDigit(text[first - 1])) {
        --first;
    }
    if (first == 0 || text[first - 1] != open) {
        return false;
    }
    index = 0;
    if (first < digitsEnd) {
        unsigned pos = static_cast<unsigned>(digitsEnd - 1);
        index = ns.getUInt(text, pos);
    }
    baseLength = first - 1;
    return true;
}

void tgNameScan::putMembers(const tgNameSpace& ns, const tgNameMem* members, unsigned count, char delim,
                            tgString& out, unsigned& pos)
{
    for (unsigned i = 0; i < count; ++i) {
        if (i) {
            tgNameSpace::putChar(out, pos, delim);
        }
        ns.getMember(members[i].getText(), members[i].getCaseFlag(), out, pos, 0);
    }
}

void tgNameScan::putMembers(const tgNameSpace& ns, const tgNameRecordName& name, char delim, tgString& out,
                            unsigned& pos)
{
    for (tgUInt4 i = 0; i < name.getNumMembers(); ++i) {
        if (i) {
            tgNameSpace::putChar(out, pos, delim);
        }
        ns.getMember(name.getMemberText(i), name.getMemberCase(i), out, pos, 0);
    }
}

bool tgNameScan::isEqualMem(const tgNameMem& a, const tgNameMem& b)
{
    if (a.getCaseFlag() && b.getCaseFlag()) {
        return std::strcmp(a.getText(), b.getText()) == 0;
    }
    return isEqualIgnoreCase(a, b);
}

bool tgNameScan::isEqualIgnoreCase(const tgNameMem& a, const tgNameMem& b)
{
    const char* x = a.getText();
    const char* y = b.getText();
    for (; *x && *y; ++x, ++y) {
        // Equal bytes need no case mapping; most compared texts share most
        // of their bytes.
        if (*x != *y && toLower(*x) != toLower(*y)) {
            return false;
        }
    }
    return *x == *y;
}

bool tgNameScan::isEqualMembers(const tgNameSpace& ns, const tgNameBase& a, const tgNameBase& b)
{
    tgUInt4 n = a.getNumMembers();
    if (n != b.getNumMembers()) {
        return false;
    }
    for (tgUInt4 i = 0; i < n; ++i) {
        if (!ns.isEqual(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace Tesselgrid_4
