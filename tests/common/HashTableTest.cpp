// Open-addressing hash table: growth, removal, rebuilds and iteration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HashTable.h"

using namespace tgCommon;

namespace {

typedef HashTable<uint32_t, uint32_t> IntTable;

TEST(HashFunction, TextHashRunsFromTheLastCharacter)
{
    HashFunction<const char*> h;
    EXPECT_EQ(0u, h(""));
    // h = (0 + 733 * 'a') * 1973, wrapping.
    EXPECT_EQ(uint32_t(733u * 'a' * 1973u), h("a"));
    uint32_t b = (0u + 733u * 'b') * 1973u;
    EXPECT_EQ(uint32_t((b + 733u * 'a') * 1973u), h("ab"));
    // Bytes above 127 count as negative values.
    uint32_t neg = uint32_t(733 * -1) * 1973u;
    EXPECT_EQ(neg, h("\xff"));
    EXPECT_EQ(42u, HashFunction<uint32_t>()(42));
    EXPECT_EQ(h("some text"), HashFunction<std::string>()("some text"));
}

TEST(HashTable, StringAndPointerKeys)
{
    HashTable<std::string, bool> names(4, 4);
    for (int i = 0; i < 50; ++i)
        names.insert("n" + std::to_string(i), i % 2 == 0);
    HashTable<std::string, bool>::Rec* rec;
    ASSERT_NE(names.getCapacity(), names.findIndex("n10", &rec));
    EXPECT_TRUE(rec->value);
    EXPECT_EQ(names.getCapacity(), names.findIndex("n50", nullptr));

    int objects[40];
    HashTable<int*, int> ptrs(4, 4);
    for (int i = 0; i < 40; ++i)
        ptrs.insert(&objects[i], i);
    for (int i = 0; i < 40; ++i) {
        HashTable<int*, int>::Rec* r;
        ASSERT_NE(ptrs.getCapacity(), ptrs.findIndex(&objects[i], &r));
        EXPECT_EQ(i, r->value);
    }
    std::vector<int> seen;
    int* key;
    int value;
    for (HashTableIter<int*, int> it(&ptrs, 0); it.getNext(key, value);) {
        EXPECT_EQ(&objects[value], key);
        seen.push_back(value);
    }
    EXPECT_EQ(40u, seen.size());
}

TEST(HashTable, InitialCapacity)
{
    struct Case {
        uint32_t initial;
        uint32_t capacity;
    } cases[] = {{0, 4}, {1, 4}, {4, 4}, {5, 8}, {2048, 2048}, {2049, 4096}};
    for (const Case& c : cases) {
        IntTable t(c.initial, 0);
        EXPECT_EQ(c.capacity, t.getCapacity()) << c.initial;
        EXPECT_EQ(c.capacity, t.findIndex(7, nullptr));
    }
}

TEST(HashTable, GrowsBeforeItIsMoreThanHalfFull)
{
    IntTable t(2048, 2048);
    for (uint32_t k = 0; k < 1025; ++k)
        t.insert(k * 7919, k);
    EXPECT_EQ(2048u, t.getCapacity()) << "the 1025th key fits";
    EXPECT_EQ(1025u, t.getCount());
    t.insert(1025 * 7919, 1025);
    EXPECT_EQ(4096u, t.getCapacity()) << "the 1026th key grows the table first";
    for (uint32_t k = 0; k <= 1025; ++k) {
        IntTable::Rec* rec;
        ASSERT_NE(t.getCapacity(), t.findIndex(k * 7919, &rec));
        EXPECT_EQ(k, rec->value);
    }
}

TEST(HashTable, InsertOfPresentKeyReplacesValueKeepsKey)
{
    HashTable<const char*, int> t(4, 4);
    std::string first = "key";
    std::string second = "key";
    t.insert(first.c_str(), 1);
    t.insert(second.c_str(), 2);
    EXPECT_EQ(1u, t.getCount());
    HashTable<const char*, int>::Rec* rec;
    ASSERT_NE(t.getCapacity(), t.findIndex("key", &rec));
    EXPECT_EQ(2, rec->value);
    EXPECT_EQ(first.c_str(), rec->key);
}

TEST(HashTable, AbsentKey)
{
    IntTable t(16, 16);
    t.insert(1, 1);
    IntTable::Rec* rec = reinterpret_cast<IntTable::Rec*>(0x1);
    EXPECT_EQ(t.getCapacity(), t.findIndex(2, &rec));
    EXPECT_EQ(nullptr, rec);
    EXPECT_EQ(0, t.remove(2));
}

TEST(HashTable, NeverShrinksBelowItsMinimum)
{
    IntTable t(2048, 2048);
    for (uint32_t k = 0; k < 100; ++k)
        t.insert(k, k);
    for (uint32_t k = 0; k < 100; ++k)
        EXPECT_EQ(1, t.remove(k));
    EXPECT_EQ(2048u, t.getCapacity());
    EXPECT_EQ(0u, t.getCount());
}

TEST(HashTable, ShrinksWhenSparse)
{
    IntTable t(4, 4);
    for (uint32_t k = 0; k < 64; ++k)
        t.insert(k, k);
    uint32_t grown = t.getCapacity();
    ASSERT_EQ(128u, grown);
    for (uint32_t k = 0; k < 64; ++k)
        t.remove(k);
    EXPECT_LT(t.getCapacity(), grown);
    EXPECT_GE(t.getCapacity(), 4u);
    for (uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(t.getCapacity(), t.findIndex(k, nullptr));
}

TEST(HashTable, RebuildAtSameCapacityDropsDeletedSlots)
{
    // Capacity at its minimum: removals cannot shrink, only rebuild.
    IntTable t(64, 64);
    for (uint32_t k = 0; k < 14; ++k)
        t.insert(k, k);
    for (uint32_t k = 0; k < 10; ++k)
        t.remove(k);
    EXPECT_EQ(10u, t.getDeleted()) << "ten deleted slots are not yet too many";
    t.remove(10);
    // 11 deleted > 10 and 11 > 3 / 4: rebuilt.
    EXPECT_EQ(0u, t.getDeleted());
    EXPECT_EQ(3u, t.getCount());
    EXPECT_EQ(64u, t.getCapacity());
    for (uint32_t k = 11; k < 14; ++k)
        EXPECT_NE(t.getCapacity(), t.findIndex(k, nullptr));
}

TEST(HashTable, InsertReusesADeletedSlot)
{
    IntTable t(64, 64);
    t.insert(5, 5);
    t.insert(5 + 64, 6);  // same first slot, so it lies one probe further
    t.remove(5);
    EXPECT_EQ(1u, t.getDeleted());
    t.insert(5 + 128, 7);
    EXPECT_EQ(0u, t.getDeleted());
    EXPECT_EQ(5u, t.findIndex(5 + 128, nullptr));
}

TEST(HashTableIter, RemovalDuringIterationNeverResizes)
{
    IntTable t(4, 4);
    for (uint32_t k = 0; k < 100; ++k)
        t.insert(k, k * 2);
    uint32_t capacity = t.getCapacity();
    std::vector<uint32_t> seen;
    {
        HashTableIter<uint32_t, uint32_t> it(&t, 0);
        for (; !it.isAtEnd(); ++it) {
            EXPECT_EQ(it.getKey() * 2, it.getValue());
            seen.push_back(it.getKey());
            t.remove(it.getKey());
        }
        EXPECT_EQ(capacity, t.getCapacity());
        EXPECT_EQ(100u, t.getDeleted());
    }
    EXPECT_EQ(100u, seen.size());
    {
        HashTableIter<uint32_t, uint32_t> end(&t, 1);
        EXPECT_TRUE(end.isAtEnd());
    }
    // Once no iterator is registered, the next removal may resize again.
    t.insert(1000, 1);
    t.remove(1000);
    EXPECT_LT(t.getCapacity(), capacity);
}

TEST(HashTableIter, VisitsUsedSlotsInIndexOrder)
{
    IntTable t(16, 16);
    for (uint32_t k : {9u, 3u, 12u, 1u})
        t.insert(k, k);
    t.remove(12);
    std::vector<uint32_t> indexes;
    for (HashTableIter<uint32_t, uint32_t> it(&t, 0); !it.isAtEnd(); ++it)
        indexes.push_back(it.getIndex());
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 9}), indexes);
}

TEST(HashTable, ChunkedStorageBeyondOneChunk)
{
    IntTable t(8192, 8192);
    for (uint32_t k = 0; k < 4000; ++k)
        t.insert(k * 2654435761u, k);
    for (uint32_t k = 0; k < 4000; ++k) {
        IntTable::Rec* rec;
        ASSERT_NE(t.getCapacity(), t.findIndex(k * 2654435761u, &rec));
        EXPECT_EQ(k, rec->value);
    }
}

TEST(HashSetAndMap, BasicUse)
{
    HashSet<const char*> set;
    set.add("a");
    set.add("b");
    EXPECT_TRUE(set.contains("a"));
    EXPECT_FALSE(set.contains("c"));
    HashMap<uint32_t, std::string> map;
    map.insert(3, "three");
    ASSERT_NE(nullptr, map.find(3));
    EXPECT_EQ("three", *map.find(3));
    EXPECT_EQ(nullptr, map.find(4));
}

}  // namespace
