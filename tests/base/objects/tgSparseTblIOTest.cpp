// Sparse member tables on disk (both byte orders, every compression level),
// in packed data and in undo records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "tgAvatarRefTbl.h"
#include "tgBaseMsgTable.h"
#include "tgBox.h"
#include "tgLongPackedData.h"
#include "tgMsgMatchers.h"
#include "tgPackedTbl.h"
#include "tgPoint.h"
#include "tgSparseBitTbl.h"
#include "tgSparseByteTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseTestUtil.h"
#include "tgSparseVarTbl.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"

using namespace Tesselgrid_4;
using namespace tgSparseTest;
using tgTestImage::tgReversedWriter;

namespace {

const unsigned char defRecord[3] = {0, 0, 1};
const unsigned char recA[3] = {5, 6, 7};
const unsigned char recB[3] = {8, 9, 10};

template <class V>
std::vector<unsigned char> bytesOf(const V& v)
{
    std::vector<unsigned char> b(sizeof(V));
    std::memcpy(b.data(), &v, sizeof(V));
    return b;
}

// One column of every kind, two values a and b of each, their defaults, and
// the value of an object as comparable bytes.
struct Columns {
    tgSparseIndexTbl index{0};
    tgSparseObjTypeMemTbl types{7};
    tgSparseStringTbl strings;
    tgSparseByteTbl records{3, defRecord};
    tgSparseBitTbl bits{0};
    tgSparseVarTbl<unsigned char> bytes{0};
    tgSparseVarTbl<unsigned long long> longs{0};
    tgSparseVarTbl<float> floats{0.0f};
    tgSparseVarTbl<double> doubles{0.0};
    tgSparseVarTbl<tgPoint> points{tgPoint(0, 0)};
    tgSparseVarTbl<tgBox> boxes{tgBox(0, 0, 0, 0)};

    explicit Columns(Parent& p) : strings(0, &p.db)
    {
        tgSparseMemTbl* all[] = {&index, &types, &strings, &records, &bits, &bytes,
                                 &longs, &floats, &doubles, &points, &boxes};
        for (tgUInt4 i = 0; i < 11; i++)
            p.add(*all[i], i + 1);
    }
    static constexpr tgUInt4 kinds = 11;

    tgSparseMemTbl& column(tgUInt4 k)
    {
        tgSparseMemTbl* all[] = {&index, &types, &strings, &records, &bits, &bytes,
                                 &longs, &floats, &doubles, &points, &boxes};
        return *all[k];
    }
    // Stores value a (which 0) or b (which 1) of kind k at object o.
    void set(tgUInt4 k, tgUInt4 o, int which)
    {
        switch (k) {
        case 0: index.set(o, which ? 70000 : 3); break;
        case 1: types.set(o, which ? 7 : 4); break;
        case 2: strings.set(o, which ? 0x1122334455ull : 9); break;
        case 3: records.set(o, which ? recB : recA); break;
        case 4: bits.set(o, which ? 0 : 1); break;
        case 5: bytes.set(o, which ? 200 : 1); break;
        case 6: longs.set(o, which ? 0x0102030405060708ull : 5); break;
        case 7: floats.set(o, which ? -1.25f : 3.5f); break;
        case 8: doubles.set(o, which ? 1e300 : -0.5); break;
        case 9: points.set(o, which ? tgPoint(-7, 1 << 20) : tgPoint(3, 4)); break;
        case 10: boxes.set(o, which ? tgBox(-1, -2, 300000, 4) : tgBox(1, 2, 3, 4)); break;
        default: break;
        }
    }
    std::vector<unsigned char> get(tgUInt4 k, tgUInt4 o) const
    {
        switch (k) {
        case 0: return bytesOf(index.get(o));
        case 1: return bytesOf(types.get(o));
        case 2: return bytesOf(strings.get(o));
        case 3: return std::vector<unsigned char>(records.get(o), records.get(o) + 3);
        case 4: return bytesOf(bits.get(o));
        case 5: return bytesOf(bytes.get(o));
        case 6: return bytesOf(longs.get(o));
        case 7: return bytesOf(floats.get(o));
        case 8: return bytesOf(doubles.get(o));
        case 9: return bytesOf(points.get(o));
        case 10: return bytesOf(boxes.get(o));
        default: return {};
        }
    }
};

}  // namespace

