// The data types of a technology database: the number of each of its 33
// table slots, plus the application-object tables and the table that holds
// the technology database object itself. Each value has a fixed name; a
// value outside those has none.
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// X(enumerator stem, name), in slot order 0 to 32.
#define TG_TECH_DATA_TYPE_LIST(X)                                                                              \
    X(Prop, "propDataType") X(Group, "groupDataType") X(GroupMem, "groupMemDataType")                          \
    X(Avatar, "avatarDataType") X(Value, "valueDataType") X(ConstraintParamDef, "constraintParamDefDataType")  \
    X(ConstraintParam, "constraintParamDataType") X(ConstraintDef, "constraintDefDataType")                    \
    X(Constraint, "constraintDataType") X(ConstraintGroup, "constraintGroupDataType")                          \
    X(ConstraintGroupMem, "constraintGroupMemDataType") X(ConstraintGroupHeader, "constraintGroupHeaderDataType") \
    X(Layer, "layerDataType") X(Purpose, "purposeDataType") X(SiteDef, "siteDefDataType")                      \
    X(ViaDef, "viaDefDataType") X(OpPoint, "opPointDataType") X(AnalysisLib, "analysisLibDataType")            \
    X(ViaSpec, "viaSpecDataType") X(Feature, "featureDataType") X(FeaturePolicy, "featurePolicyDataType")      \
    X(Header, "headerDataType") X(LayerHeader, "layerHeaderDataType") X(ViaDefHeader, "viaDefHeaderDataType")  \
    X(DerivedLayerParamDef, "derivedLayerParamDefDataType") X(DerivedLayerParam, "derivedLayerParamDataType")  \
    X(DerivedLayerDef, "derivedLayerDefDataType") X(GroupDef, "groupDefDataType")                              \
    X(ConstraintGroupDef, "constraintGroupDefDataType") X(Param, "paramDataType")                              \
    X(ViaVariant, "viaVariantDataType") X(ViaVariantHeader, "viaVariantHeaderDataType")                        \
    X(ViaParam, "viaParamDataType")

#define TG_TECH_DATA_TYPE_ENUMERATOR(stem, name) tgc##stem##TechDataType,
enum tgTechDataTypeEnum : tgUInt4 {
    TG_TECH_DATA_TYPE_LIST(TG_TECH_DATA_TYPE_ENUMERATOR) tgcNumTechDataTypes,
    tgcAppObjectTechDataType = 0xFFFFFFFEu,
    tgcTechTechDataType = 0xFFFFFFFFu
};
#undef TG_TECH_DATA_TYPE_ENUMERATOR

class __attribute__((visibility("default"))) tgTechDataType {
public:
    tgTechDataType(tgUInt4 value) : value(value) {}
    // The value of a name, compared exactly with the names of slots 0 to 32
    // in order, then "techDataType" and "appObjectDataType"; tgTechError
    // 2041 for any other name.
    explicit tgTechDataType(const tgString& name);

    operator tgUInt4() const { return value; }
    // The name of the value; an empty text for a value that has none.
    const tgString& getName() const;
    // Whether the value has a name.
    bool isValid() const { return value < tgcNumTechDataTypes || value >= tgcAppObjectTechDataType; }

private:
    tgUInt4 value;
};

}  // namespace Tesselgrid_4
