// Cells, cell views, master files and library files on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgDMFileSysMsgTable.h"
#include "tgFSTestSupport.h"
#include "tgMsgMatchers.h"

using namespace tgFSTest;
using namespace tgPlugIn;

namespace {

struct LayoutTest : ::testing::Test {
    LayoutTest() : library(scratch.path("lib"))
    {
        library.lib->libPreCreate();
        library.lib->libPostCreate();
    }
    std::string viewTypeOf(const std::string& cell, const std::string& view)
    {
        char buffer[ILib::viewTypeBufferSize] = {};
        return library.lib->cellViewFindViewType(cell.c_str(), view.c_str(), buffer) ? buffer : "<none>";
    }

    Scratch scratch;
    Library library;
};

}  // namespace

TEST_F(LayoutTest, CellsAreDirectories)
{
    library.lib->cellCreate("inv");
    EXPECT_TRUE(library.lib->cellFind("inv"));
    EXPECT_TRUE(library.lib->cellValidate("inv"));
    EXPECT_FALSE(library.lib->cellFind("nand"));
    EXPECT_TRUE(library.lib->viewFind("anything", "maskLayout"));
    EXPECT_THROW_MSG(
        library.lib->cellCreate("inv"), tgDMFileSys::tgcCellCreateFailed,
        "Error in creating a cell 'inv'. Unable to create directory '" + scratch.path("lib/inv") + "'. File exists. .");
    // Names become directory names of the library's name space.
    library.lib->cellCreate("a.b");
    EXPECT_TRUE(scratch.exists("lib/a#2eb"));
    EXPECT_THROW_MSG(library.lib->cellCreate("a:b"), tgDMFileSys::tgcTgException);
}

TEST_F(LayoutTest, TheMasterFileGivesTheViewType)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        const char* viewType;
    };
    const Case cases[] = {
        {{{"layout.tg", ""}, {"data.dm", ""}}, "maskLayout"},
        {{{"verilog.v", ""}, {"notes.txt", ""}}, "verilogText"},
        {{{"verilog.v", ""}, {"vhdl.vhd", ""}}, "<none>"},
        {{{"vhdl.vhd", ""}, {"a.b", ""}}, "VHDLText"},
        {{{"master.tag", "-- Master.tag File, Rev:1.0\nsch.tg\n"}, {"sch.tg", ""}, {"layout.tg", ""}}, "schematic"},
        {{{"master.tag", "-- Master.tag File, Rev:1.0\nsch.tg\n"}, {"layout.tg", ""}}, "<none>"},
        {{{"master.tag", "x.txt\n"}, {"x.txt", ""}}, "x.txt"},
        {{{"master.tag", "README\n"}, {"README", ""}}, "<none>"},
        // A name that would leave the directory names nothing: the
        // directory's own files decide.
        {{{"master.tag", "../outside.txt\n"}, {"layout.tg", ""}}, "maskLayout"},
        {{{"master.tag", "../outside.txt\n"}}, "<none>"},
        {{{"layout.tg+", ""}, {"layout.tg.zellck", ""}, {"layout.tg.ws1.4711.tgcache", ""}, {"README", ""}}, "<none>"},
        {{}, "<none>"},
    };
    scratch.write("outside.txt", "");
    library.lib->cellCreate("inv");
    int n = 0;
    for (const Case& c : cases) {
        std::string view = "v" + std::to_string(n++);
        library.lib->cellViewCreate("inv", view.c_str(), "any");
        for (const auto& file : c.files)
            scratch.write("lib/inv/" + view + "/" + file.first, file.second);
        EXPECT_EQ(viewTypeOf("inv", view), c.viewType) << view;
        EXPECT_EQ(library.lib->cellViewFind("inv", view.c_str(), c.viewType), strcmp(c.viewType, "<none>") != 0);
    }
}

TEST_F(LayoutTest, ViewTypesNeverOverrunTheCallersBuffer)
{
    std::string longType(1500, 'x');
    library.lib->cellCreate("inv");
    library.lib->cellViewCreate("inv", "v", "t");
    scratch.write("lib/inv/v/" + longType.substr(0, 200) + ".y", "");
    scratch.write("lib/inv/v/master.tag", longType.substr(0, 200) + ".y\n");
    char buffer[ILib::viewTypeBufferSize + 8];
    memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(library.lib->cellViewFindViewType("inv", "v", buffer));
    EXPECT_EQ(std::string(buffer), longType.substr(0, 200) + ".y");
    EXPECT_EQ(buffer[ILib::viewTypeBufferSize], '#');
}

