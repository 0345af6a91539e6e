// The design message table: identifier, enumeration member and
// printf-style format of every message of libtgDesign, in identifier
// order (1000-1663, then the table's end marker 1664, never raised). The
// enumeration and the text table are both built from this one list. The
// texts that begin "Tesselgrid expected" name the kind of handle an
// operation needed; callers pass words naming what was passed instead,
// as a rule "invalid Tesselgrid".
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// clang-format off
#define TG_DESIGN_MSG_TABLE(X) \
    X(1000, tgcInvalidDesign, "Tesselgrid expected an tgDesign object but an %s object was passed.") \
    X(1001, tgcDatabaseNotDesign, "Database is not a design.") \
    X(1002, tgcAttemptSaveReadOnlyDesign, "Attempt to save a read-only design.") \
    X(1003, tgcAttemptSaveScratchModeDesign, "Attempt to save a scratch-mode design.") \
    X(1004, tgcAttemptOpenDesignUndefinedAccessMode, "Attempt to open a design with an undefined access mode.") \
    X(1005, tgcOpenFailedCellViewDesignNotFound, "Open of %s/%s/%s failed - cellView for the design was not found.") \
    X(1006, tgcOpenFailedPrimaryFileDesignDoesNot, "Open of %s/%s/%s failed - primary file for design does not exist on disk or is empty.") \
    X(1007, tgcOpenFailedFollowerFileDesignDoesNot, "Open of %s/%s/%s failed - follower file for design does not exist on disk.") \
    X(1008, tgcOpenFailedDetailedParasiticsFileDesignDoes, "Open of %s/%s/%s failed - detailed parasitics file for design does not exist on disk.") \
    X(1009, tgcCannotSetDesignsAccessModeScratch, "Cannot set a design's access mode to scratch.") \
    X(1010, tgcCannotModifyAccessModeScratchDesign, "Cannot modify the access mode of a scratch design.") \
    X(1011, tgcCannotModifyReadOnlyDesign, "Cannot modify a read-only design.") \
    X(1012, tgcAttemptOpenDesignBeingPurged, "Attempt to open a design that is being purged.") \
    X(1013, tgcAttemptPurgeDesignBeingPurged, "Attempt to purge a design that is being purged.") \
    X(1014, tgcInvalidViewTypeNotSupportedDesignDatabaseOpen, "Invalid viewType of \"%s\" not supported for design database open.") \
    X(1015, tgcOpenViewTypeFailedBecauseViewAlreadyExists, "Open of %s/%s/%s with viewType %s failed because view already exists with viewType %s.") \
    X(1016, tgcUnableFindAttachedTechDatabaseDesignLibrary, "Unable to find attached tech database for design %s/%s/%s in library %s.") \
    X(1017, tgcCannotDestroyDesignOpen, "Cannot destroy a design which is open.") \
    X(1018, tgcDestroyDesignFailedBecauseDesignNotFound, "Destroy of design %s/%s/%s failed because design not found.") \
    X(1019, tgcInvalidCellTypeName, "Invalid cellType name.") \
    X(1020, tgcInvalidDesignAttrTypeName, "Invalid designAttrType name.") \
    X(1021, tgcInvalidSymmetryName, "Invalid symmetry name.") \
    X(1022, tgcTechDatabaseDesignNotFound, "Tech database for design %s/%s/%s/ not found.") \
    X(1023, tgcAttemptFindDesignDataObjectViaMaster, "Attempt to find design data object from via master.") \
    X(1024, tgcOccurrencesDesignMustUniqueBeforeCanScalarized, "The occurrences in the design must be unique before it can be scalarized.") \
    X(1025, tgcLibraryNotFound, "Library %s not found.") \
    X(1026, tgcInvalidRouteStatusTypeName, "Invalid routeStatusType name.") \
    X(1027, tgcInvalidBlock, "Tesselgrid expected an tgBlock object but an %s object was passed.") \
    X(1028, tgcInvalidOccurrence, "Tesselgrid expected an tgOccurrence object but an %s object was passed.") \
    X(1029, tgcInvalidShape, "Invalid shape.") \
    X(1030, tgcInvalidPath, "Invalid path.") \
    X(1031, tgcInvalidPolygon, "Invalid polygon.") \
    X(1032, tgcInvalidEllipseBoundingBoxArc, "Invalid ellipse bounding-box for an arc.") \
    X(1033, tgcInvalidStartStopAngleArc, "Invalid start- and/or stop-angle for arc.") \
    X(1034, tgcPointsUsedSpecifyArcCollinear, "Points used to specify an arc are collinear.") \
    X(1035, tgcArcFormedThreePointsGreaterThan180, "Arc formed by three points is greater than 180 degrees.") \
    X(1036, tgcArcBoundingBoxIncorrectlyIntersectsEllipseBounding, "The arc bounding box incorrectly intersects the ellipse bounding box.") \
    X(1037, tgcInvalidRadiusValueDonut, "Invalid radius value for a donut.") \
    X(1038, tgcNumberSidesConvertingDonutPolygonMustGreater, "Number of sides for converting a donut to polygon must be greater than three, %d is given.") \
    X(1039, tgcInvalidBoundingBoxEllipse, "Invalid bounding-box for an ellipse.") \
    X(1040, tgcNumberSidesConvertingEllipsePolygonMustGreater, "Number of sides for converting an ellipse to polygon must be greater than three, %d is given.") \
    X(1041, tgcInvalidBeginEndExtensionValuePath, "Invalid begin or end extension value for the path.") \
    X(1042, tgcPointsPathContainsCoincidentCollinearVertices, "Points for path contains coincident or collinear vertices.") \
    X(1043, tgcNumberPointsPathMustLeastTwo, "Number of points for a path must be at least two.") \
    X(1044, tgcPointsPolygonContainsCoincidentCollinearVertices, "Points for polygon contains coincident or collinear vertices.") \
    X(1045, tgcNumberPointsPolygonMustLeastThree, "Number of points for a polygon must be at least three.") \
    X(1046, tgcInvalidBoundingBoxRectangle, "Invalid bounding-box for a rectangle.") \
    X(1047, tgcNumberSidesConvertingArcLineMustGreater, "Number of sides for converting an arc to line must be greater than two, %d is given.") \
    X(1048, tgcNumberPointsLineMustLeastTwo, "Number of points for a line must be at least two.") \
    X(1049, tgcPolygonMustOrthogonalFourPointsConvertedRectangle, "Polygon must be orthogonal with four points to be converted to a rectangle.") \
    X(1050, tgcSpecifiedNetFigureMustSameBlock, "The specified net and figure must be in the same block.") \
    X(1051, tgcSpecifiedNetEquivalentNetMustSameBlock, "The specified net and equivalent net must be in the same block.") \
    X(1052, tgcNetInstanceMustSameDesignCreateInstTerm, "Net and instance must be in the same design to create an instTerm.") \
    X(1053, tgcTransferringNetObjectsRequiresThemSameBlock, "Transferring net objects requires them to be in the same block.") \
    X(1054, tgcTwoNetsMergeMustSameBlock, "The two nets to merge must be in the same block.") \
    X(1055, tgcNetMoveTerminalMustSameBlock, "The net to move the terminal to must be in the same block.") \
    X(1056, tgcNetShieldNetMustSameBlock, "The net and shield net must be in the same block.") \
    X(1057, tgcNetOriginalNetMustSameBlock, "The net and original net must be in the same block.") \
    X(1058, tgcPinTerminalMustSameBlock, "The pin and terminal must be in the same block.") \
    X(1059, tgcInvalidFlagsValueCollectionNetsBlock, "Invalid flags value for the collection of nets in the block.") \
    X(1060, tgcInvalidFlagsValueCollectionTerminalsBlock, "Invalid flags value for the collection of terminals in the block.") \
    X(1061, tgcInvalidInst, "Tesselgrid expected an tgInst object but an %s object was passed.") \
    X(1062, tgcInvalidInstAttrTypeName, "Invalid instAttrType name.") \
    X(1063, tgcCannotUseInstanceNameWouldOverlapOther, "Cannot use instance name '%s'; it would overlap with other instances with the same base name.") \
    X(1064, tgcCannotCreateVectorInstanceBasenameFormat123, "Cannot create a vector instance with a basename that has the format of '%s123'.") \
    X(1065, tgcCannotCreateVectorBitInstanceBasenameFormat123, "Cannot create a vectorBit instance with a basename that has the format of '%s123'.") \
    X(1066, tgcInstanceNameAlreadyExists, "Instance with name '%s' already exists.") \
    X(1067, tgcArrayInstanceMustLeastOneRow, "Array instance must have at least one row.") \
    X(1068, tgcArrayInstanceMustLeastOneColumn, "Array instance must have at least one column.") \
    X(1069, tgcCannotChangeNameInstanceImplicitlyCreated, "Cannot change the name of an instance that was implicitly created.") \
    X(1070, tgcCannotDeleteInstanceImplicitlyCreated, "Cannot delete an instance that was implicitly created.") \
    X(1071, tgcCannotChangeMasterInstanceImplicitlyCreated, "Cannot change the master of an instance that was implicitly created.") \
    X(1072, tgcCannotChangeParametersInstanceImplicitlyCreated, "Cannot change the parameters of an instance that was implicitly created.") \
    X(1073, tgcCannotChangePlacementStatusInstanceImplicitlyCreated, "Cannot change the placement status of an instance that was implicitly created.") \
    X(1074, tgcCannotChangePriorityInstanceImplicitlyCreated, "Cannot change the priority of an instance that was implicitly created.") \
    X(1075, tgcCannotChangeSourceInstanceImplicitlyCreated, "Cannot change the source of an instance that was implicitly created.") \
    X(1076, tgcCannotChangeUsageInstanceImplicitlyCreated, "Cannot change the usage of an instance that was implicitly created.") \
    X(1077, tgcCannotAddRemoveImplicitlyCreatedInstanceCluster, "Cannot add or remove an implicitly created instance to or from a cluster.") \
    X(1078, tgcCannotScalarizeInstanceImplicitlyCreated, "Cannot scalarize an instance that was implicitly created.") \
    X(1079, tgcCannotMoveInstanceImplicitlyCreated, "Cannot move an instance that was implicitly created.") \
    X(1080, tgcCannotCopyInstanceImplicitlyCreated, "Cannot copy an instance that was implicitly created.") \
    X(1081, tgcCannotGetMasterOccurrenceImplicitInst, "Cannot get the master occurrence for an implicit inst.") \
    X(1082, tgcCannotGetMasterOccurrenceVectorInstance, "Cannot get the master occurrence for a vector instance.") \
    X(1083, tgcInvalidBitIndexValueInstance, "Invalid bitIndex value into this instance.") \
    X(1084, tgcCannotHierarchyWhereOccurrencesNotUnique, "Cannot %s in a hierarchy where the occurrences are not unique.") \
    X(1085, tgcInvalidVectorInstDef, "Tesselgrid expected an tgVectorInstDef object but an %s object was passed.") \
    X(1086, tgcCannotDeleteVectorInstDefImplicitlyCreated, "Cannot delete a vectorInstDef that was implicitly created.") \
    X(1087, tgcVectorInstanceDefinitionNameAlreadyExists, "Vector instance definition with name '%s' already exists.") \
    X(1088, tgcCannotChangeBitOrderImplicitVectorInstDef, "Cannot change the bitOrder on an implicit vectorInstDef.") \
    X(1089, tgcCannotDeleteVectorInstDefStillContainsVectorInstsVectorInstBits, "Cannot delete a vectorInstDef that still contains vectorInsts or vectorInstBits.") \
    X(1090, tgcInvalidNetIndex, "Invalid net index.") \
    X(1091, tgcNetPriorityLimitedValuesRange128128, "Net priority is limited to values in the range -128 to 128.") \
    X(1092, tgcInvalidNet, "Tesselgrid expected an tgNet object but an %s object was passed.") \
    X(1093, tgcInvalidRoutePatternTypeName, "Invalid routePatternType name.") \
    X(1094, tgcInvalidNetAttrTypeName, "Invalid netAttrType name.") \
    X(1095, tgcInvalidConnectivityStatusName, "Invalid connectivity status name.") \
    X(1096, tgcInvalidParasiticConfidenceValueMustBetween0, "Invalid parasitic confidence value (must be between 0 and 100).") \
    X(1097, tgcCannotCreateBusNetBasenameFormat123, "Cannot create a bus net with a basename that has the format of '%s123'.") \
    X(1098, tgcNetNameAlreadyExists, "Net with name '%s' already exists.") \
    X(1099, tgcBusNetBaseNameAlreadyExists, "Bus net with base name '%s' already exists.") \
    X(1100, tgcBusNetBaseNameNameMatchesScalar, "Bus net base name in name '%s' matches a scalar net name that already exists.") \
    X(1101, tgcInvalidIndexAccessingBundleNetMember, "Invalid index for accessing bundle net member: %d.") \
    X(1102, tgcInvalidIndexAccessingBusNetBit, "Invalid index for accessing bus net bit: %d.") \
    X(1103, tgcCannotSetNameImplicitNet, "Cannot set the name of an implicit net.") \
    X(1104, tgcCannotSetNameNetMemberBundleNet, "Cannot set the name of a net that is a member of a bundle net.") \
    X(1105, tgcCannotSetParasiticConfidenceImplicitNet, "Cannot set the parasitic confidence of an implicit net.") \
    X(1106, tgcCannotScalarizeImplicitNet, "Cannot scalarize an implicit net.") \
    X(1107, tgcCannotSetRangeImplicitBusNet, "Cannot set the range on an implicit bus net.") \
    X(1108, tgcCannotSetRangeBusNetMemberBundle, "Cannot set the range on a bus net that is a member of a bundle net.") \
    X(1109, tgcCannotAddFigureNetImplicitlyCreated, "Cannot add a figure to a net that was implicitly created.") \
    X(1110, tgcCannotDeleteNetImplicitlyCreated, "Cannot delete a net that was implicitly created.") \
    X(1111, tgcCannotDeleteNetHierarchyWhereOccurrencesNot, "Cannot delete a net in a hierarchy where the occurrences are not unique.") \
    X(1112, tgcSpecifiedNetNoEquivalentNets, "Specified net has no equivalent nets.") \
    X(1113, tgcCannotTransferTerminalsNetDifferentNumberBits, "Cannot transfer terminals to a net with a different number of bits.") \
    X(1114, tgcCannotTransferInstTermsNetDifferentNumberBits, "Cannot transfer instTerms to a net with a different number of bits.") \
    X(1115, tgcCannotMergeNetsDifferentNumberBits, "Cannot merge nets that have different number of bits.") \
    X(1116, tgcCannotMergeNetsHierarchyWhereOccurrencesNot, "Cannot merge nets that are in a hierarchy where the occurrences are not unique.") \
    X(1117, tgcCannotTransferBetweenNetsHierarchyWhereOccurrences, "Cannot transfer between nets that are in a hierarchy where the occurrences are not unique.") \
    X(1118, tgcInvalidTerminalIndex, "Invalid terminal index.") \
    X(1119, tgcInvalidTermTypeName, "Invalid termType name.") \
    X(1120, tgcInvalidRouteMethodName, "Invalid routeMethod name.") \
    X(1121, tgcInvalidTermAttrTypeName, "Invalid termAttrType name.") \
    X(1122, tgcInvalidTerm, "Tesselgrid expected an tgTerm object but an %s object was passed.") \
    X(1123, tgcCannotSetNameImplicitTerminal, "Cannot set the name of an implicit terminal.") \
    X(1124, tgcCannotSetNameNetMemberBundleTerminal, "Cannot set the name of a net that is a member of a bundle terminal.") \
    X(1125, tgcCannotModifyAntennaDataImplicitTerminal, "Cannot modify antennaData on an implicit terminal.") \
    X(1126, tgcCannotScalarizeImplicitTerminal, "Cannot scalarize an implicit terminal.") \
    X(1127, tgcInvalidPinConnectMethodName, "Invalid pinConnectMethod name.") \
    X(1128, tgcCannotCreateTerminalImplicitNet, "Cannot create a terminal with an implicit net.") \
    X(1129, tgcCannotCreateTerminalVisibleModuleDomainNet, "Cannot create a terminal visible in the module domain with a net that isn't visible to the module domain.") \
    X(1130, tgcCannotMoveTerminalImplicitNet, "Cannot move terminal to an implicit net.") \
    X(1131, tgcCannotMoveTerminalVisibleModuleDomainNet, "Cannot move terminal visible to the module domain to a net that isn't visible to the module domain.") \
    X(1132, tgcMustJoinTerminalsMustSameBlock, "MustJoin terminals must be in the same block.") \
    X(1133, tgcCannotEditMustJoinInformationImplicitTerminals, "Cannot edit mustJoin information on implicit terminals.") \
    X(1134, tgcMustJoinTerminalsCannotSameEquivalentNet, "MustJoin terminals cannot have same or equivalent net.") \
    X(1135, tgcSensitivityTerminalsMustSameBlock, "Sensitivity terminals must be in the same block.") \
    X(1136, tgcCannotSetIsInterfaceAttributeImplicitTerminal, "Cannot set the isInterface attribute of an implicit terminal.") \
    X(1137, tgcCannotCreateModifyTerminalNetHierarchyWhere, "Cannot create or modify a terminal with a net in a hierarchy where the occurrences are not unique.") \
    X(1138, tgcTerminalNameAlreadyExists, "Terminal with name '%s' already exists.") \
    X(1139, tgcTerminalMemberNameAlreadyExists, "Terminal with member name '%s' already exists.") \
    X(1140, tgcCannotSetPositionImplicitTerminal, "Cannot set the position of an implicit terminal.") \
    X(1141, tgcCannotSetPositionTerminalVisibleOnlyBlock, "Cannot set the position of a terminal that is visible only in the block domain.") \
    X(1142, tgcTerminalPositionAlreadyAssignedAnotherTerminal, "The terminal position %d is already assigned to another terminal.") \
    X(1143, tgcBusTerminalBaseNameAlreadyExists, "Bus terminal with base name '%s' already exists.") \
    X(1144, tgcBusTerminalBaseNameNameMatchesScalar, "Bus terminal base name in name '%s' matches a scalar terminal name that already exists.") \
    X(1145, tgcInvalidBundleTermMemberIndex, "Invalid bundleTerm member index: %d.") \
    X(1146, tgcNameWidthTerminalDoesNotMatchNet, "Name width for terminal does not match net width.") \
    X(1147, tgcCannotSetTerminalTypeBusTerminalBit, "Cannot set the terminal type on a bus terminal bit.") \
    X(1148, tgcCannotChangeStartStopRangeBecauseWould, "Cannot change start/stop range because it would alter the number of bits.") \
    X(1149, tgcCannotSetRouteMethodImplicitTerminal, "Cannot set the route method on an implicit terminal.") \
    X(1150, tgcInvalidBitOrderTypeName, "Invalid bit order type name.") \
    X(1151, tgcInvalidBusNetDef, "Invalid busNetDef.") \
    X(1152, tgcCannotDeleteBusNetDefImplicitlyCreated, "Cannot delete a busNetDef that was implicitly created.") \
    X(1153, tgcBusNetDefinitionNameAlreadyExists, "Bus net definition with name '%s' already exists.") \
    X(1154, tgcCannotChangeBitOrderImplicitBusNetDef, "Cannot change the bitOrder on an implicit busNetDef.") \
    X(1155, tgcCannotDeleteBusNetDefStillContainsBusNetsBusNetBits, "Cannot delete a busNetDef that still contains busNets or busNetBits.") \
    X(1156, tgcInvalidBusTermDef, "Invalid busTermDef.") \
    X(1157, tgcCannotDeleteBusTermDefImplicitlyCreated, "Cannot delete a busTermDef that was implicitly created.") \
    X(1158, tgcBusTerminalDefinitionNameAlreadyExists, "Bus terminal definition with name '%s' already exists.") \
    X(1159, tgcCannotChangeBitOrderImplicitBusTermDef, "Cannot change the bitOrder on an implicit busTermDef.") \
    X(1160, tgcCannotDeleteBusTermDefStillContainsBusTermsBusTermBits, "Cannot delete a busTermDef that still contains busTerms or busTermBits.") \
    X(1161, tgcInvalidLPPHeader, "Tesselgrid expected an tgLPPHeader object but an %s object was passed.") \
    X(1162, tgcInvalidInstHeader, "Tesselgrid expected an tgInstHeader object but an %s object was passed.") \
    X(1163, tgcInvalidInstTerm, "Tesselgrid expected an tgInstTerm object but an %s object was passed.") \
    X(1164, tgcInvalidInstTermAttributeTypeName, "Invalid instTerm attribute type name.") \
    X(1165, tgcTerminalNotInstancesMaster, "Terminal not in instance's master.") \
    X(1166, tgcInstTermAlreadyExists, "InstTerm already exists.") \
    X(1167, tgcNetWidthDoesNotMatchInstanceTerminal, "Net width does not match instance/terminal width.") \
    X(1168, tgcCannotCreateModifyInstTermImplicitNet, "Cannot create or modify an instTerm with an implicit net.") \
    X(1169, tgcConnectionInstanceMustPosition, "Connection to the instance must be by position.") \
    X(1170, tgcConnectionInstanceMustTerminalTerminalName, "Connection to the instance must be to a terminal or by terminal name.") \
    X(1171, tgcInstTermConnectsPositionNoName, "InstTerm connects by position and has no name.") \
    X(1172, tgcInstTermConnectsNameNoPosition, "InstTerm connects by name and has no position.") \
    X(1173, tgcInstanceUsesConnectionTerminalPosition, "The instance uses connection by terminal position.") \
    X(1174, tgcInstanceUsesConnectionTerminalName, "The instance uses connection by terminal name.") \
    X(1175, tgcCannotCreateInstTermImplicitInst, "Cannot create an instTerm with an implicit inst.") \
    X(1176, tgcCannotDeleteInstTermImplicitlyCreated, "Cannot delete an instTerm that was implicitly created.") \
    X(1177, tgcCannotModifyInstTermImplicitlyCreated, "Cannot modify an instTerm that was implicitly created.") \
    X(1178, tgcInstTermAlreadyExistsBitDesiredConnection, "An instTerm already exists at bit %d of the desired connection.") \
    X(1179, tgcCannotScalarizeInstTermImplicitlyCreated, "Cannot scalarize an instTerm that was implicitly created.") \
    X(1180, tgcSpecifiedIteratorFlagBitsNotApplicableCollection, "The specified iterator flag bits are not applicable to the collection of instTerms on a net.") \
    X(1181, tgcCannotCreateInstTermBecauseOccurrenceContainingInstance, "Cannot create instTerm because occurrence containing instance is not unique.") \
    X(1182, tgcInstTermInstanceMustHierarchyWhereOccurrencesUnique, "The instTerm instance must be in a hierarchy where the occurrences are unique.") \
    X(1183, tgcInstTermNetMustSpanHierarchyWhereOccurrences, "The instTerm net must span a hierarchy where the occurrences are unique.") \
    X(1184, tgcCannotModifyInstTermHierarchyWhereOccurrencesNot, "Cannot modify an instTerm that is in a hierarchy where the occurrences are not unique.") \
    X(1185, tgcInvalidRoute, "Tesselgrid expected an tgRoute object but an %s object was passed.") \
    X(1186, tgcInvalidRouteObjectSpecifiedRouteObjectArray, "Invalid route object in specified route object array.") \
    X(1187, tgcInvalidRouteTopologyName, "Invalid routeTopology name.") \
    X(1188, tgcObjectAlreadyShieldsGivenNet, "Object already shields given net.") \
    X(1189, tgcSpecifiedConnectionObjectRouteNotSameBlock, "The specified connection object and route not in the same block.") \
    X(1190, tgcCannotSetObjectPartRouteRouteConnection, "Cannot set an object that is part of a route as a route connection object.") \
    X(1191, tgcInvalidRouteConnectionObject, "Invalid route connection object.") \
    X(1192, tgcTesselgridExpectedTgPinObjectObjectPassed, "Tesselgrid expected an tgPin object but a %s object was passed.") \
    X(1193, tgcPinNameAlreadyExists, "Pin with name '%s' already exists.") \
    X(1194, tgcAccessDirValueNotValidInput, "The accessDir value is not a valid input.") \
    X(1195, tgcPinTerminalCannotImplicit, "Pin terminal cannot be implicit.") \
    X(1196, tgcCannotUseImplicitlyCreatedInstancePinFigure, "Cannot use an implicitly created instance for a pin figure.") \
    X(1197, tgcInvalidSubMasterDesign, "Invalid subMaster design.") \
    X(1198, tgcInvalidSuperMasterDesign, "Invalid superMaster design.") \
    X(1199, tgcOperationCannotPerformedSubMaster, "Operation cannot be performed on a subMaster.") \
    X(1200, tgcFailedBindCallbackDataSuperMaster, "Failed to bind callback data with superMaster.") \
    X(1201, tgcPcellEvaluationFailed, "Pcell evaluation failed.") \
    X(1202, tgcInvalidPcellDefObject, "Invalid PcellDef object.") \
    X(1203, tgcCannotCreatePcellInstanceBecauseMasterNot, "Cannot create pcell instance because master not bound.") \
    X(1204, tgcParameterDoesNotExistDefaultParameterList, "Parameter does not exist in the default parameter list.") \
    X(1205, tgcDatatypeInputParameterDoesNotMatchDefinition, "Datatype for input parameter '%s' does not match the definition.") \
    X(1206, tgcInvalidParameterizedDesign, "Invalid parameterized design.") \
    X(1207, tgcPcellLinkNameAlreadyExists, "Pcell Link with name '%s' already exists.") \
    X(1208, tgcCannotDestroyIPcellWhenPcellLinkStill, "Cannot destroy IPcell when a pcell link still references it.") \
    X(1209, tgcCannotSaveSuperMasterWhenIPcellUnbound, "Cannot save super master when IPcell '%s' is unbound.") \
    X(1210, tgcCannotAssociateTextDisplayNonDesignObject, "Cannot associate a textDisplay with a non-design object.") \
    X(1211, tgcCannotBindInstanceCreateTextDisplay, "Cannot bind instance to create textDisplay.") \
    X(1212, tgcPropDoesNotBelongInstancesMasterInstPropDisplay, "Prop does not belong to instance's master for instPropDisplay.") \
    X(1213, tgcTextNotInstancesMasterTextOverride, "Text not in instance's master for textOverride.") \
    X(1214, tgcCannotCopyTextDisplayAcrossBlockBoundaries, "Cannot copy a textDisplay across block boundaries.") \
    X(1215, tgcInvalidTextDisplayFormatName, "Invalid textDisplayFormat name.") \
    X(1216, tgcEvalTextLinkNameAlreadyExists, "EvalText Link with name '%s' already exists.") \
    X(1217, tgcCannotDestroyIEvalTextWhenEvalTextLinkStill, "Cannot destroy IEvalText when an evalText link still references it.") \
    X(1218, tgcInvalidMarker, "Tesselgrid expected an tgMarker object but an %s object was passed.") \
    X(1219, tgcInvalidMoveOperationCannotMoveMarkerNew, "Invalid move operation, cannot move marker to new block.") \
    X(1220, tgcInvalidCopyOperationCannotCopyMarkerNew, "Invalid copy operation, cannot copy marker to new block.") \
    X(1221, tgcObjectMarkerNotSameBlock, "Object and Marker are not in the same block.") \
    X(1222, tgcInvalidMarkerObjectTypeCannotAttachMarker, "Invalid Marker object type, cannot attach to marker.") \
    X(1223, tgcInvalidTrackPattern, "Tesselgrid expected an tgTrackPattern object but an %s object was passed.") \
    X(1224, tgcInvalidRow, "Tesselgrid expected an tgRow object but an %s object was passed.") \
    X(1225, tgcInvalidRowHeader, "Tesselgrid expected an tgRowHeader object but an %s object was passed.") \
    X(1226, tgcRowNameExists, "Row Name exists.") \
    X(1227, tgcCannotCreateVirtualTermUsingAssignmentDefEmptyString, "Cannot create a VirtualTerm using an AssignmentDef with empty string values for name or default.") \
    X(1228, tgcInvalidDatatypeTimeStamp, "Invalid datatype for timeStamp.") \
    X(1229, tgcInvalidAssignment, "Tesselgrid expected an tgAssignment object but an %s object was passed.") \
    X(1230, tgcInstanceAlreadyAssignmentNamed, "Instance already has assignment named '%s'.") \
    X(1231, tgcInstanceAssignmentNotSameBlock, "Instance and assignment not in same block.") \
    X(1232, tgcInvalidAssignmentAttrTypeName, "Invalid assignmentAttrType name.") \
    X(1233, tgcCannotCreateAssignmentInstanceImplicitlyCreated, "Cannot create an assignment on an instance that was implicitly created.") \
    X(1234, tgcCannotSetAssignmentInstanceImplicitlyCreated, "Cannot set an assignment to an instance that was implicitly created.") \
    X(1235, tgcInvalidCluster, "Tesselgrid expected an tgCluster object but an %s object was passed.") \
    X(1236, tgcClusterNameAlreadyExists, "Cluster with name '%s' already exists.") \
    X(1237, tgcCannotAddInstanceClusterMultipleTimes, "Cannot add an instance to cluster multiple times.") \
    X(1238, tgcAttemptAddInstanceClusterDifferentBlock, "Attempt to add an instance to cluster in different block.") \
    X(1239, tgcAttemptAddClusterMultipleParents, "Attempt to add cluster to multiple parents.") \
    X(1240, tgcAttemptAddClusterItself, "Attempt to add a cluster to itself.") \
    X(1241, tgcAttemptAddChildClusterAncestorParentCluster, "Attempt to add a child cluster which is an ancestor of the parent cluster.") \
    X(1242, tgcInvalidClusterTypeName, "Invalid clusterType name.") \
    X(1243, tgcInvalidBoundary, "Tesselgrid expected an tgBoundary object but an %s object was passed.") \
    X(1244, tgcInvalidBoundaryType, "Invalid boundary type.") \
    X(1245, tgcPointsBoundaryContainsCoincidentCollinearVertices, "Points for boundary contains coincident or collinear vertices.") \
    X(1246, tgcNumberPointsBoundaryMustLeastThree, "Number of points for a boundary must be at least three.") \
    X(1247, tgcBoundaryNameAlreadyExists, "Boundary with name '%s' already exists.") \
    X(1248, tgcPRBoundaryAlreadyExistsBlock, "PR boundary already exists in the block.") \
    X(1249, tgcSnapBoundaryAlreadyExistsBlock, "Snap boundary already exists in the block.") \
    X(1250, tgcAttemptCreateSnapBoundaryNonRectanglePoints, "Attempt to create snap boundary with non rectangle points.") \
    X(1251, tgcClusterBoundariesCannotCopiedInterBlock, "Cluster boundaries cannot be copied inter-block.") \
    X(1252, tgcSnapPRBoundariesCannotCopiedIntraBlock, "Snap and PR boundaries cannot be copied intra-block.") \
    X(1253, tgcInvalidBlockageTypeName, "Invalid blockageType name.") \
    X(1254, tgcInvalidViaHeader, "Tesselgrid expected an tgViaHeader object but an %s object was passed.") \
    X(1255, tgcInvalidStandardViaHeaderObject, "Invalid standard viaHeader object.") \
    X(1256, tgcInvalidConnectDef, "Tesselgrid expected an tgConnectDef object but an %s object was passed.") \
    X(1257, tgcNetAlreadyNetConnectDef, "Net already has a NetConnectDef.") \
    X(1258, tgcCannotCreateConnectDefNetImplicitlyCreated, "Cannot create a ConnectDef on a net that was implicitly created.") \
    X(1259, tgcTerminalAlreadyNetConnectDef, "Terminal already has a NetConnectDef.") \
    X(1260, tgcCannotCreateConnectDefTerminalImplicitCreated, "Cannot create a ConnectDef on a terminal that was implicit created.") \
    X(1261, tgcInvalidScanChainInst, "Tesselgrid expected an tgScanChainInst object but an %s object was passed.") \
    X(1262, tgcInvalidInstTermScanChain, "Invalid InstTerm for ScanChain.") \
    X(1263, tgcInvalidScanChainSetTypeName, "Invalid scanChainSetType name.") \
    X(1264, tgcCannotSetMaxBitsWithoutExistingPartitionName, "Cannot set maxBits without an existing partition name.") \
    X(1265, tgcInvalidScanChain, "Tesselgrid expected an tgScanChain object but an %s object was passed.") \
    X(1266, tgcScanChainNameAlreadyExistsWithinScanChainDomain, "ScanChain with name '%s' already exists within ScanChainDomain.") \
    X(1267, tgcInvalidNameScanChain, "Invalid name for ScanChain.") \
    X(1268, tgcInvalidScanChainSet, "Tesselgrid expected an tgScanChainSet object but an %s object was passed.") \
    X(1269, tgcCanOnlyOneUnorderedSet, "Can only have one unordered set.") \
    X(1270, tgcInvalidSteiner, "Tesselgrid expected an tgSteiner object but an %s object was passed.") \
    X(1271, tgcCannotAddSteinerNetNotBitNet, "Cannot add steiner to a net that is not a bitNet.") \
    X(1272, tgcInvalidGCellPattern, "Tesselgrid expected an tgGCellPattern object but an %s object was passed.") \
    X(1273, tgcInvalidCMap, "Tesselgrid expected an tgCMap object but an %s object was passed.") \
    X(1274, tgcLayerDoesnTExistCMap, "The layer doesn't exist in the cMap.") \
    X(1275, tgcInvalidAnalysisPoint, "Tesselgrid expected an tgAnalysisPoint object but an %s object was passed.") \
    X(1276, tgcAnalysisPointNameAlreadyExists, "The analysisPoint name already exists.") \
    X(1277, tgcInvalidAnalysisOpPoint, "Tesselgrid expected an tgAnalysisOpPoint object but an %s object was passed.") \
    X(1278, tgcOpPointTechDBNotTechGraphAnalysisOpPoints, "The opPoint is from a tech DB which is not in the tech graph the analysisOpPoint's design is associated with.") \
    X(1279, tgcInvalidOpPointHeader, "Tesselgrid expected an tgOpPointHeader object but an %s object was passed.") \
    X(1280, tgcInvalidReducedModel, "Tesselgrid expected an tgReducedModel object but an %s object was passed.") \
    X(1281, tgcDriverTermTypeMustInputInputOutput, "Driver term type must be input or inputOutput.") \
    X(1282, tgcReceiverTermTypeMustOutputInputOutputTristate, "Receiver term type must be output, inputOutput, or tristate.") \
    X(1283, tgcReducedModelDriverReceiverMustSameNet, "Reduced model driver and receiver must be on same net.") \
    X(1284, tgcTerminalsMustScalarParasitics, "Terminals must be scalar for parasitics.") \
    X(1285, tgcInstTermsMustScalarParasitics, "InstTerms must be scalar for parasitics.") \
    X(1286, tgcInvalidElmore, "Tesselgrid expected an tgElmore object but an %s object was passed.") \
    X(1287, tgcInvalidPoleResidue, "Tesselgrid expected an tgPoleResidue object but an %s object was passed.") \
    X(1288, tgcDatabaseNotDetailedParasiticDb, "Database is not a detailed parasitic db.") \
    X(1289, tgcInvalidParasiticNetwork, "Tesselgrid expected an tgParasiticNetwork object but an %s object was passed.") \
    X(1290, tgcParasiticNetworkAlreadyExistsNetAnalysisPoint, "Parasitic network already exists for net and analysis point '%s'.") \
    X(1291, tgcNoParasiticNetworkExistsLoadNetAnalysis, "No parasitic network exists to load for net and analysis point.") \
    X(1292, tgcInvalidSubNetwork, "Tesselgrid expected an tgSubNetwork object but an %s object was passed.") \
    X(1293, tgcSubNetworkNameAlreadyExists, "SubNetwork with name '%s' already exists.") \
    X(1294, tgcAttemptAddNodeSubNetworkDifferentDesign, "Attempt to add a node to subNetwork in different design.") \
    X(1295, tgcAttemptAddNodeSubNetworkDifferentParasiticNetwork, "Attempt to add a node to subNetwork in different parasitic network.") \
    X(1296, tgcAttemptAddDeviceSubNetworkDifferentDesign, "Attempt to add a device to subNetwork in different design.") \
    X(1297, tgcFigSubNetworkMustShapeVia, "Fig for subNetwork must be a shape or a via.") \
    X(1298, tgcTesselgridExpectedTgNodeObjectObjectPassed, "Tesselgrid expected an tgNode object but a %s object was passed.") \
    X(1299, tgcInvalidNodeConnTypeMustInstTermScalarTerm, "Invalid node conn type (must be an instTerm, scalarTerm or busBitTerm).") \
    X(1300, tgcInvalidCouplingCapConnTypeMustInstTermScalarTerm, "Invalid couplingCap conn type (must be an instTerm, scalarTerm or busBitTerm).") \
    X(1301, tgcNodeNameAlreadyExists, "Node with name '%s' already exists.") \
    X(1302, tgcNodeIdAlreadyExists, "Node with id '%d' already exists.") \
    X(1303, tgcInvalidEndpointTypeName, "Invalid endpointType name.") \
    X(1304, tgcInvalidDevice, "Tesselgrid expected an tgDevice object but an %s object was passed.") \
    X(1305, tgcDeviceNameAlreadyExists, "Device with name '%s' already exists.") \
    X(1306, tgcLocalDeviceIdAlreadyExists, "Local device with id '%d' already exists.") \
    X(1307, tgcNonLocalDeviceIdAlreadyExists, "Non-local device with id '%d' already exists.") \
    X(1308, tgcNodesDeviceEndpointsNotSameDesign, "Nodes for device endpoints are not in the same design.") \
    X(1309, tgcNodeOtherNetDeviceEndpointsNotSame, "Node and other net for device endpoints are not in the same design.") \
    X(1310, tgcNodeOtherConnCouplingCapEndpointsNotSame, "Node and other conn for couplingCap endpoints are not in the same design.") \
    X(1311, tgcNodesDeviceEndpointsNotSameNetwork, "Nodes for device endpoints are not in the same network.") \
    X(1312, tgcInductorsMutualInductorEndpointsNotSameDesign, "Inductors for mutual inductor endpoints are not in the same design.") \
    X(1313, tgcInductorOtherNetMutualInductorEndpointsNot, "Inductor and other net for mutual inductor endpoints are not in the same design.") \
    X(1314, tgcInductorsMutualInductorEndpointsNotSameNetwork, "Inductors for mutual inductor endpoints are not in the same network.") \
    X(1315, tgcNodeDeviceNotConnected, "Node and device are not connected.") \
    X(1316, tgcLocalCouplingCapsCannotConnectedDirectlyConn, "Local coupling caps cannot be connected directly to a conn.") \
    X(1317, tgcOtherEndpointCouplingCapNodeNotConn, "Other endpoint of couplingCap is a node, not a conn.") \
    X(1318, tgcNodeMustIdConnectedNonLocalCouplingCap, "Node must have an id to be connected to a non-local couplingCap.") \
    X(1319, tgcIdMustSpecifiedCouplingCapsBetweenDifferentNetworks, "Id must be specified for couplingCaps between different networks.") \
    X(1320, tgcInductorMustIdConnectedNonLocalMutual, "Inductor must have an id to be connected to a non-local mutual inductor.") \
    X(1321, tgcIdMustSpecifiedMutualInductorsBetweenDifferent, "Id must be specified for mutual inductors between different networks.") \
    X(1322, tgcInvalidDesignDataTypeName, "Invalid DesignDataType name.") \
    X(1323, tgcInvalidFontName, "Invalid font name.") \
    X(1324, tgcInvalidPlacementStatusTypeName, "Invalid placementStatusType name.") \
    X(1325, tgcInvalidMarkerDeleteWhenTypeName, "Invalid markerDeleteWhenType name.") \
    X(1326, tgcInvalidPathStyleName, "Invalid pathStyle name.") \
    X(1327, tgcInvalidSigTypeName, "Invalid sigType name.") \
    X(1328, tgcInvalidSourceName, "Invalid source name.") \
    X(1329, tgcInvalidTextAlignName, "Invalid textAlign name.") \
    X(1330, tgcInvalidLayerHeader, "Tesselgrid expected an tgLayerHeader object but an %s object was passed.") \
    X(1331, tgcInvalidBlockage, "Tesselgrid expected an tgBlockage object but an %s object was passed.") \
    X(1332, tgcPointsBlockageContainsCoincidentCollinearVertices, "Points for blockage contains coincident or collinear vertices.") \
    X(1333, tgcNumberPointsBlockageMustLeastThree, "Number of points for a blockage must be at least three.") \
    X(1334, tgcCannotCopyBlockageOwnedAnotherObjectDifferent, "Cannot copy a blockage that is owned by another object to a different design.") \
    X(1335, tgcAreaHaloSpecifiedTypeAlreadyExistsObject, "An area halo with the specified type already exists on this object.") \
    X(1336, tgcInvalidLayerNumberLayerBlockage, "Invalid layer number for layer blockage.") \
    X(1337, tgcInvalidBlockageTypeLayerBlockage, "Invalid blockage type for layer blockage.") \
    X(1338, tgcInvalidGuide, "Tesselgrid expected an tgGuide object but an %s object was passed.") \
    X(1339, tgcInternalErrorOccurredRouteOptimizer, "An internal error occurred in the Route Optimizer.") \
    X(1340, tgcThereShouldLeastOnePairHorizontalVertical, "There should be at least one pair of horizontal and vertical gCellPattern defined.") \
    X(1341, tgcInvalidGCellXIndexYIndex, "Invalid gCell xIndex or/and yIndex.") \
    X(1342, tgcInvalidModule, "Tesselgrid expected an tgModule object but an %s object was passed.") \
    X(1343, tgcModuleAlreadyExists, "Module %s already exists.") \
    X(1344, tgcModuleNotDerivedAnotherModule, "Module was not derived from another module.") \
    X(1345, tgcModuleNotDerivedSpecifiedModule, "Module was not derived from specified module.") \
    X(1346, tgcInvalidBlockDomainVisibilityName, "Invalid blockDomainVisibility name.") \
    X(1347, tgcTopBlockDesignAlreadyExists, "The top block in the design already exists.") \
    X(1348, tgcTopModuleDesignAlreadyExists, "The top module in the design already exists.") \
    X(1349, tgcCannotCreateTopModuleBlockSpecificDesign, "Cannot create the top module in a block specific design.") \
    X(1350, tgcCannotCreateTopBlockModuleSpecificDesign, "Cannot create the top block in a module specific design.") \
    X(1351, tgcTesselgridExpectedModuleInstanceObjectObjectPassed, "Tesselgrid expected a module instance object but a %s object was passed.") \
    X(1352, tgcTesselgridExpectedModuleInstanceDesignObjectObject, "Tesselgrid expected a module instance design object but a %s object was passed.") \
    X(1353, tgcTesselgridExpectedModuleInstanceModuleObjectObject, "Tesselgrid expected a module instance module object but a %s object was passed.") \
    X(1354, tgcTesselgridExpectedModuleInstHeaderDesignObjectObject, "Tesselgrid expected a module instHeader design object but a %s object was passed.") \
    X(1355, tgcTesselgridExpectedModuleInstHeaderModuleObjectObject, "Tesselgrid expected a module instHeader module object but a %s object was passed.") \
    X(1356, tgcTesselgridExpectedModuleNetObjectObjectPassed, "Tesselgrid expected a module net object but a %s object was passed.") \
    X(1357, tgcTesselgridExpectedModuleTermObjectObjectPassed, "Tesselgrid expected a module term object but a %s object was passed.") \
    X(1358, tgcTesselgridExpectedModuleInstTermObjectObjectPassed, "Tesselgrid expected a module instTerm object but a %s object was passed.") \
    X(1359, tgcTesselgridExpectedModuleBusNetDefObjectObjectPassed, "Tesselgrid expected a module busNetDef object but a %s object was passed.") \
    X(1360, tgcTesselgridExpectedModuleBusTermDefObjectObjectPassed, "Tesselgrid expected a module busTermDef object but a %s object was passed.") \
    X(1361, tgcTesselgridExpectedModuleVectorInstDefObjectObjectPassed, "Tesselgrid expected a module vectorInstDef object but a %s object was passed.") \
    X(1362, tgcTesselgridExpectedModuleConnectDefObjectObjectPassed, "Tesselgrid expected a module connectDef object but a %s object was passed.") \
    X(1363, tgcTesselgridExpectedModuleAssignmentObjectObjectPassed, "Tesselgrid expected a module assignment object but a %s object was passed.") \
    X(1364, tgcTesselgridExpectedOccurrenceDomainObjectObjectPassed, "Tesselgrid expected an occurrence domain object but a %s object was passed.") \
    X(1365, tgcTesselgridExpectedOccurrenceInstanceObjectObjectPassed, "Tesselgrid expected an occurrence instance object but a %s object was passed.") \
    X(1366, tgcTesselgridExpectedOccurrenceInstanceDesignObjectObject, "Tesselgrid expected an occurrence instance design object but a %s object was passed.") \
    X(1367, tgcTesselgridExpectedOccurrenceInstanceModuleObjectObject, "Tesselgrid expected an occurrence instance module object but a %s object was passed.") \
    X(1368, tgcTesselgridExpectedOccurrenceInstHeaderDesignObjectObject, "Tesselgrid expected an occurrence instHeader design object but a %s object was passed.") \
    X(1369, tgcTesselgridExpectedOccurrenceInstHeaderModuleObjectObject, "Tesselgrid expected an occurrence instHeader module object but a %s object was passed.") \
    X(1370, tgcTesselgridExpectedOccurrenceNetObjectObjectPassed, "Tesselgrid expected an occurrence net object but a %s object was passed.") \
    X(1371, tgcTesselgridExpectedOccurrenceTermObjectObjectPassed, "Tesselgrid expected an occurrence term object but a %s object was passed.") \
    X(1372, tgcTesselgridExpectedOccurrenceInstTermObjectObjectPassed, "Tesselgrid expected an occurrence instTerm object but a %s object was passed.") \
    X(1373, tgcTesselgridExpectedOccurrenceBusNetDefObjectObjectPassed, "Tesselgrid expected an occurrence busNetDef object but a %s object was passed.") \
    X(1374, tgcTesselgridExpectedOccurrenceBusTermDefObjectObjectPassed, "Tesselgrid expected an occurrence busTermDef object but a %s object was passed.") \
    X(1375, tgcTesselgridExpectedOccurrenceVectorInstDefObjectObjectPassed, "Tesselgrid expected an occurrence vectorInstDef object but a %s object was passed.") \
    X(1376, tgcTesselgridExpectedOccurrenceConnectDefObjectObjectPassed, "Tesselgrid expected an occurrence connectDef object but a %s object was passed.") \
    X(1377, tgcTesselgridExpectedOccurrenceAssignmentObjectObjectPassed, "Tesselgrid expected an occurrence assignment object but a %s object was passed.") \
    X(1378, tgcBusDefinitionModuleSpecific, "Bus definition is module specific.") \
    X(1379, tgcBusDefinitionBlockSpecific, "Bus definition is block specific.") \
    X(1380, tgcVectorInstanceDefinitionModuleSpecific, "Vector instance definition is module specific.") \
    X(1381, tgcVectorInstanceDefinitionBlockSpecific, "Vector instance definition is block specific.") \
    X(1382, tgcInstancesVectorInstanceDefinitionMustModuleInstances, "Instances for the vector instance definition must be module instances.") \
    X(1383, tgcInstancesVectorInstanceDefinitionMustDesignInstances, "Instances for the vector instance definition must be design instances.") \
    X(1384, tgcImplicitModuleSpecificNetNameAlreadyExists, "An implicit, module specific net with name '%s' already exists.") \
    X(1385, tgcImplicitBlockSpecificNetNameAlreadyExists, "An implicit, block specific net with name '%s' already exists.") \
    X(1386, tgcImplicitModuleSpecificTerminalNameAlreadyExists, "An implicit, module specific terminal with name '%s' already exists.") \
    X(1387, tgcImplicitBlockSpecificTerminalNameAlreadyExists, "An implicit, block specific terminal with name '%s' already exists.") \
    X(1388, tgcInvalidRowSpacingTypeName, "Invalid row spacing type name.") \
    X(1389, tgcInvalidCoreRowFlipTypeName, "Invalid core row flip type name.") \
    X(1390, tgcSiteDefinitionCoreBoxSpecNotFound, "Site definition for core box spec not found.") \
    X(1391, tgcInvalidCoreBoxSpecRowNumber, "Invalid core box spec row number.") \
    X(1392, tgcInvalidFlagsValueCollectionNetsModule, "Invalid flags value for the collection of nets in the module.") \
    X(1393, tgcInvalidFlagsValueCollectionTerminalsModule, "Invalid flags value for the collection of terminals in the module.") \
    X(1394, tgcInvalidFlagsValueCollectionNetsOccurrence, "Invalid flags value for the collection of nets in the occurrence.") \
    X(1395, tgcInvalidFlagsValueCollectionTerminalsOccurrence, "Invalid flags value for the collection of terminals in the occurrence.") \
    X(1396, tgcInvalidFlagsValueCollectionGroupsDesignName, "Invalid flags value for the collection of groups in the design by name.") \
    X(1397, tgcInvalidDensityValueBlockage, "Invalid density value for blockage.") \
    X(1398, tgcInvalidBlockageTypeDensity, "Invalid blockage type for density.") \
    X(1399, tgcInvalidOwnerTypeBlockage, "Invalid owner type for blockage.") \
    X(1400, tgcModulesNotSameDesign, "Modules are not in the same design.") \
    X(1401, tgcInvalidTopOccurrence, "Invalid top occurrence.") \
    X(1402, tgcOccurrenceMustSameDesignModuleOrderUniquified, "Occurrence must be in same design as its module in order to be uniquified.") \
    X(1403, tgcInvalidMarkerSeverityTypeName, "Invalid marker severity type name.") \
    X(1404, tgcInvalidHierarchicalBundleNetName, "Invalid hierarchical bundle net name.") \
    X(1405, tgcNetInstanceMustSameModuleCreateModule, "Net and instance must be in the same module to create a module instTerm.") \
    X(1406, tgcPseudoHierarchyDelimitersNotAllowedExplicitInstance, "Pseudo-hierarchy delimiters not allowed in explicit instance name '%s'.") \
    X(1407, tgcPseudoHierarchyDelimitersNotAllowedExplicitNet, "Pseudo-hierarchy delimiters not allowed in explicit net name '%s'.") \
    X(1408, tgcPseudoHierarchyDelimitersNotAllowedExplicitTerm, "Pseudo-hierarchy delimiters not allowed in explicit term name '%s'.") \
    X(1409, tgcCannotMoveDerivedBlockageObject, "Cannot move a derived blockage object.") \
    X(1410, tgcCannotCopyDerivedBlockageObjectDifferentDesign, "Cannot copy a derived blockage object to a different design.") \
    X(1411, tgcInvalidDomainReducedModelParasitics, "Invalid domain for reduced model parasitics.") \
    X(1412, tgcInvalidObjectTypeReducedModelParasitics, "Invalid object type for reduced model parasitics.") \
    X(1413, tgcDriverReceiverReducedModelShouldSameDomain, "Driver and receiver of a reduced model should be in the same domain.") \
    X(1414, tgcParasiticNetworkObjectShouldSameDomain, "Parasitic network and object should be in the same domain.") \
    X(1415, tgcDeviceNetShouldSameDomain, "Device and net should be in the same domain.") \
    X(1416, tgcParasiticNetworkConnObjectShouldSameDomain, "Parasitic network and conn object should be in the same domain.") \
    X(1417, tgcNodeConnObjectShouldSameDomain, "Node and conn object should be in the same domain.") \
    X(1418, tgcObjectAlreadyAddedMarker, "Object already added to marker.") \
    X(1419, tgcNetMoveTerminalMustSameDesign, "The net to move the terminal to must be in the same design.") \
    X(1420, tgcSpecifiedNetEquivalentNetMustSameDesign, "The specified net and equivalent net must be in the same design.") \
    X(1421, tgcInvalidMasterDesignModuleEmbedding, "Invalid master design for module embedding.") \
    X(1422, tgcDesignAlreadyExists, "Design %s/%s/%s already exists.") \
    X(1423, tgcInvalidVia, "Tesselgrid expected an tgVia object but an %s object was passed.") \
    X(1424, tgcCannotAddViaNetNotBitNet, "Cannot add a via to a net that is not a bitNet.") \
    X(1425, tgcInvalidSegStyleName, "Invalid segStyle name.") \
    X(1426, tgcInvalidBeginExtensionValueSegStyleExtendTruncate, "Invalid begin extension value for a segStyle with extend or truncate end style.") \
    X(1427, tgcInvalidEndExtensionValueSegStyleExtendTruncate, "Invalid end extension value for a segStyle with extend or truncate end style.") \
    X(1428, tgcBeginEndPointsDoNotSpecifyHorizontal, "Begin and end points do not specify a horizontal, vertical, or diagonal pathSeg.") \
    X(1429, tgcTransformAnglePathSegMustMultiplePi2, "The transform angle for a pathSeg must be a multiple of Pi/2.") \
    X(1430, tgcCannotSetOwnerBlockagePushedDown, "Cannot set owner for blockage that has been pushed down.") \
    X(1431, tgcCannotPushDownBlockageOwnedObject, "Cannot push down blockage that is owned by an object.") \
    X(1432, tgcInvalidRef, "Tesselgrid expected an tgRef object but an %s object was passed.") \
    X(1433, tgcInvalidRefHeader, "Tesselgrid expected an tgRefHeader object but an %s object was passed.") \
    X(1434, tgcCannotModifyReferenceObjectImplicitlyCreated, "Cannot modify a reference object that was implicitly created.") \
    X(1435, tgcTesselgridExpectedTgOccShapeObjectObjectPassed, "Tesselgrid expected an tgOccShape object but %s object was passed.") \
    X(1436, tgcInvalidViaDirectionTypeNameSpecified, "Invalid via direction type name specified.") \
    X(1437, tgcParametersSuppliedCreatingCustomViaWhileCustomViaDefSpecifies, "Parameters supplied for creating customVia while customViaDef specifies a non-pcell master.") \
    X(1438, tgcParametersSuppliedCreatingInstanceNonPcellMaster, "Parameters supplied for creating an instance with a non-pcell master.") \
    X(1439, tgcFiguresBelongRouteCannotRemovedNet, "Figures that belong to a route cannot be removed from a net.") \
    X(1440, tgcFiguresBelongRouteCannotAddedNet, "Figures that belong to a route cannot be added to a net.") \
    X(1441, tgcFiguresBelongPinCannotAddedNet, "Figures that belong to a pin cannot be added to a net.") \
    X(1442, tgcInstancesCannotAddedNet, "Instances cannot be added to a net.") \
    X(1443, tgcFiguresBelongRouteCannotAddedPin, "Figures that belong to a route cannot be added to a pin.") \
    X(1444, tgcFiguresBelongNetCannotAddedPin, "Figures that belong to a net cannot be added to a pin.") \
    X(1445, tgcFiguresBelongPinCannotAddedRoute, "Figures that belong to a pin cannot be added to a route.") \
    X(1446, tgcFiguresAddedRouteNeedSameBlockRoute, "Figures to be added to a route need to be in the same block as the route.") \
    X(1447, tgcFiguresActRouteConnectingObjectsCannotPart, "Figures that act as route connecting objects cannot be part of a route.") \
    X(1448, tgcRouteNetDifferentThanNetObjectBeing, "Route has net which different than the net of the object being added to it.") \
    X(1449, tgcAttemptAddSameFigureAgainRoute, "Attempt to add same figure again to the route.") \
    X(1450, tgcSpecifiedPinFigureMustSameBlock, "The specified pin and figure must be in the same block.") \
    X(1451, tgcInvalidStdViaMaster, "Invalid stdVia master.") \
    X(1452, tgcAttemptGenerateOccurrenceShapeInvalidHierPath, "Attempt to generate occurrence shape with invalid hierPath.") \
    X(1453, tgcUnableLockDatabaseFile, "Unable to lock database file for %s/%s/%s.") \
    X(1454, tgcCannotFindDefaultNetPerSpecifiedInherited, "Cannot find default net as per the specified inherited connections specification.") \
    X(1455, tgcCannotFindNetPerSpecifiedInheritedConnections, "Cannot find net as per the specified inherited connections specification.") \
    X(1456, tgcCannotCreateBlockageInstanceImplicitlyCreated, "Cannot create blockage with an instance that was implicitly created.") \
    X(1457, tgcCannotSetOwnerBlockageInstanceImplicitlyCreated, "Cannot set owner of a blockage to an instance that was implicitly created.") \
    X(1458, tgcCannotObtainReadAccessLibraryAccessDesign, "Cannot obtain read access for library %s to access design database.") \
    X(1459, tgcCannotObtainWriteAccessLibraryAccessDesign, "Cannot obtain write access for library %s to access design database.") \
    X(1460, tgcCannotObtainWriteAccessLibraryAccessDesign1460, "Cannot obtain write access for library %s to access design database: library has read access.") \
    X(1461, tgcCannotObtainReadTransactionLibraryAccessParasitics, "Cannot obtain read transaction for library %s to access parasitics data.") \
    X(1462, tgcCannotObtainWriteTransactionLibraryAccessParasitics, "Cannot obtain write transaction for library %s to access parasitics data.") \
    X(1463, tgcCannotObtainWriteTransactionLibraryAccessParasitics1463, "Cannot obtain write transaction for library %s to access parasitics data: library has read transaction.") \
    X(1464, tgcPartitionNameAlreadyExists, "Partition with name '%s' already exists.") \
    X(1465, tgcAttemptAccessPartiallyLoadedParasiticNetworkFailed, "Attempt to access partially loaded parasitic network failed.") \
    X(1466, tgcCustomEndStyleCannotSpecifiedWithoutCustom, "Custom end style cannot be specified without custom extensions.") \
    X(1467, tgcWidthSpecifiedSegStyleMustEvenNumber, "The width specified for segStyle must be an even number.") \
    X(1468, tgcCustomEndStyleCannotUsedBeginEndStyle, "Custom end style cannot be used as the begin endStyle without custom extensions.") \
    X(1469, tgcOnlyCustomEndStyleAcceptableEndEndStyle, "Only custom endStyle is acceptable as the end endStyle.") \
    X(1470, tgcCustomEndStyleCannotUsedEndEndStyle, "Custom end style cannot be used as the end endStyle without custom extensions.") \
    X(1471, tgcOnlyCustomEndStyleAcceptableBeginEndStyle, "Only custom endStyle is acceptable as the begin endStyle.") \
    X(1472, tgcOnlyCustomEndStylesAcceptableBothBeginEnd, "Only custom endStyles are acceptable for both begin and end endStyles.") \
    X(1473, tgcCannotChangeSegStyleWidthIfBothEndStyles, "Cannot change segStyle width if both endStyles are custom.") \
    X(1474, tgcUndoNotEnabledProperly, "Undo is not enabled properly.") \
    X(1475, tgcRegionQueryPlugInAlreadyInitialized, "Region query plugIn already initialized.") \
    X(1476, tgcRegionQueryPlugInNotInitialized, "Region query plugIn is not initialized.") \
    X(1477, tgcRegionQueryFailGetPlugInBecause, "Region query fail to get plugIn '%s' because %s.") \
    X(1478, tgcInvalidDesign1478, "Tesselgrid expected an tgDesign object but an %s object was passed.") \
    X(1479, tgcRowNeedsLeastOneSite, "A row needs to have at least one site.") \
    X(1480, tgcSinceDetachingModuleNotUndoableRequiredUndo, "Since detaching a module is not undoable, it is required that undo be disabled for the design.") \
    X(1481, tgcSinceDestroyingOccurrenceNotUndoableRequiredUndo, "Since destroying an occurrence is not undoable, it is required that undo be disabled for the design.") \
    X(1482, tgcDriverAnalysisPointMustSameDesignCreateReducedModel, "Driver and analysisPoint must be in the same design to create a reducedModel.") \
    X(1483, tgcReceiverDriverReducedModelMustSameDesign, "Receiver and driver of a reducedModel must be in the same design.") \
    X(1484, tgcTgcInvalidNodeIDNotValidUserSpecifiedIDNode, "tgcInvalidNodeID is not a valid user-specified ID for a node.") \
    X(1485, tgcTgcInvalidDeviceIDNotValidUserSpecifiedIDDevice, "tgcInvalidDeviceID is not a valid user-specified ID for a device.") \
    X(1486, tgcDesignSpecifiedMoveCopyNoTopBlock, "The design specified for move/copy has no top block.") \
    X(1487, tgcHigherLevelNodeMustIdDevicesConnecting, "Higher level node must have an id for devices connecting between partitions.") \
    X(1488, tgcHigherLevelInductorMustIdMutualsConnecting, "Higher level inductor must have an id for mutuals connecting between partitions.") \
    X(1489, tgcNodesMustHierarchicallyRelatedPartitions, "Nodes must be in hierarchically related partitions.") \
    X(1490, tgcInductorsMustHierarchicallyRelatedPartitions, "Inductors must be in hierarchically related partitions.") \
    X(1491, tgcViaDefDoesNotBelongTechDBTech, "The viaDef does not belong to the tech DB  in the tech graph associated with the design.") \
    X(1492, tgcSiteDefDoesNotBelongTechDBTech, "The siteDef does not belong to the tech DB in the tech graph associated with the design.") \
    X(1493, tgcCannotBindReferencesMasterWhenDesignBeing, "Cannot bind a reference's master when the design is being purged.") \
    X(1494, tgcScriptEngineLinkNameAlreadyExists, "Script Engine Link with name '%s' already exists.") \
    X(1495, tgcPcellEvaluatorNotFound, "Pcell evaluator '%s' not found: %s.") \
    X(1496, tgcCannotCopyPcellInstanceWhenSuperMasterNot, "Cannot copy pcell instance when superMaster is not found.") \
    X(1497, tgcCannotMovePcellInstanceWhenSuperMasterNot, "Cannot move pcell instance when superMaster is not found.") \
    X(1498, tgcCannotSetConnectionStatusImplicitNet, "Cannot set the connection status of an implicit net.") \
    X(1499, tgcCannotSetOriginalNetImplicitNet, "Cannot set the original net for an implicit net.") \
    X(1500, tgcImplicitNetCannotOriginalNetAnotherNet, "An implicit net cannot be the original net for another net.") \
    X(1501, tgcCannotSetVoltageImplicitNet, "Cannot set the voltage on an implicit net") \
    X(1502, tgcCannotSetRoutePatternImplicitNet, "Cannot set the route pattern on an implicit net.") \
    X(1503, tgcCannotShieldImplicitNet, "Cannot shield an implicit net.") \
    X(1504, tgcImplicitNetCannotShieldAnotherNet, "An implicit net cannot shield another net.") \
    X(1505, tgcCannotChangeBusNetBaseNameDueConflictExisting, "Cannot change the busNet baseName due to conflict with existing member terminals.") \
    X(1506, tgcCannotChangeBusNetBaseNameDueConflictExisting1506, "Cannot change the busNet baseName due to conflict with existing member instTerms.") \
    X(1507, tgcCannotChangeBusNetRangeDueConflictExisting, "Cannot change the busNet range due to conflict with existing member terminals or instTerms.") \
    X(1508, tgcCannotRenameBusNetBecauseImplicitNetName, "Cannot rename busNet because an implicit net with that name and range already exists.") \
    X(1509, tgcCannotRenameBusTermBecauseImplicitTerminalName, "Cannot rename busTerm because an implicit terminal with that name and range already exists.") \
    X(1510, tgcCannotCreateBlockNotVisibleModuleDomain, "Cannot create a block that is not visible in the module domain if the design includes a module.") \
    X(1511, tgcOnlyBitTermInstTermScanChainInstCanStartStop, "Only a BitTerm, InstTerm or ScanChainInst can be start/stop object for a ScanChain object.") \
    X(1512, tgcInvalidInstTermBitIndex, "Invalid instTerm bit index.") \
    X(1513, tgcCannotCreateInstTermBecauseBitNetsDon, "Cannot create instTerm because bit nets don't match across repeated member entries.") \
    X(1514, tgcEmptyNamesNotValidNets, "Empty names not valid for nets.") \
    X(1515, tgcEmptyNamesNotValidTerminals, "Empty names not valid for terminals.") \
    X(1516, tgcCannotHideInstTermImplicitlyCreated, "Cannot hide an instTerm that was implicitly created.") \
    X(1517, tgcCannotHideInstTermDoesNotExistModule, "Cannot hide an instTerm that does not exist in the module domain.") \
    X(1518, tgcCannotDeleteTerminalImplicitlyCreated, "Cannot delete a terminal that was implicitly created.") \
    X(1519, tgcNodeConnObjectMustSameEquivalentNets, "Node and conn object must be on the same or equivalent nets.") \
    X(1520, tgcCannotChangeUndoModelWhileUndoEnabled, "Cannot change undo model while undo is enabled on this design.") \
    X(1521, tgcCannotUnsetCheckpointWhenCheckpointUndoRecords, "Cannot unset a checkpoint when the checkpoint has undo records.") \
    X(1522, tgcCannotUndoNoCheckpointSetWhenDesign, "Cannot undo with no checkpoint set when this design is in postCheckPoint undo model.") \
    X(1523, tgcCannotBatchCreateInstTermsInstanceExistingInstTerms, "Cannot batch create instTerms on instance with existing instTerms.") \
    X(1524, tgcInvalidGlobalNet, "Invalid global net.") \
    X(1525, tgcInvalidFigGroup, "Tesselgrid expected an tgFigGroup object but an %s object was passed.") \
    X(1526, tgcInvalidFigGroupStatusTypeName, "Invalid figGroupStatusType name.") \
    X(1527, tgcFigAlreadyBelongsFigGroup, "Fig already belongs to a figGroup.") \
    X(1528, tgcFigGroupNameAlreadyExists, "FigGroup with name '%s' already exists.") \
    X(1529, tgcAttemptMoveFigGroupMembersUnorderedTypeFigGroup, "Attempt to move figGroup members for unordered type figGroup.") \
    X(1530, tgcSpecifiedFigGroupMembersMustSameFigGroup, "The specified figGroup members must be in the same figGroup.") \
    X(1531, tgcSpecifiedFigGroupMembersMustSameDatabase, "The specified figGroup members must be in the same database.") \
    X(1532, tgcAttemptCreateCircularFigGroupMembershipRelation, "Attempt to create a circular figGroup membership relation.") \
    X(1533, tgcConstraintGroupDoesNotBelongTechDB, "The constraint group does not belong to the tech DB associated with the design.") \
    X(1534, tgcCannotReferBuiltTechConstraintGroup, "Cannot refer to a built-in tech constraint group.") \
    X(1535, tgcCannotReferDefaultTechConstraintGroupTech, "Cannot refer to a default tech constraint group in a tech DB not associated with the design.") \
    X(1536, tgcCannotCopyViaDifferentDesignSoWill, "Cannot copy a via to a different design so that it will bind to a different viaDef as a result.") \
    X(1537, tgcCannotMoveViaDifferentDesignSoWill, "Cannot move a via to a different design so that it will bind to a different viaDef as a result.") \
    X(1538, tgcCannotCopyRowDifferentDesignSoWill, "Cannot copy a row to a different design so that it will bind to a different siteDef as a result.") \
    X(1539, tgcCannotMoveRowDifferentDesignSoWill, "Cannot move a row to a different design so that it will bind to a different siteDef as a result.") \
    X(1540, tgcConflictingSiteDefsNameTechSAssociatedDesign, "Conflicting siteDefs of the name %s in the tech(s) associated with the design.") \
    X(1541, tgcConflictingViaDefsNameTechSAssociatedDesign, "Conflicting viaDefs of the name %s in the tech(s) associated with the design.") \
    X(1542, tgcConflictingOpPointsNameTechSAssociatedDesign, "Conflicting opPoints of the name %s in the tech(s) associated with the design.") \
    X(1543, tgcTextPlugAlreadyInitialized, "A text plug-in is already initialized.") \
    X(1544, tgcFailedGetTextPlugInBecause, "Failed to get text plugIn '%s' because %s.") \
    X(1545, tgcFailedInitializeTextPlugInBecause, "Failed to initialize text plugIn because %s.") \
    X(1546, tgcCannotUnsetGlobalStateNetTopModule, "Cannot unset the global state of net in the top module of the design.") \
    X(1547, tgcSpecifiedTerminalNoMustJoinTerminals, "Specified terminal has no mustJoin terminals.") \
    X(1548, tgcTesselgridExpectedTgFigGroupMemObjectObjectPassed, "Tesselgrid expected an tgFigGroupMem object but a %s object was passed.") \
    X(1549, tgcTesselgridExpectedTgFigObjectObjectPassed, "Tesselgrid expected an tgFig object but a %s object was passed.") \
    X(1550, tgcTesselgridExpectedTgBlockObjectObjectPassed, "Tesselgrid expected an tgBlock object but a %s object was passed.") \
    X(1551, tgcCannotUniquifyWhenUndoEnabledDesign, "Cannot uniquify when undo is enabled on this design.") \
    X(1552, tgcCannotUnboundViaDesignUsesDifferentTech, "Cannot %s unbound via to design which uses different tech database.") \
    X(1553, tgcCannotUnboundRowDesignUsesDifferentTech, "Cannot %s unbound row to design which uses different tech database.") \
    X(1554, tgcContainsInconsistentMustJoinTerminalDataCannotRepaired, "%s/%s/%s contains inconsistent mustJoin terminal data and cannot be repaired.") \
    X(1555, tgcContainsInconsistentSupplySensitivityTerminalDataCannotRepaired, "%s/%s/%s contains inconsistent supplySensitivity terminal data and cannot be repaired.") \
    X(1556, tgcContainsInconsistentGroundSensitivityTerminalDataCannotRepaired, "%s/%s/%s contains inconsistent groundSensitivity terminal data and cannot be repaired.") \
    X(1557, tgcInvalidFlagsValueCollectionGroupsDesignGroup, "Invalid flags value for the collection of groups in the design by group def.") \
    X(1558, tgcCannotUseTgAnyTgNoPurposesOperation, "Cannot use the 'tgAny' and 'tgNo' purposes for this operation.") \
    X(1559, tgcInvalidPinTypeName, "Invalid pinType name: %s.") \
    X(1560, tgcBlockageSpacingEffectiveWidthAttributesMutuallyExclusive, "Blockage spacing and effectiveWidth attributes are mutually exclusive.") \
    X(1561, tgcCannotReadNonSubMasterDesignGivenFile, "Cannot read a non subMaster design from the given file.") \
    X(1562, tgcCannotReadSubMasterDesignFileNULLNot, "Cannot read subMaster design from a file %s which is NULL or is not open.") \
    X(1563, tgcCannotAppendNonSubMasterDesignGivenFile, "Cannot append a non subMaster design to the given file.") \
    X(1564, tgcCannotAppendSubMasterDesignFileNULLNot, "Cannot append subMaster design to a file %s which is NULL or is not open.") \
    X(1565, tgcCannotAppendSubMasterDesignFileNotOpened, "Cannot append subMaster design to a file %s which is not opened in writable mode.") \
    X(1566, tgcParamsStoredSubMasterCacheDoesNotMatch, "The params stored in the subMaster cache does not match with the params specified at subMaster evaluation.") \
    X(1567, tgcInvalidMaskRangeLayerRangeBlockage, "Invalid mask range for layer range blockage.") \
    X(1568, tgcCannotDetachTopModuleDesign, "Cannot detach the top module of the design.") \
    X(1569, tgcContainsInconsistentSteinerBeginEndConnCannotRepaired, "%s/%s/%s contains inconsistent steiner begin/endConn and cannot be repaired.") \
    X(1570, tgcCannotCreateBecauseCustomViaHeaderExistsSameName, "Cannot create %s because a customViaHeader exists with the same name as the specified stdViaDef.") \
    X(1571, tgcCannotCreateBecauseStdViaHeaderExistsSameName, "Cannot create %s because a stdViaHeader exists with the same name as the specified customViaDef.") \
    X(1572, tgcCannotSaveDesignBecauseViewTypeDoesNot, "Cannot save design into %s/%s/%s because its viewType '%s' does not match the already existing destination cellView type '%s'.") \
    X(1573, tgcInstTermAlreadyScanChainInst, "%sInstTerm is already in a ScanChainInst.") \
    X(1574, tgcInInstTermOutInstTermNotSameInstance, "InInstTerm and outInstTerm are not on the same instance.") \
    X(1575, tgcAngleRotationPRBoundaryCoreBoxSpecIOBox, "Angle of rotation of a PRBoundary with a core box spec or IOBox must be a multiple of 90 degrees.") \
    X(1576, tgcDesignCellViewNoLongerExists, "Design cellView %s/%s/%s no longer exists.") \
    X(1577, tgcImplicitlyCreatedTgTermsCannotHidden, "Implicitly created tgTerms cannot be hidden.") \
    X(1578, tgcTgTermsDoNotExistModuleDomainCannot, "tgTerms that do not exist in the module domain cannot be hidden.") \
    X(1579, tgcBlockOverridesCannotCreatedDesignNotScalarized, "Block overrides cannot be created on a design that is not scalarized.") \
    X(1580, tgcBlockOverridesCannotCreatedNetNotSigType, "Block overrides cannot be created on a net that is not a sigType of 'power', 'ground', 'tieoff', 'tieHi' or 'tieLo'.") \
    X(1581, tgcOverridingTermNameAlreadyExistsDesign, "An overriding term with this name already exists in this design.") \
    X(1582, tgcTgTermOverriddenCannotDestroyed, "An tgTerm that is overridden cannot be destroyed.") \
    X(1583, tgcTgTermOverriddenCannotEdited, "An tgTerm that is overridden cannot be edited.") \
    X(1584, tgcTgTermOverriddenCannotRenamed, "An tgTerm that is overridden cannot be renamed.") \
    X(1585, tgcDomainArgumentTypeCannotProcessedFunction, "A domain argument of this type cannot be processed for this function.") \
    X(1586, tgcNetOwnsHiddenTermCannotDestroyed, "A net that owns a hidden term cannot be destroyed.") \
    X(1587, tgcNetOwnsHiddenTermCannotEdited, "A net that owns a hidden term cannot be edited.") \
    X(1588, tgcMustSpecifyTgcNetIterAllTgcNetIterSingleBitTgcNetIterBundlePartFilter, "Must specify tgcNetIterAll, tgcNetIterSingleBit, or tgcNetIterBundle as part of the filter flag.") \
    X(1589, tgcRecoverFileDoesNotExistDisk, "The %s recover file for %s/%s/%s does not exist on disk.") \
    X(1590, tgcCannotOpenRecoverFileBecauseDatabaseAlready, "Cannot open the %s recover file for %s/%s/%s because the database is already open in memory.") \
    X(1591, tgcPhysicalOnlyTermCannotConnectNetLocated, "A physical-only term cannot connect to a net located in a different occurrence.") \
    X(1592, tgcPhysicalOnlyInstTermCannotConnectNetLocated, "A physical-only instTerm cannot connect to a net located in a different occurrence.") \
    X(1593, tgcTesselgridExpectsRegularHeaderSubHeaderInstead, "Tesselgrid expects a regular header or a sub header, but instead a super header is specified.") \
    X(1594, tgcInstancesHierarchyDifferentPropertySetsMatchParameters, "Instances in the hierarchy have different property sets that match the parameters of the super master.") \
    X(1595, tgcPointsResultingTransformInvalid, "The points resulting from the transform are invalid.") \
    X(1596, tgcBoundingBoxResultingTransformInvalid, "The bounding-box resulting from the transform is invalid.") \
    X(1597, tgcMarkerNotSpecifiedObject, "This marker is not on the specified object.") \
    X(1598, tgcPathPortionHierarchicalNameDoesNotExist, "Path portion of hierarchical name does not exist.") \
    X(1599, tgcPathPortionHierarchicalNameCrossesDesignBoundary, "Path portion of hierarchical name crosses design boundary.") \
    X(1600, tgcPathPortionHierarchicalNameDoesNotMatch, "Path portion of hierarchical name does not match the path of the net.") \
    X(1601, tgcPathPortionsBundleNetMemberssHierarchicalNames, "Path portions of bundle net members's hierarchical names are different.") \
    X(1602, tgcCannotChangeNameGlobalNetSpansMultiple, "Cannot change the name of a global net that spans multiple occurrences in the hierarchy.") \
    X(1603, tgcCannotMinimizeDiskOpenDesignCloseDesign, "Cannot minimize disk on an open design. Close the design then call minimizeDisk API.") \
    X(1604, tgcCannotMinimizeDiskDesignContainsParasiticDatabase, "Cannot minimize disk; the design contains parasitic database.") \
    X(1605, tgcImproperEdgeNamesParameterSuppliedTgBoundary, "Improper edgeNames parameter supplied for tgBoundary.") \
    X(1606, tgcTesselgridExpectedInstNetTermInstTermAssignment, "Tesselgrid expected an inst, net, term, instTerm, assignment object or a design but an %s object was passed.") \
    X(1607, tgcOnlyPreCheckPointPostCheckPointUndoModelAllowed, "Only preCheckPoint or postCheckPoint undo model is allowed.") \
    X(1608, tgcCannotEmbedDesignBecauseModuleNameConflicts, "Cannot embed design because the module name %s conflicts with the name of a module in the destination design.") \
    X(1609, tgcCannotModifyImplicitlyEquivalentNet, "Cannot modify an implicitly equivalent net.") \
    X(1610, tgcInvalidFlagBitCombinationSpecifiedCollectionEquivalent, "Invalid flag bit combination specified for the collection of equivalent nets.") \
    X(1611, tgcCannotCreateBundleTermBecauseBitNets, "Cannot create bundle term '%s' because bit nets don't match across repeated member entries.") \
    X(1612, tgcCannotSetGlobalAttributeNetImplicitlyCreated, "Cannot set the global attribute on a net that was implicitly created.") \
    X(1613, tgcCannotSetSigTypeAttributeNetImplicitlyCreated, "Cannot set the sigType attribute on a net that was implicitly created.") \
    X(1614, tgcCannotSetPriorityValueNetImplicitlyCreated, "Cannot set the priority value on a net that was implicitly created.") \
    X(1615, tgcCannotSetSourceNetImplicitlyCreated, "Cannot set the source on a net that was implicitly created.") \
    X(1616, tgcCannotTransferNetNetImplicitlyCreated, "Cannot transfer a net to a net that was implicitly created.") \
    X(1617, tgcCannotMergeNetNetImplicitlyCreated, "Cannot merge a net to a net that was implicitly created.") \
    X(1618, tgcCannotModifyTerminalImplicitlyCreated, "Cannot modify a terminal that was implicitly created.") \
    X(1619, tgcCannotSetSensitivityTerminalImplicitlyCreated, "Cannot set sensitivity on a terminal that was implicitly created.") \
    X(1620, tgcCannotSetPinConnectionMethodTerminalImplicitly, "Cannot set the pin connection method on a terminal that was implicitly created.") \
    X(1621, tgcCannotSetNameNetMemberBusNet, "Cannot set the name of a net that is a member of a bus net.") \
    X(1622, tgcCannotSetNameTermMemberBusTerm, "Cannot set the name of a term that is a member of a bus term.") \
    X(1623, tgcCannotDestroyOverriddenModuleInstTerm, "Cannot destroy an overridden module instTerm.") \
    X(1624, tgcCannotEditOverriddenModuleInstTerm, "Cannot edit an overridden module instTerm.") \
    X(1625, tgcAttemptDesignBeingPurged, "Attempt to %s a design that is being purged.") \
    X(1626, tgcCannotCreateParasiticDataPcellDesign, "Cannot create parasitic data on a pcell design.") \
    X(1627, tgcCannotDefinePcellMasterDesignContainsParasitic, "Cannot define as pcell master a design that contains parasitic data.") \
    X(1628, tgcNetOwnsHiddenOverridingInstTermTermMust, "A net that owns a hidden or overriding instTerm or term must have a sigType that is equivalent to either power or ground.") \
    X(1629, tgcTermAlreadyExistsModuleDomain, "Term %s already exists in the module domain.") \
    X(1630, tgcInstTermAlreadyExistsModuleDomain, "InstTerm already exists in the module domain.") \
    X(1631, tgcCannotCreateReferenceBecauseWouldResultRecursive, "Cannot create reference of %s/%s/%s because it would result in a recursive reference.") \
    X(1632, tgcCannotSaveDesignBecauseWouldResultRecursive, "Cannot save the design to %s/%s/%s because it would result in a recursive reference.") \
    X(1633, tgcCannotDestroyNetHiddenInstTerm, "Cannot destroy a net that has a hidden instTerm.") \
    X(1634, tgcCannotModifyNetHiddenInstTerm, "Cannot modify a net that has a hidden instTerm.") \
    X(1635, tgcCannotDestroyModuleNetOverriddenTerm, "Cannot destroy a module net that has an overridden term.") \
    X(1636, tgcCannotModifyModuleNetOverriddenTerm, "Cannot modify a module net that has an overridden term.") \
    X(1637, tgcCannotDestroyModuleNetOverriddenInstTerm, "Cannot destroy a module net that has an overridden instTerm.") \
    X(1638, tgcCannotModifyModuleNetOverriddenInstTerm, "Cannot modify a module net that has an overridden instTerm.") \
    X(1639, tgcCannotModifyNetHiddenConnectivity, "Cannot modify a net that has hidden connectivity.") \
    X(1640, tgcDiskDatabaseFileDesignNotCompressedDoes, "On-disk database file for design %s/%s/%s is not compressed or does not exist.") \
    X(1641, tgcInvalidNodeConnectionDetectedContainingParasiticNetwork, "Invalid node connection detected. Its containing parasitic network has been deleted.") \
    X(1642, tgcCannotCreateScratchDesignInstanceRegularDesign, "Cannot create a scratch design instance in a regular design.") \
    X(1643, tgcCannotMoveScratchDesignInstanceRegularDesign, "Cannot move a scratch design instance to a regular design.") \
    X(1644, tgcCannotCopyScratchDesignInstanceRegularDesign, "Cannot copy a scratch design instance to a regular design.") \
    X(1645, tgcScratchDesignInstanceRegularDesignInstanceDesign, "Scratch design instance and regular design instance of a design cannot coexist in a scratch design.") \
    X(1646, tgcCannotSaveDesignScratchDesignInstances, "Cannot save a design with scratch design instances.") \
    X(1647, tgcInvalidFlagsValueCollectionOpenDesignsSession, "Invalid flags value for the collection of open designs in a session.") \
    X(1648, tgcScratchDesignsCanOnlyReopenedWriteAppend, "Scratch designs can only be reopened in write or append mode.") \
    X(1649, tgcCannotReopenScratchDesignRegularDesignSince, "Cannot reopen scratch design as regular design since the regular design already exists either on-disk or in-memory.") \
    X(1650, tgcCannotReopenScratchDesignWriteAppendMode, "Cannot reopen a scratch design in write or append mode since the design contains instances of a scratch design.") \
    X(1651, tgcCannotEmbedModuleWhoseHierarchyInstanceScratch, "Cannot embed a module whose hierarchy has an instance of a scratch design.") \
    X(1652, tgcCannotDetachModuleWhoseHierarchyInstanceScratch, "Cannot detach a module whose hierarchy has an instance of a scratch design.") \
    X(1653, tgcCannotCreateParasiticNetworkScratchDesign, "Cannot create a parasitic network in a scratch design.") \
    X(1654, tgcCannotCreateInstanceMasterSameLibCell, "Cannot create an instance of a master with the same lib, cell, view as the instantiating scratch design.") \
    X(1655, tgcCannotSetMasterDesignInstanceInstHeaderDesign, "Cannot set master of a %s design instance/instHeader to a %s design.") \
    X(1656, tgcNetSpecifiedNetNotSameModule, "The net and the specified net are not in same module.") \
    X(1657, tgcCannotCreateCouplingCapacitorCouplesConnInstTerm, "Cannot create a coupling capacitor that couples a conn (instTerm) which is not connected to a net.") \
    X(1658, tgcPcellDefineSuperMasterFailed, "Pcell defineSuperMaster failed.") \
    X(1659, tgcAttemptCloseDesignBeingPurged, "Attempt to close a design that is being purged.") \
    X(1660, tgcFailedGetTextBoundingBoxTextPlug, "Failed to get the text bounding box from the text plug-in.") \
    X(1661, tgcCannotSaveDesignBecauseChangesDiskFile, "Cannot save design %s/%s/%s because changes to its on-disk file have compromised what has been read into memory.") \
    X(1662, tgcCannotRenameScalarNetBecauseImplicitNetName, "Cannot rename scalarNet because an implicit net with that name already exists.") \
    X(1663, tgcCannotRenameScalarTermBecauseImplicitTerminalName, "Cannot rename scalarTerm because an implicit terminal with that name already exists.") \
    X(1664, tgcDesignMsgsUpperBound, "tgDesignMsgs upper bound")
// clang-format on

enum tgDesignMsgIds {
#define TG_DESIGN_MSG_ENUM(id, name, text) name = id,
    TG_DESIGN_MSG_TABLE(TG_DESIGN_MSG_ENUM)
#undef TG_DESIGN_MSG_ENUM
};

// The first identifier of the table and the number of its entries (the end
// marker included).
constexpr tgUInt4 tgDesignMsgsFirst = tgcInvalidDesign;
constexpr tgUInt4 tgDesignMsgsCount = tgcDesignMsgsUpperBound - tgDesignMsgsFirst + 1;

// The table, indexed by identifier minus 1000; made when the library loads
// (and on first use, for errors raised while other libraries load).
const tgString* tgDesignMsgs();

// The format of an identifier; one outside the table gives the base
// library's text naming the unknown identifier instead of reading past the
// table.
const tgString& tgGetDesignMsg(tgUInt4 msgId);

}  // namespace Tesselgrid_4
