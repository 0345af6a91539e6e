#include "tgDMDataDB.h"

#include <cstring>

#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMData.h"
#include "tgDMDataObserver.h"
#include "tgDMDataType.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMTblUtil.h"
#include "tgDatabaseTbl.h"
#include "tgFeatureTbl.h"
#include "tgFile.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgLibData.h"
#include "tgNameTbl.h"
#include "tgPropTbl.h"
#include "tgSession.h"
#include "tgSessionObserverPvt.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

const char* const tgDMDataDB::dbFileName = "DMData";
const char* const tgDMDataDB::dbIdent = "@(#)$Tesselgrid tgDMData database version 3 $";
const tgUInt8 tgDMDataDB::dmDataTblIDs[tgDMDataDB::numBuiltInSlots] = {12, 13, 14, 15, 16, 17, 18, 19,
                                                                       20, 21, 22, 24, 26, 27, 38};
tgDMDataHashTbl* tgDMDataDB::hashTbl = nullptr;
tgSessionObserverPvt* tgDMDataDB::sessionObserver = nullptr;

namespace {

// Drops the registry when the session minimises static memory.
class tgDMSessionObserverPvt : public tgSessionObserverPvt {
public:
    tgDMSessionObserverPvt() : tgSessionObserverPvt(0xFFFFFFFFu, 1) {}
    void onMinimizeStaticVM() override { tgDMDataDB::minimizeStaticVM(); }
};

tgDMDataDB* dataAt(tgUInt4 index)
{
    tgDatabase* db = tgDatabase::getRegistered(index);
    return db && db->getType() == tgDMDataDB::dbID ? static_cast<tgDMDataDB*>(db) : nullptr;
}

struct Key {
    tgUInt4 kind, library, first, second;
};

template <class T>
T* libTable(tgLibData* lib, tgUInt4 slot)
{
    return static_cast<T*>(lib->createDataTbl(slot));
}

// The file-table parent number of a kind code.
tgUInt4 parentTableOf(tgInt4 kindCode)
{
    return kindCode < 0 ? tgDMFileTbl::libParent : static_cast<tgUInt4>(kindCode);
}

// The index of a name in the library's name table.
tgUInt4 nameRefOf(tgLibData* lib, const tgScalarName& name)
{
    return lib->createNameTbl()->add(name).getValue();
}

tgLibData* libOfTbl(const tgDataTbl* tbl) { return static_cast<tgLibData*>(tbl->getDatabase()); }

// The name indexes of a cell's and a view's names (the registry's keys).
tgUInt4 cellNameRef(tgLibData* lib, tgUInt4 cell)
{
    tgScalarName name;
    libTable<tgCellTbl>(lib, tgLibData::cellSlot)->getName(cell, name);
    return nameRefOf(lib, name);
}

tgUInt4 viewNameRef(tgLibData* lib, tgUInt4 view)
{
    tgScalarName name;
    libTable<tgViewTbl>(lib, tgLibData::viewSlot)->getName(view, name);
    return nameRefOf(lib, name);
}

}  // namespace

// ---------------------------------------------------------------- registry

tgDMDataHashTbl::~tgDMDataHashTbl() {}

// Every bit of the key takes part: databases of one library differ only in
// their names' indexes, which are small numbers.
void tgDMDataHashTbl::hash(tgUInt4 kind, tgUInt4 library, tgUInt4 first, tgUInt4 second, tgUInt4& h1,
                           tgUInt4& h2) const
{
    tgUInt4 a1, a2, b1, b2;
    hashBytes((tgUInt8(kind) << 32) | library, 8, a1, a2);
    hashBytes((tgUInt8(first) << 32) | second, 8, b1, b2);
    tgSTPHashPolicy::endHash(a1 ^ (b1 * 0x9E3779B1u), a2 ^ (b2 << 1), getSize(), h1, h2);
}

