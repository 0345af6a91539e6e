// A database's data-model features in its files: the operation table that
// lets this software open or save a file of a newer data model only as far
// as the file's feature policies allow, the feature cache of the file read,
// and the huge string/name data feature, which writes the string table in
// its current layout (item 43) beside the older one (item 10) and switches
// strings, names and string references to their wide forms.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tgBaseInit.h"
#include "tgByteTbl.h"
#include "tgColumnTestUtil.h"
#include "tgCompatibilityError.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFeatureTestDB.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgNameTbl.h"
#include "tgOperationTbl.h"
#include "tgPagedTestUtil.h"
#include "tgReversedWriter.h"
#include "tgSoftwareInfo.h"
#include "tgStringTbl.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

constexpr tgUInt4 kind = tgcWaferDBType;
// Features of this test, registered beside the base ones (revision 4):
// open for append refused by the running library's revision, open for
// editing refused and save refused by the application's revision 3.
constexpr tgUInt4 appendFeature = 4300, editFeature = 4301, saveFeature = 4302;

tgDiskTOC readTOC(const std::string& path)
{
    tgDiskTOC toc;
    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    {
        tgLongMapWindow window(file);
        tgLongMapMemoryLoc loc(&window, 0, 8);
        // Offsets of a whole-compressed file's tables lie in its stream.
        toc.read(loc, false);
    }
    file.close();
    return toc;
}

std::vector<tgUInt8> tocIds(const tgDiskTOC& toc)
{
    std::vector<tgUInt8> ids;
    for (tgUInt4 i = 0; i < toc.getCount(); i++)
        ids.push_back(toc.getId(i));
    return ids;
}

std::vector<tgUInt4> featureIDs(const tgBaseFeatureTbl* t)
{
    std::vector<tgUInt4> v;
    for (tgUInt4 e = 0; t && e < t->getNumUsed(); e++)
        if (!t->isDeleted(e))
            v.push_back(t->getID(e));
    std::sort(v.begin(), v.end());
    return v;
}

class tgDatabaseFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        tgInitBaseDB();
        tgFeatureTbl::initialize();
        registerTestTypes();
        mapFeatureSlots();
        tgFeatureTbl* reg = tgFeatureTbl::get();
        if (reg->find(appendFeature) == tgNullIndex) {
            const tgPolicy append = tgOpenInAppendPolicy(tgSoftwareInfo::kitDataModelRev);
            const tgPolicy edit(tgcOpenEditableOperationType, tgcAppOperationLimitType, 0, 3, tgString(""),
                                tgNullIndex, tgNullIndex, tgcRefuseActionType);
            const tgPolicy save(tgcSaveOperationType, tgcAppOperationLimitType, 0, 3, tgString(""), tgNullIndex,
                                tgNullIndex, tgcRefuseActionType);
            const struct {
                tgUInt4 id;
                const tgPolicy* policy;
            } added[] = {{appendFeature, &append}, {editFeature, &edit}, {saveFeature, &save}};
            for (const auto& a : added)
                reg->create(a.id, tgString("Test Feature"), tgcBaseDBType, tgcNoDomain, tgcFutureCategory, 0,
                            tgcAdditionDataModelModType, 4, a.policy, 0, tgNullIndex, 0);
        }
    }
    // The kind's feature tables are those of its built-in slots; only the
    // test of the other byte order reads with a kind without them.
    void mapFeatureSlots() { FeatureFileDB::mapFeatureSlots(kind); }
    void TearDown() override
    {
        tgDatabase::dtIndexMap[kind][12] = tgNullIndex;
        tgDatabase::dtIndexMap[kind][13] = tgNullIndex;
    }

    // Saves a database whose data uses the given features, with one array
    // of string references {"alpha", second, none}.
    void writeDB(const std::string& path, const std::vector<tgUInt4>& uses, int level = 0, tgUInt8 second = 5)
    {
        DetectingTbl::uses = uses;
        FeatureFileDB db('w', kind);
        db.createDataTbl(detectingSlot);
        auto* refs = static_cast<StringRefsTbl*>(db.createDataTbl(refsSlot));
        const tgStringRef values[3] = {tgStringRef(db.createStringTbl()->add("alpha")), tgStringRef(second),
                                       tgStringRef()};
        refs->refs.set(refs->alloc(), values, 3);
        db.setCompressionLevel(level);
        db.save(tgString(path.c_str()));
    }

    // The array written by writeDB, as read back.
    static std::vector<tgUInt8> refsOf(FeatureFileDB& db, tgUInt4 slot)
    {
        auto* t = static_cast<StringRefsTbl*>(db.createDataTbl(slot));
        tgArray<tgStringRef> a;
        t->refs.get(0, a);
        std::vector<tgUInt8> v;
        for (tgUInt4 k = 0; k < a.getNumElements(); k++)
            v.push_back(a[k]);
        return v;
    }

    // A reference only the wide form holds.
    static constexpr tgUInt8 wideRef = 0x100000005ull;
    TempDir dir;
    static constexpr tgUInt4 detectingSlot = FeatureFileDB::detectingSlot, refsSlot = FeatureFileDB::refsSlot;
};

}  // namespace

