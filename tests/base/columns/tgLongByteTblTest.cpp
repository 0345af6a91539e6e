#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgLongByteTbl.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgPagedTest;

namespace {

class tgLongByteTblTest : public tgPagedTest::StagedLocks {};

const tgUInt8 kPage = 131072;

std::vector<unsigned char> pattern(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++) {
        v[i] = static_cast<unsigned char>(i * 131 + seed * 7 + (i >> 8));
    }
    return v;
}

// Appends a record and returns its offset.
tgUInt8 add(tgLongByteTbl& t, const std::vector<unsigned char>& bytes)
{
    return t.append(bytes.data(), static_cast<tgUInt4>(bytes.size()));
}

bool holds(const tgLongByteTbl& t, tgUInt8 offset, const std::vector<unsigned char>& bytes)
{
    return std::memcmp(t.getAddr(offset), bytes.data(), bytes.size()) == 0;
}

TEST_F(tgLongByteTblTest, NewTableHasOneEmptyPage)
{
    tgLongByteTbl t;
    EXPECT_EQ(t.getLastPage(), 0u);
    EXPECT_EQ(t.getLastPageSize(), 0u);
    EXPECT_EQ(t.getCapacity(), 0u);
    EXPECT_EQ(t.getPage(0), nullptr);
    EXPECT_EQ(t.calcDiskSize(), 8u);
    EXPECT_EQ(t.calcVMSize(), 77u);

    tgLongByteTbl hinted(kPage);  // one full page and an empty last page
    EXPECT_EQ(hinted.getLastPage(), 1u);
    EXPECT_EQ(hinted.getLastPageSize(), 0u);
    EXPECT_NE(hinted.getPage(0), nullptr);

    tgLongByteTbl run(3 * kPage + 10);  // full pages form one run from page 0
    EXPECT_EQ(run.getLastPage(), 3u);
    EXPECT_EQ(run.getLastPageSize(), 1u);
    EXPECT_EQ(run.getPage(2), run.getPage(0) + 2 * kPage);
    EXPECT_EQ(run.getPageFlags(1), 1);
    EXPECT_EQ(run.getPageFlags(3), 0);
}

TEST_F(tgLongByteTblTest, LastPageStartsSmallAndDoubles)
{
    tgLongByteTbl t;
    EXPECT_EQ(add(t, pattern(1, 1)), 0u);
    EXPECT_EQ(t.getLastPageSize(), 64u);
    EXPECT_EQ(add(t, pattern(100, 2)), 1u);
    EXPECT_EQ(t.getLastPageSize(), 128u);
    EXPECT_EQ(t.getUsedSize(), 101u);
    EXPECT_TRUE(holds(t, 1, pattern(100, 2)));
}

TEST_F(tgLongByteTblTest, ExactlyOnePageMakesAFullPage)
{
    tgLongByteTbl t;
    const std::vector<unsigned char> rec = pattern(kPage, 3);
    EXPECT_EQ(add(t, rec), 0u);
    EXPECT_EQ(t.getUsedSize(), kPage);
    EXPECT_EQ(t.getLastPage(), 1u);
    EXPECT_EQ(t.getLastPageSize(), 0u);
    EXPECT_TRUE(holds(t, 0, rec));
}

TEST_F(tgLongByteTblTest, LargeRecordTakesAContiguousRun)
{
    tgLongByteTbl t;
    const std::vector<unsigned char> rec = pattern(kPage + 1, 4);
    EXPECT_EQ(add(t, rec), 0u);
    EXPECT_EQ(t.getUsedSize(), kPage + 1);
    EXPECT_EQ(t.getLastPage(), 2u);
    EXPECT_EQ(t.getPage(1), t.getPage(0) + kPage);
    EXPECT_EQ(t.getPageFlags(1), 1);
    EXPECT_TRUE(holds(t, 0, rec));
    // The next record fits behind it in the run's second page.
    EXPECT_EQ(add(t, pattern(10, 5)), kPage + 1);
    EXPECT_TRUE(holds(t, kPage + 1, pattern(10, 5)));
}

TEST_F(tgLongByteTblTest, RecordThatDoesNotFitStartsOnTheNextPage)
{
    tgLongByteTbl t;
    add(t, pattern(kPage - 50, 6));
    const tgUInt8 at = add(t, pattern(80, 7));
    EXPECT_EQ(at, kPage);
    EXPECT_EQ(t.getPageWaste(0), 50u);
    EXPECT_EQ(t.getUsedSize(), kPage + 80);
    EXPECT_EQ(t.getNextOffset(kPage - 50), kPage);  // walking skips the tail
    EXPECT_EQ(t.getNextOffset(kPage - 60), kPage - 60);
    EXPECT_TRUE(holds(t, 0, pattern(kPage - 50, 6)));
    EXPECT_TRUE(holds(t, at, pattern(80, 7)));
}

