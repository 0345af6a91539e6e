// The technology messages, data types and small enumerations: texts as the
// library raises them, names both ways, and the errors of unknown names.
#include <gtest/gtest.h>

#include "tgTechDataType.h"
#include "tgTechEnums.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

TEST(tgTechMsgs, TextsAreFormattedAtConstruction)
{
    EXPECT_MSG(tgTechError(tgcInvalidTechViewType, "wafer"), tgcInvalidTechViewType,
               "Invalid viewType wafer not supported for tech data access.");
    EXPECT_MSG(tgTechError(tgcInvalidDBUPerUU, 0), tgcInvalidDBUPerUU, "Invalid DBU per user-unit specified: '0'.");
    EXPECT_MSG(tgTechError(tgcConflictingGateGroundedInTech, "true"), tgcConflictingGateGroundedInTech,
               "The GateGrounded attribute cannot be set to 'true' because it would introduce conflicts in the "
               "specified tech graph.");
    // Arguments beyond those the text names are ignored.
    EXPECT_MSG(tgTechError(tgcInvalidTech, "extra"), tgcInvalidTech, "Invalid tech.");
    EXPECT_MSG(tgTechError(tgcOpenUndefinedModeTech, 'x'), tgcOpenUndefinedModeTech,
               "Attempt to open or reopen a technology database with an undefined access mode: x.");
    // A bare exception keeps its identifier and no text.
    EXPECT_MSG(tgTechException(tgcDerivedLayerParamNotInSameDB), tgcDerivedLayerParamNotInSameDB, "");
}

// The exact texts are kept by the test of every message table; here the
// look-up by identifier.
TEST(tgTechMsgs, LookUpStaysInsideTheTable)
{
    EXPECT_EQ(&tgGetTechMsg(tgcMinimizeDiskTechOpen), &tgTechMsgs()[tgcMinimizeDiskTechOpen - tgTechMsgsFirst]);
    EXPECT_STREQ(tgTechMsgs()[163].getData(), "tgTechMsgs upper bound");
    EXPECT_EQ(tgTechMsgsCount, 164u);
    // Outside the table: a text naming the identifier, never a read past it.
    EXPECT_NE(std::string(tgGetTechMsg(2164).getData()).find("2164"), std::string::npos);
}

TEST(tgTechDataType, NamesBothWays)
{
    EXPECT_EQ(tgUInt4(tgTechDataType(tgString("viaParamDataType"))), 32u);
    EXPECT_STREQ(tgTechDataType(32).getName().getData(), "viaParamDataType");
    EXPECT_STREQ(tgTechDataType(0).getName().getData(), "propDataType");
    EXPECT_STREQ(tgTechDataType(12).getName().getData(), "layerDataType");
    EXPECT_EQ(tgUInt4(tgTechDataType(tgString("techDataType"))), 0xFFFFFFFFu);
    EXPECT_EQ(tgUInt4(tgTechDataType(tgString("appObjectDataType"))), 0xFFFFFFFEu);
    EXPECT_STREQ(tgTechDataType(0xFFFFFFFEu).getName().getData(), "appObjectDataType");
    EXPECT_THROW_MSG(tgTechDataType(tgString("tech")), tgcInvalidTechDataTypeName);
    EXPECT_THROW_MSG(tgTechDataType(tgString("LayerDataType")), tgcInvalidTechDataTypeName);
    // A value without a name reads as an empty text, never past the table.
    for (tgUInt4 v : {33u, 1000u, 0xFFFFFFFDu})
        EXPECT_STREQ(tgTechDataType(v).getName().getData(), "") << v;
}

TEST(tgTechEnums, NamesAndUnknownNames)
{
    EXPECT_STREQ(tgClearanceMeasure(tgcMaxXYClearanceMeasure).getName().getData(), "maxXY");
    EXPECT_EQ(tgClearanceMeasureEnum(tgClearanceMeasure(tgString("euclidian"))), tgcEuclidianClearanceMeasure);
    EXPECT_EQ(tgUserUnitsTypeEnum(tgUserUnitsType(tgString("nanometer"))), tgcNanometer);
    EXPECT_STREQ(tgUserUnitsType(tgcInch).getName().getData(), "inch");
    EXPECT_EQ(tgAntennaModelEnum(tgAntennaModel(tgString("fourthAntennaModel"))), tgcFourthAntennaModel);
    EXPECT_THROW_MSG(tgClearanceMeasure(tgString("x")), tgcInvalidClearanceMeasureTypeName);
    EXPECT_THROW_MSG(tgUserUnitsType(tgString("x")), tgcInvalidUserUnitsTypeName);
    EXPECT_THROW_MSG(tgAntennaModel(tgString("Micron")), tgcInvalidAntennaModelName);
}
