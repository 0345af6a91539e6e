#include "tgPagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "tgException.h"
#include "tgReplaceFile.h"

namespace Tesselgrid_4 {

namespace {

tgPagedFile::StepHook s_stepHook = nullptr;

tgString osText() { return tgOSError().getMsg(); }

}  // namespace

bool tgPagedFile::createExclusive()
{
    if (fd != -1)
        close();
    const int f = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (f < 0) {
        if (errno == EEXIST)
            return false;
        throw tgError(tgcFileNotWritable, (const char*)path);
    }
    fd = f;
    mode = 'a';
    destroyMapping();
    return true;
}

void tgPagedFile::createUnique(const tgString& prefix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::mt19937_64 random((tgUInt8(device()) << 32) ^ device() ^ tgUInt8(::getpid()));
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[7];
        for (int i = 0; i < 6; i++)
            suffix[i] = letters[random() % (sizeof(letters) - 1)];
        suffix[6] = 0;
        path.format("%s.tmp%s", (const char*)prefix, suffix);
        if (createExclusive())
            return;
    }
    throw tgError(tgcFileNotWritable, (const char*)path);
}

void tgPagedFile::syncData()
{
    step("flush");
    if (fd != -1 && ::fsync(fd) != 0)
        throw tgError(tgcFileWriteFailed, (const char*)path, (const char*)osText());
}

void tgPagedFile::takePermissionsOf(const tgString& target)
{
    if (fd == -1)
        open('a');
    // An existing file passes on its owner, group and mode as every save's.
    if (tgReplaceFile::keepOwnerAndMode(fd, target))
        return;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, mode_t(tgFile::permFlags) & ~mask) != 0)
        throw tgError(tgcFileSetAttributesFailed, (const char*)path, (const char*)osText());
}

void tgPagedFile::setStepHook(StepHook hook) { s_stepHook = hook; }

void tgPagedFile::step(const char* name)
{
    if (s_stepHook)
        s_stepHook(name);
}

tgString tgPagedFile::directoryOf(const tgString& path)
{
    const char* p = path;
    const char* slash = std::strrchr(p, '/');
    if (!slash)
        return tgString(".");
    if (slash == p)
        return tgString("/");
    tgString dir;
    dir.format("%.*s", static_cast<int>(slash - p), p);
    return dir;
}

void tgPagedFile::syncDirectoryOf(const tgString& path)
{
    const tgString dir = directoryOf(path);
    const int f = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f < 0)
        return;
    (void)::fsync(f);
    ::close(f);
}

void tgPagedFile::replace(const tgString& from, const tgString& to)
{
    step("rename");
    if (::rename(from, to) == 0) {
        syncDirectoryOf(to);
        return;
    }
    if (errno != EXDEV)
        throw tgError(tgcUnableToRenameFile, (const char*)from, (const char*)to, (const char*)osText());
    // Another file system: the copy is made whole beside the target first.
    tgPagedFile copy{tgString()};
    copy.createUnique(to);
    const tgString copyPath = copy.getPath();
    copy.close();
    try {
        step("copy");
        tgFile::copyFile(from, copyPath);
        step("rename");
        if (::rename(copyPath, to) != 0)
            throw tgError(tgcUnableToRenameFile, (const char*)copyPath, (const char*)to, (const char*)osText());
    } catch (...) {
        ::unlink(copyPath);
        throw;
    }
    syncDirectoryOf(to);
    ::unlink(from);
}

}  // namespace Tesselgrid_4