TEST(tgSparseTblIO, EveryKindRoundTripsAtEveryLevel)
{
    for (int level : {0, 1, 9}) {
        Parent p(300);
        Columns c(p);
        for (tgUInt4 k = 0; k < Columns::kinds; k++) {
            c.set(k, 10, 0);
            c.set(k, 250 - k, 1);
        }
        // One column dense with many values, one dense with few.
        for (tgUInt4 o = 0; o < 120; o++)
            c.index.set(o + 100, o + 1);
        ASSERT_TRUE(c.index.isDense());
        c.longs.convert();
        ASSERT_TRUE(c.longs.isDense());

        Parent q(300);
        Columns r(q);
        roundTrip(*p.sp, *q.sp, level);
        for (tgUInt4 k = 0; k < Columns::kinds; k++)
            for (tgUInt4 o : {0u, 10u, 11u, 250u - k, 299u})
                EXPECT_EQ(r.get(k, o), c.get(k, o)) << "level " << level << " kind " << k << " object " << o;
        for (tgUInt4 o = 0; o < 120; o++)
            EXPECT_EQ(r.index.get(o + 100), c.index.get(o + 100));
        EXPECT_TRUE(r.index.isDense());
        EXPECT_FALSE(r.longs.isDense());  // 2 of 300 values: thin enough to turn sparse
        // Writers size buffers with calcDiskSize: never below what is written.
        for (tgUInt4 k = 0; k < Columns::kinds; k++) {
            tgUInt8 end = 0;
            columnBytes(c.column(k), &end);
            EXPECT_LE(end, c.column(k).calcDiskSize()) << k;
        }
    }
}

// Many values on a few objects: the table holds far more entries than the
// data table has objects, while its has-values bits follow the objects.
TEST(tgSparseTblIO, ManyValuesOnFewObjects)
{
    for (int level : {0, 6}) {
        Parent p(8);
        Columns c(p);
        for (tgUInt4 k = 0; k < Columns::kinds; k++)
            for (tgUInt4 o = 0; o < 8; o++)
                c.set(k, o, int((k + o) % 2));
        Parent q(8);
        Columns r(q);
        roundTrip(*p.sp, *q.sp, level);
        for (tgUInt4 k = 0; k < Columns::kinds; k++)
            for (tgUInt4 o = 0; o < 8; o++)
                EXPECT_EQ(r.get(k, o), c.get(k, o)) << "level " << level << " kind " << k << " object " << o;
    }
}

