// Avatars: the generation counts of watched object slots of one database
// (its data table 3). A slot that something refers to is watched; while it
// is watched, every reuse of the slot raises its generation, and a reference
// that stored an older generation no longer resolves.
//
// The generic data table marks slots as watched and, on reuse of a watched
// slot, raises the generation through reuseSlot(). Avatars are saved with the
// database, take part in undo and are found through a lookup index by slot.
#pragma once

#include "tgDataTbl.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgTypes.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

class tgAvatarTbl;

// Avatar entries by (object index, object data type).
class __attribute__((visibility("default"))) tgAvatarHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgAvatarHashTbl(const tgAvatarTbl& tbl, tgUInt4 n) : tgHashTbl(n), tbl(tbl) {}
    ~tgAvatarHashTbl() override;
    tgUInt8 calcVMSize() const override;
    void hash(tgUInt4 entry, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 entry, const void* key) const override;
    tgUInt4 find(tgUInt4 objectIndex, tgUInt4 objectDataType) const;

    // Home slot and step of a key word.
    static void hashKey(tgUInt4 key, tgUInt4 size, tgUInt4& slot, tgUInt4& step);
    tgUInt4 getSize() const { return size; }

private:
    const tgAvatarTbl& tbl;
};

class __attribute__((visibility("default"))) tgAvatarTbl : public tgDataTbl {
public:
    // The avatar table's data type in its database.
    static constexpr tgUInt4 avatarDataType = 3;
    // Undo record kinds.
    static constexpr tgUInt4 createUndo = 0;
    static constexpr tgUInt4 destroyUndo = 1;
    static constexpr tgUInt4 generationUndo = 3;

    explicit tgAvatarTbl(tgDatabase* db);
    ~tgAvatarTbl() override;

    // The avatar table of a database (made on demand), null for database
    // kinds without one.
    static tgAvatarTbl* get(tgDatabase* db);

    tgUInt4 find(tgUInt4 objectIndex, tgUInt4 objectDataType) const;
    tgUInt4 get(tgUInt4 objectIndex, tgUInt4 objectDataType);
    tgUInt4 create(tgUInt4 objectIndex, tgUInt4 objectDataType, tgUInt4 generation);
    void destroy(tgUInt4 entry) override;
    void preModify(tgUInt4 entry, tgUInt4 kind);
    void postModify(tgUInt4 entry) { tgDataTbl::postModify(entry); }
    void saveUndo(tgUInt4 entry, tgUInt4 kind);
    void restoreUndo(tgUInt4 entry, tgUInt4 kind, tgUndoMgr* mgr) override;
    bool restoreAppUndo(tgUInt4, tgUInt4, tgUInt4, tgUndoMgr*) override { return false; }
    // Rewrites the data types of the entries through map; the lookup index
    // is dropped and rebuilt on the next look-up.
    void remapObjectDataTypes(const tgUInt4* map);
    // After table dataType was compacted: the object indexes of its
    // avatars follow their slots. The lookup index (keyed by slot, holding
    // entry numbers of this table) is dropped after any compaction and
    // rebuilt on the next look-up.
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;
    void initHashTbl() const;

    tgUInt4 getObjectIndex(tgUInt4 e) const { return objectIndex.get(e); }
    tgUInt4 getObjectDataType(tgUInt4 e) const { return objectDataType.get(e); }
    tgUInt4 getGeneration(tgUInt4 e) const { return generation.get(e); }
    const tgAvatarHashTbl* getHashTbl() const { return hashTbl; }

    // The slot protocol of the generic data table. watch: marks entry of
    // table as watched and returns its generation (0 without an avatar);
    // unwatch: clears the marks and destroys the slot's avatar; reuseSlot:
    // after a watched slot was handed to a new object, raises its generation
    // (1 for a slot that had none).
    static tgUInt4 watch(tgDataTbl* table, tgUInt4 entry);
    static void unwatch(tgDataTbl* table, tgUInt4 entry);
    static void reuseSlot(tgDataTbl* table, tgUInt4 entry);
    // A reference (entry, generation) still denotes the object it was taken of.
    static bool isValidRef(tgDataTbl* table, tgUInt4 entry, tgUInt4 generation);

    tgIndexMemTbl objectIndex;
    tgIndexMemTbl objectDataType;
    tgIndexMemTbl generation;

private:
    // Links the free entries; run-time only.
    tgIndexMemTbl freeList;
    mutable tgAvatarHashTbl* hashTbl;
};

}  // namespace Tesselgrid_4
