#include "tgAppPointerTbl.h"

#include "tgAppDataTbl.h"
#include "tgAvatarRefTbl.h"
#include "tgAvatarTbl.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgPackedTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- intra-pointers

tgAppIntraPointerTbl::~tgAppIntraPointerTbl() {}

tgAppDataTbl* tgAppIntraPointerTbl::getAppDataTbl() const
{
    return static_cast<tgAppDataTbl*>(getSparseDataTbl());
}

void tgAppIntraPointerTbl::set(tgUInt4 object, tgUInt4 target)
{
    if (target == tgNullIndex) {
        destroy(object);
        return;
    }
    tgAppDataTbl* appData = getAppDataTbl();
    const tgDataTbl* owner = getParent();
    const tgUInt4 own = appData ? appData->getOwnNumber() : tgNullIndex;
    const tgUInt4 old = get(object);
    if (old != tgNullIndex && appData && owner && owner->isLive(old)) {
        appData->removeBackPointer(old, object, own);
    }
    storeValue(object, target);
    if (appData) {
        appData->addBackPointer(target, object, own);
    }
}

void tgAppIntraPointerTbl::destroy(tgUInt4 object)
{
    if (!holdsData()) {
        return;
    }
    tgAppDataTbl* appData = getAppDataTbl();
    const tgDataTbl* owner = getParent();
    const tgUInt4 old = get(object);
    if (old != tgNullIndex && appData && owner && owner->isLive(old)) {
        appData->removeBackPointer(old, object, appData->getOwnNumber());
    }
    tgSparseIndexBaseMemTbl::destroy(object);
}

void tgAppIntraPointerTbl::postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map)
{
    tgSparseMemTbl::postDefragment(tableNumber, map);
    const tgAppDataTbl* appData = getAppDataTbl();
    if (!holdsData() || !appData || tableNumber != appData->getOwnNumber()) {
        return;
    }
    const tgUInt4 n = isDense() ? values.size() : count;
    for (tgUInt4 s = 0; s < n; s++) {
        const tgUInt4 t = values.get(s);
        if (t != tgNullIndex && (isDense() || getSlotOwner(s) != tgNullIndex)) {
            values.put(s, map[t]);
        }
    }
}

void tgAppIntraPointerTbl::restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr)
{
    if (operation == moveOperation) {
        tgSparseIndexBaseMemTbl::restoreUndo(object, operation, mgr);
        return;
    }
    const tgUInt4 target = mgr->getRestoreStack()->readUInt4();
    saveUndo(object, operation);
    // Through set, so that the target's list names the pointer again; a
    // target that is no live object any more is not pointed at.
    const tgDataTbl* owner = getParent();
    if (target != tgNullIndex && owner && owner->isLive(target)) {
        set(object, target);
    } else {
        destroy(object);
    }
}

void tgAppIntraPointerTbl::unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl&,
                                  tgUInt8& position)
{
    const tgUInt4 target = values.unpack(data, position);
    const tgDataTbl* owner = getParent();
    if (target != tgNullIndex && owner && owner->isLive(target)) {
        set(object, target);
    }
}

// ---------------------------------------------------------------- inter-pointers

tgAppInterPointerTbl::~tgAppInterPointerTbl() {}

tgAppDataTbl* tgAppInterPointerTbl::getAppDataTbl() const
{
    return static_cast<tgAppDataTbl*>(getSparseDataTbl());
}

bool tgAppInterPointerTbl::get(tgUInt4 object, tgUInt4& target, tgUInt4& targetTbl, tgDomain& domain) const
{
    const tgUInt4 s = findSparseIndex(object);
    if (s == tgNullIndex || s >= targets.getSize() || targets.get(s) == tgNullIndex) {
        return false;
    }
    target = targets.get(s);
    targetTbl = targetTbls.get(s);
    domain = tgDomain(static_cast<tgDomainEnum>(domains.get(s) & 3u));
    return true;
}

