// Small process utilities: whether a process exists, and the directory part
// of a path.
#pragma once

#include <cstddef>

namespace Tesselgrid_4 {

// Whether a process with this identifier exists on this machine. Identifier
// 0 and identifiers above INT_MAX name no single process (they would address
// process groups) and answer false. Base error 171 for an unexpected failure.
bool tgIsProcessActive(unsigned int pid);

// Writes the directory part of path into dirPath (size bytes): the text
// before the last '/', empty when that '/' is the first character, "." when
// there is none. A result that does not fit is cut to size - 1 characters;
// nothing is written when size is 0.
void tgGetDirPath(const char* path, char* dirPath, size_t size);

}  // namespace Tesselgrid_4
