// The library-definition plug-in's messages (tgLibDefMsgIds), carried by
// its Error across the plug-in boundary.
#pragma once

#include "tgBaseMsgTable.h"
#include "tgLibDefError.h"
#include "tgPlugInStatusTable.h"

namespace tgTest {

template <>
struct tgMsgTableOf<tgNativeLibDefPI::tgLibDefMsgIds> {
    static const tgMsgTable& get()
    {
        static const tgMsgTable table(
            "libtgLibDef", tgMsgCarrier::component, {TG_LIBDEF_MSG_TABLE(TG_TEST_MSG_ROW)},
            tgTranslateComponentException, [](uint32_t id) {
                return std::string(tgNativeLibDefPI::tgLibDefMsgs()[id - tgNativeLibDefPI::tgLibDefMsgsFirst].getData());
            });
        return table;
    }
};

TG_TEST_KNOWN_MSG_TABLE(tgNativeLibDefPI::tgLibDefMsgIds, libdef)

}  // namespace tgTest
