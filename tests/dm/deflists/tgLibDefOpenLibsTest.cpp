// Opening the libraries of definition files: the default file, later
// definitions winning, libraries kept, moved or failing, included lists,
// and what observers of the opening may do.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tgDMAttr.h"
#include "tgDMMsgTable.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgLibDefTestUtil.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;

namespace {

struct OpenLibs : ::testing::Test {
    OpenLibs() { start(); }
    ~OpenLibs() override
    {
        tgDatabaseCollection libs = tgLib::getOpenLibs();
        tgDatabaseIter it(libs);
        while (tgObject* o = it.getNext())
            static_cast<tgLib*>(o)->close();
    }
    // A library directory served by the fake storage system.
    std::string libDir(const std::string& leaf)
    {
        const std::string path = dir / leaf;
        std::filesystem::create_directories(path);
        writeFile(path + "/.tglib", "<Library DMSystem=\"tgFakeDMSystem\">\n    <tgFakeDMSystem/>\n</Library>\n");
        return path;
    }
    std::string pathOf(const char* lib)
    {
        tgLib* l = tgLib::find(name(lib));
        if (!l)
            return "";
        tgString p;
        l->getFullPath(p);
        return p.getData();
    }
    tgLibDefList* openFile(const std::string& text, const std::string& leaf = "lib.defs")
    {
        writeFile(dir / leaf, text);
        return tgLibDefList::openLibs(tgString((dir / leaf).c_str()));
    }
    TempDir dir;
    WarningRecorder warnings;
};

}  // namespace

TEST_F(OpenLibs, TheSameDirectoryTwiceOpensOnceWithoutWarning)
{
    const std::string a = libDir("a");
    openFile("DEFINE A " + a + "\nDEFINE B " + libDir("b") + "\n", "one.defs");
    writeFile(dir / "two.defs", "DEFINE A ./sub/../a\nINCLUDE one.defs\n");
    std::filesystem::create_directory(dir / "sub");
    openFile("INCLUDE two.defs\nDEFINE A " + a + "/.\n");
    EXPECT_TRUE(warnings.warnings.empty()) << warnings.texts()[0];
    EXPECT_EQ(pathOf("A"), std::filesystem::canonical(a).string());
    EXPECT_EQ(pathOf("B"), std::filesystem::canonical(dir / "b").string());
}

TEST_F(OpenLibs, ALaterDefinitionElsewhereWinsWithOneWarning)
{
    const std::string x = libDir("x"), y = libDir("y");
    tgLibDefList* list = openFile("DEFINE A " + x + "\nDEFINE C " + libDir("c") + "\n", "first.defs");
    ASSERT_TRUE(list);
    EXPECT_EQ(pathOf("A"), std::filesystem::canonical(x).string());
    tgLib* c = tgLib::find(name("C"));

    // A moves from x to y: marked while gathering, then closed and reopened.
    struct Marked : tgVersionedObserver<tgLibDefList, 1u> {
        bool onPreOpenLibs(tgLibDefList*) override
        {
            marked = tgLib::find(tgDMTest::name("A"))->isMarkedToBeClosed();
            return true;
        }
        bool marked = false;
    } marked;
    writeFile(dir / "inc.defs", "DEFINE A " + x + "\n");
    tgLibDefList* second = openFile("INCLUDE inc.defs\nDEFINE A " + y + "\nDEFINE C " + (dir / "c") + "\n");
    ASSERT_TRUE(second);
    EXPECT_TRUE(marked.marked);
    ASSERT_EQ(warnings.warnings.size(), 1u);
    EXPECT_EQ(warnings.warnings[0].text, "Multiple definitions of library with the name: A");
    EXPECT_EQ(warnings.warnings[0].type, tgcMultipleDefinitionsLibDefListWarningType);
    EXPECT_EQ(warnings.warnings[0].list, second);
    EXPECT_EQ(pathOf("A"), std::filesystem::canonical(y).string());
    EXPECT_FALSE(tgLib::find(name("A"))->isMarkedToBeClosed());
    EXPECT_EQ(tgLib::find(name("C")), c);  // kept, not reopened
}

TEST_F(OpenLibs, FailuresBecomeWarningsAndTheOthersStillOpen)
{
    tgLibDefList* list = openFile("DEFINE A " + libDir("a") + "\nDEFINE B " + (dir / "nowhere") + "\nDEFINE C " +
                                  libDir("c") + "\n");
    ASSERT_TRUE(list);
    ASSERT_EQ(warnings.warnings.size(), 1u);
    EXPECT_EQ(warnings.warnings[0].type, tgcOpenFailedLibDefListWarningType);
    EXPECT_EQ(warnings.warnings[0].text,
              "Unable to open library B at path " + (dir / "nowhere") + ": Invalid Lib Path.");
    EXPECT_EQ(warnings.warnings[0].list, list);
    EXPECT_NE(tgLib::find(name("A")), nullptr);
    EXPECT_NE(tgLib::find(name("C")), nullptr);
}

