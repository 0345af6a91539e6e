// Constraints: simple constraints created against their definition's value
// and database types, names, the hard flag, values and parameters they own,
// identifiers and descriptions, destruction with notifications, exact undo
// and redo, save and reopen (whole and table by table) with definitions
// re-linked to the session, and the data-model features of constraints.
#include "tgBaseMsgTable.h"
#include "tgConstraintTestUtil.h"
#include "tgMsgMatchers.h"

#include <sstream>

#include "tg1DLookupTbl.h"
#include "tg1DTblValue.h"

using namespace tgConstraintTest;

namespace {

struct ConstraintTest : ConstraintFixture {
    // The state of every constraint, parameter and owned value of db, as
    // text.
    static std::string snapshot(ConstraintDB& db)
    {
        std::ostringstream out;
        tgConstraintTbl* ct = db.constraints();
        tgConstraintParamTbl* pt = db.params();
        tgValueTbl* vt = db.values();
        tgConstraintDefDBTbl* defs = tgConstraintDefDBTbl::get(&db, 1);
        auto valueText = [&](tgUInt4 v) {
            if (!vt->isLive(v))
                return std::string("dead");
            std::string s = vt->isOwned(v) ? "owned:" : "free:";
            if (vt->getSubType(v) == tgcIntValueSubType)
                s += std::to_string(static_cast<tgIntValue*>(vt->getValue(v))->get());
            return s;
        };
        for (tgUInt4 i = 0; i < ct->getNumUsed(); i++) {
            if (ct->isDeleted(i))
                continue;
            tgConstraint* c = ct->getConstraint(i);
            tgString id("-"), description("-");
            c->getID(id);
            c->getDescription(description);
            out << "C" << i << " " << nameOf(c) << " hard=" << c->isHard() << " def=" << ct->getDefIndex(i)
                << " value=" << ct->getValueIndex(i) << "(" << valueText(ct->getValueIndex(i)) << ") id=" << id.getData()
                << " desc=" << description.getData() << " params=";
            tgArray<tgUInt4> list;
            ct->getParams(i, list);
            for (tgUInt4 k = 0; k < list.getNumElements(); k++)
                out << list[k] << ",";
            out << "\n";
        }
        for (tgUInt4 p = 0; p < pt->getNumUsed(); p++)
            if (!pt->isDeleted(p))
                out << "P" << p << " owned=" << pt->isOwned(p) << " value=" << pt->getValueIndex(p) << "("
                    << valueText(pt->getValueIndex(p)) << ")\n";
        for (tgUInt4 e = 0; e < defs->getNumUsed(); e++)
            if (!defs->isDeleted(e))
                out << "D" << e << " refs=" << defs->getRefCount(e) << "\n";
        return out.str();
    }
    static tgConstraintParamArray paramsOf(std::initializer_list<tgConstraintParam*> list)
    {
        tgConstraintParamArray a;
        for (tgConstraintParam* p : list)
            a.append(p);
        return a;
    }
    static tgConstraintParam* intParam(ConstraintDB& db, int v)
    {
        return tgConstraintParam::create(paramDef(tgcDistanceConstraintParamType), db.intValue(v));
    }
};

}  // namespace

