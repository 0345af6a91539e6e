// Table of contents: entries, lookups, the disk form in both byte orders and
// damaged images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../common/TestTempDir.h"
#include "tgBaseMsgTable.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemoryAccessor.h"
#include "tgMsgMatchers.h"
#include "tgReversedWriter.h"

using namespace Tesselgrid_4;
using tgTestImage::tgReversedWriter;

namespace {

// A table written to memory at an offset; returns where the writer ended.
struct MemoryImage {
    tgLongMapSimpleBuffer storage;
    tgLongMapWindow window{storage};
    tgUInt8 write(const tgDiskTOC& toc, tgUInt8 at) {
        tgLongMapMemoryLoc loc(&window, 0, at);
        toc.write(loc);
        return loc.offset;
    }
    tgUInt8 read(tgDiskTOC& toc, tgUInt8 at) {
        tgLongMapMemoryLoc loc(&window, 0, at);
        toc.read(loc);
        return loc.offset;
    }
    unsigned char* at(tgUInt8 offset) { return tgLongMapMemoryLoc(&window, 0, offset).ensureWrite(8); }
};

void expectSameEntries(const tgDiskTOC& a, const tgDiskTOC& b) {
    ASSERT_EQ(a.getCount(), b.getCount());
    EXPECT_EQ(a.getCapacity(), b.getCapacity());
    EXPECT_EQ(a.getBaseOffset(), b.getBaseOffset());
    for (tgUInt4 i = 0; i < a.getCount(); ++i) {
        EXPECT_EQ(a.getId(i), b.getId(i));
        EXPECT_EQ(a.getOffset(i), b.getOffset(i));
        EXPECT_EQ(a.getSize(i), b.getSize(i));
    }
}

}  // namespace

TEST(tgDiskTOCTest, DiskSizes) {
    struct Case {
        tgUInt4 capacity, entries;
        tgUInt8 written, reserved;
    } cases[] = {
        {0, 0, 12, 16},
        {8, 0, 16, 16},
        {8, 3, 16 + 72, 24 * 3 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity * 100 + c.entries);
        tgDiskTOC toc(c.capacity);
        for (tgUInt4 i = 0; i < c.entries; ++i) toc.addData(i + 1);
        MemoryImage image;
        EXPECT_EQ(image.write(toc, 0), c.written);
        EXPECT_EQ(toc.calcDiskSize(), c.reserved);
        EXPECT_LE(c.written, c.reserved);
    }
    EXPECT_EQ(tgDiskTOC::calcDiskSize(0), 16u);
    EXPECT_EQ(tgDiskTOC::calcDiskSize(10), 260u);
}

TEST(tgDiskTOCTest, CapacityZeroReadKeepsTheCount) {
    MemoryImage image;
    tgDiskTOC empty;
    empty.setBaseOffset(77);
    EXPECT_EQ(image.write(empty, 3), 20u);  // aligned to 8 first
    tgDiskTOC toc(4);
    toc.addData(1);
    toc.addData(2);
    EXPECT_EQ(image.read(toc, 3), 20u);
    EXPECT_EQ(toc.getCount(), 2u);
    EXPECT_EQ(toc.getBaseOffset(), 77u);
}

TEST(tgDiskTOCTest, EntriesAndHoles) {
    tgDiskTOC toc;
    toc.setBaseOffset(100);
    toc.startData(1, 0);
    toc.endData(1, 40);
    toc.startData(2, 40);
    toc.endData(2, 40);  // ends where it started: no data
    toc.addData(3);
    toc.startData(4, 64);
    toc.endData(4, 100);
    EXPECT_EQ(toc.getOffset(0), 100u);
    EXPECT_EQ(toc.getSize(0), 40u);
    EXPECT_EQ(toc.getOffset(1), tgNullIndex8);
    EXPECT_EQ(toc.getSize(1), 0u);
    EXPECT_EQ(toc.getOffset(2), tgNullIndex8);
    EXPECT_EQ(toc.getMaxOffset(), 200u);
    EXPECT_EQ(toc.getCapacity(), 8u);

    toc.removeData(4);
    EXPECT_EQ(toc.find(4), tgNullIndex);
    EXPECT_EQ(toc.getCount(), 4u);
    EXPECT_EQ(toc.getId(3), tgNullIndex8);
    EXPECT_EQ(toc.getMaxOffset(), 140u);
    toc.startData(5, 200);
    EXPECT_EQ(toc.find(5), 4u);
    toc.removeData(99);  // absent: nothing happens
    toc.updateData(99, 5);
    EXPECT_EQ(toc.find(5), 4u);
    EXPECT_EQ(toc.getCount(), 5u);
}

