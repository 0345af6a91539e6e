// The value kind that holds two one-dimensional integer lookup tables, the
// first and the second, set and read independently (modification type 2
// for the first, 3 for the second). Stored, compared and copied as the
// one-dimensional table values (tg1DTblValue.h).
#pragma once

#include "tg1DLookupTbl.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

class tgDualInt1DTblValue : public tgValue {
public:
    typedef tg1DLookupTbl<int, int> Tbl;
    // Base errors 137, 12.
    static tgDualInt1DTblValue* create(tgObject* database, const Tbl& first, const Tbl& second);
    // Base error 102 unless the handle is a live value of this kind.
    void getFirst(Tbl& table) const;
    void getSecond(Tbl& table) const;
    void setFirst(const Tbl& table);
    void setSecond(const Tbl& table);
};

}  // namespace Tesselgrid_4