TEST_F(ConstraintTest, SimpleCreateChecksInOrderAndCreatesNothingOnFailure)
{
    ConstraintDB& design = *new ConstraintDB('w', tgcDesignDBType);
    ConstraintDB& tech = *new ConstraintDB('w', tgcTechDBType);
    ConstraintDB& other = *new ConstraintDB('w', tgcDesignDBType);
    tgSimpleConstraintDef* stackLimit = tgSimpleConstraintDef::get(tgcViaStackLimit);
    tgSimpleConstraint::create(pitchDef(), tgString("taken"), design.intValue(1), 0, nullptr);
    tgIntValue* owned = design.intValue(2);
    tgSimpleConstraint::create(pitchDef(), owned, 0, nullptr);
    tgConstraintParam* ownedParam = intParam(design, 1);
    tgConstraintParamArray givenAway = paramsOf({ownedParam});
    tgSimpleConstraint::create(pitchDef(), design.intValue(3), 0, &givenAway);
    tgConstraintParam* foreignParam = intParam(other, 1);
    const std::string before = snapshot(design);

    struct Case {
        const char* what;
        std::function<void()> create;
        tgTest::tgMsg error;
        const char* text = nullptr;
    } cases[] = {
        {"technology-only definition in a design",
         [&] { tgSimpleConstraint::create(stackLimit, design.intValue(1), 0, nullptr); }, tgcInvalidDBForConstraintDef},
        {"value type the definition refuses",
         [&] { tgSimpleConstraint::create(stackLimit, tech.fltValue(1.0f), 0, nullptr); },
         tgcInvalidValueForConstraintDef},
        {"owned value", [&] { tgSimpleConstraint::create(pitchDef(), owned, 0, nullptr); }, tgcValueAlreadyOwned},
        {"no value", [&] { tgSimpleConstraint::create(pitchDef(), nullptr, 0, nullptr); }, tgcInvalidValue},
        {"layer definition",
         [&] {
             tgSimpleConstraint::create(reinterpret_cast<tgSimpleConstraintDef*>(tgLayerConstraintDef::get(tgcMinWidth)),
                                        design.intValue(1), 0, nullptr);
         },
         tgcInvalidConstraintDef},
        {"taken name",
         [&] { tgSimpleConstraint::create(pitchDef(), tgString("taken"), design.intValue(1), 0, nullptr); },
         tgcConstraintNameExists, "Constraint with name taken already exists."},
        {"owned parameter",
         [&] {
             tgConstraintParamArray a = paramsOf({ownedParam});
             tgSimpleConstraint::create(pitchDef(), design.intValue(1), 0, &a);
         },
         tgcConstraintParamAlreadyOwned},
        {"parameter of another database",
         [&] {
             tgConstraintParamArray a = paramsOf({foreignParam});
             tgSimpleConstraint::create(pitchDef(), design.intValue(1), 0, &a);
         },
         tgcConstraintParamNotInSameDB},
    };
    tgConstraintDefDBTbl* defs = tgConstraintDefDBTbl::get(&design, 1);
    const tgUInt4 entries = design.live(defs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            EXPECT_THROW_MSG(c.create(), c.error, c.text);
        } else {
            EXPECT_THROW_MSG(c.create(), c.error);
        }
    }
    // The values made for the failing calls are alive and free; nothing
    // else changed.
    tgConstraintTbl* ct = design.constraints();
    EXPECT_EQ(design.live(ct), 3u);
    EXPECT_EQ(design.live(defs), entries);
    EXPECT_EQ(defs->findDefIndex(stackLimit->getIndex()), tgNullIndex);
    EXPECT_EQ(snapshot(design), before);
    design.purge();
    tech.purge();
    other.purge();
}

TEST_F(ConstraintTest, CreateNamesHardFlagAndNotifications)
{
    ConstraintDB& db = *new ConstraintDB;
    ConstraintRecorder rec;
    tgSimpleConstraint* c0 = tgSimpleConstraint::create(pitchDef(), db.intValue(10), 0, nullptr);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginCreate", "postCreate", "endCreate"}));
    EXPECT_EQ(c0->getTypeNumber(), tgUInt4(tgcSimpleConstraintType));
    EXPECT_TRUE(c0->isConstraint());
    EXPECT_EQ(nameOf(c0), "C__0");
    EXPECT_EQ(c0->getDef(), pitchDef());
    EXPECT_FALSE(c0->isHard());
    EXPECT_FALSE(c0->hasParams());
    tgConstraintDefDBTbl* defs = tgConstraintDefDBTbl::get(&db, 0);
    ASSERT_NE(defs, nullptr);
    const tgUInt4 e = defs->findDefIndex(pitchDef()->getIndex());
    EXPECT_EQ(defs->getRefCount(e), 1u);

    // An explicit name in the automatic form takes the number of the next
    // entry: the unnamed constraint made there gets the next free number.
    tgSimpleConstraint* named = tgSimpleConstraint::create(pitchDef(), tgString("C__2"), db.intValue(11), 1, nullptr);
    EXPECT_EQ(named->getIndex(), 1u);
    tgSimpleConstraint* c2 = tgSimpleConstraint::create(pitchDef(), db.intValue(12), 0, nullptr);
    EXPECT_EQ(c2->getIndex(), 2u);
    EXPECT_NE(nameOf(c2), "C__2");
    EXPECT_EQ(nameOf(c2).rfind("C__", 0), 0u);
    EXPECT_EQ(db.constraints()->find(tgString("C__2")), 1u);
    EXPECT_EQ(defs->getRefCount(e), 3u);

    rec.log.clear();
    c0->setHard(5);
    EXPECT_TRUE(c0->isHard());
    EXPECT_EQ(db.constraints()->getSubType(c0->getIndex()), tgcSimpleConstraintSubType);
    EXPECT_EQ(c0->getTypeNumber(), tgUInt4(tgcSimpleConstraintType));
    c0->setHard(0);
    EXPECT_FALSE(c0->isHard());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify2", "postModify2", "preModify2", "postModify2"}));

    rec.log.clear();
    tgValue* v = c0->getValue();
    c0->destroy();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"beginDestroy", "preDestroy", "endDestroy"}));
    EXPECT_FALSE(db.values()->isLive(v->getIndex()));
    EXPECT_EQ(defs->getRefCount(e), 2u);
    EXPECT_THROW_MSG(c0->destroy(), tgcInvalidConstraint);
    EXPECT_THROW_MSG(c0->setHard(1), tgcInvalidConstraint);
    db.purge();
}

