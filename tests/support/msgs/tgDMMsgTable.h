// Library management's messages (tgDMMsgIds), carried by tgDMError and
// tgDMPlugInError.
#pragma once

#include "tgBaseMsgTable.h"
#include "tgDMMsgs.h"

namespace tgTest {

template <>
struct tgMsgTableOf<Tesselgrid_4::tgDMMsgIds> {
    static const tgMsgTable& get()
    {
        static const tgMsgTable table("libtgDM", tgMsgCarrier::library, {TG_DM_MSG_TABLE(TG_TEST_MSG_ROW)},
                                      tgTranslateLibraryException, [](uint32_t id) {
                                          return std::string(
                                              Tesselgrid_4::tgDMMsgs()[id - Tesselgrid_4::tgDMMsgsFirst].getData());
                                      });
        return table;
    }
};

TG_TEST_KNOWN_MSG_TABLE(Tesselgrid_4::tgDMMsgIds, dm)

}  // namespace tgTest
