// Two-dimensional lookup table: a grid of items indexed by a row and a column
// coordinate, ascending headers per axis, a name per axis, a default value,
// and per axis the rules for a coordinate between headers (interpolation) and
// beyond them (extrapolation). A plain value object; each row is a buffer of
// its own so that adding rows never moves existing cells.
#pragma once

#include <utility>

#include "tgLookupTblTypes.h"
#include "tgLookupTblUtil.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

template <class R, class C, class T>
class tg2DLookupTbl {
public:
    tg2DLookupTbl()
        : allocRows(1),
          allocCols(1),
          numRows(0),
          numCols(0),
          rowInterpolateType(tgcSnapUpInterpolateType),
          colInterpolateType(tgcSnapUpInterpolateType),
          rowLowerExtrapolateType(tgcSnapUpExtrapolateType),
          rowUpperExtrapolateType(tgcSnapDownExtrapolateType),
          colLowerExtrapolateType(tgcSnapUpExtrapolateType),
          colUpperExtrapolateType(tgcSnapDownExtrapolateType),
          defaultValue()
    {
        allocate(true);
    }

    // Tables of array items refuse Linear, testing row and column
    // interpolation, then row lower, row upper, column lower and column upper
    // extrapolation: tgError 161 or 162 with the type's name.
    tg2DLookupTbl(tgUInt4 rowCount, tgUInt4 colCount, const tgString& rowNameIn, const tgString& colNameIn,
                  T defaultValueIn, tgInterpolateType rowInterpolate, tgInterpolateType colInterpolate,
                  tgExtrapolateType rowLower, tgExtrapolateType rowUpper, tgExtrapolateType colLower,
                  tgExtrapolateType colUpper)
        : allocRows(rowCount),
          allocCols(colCount),
          numRows(rowCount),
          numCols(colCount),
          rowName(rowNameIn),
          colName(colNameIn),
          rowInterpolateType(rowInterpolate),
          colInterpolateType(colInterpolate),
          rowLowerExtrapolateType(rowLower),
          rowUpperExtrapolateType(rowUpper),
          colLowerExtrapolateType(colLower),
          colUpperExtrapolateType(colUpper),
          defaultValue(defaultValueIn)
    {
        tgLookupTblDetail::checkInterpolate<T>(rowInterpolate);
        tgLookupTblDetail::checkInterpolate<T>(colInterpolate);
        tgLookupTblDetail::checkExtrapolate<T>(rowLower);
        tgLookupTblDetail::checkExtrapolate<T>(rowUpper);
        tgLookupTblDetail::checkExtrapolate<T>(colLower);
        tgLookupTblDetail::checkExtrapolate<T>(colUpper);
        allocate(true);
    }

    // Copies the sizes, all allocated headers and the cells in use; the
    // allocated cells out of use hold the default value (empty arrays for
    // array items).
    tg2DLookupTbl(const tg2DLookupTbl& other)
        : allocRows(other.allocRows),
          allocCols(other.allocCols),
          numRows(other.numRows),
          numCols(other.numCols),
          rowName(other.rowName),
          colName(other.colName),
          rowInterpolateType(other.rowInterpolateType),
          colInterpolateType(other.colInterpolateType),
          rowLowerExtrapolateType(other.rowLowerExtrapolateType),
          rowUpperExtrapolateType(other.rowUpperExtrapolateType),
          colLowerExtrapolateType(other.colLowerExtrapolateType),
          colUpperExtrapolateType(other.colUpperExtrapolateType),
          defaultValue(other.defaultValue)
    {
        allocate(!tgLookupTblDetail::isObjectItem<T>);
        for (tgUInt4 i = 0; i < allocRows; i++) {
            rowHeaders[i] = other.rowHeaders[i];
        }
        for (tgUInt4 j = 0; j < allocCols; j++) {
            colHeaders[j] = other.colHeaders[j];
        }
        for (tgUInt4 i = 0; i < numRows; i++) {
            for (tgUInt4 j = 0; j < numCols; j++) {
                rows[i][j] = other.rows[i][j];
            }
        }
    }

    tg2DLookupTbl& operator=(const tg2DLookupTbl& other)
    {
        if (this != &other) {
            tg2DLookupTbl copy(other);
            swap(copy);
        }
        return *this;
    }

    ~tg2DLookupTbl() { releaseAll(); }

