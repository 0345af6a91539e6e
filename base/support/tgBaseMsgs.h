// The base message table: identifier, enumeration member and printf-style
// format of every message of the base library, in identifier order. The
// enumeration and the text table are both built from this one list.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// clang-format off
#define TG_BASE_MSG_TABLE(X) \
    X(0, tgcOSError, "OS error code: '%d': \"%s\".") \
    X(1, tgcInvalidMinorAPIRev, "Requested minor API version '%d' which is supported by Tesselgrid build '%s' is newer than the minor API version '%d' of the shared library of Tesselgrid build '%s'.") \
    X(2, tgcInvalidFileAccessMode, "Invalid file access mode '%c'.") \
    X(3, tgcFileNotWritable, "File '%s' is not writable.") \
    X(4, tgcUnableToRemoveFile, "Unable to remove %s from disk due to %s.") \
    X(5, tgcUnableToRenameFile, "Unable to rename %s to %s due to %s.") \
    X(6, tgcFileZeroSize, "File '%s' has zero size.") \
    X(7, tgcUnableToMapWindow, "Unable to map a window on an unmapped part of file '%s'.") \
    X(8, tgcWindowCurrentlyMapped, "Unable to set file for a window that is currently mapped.") \
    X(9, tgcInvalidDatabaseFile, "File '%s' does not exist, or is not a valid Tesselgrid database.") \
    X(10, tgcInvalidDatabaseIndex, "Invalid database index.") \
    X(11, tgcInvalidDatabaseSize, "Invalid database size.") \
    X(12, tgcDeletedDatabase, "Deleted database.") \
    X(13, tgcDatabaseIDMismatch, "On-Disk database ID (%d) does not match expected ID (%d) for a %s database.") \
    X(14, tgcIncompatibleDatabaseRev, "%s database revision (%d) is not compatible with current revision (%d).") \
    X(15, tgcInvalidDatabaseAccessMode, "Invalid database access mode '%c'.") \
    X(16, tgcInvalidProp, "Tesselgrid expected an tgProp object but an %s object was passed.") \
    X(17, tgcPropNameUsed, "Attempt to create a property '%s' on an object that already has one with that name.") \
    X(18, tgcInvalidObjForProp, "Invalid database object to add a property.") \
    X(19, tgcInvalidGroupTypeName, "Invalid groupType name.") \
    X(20, tgcInvalidGroupDeleteWhenTypeName, "Invalid groupDeleteWhenType name.") \
    X(21, tgcInvalidGroup, "Tesselgrid expected an tgGroup object but an %s object was passed.") \
    X(22, tgcInvalidObjForGroup, "Attempt to create group for a non-database object.") \
    X(23, tgcInvalidGroupObject, "Database objects cannot belong to a group.") \
    X(24, tgcGroupMemberNotInSameDB, "The specified group and member must be in the same database.") \
    X(25, tgcGroupMemberNotInDomain, "Group member must be in the group domain.") \
    X(26, tgcInvalidUniqueGroupName, "Invalid unique group name.") \
    X(27, tgcInvalidGroupForSameObj, "Set type group cannot contain an object multiple times.") \
    X(28, tgcInvalidGroupForLeader, "Attempt to add leader to collection type group.") \
    X(29, tgcMultipleGroupLeader, "Attempt to add multiple leaders to group.") \
    X(30, tgcInvalidGroupLeader, "Attempt to set leader from different group.") \
    X(31, tgcInvalidGroupMember, "Invalid group member.") \
    X(32, tgcInvalidGroupForMemberMove, "Attempt to move group members from different groups.") \
    X(33, tgcInvalidGroupTypeForMemberMove, "Attempt to move group members for unordered type group.") \
    X(34, tgcInvalidMoveLeader, "Attempt to move leader.") \
    X(35, tgcUnableToOpenDir, "Unable to open directory %s due to %s.") \
    X(36, tgcInvalidValueForIntRange, "Value %d for property '%s' not in specified range: [%d %d].") \
    X(37, tgcInvalidValueForFloatRange, "Value %g for property '%s' not in specified range: [%g %g].") \
    X(38, tgcInvalidEnumValue, "Value not a member of enumeration set.") \
    X(39, tgcInvalidName, "Input name is not valid to add member to, it has no members.") \
    X(40, tgcInvalidNameTypeName, "Invalid nameType name.") \
    X(41, tgcInvalidNameLength, "An empty input name or member is not valid.") \
    X(42, tgcInvalidNameSyntax, "Input name (or member): %s has improper syntax.") \
    X(43, tgcInvalidNameChar, "Invalid character '%c' in input name: %s.") \
    X(44, tgcStepNameInvalid, "Stepped names are not valid.") \
    X(45, tgcIndexedNameInvalid, "Indexed names are not valid.") \
    X(46, tgcVectorNameInvalid, "Vector names are not valid.") \
    X(47, tgcHierNameInvalid, "Hierarchical names are not valid.") \
    X(48, tgcInvalidNameIndex, "Invalid name index.") \
    X(49, tgcInvalidVectorValue, "Input name has a start, step or stop value is not valid.") \
    X(50, tgcBundleNameInvalid, "Bundle names are not valid.") \
    X(51, tgcProgrammableCharTaken, "Cannot set programmable character, the specified character is already used.") \
    X(52, tgcProgrammableCharInvalid, "Cannot set programmable character, invalid character specified.") \
    X(53, tgcNameNotIndexed, "Name does not have index.") \
    X(54, tgcBitNotInRangeForName, "Bit is outside range for name.") \
    X(55, tgcInvalidDesignObjectForAppDef, "Invalid object for appDef.") \
    X(56, tgcInvalidDesignObjectForInterAppDef, "Invalid object for an tgInterPointerAppDef.") \
    X(57, tgcInvalidDesignObjectForIntraAppDef, "Invalid object for an tgIntraPointerAppDef.") \
    X(58, tgcInvalidAppDef, "Tesselgrid expected an tgAppDef object but a %s object was passed.") \
    X(59, tgcAppDefExists, "AppDef with the same name and data type already exists.") \
    X(60, tgcInvalidAppObjectDef, "Tesselgrid expected an tgAppObjectDef object but a %s object was passed.") \
    X(61, tgcDeletedAppObject, "Deleted appObject.") \
    X(62, tgcInvalidAppObject, "Tesselgrid expected an tgAppObject but an %s object was passed.") \
    X(63, tgcRegionTreeLocked, "Attempt to destroy region tree while the tree is locked.") \
    X(64, tgcMemoryAllocFailed, "A memory allocation for %u bytes failed.\n The process heap is %lluMB, and Tesselgrid is using %lluMB.\n The available system memory is %lluMB, and physical system memory is %lluMB. %s.") \
    X(65, tgcMemoryResizeFailed, "A memory resize for %u bytes failed.\n The process heap is %lluMB, and Tesselgrid is using %lluMB.\n The available system memory is %lluMB, and physical system memory is %lluMB. %s.") \
    X(66, tgcNoDatabaseForObject, "No database associated with object of this type.") \
    X(67, tgcInvalidObjectTypeName, "Invalid objectType name.") \
    X(68, tgcInvalidOrientName, "Invalid orient name.") \
    X(69, tgcInvalidInterpolateTypeName, "Invalid interpolation type name.") \
    X(70, tgcInvalidExtrapolateTypeName, "Invalid extrapolation type name.") \
    X(71, tgcInvalidDomainName, "Invalid domain name.") \
    X(72, tgcInvalidParamTypeName, "Invalid paramType name.") \
    X(73, tgcInvalidSession, "Tesselgrid expected a session object but a %s object was passed.") \
    X(74, tgcNotSessionDatabase, "Database is not a session database.") \
    X(75, tgcInvalidConstraintParamTypeName, "Invalid constraintParamType Name '%s'.") \
    X(76, tgcInvalidSimpleConstraintTypeName, "Invalid simpleConstraintType Name '%s'.") \
    X(77, tgcInvalidLayerConstraintTypeName, "Invalid layerConstraintType Name '%s'.") \
    X(78, tgcInvalidLayerPairConstraintTypeName, "Invalid layerPairConstraintType Name '%s'.") \
    X(79, tgcInvalidDBTypeName, "Invalid DBType Name.") \
    X(80, tgcInvalidConstraintParamDef, "Tesselgrid expected an tgConstraintParamDef object but a %s object was passed.") \
    X(81, tgcConstraintParamDefExists, "ConstraintParamDef already exists.") \
    X(82, tgcConstraintParamDefHasReference, "ConstraintParamDef has reference.") \
    X(83, tgcUnableToDestroyBuiltInType, "Unable to destroy built in type.") \
    X(84, tgcValueInvalidForConstraintParamDef, "Invalid value for constraintParamDef.") \
    X(85, tgcInvalidConstraintParam, "Tesselgrid expected an tgConstraintParam object but an %s object was passed.") \
    X(86, tgcConstraintParamAlreadyOwned, "Constraint parameter already owned.") \
    X(87, tgcCantDestroyOwnedConstraintParam, "Can't destroy an owned constraint parameter.") \
    X(88, tgcInvalidObjForConstraintParam, "Attempt to create constraint parameter for a non-database object.") \
    X(89, tgcConstraintParamNotInSameDB, "Constraint parameter not in same database.") \
    X(90, tgcInvalidConstraintDef, "Tesselgrid expected an tgConstraintDef object but an %s object was passed.") \
    X(91, tgcConstraintDefExists, "ConstraintDef already exists.") \
    X(92, tgcConstraintDefHasReference, "ConstraintDef has reference.") \
    X(93, tgcInvalidValueForConstraintDef, "Invalid value for constraintDef.") \
    X(94, tgcInvalidDBForConstraintDef, "Invalid database for constraintDef.") \
    X(95, tgcInvalidObjForConstraintDef, "Invalid object for constraintDef.") \
    X(96, tgcInvalidConstraint, "Tesselgrid expected an tgConstraint type object but an %s object was passed.") \
    X(97, tgcConstraintNameExists, "Constraint with name %s already exists.") \
    X(98, tgcInvalidDatabaseForLayerConstraint, "Invalid database for layer constraint.") \
    X(99, tgcInvalidDatabaseForLayerPairConstraint, "Invalid database for layer pair constraint.") \
    X(100, tgcValueAlreadyOwned, "Value already owned.") \
    X(101, tgcCantDestroyOwnedValue, "Can't destroy an owned value.") \
    X(102, tgcInvalidValue, "Tesselgrid expected an tgValue type object but an %s object was passed.") \
    X(103, tgcInvalidObjForValue, "Attempt to create a value for an invalid database object failed.") \
    X(104, tgcIllDefinedTblSpecified, "2DTbl Specified is ill defined, with rows and no columns or columns and no rows.") \
    X(105, tgcValueNotInSameDatabase, "Value not in same database or the referenced databases.") \
    X(106, tgcInvalidValueForCopy, "Attempt to copy array of values to a different database.") \
    X(107, tgcEmptyArrayValue, "Attempt to create empty value array.") \
    X(108, tgcInvalidValueArrayValue, "Cannot add valueArray value to another valueArray value.") \
    X(109, tgcInvalidDefaultValueForTblValue, "Invalid default value for table value.") \
    X(110, tgcInvalidConstraintGroup, "Tesselgrid expected an tgConstraintGroup object but an %s object was passed.") \
    X(111, tgcInvalidConstraintGroupMem, "Tesselgrid expected an tgConstraintGroupMem object but an %s object was passed.") \
    X(112, tgcInvalidObjForConstraintGroup, "Attempt to create or get a constraint group for an invalid object.") \
    X(113, tgcConstraintGroupNameExists, "Constraint group with name %s already exists.") \
    X(114, tgcConstraintGroupAlreadyHasObj, "Constraint group member already exists in constraint group.") \
    X(115, tgcConstraintGroupMemberNotInValidDB, "Object not in valid database to be member in the specified constraint group.") \
    X(116, tgcConstraintGroupMembersNotInSameGroup, "Constraint group members not in same group.") \
    X(117, tgcInvalidConstraintGroupHeader, "Tesselgrid expected an tgConstraintGroupHeader object but an %s object was passed.") \
    X(118, tgcInvalidObjForConstraintGroupHeader, "Attempt to find a constraint group header in a non-database object.") \
    X(119, tgcCannotDeleteManagedObject, "Cannot use delete on an Tesselgrid managed object.") \
    X(120, tgcCannotCreateObjectInDatabase, "Cannot create object in database specified.") \
    X(121, tgcInvalidBusSyntax, "Input name (or member): %s has improper bus syntax.") \
    X(122, tgcInvalidBitValue, "Input name (or member): %s has improper bit value, start not equal to stop.") \
    X(123, tgcInvalidParenSyntax, "Input name (or member): %s has improper paren syntax.") \
    X(124, tgcFirstCharInvalid, "Input name (or member): %s has improper first character %c.") \
    X(125, tgcInvalidCharFollowingEscChar, "Input name (or member): %s has improper character '%s' following escape character.") \
    X(126, tgcInvalidNameKeywordConflict, "Input name : %s conflicts with namespace keyword.") \
    X(127, tgcInvalidNumberSyntax, "Input name (or member) section: %s contains invalid syntax.  Number expected.") \
    X(128, tgcInvalidCharFollowingHexChar, "Input name (or member): %s has improper character '%c' following hex character.") \
    X(129, tgcAPINotSupported, "This API is not yet supported.") \
    X(130, tgcInvalidDatabaseForValue, "Cannot create value type in database specified.") \
    X(131, tgcCorruptedDatabase, "Corrupted database encountered: Unable to read %s data from %s. %sTry tgScan to scan/repair the database, revert it to a backed up version, or recreate it.") \
    X(132, tgcInternalError, "Internal Tesselgrid Error: Expression [%s] returned false in file %s at line %d.") \
    X(133, tgcFunctionNotToBeUsed, "The function/operator %s should not be used.") \
    X(134, tgcSocketError, "Socket error code: '%d': \"%s\".") \
    X(135, tgcUnableToResetMutex, "Unable to reset Mutex. %s.") \
    X(136, tgcUnableToCreateMutex, "Unable to create Mutex. %s.") \
    X(137, tgcInvalidDatabase, "Invalid database object.") \
    X(138, tgcInvalidMajorAPIRev, "Requested major API version '%d' which is supported by Tesselgrid build '%s' is incompatible with the major API version '%d' of the shared library of Tesselgrid build '%s'.") \
    X(139, tgcInvalidCategoryName, "Invalid category name.") \
    X(140, tgcInvalidDataModelModTypeName, "Invalid dataModelModType name.") \
    X(141, tgcInvalidFeature, "Tesselgrid expected a feature object but a %s object was passed.") \
    X(142, tgcCannotDowngradeMode, "%s database cannot be downgraded from '%c' mode to '%c' mode.") \
    X(143, tgcDataNotCompatibleOnOpen, "%s database contains features defined in Tesselgrid data model version %d (release %s), and cannot be opened by software that is %s Tesselgrid release %s and supports data model version %d.") \
    X(144, tgcDataNotCompatibleOnOpenInAppendMode, "%s database contains features defined in Tesselgrid data model version %d (release %s), and cannot be opened in 'a' mode by software that is %s Tesselgrid release %s and supports data model version %d.") \
    X(145, tgcDataNotCompatibleOnOpenInEditableMode, "%s database contains features defined in Tesselgrid data model version %d (release %s), and cannot be opened in editable mode ('a' or 'A') by software that is %s Tesselgrid release %s and supports data model version %d.") \
    X(146, tgcDataNotCompatibleOnSave, "%s database contains features defined in Tesselgrid data model version %d (release %s), and cannot be saved by software that is %s Tesselgrid release %s and supports data model version %d.") \
    X(147, tgcInvalidDataModelRev, "Requested data model version '%d' which is supported by Tesselgrid build '%s' is newer than the data model version '%d' of the shared library of Tesselgrid build '%s'.") \
    X(148, tgcInconsistentDataModelRev, "Requested data model version '%d' is inconsistent with the data model version '%d' which was requested before.") \
    X(149, tgcDatabaseOverSizeLimit, "%s database cannot be opened because it is over the size limit of the platform that this software is running on.") \
    X(150, tgcInvalidRangeTypeName, "Invalid rangeType Name '%s'.") \
    X(151, tgcInvalidBoundsForRange, "Lower bound value is greater than the upper bound value.") \
    X(152, tgcInvalidTypeForRange, "Invalid range type for the range object.") \
    X(153, tgcInvalidBoundForRange, "Invalid bound for the range object.") \
    X(154, tgcInvalidLayerArrayConstraintTypeName, "Invalid layerArrayConstraintType Name '%s'.") \
    X(155, tgcInvalidDistanceMeasureTypeName, "Invalid distanceMeasureType Name '%s'.") \
    X(156, tgcInvalidWidthLengthTableTypeName, "Invalid widthLengthTableType Name '%s'.") \
    X(157, tgcCannotMoveImplicitConstraintGroupMem, "Cannot move a constraint group member that was implicitly created.") \
    X(158, tgcCannotDestroyImplicitConstraintGroupMem, "Cannot destroy a constraint group member that was implicitly created.") \
    X(159, tgcInvalidDatabaseForLayerArrayConstraint, "Invalid database for layer array constraint.") \
    X(160, tgcInvalidAlignmentTypeName, "Invalid alignmentType Name '%s'.") \
    X(161, tgcInvalidInterpolateTypeForTable, "Interpolate type %s is invalid for the lookup table.") \
    X(162, tgcInvalidExtrapolateTypeForTable, "Extrapolate type %s is invalid for the lookup table.") \
    X(163, tgcInvalidLayerArrayForLayerArrayConstraint, "Invalid layer array for layer array constraint.") \
    X(164, tgcCannotCreateValueInDesignDBWithNoBlocks, "Cannot create a value in a design database containing no blocks.") \
    X(165, tgcCannotDestroyConstraintGroupContainingImplicitMem, "Cannot destroy a constraint group which contains implicit group member.") \
    X(166, tgcCannotUpgradeModeFileOverwritten, "%s database cannot be upgraded from '%c' mode to '%c' mode because the database file has been overwritten and no longer matches with the current in-memory data.") \
    X(167, tgcInvalidSessionObject, "Invalid session object.") \
    X(168, tgcInvalidObject, "Tesselgrid expected an tgObject object but the %s object was passed.") \
    X(169, tgcDataModelRevTooHighForSave, "The generated %s data which is to be saved cannot be on a higher data model revision than the application supports.") \
    X(170, tgcInconsistentAppData, "%s contains inconsistent application defined data (for example tgAppObjects or tgInterPointerAppDefs) and cannot be repaired.  The Tesselgrid translators should still be able to read the non-application specific data and should be able to produce an accurate representation of the database contents.") \
    X(171, tgcUnableToKillProcess, "Error attempting to kill process '%d'. %s.") \
    X(172, tgcUnableToCreateProcess, "Unable to create process '%s'. %s.") \
    X(173, tgcChildProcessProblem, "Problem encountered with child process '%d'. %s.") \
    X(174, tgcUnableToInitMemoryMap, "Unable to initialize memory map for file '%s'. %s.") \
    X(175, tgcUnableToResetFileMapping, "Unable to reset file mapping for file '%s'. Could not close file mapping object. %s.") \
    X(176, tgcUnableToMapFile, "Unable to map file '%s' into memory. %s.") \
    X(177, tgcUnableToCloseMemoryMap, "Unable to close memory map at '%llx' for file '%s'. %s.") \
    X(178, tgcUnableToFlushFile, "Unable to write changes in memory to disk for file '%s'. %s.") \
    X(179, tgcUnableToTruncateFile, "Unable to truncate file '%s' to size %llu. %s.") \
    X(180, tgcUnableToGetFullPath, "Unable to get full path for file '%s'. %s.") \
    X(181, tgcFileOpenFailed, "Unable to open file '%s' in '%c' mode. %s.") \
    X(182, tgcFileCloseFailed, "Unable to close file '%s'. %s.") \
    X(183, tgcFileReadFailed, "Unable to read file '%s'. %s.") \
    X(184, tgcFileWriteFailed, "Unable to write to file '%s'. %s.") \
    X(185, tgcFileInfoFailed, "Unable to retrieve file information for file '%s'. %s.") \
    X(186, tgcFileCopyFailed, "Unable to copy file '%s'. %s.") \
    X(187, tgcFileSetAttributesFailed, "Unable to set file attributes for file '%s'. %s.") \
    X(188, tgcDirCreateFailed, "Unable to create directory '%s'. %s.") \
    X(189, tgcInvalidBasePurposeNumber, "Invalid purpose number.") \
    X(190, tgcInvalidPurposeArrayForLayerArrayConstraint, "Invalid purpose array for layer array constraint.") \
    X(191, tgcInvalidSpacingDirectionTypeName, "Invalid spacing direction type name '%s'.") \
    X(192, tgcInvalidGateOrientationTypeName, "Invalid gate orientation  type name '%s'.") \
    X(193, tgcInvalidGroupDefTypeName, "Invalid groupDefType name.") \
    X(194, tgcInvalidGroupDef, "Tesselgrid expected an tgGroupDef object but an %s object was passed.") \
    X(195, tgcObjectDefExists, "%s %s already exists.") \
    X(196, tgcObjectDefHasReference, "%s has references.") \
    X(197, tgcInvalidDBForObjectDef, "Invalid database for %s.") \
    X(198, tgcInvalidObjForObjectDef, "Invalid object for %s.") \
    X(199, tgcInvalidConstraintGroupDefTypeName, "Invalid constraintGroupType name.") \
    X(200, tgcInvalidConstraintGroupDef, "Tesselgrid expected an tgConstraintGroupDef object but an %s object was passed.") \
    X(201, tgcInvalidOperationOnUserDefinedConstraintGroupDef, "Invalid operation on user-defined constraintGroupDef.") \
    X(202, tgcObjectHasConstraintGroupOfSameType, "Object already has a constraint group of the same type.") \
    X(203, tgcInvalidAbstractType, "Invalid abstract type.") \
    X(204, tgcInvalidConcreteType, "Invalid concrete type.") \
    X(205, tgcInvalidShapeAngleTypeName, "Invalid shape angle type name '%s'.") \
    X(206, tgcInvalidConstraintGroupOperatorName, "Invalid constraintGroupOperator name.") \
    X(207, tgcInvalidOperationOnUserDefinedConstraintGroupType, "Invalid operation on tgcUserDefinedConstraintGroupType.") \
    X(208, tgcInvalidConnectivityTypeName, "Invalid connectivityType name '%s'.") \
    X(209, tgcInvalidSimpleConstraintType, "Invalid tgSimpleConstraintType (value = %d).") \
    X(210, tgcInvalidLayerConstraintType, "Invalid tgLayerConstraintType (value = %d).") \
    X(211, tgcInvalidLayerPairConstraintType, "Invalid tgLayerPairConstraintType (value = %d).") \
    X(212, tgcInvalidLayerArrayConstraintType, "Invalid tgLayerArrayConstraintType (value = %d).") \
    X(213, tgcParamTypeMismatch, "The type of the param object does not match with the get() function.") \
    X(214, tgcUniqueConstraintGroupDefNeedsValidDBs, "ConstraintGroupDefs that do not define a list of valid databases cannot have the 'isUnique' attribute.") \
    X(215, tgcUniqueConstraintGroupExists, "A constraint group associated with the '%s' constraintGroupDef already exists in the database.") \
    X(216, tgcDBTypeInValidTypesAndValidDBs, "The same database type cannot be in both the validTypes and validDatabases of the same constraintGroupDef.") \
    X(217, tgcInvalidMangedTypeForFlatGroupDef, "Invalid type %s for flatGroupDef.") \
    X(218, tgcInvalidMemberGroupTypeForHierGroup, "Groups of type %s are invalid members for hierarchical groups of type %s.") \
    X(219, tgcConstraintGroupMustHaveOwner, "ConstraintGroups using this constraintGroupDef must have an owner.") \
    X(220, tgcUnknownRangeValueTblSize, "The tgUInt8RangeValue data table has an unknown size, and the data cannot be read from disk.") \
    X(221, tgcMissingAppDefDefault, "Missing default value for appDef '%s', and the data cannot be read from disk.") \
    X(222, tgcInvalidStringIndex, "Invalid string index.") \
    X(223, tgcInvalidNameTblIndex, "Invalid name index.") \
    X(224, tgcInvalidReference, "Invalid reference%s.") \
    X(225, tgcCannotDestroyDefUndo, "Unable to destroy session def object while Undo is enabled.") \
    X(226, tgcChecksumMismatch, "Checksum mismatch between the in-memory data table and its on-disk representation.") \
    X(227, tgcStringTooLong, "Cannot copy or concatenate two strings as the result would exceed %d characters.") \
    X(228, tgcNotInitialized, "The Tesselgrid sub-system must be initialized before using any of its features.") \
    X(229, tgcPlugInLoadFailed, "Failed to load plugIn because:\n%s.") \
    X(230, tgcLockSystemAlreadyInitialized, "Lock system is already initialized.") \
    X(231, tgcInvalidProtectedResourceAccess, "Invalid access to protected resource.") \
    X(232, tgcPropRecursiveOwnership, "Cannot move property '%s' to property '%s' because it would create a recursive reference.") \
    X(233, tgcInvalidRepeat, "Cannot repeat the expression. The repeat value is too large.") \
    X(234, tgcInvalidViaExtensionTypeName, "Invalid viaExtensionType name: '%s'.") \
    X(235, tgcInvalidConnectLayerTypeName, "Invalid connectLayerType name: '%s'.") \
    X(236, tgcInvalidSpacingTypeName, "Invalid spacingType name: '%s'.") \
    X(237, tgcInvalidSpacingMeasureTypeName, "Invalid spacingMeasureType name: '%s'.") \
    X(238, tgcInvalidEnclosedCutTypeName, "Invalid enclosedCutType name: '%s'.") \
    X(239, tgcInvalidNeighborLayerMetalTypeName, "Invalid neighborLayerMetalType name: '%s'.") \
    X(240, tgcInvalidThreadUseModelName, "Invalid tgThreadUseModel name: '%s'.") \
    X(241, tgcMutexError, "Mutex related error: %s.") \
    X(242, tgcInvalidOperationForThreadUseModel, "Cannot %s a %s database under %s thread use model.") \
    X(243, tgcUnsupportedCompressionAlgorithm, "The algorithm (%d) used to compress the database is not supported.") \
    X(244, tgcUnsupportedCompressionVersion, "The version of the algorithm (%d) used to compress the database is not supported.") \
    X(245, tgcUnsupportedCompressedSchema, "The on-disk compressed schema (%d) of the database is not supported.") \
    X(246, tgcCompressedDatabaseNotSupported, "Cannot read the %s database stored in compressed form. Uncompress the database with the tgzip utility before reading it with this version of the Tesselgrid software.") \
    X(247, tgcInvalidCurrentDensityTypeName, "Invalid tgCurrentDensityType name: '%s'.") \
    X(248, tgcCompressedSchemaForUncompressedData, "Cannot read %s database; the on-disk schema (%d) is for compressed data but the database is not compressed on disk.") \
    X(249, tgcUncompressedSchemaForCompressedData, "Cannot read %s database; the on-disk schema (%d) is for uncompressed data but the database is compressed on disk.") \
    X(250, tgcBusCharsShouldBeDifferent, "Same symbol used for both bus chars: '%c'. Open and Close bus chars should be different. Example: '[' and ']'.") \
    X(251, tgcInvalidFlagCombination, "Invalid combination of flags: '%s' cannot be '%s' and '%s'.") \
    X(252, tgcFileSystemPathLengthAboveLimit, "The specified file system path '%s' has more than the system limit of '%d' characters. Modify the path to conform to the system limit.") \
    X(253, tgcCorruptedBaseDatabase, "%s. ") \
    X(254, tgcCorruptedBaseTbl, "Corrupted database encountered: unable to read any more data into an tgBaseTbl.") \
    X(255, tgcInvalidCdCutLayerEolTypeName, "Invalid cdCutLayerEolType name: '%s'.") \
    X(256, tgcUnableToGetTempDir, "Unable to get the temporary directory because %s.") \
    X(257, tgcMultipleRegistration, "Cannot register more than one %s in a session.") \
    X(258, tgcInvalidViaLayerDirectionTypeName, "Invalid tgViaLayerDirectionType name: '%s'.") \
    X(259, tgcAppDefConflict, "The %s was not opened to prevent the loss of data due to an appDef conflict.") \
    X(260, tgcByteArrayStorageFull, "Cannot %s %s because there is not enough space for %d bytes in the underlying byte array storage.") \
    X(261, tgcCannotPurgeWhileNotifying, "Cannot purge %s while notifying observers.") \
    X(262, tgcBaseMsgsUpperBound, "tgBaseMsgs upper bound")
// clang-format on

enum tgBaseMsgIds {
#define TG_BASE_MSG_ENUM(id, name, text) name = id,
    TG_BASE_MSG_TABLE(TG_BASE_MSG_ENUM)
#undef TG_BASE_MSG_ENUM
};

// Number of entries of the base table including its end marker.
constexpr tgUInt4 tgBaseMsgsCount = tgcBaseMsgsUpperBound + 1;

// The base message table, indexed by identifier (entry 262 is the end
// marker). Built on first use, so that exceptions thrown while other
// libraries are being loaded find it ready.
const tgString* tgBaseMsgs();

// The format of a base message identifier; an identifier outside 0 to 261
// gives a text naming the unknown identifier instead of reading past the
// table.
const tgString& tgGetBaseMsg(tgUInt4 msgId);

// The text standing in for the format of an identifier that a message table
// does not have ("Unknown message identifier <id>."); it holds no
// conversions, so formatting it with any arguments is safe. The reference
// stays valid until the calling thread asks again.
const tgString& tgUnknownMsgFormat(tgUInt4 msgId);

}  // namespace Tesselgrid_4
