// Graph caches and conflicts: look-ups answer the first object of a name
// in graph order, caches follow objects made and destroyed in any
// technology of the graph, and the conflicts a graph holds (objects and
// attributes) are reported to the technology observers; reference changes
// that would bring conflicts together are refused.
#include <gtest/gtest.h>

#include "tgPurpose.h"
#include "tgPurposeTbl.h"
#include "tgTechAttr.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

namespace {

std::string libOf(const tgObject* o) { return Events::lib(static_cast<const tgTechObject*>(o)->getTech()); }

std::string techs(const tgTechArray& a)
{
    std::string out;
    for (tgUInt4 k = 0; k < a.getNumElements(); k++)
        out += (k ? " " : "") + Events::lib(a[k]);
    return out;
}

std::string viewName(tgViewType* v)
{
    tgString n;
    v->getName(n);
    return n.getData();
}

// Every conflict event as text: "<kind> <searched library> <type>: <library
// of each object>" for objects, "<attribute> <libraries>" for attributes.
class Conflicts : public tgTechObserver {
public:
    Conflicts() : tgTechObserver(0, 1) {}
    void onConflict(tgTech* t, tgTechConflictTypeEnum type, const tgObjectArray& objects) override
    {
        std::string line = "objects " + Events::lib(t) + " " + tgTechConflictType(type).getName().getData() + ":";
        for (tgUInt4 k = 0; k < objects.getNumElements(); k++)
            line += " " + libOf(objects[k]);
        log.push_back(line);
    }
    void onClearanceMeasureConflict(const tgTechArray& a) override { log.push_back("measure " + techs(a)); }
    void onDefaultManufacturingGridConflict(const tgTechArray& a) override { log.push_back("grid " + techs(a)); }
    void onGateGroundedConflict(const tgTechArray& a) override { log.push_back("gate " + techs(a)); }
    void onProcessFamilyConflict(const tgTechArray& a) override { log.push_back("family " + techs(a)); }
    void onDBUPerUUConflict(const tgTechArray& a, tgViewType* v) override
    {
        log.push_back("dbu " + viewName(v) + " " + techs(a));
    }
    void onUserUnitsConflict(const tgTechArray& a, tgViewType* v) override
    {
        log.push_back("units " + viewName(v) + " " + techs(a));
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    std::vector<std::string> log;
};

}  // namespace

struct tgTechConflicts : TechTest {
    tgTech* tech(const char* n)
    {
        if (tgTech* t = tgTech::find(name(n)))
            return t;
        return makeTech(n);
    }
    void refer(const char* from, std::initializer_list<const char*> to)
    {
        tgTechArray refs;
        for (const char* n : to)
            refs.append(tech(n));
        tech(from)->setRefs(refs);
    }
    static tgPurpose* purpose(const char* lib, const char* n, tgUInt4 number)
    {
        return tgPurpose::create(tgTech::find(name(lib)), tgString(n), number);
    }
    static tgPurposeTbl* table(const char* lib)
    {
        return static_cast<tgPurposeTbl*>(data(tgTech::find(name(lib)))->createDataTbl(tgcPurposeTechDataType));
    }
    // Saves every open technology and purges it.
    static void saveAndPurgeAll(std::initializer_list<const char*> libs)
    {
        for (const char* n : libs)
            if (tgTech* t = tgTech::find(name(n)))
                if (t->getMode() != 'r')
                    t->save();
        for (const char* n : libs)
            if (tgTech* t = tgTech::find(name(n)))
                t->purge();
    }
    // Opens lib alone in 'a', runs edit, saves and purges it.
    static void editAlone(const char* lib, const std::function<void(tgTech*)>& edit)
    {
        tgTech* t = tgTech::open(name(lib), 'a');
        edit(t);
        t->save();
        t->purge();
    }
    Conflicts seen;
};

TEST_F(tgTechConflicts, ACacheOfATechnologyWithoutReferencesHoldsItsOwnObjects)
{
    tech("T");
    purpose("T", "p", 1);
    purpose("T", "q", 2);
    tgPurposeTbl* t = table("T");
    tgPurposeCacheTbl& cache = t->getPurposeCacheTbl();
    tgUInt4 entries = 0;
    for (tgUInt4 e = 0; e < cache.getNumEntries(); e++)
        if (cache.isEntry(e)) {
            EXPECT_EQ(cache.getObjectTbl(e), t);
            entries++;
        }
    EXPECT_EQ(entries, tgPurposeTbl::numReserved + 2);
    EXPECT_TRUE(tech("T")->validate());
}

TEST_F(tgTechConflicts, LookUpsAnswerTheFirstInGraphOrderAndFollowLaterChanges)
{
    // T refers to A and B; "p" and "q" are made in A and B while nothing
    // refers to them, so that T's graph holds two of each.
    tech("A");
    tech("B");
    refer("T", {"A", "B"});
    saveAndPurgeAll({"T", "A", "B"});
    editAlone("A", [](tgTech* a) { tgPurpose::create(a, tgString("p"), 1); });
    editAlone("B", [](tgTech* b) {
        tgPurpose::create(b, tgString("p"), 2);
        tgPurpose::create(b, tgString("q"), 3);
    });
    tgTech* t = tgTech::open(name("T"), 'a');
    seen.take();
    tgPurpose* inA = tgPurpose::find(t, tgString("p"));
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(libOf(inA), "A");
    EXPECT_TRUE(table("T")->getPurposeCacheTbl().hasConflict(tgString("p")));
    EXPECT_FALSE(table("T")->getPurposeCacheTbl().hasConflict(tgString("q")));
    EXPECT_EQ(tgPurpose::find(t, tgString("p"), true), nullptr);
    // Destroying the first of the two leaves the other first, without a
    // clash; destroying the only one drops the name.
    inA->destroy();
    tgPurpose* inB = tgPurpose::find(t, tgString("p"));
    ASSERT_NE(inB, nullptr);
    EXPECT_EQ(libOf(inB), "B");
    EXPECT_FALSE(table("T")->getPurposeCacheTbl().hasConflict(tgString("p")));
    inB->destroy();
    EXPECT_EQ(tgPurpose::find(t, tgString("p")), nullptr);
    EXPECT_EQ(table("T")->getPurposeCacheTbl().find(tgString("p")), tgNullIndex);
    // A purpose made in A now enters T's cache at the end of its chains.
    tgPurpose* r = tgPurpose::create(tgTech::find(name("A")), tgString("r"), 7);
    EXPECT_EQ(tgPurpose::find(t, tgString("r")), r);
    EXPECT_EQ(tgPurpose::find(t, 7u), r);
    // An object without a name is never entered.
    tgPurposeTbl* a = table("A");
    const tgUInt4 unnamed = a->create(9, tgStringRef());
    EXPECT_EQ(tgPurpose::find(t, 9u), nullptr);
    a->destroy(unnamed);
}

TEST_F(tgTechConflicts, AnObjectMadeLaterInAReferencedTechnologyJoinsTheChainAtItsEnd)
{
    tech("A");
    refer("T", {"A"});
    tgPurpose* own = purpose("T", "p", 1);
    saveAndPurgeAll({"T", "A"});
    editAlone("A", [](tgTech* a) { tgPurpose::create(a, tgString("p"), 2); });
    tgTech* t = tgTech::open(name("T"), 'r');
    own = tgPurpose::find(t, tgString("p"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(libOf(own), "T");
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"objects T PurposeName: T A"}));
    EXPECT_FALSE(t->validate());
}

