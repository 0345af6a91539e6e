// Sparse data tables: the entry chains of objects, the entry hash, and the
// section written and read around the sparse member tables.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "tgException.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgSparseTest;

namespace {

// The entry of (object, index) by walking every chain, for comparison with
// the hashed look-up.
tgUInt4 linearFind(const tgSparseEntryTbl& e, tgUInt4 object, tgUInt4 index)
{
    for (tgUInt4 i = 0; i < e.getNumUsed(); i++)
        if (!e.isFreeEntry(i) && e.getObject(i) == object && e.getMemTblIndex(i) == index)
            return i;
    return tgNullIndex;
}

}  // namespace

TEST(tgSparseDataTbl, ChainsOfAnObject)
{
    Parent p(100);
    tgSparseIndexTbl a(0), b(0), c(0);
    p.add(a, 1);
    p.add(b, 2);
    p.add(c, 3);
    tgSparseEntryTbl& e = p.sp->getEntryTbl();

    // No value: none, the head argument untouched, the bit clear.
    tgUInt4 head = 77;
    EXPECT_EQ(e.find(5, 1, head), tgNullIndex);
    EXPECT_EQ(head, 77u);
    EXPECT_FALSE(p.sp->getHasSparseTbl().holdsData());

    a.set(5, 10);
    b.set(5, 20);
    c.set(5, 30);
    EXPECT_TRUE(p.sp->getHasSparseTbl().get(5));
    const tgUInt4 ea = e.find(5, 1, head);
    EXPECT_EQ(head, ea);
    EXPECT_TRUE(e.isHead(ea));
    // Later entries are linked directly after the head: head, c, b.
    const tgUInt4 eb = e.find(5, 2, head), ec = e.find(5, 3, head);
    EXPECT_EQ(e.getNextEntry(ea), ec);
    EXPECT_EQ(e.getNextEntry(ec), eb);
    EXPECT_EQ(e.getNextEntry(eb), tgNullIndex);

    // Adding an existing pair only changes its slot.
    const tgUInt4 used = e.getNumUsed(), slotB = e.getSlot(eb);
    EXPECT_EQ(e.add(5, 2, 6), eb);
    EXPECT_EQ(e.getSlot(eb), 6u);
    EXPECT_EQ(e.getNumUsed(), used);
    e.setSlot(eb, slotB);  // slot 6 of b has no owner: put the real slot back
    EXPECT_EQ(e.add(5, 2, slotB), eb);

    // Removing the head promotes the next entry; the bit stays.
    a.destroy(5);
    EXPECT_TRUE(e.isFreeEntry(ea));
    EXPECT_EQ(e.find(5, 3, head), ec);
    EXPECT_EQ(head, ec);
    EXPECT_TRUE(e.isHead(ec));
    EXPECT_EQ(e.getHashTbl()->findFirst(5), ec);
    EXPECT_TRUE(p.sp->getHasSparseTbl().get(5));
    EXPECT_EQ(a.get(5), 0u);
    EXPECT_EQ(c.get(5), 30u);

    // The freed entry is reused by the next add.
    a.set(9, 1);
    EXPECT_EQ(e.find(9, 1, head), ea);
    EXPECT_FALSE(e.isFreeEntry(ea));

    // Removing the last entry of an object clears its bit.
    c.destroy(5);
    b.destroy(5);
    EXPECT_FALSE(p.sp->getHasSparseTbl().get(5));
    EXPECT_EQ(e.find(5, 2, head), tgNullIndex);
}

TEST(tgSparseDataTbl, GetNextWalksTheHeadsOfOneMemberTable)
{
    Parent p(100);
    tgSparseIndexTbl a(0), b(0);
    p.add(a, 1);
    p.add(b, 2);
    tgUInt4 pos = 0;
    EXPECT_EQ(p.sp->getEntryTbl().getNext(2, pos), tgNullIndex);
    for (tgUInt4 o : {3u, 7u, 11u})
        a.set(o, o);
    b.set(7, 1);
    std::vector<tgUInt4> objects;
    pos = 0;
    for (tgUInt4 e; (e = p.sp->getEntryTbl().getNext(2, pos)) != tgNullIndex; pos++)
        objects.push_back(p.sp->getEntryTbl().getObject(e));
    EXPECT_EQ(objects, (std::vector<tgUInt4>{7}));

    // The hash is built ahead by initDynamicData and dropped by clear.
    p.sp->compress();
    EXPECT_EQ(p.sp->getEntryTbl().getHashTbl(), nullptr);
    p.sp->initDynamicData();
    EXPECT_NE(p.sp->getEntryTbl().getHashTbl(), nullptr);
    p.sp->clear();
    EXPECT_EQ(p.sp->getEntryTbl().getHashTbl(), nullptr);
    EXPECT_EQ(p.sp->getEntryTbl().getNumUsed(), 0u);
}

