// Closing, purging, reopening and reverting designs; the open-design
// tables; existence and destruction on disk; a library that closes.
#include "tgDesignFileTestUtil.h"

#include "tgDMError.h"
#include "tgDesignError.h"
#include "tgLibData.h"
#include "tgSessionObserverPvt.h"

using namespace tgDesignFileTest;

namespace {

struct tgDesignLife : DesignFileTest {
    tgDesign* find(const char* cell) { return tgDesign::find(name("lib"), name(cell), name("layout")); }
};

// Tries a purge and a close from inside a design callback.
struct PurgeDuringSave : Events {
    std::vector<unsigned> errors;
    void onPreSave(tgDesign* d) override
    {
        errors.push_back(raised([&] { d->purge(); }));
        errors.push_back(raised([&] { d->reopen('w'); }));
    }
    void onPurge(tgDesign* d) override
    {
        errors.push_back(raised([&] { d->close(); }));
        errors.push_back(raised([&] { d->purge(); }));
    }
};

}  // namespace

TEST_F(tgDesignLife, ReferenceCounts)
{
    makeLib("lib");
    // Open twice, close twice: purged at the second close.
    tgDesign* d = open("c", 'w');
    open("c", 'r');
    d->close();
    EXPECT_EQ(find("c"), d);
    EXPECT_EQ(d->getRefCount(), 1u);
    d->close();
    EXPECT_EQ(find("c"), nullptr);
    // reopen() adds one.
    d = open("c", 'w');
    d->reopen();
    d->close();
    EXPECT_EQ(d->getRefCount(), 1u);
    // purge goes whatever the count; the handle is dead afterwards.
    open("c", 'r');
    d->purge();
    EXPECT_EQ(find("c"), nullptr);
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [&] { d->close(); }, [&] { d->purge(); }, [&] { d->reopen(); }, [&] { d->reopen('a'); },
             [&] { d->revert(); }, [&] { d->save(); }})
        EXPECT_EQ(raised(call), unsigned(tgcInvalidDesign));
}

TEST_F(tgDesignLife, AFailedReopenOfAnOpenDesignTakesNoReference)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    d->save();
    d->reopen('r');
    // Opening for editing needs the file writable: refused, and the count
    // stays where it was.
    ::chmod(designFile("c").c_str(), 0444);
    EXPECT_NE(raised([] { open("c", 'a'); }), 0u);
    ::chmod(designFile("c").c_str(), 0644);
    EXPECT_EQ(d->getRefCount(), 1u);
    EXPECT_EQ(d->getMode(), 'r');
    d->close();
    EXPECT_EQ(find("c"), nullptr);
}

TEST_F(tgDesignLife, Reopen)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 3);
    // A design written in 'w' is edited in 'a' from then on.
    d->save();
    EXPECT_EQ(d->getMode(), 'a');
    Events events;
    // The same mode again: nothing told.
    d->reopen('a');
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(raisedText([&] { d->reopen('S'); }), "Cannot set a design's access mode to scratch.");
    EXPECT_EQ(raised([&] { d->reopen('q'); }), unsigned(tgcAttemptOpenDesignUndefinedAccessMode));
    d->reopen('w');
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preReopen c w", "truncate c", "postReopen c a"}));
    EXPECT_EQ(prop(d, "p0"), "");
    d->reopen('A');
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preReopen c A", "postReopen c w"}));
    // In 'r' the edit lock is given back; 'a' takes it again.
    d->reopen('r');
    EXPECT_TRUE(inChild([] {
        tgDesign* other = open("c", 'a');
        return other != nullptr;
    }));
    d->reopen('a');
    EXPECT_TRUE(inChild([] { return raised([] { open("c", 'a'); }) == tgcUnableLockDatabaseFile; }));
}

TEST_F(tgDesignLife, RevertDropsUnsavedEdits)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 2);
    d->save();
    addProps(d, 2, 2);
    EXPECT_EQ(prop(d, "p3"), "value3");
    Events events;
    d->revert();
    const std::vector<std::string> log = events.take();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind("beginOpen", 0), 0u);
    EXPECT_EQ(log[1], "firstOpen c");
    EXPECT_EQ(log[2].rfind("endOpen c", 0), 0u);
    EXPECT_EQ(prop(d, "p3"), "");
    EXPECT_EQ(prop(d, "p1"), "value1");
    EXPECT_FALSE(d->isModified());
    EXPECT_EQ(d->getMode(), 'a');
}

