#include "Locking.h"

#include <functional>
#include <vector>

#include "FileLocking.h"
#include "tgDMFileSysError.h"
#include "tgDMFileSysPvt.h"
#include "tgLibFileNames.h"

namespace tgDMFileSys {

using tgCommon::SPtr;
using tgPlugIn::ICell;
using tgPlugIn::ICellView;
using tgPlugIn::IDMFile;
using tgPlugIn::IView;

namespace {

// Calls f(element) for each element of a scan table until f answers false;
// false when it did.
template <class I, class F>
bool everyEntry(tgScanTable<I>& table, F f)
{
    tgScanTableIter<I> it(&table, 0);
    for (; !it.isAtEnd(); ++it)
        if (!f(it.getValue().get()))
            return false;
    return true;
}

// The followers of a leader, held.
std::vector<SPtr<IDMFile>> followersOf(IDMFile* file)
{
    std::vector<SPtr<IDMFile>> out;
    tgPlugIn::IDMFileIter* followers = nullptr;
    file->getFollowers(followers);
    SPtr<tgPlugIn::IDMFileIter> held = tgAdopt(followers);
    if (!followers)
        return out;
    followers->reset();
    IDMFile* follower = nullptr;
    while (followers->next(follower))
        out.push_back(tgAdopt(follower));
    return out;
}

std::string exclusivePath(const std::string& libDir)
{
    return libDir + "/" + Locking::EX_LOCKFILE;
}

}  // namespace

Locking::Locking() : m_nonShared(false), m_fileLocking(FileLocking::get()) {}

bool Locking::isEditLockFile(const std::string& name)
{
    return tgLibFileNames::isEditLockFile(name);
}

tgCommon::SPtr<IFSLockD> Locking::getFSLockD()
{
    return tgCommon::SPtr<IFSLockD>(m_fileLocking);
}

void Locking::setPlugInMessage(tgPlugIn::IPlugInMessage* sink)
{
    guarded([&] { m_fileLocking->setPlugInMessage(sink); });
}

unsigned Locking::getLockStatusPvt(IDMFile* file)
{
    if (m_nonShared)
        return FileLocking::cLockedByCurrentProcess;
    return m_fileLocking->getLockStatus(getFullPath(file));
}

tgPlugIn::tgLockStatusEnum Locking::getLockStatus(IDMFile* file)
{
    return guarded([&] { return static_cast<tgPlugIn::tgLockStatusEnum>(getLockStatusPvt(file)); });
}

bool Locking::lock(IDMFile* file)
{
    return guarded([&] {
        if (m_nonShared)
            return true;
        if (getLockStatusPvt(file) == FileLocking::cLockedByCurrentProcess)
            return true;
        return lockObj(file);
    });
}

void Locking::unlock(IDMFile* file)
{
    guarded([&] {
        if (m_nonShared)
            return;
        switch (getLockStatusPvt(file)) {
        case FileLocking::cLockedByCurrentProcess:
            unlockObj(file);
            break;
        case FileLocking::cLockedByForeignProcess:
            // Another process's lock is not this process's to release.
            throw Error(tgcNotLockedByProcess);
        default:
            break;
        }
    });
}

bool Locking::lockObj(IDMFile* file)
{
    if (!m_fileLocking->lock(getFullPath(file)))
        return false;
    if (!file->isLeader())
        return true;
    for (const SPtr<IDMFile>& follower : followersOf(file)) {
        if (!m_fileLocking->lock(getFullPath(follower.get()))) {
            unlockObj(file);
            return false;
        }
    }
    return true;
}

void Locking::unlockObj(IDMFile* file)
{
    m_fileLocking->unlock(getFullPath(file));
    if (!file->isLeader())
        return;
    for (const SPtr<IDMFile>& follower : followersOf(file))
        m_fileLocking->unlock(getFullPath(follower.get()));
}

bool Locking::forEachFile(tgPlugIn::IDMObject* owner, const std::function<bool(IDMFile*)>& visit)
{
    tgFileTable files(tgScanTableSize, tgScanTableSize);
    collect(owner, files);
    return everyEntry(files, visit);
}

bool Locking::forEachCellView(IView* view, const std::function<bool(ICellView*)>& visit)
{
    tgCellViewTable cellViews(tgScanTableSize, tgScanTableSize);
    collect(view, cellViews);
    return everyEntry(cellViews, visit);
}

bool Locking::forEachFileOfCell(ICell* cell, const std::function<bool(IDMFile*)>& visit)
{
    if (!forEachFile(cell, visit))
        return false;
    tgCellViewTable cellViews(tgScanTableSize, tgScanTableSize);
    collect(tgTextOf(cell->getName()), cellViews);
    return everyEntry(cellViews, [&](ICellView* cellView) { return forEachFile(cellView, visit); });
}

bool Locking::lockObj(ICellView* cellView)
{
    return forEachFile(cellView, [&](IDMFile* file) { return lockObj(file); });
}

bool Locking::lockObj(IView* view)
{
    return forEachCellView(view, [&](ICellView* cellView) { return lockObj(cellView); });
}

bool Locking::lockObj(ICell* cell)
{
    return forEachFileOfCell(cell, [&](IDMFile* file) { return lockObj(file); });
}

bool Locking::lockObj(tgPlugIn::IDMObject* object, bool check)
{
    if (m_nonShared)
        return true;
    if (check && hasLockedFiles(object, false))
        return false;
    if (object->isCell())
        return lockObj(tgAsKind<ICell>(object).get());
    if (object->isView())
        return lockObj(tgAsKind<IView>(object).get());
    if (object->isCellView())
        return lockObj(tgAsKind<ICellView>(object).get());
    if (object->isDMFile())
        return lockObj(tgAsKind<IDMFile>(object).get());
    return false;
}

void Locking::unlockObj(ICellView* cellView)
{
    forEachFile(cellView, [&](IDMFile* file) {
        unlockObj(file);
        return true;
    });
}

void Locking::unlockObj(IView* view)
{
    forEachCellView(view, [&](ICellView* cellView) {
        unlockObj(cellView);
        return true;
    });
}

void Locking::unlockObj(ICell* cell)
{
    forEachFileOfCell(cell, [&](IDMFile* file) {
        unlockObj(file);
        return true;
    });
}

void Locking::unlockObj(tgPlugIn::IDMObject* object)
{
    if (object->isCell())
        unlockObj(tgAsKind<ICell>(object).get());
    else if (object->isView())
        unlockObj(tgAsKind<IView>(object).get());
    else if (object->isCellView())
        unlockObj(tgAsKind<ICellView>(object).get());
    else if (object->isDMFile())
        unlockObj(tgAsKind<IDMFile>(object).get());
}

bool Locking::fileCounts(IDMFile* file, bool othersOnly)
{
    unsigned status = m_fileLocking->getLockStatus(getFullPath(file));
    return othersOnly ? status == FileLocking::cLockedByForeignProcess : status != FileLocking::cNotLocked;
}

bool Locking::hasLockedFiles(ICellView* cellView, bool othersOnly)
{
    return !forEachFile(cellView, [&](IDMFile* file) { return !fileCounts(file, othersOnly); });
}

bool Locking::hasLockedFiles(IView* view, bool othersOnly)
{
    return !forEachCellView(view, [&](ICellView* cellView) { return !hasLockedFiles(cellView, othersOnly); });
}

bool Locking::hasLockedFiles(ICell* cell, bool othersOnly)
{
    return !forEachFileOfCell(cell, [&](IDMFile* file) { return !fileCounts(file, othersOnly); });
}

bool Locking::hasLockedFiles(tgPlugIn::IDMObject* object, bool othersOnly)
{
    if (object->isCell())
        return hasLockedFiles(tgAsKind<ICell>(object).get(), othersOnly);
    if (object->isView())
        return hasLockedFiles(tgAsKind<IView>(object).get(), othersOnly);
    if (object->isCellView())
        return hasLockedFiles(tgAsKind<ICellView>(object).get(), othersOnly);
    if (object->isDMFile())
        return fileCounts(tgAsKind<IDMFile>(object).get(), othersOnly);
    return false;
}

bool Locking::renameLock(IDMFile* file, const std::string& newPath)
{
    unlockObj(file);
    return m_fileLocking->lock(newPath);
}

bool Locking::exclusiveLock(const std::string& libDir)
{
    return m_fileLocking->lock(exclusivePath(libDir));
}

void Locking::exclusiveUnLock(const std::string& libDir)
{
    m_fileLocking->unlock(exclusivePath(libDir));
}

bool Locking::hasExclusiveLock(const std::string& libDir)
{
    std::string path = exclusivePath(libDir);
    switch (m_fileLocking->getLockStatus(path)) {
    case FileLocking::cLockedByCurrentProcess:
        return true;
    case FileLocking::cLockedByForeignProcess: {
        // A holder that died holds nothing; one that cannot be asked still
        // holds its lock.
        tgStakeOwner owner;
        std::string stakePath = FileLocking::getLockPath(path);
        m_fileLocking->getLockingProc(stakePath, owner);
        return m_fileLocking->alive(owner, stakePath) != 0;
    }
    default:
        return false;
    }
}

}  // namespace tgDMFileSys
