#include "tgTechLayerHeaderTbl.h"

#include "tgDatabase.h"
#include "tgException.h"
#include "tgLayer.h"
#include "tgLayerTbl.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechError.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- handle

namespace {

tgTechLayerHeaderTbl* tableOf(const tgTechLayerHeader* h)
{
    return static_cast<tgTechLayerHeaderTbl*>(h->getDataTbl());
}

}  // namespace

tgTechLayerHeader* tgTechLayerHeader::find(const tgTech* tech, unsigned layerNum)
{
    tgDatabase* db = tgDatabase::ofDatabaseHandle(tech);
    if (db->getType() != tgcTechDBType)
        throw tgTechError(tgcInvalidTechObject);
    tgTechLayerHeaderTbl* t = tgTechLayerHeaderTbl::find(static_cast<tgTechData*>(db));
    const tgUInt4 row = t ? t->find(layerNum) : tgNullIndex;
    return row == tgNullIndex ? nullptr : static_cast<tgTechLayerHeader*>(t->getObject(row));
}

unsigned tgTechLayerHeader::getLayerNum() const { return tableOf(this)->getLayerNum(getIndex()); }

tgLayer* tgTechLayerHeader::getLayer() const
{
    tgTechLayerHeaderTbl* t = tableOf(this);
    const tgUInt4 row = getIndex();
    if (!t->isBound(row))
        t->bind(row);
    return t->isBound(row) ? static_cast<tgLayer*>(t->getBoundTbl(row)->getObject(t->getBoundRow(row))) : nullptr;
}

bool tgTechLayerHeader::isBound() const { return tableOf(this)->isBound(getIndex()); }

// ---------------------------------------------------------------- table

tgTechLayerHeaderTbl::tgTechLayerHeaderTbl(tgTechData* db)
    : tgTechDataTbl(db, dataType, tgType(tgcTechLayerHeaderType), tableID, &numbers, 3, 1, 0)
{
    addMemTbl(numbers, numberID, tgColumn::stored);
    addMemTbl(boundRow, 0x301, tgColumn::holdsData);
    addMemTbl(boundTbl, 0x3FF, tgColumn::holdsData);
    addMemTbl(counts, countID, tgColumn::stored);
}

tgTechLayerHeaderTbl::~tgTechLayerHeaderTbl() {}

tgDataTbl* tgTechLayerHeaderTbl::make(tgTechData* db, tgUInt4 slot, bool)
{
    tgTechLayerHeaderTbl* t = new tgTechLayerHeaderTbl(db);
    db->setDataTblPtr(slot, t);
    return t;
}

tgTechLayerHeaderTbl* tgTechLayerHeaderTbl::find(tgTechData* db)
{
    return static_cast<tgTechLayerHeaderTbl*>(db->findDataTbl(dataType));
}

void tgTechLayerHeaderTbl::registerOps()
{
    tgTechData::ObjectHeaderOps ops;
    ops.bindAll = [](tgDataTbl* t) { static_cast<tgTechLayerHeaderTbl*>(t)->bindAll(); };
    ops.unbindAll = [](tgDataTbl* t, tgTechData*) { static_cast<tgTechLayerHeaderTbl*>(t)->unbindAllNonLocal(); };
    ops.updateBindings = [](tgDataTbl* t) { static_cast<tgTechLayerHeaderTbl*>(t)->updateBindings(); };
    ops.unbindRank = 0;
    tgTechData::addObjectHeaderOps(dataType, ops);
    tgTechData::hasUnboundLayerHeaders = [](tgTechData* db) {
        tgTechLayerHeaderTbl* t = find(db);
        return t && t->hasUnbound();
    };
}

void tgTechLayerHeaderTbl::buildIndex() const
{
    byNumber.clear();
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i))
            byNumber.emplace(numbers.get(i), i);
    indexed = true;
}

tgUInt4 tgTechLayerHeaderTbl::find(tgUInt4 layerNum) const
{
    if (!indexed)
        buildIndex();
    auto it = byNumber.find(layerNum);
    return it == byNumber.end() ? tgNullIndex : it->second;
}

tgUInt4 tgTechLayerHeaderTbl::create(tgUInt4 layerNum)
{
    const tgUInt4 row = alloc();
    numbers.set(row, layerNum);
    boundRow.set(row, tgNullIndex);
    boundTbl[row] = nullptr;
    counts.set(row, 0);
    setSlotBytes(row, 1);
    if (indexed)
        byNumber[layerNum] = row;
    // A header is not a change of the technology's own data.
    tgDataTbl::postCreate(row, 0);
    saveUndo(row, 0);
    bind(row);
    return row;
}

void tgTechLayerHeaderTbl::incrRefCount(tgUInt4 row) { counts.set(row, counts.get(row) + 1); }

void tgTechLayerHeaderTbl::decrRefCount(tgUInt4 row)
{
    const tgUInt4 n = counts.get(row);
    counts.set(row, n > 0 ? n - 1 : 0);
    if (n <= 1)
        destroy(row);
}