TEST_F(ConstraintTest, ValuesAreOwnedAndChecked)
{
    ConstraintDB& db = *new ConstraintDB;
    ConstraintDB& other = *new ConstraintDB;
    tgIntValue* first = db.intValue(1);
    tgSimpleConstraint* c = tgSimpleConstraint::create(pitchDef(), first, 0, nullptr);
    tgSimpleConstraint* d = tgSimpleConstraint::create(offsetDef(), db.intValue(50), 0, nullptr);
    EXPECT_TRUE(first->isOwned());
    EXPECT_EQ(first->getOwner(1), c);
    // Owned values go to no other owner and are not destroyed directly.
    EXPECT_THROW_MSG(tgConstraintParam::create(paramDef(tgcNumCutsConstraintParamType), first), tgcValueAlreadyOwned);
    EXPECT_THROW_MSG(d->setValue(first), tgcValueAlreadyOwned);
    EXPECT_THROW_MSG(first->destroy(), tgcCantDestroyOwnedValue);
    EXPECT_THROW_MSG(c->setValue(other.intValue(3)), tgcValueNotInSameDatabase);
    EXPECT_THROW_MSG(c->setValue(db.fltValue(1.0f)), tgcInvalidValueForConstraintDef);
    EXPECT_THROW_MSG(c->setValue(nullptr), tgcInvalidValue);
    EXPECT_EQ(c->getValue(), first);

    // Setting the value held already is a modification that changes nothing.
    ConstraintRecorder rec;
    c->setValue(first);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify3", "postModify3"}));
    EXPECT_TRUE(first->isOwned());
    EXPECT_EQ(c->replaceValue(first), first);

    tgIntValue* second = db.intValue(2);
    EXPECT_EQ(c->replaceValue(second), first);
    EXPECT_FALSE(first->isOwned());
    d->setValue(first);
    EXPECT_EQ(first->getOwner(1), d);
    tgIntValue* third = db.intValue(3);
    c->setValue(third);
    EXPECT_FALSE(db.values()->isLive(second->getIndex()));

    // A definition without value types takes every value.
    tgSubset<tgType> none;
    tgSubset<tgDBType> anyDB;
    tgSimpleConstraintDef* open = tgSimpleConstraintDef::create(tgString("openRule"), none, none, anyDB);
    tgSimpleConstraint* e = tgSimpleConstraint::create(open, db.fltValue(1.0f), 0, nullptr);
    e->setValue(db.intValue(4));
    EXPECT_EQ(e->getValue()->getTypeNumber(), tgUInt4(tgcIntValueType));

    // Destroying without the owned objects keeps the value, unowned.
    tgConstraintTbl* ct = db.constraints();
    const tgUInt4 kept = third->getIndex();
    ct->destroy(c->getIndex(), 0);
    ASSERT_TRUE(db.values()->isLive(kept));
    EXPECT_FALSE(db.values()->isOwned(kept));
    db.purge();
    other.purge();
}

