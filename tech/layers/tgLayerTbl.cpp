#include "tgLayerTbl.h"

#include <vector>

#include "tgCollection.h"
#include "tgException.h"
#include "tgPhysicalLayerTbl.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgTechData.h"
#include "tgTechError.h"
#include "tgTechLayerHeaderTbl.h"
#include "tgUndoMgr.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

tgLayerTbl::tgLayerTbl(tgTechData* db)
    : tgNamedTechDataTbl(db, dataType, tgType(tgcPhysicalLayerType), tableID, names, cache, 7, 1, 3), names(db),
      cache(*this)
{
    names.setStringTbl(db->createStringTbl());
    addMemTbl(numbers, numberID, tgColumn::stored);
    addMemTbl(names, nameID, tgColumn::stored);
    addMemTbl(reserved, reservedID, tgColumn::stored);
    for (tgUInt4 k = 0; k < 4; k++)
        addMemTbl(densities[k], firstDensityID + k, tgColumn::stored);
    flagWords.defineFlags(subTypeFlagID, 0, 2);
}

tgLayerTbl::~tgLayerTbl() {}

tgDataTbl* tgLayerTbl::make(tgTechData* db, tgUInt4 slot, bool)
{
    tgLayerTbl* t = new tgLayerTbl(db);
    db->setDataTblPtr(slot, t);
    return t;
}

tgLayerTbl* tgLayerTbl::find(tgTechData* db) { return static_cast<tgLayerTbl*>(db->findDataTbl(dataType)); }

void tgLayerTbl::getName(tgUInt4 i, tgString& name) const
{
    name = getTechData()->createStringTbl()->getText(names.get(i));
}

tgPhysicalLayerTbl* tgLayerTbl::getPhysicalTbl()
{
    if (!getSubTbl(tgcPhysicalLayerSubType))
        makeSubTbl(tgcPhysicalLayerSubType);
    return static_cast<tgPhysicalLayerTbl*>(getSubTbl(tgcPhysicalLayerSubType));
}

void tgLayerTbl::makeSubTbl(tgUInt4 k)
{
    // Derived and sized layers are not held by this software: a file with
    // them is refused rather than read in part.
    if (k != tgcPhysicalLayerSubType) {
        tgString db;
        getTechData()->getDatabaseName(db);
        throw tgError(tgcCorruptedDatabase, "layer", db.getData(), "");
    }
    tgPhysicalLayerTbl* t = new tgPhysicalLayerTbl(getTechData());
    t->initTbl(this, k);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
}

void tgLayerTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        pageTbl->setSlot(i, isLive(i) ? static_cast<tgUInt1>(1 + getSubType(i)) : 0);
}

tgUInt8 tgLayerTbl::calcVMSize() const
{
    return tgNamedTechDataTbl::calcVMSize() + cache.calcVMSize() + sizeof(*this) - sizeof(tgNamedTechDataTbl);
}

void tgLayerTbl::postRead()
{
    tgNamedTechDataTbl::postRead();
    tgPhysicalLayerTbl* phys = static_cast<tgPhysicalLayerTbl*>(getSubTbl(tgcPhysicalLayerSubType));
    const tgStringTbl* strings = names.getStringTbl();
    std::vector<bool> used(phys ? phys->getNumUsed() : 0, false);
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (!isLive(i))
            continue;
        const tgUInt4 s = getSubIndexMemTbl().get(i);
        const tgUInt8 name = names.get(i);
        const bool ok = getSubType(i) == tgcPhysicalLayerSubType && phys && s < phys->getNumUsed() && !used[s] &&
                        phys->getLayerOf(s) == i && strings && strings->validateRef(name) &&
                        phys->hasValidExcluded(s, *strings);
        if (!ok) {
            tgString db;
            getTechData()->getDatabaseName(db);
            throw tgError(tgcCorruptedDatabase, "layer", db.getData(), "");
        }
        used[s] = true;
    }
}

// ---------------------------------------------------------------- creation and changes

tgUInt4 tgLayerTbl::preCreate(tgLayerSubTypeEnum subType, tgUInt4 number, tgStringRef name)
{
    const tgUInt4 i = alloc();
    numbers.set(i, number);
    reserved.set(i, 0);
    for (tgIndexMemTbl& d : densities)
        d.set(i, tgNullIndex);
    setFlags(i, static_cast<tgUInt2>((getFlags(i) & ~subTypeMask) | subType));
    setSlotBytes(i, static_cast<tgUInt1>(1 + subType));
    names.set(i, name.getValue());
    if (tgStringHashTbl* h = names.getHashTbl())
        h->add(i);
    return i;
}

