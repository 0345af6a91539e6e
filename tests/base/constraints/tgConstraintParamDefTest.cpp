// Constraint parameter definitions: the built-in and contributed ones by
// data-model revision, application-defined ones, the per-database entries
// with their reference counts and undo, and the re-linking by name when a
// database is read back (whole and table by table).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgConstraintParamDef.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgFixtureTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgSoftwareInfo.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

// Stand-in for the parameter table: column 771 holds the definition entry.
typedef ColumnTbl<tgIndexMemTbl> ParamsTbl;

constexpr tgUInt4 defSlot = 5, paramSlot = 6, featureSlot = 7;

// A wafer-kind database with the definition table in slot 5, parameters in
// slot 6, a feature table in slot 7 and a text table in slot 0 that can
// make the file large enough to be read table by table.
const tgTestKind& paramKind()
{
    static const tgTestKind kind = [] {
        tgTestKind k(tgcWaferDBType);
        k.schemaRev(3);
        for (tgUInt8 id : {12, 13, 14, 15, 16})
            k.slot(id, tgTable<TextTbl>(tgSlot, tgSlotID));
        return k.slot(17, tgTable<tgConstraintParamDefDBTbl>())
            .slot(18, tgTable<ParamsTbl>(tgSlot, tgSlotID))
            .slot(19, tgTable<tgFeatureDBTbl>(tgSlot))
            .otherSlots(tgTable<TextTbl>(tgSlot, tgSlotID))
            .purgeFirst({defSlot});
    }();
    return kind;
}

class ParamDB : public tgTestDB {
public:
    explicit ParamDB(char mode = 'w') : tgTestDB(paramKind(), mode) {}
    tgConstraintParamDefDBTbl* defs() { return tgConstraintParamDefDBTbl::get(this, 1); }
    ParamsTbl* params() { return static_cast<ParamsTbl*>(createDataTbl(paramSlot)); }
    // A parameter of session definition s.
    tgUInt4 addParam(tgUInt4 s)
    {
        const tgUInt4 e = defs()->getDefIndex(s);
        ParamsTbl* p = params();
        const tgUInt4 i = p->alloc();
        p->column.set(i, e);
        p->postCreate(i, 1);
        defs()->addRef(e);
        return i;
    }
    tgUInt4 liveParams()
    {
        ParamsTbl* p = params();
        return p->getNumUsed() - p->getNumDeleted();
    }
    // Makes the file larger than a whole read takes.
    void pad()
    {
        TextTbl* t = static_cast<TextTbl*>(createDataTbl(0));
        const tgUInt4 i = t->alloc();
        t->column.set(i, tgString(std::string(200000, 'x').c_str()));
        t->postCreate(i, 1);
    }
};

void destroyParamsOf(tgDataTbl* t, tgUInt4 entry)
{
    ParamsTbl* p = static_cast<ParamsTbl*>(t);
    for (tgUInt4 i = 0; i < p->getNumUsed(); i++)
        if (!p->isDeleted(i) && p->column.get(i) == entry) {
            p->preDestroy(i, 1);
            p->free(i);
        }
}

// Records what the definition tables tell their dispatcher.
class Recorder : public tgObserverDispatcher<tgConstraintParamDef> {
public:
    void dispatchPreDestroyObservers(tgDataTbl*, unsigned i) override { add("preDestroy", i); }
    void dispatchPostCreateObservers(tgDataTbl*, unsigned i) override { add("postCreate", i); }
    void dispatchOnConflictObservers(const tgString& name, tgType type) override
    {
        log.push_back(std::string("conflict ") + name.getData() + " " + type.getName().getData());
    }
    void dispatchBeginCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginCreate", i); }
    void dispatchEndCreateObservers(tgDataTbl*, unsigned i, unsigned) override { add("endCreate", i); }
    void dispatchBeginDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("beginDestroy", i); }
    void dispatchEndDestroyObservers(tgDataTbl*, unsigned i, unsigned) override { add("endDestroy", i); }
    void add(const char* what, unsigned i) { log.push_back(what + std::string(" ") + std::to_string(i)); }
    void install() { slot().ptr = static_cast<tgObserverDispatcher<tgConstraintParamDef>*>(this); }
    std::vector<std::string> log;
};

