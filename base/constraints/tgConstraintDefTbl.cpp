#include "tgConstraintDefTbl.h"

#include <algorithm>
#include <unordered_set>

#include "tgBaseMsgs.h"
#include "tgBaseObservers.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefDBTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgObjectDefTbl.h"
#include "tgObjectPage.h"
#include "tgObserverDispatcher.h"
#include "tgSession.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"
#include "tgStringTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

tgUInt4 rawOf(const tgType& t) { return static_cast<tgUInt4>(static_cast<tgTypeEnum>(t)); }
tgUInt4 rawOf(const tgDBType& t) { return static_cast<tgUInt4>(static_cast<tgDBTypeEnum>(t)); }

template <class T>
void toArray(const tgSubset<T>& in, tgArray<tgUInt4>& out)
{
    out.setNumElements(0);
    out.setNumElements(in.getNumElements());
    for (tgUInt4 k = 0; k < in.getNumElements(); k++)
        out[k] = rawOf(in[k]);
}

void toSubset(const tgArray<tgUInt4>& in, tgSubset<tgType>& out)
{
    out.setNumElements(0);
    out.setNumElements(in.getNumElements());
    for (tgUInt4 k = 0; k < in.getNumElements(); k++)
        out[k] = tgType(static_cast<tgTypeEnum>(in[k]));
}

void toSubset(const tgArray<tgUInt4>& in, tgSubset<tgDBType>& out)
{
    out.setNumElements(0);
    out.setNumElements(in.getNumElements());
    for (tgUInt4 k = 0; k < in.getNumElements(); k++)
        out[k] = tgDBType(static_cast<tgDBTypeEnum>(in[k]));
}

// The three lists of an entry, or of three subsets, kept alive together.
struct ListCopy {
    tgArray<tgUInt4> values, objects, dbs;

    ListCopy() = default;
    ListCopy(const tgBaseConstraintDefTbl* t, tgUInt4 i)
    {
        t->getValueList(i, values);
        t->getObjectList(i, objects);
        t->getDBList(i, dbs);
    }
    ListCopy(const tgSubset<tgType>& v, const tgSubset<tgType>& o, const tgSubset<tgDBType>& d)
    {
        toArray(v, values);
        toArray(o, objects);
        toArray(d, dbs);
    }
    tgConstraintDefLists lists() const
    {
        tgConstraintDefLists l;
        l.values = values.getElements();
        l.numValues = values.getNumElements();
        l.objects = objects.getElements();
        l.numObjects = objects.getNumElements();
        l.dbs = dbs.getElements();
        l.numDBs = dbs.getNumElements();
        return l;
    }
};

tgConstraintDefLists listsOf(const unsigned int* v, unsigned int nv, const unsigned int* o, unsigned int no,
                             const unsigned int* d, unsigned int nd)
{
    tgConstraintDefLists l;
    l.values = v;
    l.numValues = nv;
    l.objects = o;
    l.numObjects = no;
    l.dbs = d;
    l.numDBs = nd;
    return l;
}

const tgString& builtInName(tgConstraintDefSubTypeEnum subType, tgUInt4 type)
{
    switch (subType) {
        case tgcSimpleConstraintDefSubType:
            return tgSimpleConstraintType::initNames()[type];
        case tgcLayerConstraintDefSubType:
            return tgLayerConstraintType::initNames()[type];
        case tgcLayerPairConstraintDefSubType:
            return tgLayerPairConstraintType::initNames()[type];
        case tgcLayerArrayConstraintDefSubType:
            break;
    }
    return tgLayerArrayConstraintType::initNames()[type];
}

const tgUInt4 builtInCounts[tgConstraintDefSubType::numValues] = {
    tgSimpleConstraintType::numValues, tgLayerConstraintType::numValues, tgLayerPairConstraintType::numValues,
    tgLayerArrayConstraintType::numValues};

}  // namespace

// ---------------------------------------------------------------- list helpers

int compareIndices(const unsigned int* a, const unsigned int* b)
{
    if (*a > *b)
        return 1;
    return *a == *b ? 0 : -1;
}

