// Start-up of the base library and three small process utilities.
#ifndef TG_BASEINIT_H
#define TG_BASEINIT_H

#include <cstddef>

namespace Tesselgrid_4 {

// Checks the revisions the caller was built for (base errors 1, 132, 138,
// 147, 148), installs the observer dispatchers of the base types and, once
// per process, starts the base database machinery (tgInitBaseDB).
void tgBaseInit(unsigned int major, unsigned int minor);
void tgBaseInit(unsigned int major, unsigned int minor, unsigned int dataModelRev);

// The once-per-process start-up: lock resources, memory reserve, data page
// manager, behaviour objects of the base types, keyword tables, descendant
// table, the session's slots. It counts as done only when every step
// succeeded, so a failed start-up is tried again by the next call.
void tgInitBaseDB();
// Whether tgInitBaseDB has completed.
bool tgIsBaseDBInitialized();

// Installs the observer dispatchers of the base object types for the
// observer generation of a minor revision.
void tgInitBaseObservers(unsigned int minor);

// Fills the base rows of the abstract-type descendant table.
void tgInitBaseValidators();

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

// Found by name in the loaded library by programs before anything else:
// records the kit build the program was compiled with.
extern "C" __attribute__((visibility("default"))) void tgBaseInitAppBuild(const char* buildName);

#endif
