#include "tgNameSpace.h"

#include <cstring>
#include <type_traits>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"

namespace Tesselgrid_4 {

namespace {

tgUInt4 read32(const unsigned char* p)
{
    tgUInt4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr size_t align8(size_t offset)
{
    return (offset + 7) & ~static_cast<size_t>(7);
}

// Size of one member entry of a flattened record: pointer and case flag,
// the next entry starting at the next multiple of 8.
constexpr size_t recordEntrySize = align8(sizeof(const char*) + sizeof(tgUInt4));

}  // namespace

// Bit 0: the character stands for itself in a member text; 2: a bus
// bracket; 0: another special character of the native syntax ("#", "/", ":",
// ",", "*"). Indexed by the character as a signed byte plus 128, so bytes 128
// to 255 come first.
const tgUInt1 tgNameSpace::s_nsFlags[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

// ---------------------------------------------------------------------------
// Flattened name records

tgNameRecord::tgNameRecord(const unsigned char* record) : record(record), offset(0), numSimple(1), done(0)
{
    kind = (read32(record) >> kindShift) & kindMask;
    if (kind == tgNameRecordName::bundleKind) {
        numSimple = read32(record + 4);
        offset = 8;
    }
}

bool tgNameRecord::next(tgNameRecordName& simple)
{
    if (done >= numSimple) {
        return false;
    }
    size_t at = offset;
    simple.repeat = 1;
    if (kind == tgNameRecordName::bundleKind) {
        simple.repeat = read32(record + at);
        at += 4;
    }
    tgUInt4 header = read32(record + at);
    simple.record = record;
    simple.kind = (header >> kindShift) & kindMask;
    simple.numMembers = header & countMask;
    simple.start = simple.stop = 0;
    simple.step = 1;
    at += 4;
    if (simple.kind == tgNameRecordName::vectorBitKind) {
        simple.start = simple.stop = read32(record + at);
        at += 4;
    } else if (simple.kind == tgNameRecordName::vectorKind) {
        simple.start = read32(record + at);
        simple.stop = read32(record + at + 4);
        simple.step = read32(record + at + 8);
        at += 12;
    }
    simple.entries = align8(at);
    if (simple.numMembers) {
        // The next field follows the last case flag directly.
        at = simple.entries + recordEntrySize * (simple.numMembers - 1) + sizeof(const char*) + sizeof(tgUInt4);
    }
    offset = at;
    ++done;
    return true;
}

bool tgNameRecord::readSingle(const unsigned char* record, tgNameRecordName& simple)
{
    tgNameRecord names(record);
    if (names.isBundle()) {
        throw tgError(tgcBundleNameInvalid);
    }
    return names.next(simple);
}

const char* tgNameRecordName::getMemberText(tgUInt4 i) const
{
    const char* text;
    std::memcpy(&text, record + entries + recordEntrySize * i, sizeof text);
    return text;
}

int tgNameRecordName::getMemberCase(tgUInt4 i) const
{
    return static_cast<int>(read32(record + entries + recordEntrySize * i + sizeof(const char*)));
}

// ---------------------------------------------------------------------------
// Base bodies

tgNameSpace::~tgNameSpace() {}

bool tgNameSpace::isEqual(const tgVectorName&, const tgVectorName&) const
{
    throw tgError(tgcVectorNameInvalid);
}

bool tgNameSpace::isEqual(const tgVectorBitName&, const tgVectorBitName&) const
{
    throw tgError(tgcIndexedNameInvalid);
}

bool tgNameSpace::isEqual(const tgBundleName&, const tgBundleName&) const
{
    throw tgError(tgcBundleNameInvalid);
}

bool tgNameSpace::isEqual(const tgVectorName&, const tgVectorBitName&) const
{
    throw tgError(tgcIndexedNameInvalid);
}

namespace {

// The dispatching comparison of simple names and of general names (N is
// tgSimpleName or tgName): the same kind compares by that kind's isEqual, a
// vector and a vector bit by the mixed one, any other pair is unequal. Only a
// general name can be a bundle.
template <class N>
bool isEqualByKind(const tgNameSpace& ns, const N& a, const N& b)
{
    tgNameTypeEnum ka = a.getType();
    tgNameTypeEnum kb = b.getType();
    if (ka == kb) {
        switch (ka) {
        case tgcScalarNameType:
            return ns.isEqual(*a.getScalar(), *b.getScalar());
        case tgcVectorNameType:
            return ns.isEqual(*a.getVector(), *b.getVector());
        case tgcVectorBitNameType:
            return ns.isEqual(*a.getVectorBit(), *b.getVectorBit());
        case tgcBundleNameType:
            if constexpr (std::is_same_v<N, tgName>) {
                return ns.isEqual(*a.getBundle(), *b.getBundle());
            }
            return false;
        default:
            return false;
        }
    }
    if (ka == tgcVectorNameType && kb == tgcVectorBitNameType) {
        return ns.isEqual(*a.getVector(), *b.getVectorBit());
    }
    if (ka == tgcVectorBitNameType && kb == tgcVectorNameType) {
        return ns.isEqual(*b.getVector(), *a.getVectorBit());
    }
    return false;
}

}  // namespace

bool tgNameSpace::isEqual(const tgSimpleName& a, const tgSimpleName& b) const
{
    return isEqualByKind(*this, a, b);
}

bool tgNameSpace::isEqual(const tgName& a, const tgName& b) const
{
    return isEqualByKind(*this, a, b);
}

void tgNameSpace::getInternalVBit(const char*, tgVectorBitName&, int) const
{
    throw tgError(tgcIndexedNameInvalid);
}

void tgNameSpace::getInternalVector(const char*, tgVectorName&, int) const
{
    throw tgError(tgcVectorNameInvalid);
}

void tgNameSpace::getInternalBundle(const char*, tgBundleName&) const
{
    throw tgError(tgcBundleNameInvalid);
}

void tgNameSpace::getMemberArray(const tgNameMem*, unsigned, tgString&, unsigned&) const
{
    throw tgError(tgcHierNameInvalid);
}

void tgNameSpace::getVectorName(const tgVectorName&, tgString&, unsigned&) const
{
    throw tgError(tgcVectorNameInvalid);
}

void tgNameSpace::getVectorBitName(const tgVectorBitName&, tgString&, unsigned&) const
{
    throw tgError(tgcIndexedNameInvalid);
}

void tgNameSpace::getVectorBitName(const tgNameMem*, unsigned, unsigned, tgString&, unsigned&) const
{
    throw tgError(tgcIndexedNameInvalid);
}

void tgNameSpace::getBundleName(const tgBundleName&, tgString&, unsigned&) const
{
    throw tgError(tgcBundleNameInvalid);
}

void tgNameSpace::getSimpleName(const tgSimpleName& name, tgString& out, unsigned& pos) const
{
    switch (name.getType()) {
    case tgcScalarNameType:
        getScalarName(*name.getScalar(), out, pos);
        break;
    case tgcVectorNameType:
        getVectorName(*name.getVector(), out, pos);
        break;
    case tgcVectorBitNameType:
        getVectorBitName(*name.getVectorBit(), out, pos);
        break;
    default:
        break;
    }
}

void tgNameSpace::setIndex(tgVectorBitName& name, unsigned index)
{
    name.index = index;
}

void tgNameSpace::setRange(tgVectorName& name, unsigned start, unsigned stop, unsigned step)
{
    name.start = start;
    name.stop = stop;
    name.step = step;
}

// ---------------------------------------------------------------------------
// Output protocol

void tgNameSpace::growOutput(tgString& out, tgUInt8 needed)
{
    // Printed names are limited to what a signed 32-bit length can express.
    const tgUInt8 maxText = 0x7FFFFFFF;
    tgUInt8 size = out.getSize();
    if (needed < size) {
        return;
    }
    if (needed > maxText) {
        throw tgError(tgcStringTooLong, static_cast<int>(maxText));
    }
    while (size <= needed) {
        size *= 2;
    }
    if (size > maxText + 1) {
        size = maxText + 1;
    }
    out.setSize(static_cast<tgUInt4>(size));
}

void tgNameSpace::prepareOutput(tgString& out, unsigned& pos)
{
    if (out.getSize() == 1) {
        out.setSize(32);
    }
    out.getBuffer()[0] = '\0';
    pos = 0;
}

void tgNameSpace::putChar(tgString& out, unsigned& pos, char c)
{
    if (static_cast<tgUInt8>(pos) + 2 >= out.getSize()) {
        growOutput(out, static_cast<tgUInt8>(pos) + 2);
    }
    char* buf = out.getBuffer();
    buf[pos] = c;
    ++pos;
    buf[pos] = '\0';
}

void tgNameSpace::putText(tgString& out, unsigned& pos, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        putChar(out, pos, text[i]);
    }
}

void tgNameSpace::putText(tgString& out, unsigned& pos, const char* text)
{
    putText(out, pos, text, std::strlen(text));
}

// ---------------------------------------------------------------------------
// Numbers

int tgNameSpace::hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

template <bool terminate>
void tgNameSpace::writeIntOpt(tgString& out, unsigned& pos, int value) const
{
    char digits[12];
    unsigned n = 0;
    // The magnitude as unsigned, so that the most negative value keeps all
    // its digits.
    tgUInt4 magnitude = value < 0 ? 0u - static_cast<tgUInt4>(value) : static_cast<tgUInt4>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) {
        digits[n++] = '-';
    }
    tgUInt8 end = static_cast<tgUInt8>(pos) + n;
    // With a NUL to store the text needs end + 1 bytes; without one, end.
    tgUInt8 needed = terminate ? end + 1 : end;
    if (needed >= out.getSize()) {
        growOutput(out, needed);
    }
    char* buf = out.getBuffer();
    for (unsigned i = 0; i < n; ++i) {
        buf[pos + i] = digits[n - 1 - i];
    }
    if (terminate) {
        buf[end] = '\0';
    }
    pos = static_cast<unsigned>(end);
}

template void tgNameSpace::writeIntOpt<true>(tgString& out, unsigned& pos, int value) const;
template void tgNameSpace::writeIntOpt<false>(tgString& out, unsigned& pos, int value) const;

void tgNameSpace::writeInt(tgString& out, unsigned& pos, int value) const
{
    writeIntOpt<true>(out, pos, value);
}

unsigned tgNameSpace::getUInt(const char*& cursor) const
{
    const char* p = cursor;
    if (!tgNameScan::isDigit(*p)) {
        throw tgError(tgcInvalidNumberSyntax, cursor);
    }
    tgUInt8 value = 0;
    while (tgNameScan::isDigit(*p)) {
        value = value * 10 + static_cast<tgUInt4>(*p - '0');
        // A number that does not fit would silently become another one.
        if (value > 0xFFFFFFFFull) {
            throw tgError(tgcInvalidNumberSyntax, cursor);
        }
        ++p;
    }
    cursor = p;
    return static_cast<unsigned>(value);
}

unsigned tgNameSpace::getUInt(const char* text, unsigned& pos) const
{
    if (!tgNameScan::isDigit(text[pos])) {
        return 0;
    }
    unsigned first = pos;
    while (first > 0 && tgNameScan::isDigit(text[first - 1])) {
        --first;
    }
    tgUInt8 value = 0;
    for (unsigned i = first; i <= pos; ++i) {
        value = value * 10 + static_cast<tgUInt4>(text[i] - '0');
        if (value > 0xFFFFFFFFull) {
            throw tgError(tgcInvalidNumberSyntax, text + first);
        }
    }
    pos = first - 1;  // 0xFFFFFFFF when the run starts the text
    return static_cast<unsigned>(value);
}

}  // namespace Tesselgrid_4