TEST_F(ConstraintTest, ParameterListsAreOwnedReplacedAndDestroyed)
{
    ConstraintDB& db = *new ConstraintDB;
    ConstraintDB& other = *new ConstraintDB;
    tgConstraintParam* a = intParam(db, 1);
    tgConstraintParam* b = tgConstraintParam::create(paramDef(tgcWidthLengthTableTypeConstraintParamType), db.intValue(2));
    tgConstraintParam* c = intParam(db, 3);
    tgConstraintParamArray abc = paramsOf({a, b, c});
    tgSimpleConstraint* k = tgSimpleConstraint::create(pitchDef(), db.intValue(0), 1, &abc);
    tgSimpleConstraint* l = tgSimpleConstraint::create(pitchDef(), db.intValue(0), 1, nullptr);
    EXPECT_TRUE(a->isOwned() && b->isOwned() && c->isOwned());
    EXPECT_THROW_MSG(a->destroy(), tgcCantDestroyOwnedConstraintParam);
    tgConstraintTbl* ct = db.constraints();
    EXPECT_EQ(ct->getNumParams(k->getIndex()), 3u);
    EXPECT_TRUE(ct->hasParam(k->getIndex(), tgcWidthLengthTableTypeConstraintParamType));
    EXPECT_FALSE(ct->hasParam(k->getIndex(), tgcNumCutsConstraintParamType));
    EXPECT_FALSE(ct->hasParam(l->getIndex(), tgcWidthLengthTableTypeConstraintParamType));

    // Parameters of another constraint or database are refused, unchanged.
    tgConstraintParamArray takenByK = paramsOf({a});
    EXPECT_THROW_MSG(l->setParams(takenByK), tgcConstraintParamAlreadyOwned);
    tgConstraintParamArray foreign = paramsOf({intParam(other, 1)});
    EXPECT_THROW_MSG(l->setParams(foreign), tgcConstraintParamNotInSameDB);
    tgConstraintParamArray bogus;
    bogus.append(reinterpret_cast<tgConstraintParam*>(k));
    EXPECT_THROW_MSG(l->setParams(bogus), tgcInvalidConstraintParam);
    EXPECT_FALSE(l->hasParams());

    // Reordering keeps every parameter; dropping one destroys it.
    tgConstraintParamArray cab = paramsOf({c, a, b});
    k->setParams(cab);
    tgConstraintParamArray got;
    k->getParams(got);
    EXPECT_EQ(got, cab);
    tgConstraintParamArray ca = paramsOf({c, a});
    const tgUInt4 bValue = b->getValue()->getIndex();
    k->setParams(ca);
    EXPECT_FALSE(db.params()->isLive(b->getIndex()));
    EXPECT_FALSE(db.values()->isLive(bValue));
    EXPECT_FALSE(ct->hasParam(k->getIndex(), tgcWidthLengthTableTypeConstraintParamType));

    // The empty list destroys them all.
    k->setParams(tgConstraintParamArray());
    EXPECT_FALSE(k->hasParams());
    EXPECT_EQ(ct->getNumParams(k->getIndex()), 0u);
    EXPECT_FALSE(db.params()->isLive(a->getIndex()));
    EXPECT_FALSE(db.params()->isLive(c->getIndex()));

    // Destroying a constraint destroys its parameters and their values.
    tgConstraintParam* d = intParam(db, 4);
    const tgUInt4 dValue = d->getValue()->getIndex();
    tgConstraintParamArray dl = paramsOf({d});
    l->setParams(dl);
    l->destroy();
    EXPECT_FALSE(db.params()->isLive(d->getIndex()));
    EXPECT_FALSE(db.values()->isLive(dValue));
    db.purge();
    other.purge();
}

TEST_F(ConstraintTest, IdentifierAndDescription)
{
    ConstraintDB& db = *new ConstraintDB;
    tgSimpleConstraint* c = tgSimpleConstraint::create(pitchDef(), db.intValue(1), 0, nullptr);
    tgString id("unchanged");
    c->getID(id);
    EXPECT_STREQ(id.getData(), "unchanged");
    ConstraintRecorder rec;
    c->setID(tgString("R12"));
    c->setDescription(tgString("pitch of the placement grid"));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"preModify5", "postModify5", "preModify6", "postModify6"}));
    c->getID(id);
    EXPECT_STREQ(id.getData(), "R12");
    tgString d;
    c->getDescription(d);
    EXPECT_STREQ(d.getData(), "pitch of the placement grid");
    c->setID(tgString(""));
    tgString after("left alone");
    c->getID(after);
    EXPECT_STREQ(after.getData(), "left alone");
    db.purge();
}

