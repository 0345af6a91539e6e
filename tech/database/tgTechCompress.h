// Compaction of the technology file of a library whose technology is not
// open: the file is read into a private database with its strings
// minimised, then written back (apply) or only measured.
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgScalarName;

class __attribute__((visibility("default"))) tgTechCompress {
public:
    // oldSize: the file's size on disk; newSize: its size after the rewrite
    // (apply), or the size a rewrite would give. 2002 for a library that is
    // not open, 2146 while its technology is open.
    static void minimizeDisk(const tgScalarName& libName, int apply, tgUInt8& oldSize, tgUInt8& newSize);
};

}  // namespace Tesselgrid_4
