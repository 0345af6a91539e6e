// The start-up of the technology library. tgTechInit checks the revisions
// the caller was built for, installs the technology observers (those of
// library management first) and, once per process, runs tgInitTechDB: the
// library-management start-up, the behaviour objects of the technology
// object types, the technology tables of each slot, the library observer,
// the technology features, the default units and the type-descendant
// entries.
#pragma once

namespace Tesselgrid_4 {

class tgBuildInfo;

__attribute__((visibility("default"))) void tgTechInit(unsigned int major, unsigned int minor);
__attribute__((visibility("default"))) void tgTechInit(unsigned int major, unsigned int minor,
                                                       unsigned int dataModelRev);
__attribute__((visibility("default"))) void tgInitTechDB();
__attribute__((visibility("default"))) void tgInitTechValidators();
// Whether tgInitTechDB has run.
__attribute__((visibility("default"))) bool tgIsTechDBInitialized();

// The build record of the library ("tgTech").
__attribute__((visibility("default"))) const tgBuildInfo& tgTechBuildInfo();

}  // namespace Tesselgrid_4
