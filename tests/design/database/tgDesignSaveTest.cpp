// Saving designs: round trips of properties, groups and values, lazy tables,
// the refusals before anything is written, failures that keep the old file,
// save/recover copies, save-as and string minimisation.
#include "tgDesignFileTestUtil.h"

#include <sys/stat.h>

#include "tgDMError.h"
#include "tgDesignError.h"
#include "tgGroup.h"
#include "tgLibData.h"
#include "tgValue.h"

using namespace tgDesignFileTest;

namespace {

struct tgDesignSave : DesignFileTest {
    // The bytes of a file.
    static std::string bytes(const std::string& path)
    {
        FILE* f = fopen(path.c_str(), "rb");
        std::string out;
        if (!f)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        fclose(f);
        return out;
    }
    // Names of the files of a directory that look like temporary files.
    static std::vector<std::string> tempFiles(const std::string& d)
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(d))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }
};

}  // namespace

TEST_F(tgDesignSave, RoundTripWithLazyTables)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    // Large enough that the file is not read whole.
    addProps(d, 6000);
    tgGroup* g = tgGroup::create(d, tgString("g"), tgGroupType(tgcCollectionGroupType), 0, 0,
                                 tgGroupDeleteWhen(tgcNeverGroupDeleteWhen));
    ASSERT_NE(g, nullptr);
    tgIntValue::create(d, 42);
    Events events;
    d->save();
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preSave c", "postSave c 1"}));
    EXPECT_FALSE(d->isModified());
    d->close();
    EXPECT_EQ(tgDesign::find(name("lib"), name("c"), name("layout")), nullptr);

    d = open("c", 'r');
    // Tables stay on disk until first used.
    EXPECT_EQ(data(d)->getDataTbl(tgcPropDataType), nullptr);
    EXPECT_TRUE(data(d)->isOnDisk(tgcPropDataType));
    EXPECT_EQ(prop(d, "p0"), "value0");
    EXPECT_EQ(prop(d, "p5999"), "value5999");
    EXPECT_NE(data(d)->getDataTbl(tgcPropDataType), nullptr);
    tgDataTbl* groups = data(d)->createDataTbl(tgcGroupDataType);
    EXPECT_EQ(groups->getNumUsed() - groups->getNumDeleted(), 1u);
}

TEST_F(tgDesignSave, RefusalsBeforeAnythingIsWritten)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    d->save();
    d->reopen('r');
    EXPECT_EQ(raisedText([&] { d->save(); }), "Attempt to save a read-only design.");
    EXPECT_EQ(raised([&] { d->save(tgcAutoSaveType); }), unsigned(tgcAttemptSaveReadOnlyDesign));
    d->purge();
    EXPECT_EQ(raisedText([&] { d->save(); }),
              "Tesselgrid expected an tgDesign object but an invalid Tesselgrid object was passed.");
}

TEST_F(tgDesignSave, AFailedSaveKeepsTheOldFileAndTheEdits)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 5);
    d->save();
    const std::string before = bytes(designFile("c"));
    addProps(d, 5, 5);
    // The cell view's directory cannot take a new file.
    const std::string cvDir = dir / "lib/c/layout";
    ::chmod(cvDir.c_str(), 0555);
    ::chmod(designFile("c").c_str(), 0444);
    Events events;
    EXPECT_EQ(raisedText([&] { d->save(); }), "File '" + designFile("c") + "' is not writable.");
    ::chmod(cvDir.c_str(), 0755);
    ::chmod(designFile("c").c_str(), 0644);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preSave c", "postSave c 0"}));
    EXPECT_TRUE(d->isModified());
    EXPECT_EQ(bytes(designFile("c")), before);
    EXPECT_TRUE(tempFiles(cvDir).empty());
    // Once the directory takes files again the same edits are saved.
    d->save();
    d->purge();
    d = open("c", 'r');
    EXPECT_EQ(prop(d, "p9"), "value9");
}

TEST_F(tgDesignSave, RecoveryCopies)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 2);
    d->save(tgcAutoSaveType);
    EXPECT_TRUE(d->isModified());
    EXPECT_EQ(tgDesign::exists(name("lib"), name("c"), name("layout"), tgcAutoSaveType), 1);
    EXPECT_EQ(tgDesign::exists(name("lib"), name("c"), name("layout"), tgcCriticalSaveType), 0);
    EXPECT_EQ(raised([] { tgDesign::exists(name("nolib"), name("c"), name("layout"), tgcAutoSaveType); }),
              unsigned(tgcLibNotFound));
    const std::string missing = raisedText([] {
        tgDesign::destroy(name("lib"), name("c"), name("layout"), tgcCriticalSaveType);
    });
    EXPECT_EQ(missing.rfind("SaveRecover file '", 0), 0u) << missing;
    tgDesign::destroy(name("lib"), name("c"), name("layout"), tgcAutoSaveType);
    EXPECT_EQ(tgDesign::exists(name("lib"), name("c"), name("layout"), tgcAutoSaveType), 0);
}

