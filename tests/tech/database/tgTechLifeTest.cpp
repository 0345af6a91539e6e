// The life of an open technology database: reopening, saving, saving as,
// closing, purging, reverting and destroying, with its lock and what
// another process does to its file.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgScalarProp.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

struct tgTechLife : TechTest {};

TEST_F(tgTechLife, ReopenNotifiesOnlyWhatChanges)
{
    tgTech* t = makeTech("lib");
    t->save();
    Events events;
    t->reopen('a');
    EXPECT_TRUE(events.take().empty());
    t->reopen('w');
    t->reopen('w');
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preReopen lib w", "truncate lib", "postReopen lib a",
                                                        "preReopen lib w", "truncate lib", "postReopen lib w"}));
    t->reopen('r');
    t->reopen('r');
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preReopen lib r", "postReopen lib w"}));
    EXPECT_EQ(t->getMode(), 'r');
    EXPECT_EQ(raised([&] { t->reopen('q'); }), unsigned(tgcOpenUndefinedModeTech));
    EXPECT_EQ(t->getRefCount(), 1u);
}

// Closes the technology from inside the first notification it sends.
struct Closer : Events {
    unsigned error = 0;
    bool closing = false;
    void onPreSave(tgTech* t) override
    {
        if (closing)
            error = raised([&] { t->close(); });
    }
};

TEST_F(tgTechLife, CloseAndPurgeCountReferences)
{
    tgTech* t = makeTech("lib");
    t->save();
    {
        Closer closer;
        closer.closing = true;
        t->save();
        EXPECT_EQ(closer.error, 261u);
        EXPECT_EQ(t->getRefCount(), 1u);
    }
    tgTech::open(name("lib"), 'r');
    t->close();
    EXPECT_EQ(tgTech::find(name("lib")), t);
    EXPECT_EQ(t->getRefCount(), 1u);
    tgTech::open(name("lib"), 'r');
    tgTech::open(name("lib"), 'r');
    Events events;
    t->purge();
    EXPECT_EQ(tgTech::find(name("lib")), nullptr);
    EXPECT_EQ(events.take(), std::vector<std::string>{"purge lib"});
}

// Closes and purges the technology while it is purged.
struct PurgeWatcher : Events {
    unsigned closeError = 0, purgeError = 0;
    void onPurge(tgTech* t) override
    {
        closeError = raised([&] { t->close(); });
        purgeError = raised([&] { t->purge(); });
    }
};

TEST_F(tgTechLife, CloseOrPurgeWhilePurged)
{
    tgTech* t = makeTech("lib");
    PurgeWatcher watcher;
    t->purge();
    EXPECT_EQ(watcher.closeError, unsigned(tgcCloseTechBeingPurged));
    EXPECT_EQ(watcher.purgeError, unsigned(tgcPurgeTechBeingPurged));
}

TEST_F(tgTechLife, SaveOfAReadOnlyTechnologyAndSaveAs)
{
    tgTech* t = makeTech("lib");
    t->setDefaultManufacturingGrid(7);
    t->save();
    t->reopen('r');
    EXPECT_EQ(raisedText([&] { t->save(); }), "Attempt to save a read-only technology database.");
    makeLib("other");
    Events events;
    t->saveAs(name("other"));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preSaveAs lib", "postSaveAs lib 1"}));
    // The copy is the other library's technology; this one keeps its file.
    EXPECT_EQ(t->getLib(), tgLib::find(name("lib")));
    EXPECT_EQ(t->getMode(), 'r');
    tgTech* copy = tgTech::open(name("other"), 'r');
    EXPECT_NE(copy, t);
    EXPECT_EQ(copy->getDefaultManufacturingGrid(), 7u);
    EXPECT_EQ(raised([&] { t->saveAs(name("noSuchLib")); }), unsigned(tgcTechLibNotFound));
}

TEST_F(tgTechLife, SaveAsOverATechnologyOpenForEditingIsRefused)
{
    tgTech* t = makeTech("lib");
    t->setDefaultManufacturingGrid(7);
    t->save();
    tgTech* target = makeTech("other");
    target->setDefaultManufacturingGrid(9);
    target->save();
    const auto before = std::filesystem::last_write_time(techFile("other"));
    Events events;
    EXPECT_EQ(raisedText([&] { t->saveAs(name("other")); }), "Unable to lock tech database for library other.");
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preSaveAs lib", "postSaveAs lib 0"}));
    EXPECT_EQ(std::filesystem::last_write_time(techFile("other")), before);
    // The target keeps its lock and saves as before.
    target->setDefaultManufacturingGrid(11);
    target->save();
    target->purge();
    EXPECT_EQ(tgTech::open(name("other"), 'r')->getDefaultManufacturingGrid(), 11u);
}

