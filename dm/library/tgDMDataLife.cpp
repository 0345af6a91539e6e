// The life of an open library-management data database: reopening in
// another mode, saving, closing by reference count, purging and reverting,
// and the purges that a library close and a container destruction cause.
#include "tgDMData.h"
#include "tgDMDataDB.h"
#include "tgDMDataObserver.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgLibData.h"

namespace Tesselgrid_4 {

namespace {

tgObserverDispatcher<tgDMData>* observers() { return tgObserverDispatcher<tgDMData>::ptr(); }

// The word naming a kind in messages.
const char* kindWord(tgUInt4 kind)
{
    switch (kind) {
        case tgcLibDMDataType:
            return "library";
        case tgcCellDMDataType:
            return "cell";
        case tgcViewDMDataType:
            return "view";
        default:
            return "cellview";
    }
}

}  // namespace

void tgDMDataDB::reopen(char newMode)
{
    const char oldMode = getMode();
    if (oldMode == 'r' && newMode == 'r')
        return;
    if (isPurging())
        throw tgDMError(tgcOpenPurgingDMData);
    checkWritableForReopen();
    updateLock(newMode);
    if (!isReopenToAnnounce(newMode))
        return;
    if (auto* d = observers())
        d->dispatchPreReopenObservers(getHandle(), newMode);
    setMode(newMode);
    if (newMode == 'w')
        truncate(true);
    else if (oldMode == 'r' || newMode == 'r')
        resetReadFile(getPath());
    if (auto* d = observers())
        d->dispatchPostReopenObservers(getHandle(), oldMode);
}

void tgDMDataDB::truncate(bool notify)
{
    resetting = true;
    try {
        if (notify) {
            if (auto* d = observers())
                d->dispatchTruncateObservers(getHandle());
        }
        tgDatabase::reset(1);
    } catch (...) {
        resetting = false;
        throw;
    }
    resetting = false;
}

void tgDMDataDB::preCheckSave() const
{
    if (getFlags2() & tblReadFailedFlag) {
        tgString name;
        getContainerName(name);
        throw tgDMError(tgcDMDataCompromised, kindWord(kind), name.getData());
    }
}

void tgDMDataDB::save()
{
    updateLock(getMode());
    if (auto* d = observers())
        d->dispatchPreSaveObservers(getHandle());
    try {
        AccessScope access(getLibData(), tgLibAccess(tgcReadLibAccess));
        write();
    } catch (...) {
        if (auto* d = observers())
            d->dispatchPostSaveObservers(getHandle(), 0);
        throw;
    }
    recovered = false;
    if (auto* d = observers())
        d->dispatchPostSaveObservers(getHandle(), 1);
}

void tgDMDataDB::save(tgSaveRecoverType type)
{
    updateLock(getMode());
    AccessScope access(getLibData(), tgLibAccess(tgcReadLibAccess));
    write(type);
}

void tgDMDataDB::close()
{
    const tgUInt4 was = refCount--;
    if (was == 1 && !resetting && !isPurging())
        purge();
}

void tgDMDataDB::prePurge()
{
    if (auto* d = observers())
        d->dispatchPurgeObservers(getHandle());
    {
        AccessScope access(getLibData(), tgLibAccess(tgcReadLibAccess));
        const tgUInt4 file = getFile();
        tgDMFileTbl* files = filesOf(getLibData());
        if (file != tgNullIndex && files->getLockStatus(file) == tgcLockedByCurrentProcess)
            files->releaseLock(file);
    }
    tgDMDatabaseFile::prePurge();
}

void tgDMDataDB::revert()
{
    // A database read from a save-recover copy reads that copy again (its
    // path) and stays marked recovered. A read that fails purges the
    // database, so nothing of it is touched afterwards.
    tgDMDatabaseFile::revert();
}

// ---------------------------------------------------------------- notifications

void tgDMDataDB::libCloseNotification(tgLibData* lib)
{
    // The table's end is read again after every purge.
    for (tgUInt4 i = 0; i < getRegistrySize(); i++) {
        tgDatabase* db = getRegistered(i);
        if (!db || db->getType() != dbID)
            continue;
        tgDMDataDB* data = static_cast<tgDMDataDB*>(db);
        if (data->getLibData() == lib && !data->isPurging())
            data->purge();
    }
}

void tgDMDataDB::ownerDestroyNotification(const tgDMContainerDataTbl* tbl, tgUInt4 idx)
{
    tgDMDataDB* data = find(tbl, idx);
    if (data && !data->isPurging())
        data->purge();
}

}  // namespace Tesselgrid_4
