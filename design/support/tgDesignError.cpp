#include "tgDesignError.h"

#include "tgString.h"

namespace Tesselgrid_4 {

tgDesignException::~tgDesignException() {}

const tgString& tgDesignException::getFormatString() const { return tgGetDesignMsg(msgId); }

tgDesignError::~tgDesignError() {}

void tgDesignError::formatArgs(int first, ...)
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
