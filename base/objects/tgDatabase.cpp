#include "tgDatabase.h"

#include <cstring>

#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgDatabaseStrings.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgLongMapWindow.h"
#include "tgMemory.h"
#include "tgNameTbl.h"
#include "tgObject.h"
#include "tgSession.h"
#include "tgStaticVarMemory.h"
#include "tgStringTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"
#include "tgWriteCache.h"

namespace Tesselgrid_4 {

namespace {

// The process-wide registry: entries hold a database address, or (index of
// the next free entry) * 2 + 1 while free; free entries form a stack.
struct Registry {
    static constexpr tgUInt4 page = 1024;
    uintptr_t* entries = nullptr;
    tgUInt4 capacity = 0;
    tgUInt4 numUsed = 0;
    tgUInt4 numDeleted = 0;
    tgUInt4 firstDeleted = tgNullIndex;

    static bool isFree(uintptr_t e) { return (e & 1) != 0; }

    tgUInt4 add(tgDatabase* db)
    {
        tgUInt4 i;
        if (firstDeleted != tgNullIndex) {
            i = firstDeleted;
            firstDeleted = static_cast<tgUInt4>(entries[i] >> 1);
            numDeleted--;
        } else {
            if (numUsed == capacity) {
                entries = static_cast<uintptr_t*>(tgMemory::resize(entries, sizeof(uintptr_t) * (capacity + page)));
                capacity += page;
            }
            i = numUsed++;
        }
        entries[i] = reinterpret_cast<uintptr_t>(db);
        return i;
    }

    void remove(tgUInt4 i)
    {
        entries[i] = (uintptr_t(firstDeleted) << 1) | 1;
        firstDeleted = i;
        numDeleted++;
    }

    tgDatabase* get(tgUInt4 i) const
    {
        return i < numUsed && !isFree(entries[i]) ? reinterpret_cast<tgDatabase*>(entries[i]) : nullptr;
    }

    // Drops free entries at the end, relinks the others in index order (the
    // highest becomes the head) and shrinks the storage to the pages in use.
    void minimize()
    {
        while (numUsed && isFree(entries[numUsed - 1]))
            numUsed--;
        firstDeleted = tgNullIndex;
        numDeleted = 0;
        for (tgUInt4 i = 0; i < numUsed; i++) {
            if (isFree(entries[i])) {
                entries[i] = (uintptr_t(firstDeleted) << 1) | 1;
                firstDeleted = i;
                numDeleted++;
            }
        }
        tgUInt4 cap = (numUsed + page - 1) / page * page;
        if (cap != capacity) {
            entries = static_cast<uintptr_t*>(tgMemory::resize(entries, sizeof(uintptr_t) * cap));
            capacity = cap;
        }
    }
};

Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

// The registry's memory, in the session's figure.
class tgBaseStaticVarMemory : public tgStaticVarMemoryBase {
public:
    tgUInt8 calcVMSize() const override
    {
        return sizeof(Registry) + sizeof(uintptr_t) * tgUInt8(registry().capacity);
    }
};

const tgBaseStaticVarMemory registryMemory;

}  // namespace

tgInt4 tgDatabase::s_allDatabasesArePreconditioned = 0;
const int tgDatabase::networkByteOrder = tgDatabase::initByteOrder();
tgDatabase::StartInitFunc tgDatabase::s_startInitFunc = nullptr;
tgDatabase::EndInitFunc tgDatabase::s_endInitFunc = nullptr;

tgUInt4 tgDatabase::dtIndexMap[numDBTypes][numBaseDataTypes] = {
#define TG_DT_ROW {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, tgNullIndex, tgNullIndex, tgNullIndex, tgNullIndex, \
                   tgNullIndex, tgNullIndex, tgNullIndex, tgNullIndex, tgNullIndex, tgNullIndex}
    TG_DT_ROW, TG_DT_ROW, TG_DT_ROW, TG_DT_ROW, TG_DT_ROW, TG_DT_ROW,
#undef TG_DT_ROW
};

