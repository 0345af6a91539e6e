// Whether paths lie on a versioned (MVFS) file system, whose database files
// are read whole instead of mapped in windows or read through a cache. The
// check is off unless TG_USING_MVFS turns it on (set, first character not F
// or f); then the mount points of "mvfs" file systems are read once from
// the mount table and a path matches when it lies at or below one of them.
// Failures to read the mount table go to the tgMVFSObserver observers.
#pragma once
#include <string>
#include <vector>

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgMVFSMgr {
public:
    // Once per process: reads the setting, and the mount table when on.
    static void init();
    // Empties the mount points, reads TG_USING_MVFS again and, when on, the
    // mount table (for tests and after setMntFilePath).
    static void reset();
    static int checkForMVFS() { return s_checkMVFSUsage; }
    // The path is a mount point or lies below one (a directory boundary
    // follows the mount point's text).
    static bool matchPath(const char* path);
    // The mount table read by the next init or reset ("/proc/mounts").
    static void setMntFilePath(const std::string& path) { s_mntFilePath = path; }
    // Appends the "mvfs" mount points of the mount table at file.
    static void buildCache(const char* file);

    static int s_checkMVFSUsage;
    static std::vector<std::string> s_mountPaths;
    static std::string s_mntFilePath;

private:
    static void readSetting();
    static int s_initDone;
};

}  // namespace Tesselgrid_4
