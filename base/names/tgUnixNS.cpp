#include "tgUnixNS.h"

#include <cstring>

#include "tgException.h"
#include "tgHashEscape.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

tgUnixNS::tgUnixNS() : tgFileNS('#') {}

tgUnixNS::~tgUnixNS() {}

// ---------------------------------------------------------------------------
// Reading

void tgUnixNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const
{
    unsigned pos;
    const char* end = S::beginMember(text, length, out, pos);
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

}  // namespace Tesselgrid_4
