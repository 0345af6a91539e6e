// Writing a library definition file safely: the new content goes into a
// temporary file beside the target, is flushed to disk and renamed over the
// target, so that a failure at any step (a full disk, a lost permission)
// leaves the earlier file as it was. The target keeps its permission bits;
// a symbolic link keeps pointing at the file it names, which is replaced.
#pragma once

#include <string>

#include "tgString.h"

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgString;

class LibDefFileWriter {
public:
    // Replaces the file at path by bytes; 3514 naming path on any failure.
    static void write(const tgString& path, const std::string& bytes);
};

}  // namespace tgNativeLibDefPI
