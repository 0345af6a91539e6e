#include "tgAvatarTbl.h"

#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgFileItems.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt8 avatarTocID = tgTableItem::avatarTbl;

struct AvatarKey {
    tgUInt4 objectIndex;
    tgUInt4 objectDataType;
};

tgUInt4 keyWord(tgUInt4 objectIndex, tgUInt4 objectDataType)
{
    return (objectIndex << 8) | objectDataType;
}

}  // namespace

// ---------------------------------------------------------------- index

tgAvatarHashTbl::~tgAvatarHashTbl() {}

tgUInt8 tgAvatarHashTbl::calcVMSize() const
{
    return sizeof(*this) + tgUInt8(size) * 4;
}

void tgAvatarHashTbl::hashKey(tgUInt4 key, tgUInt4 n, tgUInt4& slot, tgUInt4& step)
{
    tgUInt4 h1, h2;
    hashBytes(key, 4, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, n, slot, step);
}

void tgAvatarHashTbl::hash(tgUInt4 e, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(keyWord(tbl.getObjectIndex(e), tbl.getObjectDataType(e)), size, slot, step);
}

bool tgAvatarHashTbl::compare(tgUInt4 e, const void* key) const
{
    const AvatarKey* k = static_cast<const AvatarKey*>(key);
    return tbl.getObjectIndex(e) == k->objectIndex && tbl.getObjectDataType(e) == k->objectDataType;
}

tgUInt4 tgAvatarHashTbl::find(tgUInt4 objectIndex, tgUInt4 objectDataType) const
{
    AvatarKey key{objectIndex, objectDataType};
    tgUInt4 slot, step;
    hashKey(keyWord(objectIndex, objectDataType), size, slot, step);
    return lookup(slot, step, &key);
}

// ---------------------------------------------------------------- table

tgAvatarTbl::tgAvatarTbl(tgDatabase* db)
    : tgDataTbl(db, avatarDataType, tgType(tgcUnknownType), avatarTocID, &freeList, 4, tgDomain(tgcNoDomain), 0, 0),
      hashTbl(nullptr)
{
    addMemTbl(objectIndex, 768, tgColumn::stored);
    addMemTbl(objectDataType, 769, tgColumn::stored);
    addMemTbl(generation, 770, tgColumn::stored);
    addMemTbl(freeList, 771, tgColumn::holdsData);
}

tgAvatarTbl::~tgAvatarTbl()
{
    delete hashTbl;
}

tgAvatarTbl* tgAvatarTbl::get(tgDatabase* db)
{
    // Only designs, technology databases and wafers keep avatars.
    if (!db || (db->getType() != tgcDesignDBType && db->getType() != tgcTechDBType &&
                db->getType() != tgcWaferDBType))
        return nullptr;
    tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][avatarDataType];
    if (slot >= db->getNumSlots())
        return nullptr;
    if (tgDataTbl* t = db->getDataTbl(slot))
        return static_cast<tgAvatarTbl*>(t);
    if (db->isOnDisk(slot))
        if (tgDataTbl* t = db->createDataTbl(slot))
            return static_cast<tgAvatarTbl*>(t);
    tgAvatarTbl* t = new tgAvatarTbl(db);
    db->setDataTblPtr(slot, t);
    return t;
}

void tgAvatarTbl::initHashTbl() const
{
    if (hashTbl)
        return;
    tgUInt4 n = 16;
    while (n < 2 * numUsed)
        n *= 2;
    hashTbl = new tgAvatarHashTbl(*this, n);
    for (tgUInt4 e = 0; e < numUsed; e++)
        if (!isDeleted(e))
            hashTbl->add(e);
}

tgUInt4 tgAvatarTbl::find(tgUInt4 index, tgUInt4 dataType) const
{
    initHashTbl();
    return hashTbl->find(index, dataType);
}

tgUInt4 tgAvatarTbl::get(tgUInt4 index, tgUInt4 dataType)
{
    tgUInt4 e = find(index, dataType);
    return e != tgNullIndex ? e : create(index, dataType, 0);
}

tgUInt4 tgAvatarTbl::create(tgUInt4 index, tgUInt4 dataType, tgUInt4 gen)
{
    tgUInt4 e = alloc();
    objectIndex.set(e, index);
    objectDataType.set(e, dataType);
    generation.set(e, gen);
    if (hashTbl)
        hashTbl->add(e);
    postCreate(e, 1);
    saveUndo(e, createUndo);
    return e;
}

void tgAvatarTbl::destroy(tgUInt4 e)
{
    tgDataTbl::preDestroy(e, 1);
    saveUndo(e, destroyUndo);
    if (hashTbl)
        hashTbl->remove(e);
    free(e);
}

void tgAvatarTbl::preModify(tgUInt4 e, tgUInt4 kind)
{
    tgDataTbl::preModify(e);
    saveUndo(e, kind);
}