void mergeArrays(const unsigned int* first, unsigned int numFirst, const unsigned int* second,
                 unsigned int numSecond, tgArray<unsigned int>& result)
{
    result.setNumElements(0);
    result.setNumElements(numFirst + numSecond);
    for (tgUInt4 k = 0; k < numFirst; k++)
        result[k] = first[k];
    for (tgUInt4 k = 0; k < numSecond; k++)
        result[numFirst + k] = second[k];
    unsigned int* e = result.getElements();
    if (!e)
        return;
    std::sort(e, e + result.getNumElements(),
              [](const unsigned int& a, const unsigned int& b) { return compareIndices(&a, &b) < 0; });
    result.setNumElements(tgUInt4(std::unique(e, e + result.getNumElements()) - e));
}

// ---------------------------------------------------------------- base table

tgBaseConstraintDefTbl::tgBaseConstraintDefTbl(tgDatabase* db, tgUInt4 numExtraMembers, int persistent)
    : tgDataTbl(db, slot, tgType(tgcSimpleConstraintDefType), tocID, &nameCol, 5 + numExtraMembers,
                tgDomain(tgcNoDomain), 1, tgConstraintDefSubType::numValues),
      nameCol(db)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(nameCol, nameID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
    addMemTbl(valueTypesCol, valueTypesID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
    addMemTbl(objectTypesCol, objectTypesID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
    addMemTbl(dbTypesCol, dbTypesID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
    addMemTbl(refCountCol, refCountID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
    flagWords.defineFlags(512, 0, 1);
    flagWords.defineFlags(513, 1, 1);
    flagWords.defineFlags(514, 2, 2);
    flagWords.defineFlags(515, 4, 1);
}

tgUInt4 tgBaseConstraintDefTbl::validate(tgUInt4 index, tgType valueType, tgDBType dbType) const
{
    tgArray<tgUInt4> l;
    getValueList(index, l);
    if (l.getNumElements() && l.find(rawOf(valueType)) == tgNullIndex)
        return tgcInvalidValueForConstraintDef;
    getDBList(index, l);
    if (l.getNumElements() && l.find(rawOf(dbType)) == tgNullIndex)
        return tgcInvalidDBForConstraintDef;
    return 0;
}

void tgBaseConstraintDefTbl::getValues(tgUInt4 index, tgSubset<tgType>& types) const
{
    tgArray<tgUInt4> l;
    getValueList(index, l);
    toSubset(l, types);
}

void tgBaseConstraintDefTbl::getObjects(tgUInt4 index, tgSubset<tgType>& types) const
{
    tgArray<tgUInt4> l;
    getObjectList(index, l);
    toSubset(l, types);
}

void tgBaseConstraintDefTbl::getDBs(tgUInt4 index, tgSubset<tgDBType>& types) const
{
    tgArray<tgUInt4> l;
    getDBList(index, l);
    toSubset(l, types);
}

void tgBaseConstraintDefTbl::addObjects(tgUInt4 index, const tgSubset<tgType>& types)
{
    tgArray<tgUInt4> have, add, merged;
    getObjectList(index, have);
    toArray(types, add);
    mergeArrays(have.getElements(), have.getNumElements(), add.getElements(), add.getNumElements(), merged);
    replaceList(objectTypesCol, index, merged.getElements(), merged.getNumElements());
    listsChanged();
}

void tgBaseConstraintDefTbl::addDBs(tgUInt4 index, const tgSubset<tgDBType>& types)
{
    tgArray<tgUInt4> have, add, merged;
    getDBList(index, have);
    toArray(types, add);
    mergeArrays(have.getElements(), have.getNumElements(), add.getElements(), add.getNumElements(), merged);
    replaceList(dbTypesCol, index, merged.getElements(), merged.getNumElements());
    listsChanged();
}

bool tgBaseConstraintDefTbl::isMatching(tgUInt4 index, const tgSubset<tgType>& valueTypes,
                                        const tgSubset<tgDBType>& dbTypes, tgConstraintDefSubType subType) const
{
    if (getSubType(index) != static_cast<tgConstraintDefSubTypeEnum>(subType))
        return false;
    tgArray<tgUInt4> dbs, values, wantDBs, wantValues;
    getDBList(index, dbs);
    getValueList(index, values);
    toArray(dbTypes, wantDBs);
    toArray(valueTypes, wantValues);
    if (dbs.getNumElements() != wantDBs.getNumElements() || values.getNumElements() != wantValues.getNumElements())
        return false;
    for (tgUInt4 k = 0; k < dbs.getNumElements(); k++)
        if (wantDBs.find(dbs[k]) == tgNullIndex)
            return false;
    for (tgUInt4 k = 0; k < values.getNumElements(); k++)
        if (wantValues.find(values[k]) == tgNullIndex)
            return false;
    return true;
}

tgUInt4 tgBaseConstraintDefTbl::find(const tgString& name)
{
    const tgUInt8 ref = database->createStringTbl()->find(name);
    if (ref >= tgStringTbl::firstNoneRef)
        return tgNullIndex;
    return findByRef(ref);
}

tgUInt4 tgBaseConstraintDefTbl::findByRef(tgUInt8 nameRef) const
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && nameCol.get(i) == nameRef)
            return i;
    return tgNullIndex;
}

tgUInt4 tgBaseConstraintDefTbl::preCreate(tgConstraintDefSubTypeEnum subType, tgStringRef name,
                                          const unsigned int* valueTypes, unsigned int numValueTypes,
                                          const unsigned int* objectTypes, unsigned int numObjectTypes,
                                          const unsigned int* dbTypes, unsigned int numDBTypes)
{
    const tgUInt4 i = alloc();
    setFlags(i, static_cast<tgUInt2>((getFlags(i) & ~(subTypeMask | builtInFlag | kindFlag | contributedFlag)) |
                                     (tgUInt2(subType) << subTypeShift)));
    nameCol.set(i, name);
    refCountCol.set(i, 0);
    valueTypesCol.set(i, valueTypes, numValueTypes);
    objectTypesCol.set(i, objectTypes, numObjectTypes);
    dbTypesCol.set(i, dbTypes, numDBTypes);
    setSlotType(i);
    return i;
}

void tgBaseConstraintDefTbl::replaceList(tgVarArrayMemTbl<tgUInt4>& col, tgUInt4 i, const tgUInt4* types,
                                         tgUInt4 count)
{
    const bool had = col.getCount(i) != 0;
    col.set(i, types, count);
    if (had)
        col.getBytes().compressData(numUsed);
}

void tgBaseConstraintDefTbl::setValidObjects(tgUInt4 index, tgUInt4 count, const tgUInt4* types)
{
    preModify(index);
    replaceList(objectTypesCol, index, types, count);
    postModify(index);
    listsChanged();
}

void tgBaseConstraintDefTbl::setDBTypes(tgUInt4 index, tgUInt4 count, const tgUInt4* types)
{
    preModify(index);
    replaceList(dbTypesCol, index, types, count);
    postModify(index);
    listsChanged();
}

void tgBaseConstraintDefTbl::mergeValidObjAndDBs(tgUInt4 index, tgUInt4 otherIndex,
                                                 const tgBaseConstraintDefTbl* other)
{
    tgArray<tgUInt4> mine, theirs, merged;
    getObjectList(index, mine);
    other->getObjectList(otherIndex, theirs);
    if (mine != theirs) {
        mergeArrays(mine.getElements(), mine.getNumElements(), theirs.getElements(), theirs.getNumElements(), merged);
        if (merged.getNumElements() != mine.getNumElements())
            setValidObjects(index, merged.getNumElements(), merged.getElements());
    }
    getDBList(index, mine);
    other->getDBList(otherIndex, theirs);
    if (mine != theirs) {
        mergeArrays(mine.getElements(), mine.getNumElements(), theirs.getElements(), theirs.getNumElements(), merged);
        if (merged.getNumElements() != mine.getNumElements())
            setDBTypes(index, merged.getNumElements(), merged.getElements());
    }
}

void tgBaseConstraintDefTbl::getName(tgUInt4 i, tgString& name) const
{
    name = database->createStringTbl()->getText(nameCol.get(i));
}

void tgBaseConstraintDefTbl::addRef(tgUInt4 i, tgInt4 delta)
{
    const tgUInt4 n = refCountCol.get(i);
    if (delta < 0 && n < tgUInt4(-delta))
        refCountCol.set(i, 0);
    else
        refCountCol.set(i, n + tgUInt4(delta));
}

tgConstraintDefSubTbl* tgBaseConstraintDefTbl::subTbl(tgUInt4 subType)
{
    if (!tgDataTbl::getSubTbl(subType))
        makeSubTbl(subType);
    return static_cast<tgConstraintDefSubTbl*>(tgDataTbl::getSubTbl(subType));
}

tgUInt8 tgBaseConstraintDefTbl::getSubDataID(tgUInt4 subType) const
{
    if (subType < tgConstraintDefSubType::numValues)
        return tgSimpleConstraintDefTbl::subDataID + subType;
    return tgDataTbl::getSubDataID(subType);
}

void tgBaseConstraintDefTbl::makeSubTbl(tgUInt4 subType)
{
    tgConstraintDefSubTbl* s;
    switch (subType) {
        case tgcSimpleConstraintDefSubType:
            s = new tgSimpleConstraintDefTbl;
            break;
        case tgcLayerConstraintDefSubType:
            s = new tgLayerConstraintDefTbl;
            break;
        case tgcLayerPairConstraintDefSubType:
            s = new tgLayerPairConstraintDefTbl;
            break;
        case tgcLayerArrayConstraintDefSubType:
            s = new tgLayerArrayConstraintDefTbl;
            break;
        default:
            return;
    }
    s->initTbl(this, subType);
    tgSessionData::get();
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        s->initDynamicData();
}

void tgBaseConstraintDefTbl::setSlotType(tgUInt4 i)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(0))
        pt->setSlot(i, static_cast<tgUInt1>(tgConstraintDefSubType::types[getSubType(i)] - pt->getTypeBase()));
}

