// Hash maps kept as two dense arrays (keys and values, one row per pair, in
// insertion order) behind an open-addressing hash of row numbers. Derived
// maps say how a key is hashed and compared.
#pragma once

#include "tgHashTbl.h"

namespace Tesselgrid_4 {

template <class K, class V>
class tgHashMap;

// The row hash of a map: the key of row r is the map's key r.
template <class K, class V>
class tgHashMapTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgHashMapTbl(tgHashMap<K, V>* map, tgUInt4 size) : tgHashTbl(size), map(map) {}

    tgUInt8 calcVMSize() const override { return sizeof(*this) + tgUInt8(size) * sizeof(tgUInt4); }
    void hash(tgUInt4 row, tgUInt4& slot, tgUInt4& step) const override
    {
        map->hash(map->keys[row], slot, step);
    }
    bool compare(tgUInt4 row, const void* key) const override
    {
        return map->compare(map->keys[row], *static_cast<const K*>(key));
    }

    // The slot of the row whose key equals key, or 0xFFFFFFFF.
    tgUInt4 findSlot(const K& key) const
    {
        tgUInt4 slot, step;
        map->hash(key, slot, step);
        return lookupSlot(slot, step, &key);
    }
    // The slot holding row itself (probed through the row's key).
    tgUInt4 findRowSlot(tgUInt4 row) const
    {
        tgUInt4 slot, firstDeleted;
        return getLocation(row, slot, firstDeleted) ? slot : tgNullIndex;
    }
    using tgHashTbl::removeSlot;
    using tgHashTbl::setSlot;

private:
    tgHashMap<K, V>* map;
};

template <class K, class V>
class tgHashMap {
public:
    // Arrays with room for room pairs and a hash of 32 slots.
    explicit tgHashMap(tgUInt4 room = 32)
        : tbl(this, 32), numRows(0), capacity(0), keys(nullptr), values(nullptr)
    {
        reserve(room);
    }
    tgHashMap(const tgHashMap&) = delete;
    tgHashMap& operator=(const tgHashMap&) = delete;
    virtual ~tgHashMap()
    {
        delete[] keys;
        delete[] values;
    }

    // Start slot and step of key in a table of getTblSize() slots.
    virtual void hash(K key, tgUInt4& slot, tgUInt4& step) const = 0;
    virtual bool compare(K a, K b) const = 0;

    // The value of key, or all ones when absent.
    V find(const K& key) const
    {
        tgUInt4 slot = tbl.findSlot(key);
        return slot == tgNullIndex ? V(~V(0)) : values[tbl.getSlot(slot)];
    }
    bool contains(const K& key) const { return tbl.findSlot(key) != tgNullIndex; }

    // Adds the pair, replacing an earlier pair of the same key.
    void add(const K& key, const V& value)
    {
        remove(key);
        if (numRows == capacity) {
            reserve(capacity < 16 ? 32 : capacity * 2);
        }
        keys[numRows] = key;
        values[numRows] = value;
        tbl.add(numRows);
        numRows++;
    }

    // Removes the key's pair; the last pair moves into its row.
    void remove(const K& key)
    {
        tgUInt4 slot = tbl.findSlot(key);
        if (slot == tgNullIndex) {
            return;
        }
        tgUInt4 row = tbl.getSlot(slot);
        tbl.removeSlot(slot);
        tgUInt4 last = numRows - 1;
        if (row != last) {
            tgUInt4 lastSlot = tbl.findRowSlot(last);
            keys[row] = keys[last];
            values[row] = values[last];
            if (lastSlot != tgNullIndex) {
                tbl.setSlot(lastSlot, row);
            }
        }
        numRows = last;
    }

    tgUInt4 getNumRows() const { return numRows; }
    const K& getKey(tgUInt4 row) const { return keys[row]; }
    const V& getValue(tgUInt4 row) const { return values[row]; }
    tgUInt4 getTblSize() const { return tbl.getSize(); }
    tgUInt8 calcVMSize() const
    {
        return sizeof(*this) - sizeof(tbl) + tbl.calcVMSize() + tgUInt8(capacity) * (sizeof(K) + sizeof(V));
    }

protected:
    // The four-byte key hash through the prime-step policy, for maps of
    // 32-bit keys.
    void hashUInt4(tgUInt4 key, tgUInt4& slot, tgUInt4& step) const
    {
        tgUInt4 h1, h2;
        tgBaseHashTbl::hashBytes(key, 4, h1, h2);
        tgSTPHashPolicy::endHash(h1, h2, tbl.getSize(), slot, step);
    }

private:
    friend class tgHashMapTbl<K, V>;

    void reserve(tgUInt4 n)
    {
        if (n <= capacity) {
            return;
        }
        K* k = new K[n]();
        V* v = new V[n]();
        for (tgUInt4 i = 0; i < numRows; i++) {
            k[i] = keys[i];
            v[i] = values[i];
        }
        delete[] keys;
        delete[] values;
        keys = k;
        values = v;
        capacity = n;
    }

    tgHashMapTbl<K, V> tbl;
    tgUInt4 numRows;
    tgUInt4 capacity;
    K* keys;
    V* values;
};

}  // namespace Tesselgrid_4
