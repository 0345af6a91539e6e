// Read caches: a second hard link to a library file, named after the
// reading process. The link count tells every process whether someone reads
// the file; caches of dead processes are removed by the next process that
// makes a cache in the same directory. Owners on other hosts are asked of
// their host's lock daemon, within limits on the time spent on unreachable
// hosts.
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgDMFileSysError.h"
#include "tgDMFileSysPvt.h"
#include "tgFSDisk.h"
#include "tgLibFileNames.h"
#include "tgTimer.h"

namespace tgDMFileSys {

using tgCommon::SPtr;

namespace {

// Started when the plug-in is loaded; shared by every component.
Tesselgrid_4::tgTimer& periodTimer()
{
    static Tesselgrid_4::tgTimer timer;
    return timer;
}

[[maybe_unused]] const bool periodTimerStarted = (periodTimer(), true);

}  // namespace

std::string tgDMFileSysComp::getCachePath(const std::string& filePath, const tgCommon::ProcInfo& owner) const
{
    return tgLibFileNames::getCachePath(filePath, owner.getHostName(), static_cast<unsigned long>(owner.getId()));
}

bool tgDMFileSysComp::isCacheFile(const std::string& name, tgCommon::ProcInfo* owner)
{
    return tgLibFileNames::isCacheFile(name, owner);
}

unsigned tgDMFileSysComp::getCacheStatusPvt(tgPlugIn::IDMFile* file) const
{
    std::string path = getFullPath(file);
    uint32_t links = tgFSDisk::linkCount(path);
    if (links < 2)
        return 0;
    if (links == 2 && tgFSDisk::exists(getCachePath(path, FileLocking::get()->getOwnProc())))
        return 1;
    return 2;
}

bool tgDMFileSysComp::hasCacheFiles(tgPlugIn::IDMObject* object, bool othersOnly) const
{
    auto counts = [&](tgPlugIn::IDMFile* file) {
        unsigned status = getCacheStatusPvt(file);
        return othersOnly ? status == 2 : status != 0;
    };
    auto filesCount = [&](tgPlugIn::IDMObject* owner) {
        tgFileTable files(tgScanTableSize, tgScanTableSize);
        collect(owner, files);
        tgScanTableIter<tgPlugIn::IDMFile> it(&files, 0);
        for (; !it.isAtEnd(); ++it)
            if (counts(it.getValue().get()))
                return true;
        return false;
    };
    auto cellViewsCount = [&](tgCellViewTable& cellViews) {
        tgScanTableIter<tgPlugIn::ICellView> it(&cellViews, 0);
        for (; !it.isAtEnd(); ++it)
            if (filesCount(it.getValue().get()))
                return true;
        return false;
    };
    if (object->isCell()) {
        if (filesCount(object))
            return true;
        SPtr<tgPlugIn::ICell> cell = tgAsKind<tgPlugIn::ICell>(object);
        tgCellViewTable cellViews(tgScanTableSize, tgScanTableSize);
        collect(tgTextOf(cell->getName()), cellViews);
        return cellViewsCount(cellViews);
    }
    if (object->isView()) {
        SPtr<tgPlugIn::IView> view = tgAsKind<tgPlugIn::IView>(object);
        tgCellViewTable cellViews(tgScanTableSize, tgScanTableSize);
        collect(view.get(), cellViews);
        return cellViewsCount(cellViews);
    }
    if (object->isCellView())
        return filesCount(object);
    if (object->isDMFile())
        return counts(tgAsKind<tgPlugIn::IDMFile>(object).get());
    return false;
}

bool tgDMFileSysComp::fileGetCache(tgPlugIn::IDMFile* file, tgCommon::IString*& out)
{
    out = nullptr;
    return guarded([&] {
        SPtr<tgPlugIn::IDMObject> parent = tgParentOf(file);
        if (parent->isCellView() || parent->isCell() || parent->isLib())
            cleanUpCaches(parent.get());
        std::string path = getFullPath(file);
        std::string cachePath = getCachePath(path, FileLocking::get()->getOwnProc());
        if (link(path.c_str(), cachePath.c_str()) != 0)
            return false;
        out = tgHandOutString(cachePath);
        return true;
    });
}

void tgDMFileSysComp::fileReleaseCache(tgPlugIn::IDMFile* file, const char* cachePath)
{
    guarded([&] {
        if (!cachePath)
            return;
        // Only this process's own cache of the file is ever removed here.
        if (getCachePath(getFullPath(file), FileLocking::get()->getOwnProc()) == cachePath)
            tgFSDisk::removeFile(cachePath);
    });
}

void tgDMFileSysComp::cleanUpCaches(tgPlugIn::IDMObject* object)
{
    std::string dir = getFullPath(object);
    if (!tgFSDisk::isWritable(dir))
        return;
    std::vector<std::string> entries;
    tgFSDisk::listDir(dir, object->isCellView() ? tgFSDisk::cAnyEntry : tgFSDisk::cNonDirsOnly,
                      [&](const char* entry) { entries.push_back(entry); });
    for (const std::string& entry : entries) {
        try {
            checkCache(dir + "/" + entry, object);
        } catch (...) {
            // The next entry is checked all the same.
        }
    }
}

void tgDMFileSysComp::checkCache(const std::string& path, tgPlugIn::IDMObject* object)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    tgCommon::ProcInfo owner;
    if (!isCacheFile(name, &owner) || alive(owner, object))
        return;
    // A cache is a regular file: a directory or a link of that name is
    // somebody else's and is left alone.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        unlink(path.c_str());
}

bool tgDMFileSysComp::alive(const tgCommon::ProcInfo& owner, tgPlugIn::IDMObject* object)
{
    if (owner.isHostNameEmpty())
        return true;
    std::string host = owner.getHostName();
    if (!allowConnectingHost(host))
        return true;
    Tesselgrid_4::tgTimer timer;
    unsigned status = 0;
    bool answer = true;
    try {
        answer = FileLocking::get()->isProcessAliveWithTimeout(static_cast<unsigned>(owner.getId()), status,
                                                               host.c_str(), s_maxCleanUpTimePerHost);
    } catch (...) {
        answer = true;
    }
    bool unreachable = status == tgcLockFileDaemonUnreachable;
    if (unreachable && FileLocking::get()->getPlugInMessage()) {
        const char* kind = object->isCellView() ? "CellView" : object->isCell() ? "Cell" : "Lib";
        std::string objectName = m_libName;
        std::string relative = getPath(object);
        if (!relative.empty())
            objectName += "/" + relative;
        InfoMsg info(tgcCacheDaemonUnreachable, kind, objectName.c_str(), host.c_str());
        FileLocking::get()->notifyInfo(info.getMsg());
    }
    unsigned seconds = static_cast<unsigned>(std::floor(timer.getElapsed() + 0.1));
    updateHostConnectionTime(host, seconds, unreachable);
    return answer;
}

bool tgDMFileSysComp::allowConnectingHost(const std::string& host)
{
    if (host == m_hostName)
        return true;
    if (periodTimer().getElapsed() > s_periodOfTimeouts) {
        m_hostSet.clear();
        m_total = 0;
        periodTimer().reset();
    }
    if (m_total >= s_maxTimeToConnectHosts)
        return false;
    return m_hostSet.count(host) == 0;
}

void tgDMFileSysComp::updateHostConnectionTime(const std::string& host, unsigned seconds, bool failed)
{
    if (failed || seconds >= s_maxCleanUpTimePerHost)
        m_hostSet.insert(host);
    m_total += seconds;
}

}  // namespace tgDMFileSys
