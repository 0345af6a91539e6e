#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace tgCommon {

// Hash functions of the key types the infrastructure uses. Other key types
// supply their own specialisation.
template <class K>
struct HashFunction;

template <>
struct HashFunction<const char*> {
    uint32_t operator()(const char* key) const;
};

template <>
struct HashFunction<uint32_t> {
    uint32_t operator()(uint32_t key) const { return key; }
};

// The same hash as for the text of a const char* key.
template <>
struct HashFunction<std::string> {
    uint32_t operator()(const std::string& key) const;
};

// Object pointers (interface pointers and the like) hash by address; the low
// bits, always zero for aligned objects, are dropped.
template <class T>
struct HashFunction<T*> {
    uint32_t operator()(T* key) const
    {
        uint64_t a = reinterpret_cast<uintptr_t>(key) >> 3;
        return static_cast<uint32_t>(a ^ (a >> 32));
    }
};

template <class K>
struct IsEqualTo {
    bool operator()(const K& a, const K& b) const { return a == b; }
};

template <>
struct IsEqualTo<const char*> {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) == 0; }
};

// One slot of a hash table.
template <class K, class V>
struct HashTableRec {
    enum State : uint32_t { cEmpty = 0, cDeleted = 1, cUsed = 2 };

    K key{};
    V value{};
    uint32_t state = cEmpty;
};

// Slot storage in chunks of at most cChunkSize elements, so that no single
// allocation grows with the table: element i lies in chunk i / cChunkSize at
// position i % cChunkSize. A capacity up to cChunkSize is one chunk of exactly
// that many elements.
template <class T>
class HashTableArray {
public:
    enum : uint32_t { cChunkShift = 11, cChunkSize = 1u << cChunkShift };

    explicit HashTableArray(uint32_t size) : m_chunks(nullptr), m_numChunks(0)
    {
        m_numChunks = (size + cChunkSize - 1) / cChunkSize;
        uint32_t chunkSize = size < cChunkSize ? size : cChunkSize;
        m_chunks = new T*[m_numChunks]();
        try {
            for (uint32_t i = 0; i < m_numChunks; ++i)
                m_chunks[i] = new T[chunkSize]();
        } catch (...) {
            freeChunks();
            throw;
        }
    }
    ~HashTableArray() { freeChunks(); }
    HashTableArray(const HashTableArray&) = delete;
    HashTableArray& operator=(const HashTableArray&) = delete;

    T& operator[](uint32_t i) { return m_chunks[i >> cChunkShift][i & (cChunkSize - 1)]; }
    const T& operator[](uint32_t i) const { return m_chunks[i >> cChunkShift][i & (cChunkSize - 1)]; }

private:
    void freeChunks()
    {
        for (uint32_t i = 0; i < m_numChunks; ++i)
            delete[] m_chunks[i];
        delete[] m_chunks;
    }

    T** m_chunks;
    uint32_t m_numChunks;
};

template <class K, class V, class H, class E>
class HashTableIter;

// Open-addressing hash table. It neither copies nor frees keys or values: the
// user owns whatever the entries point to.
template <class K, class V, class H = HashFunction<K>, class E = IsEqualTo<K>>
class HashTable {
public:
    typedef HashTableRec<K, V> Rec;

    // Capacity: the smallest power of two not below initialSize, at least 4.
    // The table never shrinks to or below minCapacity.
    HashTable(uint32_t initialSize, uint32_t minCapacity)
        : m_count(0), m_deleted(0), m_minCapacity(minCapacity),
          m_capacity(roundCapacity(initialSize)), m_storage(new HashTableArray<Rec>(m_capacity)),
          m_iterCount(0)
    {
    }
    ~HashTable() { delete m_storage; }
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // Slot index of the entry with an equal key, or the capacity when there
    // is none; *rec receives the record or null (skipped when rec is null).
    uint32_t findIndex(const K& key, Rec** rec) const
    {
        uint32_t mask = m_capacity - 1;
        uint32_t i = H()(key) & mask;
        for (uint32_t probes = 0; probes < m_capacity; ++probes) {
            Rec& r = (*m_storage)[i];
            if (r.state == Rec::cEmpty)
                break;
            if (r.state == Rec::cUsed && E()(r.key, key)) {
                if (rec)
                    *rec = &r;
                return i;
            }
            i = (i + cProbeStep) & mask;
        }
        if (rec)
            *rec = nullptr;
        return m_capacity;
    }

    // Replaces the value of an entry with an equal key (keeping its key), or
    // adds a new entry.
    void insert(const K& key, const V& value)
    {
        if (m_capacity / 2 < m_count + m_deleted)
            resizeTable(m_capacity * 2);
        place(key, value);
    }

    // Marks the entry deleted and returns 1, or returns 0 when absent. Without
    // live iterators the table shrinks when sparse, or is rebuilt at the same
    // capacity when deleted slots pile up.
    int remove(const K& key)
    {
        Rec* rec;
        if (findIndex(key, &rec) == m_capacity)
            return 0;
        rec->state = Rec::cDeleted;
        --m_count;
        ++m_deleted;
        if (m_iterCount == 0) {
            if (m_capacity > m_minCapacity && m_count < m_capacity / 8)
                resizeTable(m_capacity / 2);
            else if (m_deleted > 10 && m_deleted > m_count / 4)
                resizeTable(m_capacity);
        }
        return 1;
    }

