// Databases kept as one library file: safe saves (temporary file beside the
// target, old file kept on any failure), saves over the file being read,
// copies, compacting, reading rules, the file's identity on disk, and open
// data with unsaved edits kept with entries that storage stops reporting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "tgBaseMsgTable.h"
#include "tgDMError.h"
#include "tgDMLibFixture.h"
#include "tgDMMsgTable.h"
#include "tgFakeDMDatabase.h"
#include "tgMsgMatchers.h"
#include "tgMVFSMgr.h"

using namespace tgDMTest;
using tgFake::BlobDB;

namespace {

namespace fs = std::filesystem;

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names in a directory other than the ones given.
std::vector<std::string> othersIn(const std::string& dir, std::set<std::string> known)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (!known.count(e.path().filename().string()))
            out.push_back(e.path().filename().string());
    return out;
}

struct DBFileTest : LibraryFixture {
    DBFileTest()
    {
        files->create(tgString("data"), 0, tgDMFileTbl::libParent, 0);
        path = dir / "lib/data";
    }
    ~DBFileTest() override
    {
        for (BlobDB* d : dbs)
            d->purge();
    }
    // A database of the file "data"; purged by the fixture.
    BlobDB* make(char mode = 'w')
    {
        BlobDB* d = new BlobDB(db, tgString(path.c_str()), tgString("data"), mode);
        dbs.push_back(d);
        return d;
    }
    BlobDB* opened(char mode = 'a')
    {
        BlobDB* d = make(mode);
        d->open();
        return d;
    }
    // A saved database of two tables with entries of n words each.
    void saveNew(tgUInt4 entries, tgUInt4 words)
    {
        BlobDB* d = make();
        for (tgUInt4 e = 0; e < entries; e++) {
            d->tbl(0)->add(words, e * 1000);
            d->tbl(1)->add(words, 7000000 + e);
        }
        d->write();
        drop(d);
    }
    void drop(BlobDB* d)
    {
        dbs.erase(std::find(dbs.begin(), dbs.end(), d));
        d->purge();
    }
    std::set<std::string> known() { return {"data", ".tglib"}; }

    std::string path;
    std::vector<BlobDB*> dbs;
};

}  // namespace

TEST_F(DBFileTest, ASaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    saveNew(3, 100);
    BlobDB* d = opened();
    EXPECT_EQ(d->tbl(0)->count(2), 100u);
    EXPECT_EQ(d->tbl(1)->first(1), 7000001u);
    EXPECT_FALSE(d->isChangedOnDisk());
    EXPECT_TRUE(othersIn(dir / "lib", known()).empty());
    EXPECT_EQ(calls("getTempFile").size(), 1u);
    EXPECT_THROW_MSG(BlobDB(db, tgString("x"), tgString("nofile")).write(), tgcDMFileNotOnDisk,
                     "DMFile 'x' does not exist on disk.");
}

TEST_F(DBFileTest, AReadOnlyTargetIsRefusedBeforeATemporaryFileIsAsked)
{
    saveNew(1, 10);
    ::chmod(path.c_str(), 0444);
    fs::permissions(dir.str(), fs::perms::all);
    fs::permissions(dir / "lib", fs::perms::all);
    const std::string before = contentOf(path);
    EXPECT_TRUE(inUnprivilegedChild([&] {
        st().calls.clear();
        BlobDB d(db, tgString(path.c_str()), tgString("data"), 'w');
        const tgTest::tgThrown r = tgTest::tgCatch([&] { d.write(); });
        return tgTest::tgMsg(tgcFileNotWritable).matches(r) && r.text == "File '" + path + "' is not writable." &&
               calls("getTempFile").empty();
    }));
    EXPECT_EQ(contentOf(path), before);
}

TEST_F(DBFileTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile)
{
    saveNew(2, 50);
    const std::string before = contentOf(path);
    BlobDB* d = opened();
    d->tbl(0)->add(1 << 20, 5);
    // The temporary file cannot grow past 64 KiB: the write fails half way.
    EXPECT_TRUE(inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {65536, 65536};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        const tgTest::tgThrown r = tgTest::tgCatch([&] { d->write(); });
        return tgTest::tgMsg(tgcUnableToTruncateFile).matches(r) && d->isModified() &&
               othersIn(dir / "lib", {"data", ".tglib"}).empty();
    }));
    EXPECT_EQ(contentOf(path), before);
    EXPECT_TRUE(othersIn(dir / "lib", known()).empty());
}

