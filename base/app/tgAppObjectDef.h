// Application object definitions: kinds of object that applications keep in
// any database. A definition is a named session object that exists once per
// name for the whole process (the session's data table 16); its objects are
// application objects (tgAppObject.h), kept per database in one table per
// definition that the database uses. The definition map of a database binds
// each session definition to the slot of its table in that database and
// survives saving and reading: slots follow the reading session's indexes.
#pragma once

#include <vector>

#include "tgBaseCompression.h"
#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgGenericIndexTbl.h"
#include "tgGenericLongIndexTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"
#include "tgSession.h"
#include "tgStringMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgLongMapMemoryLoc;
class tgSessionData;
class tgString;

class tgAppObjectDef : public tgSessionObject {
public:
    // The session's definition of that name, or null (also when the session
    // has no definition table yet).
    static tgAppObjectDef* find(const tgString& name);
    // The definition of that name, made when absent.
    static tgAppObjectDef* get(const tgString& name);

    void getName(tgString& name) const;
    // Whether the database holds application objects of this definition
    // (base error 137 for an object that is not a database object).
    bool isUsedIn(const tgObject* db) const;
    // Destroys this definition's table in the database with all its objects.
    void remove(tgObject* db) const;
    // The time stamp of this definition's table in the database when the
    // table exists and holds objects, else 0.
    tgUInt4 getTimeStamp(const tgObject* db) const;

    // The definition's index in the session table.
    tgUInt4 getDefIndex() const { return getIndex(); }
    static tgAppObjectDef* getFromIndex(tgUInt4 defIndex);
    // Base error 60 with "invalid Tesselgrid" unless obj is a live
    // application object definition.
    static void validate(const tgObject* obj);
    // The database behind a database object handle: base error 137 for any
    // other object, 12 for a deleted database.
    static tgDatabase* validateDatabase(const tgObject* db);
};

class tgAppObjectDefV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcAppObjectDefType); }
};

// The session's definition table.
class tgAppObjectDefTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 sessionSlot = 16;
    static constexpr tgUInt8 tocID = 260;
    // Flag bit 0: made by tgAppObjectDef::get (0 when made while reading).
    static constexpr tgUInt2 madeByGetFlag = 0x0001;

    explicit tgAppObjectDefTbl(tgSessionData* session);
    ~tgAppObjectDefTbl() override;

    // The session's table, made when missing (228 before start-up).
    static tgAppObjectDefTbl* get();
    // The session's table when it exists; null otherwise (before start-up
    // too).
    static tgAppObjectDefTbl* findTbl();

    // Appends a definition; flag bit 0 set unless fromFile.
    tgUInt4 create(const tgString& name, int fromFile);
    // The index of that name, or 0xFFFFFFFF.
    tgUInt4 find(const tgString& name) const;
    tgUInt8 getNameRef(tgUInt4 i) const { return nameCol.get(i); }
    // Base error 222 for an invalid reference.
    void getName(tgUInt4 i, tgString& name) const;
    bool isMadeByGet(tgUInt4 i) const { return (getFlags(i) & madeByGetFlag) != 0; }

    tgUInt8 calcVMSize() const override { return 568; }

private:
    tgInternalStringMemTbl nameCol;
};

// Per database: per session definition index, the definition's name in the
// database's string table and the slot of its table (0xFFFFFFFF for none).
class tgAppObjectDefMap {
public:
    explicit tgAppObjectDefMap(tgDatabase* db);
    ~tgAppObjectDefMap();
    tgAppObjectDefMap(const tgAppObjectDefMap&) = delete;
    tgAppObjectDefMap& operator=(const tgAppObjectDefMap&) = delete;