// Item images in either byte order, read by a table of a 100-entry parent:
// three slots owned by objects 7, 8 and 9.
TEST(tgSparseTblIO, ImagesOfEitherByteOrder)
{
    struct Case {
        tgUInt4 kind;
        std::function<void(tgReversedWriter&)> values;  // of the three slots
        std::vector<int> expected;                      // value a (0) or b (1) per object 7, 8, 9; -1 default
    };
    auto u4s = [](std::vector<uint32_t> v) { return [v](tgReversedWriter& w) { for (uint32_t x : v) w.u4(x); }; };
    auto u8s = [](std::vector<uint64_t> v) { return [v](tgReversedWriter& w) { for (uint64_t x : v) w.u8(x); }; };
    uint32_t fa, fb;
    const float fva = 3.5f, fvb = -1.25f;
    std::memcpy(&fa, &fva, 4);
    std::memcpy(&fb, &fvb, 4);
    uint64_t da, db;
    const double dva = -0.5, dvb = 1e300;
    std::memcpy(&da, &dva, 8);
    std::memcpy(&db, &dvb, 8);
    const Case cases[] = {
        {0, [](tgReversedWriter& w) { tgColumnTest::indexTbl(w, 4, {3, 70000, 0xFFFFFFFFFFFFFFFFull - 0xFFFFFFFF00000000ull}); }, {0, 1, -2}},
        {1, [](tgReversedWriter& w) { tgColumnTest::indexTbl(w, 2, {4, 0xFFFFFFFFull, 4}); }, {0, 1, 0}},
        {2, [](tgReversedWriter& w) { tgColumnTest::indexTbl(w, 8, {9, 0x1122334455ull, 9}); }, {0, 1, 0}},
        {3, [](tgReversedWriter& w) {
             w.raw(recA, 3);
             w.raw(recB, 3);
             w.raw(defRecord, 3);
             w.zeros(18);
             w.align(4);
         }, {0, 1, -1}},
        {5, [](tgReversedWriter& w) { w.u1(1); w.u1(200); w.u1(0); w.align(4); }, {0, 1, -1}},
        {6, u8s({5, 0x0102030405060708ull, 5}), {0, 1, 0}},
        {7, u4s({fa, fb, fa}), {0, 1, 0}},
        {8, u8s({da, db, db}), {0, 1, 1}},
        {9, u4s({3, 4, uint32_t(-7), 1u << 20, 0, 0}), {0, 1, -1}},
        {10, u4s({1, 2, 3, 4, uint32_t(-1), uint32_t(-2), 300000, 4, 0, 0, 0, 0}), {0, 1, -1}},
    };
    for (bool reversed : {false, true}) {
        for (const Case& cs : cases) {
            Parent ref(100);
            Columns a(ref);
            for (tgUInt4 i = 0; i < 3; i++)
                if (cs.expected[i] >= 0)
                    a.set(cs.kind, 7 + i, cs.expected[i]);

            Parent p(100);
            Columns c(p);
            tgReversedWriter w(reversed);
            w.u4(0xC0000000u);  // persistent, holds data, sparse
            w.u4(3);
            w.u4(8);
            w.u4(0);
            tgColumnTest::indexTbl(w, 1, {7, 8, 9});
            cs.values(w);
            readColumn(c.column(cs.kind), w.data(), reversed);
            c.column(cs.kind).postReadData();
            for (tgUInt4 o : {7u, 8u, 9u, 10u}) {
                std::vector<unsigned char> want = a.get(cs.kind, o);
                if (o == 9 && cs.expected[2] == -2) {
                    want = bytesOf(tgNullIndex);  // a stored none that is not the default
                }
                EXPECT_EQ(c.get(cs.kind, o), want) << "kind " << cs.kind << " object " << o << " reversed " << reversed;
            }
        }
        // The bit table is dense: its bytes as they are, the length swapped.
        Parent p(100);
        Columns c(p);
        tgReversedWriter w(reversed);
        w.u4(0xC0000001u);
        w.u4(2);
        w.u4(13);
        for (int i = 0; i < 13; i++)
            w.u1(i == 1 ? 0x03 : 0);
        w.align(4);
        readColumn(c.bits, w.data(), reversed);
        EXPECT_EQ(c.bits.get(8), 1);
        EXPECT_EQ(c.bits.get(9), 1);
        EXPECT_EQ(c.bits.get(10), 0);
        EXPECT_EQ(c.bits.getCount(), 2u);
    }
}

