#include <gtest/gtest.h>

#include "tgArray.h"

using namespace Tesselgrid_4;

namespace {

TEST(tgArray, GrowthAndCounts)
{
    tgArray<unsigned> empty;
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_EQ(empty.getNumElements(), 0u);

    tgArray<unsigned> a(2);
    EXPECT_EQ(a.getSize(), 2u);
    EXPECT_EQ(a.getNumElements(), 0u);
    EXPECT_EQ(a[0], 0u);  // zero-filled storage
    for (unsigned v : {10u, 11u, 12u}) {
        a.append(v);
    }
    EXPECT_EQ(a.getSize(), 3u);  // a full array grows by exactly one
    EXPECT_EQ(a.getNumElements(), 3u);
    EXPECT_EQ(a[2], 12u);
    a.append(a[0]);  // an element of the array itself survives the growth
    EXPECT_EQ(a[3], 10u);

    a.remove(1);
    ASSERT_EQ(a.getNumElements(), 3u);
    EXPECT_EQ(a[0], 10u);
    EXPECT_EQ(a[1], 12u);
    EXPECT_EQ(a[2], 10u);
    a.remove(7);  // out of range: nothing
    EXPECT_EQ(a.getNumElements(), 3u);
    EXPECT_EQ(a.find(12u), 1u);
    EXPECT_EQ(a.find(99u), 0xFFFFFFFFu);

    a.setNumElements(0);  // empties, keeps the storage
    EXPECT_EQ(a.getSize(), 4u);
    EXPECT_TRUE(a.isEmpty());

    tgArray<unsigned> b(2);
    b.append(1);
    b.append(2);
    b.resize(1);
    EXPECT_EQ(b.getNumElements(), 1u);
    b.resize(5);
    EXPECT_EQ(b.getNumElements(), 1u);
    EXPECT_EQ(b[0], 1u);
}

TEST(tgArray, CopyAssignmentAndEquality)
{
    unsigned values[] = {4, 5, 6};
    tgArray<unsigned> a(values, 3);
    tgArray<unsigned> big(10);
    big = a;
    EXPECT_EQ(big.getSize(), 10u);  // large enough: the storage stays
    EXPECT_EQ(big.getNumElements(), 3u);
    EXPECT_TRUE(big == a);

    tgArray<unsigned> small(1);
    small = a;
    EXPECT_EQ(small.getSize(), 3u);
    EXPECT_TRUE(small == a);

    tgArray<unsigned> copy(big);
    EXPECT_EQ(copy.getSize(), 3u);  // sized by the other's count
    EXPECT_TRUE(copy == a);

    copy[1] = 9;
    EXPECT_FALSE(copy == a);
    copy.setNumElements(2);
    EXPECT_FALSE(copy == a);
    EXPECT_TRUE(a.cmpElements(values, 0));
}

}  // namespace
