#include "tgDMILink.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "ArrayIter.h"
#include "DMObject.h"
#include "IAccessControl.h"
#include "IException.h"
#include "ILib.h"
#include "ILocking.h"
#include "IVersionControl.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMAccess.h"
#include "tgDMAttr.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMObject.h"
#include "tgDMPlugInMessage.h"
#include "tgDMRefs.h"
#include "tgDMSettings.h"
#include "tgDMTblUtil.h"
#include "tgDaemonUtils.h"
#include "tgDatabase.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"
#include "tgVCObserverProxy.h"
#include "tgVCVersion.h"
#include "tgViewTbl.h"

namespace Tesselgrid_4 {

using tgCommon::SPtr;
using tgPlugIn::IDMFile;
using tgPlugIn::IDMObject;

namespace {

tgDMPlugInMessage* s_plugInMsg = nullptr;
bool s_exitHandlerRegistered = false;

typedef tgCommon::ArrayIter<tgPlugIn::IAttrIter, SPtr<tgPlugIn::IAttr>> AttrArrayIter;


// A string out parameter's text, the string released.
tgString takeString(tgCommon::IString* s)
{
    tgString text(tgDMTextOf(s));
    if (s)
        s->release();
    return text;
}

// The attribute iterator handed to a plug-in: one attribute per element,
// name and value copied. Made on the heap and held by the caller, so that a
// plug-in that counts its references cannot destroy what it did not make.
SPtr<AttrArrayIter> makeAttrIter(const tgDMAttrArray* attrs)
{
    SPtr<AttrArrayIter> iter(new AttrArrayIter(attrs ? attrs->getNumElements() : 0));
    if (attrs) {
        for (tgUInt4 i = 0; i < attrs->getNumElements(); i++) {
            const tgDMAttr& a = (*attrs)[i];
            iter->add(new tgPlugIn::DMAttr(a.name, a.value));
        }
    }
    return iter;
}

// The "VCSystem" attribute's class, or null.
const char* vcSystemOf(const tgDMAttrArray* attrs)
{
    if (attrs)
        for (tgUInt4 i = 0; i < attrs->getNumElements(); i++)
            if (std::strcmp((*attrs)[i].name, "VCSystem") == 0)
                return (*attrs)[i].value;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- conversion

template <class F>
auto tgDMILink::guard(F body) const -> decltype(body())
{
    try {
        return body();
    } catch (const tgCommon::IException& e) {
        iException(e);
    } catch (const tgException& e) {
        iException(e);
    } catch (...) {
        iException(tgcUnknownPlugInException, tgString());
    }
}

void tgDMILink::iException(tgUInt4 msgId, const tgString& msg) const
{
    throw tgDMPlugInError(tgcPlugInException, systemName, nativeLibName(), msgId, msg);
}

void tgDMILink::iException(const tgCommon::IException& e) const
{
    iException(e.getMsgId(), tgString(e.getMsg() ? e.getMsg() : ""));
}

void tgDMILink::iException(const tgException& e) const { iException(e.getMsgId(), e.getMsg()); }

// ---------------------------------------------------------------- binding

tgDMILink::tgDMILink(const tgString& storageClass, const tgScalarName& libName)
    : libName(libName), libData(nullptr), storageClass(storageClass)
{
}

tgDMILink::~tgDMILink()
{
    if (vcProxy) {
        vcProxy->detach();
        if (vc) {
            try {
                vc->removeObserver(vcProxy.get());
            } catch (...) {
            }
        }
    }
    access = nullptr;
    vc = nullptr;
    vcProxy = nullptr;
    accessControl = nullptr;
    locking = nullptr;
    lib = nullptr;
}

const tgNativeNS& tgDMILink::nativeNS() { return tgDMNativeNS(); }

tgDMPlugInMessage* tgDMILink::getPlugInMessage() { return s_plugInMsg; }

tgString tgDMILink::nativeLibName() const
{
    tgString text;
    libName.get(nativeNS(), text);
    return text;
}

tgLibData* tgDMILink::getLibData() const
{
    if (!libData)
        libData = tgLibData::find(libName);
    return libData;
}

tgLibData* tgDMILink::openLibData() const
{
    tgLibData* db = getLibData();
    if (!db)
        throw tgDMError(tgcLibNotFound, nativeLibName().getData());
    return db;
}

void tgDMILink::init(const tgString& libPath, tgLibMode mode, const tgString& writePath, const tgDMAttrArray* attrs)
{
    guard([&] {
        const tgString name = nativeLibName();
        try {
            tgDaemonUtil::getStarterFromPluginFile(storageClass);
        } catch (...) {
        }
        lib = nullptr;
        // A library description file names the storage and version-control
        // classes; only those on the allow-list are made.
        const char* refused = !tgDMSettings::isAllowedStorageSystem(storageClass) ? storageClass.getData()
                              : vcSystemOf(attrs) && !tgDMSettings::isAllowedVCSystem(vcSystemOf(attrs))
                                  ? vcSystemOf(attrs)
                                  : nullptr;
        if (refused) {
            tgString why("'");
            why += refused;
            why += "' is not an allowed ";
            why += refused == storageClass.getData() ? "storage system (TG_DM_STORAGE_SYSTEMS)"
                                                     : "version-control system (TG_DM_VC_SYSTEMS)";
            throw tgDMPlugInError(tgcCannotAccessDMSystem, storageClass, name, tgCommon::IBase::cFail, why);
        }
        try {
            void* out = nullptr;
            tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(storageClass, nullptr, tgPlugIn::IID_ILib, &out);
            lib = tgDMAdopt(static_cast<tgPlugIn::ILib*>(out));
        } catch (const tgCommon::IException& e) {
            throw tgDMPlugInError(tgcCannotAccessDMSystem, storageClass, name, e.getMsgId(),
                                  tgString(e.getMsg() ? e.getMsg() : ""));
        }
        access = new tgDMAccess(libName);
        SPtr<AttrArrayIter> iter = makeAttrIter(attrs);
        lib->init(name, libPath, static_cast<tgPlugIn::tgLibModeEnum>(tgLibModeEnum(mode)), writePath,
                  access.get(), iter.get());
        if (!s_exitHandlerRegistered) {
            std::atexit(CleanUpOnExit);
            s_exitHandlerRegistered = true;
        }
        void* out = nullptr;
        lib->queryInterface(tgPlugIn::IID_IAccessControl, &out);
        accessControl = tgDMAdopt(static_cast<tgPlugIn::IAccessControl*>(out));
        out = nullptr;
        lib->queryInterface(tgPlugIn::IID_ILocking, &out);
        locking = tgDMAdopt(static_cast<tgPlugIn::ILocking*>(out));
        if (!locking)
            throw tgDMError(tgcNoLockingInterface, storageClass.getData(), name.getData());
        out = nullptr;
        lib->queryInterface(tgPlugIn::IID_IVersionControl, &out);
        vc = tgDMAdopt(static_cast<tgPlugIn::IVersionControl*>(out));
        if (vc) {
            vcProxy = new tgVCObserverProxy(this);
            vc->addObserver(vcProxy.get());
        }
        if (!s_plugInMsg) {
            s_plugInMsg = new tgDMPlugInMessage;
            s_plugInMsg->addRef();
        }
        locking->setPlugInMessage(s_plugInMsg);
        tgCommon::IString* system = nullptr;
        lib->getDMSystemName(system);
        systemName = takeString(system);
    });
}

void tgDMILink::libPreCreate()
{
    guard([&] { lib->libPreCreate(); });
}

void tgDMILink::libPostCreate()
{
    guard([&] { lib->libPostCreate(); });
}

void tgDMILink::libPreOpen()
{
    guard([&] { lib->libPreOpen(); });
}

void tgDMILink::libPostOpen()
{
    guard([&] { lib->libPostOpen(); });
}

void tgDMILink::libPreClose()
{
    guard([&] { lib->libPreClose(); });
}

bool tgDMILink::libExists(const tgString& path)
{
    return guard([&] { return lib->libExists(path); });
}

void tgDMILink::getDMSystemName(tgString& name) const
{
    guard([&] {
        tgCommon::IString* s = nullptr;
        lib->getDMSystemName(s);
        name = takeString(s);
    });
}

bool tgDMILink::libReadOnlyToAll() const
{
    return guard([&] {
        tgPlugIn::IAttrIter* raw = nullptr;
        lib->getAttributes(raw);
        SPtr<tgPlugIn::IAttrIter> iter = tgDMAdopt(raw);
        if (!iter)
            return false;
        tgPlugIn::IAttr* a = nullptr;
        while (iter->next(a)) {
            SPtr<tgPlugIn::IAttr> attr = tgDMAdopt(a);
            if (!attr || std::strcmp(tgDMTextOf(attr->getName()), tgLibData::libReadOnlyAttrKeyWord) != 0)
                continue;
            return strcasecmp(tgDMTextOf(attr->getValue()), "Yes") == 0;
        }
        return false;
    });
}

// ---------------------------------------------------------------- objects

template <class I>
SPtr<I> tgDMILink::entryObject(tgUInt4 table, tgUInt4 index) const
{
    tgLibData* db = openLibData();
    tgDMDataTbl* t = static_cast<tgDMDataTbl*>(db->createDataTbl(table));
    IDMObject* o = t->getDMIObject(index);
    return o ? tgDMQuery<I>(o) : SPtr<I>();
}

SPtr<IDMFile> tgDMILink::fileObject(tgUInt4 file) const
{
    return entryObject<IDMFile>(tgLibData::fileSlot, file);
}

IDMObject* tgDMILink::getDMIObject(tgUInt4 owner, tgUInt4 ownerTable) const
{
    tgLibData* db = getLibData();
    if (!db)
        return nullptr;
    IDMObject* o = ownerTable == tgDMFileTbl::libParent
                       ? static_cast<IDMObject*>(db->getIDMLib())
                       : static_cast<tgDMDataTbl*>(db->createDataTbl(ownerTable))->getDMIObject(owner);
    if (o)
        o->addRef();
    return o;
}

SPtr<IDMFile> tgDMILink::transientFile(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable) const
{
    SPtr<IDMObject> parent = tgDMAdopt(getDMIObject(owner, ownerTable));
    return SPtr<IDMFile>(new tgPlugIn::DMFile(parent.get(), name, nullptr, false, false, nullptr, false, false));
}

bool tgDMILink::getDMObject(IDMObject* obj, tgUInt4& index, tgDataTbl*& table) const
{
    index = tgNullIndex;
    table = nullptr;
    if (!obj || obj->isLib())
        return false;
    tgDMObject* handle = getDMObject(obj);
    if (!handle)
        return false;
    index = handle->getIndex();
    table = handle->getDataTbl();
    return true;
}

tgDMObject* tgDMILink::getDMObject(IDMObject* obj) const
{
    tgLibData* db = getLibData();
    return db ? tgDMDataTbl::getDMObject(obj, db) : nullptr;
}

// ---------------------------------------------------------------- cells, views

void tgDMILink::cellCreate(const tgScalarName& cell)
{
    guard([&] {
        tgString n;
        cell.get(nativeNS(), n);
        lib->cellCreate(n);
    });
}

bool tgDMILink::cellFind(const tgScalarName& cell)
{
    return guard([&] {
        tgString n;
        cell.get(nativeNS(), n);
        return lib->cellFind(n);
    });
}

bool tgDMILink::cellValidate(const tgScalarName& cell)
{
    return guard([&] {
        tgString n;
        cell.get(nativeNS(), n);
        return lib->cellValidate(n);
    });
}

void tgDMILink::cellPreFind()
{
    guard([&] { lib->cellPreFind(); });
}

void tgDMILink::cellValidateDestroy(tgUInt4 cell)
{
    guard([&] { lib->cellValidateDestroy(entryObject<tgPlugIn::ICell>(tgLibData::cellSlot, cell).get()); });
}

void tgDMILink::cellDestroy(tgUInt4 cell)
{
    guard([&] { lib->cellDestroy(entryObject<tgPlugIn::ICell>(tgLibData::cellSlot, cell).get()); });
}

void tgDMILink::viewCreate(const tgScalarName& view, const tgString& viewType)
{
    guard([&] {
        tgString n;
        view.get(nativeNS(), n);
        lib->viewCreate(n, viewType);
    });
}

bool tgDMILink::viewFind(const tgScalarName& view, const tgString& viewType)
{
    return guard([&] {
        tgString n;
        view.get(nativeNS(), n);
        return lib->viewFind(n, viewType);
    });
}

bool tgDMILink::viewValidate(const tgScalarName& view, const tgString& viewType)
{
    return guard([&] {
        tgString n;
        view.get(nativeNS(), n);
        return lib->viewValidate(n, viewType);
    });
}

void tgDMILink::viewPreFind(const tgScalarName& view)
{
    guard([&] {
        tgString n;
        view.get(nativeNS(), n);
        lib->viewPreFind(n);
    });
}

void tgDMILink::viewPreFind()
{
    guard([&] { lib->viewPreFind(); });
}

void tgDMILink::viewValidateDestroy(tgUInt4 view)
{
    guard([&] { lib->viewValidateDestroy(entryObject<tgPlugIn::IView>(tgLibData::viewSlot, view).get()); });
}

void tgDMILink::viewDestroy(tgUInt4 view)
{
    guard([&] { lib->viewDestroy(entryObject<tgPlugIn::IView>(tgLibData::viewSlot, view).get()); });
}

// ---------------------------------------------------------------- cell views

namespace {

// The names of a cell entry, a view entry and the view's view type.
void cellViewNames(tgLibData* db, tgUInt4 cell, tgUInt4 view, tgString& cellName, tgString& viewName,
                   tgString& viewType)
{
    tgCellTbl* cells = static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot));
    tgViewTbl* views = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot));
    tgScalarName n;
    cells->getName(cell, n);
    n.get(tgDMILink::nativeNS(), cellName);
    views->getName(view, n);
    n.get(tgDMILink::nativeNS(), viewName);
    views->getViewTypeName(view, viewType);
}

}  // namespace

