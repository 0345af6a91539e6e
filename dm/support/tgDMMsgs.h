// The library-management message table: identifier, enumeration member and
// printf-style format of every message of libtgDM, in identifier order. The
// enumeration and the text table are both built from this one list; the
// last entry is the table's end marker and is never raised.
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// clang-format off
#define TG_DM_MSG_TABLE(X) \
    X(3000, tgcInvalidLib, "Tesselgrid expected a library object but a %s object was passed.") \
    X(3001, tgcNotLibDatabase, "Database is not a library database.") \
    X(3002, tgcLibExists, "Library named %s exists.") \
    X(3003, tgcLibNotFound, "Library %s not found.") \
    X(3004, tgcCellNotFound, "Cell %s not found.") \
    X(3005, tgcViewNotFound, "View %s not found.") \
    X(3006, tgcCannotCreateLib, "Unable to create library %s at path %s: %s.") \
    X(3007, tgcCannotOpenLib, "Unable to open library %s at path %s: %s.") \
    X(3008, tgcInvalidLibDataTypeName, "Invalid LibDataType name.") \
    X(3009, tgcInvalidDMObject, "Invalid DM object.") \
    X(3010, tgcInvalidDMContainer, "Tesselgrid expected an tgDMContainer object but an %s object was passed.") \
    X(3011, tgcInvalidCell, "Tesselgrid expected an tgCell object but an %s object was passed.") \
    X(3012, tgcInvalidView, "Tesselgrid expected an tgView object but an %s object was passed.") \
    X(3013, tgcInvalidViewType, "Tesselgrid expected an tgViewType object but an %s object was passed.") \
    X(3014, tgcViewTypeExists, "ViewType %s already exists.") \
    X(3015, tgcInvalidReservedViewTypeName, "Invalid reservedViewType name.") \
    X(3016, tgcInvalidCellView, "Tesselgrid expected an tgCellView object but an %s object was passed.") \
    X(3017, tgcCellViewNotInSameLib, "Cell and view must be in the same library.") \
    X(3018, tgcCellViewExists, "A cellView with cell name \"%s\" and view name \"%s\" already exists with viewType \"%s\".") \
    X(3019, tgcSetViewFileExists, "Cannot setView with viewType  \"%s\" on cellView because a file with that viewType already exists in this cellView.") \
    X(3020, tgcSetViewCannotLockPrimary, "Cannot lock primary file in order to set view on cellView.") \
    X(3021, tgcInvalidDMFile, "Tesselgrid expected an tgDMFile object but an %s was passed.") \
    X(3022, tgcDMFileExists, "DMFile with name %s already exists for this parent.") \
    X(3023, tgcDMFileNotOnDisk, "DMFile '%s' does not exist on disk.") \
    X(3024, tgcCannotCreateDMFile, "Cannot create DMFile.") \
    X(3025, tgcCannotLockFollower, "Locking of follower DMFile is not permitted.") \
    X(3026, tgcCannotUnlockFollower, "Unlocking of follower DMFile is not permitted.") \
    X(3027, tgcCannotSetLeaderOnLocked, "Cannot set leader on locked DMFile.") \
    X(3028, tgcInvalidLibAccessName, "Invalid libAccess name.") \
    X(3029, tgcInvalidLibModeName, "Invalid libMode name.") \
    X(3030, tgcObsoleteLibDefSyntax, "OBSOLETE : Syntax error in libDefFile: %s.") \
    X(3031, tgcObsoleteLibDefInclude, "OBSOLETE : LibDefFile cannot read INCLUDE file: %s.") \
    X(3032, tgcLibDefRecursiveRef, "LibDefFile recursive libDefRef in list: %s.") \
    X(3033, tgcObsoleteLibDefCommand, "OBSOLETE : LibDefFile invalid command.") \
    X(3034, tgcObsoleteLibDefLibName, "OBSOLETE : LibDefFile missing lib-name.") \
    X(3035, tgcObsoleteLibDefLibPath, "OBSOLETE : LibDefFile missing lib-path.") \
    X(3036, tgcObsoleteLibDefAttrName, "OBSOLETE : LibDefFile missing attr-name.") \
    X(3037, tgcObsoleteLibDefAttrVal, "OBSOLETE : LibDefFile missing attr-val.") \
    X(3038, tgcObsoleteLibDefIncludePath, "OBSOLETE : LibDefFile missing include-path.") \
    X(3039, tgcObsoleteLibDefMultiple, "OBSOLETE : Multiple definitions for the library with the name of: %s.") \
    X(3040, tgcObsoleteLibDefOpen, "OBSOLETE : Failed to open lib definition file: %s.") \
    X(3041, tgcCannotAccessDMSystem, "Could not access DMSystem plug-in for %s, library %s: #%d: %s.") \
    X(3042, tgcPlugInException, "Received exception from %s plug-in when accessing library %s: #%d: %s.") \
    X(3043, tgcMultiLevelFollowers, "Cannot have multiple levels of follower DMFiles from a leader.") \
    X(3044, tgcPrimaryCannotFollow, "Cannot set a primary DMFile to be a follower DMFile.") \
    X(3045, tgcLeaderFollowerParent, "Leader DMFile and follower DMFile must have the same parent.") \
    X(3046, tgcNoLockingInterface, "Locking interface not available for plugIn %s, library %s.") \
    X(3047, tgcInvalidVCCapName, "Invalid Version Control Capability name.") \
    X(3048, tgcInvalidVersionCompName, "Invalid Version Comparison name.") \
    X(3049, tgcInvalidVCOperationName, "Invalid Version Control Operation name.") \
    X(3050, tgcInvalidVCMessageTypeName, "Invalid Version Control Message Type name.") \
    X(3051, tgcInvalidVCObserverResultName, "Invalid Version Control Callback Result name.") \
    X(3052, tgcInvalidVCQueryDepthName, "Invalid Version Control Query Depth name.") \
    X(3053, tgcNoVCSystem, "Version Control System not Installed for library %s.") \
    X(3054, tgcCannotUpgradeAccess, "Library %s: cannot upgrade library access from read to write.") \
    X(3055, tgcCannotReleaseAccess, "Unable to release access: library %s is not being accessed.") \
    X(3056, tgcNoTransaction, "Library %s has no transaction.") \
    X(3057, tgcAccessDenied, "Access to library is denied for %s; need to acquire access first.") \
    X(3058, tgcLibAlreadyOpen, "Unable to open library %s again; it is already opened.") \
    X(3059, tgcInvalidLibName, "Invalid library name %s.") \
    X(3060, tgcLibNameMismatch, "Specified library name %s does not match with the library that exists at path %s, which is named %s.") \
    X(3061, tgcInvalidLibDefList, "Tesselgrid expected an tgLibDefList object but an %s object was passed.") \
    X(3062, tgcInvalidLibDefListMem, "Tesselgrid expected an tgLibDefListMem object but an %s object was passed.") \
    X(3063, tgcMoveAfterOtherList, "Cannot move after a list member object in a different libDefList.") \
    X(3064, tgcFollowingMemberOtherList, "The following member object has to be in the same libDefList.") \
    X(3065, tgcLibDefExists, "The libDef object of the name %s already exists in the list.") \
    X(3066, tgcLibDefListRefExists, "The reference to the libDefList at path %s already exists in the list.") \
    X(3067, tgcInvalidLibDefListMode, "Undefined libDefList mode: %c.") \
    X(3068, tgcLibDefFileNotWritable, "The file at path %s for libDefList object is not writable.") \
    X(3069, tgcLibDefFileNotReadable, "The file at path %s for libDefList object is not readable.") \
    X(3070, tgcSaveReadOnlyLibDefList, "Attempt to save a read-only libDefList.") \
    X(3071, tgcCannotOpenLibDescFile, "Failed to open the library description file: %s.") \
    X(3072, tgcInvalidTransTypeName, "Invalid transType name.") \
    X(3073, tgcInvalidDMDataTypeName, "Invalid DMDataType name.") \
    X(3074, tgcInvalidDMDataMode, "Attempt to open or reopen DMData with an undefined access mode: %c.") \
    X(3075, tgcInvalidDMDataObject, "Invalid DMData.") \
    X(3076, tgcNotDMDataDatabase, "Database is not a DMData database.") \
    X(3077, tgcInvalidDMData, "Tesselgrid expected an tgDMData object but an %s object was passed.") \
    X(3078, tgcDMDataFileMissing, "Open of DMData for %s failed - database file does not exist on disk.") \
    X(3079, tgcCannotLockDMData, "Unable to lock DMData database file.") \
    X(3080, tgcOpenPurgingDMData, "Attempt to open a DMData that is being purged.") \
    X(3081, tgcClosePurgingDMData, "Attempt to close a DMData that is being purged.") \
    X(3082, tgcPurgePurgingDMData, "Attempt to purge a DMData that is being purged.") \
    X(3083, tgcSaveReadOnlyDMData, "Attempt to save a read-only DMData.") \
    X(3084, tgcDestroyOpenDMData, "Cannot destroy an tgDMData which is open.") \
    X(3085, tgcDestroyMissingDMData, "Destroy of tgDMData object failed because it does not exist.") \
    X(3086, tgcNoReadAccessForDMData, "Cannot obtain read access for library %s to access DMData.") \
    X(3087, tgcNoWriteAccessForDMData, "Cannot obtain write access for library %s to access DMData.") \
    X(3088, tgcReadAccessHeldForDMData, "Cannot obtain write access for library %s to access DMData: library has read access.") \
    X(3089, tgcInvalidTimeStampDataType, "Invalid datatype for timeStamp.") \
    X(3090, tgcInvalidLibAccessLevelName, "Invalid LibAccessLevel name.") \
    X(3091, tgcLibAlreadyExists, "Library already exists.") \
    X(3092, tgcVCSystemDefined, "Library Version Control System is already defined.") \
    X(3093, tgcLibNonSharedMode, "Library is Opened in nonSharedMode.") \
    X(3094, tgcDestroyLockedObject, "Cannot destroy a locked Object, or an object with locked files.") \
    X(3095, tgcFileNotLockedByProcess, "Unable to release lock: file not locked by process.") \
    X(3096, tgcTempFileExists, "Unable to create tempFile, file already exists.") \
    X(3097, tgcCellViewOwnerMissing, "CellView owner does not exist.") \
    X(3098, tgcSetViewFileMissing, "Cannot setView  with viewType  \"%s\" on cellView because a file with that viewType does not exist in this cellView.") \
    X(3099, tgcLockDaemonInactive, "tgFSLockD is not active on machine: %s.") \
    X(3100, tgcLibDefPathVariable, "Invalid or undefined variable used in lib defs file on library path: %s.") \
    X(3101, tgcLibDefIncludeVariable, "Invalid or undefined variable used in lib defs file on include path: %s.") \
    X(3102, tgcLibDefWritePathVariable, "Invalid or undefined variable used in lib defs file on library write path: %s.") \
    X(3103, tgcLibDefFileSymLink, "Attempt to open a lib defs file which is a symbolic link in append mode: %s.") \
    X(3104, tgcReadOnlyLib, "Library %s: cannot obtain write access for read only library.") \
    X(3105, tgcDestroyCachedObject, "Cannot destroy an object which has active cache which means it is in use by this or other processes.") \
    X(3106, tgcLibDefDirNotWritable, "Unable to save the libDefList file. The directory %s is not writable.") \
    X(3107, tgcCellViewViewTypeExists, "Cannot create cellView %s/%s/%s with viewType '%s' because it already exists with viewType '%s'.") \
    X(3108, tgcInvalidDMSystemName, "Invalid DMSystem name on library path: %s.") \
    X(3109, tgcCannotOpenLibDataFile, "Cannot open .tglib file in the library.") \
    X(3110, tgcLibDataFileSyntax, "Syntax error in .tglib file of the library.") \
    X(3111, tgcInvalidSaveRecoverTypeName, "Invalid saveRecoverType name: %s.") \
    X(3112, tgcSaveRecoverFileMissing, "SaveRecover file '%s' does not exist on disk.") \
    X(3113, tgcRecoverWhileOpen, "Cannot open the '%s' recover file because the DMData database is already open in memory.") \
    X(3114, tgcRecoverFileMissing, "The %s recover file for DMData database does not exist on disk.") \
    X(3115, tgcViewDMDataSaveRecover, "SaveRecover feature not yet supported for tgViewDMData database.") \
    X(3116, tgcCannotAccessLibDefPlugIn, "Could not access LibDef plug-in for %s: #%d: %s.") \
    X(3117, tgcLibDefPlugInException, "Received exception from %s plug-in #%d: %s.") \
    X(3118, tgcMoveAfterSelf, "Cannot move a list member after itself.") \
    X(3119, tgcLibDefFileExists, "libDefFile object %s already exists.") \
    X(3120, tgcDataCompressionDisabled, "Cannot query the library's data compression level because data compression is disabled.") \
    X(3121, tgcInvalidDataCompressionLevel, "Invalid value for data compression level; valid values are integers between 1 and 9.") \
    X(3122, tgcDatabaseNewerOnDisk, "%s database on disk is newer than the database in memory.") \
    X(3123, tgcUnknownPlugInException, "Unknown exception type caught in the plugin interface.") \
    X(3124, tgcWritePathNotWritable, "Specified write path '%s' does not have write permissions.") \
    X(3125, tgcDMDataCompromised, "Cannot save %s %s DMData because changes to its on-disk file have compromised what has been read into memory.") \
    X(3126, tgcDMDataFileEmpty, "Open of DMData for %s failed - database file is empty.") \
    X(3127, tgcDMMsgsUpperBound, "tgDMMsgs upper bound")
// clang-format on

enum tgDMMsgIds {
#define TG_DM_MSG_ENUM(id, name, text) name = id,
    TG_DM_MSG_TABLE(TG_DM_MSG_ENUM)
#undef TG_DM_MSG_ENUM
};

// The first identifier of the table and the number of its entries (the end
// marker included).
constexpr tgUInt4 tgDMMsgsFirst = tgcInvalidLib;
constexpr tgUInt4 tgDMMsgsCount = tgcDMMsgsUpperBound - tgDMMsgsFirst + 1;

// The table, indexed by identifier minus 3000; built on first use, so that
// exceptions thrown while other libraries load find it ready.
const tgString* tgDMMsgs();

// The format of an identifier; one outside the table gives a text naming
// the unknown identifier instead of reading past the table.
const tgString& tgGetDMMsg(tgUInt4 msgId);

}  // namespace Tesselgrid_4
