#include "tgGroupTbl.h"

#include <cstdio>

#include "tgBaseObservers.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgObjectPage.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

tgObserverDispatcher<tgGroup>* dispatcher() { return tgObserverDispatcher<tgGroup>::ptr(); }

tgUInt4 domainOf(tgDomain d) { return static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) & 3; }

struct NameKey {
    tgUInt8 name;
    tgUInt4 domain;
};

// The data-model feature recorded when a group uses a definition other
// than the default one.
constexpr tgUInt4 groupDefFeature = 33;

}  // namespace

const char tgGroupTbl::groupNamePrefix[] = "g__";

// ---------------------------------------------------------------- name hash

void tgGroupHashTbl::hashKey(tgUInt8 name, tgUInt4 domain, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1, h2;
    hashBytes(name, 8, h1, h2);
    h1 ^= hashArray[domain & 0xFF];
    h2 += hashArray[(domain + 0x55) & 0xFF];
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

void tgGroupHashTbl::hash(tgUInt4 g, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(tbl.getName(g), domainOf(tbl.getGroupDomain(g)), slot, step);
}

bool tgGroupHashTbl::compare(tgUInt4 g, const void* key) const
{
    const NameKey* k = static_cast<const NameKey*>(key);
    return tbl.getName(g) == k->name && domainOf(tbl.getGroupDomain(g)) == k->domain;
}

tgUInt4 tgGroupHashTbl::find(tgUInt8 name, tgDomain domain) const
{
    NameKey key{name, domainOf(domain)};
    tgUInt4 slot, step;
    hashKey(name, key.domain, slot, step);
    return lookup(slot, step, &key);
}

// ---------------------------------------------------------------- table

tgGroupTbl::tgGroupTbl(tgDatabase* db)
    : tgDataTbl(db, groupDataType, tgType(tgcGroupType), tocID, &firstMemCol, 6, tgDomain(tgcNoDomain), 1, 0),
      nameCol(db)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(nameCol, 768, tgColumn::stored);
    addMemTbl(firstMemCol, 769, tgColumn::stored);
    addMemTbl(nextNameCol, 770, tgColumn::stored);
    addMemTbl(lastMemCol, 771, tgColumn::holdsData);
    addMemTbl(defCol, 772, tgColumn::stored);
    addMemTbl(nextDefCol, 773, tgColumn::stored);
    flagWords.defineFlags(768, 0, 1);
    flagWords.defineFlags(769, 1, 2);
    flagWords.defineFlags(770, 3, 1);
    flagWords.defineFlags(771, 4, 1);
    flagWords.defineFlags(772, 5, 1);
    flagWords.defineFlags(773, 6, 2);
    tgObjectDefTraits<tgGroupDef>::s_destroyUsingDef = &tgGroupTbl::destroyUsingDefHook;
}

tgGroupTbl::~tgGroupTbl() { delete hashTbl; }

tgGroupTbl* tgGroupTbl::get(tgDatabase* db, int create)
{
    if (!db || db->getType() >= tgDatabase::numDBTypes)
        return nullptr;
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][groupDataType];
    if (slot >= db->getNumSlots())
        return nullptr;
    tgDataTbl* t = db->getDataTbl(slot);
    return tgDataTblAs<tgGroupTbl>(t ? t : create ? db->createDataTbl(slot) : db->findDataTbl(slot));
}

void tgGroupTbl::destroyUsingDefHook(tgDataTbl* t, tgUInt4 defEntry)
{
    if (tgGroupTbl* g = dynamic_cast<tgGroupTbl*>(t))
        g->destroyUsingDef(defEntry);
}

tgStringTbl* tgGroupTbl::getStrings() const { return database->createStringTbl(); }

bool tgGroupTbl::isConflicted() const { return (database->getFlags2() & tgDatabase::appDefConflictFlag) != 0; }

tgGroupDefDBTbl* tgGroupTbl::getDefTbl(int create) const { return tgGroupDefDBTbl::get(database, create); }

tgGroupMemTbl* tgGroupTbl::getMemTbl(int create) const { return tgGroupMemTbl::get(database, create); }

