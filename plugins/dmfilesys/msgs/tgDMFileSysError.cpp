#include "tgDMFileSysError.h"

#include <cstdarg>

namespace tgDMFileSys {

namespace {

// Formats through the exception's own table; the list is ended on every path.
template <class E>
void formatWithTable(E& exception, va_list& args)
{
    try {
        exception.formatList(args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

}  // namespace

void Exception::formatArgs(int first, ...)
{
    va_list args;
    va_start(args, first);
    formatWithTable(*this, args);
}

Error::Error(const Tesselgrid_4::tgException& e) : Exception(tgcTgException)
{
    formatArgs(0, static_cast<int>(e.getMsgId()), e.getMsg().getData());
}

void InfoMsg::formatArgs(int first, ...)
{
    va_list args;
    va_start(args, first);
    formatWithTable(*this, args);
}

}  // namespace tgDMFileSys
