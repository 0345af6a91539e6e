// Storage helpers shared by the value kinds that hold lookup tables: the
// protocol steps and handle functions of a kind whose content is one table,
// name columns (references into the database's string table), flat arrays
// with the compaction rule of replaced byte strings, element comparison,
// checks of stored arrays that must agree in length, and undo payload items
// (the array kinds record their elements with these too).
//
// A table is never kept as an object: its headers, items and cells are
// flattened into byte-string columns and rebuilt on every read. Stored
// arrays of one entry must agree in length; a damaged file can break that,
// and every reader checks it before it indexes one array by another (base
// error 254).
#pragma once

#include <cstring>
#include <type_traits>

#include "tg1DLookupTbl.h"
#include "tg2DLookupTbl.h"
#include "tgArray.h"
#include "tgBaseTbl.h"
#include "tgDualInt.h"
#include "tgIndexMemTbl.h"
#include "tgIntRange.h"
#include "tgLookupTblTypes.h"
#include "tgStringMemTbl.h"
#include "tgTypes.h"
#include "tgUndoStack.h"
#include "tgValueTbl.h"
#include "tgVarMemTbl.h"
#include "tgWordArrayMemTbl.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgString;

namespace tgTblValueStore {

// ---------------------------------------------------------------- handles

// The protocol steps of a kind whose content is one table of type Tbl.
// Self supplies subtype, store(row, table) (fills a sub-table entry) and
// getValue(index, table).
template <class Self, class Tbl>
class tgOneTblValueSubTbl : public tgValueSubTbl {
public:
    using tgValueSubTbl::tgValueSubTbl;

    tgUInt4 create(const Tbl& t)
    {
        return createEntry(Self::subtype, [&](tgUInt4 row) { self().store(row, t); });
    }

    void setValue(tgUInt4 index, const Tbl& t)
    {
        modifyEntry(index, tgcSetValueModType, [&](tgUInt4 row) { self().store(row, t); });
    }

