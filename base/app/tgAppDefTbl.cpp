#include "tgAppDefTbl.h"

#include <cstring>
#include <vector>

#include "tgAppDef.h"
#include "tgAppDefObserver.h"
#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgBaseObservers.h"
#include "tgBitMemTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgObjectPage.h"
#include "tgObserverDispatcher.h"
#include "tgSession.h"
#include "tgSparseDataTbl.h"
#include "tgSparseIndexTbl.h"
#include "tgString.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt4 kindOfDouble = tgcDoubleAppDefKind;

tgUInt8 align8(tgUInt8 n) { return (n + 7) & ~tgUInt8(7); }

// Width of the name reference in a definition record: 8 bytes when the
// database records huge string data, else 4.
tgUInt4 refWidth(tgDatabase* db)
{
    tgFeatureDBTbl* f = tgFeatureDBTbl::get(db);
    return f && f->find(tgcHugeStringNameDataInRev5FeatureID) != tgNullIndex ? 8 : 4;
}

template <class T>
T fromBits4(tgUInt4 b)
{
    T v;
    std::memcpy(&v, &b, 4);
    return v;
}
template <class T>
tgUInt4 toBits4(T v)
{
    tgUInt4 b;
    std::memcpy(&b, &v, 4);
    return b;
}

// The end of the record area being read, set by readAppDef: counts and
// texts read from the file must stay within it.
thread_local tgUInt8 s_readEnd = ~tgUInt8(0);
thread_local tgDatabase* s_readDB = nullptr;

void checkAvail(const tgLongMapMemoryLoc& loc, tgUInt8 n)
{
    if (loc.offset > s_readEnd || n > s_readEnd - loc.offset) {
        if (s_readDB)
            s_readDB->throwCorruptedDBError("");
        throw tgError(tgcCorruptedBaseTbl);
    }
}

// ---------------------------------------------------------------- numbers

// Integer (int), float, time (long in, unsigned 32-bit stored) and double
// defaults: one value column.
template <class T, class In, tgUInt4 K>
class NumberDefTbl : public tgAppDefSubTbl {
public:
    NumberDefTbl() : tgAppDefSubTbl(K) { addMemTbl(values, 768, tgColumn::stored); }

    T get(tgUInt4 row) const
    {
        tgUInt4 s = getSubRow(row);
        return s == tgNullIndex ? T() : values[s];
    }
    void setDefault(tgUInt4 row, tgUInt4, const void* v) override
    {
        tgUInt4 s = newSubRow(row);
        values[s] = v ? static_cast<T>(*static_cast<const In*>(v)) : T();
    }
    bool equalsDefault(tgUInt4 row, tgUInt4, const void* v) const override
    {
        if (!v)
            return false;
        const In given = *static_cast<const In*>(v);
        if constexpr (K == tgcTimeAppDefKind)
            return static_cast<long>(static_cast<tgUInt8>(get(row))) == given;
        else
            return get(row) == static_cast<T>(given);
    }
    tgUInt4 calcDefaultSize(tgUInt4) override { return sizeof(T); }
    void writeDefault(tgUInt4 row, tgLongMapMemoryLoc& loc) override
    {
        if constexpr (sizeof(T) == 8) {
            loc.align(8);
            tgUInt8 b;
            T v = get(row);
            std::memcpy(&b, &v, 8);
            loc.writeUInt8(b);
        } else {
            loc.writeUInt4(toBits4(get(row)));
        }
    }
    void skipDefault(tgLongMapMemoryLoc& loc) override
    {
        if constexpr (sizeof(T) == 8)
            loc.align(8);
        checkAvail(loc, sizeof(T));
        loc.offset += sizeof(T);
    }
    int readDefault(tgUInt4 row, tgUInt4 existingKind, tgLongMapMemoryLoc& loc) override
    {
        T v;
        if constexpr (sizeof(T) == 8) {
            loc.align(8);
            checkAvail(loc, 8);
            tgUInt8 b = loc.readUInt8();
            std::memcpy(&v, &b, 8);
        } else {
            checkAvail(loc, 4);
            v = fromBits4<T>(loc.readUInt4());
        }
        if (getSubRow(row) == tgNullIndex) {
            values[newSubRow(row)] = v;
            return 1;
        }
        return existingKind == K && get(row) == v;
    }

private:
    tgVarMemTbl<T> values;
};

