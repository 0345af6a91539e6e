// The database file: the layout a save writes, reading it back whole or
// table by table on first use, saves of partially loaded databases, and
// damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFeatureTestDB.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgLongMapWindow.h"
#include "tgMemory.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgColumnTestUtil.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgTestDatabase.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void putBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The table of contents of a database file of this host's byte order (the
// items of a whole-compressed file are places in its stream).
tgDiskTOC readTOC(const std::string& path)
{
    tgDiskTOC toc;
    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    {
        tgLongMapWindow window(file);
        tgLongMapMemoryLoc loc(&window, 0, 8);
        toc.read(loc, false);
    }
    file.close();
    return toc;
}

std::vector<tgUInt8> tocIds(const tgDiskTOC& toc)
{
    std::vector<tgUInt8> ids;
    for (tgUInt4 i = 0; i < toc.getCount(); i++)
        ids.push_back(toc.getId(i));
    return ids;
}

// Pseudo-random values that do not compress.
tgUInt8 noise(tgUInt8 i)
{
    tgUInt8 x = i * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 32);
}

// n entries in every table of the kind; random values make a file that
// compression cannot shrink much.
void fill(FileDB& db, tgUInt4 n, bool random)
{
    ItemTbl* items = db.items();
    auto* longs = db.tbl<LongIndexTbl>(1);
    auto* bits = db.tbl<BitTbl>(2);
    auto* words = db.tbl<WordsTbl>(3);
    auto* doubles = db.tbl<DoubleTbl>(4);
    auto* texts = db.tbl<TextTbl>(5);
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 v = random ? noise(i) : i;
        items->create(i % 3, tgInt4(v));
        if (i % 5 == 0)
            items->setFlags(i, items->getFlags(i) | tgDataTbl::hasPropsFlag);
        longs->column.set(longs->alloc(), v % 7 ? v : tgNullIndex8);
        bits->column.set(bits->alloc(), v % 3 == 1);
        const tgUInt4 w[3] = {tgUInt4(v), 0x01020304u, tgUInt4(v >> 32)};
        words->column.set(words->alloc(), w, i % 4);
        doubles->column[doubles->alloc()] = double(v) * 0.5;
        const tgUInt4 t = texts->alloc();
        if (i % 2)
            texts->column.set(t, tgString(i % 4 == 1 ? "net" : "a longer text value"));
    }
    if (n > 3)
        items->destroy(2);
    db.createStringTbl()->add("stored string");
}

// fill, then a save at path.
void saveFilled(FileDB& db, const std::string& path, tgUInt4 n, bool random)
{
    fill(db, n, random);
    db.save(tgString(path.c_str()));
}

void expectSame(FileDB& a, FileDB& b)
{
    ItemTbl* x = a.items();
    ItemTbl* y = b.items();
    ASSERT_EQ(x->getNumUsed(), y->getNumUsed());
    ASSERT_EQ(x->getNumDeleted(), y->getNumDeleted());
    for (tgUInt4 i = 0; i < x->getNumUsed(); i++) {
        ASSERT_EQ(x->getFlags(i), y->getFlags(i)) << i;
        if (!x->isDeleted(i)) {
            ASSERT_EQ(x->value[i], y->value[i]) << i;
            ASSERT_EQ(x->kind.get(i), y->kind.get(i)) << i;
        }
    }
    for (tgUInt4 k = 0; k < 2; k++) {
        ASSERT_EQ(x->getSubTbl(k) != nullptr, y->getSubTbl(k) != nullptr);
        if (x->getSubTbl(k)) {
            EXPECT_EQ(x->getSubTbl(k)->getNumUsed(), y->getSubTbl(k)->getNumUsed());
        }
    }
    auto* l1 = a.tbl<LongIndexTbl>(1);
    auto* l2 = b.tbl<LongIndexTbl>(1);
    auto* b1 = a.tbl<BitTbl>(2);
    auto* b2 = b.tbl<BitTbl>(2);
    auto* w1 = a.tbl<WordsTbl>(3);
    auto* w2 = b.tbl<WordsTbl>(3);
    auto* d1 = a.tbl<DoubleTbl>(4);
    auto* d2 = b.tbl<DoubleTbl>(4);
    auto* t1 = a.tbl<TextTbl>(5);
    auto* t2 = b.tbl<TextTbl>(5);
    ASSERT_EQ(l1->getNumUsed(), l2->getNumUsed());
    for (tgUInt4 i = 0; i < l1->getNumUsed(); i++) {
        ASSERT_EQ(l1->column.get(i), l2->column.get(i)) << i;
        ASSERT_EQ(b1->column.get(i), b2->column.get(i)) << i;
        tgArray<tgUInt4> p, q;
        w1->column.get(i, p);
        w2->column.get(i, q);
        ASSERT_TRUE(p == q) << i;
        ASSERT_EQ(d1->column[i], d2->column[i]) << i;
        const char* s1 = t1->column.get(i);
        const char* s2 = t2->column.get(i);
        ASSERT_EQ(s1 == nullptr, s2 == nullptr) << i;
        if (s1) {
            ASSERT_STREQ(s1, s2);
        }
    }
    ASSERT_LT(b.createStringTbl()->find("stored string"), tgUInt8(tgStringTbl::firstNoneRef));
}

tgUInt4 msgOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const tgException& e) {
        return e.getMsgId();
    }
    return 0;
}

// A kind's row of the data-type map, put back as it was however the test
// ends, so that later cases of the same process see the row the kind set.
class DataTypeRowGuard {
public:
    explicit DataTypeRowGuard(tgUInt4 type) : row(tgDatabase::dtIndexMap[type]) { std::copy(row, row + n, saved); }
    ~DataTypeRowGuard() { std::copy(saved, saved + n, row); }
    tgUInt4* const row;

private:
    static constexpr tgUInt4 n = tgDatabase::numBaseDataTypes;
    tgUInt4 saved[n];
};

// Every test registers the test table types and writes its files into a
// fresh directory of its own.
class tgDatabaseFile : public ::testing::Test {
protected:
    void SetUp() override { registerTestTypes(); }

    TempDir dir;
};

}  // namespace

// An empty database: the header items in their order, the end marker, and
// the file cut right after it; reading it back gives the same state.
TEST_F(tgDatabaseFile, EmptyDatabaseLayout)
{
    const std::string path = dir.file("empty.db");
    for (bool withStrings : {false, true}) {
        SCOPED_TRACE(withStrings);
        FileDB db('w');
        db.setTimeStamp(77);
        if (withStrings)
            db.createStringTbl()->add("x");
        db.save(tgString(path.c_str()));
        EXPECT_EQ(db.getMode(), 'a');
        EXPECT_FALSE(db.isModified());
        const tgDiskTOC toc = readTOC(path);
        std::vector<tgUInt8> want = {1, 42, 28, 29, 4, 5, 25, 6, 37, 7, 31};
        if (withStrings)
            want.push_back(10);
        want.push_back(40);
        EXPECT_EQ(tocIds(toc), want);
        const tgUInt4 end = toc.find(40);
        EXPECT_EQ(fileBytes(path).size(), toc.getOffset(end) + 4);
        EXPECT_EQ(toc.getOffset(toc.find(37)), tgNullIndex8);

        FileDB back('r');
        back.open(tgString(path.c_str()));
        EXPECT_EQ(back.getTimeStamp(), 77u);
        EXPECT_EQ(back.getSchemaRevOnDisk(), 3u);
        EXPECT_EQ(back.getLastSaveTime(), db.getLastSaveTime());
        EXPECT_EQ(back.getCreateTime(), db.getCreateTime());
        EXPECT_EQ(back.getNumSlots(), db.getNumSlots());
        EXPECT_FALSE(back.isPartiallyLoaded());
        EXPECT_EQ(back.getReadFile(), nullptr);
    }
}

