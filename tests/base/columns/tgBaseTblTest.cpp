#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgBaseTbl.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgIndexMemTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgBaseTblTest : public StagedLocks {
protected:
    TempDir dir;
};

// Frees an entry the way derived tables do.
void freeEntry(tgBaseTbl& t, tgUInt4 i)
{
    t.setNumDeleted(t.getNumDeleted() + 1);
    t.pushDeleted(i);
}

TEST_F(tgBaseTblTest, GrowsByPowersOfTwoThenByPages)
{
    Owner owner;
    tgIndexMemTbl column;
    owner.tbl.addMemTbl(column, 7, tgColumn::stored);
    struct Step {
        tgUInt4 allocs;  // allocations so far
        tgUInt4 size;
    };
    const Step steps[] = {{1, 8}, {8, 8}, {9, 16}, {17, 32}, {1024, 1024}, {1025, 2048}, {2049, 3072}};
    tgUInt4 done = 0;
    for (const Step& s : steps) {
        while (done < s.allocs) {
            ASSERT_EQ(owner.tbl.alloc(), done);
            done++;
        }
        EXPECT_EQ(owner.tbl.getSize(), s.size) << s.allocs;
        EXPECT_EQ(column.getTbl().getSize(), s.size);
    }
    EXPECT_EQ(owner.tbl.getNewSize(0), 0u);
    EXPECT_EQ(owner.tbl.getNewSize(0xFFFFFC01u), 0xFFFFFC01u);
}

TEST_F(tgBaseTblTest, FreedEntriesAreReusedLastFreedFirst)
{
    for (int wide = 0; wide < 2; wide++) {
        tgIndexMemTbl narrowLinks;
        tgLongIndexMemTbl wideLinks;
        tgBaseTbl narrow(&narrowLinks, 2, 1);
        tgBaseTbl wideTbl(&wideLinks, 2, 1);
        tgBaseTbl& tbl = wide ? wideTbl : narrow;
        tbl.addMemTbl(wide ? static_cast<tgMemberTbl&>(wideLinks) : narrowLinks, 1, tgColumn::stored);
        for (int i = 0; i < 8; i++) {
            tbl.alloc();
        }
        freeEntry(tbl, 3);
        freeEntry(tbl, 5);
        EXPECT_EQ(tbl.getFirstDeleted(), 5u);
        EXPECT_EQ(tbl.alloc(), 5u);
        EXPECT_EQ(tbl.alloc(), 3u);
        EXPECT_EQ(tbl.getNumDeleted(), 0u);
        EXPECT_EQ(tbl.getFirstDeleted(), tgNullIndex);
        EXPECT_EQ(tbl.alloc(), 8u);
        EXPECT_EQ(tbl.popDeleted(), tgNullIndex);

        tbl.pushDeleted(tgNullIndex);
        EXPECT_EQ(tbl.getFirstDeleted(), tgNullIndex);
    }
}

TEST_F(tgBaseTblTest, FragmentationRule)
{
    struct Case {
        tgUInt4 used;
        tgUInt4 freed;
        bool fragmented;
    };
    const Case cases[] = {
        {8, 8, true}, {8, 7, false}, {16, 10, false}, {1024, 129, false}, {1024, 600, true}, {0, 0, false},
    };
    for (const Case& c : cases) {
        Owner owner(c.used);
        for (tgUInt4 i = 0; i < c.freed; i++) {
            freeEntry(owner.tbl, i);
        }
        EXPECT_EQ(owner.tbl.isFragmented(), c.fragmented) << c.used << " " << c.freed;
    }
}

