// Flat group definitions: create and its checks, the built-in ones, and the
// create notifications.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgFlatGroupDef.h"
#include "tgGroupDef.h"
#include "tgMsgMatchers.h"

using namespace Tesselgrid_4;

namespace {

class Recorder : public tgObserverDispatcher<tgGroupDef> {
public:
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned) override { log.push_back("preDestroy"); }
    void dispatchPostCreateObservers(tgDataTbl*, unsigned) override { log.push_back("postCreate"); }
    void dispatchOnConflictObservers(const tgString&, tgType) override { log.push_back("conflict"); }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned, unsigned) override { log.push_back("beginCreate"); }
    void dispatchEndCreateObservers(tgDataTbl*, unsigned, unsigned) override { log.push_back("endCreate"); }
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned, unsigned) override { log.push_back("beginDestroy"); }
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned, unsigned) override { log.push_back("endDestroy"); }
    std::vector<std::string> log;
};

struct FlatGroupDefFixture : ::testing::Test {
    FlatGroupDefFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
    }
};

TEST_F(FlatGroupDefFixture, BuiltInsExistAfterStartUp)
{
    struct Case {
        tgGroupPurposeTypeEnum purpose;
        tgAbstractTypeEnum member;
    } cases[] = {
        {tgcDiffNetPairGroupPurposeType, tgcBitNetType},
        {tgcMatchedNetGroupPurposeType, tgcBitNetType},
        {tgcNetGroupPurposeType, tgcNetType},
        {tgcSymmetricNetGroupPurposeType, tgcBitNetType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        tgGroupDef* d = tgGroupDef::get(c.purpose);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isBuiltIn());
        EXPECT_EQ(d->getType(), tgType(tgcFlatGroupDefType));
        tgManagedTypeArray types;
        d->getValidTypes(types);
        ASSERT_EQ(types.getNumElements(), 1u);
        EXPECT_TRUE(types[0] == tgManagedType(c.member));
        tgSubset<tgDBType> dbs;
        d->getValidDatabases(dbs);
        ASSERT_EQ(dbs.getNumElements(), 1u);
        EXPECT_EQ(static_cast<tgDBTypeEnum>(dbs[0]), tgcDesignDBType);
        EXPECT_THROW_MSG(d->destroy(), tgcUnableToDestroyBuiltInType, "Unable to destroy built in type.");
    }
}

TEST_F(FlatGroupDefFixture, CreateChecksNameBeforeTypes)
{
    tgManagedTypeArray withGroup;
    withGroup.add(tgManagedType(tgcGroupType));
    tgManagedTypeArray nets;
    nets.add(tgManagedType(tgcNetType));
    tgSubset<tgDBType> none;
    const tgUInt4 before = tgGroupDefTbl::get()->getNumUsed();
    EXPECT_THROW_MSG(tgFlatGroupDef::create(tgString("tgNet"), withGroup, none), tgcObjectDefExists,
                     "GroupDef tgNet already exists.");
    EXPECT_THROW_MSG(tgFlatGroupDef::create(tgString("mine"), withGroup, none), tgcInvalidMangedTypeForFlatGroupDef,
                     "Invalid type Group for flatGroupDef.");
    EXPECT_EQ(tgGroupDefTbl::get()->getNumUsed(), before);
    EXPECT_EQ(tgGroupDef::find(tgString("mine")), nullptr);
    // Abstract types are accepted; so are empty lists.
    EXPECT_THROW_MSG(tgFlatGroupDef::create(tgString("mine"), nets, none), tgTest::tgNoError);
    tgFlatGroupDef* empty = tgFlatGroupDef::create(tgString("empty"), tgManagedTypeArray(), none);
    tgManagedTypeArray types;
    types.add(tgManagedType(tgcNetType));
    empty->getValidTypes(types);
    EXPECT_EQ(types.getNumElements(), 0u);
    EXPECT_FALSE(empty->isBuiltIn());
}

TEST_F(FlatGroupDefFixture, CreateNotifiesInOrder)
{
    static Recorder rec;
    rec.slot().ptr = static_cast<tgObserverDispatcher<tgGroupDef>*>(&rec);
    tgSubset<tgDBType> dbs;
    dbs.add(tgDBType(tgcDesignDBType));
    tgFlatGroupDef::create(tgString("told"), tgManagedTypeArray(), dbs);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate", "postCreate", "endCreate"}));
}

}  // namespace
