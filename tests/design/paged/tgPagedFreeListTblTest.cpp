// Free lists of a paged file: numbering, stacks of blocks, the disk form
// with and without its node part, the spare room of preAllocate, and the
// checks of a damaged section.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPagedDatabase.h"
#include "tgPagedFreeListTbl.h"
#include "tgPagedTestDB.h"

using tgPagedDBTest::errorOf;

using namespace Tesselgrid_4;

namespace {

constexpr tgUInt8 fileSize = 1 << 20;

// A section written at 168 of an in-memory file.
struct Section {
    tgLongMapSimpleBuffer storage;
    tgLongMapWindow window{storage};
    tgDiskTOC toc;
    void write(tgPagedFreeListTbl& t)
    {
        tgLongMapMemoryLoc loc(&window, 0, 168);
        toc.startData(tgPagedDatabase::freeListSection, 168);
        t.write(loc, toc);
        toc.endData(tgPagedDatabase::freeListSection, loc.offset);
    }
    void read(tgPagedFreeListTbl& t) { t.read(tgLongMapMemoryLoc(&window, 0, 168), toc, fileSize); }
    tgUInt4* word(tgUInt8 offset) { return reinterpret_cast<tgUInt4*>(tgLongMapMemoryLoc(&window, 0, offset).ensureWrite(4)); }
};

}  // namespace

TEST(tgPagedFreeListTbl, ListIsAStackOfBlocks)
{
    tgPagedFreeListTbl t(nullptr);
    const tgUInt4 list = t.alloc();
    t.initList(list, 8);
    for (tgUInt8 o : {100, 200, 300})
        t.pushOffset(list, o);
    EXPECT_EQ(t.popOffset(list), 300u);
    EXPECT_EQ(t.getFirstOffset(list), 200u);
    EXPECT_EQ(t.popOffset(list), 200u);
    EXPECT_EQ(t.popOffset(list), 100u);
    EXPECT_EQ(t.getFirstOffset(list), tgNullIndex8);
    EXPECT_EQ(t.popOffset(list), tgNullIndex8);
    // The three nodes were released and are reused, last released first.
    EXPECT_EQ(t.getNodes().getNumReleased(), 3u);
}

TEST(tgPagedFreeListTbl, NumbersGrowByStepsAndReuseReleased)
{
    tgPagedFreeListTbl t(nullptr);
    EXPECT_EQ(t.getCapacity(), 0u);
    t.alloc();
    EXPECT_EQ(t.getCapacity(), 8u);
    for (int i = 1; i < 9; i++)
        t.alloc();
    EXPECT_EQ(t.getCapacity(), 16u);
    t.free(3);
    t.free(5);
    EXPECT_EQ(t.alloc(), 5u);
    EXPECT_EQ(t.alloc(), 3u);
    EXPECT_EQ(t.alloc(), 9u);

    tgPagedFreeListMemTbl nodes;
    nodes.resize(2048);
    for (int i = 0; i < 2049; i++)
        nodes.alloc();
    EXPECT_EQ(nodes.getCapacity(), 3072u);
}

TEST(tgPagedFreeListTbl, PreAllocateKeepsTheDiskSize)
{
    tgPagedFreeListTbl t(nullptr);
    for (tgUInt4 i = 0; i < 10; i++) {
        t.initList(t.alloc(), 8 * (i + 1));
        t.pushOffset(i, 168 + 8 * i);
    }
    t.preAllocate(6);
    const tgUInt8 size = t.calcDiskSize();
    for (tgUInt4 i = 0; i < 7; i++) {
        const tgUInt4 list = t.alloc();
        t.initList(list, 0x10000 + 8 * i);
        EXPECT_EQ(t.calcDiskSize(), size);
    }
    for (tgUInt4 i = 0; i < 18; i++) {
        t.pushOffset(i % 17, 0xFFFFFFF000ull + 8 * i);
        EXPECT_EQ(t.calcDiskSize(), size) << i;
    }
}