TEST_F(tgBaseTblTest, MembersAreFoundRemovedAndMovedTogether)
{
    Owner owner(10);
    tgIndexMemTbl a, b;
    owner.tbl.addMemTbl(a, 11, tgColumn::stored);
    const tgUInt4 pos = owner.tbl.addMemTbl(b, 12, tgColumn::holdsData);
    EXPECT_EQ(owner.tbl.find(12), pos);
    EXPECT_EQ(owner.tbl.findMemTbl(11), &a);
    EXPECT_EQ(owner.tbl.getNumDataItems(), 8u);
    a.set(9, 90);
    b.set(9, 91);
    owner.tbl.moveDown(9, 4);
    EXPECT_EQ(a.get(4), 90u);
    EXPECT_EQ(b.get(4), 91u);
    EXPECT_EQ(owner.tbl.removeMemTbl(11), &a);
    EXPECT_EQ(owner.tbl.getNumMemTbls(), 3u);  // not the last position
    EXPECT_EQ(owner.tbl.removeMemTbl(12), &b);
    EXPECT_EQ(owner.tbl.getNumMemTbls(), 2u);
    EXPECT_EQ(owner.tbl.removeMemTbl(12), nullptr);
    owner.tbl.clear();
    EXPECT_EQ(owner.tbl.getSize(), 0u);
    EXPECT_EQ(owner.tbl.getNumUsed(), 0u);
}

TEST_F(tgBaseTblTest, DynamicDataGoesToMutableMembersWithoutData)
{
    Owner owner(5);
    tgIndexMemTbl lazy, fixed;
    owner.tbl.addMemTbl(lazy, 11, tgColumn::persistent | tgColumn::isMutable);
    owner.tbl.addMemTbl(fixed, 12, tgColumn::persistent);
    owner.tbl.initDynamicData();
    EXPECT_TRUE(lazy.holdsData());
    EXPECT_EQ(lazy.getTbl().getSize(), 8u);
    EXPECT_FALSE(fixed.holdsData());
}

// The section reads back with the counters, the free list and each member;
// reading trims the table to the entries in use.
TEST_F(tgBaseTblTest, SectionRoundTripsAtEveryLevel)
{
    for (int level : {0, 1, 6}) {
        const std::string path = dir.file("section");
        Owner owner(20);
        tgIndexMemTbl a;
        tgLongIndexMemTbl b;
        owner.tbl.addMemTbl(a, 11, tgColumn::stored);
        owner.tbl.addMemTbl(b, 12, tgColumn::stored);
        for (tgUInt4 i = 0; i < 20; i++) {
            a.set(i, i * 3);
            b.set(i, 0x100000000ull + i);
        }
        freeEntry(owner.tbl, 6);
        freeEntry(owner.tbl, 2);
        const tgUInt8 start = 12;  // not 8-aligned
        const tgUInt8 end = withWriteLoc(path, level, start, [&](tgLongMapMemoryLoc& loc) { owner.tbl.write(loc); });
        if (level == 0) {
            EXPECT_LE(end - start, owner.tbl.calcDiskSize());
        }

        tgIndexMemTbl freeList2;
        tgBaseTbl back(&freeList2, 1, 40);
        tgIndexMemTbl a2;
        tgLongIndexMemTbl b2;
        back.addMemTbl(freeList2, 1000, tgColumn::stored);
        back.addMemTbl(a2, 11, tgColumn::stored);
        back.addMemTbl(b2, 12, tgColumn::stored);
        withReadLoc(path, level, start, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); });
        EXPECT_EQ(back.getSize(), 20u);
        EXPECT_EQ(back.getNumUsed(), 20u);
        EXPECT_EQ(back.getNumDeleted(), 2u);
        for (tgUInt4 i = 0; i < 20; i++) {
            ASSERT_EQ(a2.get(i), i * 3) << level;
            ASSERT_EQ(b2.get(i), 0x100000000ull + i);
        }
        EXPECT_EQ(back.alloc(), 2u);
        EXPECT_EQ(back.alloc(), 6u);
        EXPECT_EQ(back.alloc(), 20u);
        EXPECT_EQ(back.getSize(), 32u);
    }
}

