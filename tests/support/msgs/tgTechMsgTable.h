// The technology database's messages (tgTechMsgIds), carried by
// tgTechException and tgTechError.
#pragma once

#include "tgBaseMsgTable.h"
#include "tgTechMsgs.h"

namespace tgTest {

TG_TEST_LIBRARY_MSG_TABLE(Tesselgrid_4::tgTechMsgIds, "libtgTech", tgMsgCarrier::library, tgTranslateLibraryException,
                          TG_TECH_MSG_TABLE, Tesselgrid_4::tgTechMsgs, Tesselgrid_4::tgTechMsgsFirst, tech)

}  // namespace tgTest
