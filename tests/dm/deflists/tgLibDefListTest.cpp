// Library definition lists: identity by file on disk, the modes a list is
// obtained in, saving, destroying, and the list notifications.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tgDMMsgTable.h"
#include "tgLibDefListTbl.h"
#include "tgLibDefTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgSession.h"

using namespace tgDMTest;

namespace {

class ListEvents : public tgVersionedObserver<tgLibDefList, 1u> {
public:
    void onPostCreate(tgLibDefList*) override { events.push_back("post-create"); }
    void onPreDestroy(tgLibDefList*) override { events.push_back("pre-destroy"); }
    void onPreSave(tgLibDefList*) override { events.push_back("pre-save"); }
    void onPostSave(tgLibDefList*) override { events.push_back("post-save"); }
    void onPreSaveAs(tgLibDefList*, const tgString& p) override { events.push_back(std::string("pre-save-as ") + p.getData()); }
    void onPostSaveAs(tgLibDefList*, const tgString& p) override { events.push_back(std::string("post-save-as ") + p.getData()); }
    std::vector<std::string> events;
};

struct Lists : ::testing::Test {
    Lists() { start(); }
    tgString at(const std::string& leaf) const { return tgString((dir / leaf).c_str()); }
    TempDir dir;
};

}  // namespace

TEST_F(Lists, FindingAPathCreatesNothingAndKnowsOtherSpellings)
{
    tgLibDefList* list = tgLibDefList::create(at("lib.defs"));
    EXPECT_FALSE(std::filesystem::exists(dir / "lib.defs"));
    EXPECT_EQ(tgLibDefList::find(at("lib.defs")), list);
    EXPECT_EQ(tgLibDefList::find(at("sub/../lib.defs")), nullptr);  // sub does not exist
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(tgLibDefList::find(at("sub/../lib.defs")), list);
    EXPECT_EQ(tgLibDefList::find(at("other.defs")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "other.defs"));

    writeFile(dir / "lib.defs", "");
    ASSERT_EQ(::link((dir / "lib.defs").c_str(), (dir / "hard.defs").c_str()), 0);
    EXPECT_EQ(tgLibDefList::find(at("hard.defs")), list);
    EXPECT_THROW_MSG(tgLibDefList::create(at("hard.defs")), tgcLibDefFileExists,
                     "libDefFile object " + (dir / "hard.defs") + " already exists.");

    tgString path, full;
    list->getPath(path);
    list->getFullPath(full);
    EXPECT_STREQ(path.getData(), (dir / "lib.defs").c_str());
    EXPECT_EQ(list->getMode(), 'w');
}

TEST_F(Lists, GettingAListInAModeChecksTheFile)
{
    writeFile(dir / "lib.defs", "DEFINE a /a\n");
    tgLibDefList* read = tgLibDefList::get(at("lib.defs"), 'r');
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getMode(), 'r');
    EXPECT_EQ(describe(read), (std::vector<std::string>{"DEF a /a shared"}));
    EXPECT_EQ(tgLibDefList::get(at("lib.defs"), 'r'), read);

    tgLibDefList* fresh = tgLibDefList::get(at("lib.defs"), 'w');
    EXPECT_EQ(fresh->getMode(), 'w');
    EXPECT_TRUE(describe(fresh).empty());

    tgLibDefList* appended = tgLibDefList::get(at("new.defs"), 'a');
    EXPECT_EQ(appended->getMode(), 'a');
    EXPECT_FALSE(std::filesystem::exists(dir / "new.defs"));

    writeFile(dir / "target.defs", "");
    std::filesystem::create_symlink(dir / "target.defs", dir / "link.defs");
    std::filesystem::create_directory(dir / "adir");
    writeFile(dir / "locked.defs", "");
    ::chmod((dir / "locked.defs").c_str(), 0444);
    const bool root = ::geteuid() == 0;
    struct {
        std::string path;
        char mode;
        tgTest::tgMsg msg;
        std::string text;
    } cases[] = {
        {dir / "link.defs", 'a', tgcLibDefFileSymLink,
         "Attempt to open a lib defs file which is a symbolic link in append mode: " + (dir / "link.defs") + "."},
        {dir / "missing.defs", 'r', tgcLibDefFileNotReadable,
         "The file at path " + (dir / "missing.defs") + " for libDefList object is not readable."},
        {dir / "adir", 'r', tgcLibDefFileNotReadable,
         "The file at path " + (dir / "adir") + " for libDefList object is not readable."},
        {dir / "adir", 'w', tgcLibDefFileNotWritable,
         "The file at path " + (dir / "adir") + " for libDefList object is not writable."},
        {dir / "lib.defs", 'x', tgcInvalidLibDefListMode, "Undefined libDefList mode: x."},
    };
    for (const auto& c : cases) {
        EXPECT_THROW_MSG(tgLibDefList::get(tgString(c.path.c_str()), c.mode), c.msg, c.text) << c.path << " " << c.mode;
    }
    if (!root) {
        EXPECT_THROW_MSG(tgLibDefList::get(at("locked.defs"), 'a'), tgcLibDefFileNotWritable);
    }

    // Write mode takes the link away and leaves its file.
    tgLibDefList* overLink = tgLibDefList::get(at("link.defs"), 'w');
    EXPECT_EQ(overLink->getMode(), 'w');
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.defs"));
    EXPECT_TRUE(std::filesystem::exists(dir / "target.defs"));
}

