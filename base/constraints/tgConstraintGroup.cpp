#include "tgConstraintGroup.h"

#include "tgBaseObservers.h"
#include "tgEnumNames.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupMem.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgObjectDefTbl.h"
#include "tgObjectPage.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgThreadUseModel.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

constexpr const char* invalidArg = "invalid Tesselgrid";
constexpr tgUInt4 moduleDomain = 3;

tgObserverDispatcher<tgConstraintGroup>* dispatcher() { return tgObserverDispatcher<tgConstraintGroup>::ptr(); }

tgUInt4 domainOf(tgDomain d) { return static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) & 3; }

tgDomain domainFrom(tgUInt4 v) { return tgDomain(static_cast<tgDomainEnum>(v & 3)); }

const tgString& operatorName(tgUInt4 v)
{
    static const tgString* names = [] {
        static const tgString n[] = {
#define TG_OPERATOR_NAME(stem, name) tgString(name),
            TG_CONSTRAINT_GROUP_OPERATOR_LIST(TG_OPERATOR_NAME)
#undef TG_OPERATOR_NAME
        };
        return n;
    }();
    return names[v < tgConstraintGroupOperator::numValues ? v : 0];
}

void checkDefHandle(const tgConstraintGroupDef* def)
{
    if (!def || !def->isValid() || def->getTypeNumber() != tgcConstraintGroupDefType)
        throw tgError(tgcInvalidConstraintGroupDef, invalidArg);
}

void checkObjectHandle(const tgObject* owner)
{
    if (!owner || !owner->isValid() || owner->getTypeNumber() == 0 || owner->getTypeNumber() > 286)
        throw tgError(tgcInvalidObject, invalidArg);
}

// The table of a database that holds groups, also made for a technology
// database, whose table takes part in look-ups of other databases.
tgConstraintGroupTbl* lookupTblOf(tgDatabase* db)
{
    return db->getType() == tgcTechDBType ? tgConstraintGroupTbl::get(db) : tgConstraintGroupTbl::find(db);
}

tgConstraintGroupTbl* tblOf(tgDatabase* db)
{
    tgConstraintGroupTbl* t = tgConstraintGroupTbl::get(db);
    if (!t)
        throw tgError(tgcInvalidDatabase);
    return t;
}

tgConstraintGroup* handleOf(tgConstraintGroupTbl* t, tgUInt4 g)
{
    return static_cast<tgConstraintGroup*>(t->getObject(g));
}

// The conflict rule of the definition table destroys the groups of a
// dropped definition through this table.
struct InstallHooks {
    InstallHooks()
    {
        tgObjectDefTraits<tgConstraintGroupDef>::s_destroyUsingDef = [](tgDataTbl* groupTbl, tgUInt4 defRow) {
            if (tgConstraintGroupTbl* t = dynamic_cast<tgConstraintGroupTbl*>(groupTbl))
                t->destroyUsingDef(defRow);
        };
    }
} installHooks;

}  // namespace

// ---------------------------------------------------------------- operator

tgConstraintGroupOperator::tgConstraintGroupOperator(const tgString& name)
{
    const tgUInt4 v = tgFindEnumName(&operatorName(0), numValues, name);
    if (v == numValues)
        throw tgError(tgcInvalidConstraintGroupOperatorName);
    value = static_cast<tgConstraintGroupOperatorEnum>(v);
}

const tgString& tgConstraintGroupOperator::getName() const { return operatorName(value); }

// ---------------------------------------------------------------- columns

tgOperatorMemTbl::~tgOperatorMemTbl() {}

tgConstraintGroupRefCountMemTbl::~tgConstraintGroupRefCountMemTbl() {}

void tgConstraintGroupRefCountMemTbl::initData()
{
    static_cast<tgConstraintGroupTbl*>(getOwner())->initRefCount();
}

tgConstraintGroupSparseTbl::tgConstraintGroupSparseTbl(tgDataTbl* owner, tgUInt4 ownerTypeDefault)
    : tgSparseDataTbl(owner, 3), ownerIndex(tgNullIndex), ownerType(ownerTypeDefault)
{
    addMemTbl(ownerIndex, tgConstraintGroupTbl::ownerIndexID, 1, true);
    addMemTbl(ownerType, tgConstraintGroupTbl::ownerTypeID, 2, true);
}

tgConstraintGroupSparseTbl::~tgConstraintGroupSparseTbl() {}

// ---------------------------------------------------------------- table

tgConstraintGroupTbl::tgConstraintGroupTbl(tgDatabase* db)
    : tgDataTbl(db, groupDataType, tgType(tgcConstraintGroupType), tocID, &firstMem, 5, tgDomain(tgcNoDomain), 1, 0),
      nameCol(tgString("CG__"), db)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(firstMem, firstMemID, tgColumn::stored);
    addMemTbl(nameCol, nameID, tgColumn::stored);
    addMemTbl(refCount, refCountID, tgColumn::isMutable);
    addMemTbl(defCol, defID, tgColumn::stored);
    addMemTbl(opCol, operatorID, tgColumn::stored);
    flagWords.defineFlags(512, 0, 1);
    flagWords.defineFlags(513, 1, 1);
    flagWords.defineFlags(514, 2, 1);
    flagWords.defineFlags(515, 3, 2);
    flagWords.defineFlags(516, 5, 1);
    flagWords.defineFlags(517, 6, 1);
    flagWords.defineFlags(518, 7, 1);
}

tgConstraintGroupTbl::~tgConstraintGroupTbl() {}

