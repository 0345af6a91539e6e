// Directory scanning: what is on disk is collected into a table of plug-in
// objects and compared with what the library side knows; the differences
// are reported through the access object. Nothing survives a call.
#include <cstring>
#include <type_traits>
#include <vector>

#include "tgDMFileSysComp.h"
#include "tgDMFileSysError.h"
#include "tgDMFileSysPvt.h"
#include "tgFSDisk.h"
#include "tgLibFileNames.h"

namespace tgDMFileSys {

using tgCommon::SPtr;
using tgPlugIn::ICell;
using tgPlugIn::ICellView;
using tgPlugIn::IDMFile;
using tgPlugIn::IView;

namespace {

// Replaces an entry with an equal key.
template <class I>
void putReplacing(tgScanTable<I>& table, I* object, const tgScanKey& key)
{
    table.insert(key, SPtr<I>(object));
}

// Keeps the first entry of an equal key.
template <class I>
void putKeeping(tgScanTable<I>& table, I* object, const tgScanKey& key)
{
    SPtr<I> held(object);
    if (table.findIndex(key, nullptr) == table.getCapacity())
        table.insert(key, held);
}

tgPlugIn::CellView* newCellView(const std::string& cellName, const std::string& viewName, const std::string& viewType)
{
    return new tgPlugIn::CellView(new tgPlugIn::Cell(cellName.c_str(), nullptr),
                                  new tgPlugIn::View(viewName.c_str(), viewType.c_str(), nullptr));
}

}  // namespace

// ------------------------------------------------------------ collect

void tgDMFileSysComp::collect(tgCellTable& found) const
{
    tgFSDisk::listDir(m_libPath, tgFSDisk::cDirsOnly, [&](const char* entry) {
        if (!isLegalContainerName(entry))
            return;
        std::string name = getContainerName(entry);
        putReplacing<ICell>(found, new tgPlugIn::Cell(name.c_str(), nullptr), tgScanKey::make(name));
    });
}

void tgDMFileSysComp::collect(const char* viewName, tgViewTable& found) const
{
    std::string name = viewName ? viewName : "";
    std::string dirName = getFileName(name);
    tgFSDisk::listDir(m_libPath, tgFSDisk::cDirsOnly, [&](const char* cellEntry) {
        if (!isLegalContainerName(cellEntry))
            return;
        std::string dir = m_libPath + "/" + cellEntry + "/" + dirName;
        std::string viewType;
        if (tgFSDisk::isDir(dir) && getViewType(dir, viewType))
            putKeeping<IView>(found, new tgPlugIn::View(name.c_str(), viewType.c_str(), nullptr),
                              tgScanKey::make(name, viewType));
    });
}

void tgDMFileSysComp::collect(tgViewTable& found) const
{
    tgFSDisk::listDir(m_libPath, tgFSDisk::cDirsOnly, [&](const char* cellEntry) {
        if (!isLegalContainerName(cellEntry))
            return;
        std::string cellDir = m_libPath + "/" + cellEntry;
        tgFSDisk::listDir(cellDir, tgFSDisk::cDirsOnly, [&](const char* viewEntry) {
            std::string viewType;
            if (!isLegalContainerName(viewEntry) || !getViewType(cellDir + "/" + viewEntry, viewType))
                return;
            std::string name = getContainerName(viewEntry);
            putKeeping<IView>(found, new tgPlugIn::View(name.c_str(), viewType.c_str(), nullptr),
                              tgScanKey::make(name, viewType));
        });
    });
}

void tgDMFileSysComp::collect(const std::string& cellName, tgCellViewTable& found) const
{
    std::string cellDir = m_libPath + "/" + getFileName(cellName);
    tgFSDisk::listDir(cellDir, tgFSDisk::cDirsOnly, [&](const char* viewEntry) {
        std::string viewType;
        if (!isLegalContainerName(viewEntry) || !getViewType(cellDir + "/" + viewEntry, viewType))
            return;
        std::string viewName = getContainerName(viewEntry);
        putReplacing<ICellView>(found, newCellView(cellName, viewName, viewType),
                                tgScanKey::make(cellName, viewName, viewType));
    });
}

void tgDMFileSysComp::collect(tgCellViewTable& found) const
{
    std::vector<std::string> cells;
    tgFSDisk::listDir(m_libPath, tgFSDisk::cDirsOnly, [&](const char* cellEntry) {
        if (isLegalContainerName(cellEntry))
            cells.push_back(getContainerName(cellEntry));
    });
    for (const std::string& cell : cells)
        collect(cell, found);
}

void tgDMFileSysComp::collect(tgPlugIn::IView* view, tgCellViewTable& found) const
{
    std::string viewName = tgTextOf(view->getName());
    std::string viewType = tgTextOf(view->getViewType());
    std::string dirName = getFileName(viewName);
    tgFSDisk::listDir(m_libPath, tgFSDisk::cDirsOnly, [&](const char* cellEntry) {
        if (!isLegalContainerName(cellEntry))
            return;
        std::string dir = m_libPath + "/" + cellEntry + "/" + dirName;
        std::string foundType;
        if (!tgFSDisk::isDir(dir) || !getViewType(dir, foundType) || foundType != viewType)
            return;
        std::string cellName = getContainerName(cellEntry);
        putReplacing<ICellView>(found, newCellView(cellName, viewName, viewType),
                                tgScanKey::make(cellName, viewName, viewType));
    });
}

void tgDMFileSysComp::collect(tgPlugIn::IDMObject* owner, tgFileTable& found) const
{
    if (owner->isView())
        return;
    std::string dir = getFullPath(owner);
    bool inCellView = owner->isCellView();
    bool inLib = owner->isLib();
    // The view type decides the primary file; one look per directory.
    std::string viewType;
    bool hasViewType = inCellView && getViewType(dir, viewType);
    tgFSDisk::listDir(dir, tgFSDisk::cNonDirsOnly, [&](const char* entry) {
        if (!strchr(entry, '.'))
            return;
        if ((inLib && strcmp(entry, tgLibFileNames::plugInFileName) == 0) ||
            (inCellView && strcmp(entry, tgLibFileNames::masterTagFileName) == 0) ||
            tgLibFileNames::isEditLockFile(entry) || tgLibFileNames::isCacheFile(entry, nullptr) ||
            tgLibFileNames::isSaveRecoverFile(entry))
            return;
        std::string logical = entry;
        if (!getLogicalName(logical, inCellView))
            return;
        bool primary = hasViewType && logical == viewType;
        putReplacing<IDMFile>(found,
                              new tgPlugIn::DMFile(owner, logical.c_str(), nullptr, primary, false, nullptr, false,
                                                   false),
                              tgScanKey::make(logical));
    });
}

// ------------------------------------------------------------ sync

template <class I, class Iter>
void tgDMFileSysComp::sync(Iter* known, tgScanTable<I>& found, bool destroyMissing)
{
    std::vector<SPtr<I>> knownObjects;
    if (known) {
        known->reset();
        I* object = nullptr;
        while (known->next(object))
            knownObjects.push_back(tgAdopt(object));
    }
    for (const SPtr<I>& object : knownObjects) {
        tgScanKey key = tgScanKey::of(object.get());
        if (found.remove(key) == 0 && destroyMissing && m_access)
            m_access->destroy(object.get());
    }
    std::vector<SPtr<I>> added;
    {
        tgScanTableIter<I> it(&found, 0);
        for (; !it.isAtEnd(); ++it)
            added.push_back(it.getValue());
    }
    for (const SPtr<I>& object : added) {
        if (!m_access)
            break;
        m_access->add(object.get(), true);
        if constexpr (std::is_same_v<I, ICellView>) {
            // A cell view found on disk comes with its primary file.
            std::string viewType = tgTextOf(object->getViewType());
            SPtr<IDMFile> primary(
                new tgPlugIn::DMFile(object.get(), viewType.c_str(), nullptr, true, false, nullptr, false, false));
            m_access->add(primary.get(), false);
        }
    }
}

namespace {

tgCommon::SPtr<tgPlugIn::IDMLib> libraryOf(tgPlugIn::IDMAccess* access)
{
    return access ? access->getDMLib() : tgCommon::SPtr<tgPlugIn::IDMLib>();
}

}  // namespace

template <class I, class Iter, class Collect, class Known>
void tgDMFileSysComp::preFind(Collect collectFound, Known takeKnown, bool destroyMissing)
{
    guarded([&] {
        tgScanTable<I> found(tgScanTableSize, tgScanTableSize);
        collectFound(found);
        Iter* known = nullptr;
        takeKnown(known);
        SPtr<Iter> held = tgAdopt(known);
        sync<I>(known, found, destroyMissing);
    });
}

void tgDMFileSysComp::cellPreFind()
{
    preFind<ICell, tgPlugIn::ICellIter>([&](tgCellTable& found) { collect(found); },
                                        [&](tgPlugIn::ICellIter*& known) {
                                            if (SPtr<tgPlugIn::IDMLib> lib = libraryOf(m_access.get()))
                                                lib->getCells(known);
                                        },
                                        true);
}

void tgDMFileSysComp::viewPreFind(const char* viewName)
{
    // Nothing known: every view found is reported.
    preFind<IView, tgPlugIn::IViewIter>([&](tgViewTable& found) { collect(viewName, found); },
                                        [](tgPlugIn::IViewIter*&) {}, false);
}

void tgDMFileSysComp::viewPreFind()
{
    preFind<IView, tgPlugIn::IViewIter>([&](tgViewTable& found) { collect(found); },
                                        [&](tgPlugIn::IViewIter*& known) {
                                            if (SPtr<tgPlugIn::IDMLib> lib = libraryOf(m_access.get()))
                                                lib->getViews(known);
                                        },
                                        false);
}

void tgDMFileSysComp::cellViewPreFind(tgPlugIn::ICell* cell)
{
    preFind<ICellView, tgPlugIn::ICellViewIter>(
        [&](tgCellViewTable& found) { collect(tgTextOf(cell->getName()), found); },
        [&](tgPlugIn::ICellViewIter*& known) { cell->getCellViews(known); }, true);
}

void tgDMFileSysComp::cellViewPreFind(tgPlugIn::IView* view)
{
    preFind<ICellView, tgPlugIn::ICellViewIter>([&](tgCellViewTable& found) { collect(view, found); },
                                                [&](tgPlugIn::ICellViewIter*& known) { view->getCellViews(known); },
                                                true);
}

void tgDMFileSysComp::cellViewPreFind()
{
    preFind<ICellView, tgPlugIn::ICellViewIter>([&](tgCellViewTable& found) { collect(found); },
                                                [&](tgPlugIn::ICellViewIter*& known) {
                                                    if (SPtr<tgPlugIn::IDMLib> lib = libraryOf(m_access.get()))
                                                        lib->getCellViews(known);
                                                },
                                                true);
}

void tgDMFileSysComp::filePreFind(tgPlugIn::IDMObject* owner)
{
    preFind<IDMFile, tgPlugIn::IDMFileIter>([&](tgFileTable& found) { collect(owner, found); },
                                            [&](tgPlugIn::IDMFileIter*& known) {
                                                if (!owner->isLib())
                                                    tgAsKind<tgPlugIn::IDMContainer>(owner)->getDMFiles(known);
                                                else if (SPtr<tgPlugIn::IDMLib> lib = libraryOf(m_access.get()))
                                                    lib->getDMFiles(known);
                                            },
                                            false);
}

}  // namespace tgDMFileSys
