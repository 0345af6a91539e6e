#include "tgPagedFreeListTbl.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPagedDatabase.h"

namespace Tesselgrid_4 {

namespace {

// Hands out a number: the one released last (its successor on the released
// chain is kept in chain), else the next new one, growing the table first.
template <class Table>
tgUInt4 takeNumber(Table& t, const tgIndexArray& chain, tgUInt4& capacity, tgUInt4& count, tgUInt4& released,
                   tgUInt4& firstReleased)
{
    if (released) {
        const tgUInt4 n = firstReleased;
        firstReleased = chain.get(n);
        released--;
        return n;
    }
    if (count >= capacity)
        t.resize(capacity == 0 ? Table::initialSize : capacity + std::min(capacity, Table::maxResize));
    return count++;
}

// Puts the widest value into entry i and then none, so that the array holds
// i + 1 entries in its widest cells and its disk size no longer changes
// while entries up to i are set.
void widen(tgIndexArray& a, tgUInt4 i)
{
    a.growAndSet(i, 0x3FFFFFFFu);
    a.growAndSet(i, tgNullIndex);
}

void widen(tgLongIndexArray& a, tgUInt4 i)
{
    a.growAndSet(i, 0x3FFFFFFFFFFFFFFFull);
    a.growAndSet(i, tgNullIndex8);
}

[[noreturn]] void corrupted(const char* what)
{
    tgString text;
    text.format("Corrupted parasitics file: %s", what);
    throw tgError(tgcCorruptedBaseDatabase, (const char*)text);
}

// The size word that an index array stores first, which the array's own
// reader trusts: it must not exceed the table's capacity.
template <class Array>
void readBounded(Array& a, tgLongMapMemoryLoc& loc, tgUInt4 capacity)
{
    tgLongMapMemoryLoc peek(loc);
    if (peek.readUInt4() > capacity)
        corrupted("a free-list array is larger than its table");
    a.read(loc);
}

// The counters of a numbered table, checked against each other and
// against the file: every number handed out stands for at least one free
// block of 8 bytes, and the capacity stays within one growth step.
void checkCounters(tgUInt4 capacity, tgUInt4 count, tgUInt4 released, tgUInt4 firstReleased, tgUInt8 fileSize)
{
    if (count > capacity || capacity - count > 2048 || tgUInt8(count) > fileSize / 8 + 1 || released > count ||
        (released == 0) != (firstReleased == tgNullIndex) || (released && firstReleased >= count))
        corrupted("free-list counters out of range");
}

// Walks a released chain of released steps; each number is marked in seen.
template <class Next>
void walkReleased(tgUInt4 first, tgUInt4 released, tgUInt4 count, std::vector<char>& seen, Next next)
{
    tgUInt4 n = first;
    for (tgUInt4 i = 0; i < released; i++) {
        if (n >= count || seen[n])
            corrupted("a released chain is broken");
        seen[n] = 1;
        n = next(n);
    }
    if (n != tgNullIndex)
        corrupted("a released chain is broken");
}

bool blockInFile(tgUInt8 offset, tgUInt4 size, tgUInt8 fileSize)
{
    return offset % tgPagedDatabase::allocGranularity == 0 && offset >= tgPagedDatabase::headerDiskSize &&
           offset <= fileSize && size <= fileSize - offset;
}

}  // namespace

// ================================================================ nodes

tgUInt4 tgPagedFreeListMemTbl::alloc() { return takeNumber(*this, links, capacity, count, released, firstReleased); }

void tgPagedFreeListMemTbl::free(tgUInt4 node)
{
    offsets.growAndSet(node, tgNullIndex8);
    links.growAndSet(node, firstReleased);
    firstReleased = node;
    released++;
}

void tgPagedFreeListMemTbl::resize(tgUInt4 n)
{
    offsets.resizeAndClip(n);
    links.resizeAndClip(n);
    capacity = n;
}

tgUInt4 tgPagedFreeListMemTbl::pushOffset(tgUInt4 next, tgUInt8 offset)
{
    const tgUInt4 node = alloc();
    links.growAndSet(node, next);
    offsets.growAndSet(node, offset);
    return node;
}

tgUInt4 tgPagedFreeListMemTbl::popOffset(tgUInt4 node, tgUInt8& offset)
{
    offset = offsets.get(node);
    const tgUInt4 next = links.get(node);
    free(node);
    return next;
}

tgUInt8 tgPagedFreeListMemTbl::getNextOffset(tgUInt4 node) const
{
    const tgUInt4 next = links.get(node);
    return next == tgNullIndex ? tgNullIndex8 : offsets.get(next);
}

void tgPagedFreeListMemTbl::read(tgLongMapMemoryLoc& loc)
{
    capacity = loc.readUInt4();
    count = loc.readUInt4();
    released = loc.readUInt4();
    firstReleased = loc.readUInt4();
    checkCounters(capacity, count, released, firstReleased, loc.getReadableSize() + loc.offset);
    readBounded(links, loc, capacity);
    readBounded(offsets, loc, capacity);
    if (links.getSize() < capacity)
        links.resizeAndClip(capacity);
    if (offsets.getSize() < capacity)
        offsets.resizeAndClip(capacity);
}

void tgPagedFreeListMemTbl::write(tgLongMapMemoryLoc& loc)
{
    loc.writeUInt4(capacity);
    loc.writeUInt4(count);
    loc.writeUInt4(released);
    loc.writeUInt4(firstReleased);
    links.write(loc);
    offsets.write(loc);
}

void tgPagedFreeListMemTbl::preAllocate(tgUInt4 n)
{
    const tgUInt4 m = count + n;
    if (capacity < m + 1)
        resize(m + 1);
    widen(links, m);
    widen(offsets, m);
}

tgUInt8 tgPagedFreeListMemTbl::calcDiskSize() const { return 16 + links.calcDiskSize() + offsets.calcDiskSize(); }

tgUInt8 tgPagedFreeListMemTbl::calcVMSize() const
{
    return sizeof(*this) + links.calcVMSize() + offsets.calcVMSize();
}

void tgPagedFreeListMemTbl::downgrade(tgPagedDatabase* /*db*/, tgLongMapWindow& window, tgUInt4 windowSize)
{
    std::map<tgUInt8, tgUInt8> chains;
    for (tgUInt4 node = 0; node < count; node++) {
        const tgUInt8 offset = offsets.get(node);
        if (offset != tgNullIndex8)
            chains.emplace(offset, getNextOffset(node));
    }
    for (const auto& [offset, next] : chains) {
        const tgUInt8 at = tgPagedDatabase::mapObject(window, 8, offset, windowSize);
        std::memcpy(window.getRegion() + at, &next, 8);
    }
}

// ================================================================ lists

tgUInt4 tgPagedFreeListTbl::alloc() { return takeNumber(*this, sizes, capacity, count, released, firstReleased); }

void tgPagedFreeListTbl::free(tgUInt4 list)
{
    firstOffsets.growAndSet(list, tgNullIndex8);
    firstNodes.growAndSet(list, tgNullIndex);
    sizes.growAndSet(list, firstReleased);
    firstReleased = list;
    released++;
}

void tgPagedFreeListTbl::resize(tgUInt4 n)
{
    sizes.resizeAndClip(n);
    firstOffsets.resizeAndClip(n);
    firstNodes.resizeAndClip(n);
    capacity = n;
}

void tgPagedFreeListTbl::initList(tgUInt4 list, tgUInt4 size)
{
    sizes.growAndSet(list, size);
    firstOffsets.growAndSet(list, tgNullIndex8);
    firstNodes.growAndSet(list, tgNullIndex);
}

void tgPagedFreeListTbl::pushOffset(tgUInt4 list, tgUInt8 offset)
{
    const tgUInt4 node = nodes.pushOffset(firstNodes.get(list), offset);
    firstNodes.growAndSet(list, node);
    firstOffsets.growAndSet(list, offset);
}

tgUInt8 tgPagedFreeListTbl::popOffset(tgUInt4 list)
{
    const tgUInt4 first = firstNodes.get(list);
    if (first == tgNullIndex)
        return tgNullIndex8;
    const tgUInt8 nextOffset = nodes.getNextOffset(first);
    tgUInt8 offset;
    const tgUInt4 next = nodes.popOffset(first, offset);
    firstOffsets.growAndSet(list, nextOffset);
    firstNodes.growAndSet(list, next);
    return offset;
}

void tgPagedFreeListTbl::read(const tgLongMapMemoryLoc& at, const tgDiskTOC& toc, tgUInt8 fileSize)
{
    tgLongMapMemoryLoc loc(at);
    capacity = loc.readUInt4();
    count = loc.readUInt4();
    released = loc.readUInt4();
    firstReleased = loc.readUInt4();
    checkCounters(capacity, count, released, firstReleased, fileSize);
    loc.align(8);
    freeBytes = loc.readUInt8();
    readBounded(sizes, loc, capacity);
    readBounded(firstOffsets, loc, capacity);
    const tgUInt4 s7 = toc.find(tgPagedDatabase::freeListNodesSection);
    const bool withNodes = s7 != tgNullIndex && toc.getSize(s7) != 0 && toc.getOffset(s7) != tgNullIndex8;
    if (withNodes) {
        if (toc.getOffset(s7) != loc.offset)
            corrupted("the free-list node section does not follow the lists");
        readBounded(firstNodes, loc, capacity);
        nodes.read(loc);
    }
    resize(capacity);
    check(loc, withNodes, fileSize);
}

// Every list in use holds blocks of one size that lie inside the file; with
// nodes, its chain runs through nodes in use only, each node belongs to one
// list or to the released chain, and no two free blocks overlap.
void tgPagedFreeListTbl::check(const tgLongMapMemoryLoc&, bool withNodes, tgUInt8 fileSize) const
{
    std::vector<char> listReleased(count, 0);
    walkReleased(firstReleased, released, count, listReleased, [&](tgUInt4 n) { return sizes.get(n); });
    std::vector<char> nodeSeen(withNodes ? nodes.getCount() : 0, 0);
    if (withNodes)
        walkReleased(nodes.getFirstReleased(), nodes.getNumReleased(), nodes.getCount(), nodeSeen,
                     [&](tgUInt4 n) { return nodes.getLink(n); });
    std::vector<std::pair<tgUInt8, tgUInt4>> blocks;
    for (tgUInt4 list = 0; list < count; list++) {
        if (listReleased[list])
            continue;
        const tgUInt4 size = sizes.get(list);
        const tgUInt8 first = firstOffsets.get(list);
        if (size == tgNullIndex || size == 0 || size % tgPagedDatabase::allocGranularity)
            corrupted("a free list has an invalid block size");
        if (first != tgNullIndex8 && !blockInFile(first, size, fileSize))
            corrupted("a free block lies outside the file");
        if (!withNodes) {
            if (first != tgNullIndex8)
                blocks.emplace_back(first, size);
            continue;
        }
        tgUInt4 node = firstNodes.get(list);
        if ((node == tgNullIndex) != (first == tgNullIndex8) ||
            (node != tgNullIndex && (node >= nodes.getCount() || nodes.getOffset(node) != first)))
            corrupted("a free list does not start at its first node");
        while (node != tgNullIndex) {
            if (node >= nodes.getCount() || nodeSeen[node])
                corrupted("a free-list chain is broken");
            nodeSeen[node] = 1;
            const tgUInt8 offset = nodes.getOffset(node);
            if (offset == tgNullIndex8 || !blockInFile(offset, size, fileSize))
                corrupted("a free block lies outside the file");
            blocks.emplace_back(offset, size);
            node = nodes.getLink(node);
        }
    }
    for (tgUInt4 node = 0; node < nodeSeen.size(); node++) {
        if (!nodeSeen[node])
            corrupted("a free-list node belongs to no list");
    }
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 1; i < blocks.size(); i++) {
        if (blocks[i - 1].first + blocks[i - 1].second > blocks[i].first)
            corrupted("two free blocks overlap");
    }
}

