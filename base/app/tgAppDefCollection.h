// The application definitions whose values an object holds, those that hold
// values anywhere in one data table, and every definition of the session,
// with the iterator over each. Definitions come in the session's row order.
#pragma once

#include "tgCollection.h"
#include "tgDomain.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppDataTbl;
class tgAppDef;
class tgDataTbl;
class tgObject;
class tgSession;

template <>
class tgCollection<tgAppDef, tgObject> {
public:
    // The definitions whose value the object holds (base error 168 for a
    // dead or foreign handle).
    explicit tgCollection(const tgObject* object);
    // The definitions with values anywhere in the data table of that index
    // of the database (loaded when still in the file); empty when the
    // database has no such table (base error 137 for an object that is not
    // a database).
    tgCollection(const tgObject* database, unsigned dataTableIndex, tgDomain domain);

    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgAppDef* def) const;

    // Whether the definition of that session row is in the collection of
    // table tbl (row: the object, 0xFFFFFFFF for the whole table).
    static bool holds(const tgDataTbl* tbl, tgUInt4 row, tgDomain domain, tgUInt4 defRow);
    tgAppDataTbl* getAppDataTbl() const;
    tgDataTbl* getTbl() const { return tbl; }
    // The object's row, 0xFFFFFFFF for the table form.
    tgUInt4 getObjectRow() const { return row; }
    tgDomain getDomain() const { return domain; }

private:
    tgDataTbl* tbl;
    tgUInt4 row;
    tgDomain domain;
};

template <>
class tgCollection<tgAppDef, tgSession> {
public:
    tgCollection() {}
    // The session's definitions (0 when the session has no table and
    // cannot make one).
    tgUInt4 getCount() const;
    bool isEmpty() const { return getCount() == 0; }
};

template <>
class tgIter<tgAppDef> {
public:
    explicit tgIter(const tgCollection<tgAppDef, tgSession>& c);
    explicit tgIter(const tgCollection<tgAppDef, tgObject>& c);
    tgIter(const tgIter& other) = default;
    tgIter& operator=(const tgIter& other) = default;

    // The next definition, null at the end.
    tgAppDef* getNext();
    void reset() { current = tgNullIndex; }

private:
    bool isSession;
    tgDataTbl* tbl;
    tgUInt4 row;
    tgDomain domain;
    tgUInt4 current;
};

}  // namespace Tesselgrid_4
