#include "tgDMIObject.h"

#include "StringImp.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMTblUtil.h"
#include "tgException.h"
#include "tgPlugInError.h"
#include "tgViewTbl.h"

namespace Tesselgrid_4 {

namespace {

tgPlugIn::StringResult share(const tgCommon::NString& text)
{
    return tgPlugIn::StringResult(new tgCommon::StringImp(text));
}

tgCommon::NString nameOf(const tgDMContainerDataTbl* table, tgUInt4 i)
{
    tgString text;
    table->getNameString(i, text);
    return tgCommon::NString(text.getData());
}

// Answers a container wrapper's queries: its own interface, IDMContainer,
// IDMObject and IBase.
template <class I>
tgCommon::IBase::Status queryContainer(I* self, const tgCommon::Guid& iid, void** out)
{
    if (I::hasIid(iid)) {
        *out = self;
        self->addRef();
        return tgCommon::IBase::cOK;
    }
    *out = nullptr;
    return tgCommon::IBase::cNoInterface;
}

void handOutLib(tgDMContainerDataTbl* table, tgPlugIn::IDMLib*& lib)
{
    lib = table->getLibData()->getIDMLib();
    lib->addRef();
}

// The cell views of an entry (kind 14 of its table) for the plug-in.
void handOutCellViews(tgDMContainerDataTbl* table, tgUInt4 i, tgPlugIn::ICellViewIter*& out)
{
    tgBaseCollection c(table->getObject(i), tgLibData::cellViewSlot, tgDomain(tgcNoDomain), tgcOwnerCollType, 0, 0,
                       nullptr);
    out = new tgDMICellViewIter(c);
    out->addRef();
}

}  // namespace

template <class I>
tgDMContainerDataTbl* tgDMIObject<I>::liveTbl() const
{
    if (!table)
        throw tgDMError(tgcInvalidDMObject);
    return table;
}

template class tgDMIObject<tgPlugIn::ICell>;
template class tgDMIObject<tgPlugIn::IView>;
template class tgDMIObject<tgPlugIn::ICellView>;

template <class I>
void tgDMIContainer<I>::getDMFiles(tgPlugIn::IDMFileIter*& files)
{
    tgBaseCollection c(this->liveTbl()->getObject(this->index), tgLibData::fileSlot, tgDomain(tgcNoDomain),
                       tgcOwnerCollType, 0, 0, nullptr);
    files = new tgDMIFileIter(c);
    files->addRef();
}

template class tgDMIContainer<tgPlugIn::ICell>;
template class tgDMIContainer<tgPlugIn::IView>;
template class tgDMIContainer<tgPlugIn::ICellView>;

// ---------------------------------------------------------------- cell

tgDMICell::tgDMICell(tgDMContainerDataTbl* table, tgUInt4 index)
    : tgDMIContainer(table, index), name(nameOf(table, index))
{
}

tgDMICell::~tgDMICell() {}

tgCommon::IBase::Status tgDMICell::queryInterface(const tgCommon::Guid& iid, void** out)
{
    return queryContainer<tgPlugIn::ICell>(this, iid, out);
}

void tgDMICell::getLib(tgPlugIn::IDMLib*& lib) { handOutLib(liveTbl(), lib); }

tgPlugIn::StringResult tgDMICell::getName() { return share(name); }

void tgDMICell::getCellViews(tgPlugIn::ICellViewIter*& cellViews)
{
    handOutCellViews(liveTbl(), index, cellViews);
}

// ---------------------------------------------------------------- view

namespace {

tgCommon::NString viewTypeOf(const tgViewTbl* views, tgUInt4 i)
{
    tgString text;
    views->getViewTypeName(i, text);
    return tgCommon::NString(text.getData());
}

}  // namespace

tgDMIView::tgDMIView(tgDMContainerDataTbl* table, tgUInt4 index)
    : tgDMIContainer(table, index), name(nameOf(table, index)),
      viewType(viewTypeOf(static_cast<tgViewTbl*>(table), index))
{
}

tgDMIView::~tgDMIView() {}

tgCommon::IBase::Status tgDMIView::queryInterface(const tgCommon::Guid& iid, void** out)
{
    return queryContainer<tgPlugIn::IView>(this, iid, out);
}

void tgDMIView::getLib(tgPlugIn::IDMLib*& lib) { handOutLib(liveTbl(), lib); }

tgPlugIn::StringResult tgDMIView::getName() { return share(name); }

tgPlugIn::StringResult tgDMIView::getViewType() { return share(viewType); }

void tgDMIView::getCellViews(tgPlugIn::ICellViewIter*& cellViews)
{
    handOutCellViews(liveTbl(), index, cellViews);
}

// ---------------------------------------------------------------- cell view

namespace {

tgCellTbl* cellsOf(tgDMContainerDataTbl* t)
{
    return static_cast<tgCellTbl*>(t->getLibData()->createDataTbl(tgLibData::cellSlot));
}

tgViewTbl* viewsOf(tgDMContainerDataTbl* t)
{
    return static_cast<tgViewTbl*>(t->getLibData()->createDataTbl(tgLibData::viewSlot));
}

}  // namespace

tgDMICellView::tgDMICellView(tgDMContainerDataTbl* table, tgUInt4 index)
    : tgDMIContainer(table, index),
      cellName(nameOf(cellsOf(table), static_cast<tgCellViewTbl*>(table)->getCell(index))),
      viewName(nameOf(viewsOf(table), static_cast<tgCellViewTbl*>(table)->getView(index))),
      viewType(viewTypeOf(viewsOf(table), static_cast<tgCellViewTbl*>(table)->getView(index)))
{
}

tgDMICellView::~tgDMICellView() {}

tgCommon::IBase::Status tgDMICellView::queryInterface(const tgCommon::Guid& iid, void** out)
{
    return queryContainer<tgPlugIn::ICellView>(this, iid, out);
}

void tgDMICellView::getCell(tgPlugIn::ICell*& cell)
{
    cell = cellsOf(liveTbl())->getICell(static_cast<tgCellViewTbl*>(table)->getCell(index));
}

void tgDMICellView::getView(tgPlugIn::IView*& view)
{
    view = viewsOf(liveTbl())->getIView(static_cast<tgCellViewTbl*>(table)->getView(index));
}

tgPlugIn::StringResult tgDMICellView::getCellName() { return share(cellName); }

tgPlugIn::StringResult tgDMICellView::getViewName() { return share(viewName); }

tgPlugIn::StringResult tgDMICellView::getViewType() { return share(viewType); }

// ---------------------------------------------------------------- file

// The pieces of a file wrapper, in the order they are taken.
struct tgDMIFile::Parts {
    tgCommon::SPtr<tgPlugIn::IDMFileIter> followers;
    bool primary;
    bool isLeader;
    tgPlugIn::IDMFile* leader = nullptr;
    tgString name;
    tgCommon::SPtr<tgPlugIn::IDMObject> parent;

