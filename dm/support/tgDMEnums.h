// Enumeration wrappers of libraries: the mode a library is opened in, the
// kinds of library access and the access level, and the kinds of
// save-recover copy of a library file. The values travel to storage
// plug-ins as the plug-in enumerations of the same numbers.
#pragma once
#include "tgDMMsgs.h"
#include "tgDMNamedEnum.h"

namespace Tesselgrid_4 {

enum tgLibModeEnum : tgUInt4 { tgcSharedLibMode = 0, tgcNonSharedLibMode = 1, tgcReadOnlyLibMode = 2 };
enum tgLibAccessEnum : tgUInt4 { tgcReadLibAccess = 0, tgcWriteLibAccess = 1 };
enum tgLibAccessLevelEnum : tgUInt4 { tgcNoLibAccessLevel = 0, tgcReadLibAccessLevel = 1, tgcWriteLibAccessLevel = 2 };
enum tgSaveRecoverTypeEnum : tgUInt4 { tgcAutoSaveType = 0, tgcCriticalSaveType = 1 };

struct tgLibModeNames {
    static constexpr const char* texts[] = {"shared", "nonShared", "readOnly"};
    static constexpr tgUInt4 errorId = tgcInvalidLibModeName;
};
struct tgLibAccessNames {
    static constexpr const char* texts[] = {"read", "write"};
    static constexpr tgUInt4 errorId = tgcInvalidLibAccessName;
};
struct tgLibAccessLevelNames {
    static constexpr const char* texts[] = {"no access", "read access", "write access"};
    static constexpr tgUInt4 errorId = tgcInvalidLibAccessLevelName;
};
struct tgSaveRecoverTypeNames {
    static constexpr const char* texts[] = {"tgAutoSave", "tgCriticalSave"};
    static constexpr tgUInt4 errorId = tgcInvalidSaveRecoverTypeName;
};

class tgLibMode : public tgDMNamedEnum<tgLibModeEnum, tgLibModeNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgLibAccess : public tgDMNamedEnum<tgLibAccessEnum, tgLibAccessNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgLibAccessLevel : public tgDMNamedEnum<tgLibAccessLevelEnum, tgLibAccessLevelNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgSaveRecoverType : public tgDMNamedEnum<tgSaveRecoverTypeEnum, tgSaveRecoverTypeNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;

    // The name table, built on first use.
    static const tgDMNameTable& initNames() { return table(); }
};

}  // namespace Tesselgrid_4
