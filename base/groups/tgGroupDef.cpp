#include "tgGroupDef.h"

#include <vector>

#include "tgBaseMsgs.h"
#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"
#include "tgStringTbl.h"
#include "tgDiskTOC.h"
#include "tgLongMapMemoryLoc.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

const char* const purposeNames[tgGroupPurposeType::numValues] = {
    "tgUnrestricted", "tgDiffNetPair", "tgMatchedNet", "tgNet", "tgNestedNet", "tgSymmetricNet",
};

const tgString* purposeNameTbl()
{
    static const tgString* names = [] {
        tgString* n = new tgString[tgGroupPurposeType::numValues];
        for (tgUInt4 i = 0; i < tgGroupPurposeType::numValues; i++)
            n[i] = purposeNames[i];
        return n;
    }();
    return names;
}

constexpr const char* defTypeName = "GroupDef";

}  // namespace

// ---------------------------------------------------------------- purposes

tgGroupPurposeType::tgGroupPurposeType(const tgString& name)
{
    const tgUInt4 i = tgFindEnumName(purposeNameTbl(), numValues, name);
    if (i == numValues)
        throw tgError(tgcInvalidGroupDefTypeName);
    value = static_cast<tgGroupPurposeTypeEnum>(i);
}

const tgString& tgGroupPurposeType::getName() const { return purposeNameTbl()[value]; }

// ---------------------------------------------------------------- traits

void (*tgObjectDefTraits<tgGroupDef>::s_destroyUsingDef)(tgDataTbl*, tgUInt4) = nullptr;

// ---------------------------------------------------------------- tables

tgGroupDefTbl::tgGroupDefTbl(tgDatabase* db, tgUInt4 slot)
    : tgObjectDefTbl<tgGroupDef>(db, slot, tgType(tgcFlatGroupDefType), 2)
{
    flagWords.defineFlags(769, 1, 1);
}

tgUInt4 tgGroupDefTbl::preCreate(tgGroupDefSubTypeEnum subKind, tgStringRef name, const tgManagedType* types,
                                 tgUInt4 typeCount, const tgUInt4* dbTypes, tgUInt4 dbTypeCount, int builtIn)
{
    tgUInt4 i = allocRow(name, tgArray<tgManagedType>(types, typeCount), tgArray<tgUInt4>(dbTypes, dbTypeCount),
                         builtIn);
    setRowType(i, tgGroupDefRows::typeOf(subKind == tgcHierGroupDefSubType ? tgGroupDefRows::subKindFlag : 0));
    setSlotType(i);
    tgGroupDefRows::allocSub(this, i);
    return i;
}

tgUInt4 tgGroupDefTbl::create(tgGroupDefSubTypeEnum subKind, tgStringRef name, const tgManagedType* types,
                              tgUInt4 typeCount, const tgUInt4* dbTypes, tgUInt4 dbTypeCount, int builtIn,
                              const tgUInt4* subDefs, tgUInt4 subDefCount, int recursive)
{
    const tgUInt4 ts = getTimeStamp();
    auto* d = tgObserverDispatcher<tgGroupDef>::ptr();
    if (d)
        d->dispatchBeginCreateObservers(database->doGetDatabaseTbl(), 0, ts);
    const tgUInt4 i = preCreate(subKind, name, types, typeCount, dbTypes, dbTypeCount, builtIn);
    if (subKind == tgcHierGroupDefSubType) {
        for (tgUInt4 k = 0; k < subDefCount; k++)
            addRef(subDefs[k]);
        if (recursive)
            setFlags(i, static_cast<tgUInt2>(getFlags(i) | tgGroupDefRows::recursiveFlag));
        tgGroupDefRows::setList(this, i, subDefs, subDefCount);
    }
    postCreate(i, 1);
    if (d && !tgObjectDefTblUtil::isConflicted(database))
        d->dispatchPostCreateObservers(this, i);
    if (d)
        d->dispatchEndCreateObservers(this, i, ts);
    return i;
}