    // Shrinking keeps every stored row; growing within the allocation brings
    // them back unchanged. Rows beyond the allocation are new: header 0 and
    // the current default value in the cells (for array items only in the
    // columns in use; the others are empty arrays).
    void setNumRows(tgUInt4 n)
    {
        if (n > allocRows) {
            rowHeaders = tgLookupTblDetail::grow(rowHeaders, allocRows, n, R());
            rows = tgLookupTblDetail::grow<T*>(rows, allocRows, n, nullptr);
            tgUInt4 i = allocRows;
            try {
                for (; i < n; i++) {
                    rows[i] = makeRow(allocCols, tgLookupTblDetail::isObjectItem<T> ? numCols : allocCols);
                }
            } catch (...) {
                for (tgUInt4 k = allocRows; k < i; k++) {
                    tgLookupTblDetail::release(rows[k]);
                    rows[k] = nullptr;
                }
                throw;
            }
            allocRows = n;
        }
        numRows = n;
    }

    // The same on the column axis; every allocated row grows.
    void setNumCols(tgUInt4 n)
    {
        if (n > allocCols) {
            colHeaders = tgLookupTblDetail::grow(colHeaders, allocCols, n, C());
            if constexpr (tgLookupTblDetail::isObjectItem<T>) {
                resizeCols(n);
            } else {
                for (tgUInt4 i = 0; i < allocRows; i++) {
                    rows[i] = tgLookupTblDetail::grow(rows[i], allocCols, n, defaultValue);
                }
            }
            allocCols = n;
        }
        numCols = n;
    }

    // Rebuilds every allocated row with n cells, copying the existing cells
    // and giving new cells the default value; the column counts and headers
    // are the caller's. Rows never shrink below the allocated column count, so
    // a smaller n leaves the table as it is.
    void resizeCols(tgUInt4 n)
    {
        if (n <= allocCols) {
            return;
        }
        T** fresh = tgLookupTblDetail::allocFilled<T*>(allocRows, nullptr);
        tgUInt4 made = 0;
        try {
            for (; made < allocRows; made++) {
                fresh[made] = tgLookupTblDetail::allocEmpty<T>(n);
                for (tgUInt4 j = 0; j < allocCols; j++) {
                    fresh[made][j] = rows[made][j];
                }
                for (tgUInt4 j = allocCols; j < n; j++) {
                    fresh[made][j] = defaultValue;
                }
            }
        } catch (...) {
            for (tgUInt4 k = 0; k < made; k++) {
                tgLookupTblDetail::release(fresh[k]);
            }
            tgLookupTblDetail::release(fresh);
            throw;
        }
        for (tgUInt4 i = 0; i < allocRows; i++) {
            tgLookupTblDetail::release(rows[i]);
        }
        tgLookupTblDetail::release(rows);
        rows = fresh;
    }

    tgUInt4 getNumRows() const { return numRows; }
    tgUInt4 getNumCols() const { return numCols; }
    tgUInt4 getNumAllocatedRows() const { return allocRows; }
    tgUInt4 getNumAllocatedCols() const { return allocCols; }
    const tgString& getRowName() const { return rowName; }
    void setRowName(const tgString& text) { rowName = text; }
    const tgString& getColName() const { return colName; }
    void setColName(const tgString& text) { colName = text; }

    tgInterpolateType getRowInterpolateType() const { return rowInterpolateType; }
    void setRowInterpolateType(tgInterpolateType type) { setType(rowInterpolateType, type); }
    tgInterpolateType getColInterpolateType() const { return colInterpolateType; }
    void setColInterpolateType(tgInterpolateType type) { setType(colInterpolateType, type); }
    tgExtrapolateType getRowLowerExtrapolateType() const { return rowLowerExtrapolateType; }
    void setRowLowerExtrapolateType(tgExtrapolateType type) { setType(rowLowerExtrapolateType, type); }
    tgExtrapolateType getRowUpperExtrapolateType() const { return rowUpperExtrapolateType; }
    void setRowUpperExtrapolateType(tgExtrapolateType type) { setType(rowUpperExtrapolateType, type); }
    tgExtrapolateType getColLowerExtrapolateType() const { return colLowerExtrapolateType; }
    void setColLowerExtrapolateType(tgExtrapolateType type) { setType(colLowerExtrapolateType, type); }
    tgExtrapolateType getColUpperExtrapolateType() const { return colUpperExtrapolateType; }
    void setColUpperExtrapolateType(tgExtrapolateType type) { setType(colUpperExtrapolateType, type); }

