#include <gtest/gtest.h>

#include <cstring>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMemory.h"
#include "tgMsgMatchers.h"
#include "tgPointArray.h"
#include "tgUndoStack.h"

using namespace Tesselgrid_4;

namespace {

// Makes every grow of a block above the initial sizes fail, as an exhausted
// heap would.
// Makes every request above the given size fail, as an exhausted heap would.
size_t failAbove = 0;
bool failLarge(size_t size)
{
    return size > failAbove;
}

struct FailGrowthScope {
    explicit FailGrowthScope(size_t above)
    {
        failAbove = above;
        tgMemory::setFailHook(failLarge);
    }
    ~FailGrowthScope() { tgMemory::setFailHook(nullptr); }
};

tgUInt4 savedFlags(const tgUndoStack& stack, tgInt8 index)
{
    tgUInt4 flags;
    memcpy(&flags, stack.getData()->getBuffer() + stack.getRec(index).dataOffset, 4);
    return flags;
}

}  // namespace

TEST(tgUndoStack, PushPopAndBottomRecord)
{
    tgUndoStack stack;
    EXPECT_TRUE(stack.isEmpty());
    stack.popUndoRec();  // nothing on an empty stack
    EXPECT_EQ(stack.getTop(), -1);

    stack.pushUndoRec(7, 3, 0, 5);
    stack.getData()->addUInt4(42);
    EXPECT_EQ(stack.getCapacity(), tgUndoStack::iniSize);
    EXPECT_EQ(stack.getTop(), 0);
    const tgUndoRec& rec = stack.getTopRec();
    EXPECT_EQ(rec.value, 7u);
    EXPECT_EQ(rec.tableIndex, 3u);
    EXPECT_EQ(rec.type, 5u);
    EXPECT_EQ(rec.dataOffset, 0u);
    EXPECT_FALSE(rec.isCp());

    // The only record of a stack without an older segment stays; its data
    // are given up.
    stack.popUndoRec();
    EXPECT_EQ(stack.getTop(), 0);
    EXPECT_EQ(stack.getTopRec().value, 7u);
    EXPECT_EQ(stack.getData()->getUsed(), 0u);
}

TEST(tgUndoStack, ArrayGrowsByDoublingAndKeepsRecords)
{
    tgUndoStack stack;
    for (tgUInt4 i = 0; i < 200; ++i)
        stack.pushUndoRec(i, 0, 0, 1);
    EXPECT_EQ(stack.getCapacity(), 256u);
    EXPECT_EQ(stack.calcVMSize(), 256u * 24);
    for (tgUInt4 i = 0; i < 200; ++i)
        ASSERT_EQ(stack.getRec(i).value, i);
    stack.init();
    EXPECT_EQ(stack.getCapacity(), tgUndoStack::iniSize);
    EXPECT_EQ(stack.getTop(), -1);
}

TEST(tgUndoStack, SegmentsOf128Checkpoints)
{
    tgUndoStack stack;
    for (tgUInt4 i = 0; i < 128; ++i)
        stack.addCp(i);
    EXPECT_EQ(stack.getNumCps(), 128u);
    EXPECT_FALSE(stack.hasOlderSegment());

    // The 129th checkpoint opens a new segment at index 0.
    stack.addCp(128);
    EXPECT_TRUE(stack.hasOlderSegment());
    EXPECT_EQ(stack.getTop(), 0);
    EXPECT_EQ(stack.getNumCps(), 1u);
    EXPECT_EQ(stack.getOlderTop(), 127);

    // Popping across the boundary brings the older segment back.
    stack.popUndoRec();
    EXPECT_FALSE(stack.hasOlderSegment());
    EXPECT_EQ(stack.getNumCps(), 128u);
    EXPECT_EQ(stack.getTop(), 127);
    EXPECT_EQ(stack.getTopRec().value, 127u);

    // 257 checkpoints: the first segment is gone, the second is the older.
    for (tgUInt4 i = 128; i < 257; ++i)
        stack.addCp(i);
    EXPECT_EQ(stack.getTop(), 0);
    EXPECT_EQ(stack.getTopRec().value, 256u);
    stack.popUndoRec();
    EXPECT_EQ(stack.getRec(0).value, 128u);
    EXPECT_FALSE(stack.hasOlderSegment());
}

