#include "tgDMData.h"

#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMDataDB.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMTblUtil.h"
#include "tgGroupDef.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgNameSpace.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

namespace {

// Group collections of the data's database object: the no-domain bit.
constexpr unsigned dataGroupMask = 1u << tgcNoDomain;

tgDMDataDB* dbOf(const tgDMData* data) { return static_cast<tgDMDataDB*>(data->getPageDatabase()); }

// 3077 unless the handle is library-management data.
tgDMDataDB* checked(const tgDMData* data)
{
    if (!data || !data->isValid() || !data->getV()->isDMData())
        throw tgDMError(tgcInvalidDMData, "invalid Tesselgrid");
    return dbOf(data);
}

void checkMode(char mode)
{
    if (mode != 'r' && mode != 'a' && mode != 'A' && mode != 'w')
        throw tgDMError(tgcInvalidDMDataMode, mode);
}

void singleThread(const char* operation)
{
    tgSessionData::validateSingleThread(tgString("DMData"), tgString(operation));
}

// The container of a handle: its table (null for a library) and index (the
// library database's index for a library); 3010 for other handles.
struct Container {
    const tgDMContainerDataTbl* tbl;
    tgUInt4 idx;
};

Container containerOf(const tgDMContainer* c)
{
    if (!c || !c->isValid())
        throw tgDMError(tgcInvalidDMContainer, "invalid Tesselgrid");
    switch (c->getTypeNumber()) {
        case tgcLibType:
            return {nullptr, c->getPageDatabase()->getRegistryIndex()};
        case tgcCellType:
        case tgcViewType:
        case tgcCellViewType:
            return {static_cast<const tgDMContainerDataTbl*>(c->getDataTbl()), c->getIndex()};
        default:
            throw tgDMError(tgcInvalidDMContainer, "invalid Tesselgrid");
    }
}

template <class T>
T* handleOf(tgDMDataDB* db)
{
    return db ? static_cast<T*>(db->getHandle()) : nullptr;
}

// The open library of a name; 3003 naming it when there is none.
tgLibData* openLib(const tgScalarName& name)
{
    tgLibData* lib = tgLibData::find(name);
    if (!lib)
        throw tgDMError(tgcLibNotFound, tgDMNativeText(name).getData());
    return lib;
}

template <class T>
T* table(tgLibData* lib, tgUInt4 slot)
{
    return static_cast<T*>(lib->createDataTbl(slot));
}

// 3013 unless the handle is a view type.
const tgViewType* checkedViewType(const tgViewType* type)
{
    if (!type || !type->isValid() || type->getTypeNumber() != tgcViewTypeType)
        throw tgDMError(tgcInvalidViewType, "invalid Tesselgrid");
    return type;
}

tgString viewTypeName(const tgViewType* type)
{
    tgString name;
    type->getName(name);
    return name;
}

const tgSaveRecoverType noCopy(tgcAutoSaveType);

// The kind's database of a handle of that kind; msgId with what otherwise.
template <class DB>
const DB* kindOf(const tgDMData* data, tgUInt4 kind, tgUInt4 msgId, const char* what)
{
    if (!data || !data->isValid() || data->getTypeNumber() != kind)
        throw tgDMError(msgId, what);
    return static_cast<const DB*>(dbOf(data));
}

// A name getter's read access, asked without the data's checks.
class NameAccess {
public:
    explicit NameAccess(tgLibData* lib) : lib(lib), held(lib->getAccess(tgLibAccess(tgcReadLibAccess), 0)) {}
    ~NameAccess()
    {
        if (held) {
            try {
                lib->releaseAccess();
            } catch (...) {
            }
        }
    }
    NameAccess(const NameAccess&) = delete;
    NameAccess& operator=(const NameAccess&) = delete;

private:
    tgLibData* lib;
    bool held;
};

}  // namespace

// ---------------------------------------------------------------- by container