    tgUInt4 getCount() const
    {
        resolve();
        return count;
    }
    // Both members and the count; new slots hold no table.
    void resize(tgUInt4 n);
    tgUInt4 getDataTblIndex(tgUInt4 defIndex) const
    {
        resolve();
        return defIndex < count ? tables.get(defIndex) : tgNullIndex;
    }
    tgUInt8 getNameRef(tgUInt4 defIndex) const
    {
        resolve();
        return defIndex < count ? names.get(defIndex) : tgNullIndex8;
    }
    // Stores a slot's name and table, growing the map when needed.
    void set(tgUInt4 defIndex, tgUInt8 nameRef, tgUInt4 dataTblIndex);
    void setDataTblIndex(tgUInt4 defIndex, tgUInt4 dataTblIndex);
    // The definition index whose slot holds table dataTblIndex, or
    // 0xFFFFFFFF.
    tgUInt4 findDefIndex(tgUInt4 dataTblIndex) const;

    // The file form: count, names, tables (slots past the last table are
    // not written). A count larger than the item can hold is a corrupted
    // database. The slots read are bound to the reading session's
    // definitions of the same names (made when missing) on first use, once
    // the database's string table can be read: the slots then follow the
    // reading session's definition indexes.
    void read(tgLongMapMemoryLoc& loc, tgUInt8 size);
    void write(tgLongMapMemoryLoc& loc);
    tgUInt8 calcDiskSize() const;
    tgUInt8 calcVMSize() const;
    // Every slot's table index t becomes newIndex[t] (n entries; indexes
    // beyond them become none).
    void remapObjectDataTypes(const tgUInt4* newIndex, tgUInt4 n);
    // After a read: the tables' data identifiers are made to match their
    // names (corrupted-database error on duplicates).
    void validateDataIDs();

private:
    // Binds the slots read from the file, when there are any.
    void resolve() const
    {
        if (!fileTables.empty())
            const_cast<tgAppObjectDefMap*>(this)->bindFileSlots();
    }
    void bindFileSlots();

    // The names take part in string minimisation (while the database is
    // read): their references are rewritten, and the tables' identifiers,
    // which carry them, follow.
    class NameAccessor : public tgStringAccessor {
    public:
        explicit NameAccessor(tgAppObjectDefMap& map) : map(map) {}
        void countStringRef(tgStringTbl* t) override;
        void postStringCompression(tgStringTbl* t) override;
        void adjustStringRef(tgStringTbl*) override {}

    private:
        tgAppObjectDefMap& map;
    };

    tgDatabase* db;
    NameAccessor accessor;
    tgUInt4 count;
    tgGenericLongIndexTbl<unsigned int> names;
    tgGenericIndexTbl<unsigned int> tables;
    // The slots of the file, until they are bound.
    std::vector<tgUInt8> fileNames;
    std::vector<tgUInt4> fileTables;
};

// The definitions used in a database (every definition for the session).
class tgAppObjectDefCollection {
public:
    explicit tgAppObjectDefCollection(const tgObject* obj);
    tgUInt4 getCount() const;
    bool isEmpty() const { return getCount() == 0; }
    bool includes(const tgAppObjectDef* def) const;
    // The database, null for the session.
    tgDatabase* getDatabase() const { return db; }

private:
    tgDatabase* db;
};

// Walks a collection's definitions in index order.
class tgAppObjectDefIter {
public:
    explicit tgAppObjectDefIter(const tgAppObjectDefCollection& c) : db(c.getDatabase()), next(0) {}
    tgAppObjectDef* getNext();
    void reset() { next = 0; }

private:
    tgDatabase* db;
    tgUInt4 next;
};

// The interface names: every definition of the session, and the walks.
template <>
class tgCollection<tgAppObjectDef, tgSession> : public tgAppObjectDefCollection {
public:
    tgCollection() : tgAppObjectDefCollection(tgSession::get()) {}
};

template <>
class tgIter<tgAppObjectDef> : public tgAppObjectDefIter {
public:
    using tgAppObjectDefIter::tgAppObjectDefIter;
};

}  // namespace Tesselgrid_4