TEST_F(tgTechConflicts, ObjectConflictsAreReportedOncePerLaterObjectOfTheName)
{
    tech("A");
    tech("B");
    tech("C");
    refer("T", {"A", "B", "C"});
    saveAndPurgeAll({"T", "A", "B", "C"});
    editAlone("A", [](tgTech* x) { tgPurpose::create(x, tgString("s"), 1); });
    editAlone("B", [](tgTech* x) { tgPurpose::create(x, tgString("s"), 2); });
    editAlone("C", [](tgTech* x) {
        tgPurpose::create(x, tgString("s"), 3);
        tgPurpose::create(x, tgString("n"), 1);
    });
    tgTech* t = tgTech::open(name("T"), 'r');
    // Reserved purposes, in every technology, never conflict.
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"objects T PurposeName: A B C", "objects T PurposeNumber: A C",
                                                     "objects T PurposeName: B C"}));
    EXPECT_FALSE(t->validate());
    EXPECT_EQ(seen.take().size(), 3u);
    // The number look-up answers the first and tells the clash.
    tgUInt4 index = tgNullIndex;
    tgPurposeTbl* tbl = nullptr;
    int conflict = 0;
    tgPurposeTbl::find(data(t), 1, false, index, tbl, conflict);
    ASSERT_NE(tbl, nullptr);
    EXPECT_EQ(libOf(tbl->getObject(index)), "A");
    EXPECT_EQ(conflict, 1);
}

TEST_F(tgTechConflicts, AttributeConflictsAreThoseWithTheSearchedTechnology)
{
    tech("A");
    tech("B");
    refer("T", {"A", "B"});
    saveAndPurgeAll({"T", "A", "B"});
    // Set apart, so that the references were not refused for them.
    editAlone("T", [](tgTech* t) {
        t->setClearanceMeasure(tgcMaxXYClearanceMeasure);
        t->setDBUPerUU(viewType("schematic"), 100);
        t->setUserUnits(viewType("schematic"), tgcMil);
    });
    editAlone("A", [](tgTech* a) {
        a->setClearanceMeasure(tgcEuclidianClearanceMeasure);
        a->setDBUPerUU(viewType("schematic"), 200);
        a->setDBUPerUU(viewType("maskLayout"), 4000);
        a->setDefaultManufacturingGrid(5);
    });
    editAlone("B", [](tgTech* b) {
        b->setClearanceMeasure(tgcMaxXYClearanceMeasure);
        b->setUserUnits(viewType("schematic"), tgcInch);
        b->setDefaultManufacturingGrid(10);
    });
    seen.take();
    tgTech* t = tgTech::open(name("T"), 'r');
    // Only disagreements with T: A and B differ in grid, T sets none. Per
    // view type, user units come before DBU.
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"measure T A", "units schematic T B", "dbu schematic T A"}));
    EXPECT_FALSE(t->validate());
    seen.take();
    tgTechConflictObserverMgr mgr;
    EXPECT_EQ(data(tgTech::find(name("A")))->findAttributeConflicts(mgr), 0);
    // A reference that brings a disagreeing attribute is refused; the
    // check tells its findings by kind (DBU before user units).
    tech("C")->setClearanceMeasure(tgcEuclidianClearanceMeasure);
    tgTech* e = tgTech::open(name("T"), 'a');
    EXPECT_THROW_MSG(e->addRef(tech("C")), tgcTechAddRefConflicts);
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"measure T A C", "dbu schematic T A", "units schematic T B"}));
}

