// Application values across a database file: values of definitions that
// are not persistent stay behind, and a file whose definition records
// differ from the session's definitions is read without them or, when an
// observer asks for it, not opened at all.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppDefObserver.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFixtureTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgObserver.h"
#include "tgPagedTestUtil.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgPagedTest::TempDir;

namespace {

constexpr tgUInt4 waferDB = tgcWaferDBType;
const tgDomain none(tgcNoDomain);
// One table of items (slot 0, data type 0).
const tgTestKind& itemKind()
{
    static const tgTestKind kind =
        tgTestKind(waferDB).schemaRev(3).slot(12, tgTable<ItemTbl>(tgSlot)).otherSlots(tgTable<ItemTbl>(tgSlot));
    return kind;
}

class ItemDB : public tgTestDB {
public:
    explicit ItemDB(char mode = 'w') : tgTestDB(itemKind(), mode) {}
    ItemTbl* items() { return table<ItemTbl>(0); }
    tgObject* item(tgUInt4 i)
    {
        while (items()->getNumUsed() <= i)
            items()->create(0, tgInt4(items()->getNumUsed()));
        return items()->getObject(i);
    }
};

struct AppDefFileFixture : ::testing::Test {
    AppDefFileFixture()
    {
        tgInitBaseObservers(30);
        tgInitBaseDB();
        registerTestTypes();
    }
    TempDir dir;
};

// A table whose values all belong to definitions that are not persistent
// writes no definition records; read back, it has none of its values.
TEST_F(AppDefFileFixture, ValuesOfDefinitionsThatAreNotPersistentStayBehind)
{
    const std::string path = dir.file("scratch.db");
    tgAppDef* num = tgAppDef::getInt("scratchNum", waferDB, 0, none, 0, 1);
    tgAppDef* text = tgAppDef::getString("scratchText", waferDB, 0, none, 0, "");
    tgAppDef* ptr = tgAppDef::getIntra("scratchPtr", waferDB, 0, none, 0);
    {
        ItemDB db;
        num->setInt(db.item(3), 7);
        text->setString(db.item(1), "kept in memory only");
        ptr->setIntra(db.item(2), db.item(3));
        db.save(tgString(path.c_str()));
        // Saving changes nothing in memory.
        EXPECT_EQ(num->getInt(db.item(3)), 7);
        EXPECT_EQ(ptr->getIntra(db.item(2)), db.item(3));
    }
    ItemDB back('r');
    back.open(tgString(path.c_str()));
    EXPECT_EQ(num->getInt(back.item(3)), 1);
    tgString s;
    text->getString(back.item(1), s);
    EXPECT_STREQ(s.getData(), "");
    EXPECT_EQ(ptr->getIntra(back.item(2)), nullptr);
    for (tgUInt4 i = 0; i < 4; i++)
        EXPECT_FALSE(back.item(i)->hasAppDef()) << i;
    if (tgAppDataTbl* a = back.items()->getAppDataTbl()) {
        EXPECT_EQ(a->getMemTbl(num->getRow()), nullptr);
        EXPECT_EQ(a->getMemTbl(ptr->getRow()), nullptr);
    }
    // The definitions are still usable on the read table.
    num->setInt(back.item(3), 8);
    EXPECT_EQ(num->getInt(back.item(3)), 8);
}

// A conflict observer with a fixed answer.
class Answer : public tgConflictObserver<tgAppDef, 0u> {
public:
    explicit Answer(int answer) : tgConflictObserver(0, 1), answer(answer) {}
    int onConflict(const tgString&, tgType) override
    {
        calls++;
        return answer;
    }
    int answer;
    int calls = 0;
};

// Another process, whose session defines "width" with default 4, writes a
// file with a width and a height value. This session defines "width" with
// default 5: the file's record conflicts with it.
TEST_F(AppDefFileFixture, ConflictingDefinitionRecordsAreSkippedOrStopTheOpen)
{
    const std::string path = dir.file("conflict.db");
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        int rc = 1;
        try {
            ItemDB db;
            tgAppDef::getInt("width", waferDB, 0, none, 1, 4)->setInt(db.item(2), 9);
            tgAppDef::getInt("height", waferDB, 0, none, 1, 0)->setInt(db.item(2), 3);
            db.save(tgString(path.c_str()));
            rc = 0;
        } catch (...) {
        }
        _exit(rc);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    tgAppDef* width = tgAppDef::getInt("width", waferDB, 0, none, 1, 5);
    tgAppDef* height = tgAppDef::getInt("height", waferDB, 0, none, 1, 0);
    struct Case {
        const char* what;
        int observers;  // 0 none, 1 one answering false, 2 false and true
        bool opens;
    } cases[] = {
        {"no observer", 0, true},
        {"every observer answers false", 1, true},
        {"one observer answers true", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer* no = c.observers >= 1 ? new Answer(0) : nullptr;
        Answer* yes = c.observers >= 2 ? new Answer(1) : nullptr;
        ItemDB* back = new ItemDB('r');
        const tgTest::tgThrown thrown = tgTest::tgCatch([&] {
            back->open(tgString(path.c_str()));
            back->items();
        });
        if (c.opens) {
            EXPECT_THAT(thrown, tgTest::IsMsg(tgTest::tgNoError));
            // The conflicting values are passed over; the others are read.
            EXPECT_EQ(width->getInt(back->item(2)), 5);
            EXPECT_EQ(height->getInt(back->item(2)), 3);
        } else {
            EXPECT_THAT(thrown,
                        tgTest::IsMsg(tgcAppDefConflict, ::testing::HasSubstr("was not opened to prevent the loss "
                                                                              "of data due to an appDef conflict.")));
        }
        if (no) {
            EXPECT_EQ(no->calls, 1);
        }
        // The session's definition is left as it was.
        EXPECT_EQ(width->getIntDefault(), 5);
        back->purge();
        delete yes;
        delete no;
    }
}

TEST_F(AppDefFileFixture, RemoveNeedsADatabaseObject)
{
    ItemDB db;
    tgAppDef* num = tgAppDef::getInt("num", waferDB, 0, none, 1, 0);
    num->setInt(db.item(1), 3);
    EXPECT_THROW_MSG(num->remove(db.item(1)), tgcInvalidDatabase, "Invalid database object.");
    EXPECT_EQ(num->getInt(db.item(1)), 3);
}

}  // namespace
