#include "tgCellViewTbl.h"

#include "tgCellTbl.h"
#include "tgDMObservers.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMIObject.h"
#include "tgDMILink.h"
#include "tgDMTblUtil.h"
#include "tgException.h"
#include "tgPlugInError.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

namespace {

void hashKey(tgUInt4 key, tgUInt4 size, tgUInt4& slot, tgUInt4& step) { tgDMHashKey(key, 4, size, slot, step); }

// The key of the view-name hash: the cell and the view's name index.
tgUInt4 nameKey(tgUInt4 cell, tgUInt4 viewNameRef)
{
    return viewNameRef >= 0xFFFFFFFEu ? tgNullIndex : (cell << 16) | (viewNameRef >> 1);
}

tgViewTbl* viewsOf(const tgCellViewTbl& t)
{
    return static_cast<tgViewTbl*>(t.getLibData()->createDataTbl(tgLibData::viewSlot));
}

struct CellViewKey {
    tgUInt4 cell;
    tgUInt4 other;
};

}  // namespace

// ---------------------------------------------------------------- hashes

tgCellViewHashTbl::~tgCellViewHashTbl() {}

void tgCellViewHashTbl::hash(tgUInt4 i, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(keyOf(tbl.getCell(i), tbl.getView(i)), getSize(), slot, step);
}

bool tgCellViewHashTbl::compare(tgUInt4 i, const void* key) const
{
    const CellViewKey* k = static_cast<const CellViewKey*>(key);
    return tbl.getCell(i) == k->cell && tbl.getView(i) == k->other;
}

tgUInt4 tgCellViewHashTbl::find(tgUInt4 cell, tgUInt4 view) const
{
    tgUInt4 slot, step;
    hashKey(keyOf(cell, view), getSize(), slot, step);
    const CellViewKey key{cell, view};
    const tgUInt4 e = lookup(slot, step, &key);
    return isElement(e) ? e : tgNullIndex;
}

tgCellViewNameHashTbl::~tgCellViewNameHashTbl() {}

void tgCellViewNameHashTbl::hash(tgUInt4 i, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(nameKey(tbl.getCell(i), viewsOf(tbl)->getNameRef(tbl.getView(i))), getSize(), slot, step);
}

bool tgCellViewNameHashTbl::compare(tgUInt4 i, const void* key) const
{
    const CellViewKey* k = static_cast<const CellViewKey*>(key);
    const tgUInt4 ref = viewsOf(tbl)->getNameRef(tbl.getView(i));
    return tbl.getCell(i) == k->cell && (ref >= 0xFFFFFFFEu ? tgNullIndex : ref >> 1) == k->other;
}

tgUInt4 tgCellViewNameHashTbl::find(tgUInt4 cell, tgUInt4 viewNameRef) const
{
    tgUInt4 slot, step;
    hashKey(nameKey(cell, viewNameRef), getSize(), slot, step);
    const CellViewKey key{cell, viewNameRef >= 0xFFFFFFFEu ? tgNullIndex : viewNameRef >> 1};
    const tgUInt4 e = lookup(slot, step, &key);
    return isElement(e) ? e : tgNullIndex;
}

// ---------------------------------------------------------------- chains

void tgNextCellTbl::initData(tgCellViewTbl& tbl)
{
    tgCellTbl* cells = static_cast<tgCellTbl*>(tbl.getLibData()->createDataTbl(tgLibData::cellSlot));
    tgIndexMemTbl& heads = cells->getFirstCellViewMemTbl();
    for (tgUInt4 c = 0; c < cells->getNumUsed(); c++)
        if (!cells->isDeleted(c))
            heads.set(c, tgNullIndex);
    for (tgUInt4 i = 0; i < tbl.getNumUsed(); i++)
        if (!tbl.isDeleted(i))
            add(i, tbl.getCell(i), heads);
}

void tgNextViewTbl::initData(tgCellViewTbl& tbl)
{
    tgViewTbl* views = viewsOf(tbl);
    tgIndexMemTbl& heads = views->getFirstCellViewMemTbl();
    for (tgUInt4 v = 0; v < views->getNumUsed(); v++)
        if (!views->isDeleted(v))
            heads.set(v, tgNullIndex);
    for (tgUInt4 i = 0; i < tbl.getNumUsed(); i++)
        if (!tbl.isDeleted(i))
            add(i, tbl.getView(i), heads);
}

