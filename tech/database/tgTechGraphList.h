// The graph of a technology database: itself and every technology it
// refers to, directly or through their references.
//
// - tgTechRefList: the technology first, then a depth-first, pre-order walk
//   of its references, each technology once (the data list), and every
//   header entry of the graph once (the header list). Graph-wide look-ups,
//   walks and attribute resolution visit technologies in this order.
// - tgTechUsedInList: the technologies whose graphs hold this one, and the
//   tops among them (used by no other technology).
//
// Both are rebuilt on the first read after a change of references marked
// them stale. A graph never holds a cycle: a header whose binding would
// close one stays unbound.
#pragma once
#include "tgArray.h"
#include "tgTechArrays.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgTech;
class tgTechData;
class tgTechHeader;
class tgTechHeaderTbl;

// One header entry of some technology's header table; null {null, none}.
struct tgTechHeaderData {
    tgTechHeaderTbl* tbl = nullptr;
    tgUInt4 index = tgNullIndex;

    tgTechHeaderData() = default;
    tgTechHeaderData(tgTechHeaderTbl* t, tgUInt4 i) : tbl(t), index(i) {}
    bool operator==(const tgTechHeaderData& o) const { return tbl == o.tbl && index == o.index; }
    bool operator!=(const tgTechHeaderData& o) const { return !(*this == o); }
    bool isNull() const { return tbl == nullptr; }
};

class tgTechHeaderArray : public tgArray<tgTechHeader*> {
public:
    explicit tgTechHeaderArray(tgUInt4 capacity = 0) : tgArray<tgTechHeader*>(capacity) {}
};

class tgTechHeaderDataArray : public tgArray<tgTechHeaderData> {
public:
    explicit tgTechHeaderDataArray(tgUInt4 capacity = 0) : tgArray<tgTechHeaderData>(capacity) {}
};

class __attribute__((visibility("default"))) tgTechGraphList {
public:
    explicit tgTechGraphList(tgTechData* owner) : owner(owner) {}
    virtual ~tgTechGraphList();
    tgTechGraphList(const tgTechGraphList&) = delete;
    tgTechGraphList& operator=(const tgTechGraphList&) = delete;

    // The technologies of the list, rebuilt first when stale.
    virtual const tgTechDataArray& getTechDataList() = 0;
    virtual void buildLists() = 0;

    void setNeedsRebuild() { needsRebuild = 1; }
    // Stale when marked, or when some binding of the process changed since
    // the list was built.
    bool isStale() const { return needsRebuild != 0 || builtAt != generation; }
    tgTechData* getOwner() const { return owner; }

    // Every binding or unbinding of a header, and every change of the order
    // of references, moves the process's graph generation on.
    static void graphChanged() { generation++; }
    static tgUInt8 getGeneration() { return generation; }

protected:
    // Appends behind the last element, doubling the storage when full.
    template <class A, class T>
    static void add(A& array, const T& value)
    {
        if (array.getNumElements() == array.getSize())
            array.resize(array.getSize() ? 2 * array.getSize() : 8);
        array.append(value);
    }

    void built()
    {
        needsRebuild = 0;
        builtAt = generation;
    }

    tgTechData* owner;
    tgUInt4 needsRebuild = 1;
    tgUInt8 builtAt = 0;
    static tgUInt8 generation;
    // Set while the list is being built: a list asked for during its own
    // build answers what it holds so far instead of building again.
    bool building = false;
    tgTechDataArray techDataList;
};

class __attribute__((visibility("default"))) tgTechRefList : public tgTechGraphList {
public:
    using tgTechGraphList::tgTechGraphList;
    ~tgTechRefList() override;

    const tgTechDataArray& getTechDataList() override;
    const tgTechHeaderDataArray& getTechHeaderList();
    void buildLists() override;
    // Whether tech is in the graph (the owner included).
    bool contains(const tgTechData* tech);

private:
    tgTechHeaderDataArray techHeaderList;
};

class __attribute__((visibility("default"))) tgTechUsedInList : public tgTechGraphList {
public:
    using tgTechGraphList::tgTechGraphList;
    ~tgTechUsedInList() override;

    const tgTechDataArray& getTechDataList() override;
    // The tops of the graphs that hold the owner: the owner itself when no
    // technology uses it.
    const tgTechDataArray& getLeaves();
    void buildLists() override;

private:
    tgTechDataArray leaves;
};

}  // namespace Tesselgrid_4
