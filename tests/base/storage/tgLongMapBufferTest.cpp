// Compressed streams, compressed blocks, memory buffers, packed ranges and
// copies between storages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../common/TestTempDir.h"
#include "tgCommonZlib.h"
#include "tgException.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgLongPackedData.h"
#include "tgMemoryAccessor.h"
#include "tgRangeType.h"
#include "tgReversedWriter.h"

using namespace Tesselgrid_4;
using tgTestImage::tgReversedWriter;

namespace {

constexpr tgUInt8 MiB = 1048576;

template <class F>
tgUInt4 errorId(F&& f, std::string* text = nullptr) {
    try {
        f();
    } catch (const tgException& e) {
        if (text) *text = (const char*)e.getMsg();
        return e.getMsgId();
    }
    return tgNullIndex;
}

typedef std::function<void(tgLongMapMemoryLoc&)> Access;

// Writes a stream at `start` of a new file through an output buffer and
// returns the file offset after the last frame.
tgUInt8 writeStream(const std::string& path, int level, tgUInt8 dataSize, const Access& writer,
                    tgUInt8 start = 4, std::function<void(tgLongMapOutputZBuffer&)> inspect = nullptr) {
    tgLongMapFile file(tgString(path.c_str()));
    file.open('w');
    tgLongMapWindow window(file);
    tgLongMapMemoryLoc loc(&window, level, start);
    {
        tgLongMapOutputZBuffer buffer(loc, dataSize);
        tgLongMapWindow inner(buffer);
        tgLongMapMemoryLoc innerLoc(&inner, level, 0);
        writer(innerLoc);
        if (inspect) inspect(buffer);
        inner.unmap();
    }
    window.unmap();
    file.close();
    return loc.offset;
}

// Reads a stream back with the same accesses; returns the file offset after
// the last frame read.
tgUInt8 readStream(const std::string& path, const Access& reader, tgUInt8 start = 4, int swap = -1) {
    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    tgLongMapWindow window(file);
    tgLongMapMemoryLoc loc(&window, 6, start);
    if (swap >= 0) file.setSwap(swap);
    {
        tgLongMapInputZBuffer buffer(loc);
        tgLongMapWindow inner(buffer);
        tgLongMapMemoryLoc innerLoc(&inner, 6, 0);
        reader(innerLoc);
    }
    return loc.offset;
}

std::vector<unsigned char> pattern(size_t n, unsigned seed) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * seed) >> 3);
    return v;
}

// The frames of a stream as a plain reader finds them: the uncompressed
// blocks in order.
std::vector<std::vector<unsigned char>> frames(const std::string& path, tgUInt8 start, tgUInt8 end) {
    std::string bytes = TestTempDir::read(path);
    std::vector<std::vector<unsigned char>> out;
    tgUInt8 at = start;
    while (true) {
        at = tgAlignUp(at, 8);
        if (at >= end) break;
        tgUInt8 length, compressed;
        std::memcpy(&length, bytes.data() + at, 8);
        std::memcpy(&compressed, bytes.data() + at + 8, 8);
        std::vector<unsigned char> block(length);
        unsigned long destLen = length;
        EXPECT_EQ(tgCommonZlib::uncompress(block.data(), &destLen,
                                           reinterpret_cast<const unsigned char*>(bytes.data()) + at + 16, compressed),
                  0);
        EXPECT_EQ(destLen, length);
        out.push_back(block);
        at += 16 + tgAlignUp(compressed, 4);
    }
    return out;
}

}  // namespace

