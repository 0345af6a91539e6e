#include "tgAppObjectDef.h"

#include "tgAppObject.h"
#include "tgDatabase.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgObjectPage.h"
#include "tgSession.h"
#include "tgString.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

bool isLiveOfType(const tgObject* obj, tgUInt4 type)
{
    return obj && obj->isValid() && obj->getTypeNumber() == type;
}

}  // namespace

// ================================================================ definition table

tgAppObjectDefTbl::tgAppObjectDefTbl(tgSessionData* session)
    : tgDataTbl(session, sessionSlot, tgType(tgcAppObjectDefType), tocID, &nameCol, 1, tgDomain(tgcNoDomain), 1, 0),
      nameCol(session)
{
    nameCol.setStringTbl(session->createStringTbl());
    addMemTbl(nameCol, 512, tgColumn::stored);
    flagWords.defineFlags(512, 0, 1);
}

tgAppObjectDefTbl::~tgAppObjectDefTbl() {}

tgAppObjectDefTbl* tgAppObjectDefTbl::get()
{
    return static_cast<tgAppObjectDefTbl*>(tgSessionData::get()->createDataTbl(sessionSlot, sessionSlot));
}

tgAppObjectDefTbl* tgAppObjectDefTbl::findTbl()
{
    // Before start-up there is no session, hence no table: nothing to find
    // rather than an error.
    tgSessionData* s = tgSessionData::sData;
    if (!s && !tgSessionData::isInitialized())
        return nullptr;
    if (!s)
        s = tgSessionData::get();
    return static_cast<tgAppObjectDefTbl*>(s->findDataTbl(sessionSlot));
}

tgUInt4 tgAppObjectDefTbl::create(const tgString& name, int fromFile)
{
    tgUInt4 i = alloc();
    nameCol.set(i, nameCol.getStringTbl()->add(name));
    setFlags(i, static_cast<tgUInt2>(fromFile ? 0 : madeByGetFlag));
    if (findObjectPageTbl(0))
        setSlotBytes(i, static_cast<tgUInt1>(tgcAppObjectDefType - findObjectPageTbl(0)->getTypeBase()));
    postCreate(i, 0);
    return i;
}

tgUInt4 tgAppObjectDefTbl::find(const tgString& name) const
{
    tgUInt8 ref = nameCol.getStringTbl()->find(name);
    if (ref == tgNullIndex8)
        return tgNullIndex;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (!isDeleted(i) && nameCol.get(i) == ref)
            return i;
    return tgNullIndex;
}

void tgAppObjectDefTbl::getName(tgUInt4 i, tgString& name) const
{
    name = nameCol.getStringTbl()->getText(nameCol.get(i));
}

// ================================================================ definitions

tgAppObjectDef* tgAppObjectDef::getFromIndex(tgUInt4 defIndex)
{
    return static_cast<tgAppObjectDef*>(tgAppObjectDefTbl::get()->getObject(defIndex));
}

tgAppObjectDef* tgAppObjectDef::find(const tgString& name)
{
    tgAppObjectDefTbl* t = tgAppObjectDefTbl::findTbl();
    if (!t)
        return nullptr;
    tgUInt4 i = t->find(name);
    return i == tgNullIndex ? nullptr : static_cast<tgAppObjectDef*>(t->getObject(i));
}

tgAppObjectDef* tgAppObjectDef::get(const tgString& name)
{
    tgAppObjectDefTbl* t = tgAppObjectDefTbl::get();
    tgUInt4 i = t->find(name);
    if (i == tgNullIndex)
        i = t->create(name, 0);
    return static_cast<tgAppObjectDef*>(t->getObject(i));
}

void tgAppObjectDef::validate(const tgObject* obj)
{
    if (!isLiveOfType(obj, tgcAppObjectDefType))
        throw tgError(tgcInvalidAppObjectDef, invalidArg);
}

tgDatabase* tgAppObjectDef::validateDatabase(const tgObject* db) { return tgDatabase::ofDatabaseHandle(db); }

void tgAppObjectDef::getName(tgString& name) const
{
    validate(this);
    tgAppObjectDefTbl::get()->getName(getDefIndex(), name);
}

bool tgAppObjectDef::isUsedIn(const tgObject* db) const
{
    return validateDatabase(db)->hasAppObject(getDefIndex());
}

void tgAppObjectDef::remove(tgObject* db) const
{
    validate(this);
    validateDatabase(db)->destroyAppObjectTbl(getDefIndex());
}

tgUInt4 tgAppObjectDef::getTimeStamp(const tgObject* db) const
{
    validate(this);
    tgDatabase* d = validateDatabase(db);
    tgAppObjectTbl* t = d->getAppObjectTbl(getDefIndex(), 0);
    return t && t->hasLiveEntry() ? t->getTimeStamp() : 0;
}

