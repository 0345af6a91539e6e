#include "tgTechError.h"

#include "tgString.h"

namespace Tesselgrid_4 {

tgTechException::~tgTechException() {}

const tgString& tgTechException::getFormatString() const { return tgGetTechMsg(msgId); }

tgTechError::~tgTechError() {}

void tgTechError::formatArgs(int first, ...)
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
