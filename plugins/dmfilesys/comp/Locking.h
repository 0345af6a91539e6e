// The locking side of a file-system back-end component: the edit locks of a
// library's files for the library-management locking interface, locks that
// a leader file carries over to its followers, whole cells, views and cell
// views locked, unlocked and tested for destruction and renaming, and the
// exclusive lock of a library opened in mode "nonShared". Every lock is an
// edit lock of one path, kept by the process's FileLocking.
//
// The component implements the scans and paths this base works from.
#pragma once
#include <functional>
#include <string>

#include "ILocking.h"
#include "SPtr.h"
#include "tgScanTable.h"

namespace tgDMFileSys {

class FileLocking;
class IFSLockD;

class Locking : public tgPlugIn::ILocking {
public:
    // The library directory's exclusive lock path.
    static constexpr const char* EX_LOCKFILE = ".exclusive";

    Locking();

    // ILocking. lock is true when the process holds the file's lock
    // afterwards, also when it held it before.
    bool lock(tgPlugIn::IDMFile* file) override;
    // Releases a lock this process holds; error 9010 for a lock another
    // process holds.
    void unlock(tgPlugIn::IDMFile* file) override;
    tgPlugIn::tgLockStatusEnum getLockStatus(tgPlugIn::IDMFile* file) override;
    void setPlugInMessage(tgPlugIn::IPlugInMessage* sink) override;

    virtual tgCommon::SPtr<IFSLockD> getFSLockD();

    // What the component provides: scans of the disk and full paths.
    virtual void collect(tgCellViewTable& found) const = 0;
    virtual void collect(const std::string& cellName, tgCellViewTable& found) const = 0;
    virtual void collect(tgPlugIn::IView* view, tgCellViewTable& found) const = 0;
    virtual void collect(tgCellTable& found) const = 0;
    virtual void collect(const char* viewName, tgViewTable& found) const = 0;
    virtual void collect(tgViewTable& found) const = 0;
    virtual void collect(tgPlugIn::IDMObject* owner, tgFileTable& found) const = 0;
    virtual std::string getFullPath(tgPlugIn::IDMObject* object) const = 0;

    unsigned getLockStatusPvt(tgPlugIn::IDMFile* file);
    bool lockObj(tgPlugIn::IDMFile* file);
    bool lockObj(tgPlugIn::ICellView* cellView);
    bool lockObj(tgPlugIn::IView* view);
    bool lockObj(tgPlugIn::ICell* cell);
    bool lockObj(tgPlugIn::IDMObject* object, bool check);
    void unlockObj(tgPlugIn::IDMFile* file);
    void unlockObj(tgPlugIn::ICellView* cellView);
    void unlockObj(tgPlugIn::IView* view);
    void unlockObj(tgPlugIn::ICell* cell);
    void unlockObj(tgPlugIn::IDMObject* object);
    bool hasLockedFiles(tgPlugIn::ICellView* cellView, bool othersOnly);
    bool hasLockedFiles(tgPlugIn::IView* view, bool othersOnly);
    bool hasLockedFiles(tgPlugIn::ICell* cell, bool othersOnly);
    bool hasLockedFiles(tgPlugIn::IDMObject* object, bool othersOnly);
    bool renameLock(tgPlugIn::IDMFile* file, const std::string& newPath);
    // True when the lock was taken (or held already).
    bool exclusiveLock(const std::string& libDir);
    void exclusiveUnLock(const std::string& libDir);
    // Held by this or a live (or unknown) other process; a holder that has
    // died holds nothing.
    bool hasExclusiveLock(const std::string& libDir);
    static bool isEditLockFile(const std::string& name);

    bool isNonShared() const { return m_nonShared; }

protected:
    ~Locking() override {}

    bool fileCounts(tgPlugIn::IDMFile* file, bool othersOnly);
    // Visit the files directly under owner, the cell views of a view, or the
    // files of a cell and of its cell views, until visit answers false;
    // false when it did.
    bool forEachFile(tgPlugIn::IDMObject* owner, const std::function<bool(tgPlugIn::IDMFile*)>& visit);
    bool forEachCellView(tgPlugIn::IView* view, const std::function<bool(tgPlugIn::ICellView*)>& visit);
    bool forEachFileOfCell(tgPlugIn::ICell* cell, const std::function<bool(tgPlugIn::IDMFile*)>& visit);

    bool m_nonShared;
    FileLocking* m_fileLocking;
};

}  // namespace tgDMFileSys
