#include "tg1DTblValue.h"

#include "tgDatabase.h"
#include "tgTblValueStore.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

using namespace tgTblValueStore;

// One stored table per entry: name 768, types 769-771, headers 772, values
// 773, default value 774; free entries are chained through the name column.
template <class H, class V, tgValueSubTypeEnum S, tgUInt4 Type>
class tg1DTblValueTbl : public tgOneTblValueSubTbl<tg1DTblValueTbl<H, V, S, Type>, tg1DLookupTbl<H, V>> {
protected:
    // Names of the base, which depends on this template's parameters.
    using tgValueSubTbl::addMemTbl;
    using tgValueSubTbl::getNumUsed;
    using tgValueSubTbl::getRow;
    using tgValueSubTbl::recordsContent;
    using tgValueSubTbl::replayContent;

public:
    typedef tg1DLookupTbl<H, V> Tbl;
    static constexpr tgValueSubTypeEnum subtype = S;
    static constexpr tgUInt4 objectType = Type;

    explicit tg1DTblValueTbl(tgDatabase* db)
        : tgOneTblValueSubTbl<tg1DTblValueTbl, Tbl>(tgValueSubType::getDataID(S),
                                                    static_cast<tgLongIndexBaseMemTbl*>(nullptr), 7), cols(db)
    {
        // The free list is a column of a member: named once it is made.
        this->setFreeList(&cols.name);
        cols.add(*this, 768, 769, 772, 773);
        cols.addDefault(*this, 774);
    }

    void store(tgUInt4 row, const Tbl& t) { cols.store(row, t, this->getNumUsed()); }

    void getValue(tgUInt4 index, Tbl& t) const { cols.load(getRow(index), t); }

    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override
    {
        const auto* o = static_cast<const tg1DTblValueTbl*>(other);
        const tgUInt4 a = getRow(index);
        const tgUInt4 b = o->getRow(otherIndex);
        return cols.sameShape(a, o->cols, b) && cols.sameDefault(a, o->cols, b) && cols.sameName(a, o->cols, b) &&
               cols.sameItems(a, o->cols, b);
    }

    void saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* data) override
    {
        if (recordsContent(code)) {
            cols.save(data, getRow(index));
        }
    }

    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override
    {
        if (!recordsContent(code)) {
            return;
        }
        Tbl t;
        tg1DTblCols<H, V>::restore(mgr->getRestoreStack(), t);
        replayContent(*this, index, code, t);
    }

private:
    tg1DTblCols<H, V> cols;
};

typedef tg1DTblValueTbl<int, int, tgcInt1DTblValueSubType, tgcInt1DTblValueType> tgInt1DTblValueTbl;
typedef tg1DTblValueTbl<float, float, tgcFlt1DTblValueSubType, tgcFlt1DTblValueType> tgFlt1DTblValueTbl;
typedef tg1DTblValueTbl<int, float, tgcIntFltTblValueSubType, tgcIntFltTblValueType> tgIntFltTblValueTbl;

TG_TBL_VALUE_KIND(Int1DTbl, acceptAnyTbl)
TG_TBL_VALUE_KIND(Flt1DTbl, acceptAnyTbl)
TG_TBL_VALUE_KIND(IntFltTbl, acceptAnyTbl)

}  // namespace Tesselgrid_4