// A record copied from the table's own last page survives the block moving.
TEST_F(tgLongByteTblTest, AppendingBytesOfTheOwnLastPage)
{
    tgLongByteTbl t;
    const std::vector<unsigned char> rec = pattern(60, 8);
    add(t, rec);
    const tgUInt8 copy = t.append(t.getAddr(0), 60);  // grows the block 64 -> 128
    EXPECT_EQ(t.getLastPageSize(), 128u);
    EXPECT_TRUE(holds(t, copy, rec));
}

TEST_F(tgLongByteTblTest, RepackLeavesContiguousSpansAlone)
{
    tgLongByteTbl t;
    add(t, pattern(1000, 9));
    tgLongByteTblLoc loc(10);
    t.repack(loc);  // inside one page
    EXPECT_EQ(loc.offset, 10u);
    EXPECT_EQ(t.getUsedSize(), 1000u);
    tgLongByteTblLoc beyond(5000);
    t.repack(beyond);
    EXPECT_EQ(beyond.offset, 5000u);

    tgLongByteTbl big;
    add(big, pattern(3 * kPage + 5, 10));  // one run of 4 pages
    tgLongByteTblLoc start(100);
    big.repack(start);
    EXPECT_EQ(start.offset, 100u);
    EXPECT_EQ(big.getUsedSize(), 3 * kPage + 5);
}

TEST_F(tgLongByteTblTest, RepackGathersASplitSpan)
{
    tgLongByteTbl t;
    add(t, pattern(kPage - 40, 11));
    // A record built from two appends: the first in page 0's tail, the
    // second pushed to page 1.
    const tgUInt8 first = add(t, pattern(30, 12));
    const tgUInt8 second = add(t, pattern(50, 13));
    ASSERT_EQ(first, kPage - 40);
    ASSERT_EQ(second, kPage);
    tgLongByteTblLoc loc(first);
    t.repack(loc);
    EXPECT_EQ(loc.offset, kPage);  // 80 bytes no longer fit page 0's tail
    EXPECT_TRUE(holds(t, loc.offset, pattern(30, 12)));
    EXPECT_TRUE(holds(t, loc.offset + 30, pattern(50, 13)));
    EXPECT_EQ(t.getUsedSize(), kPage + 80);
    EXPECT_EQ(t.getPageWaste(0), 40u);

    // A location inside a skipped tail moves to the next page.
    tgLongByteTbl w;
    add(w, pattern(kPage - 20, 14));
    add(w, pattern(100, 15));
    tgLongByteTblLoc inTail(kPage - 10);
    w.repack(inTail);
    EXPECT_EQ(inTail.offset, kPage);
}

TEST_F(tgLongByteTblTest, CompactionKeepsOnlyWhatWasCopied)
{
    tgLongByteTbl t;
    add(t, pattern(70000, 16));
    const tgUInt8 keep = add(t, pattern(90000, 17));
    t.startCompression();
    ASSERT_NE(t.getCompressTbl(), nullptr);
    const tgUInt8 moved = add(*t.getCompressTbl(), pattern(90000, 17));
    t.finishCompression();
    EXPECT_EQ(t.getCompressTbl(), nullptr);
    EXPECT_NE(keep, moved);
    EXPECT_EQ(t.getUsedSize(), 90000u);
    EXPECT_TRUE(holds(t, moved, pattern(90000, 17)));
    t.finishCompression();  // nothing pending: no change
    EXPECT_EQ(t.getUsedSize(), 90000u);
}

TEST_F(tgLongByteTblTest, ShrinkKeepsTheUsedBytes)
{
    tgLongByteTbl t(5 * kPage);  // a run of pages 0 to 3 and a last page
    add(t, pattern(kPage + 300, 18));
    ASSERT_EQ(t.getLastPage(), 4u);
    t.shrink();
    EXPECT_EQ(t.getLastPage(), 2u);
    EXPECT_EQ(t.getLastPageSize(), 0u);
    EXPECT_EQ(t.getPage(1), t.getPage(0) + kPage);
    EXPECT_TRUE(holds(t, 0, pattern(kPage + 300, 18)));
    add(t, pattern(10, 19));
    EXPECT_TRUE(holds(t, kPage + 300, pattern(10, 19)));
}