// Compressed schema 1 only for small whole saves; schema 0 above the limit.
TEST_F(tgDatabaseFile, CompressedSchemaChoice)
{
    struct Case {
        tgUInt4 entries;
        int level;
        tgUInt4 schema;
        tgUInt2 rev;
    } cases[] = {{10, 0, 0, 3}, {10, 6, 1, 4}, {30000, 6, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        SCOPED_TRACE(c.level);
        const std::string path = dir.file(("z" + std::to_string(c.entries) + "_" + std::to_string(c.level)).c_str());
        FileDB db('w');
        db.setCompressionLevel(c.level);
        fill(db, c.entries, true);
        tgUInt8 size = 0, header = 0;
        db.preWrite(tgString(path.c_str()), size, header);
        db.postWrite();
        EXPECT_EQ(size <= tgDatabase::wholeCompressLimit, c.entries == 10);
        db.save(tgString(path.c_str()));
        EXPECT_EQ(db.getFileCompressionLevel(), tgUInt4(c.level));
        FileDB back('r');
        back.open(tgString(path.c_str()));
        EXPECT_EQ(back.getCompressionWord() & 0xFF, c.schema);
        EXPECT_EQ((back.getCompressionWord() >> 8) & 0xFF, tgUInt4(c.level));
        EXPECT_EQ(back.getSchemaRevOnDisk(), c.rev);
        expectSame(db, back);
    }
}

// Every table type through a save and a read: plain, small compressed
// (schema 1) and large compressed (schema 0); read whole or table by table.
TEST_F(tgDatabaseFile, RoundTrips)
{
    struct Case {
        const char* name;
        int level;
        tgUInt4 entries;
        bool lazy;  // the file is large enough to stay open
    } cases[] = {
        {"plain small", 0, 40, false},     {"plain large", 0, 20000, true},
        {"schema 1", 6, 40, false},        {"schema 0 large", 6, 30000, true},
        {"schema 0 small read", 1, 9000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        FileDB db('w');
        db.setCompressionLevel(c.level);
        saveFilled(db, path, c.entries, true);
        const bool large = fileBytes(path).size() > tgDatabase::wholeReadLimit;
        EXPECT_EQ(large, c.lazy);

        FileDB back('r');
        back.open(tgString(path.c_str()));
        EXPECT_EQ(back.isPartiallyLoaded(), c.lazy);
        EXPECT_EQ(back.getReadFile() != nullptr, c.lazy);
        // A lazily opened database has made no table yet.
        EXPECT_EQ(back.allocated, c.lazy ? 0u : 6u);
        if (c.lazy) {
            EXPECT_TRUE(back.isOnDisk(4));
            auto* d = back.tbl<DoubleTbl>(4);
            EXPECT_EQ(back.allocated, 1u);
            EXPECT_EQ(d->column[7], double(noise(7)) * 0.5);
            EXPECT_EQ(d->getTblFlags() & tgDataTbl::readPendingTblFlag, 0u);
            // Read without examining the file: everything at open.
            FileDB whole('r');
            whole.setFlags2(whole.getFlags2() | tgDatabase::readBlindFlag);
            whole.open(tgString(path.c_str()));
            EXPECT_FALSE(whole.isPartiallyLoaded());
            EXPECT_EQ(whole.allocated, 6u);
            expectSame(db, whole);
        }
        expectSame(db, back);
    }
}

// A partially loaded database: saved as a copy, its unloaded tables are
// copied byte for byte; saved over its own file, it is read fully first.
TEST_F(tgDatabaseFile, PartialDatabaseSaves)
{
    const std::string path = dir.file("big.db");
    const std::string copy = dir.file("copy.db");
    FileDB db('w');
    saveFilled(db, path, 20000, true);

    FileDB lazy('a');
    lazy.open(tgString(path.c_str()));
    ASSERT_TRUE(lazy.isPartiallyLoaded());
    lazy.tbl<DoubleTbl>(4)->column[3] = 1.5;
    lazy.save(tgString(copy.c_str()), 0);
    EXPECT_TRUE(lazy.isPartiallyLoaded());
    const tgDiskTOC a = readTOC(path);
    const tgDiskTOC b = readTOC(copy);
    const std::vector<unsigned char> fa = fileBytes(path), fb = fileBytes(copy);
    for (tgUInt8 id : {12ull, 13ull, 14ull, 15ull, 17ull}) {
        SCOPED_TRACE(id);
        const tgUInt4 pa = a.find(id), pb = b.find(id);
        ASSERT_NE(pa, tgNullIndex);
        ASSERT_NE(pb, tgNullIndex);
        ASSERT_EQ(a.getSize(pa), b.getSize(pb));
        EXPECT_TRUE(std::equal(fa.begin() + a.getOffset(pa), fa.begin() + a.getOffset(pa) + a.getSize(pa),
                               fb.begin() + b.getOffset(pb)));
    }
    EXPECT_EQ(lazy.allocated, 1u);

    // Over its own file: every table comes into memory before the file is
    // replaced, and the saved file holds them all.
    lazy.save(tgString(path.c_str()));
    EXPECT_FALSE(lazy.isPartiallyLoaded());
    EXPECT_EQ(lazy.allocated, 6u);
    FileDB back('r');
    back.open(tgString(path.c_str()));
    EXPECT_EQ(back.tbl<DoubleTbl>(4)->column[3], 1.5);
    db.tbl<DoubleTbl>(4)->column[3] = 1.5;
    expectSame(db, back);
}

// Saving and opening again and again keeps the database table in its slot.
TEST_F(tgDatabaseFile, ReopenKeepsDatabaseTableSlot)
{
    const std::string path = dir.file("db");
    tgUInt4 slots = 0, slot = 0;
    for (int round = 0; round < 4; round++) {
        FileDB db('a');
        db.open(tgString(path.c_str()));
        fill(db, 3, false);
        db.doGetDatabaseTbl();
        if (round == 0) {
            slots = db.getNumSlots();
            slot = db.getDatabaseTblSlot();
        }
        EXPECT_EQ(db.getNumSlots(), slots);
        EXPECT_EQ(db.getDatabaseTblSlot(), slot);
        EXPECT_EQ(db.getDataTblMap().getNumUsed() - db.getDataTblMap().getNumFree(), 1u);
        db.save(tgString(path.c_str()));
    }
}

// A save that cannot complete leaves the old file as it was: the file size
// limit plays the full disk, which must give the write error, not a fault.
TEST_F(tgDatabaseFile, FailedSaveKeepsOldFile)
{
    const std::string path = dir.file("db");
    {
        FileDB db('w');
        saveFilled(db, path, 10, false);
    }
    const std::vector<unsigned char> before = fileBytes(path);
    FileDB big('w');
    fill(big, 30000, true);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit lim = old;
    lim.rlim_cur = 65536;
    setrlimit(RLIMIT_FSIZE, &lim);
    const tgUInt4 id = msgOf([&] { big.save(tgString(path.c_str())); });
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(id, 179u);
    EXPECT_TRUE(big.isModified());
    EXPECT_EQ(big.getMode(), 'w');
    EXPECT_EQ(fileBytes(path), before);
    // Nothing but the database is left in the directory.
    FileDB back('r');
    back.open(tgString(path.c_str()));
    EXPECT_EQ(back.items()->getNumUsed(), 10u);
}

// Damaged files give the base errors and never crash.
TEST_F(tgDatabaseFile, DamagedFiles)
{
    const std::string good = dir.file("good");
    const std::string goodZ = dir.file("goodZ");
    {
        FileDB db('w');
        saveFilled(db, good, 200, true);
        db.setCompressionLevel(6);
        db.save(tgString(goodZ.c_str()), 0);
    }
    const std::vector<unsigned char> plain = fileBytes(good);
    const std::vector<unsigned char> z = fileBytes(goodZ);
    const tgDiskTOC toc = readTOC(good);
    const tgUInt8 mapAt = toc.getOffset(toc.find(1)) + toc.getOffset(toc.find(7));
    const tgUInt8 tblAt = toc.getOffset(toc.find(16));

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        tgUInt4 msgId;
    };
    std::vector<Case> cases;
    auto edit = [](std::vector<unsigned char> b, size_t at, std::vector<unsigned char> v) {
        for (size_t i = 0; i < v.size() && at + i < b.size(); i++)
            b[at + i] = v[i];
        return b;
    };
    cases.push_back({"truncated before end marker", {plain.begin(), plain.end() - 3}, 131});
    cases.push_back({"truncated in the middle", {plain.begin(), plain.begin() + plain.size() / 2}, 131});
    cases.push_back({"truncated header", {plain.begin(), plain.begin() + 40}, 131});
    cases.push_back({"wrong swap word", edit(plain, 0, {0x11, 0x22, 0x33, 0x44}), 131});
    cases.push_back({"wrong database type", edit(plain, 4, {9, 0}), 13});
    cases.push_back({"huge slot count", edit(plain, mapAt + 4, {0xFF, 0xFF, 0xFF, 0x7F}), 131});
    cases.push_back({"built-in count above slot count", edit(plain, mapAt, {0xFF, 0xFF, 0, 0}), 131});
    cases.push_back({"bad table entry count", edit(plain, tblAt + 20, {0xFF, 0xFF, 0xFF, 0x7F}), 131});
    // Places in the table of contents that lie beyond the file: the
    // compression word (read before the other items are checked), and a
    // table of a whole-compressed file, whose stream then runs out.
    const auto tocEntry = [](const std::vector<unsigned char>& b, const tgDiskTOC& t, tgUInt8 id, int column,
                             tgUInt8 value) {
        std::vector<unsigned char> out = b;
        EXPECT_NE(t.find(id), tgNullIndex) << id;
        const tgUInt8 at = 24 + 8 * (tgUInt8(t.getCount()) * column + t.find(id));
        std::memcpy(&out[at], &value, 8);
        return out;
    };
    const tgDiskTOC tocZ = readTOC(goodZ);
    cases.push_back({"compression word beyond the file", tocEntry(plain, toc, 42, 1, 1ull << 39), 131});
    cases.push_back({"compressed table beyond its stream", tocEntry(z, tocZ, 16, 1, 1ull << 24), 131});
    for (size_t at : {z.size() / 2, z.size() * 3 / 4, z.size() - 40}) {
        std::vector<unsigned char> b = z;
        for (size_t i = 0; i < 16; i++)
            b[at + i] ^= 0x5A;
        cases.push_back({"corrupt compressed chunk", b, 131});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad");
        putBytes(path, c.bytes);
        FileDB db('r');
        const tgUInt4 id = msgOf([&] {
            db.open(tgString(path.c_str()));
            // A table read on demand reports its damage as well.
            for (tgUInt4 s = 0; s < 6; s++)
                db.createDataTbl(s, s);
        });
        EXPECT_EQ(id, c.msgId);
        EXPECT_FALSE(db.isPartiallyLoaded());
    }
}

namespace {

// The bytes with the size and used-entry counters of the table section at s
// set to n (a file of this host's byte order).
std::vector<unsigned char> withEntryCount(std::vector<unsigned char> b, tgUInt8 s, tgUInt4 n)
{
    tgUInt4 t;
    std::memcpy(&t, &b[s], 4);
    const tgUInt8 at = (s + t + 7) & ~tgUInt8(7);
    tgUInt4 count;
    std::memcpy(&count, &b[at + 12], 4);
    for (tgUInt4 k = 0; k < count; k++) {
        tgUInt8 id, offset;
        std::memcpy(&id, &b[at + 16 + 8 * k], 8);
        std::memcpy(&offset, &b[at + 16 + 8 * (tgUInt8(count) + k)], 8);
        if (id == 1 || id == 2)
            std::memcpy(&b[s + offset], &n, 4);
    }
    return b;
}

bool bigRequest = false;
size_t requested = 0;

// Refuses a request above 64 MiB, and every request once 256 MiB have been
// asked for in all (a count must not size memory page by page either);
// bigRequest records a refusal.
bool refuseAbove64MiB(size_t size)
{
    requested += size;
    if (size <= (size_t(64) << 20) && requested <= (size_t(256) << 20))
        return false;
    bigRequest = true;
    return true;
}

void limitMemory()
{
    bigRequest = false;
    requested = 0;
    tgMemory::setFailHook(refuseAbove64MiB);
}

// What a case of damage reads after the open: the slot of a data table, or
// one of these.
constexpr tgUInt4 readsStringTbl = 1000, readsNameTbl = 1001;

// A damaged file written to path, opened and one table read with memory
// limited: a corrupted database, and no request beyond what the file holds.
void expectCorruptedWithinMemory(const std::string& path, const std::vector<unsigned char>& bytes, tgUInt4 reads)
{
    putBytes(path, bytes);
    limitMemory();
    FileDB db('r');
    const tgUInt4 id = msgOf([&] {
        db.open(tgString(path.c_str()));
        if (reads == readsStringTbl)
            db.createStringTbl();
        else if (reads == readsNameTbl)
            db.createNameTbl();
        else
            db.createDataTbl(reads, reads);
    });
    tgMemory::setFailHook(nullptr);
    EXPECT_EQ(id, tgUInt4(tgcCorruptedDatabase));
    EXPECT_FALSE(bigRequest);
}

}  // namespace

// A table that claims far more entries than its flag words can hold is
// refused before any column is sized to that count, plain or compressed.
TEST_F(tgDatabaseFile, EntryCountBeyondFlagWords)
{
    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        const std::string good = dir.file("good");
        {
            FileDB db('w');
            // Enough entries that the compressed file is written section by
            // section rather than as one stream.
            fill(db, 30000, true);
            db.setCompressionLevel(level);
            db.save(tgString(good.c_str()), 0);
        }
        {
            // The intact file reads: its flag words hold every entry, even
            // compressed below a byte per entry.
            FileDB back('r');
            back.open(tgString(good.c_str()));
            back.createDataTbl(4, 4);
            EXPECT_EQ(back.tbl<DoubleTbl>(4)->getNumUsed(), 30000u);
            EXPECT_EQ(back.items()->getNumUsed(), 30000u);
        }
        const tgDiskTOC toc = readTOC(good);
        const std::vector<unsigned char> bytes = fileBytes(good);
        // Table 4 holds doubles: 2 GB for this count.
        expectCorruptedWithinMemory(dir.file("bad"), withEntryCount(bytes, toc.getOffset(toc.find(16)), 0x10000000u),
                                    4);
    }
}

