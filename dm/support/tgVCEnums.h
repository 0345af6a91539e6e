// Enumeration wrappers of version control: the capabilities of a
// version-control system, the outcomes of comparing two versions, how deep
// a status query reaches, and what version-control observers are told and
// answer (the operation a message is about, its type, the callback result).
// The numbers are those exchanged with version-control plug-ins.
#pragma once
#include "tgDMMsgs.h"
#include "tgDMNamedEnum.h"

namespace Tesselgrid_4 {

enum tgVCCapEnum : tgUInt4 {
    tgcCommitMayChangeFilesVCCap = 0,
    tgcHasVersionsVCCap = 1,
    tgcSupportsGetStatusVCCap = 2,
    tgcSupportsGetControlledObjectsVCCap = 3,
    tgcSupportsGetControlledLibsVCCap = 4,
    tgcSupportsGetVersionsVCCap = 5,
    tgcSupportsGetWorkingVersionVCCap = 6,
    tgcSupportsGetWorkingVersionsVCCap = 7,
    tgcSupportsUpdateVCCap = 8,
    tgcSupportsMakeEditableVCCap = 9,
    tgcSupportsLockVCCap = 10,
    tgcSupportsCancelEditVCCap = 11,
    tgcSupportsCommitEditsVCCap = 12,
    tgcSupportsSetControlledVCCap = 13,
    tgcSupportsUnSetControlledVCCap = 14
};

enum tgVersionCompEnum : tgUInt4 {
    tgcVersionCompEqual = 0,
    tgcVersionCompEarlier = 1,
    tgcVersionCompLater = 2,
    tgcVersionCompDifferentBranch = 3,
    tgcVersionCompIncompatable = 4
};

enum tgVCQueryDepthEnum : tgUInt4 {
    tgcCellVCQueryDepth = 0,
    tgcViewVCQueryDepth = 1,
    tgcCellViewVCQueryDepth = 2,
    tgcFileVCQueryDepth = 3,
    tgcCellViewFileVCQueryDepth = 4
};

enum tgVCOperationEnum : tgUInt4 {
    tgcGetStatusVCOperation = 0,
    tgcGetControlledObjectsVCOperation = 1,
    tgcGetControlledLibsVCOperation = 2,
    tgcGetVersionsVCOperation = 3,
    tgcGetWorkingVersionVCOperation = 4,
    tgcGetWorkingVersionsVCOperation = 5,
    tgcUpdateVCOperation = 6,
    tgcMakeEditableVCOperation = 7,
    tgcCancelEditVCOperation = 8,
    tgcCommitEditsVCOperation = 9,
    tgcSetControlledVCOperation = 10,
    tgcUnsetControlledVCOperation = 11
};

enum tgVCMessageTypeEnum : tgUInt4 {
    tgcInfoVCMessageType = 0,
    tgcWarningVCMessageType = 1,
    tgcErrorVCMessageType = 2,
    tgcStatusVCMessageType = 3,
    tgcQueryOkVCMessageType = 4
};

enum tgVCObserverResultEnum : tgUInt4 { tgcOkVCObserverResult = 0, tgcAbortVCObserverResult = 1 };

struct tgVCCapNames {
    static constexpr const char* texts[] = {
        "commitMayChangeFiles",         "hasVersions",          "supportsGetStatus",
        "supportsGetControlledObjects", "supportsGetControlledLibs", "supportsGetVersions",
        "supportsGetWorkingVersion",    "supportsGetWorkingVersions", "supportsUpdate",
        "supportsMakeEditable",         "supportsLock",         "supportsCancelEdit",
        "supportsCommitEdits",          "supportsSetControlled", "supportsUnSetControlled"};
    static constexpr tgUInt4 errorId = tgcInvalidVCCapName;
};
struct tgVersionCompNames {
    static constexpr const char* texts[] = {"versionCompEqual", "versionCompEarlier", "versionCompLater",
                                            "versionCompDifferentBranch", "versionCompIncompatable"};
    static constexpr tgUInt4 errorId = tgcInvalidVersionCompName;
};
struct tgVCQueryDepthNames {
    static constexpr const char* texts[] = {"cellDepth", "viewDepth", "cellViewDepth", "fileDepth",
                                            "cellViewFileDepth"};
    static constexpr tgUInt4 errorId = tgcInvalidVCQueryDepthName;
};
struct tgVCOperationNames {
    static constexpr const char* texts[] = {"GetStatus",   "GetControlledObjects", "GetControlledLibs",
                                            "GetVersions", "GetWorkingVersion",    "GetWorkingVersions",
                                            "Update",      "MakeEditable",         "CancelEdit",
                                            "CommitEdits", "SetControlled",        "UnsetControlled"};
    static constexpr tgUInt4 errorId = tgcInvalidVCOperationName;
};
struct tgVCMessageTypeNames {
    static constexpr const char* texts[] = {"Info", "Warning", "Error", "Status", "QueryOk"};
    static constexpr tgUInt4 errorId = tgcInvalidVCMessageTypeName;
};
struct tgVCObserverResultNames {
    static constexpr const char* texts[] = {"Ok", "Abort"};
    static constexpr tgUInt4 errorId = tgcInvalidVCObserverResultName;
};

class tgVCCap : public tgDMNamedEnum<tgVCCapEnum, tgVCCapNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgVersionComp : public tgDMNamedEnum<tgVersionCompEnum, tgVersionCompNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgVCQueryDepth : public tgDMNamedEnum<tgVCQueryDepthEnum, tgVCQueryDepthNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgVCOperation : public tgDMNamedEnum<tgVCOperationEnum, tgVCOperationNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgVCMessageType : public tgDMNamedEnum<tgVCMessageTypeEnum, tgVCMessageTypeNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgVCObserverResult : public tgDMNamedEnum<tgVCObserverResultEnum, tgVCObserverResultNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

}  // namespace Tesselgrid_4
