// Databases read by many threads at once under the multipleReaders model:
// the switch reads every lazily opened database completely and builds what
// readers would otherwise build on first use, so that everything a reader
// calls is safe without locks of its own. Run under ThreadSanitizer by
// scripts/tsan.sh; the checks of the state after the switch hold in any
// build.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgCollection.h"
#include "tgException.h"
#include "tgGroup.h"
#include "tgGroupCollection.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupMember.h"
#include "tgGroupTbl.h"
#include "tgGroupTestKind.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgPagedTestUtil.h"
#include "tgPropTbl.h"
#include "tgScalarProp.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

// Objects with properties and groups, items (in the table without
// properties), strings and names.
class ReadersDB : public tgGroupTest::GroupDB {
public:
    using GroupDB::GroupDB;
    ItemTbl* items() { return static_cast<ItemTbl*>(createDataTbl(itemSlot)); }
    static constexpr tgUInt4 itemSlot = 4;
};

std::string text(const char* what, tgUInt4 i) { return std::string(what) + "-" + std::to_string(i) + "-text"; }
std::string nameText(tgUInt4 i) { return "top/u" + std::to_string(i % 97) + "/n" + std::to_string(i); }

struct Sizes {
    tgUInt4 objects;  // each with two properties; every 8 in a group
    tgUInt4 items;
    tgUInt4 strings;  // texts of their own in the string table
    tgUInt4 names;
    bool withStrings = true;
};

class ConcurrentReaders : public ::testing::Test {
protected:
    ConcurrentReaders()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
        tgDatabase::dtIndexMap[tgcWaferDBType][16] = 5;
    }
    ~ConcurrentReaders() override
    {
        tgSession::setThreadUseModel(tgThreadUseModel(tgcSingleThreadUseModel));
    }

    // A database of the given sizes saved at path and purged again.
    void write(const std::string& path, const Sizes& n)
    {
        ReadersDB& db = *new ReadersDB('w');
        tgGroupTest::ObjTbl* objs = db.objs();
        tgGroup* group = nullptr;
        for (tgUInt4 i = 0; i < n.objects; i++) {
            tgObject* o = objs->getObject(objs->create());
            tgIntProp::create(o, "w", tgInt4(i));
            tgStringProp::create(o, "s", text("prop", i).c_str());
            if (i % 8 == 0)
                group = tgGroup::create(db.getObject(), ("g" + std::to_string(i / 8)).c_str(), tgcCollectionGroupType,
                                        0, 1, tgcNeverGroupDeleteWhen);
            tgGroupMember::create(group, o, 0);
        }
        ItemTbl* items = db.items();
        for (tgUInt4 i = 0; i < n.items; i++)
            items->create(i % 3, tgInt4(i * 7));
        if (n.withStrings)
            for (tgUInt4 i = 0; i < n.strings; i++)
                db.createStringTbl()->add(text("own", i).c_str());
        for (tgUInt4 i = 0; i < n.names; i++)
            db.createNameTbl()->add(tgName(tgNativeNS(), nameText(i).c_str()));
        db.save(tgString(path.c_str()));
        db.purge();
    }

    // Runs fn(thread) on that many threads started together; returns the
    // failures they counted.
    static int onThreads(int threads, const std::function<int(int)>& fn)
    {
        std::atomic<int> ready{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; t++)
            pool.emplace_back([&, t] {
                ready++;
                while (ready.load() < threads) {
                }
                try {
                    failures += fn(t);
                } catch (const tgException& e) {
                    ADD_FAILURE() << "thread " << t << ": " << e.getMsg().getData();
                    failures++;
                }
            });
        for (std::thread& th : pool)
            th.join();
        return failures.load();
    }

    // Every table on disk is in memory, the file is closed and the look-ups
    // readers use are built.
    static void expectPrepared(ReadersDB& db)
    {
        EXPECT_FALSE(db.isPartiallyLoaded());
        EXPECT_EQ(db.getReadFile(), nullptr);
        for (tgUInt4 s = 0; s < db.getNumSlots(); s++) {
            if (db.isOnDisk(s)) {
                EXPECT_NE(db.getDataTbl(s), nullptr) << s;
            }
        }
        if (db.getStringTbl()) {
            EXPECT_NE(db.getStringTbl()->getHashTbl(), nullptr);
        }
        if (db.getNameTbl()) {
            EXPECT_NE(db.getNameTbl()->getHashTbl(), nullptr);
        }
        EXPECT_TRUE(db.isDynamicDataCurrent());
    }

    // What one reading thread checks: a share of the objects, items, texts
    // and names, every one of them read by several threads.
    static int readShare(ReadersDB& db, const Sizes& n, int t, int threads)
    {
        int bad = 0;
        const tgNativeNS native;
        tgStringTbl* strings = db.createStringTbl();
        tgNameTbl* names = db.createNameTbl();
        tgGroupTest::ObjTbl* objs = db.objs();
        ItemTbl* items = db.items();
        tgGroupTbl* groups = tgGroupTbl::get(&db, 0);
        auto mine = [&](tgUInt4 i) { return (i + tgUInt4(t)) % tgUInt4(threads < 4 ? 1 : threads / 4) == 0; };
        for (tgUInt4 i = 0; i < n.strings; i++) {
            if (!mine(i))
                continue;
            const std::string s = text("own", i);
            const tgStringRef ref = strings->find(s.c_str());
            bad += ref.isNone() || s != strings->getText(ref);
        }
        for (tgUInt4 i = 0; i < n.names; i++) {
            if (!mine(i))
                continue;
            const tgInternalNameRef ref = names->find(tgName(native, nameText(i).c_str()));
            tgString printed;
            if (!ref.isNone())
                names->get(ref, native, printed);
            bad += ref.isNone() || nameText(i) != printed.getData();
        }
        for (tgUInt4 i = 0; i < n.objects; i++) {
            if (!mine(i))
                continue;
            tgObject* o = objs->getObject(i);
            tgProp* w = tgProp::find(o, "w", 0);
            tgProp* s = tgProp::find(o, "s", 0);
            tgString value;
            if (s)
                s->getValue(value);
            bad += !w || static_cast<tgIntProp*>(w)->getValue() != tgInt4(i) || text("prop", i) != value.getData();
            tgCollection<tgGroup, tgObject> in(o);
            tgIter<tgGroup> it(in);
            tgGroup* g = it.getNext();
            tgString gname;
            if (g)
                g->getName(gname);
            bad += !g || it.getNext() || ("g" + std::to_string(i / 8)) != gname.getData();
            if (i % 8 == 0) {
                const tgStringRef ref = strings->find(("g" + std::to_string(i / 8)).c_str());
                const tgUInt4 head = ref.isNone() ? tgNullIndex : groups->findHead(ref, tgDomain(tgcNoDomain));
                bad += head == tgNullIndex || static_cast<tgGroup*>(groups->getObject(head)) != g;
                if (g) {
                    tgIter<tgGroupMember> members(g->getMembers());
                    tgUInt4 count = 0;
                    while (members.getNext())
                        count++;
                    bad += count != (n.objects - i < 8 ? n.objects - i : 8);
                }
            }
        }
        for (tgUInt4 i = 0; i < n.items; i++) {
            if (!mine(i))
                continue;
            bad += items->value[i] != tgInt4(i * 7) || items->kind.get(i) != i % 3 || !items->getObject(i)->isValid();
        }
        tgBaseCollection all(db.getObject(), ReadersDB::itemSlot);
        bad += all.getCount() != n.items;
        return bad;
    }

    // Opens path lazily, switches to multipleReaders and lets the threads
    // read it.
    void readConcurrently(const std::string& path, const Sizes& n, int threads)
    {
        ReadersDB db('r');
        db.open(tgString(path.c_str()));
        ASSERT_TRUE(db.isPartiallyLoaded());
        tgSession::setThreadUseModel(tgThreadUseModel(tgcMultipleReadersThreadUseModel));
        expectPrepared(db);
        EXPECT_EQ(onThreads(threads, [&](int t) { return readShare(db, n, t, threads); }), 0);
        tgSession::setThreadUseModel(tgThreadUseModel(tgcSingleThreadUseModel));
    }

    tgPagedTest::TempDir dir;
};

}  // namespace

