// The sparse data table of a data table: made on first use, sized, moved
// and compacted with its table, written as the table's item 257 and read
// back (whole or lazily, plain or compressed), and undo records of sparse
// values routed through the data table to the column of their member key.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tgDefragmentMap.h"
#include "tgPagedTestUtil.h"
#include "tgSparseDataTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseVarTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

// Two sparse columns under member keys 1 and 2.
class ItemSparseTbl : public tgSparseDataTbl {
public:
    explicit ItemSparseTbl(tgDataTbl* owner) : tgSparseDataTbl(owner, 3)
    {
        addMemTbl(index, 900, 1, true);
        addMemTbl(width, 901, 2, true);
    }
    tgSparseIndexTbl index{0};
    tgSparseVarTbl<double> width{0.0};
};

// The item table of the file kind with sparse columns; undo records of
// extension data take the data table's own route.
class SparseItems : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    tgSparseDataTbl* allocSparseDataTbl() override { return new ItemSparseTbl(this); }
    ItemSparseTbl* cols() { return static_cast<ItemSparseTbl*>(createSparseDataTbl()); }
};

// The file kind with sparse columns on its items.
const tgTestKind& sparseFileKind()
{
    static const tgTestKind kind = tgTestKind(fileKind()).table(0, tgTable<SparseItems>(tgSlot));
    return kind;
}

class SparseFileDB : public FileDB {
public:
    explicit SparseFileDB(char mode) : FileDB(sparseFileKind(), mode, tgcWaferDBType) {}
    SparseItems* items() { return table<SparseItems>(0); }
};

tgUInt4 scramble(tgUInt4 i) { return (i * 2654435761u) ^ (i >> 3); }

// n items; every 40th gets an index value, every 1000th a width; item 80
// had both and was destroyed.
void fill(SparseFileDB& db, tgUInt4 n)
{
    SparseItems* t = db.items();
    for (tgUInt4 i = 0; i < n; i++)
        t->create(0, tgInt4(scramble(i)));
    ItemSparseTbl* c = t->cols();
    for (tgUInt4 i = 0; i < n; i += 40)
        c->index.set(i, scramble(i) | 1);
    for (tgUInt4 i = 0; i < n; i += 1000)
        c->width.set(i, 0.25 * i + 1);
    t->destroy(80);
}

void expectValues(SparseFileDB& db, tgUInt4 n)
{
    SparseItems* t = db.items();
    ItemSparseTbl* c = static_cast<ItemSparseTbl*>(t->getSparseDataTbl());
    ASSERT_NE(c, nullptr);
    for (tgUInt4 i = 0; i < n; i++) {
        if (i == 80) {
            EXPECT_TRUE(t->isDeleted(i));
            EXPECT_EQ(c->index.get(i), 0u);
            continue;
        }
        ASSERT_EQ(t->value[i], tgInt4(scramble(i))) << i;
        ASSERT_EQ(c->index.get(i), i % 40 ? 0u : scramble(i) | 1) << i;
        ASSERT_EQ(c->width.get(i), i % 1000 ? 0.0 : 0.25 * i + 1) << i;
    }
}

size_t fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return size_t(in.tellg());
}

}  // namespace