TEST(tgSparseTblIO, FileLayouts)
{
    // Never held data: the state word alone, read back empty.
    {
        Parent p(100);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        EXPECT_EQ(columnBytes(m).size(), 4u);
        EXPECT_EQ(m.calcDiskSize(), 4u);
    }
    // Sparse: 5 slots of which 2 free (written as none), values as they are.
    {
        Parent p(1000);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        for (tgUInt4 i = 0; i < 5; i++)
            m.set(10 + i, i + 1);
        m.destroy(11);
        m.destroy(13);
        tgReversedWriter w(false);
        w.u4(m.getState());
        w.u4(5);
        w.u4(8);
        w.u4(2);
        tgColumnTest::indexTbl(w, 1, {10, 0xFFFFFFFFull, 12, 0xFFFFFFFFull, 14});
        tgColumnTest::indexTbl(w, 1, {1, 2, 3, 4, 5});
        EXPECT_EQ(columnBytes(m), w.data());
        // The free list is linked again after writing, lowest slot first.
        EXPECT_EQ(m.getFreeHead(), 1u);
        EXPECT_EQ(m.getSlotOwner(1), 3u);
    }
    // Dense over a 3-entry parent: the values of 3 entries.
    {
        Parent p(3);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        m.set(1, 5);
        tgReversedWriter w(false);
        w.u4(0xC0000001u);
        w.u4(1);
        tgColumnTest::indexTbl(w, 1, {0, 5, 0});
        EXPECT_EQ(columnBytes(m), w.data());
    }
    // Bits: a 5-byte buffer takes 4 + 5 bytes and the location moves 12.
    {
        Parent p(40, 40);
        tgSparseBitTbl b(0);
        p.add(b, 1);
        b.set(3, 1);
        ASSERT_EQ(b.getLength(), 5u);
        tgUInt8 end = 0;
        columnBytes(b, &end);
        EXPECT_EQ(end, 8u + 12u);
        EXPECT_EQ(b.calcDiskSize(), 20u);
    }
}

TEST(tgSparseTblIO, ObjectTypesOfTheDefaultTravelAsNone)
{
    Parent p(3);
    tgSparseObjTypeMemTbl t(7);
    p.add(t, 1);
    t.set(1, 4);
    tgReversedWriter w(false);
    w.u4(0xC0000001u);
    w.u4(1);
    tgColumnTest::indexTbl(w, 1, {0xFFFFFFFFull, 4, 0xFFFFFFFFull});
    EXPECT_EQ(columnBytes(t), w.data());

    Parent q(3);
    tgSparseObjTypeMemTbl r(9);
    q.add(r, 1);
    roundTrip(*p.sp, *q.sp, 0);
    EXPECT_EQ(r.get(0), 9u);
    EXPECT_EQ(r.get(1), 4u);
    EXPECT_EQ(r.get(2), 9u);
}

TEST(tgSparseTblIO, DamagedCountsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> words;  // after the state word
    };
    const Case cases[] = {
        {"count above capacity", {9, 8, 0}},
        {"free count above count", {3, 8, 4}},
        {"capacity far beyond the slots", {3, 0x7FFFFFFF, 0}},
    };
    for (const Case& c : cases) {
        Parent p(100);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        tgReversedWriter w(false);
        w.u4(0xC0000000u);
        for (uint32_t v : c.words)
            w.u4(v);
        tgColumnTest::indexTbl(w, 1, {1, 2, 3});
        EXPECT_THROW_MSG(readColumn(m, w.data(), false), tgcCorruptedBaseTbl) << c.what;
    }
    // A dense count beyond the parent.
    Parent p(3);
    tgSparseIndexTbl m(0);
    p.add(m, 1);
    tgReversedWriter w(false);
    w.u4(0xC0000001u);
    w.u4(9);
    tgColumnTest::indexTbl(w, 1, {1, 2, 3});
    EXPECT_THROW_MSG(readColumn(m, w.data(), false), tgcCorruptedBaseTbl);
    // Slot owners beyond the parent, and second slots of one object, are
    // dropped, not followed.
    Parent q(100);
    tgSparseIndexTbl n(0);
    q.add(n, 1);
    tgReversedWriter v(false);
    v.u4(0xC0000000u);
    v.u4(3);
    v.u4(8);
    v.u4(0);
    tgColumnTest::indexTbl(v, 4, {5, 0x7FFFFFF0, 5});
    tgColumnTest::indexTbl(v, 1, {1, 2, 3});
    readColumn(n, v.data(), false);
    n.postReadData();
    EXPECT_EQ(n.get(5), 1u);
    EXPECT_EQ(n.getFreeCount(), 2u);
    n.set(6, 9);
    n.set(7, 9);
    EXPECT_NE(n.findSparseIndex(6), n.findSparseIndex(7));
    EXPECT_LT(n.findSparseIndex(7), 3u);  // both dropped slots are reused
}

