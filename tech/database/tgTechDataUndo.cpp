// Undo of the changes of a technology database itself: its attributes,
// process family and references. Each change is recorded by its
// pre-modify step with the state before it; each record is reversed by
// the ordinary modification step, which records the opposite change.
#include "tgLibData.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgTechAttr.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechData.h"
#include "tgTechDataPvt.h"
#include "tgTechHeader.h"
#include "tgTechUndoObservers.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

namespace {

typedef tgTechAttrBase A;

// The scalar attributes: their set bit and the value presented.
struct ScalarKind {
    tgUInt4 setType;
    tgUInt4 unsetType;
    tgUInt4 bit;
};

constexpr ScalarKind scalarKinds[] = {
    {tgcSetClearanceMeasureTechModType, tgcUnsetClearanceMeasureTechModType, A::clearanceMeasureSetBit},
    {tgcSetDefaultManufacturingGridTechModType, tgcUnsetDefaultManufacturingGridTechModType,
     A::defaultManufacturingGridSetBit},
    {tgcSetGateGroundedTechModType, tgcUnsetGateGroundedTechModType, A::gateGroundedSetBit},
};

const ScalarKind* scalarOf(tgUInt4 type)
{
    for (const ScalarKind& k : scalarKinds)
        if (k.setType == type || k.unsetType == type)
            return &k;
    return nullptr;
}

tgUInt4 presented(tgTechData* db, tgUInt4 bit)
{
    switch (bit) {
    case A::clearanceMeasureSetBit:
        return db->getClearanceMeasure(0);
    case A::defaultManufacturingGridSetBit:
        return db->getDefaultManufacturingGrid(0);
    default:
        return static_cast<tgUInt4>(db->isGateGrounded(0));
    }
}

void setScalar(tgTechAttrLocal& a, tgUInt4 bit, tgUInt4 value, bool set)
{
    switch (bit) {
    case A::clearanceMeasureSetBit:
        a.setClearanceMeasure(value, set);
        break;
    case A::defaultManufacturingGridSetBit:
        a.setDefaultManufacturingGrid(value, set);
        break;
    default:
        a.setGateGrounded(static_cast<tgInt4>(value), set);
        break;
    }
}

// The units of a view type: DBU per user unit (types 0 and 9) or user
// units (1 and 10).
bool isDBU(tgUInt4 type) { return type == tgcSetDBUPerUUTechModType || type == tgcUnsetDBUPerUUTechModType; }

void setUnits(tgTechAttrLocal& a, bool dbu, tgUInt4 index, tgUInt4 value, bool set)
{
    if (dbu)
        a.setDBUPerUU(index, value, set);
    else
        a.setUserUnits(index, value, set);
}

tgTechModTypeEnum mod(tgUInt4 type) { return static_cast<tgTechModTypeEnum>(type); }

}  // namespace

bool tgTechData::isUndoEnabledProperly() const
{
    tgUndoMgr* mgr = getUndoMgr();
    return mgr && mgr->isUsable();
}

void tgTechData::saveUndo(tgUInt4 index, tgUInt4 type)
{
    tgUndoMgr* mgr = getUndoMgr();
    if (!mgr) {
        setUndoMgr(new tgUndoMgr(this));
        return;
    }
    tgUndoData* data = mgr->recordChange(index, tgUndoRec::noId, 0, static_cast<tgUInt2>(type));
    if (!data)
        return;
    if (const ScalarKind* k = scalarOf(type)) {
        if (type == k->setType) {
            const bool set = localAttrs->isSet(k->bit);
            data->addUInt4(set ? 1 : 0);
            if (set)
                data->addUInt4(presented(this, k->bit));
        } else {
            data->addUInt4(presented(this, k->bit));
        }
    } else if (type == tgcSetRefsTechModType || type == tgcUnsetRefsTechModType) {
        // In reference order, so that the undo brings the references back
        // in the order they had.
        tgTechHeaderTbl* tbl = getHeaderTbl(1);
        const tgTechHeaderDataArray& list = tbl->getOrderedList();
        data->addUInt4(list.getNumElements());
        for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
            data->addUInt4(tbl->getNameRef(list[k].index).getValue());
            data->addUInt4(tbl->isBound(list[k].index) ? 1 : 0);
        }
    } else if (type == tgcSetProcessFamilyTechModType || type == tgcUnsetProcessFamilyTechModType) {
        tgString family;
        const bool has = hasProcessFamily(0);
        if (has)
            getProcessFamily(family, 0);
        if (type == tgcSetProcessFamilyTechModType) {
            data->addUInt4(has ? 1 : 0);
            if (has)
                data->addString(family.getData());
        } else {
            data->addString(family.getData());
        }
    }
    mgr->validateUndoState();
}

void tgTechData::saveUndo(tgUInt4 index, tgUInt4 type, tgUInt4 argument)
{
    saveUndo(index, type);
    if (!isUndoEnabledProperly())
        return;
    tgUndoData* data = getUndoMgr()->getSaveStack()->getData();
    const bool dbu = isDBU(type);
    if (type == tgcSetDBUPerUUTechModType || type == tgcSetUserUnitsTechModType) {
        const bool set = dbu ? localAttrs->isDBUPerUUSet(argument) : localAttrs->isUserUnitsSet(argument);
        data->addUInt4(set ? 1 : 0);
        data->addUInt4(argument);
        if (set)
            data->addUInt4(dbu ? getDBUPerUU(argument, 0) : getUserUnits(argument, 0));
    } else if (type == tgcUnsetDBUPerUUTechModType || type == tgcUnsetUserUnitsTechModType) {
        data->addUInt4(argument);
        data->addUInt4(dbu ? getDBUPerUU(argument, 0) : getUserUnits(argument, 0));
    }
}

