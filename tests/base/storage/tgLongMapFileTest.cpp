// Mapped and buffered file storages on real files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../common/TestTempDir.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;

namespace {

std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 3);
    return s;
}

const tgUInt8 page = tgLongMapFile::granularity;

}  // namespace

TEST(tgLongMapFileTest, RegionsArePageAlignedAndCutAtTheEndOfTheFile) {
    TestTempDir dir;
    struct Case {
        size_t fileSize;
        tgUInt8 size, offset;
        tgUInt8 expectStart, expectLength;
    } cases[] = {
        {20000, 10, 5000, page, page},         // one page
        {6000, 10, 5000, page, 6000 - page},   // cut at the end of the file
        {20000, 0, 5000, page, 20000 - page},  // size 0: to the end
        {20000, 0, 0, 0, 20000},
        {3 * page, page, page, page, page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        tgLongMapFile file(tgString(dir.write("f", pattern(c.fileSize)).c_str()));
        file.open('r');
        tgUInt8 size = c.size;
        tgFileOffset offset = c.offset;
        unsigned char* r = file.map(size, c.size, offset, nullptr, 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(offset, c.expectStart);
        EXPECT_EQ(size, c.expectLength);
        EXPECT_EQ(r[c.offset - offset], static_cast<unsigned char>(c.offset * 7 + 3));
        EXPECT_EQ(file.getLiveMappings(), 1);
        file.unmap(r, size);
        EXPECT_EQ(file.getLiveMappings(), 0);
    }
}

TEST(tgLongMapFileTest, GrowingAndTheLiveMappedSize) {
    TestTempDir dir;
    std::string path = dir.write("f", pattern(100));
    for (char mode : {'r', 'w', 'a'}) {
        SCOPED_TRACE(mode);
        if (mode != 'a') dir.write("f", pattern(100));
        tgLongMapFile file(tgString(path.c_str()));
        file.open(mode);
        tgUInt8 fileSize = file.getSize();
        tgUInt8 size = 10;
        tgFileOffset offset = fileSize + 50;
        if (mode == 'r') {
            // A file that cannot grow has nothing there.
            EXPECT_THROW_MSG(file.map(size, 10, offset, nullptr, 1), tgcUnableToMapWindow,
                             "Unable to map a window on an unmapped part of file '" + path + "'.");
        } else {
            // A writer's file grows to the end of the region first.
            unsigned char* r = file.map(size, 10, offset, nullptr, 1);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(file.getSize(), fileSize + 60);
            EXPECT_EQ(file.getMappableSize(), fileSize + 60);
            file.unmap(r, size);
            fileSize += 60;
        }
        // With a mapping live, the mapped size is fixed.
        tgUInt8 s1 = 8;
        tgFileOffset o1 = 0;
        unsigned char* live = file.map(s1, 8, o1, nullptr, 1);
        tgUInt8 s2 = 8;
        tgFileOffset o2 = fileSize;
        EXPECT_THROW_MSG(file.map(s2, 8, o2, nullptr, 1), tgcFileZeroSize, "File '" + path + "' has zero size.");
        EXPECT_EQ(file.getMappableSize(), fileSize);
        file.unmap(live, s1);
        // After the last region the current size counts again.
        EXPECT_EQ(file.getMappableSize(), file.getSize());
    }
}

TEST(tgLongMapFileTest, WritesReachTheFileThroughAWindow) {
    // Regions given back are written to disk one by one, or left to the
    // page cache for the owner's flush: the file holds the bytes either way.
    for (bool sync : {true, false}) {
        TestTempDir dir;
        std::string path = dir.path() + "/w";
        {
            tgLongMapFile file(tgString(path.c_str()));
            file.setSyncOnUnmap(sync);
            file.open('w');
            tgLongMapWindow window(file);
            tgLongMapMemoryLoc loc(&window, 0, 1000);
            loc.writeUInt8(0x1122334455667788ull);
            EXPECT_EQ(file.getSize(), 1008u);
            window.unmap();
            file.close();
        }
        std::string bytes = TestTempDir::read(path);
        ASSERT_EQ(bytes.size(), 1008u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1000]), 0x88);
    }
}

