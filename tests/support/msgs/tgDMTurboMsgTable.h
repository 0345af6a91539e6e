// The client/server library back end's messages (tgDMTurboMsgIds), carried
// by tgDMTurbo::Exception and its kinds across the plug-in boundary (and by
// the library server's error replies).
#pragma once

#include "tgBaseMsgTable.h"
#include "tgDMTurboMsgs.h"
#include "tgPlugInStatusTable.h"

namespace tgTest {

TG_TEST_LIBRARY_MSG_TABLE(tgDMTurbo::tgDMTurboMsgIds, "libtgDMTurbo", tgMsgCarrier::component,
                          tgTranslateComponentException, TG_DMTURBO_MSG_TABLE, tgDMTurbo::getMsgsTable,
                          tgDMTurbo::tgcTurboFirstMsgId, dmturbo)

}  // namespace tgTest