void tgGroupDefTbl::validateNewName(const tgString& name) const
{
    if (find(name) != tgNullIndex)
        throw tgError(tgcObjectDefExists, defTypeName, (const char*)name);
}

void tgGroupDefTbl::initialize()
{
    static bool done = false;
    if (done)
        return;
    get()->initBuiltInTypes();
    done = true;
}

void tgGroupDefTbl::initBuiltInTypes()
{
    // The flat built-ins: allowed in design databases only.
    struct BuiltIn {
        tgGroupPurposeTypeEnum purpose;
        tgAbstractTypeEnum memberType;
    };
    static const BuiltIn flat[] = {
        {tgcDiffNetPairGroupPurposeType, tgcBitNetType},
        {tgcMatchedNetGroupPurposeType, tgcBitNetType},
        {tgcNetGroupPurposeType, tgcNetType},
        {tgcSymmetricNetGroupPurposeType, tgcBitNetType},
    };
    const tgUInt4 design = tgcDesignDBType;
    tgStringTbl* strings = database->createStringTbl();
    for (const BuiltIn& b : flat) {
        const tgString& name = tgGroupPurposeType(b.purpose).getName();
        if (find(name) != tgNullIndex)
            continue;
        const tgManagedType t(b.memberType);
        create(tgcFlatGroupDefSubType, strings->add(name), &t, 1, &design, 1, 1);
    }
    initBuiltInHierTypes();
    unrestrictedRow = find(tgGroupPurposeType(tgcUnrestrictedGroupPurposeType).getName());
}

void tgGroupDefTbl::initBuiltInHierTypes()
{
    tgStringTbl* strings = database->createStringTbl();
    const tgString& unrestricted = tgGroupPurposeType(tgcUnrestrictedGroupPurposeType).getName();
    if (find(unrestricted) == tgNullIndex)
        create(tgcHierGroupDefSubType, strings->add(unrestricted), nullptr, 0, nullptr, 0, 1, nullptr, 0, 1);
    const tgString& nested = tgGroupPurposeType(tgcNestedNetGroupPurposeType).getName();
    if (find(nested) != tgNullIndex)
        return;
    std::vector<tgUInt4> subDefs;
    for (tgGroupPurposeTypeEnum p : {tgcDiffNetPairGroupPurposeType, tgcMatchedNetGroupPurposeType,
                                     tgcNetGroupPurposeType, tgcSymmetricNetGroupPurposeType}) {
        const tgUInt4 r = find(tgGroupPurposeType(p).getName());
        if (r != tgNullIndex)
            subDefs.push_back(r);
    }
    const tgManagedType group(tgcGroupType);
    const tgUInt4 design = tgcDesignDBType;
    create(tgcHierGroupDefSubType, strings->add(nested), &group, 1, &design, 1, 1, subDefs.data(),
           tgUInt4(subDefs.size()), 0);
}

void tgGroupDefTbl::freeRow(tgUInt4 i)
{
    if (getSubKind(i) == tgcHierGroupDefSubType) {
        tgArray<tgUInt4> list;
        tgGroupDefRows::getList(this, i, list);
        for (tgUInt4 k = 0; k < list.getNumElements(); k++)
            if (isLive(list[k]))
                releaseRef(list[k]);
    }
    tgGroupDefRows::freeSub(this, i);
    free(i);
}

bool tgGroupDefTbl::isValidGroupType(tgUInt4 def, tgUInt4 subDef) const
{
    tgArray<tgUInt4> list;
    tgGroupDefRows::getList(this, def, list);
    if (list.getNumElements() == 0)
        return true;
    if (subDef == def && isRecursive(def))
        return true;
    return list.find(subDef) != tgNullIndex;
}

// ---------------------------------------------------------------- sub-tables

void tgGroupDefSubTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart)
{
    tgSubDataTbl::writeData(loc, toc, sectionStart);
    toc.startData(512, loc.offset - sectionStart);
    toc.endData(512, loc.offset - sectionStart);
}

