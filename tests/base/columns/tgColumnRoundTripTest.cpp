// Every column type written through a table section and read back: plainly
// and with compressed member blocks, at two alignments of the section, with
// each column's stored item never larger than its calcDiskSize; and every
// column type read from a section written in the other byte order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBitMemTbl.h"
#include "tgBox.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgIndexMemTbl.h"
#include "tgListMemTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgObjectArrayMemTbl.h"
#include "tgPointArray.h"
#include "tgPointArrayMemTbl.h"
#include "tgUInt8RangeMemTbl.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgPagedTest;

namespace {

class tgColumnRoundTripTest : public StagedLocks {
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

// One column of every type, registered with one owner.
struct AllColumns {
    Owner owner;
    tgIndexMemTbl index;
    tgLongIndexMemTbl longIndex;
    tgObjTypeMemTbl types{7};
    tgBitMemTbl bits;
    tgVarArrayMemTbl<tgUInt4> words;
    tgVarMemTbl<tgString> texts;
    tgSListTbl single;
    tgDListTbl doubly;
    tgVarMemTbl<tgUInt4> values;
    tgVarMemTbl<double> doubles;
    tgVarMemTbl<tgUInt8Range> rawRanges;
    tgUInt8RangeMemTbl ranges;
    tgObjectArrayMemTbl objects;
    tgPointArrayMemTbl points;
    std::vector<tgMemberTbl*> all;

    explicit AllColumns(tgUInt4 n) : owner(0)
    {
        all = {&index, &longIndex, &types, &bits,   &words,     &texts,  &single,
               &doubly, &values,   &doubles, &rawRanges, &ranges, &objects, &points};
        tgUInt8 id = 101;
        for (tgMemberTbl* m : all) {
            owner.tbl.addMemTbl(*m, id++, tgColumn::stored);
        }
        for (tgUInt4 i = 0; i < n; i++) {
            owner.tbl.alloc();
        }
    }

    void fill()
    {
        tgIndexMemTbl heads;
        Owner headOwner(3);
        headOwner.tbl.addMemTbl(heads, 1, tgColumn::stored);
        const tgUInt4 n = owner.tbl.getNumUsed();
        for (tgUInt4 i = 0; i < n; i++) {
            if (i % 3) index.set(i, i * 97);
            longIndex.set(i, i % 5 ? 0x100000000ull * i + 1 : tgNullIndex8);
            types.set(i, i % 4 ? i % 9 : tgNullIndex);
            bits.set(i, i % 3 == 1);
            const tgUInt4 w[3] = {i, 0x01020304u, ~i};
            words.set(i, w, i % 4);
            if (i % 2) texts.set(i, tgString(i % 4 == 1 ? "net" : "a longer text value"));
            single.add(i, i % 3, heads);
            doubly.add(i, i % 3, heads);
            values[i] = i * 31 + 1;
            doubles[i] = i * 0.25;
            // One-sided ranges keep their one bound in both fields.
            rawRanges[i] = range(tgInt4(i % 8), i % 8 < 4 ? i + 5 : i, i + 5);
            ranges[i] = rawRanges[i];
            tgObjectIdArray ids;
            for (tgUInt4 k = 0; k < i % 3; k++) {
                tgObjectId id;
                id.index = i + k;
                id.type = k;
                ids.append(id);
            }
            objects.set(i, ids);
            if (i % 5 == 0) {
                points.set(i, tgBox(0, 0, tgInt4(i), 500));
            } else if (i % 5 == 1) {
                tgPointArray p;
                p.append(tgPoint(0, 0));
                p.append(tgPoint(tgInt4(i), 100000));
                points.set(i, p);
            }
        }
        doubly.remove(n > 4 ? 4 : 0, n > 4 ? 1 : 0, heads);  // builds the previous links
        single.remove(n > 4 ? 4 : 0, n > 4 ? 1 : 0, heads);
    }

