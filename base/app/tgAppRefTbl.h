// References of application pointers. When object S of the data table
// numbered ST holds a pointer value to object T, the application data table
// of T's table holds one reference {S, ST} in T's reference list: the list
// starts at T's entry of the first-reference table and goes on through the
// next column here (new references go to the head). A list of more than 100
// references is indexed once in its database's reference map, a multimap
// from (source object, source table, target object, target table) to the
// reference.
//
// Columns, written as a nested table (item 513 of the application data
// table): 768 source object, 769 source table number (the database object's
// own table stored as its special type), 770 next reference (also the chain
// of deleted entries), 771 flag byte (bit 0 deleted, bit 1 repaired while a
// repair runs, bit 2 visited while a persistent subset is built). Column
// 772, the previous reference, lives in memory only and is built when a
// first reference is removed.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "tgBaseTbl.h"
#include "tgIndexMemTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgAppDataTbl;
class tgDefragmentMap;

class tgAppRefTbl : public tgBaseTbl {
public:
    static constexpr tgUInt8 tblID = 513;
    static constexpr tgUInt8 sourceID = 768;
    static constexpr tgUInt8 typeID = 769;
    static constexpr tgUInt8 nextID = 770;
    static constexpr tgUInt8 flagsID = 771;
    static constexpr tgUInt8 prevID = 772;
    static constexpr tgUInt1 deletedFlag = 1;
    static constexpr tgUInt1 repairedFlag = 2;
    static constexpr tgUInt1 visitedFlag = 4;

    explicit tgAppRefTbl(tgAppDataTbl* appData);
    tgAppRefTbl(const tgAppRefTbl&) = delete;
    tgAppRefTbl& operator=(const tgAppRefTbl&) = delete;
    ~tgAppRefTbl() override;

    // Sources held by the database object come back with index 0.
    void read(const tgLongMapMemoryLoc& loc) override;
    // Table tableNumber was compacted: its sources take their new indexes.
    virtual void postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map);
    // Table numbers were renumbered (map: old number to new).
    virtual void remapObjectDataTypes(const tgUInt4* map);

    // A new reference {source, sourceTbl} that ends a list; returns it.
    tgUInt4 create(tgUInt4 source, tgUInt4 sourceTbl);
    void destroy(tgUInt4 ref);
    void initPrevTbl();
    bool hasPrevTbl() const { return prev.holdsData(); }
    // The first reference after ref in its list without the visited bit
    // (with clear set, the visited bits skipped are cleared); none at the end.
    tgUInt4 getNextRef(tgUInt4 ref, int clear);
    tgUInt4 getNextMatchedRef(tgUInt4 ref, tgUInt4 sourceTbl, tgUInt4 source);
    void markVisitedRefs(tgUInt4 ref, tgUInt4 n, tgUInt4 sourceTbl, tgUInt4 source);
    void repairCleanUp();

    tgUInt4 getSource(tgUInt4 r) const { return source.get(r); }
    tgUInt4 getSourceTbl(tgUInt4 r) const { return type.get(r); }
    void setSourceTbl(tgUInt4 r, tgUInt4 t) { type.set(r, t); }
    tgUInt4 getNext(tgUInt4 r) const { return next.get(r); }
    void setNext(tgUInt4 r, tgUInt4 n) { next.set(r, n); }
    tgUInt4 getPrev(tgUInt4 r) const { return prev.get(r); }
    void setPrev(tgUInt4 r, tgUInt4 p)
    {
        if (prev.holdsData() && r != tgNullIndex) {
            prev.set(r, p);
        }
    }
    tgUInt1 getRefFlags(tgUInt4 r) const { return flags[r]; }
    void setRefFlags(tgUInt4 r, tgUInt1 f) { flags[r] = f; }
    bool isDeletedRef(tgUInt4 r) const { return r >= numUsed || (flags[r] & deletedFlag) != 0; }
    bool hasLiveRefs() const { return numUsed != numDeleted; }
    tgUInt4 getSpecialType() const { return type.getDefaultType(); }
    tgAppDataTbl* getAppDataTbl() const { return appData; }
    void setAppDataTbl(tgAppDataTbl* t) { appData = t; }

private:
    void registerColumns();

    tgAppDataTbl* appData;
    tgIndexMemTbl source;
    tgObjTypeMemTbl type;
    tgIndexMemTbl next;
    tgVarMemTbl<tgUInt1> flags;
    tgIndexMemTbl prev;
};

// The head of every object's reference list (member 514 of the application
// data table), 0xFFFFFFFF for an object nothing points at.
class tgFirstAppRefTbl : public tgSparseIndexTbl {
public:
    tgFirstAppRefTbl() : tgSparseIndexTbl(tgNullIndex) {}
    ~tgFirstAppRefTbl() override;
    tgFirstAppRefTbl(const tgFirstAppRefTbl&) = delete;
    tgFirstAppRefTbl& operator=(const tgFirstAppRefTbl&) = delete;

    // Takes over other's key, state, owner, member key and capacity and
    // starts with storage but without heads.
    void init(const tgFirstAppRefTbl& other);
    // Appends a head for an object (objects in ascending order): a table
    // filled this way is only written, it has no entries in the owner's
    // entry table.
    void addRef(tgUInt4 ref, tgUInt4 object);
};

// The index of long reference lists, one per database.
class tgAppRefMap {
public:
    struct RefKey {
        tgUInt4 source;
        tgUInt4 sourceTbl;
        tgUInt4 target;
        tgUInt4 targetTbl;
    };
    struct RefKeyHash {
        size_t operator()(const RefKey& k) const
        {
            const tgUInt4 s = k.source;
            const tgUInt4 r = (s >> 24) | ((s >> 8) & 0xFF00u) | ((s << 8) & 0xFF0000u) | (s << 24);
            return size_t(r ^ k.sourceTbl);
        }
    };
    struct RefKeyEqual {
        bool operator()(const RefKey& a, const RefKey& b) const
        {
            return a.source == b.source && a.sourceTbl == b.sourceTbl && a.target == b.target &&
                   a.targetTbl == b.targetTbl;
        }
    };

    tgAppRefMap() : refs(10) { refs.max_load_factor(1.0f); }

    bool isEmpty() const { return refs.empty(); }
    void addRef(tgUInt4 source, tgUInt4 sourceTbl, tgUInt4 target, tgUInt4 targetTbl, tgUInt4 ref);
    void removeRef(tgUInt4 source, tgUInt4 sourceTbl, tgUInt4 target, tgUInt4 targetTbl);
    tgUInt4 getFirstRef(tgUInt4 source, tgUInt4 sourceTbl, tgUInt4 target, tgUInt4 targetTbl) const;
    bool hasKey(tgUInt4 source, tgUInt4 sourceTbl, tgUInt4 target, tgUInt4 targetTbl) const
    {
        return getFirstRef(source, sourceTbl, target, targetTbl) != tgNullIndex;
    }
    tgUInt8 calcVMSize() const { return 60 * tgUInt8(refs.size()); }
    tgUInt4 getCount() const { return tgUInt4(refs.size()); }

private:
    std::unordered_multimap<RefKey, tgUInt4, RefKeyHash, RefKeyEqual> refs;
};

}  // namespace Tesselgrid_4
