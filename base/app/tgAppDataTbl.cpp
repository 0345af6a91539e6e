#include "tgAppDataTbl.h"

#include <vector>

#include "tgAppDataDefs.h"
#include "tgAppObject.h"
#include "tgAppPointerTbl.h"
#include "tgAvatarRefTbl.h"
#include "tgAvatarTbl.h"
#include "tgDiskTOC.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemoryAccessor.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgLongPackedData.h"
#include "tgObject.h"
#include "tgPackedTbl.h"
#include "tgSession.h"
#include "tgSparseBitTbl.h"
#include "tgSparseByteTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseVarArrayTbl.h"
#include "tgSparseVarTbl.h"
#include "tgStringTbl.h"
#include "tgThreadUseModel.h"

namespace Tesselgrid_4 {

namespace {

bool isMultipleWriters()
{
    return tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel;
}

tgUInt4 slotKind(tgUInt4 row)
{
    tgAppDataDefInfo info;
    return row != tgNullIndex && tgAppDataDefs::getInfo(row, info) ? info.kind : tgNullIndex;
}

}  // namespace

tgSparseDataTbl* tgAppDataTbl::make(tgDataTbl* owner)
{
    tgSessionData::get();
    tgAppDataTbl* t = new tgAppDataTbl(owner);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    t->setSize(owner->getSize());
    return t;
}

void tgAppDataTbl::postRead(tgDataTbl* owner)
{
    if (hasInterPointerAppDef())
        validateMetadata(owner);
}

tgAppDataTbl::tgAppDataTbl(tgDataTbl* owner) : tgSparseDataTbl(owner, 1), refTbl(nullptr)
{
    if (tgDatabase* db = getDatabase()) {
        db->registerStringAccessor(this);
    }
    tgSparseDataTbl::addMemTbl(firstRefTbl, firstRefID, firstRefSlot, 1);
}

tgAppDataTbl::~tgAppDataTbl()
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        deleteSlotTbl(s);
    }
    delete refTbl;
    if (tgDatabase* db = getDatabase()) {
        db->unregisterAccessor(this);
        dropRefIndex(db);
    }
    // The embedded first-reference table goes with this object; the slot
    // array must not name it while the base tables are torn down.
    memTbls[firstRefSlot] = nullptr;
}

void tgAppDataTbl::dropRefIndex(tgDatabase* db)
{
    // The index names reference entries of this table's lists and of its
    // objects as sources: kept, it would hand out entries of tables read
    // later in their place. It is only an index; long lists are indexed
    // again when next walked.
    if (db->getAppRefMap()) {
        db->destroyAppRefMap();
    }
}

void tgAppDataTbl::clear()
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        const tgUInt4 row = getDefRow(s);
        if (getSparseMemTbl(s) && row != tgNullIndex) {
            defMap.setMemTblIndex(row, tgNullIndex);
        }
        deleteSlotTbl(s);
    }
    deleteRefTbl();
    if (tgDatabase* db = getDatabase()) {
        dropRefIndex(db);
    }
    tgSparseDataTbl::clear();
}

tgDatabase* tgAppDataTbl::getDatabase() const
{
    return getOwnerTbl() ? getOwnerTbl()->getDatabase() : nullptr;
}

tgUInt4 tgAppDataTbl::getOwnNumber() const
{
    tgDataTbl* owner = getOwnerTbl();
    if (!owner) {
        return tgNullIndex;
    }
    const tgUInt4 dt = owner->getDataType();
    tgDatabase* db = owner->getDatabase();
    if (dt == tgNullIndex) {
        return db ? db->getDatabaseTblSlot() : tgNullIndex;
    }
    if (dt == 0xFFFFFFFEu && db) {
        // Tables of application objects are numbered by their slot.
        for (tgUInt4 s = 0; s < db->getNumSlots(); s++) {
            if (db->getDataTbl(s) == owner) {
                return s;
            }
        }
        return tgNullIndex;
    }
    return dt;
}

