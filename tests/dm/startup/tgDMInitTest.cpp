#include <gtest/gtest.h>

#include "tgBuildInfo.h"
#include "tgDMMsgTable.h"
#include "tgDMTestUtil.h"
#include "tgLib.h"
#include "tgMsgMatchers.h"
#include "tgObject.h"
#include "tgType.h"
#include "tgViewTypeTbl.h"

using namespace tgDMTest;

TEST(tgDMInit, RegistersTheLibraryManagementTypesOnce)
{
    start();
    const tgObjectV* lib = tgObjectV::get(tgcLibType);
    const tgObjectV* cell = tgObjectV::get(tgcCellType);
    start();
    EXPECT_EQ(tgObjectV::get(tgcLibType), lib);
    EXPECT_EQ(tgObjectV::get(tgcCellType), cell);
    EXPECT_EQ(lib->getType(), tgcLibType);
    EXPECT_EQ(cell->getType(), tgcCellType);
    EXPECT_EQ(cell->dataTblIndex, 12u);
    EXPECT_EQ(tgObjectV::get(tgcViewTypeType)->dataTblIndex, 14u);
    EXPECT_TRUE(tgObjectV::get(tgcCellDMDataType)->isDMData());
    EXPECT_TRUE(tgObjectV::get(tgcDMFileType)->isDM());
}

TEST(tgDMInit, MarksTheTypeDescendantsOfTheAbstractTypes)
{
    start();
    auto isKind = [](tgUInt4 abstract, tgUInt4 type) {
        return tgAbstractValidatorBase::descendants[abstract * tgType::numTypes + type] != 0;
    };
    EXPECT_TRUE(isKind(tgcDMObjectType, tgcDMFileType));
    EXPECT_TRUE(isKind(tgcDMContainerType, tgcLibType));
    EXPECT_FALSE(isKind(tgcDMContainerType, tgcDMFileType));
    EXPECT_TRUE(isKind(tgcDMDataType, tgcViewDMDataType));
    EXPECT_TRUE(isKind(tgcSessionObjectType, tgcViewTypeType));
    EXPECT_TRUE(isKind(tgcLibDefListMemType, tgcLibDefListRefType));
}

TEST(tgDMInit, RecordsTheBuildOfTheLibrary)
{
    start();
    const tgBuildInfo* b = tgBuildInfo::find(tgString("tgDM"));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->getBuildName().getData(), "22.50.102");
    EXPECT_EQ(b->getBuildNumber(), 31902u);
}

TEST(tgDMInit, MakesTheSixteenReservedViewTypes)
{
    start();
    tgViewType* layout = tgViewType::get(tgReservedViewType(tgString("maskLayout")));
    ASSERT_NE(layout, nullptr);
    tgString n;
    layout->getName(n);
    EXPECT_STREQ(n.getData(), "maskLayout");
    EXPECT_EQ(tgUInt4(tgReservedViewType(tgString("tgHierDesign"))), 10u);
    EXPECT_EQ(tgViewType::find(tgString("CDLText")), tgViewType::get(tgcCDLText));
    EXPECT_THROW_MSG(tgReservedViewType(tgString("MaskLayout")), tgcInvalidReservedViewTypeName);
    EXPECT_THROW_MSG(tgViewType::create(tgString("schematic")), tgcViewTypeExists,
                     "ViewType schematic already exists.");
}

TEST(tgDMInit, RevisionChecksComeFirst)
{
    EXPECT_THROW_MSG(tgDMInit(4, 520), tgcInvalidMajorAPIRev);
    EXPECT_FALSE(tgIsDMDBInitialized());
}
