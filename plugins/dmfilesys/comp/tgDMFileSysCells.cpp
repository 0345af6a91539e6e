// Cells, views and cell views on disk, master tag files and the view type of
// a cell-view directory, and the destroy check.
#include <cerrno>
#include <cstring>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgDMFileSysError.h"
#include "tgDMFileSysPvt.h"
#include "tgFSDisk.h"
#include "tgLibFileNames.h"
#include "tgMasterTag.h"

namespace tgDMFileSys {

using tgCommon::SPtr;

namespace {

constexpr const char* tooManyCellsDetail =
    "This could have been caused by having too many cells in the library. Reduce the number of cells in the  "
    "library or split it into two smaller libraries.";

}  // namespace

// ------------------------------------------------------------ master files

bool tgDMFileSysComp::readMasterTagFile(const std::string& dir, std::string& name) const
{
    std::string text;
    if (!tgFSDisk::readFile(dir + "/" + tgMasterTag::fileName, tgMasterTag::maxFileSize, text) || text.empty())
        return false;
    return tgMasterTag::parse(text, name);
}

void tgDMFileSysComp::writeMasterTagFile(tgPlugIn::ICellView* cellView, const std::string& masterName) const
{
    tgLibFileNames::checkComponent(masterName);
    // Replaced in one rename, so that a reader never sees half a file.
    tgFSDisk::replaceFile(getFullPath(cellView) + "/" + tgMasterTag::fileName, tgMasterTag::format(masterName));
}

bool tgDMFileSysComp::isNotMasterFile(const std::string& entry)
{
    return tgLibFileNames::isNotMasterFile(entry);
}

bool tgDMFileSysComp::findMasterName(const std::string& dir, std::string& name) const
{
    if (readMasterTagFile(dir, name))
        return tgFSDisk::exists(dir + "/" + name);
    unsigned candidates = 0;
    std::string only;
    try {
        tgFSDisk::listDir(dir, tgFSDisk::cNonDirsOnly, [&](const char* entry) {
            if (candidates >= 2 || isNotMasterFile(entry) || !strchr(entry, '.'))
                return;
            if (++candidates == 1)
                only = entry;
        });
    } catch (const Tesselgrid_4::tgException&) {
        return false;
    }
    if (candidates == 0)
        return false;
    if (candidates == 1) {
        name = only;
        return true;
    }
    bool verilog = tgFSDisk::exists(dir + "/" + verilogFileName);
    bool vhdl = tgFSDisk::exists(dir + "/" + vhdlFileName);
    if (verilog == vhdl)
        return false;
    name = verilog ? verilogFileName : vhdlFileName;
    return true;
}

bool tgDMFileSysComp::getViewType(const std::string& dir, std::string& viewType) const
{
    std::string master;
    if (!findMasterName(dir, master) || !getLogicalName(master, true))
        return false;
    viewType = master;
    return true;
}

bool tgDMFileSysComp::isPrimary(tgPlugIn::IDMObject* owner, const std::string& logicalName) const
{
    if (!owner || !owner->isCellView())
        return false;
    std::string viewType;
    return getViewType(getFullPath(owner), viewType) && viewType == logicalName;
}

void tgDMFileSysComp::filePostSetLeader(tgPlugIn::IDMFile* file)
{
    guarded([&] {
        tgPlugIn::IDMFile* leader = nullptr;
        file->getLeader(leader);
        SPtr<tgPlugIn::IDMFile> held = tgAdopt(leader);
        // In non-shared mode every file counts as locked already.
        if (leader && !m_nonShared && getLockStatusPvt(leader) == FileLocking::cLockedByCurrentProcess)
            lock(file);
    });
}

void tgDMFileSysComp::cellViewPreSetView(tgPlugIn::ICellView* cellView, tgPlugIn::IView* view,
                                         tgPlugIn::IDMFile* primaryFile)
{
    guarded([&] {
        if (primaryFile) {
            SPtr<tgPlugIn::IDMObject> owner = tgParentOf(primaryFile);
            std::string physical = getPhysicalName(owner.get(), tgTextOf(primaryFile->getName()));
            SPtr<tgPlugIn::ICellView> ownerView = tgAsKind<tgPlugIn::ICellView>(owner.get());
            writeMasterTagFile(ownerView.get(), physical);
        }
        std::string newName = tgTextOf(view->getName());
        if (newName == tgTextOf(cellView->getViewName()))
            return;
        tgPlugIn::ICell* cell = nullptr;
        cellView->getCell(cell);
        SPtr<tgPlugIn::ICell> heldCell = tgAdopt(cell);
        if (!cell)
            throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
        std::string from = getFullPath(cellView);
        std::string to = getFullPath(cell) + "/" + getFileName(newName);
        // A directory already there is another cell view's: never replace it.
        if (tgFSDisk::exists(to))
            throw Tesselgrid_4::tgError(Tesselgrid_4::tgcUnableToRenameFile, from.c_str(), to.c_str(),
                                        tgFSDisk::osText(EEXIST).c_str());
        tgFSDisk::rename(from, to);
    });
}

// ------------------------------------------------------------ destroy check

void tgDMFileSysComp::validateDestroy(tgPlugIn::IDMObject* object)
{
    if (hasLockedFiles(object, true))
        throw Error(tgcDestroyLocked);
    if (hasCacheFiles(object, true))
        throw Error(tgcDestroyCached);
    if (lockObj(object, false))
        return;
    if (tgFSDisk::isWritable(m_libPath))
        throw Error(tgcDestroyLocked);
    throw Error(tgcNotWriteAccessible);
}

// ------------------------------------------------------------ cells

void tgDMFileSysComp::cellCreate(const char* cellName)
{
    guarded([&] {
        std::string path = getCellPath(cellName);
        int error = 0;
        try {
            tgFSDisk::makeDir(path, &error);
        } catch (const Tesselgrid_4::tgException& e) {
            const char* detail =
                e.getMsgId() == Tesselgrid_4::tgcDirCreateFailed && error == EMLINK ? tooManyCellsDetail : "";
            throw Error(tgcCellCreateFailed, cellName, e.getMsg().getData(), detail);
        }
    });
}

bool tgDMFileSysComp::cellFind(const char* cellName)
{
    return guarded([&] { return cellDirExists(cellName); });
}

bool tgDMFileSysComp::cellValidate(const char* cellName)
{
    return cellFind(cellName);
}

void tgDMFileSysComp::cellValidateDestroy(tgPlugIn::ICell* cell)
{
    guarded([&] { validateDestroy(cell); });
}

void tgDMFileSysComp::cellDestroy(tgPlugIn::ICell* cell)
{
    guarded([&] { tgFSDisk::removeTree(m_libPath, getFullPath(cell)); });
}

// ------------------------------------------------------------ cell views

void tgDMFileSysComp::cellViewCreate(const char* cellName, const char* viewName, const char*)
{
    guarded([&] {
        std::string path = getCellViewPath(cellName, viewName);
        if (!tgFSDisk::isDir(path))
            tgFSDisk::makeDir(path);
    });
}

bool tgDMFileSysComp::cellViewFind(const char* cellName, const char* viewName, const char* viewType)
{
    return guarded([&] {
        std::string path = getCellViewPath(cellName, viewName);
        std::string found;
        return tgFSDisk::isDir(path) && getViewType(path, found) && found == (viewType ? viewType : "");
    });
}

bool tgDMFileSysComp::cellViewValidate(const char* cellName, const char* viewName, const char* viewType)
{
    return cellViewFind(cellName, viewName, viewType);
}

bool tgDMFileSysComp::cellViewFindViewType(const char* cellName, const char* viewName, char* buffer)
{
    return guarded([&] {
        std::string path = getCellViewPath(cellName, viewName);
        std::string found;
        if (!tgFSDisk::isDir(path) || !getViewType(path, found))
            return false;
        // Never past the caller's buffer: a longer view type is cut.
        size_t n = found.size() < viewTypeBufferSize - 1 ? found.size() : viewTypeBufferSize - 1;
        memcpy(buffer, found.data(), n);
        buffer[n] = '\0';
        return true;
    });
}

void tgDMFileSysComp::cellViewValidateDestroy(tgPlugIn::ICellView* cellView)
{
    guarded([&] { validateDestroy(cellView); });
}

void tgDMFileSysComp::cellViewDestroy(tgPlugIn::ICellView* cellView)
{
    guarded([&] { tgFSDisk::removeTree(m_libPath, getFullPath(cellView)); });
}

}  // namespace tgDMFileSys
