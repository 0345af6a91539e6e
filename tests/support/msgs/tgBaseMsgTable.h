// The base library's messages (tgBaseMsgIds), carried by tgException and
// every kind of it (tgError, tgOSError, tgSocketError, tgMemoryError,
// tgCompatibilityError, and the library exceptions of the libraries above,
// whose tables say so in their own headers).
#pragma once

#include "tgBaseMsgs.h"
#include "tgException.h"
#include "tgMsgTable.h"
#include "tgString.h"

namespace tgTest {

// What an exception of the kit's libraries says, for a test that caught one
// itself (EXPECT_MSG).
inline tgThrown tgThrownOf(const Tesselgrid_4::tgException& x)
{
    tgThrown out;
    out.carrier = tgMsgCarrier::library;
    out.id = x.getMsgId();
    out.text = x.getMsg().getData() ? x.getMsg().getData() : "";
    out.type = tgTypeName(typeid(x));
    return out;
}

// Recognises the exceptions of the kit's libraries.
inline bool tgTranslateLibraryException(const std::exception_ptr& e, tgThrown& out)
{
    try {
        std::rethrow_exception(e);
    } catch (const Tesselgrid_4::tgException& x) {
        out = tgThrownOf(x);
        return true;
    } catch (...) {
    }
    return false;
}

template <>
struct tgMsgTableOf<Tesselgrid_4::tgBaseMsgIds> {
    static const tgMsgTable& get()
    {
        static const tgMsgTable table("libtgBase", tgMsgCarrier::library, {TG_BASE_MSG_TABLE(TG_TEST_MSG_ROW)},
                                      tgTranslateLibraryException,
                                      [](uint32_t id) { return std::string(Tesselgrid_4::tgBaseMsgs()[id].getData()); });
        return table;
    }
};

TG_TEST_KNOWN_MSG_TABLE(Tesselgrid_4::tgBaseMsgIds, base)

}  // namespace tgTest
