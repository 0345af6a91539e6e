// The file-system back end's errors (tgDMFileSysMsgIds), carried by
// tgDMFileSys::Error across the plug-in boundary, and its information
// messages (tgDMFileSysInfoMsgIds).
#pragma once

#include "tgBaseMsgTable.h"
#include "tgDMFileSysMsgs.h"
#include "tgPlugInStatusTable.h"

namespace tgTest {

TG_TEST_LIBRARY_MSG_TABLE(tgDMFileSys::tgDMFileSysMsgIds, "libtgDMFileSys", tgMsgCarrier::component,
                          tgTranslateComponentException, TG_DMFILESYS_MSG_TABLE, tgDMFileSys::tgDMFileSysMsgs,
                          tgDMFileSys::tgcDMFileSysMsgsFirst, dmfilesys)
TG_TEST_LIBRARY_MSG_TABLE(tgDMFileSys::tgDMFileSysInfoMsgIds, "libtgDMFileSys.info", tgMsgCarrier::component,
                          tgTranslateComponentException, TG_DMFILESYS_INFO_MSG_TABLE, tgDMFileSys::tgDMFileSysInfoMsgs,
                          tgDMFileSys::tgcDMFileSysInfoFirst, dmfilesysInfo)

}  // namespace tgTest