// ---------------------------------------------------------------- boolean

class BooleanDefTbl : public tgAppDefSubTbl {
public:
    BooleanDefTbl() : tgAppDefSubTbl(tgcBooleanAppDefKind) { addMemTbl(bits, 768, tgColumn::stored); }

    int get(tgUInt4 row) const
    {
        tgUInt4 s = getSubRow(row);
        return s != tgNullIndex && s / 8 < bits.getLength() && bits.get(s) ? 1 : 0;
    }
    void setDefault(tgUInt4 row, tgUInt4, const void* v) override
    {
        tgUInt4 s = newSubRow(row);
        bits.set(s, v && *static_cast<const int*>(v) != 0);
    }
    // Compared as 32-bit integers: only 0 and 1 can equal the stored bit.
    bool equalsDefault(tgUInt4 row, tgUInt4, const void* v) const override
    {
        return v && *static_cast<const int*>(v) == get(row);
    }
    tgUInt4 calcDefaultSize(tgUInt4) override { return 4; }
    void writeDefault(tgUInt4 row, tgLongMapMemoryLoc& loc) override { loc.writeUInt4(get(row)); }
    void skipDefault(tgLongMapMemoryLoc& loc) override
    {
        checkAvail(loc, 4);
        loc.offset += 4;
    }
    int readDefault(tgUInt4 row, tgUInt4 existingKind, tgLongMapMemoryLoc& loc) override
    {
        checkAvail(loc, 4);
        const tgUInt4 v = loc.readUInt4();
        if (getSubRow(row) == tgNullIndex) {
            bits.set(newSubRow(row), v != 0);
            return 1;
        }
        return existingKind == tgcBooleanAppDefKind && v == tgUInt4(get(row));
    }

private:
    tgBitMemTbl bits;
};

// ---------------------------------------------------------------- string

class StringDefTbl : public tgAppDefSubTbl {
public:
    explicit StringDefTbl(tgSessionData* session)
        : tgAppDefSubTbl(tgcStringAppDefKind, &refs, 1), refs(session)
    {
        refs.setStringTbl(session->createStringTbl());
        addMemTbl(refs, 768, tgColumn::stored);
    }

    tgUInt8 getRef(tgUInt4 row) const
    {
        tgUInt4 s = getSubRow(row);
        return s == tgNullIndex ? tgNullIndex8 : refs.get(s);
    }
    const char* getText(tgUInt4 row) const
    {
        tgUInt8 r = getRef(row);
        return r == tgNullIndex8 ? "" : refs.getStringTbl()->getText(r);
    }
    void setDefault(tgUInt4 row, tgUInt4, const void* v) override
    {
        const tgUInt8 ref = refs.getStringTbl()->add(v ? static_cast<const tgString*>(v)->getData() : "");
        refs.set(newSubRow(row), ref);
    }
    bool equalsDefault(tgUInt4 row, tgUInt4, const void* v) const override
    {
        return v && std::strcmp(getText(row), static_cast<const tgString*>(v)->getData()) == 0;
    }
    tgUInt4 calcDefaultSize(tgUInt4 row) override
    {
        return static_cast<tgUInt4>((std::strlen(getText(row)) + 8) & ~size_t(3));
    }
    void writeDefault(tgUInt4 row, tgLongMapMemoryLoc& loc) override
    {
        const char* text = getText(row);
        const tgUInt8 n = std::strlen(text) + 1;
        std::memcpy(loc.ensureWrite(n), text, n);
        loc.offset += align8(n);
    }
    void skipDefault(tgLongMapMemoryLoc& loc) override { readText(loc); }
    int readDefault(tgUInt4 row, tgUInt4 existingKind, tgLongMapMemoryLoc& loc) override
    {
        const std::string text = readText(loc);
        if (getSubRow(row) == tgNullIndex) {
            refs.set(newSubRow(row), refs.getStringTbl()->add(text.c_str()));
            return 1;
        }
        return existingKind == tgcStringAppDefKind && text == getText(row);
    }

private:
    // The text up to its NUL (across mapped windows); the field is the text
    // with its NUL rounded up to 8 bytes.
    static std::string readText(tgLongMapMemoryLoc& loc)
    {
        std::string text;
        for (;;) {
            checkAvail(loc, 1);
            const char c = static_cast<char>(loc.readUInt1());
            if (!c)
                break;
            text.push_back(c);
        }
        loc.offset += align8(text.size() + 1) - (text.size() + 1);
        return text;
    }

