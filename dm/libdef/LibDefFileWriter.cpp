#include "LibDefFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tgLibDefError.h"

namespace tgNativeLibDefPI {

namespace {

// The file a write replaces: the path itself, or what a symbolic link at
// the path names (resolved as far as it exists).
std::string targetOf(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    // A dangling link: the file it names, taken against the link's
    // directory when relative.
    char link[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0)
        return path;
    link[n] = '\0';
    if (link[0] == '/')
        return link;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(link) : path.substr(0, slash + 1) + link;
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file of its own beside target (never an existing file or link);
// -1 when none can be made.
int makeTemp(const std::string& target, std::string& tempPath)
{
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device seed;
    std::mt19937_64 random(seed() ^ static_cast<unsigned long long>(::getpid()));
    for (int attempt = 0; attempt < 64; attempt++) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%d.%016llx.tmp", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(random()));
        tempPath = dir + "." + base + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

}  // namespace

void LibDefFileWriter::write(const tgString& path, const std::string& bytes)
{
    const std::string target = targetOf(path.getData());
    std::string temp;
    const int fd = makeTemp(target, temp);
    if (fd < 0)
        throw Error(tgcLibDefCannotOpenFile, path.getData());
    bool ok = true;
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        // The replacement keeps the permission bits, and where the process
        // may, the owner and group of the file it replaces.
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (ok && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only the owner's own group may be given away; keep what is.
        }
    }
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw Error(tgcLibDefCannotOpenFile, path.getData());
    }
    // The rename itself reaches the disk with the directory.
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace tgNativeLibDefPI