void tgLayerTbl::postCreate(tgUInt4 i)
{
    tgNamedTechDataTbl::postCreate(i, 1);
    saveUndo(i, tgcCreateLayerModType);
    bindLayerHeaders(getNumber(i), i);
}

void tgLayerTbl::bindLayerHeaders(tgUInt4 number, tgUInt4 i)
{
    const tgTechDataArray users(getTechData()->getUsedInList().getTechDataList());
    for (tgUInt4 k = 0; k < users.getNumElements(); k++) {
        tgTechLayerHeaderTbl* h = tgTechLayerHeaderTbl::find(users[k]);
        const tgUInt4 row = h ? h->find(number) : tgNullIndex;
        if (row == tgNullIndex)
            continue;
        if (i == tgNullIndex)
            h->bind(row);
        else
            h->bind(row, i, this);
    }
}

void tgLayerTbl::unbindLayerHeaders(tgUInt4 i)
{
    // The technology's own headers too: none stays bound to a layer gone.
    const tgUInt4 number = getNumber(i);
    auto unbindIn = [&](tgTechData* tech) {
        tgTechLayerHeaderTbl* h = tgTechLayerHeaderTbl::find(tech);
        const tgUInt4 row = h ? h->find(number) : tgNullIndex;
        if (row != tgNullIndex && h->getBoundTbl(row) == this && h->getBoundRow(row) == i)
            h->unbind(row);
    };
    unbindIn(getTechData());
    const tgTechDataArray users(getTechData()->getUsedInList().getTechDataList());
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        unbindIn(users[k]);
}

void tgLayerTbl::preModify(tgUInt4 i, tgLayerModTypeEnum kind)
{
    saveUndo(i, kind);
    tgDataTbl::preModify(i);
}

void tgLayerTbl::postModify(tgUInt4 i, tgLayerModTypeEnum) { tgDataTbl::postModify(i); }

void tgLayerTbl::setNumber(tgUInt4 i, tgUInt4 number)
{
    preModify(i, tgcNumberLayerModType);
    unbindLayerHeaders(i);
    cache.removeFromCache(i);
    const tgUInt4 old = numbers.get(i);
    numbers.set(i, number);
    cache.addToCache(i);
    tgTechLayerHeaderTbl::updateNumber(getTechData(), old, number);
    bindLayerHeaders(number, i);
    postModify(i, tgcNumberLayerModType);
}

void tgLayerTbl::setName(tgUInt4 i, tgStringRef name)
{
    preModify(i, tgcNameLayerModType);
    cache.removeFromCache(i);
    tgStringHashTbl* h = names.getHashTbl();
    if (h)
        h->remove(i);
    names.set(i, name.getValue());
    if (h)
        h->add(i);
    cache.addToCache(i);
    postModify(i, tgcNameLayerModType);
}

bool tgLayerTbl::isReplaying() const
{
    const tgUndoMgr* mgr = getTechData()->getUndoMgr();
    return mgr && mgr->isInUndo();
}

void tgLayerTbl::setDensity(tgUInt4 i, tgUInt4 k, tgUInt4 value)
{
    const tgLayerModTypeEnum kind = static_cast<tgLayerModTypeEnum>(tgcPeakACCurrentDensityLayerModType + k);
    const tgUInt4 old = densities[k].get(i);
    preModify(i, kind);
    if (value != old) {
        densities[k].set(i, value);
        tgValueTbl* values = tgValueTbl::get(getTechData());
        if (value != tgNullIndex)
            values->takeOwnership(value, dataType, i);
        if (old != tgNullIndex) {
            values->releaseOwnership(old);
            if (!isReplaying()) {
                postModify(i, kind);
                values->destroy(old, 1);
                return;
            }
        }
    }
    postModify(i, kind);
}

void tgLayerTbl::destroyDensity(tgUInt4 i)
{
    tgValueTbl* values = nullptr;
    for (tgIndexMemTbl& d : densities) {
        const tgUInt4 v = d.get(i);
        if (v == tgNullIndex)
            continue;
        if (!values)
            values = tgValueTbl::get(getTechData());
        values->releaseOwnership(v);
        if (!isReplaying())
            values->destroy(v, 1);
    }
}

