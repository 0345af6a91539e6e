// A database that lives as one file of a library: the design, technology,
// wafer and library-management data databases derive from it. It knows its
// library and the path of its file, finds its entry in the library's file
// table through its kind, and saves safely: the whole database is written
// into a temporary file in the target's own directory, flushed, and renamed
// over the target, whose directory is then flushed too; a save that fails
// at any point leaves the old file and the database as they were, and no
// temporary file behind. Save and recovery copies, reverting, compacting
// and the read-cache rules of libraries on network and versioned file
// systems are here as well.
#pragma once
#include "tgDMEnums.h"
#include "tgDatabase.h"
#include "tgString.h"

namespace Tesselgrid_4 {

class tgDMFileTbl;
class tgLibData;

class __attribute__((visibility("default"))) tgDMDatabaseFile : public tgDatabase {
public:
    // The identity of a file on disk: device, inode, size and last-write
    // time to the nanosecond. A save renames a new file into place, so a
    // rewrite by anyone changes the inode even within one clock tick.
    struct DiskStamp {
        tgUInt8 device = 0;
        tgUInt8 inode = 0;
        tgUInt8 size = 0;
        tgInt8 mtimeSec = 0;
        tgInt8 mtimeNsec = 0;
        bool valid = false;

        // The stamp of the file at path; not valid when nothing is there.
        static DiskStamp of(const tgString& path);
        bool operator==(const DiskStamp& o) const;
        bool operator!=(const DiskStamp& o) const { return !(*this == o); }
    };

    // The derived kind passes its database layout; lib and path are its
    // library and the path of its file. The database counts among the
    // library's open database files until it goes.
    tgDMDatabaseFile(tgLibData* lib, const tgString& path, tgUInt4 builtInSlots, tgUInt4 listedApart,
                     const tgUInt8* builtInIDs, tgUInt4 type, char mode);
    ~tgDMDatabaseFile() override;

    tgLibData* getLibData() const { return libData; }
    const tgString& getPath() const { return path; }

    // Opens the database from its own path.
    void open();
    using tgDatabase::open;
    // Reads the file again and drops unsaved changes.
    virtual void revert();
    using tgDatabase::revert;
    // Reads the file again in compacting mode (base error 6 for a file of
    // size zero), so that the next save writes the compact form. A database
    // with unsaved changes is not read again: it keeps them, and its next
    // save is an ordinary one.
    void minimizeDisk();
    bool isCompacting() const { return compacting; }

    // Saves to the database's entry in the library's file table (3023 with
    // the path when the library has none) or to its save-recover copy.
    void write();
    void write(tgSaveRecoverType type);
    // To an entry of a file table: its file (a database opened from one of
    // the entry's copies takes the entry's own path from then on) or its
    // copy of a type.
    void write(tgDMFileTbl* table, tgUInt4 fileIndex);
    void write(tgDMFileTbl* table, tgUInt4 fileIndex, tgSaveRecoverType type);
    // The safe write of the database to path, for the entry fileIndex;
    // saveOrRecovery: a copy, which changes neither the database's state
    // nor its recorded file identity.
    void write(tgDMFileTbl* table, tgUInt4 fileIndex, const tgString& path, int saveOrRecovery);
    using tgDatabase::write;

    // Raises the kind's own error for a missing file when fileIndex is
    // 0xFFFFFFFF.
    virtual void missingDMFileError(tgUInt4 fileIndex) const = 0;
    // The database's entry in the library's file table, 0xFFFFFFFF when the
    // library has none.
    virtual tgUInt4 getFile() const = 0;
    // Obtains library access of that kind; each success is paired with one
    // tgLibData::releaseAccess.
    virtual void getLibAccess(tgLibAccess access) = 0;

    // ---- reopening
    // Leaving mode 'r' needs a file that can be written, when it exists
    // (base error 3).
    void checkWritableForReopen() const;
    // Whether a reopen to newMode changes the database and is announced:
    // to another mode, or to 'w' again (which empties it).
    bool isReopenToAnnounce(char newMode) const { return newMode != getMode() || newMode == 'w'; }

    // ---- the file on disk
    // The identity of the file as the database last read or wrote it.
    const DiskStamp& getDiskStamp() const { return diskStamp; }
    // Records the identity of the file at the database's path now.
    void recordDiskStamp();
    // The file at the database's path is not the one the database last read
    // or wrote: another device or inode, size or last-write time (to the
    // nanosecond), or it is gone. False when no identity was recorded.
    bool isChangedOnDisk() const;

    // ---- open data of a library's entries
    // An open database of the library with unsaved changes whose file is
    // the entry (table, index) of the library or lies inside it: a file
    // (table 15), a cell view (14), a cell or view (12, 13) with their cell
    // views. Entries that hold such data are kept when storage momentarily
    // stops reporting them, so that no unsaved edit is purged with them.
    static bool holdsUnsavedEdits(tgLibData* lib, tgUInt4 table, tgUInt4 index);

    // ---- tgDatabase
    void setUpRead(const tgString& path, int& readWhole, int& useReadCache) override;
    bool getReadCache(tgString& cachePath) override;
    void releaseReadCache(const tgString& cachePath) override;
    tgUInt8 calcVMSize() const override;

protected:
    // Adds one to count, then runs reopen; when reopen fails the count is
    // taken back, so that an open that hands out no handle holds nothing.
    template <class F>
    static void addOpenReference(tgUInt4& count, F reopen)
    {
        ++count;
        try {
            reopen();
        } catch (...) {
            --count;
            throw;
        }
    }
    void setPath(const tgString& p) { path = p; }

private:
    tgLibData* libData;
    tgString path;
    DiskStamp diskStamp;
    bool compacting;
    // The library's open database files, in a chain per process.
    tgDMDatabaseFile* nextOpen;
    tgDMDatabaseFile* prevOpen;
};

}  // namespace Tesselgrid_4