    tgInternalStringMemTbl refs;
};

// ------------------------------------------------------------ byte defaults

// Fixed-size data (kind 5) and variable-size data (kind 6): a count and the
// bytes. Every row keeps its own byte run.
class BytesDefTbl : public tgAppDefSubTbl {
public:
    explicit BytesDefTbl(tgUInt4 kind) : tgAppDefSubTbl(kind) { addMemTbl(sizes, 768, tgColumn::stored); }

    tgUInt4 getSize(tgUInt4 row) const
    {
        tgUInt4 s = getSubRow(row);
        return s == tgNullIndex ? 0 : sizes[s];
    }
    const tgUInt1* getBytes(tgUInt4 row) const
    {
        tgUInt4 s = getSubRow(row);
        return s == tgNullIndex || s >= bytes.size() || bytes[s].empty() ? nullptr : bytes[s].data();
    }
    void setDefault(tgUInt4 row, tgUInt4 dataSize, const void* v) override
    {
        store(newSubRow(row), v ? dataSize : 0, static_cast<const tgUInt1*>(v));
    }
    bool equalsDefault(tgUInt4 row, tgUInt4 dataSize, const void* v) const override
    {
        if (getSize(row) != dataSize)
            return false;
        return dataSize == 0 || (v && std::memcmp(getBytes(row), v, dataSize) == 0);
    }
    tgUInt4 calcDefaultSize(tgUInt4 row) override { return (getSize(row) + 8) & ~tgUInt4(3); }
    void writeDefault(tgUInt4 row, tgLongMapMemoryLoc& loc) override
    {
        const tgUInt4 n = getSize(row);
        loc.writeUInt4(n);
        if (n)
            std::memcpy(loc.ensureWrite(n), getBytes(row), n);
        loc.offset += (tgUInt8(n) + 3) & ~tgUInt8(3);
    }
    void skipDefault(tgLongMapMemoryLoc& loc) override { readBytes(loc); }
    int readDefault(tgUInt4 row, tgUInt4 existingKind, tgLongMapMemoryLoc& loc) override
    {
        const std::vector<tgUInt1> read = readBytes(loc);
        const tgUInt4 n = static_cast<tgUInt4>(read.size());
        if (getSubRow(row) == tgNullIndex) {
            store(newSubRow(row), n, read.data());
            return 1;
        }
        return existingKind == kind && getSize(row) == n && (n == 0 || std::memcmp(getBytes(row), read.data(), n) == 0);
    }
    tgUInt8 calcVMSize() const override
    {
        tgUInt8 n = tgAppDefSubTbl::calcVMSize() + bytes.capacity() * sizeof(bytes[0]);
        for (const auto& b : bytes)
            n += b.capacity();
        return n;
    }

private:
    // The count is bounded by the bytes left in the record area.
    static std::vector<tgUInt1> readBytes(tgLongMapMemoryLoc& loc)
    {
        checkAvail(loc, 4);
        const tgUInt4 n = loc.readUInt4();
        checkAvail(loc, n);
        std::vector<tgUInt1> read(n);
        if (n)
            std::memcpy(read.data(), loc.ensureRead(n), n);
        loc.offset += (tgUInt8(n) + 3) & ~tgUInt8(3);
        return read;
    }
    void store(tgUInt4 s, tgUInt4 n, const tgUInt1* v)
    {
        sizes[s] = n;
        if (bytes.size() <= s)
            bytes.resize(s + 1);
        bytes[s].assign(v, v + (v ? n : 0));
        if (!v)
            bytes[s].assign(n, 0);
    }

    tgVarMemTbl<tgUInt4> sizes;
    std::vector<std::vector<tgUInt1>> bytes;
};

typedef NumberDefTbl<tgInt4, int, tgcIntAppDefKind> IntDefTbl;
typedef NumberDefTbl<float, float, tgcFloatAppDefKind> FloatDefTbl;
typedef NumberDefTbl<tgUInt4, long, tgcTimeAppDefKind> TimeDefTbl;
typedef NumberDefTbl<double, double, tgcDoubleAppDefKind> DoubleDefTbl;