void tgBaseConstraintDefTbl::initObjectPageTbl(tgObjectPageTbl* pages)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i))
            pages->setSlot(i,
                           static_cast<tgUInt1>(tgConstraintDefSubType::types[getSubType(i)] - pages->getTypeBase()));
}

void tgBaseConstraintDefTbl::validateObjectPageTbl(tgUInt4 k)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(k))
        initObjectPageTbl(pt);
}

tgUInt8 tgBaseConstraintDefTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + nameCol.calcVMSize() + valueTypesCol.calcVMSize() +
           objectTypesCol.calcVMSize() + dbTypesCol.calcVMSize() + refCountCol.calcVMSize();
}

// ---------------------------------------------------------------- session table

tgConstraintDefTbl::tgConstraintDefTbl(tgSessionData* session) : tgBaseConstraintDefTbl(session, 0, 0)
{
    // Types the data-model revision does not register stay at none.
    for (tgUInt4 k = 0; k < tgConstraintDefSubType::numValues; k++) {
        builtIns[k].setNumElements(builtInCounts[k]);
        for (tgUInt4 t = 0; t < builtInCounts[k]; t++)
            builtIns[k][t] = tgNullIndex;
    }
}

tgConstraintDefTbl* tgConstraintDefTbl::get()
{
    return static_cast<tgConstraintDefTbl*>(tgSessionData::get()->createDataTbl(slot));
}