void tgTechLayerHeaderTbl::destroy(tgUInt4 row)
{
    if (isBound(row))
        unbind(row);
    tgDataTbl::preDestroy(row, 0);
    saveUndo(row, 1);
    if (indexed)
        byNumber.erase(numbers.get(row));
    free(row);
}

// ---------------------------------------------------------------- binding

void tgTechLayerHeaderTbl::bind(tgUInt4 row)
{
    tgUInt4 index = tgNullIndex;
    tgLayerTbl* tbl = nullptr;
    int conflict = 0;
    tgLayerTbl::find(getTechData(), numbers.get(row), index, tbl, conflict, 0);
    if (tbl && !conflict)
        bind(row, index, tbl);
}

void tgTechLayerHeaderTbl::bind(tgUInt4 row, tgUInt4 layerRow, tgLayerTbl* layerTbl)
{
    tgDataTbl::preModify(row);
    boundRow.set(row, layerRow);
    boundTbl[row] = layerTbl;
    tgDataTbl::postModify(row);
}

void tgTechLayerHeaderTbl::unbind(tgUInt4 row)
{
    tgDataTbl::preModify(row);
    boundRow.set(row, tgNullIndex);
    boundTbl[row] = nullptr;
    tgDataTbl::postModify(row);
}

void tgTechLayerHeaderTbl::bindAll()
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && !isBound(i))
            bind(i);
}

void tgTechLayerHeaderTbl::unbindAllNonLocal()
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && isBound(i) && boundTbl[i]->getDatabase() != getDatabase())
            unbind(i);
}

void tgTechLayerHeaderTbl::updateBinding(tgUInt4 row)
{
    tgUInt4 index = tgNullIndex;
    tgLayerTbl* tbl = nullptr;
    int conflict = 0;
    tgLayerTbl::find(getTechData(), numbers.get(row), index, tbl, conflict, 0);
    const bool found = tbl && !conflict;
    if (found && !isBound(row))
        bind(row, index, tbl);
    else if (!found && isBound(row))
        unbind(row);
}

void tgTechLayerHeaderTbl::updateBindings()
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i))
            updateBinding(i);
}

bool tgTechLayerHeaderTbl::hasUnbound() const
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && !isBound(i))
            return true;
    return false;
}

void tgTechLayerHeaderTbl::updateNumber(tgUInt4 oldNum, tgUInt4 newNum)
{
    const tgUInt4 row = find(oldNum);
    if (row == tgNullIndex)
        return;
    byNumber.erase(oldNum);
    numbers.set(row, newNum);
    byNumber[newNum] = row;
}

void tgTechLayerHeaderTbl::updateNumber(tgTechData* tech, tgUInt4 oldNum, tgUInt4 newNum)
{
    if (tgTechLayerHeaderTbl* t = find(tech))
        t->updateNumber(oldNum, newNum);
    const tgTechDataArray users(tech->getUsedInList().getTechDataList());
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        if (tgTechLayerHeaderTbl* t = find(users[k]))
            t->updateNumber(oldNum, newNum);
}

// ---------------------------------------------------------------- undo

void tgTechLayerHeaderTbl::saveUndo(tgUInt4 row, tgUInt4 kind)
{
    tgTechData* db = getTechData();
    tgUndoMgr* mgr = db->getUndoMgr();
    if (!mgr || mgr->isInUndo()) {
        if (!mgr)
            db->setUndoMgr(new tgUndoMgr(db));
        return;
    }
    tgUndoData* data = mgr->recordChange(row, getUndoNumber(), 0, static_cast<tgUInt2>(kind));
    if (!data)
        return;
    if (kind == 1)
        data->addUInt4(numbers.get(row));
    mgr->validateUndoState();
}

void tgTechLayerHeaderTbl::restoreUndo(tgUInt4, tgUInt4 kind, tgUndoMgr* mgr)
{
    if (kind != 1)
        return;
    const tgUInt4 number = mgr->getRestoreStack()->readUInt4();
    if (find(number) == tgNullIndex)
        create(number);
}

void tgTechLayerHeaderTbl::postRead()
{
    tgTechDataTbl::postRead();
    boundRow.resize(numUsed);
    boundTbl.resize(numUsed);
    for (tgUInt4 i = 0; i < numUsed; i++) {
        boundRow.set(i, tgNullIndex);
        boundTbl[i] = nullptr;
    }
    buildIndex();
    tgUInt4 live = 0;
    for (tgUInt4 i = 0; i < numUsed; i++)
        live += isLive(i) ? 1 : 0;
    if (byNumber.size() != live) {
        tgString db;
        getTechData()->getDatabaseName(db);
        throw tgError(tgcCorruptedDatabase, "layer header", db.getData(), "");
    }
}

tgUInt8 tgTechLayerHeaderTbl::calcVMSize() const
{
    return tgTechDataTbl::calcVMSize() + byNumber.size() * (sizeof(std::pair<tgUInt4, tgUInt4>) + 2 * sizeof(void*)) +
           byNumber.bucket_count() * sizeof(void*);
}

}  // namespace Tesselgrid_4
