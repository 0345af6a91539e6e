#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tgKeySizedHashSet.h"
#include "tgUInt4HashSet.h"

using namespace Tesselgrid_4;

namespace {

const tgUInt4 kNone = 0xFFFFFFFFu;

std::vector<tgUInt4> members(const tgUInt4HashSet& s)
{
    std::vector<tgUInt4> v;
    for (tgUInt4 i = 0; i < s.getSize(); i++) {
        if (tgUInt4HashSet::isElement(s.getSlot(i))) {
            v.push_back(s.getSlot(i));
        }
    }
    return v;
}

TEST(tgUInt4HashSetTest, NewSetHas32EmptyBuckets)
{
    tgUInt4HashSet s;
    EXPECT_EQ(s.getSize(), 32u);
    EXPECT_EQ(s.getCount(), 0u);
    EXPECT_EQ(s.calcVMSize(), 4u * 32 + 32);
    EXPECT_EQ(s.find(5), kNone);
    for (tgUInt4 i = 0; i < 32; i++) {
        EXPECT_EQ(s.getSlot(i), kNone);
    }
}

TEST(tgUInt4HashSetTest, HashFollowsTheByteTable)
{
    tgUInt4HashSet s;
    const tgUInt4* t = tgBaseHashTbl::hashArray;
    const tgUInt4 v = 0x04030201u;
    tgUInt4 first, step;
    s.hash(v, first, step);
    EXPECT_EQ(first, (t[1] ^ t[2] ^ t[3] ^ t[4]) & 31);
    EXPECT_EQ(step, tgSTPHashPolicy::primes[(t[4] ^ (t[1] << 3) ^ (t[2] << 2) ^ (t[3] << 1)) & 15]);
    // The table is well mixed: no two equal entries.
    std::set<tgUInt4> distinct(t, t + 256);
    EXPECT_EQ(distinct.size(), 256u);
}

TEST(tgUInt4HashSetTest, AddFindRemove)
{
    tgUInt4HashSet s;
    EXPECT_NE(s.add(7), kNone);
    EXPECT_EQ(s.add(7), kNone);  // already there
    EXPECT_EQ(s.getCount(), 1u);
    EXPECT_EQ(s.find(7), 7u);
    EXPECT_TRUE(s.compare(7, 7));
    EXPECT_FALSE(s.compare(7, 8));
    s.remove(8);  // absent: nothing
    s.remove(7);
    EXPECT_EQ(s.find(7), kNone);
    EXPECT_EQ(s.getCount(), 0u);
    EXPECT_EQ(s.getDeleted(), 1u);  // a 32-bucket set keeps its deleted mark
    EXPECT_EQ(s.getSize(), 32u);
}

// The 18th addition finds 17 of 32 buckets used and grows to 128 first; the
// last removal from a grown set goes back to 32 empty buckets.
TEST(tgUInt4HashSetTest, GrowsFourfoldAndShrinksWhenEmptied)
{
    tgUInt4HashSet s;
    for (tgUInt4 v = 0; v < 17; v++) {
        s.add(v * 1000);
    }
    EXPECT_EQ(s.getSize(), 32u);
    s.add(99);
    EXPECT_EQ(s.getSize(), 128u);
    for (tgUInt4 v = 0; v < 17; v++) {
        EXPECT_EQ(s.find(v * 1000), v * 1000);
    }
    for (tgUInt4 v = 0; v < 17; v++) {
        s.remove(v * 1000);
    }
    EXPECT_EQ(s.getSize(), 128u);
    s.remove(99);
    EXPECT_EQ(s.getSize(), 32u);
    EXPECT_EQ(s.getDeleted(), 0u);
    EXPECT_EQ(s.getCount(), 0u);
}

TEST(tgUInt4HashSetTest, DeletedBucketOnTheProbeIsReused)
{
    tgUInt4HashSet s;
    // Two values that start at the same bucket.
    tgUInt4 a = 1, b = 2, fa, fb, step;
    s.hash(a, fa, step);
    for (;; b++) {
        s.hash(b, fb, step);
        if (fb == fa && b != a) {
            break;
        }
    }
    const tgUInt4 slotA = s.add(a);
    s.add(b);
    s.remove(a);
    tgUInt4 c = b + 1, fc;
    for (;; c++) {
        s.hash(c, fc, step);
        if (fc == fa) {
            break;
        }
    }
    EXPECT_EQ(s.add(c), slotA);
    EXPECT_EQ(s.getDeleted(), 0u);
    EXPECT_EQ(s.find(b), b);
}

TEST(tgUInt4HashSetTest, EqualityFollowsTheBucketLayout)
{
    tgUInt4HashSet e1, e2;
    EXPECT_TRUE(e1 == e2);

    tgUInt4HashSet a, b, c;
    for (tgUInt4 v : {5u, 17u, 400u, 9u, 123456u}) {
        a.add(v);
        b.add(v);
    }
    EXPECT_TRUE(a == b);
    c.add(5);
    EXPECT_FALSE(a == c);  // sizes differ
    c.add(17);
    c.add(400);
    c.add(9);
    c.add(77);
    EXPECT_FALSE(a == c);  // same size, other members

    // The same members placed differently: equality reads the buckets.
    bool sawLayoutDifference = false;
    for (tgUInt4 x = 1; x < 2000 && !sawLayoutDifference; x++) {
        for (tgUInt4 y = x + 1; y < x + 64; y++) {
            tgUInt4HashSet p, q;
            p.add(x);
            p.add(y);
            q.add(y);
            q.add(x);
            EXPECT_EQ(p == q, members(p) == members(q));
            if (members(p) != members(q)) {
                EXPECT_FALSE(p == q);
                sawLayoutDifference = true;
                break;
            }
        }
    }
    EXPECT_TRUE(sawLayoutDifference);
}

// The template on its own: a request of 2 slots gives 4.
class tgTestIdentitySet : public tgKeySizedHashSet<tgUInt4, tgSTPHashPolicy> {
public:
    explicit tgTestIdentitySet(tgUInt4 n) : tgKeySizedHashSet<tgUInt4, tgSTPHashPolicy>(n) {}
    void hash(tgUInt4 v, tgUInt4& slot, tgUInt4& step) const override
    {
        tgSTPHashPolicy::endHash(v, v >> 4, size, slot, step);
    }
    using tgKeySizedHashSet<tgUInt4, tgSTPHashPolicy>::compare;
    bool compare(tgUInt4 a, tgUInt4 b) const override { return a == b; }
};

TEST(tgUInt4HashSetTest, TemplateSizesAndProbing)
{
    tgTestIdentitySet two(2);
    EXPECT_EQ(two.getSize(), 4u);
    two.resize(2);
    EXPECT_EQ(two.getSize(), 4u);
    // Values with the same start slot all land, each probe visiting new slots.
    tgTestIdentitySet s(64);
    for (tgUInt4 i = 0; i < 32; i++) {
        EXPECT_NE(s.add(i * 64 + 3), kNone);
    }
    for (tgUInt4 i = 0; i < 32; i++) {
        EXPECT_EQ(s.find(i * 64 + 3), i * 64 + 3);
    }
    EXPECT_EQ(s.find(3 + 64 * 40), kNone);
}

}  // namespace
