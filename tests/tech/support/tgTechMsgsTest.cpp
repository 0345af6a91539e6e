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
    EXPECT_STREQ(tgTechError(tgcInvalidTechViewType, "wafer").getMsg().getData(),
                 "Invalid viewType wafer not supported for tech data access.");
    EXPECT_STREQ(tgTechError(tgcInvalidDBUPerUU, 0).getMsg().getData(), "Invalid DBU per user-unit specified: '0'.");
    EXPECT_STREQ(tgTechError(tgcConflictingGateGroundedInTech, "true").getMsg().getData(),
                 "The GateGrounded attribute cannot be set to 'true' because it would introduce conflicts in the "
                 "specified tech graph.");
    // Arguments beyond those the text names are ignored.
    EXPECT_STREQ(tgTechError(tgcInvalidTech, "extra").getMsg().getData(), "Invalid tech.");
    EXPECT_STREQ(tgTechError(tgcOpenUndefinedModeTech, 'x').getMsg().getData(),
                 "Attempt to open or reopen a technology database with an undefined access mode: x.");
    // A bare exception keeps its identifier and no text.
    EXPECT_EQ(tgTechException(tgcDerivedLayerParamNotInSameDB).getMsgId(), 2079u);
    EXPECT_STREQ(tgTechException(tgcDerivedLayerParamNotInSameDB).getMsg().getData(), "");
}

TEST(tgTechMsgs, WordingIsKeptExactly)
{
    EXPECT_STREQ(tgGetTechMsg(2146).getData(),
                 "Cannot mimimize disk on an open tech. Close the tech then call minimizeDisk API.");
    EXPECT_STREQ(tgGetTechMsg(2055).getData(),
                 "Library specified for tech create - \"%s\" - already refers to another library for its technology "
                 "database.");
    EXPECT_STREQ(tgGetTechMsg(2056).getData(), "Specified attached technology library \"%s\" was not found.");
    EXPECT_STREQ(tgGetTechMsg(2137).getData(),
                 "Invalid excluded layers list. Layer \"%s\" is specified multiple times.");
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
    EXPECT_EQ(raised([] { tgTechDataType(tgString("tech")); }), unsigned(tgcInvalidTechDataTypeName));
    EXPECT_EQ(raised([] { tgTechDataType(tgString("LayerDataType")); }), unsigned(tgcInvalidTechDataTypeName));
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
    EXPECT_EQ(raised([] { tgClearanceMeasure(tgString("x")); }), unsigned(tgcInvalidClearanceMeasureTypeName));
    EXPECT_EQ(raised([] { tgUserUnitsType(tgString("x")); }), unsigned(tgcInvalidUserUnitsTypeName));
    EXPECT_EQ(raised([] { tgAntennaModel(tgString("Micron")); }), unsigned(tgcInvalidAntennaModelName));
}
