// Sparse arrays of unsigned 32-bit values: the elements of each object in
// the order given, the empty default, and files of either byte order.
#include <gtest/gtest.h>

#include <vector>

#include "tgColumnTestUtil.h"
#include "tgReversedWriter.h"
#include "tgSparseTestUtil.h"
#include "tgSparseVarArrayTbl.h"

using namespace Tesselgrid_4;
using namespace tgSparseTest;
using tgTestImage::tgReversedWriter;

namespace {

std::vector<tgUInt4> elementsOf(const tgSparseVarArrayTbl<unsigned int>& col, tgUInt4 object)
{
    tgArray<unsigned int> a;
    col.get(object, a);
    return std::vector<tgUInt4>(a.getElements(), a.getElements() + a.getNumElements());
}

}  // namespace

TEST(tgSparseVarArrayTbl, ElementsInOrderAndTheEmptyDefault)
{
    Parent p(50);
    tgSparseVarArrayTbl<unsigned int> col;
    p.add(col, 1);
    const unsigned int list[] = {7, 0xFFFFFFFEu, 3};
    col.set(4, 3, list);
    col.set(9, 1, list + 2);
    EXPECT_EQ(elementsOf(col, 4), (std::vector<tgUInt4>{7, 0xFFFFFFFEu, 3}));
    EXPECT_EQ(col.getCount(4), 3u);
    EXPECT_EQ(col.getCount(5), 0u);
    EXPECT_EQ(elementsOf(col, 5), std::vector<tgUInt4>{});
    col.set(4, 0, nullptr);
    EXPECT_EQ(col.getCount(4), 0u);
    EXPECT_EQ(elementsOf(col, 9), std::vector<tgUInt4>{3});
}

// Objects 7 and 9 hold {0x01020304, 5} and {9}, written by a machine of
// either byte order.
TEST(tgSparseVarArrayTbl, ImagesOfEitherByteOrder)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        Parent p(100);
        tgSparseVarArrayTbl<unsigned int> col;
        p.add(col, 1);
        tgReversedWriter w(reversed);
        w.u4(0xC0000000u);  // persistent, holds data, sparse
        w.u4(2);
        w.u4(8);
        w.u4(0);
        tgColumnTest::indexTbl(w, 1, {7, 9});
        // The byte strings of the two slots: offsets, lengths, storage.
        tgColumnTest::indexTbl(w, 1, {0, 8});
        tgColumnTest::indexTbl(w, 1, {8, 4});
        tgReversedWriter elems(reversed);
        elems.u4(0x01020304u);
        elems.u4(5);
        elems.u4(9);
        w.u4(64);
        w.u4(tgUInt4(elems.size()));
        w.u4(0);
        w.u4(0);
        w.u1(0);
        w.align(4);
        w.raw(elems.data().data(), elems.size());
        w.align(4);
        w.u4(100);
        readColumn(col, w.data(), reversed);
        col.postReadData();
        EXPECT_EQ(elementsOf(col, 7), (std::vector<tgUInt4>{0x01020304u, 5}));
        EXPECT_EQ(elementsOf(col, 9), std::vector<tgUInt4>{9});
        EXPECT_EQ(elementsOf(col, 8), std::vector<tgUInt4>{});
    }
}