TEST_F(DBFileTest, TablesNotReadYetAreReadFromTheNewFileAfterASave)
{
    // Large enough to be read table by table on demand.
    saveNew(4, 20000);
    BlobDB* d = opened();
    ASSERT_TRUE(d->isPartiallyLoaded());
    d->tbl(0)->add(10, 424242);
    const struct stat beforeSave = [&] {
        struct stat s;
        ::stat(path.c_str(), &s);
        return s;
    }();
    d->write();
    struct stat after;
    ::stat(path.c_str(), &after);
    EXPECT_NE(after.st_ino, beforeSave.st_ino);  // a new file, renamed into place
    EXPECT_FALSE(d->isModified());
    // Table 1 was never read: it comes from the new file now.
    EXPECT_EQ(d->tbl(1)->first(3), 7000003u);
    EXPECT_EQ(d->tbl(1)->count(3), 20000u);
    EXPECT_EQ(d->tbl(0)->first(4), 424242u);
    drop(d);
    d = opened('r');
    EXPECT_EQ(d->tbl(0)->first(4), 424242u);
}

TEST_F(DBFileTest, ADatabaseOpenedFromItsCriticalCopyTakesTheRealPathOnSave)
{
    saveNew(1, 10);
    const std::string copy = dir / "lib/data-";
    fs::copy_file(path, copy);
    BlobDB* d = new BlobDB(db, tgString(copy.c_str()), tgString("data"), 'a');
    dbs.push_back(d);
    d->open();
    d->tbl(0)->add(3, 99);
    d->write();
    EXPECT_STREQ(d->getPath().getData(), path.c_str());
    drop(d);
    EXPECT_EQ(opened('r')->tbl(0)->first(1), 99u);
}

TEST_F(DBFileTest, ASaveCopyChangesNeitherPathNorStateNorIdentity)
{
    saveNew(1, 10);
    BlobDB* d = opened();
    d->tbl(0)->add(3, 55);
    const auto stamp = d->getDiskStamp();
    d->write(tgSaveRecoverType(tgcAutoSaveType));
    EXPECT_STREQ(d->getPath().getData(), path.c_str());
    EXPECT_TRUE(d->isModified());
    EXPECT_TRUE(d->getDiskStamp() == stamp);
    EXPECT_TRUE(fs::exists(dir / "lib/data+"));
    BlobDB* copy = new BlobDB(db, tgString((dir / "lib/data+").c_str()), tgString("data"), 'r');
    dbs.push_back(copy);
    copy->open();
    EXPECT_EQ(copy->tbl(0)->first(1), 55u);
}

TEST_F(DBFileTest, ACompactingSaveThatWouldGrowSkipsOnlyWhenNothingChanged)
{
    saveNew(1, 10);
    const std::string small = dir / "lib/small";
    files->create(tgString("small"), 0, tgDMFileTbl::libParent, 0);
    {
        std::ofstream(small) << "tiny";
    }
    BlobDB* d = opened();
    d->minimizeDisk();
    EXPECT_TRUE(d->isCompacting());
    EXPECT_FALSE(d->isModified());
    const tgUInt4 smallEntry = files->rawFind(tgString("small"), 0, tgDMFileTbl::libParent);
    // Unchanged since the compacting read: the larger result is not kept.
    d->write(files, smallEntry, tgString(small.c_str()), 0);
    EXPECT_EQ(contentOf(small), "tiny");
    EXPECT_TRUE(othersIn(dir / "lib", {"data", "small", ".tglib"}).empty());
    // Changed since: written as any save is, never dropped.
    d->tbl(0)->add(1000, 1);
    d->write(files, smallEntry, tgString(small.c_str()), 0);
    EXPECT_GT(fs::file_size(small), 4u);
    EXPECT_FALSE(d->isModified());
    // A file of size zero cannot be compacted.
    {
        std::ofstream(path, std::ios::trunc);
    }
    EXPECT_THROW_MSG(d->minimizeDisk(), tgcFileZeroSize, "File '" + path + "' has zero size.");
}

TEST_F(DBFileTest, TheTemporaryFileIsMadeBesideTheTargetAndTheTargetsModeIsKept)
{
    saveNew(1, 10);
    ::chmod(path.c_str(), 0640);
    // Storage makes its temporary files on another file system.
    TempDir elsewhere;
    const std::string shm = "/dev/shm";
    std::string other = elsewhere.str();
    if (fs::exists(shm))
        other = ::mkdtemp(const_cast<char*>((shm + "/tgDMTest.XXXXXX").c_str()));
    st().tempDir = other;
    BlobDB* d = opened();
    d->tbl(0)->add(5, 11);
    d->write();
    struct stat s;
    ::stat(path.c_str(), &s);
    EXPECT_EQ(s.st_mode & 0777, 0640u);
    EXPECT_TRUE(fs::is_empty(other));
    EXPECT_TRUE(othersIn(dir / "lib", known()).empty());
    if (other != elsewhere.str())
        fs::remove_all(other);
}

// The umask of the process as the system reports it, without setting it.
unsigned umaskNow()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return unsigned(std::stoul(line.substr(6), nullptr, 8));
    return ~0u;
}

