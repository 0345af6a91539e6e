#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgObjectArrayMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgObjectArrayMemTblTest : public StagedLocks {
protected:
    TempDir dir;
};

tgObjectIdArray ids(std::initializer_list<tgUInt4> indexes, tgUInt4 type = 3)
{
    tgObjectIdArray a;
    for (tgUInt4 i : indexes) {
        tgObjectId id;
        id.index = i;
        id.type = type;
        a.append(id);
    }
    return a;
}

struct Column {
    Owner owner;
    tgObjectArrayMemTbl col;
    explicit Column(tgUInt4 n) : owner(n) { owner.tbl.addMemTbl(col, 30, tgColumn::stored); }
};

TEST_F(tgObjectArrayMemTblTest, LastSlotsGrowInPlaceOthersMove)
{
    Column c(4);
    c.col.alloc(0, 3);
    EXPECT_EQ(c.col.getUsed(), 3u);
    c.col.alloc(0, 5);
    EXPECT_EQ(c.col.getUsed(), 5u);
    EXPECT_EQ(c.col.getWasted(), 0u);
    EXPECT_EQ(c.col.getStart(0), 0u);

    c.col.set(1, ids({10, 11}));
    c.col.setElement(0, 4, 44, 2);
    c.col.alloc(0, 6);  // not the last slots: moved, old slots wasted, nothing copied
    EXPECT_EQ(c.col.getStart(0), 7u);
    EXPECT_EQ(c.col.getWasted(), 5u);
    tgUInt4 index = 0, type = 0;
    c.col.getElement(0, 4, index, type);
    EXPECT_EQ(index, tgNullIndex);

    c.col.setElement(0, 4, 44, 2);
    c.col.set(1, ids({10, 11}));
    c.col.realloc(0, 8);  // moved and copied
    c.col.getElement(0, 4, index, type);
    EXPECT_EQ(index, 44u);
    EXPECT_EQ(type, 2u);

    c.col.alloc(0, 2);  // shrinking wastes the rest
    EXPECT_EQ(c.col.getCount(0), 2u);
}

TEST_F(tgObjectArrayMemTblTest, SetReplacesAndGetCopiesExactly)
{
    Column c(3);
    c.col.set(0, ids({1, 2, 3, 4, 5, 6}));
    c.col.set(0, ids({7, 8, 9, 10}));
    EXPECT_EQ(c.col.getWasted(), 6u);
    EXPECT_EQ(c.col.getUsed(), 10u);
    tgObjectIdArray out;
    c.col.get(0, out);
    EXPECT_EQ(out, ids({7, 8, 9, 10}));
    EXPECT_EQ(out.getSize(), 4u);

    c.col.init(1);
    EXPECT_EQ(c.col.getCount(1), 0u);
    c.col.get(1, out);
    EXPECT_EQ(out.getNumElements(), 0u);
    EXPECT_EQ(out.getSize(), 0u);
    EXPECT_EQ(out.getElements(), nullptr);
    c.col.get(2, out);  // never initialised
    EXPECT_EQ(out.getNumElements(), 0u);
}

TEST_F(tgObjectArrayMemTblTest, CompactionFiresAtTheFifth)
{
    struct Case {
        tgUInt4 wasted;
        bool compacts;
    };
    // 2048 slots allocated: 5 x 410 > 2048, 5 x 409 is not.
    const Case cases[] = {{409, false}, {410, true}};
    for (const Case& k : cases) {
        Column c(3);
        c.col.alloc(0, k.wasted);
        c.col.alloc(1, 1500 - k.wasted);
        c.col.setElement(1, 0, 77, 5);
        EXPECT_EQ(c.col.getAllocated(), 2048u);
        c.col.destroy(0);
        EXPECT_EQ(c.col.getWasted() == 0, k.compacts) << k.wasted;
        tgUInt4 index, type;
        c.col.getElement(1, 0, index, type);
        EXPECT_EQ(index, 77u);
        if (k.compacts) {
            EXPECT_EQ(c.col.getStart(1), 0u);
            EXPECT_EQ(c.col.getUsed(), 1500u - k.wasted);
        }
    }
    // With 1024 slots allocated nothing is ever compacted.
    Column small(2);
    small.col.alloc(0, 1000);
    small.col.destroy(0);
    EXPECT_EQ(small.col.getWasted(), 1000u);
}

TEST_F(tgObjectArrayMemTblTest, RemapLeavesNoneTypes)
{
    Column c(2);
    tgObjectIdArray a = ids({1, 2});
    a[1].type = tgNullIndex;
    c.col.set(0, a);
    const tgUInt4 map[4] = {0, 0, 0, 2};
    c.col.remapObjectDataTypes(map);
    tgObjectIdArray out;
    c.col.get(0, out);
    EXPECT_EQ(out[0].type, 2u);
    EXPECT_EQ(out[1].type, tgNullIndex);
}

TEST_F(tgObjectArrayMemTblTest, MoveDownAndDamagedStarts)
{
    Column c(8);
    c.col.set(7, ids({4}));
    c.col.moveDown(7, 2);
    EXPECT_EQ(c.col.getStart(2), 0u);
    EXPECT_EQ(c.col.getStart(7), tgNullIndex);
    EXPECT_EQ(c.col.getCount(7), tgNullIndex);

    // An entry whose slots reach beyond the stored used count.
    tgReversedWriter image(false);
    image.u4(0x40000000u);
    image.u4(2);  // used
    image.u4(0);  // wasted
    indexTbl(image, 1, {1});
    indexTbl(image, 1, {2});
    indexTbl(image, 1, {5, 6});
    indexTbl(image, 1, {3, 3});
    const std::string path = dir.file("damaged");
    writeBytes(path, image.data());
    Column back(1);
    EXPECT_THROW_MSG(withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.col.read(loc); }),
                     tgcCorruptedBaseTbl);
}

}  // namespace
