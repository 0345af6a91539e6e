#include "tgConstraint.h"

#include "tgBaseObservers.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintDefTbl.h"
#include "tgConstraintParam.h"
#include "tgConstraintParamDef.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgObjectPage.h"
#include "tgSession.h"
#include "tgSimpleConstraint.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

// Features of constraint identifiers, descriptions, and of built-in
// definitions used in the forms of the data-model revision 2.
constexpr tgUInt4 constraintIDFeature = 5;
constexpr tgUInt4 constraintDescriptionFeature = 6;
constexpr tgUInt4 modifiedConstraintFeature = 11;

tgObserverDispatcher<tgConstraint>* dispatcher() { return tgObserverDispatcher<tgConstraint>::ptr(); }

bool contains(const tgUInt4* list, tgUInt4 count, tgUInt4 value)
{
    for (tgUInt4 k = 0; k < count; k++)
        if (list[k] == value)
            return true;
    return false;
}

}  // namespace

tgUInt4 tgConstraintSubType::types[numValues] = {tgcSimpleConstraintType, tgcLayerConstraintType,
                                                   tgcLayerPairConstraintType, tgcLayerArrayConstraintType};

tgUInt1 tgConstraintSubType::validTypes[287] = {};

namespace {

struct InitValidTypes {
    InitValidTypes()
    {
        for (tgUInt4 t : tgConstraintSubType::types)
            tgConstraintSubType::validTypes[t] = 1;
    }
} initValidTypes;

}  // namespace

const char* const tgConstraintTbl::autoNamePrefix = "C__";

// ---------------------------------------------------------------- sparse and sub-tables

tgConstraintSparseTbl::tgConstraintSparseTbl(tgDataTbl* owner)
    : tgSparseDataTbl(owner, 4), id(~0ull, owner->getDatabase()), description(~0ull, owner->getDatabase())
{
    addMemTbl(params, paramsID, 1, true);
    addMemTbl(id, idID, 2, true);
    addMemTbl(description, descriptionID, 3, true);
}

tgConstraintSparseTbl::~tgConstraintSparseTbl() {}

tgConstraintSubTbl::~tgConstraintSubTbl() {}

// ---------------------------------------------------------------- table

tgConstraintTbl::tgConstraintTbl(tgDatabase* db, tgUInt4 extraMemTbls)
    : tgDataTbl(db, constraintDataType, tgType(tgcSimpleConstraintType), tocID, &defCol, 3 + extraMemTbls,
                tgDomain(tgcNoDomain), 1, tgConstraintSubType::numValues),
      nameCol(tgString(autoNamePrefix), db)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(nameCol, nameID, tgColumn::stored);
    addMemTbl(defCol, defID, tgColumn::stored);
    addMemTbl(valueCol, valueID, tgColumn::stored);
    flagWords.defineFlags(512, 0, 1);
    flagWords.defineFlags(513, 1, 2);
}

tgConstraintTbl::~tgConstraintTbl() {}

tgConstraintTbl* tgConstraintTbl::get(tgDatabase* db, int create)
{
    return dynamic_cast<tgConstraintTbl*>(tgConstraintModelTbl(db, constraintDataType, create));
}

bool tgConstraintTbl::isConflicted() const { return (database->getFlags2() & tgDatabase::appDefConflictFlag) != 0; }

tgUInt4 tgConstraintTbl::ownSlot() const { return tgDatabase::dtIndexMap[database->getType()][constraintDataType]; }

tgValueTbl* tgConstraintTbl::values() const { return tgValueTbl::get(database); }

tgConstraintParamTbl* tgConstraintTbl::params(int create) const { return tgConstraintParamTbl::get(database, create); }

tgConstraintDefDBTbl* tgConstraintTbl::defs(int create) const { return tgConstraintDefDBTbl::get(database, create); }