TEST(tgDiskTOCTest, EndBeforeStartIsAnInternalError) {
    tgDiskTOC toc;
    toc.startData(7, 50);
    EXPECT_THROW_MSG(toc.endData(7, 49), tgcInternalError,
                     "Internal Tesselgrid Error: Expression [TOC::endData overflow with ID 7] returned false in file "
                     "tgDiskTOC at line 135.");
    EXPECT_EQ(toc.getOffset(0), 50u);
    EXPECT_EQ(toc.getSize(0), 0u);
}

TEST(tgDiskTOCTest, LookupHashAboveSixtyFourEntries) {
    tgDiskTOC toc;
    for (tgUInt8 id = 1000; id < 1064; ++id) toc.addData(id);
    EXPECT_EQ(toc.find(1063), 63u);
    EXPECT_FALSE(toc.hasHashTbl());
    toc.addData(1064);
    EXPECT_EQ(toc.find(1010), 10u);
    EXPECT_TRUE(toc.hasHashTbl());
    // Kept up to date by appends and removals.
    toc.startData(2000, 0);
    EXPECT_EQ(toc.find(2000), 65u);
    toc.removeData(1010);
    EXPECT_EQ(toc.find(1010), tgNullIndex);
    EXPECT_EQ(toc.find(tgNullIndex8), tgNullIndex);
    // A renamed entry is found by its new identifier only.
    toc.updateData(1020, 3000);
    EXPECT_FALSE(toc.hasHashTbl());
    EXPECT_EQ(toc.find(3000), 20u);
    EXPECT_EQ(toc.find(1020), tgNullIndex);
    EXPECT_TRUE(toc.hasHashTbl());
    EXPECT_GT(toc.calcVMSize(), sizeof(tgDiskTOC) + 24 * toc.getCapacity());
    // Copies take the entries, not the hash.
    tgDiskTOC copy;
    copy = toc;
    copy = copy;
    EXPECT_FALSE(copy.hasHashTbl());
    expectSameEntries(copy, toc);
    toc.reset();
    EXPECT_EQ(toc.getCount(), 0u);
    EXPECT_FALSE(toc.hasHashTbl());
    EXPECT_EQ(toc.find(1000), tgNullIndex);
}

TEST(tgDiskTOCTest, WriteReadAndValidate) {
    tgDiskTOC toc(3);
    toc.setBaseOffset(16);
    toc.startData(1, 0);
    toc.endData(1, 24);
    toc.addData(42);
    toc.startData(28, 24);
    toc.endData(28, 1000);
    MemoryImage image;
    tgUInt8 end = image.write(toc, 5);
    EXPECT_EQ(end, 8u + 16 + 24 * 3);
    tgDiskTOC back;
    EXPECT_EQ(image.read(back, 5), end);
    expectSameEntries(back, toc);
    EXPECT_TRUE(toc.validateOnDiskObject(tgLongMapMemoryLoc(&image.window, 0, 5)));
    // One stored size differs.
    tgUInt8 lastSize = 8 + 16 + 8 * 3 * 2 + 8 * 2;
    unsigned char* p = image.at(lastSize);
    p[0] ^= 1;
    EXPECT_FALSE(toc.validateOnDiskObject(tgLongMapMemoryLoc(&image.window, 0, 5)));
    p[0] ^= 1;
    tgDiskTOC other(toc);
    other.setBaseOffset(0);
    EXPECT_FALSE(other.validateOnDiskObject(tgLongMapMemoryLoc(&image.window, 0, 5)));
}