void tgLayerTbl::destroy(tgUInt4 i)
{
    const tgUInt4 number = getNumber(i);
    unbindLayerHeaders(i);
    tgNamedTechDataTbl::preDestroy(i, 1);
    saveUndo(i, tgcDestroyLayerModType);
    destroyDensity(i);
    if (getSubType(i) == tgcPhysicalLayerSubType)
        getPhysicalTbl()->destroy(i);
    if (tgStringHashTbl* h = names.getHashTbl())
        h->remove(i);
    free(i);
    bindLayerHeaders(number, tgNullIndex);
}

// ---------------------------------------------------------------- look-ups

tgStringRef tgLayerTbl::validateName(const tgString& name) const
{
    tgTechData* tech = getTechData();
    const tgTechDataArray& users = tech->getUsedInList().getTechDataList();
    if (users.getNumElements() == 0) {
        getLayerCacheTbl().validateNameInLocal(name);
    } else {
        const tgTechDataArray tops(users);
        for (tgUInt4 k = 0; k < tops.getNumElements(); k++) {
            if (tops[k]->getUsedInList().getTechDataList().getNumElements() != 0)
                continue;
            if (tgLayerTbl* t = static_cast<tgLayerTbl*>(tops[k]->getFirstTblInGraph(dataType)))
                t->getLayerCacheTbl().validateNameInLocal(name);
        }
    }
    return tech->createStringTbl()->add(name);
}

bool tgLayerTbl::validateNumber(tgUInt4 number) const
{
    tgTechData* tech = getTechData();
    const tgTechDataArray& users = tech->getUsedInList().getTechDataList();
    if (users.getNumElements() == 0)
        return getLayerCacheTbl().findNumber(number) == tgNullIndex;
    const tgTechDataArray tops(users);
    for (tgUInt4 k = 0; k < tops.getNumElements(); k++) {
        if (tops[k]->getUsedInList().getTechDataList().getNumElements() != 0)
            continue;
        if (tgLayerTbl* t = static_cast<tgLayerTbl*>(tops[k]->getFirstTblInGraph(dataType)))
            if (t->getLayerCacheTbl().findNumber(number) != tgNullIndex)
                return false;
    }
    return true;
}

void tgLayerTbl::findInCache(tgUInt4 number, tgUInt4& index, tgLayerTbl*& tbl, int& conflict)
{
    index = tgNullIndex;
    conflict = 0;
    if (!tbl)
        return;
    const tgLayerCacheTbl& c = tbl->getLayerCacheTbl();
    const tgUInt4 e = c.findNumber(number);
    if (e == tgNullIndex) {
        tbl = nullptr;
        return;
    }
    tbl = const_cast<tgLayerTbl*>(static_cast<const tgLayerTbl*>(c.getObjectTbl(e)));
    index = c.getObjectIndex(e);
    conflict = c.hasConflict(e) ? 1 : 0;
}

void tgLayerTbl::find(tgTechData* tech, tgUInt4 number, tgUInt4& index, tgLayerTbl*& tbl, int& conflict, int local)
{
    tgLayerTbl* own = local ? find(tech) : static_cast<tgLayerTbl*>(tech->getFirstTblInGraph(dataType));
    tbl = own;
    findInCache(number, index, tbl, conflict);
    if (local && tbl != own) {
        tbl = nullptr;
        index = tgNullIndex;
        conflict = 0;
    }
}

bool tgLayerTbl::hasConflict(tgTechData* tech, tgUInt4 number)
{
    tgLayerTbl* t = static_cast<tgLayerTbl*>(tech->getFirstTblInGraph(dataType));
    if (!t)
        return false;
    const tgLayerCacheTbl& c = t->getLayerCacheTbl();
    const tgUInt4 e = c.findNumber(number);
    return e != tgNullIndex && c.hasConflict(e);
}

bool tgLayerTbl::hasNameConflict(tgTechData* tech, const tgString& name)
{
    tgLayerTbl* t = static_cast<tgLayerTbl*>(tech->getFirstTblInGraph(dataType));
    return t && t->getLayerCacheTbl().hasConflict(name);
}

void tgLayerTbl::validateForTech(tgUInt4 i, tgTechData* tech)
{
    tgString name;
    getName(i, name);
    if (tech != getTechData() && !tech->getRefList().contains(getTechData()))
        throw tgTechError(tgcLayerNotInReferencedTech, name.getData());
    if (hasNameConflict(tech, name) || hasConflict(tech, getNumber(i)))
        throw tgTechError(tgcLayerConflictsInTech, name.getData());
}