TEST_F(LayoutTest, LibraryFilesAreAdoptedNotEmptied)
{
    library.lib->cellCreate("inv");
    library.lib->cellViewCreate("inv", "layout", "maskLayout");
    SPtr<ICellView> cellView = makeCellView("inv", "layout", "maskLayout");
    scratch.write("lib/inv/layout/layout.tg", "design data");
    library.lib->fileCreate("maskLayout", cellView.get(), true);
    EXPECT_EQ(scratch.read("lib/inv/layout/layout.tg"), "design data");
    EXPECT_EQ(scratch.read("lib/inv/layout/master.tag"), "-- Master.tag File, Rev:1.0\nlayout.tg\n");
    EXPECT_EQ(viewTypeOf("inv", "layout"), "maskLayout");

    SPtr<ICell> cell = makeCell("inv");
    library.lib->fileCreate("notes", cell.get(), false);
    EXPECT_TRUE(scratch.exists("lib/inv/notes.file"));
    EXPECT_TRUE(library.lib->fileFind("notes", cell.get()));
    EXPECT_FALSE(library.lib->fileFind("notes.txt", cell.get()));
    scratch.mkdir("lib/inv/dir.txt");
    EXPECT_FALSE(library.lib->fileFind("dir.txt", cell.get()));

    // A link planted where the file would be is not written through.
    scratch.write("victim", "keep");
    ASSERT_EQ(symlink(scratch.path("victim").c_str(), scratch.path("lib/inv/link.txt").c_str()), 0);
    EXPECT_THROW_MSG(library.lib->fileCreate("link.txt", cell.get(), false), tgDMFileSys::tgcTgException);
    EXPECT_EQ(scratch.read("victim"), "keep");
}

TEST_F(LayoutTest, ViewsOwnNoFiles)
{
    SPtr<IView> view = makeView("layout", "maskLayout");
    scratch.write("lib/data.dm", "library data");
    EXPECT_THROW_MSG(library.lib->fileCreate("DMData", view.get(), false), tgDMFileSys::tgcViewFileNotSupported,
                     "The DMFileSys plug-in does not support view file. Running fileCreate() on DMFile DMData "
                     "failed.");
    EXPECT_THROW_MSG(library.lib->fileFind("DMData", view.get()), tgDMFileSys::tgcViewFileNotSupported);
    // The library's own file is not taken for the view's.
    EXPECT_FALSE(library.lib->fileValidate("DMData", view.get()));
    SPtr<IDMFile> file = makeFile(view.get(), "DMData");
    EXPECT_EQ(take([&] {
                  tgCommon::IString* path = nullptr;
                  library.lib->getPath(file.get(), path);
                  return path;
              }()),
              "");
    EXPECT_FALSE(library.lib->exists(file.get(), cAutoSave));
    EXPECT_THROW_MSG(library.lib->fileCreate(file.get(), cAutoSave), tgDMFileSys::tgcViewFileNotSupported);
    library.lib->fileDestroy(file.get());
    library.lib->fileDestroy(file.get(), cCriticalSave);
    library.lib->filePreSetName(file.get(), "other");
    EXPECT_EQ(scratch.read("lib/data.dm"), "library data");
    EXPECT_EQ(scratch.list(), (std::vector<std::string>{"lib"}));
}

TEST_F(LayoutTest, SaveRecoverCopies)
{
    SPtr<IDMLib> lib = makeLib("mylib");
    SPtr<IDMFile> data = makeFile(lib.get(), "DMData");
    auto path = [&](tgSaveRecoverTypeEnum type) {
        tgCommon::IString* out = nullptr;
        library.lib->getPath(data.get(), type, out);
        return take(out);
    };
    EXPECT_EQ(path(cCriticalSave), "data.dm-");
    EXPECT_EQ(path(cAutoSave), "data.dm+");
    EXPECT_FALSE(library.lib->exists(data.get(), cCriticalSave));
    library.lib->fileDestroy(data.get(), cAutoSave);
    library.lib->fileCreate(data.get(), cCriticalSave);
    EXPECT_TRUE(library.lib->exists(data.get(), cCriticalSave));
    EXPECT_FALSE(library.lib->exists(data.get(), cAutoSave));
    library.lib->fileDestroy(data.get(), cCriticalSave);
    EXPECT_FALSE(scratch.exists("lib/data.dm-"));
}

