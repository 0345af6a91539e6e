// Sparse member tables: slots, the two forms and the switch between them,
// the typed value tables, and the three ways values leave memory (file
// items in either byte order and at every compression level, packed values,
// undo records).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tgBaseMsgTable.h"
#include "tgBox.h"
#include "tgDefragmentMap.h"
#include "tgLongPackedData.h"
#include "tgMsgMatchers.h"
#include "tgPackedTbl.h"
#include "tgPoint.h"
#include "tgSparseBitTbl.h"
#include "tgSparseByteTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseTestUtil.h"
#include "tgSparseVarTbl.h"
#include "tgStringTbl.h"
#include "tgAvatarRefTbl.h"

using namespace Tesselgrid_4;
using namespace tgSparseTest;
using tgTestImage::tgReversedWriter;

namespace {

// Gives count objects values and then frees the first freed of them.
void fill(tgSparseIndexTbl& m, tgUInt4 count, tgUInt4 freed)
{
    for (tgUInt4 o = 0; o < count; o++)
        m.set(o, o + 100);
    for (tgUInt4 o = 0; o < freed; o++)
        m.destroy(o);
}

}  // namespace

// ------------------------------------------------------------------ slots

TEST(tgSparseMemTbl, CapacityGrowsByPowersOfTwo)
{
    Parent p(1000);
    tgSparseIndexTbl m(0);
    p.add(m, 1);
    EXPECT_EQ(m.getCapacity(), 8u);
    struct Step {
        tgUInt4 objects, capacity;
    };
    for (const Step& s : {Step{8, 8}, Step{9, 16}, Step{17, 32}}) {
        for (tgUInt4 o = m.getCount(); o < s.objects; o++)
            EXPECT_EQ(m.getSparseIndex(o * 3), o);
        EXPECT_EQ(m.getCapacity(), s.capacity) << s.objects;
    }
}

TEST(tgSparseMemTbl, DensityRules)
{
    struct Case {
        tgUInt4 parentSize;  // exact size of the parent
        tgUInt4 used;        // slots in use before the new object
        bool dense;
    };
    const Case cases[] = {
        {8, 0, true},        // a parent of at most 8 entries
        {2000, 80, false},   // 80 / 2000 is not above 4 %
        {2000, 81, true},
        {100, 64, false},    // 64 used slots never turn a table dense
        {100, 65, true},
    };
    for (const Case& c : cases) {
        Parent p(c.parentSize, c.parentSize);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        for (tgUInt4 o = 0; o < c.used; o++)
            m.set(o, 1);
        ASSERT_FALSE(m.isDense() && c.used) << c.parentSize << "/" << c.used;
        const tgUInt4 o = c.parentSize - 1;
        const tgUInt4 s = m.getSparseIndex(o);
        EXPECT_EQ(m.isDense(), c.dense) << c.parentSize << "/" << c.used;
        if (c.dense) {
            EXPECT_EQ(s, o);
            for (tgUInt4 k = 0; k < c.used; k++)
                EXPECT_EQ(m.get(k), 1u);
        }
    }
}

TEST(tgSparseMemTbl, FreedSlotsAreReused)
{
    Parent p(1000);
    tgSparseIndexTbl m(0);
    p.add(m, 1);
    fill(m, 6, 0);
    m.destroy(1);
    m.destroy(4);
    EXPECT_EQ(m.getFreeCount(), 2u);
    EXPECT_TRUE(m.isDeleted(1));
    EXPECT_FALSE(m.isValidEntry(4));
    EXPECT_TRUE(m.isValidEntry(5));
    // Last freed first.
    EXPECT_EQ(m.getSparseIndex(500), 4u);
    EXPECT_EQ(m.getSparseIndex(501), 1u);
    // After the traversal form, the lowest free slot comes first.
    m.destroy(2);
    m.destroy(3);
    m.preTraversal();
    EXPECT_EQ(m.getSlotOwner(2), tgNullIndex);
    m.postTraversal();
    EXPECT_EQ(m.getSparseIndex(502), 2u);
    std::vector<tgUInt4> walk;
    for (tgSparseMemTbl::Iterator it(m, 0); !it.atEnd(); it.increment())
        walk.push_back(it.getSlot());
    EXPECT_EQ(walk, (std::vector<tgUInt4>{0, 1, 2, 4, 5}));
}