tgUInt4 tgConstraintTbl::getSessionDefIndex(tgUInt4 i) const
{
    tgConstraintDefDBTbl* d = defs(0);
    const tgUInt4 e = defCol.get(i);
    return d && d->isLive(e) ? d->getSessionIndex(e) : tgNullIndex;
}

tgConstraintSparseTbl* tgConstraintTbl::getConstraintSparseTbl(int create)
{
    return static_cast<tgConstraintSparseTbl*>(create ? createSparseDataTbl() : getSparseDataTbl());
}

tgConstraintSubTbl* tgConstraintTbl::getConstraintSubTbl(tgUInt4 subType)
{
    if (!getSubTbl(subType))
        makeSubTbl(subType);
    return static_cast<tgConstraintSubTbl*>(getSubTbl(subType));
}

tgSparseDataTbl* tgConstraintTbl::allocSparseDataTbl()
{
    tgSessionData::get();
    tgSparseDataTbl* t = new tgConstraintSparseTbl(this);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

void tgConstraintTbl::makeSubTbl(tgUInt4 k)
{
    if (k >= numSubTbls || getSubTbl(k))
        return;
    tgSessionData::get();
    tgSimpleConstraintTbl* t = new tgSimpleConstraintTbl();
    t->initTbl(this, k);
    t->resize(0);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
}

void tgConstraintTbl::setSlotType(tgUInt4 i)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(0)) {
        if (i / tgObjectPageBase::numSlots >= pt->getNumPages())
            pt->addPages(i / tgObjectPageBase::numSlots + 1);
        setSlotBytes(i, static_cast<tgUInt1>(tgConstraintSubType::types[getSubType(i)] - pt->getTypeBase()));
    }
}

void tgConstraintTbl::initObjectPageTbl(tgObjectPageTbl* pages)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            pages->setSlot(i, static_cast<tgUInt1>(tgConstraintSubType::types[getSubType(i)] - pages->getTypeBase()));
}

void tgConstraintTbl::validateObjectPageTbl(tgUInt4 k)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(k))
        initObjectPageTbl(pt);
}

tgUInt8 tgConstraintTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDataTbl) + destroyedParams.getNumElements() * 4;
}

tgStringNameRef tgConstraintTbl::validateName(const tgString& name) { return nameCol.validateName(name); }

bool tgConstraintTbl::isValidDatabase(tgUInt4 objectType) const { return objectType == tgcSimpleConstraintType; }

// ---------------------------------------------------------------- creation

tgUInt4 tgConstraintTbl::preCreate(tgConstraintSubTypeEnum subType, tgUInt4 value, tgUInt4 def,
                                   tgStringNameRef name, int hard, tgUInt4 numParams, const tgUInt4* paramIndexes)
{
    const tgUInt4 e = alloc();
    const tgUInt2 kept = static_cast<tgUInt2>(getFlags(e) & ~(hardFlag | subTypeMask));
    setFlags(e, static_cast<tgUInt2>(kept | (hard ? hardFlag : 0) | (tgUInt4(subType) << subTypeShift)));
    if (name.getValue() >= 0xFFFFFFFFFFFFFFFEull)
        name = nameCol.createAutoName(e);
    nameCol.add(e, name);
    defCol.set(e, def);
    valueCol.set(e, value);
    values()->takeOwnership(value, ownSlot(), e);
    if (tgConstraintDefDBTbl* d = defs(1))
        if (d->isLive(def))
            d->addRef(def, 1);
    if (numParams) {
        tgConstraintParamTbl* pt = params(1);
        for (tgUInt4 k = 0; k < numParams; k++)
            pt->setOwned(paramIndexes[k], true);
        getConstraintSparseTbl(1)->params.set(e, numParams, paramIndexes);
    }
    setSlotType(e);
    return e;
}

void tgConstraintTbl::postCreate(tgUInt4 i, int markModified)
{
    lastCreated = i;
    saveUndo(i, 0);
    tgDataTbl::postCreate(i, markModified);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostCreateObservers(this, i);
}

