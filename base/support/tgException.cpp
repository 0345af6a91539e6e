#include "tgException.h"

#include <cerrno>
#include <cstring>

namespace Tesselgrid_4 {

tgException::tgException(tgUInt4 id, tgUInt4 msgSize) : msgId(id), msg(msgSize) {}

tgException::~tgException() {}

const tgString& tgException::getFormatString() const
{
    return tgGetBaseMsg(msgId);
}

int tgException::getLastOSError()
{
    return errno;
}

int tgException::getOSErrorStr(tgString& out)
{
    int error = errno;
    char text[256];
    // The GNU strerror_r may return a static text instead of filling text.
    const char* result = strerror_r(error, text, sizeof text);
    out = result;
    return error;
}

void tgException::format(va_list& args)
{
    msg.vformat(getFormatString(), args);
}

void tgException::formatArgs(int first, ...)
{
    va_list args;
    va_start(args, first);
    try {
        format(args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

namespace {

// Formats "<format>(errno, system text)" into msg.
void formatOSError(tgString& msg, const tgString& fmt)
{
    tgString text;
    int error = tgException::getOSErrorStr(text);
    msg.format(static_cast<const char*>(fmt), error, static_cast<const char*>(text));
}

}  // namespace

tgOSError::tgOSError() : tgException(tgcOSError)
{
    formatOSError(msg, getFormatString());
}

tgSocketError::tgSocketError() : tgException(tgcSocketError)
{
    formatOSError(msg, getFormatString());
}

}  // namespace Tesselgrid_4