TEST(tgSparseMemTbl, CompactionCapacities)
{
    struct Case {
        tgUInt4 count, freed, capacity;
    };
    for (const Case& c : {Case{20, 12, 8}, Case{20, 11, 12}, Case{20, 7, 16}}) {
        Parent p(1000);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        fill(m, c.count, c.freed);
        m.compressData();
        EXPECT_EQ(m.getCount(), c.count - c.freed);
        EXPECT_EQ(m.getCapacity(), c.capacity);
        // Used slots keep their order and stay reachable through the entries.
        for (tgUInt4 o = c.freed; o < c.count; o++) {
            EXPECT_EQ(m.findSparseIndex(o), o - c.freed);
            EXPECT_EQ(m.get(o), o + 100);
        }
    }
}

TEST(tgSparseMemTbl, ReadingCompactsOnlyMostlyFreeTables)
{
    struct Case {
        tgUInt4 count, freed;
        bool compacts;
    };
    for (const Case& c : {Case{100, 51, true}, Case{100, 50, false}, Case{64, 40, false}}) {
        Parent p(4000);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        fill(m, c.count, c.freed);
        Parent q(4000);
        tgSparseIndexTbl r(0);
        q.add(r, 1);
        roundTrip(*p.sp, *q.sp, 0);
        EXPECT_EQ(r.getCount(), c.compacts ? c.count - c.freed : c.count) << c.count << "/" << c.freed;
        EXPECT_EQ(r.getFreeCount(), c.compacts ? 0 : c.freed);
        for (tgUInt4 o = 0; o < c.count; o++)
            EXPECT_EQ(r.get(o), o < c.freed ? 0u : o + 100);
    }
}

TEST(tgSparseMemTbl, ThinDenseTablesTurnSparseWhenRead)
{
    for (tgUInt4 values : {2u, 3u}) {
        // Dense while the parent was small; the parent then grew to 100.
        Parent p(100, 100);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        m.convert();
        ASSERT_TRUE(m.isDense());
        for (tgUInt4 o = 0; o < values; o++)
            m.set(o * 10 + 3, o + 1);
        EXPECT_EQ(m.getCount(), values);
        Parent q(100, 100);
        tgSparseIndexTbl r(0);
        q.add(r, 1);
        roundTrip(*p.sp, *q.sp, 0);
        EXPECT_EQ(r.isDense(), values == 3);
        // Dense to sparse hands out slots in ascending object order.
        for (tgUInt4 o = 0; o < values; o++) {
            EXPECT_EQ(r.get(o * 10 + 3), o + 1);
            if (values == 2) {
                EXPECT_EQ(r.findSparseIndex(o * 10 + 3), o);
            }
        }
    }
}

TEST(tgSparseMemTbl, ConversionKeepsValuesAndResizeEmpties)
{
    Parent p(1000, 1000);
    tgSparseIndexTbl m(0);
    p.add(m, 1);
    for (tgUInt4 o = 0; o < 101; o++)
        m.set(999 - o * 9, o + 1);
    m.set(5, 7);  // the 102nd value turns the table dense
    ASSERT_TRUE(m.isDense());
    for (tgUInt4 o = 0; o < 101; o++)
        EXPECT_EQ(m.get(999 - o * 9), o + 1);
    EXPECT_EQ(m.get(5), 7u);
    EXPECT_EQ(m.getCount(), 102u);
    EXPECT_EQ(p.sp->getEntryTbl().getNumUsed() - p.sp->getEntryTbl().getNumDeleted(), 0u);

    // resize(0) empties a sparse table; a parent of more than 8 entries
    // then starts it again at capacity 8.
    Parent q(50);
    tgSparseIndexTbl n(0);
    q.add(n, 1);
    n.set(3, 3);
    n.resize(0);
    EXPECT_EQ(n.getCapacity(), 0u);
    EXPECT_EQ(n.getFreeHead(), tgNullIndex);
    EXPECT_EQ(n.getSparseIndex(4), 0u);
    EXPECT_EQ(n.getCapacity(), 8u);
}

