// The texts of a library's message table as strings: made from the C texts
// of the table (one per identifier, the end marker included) when the
// table is first needed, and kept for the process.
#pragma once

#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgMsgTextTable {
public:
    tgMsgTextTable(const char* const* texts, tgUInt4 count) : entries(new tgString[count])
    {
        for (tgUInt4 i = 0; i < count; i++)
            entries[i] = texts[i];
    }
    ~tgMsgTextTable() { delete[] entries; }
    tgMsgTextTable(const tgMsgTextTable&) = delete;
    tgMsgTextTable& operator=(const tgMsgTextTable&) = delete;

    const tgString* get() const { return entries; }

private:
    tgString* entries;
};

}  // namespace Tesselgrid_4
