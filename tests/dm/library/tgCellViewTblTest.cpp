// Cell views through the fake storage plug-in: getting and finding by
// handles and by names, primary files, cell views found in and gone from
// storage, changing the view, destroying, and the handle checks.
#include <gtest/gtest.h>

#include "tgDMError.h"
#include "tgDMLibFixture.h"
#include "tgDMMsgTable.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;

namespace {

struct CellViewTest : LibraryFixture {
    std::string primaryName(tgCellView* cv)
    {
        tgString text;
        cv->getPrimary()->getName(text);
        return text.getData();
    }
};

}  // namespace

TEST_F(CellViewTest, ANewCellViewComesWithItsPrimaryFile)
{
    std::vector<std::string> log;
    Recorder<tgCellView> cvRec(log, "cv");
    Recorder<tgDMFile> fileRec(log, "file");
    tgCellView* cv = cellView("inv", "layout");
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(primaryName(cv), "maskLayout");
    EXPECT_TRUE(cv->getPrimary()->isPrimary());
    EXPECT_EQ(cv->getPrimary()->getParent(), reinterpret_cast<tgDMContainer*>(cv));
    EXPECT_TRUE(st().called("cellViewCreate inv layout maskLayout"));
    EXPECT_TRUE(st().called("fileCreate cellview inv/layout:maskLayout primary"));
    // The primary file is made between the cell view's post- and end-create.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1], "cv postCreate CellView \"inv/layout\"");
    EXPECT_EQ(log[2].substr(0, 16), "file beginCreate");
    EXPECT_EQ(log[4], "file endCreate DMFile \"maskLayout\" with parent CellView \"inv/layout\" " +
                          log[2].substr(std::string("file beginCreate ").size()));
    EXPECT_EQ(log[5].substr(0, 35), "cv endCreate CellView \"inv/layout\" ");
    EXPECT_EQ(cv->getCell(), tgCell::find(lib, name("inv")));
    EXPECT_EQ(cv->getView(), tgView::find(lib, name("layout"), type("maskLayout")));
    // Found again, by names and by handles.
    EXPECT_EQ(tgCellView::find(lib, name("inv"), name("layout")), cv);
    EXPECT_EQ(tgCellView::find(cv->getCell(), cv->getView()), cv);
    EXPECT_EQ(tgCellView::get(cv->getCell(), cv->getView()), cv);
    EXPECT_EQ(cellView("inv", "layout"), cv);
}

TEST_F(CellViewTest, AnExistingCellViewOfAnotherViewTypeIsNotMadeAgain)
{
    tgCellView* cv = cellView("inv", "layout");
    const size_t cellViewsBefore = st().cellViews.size();
    st().calls.clear();
    EXPECT_THROW_MSG(cellView("inv", "layout", "schematic"), tgcCellViewViewTypeExists,
                     "Cannot create cellView lib/inv/layout with viewType 'schematic' because it already exists with "
                     "viewType 'maskLayout'.");
    EXPECT_TRUE(calls("cellViewCreate").empty());
    EXPECT_TRUE(calls("viewCreate").empty());
    EXPECT_EQ(st().cellViews.size(), cellViewsBefore);
    EXPECT_EQ(tgView::find(lib, name("layout"), type("schematic")), nullptr);
    // The same through handles.
    tgView* sch = tgView::get(lib, name("layout"), type("schematic"));
    EXPECT_THROW_MSG(tgCellView::get(cv->getCell(), sch), tgcCellViewViewTypeExists);
}

TEST_F(CellViewTest, ACellViewInStorageIsFoundWithItsPrimaryWithoutMakingAnything)
{
    st().cells.insert("inv");
    st().views["layout/maskLayout"] = "maskLayout";
    st().cellViews["inv/layout"] = "maskLayout";
    tgCellView* cv = tgCellView::find(lib, name("inv"), name("layout"));
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(primaryName(cv), "maskLayout");
    EXPECT_TRUE(calls("cellViewCreate").empty());
    EXPECT_TRUE(calls("fileCreate").empty());
    EXPECT_TRUE(st().called("cellViewFindViewType inv layout"));
}