TEST(tgSparseMemTbl, PostDefragmentRenumbersOwners)
{
    Parent p(100);
    tgSparseIndexTbl m(0);
    p.add(m, 1);
    m.set(10, 1);
    m.set(20, 2);
    tgDefragmentMap map(100);
    map.set(10, 4);
    map.set(20, 9);
    // Compaction moves the objects' bits first, then the owners follow.
    p.sp->moveDown(10, 4);
    p.sp->moveDown(20, 9);
    p.sp->postDefragment(p.t->getDataType() + 1, map);  // another table: nothing
    EXPECT_EQ(m.getSlotOwner(0), 10u);
    p.sp->postDefragment(p.t->getDataType(), map);
    EXPECT_EQ(m.getSlotOwner(0), 4u);
    EXPECT_EQ(m.get(9), 2u);
}

// ------------------------------------------------------------------ typed

TEST(tgSparseTypedTbls, SetToDefaultAndDenseCounts)
{
    Parent p(100);
    tgSparseIndexTbl m(9);
    p.add(m, 1);
    m.set(4, 9);  // the default on an object without value: nothing
    EXPECT_EQ(m.getCount(), 0u);
    m.set(4, 1);
    m.set(4, 9);  // frees the slot
    EXPECT_EQ(m.findSparseIndex(4), tgNullIndex);
    EXPECT_EQ(m.getFreeCount(), 1u);

    Parent d(5);
    tgSparseIndexTbl n(9);
    d.add(n, 1);
    n.set(1, 3);
    ASSERT_TRUE(n.isDense());
    EXPECT_EQ(n.getCount(), 1u);
    n.set(1, 4);  // overwriting keeps the count
    EXPECT_EQ(n.getCount(), 1u);
    n.set(2, 4);
    EXPECT_EQ(n.getCount(), 2u);
    n.set(1, 9);
    EXPECT_EQ(n.getCount(), 1u);
    EXPECT_EQ(n.get(1), 9u);
}

TEST(tgSparseTypedTbls, SetDefault)
{
    Parent d(3);
    tgSparseIndexTbl n(0);
    d.add(n, 1);
    n.set(1, 5);
    n.set(2, 7);
    ASSERT_TRUE(n.isDense());
    n.setDefault(5);
    EXPECT_EQ(n.get(0), 5u);
    EXPECT_EQ(n.get(1), 5u);
    EXPECT_EQ(n.get(2), 7u);
    EXPECT_EQ(n.getCount(), 1u);

    Parent p(100);
    tgSparseLongIndexBaseMemTbl* l = nullptr;
    tgSparseStringTbl s(0, &p.db);
    l = &s;
    p.add(s, 1);
    l->set(3, 5);
    l->set(4, 6);
    l->setDefault(5);
    EXPECT_EQ(s.findSparseIndex(3), tgNullIndex);
    EXPECT_EQ(s.get(3), 5u);
    EXPECT_EQ(s.get(4), 6u);
}

TEST(tgSparseTypedTbls, MapThroughADefragmentMap)
{
    Parent p(100);
    tgSparseIndexTbl m(2);
    p.add(m, 1);
    m.set(1, tgNullIndex);
    m.set(2, 30);
    m.set(3, 31);
    tgDefragmentMap map(40);
    map.set(30, 2);
    map.set(31, 17);
    for (tgUInt4 o : {1u, 2u, 3u})
        m.map(o, map);
    EXPECT_EQ(m.get(1), tgNullIndex);
    EXPECT_EQ(m.findSparseIndex(2), tgNullIndex);  // mapped to the default
    EXPECT_EQ(m.get(3), 17u);
}

TEST(tgSparseTypedTbls, ByteRecordsStayInsideTheirPage)
{
    const unsigned char def[3] = {1, 2, 3};
    tgSparseByteTbl b(3, def);
    b.resizeData(400);
    EXPECT_EQ(b.getRecord(341), b.getStore().getCells().getPages()[0] + 1023);
    EXPECT_EQ(b.getRecord(342), b.getStore().getCells().getPages()[1] + 2);
    EXPECT_EQ(std::memcmp(b.getRecord(399), def, 3), 0);

    Parent p(100);
    tgSparseByteTbl r(3, def);
    p.add(r, 1);
    const unsigned char v[3] = {9, 8, 7};
    r.set(5, v);
    EXPECT_EQ(std::memcmp(r.get(5), v, 3), 0);
    EXPECT_EQ(std::memcmp(r.get(6), def, 3), 0);
    r.set(5, def);
    EXPECT_EQ(r.findSparseIndex(5), tgNullIndex);
}

