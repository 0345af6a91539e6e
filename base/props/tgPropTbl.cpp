#include "tgPropTbl.h"

#include <vector>

#include "tgAppProp.h"
#include "tgBaseObservers.h"
#include "tgByteArrayTbl.h"
#include "tgDataTblPvt.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgDiskTOC.h"
#include "tgEnumProp.h"
#include "tgException.h"
#include "tgHierProp.h"
#include "tgLongMapMemoryLoc.h"
#include "tgObjectPage.h"
#include "tgRangeProp.h"
#include "tgScalarProp.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

struct HeadKey {
    tgUInt4 owner;
    tgUInt4 ownerTbl;
    tgUInt4 domain;
};

tgUInt4 domainOf(tgDomain d) { return static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) & 3; }

tgObserverDispatcher<tgProp>* dispatcher() { return tgObserverDispatcher<tgProp>::ptr(); }

bool singleThreaded() { return tgSessionData::threadUseModel == tgcSingleThreadUseModel; }

// The sub-table identifiers of the kinds, by subtype.
const tgUInt8 subTblIDs[tgcNumPropSubTypes] = {774, 775, 776, 777, 780, 786, 778, 779, 783, 782, 784, 785, 781};

}  // namespace

// ---------------------------------------------------------------- look-up index

tgPropHashTbl::~tgPropHashTbl() {}

void tgPropHashTbl::hash(tgUInt4 p, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(tbl.getOwner(p), tbl.getOwnerTbl(p), domainOf(tbl.getPropDomain(p)), size, slot, step);
}

bool tgPropHashTbl::compare(tgUInt4 p, const void* key) const
{
    const HeadKey* k = static_cast<const HeadKey*>(key);
    return hasKey(p, k->owner, k->ownerTbl, k->domain);
}

bool tgPropHashTbl::hasKey(tgUInt4 p, tgUInt4 owner, tgUInt4 ownerTbl, tgUInt4 domain) const
{
    return tbl.getOwner(p) == owner && tbl.getOwnerTbl(p) == ownerTbl && domainOf(tbl.getPropDomain(p)) == domain;
}

tgUInt4 tgPropHashTbl::find(tgUInt4 owner, tgUInt4 ownerTbl, tgUInt4 domain) const
{
    // The probe of lookup() with the key compared directly.
    tgUInt4 slot, step;
    hashKey(owner, ownerTbl, domain, size, slot, step);
    Probe pr(slot, step, size);
    for (;;) {
        const tgUInt4 e = slots[pr.slot];
        if (e == tgHashMarks<tgUInt4>::empty())
            return tgNullIndex;
        if (e != tgHashMarks<tgUInt4>::deleted() && hasKey(e, owner, ownerTbl, domain))
            return e;
        pr.next();
    }
}

void tgPropHashTbl::removeHead(tgUInt4 p)
{
    remove(p);
    if (getCount() == 0 && getSize() > 32)
        resize(32);
}

// ---------------------------------------------------------------- sub-table base

tgPropTbl* tgPropSubTbl::getPropTbl() const { return static_cast<tgPropTbl*>(getOwner()); }

tgUInt4 tgPropSubTbl::getRow(tgUInt4 prop) const { return getPropTbl()->getRow(prop); }

int tgPropSubTbl::compressWithBytes(tgUInt4 subtype, tgByteArrayTbl& bytes)
{
    int r = tgPropSubTbl::compress();
    // Rows of live properties of the kind.
    tgArray<int> used;
    used.setNumElements(numUsed);
    for (tgUInt4 row = 0; row < numUsed; row++)
        used[row] = 0;
    const tgPropTbl* pt = getPropTbl();
    for (tgUInt4 p = 0; p < pt->getNumUsed(); p++)
        if (!pt->isDeleted(p) && pt->getSubType(p) == subtype && pt->getRow(p) < numUsed)
            used[pt->getRow(p)] = 1;
    if (bytes.compressData(used))
        r = 1;
    return r;
}

tgPropUndoCommon tgPropUndoCommon::read(tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    tgPropUndoCommon c;
    c.owner = s->readUInt4();
    c.ownerTbl = s->readUInt4();
    c.domain = tgDomain(static_cast<tgDomainEnum>(s->readUInt4() & 0xFF));
    c.name = s->readUInt8();
    return c;
}

