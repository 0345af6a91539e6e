// File storages of mapped windows: a file whose regions are memory-mapped,
// and a file whose regions are read into memory buffers.
#pragma once

#include "tgFile.h"
#include "tgLongMapStorage.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

// The mapping state of a file, shared by the 64-bit and 32-bit mapped files:
// the file size fixed when the first live mapping was made (0 while none is
// live) and the number of regions handed out and not yet given back.
class tgFileMapping {
public:
    tgUInt8 mappedSize = 0;
    tgInt4 liveMappings = 0;
    // Regions of a writable file are written to disk when given back, unless
    // the owner flushes the whole file itself before it relies on the bytes.
    bool syncOnUnmap = true;

    // Maps the page-aligned region holding [offset, offset + size) (size 0:
    // to the mapped size), cut at the mapped size; offset and size receive
    // the region, never longer than maxLength. A failed mmap returns null with
    // raise 0; otherwise it closes the file when closeOnFailure is set and
    // raises base error 176.
    unsigned char* mapRegion(tgFile& file, tgUInt8& size, tgFileOffset& offset, int raise, bool closeOnFailure,
                             tgUInt8 maxLength = tgNullIndex8);
    // Writes back (unless read-only) and unmaps a region (base errors 178, 177).
    void unmapRegion(const tgFile& file, unsigned char* region, tgUInt8 size);
    // Truncates or extends the file (base error 179).
    static void truncate(const tgFile& file, tgUInt8 size);
};

class tgLongMapFile : public tgFile, public tgLongMapStorage {
public:
    // Mapping alignment and granularity: the system page size.
    static const tgUInt4 alignment;
    static const tgUInt4 granularity;
    // Database reads in progress in the process (kept by the database reader).
    static tgInt4 s_readCount;

    // Names the file; the caller opens it ('r', 'w' or 'a').
    explicit tgLongMapFile(const tgString& path);
    // Works on the descriptor of an open file, which stays the caller's.
    explicit tgLongMapFile(tgFile* file);
    ~tgLongMapFile() override;

    unsigned char* map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void* hint, int raise) override;
    void unmap(unsigned char* region, tgUInt8 size) override;
    tgUInt8 getFullSize() const override { return getSize(); }
    tgUInt4 getMapFailedErrorId() const override { return 176; }
    void reportMapFailedError(tgUInt8 size) const override;

    // Unmaps every window, then truncates or extends the file (base error 179).
    void setSize(tgUInt8 size);
    void initMapping(tgUInt8 needed);
    void destroyMapping() { mapping.mappedSize = 0; }
    tgUInt8 getMappableSize() const;

    tgInt4 getLiveMappings() const { return mapping.liveMappings; }
    // Set by the database core when it opens a database file for reading.
    void setSharedBuffer(int flag) { sharedBuffer = flag; }
    // Off: regions given back stay in the page cache without being written
    // to disk one by one; the owner flushes the file before relying on it.
    void setSyncOnUnmap(bool on) { mapping.syncOnUnmap = on; }

protected:
    tgFileMapping mapping;
    tgInt4 ownsDescriptor = 1;
    tgInt4 sharedBuffer = 0;
};

// Regions are read with lseek and read into a buffer instead of being
// mapped: the file's own buffer, or, while exactly one database read is in
// progress and the shared-buffer flag is set, the process-wide shared
// buffer. A buffer serves one live region at a time; a region asked for
// while its buffer is in use gets a private buffer of its own.
class tgLongMapBufferedReadFile : public tgLongMapFile {
public:
    static unsigned char* s_staticBuffer;
    static tgUInt8 s_staticBufferSize;
    // The most a region reads beyond the bytes its caller needs.
    static constexpr tgUInt8 readAheadSize = 1 << 20;

    explicit tgLongMapBufferedReadFile(const tgString& path);
    explicit tgLongMapBufferedReadFile(tgFile* file);
    ~tgLongMapBufferedReadFile() override;

    unsigned char* map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void* hint, int raise) override;
    void unmap(unsigned char* region, tgUInt8 size) override;

private:
    unsigned char* ownBuffer = nullptr;
    tgUInt8 ownCapacity = 0;
    tgUInt8 fileSize = 0;
    bool ownInUse = false;
    bool holdsShared = false;
    // Private buffers of regions whose buffer was in use (at most a few).
    struct Extra;
    Extra* extras = nullptr;
};

}  // namespace Tesselgrid_4
