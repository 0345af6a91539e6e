// The graph caches of technology objects. A cached kind of table keeps, in
// every technology, one cache over the technology's whole graph: an entry
// per object of the kind in any technology of the graph, in graph order
// after a build, keyed so that a look-up is one hash probe. Objects of one
// key are chained in the order they entered; a look-up answers the first of
// the chain, and a chain with a second entry is a conflict, reported and
// never repaired.
//
// - tgTechCacheTbl: the entries (the object's table and index), built from
//   the graph, with the conflict walk over every entry.
// - tgNamedTechCacheTbl: keyed by the object's name, with the name index
//   and the same-name chain; unnamed objects are not entered.
// - tgTechCacheMgr: one per cached table, owned by it: the cache (and the
//   caches of the kind's sub-table types) made and built on first use,
//   dropped whole when the graph changes, and kept up to date per object
//   in this technology and in every technology that uses it.
// - tgNamedTechCacheMgr: the manager of the named tables.
//
// Nothing of a cache is ever written.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tgTechEnums.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDataTbl;
class tgNamedTechDataTbl;
class tgObjectArray;
class tgString;
class tgTechConflictObserverMgr;
class tgTechData;

class __attribute__((visibility("default"))) tgTechCacheTbl {
public:
    explicit tgTechCacheTbl(const tgDataTbl& owner);
    virtual ~tgTechCacheTbl();
    tgTechCacheTbl(const tgTechCacheTbl&) = delete;
    tgTechCacheTbl& operator=(const tgTechCacheTbl&) = delete;

    // Empties the cache (keys included).
    virtual void clear();
    // Clears, then enters every live object of the owner's kind in every
    // technology of the owner's graph, in graph order.
    virtual void build();
    // Enters object i of tbl; answers its entry (0xFFFFFFFF when it was not
    // entered).
    virtual tgUInt4 add(const tgDataTbl* tbl, tgUInt4 i);
    // Takes object i of tbl out; an object not in the cache changes nothing.
    virtual void remove(const tgDataTbl* tbl, tgUInt4 i) = 0;
    // Reports the conflicts that entry e starts to mgr, as found in the
    // graph of tech; non-zero when there were any.
    virtual int hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const = 0;
    virtual tgUInt8 calcVMSize() const;

    // Every entry in entry order; 1 when any reported a conflict.
    int detectConflicts(tgTechData* tech, tgTechConflictObserverMgr& mgr) const;

    tgUInt4 getNumEntries() const { return static_cast<tgUInt4>(objectTbls.size()); }
    bool isEntry(tgUInt4 e) const { return e < objectTbls.size() && objectTbls[e] != nullptr; }
    const tgDataTbl* getObjectTbl(tgUInt4 e) const { return objectTbls[e]; }
    tgUInt4 getObjectIndex(tgUInt4 e) const { return objectIndexes[e]; }
    const tgDataTbl& getOwnerTbl() const { return owner; }

    // objects: e and the entries after it in chain (next links), when e has
    // a next entry; answers whether it had.
    bool findConflict(tgUInt4 e, const std::vector<tgUInt4>& chain, tgObjectArray& objects) const;
    static void reportConflict(tgTechData* tech, tgTechConflictObserverMgr& mgr, tgTechConflictTypeEnum type,
                               const tgObjectArray& objects);

protected:
    // Frees entry e (its slot is used again by the next add).
    void removeEntry(tgUInt4 e);

    const tgDataTbl& owner;
    std::vector<const tgDataTbl*> objectTbls;
    std::vector<tgUInt4> objectIndexes;
    std::vector<tgUInt4> freeEntries;
};

class __attribute__((visibility("default"))) tgNamedTechCacheTbl : public tgTechCacheTbl {
public:
    tgNamedTechCacheTbl(const tgDataTbl& owner, tgTechConflictTypeEnum conflictType);
    ~tgNamedTechCacheTbl() override;

    void clear() override;
    tgUInt4 add(const tgDataTbl* tbl, tgUInt4 i) override;
    void remove(const tgDataTbl* tbl, tgUInt4 i) override;
    int hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const override;
    tgUInt8 calcVMSize() const override;
    // Whether entry e has a successor of its key.
    virtual bool hasConflict(tgUInt4 e) const;