tgUInt4 tgAppInterPointerTbl::getTarget(tgUInt4 object) const
{
    const tgUInt4 s = findSparseIndex(object);
    return s == tgNullIndex || s >= targets.getSize() ? tgNullIndex : targets.get(s);
}

void tgAppInterPointerTbl::dropReference(tgUInt4 object, tgUInt4 s)
{
    const tgUInt4 t = targets.get(s);
    if (t == tgNullIndex) {
        return;
    }
    tgAppDataTbl* appData = getAppDataTbl();
    if (!appData) {
        return;
    }
    tgAppDataTbl* targetData = appData->getOtherAppDataTbl(targetTbls.get(s), 0);
    const tgDataTbl* tt = targetData ? targetData->getOwnerTbl() : nullptr;
    if (tt && tt->isLive(t)) {
        targetData->removeBackPointer(t, object, appData->getOwnNumber());
    }
}

void tgAppInterPointerTbl::set(tgUInt4 object, tgUInt4 target, tgUInt4 targetTbl, tgDomain domain)
{
    if (target == tgNullIndex) {
        destroy(object);
        return;
    }
    tgAppDataTbl* appData = getAppDataTbl();
    tgUInt4 s = findSparseIndex(object);
    if (s != tgNullIndex && s < targets.getSize()) {
        dropReference(object, s);
    } else {
        s = getSparseIndex(object);
        if (s >= targets.getSize()) {
            resizeData(s + 1);
        }
    }
    if (isDense() && targets.get(s) == tgNullIndex) {
        count++;
    }
    targets.set(s, target);
    targetTbls.set(s, targetTbl);
    domains.set(s, static_cast<tgUInt4>(static_cast<tgDomainEnum>(domain)));
    if (appData) {
        if (tgAppDataTbl* targetData = appData->getOtherAppDataTbl(targetTbl, 1)) {
            targetData->addBackPointer(target, object, appData->getOwnNumber());
        }
    }
}

void tgAppInterPointerTbl::destroy(tgUInt4 object)
{
    if (!holdsData()) {
        return;
    }
    const tgUInt4 s = findSparseIndex(object);
    if (s == tgNullIndex || s >= targets.getSize()) {
        return;
    }
    dropReference(object, s);
    tgSparseMemTbl::destroy(object);
    // A dense slot stays the object's; a sparse one goes to the free list:
    // either way it holds no pointer any more.
    targets.set(s, tgNullIndex);
}

bool tgAppInterPointerTbl::hasDefaultValue(tgUInt4 slot) const
{
    return slot >= targets.getSize() || targets.get(slot) == tgNullIndex;
}

void tgAppInterPointerTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    if (from >= targets.getSize() || to >= targets.getSize()) {
        return;
    }
    targets.set(to, targets.get(from));
    targetTbls.set(to, targetTbls.get(from));
    domains.set(to, domains.get(from));
    targets.set(from, tgNullIndex);
}

void tgAppInterPointerTbl::resizeData(tgUInt4 n)
{
    // Cells added by growth read as none.
    targets.resize(n);
    targetTbls.resize(n);
    domains.resize(n);
}

void tgAppInterPointerTbl::convert()
{
    // The cells are copied out first: the change of form rebuilds the
    // columns. Dense cells are indexed by object, sparse ones by slot.
    const tgUInt4 used = isDense() ? getParentCount() : count;
    const tgUInt4 n = used < targets.getSize() ? used : targets.getSize();
    tgGenericIndexTbl<unsigned int> t, tt, d;
    t.resize(n);
    tt.resize(n);
    d.resize(n);
    for (tgUInt4 i = 0; i < n; i++) {
        t.set(i, targets.get(i));
        tt.set(i, targetTbls.get(i));
        d.set(i, domains.get(i));
    }
    auto put = [&](tgUInt4 at, tgUInt4 from) {
        targets.set(at, t.get(from));
        targetTbls.set(at, tt.get(from));
        domains.set(at, d.get(from));
    };
    if (isDense()) {
        beginDenseToSparse();
        for (tgUInt4 o = 0; o < n; o++) {
            if (t.get(o) == tgNullIndex) {
                continue;
            }
            const tgUInt4 s = getSparseIndex(o);
            if (s >= targets.getSize()) {
                resizeData(s + 1);
            }
            put(s, o);
        }
        return;
    }
    beginSparseToDense();
    const tgUInt4 moved = drainEntries([&](tgUInt4 o, tgUInt4 s) {
        if (o < targets.getSize() && s < n) {
            put(o, s);
        }
    });
    endSparseToDense(moved);
}