TEST(tgLongMapBufferTest, StreamRoundTripAtLevelsOneAndSix) {
    TestTempDir dir;
    std::vector<unsigned char> big = pattern(3 * MiB + 5, 13);
    std::vector<unsigned char> small = pattern(1000, 7);
    auto write = [&](tgLongMapMemoryLoc& loc) {
        loc.writeUInt4(0xA1B2C3D4);
        loc.align(8);
        loc.writeUInt8(0x1122334455667788ull);
        loc.writeBytes(small.data(), small.size());
        loc.align(8);
        loc.writeBytes(big.data(), big.size());  // more than one block at once
        loc.writeUInt2(0xBEEF);
        for (tgUInt4 i = 0; i < 300000; ++i) loc.writeUInt4(i);  // crosses blocks
    };
    auto read = [&](tgLongMapMemoryLoc& loc) {
        EXPECT_EQ(loc.readUInt4(), 0xA1B2C3D4u);
        loc.align(8);
        EXPECT_EQ(loc.readUInt8(), 0x1122334455667788ull);
        std::vector<unsigned char> s(small.size()), b(big.size());
        loc.readBytes(s.data(), s.size());
        loc.align(8);
        loc.readBytes(b.data(), b.size());
        EXPECT_EQ(s, small);
        EXPECT_TRUE(b == big);
        EXPECT_EQ(loc.readUInt2(), 0xBEEF);
        bool same = true;
        for (tgUInt4 i = 0; i < 300000; ++i) same = same && loc.readUInt4() == i;
        EXPECT_TRUE(same);
    };
    for (int level : {1, 6}) {
        SCOPED_TRACE(level);
        std::string path = dir.path() + "/s" + std::to_string(level);
        tgUInt8 end = writeStream(path, level, 5 * MiB, write);
        EXPECT_LT(end, 5 * MiB);
        EXPECT_EQ(readStream(path, read), end);
    }
}

TEST(tgLongMapBufferTest, BlocksStartAtTheAlignedAccessAndAreCutAtTheDataSize) {
    TestTempDir dir;
    std::string path = dir.path() + "/blocks";
    std::vector<tgUInt8> offsets, sizes;
    tgUInt8 end = writeStream(
        path, 6, MiB + 100,
        [&](tgLongMapMemoryLoc& loc) {
            loc.writeUInt8(0x0101010101010101ull);
            // 16 bytes across the end of the first 1 MiB block.
            loc.offset = MiB - 4;
            unsigned char sixteen[16];
            std::memset(sixteen, 0xEE, 16);
            loc.writeBytes(sixteen, 16);
            // Past the announced data size: only the bytes asked for.
            loc.offset = 2 * MiB;
            loc.writeUInt8(7);
        },
        0,
        [&](tgLongMapOutputZBuffer& buffer) {
            for (tgUInt4 i = 0; i < buffer.getCount(); ++i) {
                offsets.push_back(buffer.getBlockOffset(i));
                sizes.push_back(buffer.getBlockSize(i));
            }
            EXPECT_EQ(buffer.getFirstOffset(), 0u);
        });
    EXPECT_EQ(offsets, (std::vector<tgUInt8>{0, MiB - 8, 2 * MiB}));
    // The second block is cut at first offset + data size (rounded to 8).
    EXPECT_EQ(sizes, (std::vector<tgUInt8>{MiB, 112, 8}));
    auto blocks = frames(path, 0, end);
    ASSERT_EQ(blocks.size(), 3u);
    // The first block's last bytes stay zero: the 16 bytes went to the next.
    EXPECT_EQ(blocks[0][0], 1);
    for (tgUInt8 i = MiB - 8; i < MiB; ++i) EXPECT_EQ(blocks[0][i], 0) << i;
    EXPECT_EQ(blocks[1][3], 0);
    EXPECT_EQ(blocks[1][4], 0xEE);
    EXPECT_EQ(blocks[1][19], 0xEE);
    EXPECT_EQ(blocks[2][0], 7);
}

TEST(tgLongMapBufferTest, TooSmallAnEstimateStillHoldsTheBytesWritten) {
    TestTempDir dir;
    std::string path = dir.path() + "/estimate";
    std::vector<unsigned char> data = pattern(64, 5);
    tgUInt8 end = writeStream(path, 6, 100, [&](tgLongMapMemoryLoc& loc) {
        loc.writeUInt8(1);  // the first block: [0, 104), cut at the data size
        loc.offset = 96;    // 64 bytes from 96: 4 left before the estimate ends
        loc.writeBytes(data.data(), data.size());
    });
    auto blocks = frames(path, 4, end);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size(), 104u);
    ASSERT_EQ(blocks[1].size(), 64u);
    EXPECT_EQ(blocks[1], data);
}

