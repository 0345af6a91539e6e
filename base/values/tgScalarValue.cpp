#include "tgScalarValue.h"

#include "tgDatabase.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgUInt8RangeMemTbl.h"
#include "tgUndoStack.h"
#include "tgValueTbl.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

namespace {

// ---------------------------------------------------------------- columns

// One fixed-size column under 768.
template <class T>
struct OneColumn {
    explicit OneColumn(tgDatabase*) {}
    void add(tgBaseTbl& t) { t.addMemTbl(col, 768, tgColumn::stored); }
    T get(tgUInt4 r) const { return col[r]; }
    void set(tgUInt4 r, const T& v) { col[r] = v; }
    tgVarMemTbl<T> col;
};

// First and second integer under 768 and 769.
struct DualColumns {
    explicit DualColumns(tgDatabase*) {}
    void add(tgBaseTbl& t)
    {
        t.addMemTbl(first, 768, tgColumn::stored);
        t.addMemTbl(second, 769, tgColumn::stored);
    }
    tgDualInt get(tgUInt4 r) const
    {
        tgDualInt d;
        d.first = first[r];
        d.second = second[r];
        return d;
    }
    void set(tgUInt4 r, const tgDualInt& v)
    {
        first[r] = v.first;
        second[r] = v.second;
    }
    tgVarMemTbl<tgInt4> first;
    tgVarMemTbl<tgInt4> second;
};

// The current unsigned 64-bit range column under 769.
struct UInt8RangeColumn {
    explicit UInt8RangeColumn(tgDatabase*) {}
    void add(tgBaseTbl& t) { t.addMemTbl(col, tgUInt8RangeMemTbl::currentFormId, tgColumn::stored); }
    tgUInt8Range get(tgUInt4 r) const { return col[r]; }
    void set(tgUInt4 r, const tgUInt8Range& v) { col[r] = v; }
    tgUInt8RangeMemTbl col;
};

// String-table references under 768.
struct StringColumn {
    explicit StringColumn(tgDatabase* db) : col(db) { col.setStringTbl(db->createStringTbl()); }
    void add(tgBaseTbl& t) { t.addMemTbl(col, 768, tgColumn::stored); }
    tgUInt8 get(tgUInt4 r) const { return col.get(r); }
    void set(tgUInt4 r, tgUInt8 v) { col.set(r, v); }
    tgInternalStringMemTbl col;
};

// ---------------------------------------------------------------- kinds

// What every kind tells: its content type C, its columns, its subtype and
// object type, equality, copying into another database and its undo payload.
template <class T, tgValueSubTypeEnum S, tgUInt4 Type>
struct PlainKind {
    typedef T C;
    typedef OneColumn<T> Columns;
    static constexpr tgValueSubTypeEnum subtype = S;
    static constexpr tgUInt4 objectType = Type;
    static bool equal(const C& a, tgDatabase*, const C& b, tgDatabase*) { return a == b; }
    static C copyValue(const C& v, tgDatabase*, tgDatabase*) { return v; }
    static void save(tgUndoData* d, const C& v, tgUInt4)
    {
        if constexpr (sizeof(T) == 8)
            d->addUInt8(static_cast<tgUInt8>(v));
        else {
            tgUInt4 w;
            static_assert(sizeof(T) == 4, "32-bit payload");
            std::memcpy(&w, &v, 4);
            d->addUInt4(w);
        }
    }
    static C restore(tgUndoStack* s, tgUInt4, const C&)
    {
        if constexpr (sizeof(T) == 8)
            return static_cast<C>(s->readUInt8());
        else {
            const tgUInt4 w = s->readUInt4();
            C v;
            std::memcpy(&v, &w, 4);
            return v;
        }
    }
};

typedef PlainKind<tgInt4, tgcBooleanValueSubType, 218> BooleanKind;
typedef PlainKind<tgInt4, tgcIntValueSubType, 219> IntKind;
typedef PlainKind<float, tgcFltValueSubType, 220> FltKind;
typedef PlainKind<tgUInt8, tgcUInt8ValueSubType, 264> UInt8Kind;

struct DualIntKind {
    typedef tgDualInt C;
    typedef DualColumns Columns;
    static constexpr tgValueSubTypeEnum subtype = tgcDualIntValueSubType;
    static constexpr tgUInt4 objectType = 228;
    static bool equal(const C& a, tgDatabase*, const C& b, tgDatabase*) { return a == b; }
    static C copyValue(const C& v, tgDatabase*, tgDatabase*) { return v; }
    // Destroy: both; modification 2: the first; 3: the second.
    static void save(tgUndoData* d, const C& v, tgUInt4 code)
    {
        if (code != tgcSetSecondValueModType)
            d->addUInt4(static_cast<tgUInt4>(v.first));
        if (code != tgcSetValueModType)
            d->addUInt4(static_cast<tgUInt4>(v.second));
    }
    static C restore(tgUndoStack* s, tgUInt4 code, const C& current)
    {
        C v = current;
        if (code != tgcSetSecondValueModType)
            v.first = static_cast<tgInt4>(s->readUInt4());
        if (code != tgcSetValueModType)
            v.second = static_cast<tgInt4>(s->readUInt4());
        return v;
    }
};

// Range payload: the type, then the bounds the type has (both for two-bound
// types, the one bound otherwise), taken from the stored fields so that a
// one-bound range is recorded in full.
template <class R, class B>
struct RangePayload {
    static bool oneBound(tgInt4 t) { return t >= tgcLessThanRangeType && t <= tgcGreaterThanEqualRangeType; }
    static bool twoBound(tgInt4 t) { return t >= tgcClosedRangeType && t <= tgcOpenRightRangeType; }
    static void addBound(tgUndoData* d, B b)
    {
        if constexpr (sizeof(B) == 8)
            d->addUInt8(static_cast<tgUInt8>(b));
        else
            d->addUInt4(static_cast<tgUInt4>(b));
    }
    static B readBound(tgUndoStack* s)
    {
        if constexpr (sizeof(B) == 8)
            return static_cast<B>(s->readUInt8());
        else
            return static_cast<B>(s->readUInt4());
    }
    static void save(tgUndoData* d, tgInt4 type, B lower, B upper)
    {
        d->addUInt4(static_cast<tgUInt4>(type & 0xFF));
        if (twoBound(type)) {
            addBound(d, lower);
            addBound(d, upper);
        } else if (type == tgcGreaterThanRangeType || type == tgcGreaterThanEqualRangeType) {
            addBound(d, lower);
        } else if (oneBound(type)) {
            addBound(d, upper);
        }
    }
    // type, lower, upper as recorded: a one-bound range gets its bound in
    // both fields; a two-bound range whose upper bound is below its lower is
    // refused (151), any other type too (152).
    static void read(tgUndoStack* s, tgInt4& type, B& lower, B& upper)
    {
        type = static_cast<tgInt4>(s->readUInt4());
        if (oneBound(type)) {
            lower = upper = readBound(s);
        } else if (twoBound(type)) {
            lower = readBound(s);
            upper = readBound(s);
            if (upper < lower)
                throw tgError(tgcInvalidBoundsForRange);
        } else {
            throw tgError(tgcInvalidTypeForRange);
        }
    }
};

// The stored fields of an integer range (the accessors refuse absent bounds).
struct IntRangeFields {
    tgInt4 type;
    tgInt4 lower;
    tgInt4 upper;
};
static_assert(sizeof(IntRangeFields) == sizeof(tgIntRange), "integer ranges are three fields");

struct IntRangeKind {
    typedef tgIntRange C;
    typedef OneColumn<tgIntRange> Columns;
    typedef RangePayload<tgIntRange, tgInt4> P;
    static constexpr tgValueSubTypeEnum subtype = tgcIntRangeValueSubType;
    static constexpr tgUInt4 objectType = 266;
    static bool equal(const C& a, tgDatabase*, const C& b, tgDatabase*) { return a == b; }
    static C copyValue(const C& v, tgDatabase*, tgDatabase*) { return v; }
    static void save(tgUndoData* d, const C& v, tgUInt4)
    {
        IntRangeFields f;
        std::memcpy(&f, &v, sizeof f);
        P::save(d, f.type, f.lower, f.upper);
    }
    static C restore(tgUndoStack* s, tgUInt4, const C&)
    {
        tgInt4 t, l, u;
        P::read(s, t, l, u);
        const tgRangeType rt = static_cast<tgRangeTypeEnum>(t);
        return P::oneBound(t) ? tgIntRange(rt, l) : tgIntRange(rt, l, u);
    }
};

struct UInt8RangeKind {
    typedef tgUInt8Range C;
    typedef UInt8RangeColumn Columns;
    typedef RangePayload<tgUInt8Range, tgUInt8> P;
    static constexpr tgValueSubTypeEnum subtype = tgcUInt8RangeValueSubType;
    static constexpr tgUInt4 objectType = 267;
    static bool equal(const C& a, tgDatabase*, const C& b, tgDatabase*) { return a == b; }
    static C copyValue(const C& v, tgDatabase*, tgDatabase*) { return v; }
    static void save(tgUndoData* d, const C& v, tgUInt4) { P::save(d, v.type, v.lower, v.upper); }
    static C restore(tgUndoStack* s, tgUInt4, const C&)
    {
        C v{};
        P::read(s, v.type, v.lower, v.upper);
        return v;
    }
};

tgStringTbl* stringsOf(tgDatabase* db) { return db->createStringTbl(); }

// The text of a reference (base error 222 for one its table does not hold).
const char* textOf(tgDatabase* db, tgUInt8 ref)
{
    tgStringTbl* t = stringsOf(db);
    if (!t->validateRef(ref))
        throw tgError(tgcInvalidStringIndex);
    return t->getTextUnchecked(ref);
}

struct StringKind {
    typedef tgUInt8 C;
    typedef StringColumn Columns;
    static constexpr tgValueSubTypeEnum subtype = tgcStringValueSubType;
    static constexpr tgUInt4 objectType = 279;
    static bool equal(const C& a, tgDatabase* da, const C& b, tgDatabase* dbb)
    {
        if (da == dbb && a == b)
            return true;
        tgString ta(textOf(da, a));
        return std::strcmp(ta.getData(), textOf(dbb, b)) == 0;
    }
    static C copyValue(const C& v, tgDatabase* from, tgDatabase* to)
    {
        if (from == to)
            return v;
        tgString text(textOf(from, v));
        return stringsOf(to)->add(text);
    }
    static void save(tgUndoData* d, const C& v, tgUInt4) { d->addUInt8(v); }
    static C restore(tgUndoStack* s, tgUInt4, const C&) { return s->readUInt8(); }
};

}  // namespace

