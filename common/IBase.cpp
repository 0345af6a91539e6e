#include "IBase.h"

namespace tgCommon {

bool IBase::s_refCountDisabled = false;

}  // namespace tgCommon
