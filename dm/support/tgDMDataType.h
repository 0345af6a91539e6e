// The data-table types of the two library-management database kinds:
// tgLibDataType names the tables of a library database (12 to 15 are the
// slots of its cells, views, cell views and library files), tgDMDataType
// those of a library-management data database. -1 stands for the database
// itself and -2 for application objects. Names are matched exactly, trying
// the ordinary values upwards, then -1, then -2.
#pragma once
#include "tgDMMsgs.h"
#include "tgDMNamedEnum.h"

namespace Tesselgrid_4 {

class tgString;

// The names shared by both kinds (values 0 to 11).
#define TG_DM_COMMON_DATA_TYPES(X)                                                                            \
    X(Prop, "propDataType") X(Group, "groupDataType") X(GroupMem, "groupMemDataType")                         \
    X(Avatar, "avatarDataType") X(Value, "valueDataType") X(ConstraintParamDef, "constraintParamDefDataType") \
    X(ConstraintParam, "constraintParamDataType") X(ConstraintDef, "constraintDefDataType")                   \
    X(Constraint, "constraintDataType") X(ConstraintGroup, "constraintGroupDataType")                         \
    X(ConstraintGroupMem, "constraintGroupMemDataType") X(ConstraintGroupHeader, "constraintGroupHeaderDataType")
// The three newer shared tables that follow each kind's own.
#define TG_DM_NEWER_DATA_TYPES(X) \
    X(Feature, "featureDataType") X(FeaturePolicy, "featurePolicyDataType") X(GroupDef, "groupDefDataType")

#define TG_DM_DATA_TYPE_TEXT(stem, text) text,

#define TG_LIB_DATA_TYPE_ENUM(stem, text) tgc##stem##LibDataType,
enum tgLibDataTypeEnum : tgInt4 {
    TG_DM_COMMON_DATA_TYPES(TG_LIB_DATA_TYPE_ENUM)
    tgcCellLibDataType,
    tgcViewLibDataType,
    tgcCellViewLibDataType,
    tgcFileLibDataType,
    TG_DM_NEWER_DATA_TYPES(TG_LIB_DATA_TYPE_ENUM)
    tgcLibLibDataType = -1,
    tgcAppObjectLibDataType = -2
};
#undef TG_LIB_DATA_TYPE_ENUM

#define TG_DMDATA_DATA_TYPE_ENUM(stem, text) tgc##stem##DMDataDataType,
enum tgDMDataTypeEnum : tgInt4 {
    TG_DM_COMMON_DATA_TYPES(TG_DMDATA_DATA_TYPE_ENUM)
    TG_DM_NEWER_DATA_TYPES(TG_DMDATA_DATA_TYPE_ENUM)
    tgcDMDataDataType = -1,
    tgcAppObjectDMDataDataType = -2
};
#undef TG_DMDATA_DATA_TYPE_ENUM

static_assert(tgcCellLibDataType == 12 && tgcFileLibDataType == 15 && tgcGroupDefLibDataType == 18);
static_assert(tgcGroupDefDMDataDataType == 14);

// Names in slot order: the ordinary values, then -1 and -2.
struct tgLibDataTypeNames {
    static constexpr const char* texts[] = {
        TG_DM_COMMON_DATA_TYPES(TG_DM_DATA_TYPE_TEXT) "cellDataType", "viewDataType", "cellViewDataType",
        "fileDataType", TG_DM_NEWER_DATA_TYPES(TG_DM_DATA_TYPE_TEXT) "libDataType", "appObjectDataType"};
    static constexpr tgUInt4 errorId = tgcInvalidLibDataTypeName;
};
struct tgDMDataTypeNames {
    static constexpr const char* texts[] = {TG_DM_COMMON_DATA_TYPES(TG_DM_DATA_TYPE_TEXT)
                                                TG_DM_NEWER_DATA_TYPES(TG_DM_DATA_TYPE_TEXT) "dmDataDataType",
                                            "appObjectDataType"};
    static constexpr tgUInt4 errorId = tgcInvalidDMDataTypeName;
};

// A value and its slot in the name table: the ordinary values 0 to L index
// it directly, -1 and -2 take the two slots after them (L - v, unsigned).
template <class E, class Names>
class tgDMDataTypeBase {
public:
    static constexpr tgUInt4 numSlots = sizeof(Names::texts) / sizeof(Names::texts[0]);
    static constexpr tgUInt4 lastOrdinary = numSlots - 3;

    tgDMDataTypeBase(E v) : value(v) {}
    // tgDMError (3008 or 3073) for a name of no value.
    explicit tgDMDataTypeBase(const tgString& name) : value(ofSlot(table().find(name, Names::errorId))) {}

    operator E() const { return value; }
    const tgString& getName() const { return table().get(slotOf(value)); }

    static tgUInt4 slotOf(E v)
    {
        const tgUInt4 u = static_cast<tgUInt4>(v);
        return u <= lastOrdinary ? u : lastOrdinary - u;
    }
    static E ofSlot(tgUInt4 slot)
    {
        return static_cast<E>(slot <= lastOrdinary ? tgInt4(slot) : tgInt4(lastOrdinary) - tgInt4(slot));
    }
    static const tgDMNameTable& table()
    {
        static const tgDMNameTable t(Names::texts, numSlots);
        return t;
    }

private:
    E value;
};

class tgLibDataType : public tgDMDataTypeBase<tgLibDataTypeEnum, tgLibDataTypeNames> {
public:
    using tgDMDataTypeBase::tgDMDataTypeBase;
};

class tgDMDataType : public tgDMDataTypeBase<tgDMDataTypeEnum, tgDMDataTypeNames> {
public:
    using tgDMDataTypeBase::tgDMDataTypeBase;
};

#undef TG_DM_DATA_TYPE_TEXT

}  // namespace Tesselgrid_4
