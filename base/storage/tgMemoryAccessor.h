// Operations on locations that the database file layout needs beyond plain
// reads and writes: the byte-order word, copying between storages,
// pre-mapping, and compressed blocks.
//
// Compressed block (8-aligned): compressed length L (8 bytes, writer's byte
// order), L bytes of zlib data, padding up to a multiple of 4.
#pragma once

#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgMemoryAccessor {
public:
    static void writeSwapCheck(tgLongMapMemoryLoc& loc);
    static void readSwapCheck(tgLongMapMemoryLoc& loc);
    static bool swap(const tgLongMapMemoryLoc& loc) { return loc.swap(); }
    // Copies length bytes from src's storage to dst's; both advance.
    static void memCopy(tgLongMapMemoryLoc& dst, tgLongMapMemoryLoc& src, tgUInt8 length);
    // Pre-maps size bytes at the location (only the position itself when
    // size exceeds the largest window).
    static void extend(const tgLongMapMemoryLoc& loc, tgUInt8 size, int forWriting, int flag);
    // One compressed block of size bytes at the location's level.
    static void writeCompressed(tgLongMapMemoryLoc& loc, tgUInt8 size, const unsigned char* data);
    // One compressed block that must decode to exactly size bytes; lengths
    // beyond the storage or a block that does not decode raise base error 254.
    static void readCompressed(tgLongMapMemoryLoc& loc, tgUInt8 size, unsigned char* data);

    // Writes a table plainly, or at a compressed location through an output
    // buffer whose blocks are appended at loc when its window closes.
    template <class Tbl>
    static void writeTbl(tgLongMapMemoryLoc& loc, Tbl& table) {
        if (loc.level == 0) {
            table.write(loc);
            return;
        }
        tgLongMapOutputZBuffer buffer(loc, table.calcDiskSize());
        tgLongMapWindow window(buffer);
        tgLongMapMemoryLoc inner(&window, loc.level, 0);
        table.write(inner);
        window.unmap();
    }
};

}  // namespace Tesselgrid_4