void tgDMILink::cellViewCreate(const tgScalarName& cell, const tgScalarName& view, const tgString& viewType)
{
    guard([&] {
        tgString c, v;
        cell.get(nativeNS(), c);
        view.get(nativeNS(), v);
        lib->cellViewCreate(c, v, viewType);
    });
}

bool tgDMILink::cellViewFind(tgUInt4 cell, tgUInt4 view)
{
    return guard([&] {
        tgString c, v, t;
        cellViewNames(openLibData(), cell, view, c, v, t);
        return lib->cellViewFind(c, v, t);
    });
}

bool tgDMILink::cellViewValidate(tgUInt4 cell, tgUInt4 view)
{
    return guard([&] {
        tgString c, v, t;
        cellViewNames(openLibData(), cell, view, c, v, t);
        return lib->cellViewValidate(c, v, t);
    });
}

bool tgDMILink::cellViewFindViewType(tgUInt4 cell, const tgScalarName& view, tgString& viewType)
{
    return guard([&] {
        tgCellTbl* cells = static_cast<tgCellTbl*>(openLibData()->createDataTbl(tgLibData::cellSlot));
        tgScalarName n;
        tgString c, v;
        cells->getName(cell, n);
        n.get(nativeNS(), c);
        view.get(nativeNS(), v);
        char buffer[tgPlugIn::ILib::viewTypeBufferSize] = {};
        bool found = lib->cellViewFindViewType(c, v, buffer);
        // A plug-in that fills the whole buffer leaves no terminator.
        buffer[sizeof buffer - 1] = '\0';
        viewType = buffer;
        return found;
    });
}