TEST_F(ConstraintTest, UndoAndRedoAreExact)
{
    ConstraintDB& db = *new ConstraintDB;
    tgUndoMgr* undo = db.enableUndo();
    tgConstraintParam* a = intParam(db, 1);
    tgConstraintParam* b = intParam(db, 2);
    tgConstraintParam* fresh = intParam(db, 3);
    tgIntValue* spare = db.intValue(99);
    std::vector<std::string> states{snapshot(db)};
    tgUInt4 cp = 1;
    undo->reset();
    auto step = [&](const std::function<void()>& change) {
        change();
        undo->setCp(cp++);
        states.push_back(snapshot(db));
    };
    tgSimpleConstraint* c = nullptr;
    step([&] {
        tgConstraintParamArray ab = paramsOf({a, b});
        c = tgSimpleConstraint::create(pitchDef(), tgString("rule"), db.intValue(5), 0, &ab);
    });
    step([&] { c->setHard(1); });
    step([&] { c->setID(tgString("ID-1")); });
    step([&] { c->setDescription(tgString("text")); });
    step([&] { c->setValue(db.intValue(6)); });
    step([&] { c->replaceValue(spare); });
    step([&] {
        tgConstraintParamArray next = paramsOf({fresh, b});
        c->setParams(next);
    });
    step([&] { tgSimpleConstraint::create(offsetDef(), db.intValue(7), 1, nullptr); });
    step([&] { c->destroy(); });
    for (size_t k = states.size() - 1; k-- > 0;) {
        undo->undo();
        EXPECT_EQ(snapshot(db), states[k]) << "undo to state " << k;
    }
    for (size_t k = 1; k < states.size(); k++) {
        undo->redo();
        EXPECT_EQ(snapshot(db), states[k]) << "redo to state " << k;
    }
    db.purge();
}