// Writes a table with every kind of page (a run, a skipped tail, a growing
// last page) in both header widths, plainly and compressed, and reads it back.
TEST_F(tgLongByteTblTest, WriteAndReadBack)
{
    for (int wide : {0, 1}) {
        for (int level : {0, 6}) {
            TempDir dir;
            const std::string path = dir.file("bytes");
            tgLongByteTbl t;
            std::vector<std::pair<tgUInt8, std::vector<unsigned char>>> recs;
            const size_t sizes[] = {5, kPage + 7, kPage - 3, 1000, 77};
            for (unsigned i = 0; i < 5; i++) {
                recs.emplace_back(0, pattern(sizes[i], 20 + i));
                recs.back().first = add(t, recs.back().second);
            }
            const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) {
                loc.writeUInt4(7);  // an unaligned start for the wide words
                t.write(loc, wide);
            }, 0, t.calcDiskSize());
            EXPECT_LE(end, 4 + t.calcDiskSize());

            tgLongByteTbl back;
            const tgUInt8 readEnd = readFile(path, level, [&](tgLongMapMemoryLoc& loc) {
                EXPECT_EQ(loc.readUInt4(), 7u);
                back.read(loc, wide);
            });
            EXPECT_EQ(readEnd, end);
            EXPECT_EQ(back.getUsedSize(), t.getUsedSize());
            EXPECT_EQ(back.getCapacity(), t.getCapacity());
            for (tgUInt8 p = 0; p <= t.getLastPage(); p++) {
                EXPECT_EQ(back.getPageFlags(p), t.getPageFlags(p));
                EXPECT_EQ(back.getPageWaste(p), t.getPageWaste(p));
            }
            EXPECT_EQ(back.getPage(2), back.getPage(1) + kPage);  // the run is rebuilt
            for (const auto& r : recs) {
                EXPECT_TRUE(holds(back, r.first, r.second)) << r.first;
            }
        }
    }
}

TEST_F(tgLongByteTblTest, EmptyTableWritesOnlyTheCapacityWord)
{
    TempDir dir;
    for (int wide : {0, 1}) {
        const std::string path = dir.file(wide ? "wide" : "narrow");
        tgLongByteTbl t;
        const tgUInt8 end = writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) {
            loc.writeUInt4(1);
            t.write(loc, wide);
        });
        EXPECT_EQ(end, wide ? 16u : 8u);

        // Reading a capacity of 0 leaves the table as it is.
        tgLongByteTbl back;
        add(back, pattern(3, 1));
        readFile(path, 0, [&](tgLongMapMemoryLoc& loc) {
            loc.offset = 4;
            back.read(loc, wide);
        });
        EXPECT_EQ(back.getUsedSize(), 3u);
    }
}

TEST_F(tgLongByteTblTest, ReadsAHeaderOfTheOtherByteOrder)
{
    for (bool wide : {false, true}) {
        TempDir dir;
        const std::string path = dir.file("reversed");
        tgTestImage::tgReversedWriter image;
        const std::vector<unsigned char> data = pattern(10, 30);
        image.longByteTblHeader(64, 10, wide);
        if (wide) {
            image.align(8);
            image.u8(0x1122334455667788ull);
        } else {
            image.u4(0x11223344u);
        }
        image.u4(0);  // waste of page 0
        image.u1(0);  // flags of page 0
        image.align(4);
        image.raw(data.data(), data.size());
        image.align(4);
        image.save(path);

        tgLongByteTbl t;
        readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc, wide); }, 0, 1);
        EXPECT_EQ(t.getCapacity(), 64u);
        EXPECT_EQ(t.getUsedSize(), 10u);
        EXPECT_EQ(t.getReservedWord(), wide ? 0x1122334455667788ull : 0x11223344u);
        EXPECT_TRUE(holds(t, 0, data));
    }
}

// Damaged headers are refused before anything is sized from them, and the
// table stays empty and usable.
TEST_F(tgLongByteTblTest, DamagedHeadersAreCorruptedTables)
{
    struct Case {
        const char* what;
        tgUInt8 capacity, used;
        tgUInt4 waste;
    };
    const Case cases[] = {
        {"used beyond capacity", 64, 65, 0},
        {"capacity beyond the file", 0xFFFFFF00ull, 10, 0},
        {"huge capacity", 0x7FFFFFFFFFFFull, 10, 0},
        {"used bytes beyond the file", kPage, kPage - 4, 0},
        {"waste beyond a page", 64, 10, 131073},
    };
    for (const Case& c : cases) {
        for (bool wide : {false, true}) {
            if (!wide && c.capacity > 0xFFFFFFFFull) {
                continue;
            }
            TempDir dir;
            const std::string path = dir.file("bad");
            tgTestImage::tgReversedWriter image(false);
            image.longByteTblHeader(c.capacity, c.used, wide);
            if (wide) {
                image.align(8);
                image.u8(0);
            } else {
                image.u4(0);
            }
            const tgUInt8 pages = (c.capacity >> 17) + 1;
            for (tgUInt8 p = 0; p < pages && p < 16; p++) {
                image.u4(c.waste);
            }
            image.zeros(64);
            image.save(path);

            tgLongByteTbl t;
            EXPECT_THROW_MSG(readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc, wide); }),
                             tgcCorruptedBaseTbl)
                << c.what;
            EXPECT_EQ(t.getUsedSize(), 0u) << c.what;
            EXPECT_EQ(t.getCapacity(), 0u) << c.what;
            add(t, pattern(20, 2));
            EXPECT_TRUE(holds(t, 0, pattern(20, 2)));
        }
    }
}