// ---------------------------------------------------------------- modification

void tgConstraintTbl::preModify(tgUInt4 i, tgConstraintModTypeEnum kind)
{
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, i, kind, 0);
    tgDataTbl::preModify(i);
    saveUndo(i, kind);
}

void tgConstraintTbl::postModify(tgUInt4 i, tgConstraintModTypeEnum kind)
{
    tgDataTbl::postModify(i);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, i, kind, 0);
}

void tgConstraintTbl::setHard(tgUInt4 i, int hard)
{
    preModify(i, tgcSetHardConstraintModType);
    setFlags(i, static_cast<tgUInt2>(hard ? (getFlags(i) | hardFlag) : (getFlags(i) & ~hardFlag)));
    postModify(i, tgcSetHardConstraintModType);
}

void tgConstraintTbl::setValue(tgUInt4 i, tgUInt4 value, int destroyOld)
{
    preModify(i, tgcSetValueConstraintModType);
    tgValueTbl* vt = values();
    const tgUInt4 old = tgReplaceOwnedValue(vt, valueCol, i, value, ownSlot());
    postModify(i, tgcSetValueConstraintModType);
    if (destroyOld && old != tgNullIndex && vt->isLive(old))
        vt->destroy(old);
}

tgUInt4 tgConstraintTbl::getNumParams(tgUInt4 i) const
{
    const tgConstraintSparseTbl* s = static_cast<const tgConstraintSparseTbl*>(getSparseDataTbl());
    return s ? s->params.getCount(i) : 0;
}

void tgConstraintTbl::getParams(tgUInt4 i, tgArray<tgUInt4>& list) const
{
    const tgConstraintSparseTbl* s = static_cast<const tgConstraintSparseTbl*>(getSparseDataTbl());
    if (s)
        s->params.get(i, list);
    else
        list.setNumElements(0);
}

void tgConstraintTbl::getParams(tgUInt4 i, tgConstraintParamArray& out) const
{
    out.setNumElements(0);
    tgArray<tgUInt4> list;
    getParams(i, list);
    if (!list.getNumElements())
        return;
    tgConstraintParamTbl* pt = params(1);
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        out.append(pt->getParam(list[k]));
}

bool tgConstraintTbl::ownsParam(tgUInt4 i, tgUInt4 param) const
{
    tgArray<tgUInt4> list;
    getParams(i, list);
    return list.find(param) != tgNullIndex;
}

bool tgConstraintTbl::hasParam(tgUInt4 i, tgUInt4 paramType) const
{
    tgConstraintParamDefDBTbl* pd = tgConstraintParamDefDBTbl::get(database, 0);
    if (!pd)
        return false;
    const tgUInt4 e = pd->findDefIndex(paramType);
    if (e == tgNullIndex || !hasParams(i))
        return false;
    tgConstraintParamTbl* pt = params(0);
    if (!pt)
        return false;
    tgArray<tgUInt4> list;
    getParams(i, list);
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        if (pt->isLive(list[k]) && pt->getDefIndex(list[k]) == e)
            return true;
    return false;
}

tgUInt4 tgConstraintTbl::validateParams(const tgConstraintParamArray& list) const
{
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        const tgConstraintParam* p = list[k];
        if (!tgConstraintParam::isParamHandle(p))
            throw tgError(tgcInvalidConstraintParam, invalidArg);
        if (p->isOwned())
            return tgcConstraintParamAlreadyOwned;
        if (p->getPageDatabase() != database)
            return tgcConstraintParamNotInSameDB;
    }
    return 0;
}

