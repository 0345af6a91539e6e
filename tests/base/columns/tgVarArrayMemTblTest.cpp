#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgVarArrayMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgVarArrayMemTblTest : public StagedLocks {
protected:
    TempDir dir;
};

TEST_F(tgVarArrayMemTblTest, FreeGivesUpBytesAndCompactsWhenDue)
{
    Owner owner(40);
    tgVarArrayMemTbl<tgUInt8> col;
    owner.tbl.addMemTbl(col, 5, tgColumn::stored);
    std::vector<tgUInt8> v(8);
    for (tgUInt4 e = 0; e < 40; e++) {
        for (tgUInt4 k = 0; k < 8; k++) v[k] = e * 100 + k;
        col.set(e, v.data(), 8);  // 64 bytes each: 2560 allocated
    }
    for (tgUInt4 e = 0; e < 8; e++) {
        col.free(e);
    }
    // 2560 bytes live in a 4096-byte last page: compaction waits until more
    // than 819 bytes are waste, then copies the live bytes.
    EXPECT_EQ(col.getBytes().getStorage().getAllocatedSize(), 4096u);
    for (tgUInt4 e = 8; e < 12; e++) {
        col.free(e);
    }
    EXPECT_EQ(col.getBytes().getStorage().getWasted(), 768u);
    col.free(12);
    EXPECT_EQ(col.getBytes().getStorage().getWasted(), 0u);
    EXPECT_EQ(col.getBytes().getStorage().getUsed(), 27u * 64);
    tgArray<tgUInt8> out;
    col.get(39, out);
    ASSERT_EQ(out.getNumElements(), 8u);
    EXPECT_EQ(out[7], 3907u);
    EXPECT_EQ(col.getCount(3), 0u);
    col.moveDown(39, 3);
    EXPECT_EQ(col.getCount(3), 8u);
    EXPECT_EQ(col.getCount(39), 0u);
}

TEST_F(tgVarArrayMemTblTest, StringsKeepTheirTerminator)
{
    Owner owner(3);
    tgVarMemTbl<tgString> texts;
    owner.tbl.addMemTbl(texts, 5, tgColumn::stored);
    texts.set(0, tgString("cell"));
    texts.set(1, "");
    EXPECT_STREQ(texts.get(0), "cell");
    EXPECT_STREQ(texts.get(1), "");
    EXPECT_EQ(texts.get(2), nullptr);
    texts.set(0, static_cast<const char*>(nullptr));
    EXPECT_EQ(texts.get(0), nullptr);

    // A stored text without its terminator is damage, not a C string.
    tgReversedWriter image(false);
    image.u4(0x40000000u);
    indexTbl(image, 1, {0, 0xFFFFFFFFull, 0xFFFFFFFFull});
    indexTbl(image, 1, {3, 0xFFFFFFFFull, 0xFFFFFFFFull});
    image.u4(64);
    image.u4(3);
    image.u4(0);
    image.u4(0);
    image.u1(0);
    image.align(4);
    image.raw("abc", 3);
    image.align(4);
    image.u4(100);
    const std::string path = dir.file("damaged");
    writeBytes(path, image.data());
    Owner other(3);
    tgVarMemTbl<tgString> back;
    other.tbl.addMemTbl(back, 5, tgColumn::stored);
    EXPECT_THROW_MSG(withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); }), tgcCorruptedBaseTbl);
}

TEST_F(tgVarArrayMemTblTest, BaseColumnWritesTheStateWordOnly)
{
    Owner owner(2);
    tgVarArrayMemBaseTbl<tgUInt4> col;
    owner.tbl.addMemTbl(col, 5, tgColumn::stored);
    const tgUInt4 w[2] = {1, 2};
    col.set(0, w, 2);
    const std::string path = dir.file("base");
    EXPECT_EQ(withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { col.write(loc); }), 4u);
    EXPECT_GE(col.calcDiskSize(), 4u);
}

}  // namespace