TEST(tgDataTblSparse, SavedAndReopened)
{
    registerTestTypes();
    TempDir dir;
    struct Case {
        const char* name;
        int level;
        tgUInt4 entries;
        bool lazy;
    } cases[] = {
        {"plain small", 0, 400, false},
        {"plain large", 0, 20000, true},
        {"compressed small", 6, 400, false},
        {"compressed large", 6, 60000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        {
            SparseFileDB db('w');
            db.setCompressionLevel(c.level);
            fill(db, c.entries);
            db.save(tgString(path.c_str()));
        }
        EXPECT_EQ(fileSize(path) > tgDatabase::wholeReadLimit, c.lazy);
        SparseFileDB back('r');
        back.open(tgString(path.c_str()));
        EXPECT_EQ(back.isPartiallyLoaded(), c.lazy);
        if (c.lazy) {
            EXPECT_EQ(back.getDataTbl(0), nullptr);
        }
        expectValues(back, c.entries);

        // Saved again from memory: the sparse section goes along.
        const std::string again = dir.file((std::string(c.name) + " again").c_str());
        back.items();
        back.save(tgString(again.c_str()), false);
        SparseFileDB third('r');
        third.open(tgString(again.c_str()));
        expectValues(third, c.entries);
    }
}

// A table without live entries writes no sparse section; a table whose
// kind has no sparse columns reads none.
TEST(tgDataTblSparse, NoSectionWithoutLiveEntries)
{
    registerTestTypes();
    TempDir dir;
    const std::string path = dir.file("empty.db");
    {
        SparseFileDB db('w');
        SparseItems* t = db.items();
        t->create(0, 1);
        t->cols()->index.set(0, 5);
        t->destroy(0);
        db.save(tgString(path.c_str()));
    }
    SparseFileDB back('r');
    back.open(tgString(path.c_str()));
    EXPECT_EQ(back.items()->getSparseDataTbl(), nullptr);
    // The plain item table of the file kind has no sparse table at all.
    FileDB plain('w');
    EXPECT_EQ(plain.items()->createSparseDataTbl(), nullptr);
}

// Size changes, moves and compaction of the table reach its sparse
// columns; a destroyed entry leaves no value for the entry reusing it.
TEST(tgDataTblSparse, FollowsItsTable)
{
    registerTestTypes();
    SparseFileDB db('w');
    SparseItems* t = db.items();
    for (tgUInt4 i = 0; i < 5; i++)
        t->create(0, tgInt4(i));
    ItemSparseTbl* c = t->cols();
    EXPECT_EQ(c->getSize(), t->getSize());
    // Five entries: the columns take the dense form.
    c->index.set(4, 44);
    c->width.set(3, 3.5);
    EXPECT_TRUE(c->index.isDense());
    for (tgUInt4 i = 5; i < 300; i++)
        t->create(0, tgInt4(i));
    EXPECT_EQ(c->getSize(), t->getSize());
    EXPECT_EQ(c->index.get(4), 44u);

    t->destroy(4);
    EXPECT_EQ(c->index.get(4), 0u);
    EXPECT_EQ(t->create(0, 99), 4u);
    EXPECT_EQ(c->index.get(4), 0u);

    // Compaction moves the values with their entries.
    c->index.set(250, 2500);
    for (tgUInt4 i = 10; i < 250; i++)
        t->destroy(i);
    t->defragment(1);
    EXPECT_EQ(t->getNumUsed(), 60u);
    EXPECT_EQ(t->value[10], 250);
    EXPECT_EQ(c->index.get(10), 2500u);
    EXPECT_EQ(c->width.get(3), 3.5);
    EXPECT_EQ(c->getSize(), t->getSize());

    t->setRightSize(t->getNumUsed());
    EXPECT_EQ(c->getSize(), 60u);
    t->clear();
    EXPECT_EQ(c->index.get(10), 0u);
    EXPECT_EQ(c->getEntryTbl().getNumUsed(), 0u);
}

// Compaction of a table whose sparse column is in the sparse form: the
// slots follow the entries' new indexes.
TEST(tgDataTblSparse, SparseFormFollowsCompaction)
{
    registerTestTypes();
    SparseFileDB db('w');
    SparseItems* t = db.items();
    for (tgUInt4 i = 0; i < 2000; i++)
        t->create(0, tgInt4(i));
    ItemSparseTbl* c = t->cols();
    for (tgUInt4 i = 0; i < 2000; i += 100)
        c->index.set(i, i + 7);
    EXPECT_FALSE(c->index.isDense());
    for (tgUInt4 i = 0; i < 2000; i += 2)
        if (i % 100 != 0)
            t->destroy(i);
    t->defragment(1);
    for (tgUInt4 i = 0; i < t->getNumUsed(); i++) {
        const tgUInt4 old = tgUInt4(t->value[i]);
        ASSERT_EQ(c->index.get(i), old % 100 ? 0u : old + 7) << i;
    }
}

// Undo and redo of sparse values recorded through the columns: the data
// table routes each record to the column of its member key.
TEST(tgDataTblSparse, UndoAndRedoThroughTheDataTable)
{
    registerTestTypes();
    SparseFileDB db('w');
    SparseItems* t = db.items();
    for (tgUInt4 i = 0; i < 100; i++)
        t->create(0, tgInt4(i));
    ItemSparseTbl* c = t->cols();
    c->width.set(9, 1.5);
    db.setUndoMgr(new tgUndoMgr(&db));
    tgUndoMgr* mgr = db.getUndoMgr();
    mgr->enable(1, tgcUndoModelPreCheckpoint);
    mgr->setCp(1);
    c->index.saveUndo(7, 1);
    c->index.set(7, 70);
    c->width.saveUndo(9, 1);
    c->width.set(9, 2.5);
    mgr->undo();
    EXPECT_EQ(c->index.get(7), 0u);
    EXPECT_EQ(c->width.get(9), 1.5);
    mgr->redo();
    EXPECT_EQ(c->index.get(7), 70u);
    EXPECT_EQ(c->width.get(9), 2.5);
    // A key without a column is not the sparse table's.
    EXPECT_FALSE(t->restoreAppUndo(7, 1, 5, mgr));
}
