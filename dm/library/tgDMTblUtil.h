// Helpers shared by the contents tables of a library database: name
// look-ups that ignore automatic names (library objects always carry the
// names their storage gives them, digits-only names included), the native
// name space, and the observer dispatch around creations and destructions.
#ifndef TG_DM_DMTBLUTIL_H
#define TG_DM_DMTBLUTIL_H

#include "tgDMDataTbl.h"
#include "tgDMObservers.h"
#include "tgNameMemTbl.h"
#include "tgNativeNS.h"

namespace Tesselgrid_4 {

const tgNativeNS& tgDMNativeNS();

// The live entry holding name (plain names only), or 0xFFFFFFFF.
tgUInt4 tgDMFindName(const tgNameMemTbl& names, const tgScalarName& name);

// The text of a scalar name in the native name space.
tgString tgDMNativeText(const tgScalarName& name);

// The dispatcher of the table-held kind T, null before start-up.
template <class T>
tgObserverDispatcher<T>* tgDMDispatcher(const tgDMObjectTbl* tbl)
{
    return tbl->isQuiet() ? nullptr : tgObserverDispatcher<T>::ptr();
}

// Creation of entry of kind T: begin (owner: the library object), the
// caller's steps, post and end with the stamp taken first.
template <class T, class F>
tgUInt4 tgDMCreateNotified(tgDMObjectTbl* tbl, F make)
{
    const tgUInt4 stamp = tbl->getTimeStamp();
    tgDataTbl* owner = tbl->getLibData()->doGetDatabaseTbl();
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchBeginCreateObservers(owner, 0, stamp);
    const tgUInt4 i = make();
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchPostCreateObservers(tbl, i);
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchEndCreateObservers(tbl, i, stamp);
    return i;
}

}  // namespace Tesselgrid_4

#endif