void tgConstraintTbl::setParams(tgUInt4 i, const tgConstraintParamArray& list)
{
    getConstraintSparseTbl(1);
    tgArray<tgUInt4> indexes;
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        if (!tgConstraintParam::isParamHandle(list[k]))
            throw tgError(tgcInvalidConstraintParam, invalidArg);
        indexes.append(list[k]->getIndex());
    }
    preModify(i, tgcSetParamsConstraintModType);
    tgConstraintParamTbl* pt = params(1);
    for (tgUInt4 k = 0; k < indexes.getNumElements(); k++)
        pt->setOwned(indexes[k], true);
    updateParams(i, indexes.getNumElements(), indexes.getElements(), 1);
    postModify(i, tgcSetParamsConstraintModType);
}

void tgConstraintTbl::setParams(tgUInt4 i, tgUInt4 count, const tgUInt4* list, int destroyOld)
{
    getConstraintSparseTbl(1);
    preModify(i, tgcSetParamsConstraintModType);
    tgConstraintParamTbl* pt = params(1);
    for (tgUInt4 k = 0; k < count; k++)
        if (pt->isLive(list[k]))
            pt->setOwned(list[k], true);
    updateParams(i, count, list, destroyOld);
    postModify(i, tgcSetParamsConstraintModType);
}

void tgConstraintTbl::updateParams(tgUInt4 i, tgUInt4 count, const tgUInt4* list, int destroyOld)
{
    tgArray<tgUInt4> current;
    getParams(i, current);
    if (current.getNumElements()) {
        tgConstraintParamTbl* pt = params(1);
        for (tgUInt4 k = current.getNumElements(); k-- > 0;) {
            const tgUInt4 p = current[k];
            if (contains(list, count, p) || !pt->isLive(p))
                continue;
            pt->setOwned(p, false);
            if (destroyOld)
                pt->destroy(p);
        }
    }
    getConstraintSparseTbl(1)->params.set(i, count, list);
}

void tgConstraintTbl::setID(tgUInt4 i, tgStringRef ref)
{
    tgConstraintSparseTbl* s = getConstraintSparseTbl(1);
    preModify(i, tgcSetIDConstraintModType);
    s->id.set(i, ref.getValue());
    postModify(i, tgcSetIDConstraintModType);
}

void tgConstraintTbl::setDescription(tgUInt4 i, tgStringRef ref)
{
    tgConstraintSparseTbl* s = getConstraintSparseTbl(1);
    preModify(i, tgcSetDescriptionConstraintModType);
    s->description.set(i, ref.getValue());
    postModify(i, tgcSetDescriptionConstraintModType);
}

namespace {

void readText(const tgSparseStringTbl* col, tgUInt4 i, tgString& text)
{
    if (!col || !col->holdsData())
        return;
    const tgUInt8 ref = col->getValue(i);
    if (ref == tgStringRef::none)
        return;
    text = col->getString(i);
}

}  // namespace

void tgConstraintTbl::getID(tgUInt4 i, tgString& text) const
{
    const tgConstraintSparseTbl* s = static_cast<const tgConstraintSparseTbl*>(getSparseDataTbl());
    readText(s ? &s->id : nullptr, i, text);
}

void tgConstraintTbl::getDescription(tgUInt4 i, tgString& text) const
{
    const tgConstraintSparseTbl* s = static_cast<const tgConstraintSparseTbl*>(getSparseDataTbl());
    readText(s ? &s->description : nullptr, i, text);
}

// ---------------------------------------------------------------- destruction

void tgConstraintTbl::preDestroy(tgUInt4 i, int markModified)
{
    // The entry's sparse data goes with the generic step; the record needs
    // it.
    getParams(i, destroyedParams);
    const tgConstraintSparseTbl* s = getConstraintSparseTbl(0);
    destroyedID = s && s->id.holdsData() ? s->id.getValue(i) : tgStringRef::none;
    destroyedDescription = s && s->description.holdsData() ? s->description.getValue(i) : tgStringRef::none;
    tgDataTbl::preDestroy(i, markModified);
    saveUndo(i, 1);
}

