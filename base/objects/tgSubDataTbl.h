// The attributes of one kind of entry of a data table that holds several
// kinds in one index space. A sub-table entry exists only for owner entries
// of its kind; the owner's sub-index member records where.
#pragma once

#include "tgBaseTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDataTbl;
class tgDefragmentMap;
class tgIndexMemTbl;
template <class T>
class tgGenericIndexTbl;
template <class T>
class tgVarArrayMemTbl;

class tgSubDataTbl : public tgBaseTbl {
public:
    // Walks the sub-table's entries in owner index order; both indexes are
    // 0xFFFFFFFF at the end.
    class Iterator {
    public:
        explicit Iterator(const tgSubDataTbl* tbl);
        void increment();
        bool atEnd() const { return ownerIndex == tgNullIndex; }
        tgUInt4 getOwnerIndex() const { return ownerIndex; }
        tgUInt4 getSubIndex() const { return subIndex; }

    private:
        bool matches(tgUInt4 i) const;

        const tgSubDataTbl* tbl;
        tgUInt4 ownerIndex;
        tgUInt4 subIndex;
    };

    tgSubDataTbl(tgIndexBaseMemTbl* freeList, tgUInt4 memTblCapacity, tgUInt8 id);
    tgSubDataTbl(tgLongIndexBaseMemTbl* freeList, tgUInt4 memTblCapacity, tgUInt8 id);

    tgUInt8 calcVMSize() const override;
    // The entries that live entries of the data table use (those whose
    // kind selects this sub table).
    void forEachLiveEntry(EntryFn fn, void* ctx) const override;

    // Releases the sub entry of owner entry i and puts it on the free list.
    virtual void destroy(tgUInt4 i);
    virtual void detectFeatures() {}
    // Attaches the sub-table as number k of owner.
    virtual void initTbl(tgDataTbl* owner, tgUInt4 k);
    // Room for n more entries.
    virtual void preAllocate(tgUInt4 n);

    // Compacts the table: ownerOf gives for each sub index the owner entry
    // that uses it (0xFFFFFFFF for none); entries without an owner are
    // dropped, the others move down in index order and their owners'
    // sub-index member follows them.
    void defragment(const tgGenericIndexTbl<unsigned int>& ownerOf);
    // Remapping of a member of this sub-table through the map of a
    // compacted table, for the entries the iterator visits; values of none
    // stay, and a member that holds no data is left alone.
    void mapOneTbl(tgVarArrayMemTbl<unsigned int>& m, const tgDefragmentMap& map) const;
    void mapOneTbl(tgIndexMemTbl& m, const tgDefragmentMap& map) const;

    tgDataTbl* getOwner() const { return owner; }
    tgUInt4 getSubTblNumber() const { return subTblNumber; }

private:
    tgDataTbl* owner;
    tgIndexMemTbl* ownerSubIndex;
    tgUInt4 subTblNumber;
};

}  // namespace Tesselgrid_4