TEST(tgSparseTblIO, PackAndUnpackEveryKind)
{
    Parent p(100);
    Columns c(p);
    tgAvatarRefTbl avatars{tgDomain(tgcBlockDomain)};
    for (tgUInt4 k = 0; k < Columns::kinds; k++) {
        for (int which : {0, 1}) {
            c.set(k, 5, which);
            tgPackedTbl packed;
            const tgUInt4 at = packed.getUsed();
            c.column(k).pack(5, packed, avatars);
            const tgUInt4 n = packed.getUsed() - at;
            std::vector<unsigned char> bytes(packed.getPtr(at), packed.getPtr(at) + n);
            tgLongPackedData data(bytes.data(), bytes.size());
            tgUInt8 pos = 0;
            c.column(k).unpack(6, data, avatars, pos);
            EXPECT_EQ(pos, n) << k;
            EXPECT_EQ(c.get(k, 6), c.get(k, 5)) << "kind " << k << " value " << which;
        }
    }
    // A packed default frees the object's value.
    Parent q(100);
    tgSparseIndexTbl m(4);
    q.add(m, 1);
    m.set(6, 1);
    tgPackedTbl packed;
    packed.addUInt4(4);
    std::vector<unsigned char> bytes(packed.getPtr(0), packed.getPtr(0) + packed.getUsed());
    tgLongPackedData data(bytes.data(), bytes.size());
    tgUInt8 pos = 0;
    m.unpack(6, data, avatars, pos);
    EXPECT_EQ(m.findSparseIndex(6), tgNullIndex);
    // Packed data too short for a record is refused.
    tgLongPackedData shortData(bytes.data(), 0);
    pos = 0;
    EXPECT_THROW_MSG(c.records.unpack(6, shortData, avatars, pos), tgcCorruptedBaseTbl);
}

TEST(tgSparseTblIO, PackedFloatsOfTheOtherByteOrder)
{
    Parent p(100);
    tgSparseVarTbl<float> f(0.0f);
    tgSparseVarTbl<double> d(0.0);
    p.add(f, 1);
    p.add(d, 2);
    tgAvatarRefTbl avatars{tgDomain(tgcBlockDomain)};
    const float fv = 6.75f;
    const double dv = -123.0625;
    std::vector<unsigned char> fb = bytesOf(fv), dbytes = bytesOf(dv);
    std::reverse(fb.begin(), fb.end());
    std::reverse(dbytes.begin(), dbytes.end());
    tgLongPackedData fdata(fb.data(), fb.size(), 100, 1), ddata(dbytes.data(), dbytes.size(), 100, 1);
    tgUInt8 pos = 0;
    f.unpack(3, fdata, avatars, pos);
    pos = 0;
    d.unpack(3, ddata, avatars, pos);
    EXPECT_EQ(f.get(3), fv);
    EXPECT_EQ(d.get(3), dv);
    // What the tables pack is the packed table's own form: its readers give
    // the values back unchanged.
    tgPackedTbl packed;
    f.pack(3, packed, avatars);
    d.pack(3, packed, avatars);
    tgUInt4 at = 0;
    EXPECT_EQ(packed.getFloat(at), fv);
    EXPECT_EQ(packed.getDouble(at), dv);
    EXPECT_EQ(at, packed.getUsed());
}