struct ParamDefFixture : ::testing::Test {
    ParamDefFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgDatabase::dtIndexMap[tgcWaferDBType][12] = featureSlot;
        tgConstraintParamDefDBTbl::s_destroyParams = destroyParamsOf;
        session = tgConstraintParamDefTbl::get();
    }
    tgConstraintParamDef* def(tgUInt4 i) { return session->getDef(i); }
    tgUInt4 userDef(const char* name, tgTypeEnum type)
    {
        return tgConstraintParamDef::create(tgString(name), tgType(type))->getIndex();
    }
    tgConstraintParamDefTbl* session;
};

// Typed out from the vocabulary: the definitions whose parameters hold
// something other than an integer.
const std::map<std::string, tgTypeEnum>& nonIntegerDefs()
{
    static const std::map<std::string, tgTypeEnum> m = [] {
        std::map<std::string, tgTypeEnum> r;
        for (const char* n :
             {"coincidentAllowed", "antennaCumRoutingPlusCut", "tgNoSharedEdge", "tgCenterToCenter", "tgStack",
              "tgNoSingleCutVia", "tgPGNet", "tgExceptSamePGNet", "aboveOnly", "allCuts", "equalRectWidth",
              "exactSpacing", "exceptExtraCut", "exceptPointTouch", "exceptSameCorner", "exceptTwoEdges",
              "parallelOverlap", "parallelRunLengthTable", "subtractEndOfLineWidth", "twoSides", "viaLengthMin",
              "viaWidthMin", "convexCorner", "hasParallelRunLength", "wrongDirection", "endSideOverhang",
              "sideParallelOverlap", "exceptCutMetalEdgeExtension", "endOfLineOnly", "nonEolCornerOnly",
              "noBetweenEol", "cornerOnly", "orthogonal", "shortEdgeOnly", "noParallelRunLength", "offCenterline",
              "shortEdgeOnEol", "longEdgeOnly", "toConcaveCorner", "rectOnly", "toConvexCorner", "longSideEdge"})
            r[n] = tgcBooleanValueType;
        for (const char* n : {"frequency", "antennaAreaFactor", "antennaDiffPlusFactor", "antennaDiffMinusFactor",
                              "minLengthRatio"})
            r[n] = tgcFltValueType;
        for (const char* n : {"cutClassCenterToCenter", "cutClassProfile", "cutClassMeasureType"})
            r[n] = tgcInt2DTblValueType;
        for (const char* n : {"cutClass", "exceptMinSize", "endExclusionArea", "dualExtension", "endOfLineWidthRange"})
            r[n] = tgcDualIntValueType;
        for (const char* n :
             {"cutClassList", "exceptEdgeLengthPRL", "exceptMinSizeArray", "sideExclusionArea", "exactAlignedSpacing"})
            r[n] = tgcValueArrayValueType;
        for (const char* n : {"lowerLayer", "upperLayer", "inLayerDirection"})
            r[n] = tgcLayerValueType;
        r["routingLayers"] = tgcLayerArrayValueType;
        r["windowStepSize"] = tgcInt1DTblValueType;
        r["antennaDiffAreaReduceFactor"] = tgcFlt1DTblValueType;
        r["hoursFactor"] = r["tempFactor"] = tgcIntFltTblValueType;
        r["extensionSpacing"] = tgcDualInt1DTblValueType;
        r["floatingAreaSpacing"] = r["viaLayerDirection"] = tgcIntDualIntArrayTblValueType;
        r["exceptLineTouch"] = tgcIntRangeValueType;
        r["className"] = tgcStringValueType;
        r["widthRangeArray"] = r["otherWidthRangeArray"] = tgcIntRangeArrayValueType;
        return r;
    }();
    return m;
}

}  // namespace

TEST_F(ParamDefFixture, StartUpRegistersEveryTypeAtItsValue)
{
    ASSERT_EQ(session->getNumUsed(), 161u);
    tgUInt4 integers = 0;
    for (tgUInt4 v = 0; v < 161; v++) {
        const tgConstraintParamType type(static_cast<tgConstraintParamTypeEnum>(v));
        SCOPED_TRACE(type.getName().getData());
        tgConstraintParamDef* d = tgConstraintParamDef::get(type);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getIndex(), v);
        EXPECT_EQ(d->getType(), tgType(tgcConstraintParamDefType));
        EXPECT_TRUE(d->isSession());
        tgString name;
        d->getName(name);
        EXPECT_STREQ(name.getData(), type.getName().getData());
        EXPECT_TRUE(d->isBuiltIn());
        // Bit 0 for the built-in band, bit 1 for the contributed one.
        EXPECT_EQ(session->getFlags(v) & 3u, v < 39 ? 1u : 2u);
        const auto it = nonIntegerDefs().find(name.getData());
        const tgTypeEnum expected = it == nonIntegerDefs().end() ? tgcIntValueType : it->second;
        integers += expected == tgcIntValueType;
        EXPECT_EQ(d->getValueType(), tgType(expected));
        EXPECT_EQ(tgConstraintParamDef::find(name), d);
    }
    EXPECT_EQ(integers, 86u);
    EXPECT_EQ(tgConstraintParamDef::find(tgString("NumCuts")), nullptr);
}