namespace {

// The table of contents of the table section at s: its entry count and
// where its identifiers and offsets start (a file of this host's order).
struct SectionTOC {
    tgUInt4 count;
    tgUInt8 ids;
};

SectionTOC sectionTOC(const std::vector<unsigned char>& b, tgUInt8 s)
{
    tgUInt4 t;
    std::memcpy(&t, &b[s], 4);
    const tgUInt8 at = (s + t + 7) & ~tgUInt8(7);
    SectionTOC toc;
    std::memcpy(&toc.count, &b[at + 12], 4);
    toc.ids = at + 16;
    return toc;
}

// The start of item id of the table section at s.
tgUInt8 sectionItem(const std::vector<unsigned char>& b, tgUInt8 s, tgUInt8 id)
{
    const SectionTOC toc = sectionTOC(b, s);
    for (tgUInt4 k = 0; k < toc.count; k++) {
        tgUInt8 v, offset;
        std::memcpy(&v, &b[toc.ids + 8 * k], 8);
        std::memcpy(&offset, &b[toc.ids + 8 * (tgUInt8(toc.count) + k)], 8);
        if (v == id)
            return s + offset;
    }
    ADD_FAILURE() << "no item " << id;
    return s;
}

// The bytes with item from of a table of contents renamed to.
std::vector<unsigned char> withTOCItemRenamed(std::vector<unsigned char> b, const SectionTOC& toc, tgUInt8 from,
                                              tgUInt8 to)
{
    for (tgUInt4 k = 0; k < toc.count; k++) {
        tgUInt8 v;
        std::memcpy(&v, &b[toc.ids + 8 * k], 8);
        if (v == from)
            std::memcpy(&b[toc.ids + 8 * k], &to, 8);
    }
    return b;
}

// The bytes with item from of the table section at s renamed to, so that
// the table no longer finds it.
std::vector<unsigned char> withItemRenamed(std::vector<unsigned char> b, tgUInt8 s, tgUInt8 from, tgUInt8 to)
{
    const SectionTOC toc = sectionTOC(b, s);
    return withTOCItemRenamed(std::move(b), toc, from, to);
}

// The bytes with the items named in drop taken out of the table of contents
// of the table section at s (the items' bytes stay where they are).
std::vector<unsigned char> withItemsDropped(std::vector<unsigned char> b, tgUInt8 s, const std::vector<tgUInt8>& drop)
{
    const SectionTOC toc = sectionTOC(b, s);
    std::vector<tgUInt8> ids, offsets, sizes;
    for (tgUInt4 k = 0; k < toc.count; k++) {
        tgUInt8 id, offset, size;
        std::memcpy(&id, &b[toc.ids + 8 * k], 8);
        std::memcpy(&offset, &b[toc.ids + 8 * (tgUInt8(toc.count) + k)], 8);
        std::memcpy(&size, &b[toc.ids + 8 * (2 * tgUInt8(toc.count) + k)], 8);
        if (std::find(drop.begin(), drop.end(), id) != drop.end())
            continue;
        ids.push_back(id);
        offsets.push_back(offset);
        sizes.push_back(size);
    }
    const tgUInt4 n = tgUInt4(ids.size());
    std::memcpy(&b[toc.ids - 4], &n, 4);
    for (const std::vector<tgUInt8>* column : {&ids, &offsets, &sizes})
        for (tgUInt4 k = 0; k < n; k++)
            std::memcpy(&b[toc.ids + 8 * (tgUInt8(n) * (column == &ids ? 0 : column == &offsets ? 1 : 2) + k)],
                        &(*column)[k], 8);
    return b;
}

// The bytes with item from of the database's own table of contents renamed
// to (a file of this host's byte order).
std::vector<unsigned char> withDBItemRenamed(std::vector<unsigned char> b, tgUInt8 from, tgUInt8 to)
{
    SectionTOC toc;
    std::memcpy(&toc.count, &b[20], 4);
    toc.ids = 24;
    return withTOCItemRenamed(std::move(b), toc, from, to);
}

}  // namespace

