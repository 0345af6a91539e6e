// The four enumerations that name the built-in constraint definitions, one
// per definition sub-type, and the sub-type wrapper. A type's name is also
// the name of its built-in definition: database files store these strings
// and tgConstraintDef::find looks them up, so they never change.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// X(Stem, "name"): the type "name" with the enumerator tgcStem, in value
// order from 0.
#define TG_SIMPLE_CONSTRAINT_TYPE_LIST(X)                                        \
    X(ValidRoutingLayers, "validRoutingLayers")                                  \
    X(ValidRoutingVias, "validRoutingVias")                                      \
    X(CumulativeMetalAntenna, "cumulativeMetalAntenna")                          \
    X(CumulativeViaAntenna, "cumulativeViaAntenna")                              \
    X(ViaStackLimit, "viaStackLimit")                                            \
    X(HorizontalPlacementGridPitch, "horizontalPlacementGridPitch")              \
    X(HorizontalPlacementGridOffset, "horizontalPlacementGridOffset")            \
    X(VerticalPlacementGridPitch, "verticalPlacementGridPitch")                  \
    X(VerticalPlacementGridOffset, "verticalPlacementGridOffset")                \
    X(DefaultHorizontalRouteGridPitch, "tgDefaultHorizontalRouteGridPitch")      \
    X(DefaultVerticalRouteGridPitch, "tgDefaultVerticalRouteGridPitch")          \
    X(Default135RouteGridPitch, "tgDefault135RouteGridPitch")                    \
    X(Default45RouteGridPitch, "tgDefault45RouteGridPitch")                      \
    X(DefaultHorizontalRouteGridOffset, "tgDefaultHorizontalRouteGridOffset")    \
    X(DefaultVerticalRouteGridOffset, "tgDefaultVerticalRouteGridOffset")        \
    X(Default135RouteGridOffset, "tgDefault135RouteGridOffset")                  \
    X(Default45RouteGridOffset, "tgDefault45RouteGridOffset")                    \
    X(TaperHalo, "tgTaperHalo")                                                  \
    X(ShapeAngle, "tgShapeAngle")                                                \
    X(UseNonOrthogonalRoutingRules, "tgUseNonOrthogonalRoutingRules")            \
    X(MaxFloatingArea, "maxFloatingArea")

