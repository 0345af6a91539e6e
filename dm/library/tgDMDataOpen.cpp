// Opening, finding, testing and destroying the library-management data of
// a container, and how containers are named in its messages.
#include <memory>

#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMData.h"
#include "tgDMDataDB.h"
#include "tgDMDataObserver.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMTblUtil.h"
#include "tgLibData.h"
#include "tgViewTbl.h"

namespace Tesselgrid_4 {

namespace {

// The "DMData" entry of a container, 0xFFFFFFFF when there is none.
tgUInt4 dataFileOf(tgLibData* lib, const tgDMContainerDataTbl* tbl, tgUInt4 idx)
{
    const tgUInt4 parentTable = tbl ? tbl->getDataType() : tgDMFileTbl::libParent;
    return tgDMDataDB::filesOf(lib)->find(tgString(tgDMDataDB::dbFileName), idx, parentTable);
}

tgDMDataDB* make(const tgDMContainerDataTbl* tbl, tgUInt4 idx, tgLibData* lib, const tgString& path, char mode)
{
    if (!tbl)
        return new tgLibDataDB(lib, path, mode);
    switch (tbl->getDataType()) {
        case tgLibData::cellSlot:
            return new tgCellDataDB(static_cast<tgCellTbl*>(const_cast<tgDMContainerDataTbl*>(tbl)), idx, path, mode);
        case tgLibData::viewSlot:
            return new tgViewDataDB(static_cast<tgViewTbl*>(const_cast<tgDMContainerDataTbl*>(tbl)), idx, path, mode);
        default:
            return new tgCellViewDataDB(static_cast<tgCellViewTbl*>(const_cast<tgDMContainerDataTbl*>(tbl)), idx,
                                        path, mode);
    }
}

}  // namespace

tgLibData* tgDMDataDB::libOf(const tgDMContainerDataTbl* tbl, tgUInt4 idx)
{
    return static_cast<tgLibData*>(tbl ? tbl->getDatabase() : getRegistered(idx));
}

tgDMDataDB* tgDMDataDB::find(const tgDMContainerDataTbl* tbl, tgUInt4 idx)
{
    if (!tbl)
        return tgLibDataDB::find(idx);
    switch (tbl->getDataType()) {
        case tgLibData::cellSlot:
            return tgCellDataDB::find(static_cast<const tgCellTbl*>(tbl), idx);
        case tgLibData::viewSlot:
            return tgViewDataDB::find(static_cast<const tgViewTbl*>(tbl), idx);
        case tgLibData::cellViewSlot:
            return tgCellViewDataDB::find(static_cast<const tgCellViewTbl*>(tbl), idx);
        default:
            return nullptr;
    }
}

tgDMDataDB* tgDMDataDB::open(const tgDMContainerDataTbl* tbl, tgUInt4 idx, char mode, bool isRecover,
                             tgSaveRecoverType type)
{
    if (tgDMDataDB* open = find(tbl, idx)) {
        if (isRecover)
            throw tgDMError(tgcRecoverWhileOpen, type.getName().getData());
        if (open->isPurging())
            throw tgDMError(tgcOpenPurgingDMData);
        // A reopen that fails hands out no handle, so it keeps no reference.
        addOpenReference(open->refCount, [&] {
            if (mode != 'r')
                open->reopen(mode);
        });
        return open;
    }
    tgLibData* lib = libOf(tbl, idx);
    std::unique_ptr<tgDMDataDB> made;
    tgDMFileTbl* files = nullptr;
    tgUInt4 file = tgNullIndex;
    bool locked = false;
    {
        AccessScope access(lib, tgLibAccess(mode == 'r' ? tgcReadLibAccess : tgcWriteLibAccess));
        try {
            files = filesOf(lib);
            file = dataFileOf(lib, tbl, idx);
            if (mode == 'r') {
                if (file == tgNullIndex || !files->existsOnDisk(file)) {
                    tgString name;
                    getDMDataName(lib, tbl, idx, name);
                    throw tgDMError(tgcDMDataFileMissing, name.getData());
                }
                if (!isRecover && files->getOnDiskSize(file) == 0) {
                    tgString name;
                    getDMDataName(lib, tbl, idx, name);
                    throw tgDMError(tgcDMDataFileEmpty, name.getData());
                }
            } else {
                if (file == tgNullIndex)
                    file = files->create(tgString(dbFileName), idx,
                                         tbl ? tbl->getDataType() : tgDMFileTbl::libParent, 0);
                lock(files, file);
                locked = true;
            }
            tgString path;
            if (isRecover) {
                files->getPath(file, type, path);
                if (!files->existsOnDisk(file, type))
                    throw tgDMError(tgcSaveRecoverFileMissing, path.getData());
            } else {
                files->getPath(file, path);
            }
            made.reset(make(tbl, idx, lib, path, mode));
            made->tgDMDatabaseFile::open();
            made->recovered = isRecover;
        } catch (...) {
            made.reset();
            if (locked)
                files->releaseLock(file);
            throw;
        }
    }
    tgDMDataDB* db = made.release();
    if (auto* d = tgObserverDispatcher<tgDMData>::ptr())
        d->dispatchFirstOpenObservers(db->getHandle());
    return db;
}

bool tgDMDataDB::exists(const tgDMContainerDataTbl* tbl, tgUInt4 idx, bool ofCopy, tgSaveRecoverType type)
{
    if (!ofCopy && find(tbl, idx))
        return true;
    tgLibData* lib = libOf(tbl, idx);
    AccessScope access(lib, tgLibAccess(tgcReadLibAccess));
    const tgUInt4 file = dataFileOf(lib, tbl, idx);
    if (file == tgNullIndex)
        return false;
    tgDMFileTbl* files = filesOf(lib);
    if (ofCopy)
        return files->existsOnDisk(file, type);
    return files->existsOnDisk(file) && files->getOnDiskSize(file) != 0;
}

void tgDMDataDB::destroy(const tgDMContainerDataTbl* tbl, tgUInt4 idx, bool ofCopy, tgSaveRecoverType type)
{
    if (!ofCopy && find(tbl, idx))
        throw tgDMError(tgcDestroyOpenDMData);
    tgLibData* lib = libOf(tbl, idx);
    AccessScope access(lib, tgLibAccess(tgcWriteLibAccess));
    const tgUInt4 file = dataFileOf(lib, tbl, idx);
    if (file == tgNullIndex)
        throw tgDMError(tgcDestroyMissingDMData);
    tgDMFileTbl* files = filesOf(lib);
    if (ofCopy) {
        if (!files->existsOnDisk(file, type)) {
            tgString path;
            files->getPath(file, type, path);
            throw tgDMError(tgcSaveRecoverFileMissing, path.getData());
        }
        files->destroySaveRecoverFile(file, type);
        return;
    }
    for (tgSaveRecoverTypeEnum copy : {tgcAutoSaveType, tgcCriticalSaveType})
        if (files->existsOnDisk(file, copy))
            files->destroySaveRecoverFile(file, copy);
    files->destroyRemove(file, 1, 0);
}

void tgDMDataDB::getDMDataName(tgLibData* lib, const tgDMContainerDataTbl* tbl, tgUInt4 idx, tgString& text)
{
    const char* libName = lib->getNativeName().getData();
    if (!tbl) {
        text.format("library '%s'", libName);
        return;
    }
    tgScalarName name;
    switch (tbl->getDataType()) {
        case tgLibData::cellSlot:
            static_cast<const tgCellTbl*>(tbl)->getName(idx, name);
            text.format("cell '%s/%s'", libName, tgDMNativeText(name).getData());
            return;
        case tgLibData::viewSlot:
            static_cast<const tgViewTbl*>(tbl)->getName(idx, name);
            text.format("view '%s (lib %s)'", tgDMNativeText(name).getData(), libName);
            return;
        case tgLibData::cellViewSlot: {
            const tgCellViewTbl* cellViews = static_cast<const tgCellViewTbl*>(tbl);
            tgScalarName view;
            static_cast<const tgCellTbl*>(lib->createDataTbl(tgLibData::cellSlot))
                ->getName(cellViews->getCell(idx), name);
            static_cast<const tgViewTbl*>(lib->createDataTbl(tgLibData::viewSlot))
                ->getName(cellViews->getView(idx), view);
            text.format("cellview '%s/%s/%s'", libName, tgDMNativeText(name).getData(),
                        tgDMNativeText(view).getData());
            return;
        }
        default: {
            tgString entry;
            tbl->getNameString(idx, entry);
            text.format("'%s'", entry.getData());
        }
    }
}

}  // namespace Tesselgrid_4
