// Compaction at open: a database saved with holes is compacted while it is
// read, strings and names nobody refers to are dropped when the kind
// minimises, and a minimisation that fails half way leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tgBaseCompression.h"
#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameMemTbl.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgPagedTestUtil.h"
#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

const tgNativeNS native;

class tgDatabaseReadCompactTest : public tgPagedTest::StagedLocks {};

// Set by a test to make the rewrite after string compaction fail.
bool s_failRewrite = false;

// Rewrites nothing; throws once the string table has moved when asked to.
class RewriteProbe : public tgStringAccessor {
public:
    explicit RewriteProbe(tgDatabase* db) { db->registerStringAccessor(this); }
    void countStringRef(tgStringTbl*) override {}
    void postStringCompression(tgStringTbl*) override
    {
        if (s_failRewrite)
            throw tgError(tgcInvalidStringIndex);
    }
    void adjustStringRef(tgStringTbl*) override {}
};

// Slot 5 of the file kind with a note and a name per entry.
class NoteTbl : public tgDataTbl {
public:
    NoteTbl(tgDatabase* db, tgUInt4 dataType, tgUInt8 id)
        : tgDataTbl(db, dataType, tgType(static_cast<tgTypeEnum>(itemType)), id, &freeList, 4,
                    tgDomain(tgcBlockDomain), 1, 0),
          notes(db), names(tgString("N__"), db), probe(db)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(value, 771, tgColumn::stored);
        addMemTbl(notes, 772, tgColumn::stored | tgColumn::isMutable);
        addMemTbl(names, 773, tgColumn::stored | tgColumn::isMutable);
        notes.setStringTbl(db->createStringTbl());
        names.setNameTbl(db->createNameTbl());
    }
    tgUInt4 create(tgInt4 v, const std::string& note, const std::string& name)
    {
        const tgUInt4 i = alloc();
        value[i] = v;
        notes.set(i, getDatabase()->getStringTbl()->add(note.c_str()));
        names.add(i, tgNameRef(2 * getDatabase()->getNameTbl()->add(tgName(native, name.c_str()))));
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        free(i);
    }
    tgIndexMemTbl freeList;
    tgVarMemTbl<tgInt4> value;
    tgInternalStringMemTbl notes;
    tgNameMemTbl names;
    RewriteProbe probe;
};

// The file kind with notes in slot 5.
const tgTestKind& noteKind()
{
    static const tgTestKind kind = tgTestKind(fileKind()).table(5, tgTable<NoteTbl>(tgSlot, tgSlotID));
    return kind;
}

class NoteDB : public FileDB {
public:
    explicit NoteDB(char mode, tgUInt4 dbType = tgcDesignDBType) : FileDB(noteKind(), mode, dbType) {}
    NoteTbl* notes() { return table<NoteTbl>(5); }
};

// Every live note entry in index order, and the live item values.
std::vector<std::string> contents(NoteDB& db)
{
    std::vector<std::string> out;
    NoteTbl* t = db.notes();
    for (tgUInt4 i = 0; i < t->getNumUsed(); i++) {
        if (t->isDeleted(i))
            continue;
        tgString name;
        t->names.getName(i, native, name);
        out.push_back(std::to_string(t->value[i]) + " " + db.getStringTbl()->getText(t->notes.get(i)) + " " +
                      name.getData());
    }
    ItemTbl* items = db.items();
    for (tgUInt4 i = 0; i < items->getNumUsed(); i++)
        if (!items->isDeleted(i))
            out.push_back("item " + std::to_string(items->value[i]));
    return out;
}

// 400 entries in each table, three of every four destroyed: both tables
// are fragmented when saved. The strings of the destroyed entries and some
// never used are garbage.
std::vector<std::string> saveWithHoles(const std::string& path, tgUInt4 dbType)
{
    NoteDB db('w', dbType);
    NoteTbl* t = db.notes();
    ItemTbl* items = db.items();
    for (tgUInt4 i = 0; i < 400; i++) {
        const std::string n = std::to_string(i);
        t->create(tgInt4(i), "a note long enough to count for entry " + n, "top/u" + n + "/x[" + n + "]");
        items->create(0, tgInt4(i));
    }
    for (tgUInt4 i = 0; i < 400; i++) {
        if (i % 4) {
            t->destroy(i);
            items->destroy(i);
        }
    }
    db.getStringTbl()->add("never referred to");
    db.getNameTbl()->add(tgName(native, "never/used"));
    const std::vector<std::string> before = contents(db);
    db.save(tgString(path.c_str()));
    return before;
}

}  // namespace

