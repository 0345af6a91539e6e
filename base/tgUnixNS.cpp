#include "tgUnixNS.h"

#include <cstring>

#include "tgException.h"
#include "tgHashEscape.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

tgUnixNS::tgUnixNS() : escapeChar('#') {}

tgUnixNS::~tgUnixNS() {}

bool tgUnixNS::isFileChar(char c)
{
    return S::isWord(c) || c == '@';
}

// ---------------------------------------------------------------------------
// Shared with the Windows name space

unsigned tgUnixNS::putSpecial(const char* p, const char* end, tgString& out, unsigned& pos)
{
    if (isNativeBus(*p)) {
        throw tgError(tgcIndexedNameInvalid);
    }
    int v = *p == '#' ? S::hexPair(p + 1, end) : -1;
    if (v > 0 && v != '#') {
        S::putHex(out, pos, '#', static_cast<char>(v));
        return 3;
    }
    if (v == '#') {
        // A bare "#" unless what follows would make it read as an escape.
        if (tgHashEscape::needsPair(p + 3, end, isEscapeWorthy)) {
            S::putHex(out, pos, '#', '#');
        } else {
            putChar(out, pos, '#');
        }
        return 3;
    }
    if (*p == '#') {
        // Not a valid internal escape: the "#" itself, written so that it
        // reads back as a "#".
        S::putHex(out, pos, '#', '#');
    }
    // Any other special character cannot stand in an internal text.
    return 1;
}

void tgUnixNS::checkOneMember(unsigned count)
{
    if (count > 1) {
        throw tgError(tgcHierNameInvalid);
    }
}

void tgUnixNS::printSingleRecord(const tgNameSpace& ns, const unsigned char* record, tgString& out, unsigned& pos)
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
    if (simple.getKind() == tgNameRecordName::vectorBitKind) {
        throw tgError(tgcIndexedNameInvalid);
    }
    checkOneMember(simple.getNumMembers());
    if (simple.getNumMembers()) {
        ns.getMember(simple.getMemberText(0), simple.getMemberCase(0), out, pos, 0);
    }
}

bool tgUnixNS::isEqualSingle(const tgNameSpace& ns, const tgScalarName& a, const tgScalarName& b)
{
    if (a.getNumMembers() != b.getNumMembers()) {
        return false;
    }
    checkOneMember(a.getNumMembers());
    return a.getNumMembers() == 0 || ns.isEqual(a[0], b[0]);
}

// ---------------------------------------------------------------------------
// Reading

tgNameType tgUnixNS::getType(const char* text) const
{
    return !text || !*text ? tgcEmptyNameType : tgcScalarNameType;
}

void tgUnixNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    name.append(*this, text, static_cast<unsigned>(std::strlen(text)), 0);
}

void tgUnixNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const
{
    unsigned pos;
    S::startMember(out, pos);
    if (!text || !*text || length == 0) {
        throw tgError(tgcInvalidNameLength);
    }
    const char* end = S::memberEnd(text, length);
    for (const char* p = text; p < end;) {
        char c = *p;
        if (isFileChar(c)) {
            putChar(out, pos, c);
            ++p;
        } else if (c == escapeChar) {
            p += tgHashEscape::read(p, end, out, pos, isEscapeWorthy);
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
    }
    caseFlag = 1;
}

// ---------------------------------------------------------------------------
// Printing

void tgUnixNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    const char* end = internal + std::strlen(internal);
    for (const char* p = internal; p < end;) {
        char c = *p;
        if (!isNativeNormal(c)) {
            p += putSpecial(p, end, out, pos);
        } else if (isFileChar(c)) {
            putChar(out, pos, caseFlag ? c : S::toLower(c));
            ++p;
        } else {
            S::putHex(out, pos, escapeChar, c);
            ++p;
        }
    }
}

void tgUnixNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    checkOneMember(name.getNumMembers());
    if (name.getNumMembers()) {
        getMember(name[0].getText(), name[0].getCaseFlag(), out, pos, 0);
    }
}

void tgUnixNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    printSingleRecord(*this, record, out, pos);
}

// ---------------------------------------------------------------------------
// Equality

bool tgUnixNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return S::isEqualMem(a, b);
}

bool tgUnixNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    return isEqualSingle(*this, a, b);
}

bool tgUnixNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgUnixNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgUnixNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return tgNameSpace::isEqual(v, b);
}

bool tgUnixNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgUnixNS::isEqual(const tgSimpleName& a, const tgSimpleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgUnixNS::isEqual(const tgName& a, const tgName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

}  // namespace Tesselgrid_4