// Tables without flag words (a sub-table; data tables whose flag words are
// missing) that claim far more entries than their stored columns hold are
// refused before any column is sized to that count, plain or compressed:
// within compressed frames a column is bounded by what its frames can give.
// So is a table whose flag words and columns are all missing from its table
// of contents: a count that nothing stored can hold sizes no memory.
TEST_F(tgDatabaseFile, EntryCountOfTablesWithoutFlagWords)
{
    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        const std::string good = dir.file("good");
        {
            FileDB db('w');
            fill(db, 30000, true);
            tgNameTbl* names = db.createNameTbl();
            for (const char* n : {"a", "b[3]", "c<2>"})
                names->add(tgName(tgNativeNS(), n));
            db.setCompressionLevel(level);
            db.save(tgString(good.c_str()), 0);
        }
        const tgDiskTOC toc = readTOC(good);
        const std::vector<unsigned char> bytes = fileBytes(good);
        const auto section = [&](tgUInt8 id) { return toc.getOffset(toc.find(id)); };
        // Without its flag words, a data table of slot s with this count.
        const auto unflagged = [&](tgUInt4 slot, tgUInt4 count) {
            const tgUInt8 s = section(12 + slot);
            return withEntryCount(withItemsDropped(bytes, s, {259}), s, count);
        };
        // The item table's first sub-table holds a 32-bit value per entry,
        // the double table 8 bytes, the long index column up to 8 bytes:
        // 1 GB and 2 GB for this count. Bits, array and text offsets need
        // a larger one to reach beyond 64 MiB.
        const tgUInt4 huge = 0x10000000u, vast = 0xF0000000u;
        // A table section with every stored item but the counters gone.
        const auto bare = [&](tgUInt8 id, const std::vector<tgUInt8>& items) {
            return withEntryCount(withItemsDropped(bytes, section(id), items), section(id), huge);
        };
        const struct {
            const char* name;
            tgUInt4 reads;
            std::vector<unsigned char> bytes;
        } cases[] = {
            {"sub-table", 0, withEntryCount(bytes, sectionItem(bytes, section(12), 2000), huge)},
            {"no flag words", 4, unflagged(4, huge)},
            {"index column", 1, unflagged(1, huge)},
            {"bit column", 2, unflagged(2, vast)},
            {"array column", 3, unflagged(3, vast)},
            {"text column", 5, unflagged(5, vast)},
            {"name table without its items", readsNameTbl, bare(11, {256, 257, 258})},
            {"item table without its items", 0, bare(12, {259, 768, 769, 770, 2000, 2001})},
            {"double table without its items", 4, bare(16, {259, 770, 771})},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            expectCorruptedWithinMemory(dir.file("bad"), c.bytes, c.reads);
        }
    }
}

