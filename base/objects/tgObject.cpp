#include "tgObject.h"

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

tgObjectV** tgObjectV::objectVs = nullptr;
tgUInt4 tgObjectV::numObjectVs = 0;
const tgObjectV tgObjectV::unknownV;

void tgObjectV::regObject(tgObjectV* v, tgUInt4 type, tgUInt4 dataTblIndex, tgUInt4 subTblIndex)
{
    tgUInt4 needed = 2 * type + 2;
    if (numObjectVs < needed) {
        tgObjectV** fresh = static_cast<tgObjectV**>(tgMemory::get(size_t(needed) * sizeof(tgObjectV*)));
        for (tgUInt4 i = 0; i < numObjectVs; i++)
            fresh[i] = objectVs[i];
        tgUInt4 i = numObjectVs;
        try {
            for (; i < needed; i++)
                fresh[i] = new tgObjectV;
        } catch (...) {
            for (tgUInt4 j = numObjectVs; j < i; j++)
                delete fresh[j];
            tgMemory::free(fresh);
            throw;
        }
        tgMemory::free(objectVs);
        objectVs = fresh;
        numObjectVs = needed;
    }
    v->dataTblIndex = dataTblIndex;
    v->subTblIndex = subTblIndex;
    if (objectVs[type] != v) {
        delete objectVs[type];
        objectVs[type] = v;
    }
}

tgObject::~tgObject() noexcept(false) { throw tgError(119); }

bool tgObject::isValid() const
{
    uintptr_t h = getAddress();
    // A pointer into a page header is no handle either.
    if ((h & ~tgObjectPageBase::mask) < tgObjectPageBase::headerSize)
        return false;
    if (!tgObjectBlock::isLiveBlock(h))
        return false;
    if ((tgObjectPageBase::loadU4(getPageAddress()) & tgObjectPageBase::validMask) == 0)
        return false;
    return getSlotByte() != 0;
}

tgObject* tgObject::getDatabase() const
{
    tgObject* h = getPageDatabase()->getObject();
    if (h->getTypeNumber() == 0)
        throw tgError(66);
    return h;
}

namespace {

// The behaviour object that answers the database-kind tests of h.
const tgObjectV* kindV(const tgObject* h)
{
    const tgObjectV* v = h->getV();
    return v->isMultiDatabase() ? h->getDatabase()->getV() : v;
}

}  // namespace

bool tgObject::isTech() const { return kindV(this)->isTech(); }
bool tgObject::isDesign() const { return kindV(this)->isDesign(); }
bool tgObject::isDMData() const { return kindV(this)->isDMData(); }
bool tgObject::isWafer() const { return kindV(this)->isWafer(); }

bool tgObject::hasProp() const
{
    // The property table is loaded first when it is only in the file.
    tgDatabase* db = getPageDatabase();
    if (!db->getDataTbl(0))
        db->findDataTbl(0);
    return (getDataTbl()->getFlags(getIndex()) & tgDataTbl::hasPropsFlag) != 0;
}

bool tgObject::hasAssociate() const { return (getDataTbl()->getFlags(getIndex()) & tgDataTbl::hasAssocFlag) != 0; }

}  // namespace Tesselgrid_4
