#include "tgDMMsgs.h"

#include "tgBaseMsgs.h"
#include "tgMsgTextTable.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

const char* const dmMsgTexts[] = {
#define TG_DM_MSG_TEXT(id, name, text) text,
    TG_DM_MSG_TABLE(TG_DM_MSG_TEXT)
#undef TG_DM_MSG_TEXT
};

static_assert(sizeof(dmMsgTexts) / sizeof(dmMsgTexts[0]) == tgDMMsgsCount,
              "the library-management message table must hold every identifier and its end marker");

// Identifiers must run 3000, 3001, ... in the table.
constexpr bool identifiersInOrder()
{
    tgUInt4 expected = tgDMMsgsFirst;
#define TG_DM_MSG_CHECK(id, name, text) \
    if (id != expected++)                \
        return false;
    TG_DM_MSG_TABLE(TG_DM_MSG_CHECK)
#undef TG_DM_MSG_CHECK
    return true;
}
static_assert(identifiersInOrder(), "library-management message identifiers out of order");

const tgMsgTextTable& table()
{
    static const tgMsgTextTable instance(dmMsgTexts, tgDMMsgsCount);
    return instance;
}

// Made when the library loads, as the other tables of the library are.
[[maybe_unused]] const tgMsgTextTable& loadTimeTable = table();

}  // namespace

const tgString* tgDMMsgs()
{
    return table().get();
}

const tgString& tgGetDMMsg(tgUInt4 msgId)
{
    if (msgId < tgDMMsgsFirst || msgId >= tgcDMMsgsUpperBound)
        return tgUnknownMsgFormat(msgId);
    return table().get()[msgId - tgDMMsgsFirst];
}

}  // namespace Tesselgrid_4
