// Library definitions and list references as members of a list: order,
// moves and their notifications, the refusals, and a definition's
// attributes.
#include <gtest/gtest.h>

#include "tgDMMsgTable.h"
#include "tgLibDefListMemTbl.h"
#include "tgLibDefTbl.h"
#include "tgLibDefTestUtil.h"
#include "tgMsgMatchers.h"
#include "tgNameTbl.h"
#include "tgObserver.h"
#include "tgSession.h"
#include "tgStringTbl.h"

using namespace tgDMTest;

namespace {

// Every member notification, as text.
class MemberEvents : public tgVersionedObserver<tgLibDefListMem, 1u> {
public:
    void onPostCreate(tgLibDefListMem*) override { events.push_back("post-create"); }
    void onPreDestroy(tgLibDefListMem*) override { events.push_back("pre-destroy"); }
    void onPreModify(tgLibDefListMem*, tgLibDefListMemModTypeEnum k) override
    {
        events.push_back("pre-modify " + std::to_string(k));
    }
    void onPostModify(tgLibDefListMem*, tgLibDefListMemModTypeEnum k) override
    {
        events.push_back("post-modify " + std::to_string(k));
    }
    void onBeginCreate(tgObject*, unsigned) override { events.push_back("begin-create"); }
    void onEndCreate(tgLibDefListMem*, unsigned) override { events.push_back("end-create"); }
    void onBeginDestroy(tgLibDefListMem*, unsigned) override { events.push_back("begin-destroy"); }
    void onEndDestroy(tgObject*, unsigned) override { events.push_back("end-destroy"); }
    std::vector<std::string> events;
};

struct Members : ::testing::Test {
    Members()
    {
        start();
        list = tgLibDefList::create(tgString((dir / "lib.defs").c_str()));
    }
    tgLibDef* def(const char* n, tgLibDefListMem* before = nullptr, tgLibDefList* in = nullptr)
    {
        return tgLibDef::create(in ? in : list, name(n), tgString((std::string("/libs/") + n).c_str()), tgString(""),
                                tgcSharedLibMode, nullptr, before);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const std::string& line : describe(list))
            if (line.rfind("DEF ", 0) == 0)
                out.push_back(line.substr(4, line.find(' ', 4) - 4));
        return out;
    }
    TempDir dir;
    tgLibDefList* list;
};

}  // namespace

TEST_F(Members, NewMembersGoBeforeTheirFollowerOrAtTheEnd)
{
    tgLibDef* a = def("a");
    def("b");
    def("c");
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    def("d", a);
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "a", "b", "c"}));
    tgLibDefListRef::create(list, tgString("/x/inc.defs"), a);
    EXPECT_EQ(describe(list)[1], "REF /x/inc.defs");
    EXPECT_EQ(a->getList(), list);
}

TEST_F(Members, MovesReorderAndOnlyRealMovesNotify)
{
    tgLibDef* a = def("a");
    tgLibDef* b = def("b");
    tgLibDef* c = def("c");
    MemberEvents seen;
    b->moveAfter(a);
    a->moveToFirst();
    c->moveToLast();
    EXPECT_TRUE(seen.events.empty());

    c->moveAfter(a);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "b"}));
    a->moveToLast();
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "b", "a"}));
    b->moveToFirst();
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"pre-modify 2", "post-modify 2", "pre-modify 3", "post-modify 3",
                                                     "pre-modify 4", "post-modify 4"}));

    seen.events.clear();
    c->destroy();
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
    def("e");
    EXPECT_EQ(seen.events, (std::vector<std::string>{"begin-destroy", "pre-destroy", "end-destroy", "begin-create",
                                                     "post-create", "end-create"}));
}