// ---------------------------------------------------------------- table

tgCellViewTbl::tgCellViewTbl(tgLibData* db)
    : tgDMContainerDataTbl(db, tgcCellViewLibDataType, tgType(tgcCellViewType), tableID, &cell, 5),
      cellViewHashTbl(nullptr), nameHashTbl(nullptr), nextCellBuilt(false), nextViewBuilt(false)
{
    addMemTbl(cell, cellID, tgColumn::stored);
    addMemTbl(view, viewID, tgColumn::stored);
    addMemTbl(primary, primaryID, tgColumn::stored);
    addMemTbl(nextCell, nextCellID, tgColumn::holdsData | tgColumn::isMutable);
    addMemTbl(nextView, nextViewID, tgColumn::holdsData | tgColumn::isMutable);
}

tgCellViewTbl::~tgCellViewTbl()
{
    delete cellViewHashTbl;
    delete nameHashTbl;
}

tgCellViewHashTbl& tgCellViewTbl::cellViewHash() const
{
    if (!cellViewHashTbl) {
        cellViewHashTbl = new tgCellViewHashTbl(*this, tgDMHashSize(getNumUsed() - getNumDeleted()));
        for (tgUInt4 i = 0; i < getNumUsed(); i++)
            if (!isDeleted(i))
                cellViewHashTbl->add(i);
    }
    return *cellViewHashTbl;
}

tgCellViewNameHashTbl& tgCellViewTbl::nameHash() const
{
    if (!nameHashTbl) {
        nameHashTbl = new tgCellViewNameHashTbl(*this, tgDMHashSize(getNumUsed() - getNumDeleted()));
        for (tgUInt4 i = 0; i < getNumUsed(); i++)
            if (!isDeleted(i))
                nameHashTbl->add(i);
    }
    return *nameHashTbl;
}

void tgCellViewTbl::initNextCell()
{
    if (!nextCellBuilt) {
        nextCell.initData(*this);
        nextCellBuilt = true;
    }
}

void tgCellViewTbl::initNextView()
{
    if (!nextViewBuilt) {
        nextView.initData(*this);
        nextViewBuilt = true;
    }
}

tgUInt4 tgCellViewTbl::rawFind(tgUInt4 c, tgUInt4 v) const { return cellViewHash().find(c, v); }

tgUInt4 tgCellViewTbl::find(tgUInt4 c, tgUInt4 v)
{
    tgDMILink* link = getLibData()->getLink();
    const tgUInt4 i = rawFind(c, v);
    if (isCacheOnly())
        return i;
    if (i != tgNullIndex)
        return confirmed(i, c, v);
    if (!link->cellViewFind(c, v))
        return tgNullIndex;
    return added(c, v);
}

tgUInt4 tgCellViewTbl::confirmed(tgUInt4 i, tgUInt4 c, tgUInt4 v)
{
    if (isBeingDestroyed(i) || getLibData()->getLink()->cellViewValidate(c, v) || keepsUnsavedEdits(i))
        return i;
    destroy(i, 0, 0);
    return tgNullIndex;
}

tgUInt4 tgCellViewTbl::added(tgUInt4 c, tgUInt4 v)
{
    // The plug-in may have reported the cell view while it looked.
    const tgUInt4 reported = rawFind(c, v);
    if (reported != tgNullIndex)
        return reported;
    const tgUInt4 i = add(c, v);
    addPrimary(i);
    return i;
}

tgUInt4 tgCellViewTbl::findByViewName(tgUInt4 c, const tgScalarName& viewName)
{
    tgDMILink* link = getLibData()->getLink();
    tgViewTbl* views = viewsOf(*this);
    const tgUInt4 head = views->rawFind(viewName);
    if (head != tgNullIndex) {
        const tgUInt4 i = nameHash().find(c, views->getNameRef(head));
        if (i != tgNullIndex)
            return isCacheOnly() ? i : confirmed(i, c, getView(i));
    }
    if (isCacheOnly())
        return tgNullIndex;
    tgString viewTypeName;
    if (!link->cellViewFindViewType(c, viewName, viewTypeName))
        return tgNullIndex;
    tgViewTypeTbl::get()->findCreate(viewTypeName);
    const tgUInt4 v = views->find(viewName, viewTypeName);
    return v == tgNullIndex ? tgNullIndex : added(c, v);
}