// An application on data-model revision 3 gets the first 24 only; types of
// the later bands have no definition, even when a user definition sits at
// their index.
TEST(tgConstraintParamDefRev3, OnlyTheFirstBandExists)
{
    tgSoftwareInfo::validateRevs(5, 0, 3);
    ASSERT_EQ(tgSoftwareInfo::getAppDataModelRev(), 3u);
    tgInitBaseObservers(30);
    tgInitBaseDB();
    tgConstraintParamDefTbl* session = tgConstraintParamDefTbl::get();
    EXPECT_EQ(session->getNumUsed(), 24u);
    EXPECT_NE(tgConstraintParamDef::get(tgcEndOfLineSpaceConstraintParamType), nullptr);
    EXPECT_EQ(tgConstraintParamDef::get(tgcSpacingDirectionConstraintParamType), nullptr);
    tgConstraintParamDef* mine = tgConstraintParamDef::create(tgString("mine"), tgType(tgcIntValueType));
    EXPECT_EQ(mine->getIndex(), 24u);
    EXPECT_EQ(tgConstraintParamDef::get(tgcSpacingDirectionConstraintParamType), nullptr);
    EXPECT_EQ(tgConstraintParamDef::get(tgcViaLayerDirectionConstraintParamType), nullptr);
}

TEST_F(ParamDefFixture, CreateAndDestroyRules)
{
    Recorder rec;
    rec.install();
    EXPECT_THROW_MSG(tgConstraintParamDef::create(tgString("numCuts"), tgType(tgcIntValueType)),
                     tgcConstraintParamDefExists, "ConstraintParamDef already exists.");
    EXPECT_THROW_MSG(tgConstraintParamDef::create(tgString("p"), tgType(tgcDesignType)), tgcInvalidValue,
                     ::testing::HasSubstr("an Design object"));
    EXPECT_THROW_MSG(tgConstraintParamDef::create(tgString("p"), tgType(tgcConstraintParamDefType)), tgcInvalidValue);
    EXPECT_EQ(session->getNumUsed(), 161u);
    EXPECT_TRUE(rec.log.empty());

    const tgUInt4 p = userDef("p", tgcDualIntValueType);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate 0", "postCreate 161", "endCreate 161"}));
    EXPECT_FALSE(def(p)->isBuiltIn());
    EXPECT_EQ(def(p)->getValueType(), tgType(tgcDualIntValueType));
    EXPECT_THROW_MSG(def(3)->destroy(), tgcUnableToDestroyBuiltInType);
    EXPECT_THROW_MSG(def(150)->destroy(), tgcUnableToDestroyBuiltInType);
    EXPECT_THROW_MSG(static_cast<tgConstraintParamDef*>(static_cast<tgObject*>(tgSession::get()))->destroy(),
                     tgcInvalidConstraintParamDef,
                     "Tesselgrid expected an tgConstraintParamDef object but a invalid Tesselgrid object was passed.");
    {
        ParamDB* db = new ParamDB;
        db->defs()->getDefIndex(p);
        EXPECT_THROW_MSG(def(p)->destroy(), tgcConstraintParamDefHasReference);
        db->purge();
    }
    {
        ParamDB* withUndo = new ParamDB;
        withUndo->setUndoMgr(new tgUndoMgr(withUndo));
        withUndo->getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
        EXPECT_THROW_MSG(def(p)->destroy(), tgcCannotDestroyDefUndo);
        withUndo->purge();
    }
    rec.log.clear();
    def(p)->destroy();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginDestroy 161", "preDestroy 161", "endDestroy 0"}));
    EXPECT_EQ(tgConstraintParamDef::find(tgString("p")), nullptr);
    rec.slot().ptr = nullptr;
}

