// What a paged database asks of the tables that keep their objects in it:
// the paged data tables register through this link, and the database calls
// them when it sizes, synchronises or rewrites its file.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapFile;
class tgLongMapMemoryLoc;
class tgPagedDatabase;

class __attribute__((visibility("default"))) tgPagedTblLink {
public:
    virtual ~tgPagedTblLink();

    // Copies every live object image, in ascending order of its present
    // offset, back to back from loc into file (each starting on a multiple
    // of 4 from where the table began); with fresh set the table adopts the
    // new places as its own and clears its modified mark.
    virtual void writePagedData(tgLongMapFile& file, tgLongMapMemoryLoc& loc, int fresh) = 0;
    // Bytes writePagedData would write (after writing cached copies back).
    virtual tgUInt8 calcPagedDataSize() = 0;
    // Writes modified cached copies back to their disk images.
    virtual void syncCache() = 0;
    // The table changed since its images were last written to a fresh file.
    virtual bool isPagedModified() const = 0;
    // The database is going away before the table: it must not be called.
    virtual void clearPagedDatabase() = 0;
};

}  // namespace Tesselgrid_4
