// The purpose table of a technology database (slot 13): the twelve reserved
// purposes every technology holds, kept in the columns and with the number
// encoding of the technology file. This table holds what opening, creating
// and storing a technology need; the purposes of applications, their
// observers and their graph caches come with the layers.
//
// Columns: 768 the number plus 20 (modulo 2^32), 769 the name (a string
// reference; also the free list), 770 the reserved-use count. Flag fields:
// 768 the reserved type (bits 0-2), 769 the reserved mark (bit 3). Item 772
// of the table (the value 20) says that the reserved purposes stored are
// all there are.
#pragma once
#include <vector>

#include "tgIndexMemTbl.h"
#include "tgPurposeCacheTbl.h"
#include "tgStringMemTbl.h"
#include "tgTechTbl.h"

namespace Tesselgrid_4 {

class tgTechData;

class tgPurposeV : public tgTechObjectV {
public:
    tgType getType() const override { return tgType(tgcPurposeType); }
};

class __attribute__((visibility("default"))) tgPurposeTbl : public tgNamedTechDataTbl {
public:
    static constexpr tgUInt4 dataType = 13;
    static constexpr tgUInt8 tableID = 261;
    static constexpr tgUInt8 numberID = 768;
    static constexpr tgUInt8 nameID = 769;
    static constexpr tgUInt8 reservedCountID = 770;
    static constexpr tgUInt8 numberOffsetID = 772;
    static constexpr tgUInt4 numberOffset = 20;
    static constexpr tgUInt4 numReserved = 12;
    static constexpr tgUInt2 reservedTypeMask = 0x0007;
    static constexpr tgUInt2 reservedFlag = 0x0008;
    // The names of the reserved purposes, by type (0 "drawing" to 11
    // "tgCustomFill"); purpose number = the complement of the type.
    static const char* const reservedNames[numReserved];

    explicit tgPurposeTbl(tgTechData* db);
    ~tgPurposeTbl() override;

    // The slot's maker: a fresh table gets the reserved purposes.
    static tgDataTbl* make(tgTechData* db, tgUInt4 slot, bool isNew);

    // Creates the reserved purposes of an empty table.
    void initReserved();
    // A new purpose (no checks), entered into the graph caches; the
    // technology is marked modified unless the table completes itself.
    tgUInt4 create(tgUInt4 number, tgStringRef name, int markModified = 1);
    void setName(tgUInt4 i, tgStringRef name);
    void setNumber(tgUInt4 i, tgUInt4 number);
    // Whether number is free in every graph that sees this table (a
    // purpose's own number counts as taken).
    bool validateNumber(tgUInt4 number) const;
    // The first purpose of a number in the graph of tech (local: in tech's
    // own table only): index 0xFFFFFFFF and a null table when none;
    // conflict tells a name or number clash of the purpose found.
    static void find(tgTechData* tech, tgUInt4 number, bool local, tgUInt4& index, tgPurposeTbl*& tbl,
                     int& conflict);
    // The same in the cache of tbl (in: the table whose cache is searched).
    static void findInCache(tgUInt4 number, tgUInt4& index, tgPurposeTbl*& tbl, int& conflict);
    // Uses of a reserved purpose's number (numbers above 0xFFFF0000 only;
    // others are ignored): the count of the purpose found through the cache
    // of this table. A count never goes below 0.
    void incrReservedRef(tgUInt4 number, tgUInt4 count);
    void decrReservedRef(tgUInt4 number, tgUInt4 count);
    tgUInt4 getReservedCount(tgUInt4 i) const { return reservedCounts.get(i); }
    // Undo records: 0 create, 1 destroy, 2 number, 3 name.
    void saveUndo(tgUInt4 i, tgUInt4 type);
    void restoreUndo(tgUInt4 i, tgUInt4 type, tgUndoMgr* mgr) override;
    // The purpose conflicts of tech's graph.
    static int findConflicts(tgTechData* tech, tgTechConflictObserverMgr& mgr);
    tgPurposeCacheTbl& getPurposeCacheTbl() const { return cache.getPurposeCacheTbl(); }
    // The live reserved entry of a type, or 0xFFFFFFFF.
    tgUInt4 getReserved(tgUInt4 type) const;
    tgUInt4 getNumber(tgUInt4 i) const { return numbers.get(i) - numberOffset; }
    tgUInt4 getStoredNumber(tgUInt4 i) const { return numbers.get(i); }
    void getName(tgUInt4 i, tgString& name) const;
    bool isReserved(tgUInt4 i) const { return (getFlags(i) & reservedFlag) != 0; }

    // ---- tgDataTbl
    tgUInt4 getNumDataItems() const override { return tgNamedTechDataTbl::getNumDataItems() + (writeOffsetItem ? 1 : 0); }
    tgUInt8 calcDiskSize() const override { return tgNamedTechDataTbl::calcDiskSize() + (writeOffsetItem ? 16 : 0); }
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    bool isOwnItem(tgUInt8 id) const override;
    // Completes a table read from an older file: a reserved purpose missing
    // from it is made again, and a user purpose in the reserved range goes.
    void postRead() override;
    void destroy(tgUInt4 i) override;
    // Around a write: the newer reserved purposes ("tgAny" to
    // "tgCustomFill") leave the table while none is in use, so that older
    // readers read the file; they come back at their indexes afterwards.
    // While one is in use they stay, item 772 is written and the file
    // records feature 22.
    tgWriteCache* preWrite() override;
    void postWrite(tgWriteCache* cache) override;
    void detectFeatures() override;
    // Whether a live purpose numbered in the range of the newer reserved
    // purposes is in use (referred to, or counted by its users).
    bool isNewerReservedInUse() const;
    // Pattern match of purpose lists: equal lengths match element by
    // element ("tgAny" in the pattern matches anything); an empty pattern
    // matches a list of "tgNo" only; an empty list matches a pattern of
    // "tgNo" and "tgAny" only.
    static bool isMatch(tgUInt4 patternCount, const tgUInt4* pattern, tgUInt4 count, const tgUInt4* purposes);

protected:
    // Walks list neither "tgAny" nor "tgNo", and the other reserved
    // purposes only in the table of the technology the walk started from.
    bool isWalked(tgUInt4 i, const tgBaseIter& it) const override;

private:
    void createReserved(tgUInt4 type, int markModified);

    tgStringMemTbl names;
    tgIndexMemTbl numbers;
    tgIndexMemTbl reservedCounts;
    tgPurposeCacheMgr cache;
    bool offsetItemRead = false;
    // The purposes set aside for a write: index order, with what the free
    // list overwrites.
    struct SetAside {
        tgUInt8 name;
        tgUInt4 number;
        tgUInt4 count;
        tgUInt2 flags;
    };
    std::vector<SetAside> setAside;
    bool writeOffsetItem = true;
    // Off while the table completes itself (reserved purposes made for a
    // new table or one read from an older file): nothing to undo there.
    bool recording = true;
};

}  // namespace Tesselgrid_4