#define TG_LAYER_CONSTRAINT_TYPE_LIST(X)                                         \
    X(MinArea, "minArea")                                                        \
    X(MinEnclosedArea, "minEnclosedArea")                                        \
    X(MinDensity, "minDensity")                                                  \
    X(MaxDensity, "maxDensity")                                                  \
    X(MinEdgeLength, "minEdgeLength")                                            \
    X(MinConcaveEdgeLength, "minConcaveEdgeLength")                              \
    X(MinConvexEdgeLength, "minConvexEdgeLength")                                \
    X(MinDiagonalEdgeLength, "minDiagonalEdgeLength")                            \
    X(MinSpacing, "minSpacing")                                                  \
    X(MinDiagonalSpacing, "minDiagonalSpacing")                                  \
    X(MinCenterToCenterSpacing, "minCenterToCenterSpacing")                      \
    X(MinDiffPotentialSpacing, "minDiffPotentialSpacing")                        \
    X(MinEnclosedSpacing, "minEnclosedSpacing")                                  \
    X(MinFillPatternSpacing, "minFillPatternSpacing")                            \
    X(MinProximitySpacing, "minProximitySpacing")                                \
    X(MinProtrudedProximitySpacing, "minProtrudedProximitySpacing")              \
    X(MinSameNetSpacing, "minSameNetSpacing")                                    \
    X(MinAdjacentViaSpacing, "minAdjacentViaSpacing")                            \
    X(MergeSpaceAllowed, "mergeSpaceAllowed")                                    \
    X(MinWidth, "minWidth")                                                      \
    X(MinDiagonalWidth, "minDiagonalWidth")                                      \
    X(MinProtrusionWidth, "minProtrusionWidth")                                  \
    X(MaxWidth, "maxWidth")                                                      \
    X(MinSize, "minSize")                                                        \
    X(MinNumCut, "minNumCut")                                                    \
    X(MinProtrusionNumCut, "minProtrusionNumCut")                                \
    X(HorizontalRouteGridPitch, "horizontalRouteGridPitch")                      \
    X(HorizontalRouteGridOffset, "horizontalRouteGridOffset")                    \
    X(VerticalRouteGridPitch, "verticalRouteGridPitch")                          \
    X(VerticalRouteGridOffset, "verticalRouteGridOffset")                        \
    X(135RouteGridPitch, "135RouteGridPitch")                                    \
    X(135RouteGridOffset, "135RouteGridOffset")                                  \
    X(45RouteGridPitch, "45RouteGridPitch")                                      \
    X(45RouteGridOffset, "45RouteGridOffset")                                    \
    X(ErrorLayer, "errorLayer")                                                  \
    X(Antenna, "antenna")                                                        \
    X(MinimumLength, "minimumLength")                                            \
    X(MaximumLength, "maximumLength")                                            \
    X(DiagonalShapesAllowed, "diagonalShapesAllowed")                            \
    X(MaxTapSpacing, "maxTapSpacing")                                            \
    X(MinBoundaryExtension, "minBoundaryExtension")                              \
    X(MinBoundaryInteriorHalo, "minBoundaryInteriorHalo")                        \
    X(MinWireExtension, "minWireExtension")                                      \
    X(MinParallelViaSpacing, "minParallelViaSpacing")                            \
    X(MinEndOfLineSpacing, "minEndOfLineSpacing")                                \
    X(MinLargeViaArraySpacing, "minLargeViaArraySpacing")                        \
    X(MinLargeViaArrayWidth, "minLargeViaArrayWidth")                            \
    X(MinLargeViaArrayCutSpacing, "minLargeViaArrayCutSpacing")                  \
    X(RectangularLargeViaArraysAllowed, "rectangularLargeViaArraysAllowed")      \
    X(MinEdgeMaxCount, "minEdgeMaxCount")                                        \
    X(MinEdgeAdjacentDistance, "minEdgeAdjacentDistance")                        \
    X(MaxDiagonalEdgeLength, "maxDiagonalEdgeLength")                            \
    X(MaxRoutingDistance, "maxRoutingDistance")                                  \
    X(KeepAlignedShapeAndBoundary, "keepAlignedShapeAndBoundary")                \
    X(PreferredRoutingDirection, "tgPreferredRoutingDirection")                  \
    X(MinEdgeAdjacentLength, "tgMinEdgeAdjacentLength")                          \
    X(MinRectArea, "tgMinRectArea")                                              \
    X(GateOrientation, "tgGateOrientation")                                      \
    X(MinOrthogonalViaSpacing, "tgMinOrthogonalViaSpacing")                      \
    X(MinNotchSpacing, "tgMinNotchSpacing")                                      \
    X(MinEndOfNotchSpacing, "tgMinEndOfNotchSpacing")                            \
    X(LayerShapeAngle, "tgLayerShapeAngle")                                      \
    X(AllowedSpacingRange, "tgAllowedSpacingRange")                              \
    X(MinViaSpacing, "tgMinViaSpacing")                                          \
    X(CutClass, "cutClass")                                                      \
    X(GateClearance, "gateClearance")                                            \
    X(MaxDiffDensity, "maxDiffDensity")                                          \
    X(MinAreaEdgeLength, "minAreaEdgeLength")                                    \
    X(MinCornerToCornerDistance, "minCornerToCornerDistance")                    \
    X(MinCutClassSpacing, "minCutClassSpacing")                                  \
    X(MinEndOfLinePerpSpacing, "minEndOfLinePerpSpacing")                        \
    X(MinEndOfLineExtensionSpacing, "minEndOfLineExtensionSpacing")              \
    X(MinFillToFillSpacing, "minFillToFillSpacing")                              \
    X(MinNeighborViaSpacing, "minNeighborViaSpacing")                            \
    X(MinOppositeSpanSpacing, "minOppositeSpanSpacing")                          \
    X(MinParallelSpanSpacing, "minParallelSpanSpacing")                          \
    X(MinParallelWithinViaSpacing, "minParallelWithinViaSpacing")                \
    X(MinPerimeter, "minPerimeter")                                              \
    X(MinSameMetalSharedEdgeViaSpacing, "minSameMetalSharedEdgeViaSpacing")      \
    X(AllowedWidthRange, "allowedWidthRange")                                    \
    X(MinBoundaryExteriorHalo, "minBoundaryExteriorHalo")                        \
    X(MinVoltageSpacing, "minVoltageSpacing")                                    \
    X(MinProtrusionSpacing, "minProtrusionSpacing")                              \
    X(MinEndOfLineAdjacentToStep, "minEndOfLineAdjacentToStep")                  \
    X(MaxACCurrentDensity, "maxACCurrentDensity")                                \
    X(EndOfLineKeepout, "endOfLineKeepout")                                      \
    X(MinEndOfLineToConcaveCornerSpacing, "minEndOfLineToConcaveCornerSpacing")  \
    X(MaxViaClusterNumCuts, "maxViaClusterNumCuts")                              \
    X(MinNotchSpanSpacing, "minNotchSpanSpacing")                                \
    X(RectangularShapeDirection, "rectangularShapeDirection")                    \
    X(AllowedLengthRange, "allowedLengthRange")                                  \
    X(AllowedSpanLengthRanges, "allowedSpanLengthRanges")