    const R& getRowHeader(tgUInt4 i) const { return rowHeaders[i]; }
    void setRowHeader(tgUInt4 i, const R& header) { rowHeaders[i] = header; }
    const C& getColHeader(tgUInt4 j) const { return colHeaders[j]; }
    void setColHeader(tgUInt4 j, const C& header) { colHeaders[j] = header; }
    const T& getValue(tgUInt4 i, tgUInt4 j) const { return rows[i][j]; }
    void setValue(tgUInt4 i, tgUInt4 j, const T& value) { rows[i][j] = value; }
    const T& getDefaultValue() const { return defaultValue; }
    void setDefaultValue(const T& value) { defaultValue = value; }

    // True when every cell (i, j) below the two counts equals otherRows[i][j].
    bool compare(T* const* otherRows, tgUInt4 rowCount, tgUInt4 colCount) const
    {
        for (tgUInt4 i = 0; i < rowCount; i++) {
            if (!tgLookupTblDetail::sameItems(rows[i], otherRows[i], colCount)) {
                return false;
            }
        }
        return true;
    }

    // The allocation takes part: a grown table and one built at the same size
    // differ. The default value compares as a value; headers and numeric
    // cells by their bytes.
    bool operator==(const tg2DLookupTbl& other) const
    {
        return allocRows == other.allocRows && allocCols == other.allocCols && numRows == other.numRows &&
               numCols == other.numCols && rowName == other.rowName && colName == other.colName &&
               rowInterpolateType == other.rowInterpolateType && colInterpolateType == other.colInterpolateType &&
               rowLowerExtrapolateType == other.rowLowerExtrapolateType &&
               rowUpperExtrapolateType == other.rowUpperExtrapolateType &&
               colLowerExtrapolateType == other.colLowerExtrapolateType &&
               colUpperExtrapolateType == other.colUpperExtrapolateType && defaultValue == other.defaultValue &&
               tgLookupTblDetail::sameItems(rowHeaders, other.rowHeaders, numRows) &&
               tgLookupTblDetail::sameItems(colHeaders, other.colHeaders, numCols) &&
               compare(other.rows, numRows, numCols);
    }
    bool operator!=(const tg2DLookupTbl& other) const { return !(*this == other); }

    // The look-up. A table without rows or columns, and headers out of order
    // where the search cannot place a coordinate, give the default value.
    T find(const R& r, const C& c) const
    {
        if (numRows == 0 || numCols == 0) {
            return defaultValue;
        }
        tgUInt4 rowLo = 0;
        tgUInt4 rowHi = 0;
        tgUInt4 colLo = 0;
        tgUInt4 colHi = 0;
        Axis rowAxis = outside(rowHeaders, numRows, r, rowLowerExtrapolateType, rowUpperExtrapolateType, rowLo);
        if (rowAxis == axisDefault) {
            return defaultValue;
        }
        if (rowAxis == axisExtrapolate) {
            return extrapolate(r, c);
        }
        Axis colAxis = outside(colHeaders, numCols, c, colLowerExtrapolateType, colUpperExtrapolateType, colLo);
        if (colAxis == axisDefault) {
            return defaultValue;
        }
        if (colAxis == axisExtrapolate) {
            return extrapolate(r, c);
        }
        if (rowAxis == axisFixed) {
            rowHi = rowLo;
        } else if (!place(rowHeaders, numRows, r, rowInterpolateType, rowLo, rowHi)) {
            return defaultValue;
        }
        if (colAxis == axisFixed) {
            colHi = colLo;
        } else if (!place(colHeaders, numCols, c, colInterpolateType, colLo, colHi)) {
            return defaultValue;
        }
        if (rowLo == rowHi && colLo == colHi) {
            return rows[rowLo][colLo];
        }
        return interpolate(r, c, rowLo, rowHi, colLo, colHi);
    }

    // The cell or blend for coordinates bracketed by the given indices (equal
    // indices for an axis that is fixed). Linear interpolation needs Linear on
    // both axes; array and pointer items are never blended, their Linear axes
    // taking the lower index.
    T interpolate(const R& r, const C& c, tgUInt4 rowLo, tgUInt4 rowHi, tgUInt4 colLo, tgUInt4 colHi) const
    {
        if constexpr (tgLookupTblDetail::isNumericItem<T>) {
            if (rowInterpolateType == tgcLinearInterpolateType) {
                if (colInterpolateType != tgcLinearInterpolateType) {
                    return defaultValue;
                }
                return bilinear(r, c, rowLo, rowHi, colLo, colHi);
            }
            if (colInterpolateType == tgcLinearInterpolateType) {
                return defaultValue;
            }
        } else {
            (void)r;
            (void)c;
        }
        return rows[pick(rowInterpolateType, rowLo, rowHi)][pick(colInterpolateType, colLo, colHi)];
    }