void tgTechData::saveUndo(tgUInt4 index, tgUInt4 type, tgUInt4 argument, const tgScalarName& name)
{
    saveUndo(index, type, argument);
    if (!isUndoEnabledProperly() || (type != tgcAddRefTechModType && type != tgcRemoveRefTechModType))
        return;
    tgUndoData* data = getUndoMgr()->getSaveStack()->getData();
    tgString text;
    name.get(tgNativeNS(), text);
    data->addString(text.getData());
    if (type == tgcRemoveRefTechModType) {
        // The position too: the reference comes back where it was.
        tgTechHeaderTbl* tbl = getHeaderTbl(0);
        const tgUInt4 i = tbl ? tbl->find(name) : tgNullIndex;
        data->addUInt4(i != tgNullIndex && tbl->isBound(i) ? 1 : 0);
        data->addUInt4(i != tgNullIndex ? tbl->getPosition(i) : tgNullIndex);
    }
}

void tgTechData::restoreUndo(tgUInt4, tgUInt4 type)
{
    tgUndoStack* s = getUndoMgr()->getRestoreStack();
    if (const ScalarKind* k = scalarOf(type)) {
        const bool set = type == k->unsetType || s->readUInt4() != 0;
        const tgUInt4 value = set ? s->readUInt4() : 0;
        tgTechChangeAttrs(this, mod(set ? k->setType : k->unsetType), tgNullIndex,
                          [&](tgTechAttrLocal& a) { setScalar(a, k->bit, value, set); });
        return;
    }
    switch (type) {
    case tgcSetDBUPerUUTechModType:
    case tgcSetUserUnitsTechModType:
    case tgcUnsetDBUPerUUTechModType:
    case tgcUnsetUserUnitsTechModType: {
        const bool dbu = isDBU(type);
        const bool wasUnset = type == tgcUnsetDBUPerUUTechModType || type == tgcUnsetUserUnitsTechModType;
        const bool set = wasUnset || s->readUInt4() != 0;
        const tgUInt4 index = s->readUInt4();
        const tgUInt4 value = set ? s->readUInt4() : 0;
        const tgUInt4 setType = dbu ? tgcSetDBUPerUUTechModType : tgcSetUserUnitsTechModType;
        const tgUInt4 unsetType = dbu ? tgcUnsetDBUPerUUTechModType : tgcUnsetUserUnitsTechModType;
        tgTechChangeAttrs(this, mod(set ? setType : unsetType), index,
                          [&](tgTechAttrLocal& a) { setUnits(a, dbu, index, value, set); });
        return;
    }
    case tgcSetProcessFamilyTechModType:
    case tgcUnsetProcessFamilyTechModType: {
        tgString text;
        if (type == tgcUnsetProcessFamilyTechModType || s->readUInt4() != 0)
            text = s->readString();
        tgTechChangeAttrs(this, tgcSetProcessFamilyTechModType, tgNullIndex,
                          [&](tgTechAttrLocal& a) { a.setProcessFamily(text); });
        return;
    }
    case tgcSetRefsTechModType:
    case tgcUnsetRefsTechModType: {
        const tgUInt4 n = s->readUInt4();
        if (n == 0) {
            unsetRefs();
        } else {
            tgArray<tgNameRef> names(n);
            tgArray<int> binds(n);
            for (tgUInt4 k = 0; k < n; k++) {
                names.append(tgNameRef(s->readUInt4()));
                binds.append(static_cast<int>(s->readUInt4()));
            }
            setRefs(names, binds);
        }
        tgTechConflictObserverMgr conflicts;
        checkConflicts(conflicts, 1, 0);
        return;
    }
    case tgcAddRefTechModType:
        removeRef(tgString(s->readString()));
        return;
    case tgcRemoveRefTechModType: {
        const tgScalarName name(tgNativeNS(), s->readString());
        const int bound = static_cast<int>(s->readUInt4());
        const tgUInt4 position = s->readUInt4();
        tgLibData* lib = tgLibData::find(name);
        if (!lib || !find(lib))
            return;
        addRef(name, bound, position);
        tgTechConflictObserverMgr conflicts;
        checkConflicts(conflicts, 1, 0);
        return;
    }
    default:
        return;
    }
}

void tgTechData::notifyStartUndoObservers()
{
    tgUndoObserver::notifyStartUndoObservers(this, tgTechUndoObservers::first());
}
void tgTechData::notifyEndUndoObservers()
{
    tgUndoObserver::notifyEndUndoObservers(this, tgTechUndoObservers::first());
}
void tgTechData::notifyStartRedoObservers()
{
    tgUndoObserver::notifyStartRedoObservers(this, tgTechUndoObservers::first());
}
void tgTechData::notifyEndRedoObservers()
{
    tgUndoObserver::notifyEndRedoObservers(this, tgTechUndoObservers::first());
}
void tgTechData::notifySetCpObservers(tgUInt4 cpId)
{
    tgUndoObserver::notifySetCpObservers(this, cpId, tgTechUndoObservers::first());
}
void tgTechData::notifyUnsetCpObservers()
{
    tgUndoObserver::notifyUnsetCpObservers(this, tgTechUndoObservers::first());
}
void tgTechData::notifyStackOverflowObservers()
{
    tgUndoObserver::notifyStackOverflowObservers(this, tgTechUndoObservers::first());
}

}  // namespace Tesselgrid_4
