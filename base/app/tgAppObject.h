// Application objects: objects of an application object definition in one
// database. They carry no data of their own (applications attach values to
// them through bound application definitions). Each database keeps one
// table per definition it uses, in an extension slot whose data type is
// 0xFFFFFFFE; the table records the session index of its definition.
#pragma once

#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppObjectDef;
class tgDatabase;
class tgUndoMgr;

class tgAppObject : public tgObject {
public:
    // A new object of def in the database (base errors 60, 137, 12).
    static tgAppObject* create(tgObject* db, tgAppObjectDef* def);
    // Destroys the object through its table (base error 62 for a handle
    // that is not a live application object).
    void destroy();
    tgAppObjectDef* getAppObjectDef() const;
};

class tgAppObjectV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcAppObjectType); }
    bool isAppObject() const override { return true; }
};

class tgAppObjectTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 appObjectDataType = 0xFFFFFFFE;
    static constexpr tgUInt8 entryID = 0xFFFFFFFFFFFFFFFFull;
    // Undo record kinds.
    static constexpr tgUInt4 createdUndo = 0;
    static constexpr tgUInt4 destroyedUndo = 1;

    tgAppObjectTbl(tgDatabase* db, tgUInt4 dataTblIndex, tgUInt4 defIndex);
    ~tgAppObjectTbl() override;

    // The index of a new object.
    tgUInt4 create();
    void destroy(tgUInt4 index) override;
    void saveUndo(tgUInt4 index, tgUInt4 kind);
    void restoreUndo(tgUInt4 index, tgUInt4 kind, tgUndoMgr* mgr) override;
    tgUInt4 getDataType() const override { return appObjectDataType; }
    // Every table of application objects shares the data type: undo
    // records name this one by its slot.
    tgUInt4 getUndoNumber() const override { return dataTblIndex; }
    // Compaction renumbers this table by its data type, which every table
    // of application objects shares: while it runs, the table it concerns
    // is known (getRenumbered), the renumbering reaches this table's own
    // columns once, and other tables of application objects only renumber
    // their pointers into it.
    void defragment(int force) override;
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;
    // The table of application objects being compacted, null for none.
    static const tgAppObjectTbl* getRenumbered();

    tgUInt4 getDefIndex() const { return defIndex; }
    void setDefIndex(tgUInt4 i) { defIndex = i; }
    tgUInt4 getDataTblIndex() const { return dataTblIndex; }
    // Whether some entry is live.
    bool hasLiveEntry() const;
    // The number of live entries.
    tgUInt4 getNumLive() const;

private:
    tgIndexMemTbl entries;
    tgUInt4 dataTblIndex;
    tgUInt4 defIndex;
};

// The objects of one definition in a database.
class tgAppObjectCollection {
public:
    tgAppObjectCollection(const tgObject* obj, const tgAppObjectDef* def);
    tgUInt4 getCount() const;
    bool isEmpty() const { return getCount() == 0; }
    bool includes(const tgAppObject* obj) const;
    tgDatabase* getDatabase() const { return db; }
    tgUInt4 getDefIndex() const { return defIndex; }
    // The definition's table in the database, null when none (never made).
    tgAppObjectTbl* getTbl() const;

private:
    tgDatabase* db;
    tgUInt4 defIndex;
};

// Walks the live objects of a collection in index order.
class tgAppObjectIter {
public:
    explicit tgAppObjectIter(const tgAppObjectCollection& c);
    tgAppObjectIter(const tgAppObjectIter& other);
    tgAppObjectIter& operator=(const tgAppObjectIter& other);
    tgAppObject* getNext();
    void reset() { next = 0; }
    void reset(const tgAppObjectCollection& c);

private:
    tgDatabase* db;
    tgUInt4 defIndex;
    tgAppObjectTbl* tbl;
    tgUInt4 next;
};

template <>
class tgIter<tgAppObject> : public tgAppObjectIter {
public:
    using tgAppObjectIter::tgAppObjectIter;
};

}  // namespace Tesselgrid_4
