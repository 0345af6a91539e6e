#include "tgAppObject.h"

#include "tgAppDataTbl.h"
#include "tgAppObjectDef.h"
#include "tgBaseObservers.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgFileItems.h"
#include "tgLongMapMemoryLoc.h"
#include "tgObjectPage.h"
#include "tgObserverDispatcher.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

tgObserverDispatcher<tgAppObject>* dispatcher() { return tgObserverDispatcher<tgAppObject>::ptr(); }

// Notifications are off while a definition table drops conflicting data.
bool notifying(const tgDatabase* db)
{
    return (db->getFlags2() & tgDatabase::appDefConflictFlag) == 0 && dispatcher();
}

// The compaction of a table of application objects in progress.
struct Renumbering {
    const tgAppObjectTbl* tbl = nullptr;
    bool ownDone = false;
};
thread_local Renumbering renumbering;

}  // namespace

// ================================================================ table

tgAppObjectTbl::tgAppObjectTbl(tgDatabase* db, tgUInt4 dataTblIndex, tgUInt4 defIndex)
    : tgDataTbl(db, dataTblIndex, tgType(tgcAppObjectType), db->getSlotDataID(dataTblIndex), &entries, 1,
                tgDomain(tgcNoDomain), 1, 0),
      dataTblIndex(dataTblIndex), defIndex(defIndex)
{
    addMemTbl(entries, entryID, tgColumn::stored);
    // Undo records name the table by its slot: a slot freed by removing the
    // table must not be handed to another table that would then receive
    // them.
    tblFlags |= keepSlotTblFlag;
}

tgAppObjectTbl::~tgAppObjectTbl() {}

const tgAppObjectTbl* tgAppObjectTbl::getRenumbered() { return renumbering.tbl; }

void tgAppObjectTbl::defragment(int force)
{
    const Renumbering outer = renumbering;
    renumbering = Renumbering{this, false};
    try {
        tgDataTbl::defragment(force);
    } catch (...) {
        renumbering = outer;
        throw;
    }
    renumbering = outer;
}

void tgAppObjectTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    if (dataType != appObjectDataType || !renumbering.tbl) {
        tgDataTbl::postDefragment(dataType, map);
        return;
    }
    if (renumbering.tbl == this) {
        // The database passes the renumbering on to every table, this one
        // included: its entries moved once.
        if (!renumbering.ownDone) {
            renumbering.ownDone = true;
            tgDataTbl::postDefragment(dataType, map);
        }
        return;
    }
    // This table's own columns carry the same data type: only pointers into
    // the compacted table are renumbered.
    if (tgAppDataTbl* a = getAppDataTbl())
        a->postDefragment(dataType, map);
}

bool tgAppObjectTbl::hasLiveEntry() const { return numUsed != numDeleted; }

tgUInt4 tgAppObjectTbl::getNumLive() const { return numUsed - numDeleted; }

tgUInt4 tgAppObjectTbl::create()
{
    const tgUInt4 t = getTimeStamp();
    tgDataTbl* dbt = database->doGetDatabaseTbl();
    const bool notify = notifying(database);
    if (notify)
        dispatcher()->dispatchBeginCreateObservers(dbt, 0, t);
    tgUInt4 i = alloc();
    if (tgObjectPageTbl* pt = findObjectPageTbl(0))
        setSlotBytes(i, static_cast<tgUInt1>(tgcAppObjectType - pt->getTypeBase()));
    postCreate(i, 1);
    saveUndo(i, createdUndo);
    if (notify) {
        dispatcher()->dispatchPostCreateObservers(this, i);
        dispatcher()->dispatchEndCreateObservers(this, i, t);
    }
    return i;
}

void tgAppObjectTbl::destroy(tgUInt4 index)
{
    const tgUInt4 t = getTimeStamp();
    const bool notify = notifying(database);
    if (notify) {
        dispatcher()->dispatchBeginDestroyObservers(this, index, t);
        dispatcher()->dispatchPreDestroyObservers(this, index);
    }
    preDestroy(index, 1);
    saveUndo(index, destroyedUndo);
    free(index);
    if (notify)
        dispatcher()->dispatchEndDestroyObservers(database->doGetDatabaseTbl(), 0, t);
}

void tgAppObjectTbl::saveUndo(tgUInt4 index, tgUInt4 kind)
{
    tgUndoMgr* mgr = database->getUndoMgr();
    if (!mgr) {
        database->setUndoMgr(new tgUndoMgr(database));
        return;
    }
    mgr->recordChange(index, getUndoNumber(), 0, static_cast<tgUInt2>(kind));
}

void tgAppObjectTbl::restoreUndo(tgUInt4 index, tgUInt4 kind, tgUndoMgr*)
{
    if (kind == createdUndo) {
        if (isLive(index))
            destroy(index);
    } else if (kind == destroyedUndo) {
        create();
    }
}

