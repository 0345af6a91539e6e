// Object pages: the memory that handles point into. A handle is the address
// of a slot byte in a 128-byte page; pages are cut from 64 KiB blocks aligned
// to their size, so the page and the block of a handle follow from masking
// its address. Free pages, empty blocks and the registry of live blocks are
// process-wide; the registry lets a handle be checked without reading memory
// that may have been given back to the system.
//
// Page layout (128 bytes, aligned to 128):
//   0   u32 header word: bit 0 in use; bits 1-31 the block's used-page count
//       (kept in the block's first page, whether that page is in use or free)
//   4   u32 first index (table index of slot 0; page k of a table: 102 * k)
//   8   database
//   16  data table
//   24  u16 type base (the page table's type minus 1)
//   26  102 slot bytes: 0 for no live object, else type - type base
// A free page keeps its header word (in-use bit clear) and holds the links of
// the free page list at 8 and 16; the first page of an empty block links the
// empty-block list at 24 and 32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgDataTbl;
class tgObject;
class tgObjectBlock;
class tgObjectBlockHashTbl;

class tgObjectPageBase {
public:
    static constexpr tgUInt4 size = 128;
    static constexpr tgUInt4 shift = 7;
    static constexpr uintptr_t mask = ~uintptr_t(127);
    static constexpr tgUInt4 validMask = 1;
    static constexpr tgUInt4 numUsedPagesShift = 1;
    static constexpr tgUInt4 numUsedPagesMask = 0xFFFFFFFEu;
    // Header bytes before the first slot, and slots per page.
    static constexpr tgUInt4 headerSize = 26;
    static constexpr tgUInt4 numSlots = 102;

    // Byte offsets of the header fields.
    static constexpr tgUInt4 firstIndexOffset = 4;
    static constexpr tgUInt4 databaseOffset = 8;
    static constexpr tgUInt4 dataTblOffset = 16;
    static constexpr tgUInt4 typeBaseOffset = 24;

    // Field access by address. Pages are raw storage reached from handles,
    // so fields are read and written as bytes, never through a pointer of
    // another type.
    static tgUInt4 loadU4(uintptr_t addr)
    {
        tgUInt4 v;
        std::memcpy(&v, reinterpret_cast<const void*>(addr), sizeof v);
        return v;
    }
    static void storeU4(uintptr_t addr, tgUInt4 v) { std::memcpy(reinterpret_cast<void*>(addr), &v, sizeof v); }
    static tgUInt2 loadU2(uintptr_t addr)
    {
        tgUInt2 v;
        std::memcpy(&v, reinterpret_cast<const void*>(addr), sizeof v);
        return v;
    }
    template <class T>
    static T* loadPtr(uintptr_t addr)
    {
        T* v;
        std::memcpy(&v, reinterpret_cast<const void*>(addr), sizeof v);
        return v;
    }
    template <class T>
    static void storePtr(uintptr_t addr, T* v)
    {
        std::memcpy(reinterpret_cast<void*>(addr), &v, sizeof v);
    }
    static tgUInt1 loadU1(uintptr_t addr) { return *reinterpret_cast<const tgUInt1*>(addr); }
};

// A page in use, owned by one object page table.
class alignas(128) tgObjectPage : public tgObjectPageBase {
public:
    // A page from the free list (a new block when none is free): header word
    // with the kept count and the in-use bit, all slot bytes 0; the block's
    // used-page count goes up by one.
    static tgObjectPage* alloc(tgDatabase* db, tgDataTbl* tbl, tgUInt4 firstIndex, tgUInt2 typeBase);
    // Back to the free list; the block's used-page count goes down by one.
    void free();

    // Destroys every empty block and shrinks the registry.
    static void minimizeVM();
    // Free pages times 128 plus the registry's size.
    static tgUInt8 calcVMSize();
    static tgUInt8 getPageVM() { return size; }

    uintptr_t getAddress() const { return reinterpret_cast<uintptr_t>(this); }
    tgUInt4 getFirstIndex() const { return firstIndex; }
    tgDatabase* getDatabase() const { return database; }
    tgDataTbl* getDataTbl() const { return dataTbl; }
    tgUInt2 getTypeBase() const { return typeBase; }
    tgUInt1 getSlot(tgUInt4 s) const { return slots[s]; }
    void setSlot(tgUInt4 s, tgUInt1 v) { slots[s] = v; }
    bool isInUse() const { return (loadU4(getAddress()) & validMask) != 0; }
    // The handle of slot s.
    tgObject* getObject(tgUInt4 s) const
    {
        return reinterpret_cast<tgObject*>(getAddress() + headerSize + s);
    }

private:
    friend class tgFreeObjectPage;
    tgObjectPage(tgUInt4 header, tgDatabase* db, tgDataTbl* tbl, tgUInt4 first, tgUInt2 base);

    tgUInt4 header;
    tgUInt4 firstIndex;
    tgDatabase* database;
    tgDataTbl* dataTbl;
    tgUInt2 typeBase;
    tgUInt1 slots[numSlots];
};

static_assert(sizeof(tgObjectPage) == 128, "an object page is 128 bytes");

// A page on the process-wide free list (a stack doubly linked through the
// free pages).
class alignas(128) tgFreeObjectPage : public tgObjectPageBase {
public:
    static tgFreeObjectPage* firstPage;
    static tgUInt4 numPages;

    // The head of the free list (a new block first when the list is empty);
    // an empty block it comes from leaves the empty-block list.
    static tgFreeObjectPage* alloc();
    // Pushes the page; a block left with no used page is freed.
    void free();
    void add();
    void remove();

