// Copy and move of properties within and across databases, with their
// errors, domains and undo; moving all module-domain properties; parameters
// turned into properties; hierarchical properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tgAppProp.h"
#include "tgBaseMsgTable.h"
#include "tgHierProp.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgParam.h"
#include "tgPropTestUtil.h"
#include "tgRangeProp.h"
#include "tgScalarProp.h"
#include "tgStringTbl.h"

using namespace Tesselgrid_4;
using namespace tgPropTest;

namespace {

struct PropCopy : PropFixture {
    PropDB other;
    OwnerTbl* otherOwners = other.owners();

    std::string text(tgProp* p)
    {
        tgString n, v;
        p->getName(n);
        p->getValue(v);
        return std::string(n.getData()) + "=" + v.getData();
    }
    // "name=value" of the properties on o, sorted by name (undo may change
    // chain order), nested ones in brackets.
    std::string tree(tgObject* o)
    {
        std::vector<std::string> items;
        tgCollection<tgProp, tgObject> c(o);
        tgIter<tgProp> it(c);
        while (tgProp* p = it.getNext()) {
            std::string s = text(p);
            if (p->hasProp())
                s += "[" + tree(p) + "]";
            items.push_back(s + " ");
        }
        std::sort(items.begin(), items.end());
        std::string s;
        for (const std::string& i : items)
            s += i;
        return s;
    }
    // h holding a=1, b="x", c (holding d=2.5).
    tgHierProp* nested(tgObject* o, const char* name = "h")
    {
        tgHierProp* h = tgHierProp::create(o, name);
        tgIntProp::create(h, "a", 1);
        tgStringProp::create(h, "b", "x");
        tgHierProp* c = tgHierProp::create(h, "c");
        tgDoubleProp::create(c, "d", 2.5);
        return h;
    }
};

}  // namespace

TEST_F(PropCopy, ErrorsComeFirstAndChangeNothing)
{
    tgObject* o = owner(owners->create());
    tgObject* o2 = owner(owners->create());
    tgHierProp* h = nested(o);
    tgProp* c = tgProp::find(h, "c", 0);
    tgIntProp::create(o2, "h", 5);
    tgProp* dead = tgIntProp::create(o, "dead", 0);
    dead->destroy();
    tgObject* gone = owner(owners->create());
    owners->destroy(gone->getIndex());
    tgObject* noProp = db.noProps()->getObject(db.noProps()->create(0, 0));
    struct Case {
        const char* name;
        tgProp* prop;
        tgObject* target;
        tgTest::tgMsg copyError, moveError;
    } cases[] = {
        {"dead property", dead, o2, tgcInvalidProp, tgcInvalidProp},
        {"dead target", h, gone, tgcInvalidObject, tgcInvalidObject},
        {"target without properties", h, noProp, tgcInvalidObjForProp, tgcInvalidObjForProp},
        {"name taken", h, o2, tgcPropNameUsed, tgcPropNameUsed},
        {"own owner", h, o, tgcPropNameUsed, tgcPropNameUsed},
        {"itself", h, h, tgcPropRecursiveOwnership, tgcPropRecursiveOwnership},
        {"below itself", h, c, tgcPropRecursiveOwnership, tgcPropRecursiveOwnership},
    };
    const std::string before = tree(o) + "|" + tree(o2);
    const tgUInt4 used = db.props()->getNumUsed();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_THROW_MSG(k.prop->copyTo(k.target), k.copyError);
        EXPECT_THROW_MSG(k.prop->moveTo(k.target), k.moveError);
        EXPECT_EQ(tree(o) + "|" + tree(o2), before);
        EXPECT_EQ(db.props()->getNumUsed(), used);
    }
    tgString msg;
    try {
        h->copyTo(c);
    } catch (const tgException& e) {
        msg = e.getMsg();
    }
    EXPECT_STREQ(msg, "Cannot move property 'h' to property 'c' because it would create a recursive reference.");
}

