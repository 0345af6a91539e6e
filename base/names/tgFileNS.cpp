#include "tgFileNS.h"

#include <cstring>

#include "tgException.h"
#include "tgHashEscape.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

tgFileNS::~tgFileNS() {}

bool tgFileNS::isFileChar(char c)
{
    return S::isWord(c) || c == '@';
}

unsigned tgFileNS::putSpecial(const char* p, const char* end, tgString& out, unsigned& pos)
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

void tgFileNS::checkOneMember(unsigned count)
{
    if (count > 1) {
        throw tgError(tgcHierNameInvalid);
    }
}

// ---------------------------------------------------------------------------
// Reading

tgNameType tgFileNS::getType(const char* text) const
{
    return !text || !*text ? tgcEmptyNameType : tgcScalarNameType;
}

void tgFileNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    name.append(*this, text, static_cast<unsigned>(std::strlen(text)), 0);
}

// ---------------------------------------------------------------------------
// Printing

void tgFileNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    checkOneMember(name.getNumMembers());
    if (name.getNumMembers()) {
        getMember(name[0].getText(), name[0].getCaseFlag(), out, pos, 0);
    }
}

void tgFileNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgNameRecordName simple;
    if (!tgNameRecord::readSingle(record, simple)) {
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
        getMember(simple.getMemberText(0), simple.getMemberCase(0), out, pos, 0);
    }
}

// ---------------------------------------------------------------------------
// Equality

bool tgFileNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    if (a.getNumMembers() != b.getNumMembers()) {
        return false;
    }
    checkOneMember(a.getNumMembers());
    return a.getNumMembers() == 0 || isEqual(a[0], b[0]);
}

}  // namespace Tesselgrid_4
