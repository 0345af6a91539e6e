// Saving a paged database: the scratch file, sync in place against the
// compact rewrite, saves to another path, the older free-list form, private
// scratch files, failed saves, and the joint commit with a design file
// under injected failures and crashes at every step.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "../../common/TestTempDir.h"
#include "tgException.h"
#include "tgPagedFile.h"
#include "tgPagedFreeListTbl.h"
#include "tgPagedTestDB.h"

using namespace Tesselgrid_4;
using tgPagedDBTest::TestDB;
using tgPagedDBTest::TestTbl;

namespace {

std::string bytesOf(const std::string& path) { return TestTempDir::read(path); }
tgString ts(const std::string& s) { return tgString(s.c_str()); }

bool hasSection(TestDB& db, tgUInt8 id)
{
    const tgUInt4 p = db.getTOC().find(id);
    return p != tgNullIndex && db.getTOC().getOffset(p) != tgNullIndex8;
}

// Files left in a directory besides the ones named.
int countFiles(const std::string& dir)
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        n++;
    }
    return n;
}

// Images saved in a file, with the rows' places kept by the test (the
// design file keeps them in the real system).
struct Saved {
    std::vector<tgUInt8> offsets;
    std::vector<tgUInt4> sizes;
    void take(const TestTbl& t)
    {
        offsets = t.offsets;
        sizes = t.sizes;
    }
    void give(TestTbl& t) const
    {
        t.offsets = offsets;
        t.sizes = sizes;
    }
};

}  // namespace

TEST(tgPagedSave, NewDatabaseSavedUnchangedIsAHeader)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    TestDB db(path, 'w');
    db.open();
    db.write(ts(path));
    EXPECT_EQ(bytesOf(path).size(), 168u);
    EXPECT_FALSE(hasSection(db, 6));
    EXPECT_EQ(db.getMode(), 'a');
    EXPECT_FALSE(db.isChanged());
    EXPECT_EQ(countFiles(dir.path()), 1);
}

TEST(tgPagedSave, UnsavedChangesGoWithTheScratchFile)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    Saved saved;
    {
        TestDB db(path, 'w');
        TestTbl t(&db);
        t.create("kept");
        db.write(ts(path));
        saved.take(t);
    }
    const std::string before = bytesOf(path);
    {
        TestDB db(path, 'a');
        db.open();
        TestTbl t(&db);
        saved.give(t);
        t.set(0, "lost");
        t.create("also lost");
        ASSERT_TRUE(db.hasScratchFile());
        EXPECT_EQ(countFiles(dir.path()), 2);
        EXPECT_EQ(bytesOf(path), before);
    }
    EXPECT_EQ(countFiles(dir.path()), 1);
    EXPECT_EQ(bytesOf(path), before);
}

TEST(tgPagedSave, FragmentedFileIsRewrittenCompactly)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    TestDB db(path, 'w');
    TestTbl t(&db);
    for (int i = 0; i < 10; i++)
        t.create(std::string(1000, char('a' + i)));
    db.write(ts(path));
    for (int i = 0; i < 8; i++)
        t.destroy(i);
    ASSERT_TRUE(db.defragmentNeeded());
    db.write(ts(path));
    EXPECT_FALSE(hasSection(db, 6));
    EXPECT_EQ(bytesOf(path).size(), 168u + 2000u);
    EXPECT_EQ(t.get(9), std::string(1000, 'j'));
    EXPECT_EQ(countFiles(dir.path()), 1);
}

TEST(tgPagedSave, LightlyFragmentedFileIsSyncedInPlace)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    Saved saved;
    {
        TestDB db(path, 'w');
        TestTbl t(&db);
        for (int i = 0; i < 60; i++)
            t.create(std::string(1000 + 8 * (i % 5), char('a' + i % 26)));
        db.write(ts(path));  // compact
        for (int i = 0; i < 6; i++)
            t.destroy(i * 7);
        t.create(std::string(100, 'z'));
        ASSERT_FALSE(db.defragmentNeeded());
        const tgUInt8 length = db.getCurrentFile().getSize();
        db.write(ts(path));
        EXPECT_EQ(bytesOf(path).size(), length);
        EXPECT_TRUE(hasSection(db, 6));
        EXPECT_TRUE(hasSection(db, 7));
        saved.take(t);
    }
    // Every list, followed through the offsets stored in its free blocks,
    // holds the blocks its chain nodes hold.
    const std::string bytes = bytesOf(path);
    TestDB db(path, 'a');
    db.open();
    db.initFreeLists();
    const tgPagedFreeListTbl& lists = *db.getFreeListTbl();
    const tgPagedFreeListMemTbl& nodes = lists.getNodes();
    int blocks = 0;
    for (tgUInt4 list = 0; list < lists.getCount(); list++) {
        tgUInt4 node = lists.getFirstNode(list);
        tgUInt8 offset = lists.getFirstOffset(list);
        while (node != tgNullIndex) {
            ASSERT_EQ(offset, nodes.getOffset(node));
            tgUInt8 next;
            std::memcpy(&next, bytes.data() + offset, 8);
            node = nodes.getLink(node);
            EXPECT_EQ(next, node == tgNullIndex ? tgNullIndex8 : nodes.getOffset(node));
            offset = next;
            blocks++;
        }
    }
    EXPECT_GT(blocks, 0);
    TestTbl t(&db);
    saved.give(t);
    EXPECT_EQ(t.get(60), std::string(100, 'z'));
    EXPECT_EQ(t.get(59), std::string(1000 + 8 * 4, char('a' + 59 % 26)));
}

