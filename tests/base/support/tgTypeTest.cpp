#include <gtest/gtest.h>

#include <string>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgString.h"
#include "tgType.h"

using namespace Tesselgrid_4;

namespace {

std::string nameOf(tgTypeEnum t)
{
    return tgType(t).getName().getData();
}

std::string nameOf(tgAbstractTypeEnum t)
{
    return tgAbstractType(t).getName().getData();
}

}  // namespace

TEST(tgTypeTest, ObjectTypeTableMatchesTheTypeList)
{
    struct {
        tgTypeEnum type;
        int value;
        const char* name;
    } cases[] = {
        {tgcUnknownType, 0, "Unknown"},
        {tgcSessionType, 1, "Session"},
        {tgcTextType, 20, "Text"},
        {tgcScalarNetType, 57, "ScalarNet"},
        {tgcOccAssignAssignmentType, 91, "OccAssignAssignment"},
        {tgcObsolete92Type, 92, "** obsolete **"},
        {tgcOccInstHeaderType, 95, "OccInstHeader"},
        {tgcObsolete117Type, 117, "** obsolete **"},
        {tgcModInstHeaderType, 118, "ModInstHeader"},
        {tgcAnalysisPointType, 128, "AnalysisPointType"},
        {tgcOpPointHeaderType, 130, "OpPointHeaderType"},
        {tgcNodeType, 142, "Node"},
        {tgcOccTextType, 159, "OccText"},
        {tgcIntPropType, 166, "IntProp"},
        {tgcViewType, 194, "View"},
        {tgcViewTypeType, 206, "ViewType"},
        {tgcConstraintParamType, 208, "ConstraintParamType"},
        {tgcCellViewDMDataType, 255, "CellViewDMData"},
        {tgcFeatureType, 256, "Feature"},
        {tgcUInt8ValueType, 264, "UInt8Value"},
        {tgcHierGroupDefType, 286, "HierGroupDef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value) << c.name;
        EXPECT_EQ(nameOf(c.type), c.name) << c.value;
    }
}

TEST(tgTypeTest, AbstractTypeTableMatchesTheTypeList)
{
    struct {
        tgAbstractTypeEnum type;
        int value;
        const char* name;
    } cases[] = {
        {tgcDesignObjectType, 0, "DesignObject"}, {tgcBitNetType, 15, "BitNet"},
        {tgcModObjectType, 26, "ModObject"},      {tgcObjectType, 50, "Object"},
        {tgcAbstractTextType, 66, "Text"},        {tgcAbstractNodeType, 67, "Node"},
        {tgcAbstractOccTextType, 68, "OccText"},  {tgcGroupDefType, 71, "GroupDef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value) << c.name;
        EXPECT_EQ(nameOf(c.type), c.name) << c.value;
    }
}

TEST(tgTypeTest, EveryNameConvertsBackToItsValue)
{
    for (tgUInt4 v = 0; v < tgType::numTypes; ++v) {
        tgType t(static_cast<tgTypeEnum>(v));
        tgType back(t.getName());
        // The retired slots share one name, which converts to the first of them.
        tgUInt4 expected = t.getName() == "** obsolete **" ? 92u : v;
        EXPECT_EQ(static_cast<tgUInt4>(static_cast<tgTypeEnum>(back)), expected) << v;
    }
    for (tgUInt4 v = 0; v < tgAbstractType::numTypes; ++v) {
        tgAbstractType t(static_cast<tgAbstractTypeEnum>(v));
        tgAbstractType back(t.getName());
        EXPECT_EQ(static_cast<tgUInt4>(static_cast<tgAbstractTypeEnum>(back)), v) << v;
    }
    EXPECT_EQ(nameOf(static_cast<tgTypeEnum>(93)), "** obsolete **");
    EXPECT_EQ(static_cast<tgTypeEnum>(tgType(tgString("** obsolete **"))), 92);
}

TEST(tgTypeTest, UnknownNamesAreRefused)
{
    struct {
        const char* what;
        void (*convert)();
        tgTest::tgMsg expected;
    } cases[] = {
        {"type", [] { tgType t(tgString("scalarNet")); }, tgcInvalidObjectTypeName},
        {"abstract", [] { tgAbstractType t(tgString("ScalarNet")); }, tgcInvalidObjectTypeName},
        {"managed", [] { tgManagedType t(tgString("")); }, tgcInvalidObjectTypeName},
        {"db type", [] { tgDBType t(tgString("design")); }, tgcInvalidDBTypeName},
        {"category", [] { tgCategory t(tgString("Via Variant")); }, tgcInvalidCategoryName},
        {"mod type", [] { tgDataModelModType t(tgString("change")); }, tgcInvalidDataModelModTypeName},
        // Values outside their tables cannot name themselves.
        {"type value", [] { tgType(static_cast<tgTypeEnum>(287)).getName(); }, tgcInternalError},
        {"db value", [] { tgDBType(static_cast<tgDBTypeEnum>(-3)).getName(); }, tgcInternalError},
        {"category value", [] { tgCategory(static_cast<tgCategoryEnum>(18)).getName(); }, tgcInternalError},
    };
    for (const auto& c : cases)
        EXPECT_THROW_MSG(c.convert(), c.expected) << c.what;
}

TEST(tgTypeTest, ManagedTypes)
{
    // Object type names win over the abstract names they share.
    tgManagedType node(tgString("Node"));
    EXPECT_TRUE(node.isConcrete());
    EXPECT_EQ(static_cast<tgTypeEnum>(node.getConcreteType()), 142);
    EXPECT_EQ(static_cast<tgTypeEnum>(tgManagedType(tgString("Text")).getConcreteType()), 20);
    EXPECT_EQ(tgManagedType(tgString("Node")), tgManagedType(tgcNodeType));

    tgManagedType abstractNode(tgcAbstractNodeType);
    EXPECT_FALSE(abstractNode.isConcrete());
    EXPECT_STREQ(abstractNode.getName().getData(), "Node");

    tgManagedType bitNet(tgString("BitNet"));
    EXPECT_EQ(bitNet, tgManagedType(tgcBitNetType));
    EXPECT_FALSE(bitNet.isConcrete());
    EXPECT_STREQ(bitNet.getName().getData(), "BitNet");
    EXPECT_EQ(static_cast<tgAbstractTypeEnum>(bitNet.getAbstractType()), 15);
    EXPECT_THROW_MSG(bitNet.getConcreteType(), tgcInvalidConcreteType);

    tgManagedType scalarNet(tgcScalarNetType);
    EXPECT_STREQ(scalarNet.getName().getData(), "ScalarNet");
    EXPECT_TRUE(scalarNet.isValid(tgcScalarNetType));
    EXPECT_FALSE(scalarNet.isValid(tgcBusNetBitType));
    EXPECT_THROW_MSG(scalarNet.getAbstractType(), tgcInvalidAbstractType);

    tgManagedType unknown(tgcUnknownType);
    EXPECT_TRUE(unknown.isConcrete());
    EXPECT_STREQ(unknown.getName().getData(), "Unknown");
}

TEST(tgTypeTest, AbstractTypesAcceptTheirDescendants)
{
    tgManagedType object(tgcObjectType);
    EXPECT_FALSE(object.isValid(tgcUnknownType));
    for (tgUInt4 t = 1; t < tgType::numTypes; ++t)
        EXPECT_TRUE(object.isValid(static_cast<tgTypeEnum>(t))) << t;

    // The start-up fills the descendant table; until then nothing belongs to
    // another abstract type. Filled here by hand for BitNet.
    tgManagedType bitNet(tgcBitNetType);
    EXPECT_FALSE(bitNet.isValid(tgcScalarNetType));
    tgAbstractValidatorBase::descendants[tgcBitNetType * tgType::numTypes + tgcScalarNetType] = 1;
    tgAbstractValidatorBase::descendants[tgcBitNetType * tgType::numTypes + tgcBusNetBitType] = 1;
    EXPECT_TRUE(bitNet.isValid(tgcScalarNetType));
    EXPECT_TRUE(bitNet.isValid(tgcBusNetBitType));
    EXPECT_FALSE(bitNet.isValid(tgcBusNetType));
    EXPECT_FALSE(bitNet.isValid(tgcBundleNetType));
    EXPECT_FALSE(tgManagedType(tgcNetType).isValid(tgcScalarNetType));
}

TEST(tgTypeTest, DatabaseTypes)
{
    const char* names[] = {"Design", "Tech", "Lib", "Wafer", "Session", "DMData"};
    for (int v = 0; v < 6; ++v) {
        EXPECT_STREQ(tgDBType(static_cast<tgDBTypeEnum>(v)).getName().getData(), names[v]);
        EXPECT_EQ(static_cast<tgDBTypeEnum>(tgDBType(tgString(names[v]))), v);
    }
    EXPECT_EQ(static_cast<tgDBTypeEnum>(tgDBType(tgString("Base"))), -1);
    EXPECT_EQ(static_cast<tgDBTypeEnum>(tgDBType(tgString("Future"))), -2);
    EXPECT_STREQ(tgDBType(tgcBaseDBType).getName().getData(), "Base");
    EXPECT_STREQ(tgDBType(tgcFutureDBType).getName().getData(), "Future");
    EXPECT_EQ(tgcDMDataDBType, 5);
}

TEST(tgTypeTest, CategoriesAndModificationTypes)
{
    const char* categories[] = {"Future",        "Constraint",         "Value",
                                "Annotation",    "ApplicationDefined", "Name",
                                "Observer",      "DesignManagement",   "Technology",
                                "Wafer",         "DesignHierarchy",    "Geometry",
                                "PlaceAndRoute", "Connectivity",       "Parasitics",
                                "PlugIn",        "GroupManagement",    "ViaVariant"};
    for (int v = 0; v < 18; ++v) {
        EXPECT_STREQ(tgCategory(static_cast<tgCategoryEnum>(v)).getName().getData(), categories[v]);
        EXPECT_EQ(static_cast<tgCategoryEnum>(tgCategory(tgString(categories[v]))), v);
    }
    EXPECT_EQ(static_cast<tgCategoryEnum>(tgCategory(tgString("ViaVariant"))), 17);
    EXPECT_EQ(tgcViaVariantCategory, 17);

    const char* modTypes[] = {"Future", "Addition", "Removal", "Change"};
    for (int v = 0; v < 4; ++v) {
        EXPECT_STREQ(tgDataModelModType(static_cast<tgDataModelModTypeEnum>(v)).getName().getData(),
                     modTypes[v]);
        EXPECT_EQ(static_cast<tgDataModelModTypeEnum>(tgDataModelModType(tgString(modTypes[v]))),
                  v);
    }
    EXPECT_EQ(static_cast<tgDataModelModTypeEnum>(tgDataModelModType(tgString("Change"))), 3);
}
