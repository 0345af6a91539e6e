#include "tgBaseMsgs.h"

#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

const char* const baseMsgTexts[] = {
#define TG_BASE_MSG_TEXT(id, name, text) text,
    TG_BASE_MSG_TABLE(TG_BASE_MSG_TEXT)
#undef TG_BASE_MSG_TEXT
};

static_assert(sizeof(baseMsgTexts) / sizeof(baseMsgTexts[0]) == tgBaseMsgsCount,
              "the base message table must hold every identifier and its end marker");

// Identifiers must run 0, 1, 2, ... in the table.
constexpr bool identifiersInOrder()
{
    tgUInt4 expected = 0;
#define TG_BASE_MSG_CHECK(id, name, text) if (id != expected++) return false;
    TG_BASE_MSG_TABLE(TG_BASE_MSG_CHECK)
#undef TG_BASE_MSG_CHECK
    return true;
}
static_assert(identifiersInOrder(), "base message identifiers out of order");

struct BaseMsgTable {
    tgString* entries;
    BaseMsgTable() : entries(new tgString[tgBaseMsgsCount])
    {
        for (tgUInt4 i = 0; i < tgBaseMsgsCount; i++) {
            entries[i] = baseMsgTexts[i];
        }
    }
    ~BaseMsgTable() { delete[] entries; }
};

const BaseMsgTable& table()
{
    static const BaseMsgTable instance;
    return instance;
}

}  // namespace

const tgString* tgBaseMsgs()
{
    return table().entries;
}

const tgString& tgGetBaseMsg(tgUInt4 msgId)
{
    if (msgId >= tgcBaseMsgsUpperBound) {
        return tgUnknownMsgFormat(msgId);
    }
    return table().entries[msgId];
}

const tgString& tgUnknownMsgFormat(tgUInt4 msgId)
{
    thread_local tgString text(64u);
    text.format("Unknown message identifier %u.", msgId);
    return text;
}

}  // namespace Tesselgrid_4
