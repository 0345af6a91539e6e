#include "tgConstraintParamDef.h"

#include "tgBaseMsgs.h"
#include "tgBaseObservers.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgObjectDefTbl.h"
#include "tgObjectPage.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"
#include "tgStringTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

namespace {

#define TG_CONSTRAINT_PARAM_VALUE_TYPE(stem, name, kind) tgc##kind##ValueType,
const tgTypeEnum builtInValueTypes[] = {TG_CONSTRAINT_PARAM_TYPE_LIST(TG_CONSTRAINT_PARAM_VALUE_TYPE)};
#undef TG_CONSTRAINT_PARAM_VALUE_TYPE
static_assert(sizeof(builtInValueTypes) / sizeof(builtInValueTypes[0]) == tgConstraintParamType::numValues);

// Features reported for databases whose parameters use definitions of the
// first later bands.
constexpr tgUInt4 newParamFeature = 10;
constexpr tgUInt4 newParameterFeature = 26;

// Whether t (any number) is the object type of a value kind.
bool isValueType(tgUInt4 t) { return t < tgType::numTypes && tgValueSubType::validTypes[t] != 0; }

// Whether the application's data-model revision registers the later bands.
bool hasLaterBands()
{
    return tgSoftwareInfo::getAppDataModelRev() >= 4;
}

tgConstraintParamDefTbl* sessionTblIfAny()
{
    tgSessionData* s = tgSessionData::sData;
    if (!s)
        return nullptr;
    return dynamic_cast<tgConstraintParamDefTbl*>(s->getDataTbl(tgBaseConstraintParamDefTbl::dataTblIndex));
}

}  // namespace

// ---------------------------------------------------------------- common base

tgBaseConstraintParamDefTbl::tgBaseConstraintParamDefTbl(tgDatabase* db, tgUInt4 extraCols, int persistent)
    : tgDataTbl(db, dataTblIndex, tgType(tgcConstraintParamDefType), tocID, &nameCol, 3 + extraCols,
                tgDomain(tgcNoDomain), 1, 0),
      nameCol(db)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(nameCol, nameID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
    addMemTbl(valueTypeCol, valueTypeID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
    addMemTbl(refCountCol, refCountID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
}

tgUInt4 tgBaseConstraintParamDefTbl::find(const tgString& name) const
{
    const tgUInt8 ref = database->createStringTbl()->find(name);
    if (ref == tgNullIndex8 || ref == tgNullIndex8 - 1)
        return tgNullIndex;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && nameCol.get(i) == ref)
            return i;
    return tgNullIndex;
}

tgUInt4 tgBaseConstraintParamDefTbl::preCreate(tgUInt8 name, tgUInt4 valueType)
{
    const tgUInt4 i = alloc();
    nameCol.set(i, name);
    valueTypeCol.set(i, valueType);
    refCountCol.set(i, 0);
    if (tgObjectPageTbl* pt = findObjectPageTbl(0)) {
        getObject(i);  // grows the page table to cover i
        setSlotBytes(i, static_cast<tgUInt1>(tgcConstraintParamDefType - pt->getTypeBase()));
    }
    return i;
}

void tgBaseConstraintParamDefTbl::getName(tgUInt4 i, tgString& name) const
{
    name = database->createStringTbl()->getText(nameCol.get(i));
}

tgUInt8 tgBaseConstraintParamDefTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + nameCol.calcVMSize() + valueTypeCol.calcVMSize() + refCountCol.calcVMSize();
}

// ---------------------------------------------------------------- session table

tgConstraintParamDefTbl::tgConstraintParamDefTbl(tgSessionData* session)
    : tgBaseConstraintParamDefTbl(session, 0, 0)
{
}

tgConstraintParamDefTbl* tgConstraintParamDefTbl::get()
{
    return static_cast<tgConstraintParamDefTbl*>(tgSessionData::get()->createDataTbl(dataTblIndex));
}

void tgConstraintParamDefTbl::initialize()
{
    static bool done = false;
    if (done)
        return;
    tgConstraintParamDefTbl* t = get();
    t->initBuiltInTypes();
    t->initContributedTypes();
    done = true;
}

void tgConstraintParamDefTbl::initBuiltInTypes()
{
    const tgUInt4 end = hasLaterBands() ? tgConstraintParamType::firstContributed
                                        : tgConstraintParamType::numAlwaysBuiltIn;
    tgStringTbl* strings = database->createStringTbl();
    for (tgUInt4 v = 0; v < end; v++) {
        const tgString& name = tgConstraintParamType(static_cast<tgConstraintParamTypeEnum>(v)).getName();
        create(strings->add(name), builtInValueTypes[v]);
    }
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            setFlags(i, static_cast<tgUInt2>(getFlags(i) | builtInFlag));
    numRegistered = end;
}