TEST_F(OpenLibs, AttributesReachOnlyLibrariesWithAWritableDescriptionFile)
{
    const std::string a = libDir("a");
    const std::string bare = dir / "bare";
    std::filesystem::create_directory(bare);
    openFile("DEFINE A " + a + "\nASSIGN A colour red\nDEFINE B " + bare + "\nASSIGN B colour blue\n");
    ASSERT_NE(tgLib::find(name("A")), nullptr);
    ASSERT_NE(tgLib::find(name("B")), nullptr);
    EXPECT_EQ(tgFake::store(std::filesystem::canonical(a).string()).attrs,
              (std::vector<std::pair<std::string, std::string>>{{"colour", "red"}}));
    EXPECT_TRUE(tgFake::store(std::filesystem::canonical(bare).string()).attrs.empty());

    // An open library at the same directory is left as it is.
    tgFake::store(std::filesystem::canonical(a).string()).attrs.clear();
    tgLib* before = tgLib::find(name("A"));
    openFile("DEFINE A " + a + "\nASSIGN A colour green\n", "again.defs");
    EXPECT_EQ(tgLib::find(name("A")), before);
    EXPECT_TRUE(tgFake::store(std::filesystem::canonical(a).string()).attrs.empty());
}

TEST_F(OpenLibs, IncludeCyclesFailWithoutLeavingMarks)
{
    writeFile(dir / "b.defs", "");
    writeFile(dir / "a.defs", "");
    tgLibDefList* a = tgLibDefList::get(tgString((dir / "a.defs").c_str()), 'a');
    tgLibDefList* b = tgLibDefList::get(tgString((dir / "b.defs").c_str()), 'a');
    tgLibDefListRef::create(a, tgString((dir / "b.defs").c_str()), nullptr);
    tgLibDefListRef::create(b, tgString((dir / "a.defs").c_str()), nullptr);
    EXPECT_THROW_MSG(a->open(), tgcLibDefRecursiveRef,
                     "LibDefFile recursive libDefRef in list: " + (dir / "a.defs") + ".");
    // No mark stays: an unrelated list opens, and so does b once the cycle
    // is broken.
    tgLibDefList* c = tgLibDefList::get(tgString((dir / "c.defs").c_str()), 'w');
    tgLibDef::create(c, name("C"), tgString(libDir("c").c_str()), tgString(""), tgcSharedLibMode, nullptr, nullptr);
    c->open();
    EXPECT_NE(tgLib::find(name("C")), nullptr);
    tgIter<tgLibDefListMem>(b->getMembers()).getNext()->destroy();
    b->open();
    a->open();
}

TEST_F(OpenLibs, ARefusingObserverStopsTheOpening)
{
    tgLibDefList* first = openFile("DEFINE A " + libDir("a") + "\n", "first.defs");
    struct Refuse : tgVersionedObserver<tgLibDefList, 1u> {
        bool onPreOpenLibs(tgLibDefList*) override { return false; }
        void onPostOpenLibs(tgLibDefList*) override { post++; }
        int post = 0;
    } refuse;
    writeFile(dir / "b.defs", "DEFINE B " + libDir("b") + "\n");
    tgLibDefList* b = tgLibDefList::get(tgString((dir / "b.defs").c_str()), 'r');
    b->open();
    EXPECT_EQ(tgLib::find(name("B")), nullptr);
    EXPECT_EQ(refuse.post, 0);
    EXPECT_EQ(tgLibDefList::getTopList(), first);
    // Reading a file makes it the top list all the same.
    tgLibDefList* read = openFile("DEFINE B " + (dir / "b") + "\n", "second.defs");
    EXPECT_EQ(tgLibDefList::getTopList(), read);
    EXPECT_EQ(tgLib::find(name("B")), nullptr);
}

TEST_F(OpenLibs, TheDefaultFileIsFoundOrMissedWithAWarning)
{
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::create_directory(dir / "work");
    std::filesystem::current_path(dir / "work");
    ::setenv("HOME", (dir / "home").c_str(), 1);

    EXPECT_EQ(tgLibDefList::openLibs(), nullptr);
    ASSERT_EQ(warnings.warnings.size(), 1u);
    EXPECT_EQ(warnings.warnings[0].text, "No default library definition file found");
    EXPECT_EQ(warnings.warnings[0].type, tgcNoDefaultFileLibDefListWarningType);
    EXPECT_EQ(warnings.warnings[0].list, nullptr);

    std::filesystem::create_directory(dir / "home");
    writeFile(dir / "home/lib.defs", "DEFINE H " + libDir("h") + "\n");
    if (::geteuid() != 0) {
        ::chmod((dir / "home/lib.defs").c_str(), 0);
        EXPECT_EQ(tgLibDefList::openLibs(), nullptr);
        EXPECT_EQ(warnings.warnings.back().text, "Cannot open default library definition file at: " + (dir / "home/lib.defs"));
        EXPECT_EQ(warnings.warnings.back().type, tgcDefaultFileNotReadableLibDefListWarningType);
        ::chmod((dir / "home/lib.defs").c_str(), 0644);
    }
    tgLibDefList* home = tgLibDefList::openLibs();
    ASSERT_TRUE(home);
    EXPECT_NE(tgLib::find(name("H")), nullptr);

    writeFile(dir / "work/lib.defs", "DEFINE W " + libDir("w") + "\n");
    tgString path;
    tgLibDefList::getDefaultPath(path);
    EXPECT_STREQ(path.getData(), "lib.defs");
    tgLibDefList::getDefaultFileName(path);
    EXPECT_STREQ(path.getData(), "lib.defs");
    EXPECT_TRUE(tgLibDefList::openLibs());
    EXPECT_NE(tgLib::find(name("W")), nullptr);
    std::filesystem::current_path(cwd);
}