// A file of a newer data model than the application's is opened, reopened
// in another mode or saved only as far as its features' policies allow; a
// refusal names the features responsible and the release the file names.
TEST_F(tgDatabaseFeatures, NewerDataModelIsRefusedByItsFeatures)
{
    struct Case {
        const char* name;
        std::vector<tgUInt4> uses;
        int level;
        char mode;
        tgUInt4 msg;  // 0: allowed
        std::vector<tgUInt4> refusedBy;
    };
    const Case cases[] = {
        {"open", {3, 19}, 0, 'r', 143, {19}},
        {"huge strings", {41}, 0, 'r', 143, {41}},
        {"whole compressed", {19}, 6, 'a', 143, {19}},
        {"append read", {33, appendFeature}, 0, 'r', 0, {}},
        {"append", {33, appendFeature}, 0, 'a', 144, {appendFeature}},
        {"append second mode", {33, appendFeature}, 0, 'A', 0, {}},
        {"append checked first", {appendFeature, editFeature}, 0, 'a', 144, {appendFeature}},
        {"edit", {editFeature}, 0, 'A', 145, {editFeature}},
        {"edit after append", {editFeature}, 0, 'a', 145, {editFeature}},
        {"no refusing policy", {33}, 0, 'a', 0, {}},
    };
    // Files are written while the application supports every revision.
    std::vector<std::string> paths;
    std::vector<tgString> releases;
    for (const Case& c : cases) {
        paths.push_back(dir.file(c.name));
        writeDB(paths.back(), c.uses, c.level);
        FeatureFileDB db('r', kind);
        db.open(tgString(paths.back().c_str()));
        EXPECT_EQ(db.getOperationTbl(), nullptr) << c.name;
        tgString release;
        tgSoftwareInfo::getBuildName(db.getDataModelRev(), release);
        releases.push_back(release);
    }
    tgSoftwareInfo::updateAppRevs(520, 3, 1);
    ASSERT_EQ(tgSoftwareInfo::getAppDataModelRev(), 3);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        FeatureFileDB db(c.mode, kind);
        try {
            db.open(tgString(paths[i].c_str()));
            EXPECT_EQ(c.msg, 0u);
            ASSERT_NE(db.getOperationTbl(), nullptr);
        } catch (const tgCompatibilityError& e) {
            EXPECT_EQ(e.getMsgId(), c.msg);
            std::vector<tgUInt4> ids;
            for (tgUInt4 k = 0; k < e.getFeatures().getNumElements(); k++)
                ids.push_back(e.getFeatures()[k]->getID());
            EXPECT_EQ(ids, c.refusedBy);
            EXPECT_STREQ(e.getDataModelBuildName().getData(), releases[i].getData());
            EXPECT_GE(e.getDBDataModelRev(), 4u);
        }
    }

    // Reopening in another mode asks the same table.
    {
        FeatureFileDB db('r', kind);
        db.open(tgString(paths[3].c_str()));
        EXPECT_NO_THROW(db.verifyMode('A', tgString(paths[3].c_str())));
        try {
            db.verifyMode('a', tgString(paths[3].c_str()));
            ADD_FAILURE() << "mode 'a' allowed";
        } catch (const tgCompatibilityError& e) {
            EXPECT_EQ(e.getMsgId(), 144u);
        }
    }

}