namespace {

// A database file of the kind written on a machine of the other byte order:
// the header items, the data-table map and one double-column table (slot 4)
// with its flag words.
double storedDouble(tgUInt4 i)
{
    return double(noise(i) >> 12) * 0.5;
}

std::vector<unsigned char> reversedDatabase(tgUInt4 count, int level, bool whole = false)
{
    using tgColumnTest::ImageItem;
    using tgTestImage::tgReversedWriter;
    const bool rev = true;
    // The table section.
    std::vector<ImageItem> items = tgColumnTest::counterItems(count);
    // A member item: plain, or one compressed frame when the file has a level.
    auto member = [=](const std::function<void(tgReversedWriter&)>& body) {
        return [=](tgReversedWriter& w) {
            tgReversedWriter m(rev);
            body(m);
            if (level && !whole) {
                w.frame(m.data(), level);
            } else {
                w.raw(m.data().data(), m.size());
            }
        };
    };
    auto noIndexes = [=](tgReversedWriter& w) {
        w.u4(0xC8000000u);
        tgColumnTest::indexTbl(w, 1, std::vector<tgUInt8>(count, tgNullIndex8));
    };
    items.push_back({260, member(noIndexes)});
    items.push_back({770, member(noIndexes)});
    items.push_back({771, member([=](tgReversedWriter& w) {
                         w.u4(0xC8000000u);
                         for (tgUInt4 i = 0; i < count; i++) {
                             const double d = storedDouble(i);
                             uint64_t bits;
                             std::memcpy(&bits, &d, 8);
                             w.u8(bits);
                         }
                     })});
    items.push_back({256, [](tgReversedWriter& w) { w.u4(1234); }});
    items.push_back({259, [=](tgReversedWriter& w) {
                         const size_t start = w.size();
                         w.u4(0);
                         w.u4(1);
                         w.u4(2);
                         tgReversedWriter m(rev);
                         for (tgUInt4 i = 0; i < count; i++)
                             m.u2(i % 3 == 0 ? 0x4000 : 0x0000);
                         m.align(4);
                         if (level && !whole) {
                             w.frame(m.data(), level);
                         } else {
                             w.raw(m.data().data(), m.size());
                         }
                         const uint32_t at = uint32_t(w.size() - start);
                         const uint8_t be[4] = {uint8_t(at >> 24), uint8_t(at >> 16), uint8_t(at >> 8), uint8_t(at)};
                         std::memcpy(w.data().data() + start, be, 4);
                         const tgUInt8 bitsOf[] = {15, 14, 13, 12, 11, 10, 8};
                         std::vector<uint64_t> ids = {256, 257, 258, 259, 261, 262, 263}, offs(bitsOf, bitsOf + 7),
                                               sizes(7, 0);
                         w.toc(0, 7, ids, offs, sizes);
                     }});
    const std::vector<unsigned char> section = tgColumnTest::sectionImage(rev, 12, items);

    const tgUInt4 numItems = 6 + 21;
    tgTestImage::tgDatabaseImage image(rev, tgcWaferDBType, level ? 4 : 3, numItems, tgDiskTOC::calcDiskSize(numItems));
    tgReversedWriter& w = image.w;
    const tgUInt8 hs = image.hs;
    std::vector<uint64_t>& ids = image.ids;
    std::vector<uint64_t>& offs = image.offs;
    std::vector<uint64_t>& sizes = image.sizes;
    auto item = [&](uint64_t id, tgUInt8 base, const std::function<void()>& body) { image.item(id, base, body); };
    image.headerItems((uint32_t(level) << 8) | (whole ? 1u : 0u), 0, "DM0\0\0\0\0\0", 99);
    if (whole) {
        // Items 7 and 31 in one compressed block whose positions count from
        // the header data start; the tables in another whose positions
        // count from the database start.
        const tgUInt8 x = (w.size() - hs + 7) & ~tgUInt8(7);
        tgReversedWriter m(rev);
        m.u4(4);
        m.u4(6);
        for (uint64_t i = 12; i < 16; i++)
            m.u8(i);
        for (uint32_t i = 0; i < 4; i++)
            m.u4(i);
        m.u8(0);
        m.u8(0);
        m.u4(4);
        m.u4(5);
        const tgUInt8 size7 = m.size();
        m.align(8);
        const tgUInt8 at31 = m.size();
        m.u8(2);
        m.u8(16);
        m.u8(17);
        m.u4(4);
        m.u4(5);
        ids.insert(ids.end(), {7, 31});
        offs.insert(offs.end(), {x, x + at31});
        sizes.insert(sizes.end(), {size7, m.size() - at31});
        w.frame(m.data(), level);
        sizes[0] = w.size() - hs;
        const tgUInt8 t = (w.size() + 7) & ~tgUInt8(7);
        ids.push_back(16);
        offs.push_back(t);
        sizes.push_back(section.size());
        w.frame(section, level);
        return image.finish();
    }
    item(7, hs, [&] {
        w.u4(4);
        w.u4(6);
        for (uint64_t i = 12; i < 16; i++)
            w.u8(i);
        for (uint32_t i = 0; i < 4; i++)
            w.u4(i);
        w.u8(0);
        w.u8(0);
        w.u4(4);
        w.u4(5);
    });
    w.align(8);
    item(31, hs, [&] {
        w.u8(2);
        w.u8(16);
        w.u8(17);
        w.u4(4);
        w.u4(5);
    });
    sizes[0] = w.size() - hs;
    w.align(8);
    item(16, 0, [&] { w.raw(section.data(), section.size()); });
    return image.finish();
}

}  // namespace

// A file of the other byte order, read whole (small) or table by table
// (large), and saved again in this host's order.
TEST_F(tgDatabaseFile, OtherByteOrder)
{
    struct Case {
        tgUInt4 count;
        int level;
        bool whole;  // compressed schema 1
    } cases[] = {{5, 0, false}, {20000, 0, false}, {5, 6, false}, {20000, 6, false}, {5, 6, true}};
    for (const Case& c : cases) {
        const tgUInt4 count = c.count;
        SCOPED_TRACE(testing::Message() << count << " entries, level " << c.level);
        const std::string name = std::to_string(count) + "_" + std::to_string(c.level) + (c.whole ? "w" : "");
        const std::string path = dir.file(("rev" + name).c_str());
        const std::string again = dir.file(("again" + name).c_str());
        putBytes(path, reversedDatabase(count, c.level, c.whole));
        const bool lazy = count > 1000;
        EXPECT_EQ(fileBytes(path).size() > tgDatabase::wholeReadLimit, lazy);
        FileDB db('a');
        db.open(tgString(path.c_str()));
        EXPECT_EQ(db.isPartiallyLoaded(), lazy);
        EXPECT_EQ(db.getTimeStamp(), 99u);
        EXPECT_EQ(db.getCompressionWord() & 0xFF, c.whole ? 1u : 0u);
        EXPECT_EQ(db.getCreateTime(), 1000);
        EXPECT_EQ(db.allocated, lazy ? 0u : 1u);
        auto check = [&](FileDB& d) {
            auto* t = d.tbl<DoubleTbl>(4);
            ASSERT_EQ(t->getNumUsed(), count);
            EXPECT_EQ(t->getTimeStamp(), 1234u);
            for (tgUInt4 i = 0; i < count; i++) {
                ASSERT_EQ(t->column[i], storedDouble(i)) << i;
                ASSERT_EQ(t->getFlags(i), i % 3 == 0 ? tgDataTbl::hasPropsFlag : 0) << i;
            }
        };
        check(db);
        // A partially loaded file of the other byte order is read fully
        // before it is saved: raw copies would keep the old order.
        db.save(tgString(again.c_str()), 0);
        EXPECT_FALSE(db.isPartiallyLoaded());
        EXPECT_EQ(db.getFileCompressionLevel(), tgUInt4(c.level));
        FileDB back('r');
        back.open(tgString(again.c_str()));
        check(back);
    }
}

