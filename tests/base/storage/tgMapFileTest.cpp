// The 32-bit mapped file and its windows.
#include <gtest/gtest.h>

#include <string>

#include "../common/TestTempDir.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMapFile.h"
#include "tgMsgMatchers.h"
#include "tgReversedWriter.h"

using namespace Tesselgrid_4;

TEST(tgMapFileTest, WindowsMoveAndMap) {
    TestTempDir dir;
    std::string content(20000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i);
    tgMapFile file(tgString(dir.write("f", content).c_str()));
    tgMapFile second(tgString((dir.path() + "/g").c_str()));
    file.open('r');
    tgMapFileWindow window(file);
    tgUInt4 pos = window.move(10, 5000, 0);
    const tgUInt8 page = tgMapFile::granularity;
    EXPECT_EQ(window.getStart(), page);
    EXPECT_EQ(pos, 5000 - page);
    EXPECT_EQ(window.getRegion()[pos], static_cast<unsigned char>(5000 & 0xFF));
    EXPECT_EQ(file.getLiveMappings(), 1);
    // Inside the region: no new mapping.
    unsigned char* region = window.getRegion();
    EXPECT_EQ(window.move(4, 5002, 0), pos + 2);
    EXPECT_EQ(window.getRegion(), region);
    EXPECT_EQ(window.extend(8), window.getSize());
    // Beyond the mapped size while a mapping is live.
    tgMapFileWindow other(file);
    EXPECT_THROW_MSG(other.map(10, 30000, nullptr), tgcFileZeroSize);
    window.unmap();
    EXPECT_THROW_MSG(other.map(10, 30000, nullptr), tgcUnableToMapWindow);
    EXPECT_EQ(other.map(0, 0, nullptr), 20000u);
    EXPECT_THROW_MSG(other.setMapFile(second), tgcWindowCurrentlyMapped);
    other.unmap();
    other.setMapFile(second);
    EXPECT_EQ(other.getMapFile(), &second);
    EXPECT_EQ(file.getFirstWindow(), &window);
}

TEST(tgMapFileTest, BorrowedBytesAreNeverUnmapped) {
    TestTempDir dir;
    tgMapFile file(tgString(dir.write("f", std::string(100, 'x')).c_str()));
    file.open('r');
    unsigned char bytes[16] = {1, 2, 3};
    {
        tgMapFileWindow window(bytes, sizeof bytes, 4096, file);
        tgUInt4 pos;
        EXPECT_TRUE(window.isMapped(8, 4100, pos));
        EXPECT_EQ(pos, 4u);
        EXPECT_FALSE(window.isMapped(16, 4100, pos));
        EXPECT_EQ(window.getView().getBuffer(), bytes);
        EXPECT_EQ(window.getView().getSize(), 16u);
        EXPECT_EQ(file.getFirstWindow(), &window);
        window.reset();
        EXPECT_EQ(window.getRegion(), nullptr);
        EXPECT_EQ(window.getView().getBuffer(), nullptr);
    }
    EXPECT_EQ(file.getLiveMappings(), 0);
    EXPECT_EQ(file.getFirstWindow(), nullptr);
}

TEST(tgMapFileTest, SwapWordSetsTheFileAndItsWindows) {
    TestTempDir dir;
    tgTestImage::tgReversedWriter image;
    image.swapWord();
    image.u4(0);
    std::string path = dir.path() + "/swapped";
    image.save(path);
    tgMapFile file(tgString(path.c_str()));
    file.open('r');
    tgMapFileWindow a(file), b(file);
    a.map(8, 0, nullptr);
    tgUInt4 pos = 0;
    a.readSwapCheck(pos);
    EXPECT_EQ(pos, 4u);
    EXPECT_EQ(file.getSwap(), 1);
    EXPECT_EQ(a.getSwap(), 1);
    EXPECT_EQ(b.getSwap(), 1);
    EXPECT_THROW_MSG(
        a.readSwapCheck(pos), tgcCorruptedBaseDatabase,
        "The mapWindow cannot determine the byte-swap direction. The value 0x00000000 is an unexpected value. ");
}

TEST(tgMapFileTest, WrittenFilesGrowAndKeepTheirBytes) {
    TestTempDir dir;
    std::string path = dir.path() + "/w";
    {
        tgMapFile file(tgString(path.c_str()));
        file.open('w');
        tgMapFileWindow window(file);
        tgUInt4 pos = window.move(8, 1000, 0);
        EXPECT_EQ(file.getSize(), 1008u);
        tgUInt4 swapPos = pos;
        window.writeSwapCheck(swapPos);
        window.unmap();
        EXPECT_EQ(file.getMappableSize(), 1008u);
    }
    std::string bytes = TestTempDir::read(path);
    ASSERT_EQ(bytes.size(), 1008u);
    EXPECT_EQ(bytes.substr(1000, 4), std::string("\x67\x45\x23\x01", 4));
}