// Saving a file of a newer data model: refused while its features forbid
// it; otherwise the saved file has this software's features and needs no
// operation table any more.
TEST_F(tgDatabaseFeatures, SaveOfANewerDataModel)
{
    const std::string refused = dir.file("refused");
    const std::string allowed = dir.file("allowed");
    const std::string out = dir.file("out");
    writeDB(refused, {saveFeature});
    writeDB(allowed, {editFeature});
    tgSoftwareInfo::updateAppRevs(520, 3, 1);
    {
        FeatureFileDB db('a', kind);
        db.open(tgString(refused.c_str()));
        try {
            db.save(tgString(out.c_str()));
            ADD_FAILURE() << "saved";
        } catch (const tgCompatibilityError& e) {
            EXPECT_EQ(e.getMsgId(), 146u);
            ASSERT_EQ(e.getFeatures().getNumElements(), 1u);
            EXPECT_EQ(e.getFeatures()[0]->getID(), saveFeature);
        }
        EXPECT_NE(db.getOperationTbl(), nullptr);
    }
    FeatureFileDB db('r', kind);
    db.open(tgString(allowed.c_str()));
    ASSERT_NE(db.getOperationTbl(), nullptr);
    DetectingTbl::uses = {};
    db.save(tgString(out.c_str()));
    EXPECT_EQ(db.getOperationTbl(), nullptr);
    FeatureFileDB back('a', kind);
    back.open(tgString(out.c_str()));
    EXPECT_EQ(back.getOperationTbl(), nullptr);
    EXPECT_EQ(back.getDataModelRev(), 0u);
}

// The feature cache holds what the file held: it is refilled at every read
// and goes with a reset, which also drops the string and name tables. A
// cached feature survives a save while the tables that could use it stay on
// disk, and goes once they are loaded and detect nothing.
TEST_F(tgDatabaseFeatures, FeatureCacheFollowsTheFile)
{
    const std::string path = dir.file("groups");
    const std::string copy = dir.file("copy");
    writeDB(path, {33});
    DetectingTbl::uses = {};
    auto recorded = [&] {
        FeatureFileDB c('r', kind);
        c.open(tgString(copy.c_str()));
        return featureIDs(tgFeatureDBTbl::get(&c));
    };
    FeatureFileDB db('r', kind);
    db.lazy = true;
    db.open(tgString(path.c_str()));
    ASSERT_TRUE(db.isPartiallyLoaded());
    EXPECT_EQ(featureIDs(db.getFeatureCacheTbl()), std::vector<tgUInt4>{33});
    // The group table (slot 1) is not in memory.
    tgUInt4 rev = 0;
    tgFeatureArray features;
    db.getFeatures(rev, features);
    EXPECT_EQ(rev, 4u);
    ASSERT_EQ(features.getNumElements(), 1u);
    EXPECT_EQ(features[0]->getID(), 33u);
    db.save(tgString(copy.c_str()), 0);
    EXPECT_EQ(recorded(), std::vector<tgUInt4>{33});
    db.tbl<LongIndexTbl>(1);
    db.save(tgString(copy.c_str()), 0);
    EXPECT_EQ(recorded(), std::vector<tgUInt4>{});

    db.createNameTbl();
    ASSERT_NE(db.getStringTbl(), nullptr);
    db.reset(1);
    EXPECT_EQ(db.getFeatureCacheTbl(), nullptr);
    EXPECT_EQ(db.getStringTbl(), nullptr);
    EXPECT_EQ(db.getNameTbl(), nullptr);
    EXPECT_FALSE(db.isPartiallyLoaded());
    db.revert(tgString(path.c_str()));
    EXPECT_EQ(featureIDs(db.getFeatureCacheTbl()), std::vector<tgUInt4>{33});
    EXPECT_LT(db.createStringTbl()->find("alpha"), tgStringTbl::firstNoneRef);
}

