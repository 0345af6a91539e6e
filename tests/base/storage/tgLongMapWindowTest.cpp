// Windows over a storage that records every map request: when the storage is
// asked, for how much, how refused requests shrink, and the byte-order word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgFakeStorage.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemory.h"
#include "tgMemoryAccessor.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;
using tgTestStorage::tgFakeStorage;
using tgTestStorage::tgMapRequest;

namespace {

constexpr tgUInt8 MiB = 1048576;
constexpr tgUInt8 KiB = 1024;

}  // namespace

TEST(tgLongMapWindowTest, RequestSizesFollowTheStorageAndTheAccess) {
    struct Case {
        const char* what;
        tgUInt8 full;
        tgUInt8 offset;
        tgUInt8 n;
        int write;
        tgUInt8 expectSize;
    } cases[] = {
        // A read asks for the rest of the storage, never beyond its end.
        {"read 8 at 1000 of 300000", 300000, 1000, 8, 0, 299000},
        // A write into an empty storage asks for exactly the bytes written.
        {"write 8 at 1000 of empty", 0, 1000, 8, 1, 8},
        // A write into a storage sized ahead asks for up to 128 MiB.
        {"write 8 at 0 of 1 GiB", 1024 * MiB, 0, 8, 1, 128 * MiB},
        // A read bigger than a chunk asks for all of it at once.
        {"read 200 MiB at 0 of 300 MiB", 300 * MiB, 0, 200 * MiB, 0, 200 * MiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tgFakeStorage storage(c.full);
        tgLongMapWindow window(storage);
        tgUInt8 pos = window.moveToOffset(c.offset, c.n, c.write, !c.write);
        ASSERT_EQ(storage.requests.size(), 1u);
        EXPECT_EQ(storage.requests[0].size, c.expectSize);
        EXPECT_EQ(storage.requests[0].minSize, c.n);
        EXPECT_EQ(storage.requests[0].offset, c.offset);
        EXPECT_EQ(pos, 0u);
        EXPECT_EQ(window.getStart(), c.offset);
    }
}

TEST(tgLongMapWindowTest, AccessInsideTheRegionDoesNotCallTheStorage) {
    tgFakeStorage storage(MiB);
    tgLongMapWindow window(storage);
    tgLongMapMemoryLoc loc(&window);
    loc.offset = 100;
    loc.writeUInt8(42);
    loc.writeUInt4(7);
    loc.offset = 100;
    EXPECT_EQ(loc.readUInt8(), 42u);
    EXPECT_EQ(loc.readUInt4(), 7u);
    EXPECT_EQ(window.move(16, 104, 0), 4u);
    EXPECT_EQ(window.extend(8), window.getSize());
    EXPECT_EQ(storage.requests.size(), 1u);
    // Moving before the region needs a new one.
    loc.offset = 50;
    loc.readUInt4();
    EXPECT_EQ(storage.requests.size(), 2u);
    EXPECT_EQ(storage.unmaps, 1);
}

TEST(tgLongMapWindowTest, RefusedRequestsHalveThenSpendTheReserveThenFail) {
    for (bool throwing : {false, true}) {
        SCOPED_TRACE(throwing ? "storage raises its map failure" : "storage returns null");
        tgLongMapWindow::initMemBuffer();
        ASSERT_FALSE(tgLongMapWindow::isMemBufferUtilized());
        tgFakeStorage storage(1024 * MiB);
        storage.throwOnRefusal = throwing;
        storage.grant = [](const tgMapRequest&) { return false; };
        tgLongMapWindow window(storage);
        EXPECT_THROW_MSG(window.moveToOffset(0, 8, 1, 0), tgcUnableToMapFile);

        std::vector<tgUInt8> expected;
        for (tgUInt8 s = 128 * MiB; s >= 128 * KiB; s /= 2) expected.push_back(s);
        expected.insert(expected.end(), tgLongMapWindow::numMemBufBlocks, 128 * KiB);
        std::vector<tgUInt8> asked;
        for (const auto& r : storage.requests) asked.push_back(r.size);
        EXPECT_EQ(asked, expected);
        EXPECT_EQ(storage.finalReports, 1);
        EXPECT_EQ(storage.reportedSize, 128 * KiB);
        EXPECT_FALSE(tgLongMapWindow::hasMemBuffer());
        EXPECT_TRUE(tgLongMapWindow::isMemBufferUtilized());
        tgLongMapWindow::refillMemBuffer();
        EXPECT_FALSE(tgLongMapWindow::isMemBufferUtilized());
    }
}

TEST(tgLongMapWindowTest, HalvingStopsAtTheFirstGrantedSize) {
    tgFakeStorage storage(1024 * MiB);
    storage.grant = [](const tgMapRequest& r) { return r.size <= 32 * MiB; };
    tgLongMapWindow window(storage);
    window.moveToOffset(4096, 8, 1, 0);
    ASSERT_EQ(storage.requests.size(), 3u);
    EXPECT_EQ(storage.requests[2].size, 32 * MiB);
    EXPECT_EQ(window.getSize(), 32 * MiB);
    EXPECT_EQ(window.getStart(), 4096u);
}

TEST(tgLongMapWindowTest, AllBytesOrPartOfThem) {
    tgLongMapWindow::initMemBuffer();
    tgFakeStorage storage(1024 * MiB);
    storage.grant = [](const tgMapRequest& r) { return r.size <= 256 * KiB; };
    tgLongMapWindow window(storage);
    // May come back short: halving continues below the bytes asked for.
    tgUInt8 available = 0;
    window.moveToOffset(0, MiB, available, 0, 1);
    EXPECT_EQ(available, 256 * KiB);
    EXPECT_EQ(storage.requests.back().minSize, 256 * KiB);
    // Must hold all bytes: never halves below them, so the storage's final
    // error comes after the reserve.
    storage.requests.clear();
    EXPECT_THROW_MSG(window.moveToOffset(8 * MiB, MiB, 0, 1), tgcUnableToMapFile);
    EXPECT_EQ(storage.requests.front().size, 128 * MiB);
    for (const auto& r : storage.requests) EXPECT_GE(r.size, MiB);
    tgLongMapWindow::refillMemBuffer();
}

TEST(tgLongMapWindowTest, ReadsPastTheEndRaiseBaseError7WithoutMapping) {
    tgFakeStorage storage(1000);
    tgLongMapWindow window(storage);
    struct Case {
        tgUInt8 offset, n;
    } cases[] = {{996, 8}, {1000, 1}, {5000, 4}, {1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_THROW_MSG(window.moveToOffset(c.offset, c.n, 0, 1), tgcUnableToMapWindow);
    }
    EXPECT_TRUE(storage.requests.empty());
    tgUInt8 available = 99;
    EXPECT_THROW_MSG(window.moveToOffset(1000, 8, available, 0, 1), tgcUnableToMapWindow);
    EXPECT_EQ(available, 0u);
}

TEST(tgLongMapWindowTest, StorageErrorsOtherThanItsMapFailurePassThrough) {
    tgFakeStorage storage(MiB);
    storage.grant = [](const tgMapRequest&) -> bool { throw tgError(tgcFileZeroSize, "other"); };
    tgLongMapWindow window(storage);
    EXPECT_THROW_MSG(window.moveToOffset(0, 8, 1, 0), tgcFileZeroSize);
    EXPECT_EQ(storage.requests.size(), 1u);
}

TEST(tgLongMapWindowTest, StorageChangeAndExtend) {
    tgFakeStorage a(MiB), b(MiB);
    tgLongMapWindow window(a);
    window.map(64, 0, nullptr, 1);
    EXPECT_THROW_MSG(window.setMapStorage(b), tgcWindowCurrentlyMapped);
    EXPECT_EQ(window.getStorage(), &a);
    EXPECT_EQ(window.extend(32), 64u);
    EXPECT_EQ(a.requests.size(), 1u);
    EXPECT_EQ(window.extend(128), 128u);
    EXPECT_EQ(window.extendTo(512), 512u);
    window.unmap();
    b.setSwap(1);
    window.setMapStorage(b);
    EXPECT_EQ(window.getStorage(), &b);
    EXPECT_EQ(window.getSwap(), 1);
    EXPECT_EQ(a.getFirstWindow(), nullptr);
    EXPECT_EQ(b.getFirstWindow(), &window);
}

TEST(tgLongMapWindowTest, SwapWordDecidesTheByteOrder) {
    struct Case {
        unsigned char bytes[4];
        int expectSwap;  // -1: base error 253
        const char* value;
    } cases[] = {
        {{0x01, 0x23, 0x45, 0x67}, 1, nullptr},  // written big-endian
        {{0x67, 0x45, 0x23, 0x01}, 0, nullptr},  // written on this host
        {{0x00, 0x00, 0x00, 0x00}, -1, "0x00000000"},
        {{0x01, 0x23, 0x45, 0x68}, -1, "0x68452301"},
    };
    for (const Case& c : cases) {
        tgLongMapSimpleBuffer storage;
        tgLongMapWindow window(storage), other(storage);
        storage.setSwap(c.expectSwap == 0 ? 1 : 0);  // the check must change it
        tgLongMapMemoryLoc loc(&window);
        std::memcpy(loc.ensureWrite(4), c.bytes, 4);
        if (c.expectSwap < 0) {
            EXPECT_THROW_MSG(tgMemoryAccessor::readSwapCheck(loc), tgcCorruptedBaseDatabase,
                             std::string("The long mapWindow cannot determine the byte-swap direction. The value ") +
                                 c.value + " is an unexpected value. ");
            EXPECT_EQ(loc.offset, 0u);
            continue;
        }
        tgMemoryAccessor::readSwapCheck(loc);
        EXPECT_EQ(loc.offset, 4u);
        EXPECT_EQ(storage.getSwap(), c.expectSwap);
        EXPECT_EQ(window.getSwap(), c.expectSwap);
        EXPECT_EQ(other.getSwap(), c.expectSwap);
    }
}

TEST(tgLongMapWindowTest, SwapWordWrittenHereReadsUnswapped) {
    tgLongMapSimpleBuffer storage;
    tgLongMapWindow window(storage);
    tgLongMapMemoryLoc loc(&window, 0, 4);
    tgMemoryAccessor::writeSwapCheck(loc);
    EXPECT_EQ(loc.offset, 8u);
    const unsigned char* p = window.getRegion() + (4 - window.getStart());
    EXPECT_EQ(std::vector<unsigned char>(p, p + 4), (std::vector<unsigned char>{0x67, 0x45, 0x23, 0x01}));
    loc.offset = 4;
    storage.setSwap(1);
    tgMemoryAccessor::readSwapCheck(loc);
    EXPECT_EQ(storage.getSwap(), 0);
}

TEST(tgLongMapWindowTest, SwappedValuesAreReversedOnRead) {
    tgLongMapSimpleBuffer storage;
    tgLongMapWindow window(storage);
    tgLongMapMemoryLoc loc(&window);
    loc.writeUInt2(0x0102);
    loc.writeUInt4(0x01020304);
    loc.align(8);
    loc.writeUInt8(0x0102030405060708ull);
    storage.setSwap(1);
    loc.offset = 0;
    EXPECT_EQ(loc.readUInt2(), 0x0201);
    EXPECT_EQ(loc.readUInt4(), 0x04030201u);
    loc.align(8);
    EXPECT_EQ(loc.readUInt8(), 0x0807060504030201ull);
}

namespace {
// Fails the large blocks a window asks for, not the small ones an error needs.
bool failLargeBlocks(size_t size) { return size >= 65536; }
}  // namespace

TEST(tgLongMapWindowTest, ExhaustedMemoryBufferEndsWithMemoryError64) {
    tgMemoryErrorFactory::init();
    tgLongMapWindow::initMemBuffer();
    tgLongMapSimpleBuffer storage;
    tgLongMapWindow window(storage);
    struct HookGuard {
        HookGuard() { tgMemory::setFailHook(failLargeBlocks); }
        ~HookGuard() { tgMemory::setFailHook(nullptr); }
    };
    tgTest::tgThrown thrown;
    {
        HookGuard guard;
        thrown = tgTest::tgCatch([&] { window.moveToOffset(0, 8, 1, 0); });
    }
    EXPECT_THAT(thrown, tgTest::IsMsg(tgcMemoryAllocFailed));
    EXPECT_TRUE(tgLongMapWindow::isMemBufferUtilized());
    EXPECT_FALSE(tgLongMapWindow::hasMemBuffer());
}