tgDatabase::tgDatabase(tgUInt4 builtInSlots, tgUInt4 listedApart, const tgUInt8* builtInIDs, tgUInt4 type,
                       char mode)
    : slots(nullptr), dbTbl(nullptr), undoMgr(nullptr), createTime(::time(nullptr)), lastReadTime(0),
      lastSaveTime(0), fileWriteTime(0), registryIndex(tgNullIndex), numSlots(builtInSlots),
      numBuiltIn(builtInSlots), numListedApart(listedApart), dbTblSlot(tgNullIndex), flags(0), flags2(0),
      timeStamp(0), type(static_cast<tgUInt2>(type)), schemaRev(0xFFFF), dataModelRev(0xFFFF),
      timeStampIncrement(1), mode(mode), dynamicDataTimeStamp(0), dynamicDataFlag(0)
{
    // The column tables reach their database's string services through
    // these (they lie below the database).
    static const bool stringHooksInstalled = [] {
        tgDatabaseStrings::install(
            {[](tgDatabase* db, tgStringAccessor* a) { db->registerStringAccessor(a); },
             [](tgDatabase* db, tgNameAccessor* a) { db->registerNameAccessor(a); },
             [](const tgDatabase* db, bool writing) {
                 return writing ? db->hasWideStringsForWrite() : db->hasWideStringsOnDisk();
             },
             [](tgDatabase* db) { db->postStringCompression(); }, [](tgDatabase* db) { db->postNameCompression(); }});
        return true;
    }();
    (void)stringHooksInstalled;
    if (numSlots) {
        slots = static_cast<tgUInt8*>(tgMemory::get(sizeof(tgUInt8) * numSlots));
        std::memset(slots, 0, sizeof(tgUInt8) * numSlots);
    }
    map.setDatabase(this, builtInIDs, builtInSlots);
    try {
        registryIndex = registry().add(this);
    } catch (...) {
        tgMemory::free(slots);
        throw;
    }
}

tgDatabase::~tgDatabase()
{
    removeFromPartials();
    try {
        cleanupReadFile(true);
    } catch (...) {
    }
    // Caches still out (a save that never finished) go back to their
    // tables before the tables go.
    for (tgUInt4 s = 0; s < numWriteCaches; s++)
        delete writeCaches[s];
    delete[] writeCaches;
    destroyTbls();
    destroyAppObjectDefMap();
    destroyFeatureTbls();
    destroyStringTbls();
    tgMemory::free(slots);
    delete undoMgr;
    registry().remove(registryIndex);
}

void tgDatabase::destroyTbls()
{
    for (tgUInt4 s = 0; s < numSlots; s++) {
        if (tgDataTbl* t = getDataTbl(s))
            delete t;
        slots[s] = 0;
    }
    dbTbl = nullptr;
    // The reference lists it indexed went with the tables.
    destroyAppRefMap();
}

void tgDatabase::setUndoMgr(tgUndoMgr* mgr)
{
    if (mgr != undoMgr)
        delete undoMgr;
    undoMgr = mgr;
}

// ---------------------------------------------------------------- slots

void tgDatabase::growSlots(tgUInt4 from, tgUInt4 to)
{
    slots = static_cast<tgUInt8*>(tgMemory::resize(slots, sizeof(tgUInt8) * to));
    for (tgUInt4 s = from; s < to; s++) {
        slots[s] = 0;
        tgUInt4 e = toc.find(map.getDataID(s));
        if (map.getDataID(s) && e != tgNullIndex && toc.getSize(e) != 0)
            slots[s] |= onDiskBit;
    }
    numSlots = to;
}

void tgDatabase::setDataTblPtr(tgUInt4 slot, tgDataTbl* t)
{
    slots[slot] = (slots[slot] & slotFlagBits) | static_cast<tgUInt8>(reinterpret_cast<uintptr_t>(t));
}

tgUInt4 tgDatabase::addDataTbl(tgInt4 key, tgUInt8 dataID)
{
    tgUInt4 slot = map.alloc(key, dataID);
    tgUInt4 e = toc.find(dataID);
    if (e != tgNullIndex && toc.getSize(e) != 0)
        slots[slot] |= onDiskBit;
    return slot;
}

void tgDatabase::freeDataTbl(tgUInt4 slot)
{
    map.free(slot);
    slots[slot] &= ~onDiskBit;
}

void tgDatabase::destroyDataTbl(tgUInt4 slot)
{
    toc.removeData(map.getDataID(slot));
    freeDataTbl(slot);
    tgDataTbl* t = getDataTbl(slot);
    if (t == dbTbl) {
        dbTbl = nullptr;
        dbTblSlot = tgNullIndex;
    }
    delete t;
    slots[slot] &= slotFlagBits;
}