// ================================================================ per-database map

tgAppObjectDefMap::tgAppObjectDefMap(tgDatabase* db) : db(db), accessor(*this), count(0)
{
    db->registerStringAccessor(&accessor);
}

tgAppObjectDefMap::~tgAppObjectDefMap() { db->unregisterAccessor(&accessor); }

void tgAppObjectDefMap::NameAccessor::countStringRef(tgStringTbl* t)
{
    for (size_t i = 0; i < map.fileTables.size(); i++)
        if (map.fileTables[i] != tgNullIndex && namesString(map.fileNames[i]))
            countString(t, map.fileNames[i]);
    for (tgUInt4 i = 0; i < map.count; i++)
        if (map.tables.get(i) != tgNullIndex && namesString(map.names.get(i)))
            countString(t, map.names.get(i));
}

void tgAppObjectDefMap::NameAccessor::postStringCompression(tgStringTbl* t)
{
    for (size_t i = 0; i < map.fileTables.size(); i++)
        if (map.fileTables[i] != tgNullIndex && namesString(map.fileNames[i]))
            map.fileNames[i] = mapString(t, map.fileNames[i]);
    for (tgUInt4 i = 0; i < map.count; i++)
        if (map.tables.get(i) != tgNullIndex && namesString(map.names.get(i)))
            map.names.set(i, mapString(t, map.names.get(i)));
    map.validateDataIDs();
}

void tgAppObjectDefMap::resize(tgUInt4 n)
{
    resolve();
    const tgUInt4 old = count;
    names.resize(n);
    tables.resize(n);
    for (tgUInt4 i = old; i < n; i++) {
        names.set(i, tgNullIndex8);
        tables.set(i, tgNullIndex);
    }
    count = n;
}

void tgAppObjectDefMap::set(tgUInt4 defIndex, tgUInt8 nameRef, tgUInt4 dataTblIndex)
{
    resolve();
    if (defIndex >= count)
        resize(defIndex + 1);
    names.set(defIndex, nameRef);
    tables.set(defIndex, dataTblIndex);
}

void tgAppObjectDefMap::setDataTblIndex(tgUInt4 defIndex, tgUInt4 dataTblIndex)
{
    resolve();
    if (defIndex < count)
        tables.set(defIndex, dataTblIndex);
}

tgUInt4 tgAppObjectDefMap::findDefIndex(tgUInt4 dataTblIndex) const
{
    resolve();
    if (dataTblIndex == tgNullIndex)
        return tgNullIndex;
    for (tgUInt4 i = 0; i < count; i++)
        if (tables.get(i) == dataTblIndex)
            return i;
    return tgNullIndex;
}

namespace {

// Slots past the last one that holds a table are not written: a count read
// back then always has at least one byte of table cells per slot, which is
// what lets the reader bound it by the size of the item.
tgUInt4 usedCount(const tgGenericIndexTbl<unsigned int>& tables, tgUInt4 count)
{
    while (count && tables.get(count - 1) == tgNullIndex)
        count--;
    return count;
}

}  // namespace

void tgAppObjectDefMap::write(tgLongMapMemoryLoc& loc)
{
    resolve();
    const tgUInt4 n = usedCount(tables, count);
    loc.writeUInt4(n);
    if (n) {
        names.write(loc, n);
        tables.write(loc, n);
    }
}

tgUInt8 tgAppObjectDefMap::calcDiskSize() const
{
    resolve();
    const tgUInt4 n = usedCount(tables, count);
    return n ? names.calcDiskSize(n) + tables.calcDiskSize(n) + 4 : 4;
}

tgUInt8 tgAppObjectDefMap::calcVMSize() const
{
    return sizeof(*this) + names.calcVMSize() + tables.calcVMSize() + fileNames.capacity() * 8 +
           fileTables.capacity() * 4;
}

void tgAppObjectDefMap::read(tgLongMapMemoryLoc& loc, tgUInt8 size)
{
    if (size < 4)
        db->throwCorruptedDBError("");
    const tgUInt4 n = loc.readUInt4();
    if (n == 0)
        return;
    // Each slot written holds at least one byte of table cells, besides the
    // two width words; a larger count is damage, not a size to allocate.
    if (tgUInt8(n) + 12 > size)
        db->throwCorruptedDBError("");
    tgGenericLongIndexTbl<unsigned int> fileNameTbl;
    tgGenericIndexTbl<unsigned int> fileTableTbl;
    fileNameTbl.resize(n);
    fileTableTbl.resize(n);
    fileNameTbl.read(loc, n);
    fileTableTbl.read(loc, n);
    fileNames.resize(n);
    fileTables.resize(n);
    for (tgUInt4 i = 0; i < n; i++) {
        fileNames[i] = fileNameTbl.get(i);
        fileTables[i] = fileTableTbl.get(i);
    }
}