tgUInt4 tgCellViewTbl::find(const tgScalarName& cellName, const tgScalarName& viewName)
{
    tgCellTbl* cells = static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot));
    const tgUInt4 c = cells->find(cellName);
    return c == tgNullIndex ? tgNullIndex : findByViewName(c, viewName);
}

void tgCellViewTbl::getViewTypeName(tgUInt4 i, tgString& name) const
{
    viewsOf(*this)->getViewTypeName(view.get(i), name);
}

tgUInt4 tgCellViewTbl::create(tgUInt4 c, tgUInt4 v)
{
    tgCellTbl* cells = static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot));
    tgViewTbl* views = viewsOf(*this);
    return tgDMCreateNotified<tgCellView>(
        this,
        [&] {
            tgScalarName cellName, viewName;
            tgString viewType;
            cells->getName(c, cellName);
            views->getName(v, viewName);
            views->getViewTypeName(v, viewType);
            getLibData()->getLink()->cellViewCreate(cellName, viewName, viewType);
            const tgUInt4 i = add(c, v);
            postCreate(i, 1);
            return i;
        },
        [&](tgUInt4 i) { createPrimary(i); });
}

void tgCellViewTbl::createPrimary(tgUInt4 i)
{
    tgString name;
    getViewTypeName(i, name);
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(getLibData()->createDataTbl(tgLibData::fileSlot));
    primary.set(i, files->create(name, i, tgLibData::cellViewSlot, 1));
}

void tgCellViewTbl::addPrimary(tgUInt4 i)
{
    tgString name;
    getViewTypeName(i, name);
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(getLibData()->createDataTbl(tgLibData::fileSlot));
    tgUInt4 f = files->rawFind(name, i, tgLibData::cellViewSlot);
    if (f == tgNullIndex)
        f = files->add(name, i, tgLibData::cellViewSlot, 1);
    else
        files->setPrimaryFlag(f, true);
    primary.set(i, f);
}

tgUInt4 tgCellViewTbl::get(const tgScalarName& cellName, const tgScalarName& viewName, const tgViewType* viewType)
{
    return getChecked(cellName, viewName, viewType, [] {});
}

tgUInt4 tgCellViewTbl::getChecked(const tgScalarName& cellName, const tgScalarName& viewName,
                                  const tgViewType* viewType, const std::function<void()>& needWrite)
{
    tgDMCheckHandle(viewType, tgcViewTypeType, tgcInvalidViewType);
    tgString typeName;
    viewType->getName(typeName);
    tgCellTbl* cells = static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot));
    tgViewTbl* views = viewsOf(*this);
    tgUInt4 c = cells->find(cellName);
    tgUInt4 v = views->find(viewName, typeName);
    if (c != tgNullIndex && v != tgNullIndex) {
        const tgUInt4 i = find(c, v);
        if (i != tgNullIndex)
            return i;
    }
    needWrite();
    if (c == tgNullIndex)
        c = cells->create(cellName);
    const tgUInt4 other = findByViewName(c, viewName);
    if (other != tgNullIndex) {
        tgString otherType;
        getViewTypeName(other, otherType);
        throwViewTypeExists(c, viewName, typeName, otherType);
    }
    if (v == tgNullIndex)
        v = views->create(viewName, typeName, viewType->getIndex());
    return create(c, v);
}

void tgCellViewTbl::throwViewTypeExists(tgUInt4 c, const tgScalarName& viewName, const tgString& wanted,
                                        const tgString& existing) const
{
    tgString cellText;
    static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot))->getNameString(c, cellText);
    throw tgDMError(tgcCellViewViewTypeExists, getLibData()->getNativeName().getData(), cellText.getData(),
                    tgDMNativeText(viewName).getData(), wanted.getData(), existing.getData());
}

tgUInt4 tgCellViewTbl::add(tgUInt4 c, tgUInt4 v)
{
    const tgUInt4 i = alloc();
    cell.set(i, c);
    view.set(i, v);
    primary.set(i, tgNullIndex);
    stampEntry(i);
    if (cellViewHashTbl)
        cellViewHashTbl->add(i);
    if (nameHashTbl)
        nameHashTbl->add(i);
    if (nextCellBuilt)
        nextCell.add(i, c,
                     static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot))->getFirstCellViewMemTbl());
    if (nextViewBuilt)
        nextView.add(i, v, viewsOf(*this)->getFirstCellViewMemTbl());
    return i;
}