TEST_F(tgTechLife, ARewriteByAnotherProcessIsSeenWithinOneClockTick)
{
    // Another process takes the lock, rewrites the file with the same size
    // and gives the lock back.
    LaterProcess other([&] {
        tgLib* lib = openLib("lib");
        tgTech* t = tgTech::open(lib, 'a');
        t->save();
        t->purge();
        return true;
    });
    tgTech* t = makeTech("lib");
    t->save();
    t->reopen('r');
    const std::string file = techFile("lib");
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(other.run());
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    ASSERT_NE(before.st_ino, after.st_ino);
    // Taking the lock to edit its old contents finds the file replaced.
    EXPECT_EQ(raisedText([&] { t->reopen('A'); }), "Tech database on disk is newer than the database in memory.");
    EXPECT_EQ(t->getMode(), 'r');
}

TEST_F(tgTechLife, LostLockIsTakenAgainOnSave)
{
    tgTech* t = makeTech("lib");
    t->save();
    t->reopen('A');
    // The lock given up behind the technology's back: the next save takes
    // it again, the file being unchanged.
    tgLib* lib = tgLib::find(name("lib"));
    lib->getAccess(tgcReadLibAccess);
    tgDMFile* file = tgDMFile::find(lib, tgString("techDB"));
    file->releaseLock();
    EXPECT_EQ(file->getLockStatus(), tgcNotLocked);
    lib->releaseAccess();
    t->save();
    lib->getAccess(tgcReadLibAccess);
    EXPECT_EQ(file->getLockStatus(), tgcLockedByCurrentProcess);
    lib->releaseAccess();
}

TEST_F(tgTechLife, ASaveAfterTheLockWasLostAndTheFileRewrittenIsRefused)
{
    LaterProcess other([&] {
        tgLib* lib = openLib("lib");
        tgTech* t = tgTech::open(lib, 'a');
        t->setDefaultManufacturingGrid(9);
        t->save();
        t->purge();
        return true;
    });
    tgTech* t = makeTech("lib");
    t->save();
    t->reopen('a');
    t->setDefaultManufacturingGrid(3);
    // The lock given up behind the technology's back, and the file
    // rewritten by another process meanwhile.
    tgLib* lib = tgLib::find(name("lib"));
    lib->getAccess(tgcReadLibAccess);
    tgDMFile::find(lib, tgString("techDB"))->releaseLock();
    lib->releaseAccess();
    ASSERT_TRUE(other.run());
    const auto before = std::filesystem::last_write_time(techFile("lib"));
    EXPECT_EQ(raisedText([&] { t->save(); }), "Tech database on disk is newer than the database in memory.");
    EXPECT_EQ(std::filesystem::last_write_time(techFile("lib")), before);
    t->purge();
    EXPECT_EQ(tgTech::open(name("lib"), 'r')->getDefaultManufacturingGrid(), 9u);
}

TEST_F(tgTechLife, RevertReadsTheFileAgain)
{
    tgTech* t = makeTech("lib");
    t->setDefaultManufacturingGrid(5);
    t->save();
    t->setDefaultManufacturingGrid(6);
    Events events;
    t->revert();
    EXPECT_EQ(t->getDefaultManufacturingGrid(), 5u);
    EXPECT_FALSE(t->isModified());
    EXPECT_EQ(t->getRefCount(), 1u);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"truncate lib", "firstOpen lib"}));
}

