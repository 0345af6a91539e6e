#include "tgAppDefMap.h"

#include "tgAppDataDefs.h"
#include "tgException.h"

namespace Tesselgrid_4 {

void tgAppDefMap::resize(tgUInt4 n)
{
    forward.resize(n);
    size = n;
}

void tgAppDefMap::setMemTblIndex(tgUInt4 defRow, tgUInt4 slot)
{
    tgAppDataDefInfo info;
    if (!tgAppDataDefs::getInfo(defRow, info)) {
        throw tgError(tgcInternalError, "definition row exists", __FILE__, __LINE__);
    }
    if (info.mapIndex >= size) {
        resize(info.mapIndex + 1);
    }
    forward.set(info.mapIndex, slot);
    if (slot != tgNullIndex) {
        if (slot >= reverse.getSize()) {
            reverse.resize(slot + 1);
        }
        reverse.set(slot, defRow);
    }
}

}  // namespace Tesselgrid_4