void tgCellViewTbl::setView(tgUInt4 i, tgUInt4 newView, tgUInt4 newPrimary)
{
    tgLibData* db = getLibData();
    tgViewTbl* views = viewsOf(*this);
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(db->createDataTbl(tgLibData::fileSlot));
    const bool sameType = views->getViewTypeIndex(view.get(i)) == views->getViewTypeIndex(newView);
    db->getLink()->cellViewPreSetView(i, newView, newPrimary);
    if (auto* d = tgDMDispatcher<tgCellView>(this))
        d->dispatchPreModifyObservers(this, i, tgcSetViewCellViewModType, 0);
    preModify(i);
    // Re-keyed under its new view.
    if (nextViewBuilt)
        nextView.remove(i, view.get(i), views->getFirstCellViewMemTbl());
    if (cellViewHashTbl)
        cellViewHashTbl->remove(i);
    if (nameHashTbl)
        nameHashTbl->remove(i);
    view.set(i, newView);
    if (cellViewHashTbl)
        cellViewHashTbl->add(i);
    if (nameHashTbl)
        nameHashTbl->add(i);
    if (nextViewBuilt)
        nextView.add(i, newView, views->getFirstCellViewMemTbl());
    // The plug-in objects carry the old view's names.
    releaseDMIObject(i);
    for (tgUInt4 f = getFirstFile(i); f != tgNullIndex; f = files->getNextParent(f))
        files->releaseDMIObject(f);
    const tgUInt4 current = primary.get(i);
    if (newPrimary != tgNullIndex) {
        if (current != tgNullIndex && files->isLeader(current))
            files->moveFollowers(current, newPrimary);
        if (!sameType) {
            if (current != tgNullIndex)
                files->setPrimaryFlag(current, false);
            files->setPrimaryFlag(newPrimary, true);
            primary.set(i, newPrimary);
        }
    } else if (!sameType && current != tgNullIndex) {
        tgString typeName;
        views->getViewTypeName(newView, typeName);
        files->setName(current, typeName);
    }
    postModify(i);
    if (auto* d = tgDMDispatcher<tgCellView>(this))
        d->dispatchPostModifyObservers(this, i, tgcSetViewCellViewModType, 0);
    db->getLink()->cellViewPostSetView(i);
}

void tgCellViewTbl::destroy(tgUInt4 i, int tellPlugIn, int validated)
{
    if (isBeingDestroyed(i))
        return;
    setBeingDestroyed(i);
    tgDMILink* link = getLibData()->getLink();
    if (tellPlugIn && !validated)
        tgDMValidateDestroy(this, i, [&] { link->cellViewValidateDestroy(i); });
    tgDMDestroyNotified<tgCellView>(this, i, [&] { destroyEntry(i, tellPlugIn); });
}

void tgCellViewTbl::destroyEntry(tgUInt4 i, int tellPlugIn)
{
    tgDMILink* link = getLibData()->getLink();
    preDestroy(i, 1, tellPlugIn);
    if (nextCellBuilt)
        nextCell.remove(i, cell.get(i),
                        static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot))->getFirstCellViewMemTbl());
    if (nextViewBuilt)
        nextView.remove(i, view.get(i), viewsOf(*this)->getFirstCellViewMemTbl());
    if (cellViewHashTbl)
        cellViewHashTbl->remove(i);
    if (nameHashTbl)
        nameHashTbl->remove(i);
    if (tellPlugIn)
        link->cellViewDestroy(i);
    dropDMIObject(i);
    free(i);
}

void tgCellViewTbl::destroy(tgUInt4) { throw tgError(133, "tgCellViewTbl::destroy()"); }

tgPlugIn::ICellView* tgCellViewTbl::getICellView(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = getDMIObject(i);
    if (!o)
        return nullptr;
    void* out = nullptr;
    if (o->queryInterface(tgPlugIn::IID_ICellView, &out) != tgCommon::IBase::cOK)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    return static_cast<tgPlugIn::ICellView*>(out);
}

tgPlugIn::IDMObject* tgCellViewTbl::createDMICellView(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = new tgDMICellView(this, i);
    o->addRef();
    return o;
}

