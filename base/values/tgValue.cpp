#include "tgValue.h"

#include "tgDatabase.h"
#include "tgDataTbl.h"
#include "tgException.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

namespace {

struct SubTypeRow {
    tgUInt4 type;
    tgUInt8 dataID;
    const char* name;
    bool baseMade;
};

#define TG_VALUE_ROW(n, Stem, type, id, made) {type, id, #Stem "Value", TG_VALUE_IF_BASE_MADE_##made(true ||) false},
const SubTypeRow rows[tgcNumValueSubTypes] = {TG_VALUE_SUBTYPE_LIST(TG_VALUE_ROW)};
#undef TG_VALUE_ROW

// The tables are filled when the library loads.
struct Loader {
    Loader()
    {
        tgValueSubType::initTypes();
        tgValueSubType::initValidTypes();
    }
} loader;

const char* const invalidArg = "invalid Tesselgrid";

}  // namespace

tgUInt4 tgValueSubType::types[tgcNumValueSubTypes];
tgUInt1 tgValueSubType::validTypes[287];

void tgValueSubType::initTypes()
{
    for (tgUInt4 s = 0; s < tgcNumValueSubTypes; s++)
        types[s] = rows[s].type;
}

void tgValueSubType::initValidTypes()
{
    for (tgUInt4 s = 0; s < tgcNumValueSubTypes; s++)
        validTypes[rows[s].type] = 1;
}

tgUInt8 tgValueSubType::getDataID(tgUInt4 subtype) { return subtype < tgcNumValueSubTypes ? rows[subtype].dataID : 0; }

const char* tgValueSubType::getName(tgUInt4 subtype) { return subtype < tgcNumValueSubTypes ? rows[subtype].name : ""; }

bool tgValueSubType::isBaseMade(tgUInt4 subtype) { return subtype < tgcNumValueSubTypes && rows[subtype].baseMade; }

tgUInt4 tgValueSubType::fromObjectType(tgUInt4 type)
{
    if (type >= 287 || !validTypes[type])
        return tgNullIndex;
    for (tgUInt4 s = 0; s < tgcNumValueSubTypes; s++)
        if (rows[s].type == type)
            return s;
    return tgNullIndex;
}

// ---------------------------------------------------------------- handle checks

bool tgValue::isValueHandle(const tgObject* obj)
{
    if (!obj || !obj->isValid())
        return false;
    const tgUInt4 t = obj->getTypeNumber();
    return t < 287 && tgValueSubType::validTypes[t] && obj->isValue();
}

void tgValue::checkValue() const
{
    if (!isValueHandle(this))
        throw tgError(tgcInvalidValue, invalidArg);
}

void tgValue::checkKind(tgUInt4 objectType) const
{
    if (!isValueHandle(this) || getTypeNumber() != objectType)
        throw tgError(tgcInvalidValue, invalidArg);
}

tgValueTbl* tgValue::getTblOfDatabase(const tgObject* database)
{
    tgDatabase* db = tgDatabase::ofDatabaseHandle(database);
    tgValueTbl* vt = tgValueTbl::get(db);
    if (!vt)
        throw tgError(tgcInvalidDatabase);
    return vt;
}

// ---------------------------------------------------------------- public operations

tgUInt4 tgValue::getSubType() const { return getValueTbl()->getSubType(getIndex()); }

bool tgValue::isOwned() const { return getValueTbl()->isOwned(getIndex()); }

bool tgValue::isEqual(const tgValue* other) const
{
    if (!isValueHandle(other))
        throw tgError(tgcInvalidValue, invalidArg);
    tgValueTbl* t = getValueTbl();
    return t->isEqual(getIndex(), other->getIndex(), other->getValueTbl());
}

tgValue* tgValue::copy() const
{
    checkValue();
    tgValueTbl* t = getValueTbl();
    return t->getValue(t->copyTo(getIndex(), t));
}

tgValue* tgValue::copyTo(tgObject* object) const
{
    checkValue();
    if (!object || !object->isValid())
        throw tgError(tgcInvalidObject, "null");
    tgDataTbl* ot = object->getDataTbl();
    tgDatabase* db = ot ? ot->getDatabase() : nullptr;
    if (!db)
        throw tgError(tgcDeletedDatabase);
    tgValueTbl* target = tgValueTbl::get(db);
    if (!target)
        throw tgError(tgcInvalidDatabase);
    tgValueTbl* t = getValueTbl();
    return target->getValue(t->copyTo(getIndex(), target));
}

void tgValue::destroy()
{
    checkValue();
    tgValueTbl* t = getValueTbl();
    if (t->isOwned(getIndex()))
        throw tgError(tgcCantDestroyOwnedValue);
    t->destroy(getIndex(), 1);
}

tgObject* tgValue::getOwner(int immediate) const
{
    tgValueTbl* t = getValueTbl();
    tgUInt4 ownerTbl, owner;
    if (!t->getOwner(getIndex(), immediate, ownerTbl, owner))
        return nullptr;
    tgDataTbl* ot = ownerTbl == tgValueTbl::valueDataType ? t : t->getDatabase()->findDataTbl(ownerTbl);
    if (!ot || !ot->isLive(owner))
        return nullptr;
    return ot->getObject(owner);
}

}  // namespace Tesselgrid_4