// ================================================================ objects

tgAppObject* tgAppObject::create(tgObject* db, tgAppObjectDef* def)
{
    tgAppObjectDef::validate(def);
    tgDatabase* d = tgAppObjectDef::validateDatabase(db);
    tgAppObjectTbl* t = d->getAppObjectTbl(def->getDefIndex(), 1);
    return static_cast<tgAppObject*>(t->getObject(t->create()));
}

void tgAppObject::destroy()
{
    if (!isValid() || getTypeNumber() != tgcAppObjectType)
        throw tgError(tgcInvalidAppObject, invalidArg);
    getDataTbl()->destroy(getIndex());
}

tgAppObjectDef* tgAppObject::getAppObjectDef() const
{
    if (!isValid() || getTypeNumber() != tgcAppObjectType)
        throw tgError(tgcInvalidAppObject, invalidArg);
    const tgAppObjectTbl* t = static_cast<const tgAppObjectTbl*>(getDataTbl());
    return tgAppObjectDef::getFromIndex(t->getDefIndex());
}

// ================================================================ collections

tgAppObjectCollection::tgAppObjectCollection(const tgObject* obj, const tgAppObjectDef* def)
    : db(nullptr), defIndex(tgNullIndex)
{
    if (!obj || !obj->isValid())
        throw tgError(tgcInvalidObject, invalidArg);
    tgAppObjectDef::validate(def);
    db = obj->getPageDatabase();
    defIndex = def->getDefIndex();
}

tgAppObjectTbl* tgAppObjectCollection::getTbl() const { return db->getAppObjectTbl(defIndex, 0); }

tgUInt4 tgAppObjectCollection::getCount() const
{
    tgAppObjectTbl* t = getTbl();
    return t ? t->getNumLive() : 0;
}

bool tgAppObjectCollection::includes(const tgAppObject* obj) const
{
    if (!obj || !obj->isValid() || obj->getTypeNumber() != tgcAppObjectType)
        return false;
    const tgAppObjectTbl* t = static_cast<const tgAppObjectTbl*>(obj->getDataTbl());
    return t->getDatabase() == db && t->getDefIndex() == defIndex;
}

tgAppObjectIter::tgAppObjectIter(const tgAppObjectCollection& c)
    : db(c.getDatabase()), defIndex(c.getDefIndex()), tbl(c.getTbl()), next(0)
{
}

tgAppObjectIter::tgAppObjectIter(const tgAppObjectIter& other)
    : db(other.db), defIndex(other.defIndex), tbl(db->getAppObjectTbl(defIndex, 0)), next(other.next)
{
}

tgAppObjectIter& tgAppObjectIter::operator=(const tgAppObjectIter& other)
{
    if (this != &other) {
        db = other.db;
        defIndex = other.defIndex;
        tbl = db->getAppObjectTbl(defIndex, 0);
        next = other.next;
    }
    return *this;
}

void tgAppObjectIter::reset(const tgAppObjectCollection& c)
{
    db = c.getDatabase();
    defIndex = c.getDefIndex();
    tbl = c.getTbl();
    next = 0;
}

tgAppObject* tgAppObjectIter::getNext()
{
    if (!tbl)
        return nullptr;
    while (next < tbl->getNumUsed()) {
        tgUInt4 i = next++;
        if (!tbl->isDeleted(i))
            return static_cast<tgAppObject*>(tbl->getObject(i));
    }
    return nullptr;
}

// ================================================================ the database's side

tgAppObjectDefMap* tgDatabase::createAppObjectDefMap()
{
    if (!appObjectDefMap)
        appObjectDefMap = new tgAppObjectDefMap(this);
    return appObjectDefMap;
}

void tgDatabase::destroyAppObjectDefMap()
{
    delete appObjectDefMap;
    appObjectDefMap = nullptr;
}

void tgDatabase::setSlotDataID(tgUInt4 slot, tgUInt8 dataID)
{
    map.setDataID(slot, dataID);
    if (tgDataTbl* t = getDataTbl(slot))
        t->setId(dataID);
}

