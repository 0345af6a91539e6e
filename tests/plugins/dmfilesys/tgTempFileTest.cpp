// Temporary files for safe saving: where they are made, how they are named,
// and that they are made exclusively and privately.
#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgDMFileSysMsgTable.h"
#include "tgFSTestSupport.h"
#include "tgMsgMatchers.h"

using namespace tgFSTest;
using namespace tgPlugIn;
using tgDMFileSys::FileLocking;

namespace {

struct TempTest : ::testing::Test {
    void open(const std::string& writePath)
    {
        library.reset(new Library(scratch.path("lib"), cSharedMode, {}, writePath));
        library->lib->libPreCreate();
        library->lib->libPostCreate();
        library->lib->cellCreate("inv");
        library->lib->cellViewCreate("inv", "layout", "maskLayout");
        cellView = makeCellView("inv", "layout", "maskLayout");
        file = makeFile(cellView.get(), "maskLayout", true);
        prefix = "layout.tg." + std::string(FileLocking::get()->getOwnProc().getHostName()) + "." +
                 std::to_string(getpid()) + ".";
    }
    std::string temp(IDMObject* object, bool strict)
    {
        tgCommon::IString* out = nullptr;
        library->lib->getTempFile(object, strict, out);
        return take(out);
    }

    Scratch scratch;
    std::unique_ptr<Library> library;
    SPtr<ICellView> cellView;
    SPtr<IDMFile> file;
    std::string prefix;
};

}  // namespace

TEST_F(TempTest, NamedAfterFileHostProcessAndTime)
{
    open(scratch.path("wp"));
    std::string first = temp(file.get(), true);
    // The write path did not exist: it is made.
    std::regex pattern(scratch.path("wp") + "/" + prefix + "(\\d{14})\\.tmp\\.a");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first, match, pattern)) << first;
    struct stat info;
    ASSERT_EQ(lstat(first.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Within the same second the next free letter is taken; a call that
    // lands in the next second starts again at 'a'.
    std::string second = temp(file.get(), true);
    if (second.substr(0, second.size() - 1) == first.substr(0, first.size() - 1)) {
        EXPECT_EQ(second.back(), 'b');
    } else {
        EXPECT_TRUE(std::regex_match(second, pattern)) << second;
    }

    // Not a library file: the name starts with the host.
    std::string plain = temp(cellView.get(), true);
    EXPECT_EQ(plain.rfind(scratch.path("wp") + "/" + FileLocking::get()->getOwnProc().getHostName() + ".", 0), 0u)
        << plain;
}

TEST_F(TempTest, ALinkPlantedUnderTheNameIsPassedOver)
{
    open(scratch.path("wp"));
    std::string first = temp(file.get(), true);
    unlink(first.c_str());
    scratch.write("victim", "keep");
    ASSERT_EQ(symlink(scratch.path("victim").c_str(), first.c_str()), 0);
    std::string next = temp(file.get(), true);
    EXPECT_NE(next, first);
    EXPECT_EQ(scratch.read("victim"), "keep");
}

TEST_F(TempTest, AnUnusableWritePathFallsBackToTheFilesDirectory)
{
    scratch.mkdir("ro");
    chmod(scratch.path("ro").c_str(), 0555);
    open(scratch.path("ro"));
    std::string inCellView = temp(file.get(), true);
    EXPECT_EQ(inCellView.rfind(scratch.path("lib/inv/layout") + "/" + prefix, 0), 0u) << inCellView;

    chmod(scratch.path("lib/inv/layout").c_str(), 0555);
    EXPECT_THROW_MSG(temp(file.get(), true), tgDMFileSys::tgcTempFileFailed,
                     "Unable to create temporary file " + scratch.path("ro") + ".");
    std::string inTmp = temp(file.get(), false);
    EXPECT_EQ(inTmp.rfind("/tmp/" + prefix, 0), 0u) << inTmp;
    unlink(inTmp.c_str());
}