// The per-definition observer list heads (a pointer per definition row).
class ObserverHeads : public tgSparseLongIndexBaseMemTbl {
public:
    ObserverHeads() : tgSparseLongIndexBaseMemTbl(0) {}
    void set(tgUInt4 object, tgUInt8 value) override { storeValue(object, value); }
};

}  // namespace

// The sparse table of the definition table: per definition row, the head of
// its observer list.
class tgAppDefSparseTbl : public tgSparseDataTbl {
public:
    explicit tgAppDefSparseTbl(tgDataTbl* owner) : tgSparseDataTbl(owner, 1) { addMemTbl(heads, 512, 1, false); }
    ObserverHeads heads;
};

// ================================================================ sub-tables

tgAppDefSubTbl::tgAppDefSubTbl(tgUInt4 kind)
    : tgSubDataTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), 4, 768 + kind), kind(kind)
{
}

tgAppDefSubTbl::tgAppDefSubTbl(tgUInt4 kind, tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls)
    : tgSubDataTbl(freeList, numMemTbls + 1, 768 + kind), kind(kind)
{
}

int tgAppDefSubTbl::readDefault(tgUInt4, tgUInt4, tgLongMapMemoryLoc&) { return 1; }
void tgAppDefSubTbl::skipDefault(tgLongMapMemoryLoc&) {}
void tgAppDefSubTbl::writeDefault(tgUInt4, tgLongMapMemoryLoc&) {}
tgUInt4 tgAppDefSubTbl::calcDefaultSize(tgUInt4) { return 0; }
void tgAppDefSubTbl::setDefault(tgUInt4, tgUInt4, const void*) {}
bool tgAppDefSubTbl::equalsDefault(tgUInt4, tgUInt4, const void* v) const { return v == nullptr; }

tgAppDefTbl* tgAppDefSubTbl::getAppDefTbl() const { return static_cast<tgAppDefTbl*>(getOwner()); }

tgUInt4 tgAppDefSubTbl::getSubRow(tgUInt4 row) const
{
    const tgAppDefTbl* t = getAppDefTbl();
    return row < t->getNumUsed() ? t->getSubIndexMemTbl().get(row) : tgNullIndex;
}

tgUInt4 tgAppDefSubTbl::newSubRow(tgUInt4 row)
{
    tgUInt4 s = alloc();
    getAppDefTbl()->getSubIndexMemTbl().set(row, s);
    return s;
}

// ================================================================ look-up index

tgAppDefHashTbl::tgAppDefHashTbl(const tgAppDefTbl& tbl) : tgHashTbl(32), tbl(tbl) {}

tgAppDefHashTbl::~tgAppDefHashTbl() {}

namespace {

void hashKey(tgUInt8 name, tgUInt8 dbType, tgUInt8 dataType, tgUInt4& bucket, tgUInt4& step, tgUInt4 size)
{
    tgUInt4 h1, h2;
    tgBaseHashTbl::hashBytes((dbType << 59) | (dataType << 50) | name, 8, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, size, bucket, step);
}

}  // namespace

void tgAppDefHashTbl::hash(tgUInt4 row, tgUInt4& bucket, tgUInt4& step) const
{
    hashKey(tbl.getNameRef(row), tbl.getDBType(row), tbl.getDataTypeCol(row), bucket, step, getSize());
}

bool tgAppDefHashTbl::compare(tgUInt4 row, const void* key) const
{
    const Key& k = *static_cast<const Key*>(key);
    if (tbl.getNameRef(row) != k.name || tbl.getDBType(row) != k.dbType)
        return false;
    if (tbl.isBound(row))
        return k.dataType == tgAppDefTbl::appObjectDataType && k.appObjectDefRow == tbl.getDataTypeCol(row);
    return tbl.getDataTypeCol(row) == k.dataType && k.appObjectDefRow == tgNullIndex;
}

