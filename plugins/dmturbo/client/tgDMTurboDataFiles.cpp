#include "tgDMTurboDataFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "IDMObject.h"
#include "tgDMTurboException.h"
#include "tgDMTurboObjectNames.h"
#include "tgDir.h"
#include "tgString.h"
#include "tgSystemTime.h"
#include "tgTimer.h"

namespace tgDMTurbo {

namespace {

bool isDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void DataFiles::noteNumber(const FileNameRec& rec, uint32_t number)
{
    m_fileNumMap.insert(rec, number);
    if (number != 0xFFFFFFFF && number >= m_nextFileNum)
        m_nextFileNum = number + 1;
}

std::string DataFiles::relativePath(uint32_t number) const
{
    char path[40];
    if (number < m_maxFilesPerDataDir)
        snprintf(path, sizeof path, "f%09u", number);
    else
        snprintf(path, sizeof path, "d%04u%cf%09u", number / m_maxFilesPerDataDir, '/', number);
    return path;
}

bool DataFiles::findNumber(const FileNameRec& rec, uint32_t& number) const
{
    uint32_t* found = const_cast<FileNumMap&>(m_fileNumMap).find(rec);
    if (!found)
        return false;
    number = *found;
    return true;
}

std::string DataFiles::getPath(tgPlugIn::IDMFile* file) const
{
    uint32_t number;
    if (!findNumber(FileNameRec(file), number) || number == 0xFFFFFFFF)
        throw Error(tgcTurboObjectNotFound);
    return relativePath(number);
}

uint32_t DataFiles::numberFile(const FileNameRec& rec)
{
    uint32_t number;
    // A file made again under the same names takes its old number, so that
    // no data file is left behind without an owner.
    if (!findNumber(rec, number) || number == 0xFFFFFFFF) {
        number = m_nextFileNum;
        m_fileNumMap.insert(rec, number);
        ++m_nextFileNum;
    }
    createDataDir(number / m_maxFilesPerDataDir);
    return number;
}

void DataFiles::createDataDir(uint32_t dir)
{
    if (dir == 0 || m_dataDirs.count(dir))
        return;
    char name[16];
    snprintf(name, sizeof name, "d%04u", dir);
    std::string path = m_libPath + "/" + name;
    if (!isDirectory(path)) {
        Tesselgrid_4::tgDir made(path.c_str());
        try {
            made.create();
        } catch (const Tesselgrid_4::tgException&) {
            // Another client may have made it in between.
            if (!isDirectory(path))
                throw;
        }
    }
    m_dataDirs.insert(dir);
}

void DataFiles::getTimeStr(std::string& stamp)
{
    Tesselgrid_4::tgSystemTime now;
    now.getCurrentTime();
    char text[32];
    snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
             now.second);
    stamp = text;
}

std::string DataFiles::getTempFile(tgPlugIn::IDMObject* object)
{
    std::string dir = m_writePath.empty() ? m_libPath : m_writePath;
    std::string namePart;
    if (object && object->isDMFile()) {
        ObjectNames owner;
        describeFile(object, namePart, owner);
        // Beside the data file itself, so that the rename that replaces it
        // stays inside one file system.
        uint32_t number;
        if (findNumber(FileNameRec(owner, namePart), number) && number != 0xFFFFFFFF) {
            std::string relative = relativePath(number);
            size_t slash = relative.rfind('/');
            dir = slash == std::string::npos ? m_libPath : m_libPath + "/" + relative.substr(0, slash);
        }
        // The name part is a name, never a path.
        for (char& c : namePart)
            if (c == '/')
                c = '_';
    }
    if (!dir.empty() && !isDirectory(dir)) {
        Tesselgrid_4::tgDir made(dir.c_str());
        try {
            made.create();
        } catch (const Tesselgrid_4::tgException&) {
            Tesselgrid_4::tgSleep(2);
        }
        if (!isDirectory(dir))
            throw OSError(tgcTurboCannotCreateTempFile, dir.c_str());
    }
    tgCommon::ProcInfo process;
    process.setThisProcess();
    std::string stamp;
    getTimeStr(stamp);
    std::string prefix = dir.empty() ? "" : dir + "/";
    if (!namePart.empty())
        prefix += namePart + ".";
    std::string hostPid = std::string(process.getHostName()) + "." + std::to_string(process.getId()) + ".";
    std::string path;
    for (int pass = 0; pass < 3; ++pass) {
        path = prefix + hostPid + stamp + ".tmp.a";
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            path.back() = letter;
            int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                close(fd);
                return path;
            }
        }
        Tesselgrid_4::tgSleep(1);
        if (!stamp.empty())
            ++stamp[0];
    }
    path.back() = '*';
    throw OSError(tgcTurboCannotCreateTempFile, path.c_str());
}

