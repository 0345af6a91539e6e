#include "tgValueTbl.h"

#include <initializer_list>

#include "tgBaseObservers.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgObjectPage.h"
#include "tgSession.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

tgObserverDispatcher<tgValue>* dispatcher() { return tgObserverDispatcher<tgValue>::ptr(); }

// Features recorded for databases that hold the kinds added with them.
constexpr tgUInt4 newValueTypeInRev1Feature = 12;
constexpr tgUInt4 newValueTypeFeature = 24;

}  // namespace

// ---------------------------------------------------------------- owner columns

tgValueOwnerTbl::~tgValueOwnerTbl() {}

void tgValueOwnerTypeIndexMemTbl::initData() { tbl->initOwners(); }

void tgValueOwnerIndexMemTbl::initData() { tbl->initOwners(); }

// ---------------------------------------------------------------- sub-table base

void tgValueSubTbl::getOwnedValues(tgUInt4, tgArray<tgUInt4>& result) const { result.setNumElements(0); }

tgValueTbl* tgValueSubTbl::getValueTbl() const { return static_cast<tgValueTbl*>(getOwner()); }

tgDatabase* tgValueSubTbl::getDatabase() const { return getValueTbl()->getDatabase(); }

tgUInt4 tgValueSubTbl::getRow(tgUInt4 index) const { return getValueTbl()->getRow(index); }

void tgValueSubTbl::releaseSubValueOwnership(tgUInt4 index)
{
    tgArray<tgUInt4> owned;
    getOwnedValues(index, owned);
    tgValueTbl* vt = getValueTbl();
    for (tgUInt4 k = 0; k < owned.getNumElements(); k++)
        vt->setOwned(owned[k], false);
}

// ---------------------------------------------------------------- table

tgValueTbl::tgValueTbl(tgDatabase* db, tgUInt4 extraMemberTables)
    : tgDataTbl(db, valueDataType, tgType(tgcBooleanValueType), tocID, &freeList, 3 + extraMemberTables,
                tgDomain(tgcNoDomain), 1, tgcNumValueSubTypes),
      ownerTypeCol(this), ownerCol(this)
{
    addMemTbl(freeList, freeListID, tgColumn::stored);
    addMemTbl(ownerTypeCol, ownerTypeID, tgColumn::isMutable);
    addMemTbl(ownerCol, ownerID, tgColumn::isMutable);
    flagWords.defineFlags(ownedFlagID, 0, 1);
    flagWords.defineFlags(subTypeFlagID, subTypeShift, 5);
}

tgValueTbl::~tgValueTbl() {}

tgValueTbl* tgValueTbl::get(tgDatabase* db)
{
    if (!db || db->getNumSlots() <= valueDataType)
        return nullptr;
    return dynamic_cast<tgValueTbl*>(db->createDataTbl(valueDataType, valueDataType));
}

void tgValueTbl::setOwned(tgUInt4 i, bool on)
{
    const tgUInt2 f = getFlags(i);
    setFlags(i, static_cast<tgUInt2>(on ? (f | ownedFlag) : (f & ~ownedFlag)));
}

tgUInt8 tgValueTbl::getSubDataID(tgUInt4 subtype) const
{
    return subtype < tgcNumValueSubTypes ? tgValueSubType::getDataID(subtype) : tgDataTbl::getSubDataID(subtype);
}

void tgValueTbl::makeSubTbl(tgUInt4 subtype)
{
    if (subtype >= tgcNumValueSubTypes || getSubTbl(subtype))
        return;
    tgValueSubTbl* t = nullptr;
    switch (subtype) {
#define TG_VALUE_MAKE_CASE(n, Stem, type, id, made) \
    TG_VALUE_IF_BUILT_##made(case n : t = tgMake##Stem##ValueTbl(database); break;)
        TG_VALUE_SUBTYPE_LIST(TG_VALUE_MAKE_CASE)
#undef TG_VALUE_MAKE_CASE
        default:
            return;
    }
    t->initTbl(this, subtype);
    t->resize(0);
    if (!tgSessionData::isBaseStarted())
        throw tgError(tgcNotInitialized);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
}

tgValueSubTbl* tgValueTbl::getValueSubTbl(tgUInt4 subtype)
{
    if (!getSubTbl(subtype))
        makeSubTbl(subtype);
    tgValueSubTbl* t = findValueSubTbl(subtype);
    if (!t)
        throw tgError(tgcInternalError, "value sub-table of a kind this table makes", __FILE__, __LINE__);
    return t;
}