void tgDMDataHashTbl::hash(tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const
{
    const tgDMDataDB* db = dataAt(entry);
    if (!db) {
        h1 = 0;
        h2 = 1;
        return;
    }
    hash(db->getKind(), db->getLibData()->getRegistryIndex(), db->getFirstKey(), db->getSecondKey(), h1, h2);
}

bool tgDMDataHashTbl::compare(tgUInt4 entry, const void* key) const
{
    const tgDMDataDB* db = dataAt(entry);
    const Key& k = *static_cast<const Key*>(key);
    return db && db->getKind() == k.kind && db->getLibData()->getRegistryIndex() == k.library &&
           db->getFirstKey() == k.first && db->getSecondKey() == k.second;
}

tgUInt4 tgDMDataHashTbl::find(tgUInt4 kind, tgUInt4 library, tgUInt4 first, tgUInt4 second) const
{
    const Key k{kind, library, first, second};
    tgUInt4 h1, h2;
    hash(kind, library, first, second, h1, h2);
    const tgUInt4 e = lookup(h1, h2, &k);
    return e == tgHashMarks<tgUInt4>::empty() ? tgNullIndex : e;
}

void tgDMDataDB::initHashTbl()
{
    tgDMDataHashTbl* t = new tgDMDataHashTbl;
    for (tgUInt4 i = 0; i < getRegistrySize(); i++)
        if (dataAt(i))
            t->add(i);
    delete hashTbl;
    hashTbl = t;
}

void tgDMDataDB::minimizeStaticVM()
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgDMDataDB* tgDMDataDB::lookup(tgUInt4 kind, tgLibData* lib, tgUInt4 first, tgUInt4 second)
{
    if (!hashTbl)
        initHashTbl();
    return dataAt(hashTbl->find(kind, lib->getRegistryIndex(), first, second));
}

void tgDMDataDB::registerSelf()
{
    if (hashTbl)
        hashTbl->add(getRegistryIndex());
}

void tgDMDataDB::unregisterSelf()
{
    if (hashTbl)
        hashTbl->remove(getRegistryIndex());
}

// ---------------------------------------------------------------- start-up

void tgDMDataDB::initBaseDataTbls()
{
    tgDatabase::dtIndexMap[tgcDMDataDBType][12] = tgcFeatureDMDataDataType;
    tgDatabase::dtIndexMap[tgcDMDataDBType][13] = tgcFeaturePolicyDMDataDataType;
    tgDatabase::dtIndexMap[tgcDMDataDBType][tgObjectDefTraits<tgGroupDef>::defDataType] = tgcGroupDefDMDataDataType;
}

void tgDMDataDB::initObservers()
{
    if (!sessionObserver)
        sessionObserver = new tgDMSessionObserverPvt;
}

// ---------------------------------------------------------------- the database

tgDMDataDB::tgDMDataDB(tgLibData* lib, tgUInt4 kind, const tgString& path, char mode)
    : tgDMDatabaseFile(lib, path, numBuiltInSlots, numListedApart, dmDataTblIDs, dbID, mode), kind(kind),
      refCount(1), resetting(false), recovered(false)
{
}

tgDMDataDB::~tgDMDataDB() {}

tgDMData* tgDMDataDB::getHandle() { return static_cast<tgDMData*>(getObject()); }

tgDataTbl* tgDMDataDB::allocDataTbl(tgUInt4 slot, tgUInt4 key)
{
    tgSessionData::get();
    tgDataTbl* t;
    switch (static_cast<tgInt4>(key)) {
        case tgcPropDMDataDataType:
            t = new tgPropTbl(this);
            break;
        case tgcGroupDMDataDataType:
            t = new tgGroupTbl(this);
            break;
        case tgcGroupMemDMDataDataType:
            t = new tgGroupMemTbl(this);
            break;
        case tgcFeatureDMDataDataType:
            t = new tgFeatureDBTbl(this, slot);
            break;
        case tgcFeaturePolicyDMDataDataType:
            t = new tgFeaturePolicyTbl(this, slot, 1);
            break;
        case tgcGroupDefDMDataDataType:
            t = new tgGroupDefDBTbl(this, slot);
            break;
        case tgcDMDataDataType:
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(kind)), slot);
            break;
        default:
            throw tgError(120);
    }
    setDataTblPtr(slot, t);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

