// Saving a paged database: the scratch file that receives every change, the
// sync in place and the compact full rewrite, the replacement of the own
// file, and the joint commit with the design file that points into it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPagedDatabase.h"
#include "tgPagedFile.h"
#include "tgPagedFreeListTbl.h"
#include "tgPagedTblLink.h"

namespace Tesselgrid_4 {

namespace {

tgString osText() { return tgOSError().getMsg(); }

// Copies size bytes from one descriptor to another, in the kernel where the
// file systems allow it.
void copyBytes(int from, int to, tgUInt8 size, const tgString& fromPath, const tgString& toPath)
{
    off64_t in = 0, out = 0;
    while (in < off64_t(size)) {
        const size_t chunk = size - in < (1u << 30) ? size_t(size - in) : size_t(1u << 30);
        const ssize_t n = ::copy_file_range(from, &in, to, &out, chunk, 0);
        if (n > 0)
            continue;
        if (n == 0)
            throw tgError(tgcFileReadFailed, (const char*)fromPath, "the file is shorter than expected");
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            throw tgError(tgcFileWriteFailed, (const char*)toPath, (const char*)osText());
        // Plain reads and writes in chunks of the window size.
        static const size_t bufferSize = tgPagedDatabase::defaultWindowSize;
        char* buffer = new char[bufferSize];
        try {
            while (in < off64_t(size)) {
                const size_t want = size - in < bufferSize ? size_t(size - in) : bufferSize;
                const ssize_t got = ::pread(from, buffer, want, in);
                if (got <= 0)
                    throw tgError(tgcFileReadFailed, (const char*)fromPath, (const char*)osText());
                for (ssize_t done = 0; done < got;) {
                    const ssize_t put = ::pwrite(to, buffer + done, size_t(got - done), out + done);
                    if (put < 0)
                        throw tgError(tgcFileWriteFailed, (const char*)toPath, (const char*)osText());
                    done += put;
                }
                in += got;
                out += got;
            }
        } catch (...) {
            delete[] buffer;
            throw;
        }
        delete[] buffer;
    }
}

bool isSameFile(const tgString& a, const tgString& b)
{
    if (a == b)
        return true;
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

// ================================================================ scratch file

void tgPagedDatabase::createScratchFile()
{
    tgPagedFile* scratch = nullptr;
    for (int attempt = 0; attempt < 100 && !scratch; attempt++) {
        tgString name;
        getTempFile(name);
        scratch = new tgPagedFile(name);
        if (!scratch->createExclusive()) {
            delete scratch;
            scratch = nullptr;
        }
    }
    if (!scratch)
        throw tgError(tgcFileNotWritable, (const char*)mainFile->getPath());
    scratchFile = scratch;
    currentFile = scratch;
    try {
        if (oldFreeListForm) {
            writeAll(*scratch, 1);
            oldFreeListForm = 0;
        } else if (mode != 'w' && mainFile->exists() && mainFile->getSize() != 0) {
            copyFile(mainFile, scratch);
        }
    } catch (...) {
        currentFile = mainFile;
        scratchFile = nullptr;
        try {
            scratch->close();
        } catch (...) {
        }
        ::unlink(scratch->getPath());
        delete scratch;
        throw;
    }
    moveWindows(mainFile, scratch);
    mainFile->closeWindows();
    mainFile->close();
}

void tgPagedDatabase::copyFile(tgLongMapFile* from, tgLongMapFile* to)
{
    if (!from->isOpen())
        from->open('r');
    if (!to->isOpen())
        to->open('a');
    from->closeWindows();
    to->closeWindows();
    const tgUInt8 n = from->getSize();
    to->setSize(n);
    copyBytes(from->getDescriptor(), to->getDescriptor(), n, from->getPath(), to->getPath());
    to->setSwap(from->getSwap());
}

void tgPagedDatabase::moveWindows(tgLongMapFile* from, tgLongMapFile* to)
{
    while (tgLongMapWindow* w = from->getFirstWindow()) {
        w->unmap();
        w->setMapStorage(*to);
    }
}

void tgPagedDatabase::closeScratch(bool remove)
{
    try {
        scratchFile->closeWindows();
        scratchFile->close();
    } catch (...) {
    }
    if (remove)
        ::unlink(scratchFile->getPath());
}

// ================================================================ writing

void tgPagedDatabase::writePagedData(tgLongMapFile& file, tgLongMapMemoryLoc& loc, int fresh)
{
    for (tgUInt4 i = 0; i < numTbls; i++) {
        if (tbls[i])
            tbls[i]->writePagedData(file, loc, fresh);
    }
}

void tgPagedDatabase::writeAll(tgLongMapFile& file, int fresh)
{
    if (!file.isOpen())
        file.open('a');
    file.setSize(0);
    tgDiskTOC ownless;
    tgDiskTOC& into = fresh ? toc : ownless;
    if (fresh)
        timeStamp = tgUInt8(::time(nullptr));
    tgUInt8 end;
    {
        tgLongMapWindow target(file);
        tgLongMapMemoryLoc loc(&target, 0, 0), tocLoc;
        writeHeader(file, loc, into, tocLoc);
        writePagedData(file, loc, fresh);
        end = loc.offset;
        into.write(tocLoc);
    }
    file.setSize(end);
    if (fresh)
        dropFreeLists();
}

void tgPagedDatabase::syncDataTbls()
{
    const bool swapped = currentFile->getSwap() != 0;
    for (tgUInt4 i = 0; i < numTbls; i++) {
        if (tbls[i] && (swapped || tbls[i]->isPagedModified()))
            tbls[i]->syncCache();
    }
}

void tgPagedDatabase::sync()
{
    if (!freeListTbl)
        initFreeLists();
    const tgUInt4 s6 = toc.find(freeListSection);
    previousFreeList = tgNullIndex8;
    previousFreeListSize = 0;
    if (s6 != tgNullIndex && toc.getOffset(s6) != tgNullIndex8 && toc.getSize(s6) != 0) {
        previousFreeList = toc.getOffset(s6);
        previousFreeListSize = toc.getSize(s6);
    }
    tgLongMapMemoryLoc loc(window, 0, 0), tocLoc;
    writeHeader(*currentFile, loc, toc, tocLoc);
    syncDataTbls();
    syncFreeListTbl(toc);
    toc.write(tocLoc);
    // Placing the free lists changed the stamp written with the header: the
    // file carries the final one, which names this saved state.
    tgLongMapMemoryLoc stamp(window, 0, tocOffset + tocAreaSize + 4);
    stamp.writeUInt4(changeStamp);
    currentFile->setSwap(0);
    freeListTbl->downgrade(*window, windowSize);
}

bool tgPagedDatabase::defragmentNeeded() const
{
    if (!freeListTbl)
        return false;
    const tgUInt8 total = calcDiskSize();
    if (!total)
        return false;
    const tgUInt4 pct = tgUInt4((freeListTbl->getFreeBytes() + freeListTbl->calcDiskSize()) * 100 / total);
    return pct > maxFragmentation;
}

void tgPagedDatabase::write(const tgString& path)
{
    tgFile target(path);
    if (target.exists() && !target.isWritable())
        throw tgError(tgcFileNotWritable, (const char*)path);
    if (isSameFile(path, mainFile->getPath())) {
        prepareCommit();
        try {
            finishCommit();
        } catch (...) {
            abortCommit();
            throw;
        }
        return;
    }
    // Another file: written whole beside it, flushed and renamed onto it;
    // the database keeps its state.
    tgPagedFile temp{tgString()};
    temp.createUnique(path);
    try {
        tgPagedFile::step("write");
        if (scratchFile && !defragmentNeeded() && calcTblsDataSize() != 0) {
            sync();
            window->unmap();
            copyFile(scratchFile, &temp);
        } else {
            writeAll(temp, 0);
        }
        temp.takePermissionsOf(path);
        temp.syncData();
        temp.closeWindows();
        temp.close();
        tgPagedFile::replace(temp.getPath(), path);
    } catch (...) {
        ::unlink(temp.getPath());
        throw;
    }
}

// ================================================================ joint commit

tgString tgPagedDatabase::getPendingPath(const tgString& path)
{
    tgString pending;
    pending.format("%s.pending", (const char*)path);
    return pending;
}

tgPagedGeneration tgPagedDatabase::prepareCommit()
{
    if (pendingCommit)
        throw tgError(tgcInternalError, "!pendingCommit", __FILE__, __LINE__);
    const tgString& path = mainFile->getPath();
    if (!isChanged() && mainFile->exists())
        return getGeneration();
    if (mainFile->exists() && !mainFile->isWritable())
        throw tgError(tgcFileNotWritable, (const char*)path);
    tgPagedFile::step("write");
    if (scratchFile && !defragmentNeeded() && calcTblsDataSize() != 0) {
        // The scratch file, synced in place, is the new file.
        sync();
    } else {
        // A compact rewrite beside the target. Once it is written the
        // tables know their images only there: it is the scratch file from
        // then on, whatever happens to the rest of the save.
        tgPagedFile* temp = new tgPagedFile(tgString());
        try {
            temp->createUnique(path);
            writeAll(*temp, 1);
        } catch (...) {
            ::unlink(temp->getPath());
            delete temp;
            throw;
        }
        window->unmap();
        if (scratchFile) {
            moveWindows(scratchFile, mainFile);
            closeScratch(true);
            delete scratchFile;
        }
        scratchFile = temp;
        flags |= changedFlag;
        window->setMapStorage(*scratchFile);
        currentFile = scratchFile;
        mainFile->closeWindows();
        mainFile->close();
    }
    // Flushed, closed and renamed to the pending name; on a failure the
    // scratch file is taken up again where it is.
    const tgString pending = getPendingPath(path);
    try {
        window->unmap();
        scratchFile->takePermissionsOf(path);
        scratchFile->syncData();
        scratchFile->closeWindows();
        scratchFile->close();
        tgPagedFile::replace(scratchFile->getPath(), pending);
    } catch (...) {
        if (!scratchFile->isOpen())
            scratchFile->open('a');
        throw;
    }
    scratchFile->setPath(pending);
    window->setMapStorage(*mainFile);
    mainFile->closeWindows();
    mainFile->close();
    pendingCommit = true;
    return getGeneration();
}

void tgPagedDatabase::finishCommit()
{
    if (!pendingCommit)
        return;
    const tgString& path = mainFile->getPath();
    tgPagedFile::replace(scratchFile->getPath(), path);
    delete scratchFile;
    scratchFile = nullptr;
    pendingCommit = false;
    currentFile = mainFile;
    if (mode == 'w')
        mode = 'a';
    mainFile->open(mode == 'r' ? 'r' : 'a');
    flags &= ~changedFlag;
}

void tgPagedDatabase::abortCommit()
{
    if (!pendingCommit)
        return;
    pendingCommit = false;
    // The pending file goes back to a name of its own: a later recovery
    // would otherwise take it for a half-made commit and remove it.
    tgPagedFile spare{tgString()};
    spare.createUnique(mainFile->getPath());
    spare.close();
    if (::rename(scratchFile->getPath(), spare.getPath()) == 0)
        scratchFile->setPath(spare.getPath());
    else
        ::unlink(spare.getPath());
    scratchFile->open('a');
    window->setMapStorage(*scratchFile);
    currentFile = scratchFile;
    flags |= changedFlag;
}

bool tgPagedDatabase::readGeneration(const tgString& path, tgPagedGeneration& generation)
{
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char header[headerDiskSize];
    const ssize_t n = ::pread(fd, header, sizeof(header), 0);
    ::close(fd);
    if (n != ssize_t(sizeof(header)))
        return false;
    tgUInt4 mark, stamp;
    tgUInt8 time;
    std::memcpy(&mark, header, 4);
    std::memcpy(&stamp, header + tocOffset + tocAreaSize + 4, 4);
    std::memcpy(&time, header + headerDiskSize - 8, 8);
    if (mark == 0x67452301u) {
        stamp = __builtin_bswap32(stamp);
        time = __builtin_bswap64(time);
    } else if (mark != 0x01234567u) {
        return false;
    }
    generation.timeStamp = time;
    generation.changeStamp = stamp;
    return true;
}

bool tgPagedDatabase::recoverCommit(const tgString& path, const tgPagedGeneration* expected)
{
    const tgString pending = getPendingPath(path);
    struct stat st;
    if (::lstat(pending, &st) == 0) {
        tgPagedGeneration found;
        if (S_ISREG(st.st_mode) && readGeneration(pending, found) && (!expected || found == *expected)) {
            tgPagedFile::replace(pending, path);
        } else {
            ::unlink(pending);
            tgPagedFile::syncDirectoryOf(path);
        }
    }
    if (!expected)
        return true;
    tgPagedGeneration present;
    return readGeneration(path, present) && present == *expected;
}

}  // namespace Tesselgrid_4
