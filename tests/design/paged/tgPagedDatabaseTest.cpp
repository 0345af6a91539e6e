// The paged database file: header round trip, refused ids and revisions,
// files of the other byte order, access modes, the registry, the free-list
// form flags, and headers and sections a damaged file may hold.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "../../common/TestTempDir.h"
#include "tgException.h"
#include "tgLongMapFile.h"
#include "tgPagedFreeListTbl.h"
#include "tgPagedTestDB.h"

using namespace Tesselgrid_4;
using tgPagedDBTest::TestDB;
using tgPagedDBTest::TestTbl;

namespace {

struct Failure {
    tgUInt4 id = tgNullIndex;
    std::string text;
};

Failure failureOf(const std::function<void()>& f)
{
    Failure r;
    try {
        f();
    } catch (const tgException& e) {
        r.id = e.getMsgId();
        r.text = (const char*)e.getMsg();
    }
    return r;
}

std::string readBytes(const std::string& path) { return TestTempDir::read(path); }

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

template <class T>
T at(const std::string& bytes, size_t offset)
{
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

template <class T>
void put(std::string& bytes, size_t offset, T v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof(T));
}

// A saved file with three images and some free space.
std::string makeSynced(const TestTempDir& dir, const char* name = "p.tg")
{
    const std::string path = dir.path() + "/" + name;
    TestDB db(path, 'w');
    db.open();
    TestTbl t(&db);
    t.create(std::string(300, 'a'));
    t.create(std::string(500, 'b'));
    t.create(std::string(40, 'c'));
    db.write(tgString(path.c_str()));  // compact: no free space yet
    t.set(0, std::string(200, 'A'));  // frees a tail: the next save syncs
    db.write(tgString(path.c_str()));
    return path;
}

}  // namespace

TEST(tgPagedDatabase, HeaderSectionsReadBack)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    tgPagedGeneration written;
    {
        TestDB db(path, 'w');
        db.open();
        db.setFlags(0x1234 | tgPagedDatabase::changedFlag);
        db.write(tgString(path.c_str()));
        written = db.getGeneration();
    }
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 168u);
    EXPECT_EQ(at<tgUInt4>(bytes, 0), 0x01234567u);
    EXPECT_EQ(at<tgUInt2>(bytes, 4), 1u);
    EXPECT_EQ(at<tgUInt2>(bytes, 6), 9u);
    EXPECT_EQ(at<tgUInt4>(bytes, 148), 0x1234u);
    EXPECT_EQ(at<tgUInt4>(bytes, 152), written.changeStamp);
    EXPECT_EQ(at<tgUInt8>(bytes, 160), written.timeStamp);

    TestDB back(path, 'r');
    back.open();
    EXPECT_EQ(back.getFlags(), 0x1234u);
    EXPECT_EQ(back.getGeneration(), written);
    EXPECT_FALSE(back.hasOldFreeListForm());
}

TEST(tgPagedDatabase, OtherKindsAndRevisionsAreRefused)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    {
        TestDB db(path, 'w');
        db.write(tgString(path.c_str()));
    }
    TestDB other(path, 'r', 2, 9);
    const Failure kind = failureOf([&] { other.open(); });
    EXPECT_EQ(kind.id, tgcDatabaseIDMismatch);
    EXPECT_EQ(kind.text, "On-Disk database ID (1) does not match expected ID (2) for a Parasitics database.");

    TestDB newer(path, 'r', 1, 10);
    const Failure rev = failureOf([&] { newer.open(); });
    EXPECT_EQ(rev.id, tgcIncompatibleDatabaseRev);
    EXPECT_EQ(rev.text, "Parasitics database revision (9) is not compatible with current revision (10).");
    EXPECT_EQ(newer.getOnDiskRevision(), 9u);
}