void tgConstraintDefTbl::initialize()
{
    static bool done = false;
    if (done)
        return;
    get()->initBuiltInTypes();
    done = true;
}

void tgConstraintDefTbl::initBuiltInTypes()
{
    // Each pass registers sub-type by sub-type, so that the built-ins of
    // one sub-type and one pass lie at consecutive session indexes.
    static const tgConstraintDefSubTypeEnum order[] = {tgcSimpleConstraintDefSubType,
                                                        tgcLayerPairConstraintDefSubType,
                                                        tgcLayerConstraintDefSubType,
                                                        tgcLayerArrayConstraintDefSubType};
    database->createStringTbl();
    for (tgConstraintDefSubTypeEnum s : order)
        subTbl(s)->initBuiltInTypes();
    const tgUInt4 end = numUsed;
    for (tgUInt4 i = 0; i < end; i++)
        if (!isDeleted(i) && !hasContributedMark(i))
            setFlag(i, builtInFlag, true);
    for (tgConstraintDefSubTypeEnum s : order)
        subTbl(s)->initContributedTypes();
    for (tgUInt4 i = end; i < numUsed; i++)
        if (!isDeleted(i))
            setFlag(i, contributedFlag, true);
}

tgUInt4 tgConstraintDefTbl::preCreate(tgConstraintDefSubTypeEnum subType, tgStringRef name,
                                      const tgSubset<tgType>& valueTypes, const tgSubset<tgType>& objectTypes,
                                      const tgSubset<tgDBType>& dbTypes)
{
    ListCopy c(valueTypes, objectTypes, dbTypes);
    const tgConstraintDefLists l = c.lists();
    return preCreate(subType, name, l.values, l.numValues, l.objects, l.numObjects, l.dbs, l.numDBs);
}