TEST_F(tgDesignLife, PurgingWhileNotifyingIsRefused)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    PurgeDuringSave events;
    d->save();
    d->purge();
    EXPECT_EQ(events.errors, (std::vector<unsigned>{tgcCannotPurgeWhileNotifying, tgcCannotPurgeWhileNotifying,
                                                    tgcAttemptCloseDesignBeingPurged,
                                                    tgcAttemptPurgeDesignBeingPurged}));
    EXPECT_EQ(find("c"), nullptr);
}

TEST_F(tgDesignLife, OpenDesignTables)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    const tgUInt4 first = data(d)->getRegistryIndex();
    EXPECT_EQ(tgDesign::findScratch(name("lib"), name("c"), name("layout")), nullptr);
    d->purge();
    EXPECT_EQ(find("c"), nullptr);
    open("other", 'w');
    d = open("c", 'w');
    EXPECT_NE(data(d)->getRegistryIndex(), first);
    EXPECT_EQ(find("c"), d);
    // Dropped and made again from the open designs.
    tgDesignData::dropHashTbls();
    EXPECT_EQ(find("c"), d);
    EXPECT_NE(find("other"), nullptr);
    // Many designs: the table grows and finds each.
    for (int k = 0; k < 40; k++)
        open(("m" + std::to_string(k)).c_str(), 'w');
    for (int k = 0; k < 40; k++)
        EXPECT_NE(find(("m" + std::to_string(k)).c_str()), nullptr) << k;
    EXPECT_EQ(raisedText([] { tgDesign::getOpenDesigns(0); }),
              "Invalid flags value for the collection of open designs in a session.");
    EXPECT_EQ(raised([] { tgDesign::getOpenDesigns(0x20); }),
              unsigned(tgcInvalidFlagsValueCollectionOpenDesignsSession));
    EXPECT_EQ(tgDesign::getOpenDesigns(tgcDesignIterAll).getCount(), 42u);
}

TEST_F(tgDesignLife, ExistsAndDestroy)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 1);
    d->save();
    EXPECT_EQ(raisedText([] { tgDesign::destroy(name("lib"), name("c"), name("layout")); }),
              "Cannot destroy a design which is open.");
    d->save(tgcAutoSaveType);
    d->purge();
    EXPECT_EQ(tgDesign::exists(name("lib"), name("c"), name("layout")), 1);
    EXPECT_EQ(tgDesign::exists(name("nolib"), name("c"), name("layout")), 0);
    EXPECT_EQ(raisedText([] { tgDesign::destroy(name("nolib"), name("c"), name("layout")); }),
              "Library nolib not found.");
    EXPECT_EQ(raised([] { tgDesign::destroy(name("nolib"), name("c"), name("layout")); }), unsigned(tgcLibNotFound));
    EXPECT_EQ(raisedText([] { tgDesign::destroy(name("lib"), name("x"), name("layout")); }),
              "Destroy of design lib/x/layout failed because design not found.");
    tgDesign::destroy(name("lib"), name("c"), name("layout"));
    EXPECT_EQ(tgDesign::exists(name("lib"), name("c"), name("layout")), 0);
    // The primary file of a cell view is emptied, never left half.
    EXPECT_TRUE(!std::filesystem::exists(designFile("c")) || std::filesystem::file_size(designFile("c")) == 0);
}

TEST_F(tgDesignLife, ClosingTheLibraryKeepsUnsavedEditsInACopy)
{
    tgLib* lib = makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 2);
    d->save();
    addProps(d, 1, 2);
    open("clean", 'w')->save();
    Events events;
    lib->close();
    EXPECT_EQ(tgDatabaseCollection(tgcDesignDBType).getCount(), 0u);
    // The unsaved edit is in the critical-save copy, the file as saved.
    openLib("lib");
    EXPECT_EQ(tgDesign::exists(name("lib"), name("c"), name("layout"), tgcCriticalSaveType), 1);
    tgDesign* r = open("c", 'r');
    EXPECT_EQ(prop(r, "p2"), "");
    EXPECT_EQ(prop(r, "p1"), "value1");
}

