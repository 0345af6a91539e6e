#include "tgTechMsgs.h"

#include "tgBaseMsgs.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

const char* const techMsgTexts[] = {
#define TG_TECH_MSG_TEXT(id, name, text) text,
    TG_TECH_MSG_TABLE(TG_TECH_MSG_TEXT)
#undef TG_TECH_MSG_TEXT
};

static_assert(sizeof(techMsgTexts) / sizeof(techMsgTexts[0]) == tgTechMsgsCount,
              "the technology message table must hold every identifier and its end marker");

// Identifiers must run 2000, 2001, ... in the table.
constexpr bool identifiersInOrder()
{
    tgUInt4 expected = tgTechMsgsFirst;
#define TG_TECH_MSG_CHECK(id, name, text) \
    if (id != expected++)                  \
        return false;
    TG_TECH_MSG_TABLE(TG_TECH_MSG_CHECK)
#undef TG_TECH_MSG_CHECK
    return true;
}
static_assert(identifiersInOrder(), "technology message identifiers out of order");

struct TechMsgTable {
    tgString* entries;
    TechMsgTable() : entries(new tgString[tgTechMsgsCount])
    {
        for (tgUInt4 i = 0; i < tgTechMsgsCount; i++)
            entries[i] = techMsgTexts[i];
    }
    ~TechMsgTable() { delete[] entries; }
    TechMsgTable(const TechMsgTable&) = delete;
    TechMsgTable& operator=(const TechMsgTable&) = delete;
};

const TechMsgTable& table()
{
    static const TechMsgTable instance;
    return instance;
}

// Made when the library loads, as the other tables of the library are.
[[maybe_unused]] const TechMsgTable& loadTimeTable = table();

}  // namespace

const tgString* tgTechMsgs() { return table().entries; }

const tgString& tgGetTechMsg(tgUInt4 msgId)
{
    if (msgId < tgTechMsgsFirst || msgId >= tgcTechMsgsUpperBound)
        return tgUnknownMsgFormat(msgId);
    return table().entries[msgId - tgTechMsgsFirst];
}

}  // namespace Tesselgrid_4
