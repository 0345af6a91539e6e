// The exceptions of the base library. Every failure carries a 32-bit message
// identifier and the finished message text, formatted once at construction
// from the format that the identifier selects in the library's table.
#pragma once

#include <cstdarg>
#include <type_traits>

#include "tgBaseMsgs.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgException {
public:
    tgException(const tgException& other) = default;
    virtual ~tgException();

    tgUInt4 getMsgId() const { return msgId; }
    const tgString& getMsg() const { return msg; }

    // The format of this exception's identifier. Library exception classes
    // override it with a look-up in their own table.
    virtual const tgString& getFormatString() const;

    // The calling thread's errno.
    static int getLastOSError();
    // Stores the system text of the current errno in out; returns errno.
    static int getOSErrorStr(tgString& out);

    // Capacity of a new message text (grows to fit).
    static constexpr tgUInt4 initialMsgSize = 513;

protected:
    // Stores the identifier and gives the text an empty buffer of msgSize
    // bytes; the most derived class formats in its own constructor.
    explicit tgException(tgUInt4 msgId, tgUInt4 msgSize = initialMsgSize);

    // Formats the text from getFormatString() (most derived table) and args.
    void format(va_list& args);
    // format() over the arguments that follow first (which is not one of
    // them); the error classes' constructors pass their arguments here.
    void formatArgs(int first, ...);

    tgUInt4 msgId;
    tgString msg;
};

// Message arguments travel through a C variable argument list, so they must
// be scalars: a tgString given where "%s" expects a character pointer would
// be read as garbage. Exception classes check their arguments with this.
template <class... Args>
inline constexpr bool tgIsMsgArgList = (std::is_scalar_v<std::decay_t<Args>> && ...);

// The error the base library throws for its own messages (identifiers 0 to
// 261); the arguments are those the identifier's format names, %s taking a
// NUL-terminated character pointer (a tgString's text, not the tgString).
class __attribute__((visibility("default"))) tgError : public tgException {
public:
    template <class... Args>
    explicit tgError(tgUInt4 msgId, const Args&... args) : tgException(msgId)
    {
        static_assert(tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass a tgString's text as const char*");
        formatArgs(0, args...);
    }
    tgError(const tgError& other) = default;
};

// Identifier 0 with the calling thread's errno and its system text.
class __attribute__((visibility("default"))) tgOSError : public tgException {
public:
    tgOSError();
    tgOSError(const tgOSError& other) = default;
};

// Identifier 134 with the calling thread's errno and its system text.
class __attribute__((visibility("default"))) tgSocketError : public tgException {
public:
    tgSocketError();
    tgSocketError(const tgSocketError& other) = default;
};

}  // namespace Tesselgrid_4
