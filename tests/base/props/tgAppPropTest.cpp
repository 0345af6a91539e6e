// Application properties: bytes with NULs and empty values, the text form,
// the application type, and undo of every change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgAppProp.h"
#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgPropTestUtil.h"
#include "tgScalarProp.h"

using namespace tgPropTest;

namespace {

tgByteArray bytesOf(const std::string& s)
{
    return tgByteArray(reinterpret_cast<const unsigned char*>(s.data()), static_cast<tgUInt4>(s.size()));
}

std::string bytesIn(tgAppProp* p)
{
    tgByteArray a;
    p->getValue(a);
    return std::string(reinterpret_cast<const char*>(a.getElements()), a.getNumElements());
}

std::string textOf(tgProp* p)
{
    tgString t;
    p->getValue(t);
    return t.getData();
}

std::string typeOf(tgAppProp* p)
{
    tgString t;
    p->getAppType(t);
    return t.getData();
}

}  // namespace

TEST_F(PropFixture, AppValuesKeepEveryByte)
{
    tgObject* o = owner(owners->create());
    const std::string withNul("ab\0cd", 5);
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {{"empty", "", ""}, {"nul inside", withNul, "ab"}, {"plain", "xyz", "xyz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tgAppProp* p = tgAppProp::create(o, c.name, "myType", bytesOf(c.bytes));
        EXPECT_EQ(p->getSize(), c.bytes.size());
        EXPECT_EQ(bytesIn(p), c.bytes);
        EXPECT_EQ(textOf(p), c.text);
        EXPECT_EQ(typeOf(p), "myType");
    }
    EXPECT_THROW_MSG(tgAppProp::create(o, "plain", "t", bytesOf("")), tgcPropNameUsed);
    tgProp* i = tgIntProp::create(o, "i", 1);
    EXPECT_THROW_MSG(static_cast<tgAppProp*>(i)->setValue(bytesOf("x")), tgcInvalidProp);
    EXPECT_THROW_MSG(static_cast<tgAppProp*>(i)->setAppType("x"), tgcInvalidProp);

    tgAppProp* p = static_cast<tgAppProp*>(tgProp::find(o, "plain", 0));
    Recorder rec;
    p->setAppType("other");
    p->setValue(bytesOf(""));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify6", "postModify6", "preModify3", "postModify3"}));
    EXPECT_EQ(p->getSize(), 0u);
    EXPECT_EQ(typeOf(p), "other");
}

TEST_F(PropFixture, AppUndoRestoresBytesAndType)
{
    tgObject* o = owner(owners->create());
    tgUndoMgr* undo = enableUndo();
    const std::string first("\0\1\2", 3);
    tgAppProp* p = tgAppProp::create(o, "a", "t1", bytesOf(first));
    const tgUInt4 index = p->getIndex();
    struct Step {
        std::function<void()> change;
        std::string bytes;
        const char* type;
    } steps[] = {
        {[&] { p->setValue(bytesOf("")); }, "", "t1"},
        {[&] { p->setValue(bytesOf("longer value")); }, "longer value", "t1"},
        {[&] { p->setAppType("t2"); }, "longer value", "t2"},
    };
    std::string bytes = first;
    std::string type = "t1";
    for (const Step& s : steps) {
        undo->reset();
        s.change();
        undo->setCp(1);
        undo->undo();
        EXPECT_EQ(bytesIn(p), bytes);
        EXPECT_EQ(typeOf(p), type);
        undo->redo();
        EXPECT_EQ(bytesIn(p), s.bytes);
        EXPECT_EQ(typeOf(p), s.type);
        bytes = s.bytes;
        type = s.type;
    }
    undo->reset();
    p->destroy();
    undo->setCp(2);
    undo->undo();
    tgAppProp* back = static_cast<tgAppProp*>(tgProp::find(o, "a", 0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getIndex(), index);
    EXPECT_EQ(bytesIn(back), "longer value");
    EXPECT_EQ(typeOf(back), "t2");
    undo->redo();
    EXPECT_EQ(tgProp::find(o, "a", 0), nullptr);
}