#define TG_LAYER_PAIR_CONSTRAINT_TYPE_LIST(X)                                    \
    X(MinClearance, "minClearance")                                              \
    X(MaxClearance, "maxClearance")                                              \
    X(MinSameNetClearance, "minSameNetClearance")                                \
    X(MinExtension, "minExtension")                                              \
    X(MaxExtension, "maxExtension")                                              \
    X(MinDualExtension, "minDualExtension")                                      \
    X(MinOverlap, "minOverlap")                                                  \
    X(ViaStackingAllowed, "viaStackingAllowed")                                  \
    X(MinRedundantViaSetback, "minRedundantViaSetback")                          \
    X(MinConcaveCornerOverlap, "minConcaveCornerOverlap")                        \
    X(MinConcaveCornerExtension, "minConcaveCornerExtension")                    \
    X(KeepAlignedShapes, "keepAlignedShapes")                                    \
    X(MinEndOfLineExtension, "minEndOfLineExtension")                            \
    X(AllowedClearanceRange, "tgAllowedClearanceRange")                          \
    X(MinViaClearance, "tgMinViaClearance")                                      \
    X(IllegalHGatePattern, "illegalHGatePattern")                                \
    X(MaxTouchingDirectionLength, "maxTouchingDirectionLength")                  \
    X(MinCutClassClearance, "minCutClassClearance")                              \
    X(MinExtensionEdge, "minExtensionEdge")                                      \
    X(MinGateExtension, "minGateExtension")                                      \
    X(MinOuterVertexSpacing, "minOuterVertexSpacing")                            \
    X(MinViaExtension, "minViaExtension")                                        \
    X(MinVoltageClearance, "minVoltageClearance")                                \
    X(MinDualEndOfLineExtension, "minDualEndOfLineExtension")                    \
    X(MinCutRoutingClearance, "minCutRoutingClearance")                          \
    X(MinViaJointExtension, "minViaJointExtension")                              \
    X(MinCenterlineExtension, "minCenterlineExtension")                          \
    X(MinEndOfLineEdgeExtension, "minEndOfLineEdgeExtension")                    \
    X(MinSideExtension, "minSideExtension")                                      \
    X(MinExtensionToCorner, "minExtensionToCorner")

#define TG_LAYER_ARRAY_CONSTRAINT_TYPE_LIST(X)                                   \
    X(MinTouchingDirectionExtension, "minTouchingDirectionExtension")            \
    X(MinTouchingDirectionClearance, "minTouchingDirectionClearance")            \
    X(MinClearanceOverLayer, "minClearanceOverLayer")                            \
    X(MinParallelViaClearance, "tgMinParallelViaClearance")                      \
    X(DummyPolyExtension, "tgDummyPolyExtension")                                \
    X(MaxPolyLength, "maxPolyLength")                                            \
    X(MinInnerVertexSpacing, "minInnerVertexSpacing")                            \
    X(ValidRoutingLPPs, "validRoutingLPPs")                                      \
    X(MinOneDArrayStructure, "minOneDArrayStructure")

