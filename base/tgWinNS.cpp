#include "tgWinNS.h"

#include <cstring>

#include "tgException.h"
#include "tgHashEscape.h"
#include "tgKeywordTbl.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"
#include "tgUnixNS.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

const tgKeywordTbl* tgWinNS::keywordTbl = nullptr;

namespace {

// Device names have at most four characters; so do the texts that could be
// one.
constexpr unsigned maxDeviceName = 4;

}  // namespace

tgWinNS::tgWinNS() : escapeChar('#'), markChar('%')
{
    // Built once, under the guard of the local static's initialisation.
    static const tgKeywordTbl* const table = [] {
        static tgWinKeywordTbl words;
        if (!keywordTbl) {
            keywordTbl = &words;
        }
        return keywordTbl;
    }();
    (void)table;
}

tgWinNS::tgWinNS(const tgWinNS& other) : tgNameSpace(), escapeChar(other.escapeChar), markChar(other.markChar) {}

tgWinNS& tgWinNS::operator=(const tgWinNS& other)
{
    escapeChar = other.escapeChar;
    markChar = other.markChar;
    return *this;
}

tgWinNS::~tgWinNS() {}

bool tgWinNS::isDeviceName(const char* text, unsigned n)
{
    if (n == 0 || n > maxDeviceName) {
        return false;
    }
    char lowered[maxDeviceName];
    for (unsigned i = 0; i < n; ++i) {
        lowered[i] = S::toLower(text[i]);
    }
    return keywordTbl->isKeyword(lowered, n);
}

// ---------------------------------------------------------------------------
// Reading

tgNameType tgWinNS::getType(const char* text) const
{
    return !text || !*text ? tgcEmptyNameType : tgcScalarNameType;
}

void tgWinNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    name.append(*this, text, static_cast<unsigned>(std::strlen(text)), 0);
}

void tgWinNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const
{
    unsigned pos;
    S::startMember(out, pos);
    if (!text || !*text || length == 0) {
        caseFlag = 0;
        return;
    }
    const char* end = S::memberEnd(text, length);
    unsigned n = static_cast<unsigned>(end - text);
    if (n >= 2 && text[0] == markChar && text[1] == markChar) {
        // Exactly a device name, as the printer writes it.
        if (!keywordTbl->isKeyword(text + 2, n - 2)) {
            throw tgError(tgcInvalidNameKeywordConflict, text);
        }
        putText(out, pos, text + 2, n - 2);
        caseFlag = 0;
        return;
    }
    bool caseMarked = false;
    for (const char* p = text; p < end;) {
        // After the first mark only marked letters are upper case.
        char c = caseMarked ? S::toLower(*p) : *p;
        if (c == escapeChar) {
            p += tgHashEscape::read(p, end, out, pos, tgUnixNS::isEscapeWorthy);
        } else if (tgUnixNS::isFileChar(c)) {
            putChar(out, pos, c);
            ++p;
        } else if (c == markChar) {
            if (!caseMarked) {
                // The letters before the first mark stand for lower case.
                char* buf = out.getBuffer();
                for (unsigned i = 0; i < pos; ++i) {
                    buf[i] = S::toLower(buf[i]);
                }
            }
            char letter = p + 1 < end ? p[1] : '\0';
            if (!S::isAlpha(letter)) {
                throw tgError(tgcFirstCharInvalid, text, letter);
            }
            putChar(out, pos, S::toUpper(letter));
            p += 2;
            caseMarked = true;
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
    }
    caseFlag = caseMarked ? 1 : 0;
    if (!caseMarked && isDeviceName(text, n)) {
        throw tgError(tgcInvalidNameKeywordConflict, text);
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgWinNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    size_t length = std::strlen(internal);
    if (caseFlag == 1 && keywordTbl->isKeyword(internal, static_cast<unsigned>(length))) {
        putChar(out, pos, markChar);
        putChar(out, pos, markChar);
        putText(out, pos, internal, length);
        return;
    }
    const unsigned start = pos;
    const char* end = internal + length;
    for (const char* p = internal; p < end;) {
        char c = *p;
        if (!isNativeNormal(c)) {
            p += tgUnixNS::putSpecial(p, end, out, pos);
            continue;
        }
        if (tgUnixNS::isEscapeWorthy(c)) {
            S::putHex(out, pos, escapeChar, c);
        } else {
            if (caseFlag == 1 && S::isUpper(c)) {
                putChar(out, pos, markChar);
            }
            // Letters of a case-insensitive member keep their stored case:
            // the file system ignores it.
            putChar(out, pos, c);
        }
        ++p;
    }
    if (caseFlag == 0 && isDeviceName(out.getBuffer() + start, pos - start)) {
        // The mark goes in front; the name after it is written lower case,
        // the one form the reader takes after the mark (the member stands
        // for its lower-cased text anyway).
        unsigned n = pos - start;
        char name[maxDeviceName];
        for (unsigned i = 0; i < n; ++i) {
            name[i] = S::toLower(out.getBuffer()[start + i]);
        }
        pos = start;
        putChar(out, pos, markChar);
        putChar(out, pos, markChar);
        putText(out, pos, name, n);
    }
}

void tgWinNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    tgUnixNS::checkOneMember(name.getNumMembers());
    if (name.getNumMembers()) {
        getMember(name[0].getText(), name[0].getCaseFlag(), out, pos, 0);
    }
}

void tgWinNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgUnixNS::printSingleRecord(*this, record, out, pos);
}

// ---------------------------------------------------------------------------
// Equality

bool tgWinNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return S::isEqualIgnoreCase(a, b);
}

bool tgWinNS::isEqual(const tgScalarName& a, const tgScalarName& b) const
{
    return tgUnixNS::isEqualSingle(*this, a, b);
}

bool tgWinNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgWinNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgWinNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return tgNameSpace::isEqual(v, b);
}

bool tgWinNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgWinNS::isEqual(const tgSimpleName& a, const tgSimpleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgWinNS::isEqual(const tgName& a, const tgName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

}  // namespace Tesselgrid_4