TEST(tgLongMapBufferTest, StreamWrittenInTheOtherByteOrder) {
    TestTempDir dir;
    // A block as a big-endian writer lays it out, then its frame.
    tgReversedWriter block;
    block.u4(0x01020304);
    block.align(8);
    block.u8(0x0A0B0C0D0E0F1011ull);
    block.u2(0x1234);
    block.align(8);
    tgReversedWriter image;
    image.swapWord();
    image.frame(block.data());
    std::string path = dir.path() + "/rev";
    image.save(path);

    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    tgLongMapWindow window(file);
    tgLongMapMemoryLoc loc(&window, 6, 0);
    tgMemoryAccessor::readSwapCheck(loc);
    tgLongMapInputZBuffer buffer(loc);
    EXPECT_EQ(buffer.getSwap(), 1);
    {
        tgLongMapWindow inner(buffer);
        EXPECT_EQ(inner.getSwap(), 1);
        tgLongMapMemoryLoc in(&inner, 6, 0);
        EXPECT_EQ(in.readUInt4(), 0x01020304u);
        in.align(8);
        EXPECT_EQ(in.readUInt8(), 0x0A0B0C0D0E0F1011ull);
        EXPECT_EQ(in.readUInt2(), 0x1234);
    }
    EXPECT_EQ(loc.offset, image.size());
}

