#include "tgProp.h"

#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgPropTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// A live object: its page slot is in use and its type lies in 1..286.
bool isLiveObject(const tgObject* h)
{
    if (!h || !h->isValid())
        return false;
    tgUInt4 t = h->getTypeNumber();
    return t >= 1 && t <= 286;
}

// The owner's table index as the property table records it.
tgUInt4 ownerTblOf(const tgObject* owner) { return tgPropTbl::slotOf(owner->getDataTbl()); }

}  // namespace

tgDomain tgPropV::getDomain(const tgObject* obj) const
{
    const tgProp* p = static_cast<const tgProp*>(obj);
    return p->getPropTbl()->getPropDomain(p->getIndex());
}

tgPropTbl* tgProp::getPropTbl() const { return static_cast<tgPropTbl*>(getDataTbl()); }

tgUInt4 tgProp::getSubType() const { return getPropTbl()->getSubType(getIndex()); }

void tgProp::checkProp(tgUInt4 t) const
{
    bool ok = isValid();
    if (ok) {
        tgUInt4 n = getTypeNumber();
        ok = t ? n == t : (n >= tgcFirstPropType && n < tgcFirstPropType + tgcNumPropSubTypes);
    }
    if (!ok)
        throw tgError(16, "invalid Tesselgrid");
}

tgPropTbl* tgProp::checkOwner(const tgObject* owner, tgUInt4& ownerIndex, tgUInt4& ownerTbl, tgDomain& domain)
{
    if (!isLiveObject(owner))
        throw tgError(168, "invalid Tesselgrid");
    tgPropTbl* pt = owner->getDataTbl()->allowProp() ? tgPropTbl::get(owner->getPageDatabase()) : nullptr;
    if (!pt)
        throw tgError(18);
    ownerIndex = owner->getIndex();
    ownerTbl = ownerTblOf(owner);
    domain = owner->getDomain();
    return pt;
}

tgObject* tgProp::getOwner() const
{
    const tgPropTbl* pt = getPropTbl();
    tgUInt4 p = getIndex();
    return pt->getOwnerObject(pt->getOwner(p), pt->getOwnerTbl(p), pt->getPropDomain(p));
}

void tgProp::getName(tgString& name) const
{
    const tgPropTbl* pt = getPropTbl();
    name = pt->getStrings()->getText(pt->getName(getIndex()));
}

void tgProp::getValue(tgString& text) const
{
    tgPropTbl* pt = getPropTbl();
    tgUInt4 p = getIndex();
    pt->getPropSubTbl(pt->getSubType(p))->getValue(p, text);
}

void tgProp::setName(const tgString& name)
{
    checkProp(0);
    tgPropTbl* pt = getPropTbl();
    tgUInt4 p = getIndex();
    tgUInt8 ref = pt->validate(pt->getOwner(p), pt->getOwnerTbl(p), pt->getPropDomain(p), name);
    pt->setName(p, ref);
}

void tgProp::destroy()
{
    checkProp(0);
    getPropTbl()->destroy(getIndex());
}

tgProp* tgProp::find(const tgObject* owner, const tgString& name, int searchOtherDomains)
{
    tgDatabase* db = owner->getPageDatabase();
    tgPropTbl* pt = tgPropTbl::get(db);
    if (!pt)
        return nullptr;
    tgDataTbl* ot = owner->getDataTbl();
    const tgUInt4 index = owner->getIndex();
    // hasProp() loads table 0 first; when that is the property table just
    // found, the owner's flag is read directly.
    const bool has = db->getDataTbl(0) == pt ? (ot->getFlags(index) & tgDataTbl::hasPropsFlag) != 0 : owner->hasProp();
    if (!has)
        return nullptr;
    int fallback = searchOtherDomains && ot->getNumObjectPageTbls() > 1;
    tgUInt4 p = pt->find(index, ownerTblOf(owner), owner->getDomain(), name, fallback);
    return p == tgNullIndex ? nullptr : static_cast<tgProp*>(pt->getObject(p));
}

// ---------------------------------------------------------------- collection

tgCollection<tgProp, tgObject>::tgCollection(const tgObject* owner)
    : tbl(nullptr), ownerIndex(owner->getIndex()), ownerTbl(ownerTblOf(owner)), domain(owner->getDomain())
{
    tbl = tgPropTbl::findTbl(owner->getPageDatabase());
}

tgUInt4 tgCollection<tgProp, tgObject>::getCount() const
{
    if (!tbl)
        return 0;
    tgUInt4 n = 0;
    for (tgUInt4 p = tbl->findFirst(ownerIndex, ownerTbl, domain); p != tgNullIndex; p = tbl->getNext(p))
        n++;
    return n;
}

bool tgCollection<tgProp, tgObject>::includes(const tgProp* prop) const
{
    if (!tbl || !prop || prop->getDataTbl() != tbl)
        return false;
    tgUInt4 i = prop->getIndex();
    for (tgUInt4 p = tbl->findFirst(ownerIndex, ownerTbl, domain); p != tgNullIndex; p = tbl->getNext(p))
        if (p == i)
            return true;
    return false;
}

tgIter<tgProp>::tgIter(const tgCollection<tgProp, tgObject>& c)
    : tbl(c.getTbl()), position(tgNullIndex), ownerIndex(c.getOwnerIndex()), ownerTbl(c.getOwnerTbl()),
      domain(c.getDomain())
{
    reset();
}

void tgIter<tgProp>::reset() { position = tbl ? tbl->findFirst(ownerIndex, ownerTbl, domain) : tgNullIndex; }

tgProp* tgIter<tgProp>::getNext()
{
    if (position == tgNullIndex)
        return nullptr;
    tgUInt4 p = position;
    position = tbl->getNext(p);
    return static_cast<tgProp*>(tbl->getObject(p));
}

}  // namespace Tesselgrid_4
