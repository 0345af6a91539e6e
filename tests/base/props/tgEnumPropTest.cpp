// Enumerated properties: membership checks and their order, the allowed
// list with its order and duplicates, iteration states, and undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgEnumProp.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPropTestUtil.h"
#include "tgStringTbl.h"

using namespace tgPropTest;

namespace {

tgStringArray listOf(std::initializer_list<const char*> texts)
{
    tgStringArray a(static_cast<tgUInt4>(texts.size()));
    a.setNumElements(static_cast<tgUInt4>(texts.size()));
    tgUInt4 i = 0;
    for (const char* t : texts)
        a[i++] = t;
    return a;
}

std::vector<std::string> walk(tgEnumIterState* s)
{
    std::vector<std::string> out;
    tgString t;
    while (s->getNext(t))
        out.push_back(t.getData());
    return out;
}

std::string valueOf(tgProp* p)
{
    tgString t;
    p->getValue(t);
    return t.getData();
}

}  // namespace

TEST_F(PropFixture, EnumMembershipIsCheckedBeforeTheName)
{
    tgObject* o = owner(owners->create());
    tgEnumProp* e = tgEnumProp::create(o, "e", "b", listOf({"a", "b", "c"}));
    struct Case {
        const char* what;
        const char* name;
        const char* value;
        tgStringArray enums;
        tgTest::tgMsg error;
    } cases[] = {
        {"empty list", "x", "a", listOf({}), tgcInvalidEnumValue},
        {"outside the list, name in use", "e", "zz", listOf({"a"}), tgcInvalidEnumValue},
        {"letter case differs", "x", "A", listOf({"a"}), tgcInvalidEnumValue},
        {"name in use", "e", "a", listOf({"a"}), tgcPropNameUsed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW_MSG(tgEnumProp::create(o, c.name, c.value, c.enums), c.error);
    }
    // A refused create leaves its texts in the string table.
    EXPECT_LT(db.getStringTbl()->find("zz").getValue(), 0xFFFFFFFFFFFFFFFEull);

    EXPECT_THROW_MSG(e->setValue("never entered"), tgcInvalidEnumValue);
    EXPECT_GE(db.getStringTbl()->find("never entered").getValue(), 0xFFFFFFFFFFFFFFFEull);
    EXPECT_THROW_MSG(e->setValue("zz"), tgcInvalidEnumValue);
    EXPECT_THROW_MSG(reinterpret_cast<tgEnumProp*>(owner(0))->setValue("a"), tgcInvalidProp);
    EXPECT_EQ(valueOf(e), "b");

    Recorder rec;
    e->setValue("b");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify3", "postModify3"}));
    e->setValue("c");
    EXPECT_EQ(valueOf(e), "c");
}

TEST_F(PropFixture, EnumListKeepsOrderAndDuplicates)
{
    tgObject* o = owner(owners->create());
    tgEnumProp* e = tgEnumProp::create(o, "e", "y", listOf({"x", "y", "x"}));
    tgEnumCollection c = e->getEnums();
    EXPECT_EQ(c.getCount(), 3u);
    EXPECT_FALSE(c.isEmpty());
    std::unique_ptr<tgEnumIterState> s(static_cast<tgEnumIterState*>(c));
    tgString t;
    ASSERT_TRUE(s->getNext(t));
    std::unique_ptr<tgEnumIterState> copy(s->copy());
    EXPECT_EQ(walk(copy.get()), (std::vector<std::string>{"x", "y", "x"}));
    EXPECT_EQ(walk(s.get()), (std::vector<std::string>{"y", "x"}));
    t = "kept";
    EXPECT_EQ(s->getNext(t), 0);
    EXPECT_STREQ(t.getData(), "kept");
    s->reset();
    EXPECT_EQ(walk(s.get()).size(), 3u);
}

TEST_F(PropFixture, EnumUndoRestoresListAndValue)
{
    tgObject* o = owner(owners->create());
    tgUndoMgr* undo = enableUndo();
    tgEnumProp* e = tgEnumProp::create(o, "e", "one", listOf({"three", "one", "two"}));
    const tgUInt4 index = e->getIndex();
    undo->reset();
    e->setValue("two");
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(valueOf(e), "one");
    undo->redo();
    EXPECT_EQ(valueOf(e), "two");

    undo->reset();
    e->destroy();
    undo->setCp(2);
    undo->undo();
    tgProp* back = tgProp::find(o, "e", 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getIndex(), index);
    EXPECT_EQ(valueOf(back), "two");
    std::unique_ptr<tgEnumIterState> s(static_cast<tgEnumIterState*>(static_cast<tgEnumProp*>(back)->getEnums()));
    EXPECT_EQ(walk(s.get()), (std::vector<std::string>{"three", "one", "two"}));
    undo->redo();
    EXPECT_EQ(tgProp::find(o, "e", 0), nullptr);
}