TEST(tgSparseTblIO, UndoAndRedoOfEveryKind)
{
    Parent p(100);
    Columns c(p);
    // Undo disabled: nothing is recorded.
    c.index.saveUndo(3, 1);
    EXPECT_EQ(p.db.getUndoMgr(), nullptr);
    tgUndoMgr* mgr = p.enableUndo();
    for (tgUInt4 k = 0; k < Columns::kinds; k++) {
        c.column(k).saveUndo(3, 1);
        c.set(k, 3, 0);
        c.column(k).saveUndo(3, 1);
        c.set(k, 3, 1);
    }
    for (tgUInt4 k = 0; k < Columns::kinds; k++)
        EXPECT_EQ(c.get(k, 3), [&] { Parent q(100); Columns r(q); r.set(k, 3, 1); return r.get(k, 3); }()) << k;
    mgr->undo();
    Parent fresh(100);
    Columns none(fresh);
    for (tgUInt4 k = 0; k < Columns::kinds; k++) {
        tgSparseMemTbl& m = c.column(k);
        EXPECT_EQ(c.get(k, 3), none.get(k, 3)) << k;
        // Undoing the first value frees the slot again (the bit table is
        // dense: its count drops back instead).
        EXPECT_EQ(m.isDense() ? m.getCount() : m.findSparseIndex(3), m.isDense() ? 0u : tgNullIndex) << k;
    }
    mgr->redo();
    Parent q(100);
    Columns r(q);
    for (tgUInt4 k = 0; k < Columns::kinds; k++) {
        r.set(k, 3, 1);
        EXPECT_EQ(c.get(k, 3), r.get(k, 3)) << k;
    }
}

TEST(tgSparseTblIO, LongValuesAreAlignedInTheUndoData)
{
    Parent p(100);
    tgSparseLongIndexBaseMemTbl* l;
    tgSparseStringTbl s(0, &p.db);
    l = &s;
    p.add(s, 1);
    l->set(4, 0xABCDEF0123ull);
    tgUndoMgr* mgr = p.enableUndo();
    tgUndoData* data = mgr->getSaveStack()->getData();
    data->setUsed(12);
    s.saveUndo(4, 1);
    const tgUndoRec& rec = mgr->getSaveStack()->getTopRec();
    EXPECT_EQ(rec.dataOffset, 12u);
    EXPECT_EQ(rec.appDefIndex, 2u);  // member key 1, plus one
    EXPECT_EQ(rec.tableIndex, p.t->getDataType());
    tgUInt8 v;
    std::memcpy(&v, data->getBuffer() + 16, 8);
    EXPECT_EQ(v, 0xABCDEF0123ull);
    EXPECT_EQ(data->getUsed(), 24u);
}

TEST(tgSparseTblIO, MovingAValueAndUndoingTheMove)
{
    // Dense table: nothing moves and nothing is recorded.
    {
        Parent p(5);
        tgSparseIndexTbl m(0);
        p.add(m, 1);
        m.set(1, 4);
        tgUndoMgr* mgr = p.enableUndo();
        const tgInt8 top = mgr->getSaveStack()->getTop();
        m.moveAppData(p.t->getDataType(), 1, 2);
        EXPECT_EQ(mgr->getSaveStack()->getTop(), top);
        EXPECT_EQ(m.get(1), 4u);
    }
    Parent p(100);
    tgSparseIndexTbl m(0);
    p.add(m, 1);
    m.set(10, 42);
    const tgUInt4 slot = m.findSparseIndex(10);
    tgUndoMgr* mgr = p.enableUndo();
    m.moveAppData(p.t->getDataType() + 1, 10, 20);  // another table's id
    EXPECT_EQ(m.get(10), 42u);
    m.moveAppData(p.t->getDataType(), 10, 20);
    EXPECT_EQ(m.get(10), 0u);
    EXPECT_EQ(m.get(20), 42u);
    EXPECT_EQ(m.findSparseIndex(20), slot);
    mgr->undo();
    EXPECT_EQ(m.get(10), 42u);
    EXPECT_EQ(m.get(20), 0u);
    mgr->redo();
    EXPECT_EQ(m.get(20), 42u);
    EXPECT_EQ(m.findSparseIndex(20), slot);
}