tgDataTbl* tgConstraintGroupTbl::findDataTblOf(tgDatabase* db, tgUInt4 dataType)
{
    if (dataType >= tgDatabase::numBaseDataTypes)
        return nullptr;
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][dataType];
    return slot < db->getNumSlots() ? db->findDataTbl(slot) : nullptr;
}

tgDatabase* tgConstraintGroupTbl::databaseOf(const tgObject* database) { return tgDatabase::ofDatabaseHandle(database); }

tgConstraintGroupTbl* tgConstraintGroupTbl::get(tgDatabase* db)
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][groupDataType];
    if (slot >= db->getNumSlots())
        return nullptr;
    return dynamic_cast<tgConstraintGroupTbl*>(db->createDataTbl(slot));
}

tgConstraintGroupTbl* tgConstraintGroupTbl::find(tgDatabase* db)
{
    return dynamic_cast<tgConstraintGroupTbl*>(findDataTblOf(db, groupDataType));
}

bool tgConstraintGroupTbl::isConflicted() const { return tgObjectDefTblUtil::isConflicted(database); }

tgConstraintGroupOperator tgConstraintGroupTbl::getGroupOperator(tgUInt4 g) const
{
    const tgUInt4 v = opCol.get(g);
    return tgConstraintGroupOperator(
        static_cast<tgConstraintGroupOperatorEnum>(v < tgConstraintGroupOperator::numValues ? v : 0));
}

tgUInt4 tgConstraintGroupTbl::getDatabaseOwnerType() const
{
    const tgUInt4 slot = database->getDatabaseTblSlot();
    return slot != tgNullIndex ? slot : database->doGetDatabaseTbl()->getDataType();
}

tgSparseDataTbl* tgConstraintGroupTbl::allocSparseDataTbl()
{
    tgConstraintGroupSparseTbl* t = new tgConstraintGroupSparseTbl(this, getDatabaseOwnerType());
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

tgConstraintGroupSparseTbl* tgConstraintGroupTbl::ownerCols()
{
    return static_cast<tgConstraintGroupSparseTbl*>(createSparseDataTbl());
}

tgUInt4 tgConstraintGroupTbl::getOwnerIndex(tgUInt4 g) const
{
    const tgConstraintGroupSparseTbl* s = static_cast<const tgConstraintGroupSparseTbl*>(getSparseDataTbl());
    return s ? s->ownerIndex.get(g) : tgNullIndex;
}

tgUInt4 tgConstraintGroupTbl::getOwnerType(tgUInt4 g) const
{
    const tgConstraintGroupSparseTbl* s = static_cast<const tgConstraintGroupSparseTbl*>(getSparseDataTbl());
    return s ? s->ownerType.get(g) : getDatabaseOwnerType();
}

void tgConstraintGroupTbl::setOwnerIndex(tgUInt4 g, tgUInt4 owner) { ownerCols()->ownerIndex.set(g, owner); }

void tgConstraintGroupTbl::setOwnerType(tgUInt4 g, tgUInt4 type) { ownerCols()->ownerType.set(g, type); }

tgDataTbl* tgConstraintGroupTbl::getOwnerDataTbl(tgUInt4 ownerType) const
{
    if (ownerType == tgNullIndex)
        return nullptr;
    if (ownerType == getDatabaseOwnerType())
        return database->doGetDatabaseTbl();
    if (tgDataTbl* t = findDataTblOf(database, ownerType))
        return t;
    return ownerType < database->getNumSlots() ? database->findDataTbl(ownerType) : nullptr;
}

tgObject* tgConstraintGroupTbl::getOwnerObject(tgUInt4 g) const
{
    const tgUInt4 owner = getOwnerIndex(g);
    if (!hasOwner(g) || owner == tgNullIndex)
        return nullptr;
    tgDataTbl* t = getOwnerDataTbl(getOwnerType(g));
    if (!t || !t->isLive(owner))
        return nullptr;
    tgUInt4 k = 0;
    if (t->getNumObjectPageTbls() != 1)
        k = domainOf(getOwnerDomain(g)) - domainOf(t->getDomain());
    return t->getObject(owner, k);
}

tgConstraintGroupDefDBTbl* tgConstraintGroupTbl::getDefTbl(int create) const
{
    return tgConstraintGroupDefDBTbl::get(database, create);
}

tgUInt4 tgConstraintGroupTbl::getSessionDef(tgUInt4 g) const
{
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    const tgUInt4 d = defCol.get(g);
    return defs && defs->isLive(d) ? defs->getSessionRow(d) : tgNullIndex;
}

tgUInt4 tgConstraintGroupTbl::defEntryOf(tgUInt4 sessionDef)
{
    tgConstraintGroupDefTbl::get();
    return getDefTbl(1)->findOrCopy(sessionDef, 1);
}

// ---------------------------------------------------------------- owner keys

tgUInt4 tgConstraintGroupTbl::getNumGroupEntries() const { return numUsed; }
bool tgConstraintGroupTbl::isLiveGroup(tgUInt4 g) const { return isLive(g); }
bool tgConstraintGroupTbl::hasGroupOwner(tgUInt4 g) const { return hasOwner(g); }
tgUInt4 tgConstraintGroupTbl::getGroupOwner(tgUInt4 g) const { return getOwnerIndex(g); }
tgUInt4 tgConstraintGroupTbl::getGroupOwnerTbl(tgUInt4 g) const { return getOwnerType(g); }
tgDomain tgConstraintGroupTbl::getGroupOwnerDomain(tgUInt4 g) const { return getOwnerDomain(g); }
tgUInt4 tgConstraintGroupTbl::getGroupDef(tgUInt4 g) const { return defCol.get(g); }

// ---------------------------------------------------------------- creation

tgUInt4 tgConstraintGroupTbl::create(tgUInt4 d, tgStringNameRef name, tgConstraintGroupOperator op, int override,
                                     tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, int mark, int recordUndo)
{
    const bool owned = owner != tgNullIndex;
    tgDataTbl* ot = owned ? getOwnerDataTbl(ownerType) : database->doGetDatabaseTbl();
    const tgUInt4 oi = owned ? owner : 0;
    const tgUInt4 ts = getTimeStamp();
    if (ot && !isConflicted() && dispatcher())
        dispatcher()->dispatchBeginCreateObservers(ot, oi, ts);

    const tgUInt4 g = alloc();
    if (name.getValue() >= tgStringTbl::firstNoneRef)
        name = nameCol.createAutoName(g);
    nameCol.add(g, name);
    firstMem.set(g, tgNullIndex);
    tgUInt2 f = static_cast<tgUInt2>(getFlags(g) & ~groupFlagsMask);
    if (override)
        f |= overrideFlag;
    if (mark)
        f |= markFlag;
    opCol.set(g, op == tgcPrecedenceConstraintGroupOperator ? tgNullIndex : tgUInt4(op));
    if (refCount.holdsData())
        refCount.set(g, 0);
    defCol.set(g, tgNullIndex);
    if (owned) {
        f |= static_cast<tgUInt2>(ownedFlag | (domainOf(domain) << domainShift));
        setOwnerIndex(g, owner);
        setOwnerType(g, ownerType);
        if (ot)
            ot->setHasConstraints(owner, 1);
    }
    tgConstraintGroupDefDBTbl* defs = getDefTbl(1);
    tgConstraintGroupDefTbl* session = tgConstraintGroupDefTbl::get();
    const tgUInt4 s = defs->getSessionRow(d);
    if (defs->isBuiltIn(d))
        f |= builtInFlag;
    if (s != tgNullIndex && s == session->getImplicitRow())
        f |= implicitFlag;
    if (s != tgNullIndex && s == session->getDefaultRow())
        f |= defaultFlag;
    setFlags(g, f);
    if (findObjectPageTbl(0))
        setSlotBytes(g, 1);
    addToDef(g, d);
    if (owned && ot)
        ot->linkConstraintGroup(owner, g);
    if (recordUndo)
        saveUndo(g, tgcCreateConstraintGroupModType, tgNullIndex);
    postCreate(g, 1);
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchPostCreateObservers(this, g);
        dispatcher()->dispatchEndCreateObservers(this, g, ts);
    }
    return g;
}