tgDataTbl* tgDatabase::allocSlotTbl(tgUInt4 slot, tgUInt4 key)
{
    if (key != static_cast<tgUInt4>(tgDataTblMap::appKey))
        return allocDataTbl(slot, key);
    const tgUInt4 defIndex = appObjectDefMap ? appObjectDefMap->findDefIndex(slot) : tgNullIndex;
    tgDataTbl* t = new tgAppObjectTbl(this, slot, defIndex);
    setDataTblPtr(slot, t);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

tgUInt4 tgDatabase::addAppObjectTbl(tgUInt4 defIndex)
{
    tgAppObjectDefTbl* defs = tgAppObjectDefTbl::get();
    tgString name;
    defs->getName(defIndex, name);
    tgAppObjectDefMap* m = createAppObjectDefMap();
    const tgUInt8 ref = createStringTbl()->add(name);
    const tgUInt4 slot = addDataTbl(tgDataTblMap::appKey, ref | (tgUInt8(1) << 63));
    m->set(defIndex, ref, slot);
    return slot;
}

tgAppObjectTbl* tgDatabase::getAppObjectTbl(tgUInt4 defIndex, int create)
{
    if (!appObjectDefMap && !create)
        return nullptr;
    tgUInt4 slot = appObjectDefMap ? appObjectDefMap->getDataTblIndex(defIndex) : tgNullIndex;
    if (slot == tgNullIndex || slot >= numSlots) {
        if (!create)
            return nullptr;
        slot = addAppObjectTbl(defIndex);
    }
    if (!getDataTbl(slot) && !create && !isOnDisk(slot))
        return nullptr;
    tgDataTbl* t = createDataTbl(slot, static_cast<tgUInt4>(tgDataTblMap::appKey));
    tgAppObjectTbl* at = dynamic_cast<tgAppObjectTbl*>(t);
    if (at)
        at->setDefIndex(defIndex);
    return at;
}

void tgDatabase::destroyAppObjectTbl(tgUInt4 defIndex)
{
    if (!appObjectDefMap)
        return;
    const tgUInt4 slot = appObjectDefMap->getDataTblIndex(defIndex);
    if (slot == tgNullIndex || slot >= numSlots)
        return;
    destroyDataTbl(slot);
    appObjectDefMap->setDataTblIndex(defIndex, tgNullIndex);
}

bool tgDatabase::hasAppObject(tgUInt4 defIndex) const
{
    if (!appObjectDefMap)
        return false;
    const tgUInt4 slot = appObjectDefMap->getDataTblIndex(defIndex);
    if (slot == tgNullIndex || slot >= numSlots)
        return false;
    if (const tgDataTbl* t = getDataTbl(slot))
        return t->getNumUsed() != t->getNumDeleted();
    return isOnDisk(slot);
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

// ================================================================ item 9

tgUInt8 tgDatabase::calcAppObjectDefItemSize() const
{
    return appObjectDefMap ? appObjectDefMap->calcDiskSize() + 8 : 0;
}

void tgDatabase::writeAppObjectDefItem(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base)
{
    if (!appObjectDefMap)
        return;
    loc.align(4);
    newTOC.startData(tgDatabaseItem::appObjectDefs, loc.offset - base);
    appObjectDefMap->write(loc);
    newTOC.endData(tgDatabaseItem::appObjectDefs, loc.offset - base);
}

bool tgDatabase::hasDamagedAppData() const
{
    if (toc.find(tgDatabaseItem::appConsistent) != tgNullIndex)
        return false;
    for (tgUInt4 s = numBuiltIn; s < numSlots; s++)
        if (map.getKey(s) == tgDataTblMap::appKey)
            return true;
    return false;
}

void tgDatabase::readAppDataRelatedTbls()
{
    for (tgUInt4 s = numBuiltIn; s < numSlots; s++)
        if (map.getKey(s) == tgDataTblMap::appKey && isOnDisk(s) && !getDataTbl(s))
            createDataTbl(s, static_cast<tgUInt4>(tgDataTblMap::appKey));
}

void tgDatabase::readAppObjectDefItem(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc)
{
    // The mark of damaged application data follows the file.
    if (hasDamagedAppData())
        flags2 |= damagedAppDataFlag;
    else
        flags2 &= ~damagedAppDataFlag;
    const tgUInt4 pos = diskTOC.find(tgDatabaseItem::appObjectDefs);
    if (pos == tgNullIndex || diskTOC.getOffset(pos) == tgNullIndex8)
        return;
    tgLongMapMemoryLoc at(loc.window, 0, loc.offset + diskTOC.getOffset(pos));
    delete appObjectDefMap;
    appObjectDefMap = nullptr;
    tgAppObjectDefMap* m = createAppObjectDefMap();
    m->read(at, diskTOC.getSize(pos));
    // Tables the running kind numbers differently follow their new slots.
    if (const tgUInt4* translation = map.getTranslation())
        m->remapObjectDataTypes(translation, map.getTranslationSize());
    m->validateDataIDs();
    for (tgUInt4 s = numBuiltIn; s < numSlots; s++) {
        if (map.getKey(s) != tgDataTblMap::appKey || getDataTbl(s))
            continue;
        const tgUInt4 e = toc.find(map.getDataID(s));
        if (e != tgNullIndex && toc.getSize(e) != 0)
            slots[s] |= onDiskBit;
        else
            slots[s] &= ~onDiskBit;
    }
}

}  // namespace Tesselgrid_4