// ---------------------------------------------------------------- table

tgPropTbl::tgPropTbl(tgDatabase* db)
    : tgDataTbl(db, propDataType, tgType(static_cast<tgTypeEnum>(tgcFirstPropType)), tocID, &nameCol, 5,
                tgDomain(tgcNoDomain), 1, tgcNumPropSubTypes),
      nameCol(db), ownerTblCol(db->getDatabaseTblSlot()), hashTbl(nullptr), lastHead(tgNullIndex)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(nameCol, 768, 1, 1, 0);
    addMemTbl(ownerCol, 769, 1, 1, 0);
    addMemTbl(ownerTblCol, 770, 1, 1, 0);
    addMemTbl(nextCol, 771, 1, 1, 0);
    flagWords.defineFlags(768, 0, 4);
    flagWords.defineFlags(769, 4, 1);
    flagWords.defineFlags(770, 5, 2);
}

tgPropTbl::~tgPropTbl() { delete hashTbl; }

tgPropTbl* tgPropTbl::get(tgDatabase* db)
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][propDataType];
    tgDataTbl* t = db->getDataTbl(slot);
    return tgDataTblAs<tgPropTbl>(t ? t : db->createDataTbl(slot));
}

tgPropTbl* tgPropTbl::findTbl(tgDatabase* db)
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][propDataType];
    tgDataTbl* t = db->getDataTbl(slot);
    return tgDataTblAs<tgPropTbl>(t ? t : db->findDataTbl(slot));
}

tgStringTbl* tgPropTbl::getStrings() const
{
    tgStringTbl* s = database->getStringTbl();
    return s ? s : database->createStringTbl();
}

tgPropSubTbl* tgPropTbl::getPropSubTbl(tgUInt4 subtype)
{
    if (!getSubTbl(subtype))
        makeSubTbl(subtype);
    return static_cast<tgPropSubTbl*>(getSubTbl(subtype));
}

tgUInt8 tgPropTbl::getSubDataID(tgUInt4 subtype) const
{
    return subtype < tgcNumPropSubTypes ? subTblIDs[subtype] : tgDataTbl::getSubDataID(subtype);
}

void tgPropTbl::makeSubTbl(tgUInt4 subtype)
{
    if (subtype >= tgcNumPropSubTypes || getSubTbl(subtype))
        return;
    tgPropSubTbl* t = tgMakePropSubTbl(subtype, database);
    if (!t)
        return;
    t->initTbl(this, subtype);
    t->resize(0);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
}

tgDataTbl* tgPropTbl::getOwnerDataTbl(tgUInt4 ownerTbl) const
{
    if (ownerTbl == propDataType)
        return const_cast<tgPropTbl*>(this);
    return database->findDataTbl(ownerTbl);
}

tgObject* tgPropTbl::getOwnerObject(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain) const
{
    if (ownerTbl == database->getDatabaseTblSlot() && owner == 0)
        return database->getObject();
    tgDataTbl* t = getOwnerDataTbl(ownerTbl);
    if (!t)
        return nullptr;
    tgUInt4 k = 0;
    if (t->getNumObjectPageTbls() > 1)
        k = domainOf(domain) - domainOf(t->getDomain());
    return t->getObject(owner, k);
}

tgUInt4 tgPropTbl::slotOf(const tgDataTbl* t)
{
    tgDatabase* db = t->getDatabase();
    const tgUInt4 dt = t->getDataType();
    if (dt < tgDatabase::numBaseDataTypes && db->getType() < tgDatabase::numDBTypes) {
        const tgUInt4 s = tgDatabase::dtIndexMap[db->getType()][dt];
        if (s < db->getNumSlots() && db->getDataTbl(s) == t)
            return s;
    }
    for (tgUInt4 s = 0; s < db->getNumSlots(); s++)
        if (db->getDataTbl(s) == t)
            return s;
    return dt;
}

void tgPropTbl::destroyOwned(tgDataTbl* t, tgUInt4 i, tgDomain d)
{
    tgDatabase* db = t->getDatabase();
    tgPropTbl* pt = findTbl(db);
    if (!pt)
        return;
    tgUInt4 owner = i;
    tgUInt4 ownerTbl = slotOf(t);
    if (ownerTbl == db->getDatabaseTblSlot())
        owner = 0;
    pt->destroy(owner, ownerTbl, d);
}

