#include "tgCollection.h"

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgObject.h"
#include "tgObjectPage.h"

namespace Tesselgrid_4 {

void tgBaseCollection::checkHandle(const tgObject* h)
{
    tgUInt4 t = h->getTypeNumber();
    if (t == 0 || t > 286)
        throw tgError(168, "invalid Tesselgrid");
}

void tgBaseCollection::initTbl(const tgObject* owner, tgUInt4 s, tgCollTypeEnum k, tgDomain d)
{
    secondTbl = nullptr;
    ownerDomain = tgcNoDomain;
    ownerDataType = tgNullIndex;
    ownerIndex = tgNullIndex;
    slot = s;
    secondIndex = tgNullIndex;
    extra = 0;
    flags = 0;
    tbl = owner->getPageDatabase()->findDataTbl(s);
    if (!tbl) {
        kind = tgcEmptyCollType;
        domain = tgcNoDomain;
        return;
    }
    kind = k;
    domain = k == tgcTblCollType ? tbl->getDomain() : d;
}

tgBaseCollection::tgBaseCollection(const tgObject* owner, tgUInt4 slot)
{
    initTbl(owner, slot, tgcTblCollType, tgcNoDomain);
}

tgBaseCollection::tgBaseCollection(const tgObject* owner, tgUInt4 slot, tgDomain domain)
{
    initTbl(owner, slot, tgcDomainTblCollType, domain);
}

tgBaseCollection::tgBaseCollection(const tgObject* owner, tgUInt4 slot, tgDomain domain, tgCollTypeEnum kind,
                                   tgUInt4 flags, tgUInt4 extra, const tgObject* second)
{
    checkHandle(owner);
    if (second)
        checkHandle(second);
    tbl = owner->getDataTbl();
    ownerIndex = owner->getIndex();
    ownerDomain = owner->getDomain();
    ownerDataType = tbl->getDataType();
    this->domain = domain;
    this->slot = slot;
    this->kind = kind;
    this->flags = flags;
    this->extra = extra;
    secondTbl = second ? second->getDataTbl() : nullptr;
    secondIndex = second ? second->getIndex() : tgNullIndex;
}

tgUInt4 tgBaseCollection::getCount() const
{
    switch (kind) {
        case tgcTblCollType:
        case tgcDomainTblCollType:
            return tbl->getNumUsed() - tbl->getNumDeleted();
        case tgcOwnerCollType:
            return tbl->getCollCount(*this);
        default:
            return 0;
    }
}

bool tgBaseCollection::isEmpty() const
{
    switch (kind) {
        case tgcTblCollType:
        case tgcDomainTblCollType:
            return tbl->getNumUsed() == tbl->getNumDeleted();
        case tgcOwnerCollType:
            return tbl->isCollEmpty(*this);
        default:
            return true;
    }
}

bool tgBaseCollection::includes(const tgObject* obj) const
{
    switch (kind) {
        case tgcTblCollType:
        case tgcDomainTblCollType:
            // A handle of a deleted entry (its slot byte is 0) is no member.
            return obj->getDataTbl() == tbl && obj->getSlotByte() != 0 && tbl->isLive(obj->getIndex());
        case tgcOwnerCollType:
            return tbl->collIncludes(*this, obj);
        default:
            return false;
    }
}

// ---------------------------------------------------------------- tgBaseIter

namespace {

// Counts of a walk that has no run: the in-line step never starts.
const tgUInt4 noEntries = 0;

}  // namespace

tgBaseIter::tgBaseIter(const tgBaseCollection& c)
    : used(&noEntries), flagPages(nullptr), runBase(0), runEnd(0), collTbl(nullptr), currentTbl(nullptr), secondTbl(c.getSecondTbl()), kind(c.getKind()), domain(c.getDomain()),
      slot(c.getSlot()), ownerDomain(c.getOwnerDomain()), ownerDataType(c.getOwnerDataType()),
      ownerIndex(c.getOwnerIndex()), secondIndex(c.getSecondIndex()), extra(c.getExtra()), flags(c.getFlags()),
      position(tgNullIndex), cursor(tgNullIndex)
{
    switch (kind) {
        case tgcTblCollType:
        case tgcDomainTblCollType:
            collTbl = currentTbl = c.getTbl();
            used = collTbl->getNumUsedField();
            flagPages = collTbl->getFlagWordTbl().getValues().getPageTableField();
            break;
        case tgcOwnerCollType:
            collTbl = c.getTbl();
            collTbl->getIterFirst(*this);
            break;
        default:
            break;
    }
}

tgObject* tgBaseIter::handleOf(tgDataTbl* t, tgUInt4 i) const
{
    tgUInt4 k = 0;
    if (t->getNumObjectPageTbls() != 1 && kind != tgcTblCollType)
        k = static_cast<tgUInt4>(static_cast<tgDomainEnum>(domain)) -
            static_cast<tgUInt4>(static_cast<tgDomainEnum>(t->getDomain()));
    return t->getObject(i, k);
}

tgObject* tgBaseIter::advance()
{
    switch (kind) {
        case tgcTblCollType:
        case tgcDomainTblCollType: {
            const tgUInt4 n = collTbl->getNumUsed();
            for (tgUInt4 i = position + 1; i < n; i++) {
                position = i;
                if (collTbl->isDeleted(i))
                    continue;
                tgObject* h = handleOf(collTbl, i);
                // Handles of one object page are consecutive slot bytes,
                // and object pages never move.
                const tgUInt4 first = i - i % tgObjectPageBase::numSlots;
                runBase = h->getAddress() - i;
                runEnd = first + tgObjectPageBase::numSlots;
                return h;
            }
            return nullptr;
        }
        case tgcOwnerCollType: {
            // Entries deleted while the walk runs are skipped, however many
            // follow one another.
            for (;;) {
                if (position == tgNullIndex)
                    return nullptr;
                tgUInt4 i = position;
                tgDataTbl* t = currentTbl;
                t->getIterNext(*this);
                if (t->isLive(i))
                    return handleOf(t, i);
            }
        }
        default:
            return nullptr;
    }
}

void tgBaseIter::reset()
{
    runEnd = 0;
    switch (kind) {
        case tgcTblCollType:
        case tgcDomainTblCollType:
            position = tgNullIndex;
            break;
        case tgcOwnerCollType:
            position = tgNullIndex;
            cursor = tgNullIndex;
            collTbl->getIterFirst(*this);
            break;
        default:
            break;
    }
}

}  // namespace Tesselgrid_4
