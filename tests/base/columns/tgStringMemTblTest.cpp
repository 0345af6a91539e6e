// String columns: the text hashes (sizes, finds, insertion slots), the
// string column with its lookup, the free-standing reference table, and
// arrays of string references in their narrow and wide stored forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgNameColumnTestUtil.h"
#include "tgStringMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgNameColumnTest;
using namespace tgPagedTest;

namespace {

const tgUInt4 kNone = 0xFFFFFFFF;
const tgUInt8 kNone8 = 0xFFFFFFFFFFFFFFFFull;

class tgStringMemTblTest : public StagedLocks {
protected:
    TempDir dir;
    Tables t;
};

TEST_F(tgStringMemTblTest, StringHashSizesFindsAndSlots)
{
    tgLongIndexMemTbl cells;
    Owned<tgLongIndexMemTbl> o(cells, 8);
    EXPECT_EQ(tgStringHashTbl(t.strings, cells.getTbl(), 2).getSize(), 4u);

    const char* texts[] = {"alpha", "beta", "gamma", "delta", "", "alpha2"};
    tgStringHashTbl h(t.strings, cells.getTbl(), 32);
    for (tgUInt4 i = 0; i < 6; i++) {
        cells.set(i, t.strings.add(texts[i]).getValue());
        h.add(i);
    }
    for (tgUInt4 i = 0; i < 6; i++) {
        EXPECT_EQ(h.find(tgString(texts[i])), i) << texts[i];
        EXPECT_EQ(h.find(&t.strings, cells.get(i)), i) << texts[i];
    }
    EXPECT_EQ(h.find(tgString("ALPHA")), kNone);

    // An absent text's slot is the empty slot that ends its probe; after a
    // removal on that path, the deleted slot met first. Nothing is marked.
    tgBaseStringHashTblSlotId slot;
    EXPECT_EQ(h.findSlot(tgString("alpha"), slot), 0u);
    EXPECT_EQ(h.getSlot(slot.slot), 0u);
    const tgUInt4 deletedBefore = h.getDeleted();
    // alpha itself, removed, probes through its old slot.
    tgBaseStringHashTblSlotId emptySlot;
    h.remove(0);
    EXPECT_EQ(h.findSlot(tgString("alpha"), emptySlot), kNone);
    EXPECT_EQ(emptySlot.slot, slot.slot);  // the deleted slot alpha left
    EXPECT_EQ(h.getDeleted(), deletedBefore + 1);
    EXPECT_EQ(h.getCount(), 5u);
}

TEST_F(tgStringMemTblTest, StringColumnLookupFollowsTheCells)
{
    struct NotEven : tgStringMemTbl {
        NotEven() : tgStringMemTbl(nullptr) {}
        bool isFindable(tgUInt4 i) const override { return i != 4; }
    } col;
    Owned<tgStringMemTbl> o(col, 6);
    col.setStringTbl(&t.strings);
    const char* texts[] = {"metal1", "metal2", nullptr, "via1", "poly", "metal1x"};
    for (tgUInt4 i = 0; i < 6; i++) {
        if (texts[i]) col.set(i, t.strings.add(texts[i]).getValue());
    }
    EXPECT_EQ(col.find(tgString("via1")), 3u);
    EXPECT_EQ(col.find(tgString("poly")), kNone);  // not findable
    EXPECT_EQ(col.find(tgString("nothing")), kNone);
    // The owner keeps the hash in step: out before the cell changes, in after.
    col.getHashTbl()->remove(3);
    col.set(3, t.strings.add("via2").getValue());
    col.getHashTbl()->add(3);
    EXPECT_EQ(col.find(tgString("via1")), kNone);
    EXPECT_EQ(col.find(tgString("via2")), 3u);
    col.minimizeVM();
    EXPECT_EQ(col.getHashTbl(), nullptr);
    EXPECT_EQ(col.find(tgString("via2")), 3u);

    tgStringMemTbl orphan(nullptr);
    Owned<tgStringMemTbl> o2(orphan, 1);
    EXPECT_THROW_MSG(orphan.find(tgString("x")), tgcInvalidStringIndex);
}

TEST_F(tgStringMemTblTest, FreeStandingReferenceTable)
{
    tgInternalStringRefTbl refs(nullptr);
    refs.resize(3);
    refs.set(0, 0x123456789ull);
    refs.set(2, 7);
    const std::string path = dir.file("refs");
    withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) {
        refs.write(loc, 3);
        loc.writeUInt4(0);
    });
    tgInternalStringRefTbl back(nullptr);
    back.resize(3);
    withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc, 3); });
    EXPECT_EQ(back.get(0), 0x123456789ull);
    EXPECT_EQ(back.get(1), kNone8);
    EXPECT_EQ(back.get(2), 7u);
    withReadLoc(path, 0, 0, 0,
                [&](tgLongMapMemoryLoc& loc) { EXPECT_THROW_MSG(back.read(loc, 4), tgcCorruptedBaseTbl); });
}