// Two databases appended into one file: each starts 8-aligned, its table of
// contents counts from its own start, and each reads back from its start.
TEST_F(tgDatabaseFile, AppendedDatabases)
{
    const std::string path = dir.file("cells");
    FileDB a('w'), b('w');
    fill(a, 30, false);
    fill(b, 70, true);
    tgUInt8 startA = 0, startB = 0, end = 0;
    {
        tgLongMapFile file(tgString(path.c_str()));
        file.open('w');
        {
            tgLongMapWindow window(file);
            tgUInt8 position = 3;
            startA = a.append(window, position, 4096, 4096);
            const tgUInt8 afterA = position;
            position += 1;
            startB = b.append(window, position, 4096, 4096);
            end = position;
            EXPECT_GE(startB, afterA);
        }
        file.setSize(end);
        file.close();
    }
    EXPECT_EQ(startA, 8u);
    EXPECT_EQ(startB % 8, 0u);
    tgFile file(tgString(path.c_str()));
    file.open('r');
    for (int k = 0; k < 2; k++) {
        FileDB back('r');
        back.read(&file, k ? startB : startA, 1, 1);
        expectSame(k ? b : a, back);
    }
    file.close();
}

// At most 128 databases stay partially loaded: the 129th large file makes
// the smallest open one read completely when that one is smaller, otherwise
// the new one is read completely.
TEST_F(tgDatabaseFile, PartiallyLoadedLimit)
{
    const std::string base = dir.file("base");
    {
        FileDB db('w');
        saveFilled(db, base, 20000, true);
    }
    const std::vector<unsigned char> bytes = fileBytes(base);
    std::vector<std::unique_ptr<FileDB>> open;
    for (tgUInt4 i = 0; i < tgDatabase::maxPartials; i++) {
        const std::string path = dir.file(("copy" + std::to_string(i)).c_str());
        putBytes(path, bytes);
        open.emplace_back(new FileDB('r'));
        open.back()->open(tgString(path.c_str()));
        ASSERT_TRUE(open.back()->isPartiallyLoaded());
    }
    EXPECT_EQ(tgDatabase::getNumPartials(), tgDatabase::maxPartials);
    // A larger file: the smallest open database (the first of equal sizes
    // found, the newest) is read completely and closed.
    std::vector<unsigned char> larger = bytes;
    larger.resize(bytes.size() + 4096, 0);
    const std::string big = dir.file("larger");
    putBytes(big, larger);
    FileDB next('r');
    next.open(tgString(big.c_str()));
    EXPECT_TRUE(next.isPartiallyLoaded());
    EXPECT_FALSE(open.back()->isPartiallyLoaded());
    EXPECT_EQ(open.back()->getReadFile(), nullptr);
    EXPECT_EQ(open.back()->allocated, 6u);
    EXPECT_EQ(tgDatabase::getNumPartials(), tgDatabase::maxPartials);
    // A file no larger than the smallest open one is read completely itself.
    const std::string same = dir.file("same");
    putBytes(same, bytes);
    FileDB last('r');
    last.open(tgString(same.c_str()));
    EXPECT_FALSE(last.isPartiallyLoaded());
    EXPECT_EQ(last.allocated, 6u);
    EXPECT_EQ(tgDatabase::getNumPartials(), tgDatabase::maxPartials);
    expectSame(*open.back(), last);
}

// The items of a filled database in their order: header items, string
// table, the tables in slot order, end marker. The database table has no
// data of its own in the file: its extension slot is in the map only.
TEST_F(tgDatabaseFile, ItemOrderWithTables)
{
    const std::string path = dir.file("db");
    FileDB db('w');
    fill(db, 20, false);
    db.doGetDatabaseTbl();
    db.save(tgString(path.c_str()));
    EXPECT_EQ(tocIds(readTOC(path)),
              (std::vector<tgUInt8>{1, 42, 28, 29, 4, 5, 25, 6, 37, 7, 31, 10, 12, 13, 14, 15, 16, 17, 40}));
}

// A table that fails to load after the open is left out of memory, marks
// the database, and reports the damage as a corrupted database.
TEST_F(tgDatabaseFile, LazyTableDamage)
{
    const std::string path = dir.file("db");
    {
        FileDB db('w');
        saveFilled(db, path, 20000, true);
    }
    const tgDiskTOC toc = readTOC(path);
    std::vector<unsigned char> bytes = fileBytes(path);
    const tgUInt8 at = toc.getOffset(toc.find(16));
    for (int i = 0; i < 4; i++)
        bytes[at + 20 + i] = 0x7F;  // the section's entry count
    // The first item of table 15 points past its own item (still inside the
    // file): refused as well.
    const tgUInt8 other = toc.getOffset(toc.find(15));
    tgUInt4 count;
    std::memcpy(&count, &bytes[other + 20], 4);
    const tgUInt8 beyond = toc.getSize(toc.find(15)) + 8;
    std::memcpy(&bytes[other + 24 + 8 * tgUInt8(count)], &beyond, 8);
    putBytes(path, bytes);
    FileDB db('r');
    db.open(tgString(path.c_str()));
    ASSERT_TRUE(db.isPartiallyLoaded());
    EXPECT_EQ(msgOf([&] { db.createDataTbl(4, 4); }), 131u);
    EXPECT_EQ(db.getDataTbl(4), nullptr);
    EXPECT_NE(db.getFlags2() & tgDatabase::tblReadFailedFlag, 0u);
    EXPECT_EQ(msgOf([&] { db.createDataTbl(3, 3); }), 131u);
    EXPECT_EQ(db.getDataTbl(3), nullptr);
    // The other tables still load.
    EXPECT_EQ(db.tbl<LongIndexTbl>(1)->getNumUsed(), 20000u);
}

