// Rules shared by the name and string member tables with automatic names.
//
// A cell (32-bit name reference or 64-bit string-name reference) holds no
// name (the two highest values), a plain reference (even) or the automatic
// name number n as 2n+1. An automatic name is "own" when its number equals
// the index of the entry holding it: such entries are found by number alone
// and never enter a lookup hash; other automatic cells are
// "foreign-numbered", counted by the table and hashed.
//
// tgRowProbing adds to a hash of row numbers the probe that the member
// tables' lookups share: it follows the template's probe sequence from a
// hash pair, matching rows with a caller's test.
#pragma once

#include "tgHashTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBaseTbl;
class tgLongMapMemoryLoc;

// Whether entry i is a live entry of owner (in use, valid, not deleted).
bool tgIsLiveEntry(const tgBaseTbl* owner, tgUInt4 i);
// The foreign-numbered count word of the name columns: written only when
// the owner has entries; a stored count outside 0 .. entries cannot
// describe the cells and is refused (base error 254).
void tgWriteForeignCount(tgLongMapMemoryLoc& loc, tgUInt4 ownerCount, tgInt4 count);
tgInt4 tgReadForeignCount(tgLongMapMemoryLoc& loc, tgUInt4 ownerCount);

template <class Cell>
struct tgAutoName {
    // The largest automatic number: 2n+1 must stay below the none values of
    // a 32-bit cell.
    static const tgUInt4 maxNumber = 2147483646u;

    static bool isNone(Cell c) { return c >= Cell(~Cell(0) - 1); }
    static bool isAuto(Cell c) { return !isNone(c) && (c & 1) != 0; }
    static bool isPlain(Cell c) { return !isNone(c) && (c & 1) == 0; }
    static tgUInt4 number(Cell c) { return tgUInt4(c >> 1); }
    static Cell make(tgUInt4 n) { return Cell(2 * Cell(n) + 1); }
    static bool isOwn(Cell c, tgUInt4 index) { return isAuto(c) && number(c) == index; }
    // A plain or foreign-numbered cell: the cells a lookup hash holds.
    static bool isHashed(Cell c, tgUInt4 index) { return !isNone(c) && !isOwn(c, index); }

    // Change of the foreign-numbered count when the cell of entry from moves
    // to entry to.
    static int moveDownDelta(Cell c, tgUInt4 from, tgUInt4 to)
    {
        if (!isAuto(c)) {
            return 0;
        }
        const tgUInt4 n = number(c);
        if (n == from && n != to) {
            return 1;
        }
        if (n == to && n != from) {
            return -1;
        }
        return 0;
    }

    // The search for a free automatic number of createAutoName, continuing
    // from counter: taken(c) says whether number c is in use.
    template <class Taken>
    static tgUInt4 nextFree(tgUInt4& counter, const Taken& taken)
    {
        for (;;) {
            counter = counter >= maxNumber && counter != tgNullIndex ? 0 : counter + 1;
            if (!taken(counter)) {
                return counter;
            }
        }
    }

    // The two hashes of a 32-bit value.
    static void hashValue(tgUInt4 v, tgUInt4& h1, tgUInt4& h2) { tgBaseHashTbl::hashBytes(v, 4, h1, h2); }
};

template <class Base>
class tgRowProbing : public Base {
public:
    using Base::Base;

protected:
    // Probes from the hash pair (h1, h2) for a row that match accepts; the
    // result is the row, or 0xFFFFFFFF. endSlot receives the slot of the hit
    // or the empty slot that ended the probe; firstDeleted the first deleted
    // slot passed (0xFFFFFFFF when none).
    template <class Match>
    tgUInt4 probeRows(tgUInt4 h1, tgUInt4 h2, const Match& match, tgUInt4* endSlot = nullptr,
                      tgUInt4* firstDeleted = nullptr) const
    {
        tgUInt4 start, step;
        tgSTPHashPolicy::endHash(h1, h2, this->size, start, step);
        typename Base::Probe pr(start, step, this->size);
        if (firstDeleted) {
            *firstDeleted = tgNullIndex;
        }
        for (;;) {
            const tgUInt4 s = this->slots[pr.slot];
            if (s == tgHashMarks<tgUInt4>::empty()) {
                if (endSlot) {
                    *endSlot = pr.slot;
                }
                return tgNullIndex;
            }
            if (s == tgHashMarks<tgUInt4>::deleted()) {
                if (firstDeleted && *firstDeleted == tgNullIndex) {
                    *firstDeleted = pr.slot;
                }
            } else if (match(s)) {
                if (endSlot) {
                    *endSlot = pr.slot;
                }
                return s;
            }
            pr.next();
        }
    }
};

}  // namespace Tesselgrid_4