TEST_F(tgBaseTblTest, MemberWithoutAnItemIsMarkedNotOnDisk)
{
    const std::string path = dir.file("section");
    Owner owner(3);
    withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { owner.tbl.write(loc); });

    Owner back;
    tgIndexMemTbl added, transient;
    back.tbl.addMemTbl(added, 55, tgColumn::stored);
    back.tbl.addMemTbl(transient, 56, tgColumn::holdsData);
    withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.tbl.read(loc); });
    EXPECT_FALSE(added.isOnDisk());
    EXPECT_EQ(added.getTbl().getSize(), 3u);
    EXPECT_EQ(added.get(1), tgNullIndex);
    EXPECT_TRUE(transient.isOnDisk());
    EXPECT_EQ(transient.getTbl().getSize(), 3u);
}

TEST_F(tgBaseTblTest, SectionOfTheOtherByteOrderReads)
{
    const std::vector<ImageItem> items = {
        {1, [](tgReversedWriter& w) { w.u4(3); }},
        {2, [](tgReversedWriter& w) { w.u4(3); }},
        {3, [](tgReversedWriter& w) { w.u4(1); }},
        {4, [](tgReversedWriter& w) { w.u4(1); }},
        {11, [](tgReversedWriter& w) {
             w.u4(0xC0000000u);
             indexTbl(w, 2, {700, 0xFFFFFFFFull, 5});
         }},
    };
    const std::string path = dir.file("reversed");
    writeBytes(path, sectionImage(true, 6, items));
    Owner back;
    tgIndexMemTbl a;
    back.tbl.addMemTbl(a, 11, tgColumn::stored);
    withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) { back.tbl.read(loc); });
    EXPECT_EQ(back.tbl.getNumUsed(), 3u);
    EXPECT_EQ(back.tbl.getFirstDeleted(), 1u);
    EXPECT_EQ(a.get(0), 700u);
    EXPECT_EQ(a.get(1), tgNullIndex);
    EXPECT_EQ(a.get(2), 5u);
    EXPECT_FALSE(back.freeList.isOnDisk());
}

TEST_F(tgBaseTblTest, DamagedSectionsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    tgReversedWriter farToc(false);
    farToc.u4(0x100000);
    farToc.zeros(12);
    auto counters = [](tgUInt4 size, tgUInt4 used, tgUInt4 deleted, tgUInt4 first) {
        return sectionImage(false, 4,
                            {{1, [=](tgReversedWriter& w) { w.u4(size); }},
                             {2, [=](tgReversedWriter& w) { w.u4(used); }},
                             {3, [=](tgReversedWriter& w) { w.u4(deleted); }},
                             {4, [=](tgReversedWriter& w) { w.u4(first); }}});
    };
    std::vector<unsigned char> farItem = counters(3, 3, 0, 0xFFFFFFFFu);
    {
        // Item 11 placed beyond the end of the file.
        std::vector<ImageItem> items = counterItems(3);
        items.push_back({11, [](tgReversedWriter& w) { w.u4(0x40000000u); }});
        farItem = sectionImage(false, 5, items);
        const size_t tocAt = 8 + 16;  // ids, then offsets
        const uint64_t far = 0x10000000;
        std::memcpy(farItem.data() + tocAt + 5 * 8 + 4 * 8, &far, 8);
    }
    const Case cases[] = {
        {"toc beyond the file", farToc.data()},
        {"used above size", counters(3, 4, 0, 0xFFFFFFFFu)},
        {"deleted above used", counters(3, 3, 4, 0xFFFFFFFFu)},
        {"first deleted beyond used", counters(3, 3, 1, 3)},
        {"member item beyond the file", farItem},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("damaged");
        writeBytes(path, c.bytes);
        Owner back;
        tgIndexMemTbl a;
        back.tbl.addMemTbl(a, 11, tgColumn::stored);
        EXPECT_THROW_MSG(withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.tbl.read(loc); }),
                         tgcCorruptedBaseTbl,
                         "Corrupted database encountered: unable to read any more data into an tgBaseTbl.")
            << c.what;
    }
}

}  // namespace