// A partially loaded database saved in place under another name reads its
// remaining tables from the new file from then on.
TEST_F(tgDatabaseFile, SaveAsSwitchesTheReadFile)
{
    const std::string path = dir.file("old");
    const std::string renamed = dir.file("new");
    FileDB db('w');
    saveFilled(db, path, 20000, true);
    FileDB lazy('a');
    lazy.open(tgString(path.c_str()));
    ASSERT_TRUE(lazy.isPartiallyLoaded());
    lazy.tbl<DoubleTbl>(4)->column[0] = -1.0;
    lazy.save(tgString(renamed.c_str()));
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_TRUE(lazy.isPartiallyLoaded());
    EXPECT_EQ(lazy.allocated, 1u);
    db.tbl<DoubleTbl>(4)->column[0] = -1.0;
    expectSame(db, lazy);
    EXPECT_EQ(lazy.allocated, 6u);
}

// A whole-compressed file whose first table item is a data table (no
// string or name table before it) reads back: the table writes its items
// before its table of contents, and the stream must not start a block at
// the first item written.
TEST_F(tgDatabaseFile, CompressedStreamStartingWithATable)
{
    const std::string path = dir.file("first.db");
    {
        FileDB db('w');
        db.setCompressionLevel(6);
        for (tgUInt4 i = 0; i < 400; i++)
            db.items()->create(0, tgInt4(i * 7));
        db.save(tgString(path.c_str()));
    }
    FileDB back('r');
    back.open(tgString(path.c_str()));
    EXPECT_EQ(back.getCompressionWord() & 0xFF, 1u);
    ASSERT_EQ(back.items()->getNumUsed(), 400u);
    EXPECT_EQ(back.items()->value[399], tgInt4(399 * 7));
}

// What open reads, by mode and file: a large file reached through a
// symbolic link is read whole (and closed); mode 'w' reads nothing of an
// existing file; mode 'a' reads nothing of an empty file; mode 'r' refuses
// an empty or missing file.
TEST_F(tgDatabaseFile, OpenModesAndFiles)
{
    const std::string big = dir.file("big.db");
    {
        FileDB db('w');
        saveFilled(db, big, 20000, true);
    }
    ASSERT_GT(fileBytes(big).size(), tgDatabase::wholeReadLimit);
    const std::string link = dir.file("link.db");
    ASSERT_EQ(symlink(big.c_str(), link.c_str()), 0);
    const std::string empty = dir.file("empty.db");
    putBytes(empty, {});
    const std::string missing = dir.file("missing.db");

    struct Case {
        const char* name;
        char mode;
        std::string path;
        tgUInt4 msgId;      // 0: opens
        tgUInt4 allocated;  // tables made at open
        bool partial;
    } cases[] = {
        {"large file", 'r', big, 0, 0, true},
        {"large file through a link", 'r', link, 0, 6, false},
        {"'w' on an existing file", 'w', big, 0, 0, false},
        {"'a' on an empty file", 'a', empty, 0, 0, false},
        {"'a' on a missing file", 'a', missing, 0, 0, false},
        {"'r' on an empty file", 'r', empty, tgcInvalidDatabaseFile, 0, false},
        {"'r' on a missing file", 'r', missing, tgcInvalidDatabaseFile, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDB db(c.mode);
        EXPECT_EQ(msgOf([&] { db.open(tgString(c.path.c_str())); }), c.msgId);
        EXPECT_EQ(db.allocated, c.allocated);
        EXPECT_EQ(db.isPartiallyLoaded(), c.partial);
        EXPECT_EQ(db.getReadFile() != nullptr, c.partial);
        if (!c.msgId) {
            // Whatever was not read is empty.
            EXPECT_EQ(db.items()->getNumUsed(), c.allocated || c.partial ? 20000u : 0u);
        }
    }
}

// explicitMinimizeDisk reads even a large file completely with string
// minimisation forced, closes it, and leaves the database modified when
// minimisation dropped something; an empty file is refused.
TEST_F(tgDatabaseFile, ExplicitMinimizeDisk)
{
    const std::string path = dir.file("big.db");
    {
        FileDB db('w', tgcDesignDBType);
        // "stored string" is held by nothing: minimisation drops it.
        saveFilled(db, path, 20000, true);
    }
    ASSERT_GT(fileBytes(path).size(), tgDatabase::wholeReadLimit);
    {
        FileDB plain('a', tgcDesignDBType);
        plain.open(tgString(path.c_str()));
        EXPECT_TRUE(plain.isPartiallyLoaded());
        EXPECT_LT(plain.createStringTbl()->find("stored string"), tgUInt8(tgStringTbl::firstNoneRef));
        EXPECT_FALSE(plain.isModified());
    }
    FileDB db('a', tgcDesignDBType);
    db.explicitMinimizeDisk(tgString(path.c_str()));
    EXPECT_FALSE(db.isPartiallyLoaded());
    EXPECT_EQ(db.getReadFile(), nullptr);
    EXPECT_EQ(db.allocated, 6u);
    EXPECT_FALSE(db.isExplicitMinimize());
    EXPECT_TRUE(db.isModified());
    EXPECT_GE(db.createStringTbl()->find("stored string"), tgUInt8(tgStringTbl::firstNoneRef));
    // The deleted item went with the compaction.
    EXPECT_EQ(db.items()->getNumUsed(), 19999u);
    EXPECT_EQ(db.items()->getNumDeleted(), 0u);

    const std::string empty = dir.file("empty.db");
    putBytes(empty, {});
    FileDB none('a', tgcDesignDBType);
    EXPECT_EQ(msgOf([&] { none.explicitMinimizeDisk(tgString(empty.c_str())); }), tgcFileZeroSize);
    EXPECT_EQ(msgOf([&] { none.explicitMinimizeDisk(tgString(dir.file("missing.db").c_str())); }),
              tgcInvalidDatabaseFile);
    EXPECT_EQ(none.allocated, 0u);
}

namespace {

// A kind whose tables log the order in which they finish their read; base
// data types 16 and 17 (the definitions) are its last two slots.
std::vector<tgUInt4> postReadOrder;

class LoggingTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    void postRead() override
    {
        postReadOrder.push_back(getDataType());
        ItemTbl::postRead();
    }
};

class DefsLastDB : public tgDatabase {
public:
    static const tgUInt8 ids[4];
    explicit DefsLastDB(char mode) : tgDatabase(4, 0, ids, tgcWaferDBType, mode) {}
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t = key == tgNullIndex ? static_cast<tgDataTbl*>(new tgDatabaseTbl(
                                                this, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot))
                                          : new LoggingTbl(this, slot);
        setDataTblPtr(slot, t);
        return t;
    }
    void setUpRead(const tgString& fileName, int& readWhole, int& useReadCache) override
    {
        tgDatabase::setUpRead(fileName, readWhole, useReadCache);
        readWhole = whole ? 1 : 0;
    }
    bool whole = true;
};
inline const tgUInt8 DefsLastDB::ids[4] = {12, 13, 14, 15};

}  // namespace