tgGroupDefSubTbl* tgGroupDefRows::sub(tgDataTbl* t, tgUInt4 k)
{
    if (!t->getSubTbl(k))
        makeSub(t, k);
    return static_cast<tgGroupDefSubTbl*>(t->getSubTbl(k));
}

void tgGroupDefRows::makeSub(tgDataTbl* t, tgUInt4 k)
{
    if (k > 1)
        return;
    tgGroupDefSubTbl* s = k ? static_cast<tgGroupDefSubTbl*>(new tgHierGroupDefTbl)
                            : static_cast<tgGroupDefSubTbl*>(new tgFlatGroupDefTbl);
    s->initTbl(t, k);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        s->initDynamicData();
}

void tgGroupDefRows::allocSub(tgDataTbl* t, tgUInt4 i)
{
    const tgUInt4 s = sub(t, subKindOf(t->getFlags(i)))->alloc();
    t->getSubIndexMemTbl().set(i, s);
}

void tgGroupDefRows::freeSub(tgDataTbl* t, tgUInt4 i)
{
    if (tgSubDataTbl* s = t->getSubTbl(subKindOf(t->getFlags(i))))
        s->destroy(i);
}

void tgGroupDefRows::getList(const tgDataTbl* t, tgUInt4 i, tgArray<tgUInt4>& rows)
{
    rows.setNumElements(0);
    if (subKindOf(t->getFlags(i)) != tgcHierGroupDefSubType)
        return;
    if (const tgHierGroupDefTbl* h = static_cast<const tgHierGroupDefTbl*>(t->getSubTbl(1)))
        h->list.get(t->getSubIndexMemTbl().get(i), rows);
}

void tgGroupDefRows::setList(tgDataTbl* t, tgUInt4 i, const tgUInt4* rows, tgUInt4 n)
{
    tgHierGroupDefTbl* h = static_cast<tgHierGroupDefTbl*>(sub(t, 1));
    h->list.set(t->getSubIndexMemTbl().get(i), rows, n);
}

tgGroupDefDBTbl::tgGroupDefDBTbl(tgDatabase* db, tgUInt4 slot)
    : tgObjectDefDBTbl<tgGroupDef>(db, slot, tgType(tgcFlatGroupDefType), 0, 2)
{
    flagWords.defineFlags(769, 1, 1);
}

tgUInt4 tgGroupDefDBTbl::preCreate(tgGroupDefSubTypeEnum subKind, tgStringRef name, const tgManagedType* types,
                                   tgUInt4 typeCount, const tgUInt4* dbTypes, tgUInt4 dbTypeCount, int builtIn,
                                   tgUInt4 sessionRow)
{
    tgUInt4 i = allocRow(name, tgArray<tgManagedType>(types, typeCount), tgArray<tgUInt4>(dbTypes, dbTypeCount),
                         builtIn);
    setRowType(i, tgGroupDefRows::typeOf(subKind == tgcHierGroupDefSubType ? tgGroupDefRows::subKindFlag : 0));
    setSlotType(i);
    tgGroupDefRows::allocSub(this, i);
    sessionRowCol.set(i, sessionRow);
    firstUserCol.set(i, tgNullIndex);
    tgGroupDefTbl::get()->addRef(sessionRow);
    return i;
}

tgUInt4 tgGroupDefDBTbl::copyToSession(tgUInt4 i) const
{
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    // Listed copies stand for their session rows; entries that do not name
    // a linked copy are dropped.
    tgArray<tgUInt4> list;
    tgGroupDefRows::getList(this, i, list);
    std::vector<tgUInt4> mapped;
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        const tgUInt4 r = list[k];
        if (r < numUsed && !isDeleted(r) && r != i && st->isLive(sessionRowCol.get(r)))
            mapped.push_back(sessionRowCol.get(r));
    }
    tgStringTbl* own = database->createStringTbl();
    own->getText(getName(i));
    tgArray<tgManagedType> types;
    tgArray<tgUInt4> dbs;
    getObjTypes(i, types);
    getDbTypes(i, dbs);
    const tgStringRef name = st->getDatabase()->createStringTbl()->add(own, tgStringRef(getName(i)));
    const int recursive = (getFlags(i) & tgGroupDefRows::recursiveFlag) ? 1 : 0;
    return st->create(getSubKind(i), name, types.getElements(), types.getNumElements(), dbs.getElements(),
                      dbs.getNumElements(), 0, mapped.data(), tgUInt4(mapped.size()), recursive);
}

