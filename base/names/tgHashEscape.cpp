#include "tgHashEscape.h"

#include "tgNameScan.h"
#include "tgNameSpace.h"

namespace Tesselgrid_4 {

unsigned tgHashEscape::read(const char* p, const char* end, tgString& out, unsigned& pos, Decodes decodes)
{
    int v = tgNameScan::hexPair(p + 1, end);
    if (v > 0 && v != '#' && decodes(static_cast<char>(v))) {
        tgNameScan::putInternal(out, pos, static_cast<char>(v));
        return 3;
    }
    tgNameScan::putHex(out, pos, '#', '#');
    if (v == '#' && needsPair(p + 3, end, decodes)) {
        return 3;
    }
    return 1;
}

bool tgHashEscape::needsPair(const char* after, const char* end, Decodes decodes)
{
    // The run skips only "23" pairs, so the deciding pair is never "#".
    int x = tgNameScan::pairAfterHashRun(after, end);
    return x > 0 && decodes(static_cast<char>(x));
}

unsigned tgHashEscape::writeValue(const char* p, const char* end, tgString& out, unsigned& pos, Decodes decodes)
{
    int v = *p == '#' ? tgNameScan::hexPair(p + 1, end) : -1;
    if (v > 0 && v != '#') {
        tgNameSpace::putChar(out, pos, static_cast<char>(v));
        return 3;
    }
    if (v == '#') {
        if (needsPair(p + 3, end, decodes)) {
            tgNameScan::putHex(out, pos, '#', '#');
        } else {
            tgNameSpace::putChar(out, pos, '#');
        }
        return 3;
    }
    // Not a valid internal escape: the character itself, a "#" written so
    // that it reads back as a "#".
    if (*p == '#') {
        tgNameScan::putHex(out, pos, '#', '#');
    } else {
        tgNameSpace::putChar(out, pos, *p);
    }
    return 1;
}

}  // namespace Tesselgrid_4