TEST_F(tgDesignLife, ASaveAfterTheFileChangedUnderALazyReadIsRefused)
{
    // Without string minimisation an open in 'a' leaves the tables on disk.
    ::setenv("TG_STRING_COMPRESS", "false", 1);
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    addProps(d, 6000);
    d->save();
    d->purge();
    d = open("c", 'a');
    ASSERT_EQ(data(d)->getDataTbl(tgcPropDataType), nullptr);
    // The file cut short in place under the lazy read.
    std::filesystem::resize_file(designFile("c"), 64);
    EXPECT_NE(raised([&] { data(d)->createDataTbl(tgcPropDataType); }), 0u);
    // Nothing is written from what can no longer be read.
    EXPECT_NE(raised([&] { d->save(); }), 0u);
    EXPECT_NE(raised([&] { d->saveAs(name("lib"), name("d"), name("layout")); }), 0u);
    EXPECT_EQ(std::filesystem::file_size(designFile("c")), 64u);
    EXPECT_EQ(tgDesign::exists(name("lib"), name("d"), name("layout")), 0);
    // A design marked so is refused before anything is tried.
    data(d)->setFlags2(data(d)->getFlags2() | tgDesignData::compromisedFlag);
    EXPECT_EQ(raisedText([&] { d->save(); }),
              "Cannot save design lib/c/layout because changes to its on-disk file have compromised what has been "
              "read into memory.");
    EXPECT_EQ(raised([&] { d->saveAs(name("lib"), name("d"), name("layout")); }),
              unsigned(tgcCannotSaveDesignBecauseChangesDiskFile));
}

TEST_F(tgDesignLife, MastersAndScratchDesignsInTheirTables)
{
    makeLib("lib");
    tgLibData* lib = tgLibData::find(name("lib"));
    const auto make = [&](const char* cell, char mode) {
        return new tgDesignData(lib, name("lib"), name(cell), name("layout"), tgString(""), tgString(""), mode,
                                viewType("maskLayout"));
    };
    tgDesignData* master = make("m", 's');
    tgDesignData* scratch = make("s", 'S');
    // A table made later is filled from the open designs.
    tgDesignData::dropHashTbls();
    EXPECT_EQ(find("m"), nullptr);
    EXPECT_EQ(tgDesign::findScratch(name("lib"), name("m"), name("layout")), nullptr);
    EXPECT_EQ(find("s"), nullptr);
    EXPECT_EQ(tgDesign::findScratch(name("lib"), name("s"), name("layout")), scratch->getDesign());
    // The collections by selection flags.
    tgDesign* regular = open("r", 'w');
    const tgDesignCollection scratches = tgDesign::getOpenDesigns(tgcDesignIterScratch);
    EXPECT_EQ(scratches.getCount(), 1u);
    EXPECT_TRUE(scratches.includes(scratch->getDesign()));
    EXPECT_FALSE(scratches.includes(regular));
    tgDesignIter it(scratches);
    EXPECT_EQ(it.getNext(), scratch->getDesign());
    EXPECT_EQ(it.getNext(), nullptr);
    // The in-memory design is neither a sub nor a via master.
    EXPECT_EQ(tgDesign::getOpenDesigns().getCount(), 1u);
    EXPECT_FALSE(tgDesign::getOpenDesigns().includes(scratch->getDesign()));
    EXPECT_EQ(tgDesign::getOpenDesigns(tgcDesignIterAll).getCount(), 3u);
    EXPECT_EQ(tgDesign::getOpenDesigns(tgcDesignIterViaMaster).getCount(), 0u);
    EXPECT_TRUE(tgDesign::getOpenDesigns(tgcDesignIterViaMaster).isEmpty());
    EXPECT_EQ(raisedText([&] { tgDesignCollection(1, regular); }), "Invalid superMaster design.");
    regular->purge();
    scratch->purge();
    EXPECT_EQ(tgDesign::findScratch(name("lib"), name("s"), name("layout")), nullptr);
    master->purge();
    EXPECT_EQ(tgDatabaseCollection(tgcDesignDBType).getCount(), 0u);
}

TEST_F(tgDesignLife, AnEmptiedMasterIsAPlainDesign)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    tgDesignData* db = data(d);
    db->setFlags(db->getFlags() | tgDesignData::superMasterFlag);
    Events events;
    db->reset(1);
    EXPECT_EQ(db->getFlags() & (tgDesignData::superMasterFlag | tgDesignData::subMasterFlag), 0u);
    EXPECT_EQ(events.take(), std::vector<std::string>{"truncate c"});
}

TEST_F(tgDesignLife, StaticMemoryOfTheOpenDesignTables)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    EXPECT_GT(tgDesignData::calcStaticVMSize(), 0u);
    // Dropped when the session minimises its static memory, made again from
    // the open designs on the next look-up.
    tgSessionObserverPvt::notifyMinimizeStaticVMObservers();
    EXPECT_EQ(tgDesignData::calcStaticVMSize(), 0u);
    EXPECT_EQ(find("c"), d);
    EXPECT_GT(tgDesignData::calcStaticVMSize(), 0u);
}
