// Library files and their locks through the fake storage plug-in: finding,
// creating, destroying files and their save-recover copies, primary files,
// lock groups under a leader, and the locks the plug-in keeps.
#include <gtest/gtest.h>

#include <fstream>

#include "tgDMError.h"
#include "tgDMLibFixture.h"
#include "tgDMMsgTable.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;

namespace {

struct FileTest : LibraryFixture {
    tgDMFile* file(tgDMContainer* owner, const char* fileName)
    {
        return tgDMFile::create(owner, tgString(fileName));
    }
    tgDMContainer* libObject() { return lib; }
};

}  // namespace

TEST_F(FileTest, FindCreateAndTheirRefusals)
{
    tgDMFile* notes = file(libObject(), "notes");
    EXPECT_TRUE(st().called("fileCreate lib:notes"));
    EXPECT_EQ(notes->getParent(), libObject());
    st().calls.clear();
    EXPECT_THROW_MSG(file(libObject(), "notes"), tgcDMFileExists,
                     "DMFile with name notes already exists for this parent.");
    EXPECT_TRUE(calls("fileCreate").empty());
    // A hit is confirmed with storage; a name never held goes straight to it.
    EXPECT_EQ(tgDMFile::find(libObject(), tgString("notes")), notes);
    EXPECT_EQ(calls().back(), "fileValidate lib:notes");
    EXPECT_EQ(tgDMFile::find(libObject(), tgString("never")), nullptr);
    EXPECT_EQ(calls().back(), "fileFind lib:never");
    // A file in storage that was never asked for is entered without being made.
    st().files.insert("lib:found");
    st().calls.clear();
    EXPECT_NE(tgDMFile::find(libObject(), tgString("found")), nullptr);
    EXPECT_TRUE(calls("fileCreate").empty());
    EXPECT_THROW_MSG(tgDMFile::find(nullptr, tgString("x")), tgcInvalidDMContainer,
                     "Tesselgrid expected an tgDMContainer object but an invalid Tesselgrid object was passed.");
    tgString path;
    notes->getPath(path);
    EXPECT_EQ(std::string(path.getData()), dir / "lib/notes");
    tgString description;
    files->getDescription(notes->getIndex(), description);
    EXPECT_STREQ(description.getData(), "DMFile \"notes\" with parent Library \"lib\"");
}

TEST_F(FileTest, CreateFromASourceCopiesItAndLeavesNothingWhenTheCopyFails)
{
    {
        std::ofstream(dir / "src") << "content";
    }
    tgDMFile* copy = tgDMFile::create(libObject(), tgString("copy"), tgString((dir / "src").c_str()));
    EXPECT_EQ(copy->getOnDiskSize(), 7u);
    EXPECT_TRUE(copy->existsOnDisk());
    EXPECT_THROW_MSG(tgDMFile::create(libObject(), tgString("bad"), tgString((dir / "missing").c_str())),
                     tgcFileOpenFailed);
    EXPECT_EQ(files->rawFind(tgString("bad"), 0, tgDMFileTbl::libParent), tgNullIndex);
    EXPECT_EQ(st().files.count("lib:bad"), 0u);
    tgDMFile* empty = file(libObject(), "empty");
    EXPECT_THROW_MSG(empty->getOnDiskSize(), tgcDMFileNotOnDisk);
}

TEST_F(FileTest, DestroyingAPrimaryEmptiesItAndKeepsTheEntry)
{
    tgCellView* cv = cellView("inv", "layout");
    tgDMFile* primary = cv->getPrimary();
    {
        std::ofstream(dir / "lib/maskLayout") << "layout data";
    }
    primary->destroy();
    EXPECT_FALSE(std::filesystem::exists(dir / "lib/maskLayout"));
    EXPECT_TRUE(st().called("fileDestroy maskLayout"));
    EXPECT_EQ(cv->getPrimary(), primary);
    EXPECT_FALSE(files->isDeleted(primary->getIndex()));
    cv->destroy();
    EXPECT_TRUE(files->isDeleted(primary->getIndex()));
}

