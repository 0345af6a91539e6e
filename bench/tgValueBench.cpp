// Values: 10^6 values of mixed kinds (integer, float, 64-bit, integer range,
// string over 10^4 distinct texts) created in one database; finding, for
// every string value, the first value of equal text through a string value
// hash and confirming it with isEqual; and saving the database and opening
// it again (read whole). Reports bytes per value from calcVMSize.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tg1DTblValue.h"
#include "tg2DLookupTbl.h"
#include "tg2DTblValue.h"
#include "tgBaseInit.h"
#include "tgBaseObservers.h"
#include "tgBenchLocks.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgIntRangeArray2DTblValue.h"
#include "tgScalarValue.h"
#include "tgStringTbl.h"
#include "tgStringValueHashTbl.h"
#include "tgTestKind.h"
#include "tgTestTables.h"
#include "tgUndoMgr.h"
#include "tgValueTbl.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

constexpr tgUInt4 numValues = 1000000;
constexpr tgUInt4 numTexts = 10000;

// Slot 4 the value table, owners (one domain) in the others.
const tgTestKind& benchKind()
{
    static const tgTestKind kind = [] {
        const tgTableMaker owners = [](tgDatabase* db, tgUInt4 slot, tgUInt8) -> tgDataTbl* {
            return new OwnerTbl(db, slot, 12 + slot, itemType, 1);
        };
        return tgTestKind(tgcWaferDBType)
            .slot(12, owners)
            .slot(13, owners)
            .slot(14, owners)
            .slot(15, owners)
            .slot(16, tgTable<tgValueTbl>())
            .otherSlots(owners);
    }();
    return kind;
}

class ValueDB : public tgTestDB {
public:
    explicit ValueDB(char mode = 'w') : tgTestDB(benchKind(), mode) {}
};

void init()
{
    static bool done = false;
    if (done)
        return;
    tgBenchStageLocks(reinterpret_cast<void*>(&tgInitBaseDB), "/tmp/tgValueBenchLocksXXXXXX");
    tgInitBaseObservers(30);
    tgInitBaseDB();
    done = true;
}

std::string text(tgUInt4 k) { return "value text " + std::to_string(k % numTexts); }

void fill(ValueDB& db)
{
    tgObject* d = db.getObject();
    for (tgUInt4 k = 0; k < numValues; k++) {
        switch (k % 5) {
            case 0:
                tgIntValue::create(d, static_cast<int>(k));
                break;
            case 1:
                tgFltValue::create(d, static_cast<float>(k) * 0.5f);
                break;
            case 2:
                tgUInt8Value::create(d, tgUInt8(k) << 20);
                break;
            case 3:
                tgIntRangeValue::create(d, k & 8 ? tgIntRange(tgcGreaterThanRangeType, static_cast<tgInt4>(k))
                                                 : tgIntRange(tgcClosedRangeType, 0, static_cast<tgInt4>(k)));
                break;
            default:
                tgStringValue::create(d, text(k).c_str());
                break;
        }
    }
}

