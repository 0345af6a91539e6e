#include "tgConstraintGroupMem.h"

#include <set>
#include <utility>

#include "tgArray.h"
#include "tgBaseObservers.h"
#include "tgConstraint.h"
#include "tgConstraintDefTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupHeader.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgObjectDefTbl.h"
#include "tgObjectPage.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

constexpr const char* invalidArg = "invalid Tesselgrid";

tgObserverDispatcher<tgConstraintGroupMem>* dispatcher() { return tgObserverDispatcher<tgConstraintGroupMem>::ptr(); }

// Which database kinds may have their groups nested in the groups of a
// database of each kind (bit k: kind k): design, technology, library,
// wafer, session, design-management data.
const tgUInt4 validDbs[] = {(1u << tgcDesignDBType) | (1u << tgcTechDBType), 1u << tgcTechDBType,
                            1u << tgcLibDBType, 1u << tgcWaferDBType, 0, 0};

const tgConstraintGroupConstraintInfo* constraintInfoOf(tgDatabase* db)
{
    return dynamic_cast<const tgConstraintGroupConstraintInfo*>(
        tgConstraintGroupTbl::findDataTblOf(db, tgConstraintGroupMemTbl::constraintDataType));
}

void checkGroupHandle(const tgConstraintGroup* g)
{
    if (!g)
        throw tgError(tgcInvalidConstraintGroup, invalidArg);
    g->checkHandle();
}

void checkMemHandle(const tgConstraintGroupMem* m)
{
    if (!m || !m->isValid() || m->getTypeNumber() != tgcConstraintGroupMemType)
        throw tgError(tgcInvalidConstraintGroupMem, invalidArg);
}

// A group met by a walk: its table and index.
typedef std::set<std::pair<const tgConstraintGroupTbl*, tgUInt4>> tgVisitedGroups;

tgConstraint* findSimpleFrom(const tgConstraintGroupMemTbl* mems, tgUInt4 m, tgUInt4 sessionDef, int hardOnly,
                             tgVisitedGroups& visited)
{
    tgDatabase* db = mems->getDatabase();
    // Looked up once per member table entered, not once per member: the
    // look-up (slot map and cross cast) costs more than the rest of a step.
    const tgConstraintGroupConstraintInfo* info = nullptr;
    tgDataTbl* constraints = nullptr;
    bool looked = false;
    for (; m != tgNullIndex; m = mems->getNext(m)) {
        // A chain that runs into a free entry is damaged: stop there.
        if (!mems->isLive(m))
            return nullptr;
        const tgUInt4 object = mems->getMemIndex(m);
        switch (mems->getMemDataType(m)) {
            case tgConstraintGroupMemTbl::groupDataType: {
                tgConstraintGroupTbl* groups = mems->getGroupTbl();
                if (!groups || !groups->isLive(object) || !visited.insert({groups, object}).second)
                    break;
                if (tgConstraint* c = findSimpleFrom(mems, groups->getFirstMem(object), sessionDef, hardOnly, visited))
                    return c;
                break;
            }
            case tgConstraintGroupMemTbl::headerDataType: {
                tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::find(db);
                if (!headers || !headers->isLive(object))
                    break;
                tgConstraintGroupMemTbl* other = headers->getMemTbl(object);
                const tgUInt4 first = headers->getConstraintGroupFirstMem(object);
                if (!other || !visited.insert({headers->getBoundTbl(object), headers->getBoundGroup(object)}).second)
                    break;
                if (tgConstraint* c = findSimpleFrom(other, first, sessionDef, hardOnly, visited))
                    return c;
                break;
            }
            case tgConstraintGroupMemTbl::constraintDataType: {
                if (!looked) {
                    info = constraintInfoOf(db);
                    constraints = tgConstraintGroupTbl::findDataTblOf(db, tgConstraintGroupMemTbl::constraintDataType);
                    looked = true;
                }
                if (!info || info->getGroupConstraintSessionDef(object) != sessionDef ||
                    (hardOnly && !info->isGroupConstraintHard(object)))
                    break;
                return static_cast<tgConstraint*>(constraints->getObject(object));
            }
            default:
                break;
        }
    }
    return nullptr;
}

}  // namespace

