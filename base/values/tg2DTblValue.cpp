#include "tg2DTblValue.h"

#include "tgDatabase.h"
#include "tgException.h"
#include "tgTblValueStore.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

using namespace tgTblValueStore;

// One stored table per entry: names, types and headers as every stored
// two-dimensional table (tg2DTblFrame), the cells row-major in 778 (cell
// (i, j) at i * columns + j) and the default value in 779. Free entries are
// chained through the row-name column.
template <class R, class C, class T, tgValueSubTypeEnum S, tgUInt4 Type>
class tg2DTblValueTbl : public tgOneTblValueSubTbl<tg2DTblValueTbl<R, C, T, S, Type>, tg2DLookupTbl<R, C, T>> {
protected:
    // Names of the base, which depends on this template's parameters.
    using tgValueSubTbl::addMemTbl;
    using tgValueSubTbl::getNumUsed;
    using tgValueSubTbl::getRow;
    using tgValueSubTbl::recordsContent;
    using tgValueSubTbl::replayContent;

public:
    typedef tg2DLookupTbl<R, C, T> Tbl;
    static constexpr tgValueSubTypeEnum subtype = S;
    static constexpr tgUInt4 objectType = Type;
    static_assert(sizeof(T) == 4, "4-byte cells");

    explicit tg2DTblValueTbl(tgDatabase* db)
        : tgOneTblValueSubTbl<tg2DTblValueTbl, Tbl>(tgValueSubType::getDataID(S),
                                                    static_cast<tgLongIndexBaseMemTbl*>(nullptr), 12), frame(db)
    {
        // The free list is a column of a member: named once it is made.
        this->setFreeList(&frame.rowName);
        frame.addNamesAndTypes(*this);
        frame.addHeaders(*this);
        addMemTbl(cells, 778, tgColumn::stored);
        addMemTbl(defaultValue, 779, tgColumn::stored);
    }

    void getValue(tgUInt4 index, Tbl& t) const
    {
        const tgUInt4 e = getRow(index);
        checkStored(isWhole(e));
        const tgUInt4 m = frame.rows(e);
        const tgUInt4 n = frame.cols(e);
        t.setDefaultValue(defaultValue[e]);
        t.setNumRows(m);
        t.setNumCols(n);
        frame.loadNamesAndTypes(e, t);
        frame.loadHeaders(e, t);
        const T* c = elementsOf(cells, e);
        for (tgUInt4 i = 0; i < m && n; i++) {
            for (tgUInt4 j = 0; j < n; j++) {
                t.setValue(i, j, c[tgUInt8(i) * n + j]);
            }
        }
    }

    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override
    {
        const auto* o = static_cast<const tg2DTblValueTbl*>(other);
        const tgUInt4 a = getRow(index);
        const tgUInt4 b = o->getRow(otherIndex);
        const T da = defaultValue[a];
        const T db = o->defaultValue[b];
        return frame.sameCounts(a, o->frame, b) && cells.getCount(a) == o->cells.getCount(b) &&
               frame.sameTypes(a, o->frame, b) && sameElements(&da, &db, 1) && frame.sameNames(a, o->frame, b) &&
               frame.sameHeaders(a, o->frame, b) && sameArray(cells, a, o->cells, b);
    }

    // m, n, the names, the six types, the default value, the headers and
    // the cells row-major. Only stored fields are read; a damaged entry
    // records no rows or columns.
    void saveUndo(tgUInt4 index, tgUInt4, tgUndoData* d) override
    {
        const tgUInt4 e = getRow(index);
        const bool whole = isWhole(e);
        const tgUInt4 m = whole ? frame.rows(e) : 0;
        const tgUInt4 n = whole ? frame.cols(e) : 0;
        frame.saveHead(d, e, m, n);
        const T def = defaultValue[e];
        saveWords(d, &def, 1);
        frame.saveHeaders(d, e, m, n);
        saveWords(d, elementsOf(cells, e), m * n);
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
        tg2DTblFrame<R, C>::restoreHead(s, t, m, n);
        t.setDefaultValue(readElement<T>(s));
        t.setNumRows(m);
        t.setNumCols(n);
        tg2DTblFrame<R, C>::restoreHeaders(s, t, m, n);
        for (tgUInt4 i = 0; i < m; i++) {
            for (tgUInt4 j = 0; j < n; j++) {
                t.setValue(i, j, readElement<T>(s));
            }
        }
        replayContent(*this, index, code, t);
    }

    void store(tgUInt4 e, const Tbl& t)
    {
        const tgUInt4 owners = getNumUsed();
        frame.storeNamesAndTypes(e, t);
        defaultValue[e] = t.getDefaultValue();
        const tgUInt4 m = t.getNumRows();
        const tgUInt4 n = t.getNumCols();
        tgArray<T> c(m * n);
        c.setNumElements(m * n);
        for (tgUInt4 i = 0; i < m; i++) {
            for (tgUInt4 j = 0; j < n; j++) {
                c[i * n + j] = t.getValue(i, j);
            }
        }
        frame.storeHeaders(e, t, owners);
        storeArray(cells, e, c.getElements(), m * n, owners);
    }

    // Exactly one cell per row and column.
    bool isWhole(tgUInt4 e) const { return cells.getCount(e) == tgUInt8(frame.rows(e)) * frame.cols(e); }

    tg2DTblFrame<R, C> frame;
    tgWordArrayMemTbl<T> cells;
    tgVarMemTbl<T> defaultValue;
};

typedef tg2DTblValueTbl<int, int, int, tgcInt2DTblValueSubType, tgcInt2DTblValueType> tgInt2DTblValueTbl;
typedef tg2DTblValueTbl<float, float, float, tgcFlt2DTblValueSubType, tgcFlt2DTblValueType> tgFlt2DTblValueTbl;
typedef tg2DTblValueTbl<float, int, float, tgcFltIntFltTblValueSubType, tgcFltIntFltTblValueType>
    tgFltIntFltTblValueTbl;

namespace {

// Rows without columns or columns without rows (base error 104).
template <class Tbl>
void checkShape(const Tbl& t)
{
    if ((t.getNumRows() == 0) != (t.getNumCols() == 0)) {
        throw tgError(tgcIllDefinedTblSpecified);
    }
}

}  // namespace

TG_TBL_VALUE_KIND(Int2DTbl, checkShape)
TG_TBL_VALUE_KIND(Flt2DTbl, checkShape)
TG_TBL_VALUE_KIND(FltIntFltTbl, checkShape)

}  // namespace Tesselgrid_4
