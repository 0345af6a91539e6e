// Application definitions: find-or-create under the conflict rules, the
// defaults and flags of every kind, the map indexes, and the definition
// record of a database file written and read back (conflicts included).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tgAppDef.h"
#include "tgAppDefObserver.h"
#include "tgAppDefTbl.h"
#include "tgAppObjectDef.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"
#include "tgFixtureTestUtil.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

const tgDomain none(tgcNoDomain);
const tgDomain block(tgcBlockDomain);

struct AppDefFixture : ::testing::Test {
    AppDefFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tbl = tgAppDefTbl::get();
    }
    tgAppDefTbl* tbl;
};

TEST_F(AppDefFixture, FindOrCreateFollowsTheConflictRules)
{
    tgAppDef* d = tgAppDef::getInt("width", 0, 26, block, 1, 5);
    EXPECT_EQ(d->getType(), tgType(tgcIntAppDefType));
    EXPECT_TRUE(tgAppDef::isAppDef(d));
    EXPECT_EQ(tgAppDef::getInt("width", 0, 26, block, 1, 5), d);
    EXPECT_EQ(tgAppDef::find("width", 0, 26, block), d);
    EXPECT_EQ(tgAppDef::find("width", 0, 26, none), nullptr);
    EXPECT_EQ(tgAppDef::find("nothing", 0, 26, block), nullptr);

    const int five = 5;
    struct Case {
        const char* what;
        std::function<void()> call;
    } refused[] = {
        {"default", [] { tgAppDef::getInt("width", 0, 26, block, 1, 6); }},
        {"persistence", [] { tgAppDef::getInt("width", 0, 26, block, 0, 5); }},
        {"domain", [] { tgAppDef::getInt("width", 0, 26, none, 1, 5); }},
        {"kind", [] { tgAppDef::getFloat("width", 0, 26, block, 1, 5.0f); }},
        {"undo", [&] { tgAppDef::getAppDef<237>("width", 0, 26, block, 0, 0, 0, 0, &five, nullptr); }},
        {"newOnly", [&] { tgAppDef::getAppDef<237>("width", 0, 26, block, 1, 1, 1, 0, &five, nullptr); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MSG(c.call(), tgcAppDefExists);
    }
    // Persistent and non-undoable is refused first, whether or not the
    // definition exists.
    EXPECT_THROW_MSG(tgAppDef::getAppDef<237>("width", 0, 26, block, 0, 1, 0, 0, &five, nullptr),
                     tgcInvalidFlagCombination);
    EXPECT_THROW_MSG(tgAppDef::getAppDef<237>("fresh", 0, 26, block, 0, 1, 0, 0, &five, nullptr),
                     tgcInvalidFlagCombination);
    EXPECT_EQ(tgAppDef::find("fresh", 0, 26, block), nullptr);

    // Another database type, data type or application object definition
    // makes another definition.
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppDef* others[] = {tgAppDef::getInt("width", 1, 26, block, 1, 9), tgAppDef::getInt("width", 0, 27, block, 1, 9),
                          tgAppDef::getInt("width", 0, 0, block, 1, 9, net)};
    for (tgAppDef* o : others)
        EXPECT_NE(o, d);
    EXPECT_EQ(tgAppDef::find("width", 0, 0, block, net), others[2]);
    EXPECT_EQ(tgAppDef::find("width", 0, 0, block), nullptr);
}

TEST_F(AppDefFixture, BadApplicationObjectDefinitionsAreRefused)
{
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppDef* d = tgAppDef::getInt("w", 0, 26, none, 0, 0);
    const tgAppObjectDef* notDef = reinterpret_cast<const tgAppObjectDef*>(d);
    EXPECT_THROW_MSG(tgAppDef::getInt("w", 0, 26, none, 0, 0, notDef), tgcInvalidAppObjectDef);
    EXPECT_THROW_MSG(tgAppDef::find("w", 0, 26, none, notDef), tgcInvalidAppObjectDef);
    // Objects of no application object definition cannot carry values: a
    // request for them has nothing to count its map index in.
    const tgUInt4 rows = tbl->getNumRows();
    EXPECT_THROW_MSG(tgAppDef::getInt("w", 0, 0xFFFFFFFE, none, 0, 0), tgcInvalidAppObjectDef);
    EXPECT_THROW_MSG(tbl->create(tgcIntAppDefKind, "w", 0, 0xFFFFFFFE, none, tgNullIndex, 0, 1),
                     tgcInvalidAppObjectDef);
    EXPECT_THROW_MSG(tbl->create(tgcIntAppDefKind, "w", 0, 0xFFFFFFFE, none, 7, 0, 1), tgcInvalidAppObjectDef);
    EXPECT_EQ(tbl->getNumRows(), rows);
    tgAppDef* bound = tgAppDef::getInt("w", 0, 26, none, 0, 0, net);
    EXPECT_TRUE(tbl->isBound(bound->getRow()));
    EXPECT_EQ(tbl->getAppObjectDefRow(bound->getRow()), net->getDefIndex());
    EXPECT_EQ(tbl->getDefDataType(bound->getRow()), 0xFFFFFFFEu);
}

TEST_F(AppDefFixture, DefaultsAndFlagsOfEveryKind)
{
    const unsigned char bytes[3] = {1, 2, 3};
    tgAppDef* i = tgAppDef::getInt("i", 0, 26, none, 1, -7);
    tgAppDef* f = tgAppDef::getFloat("f", 0, 26, none, 1, 1.5f);
    tgAppDef* s = tgAppDef::getString("s", 0, 26, none, 1, "text");
    tgAppDef* a = tgAppDef::getIntra("a", 0, 26, none, 1);
    tgAppDef* e = tgAppDef::getInter("e", 0, 26, none, 0);
    tgAppDef* dt = tgAppDef::getData("d", 0, 26, none, 1, 3, bytes);
    tgAppDef* v = tgAppDef::getVarData("v", 0, 26, none, 1, 2, bytes);
    tgAppDef* ve = tgAppDef::getVarData("ve", 0, 26, none, 1, 0, nullptr);
    tgAppDef* t = tgAppDef::getTime("t", 0, 26, none, 1, -1);
    tgAppDef* x = tgAppDef::getDouble("x", 0, 26, none, 1, -2.25);
    tgAppDef* o = tgAppDef::getVoid("o", 0, 26, none);
    tgAppDef* b = tgAppDef::getBoolean("b", 0, 26, none, 1, 2);

    tgAppDef* all[] = {i, f, s, a, e, dt, v, t, x, o, b};
    for (tgUInt4 k = 0; k < 11; k++)
        EXPECT_EQ(all[k]->getType(), tgType(static_cast<tgTypeEnum>(237 + k))) << k;
    EXPECT_EQ(i->getIntDefault(), -7);
    EXPECT_EQ(f->getFloatDefault(), 1.5f);
    tgString text;
    s->getStringDefault(text);
    EXPECT_STREQ(text.getData(), "text");
    unsigned char buf[3] = {};
    EXPECT_EQ(dt->getDataSize(), 3u);
    dt->getDataDefault(buf);
    EXPECT_EQ(std::memcmp(buf, bytes, 3), 0);
    EXPECT_EQ(v->getVarDataSizeDefault(), 2u);
    EXPECT_EQ(ve->getVarDataSizeDefault(), 0u);
    // A negative time keeps its low 32 bits, read as unsigned.
    EXPECT_EQ(t->getTimeDefault(), 4294967295L);
    EXPECT_EQ(x->getDoubleDefault(), -2.25);
    EXPECT_EQ(b->getBooleanDefault(), 1);
    // A void pointer is never persistent; persistence implies undo.
    EXPECT_FALSE(o->isPersistent());
    EXPECT_TRUE(o->isUndoable());
    EXPECT_TRUE(i->isPersistent());
    EXPECT_FALSE(e->isPersistent());
    EXPECT_TRUE(e->isUndoable());

    // The same defaults find the same definitions again; a time outside
    // 0..2^32-1 never matches, a NaN double never does.
    EXPECT_EQ(tgAppDef::getTime("t", 0, 26, none, 1, 4294967295L), t);
    EXPECT_THROW_MSG(tgAppDef::getTime("t", 0, 26, none, 1, -1), tgcAppDefExists);
    EXPECT_EQ(tgAppDef::getData("d", 0, 26, none, 1, 3, bytes), dt);
    EXPECT_THROW_MSG(tgAppDef::getData("d", 0, 26, none, 1, 2, bytes), tgcAppDefExists);
    EXPECT_EQ(tgAppDef::getVarData("ve", 0, 26, none, 1, 0, nullptr), ve);
    EXPECT_EQ(tgAppDef::getString("s", 0, 26, none, 1, "text"), s);
    EXPECT_EQ(tgAppDef::getBoolean("b", 0, 26, none, 1, 1), b);
    EXPECT_THROW_MSG(tgAppDef::getBoolean("b", 0, 26, none, 1, 2), tgcAppDefExists);
    tgAppDef* nan = tgAppDef::getDouble("nan", 0, 26, none, 1, std::nan(""));
    EXPECT_TRUE(std::isnan(nan->getDoubleDefault()));
    EXPECT_THROW_MSG(tgAppDef::getDouble("nan", 0, 26, none, 1, std::nan("")), tgcAppDefExists);
    tgString name;
    x->getName(name);
    EXPECT_STREQ(name.getData(), "x");
}

TEST_F(AppDefFixture, MapIndexesAreDensePerDataTable)
{
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppObjectDef* pin = tgAppObjectDef::get("pin");
    struct Case {
        tgAppDef* def;
        tgUInt4 mapIndex;
    } cases[] = {
        {tgAppDef::getInt("a", 0, 26, none, 0, 0), 0},
        {tgAppDef::getInt("b", 0, 26, none, 0, 0), 1},
        {tgAppDef::getInt("a", 0, 27, none, 0, 0), 0},
        {tgAppDef::getString("c", 1, 26, none, 0, ""), 2},
        {tgAppDef::getInt("a", 0, 0, none, 0, 0, net), 0},
        {tgAppDef::getInt("b", 0, 0, none, 0, 0, net), 1},
        {tgAppDef::getInt("a", 0, 0, none, 0, 0, pin), 0},
        {tgAppDef::getInt("a", 0, 0xFFFFFFFF, none, 0, 0), 0},
        {tgAppDef::getInt("a", 0, 5000, none, 0, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tbl->getMapIndex(c.def->getRow()), c.mapIndex) << c.def->getRow();
}

// ---------------------------------------------------------------- records

struct RecordFixture : AppDefFixture {
    RecordFixture() : db(new TestDB), path(dir.file("records.bin")) {}
    ~RecordFixture() override { db->purge(); }

    // Writes the records of rows at offset start; the end offsets.
    std::vector<tgUInt8> write(const std::vector<tgUInt4>& rows, tgUInt8 start = 0)
    {
        std::vector<tgUInt8> ends;
        tgPagedTest::writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) {
            for (tgUInt4 r : rows) {
                tbl->writeAppDef(r, db, loc);
                ends.push_back(loc.offset);
            }
        }, start);
        return ends;
    }
    // Reads n records back from start; the rows answered.
    std::vector<tgUInt4> read(size_t n, tgUInt8 start = 0, tgUInt8 end = ~tgUInt8(0))
    {
        std::vector<tgUInt4> rows;
        tgPagedTest::readFile(path, 0, [&](tgLongMapMemoryLoc& loc) {
            for (size_t k = 0; k < n; k++)
                rows.push_back(tbl->readAppDef(db, loc, end));
        }, start);
        return rows;
    }
    void patchUInt4(tgUInt8 offset, tgUInt4 v)
    {
        std::vector<unsigned char> bytes = tgPagedTest::readBytes(path);
        std::memcpy(bytes.data() + offset, &v, 4);
        tgPagedTest::writeBytes(path, bytes);
    }

    TempDir dir;
    TestDB* db;
    std::string path;
};

TEST_F(RecordFixture, RecordsHaveTheirSizesAndReadBack)
{
    const unsigned char bytes[5] = {9, 8, 7, 6, 5};
    struct Case {
        tgAppDef* def;
        tgUInt4 written;  // bytes after the 4-byte reference and 16 bytes of words
    } cases[] = {
        {tgAppDef::getString("s3", 0, 26, none, 1, "abc"), 8},
        {tgAppDef::getString("s8", 0, 26, none, 1, "abcdefgh"), 16},
        {tgAppDef::getVarData("v0", 0, 26, none, 1, 0, nullptr), 4},
        {tgAppDef::getData("d5", 0, 26, none, 1, 5, bytes), 12},
        {tgAppDef::getInt("i", 0, 26, none, 1, -3), 4},
        {tgAppDef::getBoolean("b", 0, 26, none, 1, 1), 4},
        {tgAppDef::getInter("p", 0, 26, none, 1), 0},
    };
    std::vector<tgUInt4> rows;
    for (const Case& c : cases)
        rows.push_back(c.def->getRow());
    const std::vector<tgUInt8> ends = write(rows);
    tgUInt8 at = 0;
    for (size_t k = 0; k < rows.size(); k++) {
        EXPECT_EQ(ends[k] - at, 20 + cases[k].written) << k;
        EXPECT_LE(ends[k] - at, tbl->calcDiskSizeAppDef(rows[k])) << k;
        at = ends[k];
    }
    EXPECT_EQ(tbl->getAppDefSubTbl(tgcStringAppDefKind)->calcDefaultSize(rows[0]), 8u);
    EXPECT_EQ(tbl->getAppDefSubTbl(tgcStringAppDefKind)->calcDefaultSize(rows[1]), 16u);
    EXPECT_EQ(tbl->getAppDefSubTbl(tgcVarDataAppDefKind)->calcDefaultSize(rows[2]), 8u);
    // Every record matches its session definition.
    EXPECT_EQ(read(rows.size()), rows);
}

TEST_F(RecordFixture, DoubleDefaultsAreAlignedToEight)
{
    tgAppDef* x = tgAppDef::getDouble("x", 0, 26, none, 1, 0.5);
    for (tgUInt8 start : {0u, 4u}) {
        SCOPED_TRACE(start);
        const tgUInt8 end = write({x->getRow()}, start)[0];
        // 4-byte reference, 16 bytes of words, then the double at a multiple of 8.
        EXPECT_EQ(end % 8, 0u);
        EXPECT_EQ(end - start, (start + 20) % 8 == 0 ? 28u : 32u);
        EXPECT_LE(end - start, tbl->calcDiskSizeAppDef(x->getRow()));
        EXPECT_EQ(read(1, start), std::vector<tgUInt4>{x->getRow()});
    }
}

TEST_F(RecordFixture, UnknownDefinitionsAreCreatedFromTheRecord)
{
    // The record of a definition the reading session does not know: made
    // persistent and undoable with the file's default.
    tgAppDef* b = tgAppDef::getBoolean("flag", 0, 26, none, 0, 0);
    tgAppDef* t = tgAppDef::getTime("when", 0, 26, none, 0, 0);
    write({b->getRow(), t->getRow()});
    // Rename in the file: the records now name definitions the session lacks,
    // with defaults 2 and 0xFFFFFFFF.
    const tgUInt8 other = db->createStringTbl()->add("flag2");
    const tgUInt8 other2 = db->createStringTbl()->add("when2");
    patchUInt4(0, static_cast<tgUInt4>(other));
    patchUInt4(20, 2);
    patchUInt4(24, static_cast<tgUInt4>(other2));
    patchUInt4(44, 0xFFFFFFFFu);
    const std::vector<tgUInt4> rows = read(2);
    ASSERT_NE(rows[0], tgNullIndex);
    tgAppDef* nb = tgAppDef::getFromRow(rows[0]);
    EXPECT_TRUE(nb->isPersistent());
    EXPECT_TRUE(nb->isUndoable());
    EXPECT_EQ(nb->getBooleanDefault(), 1);
    EXPECT_EQ(tgAppDef::getFromRow(rows[1])->getTimeDefault(), 4294967295L);
}

// A conflict observer answering true, false, or throwing.
class Decider : public tgConflictObserver<tgAppDef, 0u> {
public:
    Decider(int answer, int enabled = 1) : tgConflictObserver(0, enabled), answer(answer) {}
    int onConflict(const tgString& n, tgType t) override
    {
        calls++;
        name = n.getData();
        type = t;
        if (answer < 0)
            throw tgError(tgcInvalidAppDef, "x");
        return answer;
    }
    int answer;
    int calls = 0;
    std::string name;
    tgType type;
};

TEST_F(RecordFixture, ConflictsAreSkippedOrStopTheOpen)
{
    tgAppDef* d = tgAppDef::getInt("count", 0, 26, none, 1, 4);
    write({d->getRow()});
    patchUInt4(20, 5);  // another default
    EXPECT_EQ(read(1), std::vector<tgUInt4>{tgNullIndex});
    {
        Decider no(0), yes(1), off(1, 0);
        EXPECT_THROW_MSG(read(1), tgcAppDefConflict);
        EXPECT_EQ(no.calls, 1);
        EXPECT_EQ(yes.calls, 1);
        EXPECT_EQ(off.calls, 0);
        EXPECT_EQ(yes.name, "count");
        EXPECT_EQ(yes.type, tgType(tgcIntAppDefType));
    }
    {
        Decider no(0);
        EXPECT_EQ(read(1), std::vector<tgUInt4>{tgNullIndex});
        EXPECT_EQ(no.calls, 1);
    }
    // The session's definition is left as it was.
    EXPECT_EQ(d->getIntDefault(), 4);
    // Another kind, another domain or a non-persistent session definition
    // conflict as well.
    tgAppDef* s = tgAppDef::getInt("dom", 0, 26, none, 1, 0);
    tgAppDef* np = tgAppDef::getInt("np", 0, 26, none, 0, 0);
    write({s->getRow(), np->getRow()});
    patchUInt4(12, tbl->getKindWord(s->getRow()) | (1u << 4));
    EXPECT_EQ(read(2), (std::vector<tgUInt4>{tgNullIndex, tgNullIndex}));
    // Kinds are compared also when one of them keeps no default: an
    // integer record named as a pointer definition, and a pointer record
    // named as an integer definition.
    tgAppDef* p = tgAppDef::getInter("ptr", 0, 26, none, 1);
    tgAppDef* n = tgAppDef::getInt("num", 0, 26, none, 1, 0);
    tgAppDef* x = tgAppDef::getInt("x", 0, 26, none, 1, 7);
    tgAppDef* y = tgAppDef::getInter("y", 0, 26, none, 1);
    write({x->getRow(), y->getRow(), n->getRow()});
    patchUInt4(0, static_cast<tgUInt4>(db->createStringTbl()->add("ptr")));
    patchUInt4(24, static_cast<tgUInt4>(db->createStringTbl()->add("num")));
    EXPECT_EQ(read(3), (std::vector<tgUInt4>{tgNullIndex, tgNullIndex, n->getRow()}));
    EXPECT_EQ(tbl->getSubIndexMemTbl().get(p->getRow()), tgNullIndex);
}

// Damaged records: a bound record whose application object definition the
// database does not name is skipped past; sizes reaching past the area are a
// corrupted database.
TEST_F(RecordFixture, DamagedRecordsAreRefusedOrSkipped)
{
    tgAppObjectDef* net = tgAppObjectDef::get("net");
    tgAppDef* bound = tgAppDef::getInt("on", 0, 0, none, 1, 3, net);
    tgAppDef* after = tgAppDef::getInt("after", 0, 26, none, 1, 1);
    write({bound->getRow(), after->getRow()});
    // The database names no application object definitions: the bound
    // record's data type reads as none.
    EXPECT_EQ(read(2), (std::vector<tgUInt4>{tgNullIndex, after->getRow()}));

    const unsigned char bytes[2] = {1, 2};
    tgAppDef* v = tgAppDef::getVarData("v", 0, 26, none, 1, 2, bytes);
    const tgUInt8 end = write({v->getRow()})[0];
    patchUInt4(20, 0x7FFFFFF0u);
    EXPECT_THROW_MSG(read(1, 0, end), tgcCorruptedDatabase);
    tgAppDef* s = tgAppDef::getString("str", 0, 26, none, 1, "abcdefg");
    const tgUInt8 send = write({s->getRow()})[0];
    EXPECT_THROW_MSG(read(1, 0, send - 4), tgcCorruptedDatabase);
}

}  // namespace