TEST_F(tgLongByteTblTest, Sizes)
{
    tgLongByteTbl t;
    add(t, pattern(kPage + 5, 1));  // pages 0-1 a run, empty last page 2
    add(t, pattern(10, 2));
    EXPECT_EQ(t.getLastPage(), 2u);
    EXPECT_EQ(t.calcDiskSize(), 32 + 8 * 2 + 4 + ((kPage + 15 + 3) & ~tgUInt8(3)));
    EXPECT_EQ(t.calcVMSize(), 131077u * 2 + 0 + 77);
}

// Packed records: each value takes its packed length; a value never
// straddles a page, and the table carries its packing unit on disk.
TEST_F(tgLongByteTblTest, PackedTableAppendsPackedIntegers)
{
    tgLongPackedTbl t;
    EXPECT_EQ(t.getPackedData().getUnit(), 100u);
    EXPECT_EQ(t.addUInt4(15), 0u);           // 1 byte
    EXPECT_EQ(t.addUInt4(4294967295u), 1u);  // 5 bytes
    EXPECT_EQ(t.addFlexibleInt8(-((1ll << 41) + 3)), 6u);
    EXPECT_EQ(t.getUsedSize(), 13u);
    tgUInt4 u;
    tgInt8 i;
    EXPECT_EQ(t.getPackedData().readPackedUInt4(t.getAddr(1), u), 5u);
    EXPECT_EQ(u, 4294967295u);
    t.getPackedData().readFlexiblePackedInt8(t.getAddr(6), i);
    EXPECT_EQ(i, -((1ll << 41) + 3));
    EXPECT_EQ(t.calcVMSize(), 131077u * 0 + 64 + 77 + 8);

    // Near a page end a value moves to the next page when 9 bytes do not fit.
    tgLongPackedTbl edge;
    std::vector<unsigned char> filler(kPage - 5, 1);
    edge.append(filler.data(), tgUInt4(filler.size()));
    EXPECT_EQ(edge.addUInt4(1), kPage);
    EXPECT_EQ(edge.getPageWaste(0), 5u);
}

TEST_F(tgLongByteTblTest, PackedTableWritesAndReadsItsUnit)
{
    for (int level : {0, 6}) {
        TempDir dir;
        const std::string path = dir.file("packed");
        tgLongPackedTbl t(1000);
        std::vector<tgUInt8> offsets;
        for (tgUInt4 v = 0; v < 30000; v++) {
            offsets.push_back(t.addUInt4(v * 977));
        }
        const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) { t.write(loc, 1); }, 0,
                                      t.calcDiskSize());
        EXPECT_LE(end, t.calcDiskSize());
        tgLongPackedTbl back;
        readFile(path, level, [&](tgLongMapMemoryLoc& loc) { back.read(loc, 1); });
        EXPECT_EQ(back.getUsedSize(), t.getUsedSize());
        for (tgUInt4 v = 0; v < 30000; v += 7) {
            tgUInt4 r;
            back.getPackedData().readPackedUInt4(back.getAddr(offsets[v]), r);
            ASSERT_EQ(r, v * 977);
        }

        // An empty packed table writes only the capacity word, no unit.
        tgLongPackedTbl empty;
        EXPECT_EQ(empty.calcDiskSize(), 8u);
        const std::string path2 = dir.file("empty");
        EXPECT_EQ(writeFile(path2, 0, [&](tgLongMapMemoryLoc& loc) { empty.write(loc, 0); }), 4u);
    }

    // A unit of 0 is a corrupted table.
    TempDir dir;
    const std::string path = dir.file("unit0");
    tgTestImage::tgReversedWriter image(false);
    image.longByteTblHeader(64, 1, false);
    image.u4(0);  // reserved word
    image.u4(0);  // waste
    image.u1(0);  // flags
    image.align(4);
    image.u1(0x01);
    image.align(4);
    image.u4(0);  // unit
    image.save(path);
    tgLongPackedTbl bad;
    EXPECT_THROW_MSG(readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { bad.read(loc, 0); }), tgcCorruptedBaseTbl);
    EXPECT_EQ(bad.getUsedSize(), 0u);
}

}  // namespace