TEST_F(tgTechConflicts, ADiamondAboveIsSearchedFromItsTopOnce)
{
    refer("U1", {"T"});
    refer("U2", {"T"});
    refer("X", {"U1", "U2"});
    tech("X")->setClearanceMeasure(tgcMaxXYClearanceMeasure);
    saveAndPurgeAll({"X", "U1", "U2", "T"});
    editAlone("T", [](tgTech* t) { t->setClearanceMeasure(tgcEuclidianClearanceMeasure); });
    tgTech* x = tgTech::open(name("X"), 'r');
    seen.take();
    tgTechConflictObserverMgr mgr;
    EXPECT_EQ(data(tgTech::find(name("T")))->checkConflicts(mgr, 1, 0), 0);
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"measure X T"}));
    // A technology that refers to nothing and is used by none: nothing to
    // search.
    tech("Lone");
    EXPECT_EQ(data(tgTech::find(name("Lone")))->checkConflicts(mgr, 1, 0), 1);
    (void)x;
}

TEST_F(tgTechConflicts, ReferencesThatWouldBringConflictsTogetherAreRefused)
{
    tech("A");
    tech("B");
    tech("C");
    purpose("A", "p", 1);
    purpose("B", "p", 2);
    purpose("C", "c", 1);
    refer("T", {"A"});
    seen.take();
    tgTechArray refs;
    refs.append(tech("A"));
    refs.append(tech("B"));
    EXPECT_THROW_MSG(tech("T")->setRefs(refs), tgcTechSetRefsConflicts);
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"objects T PurposeName: A B"}));
    EXPECT_EQ(data(tech("T"))->getRefList().getTechDataList().getNumElements(), 2u);
    EXPECT_EQ(data(tech("T"))->getNumRefs(), 1u);
    // Added beside a reference held, C's number clashes with A's.
    EXPECT_THROW_MSG(tech("T")->addRef(tech("C")), tgcTechAddRefConflicts);
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"objects T PurposeNumber: A C"}));
    EXPECT_EQ(data(tech("T"))->getNumRefs(), 1u);
    // After the refusals the caches answer from the graph held.
    EXPECT_EQ(libOf(tgPurpose::find(tech("T"), tgString("p"))), "A");
    EXPECT_EQ(tgPurpose::find(tech("T"), tgString("c")), nullptr);
    EXPECT_TRUE(tech("T")->validate());
}

TEST_F(tgTechConflicts, ProposingNoReferencesForATechnologyThatNeverHadAnyDoesNothing)
{
    tgTechData* t = data(tech("T"));
    EXPECT_EQ(t->findConflictsForNewRefs(tgTechDataArray()), 0);
    EXPECT_EQ(t->getDataTbl(tgcHeaderTechDataType), nullptr);
}

TEST_F(tgTechConflicts, ConflictTypesHaveNames)
{
    EXPECT_STREQ(tgTechConflictType(tgcLayerNameTechConflictType).getName().getData(), "LayerName");
    EXPECT_STREQ(tgTechConflictType(tgcCustomViaVariantTechConflictType).getName().getData(), "CustomViaVariant");
    EXPECT_EQ(tgTechConflictType(tgString("PurposeNumber")), tgcPurposeNumberTechConflictType);
    EXPECT_THROW_MSG(tgTechConflictType(tgString("purposeNumber")), tgcInvalidTechConflictTypeName);
}

TEST_F(tgTechConflicts, TheAccumulatorTellsByKindInItsFixedOrder)
{
    tgTech* t = tech("T");
    tgTechArray one;
    one.append(t);
    one.append(t);
    tgTechConflictAccumulator acc;
    EXPECT_FALSE(acc.hasConflicts());
    acc.notifyProcessFamily(one);
    acc.notifyGateGrounded(one);
    acc.notifyClearanceMeasure(one);
    acc.notify(t, tgcPurposeNameTechConflictType, tgObjectArray());
    EXPECT_TRUE(seen.log.empty());
    EXPECT_TRUE(acc.hasConflicts());
    acc.notifyAll();
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"objects T PurposeName:", "measure T T", "gate T T",
                                                     "family T T"}));
    EXPECT_FALSE(acc.hasConflicts());
}