tgConstraintGroupConstraintInfo::~tgConstraintGroupConstraintInfo() {}

// ---------------------------------------------------------------- table

tgConstraintGroupMemTbl::tgConstraintGroupMemTbl(tgDatabase* db)
    : tgDataTbl(db, memDataType, tgType(tgcConstraintGroupMemType), tocID, &objectCol, 4, tgDomain(tgcNoDomain), 1, 0)
{
    addMemTbl(nextCol, 512, tgColumn::stored);
    addMemTbl(objectCol, 513, tgColumn::stored);
    addMemTbl(objectTblCol, 514, tgColumn::stored);
    addMemTbl(groupCol, 515, tgColumn::stored);
    flagWords.defineFlags(512, 0, 1);
}

tgConstraintGroupMemTbl::~tgConstraintGroupMemTbl() {}

tgConstraintGroupMemTbl* tgConstraintGroupMemTbl::get(tgDatabase* db)
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][memDataType];
    if (slot >= db->getNumSlots())
        return nullptr;
    return dynamic_cast<tgConstraintGroupMemTbl*>(db->createDataTbl(slot));
}

tgConstraintGroupMemTbl* tgConstraintGroupMemTbl::find(tgDatabase* db)
{
    return dynamic_cast<tgConstraintGroupMemTbl*>(tgConstraintGroupTbl::findDataTblOf(db, memDataType));
}

void tgConstraintGroupMemTbl::destroyMembersOf(tgDatabase* db, tgUInt4 object, tgUInt4 objectTbl)
{
    if (tgConstraintGroupMemTbl* t = find(db))
        t->destroy(object, objectTbl);
}

tgConstraintGroupTbl* tgConstraintGroupMemTbl::getGroupTbl() const { return tgConstraintGroupTbl::get(database); }

bool tgConstraintGroupMemTbl::isConflicted() const { return tgObjectDefTblUtil::isConflicted(database); }

// ---------------------------------------------------------------- lists

tgUInt4 tgConstraintGroupMemTbl::getPrev(tgUInt4 m) const
{
    const tgConstraintGroupTbl* groups = getGroupTbl();
    tgUInt4 p = groups->getFirstMem(getGroup(m));
    if (p == m)
        return tgNullIndex;
    tgUInt4 steps = 0;
    while (p != tgNullIndex && getNext(p) != m && steps++ < numUsed)
        p = getNext(p);
    return p;
}

void tgConstraintGroupMemTbl::link(tgUInt4 m, tgUInt4 after)
{
    tgConstraintGroupTbl* groups = getGroupTbl();
    const tgUInt4 g = getGroup(m);
    if (after == tgNullIndex) {
        nextCol.set(m, groups->getFirstMem(g));
        groups->setFirstMem(g, m);
    } else {
        nextCol.set(m, getNext(after));
        nextCol.set(after, m);
    }
}

void tgConstraintGroupMemTbl::unlink(tgUInt4 m)
{
    const tgUInt4 prev = getPrev(m);
    if (prev == tgNullIndex)
        getGroupTbl()->setFirstMem(getGroup(m), getNext(m));
    else
        nextCol.set(prev, getNext(m));
    nextCol.set(m, tgNullIndex);
}

tgUInt4 tgConstraintGroupMemTbl::find(tgUInt4 first, tgUInt4 object, tgUInt4 objectTbl) const
{
    tgUInt4 steps = 0;
    for (tgUInt4 m = first; m != tgNullIndex && isLive(m) && steps++ <= numUsed; m = getNext(m))
        if (getMemIndex(m) == object && getMemDataType(m) == objectTbl)
            return m;
    return tgNullIndex;
}

bool tgConstraintGroupMemTbl::reachesGroup(tgUInt4 group, tgUInt4 target) const
{
    const tgConstraintGroupTbl* groups = getGroupTbl();
    std::set<tgUInt4> visited;
    std::vector<tgUInt4> todo{group};
    while (!todo.empty()) {
        const tgUInt4 g = todo.back();
        todo.pop_back();
        if (g == target)
            return true;
        if (!groups->isLive(g) || !visited.insert(g).second)
            continue;
        for (tgUInt4 m = groups->getFirstMem(g); m != tgNullIndex && isLive(m); m = getNext(m))
            if (getMemDataType(m) == groupDataType)
                todo.push_back(getMemIndex(m));
    }
    return false;
}

