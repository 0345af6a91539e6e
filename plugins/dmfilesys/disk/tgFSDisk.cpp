#include "tgFSDisk.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgException.h"

namespace tgDMFileSys {

using Tesselgrid_4::tgError;

namespace {

constexpr size_t maxPathLength = 4095;

mode_t currentUmask()
{
    // umask can only be read by setting it; put it straight back.
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

std::string realDir(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string out = resolved;
    free(resolved);
    return out;
}

std::string parentOf(const std::string& path)
{
    size_t slash = path.find_last_not_of('/');
    if (slash == std::string::npos)
        return "/";
    slash = path.rfind('/', slash);
    if (slash == std::string::npos)
        return ".";
    size_t end = path.find_last_not_of('/', slash);
    return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

bool isInside(const std::string& inner, const std::string& root)
{
    if (inner.empty() || root.empty())
        return false;
    if (root == "/")
        return true;
    return inner == root || (inner.size() > root.size() && inner.compare(0, root.size(), root) == 0 &&
                             inner[root.size()] == '/');
}

[[noreturn]] void removeFailed(const std::string& path, int error)
{
    throw tgError(Tesselgrid_4::tgcUnableToRemoveFile, path.c_str(), tgFSDisk::osText(error).c_str());
}

// Empties the directory open at dirFd and removes it from parentFd.
void removeAt(int parentFd, const char* name, const std::string& path, int depth)
{
    struct stat info;
    if (fstatat(parentFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return;
        removeFailed(path, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        if (unlinkat(parentFd, name, 0) != 0 && errno != ENOENT)
            removeFailed(path, errno);
        return;
    }
    if (depth > 256)
        removeFailed(path, ELOOP);
    int dirFd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        removeFailed(path, errno);
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        int error = errno;
        close(dirFd);
        removeFailed(path, error);
    }
    try {
        for (;;) {
            errno = 0;
            dirent* entry = readdir(dir);
            if (!entry) {
                if (errno != 0)
                    removeFailed(path, errno);
                break;
            }
            if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
                continue;
            removeAt(dirfd(dir), entry->d_name, path + "/" + entry->d_name, depth + 1);
        }
    } catch (...) {
        closedir(dir);
        throw;
    }
    closedir(dir);
    if (unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
        removeFailed(path, errno);
}

}  // namespace

std::string tgFSDisk::osText(int error)
{
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

bool tgFSDisk::isFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool tgFSDisk::isDir(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool tgFSDisk::exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool tgFSDisk::isWritable(const std::string& path)
{
    return access(path.c_str(), W_OK) == 0;
}

uint32_t tgFSDisk::linkCount(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return 0;
    return static_cast<uint32_t>(info.st_nlink);
}

bool tgFSDisk::isEmptyDir(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    bool empty = true;
    while (dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

void tgFSDisk::makeDir(const std::string& path, int* error)
{
    if (mkdir(path.c_str(), 0777) != 0) {
        int failure = errno;
        if (error)
            *error = failure;
        throw tgError(Tesselgrid_4::tgcDirCreateFailed, path.c_str(), osText(failure).c_str());
    }
}

int tgFSDisk::createExclusive(const std::string& path, mode_t mode)
{
    return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

void tgFSDisk::createFile(const std::string& path, bool adopt)
{
    int fd = createExclusive(path, 0666);
    if (fd < 0 && errno == EEXIST) {
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            if (adopt)
                return;
            fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        } else {
            errno = EEXIST;
        }
    }
    if (fd < 0)
        throw tgError(Tesselgrid_4::tgcFileOpenFailed, path.c_str(), 'w', osText(errno).c_str());
    close(fd);
}

void tgFSDisk::replaceFile(const std::string& path, const std::string& text)
{
    std::string tempPath = path + ".XXXXXX";
    int fd = mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        throw tgError(Tesselgrid_4::tgcFileOpenFailed, path.c_str(), 'w', osText(errno).c_str());
    int error = 0;
    if (fchmod(fd, 0666 & ~currentUmask()) != 0)
        error = errno;
    const char* p = text.data();
    size_t left = text.size();
    while (!error && left > 0) {
        ssize_t written = write(fd, p, left);
        if (written < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        p += written;
        left -= static_cast<size_t>(written);
    }
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (error) {
        unlink(tempPath.c_str());
        throw tgError(Tesselgrid_4::tgcFileWriteFailed, path.c_str(), osText(error).c_str());
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = errno;
        unlink(tempPath.c_str());
        throw tgError(Tesselgrid_4::tgcUnableToRenameFile, tempPath.c_str(), path.c_str(), osText(error).c_str());
    }
}

bool tgFSDisk::readFile(const std::string& path, size_t maxBytes, std::string& text)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    char buffer[4096];
    bool ok = true;
    while (text.size() < maxBytes) {
        size_t want = maxBytes - text.size();
        ssize_t got = read(fd, buffer, want < sizeof buffer ? want : sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return ok;
}

bool tgFSDisk::removeFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

void tgFSDisk::rename(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw tgError(Tesselgrid_4::tgcUnableToRenameFile, from.c_str(), to.c_str(), osText(errno).c_str());
}

void tgFSDisk::removeTree(const std::string& root, const std::string& path)
{
    std::string realRoot = realDir(root);
    std::string parent = parentOf(path);
    std::string realParent = realDir(parent);
    if (!isInside(realParent, realRoot))
        removeFailed(path, EPERM);
    size_t nameStart = path.find_last_not_of('/');
    if (nameStart == std::string::npos)
        removeFailed(path, EINVAL);
    std::string name = path.substr(0, nameStart + 1);
    size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        removeFailed(path, EINVAL);
    int parentFd = open(realParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        removeFailed(path, errno);
    try {
        removeAt(parentFd, name.c_str(), path, 0);
    } catch (...) {
        close(parentFd);
        throw;
    }
    close(parentFd);
}

void tgFSDisk::listDir(const std::string& path, EntryKind kind, const std::function<void(const char*)>& visit)
{
    if (path.size() > maxPathLength)
        throw tgError(Tesselgrid_4::tgcFileSystemPathLengthAboveLimit, path.c_str(), static_cast<int>(maxPathLength));
    DIR* dir = opendir(path.c_str());
    if (!dir)
        throw tgError(Tesselgrid_4::tgcUnableToOpenDir, path.c_str(), osText(errno).c_str());
    try {
        while (dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
                continue;
            if (kind != cAnyEntry) {
                bool isDirEntry;
                if (entry->d_type == DT_DIR) {
                    isDirEntry = true;
                } else if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) {
                    isDirEntry = false;
                } else {
                    // Links and file systems without entry types: ask.
                    struct stat info;
                    if (fstatat(dirfd(dir), name, &info, 0) != 0)
                        continue;
                    isDirEntry = S_ISDIR(info.st_mode);
                }
                if (isDirEntry != (kind == cDirsOnly))
                    continue;
            }
            visit(name);
        }
    } catch (...) {
        closedir(dir);
        throw;
    }
    closedir(dir);
}

}  // namespace tgDMFileSys
