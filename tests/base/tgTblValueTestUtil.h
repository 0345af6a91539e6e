// Test support for the table-valued value kinds: builders of lookup tables
// and comparisons of table contents that leave allocation aside.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tg1DLookupTbl.h"
#include "tg2DLookupTbl.h"
#include "tgDualInt.h"
#include "tgIntRange.h"
#include "tgValueTestUtil.h"

namespace tgTblValueTest {

using namespace Tesselgrid_4;

// The value fixture under a suite name of its own (fixture classes of one
// name from several test files would share a suite).
struct TblValueFixture : tgValueTest::ValueFixture {};

inline tgIntRangeArray ranges(std::initializer_list<tgIntRange> l)
{
    tgIntRangeArray a;
    for (const tgIntRange& r : l)
        a.append(r);
    return a;
}

inline tgDualIntArray pairs(std::initializer_list<std::pair<int, int>> l)
{
    tgDualIntArray a;
    for (const auto& p : l) {
        tgDualInt d;
        d.first = p.first;
        d.second = p.second;
        a.append(d);
    }
    return a;
}

// A one-dimensional table with the given items, allocated for at least alloc
// items.
template <class H, class V>
tg1DLookupTbl<H, V> make1D(const char* name, const std::vector<std::pair<H, V>>& items, const V& def,
                           tgInterpolateType interp = tgcSnapDownInterpolateType,
                           tgExtrapolateType lower = tgcSnapUpExtrapolateType,
                           tgExtrapolateType upper = tgcSnapDownExtrapolateType, tgUInt4 alloc = 0)
{
    const tgUInt4 n = static_cast<tgUInt4>(items.size());
    tg1DLookupTbl<H, V> t(alloc > n ? alloc : n, name, def, interp, lower, upper);
    t.setNumItems(n);
    for (tgUInt4 i = 0; i < n; i++) {
        t.setHeader(i, items[i].first);
        t.setValue(i, items[i].second);
    }
    return t;
}

// A two-dimensional table with the given headers and cell(i, j).
template <class R, class C, class T>
tg2DLookupTbl<R, C, T> make2D(const char* rowName, const char* colName, const std::vector<R>& rows,
                              const std::vector<C>& cols, const std::function<T(tgUInt4, tgUInt4)>& cell,
                              const T& def, tgInterpolateType rowInterp = tgcSnapDownInterpolateType)
{
    const tgUInt4 m = static_cast<tgUInt4>(rows.size());
    const tgUInt4 n = static_cast<tgUInt4>(cols.size());
    tg2DLookupTbl<R, C, T> t(m, n, rowName, colName, def, rowInterp, tgcSnapUpInterpolateType,
                             tgcSnapUpExtrapolateType, tgcSnapDownExtrapolateType, tgcSnapDownExtrapolateType,
                             tgcSnapUpExtrapolateType);
    for (tgUInt4 i = 0; i < m; i++)
        t.setRowHeader(i, rows[i]);
    for (tgUInt4 j = 0; j < n; j++)
        t.setColHeader(j, cols[j]);
    for (tgUInt4 i = 0; i < m; i++)
        for (tgUInt4 j = 0; j < n; j++)
            t.setValue(i, j, cell(i, j));
    return t;
}

// Same counts, names, types, default value, headers and cells; allocation
// aside.
template <class R, class C, class T>
bool sameContent(const tg2DLookupTbl<R, C, T>& a, const tg2DLookupTbl<R, C, T>& b)
{
    if (a.getNumRows() != b.getNumRows() || a.getNumCols() != b.getNumCols() ||
        !(a.getRowName() == b.getRowName()) || !(a.getColName() == b.getColName()) ||
        a.getRowInterpolateType() != b.getRowInterpolateType() ||
        a.getColInterpolateType() != b.getColInterpolateType() ||
        a.getRowLowerExtrapolateType() != b.getRowLowerExtrapolateType() ||
        a.getRowUpperExtrapolateType() != b.getRowUpperExtrapolateType() ||
        a.getColLowerExtrapolateType() != b.getColLowerExtrapolateType() ||
        a.getColUpperExtrapolateType() != b.getColUpperExtrapolateType() ||
        !(a.getDefaultValue() == b.getDefaultValue()))
        return false;
    for (tgUInt4 i = 0; i < a.getNumRows(); i++)
        if (!(a.getRowHeader(i) == b.getRowHeader(i)))
            return false;
    for (tgUInt4 j = 0; j < a.getNumCols(); j++)
        if (!(a.getColHeader(j) == b.getColHeader(j)))
            return false;
    for (tgUInt4 i = 0; i < a.getNumRows(); i++)
        for (tgUInt4 j = 0; j < a.getNumCols(); j++)
            if (!(a.getValue(i, j) == b.getValue(i, j)))
                return false;
    return true;
}

// One-dimensional tables: operator== already leaves allocation aside.
template <class H, class V>
bool sameContent(const tg1DLookupTbl<H, V>& a, const tg1DLookupTbl<H, V>& b)
{
    return a == b;
}

}  // namespace tgTblValueTest
