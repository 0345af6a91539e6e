#include "tgConstraintParam.h"

#include "tgBaseObservers.h"
#include "tgConstraint.h"
#include "tgConstraintParamDef.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgObjectPage.h"
#include "tgScalarValue.h"
#include "tgUndoStack.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

// Feature of a "widthLengthTableType" parameter holding 2.
constexpr tgUInt4 modifiedParamFeature = 40;

tgObserverDispatcher<tgConstraintParam>* dispatcher() { return tgObserverDispatcher<tgConstraintParam>::ptr(); }

// Value kinds whose copies may not leave their database, and those that may
// not be copied at all.
bool isLocalArrayKind(tgUInt4 k)
{
    return k == tgcValueArrayValueSubType || k == tgcViaDefArrayValueSubType || k == tgcViaTopologyArrayValueSubType;
}
bool isUncopyableKind(tgUInt4 k)
{
    return k == tgcViaDef2DTblValueSubType || k == tgcViaTopology2DTblValueSubType;
}

}  // namespace

void tgConstraintParamTbl::destroyParamsOfEntry(tgDataTbl* t, tgUInt4 entry)
{
    if (tgConstraintParamTbl* pt = dynamic_cast<tgConstraintParamTbl*>(t))
        pt->destroyAll(entry);
}

tgDataTbl* tgConstraintModelTbl(tgDatabase* db, tgUInt4 dataType, int create)
{
    if (!db || db->getType() >= tgDatabase::numDBTypes)
        return nullptr;
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][dataType];
    if (slot >= db->getNumSlots())
        return nullptr;
    return create ? db->createDataTbl(slot) : db->findDataTbl(slot);
}

// ---------------------------------------------------------------- table

tgConstraintParamTbl::tgConstraintParamTbl(tgDatabase* db)
    : tgDataTbl(db, paramDataType, tgType(tgcConstraintParamType), tocID, &defCol, 2, tgDomain(tgcNoDomain), 1, 0)
{
    addMemTbl(defCol, defID, tgColumn::stored);
    addMemTbl(valueCol, valueID, tgColumn::stored);
    flagWords.defineFlags(512, 0, 1);
}

tgConstraintParamTbl::~tgConstraintParamTbl() {}

tgConstraintParamTbl* tgConstraintParamTbl::get(tgDatabase* db, int create)
{
    return dynamic_cast<tgConstraintParamTbl*>(tgConstraintModelTbl(db, paramDataType, create));
}

bool tgConstraintParamTbl::isConflicted() const
{
    return (database->getFlags2() & tgDatabase::appDefConflictFlag) != 0;
}

tgValueTbl* tgConstraintParamTbl::values() const { return tgValueTbl::get(database); }

tgUInt4 tgConstraintParamTbl::ownSlot() const
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[database->getType()][paramDataType];
    return slot;
}

tgUInt4 tgConstraintParamTbl::getSessionDefIndex(tgUInt4 i) const
{
    tgConstraintParamDefDBTbl* defs = tgConstraintParamDefDBTbl::get(database, 0);
    const tgUInt4 e = defCol.get(i);
    return defs && e < defs->getNumUsed() ? defs->getSessionIndex(e) : tgNullIndex;
}

tgUInt4 tgConstraintParamTbl::create(tgUInt4 value, tgUInt4 defEntry)
{
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchBeginCreateObservers(database->doGetDatabaseTbl(), 0, ts);
    const tgUInt4 d = alloc();
    defCol.set(d, defEntry);
    valueCol.set(d, value);
    if (tgConstraintParamDefDBTbl* defs = tgConstraintParamDefDBTbl::get(database, 1))
        defs->addRef(defEntry);
    values()->takeOwnership(value, ownSlot(), d);
    if (tgObjectPageTbl* pt = findObjectPageTbl(0)) {
        if (d / tgObjectPageBase::numSlots >= pt->getNumPages())
            pt->addPages(d / tgObjectPageBase::numSlots + 1);
        setSlotBytes(d, static_cast<tgUInt1>(tgcConstraintParamType - pt->getTypeBase()));
    }
    postCreate(d);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchEndCreateObservers(this, d, ts);
    return d;
}

