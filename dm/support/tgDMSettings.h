// The environment settings of library management. Each variable is read
// once per process, on first use, with secure_getenv (so a set-user-ID
// program sees none of them); later changes of the environment are not
// seen, except where an operation documents that it reads again.
//
//   TG_USING_MVFS          versioned-file-system check: on when set and its
//                          first character is not F or f
//   TG_DM_STORAGE_SYSTEMS  storage-system classes, besides the kit's own,
//                          that a library description file may name
//                          (colon-separated class identifiers)
//   TG_DM_VC_SYSTEMS       version-control classes, besides the kit's own,
//                          that a library's "VCSystem" attribute may name
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

class __attribute__((visibility("default"))) tgDMSettings {
public:
    enum Variable : tgUInt4 { usingMVFS = 0, storageSystems = 1, vcSystems = 2, numVariables = 3 };

    // The variable's name.
    static const char* getName(Variable v);
    // Whether the variable was set when it was read.
    static bool isSet(Variable v);
    // Its value as read (empty when not set).
    static const tgString& getValue(Variable v);
    // Reads the variable again (for operations that must follow a change).
    static void refresh(Variable v);

    // The storage-system classes a library description file may name: the
    // kit's file-system and client/server systems and those listed in
    // TG_DM_STORAGE_SYSTEMS.
    static bool isAllowedStorageSystem(const char* classId);
    // The version-control classes a library may name: the kit's sample
    // system and those listed in TG_DM_VC_SYSTEMS.
    static bool isAllowedVCSystem(const char* classId);
};

}  // namespace Tesselgrid_4
