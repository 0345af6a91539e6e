#include "tgDesignMsgs.h"

#include "tgBaseMsgs.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

const char* const designMsgTexts[] = {
#define TG_DESIGN_MSG_TEXT(id, name, text) text,
    TG_DESIGN_MSG_TABLE(TG_DESIGN_MSG_TEXT)
#undef TG_DESIGN_MSG_TEXT
};

static_assert(sizeof(designMsgTexts) / sizeof(designMsgTexts[0]) == tgDesignMsgsCount,
              "the design message table must hold every identifier and its end marker");

// Identifiers must run 2000, 2001, ... in the table.
constexpr bool identifiersInOrder()
{
    tgUInt4 expected = tgDesignMsgsFirst;
#define TG_DESIGN_MSG_CHECK(id, name, text) \
    if (id != expected++)                  \
        return false;
    TG_DESIGN_MSG_TABLE(TG_DESIGN_MSG_CHECK)
#undef TG_DESIGN_MSG_CHECK
    return true;
}
static_assert(identifiersInOrder(), "design message identifiers out of order");

struct DesignMsgTable {
    tgString* entries;
    DesignMsgTable() : entries(new tgString[tgDesignMsgsCount])
    {
        for (tgUInt4 i = 0; i < tgDesignMsgsCount; i++)
            entries[i] = designMsgTexts[i];
    }
    ~DesignMsgTable() { delete[] entries; }
    DesignMsgTable(const DesignMsgTable&) = delete;
    DesignMsgTable& operator=(const DesignMsgTable&) = delete;
};

const DesignMsgTable& table()
{
    static const DesignMsgTable instance;
    return instance;
}

// Made when the library loads, as the other tables of the library are.
[[maybe_unused]] const DesignMsgTable& loadTimeTable = table();

}  // namespace

const tgString* tgDesignMsgs() { return table().entries; }

const tgString& tgGetDesignMsg(tgUInt4 msgId)
{
    if (msgId < tgDesignMsgsFirst || msgId > tgcDesignMsgsUpperBound)
        return tgUnknownMsgFormat(msgId);
    return table().entries[msgId - tgDesignMsgsFirst];
}

}  // namespace Tesselgrid_4
