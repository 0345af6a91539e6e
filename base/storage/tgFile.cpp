#include "tgFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tgDir.h"
#include "tgException.h"
#include "tgMemory.h"
#include "tgProcessUtil.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt4 maxPathLength = 4095;
// The buffer of copies made with read and write calls.
constexpr tgUInt8 copyBufferSize = 8 << 20;

// The system text of the current errno, as an OS error formats it.
tgString osText() {
    return tgOSError().getMsg();
}

bool statPath(const char* path, struct stat& st) { return ::stat(path, &st) == 0; }

// Removes the entries of the open directory dirFd (named dirPath in errors)
// and their subtrees. Every step works relative to a directory descriptor and
// never follows a symbolic link, so an entry swapped for a link while the
// walk runs cannot lead it out of the tree. dirFd is closed before return.
void removeEntries(int dirFd, const tgString& dirPath) {
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        tgString text = osText();
        ::close(dirFd);
        throw tgError(4, (const char*)dirPath, (const char*)text);
    }
    try {
        while (struct dirent* entry = ::readdir(dir)) {
            if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
            tgString child(dirPath);
            child += "/";
            child += entry->d_name;
            struct stat cst;
            if (::fstatat(dirFd, entry->d_name, &cst, AT_SYMLINK_NOFOLLOW) != 0)
                throw tgError(4, (const char*)child, (const char*)osText());
            if (S_ISDIR(cst.st_mode)) {
                int sub = ::openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub == -1) throw tgError(4, (const char*)child, (const char*)osText());
                removeEntries(sub, child);
                if (::unlinkat(dirFd, entry->d_name, AT_REMOVEDIR) != 0)
                    throw tgError(4, (const char*)child, (const char*)osText());
            } else if (::unlinkat(dirFd, entry->d_name, 0) != 0) {
                throw tgError(4, (const char*)child, (const char*)osText());
            }
        }
    } catch (...) {
        ::closedir(dir);
        throw;
    }
    ::closedir(dir);
}

// Removes one path, recursively for a directory; symbolic links are removed,
// never followed.
void removeTree(const tgString& path) {
    struct stat st;
    if (::lstat(path, &st) != 0) throw tgError(4, (const char*)path, (const char*)osText());
    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(path) != 0) throw tgError(4, (const char*)path, (const char*)osText());
        return;
    }
    int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd == -1) throw tgError(4, (const char*)path, (const char*)osText());
    removeEntries(fd, path);
    if (::rmdir(path) != 0) throw tgError(4, (const char*)path, (const char*)osText());
}

}  // namespace

// ---------------------------------------------------------------- tgFSComponent

tgFSComponent::tgFSComponent(const tgString& path) : path(path) {}

tgFSComponent::~tgFSComponent() = default;

bool tgFSComponent::exists() const {
    struct stat st;
    return statPath(path, st);
}

void tgFSComponent::destroy() { removeTree(path); }

void tgFSComponent::rename(const tgString& newPath) {
    if (::rename(path, newPath) != 0) throw tgError(5, (const char*)path, (const char*)newPath, (const char*)osText());
    path = newPath;
}

namespace {
bool examine(int fd, const char* path, struct stat& st) {
    return fd != -1 ? ::fstat(fd, &st) == 0 : ::stat(path, &st) == 0;
}
}  // namespace

bool tgFSComponent::isFile() const {
    struct stat st;
    return examine(fd, path, st) && S_ISREG(st.st_mode);
}

bool tgFSComponent::isDir() const {
    struct stat st;
    return examine(fd, path, st) && S_ISDIR(st.st_mode);
}

bool tgFSComponent::isReadable() const { return ::access(path, R_OK) == 0; }

bool tgFSComponent::isWritable() const { return ::access(path, W_OK) == 0; }

bool tgFSComponent::isNFSFileSystem() const {
    struct statfs fs;
    int rc = fd != -1 ? ::fstatfs(fd, &fs) : ::statfs(path, &fs);
    return rc == 0 && fs.f_type == 0x6969;
}

