// The library side with the file-system back end, on real files and
// processes: what one process makes or removes is what another finds, edit
// locks between processes, and saves that survive being killed at any
// moment or running out of space. Every process of a test is started
// before anything of the library is made, so that the two share nothing
// but the disk; verdicts never rest on timing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tgDMError.h"
#include "tgDMMsgTable.h"
#include "tgDMTestUtil.h"
#include "tgFakeDMDatabase.h"
#include "tgLib.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgMsgMatchers.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

using namespace tgDMTest;
using tgFake::BlobDB;

namespace {

namespace fs = std::filesystem;

// A process started before anything of the library exists; the two sides
// take turns through one-byte messages on two pipes.
class Peer {
public:
    explicit Peer(const std::function<void(Peer&)>& body)
    {
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0)
            throw std::runtime_error("pipe");
        pid = ::fork();
        if (pid == 0) {
            child = true;
            try {
                body(*this);
            } catch (...) {
                send('!');
            }
            // Exit handlers run: the back end gives back this process's locks.
            std::exit(0);
        }
    }
    ~Peer()
    {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            wait();
        }
    }
    void send(char c) { (void)!::write(child ? toParent[1] : toChild[1], &c, 1); }
    // The other side's next message; '?' when it is gone.
    char receive()
    {
        char c = '?';
        return ::read(child ? toChild[0] : toParent[0], &c, 1) == 1 ? c : '?';
    }
    void wait()
    {
        if (reaped)
            return;
        int status = 0;
        ::waitpid(pid, &status, 0);
        reaped = true;
    }
    void kill()
    {
        ::kill(pid, SIGKILL);
        wait();
    }

    pid_t pid = -1;

private:
    int toChild[2];
    int toParent[2];
    bool child = false;
    bool reaped = false;
};

void startDM() { tgDMInit(5, 520); }

tgString text(const std::string& s) { return tgString(s.c_str()); }

tgViewType* maskLayout() { return tgViewType::find(tgString("maskLayout")); }

tgLib* openLib(const std::string& path, tgLibAccessEnum access)
{
    tgLib* lib = tgLib::open(name("lib"), text(path), tgString(), tgcSharedLibMode);
    lib->getAccess(access);
    return lib;
}

tgLib* createLib(const std::string& path)
{
    tgLib* lib = tgLib::create(name("lib"), text(path), tgcSharedLibMode, tgString("tgDMFileSys"));
    lib->getAccess(tgcWriteLibAccess);
    return lib;
}

}  // namespace

// ---------------------------------------------------------------- two processes

namespace {

// A library with the cell view inv/layout, made by the test, and another
// process that opens the library once it is made and runs body with it.
struct TwoProcesses {
    TwoProcesses(tgLibAccessEnum access, const std::function<void(tgLib*, Peer&)>& body)
        : path(dir / "lib"), other([this, access, &body](Peer& p) {
              p.receive();
              startDM();
              body(openLib(path, access), p);
          })
    {
        startDM();
        lib = createLib(path);
        cellView = tgCellView::get(lib, name("inv"), name("layout"), maskLayout());
        other.send('g');
    }
    ~TwoProcesses()
    {
        other.wait();
        lib->close();
    }

    TempDir dir;
    std::string path;
    Peer other;
    tgLib* lib;
    tgCellView* cellView;
};

}  // namespace

TEST(TwoProcesses, ACellViewMadeInOneIsFoundByTheOther)
{
    TwoProcesses scene(tgcReadLibAccess, [](tgLib* lib, Peer& p) {
        tgCellView* cv = tgCellView::find(lib, name("inv"), name("layout"));
        tgString primary;
        if (cv && cv->getPrimary())
            cv->getPrimary()->getName(primary);
        p.send(cv && primary == "maskLayout" ? 'y' : 'n');
        lib->close();
    });
    EXPECT_TRUE(fs::exists(scene.path + "/inv/layout/layout.tg"));
    EXPECT_TRUE(fs::exists(scene.path + "/inv/layout/master.tag"));
    EXPECT_EQ(scene.other.receive(), 'y');
}