tgDMData* tgDMData::open(const tgDMContainer* container, char mode)
{
    checkMode(mode);
    singleThread("open");
    const Container c = containerOf(container);
    return handleOf<tgDMData>(tgDMDataDB::open(c.tbl, c.idx, mode, false, noCopy));
}

tgDMData* tgDMData::recover(const tgDMContainer* container, tgSaveRecoverType type)
{
    singleThread("recover");
    const Container c = containerOf(container);
    return handleOf<tgDMData>(tgDMDataDB::open(c.tbl, c.idx, 'r', true, type));
}

tgDMData* tgDMData::find(const tgDMContainer* container)
{
    const Container c = containerOf(container);
    return handleOf<tgDMData>(tgDMDataDB::find(c.tbl, c.idx));
}

bool tgDMData::exists(const tgDMContainer* container)
{
    const Container c = containerOf(container);
    return tgDMDataDB::exists(c.tbl, c.idx, false, noCopy);
}

bool tgDMData::exists(const tgDMContainer* container, tgSaveRecoverType type)
{
    const Container c = containerOf(container);
    return tgDMDataDB::exists(c.tbl, c.idx, true, type);
}

void tgDMData::destroy(const tgDMContainer* container)
{
    singleThread("destroy");
    const Container c = containerOf(container);
    tgDMDataDB::destroy(c.tbl, c.idx, false, noCopy);
}

void tgDMData::destroy(const tgDMContainer* container, tgSaveRecoverType type)
{
    singleThread("destroy");
    const Container c = containerOf(container);
    tgDMDataDB::destroy(c.tbl, c.idx, true, type);
}

tgDatabaseCollection tgDMData::getOpenDMDataObjs() { return tgDatabaseCollection(tgcDMDataDBType); }

unsigned tgDMData::getRevNumber() { return tgDMDataDB::dbRevNumber; }

// ---------------------------------------------------------------- an open database

void tgDMData::reopen(char mode)
{
    checkMode(mode);
    tgDMDataDB* db = checked(this);
    if (mode == 'w') {
        singleThread("truncate");
        db->validatePurge();
    }
    db->reopen(mode);
}

void tgDMData::save()
{
    tgDMDataDB* db = checked(this);
    if (db->getMode() == 'r')
        throw tgDMError(tgcSaveReadOnlyDMData);
    db->preCheckSave();
    db->save();
}

void tgDMData::save(tgSaveRecoverType type)
{
    tgDMDataDB* db = checked(this);
    if (db->getMode() == 'r')
        throw tgDMError(tgcSaveReadOnlyDMData);
    db->preCheckSave();
    db->save(type);
}

void tgDMData::close()
{
    singleThread("close");
    tgDMDataDB* db = checked(this);
    if (db->isPurging())
        throw tgDMError(tgcClosePurgingDMData);
    if (db->getRefCount() == 1)
        db->validatePurge();
    db->close();
}

void tgDMData::purge()
{
    singleThread("purge");
    tgDMDataDB* db = checked(this);
    if (db->isPurging())
        throw tgDMError(tgcPurgePurgingDMData);
    db->validatePurge();
    db->tgDatabase::purge();
}

void tgDMData::revert()
{
    singleThread("revert");
    tgDMDataDB* db = checked(this);
    db->validatePurge();
    db->revert();
}

void tgDMData::getFeatures(unsigned& dataModelRev, tgFeatureArray& features) const
{
    tgUInt4 rev = 0;
    checked(this)->getFeatures(rev, features);
    dataModelRev = rev;
}

tgLib* tgDMData::getLib() const { return dbOf(this)->getLibData()->getLib(); }

void tgDMData::getLibName(tgScalarName& name) const { name = dbOf(this)->getLibData()->getName(); }

void tgDMData::getLibName(const tgNameSpace& ns, tgString& name) const
{
    dbOf(this)->getLibData()->getName().get(ns, name);
}

char tgDMData::getMode() const { return dbOf(this)->getMode(); }