TEST_F(Members, RefusalsNameTheirMessages)
{
    tgLibDef* a = def("a");
    tgLibDefList* other = tgLibDefList::create(tgString((dir / "other.defs").c_str()));
    tgLibDef* foreign = def("f", nullptr, other);
    tgLibDefListRef::create(list, tgString((dir / "inc.defs").c_str()), nullptr);
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.str());
    struct {
        const char* what;
        std::function<void()> call;
        tgTest::tgMsg msg;
        const char* text;
    } cases[] = {
        {"same name", [&] { def("a"); }, tgcLibDefExists, "The libDef object of the name a already exists in the list."},
        {"same file by another spelling", [&] { tgLibDefListRef::create(list, tgString("./inc.defs"), nullptr); },
         tgcLibDefListRefExists, "The reference to the libDefList at path ./inc.defs already exists in the list."},
        {"follower in another list", [&] { def("z", foreign); }, tgcFollowingMemberOtherList,
         "The following member object has to be in the same libDefList."},
        {"move across lists", [&] { a->moveAfter(foreign); }, tgcMoveAfterOtherList,
         "Cannot move after a list member object in a different libDefList."},
        {"move after itself", [&] { a->moveAfter(a); }, tgcMoveAfterSelf, "Cannot move a list member after itself."},
        {"no list", [&] { def("z", nullptr, reinterpret_cast<tgLibDefList*>(a)); }, tgcInvalidLibDefList,
         "Tesselgrid expected an tgLibDefList object but an invalid Tesselgrid object was passed."},
        {"no member", [&] { a->moveAfter(reinterpret_cast<tgLibDefListMem*>(list)); }, tgcInvalidLibDefListMem,
         "Tesselgrid expected an tgLibDefListMem object but an invalid Tesselgrid object was passed."},
        {"setter on a reference",
         [&] { reinterpret_cast<tgLibDef*>(tgLibDefListRef::find(list, tgString("inc.defs")))->setLibMode(tgcNonSharedLibMode); },
         tgcInvalidLibDefListMem,
         "Tesselgrid expected an tgLibDefListMem object but an invalid Tesselgrid object was passed."},
    };
    for (const auto& c : cases) {
        EXPECT_THROW_MSG(c.call(), c.msg, c.text) << c.what;
    }
    std::filesystem::current_path(cwd);
    EXPECT_EQ(describe(list), (std::vector<std::string>{"DEF a /libs/a shared", "REF " + (dir / "inc.defs")}));
}

TEST_F(Members, DefinitionsAreFoundByTheNativeNameSpacesComparison)
{
    tgLibDef* lower = def("lib");
    EXPECT_EQ(tgLibDef::find(list, name("lib")), lower);
    tgLibDef* upper = def("LIB");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(tgLibDef::find(list, name("LIB")), upper);
    EXPECT_EQ(tgLibDef::find(list, name("other")), nullptr);
}

TEST_F(Members, DefaultsOfWritePathAndMode)
{
    tgLibDef* a = def("a");
    tgString path, writePath;
    a->getLibWritePath(writePath);
    EXPECT_STREQ(writePath.getData(), "/libs/a");
    EXPECT_EQ(a->getLibMode(), tgcSharedLibMode);
    a->setLibWritePath(tgString("/scratch/a"));
    a->getLibWritePath(writePath);
    EXPECT_STREQ(writePath.getData(), "/scratch/a");
    a->setLibWritePath(tgString(""));
    a->getLibWritePath(writePath);
    EXPECT_STREQ(writePath.getData(), "/libs/a");

    // A stored mode of none reads as shared.
    tgLibDefTbl* defs = tgLibDefListMemTbl::get()->getDefTbl();
    defs->setModeRaw(defs->getDef(a->getIndex()), static_cast<tgLibModeEnum>(tgNullIndex));
    EXPECT_EQ(a->getLibMode(), tgcSharedLibMode);
}