TEST(tgLongMapBufferTest, DamagedFramesRaiseErrorsNotCrashes) {
    TestTempDir dir;
    std::vector<unsigned char> block = pattern(4096, 3);
    unsigned long zlen = tgCommonZlib::compressBound(block.size());
    std::vector<unsigned char> z(zlen);
    tgCommonZlib::compress2(z.data(), &zlen, block.data(), block.size(), 6);
    struct Case {
        const char* what;
        std::function<void(tgReversedWriter&)> build;
        tgUInt4 expect;
    } cases[] = {
        {"compressed length past the file",
         [&](tgReversedWriter& w) { w.frame(block, 6, ~0ull, 1ull << 20); }, 254},
        {"length larger than the data decodes to", [&](tgReversedWriter& w) { w.frame(block, 6, 8192); }, 254},
        {"length smaller than the data decodes to", [&](tgReversedWriter& w) { w.frame(block, 6, 1024); }, 254},
        {"absurd length, no allocation", [&](tgReversedWriter& w) { w.frame(block, 6, 1ull << 50); }, 254},
        {"zero lengths", [&](tgReversedWriter& w) { w.frame(block, 6, 0, 0); }, 254},
        {"bytes that are not zlib",
         [&](tgReversedWriter& w) {
             w.u8(4096);
             w.u8(64);
             w.zeros(64);
         },
         254},
        {"corrupt zlib bytes",
         [&](tgReversedWriter& w) {
             w.u8(4096);
             w.u8(zlen);
             std::vector<unsigned char> bad(z.begin(), z.begin() + zlen);
             bad[zlen / 2] ^= 0x5A;
             bad[zlen / 2 + 1] ^= 0xA5;
             w.raw(bad.data(), bad.size());
         },
         254},
        // Damage like the others: the lengths are checked before they are read.
        {"frame header cut by the end of the file", [&](tgReversedWriter& w) { w.u4(4096); }, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tgReversedWriter image(false);
        c.build(image);
        image.zeros(0);
        std::string path = dir.path() + "/bad";
        image.save(path);
        tgUInt4 id = errorId([&] {
            readStream(path, [](tgLongMapMemoryLoc& loc) { loc.readUInt4(); }, 0);
        });
        EXPECT_EQ(id, c.expect);
    }
}

TEST(tgLongMapBufferTest, CompressedBlockLayout) {
    TestTempDir dir;
    std::string path = dir.path() + "/block";
    std::vector<unsigned char> five = {1, 2, 3, 4, 5};
    tgUInt8 firstEnd = 0, secondEnd = 0;
    {
        tgLongMapFile file(tgString(path.c_str()));
        file.open('w');
        tgLongMapWindow window(file);
        tgLongMapMemoryLoc loc(&window, 6, 3);
        tgMemoryAccessor::writeCompressed(loc, five.size(), five.data());
        firstEnd = loc.offset;
        tgMemoryAccessor::writeCompressed(loc, five.size(), five.data());
        secondEnd = loc.offset;
        window.unmap();
    }
    std::string bytes = TestTempDir::read(path);
    tgUInt8 compressed;
    std::memcpy(&compressed, bytes.data() + 8, 8);
    // 8-aligned, the length word, the zlib data padded to 4.
    EXPECT_EQ(firstEnd, 8 + 8 + tgAlignUp(compressed, 4));
    EXPECT_EQ(secondEnd, tgAlignUp(firstEnd, 8) + 8 + tgAlignUp(compressed, 4));

    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    tgLongMapWindow window(file);
    tgLongMapMemoryLoc loc(&window, 6, 3);
    std::vector<unsigned char> back(5);
    tgMemoryAccessor::readCompressed(loc, back.size(), back.data());
    EXPECT_EQ(back, five);
    EXPECT_EQ(loc.offset, firstEnd);
    // A block must decode to exactly the size the caller expects.
    std::vector<unsigned char> wrong(4);
    EXPECT_EQ(errorId([&] { tgMemoryAccessor::readCompressed(loc, wrong.size(), wrong.data()); }), 254u);
}

TEST(tgLongMapBufferTest, SimpleBufferReusesCoveringBlocks) {
    tgLongMapSimpleBuffer storage;
    EXPECT_EQ(storage.getFullSize(), tgNullIndex8);
    EXPECT_EQ(storage.getMapFailedErrorId(), 64u);
    tgUInt8 size = 100, offset = 13;
    unsigned char* a = storage.map(size, 10, offset, nullptr, 1);
    EXPECT_EQ(offset, 8u);
    EXPECT_EQ(size, 112u);
    tgUInt8 size2 = 50, offset2 = 20;
    EXPECT_EQ(storage.map(size2, 8, offset2, nullptr, 1), a);
    EXPECT_EQ(offset2, 8u);
    EXPECT_EQ(storage.find(a), 0u);
    EXPECT_EQ(storage.find(8, 112), 0u);
    EXPECT_EQ(storage.find(8, 113), tgNullIndex);
    for (int i = 0; i < 9; ++i) storage.insert(nullptr, 0, 0);
    EXPECT_EQ(storage.getCount(), 10u);
    EXPECT_EQ(storage.find(a), 0u);
}

TEST(tgLongMapBufferTest, RangeRecords) {
    struct Case {
        tgInt4 type;
        tgUInt8 lower, upper;
        tgUInt8 first, second;  // stored
    } cases[] = {
        {0, 0, 7, 7, 7},      // lessThan: the upper bound twice
        {1, 3, 9, 9, 9},      // lessThanEqual
        {2, 5, 0, 5, 5},      // greaterThan: the lower bound twice
        {3, 6, 9, 6, 6},      // greaterThanEqual
        {4, 3, 9, 3, 9},      // closed
        {7, 0, ~0ull, 0, ~0ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        unsigned char bytes[24] = {};
        tgLongPackedData view(bytes, sizeof bytes);
        tgUInt8 offset = 0;
        view.writeRange(offset, c.type, c.lower, c.upper);
        EXPECT_EQ(offset, 24u);
        tgUInt8 first, second;
        std::memcpy(&first, bytes + 8, 8);
        std::memcpy(&second, bytes + 16, 8);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        offset = 0;
        tgInt4 type;
        tgUInt8 lower, upper;
        view.readRange(offset, type, lower, upper);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(lower, c.first);
        EXPECT_EQ(upper, c.second);
    }
    // Through the range type: "lessThan" with upper bound 7 is stored 7, 7.
    unsigned char bytes[24] = {};
    tgLongPackedData view(bytes, sizeof bytes);
    tgUInt8 at = 0;
    view.write(at, tgUInt8Range{0, 2, 7});
    at = 0;
    tgUInt8Range range{};
    view.read(at, range);
    EXPECT_EQ(range, (tgUInt8Range{0, 7, 7}));

    // A closed range stored upside down, read in the other byte order.
    tgReversedWriter image;
    image.u4(4);
    image.align(8);
    image.u8(9);
    image.u8(3);
    tgLongPackedData swapped(image.data().data(), image.size(), 100, 1);
    tgUInt8 offset = 0;
    tgInt4 type;
    tgUInt8 lower, upper;
    std::string text;
    EXPECT_EQ(errorId([&] { swapped.readRange(offset, type, lower, upper); }, &text), 151u);
    range = tgUInt8Range{1, 1, 1};
    offset = 0;
    EXPECT_EQ(errorId([&] { swapped.read(offset, range); }), 151u);
    EXPECT_EQ(range, (tgUInt8Range{1, 1, 1}));
    EXPECT_EQ(text, "Lower bound value is greater than the upper bound value.");
    image.data()[15] = 2;  // upper becomes 9 too
    image.data()[23] = 9;
    offset = 0;
    swapped.readRange(offset, type, lower, upper);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(lower, 2u);
    EXPECT_EQ(upper, 9u);
}

namespace {
// A table as the database writes them: its own write and size estimate.
struct FakeTable {
    std::vector<tgUInt4> values;
    void write(tgLongMapMemoryLoc& loc) {
        loc.writeUInt4(static_cast<tgUInt4>(values.size()));
        for (tgUInt4 v : values) loc.writeUInt4(v);
    }
    void read(tgLongMapMemoryLoc& loc) {
        values.resize(loc.readUInt4());
        for (tgUInt4& v : values) v = loc.readUInt4();
    }
    tgUInt8 calcDiskSize() const { return 4 + 4 * values.size(); }
};
}  // namespace

TEST(tgLongMapBufferTest, TablesWritePlainlyOrCompressed) {
    TestTempDir dir;
    FakeTable table;
    for (tgUInt4 i = 0; i < 100000; ++i) table.values.push_back(i * 3);
    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        std::string path = dir.path() + "/t" + std::to_string(level);
        tgUInt8 end;
        {
            tgLongMapFile file(tgString(path.c_str()));
            file.open('w');
            // Writers size the file ahead; a file grown access by access
            // remaps on every write.
            file.setSize(table.calcDiskSize() + 64);
            tgLongMapWindow window(file);
            tgLongMapMemoryLoc loc(&window, level, 0);
            tgMemoryAccessor::writeTbl(loc, table);
            end = loc.offset;
            window.unmap();
        }
        if (level == 0) {
            EXPECT_EQ(end, table.calcDiskSize());
        } else {
            EXPECT_LT(end, table.calcDiskSize() / 2);
        }
        FakeTable back;
        if (level == 0) {
            tgLongMapFile file(tgString(path.c_str()));
            file.open('r');
            tgLongMapWindow window(file);
            tgLongMapMemoryLoc loc(&window, 0, 0);
            back.read(loc);
        } else {
            EXPECT_EQ(readStream(path, [&](tgLongMapMemoryLoc& loc) { back.read(loc); }, 0), end);
        }
        EXPECT_TRUE(back.values == table.values);
    }
}

TEST(tgLongMapBufferTest, CopiesBetweenStorages) {
    TestTempDir dir;
    std::vector<unsigned char> bytes = pattern(300000, 11);
    std::string from = dir.path() + "/from";
    {
        tgReversedWriter w(false);
        w.raw(bytes.data(), bytes.size());
        w.save(from);
    }
    tgLongMapFile src(tgString(from.c_str()));
    src.open('r');
    tgLongMapFile dst(tgString((dir.path() + "/to").c_str()));
    dst.open('w');
    {
        tgLongMapWindow in(src), out(dst);
        tgLongMapMemoryLoc s(&in, 0, 100), d(&out, 0, 8);
        tgMemoryAccessor::memCopy(d, s, 0);
        EXPECT_EQ(s.offset, 100u);
        EXPECT_EQ(d.offset, 8u);
        tgMemoryAccessor::memCopy(d, s, 200000);
        EXPECT_EQ(s.offset, 200100u);
        EXPECT_EQ(d.offset, 200008u);
        // Past the end of the source: an error, not a short copy.
        EXPECT_EQ(errorId([&] { tgMemoryAccessor::memCopy(d, s, 200000); }), 7u);
        out.unmap();
    }
    dst.close();
    std::string copied = TestTempDir::read(dir.path() + "/to");
    ASSERT_GE(copied.size(), 200008u);
    EXPECT_EQ(0, std::memcmp(copied.data() + 8, bytes.data() + 100, 200000));
}