// A new file gets the mode of any new file of the process, and no save
// changes the umask on the way, not even for an instant: other threads
// create files meanwhile.
TEST_F(DBFileTest, ANewFileTakesTheUmaskThatNoSaveChanges)
{
    if (umaskNow() == ~0u)
        GTEST_SKIP() << "the system does not report the umask";
    const mode_t before = ::umask(027);
    std::atomic<bool> saving{true};
    std::atomic<unsigned> otherMask{027};
    std::thread watcher([&] {
        while (saving)
            if (const unsigned m = umaskNow(); m != 027)
                otherMask = m;
    });
    for (int k = 0; k < 60; k++) {
        fs::remove(path);
        saveNew(1, 10);
        struct stat s;
        ASSERT_EQ(::stat(path.c_str(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0640u);
    }
    // A file the storage plug-in made elsewhere is replaced the same way.
    TempDir elsewhere;
    st().tempDir = elsewhere.str();
    fs::remove(path);
    saveNew(1, 10);
    saving = false;
    watcher.join();
    ::umask(before);
    struct stat s;
    ASSERT_EQ(::stat(path.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u);
    EXPECT_EQ(otherMask.load(), 027u) << "the umask was changed during a save";
    EXPECT_TRUE(othersIn(dir / "lib", known()).empty());
}

TEST_F(DBFileTest, AnyRewriteOnDiskIsSeenEvenWithinOneClockTick)
{
    saveNew(1, 10);
    BlobDB* d = opened('r');
    EXPECT_FALSE(d->isChangedOnDisk());
    // Same size, same time stamp, another file: what a save by another
    // process looks like when it lands in the same second.
    struct stat old;
    ::stat(path.c_str(), &old);
    const std::string other = path + ".other";
    fs::copy_file(path, other);
    struct timespec times[2] = {old.st_atim, old.st_mtim};
    ::utimensat(AT_FDCWD, other.c_str(), times, 0);
    fs::rename(other, path);
    EXPECT_TRUE(d->isChangedOnDisk());
    d->revert();
    EXPECT_FALSE(d->isChangedOnDisk());
}

TEST_F(DBFileTest, ReadingRulesOfVersionedFileSystems)
{
    saveNew(4, 20000);
    // The library lies on a versioned file system: its files are read whole.
    std::ofstream(dir / "mounts") << "host:/vobs " << dir.str() << " mvfs rw 0 0\n";
    tgMVFSMgr::setMntFilePath(dir / "mounts");
    ::setenv("TG_USING_MVFS", "yes", 1);
    tgMVFSMgr::reset();
    db->checkForMVFS();
    ASSERT_TRUE(db->isOnMVFS());
    BlobDB* d = opened('r');
    EXPECT_FALSE(d->isPartiallyLoaded());
    int whole = 0, cache = 1;
    d->setUpRead(tgString(path.c_str()), whole, cache);
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(cache, 0);
}

TEST_F(DBFileTest, EntriesHoldingUnsavedEditsAreKeptWhenStorageStopsReportingThem)
{
    tgCellView* cv = cellView("inv", "layout");
    const tgUInt4 cvEntry = cv->getIndex();
    files->create(tgString("cvdata"), cvEntry, tgLibData::cellViewSlot, 0);
    BlobDB* d = new BlobDB(db, tgString((dir / "lib/cvdata").c_str()), tgString("cvdata"), 'w', cvEntry,
                           tgLibData::cellViewSlot);
    dbs.push_back(d);
    d->tbl(0)->add(3, 1);
    ASSERT_TRUE(d->isModified());
    // Storage stops reporting the cell, its cell view and the file, as a
    // scan in the middle of another process's rewrite may.
    st().cells.clear();
    st().cellViews.clear();
    st().files.clear();
    EXPECT_EQ(tgCellView::find(lib, name("inv"), name("layout")), cv);
    EXPECT_EQ(tgCell::find(lib, name("inv")), cv->getCell());
    // Nor does a report of the plug-in drop them.
    tgCommon::SPtr<tgPlugIn::IDMObject> object(cellViews->getDMIObject(cvEntry));
    st().access->destroy(object.get());
    EXPECT_FALSE(cellViews->isDeleted(cvEntry));
    // Saved, the data no longer holds them: the next look-up drops them.
    d->write();
    EXPECT_TRUE(fs::exists(dir / "lib/cvdata"));
    EXPECT_EQ(tgCellView::find(lib, name("inv"), name("layout")), nullptr);
    EXPECT_TRUE(cellViews->isDeleted(cvEntry));
}

TEST_F(DBFileTest, AnOpenThatFailsTakesItsReferenceBack)
{
    BlobDB* d = make();
    d->refs = 1;
    EXPECT_THROW_MSG(BlobDB::addOpenReference(d->refs, [] { throw tgError(3, "x"); }), tgcFileNotWritable);
    EXPECT_EQ(d->refs, 1u);
    BlobDB::addOpenReference(d->refs, [] {});
    EXPECT_EQ(d->refs, 2u);
}