void tgConstraintParamDefTbl::initContributedTypes()
{
    if (!hasLaterBands())
        return;
    const tgUInt4 first = numUsed;
    tgStringTbl* strings = database->createStringTbl();
    for (tgUInt4 v = tgConstraintParamType::firstContributed; v < tgConstraintParamType::numValues; v++) {
        const tgString& name = tgConstraintParamType(static_cast<tgConstraintParamTypeEnum>(v)).getName();
        create(strings->add(name), builtInValueTypes[v]);
    }
    for (tgUInt4 i = first; i < numUsed; i++)
        if (!isDeleted(i))
            setFlags(i, static_cast<tgUInt2>(getFlags(i) | contributedFlag));
    numRegistered = tgConstraintParamType::numValues;
}

tgUInt4 tgConstraintParamDefTbl::create(tgUInt8 name, tgUInt4 valueType)
{
    const tgUInt4 ts = getTimeStamp();
    auto* d = tgObserverDispatcher<tgConstraintParamDef>::ptr();
    if (d)
        d->dispatchBeginCreateObservers(database->doGetDatabaseTbl(), 0, ts);
    const tgUInt4 i = preCreate(name, valueType);
    postCreate(i);
    if (d)
        d->dispatchEndCreateObservers(this, i, ts);
    return i;
}

void tgConstraintParamDefTbl::postCreate(tgUInt4 i)
{
    tgDataTbl::postCreate(i, 1);
    if (auto* d = tgObserverDispatcher<tgConstraintParamDef>::ptr())
        if (!tgObjectDefTblUtil::isConflicted(database))
            d->dispatchPostCreateObservers(this, i);
}

void tgConstraintParamDefTbl::destroy(tgUInt4 i)
{
    const tgUInt4 ts = getTimeStamp();
    auto* d = tgObserverDispatcher<tgConstraintParamDef>::ptr();
    if (d) {
        d->dispatchBeginDestroyObservers(this, i, ts);
        if (!tgObjectDefTblUtil::isConflicted(database))
            d->dispatchPreDestroyObservers(this, i);
    }
    tgDataTbl::preDestroy(i, 1);
    tgDataTbl::free(i);
    if (d)
        d->dispatchEndDestroyObservers(database->doGetDatabaseTbl(), 0, ts);
}

tgConstraintParamDef* tgConstraintParamDefTbl::getDef(tgUInt4 i)
{
    return static_cast<tgConstraintParamDef*>(getObject(i));
}

// ---------------------------------------------------------------- database table

tgConstraintParamDefDBTbl::tgConstraintParamDefDBTbl(tgDatabase* db) : tgBaseConstraintParamDefTbl(db, 1, 1)
{
    addMemTbl(sessionIndexCol, sessionIndexID, tgColumn::holdsData);
}

tgConstraintParamDefDBTbl* tgConstraintParamDefDBTbl::get(tgDatabase* db, int create)
{
    if (db->getType() >= tgDatabase::numDBTypes || db->getType() == tgcSessionDBType)
        return nullptr;
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][dataTblIndex];
    if (slot >= db->getNumSlots())
        return nullptr;
    return dynamic_cast<tgConstraintParamDefDBTbl*>(create ? db->createDataTbl(slot) : db->findDataTbl(slot));
}

tgUInt4 tgConstraintParamDefDBTbl::findDefIndex(tgUInt4 s) const
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && sessionIndexCol.get(i) == s)
            return i;
    return tgNullIndex;
}

tgUInt4 tgConstraintParamDefDBTbl::getDefIndex(tgUInt4 s)
{
    const tgUInt4 i = findDefIndex(s);
    if (i != tgNullIndex)
        return i;
    tgConstraintParamDefTbl* st = tgConstraintParamDefTbl::get();
    const tgUInt8 name =
        database->createStringTbl()->add(st->getDatabase()->createStringTbl(), tgStringRef(st->getNameRef(s)));
    return create(name, st->getValueType(s), s);
}