tgConstraint* tgConstraintGroupMemTbl::findSimple(tgUInt4 first, tgUInt4 sessionDef, int hardOnly) const
{
    tgVisitedGroups visited;
    if (first != tgNullIndex && isLive(first))
        visited.insert({getGroupTbl(), getGroup(first)});
    return findSimpleFrom(this, first, sessionDef, hardOnly, visited);
}

// ---------------------------------------------------------------- creation

tgUInt4 tgConstraintGroupMemTbl::create(tgUInt4 object, tgUInt4 objectTbl, tgUInt4 group, int atFirst, int implicit,
                                        int undo)
{
    const tgUInt4 first = getGroupTbl()->getFirstMem(group);
    tgUInt4 after = tgNullIndex;
    if (!atFirst && first != tgNullIndex && !(isImplicit(first) && !implicit)) {
        after = first;
        while (getNext(after) != tgNullIndex && !isImplicit(getNext(after)))
            after = getNext(after);
    }
    return createMem(object, objectTbl, group, after, implicit, undo);
}

tgUInt4 tgConstraintGroupMemTbl::createMem(tgUInt4 object, tgUInt4 objectTbl, tgUInt4 group, tgUInt4 after,
                                           int implicit, int undo)
{
    tgConstraintGroupTbl* groups = getGroupTbl();
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchBeginCreateObservers(groups, group, ts);
    const tgUInt4 m = preCreate(object, objectTbl, group, after, implicit);
    if (undo)
        saveUndo(m, tgcCreateConstraintGroupMemModType);
    postCreate(m, 1);
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchPostCreateObservers(this, m);
        dispatcher()->dispatchEndCreateObservers(this, m, ts);
    }
    return m;
}

tgUInt4 tgConstraintGroupMemTbl::preCreate(tgUInt4 object, tgUInt4 objectTbl, tgUInt4 group, tgUInt4 after,
                                           int implicit)
{
    const tgUInt4 m = alloc();
    objectCol.set(m, object);
    objectTblCol.set(m, objectTbl);
    groupCol.set(m, group);
    setFlags(m, static_cast<tgUInt2>(implicit ? (getFlags(m) | implicitFlag) : (getFlags(m) & ~implicitFlag)));
    if (findObjectPageTbl(0))
        setSlotBytes(m, 1);
    if (objectTbl == headerDataType)
        if (tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::find(database))
            headers->addConstraintGroupMem(object, m);
    link(m, after);
    if (objectTbl == groupDataType)
        getGroupTbl()->addRefCount(object, 1);
    return m;
}

// ---------------------------------------------------------------- destruction and moves

void tgConstraintGroupMemTbl::destroy(tgUInt4 m)
{
    const tgUInt4 g = getGroup(m);
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchBeginDestroyObservers(this, m, ts);
        dispatcher()->dispatchPreDestroyObservers(this, m);
    }
    preDestroy(m, 1);
    saveUndo(m, tgcDestroyConstraintGroupMemModType);
    unlink(m);
    const tgUInt4 object = getMemIndex(m);
    const tgUInt4 objectTbl = getMemDataType(m);
    if (objectTbl == headerDataType) {
        if (tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::find(database))
            headers->removeConstraintGroupMem(object, m);
    } else if (objectTbl == groupDataType) {
        getGroupTbl()->addRefCount(object, -1);
    }
    free(m);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchEndDestroyObservers(getGroupTbl(), g, ts);
}

void tgConstraintGroupMemTbl::destroy(tgUInt4 object, tgUInt4 objectTbl)
{
    for (tgUInt4 m = 0; m < numUsed; m++)
        if (!isDeleted(m) && getMemIndex(m) == object && getMemDataType(m) == objectTbl)
            destroy(m);
}