void tgConstraintTbl::destroy(tgUInt4 i, int destroyOwned)
{
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchBeginDestroyObservers(this, i, ts);
        dispatcher()->dispatchPreDestroyObservers(this, i);
    }
    tgConstraintGroupMemTbl::destroyMembersOf(database, i, constraintDataType);
    preDestroy(i, 1);
    tgArray<tgUInt4> owned(destroyedParams);
    getConstraintSubTbl(getSubType(i))->destroy(i);
    if (tgConstraintDefDBTbl* d = defs(1))
        if (d->isLive(defCol.get(i)))
            d->addRef(defCol.get(i), -1);
    nameCol.remove(i);
    tgValueTbl* vt = values();
    const tgUInt4 v = valueCol.get(i);
    if (vt->isLive(v))
        vt->releaseOwnership(v);
    if (destroyOwned) {
        if (vt->isLive(v))
            vt->destroy(v);
    }
    if (owned.getNumElements()) {
        tgConstraintParamTbl* pt = params(1);
        for (tgUInt4 k = 0; k < owned.getNumElements(); k++) {
            if (!pt->isLive(owned[k]))
                continue;
            // Kept parameters are released like the value: nothing owns
            // them any more.
            if (destroyOwned)
                pt->destroy(owned[k]);
            else
                pt->setOwned(owned[k], false);
        }
    }
    if (sparseTbl)
        sparseTbl->destroy(i);
    free(i);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchEndDestroyObservers(database->doGetDatabaseTbl(), 0, ts);
}

void tgConstraintTbl::destroyAll(tgUInt4 def)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && defCol.get(i) == def)
            destroy(i);
}

void tgConstraintTbl::destroyParamOwner(tgUInt4 param)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && ownsParam(i, param)) {
            destroy(i);
            return;
        }
}

tgUInt4 tgConstraintTbl::getFirstSameDef(tgUInt4 def) const
{
    if (def == tgNullIndex)
        return tgNullIndex;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && defCol.get(i) == def)
            return i;
    return tgNullIndex;
}

tgUInt4 tgConstraintTbl::getNextSameDef(tgUInt4 i) const
{
    if (i >= numUsed)
        return tgNullIndex;
    const tgUInt4 def = defCol.get(i);
    for (tgUInt4 j = i + 1; j < numUsed; j++)
        if (!isDeleted(j) && defCol.get(j) == def)
            return j;
    return tgNullIndex;
}

void tgConstraintTbl::destroyConstraintsUsing(tgDataTbl* t, tgUInt4 def)
{
    if (tgConstraintTbl* ct = dynamic_cast<tgConstraintTbl*>(t))
        ct->destroyAll(def);
}

void tgConstraintTbl::installHooks()
{
    tgConstraintDefDBTbl::s_destroyConstraintsUsing = destroyConstraintsUsing;
    tgConstraintParamDefDBTbl::s_destroyParams = tgConstraintParamTbl::destroyParamsOfEntry;
}

// ---------------------------------------------------------------- undo

void tgConstraintTbl::saveUndo(tgUInt4 i, tgUInt4 kind)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr) {
        database->setUndoMgr(new tgUndoMgr(database));
        return;
    }
    tgUndoData* data = mgr->recordChange(i, constraintDataType, 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    switch (kind) {
        case 0:
            break;
        case 1:
            data->addUInt4(getSubType(i));
            data->addUInt8(nameCol.get(i));
            data->addUInt4(destroyedParams.getNumElements());
            for (tgUInt4 k = 0; k < destroyedParams.getNumElements(); k++)
                data->addUInt4(destroyedParams[k]);
            data->addUInt4(defCol.get(i));
            data->addUInt4(valueCol.get(i));
            data->addUInt4(isHard(i) ? 1 : 0);
            getConstraintSubTbl(getSubType(i))->saveUndo(i, 1, data);
            // The identifier and the description come back with the entry.
            data->addUInt8(destroyedID);
            data->addUInt8(destroyedDescription);
            break;
        case tgcSetHardConstraintModType:
            data->addUInt4(isHard(i) ? 1 : 0);
            break;
        case tgcSetValueConstraintModType:
            data->addUInt4(valueCol.get(i));
            break;
        case tgcSetParamsConstraintModType: {
            tgArray<tgUInt4> list;
            getParams(i, list);
            data->addUInt4(list.getNumElements());
            for (tgUInt4 k = 0; k < list.getNumElements(); k++)
                data->addUInt4(list[k]);
            break;
        }
        case tgcSetIDConstraintModType:
        case tgcSetDescriptionConstraintModType: {
            const tgConstraintSparseTbl* s = getConstraintSparseTbl(0);
            const tgSparseStringTbl* col =
                s ? (kind == tgcSetIDConstraintModType ? &s->id : &s->description) : nullptr;
            data->addUInt8(col && col->holdsData() ? col->getValue(i) : tgStringRef::none);
            break;
        }
        default:
            data->addUInt4(getSubType(i));
            getConstraintSubTbl(getSubType(i))->saveUndo(i, kind, data);
            break;
    }
    mgr->validateUndoState();
}

