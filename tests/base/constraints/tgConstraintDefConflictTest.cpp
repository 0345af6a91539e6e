// Reading back a database whose layer constraints name a definition that the
// session now holds as a simple one: the entry conflicts, and the real
// constraint table drops every constraint of it with its owned value, while
// the constraints of other definitions stay.
#include "tgConstraintTestUtil.h"

#include "tgConstraintDefTbl.h"
#include "tgStringTbl.h"

using namespace tgConstraintTest;

namespace {

// Records the conflicts that definition tables report.
class ConflictLog : public tgVersionedObserver<tgConstraintDef, 1u> {
public:
    void onConflict(const tgString& name, tgType type) override
    {
        log.push_back(std::string(name.getData()) + " " +
                      std::to_string(static_cast<tgUInt4>(static_cast<tgTypeEnum>(type))));
    }
    std::vector<std::string> log;
};

// A layer constraint made at the table level: the base library has no layer
// kind of its own.
tgUInt4 layerConstraint(ConstraintDB& db, tgConstraintDef* def, int v)
{
    tgConstraintTbl* ct = db.constraints();
    const tgUInt4 e = tgConstraintDefDBTbl::get(&db, 1)->getDefIndex(def->getIndex());
    const tgUInt4 i =
        ct->preCreate(tgcLayerConstraintSubType, db.intValue(v)->getIndex(), e, tgStringNameRef(), 0, 0, nullptr);
    ct->getSubIndexMemTbl().set(i, ct->getConstraintSubTbl(tgcLayerConstraintSubType)->alloc());
    ct->postCreate(i, 1);
    return i;
}

}  // namespace

TEST_F(ConstraintFixture, LayerEntryAgainstSimpleSessionDefinitionDropsItsConstraints)
{
    tgPagedTest::TempDir dir;
    tgSubset<tgType> ints;
    ints.add(tgType(tgcIntValueType));
    tgSubset<tgType> none;
    tgSubset<tgDBType> anyDB;
    for (bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        const std::string path = dir.file(lazy ? "lazy.db" : "whole.db");
        const tgString rule(lazy ? "ruleL" : "ruleW");
        tgLayerConstraintDef::create(rule, ints, none, anyDB);
        {
            ConstraintDB* db = new ConstraintDB('w');
            if (lazy)
                db->pad(30000);
            layerConstraint(*db, tgConstraintDef::find(rule), 1);
            tgSimpleConstraint::create(pitchDef(), tgString("kept"), db->intValue(2), 0, nullptr);
            layerConstraint(*db, tgConstraintDef::find(rule), 3);
            db->save(tgString(path.c_str()));
            db->purge();
        }
        // While the file is closed the name becomes a simple definition.
        tgConstraintDef::find(rule)->destroy();
        tgSimpleConstraintDef::create(rule, ints, none, anyDB);

        ConflictLog conflicts;
        ConstraintRecorder constraintEvents;
        ConstraintDB* back = new ConstraintDB('r');
        back->open(tgString(path.c_str()));
        EXPECT_EQ(back->isPartiallyLoaded(), lazy);
        tgConstraintTbl* ct = back->constraints();
        ASSERT_NE(ct, nullptr);
        EXPECT_EQ(conflicts.log, std::vector<std::string>{std::string(rule.getData()) + " 210"});
        EXPECT_EQ(constraintEvents.log, std::vector<std::string>{});
        EXPECT_EQ(back->live(ct), 1u);
        const tgUInt4 kept = ct->find(tgString("kept"));
        ASSERT_NE(kept, tgNullIndex);
        EXPECT_EQ(ct->getConstraint(kept)->getDef(), pitchDef());
        EXPECT_EQ(static_cast<tgIntValue*>(ct->getConstraint(kept)->getValue())->get(), 2);
        // The dropped constraints took their values along.
        EXPECT_EQ(back->live(back->values()), 1u);
        // The entry is gone; the session's simple definition is unused.
        tgConstraintDefDBTbl* defs = tgConstraintDefDBTbl::get(back, 0);
        ASSERT_NE(defs, nullptr);
        tgConstraintDef* simple = tgConstraintDef::find(rule);
        EXPECT_EQ(simple->getTypeNumber(), 209u);
        EXPECT_EQ(defs->findDefIndex(simple->getIndex()), tgNullIndex);
        EXPECT_EQ(defs->findByRef(back->getStringTbl()->find(rule)), tgNullIndex);
        EXPECT_EQ(back->live(defs), 1u);
        EXPECT_EQ(tgConstraintDefTbl::get()->getRefCount(simple->getIndex()), 0u);
        EXPECT_EQ(back->getFlags2() & tgDatabase::appDefConflictFlag, 0u);
        back->purge();
    }
}