    // The first entry named name, 0xFFFFFFFF when none.
    tgUInt4 find(std::string_view name) const;
    tgUInt4 find(const tgString& name) const;
    bool hasConflict(const tgString& name) const;
    tgUInt4 getNextSameName(tgUInt4 e) const { return sameNameNext[e]; }
    tgTechConflictTypeEnum getConflictType() const { return conflictType; }
    // The name of object i of tbl; false when it has none.
    static bool getName(const tgDataTbl* tbl, tgUInt4 i, std::string_view& name);

protected:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

private:
    std::vector<tgUInt4> sameNameNext;
    std::unordered_map<std::string, tgUInt4, Hash, std::equal_to<>> heads;
    tgTechConflictTypeEnum conflictType;
};

// A second key of a cache (a number): the first entry of each key in a
// hash, and the entries of one key chained in the order they entered.
class __attribute__((visibility("default"))) tgTechKeyChains {
public:
    void clear();
    // The first entry of key, 0xFFFFFFFF when none.
    tgUInt4 find(tgUInt4 key) const
    {
        auto it = heads.find(key);
        return it == heads.end() ? tgNullIndex : it->second;
    }
    // Entry e (keyed key) goes to the end of the chain of its key.
    void add(tgUInt4 e, tgUInt4 key);
    // Entry e leaves the chain of key; nothing when it is not in it.
    void remove(tgUInt4 e, tgUInt4 key);
    tgUInt4 getNext(tgUInt4 e) const { return e < next.size() ? next[e] : tgNullIndex; }
    const std::vector<tgUInt4>& getChain() const { return next; }
    tgUInt8 calcVMSize() const;

private:
    std::vector<tgUInt4> next;
    std::unordered_map<tgUInt4, tgUInt4> heads;
};

class __attribute__((visibility("default"))) tgTechCacheMgr {
public:
    // numSubTypes: the sub-table types of the owner (one sub cache each at
    // most).
    explicit tgTechCacheMgr(tgDataTbl& owner, tgUInt4 numSubTypes = 0);
    virtual ~tgTechCacheMgr();
    tgTechCacheMgr(const tgTechCacheMgr&) = delete;
    tgTechCacheMgr& operator=(const tgTechCacheMgr&) = delete;

    // The manager of another technology's table of the same kind.
    virtual tgTechCacheMgr* getCacheMgr(const tgDataTbl* tbl) const = 0;
    virtual tgTechCacheTbl* allocCacheTbl() const = 0;
    // The sub cache of one sub-table type; none by default.
    virtual tgTechCacheTbl* allocSubCacheTblByType(tgUInt4) const { return nullptr; }

    tgTechData* getTechData() const;
    tgDataTbl& getOwnerTbl() const { return owner; }
    // Made and built on first use.
    tgTechCacheTbl& getCacheTbl() const;
    tgTechCacheTbl* getSubCacheTblByType(tgUInt4 type) const;
    bool isBuilt() const { return cacheTbl != nullptr; }

    void buildCache();
    void invalidateCache();
    // Object i of the owner entered (left) the graph of this technology
    // and of every technology that uses it.
    void addToCache(tgUInt4 i);
    void removeFromCache(tgUInt4 i);
    // The same for the caches of this manager only; caches not made yet
    // are left alone (they are built whole on first use).
    void addToLocalCache(const tgDataTbl* tbl, tgUInt4 i);
    void removeFromLocalCache(const tgDataTbl* tbl, tgUInt4 i);
    // The conflicts of the cache and every sub cache, found in the graph
    // of tech; 1 when any.
    int detectConflicts(tgTechData* tech, tgTechConflictObserverMgr& mgr) const;
    tgUInt8 calcVMSize() const;

private:
    tgDataTbl& owner;
    mutable std::unique_ptr<tgTechCacheTbl> cacheTbl;
    mutable std::vector<std::unique_ptr<tgTechCacheTbl>> subCacheTbls;
};

class __attribute__((visibility("default"))) tgNamedTechCacheMgr : public tgTechCacheMgr {
public:
    tgNamedTechCacheMgr(tgNamedTechDataTbl& owner, tgTechConflictTypeEnum conflictType, tgUInt4 numSubTypes = 0);
    ~tgNamedTechCacheMgr() override;

    tgTechCacheMgr* getCacheMgr(const tgDataTbl* tbl) const override;
    tgTechCacheTbl* allocCacheTbl() const override;

    tgNamedTechCacheTbl& getNamedCacheTbl() const { return static_cast<tgNamedTechCacheTbl&>(getCacheTbl()); }
    tgTechConflictTypeEnum getConflictType() const { return conflictType; }
    // The first object named name in the graph of the owner's technology:
    // its table (null when none) and index, and whether its name is in
    // conflict there.
    void find(const tgString& name, tgNamedTechDataTbl*& tbl, tgUInt4& index, int& conflict) const;

private:
    tgTechConflictTypeEnum conflictType;
};

}  // namespace Tesselgrid_4
