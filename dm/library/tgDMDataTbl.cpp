#include "tgDMDataTbl.h"

#include "IDMObject.h"
#include "SPtr.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMData.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMObject.h"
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

tgDMDataTbl::~tgDMDataTbl() { cache.clearAll(); }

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

const tgNativeNS& nativeNS()
{
    static const tgNativeNS* ns = new tgNativeNS;
    return *ns;
}

template <class I>
SPtr<I> adopt(I* p)
{
    SPtr<I> held(p);
    if (p)
        p->release();
    return held;
}

template <class I>
SPtr<I> query(tgPlugIn::IDMObject* obj)
{
    void* out = nullptr;
    if (obj->queryInterface(I::getId(), &out) != tgCommon::IBase::cOK || !out)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    return adopt(static_cast<I*>(out));
}

const char* textOf(const SPtr<tgCommon::IString>& s) { return s && s->str() ? s->str() : ""; }

tgLibData* libOf(tgPlugIn::IDMLib* lib)
{
    if (!lib)
        return nullptr;
    return tgLibData::find(tgScalarName(nativeNS(), textOf(lib->getLibName())));
}

// The library of a cell or view object.
template <class I>
tgLibData* libOfMember(I* obj)
{
    tgPlugIn::IDMLib* l = nullptr;
    obj->getLib(l);
    SPtr<tgPlugIn::IDMLib> lib = adopt(l);
    return libOf(lib.get());
}

tgDMObject* handleOf(tgDataTbl* t, tgUInt4 i)
{
    return i == tgNullIndex ? nullptr : static_cast<tgDMObject*>(t->getObject(i));
}

}  // namespace

tgDMObject* tgDMDataTbl::getDMObject(tgPlugIn::IDMObject* obj)
{
    if (!obj)
        return nullptr;
    if (obj->isLib()) {
        tgLibData* db = libOf(query<tgPlugIn::IDMLib>(obj).get());
        return db ? db->getLib() : nullptr;
    }
    if (obj->isDMFile()) {
        SPtr<tgPlugIn::IDMFile> file = query<tgPlugIn::IDMFile>(obj);
        tgPlugIn::IDMObject* p = nullptr;
        file->getParent(p);
        SPtr<tgPlugIn::IDMObject> parent = adopt(p);
        tgDMObject* owner = getDMObject(parent.get());
        if (!owner || !tgAbstractValidatorBase::descendants[tgcDMObjectType * tgType::numTypes +
                                                           owner->getTypeNumber()])
            throw tgDMError(tgcInvalidDMObject);
        tgLibData* db = static_cast<tgLibData*>(owner->getPageDatabase());
        const bool isLib = owner->getTypeNumber() == tgcLibType;
        const tgUInt4 ownerIndex = isLib ? 0 : owner->getIndex();
        const tgUInt4 ownerTable = isLib ? tgDMFileTbl::libParent : owner->getDataTbl()->getDataType();
        tgDMFileTbl* files = static_cast<tgDMFileTbl*>(db->createDataTbl(tgLibData::fileSlot));
        return handleOf(files, files->rawFind(tgString(textOf(file->getName())), ownerIndex, ownerTable));
    }
    if (obj->isCell()) {
        SPtr<tgPlugIn::ICell> cell = query<tgPlugIn::ICell>(obj);
        tgLibData* db = libOfMember(cell.get());
        if (!db)
            return nullptr;
        tgCellTbl* cells = static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot));
        return handleOf(cells, cells->rawFind(tgScalarName(nativeNS(), textOf(cell->getName()))));
    }
    if (obj->isView()) {
        SPtr<tgPlugIn::IView> view = query<tgPlugIn::IView>(obj);
        tgLibData* db = libOfMember(view.get());
        if (!db)
            return nullptr;
        tgViewTbl* views = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot));
        return handleOf(views, views->rawFind(tgScalarName(nativeNS(), textOf(view->getName()))));
    }
    if (obj->isCellView()) {
        SPtr<tgPlugIn::ICellView> cellView = query<tgPlugIn::ICellView>(obj);
        tgPlugIn::ICell* c = nullptr;
        tgPlugIn::IView* v = nullptr;
        cellView->getCell(c);
        SPtr<tgPlugIn::ICell> cell = adopt(c);
        cellView->getView(v);
        SPtr<tgPlugIn::IView> view = adopt(v);
        if (!cell || !view)
            return nullptr;
        tgLibData* db = libOfMember(cell.get());
        if (!db)
            return nullptr;
        tgCellTbl* cells = static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot));
        tgViewTbl* views = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot));
        const tgUInt4 ci = cells->rawFind(tgScalarName(nativeNS(), textOf(cell->getName())));
        const tgUInt4 vi = views->rawFind(tgScalarName(nativeNS(), textOf(view->getName())));
        if (ci == tgNullIndex || vi == tgNullIndex)
            return nullptr;
        tgCellViewTbl* cellViews = static_cast<tgCellViewTbl*>(db->createDataTbl(tgLibData::cellViewSlot));
        return handleOf(cellViews, cellViews->rawFind(ci, vi));
    }
    return nullptr;
}

// ---------------------------------------------------------------- containers

tgDMContainerDataTbl::tgDMContainerDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                                           tgIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
    : tgDMDataTbl(db, dataType, type, id, freeList, numMemTbls + 1)
{
    addMemTbl(firstFile, firstFileID, 0, 1, 1);
}

tgDMContainerDataTbl::tgDMContainerDataTbl(tgLibData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                                           tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
    : tgDMDataTbl(db, dataType, type, id, freeList, numMemTbls + 1)
{
    addMemTbl(firstFile, firstFileID, 0, 1, 1);
}

tgDMContainerDataTbl::~tgDMContainerDataTbl() {}

tgUInt4 tgDMContainerDataTbl::getFirstFile(tgUInt4 i) const
{
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(getLibData()->createDataTbl(tgLibData::fileSlot));
    files->initNextParent();
    return firstFile.get(i);
}

void tgDMContainerDataTbl::preDestroy(tgUInt4 i, int markModified, int validate)
{
    tgDataTbl::preDestroy(i, markModified);
    tgDMDataDB::ownerDestroyNotification(this, i);
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(getLibData()->createDataTbl(tgLibData::fileSlot));
    for (tgUInt4 f = getFirstFile(i); f != tgNullIndex;) {
        files->destroyRemove(f, validate, 1);
        const tgUInt4 next = getFirstFile(i);
        // A file whose destruction had begun already stays: stop rather
        // than spin on it.
        if (next == f)
            break;
        f = next;
    }
}

}  // namespace Tesselgrid_4
