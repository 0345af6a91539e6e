// Names of constraint parameter types and of the small enumerations read and
// written by name: every value against a list typed out independently of the
// library's table, the older spelling of a connectivity name, and the error
// each enumeration raises for an unknown name.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <initializer_list>
#include <string>

#include "tgBaseMsgTable.h"
#include "tgConstraintParamType.h"
#include "tgException.h"
#include "tgFixtureTestUtil.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;

namespace {

// Typed out from the vocabulary, value by value.
const char* const expectedParamNames[161] = {
    "distance", "frequency", "length", "numCuts", "width", "lengthSum", "lowerLayer", "upperLayer",
    "coincidentAllowed", "widthLengthTableType", "distanceMeasureType", "count", "parallelEdgeSpace",
    "parallelEdgeWithin", "maxLength", "maxEdgeCount", "minNumCuts", "antennaAreaFactor",
    "antennaDiffPlusFactor", "antennaDiffMinusFactor", "antennaDiffAreaReduceFactor",
    "antennaCumRoutingPlusCut", "alignmentType", "endOfLineSpace", "tgSpacingDirection", "tgDistanceWithin",
    "tgNotchLength", "tgNotchSpacing", "tgNotchWidth", "tgCutDistance", "tgNoSharedEdge", "** obsolete **",
    "tgCenterToCenter", "tgArea", "tgStack", "tgNoSingleCutVia", "tgConnectivityType", "tgPGNet",
    "tgExceptSamePGNet", "aboveOnly", "allCuts", "className", "cutClassCenterToCenter", "cutClass",
    "cutClassList", "cutToMetalSpacing", "enclosedCut", "enclosedDistance", "endOfLinePerpWidth",
    "endOfLineWidth", "endToEndSpacing", "equalRectWidth", "exactAligned", "exactParallelRunLength",
    "exactSpacing", "exceptConnectivityType", "exceptEdgeLength", "exceptExtraCut", "exceptLineTouch",
    "exceptMinSize", "exceptPointTouch", "exceptSameCorner", "exceptSameViaCount", "exceptTwoEdges",
    "floatingAreaSpacing", "floatingMetal", "inLayerDirection", "interSpace", "maxChannelLength",
    "minJogLength", "minLength", "minLengthRatio", "minOppositeWidth", "otherEndWidth", "parallelEdgeLength",
    "parallelEdgeMinLength", "parallelOverlap", "parallelRunLength", "parallelRunLengthTable",
    "redundantCutDistance", "routingLayers", "spanLength", "subtractEndOfLineWidth", "twoSides",
    "viaExtensionType", "viaLengthMin", "viaWidthMin", "windowStepSize", "extensionSpacing", "convexCorner",
    "hasParallelRunLength", "jointWidth", "wrongDirection", "exceptEdgeLengthPRL", "endSideOverhang",
    "jointToEdgeEndLength", "sideParallelOverlap", "neighborLayerMetal", "exceptCutMetalEdgeExtension",
    "cutClassProfile", "exceptMinSizeArray", "exceptMinEdgeLength", "endOfLineOnly", "endExclusionArea",
    "sideExclusionArea", "orthogonalSpacing", "cutClassMeasureType", "currentDensityType", "hoursFactor",
    "tempFactor", "nonEolCornerOnly", "sideLength", "noBetweenEol", "cornerOnly", "cutEolSpace", "cutLayerEol",
    "enclosureEndWidth", "enclosureEndWithin", "wrongDirWithin", "oneCutSpace", "twoCutSpace",
    "rightDirExtension", "wrongDirExtension", "orthogonal", "minDistanceWithin", "maxDistanceWithin",
    "diagonalNumCut", "diagonalSpacing", "bendSpacing", "diagonalDistanceWithin", "sideExtension",
    "edgeExtension", "shortEdgeOnly", "noParallelRunLength", "offCenterline", "shortEdgeOnEol", "arraySpace",
    "interViaSpace", "dualExtension", "centerLineDef", "maxEffectiveWidth", "endOfLineWidthRange", "notchSpan",
    "exceptNotchLength", "exactExtension", "longEdgeOnly", "exactAlignedSpacing", "toConcaveCorner",
    "exactWidth", "rectOnly", "exceptConcaveCornerWithin", "toConvexCorner", "eolMinLength", "twoCuts",
    "otherExtension", "longSideEdge", "widthRangeArray", "otherWidthRangeArray", "orthogonalLength",
    "otherSpanLength", "viaLayerDirection",
};

}  // namespace

TEST(tgConstraintParamType, EveryValueHasItsNameBothWays)
{
    for (tgUInt4 v = 0; v < 161; v++) {
        SCOPED_TRACE(v);
        const tgConstraintParamType t(static_cast<tgConstraintParamTypeEnum>(v));
        EXPECT_STREQ(t.getName().getData(), expectedParamNames[v]);
        EXPECT_EQ(static_cast<tgUInt4>(tgConstraintParamType(tgString(expectedParamNames[v]))), v);
    }
    // The leading nine and the later names join without a gap.
    EXPECT_STREQ(tgConstraintParamType::names[8].getData(), "coincidentAllowed");
    EXPECT_STREQ(tgConstraintParamType::initNames()[9].getData(), "widthLengthTableType");
    EXPECT_THROW_MSG(tgConstraintParamType t{tgString("NumCuts")}, tgcInvalidConstraintParamTypeName,
                     "Invalid constraintParamType Name 'NumCuts'.");
    EXPECT_THROW_MSG(tgConstraintParamType t{tgString("")}, tgcInvalidConstraintParamTypeName);
}

