// Open-addressing hash tables: sizes, growth, removal and reuse of deleted
// slots, the probe cycle, the 64-bit value table and the hash map.
#include <gtest/gtest.h>

#include <vector>

#include "tgHashMap.h"
#include "tgHashTbl.h"

using namespace Tesselgrid_4;

namespace {

// Elements are their own keys; the start slot and step are fixed by the
// test so that collisions are chosen, not hoped for.
class FixedProbeTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    FixedProbeTbl(tgUInt4 n, tgUInt4 start, tgUInt4 step) : tgHashTbl(n), start(start), step(step) {}
    void hash(tgUInt4, tgUInt4& slot, tgUInt4& s) const override
    {
        slot = start & (size - 1);
        s = step;
    }
    bool compare(tgUInt4 e, const void* key) const override { return e == *static_cast<const tgUInt4*>(key); }
    tgUInt4 find(tgUInt4 key) const { return lookup(start, step, &key); }

private:
    tgUInt4 start, step;
};

// Elements hashed like 32-bit keys through the byte table.
class UInt4Tbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    explicit UInt4Tbl(tgUInt4 n) : tgHashTbl(n) {}
    void hash(tgUInt4 e, tgUInt4& slot, tgUInt4& step) const override
    {
        tgUInt4 h1, h2;
        hashBytes(e, 4, h1, h2);
        tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
    }
    bool compare(tgUInt4 e, const void* key) const override { return e == *static_cast<const tgUInt4*>(key); }
};

TEST(tgHashTblTest, SizesAndGrowth)
{
    EXPECT_EQ(UInt4Tbl(2).getSize(), 4u);
    EXPECT_EQ(UInt4Tbl(32).getSize(), 32u);

    UInt4Tbl t(32);
    for (tgUInt4 i = 0; i < 17; i++) {
        EXPECT_NE(t.add(i * 7), tgNullIndex);
        EXPECT_EQ(t.getSize(), 32u) << "after " << i + 1;
    }
    t.add(1000);
    EXPECT_EQ(t.getSize(), 128u);
    EXPECT_EQ(t.getCount(), 18u);
    EXPECT_EQ(t.getDeleted(), 0u);
    // Every element is still found where the probe expects it.
    for (tgUInt4 i = 0; i < 17; i++) {
        tgUInt4 slot, firstDeleted;
        EXPECT_TRUE(t.getLocation(i * 7, slot, firstDeleted));
        EXPECT_EQ(t.getSlot(slot), i * 7);
    }
    EXPECT_EQ(t.calcVMSize(), sizeof(UInt4Tbl) + 128 * 4u);
}

TEST(tgHashTblTest, DuplicateAddAndRemoval)
{
    UInt4Tbl t(32);
    tgUInt4 slot = t.add(5);
    EXPECT_NE(slot, tgNullIndex);
    EXPECT_EQ(t.add(5), tgNullIndex);
    EXPECT_EQ(t.getCount(), 1u);

    t.remove(6);  // absent: nothing happens
    EXPECT_EQ(t.getCount(), 1u);
    // The slot marks are never elements.
    EXPECT_EQ(t.add(0xFFFFFFFFu), tgNullIndex);
    EXPECT_EQ(t.add(0xFFFFFFFEu), tgNullIndex);
    t.remove(0xFFFFFFFEu);
    t.remove(0xFFFFFFFFu);
    EXPECT_EQ(t.getCount(), 1u);
    EXPECT_EQ(t.getDeleted(), 0u);
    t.remove(5);
    EXPECT_EQ(t.getSize(), 32u);
    EXPECT_EQ(t.getCount(), 0u);
    EXPECT_EQ(t.getDeleted(), 1u);

    UInt4Tbl big(128);
    big.add(9);
    big.remove(9);
    EXPECT_EQ(big.getSize(), 32u);
    EXPECT_EQ(big.getDeleted(), 0u);
    EXPECT_EQ(big.getCount(), 0u);
    // The rebuilt table still works.
    EXPECT_NE(big.add(9), tgNullIndex);
}

TEST(tgHashTblTest, DeletedSlotsAreReusedAndSkipped)
{
    FixedProbeTbl t(32, 3, 809);
    tgUInt4 s1 = t.add(10);
    tgUInt4 s2 = t.add(11);
    EXPECT_EQ(s1, 3u);
    EXPECT_EQ(s2, (3u + 809) & 31);
    t.remove(10);
    EXPECT_EQ(t.getDeleted(), 1u);
    // The removed element's slot no longer hides the one behind it.
    EXPECT_EQ(t.find(11), 11u);
    EXPECT_EQ(t.find(10), tgNullIndex);
    tgUInt4 slot, firstDeleted;
    EXPECT_FALSE(t.getLocation(12, slot, firstDeleted));
    EXPECT_EQ(firstDeleted, s1);
    EXPECT_EQ(slot, (3u + 2 * 809) & 31);
    // A new element passing the deleted slot takes it.
    EXPECT_EQ(t.add(12), s1);
    EXPECT_EQ(t.getDeleted(), 0u);
    EXPECT_EQ(t.getCount(), 2u);
}

