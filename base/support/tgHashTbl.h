// Open-addressing hash sets of row numbers (or other small values): the key
// of an element is read from the table that owns the rows whenever it is
// needed, so a slot costs only the element itself. Sizes are powers of two;
// the probe step comes from a policy. An empty slot holds all ones, a
// deleted slot all ones minus 1; at least one slot is always empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "tgMemory.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBaseHashTbl {
public:
    virtual ~tgBaseHashTbl();

    // Fixed tables of well-mixed values that key bytes index; hash values
    // never reach a file.
    static const tgUInt4 hashArray[256];
    static const tgUInt4 hashArray0[256];
    static const tgUInt4 hashArray1[256];
    static const tgUInt4 hashArray2[256];
    static const tgUInt4 hashArray3[256];

    // The two hashes of an n-byte key (n 1 to 8, least significant byte
    // first): h1 the xor of every byte's entry, h2 the entry of the most
    // significant byte xor the others' entries shifted left by n-1 .. 1.
    static void hashBytes(tgUInt8 key, tgUInt4 n, tgUInt4& h1, tgUInt4& h2)
    {
        h1 = 0;
        h2 = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            tgUInt4 v = hashArray[(key >> (8 * i)) & 0xFF];
            h1 ^= v;
            h2 ^= i + 1 == n ? v : v << (n - 1 - i);
        }
    }
};

// Integer keys mixed over all their bits, for the indexes that tables build
// over their rows when they are read or first searched. Hash values never
// reach a file, so the mixing is free to change.
struct tgKeyMix {
    // h1 and h2 from every bit of key (the finaliser of a well-known 64-bit
    // hash: two multiplications, every output bit depending on every input
    // bit).
    static void mix(tgUInt8 key, tgUInt4& h1, tgUInt4& h2)
    {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        key *= 0xC4CEB9FE1A85EC53ull;
        key ^= key >> 33;
        h1 = tgUInt4(key);
        h2 = tgUInt4(key >> 32);
    }
    // The key of a row of some table (rest: which table, domain and the
    // like, below 2^42): the row without its low ten bits is mixed with
    // rest and the low ten bits are added to the start slot. Rows far apart
    // or of other tables land anywhere, while an index filled (or searched)
    // in row order walks its slots in runs of 1024, which the processor
    // streams in, rather than missing the cache on every row.
    static void mixRow(tgUInt4 row, tgUInt8 rest, tgUInt4& h1, tgUInt4& h2)
    {
        mix((rest << 22) ^ (row >> 10), h1, h2);
        h1 += row & 1023;
    }
    // Slot and probe step for the row keys above: the step is a small odd
    // number (1 to 31), so that a collision probes slots in the same or the
    // next cache lines, which a run of rows has just brought in, rather
    // than a slot far away; with a power-of-two size an odd step still
    // visits every slot.
    static void endRow(tgUInt4 h1, tgUInt4 h2, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
    {
        slot = h1 & (size - 1);
        step = 2 * (h2 & 15) + 1;
    }
    // Slots for an index that is to hold n elements: a power of two, at
    // least 32, above 2n, so that adding them all never grows it (it grows
    // when more than half its slots are taken).
    static tgUInt4 slotsFor(tgUInt8 n)
    {
        tgUInt8 s = 32;
        while (s <= 2 * n && s < 0x80000000ull) {
            s <<= 1;
        }
        return tgUInt4(s);
    }
};

// Double hashing with one of sixteen odd prime steps: with a power-of-two
// size every cycle visits every slot.
struct tgSTPHashPolicy {
    static const tgUInt4 primes[16];
    static void endHash(tgUInt4 h1, tgUInt4 h2, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
    {
        slot = h1 & (size - 1);
        step = primes[h2 & 15];
    }
};

// The policy of the path-name hash.
struct tgMTPHashPolicy {
    static void endHash(tgUInt4 h1, tgUInt4, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
    {
        slot = h1 & (size - 1);
        step = (slot >> 28) + 1;
    }
};

// Slot markers of an element type: all ones (empty) and all ones minus 1
// (deleted), for unsigned integers and pointers alike.
template <class E>
struct tgHashMarks {
    static E empty()
    {
        if constexpr (std::is_pointer_v<E>) {
            return reinterpret_cast<E>(~uintptr_t(0));
        } else {
            return E(~E(0));
        }
    }
    static E deleted()
    {
        if constexpr (std::is_pointer_v<E>) {
            return reinterpret_cast<E>(~uintptr_t(0) - 1);
        } else {
            return E(~E(0) - 1);
        }
    }
};

template <class E, class P>
class tgHashTbl : public tgBaseHashTbl {
public:
    // n slots, a power of two; requests below 4 give 4 and others are
    // rounded up to a power of two.
    explicit tgHashTbl(tgUInt4 n) : size(roundSize(n)), count(0), deleted(0), slots(newSlots(size)) {}
    tgHashTbl(const tgHashTbl&) = delete;
    tgHashTbl& operator=(const tgHashTbl&) = delete;

