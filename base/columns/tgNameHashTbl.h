// Hash tables that find names among the entries of a name table without
// scanning it. Both store only 32-bit entry indices and hash and compare the
// names in place, from the name table's packed records and the string
// table; a stored entry always hashes exactly like the key that created it.
//
// tgPathNameHashTbl is the name table's own index over all its entries
// (probe step 1 below 2^28 slots). tgBaseNameHashTbl is the base of the
// hashes that member tables keep over their rows (prime probe steps); the
// derived tables say which name-table entry a row stands for.
//
// Case rule: components hash with case-insensitive texts lowered, so names
// that are equal under the name table's case rule hash alike.
#pragma once

#include "tgHashTbl.h"
#include "tgNameRef.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgNameTbl;
class tgStringTbl;
class tgNameMem;
class tgNameBase;
class tgScalarName;
class tgSimpleName;
class tgBundleName;
class tgName;

// A slot number reported by findSlot.
class tgBaseNameHashTblSlotId {
public:
    static const tgUInt4 none = 0xFFFFFFFF;
    tgUInt4 slot = none;
};

// The key of one look-up in the path table: a name's kind, its component
// count and numbers, and its components as name members, as component words
// of the name table (compared under the case rule), or as exact words (the
// entry of another table translated into this one's string offsets); a
// bundle's members as entry indices with repeat counts.
struct tgNameKey {
    enum Source { members, words, exactWords };
    tgUInt4 kind = 0;        // 1 scalar, 2 vector bit, 3 vector, 4 bundle
    tgUInt1 kindByte = 0;    // compared only for exact words
    tgUInt4 count = 0;       // components, or bundle members
    tgUInt4 nums[3] = {0, 0, 1};  // bit index, or start, stop, step
    Source source = members;
    const tgNameMem* mems = nullptr;
    const tgUInt8* compWords = nullptr;
    const tgUInt4* pairs = nullptr;  // count member indices, then count repeats
};

class tgBaseNameHashTbl : public tgHashTbl<unsigned int, tgSTPHashPolicy> {
public:
    // slots rounded up to a power of two (2 gives 4), all empty.
    tgBaseNameHashTbl(const tgNameTbl& tbl, tgUInt4 slots);
    ~tgBaseNameHashTbl() override;

    // 4 bytes per slot and the object.
    tgUInt8 calcVMSize() const override;
    // The slot and step of the name-table entry a row stands for; derived
    // tables replace it.
    void hash(unsigned int row, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(unsigned int, const void*) const override { return false; }

    // The slot and probe step of an entry of a name table.
    void hash(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& slot, tgUInt4& step) const;

    // Steps of a name's hash.
    void genHashName(const tgNameBase& name, tgUInt4& h1, tgUInt4& h2) const;
    void genHashVectorBit(tgUInt4 bit, tgUInt4& h1, tgUInt4& h2) const;
    void genHashVector(tgUInt4 start, tgUInt4 stop, tgUInt4 step, tgUInt4& h1, tgUInt4& h2) const;
    void genHashBundle(const tgBundleName& name, tgUInt4& h1, tgUInt4& h2) const;
    // The same steps for a stored entry.
    void genHashScalar(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const;
    void genHashVectorBit(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const;
    void genHashVector(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const;
    void genHashBundle(const tgNameTbl& tbl, tgUInt4 entry, tgUInt4& h1, tgUInt4& h2) const;

    // The row equal to the key, or 0xFFFFFFFF.
    tgUInt4 find(const tgScalarName& name) const;
    tgUInt4 find(const tgNameBase& name, tgUInt4 bit) const;
    tgUInt4 find(const tgNameBase& name, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const;
    tgUInt4 find(const tgBundleName& name) const;
    tgUInt4 find(const tgSimpleName& name) const;
    tgUInt4 find(const tgName& name) const;
    tgUInt4 find(const tgNameTbl& other, tgInternalNameRef ref) const;
    // As find; on a miss the empty slot that ended the probe is reserved
    // (marked deleted) and reported, for the caller to fill.
    tgUInt4 findSlot(const tgScalarName& name, tgBaseNameHashTblSlotId& slot);
    tgUInt4 findSlot(const tgNameBase& name, tgUInt4 bit, tgBaseNameHashTblSlotId& slot);

    // Compare hooks: 1 when the row stands for a name equal to the key.
    virtual int compareScalar(tgUInt4 row, const tgScalarName& name) const;
    virtual int compareVector(tgUInt4 row, const tgNameBase& name, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const;
    virtual int compareVectorBit(tgUInt4 row, const tgNameBase& name, tgUInt4 bit) const;
    virtual int compareBundle(tgUInt4 row, const tgBundleName& name) const;
    virtual int compareNames(tgUInt4 row, const tgNameTbl& other, tgUInt4 otherEntry) const;

    // Stores a row in a slot reserved by findSlot, then grows fourfold when
    // more than half the slots are used or deleted.
    void fillSlot(tgUInt4 slot, tgUInt4 row);

    const tgNameTbl& getNameTbl() const { return nameTbl; }

protected:
    // Probes from h1, h2 with a comparison of rows; reserve non-null
    // reserves the empty slot that ends a miss.
    template <class Cmp>
    tgUInt4 probe(tgUInt4 h1, tgUInt4 h2, const Cmp& cmp, tgUInt4* reserve) const;

    const tgNameTbl& nameTbl;
};

class tgPathNameHashTbl : public tgHashTbl<unsigned int, tgMTPHashPolicy> {
public:
    tgPathNameHashTbl(tgNameTbl& tbl, tgUInt4 slots);
    ~tgPathNameHashTbl() override;

    // 4 bytes per slot and the object.
    tgUInt8 calcVMSize() const override;
    // The slot and step of an entry of the name table (as its own key).
    void hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(unsigned int, const void*) const override { return false; }

    // The first hash of a key, and of an entry of a name table.
    static tgUInt4 hashKey(const tgNameTbl& tbl, const tgNameKey& key);
    static tgUInt4 hashEntry(const tgNameTbl& tbl, tgUInt4 entry);
    // 1 when the entry equals the key (Name keys: exactly; others under the
    // case rule).
    static int compareKey(const tgNameTbl& tbl, tgUInt4 entry, const tgNameKey& key);

    // The entry equal to the key, or 0xFFFFFFFF. With reserve non-null a
    // miss reserves the empty slot that ended the probe (marked deleted)
    // and reports it.
    tgUInt4 findKey(const tgNameKey& key, tgUInt4* reserve);
    tgUInt4 findKey(const tgNameKey& key) const;

    // Stores an entry in a reserved slot, then grows fourfold when more than
    // half the slots are used or deleted.
    void fillSlot(tgUInt4 slot, tgUInt4 entry);

private:
    tgNameTbl& nameTbl;
    tgStringTbl& strings;
};

}  // namespace Tesselgrid_4