// With the huge string/name data feature the file holds the older-layout
// table of the feature names (item 10) and then the string table in the
// current layout (item 43), and string references keep all 64 bits; read
// back whole, table by table and from a whole-compressed file. Without the
// feature the string table is item 10 and references take 32 bits.
TEST_F(tgDatabaseFeatures, HugeStringDataLayout)
{
    struct Case {
        bool huge;
        int level;
        bool lazy;
    };
    const Case cases[] = {{true, 0, false}, {true, 0, true}, {true, 6, false}, {false, 0, true}, {false, 6, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "huge " << c.huge << ", level " << c.level << ", lazy " << c.lazy);
        const std::string path = dir.file(("db" + std::to_string(n++)).c_str());
        writeDB(path, c.huge ? std::vector<tgUInt4>{41} : std::vector<tgUInt4>{3}, c.level, c.huge ? wideRef : 5);
        const tgDiskTOC toc = readTOC(path);
        const std::vector<tgUInt8> ids = tocIds(toc);
        const auto at = [&](tgUInt8 id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
        ASSERT_LT(size_t(at(10)), ids.size());
        EXPECT_EQ(size_t(at(43)) < ids.size(), c.huge);
        if (c.huge) {
            EXPECT_EQ(at(43), at(10) + 1);
        }

        FeatureFileDB back('r', kind);
        back.lazy = c.lazy;
        back.open(tgString(path.c_str()));
        EXPECT_EQ(back.isPartiallyLoaded(), c.lazy && c.level == 0);
        EXPECT_EQ(back.hasWideStringsOnDisk(), c.huge);
        const tgUInt8 alpha = back.createStringTbl()->find("alpha");
        ASSERT_LT(alpha, tgStringTbl::firstNoneRef);
        EXPECT_EQ(refsOf(back, refsSlot), (std::vector<tgUInt8>{alpha, c.huge ? wideRef : 5, tgStringRef::none}));
        tgFeatureDBTbl* features = tgFeatureDBTbl::get(&back);
        ASSERT_EQ(featureIDs(features), std::vector<tgUInt4>{c.huge ? 41u : 3u});
        const tgUInt4 e = features->find(c.huge ? 41 : 3);
        tgString name, want;
        features->getName(e, name);
        tgFeatureTbl::get()->getName(tgFeatureTbl::get()->find(c.huge ? 41 : 3), want);
        EXPECT_STREQ(name.getData(), want.getData());
        if (c.huge && c.level == 0) {
            // Readers that predate the feature find its name in item 10.
            tgByteTbl legacy;
            tgColumnTest::withReadLoc(path, 0, toc.getOffset(toc.find(10)), 0,
                                      [&](tgLongMapMemoryLoc& loc) { legacy.read(loc); });
            ASSERT_LT(features->legacyName[e], legacy.getUsed());
            EXPECT_STREQ(reinterpret_cast<const char*>(legacy.getPtr(features->legacyName[e])), want.getData());
        }
    }
}

// Once nothing records the feature any more, a partially loaded database is
// read completely before it is saved: its unloaded tables hold references
// in the wide form, which must not be copied unchanged into a file whose
// readers take them as narrow.
TEST_F(tgDatabaseFeatures, DroppingHugeStringDataReadsEverythingFirst)
{
    const std::string path = dir.file("huge");
    const std::string out = dir.file("narrow");
    writeDB(path, {41});
    DetectingTbl::uses = {};
    FeatureFileDB db('a', kind);
    db.lazy = true;
    db.open(tgString(path.c_str()));
    ASSERT_TRUE(db.isPartiallyLoaded());
    ASSERT_EQ(db.getDataTbl(refsSlot), nullptr);
    // With the string and name tables in memory nothing keeps the feature.
    db.createNameTbl();
    db.save(tgString(out.c_str()), 0);
    EXPECT_FALSE(db.isPartiallyLoaded());
    const std::vector<tgUInt8> ids = tocIds(readTOC(out));
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 43), ids.end());

    FeatureFileDB back('r', kind);
    back.open(tgString(out.c_str()));
    EXPECT_FALSE(back.hasWideStringsOnDisk());
    EXPECT_EQ(featureIDs(tgFeatureDBTbl::get(&back)), std::vector<tgUInt4>{});
    const tgUInt8 alpha = back.createStringTbl()->find("alpha");
    EXPECT_EQ(refsOf(back, refsSlot), (std::vector<tgUInt8>{alpha, 5, tgStringRef::none}));
}

