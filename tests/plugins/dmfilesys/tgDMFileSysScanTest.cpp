// Bringing the library side in step with the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include "tgDMFileSysComp.h"
#include "tgFSTestSupport.h"

using namespace tgFSTest;
using namespace tgPlugIn;

namespace {

struct ScanTest : ::testing::Test {
    ScanTest() : library(scratch.path("lib"))
    {
        library.lib->libPreCreate();
        library.lib->libPostCreate();
    }
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> log = library.access->log;
        library.access->log.clear();
        std::sort(log.begin(), log.end());
        return log;
    }

    Scratch scratch;
    Library library;
};

typedef std::vector<std::string> Log;

}  // namespace

TEST_F(ScanTest, CellsComeAndGoWithTheirDirectories)
{
    scratch.mkdir("lib/inv");
    scratch.mkdir("lib/nand");
    scratch.mkdir("lib/a.b");       // not a name of the Unix name space
    scratch.write("lib/file.txt", "");
    library.lib->cellPreFind();
    EXPECT_EQ(takeLog(), (Log{"add cell inv", "add cell nand"}));
    library.lib->cellPreFind();
    EXPECT_EQ(takeLog(), Log{});
    rmdir(scratch.path("lib/nand").c_str());
    library.lib->cellPreFind();
    EXPECT_EQ(takeLog(), (Log{"destroy cell nand"}));
}

TEST_F(ScanTest, CellViewsComeWithTheirPrimaryFile)
{
    scratch.mkdir("lib/inv");
    scratch.mkdir("lib/inv/layout");
    scratch.write("lib/inv/layout/layout.tg", "");
    scratch.mkdir("lib/inv/empty");
    scratch.mkdir("lib/nand");
    scratch.mkdir("lib/nand/layout");
    scratch.write("lib/nand/layout/sch.tg", "");
    library.lib->cellViewPreFind();
    EXPECT_EQ(takeLog(), (Log{"add cellView inv layout maskLayout", "add cellView nand layout schematic",
                              "add file inv/layout maskLayout primary unchecked",
                              "add file nand/layout schematic primary unchecked"}));

    // The same view name with two view types gives two views.
    library.lib->viewPreFind("layout");
    EXPECT_EQ(takeLog(), (Log{"add view layout maskLayout", "add view layout schematic"}));

    // Of one cell, and of one view.
    library.access->cellViews.clear();
    library.lib->cellViewPreFind(library.access->cell("inv").get());
    EXPECT_EQ(takeLog(), (Log{"add cellView inv layout maskLayout", "add file inv/layout maskLayout primary unchecked"}));
    library.lib->cellViewPreFind(library.access->view("layout", "schematic").get());
    EXPECT_EQ(takeLog(),
              (Log{"add cellView nand layout schematic", "add file nand/layout schematic primary unchecked"}));

    unlink(scratch.path("lib/inv/layout/layout.tg").c_str());
    library.lib->cellViewPreFind();
    EXPECT_EQ(takeLog(), (Log{"destroy cellView inv layout maskLayout"}));
}

TEST_F(ScanTest, OnlyLibraryFilesAreReported)
{
    scratch.mkdir("lib/inv");
    scratch.mkdir("lib/inv/layout");
    for (const char* name : {"layout.tg", "layout.tg+", "layout.tg.zellck", "layout.tg.ws1.4711.tgcache",
                             "master.tag", "README"})
        scratch.write(std::string("lib/inv/layout/") + name, "");
    library.lib->filePreFind(library.access->cellView("inv", "layout", "maskLayout").get());
    EXPECT_EQ(takeLog(), (Log{"add file inv/layout maskLayout primary"}));

    for (const char* name : {"data.dm", "tech.db", "notes.file", "layout.tg.zellck.RIZA30.h.1", "x.tg-"})
        scratch.write(std::string("lib/") + name, "");
    SPtr<IDMLib> lib = makeLib("mylib");
    library.lib->filePreFind(lib.get());
    EXPECT_EQ(takeLog(), (Log{"add file  DMData", "add file  notes", "add file  techDB"}));
    // Known files are not reported again; a file gone from disk stays known
    // until it is validated.
    library.lib->filePreFind(lib.get());
    EXPECT_EQ(takeLog(), Log{});
    unlink(scratch.path("lib/notes.file").c_str());
    library.lib->filePreFind(lib.get());
    EXPECT_EQ(takeLog(), Log{});
    EXPECT_FALSE(library.lib->fileValidate("notes", lib.get()));

    // A view owns nothing.
    library.lib->filePreFind(library.access->view("layout", "maskLayout").get());
    EXPECT_EQ(takeLog(), Log{});
}
