// Library management's messages (tgDMMsgIds), carried by tgDMError and
// tgDMPlugInError.
#pragma once

#include "tgBaseMsgTable.h"
#include "tgDMMsgs.h"

namespace tgTest {

TG_TEST_LIBRARY_MSG_TABLE(Tesselgrid_4::tgDMMsgIds, "libtgDM", tgMsgCarrier::library, tgTranslateLibraryException,
                          TG_DM_MSG_TABLE, Tesselgrid_4::tgDMMsgs, Tesselgrid_4::tgDMMsgsFirst, dm)

}  // namespace tgTest
