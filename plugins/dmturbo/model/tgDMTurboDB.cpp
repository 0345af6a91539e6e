#include "tgDMTurboDB.h"

#include <vector>

namespace tgDMTurbo {

// ---------------------------------------------------------------- DBObject

DBObject::~DBObject()
{
    for (auto& entry : m_files)
        delete entry.second;
}

DBFile* DBObject::findFile(uint32_t name) const
{
    auto it = m_files.find(name);
    if (it != m_files.end())
        return it->second;
    for (const auto& entry : m_files) {
        auto follower = entry.second->m_files.find(name);
        if (follower != entry.second->m_files.end())
            return follower->second;
    }
    return nullptr;
}

DBFile* DBObject::addFile(uint32_t name, uint32_t number)
{
    if (DBFile* existing = findFile(name))
        return existing;
    DBFile* file = new DBFile(this, name, number, false);
    m_files.emplace(name, file);
    return file;
}

bool DBObject::removeFile(uint32_t name)
{
    auto it = m_files.find(name);
    if (it != m_files.end()) {
        if (it->second->isPrimary())
            return false;
        delete it->second;
        m_files.erase(it);
        return true;
    }
    for (auto& entry : m_files)
        if (entry.second->removeFile(name))
            return true;
    return false;
}

bool DBViewOrder::operator()(const DBView* a, const DBView* b) const
{
    if (a->getName() != b->getName())
        return a->getName() < b->getName();
    return a->getViewType() < b->getViewType();
}

// ---------------------------------------------------------------- DBLib

DBLib::DBLib(const std::string& name, const std::string& path) : m_name(name), m_path(path) {}

DBLib::~DBLib()
{
    for (DBCellView* cellView : m_cellViews)
        delete cellView;
    for (auto& entry : m_cells)
        delete entry.second;
    for (DBView* view : m_views)
        delete view;
}

DBCell* DBLib::findCell(uint32_t cellName) const
{
    auto it = m_cells.find(cellName);
    return it == m_cells.end() ? nullptr : it->second;
}

DBCell* DBLib::addCell(uint32_t cellName)
{
    DBCell*& cell = m_cells[cellName];
    if (!cell)
        cell = new DBCell(this, cellName);
    return cell;
}

void DBLib::destroyCellView(DBCellView* cellView)
{
    cellView->getCell()->removeCellView(cellView);
    m_cellViews.erase(cellView);
    delete cellView;
}

void DBLib::removeCell(uint32_t cellName)
{
    auto it = m_cells.find(cellName);
    if (it == m_cells.end())
        return;
    DBCell* cell = it->second;
    std::vector<DBCellView*> cellViews;
    for (auto& entry : cell->getCellViews())
        cellViews.push_back(entry.second);
    for (DBCellView* cellView : cellViews)
        destroyCellView(cellView);
    m_cells.erase(it);
    delete cell;
}

DBView* DBLib::findView(uint32_t viewName, uint32_t viewType) const
{
    DBView key(nullptr, viewName, viewType);
    auto it = m_views.find(&key);
    return it == m_views.end() ? nullptr : *it;
}

DBView* DBLib::addView(uint32_t viewName, uint32_t viewType)
{
    if (DBView* view = findView(viewName, viewType))
        return view;
    DBView* view = new DBView(this, viewName, viewType);
    m_views.insert(view);
    return view;
}

void DBLib::removeView(uint32_t viewName, uint32_t viewType)
{
    DBView* view = findView(viewName, viewType);
    if (!view)
        return;
    std::vector<DBCellView*> cellViews;
    for (DBCellView* cellView : m_cellViews)
        if (cellView->getView() == view)
            cellViews.push_back(cellView);
    for (DBCellView* cellView : cellViews)
        destroyCellView(cellView);
    m_views.erase(view);
    delete view;
}

DBCellView* DBLib::findCellView(uint32_t cellName, uint32_t viewName, uint32_t viewType) const
{
    DBView* view = findView(viewName, viewType);
    DBCell* cell = findCell(cellName);
    return view && cell ? cell->findCellView(view) : nullptr;
}

DBCellView* DBLib::addCellView(uint32_t cellName, uint32_t viewName, uint32_t viewType)
{
    DBView* view = findView(viewName, viewType);
    DBCell* cell = findCell(cellName);
    if (!view || !cell)
        return nullptr;
    if (DBCellView* old = cell->findCellView(view))
        destroyCellView(old);
    DBCellView* cellView = new DBCellView(cell, view);
    cell->addCellView(cellView);
    m_cellViews.insert(cellView);
    return cellView;
}

void DBLib::removeCellView(uint32_t cellName, uint32_t viewName, uint32_t viewType)
{
    if (DBCellView* cellView = findCellView(cellName, viewName, viewType))
        destroyCellView(cellView);
}

// ---------------------------------------------------------------- DBCell

DBCellView* DBCell::findCellView(DBView* view) const
{
    auto it = m_cellViews.find(view);
    return it == m_cellViews.end() ? nullptr : it->second;
}

void DBCell::addCellView(DBCellView* cellView)
{
    m_cellViews[cellView->getView()] = cellView;
}

void DBCell::removeCellView(DBCellView* cellView)
{
    auto it = m_cellViews.find(cellView->getView());
    if (it != m_cellViews.end() && it->second == cellView)
        m_cellViews.erase(it);
}

// ---------------------------------------------------------------- DBCellView

DBFile* DBCellView::getPrimaryFile() const
{
    return m_primaryFile == cNoPrimary ? nullptr : findFile(m_primaryFile);
}

void DBCellView::setPrimaryFile(uint32_t name)
{
    m_primaryFile = name;
    if (DBFile* file = findFile(name))
        file->setPrimary(true);
}

// ---------------------------------------------------------------- DBFile

DBFile* DBFile::addFile(uint32_t name, uint32_t number)
{
    if (getLeader())
        return nullptr;
    return DBObject::addFile(name, number);
}

DBFile* DBFile::getLeader() const
{
    return m_parent && m_parent->isFile() ? static_cast<DBFile*>(m_parent) : nullptr;
}

DBObject* DBFile::getParent() const
{
    DBObject* parent = m_parent;
    while (parent && parent->isFile())
        parent = static_cast<DBFile*>(parent)->m_parent;
    return parent;
}

bool DBFile::setLeader(DBFile* leader)
{
    if (!leader) {
        DBFile* oldLeader = getLeader();
        if (!oldLeader)
            return true;
        DBObject* owner = getParent();
        if (owner->m_files.count(m_name))
            return false;
        oldLeader->m_files.erase(m_name);
        owner->m_files.emplace(m_name, this);
        m_parent = owner;
        return true;
    }
    if (leader == this || leader->getLeader() || isLeader() || leader->m_files.count(m_name))
        return false;
    if (m_parent->m_files.erase(m_name) == 0)
        return false;
    leader->m_files.emplace(m_name, this);
    m_parent = leader;
    return true;
}

uint32_t DBFile::getLockStatus(uint32_t client) const
{
    const DBFile* top = this;
    while (DBFile* leader = top->getLeader())
        top = leader;
    if (!top->m_locked)
        return cNotLocked;
    return top->m_lockOwner == client ? cLockedByClient : cLockedByOther;
}

bool DBFile::canLock() const
{
    return !getLeader() && !m_locked;
}

bool DBFile::lock(uint32_t client)
{
    if (!canLock())
        return false;
    m_locked = true;
    m_lockOwner = client;
    return true;
}

bool DBFile::releaseLock(uint32_t client)
{
    if (getLeader() || (m_locked && m_lockOwner != client))
        return false;
    m_locked = false;
    m_lockOwner = 0;
    return true;
}

}  // namespace tgDMTurbo