void tgConstraintParamTbl::postCreate(tgUInt4 i)
{
    saveUndo(i, 0);
    tgDataTbl::postCreate(i, 1);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostCreateObservers(this, i);
}

void tgConstraintParamTbl::destroy(tgUInt4 i, int destroyValue)
{
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchBeginDestroyObservers(this, i, ts);
        dispatcher()->dispatchPreDestroyObservers(this, i);
    }
    tgDataTbl::preDestroy(i, 1);
    saveUndo(i, 1);
    if (tgConstraintParamDefDBTbl* defs = tgConstraintParamDefDBTbl::get(database, 1))
        if (defs->isLive(defCol.get(i)))
            defs->releaseRef(defCol.get(i));
    const tgUInt4 v = valueCol.get(i);
    tgValueTbl* vt = values();
    if (vt->isLive(v)) {
        vt->releaseOwnership(v);
        if (destroyValue)
            vt->destroy(v);
    }
    free(i);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchEndDestroyObservers(database->doGetDatabaseTbl(), 0, ts);
}

void tgConstraintParamTbl::destroyAll(tgUInt4 defEntry)
{
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i) || defCol.get(i) != defEntry)
            continue;
        if (isOwned(i)) {
            if (tgConstraintTbl* ct = tgConstraintTbl::get(database, 0))
                ct->destroyParamOwner(i);
            // A parameter whose owner is gone (or was never found) goes too.
            if (isLive(i) && defCol.get(i) == defEntry) {
                setOwned(i, false);
                destroy(i, 1);
            }
        } else {
            destroy(i, 1);
        }
    }
}

tgUInt4 tgConstraintParamTbl::copyTo(tgUInt4 i, tgConstraintParamTbl* target)
{
    tgValueTbl* s = values();
    tgValueTbl* d = tgValueTbl::get(target->getDatabase());
    const tgUInt4 v = valueCol.get(i);
    const tgUInt4 k = s->getSubType(v);
    if ((d != s && isLocalArrayKind(k)) || isUncopyableKind(k))
        throw tgError(tgcInvalidValueForCopy);
    tgUInt4 entry = defCol.get(i);
    if (target != this) {
        const tgUInt4 session = getSessionDefIndex(i);
        tgConstraintParamDefDBTbl* targetDefs = tgConstraintParamDefDBTbl::get(target->getDatabase(), 1);
        if (!targetDefs || session == tgNullIndex)
            throw tgError(tgcInvalidDatabase);
        entry = targetDefs->getDefIndex(session);
    }
    return target->create(s->copyTo(v, d), entry);
}

void tgConstraintParamTbl::preModify(tgUInt4 i, tgConstraintParamModTypeEnum kind)
{
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, i, kind, 0);
    tgDataTbl::preModify(i);
    saveUndo(i, kind);
}

void tgConstraintParamTbl::postModify(tgUInt4 i, tgConstraintParamModTypeEnum kind)
{
    tgDataTbl::postModify(i);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, i, kind, 0);
}

tgUInt4 tgReplaceOwnedValue(tgValueTbl* vt, tgIndexMemTbl& col, tgUInt4 i, tgUInt4 value, tgUInt4 ownerSlot)
{
    const tgUInt4 old = col.get(i);
    if (value == old)
        return tgNullIndex;
    col.set(i, value);
    vt->takeOwnership(value, ownerSlot, i);
    if (vt->isLive(old))
        vt->releaseOwnership(old);
    return old;
}

void tgConstraintParamTbl::setValue(tgUInt4 i, tgUInt4 value, int destroyOld)
{
    preModify(i, tgcSetValueConstraintParamModType);
    tgValueTbl* vt = values();
    const tgUInt4 old = tgReplaceOwnedValue(vt, valueCol, i, value, ownSlot());
    postModify(i, tgcSetValueConstraintParamModType);
    if (destroyOld && old != tgNullIndex && vt->isLive(old))
        vt->destroy(old);
}

// ---------------------------------------------------------------- undo

