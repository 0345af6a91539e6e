#include "tgTechError.h"

#include "tgString.h"

namespace Tesselgrid_4 {

tgTechException::~tgTechException() {}

const tgString& tgTechException::getFormatString() const { return tgGetTechMsg(msgId); }

tgTechError::~tgTechError() {}

}  // namespace Tesselgrid_4