tgAppDataTbl* tgAppDataTbl::getOtherAppDataTbl(tgUInt4 tableNumber, int create) const
{
    tgDatabase* db = getDatabase();
    if (!db || tableNumber >= db->getNumSlots()) {
        return nullptr;
    }
    tgDataTbl* t = db->findDataTbl(tableNumber);
    if (!t) {
        return nullptr;
    }
    return create ? t->createAppDataTbl() : t->getAppDataTbl();
}

// ---------------------------------------------------------------- value tables

void tgAppDataTbl::deleteValueTbl(tgSparseMemTbl* t) const
{
    // A string table registers itself with the database while a file is
    // read and does not withdraw on its own.
    if (tgSparseStringTbl* st = dynamic_cast<tgSparseStringTbl*>(t)) {
        if (tgDatabase* db = getDatabase()) {
            db->unregisterAccessor(st);
        }
    }
    delete t;
}

void tgAppDataTbl::deleteSlotTbl(tgUInt4 slot)
{
    tgSparseMemTbl* t = getSparseMemTbl(slot);
    if (!t) {
        return;
    }
    memTbls[slot] = nullptr;
    deleteValueTbl(t);
}

tgSparseMemTbl* tgAppDataTbl::allocMemTbl(tgUInt4 defRow)
{
    tgAppDataDefInfo info;
    if (!tgAppDataDefs::getInfo(defRow, info)) {
        return nullptr;
    }
    tgAppDataDefault def;
    tgAppDataDefs::getDefault(defRow, info.kind, def);
    tgSparseMemTbl* t = nullptr;
    switch (info.kind) {
    case tgcIntAppDefKind:
        t = new tgSparseIndexTbl(tgUInt4(def.intValue));
        break;
    case tgcFloatAppDefKind:
        t = new tgSparseVarTbl<float>(def.floatValue);
        break;
    case tgcStringAppDefKind: {
        tgDatabase* db = getDatabase();
        if (!db) {
            tgStringTbl::throwError(222);
        }
        t = new tgSparseStringTbl(db->createStringTbl()->add(def.text), db);
        break;
    }
    case tgcIntraPointerAppDefKind:
        t = new tgAppIntraPointerTbl;
        break;
    case tgcInterPointerAppDefKind:
        t = new tgAppInterPointerTbl;
        break;
    case tgcDataAppDefKind:
        // Records of no bytes hold nothing but the default.
        if (def.size == 0 || !def.bytes) {
            return nullptr;
        }
        t = new tgSparseByteTbl(def.size, def.bytes);
        break;
    case tgcVarDataAppDefKind:
        t = new tgSparseVarArrayTbl<unsigned char>(def.size, def.bytes);
        break;
    case tgcTimeAppDefKind:
        t = new tgSparseVarTbl<unsigned long long>(def.timeValue);
        break;
    case tgcDoubleAppDefKind:
        t = new tgSparseVarTbl<double>(def.doubleValue);
        break;
    case tgcVoidPointerAppDefKind:
        t = new tgSparseVarTbl<unsigned long long>(0);
        break;
    case tgcBooleanAppDefKind:
        t = new tgSparseBitTbl(def.bit ? 1 : 0);
        break;
    default:
        return nullptr;
    }
    if (isMultipleWriters()) {
        t->initDynamicData();
    }
    return t;
}