void tgDMILink::cellViewPreFindByCell(tgUInt4 cell)
{
    guard([&] { lib->cellViewPreFind(entryObject<tgPlugIn::ICell>(tgLibData::cellSlot, cell).get()); });
}

void tgDMILink::cellViewPreFindByView(tgUInt4 view)
{
    guard([&] { lib->cellViewPreFind(entryObject<tgPlugIn::IView>(tgLibData::viewSlot, view).get()); });
}

void tgDMILink::cellViewPreFind()
{
    guard([&] { lib->cellViewPreFind(); });
}

void tgDMILink::cellViewPreSetView(tgUInt4 cellView, tgUInt4 view, tgUInt4 primaryFile)
{
    guard([&] {
        SPtr<tgPlugIn::ICellView> cv = entryObject<tgPlugIn::ICellView>(tgLibData::cellViewSlot, cellView);
        SPtr<tgPlugIn::IView> v = entryObject<tgPlugIn::IView>(tgLibData::viewSlot, view);
        SPtr<IDMFile> primary = primaryFile == tgNullIndex ? SPtr<IDMFile>() : fileObject(primaryFile);
        lib->cellViewPreSetView(cv.get(), v.get(), primary.get());
    });
}

void tgDMILink::cellViewPostSetView(tgUInt4 cellView)
{
    guard([&] {
        lib->cellViewPostSetView(entryObject<tgPlugIn::ICellView>(tgLibData::cellViewSlot, cellView).get());
    });
}