void tgCellViewTbl::getNameString(tgUInt4 i, tgString& out) const
{
    tgString v;
    static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot))->getNameString(cell.get(i), out);
    viewsOf(*this)->getNameString(view.get(i), v);
    out += ".";
    out += v;
}

void tgCellViewTbl::getDescription(tgUInt4 i, tgString& out) const
{
    tgString c, v;
    static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot))->getNameString(cell.get(i), c);
    viewsOf(*this)->getNameString(view.get(i), v);
    out = getType().getName();
    out += " \"";
    out += c;
    out += "/";
    out += v;
    out += "\"";
}

void tgCellViewTbl::getIterNext(tgBaseIter& it) const
{
    if (it.getCurrentTbl() != this || it.getPosition() == tgNullIndex)
        return;
    if (it.getOwnerDataType() == tgLibData::cellSlot)
        it.setPosition(nextCell.getNext(it.getPosition()));
    else if (it.getOwnerDataType() == tgLibData::viewSlot)
        it.setPosition(nextView.getNext(it.getPosition()));
}

void tgCellViewTbl::initDynamicData()
{
    tgDMContainerDataTbl::initDynamicData();
    cellViewHash();
    nameHash();
}

tgUInt8 tgCellViewTbl::calcVMSize() const
{
    tgUInt8 n = tgDMContainerDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDMContainerDataTbl);
    if (cellViewHashTbl)
        n += 32 + 4 * tgUInt8(cellViewHashTbl->getSize());
    if (nameHashTbl)
        n += 32 + 4 * tgUInt8(nameHashTbl->getSize());
    return n;
}

// ---------------------------------------------------------------- tgCellView

namespace {

tgCellViewTbl* cellViewsOf(tgLibData* db)
{
    return static_cast<tgCellViewTbl*>(db->createDataTbl(tgLibData::cellViewSlot));
}

// The library database of a cell and a view of one library (3011, 3012,
// 3017).
tgLibData* libOfPair(const tgCell* cell, const tgView* view)
{
    tgLibData* db = tgDMCheckHandle(cell, tgcCellType, tgcInvalidCell);
    if (tgDMCheckHandle(view, tgcViewType, tgcInvalidView) != db)
        throw tgDMError(tgcCellViewNotInSameLib);
    return db;
}

// The library database of a cell-view handle's page; 3009 when it is no
// library database.
tgLibData* libOfCellView(const tgCellView* cv)
{
    tgDatabase* db = cv->getPageDatabase();
    if (!db || db->getType() != tgcLibDBType)
        throw tgDMError(tgcInvalidDMObject);
    return static_cast<tgLibData*>(db);
}

}  // namespace

tgCellView* tgCellView::find(const tgCell* cell, const tgView* view)
{
    tgLibData* db = libOfPair(cell, view);
    db->checkAccess(tgcReadLibAccess);
    tgCellViewTbl* cvs = cellViewsOf(db);
    return tgDMHandle<tgCellView>(cvs, cvs->find(cell->getIndex(), view->getIndex()));
}

tgCellView* tgCellView::find(const tgLib* lib, const tgScalarName& cellName, const tgScalarName& viewName)
{
    tgLibData* db = tgDMLibOf(lib);
    tgCellViewTbl* cvs = cellViewsOf(db);
    const tgUInt4 i = cvs->find(cellName, viewName);
    db->checkAccess(tgcReadLibAccess);
    return tgDMHandle<tgCellView>(cvs, i);
}

tgCellView* tgCellView::get(const tgCell* cell, const tgView* view)
{
    tgLibData* db = libOfPair(cell, view);
    db->checkAccess(tgcWriteLibAccess);
    tgCellViewTbl* cvs = cellViewsOf(db);
    const tgUInt4 c = cell->getIndex();
    tgUInt4 i = cvs->find(c, view->getIndex());
    if (i != tgNullIndex)
        return tgDMHandle<tgCellView>(cvs, i);
    tgScalarName viewName;
    view->getName(viewName);
    const tgUInt4 other = cvs->findByViewName(c, viewName);
    if (other != tgNullIndex) {
        tgString wanted, existing;
        view->getViewType()->getName(wanted);
        cvs->getViewTypeName(other, existing);
        cvs->throwViewTypeExists(c, viewName, wanted, existing);
    }
    return tgDMHandle<tgCellView>(cvs, cvs->create(c, view->getIndex()));
}