TEST(tgPagedDatabase, FileOfTheOtherByteOrder)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    tgPagedGeneration written;
    {
        TestDB db(path, 'w');
        db.setFlags(0x55);
        TestTbl t(&db);
        t.create("network-order image");
        db.write(tgString(path.c_str()));
        written = db.getGeneration();
    }
    // Reverse every number of the header and its table of contents.
    std::string bytes = readBytes(path);
    const auto swap4 = [&](size_t o) { put(bytes, o, __builtin_bswap32(at<tgUInt4>(bytes, o))); };
    const auto swap8 = [&](size_t o) { put(bytes, o, __builtin_bswap64(at<tgUInt8>(bytes, o))); };
    const tgUInt4 count = at<tgUInt4>(bytes, 20);
    swap4(0);
    put(bytes, 4, __builtin_bswap16(at<tgUInt2>(bytes, 4)));
    put(bytes, 6, __builtin_bswap16(at<tgUInt2>(bytes, 6)));
    swap8(8);
    swap4(16);
    swap4(20);
    for (tgUInt4 i = 0; i < 3 * count; i++)
        swap8(24 + 8 * i);
    swap4(148);
    swap4(152);
    swap8(160);
    writeBytes(path, bytes);

    TestDB db(path, 'a');
    db.open();
    EXPECT_EQ(db.getFlags(), 0x55u);
    EXPECT_EQ(db.getGeneration(), written);
    EXPECT_NE(db.getCurrentFile().getSwap(), 0);
    // A change copies the file; the copy is still read swapped until a sync
    // writes its header and free lists in this machine's order.
    TestTbl t(&db);
    t.offsets = {168};
    t.sizes = {19};
    EXPECT_EQ(t.get(0), "network-order image");
    t.create(std::string(64, 'x'));
    EXPECT_NE(db.getCurrentFile().getSwap(), 0);
    db.sync();
    EXPECT_EQ(db.getCurrentFile().getSwap(), 0);
    EXPECT_EQ(at<tgUInt4>(readBytes(db.getScratchPath().getData()), 0), 0x01234567u);
    db.write(tgString(path.c_str()));
    TestDB again(path, 'r');
    again.open();
    EXPECT_EQ(again.getCurrentFile().getSwap(), 0);
    TestTbl back(&again);
    back.offsets = t.offsets;
    back.sizes = t.sizes;
    EXPECT_EQ(back.get(0), "network-order image");
    EXPECT_EQ(back.get(1), std::string(64, 'x'));
}

TEST(tgPagedDatabase, ReadOnlyModeOnlyWhenUnchanged)
{
    TestTempDir dir;
    TestDB db(dir.path() + "/p.tg", 'w');
    db.open();
    db.setMode('r');
    EXPECT_EQ(db.getMode(), 'r');
    db.setMode('a');
    db.alloc(16);
    const Failure f = failureOf([&] { db.setMode('r'); });
    EXPECT_EQ(f.id, tgcInvalidDatabaseAccessMode);
    EXPECT_EQ(f.text, "Invalid database access mode 'r'.");
    EXPECT_EQ(db.getMode(), 'a');
}

TEST(tgPagedDatabase, WritableModeNeedsAWritableFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    {
        TestDB db(path, 'w');
        db.write(tgString(path.c_str()));
    }
    ::chmod(path.c_str(), 0444);
    TestDB db(path, 'a');
    EXPECT_EQ(failureOf([&] { db.open(); }).id, tgcFileNotWritable);
    TestDB reader(path, 'r');
    reader.open();
    EXPECT_EQ(failureOf([&] { reader.setMode('a'); }).id, tgcFileNotWritable);
}