TEST(tgHashTblTest, ProbeStartsANewCycleWhenItComesBack)
{
    // Step 2 in 8 slots visits 0, 2, 4, 6 and then shifts to 1.
    FixedProbeTbl t(8, 0, 2);
    const tgUInt4 expect[] = {0, 2, 4, 6, 1};
    for (tgUInt4 i = 0; i < 5; i++) {
        EXPECT_EQ(t.add(100 + i), expect[i]);
    }
    EXPECT_EQ(t.getSize(), 8u);
    EXPECT_EQ(t.find(104), 104u);
    EXPECT_EQ(t.find(105), tgNullIndex);
    // The next addition finds more than half used and grows by four.
    t.add(105);
    EXPECT_EQ(t.getSize(), 32u);
    for (tgUInt4 i = 0; i < 6; i++) {
        EXPECT_EQ(t.find(100 + i), 100 + i);
    }
}

TEST(tgHashTblTest, ByteHashMatchesTheFourByteFormula)
{
    const tgUInt4* H = tgBaseHashTbl::hashArray;
    for (tgUInt4 key : {0u, 1u, 0x01020304u, 0xFFFFFFFEu, 0x80000000u}) {
        tgUInt4 h1, h2;
        tgBaseHashTbl::hashBytes(key, 4, h1, h2);
        tgUInt4 b0 = key & 0xFF, b1 = (key >> 8) & 0xFF, b2 = (key >> 16) & 0xFF, b3 = key >> 24;
        EXPECT_EQ(h1, H[b0] ^ H[b1] ^ H[b2] ^ H[b3]);
        EXPECT_EQ(h2, H[b3] ^ (H[b0] << 3) ^ (H[b1] << 2) ^ (H[b2] << 1));
    }
    // The byte tables are distinct, well-spread and fixed.
    EXPECT_NE(tgBaseHashTbl::hashArray[0], tgBaseHashTbl::hashArray0[0]);
    EXPECT_NE(tgBaseHashTbl::hashArray[1], tgBaseHashTbl::hashArray[2]);
}

TEST(tgHashTblTest, UInt8HashTblFindsPositionsByValue)
{
    std::vector<tgUInt8> values;
    for (tgUInt8 i = 0; i < 1000; i++) {
        values.push_back(i * 0x100000001ull + (i << 56));
    }
    values.push_back(values[10]);  // a duplicate value at position 1000
    tgUInt8HashTbl t(values.data(), 32);
    EXPECT_EQ(t.find(values[3]), tgNullIndex);
    for (tgUInt4 i = 0; i < values.size(); i++) {
        t.add(i);
    }
    EXPECT_EQ(t.getCount(), 1001u);
    EXPECT_EQ(t.getSize(), 2048u);  // 32 -> 128 -> 512 -> 2048
    for (tgUInt4 i = 0; i < 1000; i++) {
        if (i != 10) {
            EXPECT_EQ(t.find(values[i]), i);
        }
    }
    tgUInt4 dup = t.find(values[10]);
    EXPECT_TRUE(dup == 10 || dup == 1000);
    t.remove(dup);
    EXPECT_EQ(t.find(values[10]), dup == 10 ? 1000u : 10u);
    EXPECT_EQ(t.find(0xDEADBEEFull), tgNullIndex);
}

class IndexMap : public tgHashMap<tgUInt4, tgUInt4> {
public:
    explicit IndexMap(tgUInt4 room = 32) : tgHashMap(room) {}
    void hash(tgUInt4 key, tgUInt4& slot, tgUInt4& step) const override { hashUInt4(key, slot, step); }
    bool compare(tgUInt4 a, tgUInt4 b) const override { return a == b; }
};

TEST(tgHashTblTest, HashMapAddFindRemove)
{
    IndexMap m(4);
    EXPECT_EQ(m.find(1), tgNullIndex);
    for (tgUInt4 k = 0; k < 300; k++) {
        m.add(k * 3, k + 1000);
    }
    EXPECT_EQ(m.getNumRows(), 300u);
    m.add(6, 7);  // replaces the pair of key 6
    EXPECT_EQ(m.getNumRows(), 300u);
    EXPECT_EQ(m.find(6), 7u);
    // Removing a middle key moves the last pair into its row.
    tgUInt4 lastKey = m.getKey(m.getNumRows() - 1);
    m.remove(30);
    EXPECT_EQ(m.getNumRows(), 299u);
    EXPECT_EQ(m.find(30), tgNullIndex);
    EXPECT_EQ(m.getKey(10), lastKey);  // the last pair took the removed row
    for (tgUInt4 k = 0; k < 300; k++) {
        if (k == 10) {
            continue;
        }
        EXPECT_EQ(m.find(k * 3), k == 2 ? 7u : k + 1000) << k;
    }
    for (tgUInt4 k = 0; k < 300; k++) {
        m.remove(k * 3);
    }
    EXPECT_EQ(m.getNumRows(), 0u);
    EXPECT_EQ(m.getTblSize(), 32u);
    m.add(5, 6);
    EXPECT_EQ(m.find(5), 6u);
}

}  // namespace