tgUInt4 tgGroupDefDBTbl::copyFromSession(tgUInt4 s, int)
{
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    tgArray<tgUInt4> list;
    tgGroupDefRows::getList(st, s, list);
    std::vector<tgUInt4> mapped;
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        mapped.push_back(findOrCopy(list[k], 1));
    tgStringTbl* sstr = st->getDatabase()->createStringTbl();
    sstr->getText(st->getName(s));
    tgArray<tgManagedType> types;
    tgArray<tgUInt4> dbs;
    st->getObjTypes(s, types);
    st->getDbTypes(s, dbs);
    const tgStringRef name = database->createStringTbl()->add(sstr, tgStringRef(st->getName(s)));
    const tgUInt4 i = preCreate(st->getSubKind(s), name, types.getElements(), types.getNumElements(),
                                dbs.getElements(), dbs.getNumElements(), 0, s);
    setFlags(i, static_cast<tgUInt2>(getFlags(i) | (st->getFlags(s) & ~tgDataTbl::deletedFlag)));
    if (getSubKind(i) == tgcHierGroupDefSubType)
        tgGroupDefRows::setList(this, i, mapped.data(), tgUInt4(mapped.size()));
    saveUndo(i, 0);
    tgDataTbl::postCreate(i, 0);
    return i;
}

void tgGroupDefDBTbl::saveUndoExtra(tgUInt4 i, tgUndoData* data)
{
    if (getSubKind(i) != tgcHierGroupDefSubType)
        return;
    tgArray<tgUInt4> list;
    tgGroupDefRows::getList(this, i, list);
    data->addUInt4(list.getNumElements());
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        data->addUInt4(list[k]);
}

void tgGroupDefDBTbl::restoreUndoExtra(tgUInt4 i, tgUndoMgr* mgr)
{
    tgGroupDefRows::allocSub(this, i);
    if (getSubKind(i) != tgcHierGroupDefSubType)
        return;
    tgUndoStack* s = mgr->getRestoreStack();
    const tgUInt4 n = s->readUInt4();
    tgObjectDefTblUtil::checkUndoCount(mgr, n, 4);
    std::vector<tgUInt4> rows(n);
    for (tgUInt4 k = 0; k < n; k++)
        rows[k] = s->readUInt4();
    tgGroupDefRows::setList(this, i, rows.data(), n);
}

bool tgGroupDefDBTbl::isEqualAt(tgUInt4 a, tgUInt4 b, const tgBaseObjectDefTbl<tgGroupDef>* other,
                                tgUInt4 depth) const
{
    if (!tgObjectDefDBTbl<tgGroupDef>::isEqual(a, b, other))
        return false;
    if (getSubKind(a) != tgcHierGroupDefSubType)
        return true;
    if (((getFlags(a) ^ other->getFlags(b)) & tgGroupDefRows::recursiveFlag) != 0)
        return false;
    tgArray<tgUInt4> la, lb;
    tgGroupDefRows::getList(this, a, la);
    tgGroupDefRows::getList(other, b, lb);
    if (la.getNumElements() != lb.getNumElements())
        return false;
    // Lists read from a damaged file may loop; no sound chain is deeper
    // than the table is long.
    if (depth > numUsed)
        return false;
    for (tgUInt4 k = 0; k < la.getNumElements(); k++) {
        if (la[k] >= numUsed || isDeleted(la[k]) || !other->isLive(lb[k]))
            return false;
        if (!isEqualAt(la[k], lb[k], other, depth + 1))
            return false;
    }
    return true;
}