TEST_F(FileTest, SaveRecoverCopies)
{
    tgDMFile* data = file(libObject(), "data");
    // The fake reports the auto-save copy only.
    tgString path;
    data->getPath(tgSaveRecoverType(tgcCriticalSaveType), path);
    EXPECT_THROW_MSG(data->destroy(tgSaveRecoverType(tgcCriticalSaveType)), tgcSaveRecoverFileMissing,
                     "SaveRecover file '" + (dir / "lib/data-") + "' does not exist on disk.");
    {
        std::ofstream(dir / "lib/data+") << "copy";
    }
    EXPECT_TRUE(data->existsOnDisk(tgSaveRecoverType(tgcAutoSaveType)));
    data->destroy(tgSaveRecoverType(tgcAutoSaveType));
    EXPECT_FALSE(std::filesystem::exists(dir / "lib/data+"));
    EXPECT_TRUE(st().called("fileValidateDestroy data 0"));
}

TEST_F(FileTest, LeadersAndFollowers)
{
    tgCellView* cv = cellView("inv", "layout");
    tgDMFile* lead = file(cv, "lead");
    tgDMFile* a = file(cv, "a");
    tgDMFile* b = file(cv, "b");
    a->setLeader(lead);
    b->setLeader(lead);
    EXPECT_TRUE(lead->isLeader());
    EXPECT_EQ(a->getLeader(), lead);
    EXPECT_TRUE(st().called("filePreSetLeader a lead"));
    EXPECT_TRUE(st().called("filePostSetLeader b"));
    std::vector<tgDMFile*> followers;
    tgIter<tgDMFile> it(lead->getFollowers());
    while (tgDMFile* f = it.getNext())
        followers.push_back(f);
    EXPECT_EQ(followers, (std::vector<tgDMFile*>{b, a}));
    // Checks in their order: leader of others, primary, across parents, a
    // leader that follows, a locked file.
    tgDMFile* other = file(cellView("inv", "sch", "schematic"), "other");
    struct Case {
        const char* what;
        std::function<void()> call;
        tgTest::tgMsg error;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"leader follows", [&] { lead->setLeader(other); }, tgcMultiLevelFollowers,
         "Cannot have multiple levels of follower DMFiles from a leader."},
        {"primary follows", [&] { cv->getPrimary()->setLeader(lead); }, tgcPrimaryCannotFollow,
         "Cannot set a primary DMFile to be a follower DMFile."},
        {"across parents", [&] { other->setLeader(lead); }, tgcLeaderFollowerParent,
         "Leader DMFile and follower DMFile must have the same parent."},
        {"follower leads", [&] { file(cv, "c")->setLeader(a); }, tgcMultiLevelFollowers,
         "Cannot have multiple levels of follower DMFiles from a leader."},
    };
    for (const Case& c : cases)
        EXPECT_THROW_MSG(c.call(), c.error, c.text) << c.what;
    tgDMFile* locked = file(cv, "locked");
    ASSERT_TRUE(locked->getLock());
    EXPECT_THROW_MSG(locked->setLeader(lead), tgcCannotSetLeaderOnLocked, "Cannot set leader on locked DMFile.");
    // Standing alone again; the last follower takes the leader flag along.
    a->setLeader(nullptr);
    EXPECT_EQ(a->getLeader(), nullptr);
    EXPECT_TRUE(lead->isLeader());
    b->setLeader(nullptr);
    EXPECT_FALSE(lead->isLeader());
}

TEST_F(FileTest, DestroyingALeaderDestroysItsFollowersFirst)
{
    tgDMFile* lead = file(libObject(), "lead");
    file(libObject(), "a")->setLeader(lead);
    std::vector<std::string> log;
    Recorder<tgDMFile> rec(log, "file");
    lead->destroy();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "file beginDestroy DMFile \"lead\" with parent Library \"lib\"");
    EXPECT_EQ(log[2], "file beginDestroy DMFile \"a\" with parent Library \"lib\"");
    EXPECT_EQ(log[4], "file endDestroy");
    EXPECT_EQ(files->rawFind(tgString("a"), 0, tgDMFileTbl::libParent), tgNullIndex);
    EXPECT_EQ(files->rawFind(tgString("lead"), 0, tgDMFileTbl::libParent), tgNullIndex);
}