unsigned tgDMData::getRefCount() const { return dbOf(this)->getRefCount(); }

bool tgDMData::isModified() const { return dbOf(this)->isModified(); }

bool tgDMData::isRecovered() const { return dbOf(this)->isRecovered(); }

tgUInt4 tgDMData::getTimeStamp(tgDMDataType type) const { return dbOf(this)->getTimeStamp(type); }

tgGroupCollection tgDMData::getGroups() const { return tgGroupCollection(this, dataGroupMask, ~tgUInt8(0)); }

tgGroupCollection tgDMData::getGroups(const tgGroupDef* def) const
{
    return tgGroupCollection(this, dataGroupMask | tgGroupCollection::byDefMask,
                             static_cast<unsigned>(reinterpret_cast<const tgObject*>(def)->getIndex()));
}

tgGroupCollection tgDMData::getGroupsByName(const tgString& name) const
{
    const tgStringRef ref = dbOf(this)->createStringTbl()->add(name);
    return tgGroupCollection(this, dataGroupMask, ref.getValue());
}

tgCollection<tgAppDef, tgObject> tgDMData::getAppDefsByDataType(tgDMDataType type) const
{
    if (static_cast<tgInt4>(type) == tgcDMDataDataType)
        return tgCollection<tgAppDef, tgObject>(this);
    return tgCollection<tgAppDef, tgObject>(this, static_cast<unsigned>(static_cast<tgInt4>(type)),
                                            tgDomain(tgcNoDomain));
}

tgAppObjectCollection tgDMData::getAppObjects(const tgAppObjectDef* def) const
{
    return tgAppObjectCollection(this, def);
}

tgAppObjectDefCollection tgDMData::getAppObjectDefs() const { return tgAppObjectDefCollection(this); }

// ---------------------------------------------------------------- libraries

tgLibDMData* tgLibDMData::open(const tgScalarName& lib, char mode)
{
    checkMode(mode);
    tgLibData* l = openLib(lib);
    return handleOf<tgLibDMData>(tgDMDataDB::open(nullptr, l->getRegistryIndex(), mode, false, noCopy));
}

tgLibDMData* tgLibDMData::recover(const tgScalarName& lib, tgSaveRecoverType type)
{
    tgLibData* l = openLib(lib);
    return handleOf<tgLibDMData>(tgDMDataDB::open(nullptr, l->getRegistryIndex(), 'r', true, type));
}

tgLibDMData* tgLibDMData::find(const tgScalarName& lib)
{
    tgLibData* l = tgLibData::find(lib);
    return l ? handleOf<tgLibDMData>(tgLibDataDB::find(l->getRegistryIndex())) : nullptr;
}

bool tgLibDMData::exists(const tgScalarName& lib)
{
    tgLibData* l = tgLibData::find(lib);
    return l && tgDMDataDB::exists(nullptr, l->getRegistryIndex(), false, noCopy);
}

bool tgLibDMData::exists(const tgScalarName& lib, tgSaveRecoverType type)
{
    tgLibData* l = tgLibData::find(lib);
    return l && tgDMDataDB::exists(nullptr, l->getRegistryIndex(), true, type);
}

void tgLibDMData::destroy(const tgScalarName& lib)
{
    tgDMDataDB::destroy(nullptr, openLib(lib)->getRegistryIndex(), false, noCopy);
}

void tgLibDMData::destroy(const tgScalarName& lib, tgSaveRecoverType type)
{
    tgDMDataDB::destroy(nullptr, openLib(lib)->getRegistryIndex(), true, type);
}

// ---------------------------------------------------------------- by names