void tgDMILink::cellViewValidateDestroy(tgUInt4 cellView)
{
    guard([&] {
        lib->cellViewValidateDestroy(entryObject<tgPlugIn::ICellView>(tgLibData::cellViewSlot, cellView).get());
    });
}

void tgDMILink::cellViewDestroy(tgUInt4 cellView)
{
    guard([&] {
        lib->cellViewDestroy(entryObject<tgPlugIn::ICellView>(tgLibData::cellViewSlot, cellView).get());
    });
}

// ---------------------------------------------------------------- files

void tgDMILink::fileCreate(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, int primary)
{
    guard([&] {
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(owner, ownerTable));
        lib->fileCreate(name, o.get(), primary != 0);
    });
}

bool tgDMILink::fileFind(const char* name, tgUInt4 owner, tgUInt4 ownerTable)
{
    return guard([&] {
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(owner, ownerTable));
        return lib->fileFind(name, o.get());
    });
}

bool tgDMILink::fileValidate(const char* name, tgUInt4 owner, tgUInt4 ownerTable)
{
    return guard([&] {
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(owner, ownerTable));
        return lib->fileValidate(name, o.get());
    });
}

void tgDMILink::filePreFind(IDMObject* container)
{
    guard([&] { lib->filePreFind(container); });
}