tgUInt4 tgGroupTbl::getSessionDef(tgUInt4 g) const
{
    tgGroupDefDBTbl* d = getDefTbl(0);
    const tgUInt4 e = getDefEntry(g);
    return d && d->isLive(e) ? d->getSessionRow(e) : tgNullIndex;
}

void tgGroupTbl::initLastMemData()
{
    if (lastValid)
        return;
    tgGroupMemTbl* mt = getMemTbl(0);
    for (tgUInt4 g = 0; g < numUsed; g++) {
        tgUInt4 last = tgNullIndex;
        if (!isDeleted(g) && mt)
            for (tgUInt4 m = getFirstMem(g); mt->isLive(m); m = mt->getNextInGroup(m))
                last = m;
        lastMemCol.set(g, last);
    }
    lastValid = true;
}

// ---------------------------------------------------------------- chains

void tgGroupTbl::initHashTbl()
{
    if (hashTbl)
        return;
    hashTbl = new tgGroupHashTbl(*this, 32);
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g) && isHead(g))
            hashTbl->add(g);
}

void tgGroupTbl::resetLookup()
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgUInt4 tgGroupTbl::findHead(tgUInt8 name, tgDomain domain)
{
    initHashTbl();
    return hashTbl->find(name, domain);
}

void tgGroupTbl::addToChain(tgUInt4 g)
{
    const tgUInt4 h = findHead(getName(g), getGroupDomain(g));
    if (h == tgNullIndex) {
        setFlags(g, getFlags(g) | headFlag);
        nextNameCol.set(g, tgNullIndex);
        hashTbl->add(g);
    } else {
        nextNameCol.set(g, getNextSameName(h));
        nextNameCol.set(h, g);
    }
}

void tgGroupTbl::removeFromChain(tgUInt4 g)
{
    initHashTbl();
    if (isHead(g)) {
        hashTbl->remove(g);
        setFlags(g, getFlags(g) & ~headFlag);
        const tgUInt4 n = getNextSameName(g);
        if (n != tgNullIndex) {
            setFlags(n, getFlags(n) | headFlag);
            hashTbl->add(n);
        }
    } else {
        tgUInt4 p = hashTbl->find(getName(g), getGroupDomain(g));
        while (p != tgNullIndex && getNextSameName(p) != g)
            p = getNextSameName(p);
        if (p != tgNullIndex)
            nextNameCol.set(p, getNextSameName(g));
    }
    nextNameCol.set(g, tgNullIndex);
}

bool tgGroupTbl::isUniqueName(const tgString& name, tgDomain domain)
{
    const tgStringRef ref = getStrings()->find(name);
    if (ref.isNone())
        return false;
    const tgUInt4 h = findHead(ref, domain);
    return h != tgNullIndex && isUnique(h);
}

void tgGroupTbl::constructGroupName(tgString& name, tgDomain domain)
{
    tgStringTbl* s = getStrings();
    if (findHead(s->add(name), domain) == tgNullIndex)
        return;
    for (;;) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%d", groupNamePrefix, static_cast<int>(nameCounter));
        nameCounter++;
        name = text;
        if (findHead(s->add(name), domain) == tgNullIndex)
            return;
    }
}

// ---------------------------------------------------------------- definitions

tgUInt4 tgGroupTbl::defEntryFor(tgUInt4 sessionDef)
{
    tgGroupDefDBTbl* d = getDefTbl(1);
    if (!d)
        return tgNullIndex;
    return d->findOrCopy(sessionDef, 1);
}

void tgGroupTbl::initPrevDefData()
{
    if (prevDefValid)
        return;
    prevDef.assign(numUsed, tgNullIndex);
    for (tgUInt4 g = 0; g < numUsed; g++) {
        const tgUInt4 n = getNextSameDef(g);
        if (!isDeleted(g) && n < numUsed)
            prevDef[n] = g;
    }
    prevDefValid = true;
}

void tgGroupTbl::setPrevDef(tgUInt4 g, tgUInt4 prev)
{
    if (!prevDefValid || g == tgNullIndex)
        return;
    if (g >= prevDef.size())
        prevDef.resize(size_t(g) + 1, tgNullIndex);
    prevDef[g] = prev;
}