tgUInt4 tgAppDefHashTbl::find(tgUInt8 name, tgUInt4 dbType, tgUInt4 dataType, tgUInt4 appObjectDefRow) const
{
    const Key key = {name, dbType, dataType, appObjectDefRow};
    // A bound row hashes with its application object definition row in
    // place of the data type.
    const tgUInt8 hashed = dataType == tgAppDefTbl::appObjectDataType ? appObjectDefRow : dataType;
    tgUInt4 bucket, step;
    hashKey(name, dbType, hashed, bucket, step, getSize());
    return lookup(bucket, step, &key);
}

// ================================================================ table

tgAppDefTbl::tgAppDefTbl(tgSessionData* session)
    : tgDataTbl(session, sessionSlot, tgType(tgcAppIntDefType), tocID, &nameCol, 6, tgDomain(tgcNoDomain), 1,
                tgcNumAppDefKinds),
      nameCol(session), databaseCounter(0), hashTbl(nullptr)
{
    nameCol.setStringTbl(session->createStringTbl());
    addMemTbl(nameCol, 768, tgColumn::stored);
    addMemTbl(dbTypeCol, 769, tgColumn::stored);
    addMemTbl(dataTypeCol, 770, tgColumn::stored);
    addMemTbl(mapIndexCol, 771, tgColumn::stored);
    addMemTbl(kindWordCol, 772, tgColumn::stored);
    addMemTbl(defFlagsCol, 773, tgColumn::stored);
    dataTypeCounters.assign(1024, 0);
}

tgAppDefTbl::~tgAppDefTbl() { delete hashTbl; }

tgAppDefTbl* tgAppDefTbl::get()
{
    return static_cast<tgAppDefTbl*>(tgSessionData::get()->createDataTbl(sessionSlot, sessionSlot));
}

tgAppDefTbl* tgAppDefTbl::find()
{
    tgSessionData* s = tgSessionData::sData;
    return s ? static_cast<tgAppDefTbl*>(s->getDataTbl(sessionSlot)) : nullptr;
}

tgUInt4 tgAppDefTbl::takeMapIndex(tgUInt4 dataType, tgUInt4 appObjectDefRow)
{
    std::vector<tgUInt4>* counters = &dataTypeCounters;
    tgUInt4 at = dataType;
    if (dataType == appObjectDataType) {
        counters = &appObjectDefCounters;
        at = appObjectDefRow;
    } else if (dataType == databaseDataType) {
        return databaseCounter++;
    }
    if (counters->size() <= at)
        counters->resize(tgUInt8(at) + 1, 0);
    return (*counters)[at]++;
}

tgUInt4 tgAppDefTbl::create(tgUInt4 kind, const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                            tgUInt4 appObjectDefRow, int persistent, int undoable)
{
    // A bound definition needs its application object definition: a row of
    // none would index the counters out of bounds.
    if (dataType == appObjectDataType) {
        tgAppObjectDefTbl* defs = tgAppObjectDefTbl::findTbl();
        if (appObjectDefRow == tgNullIndex || !defs || !defs->isLive(appObjectDefRow))
            throw tgError(tgcInvalidAppObjectDef, "invalid Tesselgrid");
    }
    const tgUInt4 row = alloc();
    nameCol.set(row, nameCol.getStringTbl()->add(name));
    dbTypeCol.set(row, dbType);
    tgUInt4 word = ((static_cast<tgUInt4>(static_cast<tgDomainEnum>(domain)) << domainShift) & domainMask) | (kind & kindMask);
    if (tgObjectPageTbl* pt = findObjectPageTbl(0))
        setSlotBytes(row, static_cast<tgUInt1>(tgcAppIntDefType + kind - pt->getTypeBase()));
    if (dataType == appObjectDataType) {
        word |= boundBit;
        dataTypeCol.set(row, appObjectDefRow);
    } else {
        dataTypeCol.set(row, dataType);
    }
    mapIndexCol.set(row, takeMapIndex(dataType, appObjectDefRow));
    kindWordCol.set(row, word);
    defFlagsCol[row] = static_cast<tgUInt1>((persistent ? persistentFlag : 0) | (undoable ? undoableFlag : 0));
    getSubIndexMemTbl().set(row, tgNullIndex);
    postCreate(row, 0);
    if (hashTbl)
        hashTbl->add(row);
    return row;
}

