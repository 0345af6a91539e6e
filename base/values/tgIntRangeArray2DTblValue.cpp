#include "tgIntRangeArray2DTblValue.h"

#include "tgDatabase.h"
#include "tgTblValueStore.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

using namespace tgTblValueStore;

// One stored table per entry: names, types and headers as every stored
// two-dimensional table (tg2DTblFrame), the ranges of all cells row-major
// in 778, the number of ranges of each cell in 779 and the default value's
// ranges in 780. Free entries are chained through the row-name column.
class tgIntRangeArray2DTblValueTbl
    : public tgOneTblValueSubTbl<tgIntRangeArray2DTblValueTbl, tg2DLookupTbl<int, int, tgIntRangeArray>> {
public:
    typedef tg2DLookupTbl<int, int, tgIntRangeArray> Tbl;
    typedef tg2DTblFrame<int, int> Frame;
    static constexpr tgValueSubTypeEnum subtype = tgcIntRangeArray2DTblValueSubType;
    static constexpr tgUInt4 objectType = tgcIntRangeArray2DTblValueType;

    explicit tgIntRangeArray2DTblValueTbl(tgDatabase* db)
        : tgOneTblValueSubTbl(tgValueSubType::getDataID(subtype),
                              static_cast<tgLongIndexBaseMemTbl*>(nullptr), 13), frame(db)
    {
        // The free list is a column of a member: named once it is made.
        this->setFreeList(&frame.rowName);
        frame.addNamesAndTypes(*this);
        addMemTbl(defaultRanges, 780, tgColumn::stored);
        frame.addHeaders(*this);
        addMemTbl(counts, 779, tgColumn::stored);
        addMemTbl(ranges, 778, tgColumn::stored);
    }

    void getValue(tgUInt4 index, Tbl& t) const
    {
        const tgUInt4 e = getRow(index);
        checkStored(isWhole(e));
        const tgUInt4 m = frame.rows(e);
        const tgUInt4 n = frame.cols(e);
        t.setNumRows(m);
        t.setNumCols(n);
        frame.loadNamesAndTypes(e, t);
        frame.loadHeaders(e, t);
        if (const tgUInt4 d = defaultRanges.getCount(e)) {
            t.setDefaultValue(tgIntRangeArray(elementsOf(defaultRanges, e), d));
        }
        const tgUInt4* c = elementsOf(counts, e);
        const tgIntRange* all = elementsOf(ranges, e);
        tgUInt4 at = 0;
        tgUInt4 k = 0;
        for (tgUInt4 i = 0; i < m && n; i++) {
            for (tgUInt4 j = 0; j < n; j++, k++) {
                t.setValue(i, j, c[k] ? tgIntRangeArray(all + at, c[k]) : tgIntRangeArray());
                at += c[k];
            }
        }
    }

    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override
    {
        const auto* o = static_cast<const tgIntRangeArray2DTblValueTbl*>(other);
        const tgUInt4 a = getRow(index);
        const tgUInt4 b = o->getRow(otherIndex);
        return frame.sameCounts(a, o->frame, b) && frame.sameTypes(a, o->frame, b) &&
               defaultRanges.getCount(a) == o->defaultRanges.getCount(b) &&
               counts.getCount(a) == o->counts.getCount(b) && ranges.getCount(a) == o->ranges.getCount(b) &&
               frame.sameNames(a, o->frame, b) && sameArray(defaultRanges, a, o->defaultRanges, b) &&
               frame.sameHeaders(a, o->frame, b) && sameArray(counts, a, o->counts, b) &&
               sameArray(ranges, a, o->ranges, b);
    }

    // m, n, the names, the six types, the default value's count and ranges,
    // the headers, then per cell row-major its count and ranges; each range
    // as its three stored fields. Only stored fields are read; a damaged
    // entry records no rows or columns.
    void saveUndo(tgUInt4 index, tgUInt4, tgUndoData* d) override
    {
        const tgUInt4 e = getRow(index);
        const bool whole = isWhole(e);
        const tgUInt4 m = whole ? frame.rows(e) : 0;
        const tgUInt4 n = whole ? frame.cols(e) : 0;
        frame.saveHead(d, e, m, n);
        saveCounted(d, elementsOf(defaultRanges, e), defaultRanges.getCount(e));
        frame.saveHeaders(d, e, m, n);
        const tgUInt4* c = elementsOf(counts, e);
        const tgIntRange* all = elementsOf(ranges, e);
        tgUInt4 at = 0;
        for (tgUInt4 k = 0; k < m * n; k++) {
            saveCounted(d, c[k] ? all + at : nullptr, c[k]);
            at += c[k];
        }
    }

    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override
    {
        if (!recordsContent(code)) {
            return;
        }
        tgUndoStack* s = mgr->getRestoreStack();
        Tbl t;
        tgUInt4 m = 0;
        tgUInt4 n = 0;
        Frame::restoreHead(s, t, m, n);
        t.setNumRows(m);
        t.setNumCols(n);
        tgIntRangeArray cell;
        readCounted(s, cell);
        t.setDefaultValue(cell);
        Frame::restoreHeaders(s, t, m, n);
        for (tgUInt4 i = 0; i < m; i++) {
            for (tgUInt4 j = 0; j < n; j++) {
                readCounted(s, cell);
                t.setValue(i, j, cell);
            }
        }
        replayContent(*this, index, code, t);
    }

    void store(tgUInt4 e, const Tbl& t)
    {
        const tgUInt4 owners = getNumUsed();
        frame.storeNamesAndTypes(e, t);
        const tgIntRangeArray& def = t.getDefaultValue();
        storeArray(defaultRanges, e, def.getElements(), def.getNumElements(), owners);
        const tgUInt4 n = t.getNumCols();
        const tgUInt4 cellCount = t.getNumRows() * n;
        tgJaggedItems<tgIntRange> flat;
        flat.flatten(cellCount, [&t, n](tgUInt4 k) -> const tgIntRangeArray& { return t.getValue(k / n, k % n); });
        storeArray(counts, e, flat.counts.getElements(), cellCount, owners);
        frame.storeHeaders(e, t, owners);
        storeArray(ranges, e, flat.elements.getElements(), flat.elements.getNumElements(), owners);
    }

    // One count per cell, and counts that add up to the stored ranges.
    bool isWhole(tgUInt4 e) const
    {
        const tgUInt8 cellCount = tgUInt8(frame.rows(e)) * frame.cols(e);
        return counts.getCount(e) == cellCount &&
               countsAddUp(elementsOf(counts, e), counts.getCount(e), ranges.getCount(e));
    }

    Frame frame;
    tgWordArrayMemTbl<tgIntRange> defaultRanges;
    tgWordArrayMemTbl<tgUInt4> counts;
    tgWordArrayMemTbl<tgIntRange> ranges;
};

TG_TBL_VALUE_KIND(IntRangeArray2DTbl, acceptAnyTbl)

}  // namespace Tesselgrid_4
