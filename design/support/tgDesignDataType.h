// The data types of a design database: the number of each of its 81 fixed
// table slots (0-80), which is also the number its table is written under,
// and the negative values of the design itself (-1), the application
// objects (-2) and the occurrence-only tables of a top design (-3 to -14).
// 95 values, each with a fixed name; no other value is a design data type.
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// X(enumerator stem, name), in slot order 0 to 80.
#define TG_DESIGN_DATA_TYPE_LIST(X) \
    X(Prop, "propDataType") \
    X(Group, "groupDataType") \
    X(GroupMem, "groupMemDataType") \
    X(Avatar, "avatarDataType") \
    X(Value, "valueDataType") \
    X(ConstraintParamDef, "constraintParamDefDataType") \
    X(ConstraintParam, "constraintParamDataType") \
    X(ConstraintDef, "constraintDefDataType") \
    X(Constraint, "constraintDataType") \
    X(ConstraintGroup, "constraintGroupDataType") \
    X(ConstraintGroupMem, "constraintGroupMemDataType") \
    X(ConstraintGroupHeader, "constraintGroupHeaderDataType") \
    X(Net, "netDataType") \
    X(BusNetDef, "busNetDefDataType") \
    X(Term, "termDataType") \
    X(BusTermDef, "busTermDefDataType") \
    X(InstHeader, "instHeaderDataType") \
    X(ModuleInstHeader, "moduleInstHeaderDataType") \
    X(Inst, "instDataType") \
    X(VectorInstDef, "vectorInstDefDataType") \
    X(InstTerm, "instTermDataType") \
    X(ConnectDef, "connectDefDataType") \
    X(Assignment, "assignmentDataType") \
    X(Occurrence, "occurrenceDataType") \
    X(LPPHeader, "LPPHeaderDataType") \
    X(LayerHeader, "layerHeaderDataType") \
    X(Shape, "shapeDataType") \
    X(Route, "routeDataType") \
    X(Pin, "pinDataType") \
    X(TDLink, "TDLinkDataType") \
    X(Param, "paramDataType") \
    X(Marker, "markerDataType") \
    X(TrackPattern, "trackPatternDataType") \
    X(MarkerMem, "markerMemDataType") \
    X(RowHeader, "rowHeaderDataType") \
    X(Row, "rowDataType") \
    X(Cluster, "clusterDataType") \
    X(Boundary, "boundaryDataType") \
    X(Steiner, "steinerDataType") \
    X(ScanChain, "scanChainDataType") \
    X(ScanChainInst, "scanChainInstDataType") \
    X(ScanChainSet, "scanChainSetDataType") \
    X(ViaHeader, "viaHeaderDataType") \
    X(GCellPattern, "gCellPatternDataType") \
    X(CMap, "cMapDataType") \
    X(CMapLP, "cMapLPDataType") \
    X(GCell, "gCellDataType") \
    X(ViaParam, "viaParamDataType") \
    X(AnalysisPoint, "analysisPointDataType") \
    X(AnalysisOpPoint, "analysisOpPointDataType") \
    X(OpPointHeader, "opPointHeaderDataType") \
    X(Blockage, "blockageDataType") \
    X(Guide, "guideDataType") \
    X(ParasiticNetwork, "parasiticNetworkDataType") \
    X(Node, "nodeDataType") \
    X(Device, "deviceDataType") \
    X(SubNetwork, "subNetworkDataType") \
    X(SubNetworkMem, "subNetworkMemDataType") \
    X(ReducedModel, "reducedModelDataType") \
    X(Elmore, "elmoreDataType") \
    X(PoleResidue, "poleResidueDataType") \
    X(Block, "blockDataType") \
    X(Module, "moduleDataType") \
    X(OccHeader, "occHeaderDataType") \
    X(Via, "viaDataType") \
    X(SegStyle, "segStyleDataType") \
    X(OccShape, "occShapeDataType") \
    X(HierPath, "hierPathDataType") \
    X(AnalysisPtSet, "analysisPtSetDataType") \
    X(DetailedNetwork, "detailedNetworkDataType") \
    X(Global, "globalDataType") \
    X(GlobalMem, "globalMemDataType") \
    X(OccGlobalMem, "occGlobalMemDataType") \
    X(Feature, "featureDataType") \
    X(FeaturePolicy, "featurePolicyDataType") \
    X(FigGroup, "figGroupDataType") \
    X(FigGroupMem, "figGroupMemDataType") \
    X(GroupDef, "groupDefDataType") \
    X(ConstraintGroupDef, "constraintGroupDefDataType") \
    X(ViaVariant, "viaVariantDataType") \
    X(ViaVariantHeader, "viaVariantHeaderDataType")

// X(enumerator stem, name) for -1, -2, ... -14.
#define TG_DESIGN_NEGATIVE_DATA_TYPE_LIST(X) \
    X(Design, "designDataType") \
    X(AppObject, "appObjectDataType") \
    X(OccNet, "occNetDataType") \
    X(OccBusNetDef, "occBusNetDefDataType") \
    X(OccTerm, "occTermDataType") \
    X(OccBusTermDef, "occBusTermDefDataType") \
    X(OccInstHeader, "occInstHeaderDataType") \
    X(OccModuleInstHeader, "occModuleInstHeaderDataType") \
    X(OccInst, "occInstDataType") \
    X(OccVectorInstDef, "occVectorInstDefDataType") \
    X(OccInstTerm, "occInstTermDataType") \
    X(OccConnectDef, "occConnectDefDataType") \
    X(OccAssignment, "occAssignmentDataType") \
    X(OccOccurrence, "occOccurrenceDataType")

#define TG_DESIGN_DATA_TYPE_ENUMERATOR(stem, name) tgc##stem##DataType,
enum tgDesignDataTypeEnum : tgInt4 {
    TG_DESIGN_DATA_TYPE_LIST(TG_DESIGN_DATA_TYPE_ENUMERATOR) tgcNumDesignDataTypes,
    tgcDesignDataType = -1,
    tgcAppObjectDataType = -2,
    tgcOccNetDataType = -3,
    tgcOccBusNetDefDataType = -4,
    tgcOccTermDataType = -5,
    tgcOccBusTermDefDataType = -6,
    tgcOccInstHeaderDataType = -7,
    tgcOccModuleInstHeaderDataType = -8,
    tgcOccInstDataType = -9,
    tgcOccVectorInstDefDataType = -10,
    tgcOccInstTermDataType = -11,
    tgcOccConnectDefDataType = -12,
    tgcOccAssignmentDataType = -13,
    tgcOccOccurrenceDataType = -14,
};
#undef TG_DESIGN_DATA_TYPE_ENUMERATOR
constexpr tgInt4 tgcNumDesignNegativeDataTypes = 14;

class __attribute__((visibility("default"))) tgDesignDataType {
public:
    tgDesignDataType(tgDesignDataTypeEnum value) : value(value) {}
    // The value of a name, compared exactly with the names of 0 to 80 in
    // order, then -1 to -14; tgDesignError 1322 for any other name.
    explicit tgDesignDataType(const tgString& name);

    operator tgDesignDataTypeEnum() const { return value; }
    // The name of the value (defined for the 95 values; an empty text for
    // any other).
    const tgString& getName() const;
    static bool isValid(tgInt4 value) { return value >= -tgcNumDesignNegativeDataTypes && value < tgcNumDesignDataTypes; }

private:
    tgDesignDataTypeEnum value;
};

}  // namespace Tesselgrid_4
