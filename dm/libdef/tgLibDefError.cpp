#include "tgLibDefError.h"

#include "tgMsgTextTable.h"

namespace tgNativeLibDefPI {

namespace {

const char* const libDefMsgTexts[] = {
#define TG_LIBDEF_MSG_TEXT(id, name, text) text,
    TG_LIBDEF_MSG_TABLE(TG_LIBDEF_MSG_TEXT)
#undef TG_LIBDEF_MSG_TEXT
};

static_assert(sizeof(libDefMsgTexts) / sizeof(libDefMsgTexts[0]) == tgLibDefMsgsCount,
              "the library-definition message table must hold every identifier and its end marker");

constexpr bool identifiersInOrder()
{
    tgUInt4 expected = tgLibDefMsgsFirst;
#define TG_LIBDEF_MSG_CHECK(id, name, text) \
    if (id != expected++)                    \
        return false;
    TG_LIBDEF_MSG_TABLE(TG_LIBDEF_MSG_CHECK)
#undef TG_LIBDEF_MSG_CHECK
    return true;
}
static_assert(identifiersInOrder(), "library-definition message identifiers out of order");

const Tesselgrid_4::tgMsgTextTable& table()
{
    static const Tesselgrid_4::tgMsgTextTable instance(libDefMsgTexts, tgLibDefMsgsCount);
    return instance;
}

// Made when the plug-in loads.
[[maybe_unused]] const Tesselgrid_4::tgMsgTextTable& loadTimeTable = table();

}  // namespace

const tgString* tgLibDefMsgs() { return table().get(); }

Exception::~Exception() {}

Error::~Error() {}

}  // namespace tgNativeLibDefPI