tgUInt4 tgAppDefTbl::create(tgUInt4 kind, const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                            tgUInt4 appObjectDefRow, int persistent, int undoable, tgUInt4 dataSize,
                            const void* defaultValue)
{
    tgAppDefSubTbl* sub = getAppDefSubTbl(kind);
    if (kind == tgcVoidPointerAppDefKind)
        persistent = 0;
    const tgUInt4 row = create(kind, name, dbType, dataType, domain, appObjectDefRow, persistent, undoable);
    sub->setDefault(row, dataSize, defaultValue);
    return row;
}

tgUInt4 tgAppDefTbl::find(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgUInt4 appObjectDefRow) const
{
    const tgUInt8 ref = nameCol.getStringTbl()->find(name);
    if (ref == tgNullIndex8)
        return tgNullIndex;
    if (!hashTbl)
        const_cast<tgAppDefTbl*>(this)->initHashTbl();
    return hashTbl->find(ref, dbType, dataType, appObjectDefRow);
}

void tgAppDefTbl::getName(tgUInt4 row, tgString& name) const
{
    name = nameCol.getStringTbl()->getText(nameCol.get(row));
}

bool tgAppDefTbl::checkDataTbl(tgUInt4 row, const tgDataTbl* t) const
{
    const tgUInt4 dt = tgDatabase::isDatabaseTbl(t) ? databaseDataType : t->getDataType();
    const tgAppObjectTbl* at = dt == appObjectDataType ? dynamic_cast<const tgAppObjectTbl*>(t) : nullptr;
    const tgUInt4 tblDef = at ? at->getDefIndex() : tgNullIndex;
    if (isBound(row))
        return dt == appObjectDataType && tblDef != tgNullIndex && getDataTypeCol(row) == tblDef;
    return dt == getDataTypeCol(row) && (dt != appObjectDataType || tblDef == tgNullIndex);
}

// ---------------------------------------------------------------- defaults

namespace {

template <class S>
S* subOf(tgAppDefTbl* t, tgUInt4 kind)
{
    return static_cast<S*>(t->getAppDefSubTbl(kind));
}

}  // namespace

tgInt4 tgAppDefTbl::getIntDefault(tgUInt4 row) { return subOf<IntDefTbl>(this, tgcIntAppDefKind)->get(row); }
float tgAppDefTbl::getFloatDefault(tgUInt4 row) { return subOf<FloatDefTbl>(this, tgcFloatAppDefKind)->get(row); }
tgUInt4 tgAppDefTbl::getTimeDefault(tgUInt4 row) { return subOf<TimeDefTbl>(this, tgcTimeAppDefKind)->get(row); }
double tgAppDefTbl::getDoubleDefault(tgUInt4 row) { return subOf<DoubleDefTbl>(this, tgcDoubleAppDefKind)->get(row); }
int tgAppDefTbl::getBooleanDefault(tgUInt4 row) { return subOf<BooleanDefTbl>(this, tgcBooleanAppDefKind)->get(row); }

void tgAppDefTbl::getStringDefault(tgUInt4 row, tgString& text)
{
    text = subOf<StringDefTbl>(this, tgcStringAppDefKind)->getText(row);
}

tgUInt8 tgAppDefTbl::getStringDefaultRef(tgUInt4 row)
{
    return subOf<StringDefTbl>(this, tgcStringAppDefKind)->getRef(row);
}

tgUInt4 tgAppDefTbl::getDataSize(tgUInt4 row) { return subOf<BytesDefTbl>(this, tgcDataAppDefKind)->getSize(row); }
const tgUInt1* tgAppDefTbl::getDataDefault(tgUInt4 row)
{
    return subOf<BytesDefTbl>(this, tgcDataAppDefKind)->getBytes(row);
}
tgUInt4 tgAppDefTbl::getVarDataSize(tgUInt4 row)
{
    return subOf<BytesDefTbl>(this, tgcVarDataAppDefKind)->getSize(row);
}
const tgUInt1* tgAppDefTbl::getVarDataDefault(tgUInt4 row)
{
    return subOf<BytesDefTbl>(this, tgcVarDataAppDefKind)->getBytes(row);
}

bool tgAppDefTbl::equalsDefault(tgUInt4 row, tgUInt4 dataSize, const void* defaultValue)
{
    return getAppDefSubTbl(getKind(row))->equalsDefault(row, dataSize, defaultValue);
}

