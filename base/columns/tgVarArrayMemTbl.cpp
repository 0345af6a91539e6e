#include "tgVarArrayMemTbl.h"

#include <algorithm>

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

void tgVarArrayMemIO::write(tgByteArrayTbl& bytes, tgLongMapMemoryLoc& loc, tgUInt4 count)
{
    bytes.write(loc, count);
}

void tgVarArrayMemIO::read(tgByteArrayTbl& bytes, tgLongMapMemoryLoc& loc, tgUInt4 count, tgUInt4 elementSize)
{
    bytes.read(loc, count);
    if (elementSize < 2 || !loc.swap()) {
        return;
    }
    for (tgUInt4 e = 0; e < count; e++) {
        unsigned char* p = bytes.get(e);
        if (!p) {
            continue;
        }
        const tgUInt4 n = bytes.getLength(e) / elementSize;
        for (tgUInt4 k = 0; k < n; k++, p += elementSize) {
            std::reverse(p, p + elementSize);
        }
    }
}

void tgVarMemTbl<tgString>::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (holdsData()) {
        tgVarArrayMemIO::write(bytes, loc, getOwnerCount());
    }
}

void tgVarMemTbl<tgString>::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = getOwnerCount();
    tgVarArrayMemIO::read(bytes, loc, n, 1);
    // Texts are handed out as C strings: each must end in its NUL.
    if (!bytes.allEndInNul(n)) {
        throw tgError(tgcCorruptedBaseTbl);
    }
}

void tgVarMemTbl<tgString>::set(tgUInt4 entry, const char* text)
{
    if (!text) {
        bytes.destroy(entry);
        return;
    }
    bytes.set(entry, tgUInt4(std::strlen(text) + 1), reinterpret_cast<const unsigned char*>(text));
}

}  // namespace Tesselgrid_4
