// The session tables of library management (view types, definition lists
// and their members) are made on first need in their slot of the session
// database, under the multipleWriters thread-use model with their dynamic
// data at once.
#pragma once

#include "tgSession.h"
#include "tgThreadUseModel.h"

namespace Tesselgrid_4 {

// The table T of slot T::sessionSlot, made when the slot is empty (base
// error 228 before start-up).
template <class T>
T* tgDMSessionTbl()
{
    tgSessionData* session = tgSessionData::get();
    if (!session->getDataTbl(T::sessionSlot)) {
        T* t = new T(session);
        if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
            t->initDynamicData();
        session->setDataTblPtr(T::sessionSlot, t);
    }
    return static_cast<T*>(session->getDataTbl(T::sessionSlot));
}

}  // namespace Tesselgrid_4
