#include "tgViewTypeTbl.h"

#include "tgDMError.h"
#include "tgDMSessionTbl.h"
#include "tgDMObservers.h"
#include "tgObserverDispatcher.h"
#include "tgString.h"
#include "tgDMDataTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

tgViewTypeTbl::tgViewTypeTbl(tgSessionData* session)
    : tgDataTbl(session, 13, tgType(tgcViewTypeType), tableID, &names, 1, tgDomain(tgcNoDomain), 1, 0),
      names(session)
{
    names.setStringTbl(session->createStringTbl());
    addMemTbl(names, nameID, tgColumn::stored);
    for (tgUInt4 v = 0; v < tgReservedViewType::numValues; v++) {
        const tgString& name = tgReservedViewType(static_cast<tgReservedViewTypeEnum>(v)).getName();
        create(session->createStringTbl()->add(name).getValue(), 1);
    }
}

tgViewTypeTbl::~tgViewTypeTbl() {}

void tgViewTypeTbl::initialize() { tgDMSessionTbl<tgViewTypeTbl>(); }

tgViewTypeTbl* tgViewTypeTbl::get() { return tgDMSessionTbl<tgViewTypeTbl>(); }

tgUInt4 tgViewTypeTbl::create(tgUInt8 nameRef, int notify)
{
    tgObserverDispatcher<tgViewType>* d = notify ? tgObserverDispatcher<tgViewType>::ptr() : nullptr;
    const tgUInt4 stamp = getTimeStamp();
    if (d)
        d->dispatchBeginCreateObservers(static_cast<tgSessionData*>(getDatabase())->doGetDatabaseTbl(), 0, stamp);
    const tgUInt4 i = alloc();
    names.set(i, nameRef);
    if (tgStringHashTbl* h = names.getHashTbl())
        h->add(i);
    tgDMStampEntry(this, i);
    postCreate(i, 0);
    if (d) {
        d->dispatchPostCreateObservers(this, i);
        d->dispatchEndCreateObservers(this, i, stamp);
    }
    return i;
}

tgUInt4 tgViewTypeTbl::find(const tgString& name) const { return names.find(name); }

tgUInt4 tgViewTypeTbl::findCreate(const tgString& name)
{
    const tgUInt4 i = find(name);
    if (i != tgNullIndex)
        return i;
    return create(names.getStringTbl()->add(name).getValue(), 0);
}

void tgViewTypeTbl::getName(tgUInt4 i, tgString& name) const { name = names.getStringTbl()->getText(names.get(i)); }

// ---------------------------------------------------------------- tgViewType

namespace {

tgViewType* handleOf(tgViewTypeTbl* t, tgUInt4 i)
{
    return i == tgNullIndex ? nullptr : static_cast<tgViewType*>(t->getObject(i));
}

}  // namespace

tgViewType* tgViewType::find(const tgString& name)
{
    tgViewTypeTbl* t = tgViewTypeTbl::get();
    return handleOf(t, t->find(name));
}

tgViewType* tgViewType::get(tgReservedViewType type)
{
    return handleOf(tgViewTypeTbl::get(), static_cast<tgUInt4>(tgReservedViewTypeEnum(type)));
}

tgViewType* tgViewType::create(const tgString& name)
{
    tgViewTypeTbl* t = tgViewTypeTbl::get();
    if (t->find(name) != tgNullIndex)
        throw tgDMError(tgcViewTypeExists, name.getData());
    return handleOf(t, t->create(tgSessionData::get()->createStringTbl()->add(name).getValue(), 1));
}

tgCollection<tgViewType, tgSession> tgViewType::getViewTypes()
{
    return tgCollection<tgViewType, tgSession>(tgSession::get(), tgViewTypeTbl::sessionSlot);
}

void tgViewType::getName(tgString& name) const
{
    static_cast<const tgViewTypeTbl*>(getDataTbl())->getName(getIndex(), name);
}

}  // namespace Tesselgrid_4
