// The library-definition component: the default file, its component
// interface and registration, and saving that never leaves a damaged file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tgDMMsgTable.h"
#include "tgLibDefComp.h"
#include "tgLibDefLink.h"
#include "tgLibDefTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgPlugInMgr.h"

using namespace tgDMTest;
using tgNativeLibDefPI::tgLibDefComp;

namespace {

struct Component : ::testing::Test {
    Component()
    {
        start();
        comp = static_cast<tgLibDefComp*>(tgLibDefLink::get());
    }
    std::string defaultPath()
    {
        tgString path;
        comp->getDefaultPath(path);
        return path.getData();
    }
    TempDir dir;
    tgLibDefComp* comp;
};

}  // namespace

TEST_F(Component, TheDefaultFileIsLookedForInTheWorkingDirectoryThenHome)
{
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "work");
    std::filesystem::create_directories(dir / "home");
    std::filesystem::current_path(dir / "work");
    ::setenv("HOME", (dir / "home/").c_str(), 1);
    EXPECT_EQ(defaultPath(), "");
    writeFile(dir / "home/lib.defs", "");
    EXPECT_EQ(defaultPath(), dir / "home//lib.defs");
    std::filesystem::create_directory(dir / "work/lib.defs");
    EXPECT_EQ(defaultPath(), dir / "home//lib.defs");
    std::filesystem::remove(dir / "work/lib.defs");
    writeFile(dir / "work/lib.defs", "");
    EXPECT_EQ(defaultPath(), "lib.defs");
    ::unsetenv("HOME");
    std::filesystem::remove(dir / "work/lib.defs");
    EXPECT_EQ(defaultPath(), "");
    std::filesystem::current_path(cwd);
}

TEST_F(Component, AFileThatDoesNotExistReadsAsAnEmptyList)
{
    tgLibDefList* list = comp->open(tgString((dir / "none.defs").c_str()), 1);
    ASSERT_TRUE(list);
    EXPECT_TRUE(describe(list).empty());
    EXPECT_FALSE(comp->hasPath());
    EXPECT_FALSE(comp->hasWritePath());
}

TEST_F(Component, InterfacesAndRegistration)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(comp->queryInterface(tgCommon::IID_IFactory, &out), tgCommon::IBase::cNoInterface);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(comp->queryInterface(tgCommon::IID_ICompatibility, &out), tgCommon::IBase::cOK);
    tgCommon::ICompatibility* compat = static_cast<tgCommon::ICompatibility*>(out);
    EXPECT_TRUE(compat->validate());
    EXPECT_EQ(compat->release(), 1u);  // the link's reference remains

    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(tgLibDefComp::s_factory.createInstance(nullptr, tgCommon::IID_IFactory, &out),
              tgCommon::IBase::cNoInterface);
    EXPECT_EQ(out, nullptr);

    tgNativeLibDefInit();
    tgNativeLibDefInit();
    tgCommon::IBase* made = nullptr;
    tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance("tgLibDef", nullptr, tgPlugIn::IID_ILibDef,
                                                          reinterpret_cast<void**>(&made));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->release(), 0u);
}

TEST_F(Component, AFailedSaveLeavesTheEarlierFile)
{
    const std::string path = dir / "lib.defs";
    writeFile(path, "DEFINE a /a\n");
    ::chmod(path.c_str(), 0640);
    tgLibDefList* list = tgLibDefList::get(tgString(path.c_str()), 'a');
    for (int i = 0; i < 2000; i++)
        tgLibDef::create(list, name(("lib" + std::to_string(i)).c_str()), tgString("/some/longer/path/to/lib"),
                         tgString(""), tgcSharedLibMode, nullptr, nullptr);

    // A file-size limit stands in for a full disk: the write fails part way.
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const tgTest::tgThrown r = tgTest::tgCatch([&] { list->save(); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_THAT(r, tgTest::IsMsg(tgcLibDefPlugInException,
                                 "Received exception from tgLibDefSystem plug-in #3514: Failed to open library "
                                 "definition file: " +
                                     path + ".."));
    EXPECT_EQ(readFile(path), "DEFINE a /a\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), std::filesystem::directory_iterator()), 1);

    list->save();
    const std::string text = readFile(path);
    EXPECT_EQ(text.rfind("DEFINE a /a\nDEFINE lib0 ", 0), 0u);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Component, SavingThroughALinkReplacesTheFileItNames)
{
    std::filesystem::create_directory(dir / "real");
    writeFile(dir / "real/lib.defs", "DEFINE a /a\n");
    std::filesystem::create_symlink("real/lib.defs", dir / "lib.defs");
    tgLibDefList* list = tgLibDefList::get(tgString((dir / "real/lib.defs").c_str()), 'a');
    tgLibDef::find(list, name("a"))->addLibAttribute(tgString("k"), tgString("v"));
    list->saveAs(tgString((dir / "lib.defs").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "lib.defs"));
    EXPECT_EQ(readFile(dir / "real/lib.defs"), "DEFINE a /a\nASSIGN a k v\n");
}
