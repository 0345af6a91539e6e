// Undo of one million recorded changes: recording (one record and one 32-bit
// data word per change, a checkpoint every N changes), undoing everything the
// history keeps, and redoing it again.
#include <benchmark/benchmark.h>

#include <vector>

#include "tgUndoMgr.h"

using namespace Tesselgrid_4;

namespace {

constexpr tgUInt4 numChanges = 1000000;
constexpr tgUInt4 numCells = 4096;

class BenchDB;

// A column of 32-bit cells that records the old value of every change.
class BenchTable : public tgUndoTable {
public:
    explicit BenchTable(BenchDB* db) : db(db), cells(numCells, 0) {}
    void set(tgUInt4 i, tgUInt4 value);
    void restoreUndo(tgUInt4 i, tgUInt4, tgUndoMgr* mgr) override
    {
        ++restored;
        set(i, mgr->getRestoreStack()->readUInt4());
    }
    bool restoreAppUndo(tgUInt4, tgUInt4, tgUInt4, tgUndoMgr*) override { return false; }

    BenchDB* db;
    std::vector<tgUInt4> cells;
    tgUInt8 restored = 0;
};

class BenchDB : public tgUndoDatabase {
public:
    BenchDB() : mgr(this), table(this) {}
    void saveDBState() override
    {
        tgUndoData* data = mgr.getSaveStack()->getData();
        data->addUInt4(flags);
        data->addUInt4(0);
        data->addUInt4(1);
        data->addUInt4(stamp);
    }
    void restoreDBState() override
    {
        tgUndoStack* r = mgr.getRestoreStack();
        flags = r->readUInt4();
        r->readUInt4();
        r->readUInt4();
        stamp = r->readUInt4();
    }
    tgUndoTable* getUndoTable(tgUInt4 i) override { return i == 0 ? &table : nullptr; }
    tgUndoTable* getDatabaseUndoTable() override { return nullptr; }

    tgUInt8 memory()
    {
        tgUInt8 bytes = mgr.calcVMSize();
        for (tgUndoStack* s : {&mgr.getUndoStack(), &mgr.getRedoStack()})
            bytes += s->getData() ? s->getData()->calcVMSize() : 0;
        return bytes;
    }

    tgUndoMgr mgr;
    BenchTable table;
    tgUInt4 flags = 0;
    tgUInt4 stamp = 0;
};

void BenchTable::set(tgUInt4 i, tgUInt4 value)
{
    if (tgUndoData* data = db->mgr.recordChange(i, 0, 0, 1)) {
        data->addUInt4(cells[i]);
        db->mgr.validateUndoState();
    }
    cells[i] = value;
    ++db->stamp;
}

// Records the million changes under the post-checkpoint model.
void record(BenchDB& db, tgUInt4 cpEvery)
{
    db.mgr.enable(1, tgcUndoModelPostCheckpoint);
    for (tgUInt4 n = 1; n <= numChanges; ++n) {
        db.table.set((n * 2654435761u) % numCells, n);
        if (n % cpEvery == 0)
            db.mgr.setCp(n / cpEvery);
    }
}

tgUInt4 undoAll(BenchDB& db)
{
    tgUInt4 steps = 0;
    while (!db.mgr.getUndoStack().isAtBottom()) {
        db.mgr.undo();
        ++steps;
    }
    return steps;
}

void redoAll(BenchDB& db, tgUInt4 steps)
{
    for (tgUInt4 i = 0; i < steps; ++i)
        db.mgr.redo();
}

void BM_Record(benchmark::State& state)
{
    const tgUInt4 cpEvery = static_cast<tgUInt4>(state.range(0));
    tgUInt8 memory = 0;
    for (auto _ : state) {
        BenchDB db;
        record(db, cpEvery);
        memory = db.memory();
        benchmark::DoNotOptimize(db.table.cells.data());
    }
    state.SetItemsProcessed(state.iterations() * numChanges);
    state.counters["undoBytes"] = static_cast<double>(memory);
}

void BM_UndoAll(benchmark::State& state)
{
    const tgUInt4 cpEvery = static_cast<tgUInt4>(state.range(0));
    tgUInt8 restored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDB* db = new BenchDB;
        record(*db, cpEvery);
        state.ResumeTiming();
        undoAll(*db);
        state.PauseTiming();
        restored = db->table.restored;
        delete db;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * restored);
    state.counters["restored"] = static_cast<double>(restored);
}

void BM_RedoAll(benchmark::State& state)
{
    const tgUInt4 cpEvery = static_cast<tgUInt4>(state.range(0));
    tgUInt8 restored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDB* db = new BenchDB;
        record(*db, cpEvery);
        tgUInt4 steps = undoAll(*db);
        tgUInt8 undone = db->table.restored;
        state.ResumeTiming();
        redoAll(*db, steps);
        state.PauseTiming();
        restored = db->table.restored - undone;
        delete db;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * restored);
    state.counters["restored"] = static_cast<double>(restored);
}

}  // namespace

// A checkpoint every 10,000 changes keeps the whole million in the history
// (100 checkpoints); one every 10 exercises the 128-checkpoint segments, which
// keep only the last two segments.
// Undo and redo need a freshly recorded history per iteration (untimed), so
// their iteration counts are fixed.
BENCHMARK(BM_Record)->Arg(10000)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoAll)->Arg(10000)->Arg(10)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoAll)->Arg(10000)->Arg(10)->Iterations(10)->Unit(benchmark::kMillisecond);
