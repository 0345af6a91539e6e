// Cells through the fake storage plug-in: access rules, cells found in
// storage, cells gone from storage, the events of creation and the order of
// a destruction, and walks over the cells of a library.
#include <gtest/gtest.h>

#include "tgDMError.h"
#include "tgDMLibFixture.h"
#include "tgDMMsgTable.h"
#include "tgDMTblUtil.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;

namespace {

struct CellFixture : LibraryFixture {};

}  // namespace

TEST_F(CellFixture, FindNeedsAccessAndGetNeedsWriteAccess)
{
    lib->releaseAccess();
    EXPECT_THROW_MSG(tgCell::find(lib, name("inv")), tgcAccessDenied,
                     "Access to library is denied for read; need to acquire access first.");
    lib->getAccess(tgcReadLibAccess);
    EXPECT_THROW_MSG(tgCell::get(lib, name("inv")), tgcAccessDenied,
                     "Access to library is denied for write; need to acquire access first.");
    EXPECT_THROW_MSG(tgCell::find(nullptr, name("inv")), tgcInvalidLib,
                     "Tesselgrid expected a library object but a invalid Tesselgrid object was passed.");
    EXPECT_FALSE(st().called("cellFind inv"));
}

TEST_F(CellFixture, ACellInStorageIsFoundWithoutCreateEvents)
{
    std::vector<std::string> log;
    Recorder<tgCell> rec(log, "cell");
    st().cells.insert("inv");
    tgCell* cell = tgCell::find(lib, name("inv"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(st().called("cellCreate inv"));
    // Every later hit is confirmed with storage.
    st().calls.clear();
    EXPECT_EQ(tgCell::find(lib, name("inv")), cell);
    EXPECT_EQ(calls("cell"), std::vector<std::string>{"cellValidate inv"});
    EXPECT_EQ(tgCell::find(lib, name("nand")), nullptr);
}

TEST_F(CellFixture, ACellRemovedFromStorageIsGoneOnTheNextLookUp)
{
    std::vector<std::string> log;
    tgCell* cell = tgCell::get(lib, name("inv"));
    const tgUInt4 entry = cell->getIndex();
    Recorder<tgCell> rec(log, "cell");
    st().cells.erase("inv");
    EXPECT_EQ(tgCell::find(lib, name("inv")), nullptr);
    EXPECT_EQ(cells->rawFind(name("inv")), tgNullIndex);
    EXPECT_TRUE(cells->isDeleted(entry));
    EXPECT_FALSE(st().called("cellDestroy inv"));  // storage is not told what it reported
    EXPECT_EQ(log.front(), "cell beginDestroy Cell \"inv\"");
}

TEST_F(CellFixture, GetOfANewNameCreatesWithOneStamp)
{
    std::vector<std::string> log;
    Recorder<tgCell> rec(log, "cell");
    tgCell* cell = tgCell::get(lib, name("inv"));
    ASSERT_EQ(log.size(), 3u);
    const std::string stamp = log[0].substr(std::string("cell beginCreate ").size());
    EXPECT_EQ(log[1], "cell postCreate Cell \"inv\"");
    EXPECT_EQ(log[2], "cell endCreate Cell \"inv\" " + stamp);
    EXPECT_TRUE(st().called("cellCreate inv"));
    EXPECT_EQ(tgCell::get(lib, name("inv")), cell);
    EXPECT_EQ(log.size(), 3u);
    tgString text;
    cell->getName(tgDMNativeNS(), text);
    EXPECT_STREQ(text.getData(), "inv");
}

TEST_F(CellFixture, ARefusedCreateLeavesNoEntry)
{
    std::vector<std::string> log;
    Recorder<tgCell> rec(log, "cell");
    st().failing.insert("cellCreate");
    EXPECT_THROW_MSG(tgCell::get(lib, name("inv")), tgcPlugInException);
    EXPECT_EQ(cells->rawFind(name("inv")), tgNullIndex);
    EXPECT_EQ(log.size(), 1u);  // the begin event only
}

TEST_F(CellFixture, DestroyTakesCellViewsThenFilesThenTheCell)
{
    cellView("inv", "layout");
    cellView("inv", "sch", "schematic");
    tgCell* cell = tgCell::find(lib, name("inv"));
    tgDMFile::create(cell, tgString("notes"));
    std::vector<std::string> log;
    Recorder<tgCell> c(log, "cell");
    Recorder<tgCellView> cv(log, "cv");
    Recorder<tgDMFile> f(log, "file");
    st().calls.clear();
    cell->destroy();
    const std::vector<std::string> expected = {
        "cell beginDestroy Cell \"inv\"",
        "cell preDestroy Cell \"inv\"",
        "cv beginDestroy CellView \"inv/sch\"",
        "cv preDestroy CellView \"inv/sch\"",
        "file beginDestroy DMFile \"schematic\" with parent CellView \"inv/sch\"",
        "file preDestroy DMFile \"schematic\" with parent CellView \"inv/sch\"",
        "file endDestroy",
        "cv endDestroy",
        "cv beginDestroy CellView \"inv/layout\"",
        "cv preDestroy CellView \"inv/layout\"",
        "file beginDestroy DMFile \"maskLayout\" with parent CellView \"inv/layout\"",
        "file preDestroy DMFile \"maskLayout\" with parent CellView \"inv/layout\"",
        "file endDestroy",
        "cv endDestroy",
        "file beginDestroy DMFile \"notes\" with parent Cell \"inv\"",
        "file preDestroy DMFile \"notes\" with parent Cell \"inv\"",
        "file endDestroy",
        "cell endDestroy",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(calls("cellValidateDestroy"), std::vector<std::string>{"cellValidateDestroy inv"});
    EXPECT_EQ(calls().back(), "cellDestroy inv");
    EXPECT_TRUE(st().cells.empty());
    EXPECT_TRUE(st().cellViews.empty());
}

TEST_F(CellFixture, ARefusedDestroyKeepsEverythingAndCanBeRetried)
{
    cellView("inv", "layout");
    tgCell* cell = tgCell::find(lib, name("inv"));
    st().failing.insert("cellValidateDestroy");
    EXPECT_THROW_MSG(cell->destroy(), tgcPlugInException);
    EXPECT_NE(tgCellView::find(lib, name("inv"), name("layout")), nullptr);
    st().failing.clear();
    cell->destroy();
    EXPECT_EQ(cells->rawFind(name("inv")), tgNullIndex);
}

TEST_F(CellFixture, TableLevelRulesAndDescriptions)
{
    const tgUInt4 i = cells->add(cells->createName(name("inv")));
    EXPECT_THROW_MSG(cells->destroy(i), tgcFunctionNotToBeUsed,
                     "The function/operator tgCellTbl::destroy() should not be used.");
    tgString text;
    cells->getDescription(i, text);
    EXPECT_STREQ(text.getData(), "Cell \"inv\"");
    EXPECT_THROW_MSG(reinterpret_cast<tgCell*>(lib)->destroy(), tgcInvalidCell);
}

TEST_F(CellFixture, WalksOverTheCellsOfALibraryAndTheCellViewsOfACell)
{
    // Storage reports its cells when they are listed.
    st().cells = {"a", "b", "c"};
    std::set<std::string> seen;
    tgCollection<tgCell, tgLib> all = lib->getCells();
    tgIter<tgCell> it(all);
    while (tgCell* c = it.getNext()) {
        tgString text;
        c->getName(tgDMNativeNS(), text);
        seen.insert(text.getData());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    cellView("a", "layout");
    cellView("a", "sch", "schematic");
    cellView("b", "layout");
    tgCell* a = tgCell::find(lib, name("a"));
    std::vector<std::string> walk;
    tgIter<tgCellView> cv(a->getCellViews());
    while (tgCellView* v = cv.getNext())
        walk.push_back(described(v));
    EXPECT_EQ(walk, (std::vector<std::string>{"CellView \"a/sch\"", "CellView \"a/layout\""}));
    EXPECT_TRUE(st().called("cellViewPreFind cell a"));
}
