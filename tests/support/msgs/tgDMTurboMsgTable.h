// The client/server library back end's messages (tgDMTurboMsgIds), carried
// by tgDMTurbo::Exception and its kinds across the plug-in boundary (and by
// the library server's error replies).
#pragma once

#include "tgDMTurboMsgs.h"
#include "tgPlugInStatusTable.h"
#include "tgString.h"

namespace tgTest {

template <>
struct tgMsgTableOf<tgDMTurbo::tgDMTurboMsgIds> {
    static const tgMsgTable& get()
    {
        static const tgMsgTable table("libtgDMTurbo", tgMsgCarrier::component, {TG_DMTURBO_MSG_TABLE(TG_TEST_MSG_ROW)},
                                      tgTranslateComponentException, [](uint32_t id) {
                                          return std::string(
                                              tgDMTurbo::getMsgsTable()[id - tgDMTurbo::tgcTurboFirstMsgId].getData());
                                      });
        return table;
    }
};

TG_TEST_KNOWN_MSG_TABLE(tgDMTurbo::tgDMTurboMsgIds, dmturbo)

}  // namespace tgTest
