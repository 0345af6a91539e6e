// The start-up of the design library. tgDesignInit checks the revisions the
// caller was built for, installs the design observers (those of technology
// and library management first) and runs tgInitDesignDB: the technology,
// library-management and base start-up, the behaviour objects of the 157
// design object types, the design tables this build holds (properties, groups,
// values, constraints and their definitions, features), the generic-role
// row of design databases, the library observer, the design features and
// the design rows of the abstract-type membership matrix. tgInitDesignDB counts
// as done only once it has succeeded: a start-up that fails is tried again
// by the next call.
#pragma once

namespace Tesselgrid_4 {

class tgBuildInfo;

__attribute__((visibility("default"))) void tgDesignInit(unsigned int major, unsigned int minor);
__attribute__((visibility("default"))) void tgDesignInit(unsigned int major, unsigned int minor,
                                                         unsigned int dataModelRev);
__attribute__((visibility("default"))) void tgInitDesignDB();
// Writes the design library's rows of the abstract-type membership matrix.
__attribute__((visibility("default"))) void tgInitDesignValidators();
// Whether tgInitDesignDB has run to its end.
__attribute__((visibility("default"))) bool tgIsDesignDBInitialized();

// The build record of the library ("tgDesign").
__attribute__((visibility("default"))) const tgBuildInfo& tgDesignBuildInfo();

}  // namespace Tesselgrid_4

// Records the application's build name (nothing else is started).
extern "C" __attribute__((visibility("default"))) void tgInitAppBuild(const char* buildName);
