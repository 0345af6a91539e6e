// Compaction of data tables and sub-tables, and the renumbering of every
// column that holds indexes of a compacted table (index, typed index,
// array, singly and doubly linked list columns, features, policies and
// avatars), on in-memory tables of a small database.
#include <gtest/gtest.h>

#include <vector>

#include "tgAvatarRefTbl.h"
#include "tgAvatarTbl.h"
#include "tgBaseInit.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgFeatureTbl.h"
#include "tgIndexMemTbl.h"
#include "tgListMemTbl.h"
#include "tgPolicy.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseTestUtil.h"
#include "tgSubDataTbl.h"
#include "tgTestKinds.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

constexpr tgUInt4 N = tgNullIndex;

class RefSubTbl : public tgSubDataTbl {
public:
    explicit RefSubTbl(tgUInt8 id) : tgSubDataTbl(&freeList, 4, id)
    {
        addMemTbl(freeList, 999, tgColumn::stored);
        addMemTbl(tag, 1000, tgColumn::stored);
        addMemTbl(ref, 1001, tgColumn::stored);
        addMemTbl(refs, 1002, tgColumn::stored);
    }
    tgIndexMemTbl freeList;
    tgVarMemTbl<tgInt4> tag;
    tgIndexMemTbl ref;  // indexes of the other table
    tgVarArrayMemTbl<unsigned int> refs;
};

// A table of one of two slots; "other" is the other slot. Its columns hold
// indexes of the other table (ref, refs, heads, the sub-table's ref and
// refs), of either table by type (typedRef under refType), and of its own
// entries (the list links, whose chain heads the other table keeps).
class Tbl : public tgDataTbl {
public:
    Tbl(tgDatabase* db, tgUInt4 slot, tgUInt4 other)
        : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(19)), 12 + slot, &freeList, 11,
                    tgDomain(tgcBlockDomain), 1, 1),
          other(other)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(kind, 768, tgColumn::stored);
        addMemTbl(value, 769, tgColumn::stored);
        addMemTbl(ref, 771, tgColumn::stored);
        addMemTbl(refType, 772, tgColumn::stored);
        addMemTbl(typedRef, 773, tgColumn::stored);
        addMemTbl(refs, 774, tgColumn::stored);
        addMemTbl(heads, 775, tgColumn::stored);
        addMemTbl(dheads, 778, tgColumn::stored);
        addMemTbl(snext, 776, tgColumn::persistent | tgColumn::isMutable);
        addMemTbl(dnext, 777, tgColumn::persistent | tgColumn::isMutable);
    }

    // A new entry with value v; kind 1 gives it a sub-table entry tagged v.
    tgUInt4 create(tgInt4 v, tgUInt4 k = 0)
    {
        tgUInt4 i = alloc();
        kind.set(i, k);
        value[i] = v;
        if (k) {
            if (!getSubTbl(0))
                makeSubTbl(0);
            RefSubTbl* s = sub();
            tgUInt4 si = s->alloc();
            s->tag[si] = v;
            getSubIndexMemTbl().set(i, si);
        }
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        if (kind.get(i) && sub())
            sub()->destroy(i);
        free(i);
    }
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return kind.get(i) ? 0 : tgNullIndex; }
    tgUInt8 getSubDataID(tgUInt4 k) const override { return 3000 + k; }
    void makeSubTbl(tgUInt4 k) override { (new RefSubTbl(getSubDataID(k)))->initTbl(this, k); }
    RefSubTbl* sub() const { return static_cast<RefSubTbl*>(getSubTbl(0)); }

    void postDefragment(tgUInt4 dt, const tgDefragmentMap& map) override
    {
        tgDataTbl::postDefragment(dt, map);
        calls.push_back(dt);
        mapOneTblTypes(typedRef, refType, dt, map);
        if (dt == other) {
            mapOneTbl(ref, map);
            mapOneTbl(refs, map);
            mapOneTbl(heads, map);
            mapOneTbl(dheads, map);
            if (sub()) {
                sub()->mapOneTbl(sub()->ref, map);
                sub()->mapOneTbl(sub()->refs, map);
            }
        }
        if (dt == getDataType()) {
            mapOneTbl(snext, map);
            mapOneTbl(dnext, map);
        }
    }

    // Live entries' values in index order.
    std::vector<tgInt4> values() const
    {
        std::vector<tgInt4> v;
        for (tgUInt4 i = 0; i < numUsed; i++)
            if (!isDeleted(i))
                v.push_back(value[i]);
        return v;
    }

    tgUInt4 other;
    std::vector<tgUInt4> calls;
    tgIndexMemTbl freeList;
    tgIndexMemTbl kind;
    tgVarMemTbl<tgInt4> value;
    tgIndexMemTbl ref;
    tgIndexMemTbl refType;
    tgIndexMemTbl typedRef;
    tgVarArrayMemTbl<unsigned int> refs;
    tgIndexMemTbl heads;   // chain heads of the other table's snext
    tgIndexMemTbl dheads;  // chain heads of the other table's dnext
    tgSListTbl snext;
    tgDListTbl dnext;
};

