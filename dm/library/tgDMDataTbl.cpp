#include "tgDMDataTbl.h"

#include "IDMObject.h"
#include "SPtr.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMDataDB.h"
#include "tgDMDatabaseFile.h"
#include "tgDMIObject.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMObject.h"
#include "tgDMRefs.h"
#include "tgDMTblUtil.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgMemory.h"
#include "tgNativeNS.h"
#include "tgObjectPage.h"
#include "tgPlugInError.h"
#include "tgViewTbl.h"

namespace Tesselgrid_4 {

using tgCommon::SPtr;

// ---------------------------------------------------------------- tgDMObjectTbl

tgDMObjectTbl::tgDMObjectTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                             tgUInt4 numMemTbls)
    : tgDataTbl(db, dataType, type, id, freeList, numMemTbls, tgDomain(tgcNoDomain), 1, 0)
{
}

tgDMObjectTbl::tgDMObjectTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                             tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
    : tgDataTbl(db, dataType, type, id, freeList, numMemTbls, tgDomain(tgcNoDomain), 1, 0)
{
}

tgDMObjectTbl::~tgDMObjectTbl() {}

bool tgDMObjectTbl::isQuiet() const { return (getDatabase()->getFlags2() & tgDatabase::appDefConflictFlag) != 0; }

void tgDMStampEntry(tgDataTbl* tbl, tgUInt4 i)
{
    const tgUInt4 t = static_cast<tgUInt4>(static_cast<tgTypeEnum>(tbl->getType()));
    for (tgUInt4 k = 0; k < tbl->getNumObjectPageTbls(); k++)
        if (tgObjectPageTbl* p = tbl->findObjectPageTbl(k))
            p->setSlot(i, static_cast<tgUInt1>(t - p->getTypeBase()));
}

// ---------------------------------------------------------------- cache

tgDMIObjectCache::~tgDMIObjectCache() { clearAll(); }

tgPlugIn::IDMObject* tgDMIObjectCache::get(tgUInt4 i) const
{
    const tgUInt4 page = i / pageSize;
    if (page >= numPages || !pages[page])
        return nullptr;
    return pages[page][i % pageSize].get();
}

void tgDMIObjectCache::set(tgUInt4 i, tgPlugIn::IDMObject* obj)
{
    const tgUInt4 page = i / pageSize;
    if (page >= numPages) {
        if (!obj)
            return;
        const tgUInt4 n = page + 1;
        pages = static_cast<SPtr<tgPlugIn::IDMObject>**>(
            tgMemory::resize(pages, sizeof(SPtr<tgPlugIn::IDMObject>*) * n));
        for (tgUInt4 p = numPages; p < n; p++)
            pages[p] = nullptr;
        numPages = n;
    }
    if (!pages[page]) {
        if (!obj)
            return;
        pages[page] = new SPtr<tgPlugIn::IDMObject>[pageSize];
    }
    pages[page][i % pageSize] = obj;
}

void tgDMIObjectCache::detach(tgUInt4 i)
{
    if (auto* d = dynamic_cast<tgDMIDetachable*>(get(i)))
        d->detach();
    clear(i);
}

void tgDMIObjectCache::detachAll()
{
    for (tgUInt4 p = 0; p < numPages; p++)
        for (tgUInt4 k = 0; pages[p] && k < pageSize; k++)
            if (auto* d = dynamic_cast<tgDMIDetachable*>(pages[p][k].get()))
                d->detach();
    clearAll();
}

void tgDMIObjectCache::clearAll()
{
    for (tgUInt4 p = 0; p < numPages; p++)
        delete[] pages[p];
    tgMemory::free(pages);
    pages = nullptr;
    numPages = 0;
}

tgUInt8 tgDMIObjectCache::calcVMSize() const
{
    tgUInt8 n = sizeof(*this) + sizeof(void*) * tgUInt8(numPages);
    for (tgUInt4 p = 0; p < numPages; p++)
        if (pages[p])
            n += sizeof(SPtr<tgPlugIn::IDMObject>) * pageSize;
    return n;
}

// ---------------------------------------------------------------- tgDMDataTbl

tgDMDataTbl::tgDMDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                         tgUInt4 numMemTbls)
    : tgDMObjectTbl(db, dataType, type, id, freeList, numMemTbls)
{
}

tgDMDataTbl::tgDMDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                         tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
    : tgDMObjectTbl(db, dataType, type, id, freeList, numMemTbls)
{
}

