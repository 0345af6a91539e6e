// The messages and exceptions of the library-definition plug-in
// (identifiers 3500-3522). Every failure of the plug-in is an Error, which
// formats its text from the plug-in's own message table when it is made and
// crosses the plug-in boundary as a tgCommon::IException.
#pragma once

#include "IExceptionImpl.h"
#include "tgException.h"

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgString;
using Tesselgrid_4::tgUInt4;

// clang-format off
#define TG_LIBDEF_MSG_TABLE(X) \
    X(3500, tgcLibDefTgException, "tgException: #%d: %s.") \
    X(3501, tgcLibDefParseWarning, "The lib.defs parser encountered an error in library definition file %s, at line %d: %d %s.") \
    X(3502, tgcLibDefUnexpectedToken, "Unexpected token, \"%s\".") \
    X(3503, tgcLibDefNoLibName, "Could not find a valid lib-name.") \
    X(3504, tgcLibDefNoLibPath, "Could not find a valid lib-path.") \
    X(3505, tgcLibDefNoAttrName, "Could not find a valid attr-name.") \
    X(3506, tgcLibDefNoAttrVal, "Could not find a valid attr-val.") \
    X(3507, tgcLibDefNoIncludePath, "Could not find a valid include-path.") \
    X(3508, tgcLibDefMultipleDefinitions, "Multiple definitions for library %s.") \
    X(3509, tgcLibDefCannotReadInclude, "Cannot read the INCLUDE file: %s.") \
    X(3510, tgcLibDefRecursiveInclude, "Recursive INCLUDE file reference: %s.") \
    X(3511, tgcLibDefLibPathVariable, "Invalid or undefined variable in library path, '%s'.") \
    X(3512, tgcLibDefIncludePathVariable, "Invalid or undefined variable in include path, '%s'.") \
    X(3513, tgcLibDefWritePathVariable, "Invalid or undefined variable in write path, '%s'.") \
    X(3514, tgcLibDefCannotOpenFile, "Failed to open library definition file: %s.") \
    X(3515, tgcLibDefDirNotWritable, "Unable to save the library definition file. The directory '%s' is not writable.") \
    X(3516, tgcLibDefModifiedMemberMissing, "The modified %s list member, %s was not found in the Plug-in list %s.") \
    X(3517, tgcLibDefMoveAfterMissing, "The list member was moved after a member that was not found in the Plug-in list %s.") \
    X(3518, tgcLibDefDestroyedMemberMissing, "The destroyed %s list member, %s was not found in the Plug-in list %s.") \
    X(3519, tgcLibDefListGone, "The tgLibDefList reference for library '%s' in the Native plug-in is no longer valid.") \
    X(3520, tgcLibDefDefGone, "Invalid tgLibDef pointer for %s in plug-in data.") \
    X(3521, tgcLibDefUndefinedLib, "Undefined library name '%s' in %s statement.") \
    X(3522, tgcLibDefPathTooLong, "Path too long.") \
    X(3523, tgcLibDefMsgsUpperBound, "tgLibDefMsgs upper bound")
// clang-format on

enum tgLibDefMsgIds : tgUInt4 {
#define TG_LIBDEF_MSG_ENUM(id, name, text) name = id,
    TG_LIBDEF_MSG_TABLE(TG_LIBDEF_MSG_ENUM)
#undef TG_LIBDEF_MSG_ENUM
};

constexpr tgUInt4 tgLibDefMsgsFirst = tgcLibDefTgException;
constexpr tgUInt4 tgLibDefMsgsCount = tgcLibDefMsgsUpperBound - tgLibDefMsgsFirst + 1;

// The table, indexed by identifier minus 3500, end marker included.
const tgString* tgLibDefMsgs();

class __attribute__((visibility("default"))) Exception : public Tesselgrid_4::IExceptionImpl {
public:
    explicit Exception(tgUInt4 id) : IExceptionImpl(id) {}
    Exception(const Exception& other) = default;
    ~Exception() override;

    const tgString* getMsgsTable() const override { return tgLibDefMsgs(); }
    tgUInt4 getMsgIdStartValue() const override { return tgLibDefMsgsFirst; }
    tgUInt4 getMsgIdEndValue() const override { return tgcLibDefMsgsUpperBound; }
};

// The arguments are those the identifier's format names (%s a C string, %d
// an int); arguments beyond them are ignored.
class __attribute__((visibility("default"))) Error : public Exception {
public:
    template <class... Args>
    explicit Error(tgUInt4 id, const Args&... args) : Exception(id)
    {
        static_assert(Tesselgrid_4::tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass a tgString's text as const char*");
        formatArgs(0, args...);
    }
    Error(const Error& other) = default;
    ~Error() override;
};

}  // namespace tgNativeLibDefPI
