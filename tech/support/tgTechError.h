// The exceptions of the technology library. Every failure carries a message
// identifier from 2000 to 2162 and the finished text, formatted once at
// construction from the technology message table. A bare tgTechException
// carries an identifier and no text (a few operations raise it so).
#pragma once
#include "tgException.h"
#include "tgTechMsgs.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

class __attribute__((visibility("default"))) tgTechException : public tgException {
public:
    // The identifier alone: the text stays empty.
    explicit tgTechException(tgUInt4 msgId) : tgException(msgId) {}
    tgTechException(const tgTechException& other) = default;
    ~tgTechException() override;

    // The format of the identifier in the technology table.
    const tgString& getFormatString() const override;
};

// The arguments are those the identifier's format names (%s takes a
// NUL-terminated character pointer, %d an int, %c a char); arguments beyond
// them are ignored.
class __attribute__((visibility("default"))) tgTechError : public tgTechException {
public:
    template <class... Args>
    explicit tgTechError(tgUInt4 msgId, const Args&... args) : tgTechException(msgId)
    {
        static_assert(tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass a tgString's text as const char*");
        formatArgs(0, args...);
    }
    tgTechError(const tgTechError& other) = default;
    ~tgTechError() override;
};

}  // namespace Tesselgrid_4
