// String-name columns: automatic and plain names, validation, automatic
// numbering and the stored form with its count word in both byte orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgNameColumnTestUtil.h"
#include "tgStringNameMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgNameColumnTest;
using namespace tgPagedTest;

namespace {

const tgUInt4 kNone = 0xFFFFFFFF;

class tgStringNameMemTblTest : public StagedLocks {
protected:
    TempDir dir;
    Tables t;
};

// A column of n entries, entry i holding its own automatic name.
struct Rows {
    tgStringNameMemTbl col;
    Owned<tgStringNameMemTbl> o;
    Rows(Tables& t, const char* prefix, tgUInt4 n) : col(tgString(prefix), nullptr), o(col, n)
    {
        col.setStringTbl(&t.strings);
        for (tgUInt4 i = 0; i < n; i++) {
            col.add(i, tgStringNameRef(2 * tgUInt8(i) + 1));
        }
    }
    std::string name(tgUInt4 i) const
    {
        tgString out;
        col.getName(i, out);
        return out.getData();
    }
};

TEST_F(tgStringNameMemTblTest, NamesValidationAndLookups)
{
    Rows r(t, "R__", 10);
    EXPECT_EQ(r.name(7), "R__7");
    EXPECT_TRUE(r.col.getName(7).isNone());

    const tgStringNameRef plain = r.col.validateName(tgString("row_a"));
    ASSERT_FALSE(plain.isNone());
    EXPECT_EQ(plain.getValue() & 1, 0u);
    r.col.remove(2);
    r.col.add(2, plain);
    EXPECT_EQ(r.name(2), "row_a");
    EXPECT_EQ(r.col.getName(2).getValue(), plain.getValue() / 2);

    const tgUInt8 used = t.strings.getUsedSize();
    struct Case {
        const char* text;
        tgUInt4 found;
        tgUInt8 ref;  // what validateName gives: 0 for none
    } cases[] = {
        {"row_a", 2, 0},      // taken, and nothing is added
        {"R__3", 3, 0},       // own automatic name
        {"R__2", kNone, 5},   // its entry was renamed: free
        {"R__12", kNone, 25},
        {"R__2147483647", kNone, 1},  // too large: a plain name (added)
        {"r__3", kNone, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.col.find(tgString(c.text)), c.found) << c.text;
        const tgStringNameRef v = r.col.validateName(tgString(c.text));
        if (c.ref == 0) {
            EXPECT_TRUE(v.isNone()) << c.text;
        } else if (c.ref == 1) {
            EXPECT_EQ(v.getValue() & 1, 0u) << c.text;
        } else {
            EXPECT_EQ(v.getValue(), c.ref) << c.text;
        }
    }
    EXPECT_GT(t.strings.getUsedSize(), used);
    const tgUInt8 after = t.strings.getUsedSize();
    EXPECT_TRUE(r.col.validateName(tgString("row_a")).isNone());
    EXPECT_EQ(t.strings.getUsedSize(), after);

    // Empty cells and offsets that name no string are refused.
    r.col.remove(4);
    r.col.add(4, tgStringNameRef());
    tgString out;
    EXPECT_THROW_MSG(r.col.getName(4, out), tgcInvalidStringIndex);
    r.col.set(4, 2 * (plain.getValue() / 2 + 1));  // inside "row_a"
    EXPECT_THROW_MSG(r.col.getName(4, out), tgcInvalidStringIndex);
}

TEST_F(tgStringNameMemTblTest, EmptyPrefixDigitsAreAutomatic)
{
    Rows r(t, "", 3);
    const tgStringNameRef v = r.col.validateName(tgString("12"));
    EXPECT_EQ(v.getValue(), 25u);
    r.col.remove(1);
    r.col.add(1, v);
    EXPECT_EQ(r.name(1), "12");
    EXPECT_EQ(r.col.find(tgString("12")), 1u);
    EXPECT_EQ(r.col.getForeignCount(), 1);
    // With leading zeros or beyond the largest number: plain strings.
    EXPECT_EQ(r.col.validateName(tgString("012")).getValue() & 1, 0u);
    EXPECT_EQ(r.col.validateName(tgString("4294967308")).getValue() & 1, 0u);
}

TEST_F(tgStringNameMemTblTest, AutomaticNumbering)
{
    Rows r(t, "C__", 4);
    EXPECT_EQ(r.col.createAutoName(12).getValue(), 25u);
    EXPECT_EQ(r.col.getHashTbl(), nullptr);
    r.col.remove(3);
    r.col.add(3, tgStringNameRef(2 * 1 + 1));  // foreign 1, as entry 1 holds
    EXPECT_EQ(r.col.createAutoName(1, 0).getValue(), 3u);
    // 1 is taken; 0 to 2 are own names; 3 is free (entry 3 holds 1).
    EXPECT_EQ(r.col.createAutoName(1).getValue(), 7u);

    r.col.moveDown(1, 0);  // entry 0's cell becomes automatic 1: foreign
    EXPECT_EQ(r.col.getForeignCount(), 2);
    r.col.moveDown(0, 1);
    EXPECT_EQ(r.col.getForeignCount(), 1);
}

TEST_F(tgStringNameMemTblTest, WriteAndReadBack)
{
    for (int level : {0, 6}) {
        Rows r(t, "R__", 4);
        r.col.remove(0);
        r.col.add(0, tgStringNameRef(2 * 9 + 1));
        r.col.remove(1);
        r.col.add(1, r.col.validateName(tgString("first")));
        const std::string path = dir.file("rows");
        const tgUInt8 stored = writeSection(r.o.owner.tbl, path, level);
        if (level == 0) {
            EXPECT_LE(stored, r.col.calcDiskSize());
        }
        Rows back(t, "R__", 0);
        readSection(back.o.owner.tbl, path, level);
        ASSERT_EQ(back.o.owner.tbl.getNumUsed(), 4u);
        EXPECT_EQ(back.col.getForeignCount(), 1);
        EXPECT_EQ(back.name(0), "R__9");
        EXPECT_EQ(back.name(1), "first");
        EXPECT_EQ(back.name(3), "R__3");
        EXPECT_EQ(back.col.find(tgString("R__9")), 0u);
        EXPECT_EQ(back.col.find(tgString("first")), 1u);
    }
    // The bare variant stores no count and recounts.
    tgInternalStringNameMemTbl bare(tgString("R__"), nullptr);
    Owned<tgStringNameMemTbl> o(bare, 2);
    bare.add(0, tgStringNameRef(2 * 1 + 1));
    bare.add(1, tgStringNameRef(2 * 0 + 1));
    const std::string path = dir.file("bare");
    writeSection(o.owner.tbl, path, 0);
    tgInternalStringNameMemTbl read(tgString("R__"), nullptr);
    Owned<tgStringNameMemTbl> back(read, 0);
    readSection(back.owner.tbl, path, 0);
    EXPECT_EQ(read.getForeignCount(), 2);
}

TEST_F(tgStringNameMemTblTest, CountWordFromTheOtherByteOrder)
{
    for (tgUInt4 count : {1u, 5u}) {
        std::vector<ImageItem> items = counterItems(2);
        items.push_back({500, [&](tgReversedWriter& w) {
                             w.u4(0xC0000000u);
                             indexTbl(w, 4, {2 * 7 + 1, 2 * 1 + 1});
                             w.u4(count);
                         }});
        const std::string path = dir.file("reversed");
        writeBytes(path, sectionImage(true, 20, items));
        Rows back(t, "R__", 0);
        if (count > 2) {
            EXPECT_THROW_MSG(readSection(back.o.owner.tbl, path, 0, 1), tgcCorruptedBaseTbl);
            continue;
        }
        readSection(back.o.owner.tbl, path, 0, 1);
        EXPECT_EQ(back.col.getForeignCount(), 1);
        EXPECT_EQ(back.name(0), "R__7");
        EXPECT_EQ(back.col.find(tgString("R__7")), 0u);
    }
}

}  // namespace
