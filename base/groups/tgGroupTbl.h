// The group table of a database. Groups of one name and domain form a chain
// through the next-with-same-name column: the head (chain-head flag set) is
// the one entry of that name and domain in the name hash, the others follow
// it, the most recently added right after the head. Groups of one
// definition copy form a list from the copy's first user, newest first.
#pragma once

#include <vector>

#include "tgDataTbl.h"
#include "tgGroup.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgStringMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgGroupDefDBTbl;
class tgGroupMemTbl;
class tgGroupTbl;
class tgStringTbl;

// Chain heads keyed by name reference and domain.
class tgGroupHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgGroupHashTbl(const tgGroupTbl& tbl, tgUInt4 n) : tgHashTbl(n), tbl(tbl) {}
    void hash(tgUInt4 g, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 g, const void* key) const override;
    tgUInt4 find(tgUInt8 name, tgDomain domain) const;

private:
    void hashKey(tgUInt8 name, tgUInt4 domain, tgUInt4& slot, tgUInt4& step) const;
    const tgGroupTbl& tbl;
};

class tgGroupTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 groupDataType = 1;
    static constexpr tgUInt8 tocID = 13;
    static constexpr tgUInt2 typeFlag = 0x0001;
    static constexpr tgUInt2 deleteWhenMask = 0x0006;
    static constexpr tgUInt4 deleteWhenShift = 1;
    static constexpr tgUInt2 uniqueFlag = 0x0008;
    static constexpr tgUInt2 orderedFlag = 0x0010;
    static constexpr tgUInt2 headFlag = 0x0020;
    static constexpr tgUInt2 domainMask = 0x00C0;
    static constexpr tgUInt4 domainShift = 6;
    // Empty items that mark groups linked to their definitions.
    static constexpr tgUInt8 firstMarkID = 774;
    static constexpr tgUInt8 lastMarkID = 777;
    static const char groupNamePrefix[];

    explicit tgGroupTbl(tgDatabase* db);
    ~tgGroupTbl() override;

    // The group table of db, made (or loaded) when create is set; null when
    // the database kind has none or, without create, none exists.
    static tgGroupTbl* get(tgDatabase* db, int create);

    // ---- columns and flags
    tgUInt8 getName(tgUInt4 g) const { return nameCol.get(g); }
    tgUInt4 getFirstMem(tgUInt4 g) const { return firstMemCol.get(g); }
    void setFirstMem(tgUInt4 g, tgUInt4 m) { firstMemCol.set(g, m); }
    tgUInt4 getNextSameName(tgUInt4 g) const { return nextNameCol.get(g); }
    tgUInt4 getDefEntry(tgUInt4 g) const { return defCol.get(g); }
    tgUInt4 getNextSameDef(tgUInt4 g) const { return nextDefCol.get(g); }
    bool hasLastMemData() const { return lastValid; }
    tgUInt4 getLastMem(tgUInt4 g) const { return lastMemCol.get(g); }
    void setLastMem(tgUInt4 g, tgUInt4 m)
    {
        if (lastValid)
            lastMemCol.set(g, m);
    }
    // Fills the last-member column from the member lists (once).
    void initLastMemData();
    tgGroupTypeEnum getGroupType(tgUInt4 g) const
    {
        return (getFlags(g) & typeFlag) ? tgcSetGroupType : tgcCollectionGroupType;
    }
    bool isSet(tgUInt4 g) const { return (getFlags(g) & typeFlag) != 0; }
    tgGroupDeleteWhenEnum getDeleteWhen(tgUInt4 g) const
    {
        return static_cast<tgGroupDeleteWhenEnum>((getFlags(g) & deleteWhenMask) >> deleteWhenShift);
    }
    void setDeleteWhenRaw(tgUInt4 g, tgUInt4 w)
    {
        setFlags(g, static_cast<tgUInt2>((getFlags(g) & ~deleteWhenMask) | ((w << deleteWhenShift) & deleteWhenMask)));
    }
    bool isUnique(tgUInt4 g) const { return (getFlags(g) & uniqueFlag) != 0; }
    bool isOrdered(tgUInt4 g) const { return (getFlags(g) & orderedFlag) != 0; }
    bool isHead(tgUInt4 g) const { return (getFlags(g) & headFlag) != 0; }
    tgDomain getGroupDomain(tgUInt4 g) const
    {
        return tgDomain(static_cast<tgDomainEnum>((getFlags(g) & domainMask) >> domainShift));
    }
    tgStringTbl* getStrings() const;
    // The session definition row of g's definition copy (none without one).
    tgUInt4 getSessionDef(tgUInt4 g) const;
    tgGroupDefDBTbl* getDefTbl(int create) const;
    // The member table (made when create is set).
    tgGroupMemTbl* getMemTbl(int create) const;
    bool isConflicted() const;

    // ---- names
    tgUInt4 findHead(tgUInt8 name, tgDomain domain);
    // Whether the group named name in domain is unique-named.
    bool isUniqueName(const tgString& name, tgDomain domain);
    void constructGroupName(tgString& name, tgDomain domain);
    tgInt4 getNameCounter() const { return nameCounter; }

    // ---- operations without checks (the handles check)
    tgUInt4 create(tgUInt8 name, tgDomain domain, tgUInt4 sessionDef, tgUInt4 type, int unique, int ordered,
                   tgUInt4 deleteWhen);
    void destroy(tgUInt4 g) override;
    void setName(tgUInt4 g, tgUInt8 name);
    // Changes one flag field with notifications and undo (kinds 3 to 6).
    void setFlagField(tgUInt4 g, tgGroupModTypeEnum kind, tgUInt2 newWord);
    // Type change that keeps the set-membership index in step (base error
    // 27 leaves the type unchanged).
    void setGroupType(tgUInt4 g, tgUInt4 type);
    tgUInt4 copy(tgUInt4 g, tgGroupTbl* target);
    tgUInt4 copy(tgUInt4 g) { return copy(g, this); }
    tgUInt4 getLeader(tgUInt4 g) const;
    tgUInt4 getFirstInDef(tgUInt4 sessionDef, tgUInt4 domainMask) const;
    tgUInt4 getNextInDef(tgUInt4 g, tgUInt4 domainMask) const;
    tgUInt4 getAllNext(tgUInt4 g, tgUInt4 domainMask) const;
    void destroyUsingDef(tgUInt4 defEntry);
    void moveAll(tgUInt4 dataType, tgUInt4 from, tgUInt4 to, tgDomain domain);

    void saveUndo(tgUInt4 g, tgUInt4 kind);
    void restoreUndo(tgUInt4 g, tgUInt4 kind, tgUndoMgr* mgr) override;

    // ---- data table overrides
    tgUInt4 getNumDataItems() const override { return tgDataTbl::getNumDataItems() + 4; }
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    // The marks of the newer layout besides the data table's items.
    bool isOwnItem(tgUInt8 id) const override
    {
        return (id >= firstMarkID && id <= lastMarkID) || tgDataTbl::isOwnItem(id);
    }
    void upgrade();
    void detectFeatures() override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;
    int compress() override;
    void minimizeVM() override;
    bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const override;
    void getIterFirst(tgBaseIter& it) const override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;

    // The hook the group-definition copies call when one is dropped.
    static void destroyUsingDefHook(tgDataTbl* groupTbl, tgUInt4 defEntry);

