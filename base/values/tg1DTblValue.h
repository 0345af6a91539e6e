// The value kinds that hold one one-dimensional lookup table of numbers:
// integer headers and values, float headers and values, integer headers
// with float values. The caller's table is copied in and out and never kept;
// only the items in use are stored, not the table's allocated slots.
// create takes a database object (base errors 137, 12); set and get take a
// live value of exactly their kind (base error 102). Nothing in the table is
// inspected: any header order and any types are stored as they are.
#pragma once

#include "tg1DLookupTbl.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

class tgInt1DTblValue : public tgValue {
public:
    typedef tg1DLookupTbl<int, int> Tbl;
    static tgInt1DTblValue* create(tgObject* database, const Tbl& table);
    // Base error 222 when the stored name is damaged, 254 for other damaged
    // contents.
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

class tgFlt1DTblValue : public tgValue {
public:
    typedef tg1DLookupTbl<float, float> Tbl;
    static tgFlt1DTblValue* create(tgObject* database, const Tbl& table);
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

class tgIntFltTblValue : public tgValue {
public:
    typedef tg1DLookupTbl<int, float> Tbl;
    static tgIntFltTblValue* create(tgObject* database, const Tbl& table);
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

}  // namespace Tesselgrid_4