// A lazily opened file of 30,000 objects switched to multipleReaders is read
// completely, its string and name tables included, before eight threads
// read it.
TEST_F(ConcurrentReaders, SwitchReadsLazilyOpenedDatabasesCompletely)
{
    const std::string path = dir.file("thirty-thousand.db");
    const Sizes n{30000, 30000, 2000, 2000};
    write(path, n);
    readConcurrently(path, n, 8);
}

// Sixteen threads look the same texts, names and objects up at once, on
// files of several sizes (the largest with a string table over a megabyte).
TEST_F(ConcurrentReaders, SixteenThreadsOnFilesOfSeveralSizes)
{
    const Sizes sizes[] = {
        {2000, 2000, 100, 100},
        {6000, 20000, 5000, 3000},
        {3000, 3000, 45000, 500},
    };
    int k = 0;
    for (const Sizes& n : sizes) {
        SCOPED_TRACE(k);
        const std::string path = dir.file(("size" + std::to_string(k++) + ".db").c_str());
        write(path, n);
        readConcurrently(path, n, 16);
    }
}

// Tables the file does not hold are made by the first reader that asks,
// once, while the others wait for it.
TEST_F(ConcurrentReaders, TablesMissingFromTheFileAreMadeOnce)
{
    const std::string path = dir.file("no-texts.db");
    Sizes n{0, 30000, 0, 0};
    n.withStrings = false;
    write(path, n);
    ReadersDB db('r');
    db.open(tgString(path.c_str()));
    ASSERT_EQ(db.getStringTbl(), nullptr);
    tgSession::setThreadUseModel(tgThreadUseModel(tgcMultipleReadersThreadUseModel));
    std::vector<tgStringTbl*> seen(16);
    std::vector<tgNameTbl*> seenNames(16);
    EXPECT_EQ(onThreads(16,
                        [&](int t) {
                            seen[t] = db.createStringTbl();
                            seenNames[t] = db.createNameTbl();
                            return int(!seen[t]->find("absent").isNone()) + int(!seen[t]->find("").isNone());
                        }),
              0);
    for (int t = 0; t < 16; t++) {
        EXPECT_EQ(seen[t], db.getStringTbl());
        EXPECT_EQ(seenNames[t], db.getNameTbl());
    }
}