void tgConstraintDefTbl::postCreate(tgUInt4 index)
{
    tgDataTbl::postCreate(index, 1);
    if (tgObjectDefTblUtil::isConflicted(database))
        return;
    if (auto* d = tgObserverDispatcher<tgConstraintDef>::ptr())
        d->dispatchPostCreateObservers(this, index);
}

void tgConstraintDefTbl::destroy(tgUInt4 index)
{
    const tgUInt4 ts = getTimeStamp();
    tgDataTbl* owner = database->doGetDatabaseTbl();
    auto* d = tgObserverDispatcher<tgConstraintDef>::ptr();
    if (d)
        d->dispatchBeginDestroyObservers(this, index, ts);
    if (d && !tgObjectDefTblUtil::isConflicted(database))
        d->dispatchPreDestroyObservers(this, index);
    tgDataTbl::preDestroy(index, 1);
    subTbl(getSubType(index))->destroy(index);
    free(index);
    if (d)
        d->dispatchEndDestroyObservers(owner, 0, ts);
}

tgUInt4 tgConstraintDefTbl::getBuiltIn(tgConstraintDefSubTypeEnum subType, tgUInt4 type) const
{
    if (static_cast<tgUInt4>(subType) >= tgConstraintDefSubType::numValues ||
        type >= builtIns[subType].getNumElements())
        return tgNullIndex;
    const tgUInt4 i = builtIns[subType][type];
    return isLive(i) ? i : tgNullIndex;
}

void tgConstraintDefTbl::setBuiltIn(tgConstraintDefSubTypeEnum subType, tgUInt4 type, tgUInt4 index)
{
    if (static_cast<tgUInt4>(subType) < tgConstraintDefSubType::numValues &&
        type < builtIns[subType].getNumElements())
        builtIns[subType][type] = index;
}

tgUInt8 tgConstraintDefTbl::calcVMSize() const
{
    tgUInt8 n = tgBaseConstraintDefTbl::calcVMSize();
    for (const tgArray<tgUInt4>& a : builtIns)
        n += sizeof(tgUInt4) * tgUInt8(a.getSize());
    return n;
}

// ---------------------------------------------------------------- sub-tables

tgConstraintDefSubTbl::tgConstraintDefSubTbl(tgIndexBaseMemTbl* freeRows, tgUInt4 numMembers, tgUInt8 subTblID,
                                             tgConstraintDefSubTypeEnum st)
    : tgSubDataTbl(freeRows, numMembers, subTblID), subType(st)
{
}

void tgConstraintDefSubTbl::allocRow(tgUInt4 i) { getOwnerTbl()->getSubIndexMemTbl().set(i, alloc()); }

tgUInt4 tgConstraintDefSubTbl::createInSession(tgStringRef name, const tgConstraintDefLists& l, tgUInt4 attr)
{
    tgConstraintDefTbl* owner = static_cast<tgConstraintDefTbl*>(getOwnerTbl());
    const tgUInt4 ts = owner->getTimeStamp();
    auto* d = tgObserverDispatcher<tgConstraintDef>::ptr();
    if (d)
        d->dispatchBeginCreateObservers(owner->getDatabase()->doGetDatabaseTbl(), 0, ts);
    const tgUInt4 i = owner->preCreate(subType, name, l.values, l.numValues, l.objects, l.numObjects, l.dbs, l.numDBs);
    allocRow(i);
    setAttr(i, attr);
    owner->postCreate(i);
    if (d)
        d->dispatchEndCreateObservers(owner, i, ts);
    return i;
}