    tgUInt4 copyTo(tgUInt4 index, tgValueTbl* target) override
    {
        Tbl t;
        self().getValue(index, t);
        return tgValueSubTblOf<Self>(target)->create(t);
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// Accepts every table (kinds whose content needs no check before a write).
template <class Tbl>
void acceptAnyTbl(const Tbl&)
{
}

// The sub-table maker and the create, get and set of handle class
// tg<Stem>Value, whose sub-table tg<Stem>ValueTbl holds one table of type
// Tbl per value. check(table) runs before anything else in create and set.
#define TG_TBL_VALUE_KIND(Stem, check)                                                                       \
    tgValueSubTbl* tgMake##Stem##ValueTbl(tgDatabase* db) { return new tg##Stem##ValueTbl(db); }             \
    tg##Stem##Value* tg##Stem##Value::create(tgObject* database, const Tbl& table)                            \
    {                                                                                                         \
        check(table);                                                                                         \
        return tgCreateValue<tg##Stem##Value, tg##Stem##ValueTbl>(database, table);                           \
    }                                                                                                         \
    void tg##Stem##Value::get(Tbl& table) const                                                               \
    {                                                                                                         \
        tgCheckedValueSubTbl<tg##Stem##ValueTbl>(this)->getValue(getIndex(), table);                          \
    }                                                                                                         \
    void tg##Stem##Value::set(const Tbl& table)                                                               \
    {                                                                                                         \
        check(table);                                                                                         \
        tgCheckedValueSubTbl<tg##Stem##ValueTbl>(this)->setValue(getIndex(), table);                          \
    }

// ---------------------------------------------------------------- names

// Gives a name column the string table of db (made on first use).
void initNameCol(tgInternalStringMemTbl& col, tgDatabase* db);
// Enters text into the string table and stores its reference.
void storeName(tgInternalStringMemTbl& col, tgUInt4 entry, const tgString& text);
// The stored name's text; base error 222 when the reference names no text.
const char* nameText(const tgInternalStringMemTbl& col, tgUInt4 entry);
// Base error 222 unless the stored reference names a text.
void checkName(const tgInternalStringMemTbl& col, tgUInt4 entry);
// Appends the name text to an undo record; a damaged reference records the
// empty text, so that a record is never left half written.
void saveName(tgUndoData* d, const tgInternalStringMemTbl& col, tgUInt4 entry);
// References within one string table, texts across two (base error 222 for
// a damaged reference).
bool sameName(const tgInternalStringMemTbl& a, tgUInt4 ea, const tgInternalStringMemTbl& b, tgUInt4 eb);

// ---------------------------------------------------------------- arrays

// Base error 254 unless ok (stored arrays of an entry that disagree).
void checkStored(bool ok);
// Whether the n counts add up to exactly total.
bool countsAddUp(const tgUInt4* counts, tgUInt4 n, tgUInt4 total);

template <class T>
const T* elementsOf(const tgVarArrayMemBaseTbl<T>& col, tgUInt4 entry)
{
    return reinterpret_cast<const T*>(col.getBytes().get(entry));
}

// Replaces the entry's array; when it replaced a non-empty one the byte
// storage is offered for compaction (it compacts only when enough is waste).
template <class T>
void storeArray(tgVarArrayMemBaseTbl<T>& col, tgUInt4 entry, const T* e, tgUInt4 n, tgUInt4 ownerCount)
{
    const bool replaced = col.getCount(entry) != 0;
    col.set(entry, e, n);
    if (replaced) {
        col.getBytes().compressData(ownerCount);
    }
}

// Numbers compare as numbers for floats (0.0 equals -0.0, a NaN equals
// nothing) and by their bytes otherwise; records by their bytes.
template <class T>
bool sameElements(const T* a, const T* b, tgUInt4 n)
{
    if constexpr (std::is_floating_point_v<T>) {
        for (tgUInt4 i = 0; i < n; i++) {
            if (!(a[i] == b[i])) {
                return false;
            }
        }
        return true;
    } else {
        return n == 0 || std::memcmp(a, b, sizeof(T) * n) == 0;
    }
}

// Two stored arrays, each with its own length.
template <class T>
bool sameArray(const tgVarArrayMemBaseTbl<T>& a, tgUInt4 ea, const tgVarArrayMemBaseTbl<T>& b, tgUInt4 eb)
{
    const tgUInt4 n = a.getCount(ea);
    return n == b.getCount(eb) && sameElements(elementsOf(a, ea), elementsOf(b, eb), n);
}

// ---------------------------------------------------------------- undo items

// Every element as its 32-bit words, in memory order.
template <class T>
void saveWords(tgUndoData* d, const T* e, tgUInt4 n)
{
    static_assert(sizeof(T) % 4 == 0, "elements of 32-bit words");
    constexpr tgUInt4 words = sizeof(T) / 4;
    for (tgUInt4 i = 0; i < n; i++) {
        tgUInt4 w[words];
        std::memcpy(w, &e[i], sizeof w);
        for (tgUInt4 k = 0; k < words; k++) {
            d->addUInt4(w[k]);
        }
    }
}

// A range from its three recorded fields: a one-bound type comes back
// through the one-bound constructor (its bound sits in both fields), any
// other type through the two-bound one (base errors 152, 151).
tgIntRange rangeFromFields(tgInt4 type, tgInt4 lower, tgInt4 upper);

// One element from the words saveWords recorded.
template <class T>
T readElement(tgUndoStack* s)
{
    if constexpr (std::is_same_v<T, tgIntRange>) {
        const tgInt4 t = static_cast<tgInt4>(s->readUInt4());
        const tgInt4 l = static_cast<tgInt4>(s->readUInt4());
        const tgInt4 u = static_cast<tgInt4>(s->readUInt4());
        return rangeFromFields(t, l, u);
    } else {
        static_assert(sizeof(T) % 4 == 0, "elements of 32-bit words");
        constexpr tgUInt4 words = sizeof(T) / 4;
        tgUInt4 w[words];
        for (tgUInt4 k = 0; k < words; k++) {
            w[k] = s->readUInt4();
        }
        T v;
        std::memcpy(static_cast<void*>(&v), w, sizeof v);
        return v;
    }
}

// A count followed by that many elements.
template <class T>
void saveCounted(tgUndoData* d, const T* e, tgUInt4 n)
{
    d->addUInt4(n);
    saveWords(d, e, n);
}

template <class T>
void readCounted(tgUndoStack* s, tgArray<T>& out)
{
    const tgUInt4 n = s->readUInt4();
    out.setNumElements(0);
    for (tgUInt4 i = 0; i < n; i++) {
        const T e = readElement<T>(s);
        out.append(e);
    }
}

// ---------------------------------------------------------------- jagged items

// Arrays of several items flattened into one count per item and one array of
// all their elements, item after item.
template <class E>
struct tgJaggedItems {
    tgArray<tgUInt4> counts;
    tgArray<E> elements;

    // getItem(i) gives item i's array, for n items.
    template <class GetItem>
    void flatten(tgUInt4 n, const GetItem& getItem)
    {
        counts.setNumElements(n);
        tgUInt8 total = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            counts[i] = getItem(i).getNumElements();
            total += counts[i];
        }
        elements.setNumElements(static_cast<tgUInt4>(total));
        tgUInt4 at = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            const tgArray<E>& item = getItem(i);
            for (tgUInt4 k = 0; k < counts[i]; k++) {
                elements[at++] = item[k];
            }
        }
    }
};

// ---------------------------------------------------------------- types

template <class T>
tgUInt4 typeWord(T type)
{
    return static_cast<tgUInt4>(type);
}

inline tgInterpolateType interpolateOf(tgUInt4 w) { return static_cast<tgInterpolateTypeEnum>(w); }
inline tgExtrapolateType extrapolateOf(tgUInt4 w) { return static_cast<tgExtrapolateTypeEnum>(w); }

// ---------------------------------------------------------------- one-dimensional tables

// The columns of one stored one-dimensional table of 4-byte numbers: name,
// interpolation, lower and upper extrapolation types, headers, values and
// default value. The number of items is the length of the header array.
template <class H, class V>
struct tg1DTblCols {
    typedef tg1DLookupTbl<H, V> Tbl;
    static_assert(sizeof(H) == 4 && sizeof(V) == 4, "4-byte headers and values");

