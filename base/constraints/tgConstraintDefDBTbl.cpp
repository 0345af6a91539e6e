#include "tgConstraintDefDBTbl.h"

#include "tgBaseMsgs.h"
#include "tgBaseObservers.h"
#include "tgConstraintDef.h"
#include "tgDatabase.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgObjectDefTbl.h"
#include "tgObserverDispatcher.h"
#include "tgSession.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"
#include "tgStringTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

void (*tgConstraintDefDBTbl::s_destroyConstraintsUsing)(tgDataTbl*, tgUInt4) = nullptr;

namespace {

// The session's table when the session exists (purges may run late).
tgConstraintDefTbl* existingSessionTbl()
{
    tgSessionData* s = tgSessionData::sData;
    return s ? static_cast<tgConstraintDefTbl*>(s->getDataTbl(tgBaseConstraintDefTbl::slot)) : nullptr;
}

}  // namespace

tgConstraintDefDBTbl::tgConstraintDefDBTbl(tgDatabase* database) : tgBaseConstraintDefTbl(database, 1, 1)
{
    addMemTbl(sessionIndexCol, sessionIndexID, tgColumn::holdsData);
}

tgConstraintDefDBTbl* tgConstraintDefDBTbl::get(tgDatabase* db, int create)
{
    if (!db || db->getType() == tgcSessionDBType || slot >= db->getNumSlots())
        return nullptr;
    tgDataTbl* t = create ? db->createDataTbl(slot) : db->findDataTbl(slot);
    return dynamic_cast<tgConstraintDefDBTbl*>(t);
}

tgUInt4 tgConstraintDefDBTbl::getDefIndex(tgUInt4 sessionIndex)
{
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    if (!st->isLive(sessionIndex))
        throw tgError(tgcInvalidConstraintDef, "invalid Tesselgrid");
    // The session's lists only grow (extensions, merges of files read);
    // copies catch up before they are handed out.
    if (seenListsVersion != st->getListsVersion()) {
        update();
        seenListsVersion = st->getListsVersion();
    }
    const tgUInt4 i = findDefIndex(sessionIndex);
    if (i != tgNullIndex)
        return i;
    return subTbl(st->getSubType(sessionIndex))->copyFromSession(sessionIndex);
}

tgUInt4 tgConstraintDefDBTbl::findDefIndex(tgUInt4 sessionIndex) const
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && sessionIndexCol.get(i) == sessionIndex)
            return i;
    return tgNullIndex;
}

void tgConstraintDefDBTbl::update()
{
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    tgArray<tgUInt4> l;
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        const tgUInt4 s = sessionIndexCol.get(i);
        if (!st->isLive(s))
            continue;
        if (getNumObjects(i) != st->getNumObjects(s)) {
            st->getObjectList(s, l);
            setValidObjects(i, l.getNumElements(), l.getElements());
        }
        if (getNumDBs(i) != st->getNumDBs(s)) {
            st->getDBList(s, l);
            setDBTypes(i, l.getNumElements(), l.getElements());
        }
    }
}

tgUInt4 tgConstraintDefDBTbl::preCreate(tgConstraintDefSubTypeEnum subType, tgStringRef name,
                                        const unsigned int* valueTypes, unsigned int numValueTypes,
                                        const unsigned int* objectTypes, unsigned int numObjectTypes,
                                        const unsigned int* dbTypes, unsigned int numDBTypes,
                                        unsigned int sessionIndex)
{
    const tgUInt4 i = tgBaseConstraintDefTbl::preCreate(subType, name, valueTypes, numValueTypes, objectTypes,
                                                        numObjectTypes, dbTypes, numDBTypes);
    sessionIndexCol.set(i, sessionIndex);
    const tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    if (st->isLive(sessionIndex)) {
        setFlag(i, builtInFlag, st->hasBuiltInMark(sessionIndex));
        setFlag(i, contributedFlag, st->hasContributedMark(sessionIndex));
    }
    return i;
}

void tgConstraintDefDBTbl::postCreate(tgUInt4 index)
{
    saveUndo(index, 0);
    tgDataTbl::postCreate(index, 1);
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    const tgUInt4 s = sessionIndexCol.get(index);
    if (st->isLive(s))
        st->addRef(s, 1);
}

void tgConstraintDefDBTbl::destroy(tgUInt4 index)
{
    if (tgConstraintDefTbl* st = existingSessionTbl()) {
        const tgUInt4 s = sessionIndexCol.get(index);
        if (st->isLive(s))
            st->addRef(s, -1);
    }
    tgDataTbl::preDestroy(index, 1);
    saveUndo(index, 1);
    subTbl(getSubType(index))->destroy(index);
    free(index);
}

void tgConstraintDefDBTbl::saveUndo(tgUInt4 index, tgUInt4 kind)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr || !mgr->isUsable())
        return;
    tgUndoData* data = mgr->recordChange(index, slot, 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    if (kind == 1) {
        data->addUInt4(getSubType(index));
        data->addUInt4(sessionIndexCol.get(index));
        data->addUInt8(getNameRef(index));
        tgArray<tgUInt4> l;
        for (int k = 0; k < 3; k++) {
            if (k == 0)
                getValueList(index, l);
            else if (k == 1)
                getObjectList(index, l);
            else
                getDBList(index, l);
            data->addUInt4(l.getNumElements());
            for (tgUInt4 e = 0; e < l.getNumElements(); e++)
                data->addUInt4(l[e]);
        }
    }
    if (kind != 0)
        subTbl(getSubType(index))->saveUndo(index, kind, data);
    mgr->validateUndoState();
}