// ---------------------------------------------------------------- sub-table

template <class K>
class tgScalarValueTbl : public tgValueSubTbl {
public:
    typedef typename K::C C;
    static constexpr tgValueSubTypeEnum subtype = K::subtype;
    static constexpr tgUInt4 objectType = K::objectType;

    explicit tgScalarValueTbl(tgDatabase* db, tgUInt4 extraColumns = 0)
        : tgValueSubTbl(tgValueSubType::getDataID(K::subtype), 2 + extraColumns), cols(db)
    {
        cols.add(*this);
    }

    C getValue(tgUInt4 index) const { return cols.get(getRow(index)); }

    tgUInt4 create(const C& v)
    {
        return createEntry(K::subtype, [&](tgUInt4 row) { cols.set(row, v); });
    }

    void setValue(tgUInt4 index, const C& v, tgValueModTypeEnum modType = tgcSetValueModType)
    {
        modifyEntry(index, modType, [&](tgUInt4 row) { cols.set(row, v); });
    }

    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override
    {
        auto* o = static_cast<tgScalarValueTbl*>(other);
        return K::equal(getValue(index), getDatabase(), o->getValue(otherIndex), o->getDatabase());
    }

    tgUInt4 copyTo(tgUInt4 index, tgValueTbl* target) override
    {
        const C v = K::copyValue(getValue(index), getDatabase(), target->getDatabase());
        return static_cast<tgScalarValueTbl*>(target->getValueSubTbl(K::subtype))->create(v);
    }

