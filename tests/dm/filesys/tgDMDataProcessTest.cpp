// Library-management data written by one process and read by another: the
// reader opens the library afresh and reads the data file lazily, table by
// table, as it is used.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tgDMDataDB.h"
#include "tgDMOnDiskUtil.h"
#include "tgProp.h"
#include "tgScalarProp.h"

using namespace tgDMTest;

namespace {

constexpr const char* childDirVariable = "TG_TEST_DMDATA_DIR";
constexpr int numProps = 3000;

std::string valueOf(int i) { return "value " + std::to_string(i) + std::string(60, 'x'); }

// Runs this program's test filter in a new process; its exit status.
int runChild(const std::string& filter, const std::string& dir)
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    self[n] = '\0';
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(childDirVariable, dir.c_str(), 1);
        const std::string arg = "--gtest_filter=" + filter;
        ::execl(self, self, arg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

typedef OnDisk DMDataProcesses;

}  // namespace

TEST_F(DMDataProcesses, AnotherProcessReadsTheSavedDataLazily)
{
    tgCellDMData* data = tgCellDMData::open(name("mylib"), name("inv"), 'a');
    for (int i = 0; i < numProps; i++)
        tgStringProp::create(data, ("p" + std::to_string(i)).c_str(), valueOf(i).c_str());
    tgIntProp::create(data, "count", numProps);
    data->save();
    data->close();
    lib->close();
    EXPECT_GT(std::filesystem::file_size(dir / "mylib/inv/data.dm"), 131071u);
    EXPECT_EQ(runChild("DMDataReader.ChecksTheData", dir.str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "reader.done"));
}

// Run by the test above in a process of its own; skipped otherwise.
TEST(DMDataReader, ChecksTheData)
{
    const char* dir = std::getenv(childDirVariable);
    if (!dir)
        GTEST_SKIP() << "run as the reading process of DMDataProcesses";
    tgDMInit(5, 520);
    tgLib* lib = tgLib::open(name("mylib"), tgString((std::string(dir) + "/mylib").c_str()), tgString(""),
                             tgcSharedLibMode);
    lib->getAccess(tgcReadLibAccess);
    tgCellDMData* data = tgCellDMData::open(name("mylib"), name("inv"), 'r');
    ASSERT_TRUE(data);
    EXPECT_TRUE(static_cast<tgDMDataDB*>(data->getPageDatabase())->isPartiallyLoaded());
    tgProp* count = tgProp::find(data, tgString("count"), 0);
    ASSERT_TRUE(count);
    EXPECT_EQ(static_cast<tgIntProp*>(count)->getValue(), numProps);
    for (int i : {0, 1234, numProps - 1}) {
        tgProp* p = tgProp::find(data, tgString(("p" + std::to_string(i)).c_str()), 0);
        ASSERT_TRUE(p) << i;
        tgString text;
        p->getValue(text);
        EXPECT_STREQ(text.getData(), valueOf(i).c_str());
    }
    data->close();
    lib->releaseAccess();
    lib->close();
    if (!::testing::Test::HasFailure())
        std::ofstream(std::string(dir) + "/reader.done").flush();
}