bool tgValueTbl::notify() const
{
    return dispatcher() && !(database->getFlags2() & tgDatabase::appDefConflictFlag);
}

// ---------------------------------------------------------------- protocol

tgUInt4 tgValueTbl::beginCreate()
{
    const tgUInt4 ts = getTimeStamp();
    if (notify())
        dispatcher()->dispatchBeginCreateObservers(database->doGetDatabaseTbl(), 0, ts);
    return ts;
}

void tgValueTbl::setSlotType(tgUInt4 index)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(0)) {
        if (index / tgObjectPageBase::numSlots >= pt->getNumPages())
            pt->addPages(index / tgObjectPageBase::numSlots + 1);
        setSlotBytes(index, static_cast<tgUInt1>(tgValueSubType::types[getSubType(index)] - pt->getTypeBase()));
    }
}

tgUInt4 tgValueTbl::preCreate(tgValueSubTypeEnum subtype)
{
    const tgUInt4 i = alloc();
    const tgUInt2 f = getFlags(i) & ~(ownedFlag | subTypeMask);
    setFlags(i, static_cast<tgUInt2>(f | ((tgUInt4(subtype) << subTypeShift) & subTypeMask)));
    if (ownersComputed()) {
        ownerTypeCol.set(i, tgNullIndex);
        ownerCol.set(i, tgNullIndex);
    }
    setSlotType(i);
    return i;
}

void tgValueTbl::postCreate(tgUInt4 index)
{
    saveUndo(index, tgcCreateValueUndoCode);
    tgDataTbl::postCreate(index, 1);
    if (notify())
        dispatcher()->dispatchPostCreateObservers(this, index);
}

void tgValueTbl::endCreate(tgUInt4 index, tgUInt4 ts)
{
    if (notify())
        dispatcher()->dispatchEndCreateObservers(this, index, ts);
}

void tgValueTbl::preModify(tgUInt4 index, tgValueModTypeEnum modType)
{
    if (notify())
        dispatcher()->dispatchPreModifyObservers(this, index, modType, 0);
    tgDataTbl::preModify(index);
    saveUndo(index, static_cast<tgUInt4>(modType));
}

void tgValueTbl::postModify(tgUInt4 index, tgValueModTypeEnum modType)
{
    tgDataTbl::postModify(index);
    if (notify())
        dispatcher()->dispatchPostModifyObservers(this, index, modType, 0);
}

void tgValueTbl::preDestroy(tgUInt4 index)
{
    if (notify())
        dispatcher()->dispatchPreDestroyObservers(this, index);
    tgDataTbl::preDestroy(index, 1);
    saveUndo(index, tgcDestroyValueUndoCode);
}

void tgValueTbl::destroy(tgUInt4 index, int recurse)
{
    const tgUInt4 ts = getTimeStamp();
    if (notify())
        dispatcher()->dispatchBeginDestroyObservers(this, index, ts);
    preDestroy(index);
    tgValueSubTbl* sub = getValueSubTbl(getSubType(index));
    tgArray<tgUInt4> owned;
    sub->getOwnedValues(index, owned);
    sub->destroy(index);
    free(index);
    for (tgUInt4 k = 0; k < owned.getNumElements(); k++) {
        const tgUInt4 v = owned[k];
        if (!isLive(v))
            continue;
        setOwned(v, false);
        if (recurse)
            destroy(v);
    }
    if (notify())
        dispatcher()->dispatchEndDestroyObservers(database->doGetDatabaseTbl(), 0, ts);
}

// ---------------------------------------------------------------- undo

void tgValueTbl::saveUndo(tgUInt4 index, tgUInt4 code)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr) {
        database->setUndoMgr(new tgUndoMgr(database));
        return;
    }
    tgUndoData* data = mgr->recordChange(index, valueDataType, 0, static_cast<tgUInt2>(code));
    if (!data)
        return;
    if (code != tgcCreateValueUndoCode) {
        const tgUInt4 subtype = getSubType(index);
        data->addUInt4(subtype);
        getValueSubTbl(subtype)->saveUndo(index, code, data);
    }
    mgr->validateUndoState();
}

