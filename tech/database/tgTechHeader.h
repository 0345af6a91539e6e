// Technology headers: the objects by which one technology database refers
// to another. A header names the library whose technology it refers to and,
// while that technology is open, is bound to it; a bound explicit header
// holds one unit of the referenced technology's open count. The headers of
// a technology (table 21) are its references, in the order of the table's
// order column; they are also the links of every technology's used-in
// chain: the chain of the headers of other technologies bound to it, the
// most recently bound first.
//
// Implicit headers (no name, no order, no count) exist only while a
// conflict check looks at a proposed set of references.
#pragma once
#include "tgCollection.h"
#include "tgListMemTbl.h"
#include "tgNameMemTbl.h"
#include "tgNameRef.h"
#include "tgTechGraphList.h"
#include "tgTechEnums.h"
#include "tgTechTbl.h"
#include "tgUsedInMemTbl.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgLibData;
class tgNameSpace;
class tgScalarName;
class tgTech;
class tgTechData;
class tgTechHeaderTbl;

class __attribute__((visibility("default"))) tgTechHeader : public tgTechObject {
public:
    // The header of tech that names libName / the first (entry order)
    // bound to refTech's database; null when none or when tech has no
    // header table. tgError 10 or 12 for a handle whose database is gone,
    // tgTechError 2054 when it is not a technology database.
    static tgTechHeader* find(const tgTech* tech, const tgScalarName& libName);
    static tgTechHeader* find(const tgTech* tech, const tgTech* refTech);

    void getRefLibName(tgScalarName& name) const;
    void getRefLibName(const tgNameSpace& ns, tgString& name) const;
    // The referenced technology, null while unbound.
    tgTech* getRefTech() const;
    bool isBound() const;

    tgTechHeaderTbl* getHeaderTbl() const;
};

class tgTechHeaderV : public tgTechObjectV {
public:
    tgType getType() const override { return tgType(tgcTechHeaderType); }
};

// The order of the explicit headers: a next link per entry with the head
// and tail of the list. On disk: the list column, then head and tail.
class __attribute__((visibility("default"))) tgTechHeaderOrderedMemTbl : public tgListMemTbl {
public:
    tgTechHeaderOrderedMemTbl() = default;

    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcDiskSize() const override { return tgListMemTbl::calcDiskSize() + 8; }
    tgUInt8 calcVMSize() const override { return tgListMemTbl::calcVMSize() + 8; }

    void addAtEnd(tgUInt4 i);
    // Puts i (not in the order) at position (0 the head; beyond the end
    // the tail).
    void insertAt(tgUInt4 i, tgUInt4 position);
    // Takes i out of the order; nothing when it is not in it.
    void remove(tgUInt4 i);
    // Every link, the head and the tail through the compaction map.
    void remap(const tgBaseTbl& owner, const tgDefragmentMap& map);
    // Empties the order.
    void reset() { head = tail = tgNullIndex; }

    tgUInt4 getHead() const { return head; }
    tgUInt4 getTail() const { return tail; }
    // The link of i (none at the end).
    tgUInt4 linkOf(tgUInt4 i) const { return getNext(i); }

private:
    void setLink(tgUInt4 i, tgUInt4 to);
    tgUInt4 head = tgNullIndex;
    tgUInt4 tail = tgNullIndex;
};

// The used-in links of the headers of one table: the next header of the
// chain a header belongs to.
class __attribute__((visibility("default"))) tgTechUsedInMemTbl : public tgUsedInMemTbl {
public:
    tgTechUsedInMemTbl() = default;
    // Unbinds the header without giving back an open count.
    void unbind(tgUInt4 header) override;
    void update(tgUInt4) override {}
};

// The head of a technology's used-in chain.
class __attribute__((visibility("default"))) tgTechHeaderList {
public:
    tgTechHeaderList() = default;
    // Puts header (tbl, i) at the front.
    void add(tgUInt4 i, tgTechHeaderTbl* tbl);
    // Takes header (tbl, i) out; nothing when it is not in the chain.
    void remove(tgUInt4 i, tgTechHeaderTbl* tbl);
    bool isEmpty() const { return headTbl == nullptr; }
    tgUInt4 getHeadIndex() const { return headIndex; }
    tgTechHeaderTbl* getHeadTbl() const { return headTbl; }
    // The header after (tbl, i) in the chain.
    static tgTechHeaderData nextOf(const tgTechHeaderData& h);

private:
    tgUInt4 headIndex = tgNullIndex;
    tgTechHeaderTbl* headTbl = nullptr;
};

class __attribute__((visibility("default"))) tgTechHeaderTbl : public tgTechDataTbl {
public:
    static constexpr tgUInt4 dataType = 21;
    static constexpr tgUInt8 tableID = 267;
    static constexpr tgUInt8 nameID = 768;
    static constexpr tgUInt8 orderID = 769;
    static constexpr tgUInt8 boundTechID = 770;
    static constexpr tgUInt8 usedInID = 771;
    static constexpr tgUInt2 explicitFlag = 0x0001;

