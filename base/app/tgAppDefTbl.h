// The session's table of application definitions (its data table 15), one
// row per definition: key columns (name, database type, data type or bound
// application object definition, map index), a kind word (kind, domain,
// bound bit), a flags byte (persistent, undoable), the defaults in one
// typed sub-table per kind, and a look-up index by key. It also writes a
// definition into a database file and reads it back, matching it against the
// session's definitions.
//
// Map index: each definition takes the next value of a counter shared by the
// definitions that can apply to the same data table (per data type, per
// application object definition, or the one counter of definitions on the
// database object), so the application data table of a data table can keep
// a dense column slot per definition.
#pragma once

#include <vector>

#include "tgDataTbl.h"
#include "tgHashTbl.h"
#include "tgStringMemTbl.h"
#include "tgSubDataTbl.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgAppDefTbl;
class tgDatabase;
class tgLongMapMemoryLoc;
class tgSessionData;
class tgSparseDataTbl;
class tgString;

// The kinds of application definition; the object type of a definition is
// 237 plus its kind.
enum tgAppDefKindEnum : tgUInt4 {
    tgcIntAppDefKind = 0,
    tgcFloatAppDefKind = 1,
    tgcStringAppDefKind = 2,
    tgcIntraPointerAppDefKind = 3,
    tgcInterPointerAppDefKind = 4,
    tgcDataAppDefKind = 5,
    tgcVarDataAppDefKind = 6,
    tgcTimeAppDefKind = 7,
    tgcDoubleAppDefKind = 8,
    tgcVoidPointerAppDefKind = 9,
    tgcBooleanAppDefKind = 10,
    tgcNumAppDefKinds = 11
};

// Base of the eleven default sub-tables (one per kind). The kinds without a
// default (the three pointer kinds) use it as it is.
class tgAppDefSubTbl : public tgSubDataTbl {
public:
    explicit tgAppDefSubTbl(tgUInt4 kind);
    tgAppDefSubTbl(tgUInt4 kind, tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls);

    // Reads the default of a file record at loc (advancing it). A definition
    // without a default row gets one holding the value read (answer 1);
    // otherwise the answer is 1 only when existingKind is this kind and the
    // stored default equals the value read. The stored default never changes.
    virtual int readDefault(tgUInt4 row, tgUInt4 existingKind, tgLongMapMemoryLoc& loc);
    virtual void writeDefault(tgUInt4 row, tgLongMapMemoryLoc& loc);
    virtual tgUInt4 calcDefaultSize(tgUInt4 row);
    // Moves loc past a record's default without storing it.
    virtual void skipDefault(tgLongMapMemoryLoc& loc);

    // Stores the default of a new definition row (a sub-table row is made
    // for kinds that keep one). defaultValue as for tgAppDef::getAppDef.
    virtual void setDefault(tgUInt4 row, tgUInt4 dataSize, const void* defaultValue);
    // Whether the stored default equals the given one by the kind's rule.
    virtual bool equalsDefault(tgUInt4 row, tgUInt4 dataSize, const void* defaultValue) const;

    tgUInt4 getKind() const { return kind; }
    tgAppDefTbl* getAppDefTbl() const;
    // The sub-table row of a definition row, 0xFFFFFFFF for none.
    tgUInt4 getSubRow(tgUInt4 row) const;

protected:
    // A sub-table row for a definition row, recorded in the main table.
    tgUInt4 newSubRow(tgUInt4 row);

    tgUInt4 kind;
};

// Look-up index of definition rows by key (name reference, database type,
// data type, application object definition row).
class tgAppDefHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    explicit tgAppDefHashTbl(const tgAppDefTbl& tbl);
    ~tgAppDefHashTbl() override;
    void hash(tgUInt4 row, tgUInt4& bucket, tgUInt4& step) const override;
    bool compare(tgUInt4 row, const void* key) const override;
    tgUInt4 find(tgUInt8 name, tgUInt4 dbType, tgUInt4 dataType, tgUInt4 appObjectDefRow) const;

    struct Key {
        tgUInt8 name;
        tgUInt8 dbType;
        tgUInt8 dataType;
        tgUInt8 appObjectDefRow;
    };