void tgConstraintGroupTbl::addToDef(tgUInt4 g, tgUInt4 d)
{
    tgConstraintGroupDefDBTbl* defs = getDefTbl(1);
    defs->add(d, g);
    if (defs->isBuiltIn(d))
        setFlags(g, getFlags(g) | builtInFlag);
    defCol.set(g, d);
}

void tgConstraintGroupTbl::removeFromDef(tgUInt4 g, tgUInt4 d)
{
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    if (defs && defs->isLive(d)) {
        defs->remove(d, g);
        if (defs->isBuiltIn(d))
            setFlags(g, getFlags(g) & ~builtInFlag);
    }
    defCol.set(g, tgNullIndex);
}

// ---------------------------------------------------------------- names and look-up

tgStringNameRef tgConstraintGroupTbl::validateName(const tgString& name) const
{
    const tgStringNameRef ref = nameCol.validateName(name);
    if (ref.isNone())
        throw tgError(tgcConstraintGroupNameExists, name.getData());
    return ref;
}

tgStringNameRef tgConstraintGroupTbl::validateDefName(const tgString& name) const
{
    return nameCol.validateName(name);
}

void tgConstraintGroupTbl::find(const tgString& name, tgUInt4& index, tgConstraintGroupTbl*& table, int& found) const
{
    index = nameCol.find(name);
    if (index != tgNullIndex && !isLive(index))
        index = tgNullIndex;
    table = const_cast<tgConstraintGroupTbl*>(this);
    found = index != tgNullIndex;
}

void tgConstraintGroupTbl::find(tgUInt4 definition, tgUInt4 owner, tgUInt4 ownerType, tgDomain domain,
                                tgUInt4& index, tgConstraintGroupTbl*& table, int& found) const
{
    index = tgNullIndex;
    table = nullptr;
    found = 0;
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    const tgUInt4 entry = defs ? defs->findCopyOf(definition) : tgNullIndex;
    if (entry == tgNullIndex)
        return;
    table = const_cast<tgConstraintGroupTbl*>(this);
    index = defs->find(entry, owner, ownerType, domain);
    found = index != tgNullIndex;
}

void tgConstraintGroupTbl::find(tgDatabase* db, const tgString& name, tgUInt4& index, tgConstraintGroupTbl*& table,
                                int localOnly)
{
    index = tgNullIndex;
    table = nullptr;
    tgConstraintGroupTbl* t = lookupTblOf(db);
    if (!t)
        return;
    int found = 0;
    t->find(name, index, table, found);
    if (index == tgNullIndex || (localOnly && table != t)) {
        index = tgNullIndex;
        table = nullptr;
    }
}

