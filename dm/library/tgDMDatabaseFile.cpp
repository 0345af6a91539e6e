#include "tgDMDatabaseFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgCellViewTbl.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMILink.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgLibData.h"
#include "tgLongMapFile.h"
#include "tgReplaceFile.h"

namespace Tesselgrid_4 {

namespace {

// The open database files of every library, newest first.
tgDMDatabaseFile* s_firstOpen = nullptr;

tgString osErrorText()
{
    tgString text;
    tgException::getOSErrorStr(text);
    return text;
}

// The directory part of a path ("." when it has none).
tgString dirOf(const tgString& path)
{
    const char* p = path.getData();
    const char* slash = std::strrchr(p, '/');
    if (!slash)
        return tgString(".");
    if (slash == p)
        return tgString("/");
    tgString dir;
    dir.format("%.*s", static_cast<int>(slash - p), p);
    return dir;
}

const char* leafOf(const tgString& path)
{
    const char* p = path.getData();
    const char* slash = std::strrchr(p, '/');
    return slash ? slash + 1 : p;
}

bool sameDirectory(const tgString& a, const tgString& b)
{
    struct stat sa, sb;
    return ::stat(a.getData(), &sa) == 0 && ::stat(b.getData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Makes what was written to a directory's entries durable; file systems that
// cannot flush a directory are not an error.
void syncDirectory(const tgString& dir)
{
    const int fd = ::open(dir.getData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

mode_t creationMask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// The temporary file of one save: a regular file, opened for writing without
// following links, removed again unless it was renamed into place.
class SaveTemp : public tgFile {
public:
    SaveTemp() : tgFile(tgString()), owned(false) {}
    ~SaveTemp() override { discard(); }

    // The file the plug-in made for the save.
    bool openMade(const tgString& p)
    {
        return take(p, ::open(p.getData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    }
    // A new file at p, never one that exists already.
    bool create(const tgString& p)
    {
        return take(p, ::open(p.getData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    }
    // A new file with a unique name beginning with prefix.
    bool createUnique(const tgString& prefix)
    {
        tgString p;
        p.format("%s.XXXXXX", prefix.getData());
        return take(p, ::mkostemp(p.getBuffer(), O_CLOEXEC));
    }
    // Renamed into place: the file is no longer ours to remove.
    void release() { owned = false; }
    void discard()
    {
        try {
            close();
        } catch (...) {
        }
        if (owned)
            ::unlink(path.getData());
        owned = false;
    }

private:
    bool take(const tgString& p, int f)
    {
        if (f < 0)
            return false;
        struct stat st;
        if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(f, 0) != 0) {
            ::close(f);
            return false;
        }
        path = p;
        fd = f;
        mode = 'w';
        owned = true;
        return true;
    }

    bool owned;
};

// The temporary file of a save to target, in target's own directory so that
// the rename that replaces the target is one step on one file system. The
// plug-in names the file; one it made elsewhere is replaced by a file of the
// same name beside the target and removed.
void placeTemp(const tgString& madeByPlugIn, const tgString& target, SaveTemp& temp)
{
    const tgString dir = dirOf(target);
    if (!madeByPlugIn.isEmpty() && sameDirectory(dirOf(madeByPlugIn), dir) && temp.openMade(madeByPlugIn))
        return;
    tgString beside(dir);
    beside += "/";
    beside += madeByPlugIn.isEmpty() ? leafOf(target) : leafOf(madeByPlugIn);
    if (madeByPlugIn.isEmpty() || !temp.create(beside)) {
        tgString prefix(target);
        prefix += ".tmp";
        if (!temp.createUnique(prefix)) {
            const tgString why = osErrorText();
            if (!madeByPlugIn.isEmpty())
                ::unlink(madeByPlugIn.getData());
            throw tgError(181, prefix.getData(), 'w', why.getData());
        }
    }
    if (!madeByPlugIn.isEmpty())
        ::unlink(madeByPlugIn.getData());
}

// The new file takes the target's owner, group and permission bits; a new
// target gets the permissions any new file of the process would.
void takeOwnership(SaveTemp& temp, const tgString& target)
{
    if (!tgReplaceFile::keepOwnerAndMode(temp.getDescriptor(), target))
        (void)::fchmod(temp.getDescriptor(), 0666 & ~creationMask());
}

}  // namespace

// ---------------------------------------------------------------- stamp

tgDMDatabaseFile::DiskStamp tgDMDatabaseFile::DiskStamp::of(const tgString& path)
{
    DiskStamp s;
    struct stat st;
    if (path.isEmpty() || ::stat(path.getData(), &st) != 0)
        return s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = static_cast<tgUInt8>(st.st_size);
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.valid = true;
    return s;
}

bool tgDMDatabaseFile::DiskStamp::operator==(const DiskStamp& o) const
{
    return valid == o.valid && device == o.device && inode == o.inode && size == o.size &&
           mtimeSec == o.mtimeSec && mtimeNsec == o.mtimeNsec;
}

// ---------------------------------------------------------------- life

tgDMDatabaseFile::tgDMDatabaseFile(tgLibData* lib, const tgString& path, tgUInt4 builtInSlots,
                                   tgUInt4 listedApart, const tgUInt8* builtInIDs, tgUInt4 type, char mode)
    : tgDatabase(builtInSlots, listedApart, builtInIDs, type, mode), libData(lib), path(path), compacting(false),
      nextOpen(s_firstOpen), prevOpen(nullptr)
{
    if (s_firstOpen)
        s_firstOpen->prevOpen = this;
    s_firstOpen = this;
}

tgDMDatabaseFile::~tgDMDatabaseFile()
{
    if (prevOpen)
        prevOpen->nextOpen = nextOpen;
    else
        s_firstOpen = nextOpen;
    if (nextOpen)
        nextOpen->prevOpen = prevOpen;
}

void tgDMDatabaseFile::open()
{
    tgDatabase::open(path);
    recordDiskStamp();
}

void tgDMDatabaseFile::revert()
{
    tgDatabase::revert(path);
    recordDiskStamp();
}

void tgDMDatabaseFile::minimizeDisk()
{
    tgFile file(path);
    if (file.exists() && file.getSize() == 0)
        throw tgError(6, path.getData());
    compacting = true;
    // Unsaved changes are never dropped for compaction: the database is
    // brought into memory whole, and its next save writes it all.
    if (isModified()) {
        if (isPartiallyLoaded())
            fullRead();
        return;
    }
    setExplicitMinimize(true);
    try {
        tgDatabase::revert(path);
    } catch (...) {
        setExplicitMinimize(false);
        throw;
    }
    setExplicitMinimize(false);
    recordDiskStamp();
}

void tgDMDatabaseFile::recordDiskStamp()
{
    diskStamp = DiskStamp::of(path);
    if (diskStamp.valid)
        setFileWriteTime(static_cast<time_t>(diskStamp.mtimeSec));
}

void tgDMDatabaseFile::checkWritableForReopen() const
{
    if (getMode() != 'r')
        return;
    tgFile file(getPath());
    if (file.exists() && !file.isWritable())
        throw tgError(3, getPath().getData());
}

bool tgDMDatabaseFile::isChangedOnDisk() const
{
    return diskStamp.valid && DiskStamp::of(path) != diskStamp;
}

// ---------------------------------------------------------------- writing

void tgDMDatabaseFile::write()
{
    const tgUInt4 f = getFile();
    if (f == tgNullIndex)
        throw tgDMError(tgcDMFileNotOnDisk, path.getData());
    write(static_cast<tgDMFileTbl*>(libData->getDataTbl(tgLibData::fileSlot)), f);
}

void tgDMDatabaseFile::write(tgSaveRecoverType type)
{
    const tgUInt4 f = getFile();
    if (f == tgNullIndex)
        throw tgDMError(tgcDMFileNotOnDisk, path.getData());
    write(static_cast<tgDMFileTbl*>(libData->getDataTbl(tgLibData::fileSlot)), f, type);
}

void tgDMDatabaseFile::write(tgDMFileTbl* table, tgUInt4 fileIndex)
{
    tgString filePath;
    table->getPath(fileIndex, filePath);
    if (path != filePath) {
        // A database opened from one of its entry's copies belongs to the
        // entry's own file from now on.
        try {
            tgString autoSave, criticalSave;
            table->getPath(fileIndex, tgSaveRecoverType(tgcAutoSaveType), autoSave);
            table->getPath(fileIndex, tgSaveRecoverType(tgcCriticalSaveType), criticalSave);
            if (path == autoSave || path == criticalSave)
                path = filePath;
        } catch (...) {
        }
    }
    write(table, fileIndex, filePath, 0);
}

void tgDMDatabaseFile::write(tgDMFileTbl* table, tgUInt4 fileIndex, tgSaveRecoverType type)
{
    tgString copyPath;
    table->getPath(fileIndex, type, copyPath);
    write(table, fileIndex, copyPath, 1);
}

void tgDMDatabaseFile::write(tgDMFileTbl* table, tgUInt4 fileIndex, const tgString& target, int saveOrRecovery)
{
    const bool wasModified = isModified();
    tgUInt8 size = 0, header = 0;
    SaveTemp temp;
    try {
        preWrite(target, size, header);
        tgString made;
        libData->getLink()->getTempFile(fileIndex, table->getDataType(), 1, made);
        placeTemp(made, target, temp);
    } catch (...) {
        postWrite();
        throw;
    }
    takeOwnership(temp, target);
    struct stat old;
    const bool targetExists = ::stat(target.getData(), &old) == 0;

    // A save leaves the database as it was until its file is in place.
    const SavedFileState saved(*this);
    try {
        {
            tgLongMapFile file(&temp);
            tgDatabase::write(file, 0, saveOrRecovery ? 0 : 1, size, header, saveOrRecovery ? 1 : 0);
        }
        // The data must be on disk before its name replaces the old file.
        if (::fsync(temp.getDescriptor()) != 0) {
            const tgString why = osErrorText();
            throw tgError(tgcUnableToFlushFile, temp.getPath().getData(), why.getData());
        }
        const tgUInt8 written = temp.getSize();
        temp.close();
        // A compacting save that would make the file larger keeps the old
        // one, but only while nothing was changed since the compacting read.
        if (compacting && !saveOrRecovery && !wasModified && targetExists &&
            written > static_cast<tgUInt8>(old.st_size)) {
            temp.discard();
            saved.restore(*this);
            postWrite();
            return;
        }
        if (::rename(temp.getPath().getData(), target.getData()) != 0) {
            const tgString why = osErrorText();
            throw tgError(5, temp.getPath().getData(), target.getData(), why.getData());
        }
        temp.release();
    } catch (...) {
        temp.discard();
        saved.restore(*this);
        postWrite();
        throw;
    }
    syncDirectory(dirOf(target));
    try {
        if (!saveOrRecovery) {
            // Tables not read yet are read from the new file from now on.
            resetReadFile(target);
            if (path == target)
                recordDiskStamp();
            compacting = false;
        }
    } catch (...) {
        postWrite();
        throw;
    }
    postWrite();
}

// ---------------------------------------------------------------- reading

void tgDMDatabaseFile::setUpRead(const tgString& p, int& readWhole, int& useReadCache)
{
    tgDatabase::setUpRead(p, readWhole, useReadCache);
    if (libData && libData->isReadOnlyToAll())
        useReadCache = 0;
    if (compacting || (libData && libData->isOnMVFS())) {
        readWhole = 1;
        useReadCache = 0;
    }
}

bool tgDMDatabaseFile::getReadCache(tgString& cachePath)
{
    getLibAccess(tgLibAccess(tgcReadLibAccess));
    bool found = false;
    try {
        const tgUInt4 f = getFile();
        missingDMFileError(f);
        tgDMFileTbl* files = static_cast<tgDMFileTbl*>(libData->getDataTbl(tgLibData::fileSlot));
        found = files && f != tgNullIndex && files->getCache(f, cachePath);
    } catch (...) {
        libData->releaseAccess();
        throw;
    }
    libData->releaseAccess();
    return found;
}

void tgDMDatabaseFile::releaseReadCache(const tgString& cachePath)
{
    try {
        getLibAccess(tgLibAccess(tgcReadLibAccess));
    } catch (...) {
        return;
    }
    try {
        const tgUInt4 f = getFile();
        missingDMFileError(f);
        tgDMFileTbl* files = static_cast<tgDMFileTbl*>(libData->getDataTbl(tgLibData::fileSlot));
        if (files && f != tgNullIndex)
            files->releaseCache(f, cachePath);
    } catch (...) {
    }
    try {
        libData->releaseAccess();
    } catch (...) {
    }
}

tgUInt8 tgDMDatabaseFile::calcVMSize() const
{
    return tgDatabase::calcVMSize() + sizeof(libData) + sizeof(path) + path.getLength();
}

// ---------------------------------------------------------------- open data

namespace {

// The file entry f lies in the entry (table, index) of its library.
bool fileWithin(tgLibData* lib, tgUInt4 f, tgUInt4 table, tgUInt4 index)
{
    const tgDMFileTbl* files = static_cast<const tgDMFileTbl*>(lib->getDataTbl(tgLibData::fileSlot));
    if (!files || f >= files->getNumUsed() || files->isDeleted(f))
        return false;
    if (table == tgLibData::fileSlot)
        return f == index;
    const tgUInt4 parentTable = files->getParentTable(f);
    const tgUInt4 parent = files->getParent(f);
    if (parentTable == table)
        return parent == index;
    if (parentTable != tgLibData::cellViewSlot)
        return false;
    const tgCellViewTbl* cellViews = static_cast<const tgCellViewTbl*>(lib->getDataTbl(tgLibData::cellViewSlot));
    if (!cellViews || parent >= cellViews->getNumUsed() || cellViews->isDeleted(parent))
        return false;
    if (table == tgLibData::cellSlot)
        return cellViews->getCell(parent) == index;
    if (table == tgLibData::viewSlot)
        return cellViews->getView(parent) == index;
    return false;
}

}  // namespace

bool tgDMDatabaseFile::holdsUnsavedEdits(tgLibData* lib, tgUInt4 table, tgUInt4 index)
{
    if (!lib)
        return false;
    for (tgDMDatabaseFile* d = s_firstOpen; d; d = d->nextOpen) {
        if (d->libData != lib || !d->isModified())
            continue;
        tgUInt4 f = tgNullIndex;
        {
            // The database finds its file from what the tables hold, without
            // asking the plug-in, which may be in the middle of a report.
            tgLibData::CacheOnly quiet(lib);
            try {
                f = d->getFile();
            } catch (...) {
                f = tgNullIndex;
            }
        }
        if (f != tgNullIndex && fileWithin(lib, f, table, index))
            return true;
    }
    return false;
}

}  // namespace Tesselgrid_4
