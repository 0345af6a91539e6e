#include "tgDualInt1DTblValue.h"

#include "tgDatabase.h"
#include "tgTblValueStore.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

using namespace tgTblValueStore;

// The first table in 768-771, 776, 777 with its default value in 781; the
// second in 772-775, 778, 779 with its default value in 780. Free entries
// are chained through the first table's name column.
class tgDualInt1DTblValueTbl : public tgValueSubTbl {
public:
    typedef tg1DLookupTbl<int, int> Tbl;
    typedef tg1DTblCols<int, int> Cols;
    static constexpr tgValueSubTypeEnum subtype = tgcDualInt1DTblValueSubType;
    static constexpr tgUInt4 objectType = tgcDualInt1DTblValueType;

    explicit tgDualInt1DTblValueTbl(tgDatabase* db)
        : tgValueSubTbl(tgValueSubType::getDataID(subtype),
                        static_cast<tgLongIndexBaseMemTbl*>(nullptr), 14), first(db), second(db)
    {
        // The free list is a column of a member: named once it is made.
        this->setFreeList(&first.name);
        first.add(*this, 768, 769, 776, 777);
        second.add(*this, 772, 773, 778, 779);
        first.addDefault(*this, 781);
        second.addDefault(*this, 780);
    }

    tgUInt4 create(const Tbl& a, const Tbl& b)
    {
        return createEntry(subtype, [&](tgUInt4 row) {
            first.store(row, a, getNumUsed());
            second.store(row, b, getNumUsed());
        });
    }

    // Modification type 2 sets the first table, 3 the second.
    void setValue(tgUInt4 index, const Tbl& t, tgValueModTypeEnum part)
    {
        modifyEntry(index, part, [&](tgUInt4 row) { colsOf(part).store(row, t, getNumUsed()); });
    }

    void getValue(tgUInt4 index, Tbl& t, tgValueModTypeEnum part) const { colsOf(part).load(getRow(index), t); }

    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override
    {
        const auto* o = static_cast<const tgDualInt1DTblValueTbl*>(other);
        const tgUInt4 a = getRow(index);
        const tgUInt4 b = o->getRow(otherIndex);
        return first.sameShape(a, o->first, b) && second.sameShape(a, o->second, b) &&
               first.sameDefault(a, o->first, b) && second.sameDefault(a, o->second, b) &&
               first.sameName(a, o->first, b) && second.sameName(a, o->second, b) &&
               first.sameItems(a, o->first, b) && second.sameItems(a, o->second, b);
    }

    tgUInt4 copyTo(tgUInt4 index, tgValueTbl* target) override
    {
        Tbl a;
        Tbl b;
        getValue(index, a, tgcSetValueModType);
        getValue(index, b, tgcSetSecondValueModType);
        return tgValueSubTblOf<tgDualInt1DTblValueTbl>(target)->create(a, b);
    }

    // Destroy: both tables; 2: the first; 3: the second.
    void saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* data) override
    {
        const tgUInt4 row = getRow(index);
        if (recordsContent(code)) {
            first.save(data, row);
        }
        if (code == tgcDestroyValueUndoCode || code == tgcSetSecondValueModType) {
            second.save(data, row);
        }
    }

    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override
    {
        tgUndoStack* s = mgr->getRestoreStack();
        if (code == tgcDestroyValueUndoCode) {
            Tbl a;
            Tbl b;
            Cols::restore(s, a);
            Cols::restore(s, b);
            create(a, b);
        } else if (code == tgcSetValueModType || code == tgcSetSecondValueModType) {
            Tbl t;
            Cols::restore(s, t);
            setValue(index, t, static_cast<tgValueModTypeEnum>(code));
        }
    }

private:
    const Cols& colsOf(tgValueModTypeEnum part) const { return part == tgcSetSecondValueModType ? second : first; }
    Cols& colsOf(tgValueModTypeEnum part) { return part == tgcSetSecondValueModType ? second : first; }

    Cols first;
    Cols second;
};

tgValueSubTbl* tgMakeDualInt1DTblValueTbl(tgDatabase* db) { return new tgDualInt1DTblValueTbl(db); }

tgDualInt1DTblValue* tgDualInt1DTblValue::create(tgObject* database, const Tbl& first, const Tbl& second)
{
    return tgCreateValue<tgDualInt1DTblValue, tgDualInt1DTblValueTbl>(database, first, second);
}

void tgDualInt1DTblValue::getFirst(Tbl& table) const
{
    tgCheckedValueSubTbl<tgDualInt1DTblValueTbl>(this)->getValue(getIndex(), table, tgcSetValueModType);
}

void tgDualInt1DTblValue::getSecond(Tbl& table) const
{
    tgCheckedValueSubTbl<tgDualInt1DTblValueTbl>(this)->getValue(getIndex(), table, tgcSetSecondValueModType);
}

void tgDualInt1DTblValue::setFirst(const Tbl& table)
{
    tgCheckedValueSubTbl<tgDualInt1DTblValueTbl>(this)->setValue(getIndex(), table, tgcSetValueModType);
}

void tgDualInt1DTblValue::setSecond(const Tbl& table)
{
    tgCheckedValueSubTbl<tgDualInt1DTblValueTbl>(this)->setValue(getIndex(), table, tgcSetSecondValueModType);
}

}  // namespace Tesselgrid_4