tgUInt4 tgConstraintDefSubTbl::createInSession(tgStringRef name, const tgSubset<tgType>& valueTypes,
                                               const tgSubset<tgType>& objectTypes, const tgSubset<tgDBType>& dbTypes,
                                               tgUInt4 attr)
{
    const ListCopy c(valueTypes, objectTypes, dbTypes);
    return createInSession(name, c.lists(), attr);
}

tgUInt4 tgConstraintDefSubTbl::createInDB(tgStringRef name, const tgConstraintDefLists& l, tgUInt4 attr,
                                          tgUInt4 sessionIndex)
{
    tgConstraintDefDBTbl* owner = static_cast<tgConstraintDefDBTbl*>(getOwnerTbl());
    const tgUInt4 i =
        owner->preCreate(subType, name, l.values, l.numValues, l.objects, l.numObjects, l.dbs, l.numDBs, sessionIndex);
    allocRow(i);
    setAttr(i, attr);
    owner->postCreate(i);
    return i;
}

tgUInt4 tgConstraintDefSubTbl::copyToSession(tgUInt4 index) const
{
    const tgBaseConstraintDefTbl* owner = getOwnerTbl();
    tgString name;
    owner->getName(index, name);
    const ListCopy c(owner, index);
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    const tgStringRef ref = st->getDatabase()->createStringTbl()->add(name);
    return st->subTbl(subType)->createInSession(ref, c.lists(), getAttr(index));
}

tgUInt4 tgConstraintDefSubTbl::copyFromSession(tgUInt4 sessionIndex)
{
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    tgString name;
    st->getName(sessionIndex, name);
    const ListCopy c(st, sessionIndex);
    const tgUInt4 attr = st->subTbl(subType)->getAttr(sessionIndex);
    const tgStringRef ref = getOwnerTbl()->getDatabase()->createStringTbl()->add(name);
    return createInDB(ref, c.lists(), attr, sessionIndex);
}

void tgConstraintDefSubTbl::saveUndo(tgUInt4 index, tgUInt4, tgUndoData* data)
{
    if (hasAttr())
        data->addUInt4(getAttr(index));
}

void tgConstraintDefSubTbl::restoreUndo(tgUInt4, tgUInt4, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    const tgUInt4 sessionIndex = s->readUInt4();
    const tgUInt8 name = s->readUInt8();
    ListCopy c;
    for (tgArray<tgUInt4>* l : {&c.values, &c.objects, &c.dbs}) {
        const tgUInt4 n = s->readUInt4();
        tgObjectDefTblUtil::checkUndoCount(mgr, n, 4);
        l->setNumElements(n);
        for (tgUInt4 k = 0; k < n; k++)
            (*l)[k] = s->readUInt4();
    }
    const tgUInt4 attr = hasAttr() ? s->readUInt4() : 0;
    createInDB(tgStringRef(name), c.lists(), attr, sessionIndex);
}

void tgConstraintDefSubTbl::onConflictFree(tgUInt4 index) { tgSubDataTbl::destroy(index); }

bool tgConstraintDefSubTbl::isEqual(tgUInt4 index, tgUInt4 otherIndex, const tgBaseConstraintDefTbl* other) const
{
    const tgBaseConstraintDefTbl* owner = getOwnerTbl();
    if (owner->getSubType(index) != other->getSubType(otherIndex))
        return false;
    tgArray<tgUInt4> mine, theirs;
    owner->getValueList(index, mine);
    other->getValueList(otherIndex, theirs);
    if (mine.getNumElements() != theirs.getNumElements())
        return false;
    const std::unordered_set<tgUInt4> have(mine.getElements(), mine.getElements() + mine.getNumElements());
    for (tgUInt4 k = 0; k < theirs.getNumElements(); k++)
        if (!have.count(theirs[k]))
            return false;
    if (!hasAttr())
        return true;
    const tgConstraintDefSubTbl* os = const_cast<tgBaseConstraintDefTbl*>(other)->subTbl(subType);
    return getAttr(index) == os->getAttr(otherIndex);
}

