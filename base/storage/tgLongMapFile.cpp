#include "tgLongMapFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tgByteSwap.h"
#include "tgException.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

namespace {

tgUInt4 pageSize() { return static_cast<tgUInt4>(::sysconf(_SC_PAGESIZE)); }

tgString osText() { return tgOSError().getMsg(); }

tgUInt8 roundUp(tgUInt8 value, tgUInt8 step) { return (value + step - 1) / step * step; }

// Writes zeros over [from, to) of the file; returns 0 or the system's error.
int fillWithZeros(int fd, tgUInt8 from, tgUInt8 to) {
    static const unsigned char zeros[65536] = {};
    while (from < to) {
        const size_t n = static_cast<size_t>(std::min<tgUInt8>(to - from, sizeof zeros));
        const ssize_t done = ::pwrite64(fd, zeros, n, static_cast<off64_t>(from));
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (done == 0) return ENOSPC;
        from += static_cast<tgUInt8>(done);
    }
    return 0;
}

}  // namespace

const tgUInt4 tgLongMapFile::alignment = pageSize();
const tgUInt4 tgLongMapFile::granularity = pageSize();
tgInt4 tgLongMapFile::s_readCount = 0;

// ---------------------------------------------------------------- tgFileMapping

unsigned char* tgFileMapping::mapRegion(tgFile& file, tgUInt8& size, tgFileOffset& offset, int raise,
                                        bool closeOnFailure, tgUInt8 maxLength) {
    const tgUInt4 alignment = tgLongMapFile::alignment;
    const tgUInt8 start = offset & ~static_cast<tgUInt8>(alignment - 1);
    // Nothing of the file lies at or after the start: no region to hand out.
    if (start >= mappedSize) throw tgError(7, (const char*)file.getPath());
    tgUInt8 length = size == 0 ? mappedSize - start : roundUp(offset + size - start, tgLongMapFile::granularity);
    length = std::min({length, mappedSize - start, maxLength});

    int prot;
    switch (file.getMode()) {
        case 'r': prot = PROT_READ; break;
        case 'w':
        case 'a': prot = PROT_READ | PROT_WRITE; break;
        default: throw tgError(2, file.getMode());
    }
    void* p = ::mmap64(nullptr, length, prot, MAP_SHARED, file.getDescriptor(), static_cast<off64_t>(start));
    if (p == MAP_FAILED) {
        if (!raise) return nullptr;
        tgString text = osText();
        if (closeOnFailure) file.close();
        throw tgError(176, (const char*)file.getPath(), (const char*)text);
    }
    ++liveMappings;
    offset = start;
    size = length;
    return static_cast<unsigned char*>(p);
}

void tgFileMapping::unmapRegion(const tgFile& file, unsigned char* region, tgUInt8 size) {
    if (!region) return;
    if (file.getMode() != 'r' && ::msync(region, size, MS_SYNC) != 0)
        throw tgError(178, (const char*)file.getPath(), (const char*)osText());
    if (::munmap(region, size) != 0)
        throw tgError(177, (unsigned long long)(uintptr_t)region, (const char*)file.getPath(), (const char*)osText());
    if (--liveMappings <= 0) {
        liveMappings = 0;
        mappedSize = 0;
    }
}

void tgFileMapping::truncate(const tgFile& file, tgUInt8 size) {
    const int fd = file.getDescriptor();
    struct stat64 st;
    const bool known = ::fstat64(fd, &st) == 0;
    if (::ftruncate64(fd, static_cast<off64_t>(size)) != 0)
        throw tgError(179, (const char*)file.getPath(), (unsigned long long)size, (const char*)osText());
    // Space for a grown file is reserved now: pages written through a mapping
    // of a hole on a full disk would kill the process instead of failing here.
    if (known && static_cast<tgUInt8>(st.st_size) < size) {
        int err = ::posix_fallocate64(fd, st.st_size, static_cast<off64_t>(size - st.st_size));
        // Where the file system cannot reserve space, writing the new part
        // takes its blocks, and a full disk fails the write.
        if (err == EOPNOTSUPP || err == EINVAL || err == ENOSYS)
            err = fillWithZeros(fd, static_cast<tgUInt8>(st.st_size), size);
        if (err != 0) {
            (void)::ftruncate64(fd, st.st_size);
            errno = err;
            throw tgError(179, (const char*)file.getPath(), (unsigned long long)size, (const char*)osText());
        }
    }
}

// ---------------------------------------------------------------- tgLongMapFile

tgLongMapFile::tgLongMapFile(const tgString& path) : tgFile(path) {}

tgLongMapFile::tgLongMapFile(tgFile* file) : tgFile(file->getPath()), ownsDescriptor(0) {
    fd = file->getDescriptor();
    mode = file->getMode();
}

tgLongMapFile::~tgLongMapFile() {
    mapping.mappedSize = 0;
    // A borrowed descriptor stays open for its owner.
    if (!ownsDescriptor) fd = -1;
}

unsigned char* tgLongMapFile::map(tgUInt8& size, tgUInt8 /*minSize*/, tgFileOffset& offset, void* /*hint*/,
                                  int raise) {
    const tgUInt8 end = offset + size;
    if (mapping.liveMappings > 0) {
        if (end > mapping.mappedSize) throw tgError(6, (const char*)path);
    } else {
        initMapping(end);
        if (size != 0 && end > mapping.mappedSize) throw tgError(7, (const char*)path);
    }
    return mapping.mapRegion(*this, size, offset, raise, ownsDescriptor != 0);
}