std::string DataFiles::getCachePath(const std::string& path, const tgCommon::ProcInfo& process)
{
    return path + "." + process.getHostName() + "." + std::to_string(static_cast<long>(process.getId())) + cacheExt;
}

bool DataFiles::isCacheFile(const std::string& path, tgCommon::ProcInfo& process)
{
    size_t n = path.size();
    if (n <= cacheExtLen || path.compare(n - cacheExtLen, cacheExtLen, cacheExt) != 0)
        return false;
    size_t q = path.rfind('.', n - cacheExtLen - 1);
    if (q == std::string::npos || q + 1 >= n - cacheExtLen)
        return false;
    unsigned long pid = strtoul(path.c_str() + q + 1, nullptr, 10);
    if (pid == 0)
        return false;
    process.set("", pid);
    size_t slash = path.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t p = path.find('.', start);
    if (p != std::string::npos && p < q && q > p + 1)
        process.set(path.substr(p + 1, q - p - 1), pid);
    return true;
}

bool DataFiles::getCache(tgPlugIn::IDMFile* file, const tgCommon::ProcInfo& process, std::string& cachePath)
{
    std::string data = m_libPath + "/" + getPath(file);
    cachePath = getCachePath(data, process);
    return link(data.c_str(), cachePath.c_str()) == 0;
}

int DataFiles::getCacheStatus(tgPlugIn::IDMFile* file, const tgCommon::ProcInfo& process)
{
    // A file without a number has no data file, so no cache of it either.
    uint32_t number;
    if (!findNumber(FileNameRec(file), number) || number == 0xFFFFFFFF)
        return 0;
    std::string data = m_libPath + "/" + relativePath(number);
    struct stat info;
    nlink_t links = stat(data.c_str(), &info) == 0 ? info.st_nlink : 0;
    if (links < 2)
        return 0;
    if (links > 2)
        return 2;
    return access(getCachePath(data, process).c_str(), F_OK) == 0 ? 1 : 2;
}

void DataFiles::removeStaleCaches(const std::function<bool(const tgCommon::ProcInfo&)>& alive)
{
    std::vector<std::string> dirs = {m_libPath};
    if (DIR* top = opendir(m_libPath.c_str())) {
        while (struct dirent* entry = readdir(top)) {
            const char* name = entry->d_name;
            if (name[0] == 'd' && strlen(name) >= 5 && strspn(name + 1, "0123456789") == strlen(name) - 1 &&
                isDirectory(m_libPath + "/" + name))
                dirs.push_back(m_libPath + "/" + name);
        }
        closedir(top);
    }
    for (const std::string& dir : dirs) {
        DIR* d = opendir(dir.c_str());
        if (!d)
            continue;
        while (struct dirent* entry = readdir(d)) {
            std::string path = dir + "/" + entry->d_name;
            tgCommon::ProcInfo process;
            process.set("", static_cast<unsigned long>(-1));
            struct stat info;
            if (!isCacheFile(path, process) || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
            if (!alive(process))
                unlink(path.c_str());
        }
        closedir(d);
    }
}

}  // namespace tgDMTurbo