void tgConstraintDefSubTbl::registerTypes(int contributed)
{
    tgConstraintDefTbl* st = static_cast<tgConstraintDefTbl*>(getOwnerTbl());
    tgStringTbl* strings = st->getDatabase()->createStringTbl();
    tgArray<tgConstraintDefBuiltIn> rows;
    tgGetConstraintDefBuiltIns(subType, contributed, tgSoftwareInfo::getAppDataModelRev(), rows);
    for (tgUInt4 k = 0; k < rows.getNumElements(); k++) {
        const tgConstraintDefBuiltIn& r = rows[k];
        const tgString& name = builtInName(subType, r.type);
        // A start-up tried again keeps what the failed one registered.
        tgUInt4 i = st->find(name);
        if (i == tgNullIndex)
            i = createInSession(strings->add(name), r.lists, r.attr);
        st->setBuiltIn(subType, r.type, i);
    }
}

// ---- the kinds

#define TG_CONSTRAINT_DEF_SUB_CREATES(Tbl, ExtraDecl, extraArg)                                                \
    tgUInt4 Tbl::create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,             \
                        const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes, \
                        unsigned int numDBTypes ExtraDecl)                                                        \
    {                                                                                                              \
        return createInSession(                                                                                    \
            name, listsOf(valueTypes, numValueTypes, objectTypes, numObjectTypes, dbTypes, numDBTypes), extraArg); \
    }                                                                                                              \
    tgUInt4 Tbl::create(tgStringRef name, const tgSubset<tgType>& valueTypes, const tgSubset<tgType>& objectTypes, \
                        const tgSubset<tgDBType>& dbTypes ExtraDecl)                                              \
    {                                                                                                              \
        const ListCopy c(valueTypes, objectTypes, dbTypes);                                                        \
        return createInSession(name, c.lists(), extraArg);                                                         \
    }                                                                                                              \
    tgUInt4 Tbl::create(tgStringRef name, const unsigned int* valueTypes, unsigned int numValueTypes,             \
                        const unsigned int* objectTypes, unsigned int numObjectTypes, const unsigned int* dbTypes, \
                        unsigned int numDBTypes ExtraDecl, unsigned int sessionIndex)                             \
    {                                                                                                              \
        return createInDB(name, listsOf(valueTypes, numValueTypes, objectTypes, numObjectTypes, dbTypes, numDBTypes), \
                          extraArg, sessionIndex);                                                                 \
    }

#define TG_NO_EXTRA
#define TG_COMMA ,
TG_CONSTRAINT_DEF_SUB_CREATES(tgPlainConstraintDefTbl, TG_NO_EXTRA, 0)
TG_CONSTRAINT_DEF_SUB_CREATES(tgLayerPairConstraintDefTbl, TG_COMMA int symmetric, symmetric ? 1u : 0u)
TG_CONSTRAINT_DEF_SUB_CREATES(tgLayerArrayConstraintDefTbl, TG_COMMA unsigned int layers, layers)
#undef TG_COMMA
#undef TG_NO_EXTRA
#undef TG_CONSTRAINT_DEF_SUB_CREATES

tgUInt4 tgLayerPairConstraintDefTbl::isSymmetric(tgUInt4 index) const
{
    return (getOwnerTbl()->getFlags(index) & tgBaseConstraintDefTbl::kindFlag) ? 1 : 0;
}

// Only the low byte counts: undo records keep the flag in a 32-bit word.
void tgLayerPairConstraintDefTbl::setAttr(tgUInt4 i, tgUInt4 v)
{
    getOwnerTbl()->setFlag(i, tgBaseConstraintDefTbl::kindFlag, (v & 0xFF) != 0);
}

tgLayerArrayConstraintDefTbl::tgLayerArrayConstraintDefTbl()
    : tgConstraintDefSubTbl(&numLayers, 1, subDataID, tgcLayerArrayConstraintDefSubType)
{
    addMemTbl(numLayers, numLayersID, tgColumn::stored);
}

tgUInt4 tgLayerArrayConstraintDefTbl::getNumLayers(tgUInt4 index) const
{
    const tgUInt4 row = getOwnerTbl()->getRow(index);
    return row < getNumUsed() ? numLayers.get(row) : 0;
}

void tgLayerArrayConstraintDefTbl::setAttr(tgUInt4 i, tgUInt4 v) { numLayers.set(getOwnerTbl()->getRow(i), v); }

}  // namespace Tesselgrid_4