void tgConstraintParamTbl::saveUndo(tgUInt4 i, tgUInt4 op)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr) {
        database->setUndoMgr(new tgUndoMgr(database));
        return;
    }
    tgUndoData* data = mgr->recordChange(i, paramDataType, 0, static_cast<tgUInt2>(op));
    if (!data)
        return;
    if (op == 1) {
        data->addUInt4(valueCol.get(i));
        data->addUInt4(defCol.get(i));
    } else if (op == tgcSetValueConstraintParamModType) {
        data->addUInt4(valueCol.get(i));
    }
    mgr->validateUndoState();
}

void tgConstraintParamTbl::restoreUndo(tgUInt4 i, tgUInt4 op, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (op) {
        case 0:
            if (isLive(i))
                destroy(i, 0);
            break;
        case 1: {
            const tgUInt4 value = s->readUInt4();
            const tgUInt4 entry = s->readUInt4();
            create(value, entry);
            break;
        }
        case tgcSetValueConstraintParamModType:
            setValue(i, s->readUInt4(), 0);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- reading and compaction

void tgConstraintParamTbl::postRead()
{
    tgDataTbl::postRead();
    // The definitions' read-time mapping runs before parameters are used.
    tgConstraintParamDefDBTbl::get(database, 0);
}

void tgConstraintParamTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    if (dataType == tgValueTbl::valueDataType)
        mapOneTbl(valueCol, map);
    else if (dataType == tgConstraintParamDefDBTbl::dataTblIndex)
        mapOneTbl(defCol, map);
}

void tgConstraintParamTbl::detectFeatures()
{
    tgDataTbl::detectFeatures();
    if (numUsed == numDeleted)
        return;
    tgConstraintParamDefDBTbl* defs = tgConstraintParamDefDBTbl::get(database, 0);
    if (!defs)
        return;
    const tgUInt4 e = defs->findDefIndex(tgcWidthLengthTableTypeConstraintParamType);
    if (e == tgNullIndex || !defs->getRefCount(e))
        return;
    tgValueTbl* vt = values();
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i) || defCol.get(i) != e)
            continue;
        const tgUInt4 v = valueCol.get(i);
        if (!vt->isLive(v) || vt->getSubType(v) != tgcIntValueSubType)
            continue;
        if (static_cast<tgIntValue*>(vt->getValue(v))->get() == 2) {
            tgFeatureDBTbl::recordFeature(database, modifiedParamFeature);
            return;
        }
    }
}

void tgConstraintParamTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            pageTbl->setSlot(i, static_cast<tgUInt1>(tgcConstraintParamType - pageTbl->getTypeBase()));
}

void tgConstraintParamTbl::validateObjectPageTbl(tgUInt4 k)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(k))
        initObjectPageTbl(pt);
}

tgUInt8 tgConstraintParamTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDataTbl);
}

// ---------------------------------------------------------------- handle

bool tgConstraintParam::isParamHandle(const tgObject* obj)
{
    return obj && obj->isValid() && obj->getTypeNumber() == tgcConstraintParamType;
}

void tgConstraintParam::checkHandle() const
{
    if (!isParamHandle(this))
        throw tgError(tgcInvalidConstraintParam, invalidArg);
}

namespace {

tgConstraintParamTbl* tblOf(const tgConstraintParam* p) { return static_cast<tgConstraintParamTbl*>(p->getDataTbl()); }

bool isDefHandle(const tgConstraintParamDef* def)
{
    return def && def->isValid() && def->getTypeNumber() == tgcConstraintParamDefType;
}

}  // namespace

tgConstraintParam* tgConstraintParam::create(const tgConstraintParamDef* def, tgValue* value)
{
    if (!tgValue::isValueHandle(value))
        throw tgError(tgcInvalidValue, invalidArg);
    tgValueTbl* vt = value->getValueTbl();
    if (vt->isOwned(value->getIndex()))
        throw tgError(tgcValueAlreadyOwned);
    tgDatabase* db = vt->getDatabase();
    tgConstraintParamTbl* pt = tgConstraintParamTbl::get(db, 1);
    tgConstraintParamDefDBTbl* defs = tgConstraintParamDefDBTbl::get(db, 1);
    if (!pt || !defs)
        throw tgError(tgcInvalidObjForConstraintParam);
    if (!isDefHandle(def))
        throw tgError(tgcInvalidConstraintParamDef, invalidArg);
    if (value->getTypeNumber() != static_cast<tgUInt4>(static_cast<tgTypeEnum>(def->getValueType())))
        throw tgError(tgcValueInvalidForConstraintParamDef);
    const tgUInt4 e = defs->getDefIndex(def->getIndex());
    return pt->getParam(pt->create(value->getIndex(), e));
}