TEST(TwoProcesses, ACellRemovedByTheOtherIsGoneOnTheNextLookUp)
{
    TwoProcesses scene(tgcWriteLibAccess, [](tgLib* lib, Peer& p) {
        p.send(tgCell::find(lib, name("inv")) ? 'f' : 'n');
        p.receive();
        // Held in the table, confirmed with the disk, found gone.
        const bool gone = tgCell::find(lib, name("inv")) == nullptr &&
                          static_cast<tgCellTbl*>(tgLibData::find(name("lib"))->createDataTbl(tgLibData::cellSlot))
                                  ->rawFind(name("inv")) == tgNullIndex &&
                          tgCellView::find(lib, name("inv"), name("layout")) == nullptr;
        p.send(gone ? 'y' : 'n');
        lib->close();
    });
    ASSERT_EQ(scene.other.receive(), 'f');
    tgCell::find(scene.lib, name("inv"))->destroy();
    EXPECT_FALSE(fs::exists(scene.path + "/inv"));
    scene.other.send('g');
    EXPECT_EQ(scene.other.receive(), 'y');
}

// Process state of the back end is made once per process: each case forks
// from a process that has made none yet.
void lockedByTheOtherUntilItEnds(bool killed)
{
    TwoProcesses scene(tgcWriteLibAccess, [](tgLib* lib, Peer& p) {
        tgDMFile* primary = tgCellView::find(lib, name("inv"), name("layout"))->getPrimary();
        p.send(primary->getLock() ? 'l' : 'n');
        p.receive();
    });
    tgDMFile* primary = scene.cellView->getPrimary();
    ASSERT_EQ(scene.other.receive(), 'l');
    EXPECT_EQ(primary->getLockStatus(), tgcLockedByForeignProcess);
    EXPECT_FALSE(primary->getLock());
    EXPECT_THROW_MSG(primary->releaseLock(), tgcFileNotLockedByProcess);
    if (killed) {
        scene.other.kill();
    } else {
        scene.other.send('e');
        scene.other.wait();
    }
    // Given back at exit, or taken over from an owner that is gone.
    EXPECT_TRUE(primary->getLock());
    EXPECT_EQ(primary->getLockStatus(), tgcLockedByCurrentProcess);
    primary->releaseLock();
}

TEST(TwoProcesses, AnEditLockOfOneIsRefusedToTheOtherAndGivenBackAtItsExit) { lockedByTheOtherUntilItEnds(false); }

TEST(TwoProcesses, AnEditLockOfAKilledProcessIsTakenOver) { lockedByTheOtherUntilItEnds(true); }

// ---------------------------------------------------------------- crash safety

namespace {

// The database of the saves: the primary file of inv/layout, 100 entries of
// 1 MiB in table 0 (written once, copied unread by every later save) and a
// generation number in table 1.
constexpr tgUInt4 bigEntries = 100;
constexpr tgUInt4 bigWords = 1u << 18;

BlobDB* primaryDB(tgLib* lib, const std::string& path, char mode)
{
    tgCellView* cv = tgCellView::find(lib, name("inv"), name("layout"));
    return new BlobDB(tgLibData::find(name("lib")), text(path + "/inv/layout/layout.tg"), tgString("maskLayout"),
                      mode, cv->getIndex(), tgLibData::cellViewSlot);
}

tgUInt4 wordOf(tgUInt4 entry, tgUInt4 k) { return entry * 1000003u + k; }

// The generation the database at path holds, after every entry was read and
// sampled; 0 for a damaged database.
tgUInt4 readGeneration(const std::string& path)
{
    tgLib* lib = openLib(path, tgcReadLibAccess);
    tgUInt4 generation = 0;
    BlobDB* db = primaryDB(lib, path, 'r');
    try {
        db->open();
        tgFake::BlobTbl* big = db->tbl(0);
        bool whole = big->getNumUsed() == bigEntries;
        for (tgUInt4 e = 0; whole && e < bigEntries; e++) {
            const tgUInt4* w = reinterpret_cast<const tgUInt4*>(big->words.getBytes().get(e));
            whole = big->words.getCount(e) == bigWords && w[0] == wordOf(e, 0) &&
                    w[bigWords / 2] == wordOf(e, bigWords / 2) && w[bigWords - 1] == wordOf(e, bigWords - 1);
        }
        if (whole && db->tbl(1)->getNumUsed() == 1)
            generation = db->tbl(1)->first(0);
    } catch (...) {
        generation = 0;
    }
    db->purge();
    lib->close();
    return generation;
}

// Runs body in a fresh process; its answer comes back as one word.
tgUInt4 inFreshProcess(const std::function<tgUInt4()>& body)
{
    int out[2];
    if (::pipe(out) != 0)
        return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        tgUInt4 answer = 0;
        try {
            startDM();
            answer = body();
        } catch (...) {
        }
        (void)!::write(out[1], &answer, sizeof answer);
        ::_exit(0);
    }
    ::close(out[1]);
    tgUInt4 answer = 0;
    if (::read(out[0], &answer, sizeof answer) != sizeof answer)
        answer = 0;
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    return answer;
}

