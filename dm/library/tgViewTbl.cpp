#include "tgViewTbl.h"

#include "tgCellViewTbl.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMIObject.h"
#include "tgDMILink.h"
#include "tgDMTblUtil.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgPlugInError.h"
#include "tgNameTbl.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

bool tgViewNameMemTbl::isFindable(tgUInt4 i) const
{
    return (owner.getFlags(i) & tgViewTbl::findableFlag) != 0;
}

tgViewTbl::tgViewTbl(tgLibData* db)
    : tgDMContainerDataTbl(db, tgcViewLibDataType, tgType(tgcViewType), tableID, &viewType, 4),
      names(tgString(""), db, *this)
{
    names.setNameTbl(db->createNameTbl());
    addMemTbl(names, nameID, tgColumn::stored);
    addMemTbl(viewType, viewTypeID, tgColumn::stored);
    addMemTbl(nextSameName, nextSameNameID, tgColumn::stored);
    addMemTbl(firstCellView, firstCellViewID, tgColumn::holdsData | tgColumn::isMutable);
    flagWords.defineFlags(nameID, 0, 1);
}

tgViewTbl::~tgViewTbl() {}

tgUInt4 tgViewTbl::rawFind(const tgScalarName& name) const { return tgDMFindName(names, name); }

tgUInt4 tgViewTbl::rawFindByNameIndex(tgUInt4 nameIndex) const
{
    if (nameIndex == tgNullIndex)
        return tgNullIndex;
    tgScalarName name;
    names.getNameTbl()->get(tgInternalNameRef(nameIndex), name);
    return rawFind(name);
}

tgUInt4 tgViewTbl::find(const tgScalarName& name)
{
    if (!isCacheOnly())
        getLibData()->getLink()->viewPreFind(name);
    return rawFind(name);
}

tgUInt4 tgViewTbl::rawFind(const tgScalarName& name, const tgString& viewTypeName) const
{
    const tgUInt4 head = rawFind(name);
    if (head == tgNullIndex)
        return tgNullIndex;
    const tgUInt4 type = tgViewTypeTbl::get()->find(viewTypeName);
    if (type == tgNullIndex)
        return tgNullIndex;
    for (tgUInt4 v = head; v != tgNullIndex; v = nextSameName.get(v))
        if (viewType.get(v) == type)
            return v;
    return tgNullIndex;
}

tgUInt4 tgViewTbl::find(const tgScalarName& name, const tgString& viewTypeName)
{
    tgDMILink* link = getLibData()->getLink();
    const tgUInt4 i = rawFind(name, viewTypeName);
    if (isCacheOnly())
        return i;
    if (i == tgNullIndex) {
        if (!link->viewFind(name, viewTypeName))
            return tgNullIndex;
        const tgUInt4 reported = rawFind(name, viewTypeName);
        return reported != tgNullIndex ? reported : add(name, tgViewTypeTbl::get()->findCreate(viewTypeName));
    }
    if (!isBeingDestroyed(i) && !link->viewValidate(name, viewTypeName)) {
        if (keepsUnsavedEdits(i))
            return i;
        destroy(i, 0);
        return tgNullIndex;
    }
    return i;
}

tgUInt4 tgViewTbl::add(const tgScalarName& name, tgUInt4 viewTypeIndex)
{
    const tgUInt4 head = rawFind(name);
    const tgUInt4 i = alloc();
    if (head != tgNullIndex) {
        setFlags(i, getFlags(i) & ~findableFlag);
        nextSameName.set(i, nextSameName.get(head));
        nextSameName.set(head, i);
    } else {
        setFlags(i, getFlags(i) | findableFlag);
        nextSameName.set(i, tgNullIndex);
    }
    names.add(i, names.createName(name));
    viewType.set(i, viewTypeIndex);
    firstCellView.set(i, tgNullIndex);
    stampEntry(i);
    return i;
}

tgUInt4 tgViewTbl::create(const tgScalarName& name, const tgString& viewTypeName, tgUInt4 viewTypeIndex)
{
    return tgDMCreateNotified<tgView>(this, [&] {
        getLibData()->getLink()->viewCreate(name, viewTypeName);
        const tgUInt4 i = add(name, viewTypeIndex);
        postCreate(i, 1);
        return i;
    });
}

void tgViewTbl::destroy(tgUInt4 i, int validate)
{
    if (isBeingDestroyed(i))
        return;
    setBeingDestroyed(i);
    tgDMILink* link = getLibData()->getLink();
    if (validate)
        tgDMValidateDestroy(this, i, [&] { link->viewValidateDestroy(i); });
    tgDMDestroyNotified<tgView>(this, i, [&] { destroyEntry(i, validate); });
}

