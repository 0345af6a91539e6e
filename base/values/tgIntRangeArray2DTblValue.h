// The value kind that holds one two-dimensional lookup table with integer
// headers whose cells and default value are arrays of integer ranges. The
// caller's table is copied in and out and never kept. Any shape is stored,
// rows without columns included. create takes a database object (base
// errors 137, 12); set and get take a live value of this kind (base error
// 102).
#pragma once

#include "tg2DLookupTbl.h"
#include "tgIntRange.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

class tgIntRangeArray2DTblValue : public tgValue {
public:
    typedef tg2DLookupTbl<int, int, tgIntRangeArray> Tbl;
    static tgIntRangeArray2DTblValue* create(tgObject* database, const Tbl& table);
    // Base errors 222 (damaged name), 161 and 162 (a stored Linear type,
    // which only a damaged file can hold), 254 (other damaged contents). A
    // stored default value without ranges leaves the table's own.
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

}  // namespace Tesselgrid_4