#define TG_CONSTRAINT_TYPE_ENUMERATOR(stem, name) tgc##stem,
enum tgSimpleConstraintTypeEnum { TG_SIMPLE_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_ENUMERATOR) };
enum tgLayerConstraintTypeEnum { TG_LAYER_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_ENUMERATOR) };
enum tgLayerPairConstraintTypeEnum { TG_LAYER_PAIR_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_ENUMERATOR) };
enum tgLayerArrayConstraintTypeEnum { TG_LAYER_ARRAY_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_ENUMERATOR) };
#undef TG_CONSTRAINT_TYPE_ENUMERATOR

// One value of an enumeration and its name. Names compare exactly, case
// included; getName does not check the value (callers validate first).
// Traits give what distinguishes the four wrappers: the enumeration, its
// size, the message of an unknown name (with the name) and of a value out
// of range (with the value), and the names.
template <class Traits>
class tgConstraintTypeWrapper {
public:
    typedef typename Traits::Enum Enum;
    static constexpr tgUInt4 numValues = Traits::numValues;

    tgConstraintTypeWrapper(Enum v) : value(v) {}
    // The value of that name; the wrapper's name error otherwise.
    explicit tgConstraintTypeWrapper(const tgString& name);
    operator Enum() const { return value; }

    const tgString& getName() const { return initNames()[value]; }
    // The wrapper's range error unless value, taken unsigned, is in range.
    static void validate(Enum value);
    // The name table, built once (also under concurrent first calls).
    static const tgString* initNames();

private:
    Enum value;
};

// X(Kind, size, name error, range error): the wrapper tg<Kind>ConstraintType
// of tg<Kind>ConstraintTypeEnum (tgSimpleConstraintType, tgLayerConstraintType,
// tgLayerPairConstraintType, tgLayerArrayConstraintType) and its traits.
#define TG_CONSTRAINT_TYPE_WRAPPER_LIST(X)  \
    X(Simple, 21, 76, 209)                  \
    X(Layer, 92, 77, 210)                   \
    X(LayerPair, 30, 78, 211)               \
    X(LayerArray, 9, 154, 212)

#define TG_CONSTRAINT_TYPE_WRAPPER(Kind, size, nameErr, rangeErr)                                     \
    struct tg##Kind##ConstraintTypeTraits {                                                           \
        typedef tg##Kind##ConstraintTypeEnum Enum;                                                    \
        static constexpr tgUInt4 numValues = size;                                                    \
        static constexpr tgUInt4 nameError = nameErr;                                                 \
        static constexpr tgUInt4 rangeError = rangeErr;                                               \
        static const char* const texts[numValues];                                                    \
    };                                                                                                \
    class tg##Kind##ConstraintType : public tgConstraintTypeWrapper<tg##Kind##ConstraintTypeTraits> { \
    public:                                                                                           \
        using tgConstraintTypeWrapper::tgConstraintTypeWrapper;                                       \
    };
TG_CONSTRAINT_TYPE_WRAPPER_LIST(TG_CONSTRAINT_TYPE_WRAPPER)
#undef TG_CONSTRAINT_TYPE_WRAPPER

enum tgConstraintDefSubTypeEnum {
    tgcSimpleConstraintDefSubType = 0,
    tgcLayerConstraintDefSubType = 1,
    tgcLayerPairConstraintDefSubType = 2,
    tgcLayerArrayConstraintDefSubType = 3
};

class tgConstraintDefSubType {
public:
    static constexpr tgUInt4 numValues = 4;

    tgConstraintDefSubType(tgConstraintDefSubTypeEnum v = tgcSimpleConstraintDefSubType) : value(v) {}
    operator tgConstraintDefSubTypeEnum() const { return value; }

    // Object type of each sub-type's definitions: 209, 210, 211, 262.
    static const tgUInt4* const types;
    // 287 flags by object type: 1 for the object types of definitions.
    static const tgUInt4* const validTypes;
    static const tgUInt4* initTypes();
    static const tgUInt4* initValidTypes();

private:
    tgConstraintDefSubTypeEnum value;
};

}  // namespace Tesselgrid_4