void tgDMDataDB::getDataTypeName(tgUInt4 slot, tgString& name) const
{
    const tgInt4 type = slot < numBuiltInSlots ? static_cast<tgInt4>(slot) : getSlotKey(slot);
    if (type < tgcDMDataDataType || type > tgcGroupDefDMDataDataType) {
        tgDatabase::getDataTypeName(slot, name);
        return;
    }
    name = tgDMDataType(static_cast<tgDMDataTypeEnum>(type)).getName();
    const char* text = name.getData();
    const char* d = std::strrchr(text, 'D');
    if (d && std::strcmp(d, "DataType") == 0)
        name.getBuffer()[d - text] = '\0';
}

void tgDMDataDB::getDatabaseName(tgString& name) const
{
    if (getLibData())
        name = getLibData()->getNativeName();
    else
        name = "design management database";
}

void tgDMDataDB::initDynamicData()
{
    tgDatabase::initDynamicData();
    if (!hashTbl)
        initHashTbl();
}

void tgDMDataDB::missingDMFileError(tgUInt4 file) const
{
    if (file == tgNullIndex)
        throw tgDMError(tgcDMDataFileMissing, dbFileName);
}

tgUInt4 tgDMDataDB::fileOf(tgInt4 kindCode, tgUInt4 index) const
{
    if (index == tgNullIndex)
        return tgNullIndex;
    return filesOf(getLibData())->find(tgString(dbFileName), index, parentTableOf(kindCode));
}

tgString tgDMDataDB::nameOf(tgUInt4 nameRef) const
{
    tgScalarName name;
    getLibData()->createNameTbl()->get(tgInternalNameRef(nameRef), name);
    return tgDMNativeText(name);
}

tgUInt4 tgDMDataDB::getTimeStamp(tgDMDataType type)
{
    const tgInt4 t = type;
    if (t == tgcDMDataDataType)
        return tgDatabase::getTimeStamp();
    if (t < 0 || t > tgcGroupDefDMDataDataType)
        throw tgDMError(tgcInvalidTimeStampDataType);
    const tgDataTbl* tbl = findDataTbl(static_cast<tgUInt4>(t));
    if (!tbl || tbl->getNumUsed() == tbl->getNumDeleted())
        return 0;
    return tbl->getTimeStamp();
}

// ---------------------------------------------------------------- access and locks

void tgDMDataDB::getAccess(tgLibData* lib, tgLibAccess access)
{
    const tgString& name = lib->getNativeName();
    if (access == tgcReadLibAccess) {
        if (!lib->getAccess(tgLibAccess(tgcReadLibAccess), 0))
            throw tgDMError(tgcNoReadAccessForDMData, name.getData());
        return;
    }
    if (lib->getAccessLevel() == tgcReadLibAccessLevel)
        throw tgDMError(tgcReadAccessHeldForDMData, name.getData());
    if (!lib->getAccess(tgLibAccess(tgcWriteLibAccess), 0))
        throw tgDMError(tgcNoWriteAccessForDMData, name.getData());
}

tgDMDataDB::AccessScope::AccessScope(tgLibData* lib, tgLibAccess access) : lib(lib) { getAccess(lib, access); }

tgDMDataDB::AccessScope::~AccessScope()
{
    try {
        lib->releaseAccess();
    } catch (...) {
    }
}

tgDMFileTbl* tgDMDataDB::filesOf(tgLibData* lib)
{
    return static_cast<tgDMFileTbl*>(lib->createDataTbl(tgLibData::fileSlot));
}