void tgConstraintGroupMemTbl::doMove(tgUInt4 m, tgUInt4 after, tgConstraintGroupMemModTypeEnum kind)
{
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, m, kind, 0);
    preModify(m);
    saveUndo(m, kind);
    unlink(m);
    link(m, after);
    postModify(m);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, m, kind, 0);
}

void tgConstraintGroupMemTbl::moveToFirst(tgUInt4 m)
{
    if (getGroupTbl()->getFirstMem(getGroup(m)) == m)
        return;
    doMove(m, tgNullIndex, tgcMoveToFirstConstraintGroupMemModType);
}

void tgConstraintGroupMemTbl::moveAfter(tgUInt4 m, tgUInt4 previous)
{
    if (previous == m || getPrev(m) == previous)
        return;
    doMove(m, previous, tgcMoveAfterConstraintGroupMemModType);
}

void tgConstraintGroupMemTbl::validateGroup(const tgDatabase* memberDb, tgUInt4, const tgConstraintGroupTbl*) const
{
    const tgUInt4 kind = database->getType();
    const tgUInt4 memberKind = memberDb->getType();
    if (kind >= sizeof(validDbs) / sizeof(validDbs[0]) || memberKind >= 32 || !(validDbs[kind] & (1u << memberKind)))
        throw tgError(tgcConstraintGroupMemberNotInValidDB);
}

// ---------------------------------------------------------------- undo

void tgConstraintGroupMemTbl::saveUndo(tgUInt4 m, tgUInt4 op)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr) {
        database->setUndoMgr(new tgUndoMgr(database));
        return;
    }
    tgUndoData* data = mgr->recordChange(m, tgObjectDefTblUtil::slotOf(this), 0, static_cast<tgUInt2>(op));
    if (!data)
        return;
    switch (op) {
        case tgcDestroyConstraintGroupMemModType: {
            data->addUInt4(getMemIndex(m));
            data->addUInt4(getMemDataType(m));
            data->addUInt4(getGroup(m));
            data->addUInt4(getPrev(m));
            if (getMemDataType(m) == headerDataType) {
                tgString name;
                if (tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::find(database))
                    headers->getName(getMemIndex(m), name);
                data->addString(name.getData());
            }
            break;
        }
        case tgcMoveAfterConstraintGroupMemModType:
        case tgcMoveToFirstConstraintGroupMemModType:
            data->addUInt4(getPrev(m));
            break;
        default:
            break;
    }
    mgr->validateUndoState();
}