protected:
    // Database kinds derive their group tables and reach the columns.
    tgInternalStringMemTbl nameCol;
    tgIndexMemTbl firstMemCol;
    tgIndexMemTbl nextNameCol;
    tgIndexMemTbl lastMemCol;
    tgIndexMemTbl defCol;
    tgIndexMemTbl nextDefCol;

private:
    void initHashTbl();
    void resetLookup();
    void addToChain(tgUInt4 g);
    void removeFromChain(tgUInt4 g);
    void removeFromDef(tgUInt4 g);
    void linkToDef(tgUInt4 g, tgUInt4 defEntry);
    void preModifyGroup(tgUInt4 g, tgGroupModTypeEnum kind);
    void postModifyGroup(tgUInt4 g, tgGroupModTypeEnum kind);
    // The copy of session definition s in this database, made when missing.
    tgUInt4 defEntryFor(tgUInt4 sessionDef);

    // The group before each in its definition's list (derived from the
    // lists, made on the first unlink), so that unlinking never walks a
    // list or the table.
    void initPrevDefData();
    void setPrevDef(tgUInt4 g, tgUInt4 prev);

    tgGroupHashTbl* hashTbl = nullptr;
    tgInt4 nameCounter = 0;
    bool lastValid = false;
    std::vector<tgUInt4> prevDef;
    bool prevDefValid = false;
};

}  // namespace Tesselgrid_4