    // The object and the slot array.
    virtual tgUInt8 calcVMSize() const { return sizeof(*this) + tgUInt8(size) * sizeof(E); }
    ~tgHashTbl() override { tgMemory::free(slots); }

    // Inserts e; returns its slot, or 0xFFFFFFFF (and changes nothing) when
    // e is already present or is one of the two slot marks. Grows fourfold
    // first when more than half the slots are used or deleted.
    tgUInt4 add(E e)
    {
        if (!isElement(e)) {
            return tgNullIndex;
        }
        if (count + deleted > size / 2) {
            resize(size * 4);
        }
        tgUInt4 slot, firstDeleted;
        if (getLocation(e, slot, firstDeleted)) {
            return tgNullIndex;
        }
        if (firstDeleted != tgNullIndex) {
            slot = firstDeleted;
            deleted--;
        }
        slots[slot] = e;
        count++;
        return slot;
    }

    // Removes e when present.
    void remove(E e)
    {
        tgUInt4 slot, firstDeleted;
        if (isElement(e) && getLocation(e, slot, firstDeleted)) {
            removeSlot(slot);
        }
    }

    // Rebuilds the slot array with n slots (room for every element and one
    // empty slot), placing the elements in old slot order.
    virtual void resize(tgUInt4 n)
    {
        n = roundSize(n);
        E* old = slots;
        tgUInt4 oldSize = size;
        slots = newSlots(n);
        size = n;
        deleted = 0;
        for (tgUInt4 i = 0; i < oldSize; i++) {
            E e = old[i];
            if (e == tgHashMarks<E>::empty() || e == tgHashMarks<E>::deleted()) {
                continue;
            }
            Probe pr(*this, e);
            while (slots[pr.slot] != tgHashMarks<E>::empty()) {
                pr.next();
            }
            slots[pr.slot] = e;
        }
        tgMemory::free(old);
    }

    // Probes for e itself: true with its slot when present; otherwise slot
    // is the empty slot that ended the probe. firstDeleted is the first
    // deleted slot passed, or 0xFFFFFFFF.
    bool getLocation(E e, tgUInt4& slot, tgUInt4& firstDeleted) const
    {
        firstDeleted = tgNullIndex;
        Probe pr(*this, e);
        for (;;) {
            E s = slots[pr.slot];
            if (s == e) {
                slot = pr.slot;
                return true;
            }
            if (s == tgHashMarks<E>::empty()) {
                slot = pr.slot;
                return false;
            }
            if (s == tgHashMarks<E>::deleted() && firstDeleted == tgNullIndex) {
                firstDeleted = pr.slot;
            }
            pr.next();
        }
    }

    // Start slot and step of e's key.
    virtual void hash(E e, tgUInt4& slot, tgUInt4& step) const = 0;
    // Whether the key of e equals the key pointed to.
    virtual bool compare(E e, const void* key) const = 0;

