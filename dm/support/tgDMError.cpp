#include "tgDMError.h"

#include "tgString.h"

namespace Tesselgrid_4 {

tgDMException::~tgDMException() {}

const tgString& tgDMException::getFormatString() const
{
    return tgGetDMMsg(msgId);
}

tgDMError::~tgDMError() {}

tgDMPlugInError::tgDMPlugInError(tgDMMsgIds msgId, const tgString& plugInName, const tgString& libName,
                                 tgUInt4 errorNumber, const tgString& plugInMessage)
    : tgDMError(msgId, Unformatted()), errorNumber(errorNumber)
{
    formatArgs(0, plugInName.getData(), libName.getData(), errorNumber, plugInMessage.getData());
}

tgDMPlugInError::~tgDMPlugInError() {}

}  // namespace Tesselgrid_4