namespace {

// A file of the other byte order holding its strings in the current layout
// (item 43) behind an older-layout table (item 10); the database has the
// test kind's built-in tables, none of them stored.
std::vector<unsigned char> reversedHugeStrings()
{
    const tgUInt4 numItems = 10 + 21;
    tgTestImage::tgDatabaseImage image(true, kind, 3, numItems, tgDiskTOC::calcDiskSize(numItems));
    tgTestImage::tgReversedWriter& w = image.w;
    const tgUInt8 hs = image.hs;
    auto item = [&](uint64_t id, tgUInt8 base, const std::function<void()>& body) { image.item(id, base, body); };
    image.headerItems(0, 5, "REL5\0\0\0\0", 7);
    // The data-table map of the kind: eight built-in slots, then the two
    // listed apart.
    const tgUInt8* builtIns = FeatureFileDB::builtInIDs;
    item(7, hs, [&] {
        w.u4(8);
        w.u4(10);
        for (uint32_t i = 0; i < 8; i++)
            w.u8(builtIns[i]);
        for (uint32_t i = 0; i < 8; i++)
            w.u4(i);
        w.u8(0);
        w.u8(0);
        w.u4(8);
        w.u4(9);
    });
    w.align(8);
    item(31, hs, [&] {
        w.u8(2);
        w.u8(builtIns[8]);
        w.u8(builtIns[9]);
        w.u4(8);
        w.u4(9);
    });
    image.endHeaderData();
    w.align(8);
    item(10, 0, [&] {
        w.u4(64);
        w.u4(5);
        w.u4(0);
        w.u4(0);
        w.u1(0);
        w.align(4);
        w.raw("Huge\0", 5);
        w.align(4);
    });
    w.align(8);
    item(43, 0, [&] {
        w.longByteTblHeader(64, 11, true);
        w.align(8);
        w.u8(0);
        w.u4(0);
        w.u1(0);
        w.align(4);
        w.raw("alpha\0beta\0", 11);
        w.align(4);
    });
    return image.finish();
}

}  // namespace

// The wide string table of a file of the other byte order, read whole and
// on first use, and saved again by a kind without features in the narrow
// form.
TEST_F(tgDatabaseFeatures, HugeStringDataOfTheOtherByteOrder)
{
    const std::string path = dir.file("reversed");
    tgTestImage::tgReversedWriter image;
    image.data() = reversedHugeStrings();
    image.save(path);
    for (bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        const std::string out = dir.file(lazy ? "lazy" : "whole");
        FeatureFileDB db('a', kind);
        db.lazy = lazy;
        db.open(tgString(path.c_str()));
        EXPECT_EQ(db.isPartiallyLoaded(), lazy);
        EXPECT_TRUE(db.hasWideStringsOnDisk());
        EXPECT_EQ(db.getDataModelRev(), 5u);
        EXPECT_EQ(db.createStringTbl()->find("beta"), 6u);
        db.save(tgString(out.c_str()));
        EXPECT_FALSE(db.hasWideStringsOnDisk());
        const std::vector<tgUInt8> ids = tocIds(readTOC(out));
        EXPECT_EQ(std::find(ids.begin(), ids.end(), 43), ids.end());
        FeatureFileDB back('r', kind);
        back.open(tgString(out.c_str()));
        EXPECT_EQ(back.createStringTbl()->find("beta"), 6u);
        EXPECT_EQ(back.createStringTbl()->find("Huge"), tgNullIndex8);
    }
}

