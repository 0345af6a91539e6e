// The exceptions of the design library. Every failure it detects itself
// carries a message identifier from 1000 to 1663 and the finished text,
// formatted once at construction from the design message table; nothing
// is cut, however long the arguments. A handler of tgDesignException
// catches every design error.
#pragma once
#include "tgDesignMsgs.h"
#include "tgException.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

class __attribute__((visibility("default"))) tgDesignException : public tgException {
public:
    tgDesignException(const tgDesignException& other) = default;
    ~tgDesignException() override;

    // The format of the identifier in the design table (the base library's
    // text for an unknown identifier outside it).
    const tgString& getFormatString() const override;

protected:
    explicit tgDesignException(tgUInt4 msgId) : tgException(msgId) {}
};

// The arguments are those the identifier's format names (%s takes a
// NUL-terminated character pointer, %d an int); arguments beyond them are
// ignored.
class __attribute__((visibility("default"))) tgDesignError : public tgDesignException {
public:
    template <class... Args>
    explicit tgDesignError(tgUInt4 msgId, const Args&... args) : tgDesignException(msgId)
    {
        static_assert(tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass a tgString's text as const char*");
        formatArgs(0, args...);
    }
    tgDesignError(const tgDesignError& other) = default;
    ~tgDesignError() override;

private:
    void formatArgs(int, ...);
};

}  // namespace Tesselgrid_4
