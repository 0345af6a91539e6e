// Start-up of the base library.
#pragma once

// The process utilities used to be declared here.
#include "tgProcessUtil.h"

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

}  // namespace Tesselgrid_4

// Found by name in the loaded library by programs before anything else:
// records the kit build the program was compiled with.
extern "C" __attribute__((visibility("default"))) void tgBaseInitAppBuild(const char* buildName);
