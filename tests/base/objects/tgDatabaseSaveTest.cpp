// Saving a database to its file: the temporary file a save writes beside
// its target (and what interrupted saves left behind), saves through
// symbolic links, the permissions of new and existing files, and a full
// file system, also where the file system cannot reserve space ahead.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tgException.h"
#include "tgPagedTestUtil.h"
#include "tgTestDatabase.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;
namespace fs = std::filesystem;

namespace {

// While set, reserving space in a file fails as on a file system that
// cannot do it; the library's calls come here first.
bool refuseReserve = false;

}  // namespace

extern "C" int posix_fallocate64(int fd, off64_t offset, off64_t len)
{
    if (refuseReserve)
        return EOPNOTSUPP;
    using Fn = int (*)(int, off64_t, off64_t);
    static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "posix_fallocate64"));
    return next(fd, offset, len);
}

namespace {

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in dir that are temporaries of saves.
std::vector<std::string> temporaries(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp.") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

void saveItems(const std::string& path, tgUInt4 n, char mode = 'w')
{
    FileDB db(mode);
    for (tgUInt4 i = 0; i < n; i++)
        db.items()->create(0, tgInt4(i * 2654435761u));
    db.save(tgString(path.c_str()));
}

tgUInt4 itemsIn(const std::string& path)
{
    FileDB db('r');
    db.open(tgString(path.c_str()));
    return db.items()->getNumUsed();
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

// This machine's part of the names of temporaries.
std::string hostPart()
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::string h(host);
    for (char& c : h)
        if (c == '/' || c == '.')
            c = '-';
    return h.empty() ? "localhost" : h;
}

// A process identifier that no process has any more.
pid_t deadPid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

class tgDatabaseSave : public ::testing::Test {
protected:
    void SetUp() override { registerTestTypes(); }
    TempDir dir;
};

}  // namespace

// A save killed while it writes leaves its temporary file; the next save to
// the same file removes it, and temporaries of running processes or of other
// machines stay. A save that completes leaves none of its own.
TEST_F(tgDatabaseSave, LaterSavesRemoveTemporariesOfDeadProcesses)
{
    const std::string path = dir.file("big.db");
    saveItems(path, 10);
    const pid_t saver = fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        FileDB db('w');
        for (tgUInt4 i = 0; i < 400000; i++)
            db.items()->create(0, tgInt4(i * 2654435761u));
        db.save(tgString(path.c_str()));
        _exit(0);
    }
    // Killed as soon as its temporary is there.
    const std::string where = fs::path(path).parent_path().string();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (temporaries(where).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(saver, SIGKILL);
    waitpid(saver, nullptr, 0);
    ASSERT_EQ(temporaries(where).size(), 1u) << "the killed save left its temporary";
    EXPECT_EQ(itemsIn(path), 10u);

    // Temporaries of a running process (the test's parent) and of another
    // machine, and one more of a process that is gone.
    const std::string stem = fs::path(path).filename().string() + ".tmp.";
    const std::string running = stem + hostPart() + "." + std::to_string(getppid()) + ".111111";
    const std::string elsewhere = stem + "otherhost." + std::to_string(deadPid()) + ".222222";
    const std::string gone = stem + hostPart() + "." + std::to_string(deadPid()) + ".333333";
    for (const std::string& n : {running, elsewhere, gone})
        std::ofstream(where + "/" + n) << "partial";
    saveItems(path, 20);
    std::vector<std::string> left = temporaries(where);
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept = {running, elsewhere};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(itemsIn(path), 20u);
}

// A save through a symbolic link replaces the file the link names, in that
// file's directory; the link stays a link. A link to a file not there yet
// makes the file.
TEST_F(tgDatabaseSave, SaveThroughALinkWritesItsTarget)
{
    const std::string real = dir.file("real");
    ASSERT_EQ(mkdir(real.c_str(), 0777), 0);
    const std::string target = real + "/target.db";
    saveItems(target, 3);
    const std::string link = dir.file("link.db");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const std::string chain = dir.file("chain.db");
    ASSERT_EQ(symlink("link.db", chain.c_str()), 0);
    for (const std::string& via : {link, chain}) {
        SCOPED_TRACE(via);
        FileDB db('a');
        db.open(tgString(via.c_str()));
        db.items()->create(0, 7);
        const tgUInt4 n = db.items()->getNumUsed();
        db.save(tgString(via.c_str()));
        struct stat st;
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(lstat(chain.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(itemsIn(target), n);
        EXPECT_TRUE(temporaries(dir.file("")).empty());
        EXPECT_TRUE(temporaries(real).empty());
    }
    const std::string dangling = dir.file("dangling.db");
    ASSERT_EQ(symlink((real + "/new.db").c_str(), dangling.c_str()), 0);
    saveItems(dangling, 4);
    EXPECT_EQ(itemsIn(real + "/new.db"), 4u);
    struct stat st;
    ASSERT_EQ(lstat(dangling.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A new file gets the permissions of any new file of the process (0666 less
// the umask); a file saved again keeps its own.
TEST_F(tgDatabaseSave, PermissionsOfNewAndExistingFiles)
{
    const mode_t old = umask(0);
    struct Case {
        mode_t mask;
        mode_t want;
    } cases[] = {{022, 0644}, {027, 0640}, {0, 0666}, {077, 0600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        umask(c.mask);
        const std::string path = dir.file(("new" + std::to_string(c.mask)).c_str());
        saveItems(path, 2);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.want);
    }
    umask(022);
    const std::string path = dir.file("kept");
    saveItems(path, 2);
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    saveItems(path, 5);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0604));
    umask(old);
}

namespace {

// Runs fn in a child process with a file system of 256 KiB of its own
// mounted on dir (a private mount namespace); the child's exit status, or
// -1 when no such file system could be mounted.
int withSmallFileSystem(const std::string& dir, const std::function<int()>& fn)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        bool mounted = false;
        bool own = unshare(CLONE_NEWNS) == 0;
        if (!own && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // In a user namespace of its own the process maps itself to root.
            auto put = [](const char* file, const std::string& text) {
                std::ofstream out(file);
                out << text;
            };
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            own = true;
        }
        if (own) {
            mounted = mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                      mount("tgsmall", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
        }
        const char ok = mounted ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        _exit(mounted ? fn() : 0);
    }
    close(ready[1]);
    char ok = 0;
    (void)!read(ready[0], &ok, 1);
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// A save that does not fit the file system fails with the write error and
// keeps the old file and nothing else; so too where the file system cannot
// reserve space ahead, where the save writes the new part of the file
// instead (a mapping of space never reserved would kill the process).
TEST_F(tgDatabaseSave, FullFileSystemFailsTheSave)
{
    const std::string small = dir.file("small");
    ASSERT_EQ(mkdir(small.c_str(), 0777), 0);
    for (bool reserve : {true, false}) {
        SCOPED_TRACE(reserve ? "space reserved" : "space not reserved");
        const int status = withSmallFileSystem(small, [&] {
            refuseReserve = !reserve;
            const std::string path = small + "/db";
            saveItems(path, 10);
            const std::string before = bytesOf(path);
            FileDB big('w');
            for (tgUInt4 i = 0; i < 100000; i++)
                big.items()->create(0, tgInt4(i * 2654435761u));
            const tgUInt4 id = msgOf([&] { big.save(tgString(path.c_str())); });
            if (id != tgcUnableToTruncateFile)
                return 10;
            if (bytesOf(path) != before || !big.isModified())
                return 11;
            if (!temporaries(small).empty())
                return 12;
            // With room for it, the plain write of the new part reads back.
            saveItems(path, 1000);
            return itemsIn(path) == 1000 ? 0 : 13;
        });
        if (status == -1)
            GTEST_SKIP() << "no file system of the test's own could be mounted";
        EXPECT_EQ(status, 0);
    }
}