    void saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* data) override
    {
        if (code == tgcDestroyValueUndoCode || code == tgcSetValueModType || code == tgcSetSecondValueModType)
            K::save(data, getValue(index), code);
    }

    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override
    {
        tgUndoStack* s = mgr->getRestoreStack();
        if (code == tgcDestroyValueUndoCode) {
            create(K::restore(s, code, C()));
        } else if (code == tgcSetValueModType || code == tgcSetSecondValueModType) {
            const C v = K::restore(s, code, getValue(index));
            setValue(index, v, static_cast<tgValueModTypeEnum>(code));
        }
    }

protected:
    typename K::Columns cols;
};

typedef tgScalarValueTbl<BooleanKind> tgBooleanValueTbl;
typedef tgScalarValueTbl<IntKind> tgIntValueTbl;
typedef tgScalarValueTbl<FltKind> tgFltValueTbl;
typedef tgScalarValueTbl<DualIntKind> tgDualIntValueTbl;
typedef tgScalarValueTbl<UInt8Kind> tgUInt8ValueTbl;
typedef tgScalarValueTbl<IntRangeKind> tgIntRangeValueTbl;
typedef tgScalarValueTbl<StringKind> tgStringValueTbl;

// The unsigned 64-bit range kind also writes its ranges in the older form
// (column 768, 24-byte records) for readers that know only that one, and
// reads files that have only the older form.
class tgUInt8RangeValueTbl : public tgScalarValueTbl<UInt8RangeKind> {
public:
    static constexpr tgUInt8 oldFormId = 768;