TEST(tgDiskTOCTest, ReadsATableWrittenInTheOtherByteOrder) {
    TestTempDir dir;
    tgReversedWriter image;
    image.swapWord();
    image.toc(8, 10, {1, 42, 0x0102030405060708ull}, {64, tgNullIndex8, 72}, {8, 0, 16});
    image.zeros(128);
    std::string path = dir.path() + "/toc";
    image.save(path);

    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    tgLongMapWindow window(file);
    tgLongMapMemoryLoc loc(&window);
    tgMemoryAccessor::readSwapCheck(loc);
    EXPECT_TRUE(loc.swap());
    tgDiskTOC toc;
    toc.read(loc);
    EXPECT_EQ(loc.offset, 8u + 16 + 72);
    EXPECT_EQ(toc.getBaseOffset(), 8u);
    EXPECT_EQ(toc.getCapacity(), 10u);
    ASSERT_EQ(toc.getCount(), 3u);
    EXPECT_EQ(toc.find(0x0102030405060708ull), 2u);
    EXPECT_EQ(toc.getOffset(1), tgNullIndex8);
    EXPECT_EQ(toc.getOffset(2), 72u);
    EXPECT_EQ(toc.getSize(2), 16u);
    EXPECT_TRUE(toc.validateOnDiskObject(tgLongMapMemoryLoc(&window, 0, 4)));
}

TEST(tgDiskTOCTest, DamagedTablesRaiseBaseError254) {
    TestTempDir dir;
    struct Case {
        const char* what;
        tgUInt4 capacity;
        std::vector<tgUInt8> ids, offsets, sizes;
        tgUInt4 countOverride;  // 0: the real count
        size_t tail;
    } cases[] = {
        {"count above capacity", 2, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, 0, 64},
        {"columns past the end of the file", 1000, {1}, {0}, {0}, 900, 64},
        {"entry past the end of the file", 1, {1}, {8}, {4096}, 0, 64},
        {"entry offset past the end", 1, {1}, {1ull << 40}, {0}, 0, 64},
        {"size wrapping around", 1, {1}, {8}, {tgNullIndex8 - 4}, 0, 64},
        {"absurd spare capacity", 0xFFFFFFF0u, {1}, {8}, {8}, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool reversed : {false, true}) {
            tgReversedWriter image(reversed);
            image.swapWord();
            image.align(8);
            image.u8(0);
            image.u4(c.capacity);
            image.u4(c.countOverride ? c.countOverride : static_cast<tgUInt4>(c.ids.size()));
            for (const auto* column : {&c.ids, &c.offsets, &c.sizes})
                for (tgUInt8 v : *column) image.u8(v);
            image.zeros(c.tail);
            std::string path = dir.path() + "/bad";
            image.save(path);
            tgLongMapFile file(tgString(path.c_str()));
            file.open('r');
            tgLongMapWindow window(file);
            tgLongMapMemoryLoc loc(&window);
            tgMemoryAccessor::readSwapCheck(loc);
            tgDiskTOC toc;
            EXPECT_THROW_MSG(toc.read(loc), tgcCorruptedBaseTbl);
            EXPECT_EQ(toc.getCount(), 0u);
        }
    }
}

TEST(tgDiskTOCTest, AbsentMarkersAreNotPositions) {
    // Tables that use the entries for other data mark an absent item with
    // low 32 bits all ones; such an entry is not checked against the file.
    MemoryImage image;
    tgDiskTOC toc;
    toc.startData(1, 0xFFFFFFFFull);
    image.write(toc, 0);
    tgDiskTOC back;
    image.read(back, 0);
    EXPECT_EQ(back.getOffset(0), 0xFFFFFFFFull);
}

TEST(tgDiskTOCTest, ValidatorRenamesInOnePass) {
    tgDiskTOC toc;
    toc.addData(10);  // A
    toc.addData(20);  // B
    toc.addData(30);
    tgTOCValidator validator(toc);
    EXPECT_EQ(validator.validate(30, 30), 0);
    EXPECT_EQ(validator.validate(30, 31), 2);
    EXPECT_EQ(validator.validate(99, 98), 1);  // no entry: nothing recorded
    EXPECT_FALSE(validator.hasConflict());
    EXPECT_EQ(validator.validate(10, 20), 1);
    EXPECT_EQ(validator.validate(20, 10), 1);
    EXPECT_TRUE(validator.hasConflict());
    // Nothing changes before the conflicts are resolved.
    EXPECT_EQ(toc.find(10), 0u);
    validator.resolveConflicts();
    EXPECT_EQ(toc.find(20), 0u);
    EXPECT_EQ(toc.find(10), 1u);
    EXPECT_EQ(toc.find(30), 2u);
    EXPECT_FALSE(toc.hasHashTbl());
}