tgPropSubTbl* tgMakePropSubTbl(tgUInt4 subtype, tgDatabase* db)
{
    switch (subtype) {
        case tgcEnumPropSubType:
            return tgMakeEnumPropSubTbl(db);
        case tgcAppPropSubType:
            return tgMakeAppPropSubTbl(db);
        case tgcHierPropSubType:
            return tgMakeHierPropSubTbl();
        case tgcIntRangePropSubType:
        case tgcFloatRangePropSubType:
        case tgcDoubleRangePropSubType:
        case tgcTimeRangePropSubType:
            return tgMakeRangePropSubTbl(subtype);
        default:
            return tgMakeScalarPropSubTbl(subtype, db);
    }
}

bool tgPropTbl::isConflicted() const { return (database->getFlags2() & tgDatabase::appDefConflictFlag) != 0; }

// ---------------------------------------------------------------- look-up

void tgPropTbl::initHashTbl()
{
    if (hashTbl)
        return;
    // Sized for the heads it will hold, so that filling it never regrows it.
    const auto isLiveHead = [](tgUInt2 f) { return (f & (deletedFlag | headFlag)) == headFlag; };
    tgUInt4 heads = 0;
    for (tgUInt4 p = 0; p < numUsed; p++)
        heads += isLiveHead(getFlags(p));
    hashTbl = new tgPropHashTbl(*this, tgKeyMix::slotsFor(heads));
    for (tgUInt4 p = 0; p < numUsed; p++) {
        const tgUInt2 f = getFlags(p);
        if (isLiveHead(f))
            hashTbl->addNew(p, getOwner(p), getOwnerTbl(p), (f & domainMask) >> domainShift);
    }
}

void tgPropTbl::resetLookup()
{
    delete hashTbl;
    hashTbl = nullptr;
    lastHead = tgNullIndex;
    // The next look-up builds it again (a read that only renumbers owners
    // leaves it to the first look-up); under the threaded models, whose
    // readers must not build it, it is rebuilt at once.
    if (!singleThreaded())
        initHashTbl();
}

tgUInt4 tgPropTbl::findFirst(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain)
{
    if (!tgSessionData::sData)
        tgSessionData::get();
    const bool single = singleThreaded();
    const tgUInt4 d = domainOf(domain);
    if (single && lastHead != tgNullIndex && isLive(lastHead) && isHead(lastHead) && getOwner(lastHead) == owner &&
        getOwnerTbl(lastHead) == ownerTbl && domainOf(getPropDomain(lastHead)) == d)
        return lastHead;
    initHashTbl();
    tgUInt4 h = hashTbl->find(owner, ownerTbl, d);
    if (h != tgNullIndex && single)
        lastHead = h;
    return h;
}

tgUInt4 tgPropTbl::find(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name, int searchOtherDomains)
{
    for (tgUInt4 p = findFirst(owner, ownerTbl, domain); p != tgNullIndex; p = getNext(p))
        if (getName(p) == name)
            return p;
    if (!searchOtherDomains)
        return tgNullIndex;
    switch (static_cast<tgDomainEnum>(domain)) {
        case tgcOccDomain:
            return find(owner, ownerTbl, tgDomain(tgcBlockDomain), name, searchOtherDomains);
        case tgcBlockDomain:
            return find(owner, ownerTbl, tgDomain(tgcModDomain), name, searchOtherDomains);
        default:
            return tgNullIndex;
    }
}

tgUInt4 tgPropTbl::find(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgString& name,
                        int searchOtherDomains)
{
    tgUInt8 ref = getStrings()->find(name);
    if (ref >= 0xFFFFFFFFFFFFFFFEull)
        return tgNullIndex;
    return find(owner, ownerTbl, domain, ref, searchOtherDomains);
}

tgUInt8 tgPropTbl::validate(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgString& name)
{
    tgUInt8 ref = getStrings()->add(name);
    if (find(owner, ownerTbl, domain, ref, 0) != tgNullIndex)
        throw tgError(17, name.getData());
    return ref;
}

// ---------------------------------------------------------------- chains