void tgDMILink::filePreSetLeader(tgUInt4 file, tgUInt4 leader)
{
    guard([&] {
        SPtr<IDMFile> f = fileObject(file);
        SPtr<IDMFile> l = leader == tgNullIndex ? SPtr<IDMFile>() : fileObject(leader);
        lib->filePreSetLeader(f.get(), l.get());
    });
}

void tgDMILink::filePostSetLeader(tgUInt4 file)
{
    guard([&] { lib->filePostSetLeader(fileObject(file).get()); });
}

void tgDMILink::filePreSetName(tgUInt4 file, const tgString& name)
{
    guard([&] { lib->filePreSetName(fileObject(file).get(), name); });
}

void tgDMILink::filePostSetName(tgUInt4 file)
{
    guard([&] { lib->filePostSetName(fileObject(file).get()); });
}

void tgDMILink::fileValidateDestroy(tgUInt4 file)
{
    guard([&] { lib->fileValidateDestroy(fileObject(file).get()); });
}

void tgDMILink::fileDestroy(tgUInt4 file)
{
    guard([&] { lib->fileDestroy(fileObject(file).get()); });
}

void tgDMILink::fileValidateDestroy(tgUInt4 file, tgSaveRecoverType type)
{
    guard([&] {
        lib->fileValidateDestroy(fileObject(file).get(),
                                 static_cast<tgPlugIn::tgSaveRecoverTypeEnum>(tgSaveRecoverTypeEnum(type)));
    });
}

void tgDMILink::fileDestroy(tgUInt4 file, tgSaveRecoverType type)
{
    guard([&] {
        lib->fileDestroy(fileObject(file).get(),
                         static_cast<tgPlugIn::tgSaveRecoverTypeEnum>(tgSaveRecoverTypeEnum(type)));
    });
}

void tgDMILink::fileCreate(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgSaveRecoverType type)
{
    guard([&] {
        lib->fileCreate(transientFile(name, owner, ownerTable).get(),
                        static_cast<tgPlugIn::tgSaveRecoverTypeEnum>(tgSaveRecoverTypeEnum(type)));
    });
}

void tgDMILink::getPath(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgString& path)
{
    guard([&] {
        tgCommon::IString* s = nullptr;
        lib->getPath(transientFile(name, owner, ownerTable).get(), s);
        path = takeString(s);
    });
}

void tgDMILink::getPath(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgSaveRecoverType type,
                        tgString& path)
{
    guard([&] {
        tgCommon::IString* s = nullptr;
        lib->getPath(transientFile(name, owner, ownerTable).get(),
                     static_cast<tgPlugIn::tgSaveRecoverTypeEnum>(tgSaveRecoverTypeEnum(type)), s);
        path = takeString(s);
    });
}

