#include "tgLibDefError.h"

#include <cstdarg>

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

struct MsgTable {
    tgString* entries;
    MsgTable() : entries(new tgString[tgLibDefMsgsCount])
    {
        for (tgUInt4 i = 0; i < tgLibDefMsgsCount; i++)
            entries[i] = libDefMsgTexts[i];
    }
    ~MsgTable() { delete[] entries; }
    MsgTable(const MsgTable&) = delete;
    MsgTable& operator=(const MsgTable&) = delete;
};

const MsgTable& table()
{
    static const MsgTable instance;
    return instance;
}

// Made when the plug-in loads.
[[maybe_unused]] const MsgTable& loadTimeTable = table();

}  // namespace

const tgString* tgLibDefMsgs() { return table().entries; }

Exception::~Exception() {}

Error::~Error() {}

void Error::formatArgs(int first, ...)
{
    va_list args;
    va_start(args, first);
    try {
        format(args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

}  // namespace tgNativeLibDefPI