TEST(tgPagedSave, SaveToAnotherPathLeavesTheDatabaseChanged)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg", copy = dir.path() + "/copy.tg";
    for (bool synced : {true, false}) {
        TestDB db(path, 'w');
        TestTbl t(&db);
        t.create(std::string(3000, 'm'));
        t.create("second");
        if (synced) {
            db.write(ts(path));
            t.set(0, std::string(2990, 'n'));
        }
        db.write(ts(copy));
        EXPECT_TRUE(db.isChanged());
        EXPECT_TRUE(db.hasScratchFile());
        Saved saved;
        saved.take(t);
        TestDB other(copy, 'r');
        other.open();
        TestTbl back(&other);
        saved.give(back);
        EXPECT_EQ(back.get(0), std::string(synced ? 2990 : 3000, synced ? 'n' : 'm'));
        EXPECT_EQ(back.get(1), "second");
    }
}

TEST(tgPagedSave, OldFreeListFormIsRewrittenAtTheFirstChange)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    Saved saved;
    {
        TestDB db(path, 'w');
        TestTbl t(&db);
        for (int i = 0; i < 20; i++)
            t.create(std::string(500, char('a' + i)));
        db.write(ts(path));
        t.destroy(3);
        db.write(ts(path));
        saved.take(t);
    }
    std::string bytes = bytesOf(path);
    const tgUInt4 count = *reinterpret_cast<const tgUInt4*>(bytes.data() + 20);
    for (tgUInt4 i = 0; i < count; i++) {
        tgUInt8 id;
        std::memcpy(&id, bytes.data() + 24 + 8 * i, 8);
        if (id == 7) {
            id = 99;
            std::memcpy(bytes.data() + 24 + 8 * i, &id, 8);
        }
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    TestDB db(path, 'a');
    db.open();
    ASSERT_TRUE(db.hasOldFreeListForm());
    TestTbl t(&db);
    saved.give(t);
    t.create(std::string(500, 'x'));
    // The scratch file is a compact rewrite: the new image follows the
    // others instead of reusing the freed block.
    EXPECT_FALSE(db.hasOldFreeListForm());
    EXPECT_GE(t.offsets[20], 168u + 19 * 500u);
    EXPECT_EQ(t.get(4), std::string(500, 'e'));
}

