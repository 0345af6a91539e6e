#include "tgAutoName.h"

#include "tgBaseMsgs.h"
#include "tgBaseTbl.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

bool tgIsLiveEntry(const tgBaseTbl* owner, tgUInt4 i)
{
    return owner && i < owner->getNumUsed() && owner->isValidEntry(i) && !owner->isDeletedEntry(i);
}

void tgWriteForeignCount(tgLongMapMemoryLoc& loc, tgUInt4 ownerCount, tgInt4 count)
{
    if (ownerCount > 0) {
        loc.writeUInt4(static_cast<tgUInt4>(count));
    }
}

tgInt4 tgReadForeignCount(tgLongMapMemoryLoc& loc, tgUInt4 ownerCount)
{
    if (ownerCount == 0) {
        return 0;
    }
    const tgInt4 n = static_cast<tgInt4>(loc.readUInt4());
    if (n < 0 || tgUInt4(n) > ownerCount) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    return n;
}

}  // namespace Tesselgrid_4
