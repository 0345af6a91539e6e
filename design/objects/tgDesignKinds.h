// The behaviour classes of the design object types and their registration:
// one row per type (type number, behaviour class, its base, the design data
// type of the table that holds objects of the type, the kind index within
// that table; 0xFFFFFFFF for none). Rows marked H are classes written by
// hand (the design and the parasitic node); K rows declare their class
// here. The classes of the object kinds gain their operations with their
// subsystems; until then they answer their type and their kind predicates.
//
// The abstract-type membership the design library writes: one row per
// abstract type, its member types as ranges.
#pragma once
#include "tgDesignObject.h"

namespace Tesselgrid_4 {

// clang-format off
#define TG_DESIGN_KIND_TABLE(K, H) \
    H(4, tgDesignV, tgDesignObjectV, tgNullIndex, tgNullIndex) \
    K(6, tgBlockV, tgBlockObjectV, 61, tgNullIndex) \
    K(7, tgModuleV, tgModObjectV, 62, tgNullIndex) \
    K(8, tgOccurrenceV, tgOccObjectV, 23, tgNullIndex) \
    K(9, tgLPPHeaderV, tgBlockObjectV, 24, tgNullIndex) \
    K(10, tgLayerHeaderV, tgBlockObjectV, 25, tgNullIndex) \
    K(11, tgArcV, tgShapeV, 26, 0) \
    K(12, tgDonutV, tgShapeV, 26, 1) \
    K(13, tgDotV, tgShapeV, 26, 2) \
    K(14, tgEllipseV, tgShapeV, 26, 3) \
    K(15, tgLineV, tgShapeV, 26, 4) \
    K(16, tgPathV, tgShapeV, 26, 5) \
    K(17, tgPathSegV, tgShapeV, 26, 6) \
    K(18, tgPolygonV, tgShapeV, 26, 7) \
    K(19, tgRectV, tgShapeV, 26, 8) \
    K(20, tgTextV, tgShapeV, 26, 9) \
    K(21, tgEvalTextV, tgShapeV, 26, 10) \
    K(22, tgPropDisplayV, tgTextDisplayV, 26, 11) \
    K(23, tgAttrDisplayV, tgTextDisplayV, 26, 12) \
    K(24, tgTextOverrideV, tgTextDisplayV, 26, 13) \
    K(25, tgInstPropDisplayV, tgTextDisplayV, 26, 14) \
    K(26, tgInstAttrDisplayV, tgTextDisplayV, 26, 15) \
    K(27, tgRouteV, tgConnFigV, 27, tgNullIndex) \
    K(28, tgMarkerV, tgFigV, 31, tgNullIndex) \
    K(29, tgTrackPatternV, tgBlockObjectV, 32, tgNullIndex) \
    K(30, tgRowV, tgFigV, 35, tgNullIndex) \
    K(31, tgRowHeaderV, tgBlockObjectV, 34, tgNullIndex) \
    K(32, tgPinV, tgBlockObjectV, 28, tgNullIndex) \
    K(33, tgClusterV, tgBlockObjectV, 36, tgNullIndex) \
    K(34, tgAreaBoundaryV, tgBoundaryV, 37, 0) \
    K(35, tgPRBoundaryV, tgBoundaryV, 37, 1) \
    K(36, tgSnapBoundaryV, tgBoundaryV, 37, 2) \
    K(37, tgClusterBoundaryV, tgBoundaryV, 37, 3) \
    K(38, tgAreaBlockageV, tgBlockageV, 51, 0) \
    K(39, tgAreaHaloV, tgBlockageV, 51, 1) \
    K(40, tgLayerBlockageV, tgBlockageV, 51, 2) \
    K(41, tgLayerHaloV, tgBlockageV, 51, 3) \
    K(42, tgSteinerV, tgConnFigV, 38, tgNullIndex) \
    K(43, tgStdViaV, tgViaV, 64, tgNullIndex) \
    K(44, tgCustomViaV, tgViaV, 64, tgNullIndex) \
    K(45, tgStdViaHeaderV, tgViaHeaderV, 42, tgNullIndex) \
    K(46, tgCustomViaHeaderV, tgViaHeaderV, 42, tgNullIndex) \
    K(47, tgGCellPatternV, tgBlockObjectV, 43, tgNullIndex) \
    K(48, tgCMapV, tgBlockObjectV, 44, tgNullIndex) \
    K(49, tgArrayInstV, tgBitInstV, 18, 0) \
    K(50, tgScalarInstV, tgBitInstV, 18, 1) \
    K(51, tgVectorInstV, tgInstV, 18, 2) \
    K(52, tgVectorInstBitV, tgBitInstV, 18, 3) \
    K(53, tgVectorInstDefV, tgBlockObjectV, 19, tgNullIndex) \
    K(54, tgBundleNetV, tgNetV, 12, 0) \
    K(55, tgBusNetV, tgNetV, 12, 1) \
    K(56, tgBusNetBitV, tgBitNetV, 12, 2) \
    K(57, tgScalarNetV, tgBitNetV, 12, 3) \
    K(58, tgBusNetDefV, tgBlockObjectV, 13, tgNullIndex) \
    K(59, tgBundleTermV, tgTermV, 14, 0) \
    K(60, tgBusTermV, tgTermV, 14, 1) \
    K(61, tgBusTermBitV, tgBitTermV, 14, 2) \
    K(62, tgScalarTermV, tgBitTermV, 14, 3) \
    K(63, tgBusTermDefV, tgBlockObjectV, 15, tgNullIndex) \
    K(64, tgInstTermV, tgBlockObjectV, 20, tgNullIndex) \
    K(65, tgNetConnectDefV, tgConnectDefV, 21, 0) \
    K(66, tgTermConnectDefV, tgConnectDefV, 21, 1) \
    K(67, tgAssignValueV, tgAssignmentV, 22, 0) \
    K(68, tgAssignAssignV, tgAssignmentV, 22, 1) \
    K(69, tgScanChainV, tgBlockObjectV, 39, tgNullIndex) \
    K(70, tgScanChainInstV, tgBlockObjectV, 40, tgNullIndex) \
    K(71, tgScanChainSetV, tgBlockObjectV, 41, tgNullIndex) \
    K(72, tgInstHeaderV, tgBlockObjectV, 16, tgNullIndex) \
    K(73, tgOccScalarInstV, tgOccBitInstV, 18, 1) \
    K(74, tgOccVectorInstV, tgOccDesignInstV, 18, 2) \
    K(75, tgOccVectorInstBitV, tgOccBitInstV, 18, 3) \
    K(76, tgOccVectorInstDefV, tgOccObjectV, tgUInt4(-10), tgNullIndex) \
    K(77, tgOccBundleNetV, tgOccNetV, 12, 0) \
    K(78, tgOccBusNetV, tgOccNetV, 12, 1) \
    K(79, tgOccBusNetBitV, tgOccBitNetV, 12, 2) \
    K(80, tgOccScalarNetV, tgOccBitNetV, 12, 3) \
    K(81, tgOccBusNetDefV, tgOccObjectV, tgUInt4(-4), tgNullIndex) \
    K(82, tgOccBundleTermV, tgOccTermV, 14, 0) \
    K(83, tgOccBusTermV, tgOccTermV, 14, 1) \
    K(84, tgOccBusTermBitV, tgOccBitTermV, 14, 2) \
    K(85, tgOccScalarTermV, tgOccBitTermV, 14, 3) \
    K(86, tgOccBusTermDefV, tgOccObjectV, tgUInt4(-6), tgNullIndex) \
    K(87, tgOccInstTermV, tgOccObjectV, tgUInt4(-11), tgNullIndex) \
    K(88, tgOccNetConnectDefV, tgOccConnectDefV, 21, tgNullIndex) \
    K(89, tgOccTermConnectDefV, tgOccConnectDefV, 21, tgNullIndex) \
    K(90, tgOccAssignValueV, tgOccAssignmentV, 22, tgNullIndex) \
    K(91, tgOccAssignAssignV, tgOccAssignmentV, 22, tgNullIndex) \
    K(95, tgOccInstHeaderV, tgOccObjectV, tgUInt4(-7), tgNullIndex) \
    K(96, tgModScalarInstV, tgModBitInstV, 18, 1) \
    K(97, tgModVectorInstV, tgModDesignInstV, 18, 2) \
    K(98, tgModVectorInstBitV, tgModBitInstV, 18, 3) \
    K(99, tgModVectorInstDefV, tgModObjectV, 19, tgNullIndex) \
    K(100, tgModBundleNetV, tgModNetV, 12, 0) \
    K(101, tgModBusNetV, tgModNetV, 12, 1) \
    K(102, tgModBusNetBitV, tgModBitNetV, 12, 2) \
    K(103, tgModScalarNetV, tgModBitNetV, 12, 3) \
    K(104, tgModBusNetDefV, tgModObjectV, 13, tgNullIndex) \
    K(105, tgModBundleTermV, tgModTermV, 14, 0) \
    K(106, tgModBusTermV, tgModTermV, 14, 1) \
    K(107, tgModBusTermBitV, tgModBitTermV, 14, 2) \
    K(108, tgModScalarTermV, tgModBitTermV, 14, 3) \
    K(109, tgModBusTermDefV, tgModObjectV, 15, tgNullIndex) \
    K(110, tgModInstTermV, tgModObjectV, 20, tgNullIndex) \
    K(111, tgModNetConnectDefV, tgModConnectDefV, 21, 0) \
    K(112, tgModTermConnectDefV, tgModConnectDefV, 21, 1) \
    K(113, tgModAssignValueV, tgModAssignmentV, 22, 0) \
    K(114, tgModAssignAssignV, tgModAssignmentV, 22, 1) \
    K(118, tgModInstHeaderV, tgModObjectV, 16, tgNullIndex) \
    K(119, tgModModuleScalarInstV, tgModModuleBitInstV, 18, 1) \
    K(120, tgModModuleVectorInstV, tgModModuleInstV, 18, 2) \
    K(121, tgModModuleVectorInstBitV, tgModModuleBitInstV, 18, 3) \
    K(122, tgOccArrayInstV, tgOccBitInstV, 18, 0) \
    K(123, tgOccModuleScalarInstV, tgOccModuleBitInstV, 18, 1) \
    K(124, tgOccModuleVectorInstV, tgOccModuleInstV, 18, 2) \
    K(125, tgOccModuleVectorInstBitV, tgOccModuleBitInstV, 18, 3) \
    K(126, tgOccModuleInstHeaderV, tgOccObjectV, tgUInt4(-8), tgNullIndex) \
    K(127, tgModModuleInstHeaderV, tgModObjectV, 17, tgNullIndex) \
    K(128, tgAnalysisPointV, tgDesignObjectV, 48, tgNullIndex) \
    K(129, tgAnalysisOpPointV, tgDesignObjectV, 49, tgNullIndex) \
    K(130, tgOpPointHeaderV, tgDesignObjectV, 50, tgNullIndex) \
    K(132, tgParasiticNetworkV, tgDesignObjectV, 53, tgNullIndex) \
    K(133, tgSubNetworkV, tgDesignObjectV, 56, tgNullIndex) \
    K(135, tgResistorV, tgStdDeviceV, 55, 0) \
    K(136, tgCouplingCapV, tgStdDeviceV, 55, 1) \
    K(137, tgInductorV, tgStdDeviceV, 55, 2) \
    K(138, tgDiodeV, tgStdDeviceV, 55, 3) \
    K(139, tgSeriesRLV, tgDeviceV, 55, 4) \
    K(140, tgMutualInductorV, tgDeviceV, 55, 5) \
    H(142, tgNodeV, tgDesignObjectV, 54, tgNullIndex) \
    K(143, tgGroundedNodeV, tgNodeV, 54, 1) \
    K(144, tgGuideV, tgConnFigV, 52, tgNullIndex) \
    K(145, tgLumpedElmoreV, tgReducedModelV, 58, 0) \
    K(146, tgPiElmoreV, tgReducedModelV, 58, 1) \
    K(147, tgPiPoleResidueV, tgReducedModelV, 58, 2) \
    K(148, tgElmoreV, tgDesignObjectV, 59, tgNullIndex) \
    K(149, tgPoleResidueV, tgDesignObjectV, 60, tgNullIndex) \
    K(150, tgOccArcV, tgOccShapeV, 66, tgNullIndex) \
    K(151, tgOccDonutV, tgOccShapeV, 66, tgNullIndex) \
    K(152, tgOccDotV, tgOccShapeV, 66, tgNullIndex) \
    K(153, tgOccEllipseV, tgOccShapeV, 66, tgNullIndex) \
    K(154, tgOccLineV, tgOccShapeV, 66, tgNullIndex) \
    K(155, tgOccPathV, tgOccShapeV, 66, tgNullIndex) \
    K(156, tgOccPathSegV, tgOccShapeV, 66, tgNullIndex) \
    K(157, tgOccPolygonV, tgOccShapeV, 66, tgNullIndex) \
    K(158, tgOccRectV, tgOccShapeV, 66, tgNullIndex) \
    K(159, tgOccTextV, tgOccShapeV, 66, tgNullIndex) \
    K(160, tgOccEvalTextV, tgOccShapeV, 66, tgNullIndex) \
    K(161, tgOccPropDisplayV, tgOccTextDisplayV, 66, tgNullIndex) \
    K(162, tgOccAttrDisplayV, tgOccTextDisplayV, 66, tgNullIndex) \
    K(163, tgOccTextOverrideV, tgOccTextDisplayV, 66, 13) \
    K(164, tgOccInstPropDisplayV, tgOccTextDisplayV, 66, 14) \
    K(165, tgOccInstAttrDisplayV, tgOccTextDisplayV, 66, 15) \
    K(257, tgFigGroupV, tgFigV, 75, tgNullIndex) \
    K(258, tgFigGroupMemV, tgBlockObjectV, 76, tgNullIndex) \
    K(276, tgDesignViaVariantHeaderV, tgViaVariantHeaderV, 80, tgNullIndex) \
    K(280, tgLayerRangeBlockageV, tgBlockageV, 51, 4) \
    K(281, tgLayerRangeHaloV, tgBlockageV, 51, 5)

#define TG_DESIGN_MEMBERSHIP_TABLE(M, R) \
    M(0, /* DesignObject */ R(6, 75) R(77, 91) R(95, 114) R(118, 130) R(132, 133) R(135, 140) R(142, 165) R(257, 258) R(280, 281)) \
    M(1, /* Device */ R(135, 140)) \
    M(2, /* ReducedModel */ R(145, 147)) \
    M(3, /* BlockObject */ R(6, 6) R(9, 72) R(144, 144) R(150, 165) R(257, 258) R(280, 281)) \
    M(4, /* Assignment */ R(67, 68)) \
    M(5, /* ConnectDef */ R(65, 66)) \
    M(6, /* Fig */ R(11, 28) R(30, 30) R(34, 44) R(49, 52) R(144, 144) R(257, 257) R(280, 281)) \
    M(7, /* Net */ R(54, 57)) \
    M(8, /* OccShape */ R(150, 165)) \
    M(9, /* RefHeader */ R(45, 46) R(72, 72)) \
    M(10, /* Term */ R(59, 62)) \
    M(11, /* StdDevice */ R(135, 138)) \
    M(12, /* Blockage */ R(38, 41) R(280, 281)) \
    M(13, /* Boundary */ R(34, 37)) \
    M(14, /* ConnFig */ R(11, 27) R(42, 44) R(49, 52) R(144, 144)) \
    M(15, /* BitNet */ R(56, 57)) \
    M(16, /* OccTextDisplay */ R(161, 165)) \
    M(17, /* ViaHeader */ R(45, 46)) \
    M(18, /* BitTerm */ R(61, 62)) \
    M(19, /* PinFig */ R(11, 26) R(43, 44) R(49, 52)) \
    M(20, /* Ref */ R(43, 44) R(49, 52)) \
    M(21, /* Shape */ R(11, 26)) \
    M(22, /* TextDisplay */ R(22, 26)) \
    M(23, /* Inst */ R(49, 52)) \
    M(24, /* BitInst */ R(49, 50) R(52, 52)) \
    M(25, /* Via */ R(43, 44)) \
    M(26, /* ModObject */ R(7, 7) R(96, 114) R(118, 121) R(127, 127)) \
    M(27, /* ModAssignment */ R(113, 114)) \
    M(28, /* ModConnectDef */ R(111, 112)) \
    M(29, /* ModTerm */ R(105, 108)) \
    M(30, /* ModInst */ R(96, 98) R(119, 121)) \
    M(31, /* ModDesignInst */ R(96, 98)) \
    M(32, /* ModModuleInst */ R(119, 121)) \
    M(33, /* ModBitInst */ R(96, 96) R(98, 98)) \
    M(34, /* ModModuleBitInst */ R(119, 119) R(121, 121)) \
    M(35, /* ModNet */ R(100, 103)) \
    M(36, /* ModBitNet */ R(102, 103)) \
    M(37, /* ModBitTerm */ R(107, 108)) \
    M(38, /* OccObject */ R(8, 8) R(73, 75) R(77, 91) R(95, 95) R(122, 126)) \
    M(39, /* OccInst */ R(73, 75) R(122, 125)) \
    M(40, /* OccNet */ R(77, 80)) \
    M(41, /* OccBitNet */ R(79, 80)) \
    M(42, /* OccTerm */ R(82, 85)) \
    M(43, /* OccBitTerm */ R(84, 85)) \
    M(44, /* OccAssignment */ R(90, 91)) \
    M(45, /* OccConnectDef */ R(88, 89)) \
    M(46, /* OccDesignInst */ R(73, 75) R(122, 122)) \
    M(47, /* OccModuleInst */ R(123, 125)) \
    M(48, /* OccBitInst */ R(73, 73) R(75, 75) R(122, 122)) \
    M(49, /* OccModuleBitInst */ R(123, 123) R(125, 125)) \
    M(66, /* Text */ R(20, 21)) \
    M(67, /* Node */ R(142, 143)) \
    M(68, /* OccText */ R(159, 160)) \
    M(70, /* ViaVariantHeader */ R(276, 276))
// clang-format on

#define TG_DESIGN_KIND_CLASS(type, cls, base, dataType, kind)                                          \
    class __attribute__((visibility("default"))) cls : public base {                                     \
    public:                                                                                              \
        tgType getType() const override { return tgType(static_cast<tgTypeEnum>(type)); }               \
    };
#define TG_DESIGN_KIND_NONE(type, cls, base, dataType, kind)
TG_DESIGN_KIND_TABLE(TG_DESIGN_KIND_CLASS, TG_DESIGN_KIND_NONE)
#undef TG_DESIGN_KIND_CLASS
#undef TG_DESIGN_KIND_NONE

}  // namespace Tesselgrid_4