TEST_F(LayoutTest, DestroyingAndRenamingFiles)
{
    library.lib->cellCreate("inv");
    library.lib->cellViewCreate("inv", "layout", "maskLayout");
    SPtr<ICellView> cellView = makeCellView("inv", "layout", "maskLayout");
    library.lib->fileCreate("maskLayout", cellView.get(), true);
    scratch.write("lib/inv/layout/layout.tg", "data");
    SPtr<IDMFile> primary = makeFile(cellView.get(), "maskLayout", true);
    ASSERT_TRUE(library.comp->lock(primary.get()));
    library.lib->fileDestroy(primary.get());
    EXPECT_EQ(scratch.read("lib/inv/layout/layout.tg"), "");
    EXPECT_FALSE(scratch.exists("lib/inv/layout/layout.tg.zellck"));
    // Already gone: no error.
    SPtr<IDMFile> missing = makeFile(cellView.get(), "gone.txt");
    library.lib->fileDestroy(missing.get());

    library.lib->fileCreate("a.txt", cellView.get(), false);
    scratch.write("lib/inv/layout/a.txt", "A");
    scratch.write("lib/inv/layout/b.txt", "B");
    SPtr<IDMFile> a = makeFile(cellView.get(), "a.txt");
    ASSERT_TRUE(library.comp->lock(a.get()));
    // Another file under the new name is never replaced.
    EXPECT_THROW_MSG(library.lib->filePreSetName(a.get(), "b.txt"), tgDMFileSys::tgcTgException);
    EXPECT_EQ(scratch.read("lib/inv/layout/b.txt"), "B");
    library.lib->filePreSetName(a.get(), "c.txt");
    EXPECT_EQ(scratch.read("lib/inv/layout/c.txt"), "A");
    EXPECT_FALSE(scratch.exists("lib/inv/layout/a.txt.zellck"));
    EXPECT_TRUE(scratch.exists("lib/inv/layout/c.txt.zellck"));
    // A file whose disk file is missing gets an empty one under the new name.
    library.lib->filePreSetName(missing.get(), "new.txt");
    EXPECT_EQ(scratch.read("lib/inv/layout/new.txt"), "");
}

TEST_F(LayoutTest, RemovingATreeStaysInsideTheLibrary)
{
    scratch.mkdir("outside");
    scratch.write("outside/precious.txt", "keep");
    library.lib->cellCreate("inv");
    library.lib->cellViewCreate("inv", "layout", "maskLayout");
    scratch.write("lib/inv/layout/layout.tg", "x");
    ASSERT_EQ(symlink(scratch.path("outside").c_str(), scratch.path("lib/inv/layout/sub").c_str()), 0);
    ASSERT_EQ(symlink(scratch.path("outside").c_str(), scratch.path("lib/linked").c_str()), 0);

    library.lib->cellDestroy(makeCell("inv").get());
    EXPECT_FALSE(scratch.exists("lib/inv"));
    // A cell that is a link is removed as a link.
    library.lib->cellDestroy(makeCell("linked").get());
    EXPECT_FALSE(scratch.exists("lib/linked"));
    EXPECT_EQ(scratch.read("outside/precious.txt"), "keep");

    // A cell-view directory reached through a linked cell lies outside.
    ASSERT_EQ(symlink(scratch.path("outside").c_str(), scratch.path("lib/cell2").c_str()), 0);
    scratch.mkdir("outside/v");
    EXPECT_THROW_MSG(library.lib->cellViewDestroy(makeCellView("cell2", "v", "maskLayout").get()),
                     tgDMFileSys::tgcTgException);
    EXPECT_TRUE(scratch.exists("outside/v"));
}

TEST_F(LayoutTest, MovingACellViewToAnotherView)
{
    library.lib->cellCreate("inv");
    library.lib->cellViewCreate("inv", "layout", "maskLayout");
    SPtr<ICellView> cellView = makeCellView("inv", "layout", "maskLayout");
    library.lib->fileCreate("maskLayout", cellView.get(), true);
    SPtr<IDMFile> primary = makeFile(cellView.get(), "maskLayout", true);

    library.lib->cellViewPreSetView(cellView.get(), makeView("layout", "maskLayout").get(), primary.get());
    EXPECT_TRUE(scratch.exists("lib/inv/layout/master.tag"));

    library.lib->cellViewCreate("inv", "taken", "maskLayout");
    scratch.write("lib/inv/taken/layout.tg", "");
    EXPECT_THROW_MSG(library.lib->cellViewPreSetView(cellView.get(), makeView("taken", "maskLayout").get(), nullptr),
                     tgDMFileSys::tgcTgException);
    library.lib->cellViewPreSetView(cellView.get(), makeView("layout2", "maskLayout").get(), primary.get());
    EXPECT_FALSE(scratch.exists("lib/inv/layout"));
    EXPECT_EQ(viewTypeOf("inv", "layout2"), "maskLayout");
}
