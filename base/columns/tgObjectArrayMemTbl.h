// A column holding, per entry, a variable-length array of object
// references (object index and object type). The elements of all entries
// share two element tables; an entry's elements occupy the slots start to
// start + count - 1. Slots are only appended: given-up slots count as waste
// until a compaction copies the live elements into fresh tables.
//
// Payload (after the state word, when it holds data): used, wasted (u32),
// then in index-table form the starts and the counts of the owner's count
// of entries and the element indices and types of the used slots.
#pragma once

#include "tgArray.h"
#include "tgGenericIndexTbl.h"
#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

// An object identifier: the object's index and its object type.
struct tgObjectId {
    tgUInt4 index = tgNullIndex;
    tgUInt4 type = tgNullIndex;

    bool operator==(const tgObjectId& other) const { return index == other.index && type == other.type; }
};

class tgObjectIdArray : public tgArray<tgObjectId> {
public:
    tgObjectIdArray() {}
};

class tgObjectArrayMemTbl : public tgMemberTbl {
public:
    static const tgUInt4 compressThreshold = 1024;
    static const tgUInt4 wasteFactor = 5;

    tgObjectArrayMemTbl() : used(0), wasted(0) {}
    tgObjectArrayMemTbl(const tgObjectArrayMemTbl&) = delete;
    tgObjectArrayMemTbl& operator=(const tgObjectArrayMemTbl&) = delete;

    void resize(tgUInt4 n) override;
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override;
    tgUInt8 calcVMSize() const override;
    // Start and count of from go to to; those of from become none.
    void moveDown(tgUInt4 from, tgUInt4 to) override;

    // The entry gets start none and count 0.
    void init(tgUInt4 entry);
    // Room for n elements (not written); extends the entry in place when its
    // slots are the last ones.
    void alloc(tgUInt4 entry, tgUInt4 n);
    // As alloc, keeping the old elements that fit; compacts when due.
    void realloc(tgUInt4 entry, tgUInt4 n);
    // Replaces the entry's elements.
    void set(tgUInt4 entry, const tgObjectIdArray& elements);
    // Exactly the entry's elements (an empty array without storage for none).
    void get(tgUInt4 entry, tgObjectIdArray& elements) const;
    // Element k (below the entry's count); nothing for an entry without
    // elements.
    void getElement(tgUInt4 entry, tgUInt4 k, tgUInt4& index, tgUInt4& type) const;
    void setElement(tgUInt4 entry, tgUInt4 k, const tgUInt4& index, const tgUInt4& type);
    // Gives up the entry's elements; compacts when due.
    void destroy(tgUInt4 entry);
    // Replaces every element type other than none through map (old to new).
    void remapObjectDataTypes(const tgUInt4* map);
    // Compacts when more than 1024 slots are allocated and more than a fifth
    // of them are waste.
    void compressData(tgUInt4 count);

    tgUInt4 getStart(tgUInt4 entry) const { return start.get(entry); }
    tgUInt4 getCount(tgUInt4 entry) const { return count.get(entry); }
    tgUInt4 getUsed() const { return used; }
    tgUInt4 getWasted() const { return wasted; }
    // Slots allocated in each element table.
    tgUInt4 getAllocated() const { return elemIndex.getSize(); }

private:
    // Grows the element tables by the growth rule when used + n reaches
    // their allocated size.
    void reserve(tgUInt4 n);

    tgUInt4 used;
    tgUInt4 wasted;
    tgGenericIndexTbl<unsigned int> start;
    tgGenericIndexTbl<unsigned int> count;
    tgGenericIndexTbl<unsigned int> elemIndex;
    tgGenericIndexTbl<unsigned int> elemType;
};

}  // namespace Tesselgrid_4