void tgGroupTbl::linkToDef(tgUInt4 g, tgUInt4 e)
{
    defCol.set(g, e);
    tgGroupDefDBTbl* d = getDefTbl(0);
    setPrevDef(g, tgNullIndex);
    if (!d || e == tgNullIndex) {
        nextDefCol.set(g, tgNullIndex);
        return;
    }
    const tgUInt4 first = d->getFirstUser(e);
    nextDefCol.set(g, first);
    setPrevDef(first, g);
    d->setFirstUser(e, g);
    d->addRef(e);
}

void tgGroupTbl::removeFromDef(tgUInt4 g)
{
    tgGroupDefDBTbl* d = getDefTbl(0);
    const tgUInt4 e = getDefEntry(g);
    if (!d || !d->isLive(e))
        return;
    initPrevDefData();
    const tgUInt4 next = getNextSameDef(g);
    if (d->getFirstUser(e) == g) {
        d->setFirstUser(e, next);
        setPrevDef(next, tgNullIndex);
    } else {
        tgUInt4 p = g < prevDef.size() ? prevDef[g] : tgNullIndex;
        if (p == tgNullIndex || getNextSameDef(p) != g) {
            // The lists changed behind the links' back: derive them again.
            prevDefValid = false;
            initPrevDefData();
            p = g < prevDef.size() ? prevDef[g] : tgNullIndex;
        }
        if (p != tgNullIndex && getNextSameDef(p) == g) {
            nextDefCol.set(p, next);
            setPrevDef(next, p);
        }
    }
    nextDefCol.set(g, tgNullIndex);
    setPrevDef(g, tgNullIndex);
}

// ---------------------------------------------------------------- protocol

tgUInt4 tgGroupTbl::create(tgUInt8 name, tgDomain domain, tgUInt4 sessionDef, tgUInt4 type, int unique, int ordered,
                           tgUInt4 deleteWhen)
{
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchBeginCreateObservers(database->doGetDatabaseTbl(), 0, ts);
    // The definition copy first: making it may grow other tables.
    const tgUInt4 e = defEntryFor(sessionDef);
    const tgUInt4 g = alloc();
    nameCol.set(g, name);
    firstMemCol.set(g, tgNullIndex);
    if (lastValid)
        lastMemCol.set(g, tgNullIndex);
    tgUInt2 f = static_cast<tgUInt2>(getFlags(g) & 0xFF00);
    f |= static_cast<tgUInt2>(type & 1);
    f |= static_cast<tgUInt2>((deleteWhen << deleteWhenShift) & deleteWhenMask);
    if (unique)
        f |= uniqueFlag;
    if (ordered)
        f |= orderedFlag;
    f |= static_cast<tgUInt2>((domainOf(domain) << domainShift) & domainMask);
    setFlags(g, f);
    addToChain(g);
    linkToDef(g, e);
    if (tgObjectPageTbl* pt = findObjectPageTbl(0))
        setSlotBytes(g, static_cast<tgUInt1>(tgcGroupType - pt->getTypeBase()));
    saveUndo(g, tgcCreateGroupModType);
    postCreate(g, 1);
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchPostCreateObservers(this, g);
        dispatcher()->dispatchEndCreateObservers(this, g, ts);
    }
    return g;
}

void tgGroupTbl::destroy(tgUInt4 g)
{
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchBeginDestroyObservers(this, g, ts);
        dispatcher()->dispatchPreDestroyObservers(this, g);
    }
    preDestroy(g, getGroupDomain(g), 1);
    if (tgGroupMemTbl* mt = getMemTbl(0))
        while (isLive(g) && mt->isLive(getFirstMem(g)))
            mt->destroy(getFirstMem(g));
    if (!isLive(g))
        return;
    saveUndo(g, tgcDestroyGroupModType);
    removeFromChain(g);
    const tgUInt4 e = getDefEntry(g);
    removeFromDef(g);
    free(g);
    if (tgGroupDefDBTbl* d = getDefTbl(0))
        if (d->isLive(e))
            d->releaseRef(e);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchEndDestroyObservers(database->doGetDatabaseTbl(), 0, ts);
}

void tgGroupTbl::preModifyGroup(tgUInt4 g, tgGroupModTypeEnum kind)
{
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, g, kind, 0);
    preModify(g);
    saveUndo(g, kind);
}