tgUInt4 tgConstraintParamDefDBTbl::create(tgUInt8 name, tgUInt4 valueType, tgUInt4 s)
{
    const tgUInt4 d = preCreate(name, valueType);
    sessionIndexCol.set(d, s);
    tgConstraintParamDefTbl* st = sessionTblIfAny();
    const bool linked = st && st->isLive(s);
    if (linked)
        setFlags(d, static_cast<tgUInt2>(getFlags(d) | (st->getFlags(s) & (builtInFlag | contributedFlag))));
    postCreate(d);
    if (linked)
        st->addRef(s);
    return d;
}

void tgConstraintParamDefDBTbl::postCreate(tgUInt4 i)
{
    saveUndo(i, 0);
    tgDataTbl::postCreate(i, 1);
}

void tgConstraintParamDefDBTbl::destroy(tgUInt4 i)
{
    if (tgConstraintParamDefTbl* st = sessionTblIfAny())
        if (st->isLive(sessionIndexCol.get(i)))
            st->releaseRef(sessionIndexCol.get(i));
    tgDataTbl::preDestroy(i, 1);
    saveUndo(i, 1);
    tgDataTbl::free(i);
}

void tgConstraintParamDefDBTbl::saveUndo(tgUInt4 i, tgUInt4 op)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr)
        return;
    tgUndoData* data = mgr->recordChange(i, dataTblIndex, 0, static_cast<tgUInt2>(op));
    if (!data)
        return;
    if (op == 1) {
        data->addUInt8(nameCol.get(i));
        data->addUInt4(valueTypeCol.get(i));
        data->addUInt4(sessionIndexCol.get(i));
    }
    mgr->validateUndoState();
}

void tgConstraintParamDefDBTbl::restoreUndo(tgUInt4 i, tgUInt4 op, tgUndoMgr* mgr)
{
    if (op == 0) {
        destroy(i);
    } else if (op == 1) {
        tgUndoStack* s = mgr->getRestoreStack();
        const tgUInt8 name = s->readUInt8();
        const tgUInt4 valueType = s->readUInt4();
        const tgUInt4 sessionIndex = s->readUInt4();
        create(name, valueType, sessionIndex);
    }
}

void tgConstraintParamDefDBTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgDataTbl::readData(toc, loc);
    upgrade(toc, loc);
}

void tgConstraintParamDefDBTbl::upgrade(const tgDiskTOC&, const tgLongMapMemoryLoc&)
{
    tgConstraintParamDefTbl* st = tgConstraintParamDefTbl::get();
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        tgString name;
        getName(i, name);
        const tgUInt4 e = st->find(name);
        if (e != tgNullIndex && (st->getFlags(e) & contributedFlag))
            setFlags(i, static_cast<tgUInt2>(getFlags(i) | contributedFlag));
    }
}

tgConstraintParamDefDBTbl::DestroyParamsFunc tgConstraintParamDefDBTbl::s_destroyParams = nullptr;

void tgConstraintParamDefDBTbl::postRead()
{
    tgDataTbl::postRead();
    tgConstraintParamDefTbl* st = tgConstraintParamDefTbl::get();
    tgStringTbl* sstr = st->getDatabase()->createStringTbl();
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        tgString name;
        getName(i, name);
        // A stored value type that names no value kind cannot come from a
        // sound file; nothing could hold parameters of it.
        if (!isValueType(valueTypeCol.get(i)))
            database->throwCorruptedDBError("Invalid constraint parameter definition value type. ");
        tgUInt4 e = st->find(name);
        if (e == tgNullIndex) {
            e = st->create(sstr->add(name), valueTypeCol.get(i));
            if (getFlags(i) & builtInFlag)
                st->setFlags(e, static_cast<tgUInt2>(st->getFlags(e) | builtInFlag));
        } else if (!(((getFlags(i) & builtInFlag) && (st->getFlags(e) & builtInFlag)) || isEqual(i, e, st))) {
            resolveConflict(i, name);
            continue;
        }
        sessionIndexCol.set(i, e);
        st->addRef(e);
    }
}

void tgConstraintParamDefDBTbl::resolveConflict(tgUInt4 i, const tgString& name)
{
    tgObjectDefTblUtil::ConflictScope conflict(database);
    if (auto* d = tgObserverDispatcher<tgConstraintParamDef>::ptr())
        d->dispatchOnConflictObservers(name, tgType(static_cast<tgTypeEnum>(valueTypeCol.get(i))));
    if (s_destroyParams) {
        const tgUInt4 slot = tgDatabase::dtIndexMap[database->getType()][paramDataTblIndex];
        if (slot < database->getNumSlots())
            if (tgDataTbl* params = database->findDataTbl(slot))
                s_destroyParams(params, i);
    }
    tgDataTbl::free(i);
}