tgUInt4 tgConstraintGroupTbl::getFirstConstraintGroup(tgUInt4 definition, tgUInt4 unownedOnly) const
{
    tgUInt4 entry = tgNullIndex;
    if (definition != tgNullIndex)
        entry = const_cast<tgConstraintGroupTbl*>(this)->defEntryOf(definition);
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g) || (entry != tgNullIndex && defCol.get(g) != entry))
            continue;
        if (unownedOnly && hasOwner(g))
            continue;
        return g;
    }
    return tgNullIndex;
}

// ---------------------------------------------------------------- destruction

bool tgConstraintGroupTbl::ownsGroup(tgUInt4 owner, tgUInt4 ownerType, tgUInt4 skipDef, tgDomain skipDomain)
{
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    if (!defs)
        return false;
    for (tgUInt4 j = 0; j < defs->getNumUsed(); j++) {
        if (!defs->isLive(j))
            continue;
        for (tgUInt4 d = 0; d < 4; d++) {
            if (j == skipDef && d == domainOf(skipDomain))
                continue;
            if (defs->find(j, owner, ownerType, domainFrom(d)) != tgNullIndex)
                return true;
        }
    }
    return false;
}

void tgConstraintGroupTbl::destroy(tgUInt4 g)
{
    const bool owned = hasOwner(g) && getOwnerIndex(g) != tgNullIndex;
    const tgUInt4 owner = owned ? getOwnerIndex(g) : (hasOwner(g) ? tgNullIndex : 0);
    const tgUInt4 ownerType = getOwnerType(g);
    tgDataTbl* ot = owned ? getOwnerDataTbl(ownerType) : database->doGetDatabaseTbl();
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchBeginDestroyObservers(this, g, ts);
        dispatcher()->dispatchPreDestroyObservers(this, g);
    }
    tgString name;
    nameCol.getName(g, name);
    tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::find(database);
    // Members of other groups that nest this one go first.
    if (mems && getRefCount(g) != 0)
        mems->destroy(g, groupDataType);
    preDestroy(g, 1);
    // The generic pre-destroy drops the entry's sparse values; the owner
    // keys are needed until the group leaves the owner hash and its undo
    // record is written.
    if (hasOwner(g)) {
        setOwnerIndex(g, owner);
        setOwnerType(g, ownerType);
    }
    while (firstMem.get(g) != tgNullIndex) {
        if (!mems || !mems->isLive(firstMem.get(g))) {
            firstMem.set(g, tgNullIndex);
            break;
        }
        mems->destroy(firstMem.get(g));
    }
    nameCol.remove(g);
    const tgUInt4 d = defCol.get(g);
    if (owned && ot) {
        ot->unlinkConstraintGroup(owner, g);
        if (!ownsGroup(owner, ownerType, d, getOwnerDomain(g)))
            ot->setHasConstraints(owner, 0);
    }
    saveUndo(g, tgcDestroyConstraintGroupModType, tgNullIndex);
    removeFromDef(g, d);
    if (sparseTbl)
        sparseTbl->destroy(g);
    free(g);
    postDestroy(name);
    if (ot && !isConflicted() && dispatcher())
        dispatcher()->dispatchEndDestroyObservers(ot, owner, ts);
}

void tgConstraintGroupTbl::destroyUsingDef(tgUInt4 definition)
{
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g) && defCol.get(g) == definition)
            destroy(g);
}

void tgConstraintGroupTbl::destroyOwned(tgDataTbl* t, tgUInt4 i, tgDomain d)
{
    tgDatabase* db = t->getDatabase();
    tgConstraintGroupTbl* gt = find(db);
    if (!gt)
        return;
    tgConstraintGroupDefDBTbl* defs = gt->getDefTbl(0);
    if (!defs)
        return;
    const tgUInt4 ownerType = t->getDataType();
    const tgUInt4 owner = ownerType == gt->getDatabaseOwnerType() ? 0 : i;
    for (tgUInt4 j = 0; j < defs->getNumUsed(); j++) {
        if (!defs->isLive(j))
            continue;
        const tgUInt4 g = defs->find(j, owner, ownerType, d);
        if (g != tgNullIndex && gt->isLive(g))
            gt->destroy(g);
    }
}

// ---------------------------------------------------------------- moves

void tgConstraintGroupTbl::moveAll(tgUInt4 ownerType, tgUInt4 from, tgUInt4 to)
{
    if (from == to)
        return;
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    if (!defs)
        return;
    tgDataTbl* ot = getOwnerDataTbl(ownerType);
    bool moved = false;
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g) || !hasOwner(g) || getOwnerType(g) != ownerType || getOwnerIndex(g) != from ||
            domainOf(getOwnerDomain(g)) != moduleDomain)
            continue;
        const tgUInt4 d = defCol.get(g);
        // An owner has at most one group of a definition in a domain: a
        // group whose definition the new owner already uses stays.
        if (defs->find(d, to, ownerType, getOwnerDomain(g)) != tgNullIndex)
            continue;
        // One record per group, so that undo moves back exactly the groups
        // that moved (the new owner may have had module groups before).
        saveUndo(g, tgcMoveAllConstraintGroupModType, to);
        removeFromDef(g, d);
        setOwnerIndex(g, to);
        addToDef(g, d);
        if (ot) {
            ot->unlinkConstraintGroup(from, g);
            ot->linkConstraintGroup(to, g);
        }
        moved = true;
    }
    if (moved && ot) {
        // The old owner keeps its flag while it still owns groups in other
        // domains (or groups that could not move).
        if (!ownsGroup(from, ownerType, tgNullIndex, tgDomain(tgcNoDomain)))
            ot->setHasConstraints(from, 0);
        ot->setHasConstraints(to, 1);
    }
}

