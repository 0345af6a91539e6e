// The write-cache protocol of a save (a table written elsewhere looks empty
// to the writer and is whole again afterwards), the generic attribute
// description of data tables, and the process-wide memory holders.
#include <gtest/gtest.h>

#include <string>

#include "tgBaseMsgTable.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgStaticVarMemory.h"
#include "tgString.h"
#include "tgTestKinds.h"
#include "tgWriteCache.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

// An item table whose data some other store writes: it hands the writer a
// parasitic cache.
class ElsewhereTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    tgWriteCache* preWrite() override
    {
        preWrites++;
        return new tgParasiticWriteCache(this);
    }
    void postWrite(tgWriteCache* cache) override
    {
        postWrites += cache != nullptr;
        delete cache;
    }
    int preWrites = 0;
    int postWrites = 0;
};

// The file kind with its items written elsewhere.
const tgTestKind& elsewhereKind()
{
    static const tgTestKind kind = tgTestKind(fileKind()).table(0, tgTable<ElsewhereTbl>(tgSlot));
    return kind;
}

class ElsewhereDB : public FileDB {
public:
    explicit ElsewhereDB(char mode) : FileDB(elsewhereKind(), mode, tgcWaferDBType) {}
    ElsewhereTbl* elsewhere() { return table<ElsewhereTbl>(0); }
};

struct Snapshot {
    tgUInt4 numUsed, numDeleted, firstDeleted, size;
    std::string flags;
    std::string values;
};

Snapshot snapshot(ItemTbl* t)
{
    Snapshot s{t->getNumUsed(), t->getNumDeleted(), t->getFirstDeleted(), t->getSize(), "", ""};
    for (tgUInt4 i = 0; i < t->getNumUsed(); i++) {
        s.flags += std::to_string(t->getFlags(i)) + " ";
        if (!t->isDeleted(i))
            s.values += std::to_string(t->value[i]) + " ";
    }
    return s;
}

void expectSame(const Snapshot& a, const Snapshot& b)
{
    EXPECT_EQ(a.numUsed, b.numUsed);
    EXPECT_EQ(a.numDeleted, b.numDeleted);
    EXPECT_EQ(a.firstDeleted, b.firstDeleted);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.values, b.values);
}

}  // namespace

// A save writes such a table as an empty one that a reader takes as empty,
// and the table in memory is whole again afterwards, its free list
// included; a failed save gives the table back too.
TEST(tgWriteCache, ParasiticTableLooksEmptyToTheWriterOnly)
{
    registerTestTypes();
    tgPagedTest::TempDir dir;
    for (tgUInt4 n : {0u, 3u, 20u}) {
        SCOPED_TRACE(n);
        const std::string path = dir.file(("elsewhere" + std::to_string(n) + ".db").c_str());
        ElsewhereDB db('w');
        ElsewhereTbl* t = db.elsewhere();
        for (tgUInt4 i = 0; i < n; i++)
            t->create(0, tgInt4(100 + i));
        if (n > 2)
            t->destroy(1);
        db.tbl<DoubleTbl>(4)->column[db.tbl<DoubleTbl>(4)->alloc()] = 2.5;
        const Snapshot before = snapshot(t);
        db.save(tgString(path.c_str()));
        EXPECT_EQ(t->preWrites, 1);
        EXPECT_EQ(t->postWrites, 1);
        expectSame(snapshot(t), before);
        // The entry freed last is still the one reused first.
        if (n > 2) {
            EXPECT_EQ(t->alloc(), 1u);
        }

        ElsewhereDB back('r');
        back.open(tgString(path.c_str()));
        ElsewhereTbl* r = back.elsewhere();
        // Every entry read is deleted, so the read drops them all.
        EXPECT_EQ(r->getNumUsed(), 0u);
        EXPECT_EQ(r->getNumDeleted(), 0u);
        EXPECT_EQ(back.tbl<DoubleTbl>(4)->column[0], 2.5);
        EXPECT_EQ(r->create(0, 7), 0u);
    }
    // A save that fails after the caches were handed out gives them back.
    ElsewhereDB db('w');
    ElsewhereTbl* t = db.elsewhere();
    for (tgInt4 i = 0; i < 12; i++)
        t->create(0, i);
    const Snapshot before = snapshot(t);
    EXPECT_THROW_MSG(db.save(tgString("/nonexistent-dir/x.db")), tgcFileNotWritable);
    expectSame(snapshot(t), before);
}

TEST(tgWriteCache, AttributeDescriptionOfAPlainTable)
{
    registerTestTypes();
    FileDB db('w');
    tgString name("x"), value("y");
    db.items()->getAttrInfo(db.items()->create(0, 1), 3, name, value, nullptr);
    EXPECT_STREQ(name.getData(), "Unknown");
    EXPECT_STREQ(value.getData(), "???");
    EXPECT_EQ(tgDatabase::networkByteOrder, 0);
}

namespace {

struct Holder : tgStaticVarMemoryBase {
    tgUInt8 bytes = 0;
    tgUInt8 calcVMSize() const override { return bytes; }
};

}  // namespace

// Process-wide holders count while they live; the database registry is one
// of them and grows with it.
TEST(tgStaticVarMemory, HoldersAreCountedWhileTheyLive)
{
    const tgUInt8 base = tgStaticVarMemoryBase::calcTotalVMSize();
    EXPECT_GT(base, 0u);
    {
        Holder a, b;
        a.bytes = 1000;
        b.bytes = 24;
        EXPECT_EQ(tgStaticVarMemoryBase::calcTotalVMSize(), base + 1024);
    }
    EXPECT_EQ(tgStaticVarMemoryBase::calcTotalVMSize(), base);
    // A full page of registry entries more.
    std::vector<FileDB*> dbs;
    for (tgUInt4 i = 0; i < 1025; i++)
        dbs.push_back(new FileDB('w'));
    EXPECT_GT(tgStaticVarMemoryBase::calcTotalVMSize(), base);
    for (FileDB* d : dbs)
        delete d;
}