tgSparseMemTbl* tgAppDataTbl::addMemTbl(tgUInt4 defRow)
{
    tgAppDataDefInfo info;
    if (!tgAppDataDefs::getInfo(defRow, info)) {
        return nullptr;
    }
    tgDatabase* db = getDatabase();
    if (!db) {
        tgStringTbl::throwError(222);
    }
    tgString name;
    tgAppDataDefs::getName(defRow, name);
    const tgUInt8 nameRef = db->createStringTbl()->add(name);
    tgSparseMemTbl* t = allocMemTbl(defRow);
    if (!t) {
        return nullptr;
    }
    const tgUInt4 slot = numMemTbls;
    if (slot > maxMemberKey) {
        deleteValueTbl(t);
        throw tgError(tgcInternalError, "slot <= tgSparseDataTbl::maxMemberKey", __FILE__, __LINE__);
    }
    try {
        if (numMemTbls == memTblCapacity) {
            resizeMemTbls(numMemTbls + 9);
        }
        defMap.setMemTblIndex(defRow, slot);
        tgSparseDataTbl::addMemTbl(*t, nameKeyBit | nameRef, slot, info.persistent ? 1 : 0);
    } catch (...) {
        deleteValueTbl(t);
        throw;
    }
    return t;
}

tgUInt4 tgAppDataTbl::getSlot(tgUInt4 defRow) const
{
    tgAppDataDefInfo info;
    if (!tgAppDataDefs::getInfo(defRow, info)) {
        return tgNullIndex;
    }
    const tgUInt4 slot = defMap.getSlotOfMapIndex(info.mapIndex);
    // Definitions of other data types share map indexes with this table's.
    if (slot == tgNullIndex || defMap.getDefRow(slot) != defRow || !getSparseMemTbl(slot)) {
        return tgNullIndex;
    }
    return slot;
}

tgSparseMemTbl* tgAppDataTbl::getMemTbl(tgUInt4 defRow) const
{
    const tgUInt4 slot = getSlot(defRow);
    return slot == tgNullIndex ? nullptr : getSparseMemTbl(slot);
}

void tgAppDataTbl::removeMemTbl(tgUInt4 defRow)
{
    const tgUInt4 slot = getSlot(defRow);
    if (slot == tgNullIndex) {
        return;
    }
    tgSparseMemTbl* t = getSparseMemTbl(slot);
    if (t->holdsData()) {
        const tgUInt4 n = getOwnerTbl() ? getOwnerTbl()->getNumUsed() : 1;
        for (tgUInt4 i = 0; i < n; i++) {
            if (slotHoldsValue(slot, i)) {
                t->destroy(i);
            }
        }
    }
    deleteSlotTbl(slot);
    defMap.setMemTblIndex(defRow, tgNullIndex);
}

// ---------------------------------------------------------------- questions

bool tgAppDataTbl::slotHoldsValue(tgUInt4 slot, tgUInt4 object) const
{
    const tgSparseMemTbl* t = getSparseMemTbl(slot);
    if (!t || !t->holdsData()) {
        return false;
    }
    const tgUInt4 s = t->findSparseIndex(object);
    return s != tgNullIndex && !t->hasDefaultValue(s);
}

bool tgAppDataTbl::slotMatchesDomain(tgUInt4 slot, tgDomain domain) const
{
    tgAppDataDefInfo info;
    const tgUInt4 row = getDefRow(slot);
    if (row == tgNullIndex || !tgAppDataDefs::getInfo(row, info)) {
        return false;
    }
    return info.domain == domain || info.domain == tgDomain(tgcNoDomain);
}

bool tgAppDataTbl::hasAppDef(tgUInt4 object, tgDomain domain) const
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (slotHoldsValue(s, object) && slotMatchesDomain(s, domain)) {
            return true;
        }
    }
    return false;
}

tgUInt4 tgAppDataTbl::getNumAppDefs(tgUInt4 object, tgDomain domain) const
{
    tgUInt4 n = 0;
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (slotHoldsValue(s, object) && slotMatchesDomain(s, domain)) {
            n++;
        }
    }
    return n;
}

bool tgAppDataTbl::hasInterPointerAppDef() const
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (dynamic_cast<const tgAppInterPointerTbl*>(getSparseMemTbl(s))) {
            return true;
        }
    }
    return false;
}