// Two tables that refer to each other; every slot, the database object's
// included, holds one.
const tgTestKind& defragKind()
{
    static const tgTestKind kind = [] {
        const tgTableMaker pair = [](tgDatabase* db, tgUInt4 slot, tgUInt8) -> tgDataTbl* {
            return new Tbl(db, slot, 1 - slot);
        };
        return tgTestKind(tgcWaferDBType).slot(12, pair).slot(13, pair).otherSlots(pair).databaseTable(pair);
    }();
    return kind;
}

class DefragDB : public tgTestDB {
public:
    DefragDB() : tgTestDB(defragKind()) {}
    Tbl* tbl(tgUInt4 slot) { return table<Tbl>(slot); }
};

// Makes count entries with values 100 + i and destroys those listed.
void fill(Tbl* t, tgUInt4 count, const std::vector<tgUInt4>& deleted, const std::vector<tgUInt4>& watched = {},
          tgUInt4 kind = 0)
{
    for (tgUInt4 i = 0; i < count; i++)
        ASSERT_EQ(t->create(static_cast<tgInt4>(100 + i), kind), i);
    for (tgUInt4 w : watched)
        t->setFlags(w, t->getFlags(w) | tgDataTbl::watchedFlag);
    for (tgUInt4 d : deleted)
        t->destroy(d);
}

std::vector<tgUInt4> mapOf(const tgDefragmentMap& m)
{
    std::vector<tgUInt4> v;
    for (tgUInt4 i = 0; i < m.getCount(); i++)
        v.push_back(m[i]);
    return v;
}

template <class List>
std::vector<tgInt4> chain(const Tbl* elems, const List& links, tgUInt4 head)
{
    std::vector<tgInt4> v;
    for (tgUInt4 e = head; e != N && v.size() <= elems->getNumUsed(); e = links.getNext(e))
        v.push_back(elems->value[e]);
    return v;
}

}  // namespace

TEST(tgDefragmentMap, StartsWithoutNewIndexes)
{
    tgDefragmentMap m(3);
    EXPECT_EQ(mapOf(m), (std::vector<tgUInt4>{N, N, N}));
    m.set(1, 0);
    EXPECT_EQ(m[1], 0u);
    // An index the compacted table never had names nothing.
    EXPECT_EQ(m[3], N);
    tgDefragmentMap empty(0);
    EXPECT_EQ(empty.getCount(), 0u);
    EXPECT_EQ(empty[0], N);
}