TEST(tgLongMapFileTest, ModeAndSizeErrorsNameTheFile) {
    TestTempDir dir;
    std::string path = dir.write("f", pattern(100));
    tgLongMapFile file(tgString(path.c_str()));
    tgUInt8 size = 10;
    tgFileOffset offset = 0;
    std::string text;
    EXPECT_THROW_MSG(file.map(size, 10, offset, nullptr, 1), tgcInvalidFileAccessMode, "Invalid file access mode 'u'.");
    file.open('r');
    EXPECT_THROW_MSG(file.setSize(10), tgcUnableToTruncateFile,
                     ::testing::StartsWith("Unable to truncate file '" + path + "' to size 10. OS error code: '"));
    EXPECT_EQ(file.getMapFailedErrorId(), 176u);
    EXPECT_THROW_MSG(file.reportMapFailedError(4096), tgcUnableToMapFile,
                     "Unable to map file '" + path + "' into memory. Failed to memory-map 4096 bytes..");
}

TEST(tgLongMapFileTest, BorrowedDescriptorStaysOpen) {
    TestTempDir dir;
    tgFile owner(tgString(dir.write("f", pattern(5000)).c_str()));
    owner.open('r');
    int fd = owner.getDescriptor();
    {
        tgLongMapFile borrowed(&owner);
        EXPECT_EQ(borrowed.getMode(), 'r');
        tgLongMapWindow window(borrowed);
        tgLongMapMemoryLoc loc(&window, 0, 4);
        EXPECT_EQ(loc.readUInt1(), static_cast<unsigned char>(4 * 7 + 3));
    }
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
    EXPECT_TRUE(owner.isOpen());
}