// ---------------------------------------------------------------- reference counts

void tgConstraintGroupTbl::initRefCount()
{
    if (!refCount.holdsData())
        refCount.tgIndexMemTbl::initData();
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g))
            refCount.set(g, 0);
    tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::find(database);
    if (!mems)
        return;
    for (tgUInt4 m = 0; m < mems->getNumUsed(); m++) {
        if (!mems->isLive(m) || mems->getMemDataType(m) != groupDataType)
            continue;
        const tgUInt4 g = mems->getMemIndex(m);
        if (isLive(g))
            refCount.set(g, refCount.get(g) + 1);
    }
}

tgUInt4 tgConstraintGroupTbl::getRefCount(tgUInt4 g)
{
    if (!refCount.holdsData())
        initRefCount();
    return refCount.get(g);
}

void tgConstraintGroupTbl::addRefCount(tgUInt4 g, int delta)
{
    if (!refCount.holdsData() || !isLive(g))
        return;
    const tgUInt4 n = refCount.get(g);
    refCount.set(g, delta < 0 && n == 0 ? 0 : tgUInt4(tgInt4(n) + delta));
}

// ---------------------------------------------------------------- walks

void tgConstraintGroupTbl::getIterFirst(tgBaseIter& it) const
{
    tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::find(database);
    const tgUInt4 g = it.getOwnerIndex();
    it.setCurrentTbl(mems);
    it.setPosition(mems && isLive(g) ? firstMem.get(g) : tgNullIndex);
}

void tgConstraintGroupTbl::getIterNext(tgBaseIter& it) const
{
    const tgUInt4 filter = it.getExtra();
    tgUInt4 entry = tgNullIndex;
    if (filter != tgNullIndex) {
        tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
        entry = defs ? defs->findCopyOf(filter) : tgNullIndex;
        if (entry == tgNullIndex) {
            it.setPosition(tgNullIndex);
            return;
        }
    }
    const tgUInt4 start = it.getPosition() == tgNullIndex ? 0 : it.getPosition() + 1;
    for (tgUInt4 g = start; g < numUsed; g++) {
        if (!isDeleted(g) && (entry == tgNullIndex || defCol.get(g) == entry)) {
            it.setPosition(g);
            return;
        }
    }
    it.setPosition(tgNullIndex);
}

tgUInt8 tgConstraintGroupTbl::calcVMSize() const { return tgDataTbl::calcVMSize(); }

// ---------------------------------------------------------------- handles

void tgConstraintGroup::checkHandle() const
{
    if (!isValid() || getTypeNumber() != tgcConstraintGroupType)
        throw tgError(tgcInvalidConstraintGroup, invalidArg);
}

tgConstraintGroupTbl* tgConstraintGroup::getGroupTbl() const
{
    return static_cast<tgConstraintGroupTbl*>(getDataTbl());
}

tgConstraintGroup* tgConstraintGroup::create(tgObject* database, const tgString& name, int override)
{
    return create(database, name, override, tgConstraintGroupOperator());
}

tgConstraintGroup* tgConstraintGroup::create(tgObject* database, const tgString& name, int override,
                                             tgConstraintGroupOperator op)
{
    tgConstraintGroupTbl* t = tblOf(tgConstraintGroupTbl::databaseOf(database));
    const tgStringNameRef ref = t->validateName(name);
    const tgUInt4 d = t->getDefTbl(1)->getUserDefined();
    const tgUInt4 g = t->create(d, ref, op, override, tgNullIndex, tgNullIndex, tgDomain(tgcNoDomain), 0, 1);
    return handleOf(t, g);
}

tgConstraintGroup* tgConstraintGroup::create(tgObject* database, tgConstraintGroupDef* def, const tgString& name,
                                             int override, tgConstraintGroupOperator op)
{
    tgDatabase* db = tgConstraintGroupTbl::databaseOf(database);
    tgConstraintGroupTbl* t = tblOf(db);
    const tgStringNameRef ref = t->validateName(name);
    checkDefHandle(def);
    tgConstraintGroupDefTbl* session = tgConstraintGroupDefTbl::get();
    const tgUInt4 s = def->getIndex();
    const tgUInt4 d = t->getDefTbl(1)->findOrCopy(s, 1);
    tgArray<tgUInt4> dbs;
    session->getDbTypes(s, dbs);
    tgString defName;
    def->getName(defName);
    if (dbs.getNumElements() == 0)
        throw tgError(tgcConstraintGroupMustHaveOwner);
    bool allowed = false;
    for (tgUInt4 k = 0; k < dbs.getNumElements() && !allowed; k++)
        allowed = dbs[k] == db->getType();
    if (!allowed)
        throw tgError(tgcInvalidDBForObjectDef, defName.getData());
    if (session->isUnique(s) && t->getFirstConstraintGroup(s, 1) != tgNullIndex)
        throw tgError(tgcUniqueConstraintGroupExists, defName.getData());
    const tgUInt4 g = t->create(d, ref, op, override, tgNullIndex, tgNullIndex, tgDomain(tgcNoDomain), 0, 1);
    return handleOf(t, g);
}

