// Helpers shared by the contents tables of a library database: name
// look-ups that ignore automatic names (library objects always carry the
// names their storage gives them, digits-only names included), the native
// name space, and the observer dispatch around creations and destructions.
#pragma once
#include "tgDMDataTbl.h"
#include "tgDMObservers.h"
#include "tgNameMemTbl.h"
#include "tgNativeNS.h"

namespace Tesselgrid_4 {

class tgLib;

const tgNativeNS& tgDMNativeNS();

// The library database of a library handle; tgDMError 3000 ("invalid
// Tesselgrid") for anything that is no live library.
tgLibData* tgDMLibOf(const tgLib* lib);
// A live object of that type (a null handle included), else tgDMError
// msgId with "invalid Tesselgrid"; the library database holding it (null
// for objects of the session).
tgLibData* tgDMCheckHandle(const tgObject* obj, tgTypeEnum type, tgUInt4 msgId);
// The handle of entry i of a table, null for 0xFFFFFFFF.
template <class T>
T* tgDMHandle(tgDataTbl* tbl, tgUInt4 i)
{
    return i == tgNullIndex ? nullptr : static_cast<T*>(tbl->getObject(i));
}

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
// caller's steps, post, the caller's steps after post, and end, with the
// stamp taken first.
template <class T, class F, class G>
tgUInt4 tgDMCreateNotified(tgDMObjectTbl* tbl, F make, G afterPost)
{
    const tgUInt4 stamp = tbl->getTimeStamp();
    tgDataTbl* owner = tbl->getLibData()->doGetDatabaseTbl();
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchBeginCreateObservers(owner, 0, stamp);
    const tgUInt4 i = make();
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchPostCreateObservers(tbl, i);
    afterPost(i);
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchEndCreateObservers(tbl, i, stamp);
    return i;
}

template <class T, class F>
tgUInt4 tgDMCreateNotified(tgDMObjectTbl* tbl, F make)
{
    return tgDMCreateNotified<T>(tbl, make, [](tgUInt4) {});
}

// Destruction of entry i of kind T: begin and pre-destroy, the caller's
// steps, and end-destroy (owner: the library object) with the stamp taken
// first.
template <class T, class F>
void tgDMDestroyNotified(tgDMObjectTbl* tbl, tgUInt4 i, F body)
{
    const tgUInt4 stamp = tbl->getTimeStamp();
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchBeginDestroyObservers(tbl, i, stamp);
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchPreDestroyObservers(tbl, i);
    body();
    if (auto* d = tgDMDispatcher<T>(tbl))
        d->dispatchEndDestroyObservers(tbl->getLibData()->doGetDatabaseTbl(), 0, stamp);
}

// Asks the plug-in whether entry i may go; a refusal clears the entry's
// being-destroyed mark again, so that a later destruction is tried anew.
template <class F>
void tgDMValidateDestroy(tgDMObjectTbl* tbl, tgUInt4 i, F ask)
{
    try {
        ask();
    } catch (...) {
        tbl->setFlags(i, tbl->getFlags(i) & ~tgDMObjectTbl::beingDestroyedFlag);
        throw;
    }
}

// Destroys the head of a chain until the chain is empty; an entry whose
// destruction had begun already stays the head, and the walk stops rather
// than spin on it.
template <class First, class Destroy>
void tgDMDestroyEach(First first, Destroy destroy)
{
    for (tgUInt4 e = first(); e != tgNullIndex;) {
        destroy(e);
        const tgUInt4 next = first();
        if (next == e)
            break;
        e = next;
    }
}

// The size of a hash built over n entries: a power of two, at least 16 and
// at least 2n.
tgUInt4 tgDMHashSize(tgUInt4 n);
// Start slot and step of an n-byte key (hash-table framework rules).
void tgDMHashKey(tgUInt8 key, tgUInt4 bytes, tgUInt4 size, tgUInt4& slot, tgUInt4& step);

}  // namespace Tesselgrid_4
