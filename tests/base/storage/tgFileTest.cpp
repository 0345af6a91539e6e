// Files and path objects: open modes, reads and writes, sizes, renaming,
// removal, full names and copies, with the base errors that name the path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../common/TestTempDir.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;

TEST(tgFileTest, OpenModes) {
    TestTempDir dir;
    std::string path = dir.write("f", "hello world");
    tgFile file(tgString(path.c_str()));
    EXPECT_EQ(file.getMode(), 'u');
    std::string text;
    EXPECT_THROW_MSG(file.open('x'), tgcInvalidFileAccessMode, "Invalid file access mode 'x'.");
    EXPECT_FALSE(file.isOpen());

    // 'a' keeps the contents and writes from the first byte.
    file.open('a');
    EXPECT_EQ(file.write("HE", 2), 2u);
    file.close();
    file.close();  // harmless
    EXPECT_EQ(TestTempDir::read(path), "HEllo world");

    file.open('r');
    char buf[32] = {};
    EXPECT_EQ(file.read(buf, sizeof buf), 11u);
    EXPECT_EQ(std::string(buf), "HEllo world");
    EXPECT_EQ(file.getSize(), 11u);
    EXPECT_THROW_MSG(file.write("x", 1), tgcFileWriteFailed,
                     ::testing::StartsWith("Unable to write to file '" + path + "'. OS error code: '"));
    file.close();

    // 'w' truncates.
    file.open('w');
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_FALSE(file.isNonEmpty());
    file.close();

    tgFile missing(tgString((dir.path() + "/none/f").c_str()));
    EXPECT_THROW_MSG(
        missing.open('r'), tgcFileOpenFailed,
        ::testing::StartsWith("Unable to open file '" + dir.path() + "/none/f' in 'r' mode. OS error code: '2'"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_THROW_MSG(
        missing.getSize(), tgcFileInfoFailed,
        ::testing::StartsWith("Unable to retrieve file information for file '" + dir.path() + "/none/f'. "));
}

TEST(tgFileTest, KindsOfPaths) {
    TestTempDir dir;
    std::string file = dir.write("f", "x");
    std::string sub = dir.path() + "/d";
    mkdir(sub.c_str(), 0777);
    EXPECT_TRUE(tgFile(tgString(file.c_str())).exists());
    EXPECT_FALSE(tgFile(tgString(sub.c_str())).exists());
    EXPECT_TRUE(tgFSComponent(tgString(sub.c_str())).exists());
    EXPECT_TRUE(tgFSComponent(tgString(sub.c_str())).isDir());
    EXPECT_TRUE(tgFSComponent(tgString(file.c_str())).isReadable());
    EXPECT_EQ(tgFSComponent(tgString(file.c_str())).getRefCount(), 1u);
    std::string link = dir.path() + "/link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    tgFSComponent l(tgString(link.c_str()));
    EXPECT_TRUE(l.isSymbolicLink());
    EXPECT_TRUE(l.isSameDiskFile(tgFSComponent(tgString(file.c_str()))));
    EXPECT_TRUE(l.isOnSameDisk(tgFSComponent(tgString(sub.c_str()))));
    EXPECT_FALSE(tgFSComponent(tgString(file.c_str())).isSymbolicLink());
}

TEST(tgFileTest, RenameAndDestroy) {
    TestTempDir dir;
    std::string a = dir.write("a", "1");
    tgFile file(tgString(a.c_str()));
    std::string b = dir.path() + "/b";
    file.rename(tgString(b.c_str()));
    EXPECT_EQ(std::string(file.getPath()), b);
    EXPECT_TRUE(file.exists());
    std::string text;
    tgFile gone(tgString(a.c_str()));
    EXPECT_THROW_MSG(gone.rename(tgString(b.c_str())), tgcUnableToRenameFile,
                     ::testing::StartsWith("Unable to rename " + a + " to " + b + " due to OS error code: '2'"));

    // A tree with nested directories, files and a link to a directory
    // outside it: the link goes, its target stays.
    TestTempDir outside;
    outside.write("keep", "k");
    dir.write("t/x/y/f", "1");
    dir.write("t/g", "2");
    ASSERT_EQ(symlink(outside.path().c_str(), (dir.path() + "/t/x/out").c_str()), 0);
    tgFSComponent tree(tgString((dir.path() + "/t").c_str()));
    tree.destroy();
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/t"));
    EXPECT_TRUE(std::filesystem::exists(outside.path() + "/keep"));
    EXPECT_THROW_MSG(
        tree.destroy(), tgcUnableToRemoveFile,
        ::testing::StartsWith("Unable to remove " + dir.path() + "/t from disk due to OS error code: '2'"));
}

TEST(tgFileTest, FullNames) {
    TestTempDir dir;
    std::string real = std::filesystem::canonical(dir.path()).string();
    mkdir((dir.path() + "/a").c_str(), 0777);
    std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    struct Case {
        const char* path;
        std::string expect;
    } cases[] = {
        {"a", real + "/a"},
        {"a/b/c", real + "/a/b/c"},
        {"x", real + "/x"},
        {"/nonexistent-top/x", "/nonexistent-top/x"},
    };
    for (const Case& c : cases) {
        tgString result;
        tgFSComponent(tgString(c.path)).getFullName(result);
        EXPECT_EQ(std::string(result), c.expect) << c.path;
    }
    std::string tooLong(5000, 'a');
    tgString result;
    EXPECT_THROW_MSG(tgFSComponent(tgString(tooLong.c_str())).getFullName(result), tgcStringTooLong,
                     "Cannot copy or concatenate two strings as the result would exceed 4096 characters.");
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST(tgFileTest, CopyFile) {
    TestTempDir dir;
    std::string big(3 * 1048576 + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + (i >> 12));
    for (const std::string& content : {big, std::string()}) {
        std::string from = dir.write("from", content);
        std::string to = dir.path() + "/to";
        tgFile::copyFile(tgString(from.c_str()), tgString(to.c_str()));
        EXPECT_TRUE(TestTempDir::read(to) == content) << content.size();
    }
    EXPECT_THROW_MSG(tgFile::copyFile(tgString((dir.path() + "/no").c_str()), tgString("x")), tgcFileOpenFailed);
    // A target that cannot be made is refused before anything is copied.
    const std::string from = dir.write("from", big);
    EXPECT_THROW_MSG(tgFile::copyFile(tgString(from.c_str()), tgString((dir.path() + "/no/to").c_str())),
                     tgcFileOpenFailed);
}

// A copy between file systems (a memory file system and the test's
// directory): the kernel may refuse to copy across them, and the copy is
// then made with read and write calls; either way it is identical, and a
// longer target is cut to the source's size.
TEST(tgFileTest, CopyFileAcrossFileSystems) {
    std::error_code ec;
    if (!std::filesystem::is_directory("/dev/shm", ec)) GTEST_SKIP() << "no /dev/shm";
    TestTempDir dir;
    const std::string from = "/dev/shm/tgFileTest." + std::to_string(::getpid());
    std::string content(9 * 1048576 + 5, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + (i >> 16));
    {
        FILE* f = std::fopen(from.c_str(), "wb");
        ASSERT_TRUE(f);
        ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), f), content.size());
        std::fclose(f);
    }
    const std::string to = dir.write("to", std::string(content.size() + 100, 'x'));
    tgFile::copyFile(tgString(from.c_str()), tgString(to.c_str()));
    std::filesystem::remove(from, ec);
    EXPECT_TRUE(TestTempDir::read(to) == content);
}