TEST_F(ConstraintTest, SaveAndReopenRelinksDefinitions)
{
    tgPagedTest::TempDir dir;
    for (bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        const std::string path = dir.file(lazy ? "lazy.db" : "whole.db");
        const std::string suffix = lazy ? "L" : "W";
        const tgString kept(("kept" + suffix).c_str()), clash(("clash" + suffix).c_str());
        const tgString keptParam(("keptParam" + suffix).c_str()), clashParam(("clashParam" + suffix).c_str());
        tgSubset<tgType> ints;
        ints.add(tgType(tgcIntValueType));
        tgSubset<tgType> none;
        tgSubset<tgDBType> anyDB;
        tgSimpleConstraintDef::create(kept, ints, none, anyDB);
        tgSimpleConstraintDef::create(clash, ints, none, anyDB);
        tgConstraintParamDef::create(keptParam, tgType(tgcIntValueType));
        tgConstraintParamDef::create(clashParam, tgType(tgcIntValueType));
        std::string before;
        {
            ConstraintDB* db = new ConstraintDB('w');
            if (lazy)
                db->pad(30000);
            auto simple = [](const tgString& n) {
                return static_cast<tgSimpleConstraintDef*>(tgConstraintDef::find(n));
            };
            tgConstraintParamArray p1;
            p1.append(tgConstraintParam::create(tgConstraintParamDef::find(keptParam), db->intValue(11)));
            p1.append(tgConstraintParam::create(paramDef(tgcNumCutsConstraintParamType), db->intValue(12)));
            tgSimpleConstraint* c = tgSimpleConstraint::create(simple(kept), tgString("first"), db->intValue(1), 1, &p1);
            c->setID(tgString("ID"));
            c->setDescription(tgString("about it"));
            tgSimpleConstraint::create(simple(clash), db->intValue(2), 0, nullptr);
            tgSimpleConstraint::create(pitchDef(), db->intValue(3), 0, nullptr);
            tgConstraintParamArray p2;
            p2.append(tgConstraintParam::create(tgConstraintParamDef::find(clashParam), db->intValue(13)));
            tgSimpleConstraint::create(pitchDef(), tgString("withClashParam"), db->intValue(4), 0, &p2);
            tgConstraintParam::create(tgConstraintParamDef::find(clashParam), db->intValue(14));
            before = snapshot(*db);
            db->save(tgString(path.c_str()));
            db->purge();
        }
        // While the file is closed, two definitions change kind.
        tgConstraintDef::find(clash)->destroy();
        tgLayerConstraintDef::create(clash, ints, none, anyDB);
        tgConstraintParamDef::find(clashParam)->destroy();
        tgConstraintParamDef::create(clashParam, tgType(tgcFltValueType));

        ConstraintDB* back = new ConstraintDB('r');
        ConstraintRecorder constraintEvents;
        ParamRecorder paramEvents;
        back->open(tgString(path.c_str()));
        EXPECT_EQ(back->isPartiallyLoaded(), lazy);
        tgConstraintTbl* ct = back->constraints();
        ASSERT_NE(ct, nullptr);
        // The constraint of the clashing definition and the one that owned a
        // clashing parameter are gone; so is the free clashing parameter.
        EXPECT_EQ(back->live(ct), 2u);
        const tgUInt4 first = ct->find(tgString("first"));
        ASSERT_NE(first, tgNullIndex);
        tgConstraint* c = ct->getConstraint(first);
        EXPECT_EQ(c->getDef(), tgConstraintDef::find(kept));
        EXPECT_TRUE(c->isHard());
        EXPECT_EQ(static_cast<tgIntValue*>(c->getValue())->get(), 1);
        EXPECT_TRUE(c->getValue()->isOwned());
        tgString id, description;
        c->getID(id);
        c->getDescription(description);
        EXPECT_STREQ(id.getData(), "ID");
        EXPECT_STREQ(description.getData(), "about it");
        tgConstraintParamArray params;
        c->getParams(params);
        ASSERT_EQ(params.getNumElements(), 2u);
        EXPECT_EQ(params[0]->getDef(), tgConstraintParamDef::find(keptParam));
        EXPECT_EQ(params[1]->getDef(), paramDef(tgcNumCutsConstraintParamType));
        EXPECT_TRUE(params[0]->isOwned());
        EXPECT_EQ(static_cast<tgIntValue*>(params[1]->getValue())->get(), 12);
        EXPECT_EQ(params[1]->getValue()->getOwner(1), params[1]);
        EXPECT_EQ(back->live(back->params()), 2u);
        EXPECT_EQ(ct->find(tgString("withClashParam")), tgNullIndex);
        const tgUInt4 pitch = ct->getFirstSameDef(tgConstraintDefDBTbl::get(back, 0)->findDefIndex(pitchDef()->getIndex()));
        ASSERT_NE(pitch, tgNullIndex);
        EXPECT_EQ(nameOf(ct->getConstraint(pitch)), "C__2");
        EXPECT_EQ(c->getValue()->getOwner(1), c);
        // What the conflicts dropped was dropped silently.
        EXPECT_EQ(constraintEvents.log, std::vector<std::string>{});
        EXPECT_EQ(paramEvents.log, std::vector<std::string>{});
        back->purge();
        (void)before;
    }
}

