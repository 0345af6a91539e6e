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

// The text a library holds for id as it runs: row id - First of the table
// Texts gives.
template <const Tesselgrid_4::tgString* (*Texts)(), uint32_t First>
std::string tgLibraryText(uint32_t id)
{
    const char* text = Texts()[id - First].getData();
    return text ? text : "";
}

// Declares the table of a library's message enumeration Enum: the
// library's name, the carrier of its exceptions and their translator, its
// message list (X-macro) and the texts it holds as it runs (Texts, indexed
// from First); tag names the table's registration.
#define TG_TEST_LIBRARY_MSG_TABLE(Enum, library, carrier, translate, LIST, Texts, First, tag)   \
    template <>                                                                                 \
    struct tgMsgTableOf<Enum> {                                                                 \
        static const tgMsgTable& get()                                                          \
        {                                                                                       \
            static const tgMsgTable table(library, carrier, {LIST(TG_TEST_MSG_ROW)}, translate, \
                                          tgLibraryText<Texts, First>);                         \
            return table;                                                                       \
        }                                                                                       \
    };                                                                                          \
    TG_TEST_KNOWN_MSG_TABLE(Enum, tag)

TG_TEST_LIBRARY_MSG_TABLE(Tesselgrid_4::tgBaseMsgIds, "libtgBase", tgMsgCarrier::library, tgTranslateLibraryException,
                          TG_BASE_MSG_TABLE, Tesselgrid_4::tgBaseMsgs, 0, base)

}  // namespace tgTest