TEST(tgSparseDataTbl, HashAgreesWithTheChainsUnderChurn)
{
    Parent p(4000);
    tgSparseIndexTbl m1(0), m2(0), m3(0);
    tgSparseIndexTbl* cols[3] = {&m1, &m2, &m3};
    for (tgUInt4 i = 0; i < 3; i++)
        p.add(*cols[i], i + 1);
    std::mt19937 rng(7);
    std::map<std::pair<tgUInt4, tgUInt4>, tgUInt4> expected;
    // The sparse form holds while at most 4 % of the parent has slots.
    for (int step = 0; step < 3000; step++) {
        const tgUInt4 o = rng() % 3000, k = rng() % 3;
        if (rng() % 3 == 0) {
            cols[k]->destroy(o);
            expected.erase({o, k});
        } else if (cols[k]->getCount() - cols[k]->getFreeCount() < 150 || expected.count({o, k})) {
            cols[k]->set(o, step + 1);
            expected[{o, k}] = step + 1;
        }
    }
    for (tgUInt4 k = 0; k < 3; k++)
        ASSERT_FALSE(cols[k]->isDense());
    const tgSparseEntryTbl& e = p.sp->getEntryTbl();
    for (tgUInt4 o = 0; o < 3000; o++) {
        for (tgUInt4 k = 0; k < 3; k++) {
            tgUInt4 head = tgNullIndex;
            const auto it = expected.find({o, k});
            EXPECT_EQ(e.find(o, k + 1, head), linearFind(e, o, k + 1));
            EXPECT_EQ(cols[k]->get(o), it == expected.end() ? 0u : it->second);
        }
        EXPECT_EQ(p.sp->getHasSparseTbl().get(o), expected.lower_bound({o, 0}) != expected.lower_bound({o + 1, 0}));
    }
    // A hash made afresh answers the same.
    p.sp->compress();
    EXPECT_EQ(e.getHashTbl(), nullptr);
    for (const auto& kv : expected) {
        tgUInt4 head;
        EXPECT_NE(e.find(kv.first.first, kv.first.second + 1, head), tgNullIndex);
    }
}

TEST(tgSparseDataTbl, OwnerWithoutLiveObjectsWritesOnlyTheWord)
{
    Parent p(10);
    tgSparseIndexTbl a(0);
    p.add(a, 1);
    a.set(4, 9);
    for (tgUInt4 i = 0; i < 10; i++)
        p.t->destroy(i);
    Parent q(10);
    tgSparseIndexTbl b(0);
    q.add(b, 1);
    b.set(2, 5);
    roundTrip(*p.sp, *q.sp, 0);
    // Item 256 says 0: nothing else was written and nothing is read.
    tgDiskTOC toc;
    const std::string path = tempPath("dead.db");
    tgColumnTest::withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { p.sp->write(loc); });
    tgColumnTest::withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { p.sp->readDiskTOC(loc, toc); });
    EXPECT_NE(toc.find(256), tgNullIndex);
    EXPECT_EQ(toc.getCount(), 1u);
    EXPECT_EQ(b.get(2), 5u);
    EXPECT_EQ(p.sp->getNumDataItems(), p.sp->getNumMemTbls() + 6);
}

TEST(tgSparseDataTbl, ReadingRebuildsTheEntries)
{
    for (int level : {0, 6}) {
        Parent p(200);
        tgSparseIndexTbl a(0), b(3);
        p.add(a, 1);
        p.add(b, 2);
        for (tgUInt4 o = 10; o < 20; o++)
            a.set(o, o * 2);
        b.set(12, 100);
        b.set(40, 101);
        // Object 15 is freed in the parent without its values being
        // dropped: its slot goes at read time.
        const tgUInt4 slot15 = a.findSparseIndex(15);
        p.t->destroy(15);

        Parent q(200);
        q.t->destroy(15);
        tgSparseIndexTbl a2(0), b2(3);
        q.add(a2, 1);
        q.add(b2, 2);
        std::string text;
        ASSERT_EQ(errorId([&] { roundTrip(*p.sp, *q.sp, level); }, &text), tgNullIndex) << text;
        for (tgUInt4 o = 10; o < 20; o++)
            EXPECT_EQ(a2.get(o), o == 15 ? 0u : o * 2) << level;
        EXPECT_EQ(b2.get(12), 100u);
        EXPECT_EQ(b2.get(40), 101u);
        EXPECT_EQ(b2.get(41), 3u);
        EXPECT_FALSE(q.sp->getHasSparseTbl().get(15));
        EXPECT_TRUE(q.sp->getHasSparseTbl().get(12));
        EXPECT_EQ(a2.getFreeCount(), 1u);
        EXPECT_EQ(q.sp->getSize(), q.t->getSize());
        // The dropped slot is the next one handed out.
        a2.set(50, 1);
        EXPECT_EQ(a2.findSparseIndex(50), slot15);
    }
}

TEST(tgSparseDataTbl, MemberKeysThatDoNotFitUndoRecordsAreRefused)
{
    Parent p(10);
    tgSparseIndexTbl a(0), b(0);
    EXPECT_THROW(p.sp->addMemTbl(a, 800, 0xFFFF, true), tgException);
    EXPECT_THROW(p.sp->addMemTbl(a, 800, 0, true), tgException);
    p.sp->addMemTbl(b, 801, tgSparseDataTbl::maxMemberKey, true);
    EXPECT_EQ(b.getMemberKey(), 0xFFFEu);
}

TEST(tgSparseDataTbl, MoveDownAndDestroyReachTheColumns)
{
    Parent p(4);  // at most 8 entries: the columns are dense
    tgSparseIndexTbl a(0);
    p.add(a, 1);
    a.set(3, 8);
    ASSERT_TRUE(a.isDense());
    p.sp->moveDown(3, 1);
    EXPECT_EQ(a.get(1), 8u);
    EXPECT_EQ(a.get(3), 0u);
    p.sp->destroy(1, tgDomain(tgcBlockDomain));
    EXPECT_EQ(a.get(1), 0u);
    EXPECT_EQ(a.getCount(), 0u);
}
