#include "tgAppDef.h"

#include <cstring>

#include "tgAppDataTbl.h"
#include "tgAppDefTbl.h"
#include "tgAppObjectDef.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgObjectPage.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

// The application object definition part of a key: its row, or none.
tgUInt4 appObjectDefRowOf(const tgAppObjectDef* appObjectDef)
{
    if (!appObjectDef)
        return tgNullIndex;
    tgAppObjectDef::validate(appObjectDef);
    return appObjectDef->getDefIndex();
}

tgAppDef* handleOf(tgAppDefTbl* t, tgUInt4 row) { return static_cast<tgAppDef*>(t->getDefObject(row)); }

// The database of a database object, as isUsedIn and remove check it.
tgDatabase* databaseOf(const tgObject* database) { return tgAppObjectDef::validateDatabase(database); }

}  // namespace

tgAppDefTbl* tgAppDef::getTbl() { return tgAppDefTbl::get(); }

tgAppDef* tgAppDef::getFromRow(tgUInt4 row) { return handleOf(getTbl(), row); }

bool tgAppDef::isAppDef(const tgObject* obj)
{
    if (!obj || !obj->isValid())
        return false;
    const tgUInt4 t = obj->getTypeNumber();
    return t >= tgcAppIntDefType && t <= tgcAppBooleanDefType;
}

void tgAppDef::validate(const tgObject* obj)
{
    if (!isAppDef(obj))
        throw tgError(tgcInvalidAppDef, invalidArg);
}

template <tgUInt4 N>
tgAppDef* tgAppDef::getAppDef(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain, int newOnly,
                              int persistent, int undoable, tgUInt4 dataSize, const void* defaultValue,
                              const tgAppObjectDef* appObjectDef)
{
    static_assert(N >= 237 && N <= 247);
    constexpr tgUInt4 kind = N - 237;
    if (persistent && !undoable)
        throw tgError(tgcInvalidFlagCombination, "AppDef", "persistent", "non undoable");
    tgAppDefTbl* t = getTbl();
    const tgUInt4 objRow = appObjectDefRowOf(appObjectDef);
    if (appObjectDef)
        dataType = tgAppDefTbl::appObjectDataType;
    else if (dataType == tgAppDefTbl::appObjectDataType)
        // Objects of no application object definition: nothing could carry
        // the value, and the key would have no counter to draw from.
        throw tgError(tgcInvalidAppObjectDef, invalidArg);
    // The void-pointer kind is never saved.
    if (kind == tgcVoidPointerAppDefKind)
        persistent = 0;
    tgUInt4 row = t->find(name, dbType, dataType, objRow);
    if (row == tgNullIndex) {
        row = t->create(kind, name, dbType, dataType, domain, objRow, persistent, undoable, dataSize, defaultValue);
        return handleOf(t, row);
    }
    if (newOnly)
        throw tgError(tgcAppDefExists);
    if (t->getKind(row) != kind || t->isPersistent(row) != (persistent != 0) ||
        t->isUndoable(row) != (undoable != 0) || !t->equalsDefault(row, dataSize, defaultValue) ||
        t->getDefDomain(row) != domain)
        throw tgError(tgcAppDefExists);
    return handleOf(t, row);
}

#define TG_APPDEF_INSTANTIATE(N)                                                                              \
    template tgAppDef* tgAppDef::getAppDef<N>(const tgString&, tgUInt4, tgUInt4, tgDomain, int, int, int, tgUInt4, \
                                              const void*, const tgAppObjectDef*);
TG_APPDEF_INSTANTIATE(237)
TG_APPDEF_INSTANTIATE(238)
TG_APPDEF_INSTANTIATE(239)
TG_APPDEF_INSTANTIATE(240)
TG_APPDEF_INSTANTIATE(241)
TG_APPDEF_INSTANTIATE(242)
TG_APPDEF_INSTANTIATE(243)
TG_APPDEF_INSTANTIATE(244)
TG_APPDEF_INSTANTIATE(245)
TG_APPDEF_INSTANTIATE(246)
TG_APPDEF_INSTANTIATE(247)
#undef TG_APPDEF_INSTANTIATE