void tgDMDataDB::lock(tgDMFileTbl* files, tgUInt4 file)
{
    if (!files->getLock(file))
        throw tgDMError(tgcCannotLockDMData);
}

void tgDMDataDB::updateLock(char newMode)
{
    AccessScope access(getLibData(), tgLibAccess(tgcReadLibAccess));
    const tgUInt4 file = getFile();
    missingDMFileError(file);
    tgDMFileTbl* files = filesOf(getLibData());
    const tgDMLockStatusEnum status = files->getLockStatus(file);
    if (newMode == 'r') {
        if (status == tgcLockedByCurrentProcess)
            files->releaseLock(file);
        return;
    }
    if (newMode != 'a' && newMode != 'A' && newMode != 'w')
        return;
    if (status == tgcLockedByCurrentProcess)
        return;
    lock(files, file);
    if (getMode() == 'r' && (newMode == 'a' || newMode == 'w'))
        return;
    if (status != tgcNotLocked || recovered)
        return;
    // The file must be the one this database last read or wrote: its
    // device, inode, size and modification time to the nanosecond, so that
    // a rewrite within one clock tick is seen too.
    if (isChangedOnDisk()) {
        files->releaseLock(file);
        throw tgDMError(tgcDatabaseNewerOnDisk, dbFileName);
    }
}

// ---------------------------------------------------------------- the kinds

tgLibDataDB::tgLibDataDB(tgLibData* lib, const tgString& path, char mode)
    : tgDMDataDB(lib, tgcLibDMDataType, path, mode)
{
    registerSelf();
}

tgLibDataDB::~tgLibDataDB() { unregisterSelf(); }

tgLibDataDB* tgLibDataDB::find(tgUInt4 libIndex)
{
    if (!hashTbl)
        initHashTbl();
    return static_cast<tgLibDataDB*>(dataAt(hashTbl->find(tgcLibDMDataType, libIndex, 0, 0)));
}

tgUInt4 tgLibDataDB::getFile() const { return fileOf(-1, getLibData()->getRegistryIndex()); }

void tgLibDataDB::getContainerName(tgString& name) const { name = getLibData()->getNativeName(); }

tgCellDataDB::tgCellDataDB(tgCellTbl* cells, tgUInt4 cell, const tgString& path, char mode)
    : tgDMDataDB(libOfTbl(cells), tgcCellDMDataType, path, mode), cellName(cellNameRef(libOfTbl(cells), cell))
{
    registerSelf();
}

tgCellDataDB::~tgCellDataDB() { unregisterSelf(); }

tgCellDataDB* tgCellDataDB::find(const tgCellTbl* cells, tgUInt4 cell)
{
    tgLibData* lib = libOfTbl(cells);
    return static_cast<tgCellDataDB*>(lookup(tgcCellDMDataType, lib, cellNameRef(lib, cell), 0));
}

void tgCellDataDB::getCellName(tgScalarName& name) const
{
    getLibData()->createNameTbl()->get(tgInternalNameRef(cellName), name);
}

tgUInt4 tgCellDataDB::getFile() const
{
    tgScalarName name;
    getCellName(name);
    return fileOf(tgLibData::cellSlot, libTable<tgCellTbl>(getLibData(), tgLibData::cellSlot)->find(name));
}

void tgCellDataDB::getContainerName(tgString& name) const
{
    name.format("%s/%s", getLibData()->getNativeName().getData(), nameOf(cellName).getData());
}

tgViewDataDB::tgViewDataDB(tgViewTbl* views, tgUInt4 view, const tgString& path, char mode)
    : tgDMDataDB(libOfTbl(views), tgcViewDMDataType, path, mode), viewName(viewNameRef(libOfTbl(views), view)),
      viewType(views->getViewTypeIndex(view))
{
    registerSelf();
}

