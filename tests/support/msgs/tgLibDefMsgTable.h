// The library-definition plug-in's messages (tgLibDefMsgIds), carried by
// its Error across the plug-in boundary.
#pragma once

#include "tgBaseMsgTable.h"
#include "tgLibDefError.h"
#include "tgPlugInStatusTable.h"

namespace tgTest {

TG_TEST_LIBRARY_MSG_TABLE(tgNativeLibDefPI::tgLibDefMsgIds, "libtgLibDef", tgMsgCarrier::component,
                          tgTranslateComponentException, TG_LIBDEF_MSG_TABLE, tgNativeLibDefPI::tgLibDefMsgs,
                          tgNativeLibDefPI::tgLibDefMsgsFirst, libdef)

}  // namespace tgTest
