#include "tgArray1DTblValue.h"

#include "tgDatabase.h"
#include "tgTblValueStore.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

using namespace tgTblValueStore;

// One stored table per entry: name 768, types 769-771, headers 772, the
// elements of all items one item after the other 773, the element count of
// each item 774, the default value's elements 775. Free entries are chained
// through the name column. DefaultFirst: the default column is registered
// before the headers (the range kind's order) instead of after the elements.
template <class E, tgValueSubTypeEnum S, tgUInt4 Type, bool DefaultFirst>
class tgArray1DTblValueTbl
    : public tgOneTblValueSubTbl<tgArray1DTblValueTbl<E, S, Type, DefaultFirst>, tg1DLookupTbl<int, tgArray<E>>> {
protected:
    // Names of the base, which depends on this template's parameters.
    using tgValueSubTbl::addMemTbl;
    using tgValueSubTbl::getNumUsed;
    using tgValueSubTbl::getRow;
    using tgValueSubTbl::recordsContent;
    using tgValueSubTbl::replayContent;

public:
    typedef tgArray<E> Item;
    typedef tg1DLookupTbl<int, Item> Tbl;
    static constexpr tgValueSubTypeEnum subtype = S;
    static constexpr tgUInt4 objectType = Type;

    explicit tgArray1DTblValueTbl(tgDatabase* db)
        : tgOneTblValueSubTbl<tgArray1DTblValueTbl, Tbl>(tgValueSubType::getDataID(S), &name, 8), name(db)
    {
        initNameCol(name, db);
        addMemTbl(name, 768, tgColumn::stored);
        addMemTbl(interp, 769, tgColumn::stored);
        addMemTbl(lower, 770, tgColumn::stored);
        addMemTbl(upper, 771, tgColumn::stored);
        if constexpr (DefaultFirst) {
            addMemTbl(defaultElements, 775, tgColumn::stored);
            addMemTbl(headers, 772, tgColumn::stored);
            addMemTbl(counts, 774, tgColumn::stored);
            addMemTbl(elements, 773, tgColumn::stored);
        } else {
            addMemTbl(headers, 772, tgColumn::stored);
            addMemTbl(elements, 773, tgColumn::stored);
            addMemTbl(defaultElements, 775, tgColumn::stored);
            addMemTbl(counts, 774, tgColumn::stored);
        }
    }

    void getValue(tgUInt4 index, Tbl& t) const
    {
        const tgUInt4 e = getRow(index);
        checkStored(isWhole(e));
        const tgUInt4 n = headers.getCount(e);
        t.setName(nameText(name, e));
        t.setInterpolateType(interpolateOf(interp.get(e)));
        t.setLowerExtrapolateType(extrapolateOf(lower.get(e)));
        t.setUpperExtrapolateType(extrapolateOf(upper.get(e)));
        if (const tgUInt4 d = defaultElements.getCount(e)) {
            t.setDefaultValue(Item(elementsOf(defaultElements, e), d));
        }
        t.setNumItems(n);
        const int* h = elementsOf(headers, e);
        const tgUInt4* c = elementsOf(counts, e);
        const E* all = elementsOf(elements, e);
        tgUInt4 at = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            t.setHeader(i, h[i]);
            t.setValue(i, c[i] ? Item(all + at, c[i]) : Item());
            at += c[i];
        }
    }

    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override
    {
        const auto* o = static_cast<const tgArray1DTblValueTbl*>(other);
        const tgUInt4 a = getRow(index);
        const tgUInt4 b = o->getRow(otherIndex);
        return headers.getCount(a) == o->headers.getCount(b) && interp.get(a) == o->interp.get(b) &&
               lower.get(a) == o->lower.get(b) && upper.get(a) == o->upper.get(b) &&
               defaultElements.getCount(a) == o->defaultElements.getCount(b) &&
               elements.getCount(a) == o->elements.getCount(b) && counts.getCount(a) == o->counts.getCount(b) &&
               sameName(name, a, o->name, b) && sameArray(defaultElements, a, o->defaultElements, b) &&
               sameArray(headers, a, o->headers, b) && sameArray(counts, a, o->counts, b) &&
               sameArray(elements, a, o->elements, b);
    }

    // Number of items, name, the three types, the default value's count and
    // elements, then per item its header, count and elements. Only stored
    // fields are read; a damaged entry records no items.
    void saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* d) override
    {
        if (!recordsContent(code)) {
            return;
        }
        const tgUInt4 e = getRow(index);
        const tgUInt4 n = isWhole(e) ? headers.getCount(e) : 0;
        d->addUInt4(n);
        saveName(d, name, e);
        d->addUInt4(interp.get(e));
        d->addUInt4(lower.get(e));
        d->addUInt4(upper.get(e));
        saveCounted(d, elementsOf(defaultElements, e), defaultElements.getCount(e));
        const int* h = elementsOf(headers, e);
        const tgUInt4* c = elementsOf(counts, e);
        const E* all = elementsOf(elements, e);
        tgUInt4 at = 0;
        for (tgUInt4 i = 0; i < n; i++) {
            d->addUInt4(static_cast<tgUInt4>(h[i]));
            saveCounted(d, c[i] ? all + at : nullptr, c[i]);
            at += c[i];
        }
    }

    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override
    {
        if (!recordsContent(code)) {
            return;
        }
        tgUndoStack* s = mgr->getRestoreStack();
        Tbl t;
        const tgUInt4 n = s->readUInt4();
        t.setName(s->readString());
        t.setInterpolateType(interpolateOf(s->readUInt4()));
        t.setLowerExtrapolateType(extrapolateOf(s->readUInt4()));
        t.setUpperExtrapolateType(extrapolateOf(s->readUInt4()));
        Item item;
        readCounted(s, item);
        t.setDefaultValue(item);
        t.setNumItems(n);
        for (tgUInt4 i = 0; i < n; i++) {
            t.setHeader(i, static_cast<int>(s->readUInt4()));
            readCounted(s, item);
            t.setValue(i, item);
        }
        replayContent(*this, index, code, t);
    }

    void store(tgUInt4 e, const Tbl& t)
    {
        const tgUInt4 owners = getNumUsed();
        storeName(name, e, t.getName());
        interp.set(e, typeWord(t.getInterpolateType()));
        lower.set(e, typeWord(t.getLowerExtrapolateType()));
        upper.set(e, typeWord(t.getUpperExtrapolateType()));
        const Item& def = t.getDefaultValue();
        storeArray(defaultElements, e, def.getElements(), def.getNumElements(), owners);
        const tgUInt4 n = t.getNumItems();
        tgJaggedItems<E> flat;
        flat.flatten(n, [&t](tgUInt4 i) -> const Item& { return t.getValue(i); });
        tgArray<int> h(n);
        h.setNumElements(n);
        for (tgUInt4 i = 0; i < n; i++) {
            h[i] = t.getHeader(i);
        }
        storeArray(counts, e, flat.counts.getElements(), n, owners);
        storeArray(headers, e, h.getElements(), n, owners);
        storeArray(elements, e, flat.elements.getElements(), flat.elements.getNumElements(), owners);
    }

    // One count per header, and counts that add up to the stored elements.
    bool isWhole(tgUInt4 e) const
    {
        const tgUInt4 n = headers.getCount(e);
        return counts.getCount(e) == n && countsAddUp(elementsOf(counts, e), n, elements.getCount(e));
    }

    tgInternalStringMemTbl name;
    tgIndexMemTbl interp;
    tgIndexMemTbl lower;
    tgIndexMemTbl upper;
    tgWordArrayMemTbl<int> headers;
    tgWordArrayMemTbl<E> elements;
    tgWordArrayMemTbl<tgUInt4> counts;
    tgWordArrayMemTbl<E> defaultElements;
};

typedef tgArray1DTblValueTbl<tgIntRange, tgcIntRangeArray1DTblValueSubType, tgcIntRangeArray1DTblValueType, true>
    tgIntRangeArray1DTblValueTbl;
typedef tgArray1DTblValueTbl<tgDualInt, tgcIntDualIntArrayTblValueSubType, tgcIntDualIntArrayTblValueType, false>
    tgIntDualIntArrayTblValueTbl;

TG_TBL_VALUE_KIND(IntRangeArray1DTbl, acceptAnyTbl)
TG_TBL_VALUE_KIND(IntDualIntArrayTbl, acceptAnyTbl)

}  // namespace Tesselgrid_4