    explicit tgUInt8RangeValueTbl(tgDatabase* db) : tgScalarValueTbl(db, 1) {}
    ~tgUInt8RangeValueTbl() override { dropOldForm(); }

    void preWrite() override
    {
        dropOldForm();
        oldForm = new tgVarMemTbl<tgUInt8Range>();
        addMemTbl(*oldForm, oldFormId, tgColumn::stored);
        oldForm->resize(size);
        for (tgUInt4 r = 0; r < numUsed; r++) {
            tgUInt8Range& cell = (*oldForm)[r];
            std::memset(static_cast<void*>(&cell), 0, sizeof cell);
            const tgUInt8Range v = cols.get(r);
            cell.type = v.type;
            cell.lower = v.lower;
            cell.upper = v.upper;
        }
    }

    void postWrite() override { dropOldForm(); }

    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override
    {
        tgUInt8RangeOldMemTbl reader(size, toc, cols.col);
        addMemTbl(reader, oldFormId, tgColumn::stored);
        try {
            tgScalarValueTbl::readData(toc, loc);
        } catch (...) {
            removeMemTbl(oldFormId);
            throw;
        }
        removeMemTbl(oldFormId);
    }

private:
    void dropOldForm()
    {
        if (!oldForm)
            return;
        removeMemTbl(oldFormId);
        delete oldForm;
        oldForm = nullptr;
    }
    tgVarMemTbl<tgUInt8Range>* oldForm = nullptr;
};

#define TG_SCALAR_VALUE_MAKER(Stem) \
    tgValueSubTbl* tgMake##Stem##ValueTbl(tgDatabase* db) { return new tg##Stem##ValueTbl(db); }
TG_SCALAR_VALUE_MAKER(Boolean)
TG_SCALAR_VALUE_MAKER(Int)
TG_SCALAR_VALUE_MAKER(Flt)
TG_SCALAR_VALUE_MAKER(DualInt)
TG_SCALAR_VALUE_MAKER(UInt8)
TG_SCALAR_VALUE_MAKER(IntRange)
TG_SCALAR_VALUE_MAKER(UInt8Range)
TG_SCALAR_VALUE_MAKER(String)
#undef TG_SCALAR_VALUE_MAKER

// ---------------------------------------------------------------- handles

namespace {

// Getters and setters take only a live value of exactly their kind (base
// error 102).
template <class Tbl>
typename Tbl::C getChecked(const tgValue* v)
{
    return tgCheckedValueSubTbl<Tbl>(v)->getValue(v->getIndex());
}

template <class Tbl>
void setChecked(tgValue* v, const typename Tbl::C& content, tgValueModTypeEnum modType = tgcSetValueModType)
{
    tgCheckedValueSubTbl<Tbl>(v)->setValue(v->getIndex(), content, modType);
}

}  // namespace