TEST(tgDataTblDefragment, CompactionCases)
{
    struct Case {
        const char* name;
        std::vector<tgUInt4> deleted, watched;
        std::vector<tgUInt4> map;
        tgUInt4 used, numDeleted, firstDeleted, size;
        bool moved;
    };
    const Case cases[] = {
        {"two holes", {2, 5}, {}, {0, 1, N, 2, 3, N, 4, 5, 6, 7}, 8, 0, N, 8, true},
        {"watched hole kept", {2, 5}, {5}, {0, 1, N, 2, 3, 4, 5, 6, 7, 8}, 9, 1, 4, 16, true},
        {"two watched holes, highest first", {2, 5, 7}, {5, 7}, {0, 1, N, 2, 3, 4, 5, 6, 7, 8}, 9, 2, 6, 16, true},
        {"trailing holes only", {8, 9}, {}, {0, 1, 2, 3, 4, 5, 6, 7, N, N}, 8, 0, N, 8, false},
        {"no holes", {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 0, N, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DefragDB db;
        Tbl* t = db.tbl(0);
        fill(t, 10, c.deleted, c.watched);
        for (tgUInt4 i = 0; i < 10; i++)
            t->ref.set(i, 50 + i);
        tgDefragmentMap map(t->getNumUsed());
        EXPECT_EQ(t->defragmentTbl(map), c.moved);
        EXPECT_EQ(mapOf(map), c.map);
        EXPECT_EQ(t->getNumUsed(), c.used);
        EXPECT_EQ(t->getNumDeleted(), c.numDeleted);
        EXPECT_EQ(t->getFirstDeleted(), c.firstDeleted);
        EXPECT_EQ(t->getSize(), c.size);
        for (tgUInt4 j = 0; j < 10; j++) {
            const tgUInt4 n = map[j];
            if (n == N)
                continue;
            EXPECT_EQ(t->value[n], static_cast<tgInt4>(100 + j));
            EXPECT_EQ(t->ref.get(n), 50 + j);
            bool wasDeleted = false;
            for (tgUInt4 d : c.deleted)
                wasDeleted |= d == j;
            EXPECT_EQ(t->isDeleted(n), wasDeleted);
        }
        // Cells past the used entries start empty: a later entry there sees
        // no stale value and no stale watch mark.
        for (tgUInt4 i = t->getNumUsed(); i < t->getSize(); i++) {
            EXPECT_EQ(t->ref.get(i), N) << i;
            EXPECT_EQ(t->getFlags(i), 0u) << i;
        }
    }
}

TEST(tgDataTblDefragment, ReusesKeptWatchedEntriesFirstAndGrowsAfterwards)
{
    DefragDB db;
    Tbl* t = db.tbl(0);
    fill(t, 10, {2, 5}, {5});
    t->defragment(1);
    ASSERT_EQ(t->getNumUsed(), 9u);
    EXPECT_EQ(t->create(7), 4u);  // the watched entry, off the free list
    EXPECT_EQ(t->create(8), 9u);
    EXPECT_EQ(t->heads.get(9), N);
    EXPECT_EQ(t->values(), (std::vector<tgInt4>{100, 101, 103, 104, 7, 106, 107, 108, 109, 8}));
}

TEST(tgDataTblDefragment, AllDeletedEmptiesTheTableAndTellsNobody)
{
    DefragDB db;
    Tbl* a = db.tbl(0);
    Tbl* b = db.tbl(1);
    fill(a, 20, {}, {3});
    for (tgUInt4 i = 0; i < 20; i++)
        a->destroy(i);
    b->create(1);
    EXPECT_TRUE(a->isFragmented());
    a->defragment(0);
    EXPECT_EQ(a->getSize(), 8u);
    EXPECT_EQ(a->getNumUsed(), 0u);
    EXPECT_EQ(a->getNumDeleted(), 0u);
    EXPECT_EQ(a->getFirstDeleted(), N);
    EXPECT_TRUE(a->calls.empty());
    EXPECT_TRUE(b->calls.empty());
    EXPECT_EQ(a->create(5), 0u);
}

TEST(tgDataTblDefragment, DecidingWhatToCompact)
{
    // 200 entries of which 130 deleted: the base rule alone compacts it.
    {
        DefragDB db;
        Tbl* a = db.tbl(0);
        Tbl* b = db.tbl(1);
        std::vector<tgUInt4> deleted;
        for (tgUInt4 i = 0; i < 200; i++)
            if (i % 20 < 13)
                deleted.push_back(i);
        fill(a, 200, deleted);
        fill(b, 10, {2, 5});
        db.setFlags(db.getFlags() | tgDatabase::needsDefragFlag);
        EXPECT_TRUE(a->isFragmented());
        EXPECT_FALSE(b->isFragmented());
        db.defragment();
        EXPECT_EQ(a->getNumUsed(), 70u);
        EXPECT_EQ(a->getNumDeleted(), 0u);
        EXPECT_EQ(a->getSize(), 128u);  // 72, then the growth rule
        EXPECT_EQ(a->values().front(), 113);
        EXPECT_EQ(a->calls, (std::vector<tgUInt4>{0}));
        EXPECT_EQ(b->calls, (std::vector<tgUInt4>{0}));
        EXPECT_EQ(b->getNumUsed(), 10u);  // not fragmented: left alone
        EXPECT_EQ(db.getFlags() & tgDatabase::needsDefragFlag, 0u);
        // With explicit minimisation every table with holes is compacted.
        db.setExplicitMinimize(true);
        db.defragment();
        EXPECT_EQ(b->getNumUsed(), 8u);
        EXPECT_EQ(a->calls, (std::vector<tgUInt4>{0, 1}));
    }
    // Waste in the file: (item size / used) x deleted above 0x40FFFFF.
    struct Case {
        tgUInt8 itemSize;
        bool fragmented;
    };
    for (const Case& c : {Case{340787200ull, true}, Case{340787199ull, false}}) {
        SCOPED_TRACE(c.itemSize);
        DefragDB db;
        Tbl* a = db.tbl(0);
        fill(a, 10, {2, 5}, {}, 1);
        db.getTOC().startData(a->getId(), 64);
        db.getTOC().endData(a->getId(), 64 + c.itemSize);
        EXPECT_EQ(a->isFragmented(), c.fragmented);
        db.defragment();
        EXPECT_EQ(a->getNumUsed(), c.fragmented ? 8u : 10u);
        // Waste also forces the sub-table's compaction.
        EXPECT_EQ(a->sub()->getNumUsed(), c.fragmented ? 8u : 10u);
    }
}

TEST(tgDataTblDefragment, ColumnsHoldingIndexesFollowTheCompactedTable)
{
    DefragDB db;
    Tbl* owners = db.tbl(0);
    Tbl* elems = db.tbl(1);
    fill(owners, 3, {});
    fill(elems, 12, {});
    // Chains: owner 0 holds 9, 6, 3 (singly) and 11, 7, 4, 1 (doubly);
    // owner 1 holds 10 (singly) and nothing doubly.
    for (tgUInt4 e : {3u, 6u, 9u})
        elems->snext.add(e, 0, owners->heads);
    elems->snext.add(10, 1, owners->heads);
    for (tgUInt4 e : {1u, 4u, 7u, 11u})
        elems->dnext.add(e, 0, owners->dheads);
    elems->dnext.initPrev();  // previous links exist while compacting
    owners->ref.set(0, 8);
    owners->ref.set(1, 2);
    owners->ref.set(2, N);
    const unsigned int arr[] = {8, N, 11, 0};
    owners->refs.set(0, arr, 4);
    owners->refType.set(0, 1);
    owners->typedRef.set(0, 9);  // an element
    owners->refType.set(1, 0);
    owners->typedRef.set(1, 9);  // an owner index, not an element
    elems->ref.set(4, 2);        // an owner index

    for (tgUInt4 e : {2u, 5u, 8u})
        elems->destroy(e);  // 8 is still referenced by owners: it becomes none
    elems->defragment(1);

    EXPECT_EQ(elems->calls, (std::vector<tgUInt4>{1}));
    EXPECT_EQ(owners->calls, (std::vector<tgUInt4>{1}));
    EXPECT_EQ(chain(elems, elems->snext, owners->heads.get(0)), (std::vector<tgInt4>{109, 106, 103}));
    EXPECT_EQ(owners->heads.get(0), 6u);
    EXPECT_EQ(chain(elems, elems->snext, owners->heads.get(1)), (std::vector<tgInt4>{110}));
    EXPECT_EQ(owners->heads.get(2), N);
    EXPECT_EQ(chain(elems, elems->dnext, owners->dheads.get(0)), (std::vector<tgInt4>{111, 107, 104, 101}));
    EXPECT_EQ(owners->ref.get(0), N);
    EXPECT_EQ(owners->ref.get(1), N);
    EXPECT_EQ(owners->ref.get(2), N);
    tgArray<unsigned int> got;
    owners->refs.get(0, got);
    ASSERT_EQ(got.getNumElements(), 4u);
    EXPECT_EQ(got[0], N);
    EXPECT_EQ(got[1], N);
    EXPECT_EQ(got[2], 8u);
    EXPECT_EQ(got[3], 0u);
    EXPECT_EQ(owners->typedRef.get(0), 6u);
    EXPECT_EQ(owners->typedRef.get(1), 9u);
    EXPECT_EQ(elems->ref.get(3), 2u);  // element 4 is now 3; its owner index stays

    // The previous links moved with their entries and were renumbered: a
    // removal from the middle of the doubly linked chain stays consistent.
    ASSERT_TRUE(elems->dnext.hasPrev());
    EXPECT_EQ(elems->dnext.getPrev(3), 5u);  // 104 follows 107
    elems->dnext.remove(5, 0, owners->dheads);       // 107
    EXPECT_EQ(chain(elems, elems->dnext, owners->dheads.get(0)), (std::vector<tgInt4>{111, 104, 101}));
    EXPECT_EQ(elems->dnext.getPrev(3), 8u);
}

TEST(tgDataTblDefragment, SubTablesFollowTheirOwners)
{
    DefragDB db;
    Tbl* a = db.tbl(0);
    Tbl* b = db.tbl(1);
    fill(a, 10, {}, {}, 1);
    b->create(1);
    for (tgUInt4 i = 0; i < 10; i++)
        a->sub()->ref.set(i, 0);  // element 0 of the other table
    const unsigned int arr[] = {0, N};
    a->sub()->refs.set(7, arr, 2);
    // Owner 1 gives its sub entry back; owner 3's sub entry is lost (its
    // owner is freed without it), so nobody owns it any more.
    a->destroy(1);
    a->free(3);
    std::vector<tgInt4> before;
    for (tgSubDataTbl::Iterator it(a->sub()); !it.atEnd(); it.increment())
        before.push_back(a->sub()->tag[it.getSubIndex()]);

    a->defragment(1);
    RefSubTbl* s = a->sub();
    EXPECT_EQ(s->getNumUsed(), 8u);
    EXPECT_EQ(s->getNumDeleted(), 0u);
    std::vector<tgInt4> after;
    std::vector<tgUInt4> subs;
    for (tgSubDataTbl::Iterator it(s); !it.atEnd(); it.increment()) {
        after.push_back(s->tag[it.getSubIndex()]);
        subs.push_back(it.getSubIndex());
        EXPECT_EQ(s->tag[it.getSubIndex()], a->value[it.getOwnerIndex()]);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(subs, (std::vector<tgUInt4>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Sub-table columns are renumbered with their owners' iteration.
    tgDefragmentMap map(1);
    map.set(0, 0);
    b->destroy(0);
    b->create(2);
    b->create(3);
    b->free(0);
    b->defragment(1);  // element 1 moves to 0, 2 to 1
    s->ref.set(subs[0], 1);
    tgDefragmentMap remap(3);
    remap.set(1, 0);
    s->mapOneTbl(s->ref, remap);
    EXPECT_EQ(s->ref.get(subs[0]), 0u);
    EXPECT_EQ(s->ref.get(subs[1]), N);  // 0 was dropped
    tgArray<unsigned int> got;
    s->refs.get(5, got);  // owner 7's sub entry moved to 5
    ASSERT_EQ(got.getNumElements(), 2u);
    EXPECT_EQ(got[0], N);
    EXPECT_EQ(got[1], N);
}

TEST(tgDataTblDefragment, SubTableWithoutKnownOwnersIsLeftAloneUnlessEmpty)
{
    tgDataTbl owner(nullptr, 0, tgType(tgcUnknownType), 50, static_cast<tgIndexBaseMemTbl*>(nullptr), 0,
                    tgDomain(tgcNoDomain), 0, 1);
    tgIndexMemTbl freeList;
    tgSubDataTbl s(&freeList, 1, 60);
    s.addMemTbl(freeList, 1, tgColumn::stored);
    s.initTbl(&owner, 0);
    for (int i = 0; i < 20; i++)
        s.alloc();
    tgGenericIndexTbl<unsigned int> none;
    none.resize(20);
    s.defragment(none);
    EXPECT_EQ(s.getNumUsed(), 20u);
    s.setNumDeleted(20);
    s.defragment(none);
    EXPECT_EQ(s.getNumUsed(), 0u);
    EXPECT_EQ(s.getSize(), 8u);
    owner.setSubTbl(0, nullptr);
}

TEST(tgDataTblDefragment, FeaturesAndPoliciesFollowEachOther)
{
    tgInitBaseDB();
    tgTest::TestDB db;
    const tgUInt4 featureSlot = db.addDataTbl(100, 26);
    const tgUInt4 policySlot = db.addDataTbl(101, 27);
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = featureSlot;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = policySlot;
    tgFeatureDBTbl* t = tgFeatureDBTbl::get(&db);
    tgUInt4 e[3];
    for (tgUInt4 k = 0; k < 3; k++) {
        e[k] = t->init(900 + k, tgString("f"), tgcBaseDBType, tgcNoDomain, tgcFutureCategory, 0,
                       tgcAdditionDataModelModType, 1, 0, tgNullIndex, 0);
        t->addPolicy(e[k], tgOpenPolicy(k + 1));
        t->addPolicy(e[k], tgOpenInAppendPolicy(k + 1));
    }
    tgFeaturePolicyTbl* pt = t->getPolicyTbl();
    // Feature 0 goes, with its policies 0 and 1.
    pt->free(0);
    pt->free(1);
    t->free(e[0]);

    pt->defragment(1);
    t->defragment(1);
    for (tgUInt4 k = 0; k < 2; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(t->getID(k), 901 + k);
        const tgUInt4 first = t->getFirstPolicy(k);
        EXPECT_EQ(first, 2 * k + 1);
        EXPECT_EQ(pt->getNext(first), 2 * k);
        EXPECT_EQ(pt->getNext(2 * k), N);
        EXPECT_EQ(pt->getOwner(first), k);
        EXPECT_EQ(pt->getOwner(2 * k), k);
    }
    tgFeatureCacheTbl::drop(&db);
    tgDatabase::dtIndexMap[tgcWaferDBType][12] = tgNullIndex;
    tgDatabase::dtIndexMap[tgcWaferDBType][13] = tgNullIndex;
}

TEST(tgDataTblDefragment, AvatarsFollowTheirSlots)
{
    tgTest::registerTestTypes();
    tgTest::TestDB db;
    tgDatabase::dtIndexMap[tgcWaferDBType][3] = db.addDataTbl(103, 15);
    tgTest::ItemTbl* items = db.items();
    for (int i = 0; i < 6; i++)
        items->create(0, i);
    tgAvatarTbl::watch(items, 4);
    items->destroy(4);
    EXPECT_EQ(items->create(0, 9), 4u);  // the reuse makes the avatar, generation 1
    tgAvatarTbl* avatars = tgAvatarTbl::get(&db);
    const tgUInt4 a = avatars->find(4, 0);
    ASSERT_NE(a, N);
    items->destroy(1);
    items->destroy(2);
    items->defragment(1);
    EXPECT_EQ(avatars->find(4, 0), N);
    EXPECT_EQ(avatars->find(2, 0), a);
    EXPECT_TRUE(tgAvatarTbl::isValidRef(items, 2, 1));
    tgDatabase::dtIndexMap[tgcWaferDBType][3] = 3;

    // A reference table renumbers only the entries of the compacted table.
    tgAvatarRefTbl refs{tgDomain(tgcBlockDomain)};
    refs.get(0, 4, tgDomain(tgcBlockDomain), 1);
    refs.get(1, 4, tgDomain(tgcBlockDomain), 0);
    refs.get(0, N, tgDomain(tgcBlockDomain), 0);
    tgDefragmentMap map(6);
    map.set(4, 2);
    refs.postDefragment(0, map);
    EXPECT_EQ(refs.getObjectIndex(0), 2u);
    EXPECT_EQ(refs.getObjectIndex(1), 4u);
    EXPECT_EQ(refs.getObjectIndex(2), N);
    EXPECT_EQ(refs.find(0, 2, tgDomain(tgcBlockDomain)), 0u);
    EXPECT_EQ(refs.find(0, 4, tgDomain(tgcBlockDomain)), N);
}

TEST(tgDataTblDefragment, SparseIndexColumnsFollowTheCompactedTable)
{
    tgSparseTest::Parent p(10);
    tgSparseIndexTbl col;
    p.t->mapOneTbl(col, tgDefragmentMap(0));  // no data yet: nothing to do
    p.add(col, 1);
    col.set(2, 5);
    col.set(4, 7);
    col.set(6, 9);
    tgDefragmentMap map(10);
    map.set(5, 1);
    map.set(9, 3);
    p.t->destroy(6);  // a deleted entry's value is not visited
    p.t->mapOneTbl(col, map);
    EXPECT_EQ(col.get(2), 1u);
    EXPECT_EQ(col.get(4), N);  // 7 was dropped
    EXPECT_EQ(col.get(3), N);  // never had a value
    EXPECT_EQ(col.get(6), 9u);
}