    Parts(tgDMFileTbl* t, tgUInt4 i)
    {
        tgBaseCollection c(t->getObject(i), tgLibData::fileSlot, tgDomain(tgcNoDomain), tgcOwnerCollType, 0, 0,
                           nullptr);
        followers = new tgDMIFileIter(c);
        primary = t->isPrimary(i);
        isLeader = t->isLeader(i);
        const tgUInt4 l = t->getLeader(i);
        if (l != tgNullIndex)
            leader = t->getDMIFile(l).get();  // the table's cache keeps it alive
        t->getNameString(i, name);
        const tgUInt4 table = t->getParentTable(i);
        if (table == tgDMFileTbl::libParent)
            parent = t->getLibData()->getIDMLib();
        else
            parent = static_cast<tgDMDataTbl*>(t->getLibData()->createDataTbl(table))->getDMIObject(t->getParent(i));
    }
};

tgDMIFile::tgDMIFile(tgDMFileTbl* table, tgUInt4 index) : tgDMIFile(Parts(table, index)) {}

tgDMIFile::tgDMIFile(const Parts& p)
    : tgPlugIn::DMFile(p.parent.get(), p.name, p.leader, p.primary, p.isLeader, p.followers.get(), false, false)
{
}

tgDMIFile::~tgDMIFile() {}

void tgDMIFile::detach()
{
    m_leader = nullptr;
    if (m_followers)
        static_cast<tgDMIFileIter*>(m_followers.get())->detach();
}

// ---------------------------------------------------------------- iterators

tgDMIFileIter::tgDMIFileIter(const tgBaseCollection& files) : iter(files), detached(false) {}

tgDMIFileIter::~tgDMIFileIter() {}

bool tgDMIFileIter::next(tgPlugIn::IDMFile*& out)
{
    if (detached)
        return false;
    tgObject* obj = iter.getNext();
    if (!obj)
        return false;
    if (obj->getTypeNumber() != tgcDMFileType)
        throw tgDMError(tgcInvalidDMFile, "invalid Tesselgrid");
    out = static_cast<tgDMFileTbl*>(obj->getDataTbl())->getDMIFile(obj->getIndex()).get();
    if (out)
        out->addRef();
    return true;
}

template <class Iter, class E>
bool tgDMIContIter<Iter, E>::next(E*& out)
{
    tgObject* obj = iter.getNext();
    if (!obj) {
        out = nullptr;
        return false;
    }
    const tgUInt4 type = obj->getTypeNumber();
    if (type == 0 || type >= tgType::numTypes)
        throw tgError(168, "invalid Tesselgrid");
    const tgUInt4 i = obj->getIndex();
    if (i == tgNullIndex)
        return false;
    tgPlugIn::IDMObject* o = static_cast<tgDMDataTbl*>(obj->getDataTbl())->getDMIObject(i);
    if (!o) {
        out = nullptr;
        return true;
    }
    void* q = nullptr;
    if (o->queryInterface(E::getId(), &q) != tgCommon::IBase::cOK || !q)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    out = static_cast<E*>(q);
    return true;
}

template class tgDMIContIter<tgPlugIn::ICellIter, tgPlugIn::ICell>;
template class tgDMIContIter<tgPlugIn::IViewIter, tgPlugIn::IView>;
template class tgDMIContIter<tgPlugIn::ICellViewIter, tgPlugIn::ICellView>;

}  // namespace Tesselgrid_4