void tgConstraintDefDBTbl::restoreUndo(tgUInt4 index, tgUInt4 kind, tgUndoMgr* mgr)
{
    if (kind == 0) {
        destroy(index);
        return;
    }
    if (kind != 1)
        return;
    const tgUInt4 subType = mgr->getRestoreStack()->readUInt4();
    if (subType >= tgConstraintDefSubType::numValues)
        throw tgError(tgcCorruptedBaseTbl);
    subTbl(subType)->restoreUndo(index, kind, mgr);
}

void tgConstraintDefDBTbl::prePurge()
{
    if (tgConstraintDefTbl* st = existingSessionTbl()) {
        for (tgUInt4 i = 0; i < numUsed; i++) {
            if (isDeleted(i))
                continue;
            const tgUInt4 s = sessionIndexCol.get(i);
            if (st->isLive(s))
                st->addRef(s, -1);
        }
    }
    tgDataTbl::prePurge();
}

void tgConstraintDefDBTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgDataTbl::readData(toc, loc);
    upgrade(toc, loc);
}

void tgConstraintDefDBTbl::upgrade(const tgDiskTOC& toc, const tgLongMapMemoryLoc&)
{
    // Files that store database types know the contributed marks.
    const tgUInt4 pos = toc.find(dbTypesID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8)
        return;
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    tgString name;
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        getName(i, name);
        const tgUInt4 s = st->find(name);
        if (s != tgNullIndex && st->hasContributedMark(s))
            setFlag(i, contributedFlag, true);
    }
}

void tgConstraintDefDBTbl::checkRow(tgUInt4 i)
{
    const tgSubDataTbl* s = tgDataTbl::getSubTbl(getSubType(i));
    if (!s || getRow(i) >= s->getNumUsed())
        database->throwCorruptedDBError("Constraint definition without its sub-table entry. ");
}

void tgConstraintDefDBTbl::postRead()
{
    tgDataTbl::postRead();
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    database->createStringTbl();
    // Every entry's row must exist before any entry is linked.
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            checkRow(i);
    tgString name;
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        getName(i, name);
        tgUInt4 s = st->find(name);
        tgConstraintDefSubTbl* sub = subTbl(getSubType(i));
        if (s == tgNullIndex) {
            s = sub->copyToSession(i);
        } else if ((hasBuiltInMark(i) && st->hasBuiltInMark(s)) || sub->isEqual(i, s, st)) {
            st->mergeValidObjAndDBs(s, i, this);
        } else {
            dropConflicting(i, name);
            continue;
        }
        sessionIndexCol.set(i, s);
        st->addRef(s, 1);
    }
    seenListsVersion = 0;
}

void tgConstraintDefDBTbl::dropConflicting(tgUInt4 i, const tgString& name)
{
    tgObjectDefTblUtil::ConflictScope conflict(database);
    if (auto* d = tgObserverDispatcher<tgConstraintDef>::ptr())
        d->dispatchOnConflictObservers(name,
                                       tgType(static_cast<tgTypeEnum>(tgConstraintDefSubType::types[getSubType(i)])));
    if (s_destroyConstraintsUsing && constraintSlot < database->getNumSlots())
        if (tgDataTbl* constraints = database->findDataTbl(constraintSlot))
            s_destroyConstraintsUsing(constraints, i);
    subTbl(getSubType(i))->onConflictFree(i);
    free(i);
}

void tgConstraintDefDBTbl::detectFeatures()
{
    tgDataTbl::detectFeatures();
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (!isDeleted(i) && getSubType(i) == tgcLayerArrayConstraintDefSubType && getRefCount(i)) {
            tgFeatureDBTbl::recordFeature(database, tgcLayerArrayConstraintInRev2FeatureID);
            break;
        }
    }
    const tgUInt2 rev = tgSoftwareInfo::getAppDataModelRev();
    if (rev == 0)
        return;
    const tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    struct Range {
        tgConstraintDefSubTypeEnum subType;
        tgUInt4 first;
        tgUInt4 last;
    };
    // The built-in types new in a data-model revision, by sub-type: each
    // range's definitions lie at consecutive session indexes.
    auto anyUsed = [&](const Range& r) {
        const tgUInt4 from = st->getBuiltIn(r.subType, r.first);
        const tgUInt4 to = st->getBuiltIn(r.subType, r.last);
        if (from == tgNullIndex || to == tgNullIndex)
            return false;
        for (tgUInt4 k = from; k <= to; k++) {
            const tgUInt4 j = findDefIndex(k);
            if (j != tgNullIndex && getRefCount(j))
                return true;
        }
        return false;
    };
    static const Range rev1[] = {{tgcSimpleConstraintDefSubType, 5, 8},
                                 {tgcLayerPairConstraintDefSubType, 8, 12},
                                 {tgcLayerConstraintDefSubType, 43, 53}};
    for (const Range& r : rev1)
        if (anyUsed(r))
            tgFeatureDBTbl::recordFeature(database, tgcNewConstraintOfExistingTypeInRev2FeatureID);
    if (rev <= 3)
        return;
    static const Range rev4[] = {{tgcSimpleConstraintDefSubType, 9, 19},
                                 {tgcLayerConstraintDefSubType, 54, 63},
                                 {tgcLayerPairConstraintDefSubType, 13, 14},
                                 {tgcLayerArrayConstraintDefSubType, 3, 4}};
    for (const Range& r : rev4)
        if (anyUsed(r))
            tgFeatureDBTbl::recordFeature(database, tgcNewConstraintOfExistingTypeInRev4FeatureID);
}

tgUInt8 tgConstraintDefDBTbl::calcVMSize() const
{
    return tgBaseConstraintDefTbl::calcVMSize() + sessionIndexCol.calcVMSize();
}

}  // namespace Tesselgrid_4
