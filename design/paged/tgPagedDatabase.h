// A database of object images kept in a file of its own and reached through
// one memory-mapped window: the detailed parasitics of a design live in one.
// Objects live in blocks that the block allocator places anywhere in the
// file and recycles through free lists. The file that was opened is never
// changed: the first change moves the database onto a scratch copy, and a
// save either syncs that copy in place or rewrites the database compactly,
// then renames the result onto the target. The byte layout of the file is
// described in docs/paged-database-file.md.
//
// A paged database and the design file that points into it are committed
// together (prepareCommit, then the design's own rename, then finishCommit);
// recoverCommit settles a pair left by a crash between the two. The
// protocol is described in the same document.
#pragma once

#include <map>

#include "tgDiskTOC.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgIndexArray;
class tgLongMapFile;
class tgLongMapMemoryLoc;
class tgLongMapWindow;
class tgPagedFile;
class tgPagedFreeListTbl;
class tgPagedTblLink;

// Identifies one saved state of a paged database: the time stamp of its
// last full rewrite and its change stamp. A design file records the
// generation of the paged file it was saved with.
struct tgPagedGeneration {
    tgUInt8 timeStamp = 0;
    tgUInt4 changeStamp = 0;
    bool operator==(const tgPagedGeneration& o) const
    {
        return timeStamp == o.timeStamp && changeStamp == o.changeStamp;
    }
    bool operator!=(const tgPagedGeneration& o) const { return !(*this == o); }
};

class __attribute__((visibility("default"))) tgPagedDatabase {
public:
    static constexpr tgUInt4 defaultWindowSize = 1048576;
    static constexpr tgUInt4 defaultExtentSize = 65536;
    static constexpr tgUInt4 defaultMaxDenseSize = 4096;
    static constexpr tgUInt4 maxFragmentation = 20;
    static constexpr tgUInt4 allocGranularity = 8;
    // The header: byte-order mark, id, revision, the table of contents area
    // for five entries, then the flags, change stamp and time stamp.
    static constexpr tgUInt4 headerDiskSize = 168;
    static constexpr tgUInt4 tocOffset = 8;
    static constexpr tgUInt4 tocAreaSize = 140;
    static constexpr tgUInt4 numDataItems = 5;
    static constexpr tgUInt4 changedFlag = 0x80000000u;
    // Section identifiers of the table of contents.
    static constexpr tgUInt8 flagsSection = 3;
    static constexpr tgUInt8 changeStampSection = 4;
    static constexpr tgUInt8 timeStampSection = 5;
    static constexpr tgUInt8 freeListSection = 6;
    static constexpr tgUInt8 freeListNodesSection = 7;

    // The registry of live paged databases.
    static tgPagedDatabase** dataTbl;
    static tgUInt4 size;
    static tgUInt4 numUsed;
    static tgUInt4 numDeleted;

    // Names the main file (nothing is opened) and takes a registry slot.
    tgPagedDatabase(const tgString& fileName, tgUInt4 databaseId, tgUInt4 revision, char mode);
    tgPagedDatabase(const tgPagedDatabase&) = delete;
    tgPagedDatabase& operator=(const tgPagedDatabase&) = delete;
    // A changed database removes its scratch file: unsaved changes are lost.
    virtual ~tgPagedDatabase();

    virtual tgUInt8 calcDiskSize() const;
    virtual tgUInt8 calcVMSize() const;
    // The name of a new temporary file, in the main file's directory so that
    // the scratch file can be renamed onto it. The file is created
    // exclusively (mode 0600); a name that exists is asked for again.
    virtual void getTempFile(tgString& path) = 0;

    static void minimizeStaticVM();
    void addDataTbl(tgPagedTblLink* tbl);
    void removeDataTbl(tgPagedTblLink* tbl);

    // Opens or reads the main file according to the mode (base error 3 for
    // 'a' or 'A' on a file that cannot be written).
    void open();
    void read();
    // Reads and checks the header at loc (base errors 13, 14 and 253).
    void readHeader(const tgLongMapMemoryLoc& loc, tgDiskTOC& toc);
    void writeHeader(tgLongMapFile& file, tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgLongMapMemoryLoc& tocLoc);
    void setMode(char newMode);

    // Position of offset in the window after making it cover
    // [offset, offset + length) (at least minLength bytes, never past the
    // end of the file); a range beyond the end raises base error 7.
    static tgUInt8 mapObject(tgLongMapWindow& window, tgUInt4 length, tgUInt8 offset, tgUInt4 minLength);
    tgUInt8 extendFile(tgLongMapFile& file, tgUInt8 fileSize) const;

    // Block allocation.
    tgUInt8 alloc(tgUInt4 blockSize);
    void free(tgUInt8 offset, tgUInt4 blockSize);
    tgUInt8 resize(tgUInt8 offset, tgUInt4 oldSize, tgUInt4 newSize);
    tgUInt4 findFreeList(tgUInt4 blockSize);
    tgUInt4 getFreeList(tgUInt4 blockSize);
    tgUInt8 allocFromFreeList(tgUInt4 list, tgUInt4 blockSize);
    void initFreeLists();
    void syncFreeListTbl(tgDiskTOC& toc);