void tgAppInterPointerTbl::postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map)
{
    tgSparseMemTbl::postDefragment(tableNumber, map);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = isDense() ? targets.getSize() : count;
    for (tgUInt4 s = 0; s < n && s < targets.getSize(); s++) {
        const tgUInt4 t = targets.get(s);
        if (t != tgNullIndex && targetTbls.get(s) == tableNumber && (isDense() || getSlotOwner(s) != tgNullIndex)) {
            targets.set(s, map[t]);
        }
    }
}

void tgAppInterPointerTbl::remapObjectDataTypes(const tgUInt4* map)
{
    tgSparseMemTbl::remapObjectDataTypes(map);
    if (!holdsData()) {
        return;
    }
    const tgUInt4 n = isDense() ? targets.getSize() : count;
    for (tgUInt4 s = 0; s < n && s < targets.getSize(); s++) {
        if (targets.get(s) != tgNullIndex && targetTbls.get(s) != tgNullIndex) {
            targetTbls.set(s, map[targetTbls.get(s)]);
        }
    }
}

void tgAppInterPointerTbl::saveUndo(tgUInt4 object, tgUInt4 operation)
{
    tgUndoMgr* mgr = nullptr;
    tgUndoData* data = startUndo(object, operation, mgr);
    if (!data) {
        return;
    }
    tgUInt4 target, tt;
    tgDomain d;
    if (get(object, target, tt, d)) {
        data->addUInt4(3);
        data->addUInt4(target);
        data->addUInt4(tt);
        data->addUInt4(static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)));
    } else {
        data->addUInt4(1);
        data->addUInt4(tgNullIndex);
    }
    mgr->validateUndoState();
}

void tgAppInterPointerTbl::restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr)
{
    tgUndoStack& stack = *mgr->getRestoreStack();
    const tgUInt4 n = stack.readUInt4();
    tgUInt4 target = tgNullIndex, tt = tgNullIndex, d = 0;
    if (n == 3) {
        target = stack.readUInt4();
        tt = stack.readUInt4();
        d = stack.readUInt4();
    } else {
        stack.readUInt4();
    }
    saveUndo(object, operation);
    tgAppDataTbl* appData = getAppDataTbl();
    tgDataTbl* targetTbl = nullptr;
    if (appData && n == 3) {
        tgDatabase* db = appData->getDatabase();
        targetTbl = db && tt < db->getNumSlots() ? db->findDataTbl(tt) : nullptr;
    }
    // Through set, which records the reference on the target; a target
    // that is no live object any more is not pointed at.
    if (n == 3 && targetTbl && targetTbl->isLive(target)) {
        set(object, target, tt, tgDomain(static_cast<tgDomainEnum>(d & 3u)));
    } else {
        destroy(object);
    }
}

void tgAppInterPointerTbl::pack(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl& avatars)
{
    tgUInt4 target = tgNullIndex, tt = tgNullIndex;
    tgDomain d(tgcNoDomain);
    if (!get(object, target, tt, d)) {
        target = tgNullIndex;
        tt = tgNullIndex;
        d = tgDomain(tgcNoDomain);
    }
    packed.addUInt4(avatars.find(tt, target, d));
}