// ---------------------------------------------------------------- sub-tables

tgAppDefSubTbl* tgAppDefTbl::getAppDefSubTbl(tgUInt4 kind)
{
    if (kind >= tgcNumAppDefKinds)
        throw tgError(tgcInvalidAppDef, "invalid Tesselgrid");
    if (!getSubTbl(kind))
        makeSubTbl(kind);
    return static_cast<tgAppDefSubTbl*>(getSubTbl(kind));
}

void tgAppDefTbl::makeSubTbl(tgUInt4 kind)
{
    tgSessionData* session = tgSessionData::get();
    tgAppDefSubTbl* t;
    switch (kind) {
        case tgcIntAppDefKind: t = new IntDefTbl; break;
        case tgcFloatAppDefKind: t = new FloatDefTbl; break;
        case tgcStringAppDefKind: t = new StringDefTbl(session); break;
        case tgcDataAppDefKind:
        case tgcVarDataAppDefKind: t = new BytesDefTbl(kind); break;
        case tgcTimeAppDefKind: t = new TimeDefTbl; break;
        case tgcDoubleAppDefKind: t = new DoubleDefTbl; break;
        case tgcBooleanAppDefKind: t = new BooleanDefTbl; break;
        default: t = new tgAppDefSubTbl(kind); break;
    }
    t->initTbl(this, kind);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
}