void tgGroupTbl::postModifyGroup(tgUInt4 g, tgGroupModTypeEnum kind)
{
    postModify(g);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, g, kind, 0);
}

void tgGroupTbl::setName(tgUInt4 g, tgUInt8 name)
{
    preModifyGroup(g, tgcSetNameGroupModType);
    removeFromChain(g);
    nameCol.set(g, name);
    addToChain(g);
    postModifyGroup(g, tgcSetNameGroupModType);
}

void tgGroupTbl::setFlagField(tgUInt4 g, tgGroupModTypeEnum kind, tgUInt2 newWord)
{
    tgUInt2 mask = 0;
    switch (kind) {
        case tgcSetGroupTypeGroupModType:
            mask = typeFlag;
            break;
        case tgcSetDeleteWhenGroupModType:
            mask = deleteWhenMask;
            break;
        case tgcSetUniqueNameGroupModType:
            mask = uniqueFlag;
            break;
        case tgcSetOrderedGroupModType:
            mask = orderedFlag;
            break;
        default:
            return;
    }
    preModifyGroup(g, kind);
    setFlags(g, static_cast<tgUInt2>((getFlags(g) & ~mask) | (newWord & mask)));
    postModifyGroup(g, kind);
}

void tgGroupTbl::setGroupType(tgUInt4 g, tgUInt4 type)
{
    type &= 1;
    if (static_cast<tgUInt4>(getGroupType(g)) == type)
        return;
    if (tgGroupMemTbl* mt = getMemTbl(0)) {
        if (type)
            mt->addGroup(this, g);
        else
            mt->removeGroup(this, g);
    }
    setFlagField(g, tgcSetGroupTypeGroupModType, static_cast<tgUInt2>(type ? typeFlag : 0));
}

tgUInt4 tgGroupTbl::copy(tgUInt4 g, tgGroupTbl* target)
{
    tgString name = getStrings()->getText(getName(g));
    // A unique group stays alone with its name, whichever of the two is
    // unique: the copy of one, or the group the copy would join.
    if (isUnique(g) || target->isUniqueName(name, getGroupDomain(g)))
        target->constructGroupName(name, getGroupDomain(g));
    const tgUInt8 ref = target->getStrings()->add(name);
    return target->create(ref, getGroupDomain(g), getSessionDef(g), getGroupType(g), isUnique(g), isOrdered(g),
                          getDeleteWhen(g));
}

tgUInt4 tgGroupTbl::getLeader(tgUInt4 g) const
{
    const tgUInt4 m = getFirstMem(g);
    tgGroupMemTbl* mt = getMemTbl(0);
    return m != tgNullIndex && mt && mt->isLeader(m) ? m : tgNullIndex;
}

tgUInt4 tgGroupTbl::getFirstInDef(tgUInt4 sessionDef, tgUInt4 mask) const
{
    tgGroupDefDBTbl* d = getDefTbl(0);
    if (!d)
        return tgNullIndex;
    const tgUInt4 e = d->findCopyOf(sessionDef);
    if (e == tgNullIndex)
        return tgNullIndex;
    tgUInt4 g = d->getFirstUser(e);
    while (g != tgNullIndex && (!isLive(g) || !((1u << domainOf(getGroupDomain(g))) & mask)))
        g = getNextSameDef(g);
    return g;
}

tgUInt4 tgGroupTbl::getNextInDef(tgUInt4 g, tgUInt4 mask) const
{
    g = getNextSameDef(g);
    while (g != tgNullIndex && (!isLive(g) || !((1u << domainOf(getGroupDomain(g))) & mask)))
        g = getNextSameDef(g);
    return g;
}

tgUInt4 tgGroupTbl::getAllNext(tgUInt4 g, tgUInt4 mask) const
{
    for (tgUInt4 i = g == tgNullIndex ? 0 : g + 1; i < numUsed; i++)
        if (!isDeleted(i) && ((1u << domainOf(getGroupDomain(i))) & mask))
            return i;
    return tgNullIndex;
}

void tgGroupTbl::destroyUsingDef(tgUInt4 defEntry)
{
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g) && getDefEntry(g) == defEntry)
            destroy(g);
}