TEST(tgUndoStack, CountsAroundCheckpoints)
{
    struct Case {
        const char* layout;  // c checkpoint, r change, bottom first
        tgUInt8 after;
        tgUInt8 before;
    };
    const Case cases[] = {
        {"c", 0, 0},       {"crr", 2, 0},   {"crrc", 0, 2},  {"crrcr", 1, 2},
        {"crcrrrc", 0, 3}, {"ccrr", 2, 0},  {"rrr", 2, 0},   {"crrcc", 0, 0},
    };
    for (const Case& c : cases) {
        tgUndoStack stack;
        for (const char* p = c.layout; *p; ++p) {
            if (*p == 'c')
                stack.addCp(tgUndoRec::noId);
            else
                stack.pushUndoRec(0, 0, 0, 1);
        }
        EXPECT_EQ(stack.getNumUndoRecsAfterLastCp(), c.after) << c.layout;
        EXPECT_EQ(stack.getNumUndoRecsBeforeLastCp(), c.before) << c.layout;
        EXPECT_EQ(stack.getNumUndoCpRecs(1), c.after) << c.layout;
        EXPECT_EQ(stack.getNumUndoCpRecs(0), c.before) << c.layout;
    }
}

TEST(tgUndoStack, RemoveCpPopsOnlyCheckpoints)
{
    tgUndoStack stack;
    stack.addCp(tgUndoRec::noId);
    stack.addCp(5);
    stack.pushUndoRec(1, 0, 0, 1);
    stack.removeCp();
    EXPECT_EQ(stack.getTop(), 2);
    stack.popUndoRec();
    stack.removeCp();
    EXPECT_EQ(stack.getTop(), 0);
    EXPECT_EQ(stack.getNumCps(), 1u);
}

TEST(tgUndoStack, ModifiedBitFollowsChangesAbove)
{
    tgUndoStack stack;
    stack.addCp(1);
    stack.getData()->addUInt4(0);  // saved flags: not modified
    stack.pushUndoRec(0, 0, 0, 1);
    stack.addCp(2);
    stack.getData()->addUInt4(0x80000000u | 3);  // saved flags: modified
    stack.setModifiedBit();
    EXPECT_EQ(savedFlags(stack, 0), 0x80000000u);
    EXPECT_EQ(savedFlags(stack, 2), 3u);
}

TEST(tgUndoStack, DataLayoutAndReadBack)
{
    tgUndoData data;
    EXPECT_EQ(data.addString(""), 0u);
    EXPECT_EQ(data.getUsed(), 4u);
    EXPECT_EQ(data.addString("abc"), 4u);
    EXPECT_EQ(data.getUsed(), 8u);
    EXPECT_EQ(data.addString("abcd"), 8u);
    EXPECT_EQ(data.getUsed(), 16u);
    const unsigned char bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(data.addByteArray(4, bytes), 16u);
    EXPECT_EQ(data.getUsed(), 28u);
    // An 8-byte item starts at the next multiple of 8.
    EXPECT_EQ(data.addUInt8(0x1122334455667788ull), 32u);
    EXPECT_EQ(data.addUInt4(9), 40u);
    EXPECT_EQ(data.addDouble(2.5), 48u);
    EXPECT_EQ(data.getUsed(), 56u);
    EXPECT_EQ(data.calcVMSize(), 256u + 32);

    tgUndoStack stack;
    stack.pushUndoRec(0, 0, 0, 1);
    tgUndoData* d = stack.getData();
    d->addString("net");
    d->addByteArray(3, bytes);
    d->addUInt4(7);
    d->addUInt8(1ull << 40);
    d->addDouble(-1.25);
    tgPointArray points;
    points.append(tgPoint(1, -2));
    points.append(tgPoint(0x7FFFFFFF, -0x7FFFFFFF - 1));
    tgUInt8 at = d->addPointArray(points);
    EXPECT_EQ(at % 4, 0u);
    stack.setReadPos(stack.getTopRec().dataOffset);
    EXPECT_STREQ(stack.readString(), "net");
    tgUInt4 n = 0;
    const unsigned char* got = stack.readByteArray(n);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(memcmp(got, bytes, 3), 0);
    EXPECT_EQ(stack.readUInt4(), 7u);
    EXPECT_EQ(stack.readUInt8(), 1ull << 40);
    EXPECT_EQ(stack.readDouble(), -1.25);
    tgPointArray back;
    back.append(tgPoint(9, 9));
    stack.readPointArray(back);
    EXPECT_TRUE(back == points);
    EXPECT_EQ(stack.getReadPos(), d->getUsed());
    // Reading past the buffer is an internal error, not a stray read.
    stack.setReadPos(d->getSize());
    EXPECT_THROW_MSG(stack.readUInt4(), tgcInternalError);
}

