// Scoped string-name columns: lookups by scope and text through string
// offsets, automatic names per scope, and the stored form with its count
// word in both byte orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgNameColumnTestUtil.h"
#include "tgScopedStringMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgNameColumnTest;
using namespace tgPagedTest;

namespace {

const tgUInt4 kNone = 0xFFFFFFFF;

class tgScopedStringMemTblTest : public StagedLocks {
protected:
    TempDir dir;
    Tables t;
};

// Parasitic network names ("PN__") scoped by a parent column.
struct Networks : tgScopedStringMemTbl {
    tgIndexMemTbl parents;
    Networks() : tgScopedStringMemTbl(tgString("PN__"), nullptr) {}
    ~Networks() override { destroyHashTbl(); }
    tgUInt4 getScope(tgUInt4 i) const override { return parents.get(i); }
};

struct NetworkTbl {
    Networks col;
    Owner owner{0};
    NetworkTbl(Tables& t, const std::vector<tgUInt4>& parent)
    {
        owner.tbl.addMemTbl(col.parents, 499, tgColumn::stored);
        owner.tbl.addMemTbl(col, 500, tgColumn::stored);
        col.setStringTbl(&t.strings);
        for (tgUInt4 i = 0; i < parent.size(); i++) {
            owner.tbl.alloc();
            col.parents.set(i, parent[i]);
            col.add(i, tgStringNameRef(2 * tgUInt8(i) + 1));
        }
    }
    void rename(tgUInt4 i, tgUInt8 cell)
    {
        col.remove(i);
        col.add(i, tgStringNameRef(cell));
    }
    void rename(tgUInt4 i, const char* text, Tables& t) { rename(i, 2 * t.strings.add(text).getValue()); }
};

TEST_F(tgScopedStringMemTblTest, LookupsByScopeAndText)
{
    NetworkTbl n(t, {1, 1, 2, 2, 3});
    n.rename(0, "vdd", t);
    n.rename(2, "vdd", t);
    n.rename(4, 2 * 7 + 1);  // foreign-numbered automatic name in scope 3
    const tgScopedStringHashTbl& h = n.col.getScopedHashTbl();

    struct Case {
        tgUInt4 scope;
        const char* text;
        tgUInt4 found;
    } cases[] = {
        {1, "vdd", 0},
        {2, "vdd", 2},
        {3, "vdd", kNone},
        // Automatic names are never found by text, and a text that is not
        // in the string table is absent at once.
        {3, "PN__7", kNone},
        {1, "PN__1", kNone},
        {1, "gnd", kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.find(c.scope, tgString(c.text)), c.found) << c.scope << " " << c.text;
    }
    EXPECT_EQ(t.strings.find("PN__7").getValue(), tgStringRef::none);
    EXPECT_EQ(h.findAutoName(3, 7), 4u);
    EXPECT_EQ(h.findAutoName(2, 7), kNone);
    EXPECT_EQ(h.findAutoName(1, 1), kNone);  // own names are not hashed
    EXPECT_EQ(n.col.getName(0).getValue(), t.strings.find("vdd").getValue());
    EXPECT_TRUE(n.col.getName(4).isNone());
    tgString out;
    n.col.getName(4, out);
    EXPECT_STREQ(out.getData(), "PN__7");
}

TEST_F(tgScopedStringMemTblTest, AutomaticNumbersPerScope)
{
    NetworkTbl n(t, {5, 5, 5, 6, 5, 5, 5});
    EXPECT_EQ(n.col.createAutoName(5, 4).getValue(), 9u);  // count 0
    // Entry 6 of scope 5 carries automatic number 4.
    n.rename(6, 2 * 4 + 1);
    ASSERT_EQ(n.col.getForeignCount(), 1);
    // 0 to 2 are own names in scope 5; 3 is the own name of an entry of
    // scope 6 and is free in scope 5.
    EXPECT_EQ(n.col.createAutoName(5, 4).getValue(), 2u * 3 + 1);
    EXPECT_EQ(n.col.createAutoName(6, 4).getValue(), 9u);
    // The counter goes on where it stopped: 4 is taken, 5 is own.
    EXPECT_EQ(n.col.createAutoName(5, 4).getValue(), 2u * 6 + 1);
}

TEST_F(tgScopedStringMemTblTest, WriteAndReadBack)
{
    for (int level : {0, 6}) {
        NetworkTbl n(t, {1, 2, 2});
        n.rename(0, "vdd", t);
        n.rename(1, 2 * 9 + 1);
        const std::string path = dir.file("networks");
        const tgUInt8 stored = writeSection(n.owner.tbl, path, level);
        if (level == 0) {
            EXPECT_LE(stored, n.col.calcDiskSize());
        }
        NetworkTbl back(t, {});
        readSection(back.owner.tbl, path, level);
        ASSERT_EQ(back.owner.tbl.getNumUsed(), 3u);
        EXPECT_EQ(back.col.getForeignCount(), 1);
        EXPECT_EQ(back.col.getScopedHashTbl().find(1, tgString("vdd")), 0u);
        EXPECT_EQ(back.col.getScopedHashTbl().findAutoName(2, 9), 1u);
    }
    // An owner without entries writes no count word.
    NetworkTbl empty(t, {});
    tgInternalStringNameMemTbl bare(tgString("PN__"), nullptr);
    Owned<tgStringNameMemTbl> o(bare, 0);
    EXPECT_EQ(writeSection(empty.owner.tbl, dir.file("empty"), 0), writeSection(o.owner.tbl, dir.file("bare"), 0));
}

TEST_F(tgScopedStringMemTblTest, CountWordFromTheOtherByteOrder)
{
    for (tgUInt4 count : {1u, 3u}) {
        std::vector<ImageItem> items = counterItems(2);
        items.push_back({499, [](tgReversedWriter& w) {
                             w.u4(0xC0000000u);
                             indexTbl(w, 1, {4, 4});
                         }});
        items.push_back({500, [&](tgReversedWriter& w) {
                             w.u4(0xC0000000u);
                             indexTbl(w, 8, {2 * 9 + 1, 2 * 1 + 1});
                             w.u4(count);
                         }});
        const std::string path = dir.file("reversed");
        writeBytes(path, sectionImage(true, 20, items));
        NetworkTbl back(t, {});
        if (count > 2) {
            EXPECT_THROW_MSG(readSection(back.owner.tbl, path, 0, 1), tgcCorruptedBaseTbl);
            continue;
        }
        readSection(back.owner.tbl, path, 0, 1);
        EXPECT_EQ(back.col.getForeignCount(), 1);
        EXPECT_EQ(back.col.getScopedHashTbl().findAutoName(4, 9), 0u);
    }
}

}  // namespace
