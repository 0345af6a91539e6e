#include "tgDMAccess.h"

#include "IDMObject.h"
#include "StringImp.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMFileTbl.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgPlugInError.h"
#include "tgUnixNS.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"
#include "tgWinNS.h"

namespace Tesselgrid_4 {

using tgCommon::SPtr;

namespace {

struct NameSpaces {
    tgNativeNS native;
    tgWinNS win;
    tgUnixNS unix;
};

// Made by the first access object and kept for the process.
const NameSpaces& nameSpaces()
{
    static const NameSpaces* ns = new NameSpaces;
    return *ns;
}

tgScalarName nativeName(const SPtr<tgCommon::IString>& s)
{
    return tgScalarName(nameSpaces().native, tgDMTextOf(s));
}

template <class T>
T* tableOf(tgLibData* db, tgUInt4 slot)
{
    return static_cast<T*>(db->createDataTbl(slot));
}

}  // namespace

tgDMAccess::tgDMAccess(const tgScalarName& libName) : libName(libName), lib(nullptr) { nameSpaces(); }

tgDMAccess::~tgDMAccess() {}

tgLibData* tgDMAccess::libData()
{
    if (!lib)
        lib = tgLibData::find(libName);
    return lib;
}

const tgNameSpace& tgDMAccess::nameSpaceOf(uint32_t selector)
{
    switch (selector) {
        case tgPlugIn::IDMAccess::cWindowsNS:
            return nameSpaces().win;
        case tgPlugIn::IDMAccess::cUnixNS:
            return nameSpaces().unix;
        default:
            return nameSpaces().native;
    }
}

// ---------------------------------------------------------------- look-ups

tgUInt4 tgDMAccess::getCellIndex(tgPlugIn::ICell* cell)
{
    tgLibData* db = libData();
    if (!db || !cell)
        return tgNullIndex;
    return tableOf<tgCellTbl>(db, tgLibData::cellSlot)->rawFind(nativeName(cell->getName()));
}

tgUInt4 tgDMAccess::getViewIndex(tgPlugIn::IView* view)
{
    tgLibData* db = libData();
    if (!db || !view)
        return tgNullIndex;
    return tableOf<tgViewTbl>(db, tgLibData::viewSlot)
        ->rawFind(nativeName(view->getName()), tgString(tgDMTextOf(view->getViewType())));
}

tgUInt4 tgDMAccess::getCellViewIndex(tgPlugIn::ICellView* cellView)
{
    tgLibData* db = libData();
    if (!db || !cellView)
        return tgNullIndex;
    const tgUInt4 cell = tableOf<tgCellTbl>(db, tgLibData::cellSlot)->rawFind(nativeName(cellView->getCellName()));
    const tgUInt4 view = tableOf<tgViewTbl>(db, tgLibData::viewSlot)
                             ->rawFind(nativeName(cellView->getViewName()), tgString(tgDMTextOf(cellView->getViewType())));
    if (cell == tgNullIndex || view == tgNullIndex)
        return tgNullIndex;
    return tableOf<tgCellViewTbl>(db, tgLibData::cellViewSlot)->rawFind(cell, view);
}

bool tgDMAccess::getOwner(tgPlugIn::IDMFile* file, tgUInt4& owner, tgUInt4& ownerTable)
{
    tgPlugIn::IDMObject* p = nullptr;
    file->getParent(p);
    SPtr<tgPlugIn::IDMObject> parent = tgDMAdopt(p);
    owner = tgNullIndex;
    ownerTable = tgNullIndex;
    if (!parent)
        return false;
    if (parent->isLib()) {
        owner = 0;
        ownerTable = tgDMFileTbl::libParent;
        return true;
    }
    if (parent->isCell()) {
        owner = getCellIndex(tgDMQuery<tgPlugIn::ICell>(parent.get()).get());
        ownerTable = tgLibData::cellSlot;
    } else if (parent->isView()) {
        owner = getViewIndex(tgDMQuery<tgPlugIn::IView>(parent.get()).get());
        ownerTable = tgLibData::viewSlot;
    } else if (parent->isCellView()) {
        owner = getCellViewIndex(tgDMQuery<tgPlugIn::ICellView>(parent.get()).get());
        ownerTable = tgLibData::cellViewSlot;
    } else {
        return false;
    }
    return owner != tgNullIndex;
}

tgUInt4 tgDMAccess::getDMFileIndex(tgPlugIn::IDMFile* file)
{
    tgLibData* db = libData();
    if (!db || !file)
        return tgNullIndex;
    tgUInt4 owner, ownerTable;
    if (!getOwner(file, owner, ownerTable))
        return tgNullIndex;
    return tableOf<tgDMFileTbl>(db, tgLibData::fileSlot)
        ->rawFind(tgString(tgDMTextOf(file->getName())), owner, ownerTable);
}

void tgDMAccess::addViewType(const tgString& name)
{
    tgViewTypeTbl* types = tgViewTypeTbl::get();
    if (types->find(name) == tgNullIndex)
        types->findCreate(name);
}

// ---------------------------------------------------------------- reports

void tgDMAccess::add(tgPlugIn::IDMObject* object, bool onlyIfMissing)
{
    tgLibData* db = libData();
    if (!db || !object)
        return;
    if (object->isCell()) {
        SPtr<tgPlugIn::ICell> cell = tgDMQuery<tgPlugIn::ICell>(object);
        const tgScalarName name = nativeName(cell->getName());
        tgCellTbl* cells = tableOf<tgCellTbl>(db, tgLibData::cellSlot);
        if (onlyIfMissing && cells->rawFind(name) != tgNullIndex)
            return;
        cells->add(cells->createName(name));
    } else if (object->isView()) {
        SPtr<tgPlugIn::IView> view = tgDMQuery<tgPlugIn::IView>(object);
        const tgScalarName name = nativeName(view->getName());
        const tgString viewType(tgDMTextOf(view->getViewType()));
        addViewType(viewType);
        tgViewTbl* views = tableOf<tgViewTbl>(db, tgLibData::viewSlot);
        if (onlyIfMissing && views->rawFind(name, viewType) != tgNullIndex)
            return;
        views->add(name, tgViewTypeTbl::get()->find(viewType));
    } else if (object->isCellView()) {
        SPtr<tgPlugIn::ICellView> cellView = tgDMQuery<tgPlugIn::ICellView>(object);
        const tgScalarName cellName = nativeName(cellView->getCellName());
        const tgScalarName viewName = nativeName(cellView->getViewName());
        const tgString viewType(tgDMTextOf(cellView->getViewType()));
        const tgUInt4 cell = tableOf<tgCellTbl>(db, tgLibData::cellSlot)->find(cellName);
        addViewType(viewType);
        const tgUInt4 view = tableOf<tgViewTbl>(db, tgLibData::viewSlot)->find(viewName, viewType);
        // A cell view whose cell or view cannot be had is not entered.
        if (cell == tgNullIndex || view == tgNullIndex)
            return;
        tgCellViewTbl* cellViews = tableOf<tgCellViewTbl>(db, tgLibData::cellViewSlot);
        if (onlyIfMissing && cellViews->rawFind(cell, view) != tgNullIndex)
            return;
        cellViews->add(cell, view);
    } else if (object->isDMFile()) {
        SPtr<tgPlugIn::IDMFile> file = tgDMQuery<tgPlugIn::IDMFile>(object);
        tgUInt4 owner, ownerTable;
        // A file whose owner has no entry is not entered.
        if (!getOwner(file.get(), owner, ownerTable))
            return;
        const tgString name(tgDMTextOf(file->getName()));
        tgDMFileTbl* files = tableOf<tgDMFileTbl>(db, tgLibData::fileSlot);
        if (onlyIfMissing && files->rawFind(name, owner, ownerTable) != tgNullIndex)
            return;
        const bool primary = file->isPrimary();
        const tgUInt4 entry = files->add(name, owner, ownerTable, primary);
        if (primary && ownerTable == tgLibData::cellViewSlot)
            tableOf<tgCellViewTbl>(db, tgLibData::cellViewSlot)->setPrimary(owner, entry);
    }
}

void tgDMAccess::destroy(tgPlugIn::IDMObject* object)
{
    tgLibData* db = libData();
    if (!db || !object)
        return;
    // What storage no longer reports goes silently, unless open data of it
    // has unsaved changes: then the entry stays until storage reports it
    // again or the data is saved or dropped.
    if (object->isCell()) {
        const tgUInt4 i = getCellIndex(tgDMQuery<tgPlugIn::ICell>(object).get());
        tgCellTbl* cells = tableOf<tgCellTbl>(db, tgLibData::cellSlot);
        if (i != tgNullIndex && !cells->keepsUnsavedEdits(i))
            cells->destroy(i, 0);
    } else if (object->isView()) {
        const tgUInt4 i = getViewIndex(tgDMQuery<tgPlugIn::IView>(object).get());
        tgViewTbl* views = tableOf<tgViewTbl>(db, tgLibData::viewSlot);
        if (i != tgNullIndex && !views->keepsUnsavedEdits(i))
            views->destroy(i, 0);
    } else if (object->isCellView()) {
        const tgUInt4 i = getCellViewIndex(tgDMQuery<tgPlugIn::ICellView>(object).get());
        tgCellViewTbl* cellViews = tableOf<tgCellViewTbl>(db, tgLibData::cellViewSlot);
        if (i != tgNullIndex && !cellViews->keepsUnsavedEdits(i))
            cellViews->destroy(i, 0, 0);
    } else {
        const tgUInt4 i = getDMFileIndex(tgDMQuery<tgPlugIn::IDMFile>(object).get());
        tgDMFileTbl* files = tableOf<tgDMFileTbl>(db, tgLibData::fileSlot);
        if (i != tgNullIndex && !files->keepsUnsavedEdits(i))
            files->destroyRemove(i, 0, 0);
    }
}

void tgDMAccess::addLeader(tgPlugIn::IDMFile* follower)
{
    tgLibData* db = libData();
    if (!db || !follower)
        return;
    SPtr<tgPlugIn::IDMFile> held(follower);
    const tgUInt4 entry = getDMFileIndex(follower);
    if (entry == tgNullIndex)
        return;
    tgDMFileTbl* files = tableOf<tgDMFileTbl>(db, tgLibData::fileSlot);
    tgPlugIn::IDMFile* l = nullptr;
    follower->getLeader(l);
    SPtr<tgPlugIn::IDMFile> leader = tgDMAdopt(l);
    if (!leader)
        return;
    const tgUInt4 leaderEntry =
        files->find(tgString(tgDMTextOf(leader->getName())), files->getParent(entry), files->getParentTable(entry));
    if (leaderEntry != tgNullIndex)
        files->addLeader(entry, leaderEntry);
}

void tgDMAccess::getMappedName(uint32_t from, const char* name, uint32_t to, tgCommon::IString*& out)
{
    const tgScalarName n(nameSpaceOf(from), name);
    tgString text;
    n.get(nameSpaceOf(to), text);
    out = new tgCommon::StringImp(text.getData());
    out->addRef();
}

SPtr<tgPlugIn::IDMLib> tgDMAccess::getDMLib()
{
    tgLibData* db = libData();
    return SPtr<tgPlugIn::IDMLib>(db ? db->getIDMLib() : nullptr);
}

}  // namespace Tesselgrid_4