// Before start-up, every damage of a small compressed file gives a read
// error of its own (the corrupted database, mostly), never the call for
// start-up: a newer data-model revision without the features a save records
// with it is damage, and is reported before the session is asked for.
TEST(tgDatabaseDamage, CompressedFileReadBeforeStartUp)
{
    ASSERT_FALSE(tgIsBaseDBInitialized()) << "needs a process of its own";
    registerTestTypes();
    TempDir dir;
    const std::string path = dir.file("small.db");
    {
        FileDB db('w');
        db.setCompressionLevel(1);
        for (tgInt4 i = 0; i < 40; i++)
            db.items()->create(tgUInt4(i % 3), i);
        db.createStringTbl()->add("text");
        db.save(tgString(path.c_str()));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> good((std::istreambuf_iterator<char>(in)), {});
    tgUInt4 corrupted = 0;
    for (size_t k = 0; k < good.size(); k++) {
        std::vector<char> bad = good;
        bad[k] = static_cast<char>(bad[k] ^ 0x5a);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bad.data(), std::streamsize(bad.size()));
        try {
            FileDB db('r');
            db.open(tgString(path.c_str()));
            db.items();
        } catch (const tgException& e) {
            EXPECT_NE(e.getMsgId(), 228u) << "byte " << k;
            corrupted += e.getMsgId() == tgcCorruptedDatabase;
        }
    }
    EXPECT_GT(corrupted, 0u);
}

// The same for a file that records features (written by a started process),
// compressed or not: a data-model revision other than the highest of its
// features is damage too, and so is a feature whose name is not in the
// string table; the read answers so before it asks for the session.
TEST(tgDatabaseDamage, FileWithFeaturesReadBeforeStartUp)
{
    ASSERT_FALSE(tgIsBaseDBInitialized()) << "needs a process of its own";
    registerTestTypes();
    FeatureFileDB::mapFeatureSlots(kind);
    TempDir dir;
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        const std::string path = dir.file("features.db");
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            int rc = 1;
            try {
                tgInitBaseDB();
                FeatureFileDB db('w', kind);
                for (tgInt4 i = 0; i < 40; i++)
                    db.items()->create(tgUInt4(i % 3), i);
                DetectingTbl::uses = {34, 39};
                db.createDataTbl(FeatureFileDB::detectingSlot, FeatureFileDB::detectingSlot);
                db.setCompressionLevel(tgUInt4(level));
                db.save(tgString(path.c_str()));
                rc = db.getDataModelRev() != 0 ? 0 : 2;
            } catch (...) {
            }
            _exit(rc);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> good((std::istreambuf_iterator<char>(in)), {});
        // The table of contents and the header data: where the revision
        // and the places of the string table and the features are.
        const tgDiskTOC toc = readTOC(path);
        const size_t header = toc.getOffset(toc.find(1)) + toc.getSize(toc.find(1));
        tgUInt4 corrupted = 0;
        for (size_t k = 0; k < header; k++) {
            for (char flip : {char(0x5a), char(0x80)}) {
                std::vector<char> bad = good;
                bad[k] = static_cast<char>(bad[k] ^ flip);
                std::ofstream(path, std::ios::binary | std::ios::trunc).write(bad.data(), std::streamsize(bad.size()));
                try {
                    FeatureFileDB db('r', kind);
                    db.open(tgString(path.c_str()));
                    for (tgUInt4 s = 0; s < db.getNumSlots(); s++)
                        db.findDataTbl(s);
                } catch (const tgException& e) {
                    EXPECT_NE(e.getMsgId(), 228u) << "byte " << k;
                    EXPECT_NE(e.getMsgId(), tgUInt4(tgcInvalidStringIndex)) << "byte " << k;
                    corrupted += e.getMsgId() == tgcCorruptedDatabase;
                }
            }
        }
        EXPECT_GT(corrupted, 0u);
    }
}
