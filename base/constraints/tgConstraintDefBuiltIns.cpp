// The built-in constraint definitions: what each built-in type allows (value
// types, object types, database types, in the order stored), its symmetric
// flag or number of layers, and which registration pass makes it at which
// data-model revision.
#include <vector>

#include "tgConstraintDefTbl.h"
#include "tgType.h"

namespace Tesselgrid_4 {

namespace {

typedef std::vector<tgUInt4> List;

// Types sharing the same lists. altValues replaces values from data-model
// revision altFromRev on.
struct Group {
    List types;
    List values;
    List objects;
    List dbs;
    tgUInt4 attr;
    List altValues;
    tgUInt2 altFromRev;
};

// Types first..last are registered by one pass from data-model revision
// fromRev on.
struct Band {
    tgUInt4 first;
    tgUInt4 last;
    int contributed;
    tgUInt2 fromRev;
};

constexpr tgUInt4 Design = tgcDesignDBType;
constexpr tgUInt4 Tech = tgcTechDBType;
const List designTech = {Design, Tech};
const List techOnly = {Tech};
const List designOnly = {Design};

constexpr tgUInt4 BooleanValue = tgcBooleanValueType;
constexpr tgUInt4 IntValue = tgcIntValueType;
constexpr tgUInt4 FltValue = tgcFltValueType;
constexpr tgUInt4 LayerArrayValue = tgcLayerArrayValueType;
constexpr tgUInt4 Int1DTblValue = tgcInt1DTblValueType;
constexpr tgUInt4 Flt1DTblValue = tgcFlt1DTblValueType;
constexpr tgUInt4 Int2DTblValue = tgcInt2DTblValueType;
constexpr tgUInt4 IntFltTblValue = tgcIntFltTblValueType;
constexpr tgUInt4 FltIntFltTblValue = tgcFltIntFltTblValueType;
constexpr tgUInt4 DualIntValue = tgcDualIntValueType;
constexpr tgUInt4 DualInt1DTblValue = tgcDualInt1DTblValueType;
constexpr tgUInt4 BoxArrayValue = tgcBoxArrayValueType;
constexpr tgUInt4 ValueArrayValue = tgcValueArrayValueType;
constexpr tgUInt4 ViaDefArrayValue = tgcViaDefArrayValueType;
constexpr tgUInt4 AntennaRatioValue = tgcAntennaRatioValueType;
constexpr tgUInt4 AntennaRatioArrayValue = tgcAntennaRatioArrayValueType;
constexpr tgUInt4 IntDualIntArrayTblValue = tgcIntDualIntArrayTblValueType;
constexpr tgUInt4 ViaTopologyArrayValue = tgcViaTopologyArrayValueType;
constexpr tgUInt4 ViaTopology2DTblValue = tgcViaTopology2DTblValueType;
constexpr tgUInt4 IntRangeArrayValue = tgcIntRangeArrayValueType;
constexpr tgUInt4 IntRangeArray1DTblValue = tgcIntRangeArray1DTblValueType;
constexpr tgUInt4 IntRangeArray2DTblValue = tgcIntRangeArray2DTblValueType;

constexpr tgUInt4 Block = tgcBlockType;
constexpr tgUInt4 Path = tgcPathType;
constexpr tgUInt4 PathSeg = tgcPathSegType;
constexpr tgUInt4 Polygon = tgcPolygonType;
constexpr tgUInt4 Rect = tgcRectType;
constexpr tgUInt4 Route = tgcRouteType;
constexpr tgUInt4 Pin = tgcPinType;
constexpr tgUInt4 AreaBoundary = tgcAreaBoundaryType;
constexpr tgUInt4 PRBoundary = tgcPRBoundaryType;
constexpr tgUInt4 AreaBlockage = tgcAreaBlockageType;
constexpr tgUInt4 LayerBlockage = tgcLayerBlockageType;
constexpr tgUInt4 StdVia = tgcStdViaType;
constexpr tgUInt4 CustomVia = tgcCustomViaType;
constexpr tgUInt4 ArrayInst = tgcArrayInstType;
constexpr tgUInt4 ScalarInst = tgcScalarInstType;
constexpr tgUInt4 VectorInst = tgcVectorInstType;
constexpr tgUInt4 BusNetBit = tgcBusNetBitType;
constexpr tgUInt4 ScalarNet = tgcScalarNetType;
constexpr tgUInt4 BusTermBit = tgcBusTermBitType;
constexpr tgUInt4 ScalarTerm = tgcScalarTermType;
constexpr tgUInt4 InstTerm = tgcInstTermType;
constexpr tgUInt4 AppObject = tgcAppObjectType;

const List appOnly = {AppObject};
const List routeNets = {Route, ScalarNet, BusNetBit, AppObject};

const std::vector<Group>& simpleGroups()
{
    static const std::vector<Group> g = {
        {{tgcValidRoutingLayers}, {LayerArrayValue}, routeNets, designTech, 0, {}, 0},
        {{tgcValidRoutingVias},
         {ViaDefArrayValue},
         routeNets,
         designTech,
         0,
         {ViaDefArrayValue, ViaTopologyArrayValue, ViaTopology2DTblValue},
         4},
        {{tgcCumulativeMetalAntenna, tgcCumulativeViaAntenna},
         {AntennaRatioValue, AntennaRatioArrayValue},
         appOnly,
         techOnly,
         0,
         {},
         0},
        {{tgcViaStackLimit}, {IntValue}, appOnly, techOnly, 0, {}, 0},
        {{tgcHorizontalPlacementGridPitch, tgcHorizontalPlacementGridOffset, tgcVerticalPlacementGridPitch,
          tgcVerticalPlacementGridOffset},
         {IntValue},
         {Block, AppObject},
         designTech,
         0,
         {},
         0},
        {{tgcDefaultHorizontalRouteGridPitch, tgcDefaultVerticalRouteGridPitch, tgcDefault135RouteGridPitch,
          tgcDefault45RouteGridPitch, tgcDefaultHorizontalRouteGridOffset, tgcDefaultVerticalRouteGridOffset,
          tgcDefault135RouteGridOffset, tgcDefault45RouteGridOffset},
         {IntValue},
         appOnly,
         designTech,
         0,
         {},
         0},
        {{tgcTaperHalo},
         {IntValue},
         {InstTerm, ScalarTerm, BusTermBit, ScalarNet, BusNetBit, Pin},
         designTech,
         0,
         {},
         0},
        {{tgcShapeAngle}, {IntValue}, appOnly, techOnly, 0, {}, 0},
        {{tgcUseNonOrthogonalRoutingRules}, {BooleanValue}, {Block, AreaBoundary, AppObject}, designOnly, 0, {}, 0},
        {{tgcMaxFloatingArea}, {FltValue}, appOnly, designTech, 0, {}, 0},
    };
    return g;
}

const std::vector<Group>& layerGroups()
{
    static const std::vector<Group> g = {
        {{tgcMinArea, tgcMinEdgeLength, tgcMinConcaveEdgeLength, tgcMinConvexEdgeLength, tgcMinDiagonalEdgeLength,
          tgcMinDiffPotentialSpacing, tgcMinFillPatternSpacing, tgcMergeSpaceAllowed, tgcMinProtrusionWidth,
          tgcMinProtrusionNumCut, tgcMinimumLength, tgcMaximumLength, tgcMaxTapSpacing, tgcMinParallelViaSpacing,
          tgcMinEndOfLineSpacing, tgcMinLargeViaArrayWidth, tgcMinLargeViaArrayCutSpacing, tgcMinEdgeMaxCount,
          tgcMinEdgeAdjacentDistance, tgcMaxDiagonalEdgeLength, tgcMinRectArea, tgcMinNotchSpacing,
          tgcMinEndOfNotchSpacing, tgcMinAreaEdgeLength, tgcMinCornerToCornerDistance, tgcMinEndOfLinePerpSpacing,
          tgcMinEndOfLineExtensionSpacing, tgcMinFillToFillSpacing, tgcMinNeighborViaSpacing,
          tgcMinParallelWithinViaSpacing, tgcMinPerimeter, tgcMinSameMetalSharedEdgeViaSpacing,
          tgcMinEndOfLineAdjacentToStep, tgcMinEndOfLineToConcaveCornerSpacing, tgcMaxViaClusterNumCuts,
          tgcMinNotchSpanSpacing},
         {IntValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinEnclosedArea, tgcMinEnclosedSpacing, tgcMinSameNetSpacing, tgcRectangularShapeDirection},
         {IntValue, Int1DTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinDensity, tgcMaxDensity}, {FltValue, IntFltTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinSpacing},
         {IntValue, Int1DTblValue, Int2DTblValue},
         {Rect, Path, Polygon, PathSeg, Route, Pin, AreaBoundary, PRBoundary, LayerBlockage, AreaBlockage, ScalarNet,
          BusNetBit, ScalarInst, VectorInst, ArrayInst, AppObject},
         designTech, 0, {}, 0},
        {{tgcMinDiagonalSpacing, tgcMinProximitySpacing, tgcMinProtrudedProximitySpacing, tgcMinViaSpacing},
         {IntValue, Int1DTblValue, Int2DTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinCenterToCenterSpacing, tgcMinAdjacentViaSpacing}, {IntValue}, {StdVia, CustomVia, AppObject},
         designTech, 0, {}, 0},
        {{tgcMinWidth, tgcMaxWidth}, {IntValue}, {Route, Pin, ScalarNet, BusNetBit, AppObject}, designTech, 0, {}, 0},
        {{tgcMinDiagonalWidth}, {IntValue}, {Route, AppObject}, designTech, 0, {}, 0},
        {{tgcMinSize}, {BoxArrayValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinNumCut, tgcMinLargeViaArraySpacing, tgcMinOrthogonalViaSpacing}, {Int1DTblValue}, appOnly,
         designTech, 0, {}, 0},
        {{tgcHorizontalRouteGridPitch, tgcHorizontalRouteGridOffset, tgcVerticalRouteGridPitch,
          tgcVerticalRouteGridOffset, tgc135RouteGridPitch, tgc135RouteGridOffset, tgc45RouteGridPitch,
          tgc45RouteGridOffset},
         {IntValue}, {Route, Pin, ScalarNet, BusNetBit, ScalarInst, ArrayInst, AppObject}, designTech, 0, {}, 0},
        {{tgcErrorLayer}, {BooleanValue}, appOnly, techOnly, 0, {}, 0},
        {{tgcAntenna}, {AntennaRatioValue, AntennaRatioArrayValue}, appOnly, techOnly, 0, {}, 0},
        {{tgcDiagonalShapesAllowed}, {BooleanValue}, routeNets, techOnly, 0, {}, 0},
        {{tgcMinBoundaryExtension, tgcMinBoundaryInteriorHalo, tgcMinBoundaryExteriorHalo}, {IntValue},
         {PRBoundary, AppObject}, designTech, 0, {}, 0},
        {{tgcMinWireExtension}, {IntValue}, routeNets, designTech, 0, {}, 0},
        {{tgcRectangularLargeViaArraysAllowed}, {BooleanValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMaxRoutingDistance}, {IntValue}, {ScalarNet, BusNetBit, AppObject}, designTech, 0, {}, 0},
        {{tgcKeepAlignedShapeAndBoundary}, {BooleanValue}, {PRBoundary, AppObject}, designTech, 0, {}, 0},
        {{tgcPreferredRoutingDirection}, {IntValue}, {AreaBoundary, AppObject}, designTech, 0, {}, 0},
        {{tgcMinEdgeAdjacentLength}, {IntValue, DualIntValue}, appOnly, designTech, 0, {}, 0},
        {{tgcGateOrientation, tgcLayerShapeAngle}, {IntValue}, appOnly, techOnly, 0, {}, 0},
        {{tgcAllowedSpacingRange}, {IntRangeArrayValue, IntRangeArray1DTblValue, IntRangeArray2DTblValue}, appOnly,
         techOnly, 0, {}, 0},
        {{tgcCutClass}, {DualIntValue}, appOnly, designTech, 0, {}, 0},
        {{tgcGateClearance, tgcAllowedWidthRange, tgcAllowedSpanLengthRanges}, {IntRangeArrayValue}, appOnly,
         designTech, 0, {}, 0},
        {{tgcMaxDiffDensity}, {IntFltTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinCutClassSpacing, tgcMinParallelSpanSpacing}, {Int2DTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinOppositeSpanSpacing, tgcMinVoltageSpacing, tgcMinProtrusionSpacing, tgcEndOfLineKeepout},
         {ValueArrayValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMaxACCurrentDensity}, {FltValue, Flt1DTblValue, FltIntFltTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcAllowedLengthRange}, {IntRangeArrayValue, IntRangeArray1DTblValue}, appOnly, designTech, 0, {}, 0},
    };
    return g;
}

const std::vector<Group>& layerPairGroups()
{
    static const std::vector<Group> g = {
        {{tgcMinClearance},
         {IntValue, Int2DTblValue},
         {Rect, Path, Polygon, PathSeg, Route, Pin, LayerBlockage, AreaBlockage, ScalarNet, BusNetBit, AppObject},
         designTech, 1, {}, 0},
        {{tgcMaxClearance, tgcMinSameNetClearance}, {IntValue}, appOnly, designTech, 1, {}, 0},
        {{tgcMinExtension, tgcMaxExtension}, {IntValue, Int1DTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinDualExtension}, {DualIntValue, DualInt1DTblValue}, appOnly, designTech, 0,
         {DualIntValue, DualInt1DTblValue, IntDualIntArrayTblValue}, 1},
        {{tgcMinOverlap, tgcMinConcaveCornerOverlap, tgcMinConcaveCornerExtension, tgcMinEndOfLineExtension,
          tgcIllegalHGatePattern, tgcMinExtensionEdge, tgcMinGateExtension, tgcMinOuterVertexSpacing,
          tgcMinCutRoutingClearance, tgcMinEndOfLineEdgeExtension, tgcMinSideExtension, tgcMinExtensionToCorner},
         {IntValue}, appOnly, designTech, 0, {}, 0},
        {{tgcViaStackingAllowed}, {BooleanValue}, routeNets, designTech, 1, {}, 0},
        {{tgcMinRedundantViaSetback, tgcMaxTouchingDirectionLength}, {Int1DTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcKeepAlignedShapes}, {BooleanValue}, appOnly, designTech, 1, {}, 0},
        {{tgcAllowedClearanceRange}, {IntRangeArrayValue, IntRangeArray1DTblValue, IntRangeArray2DTblValue}, appOnly,
         techOnly, 0, {}, 0},
        {{tgcMinViaClearance}, {IntValue, Int1DTblValue, Int2DTblValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinCutClassClearance}, {Int2DTblValue}, appOnly, designTech, 1, {}, 0},
        {{tgcMinViaExtension}, {ValueArrayValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinVoltageClearance}, {ValueArrayValue}, appOnly, designTech, 1, {}, 0},
        {{tgcMinDualEndOfLineExtension}, {DualIntValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinViaJointExtension}, {IntValue, DualIntValue}, appOnly, designTech, 0, {}, 0},
        {{tgcMinCenterlineExtension}, {BooleanValue}, appOnly, designTech, 0, {}, 0},
    };
    return g;
}

const std::vector<Group>& layerArrayGroups()
{
    static const std::vector<Group> g = {
        {{tgcMinTouchingDirectionExtension, tgcMinClearanceOverLayer, tgcMinParallelViaClearance, tgcMaxPolyLength,
          tgcMinInnerVertexSpacing, tgcMinOneDArrayStructure},
         {IntValue}, appOnly, designTech, 3, {}, 0},
        {{tgcMinTouchingDirectionClearance}, {IntValue, DualIntValue}, appOnly, designTech, 3, {}, 0},
        {{tgcDummyPolyExtension}, {IntValue}, appOnly, techOnly, 3, {}, 0},
        {{tgcValidRoutingLPPs}, {BooleanValue}, routeNets, designTech, 0, {}, 0},
    };
    return g;
}

const std::vector<Band>& bands(tgConstraintDefSubTypeEnum subType)
{
    static const std::vector<Band> b[tgConstraintDefSubType::numValues] = {
        {{0, 8, 0, 0}, {9, 19, 0, 4}, {20, 20, 1, 4}},
        {{0, 53, 0, 0}, {54, 63, 0, 4}, {64, 91, 1, 4}},
        {{0, 12, 0, 0}, {13, 14, 0, 4}, {15, 29, 1, 4}},
        {{0, 2, 0, 1}, {3, 4, 0, 4}, {5, 8, 1, 4}},
    };
    return b[subType];
}

const std::vector<Group>& groups(tgConstraintDefSubTypeEnum subType)
{
    switch (subType) {
        case tgcSimpleConstraintDefSubType:
            return simpleGroups();
        case tgcLayerConstraintDefSubType:
            return layerGroups();
        case tgcLayerPairConstraintDefSubType:
            return layerPairGroups();
        case tgcLayerArrayConstraintDefSubType:
            break;
    }
    return layerArrayGroups();
}

// The group of each type of a sub-type (built once).
const std::vector<const Group*>& groupOfType(tgConstraintDefSubTypeEnum subType)
{
    static const std::vector<const Group*>* byType = [] {
        auto* v = new std::vector<const Group*>[tgConstraintDefSubType::numValues];
        for (tgUInt4 s = 0; s < tgConstraintDefSubType::numValues; s++) {
            const auto st = static_cast<tgConstraintDefSubTypeEnum>(s);
            for (const Group& g : groups(st))
                for (tgUInt4 t : g.types) {
                    if (v[s].size() <= t)
                        v[s].resize(t + 1, nullptr);
                    v[s][t] = &g;
                }
        }
        return v;
    }();
    return byType[subType];
}

}  // namespace

void tgGetConstraintDefBuiltIns(tgConstraintDefSubTypeEnum subType, int contributed, tgUInt2 dataModelRev,
                                tgArray<tgConstraintDefBuiltIn>& out)
{
    out.setNumElements(0);
    const std::vector<const Group*>& byType = groupOfType(subType);
    for (const Band& b : bands(subType)) {
        if ((b.contributed != 0) != (contributed != 0) || dataModelRev < b.fromRev)
            continue;
        for (tgUInt4 t = b.first; t <= b.last; t++) {
            const Group* g = t < byType.size() ? byType[t] : nullptr;
            if (!g)
                continue;
            const List& values = !g->altValues.empty() && dataModelRev >= g->altFromRev ? g->altValues : g->values;
            tgConstraintDefBuiltIn r;
            r.type = t;
            r.lists.values = values.data();
            r.lists.numValues = tgUInt4(values.size());
            r.lists.objects = g->objects.data();
            r.lists.numObjects = tgUInt4(g->objects.size());
            r.lists.dbs = g->dbs.data();
            r.lists.numDBs = tgUInt4(g->dbs.size());
            r.attr = g->attr;
            out.append(r);
        }
    }
}

}  // namespace Tesselgrid_4