bool tgAppDataTbl::hasValues(tgUInt4 defRow) const
{
    const tgUInt4 slot = getSlot(defRow);
    if (slot == tgNullIndex || !getSparseMemTbl(slot)->holdsData()) {
        return false;
    }
    const tgDataTbl* owner = getOwnerTbl();
    const tgUInt4 n = owner ? owner->getNumUsed() : 1;
    for (tgUInt4 i = 0; i < n; i++) {
        if ((!owner || !owner->isDeleted(i)) && slotHoldsValue(slot, i)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- changes

void tgAppDataTbl::destroy(tgUInt4 object, tgDomain domain)
{
    if (refTbl) {
        destroyRefs(object, domain);
    }
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (slotHoldsValue(s, object) && slotMatchesDomain(s, domain)) {
            tgSparseMemTbl* t = getSparseMemTbl(s);
            t->saveUndo(object, 1);
            t->destroy(object);
        }
    }
}

void tgAppDataTbl::unlink(tgUInt4 object)
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (slotHoldsValue(s, object)) {
            getSparseMemTbl(s)->destroy(object);
        }
    }
}

void tgAppDataTbl::moveAppData(tgUInt4 dataType, tgUInt4 from, tgUInt4 to)
{
    for (tgUInt4 s = numMemTbls; s-- > firstValueSlot;) {
        if (!slotHoldsValue(s, from)) {
            continue;
        }
        tgAppDataDefInfo info;
        const tgUInt4 row = getDefRow(s);
        if (row == tgNullIndex || !tgAppDataDefs::getInfo(row, info) || info.domain != tgDomain(tgcModDomain)) {
            continue;
        }
        tgSparseMemTbl* t = getSparseMemTbl(s);
        tgSparseIndexBaseMemTbl* x = dynamic_cast<tgSparseIndexBaseMemTbl*>(t);
        if (x && !dynamic_cast<tgAppIntraPointerTbl*>(t) && !x->isDense()) {
            // Integers in the sparse form move their slot.
            x->moveAppData(dataType, from, to);
            continue;
        }
        const tgDataTbl* owner = getOwnerTbl();
        if (!owner || owner->getDataType() != dataType) {
            continue;
        }
        // Every other value is copied and removed from its old object, each
        // step recorded for undo; pointers go through their tables so that
        // the target's reference names the new owner.
        t->saveUndo(to, 1);
        copyValue(t, info.kind, from, to);
        t->saveUndo(from, 1);
        t->destroy(from);
    }
}

namespace {

// A value of a table whose get returns what set takes.
template <class T>
void copySame(tgSparseMemTbl* t, tgUInt4 from, tgUInt4 to)
{
    T* v = static_cast<T*>(t);
    v->set(to, v->get(from));
}

}  // namespace

void tgAppDataTbl::copyValue(tgSparseMemTbl* t, tgUInt4 kind, tgUInt4 from, tgUInt4 to)
{
    switch (kind) {
    case tgcIntAppDefKind:
    case tgcIntraPointerAppDefKind:
        copySame<tgSparseIndexBaseMemTbl>(t, from, to);
        break;
    case tgcFloatAppDefKind:
        copySame<tgSparseVarTbl<float>>(t, from, to);
        break;
    case tgcStringAppDefKind:
        copySame<tgSparseStringTbl>(t, from, to);
        break;
    case tgcInterPointerAppDefKind: {
        tgAppInterPointerTbl* p = static_cast<tgAppInterPointerTbl*>(t);
        tgUInt4 target, tt;
        tgDomain d;
        if (p->get(from, target, tt, d)) {
            p->set(to, target, tt, d);
        }
        break;
    }
    case tgcDataAppDefKind: {
        // The record is copied out first: storing may move the storage.
        tgSparseByteTbl* b = static_cast<tgSparseByteTbl*>(t);
        const unsigned char* p = b->get(from);
        const std::vector<unsigned char> bytes(p, p + b->getLength());
        b->set(to, bytes.data());
        break;
    }
    case tgcVarDataAppDefKind: {
        tgSparseVarArrayTbl<unsigned char>* v = static_cast<tgSparseVarArrayTbl<unsigned char>*>(t);
        const tgByteString value = v->get(from);
        const std::vector<unsigned char> bytes(value.bytes, value.bytes + (value.bytes ? value.length : 0));
        v->set(to, tgUInt4(bytes.size()), bytes.data());
        break;
    }
    case tgcTimeAppDefKind:
    case tgcVoidPointerAppDefKind:
        copySame<tgSparseVarTbl<unsigned long long>>(t, from, to);
        break;
    case tgcDoubleAppDefKind:
        copySame<tgSparseVarTbl<double>>(t, from, to);
        break;
    case tgcBooleanAppDefKind:
        copySame<tgSparseBitTbl>(t, from, to);
        break;
    default:
        break;
    }
}

