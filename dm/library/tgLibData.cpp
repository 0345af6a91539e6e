#include "tgLibData.h"

#include <cstring>

#include "StringImp.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMAttr.h"
#include "DataCompression.h"
#include "tgDMDataDB.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMIObject.h"
#include "tgDMILink.h"
#include "tgDMObservers.h"
#include "tgDatabaseTbl.h"
#include "tgDir.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgLib.h"
#include "LibDataFileParser.h"
#include "tgLibDataObserver.h"
#include "tgLibHashTbl.h"
#include "tgMVFSMgr.h"
#include "tgMemory.h"
#include "tgDMTblUtil.h"
#include "tgNativeNS.h"
#include "tgPropTbl.h"
#include "tgViewTbl.h"

namespace Tesselgrid_4 {

// The identifiers of the nineteen slots: the shared tables, the contents
// tables (260-263), features, feature policies and group definitions.
const tgUInt8 tgLibData::builtInIDs[20] = {12,  13,  14,  15,  16, 17, 18, 19, 20, 21,
                                           22,  24,  260, 261, 262, 263, 26, 27, 38, 0};

const char* const tgLibData::defaultPlugInName = "tgDMFileSys";
const char* const tgLibData::libReadOnlyAttrKeyWord = "libReadOnly";
const char* const tgLibData::libDataFileName = ".tglib";
const char* const tgLibData::libraryKeyWord = "Library";
const char* const tgLibData::dmSystemKeyWord = "DMSystem";
const char* const tgLibData::nameAttrKeyWord = "Name";
const char* const tgLibData::libDBFileName = "lib.db";
const char* const tgLibData::identString = "@(#)$Tesselgrid DM database version 16 $";

tgLibHashTbl* tgLibData::hashTbl = nullptr;
tgLibSessionObserverPvt* tgLibData::sessionObserver = nullptr;

namespace {

// The installed library dispatcher (none before start-up).
tgObserverDispatcher<tgLib>* libDispatcher() { return tgObserverDispatcher<tgLib>::ptr(); }

// The level stored with a library being opened. Reading it needs the
// library's read access, which a storage system may refuse while another
// process holds access that shuts readers out; the library then opens with
// the level off, as though the level had been set after this open, and
// refreshDataCompressionLevel reads it once access is to be had.
int readStoredCompressionLevel(const tgLib* lib)
{
    try {
        return DataCompression::getLevel(lib);
    } catch (const tgDMError& e) {
        if (e.getMsgId() != tgcNoReadAccessForDMData)
            throw;
        return 0;
    }
}

// Deletes a link unless released (a failed create or open).
struct LinkGuard {
    tgDMILink* link;
    ~LinkGuard() { delete link; }
    tgDMILink* release()
    {
        tgDMILink* l = link;
        link = nullptr;
        return l;
    }
};

}  // namespace

// ---------------------------------------------------------------- lifecycle

tgLibData::tgLibData(const tgScalarName& name, const tgString& path, const tgString& writePath, tgLibMode mode,
                     tgDMILink* link)
    : tgDatabase(numBuiltInSlots, numListedApart, builtInIDs, tgcLibDBType, 's'), name(name),
      nativeName(tgDMNativeText(name)), path(path),
      writePath(writePath), firstFile(tgNullIndex), link(link), mode(mode), accessTop(noAccess),
      accessKinds(nullptr), accessCapacity(0), readOnlyToAll(0), compressionLevel(0), onMVFS(0),
      markedForReopen(false), cacheOnlyDepth(0)
{
    try {
        readOnlyToAll = link->libReadOnlyToAll() ? 1 : 0;
        tgFSComponent(path).getFullName(fullPath);
        if (hashTbl)
            hashTbl->add(getRegistryIndex());
    } catch (...) {
        this->link = nullptr;  // the caller still owns it
        throw;
    }
}

tgLibData::~tgLibData()
{
    try {
        releaseAllAccess();
    } catch (...) {
    }
    if (hashTbl)
        hashTbl->remove(getRegistryIndex());
    tgMemory::free(accessKinds);
    // The tables release their plug-in objects before the plug-in goes.
    destroyTbls();
    delete link;
}

tgLibData* tgLibData::create(const tgScalarName& name, const tgString& path, tgLibMode mode,
                             const tgString& dmSystem, const tgDMAttrArray* attrs)
{
    const tgString text = tgDMNativeText(name);
    if (find(name))
        throw tgDMError(tgcLibExists, text.getData());
    if (path.isEmpty())
        throw tgDMError(tgcCannotCreateLib, text.getData(), "", "Empty Lib Path");
    tgDir dir(path);
    if (dir.tgFSComponent::exists()) {
        if (!dir.isDir())
            throw tgDMError(tgcCannotCreateLib, text.getData(), path.getData(), "Invalid Lib Path");
        if (!dir.isEmpty())
            throw tgDMError(tgcCannotCreateLib, text.getData(), path.getData(), "Non-empty Directory");
        if (!dir.isWritable())
            throw tgDMError(tgcCannotCreateLib, text.getData(), path.getData(), "Directory is not writable");
    }
    tgString fullPath;
    dir.getFullName(fullPath);

    LinkGuard guard{new tgDMILink(dmSystem, name)};
    guard.link->init(fullPath, mode, fullPath, attrs);
    guard.link->libPreCreate();
    tgLibData* db = new tgLibData(name, path, path, mode, guard.link);
    guard.release();
    try {
        db->checkForMVFS();
        db->link->libPostCreate();
    } catch (...) {
        delete db;
        throw;
    }
    if (libDispatcher())
        libDispatcher()->dispatchPostCreateObservers(db->getLib());
    return db;
}

tgLibData* tgLibData::open(const tgScalarName& name, const tgString& path, const tgString& writePath,
                           tgLibMode mode)
{
    const tgString text = tgDMNativeText(name);
    if (find(name))
        throw tgDMError(tgcLibAlreadyOpen, text.getData());
    if (path.isEmpty())
        throw tgDMError(tgcCannotOpenLib, text.getData(), "", "Empty Lib Path");
    tgDir dir(path);
    if (!dir.isDir())
        throw tgDMError(tgcCannotOpenLib, text.getData(), path.getData(), "Invalid Lib Path");
    if (text.isEmpty())
        throw tgDMError(tgcInvalidLibName, text.getData());
    tgString fullPath;
    dir.getFullName(fullPath);

    tgString dmSystem;
    tgDMAttrArray attrs;
    getAttrsFromFile(fullPath, name, dmSystem, attrs);

    tgString fullWritePath(fullPath);
    const tgString& keptWritePath = writePath.isEmpty() ? path : writePath;
    if (!writePath.isEmpty()) {
        tgDir wdir(writePath);
        wdir.getFullName(fullWritePath);
        if (writePath != path && tgDir(fullWritePath).isDir() && !tgDir(fullWritePath).isWritable())
            throw tgDMError(tgcWritePathNotWritable, fullWritePath.getData());
    }
    if (dmSystem.isEmpty())
        throw tgDMError(tgcInvalidDMSystemName, fullPath.getData());

    LinkGuard guard{new tgDMILink(dmSystem, name)};
    guard.link->init(fullPath, mode, fullWritePath, &attrs);
    guard.link->libPreOpen();
    tgLibData* db = new tgLibData(name, path, keptWritePath, mode, guard.link);
    guard.release();
    try {
        db->checkForMVFS();
        db->link->libPostOpen();
        db->compressionLevel = readStoredCompressionLevel(db->getLib());
    } catch (...) {
        delete db;
        throw;
    }
    if (libDispatcher())
        libDispatcher()->dispatchPostOpenObservers(db->getLib());
    return db;
}

void tgLibData::close()
{
    if (libDispatcher())
        libDispatcher()->dispatchPreCloseObservers(getLib());
    tgLibDataObserver::notifyPreCloseObservers(this);
    tgDMDataDB::libCloseNotification(this);
    releaseAllAccess();
    link->libPreClose();
    delete this;
}

void tgLibData::releaseAllAccess()
{
    while (accessTop != noAccess)
        releaseAccess();
}

tgLib* tgLibData::getLib() { return static_cast<tgLib*>(getObject()); }

void tgLibData::checkForMVFS()
{
    tgMVFSMgr::init();
    onMVFS = tgMVFSMgr::checkForMVFS() && tgMVFSMgr::matchPath(fullPath) ? 1 : 0;
}

// ---------------------------------------------------------------- access

tgLibAccessLevel tgLibData::getAccessLevel() const
{
    if (accessTop == noAccess)
        return tgcNoLibAccessLevel;
    return accessKinds[accessTop] == tgcReadLibAccess ? tgcReadLibAccessLevel : tgcWriteLibAccessLevel;
}

bool tgLibData::isWriteAccessed() const { return accessTop != noAccess && accessKinds[0] == tgcWriteLibAccess; }

void tgLibData::checkAccess(tgLibAccess needed) const
{
    if (needed == tgcWriteLibAccess ? !isWriteAccessed() : !isAccessed())
        throw tgDMError(tgcAccessDenied, needed.getName().getData());
}

bool tgLibData::getAccess(tgLibAccess access, unsigned timeout)
{
    if (access == tgcWriteLibAccess && readOnlyToAll)
        throw tgDMError(tgcReadOnlyLib, nativeName.getData());
    if (!link->getAccess(access, timeout))
        return false;
    initAccess(access);
    return true;
}

void tgLibData::initAccess(tgLibAccess access)
{
    if (accessTop == noAccess)
        validateObjectPageTbls();
    const tgUInt4 top = static_cast<tgUInt4>(accessTop + 1);
    if (top >= accessCapacity) {
        const tgUInt4 n = accessCapacity + 8;
        accessKinds = static_cast<tgLibAccessEnum*>(tgMemory::resize(accessKinds, n * sizeof(tgLibAccessEnum)));
        accessCapacity = n;
    }
    accessTop = static_cast<tgInt4>(top);
    accessKinds[top] = access;
}

void tgLibData::setAccessType(tgLibAccess access)
{
    if (accessTop != noAccess)
        accessKinds[accessTop] = access;
}

void tgLibData::releaseAccess()
{
    if (accessTop == noAccess)
        return;
    accessTop--;
    if (accessTop == noAccess)
        invalidateObjectPageTbls();
    link->releaseAccess();
}

namespace {

template <class F>
void forEachLoadedTbl(tgLibData& db, F call)
{
    for (tgUInt4 s = 0; s < db.getNumSlots(); s++) {
        tgDataTbl* t = db.getDataTbl(s);
        if (!t || tgDatabase::isDatabaseTbl(t))
            continue;
        for (tgUInt4 k = 0; k < t->getNumObjectPageTbls(); k++)
            if (t->findObjectPageTbl(k))
                call(t, k);
    }
}

}  // namespace

void tgLibData::validateObjectPageTbls()
{
    forEachLoadedTbl(*this, [](tgDataTbl* t, tgUInt4 k) { t->validateObjectPageTbl(k); });
}

void tgLibData::invalidateObjectPageTbls()
{
    forEachLoadedTbl(*this, [](tgDataTbl* t, tgUInt4 k) { t->invalidateObjectPageTbl(k); });
}

// ---------------------------------------------------------------- attributes

void tgLibData::getAttributes(tgDMAttrArray& attrs) const
{
    attrs.setNumElements(0);
    link->getAttributes(attrs);
}

void tgLibData::setAttributes(const tgDMAttrArray& attrs)
{
    tgLib* lib = getLib();
    if (libDispatcher())
        libDispatcher()->dispatchPreModifyObservers(lib, tgcSetAttributesDMLibModType);
    link->setAttributes(attrs);
    readOnlyToAll = link->libReadOnlyToAll() ? 1 : 0;
    if (libDispatcher())
        libDispatcher()->dispatchPostModifyObservers(lib, tgcSetAttributesDMLibModType);
}

// ---------------------------------------------------------------- .tglib

namespace {

tgString descriptionPath(const tgString& libPath)
{
    tgString p(libPath);
    p += "/";
    p += tgLibData::libDataFileName;
    return p;
}

}  // namespace

void tgLibData::getPlugInFromFile(const tgString& libPath, tgString& dmSystem)
{
    const tgString file = descriptionPath(libPath);
    if (!tgFile(file).isFile()) {
        dmSystem = defaultPlugInName;
        return;
    }
    tgString libName;
    LibDataFileParser().getNames(file, libName, dmSystem);
}

void tgLibData::getAttrsFromFile(const tgString& libPath, const tgScalarName&, tgString& dmSystem,
                                 tgDMAttrArray& attrs)
{
    const tgString file = descriptionPath(libPath);
    tgFile f(file);
    if (!f.isFile() || f.getSize() == 0) {
        dmSystem = defaultPlugInName;
        return;
    }
    tgString libName;
    LibDataFileParser().getAttributes(file, libName, dmSystem, attrs);
}

bool tgLibData::existsOnDisk(const tgString& path)
{
    if (!tgDir(path).isDir())
        return false;
    tgString dmSystem;
    getPlugInFromFile(path, dmSystem);
    return !dmSystem.isEmpty();
}

// ---------------------------------------------------------------- start-up

void tgLibData::initBaseDataTbls()
{
    tgDatabase::dtIndexMap[tgcLibDBType][12] = tgcFeatureLibDataType;
    tgDatabase::dtIndexMap[tgcLibDBType][13] = tgcFeaturePolicyLibDataType;
    tgDatabase::dtIndexMap[tgcLibDBType][tgObjectDefTraits<tgGroupDef>::defDataType] = tgcGroupDefLibDataType;
}

void tgLibData::initObservers()
{
    if (!sessionObserver)
        sessionObserver = new tgLibSessionObserverPvt;
}

// ---------------------------------------------------------------- tgDatabase

tgDataTbl* tgLibData::allocDataTbl(tgUInt4 slot, tgUInt4 key)
{
    tgDataTbl* t;
    switch (key) {
        case tgcPropLibDataType:
            t = new tgPropTbl(this);
            break;
        case tgcGroupLibDataType:
            t = new tgGroupTbl(this);
            break;
        case tgcGroupMemLibDataType:
            t = new tgGroupMemTbl(this);
            break;
        case tgcCellLibDataType:
            t = new tgCellTbl(this);
            break;
        case tgcViewLibDataType:
            t = new tgViewTbl(this);
            break;
        case tgcCellViewLibDataType:
            t = new tgCellViewTbl(this);
            break;
        case tgcFileLibDataType:
            t = new tgDMFileTbl(this);
            break;
        case tgcGroupDefLibDataType:
            t = new tgGroupDefDBTbl(this, slot);
            break;
        case tgNullIndex:
            t = new tgDatabaseTbl(this, tgType(tgcLibType), slot);
            break;
        default:
            throw tgError(120);
    }
    setDataTblPtr(slot, t);
    tgSessionData::get();
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

void tgLibData::getDataTypeName(tgUInt4 slot, tgString& out) const
{
    if (slot <= tgcGroupDefLibDataType) {
        out = tgLibDataType(static_cast<tgLibDataTypeEnum>(slot)).getName();
        const tgUInt4 n = out.getLength();
        if (n > 8 && std::strcmp(out.getData() + n - 8, "DataType") == 0)
            out.getBuffer()[n - 8] = '\0';
        return;
    }
    tgDatabase::getDataTypeName(slot, out);
}

bool tgLibData::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    if (!obj || obj->getPageDatabase() != this)
        return false;
    if (c.getSlot() == viewSlot) {
        const tgViewTbl* views = static_cast<const tgViewTbl*>(getDataTbl(viewSlot));
        if (!views || obj->getTypeNumber() != tgcViewType)
            return false;
        tgUInt4 ref = views->getNameRef(obj->getIndex());
        tgUInt4 key = ref >= 0xFFFFFFFEu ? tgNullIndex : ref >> 1;
        return key == c.getExtra();
    }
    if (c.getSlot() == fileSlot) {
        const tgDMFileTbl* files = static_cast<const tgDMFileTbl*>(getDataTbl(fileSlot));
        return files && obj->getTypeNumber() == tgcDMFileType &&
               (files->getFlags(obj->getIndex()) & tgDMFileTbl::parentKindMask) == 0;
    }
    return false;
}

void tgLibData::getIterFirst(tgBaseIter& it) const
{
    tgLibData* self = const_cast<tgLibData*>(this);
    if (it.getSlot() == viewSlot) {
        tgViewTbl* views = static_cast<tgViewTbl*>(self->createDataTbl(viewSlot));
        it.setCurrentTbl(views);
        it.setPosition(views->rawFindByNameIndex(it.getExtra()));
        return;
    }
    if (it.getSlot() == fileSlot) {
        it.setCurrentTbl(self->createDataTbl(fileSlot));
        it.setPosition(self->getFirstFile());
        return;
    }
    tgDatabase::getIterFirst(it);
}

tgUInt4 tgLibData::getFirstFile()
{
    static_cast<tgDMFileTbl*>(createDataTbl(fileSlot))->initNextParent();
    return firstFile;
}

tgUInt8 tgLibData::calcVMSize() const
{
    return tgDatabase::calcVMSize() + 128 + path.getSize() + fullPath.getSize() + writePath.getSize() +
           tgUInt8(accessCapacity) * sizeof(tgLibAccessEnum);
}

void tgLibData::getDatabaseName(tgString& out) const
{
    out = "design management database for library ";
    out += nativeName;
}

void tgLibData::initDynamicData()
{
    tgDatabase::initDynamicData();
    if (!hashTbl)
        initLibHashTbl();
}

bool tgLibData::getReadCache(tgString& cachePath)
{
    cachePath = "";
    cachePath.setSize(1);
    return false;
}

// ---------------------------------------------------------------- IDMLib

tgCommon::IBase::Status tgLibData::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (tgPlugIn::IDMLib::hasIid(iid)) {
        *out = static_cast<tgPlugIn::IDMLib*>(this);
        addRef();
        return tgCommon::IBase::cOK;
    }
    *out = nullptr;
    return tgCommon::IBase::cNoInterface;
}

tgPlugIn::StringResult tgLibData::getLibName()
{
    return tgPlugIn::StringResult(new tgCommon::StringImp(nativeName.getData()));
}

void tgLibData::getDMFiles(tgPlugIn::IDMFileIter*& files)
{
    tgBaseCollection c(getObject(), fileSlot, tgDomain(tgcNoDomain), tgcOwnerCollType, 3, 0, nullptr);
    files = new tgDMIFileIter(c);
    files->addRef();
}

void tgLibData::getCells(tgPlugIn::ICellIter*& cells)
{
    tgBaseCollection c(getObject(), cellSlot);
    cells = new tgDMICellIter(c);
    cells->addRef();
}

void tgLibData::getViews(tgPlugIn::IViewIter*& views)
{
    tgBaseCollection c(getObject(), viewSlot);
    views = new tgDMIViewIter(c);
    views->addRef();
}

void tgLibData::getCellViews(tgPlugIn::ICellViewIter*& cellViews)
{
    tgBaseCollection c(getObject(), cellViewSlot);
    cellViews = new tgDMICellViewIter(c);
    cellViews->addRef();
}

}  // namespace Tesselgrid_4
