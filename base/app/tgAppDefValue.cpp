// The values of application definitions on database objects: set, read back
// and removed through the value table of the definition in the application
// data table of the object's data table.
#include <cstring>

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppDefObserver.h"
#include "tgAppDefTbl.h"
#include "tgAppObjectDef.h"
#include "tgAppPointerTbl.h"
#include "tgCollection.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgSparseBitTbl.h"
#include "tgSparseByteTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgSparseVarArrayTbl.h"
#include "tgSparseVarTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

// References at or above this stand for no text.
constexpr tgUInt8 noTextRef = 0xFFFFFFFFFFFFFFFEull;

// Where an operation acts: the object's data table, its row there, and the
// definition's value table (null while the table has none).
struct Place {
    tgDataTbl* tbl;
    tgUInt4 row;
    tgSparseMemTbl* col;
};

// The definition's kind must be the operation's: a value table of another
// kind would be read or written in the wrong form.
void checkKind(const tgAppDef* def, tgUInt4 kind)
{
    if (tgAppDef::getTbl()->getKind(def->getRow()) != kind)
        throw tgError(tgcInvalidAppDef, invalidArg);
}

// The object checks every operation makes (168, then 55).
tgDataTbl* checkObject(const tgAppDef* def, const tgObject* object)
{
    if (!object || !object->isValid())
        throw tgError(tgcInvalidObject, invalidArg);
    tgBaseCollection::checkHandle(object);
    tgDataTbl* tbl = object->getDataTbl();
    if (!tbl || !tgAppDef::getTbl()->checkDataTbl(def->getRow(), tbl))
        throw tgError(tgcInvalidDesignObjectForAppDef);
    return tbl;
}

// The checks of a getter, and where its value is.
Place findPlace(const tgAppDef* def, const tgObject* object, tgUInt4 kind)
{
    tgDataTbl* tbl = checkObject(def, object);
    checkKind(def, kind);
    const tgAppDataTbl* a = tbl->getAppDataTbl();
    return Place{tbl, object->getIndex(), a ? a->getMemTbl(def->getRow()) : nullptr};
}

// The checks of a setter or of destroy (58, 168, 55).
tgDataTbl* checkChange(const tgAppDef* def, const tgObject* object, tgUInt4 kind)
{
    tgAppDef::validate(def);
    tgDataTbl* tbl = checkObject(def, object);
    checkKind(def, kind);
    return tbl;
}

// The page-table offset of domain d in tbl (tables of one domain: 0).
tgUInt4 pageOffset(const tgDataTbl* tbl, tgDomain d)
{
    if (tbl->getNumObjectPageTbls() <= 1)
        return 0;
    const tgUInt4 want = static_cast<tgUInt4>(static_cast<tgDomainEnum>(d));
    const tgUInt4 first = static_cast<tgUInt4>(static_cast<tgDomainEnum>(tbl->getDomain()));
    const tgUInt4 k = want > first ? want - first : 0;
    return k < tbl->getNumObjectPageTbls() ? k : 0;
}

// Stores a value through store(column, row) inside the change frame:
// undo record, observers, and the owner table's modification bookkeeping.
template <class Store>
void change(tgAppDef* def, tgObject* object, tgDataTbl* tbl, Store store)
{
    const tgUInt4 defRow = def->getRow();
    tgAppDataTbl* a = tbl->createAppDataTbl();
    tgSparseMemTbl* col = a->getMemTbl(defRow);
    if (!col)
        col = a->addMemTbl(defRow);
    // Fixed-size data of no bytes: every value is the default.
    if (!col)
        return;
    const tgUInt4 row = object->getIndex();
    if (tgAppDef::getTbl()->isUndoable(defRow))
        col->saveUndo(row, 2);
    tgAppDefObserverMgrPvt::notifyPreModify(object, def);
    if (col->isPersistent()) {
        tbl->preAppDataModify(row);
        store(col, row);
        tbl->postAppDataModify(row);
    } else {
        store(col, row);
        tbl->getDatabase()->clearDynamicDataCurrent();
        tgDatabase::setAllDatabasesArePreconditioned(0);
    }
    tgAppDefObserverMgrPvt::notifyPostModify(object, def);
}

template <class T>
T* as(tgSparseMemTbl* col)
{
    return static_cast<T*>(col);
}

}  // namespace

// ---------------------------------------------------------------- setters

void tgAppDef::setInt(tgObject* object, int value)
{
    tgDataTbl* tbl = checkChange(this, object, tgcIntAppDefKind);
    change(this, object, tbl,
           [&](tgSparseMemTbl* c, tgUInt4 i) { as<tgSparseIndexTbl>(c)->set(i, static_cast<tgUInt4>(value)); });
}

void tgAppDef::setFloat(tgObject* object, float value)
{
    tgDataTbl* tbl = checkChange(this, object, tgcFloatAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) { as<tgSparseVarTbl<float>>(c)->set(i, value); });
}

