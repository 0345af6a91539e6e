#include "tgDir.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "tgException.h"

namespace Tesselgrid_4 {

unsigned tgDir::permFlags = 0777;

void tgDir::create() const
{
    if (::mkdir(path, permFlags) != 0)
        throw tgError(188, (const char*)path, (const char*)tgOSError().getMsg());
}

bool tgDir::isCWD() const
{
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return false;
    return isSameDiskFile(tgFSComponent(tgString(cwd)));
}

bool tgDir::isEmpty() const
{
    tgDirIter it(path, tgcDirIterAll);
    tgString name;
    return !it.getNext(name);
}

void tgDir::getTempDirPath(tgString& result)
{
    tgDir tmp(tgString("/tmp"));
    if (!tmp.exists())
        throw tgError(256, "/tmp does not exist.");
    result = "/tmp";
}

// ---------------------------------------------------------------- tgDirIter

tgDirIter::tgDirIter(const tgString& path, tgDirIterModeEnum mode) : tgDirIter(path, tgString(""), mode) {}

tgDirIter::tgDirIter(const tgString& path, const tgString& pattern, tgDirIterModeEnum mode)
    : dir(nullptr), pathLength(0), pattern(pattern), mode(mode)
{
    tgUInt4 len = path.getLength();
    if (len > maxPath)
        throw tgError(252, (const char*)path, int(maxPath));
    std::memcpy(pathBuf, (const char*)path, len);
    pathBuf[len] = '\0';
    pathLength = len;
    open();
}

tgDirIter::~tgDirIter()
{
    if (dir)
        ::closedir(static_cast<DIR*>(dir));
}

void tgDirIter::open()
{
    pathBuf[pathLength] = '\0';
    dir = ::opendir(pathBuf);
    if (!dir)
        throw tgError(35, (const char*)pathBuf, (const char*)tgOSError().getMsg());
}

void tgDirIter::reset()
{
    if (dir) {
        ::closedir(static_cast<DIR*>(dir));
        dir = nullptr;
    }
    open();
}

bool tgDirIter::getNext(tgString& name)
{
    while (dir) {
        struct dirent* e = ::readdir(static_cast<DIR*>(dir));
        if (!e) {
            ::closedir(static_cast<DIR*>(dir));
            dir = nullptr;
            return false;
        }
        const char* n = e->d_name;
        if (!std::strcmp(n, ".") || !std::strcmp(n, ".."))
            continue;
        if (pattern.getLength() && ::fnmatch(pattern, n, 0) != 0)
            continue;
        if (mode == tgcDirIterAll) {
            name = n;
            return true;
        }
        size_t nl = std::strlen(n);
        if (pathLength + 1 + nl > maxPath) {
            pathBuf[pathLength] = '\0';
            tgString full(pathBuf);
            full += "/";
            full += n;
            throw tgError(252, (const char*)full, int(maxPath));
        }
        pathBuf[pathLength] = '/';
        std::memcpy(pathBuf + pathLength + 1, n, nl + 1);
        struct stat st;
        bool ok = ::stat(pathBuf, &st) == 0;
        pathBuf[pathLength] = '\0';
        if (!ok)
            continue;
        bool isDirectory = S_ISDIR(st.st_mode);
        if ((mode == tgcDirIterDirs) == isDirectory) {
            name = n;
            return true;
        }
    }
    return false;
}

}  // namespace Tesselgrid_4