TEST_F(ConstraintTest, FeaturesOfIdentifiersDescriptionsAndRevisionTwoForms)
{
    struct Case {
        const char* what;
        std::function<void(ConstraintDB&)> make;
        bool f5, f6, f11;
    } cases[] = {
        {"plain", [](ConstraintDB& db) { tgSimpleConstraint::create(pitchDef(), db.intValue(1), 0, nullptr); }, false,
         false, false},
        {"identifier",
         [](ConstraintDB& db) { tgSimpleConstraint::create(pitchDef(), db.intValue(1), 0, nullptr)->setID(tgString("x")); },
         true, false, false},
        {"description",
         [](ConstraintDB& db) {
             tgSimpleConstraint::create(pitchDef(), db.intValue(1), 0, nullptr)->setDescription(tgString("x"));
         },
         false, true, false},
        // Layer constraints are made here at the table level: the base
        // library has no layer kind of its own.
        {"built-in minSameNetSpacing with a 1-D table",
         [](ConstraintDB& db) {
             tgConstraintTbl* ct = db.constraints();
             tgLayerConstraintDef* def = tgLayerConstraintDef::get(tgcMinSameNetSpacing);
             const tgUInt4 e = tgConstraintDefDBTbl::get(&db, 1)->getDefIndex(def->getIndex());
             tgValue* v = tgInt1DTblValue::create(db.top(), tgInt1DTblValue::Tbl());
             const tgUInt4 i = ct->preCreate(tgcLayerConstraintSubType, v->getIndex(), e, tgStringNameRef(), 0, 0,
                                             nullptr);
             ct->getSubIndexMemTbl().set(i, ct->getConstraintSubTbl(tgcLayerConstraintSubType)->alloc());
             ct->postCreate(i, 1);
         },
         false, false, true},
        {"built-in minSameNetSpacing with an integer",
         [](ConstraintDB& db) {
             tgConstraintTbl* ct = db.constraints();
             tgLayerConstraintDef* def = tgLayerConstraintDef::get(tgcMinSameNetSpacing);
             const tgUInt4 e = tgConstraintDefDBTbl::get(&db, 1)->getDefIndex(def->getIndex());
             const tgUInt4 i = ct->preCreate(tgcLayerConstraintSubType, db.intValue(1)->getIndex(), e,
                                             tgStringNameRef(), 0, 0, nullptr);
             ct->getSubIndexMemTbl().set(i, ct->getConstraintSubTbl(tgcLayerConstraintSubType)->alloc());
             ct->postCreate(i, 1);
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConstraintDB& db = *new ConstraintDB;
        c.make(db);
        db.constraints()->detectFeatures();
        tgFeatureDBTbl* f = tgFeatureDBTbl::get(&db);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->find(5) != tgNullIndex, c.f5);
        EXPECT_EQ(f->find(6) != tgNullIndex, c.f6);
        EXPECT_EQ(f->find(11) != tgNullIndex, c.f11);
        db.purge();
    }
}

// Holes in the values, parameters and constraints are compacted when the
// file is opened for a minimisation: every reference follows its entry.
TEST_F(ConstraintTest, CompactionAtOpenKeepsEveryReference)
{
    tgPagedTest::TempDir dir;
    const std::string path = dir.file("holes.db");
    auto contents = [](ConstraintDB& db) {
        std::vector<std::string> out;
        tgIter<tgConstraint> it{tgConstraintCollection(db.top())};
        while (tgConstraint* c = it.getNext()) {
            tgString def;
            c->getDef()->getName(def);
            std::string line = nameOf(c) + " " + def.getData() + " " +
                               std::to_string(static_cast<tgIntValue*>(c->getValue())->get()) + " owner=" +
                               std::to_string(c->getValue()->getOwner(1) == c);
            tgConstraintParamArray params;
            c->getParams(params);
            for (tgUInt4 k = 0; k < params.getNumElements(); k++)
                line += " p" + std::to_string(static_cast<tgIntValue*>(params[k]->getValue())->get()) +
                        (params[k]->isOwned() ? "+" : "-");
            out.push_back(line);
        }
        return out;
    };
    std::vector<std::string> before;
    {
        ConstraintDB* db = new ConstraintDB('w');
        std::vector<tgConstraint*> made;
        for (int k = 0; k < 40; k++) {
            db->intValue(-k)->destroy();
            tgConstraintParamArray p;
            p.append(intParam(*db, 1000 + k));
            made.push_back(tgSimpleConstraint::create(k % 3 ? pitchDef() : offsetDef(), db->intValue(k), 0, &p));
        }
        for (int k = 0; k < 40; k += 2)
            made[k]->destroy();
        before = contents(*db);
        ASSERT_EQ(before.size(), 20u);
        db->save(tgString(path.c_str()));
        db->purge();
    }
    ConstraintDB* back = new ConstraintDB('a');
    back->setExplicitMinimize(true);
    back->open(tgString(path.c_str()));
    EXPECT_EQ(back->constraints()->getNumDeleted(), 0u);
    EXPECT_EQ(back->params()->getNumDeleted(), 0u);
    EXPECT_EQ(back->values()->getNumDeleted(), 0u);
    EXPECT_EQ(contents(*back), before);
    back->purge();
}
