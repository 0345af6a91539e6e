#include "tgDMTurboException.h"

#include <cerrno>
#include <cstring>

namespace tgDMTurbo {

Exception::Exception(uint32_t id, const char* text) : IExceptionImpl(id)
{
    msg = text ? text : "";
}

const Tesselgrid_4::tgString* Exception::getMsgsTable() const
{
    return tgDMTurbo::getMsgsTable();
}

void Exception::formatArgs(int first, ...)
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

Error::Error(const Tesselgrid_4::tgException& e) : Exception(tgcTurboTgException)
{
    formatArgs(0, e.getMsgId(), static_cast<const char*>(e.getMsg()));
}

int OSError::currentErrno()
{
    return errno;
}

void OSError::appendSystemText(int errorNumber)
{
    msg += std::strerror(errorNumber);
}

SocketError::SocketError() : SocketError(errno) {}

SocketError::SocketError(int errorNumber) : Exception(tgcTurboSocketError), m_errorNumber(errorNumber)
{
    formatArgs(0, errorNumber, std::strerror(errorNumber));
}

}  // namespace tgDMTurbo
