#include "tgLibDefListRefTbl.h"

#include "tgLibDefListMemTbl.h"
#include "tgLibDefListTbl.h"
#include "tgSession.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

tgLibDefListRefTbl::tgLibDefListRefTbl(tgSessionData* session)
    : tgSubDataTbl(&paths, 1, tableID), paths(session)
{
    paths.setStringTbl(session->createStringTbl());
    addMemTbl(paths, pathID, tgColumn::stored);
}

tgLibDefListRefTbl::~tgLibDefListRefTbl() {}

tgUInt4 tgLibDefListRefTbl::create(tgUInt4 list, tgUInt8 pathRef, tgUInt4 before)
{
    tgLibDefListMemTbl* members = static_cast<tgLibDefListMemTbl*>(getOwner());
    const tgUInt4 stamp = members->beginCreate(list);
    const tgUInt4 member = members->preCreate(list, before, tgLibDefListMemTbl::refKind);
    const tgUInt4 ref = alloc();
    paths.set(ref, pathRef);
    members->getSubIndexMemTbl().set(member, ref);
    members->finishCreate(member, stamp);
    return member;
}

tgUInt4 tgLibDefListRefTbl::find(tgUInt4 list, const tgString& path) const
{
    const tgLibDefListMemTbl* members = static_cast<const tgLibDefListMemTbl*>(getOwner());
    tgString other;
    for (tgUInt4 m = tgLibDefListTbl::get()->getFirstMember(list); m != tgNullIndex; m = members->getNext(m)) {
        if (members->getKind(m) != tgLibDefListMemTbl::refKind)
            continue;
        getPath(m, other);
        if (tgLibDefListTbl::isSameFile(path, other))
            return m;
    }
    return tgNullIndex;
}

void tgLibDefListRefTbl::getPath(tgUInt4 member, tgString& path) const
{
    path = paths.getStringTbl()->getText(paths.get(getOwner()->getSubIndexMemTbl().get(member)));
}

}  // namespace Tesselgrid_4