TEST_F(PropCopy, CopyAcrossDatabasesWithNestedPropertiesAndUndo)
{
    other.createStringTbl()->add("shifts the references of the target");
    tgObject* o = owner(owners->create());
    tgHierProp* h = nested(o);
    tgAppProp::create(h, "app", "T", tgByteArray(reinterpret_cast<const unsigned char*>("hi"), 2));
    tgObject* target = otherOwners->getObject(otherOwners->create(), 1);  // occurrence domain
    other.setUndoMgr(new tgUndoMgr(&other));
    tgUndoMgr* undo = other.getUndoMgr();
    undo->enable(1, tgcUndoModelPostCheckpoint);

    tgProp* copy = h->copyTo(target);
    EXPECT_EQ(copy->getPageDatabase(), &other);
    EXPECT_EQ(copy->getDomain(), tgDomain(tgcOccDomain));
    // The copy of the head first, the others in reverse.
    EXPECT_EQ(names(h), (std::vector<std::string>{"a", "app", "c", "b"}));
    EXPECT_EQ(names(copy), (std::vector<std::string>{"a", "b", "c", "app"}));
    EXPECT_EQ(tree(target), tree(o));
    EXPECT_EQ(tree(o), "h=tgHierProp[a=1 app=hi b=x c=tgHierProp[d=2.5 ] ] ");
    EXPECT_EQ(tgProp::find(tgProp::find(copy, "c", 0), "d", 0)->getDomain(), tgDomain(tgcOccDomain));

    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(tree(target), "");
    EXPECT_FALSE(target->hasProp());
    undo->redo();
    EXPECT_EQ(tree(target), tree(o));

    // Copies within one database, and all properties of an owner at once.
    tgObject* o2 = owner(owners->create());
    h->copyTo(o2);
    tgProp::find(h, "a", 0)->copyTo(tgProp::find(h, "c", 0));
    EXPECT_EQ(tree(o), "h=tgHierProp[a=1 app=hi b=x c=tgHierProp[a=1 d=2.5 ] ] ");
    tgObject* o3 = owner(owners->create(), 2);
    db.props()->copyTo(o2->getIndex(), 1, tgDomain(tgcBlockDomain), o3->getIndex(), 1, tgDomain(tgcModDomain),
                       db.props());
    EXPECT_EQ(tree(o3), tree(o2));
    EXPECT_EQ(tgProp::find(o3, "h", 0)->getDomain(), tgDomain(tgcModDomain));
}

TEST_F(PropCopy, MoveWithinOneDatabaseCarriesTheDomainAndUndoes)
{
    tgUndoMgr* undo = enableUndo();
    tgObject* o = owner(owners->create());
    tgHierProp* h = nested(o);
    tgObject* target = owner(owners->create(), 2);  // module domain
    undo->reset();
    Recorder rec;
    tgProp* moved = h->moveTo(target);
    EXPECT_EQ(moved, h);
    EXPECT_EQ(tree(o), "");
    EXPECT_FALSE(o->hasProp());
    EXPECT_EQ(tree(target), "h=tgHierProp[a=1 b=x c=tgHierProp[d=2.5 ] ] ");
    tgProp* c = tgProp::find(h, "c", 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getDomain(), tgDomain(tgcModDomain));
    EXPECT_NE(tgProp::find(c, "d", 0), nullptr);
    EXPECT_EQ(db.props()->find(c->getIndex(), 0, tgDomain(tgcBlockDomain), tgString("d"), 0), tgNullIndex);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify5", "postModify5"}));

    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(tree(target), "");
    EXPECT_EQ(tree(o), "h=tgHierProp[a=1 b=x c=tgHierProp[d=2.5 ] ] ");
    EXPECT_EQ(tgProp::find(tgProp::find(h, "c", 0), "d", 0)->getDomain(), tgDomain(tgcBlockDomain));
    undo->redo();
    EXPECT_EQ(tree(o), "");
    EXPECT_EQ(tree(target), "h=tgHierProp[a=1 b=x c=tgHierProp[d=2.5 ] ] ");

    // Within the same owner's properties: a member moves up to its owner's owner.
    tgProp* a = tgProp::find(h, "a", 0);
    a->moveTo(target);
    EXPECT_EQ(tree(target), "a=1 h=tgHierProp[b=x c=tgHierProp[d=2.5 ] ] ");
}

