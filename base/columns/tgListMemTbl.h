// List columns thread the entries of one table into chains, one chain per
// object of another table (for example the members of each owner). The
// owner side keeps each chain's first element in an index column; the list
// column keeps, per element, the next element of its chain (none at the
// end). New elements go to the front. The doubly linked column also keeps
// the previous links, built only when a removal needs them and dropped again
// by minimizeVM; they are never written.
//
// Payload (after the state word, when it holds data): the next links of the
// owner's count of entries as an index table, decoded.
#pragma once

#include "tgDeltaTbl.h"
#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDefragmentMap;
class tgIndexMemTbl;

class tgListMemTbl : public tgMemberTbl {
public:
    tgListMemTbl() {}
    tgListMemTbl(const tgListMemTbl&) = delete;
    tgListMemTbl& operator=(const tgListMemTbl&) = delete;

    tgUInt4 getWidth() const override { return next.getWidth(); }
    void resize(tgUInt4 n) override { next.resize(n); }
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    // The next link of from becomes that of to; links to from stay.
    void moveDown(tgUInt4 from, tgUInt4 to) override { next.set(to, next.getValue(from)); }

    // The element after entry in its chain, or none.
    tgUInt4 getNext(tgUInt4 entry) const { return next.getValue(entry); }
    const tgDeltaTbl& getNextTbl() const { return next; }
    // After the owner table was compacted: the next link of entry becomes
    // its new index (a link of none stays none).
    void mapNext(tgUInt4 entry, const tgDefragmentMap& map) { mapLink(next, entry, map); }

protected:
    static void mapLink(tgDeltaTbl& links, tgUInt4 entry, const tgDefragmentMap& map);

    // Gives the column data on first use.
    void ensureData();

    tgDeltaTbl next;
};

class tgSListTbl : public tgListMemTbl {
public:
    tgSListTbl() {}

    // Puts element at the front of owner's chain.
    void add(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads);
    // Takes element out of owner's chain (it must be on it).
    void remove(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads);
};

class tgDListTbl : public tgListMemTbl {
public:
    tgDListTbl() {}

    tgUInt4 getWidth() const override { return next.getWidth() + prev.getWidth(); }
    void resize(tgUInt4 n) override;
    tgUInt8 calcVMSize() const override;
    // Drops the previous links.
    void minimizeVM() override;
    // Moves the previous link too while it exists, so that a compaction
    // leaves at the new index the links of the entry that moved there.
    void moveDown(tgUInt4 from, tgUInt4 to) override;
    // After the owner table was compacted: the next link of entry and, while
    // the previous links exist, its previous link become their new indexes.
    virtual void map(tgUInt4 entry, const tgDefragmentMap& map);

    void add(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads);
    void remove(tgUInt4 element, tgUInt4 owner, tgIndexMemTbl& heads);
    // Builds the previous links from the next links.
    void initPrev();

    bool hasPrev() const { return prev.getSize() != 0; }
    // The element before entry (meaningful while the previous links exist).
    tgUInt4 getPrev(tgUInt4 entry) const { return prev.getValue(entry); }

private:
    tgDeltaTbl prev;
};

}  // namespace Tesselgrid_4