TEST_F(tgTechLife, Destroy)
{
    tgTech* t = makeTech("lib");
    t->save();
    t->save(tgcCriticalSaveType);
    tgLib* lib = tgLib::find(name("lib"));
    EXPECT_EQ(raisedText([&] { tgTech::destroy(lib); }), "Cannot destroy a technology database which is open.");
    t->close();
    EXPECT_EQ(raised([&] { tgTech::destroy(name("lib"), tgcAutoSaveType); }), unsigned(tgcSaveRecoverFileMissing));
    tgTech::destroy(name("lib"), tgcCriticalSaveType);
    EXPECT_FALSE(tgTech::exists(lib, tgcCriticalSaveType));
    tgTech::destroy(name("lib"));
    EXPECT_FALSE(tgTech::exists(lib));
    EXPECT_FALSE(std::filesystem::exists(techFile("lib")));
    EXPECT_EQ(raised([&] { tgTech::destroy(lib); }), unsigned(tgcCannotFindLibraryTech));
    EXPECT_EQ(raised([&] { tgTech::destroy(name("noSuchLib")); }), unsigned(tgcTechLibNotFound));
}

TEST_F(tgTechLife, ClosingTheLibraryPurgesItsTechnology)
{
    tgTech* t = makeTech("lib");
    t->save();
    tgTech::open(name("lib"), 'r');
    Events events;
    tgLib::find(name("lib"))->close();
    EXPECT_EQ(events.take(), std::vector<std::string>{"purge lib"});
    EXPECT_EQ(tgDatabaseCollection(tgcTechDBType).getCount(), 0u);
}

TEST_F(tgTechLife, ASaveAfterTheFileChangedUnderALazyReadIsRefused)
{
    tgTech* t = makeTech("lib");
    for (int k = 0; k < 100; k++)
        tgStringProp::create(t, tgString(("p" + std::to_string(k)).c_str()), tgString("value"));
    t->save();
    t->purge();
    tgTech* r = tgTech::open(name("lib"), 'a');
    ASSERT_EQ(data(r)->getDataTbl(tgcPropTechDataType), nullptr);
    // The file cut short in place: the properties cannot be read any more.
    std::filesystem::resize_file(techFile("lib"), 64);
    EXPECT_NE(raised([&] { tgProp::find(r, tgString("p1"), 0); }), 0u);
    EXPECT_EQ(raisedText([&] { r->save(); }),
              "Cannot save tech database for library lib because changes to its on-disk file have compromised what "
              "has been read into memory.");
    EXPECT_EQ(raised([&] { r->saveAs(name("lib")); }), unsigned(tgcTechCompromised));
    EXPECT_EQ(std::filesystem::file_size(techFile("lib")), 64u);
}

// Changes references of the technology whose references are being opened.
struct DuringOpen : Events {
    std::vector<unsigned> errors;
    tgTech* other = nullptr;
    void onPostOpenRefs(tgTech* t) override
    {
        tgTechArray none;
        errors.push_back(raised([&] { t->setRefs(none); }));
        errors.push_back(raised([&] { t->unsetRefs(); }));
        errors.push_back(raised([&] { t->addRef(other); }));
        // A header of the technology that refers to the one being opened.
        if (tgTechHeader* h = tgTechHeader::find(tgTech::find(name("T")), name("A")))
            errors.push_back(raised([&] { tgTech::find(name("T"))->removeRef(h); }));
    }
};

TEST_F(tgTechLife, ReferencesOfATechnologyBeingOpenedStayAsTheyAre)
{
    tgTech* c = makeTech("C");
    tgTech* a = makeTech("A");
    tgTech* t = makeTech("T");
    tgTechArray refs;
    refs.append(c);
    a->setRefs(refs);
    refs.setNumElements(0);
    refs.append(a);
    t->setRefs(refs);
    for (tgTech* x : {t, a, c})
        x->save();
    closeLibs();
    for (const char* n : {"C", "A", "T", "X"})
        n[0] == 'X' ? (void)makeTech("X") : (void)openLib(n);
    DuringOpen watcher;
    watcher.other = tgTech::find(name("X"));
    tgTech::open(name("T"), 'r');
    // A is opened inside T's open: while A is being opened its references
    // stay, and so does T's reference to it; once A is open, T's own
    // references stay while T is being opened, but its reference to A may
    // go.
    EXPECT_EQ(watcher.errors,
              (std::vector<unsigned>{tgcSetRefsTechOpen, tgcUnsetRefsTechOpen, tgcAddRefTechOpen, tgcRemoveRefTechOpen,
                                     tgcSetRefsTechOpen, tgcUnsetRefsTechOpen, tgcAddRefTechOpen, 0}));
    EXPECT_EQ(tgTechHeader::find(tgTech::find(name("T")), name("A")), nullptr);
    EXPECT_EQ(tgTech::find(name("A")), nullptr);
}
