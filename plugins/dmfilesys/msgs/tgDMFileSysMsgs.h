// The message tables of the file-system back end: identifier, enumerator and
// printf format of every error (9000-9019) and information message
// (12000-12002), in identifier order, each list closed by its sentinel. The
// enumerations and the text tables are built from these lists.
#pragma once
#include <cstdint>

namespace Tesselgrid_4 {
class tgString;
}

namespace tgDMFileSys {

// clang-format off
#define TG_DMFILESYS_MSG_TABLE(X) \
    X(9000, tgcReservedDMFileName, "Invalid DMFile %s. The reserved physical file name cannot be used. Use the logical name instead.") \
    X(9001, tgcObsoleteMsg, "Obsolete.") \
    X(9002, tgcDMFileExists, "DMFile with name %s already exists for this parent.") \
    X(9003, tgcViewFileNotSupported, "The DMFileSys plug-in does not support view file. Running %s on DMFile %s failed.") \
    X(9004, tgcLibAccessDenied, "Access to library is denied for %s; need to acquire access first.") \
    X(9005, tgcLibDescFileOpenFailed, "Failed to open the library description file: %s in %s.") \
    X(9006, tgcLibExists, "Library already exists.") \
    X(9007, tgcVCSystemDefined, "Library Version Control System is already defined.") \
    X(9008, tgcLibNonSharedMode, "Unable to access library %s. Library is Opened in nonSharedMode.") \
    X(9009, tgcDestroyLocked, "Cannot destroy a locked Object, or an object with locked files.") \
    X(9010, tgcNotLockedByProcess, "Unable to release lock: file not locked by process.") \
    X(9011, tgcTempFileFailed, "Unable to create temporary file %s.") \
    X(9012, tgcLockDNotActive, "tgFSLockD is not active on machine: %s.") \
    X(9013, tgcDestroyCached, "Cannot destroy an object which has active cache which means it is in use by this or other processes.") \
    X(9014, tgcTgException, "tgException: #%d: %s.") \
    X(9015, tgcUnknownException, "Unknown exception type.") \
    X(9016, tgcCellCreateFailed, "Error in creating a cell '%s'. %s %s.") \
    X(9017, tgcNotWriteAccessible, "Cannot destroy the file or directory because it is not write accessible.") \
    X(9018, tgcInvalidMsgLength, "Received an invalid message length.") \
    X(9019, tgcDMFileSysMsgsUpperBound, "tgFileSys upper bound")

#define TG_DMFILESYS_INFO_MSG_TABLE(X) \
    X(12000, tgcLockFileDaemonUnreachable, "Lock file %s: Unable to connect to TG Lock File Daemon(tgFSLockD) on host '%s'. Check if tgFSLockD is running on the host. If the host is invalid, remove the .zellck lock file.") \
    X(12001, tgcCacheDaemonUnreachable, "%s '%s': Unable to connect to TG Lock File Daemon(tgFSLockD) on host '%s'. Check if tgFSLockD is running on the host. If the host is invalid, remove its tgcache files.") \
    X(12002, tgcDMFileSysInfoUpperBound, "tgFileSysInfo upper bound")
// clang-format on

enum tgDMFileSysMsgIds : uint32_t {
#define TG_DMFILESYS_MSG_ENUM(id, name, text) name = id,
    TG_DMFILESYS_MSG_TABLE(TG_DMFILESYS_MSG_ENUM)
#undef TG_DMFILESYS_MSG_ENUM
};

enum tgDMFileSysInfoMsgIds : uint32_t {
#define TG_DMFILESYS_MSG_ENUM(id, name, text) name = id,
    TG_DMFILESYS_INFO_MSG_TABLE(TG_DMFILESYS_MSG_ENUM)
#undef TG_DMFILESYS_MSG_ENUM
};

inline constexpr uint32_t tgcDMFileSysMsgsFirst = tgcReservedDMFileName;
inline constexpr uint32_t tgcDMFileSysInfoFirst = tgcLockFileDaemonUnreachable;

// The tables, built once; entry i holds identifier first + i.
const Tesselgrid_4::tgString* tgDMFileSysMsgs();
const Tesselgrid_4::tgString* tgDMFileSysInfoMsgs();

}  // namespace tgDMFileSys
