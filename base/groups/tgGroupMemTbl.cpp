#include "tgGroupMemTbl.h"

#include "tgBaseObservers.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgGroupTbl.h"
#include "tgObjectPage.h"
#include "tgPropTbl.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

tgObserverDispatcher<tgGroupMember>* dispatcher() { return tgObserverDispatcher<tgGroupMember>::ptr(); }

tgUInt4 domainOf(tgDomain d) { return static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) & 3; }

tgDomain domainAt(tgUInt4 d) { return tgDomain(static_cast<tgDomainEnum>(d & 3)); }

struct MemKey {
    tgUInt4 object;
    tgUInt4 objectTable;
    tgUInt4 domain;
    tgUInt4 group;
};

// Keys mixed over all their bits, neighbouring objects of one table (and
// group) staying together (tgKeyMix::mixRow).
void hashKey(const MemKey& k, bool withGroup, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
{
    tgUInt8 rest = (tgUInt8(k.objectTable) << 2) | (k.domain & 3);
    if (withGroup) {
        // Table, domain and group in the 42 bits mixRow takes.
        tgUInt4 g1, g2;
        tgKeyMix::mix((rest << 32) ^ k.group, g1, g2);
        rest = ((tgUInt8(g2) << 32) | g1) >> 22;
    }
    tgUInt4 h1, h2;
    tgKeyMix::mixRow(k.object, rest, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

// Drops the destruction set when the outermost removal ends, also when it
// ends with an exception, so that later cascades start afresh.
template <class S>
struct DropSet {
    S*& set;
    bool owner;
    ~DropSet()
    {
        if (owner) {
            delete set;
            set = nullptr;
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- hashes

void tgGroupMemHashTbl::hash(tgUInt4 m, tgUInt4& slot, tgUInt4& step) const
{
    MemKey k{tbl.getObj(m), tbl.getObjTbl(m), domainOf(tbl.getMemDomain(m)), 0};
    hashKey(k, false, size, slot, step);
}

bool tgGroupMemHashTbl::compare(tgUInt4 m, const void* key) const
{
    const MemKey* k = static_cast<const MemKey*>(key);
    return tbl.getObj(m) == k->object && tbl.getObjTbl(m) == k->objectTable &&
           domainOf(tbl.getMemDomain(m)) == k->domain;
}

tgUInt4 tgGroupMemHashTbl::find(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const
{
    MemKey k{object, objectTable, domainOf(domain), 0};
    tgUInt4 slot, step;
    hashKey(k, false, size, slot, step);
    return lookup(slot, step, &k);
}

void tgSetGroupMemHashTbl::hash(tgUInt4 m, tgUInt4& slot, tgUInt4& step) const
{
    MemKey k{tbl.getObj(m), tbl.getObjTbl(m), domainOf(tbl.getMemDomain(m)), tbl.getGroup(m)};
    hashKey(k, true, size, slot, step);
}

bool tgSetGroupMemHashTbl::compare(tgUInt4 m, const void* key) const
{
    const MemKey* k = static_cast<const MemKey*>(key);
    return tbl.getObj(m) == k->object && tbl.getObjTbl(m) == k->objectTable &&
           domainOf(tbl.getMemDomain(m)) == k->domain && tbl.getGroup(m) == k->group;
}

tgUInt4 tgSetGroupMemHashTbl::find(tgUInt4 object, tgUInt4 objectTable, tgUInt4 domain, tgUInt4 group) const
{
    MemKey k{object, objectTable, domain & 3, group};
    tgUInt4 slot, step;
    hashKey(k, true, size, slot, step);
    return lookup(slot, step, &k);
}

void tgSetGroupMemHashTbl::addNew(tgUInt4 m, tgUInt4 object, tgUInt4 objectTable, tgUInt4 domain, tgUInt4 group)
{
    const MemKey k{object, objectTable, domain & 3, group};
    addHashed(m, [&](tgUInt4 n, tgUInt4& slot, tgUInt4& step) { hashKey(k, true, n, slot, step); });
}

void tgGroupMemHashTbl::addNew(tgUInt4 m, tgUInt4 object, tgUInt4 objectTable, tgUInt4 domain)
{
    const MemKey k{object, objectTable, domain & 3, 0};
    addHashed(m, [&](tgUInt4 n, tgUInt4& slot, tgUInt4& step) { hashKey(k, false, n, slot, step); });
}

// ---------------------------------------------------------------- member order

void tgMemOrderTbl::setPrev(tgUInt4 m, tgUInt4 p)
{
    if (!prevValid)
        return;
    if (m >= prev.size())
        prev.resize(m + 1, tgNullIndex);
    prev[m] = p;
}

void tgMemOrderTbl::initPrev(const tgDataTbl& t)
{
    prev.assign(t.getNumUsed(), tgNullIndex);
    for (tgUInt4 i = 0; i < t.getNumUsed(); i++)
        if (!t.isDeleted(i) && get(i) != tgNullIndex && get(i) < prev.size())
            prev[get(i)] = i;
    prevValid = true;
}

void tgMemOrderTbl::add(tgUInt4 m, tgUInt4 after, tgGroupTbl& c, tgUInt4 g)
{
    tgUInt4 n;
    if (after == tgNullIndex) {
        n = c.getFirstMem(g);
        set(m, n);
        c.setFirstMem(g, m);
    } else {
        n = get(after);
        set(m, n);
        set(after, m);
    }
    setPrev(m, after);
    if (n != tgNullIndex)
        setPrev(n, m);
    else
        c.setLastMem(g, m);
}

void tgMemOrderTbl::remove(tgUInt4 m, tgGroupTbl& c, tgUInt4 g)
{
    const tgUInt4 n = get(m);
    if (c.getFirstMem(g) == m) {
        c.setFirstMem(g, n);
        if (n == tgNullIndex)
            c.setLastMem(g, tgNullIndex);
        else
            setPrev(n, tgNullIndex);
    } else {
        const tgUInt4 p = getPrevInContainer(m, c, g);
        if (p != tgNullIndex)
            set(p, n);
        if (n == tgNullIndex)
            c.setLastMem(g, p);
        else
            setPrev(n, p);
    }
    set(m, tgNullIndex);
    setPrev(m, tgNullIndex);
}

void tgMemOrderTbl::moveAfter(tgUInt4 m, tgUInt4 after, tgGroupTbl& c, tgUInt4 g)
{
    remove(m, c, g);
    add(m, after, c, g);
}

void tgMemOrderTbl::moveToFirst(tgUInt4 m, tgGroupTbl& c, tgUInt4 g)
{
    remove(m, c, g);
    add(m, tgNullIndex, c, g);
}

tgUInt4 tgMemOrderTbl::getPrevInContainer(tgUInt4 m, const tgGroupTbl& c, tgUInt4 g)
{
    const tgUInt4 first = c.getFirstMem(g);
    if (first == m)
        return tgNullIndex;
    if (!prevValid && first != tgNullIndex && get(first) == m)
        return first;
    if (!prevValid && owner)
        initPrev(*owner);
    return m < prev.size() ? prev[m] : tgNullIndex;
}

// ---------------------------------------------------------------- table

tgGroupMemTbl::tgGroupMemTbl(tgDatabase* db)
    : tgDataTbl(db, memDataType, tgType(tgcGroupMemberType), tocID, &objCol, 5, tgDomain(tgcNoDomain), 1, 0)
{
    addMemTbl(nextCol, 768, tgColumn::stored);
    addMemTbl(nextObjCol, 769, tgColumn::stored);
    addMemTbl(objCol, 770, tgColumn::stored);
    addMemTbl(objTblCol, 771, tgColumn::stored);
    addMemTbl(groupCol, 772, tgColumn::stored);
    flagWords.defineFlags(768, 0, 2);
    flagWords.defineFlags(769, 2, 1);
    flagWords.defineFlags(770, 3, 1);
    nextCol.setOwnerTbl(this);
}

tgGroupMemTbl::~tgGroupMemTbl()
{
    delete hashTbl;
    delete setIndex;
    delete destroying;
}

tgGroupMemTbl* tgGroupMemTbl::get(tgDatabase* db, int create)
{
    if (!db || db->getType() >= tgDatabase::numDBTypes)
        return nullptr;
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][memDataType];
    if (slot >= db->getNumSlots())
        return nullptr;
    tgDataTbl* t = db->getDataTbl(slot);
    return tgDataTblAs<tgGroupMemTbl>(t ? t : create ? db->createDataTbl(slot) : db->findDataTbl(slot));
}

// Owners are named by slot as properties name them.
tgUInt4 tgGroupMemTbl::slotOf(const tgDataTbl* t) { return tgPropTbl::slotOf(t); }

tgGroupTbl* tgGroupMemTbl::getGroupTbl() const { return tgGroupTbl::get(database, 1); }

bool tgGroupMemTbl::isConflicted() const { return (database->getFlags2() & tgDatabase::appDefConflictFlag) != 0; }

tgObject* tgGroupMemTbl::getObjectHandle(tgUInt4 m) const
{
    const tgUInt4 ot = getObjTbl(m);
    const tgUInt4 o = getObj(m);
    if (ot == database->getDatabaseTblSlot() && o == 0)
        return database->getObject();
    tgDataTbl* t = database->findDataTbl(ot);
    if (!t)
        return nullptr;
    tgUInt4 k = 0;
    if (t->getNumObjectPageTbls() > 1)
        k = domainOf(getMemDomain(m)) - domainOf(t->getDomain());
    return t->getObject(o, k);
}

void tgGroupMemTbl::setInGroupBit(tgUInt4 object, tgUInt4 objectTable, bool on)
{
    tgDataTbl* t = objectTable == slotOf(this) ? this : database->findDataTbl(objectTable);
    if (!t || object >= t->getNumUsed())
        return;
    const tgUInt2 f = t->getFlags(object);
    t->setFlags(object, static_cast<tgUInt2>(on ? (f | inGroupFlag) : (f & ~inGroupFlag)));
}

// ---------------------------------------------------------------- look-ups

void tgGroupMemTbl::initHashTbl() const
{
    if (hashTbl)
        return;
    // Sized for the heads it will hold, so that filling it never regrows it.
    tgUInt4 heads = 0;
    for (tgUInt4 m = 0; m < numUsed; m++)
        heads += !isDeleted(m) && isHead(m);
    hashTbl = new tgGroupMemHashTbl(*this, tgKeyMix::slotsFor(heads));
    for (tgUInt4 m = 0; m < numUsed; m++)
        if (!isDeleted(m) && isHead(m))
            hashTbl->add(m);
}

void tgGroupMemTbl::resetLookup()
{
    delete hashTbl;
    hashTbl = nullptr;
    delete setIndex;
    setIndex = nullptr;
    firstMemCache = tgNullIndex;
    nextCol.resetPrevTbl();
}

tgSetGroupMemHashTbl* tgGroupMemTbl::getSetIndex()
{
    if (setIndex)
        return setIndex;
    tgGroupTbl* gt = tgGroupTbl::get(database, 0);
    const auto inSet = [&](tgUInt4 m) { return !isDeleted(m) && gt->isLive(getGroup(m)) && gt->isSet(getGroup(m)); };
    // Sized for the memberships it will hold, so that filling it never
    // regrows it.
    tgUInt4 n = 0;
    if (gt)
        for (tgUInt4 m = 0; m < numUsed; m++)
            n += inSet(m);
    setIndex = new tgSetGroupMemHashTbl(*this, tgKeyMix::slotsFor(n));
    if (gt)
        for (tgUInt4 m = 0; m < numUsed; m++)
            if (inSet(m))
                setIndex->add(m);
    return setIndex;
}

tgUInt4 tgGroupMemTbl::getObjFirstMem(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const
{
    const tgUInt4 c = firstMemCache.load(std::memory_order_relaxed);
    if (c != tgNullIndex && isLive(c) && isHead(c) && getObj(c) == object && getObjTbl(c) == objectTable &&
        getMemDomain(c) == domain)
        return c;
    initHashTbl();
    const tgUInt4 h = hashTbl->find(object, objectTable, domain);
    if (h != tgNullIndex)
        firstMemCache.store(h, std::memory_order_relaxed);
    return h;
}

tgUInt4 tgGroupMemTbl::getObjFirstLeader(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const
{
    tgUInt4 m = getObjFirstMem(object, objectTable, domain);
    while (m != tgNullIndex && !isLeader(m))
        m = getNextOfObj(m);
    return m;
}

tgUInt4 tgGroupMemTbl::getObjNextLeader(tgUInt4 m) const
{
    for (m = getNextOfObj(m); m != tgNullIndex; m = getNextOfObj(m))
        if (isLeader(m))
            return m;
    return tgNullIndex;
}

bool tgGroupMemTbl::objIsInAnyGroup(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const
{
    for (tgUInt4 d = 0; d < 4; d++)
        if (d != domainOf(domain) && getObjFirstMem(object, objectTable, domainAt(d)) != tgNullIndex)
            return true;
    return false;
}

tgUInt4 tgGroupMemTbl::getPrevInGroup(tgUInt4 m) { return nextCol.getPrevInContainer(m, *getGroupTbl(), getGroup(m)); }

// ---------------------------------------------------------------- object chains

void tgGroupMemTbl::linkIntoChain(tgUInt4 m)
{
    const tgUInt4 object = getObj(m);
    const tgUInt4 objectTable = getObjTbl(m);
    const tgDomain domain = getMemDomain(m);
    const tgUInt4 h = getObjFirstMem(object, objectTable, domain);
    if (h != tgNullIndex && isLeader(m)) {
        hashTbl->remove(h);
        setFlags(h, getFlags(h) & ~headFlag);
        setFlags(m, getFlags(m) | headFlag);
        nextObjCol.set(m, h);
        hashTbl->addNew(m, object, objectTable, domainOf(domain));
        firstMemCache = m;
    } else if (h != tgNullIndex) {
        setFlags(m, getFlags(m) & ~headFlag);
        nextObjCol.set(m, getNextOfObj(h));
        nextObjCol.set(h, m);
    } else {
        setFlags(m, getFlags(m) | headFlag);
        nextObjCol.set(m, tgNullIndex);
        hashTbl->addNew(m, object, objectTable, domainOf(domain));
        firstMemCache = m;
    }
    setInGroupBit(object, objectTable, true);
}

void tgGroupMemTbl::unlinkFromChain(tgUInt4 m)
{
    initHashTbl();
    const tgUInt4 object = getObj(m);
    const tgUInt4 objectTable = getObjTbl(m);
    const tgDomain domain = getMemDomain(m);
    const tgUInt4 n = getNextOfObj(m);
    if (isHead(m)) {
        hashTbl->remove(m);
        setFlags(m, getFlags(m) & ~headFlag);
        if (firstMemCache == m)
            firstMemCache = n;
        if (n != tgNullIndex) {
            setFlags(n, getFlags(n) | headFlag);
            hashTbl->add(n);
        } else if (!objIsInAnyGroup(object, objectTable, domain)) {
            setInGroupBit(object, objectTable, false);
        }
    } else {
        tgUInt4 p = hashTbl->find(object, objectTable, domain);
        while (p != tgNullIndex && getNextOfObj(p) != m)
            p = getNextOfObj(p);
        if (p != tgNullIndex)
            nextObjCol.set(p, n);
    }
    nextObjCol.set(m, tgNullIndex);
}

// ---------------------------------------------------------------- creation

tgUInt4 tgGroupMemTbl::preCreate(tgUInt4 object, tgUInt4 objectTable, tgDomain domain, tgUInt4 group, int leader,
                                 tgUInt4 after)
{
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 m = alloc();
    objCol.set(m, object);
    objTblCol.set(m, objectTable);
    groupCol.set(m, group);
    nextCol.set(m, tgNullIndex);
    nextObjCol.set(m, tgNullIndex);
    setFlags(m, static_cast<tgUInt2>((getFlags(m) & 0xFF00) | domainOf(domain) | (leader ? leaderFlag : 0)));
    if (tgObjectPageTbl* pt = findObjectPageTbl(0))
        setSlotBytes(m, static_cast<tgUInt1>(tgcGroupMemberType - pt->getTypeBase()));
    if (leader) {
        nextCol.add(m, tgNullIndex, *gt, group);
    } else {
        const tgUInt4 first = gt->getFirstMem(group);
        if (after == tgNullIndex && first != tgNullIndex && isLeader(first)) {
            gt->initLastMemData();
            after = gt->getLastMem(group);
        }
        nextCol.add(m, after, *gt, group);
    }
    linkIntoChain(m);
    return m;
}

tgUInt4 tgGroupMemTbl::create(tgUInt4 object, tgUInt4 objectTable, tgDomain domain, tgUInt4 group, int leader)
{
    tgGroupTbl* gt = getGroupTbl();
    if (gt->isSet(group))
        getSetIndex();
    tgUInt4 after = tgNullIndex;
    if (!leader) {
        gt->initLastMemData();
        after = gt->getLastMem(group);
    }
    return create(object, objectTable, domain, group, leader, after);
}

tgUInt4 tgGroupMemTbl::create(tgUInt4 object, tgUInt4 objectTable, tgDomain domain, tgUInt4 group, int leader,
                              tgUInt4 after)
{
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 ts = getTimeStamp();
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchBeginCreateObservers(gt, group, ts);
    const tgUInt4 m = preCreate(object, objectTable, domain, group, leader, after);
    saveUndo(m, tgcCreateGroupMemberModType);
    postCreate(m, 1);
    if (gt->isSet(group))
        getSetIndex()->addNew(m, object, objectTable, domainOf(domain), group);
    if (!isConflicted() && dispatcher()) {
        dispatcher()->dispatchPostCreateObservers(this, m);
        dispatcher()->dispatchEndCreateObservers(this, m, ts);
    }
    return m;
}

// ---------------------------------------------------------------- removal

void tgGroupMemTbl::destroy(tgUInt4 m)
{
    const tgUInt4 ts = getTimeStamp();
    const tgUInt4 group = getGroup(m);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchBeginDestroyObservers(this, m, ts);
    destroyRaw(m);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchEndDestroyObservers(getGroupTbl(), group, ts);
}

void tgGroupMemTbl::destroyRaw(tgUInt4 m)
{
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 group = getGroup(m);
    if (isLeader(m))
        for (tgUInt4 f = getNextInGroup(m); f != tgNullIndex;) {
            const tgUInt4 n = getNextInGroup(f);
            destroy(f);
            f = n;
        }
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreDestroyObservers(this, m);
    if (setIndex && gt->isLive(group) && gt->isSet(group))
        setIndex->remove(m);
    preDestroy(m, 1);
    saveUndo(m, tgcDestroyGroupMemberModType);
    nextCol.remove(m, *gt, group);
    unlinkFromChain(m);
    free(m);
}

void tgGroupMemTbl::destroyObject(tgUInt4 object, tgUInt4 objectTable)
{
    if (tgDataTbl* t = database->findDataTbl(objectTable))
        t->destroy(object);
}

void tgGroupMemTbl::destroy(tgUInt4 object, tgUInt4 objectTable, tgDomain domain)
{
    const bool outermost = destroying == nullptr;
    if (outermost)
        destroying = new std::set<ObjId, CompareObjId>;
    DropSet<std::set<ObjId, CompareObjId>> drop{destroying, outermost};
    destroying->insert(ObjId{object, objectTable, domainOf(domain)});
    tgGroupTbl* gt = getGroupTbl();
    for (tgUInt4 e = getObjFirstMem(object, objectTable, domain); e != tgNullIndex;
         e = getObjFirstMem(object, objectTable, domain)) {
        const tgUInt4 g = getGroup(e);
        const tgUInt4 w = gt->getDeleteWhen(g);
        if (isLeader(e)) {
            // The group must outlive its followers' destruction; its rule
            // comes back even when a follower's destruction fails.
            struct Rule {
                tgGroupTbl* gt;
                tgUInt4 g;
                tgUInt4 w;
                ~Rule()
                {
                    if (w == tgcOnFirstGroupDeleteWhen && gt->isLive(g))
                        gt->setDeleteWhenRaw(g, w);
                }
            } rule{gt, g, w};
            if (w == tgcOnFirstGroupDeleteWhen)
                gt->setDeleteWhenRaw(g, tgcNeverGroupDeleteWhen);
            tgUInt4 l = getNextInGroup(e);
            while (l != tgNullIndex && isLive(e)) {
                const ObjId id{getObj(l), getObjTbl(l), domainOf(getMemDomain(l))};
                if (destroying->count(id)) {
                    l = getNextInGroup(l);
                    continue;
                }
                destroying->insert(id);
                destroyObject(id.object, id.objectTable);
                if (isLive(l) && getGroup(l) == g)
                    l = getNextInGroup(l);
                else
                    l = isLive(e) ? getNextInGroup(e) : tgNullIndex;
            }
        }
        if (!isLive(e))
            continue;
        destroy(e);
        if (!gt->isLive(g))
            continue;
        if (w == tgcOnFirstGroupDeleteWhen || (w == tgcOnLastGroupDeleteWhen && gt->getFirstMem(g) == tgNullIndex))
            gt->destroy(g);
    }
}

void tgGroupMemTbl::destroyMemberships(tgDataTbl* t, tgUInt4 i, tgDomain d)
{
    if (tgGroupMemTbl* mt = get(t->getDatabase(), 0)) {
        const tgUInt4 slot = slotOf(t);
        mt->destroy(slot == t->getDatabase()->getDatabaseTblSlot() ? 0 : i, slot, d);
    }
}

// ---------------------------------------------------------------- leader and order

void tgGroupMemTbl::setLeader(tgUInt4 m, int leader)
{
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, m, tgcSetLeaderGroupMemberModType, 0);
    preModify(m);
    saveUndo(m, tgcSetLeaderGroupMemberModType);
    setFlags(m, static_cast<tgUInt2>(leader ? (getFlags(m) | leaderFlag) : (getFlags(m) & ~leaderFlag)));
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, m, tgcSetLeaderGroupMemberModType, 0);
    postModify(m);
}

void tgGroupMemTbl::moveAfter(tgUInt4 m, tgUInt4 after)
{
    if (m == after || getNextInGroup(after) == m)
        return;
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, m, tgcMoveAfterGroupMemberModType, 0);
    preModify(m);
    saveUndo(m, tgcMoveAfterGroupMemberModType);
    nextCol.moveAfter(m, after, *getGroupTbl(), getGroup(m));
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, m, tgcMoveAfterGroupMemberModType, 0);
    postModify(m);
}

void tgGroupMemTbl::moveToFirst(tgUInt4 m)
{
    database->setModified(true);
    tgGroupTbl* gt = getGroupTbl();
    if (gt->getFirstMem(getGroup(m)) == m)
        return;
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, m, tgcMoveToFirstGroupMemberModType, 0);
    preModify(m);
    saveUndo(m, tgcMoveToFirstGroupMemberModType);
    nextCol.moveToFirst(m, *gt, getGroup(m));
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, m, tgcMoveToFirstGroupMemberModType, 0);
    postModify(m);
}

// ---------------------------------------------------------------- set index

void tgGroupMemTbl::addGroup(const tgGroupTbl* gt, tgUInt4 group)
{
    tgSetGroupMemHashTbl* idx = getSetIndex();
    std::vector<tgUInt4> entered;
    for (tgUInt4 m = gt->getFirstMem(group); m != tgNullIndex; m = getNextInGroup(m)) {
        if (idx->find(getObj(m), getObjTbl(m), domainOf(getMemDomain(m)), group) != tgNullIndex) {
            for (tgUInt4 e : entered)
                idx->remove(e);
            throw tgError(tgcInvalidGroupForSameObj);
        }
        idx->add(m);
        entered.push_back(m);
    }
}

void tgGroupMemTbl::removeGroup(const tgGroupTbl* gt, tgUInt4 group)
{
    if (!setIndex)
        return;
    for (tgUInt4 m = gt->getFirstMem(group); m != tgNullIndex; m = getNextInGroup(m))
        setIndex->remove(m);
}

// ---------------------------------------------------------------- transfer

void tgGroupMemTbl::moveOne(tgUInt4 m, tgUInt4 to)
{
    tgGroupTbl* gt = getGroupTbl();
    const tgUInt4 g = getGroup(m);
    const bool indexed = setIndex && gt->isLive(g) && gt->isSet(g);
    if (indexed)
        setIndex->remove(m);
    unlinkFromChain(m);
    objCol.set(m, to);
    linkIntoChain(m);
    if (indexed)
        setIndex->add(m);
}

void tgGroupMemTbl::moveMems(tgUInt4 objectTable, tgUInt4 from, tgUInt4 to, tgDomain domain)
{
    if (from == to)
        return;
    std::vector<tgUInt4> mems;
    for (tgUInt4 m = getObjFirstMem(from, objectTable, domain); m != tgNullIndex; m = getNextOfObj(m))
        mems.push_back(m);
    if (mems.empty())
        return;
    // A set group that holds both objects would hold to twice afterwards.
    tgGroupTbl* gt = getGroupTbl();
    for (tgUInt4 m : mems)
        if (gt->isSet(getGroup(m)) &&
            getSetIndex()->find(to, objectTable, domainOf(domain), getGroup(m)) != tgNullIndex)
            throw tgError(tgcInvalidGroupForSameObj);
    // Memberships of to stay where they are; those of from join its chain
    // one by one (leaders in front), each with its own undo record.
    for (tgUInt4 m : mems) {
        saveUndo(m, tgcMoveMemsGroupMemberModType);
        moveOne(m, to);
    }
}

// ---------------------------------------------------------------- undo

void tgGroupMemTbl::saveUndo(tgUInt4 m, tgUInt4 kind)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr || !mgr->isUsable())
        return;
    tgUndoData* data = mgr->recordChange(m, slotOf(this), 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    switch (kind) {
        case tgcCreateGroupMemberModType:
            break;
        case tgcDestroyGroupMemberModType: {
            tgGroupTbl* gt = getGroupTbl();
            data->addUInt4(getObj(m));
            data->addUInt4(getObjTbl(m));
            data->addUInt4(domainOf(getMemDomain(m)));
            data->addUInt4(getGroup(m));
            data->addUInt4(isLeader(m) ? 1 : 0);
            data->addUInt4(gt->isOrdered(getGroup(m)) ? getPrevInGroup(m) : tgNullIndex);
            break;
        }
        case tgcSetLeaderGroupMemberModType:
            data->addUInt4(isLeader(m) ? 1 : 0);
            break;
        case tgcMoveAfterGroupMemberModType:
        case tgcMoveToFirstGroupMemberModType:
            data->addUInt4(getPrevInGroup(m));
            break;
        case tgcMoveMemsGroupMemberModType:
            data->addUInt4(getObj(m));
            data->addUInt4(getObjTbl(m));
            data->addUInt4(domainOf(getMemDomain(m)));
            break;
        default:
            break;
    }
    mgr->validateUndoState();
}

void tgGroupMemTbl::restoreUndo(tgUInt4 m, tgUInt4 kind, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (kind) {
        case tgcCreateGroupMemberModType:
            if (isLive(m))
                destroy(m);
            break;
        case tgcDestroyGroupMemberModType: {
            const tgUInt4 object = s->readUInt4();
            const tgUInt4 objectTable = s->readUInt4();
            const tgDomain domain = domainAt(s->readUInt4());
            const tgUInt4 group = s->readUInt4();
            const int leader = s->readUInt4() != 0;
            tgUInt4 after = s->readUInt4();
            tgGroupTbl* gt = getGroupTbl();
            if (!gt->isLive(group))
                break;
            if (gt->isSet(group))
                getSetIndex();
            if (after != tgNullIndex && (!isLive(after) || getGroup(after) != group))
                after = tgNullIndex;
            create(object, objectTable, domain, group, leader, after);
            break;
        }
        case tgcSetLeaderGroupMemberModType:
            setLeader(m, s->readUInt4() != 0);
            break;
        case tgcMoveAfterGroupMemberModType: {
            const tgUInt4 after = s->readUInt4();
            if (after == tgNullIndex)
                moveToFirst(m);
            else
                moveAfter(m, after);
            break;
        }
        case tgcMoveToFirstGroupMemberModType:
            moveAfter(m, s->readUInt4());
            break;
        case tgcMoveMemsGroupMemberModType: {
            const tgUInt4 object = s->readUInt4();
            s->readUInt4();
            s->readUInt4();
            if (isLive(m) && getObj(m) != object) {
                saveUndo(m, tgcMoveMemsGroupMemberModType);
                moveOne(m, object);
            }
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- data table steps

void tgGroupMemTbl::getIterNext(tgBaseIter& it) const
{
    const tgUInt4 p = it.getPosition();
    it.setPosition(p == tgNullIndex ? tgNullIndex : getNextInGroup(p));
}

void tgGroupMemTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    mapOneTblTypes(objCol, objTblCol, dataType, map);
    if (dataType == slotOf(this)) {
        mapOneTbl(nextCol, map);
        mapOneTbl(nextObjCol, map);
    }
    if (tgGroupTbl* gt = tgGroupTbl::get(database, 0))
        if (dataType == slotOf(gt))
            mapOneTbl(groupCol, map);
    resetLookup();
}

void tgGroupMemTbl::remapObjectDataTypes(const tgUInt4* map)
{
    const tgUInt4 own = database->getDatabaseTblSlot();
    for (tgUInt4 m = 0; m < numUsed; m++) {
        if (isDeleted(m))
            continue;
        const tgUInt4 t = getObjTbl(m);
        if (t != tgNullIndex && t != own)
            objTblCol.set(m, map[t]);
    }
    resetLookup();
}

void tgGroupMemTbl::initDynamicData()
{
    tgDataTbl::initDynamicData();
    initHashTbl();
    getSetIndex();
}

tgUInt8 tgGroupMemTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDataTbl) + (hashTbl ? hashTbl->calcVMSize() : 0) +
           (setIndex ? setIndex->calcVMSize() : 0) + nextCol.calcPrevVMSize();
}

void tgGroupMemTbl::minimizeVM()
{
    tgDataTbl::minimizeVM();
    nextCol.resetPrevTbl();
}

int tgGroupMemTbl::compress()
{
    const int r = tgDataTbl::compress();
    if (r)
        resetLookup();
    return r;
}

void tgGroupMemTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgDataTbl::readData(toc, loc);
    // Links that leave the table would be followed out of bounds.
    for (tgUInt4 m = 0; m < numUsed; m++)
        if (!isDeleted(m) && ((getNextInGroup(m) != tgNullIndex && getNextInGroup(m) >= numUsed) ||
                              (getNextOfObj(m) != tgNullIndex && getNextOfObj(m) >= numUsed)))
            throw tgError(tgcCorruptedBaseTbl);
    resetLookup();
}

void tgGroupMemTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    for (tgUInt4 m = 0; m < numUsed; m++)
        if (!isDeleted(m))
            pageTbl->setSlot(m, static_cast<tgUInt1>(tgcGroupMemberType - pageTbl->getTypeBase()));
}

}  // namespace Tesselgrid_4