    // Linear extension of the two outermost rows and columns; the default
    // value unless both governing types are Linear, the table has at least two
    // rows and two columns, and the items are numbers.
    T extrapolate(const R& r, const C& c) const
    {
        if constexpr (tgLookupTblDetail::isNumericItem<T>) {
            if (numRows < 2 || numCols < 2) {
                return defaultValue;
            }
            tgUInt4 rowLo = 0;
            tgUInt4 rowHi = 0;
            tgUInt4 colLo = 0;
            tgUInt4 colHi = 0;
            if (!linearPair(rowHeaders, numRows, r, rowInterpolateType, rowLowerExtrapolateType,
                            rowUpperExtrapolateType, rowLo, rowHi) ||
                !linearPair(colHeaders, numCols, c, colInterpolateType, colLowerExtrapolateType,
                            colUpperExtrapolateType, colLo, colHi)) {
                return defaultValue;
            }
            return bilinear(r, c, rowLo, rowHi, colLo, colHi);
        } else {
            (void)r;
            (void)c;
            return defaultValue;
        }
    }

private:
    enum Axis { axisSearch, axisFixed, axisDefault, axisExtrapolate };

    template <class F>
    void setType(F& field, F type)
    {
        if constexpr (std::is_same_v<F, tgInterpolateType>) {
            tgLookupTblDetail::checkInterpolate<T>(type);
        } else {
            tgLookupTblDetail::checkExtrapolate<T>(type);
        }
        field = type;
    }

    // A coordinate beyond the headers of its axis, by that side's type.
    template <class K>
    static Axis outside(const K* headers, tgUInt4 count, const K& key, tgExtrapolateType lower,
                        tgExtrapolateType upper, tgUInt4& fixedAt)
    {
        if (key < headers[0]) {
            switch (static_cast<tgExtrapolateTypeEnum>(lower)) {
            case tgcSnapUpExtrapolateType:
                fixedAt = 0;
                return axisFixed;
            case tgcLinearExtrapolateType:
                return axisExtrapolate;
            default:
                return axisDefault;
            }
        }
        if (headers[count - 1] < key) {
            switch (static_cast<tgExtrapolateTypeEnum>(upper)) {
            case tgcSnapDownExtrapolateType:
                fixedAt = count - 1;
                return axisFixed;
            case tgcLinearExtrapolateType:
                return axisExtrapolate;
            default:
                return axisDefault;
            }
        }
        return axisSearch;
    }

    // Places a coordinate within the headers: an exact hit fixes the axis
    // (moved by the inclusive types, but never off the table), a bracket gives
    // its pair. False when the headers are out of order around the key.
    template <class K>
    static bool place(const K* headers, tgUInt4 count, const K& key, tgInterpolateType type, tgUInt4& lo,
                      tgUInt4& hi)
    {
        switch (tgLookupTblDetail::search(headers, count, key, lo, hi)) {
        case tgLookupTblDetail::exactHit:
            if (type == tgcInclusiveSnapDownInterpolateType && lo > 0) {
                lo--;
            } else if (type == tgcInclusiveSnapUpInterpolateType && lo + 1 < count) {
                lo++;
            }
            hi = lo;
            return true;
        case tgLookupTblDetail::bracketed:
            return true;
        case tgLookupTblDetail::notFound:
            break;
        }
        return false;
    }

    static tgUInt4 pick(tgInterpolateType type, tgUInt4 lo, tgUInt4 hi)
    {
        return type == tgcSnapUpInterpolateType || type == tgcInclusiveSnapUpInterpolateType ? hi : lo;
    }

    // The pair of headers a linear extension on one axis runs through, when
    // that axis' governing type is Linear.
    template <class K>
    static bool linearPair(const K* headers, tgUInt4 count, const K& key, tgInterpolateType interpolateType,
                           tgExtrapolateType lower, tgExtrapolateType upper, tgUInt4& lo, tgUInt4& hi)
    {
        if (headers[count - 1] < key) {
            lo = count - 2;
            hi = count - 1;
            return upper == tgcLinearExtrapolateType;
        }
        if (!(headers[0] < key)) {
            lo = 0;
            hi = 1;
            return lower == tgcLinearExtrapolateType;
        }
        if (interpolateType != tgcLinearInterpolateType) {
            return false;
        }
        switch (tgLookupTblDetail::search(headers, count, key, lo, hi)) {
        case tgLookupTblDetail::exactHit:
            // Past the first header an exact hit runs through its lower
            // neighbour.
            if (lo == 0) {
                hi = 1;
            } else {
                lo = hi - 1;
            }
            return true;
        case tgLookupTblDetail::bracketed:
            return true;
        case tgLookupTblDetail::notFound:
            break;
        }
        return false;
    }

