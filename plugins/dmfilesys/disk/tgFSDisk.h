// The back end's calls to the file system, made safe for directories that
// other users and other processes share: files are created exclusively and
// never through a symbolic link, small files are replaced whole by a rename,
// and directory trees are removed without following links and only inside
// the library. Failures are base errors naming the path and the system's
// reason.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace tgDMFileSys {

class tgFSDisk {
public:
    enum EntryKind { cAnyEntry, cDirsOnly, cNonDirsOnly };

    // stat (following links).
    static bool isFile(const std::string& path);
    static bool isDir(const std::string& path);
    static bool exists(const std::string& path);
    // access(W_OK).
    static bool isWritable(const std::string& path);
    // Hard links of the path (following links); 0 when it cannot be
    // examined.
    static uint32_t linkCount(const std::string& path);
    // A directory with no entries; false when it cannot be read.
    static bool isEmptyDir(const std::string& path);

    // Makes one directory (base error 188); error receives the system's
    // error number when given.
    static void makeDir(const std::string& path, int* error = nullptr);
    // Makes an empty regular file without following a link at path. An
    // existing regular file is left as it is (adopted) when adopt is set and
    // truncated otherwise; anything else at path is base error 181.
    static void createFile(const std::string& path, bool adopt);
    // Creates path exclusively (O_EXCL, never through a link) with mode
    // (the umask applies); the open descriptor, or -1 with errno set.
    static int createExclusive(const std::string& path, mode_t mode);
    // Replaces the file at path by text: written to a new file in the same
    // directory, flushed, then renamed over path, so that readers see the
    // old or the new content and a failure leaves the old file. Mode 0666
    // less the umask (base errors 181, 184, 5).
    static void replaceFile(const std::string& path, const std::string& text);
    // Reads at most maxBytes; false when the file cannot be read.
    static bool readFile(const std::string& path, size_t maxBytes, std::string& text);
    // Removes a regular file or link (never a directory); false when
    // nothing was removed.
    static bool removeFile(const std::string& path);
    // One rename (base error 5).
    static void rename(const std::string& from, const std::string& to);
    // Removes path and, for a directory, everything in it, without
    // following symbolic links: a link is removed itself. The real location
    // of path's parent must lie inside root (base error 4 otherwise).
    static void removeTree(const std::string& root, const std::string& path);

    // Calls visit(name) for the entries of a directory in the system's
    // order ("." and ".." skipped). Base error 35 when the directory cannot
    // be opened, 252 for a path longer than 4095 characters.
    static void listDir(const std::string& path, EntryKind kind, const std::function<void(const char*)>& visit);

    // The text of errno.
    static std::string osText(int error);
};

}  // namespace tgDMFileSys