tgAppDef* tgAppDef::getInt(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain, int persistent,
                           int defaultValue, const tgAppObjectDef* appObjectDef)
{
    return getAppDef<237>(name, dbType, dataType, domain, 0, persistent, 1, 0, &defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::getFloat(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain, int persistent,
                             float defaultValue, const tgAppObjectDef* appObjectDef)
{
    return getAppDef<238>(name, dbType, dataType, domain, 0, persistent, 1, 0, &defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::getString(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                              int persistent, const tgString& defaultValue, const tgAppObjectDef* appObjectDef)
{
    return getAppDef<239>(name, dbType, dataType, domain, 0, persistent, 1, 0, &defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::getIntra(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain, int persistent,
                             const tgAppObjectDef* appObjectDef)
{
    return getAppDef<240>(name, dbType, dataType, domain, 0, persistent, 1, 0, nullptr, appObjectDef);
}

tgAppDef* tgAppDef::getInter(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain, int persistent,
                             const tgAppObjectDef* appObjectDef)
{
    return getAppDef<241>(name, dbType, dataType, domain, 0, persistent, 1, 0, nullptr, appObjectDef);
}

tgAppDef* tgAppDef::getData(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain, int persistent,
                            tgUInt4 size, const unsigned char* defaultValue, const tgAppObjectDef* appObjectDef)
{
    return getAppDef<242>(name, dbType, dataType, domain, 0, persistent, 1, size, defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::getVarData(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                               int persistent, tgUInt4 size, const unsigned char* defaultValue,
                               const tgAppObjectDef* appObjectDef)
{
    return getAppDef<243>(name, dbType, dataType, domain, 0, persistent, 1, size, defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::getTime(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain, int persistent,
                            long defaultValue, const tgAppObjectDef* appObjectDef)
{
    return getAppDef<244>(name, dbType, dataType, domain, 0, persistent, 1, 0, &defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::getDouble(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                              int persistent, double defaultValue, const tgAppObjectDef* appObjectDef)
{
    return getAppDef<245>(name, dbType, dataType, domain, 0, persistent, 1, 0, &defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::getVoid(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                            const tgAppObjectDef* appObjectDef)
{
    return getAppDef<246>(name, dbType, dataType, domain, 0, 0, 1, 0, nullptr, appObjectDef);
}

tgAppDef* tgAppDef::getBoolean(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                               int persistent, int defaultValue, const tgAppObjectDef* appObjectDef)
{
    return getAppDef<247>(name, dbType, dataType, domain, 0, persistent, 1, 0, &defaultValue, appObjectDef);
}

tgAppDef* tgAppDef::find(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                         const tgAppObjectDef* appObjectDef)
{
    tgAppDefTbl* t = getTbl();
    const tgUInt4 objRow = appObjectDefRowOf(appObjectDef);
    if (appObjectDef)
        dataType = tgAppDefTbl::appObjectDataType;
    const tgUInt4 row = t->find(name, dbType, dataType, objRow);
    if (row == tgNullIndex || t->getDefDomain(row) != domain)
        return nullptr;
    return handleOf(t, row);
}

// ---------------------------------------------------------------- attributes

void tgAppDef::getName(tgString& name) const { getTbl()->getName(getRow(), name); }
bool tgAppDef::isPersistent() const { return getTbl()->isPersistent(getRow()); }
bool tgAppDef::isUndoable() const { return getTbl()->isUndoable(getRow()); }
tgUInt4 tgAppDef::getKind() const { return getTbl()->getKind(getRow()); }
tgDomain tgAppDef::getDefDomain() const { return getTbl()->getDefDomain(getRow()); }
int tgAppDef::getIntDefault() const { return getTbl()->getIntDefault(getRow()); }
float tgAppDef::getFloatDefault() const { return getTbl()->getFloatDefault(getRow()); }
void tgAppDef::getStringDefault(tgString& text) const { getTbl()->getStringDefault(getRow(), text); }
long tgAppDef::getTimeDefault() const { return static_cast<long>(getTbl()->getTimeDefault(getRow())); }
double tgAppDef::getDoubleDefault() const { return getTbl()->getDoubleDefault(getRow()); }
int tgAppDef::getBooleanDefault() const { return getTbl()->getBooleanDefault(getRow()); }
tgUInt4 tgAppDef::getDataSize() const { return getTbl()->getDataSize(getRow()); }
tgUInt4 tgAppDef::getVarDataSizeDefault() const { return getTbl()->getVarDataSize(getRow()); }

void tgAppDef::getDataDefault(unsigned char* buffer) const
{
    tgAppDefTbl* t = getTbl();
    if (const tgUInt1* b = t->getDataDefault(getRow()))
        std::memcpy(buffer, b, t->getDataSize(getRow()));
}

void tgAppDef::getVarDataDefault(unsigned char* buffer) const
{
    tgAppDefTbl* t = getTbl();
    if (const tgUInt1* b = t->getVarDataDefault(getRow()))
        std::memcpy(buffer, b, t->getVarDataSize(getRow()));
}

// ---------------------------------------------------------------- databases

bool tgAppDef::isUsedIn(const tgObject* database) const
{
    tgDatabase* db = databaseOf(database);
    tgAppDefTbl* t = getTbl();
    const tgUInt4 dbType = t->getDBType(getRow());
    if (dbType != tgNullIndex && dbType != db->getType())
        return false;
    return db->hasAppData(getRow());
}

void tgAppDef::remove(tgObject* database)
{
    validate(this);
    tgDatabase* db = databaseOf(database);
    tgAppDefTbl* t = getTbl();
    const tgUInt4 dbType = t->getDBType(getRow());
    if (dbType != tgNullIndex && dbType != db->getType())
        return;
    db->destroyAppData(getRow());
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

bool tgObject::hasAppDef() const
{
    const tgDataTbl* t = getDataTbl();
    const tgAppDataTbl* a = t ? t->getAppDataTbl() : nullptr;
    return a && a->hasAppDef(getIndex(), getDomain());
}

}  // namespace Tesselgrid_4
