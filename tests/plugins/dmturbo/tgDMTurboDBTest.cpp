#include <gtest/gtest.h>

#include "tgDMTurboDB.h"
#include "tgDMTurboDBOut.h"
#include "tgDMTurboStream.h"
#include "tgDMTurboTestUtil.h"

using namespace tgDMTurbo;
using tgDMTurboTest::hex;

TEST(tgDMTurboDB, FilesFollowersAndLocks)
{
    DBLib lib("lib", "/l");
    lib.addCell(1);
    lib.addView(2, 3);
    DBCellView* cv = lib.addCellView(1, 2, 3);
    ASSERT_NE(nullptr, cv);
    DBFile* primary = cv->addFile(10, 0);
    cv->setPrimaryFile(10);
    DBFile* follower = cv->addFile(11, 1);
    EXPECT_TRUE(follower->setLeader(primary));
    EXPECT_EQ(primary, follower->getLeader());
    EXPECT_EQ(cv, follower->getParent());
    EXPECT_TRUE(primary->isLeader());
    EXPECT_EQ(follower, cv->findFile(11));
    EXPECT_EQ(follower, cv->addFile(11, 5));  // present below the object
    EXPECT_EQ(nullptr, follower->addFile(12, 6));

    // The group's lock is its leader's.
    EXPECT_FALSE(follower->lock(7));
    EXPECT_TRUE(primary->lock(7));
    EXPECT_EQ(uint32_t(cLockedByClient), follower->getLockStatus(7));
    EXPECT_EQ(uint32_t(cLockedByOther), follower->getLockStatus(8));
    EXPECT_FALSE(primary->releaseLock(8));
    EXPECT_TRUE(primary->isLocked());
    EXPECT_TRUE(primary->releaseLock(7));
    EXPECT_EQ(uint32_t(cNotLocked), primary->getLockStatus(7));

    // A primary file stays; a follower goes.
    EXPECT_FALSE(cv->removeFile(10));
    EXPECT_TRUE(cv->removeFile(11));
    EXPECT_EQ(nullptr, cv->findFile(11));
    EXPECT_FALSE(primary->isLeader());

    DBFile* other = cv->addFile(13, 2);
    EXPECT_TRUE(other->setLeader(primary));
    EXPECT_FALSE(primary->setLeader(other));  // a leader cannot follow
    EXPECT_TRUE(other->setLeader(nullptr));
    EXPECT_EQ(cv, other->getDirectParent());

    other->getCache({"h", 4});
    other->getCache({"h", 4});
    EXPECT_EQ(1u, other->getCaches().size());
    other->releaseCache({"h", 4});
    EXPECT_TRUE(other->getCaches().empty());
}

TEST(tgDMTurboDB, RemovingContainersTakesTheirCellViews)
{
    DBLib lib("lib", "/l");
    lib.addCell(1);
    lib.addCell(4);
    lib.addView(2, 3);
    lib.addCellView(1, 2, 3);
    lib.addCellView(4, 2, 3);
    EXPECT_EQ(nullptr, lib.addCellView(1, 9, 3));
    EXPECT_EQ(nullptr, lib.findCellView(9, 2, 3));
    lib.removeCellView(9, 2, 3);
    lib.removeCell(1);
    EXPECT_EQ(1u, lib.getCellViews().size());
    lib.removeView(2, 3);
    EXPECT_TRUE(lib.getCellViews().empty());
    EXPECT_TRUE(lib.findCell(4)->getCellViews().empty());
}

TEST(tgDMTurboDB, ImageLayout)
{
    DBLib lib("lib", "/l");
    Stream empty;
    DBOut(&lib).doLib(empty);
    EXPECT_EQ("00 00 00 00 00 00 00 00 00 00 00 00", hex(empty));

    lib.addFile(20, 9);
    lib.addView(2, 3);
    lib.addCell(1);
    DBCellView* cv = lib.addCellView(1, 2, 3);
    cv->addFile(6, 1);   // "a"
    cv->addFile(8, 0);   // "b", primary
    cv->setPrimaryFile(8);
    DBFile* follower = cv->addFile(7, 2);
    follower->setLeader(cv->findFile(8));
    Stream s;
    DBOut(&lib).doLib(s);
    EXPECT_EQ(
        // library files: one, name 20, number 9, no followers
        "00 00 00 01 00 00 00 14 00 00 00 09 00 00 00 00 "
        // views: one, 2/3, no files
        "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 00 "
        // cells: one, name 1, no files, one cell view 2/3
        "00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 03 "
        // two files: the primary first (with its follower 7), then 6
        "00 00 00 02 00 00 00 08 00 00 00 00 00 00 00 01 00 00 00 07 00 00 00 02 00 00 00 00 "
        "00 00 00 06 00 00 00 01 00 00 00 00",
        hex(s));
}