TEST_F(ParamDefFixture, DatabaseEntriesAndRemove)
{
    const tgUInt4 mine = userDef("mine", tgcIntValueType);
    ParamDB* db = new ParamDB;
    tgObject* dbObj = db->getObject();
    // No table yet: nothing to remove, and no table is made.
    def(3)->remove(dbObj);
    EXPECT_EQ(db->getDataTbl(defSlot), nullptr);

    tgConstraintParamDefDBTbl* d = db->defs();
    const tgUInt4 e = d->getDefIndex(150);
    EXPECT_EQ(d->getDefIndex(150), e);
    EXPECT_EQ(d->findDefIndex(150), e);
    EXPECT_EQ(d->findDefIndex(3), tgNullIndex);
    EXPECT_EQ(d->getSessionIndex(e), 150u);
    EXPECT_EQ(d->getValueType(e), tgUInt4(tgcIntValueType));
    EXPECT_EQ(d->getFlags(e) & 3u, 2u);
    EXPECT_EQ(session->getRefCount(150), 1u);
    tgString name;
    d->getName(e, name);
    EXPECT_STREQ(name.getData(), "exceptConcaveCornerWithin");
    EXPECT_EQ(d->find(tgString("exceptConcaveCornerWithin")), e);

    db->addParam(mine);
    const tgUInt4 m = d->findDefIndex(mine);
    EXPECT_EQ(d->getRefCount(m), 1u);
    EXPECT_EQ(d->getFlags(m) & 3u, 0u);
    EXPECT_THROW_MSG(def(mine)->remove(dbObj), tgcConstraintParamDefHasReference);
    // An unused built-in entry goes; the session definition stays.
    def(150)->remove(dbObj);
    EXPECT_EQ(d->findDefIndex(150), tgNullIndex);
    EXPECT_EQ(session->getRefCount(150), 0u);
    EXPECT_TRUE(session->isLive(150));
    db->purge();
    EXPECT_EQ(session->getRefCount(mine), 0u);
}

TEST_F(ParamDefFixture, UndoOfEntries)
{
    ParamDB* db = new ParamDB;
    db->setUndoMgr(new tgUndoMgr(db));
    tgUndoMgr* mgr = db->getUndoMgr();
    mgr->enable(1, tgcUndoModelPostCheckpoint);
    tgConstraintParamDefDBTbl* d = db->defs();
    const tgUInt4 a = d->getDefIndex(42);
    mgr->setCp(1);
    tgString before;
    d->getName(a, before);
    d->destroy(a);
    EXPECT_EQ(session->getRefCount(42), 0u);
    mgr->setCp(2);
    mgr->undo();
    const tgUInt4 back = d->findDefIndex(42);
    ASSERT_NE(back, tgNullIndex);
    tgString after;
    d->getName(back, after);
    EXPECT_STREQ(after.getData(), before.getData());
    EXPECT_EQ(d->getValueType(back), tgUInt4(tgcInt2DTblValueType));
    EXPECT_EQ(d->getFlags(back) & 3u, 2u);
    EXPECT_EQ(session->getRefCount(42), 1u);
    // Undoing the creation removes the entry again.
    mgr->undo();
    EXPECT_EQ(d->findDefIndex(42), tgNullIndex);
    EXPECT_EQ(session->getRefCount(42), 0u);
    db->purge();
}