    explicit tg1DTblCols(tgDatabase* db) : name(db) { initNameCol(name, db); }

    // Registers name, the three types (firstTypeId and on), headers and
    // values in that order.
    void add(tgBaseTbl& t, tgUInt8 nameId, tgUInt8 firstTypeId, tgUInt8 headersId, tgUInt8 valuesId)
    {
        t.addMemTbl(name, nameId, tgColumn::stored);
        t.addMemTbl(interp, firstTypeId, tgColumn::stored);
        t.addMemTbl(lower, firstTypeId + 1, tgColumn::stored);
        t.addMemTbl(upper, firstTypeId + 2, tgColumn::stored);
        t.addMemTbl(headers, headersId, tgColumn::stored);
        t.addMemTbl(values, valuesId, tgColumn::stored);
    }
    void addDefault(tgBaseTbl& t, tgUInt8 id) { t.addMemTbl(defaultValue, id, tgColumn::stored); }

    tgUInt4 count(tgUInt4 e) const { return headers.getCount(e); }

    void store(tgUInt4 e, const Tbl& tbl, tgUInt4 ownerCount)
    {
        storeName(name, e, tbl.getName());
        interp.set(e, typeWord(tbl.getInterpolateType()));
        lower.set(e, typeWord(tbl.getLowerExtrapolateType()));
        upper.set(e, typeWord(tbl.getUpperExtrapolateType()));
        defaultValue[e] = tbl.getDefaultValue();
        const tgUInt4 n = tbl.getNumItems();
        tgArray<H> h(n);
        tgArray<V> v(n);
        h.setNumElements(n);
        v.setNumElements(n);
        for (tgUInt4 i = 0; i < n; i++) {
            h[i] = tbl.getHeader(i);
            v[i] = tbl.getValue(i);
        }
        storeArray(headers, e, h.getElements(), n, ownerCount);
        storeArray(values, e, v.getElements(), n, ownerCount);
    }