void BM_CreateMixed(benchmark::State& state)
{
    init();
    for (auto _ : state) {
        std::unique_ptr<ValueDB> db(new ValueDB);
        fill(*db);
        state.PauseTiming();
        state.counters["bytesPerValue"] = double(tgValueTbl::get(db.get())->calcVMSize()) / numValues;
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * numValues);
}
BENCHMARK(BM_CreateMixed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindEqualStrings(benchmark::State& state)
{
    init();
    ValueDB db;
    fill(db);
    tgValueTbl* vt = tgValueTbl::get(&db);
    tgStringTbl* strings = db.createStringTbl();
    tgStringValueHashTbl hash(*strings, 2 * numTexts);
    // The first value of each text.
    for (tgUInt4 i = 0; i < vt->getNumUsed(); i++) {
        if (vt->getSubType(i) != tgcStringValueSubType)
            continue;
        tgString t;
        static_cast<tgStringValue*>(vt->getValue(i))->get(t);
        const tgUInt4 slot = hash.add(strings->find(t));
        if (slot != tgNullIndex)
            hash.setValue(slot, i);
    }
    for (auto _ : state) {
        tgUInt4 found = 0;
        for (tgUInt4 i = 0; i < vt->getNumUsed(); i++) {
            if (vt->getSubType(i) != tgcStringValueSubType)
                continue;
            tgValue* v = vt->getValue(i);
            tgString t;
            static_cast<tgStringValue*>(v)->get(t);
            const tgUInt4 first = hash.find(t);
            if (first != tgNullIndex && vt->getValue(first)->isEqual(v))
                found++;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * (numValues / 5));
}
BENCHMARK(BM_FindEqualStrings)->Unit(benchmark::kMillisecond);

void BM_SaveAndReopen(benchmark::State& state)
{
    init();
    char dir[] = "/tmp/tgValueBenchXXXXXX";
    if (!mkdtemp(dir))
        return;
    const std::string path = std::string(dir) + "/values.db";
    ValueDB db;
    fill(db);
    for (auto _ : state) {
        db.save(tgString(path.c_str()));
        ValueDB back('r');
        back.setFlags2(back.getFlags2() | tgDatabase::readBlindFlag);
        back.open(tgString(path.c_str()));
        benchmark::DoNotOptimize(tgValueTbl::get(&back)->getNumUsed());
    }
    std::remove(path.c_str());
    rmdir(dir);
    state.SetItemsProcessed(state.iterations() * numValues);
}
BENCHMARK(BM_SaveAndReopen)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------- table kinds

constexpr tgUInt4 numTbls = 100000;

tgInt1DTblValue::Tbl table1D(tgUInt4 k)
{
    tgInt1DTblValue::Tbl t(16, "table", 0, tgcSnapDownInterpolateType, tgcSnapUpExtrapolateType,
                           tgcSnapDownExtrapolateType);
    for (tgUInt4 i = 0; i < 16; i++) {
        t.setHeader(i, static_cast<int>(i * 10));
        t.setValue(i, static_cast<int>(k + i));
    }
    return t;
}

// 10^5 one-dimensional tables of 16 items: create, read back, compare with
// the previous one. Reports bytes per value.
void BM_Tbl1DCreateGetCompare(benchmark::State& state)
{
    init();
    for (auto _ : state) {
        std::unique_ptr<ValueDB> db(new ValueDB);
        tgObject* d = db->getObject();
        std::vector<tgInt1DTblValue*> values;
        values.reserve(numTbls);
        for (tgUInt4 k = 0; k < numTbls; k++)
            values.push_back(tgInt1DTblValue::create(d, table1D(k % 1000)));
        tgInt1DTblValue::Tbl t;
        tgUInt4 equal = 0;
        for (tgUInt4 k = 0; k < numTbls; k++) {
            values[k]->get(t);
            if (k && values[k]->isEqual(values[k - 1]))
                equal++;
        }
        benchmark::DoNotOptimize(equal);
        state.PauseTiming();
        state.counters["bytesPerValue"] = double(tgValueTbl::get(db.get())->calcVMSize()) / numTbls;
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * numTbls);
}
BENCHMARK(BM_Tbl1DCreateGetCompare)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 200 x 200 float table: create, read back, and 10^5 look-ups in the read
// table; then a 50 x 50 table of three ranges per cell created and read.
void BM_Tbl2DCreateGetFind(benchmark::State& state)
{
    init();
    const tgUInt4 n = 200;
    tgFlt2DTblValue::Tbl flt(n, n, "r", "c", 0.0f, tgcLinearInterpolateType, tgcLinearInterpolateType,
                             tgcSnapUpExtrapolateType, tgcSnapDownExtrapolateType, tgcSnapUpExtrapolateType,
                             tgcSnapDownExtrapolateType);
    for (tgUInt4 i = 0; i < n; i++) {
        flt.setRowHeader(i, float(i));
        flt.setColHeader(i, float(i) * 2.0f);
        for (tgUInt4 j = 0; j < n; j++)
            flt.setValue(i, j, float(i * j));
    }
    const tgUInt4 m = 50;
    tgIntRangeArray cell;
    cell.append(tgIntRange(tgcClosedRangeType, 0, 5));
    cell.append(tgIntRange(tgcGreaterThanRangeType, 9));
    cell.append(tgIntRange(tgcOpenRangeType, -3, 3));
    tgIntRangeArray2DTblValue::Tbl rng(m, m, "r", "c", cell, tgcSnapDownInterpolateType, tgcSnapDownInterpolateType,
                                       tgcSnapUpExtrapolateType, tgcSnapDownExtrapolateType, tgcSnapUpExtrapolateType,
                                       tgcSnapDownExtrapolateType);
    for (tgUInt4 i = 0; i < m; i++) {
        rng.setRowHeader(i, int(i));
        rng.setColHeader(i, int(i));
        for (tgUInt4 j = 0; j < m; j++)
            rng.setValue(i, j, cell);
    }
    ValueDB db;
    for (auto _ : state) {
        tgFlt2DTblValue* v = tgFlt2DTblValue::create(db.getObject(), flt);
        tgFlt2DTblValue::Tbl back;
        v->get(back);
        float sum = 0;
        for (tgUInt4 k = 0; k < 100000; k++)
            sum += back.find(float(k % 199) + 0.5f, float(k % 397) + 0.25f);
        benchmark::DoNotOptimize(sum);
        tgIntRangeArray2DTblValue* r = tgIntRangeArray2DTblValue::create(db.getObject(), rng);
        tgIntRangeArray2DTblValue::Tbl rback;
        r->get(rback);
        benchmark::DoNotOptimize(rback.getNumRows());
        v->destroy();
        r->destroy();
    }
}
BENCHMARK(BM_Tbl2DCreateGetFind)->Unit(benchmark::kMillisecond);

// 10^4 sets of one-dimensional tables recorded for undo, then all undone.
void BM_Tbl1DSetAndUndo(benchmark::State& state)
{
    init();
    const tgUInt4 numSets = 10000;
    for (auto _ : state) {
        ValueDB db;
        db.setUndoMgr(new tgUndoMgr(&db));
        db.getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
        tgInt1DTblValue* v = tgInt1DTblValue::create(db.getObject(), table1D(0));
        for (tgUInt4 k = 1; k <= numSets; k++) {
            db.getUndoMgr()->setCp(k);
            v->set(table1D(k));
        }
        db.getUndoMgr()->setCp(numSets + 1);
        for (tgUInt4 k = 0; k < numSets; k++)
            db.getUndoMgr()->undo();
        benchmark::DoNotOptimize(v->isValid());
    }
    state.SetItemsProcessed(state.iterations() * numSets);
}
BENCHMARK(BM_Tbl1DSetAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
