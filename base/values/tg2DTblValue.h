// The value kinds that hold one two-dimensional lookup table of numbers:
// integer headers and cells, float headers and cells, float row headers
// with integer column headers and float cells. The caller's table is copied
// in and out and never kept; only the rows and columns in use are stored.
// create and set refuse a table with rows but no columns or columns but no
// rows (base error 104) before anything else; create takes a database
// object (base errors 137, 12); set and get take a live value of exactly
// their kind (base error 102).
#pragma once

#include "tg2DLookupTbl.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

class tgInt2DTblValue : public tgValue {
public:
    typedef tg2DLookupTbl<int, int, int> Tbl;
    static tgInt2DTblValue* create(tgObject* database, const Tbl& table);
    // Fills table: default value first (so that the cells it adds take it),
    // then the counts, names, types, headers and cells. The table keeps any
    // larger allocation it had. Base errors 222 (damaged name), 254 (other
    // damaged contents).
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

class tgFlt2DTblValue : public tgValue {
public:
    typedef tg2DLookupTbl<float, float, float> Tbl;
    static tgFlt2DTblValue* create(tgObject* database, const Tbl& table);
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

class tgFltIntFltTblValue : public tgValue {
public:
    typedef tg2DLookupTbl<float, int, float> Tbl;
    static tgFltIntFltTblValue* create(tgObject* database, const Tbl& table);
    void get(Tbl& table) const;
    void set(const Tbl& table);
};

}  // namespace Tesselgrid_4