tgConstraintGroup* tgConstraintGroup::create(tgConstraintGroupDef* def, tgObject* owner, int override,
                                             tgConstraintGroupOperator op)
{
    checkDefHandle(def);
    tgConstraintGroupDefTbl* session = tgConstraintGroupDefTbl::get();
    const tgUInt4 s = def->getIndex();
    if (s == session->getUserDefinedRow())
        throw tgError(tgcInvalidOperationOnUserDefinedConstraintGroupType);
    checkObjectHandle(owner);
    tgDataTbl* ot = owner->getDataTbl();
    tgDatabase* db = ot->getDatabase();
    if (!db)
        throw tgError(tgcDeletedDatabase);
    tgConstraintGroupTbl* t = tblOf(db);
    tgConstraintGroupDefDBTbl* defs = t->getDefTbl(1);
    const tgUInt4 d = defs->findOrCopy(s, 1);
    tgString defName;
    def->getName(defName);
    tgArray<tgManagedType> owners;
    session->getObjTypes(s, owners);
    if (owners.getNumElements()) {
        bool allowed = false;
        for (tgUInt4 k = 0; k < owners.getNumElements() && !allowed; k++)
            allowed = owners[k].isValid(owner->getType());
        if (!allowed)
            throw tgError(tgcInvalidObjForObjectDef, defName.getData());
    }
    const tgUInt4 ownerType = ot->getDataType();
    const tgUInt4 oi = ownerType == t->getDatabaseOwnerType() ? 0 : owner->getIndex();
    const tgDomain domain = owner->getDomain();
    if ((ot->getFlags(oi) & tgDataTbl::hasConstraintsFlag) && defs->find(d, oi, ownerType, domain) != tgNullIndex)
        throw tgError(tgcObjectHasConstraintGroupOfSameType);
    tgStringNameRef ref;
    if (!defs->isBuiltIn(d)) {
        tgUInt4 index;
        tgConstraintGroupTbl* holder;
        tgConstraintGroupTbl::find(db, defName, index, holder, 0);
        if (index == tgNullIndex)
            ref = t->validateDefName(defName);
    }
    const tgUInt4 g = t->create(d, ref, op, override, oi, ownerType, domain, 0, 1);
    return handleOf(t, g);
}

tgConstraintGroup* tgConstraintGroup::find(const tgConstraintGroupDef* def, const tgObject* owner)
{
    checkDefHandle(def);
    checkObjectHandle(owner);
    tgDataTbl* ot = owner->getDataTbl();
    tgDatabase* db = ot->getDatabase();
    if (!db)
        return nullptr;
    tgConstraintGroupTbl* t = lookupTblOf(db);
    if (!t)
        return nullptr;
    const tgUInt4 ownerType = ot->getDataType();
    const tgUInt4 oi = ownerType == t->getDatabaseOwnerType() ? 0 : owner->getIndex();
    tgUInt4 index;
    tgConstraintGroupTbl* holder;
    int found = 0;
    t->find(def->getIndex(), oi, ownerType, owner->getDomain(), index, holder, found);
    return index == tgNullIndex || !holder ? nullptr : handleOf(holder, index);
}

tgConstraintGroup* tgConstraintGroup::find(const tgObject* database, const tgString& name, int localOnly)
{
    tgDatabase* db = tgConstraintGroupTbl::databaseOf(database);
    tgUInt4 index;
    tgConstraintGroupTbl* holder;
    tgConstraintGroupTbl::find(db, name, index, holder, localOnly);
    return index == tgNullIndex || !holder ? nullptr : handleOf(holder, index);
}

tgCollection<tgConstraintGroupMem, tgConstraintGroup> tgConstraintGroup::getMembers() const
{
    tgDatabase* db = getPageDatabase();
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][tgConstraintGroupMemTbl::memDataType];
    return tgCollection<tgConstraintGroupMem, tgConstraintGroup>(this, slot, tgDomain(tgcNoDomain),
                                                                   tgcOwnerCollType, 0, 0, nullptr);
}

tgConstraintGroupDef* tgConstraintGroup::getDef() const
{
    checkHandle();
    const tgUInt4 s = getGroupTbl()->getSessionDef(getIndex());
    if (s == tgNullIndex)
        return nullptr;
    return static_cast<tgConstraintGroupDef*>(tgConstraintGroupDefTbl::get()->getObject(s));
}

tgConstraintGroupOperator tgConstraintGroup::getOperator() const { return getGroupTbl()->getGroupOperator(getIndex()); }

bool tgConstraintGroup::override() const { return getGroupTbl()->isOverride(getIndex()); }

void tgConstraintGroup::getName(tgString& name) const { getGroupTbl()->getGroupName(getIndex(), name); }

tgObject* tgConstraintGroup::getOwner() const { return getGroupTbl()->getOwnerObject(getIndex()); }

void tgConstraintGroup::destroy()
{
    checkHandle();
    getGroupTbl()->destroy(getIndex());
}

// ---------------------------------------------------------------- objects and data tables

bool tgObject::hasConstraintGroup() const
{
    tgDataTbl* t = getDataTbl();
    const tgUInt4 i = getIndex();
    if (!t || !(t->getFlags(i) & tgDataTbl::hasConstraintsFlag))
        return false;
    tgDatabase* db = t->getDatabase();
    tgConstraintGroupDefDBTbl* defs = tgConstraintGroupDefDBTbl::get(db, 0);
    if (!defs || !tgConstraintGroupTbl::find(db))
        return false;
    const tgUInt4 imp = defs->findImplicit();
    return imp != tgNullIndex && defs->find(imp, i, t->getDataType(), getDomain()) != tgNullIndex;
}