TEST(tgSparseTypedTbls, BitTableCountsBitsOffTheDefault)
{
    Parent p(20);
    tgSparseBitTbl b(1);
    p.add(b, 1);
    EXPECT_TRUE(b.isDense());
    EXPECT_EQ(b.get(3), 1);
    b.set(3, 0);
    ASSERT_EQ(b.getLength(), 4u);  // the parent's 32 entries
    EXPECT_EQ(b.getBytes()[1], 0xFF);
    EXPECT_EQ(b.getBytes()[0], 0xF7);
    EXPECT_EQ(b.getCount(), 1u);
    b.set(3, 1);
    EXPECT_EQ(b.getCount(), 0u);
    b.set(4, 0);
    b.destroy(4);
    EXPECT_EQ(b.get(4), 1);
    EXPECT_EQ(b.getCount(), 0u);
}

TEST(tgSparseTypedTbls, NaNDefaultNeverMatches)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Parent p(100);
    tgSparseVarTbl<double> d(nan);
    p.add(d, 1);
    d.set(4, nan);
    EXPECT_NE(d.findSparseIndex(4), tgNullIndex);
    EXPECT_FALSE(d.hasDefaultValue(d.findSparseIndex(4)));
    EXPECT_TRUE(std::isnan(d.get(5)));
    d.set(4, 2.5);
    EXPECT_EQ(d.get(4), 2.5);
}

TEST(tgSparseTypedTbls, StringsThroughTheStringTable)
{
    Parent p(100);
    tgSparseStringTbl lone(0, nullptr);
    EXPECT_THROW_MSG(lone.setString(2, "x"), tgcInvalidStringIndex);

    const tgStringRef none = p.db.createStringTbl()->add("none");
    tgSparseStringTbl s(none, &p.db);
    p.add(s, 1);
    s.setString(2, "north");
    EXPECT_STREQ(s.getString(2), "north");
    EXPECT_STREQ(s.getString(3), "none");
    s.setString(2, "none");
    EXPECT_EQ(s.findSparseIndex(2), tgNullIndex);
}

TEST(tgSparseTypedTbls, UnpackedStringsFollowARenumbering)
{
    Parent p(100);
    tgStringTbl* strings = p.db.createStringTbl();
    strings->add("dropped");
    const tgStringRef kept = strings->add("kept");
    tgSparseStringTbl s(tgNullIndex8, &p.db);
    p.add(s, 1);
    tgPackedTbl packed;
    packed.addFlexibleUInt8(kept);
    std::vector<unsigned char> bytes(packed.getPtr(0), packed.getPtr(0) + packed.getUsed());
    tgLongPackedData data(bytes.data(), bytes.size());
    tgAvatarRefTbl avatars{tgDomain(tgcBlockDomain)};

    strings->allocRefCount();
    strings->incrRefCount(kept);
    ASSERT_TRUE(strings->defragment());
    tgUInt8 pos = 0;
    s.unpack(2, data, avatars, pos);
    EXPECT_EQ(s.get(2), tgUInt8(strings->getMappedStringRef(kept)));
    EXPECT_NE(s.get(2), tgUInt8(kept));
    strings->freeRefCount();
    EXPECT_STREQ(s.getString(2), "kept");
}

TEST(tgSparseTypedTbls, StringsTakePartInMinimisation)
{
    for (bool dense : {false, true}) {
        Parent p(dense ? 5 : 100);
        p.db.setupStringMinimization();
        tgStringTbl* strings = p.db.createStringTbl();
        strings->add("garbage one");
        const tgStringRef none = strings->add("none");
        tgSparseStringTbl s(none, &p.db);
        p.add(s, 1);
        EXPECT_EQ(p.db.getNumStringAccessors(), 1u);
        strings->add("garbage two");
        s.setString(1, "east");
        s.setString(3, "west");
        s.setString(4, "gone");
        s.destroy(4);  // a freed slot's stale reference is not counted
        ASSERT_EQ(s.isDense(), dense);
        EXPECT_TRUE(p.db.minimizeStringAndNameTbls());
        EXPECT_EQ(strings->find("garbage one"), tgNullIndex8);
        EXPECT_EQ(strings->find("gone"), tgNullIndex8);
        EXPECT_STREQ(s.getString(1), "east");
        EXPECT_STREQ(s.getString(3), "west");
        EXPECT_STREQ(s.getString(4), "none");
        EXPECT_STREQ(s.getString(0), "none");
        EXPECT_EQ(s.getDefault(), strings->find("none"));
        p.db.cleanupStringMinimization();
    }
}
