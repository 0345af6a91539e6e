// A column holding, per entry, a point array in packed form in a packed
// table, with an info word per entry: bit 0 orthogonal (one coordinate per
// further point), bit 1 start with y, bits 2-31 the number of points. A cell
// never written reads none; free and moveDown leave 0. Packed bytes are only
// appended: replaced or freed bytes count as waste until a compaction.
//
// Payload (after the state word, when it holds data): offsets and infos of
// the owner's count of entries in index-table form, then the storage in
// packed-table form.
#pragma once

#include "tgGenericIndexTbl.h"
#include "tgMemberTbl.h"
#include "tgPackedTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBox;
class tgPointArray;

class tgPointArrayMemTbl : public tgMemberTbl {
public:
    tgPointArrayMemTbl() {}
    tgPointArrayMemTbl(const tgPointArrayMemTbl&) = delete;
    tgPointArrayMemTbl& operator=(const tgPointArrayMemTbl&) = delete;

    void resize(tgUInt4 n) override;
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    // Offset and info of from go to to; from gets offset none and info 0.
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    // Gives up the entry's packed bytes (info 0); compacts when due.
    void free(tgUInt4 entry) override;

    // Stores the points with the given flags. A shorter or equal packed form
    // overwrites the old bytes in place; a longer one moves to the end.
    // An array without points frees the entry.
    void set(tgUInt4 entry, const tgPointArray& points, int orthogonal, int startWithY);
    // The one-coordinate form when every segment is horizontal or vertical
    // and the form gives the points back exactly; start with y when the
    // first two points share x.
    void set(tgUInt4 entry, const tgPointArray& points);
    // An inverted box frees the entry; any other is stored as its four
    // corners (lower left, upper left, upper right, lower right).
    void set(tgUInt4 entry, const tgBox& box);
    // The entry's points (empty without points).
    void get(tgUInt4 entry, tgPointArray& points) const;

    bool isEqual(tgUInt4 entry, const tgBox& box) const;
    bool isEqual(tgUInt4 entry, const tgPointArray& points) const;
    bool isEqual(tgUInt4 entry, const tgPointArrayMemTbl& other, tgUInt4 otherEntry) const;
    // At least two points whose segments alternate between vertical and
    // horizontal (a zero-length segment counts as vertical).
    static bool isFlippedOrthogonal(const tgPointArray& points);

    // Compacts when more than 1024 bytes are allocated and more than a fifth
    // of them are waste.
    void compressData(tgUInt4 count);

    tgUInt4 getOffset(tgUInt4 entry) const { return offsets.get(entry); }
    tgUInt4 getInfo(tgUInt4 entry) const { return infos.get(entry); }
    const tgPackedTbl& getStorage() const { return storage; }
    // Bytes of the packed form at offset with that info word (base error 254
    // when they run past the stored bytes).
    tgUInt4 getPackedLength(tgUInt4 offset, tgUInt4 info) const;

private:
    tgGenericIndexTbl<unsigned int> offsets;
    tgGenericIndexTbl<unsigned int> infos;
    tgPackedTbl storage;
};

}  // namespace Tesselgrid_4