tgConstraintParam* tgConstraintParam::copy() const
{
    checkHandle();
    tgConstraintParamTbl* pt = tblOf(this);
    return pt->getParam(pt->copyTo(getIndex(), pt));
}

tgConstraintParam* tgConstraintParam::copyTo(tgObject* database) const
{
    checkHandle();
    tgValueTbl* vt = tgValue::getTblOfDatabase(database);
    tgConstraintParamTbl* target = tgConstraintParamTbl::get(vt->getDatabase(), 1);
    if (!target)
        throw tgError(tgcInvalidDatabase);
    return target->getParam(tblOf(this)->copyTo(getIndex(), target));
}

tgValue* tgConstraintParam::getValue() const
{
    tgConstraintParamTbl* pt = tblOf(this);
    return tgValueTbl::get(pt->getDatabase())->getValue(pt->getValueIndex(getIndex()));
}

namespace {

// The value type of a parameter's definition entry.
tgUInt4 valueTypeOf(tgConstraintParamTbl* pt, tgUInt4 i)
{
    tgConstraintParamDefDBTbl* defs = tgConstraintParamDefDBTbl::get(pt->getDatabase(), 1);
    return defs ? defs->getValueType(pt->getDefIndex(i)) : tgNullIndex;
}

}  // namespace

void tgConstraintParam::setValue(tgValue* value)
{
    if (!tgValue::isValueHandle(value))
        throw tgError(tgcInvalidValue, invalidArg);
    if (value->getValueTbl()->isOwned(value->getIndex()))
        throw tgError(tgcValueAlreadyOwned);
    checkHandle();
    tgConstraintParamTbl* pt = tblOf(this);
    if (value->getPageDatabase() != pt->getDatabase())
        throw tgError(tgcValueNotInSameDatabase);
    if (value->getTypeNumber() != valueTypeOf(pt, getIndex()))
        throw tgError(tgcValueInvalidForConstraintParamDef);
    pt->setValue(getIndex(), value->getIndex(), 1);
}

tgValue* tgConstraintParam::replaceValue(tgValue* value)
{
    if (!tgValue::isValueHandle(value))
        throw tgError(tgcInvalidValue, invalidArg);
    checkHandle();
    tgConstraintParamTbl* pt = tblOf(this);
    const tgUInt4 old = pt->getValueIndex(getIndex());
    const bool same = value->getPageDatabase() == pt->getDatabase() && value->getIndex() == old;
    if (!same && value->getValueTbl()->isOwned(value->getIndex()))
        throw tgError(tgcValueAlreadyOwned);
    if (value->getPageDatabase() != pt->getDatabase())
        throw tgError(tgcValueNotInSameDatabase);
    if (value->getTypeNumber() != valueTypeOf(pt, getIndex()))
        throw tgError(tgcValueInvalidForConstraintParamDef);
    pt->setValue(getIndex(), value->getIndex(), 0);
    return tgValueTbl::get(pt->getDatabase())->getValue(old);
}

bool tgConstraintParam::isOwned() const { return tblOf(this)->isOwned(getIndex()); }

tgConstraintParamDef* tgConstraintParam::getDef() const
{
    const tgUInt4 s = tblOf(this)->getSessionDefIndex(getIndex());
    tgConstraintParamDefTbl* st = tgConstraintParamDefTbl::get();
    return s != tgNullIndex && st->isLive(s) ? st->getDef(s) : nullptr;
}

void tgConstraintParam::destroy()
{
    checkHandle();
    tgConstraintParamTbl* pt = tblOf(this);
    if (pt->isOwned(getIndex()))
        throw tgError(tgcCantDestroyOwnedConstraintParam);
    pt->destroy(getIndex());
}

}  // namespace Tesselgrid_4
