// Where the data of a library's files lies. A file is stored under a
// data-file number, not under its own name: number n lies at "f%09d" of n in
// the library directory when below the files-per-directory setting, else in
// data directory "d%04d" of n / setting ("d0001/f000010000"). A process that
// reads a file keeps a second name of its data file, the cache file
// "<data path>.<host>.<pid>.tgcache", so that the link count tells every
// process whether others still use the file.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "ProcInfo.h"
#include "tgDMTurboFileNameRec.h"

namespace tgPlugIn {
class IDMFile;
class IDMObject;
}

namespace tgDMTurbo {

class DataFiles {
public:
    static constexpr const char* cacheExt = ".tgcache";
    static constexpr uint32_t cacheExtLen = 8;

    void setLibPath(const std::string& libPath) { m_libPath = libPath; }
    void setWritePath(const std::string& writePath) { m_writePath = writePath; }
    void setMaxFilesPerDataDir(uint32_t max) { m_maxFilesPerDataDir = max; }
    uint32_t getMaxFilesPerDataDir() const { return m_maxFilesPerDataDir; }

    FileNumMap& getFileNumMap() { return m_fileNumMap; }
    uint32_t& nextFileNum() { return m_nextFileNum; }
    // Records a number seen for a file and keeps the next number above it.
    void noteNumber(const FileNameRec& rec, uint32_t number);

    // The path of a number relative to the library directory.
    std::string relativePath(uint32_t number) const;
    // The relative data path of a file; a file without a number raises 8019
    // (never the data of another file).
    std::string getPath(tgPlugIn::IDMFile* file) const;
    // The file's number, or false when it has none.
    bool findNumber(const FileNameRec& rec, uint32_t& number) const;
    // The number of a new file: the one its names already have, else the next
    // free one; its data directory is made.
    uint32_t numberFile(const FileNameRec& rec);
    // Makes data directory dir when it is missing (0 is the library
    // directory itself).
    void createDataDir(uint32_t dir);

    // "%d%02d%02d%02d%02d%02d" of the local time.
    static void getTimeStr(std::string& stamp);
    // A new, empty temporary file beside the data of object when it is a
    // numbered file, else in the write path (or the library directory), made
    // with exclusive creation, never through a link, readable by its owner
    // only. OSError 8018 when none can be made.
    std::string getTempFile(tgPlugIn::IDMObject* object);

    static std::string getCachePath(const std::string& path, const tgCommon::ProcInfo& process);
    static bool isCacheFile(const std::string& path, tgCommon::ProcInfo& process);
    // Links the cache file of the process to the data file: false when it
    // cannot.
    bool getCache(tgPlugIn::IDMFile* file, const tgCommon::ProcInfo& process, std::string& cachePath);
    // 0 no cache file, 1 only the process's own, 2 another process's.
    int getCacheStatus(tgPlugIn::IDMFile* file, const tgCommon::ProcInfo& process);
    // Deletes the cache files, in the library directory and in its data
    // directories, of processes that alive answers false for.
    void removeStaleCaches(const std::function<bool(const tgCommon::ProcInfo&)>& alive);

    const std::string& getLibPath() const { return m_libPath; }
    const std::set<uint32_t>& getDataDirs() const { return m_dataDirs; }

private:
    std::string m_libPath;
    std::string m_writePath;
    uint32_t m_maxFilesPerDataDir = 10000;
    uint32_t m_nextFileNum = 0;
    FileNumMap m_fileNumMap;
    std::set<uint32_t> m_dataDirs;
};

}  // namespace tgDMTurbo