void tgGroupTbl::moveAll(tgUInt4 dataType, tgUInt4 from, tgUInt4 to, tgDomain domain)
{
    if (tgGroupMemTbl* mt = getMemTbl(0))
        mt->moveMems(dataType, from, to, domain);
}

// ---------------------------------------------------------------- undo

void tgGroupTbl::saveUndo(tgUInt4 g, tgUInt4 kind)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr || !mgr->isUsable())
        return;
    tgUndoData* data = mgr->recordChange(g, tgGroupMemTbl::slotOf(this), 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    switch (kind) {
        case tgcCreateGroupModType:
            break;
        case tgcDestroyGroupModType:
            data->addUInt8(getName(g));
            data->addUInt4(getFlags(g));
            data->addUInt4(getSessionDef(g));
            break;
        case tgcSetNameGroupModType:
            data->addUInt8(getName(g));
            break;
        default:
            data->addUInt4(getFlags(g));
            break;
    }
    mgr->validateUndoState();
}

void tgGroupTbl::restoreUndo(tgUInt4 g, tgUInt4 kind, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (kind) {
        case tgcCreateGroupModType:
            if (isLive(g))
                destroy(g);
            break;
        case tgcDestroyGroupModType: {
            const tgUInt8 name = s->readUInt8();
            const tgUInt2 f = static_cast<tgUInt2>(s->readUInt4());
            const tgUInt4 def = s->readUInt4();
            create(name, tgDomain(static_cast<tgDomainEnum>((f & domainMask) >> domainShift)), def, f & typeFlag,
                   (f & uniqueFlag) != 0, (f & orderedFlag) != 0, (f & deleteWhenMask) >> deleteWhenShift);
            break;
        }
        case tgcSetNameGroupModType:
            setName(g, s->readUInt8());
            break;
        case tgcSetGroupTypeGroupModType: {
            const tgUInt2 f = static_cast<tgUInt2>(s->readUInt4());
            if (tgGroupMemTbl* mt = getMemTbl(0)) {
                if ((f & typeFlag) && !isSet(g))
                    mt->addGroup(this, g);
                else if (!(f & typeFlag) && isSet(g))
                    mt->removeGroup(this, g);
            }
            setFlagField(g, static_cast<tgGroupModTypeEnum>(kind), f);
            break;
        }
        default:
            setFlagField(g, static_cast<tgGroupModTypeEnum>(kind), static_cast<tgUInt2>(s->readUInt4()));
            break;
    }
}

// ---------------------------------------------------------------- file

void tgGroupTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    tgDataTbl::writeData(loc, toc, s);
    for (tgUInt8 id = firstMarkID; id <= lastMarkID; id++)
        toc.addData(id);
}

void tgGroupTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgDataTbl::readData(toc, loc);
    // Links that leave the table would be followed out of bounds.
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g) && ((getNextSameName(g) != tgNullIndex && getNextSameName(g) >= numUsed) ||
                              (getNextSameDef(g) != tgNullIndex && getNextSameDef(g) >= numUsed)))
            throw tgError(tgcCorruptedBaseTbl);
    resetLookup();
    lastValid = false;
    prevDefValid = false;
    nameCounter = 0;
    if (toc.find(lastMarkID) == tgNullIndex)
        upgrade();
}