tgViewDataDB::~tgViewDataDB() { unregisterSelf(); }

tgViewDataDB* tgViewDataDB::find(const tgViewTbl* views, tgUInt4 view)
{
    tgLibData* lib = libOfTbl(views);
    return static_cast<tgViewDataDB*>(
        lookup(tgcViewDMDataType, lib, viewNameRef(lib, view), views->getViewTypeIndex(view)));
}

tgUInt4 tgViewDataDB::getViewIndex(tgLibData* lib, const tgScalarName& view, const tgViewType* type)
{
    tgString typeName;
    type->getName(typeName);
    return libTable<tgViewTbl>(lib, tgLibData::viewSlot)->find(view, typeName);
}

void tgViewDataDB::getViewName(tgScalarName& name) const
{
    getLibData()->createNameTbl()->get(tgInternalNameRef(viewName), name);
}

tgUInt4 tgViewDataDB::getFile() const
{
    tgScalarName name;
    getViewName(name);
    tgString typeName;
    tgViewTypeTbl::get()->getName(viewType, typeName);
    return fileOf(tgLibData::viewSlot, libTable<tgViewTbl>(getLibData(), tgLibData::viewSlot)->find(name, typeName));
}

void tgViewDataDB::getContainerName(tgString& name) const
{
    name.format("%s (lib %s)", nameOf(viewName).getData(), getLibData()->getNativeName().getData());
}

tgCellViewDataDB::tgCellViewDataDB(tgCellViewTbl* cellViews, tgUInt4 cellView, const tgString& path, char mode)
    : tgDMDataDB(libOfTbl(cellViews), tgcCellViewDMDataType, path, mode),
      cellName(cellNameRef(libOfTbl(cellViews), cellViews->getCell(cellView))),
      viewName(viewNameRef(libOfTbl(cellViews), cellViews->getView(cellView))),
      viewType(libTable<tgViewTbl>(libOfTbl(cellViews), tgLibData::viewSlot)
                   ->getViewTypeIndex(cellViews->getView(cellView)))
{
    registerSelf();
}

tgCellViewDataDB::~tgCellViewDataDB() { unregisterSelf(); }

tgCellViewDataDB* tgCellViewDataDB::find(const tgCellViewTbl* cellViews, tgUInt4 cellView)
{
    tgLibData* lib = libOfTbl(cellViews);
    return static_cast<tgCellViewDataDB*>(lookup(tgcCellViewDMDataType, lib,
                                                 cellNameRef(lib, cellViews->getCell(cellView)),
                                                 viewNameRef(lib, cellViews->getView(cellView))));
}

tgUInt4 tgCellViewDataDB::getCellViewIndex(tgLibData* lib, const tgScalarName& cell, const tgScalarName& view)
{
    const tgUInt4 c = libTable<tgCellTbl>(lib, tgLibData::cellSlot)->find(cell);
    if (c == tgNullIndex)
        return tgNullIndex;
    return libTable<tgCellViewTbl>(lib, tgLibData::cellViewSlot)->findByViewName(c, view);
}

void tgCellViewDataDB::getCellName(tgScalarName& name) const
{
    getLibData()->createNameTbl()->get(tgInternalNameRef(cellName), name);
}

void tgCellViewDataDB::getViewName(tgScalarName& name) const
{
    getLibData()->createNameTbl()->get(tgInternalNameRef(viewName), name);
}

tgUInt4 tgCellViewDataDB::getFile() const
{
    tgScalarName cell, view;
    getCellName(cell);
    getViewName(view);
    return fileOf(tgLibData::cellViewSlot, getCellViewIndex(getLibData(), cell, view));
}

void tgCellViewDataDB::getContainerName(tgString& name) const
{
    name.format("%s/%s/%s", getLibData()->getNativeName().getData(), nameOf(cellName).getData(),
                nameOf(viewName).getData());
}

}  // namespace Tesselgrid_4
