#include "tgCellTbl.h"

#include "tgCellViewTbl.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMIObject.h"
#include "tgDMILink.h"
#include "tgDMTblUtil.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgPlugInError.h"

namespace Tesselgrid_4 {

tgCellTbl::tgCellTbl(tgLibData* db)
    : tgDMContainerDataTbl(db, tgcCellLibDataType, tgType(tgcCellType), tableID, &firstCellView, 2),
      names(tgString(""), db)
{
    names.setNameTbl(db->createNameTbl());
    addMemTbl(names, nameID, tgColumn::stored);
    addMemTbl(firstCellView, firstCellViewID, tgColumn::stored | tgColumn::isMutable);
}

tgCellTbl::~tgCellTbl() {}

tgUInt4 tgCellTbl::rawFind(const tgScalarName& name) const { return tgDMFindName(names, name); }

tgUInt4 tgCellTbl::find(const tgScalarName& name)
{
    tgDMILink* link = getLibData()->getLink();
    const tgUInt4 i = rawFind(name);
    if (isCacheOnly())
        return i;
    if (i == tgNullIndex) {
        if (!link->cellFind(name))
            return tgNullIndex;
        // The plug-in may have reported the cell while it looked.
        const tgUInt4 reported = rawFind(name);
        return reported != tgNullIndex ? reported : add(createName(name));
    }
    if (!isBeingDestroyed(i) && !link->cellValidate(name)) {
        if (keepsUnsavedEdits(i))
            return i;
        destroy(i, 0);
        return tgNullIndex;
    }
    return i;
}

tgUInt4 tgCellTbl::add(tgNameRef name)
{
    const tgUInt4 i = alloc();
    names.add(i, name);
    firstCellView.set(i, tgNullIndex);
    stampEntry(i);
    return i;
}

tgUInt4 tgCellTbl::create(const tgScalarName& name)
{
    return tgDMCreateNotified<tgCell>(this, [&] {
        getLibData()->getLink()->cellCreate(name);
        const tgUInt4 i = add(createName(name));
        postCreate(i, 1);
        return i;
    });
}

void tgCellTbl::destroy(tgUInt4 i, int validate)
{
    if (isBeingDestroyed(i))
        return;
    setBeingDestroyed(i);
    tgDMILink* link = getLibData()->getLink();
    if (validate)
        tgDMValidateDestroy(this, i, [&] { link->cellValidateDestroy(i); });
    tgDMDestroyNotified<tgCell>(this, i, [&] {
        tgCellViewTbl* cellViews =
            static_cast<tgCellViewTbl*>(getLibData()->createDataTbl(tgLibData::cellViewSlot));
        tgDMDestroyEach([&] { return getFirstCellView(i); }, [&](tgUInt4 cv) { cellViews->destroy(cv, validate, 1); });
        preDestroy(i, 1, validate);
        names.remove(i);
        if (validate)
            link->cellDestroy(i);
        dropDMIObject(i);
        free(i);
    });
}

void tgCellTbl::destroy(tgUInt4) { throw tgError(133, "tgCellTbl::destroy()"); }

void tgCellTbl::preFindCellViews(tgUInt4 i) { getLibData()->getLink()->cellViewPreFindByCell(i); }

tgUInt4 tgCellTbl::getFirstCellView(tgUInt4 i) const
{
    tgCellViewTbl* cellViews = static_cast<tgCellViewTbl*>(getLibData()->createDataTbl(tgLibData::cellViewSlot));
    cellViews->initNextCell();
    return firstCellView.get(i);
}

tgPlugIn::ICell* tgCellTbl::getICell(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = getDMIObject(i);
    if (!o)
        return nullptr;
    void* out = nullptr;
    if (o->queryInterface(tgPlugIn::IID_ICell, &out) != tgCommon::IBase::cOK)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    return static_cast<tgPlugIn::ICell*>(out);
}

tgPlugIn::IDMObject* tgCellTbl::createDMIObj(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = new tgDMICell(this, i);
    o->addRef();
    return o;
}

void tgCellTbl::getNameString(tgUInt4 i, tgString& out) const { names.getName(i, tgDMNativeNS(), out); }

void tgCellTbl::getDescription(tgUInt4 i, tgString& out) const { getNamedDescription(i, out); }

// ---------------------------------------------------------------- tgCell

namespace {

tgCellTbl* cellsOf(tgLibData* db) { return static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot)); }

}  // namespace

tgCell* tgCell::find(const tgLib* lib, const tgScalarName& name)
{
    tgLibData* db = tgDMLibOf(lib);
    db->checkAccess(tgcReadLibAccess);
    tgCellTbl* cells = cellsOf(db);
    return tgDMHandle<tgCell>(cells, cells->find(name));
}

tgCell* tgCell::get(const tgLib* lib, const tgScalarName& name)
{
    tgLibData* db = tgDMLibOf(lib);
    db->checkAccess(tgcWriteLibAccess);
    tgCellTbl* cells = cellsOf(db);
    tgUInt4 i = cells->find(name);
    if (i == tgNullIndex)
        i = cells->create(name);
    return tgDMHandle<tgCell>(cells, i);
}

void tgCell::destroy()
{
    tgLibData* db = tgDMCheckHandle(this, tgcCellType, tgcInvalidCell);
    db->checkAccess(tgcWriteLibAccess);
    cellsOf(db)->destroy(getIndex(), 1);
}

void tgCell::getName(tgScalarName& name) const
{
    static_cast<tgCellTbl*>(getDataTbl())->getName(getIndex(), name);
}

void tgCell::getName(const tgNameSpace& ns, tgString& name) const
{
    tgScalarName n;
    getName(n);
    n.get(ns, name);
}

tgCollection<tgCellView, tgCell> tgCell::getCellViews() const
{
    static_cast<tgCellTbl*>(getDataTbl())->preFindCellViews(getIndex());
    return tgCollection<tgCellView, tgCell>(this, tgLibData::cellViewSlot, tgDomain(tgcNoDomain), tgcOwnerCollType,
                                            0, 0, nullptr);
}

}  // namespace Tesselgrid_4
