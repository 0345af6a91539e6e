// The database kind of the group tests: properties (slot 0), groups (1),
// members (2), objects in three domains (3), objects without properties
// (4), group definitions (5), features (6) and their policies (7). Its
// group table can be swapped for one that writes files as they were before
// groups were linked to definitions, or one that writes a broken link.
#pragma once

#include <vector>

#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgPropTbl.h"
#include "tgPropTestUtil.h"
#include "tgTestDatabase.h"

namespace tgGroupTest {

using namespace Tesselgrid_4;
using namespace tgTest;

constexpr tgUInt4 modType = itemType + 46;
constexpr tgUInt4 objSlot = 3;

// Objects in three domains (block, occurrence, module). Destroying the
// entry named by failAt throws, as a table refusing a destruction would.
class ObjTbl : public tgPropTest::OwnerTbl {
public:
    ObjTbl(tgDatabase* db, tgUInt4 slot) : OwnerTbl(db, slot, 90) {}
    void destroy(tgUInt4 i) override
    {
        if (i == failAt)
            throw tgError(tgcInvalidObject, "refused");
        destroyed.push_back(i);
        OwnerTbl::destroy(i);
    }
    tgUInt4 failAt = tgNullIndex;
    std::vector<tgUInt4> destroyed;
};

using tgPropTest::NoPropTbl;

// Writes groups as files did before groups were linked to definitions:
// no definition columns' content and no marking items.
class LegacyGroupTbl : public tgGroupTbl {
public:
    using tgGroupTbl::tgGroupTbl;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override
    {
        std::vector<tgUInt4> defs, nexts;
        for (tgUInt4 g = 0; g < numUsed; g++) {
            defs.push_back(defCol.get(g));
            nexts.push_back(nextDefCol.get(g));
            defCol.set(g, tgNullIndex);
            nextDefCol.set(g, tgNullIndex);
        }
        tgDataTbl::writeData(loc, toc, sectionStart);
        for (tgUInt4 g = 0; g < numUsed; g++) {
            defCol.set(g, defs[g]);
            nextDefCol.set(g, nexts[g]);
        }
    }
};

// Writes a same-name link that leaves the table.
class BrokenGroupTbl : public tgGroupTbl {
public:
    using tgGroupTbl::tgGroupTbl;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override
    {
        const tgUInt4 keep = nextNameCol.get(0);
        nextNameCol.set(0, numUsed + 5);
        tgGroupTbl::writeData(loc, toc, sectionStart);
        nextNameCol.set(0, keep);
    }
};

class GroupDB : public tgDatabase {
public:
    static const tgUInt8 ids[8];
    explicit GroupDB(char mode = 'w') : tgDatabase(8, 0, ids, tgcWaferDBType, mode) {}
    bool legacy = false;
    bool broken = false;
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
        else if (slot == 0)
            t = new tgPropTbl(this);
        else if (slot == 1)
            t = legacy ? new LegacyGroupTbl(this) : broken ? new BrokenGroupTbl(this) : new tgGroupTbl(this);
        else if (slot == 2)
            t = new tgGroupMemTbl(this);
        else if (slot == objSlot)
            t = new ObjTbl(this, slot);
        else if (slot == 4)
            t = new NoPropTbl(this, slot);
        else if (slot == 6)
            t = new tgFeatureDBTbl(this, slot);
        else if (slot == 7)
            t = new tgFeaturePolicyTbl(this, slot, 1);
        else
            t = new tgGroupDefDBTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    void prePurge() override
    {
        if (tgDataTbl* t = getDataTbl(5))
            t->prePurge();
    }
    ObjTbl* objs() { return static_cast<ObjTbl*>(createDataTbl(objSlot)); }
    tgGroupTbl* groups() { return tgGroupTbl::get(this, 1); }
    tgGroupMemTbl* mems() { return tgGroupMemTbl::get(this, 1); }
};
inline const tgUInt8 GroupDB::ids[8] = {12, 13, 14, 90, 16, 38, 26, 27};

}  // namespace tgGroupTest
