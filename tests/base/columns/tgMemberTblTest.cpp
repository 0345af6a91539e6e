#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgBitMemTbl.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgIndexMemTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgMemberTbl.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgMemberTblTest : public StagedLocks {
protected:
    // The bytes m writes at offset 0 of a fresh file.
    std::vector<unsigned char> written(tgMemberTbl& m)
    {
        const std::string path = dir.file("column");
        const tgUInt8 end = withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { m.write(loc); });
        std::vector<unsigned char> bytes = readBytes(path);
        bytes.resize(end, 0);  // trailing padding is skipped, not written
        return bytes;
    }
    // Reads m from a file holding bytes.
    void readFrom(tgMemberTbl& m, const std::vector<unsigned char>& bytes, int swap = 0)
    {
        const std::string path = dir.file("image");
        writeBytes(path, bytes);
        withReadLoc(path, 0, 0, swap, [&](tgLongMapMemoryLoc& loc) { m.read(loc); });
    }
    std::vector<unsigned char> word(tgUInt4 w, bool reversed = false)
    {
        tgReversedWriter image(reversed);
        image.u4(w);
        return image.data();
    }

    TempDir dir;
};

tgUInt4 load4(const std::vector<unsigned char>& b, size_t at)
{
    tgUInt4 v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST_F(tgMemberTblTest, NewMemberWritesExactlyItsStateWord)
{
    tgMemberTbl m;
    EXPECT_EQ(m.getKey(), tgNullIndex8);
    EXPECT_EQ(m.getState(), 0xD0000000u);
    EXPECT_EQ(m.calcDiskSize(), 4u);
    const std::vector<unsigned char> bytes = written(m);
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(load4(bytes, 0), 0xD0000000u);
}

TEST_F(tgMemberTblTest, RegistrationClearsChoicesAndMakesPersistentDataStatic)
{
    struct Case {
        tgColumnKeep keep;
        tgUInt4 state;
    };
    const Case cases[] = {
        {tgColumn::stored | tgColumn::isMutable, 0xD8000000u},
        {tgColumn::stored, 0xC8000000u},
        {tgColumn::persistent | tgColumn::isMutable, 0x90000000u},
        {tgColumn::holdsData, 0x40000000u},
        {tgColumn::none, 0x00000000u},
    };
    for (const Case& c : cases) {
        Owner owner;
        tgIndexMemTbl m;
        owner.tbl.addMemTbl(m, 77, c.keep);
        EXPECT_EQ(m.getState(), c.state) << unsigned(c.keep.bits);
        EXPECT_EQ(m.getKey(), 77u);
        EXPECT_EQ(m.getOwner(), &owner.tbl);
    }
}

TEST_F(tgMemberTblTest, StaticMemberRefusesAStoredStateWithoutData)
{
    Owner owner;
    tgIndexMemTbl staticTbl;
    owner.tbl.addMemTbl(staticTbl, 5, tgColumn::stored);
    EXPECT_THROW_MSG(readFrom(staticTbl, word(0x80000000u)), tgcCorruptedBaseDatabase, "Invalid member table state. ");
    EXPECT_EQ(staticTbl.getState(), 0x80000000u);  // already replaced

    tgIndexMemTbl plain;
    owner.tbl.addMemTbl(plain, 6, tgColumn::persistent);
    readFrom(plain, word(0x80000000u));
    EXPECT_FALSE(plain.holdsData());
}

TEST_F(tgMemberTblTest, ReadKeepsMutableAndStaticBitsAndTakesTheOthers)
{
    struct Case {
        tgUInt4 before, stored, after;
    };
    const Case cases[] = {
        {0xD0000000u, 0xC8000000u, 0xD0000000u},  // stored static dropped, mutable kept
        {0xC8000000u, 0xF0000000u, 0xE8000000u},  // stored mutable dropped, not-on-disk taken
        {0x40000000u, 0x00000000u, 0x00000000u},
    };
    for (const Case& c : cases) {
        tgMemberTbl m;
        m.init(nullptr, 1, tgColumn::stored | tgColumn::isMutable);
        m.setMutable((c.before & tgMemberTbl::mutableBit) != 0);
        m.setStatic((c.before & tgMemberTbl::staticBit) != 0);
        m.init(nullptr, 1,
               tgColumnKeep{static_cast<tgUInt1>(((c.before >> 31) & 1) | ((c.before >> 29) & 2) | ((c.before >> 26) & 4))});
        ASSERT_EQ(m.getState(), c.before);
        readFrom(m, word(c.stored));
        EXPECT_EQ(m.getState(), c.after) << std::hex << c.stored;
    }
}

TEST_F(tgMemberTblTest, StateWordOfTheOtherByteOrderReadsBack)
{
    tgMemberTbl m;
    readFrom(m, word(0xF0000000u, true), 1);
    EXPECT_EQ(m.getState(), 0xF0000000u);
}

TEST_F(tgMemberTblTest, BitColumnResizesByBytes)
{
    tgBitMemTbl b;
    b.resize(9);
    EXPECT_EQ(b.getLength(), 2u);
    b.set(3, true);
    b.set(8, true);
    b.resize(5);
    EXPECT_EQ(b.getLength(), 1u);
    EXPECT_TRUE(b.get(3));
    b.resize(24);
    EXPECT_EQ(b.getLength(), 3u);
    EXPECT_FALSE(b.get(8));  // growth zero-fills
    b.resize(0);
    EXPECT_EQ(b.getLength(), 0u);
    EXPECT_EQ(b.getBytes(), nullptr);
}

TEST_F(tgMemberTblTest, BitColumnWritesLengthBytesAndPadding)
{
    tgBitMemTbl b;
    b.resize(40);
    b.set(0, true);
    b.set(33, true);
    EXPECT_EQ(b.getLength(), 5u);
    EXPECT_EQ(b.calcDiskSize(), 16u);
    const std::vector<unsigned char> bytes = written(b);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(load4(bytes, 4), 5u);
    EXPECT_EQ(bytes[8], 0x01);
    EXPECT_EQ(bytes[12], 0x02);

    // Read back from the other byte order: the length word is reversed.
    tgReversedWriter image(true);
    image.u4(0x40000000u);
    image.u4(5);
    const unsigned char raw[5] = {0x01, 0, 0, 0, 0x02};
    image.raw(raw, 5);
    image.align(4);
    tgBitMemTbl back;
    readFrom(back, image.data(), 1);
    EXPECT_EQ(back.getLength(), 5u);
    EXPECT_TRUE(back.get(0));
    EXPECT_TRUE(back.get(33));
    EXPECT_FALSE(back.get(1));
}

TEST_F(tgMemberTblTest, BitColumnMoveDownGivesDataFirst)
{
    Owner owner(10);
    tgBitMemTbl b;
    owner.tbl.addMemTbl(b, 9, tgColumn::persistent | tgColumn::isMutable);
    EXPECT_EQ(b.getBytes(), nullptr);
    b.moveDown(7, 2);
    EXPECT_TRUE(b.holdsData());
    EXPECT_EQ(b.getLength(), 2u);
    EXPECT_FALSE(b.get(2));
    b.set(7, true);
    b.moveDown(7, 2);
    EXPECT_TRUE(b.get(2));
    EXPECT_TRUE(b.get(7));
}

TEST_F(tgMemberTblTest, BitColumnRefusesALengthBeyondTheFile)
{
    tgReversedWriter image(false);
    image.u4(0x40000000u);
    image.u4(0x7FFFFFF0u);
    tgBitMemTbl b;
    EXPECT_THROW_MSG(readFrom(b, image.data()), tgcCorruptedBaseTbl);
}

TEST_F(tgMemberTblTest, ObjectTypeColumnStoresItsDefaultAsNone)
{
    Owner owner(4);
    tgObjTypeMemTbl types(7);
    owner.tbl.addMemTbl(types, 3, tgColumn::stored);
    types.set(0, 7);
    types.set(1, 9);
    // entry 2 stays none, entry 3 holds 7 as well
    types.set(3, 7);
    const std::vector<unsigned char> bytes = written(types);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(load4(bytes, 4), 1u);  // width word
    EXPECT_EQ(bytes[8], 0x00);       // none
    EXPECT_EQ(bytes[9], 10);         // 9 + 1
    EXPECT_EQ(bytes[10], 0x00);
    EXPECT_EQ(bytes[11], 0x00);
    EXPECT_EQ(types.get(0), 7u);  // the column itself is unchanged

    Owner other(4);
    tgObjTypeMemTbl back(7);
    other.tbl.addMemTbl(back, 3, tgColumn::stored);
    readFrom(back, bytes);
    const tgUInt4 expected[4] = {7, 9, 7, 7};
    for (tgUInt4 i = 0; i < 4; i++) {
        EXPECT_EQ(back.get(i), expected[i]) << i;
    }
}

TEST_F(tgMemberTblTest, IndexMoveDownLeavesTheSourceAlone)
{
    Owner owner(8);
    tgIndexMemTbl m;
    tgLongIndexMemTbl l;
    owner.tbl.addMemTbl(m, 3, tgColumn::stored);
    owner.tbl.addMemTbl(l, 4, tgColumn::stored);
    m.set(5, 300);
    l.set(5, 0x100000000ull);
    m.moveDown(5, 2);
    l.moveDown(5, 2);
    EXPECT_EQ(m.get(2), 300u);
    EXPECT_EQ(m.get(5), 300u);
    EXPECT_EQ(l.get(2), 0x100000000ull);
    EXPECT_EQ(l.get(5), 0x100000000ull);
    EXPECT_EQ(l.getWidth(), 8u);
}

TEST_F(tgMemberTblTest, IndexColumnRefusesACountBeyondItsCells)
{
    // A column whose owner claims more entries than the column was sized
    // for is not written past its cells.
    Owner owner(3);
    tgIndexMemTbl m;
    owner.tbl.addMemTbl(m, 3, tgColumn::stored);
    m.resize(2);
    EXPECT_THROW_MSG(written(m), tgcCorruptedBaseTbl);
}

TEST_F(tgMemberTblTest, IndexHashFindsEntriesByValue)
{
    Owner owner(100);
    tgIndexMemTbl m;
    owner.tbl.addMemTbl(m, 3, tgColumn::stored);
    tgIndexMemHashTbl hash(m, 2);
    EXPECT_EQ(hash.getSize(), 4u);
    for (tgUInt4 i = 0; i < 100; i++) {
        m.set(i, i * 1000 + 1);
        hash.add(i);
    }
    EXPECT_EQ(hash.find(57001), 57u);
    EXPECT_EQ(hash.find(57002), tgNullIndex);
    hash.remove(57);
    m.set(57, 5);
    hash.add(57);
    EXPECT_EQ(hash.find(5), 57u);
    EXPECT_EQ(hash.find(57001), tgNullIndex);
    EXPECT_EQ(hash.calcVMSize(), sizeof(tgIndexMemHashTbl) + 4 * tgUInt8(hash.getSize()));
}

// The stored width word selects the accessor of every cell: anything but a
// cell width is damage.
TEST_F(tgMemberTblTest, IndexColumnsRefuseWidthWordsThatAreNoCellWidth)
{
    struct Case {
        bool isLong;
        tgUInt4 width;
    };
    const Case cases[] = {{false, 3}, {false, 5}, {false, 8}, {false, 0x04000000u},
                          {true, 3},  {true, 6},  {true, 9}, {true, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        tgReversedWriter image(false);
        image.u4(0x40000000u);
        image.u4(c.width);
        image.zeros(64);
        Owner owner(2);
        tgIndexMemTbl narrow;
        tgLongIndexMemTbl wide;
        tgMemberTbl& m = c.isLong ? static_cast<tgMemberTbl&>(wide) : narrow;
        owner.tbl.addMemTbl(m, 3, tgColumn::stored);
        EXPECT_THROW_MSG(readFrom(m, image.data()), tgcCorruptedBaseTbl) << c.isLong << " " << c.width;
    }
}

}  // namespace