    tgUInt4 getSize() const { return size; }
    tgUInt4 getCount() const { return count; }
    tgUInt4 getDeleted() const { return deleted; }
    E getSlot(tgUInt4 i) const { return slots[i]; }
    static bool isElement(E e) { return e != tgHashMarks<E>::empty() && e != tgHashMarks<E>::deleted(); }

protected:
    // The probe sequence: slot + step masked; when it comes back to the
    // start of the current cycle, the next slot starts a new cycle.
    struct Probe {
        Probe(tgUInt4 slot, tgUInt4 step, tgUInt4 size) : slot(slot), step(step), cycle(slot), mask(size - 1) {}
        Probe(const tgHashTbl& t, E e) : mask(t.size - 1)
        {
            t.hash(e, slot, step);
            slot &= mask;
            cycle = slot;
        }
        void next()
        {
            slot = (slot + step) & mask;
            if (slot == cycle) {
                slot = (cycle + 1) & mask;
                cycle = slot;
            }
        }
        tgUInt4 slot;
        tgUInt4 step;
        tgUInt4 cycle;
        tgUInt4 mask;
    };

    // The first element on the probe sequence (slot, step) whose key
    // compares equal to key, or the empty mark.
    E lookup(tgUInt4 slot, tgUInt4 step, const void* key) const
    {
        Probe pr(slot & (size - 1), step, size);
        for (;;) {
            E s = slots[pr.slot];
            if (s == tgHashMarks<E>::empty()) {
                return s;
            }
            if (s != tgHashMarks<E>::deleted() && compare(s, key)) {
                return s;
            }
            pr.next();
        }
    }

    // The slot on the probe sequence (slot, step) whose element's key
    // compares equal to key, or 0xFFFFFFFF.
    tgUInt4 lookupSlot(tgUInt4 slot, tgUInt4 step, const void* key) const
    {
        Probe pr(slot & (size - 1), step, size);
        for (;;) {
            E s = slots[pr.slot];
            if (s == tgHashMarks<E>::empty()) {
                return tgNullIndex;
            }
            if (s != tgHashMarks<E>::deleted() && compare(s, key)) {
                return pr.slot;
            }
            pr.next();
        }
    }

    // Marks an element's slot deleted; the last element leaving a table of
    // more than 32 slots returns it to 32 empty slots.
    void removeSlot(tgUInt4 slot)
    {
        slots[slot] = tgHashMarks<E>::deleted();
        deleted++;
        count--;
        if (count == 0 && size > 32) {
            E* fresh = newSlots(32);
            tgMemory::free(slots);
            slots = fresh;
            size = 32;
            deleted = 0;
        }
    }

    void setSlot(tgUInt4 slot, E e) { slots[slot] = e; }

    static tgUInt4 roundSize(tgUInt4 n)
    {
        tgUInt4 s = 4;
        while (s < n && s < 0x80000000u) {
            s <<= 1;
        }
        return s;
    }

    static E* newSlots(tgUInt4 n)
    {
        E* s = static_cast<E*>(tgMemory::get(size_t(n) * sizeof(E)));
        for (tgUInt4 i = 0; i < n; i++) {
            s[i] = tgHashMarks<E>::empty();
        }
        return s;
    }

    tgUInt4 size;
    tgUInt4 count;
    tgUInt4 deleted;
    E* slots;
};

// Positions in a caller-owned array of 64-bit values, found by value.
class tgUInt8HashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgUInt8HashTbl(const tgUInt8* values, tgUInt4 size) : tgHashTbl(size), values(values) {}
    ~tgUInt8HashTbl() override;

    tgUInt8 calcVMSize() const override;
    void hash(tgUInt4 e, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 e, const void* key) const override;

    // The position holding key, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt8 key) const;

    // Start slot and step of a 64-bit key in a table of the given size.
    static void hashKey(tgUInt8 key, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
    {
        tgUInt4 h1, h2;
        hashBytes(key, 8, h1, h2);
        tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
    }

private:
    const tgUInt8* values;
};

}  // namespace Tesselgrid_4