namespace {

// A container found by names: its table and entry (entry none: missing).
struct Located {
    const tgDMContainerDataTbl* tbl;
    tgUInt4 idx;
};

// The data of the container locate finds (and, with make, makes) in an
// open library, under the access the mode needs; missing() throws when
// there is no container.
template <class T, class Locate, class Missing>
T* openByNames(const tgScalarName& lib, char mode, bool isRecover, tgSaveRecoverType type, Locate locate,
               Missing missing)
{
    tgLibData* l = openLib(lib);
    tgDMDataDB::AccessScope access(l, tgLibAccess(mode != 'r' ? tgcWriteLibAccess : tgcReadLibAccess));
    const Located c = locate(l, mode != 'r');
    if (c.idx == tgNullIndex)
        missing();
    return handleOf<T>(tgDMDataDB::open(c.tbl, c.idx, mode, isRecover, type));
}

template <class T, class Locate>
T* findByNames(const tgScalarName& lib, Locate locate)
{
    tgLibData* l = tgLibData::find(lib);
    if (!l)
        return nullptr;
    tgDMDataDB::AccessScope access(l, tgLibAccess(tgcReadLibAccess));
    const Located c = locate(l, false);
    return c.idx == tgNullIndex ? nullptr : handleOf<T>(tgDMDataDB::find(c.tbl, c.idx));
}

template <class Locate>
bool existsByNames(const tgScalarName& lib, Locate locate, bool ofCopy, tgSaveRecoverType type)
{
    tgLibData* l = tgLibData::find(lib);
    if (!l)
        return false;
    tgDMDataDB::AccessScope access(l, tgLibAccess(tgcReadLibAccess));
    const Located c = locate(l, false);
    return c.idx != tgNullIndex && tgDMDataDB::exists(c.tbl, c.idx, ofCopy, type);
}

template <class Locate>
void destroyByNames(const tgScalarName& lib, Locate locate, bool ofCopy, tgSaveRecoverType type)
{
    tgLibData* l = openLib(lib);
    tgDMDataDB::AccessScope access(l, tgLibAccess(tgcWriteLibAccess));
    const Located c = locate(l, false);
    if (c.idx == tgNullIndex)
        throw tgDMError(tgcDestroyMissingDMData);
    tgDMDataDB::destroy(c.tbl, c.idx, ofCopy, type);
}

// The cell of a name, made when missing and make is set.
tgUInt4 cellOf(tgLibData* lib, const tgScalarName& cell, bool make)
{
    tgCellTbl* cells = table<tgCellTbl>(lib, tgLibData::cellSlot);
    const tgUInt4 c = cells->find(cell);
    return c == tgNullIndex && make ? cells->create(cell) : c;
}

// The view of a name and view type (3013 for another handle), made when
// missing and make is set.
tgUInt4 viewOf(tgLibData* lib, const tgScalarName& view, const tgViewType* type, bool make)
{
    tgViewTbl* views = table<tgViewTbl>(lib, tgLibData::viewSlot);
    const tgString typeName = viewTypeName(checkedViewType(type));
    const tgUInt4 v = views->find(view, typeName);
    return v == tgNullIndex && make ? views->create(view, typeName, type->getIndex()) : v;
}

tgCellViewTbl* cellViewsOf(tgLibData* lib) { return table<tgCellViewTbl>(lib, tgLibData::cellViewSlot); }

auto cellLocator(const tgScalarName& cell)
{
    return [&cell](tgLibData* l, bool make) {
        return Located{table<tgCellTbl>(l, tgLibData::cellSlot), cellOf(l, cell, make)};
    };
}

auto viewLocator(const tgScalarName& view, const tgViewType* type)
{
    return [&view, type](tgLibData* l, bool make) {
        return Located{table<tgViewTbl>(l, tgLibData::viewSlot), viewOf(l, view, type, make)};
    };
}

// The cell view of a cell and a view name; never made.
auto cellViewLocator(const tgScalarName& cell, const tgScalarName& view)
{
    return [&cell, &view](tgLibData* l, bool) {
        return Located{cellViewsOf(l), tgCellViewDataDB::getCellViewIndex(l, cell, view)};
    };
}

[[noreturn]] void noCellView() { throw tgDMError(tgcCellViewOwnerMissing); }

}  // namespace