tgDataTbl* tgDatabase::createDataTbl(tgUInt4 slot, tgUInt4 key)
{
    if (tgDataTbl* t = getDataTbl(slot))
        return t;
    tgDataTbl* t = allocSlotTbl(slot, key);
    if (t && !getDataTbl(slot))
        setDataTblPtr(slot, t);
    // A table still in the database's file is read on first use.
    if (readWindow && isOnDisk(slot) && getDataTbl(slot)) {
        readDataTbl(slot, readWindow);
        if (tgDataTbl* read = getDataTbl(slot)) {
            read->postRead();
            readWindow->unmap();
        }
    }
    return getDataTbl(slot);
}

tgDataTbl* tgDatabase::findDataTbl(tgUInt4 slot)
{
    if (slot >= numSlots)
        return nullptr;
    if (tgDataTbl* t = getDataTbl(slot))
        return t;
    return isOnDisk(slot) ? createDataTbl(slot) : nullptr;
}

tgDataTbl* tgDatabase::doGetDatabaseTbl()
{
    if (dbTbl && dbTblSlot != tgNullIndex)
        return dbTbl;
    // A database read from a file keeps the slot its database table had.
    if (!dbTbl && dbTblSlot != tgNullIndex) {
        dbTbl = createDataTbl(dbTblSlot, tgNullIndex);
        return dbTbl;
    }
    tgUInt4 slot = addDataTbl(tgDataTblMap::unusedKey, databaseTblID);
    dbTblSlot = slot;
    if (dbTbl) {
        setDataTblPtr(slot, dbTbl);
        static_cast<tgDatabaseTbl*>(dbTbl)->setSlot(slot);
    } else {
        dbTbl = createDataTbl(slot, tgNullIndex);
    }
    return dbTbl;
}

void tgDatabase::updateDataID(tgUInt4 slot, tgUInt8 oldID, tgUInt8 newID)
{
    toc.updateData(oldID, newID);
    map.setDataID(slot, newID);
    if (tgDataTbl* t = getDataTbl(slot))
        t->setId(newID);
}

void tgDatabase::ignoreDiskDataTbl(tgUInt4 slot) { toc.removeData(map.getDataID(slot)); }

void tgDatabase::preAllocate(tgType t, tgUInt4 n)
{
    const tgObjectV* v = tgObjectV::get(static_cast<tgUInt4>(static_cast<tgTypeEnum>(t)));
    if (v->dataTblIndex >= numSlots)
        return;
    createDataTbl(v->dataTblIndex)->preAllocate(n, v->subTblIndex);
}

void tgDatabase::preAllocate(tgUInt4 slot, tgUInt4 n) { createDataTbl(slot)->preAllocate(n); }

void tgDatabase::setRightSize()
{
    for (tgUInt4 s = 0; s < numSlots; s++) {
        tgDataTbl* t = findDataTbl(s);
        if (t && t->getSize() != t->getNumUsed())
            t->setRightSize(t->getNumUsed());
    }
}

void tgDatabase::compressData()
{
    for (tgUInt4 s = 0; s < numSlots; s++)
        if (tgDataTbl* t = getDataTbl(s))
            t->compress();
}

tgObject* tgDatabase::getObject() { return doGetDatabaseTbl()->getObject(0); }

void tgDatabase::saveDBState()
{
    tgUndoData* data = undoMgr->getSaveStack()->getData();
    data->addUInt4(flags);
    data->addUInt4(timeStamp);
    data->addUInt4(numSlots);
    for (tgUInt4 s = 0; s < numSlots; s++) {
        tgDataTbl* t = getDataTbl(s);
        data->addUInt4(t ? t->getTimeStamp() : 0);
    }
}

void tgDatabase::restoreDBState()
{
    tgUndoStack* r = undoMgr->getRestoreStack();
    restoreUndoFlags(r->readUInt4());
    timeStamp = r->readUInt4();
    tgUInt4 n = r->readUInt4();
    for (tgUInt4 s = 0; s < n; s++) {
        tgUInt4 ts = r->readUInt4();
        if (tgDataTbl* t = getDataTbl(s))
            t->setTimeStamp(ts);
    }
}

tgUndoTable* tgDatabase::getUndoTable(tgUInt4 slot) { return findDataTbl(slot); }