// Entries written to a file are tied to the session again by name when read:
// whole, and table by table. A name the session lacks becomes a session
// definition; a name the session defines with another value type is a
// conflict that drops the entry and its parameters, unless both sides are
// built in.
TEST_F(ParamDefFixture, SaveAndReopenRelinksByName)
{
    for (const bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        TempDir dir;
        const std::string path = dir.file("params.db");
        const tgUInt4 kept = userDef("kept", tgcFltValueType);
        const tgUInt4 changed = userDef("changed", tgcIntValueType);
        const tgUInt4 gone = userDef("gone", tgcStringValueType);
        {
            ParamDB* db = new ParamDB('w');
            if (lazy)
                db->pad();
            db->addParam(3);
            db->addParam(3);
            db->addParam(kept);
            db->addParam(changed);
            db->addParam(changed);
            db->addParam(gone);
            // A stored built-in whose value type differs from the session's.
            db->defs()->create(db->createStringTbl()->add("width"), tgcFltValueType, 4);
            db->save(tgString(path.c_str()));
            db->purge();
        }
        EXPECT_EQ(session->getRefCount(3), 0u);
        EXPECT_EQ(session->getRefCount(kept), 0u);
        // While the file is closed: "changed" gets another value type and
        // "gone" no longer exists.
        def(changed)->destroy();
        userDef("changed", tgcBooleanValueType);
        def(gone)->destroy();

        Recorder rec;
        rec.install();
        ParamDB* back = new ParamDB('r');
        back->open(tgString(path.c_str()));
        ASSERT_EQ(back->isPartiallyLoaded(), lazy);
        tgConstraintParamDefDBTbl* d = back->defs();
        EXPECT_EQ(session->getRefCount(3), 1u);
        EXPECT_EQ(d->getRefCount(d->findDefIndex(3)), 2u);
        EXPECT_EQ(d->getSessionIndex(d->find(tgString("kept"))), kept);
        EXPECT_EQ(session->getRefCount(kept), 1u);
        EXPECT_NE(d->findDefIndex(4), tgNullIndex);
        EXPECT_EQ(d->find(tgString("changed")), tgNullIndex);
        // "gone" came back from the file, not built in.
        tgConstraintParamDef* g = tgConstraintParamDef::find(tgString("gone"));
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->isBuiltIn());
        EXPECT_EQ(g->getValueType(), tgType(tgcStringValueType));
        EXPECT_EQ(session->getRefCount(g->getIndex()), 1u);
        EXPECT_EQ(back->liveParams(), 4u);
        const std::vector<std::string> expected = {"conflict changed IntValue", "beginCreate 0",
                                                   "postCreate " + std::to_string(g->getIndex()),
                                                   "endCreate " + std::to_string(g->getIndex())};
        EXPECT_EQ(rec.log, expected);
        EXPECT_EQ(back->getFlags2() & tgDatabase::appDefConflictFlag, 0u);
        rec.slot().ptr = nullptr;
        back->purge();
        // Purging returns every reference the read took.
        EXPECT_EQ(session->getRefCount(3), 0u);
        EXPECT_EQ(session->getRefCount(g->getIndex()), 0u);
        EXPECT_EQ(session->getRefCount(kept), 0u);
        for (const char* n : {"kept", "changed", "gone"})
            tgConstraintParamDef::find(tgString(n))->destroy();
    }
}

// A built-in entry of a file that the session does not know (written by
// newer software) becomes a session definition marked built in.
TEST_F(ParamDefFixture, UnknownBuiltInFromAFileStaysBuiltIn)
{
    TempDir dir;
    const std::string path = dir.file("builtin.db");
    {
        ParamDB* db = new ParamDB('w');
        tgConstraintParamDefDBTbl* d = db->defs();
        const tgUInt4 e = d->create(db->createStringTbl()->add("newerBuiltIn"), tgcIntValueType, tgNullIndex);
        d->setFlags(e, static_cast<tgUInt2>(d->getFlags(e) | tgBaseConstraintParamDefTbl::builtInFlag));
        db->save(tgString(path.c_str()));
        db->purge();
    }
    ParamDB* back = new ParamDB('r');
    back->open(tgString(path.c_str()));
    back->defs();
    tgConstraintParamDef* n = tgConstraintParamDef::find(tgString("newerBuiltIn"));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->isBuiltIn());
    EXPECT_EQ(session->getRefCount(n->getIndex()), 1u);
    back->purge();
}

// A stored value type that is no value kind marks the file as damaged.
TEST_F(ParamDefFixture, DamagedValueTypeIsACorruptedDatabase)
{
    TempDir dir;
    const std::string path = dir.file("bad.db");
    {
        ParamDB* db = new ParamDB('w');
        tgConstraintParamDefDBTbl* d = db->defs();
        d->create(db->createStringTbl()->add("odd"), 9999, tgNullIndex);
        db->save(tgString(path.c_str()));
        db->purge();
    }
    ParamDB* back = new ParamDB('r');
    EXPECT_THROW_MSG(
        {
            back->open(tgString(path.c_str()));
            back->defs();
        },
        tgcCorruptedDatabase);
    EXPECT_EQ(tgConstraintParamDef::find(tgString("odd")), nullptr);
    back->purge();
}

TEST_F(ParamDefFixture, FeaturesOfTheLaterBands)
{
    struct Case {
        std::vector<tgUInt4> used;
        bool feature10;
        bool feature26;
    } cases[] = {
        {{3, 8}, false, false},
        {{9}, true, false},
        {{23, 30}, true, true},
        {{37}, false, true},
        {{38}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used[0]);
        ParamDB* db = new ParamDB;
        for (tgUInt4 s : c.used)
            db->addParam(s);
        // An entry without parameters counts for nothing.
        db->defs()->getDefIndex(10);
        db->defs()->detectFeatures();
        tgFeatureDBTbl* f = tgFeatureDBTbl::get(db);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->find(10) != tgNullIndex, c.feature10);
        EXPECT_EQ(f->find(26) != tgNullIndex, c.feature26);
        db->purge();
    }
}
