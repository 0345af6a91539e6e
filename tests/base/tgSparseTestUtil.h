// Test support for the sparse tables: a parent data table of the test
// database kind with a sparse data table beside it, whose extension undo
// records are routed to the sparse member tables by member key, and file
// round trips of a sparse data table section.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgLongMapFile.h"
#include "tgMsgMatchers.h"
#include "tgSparseDataTbl.h"
#include "tgSparseMemTbl.h"
#include "tgTestKinds.h"
#include "tgUndoMgr.h"

namespace tgSparseTest {

using namespace Tesselgrid_4;
using namespace tgTest;

// A data table whose extension records are those of its sparse columns.
class SparseItemTbl : public ItemTbl {
public:
    using ItemTbl::ItemTbl;
    bool restoreAppUndo(tgUInt4 i, tgUInt4 type, tgUInt4 key, tgUndoMgr* mgr) override
    {
        tgSparseMemTbl* m = sparse ? sparse->getSparseMemTbl(key) : nullptr;
        if (!m)
            return false;
        m->restoreUndo(i, type, mgr);
        return true;
    }
    tgSparseDataTbl* sparse = nullptr;
};

// The test kind with the sparse item table in slot 0.
inline const tgTestKind& sparseKind()
{
    static const tgTestKind kind = tgTestKind(testKind()).table(0, tgTable<SparseItemTbl>(tgSlot));
    return kind;
}

class SparseDB : public TestDB {
public:
    SparseDB() : TestDB(sparseKind(), 'w') {}
    SparseItemTbl* items() { return table<SparseItemTbl>(0); }
};

// A parent of n live entries (its size cut to exactly rightSize when that
// is given) with a sparse data table sized like it.
struct Parent {
    SparseDB db;
    SparseItemTbl* t;
    std::unique_ptr<tgSparseDataTbl> sp;

    explicit Parent(tgUInt4 n, tgUInt4 rightSize = 0)
    {
        registerTestTypes();
        t = db.items();
        for (tgUInt4 i = 0; i < n; i++)
            t->create(0, 0);
        if (rightSize)
            t->setRightSize(rightSize);
        sp.reset(new tgSparseDataTbl(t, 8));
        sp->resize(t->getSize());
        t->sparse = sp.get();
    }
    ~Parent() { t->sparse = nullptr; }

    // Adds m at position index under key 767 + index.
    void add(tgSparseMemTbl& m, tgUInt4 index, int persistent = 1) { sp->addMemTbl(m, 767 + index, index, persistent); }

    tgUndoMgr* enableUndo()
    {
        db.setUndoMgr(new tgUndoMgr(&db));
        db.getUndoMgr()->enable(1, tgcUndoModelPreCheckpoint);
        db.getUndoMgr()->setCp(1);
        return db.getUndoMgr();
    }
};

inline std::string tempPath(const char* name)
{
    char tmpl[] = "/tmp/tgSparseTestXXXXXX";
    const char* dir = mkdtemp(tmpl);
    EXPECT_NE(dir, nullptr);
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

inline std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes a sparse data table section at the compression level and reads it
// into another one; returns the bytes the write produced.
inline tgUInt8 roundTrip(tgSparseDataTbl& from, tgSparseDataTbl& to, int level)
{
    const std::string path = tempPath("section.db");
    tgUInt8 end = 0;
    tgColumnTest::withWriteLoc(path, level, 0, [&](tgLongMapMemoryLoc& loc) {
        from.write(loc);
        end = loc.offset;
        loc.writeUInt4(0);  // what follows a section in a file: skipped padding stays inside it
    });
    tgColumnTest::withReadLoc(path, level, 0, 0, [&](tgLongMapMemoryLoc& loc) { to.read(loc); });
    return end;
}

// Writes one column alone at level 0 and returns the file's bytes.
inline std::vector<unsigned char> columnBytes(tgMemberTbl& m, tgUInt8* end = nullptr)
{
    const std::string path = tempPath("column.db");
    tgUInt8 e = 0;
    tgColumnTest::withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) {
        m.write(loc);
        e = loc.offset;
        loc.writeUInt4(0);
    });
    if (end)
        *end = e;
    std::vector<unsigned char> bytes = fileBytes(path);
    if (bytes.size() > e)
        bytes.resize(e);
    return bytes;
}

// Reads one column from an image (marked swapped when reversed).
inline void readColumn(tgMemberTbl& m, const std::vector<unsigned char>& image, bool reversed)
{
    const std::string path = tempPath("image.db");
    std::vector<unsigned char> padded = image;
    padded.resize(padded.size() + 64, 0);
    writeBytes(path, padded);
    tgColumnTest::withReadLoc(path, 0, 0, reversed ? 1 : 0, [&](tgLongMapMemoryLoc& loc) { m.read(loc); });
}

}  // namespace tgSparseTest