void tgConstraintTbl::restoreUndo(tgUInt4 i, tgUInt4 kind, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (kind) {
        case 0:
            if (isLive(i))
                destroy(i, 0);
            break;
        case 1: {
            const tgUInt4 subType = s->readUInt4();
            lastCreated = tgNullIndex;
            getConstraintSubTbl(subType)->restoreUndo(i, 1, mgr);
            const tgUInt8 idRef = s->readUInt8();
            const tgUInt8 descriptionRef = s->readUInt8();
            const tgUInt4 e = lastCreated;
            if (e != tgNullIndex && (idRef != tgStringRef::none || descriptionRef != tgStringRef::none)) {
                tgConstraintSparseTbl* sp = getConstraintSparseTbl(1);
                if (idRef != tgStringRef::none)
                    sp->id.set(e, idRef);
                if (descriptionRef != tgStringRef::none)
                    sp->description.set(e, descriptionRef);
            }
            break;
        }
        case tgcSetHardConstraintModType:
            setHard(i, static_cast<int>(s->readUInt4()));
            break;
        case tgcSetValueConstraintModType:
            setValue(i, s->readUInt4(), 0);
            break;
        case tgcSetParamsConstraintModType: {
            const tgUInt4 n = s->readUInt4();
            tgArray<tgUInt4> list;
            for (tgUInt4 k = 0; k < n; k++)
                list.append(s->readUInt4());
            setParams(i, n, list.getElements(), 0);
            break;
        }
        case tgcSetIDConstraintModType:
            setID(i, tgStringRef(s->readUInt8()));
            break;
        case tgcSetDescriptionConstraintModType:
            setDescription(i, tgStringRef(s->readUInt8()));
            break;
        default: {
            const tgUInt4 subType = s->readUInt4();
            getConstraintSubTbl(subType)->restoreUndo(i, kind, mgr);
            break;
        }
    }
}

// ---------------------------------------------------------------- reading, compaction, features

void tgConstraintTbl::postRead()
{
    tgDataTbl::postRead();
    defs(0);
    params(0);
}

void tgConstraintTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    if (dataType == tgConstraintParamTbl::paramDataType) {
        tgConstraintSparseTbl* s = getConstraintSparseTbl(0);
        if (!s || !s->params.holdsData())
            return;
        tgArray<tgUInt4> list;
        for (tgUInt4 i = 0; i < numUsed; i++) {
            if (isDeleted(i) || !s->params.getCount(i))
                continue;
            s->params.get(i, list);
            for (tgUInt4 k = 0; k < list.getNumElements(); k++)
                list[k] = map[list[k]];
            s->params.set(i, list.getNumElements(), list.getElements());
        }
    } else if (dataType == tgBaseConstraintDefTbl::slot) {
        mapOneTbl(defCol, map);
    } else if (dataType == tgValueTbl::valueDataType) {
        mapOneTbl(valueCol, map);
    }
}

