#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgException.h"
#include "tgLibData.h"
#include "tgLibDataObserver.h"
#include "tgNativeNS.h"
#include "tgTech.h"
#include "tgTechAttr.h"
#include "tgTechData.h"
#include "tgTechDataPvt.h"
#include "tgTechDataObserver.h"
#include "tgTechError.h"
#include "tgTechObserver.h"

namespace Tesselgrid_4 {

// Purges the technologies of a library that closes.
class tgTechLibObserver : public tgLibDataObserver {
public:
    tgTechLibObserver() : tgLibDataObserver(0xFFFFFFFFu, 1) {}
    void onPreClose(tgLibData* lib) override { tgTechData::libCloseNotification(lib); }
};

namespace {

tgObserverDispatcher<tgTech>* dispatcher() { return tgObserverDispatcher<tgTech>::ptr(); }

tgString nameOf(const tgLibData* lib) { return tgTechLibText(lib); }
typedef tgTechAccessScope Access;
tgUInt4 techFileOf(tgLibData* lib) { return tgTechFileOf(lib); }

bool isWriteMode(char mode) { return mode == 'a' || mode == 'A' || mode == 'w'; }

}  // namespace

void tgTechData::initLibObserver()
{
    if (!libObserver)
        libObserver = new tgTechLibObserver;
}

void tgTechData::libCloseNotification(tgLibData* lib)
{
    for (tgUInt4 i = 0; i < getRegistrySize(); i++) {
        tgDatabase* db = getRegistered(i);
        if (db && db->getType() == tgcTechDBType) {
            tgTechData* tech = static_cast<tgTechData*>(db);
            if (tech->getLibData() == lib && !tech->isPurging())
                tech->purge();
        }
    }
}

// ---------------------------------------------------------------- mode and lock

void tgTechData::reopen(char newMode)
{
    const char old = getMode();
    if (old == 'r' && newMode == 'r')
        return;
    if (isPurging())
        throw tgTechError(tgcOpenTechBeingPurged);
    checkWritableForReopen();
    updateLock(newMode);
    if (!isReopenToAnnounce(newMode))
        return;
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPreReopenObservers(getTech(), newMode);
    setMode(newMode);
    if (newMode == 'w') {
        reset(1);
        if (hasSlotMaker(tgcPurposeTechDataType))
            createDataTbl(tgcPurposeTechDataType);
    } else if (old == 'r' || newMode == 'r') {
        resetReadFile(getPath());
    }
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPostReopenObservers(getTech(), old);
}

void tgTechData::updateLock(char newMode)
{
    tgLibData* lib = getLibData();
    Access access(lib, tgcReadLibAccess);
    const tgUInt4 file = getFile();
    missingDMFileError(file);
    tgDMFileTbl* files = filesOf(lib);
    const tgDMLockStatusEnum status = files->getLockStatus(file);
    if (newMode == 'r') {
        if (status == tgcLockedByCurrentProcess)
            files->releaseLock(file);
        return;
    }
    if (!isWriteMode(newMode) || status == tgcLockedByCurrentProcess)
        return;
    lock(files, file);
    if (getMode() == 'r' && (newMode == 'a' || newMode == 'w'))
        return;
    // A lock taken again after it was lost: the file must still be the one
    // this technology last read or wrote (device, inode, size and
    // modification time to the nanosecond), so that a rewrite by another
    // process within one clock tick is seen too.
    if (status == tgcNotLocked && !recovered && isChangedOnDisk()) {
        files->releaseLock(file);
        throw tgDMError(tgcDatabaseNewerOnDisk, "Tech");
    }
}

// ---------------------------------------------------------------- saving

void tgTechData::preCheckSave() const
{
    if (getFlags2() & tblReadFailedFlag)
        throw tgTechError(tgcTechCompromised, nameOf(getLibData()).getData());
}

void tgTechData::save()
{
    updateLock(getMode());
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPreSaveObservers(getTech());
    try {
        Access access(getLibData(), tgcReadLibAccess);
        write();
    } catch (...) {
        if (tgObserverDispatcher<tgTech>* d = dispatcher())
            d->dispatchPostSaveObservers(getTech(), 0);
        throw;
    }
    recovered = false;
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPostSaveObservers(getTech(), 1);
}

void tgTechData::save(tgSaveRecoverType type)
{
    updateLock(getMode());
    Access access(getLibData(), tgcReadLibAccess);
    write(type);
}

void tgTechData::saveAs(tgLibData* target)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPreSaveAsObservers(getTech());
    try {
        Access access(target, tgcWriteLibAccess);
        tgDMFileTbl* files = filesOf(target);
        tgUInt4 file = techFileOf(target);
        if (file == tgNullIndex) {
            file = files->create(tgString(techFileName), 0, tgDMFileTbl::libParent, 0);
        } else {
            tgTechData* open = find(target);
            const tgDMLockStatusEnum status = files->getLockStatus(file);
            if (status == tgcNotLocked && open && open->getMode() != 'r')
                open->updateLock(open->getMode());
            // The target's technology open for editing in this process keeps
            // its file: writing over it would lose one of the two versions.
            if ((open && open->getLibData() == target && open->getMode() != 'r') ||
                files->getLockStatus(file) == tgcLockedByCurrentProcess)
                throw tgTechError(tgcCannotLockTech, nameOf(target).getData());
        }
        lock(files, file);
        try {
            tgString path;
            files->getPath(file, path);
            write(files, file, path, 1);
        } catch (...) {
            files->releaseLock(file);
            throw;
        }
        files->releaseLock(file);
    } catch (...) {
        if (tgObserverDispatcher<tgTech>* d = dispatcher())
            d->dispatchPostSaveAsObservers(getTech(), 0);
        throw;
    }
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPostSaveAsObservers(getTech(), 1);
}