// Reopened in mode 'a': a kind that does not minimise is compacted only;
// one that does (explicitly or by the estimate) loses its garbage too.
TEST_F(tgDatabaseReadCompactTest, FragmentedFileIsCompactedAtOpen)
{
    struct Case {
        tgUInt4 dbType;
        bool explicitMinimize;
        bool minimized;
    } cases[] = {
        {tgcWaferDBType, false, false},
        {tgcDesignDBType, false, true},
        {tgcDesignDBType, true, true},
    };
    // The design kind minimises in mode 'a' unless told not to.
    unsetenv("TG_STRING_COMPRESS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbType * 10 + c.explicitMinimize);
        TempDir dir;
        const std::string path = dir.file("holes.db");
        const std::vector<std::string> before = saveWithHoles(path, c.dbType);
        ASSERT_EQ(before.size(), 200u);

        NoteDB db('a', c.dbType);
        db.setExplicitMinimize(c.explicitMinimize);
        db.open(tgString(path.c_str()));
        EXPECT_FALSE(db.getFlags() & tgDatabase::needsDefragFlag);
        EXPECT_FALSE(db.isPartiallyLoaded());
        EXPECT_EQ(db.notes()->getNumUsed(), 100u);
        EXPECT_EQ(db.notes()->getNumDeleted(), 0u);
        EXPECT_EQ(db.items()->getNumUsed(), 100u);
        EXPECT_EQ(contents(db), before);
        const bool garbageGone = db.getStringTbl()->find("never referred to") >= tgUInt8(tgStringTbl::firstNoneRef);
        EXPECT_EQ(garbageGone, c.minimized);
        // 401 names were stored, 100 of them in use.
        EXPECT_EQ(db.getNameTbl()->getNumEntries() < 200, c.minimized);
        EXPECT_EQ(db.getMinimizedTotalSize() != 0, c.minimized);
        // Only an explicit minimisation that removed something marks it.
        EXPECT_EQ(db.isModified(), c.explicitMinimize);

        // The compacted state is what the next save writes.
        const std::string again = dir.file("again.db");
        db.save(tgString(again.c_str()));
        NoteDB back('r', c.dbType);
        back.open(tgString(again.c_str()));
        EXPECT_EQ(contents(back), before);
        EXPECT_EQ(back.notes()->getNumUsed(), 100u);
    }
}

// A minimisation that fails after the string table moved: the open fails
// with the error, and the database keeps neither tables nor strings.
TEST_F(tgDatabaseReadCompactTest, FailedMinimisationDiscardsTheDatabase)
{
    TempDir dir;
    const std::string path = dir.file("holes.db");
    const std::vector<std::string> before = saveWithHoles(path, tgcDesignDBType);
    const tgUInt4 partials = tgDatabase::getNumPartials();

    NoteDB db('a');
    s_failRewrite = true;
    EXPECT_THROW_MSG(db.open(tgString(path.c_str())), tgcInvalidStringIndex);
    s_failRewrite = false;
    EXPECT_TRUE(db.hasStringMinimizationFailed());
    EXPECT_EQ(db.getStringTbl(), nullptr);
    EXPECT_EQ(db.getNameTbl(), nullptr);
    for (tgUInt4 s = 0; s < db.getNumSlots(); s++)
        EXPECT_EQ(db.getDataTbl(s), nullptr) << s;
    EXPECT_EQ(db.getReadFile(), nullptr);
    EXPECT_EQ(tgDatabase::getNumPartials(), partials);
    EXPECT_FALSE(db.hasAccessorLists());

    // The file itself is untouched: it opens (and minimises) in a fresh
    // database, and the failed one reads it again as well.
    NoteDB fresh('a');
    fresh.open(tgString(path.c_str()));
    EXPECT_EQ(contents(fresh), before);
    db.open(tgString(path.c_str()));
    EXPECT_FALSE(db.hasStringMinimizationFailed());
    EXPECT_EQ(contents(db), before);
}
