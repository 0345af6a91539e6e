// The database kind of the group tests: properties (slot 0), groups (1),
// members (2), objects in three domains (3), objects without properties
// (4), group definitions (5), features (6) and their policies (7). A test
// may swap its group table for one that writes files as they were before
// groups were linked to definitions, or one that writes a broken link.
#pragma once

#include <vector>

#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgTestKinds.h"

namespace tgGroupTest {

using namespace Tesselgrid_4;
using namespace tgTest;

constexpr tgUInt4 modType = itemType + 46;
constexpr tgUInt4 objSlot = 3;

// Objects in three domains (block, occurrence, module). Destroying the
// entry named by failAt throws, as a table refusing a destruction would.
class ObjTbl : public OwnerTbl {
public:
    ObjTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id) : OwnerTbl(db, slot, id) {}
    void destroy(tgUInt4 i) override;
    tgUInt4 failAt = tgNullIndex;
    std::vector<tgUInt4> destroyed;
};

// Writes groups as files did before groups were linked to definitions:
// no definition columns' content and no marking items.
class LegacyGroupTbl : public tgGroupTbl {
public:
    using tgGroupTbl::tgGroupTbl;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
};

// Writes a same-name link that leaves the table.
class BrokenGroupTbl : public tgGroupTbl {
public:
    using tgGroupTbl::tgGroupTbl;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
};

const tgTestKind& groupKind();

class GroupDB : public tgTestDB {
public:
    explicit GroupDB(char mode = 'w') : tgTestDB(groupKind(), mode) {}
    ObjTbl* objs() { return static_cast<ObjTbl*>(createDataTbl(objSlot)); }
    tgGroupTbl* groups() { return tgGroupTbl::get(this, 1); }
    tgGroupMemTbl* mems() { return tgGroupMemTbl::get(this, 1); }
    // Groups written as before definitions, or with a broken link (before
    // the group table is made).
    void writeLegacyGroups() { useTable(1, tgTable<LegacyGroupTbl>()); }
    void writeBrokenGroups() { useTable(1, tgTable<BrokenGroupTbl>()); }
};

}  // namespace tgGroupTest