void tgLongMapFile::unmap(unsigned char* region, tgUInt8 size) { mapping.unmapRegion(*this, region, size); }

void tgLongMapFile::reportMapFailedError(tgUInt8 size) const {
    tgString text;
    text.format("Failed to memory-map %d bytes.", static_cast<int>(size));
    throw tgError(176, (const char*)path, (const char*)text);
}

void tgLongMapFile::setSize(tgUInt8 size) {
    closeWindows();
    mapping.mappedSize = 0;
    tgFileMapping::truncate(*this, size);
}

void tgLongMapFile::initMapping(tgUInt8 needed) {
    mapping.mappedSize = 0;
    mapping.mappedSize = getSize();
    if (mapping.mappedSize < needed && (mode == 'w' || mode == 'a')) {
        setSize(needed);
        mapping.mappedSize = needed;
    }
}

tgUInt8 tgLongMapFile::getMappableSize() const {
    return mapping.liveMappings > 0 ? mapping.mappedSize : getSize();
}

// ---------------------------------------------------------------- tgLongMapBufferedReadFile

namespace {
bool s_staticBufferInUse = false;
}

tgUInt8 tgLongMapBufferedReadFile::s_staticBufferSize = 131072;
unsigned char* tgLongMapBufferedReadFile::s_staticBuffer =
    static_cast<unsigned char*>(tgMemory::get(tgLongMapBufferedReadFile::s_staticBufferSize));

struct tgLongMapBufferedReadFile::Extra {
    unsigned char* block;
    Extra* next;
};

tgLongMapBufferedReadFile::tgLongMapBufferedReadFile(const tgString& path) : tgLongMapFile(path) {
    fileSize = mapping.mappedSize = getSize();
}

tgLongMapBufferedReadFile::tgLongMapBufferedReadFile(tgFile* file) : tgLongMapFile(file) {
    fileSize = mapping.mappedSize = getSize();
}

tgLongMapBufferedReadFile::~tgLongMapBufferedReadFile() {
    if (ownCapacity) tgMemory::free(ownBuffer);
    if (holdsShared) s_staticBufferInUse = false;
    while (extras) {
        Extra* e = extras;
        extras = e->next;
        tgMemory::free(e->block);
        delete e;
    }
}

unsigned char* tgLongMapBufferedReadFile::map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset,
                                              void* /*hint*/, int raise) {
    // Regions are always inside the file: a window never reads past its end.
    if (offset > fileSize || size > fileSize - offset || (size == 0 && offset >= fileSize))
        throw tgError(7, (const char*)path);
    // A window offers its whole chunk (up to 128 MiB). Reading all of it would
    // read most of a large database when it is opened and defeat lazy
    // loading, so only what the caller needs is read, with a bounded
    // read-ahead; the window maps again when it moves past the region.
    if (size > readAheadSize)
        size = std::max(minSize, readAheadSize);
    const tgUInt8 start = offset & ~tgUInt8(7);
    const tgUInt8 length =
        size == 0 ? fileSize - start : std::min(tgAlignUp(offset + size - start, 8), fileSize - start);

    // One live region per buffer: the shared buffer during a single database
    // read, else the file's own buffer, else a private block.
    unsigned char** buffer;
    tgUInt8* capacity;
    tgUInt8 privateCapacity = 0;
    unsigned char* privateBlock = nullptr;
    const bool shared = sharedBuffer && s_readCount == 1 && !s_staticBufferInUse;
    if (shared) {
        buffer = &s_staticBuffer;
        capacity = &s_staticBufferSize;
    } else if (!ownInUse) {
        buffer = &ownBuffer;
        capacity = &ownCapacity;
    } else {
        buffer = &privateBlock;
        capacity = &privateCapacity;
    }
    if (*capacity < length) {
        tgUInt8 newCapacity = roundUp(length, 65536);
        *buffer = static_cast<unsigned char*>(tgMemory::resize(*buffer, newCapacity));
        *capacity = newCapacity;
    }

    auto fail = [&](bool osError) -> unsigned char* {
        if (buffer == &privateBlock) tgMemory::free(privateBlock);
        if (!raise) return nullptr;
        if (osError) throw tgOSError();
        throw tgError(7, (const char*)path);
    };
    if (::lseek64(fd, static_cast<off64_t>(start), SEEK_SET) == -1 && raise) return fail(true);
    for (tgUInt8 done = 0; done < length;) {
        ssize_t got = ::read(fd, *buffer + done, length - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(true);
        }
        // The file ended before the region: it was truncated under us.
        if (got == 0) return fail(false);
        done += static_cast<tgUInt8>(got);
    }

    if (shared) {
        s_staticBufferInUse = holdsShared = true;
    } else if (buffer == &ownBuffer) {
        ownInUse = true;
    } else {
        extras = new Extra{privateBlock, extras};
    }
    offset = start;
    size = length;
    ++mapping.liveMappings;
    return *buffer;
}

void tgLongMapBufferedReadFile::unmap(unsigned char* region, tgUInt8 /*size*/) {
    if (!region) return;
    if (region == ownBuffer && ownInUse) {
        ownInUse = false;
    } else if (region == s_staticBuffer && holdsShared) {
        s_staticBufferInUse = holdsShared = false;
    } else {
        for (Extra** link = &extras; *link; link = &(*link)->next) {
            if ((*link)->block == region) {
                Extra* e = *link;
                *link = e->next;
                tgMemory::free(e->block);
                delete e;
                break;
            }
        }
    }
    --mapping.liveMappings;
}

}  // namespace Tesselgrid_4
