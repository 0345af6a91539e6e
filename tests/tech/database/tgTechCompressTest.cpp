// Compaction of the technology file of a library whose technology is not
// open: measured, or written back (also when reading changed nothing).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tgTechCompress.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

namespace {

struct stat statOf(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st;
}

}  // namespace

struct tgTechCompress_ : TechTest {
    // A technology whose file holds strings nothing uses any more.
    void makeWasteful()
    {
        tgTech* t = makeTech("lib");
        for (int k = 0; k < 200; k++)
            t->setProcessFamily(tgString(("family number " + std::to_string(k)).c_str()));
        t->save();
        t->purge();
    }
};

TEST_F(tgTechCompress_, MeasuringLeavesTheFileAlone)
{
    makeWasteful();
    const struct stat before = statOf(techFile("lib"));
    Events events;
    tgUInt8 oldSize = 0, newSize = 0;
    tgTechCompress::minimizeDisk(name("lib"), 0, oldSize, newSize);
    const struct stat after = statOf(techFile("lib"));
    EXPECT_EQ(oldSize, tgUInt8(before.st_size));
    EXPECT_LT(newSize, oldSize);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    // The private database goes as every technology does; nothing opened.
    EXPECT_EQ(events.take(), std::vector<std::string>{"purge lib"});
    EXPECT_EQ(tgTech::find(name("lib")), nullptr);
}

TEST_F(tgTechCompress_, ApplyingWritesTheCompactFile)
{
    makeWasteful();
    tgUInt8 oldSize = 0, newSize = 0;
    tgTechCompress::minimizeDisk(name("lib"), 1, oldSize, newSize);
    EXPECT_LT(newSize, oldSize);
    EXPECT_EQ(newSize, tgUInt8(statOf(techFile("lib")).st_size));
    tgTech* t = tgTech::open(name("lib"), 'r');
    tgString family;
    t->getProcessFamily(family);
    EXPECT_STREQ(family.getData(), "family number 199");
}

TEST_F(tgTechCompress_, AnExplicitCompactionIsWrittenEvenWhenReadingChangedNothing)
{
    makeWasteful();
    // Reading the file changes nothing in the database; the compact form is
    // written all the same, and the sizes tell what is on disk.
    Events events;
    tgUInt8 oldSize = 0, newSize = 0;
    tgTechCompress::minimizeDisk(name("lib"), 1, oldSize, newSize);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preSave lib", "postSave lib 1", "purge lib"}));
    EXPECT_EQ(newSize, tgUInt8(statOf(techFile("lib")).st_size));
    EXPECT_LT(newSize, oldSize);
    // A file already compact is never made larger.
    tgUInt8 again = 0, newer = 0;
    tgTechCompress::minimizeDisk(name("lib"), 1, again, newer);
    EXPECT_EQ(again, newSize);
    EXPECT_LE(newer, again);
    EXPECT_EQ(newer, tgUInt8(statOf(techFile("lib")).st_size));
    // The lock went back with the private database.
    tgTech::open(name("lib"), 'a')->purge();
}

TEST_F(tgTechCompress_, AnOpenTechnologyIsNotCompacted)
{
    tgTech* t = makeTech("lib");
    t->save();
    tgUInt8 oldSize = 0, newSize = 0;
    EXPECT_THROW_MSG(tgTechCompress::minimizeDisk(name("lib"), 1, oldSize, newSize), tgcMinimizeDiskTechOpen,
                     "Cannot mimimize disk on an open tech. Close the tech then call minimizeDisk API.");
    EXPECT_THROW_MSG(tgTechCompress::minimizeDisk(name("noSuchLib"), 0, oldSize, newSize), tgcTechLibNotFound);
    makeLib("plain");
    tgTechCompress::minimizeDisk(name("plain"), 1, oldSize, newSize);
    EXPECT_EQ(oldSize, 0u);
}