    // Base error 254 when the header and value arrays disagree.
    void check(tgUInt4 e) const { checkStored(values.getCount(e) == count(e)); }

    void load(tgUInt4 e, Tbl& tbl) const
    {
        check(e);
        const tgUInt4 n = count(e);
        tbl.setName(nameText(name, e));
        tbl.setInterpolateType(interpolateOf(interp.get(e)));
        tbl.setLowerExtrapolateType(extrapolateOf(lower.get(e)));
        tbl.setUpperExtrapolateType(extrapolateOf(upper.get(e)));
        tbl.setDefaultValue(defaultValue[e]);
        tbl.setNumItems(n);
        const H* h = elementsOf(headers, e);
        const V* v = elementsOf(values, e);
        for (tgUInt4 i = 0; i < n; i++) {
            tbl.setHeader(i, h[i]);
            tbl.setValue(i, v[i]);
        }
    }

    // Numbers of items and the three types.
    bool sameShape(tgUInt4 e, const tg1DTblCols& o, tgUInt4 oe) const
    {
        return count(e) == o.count(oe) && interp.get(e) == o.interp.get(oe) && lower.get(e) == o.lower.get(oe) &&
               upper.get(e) == o.upper.get(oe);
    }
    bool sameDefault(tgUInt4 e, const tg1DTblCols& o, tgUInt4 oe) const
    {
        const V a = defaultValue[e];
        const V b = o.defaultValue[oe];
        return sameElements(&a, &b, 1);
    }
    bool sameName(tgUInt4 e, const tg1DTblCols& o, tgUInt4 oe) const
    {
        return tgTblValueStore::sameName(name, e, o.name, oe);
    }
    bool sameItems(tgUInt4 e, const tg1DTblCols& o, tgUInt4 oe) const
    {
        return sameArray(headers, e, o.headers, oe) && sameArray(values, e, o.values, oe);
    }

    // Number of items, name, the three types, default value, then header
    // and value of each item. Only stored fields are read, and a damaged
    // entry records the items both arrays hold.
    void save(tgUndoData* d, tgUInt4 e) const
    {
        const tgUInt4 nh = count(e);
        const tgUInt4 nv = values.getCount(e);
        const tgUInt4 n = nh < nv ? nh : nv;
        d->addUInt4(n);
        saveName(d, name, e);
        d->addUInt4(interp.get(e));
        d->addUInt4(lower.get(e));
        d->addUInt4(upper.get(e));
        const V def = defaultValue[e];
        saveWords(d, &def, 1);
        const H* h = elementsOf(headers, e);
        const V* v = elementsOf(values, e);
        for (tgUInt4 i = 0; i < n; i++) {
            saveWords(d, &h[i], 1);
            saveWords(d, &v[i], 1);
        }
    }

    static void restore(tgUndoStack* s, Tbl& tbl)
    {
        const tgUInt4 n = s->readUInt4();
        tbl.setName(s->readString());
        tbl.setInterpolateType(interpolateOf(s->readUInt4()));
        tbl.setLowerExtrapolateType(extrapolateOf(s->readUInt4()));
        tbl.setUpperExtrapolateType(extrapolateOf(s->readUInt4()));
        tbl.setDefaultValue(readElement<V>(s));
        tbl.setNumItems(n);
        for (tgUInt4 i = 0; i < n; i++) {
            tbl.setHeader(i, readElement<H>(s));
            tbl.setValue(i, readElement<V>(s));
        }
    }