TEST(tgPagedDatabase, RegistryReusesEmptiedSlots)
{
    TestTempDir dir;
    tgPagedDatabase::minimizeStaticVM();
    auto* a = new TestDB(dir.path() + "/a", 'w');
    auto* b = new TestDB(dir.path() + "/b", 'w');
    const tgUInt4 slotA = a->getRegistryIndex();
    EXPECT_EQ(tgPagedDatabase::dataTbl[slotA], a);
    delete a;
    EXPECT_EQ(tgPagedDatabase::numDeleted, 1u);
    TestDB c(dir.path() + "/c", 'w');
    EXPECT_EQ(c.getRegistryIndex(), slotA);
    EXPECT_EQ(tgPagedDatabase::numDeleted, 0u);
    delete b;
    tgPagedDatabase::minimizeStaticVM();
    EXPECT_NE(tgPagedDatabase::dataTbl, nullptr);
}

TEST(tgPagedDatabase, OldFreeListFormFollowsTheSections)
{
    TestTempDir dir;
    const std::string path = makeSynced(dir);
    {
        TestDB db(path, 'r');
        db.open();
        ASSERT_NE(db.getTOC().find(6), tgNullIndex);
        EXPECT_FALSE(db.hasOldFreeListForm());
    }
    // Section 7 renamed away: the lists are in the older form only.
    std::string bytes = readBytes(path);
    const tgUInt4 count = at<tgUInt4>(bytes, 20);
    for (tgUInt4 i = 0; i < count; i++) {
        if (at<tgUInt8>(bytes, 24 + 8 * i) == 7)
            put<tgUInt8>(bytes, 24 + 8 * i, 99);
    }
    writeBytes(path, bytes);
    TestDB db(path, 'r');
    db.open();
    EXPECT_TRUE(db.hasOldFreeListForm());
}

TEST(tgPagedDatabase, DamagedHeaderIsRefused)
{
    TestTempDir dir;
    const std::string good = readBytes(makeSynced(dir));
    const std::string path = dir.path() + "/bad.tg";
    const tgUInt4 count = at<tgUInt4>(good, 20);
    tgUInt4 s6 = 0;
    for (tgUInt4 i = 0; i < count; i++) {
        if (at<tgUInt8>(good, 24 + 8 * i) == 6)
            s6 = i;
    }
    const size_t offset6 = 24 + 8 * count + 8 * s6, size6 = 24 + 16 * count + 8 * s6;
    using Edit = std::function<void(std::string&)>;
    const std::pair<const char*, Edit> cases[] = {
        {"short file", [](std::string& b) { b.resize(100); }},
        {"bad byte-order mark", [](std::string& b) { put<tgUInt4>(b, 0, 0xDEADBEEF); }},
        {"six sections", [](std::string& b) { put<tgUInt4>(b, 16, 6); put<tgUInt4>(b, 20, 6); }},
        {"free lists in the header", [&](std::string& b) { put<tgUInt8>(b, offset6, 16); }},
        {"free lists past the end", [&](std::string& b) { put<tgUInt8>(b, size6, 1ull << 40); }},
    };
    for (const auto& [what, edit] : cases) {
        std::string bytes = good;
        edit(bytes);
        writeBytes(path, bytes);
        TestDB db(path, 'a');
        const Failure f = failureOf([&] {
            db.open();
            db.initFreeLists();
        });
        EXPECT_TRUE(f.id == tgcCorruptedBaseDatabase || f.id == tgcCorruptedBaseTbl) << what << ": " << f.text;
    }
}

TEST(tgPagedDatabase, MapObjectNeverPassesTheEnd)
{
    TestTempDir dir;
    const std::string path = makeSynced(dir);
    TestDB db(path, 'r');
    db.open();
    const tgUInt8 size = db.getCurrentFile().getSize();
    EXPECT_EQ(failureOf([&] { tgPagedDatabase::mapObject(db.getWindow(), 16, size - 8, 1 << 20); }).id,
              tgcUnableToMapWindow);
    EXPECT_EQ(failureOf([&] { tgPagedDatabase::mapObject(db.getWindow(), 8, ~0ull - 4, 1 << 20); }).id,
              tgcUnableToMapWindow);
    EXPECT_EQ(tgPagedDatabase::mapObject(db.getWindow(), 8, size - 8, 1 << 20) + db.getWindow().getStart(),
              size - 8);
}