bool tgDMILink::exists(const tgString& name, tgUInt4 owner, tgUInt4 ownerTable, tgSaveRecoverType type)
{
    return guard([&] {
        return lib->exists(transientFile(name, owner, ownerTable).get(),
                           static_cast<tgPlugIn::tgSaveRecoverTypeEnum>(tgSaveRecoverTypeEnum(type)));
    });
}

void tgDMILink::getTempFile(tgUInt4 owner, tgUInt4 ownerTable, int flag, tgString& path)
{
    guard([&] {
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(owner, ownerTable));
        tgCommon::IString* s = nullptr;
        lib->getTempFile(o.get(), flag != 0, s);
        path = takeString(s);
    });
}

// ---------------------------------------------------------------- locks, caches

bool tgDMILink::getLock(tgUInt4 file)
{
    return guard([&] { return locking->lock(fileObject(file).get()); });
}

void tgDMILink::releaseLock(tgUInt4 file)
{
    guard([&] { locking->unlock(fileObject(file).get()); });
}

tgUInt4 tgDMILink::getLockStatus(tgUInt4 file)
{
    try {
        return static_cast<tgUInt4>(locking->getLockStatus(fileObject(file).get()));
    } catch (...) {
        return 0;
    }
}

bool tgDMILink::getCache(tgUInt4 file, tgString& path)
{
    return guard([&] {
        tgCommon::IString* s = nullptr;
        const bool found = lib->fileGetCache(fileObject(file).get(), s);
        path = takeString(found ? s : nullptr);
        if (!found && s)
            s->release();
        return found;
    });
}

void tgDMILink::releaseCache(tgUInt4 file, const tgString& path)
{
    guard([&] { lib->fileReleaseCache(fileObject(file).get(), path); });
}

// ---------------------------------------------------------------- access, attributes

bool tgDMILink::getAccess(tgLibAccess kind, unsigned timeout)
{
    return guard([&] {
        if (!accessControl)
            return true;
        return accessControl->getAccess(static_cast<tgPlugIn::tgLibAccessEnum>(tgLibAccessEnum(kind)), timeout);
    });
}

void tgDMILink::releaseAccess()
{
    guard([&] {
        if (accessControl)
            accessControl->releaseAccess();
    });
}

void tgDMILink::getAttributes(tgDMAttrArray& attrs) const
{
    guard([&] {
        tgPlugIn::IAttrIter* raw = nullptr;
        lib->getAttributes(raw);
        SPtr<tgPlugIn::IAttrIter> iter = tgDMAdopt(raw);
        if (!iter)
            return;
        tgPlugIn::IAttr* a = nullptr;
        while (iter->next(a)) {
            SPtr<tgPlugIn::IAttr> attr = tgDMAdopt(a);
            if (attr)
                attrs.append(tgString(tgDMTextOf(attr->getName())), tgString(tgDMTextOf(attr->getValue())));
        }
    });
}

void tgDMILink::setAttributes(const tgDMAttrArray& attrs)
{
    guard([&] { lib->setAttributes(makeAttrIter(&attrs).get()); });
}

// ---------------------------------------------------------------- version control

tgPlugIn::IVersionControl* tgDMILink::getVC() const
{
    if (!vc)
        throw tgDMError(tgcNoVCSystem, nativeLibName().getData());
    return vc.get();
}

unsigned tgDMILink::getVCStatus(tgUInt4 index, tgUInt4 table, unsigned mask)
{
    return guard([&] {
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        return getVC()->getStatus(o.get(), mask);
    });
}

tgDMObjectStatusRefIter tgDMILink::getVCStatus(tgUInt4 index, tgUInt4 table, tgVCQueryDepth depth, unsigned mask)
{
    return guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        SPtr<tgPlugIn::IDMContainer> container;
        if (o) {
            void* out = nullptr;
            if (o->queryInterface(tgPlugIn::IID_IDMContainer, &out) == tgCommon::IBase::cOK)
                container = tgDMAdopt(static_cast<tgPlugIn::IDMContainer*>(out));
        }
        tgPlugIn::IDMObjectStatusIter* raw = nullptr;
        v->getStatus(raw, container.get(), tgVCQueryDepthEnum(depth), mask);
        SPtr<tgPlugIn::IDMObjectStatusIter> iter = tgDMAdopt(raw);
        return tgDMObjectStatusRefIter(iter.get());
    });
}