void tgAvatarTbl::saveUndo(tgUInt4 e, tgUInt4 kind)
{
    tgUndoMgr* mgr = database ? database->getUndoMgr() : nullptr;
    if (!mgr)
        return;
    tgUndoData* data = mgr->recordChange(e, avatarDataType, 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    if (kind == destroyUndo) {
        data->addUInt4(objectIndex.get(e));
        data->addUInt4(objectDataType.get(e));
        data->addUInt4(generation.get(e));
    } else if (kind == generationUndo) {
        data->addUInt4(generation.get(e));
    }
    mgr->validateUndoState();
}

void tgAvatarTbl::restoreUndo(tgUInt4 e, tgUInt4 kind, tgUndoMgr* mgr)
{
    tgUndoStack* stack = mgr->getRestoreStack();
    switch (kind) {
        case createUndo:
            destroy(e);
            break;
        case destroyUndo: {
            tgUInt4 index = stack->readUInt4();
            tgUInt4 dataType = stack->readUInt4();
            tgUInt4 gen = stack->readUInt4();
            create(index, dataType, gen);
            break;
        }
        case generationUndo: {
            tgUInt4 gen = stack->readUInt4();
            preModify(e, generationUndo);
            generation.set(e, gen);
            postModify(e);
            break;
        }
        default:
            break;
    }
}

void tgAvatarTbl::remapObjectDataTypes(const tgUInt4* map)
{
    for (tgUInt4 e = 0; e < numUsed; e++) {
        if (isDeleted(e))
            continue;
        tgUInt4 dt = objectDataType.get(e);
        if (dt != tgNullIndex)
            objectDataType.set(e, map[dt]);
    }
    // The keys changed: the next look-up builds the index again.
    delete hashTbl;
    hashTbl = nullptr;
}

void tgAvatarTbl::postDefragment(tgUInt4 dt, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dt, map);
    mapOneTblTypes(objectIndex, objectDataType, dt, map);
    delete hashTbl;
    hashTbl = nullptr;
}

void tgAvatarTbl::initDynamicData()
{
    tgDataTbl::initDynamicData();
    initHashTbl();
}

tgUInt8 tgAvatarTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + sizeof(*this) + (hashTbl ? hashTbl->calcVMSize() : 0);
}

// ------------------------------------------------------------- slot protocol

tgUInt4 tgAvatarTbl::watch(tgDataTbl* table, tgUInt4 entry)
{
    table->setTblFlags(table->getTblFlags() | tgDataTbl::watchedTblFlag);
    tgUInt2 f = table->getFlags(entry);
    if (!(f & tgDataTbl::watchedFlag)) {
        table->setFlags(entry, f | tgDataTbl::watchedFlag | tgDataTbl::watchPendingFlag);
        return 0;
    }
    if (f & tgDataTbl::watchPendingFlag)
        return 0;
    tgAvatarTbl* avatars = get(table->getDatabase());
    if (!avatars)
        return 0;
    tgUInt4 gen = avatars->getGeneration(avatars->get(entry, table->getDataType()));
    return gen == tgNullIndex ? 0 : gen;
}

void tgAvatarTbl::unwatch(tgDataTbl* table, tgUInt4 entry)
{
    tgUInt2 f = table->getFlags(entry);
    if (!(f & tgDataTbl::watchedFlag))
        return;
    table->setFlags(entry, f & ~(tgDataTbl::watchedFlag | tgDataTbl::watchPendingFlag));
    if (f & tgDataTbl::watchPendingFlag)
        return;
    if (tgAvatarTbl* avatars = get(table->getDatabase())) {
        tgUInt4 a = avatars->find(entry, table->getDataType());
        if (a != tgNullIndex)
            avatars->destroy(a);
    }
}

void tgAvatarTbl::reuseSlot(tgDataTbl* table, tgUInt4 entry)
{
    tgUInt2 f = table->getFlags(entry);
    if (!(f & tgDataTbl::watchedFlag))
        return;
    table->setFlags(entry, f & ~tgDataTbl::watchPendingFlag);
    tgAvatarTbl* avatars = get(table->getDatabase());
    if (!avatars)
        return;
    tgUInt4 a = avatars->get(entry, table->getDataType());
    tgUInt4 gen = avatars->getGeneration(a);
    avatars->preModify(a, generationUndo);
    avatars->generation.set(a, gen == tgNullIndex ? 1 : gen + 1);
    avatars->postModify(a);
}

bool tgAvatarTbl::isValidRef(tgDataTbl* table, tgUInt4 entry, tgUInt4 gen)
{
    return table->isLive(entry) && (table->getFlags(entry) & tgDataTbl::watchedFlag) && watch(table, entry) == gen;
}

}  // namespace Tesselgrid_4
