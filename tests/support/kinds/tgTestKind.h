// The database kinds of the tests, benchmarks and fuzz targets, declared as
// data: the kind's database type and schema revisions, and one row per
// built-in slot (its identifier in files and the table it holds), with the
// tables of extension keys, of slots left undeclared and of the database
// object. A kind is declared once, in a function-local static:
//
//   const tgTestKind& propKind()
//   {
//       static const tgTestKind kind = tgTestKind(tgcWaferDBType)
//                                          .schemaRev(1)
//                                          .slot(12, tgTable<tgPropTbl>())
//                                          .slot(13, tgTable<OwnerTbl>(tgSlot, tgSlotID))
//                                          .otherSlots(tgTable<NoPropTbl>(tgSlot));
//       return kind;
//   }
//
// and its databases are tgTestDB (or tgTestDBOf<another database base>)
// made from it; a test kind derives from them only for accessors and for
// behaviour a test checks. A kind derived from another copies it and
// changes what differs (tgTestKind(fileKind()).table(4, ...)).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tgDatabase.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {
class tgDataTbl;
class tgUndoMgr;
}  // namespace Tesselgrid_4

namespace tgTest {

using namespace Tesselgrid_4;

// Makes the table of one slot: the database, the slot and the slot's
// identifier in files.
using tgTableMaker = std::function<tgDataTbl*(tgDatabase* db, tgUInt4 slot, tgUInt8 id)>;

// Stand-ins for the slot and its identifier among the arguments of tgTable.
struct tgSlotArg {};
struct tgSlotIDArg {};
inline constexpr tgSlotArg tgSlot{};
inline constexpr tgSlotIDArg tgSlotID{};

namespace detail {
template <class A>
const A& bindArg(const A& a, tgUInt4, tgUInt8)
{
    return a;
}
inline tgUInt4 bindArg(tgSlotArg, tgUInt4 slot, tgUInt8)
{
    return slot;
}
inline tgUInt8 bindArg(tgSlotIDArg, tgUInt4, tgUInt8 id)
{
    return id;
}
}  // namespace detail

// The maker of a table of class T: new T(db, args...), tgSlot and tgSlotID
// standing for the slot and its identifier.
template <class T, class... A>
tgTableMaker tgTable(A... args)
{
    return [=](tgDatabase* db, [[maybe_unused]] tgUInt4 slot, [[maybe_unused]] tgUInt8 id) -> tgDataTbl* {
        return new T(db, detail::bindArg(args, slot, id)...);
    };
}

class tgTestKind {
public:
    explicit tgTestKind(tgUInt4 dbType = tgcWaferDBType);

    // ---- declaration
    // The kind's schema revision, and its compressed-file revision (files
    // compressed as a whole are written only when one is given).
    tgTestKind& schemaRev(tgUInt2 rev);
    tgTestKind& schemaRev(tgUInt2 rev, tgUInt2 compressedRev);
    // The next built-in slot: its identifier in files and its table.
    tgTestKind& slot(tgUInt8 id, tgTableMaker make);
    // Changes the table of a declared slot (in a kind copied from another).
    tgTestKind& table(tgUInt4 slot, tgTableMaker make);
    // How many of the last built-in slots the table of contents lists apart.
    tgTestKind& listedApart(tgUInt4 n);
    // The table of an extension slot made under key.
    tgTestKind& extension(tgUInt4 key, tgTableMaker make);
    // The table of any slot declared neither as built-in nor by key.
    tgTestKind& otherSlots(tgTableMaker make);
    // The table of the database object (default: a tgDatabaseTbl of the
    // database object type, 4).
    tgTestKind& databaseTable(tgTableMaker make);
    tgTestKind& databaseObjectType(tgUInt4 type);
    // Slots whose tables prepare for the purge before the database goes
    // (definition tables that hand their references back).
    tgTestKind& purgeFirst(std::initializer_list<tgUInt4> slots);
    // Entries of the kind's row of the base data type map, set whenever a
    // database of the kind is made.
    tgTestKind& baseSlot(tgUInt4 baseDataType, tgUInt4 slot);
    // The data type names of slots (the base library's by default).
    tgTestKind& dataTypeNames(std::function<std::string(tgUInt4 slot)> name);

    // ---- use
    tgUInt4 getDBType() const { return dbType; }
    tgUInt4 getNumBuiltIn() const { return static_cast<tgUInt4>(ids.size()); }
    tgUInt4 getNumListedApart() const { return numListedApart; }
    // The identifiers of the built-in slots (stays valid as long as the kind).
    const tgUInt8* getIDs() const { return ids.data(); }
    tgUInt2 getSchemaRev() const { return rev; }
    tgUInt2 getCompressedSchemaRev() const { return zRev; }
    bool hasCompressedRev() const { return zRev != 0xFFFF; }
    bool namesDataTypes() const { return static_cast<bool>(typeName); }
    std::string getDataTypeName(tgUInt4 slot) const { return typeName(slot); }