    uintptr_t getAddress() const { return reinterpret_cast<uintptr_t>(this); }
    tgFreeObjectPage* getNext() const { return next; }

private:
    friend class tgObjectPage;
    friend class tgObjectBlock;
    explicit tgFreeObjectPage(tgUInt4 header);

    tgUInt4 header;
    tgFreeObjectPage* prev;
    tgFreeObjectPage* next;
    // Links of the empty-block list in a block's first page; 0 otherwise.
    tgObjectBlock* prevEmpty;
    tgObjectBlock* nextEmpty;
};

static_assert(sizeof(tgFreeObjectPage) == 128, "a free object page is 128 bytes");

// 64 KiB of pages, aligned to its size. Its used-page count lives in bits
// 1-31 of its first page's header word.
class alignas(65536) tgObjectBlock {
public:
    static tgUInt4 initSize() { return 65536; }
    static const tgUInt4 size;
    static const uintptr_t mask;
    static const tgUInt4 pagesPerBlock;
    static const tgUInt4 pagesPerBlockShift;
    static constexpr tgUInt4 maxEmpty = 1024;

    static tgObjectBlock* firstEmpty;
    static tgUInt4 numEmpty;
    static tgObjectBlockHashTbl* hashTbl;

    // A new block on the empty-block list, its pages on the free page list.
    static tgObjectBlock* alloc();
    // An emptied block: kept on the empty-block list unless 1024 are kept,
    // else destroyed and given back.
    void free();

    bool isEmpty() const { return getNumUsedPages() == 0; }
    tgUInt4 getNumUsedPages() const { return tgObjectPageBase::loadU4(getAddress()) >> tgObjectPageBase::numUsedPagesShift; }
    void addPage();
    void removePage();

    // Registry of live blocks; made at library load.
    static void initStaticMembers();
    static void destroyStaticMembers();
    static void minimizeVM();
    // Whether addr lies in a live block (probes the registry only).
    static bool isLiveBlock(uintptr_t addr);
    // Registry size in slots, and the number of live blocks.
    static tgUInt4 getRegistrySize();
    static tgUInt4 getNumLiveBlocks();

    uintptr_t getAddress() const { return reinterpret_cast<uintptr_t>(this); }
    static tgObjectBlock* of(uintptr_t addr) { return reinterpret_cast<tgObjectBlock*>(addr & mask); }

    static void* operator new(size_t n);
    static void operator delete(void* p);

    tgObjectBlock(const tgObjectBlock&) = delete;
    tgObjectBlock& operator=(const tgObjectBlock&) = delete;

private:
    friend class tgFreeObjectPage;
    tgObjectBlock();
    ~tgObjectBlock();

    tgFreeObjectPage* firstPageOf() const { return reinterpret_cast<tgFreeObjectPage*>(getAddress()); }
    void pushEmpty();
    void removeEmpty();
    void destroy();

    // The storage the pages are built in.
    unsigned char bytes[65536];
};

// Holds the object-page lock (lock resource type 2) for a scope: the lock
// that guards the free lists, the block registry and the page tables of the
// data tables. It is recursive; disabled (single) it costs a test.
class tgObjectPageLock {
public:
    tgObjectPageLock();
    ~tgObjectPageLock();
    tgObjectPageLock(const tgObjectPageLock&) = delete;
    tgObjectPageLock& operator=(const tgObjectPageLock&) = delete;
};

// The pages of one data table in one domain: page k covers indexes 102k to
// 102k + 101. Growth holds the object-page lock (lock resource type 2).
class tgObjectPageTbl {
public:
    static constexpr tgUInt4 step = 256;
    static constexpr uintptr_t pageMask = ~uintptr_t(127);
    static constexpr uintptr_t indexMask = 0x7F;

    tgObjectPageTbl(tgDatabase* db, tgDataTbl* tbl, tgType type);
    ~tgObjectPageTbl();
    tgObjectPageTbl(const tgObjectPageTbl&) = delete;
    tgObjectPageTbl& operator=(const tgObjectPageTbl&) = delete;

    // At least n pages; existing pages are kept.
    void addPages(tgUInt4 n);
    // Pages for entries + 1 entries.
    void preAllocate(tgUInt4 entries) { addPages(entries / numSlotsPerPage + 1); }
    // Capacity of the page array: a power of two up to 255, else a multiple
    // of 256.
    void resize(tgUInt4 n);

    tgUInt4 getNumPages() const { return numPages; }
    tgUInt4 getSize() const { return capacity; }
    tgUInt2 getTypeBase() const { return typeBase; }
    tgObjectPage* getPage(tgUInt4 k) const { return pages[k]; }
    tgUInt8 calcVMSize() const;

    // Index i must lie in an existing page.
    tgObject* getObject(tgUInt4 i) const
    {
        return pages[i / numSlotsPerPage]->getObject(i % numSlotsPerPage);
    }
    tgUInt1 getSlot(tgUInt4 i) const { return pages[i / numSlotsPerPage]->getSlot(i % numSlotsPerPage); }
    // Writes the slot byte of index i, adding pages first when needed.
    void setSlot(tgUInt4 i, tgUInt1 v)
    {
        if (i / numSlotsPerPage >= numPages)
            addPages(i / numSlotsPerPage + 1);
        pages[i / numSlotsPerPage]->setSlot(i % numSlotsPerPage, v);
    }

private:
    static constexpr tgUInt4 numSlotsPerPage = tgObjectPageBase::numSlots;

    tgDatabase* database;
    tgDataTbl* dataTbl;
    tgObjectPage** pages;
    tgUInt4 numPages;
    tgUInt4 capacity;
    tgUInt2 typeBase;
};

}  // namespace Tesselgrid_4