void tgValueTbl::restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr)
{
    if (code == tgcCreateValueUndoCode) {
        if (isLive(index))
            destroy(index, 0);
        return;
    }
    const tgUInt4 subtype = mgr->getRestoreStack()->readUInt4();
    if (subtype >= tgcNumValueSubTypes)
        throw tgError(tgcInternalError, "subtype < tgcNumValueSubTypes", __FILE__, __LINE__);
    getValueSubTbl(subtype)->restoreUndo(index, code, mgr);
}

// ---------------------------------------------------------------- ownership

bool tgValueTbl::ownersComputed() const { return ownerCol.holdsData() && ownerTypeCol.holdsData(); }

void tgValueTbl::initOwners()
{
    if (ownersComputed() || computingOwners)
        return;
    computingOwners = true;
    ownerTypeCol.initDataRaw();
    ownerCol.initDataRaw();
    for (tgUInt4 i = 0; i < size; i++) {
        ownerTypeCol.set(i, tgNullIndex);
        ownerCol.set(i, tgNullIndex);
    }
    if (tgValueSubTbl* arrays = findValueSubTbl(tgcValueArrayValueSubType)) {
        tgArray<tgUInt4> members;
        for (tgUInt4 a = 0; a < numUsed; a++) {
            if (isDeleted(a) || getSubType(a) != tgcValueArrayValueSubType)
                continue;
            arrays->getOwnedValues(a, members);
            for (tgUInt4 k = 0; k < members.getNumElements(); k++) {
                const tgUInt4 m = members[k];
                if (m < numUsed && !isDeleted(m) && ownerCol.get(m) == tgNullIndex) {
                    ownerTypeCol.set(m, valueDataType);
                    ownerCol.set(m, a);
                }
            }
        }
    }
    // Constraints, then constraint parameters (read from the file when they
    // are only there).
    for (const tgUInt4 dataType : {constraintDataType, constraintParamDataType}) {
        const tgUInt4 slot = database->getType() < tgDatabase::numDBTypes
                                 ? tgDatabase::dtIndexMap[database->getType()][dataType]
                                 : tgNullIndex;
        if (slot >= database->getNumSlots())
            continue;
        tgDataTbl* t = database->findDataTbl(slot);
        const tgValueOwnerTbl* owners = dynamic_cast<const tgValueOwnerTbl*>(t);
        if (!owners)
            continue;
        for (tgUInt4 o = 0; o < t->getNumUsed(); o++) {
            if (t->isDeleted(o))
                continue;
            const tgUInt4 v = owners->getOwnedValue(o);
            if (isLive(v)) {
                ownerTypeCol.set(v, slot);
                ownerCol.set(v, o);
            }
        }
    }
    computingOwners = false;
}

void tgValueTbl::takeOwnership(tgUInt4 value, tgUInt4 ownerTbl, tgUInt4 owner)
{
    setOwned(value, true);
    if (ownersComputed()) {
        ownerTypeCol.set(value, ownerTbl);
        ownerCol.set(value, owner);
    }
}

void tgValueTbl::releaseOwnership(tgUInt4 value) { setOwned(value, false); }

bool tgValueTbl::getOwner(tgUInt4 index, int immediate, tgUInt4& ownerTbl, tgUInt4& ownerIndex)
{
    // A chain of holders is never longer than the table.
    for (tgUInt4 steps = 0; steps <= numUsed; steps++) {
        if (!isLive(index) || !isOwned(index))
            return false;
        initOwners();
        ownerTbl = ownerTypeCol.get(index);
        ownerIndex = ownerCol.get(index);
        if (ownerTbl == tgNullIndex)
            return false;
        if (immediate || ownerTbl != valueDataType)
            return true;
        index = ownerIndex;
    }
    return false;
}

// ---------------------------------------------------------------- equality and copies

bool tgValueTbl::isEqual(tgUInt4 index, tgUInt4 otherIndex, const tgValueTbl* otherTbl) const
{
    tgValueTbl* self = const_cast<tgValueTbl*>(this);
    tgValueTbl* other = const_cast<tgValueTbl*>(otherTbl ? otherTbl : this);
    if (index == tgNullIndex || otherIndex == tgNullIndex)
        return index == otherIndex;
    if (other == self && index == otherIndex)
        return true;
    const tgUInt4 s = getSubType(index);
    if (s != other->getSubType(otherIndex))
        return false;
    return self->getValueSubTbl(s)->isEqual(index, otherIndex, other->getValueSubTbl(s));
}