void tgViewTbl::destroyEntry(tgUInt4 i, int validate)
{
    tgDMILink* link = getLibData()->getLink();
    tgCellViewTbl* cellViews = static_cast<tgCellViewTbl*>(getLibData()->createDataTbl(tgLibData::cellViewSlot));
    tgDMDestroyEach([&] { return getFirstCellView(i); }, [&](tgUInt4 cv) { cellViews->destroy(cv, validate, 1); });
    preDestroy(i, 1, validate);
    // Out of the name's chain; the next view of a removed head becomes the
    // head, findable by name.
    tgScalarName name;
    names.getName(i, name);
    if (getFlags(i) & findableFlag) {
        names.remove(i);
        const tgUInt4 next = nextSameName.get(i);
        if (next != tgNullIndex) {
            setFlags(next, getFlags(next) | findableFlag);
            const tgNameRef ref(names.get(next));
            names.add(next, ref);
        }
    } else {
        tgUInt4 p = rawFind(name);
        while (p != tgNullIndex && nextSameName.get(p) != i)
            p = nextSameName.get(p);
        if (p != tgNullIndex)
            nextSameName.set(p, nextSameName.get(i));
    }
    if (validate)
        link->viewDestroy(i);
    dropDMIObject(i);
    free(i);
}

void tgViewTbl::destroy(tgUInt4) { throw tgError(133, "tgViewTbl::destroy()"); }

void tgViewTbl::preFindCellViews(tgUInt4 i) { getLibData()->getLink()->cellViewPreFindByView(i); }

tgUInt4 tgViewTbl::getFirstCellView(tgUInt4 i) const
{
    tgCellViewTbl* cellViews = static_cast<tgCellViewTbl*>(getLibData()->createDataTbl(tgLibData::cellViewSlot));
    cellViews->initNextView();
    return firstCellView.get(i);
}

tgPlugIn::IView* tgViewTbl::getIView(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = getDMIObject(i);
    if (!o)
        return nullptr;
    void* out = nullptr;
    if (o->queryInterface(tgPlugIn::IID_IView, &out) != tgCommon::IBase::cOK)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    return static_cast<tgPlugIn::IView*>(out);
}

tgPlugIn::IDMObject* tgViewTbl::createDMIView(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = new tgDMIView(this, i);
    o->addRef();
    return o;
}

void tgViewTbl::getViewTypeName(tgUInt4 i, tgString& name) const
{
    tgViewTypeTbl::get()->getName(viewType.get(i), name);
}

void tgViewTbl::getNameString(tgUInt4 i, tgString& out) const { names.getName(i, tgDMNativeNS(), out); }

void tgViewTbl::getDescription(tgUInt4 i, tgString& out) const { getNamedDescription(i, out); }

void tgViewTbl::getIterNext(tgBaseIter& it) const
{
    if (tgDatabase::isDatabaseTbl(it.getCollTbl()) && it.getCurrentTbl() == this)
        it.setPosition(nextSameName.get(it.getPosition()));
}

// ---------------------------------------------------------------- tgView

namespace {

tgViewTbl* viewsOf(tgLibData* db) { return static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot)); }

// The name of a view type handle; 3013 for anything that is no live view
// type.
tgString viewTypeNameOf(const tgViewType* viewType)
{
    tgDMCheckHandle(viewType, tgcViewTypeType, tgcInvalidViewType);
    tgString name;
    viewType->getName(name);
    return name;
}

}  // namespace

tgView* tgView::find(const tgLib* lib, const tgScalarName& name, const tgViewType* viewType)
{
    tgLibData* db = tgDMLibOf(lib);
    db->checkAccess(tgcReadLibAccess);
    // A dead view type would be read through; it is refused as get does.
    const tgString type = viewTypeNameOf(viewType);
    tgViewTbl* views = viewsOf(db);
    return tgDMHandle<tgView>(views, views->find(name, type));
}

tgView* tgView::get(const tgLib* lib, const tgScalarName& name, const tgViewType* viewType)
{
    const tgString type = viewTypeNameOf(viewType);
    tgLibData* db = tgDMLibOf(lib);
    db->checkAccess(tgcWriteLibAccess);
    tgViewTbl* views = viewsOf(db);
    tgUInt4 i = views->find(name, type);
    if (i == tgNullIndex)
        i = views->create(name, type, viewType->getIndex());
    return tgDMHandle<tgView>(views, i);
}

void tgView::destroy()
{
    tgLibData* db = tgDMCheckHandle(this, tgcViewType, tgcInvalidView);
    db->checkAccess(tgcWriteLibAccess);
    viewsOf(db)->destroy(getIndex(), 1);
}

void tgView::getName(tgScalarName& name) const
{
    static_cast<const tgViewTbl*>(getDataTbl())->getName(getIndex(), name);
}

void tgView::getName(const tgNameSpace& ns, tgString& name) const
{
    tgScalarName n;
    getName(n);
    n.get(ns, name);
}

tgViewType* tgView::getViewType() const
{
    tgViewTypeTbl* types = tgViewTypeTbl::get();
    return static_cast<tgViewType*>(
        types->getObject(static_cast<const tgViewTbl*>(getDataTbl())->getViewTypeIndex(getIndex())));
}

tgCollection<tgCellView, tgView> tgView::getCellViews() const
{
    static_cast<tgViewTbl*>(getDataTbl())->preFindCellViews(getIndex());
    return tgCollection<tgCellView, tgView>(this, tgLibData::cellViewSlot, tgDomain(tgcNoDomain), tgcOwnerCollType,
                                            0, 0, nullptr);
}

}  // namespace Tesselgrid_4
