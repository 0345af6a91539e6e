// The plug-in's mirrors of the definition files it has read, in the order
// they were first read. Reading a file makes a fresh library-side list for
// it (the previous one of that file goes) and fills the file's mirror
// anew; library-side changes reach the mirrors through the plug-in's
// observers.
#pragma once

#include <memory>
#include <vector>

#include "tgString.h"

namespace Tesselgrid_4 {
class tgLibDefList;
class tgLibDefListMem;
}  // namespace Tesselgrid_4

namespace tgPlugIn {
class ILibDefAccess;
}

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgLibDefList;
using Tesselgrid_4::tgLibDefListMem;
using Tesselgrid_4::tgString;

class tgNativeLibDefList;

class tgNativeLibDefListTbl {
public:
    tgNativeLibDefListTbl();
    ~tgNativeLibDefListTbl();
    tgNativeLibDefListTbl(const tgNativeLibDefListTbl&) = delete;
    tgNativeLibDefListTbl& operator=(const tgNativeLibDefListTbl&) = delete;

    // Reads path into a fresh library-side list: the list, or null when a
    // line of the file or of a file it includes failed (the list stays).
    // depth counts the files including this one.
    tgLibDefList* load(const tgString& path, tgPlugIn::ILibDefAccess* access, int followIncludes,
                       unsigned depth = 0);
    // The mirror of the same file as path, or null; 3519 when its
    // library-side list is gone.
    tgNativeLibDefList* findLibDefList(const tgString& path) const;
    // The mirror bound to list (else that of its file), or null.
    tgNativeLibDefList* findLibDefList(const tgLibDefList* list) const;
    // Whether a mirror of the same file as path is being read.
    bool isBeingRead(const tgString& path) const;

    // Following library-side changes: a member made, a member about to go
    // (3518 when it has no mirror), a member changed (3516, 3517), a list
    // about to go.
    void addListMem(const tgLibDefListMem* mem);
    void removeListMem(const tgLibDefListMem* mem);
    void modify(const tgLibDefListMem* mem, int kind);
    void removeList(const tgLibDefList* list);

    const std::vector<std::unique_ptr<tgNativeLibDefList>>& getLists() const { return lists; }

private:
    std::vector<std::unique_ptr<tgNativeLibDefList>> lists;
};

}  // namespace tgNativeLibDefPI
