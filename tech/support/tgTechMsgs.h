// The technology message table: identifier, enumeration member and
// printf-style format of every message of libtgTech, in identifier order.
// The enumeration and the text table are both built from this one list;
// the last entry is the table's end marker and is never raised.
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// clang-format off
#define TG_TECH_MSG_TABLE(X) \
    X(2000, tgcInvalidTech, "Invalid tech.") \
    X(2001, tgcNotTechDatabase, "Database is not a technology database.") \
    X(2002, tgcTechLibNotFound, "Library not found.") \
    X(2003, tgcSaveReadOnlyTech, "Attempt to save a read-only technology database.") \
    X(2004, tgcTechAlreadyExists, "Attempt to create a tech which already exists.") \
    X(2005, tgcOpenTechBeingPurged, "Attempt to open a technology database that is being purged.") \
    X(2006, tgcCannotFindLibraryTech, "Tech database for library %s not found.") \
    X(2007, tgcInvalidUserUnitsTypeName, "Invalid userUnitsType name.") \
    X(2008, tgcInvalidClearanceMeasureTypeName, "Invalid clearanceMeasure name.") \
    X(2009, tgcInvalidDBUPerUU, "Invalid DBU per user-unit specified: '%d'.") \
    X(2010, tgcInvalidTechViewType, "Invalid viewType %s not supported for tech data access.") \
    X(2011, tgcCannotLockTech, "Unable to lock tech database for library %s.") \
    X(2012, tgcInvalidLayer, "Tesselgrid expected an tgLayer object but an %s object was passed.") \
    X(2013, tgcLayerNumberExists, "Layer number %d already exists.") \
    X(2014, tgcLayerNameExists, "Layer with name '%s' already exists.") \
    X(2015, tgcLayerDerivationExists, "Derived layer '%s' '%s' '%s' already exists.") \
    X(2016, tgcLayersNotInSameTech, "Layer1 and layer2 must be in the same tech database.") \
    X(2017, tgcInvalidMaterialName, "Invalid material name.") \
    X(2018, tgcInvalidPrefRoutingDirName, "Invalid preferred routing direction name.") \
    X(2019, tgcInvalidLayerOpName, "Invalid layerOp name.") \
    X(2020, tgcInvalidSizeOpName, "Invalid sizeOp name.") \
    X(2021, tgcSizedLayerExists, "Sized layer '%s' '%s' '%d' already exists.") \
    X(2022, tgcInvalidPurpose, "Tesselgrid expected an tgPurpose object but an %s object was passed.") \
    X(2023, tgcPurposeNumberExists, "Purpose number %d already exists.") \
    X(2024, tgcPurposeNameExists, "Purpose with name '%s' already exists.") \
    X(2025, tgcInvalidPurposeTypeName, "Invalid purposeType name.") \
    X(2026, tgcCannotChangeReservedPurpose, "Cannot change reserved purpose.") \
    X(2027, tgcCannotDestroyReservedPurpose, "Cannot destroy reserved purpose.") \
    X(2028, tgcInvalidViaSpec, "Tesselgrid expected an tgViaSpec object but an %s object was passed.") \
    X(2029, tgcViaSpecExists, "ViaSpec with layers '%s' and '%s' already exists.") \
    X(2030, tgcViaSpecAndViaDefNotInSameTech, "Attempt to create viaSpec with viaDef2DTbl value and layers of different tech.") \
    X(2031, tgcInvalidViaDef, "Invalid viaDef.") \
    X(2032, tgcViaDefExists, "ViaDef with name %s already exists.") \
    X(2033, tgcInvalidSiteDef, "Tesselgrid expected an tgSiteDef object but an %s object was passed.") \
    X(2034, tgcSiteDefExists, "SiteDef with name %s already exists.") \
    X(2035, tgcSiteDefNotFound, "SiteDef with name %s not found.") \
    X(2036, tgcInvalidSiteDefTypeName, "Invalid siteDefType name.") \
    X(2037, tgcInvalidOpPoint, "Tesselgrid expected an tgOpPoint object but an %s object was passed.") \
    X(2038, tgcOpPointExists, "OpPoint with name '%s' already exists.") \
    X(2039, tgcInvalidAnalysisLib, "Tesselgrid expected an tgAnalysisLib object but an %s object was passed.") \
    X(2040, tgcAnalysisLibExists, "AnalysisLib with name '%s' already exists.") \
    X(2041, tgcInvalidTechDataTypeName, "Invalid TCDataType name.") \
    X(2042, tgcInvalidViaParamCutRow, "Invalid via param cut row number.") \
    X(2043, tgcInvalidViaParamCutColumn, "Invalid via param cut column number.") \
    X(2044, tgcZeroViaParamCutColumns, "Cannot specify zero columns for via param cut matrix.") \
    X(2045, tgcZeroViaParamCutRows, "Cannot specify zero rows for via param cut matrix.") \
    X(2046, tgcInvalidAntennaModelName, "Invalid antennaModel name.") \
    X(2047, tgcAntennaRatioValueNotInSameTech, "AntennaRatioValue and array must be in the same tech database.") \
    X(2048, tgcInvalidACCurrentDensityValue, "Invalid value type for AC current density.") \
    X(2049, tgcInvalidDCCurrentDensityValue, "Invalid value type for DC current density.") \
    X(2050, tgcViaDef2DTblValuesNotInSameTech, "ViaDef2DTbl values not in the same tech database.") \
    X(2051, tgcCannotGetReadAccessForTech, "Cannot obtain read access for library %s in order to access tech database.") \
    X(2052, tgcCannotGetWriteAccessForTech, "Cannot obtain write access for library %s in order to access tech database.") \
    X(2053, tgcCannotGetWriteAccessForTechReadOnly, "Cannot obtain write access for library %s in order to access tech database: library has read access.") \
    X(2054, tgcInvalidTechObject, "Invalid tech object.") \
    X(2055, tgcTechAttachedTechLibDetected, "Library specified for tech create - \"%s\" - already refers to another library for its technology database.") \
    X(2056, tgcAttachedTechLibNotFound, "Specified attached technology library \"%s\" was not found.") \
    X(2057, tgcTechFileDoesNotExist, "Open of a technology database failed - database file does not exist on disk or is empty.") \
    X(2058, tgcInvalidViaParamTypeName, "Invalid via parameter type name.") \
    X(2059, tgcDestroyTechOpen, "Cannot destroy a technology database which is open.") \
    X(2060, tgcZeroViaCutSize, "Zero width and/or height value(s) specified for a via cut.") \
    X(2061, tgcInvalidViaCutLayerNumber, "Invalid via cut layer number.") \
    X(2062, tgcCutPatternWithoutColumns, "Attempted cut pattern value specification while number of cut columns not set.") \
    X(2063, tgcCutPatternWithoutRows, "Attempted cut pattern value specification while number of cut rows not set.") \
    X(2064, tgcObsoleteTechMessage, "Obsolete.") \
    X(2065, tgcTechCannotSetDuplicateRefs, "Cannot set duplicate references - duplicate reference found for technology library \"%s\".") \
    X(2066, tgcTechSetRefsConflicts, "Unable to set references on tech because conflicts would result.") \
    X(2067, tgcTechSetRefsCannotOpenAllRefGraphs, "Unable to set references on tech because cannot open all the techs in reference tech-graphs - tech '%s' referred by tech '%s' cannot be opened.") \
    X(2068, tgcInvalidDerivedLayerParamTypeName, "Invalid derivedlayerParamType Name '%s'.") \
    X(2069, tgcInvalidDerivedLayerConnectivityTypeName, "Invalid derivedlayerConnectivityType Name '%s'.") \
    X(2070, tgcReservedTechConstraintGroupName, "The name '%s' is reserved for the built-in constraint groups in a tech database.") \
    X(2071, tgcConstraintGroupNotInRefTech, "The constraint group is not from a referenced tech database.") \
    X(2072, tgcConstraintGroupNotInTech, "The constraint group is not from a technology database.") \
    X(2073, tgcInvalidBuiltInTechConstraintGroupInTech, "Cannot create a tech constraint group that references a built-in tech constraint group.") \
    X(2074, tgcInvalidTechHeader, "Tesselgrid expected an tgTechHeader object but an %s object was passed.") \
    X(2075, tgcInvalidDerivedLayerParam, "Tesselgrid expected a derived layer parameter object but a %s object was passed.") \
    X(2076, tgcDerivedLayerParamAlreadyOwned, "Derived layer parameter already owned.") \
    X(2077, tgcCantDestroyOwnedDerivedLayerParam, "Can't destroy an owned derived layer parameter.") \
    X(2078, tgcDerivedLayerParamOwnerNotDatabase, "Attempt to create derived layer parameter for a non-database object.") \
    X(2079, tgcDerivedLayerParamNotInSameDB, "Derived layer parameter not in same database.") \
    X(2080, tgcInvalidDerivedLayerParamDef, "Tesselgrid expected an tgDerivedLayerParamDef object but a %s object was passed.") \
    X(2081, tgcDerivedLayerParamDefExists, "DerivedLayerParamDef '%s' already exists.") \
    X(2082, tgcDerivedLayerParamDefHasReference, "DerivedLayerParamDef has reference.") \
    X(2083, tgcValueInvalidForDerivedLayerParamDef, "Invalid value for derivedLayerParamDef.") \
    X(2084, tgcInvalidDerivedLayerDef, "Tesselgrid expected an tgDerivedLayerDef object but an %s object was passed.") \
    X(2085, tgcDerivedLayerDefExists, "DerivedLayerDef '%s' already exists.") \
    X(2086, tgcDerivedLayerDefHasReference, "DerivedLayerDef has reference.") \
    X(2087, tgcInvalidNumLayersForDerivedLayerDef, "Invalid number of layers for derivedLayerDef.") \
    X(2088, tgcValueInvalidForDerivedLayerDef, "Invalid value for derivedLayerDef.") \
    X(2089, tgcInvalidDatabaseForDerivedLayerDef, "Invalid database for derivedLayerDef.") \
    X(2090, tgcLayerNotInReferencedTech, "Layer '%s' belongs to a tech that is not referenced by the specified tech.") \
    X(2091, tgcViaDefNotInReferencedTech, "ViaDef '%s' belongs to a tech that is not referenced by the specified tech.") \
    X(2092, tgcInvalidTechLayerHeader, "Tesselgrid expected an tgTechLayerHeader object but an %s object was passed.") \
    X(2093, tgcInvalidTechViaDefHeader, "Tesselgrid expected an tgTechViaDefHeader but an %s object was passed.") \
    X(2094, tgcCloseTechBeingPurged, "Attempt to close a tech that is being purged.") \
    X(2095, tgcPurgeTechBeingPurged, "Attempt to purge a tech that is being purged.") \
    X(2096, tgcConflictingLayerNamesInTech, "Layer '%s' has conflicts in the specified tech graph.") \
    X(2097, tgcConflictingLayerNumbersInTech, "Layer number %d has conflicts in the specified tech graph.") \
    X(2098, tgcConflictingViaDefNamesInTech, "ViaDef '%s' has conflicts in the specified tech graph.") \
    X(2099, tgcConflictingClearanceMeasureInTech, "The ClearanceMeasure attribute cannot be set to '%s' because it would introduce conflicts in the specified tech graph.") \
    X(2100, tgcConflictingDefaultManufacturingGridInTech, "The DefaultManufacturingGrid attribute cannot be set to %d because it would introduce conflicts in the specified tech graph.") \
    X(2101, tgcConflictingGateGroundedInTech, "The GateGrounded attribute cannot be set to '%s' because it would introduce conflicts in the specified tech graph.") \
    X(2102, tgcConflictingDBUPerUUInTech, "The DBUPerUU attribute for viewType '%s' cannot be set to %d because it would introduce conflicts in the specified tech graph.") \
    X(2103, tgcConflictingUserUnitsInTech, "The UserUnits attribute for viewType '%s' cannot be set to '%s' because it would introduce conflicts in the specified tech graph.") \
    X(2104, tgcAttachLibraryHasLocalTech, "Cannot attach library '%s' to library '%s' because library '%s' already contains a technology database.") \
    X(2105, tgcDetachNoAttachment, "Cannot detach from library '%s' because there is no attachment.") \
    X(2106, tgcGetAttachmentNoAttachment, "Cannot get attachment from library '%s' because there is no attachment.") \
    X(2107, tgcUnsetClearanceMeasureNotSet, "Cannot unset ClearanceMeasure attribute because it is not set.") \
    X(2108, tgcUnsetDefaultManufacturingGridNotSet, "Cannot unset DefaultManufacturingGrid attribute because it is not set.") \
    X(2109, tgcUnsetGateGroundedNotSet, "Cannot unset GateGrounded attribute because it is not set.") \
    X(2110, tgcUnsetDBUPerUUNotSet, "Cannot unset DBUPerUU attribute because it is not set for viewType '%s'.") \
    X(2111, tgcUnsetUserUnitsNotSet, "Cannot unset UserUnits attribute because it is not set for viewType '%s'.") \
    X(2112, tgcDestroyWithAttachProperty, "Cannot destroy because library '%s' has an attachment.") \
    X(2113, tgcTechSetRefsCircularReference, "Unable to set references because circular references would result.") \
    X(2114, tgcImplant1LayerNotSet, "Cannot get implant1 layer number for stdViaDef '%s' because implant1 layer is not set.") \
    X(2115, tgcImplant2LayerNotSet, "Cannot get implant2 layer number for stdViaDef '%s' because implant2 layer is not set.") \
    X(2116, tgcConflictingProcessFamilyInTech, "Process family '%s' has conflicts in the specified tech graph.") \
    X(2117, tgcLayerIsExcluded, "Cannot create layer '%s'. This layer is specified as an excluded layer in the tech graph.") \
    X(2118, tgcTechSetRefsExcludedLayer, "Unable to set references on tech because layer '%s' is excluded in current tech DB.") \
    X(2119, tgcExcludedLayerAlreadyExists, "Cannot exclude layer '%s'. This layer already exists in the tech graph.") \
    X(2120, tgcReservedPurposeNumber, "Cannot create a user-defined purpose with a reserved purpose number.") \
    X(2121, tgcLayerExcludedInTech, "Layer '%s' is excluded in the specified tech graph.") \
    X(2122, tgcLayerConflictsInTech, "Layer '%s' has conflicts in the specified tech graph.") \
    X(2123, tgcInvalidViaVariant, "Tesselgrid expected an tgViaVariant object but an %s object was passed.") \
    X(2124, tgcInvalidObjForViaVariant, "Owner must be a design or technology database.") \
    X(2125, tgcAllParamsNeededForViaVariant, "All Parameters in viaVariant must be set.") \
    X(2126, tgcViaVariantNameExists, "ViaVariant with name '%s' already exists.") \
    X(2127, tgcViaVariantParamNotInDefaults, "Parameter does not exist in the default parameter list.") \
    X(2128, tgcViaVariantParamTypeMismatch, "Datatype for input parameter '%s' does not match the definition.") \
    X(2129, tgcViaVariantViaDefParamExists, "ViaVariant with the viaDef and parameters already exists.") \
    X(2130, tgcInvalidViaVariantHeader, "Tesselgrid expected an tgViaVariantHeader object but an %s object was passed.") \
    X(2131, tgcInvalidObjForViaVariantHeader, "Owner must be a %s database.") \
    X(2132, tgcInvalidViaVariantHeaderType, "Invalid viaVariantHeader type %s.") \
    X(2133, tgcViaTopology2DTblValuesNotInSameDB, "ViaTopology2DTbl values not in the same database.") \
    X(2134, tgcViaVariantNotInReferencedTech, "ViaVariant '%s' belongs to a tech that is not referenced by the specified tech.") \
    X(2135, tgcConflictingViaVariantNamesInTech, "ViaVariant '%s' has conflicts in the specified tech graph.") \
    X(2136, tgcCannotCopyUnboundViaTopologyArrayValue, "Cannot copy unbound viaTopologyArrayValue.") \
    X(2137, tgcRepeatedNameInExcludedLayersList, "Invalid excluded layers list. Layer \"%s\" is specified multiple times.") \
    X(2138, tgcInvalidTechDataTypeForTimeStamp, "Invalid datatype for timeStamp.") \
    X(2139, tgcSetRefsTechOpen, "Cannot set references on technology database that is being opened.") \
    X(2140, tgcUnsetRefsTechOpen, "Cannot unset references on technology database that is being opened.") \
    X(2141, tgcInvalidViaVariantForViaTopologyArrayValue, "Cannot create tech viaTopologyArrayValue with design viaVariant '%s'.") \
    X(2142, tgcOpenUndefinedModeTech, "Attempt to open or reopen a technology database with an undefined access mode: %c.") \
    X(2143, tgcRecoverTechAlreadyOpen, "Cannot open the %s recover file for tech database of library %s because the tech database is already open in memory.") \
    X(2144, tgcRecoverTechFileMissing, "The %s recover file for tech database of library %s does not exist on disk.") \
    X(2145, tgcInvalidTechConflictTypeName, "Invalid tech conflict type name specified.") \
    X(2146, tgcMinimizeDiskTechOpen, "Cannot mimimize disk on an open tech. Close the tech then call minimizeDisk API.") \
    X(2147, tgcTechUndoNotEnabled, "Undo is not enabled properly.") \
    X(2148, tgcTechCannotChangeUndoModel, "Cannot change undo model while undo is enabled on this tech.") \
    X(2149, tgcTechCannotUnsetCheckpoint, "Cannot unset a checkpoint when the checkpoint has undo records.") \
    X(2150, tgcTechUndoWithoutCheckpoint, "Cannot undo with no checkpoint set when this tech is in postCheckPoint undo model.") \
    X(2151, tgcTechInvalidUndoModel, "Only preCheckPoint or postCheckPoint undo model is allowed.") \
    X(2152, tgcTechCompromised, "Cannot save tech database for library %s because changes to its on-disk file have compromised what has been read into memory.") \
    X(2153, tgcAddRefTechOpen, "Cannot add reference on technology database that is being opened.") \
    X(2154, tgcRemoveRefTechOpen, "Cannot remove reference on technology database that is being opened.") \
    X(2155, tgcTechAddRefCannotOpenAllRefGraphs, "Unable to add reference because cannot open all the techs in reference tech-graphs - tech '%s' referred by tech '%s' cannot be opened.") \
    X(2156, tgcTechAddRefCircularReference, "Unable to add reference because circular references would result.") \
    X(2157, tgcTechAddRefSelfReference, "Cannot add reference because a self reference would result.") \
    X(2158, tgcTechAddRefConflicts, "Unable to add reference because conflicts would result.") \
    X(2159, tgcTechRemoveUnreferencedRef, "The reference %s is not referenced by the technology database.") \
    X(2160, tgcCannotSetTechAttachment, "Cannot attach technology database because unable to set attachment.") \
    X(2161, tgcCannotRemoveTechAttachment, "Cannot detach technology database because unable to remove attachment.") \
    X(2162, tgcInvalidStdViaGeometry, "The value provided for the %s enclosure would lead to an invalid bounding box.") \
    X(2163, tgcTechMsgsUpperBound, "tgTechMsgs upper bound")
// clang-format on

enum tgTechMsgIds {
#define TG_TECH_MSG_ENUM(id, name, text) name = id,
    TG_TECH_MSG_TABLE(TG_TECH_MSG_ENUM)
#undef TG_TECH_MSG_ENUM
};

// The first identifier of the table and the number of its entries (the end
// marker included).
constexpr tgUInt4 tgTechMsgsFirst = tgcInvalidTech;
constexpr tgUInt4 tgTechMsgsCount = tgcTechMsgsUpperBound - tgTechMsgsFirst + 1;

// The table, indexed by identifier minus 2000; made when the library loads
// (and on first use, for errors raised while other libraries load).
const tgString* tgTechMsgs();

// The format of an identifier; one outside the table gives a text naming
// the unknown identifier instead of reading past the table.
const tgString& tgGetTechMsg(tgUInt4 msgId);

}  // namespace Tesselgrid_4
