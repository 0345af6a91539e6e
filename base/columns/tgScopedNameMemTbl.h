// Name columns of objects named uniquely within a scope (nets, terminals and
// instances within the object holding them): cells as in tgNameMemTbl, and
// every lookup takes a scope, a 32-bit value that a derived table gives per
// entry through getScope. One hash serves all scopes: the scope's value hash
// is mixed into the name's hash (automatic names: the number xor the
// byte-reversed scope), and a slot matches only an entry of the same scope.
//
// Creation may hash a name once: findSlot reserves the slot where the name
// belongs while the name is added to the name table, and add fills it. A
// reservation is honoured only while the hash is unchanged since findSlot;
// otherwise add inserts normally.
//
// Path members (twice a string offset plus the case flag) of entries are
// computed on request and kept per entry.
#pragma once

#include "tgHashMap.h"
#include "tgNameMemTbl.h"

namespace Tesselgrid_4 {

class tgScopedNameMemTbl;

// A hash slot reserved by findSlot, with the hash state it belongs to.
class tgScopedNameHashTblSlotId {
public:
    static const tgUInt4 none = 0xFFFFFFFF;
    tgUInt4 slot = none;
    tgUInt4 generation = 0;
};

// The reference to store and the slot reserved for it (or none).
struct tgNameIndexWithSlot {
    tgNameIndexWithSlot(tgNameRef ref, const tgScopedNameHashTblSlotId& slot)
        : ref(ref.getValue()), slot(slot.slot), generation(slot.generation)
    {
    }
    tgUInt4 ref;
    tgUInt4 slot;
    tgUInt4 generation;
};

class tgScopedNameHashTbl : public tgNameHashTbl {
public:
    tgScopedNameHashTbl(const tgNameTbl& tbl, const tgGenericIndexTbl<unsigned int>& cells,
                        const tgScopedNameMemTbl* owner, unsigned int size);
    ~tgScopedNameHashTbl() override;

    tgUInt8 calcVMSize() const override { return tgNameHashTbl::calcVMSize() + 8; }
    void hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const override;
    // The start slot and step of name-table entry nameIndex in scope.
    void hash(const tgNameTbl& tbl, tgUInt4 scope, tgUInt4 nameIndex, tgUInt4& slot, tgUInt4& step) const;
    // Growth changes the hash state that reserved slots belong to.
    void resize(tgUInt4 n) override;

    // The entry of that scope with that name, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt4 scope, const tgScalarName& name) const;
    tgUInt4 find(tgUInt4 scope, const tgNameBase& base, tgUInt4 bit) const;
    tgUInt4 find(tgUInt4 scope, const tgNameBase& base, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const;
    tgUInt4 find(tgUInt4 scope, const tgBundleName& name) const;
    // A vector of one bit ([i:i]) is looked up as the vector bit i.
    tgUInt4 find(tgUInt4 scope, const tgSimpleName& name) const;
    tgUInt4 find(tgUInt4 scope, const tgName& name) const;
    tgUInt4 find(tgUInt4 scope, const tgNameTbl& other, tgUInt4 otherIndex) const;
    // Lookups by one name member, with its case rule.
    tgUInt4 findScalarMem(tgUInt4 scope, const tgNameMem& mem) const;
    tgUInt4 findVectorBitMem(tgUInt4 scope, const tgNameMem& mem, tgUInt4 bit) const;
    tgUInt4 findVectorMem(tgUInt4 scope, const tgNameMem& mem, tgUInt4 start, tgUInt4 stop, tgUInt4 step) const;
    tgUInt4 findAutoName(tgUInt4 scope, tgUInt4 number) const;
    // As find; on a miss the slot where the name belongs (the first deleted
    // slot met, else the empty slot that ended the probe) is marked deleted
    // and reported. Grows first when more than half the slots are taken.
    tgUInt4 findSlot(tgUInt4 scope, const tgScalarName& name, tgScopedNameHashTblSlotId& slot);

    // Stores entry in a slot reserved by findSlot.
    void fillReserved(tgUInt4 slot, tgUInt4 entry) { fillSlot(slot, entry); }
    bool isReserved(tgUInt4 slot) const { return slot < size && slots[slot] == tgHashMarks<tgUInt4>::deleted(); }

    // The value hash pair of a scope.
    static void hashScope(tgUInt4 scope, tgUInt4& h1, tgUInt4& h2) { tgNameAuto::hashValue(scope, h1, h2); }
    // The hash pair of automatic number n in scope.
    static void hashAuto(tgUInt4 scope, tgUInt4 n, tgUInt4& h1, tgUInt4& h2);

private:
    // Probes with the name pair xored with the scope's pair.
    template <class Match>
    tgUInt4 probeScoped(tgUInt4 scope, tgUInt4 h1, tgUInt4 h2, const Match& match) const;
    // The hash pair of a member key from a seed.
    static void hashMem(const tgNameMem& mem, tgUInt4& h1, tgUInt4& h2);
    bool inScope(tgUInt4 row, tgUInt4 scope) const;

    const tgScopedNameMemTbl* owner;
};

class tgScopedNameMemTbl : public tgNameMemTbl {
public:
    // Entry index to path member, pairs kept in insertion order.
    class IndexPathMap : public tgHashMap<tgUInt4, tgUInt8> {
    public:
        explicit IndexPathMap(tgUInt4 room) : tgHashMap<tgUInt4, tgUInt8>(room) {}
        ~IndexPathMap() override;
        void hash(tgUInt4 key, tgUInt4& slot, tgUInt4& step) const override { hashUInt4(key, slot, step); }
        bool compare(tgUInt4 a, tgUInt4 b) const override { return a == b; }
    };