tgUndoTable* tgDatabase::getDatabaseUndoTable() { return doGetDatabaseTbl(); }

bool tgDatabase::isDatabaseTbl(const tgDataTbl* t)
{
    if (!t)
        return false;
    if (t->getDataType() == tgNullIndex)
        return true;
    const tgDatabase* d = t->getDatabase();
    return d && d->dbTblSlot != tgNullIndex && d->getDataTbl(d->dbTblSlot) == t;
}

tgDatabase* tgDatabase::ofDatabaseHandle(const tgObject* database)
{
    if (!database || !database->isValid())
        throw tgError(tgcInvalidDatabase);
    tgDataTbl* t = database->getDataTbl();
    if (!t)
        throw tgError(tgcInvalidDatabase);
    tgDatabase* db = t->getDatabase();
    if (!db)
        throw tgError(tgcDeletedDatabase);
    if (!isDatabaseTbl(t))
        throw tgError(tgcInvalidDatabase);
    return db;
}

void tgDatabase::getDataTypeName(tgUInt4 slot, tgString& name) const
{
    tgUInt4 dt = slot < numBuiltIn ? slot : static_cast<tgUInt4>(map.getKey(slot));
    // Extension keys such as the database table's (all ones) name no object
    // type; converting them to the enumeration would be undefined.
    if (dt >= tgType::numTypes) {
        name = "";
        return;
    }
    name = tgType(static_cast<tgTypeEnum>(dt)).getName();
    tgUInt4 len = name.getLength();
    static const char suffix[] = "DataType";
    const tgUInt4 sl = sizeof(suffix) - 1;
    if (len >= sl && std::strcmp((const char*)name + len - sl, suffix) == 0)
        name.getBuffer()[len - sl] = '\0';
}

void tgDatabase::reset(int)
{
    if (dbTbl)
        dbTbl->clear();
    for (tgUInt4 s = 0; s < numSlots; s++) {
        tgDataTbl* t = getDataTbl(s);
        if (t && t != dbTbl) {
            delete t;
            slots[s] = 0;
        }
    }
    if (dbTblSlot != tgNullIndex)
        slots[dbTblSlot] = 0;
    dbTblSlot = tgNullIndex;
    removeFromPartials();
    cleanupReadFile(true);
    pendingTOC.reset();
    map.reset();
    destroyAppObjectDefMap();
    // The string and name tables go with the tables that refer to them.
    destroyFeatureTbls();
    destroyStringTbls();
    wideStringsOnDisk = false;
    toc.reset();
    timeStamp = 0;
    flags &= ~modifiedFlag;
    flags2 &= ~noOverwriteCheckFlag;
    if (undoMgr && undoMgr->isUsable()) {
        undoMgr->reset();
        flags |= resetInUndoFlag;
    } else if (undoMgr) {
        undoMgr->reset();
    }
    lastReadTime = 0;
    fileWriteTime = 0;
}

void tgDatabase::initDynamicData()
{
    // Everything readers would otherwise build on first use: the database
    // object's table, the look-ups of the table of contents and of the
    // string and name tables, and each table's own.
    doGetDatabaseTbl();
    toc.initDynamicData();
    if (tgStringTbl* t = stringTbl)
        t->initDynamicData();
    if (tgNameTbl* t = nameTbl)
        t->initDynamicData();
    for (tgUInt4 s = 0; s < numSlots; s++)
        if (tgDataTbl* t = findDataTbl(s))
            t->initDynamicData();
}

tgUInt8 tgDatabase::calcVMSize() const
{
    tgUInt8 n = map.calcVMSize() + 24 * tgUInt8(toc.getCapacity()) + sizeof(*this) + 8 * tgUInt8(numSlots);
    for (tgUInt4 s = 0; s < numSlots; s++)
        if (tgDataTbl* t = getDataTbl(s))
            n += t->calcVMSize();
    return n;
}

void tgDatabase::minimizeVM()
{
    for (tgUInt4 s = 0; s < numSlots; s++)
        if (tgDataTbl* t = getDataTbl(s))
            t->minimizeVM();
}

// ---------------------------------------------------------------- collections on the database object

tgUInt4 tgDatabase::getCollCount(const tgBaseCollection& c) const
{
    tgBaseIter it(c);
    tgUInt4 n = 0;
    while (it.getNext())
        n++;
    return n;
}