// Temporary files a killed save left beside the target (never the target).
int removeLeftovers(const std::string& dir)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string leaf = e.path().filename().string();
        if (leaf.find(".tmp.") != std::string::npos) {
            fs::remove(e.path());
            n++;
        }
    }
    return n;
}

}  // namespace

TEST(CrashSafety, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole)
{
    // In memory when the machine has it: what is under test is a process
    // dying, not the disk, and the twenty saves are quicker there.
    if (fs::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    TempDir dir;
    const std::string path = dir / "lib";
    const std::string file = path + "/inv/layout/layout.tg";
    ASSERT_EQ(inFreshProcess([&]() -> tgUInt4 {
                  tgLib* lib = createLib(path);
                  tgCellView::get(lib, name("inv"), name("layout"), maskLayout());
                  BlobDB* db = primaryDB(lib, path, 'w');
                  for (tgUInt4 e = 0; e < bigEntries; e++) {
                      std::vector<tgUInt4> w(bigWords);
                      for (tgUInt4 k = 0; k < bigWords; k++)
                          w[k] = wordOf(e, k);
                      const tgUInt4 i = db->tbl(0)->alloc();
                      db->tbl(0)->words.set(i, w.data(), bigWords);
                  }
                  db->tbl(1)->add(1, 1);
                  db->write();
                  db->purge();
                  lib->close();
                  return 1;
              }),
              1u);
    ASSERT_GT(fs::file_size(file), 100u * 1000 * 1000);

    // A saver of generation g: opens the database for appending, changes
    // the generation, tells the test it saves, saves, tells it is done.
    auto saver = [&](tgUInt4 g) {
        return Peer([&, g](Peer& p) {
            startDM();
            tgLib* lib = openLib(path, tgcWriteLibAccess);
            BlobDB* db = primaryDB(lib, path, 'a');
            db->open();
            db->tbl(1)->destroy(0);
            db->tbl(1)->add(1, g);
            p.send('s');
            db->write();
            p.send('d');
            db->purge();
            lib->close();
        });
    };
    // One save untouched, to learn how long one takes here.
    tgUInt4 generation = 2;
    std::chrono::steady_clock::duration saveTime;
    {
        Peer p = saver(generation);
        ASSERT_EQ(p.receive(), 's');
        const auto begun = std::chrono::steady_clock::now();
        ASSERT_EQ(p.receive(), 'd');
        saveTime = std::chrono::steady_clock::now() - begun;
        p.wait();
    }
    ASSERT_EQ(inFreshProcess([&] { return readGeneration(path); }), generation);

    // Twenty saves killed at moments spread over (and a little past) that
    // time; the same moments every run.
    std::mt19937 moments(20240131);
    std::uniform_int_distribution<long> spread(0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 6 / 5);
    int survivedNew = 0, left = 0;
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        const tgUInt4 next = generation + 1;
        Peer p = saver(next);
        ASSERT_EQ(p.receive(), 's');
        ::usleep(static_cast<useconds_t>(spread(moments)));
        p.kill();
        // Never short, never empty: the file is whole, old or new.
        ASSERT_GT(fs::file_size(file), 100u * 1000 * 1000);
        const tgUInt4 found = inFreshProcess([&] { return readGeneration(path); });
        ASSERT_TRUE(found == generation || found == next) << "generation read back: " << found;
        survivedNew += found == next;
        generation = found;
        left += removeLeftovers(path + "/inv/layout");
    }
    RecordProperty("newFileSurvived", survivedNew);
    RecordProperty("temporaryFilesLeft", left);
}

// A file system of 12 MiB of this test process's own, mounted (by the
// namespace set-up, while it may) on the same path in every test process's
// private mount namespace.
const char* const smallFileSystem = TG_TEST_ARTIFACT_DIR "/dm-small-fs";

extern "C" const char* tgFSTestNamespaceSetup()
{
    static const std::string setup = std::string("mkdir -p '") + smallFileSystem +
                                     "' && mount -t tmpfs -o size=12m,mode=0777 tgsmall '" + smallFileSystem + "'";
    return setup.c_str();
}

