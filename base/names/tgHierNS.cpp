#include "tgHierNS.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

tgHierNS::~tgHierNS() {}

// ---------------------------------------------------------------------------
// Equality

bool tgHierNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    return S::isEqualMembers(*this, a, b);
}

bool tgHierNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return a.getIndex() == b.getIndex() && S::isEqualMembers(*this, a, b);
}

bool tgHierNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return v.getStart() == b.getIndex() && v.getStop() == b.getIndex() && S::isEqualMembers(*this, v, b);
}

bool tgHierNS::isEqualRange(const tgVectorName& a, const tgVectorName& b) const
{
    return a.getStart() == b.getStart() && a.getStop() == b.getStop() && a.getStep() == b.getStep() &&
           S::isEqualMembers(*this, a, b);
}

bool tgHierNS::isEqualUnitStep(const tgVectorName& a, const tgVectorName& b) const
{
    if (a.getNumMembers() != b.getNumMembers() || a.getStart() != b.getStart() || a.getStop() != b.getStop()) {
        return false;
    }
    if (a.getStep() != 1 || b.getStep() != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    return S::isEqualMembers(*this, a, b);
}

bool tgHierNS::isEqualOneBit(const tgVectorName& a, const tgVectorName& b) const
{
    if (a.getStart() != a.getStop() || b.getStart() != b.getStop()) {
        throw tgError(tgcVectorNameInvalid);
    }
    return a.getNumMembers() == b.getNumMembers() && a.getStart() == b.getStart() && a.getStep() == 1 &&
           S::isEqualMembers(*this, a, b);
}

bool tgHierNS::isEqualBundles(const tgBundleName& a, const tgBundleName& b) const
{
    if (a.getNumMembers() != b.getNumMembers()) {
        return false;
    }
    for (tgUInt4 i = 0; i < a.getNumMembers(); ++i) {
        if (!isEqual(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Printing

void tgHierNS::getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, members, count, hierDelim, out, pos);
}

void tgHierNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    S::putMembers(*this, name.getMembers(), name.getNumMembers(), hierDelim, out, pos);
}

void tgHierNS::getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const
{
    getVectorBitName(name.getMembers(), name.getNumMembers(), name.getIndex(), out, pos);
}

void tgHierNS::putBit(const tgNameMem* members, unsigned count, unsigned index, const BitSyntax& syntax,
                      tgString& out, unsigned& pos) const
{
    if (!count) {
        return;
    }
    S::putMembers(*this, members, count, hierDelim, out, pos);
    putChar(out, pos, syntax.open);
    writeInt(out, pos, static_cast<int>(index));
    if (syntax.close) {
        putChar(out, pos, syntax.close);
    }
}

void tgHierNS::putVectorAsBit(const tgVectorName& name, const BitSyntax& syntax, tgString& out,
                              unsigned& pos) const
{
    if (name.getStart() != name.getStop()) {
        throw tgError(tgcVectorNameInvalid);
    }
    putBit(name.getMembers(), name.getNumMembers(), name.getStart(), syntax, out, pos);
}

void tgHierNS::putBitRecord(const unsigned char* record, const BitSyntax& syntax, tgString& out,
                            unsigned& pos) const
{
    tgNameRecordName simple;
    if (!tgNameRecord::readSingle(record, simple)) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorKind) {
        throw tgError(tgcVectorNameInvalid);
    }
    S::putMembers(*this, simple, hierDelim, out, pos);
    if (simple.getKind() == tgNameRecordName::vectorBitKind && simple.getNumMembers()) {
        putChar(out, pos, syntax.open);
        writeInt(out, pos, static_cast<int>(simple.getIndex()));
        if (syntax.close) {
            putChar(out, pos, syntax.close);
        }
    }
}

// ---------------------------------------------------------------------------
// Reading

unsigned tgHierNS::readBit(const char* text, tgNameBase& name, int baseOnly, const BitSyntax& syntax) const
{
    size_t length = 0;
    unsigned index = 0;
    // The index is read first, so that a text without one appends nothing.
    if (baseOnly) {
        length = std::strlen(text);
    } else if (!S::readTrailingIndex(*this, text, syntax.open, syntax.close, index, length)) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    S::splitMembers(*this, text, length, name, hierDelim, syntax.pinDelim, syntax.escape, syntax.lastSpare);
    return index;
}

}  // namespace Tesselgrid_4
