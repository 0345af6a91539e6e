// The value kinds that hold a one-dimensional lookup table with integer
// headers whose items and default value are arrays: of integer ranges, or of
// integer pairs. The caller's table is copied in and out and never kept.
// create takes a database object (base errors 137, 12); set and get take a
// live value of exactly their kind (base error 102).
#pragma once

#include "tg1DLookupTbl.h"
#include "tgDualInt.h"
#include "tgIntRange.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

class tgIntRangeArray1DTblValue : public tgValue {
public:
    typedef tg1DLookupTbl<int, tgIntRangeArray> Tbl;
    static tgIntRangeArray1DTblValue* create(tgObject* database, const Tbl& table);
    // Base errors 222 (damaged name), 161 and 162 (a stored Linear type,
    // which only a damaged file can hold), 254 (other damaged contents). A
    // stored default value without elements leaves the table's own.
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

class tgIntDualIntArrayTblValue : public tgValue {
public:
    typedef tg1DLookupTbl<int, tgDualIntArray> Tbl;
    static tgIntDualIntArrayTblValue* create(tgObject* database, const Tbl& table);
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

}  // namespace Tesselgrid_4