    // Rebuilds the table with the given capacity (rounded up to a power of
    // two that leaves room for every used entry); deleted slots disappear.
    void resizeTable(uint32_t newCapacity)
    {
        newCapacity = roundCapacity(newCapacity);
        while (newCapacity / 2 < m_count)
            newCapacity *= 2;
        HashTableArray<Rec>* old = m_storage;
        uint32_t oldCapacity = m_capacity;
        m_storage = new HashTableArray<Rec>(newCapacity);
        m_capacity = newCapacity;
        m_count = 0;
        m_deleted = 0;
        for (uint32_t i = 0; i < oldCapacity; ++i) {
            const Rec& r = (*old)[i];
            if (r.state == Rec::cUsed)
                place(r.key, r.value);
        }
        delete old;
    }

    uint32_t getCount() const { return m_count; }
    uint32_t getDeleted() const { return m_deleted; }
    uint32_t getCapacity() const { return m_capacity; }
    uint32_t getMinCapacity() const { return m_minCapacity; }

    Rec& getRec(uint32_t index) { return (*m_storage)[index]; }
    const Rec& getRec(uint32_t index) const { return (*m_storage)[index]; }

private:
    friend class HashTableIter<K, V, H, E>;
    enum : uint32_t { cProbeStep = 31 };

    static uint32_t roundCapacity(uint32_t size)
    {
        uint32_t capacity = 4;
        while (capacity < size && capacity < 0x80000000u)
            capacity *= 2;
        return capacity;
    }

    // Insertion without the growth check: reuses the first deleted slot of
    // the probe sequence when the key is new.
    void place(const K& key, const V& value)
    {
        uint32_t mask = m_capacity - 1;
        uint32_t i = H()(key) & mask;
        Rec* firstDeleted = nullptr;
        for (uint32_t probes = 0; probes < m_capacity; ++probes) {
            Rec& r = (*m_storage)[i];
            if (r.state == Rec::cEmpty) {
                Rec* target = &r;
                if (firstDeleted) {
                    target = firstDeleted;
                    --m_deleted;
                }
                target->key = key;
                target->value = value;
                target->state = Rec::cUsed;
                ++m_count;
                return;
            }
            if (r.state == Rec::cDeleted) {
                if (!firstDeleted)
                    firstDeleted = &r;
            } else if (E()(r.key, key)) {
                r.value = value;
                return;
            }
            i = (i + cProbeStep) & mask;
        }
        // Unreachable while the table stays at most half full; kept so that a
        // table without an empty slot cannot loop.
        if (firstDeleted) {
            --m_deleted;
            firstDeleted->key = key;
            firstDeleted->value = value;
            firstDeleted->state = Rec::cUsed;
            ++m_count;
        } else {
            resizeTable(m_capacity * 2);
            place(key, value);
        }
    }

    uint32_t m_count;
    uint32_t m_deleted;
    uint32_t m_minCapacity;
    uint32_t m_capacity;
    HashTableArray<Rec>* m_storage;
    int32_t m_iterCount;
};

// Walks the used slots of a table in index order. While any iterator is
// registered, removals never resize the table, so entries may be removed
// during the walk.
template <class K, class V, class H = HashFunction<K>, class E = IsEqualTo<K>>
class HashTableIter {
public:
    typedef HashTable<K, V, H, E> Table;

    // With atEnd 0 the iterator stands on the first used slot, otherwise
    // past the last slot.
    HashTableIter(Table* table, int atEnd) : m_table(table), m_index(table->m_capacity)
    {
        ++m_table->m_iterCount;
        if (atEnd == 0) {
            m_index = 0;
            skipUnused();
        }
    }
    ~HashTableIter() { --m_table->m_iterCount; }
    HashTableIter(const HashTableIter&) = delete;
    HashTableIter& operator=(const HashTableIter&) = delete;

    bool isAtEnd() const { return m_index >= m_table->m_capacity; }
    HashTableIter& operator++()
    {
        if (!isAtEnd()) {
            ++m_index;
            skipUnused();
        }
        return *this;
    }
    // Gives the entry the iterator stands on and moves on; false at the end.
    bool getNext(K& key, V& value)
    {
        if (isAtEnd())
            return false;
        key = getKey();
        value = getValue();
        ++*this;
        return true;
    }
    uint32_t getIndex() const { return m_index; }
    const K& getKey() const { return m_table->getRec(m_index).key; }
    V& getValue() const { return m_table->getRec(m_index).value; }

private:
    void skipUnused()
    {
        while (m_index < m_table->m_capacity &&
               m_table->getRec(m_index).state != HashTableRec<K, V>::cUsed)
            ++m_index;
    }

    Table* m_table;
    uint32_t m_index;
};

// A set of keys.
template <class K, class H = HashFunction<K>, class E = IsEqualTo<K>>
class HashSet : public HashTable<K, char, H, E> {
public:
    explicit HashSet(uint32_t initialSize = 4, uint32_t minCapacity = 4)
        : HashTable<K, char, H, E>(initialSize, minCapacity)
    {
    }
    void add(const K& key) { this->insert(key, 1); }
    bool contains(const K& key) const { return this->findIndex(key, nullptr) != this->getCapacity(); }
};

// A map from keys to values.
template <class K, class V, class H = HashFunction<K>, class E = IsEqualTo<K>>
class HashMap : public HashTable<K, V, H, E> {
public:
    explicit HashMap(uint32_t initialSize = 4, uint32_t minCapacity = 4)
        : HashTable<K, V, H, E>(initialSize, minCapacity)
    {
    }
    // Returns the value of the key, or null when absent.
    V* find(const K& key)
    {
        typename HashTable<K, V, H, E>::Rec* rec;
        this->findIndex(key, &rec);
        return rec ? &rec->value : nullptr;
    }
};

}  // namespace tgCommon