TEST_F(PropCopy, MoveAcrossDatabasesMakesANewPropertyAndDestroysTheSource)
{
    tgUndoMgr* undo = enableUndo();
    tgObject* o = owner(owners->create());
    tgHierProp* h = nested(o);
    tgObject* target = otherOwners->getObject(otherOwners->create());
    undo->reset();
    Recorder rec;
    tgProp* moved = h->moveTo(target);
    EXPECT_EQ(moved->getPageDatabase(), &other);
    EXPECT_EQ(tree(o), "");
    EXPECT_EQ(tree(target), "h=tgHierProp[a=1 b=x c=tgHierProp[d=2.5 ] ] ");
    EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "beginDestroy"), rec.log.end());
    EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "endCreate"), rec.log.end());
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(tree(o), "h=tgHierProp[a=1 b=x c=tgHierProp[d=2.5 ] ] ");
}

TEST_F(PropCopy, MoveAllTakesModuleDomainOnlyAndNeverDuplicatesANameWithUndo)
{
    tgUndoMgr* undo = enableUndo();
    tgUInt4 from = owners->create(), to = owners->create();
    tgIntProp::create(owner(from, 2), "m1", 1);
    tgIntProp::create(owner(from, 2), "clash", 2);
    tgIntProp::create(owner(from, 2), "m2", 3);
    tgIntProp::create(owner(from, 0), "block", 4);
    tgIntProp::create(owner(to, 2), "clash", 9);
    undo->reset();
    Recorder rec;
    db.props()->moveAll(from, to, 1, tgDomain(tgcBlockDomain));
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(tree(owner(from, 2)), "clash=2 ");
    EXPECT_EQ(tree(owner(from, 0)), "block=4 ");
    std::vector<std::string> n = names(owner(to, 2));
    std::sort(n.begin(), n.end());
    EXPECT_EQ(n, (std::vector<std::string>{"clash", "m1", "m2"}));
    EXPECT_EQ(tgProp::find(owner(to, 2), "clash", 0)->getIndex(),
              db.props()->find(to, 1, tgDomain(tgcModDomain), tgString("clash"), 0));
    EXPECT_EQ(text(tgProp::find(owner(to, 2), "clash", 0)), "clash=9");

    undo->setCp(1);
    undo->undo();
    n = names(owner(from, 2));
    std::sort(n.begin(), n.end());
    EXPECT_EQ(n, (std::vector<std::string>{"clash", "m1", "m2"}));
    EXPECT_EQ(tree(owner(to, 2)), "clash=9 ");
    undo->redo();
    EXPECT_EQ(tree(owner(from, 2)), "clash=2 ");
}

TEST_F(PropCopy, CreateFromParamsUpdatesOrReplaces)
{
    tgUndoMgr* undo = enableUndo();
    tgObject* o = owner(owners->create());
    tgIntProp::create(o, "same", 7);
    tgIntProp::create(o, "changed", 1);
    tgStringProp::create(o, "retyped", "old");
    tgIntRangeProp::create(o, "range", 0, 1, 5);
    tgParam boolean;
    boolean.setName("flag");
    boolean.setBooleanVal(1);
    tgParamArray params(0);
    params.append(tgParam("same", 7));
    params.append(tgParam("changed", 2));
    params.append(tgParam("retyped", 3.5));
    params.append(tgParam("range", 4));
    params.append(tgParam("fresh", "T", 2, reinterpret_cast<const tgUInt1*>("ab")));
    params.append(boolean);
    struct Case {
        int undo;
    } cases[] = {{0}, {1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undo);
        undo->reset();
        const std::string before = tree(o);
        Recorder rec;
        db.props()->createFromParams(o->getIndex(), 1, tgDomain(tgcBlockDomain), params, c.undo);
        tgProp* same = tgProp::find(o, "same", 0);
        EXPECT_EQ(text(same), "same=7");
        EXPECT_EQ(text(tgProp::find(o, "changed", 0)), "changed=2");
        EXPECT_EQ(tgProp::find(o, "retyped", 0)->getSubType(), tgUInt4(tgcDoublePropSubType));
        EXPECT_EQ(tgProp::find(o, "range", 0)->getSubType(), tgUInt4(tgcIntPropSubType));
        EXPECT_EQ(text(tgProp::find(o, "fresh", 0)), "fresh=ab");
        EXPECT_EQ(text(tgProp::find(o, "flag", 0)), "flag=true");
        // Undo never leaves two properties of one name, whatever the flag.
        undo->setCp(1);
        undo->undo();
        std::vector<std::string> n = names(o);
        std::vector<std::string> sorted = n;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << tree(o);
        if (c.undo) {
            EXPECT_EQ(tree(o), before);
        }
        // Back to the start for the next case.
        db.props()->destroy(o->getIndex(), 1, tgDomain(tgcBlockDomain));
        tgIntProp::create(o, "same", 7);
        tgIntProp::create(o, "changed", 1);
        tgStringProp::create(o, "retyped", "old");
        tgIntRangeProp::create(o, "range", 0, 1, 5);
    }
    // An equal value of the same kind changes and tells nothing.
    Recorder rec;
    tgParamArray one(0);
    one.append(tgParam("same", 7));
    db.props()->createFromParams(o->getIndex(), 1, tgDomain(tgcBlockDomain), one, 1);
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(tgPropTbl::getSubType(tgParam("x", 1.0f)), tgUInt4(tgcFloatPropSubType));
}