    void expectSame(const AllColumns& o) const
    {
        const tgUInt4 n = owner.tbl.getNumUsed();
        ASSERT_EQ(o.owner.tbl.getNumUsed(), n);
        for (tgUInt4 i = 0; i < n; i++) {
            ASSERT_EQ(index.get(i), o.index.get(i)) << i;
            ASSERT_EQ(longIndex.get(i), o.longIndex.get(i)) << i;
            ASSERT_EQ(o.types.get(i), types.get(i) == tgNullIndex ? 7u : types.get(i)) << i;
            ASSERT_EQ(bits.get(i), o.bits.get(i)) << i;
            tgArray<tgUInt4> a, b;
            words.get(i, a);
            o.words.get(i, b);
            ASSERT_TRUE(a == b) << i;
            const char* t1 = texts.get(i);
            const char* t2 = o.texts.get(i);
            ASSERT_EQ(t1 == nullptr, t2 == nullptr) << i;
            if (t1) {
                ASSERT_STREQ(t1, t2);
            }
            ASSERT_EQ(single.getNext(i), o.single.getNext(i)) << i;
            ASSERT_EQ(doubly.getNext(i), o.doubly.getNext(i)) << i;
            ASSERT_EQ(values[i], o.values[i]) << i;
            ASSERT_EQ(doubles[i], o.doubles[i]) << i;
            ASSERT_EQ(rawRanges[i], o.rawRanges[i]) << i;
            ASSERT_EQ(ranges[i], o.ranges[i]) << i;
            tgObjectIdArray x, y;
            objects.get(i, x);
            o.objects.get(i, y);
            ASSERT_TRUE(x == y) << i;
            tgPointArray p, q;
            points.get(i, p);
            o.points.get(i, q);
            ASSERT_EQ(points.getInfo(i), o.points.getInfo(i)) << i;
            ASSERT_TRUE(p == q) << i;
        }
    }
};

TEST_F(tgColumnRoundTripTest, EveryColumnThroughASectionAtEveryLevel)
{
    for (tgUInt4 n : {5u, 1030u}) {
        AllColumns written(n);
        written.fill();
        for (int level : {0, 1, 9}) {
            for (tgUInt8 start : {0u, 4u}) {
                const std::string path = dir.file("section");
                const tgUInt8 end =
                    withWriteLoc(path, level, start, [&](tgLongMapMemoryLoc& loc) { written.owner.tbl.write(loc); });
                if (level == 0) {
                    EXPECT_LE(end - start, written.owner.tbl.calcDiskSize());
                }
                AllColumns back(0);
                tgDiskTOC toc;
                withReadLoc(path, level, start, 0, [&](tgLongMapMemoryLoc& loc) {
                    tgLongMapMemoryLoc at(loc);
                    back.owner.tbl.readDiskTOC(at, toc);
                    back.owner.tbl.read(loc);
                });
                SCOPED_TRACE(testing::Message() << "n " << n << " level " << level << " start " << start);
                written.expectSame(back);
                if (level != 0) {
                    continue;
                }
                // No column writes more than it announced.
                for (tgMemberTbl* m : written.all) {
                    const tgUInt4 pos = toc.find(m->getKey());
                    ASSERT_NE(pos, tgNullIndex);
                    EXPECT_LE(toc.getSize(pos), m->calcDiskSize()) << m->getKey();
                }
            }
        }
    }
}

// Section images as a machine of the other byte order writes them.
TEST_F(tgColumnRoundTripTest, EveryColumnFromTheOtherByteOrder)
{
    const tgUInt4 state = 0xC0000000u;
    auto byteTable = [](tgReversedWriter& w, const std::vector<unsigned char>& bytes, bool packed) {
        w.u4(64);                          // one last page of 64 bytes
        w.u4(tgUInt4(bytes.size()));       // used
        w.u4(0);                           // wasted
        w.u4(0);                           // waste of page 0
        w.u1(0);                           // flag of page 0
        w.align(4);
        w.raw(bytes.data(), bytes.size());
        w.align(4);
        if (packed) w.u4(100);
    };
    std::vector<ImageItem> items = counterItems(3);
    auto add = [&](tgUInt8 id, std::function<void(tgReversedWriter&)> body) {
        items.push_back({id, [=](tgReversedWriter& w) {
                             w.u4(state);
                             body(w);
                         }});
    };
    add(101, [](tgReversedWriter& w) { indexTbl(w, 2, {300, 0xFFFFFFFFull, 7}); });
    add(102, [](tgReversedWriter& w) { indexTbl(w, 8, {0x100000001ull, 2, 0xFFFFFFFFFFFFFFFFull}); });
    add(103, [](tgReversedWriter& w) { indexTbl(w, 4, {0xFFFFFFFFull, 70000, 3}); });
    add(104, [](tgReversedWriter& w) {
        w.u4(1);
        w.u1(0x05);
        w.align(4);
    });
    add(105, [&](tgReversedWriter& w) {
        // entry 0: {0x01020304, 5}; entry 1: none; entry 2: {9}
        indexTbl(w, 1, {0, 0xFFFFFFFFull, 8});
        indexTbl(w, 1, {8, 0xFFFFFFFFull, 4});
        tgReversedWriter elems(true);
        elems.u4(0x01020304u);
        elems.u4(5);
        elems.u4(9);
        byteTable(w, elems.data(), true);
    });
    add(106, [&](tgReversedWriter& w) {
        indexTbl(w, 1, {0xFFFFFFFFull, 0, 4});
        indexTbl(w, 1, {0xFFFFFFFFull, 4, 3});
        const std::string s("net\0ab", 7);
        byteTable(w, std::vector<unsigned char>(s.begin(), s.end()), true);
    });
    add(107, [](tgReversedWriter& w) { indexTbl(w, 2, {2, 0xFFFFFFFFull, 1000}); });
    add(108, [](tgReversedWriter& w) { indexTbl(w, 1, {2, 0xFFFFFFFFull, 1}); });
    add(109, [](tgReversedWriter& w) {
        for (tgUInt4 v : {11u, 0x80000000u, 13u}) w.u4(v);
    });
    add(110, [](tgReversedWriter& w) {
        for (double d : {1.5, -2.0, 1e300}) {
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            w.u8(bits);
        }
    });
    add(111, [](tgReversedWriter& w) {
        const tgUInt8 rows[3][3] = {{4, 1, 9}, {1, 8, 8}, {7, 0x100000000ull, 0x100000001ull}};
        for (const auto& r : rows) {
            w.u4(tgUInt4(r[0]));
            w.zeros(4);
            w.u8(r[1]);
            w.u8(r[2]);
        }
    });
    add(112, [](tgReversedWriter& w) {
        const tgUInt8 rows[3][3] = {{5, 1, 2}, {2, 6, 6}, {0, 3, 3}};
        for (const auto& r : rows) {
            w.u4(tgUInt4(r[0]));
            if (w.size() % 8) w.zeros(4);
            w.u8(r[1]);
            w.u8(r[2]);
        }
    });
    add(113, [](tgReversedWriter& w) {
        w.u4(3);  // used
        w.u4(1);  // wasted
        indexTbl(w, 1, {1, 0xFFFFFFFFull, 0xFFFFFFFFull});
        indexTbl(w, 1, {2, 0xFFFFFFFFull, 0});
        indexTbl(w, 4, {0, 70000, 71000});
        indexTbl(w, 2, {0, 300, 301});
    });
    add(114, [&](tgReversedWriter& w) {
        indexTbl(w, 1, {0, 0xFFFFFFFFull, 0xFFFFFFFFull});
        indexTbl(w, 1, {19, 0, 0xFFFFFFFFull});
        byteTable(w, {0x01, 0x01, 0xA1, 0x61, 0xB1}, true);
    });
    const std::string path = dir.file("reversed");
    writeBytes(path, sectionImage(true, 20, items));

    AllColumns back(0);
    withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) { back.owner.tbl.read(loc); });
    ASSERT_EQ(back.owner.tbl.getNumUsed(), 3u);
    EXPECT_EQ(back.index.get(0), 300u);
    EXPECT_EQ(back.index.get(1), tgNullIndex);
    EXPECT_EQ(back.longIndex.get(0), 0x100000001ull);
    EXPECT_EQ(back.longIndex.get(2), tgNullIndex8);
    EXPECT_EQ(back.types.get(0), 7u);
    EXPECT_EQ(back.types.get(1), 70000u);
    EXPECT_TRUE(back.bits.get(0));
    EXPECT_FALSE(back.bits.get(1));
    EXPECT_TRUE(back.bits.get(2));
    tgArray<tgUInt4> w0, w2;
    back.words.get(0, w0);
    back.words.get(2, w2);
    ASSERT_EQ(w0.getNumElements(), 2u);
    EXPECT_EQ(w0[0], 0x01020304u);
    EXPECT_EQ(w0[1], 5u);
    ASSERT_EQ(w2.getNumElements(), 1u);
    EXPECT_EQ(w2[0], 9u);
    EXPECT_EQ(back.words.getCount(1), 0u);
    EXPECT_EQ(back.texts.get(0), nullptr);
    EXPECT_STREQ(back.texts.get(1), "net");
    EXPECT_STREQ(back.texts.get(2), "ab");
    EXPECT_EQ(back.single.getNext(0), 2u);
    EXPECT_EQ(back.single.getNext(2), 1000u);
    EXPECT_EQ(back.doubly.getNext(0), 2u);
    EXPECT_EQ(back.values[1], 0x80000000u);
    EXPECT_EQ(back.doubles[2], 1e300);
    EXPECT_EQ(back.rawRanges[0], range(4, 1, 9));
    EXPECT_EQ(back.rawRanges[1], range(1, 8, 8));
    EXPECT_EQ(back.rawRanges[2], range(7, 0x100000000ull, 0x100000001ull));
    EXPECT_EQ(back.ranges[0], range(5, 1, 2));
    EXPECT_EQ(back.ranges[1], range(2, 6, 6));
    EXPECT_EQ(back.ranges[2], range(0, 3, 3));
    tgUInt4 index, type;
    back.objects.getElement(0, 0, index, type);
    EXPECT_EQ(index, 70000u);
    EXPECT_EQ(type, 300u);
    EXPECT_EQ(back.objects.getCount(2), 0u);
    EXPECT_TRUE(back.points.isEqual(0, tgBox(0, 0, 300, 500)));
    EXPECT_EQ(back.points.getInfo(1), 0u);
}