tgSparseDataTbl* tgAppDefTbl::allocSparseDataTbl()
{
    tgSparseDataTbl* t = new tgAppDefSparseTbl(this);
    if (tgSessionData::get() && tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

tgSparseDataTbl* tgAppDefTbl::getAppDefSparseTbl(int create)
{
    if (!getSparseDataTbl() && create)
        createSparseDataTbl();
    return getSparseDataTbl();
}

tgUInt8 tgAppDefTbl::getObserverHead(tgUInt4 row) const
{
    const tgAppDefSparseTbl* t = static_cast<const tgAppDefSparseTbl*>(getSparseDataTbl());
    return t ? t->heads.get(row) : 0;
}

void tgAppDefTbl::setObserverHead(tgUInt4 row, tgUInt8 head)
{
    tgAppDefSparseTbl* t = static_cast<tgAppDefSparseTbl*>(getAppDefSparseTbl(head != 0));
    if (t)
        t->heads.set(row, head);
}

// ---------------------------------------------------------------- dynamic data

void tgAppDefTbl::initHashTbl()
{
    if (hashTbl)
        return;
    hashTbl = new tgAppDefHashTbl(*this);
    for (tgUInt4 r = 0; r < numUsed; r++)
        if (!isDeleted(r))
            hashTbl->add(r);
}

void tgAppDefTbl::initDynamicData()
{
    tgDataTbl::initDynamicData();
    if (!hashTbl)
        initHashTbl();
}

void tgAppDefTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    for (tgUInt4 r = 0; r < numUsed; r++)
        if (!isDeleted(r))
            pageTbl->setSlot(r, static_cast<tgUInt1>(tgcAppIntDefType + getKind(r) - pageTbl->getTypeBase()));
}

tgUInt8 tgAppDefTbl::calcVMSize() const
{
    return tgDataTbl::calcVMSize() + (dataTypeCounters.capacity() + appObjectDefCounters.capacity()) * 4 +
           (hashTbl ? hashTbl->calcVMSize() : 0) + sizeof(*this) - sizeof(tgDataTbl);
}

// ---------------------------------------------------------------- records

tgUInt4 tgAppDefTbl::calcDiskSizeAppDef(tgUInt4 row)
{
    // The largest reference width, the four words, the default, and for a
    // double the padding that moves it to a multiple of 8.
    const tgUInt4 kind = getKind(row);
    return 8 + 16 + getAppDefSubTbl(kind)->calcDefaultSize(row) + (kind == kindOfDouble ? 4 : 0);
}

void tgAppDefTbl::writeAppDef(tgUInt4 row, tgDatabase* db, tgLongMapMemoryLoc& loc)
{
    tgString name;
    getName(row, name);
    tgStringTbl* strings = db->createStringTbl();
    tgUInt8 ref = strings->find(name);
    if (ref == tgNullIndex8)
        ref = strings->add(name);
    tgUInt4 dataType = getDataTypeCol(row);
    if (isBound(row)) {
        tgAppObjectDefMap* m = db->createAppObjectDefMap();
        dataType = dataType < m->getCount() ? m->getDataTblIndex(dataType) : tgNullIndex;
    }
    if (refWidth(db) == 8)
        loc.writeUInt8(ref);
    else
        loc.writeUInt4(static_cast<tgUInt4>(ref));
    loc.writeUInt4(getDBType(row));
    loc.writeUInt4(dataType);
    loc.writeUInt4(getKindWord(row));
    loc.writeUInt4(getDefFlags(row));
    getAppDefSubTbl(getKind(row))->writeDefault(row, loc);
}

tgUInt4 tgAppDefTbl::readAppDef(tgDatabase* db, tgLongMapMemoryLoc& loc, tgUInt8 end)
{
    struct Limit {
        tgUInt8 savedEnd;
        tgDatabase* savedDB;
        Limit(tgDatabase* db, tgUInt8 end) : savedEnd(s_readEnd), savedDB(s_readDB)
        {
            s_readEnd = end;
            s_readDB = db;
        }
        ~Limit()
        {
            s_readEnd = savedEnd;
            s_readDB = savedDB;
        }
    } limit(db, end);

    const tgUInt4 r = refWidth(db);
    checkAvail(loc, r + 16);
    const tgUInt8 ref = r == 8 ? loc.readUInt8() : loc.readUInt4();
    const tgUInt4 dbType = loc.readUInt4();
    tgUInt4 dataType = loc.readUInt4();
    const tgUInt4 word = loc.readUInt4();
    loc.readUInt4();  // the flags: the session's definition keeps its own
    // A database opened on demand reads its string table now.
    tgStringTbl* strings = db->createStringTbl();
    if (!strings->validateRef(ref))
        throw tgError(tgcInvalidStringIndex);
    const tgString name(strings->getText(ref));
    const tgUInt4 kind = word & kindMask;
    if (kind >= tgcNumAppDefKinds)
        db->throwCorruptedDBError("");
    const tgDomain domain(static_cast<tgDomainEnum>((word & domainMask) >> domainShift));
    tgUInt4 appObjectDefRow = tgNullIndex;
    if (word & boundBit) {
        const tgDataTblMap& map = db->getDataTblMap();
        if (map.getTranslation() && dataType < map.getTranslationSize())
            dataType = map.getTranslation()[dataType];
        tgAppObjectDefMap* m = db->createAppObjectDefMap();
        appObjectDefRow = dataType == tgNullIndex ? tgNullIndex : m->findDefIndex(dataType);
        dataType = appObjectDataType;
    }
    tgAppDefSubTbl* sub = getAppDefSubTbl(kind);
    tgUInt4 row = tgNullIndex;
    if (dataType != appObjectDataType || appObjectDefRow != tgNullIndex) {
        row = find(name, dbType, dataType, appObjectDefRow);
        if (row == tgNullIndex)
            row = create(kind, name, dbType, dataType, domain, appObjectDefRow, 1, 1);
    }
    if (row == tgNullIndex) {
        // A bound record whose application object definition this database
        // does not name has nothing to bind to: its default is passed over
        // and its values are skipped.
        sub->skipDefault(loc);
        return tgNullIndex;
    }
    // A record of another kind never matches, also where a pointer kind
    // (which keeps no default) is involved: its values would be read as
    // values of the wrong kind.
    int same = 0;
    if (getKind(row) == kind)
        same = sub->readDefault(row, kind, loc);
    else
        sub->skipDefault(loc);
    if (getDefDomain(row) == domain && isPersistent(row) && same)
        return row;
    const tgType type(static_cast<tgTypeEnum>(tgcAppIntDefType + kind));
    if (tgObserverDispatcher<tgAppDef>* d = tgObserverDispatcher<tgAppDef>::ptr())
        d->dispatchOnConflictObservers(name, type);
    if (!tgConflictObserver<tgAppDef, 0u>::notifyConflictObservers(name, type))
        return tgNullIndex;
    tgString dbName;
    db->getDatabaseName(dbName);
    throw tgError(tgcAppDefConflict, (const char*)dbName);
}

}  // namespace Tesselgrid_4