// The definition tables finish their read before every other table, read
// whole at open or completely later, wherever their slots are.
TEST_F(tgDatabaseFile, DefinitionTablesFinishTheirReadFirst)
{
    const DataTypeRowGuard guard(tgcWaferDBType);
    tgUInt4* row = guard.row;
    row[16] = 3;
    row[17] = 2;
    const std::string path = dir.file("defs.db");
    {
        DefsLastDB db('w');
        for (tgUInt4 s = 0; s < 4; s++)
            static_cast<ItemTbl*>(db.createDataTbl(s, s))->create(0, tgInt4(s));
        db.save(tgString(path.c_str()));
    }
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        postReadOrder.clear();
        DefsLastDB db('r');
        db.whole = whole;
        db.open(tgString(path.c_str()));
        if (!whole) {
            EXPECT_TRUE(postReadOrder.empty());
            db.fullRead();
        }
        EXPECT_EQ(postReadOrder, (std::vector<tgUInt4>{3, 2, 0, 1}));
    }
}

// Structural identifiers that are unknown, given twice or missing are a
// corrupted database, whole or read table by table, never a table that
// quietly reads as empty: the database's item identifiers (a table's, the
// header items'), a member key of a table, the flag words of a data table.
TEST_F(tgDatabaseFile, UnknownOrMissingIdentifiersAreCorruption)
{
    const std::string good = dir.file("good");
    {
        FileDB db('w');
        saveFilled(db, good, 20000, true);
    }
    const tgDiskTOC toc = readTOC(good);
    const std::vector<unsigned char> bytes = fileBytes(good);
    const auto section = [&](tgUInt8 id) { return toc.getOffset(toc.find(id)); };
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    for (tgUInt8 id = 12; id <= 17; id++) {
        cases.push_back({"table " + std::to_string(id) + " renamed", withDBItemRenamed(bytes, id, id ^ 0x100)});
        cases.push_back({"table " + std::to_string(id) + " named twice", withDBItemRenamed(bytes, id, id == 12 ? 13 : 12)});
    }
    for (tgUInt8 id : {4, 5, 6, 7})
        cases.push_back({"header item " + std::to_string(id) + " renamed", withDBItemRenamed(bytes, id, 0x30)});
    for (tgUInt8 key : {768, 770}) {
        cases.push_back({"item table member " + std::to_string(key) + " renamed",
                         withItemRenamed(bytes, section(12), key, key ^ 0x4)});
        cases.push_back({"item table member " + std::to_string(key) + " dropped",
                         withItemsDropped(bytes, section(12), {key})});
    }
    cases.push_back({"double table member 771 renamed", withItemRenamed(bytes, section(16), 771, 771 ^ 0x10)});
    cases.push_back({"double table member 771 given twice", withItemRenamed(bytes, section(16), 770, 771)});
    cases.push_back({"double table without flag words", withItemsDropped(bytes, section(16), {259})});
    for (const Case& c : cases) {
        for (bool lazy : {false, true}) {
            SCOPED_TRACE(c.name + (lazy ? ", lazy" : ", whole"));
            const std::string path = dir.file("bad");
            putBytes(path, c.bytes);
            FileDB db('r');
            if (!lazy)
                db.setFlags2(db.getFlags2() | tgDatabase::readBlindFlag);
            const tgUInt4 id = msgOf([&] {
                db.open(tgString(path.c_str()));
                for (tgUInt4 s = 0; s < 6; s++)
                    db.createDataTbl(s, s);
            });
            EXPECT_EQ(id, tgUInt4(tgcCorruptedDatabase));
        }
    }
}

// A compressed frame of the string table, the name table's records or a
// data table's flag words whose lengths reach past its item (though not
// past the file) is damage: decompression is bounded by the item, and the
// lengths size no memory.
TEST_F(tgDatabaseFile, CompressedFramesEndWithTheirItem)
{
    const std::string good = dir.file("good");
    {
        FileDB db('w');
        fill(db, 30000, true);
        tgNameTbl* names = db.createNameTbl();
        for (tgUInt4 i = 0; i < 200; i++)
            names->add(tgName(tgNativeNS(), ("bus" + std::to_string(i) + "[7:0]").c_str()));
        for (tgUInt4 i = 0; i < 200; i++)
            db.createStringTbl()->add(("string " + std::to_string(i)).c_str());
        db.setCompressionLevel(6);
        db.save(tgString(good.c_str()), 0);
    }
    const tgDiskTOC toc = readTOC(good);
    const std::vector<unsigned char> bytes = fileBytes(good);
    const auto section = [&](tgUInt8 id) { return toc.getOffset(toc.find(id)); };
    // The first frame of the flag words of the table at s: behind the
    // section's distance word, array count and word sizes.
    const auto flagFrames = [&](tgUInt8 s) {
        const tgUInt8 at = sectionItem(bytes, s, 259);
        tgUInt4 n;
        std::memcpy(&n, &bytes[at + 4], 4);
        return (at + 8 + 4 * tgUInt8(n) + 7) & ~tgUInt8(7);
    };
    // The frame at f claims all of the file behind it and the most that can
    // give.
    const auto stretched = [&](tgUInt8 f) {
        std::vector<unsigned char> b = bytes;
        const tgUInt8 compressed = b.size() - f - 16;
        const tgUInt8 length = tgLongPackedData::maxUncompressedSize(compressed);
        std::memcpy(&b[f], &length, 8);
        std::memcpy(&b[f + 8], &compressed, 8);
        return b;
    };
    const struct {
        const char* name;
        tgUInt8 frame;
        tgUInt4 reads;
    } cases[] = {
        {"string table", section(10), readsStringTbl},
        {"name records", sectionItem(bytes, section(11), 258), readsNameTbl},
        {"flag words", flagFrames(section(12)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(tgLongPackedData::maxUncompressedSize(bytes.size() - c.frame - 16), tgUInt8(64) << 20);
        expectCorruptedWithinMemory(dir.file("bad"), stretched(c.frame), c.reads);
    }
}

// The damaged files kept among the seeds of the reader's fuzz target (each
// once took the reader wrong: an unknown table or member identifier, a
// count without the items to hold it, a place beyond the file or beyond its
// stream, a revision its features do not give) are corrupted databases to
// both test kinds, read whole or lazily, and size no memory beyond them.
TEST_F(tgDatabaseFile, KeptFuzzSeedsAreCorruptedDatabases)
{
    const DataTypeRowGuard guard(tgcWaferDBType);
    FeatureFileDB::mapFeatureSlots(tgcWaferDBType);
    std::vector<std::string> seeds;
    for (const auto& e : std::filesystem::directory_iterator(TG_DATABASE_FUZZ_SEED_DIR))
        seeds.push_back(e.path().string());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 7u);
    for (const std::string& seed : seeds) {
        for (int kind = 0; kind < 4; kind++) {
            SCOPED_TRACE(seed + " kind " + std::to_string(kind));
            limitMemory();
            std::unique_ptr<FileDB> db(kind < 2 ? new FileDB('r') : new FeatureFileDB('r', tgcWaferDBType));
            if (kind % 2)
                db->setFlags2(db->getFlags2() | tgDatabase::readBlindFlag);
            const tgUInt4 id = msgOf([&] {
                db->open(tgString(seed.c_str()));
                for (tgUInt4 s = 0; s < db->getNumSlots(); s++)
                    db->findDataTbl(s);
                db->createNameTbl();
            });
            tgMemory::setFailHook(nullptr);
            EXPECT_EQ(id, tgUInt4(tgcCorruptedDatabase));
            EXPECT_FALSE(bigRequest);
        }
    }
}
