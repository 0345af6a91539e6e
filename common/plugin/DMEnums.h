// The enumerations that cross between the library-management library and a
// storage plug-in. They travel as their unsigned values; the library side
// keeps its own named wrappers of the same values.
#pragma once
#include <cstdint>

namespace tgPlugIn {

// How a library is opened.
enum tgLibModeEnum : uint32_t { cSharedMode = 0, cNonSharedMode = 1, cReadOnlyMode = 2 };

// The kind of library access a process asks for.
enum tgLibAccessEnum : uint32_t { cReadAccess = 0, cWriteAccess = 1 };

// The two copies a library file may have beside it: the automatic save
// ("tgAutoSave") and the critical save ("tgCriticalSave").
enum tgSaveRecoverTypeEnum : uint32_t { cAutoSave = 0, cCriticalSave = 1 };

// Who holds the edit lock of a library file.
enum tgLockStatusEnum : uint32_t {
    cNotLocked = 0,
    cLockedByCurrentProcess = 1,
    cLockedByForeignProcess = 2
};

// How deep a version-control query reaches below a container.
enum tgVCQueryDepthEnum : uint32_t {
    cCellDepth = 0,
    cViewDepth = 1,
    cCellViewDepth = 2,
    cFileDepth = 3,
    cCellViewFileDepth = 4
};

// The result of comparing two versions.
enum tgVersionCompEnum : uint32_t {
    cVersionCompEqual = 0,
    cVersionCompEarlier = 1,
    cVersionCompLater = 2,
    cVersionCompDifferentBranch = 3,
    cVersionCompIncompatible = 4
};

}  // namespace tgPlugIn