TEST_F(FileTest, LocksAreTheStoragePlugInsAndOnlyOwnLocksAreReleased)
{
    tgDMFile* lead = file(libObject(), "lead");
    tgDMFile* follower = file(libObject(), "follower");
    follower->setLeader(lead);
    st().calls.clear();
    EXPECT_THROW_MSG(follower->getLock(), tgcCannotLockFollower, "Locking of follower DMFile is not permitted.");
    EXPECT_THROW_MSG(follower->releaseLock(), tgcCannotUnlockFollower,
                     "Unlocking of follower DMFile is not permitted.");
    EXPECT_TRUE(calls("lock").empty());
    EXPECT_THROW_MSG(lead->releaseLock(), tgcFileNotLockedByProcess,
                     "Unable to release lock: file not locked by process.");
    EXPECT_TRUE(lead->getLock());
    EXPECT_EQ(lead->getLockStatus(), tgcLockedByCurrentProcess);
    // Asking again for a lock the process holds is granted.
    EXPECT_TRUE(lead->getLock());
    lead->releaseLock();
    EXPECT_EQ(lead->getLockStatus(), tgcNotLocked);
    // Another process's lock is not this process's to release.
    st().lockStatus["lead"] = 2;
    EXPECT_FALSE(lead->getLock());
    EXPECT_THROW_MSG(lead->releaseLock(), tgcFileNotLockedByProcess);
    EXPECT_EQ(st().lockStatus["lead"], 2u);
    EXPECT_STREQ(lead->getLockStatus().getName().getData(), "locked by foreign process");
    // All own locks go at once; foreign ones stay.
    tgDMFile* mine = file(libObject(), "mine");
    ASSERT_TRUE(mine->getLock());
    files->releaseAllLocks();
    EXPECT_EQ(mine->getLockStatus(), tgcNotLocked);
    EXPECT_EQ(st().lockStatus["lead"], 2u);
}

TEST_F(FileTest, WritingNeedsWriteAccessAndReadingAnyAccess)
{
    tgDMFile* notes = file(libObject(), "notes");
    lib->releaseAccess();
    EXPECT_THROW_MSG(tgDMFile::find(libObject(), tgString("notes")), tgcAccessDenied);
    EXPECT_THROW_MSG(notes->getFollowers(), tgcAccessDenied);
    lib->getAccess(tgcReadLibAccess);
    EXPECT_EQ(tgDMFile::find(libObject(), tgString("notes")), notes);
    EXPECT_THROW_MSG(notes->destroy(), tgcAccessDenied);
    EXPECT_THROW_MSG(file(libObject(), "new"), tgcAccessDenied);
    EXPECT_THROW_MSG(reinterpret_cast<tgDMFile*>(lib)->destroy(), tgcInvalidDMFile,
                     "Tesselgrid expected an tgDMFile object but an invalid Tesselgrid was passed.");
}

TEST_F(FileTest, FollowersOfALeaderGoneFromStorageStandAlone)
{
    tgDMFile* lead = file(libObject(), "lead");
    tgDMFile* follower = file(libObject(), "follower");
    follower->setLeader(lead);
    tgCommon::SPtr<tgPlugIn::IDMFile> held = files->getDMIFile(follower->getIndex());
    st().files.erase("lib:lead");
    EXPECT_EQ(tgDMFile::find(libObject(), tgString("lead")), nullptr);
    EXPECT_EQ(follower->getLeader(), nullptr);
    tgPlugIn::IDMFile* leader = reinterpret_cast<tgPlugIn::IDMFile*>(8);
    held->getLeader(leader);
    EXPECT_EQ(leader, nullptr);
    EXPECT_NO_THROW(follower->getLock());
}
