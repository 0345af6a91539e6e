// Constraint definitions: the built-in vocabulary by name, type and
// data-model revision, the session's definitions and their lists, and the
// databases' copies (first use, removal, undo, re-linking on read, features).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintDefTbl.h"
#include "tgConstraintParamDef.h"
#include "tgDatabaseTbl.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgFixtureTestUtil.h"
#include "tgLongMapMemoryLoc.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgPagedTestUtil.h"
#include "tgSoftwareInfo.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

// The names of the built-in types with their values, typed apart from the
// library's own list so that a slip in either shows up as a mismatch.
struct NamePair {
    const char* name;
    tgUInt4 value;
};

const NamePair simpleNames[] = {
    {"validRoutingLayers", 0}, {"validRoutingVias", 1}, {"cumulativeMetalAntenna", 2}, {"cumulativeViaAntenna", 3},
    {"viaStackLimit", 4}, {"horizontalPlacementGridPitch", 5}, {"horizontalPlacementGridOffset", 6},
    {"verticalPlacementGridPitch", 7}, {"verticalPlacementGridOffset", 8}, {"tgDefaultHorizontalRouteGridPitch", 9},
    {"tgDefaultVerticalRouteGridPitch", 10}, {"tgDefault135RouteGridPitch", 11}, {"tgDefault45RouteGridPitch", 12},
    {"tgDefaultHorizontalRouteGridOffset", 13}, {"tgDefaultVerticalRouteGridOffset", 14},
    {"tgDefault135RouteGridOffset", 15}, {"tgDefault45RouteGridOffset", 16}, {"tgTaperHalo", 17},
    {"tgShapeAngle", 18}, {"tgUseNonOrthogonalRoutingRules", 19}, {"maxFloatingArea", 20},
};
const NamePair layerNames[] = {
    {"minArea", 0}, {"minEnclosedArea", 1}, {"minDensity", 2}, {"maxDensity", 3}, {"minEdgeLength", 4},
    {"minConcaveEdgeLength", 5}, {"minConvexEdgeLength", 6}, {"minDiagonalEdgeLength", 7}, {"minSpacing", 8},
    {"minDiagonalSpacing", 9}, {"minCenterToCenterSpacing", 10}, {"minDiffPotentialSpacing", 11},
    {"minEnclosedSpacing", 12}, {"minFillPatternSpacing", 13}, {"minProximitySpacing", 14},
    {"minProtrudedProximitySpacing", 15}, {"minSameNetSpacing", 16}, {"minAdjacentViaSpacing", 17},
    {"mergeSpaceAllowed", 18}, {"minWidth", 19}, {"minDiagonalWidth", 20}, {"minProtrusionWidth", 21},
    {"maxWidth", 22}, {"minSize", 23}, {"minNumCut", 24}, {"minProtrusionNumCut", 25},
    {"horizontalRouteGridPitch", 26}, {"horizontalRouteGridOffset", 27}, {"verticalRouteGridPitch", 28},
    {"verticalRouteGridOffset", 29}, {"135RouteGridPitch", 30}, {"135RouteGridOffset", 31}, {"45RouteGridPitch", 32},
    {"45RouteGridOffset", 33}, {"errorLayer", 34}, {"antenna", 35}, {"minimumLength", 36}, {"maximumLength", 37},
    {"diagonalShapesAllowed", 38}, {"maxTapSpacing", 39}, {"minBoundaryExtension", 40},
    {"minBoundaryInteriorHalo", 41}, {"minWireExtension", 42}, {"minParallelViaSpacing", 43},
    {"minEndOfLineSpacing", 44}, {"minLargeViaArraySpacing", 45}, {"minLargeViaArrayWidth", 46},
    {"minLargeViaArrayCutSpacing", 47}, {"rectangularLargeViaArraysAllowed", 48}, {"minEdgeMaxCount", 49},
    {"minEdgeAdjacentDistance", 50}, {"maxDiagonalEdgeLength", 51}, {"maxRoutingDistance", 52},
    {"keepAlignedShapeAndBoundary", 53}, {"tgPreferredRoutingDirection", 54}, {"tgMinEdgeAdjacentLength", 55},
    {"tgMinRectArea", 56}, {"tgGateOrientation", 57}, {"tgMinOrthogonalViaSpacing", 58}, {"tgMinNotchSpacing", 59},
    {"tgMinEndOfNotchSpacing", 60}, {"tgLayerShapeAngle", 61}, {"tgAllowedSpacingRange", 62}, {"tgMinViaSpacing", 63},
    {"cutClass", 64}, {"gateClearance", 65}, {"maxDiffDensity", 66}, {"minAreaEdgeLength", 67},
    {"minCornerToCornerDistance", 68}, {"minCutClassSpacing", 69}, {"minEndOfLinePerpSpacing", 70},
    {"minEndOfLineExtensionSpacing", 71}, {"minFillToFillSpacing", 72}, {"minNeighborViaSpacing", 73},
    {"minOppositeSpanSpacing", 74}, {"minParallelSpanSpacing", 75}, {"minParallelWithinViaSpacing", 76},
    {"minPerimeter", 77}, {"minSameMetalSharedEdgeViaSpacing", 78}, {"allowedWidthRange", 79},
    {"minBoundaryExteriorHalo", 80}, {"minVoltageSpacing", 81}, {"minProtrusionSpacing", 82},
    {"minEndOfLineAdjacentToStep", 83}, {"maxACCurrentDensity", 84}, {"endOfLineKeepout", 85},
    {"minEndOfLineToConcaveCornerSpacing", 86}, {"maxViaClusterNumCuts", 87}, {"minNotchSpanSpacing", 88},
    {"rectangularShapeDirection", 89}, {"allowedLengthRange", 90}, {"allowedSpanLengthRanges", 91},
};
const NamePair layerPairNames[] = {
    {"minClearance", 0}, {"maxClearance", 1}, {"minSameNetClearance", 2}, {"minExtension", 3}, {"maxExtension", 4},
    {"minDualExtension", 5}, {"minOverlap", 6}, {"viaStackingAllowed", 7}, {"minRedundantViaSetback", 8},
    {"minConcaveCornerOverlap", 9}, {"minConcaveCornerExtension", 10}, {"keepAlignedShapes", 11},
    {"minEndOfLineExtension", 12}, {"tgAllowedClearanceRange", 13}, {"tgMinViaClearance", 14},
    {"illegalHGatePattern", 15}, {"maxTouchingDirectionLength", 16}, {"minCutClassClearance", 17},
    {"minExtensionEdge", 18}, {"minGateExtension", 19}, {"minOuterVertexSpacing", 20}, {"minViaExtension", 21},
    {"minVoltageClearance", 22}, {"minDualEndOfLineExtension", 23}, {"minCutRoutingClearance", 24},
    {"minViaJointExtension", 25}, {"minCenterlineExtension", 26}, {"minEndOfLineEdgeExtension", 27},
    {"minSideExtension", 28}, {"minExtensionToCorner", 29},
};
const NamePair layerArrayNames[] = {
    {"minTouchingDirectionExtension", 0}, {"minTouchingDirectionClearance", 1}, {"minClearanceOverLayer", 2},
    {"tgMinParallelViaClearance", 3}, {"tgDummyPolyExtension", 4}, {"maxPolyLength", 5}, {"minInnerVertexSpacing", 6},
    {"validRoutingLPPs", 7}, {"minOneDArrayStructure", 8},
};