void tgConstraintTbl::detectFeatures()
{
    tgDataTbl::detectFeatures();
    if (const tgConstraintSparseTbl* s = getConstraintSparseTbl(0)) {
        auto holdsAny = [this](const tgSparseStringTbl& col) {
            if (!col.holdsData())
                return false;
            for (tgUInt4 i = 0; i < numUsed; i++)
                if (!isDeleted(i) && col.getValue(i) != tgStringRef::none)
                    return true;
            return false;
        };
        if (holdsAny(s->id))
            tgFeatureDBTbl::recordFeature(database, constraintIDFeature);
        if (holdsAny(s->description))
            tgFeatureDBTbl::recordFeature(database, constraintDescriptionFeature);
    }
    if (hasModifiedFeatureRev2())
        tgFeatureDBTbl::recordFeature(database, modifiedConstraintFeature);
}

bool tgConstraintTbl::hasModifiedFeatureRev2()
{
    if (numUsed == numDeleted)
        return false;
    tgConstraintDefDBTbl* d = defs(0);
    if (!d)
        return false;
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    const tgUInt4 minClearance = st->getBuiltIn(tgcLayerPairConstraintDefSubType, 0);
    const tgUInt4 minExtension = st->getBuiltIn(tgcLayerPairConstraintDefSubType, 3);
    const tgUInt4 minSpacing = st->getBuiltIn(tgcLayerConstraintDefSubType, 8);
    const tgUInt4 minSameNetSpacing = st->getBuiltIn(tgcLayerConstraintDefSubType, 16);
    const tgUInt4 antenna = st->getBuiltIn(tgcLayerConstraintDefSubType, 35);
    tgValueTbl* vt = values();
    auto valueType = [&](tgUInt4 i) {
        const tgUInt4 v = valueCol.get(i);
        return vt->isLive(v) ? tgValueSubType::types[vt->getSubType(v)] : tgNullIndex;
    };
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        const tgUInt4 e = defCol.get(i);
        if (!d->isLive(e) || !d->hasBuiltInMark(e))
            continue;
        const tgUInt4 s = d->getSessionIndex(e);
        if (s == tgNullIndex)
            continue;
        bool hit = false;
        if (s == minClearance)
            hit = valueType(i) == tgcInt2DTblValueType || hasParam(i, tgcDistanceMeasureTypeConstraintParamType);
        else if (s == minExtension)
            hit = hasParam(i, tgcDistanceMeasureTypeConstraintParamType);
        else if (s == minSpacing)
            hit = hasParam(i, tgcWidthLengthTableTypeConstraintParamType) ||
                  hasParam(i, tgcDistanceMeasureTypeConstraintParamType);
        else if (s == minSameNetSpacing)
            hit = valueType(i) == tgcInt1DTblValueType;
        else if (s == antenna)
            for (tgUInt4 p = 17; p <= 21 && !hit; p++)
                hit = hasParam(i, p);
        if (hit)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- handle

bool tgConstraint::isConstraintHandle(const tgObject* obj)
{
    if (!obj || !obj->isValid())
        return false;
    const tgUInt4 t = obj->getTypeNumber();
    return t < 287 && tgConstraintSubType::validTypes[t] && obj->isConstraint();
}

void tgConstraint::checkHandle() const
{
    if (!isConstraintHandle(this))
        throw tgError(tgcInvalidConstraint, invalidArg);
}

namespace {

tgConstraintTbl* tblOf(const tgConstraint* c) { return static_cast<tgConstraintTbl*>(c->getDataTbl()); }

}  // namespace

void tgConstraint::getName(tgString& name) const { tblOf(this)->getName(getIndex(), name); }

tgConstraintDef* tgConstraint::getDef() const
{
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    const tgUInt4 s = tblOf(this)->getSessionDefIndex(getIndex());
    return s != tgNullIndex && st->isLive(s) ? reinterpret_cast<tgConstraintDef*>(st->getObject(s)) : nullptr;
}

tgValue* tgConstraint::getValue() const
{
    tgConstraintTbl* t = tblOf(this);
    return t->values()->getValue(t->getValueIndex(getIndex()));
}

bool tgConstraint::isHard() const { return tblOf(this)->isHard(getIndex()); }

bool tgConstraint::hasParams() const { return tblOf(this)->hasParams(getIndex()); }

void tgConstraint::getParams(tgConstraintParamArray& list) const { tblOf(this)->getParams(getIndex(), list); }

void tgConstraint::getID(tgString& id) const { tblOf(this)->getID(getIndex(), id); }

void tgConstraint::getDescription(tgString& d) const { tblOf(this)->getDescription(getIndex(), d); }

void tgConstraint::setHard(int hard)
{
    checkHandle();
    tblOf(this)->setHard(getIndex(), hard);
}

namespace {

// The checks of setValue and replaceValue.
void checkNewValue(const tgConstraint* c, tgValue* value)
{
    c->checkHandle();
    if (!tgValue::isValueHandle(value))
        throw tgError(tgcInvalidValue, invalidArg);
    tgConstraintTbl* t = tblOf(c);
    const bool current = value->getPageDatabase() == t->getDatabase() &&
                         value->getIndex() == t->getValueIndex(c->getIndex());
    if (!current && value->getValueTbl()->isOwned(value->getIndex()))
        throw tgError(tgcValueAlreadyOwned);
    if (value->getPageDatabase() != t->getDatabase())
        throw tgError(tgcValueNotInSameDatabase);
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    const tgUInt4 s = t->getSessionDefIndex(c->getIndex());
    if (s != tgNullIndex && st->isLive(s)) {
        tgArray<tgUInt4> allowed;
        st->getValueList(s, allowed);
        if (allowed.getNumElements() && allowed.find(value->getTypeNumber()) == tgNullIndex)
            throw tgError(tgcInvalidValueForConstraintDef);
    }
}

}  // namespace

void tgConstraint::setValue(tgValue* value)
{
    checkNewValue(this, value);
    tblOf(this)->setValue(getIndex(), value->getIndex(), 1);
}

tgValue* tgConstraint::replaceValue(tgValue* value)
{
    checkNewValue(this, value);
    tgConstraintTbl* t = tblOf(this);
    const tgUInt4 old = t->getValueIndex(getIndex());
    t->setValue(getIndex(), value->getIndex(), 0);
    return t->values()->getValue(old);
}

void tgConstraint::setParams(const tgConstraintParamArray& list)
{
    checkHandle();
    tgConstraintTbl* t = tblOf(this);
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        const tgConstraintParam* p = list[k];
        if (!tgConstraintParam::isParamHandle(p))
            throw tgError(tgcInvalidConstraintParam, invalidArg);
        if (p->isOwned() && !t->ownsParam(getIndex(), p->getIndex()))
            throw tgError(tgcConstraintParamAlreadyOwned);
        if (p->getPageDatabase() != t->getDatabase())
            throw tgError(tgcConstraintParamNotInSameDB);
    }
    t->setParams(getIndex(), list);
}

namespace {

tgStringRef textRef(tgConstraintTbl* t, const tgString& text)
{
    if (text.getLength() == 0)
        return tgStringRef();
    return t->getDatabase()->createStringTbl()->add(text);
}

}  // namespace

void tgConstraint::setID(const tgString& id)
{
    checkHandle();
    tgConstraintTbl* t = tblOf(this);
    t->setID(getIndex(), textRef(t, id));
}

void tgConstraint::setDescription(const tgString& description)
{
    checkHandle();
    tgConstraintTbl* t = tblOf(this);
    t->setDescription(getIndex(), textRef(t, description));
}

void tgConstraint::destroy()
{
    checkHandle();
    tblOf(this)->destroy(getIndex());
}

}  // namespace Tesselgrid_4