bool tgAppDataTbl::restoreUndo(tgUInt4 object, tgUInt4 operation, tgUInt4 slot, tgUndoMgr* mgr)
{
    if (slot < firstValueSlot) {
        return false;
    }
    tgSparseMemTbl* t = getSparseMemTbl(slot);
    if (!t) {
        return false;
    }
    tgObject* objHandle = nullptr;
    tgObject* defHandle = nullptr;
    tgDataTbl* owner = getOwnerTbl();
    tgAppDataDefInfo info;
    const tgUInt4 row = getDefRow(slot);
    if (owner && owner->isLive(object) && owner->getNumObjectPageTbls() > 0 && row != tgNullIndex &&
        tgAppDataDefs::getInfo(row, info)) {
        tgUInt4 k = 0;
        if (owner->getNumObjectPageTbls() > 1) {
            const tgUInt4 d = static_cast<tgUInt4>(static_cast<tgDomainEnum>(info.domain));
            const tgUInt4 first = static_cast<tgUInt4>(static_cast<tgDomainEnum>(owner->getDomain()));
            k = d > first ? d - first : 0;
        }
        if (k < owner->getNumObjectPageTbls()) {
            objHandle = owner->getObject(object, k);
            defHandle = tgAppDataDefs::getHandle(row);
        }
    }
    if (objHandle && defHandle) {
        tgAppDataDefs::notifyPreModify(objHandle, defHandle);
    }
    t->restoreUndo(object, operation, mgr);
    if (objHandle && defHandle) {
        tgAppDataDefs::notifyPostModify(objHandle, defHandle);
    }
    return true;
}

void tgAppDataTbl::remapObjectDataTypes(const tgUInt4* map)
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (tgSparseMemTbl* t = getSparseMemTbl(s)) {
            t->remapObjectDataTypes(map);
        }
    }
    if (refTbl) {
        refTbl->remapObjectDataTypes(map);
    }
}

void tgAppDataTbl::postDefragment(tgUInt4 tableNumber, const tgDefragmentMap& map)
{
    // Tables of application objects are renumbered under their shared data
    // type; pointers and references name them by their number.
    const tgAppObjectTbl* renumbered = tgAppObjectTbl::getRenumbered();
    if (tableNumber == tgAppObjectTbl::appObjectDataType && renumbered) {
        if (getOwnerTbl() == renumbered) {
            // The owner's entries moved: its objects' values follow them.
            tgSparseDataTbl::postDefragment(tableNumber, map);
        }
        tableNumber = renumbered->getDataTblIndex();
    }
    tgSparseDataTbl::postDefragment(tableNumber, map);
    if (refTbl) {
        refTbl->postDefragment(tableNumber, map);
    }
}