    // Scratch file and saving.
    void createScratchFile();
    void copyFile(tgLongMapFile* from, tgLongMapFile* to);
    void moveWindows(tgLongMapFile* from, tgLongMapFile* to);
    // Saves to path: the own file (then the database is saved) or a copy.
    void write(const tgString& path);
    void writeAll(tgLongMapFile& file, int fresh);
    void writePagedData(tgLongMapFile& file, tgLongMapMemoryLoc& loc, int fresh);
    void sync();
    void syncDataTbls();
    bool defragmentNeeded() const;

    // The joint commit with a design file. prepareCommit writes the
    // database's present state, complete and flushed, as the pending file
    // of its own file (getPendingPath) and returns its generation, which the
    // design file records; the own file is not touched. After the design
    // file is in place, finishCommit renames the pending file onto the own
    // file: the database is then saved; when that rename fails the pending
    // file stays, finishCommit may be retried, and recoverCommit completes
    // it at the next open. abortCommit, only while the design file is not
    // yet in place, takes the pending file back as the scratch file: the
    // database stays changed and nothing on disk changed. Without changes
    // since the last save prepareCommit writes nothing and returns the
    // present generation. No change is allowed between the two halves.
    tgPagedGeneration prepareCommit();
    void finishCommit();
    void abortCommit();
    bool hasPendingCommit() const { return pendingCommit; }
    tgPagedGeneration getGeneration() const { return {timeStamp, changeStamp}; }
    static tgString getPendingPath(const tgString& path);
    // Settles the pending file of path after a crash: it replaces the file
    // when it holds the generation the design file expects (the design was
    // committed), else it is removed. Returns true when path then holds the
    // expected generation (or does not exist and none is expected). A
    // missing expectation (null) commits a pending file.
    static bool recoverCommit(const tgString& path, const tgPagedGeneration* expected);
    // The generation stored in a paged file; false when it cannot be read.
    static bool readGeneration(const tgString& path, tgPagedGeneration& generation);

    tgUInt4 getNumDataItems() const { return numDataItems; }
    tgUInt8 calcHeaderDiskSize() const { return headerDiskSize; }
    tgUInt8 calcTblsDataSize() const;

    tgLongMapWindow& getWindow() { return *window; }
    tgLongMapFile& getCurrentFile() { return *currentFile; }
    tgLongMapFile& getMainFile();
    bool hasScratchFile() const { return scratchFile != nullptr; }
    const tgString& getScratchPath() const;
    tgDiskTOC& getTOC() { return toc; }
    tgPagedFreeListTbl* getFreeListTbl() const { return freeListTbl; }
    bool isChanged() const { return (flags & changedFlag) != 0; }
    // Marks a change: the changed flag, a change-stamp step and, on the
    // first change, the scratch file.
    void markChanged();
    char getMode() const { return mode; }
    tgUInt4 getFlags() const { return flags; }
    void setFlags(tgUInt4 f) { flags = f; }
    tgUInt8 getTimeStamp() const { return timeStamp; }
    tgUInt4 getChangeStamp() const { return changeStamp; }
    tgUInt4 getChangeStep() const { return changeStep; }
    tgUInt4 getDatabaseId() const { return databaseId; }
    tgUInt4 getRevision() const { return revision; }
    tgUInt4 getOnDiskRevision() const { return onDiskRevision; }
    bool hasOldFreeListForm() const { return oldFreeListForm != 0; }
    tgUInt4 getRegistryIndex() const { return registryIndex; }
    tgUInt4 getWindowSize() const { return windowSize; }
    tgUInt4 getExtentSize() const { return extentSize; }
    void setExtentSize(tgUInt4 n) { extentSize = n; }
    tgUInt4 getNumDataTbls() const { return numTbls; }
    tgPagedTblLink* getDataTbl(tgUInt4 i) const { return tbls[i]; }

private:
    // The list of exactly blockSize bytes, or (exact false) the best fit.
    tgUInt4 lookupFreeList(tgUInt4 blockSize, bool exact);
    void dropFreeLists();
    void closeScratch(bool remove);
    // Checks a free-list section recorded in toc against the file.
    void checkSection(tgUInt4 pos, tgUInt8 fileSize) const;

    tgPagedFile* mainFile;
    tgPagedFile* scratchFile = nullptr;
    tgLongMapFile* currentFile;
    tgLongMapWindow* window;
    tgDiskTOC toc;
    tgUInt4 maxDenseSize = defaultMaxDenseSize;
    tgPagedFreeListTbl* freeListTbl = nullptr;
    tgIndexArray* denseIndex = nullptr;
    std::map<tgUInt4, tgUInt4>* sortedIndex = nullptr;
    tgPagedTblLink** tbls = nullptr;
    tgUInt4 numTbls = 0;
    tgUInt4 windowSize = defaultWindowSize;
    tgUInt4 extentSize = defaultExtentSize;
    tgUInt4 flags = 0;
    tgUInt8 timeStamp;
    tgUInt4 changeStamp;
    tgUInt2 changeStep = 1;
    tgUInt2 databaseId;
    tgUInt2 expectedId;
    tgUInt4 registryIndex = 0;
    tgUInt2 revision;
    tgUInt2 onDiskRevision;
    tgUInt4 oldFreeListForm = 0;
    char mode;
    bool pendingCommit = false;
    // The free-list block of the file before a sync rewrites the header.
    tgUInt8 previousFreeList = tgNullIndex8;
    tgUInt8 previousFreeListSize = 0;
};

}  // namespace Tesselgrid_4
