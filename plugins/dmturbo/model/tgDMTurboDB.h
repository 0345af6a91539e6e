// The library server's model of one library: its cells, views, cell views
// and files, the leader/follower groups of the files, the lock on each file
// group and the processes that keep a cache of a file. Every name is an
// identifier of the library's string table. Views, and the cell views of a
// cell, are ordered by their name identifiers, so that every walk (and the
// library image written from it) comes out the same on every run.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace tgDMTurbo {

class DBFile;
class DBView;
class DBCellView;
class DBCell;

// Lock codes of a file as the server reports them.
enum DBLockCode : uint32_t {
    cLockGranted = 78,
    cLockedByClient = 82,
    cNotLocked = 83,
    cLockedByOther = 85
};

class DBObject {
public:
    typedef std::map<uint32_t, DBFile*> FileMap;

    DBObject() = default;
    virtual ~DBObject();
    DBObject(const DBObject&) = delete;
    DBObject& operator=(const DBObject&) = delete;

    // The file of that name among the direct files, else the first match
    // among the followers of the direct files (in name order), else null.
    DBFile* findFile(uint32_t name) const;
    // The file found by findFile, or a new non-primary file of this object.
    virtual DBFile* addFile(uint32_t name, uint32_t number);
    // A direct file of that name is destroyed with its followers unless it
    // is primary; otherwise the name is removed among the followers. True
    // when a file went.
    bool removeFile(uint32_t name);

    const FileMap& getFiles() const { return m_files; }
    bool hasFiles() const { return !m_files.empty(); }

    virtual bool isCellView() const { return false; }
    virtual bool isFile() const { return false; }
    virtual bool isCell() const { return false; }
    virtual bool isView() const { return false; }

protected:
    friend class DBFile;
    FileMap m_files;
};

// Views ordered by name, then view type.
struct DBViewOrder {
    bool operator()(const DBView* a, const DBView* b) const;
};

class DBLib : public DBObject {
public:
    typedef std::map<uint32_t, DBCell*> CellMap;
    typedef std::set<DBView*, DBViewOrder> ViewSet;
    typedef std::set<DBCellView*> CellViewSet;

    DBLib(const std::string& name, const std::string& path);
    ~DBLib() override;

    void getName(std::string& name) const { name = m_name; }
    void setName(const std::string& name) { m_name = name; }
    void getPath(std::string& path) const { path = m_path; }
    const CellMap& getCells() const { return m_cells; }
    const ViewSet& getViews() const { return m_views; }
    const CellViewSet& getCellViews() const { return m_cellViews; }

    DBCell* findCell(uint32_t cellName) const;
    // The cell of that name, made when missing.
    DBCell* addCell(uint32_t cellName);
    // Destroys the cell with its cell views and files.
    void removeCell(uint32_t cellName);

    DBView* findView(uint32_t viewName, uint32_t viewType) const;
    DBView* addView(uint32_t viewName, uint32_t viewType);
    // Destroys the view with the cell views of it in every cell.
    void removeView(uint32_t viewName, uint32_t viewType);

    DBCellView* findCellView(uint32_t cellName, uint32_t viewName, uint32_t viewType) const;
    // Null when the cell or the view is missing; else the cell's cell view
    // for the view (a new one replaces an existing entry).
    DBCellView* addCellView(uint32_t cellName, uint32_t viewName, uint32_t viewType);
    void removeCellView(uint32_t cellName, uint32_t viewName, uint32_t viewType);

private:
    void destroyCellView(DBCellView* cellView);

    CellMap m_cells;
    ViewSet m_views;
    CellViewSet m_cellViews;
    std::string m_name;
    std::string m_path;
};

class DBCell : public DBObject {
public:
    typedef std::map<DBView*, DBCellView*, DBViewOrder> CellViewMap;

    DBCell(DBLib* lib, uint32_t name) : m_name(name), m_lib(lib) {}

    bool isCell() const override { return true; }
    uint32_t getName() const { return m_name; }
    DBLib* getLib() const { return m_lib; }
    const CellViewMap& getCellViews() const { return m_cellViews; }
    DBCellView* findCellView(DBView* view) const;
    void addCellView(DBCellView* cellView);
    void removeCellView(DBCellView* cellView);

private:
    CellViewMap m_cellViews;
    uint32_t m_name;
    DBLib* m_lib;
};

class DBView : public DBObject {
public:
    DBView(DBLib* lib, uint32_t name, uint32_t viewType) : m_name(name), m_viewType(viewType), m_lib(lib) {}

    bool isView() const override { return true; }
    uint32_t getName() const { return m_name; }
    uint32_t getViewType() const { return m_viewType; }
    DBLib* getLib() const { return m_lib; }

private:
    uint32_t m_name;
    uint32_t m_viewType;
    DBLib* m_lib;
};

class DBCellView : public DBObject {
public:
    static constexpr uint32_t cNoPrimary = 0xFFFFFFFF;

    DBCellView(DBCell* cell, DBView* view) : m_cell(cell), m_view(view), m_primaryFile(cNoPrimary) {}

    bool isCellView() const override { return true; }
    DBCell* getCell() const { return m_cell; }
    DBView* getView() const { return m_view; }
    void setView(DBView* view) { m_view = view; }
    DBFile* getPrimaryFile() const;
    uint32_t getPrimaryFileName() const { return m_primaryFile; }
    // Records the name and marks that file primary.
    void setPrimaryFile(uint32_t name);

private:
    DBCell* m_cell;
    DBView* m_view;
    uint32_t m_primaryFile;
};

class DBFile : public DBObject {
public:
    // A process that keeps a cache of the file: host name and process id.
    typedef std::pair<std::string, uint64_t> Process;

    DBFile(DBObject* parent, uint32_t name, uint32_t number, bool primary)
        : m_parent(parent), m_name(name), m_number(number), m_primary(primary), m_locked(false), m_lockOwner(0)
    {
    }

    bool isFile() const override { return true; }
    // Followers cannot lead files of their own: null for a follower.
    DBFile* addFile(uint32_t name, uint32_t number) override;

    uint32_t getName() const { return m_name; }
    uint32_t getNumber() const { return m_number; }
    void setNumber(uint32_t number) { m_number = number; }
    bool isPrimary() const { return m_primary; }
    void setPrimary(bool primary) { m_primary = primary; }
    bool isLeader() const { return hasFiles(); }
    // The leader, or null when the file leads itself.
    DBFile* getLeader() const;
    // The library, cell, view or cell view that owns the file group.
    DBObject* getParent() const;
    DBObject* getDirectParent() const { return m_parent; }

    // With a leader the file moves under it; with null a follower moves back
    // to the owner of its group. A move that would make a follower lead, a
    // leader follow, or a file follow itself is refused (false).
    bool setLeader(DBFile* leader);

    // The lock code of the file group for a client.
    uint32_t getLockStatus(uint32_t client) const;
    bool canLock() const;
    bool lock(uint32_t client);
    // False for a follower and for a lock held by another client.
    bool releaseLock(uint32_t client);
    bool isLocked() const { return m_locked; }
    uint32_t getLockOwner() const { return m_lockOwner; }

    void getCache(const Process& process) { m_caches.insert(process); }
    void releaseCache(const Process& process) { m_caches.erase(process); }
    const std::set<Process>& getCaches() const { return m_caches; }

private:
    DBObject* m_parent;
    uint32_t m_name;
    uint32_t m_number;
    bool m_primary;
    bool m_locked;
    uint32_t m_lockOwner;
    std::set<Process> m_caches;
};

}  // namespace tgDMTurbo