// Each enumeration: its names in value order and its error for a name it
// does not know (a known name with its first letter in upper case, and an
// empty name).
template <class W, class E>
void checkEnum(std::initializer_list<const char*> names, const tgTest::tgMsg& error)
{
    tgUInt4 v = 0;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(static_cast<tgUInt4>(static_cast<E>(W(tgString(n)))), v);
        EXPECT_STREQ(W(static_cast<E>(v)).getName().getData(), n);
        v++;
    }
    EXPECT_EQ(W::numValues, v);
    std::string upper = *names.begin();
    upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
    EXPECT_THROW_MSG(W(tgString(upper.c_str())), error, ::testing::HasSubstr("'" + upper + "'"));
    EXPECT_THROW_MSG(W(tgString("")), error);
}

TEST(tgConstraintParamEnums, NamesValuesAndErrors)
{
    checkEnum<tgDistanceMeasureType, tgDistanceMeasureTypeEnum>({"euclidian", "manhattan"},
                                                                tgcInvalidDistanceMeasureTypeName);
    checkEnum<tgWidthLengthTableType, tgWidthLengthTableTypeEnum>(
        {"widthParallelRunLengthTableType", "widthWidthTableType", "twoWidthParallelRunLengthTableType"},
        tgcInvalidWidthLengthTableTypeName);
    checkEnum<tgAlignmentType, tgAlignmentTypeEnum>({"inside", "outside", "insideOutside"},
                                                    tgcInvalidAlignmentTypeName);
    checkEnum<tgSpacingDirectionType, tgSpacingDirectionTypeEnum>({"any", "horizontal", "vertical"},
                                                                  tgcInvalidSpacingDirectionTypeName);
    checkEnum<tgConnectivityType, tgConnectivityTypeEnum>(
        {"anyConnectivityType", "sameNetConnectivityType", "contiguousShapesConnectivityType",
         "directShapesConnectivityType", "sameViaConnectivityType"},
        tgcInvalidConnectivityTypeName);
    checkEnum<tgViaExtensionType, tgViaExtensionTypeEnum>({"oneThree", "oneOneTwo", "diagonal"},
                                                          tgcInvalidViaExtensionTypeName);
    checkEnum<tgConnectLayerType, tgConnectLayerTypeEnum>({"single", "connected", "allConnected"},
                                                          tgcInvalidConnectLayerTypeName);
    checkEnum<tgSpacingType, tgSpacingTypeEnum>({"endToEnd", "endToJoint", "jointToEnd", "jointToJoint"},
                                                tgcInvalidSpacingTypeName);
    checkEnum<tgSpacingMeasureType, tgSpacingMeasureTypeEnum>(
        {"edgeToEdge", "centerToCenter", "centerAndEdge", "centerAndEdgeNoPRL"}, tgcInvalidSpacingMeasureTypeName);
    checkEnum<tgEnclosedCutType, tgEnclosedCutTypeEnum>({"all", "below", "above"}, tgcInvalidEnclosedCutTypeName);
    checkEnum<tgNeighborLayerMetalType, tgNeighborLayerMetalTypeEnum>({"upperLower", "upper", "lower"},
                                                                      tgcInvalidNeighborLayerMetalTypeName);
    checkEnum<tgCurrentDensityType, tgCurrentDensityTypeEnum>({"peak", "rms", "average"},
                                                              tgcInvalidCurrentDensityTypeName);
    checkEnum<tgCutLayerEolType, tgCutLayerEolTypeEnum>({"cutEolAboveBelow", "cutEolAbove", "cutEolBelow"},
                                                        tgcInvalidCdCutLayerEolTypeName);
    checkEnum<tgViaLayerDirectionType, tgViaLayerDirectionTypeEnum>({"any", "horizontal", "vertical"},
                                                                    tgcInvalidViaLayerDirectionTypeName);
}

TEST(tgConstraintParamEnums, ConnectivityAcceptsTheOlderSpelling)
{
    EXPECT_EQ(tgConnectivityType(tgString("directShapesConnecitivtyType")), tgcDirectShapesConnectivityType);
    EXPECT_STREQ(tgConnectivityType(tgcDirectShapesConnectivityType).getName().getData(),
                 "directShapesConnectivityType");
    EXPECT_STREQ(tgConnectivityType::s_directShapesConnecitivtyOldName.getData(), "directShapesConnecitivtyType");
    // Only the connectivity types know it.
    EXPECT_THROW_MSG(tgSpacingDirectionType t{tgString("directShapesConnecitivtyType")},
                     tgcInvalidSpacingDirectionTypeName);
    EXPECT_THROW_MSG(tgDistanceMeasureType t{tgString("euclidean")}, tgcInvalidDistanceMeasureTypeName);
}