tgVCVersionIter tgDMILink::getVersions(tgUInt4 index, tgUInt4 table)
{
    return guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        tgPlugIn::IVersionIter* raw = nullptr;
        v->getVersions(raw, o.get());
        SPtr<tgPlugIn::IVersionIter> iter = tgDMAdopt(raw);
        return tgVCVersionIter(iter.get());
    });
}

tgVCVersion tgDMILink::getWorkingVersion(tgUInt4 index, tgUInt4 table)
{
    return guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        tgPlugIn::IVersion* raw = nullptr;
        v->getWorkingVersion(raw, o.get());
        SPtr<tgPlugIn::IVersion> version = tgDMAdopt(raw);
        return tgVCVersion(version.get());
    });
}

void tgDMILink::update(tgUInt4 index, tgUInt4 table, const tgVCVersion& version, int flag, const char* text)
{
    guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        v->update(version.getPlugInVersion(), o.get(), flag != 0, text);
    });
}

void tgDMILink::makeEditable(tgUInt4 index, tgUInt4 table, int flag1, int flag2, const char* text)
{
    guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        v->makeEditable(o.get(), flag1 != 0, flag2 != 0, text);
    });
}

void tgDMILink::cancelEdit(tgUInt4 index, tgUInt4 table, int flag, const char* text)
{
    guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        v->cancelEdit(o.get(), flag != 0, text);
    });
}

void tgDMILink::commitEdits(tgUInt4 index, tgUInt4 table, const char* text1, int flag1, int flag2,
                            const char* text2)
{
    guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        v->commitEdits(o.get(), text1, flag1 != 0, flag2 != 0, text2);
    });
}

void tgDMILink::setControlled(tgUInt4 index, tgUInt4 table, int flag, const char* text)
{
    guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        v->setControlled(o.get(), flag != 0, text);
    });
}

void tgDMILink::unsetControlled(tgUInt4 index, tgUInt4 table, int flag1, int flag2, const char* text)
{
    guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        v->unsetControlled(o.get(), flag1 != 0, flag2 != 0, text);
    });
}

tgDMObjectVersionRefIter tgDMILink::getWorkingVersions(tgVCQueryDepth depth)
{
    return guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        tgLibData* db = getLibData();
        tgPlugIn::IDMObjectVersionIter* raw = nullptr;
        v->getWorkingVersions(raw, db ? db->getIDMLib() : nullptr, tgVCQueryDepthEnum(depth));
        SPtr<tgPlugIn::IDMObjectVersionIter> iter = tgDMAdopt(raw);
        return tgDMObjectVersionRefIter(iter.get());
    });
}

tgDMObjectIter tgDMILink::getControlledObjects(tgVCQueryDepth depth, tgDMObject* obj, int flag)
{
    return guard([&] {
        tgPlugIn::IVersionControl* v = getVC();
        const tgUInt4 type = obj && obj->isValid() ? obj->getTypeNumber() : 0;
        tgUInt4 index;
        tgUInt4 table;
        if (obj && obj->isContainer()) {
            if (!tgAbstractValidatorBase::descendants[tgcDMContainerType * tgType::numTypes + type])
                throw tgDMError(tgcInvalidDMContainer, "invalid Tesselgrid");
            index = obj->getIndex();
            table = type == tgcLibType ? tgDMFileTbl::libParent : obj->getDataTbl()->getDataType();
        } else {
            if (!type || !tgAbstractValidatorBase::descendants[tgcDMObjectType * tgType::numTypes + type])
                throw tgDMError(tgcInvalidDMObject);
            index = obj->getIndex();
            table = obj->getDataTbl()->getDataType();
        }
        SPtr<IDMObject> o = tgDMAdopt(getDMIObject(index, table));
        tgPlugIn::IDMObjectIter* raw = nullptr;
        v->getControlledObjects(raw, tgVCQueryDepthEnum(depth), o.get(), flag != 0);
        SPtr<tgPlugIn::IDMObjectIter> iter = tgDMAdopt(raw);
        return tgDMObjectIter(iter.get());
    });
}

}  // namespace Tesselgrid_4

extern "C" void CleanUpOnExit()
{
    try {
        Tesselgrid_4::tgDatabase::cleanUpOnExit();
    } catch (...) {
    }
}