void tgConstraintParamDefDBTbl::detectFeatures()
{
    tgDataTbl::detectFeatures();
    auto usesAny = [this](tgUInt4 first, tgUInt4 last) {
        for (tgUInt4 s = first; s <= last; s++) {
            const tgUInt4 i = findDefIndex(s);
            if (i != tgNullIndex && getRefCount(i))
                return true;
        }
        return false;
    };
    if (usesAny(9, 23))
        tgFeatureDBTbl::recordFeature(database, newParamFeature);
    if (hasLaterBands() && usesAny(24, 37))
        tgFeatureDBTbl::recordFeature(database, newParameterFeature);
}

void tgConstraintParamDefDBTbl::prePurge()
{
    if (tgConstraintParamDefTbl* st = sessionTblIfAny())
        for (tgUInt4 i = 0; i < numUsed; i++)
            if (!isDeleted(i) && st->isLive(sessionIndexCol.get(i)))
                st->releaseRef(sessionIndexCol.get(i));
    tgDataTbl::prePurge();
}

tgUInt8 tgConstraintParamDefDBTbl::calcVMSize() const
{
    return tgBaseConstraintParamDefTbl::calcVMSize() + sessionIndexCol.calcVMSize();
}

// ---------------------------------------------------------------- handles

void tgConstraintParamDef::checkHandle() const
{
    if (getTypeNumber() != tgcConstraintParamDefType)
        throw tgError(tgcInvalidConstraintParamDef, "invalid Tesselgrid");
}

tgConstraintParamDef* tgConstraintParamDef::find(const tgString& name)
{
    tgConstraintParamDefTbl* t = tgConstraintParamDefTbl::get();
    const tgUInt4 i = t->find(name);
    return i == tgNullIndex ? nullptr : t->getDef(i);
}

tgConstraintParamDef* tgConstraintParamDef::get(tgConstraintParamType type)
{
    tgConstraintParamDefTbl* t = tgConstraintParamDefTbl::get();
    const tgUInt4 i = t->getBuiltIn(static_cast<tgConstraintParamTypeEnum>(type));
    return i == tgNullIndex || !t->isLive(i) ? nullptr : t->getDef(i);
}

tgConstraintParamDef* tgConstraintParamDef::create(const tgString& name, tgType valueType)
{
    tgConstraintParamDefTbl* t = tgConstraintParamDefTbl::get();
    if (t->find(name) != tgNullIndex)
        throw tgError(tgcConstraintParamDefExists);
    const tgUInt4 vt = static_cast<tgTypeEnum>(valueType);
    if (!isValueType(vt))
        throw tgError(tgcInvalidValue, valueType.getName().getData());
    const tgUInt4 i = t->create(t->getDatabase()->createStringTbl()->add(name), vt);
    return t->getDef(i);
}

void tgConstraintParamDef::getName(tgString& name) const
{
    static_cast<const tgConstraintParamDefTbl*>(getDataTbl())->getName(getIndex(), name);
}

tgType tgConstraintParamDef::getValueType() const
{
    return tgType(static_cast<tgTypeEnum>(
        static_cast<const tgConstraintParamDefTbl*>(getDataTbl())->getValueType(getIndex())));
}

bool tgConstraintParamDef::isBuiltIn() const
{
    return static_cast<const tgConstraintParamDefTbl*>(getDataTbl())->isBuiltIn(getIndex());
}

void tgConstraintParamDef::destroy()
{
    checkHandle();
    tgConstraintParamDefTbl* t = static_cast<tgConstraintParamDefTbl*>(getDataTbl());
    const tgUInt4 i = getIndex();
    if (t->isBuiltIn(i))
        throw tgError(tgcUnableToDestroyBuiltInType);
    if (t->getRefCount(i))
        throw tgError(tgcConstraintParamDefHasReference);
    if (tgDatabase::hasOpenDatabaseWithUndo())
        throw tgError(tgcCannotDestroyDefUndo);
    t->destroy(i);
}

void tgConstraintParamDef::remove(tgObject* object)
{
    checkHandle();
    if (!object)
        return;
    tgConstraintParamDefDBTbl* t = tgConstraintParamDefDBTbl::get(object->getPageDatabase(), 0);
    if (!t)
        return;
    const tgUInt4 row = t->findDefIndex(getIndex());
    if (row == tgNullIndex)
        return;
    if (t->getRefCount(row))
        throw tgError(tgcConstraintParamDefHasReference);
    t->destroy(row);
}

}  // namespace Tesselgrid_4