TEST_F(CellViewTest, ACellViewGoneFromStorageIsDroppedWithoutAskingAgain)
{
    tgCellView* cv = cellView("inv", "layout");
    tgCell* cell = cv->getCell();
    tgView* view = cv->getView();
    st().cellViews.clear();
    st().calls.clear();
    EXPECT_EQ(tgCellView::find(cell, view), nullptr);
    EXPECT_EQ(calls("cellView"), std::vector<std::string>{"cellViewValidate inv layout maskLayout"});
    EXPECT_EQ(cellViews->rawFind(cell->getIndex(), view->getIndex()), tgNullIndex);
    EXPECT_TRUE(calls("cellViewDestroy").empty());
    // The next look-up misses the table and asks storage.
    st().calls.clear();
    EXPECT_EQ(tgCellView::find(cell, view), nullptr);
    EXPECT_EQ(calls("cellView"), std::vector<std::string>{"cellViewFind inv layout maskLayout"});
}

TEST_F(CellViewTest, SetViewKeepsOrRenamesThePrimaryByViewType)
{
    tgCellView* cv = cellView("inv", "layout");
    tgView* layout2 = tgView::get(lib, name("layout2"), type("maskLayout"));
    tgView* sch = tgView::get(lib, name("sch"), type("schematic"));
    std::vector<std::string> log;
    Recorder<tgCellView> rec(log, "cv");
    cv->setView(layout2);
    EXPECT_EQ(cv->getView(), layout2);
    EXPECT_EQ(primaryName(cv), "maskLayout");
    EXPECT_TRUE(calls("filePreSetName").empty());
    EXPECT_EQ(log, (std::vector<std::string>{"cv preModify CellView \"inv/layout\" 2",
                                             "cv postModify CellView \"inv/layout2\" 2"}));
    cv->setView(sch);
    EXPECT_EQ(primaryName(cv), "schematic");
    EXPECT_TRUE(st().called("filePreSetName maskLayout schematic"));
    // The primary file was locked for the change and is not locked now.
    EXPECT_TRUE(st().called("lock maskLayout"));
    EXPECT_EQ(cv->getPrimary()->getLockStatus(), tgcNotLocked);
    // Found under the new view, not the old one.
    EXPECT_EQ(tgCellView::find(lib, name("inv"), name("layout")), nullptr);
    EXPECT_EQ(cellViews->rawFind(cv->getCell()->getIndex(), sch->getIndex()), cv->getIndex());
}

TEST_F(CellViewTest, SetViewRefusals)
{
    tgCellView* cv = cellView("inv", "layout");
    cellView("inv", "other", "schematic");
    tgView* other = tgView::find(lib, name("other"), type("schematic"));
    tgView* sch = tgView::get(lib, name("sch"), type("schematic"));
    EXPECT_THROW_MSG(cv->setView(other), tgcCellViewExists,
                     "A cellView with cell name \"inv\" and view name \"other\" already exists with viewType "
                     "\"schematic\".");
    tgDMFile::create(cv, tgString("schematic"));
    EXPECT_THROW_MSG(cv->setView(sch), tgcSetViewFileExists);
    EXPECT_THROW_MSG(
        cv->setView(tgView::get(lib, name("net"), type("netlist")), 1), tgcSetViewFileMissing,
        "Cannot setView  with viewType  \"netlist\" on cellView because a file with that viewType does not "
        "exist in this cellView.");
    // With the file there, the file becomes the primary.
    cv->setView(sch, 1);
    EXPECT_EQ(primaryName(cv), "schematic");
    // A primary locked by another process cannot be renamed.
    tgCellView* cv2 = cellView("nand", "layout");
    st().lockStatus["maskLayout"] = 2;
    EXPECT_THROW_MSG(cv2->setView(sch), tgcSetViewCannotLockPrimary,
                     "Cannot lock primary file in order to set view on cellView.");
    EXPECT_EQ(cv2->getView(), tgView::find(lib, name("layout"), type("maskLayout")));
}