void tgPagedFreeListTbl::write(tgLongMapMemoryLoc& loc, tgDiskTOC& toc)
{
    loc.writeUInt4(capacity);
    loc.writeUInt4(count);
    loc.writeUInt4(released);
    loc.writeUInt4(firstReleased);
    loc.align(8);
    loc.writeUInt8(freeBytes);
    sizes.write(loc);
    firstOffsets.write(loc);
    toc.startData(tgPagedDatabase::freeListNodesSection, loc.offset);
    firstNodes.write(loc);
    nodes.write(loc);
    toc.endData(tgPagedDatabase::freeListNodesSection, loc.offset);
}

void tgPagedFreeListTbl::preAllocate(tgUInt4 n)
{
    const tgUInt4 a = count + n;
    if (capacity < a + 1)
        resize(a + 1);
    widen(sizes, a);
    widen(firstOffsets, a);
    widen(firstNodes, a);
    nodes.preAllocate(a + 1);
}

tgUInt8 tgPagedFreeListTbl::calcDiskSize() const
{
    return 24 + sizes.calcDiskSize() + firstOffsets.calcDiskSize() + firstNodes.calcDiskSize() +
           nodes.calcDiskSize();
}

tgUInt8 tgPagedFreeListTbl::calcVMSize() const
{
    return sizeof(*this) + sizes.calcVMSize() + firstOffsets.calcVMSize() + firstNodes.calcVMSize() +
           nodes.calcVMSize() - sizeof(nodes);
}

void tgPagedFreeListTbl::downgrade(tgLongMapWindow& window, tgUInt4 windowSize)
{
    nodes.downgrade(db, window, windowSize);
}

}  // namespace Tesselgrid_4