tgDMDataTbl::~tgDMDataTbl() { cache.detachAll(); }

bool tgDMDataTbl::keepsUnsavedEdits(tgUInt4 i) const
{
    return tgDMDatabaseFile::holdsUnsavedEdits(getLibData(), getDataType(), i);
}

tgPlugIn::IDMObject* tgDMDataTbl::getDMIObject(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = cache.get(i);
    if (!o) {
        o = createDMIObj(i);
        if (!o)
            return nullptr;
        cache.set(i, o);
        o->release();  // the cache holds the reference createDMIObj made
    }
    return o;
}

tgUInt8 tgDMDataTbl::calcVMSize() const { return tgDMObjectTbl::calcVMSize() + cache.calcVMSize(); }

namespace {

tgLibData* libOf(tgPlugIn::IDMLib* lib)
{
    if (!lib)
        return nullptr;
    return tgLibData::find(tgScalarName(tgDMNativeNS(), tgDMTextOf(lib->getLibName())));
}

// The library of a cell or view object.
template <class I>
tgLibData* libOfMember(I* obj)
{
    tgPlugIn::IDMLib* l = nullptr;
    try {
        obj->getLib(l);
    } catch (const tgException&) {
        return nullptr;  // the object of an entry that is gone
    }
    SPtr<tgPlugIn::IDMLib> lib = tgDMAdopt(l);
    return libOf(lib.get());
}

tgDMObject* handleOf(tgDataTbl* t, tgUInt4 i)
{
    return i == tgNullIndex ? nullptr : static_cast<tgDMObject*>(t->getObject(i));
}

}  // namespace

tgDMObject* tgDMDataTbl::getDMObject(tgPlugIn::IDMObject* obj, tgLibData* within)
{
    if (!obj)
        return nullptr;
    if (obj->isLib()) {
        tgLibData* db = within ? within : libOf(tgDMQuery<tgPlugIn::IDMLib>(obj).get());
        return db ? db->getLib() : nullptr;
    }
    if (obj->isDMFile()) {
        SPtr<tgPlugIn::IDMFile> file = tgDMQuery<tgPlugIn::IDMFile>(obj);
        tgPlugIn::IDMObject* p = nullptr;
        file->getParent(p);
        SPtr<tgPlugIn::IDMObject> parent = tgDMAdopt(p);
        tgDMObject* owner = getDMObject(parent.get(), within);
        if (!owner || !tgAbstractValidatorBase::descendants[tgcDMObjectType * tgType::numTypes +
                                                           owner->getTypeNumber()])
            throw tgDMError(tgcInvalidDMObject);
        tgLibData* db = static_cast<tgLibData*>(owner->getPageDatabase());
        const bool isLib = owner->getTypeNumber() == tgcLibType;
        const tgUInt4 ownerIndex = isLib ? 0 : owner->getIndex();
        const tgUInt4 ownerTable = isLib ? tgDMFileTbl::libParent : owner->getDataTbl()->getDataType();
        tgDMFileTbl* files = static_cast<tgDMFileTbl*>(db->createDataTbl(tgLibData::fileSlot));
        return handleOf(files, files->rawFind(tgString(tgDMTextOf(file->getName())), ownerIndex, ownerTable));
    }
    if (obj->isCell()) {
        SPtr<tgPlugIn::ICell> cell = tgDMQuery<tgPlugIn::ICell>(obj);
        tgLibData* db = within ? within : libOfMember(cell.get());
        if (!db)
            return nullptr;
        tgCellTbl* cells = static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot));
        return handleOf(cells, cells->rawFind(tgScalarName(tgDMNativeNS(), tgDMTextOf(cell->getName()))));
    }
    if (obj->isView()) {
        SPtr<tgPlugIn::IView> view = tgDMQuery<tgPlugIn::IView>(obj);
        tgLibData* db = within ? within : libOfMember(view.get());
        if (!db)
            return nullptr;
        tgViewTbl* views = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot));
        return handleOf(views, views->rawFind(tgScalarName(tgDMNativeNS(), tgDMTextOf(view->getName())),
                                              tgString(tgDMTextOf(view->getViewType()))));
    }
    if (obj->isCellView()) {
        // By its names, which a plug-in object always carries: an object of
        // an entry that is gone names nothing.
        SPtr<tgPlugIn::ICellView> cellView = tgDMQuery<tgPlugIn::ICellView>(obj);
        tgLibData* db = within;
        if (!db) {
            tgPlugIn::ICell* c = nullptr;
            try {
                cellView->getCell(c);
            } catch (const tgException&) {
                return nullptr;
            }
            SPtr<tgPlugIn::ICell> cell = tgDMAdopt(c);
            db = cell ? libOfMember(cell.get()) : nullptr;
        }
        if (!db)
            return nullptr;
        const tgUInt4 cell = static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot))
                                 ->rawFind(tgScalarName(tgDMNativeNS(), tgDMTextOf(cellView->getCellName())));
        const tgUInt4 view = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot))
                                 ->rawFind(tgScalarName(tgDMNativeNS(), tgDMTextOf(cellView->getViewName())),
                                           tgString(tgDMTextOf(cellView->getViewType())));
        if (cell == tgNullIndex || view == tgNullIndex)
            return nullptr;
        tgCellViewTbl* cellViews = static_cast<tgCellViewTbl*>(db->createDataTbl(tgLibData::cellViewSlot));
        return handleOf(cellViews, cellViews->rawFind(cell, view));
    }
    return nullptr;
}

