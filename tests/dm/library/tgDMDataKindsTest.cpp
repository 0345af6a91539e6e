// Library-management data of the four container kinds through the fake
// storage plug-in: how each kind is named in messages and found again, and
// the views' data, which the file-system back end does not keep.
#include <gtest/gtest.h>

#include "tgDMData.h"
#include "tgDMDataDB.h"
#include "tgDMLibFixture.h"
#include "tgDMMsgTable.h"
#include "tgDMTblUtil.h"
#include "tgDMTestUtil.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;

namespace {

typedef LibraryFixture DMDataKinds;

}  // namespace

TEST_F(DMDataKinds, MissingFilesNameTheirContainer)
{
    tgCellView* cv = cellView("inv", "layout");
    tgView* view = cv->getView();
    struct {
        const tgDMContainer* container;
        const char* text;
    } cases[] = {
        {lib, "Open of DMData for library 'lib' failed - database file does not exist on disk."},
        {cv->getCell(), "Open of DMData for cell 'lib/inv' failed - database file does not exist on disk."},
        {view, "Open of DMData for view 'layout (lib lib)' failed - database file does not exist on disk."},
        {cv, "Open of DMData for cellview 'lib/inv/layout' failed - database file does not exist on disk."},
    };
    for (const auto& c : cases) {
        EXPECT_THROW_MSG(tgDMData::open(c.container, 'r'), tgcDMDataFileMissing, c.text);
        EXPECT_FALSE(tgDMData::exists(c.container));
    }
}

TEST_F(DMDataKinds, ViewDataIsFoundByNameAndViewType)
{
    tgViewDMData* data = tgViewDMData::open(name("lib"), name("layout"), type("maskLayout"), 'a');
    ASSERT_TRUE(data);
    EXPECT_EQ(tgViewDMData::find(name("lib"), name("layout"), type("maskLayout")), data);
    EXPECT_EQ(tgViewDMData::find(name("lib"), name("layout"), type("schematic")), nullptr);
    tgScalarName n;
    data->getViewName(n);
    EXPECT_EQ(tgDMNativeText(n), tgString("layout"));
    // (The fake storage keeps one lock per file name.)
    data->close();
    tgViewDMData* other = tgViewDMData::open(name("lib"), name("layout"), type("schematic"), 'a');
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(other->getViewType(), type("schematic"));
    EXPECT_THROW_MSG(reinterpret_cast<tgCellViewDMData*>(data)->getViewType(), tgcInvalidCellView,
                     "Tesselgrid expected an tgCellView object but an invalid cellview object was passed.");
    EXPECT_THROW_MSG(tgViewDMData::open(name("lib"), name("x"), reinterpret_cast<tgViewType*>(lib), 'a'),
                     tgcInvalidViewType);
    EXPECT_THROW_MSG(tgViewDMData::destroy(name("lib"), name("layout"), tgcAutoSaveType), tgcViewDMDataSaveRecover);
    other->close();
}

TEST_F(DMDataKinds, HandleChecks)
{
    tgLibDMData* data = tgLibDMData::open(name("lib"), 'w');
    tgDMData* notData = reinterpret_cast<tgDMData*>(lib);
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { notData->save(); }, [&] { notData->close(); }, [&] { notData->purge(); },
             [&] { notData->revert(); }, [&] { notData->reopen('r'); }}) {
        EXPECT_THROW_MSG(call(), tgcInvalidDMData,
                         "Tesselgrid expected an tgDMData object but an invalid Tesselgrid object was passed.");
    }
    // The mode is checked before the handle.
    EXPECT_THROW_MSG(notData->reopen('q'), tgcInvalidDMDataMode);
    data->close();
}