void tgPropTbl::setHasProp(tgUInt4 owner, tgUInt4 ownerTbl, bool on)
{
    tgDataTbl* t = getOwnerDataTbl(ownerTbl);
    if (!t)
        return;
    tgUInt2 f = t->getFlags(owner);
    t->setFlags(owner, on ? (f | hasPropsFlag) : (f & ~hasPropsFlag));
}

void tgPropTbl::addToOwner(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain)
{
    ownerTblCol.set(prop, ownerTbl);
    ownerCol.set(prop, owner);
    const tgUInt4 kept = getFlags(prop) & ~(domainMask | headFlag);
    setFlags(prop, static_cast<tgUInt2>(kept | (domainOf(domain) << domainShift)));
    tgUInt4 head = findFirst(owner, ownerTbl, domain);
    lastHead = head;
    if (head == tgNullIndex) {
        setFlags(prop, getFlags(prop) | headFlag);
        lastHead = prop;
        nextCol.set(prop, tgNullIndex);
        setHasProp(owner, ownerTbl, true);
        if (hashTbl)
            hashTbl->add(prop);
    } else {
        nextCol.set(prop, getNext(head));
        nextCol.set(head, prop);
    }
}

void tgPropTbl::removeFromOwner(tgUInt4 prop)
{
    const tgUInt4 owner = getOwner(prop);
    const tgUInt4 ownerTbl = getOwnerTbl(prop);
    const tgDomain domain = getPropDomain(prop);
    if (isHead(prop)) {
        tgUInt4 g = getNext(prop);
        if (hashTbl)
            hashTbl->removeHead(prop);
        setFlags(prop, getFlags(prop) & ~headFlag);
        if (g == tgNullIndex) {
            lastHead = tgNullIndex;
            bool other = false;
            for (tgUInt4 d = 0; d < 4 && !other; d++)
                if (d != domainOf(domain))
                    other = findFirst(owner, ownerTbl, tgDomain(static_cast<tgDomainEnum>(d))) != tgNullIndex;
            lastHead = tgNullIndex;
            if (!other)
                setHasProp(owner, ownerTbl, false);
        } else {
            setFlags(g, getFlags(g) | headFlag);
            lastHead = g;
            if (hashTbl)
                hashTbl->add(g);
        }
    } else {
        tgUInt4 p = findFirst(owner, ownerTbl, domain);
        while (p != tgNullIndex && getNext(p) != prop)
            p = getNext(p);
        if (p != tgNullIndex)
            nextCol.set(p, getNext(prop));
    }
    nextCol.set(prop, tgNullIndex);
}

void tgPropTbl::setOwners(tgUInt4 ownerTbl, tgUInt4 owner)
{
    for (tgUInt4 p = 0; p < numUsed; p++)
        if (!isDeleted(p) && getOwnerTbl(p) == ownerTbl)
            ownerCol.set(p, owner);
    resetLookup();
}

// ---------------------------------------------------------------- protocol

tgUInt4 tgPropTbl::beginCreate(tgUInt4 owner, tgUInt4 ownerTbl)
{
    tgUInt4 ts = getTimeStamp();
    tgDataTbl* t = getOwnerDataTbl(ownerTbl);
    if (t && !isConflicted() && dispatcher())
        dispatcher()->dispatchBeginCreateObservers(t, owner, ts);
    return ts;
}

void tgPropTbl::endCreate(tgUInt4 prop, tgUInt4 ts)
{
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchEndCreateObservers(this, prop, ts);
}

void tgPropTbl::setSlotType(tgUInt4 prop)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(0))
        setSlotBytes(prop, static_cast<tgUInt1>(tgcFirstPropType + getSubType(prop) - pt->getTypeBase()));
}

tgUInt4 tgPropTbl::preCreate(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name,
                             tgPropSubTypeEnum subtype)
{
    tgUInt4 p = alloc();
    nameCol.set(p, name);
    setFlags(p, static_cast<tgUInt2>((getFlags(p) & ~subTypeMask) | (tgUInt4(subtype) & subTypeMask)));
    addToOwner(p, owner, ownerTbl, domain);
    setSlotType(p);
    return p;
}

void tgPropTbl::postCreate(tgUInt4 prop, int undo)
{
    if (undo)
        saveUndo(prop, tgcCreatePropModType);
    tgDataTbl::postCreate(prop, 1);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostCreateObservers(this, prop);
}