void tgAppDataTbl::validateMetadata(tgDataTbl* owner)
{
    tgDatabase* db = owner ? owner->getDatabase() : getDatabase();
    if (!db) {
        return;
    }
    const tgUInt4 fixed = db->getNumBuiltInSlots();
    const tgUInt4 n = owner ? owner->getNumUsed() : 0;
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        tgAppInterPointerTbl* p = dynamic_cast<tgAppInterPointerTbl*>(getSparseMemTbl(s));
        if (!p || !p->holdsData()) {
            continue;
        }
        for (tgUInt4 i = 0; i < n; i++) {
            tgUInt4 target, tt;
            tgDomain d;
            if (owner->isDeleted(i) || !p->get(i, target, tt, d)) {
                continue;
            }
            if (tt >= fixed && tt < db->getNumSlots()) {
                if (tgDataTbl* t = db->findDataTbl(tt)) {
                    t->validateMetadata();
                }
            }
        }
    }
}

// ---------------------------------------------------------------- packing

void tgAppDataTbl::getAvatars(tgUInt4 object, tgAvatarRefTbl& avatars)
{
    tgDatabase* db = getDatabase();
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        tgAppInterPointerTbl* p = dynamic_cast<tgAppInterPointerTbl*>(getSparseMemTbl(s));
        tgUInt4 target, tt;
        tgDomain d;
        if (!p || !p->get(object, target, tt, d) || !db || tt >= db->getNumSlots()) {
            continue;
        }
        tgDataTbl* t = db->findDataTbl(tt);
        if (!t || !t->isLive(target)) {
            continue;
        }
        const tgUInt4 generation = tgAvatarTbl::watch(t, target);
        avatars.get(tt, target, d, generation);
    }
}

void tgAppDataTbl::packAppDefs(tgUInt4 object, tgPackedTbl& packed, const tgAvatarRefTbl& avatars)
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (!slotHoldsValue(s, object)) {
            continue;
        }
        tgAppDataDefInfo info;
        const tgUInt4 row = getDefRow(s);
        if (row == tgNullIndex || !tgAppDataDefs::getInfo(row, info)) {
            continue;
        }
        tgSparseMemTbl* t = getSparseMemTbl(s);
        packed.addRef(tgStringRef(t->getKey() & ~nameKeyBit));
        packed.addUInt4(info.dbType);
        packed.addUInt4(info.dataType);
        packed.addUInt4(info.kindWord);
        t->pack(object, packed, avatars);
    }
}

void tgAppDataTbl::unpackAppDefs(tgUInt4 count, tgUInt4 object, const tgLongPackedData& data,
                                 const tgAvatarRefTbl& avatars, tgUInt8& position)
{
    tgDatabase* db = getDatabase();
    if (!db) {
        tgStringTbl::throwError(222);
    }
    tgStringTbl* strings = db->createStringTbl();
    for (tgUInt4 k = 0; k < count; k++) {
        if (position > data.getDataSize()) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        tgStringRef nameRef;
        position += data.readPackedRef(data.getData() + position, nameRef, data.getDataSize() - position);
        tgUInt4 words[3];
        for (tgUInt4& w : words) {
            if (position > data.getDataSize()) {
                throw tgError(tgcCorruptedBaseTbl);
            }
            position += data.readPackedUInt4(data.getData() + position, w, data.getDataSize() - position);
        }
        if (!strings->validateRef(nameRef)) {
            tgStringTbl::throwError(222);
        }
        const tgString name(strings->getText(nameRef));
        const bool bound = (words[2] & 0x40u) != 0;
        const tgUInt4 row = bound ? tgAppDataDefs::find(name, words[0], 0xFFFFFFFEu, words[1])
                                  : tgAppDataDefs::find(name, words[0], words[1], tgNullIndex);
        tgAppDataDefInfo info;
        const tgDomain packedDomain(static_cast<tgDomainEnum>((words[2] >> 4) & 3u));
        if (row == tgNullIndex || !tgAppDataDefs::getInfo(row, info) ||
            (info.domain != tgDomain(tgcNoDomain) && info.domain != packedDomain)) {
            throw tgError(221, (const char*)name);
        }
        tgSparseMemTbl* t = getMemTbl(row);
        if (!t) {
            t = addMemTbl(row);
        }
        if (!t) {
            throw tgError(221, (const char*)name);
        }
        t->unpack(object, data, avatars, position);
    }
}

