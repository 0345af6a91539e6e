#include "tgSimpleConstraint.h"

#include "tgBaseObservers.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintDefTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupMem.h"
#include "tgConstraintParam.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgString.h"
#include "tgUndoStack.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

// The checks both creates share, in their order; the constraint table and
// the definition entry to use (made when new).
struct Prepared {
    tgConstraintTbl* tbl;
    tgConstraintDefDBTbl* defs;
};

Prepared prepare(const tgSimpleConstraintDef* def, tgValue* value, const tgConstraintParamArray* params)
{
    if (!tgValue::isValueHandle(value))
        throw tgError(tgcInvalidValue, invalidArg);
    if (value->getValueTbl()->isOwned(value->getIndex()))
        throw tgError(tgcValueAlreadyOwned);
    tgDatabase* db = value->getValueTbl()->getDatabase();
    Prepared p{tgConstraintTbl::get(db, 1), tgConstraintDefDBTbl::get(db, 1)};
    if (!p.tbl || !p.defs)
        throw tgError(tgcInvalidDBForConstraintDef);
    if (!def || !def->isValid() || def->getTypeNumber() != tgcSimpleConstraintDefType)
        throw tgError(tgcInvalidConstraintDef, invalidArg);
    const tgUInt4 code = tgConstraintDefTbl::get()->validate(
        def->getIndex(), tgType(static_cast<tgTypeEnum>(value->getTypeNumber())),
        tgDBType(static_cast<tgDBTypeEnum>(db->getType())));
    if (code)
        throw tgError(code);
    if (params)
        if (const tgUInt4 e = p.tbl->validateParams(*params))
            throw tgError(e);
    return p;
}

tgSimpleConstraint* handleOf(tgConstraintTbl* t, tgUInt4 i)
{
    return static_cast<tgSimpleConstraint*>(t->getConstraint(i));
}

}  // namespace

tgSimpleConstraint* tgSimpleConstraint::create(const tgSimpleConstraintDef* def, tgValue* value, int isHard,
                                               const tgConstraintParamArray* params)
{
    Prepared p = prepare(def, value, params);
    const tgUInt4 e = p.defs->getDefIndex(def->getIndex());
    tgSimpleConstraintTbl* sub =
        static_cast<tgSimpleConstraintTbl*>(p.tbl->getConstraintSubTbl(tgcSimpleConstraintSubType));
    return handleOf(p.tbl, sub->create(value->getIndex(), e, tgStringNameRef(), isHard, params));
}

tgSimpleConstraint* tgSimpleConstraint::create(const tgSimpleConstraintDef* def, const tgString& name,
                                               tgValue* value, int isHard, const tgConstraintParamArray* params)
{
    Prepared p = prepare(def, value, params);
    const tgStringNameRef ref = p.tbl->validateName(name);
    if (ref.getValue() >= 0xFFFFFFFFFFFFFFFEull)
        throw tgError(tgcConstraintNameExists, name.getData());
    const tgUInt4 e = p.defs->getDefIndex(def->getIndex());
    tgSimpleConstraintTbl* sub =
        static_cast<tgSimpleConstraintTbl*>(p.tbl->getConstraintSubTbl(tgcSimpleConstraintSubType));
    return handleOf(p.tbl, sub->create(value->getIndex(), e, ref, isHard, params));
}

tgSimpleConstraint* tgSimpleConstraint::find(const tgConstraintGroup* group, const tgSimpleConstraintDef* def,
                                             int hardOnly)
{
    if (!group || !group->isValid() || group->getTypeNumber() != tgcConstraintGroupType)
        throw tgError(tgcInvalidConstraintGroup, invalidArg);
    tgConstraintGroupTbl* groups = static_cast<tgConstraintGroupTbl*>(group->getDataTbl());
    tgConstraintGroupMemTbl* members = tgConstraintGroupMemTbl::find(groups->getDatabase());
    if (!members)
        return nullptr;
    if (!def || !def->isValid() || def->getTypeNumber() != tgcSimpleConstraintDefType)
        throw tgError(tgcInvalidConstraintDef, invalidArg);
    return static_cast<tgSimpleConstraint*>(
        members->findSimple(groups->getFirstMem(group->getIndex()), def->getIndex(), hardOnly));
}

tgCollection<tgSimpleConstraint, tgConstraintGroup> tgSimpleConstraint::getConstraints(
    const tgConstraintGroup* group, const tgSimpleConstraintDef* def)
{
    return tgCollection<tgSimpleConstraint, tgConstraintGroup>(group, def, 0);
}

// ---------------------------------------------------------------- sub-table

tgSimpleConstraintTbl::~tgSimpleConstraintTbl() {}

tgUInt4 tgSimpleConstraintTbl::create(tgUInt4 valueIndex, tgUInt4 defIndex, tgStringNameRef name, int isHard,
                                      const tgConstraintParamArray* params)
{
    if (!params)
        return create(valueIndex, defIndex, name, isHard, 0, nullptr);
    tgArray<tgUInt4> indexes;
    tgConstraintParamTbl* pt = nullptr;
    for (tgUInt4 k = 0; k < params->getNumElements(); k++) {
        tgConstraintParam* p = (*params)[k];
        if (!tgConstraintParam::isParamHandle(p))
            throw tgError(tgcInvalidConstraintParam, invalidArg);
        indexes.append(p->getIndex());
        pt = static_cast<tgConstraintParamTbl*>(p->getDataTbl());
    }
    for (tgUInt4 k = 0; pt && k < indexes.getNumElements(); k++)
        pt->setOwned(indexes[k], true);
    return create(valueIndex, defIndex, name, isHard, indexes.getNumElements(), indexes.getElements());
}

tgUInt4 tgSimpleConstraintTbl::create(tgUInt4 valueIndex, tgUInt4 defIndex, tgStringNameRef name, int isHard,
                                      tgUInt4 numParams, const tgUInt4* paramIndexes)
{
    tgConstraintTbl* ct = getConstraintTbl();
    tgDatabase* db = ct->getDatabase();
    const tgUInt4 ts = ct->getTimeStamp();
    tgObserverDispatcher<tgConstraint>* d = tgObserverDispatcher<tgConstraint>::ptr();
    if (!ct->isConflicted() && d)
        d->dispatchBeginCreateObservers(db->doGetDatabaseTbl(), 0, ts);
    const tgUInt4 i =
        ct->preCreate(tgcSimpleConstraintSubType, valueIndex, defIndex, name, isHard, numParams, paramIndexes);
    ct->getSubIndexMemTbl().set(i, alloc());
    ct->postCreate(i, 1);
    if (!ct->isConflicted() && d)
        d->dispatchEndCreateObservers(ct, i, ts);
    return i;
}

void tgSimpleConstraintTbl::restoreUndo(tgUInt4, tgUInt4, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    const tgStringNameRef name(s->readUInt8());
    const tgUInt4 n = s->readUInt4();
    tgArray<tgUInt4> params;
    for (tgUInt4 k = 0; k < n; k++)
        params.append(s->readUInt4());
    const tgUInt4 def = s->readUInt4();
    const tgUInt4 value = s->readUInt4();
    const int hard = static_cast<int>(s->readUInt4() & 0xFF);
    create(value, def, name, hard, n, params.getElements());
}

}  // namespace Tesselgrid_4