TEST(tgUndoStack, DataBufferGrowsThenOverflows)
{
    tgUndoData data;
    for (int i = 0; i < 100; ++i)
        data.addUInt4(i);
    EXPECT_EQ(data.getSize(), 512u);
    EXPECT_EQ(data.isOverflow(), 0);

    FailGrowthScope fail(512);
    // 512 -> 1024 fails, and nothing above 131072 bytes is left to try.
    for (int i = 0; i < 100 && !data.isOverflow(); ++i)
        data.addUInt4(i);
    EXPECT_EQ(data.isOverflow(), 1);
    EXPECT_EQ(data.getSize(), 512u);
    EXPECT_EQ(data.getUsed(), 4u);  // written over from the start

    // An item larger than the whole buffer is dropped instead of looping.
    unsigned char big[1000] = {};
    data.addByteArray(sizeof(big), big);
    EXPECT_EQ(data.getUsed(), 0u);
    data.addUInt4(1);
    EXPECT_EQ(data.getUsed(), 4u);
}

TEST(tgUndoStack, RecordOverflowNeverWritesPastTheArray)
{
    tgUndoStack stack;
    stack.addCp(tgUndoRec::noId);
    FailGrowthScope fail(tgUndoStack::iniSize * sizeof(tgUndoRec));
    for (tgUInt4 i = 1; i < 64; ++i)
        stack.pushUndoRec(i, 0, 0, 1);
    EXPECT_EQ(stack.isOverflow(), 0);
    // The 65th record cannot get room: the stack overflows and the record
    // lands at index 0, inside the array.
    stack.pushUndoRec(64, 0, 0, 1);
    EXPECT_EQ(stack.isOverflow(), 1);
    EXPECT_EQ(stack.getData()->isOverflow(), 1);
    EXPECT_EQ(stack.getTop(), 0);
    EXPECT_EQ(stack.getTopRec().value, 64u);
    EXPECT_EQ(stack.getCapacity(), 64u);
    for (tgUInt4 i = 0; i < 200; ++i)
        stack.pushUndoRec(i, 0, 0, 1);
    EXPECT_LT(stack.getTop(), 64);

    // init leaves the overflow state.
    stack.init();
    EXPECT_EQ(stack.isOverflow(), 0);
    EXPECT_EQ(stack.getData()->isOverflow(), 0);
    EXPECT_EQ(stack.getTop(), -1);
}

TEST(tgUndoStack, InitShrinksToInitialSizes)
{
    tgUndoStack stack;
    for (tgUInt4 i = 0; i < 300; ++i) {
        stack.pushUndoRec(i, 0, 0, 1);
        stack.getData()->addUInt8(i);
    }
    for (tgUInt4 i = 0; i < 130; ++i)
        stack.addCp(i);
    EXPECT_TRUE(stack.hasOlderSegment());
    stack.init();
    EXPECT_FALSE(stack.hasOlderSegment());
    EXPECT_EQ(stack.getCapacity(), tgUndoStack::iniSize);
    EXPECT_EQ(stack.getData()->getUsed(), 0u);
    EXPECT_LE(stack.getData()->getSize(), tgUndoData::initialSize);
    EXPECT_EQ(stack.getNumCps(), 0u);
}