void tgAppInterPointerTbl::unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl& avatars,
                                  tgUInt8& position)
{
    if (position > data.getDataSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    tgUInt4 ref = 0;
    position += data.readPackedUInt4(data.getData() + position, ref, data.getDataSize() - position);
    if (ref == tgNullIndex || ref >= avatars.getNumUsed()) {
        return;
    }
    const tgUInt4 tt = avatars.getObjectDataType(ref);
    const tgUInt4 target = avatars.getObjectIndex(ref);
    const tgUInt4 generation = avatars.getGeneration(ref);
    const tgDomain d(static_cast<tgDomainEnum>(avatars.getDomain(ref) & 3u));
    tgAppDataTbl* appData = getAppDataTbl();
    tgDatabase* db = appData ? appData->getDatabase() : nullptr;
    tgDataTbl* t = db && tt < db->getNumSlots() ? db->findDataTbl(tt) : nullptr;
    // A target destroyed or reused since packing is not pointed at.
    if (!t || !t->isLive(target) || !(t->getFlags(target) & tgDataTbl::watchedFlag) ||
        tgAvatarTbl::watch(t, target) != generation) {
        return;
    }
    set(object, target, tt, d);
}

tgUInt8 tgAppInterPointerTbl::calcVMSize() const
{
    return tgSparseMemTbl::calcVMSize() + repairStates.calcVMSize();
}

void tgAppInterPointerTbl::writeValues(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    if (n > targets.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    targets.write(loc, n);
    targetTbls.write(loc, n);
    domains.write(loc, n);
}

void tgAppInterPointerTbl::readValues(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    if (n > targets.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    const tgUInt4 room = targets.getSize();
    targets.read(loc, n);
    targetTbls.read(loc, n);
    domains.read(loc, n);
    if (targets.getSize() < room) {
        resizeData(room);
    }
    for (tgUInt4 s = n; s < targets.getSize(); s++) {
        targets.set(s, tgNullIndex);
    }
}

tgUInt8 tgAppInterPointerTbl::calcValuesDiskSize(tgUInt4 n) const
{
    return targets.calcDiskSize(n) + targetTbls.calcDiskSize(n) + domains.calcDiskSize(n);
}

tgUInt8 tgAppInterPointerTbl::calcValuesVMSize() const
{
    return targets.calcVMSize() + targetTbls.calcVMSize() + domains.calcVMSize();
}

// ---------------------------------------------------------------- repair states

void tgAppInterPointerTbl::setRepairState(tgUInt4 object, tgUInt4 st)
{
    if (!hasRepairStates()) {
        // New cells read as dirty.
        repairStates.resize(0);
        repairStates.resize(targets.getSize());
    }
    const tgUInt4 s = getSparseIndex(object);
    if (s >= targets.getSize()) {
        resizeData(s + 1);
        repairStates.resize(targets.getSize());
    }
    repairStates.set(s, st);
}

bool tgAppInterPointerTbl::isClean(tgUInt4 object) const
{
    if (!hasRepairStates()) {
        return false;
    }
    const tgUInt4 s = findSparseIndex(object);
    return !holdsData() || s == tgNullIndex || repairStates.get(s) == clean;
}

bool tgAppInterPointerTbl::isRepaired(tgUInt4 object) const
{
    if (!hasRepairStates() || !holdsData()) {
        return false;
    }
    const tgUInt4 s = findSparseIndex(object);
    return s != tgNullIndex && repairStates.get(s) == repaired;
}

bool tgAppInterPointerTbl::isDirty(tgUInt4 object) const
{
    if (!hasRepairStates()) {
        return true;
    }
    const tgUInt4 s = findSparseIndex(object);
    return holdsData() && s != tgNullIndex && repairStates.get(s) == dirty;
}

void tgAppInterPointerTbl::repairToDtIndex(tgUInt4 object, tgUInt4 tableNumber)
{
    const tgUInt4 s = getSparseIndex(object);
    if (s >= targets.getSize()) {
        resizeData(s + 1);
    }
    targetTbls.set(s, tableNumber);
    setRepaired(object);
}

}  // namespace Tesselgrid_4
