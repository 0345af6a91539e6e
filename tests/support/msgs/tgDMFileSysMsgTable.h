// The file-system back end's errors (tgDMFileSysMsgIds), carried by
// tgDMFileSys::Error across the plug-in boundary, and its information
// messages (tgDMFileSysInfoMsgIds).
#pragma once

#include "tgBaseMsgTable.h"
#include "tgDMFileSysMsgs.h"
#include "tgPlugInStatusTable.h"

namespace tgTest {

template <>
struct tgMsgTableOf<tgDMFileSys::tgDMFileSysMsgIds> {
    static const tgMsgTable& get()
    {
        static const tgMsgTable table("libtgDMFileSys", tgMsgCarrier::component,
                                      {TG_DMFILESYS_MSG_TABLE(TG_TEST_MSG_ROW)}, tgTranslateComponentException,
                                      [](uint32_t id) {
                                          return std::string(
                                              tgDMFileSys::tgDMFileSysMsgs()[id - tgDMFileSys::tgcDMFileSysMsgsFirst]
                                                  .getData());
                                      });
        return table;
    }
};

template <>
struct tgMsgTableOf<tgDMFileSys::tgDMFileSysInfoMsgIds> {
    static const tgMsgTable& get()
    {
        static const tgMsgTable table(
            "libtgDMFileSys.info", tgMsgCarrier::component, {TG_DMFILESYS_INFO_MSG_TABLE(TG_TEST_MSG_ROW)},
            tgTranslateComponentException, [](uint32_t id) {
                return std::string(
                    tgDMFileSys::tgDMFileSysInfoMsgs()[id - tgDMFileSys::tgcDMFileSysInfoFirst].getData());
            });
        return table;
    }
};

TG_TEST_KNOWN_MSG_TABLE(tgDMFileSys::tgDMFileSysMsgIds, dmfilesys)
TG_TEST_KNOWN_MSG_TABLE(tgDMFileSys::tgDMFileSysInfoMsgIds, dmfilesysInfo)

}  // namespace tgTest