TEST(tgPagedFreeListTbl, WriteAndReadBack)
{
    tgPagedFreeListTbl t(nullptr);
    const tgUInt4 a = t.alloc(), b = t.alloc(), c = t.alloc();
    t.initList(a, 8);
    t.initList(b, 4096);
    t.initList(c, 24);
    t.pushOffset(a, 1000);
    t.pushOffset(a, 2000);
    t.pushOffset(b, 8192);
    t.free(c);
    t.addFreeBytes(4112);
    Section s;
    s.write(t);
    EXPECT_EQ(s.toc.getSize(s.toc.find(tgPagedDatabase::freeListSection)), t.calcDiskSize());

    tgPagedFreeListTbl back(nullptr);
    s.read(back);
    EXPECT_EQ(back.getCount(), 3u);
    EXPECT_EQ(back.getNumReleased(), 1u);
    EXPECT_EQ(back.getFirstReleased(), c);
    EXPECT_EQ(back.getFreeBytes(), 4112u);
    EXPECT_EQ(back.getSize(b), 4096u);
    EXPECT_EQ(back.popOffset(a), 2000u);
    EXPECT_EQ(back.popOffset(a), 1000u);
    EXPECT_EQ(back.popOffset(b), 8192u);

    // Without the node part only the sizes and first offsets come back.
    s.toc.removeData(tgPagedDatabase::freeListNodesSection);
    tgPagedFreeListTbl old(nullptr);
    s.read(old);
    EXPECT_EQ(old.getFirstOffset(a), 2000u);
    EXPECT_EQ(old.getFirstNode(a), tgNullIndex);
    EXPECT_EQ(old.getNodes().getCount(), 0u);
}

// Counters, chains and blocks a damaged file may hold: each is refused
// before it sizes memory or places a block.
TEST(tgPagedFreeListTbl, DamagedSectionIsRefused)
{
    struct Case {
        const char* what;
        tgUInt8 offset;  // word to change, from the section's start
        tgUInt4 value;
    };
    // Layout: capacity, count, released, first released, free bytes (8),
    // then the sizes array (size word, width, count, cells).
    const Case cases[] = {
        {"count above capacity", 4, 100},
        {"capacity far above count", 0, 0x7FFFFFFF},
        {"released above count", 8, 5},
        {"first released out of range", 12, 7},
        {"sizes array larger than the table", 24, 0x40000000},
    };
    for (const Case& c : cases) {
        tgPagedFreeListTbl t(nullptr);
        t.initList(t.alloc(), 16);
        t.pushOffset(0, 4096);
        t.initList(t.alloc(), 32);
        Section s;
        s.write(t);
        *s.word(168 + c.offset) = c.value;
        tgPagedFreeListTbl back(nullptr);
        EXPECT_EQ(errorOf([&] { s.read(back); }), tgcCorruptedBaseDatabase) << c.what;
    }

    using Build = std::function<void(tgPagedFreeListTbl&)>;
    const std::pair<const char*, Build> tables[] = {
        {"block outside the file", [](tgPagedFreeListTbl& t) { t.initList(t.alloc(), 16); t.pushOffset(0, fileSize - 8); }},
        {"block inside the header", [](tgPagedFreeListTbl& t) { t.initList(t.alloc(), 16); t.pushOffset(0, 160); }},
        {"misaligned block", [](tgPagedFreeListTbl& t) { t.initList(t.alloc(), 16); t.pushOffset(0, 1004); }},
        {"odd block size", [](tgPagedFreeListTbl& t) { t.initList(t.alloc(), 12); t.pushOffset(0, 1000); }},
        {"overlapping blocks", [](tgPagedFreeListTbl& t) {
             t.initList(t.alloc(), 64);
             t.pushOffset(0, 1000);
             t.initList(t.alloc(), 8);
             t.pushOffset(1, 1056);
         }},
    };
    for (const auto& [what, build] : tables) {
        tgPagedFreeListTbl t(nullptr);
        build(t);
        Section s;
        s.write(t);
        tgPagedFreeListTbl back(nullptr);
        EXPECT_EQ(errorOf([&] { s.read(back); }), tgcCorruptedBaseDatabase) << what;
    }
}

TEST(tgPagedFreeListTbl, CyclicChainIsRefused)
{
    tgPagedFreeListTbl t(nullptr);
    t.initList(t.alloc(), 16);
    t.pushOffset(0, 1000);
    t.pushOffset(0, 2000);
    Section s;
    s.write(t);
    // The node part: first nodes (size, width, count, cells), then the node
    // counters, then the links: make node 0 link to node 1, a cycle.
    const tgUInt4 s7 = s.toc.find(tgPagedDatabase::freeListNodesSection);
    tgLongMapMemoryLoc loc(&s.window, 0, s.toc.getOffset(s7));
    tgIndexArray firstNodes;
    firstNodes.read(loc);
    loc.offset += 16;  // node counters
    const tgUInt8 links = loc.offset;
    tgIndexArray l;
    l.read(loc);
    ASSERT_EQ(l.getWidth(), 1u);
    // Cells start after size, width and count; a cell holds value + 1.
    unsigned char* cells = tgLongMapMemoryLoc(&s.window, 0, links + 12).ensureWrite(2);
    cells[0] = 2;
    tgPagedFreeListTbl back(nullptr);
    EXPECT_EQ(errorOf([&] { s.read(back); }), tgcCorruptedBaseDatabase);
}
