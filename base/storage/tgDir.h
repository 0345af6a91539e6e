// Directories and walks over the entries of one directory.
#pragma once

#include "tgFile.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDir : public tgFSComponent {
public:
    // Permissions of new directories (the umask applies).
    static unsigned permFlags;

    explicit tgDir(const tgString& path) : tgFSComponent(path) {}

    bool exists() const override { return isDir(); }

    // Makes the directory; the parent must exist (base error 188).
    void create() const;
    // The directory is the current working directory.
    bool isCWD() const;
    // No entry at all, hidden ones included.
    bool isEmpty() const;

    // "/tmp" (base error 256 when it is not a directory).
    static void getTempDirPath(tgString& result);
};

enum tgDirIterModeEnum {
    tgcDirIterNonDirs = 0,
    tgcDirIterDirs = 1,
    tgcDirIterAll = 2
};

class tgDirIter {
public:
    // Opens the directory (base error 35; 252 for a path of more than 4095
    // characters). The pattern is a shell wildcard pattern on entry names.
    tgDirIter(const tgString& path, tgDirIterModeEnum mode);
    tgDirIter(const tgString& path, const tgString& pattern, tgDirIterModeEnum mode);
    ~tgDirIter();
    tgDirIter(const tgDirIter&) = delete;
    tgDirIter& operator=(const tgDirIter&) = delete;

    // The next entry's name (not its path); false at the end, and from then
    // on until reset.
    bool getNext(tgString& name);
    // Starts the walk again (base error 35).
    void reset();

private:
    static constexpr tgUInt4 maxPath = 4095;

    void open();

    void* dir;
    char pathBuf[maxPath + 1];
    tgUInt4 pathLength;
    tgString pattern;
    tgDirIterModeEnum mode;
};

}  // namespace Tesselgrid_4
