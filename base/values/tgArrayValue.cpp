#include "tgArrayValue.h"

#include <cstring>

#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgTblValueStore.h"
#include "tgUndoStack.h"
#include "tgValueTbl.h"
#include "tgWordArrayMemTbl.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";

using namespace tgTblValueStore;

// The range column: ranges read from a file are checked as the range
// constructors check them (base errors 152, 151).
class tgIntRangeArrayColumn : public tgWordArrayMemTbl<tgIntRange> {
public:
    void read(tgLongMapMemoryLoc& loc) override
    {
        tgWordArrayMemTbl<tgIntRange>::read(loc);
        if (!holdsData())
            return;
        for (tgUInt4 e = 0; e < getOwnerCount(); e++) {
            const tgUInt4 n = getCount(e);
            const unsigned char* p = bytes.get(e);
            for (tgUInt4 k = 0; k < n; k++) {
                tgInt4 w[3];
                std::memcpy(w, p + k * sizeof(tgIntRange), sizeof w);
                rangeFromFields(w[0], w[1], w[2]);
            }
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- sub-tables

// Elements are records of 32-bit fields in column Col (768): a file of the
// other byte order has each field reversed, not the record as a whole.
template <class E, class Col, tgValueSubTypeEnum S, tgUInt4 Type>
class tgArrayValueTbl : public tgValueSubTbl {
public:
    static constexpr tgValueSubTypeEnum subtype = S;
    static constexpr tgUInt4 objectType = Type;

    tgArrayValueTbl() : tgValueSubTbl(tgValueSubType::getDataID(S), 1) { addMemTbl(col, 768, tgColumn::stored); }

    void getValue(tgUInt4 index, tgArray<E>& out) const { col.get(getRow(index), out); }
    tgUInt4 getCount(tgUInt4 index) const { return col.getCount(getRow(index)); }

    tgUInt4 create(const E* e, tgUInt4 n)
    {
        return createEntry(S, [&](tgUInt4 row, tgUInt4 index) {
            col.set(row, e, n);
            own(index, e, n);
        });
    }

    void setValue(tgUInt4 index, const E* e, tgUInt4 n)
    {
        // The caller's elements may be this table's own storage.
        const tgArray<E> copy(e, n);
        modifyEntry(index, tgcSetValueModType, [&](tgUInt4 row) {
            if constexpr (S == tgcValueArrayValueSubType)
                releaseSubValueOwnership(index);
            col.set(row, copy.getElements(), n);
            own(index, copy.getElements(), n);
        });
    }

    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override
    {
        auto* o = static_cast<tgArrayValueTbl*>(other);
        const tgUInt4 row = getRow(index), orow = o->getRow(otherIndex);
        const tgUInt4 n = col.getCount(row);
        if (n != o->col.getCount(orow))
            return false;
        if (n == 0)
            return true;
        const E* a = elementsOf(col, row);
        const E* b = elementsOf(o->col, orow);
        if constexpr (S != tgcValueArrayValueSubType) {
            return std::memcmp(a, b, n * sizeof(E)) == 0;
        } else {
            const tgValueTbl* vt = getValueTbl();
            const tgValueTbl* ot = o->getValueTbl();
            for (tgUInt4 k = 0; k < n; k++) {
                // A member whose entry is free counts as null.
                const tgUInt4 x = vt->isLive(a[k]) ? a[k] : tgNullIndex;
                const tgUInt4 y = ot->isLive(b[k]) ? b[k] : tgNullIndex;
                if (x == tgNullIndex || y == tgNullIndex) {
                    if (x != y)
                        return false;
                    continue;
                }
                if (!vt->isEqual(x, y, ot))
                    return false;
            }
            return true;
        }
    }

    tgUInt4 copyTo(tgUInt4 index, tgValueTbl* target) override
    {
        tgArray<E> elems;
        getValue(index, elems);
        if constexpr (S == tgcValueArrayValueSubType) {
            tgValueTbl* vt = getValueTbl();
            // Every member is checked before anything is copied, so that a
            // refused member leaves nothing behind in the target.
            for (tgUInt4 k = 0; k < elems.getNumElements(); k++)
                if (elems[k] != tgNullIndex && vt->isLive(elems[k]))
                    tgValueTbl::checkCopyable(vt->getSubType(elems[k]), target == vt);
            for (tgUInt4 k = 0; k < elems.getNumElements(); k++)
                elems[k] = vt->isLive(elems[k]) ? vt->copyTo(elems[k], target) : tgNullIndex;
        }
        auto* t = static_cast<tgArrayValueTbl*>(target->getValueSubTbl(S));
        return t->create(elems.getElements(), elems.getNumElements());
    }

    void getOwnedValues(tgUInt4 index, tgArray<tgUInt4>& result) const override
    {
        result.setNumElements(0);
        if constexpr (S == tgcValueArrayValueSubType) {
            tgArray<E> elems;
            getValue(index, elems);
            const tgValueTbl* vt = getValueTbl();
            for (tgUInt4 k = 0; k < elems.getNumElements(); k++)
                if (elems[k] != tgNullIndex && vt->isLive(elems[k]))
                    result.append(elems[k]);
        }
    }

    // The count, then every element as its 32-bit fields.
    void saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* data) override
    {
        if (!recordsContent(code))
            return;
        const tgUInt4 row = getRow(index);
        saveCounted(data, elementsOf(col, row), col.getCount(row));
    }

    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override
    {
        if (!recordsContent(code))
            return;
        tgArray<E> elems;
        readCounted(mgr->getRestoreStack(), elems);
        replayContent(*this, index, code, elems.getElements(), elems.getNumElements());
    }

    bool isConsistent() const override
    {
        if constexpr (S == tgcValueArrayValueSubType) {
            const tgUInt4 used = getValueTbl()->getNumUsed();
            return eachValue([used](tgUInt4, tgArray<E>& members) {
                for (tgUInt4 k = 0; k < members.getNumElements(); k++)
                    if (members[k] != tgNullIndex && members[k] >= used)
                        return false;
                return true;
            });
        }
        return true;
    }

    void postDefragment(tgUInt4, const tgDefragmentMap& map) override
    {
        if constexpr (S == tgcValueArrayValueSubType) {
            eachValue([&](tgUInt4 i, tgArray<E>& members) {
                for (tgUInt4 k = 0; k < members.getNumElements(); k++)
                    if (members[k] != tgNullIndex)
                        members[k] = map[members[k]];
                col.set(getRow(i), members.getElements(), members.getNumElements());
                return true;
            });
        }
    }

private:
    // Calls visit(index, elements) for each live value of this kind in turn
    // until it returns false; whether every call returned true.
    template <class Visit>
    bool eachValue(const Visit& visit) const
    {
        const tgValueTbl* vt = getValueTbl();
        tgArray<E> elems;
        for (tgUInt4 i = 0; i < vt->getNumUsed(); i++) {
            if (vt->isDeleted(i) || vt->getSubType(i) != S)
                continue;
            getValue(i, elems);
            if (!visit(i, elems))
                return false;
        }
        return true;
    }

    // Value arrays own their members.
    void own(tgUInt4 index, const E* e, tgUInt4 n)
    {
        if constexpr (S == tgcValueArrayValueSubType) {
            tgValueTbl* vt = getValueTbl();
            for (tgUInt4 k = 0; k < n; k++)
                if (e[k] != tgNullIndex && vt->isLive(e[k]))
                    vt->takeOwnership(e[k], tgValueTbl::valueDataType, index);
        } else {
            (void)index;
            (void)e;
            (void)n;
        }
    }

    Col col;
};

typedef tgArrayValueTbl<tgBox, tgWordArrayMemTbl<tgBox>, tgcBoxArrayValueSubType, tgcBoxArrayValueType>
    tgBoxArrayValueTbl;
typedef tgArrayValueTbl<tgIntRange, tgIntRangeArrayColumn, tgcIntRangeArrayValueSubType, tgcIntRangeArrayValueType>
    tgIntRangeArrayValueTbl;
typedef tgArrayValueTbl<tgUInt4, tgWordArrayMemTbl<tgUInt4>, tgcValueArrayValueSubType, tgcValueArrayValueType>
    tgValueArrayValueTbl;

tgValueSubTbl* tgMakeBoxArrayValueTbl(tgDatabase*) { return new tgBoxArrayValueTbl; }
tgValueSubTbl* tgMakeIntRangeArrayValueTbl(tgDatabase*) { return new tgIntRangeArrayValueTbl; }
tgValueSubTbl* tgMakeValueArrayValueTbl(tgDatabase*) { return new tgValueArrayValueTbl; }

// ---------------------------------------------------------------- handles

namespace {

// The member indexes of array for a value array of vt (checks 168, 102,
// 105, 108; 100 unless the owned element is one of current's).
void memberIndexes(tgValueTbl* vt, const tgValueArray& array, tgArray<tgUInt4>& out, const tgValue* current)
{
    out.setNumElements(0);
    tgArray<tgUInt4> members;
    bool fetched = false;
    for (tgUInt4 k = 0; k < array.getNumElements(); k++) {
        const tgValue* v = array[k];
        if (!v)
            throw tgError(tgcInvalidObject, "null");
        if (!tgValue::isValueHandle(v))
            throw tgError(tgcInvalidValue, invalidArg);
        if (v->getValueTbl() != vt)
            throw tgError(tgcValueNotInSameDatabase);
        const tgUInt4 i = v->getIndex();
        if (vt->getSubType(i) == tgcValueArrayValueSubType)
            throw tgError(tgcInvalidValueArrayValue);
        if (vt->isOwned(i)) {
            if (!current)
                throw tgError(tgcValueAlreadyOwned);
            if (!fetched) {
                tgValueSubTblOf<tgValueArrayValueTbl>(vt)->getOwnedValues(current->getIndex(), members);
                fetched = true;
            }
            if (members.find(i) == tgNullIndex)
                throw tgError(tgcValueAlreadyOwned);
        }
        out.append(i);
    }
}

}  // namespace

tgBoxArrayValue* tgBoxArrayValue::create(tgObject* database, const tgBoxArray& array)
{
    if (array.getNumElements() == 0)
        throw tgError(tgcEmptyArrayValue);
    return tgCreateValue<tgBoxArrayValue, tgBoxArrayValueTbl>(database, array.getElements(),
                                                              array.getNumElements());
}

void tgBoxArrayValue::get(tgBoxArray& array) const
{
    tgCheckedValueSubTbl<tgBoxArrayValueTbl>(this)->getValue(getIndex(), array);
}

void tgBoxArrayValue::set(const tgBoxArray& array)
{
    if (array.getNumElements() == 0)
        throw tgError(tgcEmptyArrayValue);
    tgCheckedValueSubTbl<tgBoxArrayValueTbl>(this)->setValue(getIndex(), array.getElements(),
                                                             array.getNumElements());
}

tgIntRangeArrayValue* tgIntRangeArrayValue::create(tgObject* database, const tgIntRangeArray& array)
{
    return tgCreateValue<tgIntRangeArrayValue, tgIntRangeArrayValueTbl>(database, array.getElements(),
                                                                        array.getNumElements());
}

void tgIntRangeArrayValue::get(tgIntRangeArray& array) const
{
    tgCheckedValueSubTbl<tgIntRangeArrayValueTbl>(this)->getValue(getIndex(), array);
}

void tgIntRangeArrayValue::set(const tgIntRangeArray& array)
{
    tgCheckedValueSubTbl<tgIntRangeArrayValueTbl>(this)->setValue(getIndex(), array.getElements(),
                                                                  array.getNumElements());
}

tgValueArrayValue* tgValueArrayValue::create(tgObject* database, const tgValueArray& array)
{
    tgValueTbl* vt = tgValue::getTblOfDatabase(database);
    if (array.getNumElements() == 0)
        throw tgError(tgcEmptyArrayValue);
    tgArray<tgUInt4> members;
    memberIndexes(vt, array, members, nullptr);
    return static_cast<tgValueArrayValue*>(vt->getValue(
        tgValueSubTblOf<tgValueArrayValueTbl>(vt)->create(members.getElements(), members.getNumElements())));
}

void tgValueArrayValue::get(tgValueArray& array) const
{
    tgValueArrayValueTbl* t = tgCheckedValueSubTbl<tgValueArrayValueTbl>(this);
    tgValueTbl* vt = getValueTbl();
    tgArray<tgUInt4> members;
    t->getValue(getIndex(), members);
    array.setNumElements(0);
    array.setNumElements(members.getNumElements());
    for (tgUInt4 k = 0; k < members.getNumElements(); k++)
        array[k] = members[k] != tgNullIndex && vt->isLive(members[k]) ? vt->getValue(members[k]) : nullptr;
}

void tgValueArrayValue::set(const tgValueArray& array)
{
    tgValueArrayValueTbl* t = tgCheckedValueSubTbl<tgValueArrayValueTbl>(this);
    if (array.getNumElements() == 0)
        throw tgError(tgcEmptyArrayValue);
    tgArray<tgUInt4> members;
    memberIndexes(getValueTbl(), array, members, this);
    t->setValue(getIndex(), members.getElements(), members.getNumElements());
}

}  // namespace Tesselgrid_4
