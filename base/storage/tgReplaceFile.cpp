#include "tgReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tgException.h"
#include "tgProcessUtil.h"

namespace Tesselgrid_4 {

namespace {

tgString osText() { return tgOSError().getMsg(); }

// The directory part of a path ("." when it has none) and its last part.
std::string dirOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// This machine's name as it appears in the names of temporaries: no
// separators of paths or of the name's own fields.
std::string hostPart()
{
    char host[256];
    if (::gethostname(host, sizeof host) != 0)
        host[0] = '\0';
    host[sizeof host - 1] = '\0';
    std::string h(host);
    for (char& c : h)
        if (c == '/' || c == '.')
            c = '-';
    return h.empty() ? "localhost" : h;
}

// "<leaf>.tmp.<host>.": what the temporaries of a target begin with.
std::string tempPrefix(const std::string& leaf, const std::string& host) { return leaf + ".tmp." + host + "."; }

// The process that made a temporary, from the rest of its name after the
// prefix ("<pid>.<unique>"); 0 when the rest is not of that form.
unsigned parsePid(const std::string& rest)
{
    const size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 10)
        return 0;
    unsigned long pid = 0;
    for (size_t i = 0; i < dot; i++) {
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
        pid = pid * 10 + static_cast<unsigned long>(rest[i] - '0');
    }
    return pid <= 0xFFFFFFFFul ? static_cast<unsigned>(pid) : 0;
}

// Makes what was written to a directory's entries durable; file systems that
// cannot flush a directory are not an error.
void syncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

std::atomic<unsigned> s_serial{0};

}  // namespace

tgString tgReplaceFile::resolveLinks(const tgString& path)
{
    std::string p(path.getData());
    // As many links as the system follows in one path.
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), &to[0], to.size());
        if (n <= 0 || static_cast<size_t>(n) >= to.size())
            break;
        to.resize(static_cast<size_t>(n));
        p = to[0] == '/' ? to : dirOf(p) + "/" + to;
    }
    return tgString(p.c_str());
}

tgUInt4 tgReplaceFile::removeStale(const tgString& target)
{
    const std::string t(target.getData());
    const std::string dir = dirOf(t);
    const std::string prefix = tempPrefix(leafOf(t), hostPart());
    const unsigned self = static_cast<unsigned>(::getpid());
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return 0;
    tgUInt4 removed = 0;
    while (const struct dirent* e = ::readdir(d)) {
        const std::string name(e->d_name);
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const unsigned pid = parsePid(name.substr(prefix.size()));
        if (pid == 0 || pid == self)
            continue;
        bool alive = true;
        try {
            alive = tgIsProcessActive(pid);
        } catch (const tgException&) {
        }
        // A regular file only: nothing else of that name is ours to remove.
        struct stat st;
        const std::string p = dir + "/" + name;
        if (!alive && ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(p.c_str()) == 0)
            removed++;
    }
    ::closedir(d);
    return removed;
}

bool tgReplaceFile::keepOwnerAndMode(int fd, const tgString& target)
{
    struct stat st;
    if (::stat(target.getData(), &st) != 0)
        return false;
    struct stat own;
    if (::fstat(fd, &own) == 0 && (own.st_uid != st.st_uid || own.st_gid != st.st_gid)) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    // The permission bits only: set-id bits are not carried to a file that
    // may now belong to another user.
    (void)::fchmod(fd, st.st_mode & 0777);
    return true;
}

tgReplaceFile::tgReplaceFile(const tgString& target) : tgFile(tgString()), targetPath(resolveLinks(target))
{
    removeStale(targetPath);
    const std::string stem = std::string(targetPath.getData()) + ".tmp." + hostPart() + "." +
                             std::to_string(::getpid()) + ".";
    // A name no other file has: created exclusively, retried on a clash.
    for (int attempt = 0; attempt < 100; attempt++) {
        const unsigned unique = (s_serial.fetch_add(1) * 2654435761u) ^ static_cast<unsigned>(::time(nullptr)) ^
                                static_cast<unsigned>(attempt);
        const std::string name = stem + std::to_string(unique % 1000000u);
        // Created like any new file of the process: 0666 less the umask.
        const int f = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (f >= 0) {
            path = name.c_str();
            fd = f;
            mode = 'w';
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw tgError(tgcFileOpenFailed, (stem + "*").c_str(), 'w', (const char*)osText());
}

tgReplaceFile::~tgReplaceFile()
{
    if (fd != -1)
        ::close(fd);
    fd = -1;
    if (!committed && !path.isEmpty())
        ::unlink(path.getData());
}

void tgReplaceFile::commit()
{
    // The data must be on disk before the file replaces the target.
    if (::fsync(fd) != 0)
        throw tgError(tgcUnableToFlushFile, (const char*)path, (const char*)osText());
    keepOwnerAndMode(fd, targetPath);
    close();
    if (::rename(path.getData(), targetPath.getData()) != 0)
        throw tgError(tgcUnableToRenameFile, (const char*)path, (const char*)targetPath, (const char*)osText());
    committed = true;
    syncDirectory(dirOf(targetPath.getData()));
}

}  // namespace Tesselgrid_4