    T bilinear(const R& r, const C& c, tgUInt4 rowLo, tgUInt4 rowHi, tgUInt4 colLo, tgUInt4 colHi) const
    {
        double u = tgLookupTblDetail::fraction(r, rowHeaders[rowLo], rowHeaders[rowHi]);
        double w = tgLookupTblDetail::fraction(c, colHeaders[colLo], colHeaders[colHi]);
        return tgLookupTblDetail::blend(rows[rowLo][colLo], rows[rowHi][colLo], rows[rowHi][colHi],
                                        rows[rowLo][colHi], u, w);
    }

    // A row of size cells of which the first filled hold the default value.
    T* makeRow(tgUInt4 size, tgUInt4 filled) const
    {
        if constexpr (tgLookupTblDetail::isObjectItem<T>) {
            T* row = tgLookupTblDetail::allocEmpty<T>(size);
            for (tgUInt4 j = 0; j < filled && j < size; j++) {
                row[j] = defaultValue;
            }
            return row;
        } else {
            (void)filled;
            return tgLookupTblDetail::allocFilled(size, defaultValue);
        }
    }

    // Headers 0 and rows for the allocated counts; fill decides whether the
    // cells of array items hold the default value or start empty.
    void allocate(bool fill)
    {
        rowHeaders = nullptr;
        colHeaders = nullptr;
        rows = nullptr;
        try {
            rowHeaders = tgLookupTblDetail::allocFilled(allocRows, R());
            colHeaders = tgLookupTblDetail::allocFilled(allocCols, C());
            rows = tgLookupTblDetail::allocFilled<T*>(allocRows, nullptr);
            for (tgUInt4 i = 0; i < allocRows; i++) {
                rows[i] = makeRow(allocCols, fill ? allocCols : 0);
            }
        } catch (...) {
            releaseAll();
            throw;
        }
    }

    void releaseAll()
    {
        tgLookupTblDetail::release(rowHeaders);
        tgLookupTblDetail::release(colHeaders);
        if (rows) {
            for (tgUInt4 i = 0; i < allocRows; i++) {
                tgLookupTblDetail::release(rows[i]);
            }
        }
        tgLookupTblDetail::release(rows);
        rowHeaders = nullptr;
        colHeaders = nullptr;
        rows = nullptr;
    }

    void swap(tg2DLookupTbl& other)
    {
        std::swap(allocRows, other.allocRows);
        std::swap(allocCols, other.allocCols);
        std::swap(numRows, other.numRows);
        std::swap(numCols, other.numCols);
        std::swap(rowName, other.rowName);
        std::swap(colName, other.colName);
        std::swap(rowInterpolateType, other.rowInterpolateType);
        std::swap(colInterpolateType, other.colInterpolateType);
        std::swap(rowLowerExtrapolateType, other.rowLowerExtrapolateType);
        std::swap(rowUpperExtrapolateType, other.rowUpperExtrapolateType);
        std::swap(colLowerExtrapolateType, other.colLowerExtrapolateType);
        std::swap(colUpperExtrapolateType, other.colUpperExtrapolateType);
        std::swap(rowHeaders, other.rowHeaders);
        std::swap(colHeaders, other.colHeaders);
        std::swap(rows, other.rows);
        std::swap(defaultValue, other.defaultValue);
    }

    tgUInt4 allocRows;
    tgUInt4 allocCols;
    tgUInt4 numRows;
    tgUInt4 numCols;
    tgString rowName;
    tgString colName;
    tgInterpolateType rowInterpolateType;
    tgInterpolateType colInterpolateType;
    tgExtrapolateType rowLowerExtrapolateType;
    tgExtrapolateType rowUpperExtrapolateType;
    tgExtrapolateType colLowerExtrapolateType;
    tgExtrapolateType colUpperExtrapolateType;
    R* rowHeaders = nullptr;
    C* colHeaders = nullptr;
    T** rows = nullptr;
    T defaultValue;
};

}  // namespace Tesselgrid_4
