// The temporary file of a save: written beside the file it replaces and
// renamed over it only once it is complete, so that a failed or killed save
// never touches the old file.
//
// The target is the file a symbolic link names (the link stays a link); the
// temporary lies in the target's directory, so that the rename is one step
// on one file system. Its name, "<target>.tmp.<host>.<pid>.<unique>", says
// which process of which machine made it: a later save to the same target
// removes what saves of dead processes of this machine left behind. A new
// target gets the permissions of any new file of the process (0666 less the
// umask); an existing one keeps its owner, group and permission bits.
#pragma once

#include "tgFile.h"

namespace Tesselgrid_4 {

class tgReplaceFile : public tgFile {
public:
    // Removes stale temporaries of target and makes a new, empty temporary
    // (open for reading and writing, never following a link; base error 181
    // when it cannot be made).
    explicit tgReplaceFile(const tgString& target);
    // Removes the temporary unless it was committed.
    ~tgReplaceFile() override;

    // The file that is replaced: target with its symbolic links followed.
    const tgString& getTargetPath() const { return targetPath; }

    // Makes the written data durable (base error 184), gives the file the
    // target's owner, group and permission bits when the target exists,
    // closes it, renames it over the target (base error 5) and makes the
    // rename durable by flushing the directory.
    void commit();

    // The file a path names after its symbolic links (the path itself when
    // it is none; a link to a missing file gives the file it would be).
    static tgString resolveLinks(const tgString& path);
    // Removes the temporaries of target that processes of this machine left
    // behind and that no longer run; returns how many.
    static tgUInt4 removeStale(const tgString& target);
    // Gives the file open at fd the owner, group and permission bits of
    // target when target exists (a saver that may not give the owner keeps
    // the group); answers whether target exists. Failures are not errors:
    // the file stays the saver's own.
    static bool keepOwnerAndMode(int fd, const tgString& target);

private:
    tgString targetPath;
    bool committed = false;
};

}  // namespace Tesselgrid_4