    tgInternalStringMemTbl name;
    tgIndexMemTbl interp;
    tgIndexMemTbl lower;
    tgIndexMemTbl upper;
    tgWordArrayMemTbl<H> headers;
    tgWordArrayMemTbl<V> values;
    tgVarMemTbl<V> defaultValue;
};


// ---------------------------------------------------------------- two-dimensional tables

// The columns every stored two-dimensional table has: row and column name
// (768, 769), the six types (770-775: row and column interpolation, row
// lower and upper, column lower and upper extrapolation) and the row and
// column headers (776, 777). The numbers of rows and columns are the
// lengths of the header arrays.
template <class R, class C>
struct tg2DTblFrame {
    static_assert(sizeof(R) == 4 && sizeof(C) == 4, "4-byte headers");

    explicit tg2DTblFrame(tgDatabase* db) : rowName(db), colName(db)
    {
        initNameCol(rowName, db);
        initNameCol(colName, db);
    }

    void addNamesAndTypes(tgBaseTbl& t)
    {
        t.addMemTbl(rowName, 768, tgColumn::stored);
        t.addMemTbl(colName, 769, tgColumn::stored);
        for (tgUInt4 k = 0; k < 6; k++) {
            t.addMemTbl(types[k], 770 + k, tgColumn::stored);
        }
    }
    void addHeaders(tgBaseTbl& t)
    {
        t.addMemTbl(rowHeaders, 776, tgColumn::stored);
        t.addMemTbl(colHeaders, 777, tgColumn::stored);
    }

    tgUInt4 rows(tgUInt4 e) const { return rowHeaders.getCount(e); }
    tgUInt4 cols(tgUInt4 e) const { return colHeaders.getCount(e); }

    // The six types of a table as words, in column order.
    template <class Tbl>
    static void typesOf(const Tbl& t, tgUInt4 w[6])
    {
        w[0] = typeWord(t.getRowInterpolateType());
        w[1] = typeWord(t.getColInterpolateType());
        w[2] = typeWord(t.getRowLowerExtrapolateType());
        w[3] = typeWord(t.getRowUpperExtrapolateType());
        w[4] = typeWord(t.getColLowerExtrapolateType());
        w[5] = typeWord(t.getColUpperExtrapolateType());
    }
    // Through the table's setters, in column order: tables of array cells
    // refuse Linear (base errors 161, 162), the types before it set.
    template <class Tbl>
    static void setTypes(Tbl& t, const tgUInt4 w[6])
    {
        t.setRowInterpolateType(interpolateOf(w[0]));
        t.setColInterpolateType(interpolateOf(w[1]));
        t.setRowLowerExtrapolateType(extrapolateOf(w[2]));
        t.setRowUpperExtrapolateType(extrapolateOf(w[3]));
        t.setColLowerExtrapolateType(extrapolateOf(w[4]));
        t.setColUpperExtrapolateType(extrapolateOf(w[5]));
    }

    template <class Tbl>
    void storeNamesAndTypes(tgUInt4 e, const Tbl& t)
    {
        storeName(rowName, e, t.getRowName());
        storeName(colName, e, t.getColName());
        tgUInt4 w[6];
        typesOf(t, w);
        for (tgUInt4 k = 0; k < 6; k++) {
            types[k].set(e, w[k]);
        }
    }
    template <class Tbl>
    void storeHeaders(tgUInt4 e, const Tbl& t, tgUInt4 ownerCount)
    {
        const tgUInt4 m = t.getNumRows();
        const tgUInt4 n = t.getNumCols();
        tgArray<R> r(m);
        tgArray<C> c(n);
        r.setNumElements(m);
        c.setNumElements(n);
        for (tgUInt4 i = 0; i < m; i++) {
            r[i] = t.getRowHeader(i);
        }
        for (tgUInt4 j = 0; j < n; j++) {
            c[j] = t.getColHeader(j);
        }
        storeArray(rowHeaders, e, r.getElements(), m, ownerCount);
        storeArray(colHeaders, e, c.getElements(), n, ownerCount);
    }