void tgConstraintGroupMemTbl::restoreUndo(tgUInt4 m, tgUInt4 op, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (op) {
        case tgcCreateConstraintGroupMemModType:
            if (isLive(m))
                destroy(m);
            break;
        case tgcDestroyConstraintGroupMemModType: {
            tgUInt4 object = s->readUInt4();
            const tgUInt4 objectTbl = s->readUInt4();
            const tgUInt4 group = s->readUInt4();
            const tgUInt4 prev = s->readUInt4();
            if (objectTbl == headerDataType) {
                const tgString name(s->readString());
                tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::get(database);
                object = headers->find(name);
                if (object == tgNullIndex)
                    object = headers->create(database->createStringTbl()->add(name));
            }
            createMem(object, objectTbl, group, prev, 0, 1);
            break;
        }
        case tgcMoveAfterConstraintGroupMemModType:
        case tgcMoveToFirstConstraintGroupMemModType: {
            const tgUInt4 prev = s->readUInt4();
            if (isLive(m))
                doMove(m, prev, static_cast<tgConstraintGroupMemModTypeEnum>(op));
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- reading, compaction, renumbering

void tgConstraintGroupMemTbl::postRead()
{
    tgDataTbl::postRead();
    tgConstraintGroupTbl::findDataTblOf(database, constraintDataType);
}

void tgConstraintGroupMemTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    const tgUInt4* slots = tgDatabase::dtIndexMap[database->getType()];
    if (dataType == slots[constraintDataType])
        mapOneTblTypes(objectCol, objectTblCol, constraintDataType, map);
    if (dataType == slots[headerDataType])
        mapOneTblTypes(objectCol, objectTblCol, headerDataType, map);
    if (dataType == slots[groupDataType]) {
        mapOneTblTypes(objectCol, objectTblCol, groupDataType, map);
        mapOneTbl(groupCol, map);
    }
    if (dataType == slots[memDataType])
        mapOneTbl(nextCol, map);
}

void tgConstraintGroupMemTbl::remapObjectDataTypes(const tgUInt4* map)
{
    for (tgUInt4 m = 0; m < numUsed; m++) {
        if (isDeleted(m))
            continue;
        const tgUInt4 v = objectTblCol.get(m);
        if (v != tgNullIndex)
            objectTblCol.set(m, map[v]);
    }
}

// ---------------------------------------------------------------- walks

tgUInt4 tgConstraintGroupMemTbl::nextOfHeader(tgUInt4 from, tgUInt4 h) const
{
    for (tgUInt4 m = from; m < numUsed; m++)
        if (!isDeleted(m) && getMemDataType(m) == headerDataType && getMemIndex(m) == h)
            return m;
    return tgNullIndex;
}

void tgConstraintGroupMemTbl::getIterNext(tgBaseIter& it) const
{
    const tgUInt4 pos = it.getPosition();
    if (pos == tgNullIndex)
        return;
    if (it.getCollTbl() && it.getCollTbl()->getDataType() == headerDataType)
        it.setPosition(nextOfHeader(pos + 1, it.getOwnerIndex()));
    else
        it.setPosition(isLive(pos) ? getNext(pos) : tgNullIndex);
}

tgUInt8 tgConstraintGroupMemTbl::calcVMSize() const { return tgDataTbl::calcVMSize(); }

// ---------------------------------------------------------------- handles

void tgConstraintGroupMem::checkHandle() const { checkMemHandle(this); }

tgConstraintGroupMemTbl* tgConstraintGroupMem::getMemTbl() const
{
    return static_cast<tgConstraintGroupMemTbl*>(getDataTbl());
}

tgConstraintGroupMem* tgConstraintGroupMem::create(tgConstraintGroup* group, tgConstraint* constraint, int atFirst)
{
    checkGroupHandle(group);
    const tgObject* c = constraint;
    if (!c || !c->isValid() || c->getTypeNumber() == 0 || c->getTypeNumber() > 286 ||
        !tgManagedType(tgcConstraintType).isValid(c->getType()))
        throw tgError(tgcInvalidConstraint, invalidArg);
    tgConstraintGroupTbl* groups = group->getGroupTbl();
    tgDatabase* db = groups->getDatabase();
    if (c->getDataTbl()->getDatabase() != db)
        throw tgError(tgcConstraintGroupMemberNotInValidDB);
    tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::get(db);
    const tgUInt4 g = group->getIndex();
    const tgUInt4 ci = c->getIndex();
    if (mems->find(groups->getFirstMem(g), ci, tgConstraintGroupMemTbl::constraintDataType) != tgNullIndex)
        throw tgError(tgcConstraintGroupAlreadyHasObj);
    const tgUInt2 implicitOwned = tgConstraintGroupTbl::ownedFlag | tgConstraintGroupTbl::implicitFlag;
    if ((groups->getFlags(g) & implicitOwned) == implicitOwned) {
        tgObject* owner = groups->getOwnerObject(g);
        const tgType ownerType = owner ? owner->getType() : db->getObject()->getType();
        const tgConstraintGroupConstraintInfo* info = constraintInfoOf(db);
        const tgUInt4 s = info ? info->getGroupConstraintSessionDef(ci) : tgNullIndex;
        if (s != tgNullIndex) {
            tgArray<tgUInt4> types;
            tgConstraintDefTbl::get()->getObjectList(s, types);
            bool allowed = types.getNumElements() == 0;
            for (tgUInt4 k = 0; k < types.getNumElements() && !allowed; k++)
                allowed = tgObjectDefTblUtil::fromRaw(types[k]).isValid(ownerType);
            if (!allowed)
                throw tgError(tgcInvalidObjForConstraintDef);
        }
    }
    const tgUInt4 m = mems->create(ci, tgConstraintGroupMemTbl::constraintDataType, g, atFirst, 0, 1);
    return static_cast<tgConstraintGroupMem*>(mems->getObject(m));
}

tgConstraintGroupMem* tgConstraintGroupMem::create(tgConstraintGroup* group, tgConstraintGroup* member, int atFirst)
{
    checkGroupHandle(group);
    checkGroupHandle(member);
    tgConstraintGroupTbl* groups = group->getGroupTbl();
    tgDatabase* db = groups->getDatabase();
    tgConstraintGroupMemTbl* mems = tgConstraintGroupMemTbl::get(db);
    const tgUInt4 g = group->getIndex();
    tgConstraintGroupTbl* memberGroups = member->getGroupTbl();
    tgDatabase* memberDb = memberGroups->getDatabase();
    tgUInt4 object = member->getIndex();
    tgUInt4 objectTbl = tgConstraintGroupMemTbl::groupDataType;
    if (memberDb != db) {
        mems->validateGroup(memberDb, object, memberGroups);
        tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::get(db);
        tgString name;
        member->getName(name);
        tgUInt4 h = headers->find(name);
        if (h == tgNullIndex)
            h = headers->create(db->createStringTbl()->add(name));
        // The header stands for the group given here when the kind knows
        // no other group of that name.
        if (!headers->isBound(h))
            headers->bindRaw(h, object, memberGroups);
        object = h;
        objectTbl = tgConstraintGroupMemTbl::headerDataType;
    } else if (mems->reachesGroup(object, g)) {
        // A group may not contain itself, directly or through the groups
        // it holds: walks over its constraints would never end.
        throw tgError(tgcConstraintGroupAlreadyHasObj);
    }
    if (mems->find(groups->getFirstMem(g), object, objectTbl) != tgNullIndex)
        throw tgError(tgcConstraintGroupAlreadyHasObj);
    const tgUInt4 m = mems->create(object, objectTbl, g, atFirst, 0, 1);
    return static_cast<tgConstraintGroupMem*>(mems->getObject(m));
}

void tgConstraintGroupMem::destroy()
{
    checkHandle();
    tgConstraintGroupMemTbl* t = getMemTbl();
    if (t->isImplicit(getIndex()))
        throw tgError(tgcCannotDestroyImplicitConstraintGroupMem);
    t->destroy(getIndex());
}

void tgConstraintGroupMem::moveToFirst()
{
    checkHandle();
    tgConstraintGroupMemTbl* t = getMemTbl();
    if (t->isImplicit(getIndex()))
        throw tgError(tgcCannotMoveImplicitConstraintGroupMem);
    t->moveToFirst(getIndex());
}

void tgConstraintGroupMem::moveAfter(tgConstraintGroupMem* previous)
{
    checkHandle();
    tgConstraintGroupMemTbl* t = getMemTbl();
    if (t->isImplicit(getIndex()))
        throw tgError(tgcCannotMoveImplicitConstraintGroupMem);
    checkMemHandle(previous);
    if (previous->getMemTbl()->isImplicit(previous->getIndex()))
        throw tgError(tgcCannotMoveImplicitConstraintGroupMem);
    if (previous->getMemTbl() != t || t->getGroup(previous->getIndex()) != t->getGroup(getIndex()))
        throw tgError(tgcConstraintGroupMembersNotInSameGroup);
    t->moveAfter(getIndex(), previous->getIndex());
}

tgConstraintGroup* tgConstraintGroupMem::getConstraintGroup() const
{
    tgConstraintGroupMemTbl* t = getMemTbl();
    return static_cast<tgConstraintGroup*>(t->getGroupTbl()->getObject(t->getGroup(getIndex())));
}

tgObject* tgConstraintGroupMem::getObject() const
{
    tgConstraintGroupMemTbl* t = getMemTbl();
    const tgUInt4 m = getIndex();
    tgDataTbl* objects = tgConstraintGroupTbl::findDataTblOf(t->getDatabase(), t->getMemDataType(m));
    return objects ? objects->getObject(t->getMemIndex(m)) : nullptr;
}

bool tgConstraintGroupMem::isImplicit() const { return getMemTbl()->isImplicit(getIndex()); }

}  // namespace Tesselgrid_4