bool tgLayerTbl::hasExcludedLayers()
{
    tgPhysicalLayerTbl* phys = static_cast<tgPhysicalLayerTbl*>(getSubTbl(tgcPhysicalLayerSubType));
    if (!phys)
        return false;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && getSubType(i) == tgcPhysicalLayerSubType && phys->hasExcludedLayers(i))
            return true;
    return false;
}

tgUInt4 tgLayerTbl::getManufacturingGridOf(tgTechData* tech, tgUInt4 number, int flags)
{
    tgUInt4 index = tgNullIndex;
    tgLayerTbl* tbl = nullptr;
    int conflict = 0;
    find(tech, number, index, tbl, conflict, flags & 1);
    if (!tbl || tbl->getSubType(index) != tgcPhysicalLayerSubType)
        return 0;
    const tgUInt4 grid = tbl->getPhysicalTbl()->getManufacturingGrid(index);
    return grid == tgNullIndex ? 0 : grid;
}

// ---------------------------------------------------------------- nearest layers by mask number

namespace {

bool isNearestWalk(const tgBaseIter& it) { return it.getFlags() >= tgLayerTbl::aboveIterKind; }

// The technology whose graph a nearest-layer walk goes through.
tgTechData* walkedTech(const tgBaseIter& it)
{
    if (it.getFlags() & tgTechDataTbl::localOnlyIterFlag)
        return static_cast<tgTechData*>(it.getCollTbl()->getDatabase());
    return static_cast<tgTechData*>(it.getSecondTbl()->getDatabase());
}

// The mask number of live physical layer i of t when it has the material,
// else nothing.
bool maskOf(tgLayerTbl* t, tgUInt4 i, tgUInt4 material, tgUInt4& mask)
{
    if (t->isDeleted(i) || t->getSubType(i) != tgcPhysicalLayerSubType)
        return false;
    tgPhysicalLayerTbl* phys = t->getPhysicalTbl();
    if (phys->getMaterial(i) != material)
        return false;
    mask = phys->getMaskNumber(i);
    return true;
}

}  // namespace

void tgLayerTbl::getIterFirst(tgBaseIter& it) const
{
    if (!isNearestWalk(it)) {
        tgTechDataTbl::getIterFirst(it);
        return;
    }
    it.setPosition(tgNullIndex);
    const bool above = (it.getFlags() & ~localOnlyIterFlag) == aboveIterKind;
    const bool local = it.getFlags() & localOnlyIterFlag;
    tgLayerTbl* self = const_cast<tgLayerTbl*>(this);
    const tgUInt4 start = it.getOwnerIndex();
    const tgUInt4 s = getSubType(start) == tgcPhysicalLayerSubType ? self->getPhysicalTbl()->getMaskNumber(start)
                                                                     : tgNullIndex;
    tgUInt4 best = above ? tgNullIndex : 0;
    tgTechData* tech = walkedTech(it);
    const tgTechDataArray& list = tech->getRefList().getTechDataList();
    tgUInt4 pos = tgNullIndex;
    for (tgDataTbl* d = tech->getNextTblInGraph(list, pos, dataType); d;
         d = local ? nullptr : tech->getNextTblInGraph(list, pos, dataType)) {
        tgLayerTbl* t = static_cast<tgLayerTbl*>(d);
        for (tgUInt4 i = 0; i < t->getNumUsed(); i++) {
            tgUInt4 m = 0;
            if (!maskOf(t, i, it.getExtra(), m))
                continue;
            if (above ? (s < m && m < best) : (best < m && m < s)) {
                best = m;
                it.setPosition(i);
                it.setCurrentTbl(t);
                it.setCursor(pos);
            }
        }
    }
}