TEST(tgPagedSave, ScratchFilesAreNewAndPrivate)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    const std::string taken = dir.path() + "/taken", link = dir.path() + "/link", victim = dir.path() + "/victim";
    std::ofstream(taken) << "someone else's";
    std::ofstream(victim) << "not to be written";
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    TestDB db(path, 'w');
    db.tempNames = {taken, link};
    db.alloc(64);
    ASSERT_TRUE(db.hasScratchFile());
    const std::string scratch = db.getScratchPath().getData();
    EXPECT_NE(scratch, taken);
    EXPECT_NE(scratch, link);
    struct stat st;
    ASSERT_EQ(::lstat(scratch.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(bytesOf(taken), "someone else's");
    EXPECT_EQ(bytesOf(victim), "not to be written");
}

TEST(tgPagedSave, SavedFilesKeepTheTargetsPermissions)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg", other = dir.path() + "/other.tg";
    const mode_t mask = ::umask(0);
    ::umask(mask);
    TestDB db(path, 'w');
    TestTbl t(&db);
    t.create("x");
    db.write(ts(path));
    db.write(ts(other));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    ::chmod(path.c_str(), 0640);
    ::chmod(other.c_str(), 0604);
    for (int synced = 0; synced < 2; synced++) {
        t.set(0, synced ? "y" : "z");
        if (synced)
            db.sync();
        db.write(ts(path));
        db.write(ts(other));
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        ASSERT_EQ(::stat(other.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0604u);
    }
}

namespace {

// A hook that fails the n-th step of a save.
int s_failAt = 0;
int s_steps = 0;
bool s_crash = false;
void failingStep(const char*)
{
    if (++s_steps != s_failAt)
        return;
    if (s_crash)
        ::_exit(3);
    throw std::runtime_error("injected failure");
}

struct Hook {
    Hook(int n, bool crash)
    {
        s_failAt = n;
        s_steps = 0;
        s_crash = crash;
        tgPagedFile::setStepHook(failingStep);
    }
    ~Hook() { tgPagedFile::setStepHook(nullptr); }
};

}  // namespace

// A failure at any step of a save, synced in place or rewritten compactly,
// to the own file or another: the target keeps its bytes, the database
// keeps its changes and goes on working, and a later save holds them.
TEST(tgPagedSave, FailedSaveLeavesTheOldFile)
{
    for (bool compact : {false, true}) {
        TestTempDir dir;
        const std::string path = dir.path() + "/p.tg", other = dir.path() + "/other.tg";
        TestDB db(path, 'w');
        TestTbl t(&db);
        for (int i = 0; i < 10; i++)
            t.create(std::string(700, 'o'));
        db.write(ts(path));
        db.write(ts(other));
        const std::string before = bytesOf(path), otherBefore = bytesOf(other);
        int failures = 0;
        for (int step = 1; step < 10; step++) {
            SCOPED_TRACE(step);
            t.set(0, std::string(700, char('0' + step)));
            if (compact) {
                for (int i = 1; i < 10; i++) {
                    if (t.offsets[i] != tgNullIndex8)
                        t.destroy(i);
                }
                t.create(std::string(16, 'n'));
            }
            bool failed = false;
            for (const std::string& target : {path, other}) {
                Hook hook(step, false);
                try {
                    db.write(ts(target));
                } catch (const std::runtime_error&) {
                    failed = true;
                    failures++;
                    EXPECT_EQ(bytesOf(target), target == path ? before : otherBefore);
                    EXPECT_TRUE(db.isChanged());
                    EXPECT_EQ(countFiles(dir.path()), 3);  // two targets and the scratch file
                }
            }
            EXPECT_EQ(t.get(0), std::string(700, char('0' + step)));
            if (!failed)
                break;
        }
        EXPECT_GE(failures, 3);
        db.write(ts(path));
        Saved saved;
        saved.take(t);
        TestDB back(path, 'r');
        back.open();
        TestTbl b(&back);
        saved.give(b);
        EXPECT_EQ(b.get(0), t.get(0));
    }
}

namespace {

// A design file of the test: a version and the generation of the paged
// file it was saved with, written through a temporary file and a rename.
struct DesignFile {
    int version = 0;
    tgPagedGeneration generation;

    static void write(const std::string& path, int version, const tgPagedGeneration& g)
    {
        const std::string temp = path + ".tmp";
        tgPagedFile::step("design write");
        {
            std::ofstream out(temp, std::ios::trunc);
            out << version << ' ' << g.timeStamp << ' ' << g.changeStamp;
        }
        tgPagedFile::step("design rename");
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw std::runtime_error("rename");
    }
    static DesignFile read(const std::string& path)
    {
        DesignFile d;
        std::ifstream in(path);
        in >> d.version >> d.generation.timeStamp >> d.generation.changeStamp;
        return d;
    }
};

std::string image(int version, bool grow) { return std::string(grow ? 900 + 40 * version : 900, char('0' + version)); }

// Saves version 2 of the pair: the paged file first (pending), then the
// design file, then the paged file into place. A failure before the design
// file is in place gives the pending file back.
void saveVersion2(const std::string& paged, const std::string& design, const Saved& v1, bool grow, Saved* out)
{
    TestDB db(paged, 'a');
    db.open();
    TestTbl t(&db);
    v1.give(t);
    t.set(0, image(2, grow));
    for (int i = 0; grow && i < 8; i++)
        t.destroy(1 + i);
    const tgPagedGeneration g = db.prepareCommit();
    try {
        DesignFile::write(design, 2, g);
    } catch (...) {
        db.abortCommit();
        throw;
    }
    if (out)
        out->take(t);
    db.finishCommit();
}

// After a crash or a failure anywhere in a save, the pair read back holds
// one version on both sides.
void expectConsistent(const std::string& paged, const std::string& design, const Saved& v1, const Saved& v2,
                      bool grow, int step)
{
    const DesignFile d = DesignFile::read(design);
    ASSERT_TRUE(tgPagedDatabase::recoverCommit(ts(paged), &d.generation)) << "step " << step;
    EXPECT_FALSE(std::filesystem::exists(tgPagedDatabase::getPendingPath(ts(paged)).getData()));
    TestDB db(paged, 'r');
    db.open();
    EXPECT_EQ(db.getGeneration(), d.generation);
    TestTbl t(&db);
    (d.version == 1 ? v1 : v2).give(t);
    EXPECT_EQ(t.get(0), image(d.version, grow && d.version == 2)) << "step " << step;
}

void runJointCommit(bool crash, bool grow)
{
    bool completed = false;
    Saved v2;
    for (int step = 1; !completed && step < 30; step++) {
        TestTempDir dir;
        const std::string paged = dir.path() + "/detailed.tg", design = dir.path() + "/layout.tg";
        Saved v1;
        {
            TestDB db(paged, 'w');
            TestTbl t(&db);
            t.create(image(1, false));
            for (int i = 0; i < 12; i++)
                t.create(std::string(800, 'f'));
            const tgPagedGeneration g = db.prepareCommit();
            DesignFile::write(design, 1, g);
            db.finishCommit();
            v1.take(t);
        }
        // The places of version 2's images, from a run without failures.
        if (v2.offsets.empty()) {
            TestTempDir probe;
            std::filesystem::copy(paged, probe.path() + "/detailed.tg");
            std::filesystem::copy(design, probe.path() + "/layout.tg");
            saveVersion2(probe.path() + "/detailed.tg", probe.path() + "/layout.tg", v1, grow, &v2);
        }
        if (crash) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Hook hook(step, true);
                try {
                    saveVersion2(paged, design, v1, grow, nullptr);
                } catch (...) {
                    ::_exit(2);
                }
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 2);
            completed = WEXITSTATUS(status) == 0;
        } else {
            Hook hook(step, false);
            try {
                saveVersion2(paged, design, v1, grow, nullptr);
                completed = true;
            } catch (const std::runtime_error&) {
            }
        }
        expectConsistent(paged, design, v1, v2, grow, step);
        if (completed) {
            EXPECT_EQ(DesignFile::read(design).version, 2);
            // Paged write, flush and rename, the design file's write and
            // rename, and the paged file's final rename each failed once.
            EXPECT_GE(step, 7);
        }
    }
    EXPECT_TRUE(completed);
}

}  // namespace