TEST_F(tgDesignSave, SaveAs)
{
    makeLib("lib");
    makeLib("other");
    tgDesign* d = open("c", 'a');
    addProps(d, 3);
    Events events;
    d->saveAs(name("other"), name("copy"), name("layout"));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preSaveAs c", "postSaveAs c 1"}));
    // The design keeps its names, mode and lock.
    tgString cell;
    d->getCellName(tgNativeNS(), cell);
    EXPECT_STREQ(cell.getData(), "c");
    EXPECT_EQ(d->getMode(), 'a');
    EXPECT_TRUE(d->isModified());
    EXPECT_EQ(raisedText([] { tgDesign::find(name("lib"), name("c"), name("layout"))->saveAs(name("nolib"), name("x"), name("layout")); }),
              "Library nolib not found.");
    // Into a cell view of another design view type.
    tgDesign* s = tgDesign::open(name("other"), name("sch"), name("layout"), viewType("schematic"), 'w');
    s->save();
    s->purge();
    EXPECT_EQ(raisedText([&] { d->saveAs(name("other"), name("sch"), name("layout")); }),
              "Cannot save design into other/sch/layout because its viewType 'maskLayout' does not match the already "
              "existing destination cellView type 'schematic'.");
    tgDesign* copy = open("copy", 'r', "other");
    EXPECT_EQ(prop(copy, "p2"), "value2");
    // A design of the target names open for editing here keeps its file.
    tgDesign* target = open("t", 'a');
    addProps(target, 1, 100);
    EXPECT_EQ(raised([&] { d->saveAs(name("lib"), name("t"), name("layout")); }), unsigned(tgcUnableLockDatabaseFile));
    EXPECT_EQ(prop(target, "p100"), "value100");
    target->save();
    EXPECT_EQ(target->getMode(), 'a');
}

TEST_F(tgDesignSave, StringMinimisationFollowsTheModeAndTheSetting)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    tgDesignData* db = data(d);
    EXPECT_FALSE(db->isStringMinimizationAllowed());
    d->save();
    d->reopen('a');
    EXPECT_EQ(db->isStringMinimizationAllowed(), tgDesignData::stringCompressSetting());
    db->setExplicitMinimize(true);
    EXPECT_TRUE(db->isStringMinimizationAllowed());
    db->setExplicitMinimize(false);
    // Masters never minimise.
    db->setFlags(db->getFlags() | tgDesignData::superMasterFlag);
    EXPECT_FALSE(db->isStringMinimizationAllowed());
    db->setFlags(db->getFlags() & ~tgDesignData::superMasterFlag);
}

// The environment is read once per process: each value runs in a process
// of its own.
TEST_F(tgDesignSave, StringCompressSettingFromTheEnvironment)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"false", false}, {"FALSE", false}, {"f", false}, {"true", true}, {"0", true}, {"", true}};
    for (const auto& c : cases) {
        EXPECT_TRUE(inChild([&] {
            ::setenv("TG_STRING_COMPRESS", c.value, 1);
            return tgDesignData::stringCompressSetting() == c.on;
        })) << c.value;
    }
    EXPECT_TRUE(inChild([] {
        ::unsetenv("TG_STRING_COMPRESS");
        return tgDesignData::stringCompressSetting();
    }));
}

TEST_F(tgDesignSave, MinimizeDiskOfAClosedDesign)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 200);
    d->save();
    tgUInt8 size = 0;
    EXPECT_EQ(raisedText([&] { tgDesignData::minimizeDisk(name("nolib"), name("c"), name("layout"), 1, size); }),
              "Library nolib not found.");
    // Open: refused before the library is touched.
    EXPECT_EQ(raisedText([&] { tgDesignData::minimizeDisk(name("lib"), name("c"), name("layout"), 1, size); }),
              "Cannot minimize disk on an open design. Close the design then call minimizeDisk API.");
    // Strings no longer used are dropped by the compaction.
    for (int k = 0; k < 200; k++)
        tgProp::find(d, tgString(("p" + std::to_string(k)).c_str()), 0)->destroy();
    addProps(d, 1, 500);
    d->save();
    d->purge();
    const std::string before = bytes(designFile("c"));
    Events events;
    tgDesignData::minimizeDisk(name("lib"), name("c"), name("layout"), 0, size);
    EXPECT_GT(size, 0u);
    EXPECT_EQ(bytes(designFile("c")), before);
    tgDesignData::minimizeDisk(name("lib"), name("c"), name("layout"), 1, size);
    EXPECT_EQ(size, std::filesystem::file_size(designFile("c")));
    EXPECT_LT(size, before.size());
    // Nothing told, nothing left open, the edit lock given back.
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(tgDatabaseCollection(tgcDesignDBType).getCount(), 0u);
    d = open("c", 'a');
    EXPECT_EQ(prop(d, "p500"), "value500");
    EXPECT_EQ(prop(d, "p0"), "");
    EXPECT_EQ(raisedText([&] { tgDesignData::minimizeDisk(name("lib"), name("x"), name("layout"), 0, size); }),
              "Open of lib/x/layout failed - cellView for the design was not found.");
}

TEST_F(tgDesignSave, CompressionLevelAndRecoveredMark)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    tgDesignData* db = data(d);
    // A level the library gives but that is no valid level: 1.
    tgLibData::find(name("lib"))->setCompressionLevel(12);
    db->setZLevelOnSave(db->getLibData());
    EXPECT_EQ(db->getCompressionLevel(), 1u);
    tgLibData::find(name("lib"))->setCompressionLevel(0);
    db->setZLevelOnSave(db->getLibData());
    EXPECT_EQ(db->getCompressionLevel(), 0u);
    // A copy leaves the recovered mark; a save clears it.
    db->setFlags2(db->getFlags2() | tgDesignData::recoveredFlag);
    d->save(tgcAutoSaveType);
    EXPECT_TRUE(d->isRecovered());
    d->save();
    EXPECT_FALSE(d->isRecovered());
}