void tgPropTbl::preModify(tgUInt4 prop, tgPropModTypeEnum modType, int undo)
{
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreModifyObservers(this, prop, modType, 0);
    tgDataTbl::preModify(prop);
    if (undo)
        saveUndo(prop, modType);
}

void tgPropTbl::postModify(tgUInt4 prop, tgPropModTypeEnum modType)
{
    tgDataTbl::postModify(prop);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPostModifyObservers(this, prop, modType, 0);
}

void tgPropTbl::setName(tgUInt4 prop, tgUInt8 name)
{
    preModify(prop, tgcSetNamePropModType, 1);
    nameCol.set(prop, name);
    postModify(prop, tgcSetNamePropModType);
}

void tgPropTbl::destroy(tgUInt4 prop, int undo)
{
    const tgUInt4 owner = getOwner(prop);
    const tgUInt4 ownerTbl = getOwnerTbl(prop);
    tgDataTbl* ot = getOwnerDataTbl(ownerTbl);
    const tgUInt4 ts = getTimeStamp();
    const tgDomain domain = getPropDomain(prop);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchBeginDestroyObservers(this, prop, ts);
    if (!isConflicted() && dispatcher())
        dispatcher()->dispatchPreDestroyObservers(this, prop);
    // Also removes what the property itself carries (its own properties).
    tgDataTbl::preDestroy(prop, domain, 1);
    if (undo)
        saveUndo(prop, tgcDestroyPropModType);
    removeFromOwner(prop);
    getPropSubTbl(getSubType(prop))->destroy(prop);
    free(prop);
    if (ot && !isConflicted() && dispatcher())
        dispatcher()->dispatchEndDestroyObservers(ot, owner, ts);
}

void tgPropTbl::destroy(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain)
{
    tgUInt4 p = findFirst(owner, ownerTbl, domain);
    while (p != tgNullIndex) {
        tgUInt4 n = getNext(p);
        destroy(p);
        p = n;
    }
}

// ---------------------------------------------------------------- undo

void tgPropTbl::saveUndo(tgUInt4 prop, tgUInt4 modType)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr) {
        database->setUndoMgr(new tgUndoMgr(database));
        return;
    }
    tgUndoData* data = mgr->recordChange(prop, propDataType, 0, static_cast<tgUInt2>(modType));
    if (!data)
        return;
    switch (modType) {
        case tgcCreatePropModType:
            break;
        case tgcDestroyPropModType:
            data->addUInt4(getSubType(prop));
            data->addUInt4(getOwner(prop));
            data->addUInt4(getOwnerTbl(prop));
            data->addUInt4(domainOf(getPropDomain(prop)));
            data->addUInt8(getName(prop));
            getPropSubTbl(getSubType(prop))->saveUndo(prop, modType, data);
            break;
        case tgcSetNamePropModType:
            data->addUInt8(getName(prop));
            break;
        case tgcMovePropModType:
        case tgcMoveAllPropModType:
            data->addUInt4(getOwner(prop));
            data->addUInt4(getOwnerTbl(prop));
            data->addUInt4(domainOf(getPropDomain(prop)));
            break;
        default:
            getPropSubTbl(getSubType(prop))->saveUndo(prop, modType, data);
            break;
    }
    mgr->validateUndoState();
}

void tgPropTbl::restoreUndo(tgUInt4 prop, tgUInt4 modType, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (modType) {
        case tgcCreatePropModType:
            if (isLive(prop))
                destroy(prop);
            break;
        case tgcDestroyPropModType: {
            tgUInt4 subtype = s->readUInt4();
            getPropSubTbl(subtype)->restoreUndo(prop, modType, mgr);
            break;
        }
        case tgcSetNamePropModType:
            setName(prop, s->readUInt8());
            break;
        case tgcMovePropModType:
        case tgcMoveAllPropModType: {
            tgUInt4 owner = s->readUInt4();
            tgUInt4 ownerTbl = s->readUInt4();
            tgDomain domain(static_cast<tgDomainEnum>(s->readUInt4() & 3));
            if (modType == tgcMovePropModType) {
                moveTo(prop, owner, ownerTbl, domain, this);
            } else {
                // One record per property moved by moveAll: back it goes,
                // again without notifications.
                saveUndo(prop, tgcMoveAllPropModType);
                removeFromOwner(prop);
                addToOwner(prop, owner, ownerTbl, domain);
            }
            break;
        }
        default:
            getPropSubTbl(getSubType(prop))->restoreUndo(prop, modType, mgr);
            break;
    }
}