    explicit tgTechHeaderTbl(tgTechData* db);
    ~tgTechHeaderTbl() override;

    // ---- creating and destroying
    // A new explicit header named name, appended to the order, bound by name
    // when bind is set; returns its index.
    tgUInt4 create(tgNameRef name, int bind);
    tgUInt4 create(const tgScalarName& name, int bind);
    // A new explicit header naming tech's library, bound to it by name.
    tgUInt4 create(const tgTechData* tech);
    // The first live header (entry order) bound to tech, else a new one.
    tgUInt4 getHeader(const tgTechData* tech);
    void destroy(tgUInt4 i) override;
    void destroyOne(tgUInt4 i);
    void destroyAll();

    // ---- binding
    // Binds header i to tech, unless that would close a cycle (tech's graph
    // holds this technology): then it stays unbound. True when bound.
    bool bind(tgUInt4 i, tgTechData* tech);
    // Opens lib's technology read-only and binds to it; an open that fails
    // leaves the header unbound.
    void bind(tgUInt4 i, tgLibData* lib);
    // By the header's name among the open libraries.
    void bind(tgUInt4 i);
    void bindAll();
    // Every unbound header naming a library with the same technology binding
    // as lib.
    void bindToTech(tgLibData* lib);
    // release: give back the open count the header holds (the referenced
    // technology is purged at 0).
    void unbind(tgUInt4 i, int release);
    void unbindAll();

    // ---- the graph
    // Binds every header of the graph; 0 with the failing header when one
    // cannot be bound.
    int openGraph(tgTechHeaderTbl*& failTbl, tgUInt4& failIndex);
    const tgTechHeaderDataArray& getOrderedList();
    // The number of live explicit headers.
    tgUInt4 getNumRefs() const;
    // Implicit headers for a proposed set of references.
    void initSkeletonGraph(const tgTechDataArray& techs);
    void cleanupSkeletonGraph();
    tgUInt4 createImplicit(tgTechData* tech);
    void destroyImplicit(tgUInt4 i);

    // ---- columns
    tgTechData* getBoundTech(tgUInt4 i) const { return i < boundTech.getValues().getSize() ? boundTech[i] : nullptr; }
    bool isBound(tgUInt4 i) const { return getBoundTech(i) != nullptr; }
    bool isExplicit(tgUInt4 i) const { return (getFlags(i) & explicitFlag) != 0; }
    void getRefLibName(tgUInt4 i, tgScalarName& name) const;
    void getRefLibName(tgUInt4 i, const tgNameSpace& ns, tgString& name) const;
    tgNameRef getNameRef(tgUInt4 i) const { return tgNameRef(names.get(i)); }
    // Moves header i to position of the reference order.
    void moveInOrder(tgUInt4 i, tgUInt4 position);
    // The position of header i in the reference order, or 0xFFFFFFFF.
    tgUInt4 getPosition(tgUInt4 i);
    // The live explicit header named name, or 0xFFFFFFFF.
    tgUInt4 find(const tgScalarName& name) const;
    tgUInt4 getUsedInNext(tgUInt4 i) const { return usedIn.getNextUser(i); }
    tgTechHeaderTbl* getUsedInNextTbl(tgUInt4 i) const;
    void setUsedInNext(tgUInt4 i, tgUInt4 next, tgTechHeaderTbl* tbl);
    tgTechUsedInMemTbl& getUsedInCol() { return usedIn; }
    tgTechHeaderOrderedMemTbl& getOrderCol() { return order; }

    // ---- tgDataTbl
    void getIterNext(tgBaseIter& it) const override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    // The table as read, then its order and names are checked (base error
    // 131 for a damaged file).
    void read(const tgLongMapMemoryLoc& loc) override;
    tgUInt8 calcVMSize() const override;

private:
    tgUInt4 createEntry(tgNameRef name, int bind);
    void notifyModify(tgUInt4 i, bool pre, tgTechHeaderModTypeEnum modType);

    tgNameMemTbl names;
    tgTechHeaderOrderedMemTbl order;
    tgVarMemTbl<tgTechData*> boundTech;
    tgTechUsedInMemTbl usedIn;
    tgTechHeaderDataArray orderedList;
    bool orderedListStale = true;
};

// The walk along a technology's used-in chain (tgTech::getUsedIn): it ends
// when the database of the header it stands on has gone.
template <>
class __attribute__((visibility("default"))) tgIter<tgTechHeader> {
public:
    template <class O>
    explicit tgIter(const tgCollection<tgTechHeader, O>& c) : iter(c)
    {
        remember();
    }
    tgIter(const tgIter& other) = default;
    tgTechHeader* getNext();
    void reset();

private:
    void remember();
    tgBaseIter iter;
    tgUInt4 database = tgNullIndex;
};

}  // namespace Tesselgrid_4