    // The table of slot under key for db (replacing the kind's choice by
    // one of overrides when it names the slot).
    tgDataTbl* make(tgDatabase& db, tgUInt4 slot, tgUInt4 key, const std::map<tgUInt4, tgTableMaker>& overrides) const;
    // Runs the preparation of the purge-first slots' tables.
    void prePurge(tgDatabase& db) const;
    // Sets the kind's entries of the base data type map for dbType.
    void mapBaseSlots(tgUInt4 dbType) const;

private:
    tgUInt4 dbType;
    tgUInt2 rev = 1;
    tgUInt2 zRev = 0xFFFF;
    tgUInt4 numListedApart = 0;
    tgUInt4 dbObjectType = 4;
    std::vector<tgUInt8> ids;
    std::vector<tgTableMaker> slotMakers;
    std::map<tgUInt4, tgTableMaker> keyMakers;
    tgTableMaker otherMaker;
    tgTableMaker dbMaker;
    std::vector<tgUInt4> purgeSlots;
    std::vector<std::pair<tgUInt4, tgUInt4>> baseSlots;
    std::function<std::string(tgUInt4)> typeName;
};

// Gives db an undo manager, enabled for checkpoints after the change.
tgUndoMgr* tgEnableUndo(tgDatabase& db);

// A database of a declared kind over Base (tgDatabase, or a kind of it that
// other libraries define: the arguments after the kind, the mode and the
// database type are the base's own leading ones).
template <class Base>
class tgTestDBOf : public Base {
public:
    template <class... Lead>
    tgTestDBOf(const tgTestKind& kind, char mode, tgUInt4 dbType, Lead&&... lead)
        : Base(std::forward<Lead>(lead)..., kind.getNumBuiltIn(), kind.getNumListedApart(), kind.getIDs(), dbType,
               mode),
          kind(kind)
    {
        kind.mapBaseSlots(dbType);
    }

    tgUInt2 getSchemaRev() const override { return kind.getSchemaRev(); }
    tgUInt2 getZSchemaRev() const override
    {
        return kind.hasCompressedRev() ? kind.getCompressedSchemaRev() : Base::getZSchemaRev();
    }
    bool hasZSupport() const override { return kind.hasCompressedRev() || Base::hasZSupport(); }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t = kind.make(*this, slot, key, tables);
        this->setDataTblPtr(slot, t);
        allocated++;
        return t;
    }
    void prePurge() override
    {
        kind.prePurge(*this);
        Base::prePurge();
    }
    void getDataTypeName(tgUInt4 slot, tgString& name) const override
    {
        if (kind.namesDataTypes())
            name = kind.getDataTypeName(slot).c_str();
        else
            Base::getDataTypeName(slot, name);
    }
    // With lazy set, files are read table by table on first use whatever
    // their size.
    void setUpRead(const tgString& fileName, int& readWhole, int& useReadCache) override
    {
        Base::setUpRead(fileName, readWhole, useReadCache);
        if (lazy)
            readWhole = 0;
    }
    // With minimizeStrings set, string minimisation is allowed whatever the
    // database type.
    bool isStringMinimizationAllowed() const override { return minimizeStrings || Base::isStringMinimizationAllowed(); }

    // The table of slot, made on first use.
    template <class T>
    T* table(tgUInt4 slot)
    {
        return static_cast<T*>(this->createDataTbl(slot, slot));
    }
    // Gives the database an undo manager (tgEnableUndo).
    tgUndoMgr* enableUndo() { return tgEnableUndo(*this); }
    // Makes the table of slot with make in this database only (before the
    // table is made).
    void useTable(tgUInt4 slot, tgTableMaker make) { tables[slot] = std::move(make); }
    const tgTestKind& getKind() const { return kind; }

    // Tables made so far (made on first use when the file is read lazily).
    tgUInt4 allocated = 0;
    bool lazy = false;
    bool minimizeStrings = false;

private:
    const tgTestKind& kind;
    std::map<tgUInt4, tgTableMaker> tables;
};

// A database of a declared kind.
class tgTestDB : public tgTestDBOf<tgDatabase> {
public:
    explicit tgTestDB(const tgTestKind& kind, char mode = 'w') : tgTestDBOf(kind, mode, kind.getDBType()) {}
    tgTestDB(const tgTestKind& kind, char mode, tgUInt4 dbType) : tgTestDBOf(kind, mode, dbType) {}
};

}  // namespace tgTest