// ---------------------------------------------------------------- cells

tgCellDMData* tgCellDMData::open(const tgScalarName& lib, const tgScalarName& cell, char mode)
{
    checkMode(mode);
    return openByNames<tgCellDMData>(lib, mode, false, noCopy, cellLocator(cell), [&] {
        throw tgDMError(tgcCellNotFound, tgDMNativeText(cell).getData());
    });
}

tgCellDMData* tgCellDMData::recover(const tgScalarName& lib, const tgScalarName& cell, tgSaveRecoverType type)
{
    return openByNames<tgCellDMData>(lib, 'r', true, type, cellLocator(cell), [&] {
        throw tgDMError(tgcCellNotFound, tgDMNativeText(cell).getData());
    });
}

tgCellDMData* tgCellDMData::find(const tgScalarName& lib, const tgScalarName& cell)
{
    return findByNames<tgCellDMData>(lib, cellLocator(cell));
}

bool tgCellDMData::exists(const tgScalarName& lib, const tgScalarName& cell)
{
    return existsByNames(lib, cellLocator(cell), false, noCopy);
}

bool tgCellDMData::exists(const tgScalarName& lib, const tgScalarName& cell, tgSaveRecoverType type)
{
    return existsByNames(lib, cellLocator(cell), true, type);
}

void tgCellDMData::destroy(const tgScalarName& lib, const tgScalarName& cell)
{
    destroyByNames(lib, cellLocator(cell), false, noCopy);
}

void tgCellDMData::destroy(const tgScalarName& lib, const tgScalarName& cell, tgSaveRecoverType type)
{
    destroyByNames(lib, cellLocator(cell), true, type);
}

void tgCellDMData::getCellName(tgScalarName& name) const
{
    const tgCellDataDB* db = kindOf<tgCellDataDB>(this, tgcCellDMDataType, tgcInvalidCell, "invalid cell");
    NameAccess access(db->getLibData());
    db->getCellName(name);
}

void tgCellDMData::getCellName(const tgNameSpace& ns, tgString& name) const
{
    tgScalarName n;
    getCellName(n);
    n.get(ns, name);
}

// ---------------------------------------------------------------- views

tgViewDMData* tgViewDMData::open(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType,
                                 char mode)
{
    checkMode(mode);
    return openByNames<tgViewDMData>(lib, mode, false, noCopy, viewLocator(view, viewType), [&] {
        throw tgDMError(tgcViewNotFound, tgDMNativeText(view).getData());
    });
}

tgViewDMData* tgViewDMData::recover(const tgScalarName&, const tgScalarName&, tgSaveRecoverType)
{
    throw tgDMError(tgcViewDMDataSaveRecover);
}

tgViewDMData* tgViewDMData::find(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType)
{
    return findByNames<tgViewDMData>(lib, viewLocator(view, viewType));
}

bool tgViewDMData::exists(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType)
{
    return existsByNames(lib, viewLocator(view, viewType), false, noCopy);
}

bool tgViewDMData::exists(const tgScalarName&, const tgScalarName&, tgSaveRecoverType) { return false; }

void tgViewDMData::destroy(const tgScalarName& lib, const tgScalarName& view, const tgViewType* viewType)
{
    destroyByNames(lib, viewLocator(view, viewType), false, noCopy);
}

void tgViewDMData::destroy(const tgScalarName&, const tgScalarName&, tgSaveRecoverType)
{
    throw tgDMError(tgcViewDMDataSaveRecover);
}

void tgViewDMData::getViewName(tgScalarName& name) const
{
    kindOf<tgViewDataDB>(this, tgcViewDMDataType, tgcInvalidView, "invalid view")->getViewName(name);
}

void tgViewDMData::getViewName(const tgNameSpace& ns, tgString& name) const
{
    tgScalarName n;
    getViewName(n);
    n.get(ns, name);
}