// ---------------------------------------------------------------- closing and purging

void tgTechData::close()
{
    const tgUInt4 c = openCount;
    if (c == 1)
        validatePurge();
    openCount = c - 1;
    if (c == 1 && !beingReset && !isPurging())
        purge();
}

bool tgTechData::isFirstBeingPurged() const
{
    if (!isPurging())
        return false;
    for (tgTechHeaderData h(usedInHeaders.getHeadTbl(), usedInHeaders.getHeadIndex()); !h.isNull();
         h = tgTechHeaderList::nextOf(h)) {
        const tgTechData* owner = h.tbl->getTechData();
        if (owner->isUpdatingRefs() || owner->isPurging() || owner->isBeingReset())
            return false;
    }
    return true;
}

void tgTechData::prePurge()
{
    if (!minimizing) {
        if (tgObserverDispatcher<tgTech>* d = dispatcher())
            d->dispatchPurgeObservers(getTech());
    }
    if (isWriteMode(getMode())) {
        tgLibData* lib = getLibData();
        Access access(lib, tgcReadLibAccess);
        const tgUInt4 file = techFileOf(lib);
        tgDMFileTbl* files = filesOf(lib);
        if (file != tgNullIndex && files->getLockStatus(file) == tgcLockedByCurrentProcess)
            files->releaseLock(file);
    }
    const bool first = isFirstBeingPurged();
    markAffected();
    resetBindings();
    unbindFromUsedInTechs();
    for (tgUInt4 s = 0; s < getNumSlots(); s++)
        if (tgDataTbl* t = getDataTbl(s))
            t->prePurge();
    unbindLibs();
    tgDMDatabaseFile::prePurge();
    if (first) {
        updateObjectHeadersInAffectedTechs();
        tgTechDataObserver::notifyGraphUpdateUnbindObservers(this);
        unsetAffectedByGraphUpdate();
    }
}