    // Names (base error 222), then the types.
    template <class Tbl>
    void loadNamesAndTypes(tgUInt4 e, Tbl& t) const
    {
        t.setRowName(nameText(rowName, e));
        t.setColName(nameText(colName, e));
        tgUInt4 w[6];
        for (tgUInt4 k = 0; k < 6; k++) {
            w[k] = types[k].get(e);
        }
        setTypes(t, w);
    }
    // Into a table already sized to the stored counts.
    template <class Tbl>
    void loadHeaders(tgUInt4 e, Tbl& t) const
    {
        const R* r = elementsOf(rowHeaders, e);
        const C* c = elementsOf(colHeaders, e);
        for (tgUInt4 i = 0, m = rows(e); i < m; i++) {
            t.setRowHeader(i, r[i]);
        }
        for (tgUInt4 j = 0, n = cols(e); j < n; j++) {
            t.setColHeader(j, c[j]);
        }
    }

    bool sameCounts(tgUInt4 e, const tg2DTblFrame& o, tgUInt4 oe) const
    {
        return rows(e) == o.rows(oe) && cols(e) == o.cols(oe);
    }
    bool sameTypes(tgUInt4 e, const tg2DTblFrame& o, tgUInt4 oe) const
    {
        for (tgUInt4 k = 0; k < 6; k++) {
            if (types[k].get(e) != o.types[k].get(oe)) {
                return false;
            }
        }
        return true;
    }
    bool sameNames(tgUInt4 e, const tg2DTblFrame& o, tgUInt4 oe) const
    {
        return sameName(rowName, e, o.rowName, oe) && sameName(colName, e, o.colName, oe);
    }
    bool sameHeaders(tgUInt4 e, const tg2DTblFrame& o, tgUInt4 oe) const
    {
        return sameArray(rowHeaders, e, o.rowHeaders, oe) && sameArray(colHeaders, e, o.colHeaders, oe);
    }

    // Undo items: m, n, the two names and the six types; then, apart, the m
    // row and n column headers.
    void saveHead(tgUndoData* d, tgUInt4 e, tgUInt4 m, tgUInt4 n) const
    {
        d->addUInt4(m);
        d->addUInt4(n);
        saveName(d, rowName, e);
        saveName(d, colName, e);
        for (tgUInt4 k = 0; k < 6; k++) {
            d->addUInt4(types[k].get(e));
        }
    }
    void saveHeaders(tgUndoData* d, tgUInt4 e, tgUInt4 m, tgUInt4 n) const
    {
        saveWords(d, elementsOf(rowHeaders, e), m);
        saveWords(d, elementsOf(colHeaders, e), n);
    }
    template <class Tbl>
    static void restoreHead(tgUndoStack* s, Tbl& t, tgUInt4& m, tgUInt4& n)
    {
        m = s->readUInt4();
        n = s->readUInt4();
        t.setRowName(s->readString());
        t.setColName(s->readString());
        tgUInt4 w[6];
        for (tgUInt4 k = 0; k < 6; k++) {
            w[k] = s->readUInt4();
        }
        setTypes(t, w);
    }
    template <class Tbl>
    static void restoreHeaders(tgUndoStack* s, Tbl& t, tgUInt4 m, tgUInt4 n)
    {
        for (tgUInt4 i = 0; i < m; i++) {
            t.setRowHeader(i, readElement<R>(s));
        }
        for (tgUInt4 j = 0; j < n; j++) {
            t.setColHeader(j, readElement<C>(s));
        }
    }

    tgInternalStringMemTbl rowName;
    tgInternalStringMemTbl colName;
    tgIndexMemTbl types[6];
    tgWordArrayMemTbl<R> rowHeaders;
    tgWordArrayMemTbl<C> colHeaders;
};

}  // namespace tgTblValueStore
}  // namespace Tesselgrid_4
