#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgViewTbl.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDesign.h"
#include "tgDesignData.h"
#include "tgDesignDataPvt.h"
#include "tgDesignError.h"
#include "tgDesignObserver.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgLibDataObserver.h"
#include "tgSessionObserverPvt.h"
#include "tgViewTypeTbl.h"
#include "DataCompression.h"

namespace Tesselgrid_4 {

namespace {

typedef tgDesignAccessScope Access;

tgObserverDispatcher<tgDesign>* dispatcher() { return tgObserverDispatcher<tgDesign>::ptr(); }

bool isWriteMode(char mode) { return mode == 'a' || mode == 'A' || mode == 'w'; }

const char* const designViewTypeNames[] = {"netlist", "maskLayout", "schematic", "schematicSymbol", "tgHierDesign"};

// The view type of a cell view's view.
tgViewType* viewTypeOf(tgCellViewTbl* cellViews, tgUInt4 cv)
{
    tgString name;
    cellViews->getViewTypeName(cv, name);
    return tgViewType::find(name);
}

tgLibData* openLib(const tgScalarName& name)
{
    tgLibData* lib = tgLibData::find(name);
    if (!lib)
        throw tgDesignError(tgcLibraryNotFound, tgDesignNameText(name).getData());
    return lib;
}

// Purges the designs of a library that closes.
class tgDesignLibObserver : public tgLibDataObserver {
public:
    tgDesignLibObserver() : tgLibDataObserver(0xFFFFFFFFu, 1) {}
    void onPreClose(tgLibData* lib) override { tgDesignData::libCloseNotification(lib); }
};

tgDesignLibObserver* libObserver = nullptr;
tgSessionObserverPvt* sessionObserver = nullptr;

// Drops the open-design tables when the session minimises static memory.
class tgDesignSessionObserverPvt : public tgSessionObserverPvt {
public:
    tgDesignSessionObserverPvt() : tgSessionObserverPvt(0xFFFFFFFFu, 1) {}
    void onMinimizeStaticVM() override { tgDesignData::dropHashTbls(); }
};

}  // namespace

// ---------------------------------------------------------------- access, locks, files

void tgDesignData::getAccess(tgLibData* lib, tgLibAccess access)
{
    const tgString name = tgDesignNameText(lib->getName());
    if (access == tgcReadLibAccess) {
        if (!lib->getAccess(tgcReadLibAccess, 0))
            throw tgDesignError(tgcCannotObtainReadAccessLibraryAccessDesign, name.getData());
        return;
    }
    if (lib->getAccessLevel() == tgcReadLibAccessLevel)
        throw tgDesignError(tgcCannotObtainWriteAccessLibraryAccessDesign1460, name.getData());
    if (!lib->getAccess(tgcWriteLibAccess, 0))
        throw tgDesignError(tgcCannotObtainWriteAccessLibraryAccessDesign, name.getData());
}

void tgDesignData::lock(tgDMFileTbl* files, tgUInt4 fileIndex)
{
    if (files->getLock(fileIndex))
        return;
    tgLibData* lib = files->getLibData();
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    const tgUInt4 cv = files->getParent(fileIndex);
    tgScalarName cell, view;
    static_cast<tgCellTbl*>(lib->createDataTbl(tgLibData::cellSlot))->getName(cellViews->getCell(cv), cell);
    static_cast<tgViewTbl*>(lib->createDataTbl(tgLibData::viewSlot))->getName(cellViews->getView(cv), view);
    throwLCVError(tgcUnableLockDatabaseFile, lib->getName(), cell, view);
}

bool tgDesignData::isDesignViewType(const tgViewType* viewType)
{
    const tgUInt4 i = viewType->getIndex();
    return i <= tgcNetlist || i == tgcTgHierDesign;
}

tgUInt4 tgDesignData::findDerived(tgLibData* lib, tgUInt4 cv, const tgViewType* viewType)
{
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    const auto follower = [&](const char* name) {
        const tgUInt4 f = files->find(tgString(name), cv, tgLibData::cellViewSlot);
        return f != tgNullIndex && !files->isPrimary(f) ? f : tgNullIndex;
    };
    if (viewType) {
        tgString name;
        viewType->getName(name);
        return follower(name.getData());
    }
    for (const char* name : designViewTypeNames)
        if (tgUInt4 f = follower(name); f != tgNullIndex)
            return f;
    return tgNullIndex;
}

tgUInt4 tgDesignData::findCellViewIndex(tgCellViewTbl* cellViews) const
{
    const tgUInt4 cv = cellViews->find(cellName, viewName);
    if (cv == tgNullIndex)
        throwLCVError(tgcDesignCellViewNoLongerExists, libName, cellName, viewName);
    return cv;
}

tgUInt4 tgDesignData::getFile() const
{
    tgLibData* lib = getLibData();
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    const tgUInt4 cv = cellViews->find(cellName, viewName);
    if (cv == tgNullIndex)
        return tgNullIndex;
    if (isDesignViewType(viewType)) {
        if (viewTypeOf(cellViews, cv) == viewType)
            return cellViews->getPrimary(cv);
        return findDerived(lib, cv, viewType);
    }
    return findDerived(lib, cv, nullptr);
}

// ---------------------------------------------------------------- opening

tgDesignData* tgDesignData::reuse(tgDesignData* db, char mode)
{
    if (db->isPurging())
        throw tgDesignError(tgcAttemptOpenDesignBeingPurged);
    const tgUInt4 stamp = db->getTimeStamp();
    tgDesignNotifyBeginOpen(db->getLibData(), stamp);
    // The reference is handed out only with the design: a reopen that
    // fails takes nothing.
    if (mode != 'r')
        db->reopen(mode);
    db->refCount++;
    tgDesignNotifyEndOpen(db, stamp);
    return db;
}

tgDesignData* tgDesignData::open(const tgScalarName& libName, const tgScalarName& cellName,
                                 const tgScalarName& viewName, const tgViewType* viewType, char mode)
{
    if (tgDesignData* db = find(libName, cellName, viewName)) {
        if (db->viewType != viewType)
            throwViewTypeError(tgcOpenViewTypeFailedBecauseViewAlreadyExists, libName, cellName, viewName, viewType,
                               db->viewType);
        return reuse(db, mode);
    }
    tgLibData* lib = openLib(libName);
    Access access(lib, mode == 'r' ? tgcReadLibAccess : tgcWriteLibAccess);
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    tgUInt4 cv = cellViews->find(cellName, viewName);
    tgUInt4 file = tgNullIndex;
    if (mode == 'r') {
        if (cv == tgNullIndex)
            throwLCVError(tgcOpenFailedCellViewDesignNotFound, libName, cellName, viewName);
        tgViewType* existing = viewTypeOf(cellViews, cv);
        if (isDesignViewType(existing) || existing == viewType) {
            if (existing != viewType)
                throwViewTypeError(tgcOpenViewTypeFailedBecauseViewAlreadyExists, libName, cellName, viewName,
                                   viewType, existing);
            file = cellViews->getPrimary(cv);
            if (file == tgNullIndex || files->getOnDiskSize(file) == 0)
                throwLCVError(tgcOpenFailedPrimaryFileDesignDoesNot, libName, cellName, viewName);
        } else {
            file = findDerived(lib, cv, viewType);
            if (file == tgNullIndex || !files->existsOnDisk(file))
                throwLCVError(tgcOpenFailedFollowerFileDesignDoesNot, libName, cellName, viewName);
        }
    } else {
        if (cv == tgNullIndex) {
            cv = cellViews->get(cellName, viewName, viewType);
            file = cellViews->getPrimary(cv);
        } else {
            tgViewType* existing = viewTypeOf(cellViews, cv);
            if (isDesignViewType(existing)) {
                if (existing != viewType)
                    throwViewTypeError(tgcOpenViewTypeFailedBecauseViewAlreadyExists, libName, cellName,
                                       viewName, viewType, existing);
                file = cellViews->getPrimary(cv);
            } else {
                file = findDerived(lib, cv, viewType);
                if (file == tgNullIndex) {
                    tgString name;
                    viewType->getName(name);
                    file = files->create(name, cv, tgLibData::cellViewSlot, 0);
                }
            }
        }
        lock(files, file);
    }
    tgDesignData* db = openNew(lib, libName, cellName, viewName, file, mode != 'r', mode,
                               const_cast<tgViewType*>(viewType));
    access.release();
    return db;
}

tgDesignData* tgDesignData::open(const tgScalarName& libName, const tgScalarName& cellName,
                                 const tgScalarName& viewName, char mode)
{
    if (tgDesignData* db = find(libName, cellName, viewName))
        return reuse(db, mode);
    tgLibData* lib = openLib(libName);
    Access access(lib, mode == 'r' ? tgcReadLibAccess : tgcWriteLibAccess);
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    const tgUInt4 cv = cellViews->find(cellName, viewName);
    if (cv == tgNullIndex)
        throwLCVError(tgcOpenFailedCellViewDesignNotFound, libName, cellName, viewName);
    tgViewType* viewType = viewTypeOf(cellViews, cv);
    tgUInt4 file = tgNullIndex;
    if (isDesignViewType(viewType)) {
        file = cellViews->getPrimary(cv);
        if (mode == 'r' && (file == tgNullIndex || files->getOnDiskSize(file) == 0))
            throwLCVError(tgcOpenFailedPrimaryFileDesignDoesNot, libName, cellName, viewName);
    } else {
        file = findDerived(lib, cv, nullptr);
        if (file == tgNullIndex || (mode == 'r' && !files->existsOnDisk(file)))
            throwLCVError(tgcOpenFailedFollowerFileDesignDoesNot, libName, cellName, viewName);
        tgString name;
        files->getNameString(file, name);
        viewType = tgViewType::find(name);
    }
    if (mode != 'r')
        lock(files, file);
    tgDesignData* db = openNew(lib, libName, cellName, viewName, file, mode != 'r', mode, viewType);
    access.release();
    return db;
}

tgDesignData* tgDesignData::openNew(tgLibData* lib, const tgScalarName& libName, const tgScalarName& cellName,
                                    const tgScalarName& viewName, tgUInt4 file, bool locked, char mode,
                                    tgViewType* viewType)
{
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    tgDesignData* db = nullptr;
    const tgUInt4 stamp = lib->getTimeStamp();
    try {
        tgDesignNotifyBeginOpen(lib, stamp);
        tgString path, name;
        files->getPath(file, path);
        files->getNameString(file, name);
        db = new tgDesignData(lib, libName, cellName, viewName, name, path, mode, viewType);
        db->readFile();
    } catch (...) {
        if (db)
            discard(db);
        if (locked)
            files->releaseLock(file);
        throw;
    }
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchFirstOpenObservers(db->getDesign());
    tgDesignNotifyEndOpen(db, stamp);
    return db;
}

void tgDesignData::readFile()
{
    const tgUInt4 index = getRegistryIndex();
    opening = true;
    try {
        tgDMDatabaseFile::open();
    } catch (...) {
        if (getRegistered(index) == this)
            opening = false;
        throw;
    }
    opening = false;
}

void tgDesignData::discard(tgDesignData* db) { delete db; }

// ---------------------------------------------------------------- mode and lock

void tgDesignData::updateLock(char newMode)
{
    tgLibData* lib = getLibData();
    Access access(lib, tgcReadLibAccess);
    const tgUInt4 file = getFile();
    missingDMFileError(file);
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    const tgDMLockStatusEnum status = files->getLockStatus(file);
    if (newMode == 'r') {
        if (status == tgcLockedByCurrentProcess)
            files->releaseLock(file);
        return;
    }
    if (!isWriteMode(newMode) || status == tgcLockedByCurrentProcess)
        return;
    lock(files, file);
    // A lock taken again in mode 'A': the file must still be the one this
    // design last read or wrote.
    if (newMode == 'A' && !isRecovered() && isChangedOnDisk()) {
        files->releaseLock(file);
        throw tgDMError(tgcDatabaseNewerOnDisk, "Design");
    }
}

void tgDesignData::reopen(char newMode)
{
    const char old = getMode();
    if (old == 'r' && newMode == 'r')
        return;
    verifyMode(newMode, getPath());
    if (isPurging())
        throw tgDesignError(tgcAttemptOpenDesignBeingPurged);
    updateLock(newMode);
    if (newMode == old && newMode != 'w')
        return;
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPreReopenObservers(getDesign(), newMode);
    setMode(newMode);
    if (newMode == 'w') {
        reset(1);
        postOpen();
    } else if (old == 'r' || newMode == 'r') {
        resetReadFile(getPath());
    }
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPostReopenObservers(getDesign(), old);
}

// ---------------------------------------------------------------- saving

void tgDesignData::preCheckSave() const
{
    if (getMode() == 'r')
        throwLCVError(tgcAttemptSaveReadOnlyDesign, libName, cellName, viewName);
    if (getMode() == 'S' || getMode() == 's')
        throw tgDesignError(tgcAttemptSaveScratchModeDesign);
    if (getFlags2() & compromisedFlag)
        throwLCVError(tgcCannotSaveDesignBecauseChangesDiskFile, libName, cellName, viewName);
}

void tgDesignData::setZLevelOnSave(tgLibData* lib)
{
    if (getFlags() & superMasterFlag)
        return;
    int level = lib->getCompressionLevel();
    if (DataCompression::isEnabled(level) && !DataCompression::verifyLevel(level))
        level = 1;
    setCompressionLevel(static_cast<tgUInt4>(level));
}

void tgDesignData::prepareForSave() {}

void tgDesignData::save()
{
    updateLock(getMode());
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPreSaveObservers(getDesign());
    try {
        Access access(getLibData(), tgcWriteLibAccess);
        prepareForSave();
        write();
    } catch (...) {
        if (tgObserverDispatcher<tgDesign>* d = dispatcher())
            d->dispatchPostSaveObservers(getDesign(), 0);
        throw;
    }
    setFlags2(getFlags2() & ~recoveredFlag);
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPostSaveObservers(getDesign(), 1);
}

void tgDesignData::save(tgSaveRecoverType kind)
{
    setFlags2(getFlags2() | savingSaveRecoverFlag);
    try {
        Access access(getLibData(), tgcWriteLibAccess);
        write(kind);
    } catch (...) {
        setFlags2(getFlags2() & ~savingSaveRecoverFlag);
        throw;
    }
    setFlags2(getFlags2() & ~savingSaveRecoverFlag);
}

void tgDesignData::validateSaveAs(const tgScalarName& lib, const tgScalarName&, const tgScalarName&) const
{
    openLib(lib);
}

void tgDesignData::saveAs(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPreSaveAsObservers(getDesign(), lib, cell, view);
    try {
        tgLibData* target = openLib(lib);
        Access access(target, tgcWriteLibAccess);
        tgCellViewTbl* cellViews = tgDesignCellViewsOf(target);
        tgDMFileTbl* files = tgDesignFilesOf(target);
        tgUInt4 cv = cellViews->find(cell, view);
        tgUInt4 file = tgNullIndex;
        if (cv == tgNullIndex) {
            cv = cellViews->get(cell, view, viewType);
            file = cellViews->getPrimary(cv);
        } else {
            tgViewType* existing = viewTypeOf(cellViews, cv);
            if (isDesignViewType(existing)) {
                if (existing != viewType)
                    throwViewTypeError(tgcCannotSaveDesignBecauseViewTypeDoesNot, lib, cell, view, viewType,
                                       existing);
                file = cellViews->getPrimary(cv);
            } else {
                file = findDerived(target, cv, viewType);
                if (file == tgNullIndex) {
                    tgString name;
                    viewType->getName(name);
                    file = files->create(name, cv, tgLibData::cellViewSlot, 0);
                }
            }
        }
        // A design of the target names open for editing in this process
        // keeps its file: its lock is brought in step first, and written
        // over, one of the two versions would be lost.
        tgDesignData* open = find(lib, cell, view);
        if (open && open != this && isWriteMode(open->getMode())) {
            if (files->getLockStatus(file) == tgcNotLocked)
                open->updateLock(open->getMode());
            throwLCVError(tgcUnableLockDatabaseFile, lib, cell, view);
        }
        // The lock is taken before anything of the target changes, and only
        // a lock taken here is given back.
        const bool held = files->getLockStatus(file) == tgcLockedByCurrentProcess;
        if (!held)
            lock(files, file);
        try {
            prepareForSave();
            // A copy: the design's own file is not saved, so the design
            // stays modified and keeps its path and recorded file identity.
            tgString path;
            files->getPath(file, path);
            write(files, file, path, 1);
        } catch (...) {
            if (!held)
                files->releaseLock(file);
            throw;
        }
        if (!held)
            files->releaseLock(file);
    } catch (...) {
        if (tgObserverDispatcher<tgDesign>* d = dispatcher())
            d->dispatchPostSaveAsObservers(getDesign(), lib, cell, view, 0);
        throw;
    }
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPostSaveAsObservers(getDesign(), lib, cell, view, 1);
}

// ---------------------------------------------------------------- closing and purging

void tgDesignData::close()
{
    // The last reference goes with the design: a purge that is refused
    // leaves the design open with its reference.
    if (refCount == 1 && !isBusy()) {
        purge();
        return;
    }
    refCount--;
}

void tgDesignData::releaseFileLock()
{
    if (getFlags() & (subMasterFlag | viaMasterFlag))
        return;
    if (!isWriteMode(getMode()) || getLibData()->getMode() != tgcSharedLibMode)
        return;
    tgLibData* lib = getLibData();
    Access access(lib, tgcReadLibAccess);
    const tgUInt4 file = getFile();
    if (file == tgNullIndex)
        return;
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    if (files->getLockStatus(file) == tgcLockedByCurrentProcess)
        files->releaseLock(file);
}

void tgDesignData::prePurge()
{
    // The one step that may refuse runs first, before anything is told or
    // torn down: a purge that cannot reach the library leaves the design
    // as it was. Everything after it completes.
    tgLibData* lib = getLibData();
    const bool needsLock = isWriteMode(getMode()) && lib->getMode() == tgcSharedLibMode &&
                           !(getFlags() & (subMasterFlag | viaMasterFlag));
    Access access(lib, tgcReadLibAccess);
    if (!needsLock)
        access.release();
    const tgUInt4 stamp = getTimeStamp();
    tgDesign* design = getDesign();
    tgLib* libHandle = lib->getLib();
    // A design read only to compact its file was never announced.
    tgObserverDispatcher<tgDesign>* told = minimizing ? nullptr : dispatcher();
    if (told)
        told->dispatchBeginPurgeObservers(design, stamp);
    if (told)
        told->dispatchPurgeObservers(design);
    if (needsLock) {
        try {
            const tgUInt4 file = getFile();
            tgDMFileTbl* files = tgDesignFilesOf(lib);
            if (file != tgNullIndex && files->getLockStatus(file) == tgcLockedByCurrentProcess)
                files->releaseLock(file);
        } catch (const tgException&) {
            // The lock goes with the process at the latest; the design goes
            // now.
        }
        access.release();
    }
    for (tgUInt4 s = 0; s < getNumSlots(); s++)
        if (tgDataTbl* t = getDataTbl(s))
            t->prePurge();
    unbindTech();
    tgDMDatabaseFile::prePurge();
    if (told)
        told->dispatchEndPurgeObservers(libHandle, stamp);
}

void tgDesignData::revert()
{
    const tgUInt4 index = getRegistryIndex();
    const tgUInt4 stamp = getTimeStamp();
    tgDesignNotifyBeginOpen(getLibData(), stamp);
    const bool recovered = isRecovered();
    if (recovered)
        setFlags2((getFlags2() | readingSaveRecoverFlag) & ~recoveredFlag);
    opening = true;
    try {
        tgDMDatabaseFile::revert();
    } catch (...) {
        // A read that fails purges the design.
        if (getRegistered(index) == this) {
            opening = false;
            if (recovered)
                setFlags2((getFlags2() | recoveredFlag) & ~readingSaveRecoverFlag);
        }
        throw;
    }
    opening = false;
    if (recovered)
        setFlags2((getFlags2() | recoveredFlag) & ~readingSaveRecoverFlag);
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchFirstOpenObservers(getDesign());
    tgDesignNotifyEndOpen(this, stamp);
}

// ---------------------------------------------------------------- the library closing

void tgDesignData::initLibObserver()
{
    if (!libObserver)
        libObserver = new tgDesignLibObserver;
    if (!sessionObserver)
        sessionObserver = new tgDesignSessionObserverPvt;
}

bool tgDesignData::hasModifiedDesigns(const tgLibData* lib)
{
    for (tgUInt4 i = 0; i < getRegistrySize(); i++) {
        tgDatabase* db = getRegistered(i);
        const tgDesignData* d = db && db->getType() == tgcDesignDBType ? dynamic_cast<tgDesignData*>(db) : nullptr;
        if (d && d->getLibData() == lib && d->isModified())
            return true;
    }
    return false;
}

void tgDesignData::libCloseNotification(tgLibData* lib)
{
    for (tgUInt4 i = 0; i < getRegistrySize(); i++) {
        tgDatabase* db = getRegistered(i);
        tgDesignData* design = db && db->getType() == tgcDesignDBType ? dynamic_cast<tgDesignData*>(db) : nullptr;
        if (!design || design->getLibData() != lib || design->isPurging())
            continue;
        // Unsaved edits are never dropped silently: they are kept in the
        // design's critical-save copy, from which they can be recovered.
        if (design->isModified() && isWriteMode(design->getMode())) {
            try {
                design->save(tgcCriticalSaveType);
            } catch (const tgException&) {
            }
        }
        design->purge();
    }
}

// ---------------------------------------------------------------- existence and destruction

int tgDesignData::exists(const tgScalarName& libName, const tgScalarName& cell, const tgScalarName& view)
{
    if (find(libName, cell, view))
        return 1;
    tgLibData* lib = tgLibData::find(libName);
    if (!lib)
        return 0;
    Access access(lib, tgcReadLibAccess);
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    const tgUInt4 cv = cellViews->find(cell, view);
    if (cv == tgNullIndex)
        return 0;
    const tgUInt4 file = cellViews->getPrimary(cv);
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    return file != tgNullIndex && files->existsOnDisk(file) && files->getOnDiskSize(file) != 0 ? 1 : 0;
}

int tgDesignData::exists(const tgScalarName& libName, const tgScalarName& cell, const tgScalarName& view,
                         tgSaveRecoverType kind)
{
    tgLibData* lib = tgLibData::find(libName);
    if (!lib)
        throw tgDMError(tgcLibNotFound, tgDesignNameText(libName).getData());
    Access access(lib, tgcReadLibAccess);
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    const tgUInt4 cv = cellViews->find(cell, view);
    if (cv == tgNullIndex)
        return 0;
    const tgUInt4 file = cellViews->getPrimary(cv);
    return file != tgNullIndex && tgDesignFilesOf(lib)->existsOnDisk(file, kind) ? 1 : 0;
}

void tgDesignData::destroy(const tgScalarName& libName, const tgScalarName& cell, const tgScalarName& view)
{
    if (find(libName, cell, view))
        throw tgDesignError(tgcCannotDestroyDesignOpen);
    tgLibData* lib = tgLibData::find(libName);
    if (!lib)
        throw tgDMError(tgcLibNotFound, tgDesignNameText(libName).getData());
    Access access(lib, tgcWriteLibAccess);
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    const tgUInt4 cv = cellViews->find(cell, view);
    if (cv == tgNullIndex)
        throwLCVError(tgcDestroyDesignFailedBecauseDesignNotFound, libName, cell, view);
    const tgUInt4 file = cellViews->getPrimary(cv);
    if (file == tgNullIndex)
        return;
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    for (tgSaveRecoverTypeEnum kind : {tgcAutoSaveType, tgcCriticalSaveType})
        if (files->existsOnDisk(file, kind))
            files->destroySaveRecoverFile(file, kind);
    files->destroyRemove(file, 1, 0);
}

void tgDesignData::destroy(const tgScalarName& libName, const tgScalarName& cell, const tgScalarName& view,
                           tgSaveRecoverType kind)
{
    tgLibData* lib = tgLibData::find(libName);
    if (!lib)
        throw tgDMError(tgcLibNotFound, tgDesignNameText(libName).getData());
    Access access(lib, tgcWriteLibAccess);
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    const tgUInt4 cv = cellViews->find(cell, view);
    if (cv == tgNullIndex)
        throwLCVError(tgcDestroyDesignFailedBecauseDesignNotFound, libName, cell, view);
    const tgUInt4 file = cellViews->getPrimary(cv);
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    if (file == tgNullIndex || !files->existsOnDisk(file, kind)) {
        tgString path;
        if (file != tgNullIndex)
            files->getPath(file, kind, path);
        throw tgDMError(tgcSaveRecoverFileMissing, path.getData());
    }
    files->destroySaveRecoverFile(file, kind);
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- compaction

void tgDesignData::minimizeDisk(const tgScalarName& libName, const tgScalarName& cell, const tgScalarName& view,
                                int save, tgUInt8& size)
{
    if (find(libName, cell, view))
        throw tgDesignError(tgcCannotMinimizeDiskOpenDesignCloseDesign);
    tgLibData* lib = openLib(libName);
    Access access(lib, save ? tgcWriteLibAccess : tgcReadLibAccess);
    tgCellViewTbl* cellViews = tgDesignCellViewsOf(lib);
    tgDMFileTbl* files = tgDesignFilesOf(lib);
    const tgUInt4 cv = cellViews->find(cell, view);
    if (cv == tgNullIndex)
        throwLCVError(tgcOpenFailedCellViewDesignNotFound, libName, cell, view);
    tgViewType* viewType = viewTypeOf(cellViews, cv);
    tgUInt4 file = tgNullIndex;
    if (isDesignViewType(viewType)) {
        file = cellViews->getPrimary(cv);
        if (file == tgNullIndex || files->getOnDiskSize(file) == 0)
            throwLCVError(tgcOpenFailedPrimaryFileDesignDoesNot, libName, cell, view);
    } else {
        file = findDerived(lib, cv, nullptr);
        if (file == tgNullIndex || !files->existsOnDisk(file))
            throwLCVError(tgcOpenFailedFollowerFileDesignDoesNot, libName, cell, view);
        tgString name;
        files->getNameString(file, name);
        viewType = tgViewType::find(name);
    }
    bool locked = false;
    if (save) {
        lock(files, file);
        locked = true;
    }
    tgDesignData* db = nullptr;
    tgUInt4 index = tgNullIndex;
    try {
        tgString path, name;
        files->getPath(file, path);
        files->getNameString(file, name);
        db = new tgDesignData(lib, libName, cell, view, name, path, save ? 'a' : 'r', viewType);
        index = db->getRegistryIndex();
        // No step of the rewrite advances the design's time stamp.
        db->setTimeStampIncrement(0);
        db->minimizing = true;
        db->opening = true;
        db->tgDMDatabaseFile::minimizeDisk();
        db->opening = false;
        if (save) {
            if (db->getFlags2() & compromisedFlag)
                throwLCVError(tgcCannotSaveDesignBecauseChangesDiskFile, libName, cell, view);
            db->write();
            size = files->getOnDiskSize(file);
        } else {
            tgUInt8 header = 0;
            size = db->calcDiskSize(header);
        }
        tgDesignData* done = db;
        db = nullptr;
        done->purge();
        locked = false;
    } catch (...) {
        // A read that failed purged the design already.
        if (db && getRegistered(index) == db) {
            if (db->isModified() && !db->isPurging()) {
                try {
                    db->purge();
                } catch (...) {
                }
            } else {
                discard(db);
            }
        }
        if (locked && files->getLockStatus(file) == tgcLockedByCurrentProcess)
            files->releaseLock(file);
        throw;
    }
}

}  // namespace Tesselgrid_4

#include "tgTechData.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- the technology

tgTechData* tgDesignData::getTechData() const
{
    // Kept by registry index and checked on use: a technology purged
    // whatever its count leaves no dangling pointer behind.
    tgDatabase* db = techIndex == tgNullIndex ? nullptr : getRegistered(techIndex);
    return db && db->getType() == tgcTechDBType ? static_cast<tgTechData*>(db) : nullptr;
}

void tgDesignData::bindTech(int open, int quiet)
{
    if (getTechData())
        return;
    techIndex = tgNullIndex;
    tgLibData* lib = getLibData();
    try {
        if (!open && !tgTechData::find(lib))
            return;
        tgTechData* tech = tgTechData::open(lib, 'r');
        if (getTechData()) {
            // Bound meanwhile by the open's own notifications.
            tech->addOpenCount(-1);
            return;
        }
        techIndex = tech->getRegistryIndex();
    } catch (const tgException& e) {
        const tgUInt4 id = e.getMsgId();
        if (quiet || id == 9 || id == tgcTechFileDoesNotExist || id == tgcCannotFindLibraryTech)
            return;
        throw;
    }
}

void tgDesignData::unbindTech()
{
    tgTechData* tech = getTechData();
    techIndex = tgNullIndex;
    if (!tech || tech->isPurging() || tech->isBeingReset())
        return;
    try {
        tech->addOpenCount(-1);
    } catch (const tgException&) {
        // The technology goes with its library at the latest.
    }
}

}  // namespace Tesselgrid_4
