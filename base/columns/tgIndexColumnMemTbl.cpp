#include "tgIndexColumnMemTbl.h"

#include "tgGenericIndexTbl.h"
#include "tgGenericLongIndexTbl.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

template <class Tbl, class V>
void tgIndexColumnMemTbl<Tbl, V>::write(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::write(loc);
    if (holdsData()) {
        tbl.write(loc, getCheckedCount(tbl.getSize()));
    }
}

template <class Tbl, class V>
void tgIndexColumnMemTbl<Tbl, V>::read(tgLongMapMemoryLoc& loc)
{
    tgMemberTbl::read(loc);
    if (holdsData()) {
        tbl.read(loc, getCheckedCount(tbl.getSize()));
    }
}

template <class Tbl, class V>
tgUInt8 tgIndexColumnMemTbl<Tbl, V>::calcDiskSize() const
{
    return holdsData() ? 4 + tbl.calcDiskSize(getOwnerCount()) : 4;
}

template <class Tbl, class V>
tgUInt8 tgIndexColumnMemTbl<Tbl, V>::calcVMSize() const
{
    return sizeof(*this) - sizeof(tbl) + tbl.calcVMSize();
}

template class tgIndexColumnMemTbl<tgGenericIndexTbl<unsigned int>, tgUInt4>;
template class tgIndexColumnMemTbl<tgGenericLongIndexTbl<unsigned int>, tgUInt8>;

}  // namespace Tesselgrid_4
