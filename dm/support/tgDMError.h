// The exceptions of library management. Every failure carries a message
// identifier from 3000 to 3126 and the finished text, formatted once at
// construction from the library-management message table. tgDMPlugInError
// is what a failed storage or library-definition plug-in becomes: it also
// keeps the plug-in's own error number.
#pragma once
#include "tgDMMsgs.h"
#include "tgException.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

class __attribute__((visibility("default"))) tgDMException : public tgException {
public:
    tgDMException(const tgDMException& other) = default;
    ~tgDMException() override;

    // The format of the identifier in the library-management table.
    const tgString& getFormatString() const override;

protected:
    explicit tgDMException(tgUInt4 msgId) : tgException(msgId) {}
};

// The arguments are those the identifier's format names (%s takes a
// NUL-terminated character pointer); arguments beyond them are ignored.
class __attribute__((visibility("default"))) tgDMError : public tgDMException {
public:
    template <class... Args>
    explicit tgDMError(tgUInt4 msgId, const Args&... args) : tgDMException(msgId)
    {
        static_assert(tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass a tgString's text as const char*");
        formatArgs(0, args...);
    }
    tgDMError(const tgDMError& other) = default;
    ~tgDMError() override;

protected:
    struct Unformatted {};
    // For derived kinds that format in their own constructor.
    tgDMError(tgUInt4 msgId, Unformatted) : tgDMException(msgId) {}
};

class __attribute__((visibility("default"))) tgDMPlugInError : public tgDMError {
public:
    // The text of msgId (3041 or 3042) filled with the plug-in
    // name, the library name, the plug-in's error number and its message,
    // in that order.
    tgDMPlugInError(tgDMMsgIds msgId, const tgString& plugInName, const tgString& libName, tgUInt4 errorNumber,
                    const tgString& plugInMessage);
    tgDMPlugInError(const tgDMPlugInError& other) = default;
    ~tgDMPlugInError() override;

    tgUInt4 getErrorNumber() const { return errorNumber; }

private:
    tgUInt4 errorNumber;
};

}  // namespace Tesselgrid_4