struct RefArrays {
    tgVarArrayMemTbl<tgStringRef> col{nullptr};
    Owned<tgVarArrayMemTbl<tgStringRef>> o;
    explicit RefArrays(tgUInt4 n, int wide) : o(col, n) { col.setWideForm(wide); }

    void set(tgUInt4 e, std::vector<tgUInt8> v)
    {
        std::vector<tgStringRef> refs;
        for (tgUInt8 x : v) refs.push_back(tgStringRef(x));
        col.set(e, refs.data(), tgUInt4(refs.size()));
    }
    std::vector<tgUInt8> get(tgUInt4 e) const
    {
        tgArray<tgStringRef> a;
        col.get(e, a);
        std::vector<tgUInt8> v;
        for (tgUInt4 i = 0; i < a.getNumElements(); i++) v.push_back(a[i].getValue());
        return v;
    }
};

TEST_F(tgStringMemTblTest, ReferenceArraysInBothForms)
{
    const std::vector<tgUInt8> first = {0, 5, kNone8, 0xFFFFFFFEull - 1};
    const std::vector<tgUInt8> wideOnly = {0x100000004ull, 3};
    for (int wide : {0, 1}) {
        for (int level : {0, 6}) {
            RefArrays w(4, wide);
            w.set(0, first);
            w.set(2, {9});
            w.set(3, wide ? wideOnly : std::vector<tgUInt8>{});
            const std::string path = dir.file("arrays");
            const tgUInt8 stored = writeSection(w.o.owner.tbl, path, level);
            if (level == 0) {
                EXPECT_LE(stored, w.col.calcDiskSize());
            }
            RefArrays r(0, wide);
            readSection(r.o.owner.tbl, path, level);
            SCOPED_TRACE(testing::Message() << "wide " << wide << " level " << level);
            // A none element stays none in the narrow form too.
            EXPECT_EQ(r.get(0), first);
            EXPECT_TRUE(r.get(1).empty());
            EXPECT_EQ(r.get(2), std::vector<tgUInt8>{9});
            EXPECT_EQ(r.get(3), wide ? wideOnly : std::vector<tgUInt8>{});
        }
    }
}

TEST_F(tgStringMemTblTest, NarrowFormRefusesWideOffsets)
{
    RefArrays w(1, 0);
    w.set(0, {1, 0x100000000ull});
    EXPECT_THROW_MSG(writeSection(w.o.owner.tbl, dir.file("arrays"), 0), tgcInternalError);
}

// Arrays as a machine of the other byte order writes them: 4-byte elements
// in the narrow form (widened on reading), 8-byte ones in the wide form.
TEST_F(tgStringMemTblTest, ReferenceArraysFromTheOtherByteOrder)
{
    auto byteTable = [](tgReversedWriter& w, const std::vector<unsigned char>& bytes) {
        w.u4(64);
        w.u4(tgUInt4(bytes.size()));
        w.u4(0);
        w.u4(0);
        w.u1(0);
        w.align(4);
        w.raw(bytes.data(), bytes.size());
        w.align(4);
        w.u4(100);
    };
    for (int wide : {0, 1}) {
        std::vector<ImageItem> items = counterItems(3);
        items.push_back({500, [&](tgReversedWriter& w) {
                             w.u4(0xC0000000u);
                             tgReversedWriter elems(true);
                             if (wide) {
                                 for (tgUInt8 v : {tgUInt8(0x100000002ull), tgUInt8(7), kNone8}) elems.u8(v);
                                 indexTbl(w, 1, {0, 0xFFFFFFFFull, 16});
                                 indexTbl(w, 1, {16, 0xFFFFFFFFull, 8});
                             } else {
                                 // entry 0: three references, entry 2: two
                                 // bytes (too short for one element)
                                 for (tgUInt4 v : {2u, 7u, 0xFFFFFFFFu}) elems.u4(v);
                                 elems.u2(1);
                                 indexTbl(w, 1, {0, 0xFFFFFFFFull, 12});
                                 indexTbl(w, 1, {12, 0xFFFFFFFFull, 2});
                             }
                             byteTable(w, elems.data());
                         }});
        const std::string path = dir.file("reversed");
        writeBytes(path, sectionImage(true, 20, items));
        RefArrays r(0, wide);
        readSection(r.o.owner.tbl, path, 0, 1);
        SCOPED_TRACE(wide);
        if (wide) {
            EXPECT_EQ(r.get(0), (std::vector<tgUInt8>{0x100000002ull, 7}));
            EXPECT_EQ(r.get(2), std::vector<tgUInt8>{kNone8});
        } else {
            EXPECT_EQ(r.get(0), (std::vector<tgUInt8>{2, 7, kNone8}));
            EXPECT_TRUE(r.get(2).empty());
        }
        EXPECT_TRUE(r.get(1).empty());
    }
}

}  // namespace
