#include "tgSparseIndexTbl.h"

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongPackedData.h"
#include "tgPackedTbl.h"
#include "tgSparseDataTbl.h"
#include "tgStringTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

// Room left in packed data at a position; a position beyond the data is
// corrupted input.
tgUInt8 packedAvail(const tgLongPackedData& data, tgUInt8 position)
{
    if (position > data.getDataSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    return data.getDataSize() - position;
}

template <class Cells, class V>
void fillDefault(Cells& cells, tgUInt4 from, V def)
{
    if (def == V(~V(0))) {
        return;  // cells added by growth already read as none
    }
    for (tgUInt4 i = from; i < cells.getSize(); i++) {
        cells.set(i, def);
    }
}

}  // namespace

// ---------------------------------------------------------------- stores

template <class Tbl, class V>
void tgSparseIndexCellStore<Tbl, V>::resize(tgUInt4 n, Value def)
{
    const tgUInt4 old = cells.getSize();
    cells.resize(n);
    if (n > old) {
        fillDefault(cells, old, def);
    }
}

template <class Tbl, class V>
void tgSparseIndexCellStore<Tbl, V>::write(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    if (n > cells.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    cells.write(loc, n);
}

template <class Tbl, class V>
void tgSparseIndexCellStore<Tbl, V>::read(tgLongMapMemoryLoc& loc, tgUInt4 n, Value def)
{
    cells.read(loc, n);
    fillDefault(cells, n, def);
}

template class tgSparseIndexCellStore<tgGenericIndexTbl<unsigned int>, tgUInt4>;
template class tgSparseIndexCellStore<tgGenericLongIndexTbl<unsigned int>, tgUInt8>;

void tgSparseIndexStore::addUndo(tgUndoData& data, Value v, bool) const
{
    data.addUInt4(v);
}

tgSparseIndexStore::Value tgSparseIndexStore::readUndo(tgUndoStack& stack, Value) const
{
    return stack.readUInt4();
}

void tgSparseIndexStore::pack(tgPackedTbl& packed, Value v) const
{
    packed.addUInt4(v);
}

tgSparseIndexStore::Value tgSparseIndexStore::unpack(const tgLongPackedData& data, tgUInt8& position) const
{
    tgUInt4 v = 0;
    position += data.readPackedUInt4(data.getData() + position, v, packedAvail(data, position));
    return v;
}

void tgSparseLongIndexStore::addUndo(tgUndoData& data, Value v, bool) const
{
    data.addUInt8(v);
}

tgSparseLongIndexStore::Value tgSparseLongIndexStore::readUndo(tgUndoStack& stack, Value) const
{
    return stack.readUInt8();
}

void tgSparseLongIndexStore::pack(tgPackedTbl& packed, Value v) const
{
    packed.addFlexibleUInt8(v);
}

tgSparseLongIndexStore::Value tgSparseLongIndexStore::unpack(const tgLongPackedData& data, tgUInt8& position) const
{
    tgUInt8 v = 0;
    position += data.readFlexiblePackedUInt8(data.getData() + position, v, packedAvail(data, position));
    return v;
}

// ---------------------------------------------------------------- index tables

void tgSparseIndexBaseMemTbl::saveUndo(tgUInt4 object, tgUInt4 operation, tgUInt4 value)
{
    tgUndoMgr* mgr = nullptr;
    tgUndoData* data = startUndo(object, operation, mgr);
    if (!data) {
        return;
    }
    if (operation == moveOperation) {
        data->addUInt4(getParent()->getUndoNumber());
        data->addUInt4(value);
    } else {
        data->addUInt4(getValue(object));
    }
    mgr->validateUndoState();
}

void tgSparseIndexBaseMemTbl::restoreUndo(tgUInt4 object, tgUInt4 operation, tgUndoMgr* mgr)
{
    tgUndoStack& stack = *mgr->getRestoreStack();
    if (operation == moveOperation) {
        const tgUInt4 tableId = stack.readUInt4();
        const tgUInt4 target = stack.readUInt4();
        // The record names the parent by its undo number; the move itself
        // goes by the data type.
        const tgDataTbl* parent = getParent();
        if (parent && parent->getUndoNumber() == tableId) {
            moveAppData(parent->getDataType(), target, object);
        }
        return;
    }
    const tgUInt4 v = stack.readUInt4();
    saveUndo(object, operation);
    if (v == def) {
        destroy(object);
    } else {
        set(object, v);
    }
}

void tgSparseIndexBaseMemTbl::moveAppData(tgUInt4 tableId, tgUInt4 from, tgUInt4 to)
{
    const tgDataTbl* parent = getParent();
    if (isDense() || !parent || parent->getDataType() != tableId) {
        return;
    }
    saveUndo(from, moveOperation, to);
    if (!holdsData()) {
        return;
    }
    tgSparseEntryTbl& entries = getSparseDataTbl()->getEntryTbl();
    tgUInt4 head = tgNullIndex;
    const tgUInt4 e = entries.find(from, memberKey, head);
    if (e == tgNullIndex || entries.getSlot(e) == tgNullIndex) {
        return;
    }
    const tgUInt4 s = entries.getSlot(e);
    entries.remove(e, from, head);
    slotOwners.set(s, to);
    entries.add(to, memberKey, s);
}

void tgSparseIndexBaseMemTbl::map(tgUInt4 object, const tgDefragmentMap& m)
{
    const tgUInt4 v = getValue(object);
    if (v != tgNullIndex) {
        set(object, m[v]);
    }
}

void tgSparseObjTypeMemTbl::writeValues(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    tgSparseIndexStore copy;
    copy.cells = values.cells;
    for (tgUInt4 i = 0; i < n && i < copy.size(); i++) {
        if (copy.get(i) == def) {
            copy.put(i, tgNullIndex);
        }
    }
    copy.write(loc, n);
}

void tgSparseObjTypeMemTbl::readValues(tgLongMapMemoryLoc& loc, tgUInt4 n)
{
    values.read(loc, n, def);
    for (tgUInt4 i = 0; i < n; i++) {
        if (values.get(i) == tgNullIndex) {
            values.put(i, def);
        }
    }
}

// ---------------------------------------------------------------- strings

tgSparseStringTbl::tgSparseStringTbl(tgUInt8 defaultRef, tgDatabase* d)
    : tgSparseLongIndexBaseMemTbl(defaultRef), db(d)
{
    if (db) {
        db->registerStringAccessor(this);
    }
}

tgSparseStringTbl::~tgSparseStringTbl() {}

tgStringTbl& tgSparseStringTbl::stringTbl() const
{
    tgStringTbl* t = db ? db->createStringTbl() : nullptr;
    if (!t) {
        tgStringTbl::throwError(tgcInvalidStringIndex);
    }
    return *t;
}

void tgSparseStringTbl::unpack(tgUInt4 object, const tgLongPackedData& data, const tgAvatarRefTbl&, tgUInt8& position)
{
    tgUInt8 ref = values.unpack(data, position);
    tgStringTbl* t = db ? db->getStringTbl() : nullptr;
    if (t && t->hasRefCount()) {
        ref = mapString(t, ref);
    }
    set(object, ref);
}

tgUInt4 tgSparseStringTbl::getSlotLimit() const
{
    if (!holdsData()) {
        return 0;
    }
    const tgUInt4 limit = isDense() ? getParentSize() : capacity;
    return limit < values.size() ? limit : values.size();
}

void tgSparseStringTbl::countStringRef(tgStringTbl* t)
{
    countString(t, def);
    const tgUInt4 limit = getSlotLimit();
    for (tgUInt4 s = 0; s < limit; s++) {
        if (isValidEntry(s)) {
            countString(t, values.get(s));
        }
    }
}

void tgSparseStringTbl::postStringCompression(tgStringTbl* t)
{
    def = mapString(t, def);
    const tgUInt4 limit = getSlotLimit();
    for (tgUInt4 s = 0; s < limit; s++) {
        const tgUInt8 c = values.get(s);
        values.put(s, isValidEntry(s) && namesString(c) ? mapString(t, c) : def);
    }
}

void tgSparseStringTbl::adjustStringRef(tgStringTbl*)
{
    const tgUInt4 limit = getSlotLimit();
    for (tgUInt4 s = 0; s < limit; s++) {
        const tgUInt8 c = values.get(s);
        values.put(s, isValidEntry(s) && namesString(c) ? c : def);
    }
}

void tgSparseStringTbl::setString(tgUInt4 object, const tgString& text)
{
    set(object, stringTbl().add(text));
}

const char* tgSparseStringTbl::getString(tgUInt4 object) const
{
    return stringTbl().getText(get(object));
}

}  // namespace Tesselgrid_4
