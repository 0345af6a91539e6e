#include "DMObject.h"

#include "StringImp.h"
#include "tgPlugInError.h"

namespace tgPlugIn {

StringResult shareName(const tgCommon::NString& name)
{
    return StringResult(new tgCommon::StringImp(name));
}

DMLib::DMLib(const char* libName, ICellIter* cells, IViewIter* views, ICellViewIter* cellViews,
             IDMFileIter* files)
    : DMContainer<IDMLib>(files), m_libName(libName), m_cells(cells), m_views(views),
      m_cellViews(cellViews)
{
}

Cell::Cell(const char* name, IDMLib* lib, ICellViewIter* cellViews, IDMFileIter* files)
    : DMContainer<ICell>(files), m_name(name), m_lib(lib), m_cellViews(cellViews)
{
}

View::View(const char* name, const char* viewType, IDMLib* lib, ICellViewIter* cellViews,
           IDMFileIter* files)
    : DMContainer<IView>(files), m_name(name), m_viewType(viewType), m_lib(lib),
      m_cellViews(cellViews)
{
}

CellView::CellView(ICell* cell, IView* view, IDMFileIter* files)
    : DMContainer<ICellView>(files), m_cell(cell), m_view(view)
{
}

StringResult CellView::getCellName()
{
    return m_cell ? m_cell->getName() : StringResult();
}

StringResult CellView::getViewName()
{
    return m_view ? m_view->getName() : StringResult();
}

StringResult CellView::getViewType()
{
    return m_view ? m_view->getViewType() : StringResult();
}

DMFile::DMFile(IDMObject* parent, const char* name, IDMFile* leader, bool primary, bool isLeader,
               tgCommon::IBase* followers, bool dmData, bool tech)
    : m_name(name), m_leader(leader), m_primary(primary), m_isLeader(isLeader), m_dmData(dmData),
      m_tech(tech)
{
    // Checked before anything is kept, so that a refused file holds nothing.
    DMFile* leaderFile = nullptr;
    if (leader) {
        leaderFile = dynamic_cast<DMFile*>(leader);
        if (!leaderFile)
            throw tgCommon::tgPlugInError(tgCommon::IBase::cInvalidArgument,
                                          "The leader of a library file must be a DMFile.");
    }
    if (followers) {
        void* iter = nullptr;
        if (followers->queryInterface(IID_IDMFileIter, &iter) != tgCommon::IBase::cOK)
            throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
        // Keep one reference: the holder takes its own, the query's goes back.
        m_followers = static_cast<IDMFileIter*>(iter);
        m_followers->release();
    }
    m_parent = parent;
    if (leaderFile)
        leaderFile->m_isLeader = true;
}

void DMFile::getLeader(IDMFile*& leader)
{
    leader = m_leader;
    if (leader)
        leader->addRef();
}

}  // namespace tgPlugIn
