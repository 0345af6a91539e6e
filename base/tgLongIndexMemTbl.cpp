#include "tgLongIndexMemTbl.h"

#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

void tgLongIndexBaseMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (holdsData()) {
        tbl.write(loc, getCheckedCount(tbl.getSize()));
    }
}

void tgLongIndexBaseMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (holdsData()) {
        tbl.read(loc, getCheckedCount(tbl.getSize()));
    }
}

tgUInt8 tgLongIndexBaseMemTbl::calcDiskSize() const
{
    return holdsData() ? 4 + tbl.calcDiskSize(getOwnerCount()) : 4;
}

tgUInt8 tgLongIndexBaseMemTbl::calcVMSize() const
{
    return sizeof(*this) - sizeof(tbl) + tbl.calcVMSize();
}

}  // namespace Tesselgrid_4
