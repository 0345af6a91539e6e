// Technology attributes and units: defaults, values presented through the
// reference graph, changes refused where they would make a graph disagree,
// unsetting, and the conversions between user units and database units.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

struct tgTechAttr : TechTest {
    // T refers to A: both made, saved and open for editing.
    void graphTA()
    {
        a = makeTech("A");
        t = makeTech("T");
        tgTechArray refs;
        refs.append(a);
        t->setRefs(refs);
    }
    tgTech* t = nullptr;
    tgTech* a = nullptr;
};

TEST_F(tgTechAttr, NewTechnologyPresentsTheDefaults)
{
    tgTech* tech = makeTech("lib");
    tgViewType* layout = viewType("maskLayout");
    tgViewType* schematic = viewType("schematic");
    EXPECT_EQ(tech->getDBUPerUU(layout), 1000u);
    EXPECT_EQ(tgUserUnitsTypeEnum(tech->getUserUnits(layout)), tgcMicron);
    EXPECT_EQ(tech->getDBUPerUU(schematic), 160u);
    EXPECT_EQ(tgUserUnitsTypeEnum(tech->getUserUnits(schematic)), tgcInch);
    EXPECT_EQ(tech->getDBUPerUU(viewType("tgHierDesign")), 1000u);
    EXPECT_FALSE(tech->isDBUPerUUSet(layout));
    EXPECT_FALSE(tech->isUserUnitsSet(schematic));
    EXPECT_EQ(tgClearanceMeasureEnum(tech->getClearanceMeasure()), tgcEuclidianClearanceMeasure);
    EXPECT_EQ(tech->getDefaultManufacturingGrid(), 0u);
    EXPECT_EQ(tech->isGateGrounded(), 0);
    EXPECT_FALSE(tech->hasProcessFamily());
    EXPECT_EQ(tgTech::getDefaultDBUPerUU(schematic), 160u);
    EXPECT_EQ(tgUserUnitsTypeEnum(tgTech::getDefaultUserUnits(layout)), tgcMicron);
    // A layer without its own grid in a technology without one: 1.
    EXPECT_EQ(data(tech)->getManufacturingGrid(5, 0), 1u);
}

TEST_F(tgTechAttr, ValuesArePresentedFromTheFirstTechnologyThatSetsThem)
{
    graphTA();
    a->setDefaultManufacturingGrid(5);
    EXPECT_EQ(t->getDefaultManufacturingGrid(), 5u);
    EXPECT_FALSE(t->isDefaultManufacturingGridSet());
    EXPECT_EQ(t->getDefaultManufacturingGrid(1), 0u);
    a->setProcessFamily(tgString("cmos7"));
    tgString family;
    t->getProcessFamily(family);
    EXPECT_STREQ(family.getData(), "cmos7");
    EXPECT_FALSE(t->hasProcessFamily(1));
    // T's own value comes first.
    t->setDBUPerUU(viewType("maskLayout"), 2000);
    a->setDBUPerUU(viewType("schematic"), 100);
    EXPECT_EQ(t->getDBUPerUU(viewType("maskLayout")), 2000u);
    EXPECT_EQ(t->getDBUPerUU(viewType("schematic")), 100u);
    EXPECT_EQ(data(t)->getManufacturingGrid(5, 0), 5u);
}

TEST_F(tgTechAttr, AValueSetDeeperInTheGraphAndUnset)
{
    tgTech* c = makeTech("C");
    a = makeTech("A");
    t = makeTech("T");
    tgTechArray refs;
    refs.append(c);
    a->setRefs(refs);
    refs.setNumElements(0);
    refs.append(a);
    t->setRefs(refs);
    c->setClearanceMeasure(tgcMaxXYClearanceMeasure);
    EXPECT_EQ(tgClearanceMeasureEnum(t->getClearanceMeasure()), tgcMaxXYClearanceMeasure);
    EXPECT_EQ(tgClearanceMeasureEnum(a->getClearanceMeasure()), tgcMaxXYClearanceMeasure);
    c->unsetClearanceMeasure();
    EXPECT_EQ(tgClearanceMeasureEnum(t->getClearanceMeasure()), tgcEuclidianClearanceMeasure);
    EXPECT_EQ(tgClearanceMeasureEnum(a->getClearanceMeasure()), tgcEuclidianClearanceMeasure);
}

TEST_F(tgTechAttr, ChangesThatWouldMakeAGraphDisagreeAreRefused)
{
    graphTA();
    a->setDefaultManufacturingGrid(5);
    Events events;
    EXPECT_THROW_MSG(t->setDefaultManufacturingGrid(7), tgcConflictingDefaultManufacturingGridInTech,
                     "The DefaultManufacturingGrid attribute cannot be set to 7 because it would introduce conflicts "
                     "in the specified tech graph.");
    EXPECT_TRUE(events.take().empty());
    EXPECT_FALSE(t->isDefaultManufacturingGridSet());
    t->setDefaultManufacturingGrid(5);
    // A below the top T may not move away from what T sets.
    EXPECT_THROW_MSG(a->setDefaultManufacturingGrid(7), tgcConflictingDefaultManufacturingGridInTech);
    EXPECT_EQ(a->getDefaultManufacturingGrid(1), 5u);
    a->setGateGrounded(1);
    EXPECT_THROW_MSG(t->setGateGrounded(0), tgcConflictingGateGroundedInTech,
                     "The GateGrounded attribute cannot be set to 'false' because it would introduce conflicts in "
                     "the specified tech graph.");
    a->setUserUnits(viewType("netlist"), tgcMil);
    EXPECT_THROW_MSG(t->setUserUnits(viewType("netlist"), tgcMeter), tgcConflictingUserUnitsInTech,
                     "The UserUnits attribute for viewType 'netlist' cannot be set to 'meter' because it would "
                     "introduce conflicts in the specified tech graph.");
    a->setDBUPerUU(viewType("netlist"), 10);
    EXPECT_THROW_MSG(t->setDBUPerUU(viewType("netlist"), 20), tgcConflictingDBUPerUUInTech);
    a->setClearanceMeasure(tgcMaxXYClearanceMeasure);
    EXPECT_THROW_MSG(t->setClearanceMeasure(tgcEuclidianClearanceMeasure), tgcConflictingClearanceMeasureInTech);
    a->setProcessFamily(tgString("p1"));
    EXPECT_THROW_MSG(t->setProcessFamily(tgString("p2")), tgcConflictingProcessFamilyInTech,
                     "Process family 'p2' has conflicts in the specified tech graph.");
    // An empty process family removes it and always passes.
    t->setProcessFamily(tgString(""));
    EXPECT_FALSE(t->hasProcessFamily(1));
}