template <class W>
void checkNames(const NamePair* rows, size_t n, const tgTest::tgMsg& nameError, const char* wrapperText,
                const tgTest::tgMsg& rangeError, const char* rangeText)
{
    typedef typename W::Enum E;
    ASSERT_EQ(n, W::numValues);
    for (size_t k = 0; k < n; k++) {
        SCOPED_TRACE(rows[k].name);
        EXPECT_EQ(static_cast<tgUInt4>(static_cast<E>(W(tgString(rows[k].name)))), rows[k].value);
        EXPECT_STREQ(W(static_cast<E>(rows[k].value)).getName().getData(), rows[k].name);
    }
    // Case matters; the message names what was asked for.
    std::string upper = rows[0].name;
    upper[0] = char(std::toupper(static_cast<unsigned char>(upper[0])));
    EXPECT_THROW_MSG(W(tgString(upper.c_str())), nameError,
                     std::string("Invalid ") + wrapperText + " Name '" + upper + "'.");
    EXPECT_THROW_MSG(W(tgString("")), nameError);
    EXPECT_THROW_MSG(W::validate(static_cast<E>(n - 1)), tgTest::tgNoError);
    EXPECT_THROW_MSG(W::validate(static_cast<E>(n)), rangeError,
                     std::string("Invalid ") + rangeText + " (value = " + std::to_string(n) + ").");
    EXPECT_THROW_MSG(W::validate(static_cast<E>(0xFFFFFFFFu)), rangeError);
}

TEST(tgConstraintDefType, EveryNameConvertsBothWays)
{
    checkNames<tgSimpleConstraintType>(simpleNames, std::size(simpleNames), tgcInvalidSimpleConstraintTypeName,
                                       "simpleConstraintType", tgcInvalidSimpleConstraintType,
                                       "tgSimpleConstraintType");
    checkNames<tgLayerConstraintType>(layerNames, std::size(layerNames), tgcInvalidLayerConstraintTypeName,
                                      "layerConstraintType", tgcInvalidLayerConstraintType, "tgLayerConstraintType");
    checkNames<tgLayerPairConstraintType>(layerPairNames, std::size(layerPairNames),
                                          tgcInvalidLayerPairConstraintTypeName, "layerPairConstraintType",
                                          tgcInvalidLayerPairConstraintType, "tgLayerPairConstraintType");
    checkNames<tgLayerArrayConstraintType>(layerArrayNames, std::size(layerArrayNames),
                                           tgcInvalidLayerArrayConstraintTypeName, "layerArrayConstraintType",
                                           tgcInvalidLayerArrayConstraintType, "tgLayerArrayConstraintType");
    // Enumerator spellings: "tg" names drop their prefix, digits stay.
    EXPECT_EQ(tgcMinWidth, 19);
    EXPECT_EQ(tgcMinRectArea, 56);
    EXPECT_EQ(tgc135RouteGridPitch, 30);
    EXPECT_EQ(tgcTaperHalo, 17);
    EXPECT_EQ(tgcMinOneDArrayStructure, 8);
}

TEST(tgConstraintDefType, SubTypeTables)
{
    const tgUInt4 expected[] = {209, 210, 211, 262};
    tgUInt4 marked = 0;
    for (tgUInt4 k = 0; k < 4; k++)
        EXPECT_EQ(tgConstraintDefSubType::types[k], expected[k]);
    for (tgUInt4 t = 0; t < tgType::numTypes; t++)
        marked += tgConstraintDefSubType::validTypes[t] ? 1 : 0;
    EXPECT_EQ(marked, 4u);
    EXPECT_EQ(tgConstraintDefSubType::validTypes[262], 1u);
    EXPECT_EQ(tgConstraintDefSubType::validTypes[212], 0u);
}