TEST_F(Lists, SavingSwitchesWriteModeToAppendAndSaveAsKeepsTheList)
{
    writeFile(dir / "lib.defs", "DEFINE a /a\n");
    tgLibDefList* read = tgLibDefList::get(at("lib.defs"), 'r');
    EXPECT_THROW_MSG(read->save(), tgcSaveReadOnlyLibDefList);
    ListEvents seen;
    read->saveAs(at("copy.defs"));
    EXPECT_EQ(readFile(dir / "copy.defs"), "DEFINE a /a\n");
    tgString path;
    read->getPath(path);
    EXPECT_STREQ(path.getData(), (dir / "lib.defs").c_str());
    EXPECT_EQ(read->getMode(), 'r');

    tgLibDefList* made = tgLibDefList::create(at("made.defs"));
    tgLibDef::create(made, name("b"), tgString("/b"), tgString(""), tgcSharedLibMode, nullptr, nullptr);
    made->save();
    EXPECT_EQ(made->getMode(), 'a');
    EXPECT_EQ(readFile(dir / "made.defs"), "DEFINE b /b\nASSIGN b libMode shared\n");
    EXPECT_EQ(seen.events, (std::vector<std::string>{"pre-save-as " + (dir / "copy.defs"),
                                                     "post-save-as " + (dir / "copy.defs"), "post-create", "pre-save",
                                                     "post-save"}));
}

TEST_F(Lists, SavingChecksTheFileAndItsDirectory)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    tgLibDefList* list = tgLibDefList::create(at("lib.defs"));
    std::filesystem::create_directory(dir / "ro");
    writeFile(dir / "ro.defs", "");
    ::chmod((dir / "ro.defs").c_str(), 0444);
    ::chmod((dir / "ro").c_str(), 0555);
    EXPECT_THROW_MSG(list->saveAs(at("ro.defs")), tgcLibDefFileNotWritable);
    EXPECT_THROW_MSG(list->saveAs(at("ro/lib.defs")), tgcLibDefDirNotWritable,
                     "Unable to save the libDefList file. The directory " + (dir / "ro") + " is not writable.");
    // A directory that does not exist is the plug-in's to refuse.
    EXPECT_THROW_MSG(list->saveAs(at("none/lib.defs")), tgcLibDefPlugInException,
                     "Received exception from tgLibDefSystem plug-in #3514: Failed to open library definition file: " +
                         (dir / "none/lib.defs") + ".");
}

TEST_F(Lists, DestroyingDropsMembersAndTheTopList)
{
    writeFile(dir / "lib.defs", "DEFINE a " + (dir / "a") + "\n");
    WarningRecorder w;
    tgLibDefList* list = tgLibDefList::openLibs(at("lib.defs"));
    ASSERT_TRUE(list);
    EXPECT_EQ(tgLibDefList::getTopList(), list);
    tgCollection<tgLibDefListMem, tgLibDefList> members = list->getMembers();
    EXPECT_EQ(members.getCount(), 1u);
    tgLibDefListMem* member = tgIter<tgLibDefListMem>(members).getNext();
    EXPECT_TRUE(members.includes(member));
    ListEvents seen;
    list->destroy();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"pre-destroy"}));
    EXPECT_EQ(tgLibDefList::getTopList(), nullptr);
    EXPECT_FALSE(member->isValid());
    EXPECT_THROW_MSG(list->getMode(), tgcInvalidLibDefList);
    EXPECT_EQ(tgLibDefList::getLibDefLists().getCount(), 0u);
}