tgViewType* tgViewDMData::getViewType() const
{
    const tgViewDataDB* db = kindOf<tgViewDataDB>(this, tgcViewDMDataType, tgcInvalidView, "invalid view");
    return static_cast<tgViewType*>(tgViewTypeTbl::get()->getObject(db->getViewTypeIndex()));
}

// ---------------------------------------------------------------- cell views

tgCellViewDMData* tgCellViewDMData::open(const tgScalarName& lib, const tgScalarName& cell,
                                         const tgScalarName& view, const tgViewType* viewType, char mode)
{
    checkMode(mode);
    // Missing cell, view and cell view are made in every mode but 'r'.
    auto locate = [&](tgLibData* l, bool make) {
        tgUInt4 c = cellOf(l, cell, false);
        tgUInt4 v = viewOf(l, view, viewType, false);
        tgUInt4 cv = c != tgNullIndex && v != tgNullIndex ? cellViewsOf(l)->find(c, v) : tgNullIndex;
        if (cv == tgNullIndex && make) {
            if (c == tgNullIndex)
                c = cellOf(l, cell, true);
            if (v == tgNullIndex)
                v = viewOf(l, view, viewType, true);
            cv = cellViewsOf(l)->create(c, v);
        }
        return Located{cellViewsOf(l), cv};
    };
    return openByNames<tgCellViewDMData>(lib, mode, false, noCopy, locate, noCellView);
}

tgCellViewDMData* tgCellViewDMData::open(const tgScalarName& lib, const tgScalarName& cell,
                                         const tgScalarName& view, char mode)
{
    checkMode(mode);
    return openByNames<tgCellViewDMData>(lib, mode, false, noCopy, cellViewLocator(cell, view), noCellView);
}

tgCellViewDMData* tgCellViewDMData::recover(const tgScalarName& lib, const tgScalarName& cell,
                                            const tgScalarName& view, tgSaveRecoverType type)
{
    return openByNames<tgCellViewDMData>(lib, 'r', true, type, cellViewLocator(cell, view), noCellView);
}

tgCellViewDMData* tgCellViewDMData::find(const tgScalarName& lib, const tgScalarName& cell,
                                         const tgScalarName& view)
{
    return findByNames<tgCellViewDMData>(lib, cellViewLocator(cell, view));
}

bool tgCellViewDMData::exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    return existsByNames(lib, cellViewLocator(cell, view), false, noCopy);
}

bool tgCellViewDMData::exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                              tgSaveRecoverType type)
{
    return existsByNames(lib, cellViewLocator(cell, view), true, type);
}

void tgCellViewDMData::destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    destroyByNames(lib, cellViewLocator(cell, view), false, noCopy);
}

void tgCellViewDMData::destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                               tgSaveRecoverType type)
{
    destroyByNames(lib, cellViewLocator(cell, view), true, type);
}

namespace {

const tgCellViewDataDB* cellViewDB(const tgDMData* data)
{
    return kindOf<tgCellViewDataDB>(data, tgcCellViewDMDataType, tgcInvalidCellView, "invalid cellview");
}

}  // namespace

void tgCellViewDMData::getCellName(tgScalarName& name) const
{
    const tgCellViewDataDB* db = cellViewDB(this);
    NameAccess access(db->getLibData());
    db->getCellName(name);
}

void tgCellViewDMData::getCellName(const tgNameSpace& ns, tgString& name) const
{
    tgScalarName n;
    getCellName(n);
    n.get(ns, name);
}

void tgCellViewDMData::getViewName(tgScalarName& name) const { cellViewDB(this)->getViewName(name); }

void tgCellViewDMData::getViewName(const tgNameSpace& ns, tgString& name) const
{
    tgScalarName n;
    getViewName(n);
    n.get(ns, name);
}

tgViewType* tgCellViewDMData::getViewType() const
{
    return static_cast<tgViewType*>(tgViewTypeTbl::get()->getObject(cellViewDB(this)->getViewTypeIndex()));
}

}  // namespace Tesselgrid_4