TEST_F(tgTechAttr, SetAndUnsetNotifyAndCount)
{
    tgTech* tech = makeTech("lib");
    Events events;
    tech->setGateGrounded(1);
    tech->unsetGateGrounded();
    tech->setDBUPerUU(viewType("maskLayout"), 2000);
    tech->unsetDBUPerUU(viewType("maskLayout"));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preModify lib 8", "postModify lib 8", "preModify lib 13",
                                                        "postModify lib 13", "preModify lib 0", "postModify lib 0",
                                                        "preModify lib 9", "postModify lib 9"}));
    EXPECT_EQ(tech->getDBUPerUU(viewType("maskLayout")), 1000u);
    EXPECT_TRUE(tech->isModified());
    tech->unsetProcessFamily();
    EXPECT_THROW_MSG(tech->unsetClearanceMeasure(), tgcUnsetClearanceMeasureNotSet);
    EXPECT_THROW_MSG(tech->unsetDefaultManufacturingGrid(), tgcUnsetDefaultManufacturingGridNotSet);
    EXPECT_THROW_MSG(tech->unsetGateGrounded(), tgcUnsetGateGroundedNotSet);
    EXPECT_THROW_MSG(tech->unsetUserUnits(viewType("schematic")), tgcUnsetUserUnitsNotSet,
                     "Cannot unset UserUnits attribute because it is not set for viewType 'schematic'.");
    EXPECT_THROW_MSG(tech->unsetDBUPerUU(viewType("schematic")), tgcUnsetDBUPerUUNotSet);
}

TEST_F(tgTechAttr, ViewTypesAndValuesAreCheckedFirst)
{
    tgTech* tech = makeTech("lib");
    tgViewType* wafer = viewType("wafer");
    EXPECT_THROW_MSG(tech->setDBUPerUU(wafer, 0), tgcInvalidDBUPerUU, "Invalid DBU per user-unit specified: '0'.");
    EXPECT_THROW_MSG(tech->setDBUPerUU(viewType("maskLayout"), 0), tgcInvalidDBUPerUU);
    EXPECT_THROW_MSG(tech->unsetUserUnits(wafer), tgcInvalidTechViewType,
                     "Invalid viewType wafer not supported for tech data access.");
    EXPECT_THROW_MSG(tech->getDBUPerUU(wafer), tgcInvalidTechViewType);
    // The view type comes before the handle.
    tgTech* notATech = reinterpret_cast<tgTech*>(tgLib::find(name("lib")));
    EXPECT_THROW_MSG(notATech->setUserUnits(wafer, tgcMil), tgcInvalidTechViewType);
    EXPECT_THROW_MSG(notATech->setUserUnits(viewType("netlist"), tgcMil), tgcInvalidTech);
}

TEST_F(tgTechAttr, Conversions)
{
    tgTech* tech = makeTech("lib");
    tgViewType* layout = viewType("maskLayout");
    tgViewType* schematic = viewType("schematic");
    EXPECT_EQ(tech->uuToDBU(layout, 0.0025), 3);
    EXPECT_EQ(tech->uuToDBU(layout, -0.0025), -3);
    EXPECT_EQ(tech->uuToDBUDistance(schematic, 10), 1600u);
    EXPECT_EQ(tech->uuToDBUArea(schematic, 10), 256000u);
    EXPECT_DOUBLE_EQ(tech->dbuToUU(layout, 2500), 2.5);
    EXPECT_DOUBLE_EQ(tech->dbuToUUDistance(schematic, 320), 2.0);
    EXPECT_DOUBLE_EQ(tech->dbuToUUArea(schematic, 256000), 10.0);
    // A distance that rounds to nothing is 0.
    EXPECT_EQ(tech->uuToDBUDistance(layout, -0.0001), 0u);
}

TEST_F(tgTechAttr, ConversionsOutsideTheirRangeAreRefused)
{
    tgTech* tech = makeTech("lib");
    tgViewType* layout = viewType("maskLayout");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double uu : {nan, inf, -inf, 3e6, -3e6})
        EXPECT_THROW_MSG(tech->uuToDBU(layout, uu), tgcInvalidDBUPerUU) << uu;
    for (double uu : {nan, inf, -1.0, 5e6})
        EXPECT_THROW_MSG(tech->uuToDBUDistance(layout, uu), tgcInvalidDBUPerUU) << uu;
    for (double uu : {nan, inf, -1.0, 2e13})
        EXPECT_THROW_MSG(tech->uuToDBUArea(layout, uu), tgcInvalidDBUPerUU) << uu;
    EXPECT_EQ(tech->uuToDBU(layout, 2147483.647), 2147483647);
    EXPECT_EQ(tech->uuToDBUDistance(layout, 4294967.295), 4294967295u);
}
