// Files of a paged database that must reach the disk whole: scratch and
// temporary files made exclusively (never through an existing name or a
// symbolic link, readable by the owner only), flushed before they replace a
// target, and renamed into place with the directory flushed after, so that
// after a crash a name holds either the old file or the complete new one.
#pragma once

#include "tgLongMapFile.h"
#include "tgString.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgPagedFile : public tgLongMapFile {
public:
    // The window of a paged database moves often; its regions are not
    // written to disk one by one, since every file is flushed whole
    // (syncData) before it replaces another.
    explicit tgPagedFile(const tgString& path) : tgLongMapFile(path) { setSyncOnUnmap(false); }

    // Creates the file at its path, open for reading and writing: false when
    // the name exists (as anything, a link included); other failures raise
    // base error 3 with the path.
    bool createExclusive();
    // Creates a new file named prefix + ".tmp" + six random characters and
    // takes that path; tries other names while they exist.
    void createUnique(const tgString& prefix);
    // Takes another name for the same file (after it was renamed).
    void setPath(const tgString& newPath) { path = newPath; }
    // Writes the file's data to disk (base error 184).
    void syncData();

    // The test hook of every step of a save that writes, flushes or renames
    // a file: called with the step's name before the step; a hook that
    // throws makes the step fail, one that ends the process is a crash there.
    typedef void (*StepHook)(const char* step);
    static void setStepHook(StepHook hook);
    static void step(const char* name);

    // Flushes a directory's entries; file systems that cannot are no error.
    static void syncDirectoryOf(const tgString& path);
    // Renames from onto to and flushes the directory. Across file systems
    // the bytes are copied to a new file beside the target, flushed and
    // renamed onto it, and from is removed. The target is never removed or
    // truncated first.
    static void replace(const tgString& from, const tgString& to);
    // Gives the file the owner, group and permissions of the file it is to
    // replace (as every save does), or the permissions of a new file
    // (tgFile::permFlags less the umask) when there is none: it was made
    // readable by its owner only while it was being written.
    void takePermissionsOf(const tgString& target);
    // The directory part of path ("." when it has none).
    static tgString directoryOf(const tgString& path);
};

}  // namespace Tesselgrid_4