void tgTechData::reset(int notify)
{
    beingReset = true;
    try {
        markAffected();
        if (notify && !minimizing) {
            if (tgObserverDispatcher<tgTech>* d = dispatcher())
                d->dispatchTruncateObservers(getTech());
        }
        resetBindings();
        tgDMDatabaseFile::reset(notify);
        localAttrs->setDefaults();
        attrCache->setDefaults();
        attrCache->invalidate(0);
        defaultGroup = foundryGroup = tgNullIndex;
        defaultName.setValue(tgStringNameRef().getValue());
        foundryName.setValue(tgStringNameRef().getValue());
        updateObjectHeadersInAffectedTechs();
        tgTechDataObserver::notifyGraphUpdateUnbindObservers(this);
        tgDMDatabaseFile::reset(notify);
    } catch (...) {
        unsetAffectedByGraphUpdate();
        beingReset = false;
        throw;
    }
    unsetAffectedByGraphUpdate();
    beingReset = false;
}

void tgTechData::revert()
{
    const tgUInt4 index = getRegistryIndex();
    opening = true;
    try {
        tgDMDatabaseFile::revert();
    } catch (...) {
        // A read that fails purges the database.
        if (getRegistered(index) == this)
            opening = false;
        throw;
    }
    opening = false;
    completeOpen();
}

// ---------------------------------------------------------------- destroying

void tgTechData::destroy(tgLibData* lib)
{
    Access access(lib, tgcWriteLibAccess);
    const tgUInt4 file = techFileOf(lib);
    if (file == tgNullIndex)
        throw tgTechError(tgcCannotFindLibraryTech, nameOf(lib).getData());
    tgDMFileTbl* files = filesOf(lib);
    for (tgSaveRecoverTypeEnum type : {tgcAutoSaveType, tgcCriticalSaveType})
        if (files->existsOnDisk(file, type))
            files->destroySaveRecoverFile(file, type);
    files->destroyRemove(file, 1, 0);
}

void tgTechData::destroy(tgLibData* lib, tgSaveRecoverType type)
{
    Access access(lib, tgcWriteLibAccess);
    const tgUInt4 file = techFileOf(lib);
    if (file == tgNullIndex)
        throw tgTechError(tgcCannotFindLibraryTech, nameOf(lib).getData());
    tgDMFileTbl* files = filesOf(lib);
    if (!files->existsOnDisk(file, type)) {
        tgString path;
        files->getPath(file, type, path);
        throw tgDMError(tgcSaveRecoverFileMissing, path.getData());
    }
    files->destroySaveRecoverFile(file, type);
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- compaction

void tgTechData::minimizeDisk(tgLibData* lib, tgDMFile*, int apply, tgUInt8& newSize)
{
    if (find(lib))
        throw tgTechError(tgcMinimizeDiskTechOpen);
    Access access(lib, apply ? tgcWriteLibAccess : tgcReadLibAccess);
    const tgUInt4 file = techFileOf(lib);
    if (file == tgNullIndex)
        return;
    tgDMFileTbl* files = filesOf(lib);
    if (!files->existsOnDisk(file))
        throw tgTechError(tgcTechFileDoesNotExist);
    bool locked = false;
    if (apply) {
        lock(files, file);
        locked = true;
    }
    tgTechData* db = nullptr;
    tgUInt4 index = tgNullIndex;
    try {
        tgString path;
        files->getPath(file, path);
        // Mode 'a' reads the file as 'w' would not; the save replaces it.
        db = new tgTechData(lib, path, apply ? 'a' : 'r');
        index = db->getRegistryIndex();
        db->setTimeStampIncrement(0);
        db->readFile(true);
        if (apply) {
            // Asked for explicitly, the compaction is written even when
            // reading changed nothing.
            db->save();
            newSize = files->getOnDiskSize(file);
        } else {
            tgUInt8 header = 0;
            newSize = db->calcDiskSize(header);
        }
        tgTechData* done = db;
        db = nullptr;
        done->purge();
        locked = false;
    } catch (...) {
        // A read that failed purged the database already.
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