void tgGroupTbl::upgrade()
{
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    const tgUInt4 s = st->getUnrestrictedRow();
    if (!st->isLive(s))
        throw tgError(tgcInvalidGroupDef, "invalid Tesselgrid");
    tgGroupDefDBTbl* d = getDefTbl(1);
    if (!d)
        return;
    const tgUInt4 e = d->findOrCopy(s, 0);
    // Count the list the copy already has.
    std::vector<bool> marked(numUsed, false);
    tgUInt4 n = 0;
    for (tgUInt4 g = d->getFirstUser(e); g != tgNullIndex && g < numUsed && isLive(g) && !marked[g];
         g = getNextSameDef(g)) {
        marked[g] = true;
        // A group in the list belongs to it whatever its own column says.
        if (getDefEntry(g) == tgNullIndex)
            defCol.set(g, e);
        n++;
    }
    d->setRefCount(e, n);
    for (tgUInt4 i = 0; i < d->getNumUsed(); i++)
        if (!d->isDeleted(i) && d->getFirstUser(i) < numUsed && isLive(d->getFirstUser(i)))
            marked[d->getFirstUser(i)] = true;
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g) && getNextSameDef(g) != tgNullIndex && getNextSameDef(g) < numUsed) {
            marked[g] = true;
            marked[getNextSameDef(g)] = true;
        }
    for (tgUInt4 g = 0; g < numUsed; g++) {
        if (isDeleted(g) || marked[g] || !(getDefEntry(g) == tgNullIndex || getDefEntry(g) == e))
            continue;
        defCol.set(g, e);
        d->addRef(e);
        const tgUInt4 first = d->getFirstUser(e);
        if (first == tgNullIndex) {
            nextDefCol.set(g, tgNullIndex);
            d->setFirstUser(e, g);
        } else {
            nextDefCol.set(g, getNextSameDef(first));
            nextDefCol.set(first, g);
        }
    }
}

void tgGroupTbl::detectFeatures()
{
    tgDataTbl::detectFeatures();
    tgGroupDefDBTbl* d = getDefTbl(0);
    if (!d || numUsed == numDeleted)
        return;
    tgGroupDefTbl* st = tgGroupDefTbl::get();
    const tgUInt4 s = st->getUnrestrictedRow();
    if (!st->isLive(s))
        throw tgError(tgcInvalidGroupDef, "invalid Tesselgrid");
    const tgUInt4 e = d->findOrCopy(s, 0);
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g) && getDefEntry(g) != e) {
            tgFeatureDBTbl::recordFeature(database, groupDefFeature);
            return;
        }
}

void tgGroupTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    const tgUInt4 own = tgGroupMemTbl::slotOf(this);
    if (dataType == own) {
        mapOneTbl(nextNameCol, map);
        mapOneTbl(nextDefCol, map);
        resetLookup();
        lastValid = false;
        prevDefValid = false;
    }
    if (tgGroupMemTbl* mt = getMemTbl(0))
        if (dataType == tgGroupMemTbl::slotOf(mt)) {
            mapOneTbl(firstMemCol, map);
            lastValid = false;
        }
    if (tgGroupDefDBTbl* d = getDefTbl(0))
        if (dataType == tgGroupMemTbl::slotOf(d))
            mapOneTbl(defCol, map);
}

int tgGroupTbl::compress()
{
    int r = tgDataTbl::compress();
    if (r) {
        resetLookup();
        lastValid = false;
        prevDefValid = false;
    }
    return r;
}

void tgGroupTbl::minimizeVM()
{
    tgDataTbl::minimizeVM();
    resetLookup();
    prevDefValid = false;
    std::vector<tgUInt4>().swap(prevDef);
}

void tgGroupTbl::initDynamicData()
{
    tgDataTbl::initDynamicData();
    initHashTbl();
    initLastMemData();
}

tgUInt8 tgGroupTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDataTbl) + (hashTbl ? hashTbl->calcVMSize() : 0) +
           sizeof(tgUInt4) * tgUInt8(prevDef.capacity());
}

void tgGroupTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    for (tgUInt4 g = 0; g < numUsed; g++)
        if (!isDeleted(g))
            pageTbl->setSlot(g, static_cast<tgUInt1>(tgcGroupType - pageTbl->getTypeBase()));
}

// ---------------------------------------------------------------- members collection

bool tgGroupTbl::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    tgBaseCollection::checkHandle(obj);
    if (!obj->isGroupMember() || obj->getPageDatabase() != database)
        return false;
    const tgGroupMemTbl* mt = static_cast<const tgGroupMemTbl*>(obj->getDataTbl());
    return mt->getGroup(obj->getIndex()) == c.getOwnerIndex();
}

void tgGroupTbl::getIterFirst(tgBaseIter& it) const
{
    tgGroupMemTbl* mt = getMemTbl(0);
    const tgUInt4 g = it.getOwnerIndex();
    if (!mt || !isLive(g)) {
        it.setPosition(tgNullIndex);
        return;
    }
    it.setCurrentTbl(mt);
    it.setPosition(getFirstMem(g));
}

}  // namespace Tesselgrid_4