// Compressed member blocks written by a machine of the other byte order:
// each member item is one frame whose block holds the member's bytes.
TEST_F(tgColumnRoundTripTest, CompressedBlocksFromTheOtherByteOrder)
{
    auto framed = [](std::function<void(tgReversedWriter&)> body) {
        return [=](tgReversedWriter& w) {
            tgReversedWriter block(true);
            block.u4(0xC0000000u);
            body(block);
            w.frame(block.data(), 6);
        };
    };
    std::vector<ImageItem> items = counterItems(2);
    items.push_back({101, framed([](tgReversedWriter& w) { indexTbl(w, 4, {0x01000000ull, 3}); })});
    items.push_back({112, framed([](tgReversedWriter& w) {
                         // inside the block the first type word sits at 4: a 20-byte record
                         w.u4(6);
                         w.u8(1);
                         w.u8(0x100000000ull);
                         w.u4(1);
                         w.zeros(4);
                         w.u8(9);
                         w.u8(9);
                     })});
    items.push_back({106, framed([](tgReversedWriter& w) {
                         indexTbl(w, 1, {0, 0xFFFFFFFFull});
                         indexTbl(w, 1, {3, 0xFFFFFFFFull});
                         w.u4(64);
                         w.u4(3);
                         w.u4(0);
                         w.u4(0);
                         w.u1(0);
                         w.align(4);
                         w.raw("ok\0", 3);
                         w.align(4);
                         w.u4(100);
                     })});
    const std::string path = dir.file("reversed");
    writeBytes(path, sectionImage(true, 20, items));

    AllColumns back(0);
    withReadLoc(path, 6, 0, 1, [&](tgLongMapMemoryLoc& loc) { back.owner.tbl.read(loc); });
    ASSERT_EQ(back.owner.tbl.getNumUsed(), 2u);
    EXPECT_EQ(back.index.get(0), 0x01000000u);
    EXPECT_EQ(back.index.get(1), 3u);
    EXPECT_EQ(back.ranges[0], range(6, 1, 0x100000000ull));
    EXPECT_EQ(back.ranges[1], range(1, 9, 9));
    EXPECT_STREQ(back.texts.get(0), "ok");
    EXPECT_EQ(back.texts.get(1), nullptr);
    EXPECT_FALSE(back.bits.isOnDisk());  // no item for it
}

}  // namespace