private:
    const tgAppDefTbl& tbl;
};

class tgAppDefTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 sessionSlot = 15;
    static constexpr tgUInt8 tocID = 259;
    static constexpr tgUInt4 noRow = 0xFFFFFFFF;
    // Data types with a meaning of their own.
    static constexpr tgUInt4 databaseDataType = 0xFFFFFFFF;
    static constexpr tgUInt4 appObjectDataType = 0xFFFFFFFE;
    // Kind word fields.
    static constexpr tgUInt4 kindMask = 0x0F;
    static constexpr tgUInt4 domainShift = 4;
    static constexpr tgUInt4 domainMask = 0x30;
    static constexpr tgUInt4 boundBit = 0x40;
    // Flags byte bits.
    static constexpr tgUInt1 persistentFlag = 0x01;
    static constexpr tgUInt1 undoableFlag = 0x02;

    explicit tgAppDefTbl(tgSessionData* session);
    ~tgAppDefTbl() override;

    // The session's table, made when missing (base error 228 before the
    // base library is started).
    static tgAppDefTbl* get();
    // The session's table when the session and the table exist; null
    // otherwise (never makes anything).
    static tgAppDefTbl* find();

    // A new row (no default; the typed create below stores it). A bound
    // request (appObjectDataType) without a live application object
    // definition row is refused with base error 60.
    tgUInt4 create(tgUInt4 kind, const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                   tgUInt4 appObjectDefRow, int persistent, int undoable);
    // create, then the default through the kind's sub-table.
    tgUInt4 create(tgUInt4 kind, const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                   tgUInt4 appObjectDefRow, int persistent, int undoable, tgUInt4 dataSize,
                   const void* defaultValue);
    // The row of a key, or 0xFFFFFFFF. A bound key has data type
    // appObjectDataType and the application object definition's row.
    tgUInt4 find(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgUInt4 appObjectDefRow) const;

    // ---- columns by definition row
    tgUInt4 getNumRows() const { return getNumUsed(); }
    tgUInt8 getNameRef(tgUInt4 row) const { return nameCol.get(row); }
    // Base error 222 for an invalid reference.
    void getName(tgUInt4 row, tgString& name) const;
    tgUInt4 getDBType(tgUInt4 row) const { return dbTypeCol.get(row); }
    // The data type column as stored: the application object definition row
    // for a bound definition.
    tgUInt4 getDataTypeCol(tgUInt4 row) const { return dataTypeCol.get(row); }
    // The data type the definition applies to (appObjectDataType when bound).
    tgUInt4 getDefDataType(tgUInt4 row) const { return isBound(row) ? appObjectDataType : getDataTypeCol(row); }
    // The bound application object definition row, 0xFFFFFFFF when unbound.
    tgUInt4 getAppObjectDefRow(tgUInt4 row) const { return isBound(row) ? getDataTypeCol(row) : noRow; }
    tgUInt4 getMapIndex(tgUInt4 row) const { return mapIndexCol.get(row); }
    tgUInt4 getKindWord(tgUInt4 row) const { return kindWordCol.get(row); }
    tgUInt4 getKind(tgUInt4 row) const { return getKindWord(row) & kindMask; }
    tgDomain getDefDomain(tgUInt4 row) const
    {
        return tgDomain(static_cast<tgDomainEnum>((getKindWord(row) & domainMask) >> domainShift));
    }
    bool isBound(tgUInt4 row) const { return (getKindWord(row) & boundBit) != 0; }
    tgUInt1 getDefFlags(tgUInt4 row) const { return defFlagsCol[row]; }
    bool isPersistent(tgUInt4 row) const { return (getDefFlags(row) & persistentFlag) != 0; }
    using tgDataTbl::isPersistent;
    bool isUndoable(tgUInt4 row) const { return (getDefFlags(row) & undoableFlag) != 0; }
    // Whether the definition applies to the objects of table t.
    bool checkDataTbl(tgUInt4 row, const tgDataTbl* t) const;
    // The definition's handle (object type 237 + kind).
    tgObject* getDefObject(tgUInt4 row) { return getObject(row); }

    // ---- defaults by row (each reads its own kind's sub-table, made when
    // missing; the kind is not checked)
    tgInt4 getIntDefault(tgUInt4 row);
    float getFloatDefault(tgUInt4 row);
    void getStringDefault(tgUInt4 row, tgString& text);
    tgUInt8 getStringDefaultRef(tgUInt4 row);
    // Fixed-size data: the size and the bytes (null for size 0).
    tgUInt4 getDataSize(tgUInt4 row);
    const tgUInt1* getDataDefault(tgUInt4 row);
    // Variable-size data: the count (0 without bytes) and the bytes.
    tgUInt4 getVarDataSize(tgUInt4 row);
    const tgUInt1* getVarDataDefault(tgUInt4 row);
    tgUInt4 getTimeDefault(tgUInt4 row);
    double getDoubleDefault(tgUInt4 row);
    int getBooleanDefault(tgUInt4 row);

    // Whether the definition's default equals the given one by the rule of
    // its kind (as for tgAppDef::getAppDef).
    bool equalsDefault(tgUInt4 row, tgUInt4 dataSize, const void* defaultValue);

    // The sub-table of a kind, made when missing.
    tgAppDefSubTbl* getAppDefSubTbl(tgUInt4 kind);
    // The sparse table of per-definition extension data (observer lists),
    // made when create is set and it is missing.
    tgSparseDataTbl* getAppDefSparseTbl(int create);
    // The head of a definition's observer list (0 for none); a head of 0
    // removes the entry.
    tgUInt8 getObserverHead(tgUInt4 row) const;
    void setObserverHead(tgUInt4 row, tgUInt8 head);

    // ---- the definition record of a database file
    void writeAppDef(tgUInt4 row, tgDatabase* db, tgLongMapMemoryLoc& loc);
    // The session row of the record, or 0xFFFFFFFF when it is to be skipped
    // (conflict, or a bound record whose application object definition the
    // database does not name); base error 259 when a conflict observer asks
    // to stop the open. end is the offset where the record area ends:
    // sizes and texts reaching past it are a corrupted database.
    tgUInt4 readAppDef(tgDatabase* db, tgLongMapMemoryLoc& loc, tgUInt8 end = ~tgUInt8(0));
    // An upper bound of the bytes writeAppDef writes (the reference counted
    // at 8 bytes, a double's alignment padding included).
    tgUInt4 calcDiskSizeAppDef(tgUInt4 row);

    // ---- data table overrides
    void initHashTbl();
    void initDynamicData() override;
    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;
    tgSparseDataTbl* allocSparseDataTbl() override;
    void makeSubTbl(tgUInt4 kind) override;
    tgUInt8 calcVMSize() const override;
    tgUInt4 getSubDataTblIndex(tgUInt4 row) const override { return getKind(row); }

private:
    // The counter a new definition takes its map index from.
    tgUInt4 takeMapIndex(tgUInt4 dataType, tgUInt4 appObjectDefRow);

    tgInternalStringMemTbl nameCol;
    tgIndexMemTbl dbTypeCol;
    tgIndexMemTbl dataTypeCol;
    tgIndexMemTbl mapIndexCol;
    tgIndexMemTbl kindWordCol;
    tgVarMemTbl<tgUInt1> defFlagsCol;
    std::vector<tgUInt4> dataTypeCounters;
    std::vector<tgUInt4> appObjectDefCounters;
    tgUInt4 databaseCounter;
    tgAppDefHashTbl* hashTbl;
};

}  // namespace Tesselgrid_4