void tgLayerTbl::getIterNext(tgBaseIter& it) const
{
    if (!isNearestWalk(it)) {
        tgTechDataTbl::getIterNext(it);
        return;
    }
    tgLayerTbl* self = const_cast<tgLayerTbl*>(this);
    tgUInt4 best = 0;
    // A walk whose current layer went meanwhile ends.
    if (it.getPosition() == tgNullIndex || !maskOf(self, it.getPosition(), it.getExtra(), best)) {
        it.setPosition(tgNullIndex);
        return;
    }
    tgTechData* tech = walkedTech(it);
    const tgTechDataArray& list = tech->getRefList().getTechDataList();
    tgUInt4 pos = it.getCursor();
    tgUInt4 from = it.getPosition() + 1;
    for (tgLayerTbl* t = self; t;) {
        for (tgUInt4 i = from; i < t->getNumUsed(); i++) {
            tgUInt4 m = 0;
            if (maskOf(t, i, it.getExtra(), m) && m == best) {
                it.setPosition(i);
                it.setCurrentTbl(t);
                it.setCursor(pos);
                return;
            }
        }
        if (it.getFlags() & localOnlyIterFlag)
            break;
        t = static_cast<tgLayerTbl*>(tech->getNextTblInGraph(list, pos, dataType));
        from = 0;
    }
    it.setPosition(tgNullIndex);
}

// ---------------------------------------------------------------- undo

void tgLayerTbl::saveUndo(tgUInt4 i, tgUInt4 kind)
{
    tgTechData* db = getTechData();
    tgUndoMgr* mgr = db->getUndoMgr();
    if (!mgr) {
        db->setUndoMgr(new tgUndoMgr(db));
        return;
    }
    tgUndoData* data = mgr->recordChange(i, getUndoNumber(), 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    switch (kind) {
    case tgcCreateLayerModType:
        break;
    case tgcDestroyLayerModType:
        data->addUInt4(getFlags(i));
        if (getSubType(i) == tgcPhysicalLayerSubType)
            getPhysicalTbl()->saveUndo(i, kind, data);
        break;
    case tgcNumberLayerModType:
        data->addUInt4(getNumber(i));
        break;
    case tgcNameLayerModType:
        data->addUInt8(names.get(i));
        break;
    case tgcPeakACCurrentDensityLayerModType:
    case tgcAvgACCurrentDensityLayerModType:
    case tgcRmsACCurrentDensityLayerModType:
    case tgcAvgDCCurrentDensityLayerModType:
        data->addUInt4(densities[kind - tgcPeakACCurrentDensityLayerModType].get(i));
        break;
    default:
        if (getSubType(i) == tgcPhysicalLayerSubType)
            getPhysicalTbl()->saveUndo(i, kind, data);
        break;
    }
    mgr->validateUndoState();
}

void tgLayerTbl::saveUndoData(tgUInt4 i, tgUndoData* data) const
{
    data->addUInt4(getNumber(i));
    data->addUInt8(names.get(i));
    for (const tgIndexMemTbl& d : densities)
        data->addUInt4(d.get(i));
}

tgUInt4 tgLayerTbl::preCreateForUndo(tgLayerSubTypeEnum subType, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    const tgUInt4 number = s->readUInt4();
    const tgUInt8 name = s->readUInt8();
    tgUInt4 values[numDensities];
    for (tgUInt4& v : values)
        v = s->readUInt4();
    const tgUInt4 i = preCreate(subType, number, tgStringRef(name));
    // The values came back before the layer (their destruction was
    // recorded after the layer's).
    for (tgUInt4 k = 0; k < numDensities; k++) {
        densities[k].set(i, values[k]);
        if (values[k] != tgNullIndex)
            tgValueTbl::get(getTechData())->takeOwnership(values[k], dataType, i);
    }
    return i;
}

void tgLayerTbl::restoreUndo(tgUInt4 i, tgUInt4 kind, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (kind) {
    case tgcCreateLayerModType:
        destroy(i);
        break;
    case tgcDestroyLayerModType: {
        const tgUInt4 flags = s->readUInt4();
        if ((flags & subTypeMask) == tgcPhysicalLayerSubType)
            getPhysicalTbl()->restoreUndo(i, kind, mgr);
        break;
    }
    case tgcNumberLayerModType:
        setNumber(i, s->readUInt4());
        break;
    case tgcNameLayerModType:
        setName(i, tgStringRef(s->readUInt8()));
        break;
    case tgcPeakACCurrentDensityLayerModType:
    case tgcAvgACCurrentDensityLayerModType:
    case tgcRmsACCurrentDensityLayerModType:
    case tgcAvgDCCurrentDensityLayerModType:
        setDensity(i, kind - tgcPeakACCurrentDensityLayerModType, s->readUInt4());
        break;
    default:
        if (isLive(i) && getSubType(i) == tgcPhysicalLayerSubType)
            getPhysicalTbl()->restoreUndo(i, kind, mgr);
        break;
    }
}

}  // namespace Tesselgrid_4