TEST(tgLongMapFileTest, BufferedRegionsAreEightAligned) {
    TestTempDir dir;
    struct Case {
        size_t fileSize;
        tgUInt8 size, offset, expectStart, expectLength;
    } cases[] = {
        {100, 10, 13, 8, 16},
        {20, 10, 10, 8, 12},  // cut at the end of the file
        {100, 0, 13, 8, 92},  // size 0: to the end
    };
    for (const Case& c : cases) {
        tgLongMapBufferedReadFile file(tgString(dir.write("b", pattern(c.fileSize)).c_str()));
        file.open('r');
        tgUInt8 size = c.size;
        tgFileOffset offset = c.offset;
        unsigned char* r = file.map(size, c.size, offset, nullptr, 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(offset, c.expectStart);
        EXPECT_EQ(size, c.expectLength);
        EXPECT_EQ(r[c.offset - c.expectStart], static_cast<unsigned char>(c.offset * 7 + 3));
        file.unmap(r, size);
    }
}

// A window offers its whole chunk; a buffered file reads only what is needed
// plus a bounded read-ahead, so opening a large database does not read it.
TEST(tgLongMapFileTest, BufferedReadsAreBoundedByTheReadAhead) {
    TestTempDir dir;
    const tgUInt8 ahead = tgLongMapBufferedReadFile::readAheadSize;
    std::string bytes = pattern(3 * ahead + 100);
    tgLongMapBufferedReadFile file(tgString(dir.write("b", bytes).c_str()));
    file.open('r');
    struct Case {
        tgUInt8 offered, needed, expectLength;
    } cases[] = {
        {bytes.size() - 8, 16, ahead},              // small need: read-ahead only
        {bytes.size() - 8, 2 * ahead, 2 * ahead},   // a large item is read whole
        {ahead / 2, 16, ahead / 2},                 // below the bound: as asked
    };
    for (const Case& c : cases) {
        tgUInt8 size = c.offered;
        tgFileOffset offset = 8;
        unsigned char* r = file.map(size, c.needed, offset, nullptr, 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(size, c.expectLength);
        EXPECT_EQ(r[size - 1], static_cast<unsigned char>(bytes[8 + size - 1]));
        file.unmap(r, size);
    }
}

TEST(tgLongMapFileTest, BufferedReadsReuseTheBufferOneRegionAtATime) {
    TestTempDir dir;
    std::string bytes = pattern(300000);
    tgLongMapBufferedReadFile file(tgString(dir.write("b", bytes).c_str()));
    file.open('r');
    tgUInt8 s1 = 16;
    tgFileOffset o1 = 0;
    unsigned char* first = file.map(s1, 16, o1, nullptr, 1);
    file.unmap(first, s1);
    tgUInt8 s2 = 16;
    tgFileOffset o2 = 200000;
    unsigned char* second = file.map(s2, 16, o2, nullptr, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second[0], static_cast<unsigned char>(bytes[200000]));

    // A second live region gets a block of its own; the first keeps its bytes.
    tgUInt8 s3 = 16;
    tgFileOffset o3 = 64;
    unsigned char* third = file.map(s3, 16, o3, nullptr, 1);
    EXPECT_NE(third, second);
    EXPECT_EQ(second[0], static_cast<unsigned char>(bytes[200000]));
    EXPECT_EQ(third[0], static_cast<unsigned char>(bytes[64]));
    EXPECT_EQ(file.getLiveMappings(), 2);
    file.unmap(third, s3);
    file.unmap(second, s2);
    EXPECT_EQ(file.getLiveMappings(), 0);
}

TEST(tgLongMapFileTest, SharedBufferServesOneLiveRegion) {
    TestTempDir dir;
    std::string bytes = pattern(1000);
    tgLongMapBufferedReadFile a(tgString(dir.write("a", bytes).c_str()));
    tgLongMapBufferedReadFile b(tgString(dir.write("b", bytes).c_str()));
    a.open('r');
    b.open('r');
    a.setSharedBuffer(1);
    b.setSharedBuffer(1);
    tgLongMapFile::s_readCount = 1;
    tgUInt8 sa = 0, sb = 0;
    tgFileOffset oa = 0, ob = 8;
    unsigned char* ra = a.map(sa, 0, oa, nullptr, 1);
    unsigned char* rb = b.map(sb, 0, ob, nullptr, 1);
    // Size 0 reads to the end of the file, also at offset 0.
    EXPECT_EQ(sa, 1000u);
    EXPECT_EQ(ra, tgLongMapBufferedReadFile::s_staticBuffer);
    EXPECT_NE(rb, ra);
    EXPECT_EQ(ra[8], rb[0]);
    a.unmap(ra, sa);
    b.unmap(rb, sb);
    rb = b.map(sb, 0, ob, nullptr, 1);
    EXPECT_EQ(rb, tgLongMapBufferedReadFile::s_staticBuffer);
    b.unmap(rb, sb);
    tgLongMapFile::s_readCount = 0;
}

TEST(tgLongMapFileTest, TruncatedFilesRaiseBaseError7) {
    TestTempDir dir;
    std::string path = dir.write("t", pattern(10000));
    // Buffered: the size was taken before the file shrank.
    tgLongMapBufferedReadFile buffered(tgString(path.c_str()));
    buffered.open('r');
    ASSERT_EQ(truncate(path.c_str(), 5000), 0);
    tgUInt8 size = 64;
    tgFileOffset offset = 8000;
    EXPECT_THROW_MSG(buffered.map(size, 64, offset, nullptr, 1), tgcUnableToMapWindow);
    EXPECT_EQ(buffered.getLiveMappings(), 0);
    size = 64;
    offset = 20000;
    EXPECT_THROW_MSG(buffered.map(size, 64, offset, nullptr, 1), tgcUnableToMapWindow);

    // Mapped: a read through a window never maps or touches past the end.
    tgLongMapFile mapped(tgString(path.c_str()));
    mapped.open('r');
    tgLongMapWindow window(mapped);
    tgLongMapMemoryLoc loc(&window, 0, 4996);
    EXPECT_THROW_MSG(loc.readUInt8(), tgcUnableToMapWindow);
    loc.offset = 4992;
    tgUInt8 expected;
    std::memcpy(&expected, pattern(5000).data() + 4992, 8);
    EXPECT_EQ(loc.readUInt8(), expected);
}
