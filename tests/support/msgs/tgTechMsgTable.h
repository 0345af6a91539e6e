// The technology database's messages (tgTechMsgIds), carried by
// tgTechException and tgTechError.
#pragma once

#include "tgBaseMsgTable.h"
#include "tgTechMsgs.h"

namespace tgTest {

template <>
struct tgMsgTableOf<Tesselgrid_4::tgTechMsgIds> {
    static const tgMsgTable& get()
    {
        static const tgMsgTable table("libtgTech", tgMsgCarrier::library, {TG_TECH_MSG_TABLE(TG_TEST_MSG_ROW)},
                                      tgTranslateLibraryException, [](uint32_t id) {
                                          return std::string(
                                              Tesselgrid_4::tgTechMsgs()[id - Tesselgrid_4::tgTechMsgsFirst].getData());
                                      });
        return table;
    }
};

TG_TEST_KNOWN_MSG_TABLE(Tesselgrid_4::tgTechMsgIds, tech)

}  // namespace tgTest
