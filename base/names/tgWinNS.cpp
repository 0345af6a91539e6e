#include "tgWinNS.h"

#include <cstring>

#include "tgException.h"
#include "tgHashEscape.h"
#include "tgKeywordTbl.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

const tgKeywordTbl* tgWinNS::keywordTbl = nullptr;

namespace {

// Device names have at most four characters; so do the texts that could be
// one.
constexpr unsigned maxDeviceName = 4;

}  // namespace

tgWinNS::tgWinNS() : tgFileNS('#'), markChar('%')
{
    tgKeywordTbl::install<tgWinKeywordTbl>(keywordTbl);
}

tgWinNS::tgWinNS(const tgWinNS& other) = default;

tgWinNS& tgWinNS::operator=(const tgWinNS& other) = default;

tgWinNS::~tgWinNS() {}

bool tgWinNS::isDeviceName(const char* text, unsigned n)
{
    return keywordTbl->isKeywordIgnoreCase(text, n, maxDeviceName);
}

// ---------------------------------------------------------------------------
// Reading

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
            p += tgHashEscape::read(p, end, out, pos, isEscapeWorthy);
        } else if (isFileChar(c)) {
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
            p += putSpecial(p, end, out, pos);
            continue;
        }
        if (isEscapeWorthy(c)) {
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

// ---------------------------------------------------------------------------
// Equality

bool tgWinNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return S::isEqualIgnoreCase(a, b);
}

}  // namespace Tesselgrid_4