void tgValueTbl::checkCopyable(tgUInt4 subtype, bool sameTbl)
{
    if (subtype == tgcViaDef2DTblValueSubType || subtype == tgcViaTopology2DTblValueSubType)
        throw tgError(tgcInvalidValueForCopy);
    if (!sameTbl && (subtype == tgcValueArrayValueSubType || subtype == tgcViaDefArrayValueSubType ||
                     subtype == tgcViaTopologyArrayValueSubType))
        throw tgError(tgcInvalidValueForCopy);
}

tgUInt4 tgValueTbl::copyTo(tgUInt4 index, tgValueTbl* target)
{
    const tgUInt4 s = getSubType(index);
    checkCopyable(s, target == this);
    return getValueSubTbl(s)->copyTo(index, target);
}

// ---------------------------------------------------------------- persistence

void tgValueTbl::postRead()
{
    tgDataTbl::postRead();
    validateEntries();
    initOwners();
}

void tgValueTbl::validateEntries()
{
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        const tgUInt4 s = getSubType(i);
        if (s >= tgcNumValueSubTypes)
            database->throwCorruptedDBError("value kind");
        if (!getSubTbl(s))
            makeSubTbl(s);
        // Kinds this table cannot make are checked by the tables that can.
        const tgValueSubTbl* sub = findValueSubTbl(s);
        if (sub && getRow(i) >= sub->getNumUsed())
            database->throwCorruptedDBError("value sub-table entry");
    }
    for (tgUInt4 s = 0; s < tgcNumValueSubTypes; s++)
        if (const tgValueSubTbl* sub = findValueSubTbl(s))
            if (!sub->isConsistent())
                database->throwCorruptedDBError("value array member");
}

tgWriteCache* tgValueTbl::preWrite()
{
    for (tgUInt4 s = 0; s < tgcNumValueSubTypes; s++)
        if (tgValueSubTbl* t = findValueSubTbl(s))
            t->preWrite();
    return nullptr;
}

void tgValueTbl::postWrite(tgWriteCache*)
{
    for (tgUInt4 s = 0; s < tgcNumValueSubTypes; s++)
        if (tgValueSubTbl* t = findValueSubTbl(s))
            t->postWrite();
}

void tgValueTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    if (dataType == valueDataType) {
        if (tgValueSubTbl* arrays = getValueSubTbl(tgcValueArrayValueSubType))
            arrays->postDefragment(dataType, map);
        // The owner columns hold old indexes: computed again on need.
        if (ownersComputed()) {
            ownerTypeCol.init(this, ownerTypeID, tgColumn::isMutable);
            ownerCol.init(this, ownerID, tgColumn::isMutable);
        }
    }
}

void tgValueTbl::detectFeatures()
{
    if (!tgSessionData::isBaseStarted())
        throw tgError(tgcNotInitialized);
    tgDataTbl::detectFeatures();
    auto anyLive = [this](std::initializer_list<tgUInt4> kinds) {
        for (tgUInt4 s : kinds)
            if (tgValueSubTbl* t = findValueSubTbl(s))
                if (t->hasLiveEntry())
                    return true;
        return false;
    };
    if (anyLive({tgcUInt8ValueSubType, tgcIntDualIntArrayTblValueSubType, tgcIntRangeValueSubType,
                 tgcUInt8RangeValueSubType}))
        tgFeatureDBTbl::recordFeature(database, newValueTypeInRev1Feature);
    if (anyLive({tgcStringValueSubType, tgcIntRangeArrayValueSubType, tgcIntRangeArray1DTblValueSubType,
                 tgcIntRangeArray2DTblValueSubType}))
        tgFeatureDBTbl::recordFeature(database, newValueTypeFeature);
}

void tgValueTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            pageTbl->setSlot(i, static_cast<tgUInt1>(tgValueSubType::types[getSubType(i)] - pageTbl->getTypeBase()));
}

void tgValueTbl::validateObjectPageTbl(tgUInt4 k)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(k))
        initObjectPageTbl(pt);
}

tgUInt8 tgValueTbl::calcVMSize() const { return tgDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDataTbl); }

}  // namespace Tesselgrid_4
