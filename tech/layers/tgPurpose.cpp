#include "tgPurpose.h"

#include "tgDatabase.h"
#include "tgPurposeTbl.h"
#include "tgStringTbl.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

namespace {

// The technology database behind a handle: base errors 10 / 12 for a
// handle without one, 2054 for another kind of database.
tgTechData* techDataOf(const tgTech* tech)
{
    tgDatabase* db = tgDatabase::ofDatabaseHandle(tech);
    if (db->getType() != tgcTechDBType)
        throw tgTechError(tgcInvalidTechObject);
    return static_cast<tgTechData*>(db);
}

tgPurposeTbl* tableOf(const tgPurpose* p)
{
    const tgObject* o = p;
    if (!o || !o->isValid() || o->getTypeNumber() != tgcPurposeType)
        throw tgTechError(tgcInvalidPurpose, "invalid Tesselgrid");
    return static_cast<tgPurposeTbl*>(o->getDataTbl());
}

tgPurpose* handleOf(tgPurposeTbl* tbl, tgUInt4 i)
{
    return tbl && i != tgNullIndex ? static_cast<tgPurpose*>(tbl->getObject(i)) : nullptr;
}

void refuseReservedNumber(tgUInt4 number)
{
    if (number > tgvPurposeNumberMaxUser)
        throw tgTechError(tgcReservedPurposeNumber);
}

}  // namespace

tgPurpose* tgPurpose::create(tgTech* tech, const tgString& name, tgUInt4 number)
{
    tgTechData* t = techDataOf(tech);
    tgPurposeTbl* tbl = static_cast<tgPurposeTbl*>(t->createDataTbl(tgPurposeTbl::dataType));
    refuseReservedNumber(number);
    if (!tbl->validateNumber(number))
        throw tgTechError(tgcPurposeNumberExists, static_cast<int>(number));
    const tgStringRef ref = tbl->validateName(name);
    if (ref.isNone())
        throw tgTechError(tgcPurposeNameExists, name.getData());
    return handleOf(tbl, tbl->create(number, ref));
}

tgPurpose* tgPurpose::find(const tgTech* tech, const tgString& name, bool local)
{
    tgTechData* t = techDataOf(tech);
    tgPurposeTbl* tbl = static_cast<tgPurposeTbl*>(local ? t->findDataTbl(tgPurposeTbl::dataType)
                                                         : t->getFirstTblInGraph(tgPurposeTbl::dataType));
    if (!tbl)
        return nullptr;
    if (local)
        return handleOf(tbl, tbl->findLocal(name));
    tgUInt4 index = tgNullIndex;
    int conflict = 0;
    tgNamedTechDataTbl::find(name, index, tbl, conflict);
    return handleOf(tbl, index);
}

tgPurpose* tgPurpose::find(const tgTech* tech, tgUInt4 number, bool local)
{
    tgUInt4 index = tgNullIndex;
    tgPurposeTbl* tbl = nullptr;
    int conflict = 0;
    tgPurposeTbl::find(techDataOf(tech), number, local, index, tbl, conflict);
    return handleOf(tbl, index);
}

tgPurpose* tgPurpose::get(const tgTech* tech, tgPurposeType type)
{
    tgPurposeTbl* tbl = static_cast<tgPurposeTbl*>(techDataOf(tech)->createDataTbl(tgPurposeTbl::dataType));
    return handleOf(tbl, tbl->getReserved(type));
}

tgUInt4 tgPurpose::getNumber() const { return tableOf(this)->getNumber(getIndex()); }

void tgPurpose::getName(tgString& name) const { tableOf(this)->getName(getIndex(), name); }

tgPurposeType tgPurpose::getPurposeType() const
{
    const tgPurposeTbl* tbl = tableOf(this);
    const tgUInt4 i = getIndex();
    return tbl->isReserved(i) ? tgPurposeType(static_cast<tgPurposeTypeEnum>(~tbl->getNumber(i)))
                              : tgPurposeType(tgcDrawingPurposeType);
}

bool tgPurpose::isReserved() const { return tableOf(this)->isReserved(getIndex()); }

void tgPurpose::setName(const tgString& name)
{
    tgPurposeTbl* tbl = tableOf(this);
    const tgUInt4 i = getIndex();
    if (tbl->isReserved(i))
        throw tgTechError(tgcCannotChangeReservedPurpose);
    const tgStringRef ref = tbl->validateName(name);
    if (ref.isNone())
        throw tgTechError(tgcPurposeNameExists, name.getData());
    tbl->setName(i, ref);
}

void tgPurpose::setNumber(tgUInt4 number)
{
    tgPurposeTbl* tbl = tableOf(this);
    const tgUInt4 i = getIndex();
    refuseReservedNumber(number);
    if (tbl->isReserved(i))
        throw tgTechError(tgcCannotChangeReservedPurpose);
    if (!tbl->validateNumber(number))
        throw tgTechError(tgcPurposeNumberExists, static_cast<int>(number));
    tbl->setNumber(i, number);
}

void tgPurpose::destroy()
{
    tgPurposeTbl* tbl = tableOf(this);
    const tgUInt4 i = getIndex();
    if (tbl->isReserved(i))
        throw tgTechError(tgcCannotDestroyReservedPurpose);
    tbl->destroy(i);
}

}  // namespace Tesselgrid_4