TEST(tgPagedSave, JointCommitSurvivesCrashesAtEveryStep)
{
    runJointCommit(true, false);
    runJointCommit(true, true);
}

TEST(tgPagedSave, JointCommitSurvivesFailuresAtEveryStep)
{
    runJointCommit(false, false);
    runJointCommit(false, true);
}

TEST(tgPagedSave, AbortedCommitKeepsTheChanges)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    TestDB db(path, 'w');
    TestTbl t(&db);
    t.create("first");
    db.write(ts(path));
    const std::string before = bytesOf(path);
    const tgPagedGeneration old = db.getGeneration();
    t.set(0, "FIRST");
    const tgPagedGeneration g = db.prepareCommit();
    EXPECT_NE(g, old);
    EXPECT_TRUE(std::filesystem::exists(tgPagedDatabase::getPendingPath(ts(path)).getData()));
    db.abortCommit();
    EXPECT_FALSE(std::filesystem::exists(tgPagedDatabase::getPendingPath(ts(path)).getData()));
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_TRUE(db.isChanged());
    EXPECT_EQ(t.get(0), "FIRST");
    t.create("second");
    db.write(ts(path));
    tgPagedGeneration onDisk;
    ASSERT_TRUE(tgPagedDatabase::readGeneration(ts(path), onDisk));
    EXPECT_EQ(onDisk, db.getGeneration());
    EXPECT_EQ(countFiles(dir.path()), 1);
}

TEST(tgPagedSave, PairsThatDoNotBelongTogetherAreReported)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/p.tg";
    tgPagedGeneration saved;
    {
        TestDB db(path, 'w');
        TestTbl t(&db);
        t.create("x");
        saved = db.prepareCommit();
        db.finishCommit();
    }
    EXPECT_TRUE(tgPagedDatabase::recoverCommit(ts(path), &saved));
    tgPagedGeneration other = saved;
    other.changeStamp++;
    EXPECT_FALSE(tgPagedDatabase::recoverCommit(ts(path), &other));
    // A pending file of neither generation is dropped; the file stays.
    const std::string before = bytesOf(path);
    std::filesystem::copy_file(path, tgPagedDatabase::getPendingPath(ts(path)).getData());
    EXPECT_FALSE(tgPagedDatabase::recoverCommit(ts(path), &other));
    EXPECT_FALSE(std::filesystem::exists(tgPagedDatabase::getPendingPath(ts(path)).getData()));
    EXPECT_EQ(bytesOf(path), before);
    // Without an expectation a complete pending file is committed.
    std::ofstream(path, std::ios::trunc) << "damaged";
    std::ofstream(tgPagedDatabase::getPendingPath(ts(path)).getData(), std::ios::binary | std::ios::trunc) << before;
    EXPECT_TRUE(tgPagedDatabase::recoverCommit(ts(path), nullptr));
    EXPECT_EQ(bytesOf(path), before);
}