    tgScopedNameMemTbl(const tgString& prefix, tgDatabase* db);
    ~tgScopedNameMemTbl() override;

    // The scope of an entry; it must not change while the entry is hashed.
    virtual tgUInt4 getScope(tgUInt4 index) const = 0;

    tgUInt8 calcVMSize() const override;
    // Also forgets the cached path members, whose words named the old
    // string offsets.
    void postNameCompression(tgNameTbl* t) override;

    using tgNameMemTbl::createName;
    tgNameRef createName(const tgName& name);
    tgNameRef createName(const tgBundleName& name);
    tgNameRef createName(const tgVectorName& name);
    tgNameRef createName(const tgVectorBitName& name);
    tgNameRef createName(const tgNameBase& base, tgUInt4 bit);
    tgNameRef createName(const tgNameBase& base, tgUInt4 start, tgUInt4 stop, tgUInt4 step);
    // A hierarchical name: count path members, then last (an automatic
    // reference is added as its text).
    tgNameRef createName(const long long* path, tgUInt4 count, tgNameRef last);

    tgNameRef validateName(tgUInt4 scope, const tgScalarName& name) const;
    tgUInt4 find(tgUInt4 scope, const tgName& name) const;
    tgUInt4 find(tgUInt4 scope, const tgSimpleName& name) const;
    // Looks up the last member of the name only.
    tgUInt4 findLocalMem(tgUInt4 scope, const tgName& name) const;
    tgUInt4 findLocalMem(tgUInt4 scope, const tgSimpleName& name) const;
    tgNameRef createAutoName(tgUInt4 scope, tgUInt4 index);
    tgNameRef createAutoName(tgUInt4 scope, tgUInt4 index, int search);

    // The hash, built when missing.
    tgScopedNameHashTbl& getScopedHashTbl() const;

    using tgNameMemTbl::add;
    // Stores ref*2 (none stays none).
    void add(tgUInt4 index, tgInternalNameRef ref);
    // Stores the reference into the slot findSlot reserved for it.
    void add(tgUInt4 index, const tgNameIndexWithSlot& ref);
    void add(tgUInt4 index, tgNameRef ref);
    void remove(tgUInt4 index);

    tgUInt8 getAutoNamePathMem(tgUInt4 index, tgNameRef ref);
    tgUInt8 getVectorBitPathMem(tgUInt4 index);
    tgUInt8 getPathMem(tgUInt4 index, int caseFlag);
    const IndexPathMap* getPathMap() const { return pathMap; }

    // out: every member of in, with its repeat count, reduced to its last
    // hierarchical member.
    static void getLocalBundleName(const tgBundleName& in, tgBundleName& out);

    // Changes with every change of the hash that moves or takes slots.
    tgUInt4 getHashGeneration() const { return generation; }
    void noteHashChange() const { generation++; }

protected:
    tgNameHashTbl* newHashTbl(const tgNameTbl& tbl, tgUInt4 size) const override;
    bool holdsOwnAuto(tgUInt4 i, tgUInt4 scope) const
    {
        return tgNameMemTbl::holdsOwnAuto(i) && getScope(i) == scope;
    }
    tgUInt4 findAutoScoped(tgUInt4 scope, tgUInt4 n) const;
    tgNameRef toRef(tgInternalNameRef r) const { return r.isNone() ? tgNameRef() : tgNameRef(2 * r.getValue()); }
    // The cached path member of an entry, or none.
    tgUInt8 cachedPathMem(tgUInt4 index) const;

    tgString pathText;
    mutable tgUInt4 generation;
    IndexPathMap* pathMap;
};

}  // namespace Tesselgrid_4
