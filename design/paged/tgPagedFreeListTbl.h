// The free lists of a paged database file: numbered lists, each a stack of
// free blocks of one size, and the chain nodes that hold the blocks of every
// list. The block allocator of tgPagedDatabase decides which list to use;
// these tables only hand out list numbers and nodes, push and pop offsets,
// and store themselves in the free-list section of the file. Both tables
// reuse released numbers before they grow.
#pragma once

#include "tgGenericIndexTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDiskTOC;
class tgLongMapMemoryLoc;
class tgLongMapWindow;
class tgPagedDatabase;

// The chain nodes of all free lists: per node the offset of its block and
// the next node of its list.
class __attribute__((visibility("default"))) tgPagedFreeListMemTbl {
public:
    static constexpr tgUInt4 initialSize = 8;
    static constexpr tgUInt4 maxResize = 1024;

    tgPagedFreeListMemTbl() = default;
    tgPagedFreeListMemTbl(const tgPagedFreeListMemTbl&) = delete;
    tgPagedFreeListMemTbl& operator=(const tgPagedFreeListMemTbl&) = delete;

    // A node: the one released last, else a new one (growing the arrays).
    tgUInt4 alloc();
    void free(tgUInt4 node);
    // Sizes every array to n entries and sets the capacity to n.
    void resize(tgUInt4 n);

    // A new node holding offset, linked to next; returns the node.
    tgUInt4 pushOffset(tgUInt4 next, tgUInt8 offset);
    // Releases node, storing its offset; returns its next node.
    tgUInt4 popOffset(tgUInt4 node, tgUInt8& offset);
    // Offset of the node after node, or all ones.
    tgUInt8 getNextOffset(tgUInt4 node) const;

    tgUInt8 getOffset(tgUInt4 node) const { return offsets.get(node); }
    tgUInt4 getLink(tgUInt4 node) const { return links.get(node); }
    tgUInt4 getCapacity() const { return capacity; }
    tgUInt4 getCount() const { return count; }
    tgUInt4 getNumReleased() const { return released; }
    tgUInt4 getFirstReleased() const { return firstReleased; }

    // Disk form: the four counters, the links, the offsets. read checks the
    // counters against each other and the arrays against the file.
    void read(tgLongMapMemoryLoc& loc);
    void write(tgLongMapMemoryLoc& loc);
    void preAllocate(tgUInt4 n);
    tgUInt8 calcDiskSize() const;
    tgUInt8 calcVMSize() const;

    // Writes into the first 8 bytes of every free block the offset of the
    // next block of its list (all ones for the last), in ascending file order.
    void downgrade(tgPagedDatabase* db, tgLongMapWindow& window, tgUInt4 windowSize);

private:
    tgLongIndexArray offsets;
    tgIndexArray links;
    tgUInt4 capacity = 0;
    tgUInt4 count = 0;
    tgUInt4 released = 0;
    tgUInt4 firstReleased = tgNullIndex;
};

// The numbered lists: per list its block size, first offset and first node,
// and the count of free bytes of the file.
class __attribute__((visibility("default"))) tgPagedFreeListTbl {
public:
    static constexpr tgUInt4 initialSize = 8;
    static constexpr tgUInt4 maxResize = 1024;

    explicit tgPagedFreeListTbl(tgPagedDatabase* db) : db(db) {}
    tgPagedFreeListTbl(const tgPagedFreeListTbl&) = delete;
    tgPagedFreeListTbl& operator=(const tgPagedFreeListTbl&) = delete;

    tgUInt4 alloc();
    // Releases an empty list's number.
    void free(tgUInt4 list);
    void resize(tgUInt4 n);

    void pushOffset(tgUInt4 list, tgUInt8 offset);
    // The block pushed last, or all ones for an empty list.
    tgUInt8 popOffset(tgUInt4 list);

    // Section 6 at loc (the caller's location does not move); the chain
    // nodes are read only when toc holds a non-empty section 7. Every count,
    // size, offset and link is checked against the file (fileSize) and the
    // other tables: a damaged section raises base error 253.
    void read(const tgLongMapMemoryLoc& loc, const tgDiskTOC& toc, tgUInt8 fileSize);
    // Section 6 at loc, advancing it; adds section 7 to toc.
    void write(tgLongMapMemoryLoc& loc, tgDiskTOC& toc);
    // Room for n more lists and nodes without a change of calcDiskSize.
    void preAllocate(tgUInt4 n);
    tgUInt8 calcDiskSize() const;
    tgUInt8 calcVMSize() const;
    void downgrade(tgLongMapWindow& window, tgUInt4 windowSize);

    tgUInt4 getSize(tgUInt4 list) const { return sizes.get(list); }
    tgUInt8 getFirstOffset(tgUInt4 list) const { return firstOffsets.get(list); }
    tgUInt4 getFirstNode(tgUInt4 list) const { return firstNodes.get(list); }
    // Makes list an empty list of blocks of size bytes.
    void initList(tgUInt4 list, tgUInt4 size);

    tgUInt4 getCapacity() const { return capacity; }
    tgUInt4 getCount() const { return count; }
    tgUInt4 getNumReleased() const { return released; }
    tgUInt4 getFirstReleased() const { return firstReleased; }
    tgUInt8 getFreeBytes() const { return freeBytes; }
    void addFreeBytes(tgUInt8 n) { freeBytes += n; }
    void subFreeBytes(tgUInt8 n) { freeBytes -= n; }
    const tgPagedFreeListMemTbl& getNodes() const { return nodes; }

private:
    void check(const tgLongMapMemoryLoc& loc, bool withNodes, tgUInt8 fileSize) const;

    tgPagedDatabase* db;
    tgIndexArray sizes;
    tgLongIndexArray firstOffsets;
    tgIndexArray firstNodes;
    tgPagedFreeListMemTbl nodes;
    tgUInt4 capacity = 0;
    tgUInt4 count = 0;
    tgUInt4 released = 0;
    tgUInt4 firstReleased = tgNullIndex;
    tgUInt8 freeBytes = 0;
};

}  // namespace Tesselgrid_4