tgConstraintGroup* tgObject::getConstraintGroup() const
{
    if (getSlotByte() == 0 || getTypeNumber() > 285)
        throw tgError(tgcInvalidObject, invalidArg);
    tgDataTbl* ot = getDataTbl();
    if (!ot->allowConstraint())
        throw tgError(tgcInvalidObjForConstraintGroup);
    tgDatabase* db = ot->getDatabase();
    tgConstraintGroupTbl* t = tblOf(db);
    tgConstraintGroupDefDBTbl* defs = t->getDefTbl(1);
    const tgUInt4 imp = defs->getImplicit();
    const tgUInt4 dataType = ot->getDataType();
    const tgUInt4 i = dataType == t->getDatabaseOwnerType() ? 0 : getIndex();
    const tgDomain domain = getDomain();
    if (ot->getFlags(i) & tgDataTbl::hasConstraintsFlag) {
        const tgUInt4 g = defs->find(imp, i, dataType, domain);
        if (g != tgNullIndex)
            return handleOf(t, g);
    }
    const tgUInt4 g = t->create(imp, tgStringNameRef(), tgConstraintGroupOperator(), 0, i, dataType, domain, 0, 1);
    return handleOf(t, g);
}

bool tgDataTbl::hasDefaultConstraintGroup(tgUInt4 i, tgDomain d) const
{
    if (!(getFlags(i) & hasConstraintsFlag))
        return false;
    if (!tgConstraintGroupTbl::find(database))
        return false;
    tgConstraintGroupDefDBTbl* defs = tgConstraintGroupDefDBTbl::get(database, 0);
    const tgUInt4 def = defs ? defs->findDefault() : tgNullIndex;
    return def != tgNullIndex && defs->find(def, i, getDataType(), d) != tgNullIndex;
}

tgUInt4 tgDataTbl::getDefaultConstraintGroup(tgUInt4 i, tgDomain d)
{
    tgConstraintGroupTbl* t = tblOf(database);
    tgConstraintGroupDefDBTbl* defs = t->getDefTbl(1);
    const tgUInt4 def = defs->getDefault(1);
    const tgUInt4 g = defs->find(def, i, getDataType(), d);
    if (g != tgNullIndex)
        return g;
    return t->create(def, tgStringNameRef(), tgConstraintGroupOperator(), 0, i, getDataType(), d, 0, 1);
}

// ---------------------------------------------------------------- undo

void tgConstraintGroupTbl::saveUndo(tgUInt4 g, tgUInt4 kind, tgUInt4 value)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr) {
        database->setUndoMgr(new tgUndoMgr(database));
        return;
    }
    tgUndoData* data = mgr->recordChange(g, tgObjectDefTblUtil::slotOf(this), 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    switch (kind) {
        case tgcDestroyConstraintGroupModType: {
            const tgUInt4 op = opCol.get(g);
            data->addUInt4(getFlags(g) & groupFlagsMask);
            data->addUInt8(nameCol.get(g));
            data->addUInt4(op == tgNullIndex ? 0 : op);
            data->addUInt4(getSessionDef(g));
            if (hasOwner(g)) {
                data->addUInt4(getOwnerIndex(g));
                data->addUInt4(getOwnerType(g));
            }
            break;
        }
        case tgcMoveAllConstraintGroupModType:
            data->addUInt4(getOwnerIndex(g));
            data->addUInt4(getOwnerType(g));
            data->addUInt4(value);
            break;
        default:
            break;
    }
    mgr->validateUndoState();
}

void tgConstraintGroupTbl::restoreUndo(tgUInt4 g, tgUInt4 kind, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (kind) {
        case tgcCreateConstraintGroupModType:
            if (isLive(g))
                destroy(g);
            break;
        case tgcDestroyConstraintGroupModType: {
            const tgUInt4 flags = s->readUInt4();
            const tgStringNameRef name(s->readUInt8());
            const tgUInt4 op = s->readUInt4();
            const tgUInt4 sessionDef = s->readUInt4();
            tgUInt4 owner = tgNullIndex, ownerType = tgNullIndex;
            if (flags & ownedFlag) {
                owner = s->readUInt4();
                ownerType = s->readUInt4();
            }
            const tgUInt4 d = defEntryOf(sessionDef);
            const tgConstraintGroupOperator groupOp(
                static_cast<tgConstraintGroupOperatorEnum>(op < tgConstraintGroupOperator::numValues ? op : 0));
            create(d, name, groupOp, flags & overrideFlag, owner, ownerType,
                   domainFrom(owner == tgNullIndex ? 0 : (flags & domainMask) >> domainShift), flags & markFlag, 1);
            break;
        }
        case tgcMoveAllConstraintGroupModType: {
            const tgUInt4 oldOwner = s->readUInt4();
            const tgUInt4 ownerType = s->readUInt4();
            const tgUInt4 newOwner = s->readUInt4();
            if (!isLive(g) || !hasOwner(g) || getOwnerIndex(g) != newOwner || getOwnerType(g) != ownerType)
                break;
            // Back to the old owner, recorded again for redo.
            saveUndo(g, tgcMoveAllConstraintGroupModType, oldOwner);
            const tgUInt4 d = defCol.get(g);
            removeFromDef(g, d);
            setOwnerIndex(g, oldOwner);
            addToDef(g, d);
            if (tgDataTbl* ot = getOwnerDataTbl(ownerType)) {
                ot->unlinkConstraintGroup(newOwner, g);
                ot->linkConstraintGroup(oldOwner, g);
                if (!ownsGroup(newOwner, ownerType, tgNullIndex, tgDomain(tgcNoDomain)))
                    ot->setHasConstraints(newOwner, 0);
                ot->setHasConstraints(oldOwner, 1);
            }
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- reading, compaction, renumbering

void tgConstraintGroupTbl::postRead()
{
    tgDataTbl::postRead();
    tgConstraintGroupDefDBTbl* defs = getDefTbl(1);
    validateMemberLists(tgConstraintGroupMemTbl::find(database));
    const tgUInt4 own = getDatabaseOwnerType();
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g))
            continue;
        if (hasOwner(g) && getOwnerType(g) == own && getOwnerIndex(g) != 0)
            setOwnerIndex(g, 0);
        // Files written before groups had definitions.
        if (defCol.get(g) == tgNullIndex || !defs->isLive(defCol.get(g))) {
            tgUInt4 d;
            if (getFlags(g) & implicitFlag)
                d = defs->getImplicit();
            else if (getFlags(g) & defaultFlag)
                d = defs->getDefault(1);
            else
                d = defs->getUserDefined();
            defCol.set(g, tgNullIndex);
            addToDef(g, d);
        }
    }
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g) || !hasOwner(g) || getOwnerIndex(g) == tgNullIndex)
            continue;
        if (tgDataTbl* ot = getOwnerDataTbl(getOwnerType(g)))
            ot->validateMetadata();
    }
}

