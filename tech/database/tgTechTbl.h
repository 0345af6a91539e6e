// The bases of every table of technology objects, and of their handles and
// behaviour objects.
//
// A tgTechDataTbl is a data table of a technology database. Walks over it
// (collections made on the technology with iteration flags) go on from the
// technology's own table into the tables of the same slot of the
// technologies it references, in the order of its reference list, unless
// the caller asked for its own objects only (flag bit 0).
//
// A tgNamedTechDataTbl holds objects found by a unique name: a new name is
// checked against every technology from which the object would be visible,
// and look-ups by name answer the first object of that name in reference
// order. The graph-wide name cache behind both is kept by the table's
// cache manager (tgTechCacheTbl.h).
#pragma once
#include "tgDataTbl.h"
#include "tgNameRef.h"
#include "tgObject.h"
#include "tgTechCacheTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBaseIter;
class tgIndexBaseMemTbl;
class tgLongIndexBaseMemTbl;
class tgNamedTechDataTbl;
class tgString;
class tgStringMemTbl;
class tgTech;
class tgTechData;

// The handle base of every object held in a technology database.
class __attribute__((visibility("default"))) tgTechObject : public tgObject {
public:
    // The technology database that holds the object.
    tgTech* getTech() const;
    bool isLayer() const;
    bool isSiteDef() const;
    bool isViaDef() const;
};

// The behaviour base of technology objects: they are technology objects;
// layers, site definitions and via definitions say so as well.
class tgTechObjectV : public tgObjectV {
public:
    bool isTech() const override { return true; }
    virtual bool isLayer() const { return false; }
    virtual bool isSiteDef() const { return false; }
    virtual bool isViaDef() const { return false; }
};

class __attribute__((visibility("default"))) tgTechDataTbl : public tgDataTbl {
public:
    // Iteration flag: the technology's own objects only.
    static constexpr tgUInt4 localOnlyIterFlag = 0x1;

    tgTechDataTbl(tgTechData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                  tgUInt4 numMemTbls, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls);
    tgTechDataTbl(tgTechData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgLongIndexBaseMemTbl* freeList,
                  tgUInt4 numMemTbls, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls);
    ~tgTechDataTbl() override;

    tgTechData* getTechData() const;

    // The next live entry of this table, then, unless the walk is local,
    // the first of the next table of the slot down the reference list.
    void getIterNext(tgBaseIter& it) const override;

protected:
    // Whether live entry i is visited by the walk it.
    virtual bool isWalked(tgUInt4, const tgBaseIter&) const { return true; }
};

class __attribute__((visibility("default"))) tgNamedTechDataTbl : public tgTechDataTbl {
public:
    // names is the name column of the derived table (it also carries the
    // free list); both it and cacheMgr are members of the derived table.
    tgNamedTechDataTbl(tgTechData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgStringMemTbl& names,
                       tgNamedTechCacheMgr& cacheMgr, tgUInt4 numMemTbls, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls);
    ~tgNamedTechDataTbl() override;

    // The reference of name in the technology's string table when a new
    // object of the kind may take it (no technology that would see the
    // object shows one of that name); otherwise the invalid reference.
    virtual tgStringRef validateName(const tgString& name) const;
    // The generic steps, then the name enters (leaves) the graph caches.
    void postCreate(tgUInt4 index, int markModified);
    void preDestroy(tgUInt4 index, int markModified);

    tgNamedTechCacheMgr& getCacheMgr() const { return cacheMgr; }
    // The graph cache of the kind, built on first use.
    tgNamedTechCacheTbl& getNamedCacheTbl() const { return cacheMgr.getNamedCacheTbl(); }
    tgStringMemTbl& getNameCol() const { return names; }
    // The live entry of this table named name, or 0xFFFFFFFF.
    tgUInt4 findLocal(const tgString& name) const;

    // tbl in: the table whose graph is searched; out: the table holding the
    // first object named name (null when none), with its index and whether
    // the name is in conflict in the graph.
    template <class T>
    static void find(const tgString& name, tgUInt4& index, T*& tbl, int& conflict)
    {
        tgNamedTechDataTbl* found = nullptr;
        conflict = 0;
        index = tgNullIndex;
        if (tbl)
            tbl->getCacheMgr().find(name, found, index, conflict);
        tbl = static_cast<T*>(found);
        if (!found) {
            index = tgNullIndex;
            conflict = 0;
        }
    }

private:
    tgStringMemTbl& names;
    tgNamedTechCacheMgr& cacheMgr;
};

}  // namespace Tesselgrid_4