void tgAppDef::setString(tgObject* object, const tgString& value)
{
    tgDataTbl* tbl = checkChange(this, object, tgcStringAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) { as<tgSparseStringTbl>(c)->setString(i, value); });
}

void tgAppDef::setIntra(tgObject* object, const tgObject* target)
{
    tgDataTbl* tbl = checkChange(this, object, tgcIntraPointerAppDefKind);
    tgUInt4 t = tgNullIndex;
    if (target) {
        if (!target->isValid())
            throw tgError(tgcInvalidObject, invalidArg);
        tgBaseCollection::checkHandle(target);
        if (target->getDataTbl() != tbl)
            throw tgError(tgcInvalidDesignObjectForAppDef);
        if (tbl->mayPage())
            throw tgError(tgcInvalidDesignObjectForIntraAppDef);
        t = target->getIndex();
    }
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) { as<tgAppIntraPointerTbl>(c)->set(i, t); });
}

void tgAppDef::setInter(tgObject* object, const tgObject* target)
{
    tgDataTbl* tbl = checkChange(this, object, tgcInterPointerAppDefKind);
    tgUInt4 t = tgNullIndex, tt = tgNullIndex;
    tgDomain d(tgcNoDomain);
    if (target) {
        if (!target->isValid())
            throw tgError(tgcInvalidObject, invalidArg);
        tgBaseCollection::checkHandle(target);
        tgDataTbl* targetTbl = target->getDataTbl();
        if (!targetTbl || (tbl->mayPage() && targetTbl->mayPage()) ||
            targetTbl->getDatabase() != tbl->getDatabase() || targetTbl->getDataType() == tgNullIndex ||
            tgDatabase::isDatabaseTbl(targetTbl))
            throw tgError(tgcInvalidDesignObjectForInterAppDef);
        // The number the target's table answers to in its database.
        tgAppDataTbl* targetData = targetTbl->createAppDataTbl();
        t = target->getIndex();
        tt = targetData->getOwnNumber();
        d = target->getDomain();
    }
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) { as<tgAppInterPointerTbl>(c)->set(i, t, tt, d); });
}

void tgAppDef::setData(tgObject* object, const unsigned char* bytes)
{
    tgDataTbl* tbl = checkChange(this, object, tgcDataAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) {
        tgSparseByteTbl* b = as<tgSparseByteTbl>(c);
        if (bytes)
            b->set(i, bytes);
        else
            b->destroy(i);
    });
}

void tgAppDef::setVarData(tgObject* object, unsigned size, const unsigned char* bytes)
{
    tgDataTbl* tbl = checkChange(this, object, tgcVarDataAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) {
        tgSparseVarArrayTbl<unsigned char>* v = as<tgSparseVarArrayTbl<unsigned char>>(c);
        if (size && bytes)
            v->set(i, size, bytes);
        else
            v->destroy(i);
    });
}

void tgAppDef::setTime(tgObject* object, long value)
{
    tgDataTbl* tbl = checkChange(this, object, tgcTimeAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) {
        as<tgSparseVarTbl<unsigned long long>>(c)->set(i, static_cast<unsigned long long>(value));
    });
}

void tgAppDef::setDouble(tgObject* object, double value)
{
    tgDataTbl* tbl = checkChange(this, object, tgcDoubleAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) { as<tgSparseVarTbl<double>>(c)->set(i, value); });
}

void tgAppDef::setVoid(tgObject* object, const void* value)
{
    tgDataTbl* tbl = checkChange(this, object, tgcVoidPointerAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) {
        as<tgSparseVarTbl<unsigned long long>>(c)->set(i, reinterpret_cast<uintptr_t>(value));
    });
}

void tgAppDef::setBoolean(tgObject* object, int value)
{
    tgDataTbl* tbl = checkChange(this, object, tgcBooleanAppDefKind);
    change(this, object, tbl, [&](tgSparseMemTbl* c, tgUInt4 i) { as<tgSparseBitTbl>(c)->set(i, value ? 1 : 0); });
}

// ---------------------------------------------------------------- getters

int tgAppDef::getInt(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcIntAppDefKind);
    return p.col ? static_cast<int>(as<tgSparseIndexTbl>(p.col)->get(p.row)) : getIntDefault();
}

float tgAppDef::getFloat(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcFloatAppDefKind);
    return p.col ? as<tgSparseVarTbl<float>>(p.col)->get(p.row) : getFloatDefault();
}