// ---------------------------------------------------------------- persistence

tgUInt8 tgPropTbl::calcDiskSize() const { return tgDataTbl::calcDiskSize() + (size ? 4 + 16 : 0); }

void tgPropTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    tgDataTbl::writeData(loc, toc, s);
    if (!size)
        return;
    tgUInt4 flag = 0;
    // The database table may still be only in the file: load it, or its
    // flag would be written as clear.
    if (tgDataTbl* dbt = database->findDataTbl(database->getDatabaseTblSlot()))
        flag = dbt->getNumUsed() && (dbt->getFlags(0) & hasPropsFlag) ? 1 : 0;
    toc.startData(dbHasPropID, loc.offset - s);
    loc.writeUInt4(flag);
    toc.endData(dbHasPropID, loc.offset - s);
    if (tgSubDataTbl* e = getSubTbl(tgcEnumPropSubType))
        if (e->getSize())
            toc.addData(enumMarkID);
}

void tgPropTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgDataTbl::readData(toc, loc);
    // The chains of an owner's properties come from the file: every link
    // must name an entry of the table, no entry may be linked to twice and
    // no head at all, so that every walk from a head stays in the table and
    // ends.
    {
        std::vector<unsigned char> linked(numUsed, 0);
        for (tgUInt4 p = 0; p < numUsed; p++) {
            if (isDeleted(p))
                continue;
            const tgUInt4 n = getNext(p);
            if (n == tgNullIndex)
                continue;
            if (n >= numUsed || linked[n] || isHead(n))
                throw tgError(tgcCorruptedBaseTbl);
            linked[n] = 1;
        }
    }
    if (size) {
        tgUInt4 pos = toc.find(dbHasPropID);
        if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
            tgLongMapMemoryLoc at(loc.window, 0, loc.offset + toc.getOffset(pos));
            validateOffset(at);
            if (at.readUInt4()) {
                tgDataTbl* dbt = database->doGetDatabaseTbl();
                if (dbt && dbt->getNumUsed())
                    dbt->setFlags(0, dbt->getFlags(0) | hasPropsFlag);
            }
        }
    }
    upgrade();
}

void tgPropTbl::upgrade()
{
    const tgUInt4 own = database->getDatabaseTblSlot();
    const tgGenericIndexTbl<unsigned int>& tbls = ownerTblCol.getTbl();
    for (tgUInt4 p = tbls.find(own, 0, numUsed); p < numUsed; p = tbls.find(own, p + 1, numUsed))
        if (!isDeleted(p))
            ownerCol.set(p, 0);
    resetLookup();
}

void tgPropTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dataType, map);
    mapOneTblTypes(ownerCol, ownerTblCol, dataType, map);
    if (dataType == propDataType)
        mapOneTbl(nextCol, map);
    // Head keys (and with this table, head indexes) changed.
    resetLookup();
}

void tgPropTbl::remapObjectDataTypes(const tgUInt4* map)
{
    const tgUInt4 own = database->getDatabaseTblSlot();
    for (tgUInt4 p = 0; p < numUsed; p++) {
        if (isDeleted(p))
            continue;
        tgUInt4 t = getOwnerTbl(p);
        if (t != tgNullIndex && t != own)
            ownerTblCol.set(p, map[t]);
    }
    resetLookup();
}

int tgPropTbl::compress()
{
    int r = tgDataTbl::compress();
    if (r)
        resetLookup();
    return r;
}

void tgPropTbl::initDynamicData()
{
    tgDataTbl::initDynamicData();
    initHashTbl();
}

tgUInt8 tgPropTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDataTbl) + (hashTbl ? hashTbl->calcVMSize() : 0);
}

void tgPropTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    const tgUInt4 base = tgcFirstPropType - pageTbl->getTypeBase();
    fillSlots(pageTbl, [&](tgUInt4 p) { return static_cast<tgUInt1>(base + getSubType(p)); });
}

void tgPropTbl::validateObjectPageTbl(tgUInt4 k)
{
    if (tgObjectPageTbl* pt = findObjectPageTbl(k))
        initObjectPageTbl(pt);
}

}  // namespace Tesselgrid_4
