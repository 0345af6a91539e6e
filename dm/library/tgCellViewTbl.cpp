#include "tgCellViewTbl.h"

#include "tgCellTbl.h"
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
    addMemTbl(cell, cellID, 1, 1, 0);
    addMemTbl(view, viewID, 1, 1, 0);
    addMemTbl(primary, primaryID, 1, 1, 0);
    addMemTbl(nextCell, nextCellID, 0, 1, 1);
    addMemTbl(nextView, nextViewID, 0, 1, 1);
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
    if (i != tgNullIndex) {
        if (isBeingDestroyed(i) || link->cellViewValidate(c, v))
            return i;
        destroy(i, 0, 0);
        return tgNullIndex;
    }
    return link->cellViewFind(c, v) ? add(c, v) : tgNullIndex;
}

tgUInt4 tgCellViewTbl::findByViewName(tgUInt4 c, const tgScalarName& viewName)
{
    tgDMILink* link = getLibData()->getLink();
    tgViewTbl* views = viewsOf(*this);
    const tgUInt4 head = views->rawFind(viewName);
    if (head != tgNullIndex) {
        const tgUInt4 i = nameHash().find(c, views->getNameRef(head));
        if (i != tgNullIndex) {
            if (isBeingDestroyed(i) || link->cellViewValidate(c, getView(i)))
                return i;
            destroy(i, 0, 0);
            return tgNullIndex;
        }
    }
    tgString viewTypeName;
    if (!link->cellViewFindViewType(c, viewName, viewTypeName))
        return tgNullIndex;
    tgViewTypeTbl::get()->findCreate(viewTypeName);
    const tgUInt4 v = views->find(viewName, viewTypeName);
    return v == tgNullIndex ? tgNullIndex : add(c, v);
}

tgUInt4 tgCellViewTbl::find(const tgScalarName& cellName, const tgScalarName& viewName)
{
    tgCellTbl* cells = static_cast<tgCellTbl*>(getLibData()->createDataTbl(tgLibData::cellSlot));
    const tgUInt4 c = cells->find(cellName);
    return c == tgNullIndex ? tgNullIndex : findByViewName(c, viewName);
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
    releaseDMIObject(i);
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

}  // namespace Tesselgrid_4