TEST(tgConstraintDefType, DefinitionsNeedTheBaseStarted)
{
    auto child = [] {
        const tgTest::tgThrown thrown = tgTest::tgCatch([] { tgConstraintDef::find(tgString("minWidth")); });
        std::exit(tgTest::tgMsg(tgcNotInitialized).matches(thrown) ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- helpers

tgSubset<tgType> types(std::initializer_list<tgUInt4> v)
{
    tgSubset<tgType> s;
    for (tgUInt4 t : v)
        s.append(tgType(static_cast<tgTypeEnum>(t)));
    return s;
}

tgSubset<tgDBType> dbTypes(std::initializer_list<tgUInt4> v)
{
    tgSubset<tgDBType> s;
    for (tgUInt4 t : v)
        s.append(tgDBType(static_cast<tgDBTypeEnum>(t)));
    return s;
}

struct Lists {
    std::vector<tgUInt4> values, objects, dbs;
    bool operator==(const Lists&) const = default;
};

Lists listsOf(const tgConstraintDef* d)
{
    Lists l;
    tgSubset<tgType> t;
    d->getValueTypes(t);
    for (tgUInt4 k = 0; k < t.getNumElements(); k++)
        l.values.push_back(static_cast<tgTypeEnum>(t[k]));
    d->getObjectTypes(t);
    for (tgUInt4 k = 0; k < t.getNumElements(); k++)
        l.objects.push_back(static_cast<tgTypeEnum>(t[k]));
    tgSubset<tgDBType> b;
    d->getDatabaseTypes(b);
    for (tgUInt4 k = 0; k < b.getNumElements(); k++)
        l.dbs.push_back(static_cast<tgDBTypeEnum>(b[k]));
    return l;
}

Lists listsOf(const tgBaseConstraintDefTbl* t, tgUInt4 i)
{
    Lists l;
    tgArray<tgUInt4> a;
    t->getValueList(i, a);
    l.values.assign(a.getElements(), a.getElements() + a.getNumElements());
    t->getObjectList(i, a);
    l.objects.assign(a.getElements(), a.getElements() + a.getNumElements());
    t->getDBList(i, a);
    l.dbs.assign(a.getElements(), a.getElements() + a.getNumElements());
    return l;
}

std::string nameOf(const tgConstraintDef* d)
{
    tgString n;
    d->getName(n);
    return n.getData();
}

// Records the definition events in order.
class DefLog : public tgVersionedObserver<tgConstraintDef, 1u> {
public:
    void onPostCreate(tgConstraintDef*) override { log.push_back("postCreate"); }
    void onPreDestroy(tgConstraintDef*) override { log.push_back("preDestroy"); }
    void onConflict(const tgString& name, tgType type) override
    {
        log.push_back(std::string("conflict ") + name.getData() + " " +
                      std::to_string(static_cast<tgUInt4>(static_cast<tgTypeEnum>(type))));
    }
    void onBeginCreate(tgObject*, unsigned) override { log.push_back("beginCreate"); }
    void onEndCreate(tgConstraintDef*, unsigned) override { log.push_back("endCreate"); }
    void onBeginDestroy(tgConstraintDef*, unsigned) override { log.push_back("beginDestroy"); }
    void onEndDestroy(tgObject* owner, unsigned) override
    {
        log.push_back(owner == tgSession::get() ? "endDestroy session" : "endDestroy other");
    }
    std::vector<std::string> log;
};

// Stand-in for the constraint table (slot 8): column 771 holds the
// definition entry each row uses.
typedef ColumnTbl<tgIndexMemTbl> UsersTbl;

// Items in slots 0-6, the definitions in slot 7 and their users in slot 8.
const tgTestKind& defKind()
{
    static const tgTestKind kind = [] {
        tgTestKind k(tgcWaferDBType);
        k.schemaRev(3);
        for (tgUInt8 id : {12, 13, 14, 15, 16, 17, 18})
            k.slot(id, tgTable<ItemTbl>(tgSlot));
        return k.slot(19, tgTable<tgConstraintDefDBTbl>())
            .slot(20, tgTable<UsersTbl>(tgSlot, tgSlotID))
            .otherSlots(tgTable<ItemTbl>(tgSlot))
            .purgeFirst({7});
    }();
    return kind;
}

class DefDB : public tgTestDB {
public:
    explicit DefDB(char mode = 'w') : tgTestDB(defKind(), mode) {}
    tgConstraintDefDBTbl* defs() { return tgConstraintDefDBTbl::get(this, 1); }
    UsersTbl* users() { return static_cast<UsersTbl*>(createDataTbl(8, 8)); }
    // A row using definition d, as a constraint would.
    tgUInt4 use(const tgConstraintDef* d)
    {
        const tgUInt4 e = defs()->getDefIndex(d->getIndex());
        UsersTbl* u = users();
        const tgUInt4 i = u->alloc();
        u->column.set(i, e);
        u->postCreate(i, 1);
        defs()->addRef(e, 1);
        return i;
    }
    tgUInt4 liveUsers()
    {
        UsersTbl* u = users();
        return u->getNumUsed() - u->getNumDeleted();
    }
    // Enough rows in slot 0 for a file that is read table by table.
    void pad(tgUInt4 n)
    {
        ItemTbl* items = static_cast<ItemTbl*>(createDataTbl(0, 0));
        for (tgUInt4 k = 0; k < n; k++)
            items->create(0, tgInt4(k * 2654435761u));
    }
};

void destroyUsers(tgDataTbl* t, tgUInt4 def)
{
    UsersTbl* u = static_cast<UsersTbl*>(t);
    tgConstraintDefDBTbl* defs = tgConstraintDefDBTbl::get(t->getDatabase(), 0);
    for (tgUInt4 i = 0; i < u->getNumUsed(); i++) {
        if (u->isDeleted(i) || u->column.get(i) != def)
            continue;
        defs->addRef(def, -1);
        u->preDestroy(i, 1);
        u->free(i);
    }
}

// The data-model revision is fixed before the library starts.
void startAt(tgUInt2 rev)
{
    if (rev != tgSoftwareInfo::noRev)
        tgSoftwareInfo::updateAppRevs(30, rev, 1);
    tgInitBaseObservers(30);
    tgInitBaseDB();
    registerTestTypes();
    tgConstraintDefDBTbl::s_destroyConstraintsUsing = destroyUsers;
}

struct ConstraintDefFixture : ::testing::Test {
    ConstraintDefFixture()
    {
        startAt(tgSoftwareInfo::noRev);
        st = tgConstraintDefTbl::get();
    }
    tgConstraintDef* def(tgUInt4 i) { return static_cast<tgConstraintDef*>(st->getObject(i)); }
    tgConstraintDefTbl* st;
};

// ---------------------------------------------------------------- registration

struct RevCase {
    tgUInt2 rev;
    tgUInt4 counts[4];        // simple, layer, layer pair, layer array
    tgUInt4 contributed[4];
    tgUInt4 viaValues;        // value types of "validRoutingVias"
    tgUInt4 dualValues;       // value types of "minDualExtension"
    tgUInt4 paramDefs;        // parameter definitions made at start-up
};

void PrintTo(const RevCase& c, std::ostream* os)
{
    *os << "data model " << c.rev << ": " << c.counts[0] << " simple, " << c.counts[1] << " layer, " << c.counts[2]
        << " layer pair, " << c.counts[3] << " layer array definitions";
}

class ConstraintDefRegistration : public ::testing::TestWithParam<RevCase> {};

TEST_P(ConstraintDefRegistration, RegistersTheRevisionsTypes)
{
    const RevCase& c = GetParam();
    startAt(c.rev);
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    tgUInt4 counts[4] = {}, contributed[4] = {};
    for (tgUInt4 i = 0; i < st->getNumUsed(); i++) {
        if (st->isDeleted(i))
            continue;
        EXPECT_TRUE(st->isBuiltIn(i));
        EXPECT_NE(st->hasBuiltInMark(i), st->hasContributedMark(i));
        counts[st->getSubType(i)]++;
        contributed[st->getSubType(i)] += st->hasContributedMark(i) ? 1 : 0;
    }
    for (tgUInt4 k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(counts[k], c.counts[k]);
        EXPECT_EQ(contributed[k], c.contributed[k]);
    }
    // Typed look-ups find the registered types by name; the others give
    // null, never an arbitrary entry.
    for (tgUInt4 t = 0; t < 21; t++) {
        tgSimpleConstraintDef* d = tgSimpleConstraintDef::get(static_cast<tgSimpleConstraintTypeEnum>(t));
        ASSERT_EQ(d != nullptr, t < c.counts[0]);
        if (d) {
            EXPECT_EQ(nameOf(d), simpleNames[t].name);
        }
    }
    for (tgUInt4 t = 0; t < 92; t++) {
        tgLayerConstraintDef* d = tgLayerConstraintDef::get(static_cast<tgLayerConstraintTypeEnum>(t));
        ASSERT_EQ(d != nullptr, t < c.counts[1]);
        if (d) {
            EXPECT_EQ(nameOf(d), layerNames[t].name);
            // The contributed layer types are exactly the last ones (64-91).
            EXPECT_EQ(st->hasContributedMark(d->getIndex()), t >= c.counts[1] - c.contributed[1]) << t;
        }
    }
    for (tgUInt4 t = 0; t < 30; t++) {
        tgLayerPairConstraintDef* d = tgLayerPairConstraintDef::get(static_cast<tgLayerPairConstraintTypeEnum>(t));
        ASSERT_EQ(d != nullptr, t < c.counts[2]);
        if (d) {
            EXPECT_EQ(nameOf(d), layerPairNames[t].name);
        }
    }
    for (tgUInt4 t = 0; t < 9; t++) {
        tgLayerArrayConstraintDef* d = tgLayerArrayConstraintDef::get(static_cast<tgLayerArrayConstraintTypeEnum>(t));
        ASSERT_EQ(d != nullptr, t < c.counts[3]);
        if (d) {
            EXPECT_EQ(nameOf(d), layerArrayNames[t].name);
            EXPECT_EQ(d->getNumLayers(), t == 7 ? 0u : 3u);
        }
    }
    EXPECT_EQ(listsOf(tgSimpleConstraintDef::get(tgcValidRoutingVias)).values.size(), c.viaValues);
    EXPECT_EQ(listsOf(tgLayerPairConstraintDef::get(tgcMinDualExtension)).values.size(), c.dualValues);
    EXPECT_EQ(tgConstraintParamDefTbl::get()->getNumUsed(), c.paramDefs);
}

INSTANTIATE_TEST_SUITE_P(Revisions, ConstraintDefRegistration,
                         ::testing::Values(RevCase{0, {9, 54, 13, 0}, {0, 0, 0, 0}, 1, 2, 24},
                                           RevCase{1, {9, 54, 13, 3}, {0, 0, 0, 0}, 1, 3, 24},
                                           RevCase{3, {9, 54, 13, 3}, {0, 0, 0, 0}, 1, 3, 24},
                                           RevCase{4, {21, 92, 30, 9}, {1, 28, 15, 4}, 3, 3, 161}),
                         [](const ::testing::TestParamInfo<RevCase>& i) {
                             return "Rev" + std::to_string(i.param.rev);
                         });

// Rows typed from the vocabulary: names, lists in stored order, attributes.
TEST_F(ConstraintDefFixture, BuiltInRowsAndTheirLists)
{
    struct Row {
        const char* name;
        tgUInt4 type;
        Lists lists;
        tgUInt4 attr;
    } rows[] = {
        {"validRoutingLayers", 209, {{221}, {27, 57, 56, 192}, {0, 1}}, 0},
        {"validRoutingVias", 209, {{232, 277, 278}, {27, 57, 56, 192}, {0, 1}}, 0},
        {"tgTaperHalo", 209, {{219}, {64, 62, 61, 57, 56, 32}, {0, 1}}, 0},
        {"tgUseNonOrthogonalRoutingRules", 209, {{218}, {6, 34, 192}, {0}}, 0},
        {"maxFloatingArea", 209, {{220}, {192}, {0, 1}}, 0},
        {"minSpacing", 210,
         {{219, 222, 224}, {19, 16, 18, 17, 27, 32, 34, 35, 40, 38, 57, 56, 50, 51, 49, 192}, {0, 1}}, 0},
        {"antenna", 210, {{234, 235}, {192}, {1}}, 0},
        {"maxACCurrentDensity", 210, {{220, 223, 227}, {192}, {0, 1}}, 0},
        {"45RouteGridOffset", 210, {{219}, {27, 32, 57, 56, 50, 49, 192}, {0, 1}}, 0},
        {"tgAllowedSpacingRange", 210, {{282, 283, 284}, {192}, {1}}, 0},
        {"minClearance", 211, {{219, 224}, {19, 16, 18, 17, 27, 32, 40, 38, 57, 56, 192}, {0, 1}}, 1},
        {"minDualExtension", 211, {{228, 229, 265}, {192}, {0, 1}}, 0},
        {"minVoltageClearance", 211, {{231}, {192}, {0, 1}}, 1},
        {"validRoutingLPPs", 262, {{218}, {27, 57, 56, 192}, {0, 1}}, 0},
        {"tgDummyPolyExtension", 262, {{219}, {192}, {1}}, 3},
        {"minTouchingDirectionClearance", 262, {{219, 228}, {192}, {0, 1}}, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        tgConstraintDef* d = tgConstraintDef::find(tgString(r.name));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTypeNumber(), r.type);
        EXPECT_EQ(listsOf(d), r.lists);
        if (r.type == 211) {
            EXPECT_EQ(static_cast<tgLayerPairConstraintDef*>(d)->isSymmetric(), r.attr != 0);
        }
        if (r.type == 262) {
            EXPECT_EQ(static_cast<tgLayerArrayConstraintDef*>(d)->getNumLayers(), r.attr);
        }
    }
    // Across the vocabulary: AppObject closes every layer definition's
    // object types; the taper halo is the one simple definition without it;
    // exactly these layer pairs are symmetric.
    std::set<std::string> symmetric, simpleWithoutApp;
    for (tgUInt4 i = 0; i < st->getNumUsed(); i++) {
        const Lists l = listsOf(st, i);
        ASSERT_FALSE(l.objects.empty());
        if (st->getSubType(i) == tgcLayerConstraintDefSubType) {
            EXPECT_EQ(l.objects.back(), 192u) << nameOf(def(i));
        }
        if (st->getSubType(i) == tgcSimpleConstraintDefSubType &&
            std::find(l.objects.begin(), l.objects.end(), 192u) == l.objects.end())
            simpleWithoutApp.insert(nameOf(def(i)));
        if (st->getSubType(i) == tgcLayerPairConstraintDefSubType &&
            static_cast<tgLayerPairConstraintDef*>(def(i))->isSymmetric())
            symmetric.insert(nameOf(def(i)));
    }
    EXPECT_EQ(simpleWithoutApp, std::set<std::string>{"tgTaperHalo"});
    EXPECT_EQ(symmetric, (std::set<std::string>{"minClearance", "maxClearance", "minSameNetClearance",
                                                "viaStackingAllowed", "keepAlignedShapes", "minCutClassClearance",
                                                "minVoltageClearance"}));
    // One registration pass of one sub-type lies at consecutive indexes.
    for (tgUInt4 t = 1; t <= 53; t++)
        EXPECT_EQ(st->getBuiltIn(tgcLayerConstraintDefSubType, t),
                  st->getBuiltIn(tgcLayerConstraintDefSubType, t - 1) + 1);
}

// ---------------------------------------------------------------- session

TEST_F(ConstraintDefFixture, FindCreateAndDestroyRules)
{
    tgConstraintDef* minWidth = tgConstraintDef::find(tgString("minWidth"));
    ASSERT_NE(minWidth, nullptr);
    EXPECT_EQ(minWidth, tgLayerConstraintDef::get(tgcMinWidth));
    EXPECT_EQ(minWidth->getTypeNumber(), 210u);
    EXPECT_TRUE(minWidth->isBuiltIn());
    const tgUInt4 used = st->getNumUsed();
    EXPECT_THROW_MSG(minWidth->destroy(), tgcUnableToDestroyBuiltInType);
    EXPECT_EQ(st->getNumUsed(), used);
    EXPECT_EQ(tgConstraintDef::find(tgString("minWidth")), minWidth);
    // A name never seen, and a string that names no definition.
    EXPECT_EQ(tgConstraintDef::find(tgString("neverSeenAnywhere")), nullptr);
    st->getDatabase()->createStringTbl()->add("justAString");
    EXPECT_EQ(tgConstraintDef::find(tgString("justAString")), nullptr);
    EXPECT_THROW_MSG(tgSimpleConstraintDef::get(static_cast<tgSimpleConstraintTypeEnum>(21)),
                     tgcInvalidSimpleConstraintType, "Invalid tgSimpleConstraintType (value = 21).");
    EXPECT_THROW_MSG(tgLayerArrayConstraintDef::get(static_cast<tgLayerArrayConstraintTypeEnum>(9)),
                     tgcInvalidLayerArrayConstraintType);

    // Names are unique across sub-types; value types must be value kinds.
    struct Bad {
        const char* name;
        tgSubset<tgType> values;
        tgTest::tgMsg error;
        const char* text;
    } bad[] = {
        {"minWidth", types({219}), tgcConstraintDefExists, "ConstraintDef already exists."},
        {"validRoutingLayers", types({}), tgcConstraintDefExists, nullptr},
        {"myRule", types({219, 27}), tgcInvalidValue,
         "Tesselgrid expected an tgValue type object but an Route object was passed."},
        {"myRule", types({19}), tgcInvalidValue, nullptr},
        {"myRule", types({287}), tgcInvalidValue, nullptr},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        const tgUInt4 before = st->getNumUsed();
        auto make = [&] { tgLayerConstraintDef::create(tgString(b.name), b.values, types({}), dbTypes({})); };
        if (b.text) {
            EXPECT_THROW_MSG(make(), b.error, b.text);
        } else {
            EXPECT_THROW_MSG(make(), b.error);
        }
        EXPECT_EQ(st->getNumUsed(), before);
    }
    EXPECT_EQ(st->getDatabase()->createStringTbl()->find("myRule"), tgNullIndex8);

    // Every kind's create; an empty value list restricts nothing.
    tgSimpleConstraintDef* s =
        tgSimpleConstraintDef::create(tgString("mySimple"), types({}), types({192}), dbTypes({0}));
    tgLayerPairConstraintDef* p =
        tgLayerPairConstraintDef::create(tgString("myPair"), types({219}), types({}), dbTypes({}), 2);
    tgLayerArrayConstraintDef* a =
        tgLayerArrayConstraintDef::create(tgString("myArray"), types({219, 228}), types({}), dbTypes({1}), 5);
    EXPECT_EQ(s->getTypeNumber(), 209u);
    EXPECT_FALSE(s->isBuiltIn());
    EXPECT_EQ(st->validate(s->getIndex(), tgType(tgcRouteType), tgDBType(tgcDesignDBType)), 0u);
    EXPECT_TRUE(p->isSymmetric());
    EXPECT_EQ(st->getSubType(p->getIndex()), tgcLayerPairConstraintDefSubType);
    EXPECT_EQ(a->getNumLayers(), 5u);
    EXPECT_EQ(tgConstraintDef::find(tgString("myArray")), a);

    // Destroying: the handle must be a definition; a definition that a
    // database holds, or any open database recording undo, refuses.
    EXPECT_THROW_MSG(static_cast<tgConstraintDef*>(static_cast<tgObject*>(tgSession::get()))->destroy(),
                     tgcInvalidConstraintDef,
                     "Tesselgrid expected an tgConstraintDef object but an invalid Tesselgrid object was passed.");
    {
        DefDB* db = new DefDB;
        db->use(p);
        EXPECT_THROW_MSG(p->destroy(), tgcConstraintDefHasReference);
        EXPECT_THROW_MSG(p->remove(db->getObject()), tgcConstraintDefHasReference);
        db->purge();
    }
    {
        DefDB withUndo;
        withUndo.enableUndo();
        EXPECT_THROW_MSG(p->destroy(), tgcCannotDestroyDefUndo);
    }
    DefLog events;
    EXPECT_THROW_MSG(p->destroy(), tgTest::tgNoError);
    EXPECT_EQ(events.log, (std::vector<std::string>{"beginDestroy", "preDestroy", "endDestroy session"}));
    EXPECT_EQ(tgConstraintDef::find(tgString("myPair")), nullptr);
    events.log.clear();
    tgLayerConstraintDef::create(tgString("myLayer"), types({219}), types({}), dbTypes({}));
    EXPECT_EQ(events.log, (std::vector<std::string>{"beginCreate", "postCreate", "endCreate"}));
}

TEST_F(ConstraintDefFixture, ListsValidateExtendAndCompare)
{
    tgLayerConstraintDef* d =
        tgLayerConstraintDef::create(tgString("rule"), types({219}), types({192, 27}), dbTypes({1}));
    const tgUInt4 i = d->getIndex();
    struct Case {
        tgUInt4 value, db, expected;
    } cases[] = {{219, 1, 0}, {220, 1, 93}, {219, 0, 94}, {220, 0, 93}};
    for (const Case& c : cases)
        EXPECT_EQ(st->validate(i, tgType(static_cast<tgTypeEnum>(c.value)), tgDBType(static_cast<tgDBTypeEnum>(c.db))),
                  c.expected);

    tgSubset<tgType> more = types({57, 27});
    d->addObjectTypes(more);
    EXPECT_EQ(listsOf(d).objects, (std::vector<tgUInt4>{27, 57, 192}));
    tgSubset<tgDBType> dbs = dbTypes({0, 1, 0});
    d->addDBTypes(dbs);
    EXPECT_EQ(listsOf(d).dbs, (std::vector<tgUInt4>{0, 1}));
    tgLayerConstraintDef* bare = tgLayerConstraintDef::create(tgString("bare"), types({}), types({}), dbTypes({}));
    tgSubset<tgType> none;
    bare->addObjectTypes(none);
    EXPECT_TRUE(listsOf(bare).objects.empty());
    // Built-ins may be extended too.
    tgConstraintDef* minArea = tgConstraintDef::find(tgString("minArea"));
    tgSubset<tgType> route = types({27});
    minArea->addObjectTypes(route);
    EXPECT_EQ(listsOf(minArea).objects, (std::vector<tgUInt4>{27, 192}));

    struct Merge {
        std::vector<tgUInt4> a, b, out;
    } merges[] = {{{5, 3}, {3, 9, 5}, {3, 5, 9}},
                  {{7}, {}, {7}},
                  {{}, {}, {}},
                  {{0xFFFFFFFFu, 1}, {0x80000000u}, {1, 0x80000000u, 0xFFFFFFFFu}}};
    for (const Merge& m : merges) {
        tgArray<unsigned int> r;
        mergeArrays(m.a.data(), tgUInt4(m.a.size()), m.b.data(), tgUInt4(m.b.size()), r);
        EXPECT_EQ(std::vector<tgUInt4>(r.getElements(), r.getElements() + r.getNumElements()), m.out);
    }
    const unsigned int big = 0xFFFFFFFFu, one = 1;
    EXPECT_EQ(compareIndices(&big, &one), 1);
    EXPECT_EQ(compareIndices(&one, &big), -1);
    EXPECT_EQ(compareIndices(&one, &one), 0);

    // Equality compares value types as sets (and the sub-type).
    tgLayerConstraintDef* ab = tgLayerConstraintDef::create(tgString("ab"), types({219, 222}), types({}), dbTypes({}));
    tgLayerConstraintDef* ba =
        tgLayerConstraintDef::create(tgString("ba"), types({222, 219}), types({6}), dbTypes({0}));
    tgLayerConstraintDef* a = tgLayerConstraintDef::create(tgString("a"), types({219}), types({}), dbTypes({}));
    tgSimpleConstraintDef* sab =
        tgSimpleConstraintDef::create(tgString("sab"), types({219, 222}), types({}), dbTypes({}));
    tgConstraintDefSubTbl* layers = st->subTbl(tgcLayerConstraintDefSubType);
    EXPECT_TRUE(layers->isEqual(ab->getIndex(), ba->getIndex(), st));
    EXPECT_FALSE(layers->isEqual(a->getIndex(), ab->getIndex(), st));
    EXPECT_FALSE(layers->isEqual(ab->getIndex(), sab->getIndex(), st));
    EXPECT_TRUE(st->isMatching(ba->getIndex(), types({219, 222}), dbTypes({0}), tgcLayerConstraintDefSubType));
    EXPECT_FALSE(st->isMatching(ba->getIndex(), types({219, 222}), dbTypes({1}), tgcLayerConstraintDefSubType));
    EXPECT_FALSE(st->isMatching(ba->getIndex(), types({219, 222}), dbTypes({0}), tgcSimpleConstraintDefSubType));
}

// ---------------------------------------------------------------- databases

TEST_F(ConstraintDefFixture, DatabaseEntriesOnFirstUse)
{
    tgLayerArrayConstraintDef* arr =
        tgLayerArrayConstraintDef::create(tgString("arr"), types({219}), types({192}), dbTypes({0, 1}), 4);
    tgConstraintDef* halo = tgSimpleConstraintDef::get(tgcTaperHalo);
    tgConstraintDef* floating = tgSimpleConstraintDef::get(tgcMaxFloatingArea);
    tgConstraintDef* pair = tgLayerPairConstraintDef::get(tgcMinClearance);
    DefDB& db = *new DefDB;  // purged below
    tgConstraintDefDBTbl* defs = db.defs();
    db.use(halo);
    const tgUInt4 e = defs->findDefIndex(halo->getIndex());
    ASSERT_NE(e, tgNullIndex);
    EXPECT_EQ(defs->getRefCount(e), 1u);
    EXPECT_EQ(st->getRefCount(halo->getIndex()), 1u);
    db.use(halo);
    EXPECT_EQ(defs->getNumUsed() - defs->getNumDeleted(), 1u);
    EXPECT_EQ(defs->getRefCount(e), 2u);
    EXPECT_EQ(st->getRefCount(halo->getIndex()), 1u);
    // The copy repeats name, lists, marks and the kind's attribute.
    for (tgConstraintDef* d : {halo, floating, pair, static_cast<tgConstraintDef*>(arr)}) {
        SCOPED_TRACE(nameOf(d));
        const tgUInt4 j = defs->getDefIndex(d->getIndex());
        tgString n;
        defs->getName(j, n);
        EXPECT_EQ(nameOf(d), n.getData());
        EXPECT_EQ(listsOf(defs, j), listsOf(d));
        EXPECT_EQ(defs->getSubType(j), st->getSubType(d->getIndex()));
        EXPECT_EQ(defs->getFlags(j) & 0x1F, st->getFlags(d->getIndex()) & 0x1F);
        EXPECT_EQ(defs->getSessionIndex(j), d->getIndex());
    }
    EXPECT_TRUE(defs->hasContributedMark(defs->findDefIndex(floating->getIndex())));
    EXPECT_EQ(static_cast<tgLayerArrayConstraintDefTbl*>(defs->subTbl(3))->getNumLayers(
                  defs->findDefIndex(arr->getIndex())),
              4u);
    EXPECT_EQ(static_cast<tgLayerPairConstraintDefTbl*>(defs->subTbl(2))->isSymmetric(
                  defs->findDefIndex(pair->getIndex())),
              1u);

    // Removal: refused while used, silent when there is no entry.
    EXPECT_THROW_MSG(halo->remove(db.getObject()), tgcConstraintDefHasReference);
    EXPECT_THROW_MSG(tgConstraintDef::find(tgString("minArea"))->remove(db.getObject()), tgTest::tgNoError);
    EXPECT_THROW_MSG(pair->remove(db.getObject()), tgTest::tgNoError);
    EXPECT_EQ(defs->findDefIndex(pair->getIndex()), tgNullIndex);
    EXPECT_EQ(st->getRefCount(pair->getIndex()), 0u);
    // The session's table itself holds no copies.
    EXPECT_THROW_MSG(pair->remove(tgSession::get()), tgTest::tgNoError);

    // Extending a session definition reaches the copies on their next use.
    tgSubset<tgType> blocks = types({6});
    halo->addObjectTypes(blocks);
    db.use(floating);
    EXPECT_EQ(listsOf(defs, e).objects, listsOf(halo).objects);

    // update copies lists whose counts differ, and only those.
    const tgUInt4 f = defs->findDefIndex(floating->getIndex());
    const tgUInt4 two[] = {27, 57};
    defs->setValidObjects(f, 2, two);
    defs->setDBTypes(f, 2, two);
    defs->update();
    EXPECT_EQ(listsOf(defs, f).objects, std::vector<tgUInt4>{192});
    EXPECT_EQ(listsOf(defs, f).dbs, (std::vector<tgUInt4>{27, 57}));

    // Purging gives the references back.
    const tgUInt4 haloRefs = st->getRefCount(halo->getIndex());
    db.purge();
    EXPECT_EQ(st->getRefCount(halo->getIndex()), haloRefs - 1);
    EXPECT_EQ(st->getRefCount(arr->getIndex()), 0u);
}

TEST_F(ConstraintDefFixture, UndoOfEntryMoves)
{
    tgLayerArrayConstraintDef* arr =
        tgLayerArrayConstraintDef::create(tgString("arr"), types({219}), types({192}), dbTypes({0}), 5);
    tgConstraintDef* pair = tgLayerPairConstraintDef::get(tgcMinClearance);
    DefDB& db = *new DefDB;  // purged below
    tgUndoMgr* mgr = db.enableUndo();
    tgConstraintDefDBTbl* defs = db.defs();
    defs->getDefIndex(arr->getIndex());
    defs->getDefIndex(pair->getIndex());
    mgr->setCp(1);
    const tgUInt4 ea = defs->findDefIndex(arr->getIndex());
    const Lists before = listsOf(defs, ea);
    arr->remove(db.getObject());
    pair->remove(db.getObject());
    EXPECT_EQ(st->getRefCount(arr->getIndex()), 0u);
    mgr->setCp(2);
    mgr->undo();
    for (tgConstraintDef* d : {static_cast<tgConstraintDef*>(arr), pair}) {
        SCOPED_TRACE(nameOf(d));
        const tgUInt4 j = defs->findDefIndex(d->getIndex());
        ASSERT_NE(j, tgNullIndex);
        tgString n;
        defs->getName(j, n);
        EXPECT_EQ(nameOf(d), n.getData());
        EXPECT_EQ(st->getRefCount(d->getIndex()), 1u);
        EXPECT_TRUE(defs->subTbl(defs->getSubType(j))->isEqual(j, d->getIndex(), st));
    }
    EXPECT_EQ(defs->findDefIndex(arr->getIndex()), ea);
    EXPECT_EQ(listsOf(defs, ea), before);
    EXPECT_EQ(static_cast<tgLayerArrayConstraintDefTbl*>(defs->subTbl(3))->getNumLayers(ea), 5u);
    EXPECT_TRUE(defs->hasBuiltInMark(defs->findDefIndex(pair->getIndex())));
    mgr->redo();
    EXPECT_EQ(defs->findDefIndex(arr->getIndex()), tgNullIndex);
    EXPECT_EQ(st->getRefCount(arr->getIndex()), 0u);
    // Undoing the first use drops the entry again.
    mgr->undo();
    mgr->setCp(3);
    tgConstraintDef* halo = tgSimpleConstraintDef::get(tgcTaperHalo);
    defs->getDefIndex(halo->getIndex());
    mgr->setCp(4);
    mgr->undo();
    EXPECT_EQ(defs->findDefIndex(halo->getIndex()), tgNullIndex);
    EXPECT_EQ(st->getRefCount(halo->getIndex()), 0u);
    db.purge();
}

// A database read back re-links its entries by name: missing names become
// session definitions, built-ins and equal ones merge their lists into the
// session's, conflicting ones are dropped with the rows that use them.
TEST_F(ConstraintDefFixture, ReadRelinksByName)
{
    TempDir dir;
    for (bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        const std::string path = dir.file(lazy ? "lazy.db" : "whole.db");
        const std::string suffix = lazy ? "L" : "W";
        const tgString gone(("gone" + suffix).c_str()), same(("same" + suffix).c_str()),
            clash(("clash" + suffix).c_str()), layers(("layers" + suffix).c_str());
        tgLayerArrayConstraintDef::create(gone, types({219}), types({192}), dbTypes({0}), 7);
        tgLayerConstraintDef::create(same, types({219, 222}), types({192}), dbTypes({0}));
        tgLayerConstraintDef::create(clash, types({219}), types({}), dbTypes({}));
        tgLayerArrayConstraintDef::create(layers, types({219}), types({}), dbTypes({}), 2);
        tgConstraintDef* minWidth = tgConstraintDef::find(tgString("minWidth"));
        {
            DefDB* db = new DefDB('w');
            if (lazy)
                db->pad(20000);
            for (const tgString* n : {&gone, &same, &clash, &layers})
                db->use(tgConstraintDef::find(*n));
            db->use(tgConstraintDef::find(clash));
            db->use(minWidth);
            // The file's minWidth allows one more object type.
            tgConstraintDefDBTbl* defs = db->defs();
            const tgUInt4 w = defs->findDefIndex(minWidth->getIndex());
            const tgUInt4 extra[] = {27, 35};
            defs->setValidObjects(w, 2, extra);
            db->save(tgString(path.c_str()));
            db->purge();
        }
        // While the file is closed the session changes.
        tgConstraintDef::find(gone)->destroy();
        tgConstraintDef::find(clash)->destroy();
        tgSimpleConstraintDef::create(clash, types({219}), types({}), dbTypes({}));
        tgConstraintDef::find(layers)->destroy();
        tgLayerArrayConstraintDef::create(layers, types({219}), types({}), dbTypes({}), 3);
        tgSubset<tgType> grown = types({6});
        tgConstraintDef::find(same)->addObjectTypes(grown);

        DefLog events;
        DefDB* back = new DefDB('r');
        back->open(tgString(path.c_str()));
        EXPECT_EQ(back->isPartiallyLoaded(), lazy);
        if (lazy) {
            EXPECT_TRUE(back->isOnDisk(7));
        }
        tgConstraintDefDBTbl* defs = back->defs();
        back->users();
        // A name the session lacked is a session definition again.
        tgLayerArrayConstraintDef* g = static_cast<tgLayerArrayConstraintDef*>(tgConstraintDef::find(gone));
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->isBuiltIn());
        EXPECT_EQ(g->getNumLayers(), 7u);
        EXPECT_EQ(listsOf(g), (Lists{{219}, {192}, {0}}));
        EXPECT_EQ(st->getRefCount(g->getIndex()), 1u);
        EXPECT_EQ(defs->getSessionIndex(defs->findDefIndex(g->getIndex())), g->getIndex());
        // Equal ones merge; the built-in merges whatever it holds.
        tgConstraintDef* s = tgConstraintDef::find(same);
        EXPECT_NE(defs->findDefIndex(s->getIndex()), tgNullIndex);
        EXPECT_EQ(listsOf(s).objects, (std::vector<tgUInt4>{6, 192}));
        EXPECT_EQ(listsOf(minWidth).objects, (std::vector<tgUInt4>{27, 32, 35, 56, 57, 192}));
        EXPECT_EQ(st->getRefCount(minWidth->getIndex()), 1u);
        // Conflicts: other sub-type, other number of layers.
        EXPECT_EQ(defs->findByRef(back->getStringTbl()->find(clash)), tgNullIndex);
        EXPECT_EQ(defs->findByRef(back->getStringTbl()->find(layers)), tgNullIndex);
        EXPECT_EQ(st->getRefCount(tgConstraintDef::find(clash)->getIndex()), 0u);
        EXPECT_EQ(events.log, (std::vector<std::string>{"beginCreate", "postCreate", "endCreate",
                                                         "conflict " + std::string(clash.getData()) + " 210",
                                                         "conflict " + std::string(layers.getData()) + " 262"}));
        EXPECT_EQ(back->liveUsers(), 3u);
        EXPECT_EQ(back->getFlags2() & tgDatabase::appDefConflictFlag, 0u);
        back->purge();
        EXPECT_EQ(st->getRefCount(g->getIndex()), 0u);
    }
}

// Files written before database types were stored do not know the
// contributed marks: the session's tell them.
TEST_F(ConstraintDefFixture, OlderFilesLearnTheContributedMarks)
{
    DefDB db;
    tgConstraintDefDBTbl* defs = db.defs();
    const tgUInt4 floating = defs->getDefIndex(tgSimpleConstraintDef::get(tgcMaxFloatingArea)->getIndex());
    const tgUInt4 halo = defs->getDefIndex(tgSimpleConstraintDef::get(tgcTaperHalo)->getIndex());
    defs->setFlag(floating, tgBaseConstraintDefTbl::contributedFlag, false);
    tgDiskTOC withDBTypes;
    withDBTypes.startData(tgBaseConstraintDefTbl::dbTypesID, 0);
    withDBTypes.endData(tgBaseConstraintDefTbl::dbTypesID, 4);
    defs->upgrade(withDBTypes, tgLongMapMemoryLoc());
    EXPECT_FALSE(defs->hasContributedMark(floating));
    defs->upgrade(tgDiskTOC(), tgLongMapMemoryLoc());
    EXPECT_TRUE(defs->hasContributedMark(floating));
    EXPECT_FALSE(defs->hasContributedMark(halo));
}

// An entry whose sub-table row is missing makes the file unreadable rather
// than linking a definition to rows that do not exist.
TEST_F(ConstraintDefFixture, EntryWithoutItsRowIsACorruptedDatabase)
{
    TempDir dir;
    const std::string path = dir.file("bad.db");
    {
        DefDB* db = new DefDB('w');
        db->use(tgSimpleConstraintDef::get(tgcViaStackLimit));
        db->defs()->getSubIndexMemTbl().set(0, 40);
        db->save(tgString(path.c_str()));
        db->defs()->getSubIndexMemTbl().set(0, 0);
        db->purge();
    }
    DefDB* back = new DefDB('r');
    EXPECT_THROW_MSG(
        {
            back->open(tgString(path.c_str()));
            back->defs();
        },
        tgcCorruptedDatabase);
    back->purge();
}

// ---------------------------------------------------------------- features

struct FeatureCase {
    tgUInt2 rev;
    const char* uses;
    std::vector<tgUInt4> features;
};

void PrintTo(const FeatureCase& c, std::ostream* os)
{
    *os << "data model " << c.rev << ", " << (*c.uses ? c.uses : "nothing") << " in use: features";
    for (tgUInt4 f : c.features)
        *os << " " << f;
    if (c.features.empty())
        *os << " none";
}

class ConstraintDefFeatures : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(ConstraintDefFeatures, DefinitionsInUseGiveFeatures)
{
    const FeatureCase& c = GetParam();
    startAt(c.rev);
    tgFeatureTbl::initialize();
    DefDB db;
    const tgUInt4 featureSlot = db.addDataTbl(100, 26);
    const tgUInt4 policySlot = db.addDataTbl(101, 27);
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = featureSlot;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = policySlot;
    // Definitions that are only copied, unused, give nothing.
    db.defs()->getDefIndex(tgConstraintDef::find(tgString("minWidth"))->getIndex());
    if (tgConstraintDef* d = tgConstraintDef::find(tgString("tgDummyPolyExtension")))
        db.defs()->getDefIndex(d->getIndex());
    for (const char* name : {c.uses}) {
        if (!*name)
            continue;
        tgConstraintDef* d = tgConstraintDef::find(tgString(name));
        ASSERT_NE(d, nullptr) << name;
        db.use(d);
    }
    db.defs()->detectFeatures();
    std::vector<tgUInt4> got;
    if (tgFeatureDBTbl* f = tgFeatureDBTbl::get(&db))
        for (tgUInt4 e = 0; e < f->getNumUsed(); e++)
            if (!f->isDeleted(e))
                got.push_back(f->getID(e));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.features);
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = tgNullIndex;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = tgNullIndex;
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, ConstraintDefFeatures,
    ::testing::Values(FeatureCase{0, "minParallelViaSpacing", {}}, FeatureCase{4, "tgTaperHalo", {25}},
                      FeatureCase{4, "minParallelViaSpacing", {8}}, FeatureCase{1, "keepAlignedShapeAndBoundary", {8}},
                      FeatureCase{1, "minWidth", {}}, FeatureCase{4, "tgMinViaClearance", {25}},
                      FeatureCase{4, "minClearanceOverLayer", {9}}, FeatureCase{4, "tgDummyPolyExtension", {9, 25}},
                      FeatureCase{3, "minWireExtension", {}},
                      FeatureCase{3, "minLargeViaArraySpacing", {8}}),
    [](const ::testing::TestParamInfo<FeatureCase>& i) {
        return "Rev" + std::to_string(i.param.rev) + "_" + (*i.param.uses ? i.param.uses : "nothing");
    });

}  // namespace