bool tgFSComponent::isSymbolicLink() const {
    struct stat st;
    return ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

bool tgFSComponent::isSameDiskFile(const tgFSComponent& other) const {
    if (path == other.path) return true;
    struct stat a, b;
    return statPath(path, a) && statPath(other.path, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool tgFSComponent::isOnSameDisk(const tgFSComponent& other) const {
    struct stat a, b;
    return statPath(path, a) && statPath(other.path, b) && a.st_dev == b.st_dev;
}

void tgFSComponent::getFullName(tgString& result) const {
    char resolved[PATH_MAX];
    if (tgFSComponent::exists()) {
        if (!::realpath(path, resolved)) throw tgError(180, (const char*)path, (const char*)osText());
        result = resolved;
        return;
    }
    tgUInt4 len = path.getLength();
    if (len > maxPathLength) throw tgError(227, 4096);
    tgString prefix(path);
    // Cut at the last "/" until an existing leading part is found.
    for (;;) {
        char* buf = prefix.getBuffer();
        char* slash = std::strrchr(buf, '/');
        if (!slash) break;
        *slash = '\0';
        const char* part = buf[0] ? buf : "/";
        struct stat st;
        if (statPath(part, st)) {
            if (!::realpath(part, resolved)) throw tgError(180, (const char*)path, (const char*)osText());
            result = resolved;
            if (std::strcmp(resolved, "/") != 0) result += "/";
            result += (const char*)path + (slash - buf) + 1;
            return;
        }
    }
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) throw tgError(180, (const char*)path, (const char*)osText());
    result = cwd;
    result += "/";
    result += path;
}

bool tgFSComponent::isInCWD() const {
    tgUInt4 len = path.getLength();
    tgString dirPath(len + 2);
    tgGetDirPath(path, dirPath.getBuffer(), len + 2);
    return tgDir(dirPath).isCWD();
}

tgUInt4 tgFSComponent::getRefCount() const {
    struct stat st;
    return examine(fd, path, st) ? static_cast<tgUInt4>(st.st_nlink) : 0;
}

// ---------------------------------------------------------------- tgFile

unsigned tgFile::permFlags = 0666;

tgFile::tgFile(const tgString& path) : tgFSComponent(path) {}

tgFile::~tgFile() {
    if (fd != -1) ::close(fd);
}

void tgFile::open(char newMode) {
    int flags;
    switch (newMode) {
        case 'r': flags = O_RDONLY; break;
        case 'w': flags = O_RDWR | O_CREAT | O_TRUNC; break;
        case 'a': flags = O_RDWR | O_CREAT; break;
        default: throw tgError(2, newMode);
    }
    if (fd != -1) close();
    mode = newMode;
    fd = ::open(path, flags | O_CLOEXEC, permFlags);
    if (fd == -1) throw tgError(181, (const char*)path, newMode, (const char*)osText());
}

void tgFile::close() {
    if (fd == -1) return;
    int rc = ::close(fd);
    fd = -1;
    if (rc != 0) throw tgError(182, (const char*)path, (const char*)osText());
}

void tgFile::flush() {
    if (fd != -1) ::fsync(fd);
}

tgUInt4 tgFile::read(void* buffer, tgUInt4 n) {
    ssize_t got = ::read(fd, buffer, n);
    if (got < 0) throw tgError(183, (const char*)path, (const char*)osText());
    return static_cast<tgUInt4>(got);
}

tgUInt4 tgFile::write(const void* buffer, tgUInt4 n) {
    ssize_t put = ::write(fd, buffer, n);
    if (put < 0) throw tgError(184, (const char*)path, (const char*)osText());
    return static_cast<tgUInt4>(put);
}

bool tgFile::isNonEmpty() const {
    struct stat st;
    return statPath(path, st) && st.st_size > 0;
}

namespace {
struct stat fileInfo(int fd, const tgString& path) {
    struct stat st;
    if (!examine(fd, path, st)) throw tgError(185, (const char*)path, (const char*)osText());
    return st;
}
}  // namespace

tgUInt8 tgFile::getSize() const { return static_cast<tgUInt8>(fileInfo(fd, path).st_size); }

time_t tgFile::getLastWriteTime() const { return fileInfo(fd, path).st_mtime; }

time_t tgFile::getCreateTime() const { return fileInfo(fd, path).st_ctime; }

namespace {

// Copies n bytes from in at offset done by read and write calls through a
// large buffer (for file systems, or kernels, that copy_file_range does not
// serve); the bytes copied.
tgUInt8 copyByReads(int in, int out, tgUInt8 done, tgUInt8 total, const tgString& from, const tgString& to) {
    std::unique_ptr<unsigned char, void (*)(void*)> buffer(
        static_cast<unsigned char*>(tgMemory::get(copyBufferSize)), tgMemory::free);
    while (done < total) {
        const size_t want = static_cast<size_t>(std::min<tgUInt8>(copyBufferSize, total - done));
        const ssize_t got = ::pread(in, buffer.get(), want, static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw tgError(183, (const char*)from, (const char*)osText());
        }
        if (got == 0) break;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::pwrite(out, buffer.get() + put, size_t(got - put), static_cast<off_t>(done + put));
            if (n < 0) {
                if (errno == EINTR) continue;
                throw tgError(184, (const char*)to, (const char*)osText());
            }
            put += n;
        }
        done += static_cast<tgUInt8>(got);
    }
    return done;
}

}  // namespace

void tgFile::copyFile(const tgString& from, const tgString& to) {
    tgFile source(from);
    tgFile target(to);
    source.open('r');
    target.open('w');
    const tgUInt8 total = source.getSize();
    // The kernel copies between the files (or shares their blocks) without
    // the bytes passing through this process; a file system it does not
    // serve gets read and write calls instead.
    tgUInt8 done = 0;
    bool kernelCopy = true;
    while (done < total && kernelCopy) {
        loff_t in = static_cast<loff_t>(done), out = static_cast<loff_t>(done);
        const ssize_t n = ::copy_file_range(source.fd, &in, target.fd, &out,
                                            static_cast<size_t>(std::min<tgUInt8>(total - done, 1ull << 30)), 0);
        if (n > 0) {
            done += static_cast<tgUInt8>(n);
        } else if (n == 0) {
            break;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
                   errno == ETXTBSY) {
            kernelCopy = false;
        } else {
            throw tgError(184, (const char*)to, (const char*)osText());
        }
    }
    if (!kernelCopy) done = copyByReads(source.fd, target.fd, done, total, from, to);
    if (done < total) throw tgError(183, (const char*)from, "The file became shorter while it was copied");
    // One flush for the whole copy.
    if (::fsync(target.fd) != 0) throw tgError(184, (const char*)to, (const char*)osText());
    source.close();
    target.close();
}

}  // namespace Tesselgrid_4