namespace {

bool isSmallFileSystemMounted()
{
    struct stat own, parent;
    return ::stat(smallFileSystem, &own) == 0 && ::stat(TG_TEST_ARTIFACT_DIR, &parent) == 0 &&
           own.st_dev != parent.st_dev;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool anyTemporaryFileUnder(const std::string& dir)
{
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().find(".tmp.") != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST(CrashSafety, ASaveIntoAFullFileSystemFailsAndKeepsTheOldFile)
{
    if (!isSmallFileSystemMounted())
        GTEST_SKIP() << "no file system of the test's own could be mounted";
    const std::string path = std::string(smallFileSystem) + "/lib";
    const std::string filler = std::string(smallFileSystem) + "/filler";
    startDM();
    tgLib* lib = createLib(path);
    tgCellView::get(lib, name("inv"), name("layout"), maskLayout());
    BlobDB* db = primaryDB(lib, path, 'w');
    for (tgUInt4 e = 0; e < 4; e++)
        db->tbl(0)->add(1u << 18, e);  // 4 MiB
    db->write();
    const std::string file = path + "/inv/layout/layout.tg";
    const std::string before = bytesOf(file);
    // What is left cannot hold a second copy of the database.
    {
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_EQ(::posix_fallocate(fd, 0, 6 << 20), 0);
        ::close(fd);
    }
    db->tbl(0)->add(10, 99);
    EXPECT_THROW_MSG(db->write(), tgcUnableToTruncateFile, ::testing::HasSubstr("No space left on device"));
    EXPECT_TRUE(bytesOf(file) == before);
    EXPECT_TRUE(db->isModified());
    EXPECT_FALSE(anyTemporaryFileUnder(path));
    // With room again the same save goes through.
    fs::remove(filler);
    db->write();
    EXPECT_FALSE(db->isModified());
    EXPECT_FALSE(bytesOf(file) == before);
    db->purge();
    lib->close();
}

// ---------------------------------------------------------------- one process

TEST(OnDisk, AChangeOfViewMovesTheCellViewAndRenamesItsPrimaryFile)
{
    TempDir dir;
    const std::string path = dir / "lib";
    startDM();
    tgLib* lib = createLib(path);
    tgCellView* cv = tgCellView::get(lib, name("inv"), name("layout"), maskLayout());
    {
        std::ofstream(path + "/inv/layout/layout.tg") << "design";
    }
    tgView* sch = tgView::get(lib, name("sch"), tgViewType::find(tgString("schematic")));
    cv->setView(sch);
    EXPECT_FALSE(fs::exists(path + "/inv/layout"));
    EXPECT_TRUE(fs::exists(path + "/inv/sch/sch.tg"));
    EXPECT_EQ(bytesOf(path + "/inv/sch/sch.tg"), "design");
    tgString primary;
    cv->getPrimary()->getName(primary);
    EXPECT_STREQ(primary.getData(), "schematic");
    EXPECT_EQ(tgCellView::find(lib, name("inv"), name("sch")), cv);
    EXPECT_EQ(tgCellView::find(lib, name("inv"), name("layout")), nullptr);
    lib->close();
}

TEST(OnDisk, ASaveWithTheWritePathOnAnotherFileSystemReplacesTheFileInPlace)
{
    if (!isSmallFileSystemMounted())
        GTEST_SKIP() << "no file system of the test's own could be mounted";
    TempDir dir;
    const std::string path = dir / "lib";
    const std::string writePath = std::string(smallFileSystem) + "/write";
    startDM();
    {
        tgLib* lib = createLib(path);
        tgCellView::get(lib, name("inv"), name("layout"), maskLayout());
        lib->close();
    }
    tgLib* lib = tgLib::open(name("lib"), text(path), text(writePath), tgcSharedLibMode);
    lib->getAccess(tgcWriteLibAccess);
    const std::string file = path + "/inv/layout/layout.tg";
    ::chmod(file.c_str(), 0640);
    BlobDB* db = primaryDB(lib, path, 'w');
    db->tbl(0)->add(1000, 1);
    db->write();
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_GT(st.st_size, 4000);
    EXPECT_FALSE(anyTemporaryFileUnder(path));
    EXPECT_FALSE(fs::exists(writePath) && anyTemporaryFileUnder(writePath));
    db->purge();
    lib->close();
}