TEST_F(Members, AttributesReplaceByExactNameAndGrowByEight)
{
    tgLibDef* a = def("a");
    MemberEvents seen;
    a->addLibAttribute(tgString("a"), tgString("1"));
    a->addLibAttribute(tgString("a"), tgString("2"));
    a->addLibAttribute(tgString("A"), tgString("3"));
    EXPECT_EQ(describe(list)[0], "DEF a /libs/a shared a=2 A=3");
    EXPECT_EQ(seen.events, (std::vector<std::string>{"pre-modify 7", "post-modify 7", "pre-modify 7", "post-modify 7",
                                                     "pre-modify 7", "post-modify 7"}));

    tgLibDefTbl* defs = tgLibDefListMemTbl::get()->getDefTbl();
    const tgUInt4 d = defs->getDef(a->getIndex());
    for (int i = 3; i <= 8; i++)
        a->addLibAttribute(tgString(("k" + std::to_string(i)).c_str()), tgString("v"));
    EXPECT_EQ(defs->getNumAttrsRaw(d), 8u);
    EXPECT_EQ(defs->getAttrCapacityRaw(d), 8u);
    a->addLibAttribute(tgString("k9"), tgString("v"));
    EXPECT_EQ(defs->getNumAttrsRaw(d), 9u);
    EXPECT_EQ(defs->getAttrCapacityRaw(d), 16u);

    seen.events.clear();
    a->removeLibAttribute(tgString("A"));
    a->removeLibAttribute(tgString("missing"));
    tgDMAttrArray attrs;
    a->getLibAttributes(attrs);
    ASSERT_EQ(attrs.getNumElements(), 8u);
    EXPECT_STREQ(attrs[0].name.getData(), "a");
    EXPECT_STREQ(attrs[1].name.getData(), "k3");
    EXPECT_EQ(seen.events.size(), 4u);
    a->removeLibAttribute(tgString("a"));
    EXPECT_STREQ((a->getLibAttributes(attrs), attrs[0].name.getData()), "k3");
}

TEST_F(Members, DefinitionsMadeWithAttributesKeepTheirOrder)
{
    tgDMAttrArray attrs;
    attrs.append(tgString("x"), tgString("1"));
    attrs.append(tgString("y"), tgString("2"));
    tgLibDef::create(list, name("a"), tgString("/p"), tgString("/w"), tgcReadOnlyLibMode, &attrs, nullptr);
    EXPECT_EQ(describe(list)[0], "DEF a /p wp=/w readOnly x=1 y=2");
}

TEST_F(Members, PendingTablesMergeAndCopyDefinitions)
{
    tgDMAttrArray attrs;
    attrs.append(tgString("x"), tgString("1"));
    tgLibDef* a = tgLibDef::create(list, name("a"), tgString("/p"), tgString(""), tgcSharedLibMode, &attrs, nullptr);
    attrs.append(tgString("y"), tgString("2"));
    attrs[0].value = "9";
    tgLibDef* b = tgLibDef::create(list, name("b"), tgString("/q"), tgString("/w"), tgcNonSharedLibMode, &attrs, nullptr);

    tgLibDefTbl* defs = tgLibDefListMemTbl::get()->getDefTbl();
    tgLibDefTbl pending(tgSessionData::get());
    const tgUInt4 copy = pending.copyFrom(*defs, a->getIndex());
    EXPECT_EQ(pending.findRaw(name("a")), copy);
    pending.mergeFrom(copy, *defs, b->getIndex());
    tgString path, writePath;
    pending.getPathRaw(copy, path);
    pending.getWritePathRaw(copy, writePath);
    EXPECT_STREQ(path.getData(), "/p");
    EXPECT_STREQ(writePath.getData(), "/w");
    EXPECT_EQ(pending.getModeRaw(copy), tgcNonSharedLibMode);
    tgDMAttrArray merged;
    pending.getLibAttributesRaw(copy, merged);
    ASSERT_EQ(merged.getNumElements(), 2u);
    EXPECT_STREQ(merged[0].value.getData(), "9");
    EXPECT_STREQ(merged[1].name.getData(), "y");
    pending.destroyRaw(copy);
    EXPECT_EQ(pending.findRaw(name("a")), tgNullIndex);
}