// ---------------------------------------------------------------- containers

tgDMContainerDataTbl::tgDMContainerDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                                           tgIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
    : tgDMDataTbl(db, dataType, type, id, freeList, numMemTbls + 1)
{
    addMemTbl(firstFile, firstFileID, tgColumn::holdsData | tgColumn::isMutable);
}

tgDMContainerDataTbl::tgDMContainerDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                                           tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
    : tgDMDataTbl(db, dataType, type, id, freeList, numMemTbls + 1)
{
    addMemTbl(firstFile, firstFileID, tgColumn::holdsData | tgColumn::isMutable);
}

tgDMContainerDataTbl::~tgDMContainerDataTbl() {}

tgUInt4 tgDMContainerDataTbl::getFirstFile(tgUInt4 i) const
{
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(getLibData()->createDataTbl(tgLibData::fileSlot));
    files->initNextParent();
    return firstFile.get(i);
}

bool tgDMContainerDataTbl::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    if (!obj || obj->getPageDatabase() != getDatabase())
        return false;
    const tgUInt4 i = obj->getIndex();
    if (c.getSlot() == tgLibData::cellViewSlot && obj->getTypeNumber() == tgcCellViewType) {
        const auto* cvs = static_cast<const tgCellViewTbl*>(getDatabase()->getDataTbl(tgLibData::cellViewSlot));
        const tgUInt4 owner = getDataType() == tgLibData::cellSlot ? cvs->getCell(i) : cvs->getView(i);
        return getDataType() != tgLibData::cellViewSlot && owner == c.getOwnerIndex();
    }
    if (c.getSlot() == tgLibData::fileSlot && obj->getTypeNumber() == tgcDMFileType) {
        const auto* files = static_cast<const tgDMFileTbl*>(getDatabase()->getDataTbl(tgLibData::fileSlot));
        return files->getParent(i) == c.getOwnerIndex() && files->getParentTable(i) == getDataType();
    }
    return false;
}

void tgDMContainerDataTbl::getIterFirst(tgBaseIter& it) const
{
    tgLibData* db = getLibData();
    if (it.getSlot() == tgLibData::cellViewSlot) {
        it.setCurrentTbl(db->createDataTbl(tgLibData::cellViewSlot));
        it.setPosition(getFirstCellView(it.getOwnerIndex()));
    } else if (it.getSlot() == tgLibData::fileSlot) {
        it.setCurrentTbl(db->createDataTbl(tgLibData::fileSlot));
        it.setPosition(getFirstFile(it.getOwnerIndex()));
    } else {
        tgDataTbl::getIterFirst(it);
    }
}

void tgDMContainerDataTbl::getNamedDescription(tgUInt4 i, tgString& out) const
{
    tgString name;
    getNameString(i, name);
    out = getType().getName();
    out += " \"";
    out += name;
    out += "\"";
}

void tgDMContainerDataTbl::preDestroy(tgUInt4 i, int markModified, int validate)
{
    tgDataTbl::preDestroy(i, markModified);
    tgDMDataDB::ownerDestroyNotification(this, i);
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(getLibData()->createDataTbl(tgLibData::fileSlot));
    tgDMDestroyEach([&] { return getFirstFile(i); }, [&](tgUInt4 f) { files->destroyRemove(f, validate, 1); });
}

}  // namespace Tesselgrid_4
