// The database kind of the constraint-group tests (of any database type):
// owners in three domains that log their links to groups (slot 0), a table
// that refuses constraint groups (1), a stand-in constraint table (8), the
// group, member and header tables (9-11), the group definition table (12)
// and a feature table (13). Its header table binds headers by name in the
// databases listed in refs.
#pragma once

#include <string>
#include <vector>

#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgTestKinds.h"

namespace tgCGroupTest {

using namespace tgTest;

constexpr tgUInt4 modType = itemType + 46;  // module-domain counterpart
constexpr tgUInt4 constraintType = 212;     // SimpleConstraint
constexpr tgUInt4 ownerSlot = 0, noGroupSlot = 1, constraintSlot = 8, defSlot = 12, featureSlot = 13;

// Owners in three domains (block, occurrence, module) that log the links
// the group tables ask of them.
class LinkOwnerTbl : public OwnerTbl {
public:
    LinkOwnerTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id) : OwnerTbl(db, slot, id) {}
    void linkConstraintGroup(tgUInt4 o, tgUInt4 g) override { links.push_back("link " + key(o, g)); }
    void unlinkConstraintGroup(tgUInt4 o, tgUInt4 g) override { links.push_back("unlink " + key(o, g)); }
    static std::string key(tgUInt4 o, tgUInt4 g) { return std::to_string(o) + "/" + std::to_string(g); }
    std::vector<std::string> links;
};

class NoGroupTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    bool allowConstraint() const override { return false; }
};

// Constraints: a session definition index and a hard flag each.
class ConstraintTbl : public tgDataTbl, public tgConstraintGroupConstraintInfo {
public:
    explicit ConstraintTbl(tgDatabase* db);
    tgUInt4 create(tgUInt4 sessionDef, bool isHard);
    void destroy(tgUInt4 i) override;
    tgUInt4 getGroupConstraintSessionDef(tgUInt4 c) const override { return def.get(c); }
    bool isGroupConstraintHard(tgUInt4 c) const override { return hard.get(c) != 0; }
    tgConstraint* handle(tgUInt4 i) { return reinterpret_cast<tgConstraint*>(getObject(i)); }
    tgIndexMemTbl freeList, def, hard;
};

// Binds a header to the group of its name in the first listed database
// that has one.
class HeaderTbl : public tgConstraintGroupHeaderTbl {
public:
    using tgConstraintGroupHeaderTbl::tgConstraintGroupHeaderTbl;
    void bind(tgUInt4 h) override;
    tgUInt4 binds = 0;
};

const tgTestKind& cgroupKind();

class GroupDB : public tgTestDB {
public:
    explicit GroupDB(char mode = 'w', tgUInt4 dbType = tgcWaferDBType) : tgTestDB(cgroupKind(), mode, dbType) {}
    LinkOwnerTbl* owners() { return table<LinkOwnerTbl>(ownerSlot); }
    NoGroupTbl* noGroups() { return table<NoGroupTbl>(noGroupSlot); }
    ConstraintTbl* constraints() { return table<ConstraintTbl>(constraintSlot); }
    tgConstraintGroupTbl* groups() { return tgConstraintGroupTbl::get(this); }
    tgConstraintGroupMemTbl* mems() { return tgConstraintGroupMemTbl::get(this); }
    HeaderTbl* headers() { return static_cast<HeaderTbl*>(tgConstraintGroupHeaderTbl::get(this)); }
    tgConstraintGroupDefDBTbl* defs() { return tgConstraintGroupDefDBTbl::get(this, 1); }

    std::vector<GroupDB*> refs;
};

}  // namespace tgCGroupTest
