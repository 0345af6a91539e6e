#include "tgDMTurboMsgs.h"

#include "tgString.h"

namespace tgDMTurbo {

namespace {

const char* const msgTexts[] = {
#define TG_DMTURBO_MSG_TEXT(id, name, text) text,
    TG_DMTURBO_MSG_TABLE(TG_DMTURBO_MSG_TEXT)
#undef TG_DMTURBO_MSG_TEXT
};

static_assert(sizeof(msgTexts) / sizeof(msgTexts[0]) == tgcTurboMsgCount,
              "the message table must hold every identifier and its upper bound");

constexpr bool identifiersInOrder()
{
    uint32_t expected = tgcTurboFirstMsgId;
#define TG_DMTURBO_MSG_CHECK(id, name, text) if (id != expected++) return false;
    TG_DMTURBO_MSG_TABLE(TG_DMTURBO_MSG_CHECK)
#undef TG_DMTURBO_MSG_CHECK
    return true;
}
static_assert(identifiersInOrder(), "message identifiers out of order");

struct MsgTable {
    Tesselgrid_4::tgString* entries;
    MsgTable() : entries(new Tesselgrid_4::tgString[tgcTurboMsgCount])
    {
        for (uint32_t i = 0; i < tgcTurboMsgCount; i++)
            entries[i] = msgTexts[i];
    }
    ~MsgTable() { delete[] entries; }
    MsgTable(const MsgTable&) = delete;
    MsgTable& operator=(const MsgTable&) = delete;
};

}  // namespace

const Tesselgrid_4::tgString* getMsgsTable()
{
    static const MsgTable table;
    return table.entries;
}

const char* getMsgFormat(uint32_t id)
{
    if (id < tgcTurboFirstMsgId || id > tgcTurboMsgUpperBound)
        return nullptr;
    return msgTexts[id - tgcTurboFirstMsgId];
}

}  // namespace tgDMTurbo
