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
#include "tgIndexMemTbl.h"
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
    // The live reserved entry of a type, or 0xFFFFFFFF.
    tgUInt4 getReserved(tgUInt4 type) const;
    tgUInt4 getNumber(tgUInt4 i) const { return numbers.get(i) - numberOffset; }
    void getName(tgUInt4 i, tgString& name) const;
    bool isReserved(tgUInt4 i) const { return (getFlags(i) & reservedFlag) != 0; }

    // ---- tgDataTbl
    tgUInt4 getNumDataItems() const override { return tgNamedTechDataTbl::getNumDataItems() + 1; }
    tgUInt8 calcDiskSize() const override { return tgNamedTechDataTbl::calcDiskSize() + 16; }
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    bool isOwnItem(tgUInt8 id) const override;
    // Completes a table read from an older file: a reserved purpose missing
    // from it is made again, and a user purpose in the reserved range goes.
    void postRead() override;
    void destroy(tgUInt4 i) override;

private:
    tgUInt4 create(tgUInt4 number, tgStringRef name);
    void createReserved(tgUInt4 type);

    tgStringMemTbl names;
    tgIndexMemTbl numbers;
    tgIndexMemTbl reservedCounts;
    tgTechCacheMgr cache;
    bool offsetItemRead = false;
};

}  // namespace Tesselgrid_4
