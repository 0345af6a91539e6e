#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgUInt8RangeMemTbl.h"
#include "tgVarMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgUInt8RangeMemTblTest : public StagedLocks {
protected:
    TempDir dir;
};

tgUInt8Range range(tgInt4 type, tgUInt8 lower, tgUInt8 upper)
{
    tgUInt8Range r;
    std::memset(&r, 0, sizeof r);
    r.type = type;
    r.lower = lower;
    r.upper = upper;
    return r;
}

tgUInt8 load8(const std::vector<unsigned char>& b, size_t at)
{
    tgUInt8 v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

// The record size follows the file offset of each type word.
TEST_F(tgUInt8RangeMemTblTest, RecordsEndOnMultiplesOfEight)
{
    struct Case {
        tgUInt8 stateAt;
        tgUInt4 firstRecord;
    };
    const Case cases[] = {{100, 24}, {96, 20}};
    for (const Case& c : cases) {
        Owner owner(3);
        tgUInt8RangeMemTbl col;
        owner.tbl.addMemTbl(col, 769, tgColumn::stored);
        col[0] = range(4, 5, 9);
        col[1] = range(0, 0, 10);
        col[2] = range(2, 15, 15);
        EXPECT_EQ(col.calcDiskSize(), 76u);
        const std::string path = dir.file("ranges");
        const tgUInt8 end = withWriteLoc(path, 0, c.stateAt, [&](tgLongMapMemoryLoc& loc) { col.write(loc); });
        EXPECT_EQ(end, c.stateAt + 4 + c.firstRecord + 48);
        EXPECT_EQ(end % 8, 0u);
        const std::vector<unsigned char> bytes = readBytes(path);
        const size_t firstValues = c.stateAt + 4 + c.firstRecord - 16;
        EXPECT_EQ(load8(bytes, firstValues), 5u);
        EXPECT_EQ(load8(bytes, firstValues + 8), 9u);
        const size_t second = c.stateAt + 4 + c.firstRecord;
        EXPECT_EQ(load8(bytes, second + 8), 10u);  // less-than: the upper bound twice
        EXPECT_EQ(load8(bytes, second + 16), 10u);
        EXPECT_EQ(load8(bytes, second + 24 + 8), 15u);

        Owner other(3);
        tgUInt8RangeMemTbl back;
        other.tbl.addMemTbl(back, 769, tgColumn::stored);
        withReadLoc(path, 0, c.stateAt, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); });
        EXPECT_EQ(back[0], range(4, 5, 9));
        EXPECT_EQ(back[1], range(0, 10, 10));
        EXPECT_EQ(back[2], range(2, 15, 15));
    }
}

TEST_F(tgUInt8RangeMemTblTest, EmptyOwnerWritesTheStateWordAlone)
{
    Owner owner;
    tgUInt8RangeMemTbl col;
    owner.tbl.addMemTbl(col, 769, tgColumn::stored);
    const std::string path = dir.file("ranges");
    EXPECT_EQ(withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { col.write(loc); }), 4u);
    EXPECT_EQ(col.calcDiskSize(), 4u);
    tgUInt8RangeMemTbl back;
    Owner other;
    other.tbl.addMemTbl(back, 769, tgColumn::stored);
    EXPECT_EQ(withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); }), 4u);
}

TEST_F(tgUInt8RangeMemTblTest, InvertedClosedRangeIsRefusedInEveryForm)
{
    // Packed form, raw 24-byte cells, and both older forms, each in both
    // byte orders.
    for (int reversed = 0; reversed < 2; reversed++) {
        for (int form = 0; form < 3; form++) {
            tgReversedWriter image(reversed != 0);
            image.u4(0x40000000u);
            if (form == 0) {
                image.u4(4);  // type at offset 4: a 20-byte record
                image.u8(5);
                image.u8(3);
            } else {
                image.u4(4);
                if (form == 2) image.zeros(4);
                image.u8(5);
                image.u8(3);
            }
            const std::string path = dir.file("bad");
            writeBytes(path, image.data());
            Owner owner(1);
            tgUInt8RangeMemTbl target;
            owner.tbl.addMemTbl(target, 769, tgColumn::stored);
            tgDiskTOC toc(2);
            toc.startData(768, 0);
            toc.endData(768, image.size());
            tgUInt8RangeOldMemTbl old(1, toc, target);
            tgVarMemTbl<tgUInt8Range> raw;
            tgMemberTbl* col = &target;
            if (form == 1) {
                owner.tbl.addMemTbl(old, 768, tgColumn::stored);
                col = &old;
            }
            if (form == 2) {
                owner.tbl.addMemTbl(raw, 768, tgColumn::stored);
                col = &raw;
            }
            EXPECT_THROW_MSG(withReadLoc(path, 0, 0, reversed, [&](tgLongMapMemoryLoc& loc) { col->read(loc); }),
                             tgcInvalidBoundsForRange, "Lower bound value is greater than the upper bound value.")
                << reversed << form;
        }
    }
}