void tgAppObjectDefMap::bindFileSlots()
{
    std::vector<tgUInt8> refs;
    std::vector<tgUInt4> slots;
    refs.swap(fileNames);
    slots.swap(fileTables);
    tgStringTbl* strings = db->createStringTbl();
    tgAppObjectDefTbl* defs = tgAppObjectDefTbl::get();
    for (size_t i = 0; i < slots.size(); i++) {
        if (slots[i] == tgNullIndex)
            continue;
        if (!strings->validateRef(refs[i]))
            throw tgError(tgcInvalidStringIndex);
        tgString name(strings->getText(refs[i]));
        tgUInt4 d = defs->find(name);
        if (d == tgNullIndex)
            d = defs->create(name, 1);
        set(d, refs[i], slots[i]);
    }
}

void tgAppObjectDefMap::remapObjectDataTypes(const tgUInt4* newIndex, tgUInt4 n)
{
    auto map = [&](tgUInt4 t) { return t == tgNullIndex ? t : t < n ? newIndex[t] : tgNullIndex; };
    for (tgUInt4& t : fileTables)
        t = map(t);
    for (tgUInt4 i = 0; i < count; i++)
        tables.set(i, map(tables.get(i)));
}

void tgAppObjectDefMap::validateDataIDs()
{
    // The pairs of name and table, as read or as bound.
    std::vector<std::pair<tgUInt8, tgUInt4>> pairs;
    for (size_t i = 0; i < fileTables.size(); i++)
        pairs.emplace_back(fileNames[i], fileTables[i]);
    for (tgUInt4 i = 0; i < count; i++)
        pairs.emplace_back(names.get(i), tables.get(i));
    if (pairs.empty())
        return;
    tgTOCValidator validator(db->getTOC());
    bool duplicate = false;
    for (const auto& p : pairs) {
        const tgUInt4 slot = p.second;
        if (slot == tgNullIndex || slot >= db->getNumSlots())
            continue;
        const tgUInt8 wanted = p.first | (tgUInt8(1) << 63);
        const int r = validator.validate(db->getSlotDataID(slot), wanted);
        if (r == 2)
            duplicate = true;
        else if (r == 1)
            db->setSlotDataID(slot, wanted);
    }
    if (validator.hasConflict())
        validator.resolveConflicts();
    if (duplicate) {
        tgString dbName;
        db->getDatabaseName(dbName);
        throw tgError(tgcCorruptedDatabase, "AppObject", (const char*)dbName, "");
    }
}

// ================================================================ collections

tgCollection<tgAppObjectDef, tgSession> tgSession::getAppObjectDefs() const
{
    return tgCollection<tgAppObjectDef, tgSession>();
}

tgAppObjectDefCollection::tgAppObjectDefCollection(const tgObject* obj) : db(nullptr)
{
    if (!obj || !obj->isValid())
        throw tgError(tgcInvalidObject, invalidArg);
    tgDatabase* d = obj->getPageDatabase();
    db = d == tgSessionData::sData ? nullptr : d;
}

tgUInt4 tgAppObjectDefCollection::getCount() const
{
    tgAppObjectDefTbl* t = tgAppObjectDefTbl::findTbl();
    if (!t)
        return 0;
    if (!db)
        return t->getNumUsed() - t->getNumDeleted();
    const tgAppObjectDefMap* m = db->getAppObjectDefMap();
    tgUInt4 n = 0;
    for (tgUInt4 i = 0; m && i < m->getCount(); i++)
        if (m->getDataTblIndex(i) != tgNullIndex)
            n++;
    return n;
}

bool tgAppObjectDefCollection::includes(const tgAppObjectDef* def) const
{
    if (!db)
        return true;
    tgAppObjectDef::validate(def);
    const tgAppObjectDefMap* m = db->getAppObjectDefMap();
    return m && m->getDataTblIndex(def->getDefIndex()) != tgNullIndex;
}

tgAppObjectDef* tgAppObjectDefIter::getNext()
{
    tgAppObjectDefTbl* t = tgAppObjectDefTbl::findTbl();
    if (!t)
        return nullptr;
    const tgAppObjectDefMap* m = db ? db->getAppObjectDefMap() : nullptr;
    while (next < t->getNumUsed()) {
        tgUInt4 i = next++;
        if (t->isDeleted(i))
            continue;
        if (db && !(m && m->getDataTblIndex(i) != tgNullIndex))
            continue;
        return static_cast<tgAppObjectDef*>(t->getObject(i));
    }
    return nullptr;
}

}  // namespace Tesselgrid_4