TEST_F(CellViewTest, DestroyNotifiesAroundTheFilesAndIsDoneOnce)
{
    tgCellView* cv = cellView("inv", "layout");
    const tgUInt4 entry = cv->getIndex();
    std::vector<std::string> log;
    Recorder<tgCellView> rec(log, "cv");
    Recorder<tgDMFile> fileRec(log, "file");
    cv->destroy();
    const std::vector<std::string> expected = {
        "cv beginDestroy CellView \"inv/layout\"",
        "cv preDestroy CellView \"inv/layout\"",
        "file beginDestroy DMFile \"maskLayout\" with parent CellView \"inv/layout\"",
        "file preDestroy DMFile \"maskLayout\" with parent CellView \"inv/layout\"",
        "file endDestroy",
        "cv endDestroy",
    };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(st().called("cellViewDestroy inv/layout"));
    EXPECT_TRUE(cellViews->isDeleted(entry));
    // An entry whose destruction has begun is not destroyed twice.
    cv = cellView("inv", "layout");
    cellViews->setBeingDestroyed(cv->getIndex());
    log.clear();
    cellViews->destroy(cv->getIndex(), 1, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(CellViewTest, HandleChecksAndAccess)
{
    tgCellView* cv = cellView("inv", "layout");
    struct Case {
        const char* what;
        std::function<void()> call;
        tgTest::tgMsg id;
    };
    tgCell* cell = cv->getCell();
    tgView* view = cv->getView();
    const std::vector<Case> cases = {
        {"get without view type", [&] { tgCellView::get(lib, name("a"), name("b"), nullptr); }, tgcInvalidViewType},
        {"get without library", [&] { tgCellView::get(nullptr, name("a"), name("b"), type("maskLayout")); },
         tgcInvalidLib},
        {"get without cell", [&] { tgCellView::get(nullptr, view); }, tgcInvalidCell},
        {"get without view", [&] { tgCellView::get(cell, nullptr); }, tgcInvalidView},
        {"destroy of a cell", [&] { reinterpret_cast<tgCellView*>(cell)->destroy(); }, tgcInvalidCellView},
        {"setView to a cell", [&] { cv->setView(reinterpret_cast<tgView*>(cell)); }, tgcInvalidView},
    };
    for (const Case& c : cases)
        EXPECT_THROW_MSG(c.call(), c.id) << c.what;
    // Cell and view of two libraries.
    std::filesystem::create_directory(dir / "lib2");
    tgLib* lib2 = tgLib::create(name("lib2"), tgString((dir / "lib2").c_str()), tgcSharedLibMode,
                                tgString(tgFake::fullSystem));
    lib2->getAccess(tgcWriteLibAccess);
    tgView* foreign = tgView::get(lib2, name("layout"), type("maskLayout"));
    EXPECT_THROW_MSG(tgCellView::find(cell, foreign), tgcCellViewNotInSameLib,
                     "Cell and view must be in the same library.");
    lib2->close();
    // Without access the handles are not valid; the look-up by names is
    // refused.
    lib->releaseAccess();
    EXPECT_THROW_MSG(tgCellView::find(lib, name("inv"), name("layout")), tgcAccessDenied);
    EXPECT_THROW_MSG(cv->destroy(), tgcInvalidCellView);
    lib->getAccess(tgcReadLibAccess);
    EXPECT_THROW_MSG(cv->destroy(), tgcAccessDenied);
    EXPECT_EQ(tgCellView::get(lib, name("inv"), name("layout"), type("maskLayout")), cv);
    EXPECT_THROW_MSG(cellView("inv", "new"), tgcAccessDenied,
                     "Access to library is denied for write; need to acquire access first.");
}