bool tgDatabase::isCollEmpty(const tgBaseCollection& c) const
{
    tgBaseIter it(c);
    return it.getPosition() == tgNullIndex;
}

bool tgDatabase::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    tgBaseCollection::checkHandle(obj);
    const tgDataTbl* t = obj->getDataTbl();
    if (t->getDataType() != c.getSlot() || obj->getPageDatabase() != this)
        return false;
    tgUInt4 index = obj->getIndex();
    tgBaseIter it(c);
    while (const tgObject* o = it.getNext())
        if (o->getDataTbl() == t && o->getIndex() == index)
            return true;
    return false;
}

void tgDatabase::getIterFirst(tgBaseIter& it) const { it.setPosition(tgNullIndex); }

// ---------------------------------------------------------------- mode and purge

void tgDatabase::verifyMode(char newMode, const tgString& fileName) const
{
    if (newMode == mode)
        return;
    const tgString& kind = tgDBType(static_cast<tgDBTypeEnum>(type)).getName();
    if (newMode == 'a' && mode == 'A')
        throw tgError(142, (const char*)kind, 'A', 'a');
    if (mode == 'r' && (newMode == 'a' || newMode == 'w' || newMode == 'A')) {
        tgFile file(fileName);
        if (file.exists() && !file.isWritable())
            throw tgError(3, (const char*)fileName);
    }
    if (mode == 'r' && (newMode == 'a' || newMode == 'A') && !(flags2 & noOverwriteCheckFlag) && lastReadTime != 0) {
        tgFile file(fileName);
        if (file.exists() && file.getLastWriteTime() > fileWriteTime)
            throw tgError(166, (const char*)kind, mode, newMode);
    }
    // The features of a file of a newer data model may forbid the new mode.
    verifyOpenOperation(newMode);
}

void tgDatabase::validatePurge() const
{
    if (flags2 & notifyingFlag) {
        tgString name;
        getDatabaseName(name);
        throw tgError(261, (const char*)name);
    }
}

void tgDatabase::purge()
{
    flags |= purgingFlag;
    try {
        prePurge();
    } catch (...) {
        flags &= ~purgingFlag;
        throw;
    }
    delete this;
    // Memory of the map windows' reserve that the database's files used is
    // taken back now (the reserve exists only once the base is started; the
    // database is gone already, so nothing is thrown from here).
    if (tgSessionData::isInitialized() && tgLongMapWindow::isMemBufferUtilized()) {
        tgSessionData::get();
        tgSessionData::minimizeSessionVM();
        tgLongMapWindow::refillMemBuffer();
    }
}

// ---------------------------------------------------------------- registry

tgUInt4 tgDatabase::getRegistrySize() { return registry().numUsed; }

tgDatabase* tgDatabase::getRegistered(tgUInt4 i) { return registry().get(i); }

void tgDatabase::minimizeStaticVM() { registry().minimize(); }

bool tgDatabase::hasOpenDatabaseWithUndo()
{
    for (tgUInt4 i = 0; i < getRegistrySize(); i++)
        if (tgDatabase* db = getRegistered(i))
            if (db->undoMgr && db->undoMgr->isUsable())
                return true;
    return false;
}

bool tgDatabase::doesConflictExist()
{
    for (tgUInt4 i = 0; i < getRegistrySize(); i++)
        if (tgDatabase* db = getRegistered(i))
            if (db->flags2 & appDefConflictFlag)
                return true;
    return false;
}

tgUInt4 tgDatabaseCollection::getCount() const
{
    tgUInt4 n = 0;
    for (tgUInt4 i = 0; i < tgDatabase::getRegistrySize(); i++)
        if (tgDatabase* db = tgDatabase::getRegistered(i))
            n += db->getType() == type;
    return n;
}

bool tgDatabaseCollection::isEmpty() const { return getCount() == 0; }

bool tgDatabaseCollection::includes(const tgObject* obj) const { return obj->getPageDatabase()->getType() == type; }

tgObject* tgDatabaseIter::getNext()
{
    while (next < tgDatabase::getRegistrySize()) {
        tgDatabase* db = tgDatabase::getRegistered(next++);
        if (db && db->getType() == type)
            return db->getObject();
    }
    return nullptr;
}

}  // namespace Tesselgrid_4