// The kinds without a parameter form refuse parameters instead of quietly
// making nothing; a parameter kind out of range maps to no property kind.
TEST_F(PropCopy, KindsWithoutAParameterFormRefuseParameters)
{
    tgObject* o = owner(owners->create());
    tgIntRangeProp::create(o, "r", 0, 1, 5);
    tgProp* r = tgProp::find(o, "r", 0);
    const std::string before = tree(o);
    const tgParam param("p", 3);
    for (tgUInt4 kind : {tgcIntRangePropSubType, tgcFloatRangePropSubType, tgcDoubleRangePropSubType,
                         tgcTimeRangePropSubType, tgcHierPropSubType, tgcEnumPropSubType}) {
        SCOPED_TRACE(kind);
        tgPropSubTbl* sub = db.props()->getPropSubTbl(kind);
        EXPECT_THROW_MSG(sub->createFromParam(o->getIndex(), 1, tgDomain(tgcBlockDomain), param, 0),
                         tgcFunctionNotToBeUsed,
                         "The function/operator tgPropSubTbl::convertFromParam() should not be used.");
        EXPECT_THROW_MSG(sub->updateFromParam(r->getIndex(), param, 0), tgcFunctionNotToBeUsed,
                         "The function/operator tgPropSubTbl::updateFromParm() should not be used.");
    }
    EXPECT_EQ(tree(o), before);
    EXPECT_EQ(tgPropTbl::getParamSubType(tgcTimeParamType), tgUInt4(tgcTimePropSubType));
    EXPECT_THROW_MSG(tgPropTbl::getParamSubType(7), tgcParamTypeMismatch);
    EXPECT_THROW_MSG(tgPropTbl::getParamSubType(0xFFFFFFFF), tgcParamTypeMismatch);
}

TEST_F(PropCopy, HierarchicalPropertiesUndoAndNames)
{
    tgUndoMgr* undo = enableUndo();
    tgObject* o = owner(owners->create());
    tgObject* o2 = owner(owners->create());
    tgHierProp* h = nested(o);
    EXPECT_THROW_MSG(tgHierProp::create(o, "h"), tgcPropNameUsed);
    EXPECT_NE(tgHierProp::create(o2, "h"), nullptr);
    undo->reset();
    h->destroy();
    EXPECT_EQ(tree(o), "");
    undo->setCp(1);
    undo->undo();
    EXPECT_EQ(tree(o), "h=tgHierProp[a=1 b=x c=tgHierProp[d=2.5 ] ] ");
    EXPECT_EQ(tgProp::find(o, "h", 0)->getDomain(), tgDomain(tgcBlockDomain));
    undo->redo();
    EXPECT_EQ(tree(o), "");
}

TEST_F(PropCopy, HierarchicalPropertiesSurviveSaveAndReopen)
{
    tgPagedTest::TempDir dir;
    const std::string path = dir.file("hier.db");
    tgUInt4 i = owners->create();
    nested(owner(i));
    db.save(tgString(path.c_str()));
    PropDB back('r');
    back.open(tgString(path.c_str()));
    tgObject* o = back.owners()->getObject(i, 0);
    EXPECT_EQ(tree(o), "h=tgHierProp[a=1 b=x c=tgHierProp[d=2.5 ] ] ");
    tgProp* h = tgProp::find(o, "h", 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getTypeNumber(), tgHierProp::objectType);
}
