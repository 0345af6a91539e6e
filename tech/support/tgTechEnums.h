// The small enumerations of technology databases: the clearance measure,
// user units and antenna model wrappers (each value with a fixed name;
// construction from a name by an exact, case-sensitive search in value
// order, an unknown name raising the wrapper's tgTechError), and the kinds
// of change of a technology database reported to its observers.
#pragma once
#include "tgDMNamedEnum.h"
#include "tgTechMsgs.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// Raises the technology error of an unknown name.
struct __attribute__((visibility("default"))) tgTechUnknownName {
    [[noreturn]] static void raise(tgUInt4 errorId, const tgString& name);
};

// The wrapper shape: Names supplies texts[] and the identifier of an
// unknown name (errorId).
template <class E, class Names>
using tgTechNamedEnum = tgDMNamedEnum<E, Names, tgTechUnknownName>;

enum tgClearanceMeasureEnum : tgUInt4 { tgcEuclidianClearanceMeasure = 0, tgcMaxXYClearanceMeasure = 1 };

struct tgClearanceMeasureNames {
    static constexpr const char* texts[] = {"euclidian", "maxXY"};
    static constexpr tgUInt4 errorId = tgcInvalidClearanceMeasureTypeName;
};

class tgClearanceMeasure : public tgTechNamedEnum<tgClearanceMeasureEnum, tgClearanceMeasureNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

enum tgUserUnitsTypeEnum : tgUInt4 {
    tgcMicron = 0,
    tgcMillimeter = 1,
    tgcCentimeter = 2,
    tgcMeter = 3,
    tgcMil = 4,
    tgcInch = 5,
    tgcNanometer = 6
};

struct tgUserUnitsTypeNames {
    static constexpr const char* texts[] = {"micron", "millimeter", "centimeter", "meter", "mil", "inch", "nanometer"};
    static constexpr tgUInt4 errorId = tgcInvalidUserUnitsTypeName;
};

class tgUserUnitsType : public tgTechNamedEnum<tgUserUnitsTypeEnum, tgUserUnitsTypeNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

enum tgAntennaModelEnum : tgUInt4 {
    tgcDefaultAntennaModel = 0,
    tgcSecondAntennaModel = 1,
    tgcThirdAntennaModel = 2,
    tgcFourthAntennaModel = 3
};

struct tgAntennaModelNames {
    static constexpr const char* texts[] = {"defaultAntennaModel", "secondAntennaModel", "thirdAntennaModel",
                                            "fourthAntennaModel"};
    static constexpr tgUInt4 errorId = tgcInvalidAntennaModelName;
};

class tgAntennaModel : public tgTechNamedEnum<tgAntennaModelEnum, tgAntennaModelNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

// What changed in a technology database, as its observers hear it before
// and after the change (value 3 is not used).
enum tgTechModTypeEnum : tgUInt4 {
    tgcSetDBUPerUUTechModType = 0,
    tgcSetUserUnitsTechModType = 1,
    tgcSetClearanceMeasureTechModType = 2,
    tgcSetDefaultManufacturingGridTechModType = 4,
    tgcSetDefaultConstraintGroupTechModType = 5,
    tgcSetFoundryConstraintGroupTechModType = 6,
    tgcSetRefsTechModType = 7,
    tgcSetGateGroundedTechModType = 8,
    tgcUnsetDBUPerUUTechModType = 9,
    tgcUnsetUserUnitsTechModType = 10,
    tgcUnsetClearanceMeasureTechModType = 11,
    tgcUnsetDefaultManufacturingGridTechModType = 12,
    tgcUnsetGateGroundedTechModType = 13,
    tgcUnsetRefsTechModType = 14,
    tgcSetProcessFamilyTechModType = 15,
    tgcUnsetProcessFamilyTechModType = 16,
    tgcAddRefTechModType = 17,
    tgcRemoveRefTechModType = 18
};

// The kinds of conflict a technology graph can hold: two objects of one
// kind that the graph cannot tell apart.
enum tgTechConflictTypeEnum : tgUInt4 {
    tgcLayerNameTechConflictType = 0,
    tgcLayerNumberTechConflictType = 1,
    tgcDerivedLayerTechConflictType = 2,
    tgcPurposeNameTechConflictType = 3,
    tgcPurposeNumberTechConflictType = 4,
    tgcSiteDefNameTechConflictType = 5,
    tgcViaDefNameTechConflictType = 6,
    tgcViaSpecTechConflictType = 7,
    tgcAnalysisLibNameTechConflictType = 8,
    tgcConstraintNameTechConflictType = 9,
    tgcConstraintGroupNameTechConflictType = 10,
    tgcViaVariantNameTechConflictType = 11,
    tgcStdViaVariantTechConflictType = 12,
    tgcCustomViaVariantTechConflictType = 13
};

struct tgTechConflictTypeNames {
    static constexpr const char* texts[] = {"LayerName",
                                            "LayerNumber",
                                            "DerivedLayer",
                                            "PurposeName",
                                            "PurposeNumber",
                                            "SiteDefinitionName",
                                            "ViaDefinitionName",
                                            "ViaSpecification",
                                            "AnalysisLibraryName",
                                            "ConstraintName",
                                            "ConstraintGroupName",
                                            "ViaVariantName",
                                            "StandardViaVariant",
                                            "CustomViaVariant"};
    static constexpr tgUInt4 errorId = tgcInvalidTechConflictTypeName;
};

class tgTechConflictType : public tgTechNamedEnum<tgTechConflictTypeEnum, tgTechConflictTypeNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

// Changes of a technology header, as the header observers hear them.
enum tgTechHeaderModTypeEnum : int { tgcBindTechHeaderModType = 2, tgcUnbindTechHeaderModType = 3 };

}  // namespace Tesselgrid_4
