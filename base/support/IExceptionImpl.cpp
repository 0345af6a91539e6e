#include "IExceptionImpl.h"

#include "tgBaseMsgs.h"
#include "tgException.h"

namespace Tesselgrid_4 {

IExceptionImpl::IExceptionImpl(tgUInt4 id) : msg(tgException::initialMsgSize), msgId(id) {}

const tgString& IExceptionImpl::getFormatString() const
{
    tgUInt4 start = getMsgIdStartValue();
    tgUInt4 end = getMsgIdEndValue();
    if (msgId < start || msgId >= end) {
        return tgUnknownMsgFormat(msgId);
    }
    return getMsgsTable()[msgId - start];
}

int IExceptionImpl::getOSErrorStr(tgString& out)
{
    return tgException::getOSErrorStr(out);
}

void IExceptionImpl::format(va_list& args)
{
    msg.vformat(getFormatString(), args);
}

void IExceptionImpl::formatArgs(int first, ...)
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

}  // namespace Tesselgrid_4