void tgConstraintGroupTbl::validateMemberLists(const tgConstraintGroupMemTbl* mems) const
{
    // Every walk follows these lists: a list read from a damaged file must
    // hold live members of its own group and end.
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g))
            continue;
        tgUInt4 steps = 0;
        for (tgUInt4 m = firstMem.get(g); m != tgNullIndex; m = mems->getNext(m)) {
            if (!mems || !mems->isLive(m) || mems->getGroup(m) != g || ++steps > mems->getNumUsed())
                database->throwCorruptedDBError("Constraint group member list is damaged. ");
        }
    }
}

void tgConstraintGroupTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    const tgUInt4 defSlot = defs ? tgObjectDefTblUtil::slotOf(defs) : tgNullIndex;
    if (getSparseDataTbl()) {
        for (tgUInt4 g = 0; g < numUsed; g++) {
            if (isDeleted(g) || !hasOwner(g) || getOwnerType(g) != dataType)
                continue;
            const tgUInt4 old = getOwnerIndex(g);
            if (old == tgNullIndex)
                continue;
            const tgUInt4 d = defCol.get(g);
            // The owner hash is keyed by the owner index: out and in again.
            const bool registered = defs && dataType != defSlot && defs->isLive(d);
            if (registered)
                defs->remove(d, g);
            setOwnerIndex(g, map[old]);
            if (registered)
                defs->add(d, g);
        }
    }
    const tgUInt4 memSlot = tgDatabase::dtIndexMap[database->getType()][tgConstraintGroupMemTbl::memDataType];
    if (dataType == memSlot)
        mapOneTbl(firstMem, map);
    if (dataType == defSlot)
        mapOneTbl(defCol, map);
}

void tgConstraintGroupTbl::remapObjectDataTypes(const tgUInt4* map)
{
    if (!getSparseDataTbl())
        return;
    const tgUInt4 own = getDatabaseOwnerType();
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g) || !hasOwner(g))
            continue;
        const tgUInt4 t = getOwnerType(g);
        if (t == own || t == tgNullIndex)
            continue;
        const tgUInt4 d = defCol.get(g);
        const bool registered = defs && defs->isLive(d);
        if (registered)
            defs->remove(d, g);
        setOwnerType(g, map[t]);
        if (registered)
            defs->add(d, g);
    }
}

// ---------------------------------------------------------------- data-model features

void tgConstraintGroupTbl::detectFeatures()
{
    tgDataTbl::detectFeatures();
    if (numUsed == numDeleted)
        return;
    tgConstraintGroupDefDBTbl* defs = getDefTbl(0);
    if (!defs)
        return;
    const tgUInt4 known[] = {defs->findImplicit(), defs->findDefault(), defs->findUserDefined(),
                             defs->findBuiltIn(tgcFoundryConstraintGroupType)};
    bool newOperator = false, newDef = false;
    for (tgUInt4 g = 0; g < numUsed && !(newOperator && newDef); g++) {
        if (isDeleted(g))
            continue;
        const tgUInt4 op = opCol.get(g);
        if (!newOperator && (op == tgcAndConstraintGroupOperator || op == tgcOrConstraintGroupOperator)) {
            tgFeatureDBTbl::recordFeature(database, 39);
            newOperator = true;
        }
        const tgUInt4 d = defCol.get(g);
        if (!newDef && d != known[0] && d != known[1] && d != known[2] && d != known[3]) {
            tgFeatureDBTbl::recordFeature(database, 34);
            newDef = true;
        }
    }
}

void tgConstraintGroupTbl::detectDbFeatures(const tgArray<tgUInt4>& ownerTypes) const
{
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g) || !(getFlags(g) & defaultFlag))
            continue;
        const tgUInt4 t = hasOwner(g) ? getOwnerType(g) : tgNullIndex;
        for (tgUInt4 k = 0; k < ownerTypes.getNumElements(); k++) {
            if (ownerTypes[k] == t) {
                tgFeatureDBTbl::recordFeature(database, 3);
                return;
            }
        }
    }
}

}  // namespace Tesselgrid_4