void tgGroupDefDBTbl::upgrade()
{
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    tgStringTbl* own = database->createStringTbl();
    tgStringTbl* sstr = st->getDatabase()->createStringTbl();
    std::vector<tgUInt4> conflicts;
    conflicts.reserve(64);
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        own->getText(getName(i));
        const tgUInt8 sref = sstr->find(own, tgStringRef(getName(i)));
        tgUInt4 j = sref != tgNullIndex8 ? st->findByName(sref) : tgNullIndex;
        if (j == tgNullIndex) {
            j = copyToSession(i);
        } else if (!isBuiltIn(i) && !isEqual(i, j, st)) {
            conflicts.push_back(i);
            continue;
        }
        sessionRowCol.set(i, j);
        st->addRef(j);
    }
    for (tgUInt4 i : conflicts) {
        tgObjectDefTblUtil::ConflictScope conflict(database);
        if (auto* d = tgObserverDispatcher<tgGroupDef>::ptr()) {
            tgString name;
            getName(i, name);
            d->dispatchOnConflictObservers(name, getRowType(i));
        }
        const tgUInt4 userSlot = tgDatabase::dtIndexMap[database->getType()][tgObjectDefTraits<tgGroupDef>::userDataType];
        if (userSlot < database->getNumSlots())
            if (tgDataTbl* groups = database->findDataTbl(userSlot))
                tgObjectDefTraits<tgGroupDef>::destroyUsingDef(groups, i);
        onConflictFree(i);
    }
    setTblFlags(getTblFlags() | linkedTblFlag);
}

// ---------------------------------------------------------------- handles

tgGroupDefTbl* tgGroupDef::getGroupDefTbl() const { return static_cast<tgGroupDefTbl*>(getDataTbl()); }

void tgGroupDef::checkHandle() const
{
    const tgType t = getType();
    if (!(t == tgType(tgcFlatGroupDefType) || t == tgType(tgcHierGroupDefType)))
        throw tgError(tgcInvalidGroupDef, "invalid Tesselgrid");
}

tgGroupDef* tgGroupDef::find(const tgString& name)
{
    tgGroupDefTbl* t = tgGroupDefTbl::get();
    tgUInt4 i = t->find(name);
    return i == tgNullIndex ? nullptr : static_cast<tgGroupDef*>(t->getObject(i));
}

tgGroupDef* tgGroupDef::get(tgGroupPurposeType purpose) { return find(purpose.getName()); }

bool tgGroupDef::isBuiltIn() const { return getGroupDefTbl()->isBuiltIn(getIndex()); }

void tgGroupDef::destroy()
{
    checkHandle();
    tgGroupDefTbl* t = getGroupDefTbl();
    const tgUInt4 i = getIndex();
    if (t->isBuiltIn(i))
        throw tgError(tgcUnableToDestroyBuiltInType);
    if (t->getRefCount(i))
        throw tgError(tgcObjectDefHasReference, defTypeName);
    if (tgDatabase::hasOpenDatabaseWithUndo())
        throw tgError(tgcCannotDestroyDefUndo);
    t->destroy(i);
}

void tgGroupDef::remove(tgObject* object)
{
    checkHandle();
    tgGroupDefDBTbl* t = tgGroupDefDBTbl::get(object->getPageDatabase(), 0);
    if (!t)
        return;
    const tgUInt4 row = t->findCopyOf(getIndex());
    if (row == tgNullIndex)
        return;
    if (t->getRefCount(row))
        throw tgError(tgcObjectDefHasReference, defTypeName);
    t->destroy(row);
}

void tgGroupDef::getName(tgString& name) const { getGroupDefTbl()->getName(getIndex(), name); }

void tgGroupDef::getValidTypes(tgManagedTypeArray& types) const { getGroupDefTbl()->getObjTypes(getIndex(), types); }

void tgGroupDef::getValidDatabases(tgSubset<tgDBType>& dbTypes) const
{
    getGroupDefTbl()->getDbTypes(getIndex(), dbTypes);
}

}  // namespace Tesselgrid_4
