// The group member table of a database. Three structures share its entries:
// each group's member list (next-in-group column, with a predecessor
// column built on demand), each object's chain of memberships in a domain
// (next-of-object column; the head carries the chain-head flag and is the
// key's one entry in the membership hash; leader memberships come first),
// and, for set groups, the set-membership index.
#pragma once

#include <atomic>
#include <set>
#include <vector>

#include "tgDataTbl.h"
#include "tgFileItems.h"
#include "tgGroupMember.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgGroupMemTbl;
class tgGroupTbl;

// Chain heads keyed by object, object table and domain.
class tgGroupMemHashTbl final : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgGroupMemHashTbl(const tgGroupMemTbl& tbl, tgUInt4 n) : tgHashTbl(n), tbl(tbl) {}
    void hash(tgUInt4 m, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 m, const void* key) const override;
    tgUInt4 find(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const;
    // Adds m, a head, with its key (no column read); nothing when it is in.
    void addNew(tgUInt4 m, tgUInt4 object, tgUInt4 objectTable, tgUInt4 domain);

private:
    const tgGroupMemTbl& tbl;
};

// Every membership of a set group, keyed by object, object table, domain
// and group.
class tgSetGroupMemHashTbl final : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgSetGroupMemHashTbl(const tgGroupMemTbl& tbl, tgUInt4 n) : tgHashTbl(n), tbl(tbl) {}
    void hash(tgUInt4 m, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 m, const void* key) const override;
    tgUInt4 find(tgUInt4 object, tgUInt4 objectTable, tgUInt4 domain, tgUInt4 group) const;
    // Adds m with its key (no column read); nothing when it is in already.
    void addNew(tgUInt4 m, tgUInt4 object, tgUInt4 objectTable, tgUInt4 domain, tgUInt4 group);

private:
    const tgGroupMemTbl& tbl;
};

// The next-in-group column with its predecessor column. The container of
// each list is a group: its first-member column starts the list and its
// last-member column, once filled, names the list's last member.
class tgMemOrderTbl : public tgIndexMemTbl {
public:
    void add(tgUInt4 m, tgUInt4 after, tgGroupTbl& c, tgUInt4 g);
    void remove(tgUInt4 m, tgGroupTbl& c, tgUInt4 g);
    void moveAfter(tgUInt4 m, tgUInt4 after, tgGroupTbl& c, tgUInt4 g);
    void moveToFirst(tgUInt4 m, tgGroupTbl& c, tgUInt4 g);
    tgUInt4 getPrevInContainer(tgUInt4 m, const tgGroupTbl& c, tgUInt4 g);
    void initPrev(const tgDataTbl& owner);
    void resetPrevTbl()
    {
        prev.clear();
        prev.shrink_to_fit();
        prevValid = false;
    }
    bool isPrevValid() const { return prevValid; }
    void setOwnerTbl(const tgDataTbl* t) { owner = t; }
    tgUInt8 calcPrevVMSize() const { return prev.capacity() * sizeof(tgUInt4); }

private:
    void setPrev(tgUInt4 m, tgUInt4 p);

    std::vector<tgUInt4> prev;
    bool prevValid = false;
    const tgDataTbl* owner = nullptr;
};

class tgGroupMemTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 memDataType = 2;
    static constexpr tgUInt8 tocID = tgTableItem::groupMemTbl;
    static constexpr tgUInt2 domainMask = 0x0003;
    static constexpr tgUInt2 leaderFlag = 0x0004;
    static constexpr tgUInt2 headFlag = 0x0008;

    explicit tgGroupMemTbl(tgDatabase* db);
    ~tgGroupMemTbl() override;

    static tgGroupMemTbl* get(tgDatabase* db, int create);

    // ---- columns
    tgUInt4 getNextInGroup(tgUInt4 m) const { return nextCol.get(m); }
    tgUInt4 getNextOfObj(tgUInt4 m) const { return nextObjCol.get(m); }
    tgUInt4 getObj(tgUInt4 m) const { return objCol.get(m); }
    tgUInt4 getObjTbl(tgUInt4 m) const { return objTblCol.get(m); }
    tgUInt4 getGroup(tgUInt4 m) const { return groupCol.get(m); }
    tgDomain getMemDomain(tgUInt4 m) const { return tgDomain(static_cast<tgDomainEnum>(getFlags(m) & domainMask)); }
    bool isLeader(tgUInt4 m) const { return (getFlags(m) & leaderFlag) != 0; }
    bool isHead(tgUInt4 m) const { return (getFlags(m) & headFlag) != 0; }
    tgGroupTbl* getGroupTbl() const;
    // The handle of the member's object.
    tgObject* getObjectHandle(tgUInt4 m) const;
    bool isConflicted() const;

    // ---- creation and removal
    tgUInt4 create(tgUInt4 object, tgUInt4 objectTable, tgDomain domain, tgUInt4 group, int leader);
    tgUInt4 create(tgUInt4 object, tgUInt4 objectTable, tgDomain domain, tgUInt4 group, int leader, tgUInt4 after);
    void destroy(tgUInt4 m) override;
    // Every membership of an object that is being destroyed.
    void destroy(tgUInt4 object, tgUInt4 objectTable, tgDomain domain);
    void destroyRaw(tgUInt4 m);
    void setLeader(tgUInt4 m, int leader);
    void moveToFirst(tgUInt4 m);
    void moveAfter(tgUInt4 m, tgUInt4 after);
    void moveMems(tgUInt4 objectTable, tgUInt4 from, tgUInt4 to, tgDomain domain);
    void addGroup(const tgGroupTbl* groupTbl, tgUInt4 group);
    void removeGroup(const tgGroupTbl* groupTbl, tgUInt4 group);
    tgUInt4 getPrevInGroup(tgUInt4 m);

    // ---- look-ups
    tgUInt4 getObjFirstMem(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const;
    tgUInt4 getObjFirstLeader(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const;
    tgUInt4 getObjNextLeader(tgUInt4 m) const;
    bool objIsInAnyGroup(tgUInt4 object, tgUInt4 objectTable, tgDomain domain) const;
    // The set-membership index, built when missing.
    tgSetGroupMemHashTbl* getSetIndex();
    bool isDestroying() const { return destroying != nullptr; }

    void saveUndo(tgUInt4 m, tgUInt4 kind);
    void restoreUndo(tgUInt4 m, tgUInt4 kind, tgUndoMgr* mgr) override;

    // ---- data table overrides
    void getIterNext(tgBaseIter& it) const override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void remapObjectDataTypes(const tgUInt4* map);
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;
    void minimizeVM() override;
    int compress() override;
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;

    // Called by the generic pre-destroy of every data table for an entry
    // whose in-group bit is set.
    static void destroyMemberships(tgDataTbl* t, tgUInt4 i, tgDomain d);
    // The data-table index (slot) of t in its database.
    static tgUInt4 slotOf(const tgDataTbl* t);

private:
    struct ObjId {
        tgUInt4 object;
        tgUInt4 objectTable;
        tgUInt4 domain;
    };
    struct CompareObjId {
        bool operator()(const ObjId& a, const ObjId& b) const
        {
            if (a.object != b.object)
                return a.object < b.object;
            if (a.objectTable != b.objectTable)
                return a.objectTable < b.objectTable;
            return a.domain < b.domain;
        }
    };

    tgUInt4 preCreate(tgUInt4 object, tgUInt4 objectTable, tgDomain domain, tgUInt4 group, int leader, tgUInt4 after);
    void initHashTbl() const;
    void resetLookup();
    void linkIntoChain(tgUInt4 m);
    void unlinkFromChain(tgUInt4 m);
    void setInGroupBit(tgUInt4 object, tgUInt4 objectTable, bool on);
    void destroyObject(tgUInt4 object, tgUInt4 objectTable);
    void moveOne(tgUInt4 m, tgUInt4 to);

    tgMemOrderTbl nextCol;
    tgIndexMemTbl nextObjCol;
    tgIndexMemTbl objCol;
    tgIndexMemTbl objTblCol;
    tgIndexMemTbl groupCol;
    mutable tgGroupMemHashTbl* hashTbl = nullptr;
    tgSetGroupMemHashTbl* setIndex = nullptr;
    std::set<ObjId, CompareObjId>* destroying = nullptr;
    // The head found last; readers of several threads may update it (it is
    // checked against the table before use).
    mutable std::atomic<tgUInt4> firstMemCache{tgNullIndex};
};

}  // namespace Tesselgrid_4
