// The start-up of library management. tgDMInit checks the revisions the
// caller was built for, installs the library-management observer
// dispatchers for its revision (on every call) and, once per process, runs
// tgInitDMDB: the base start-up, the behaviour objects of the thirteen
// library-management object types, the session tables, the start-up hooks
// of the library database kinds and the type-descendant entries.
#pragma once
namespace Tesselgrid_4 {

class tgBuildInfo;

void tgDMInit(unsigned int major, unsigned int minor);
void tgDMInit(unsigned int major, unsigned int minor, unsigned int dataModelRev);
void tgInitDMDB();
void tgInitDMValidators();
// Whether tgInitDMDB has run.
bool tgIsDMDBInitialized();

// The build record of the library ("tgDM").
const tgBuildInfo& tgDMBuildInfo();

}  // namespace Tesselgrid_4