tgCellView* tgCellView::get(const tgLib* lib, const tgScalarName& cellName, const tgScalarName& viewName,
                            const tgViewType* viewType)
{
    tgDMCheckHandle(viewType, tgcViewTypeType, tgcInvalidViewType);
    tgLibData* db = tgDMLibOf(lib);
    db->checkAccess(tgcReadLibAccess);
    tgCellViewTbl* cvs = cellViewsOf(db);
    return tgDMHandle<tgCellView>(
        cvs, cvs->getChecked(cellName, viewName, viewType, [db] { db->checkAccess(tgcWriteLibAccess); }));
}

void tgCellView::destroy()
{
    tgLibData* db = tgDMCheckHandle(this, tgcCellViewType, tgcInvalidCellView);
    db->checkAccess(tgcWriteLibAccess);
    cellViewsOf(db)->destroy(getIndex(), 1, 0);
}

tgCell* tgCellView::getCell() const
{
    tgLibData* db = libOfCellView(this);
    return tgDMHandle<tgCell>(db->createDataTbl(tgLibData::cellSlot), cellViewsOf(db)->getCell(getIndex()));
}

tgView* tgCellView::getView() const
{
    tgLibData* db = libOfCellView(this);
    return tgDMHandle<tgView>(db->createDataTbl(tgLibData::viewSlot), cellViewsOf(db)->getView(getIndex()));
}

tgDMFile* tgCellView::getPrimary() const
{
    tgLibData* db = libOfCellView(this);
    return tgDMHandle<tgDMFile>(db->createDataTbl(tgLibData::fileSlot), cellViewsOf(db)->getPrimary(getIndex()));
}

void tgCellView::setView(const tgView* view, int mustExist)
{
    tgLibData* db = tgDMCheckHandle(this, tgcCellViewType, tgcInvalidCellView);
    db->checkAccess(tgcWriteLibAccess);
    if (tgDMCheckHandle(view, tgcViewType, tgcInvalidView) != db)
        throw tgDMError(tgcCellViewNotInSameLib);
    tgCellViewTbl* cvs = cellViewsOf(db);
    tgViewTbl* views = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot));
    tgDMFileTbl* files = static_cast<tgDMFileTbl*>(db->createDataTbl(tgLibData::fileSlot));
    const tgUInt4 i = getIndex();
    const tgUInt4 c = cvs->getCell(i);
    const tgUInt4 current = cvs->getView(i);
    const tgUInt4 target = view->getIndex();
    tgScalarName newName;
    views->getName(target, newName);
    tgString newType;
    views->getViewTypeName(target, newType);
    if (views->getNameRef(target) != views->getNameRef(current) && cvs->findByViewName(c, newName) != tgNullIndex) {
        tgString cellText;
        static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot))->getNameString(c, cellText);
        throw tgDMError(tgcCellViewExists, cellText.getData(), tgDMNativeText(newName).getData(), newType.getData());
    }
    const bool sameType = views->getViewTypeIndex(current) == views->getViewTypeIndex(target);
    const tgUInt4 file = files->find(newType, i, tgLibData::cellViewSlot);
    if (mustExist) {
        if (file == tgNullIndex && !sameType)
            throw tgDMError(tgcSetViewFileMissing, newType.getData());
        cvs->setView(i, target, file);
        return;
    }
    if (file != tgNullIndex && !sameType)
        throw tgDMError(tgcSetViewFileExists, newType.getData());
    // The primary file is renamed under its lock; a lock the process held
    // already stays held.
    const tgUInt4 primary = cvs->getPrimary(i);
    const bool heldBefore = primary != tgNullIndex && files->getLockStatus(primary) == tgcLockedByCurrentProcess;
    if (primary != tgNullIndex && !heldBefore && !files->getLock(primary))
        throw tgDMError(tgcSetViewCannotLockPrimary);
    try {
        cvs->setView(i, target, tgNullIndex);
    } catch (...) {
        if (primary != tgNullIndex && !heldBefore)
            files->releaseLock(primary);
        throw;
    }
    if (primary != tgNullIndex && !heldBefore)
        files->releaseLock(primary);
}

}  // namespace Tesselgrid_4
