#include "tgDMFileSysMsgs.h"

#include <cstddef>

#include "tgString.h"

namespace tgDMFileSys {

using Tesselgrid_4::tgString;

namespace {

// A text table built from one message list; identifiers must follow each
// other from the list's first.
template <size_t N>
struct MsgTable {
    tgString* entries;
    explicit MsgTable(const char* const (&texts)[N]) : entries(new tgString[N])
    {
        for (size_t i = 0; i < N; ++i)
            entries[i] = texts[i];
    }
    ~MsgTable() { delete[] entries; }
    MsgTable(const MsgTable&) = delete;
    MsgTable& operator=(const MsgTable&) = delete;
};

const char* const errorTexts[] = {
#define TG_DMFILESYS_MSG_TEXT(id, name, text) text,
    TG_DMFILESYS_MSG_TABLE(TG_DMFILESYS_MSG_TEXT)
#undef TG_DMFILESYS_MSG_TEXT
};

const char* const infoTexts[] = {
#define TG_DMFILESYS_MSG_TEXT(id, name, text) text,
    TG_DMFILESYS_INFO_MSG_TABLE(TG_DMFILESYS_MSG_TEXT)
#undef TG_DMFILESYS_MSG_TEXT
};

constexpr bool errorIdsInOrder()
{
    uint32_t expected = tgcDMFileSysMsgsFirst;
#define TG_DMFILESYS_MSG_CHECK(id, name, text) if (id != expected++) return false;
    TG_DMFILESYS_MSG_TABLE(TG_DMFILESYS_MSG_CHECK)
    return true;
}

constexpr bool infoIdsInOrder()
{
    uint32_t expected = tgcDMFileSysInfoFirst;
    TG_DMFILESYS_INFO_MSG_TABLE(TG_DMFILESYS_MSG_CHECK)
#undef TG_DMFILESYS_MSG_CHECK
    return true;
}

static_assert(errorIdsInOrder(), "file-system back end message identifiers out of order");
static_assert(infoIdsInOrder(), "file-system back end information identifiers out of order");

}  // namespace

const tgString* tgDMFileSysMsgs()
{
    static const MsgTable<sizeof(errorTexts) / sizeof(errorTexts[0])> table(errorTexts);
    return table.entries;
}

const tgString* tgDMFileSysInfoMsgs()
{
    static const MsgTable<sizeof(infoTexts) / sizeof(infoTexts[0])> table(infoTexts);
    return table.entries;
}

}  // namespace tgDMFileSys