// ---------------------------------------------------------------- storage

namespace {

// The smallest record a definition takes in the block: a name reference of
// 4 bytes and four words.
constexpr tgUInt8 minAppDefRecordSize = 20;

// The definition block as a table that tgMemoryAccessor can write
// compressed.
struct AppDefBlock {
    tgAppDataTbl& tbl;
    void (tgAppDataTbl::*writeFn)(tgLongMapMemoryLoc&);
    void write(tgLongMapMemoryLoc& loc) { (tbl.*writeFn)(loc); }
    tgUInt8 calcDiskSize() const { return tbl.calcDiskSizeAppDefs(); }
};

}  // namespace

tgUInt4 tgAppDataTbl::countPersistentSlots() const
{
    tgUInt4 n = 0;
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        const tgSparseMemTbl* t = getSparseMemTbl(s);
        if (t && t->isPersistent()) {
            n++;
        }
    }
    return n;
}

tgUInt8 tgAppDataTbl::calcDiskSizeAppDefs() const
{
    tgUInt8 n = 4;
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        const tgSparseMemTbl* t = getSparseMemTbl(s);
        if (t && t->isPersistent()) {
            n += tgAppDataDefs::calcDiskSizeAppDef(getDefRow(s));
        }
    }
    return n;
}

void tgAppDataTbl::writeAppDefs(tgLongMapMemoryLoc& loc)
{
    loc.writeUInt4(countPersistentSlots());
    tgDatabase* db = getDatabase();
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        const tgSparseMemTbl* t = getSparseMemTbl(s);
        if (t && t->isPersistent()) {
            tgAppDataDefs::writeAppDef(getDefRow(s), db, loc);
        }
    }
}

void tgAppDataTbl::readAppDefs(tgLongMapMemoryLoc& loc, tgUInt8 room)
{
    const tgUInt4 n = loc.readUInt4();
    // A count that the block cannot hold is damage, not a request to read
    // that many records.
    if (room != tgNullIndex8 && (room < 4 || tgUInt8(n) > (room - 4) / minAppDefRecordSize)) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    tgDatabase* db = getDatabase();
    // The records name their definitions in the database's string table,
    // which a file opened lazily has not read yet.
    if (n && db) {
        db->createStringTbl();
    }
    const tgUInt8 end = room == tgNullIndex8 ? tgNullIndex8 : loc.offset - 4 + room;
    for (tgUInt4 k = 0; k < n; k++) {
        const tgUInt4 row = tgAppDataDefs::readAppDef(db, loc, end);
        if (row != tgNullIndex && getSlot(row) == tgNullIndex) {
            addMemTbl(row);
        }
    }
}

void tgAppDataTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    tgAppRefTbl* subset = refTbl ? createPersistentAppRefTbl() : nullptr;
    try {
        toc.startData(appDefsID, loc.offset - s);
        AppDefBlock block{*this, &tgAppDataTbl::writeAppDefs};
        tgMemoryAccessor::writeTbl(loc, block);
        toc.endData(appDefsID, loc.offset - s);
        // The other items are placed relative to the end of the block.
        const tgUInt8 blockEnd = loc.offset;
        tgSparseDataTbl::writeData(loc, toc, blockEnd);
        if (subset) {
            toc.startData(tgAppRefTbl::tblID, loc.offset - blockEnd);
            subset->write(loc);
            toc.endData(tgAppRefTbl::tblID, loc.offset - blockEnd);
        }
    } catch (...) {
        if (subset != refTbl) {
            delete subset;
        }
        tgMemberTbl* tmp = replaceFirstRefTbl(&firstRefTbl);
        if (tmp != &firstRefTbl) {
            delete tmp;
        }
        throw;
    }
    if (subset != refTbl) {
        delete subset;
    }
    tgMemberTbl* tmp = replaceFirstRefTbl(&firstRefTbl);
    if (tmp != &firstRefTbl) {
        delete tmp;
    }
}

void tgAppDataTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    const tgUInt8 s = loc.offset;
    tgUInt8 blockEnd = s;
    tgUInt4 pos = toc.find(appDefsID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        if (loc.level == 0) {
            readAppDefs(at, toc.getSize(pos));
        } else {
            const tgUInt8 size = toc.getSize(pos);
            tgLongMapInputZBuffer buffer(at, size > tgNullIndex8 - at.offset ? tgNullIndex8 : at.offset + size);
            tgLongMapWindow window(buffer);
            tgLongMapMemoryLoc inner(&window, loc.level, 0);
            readAppDefs(inner, tgNullIndex8);
            window.unmap();
        }
        blockEnd = s + toc.getOffset(pos) + toc.getSize(pos);
    }
    tgSparseDataTbl::readData(toc, tgLongMapMemoryLoc(loc.window, loc.level, blockEnd));
    pos = toc.find(tgAppRefTbl::tblID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8 && toc.getSize(pos) != 0) {
        deleteRefTbl();
        refTbl = new tgAppRefTbl(this);
        if (isMultipleWriters()) {
            refTbl->initDynamicData();
        }
        tgLongMapMemoryLoc at(loc.window, loc.level, blockEnd + toc.getOffset(pos));
        validateOffset(at);
        refTbl->read(at);
        if (!refTbl->hasLiveRefs()) {
            deleteRefTbl();
        }
    }
}

bool tgAppDataTbl::isOwnItem(tgUInt8 id) const
{
    // Columns of definitions are named by their names: a definition whose
    // record was passed over (it conflicts with the session's) leaves its
    // column unread.
    return id == appDefsID || id == tgAppRefTbl::tblID || (id & nameKeyBit) || tgSparseDataTbl::isOwnItem(id);
}

tgUInt8 tgAppDataTbl::calcDiskSize() const
{
    // The nested table's header and table of contents, and 8-byte
    // alignment of each item, on top of the items.
    tgUInt8 n = calcDiskSizeAppDefs() + tgSparseDataTbl::calcDiskSize() + 8 * tgUInt8(getNumDataItems()) + 16;
    if (refTbl) {
        n += refTbl->calcDiskSize() + 16;
    }
    return n;
}

tgUInt8 tgAppDataTbl::calcVMSize() const
{
    tgUInt8 n = tgSparseDataTbl::calcVMSize() + defMap.calcVMSize() + sizeof(*this) - sizeof(tgSparseDataTbl);
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        if (const tgSparseMemTbl* t = getSparseMemTbl(s)) {
            n += t->calcVMSize();
        }
    }
    if (refTbl) {
        n += refTbl->calcVMSize();
    }
    return n;
}

void tgAppDataTbl::countStringRef(tgStringTbl* t)
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        const tgSparseMemTbl* m = getSparseMemTbl(s);
        if (!m || !m->isPersistent()) {
            continue;
        }
        // A name that cannot be counted must not keep the names of the
        // later tables from being counted: they would be dropped.
        try {
            t->incrRefCount(tgStringRef(m->getKey() & ~nameKeyBit));
        } catch (const tgException&) {
        }
    }
}

void tgAppDataTbl::postStringCompression(tgStringTbl* t)
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        tgSparseMemTbl* m = getSparseMemTbl(s);
        if (m && m->isPersistent()) {
            m->setKey(nameKeyBit | t->getMappedStringRef(tgStringRef(m->getKey() & ~nameKeyBit)));
        }
    }
}

// ---------------------------------------------------------------- iteration

tgSparseMemTbl* tgAppDataMemIter::getNext()
{
    while (slot < tbl->getNumMemTbls()) {
        const tgUInt4 s = slot++;
        tgSparseMemTbl* t = tbl->getSlotTbl(s);
        if (t && slotKind(tbl->getDefRow(s)) == kind) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace Tesselgrid_4