TEST_F(tgUInt8RangeMemTblTest, RecordsOfTheOtherByteOrderRead)
{
    tgReversedWriter image(true);
    image.u4(0x40000000u);
    image.u4(1);  // less-or-equal: upper bound twice, 20-byte record
    image.u8(10);
    image.u8(10);
    image.u4(7);  // open right, 24-byte record
    image.zeros(4);
    image.u8(0x100000000ull);
    image.u8(0x200000000ull);
    const std::string path = dir.file("reversed");
    writeBytes(path, image.data());
    Owner owner(2);
    tgUInt8RangeMemTbl col;
    owner.tbl.addMemTbl(col, 769, tgColumn::stored);
    withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) { col.read(loc); });
    EXPECT_EQ(col[0], range(1, 10, 10));
    EXPECT_EQ(col[1], range(7, 0x100000000ull, 0x200000000ull));
}

// The older forms convert into the current column by their item size.
TEST_F(tgUInt8RangeMemTblTest, OlderFormsConvertByItemSize)
{
    struct Case {
        tgUInt4 count;
        tgUInt4 recordBytes;  // 20 or 24, or anything else
        bool withCurrentItem;
        tgTest::tgMsg error;
    };
    const Case cases[] = {
        {2, 20, false, tgTest::tgNoError},
        {2, 24, false, tgTest::tgNoError},
        {2, 22, false, tgcUnknownRangeValueTblSize},
        {0, 0, false, tgTest::tgNoError},
        {2, 20, true, tgTest::tgNoError},
    };
    for (const Case& c : cases) {
        for (int reversed = 0; reversed < 2; reversed++) {
            tgReversedWriter image(reversed != 0);
            image.u4(0x40000000u);
            const tgUInt8 values[2][2] = {{3, 3}, {100, 200}};
            const tgInt4 types[2] = {3, 5};
            for (tgUInt4 i = 0; i < c.count; i++) {
                image.u4(static_cast<uint32_t>(types[i]));
                if (c.recordBytes == 24) image.zeros(4);
                if (c.recordBytes == 22) image.zeros(2);
                image.u8(values[i][0]);
                image.u8(values[i][1]);
            }
            const std::string path = dir.file("old");
            writeBytes(path, image.data());
            tgDiskTOC toc(3);
            toc.startData(768, 0);
            toc.endData(768, image.size());
            if (c.withCurrentItem) {
                toc.startData(769, 1000);
                toc.endData(769, 1004);
            }
            Owner owner(c.count);
            tgUInt8RangeMemTbl target;
            owner.tbl.addMemTbl(target, 769, tgColumn::stored);
            tgUInt8RangeOldMemTbl old(owner.tbl.getSize(), toc, target);
            owner.tbl.addMemTbl(old, 768, tgColumn::stored);
            if (c.count) target[1] = range(6, 1, 2);
            const tgTest::tgThrown thrown = tgTest::tgCatch(
                [&] { withReadLoc(path, 0, 0, reversed, [&](tgLongMapMemoryLoc& loc) { old.read(loc); }); });
            if (!c.error.isNone()) {
                EXPECT_THAT(thrown, tgTest::IsMsg(c.error,
                                                  "The tgUInt8RangeValue data table has an unknown size, and the data "
                                                  "cannot be read from disk."));
                continue;
            }
            ASSERT_THAT(thrown, tgTest::IsMsg(tgTest::tgNoError));
            if (c.count && !c.withCurrentItem) {
                EXPECT_EQ(target[0], range(3, 3, 3)) << c.recordBytes << reversed;
                EXPECT_EQ(target[1], range(5, 100, 200));
            } else if (c.count) {
                EXPECT_EQ(target[1], range(6, 1, 2));  // the older item is ignored
            }
        }
    }
}

TEST_F(tgUInt8RangeMemTblTest, ValueColumnMoveDownAndRawCells)
{
    Owner owner(8);
    tgVarMemTbl<tgUInt8Range> col;
    owner.tbl.addMemTbl(col, 768, tgColumn::stored);
    EXPECT_EQ(col.getWidth(), 24u);
    col[7] = range(4, 1, 2);
    col.moveDown(7, 2);
    EXPECT_EQ(col[2], range(4, 1, 2));
    EXPECT_EQ(col[7], range(4, 1, 2));
    EXPECT_EQ(col.calcDiskSize(), 4u + 8 * 24);
}

}  // namespace