#define TG_PLAIN_VALUE_HANDLE(Stem, Arg)                                                             \
    tg##Stem##Value* tg##Stem##Value::create(tgObject* database, Arg value)                          \
    {                                                                                                \
        return tgCreateValue<tg##Stem##Value, tg##Stem##ValueTbl>(database, value);                   \
    }                                                                                                \
    Arg tg##Stem##Value::get() const { return getChecked<tg##Stem##ValueTbl>(this); }                \
    void tg##Stem##Value::set(Arg value) { setChecked<tg##Stem##ValueTbl>(this, value); }
TG_PLAIN_VALUE_HANDLE(Boolean, int)
TG_PLAIN_VALUE_HANDLE(Int, int)
TG_PLAIN_VALUE_HANDLE(Flt, float)
TG_PLAIN_VALUE_HANDLE(UInt8, unsigned long long)
#undef TG_PLAIN_VALUE_HANDLE

tgDualIntValue* tgDualIntValue::create(tgObject* database, int first, int second)
{
    tgDualInt d;
    d.first = first;
    d.second = second;
    return create(database, d);
}

tgDualIntValue* tgDualIntValue::create(tgObject* database, const tgDualInt& value)
{
    return tgCreateValue<tgDualIntValue, tgDualIntValueTbl>(database, value);
}

int tgDualIntValue::getFirst() const { return getChecked<tgDualIntValueTbl>(this).first; }

int tgDualIntValue::getSecond() const { return getChecked<tgDualIntValueTbl>(this).second; }

void tgDualIntValue::setFirst(int value)
{
    tgDualInt d = getChecked<tgDualIntValueTbl>(this);
    d.first = value;
    setChecked<tgDualIntValueTbl>(this, d, tgcSetValueModType);
}

void tgDualIntValue::setSecond(int value)
{
    tgDualInt d = getChecked<tgDualIntValueTbl>(this);
    d.second = value;
    setChecked<tgDualIntValueTbl>(this, d, tgcSetSecondValueModType);
}

tgIntRangeValue* tgIntRangeValue::create(tgObject* database, const tgIntRange& value)
{
    return tgCreateValue<tgIntRangeValue, tgIntRangeValueTbl>(database, value);
}

void tgIntRangeValue::get(tgIntRange& value) const { value = getChecked<tgIntRangeValueTbl>(this); }

void tgIntRangeValue::set(const tgIntRange& value) { setChecked<tgIntRangeValueTbl>(this, value); }

tgUInt8RangeValue* tgUInt8RangeValue::create(tgObject* database, const tgUInt8Range& value)
{
    return tgCreateValue<tgUInt8RangeValue, tgUInt8RangeValueTbl>(database, value);
}

void tgUInt8RangeValue::get(tgUInt8Range& value) const { value = getChecked<tgUInt8RangeValueTbl>(this); }

void tgUInt8RangeValue::set(const tgUInt8Range& value) { setChecked<tgUInt8RangeValueTbl>(this, value); }

tgStringValue* tgStringValue::create(tgObject* database, const tgString& value)
{
    tgValueTbl* vt = tgValue::getTblOfDatabase(database);
    const tgUInt8 ref = stringsOf(vt->getDatabase())->add(value);
    return static_cast<tgStringValue*>(vt->getValue(tgValueSubTblOf<tgStringValueTbl>(vt)->create(ref)));
}

void tgStringValue::get(tgString& value) const
{
    const tgUInt8 ref = getChecked<tgStringValueTbl>(this);
    value = textOf(getValueTbl()->getDatabase(), ref);
}

void tgStringValue::set(const tgString& value)
{
    checkKind(StringKind::objectType);
    const tgUInt8 ref = stringsOf(getValueTbl()->getDatabase())->add(value);
    setChecked<tgStringValueTbl>(this, ref);
}

}  // namespace Tesselgrid_4
