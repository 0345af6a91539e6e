// Index columns: one unsigned 32-bit value per entry (0xFFFFFFFF for none)
// in an index table that keeps the narrowest cell width holding its values.
// The object-type column is an index column whose entries without a type
// read as a default type; on disk the default type is stored as none.
// tgIndexMemHashTbl finds the entry of an index column that holds a value.
//
// Payload (after the state word, when it holds data): the index table of the
// owner's count of entries (width word, cells, padding to 4).
#pragma once

#include "tgGenericIndexTbl.h"
#include "tgHashTbl.h"
#include "tgIndexColumnMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgIndexBaseMemTbl : public tgIndexColumnMemTbl<tgGenericIndexTbl<unsigned int>, tgUInt4> {
public:
    tgIndexBaseMemTbl() {}
};

class tgIndexMemTbl : public tgIndexBaseMemTbl {
public:
    tgIndexMemTbl() {}
};

class tgObjTypeMemTbl : public tgIndexMemTbl {
public:
    explicit tgObjTypeMemTbl(tgUInt4 defaultType) : defaultType(defaultType) {}
    tgObjTypeMemTbl(const tgObjTypeMemTbl& other) : tgIndexMemTbl(other), defaultType(other.defaultType) {}
    tgObjTypeMemTbl& operator=(const tgObjTypeMemTbl& other)
    {
        tgIndexMemTbl::operator=(other);
        defaultType = other.defaultType;
        return *this;
    }

    // Entries of the default type are written as none; entries read as none
    // take the default type.
    void read(tgLongMapMemoryLoc& loc) override;
    void write(tgLongMapMemoryLoc& loc) override;

    tgUInt4 getDefaultType() const { return defaultType; }

private:
    tgUInt4 defaultType;
};

// An open-addressing hash set of the entries of an index column, keyed by
// the entry's value. An entry must be removed before its value changes and
// added again afterwards.
class tgIndexMemHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgIndexMemHashTbl(tgIndexMemTbl& column, tgUInt4 slots) : tgHashTbl<tgUInt4, tgSTPHashPolicy>(slots), column(column) {}

    // The entry whose value equals value, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt4 value) const;

    void hash(tgUInt4 entry, tgUInt4& slot, tgUInt4& step) const override { hashValue(column.get(entry), slot, step); }
    bool compare(tgUInt4 entry, const void* key) const override
    {
        return column.get(entry) == *static_cast<const tgUInt4*>(key);
    }
    tgUInt8 calcVMSize() const override { return sizeof(tgIndexMemHashTbl) + 4 * tgUInt8(getSize()); }

private:
    void hashValue(tgUInt4 value, tgUInt4& slot, tgUInt4& step) const;

    tgIndexMemTbl& column;
};

}  // namespace Tesselgrid_4