void tgAppDef::getString(const tgObject* object, tgString& value) const
{
    const Place p = findPlace(this, object, tgcStringAppDefKind);
    tgSparseStringTbl* s = as<tgSparseStringTbl>(p.col);
    if (!s || s->findSparseIndex(p.row) == tgNullIndex) {
        getStringDefault(value);
        return;
    }
    const tgUInt8 ref = s->get(p.row);
    if (ref >= noTextRef) {
        value = "";
        return;
    }
    const tgStringTbl* strings = p.tbl->getDatabase()->getStringTbl();
    if (!strings || !strings->validateRef(ref))
        tgStringTbl::throwError(tgcInvalidStringIndex);
    value = strings->getText(ref);
}

tgObject* tgAppDef::getIntra(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcIntraPointerAppDefKind);
    const tgUInt4 t = p.col ? as<tgAppIntraPointerTbl>(p.col)->get(p.row) : tgNullIndex;
    // A target that is no longer there reads as none; the value itself goes
    // when it is next changed, so that readers never write.
    if (t == tgNullIndex || !p.tbl->isLive(t))
        return nullptr;
    const tgDomain d = getDefDomain() == tgDomain(tgcNoDomain) ? object->getDomain() : getDefDomain();
    return p.tbl->getObject(t, pageOffset(p.tbl, d));
}

tgObject* tgAppDef::getInter(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcInterPointerAppDefKind);
    tgUInt4 t = tgNullIndex, tt = tgNullIndex;
    tgDomain d(tgcNoDomain);
    if (!p.col || !as<tgAppInterPointerTbl>(p.col)->get(p.row, t, tt, d) || t == tgNullIndex)
        return nullptr;
    tgDatabase* db = p.tbl->getDatabase();
    if (tt >= db->getNumSlots())
        return nullptr;
    tgDataTbl* targetTbl = nullptr;
    try {
        targetTbl = db->findDataTbl(tt);
    } catch (const tgException&) {
        // A table that cannot be read holds no target.
        return nullptr;
    }
    if (!targetTbl || !targetTbl->isLive(t))
        return nullptr;
    return targetTbl->getObject(t, pageOffset(targetTbl, d));
}

void tgAppDef::getData(const tgObject* object, unsigned char* buffer) const
{
    const Place p = findPlace(this, object, tgcDataAppDefKind);
    if (p.col) {
        tgSparseByteTbl* b = as<tgSparseByteTbl>(p.col);
        std::memcpy(buffer, b->get(p.row), b->getLength());
    } else {
        getDataDefault(buffer);
    }
}

void tgAppDef::getVarData(const tgObject* object, unsigned char* buffer) const
{
    const Place p = findPlace(this, object, tgcVarDataAppDefKind);
    if (!p.col) {
        getVarDataDefault(buffer);
        return;
    }
    const tgByteString v = as<tgSparseVarArrayTbl<unsigned char>>(p.col)->get(p.row);
    if (v.length && v.bytes)
        std::memcpy(buffer, v.bytes, v.length);
}

unsigned tgAppDef::getVarDataSize(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcVarDataAppDefKind);
    if (!p.col)
        return getVarDataSizeDefault();
    const tgByteString v = as<tgSparseVarArrayTbl<unsigned char>>(p.col)->get(p.row);
    return v.bytes ? v.length : 0;
}

long tgAppDef::getTime(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcTimeAppDefKind);
    return p.col ? static_cast<long>(as<tgSparseVarTbl<unsigned long long>>(p.col)->get(p.row)) : getTimeDefault();
}

double tgAppDef::getDouble(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcDoubleAppDefKind);
    return p.col ? as<tgSparseVarTbl<double>>(p.col)->get(p.row) : getDoubleDefault();
}

void* tgAppDef::getVoid(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcVoidPointerAppDefKind);
    if (!p.col)
        return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(as<tgSparseVarTbl<unsigned long long>>(p.col)->get(p.row)));
}

int tgAppDef::getBoolean(const tgObject* object) const
{
    const Place p = findPlace(this, object, tgcBooleanAppDefKind);
    return p.col ? as<tgSparseBitTbl>(p.col)->get(p.row) : getBooleanDefault();
}

// ---------------------------------------------------------------- destroy

void tgAppDef::destroy(tgObject* object)
{
    tgDataTbl* tbl = checkChange(this, object, getKind());
    tgAppDataTbl* a = tbl->getAppDataTbl();
    tgSparseMemTbl* col = a ? a->getMemTbl(getRow()) : nullptr;
    if (!col)
        return;
    const tgUInt4 row = object->getIndex();
    if (isUndoable()) {
        col->saveUndo(row, 2);
        tgAppDefObserverMgrPvt::notifyPreModify(object, this);
        if (col->isPersistent()) {
            tbl->preAppDataModify(row);
            col->destroy(row);
            tbl->postAppDataModify(row);
        } else {
            col->destroy(row);
        }
    } else {
        tgAppDefObserverMgrPvt::notifyPreModify(object, this);
        col->destroy(row);
    }
    tgAppDefObserverMgrPvt::notifyPostModify(object, this);
}

}  // namespace Tesselgrid_4
