// Used-in lists: for each header object, the list of its users across several
// tables of one database, kept without a list object. The header's row in
// the header table's tgUsedInListMemTbl holds the first user; each user's row
// in its table's tgUsedInMemTbl holds the next user. A link is a pair (the
// user table's tgUsedInMemTbl, the entry index in that table). The lists
// exist only in memory: on disk both columns are only their state word.
#pragma once

#include "tgGenericBaseArray.h"
#include "tgGenericIndexTbl.h"
#include "tgMemberTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgUsedInMemTbl;

// The two per-row arrays of both columns: an entry index (none when unset)
// and the user table it lies in (null when unset).
class tgUsedInLinks {
public:
    tgUsedInLinks() : tables(0) {}

    tgUInt4 getIndex(tgUInt4 row) const { return index.get(row); }
    tgUsedInMemTbl* getTable(tgUInt4 row) const { return tables[row]; }
    void set(tgUInt4 row, tgUsedInMemTbl* tbl, tgUInt4 idx)
    {
        tables[row] = tbl;
        index.set(row, idx);
    }

    tgUInt4 getWidth() const { return index.getWidth() + tables.getWidth(); }
    void resize(tgUInt4 n)
    {
        index.resize(n);
        tables.resize(n);
    }
    tgUInt8 calcVMSize() const { return index.calcVMSize() + tables.calcVMSize(); }

private:
    tgGenericIndexTbl<unsigned int> index;
    tgGenericPagedArray<tgUsedInMemTbl*> tables;
};

// The header side: row h holds the first user of header h.
class tgUsedInListMemTbl : public tgMemberTbl {
public:
    tgUsedInListMemTbl();
    ~tgUsedInListMemTbl() override;

    tgUInt4 getWidth() const override { return links.getWidth(); }
    void resize(tgUInt4 n) override { links.resize(n); }
    tgUInt8 calcVMSize() const override { return tgMemberTbl::calcVMSize() + links.calcVMSize(); }

    // Puts user of tbl at the front of the header's list.
    void add(tgUInt4 header, tgUsedInMemTbl* tbl, tgUInt4 user);
    // Takes user of tbl out of the header's list (nothing when it is not in
    // it); the removed user's own link is left as it is.
    void remove(tgUInt4 header, tgUsedInMemTbl* tbl, tgUInt4 user);
    // Unbinds every user of the header, leaving its list empty.
    void unbind(tgUInt4 header);
    // Tells every user of the header to update, in list order.
    void update(tgUInt4 header);

    tgUsedInMemTbl* getFirstUserTbl(tgUInt4 header) const { return links.getTable(header); }
    tgUInt4 getFirstUser(tgUInt4 header) const { return links.getIndex(header); }

private:
    tgUsedInLinks links;
};

// The user side: row u holds the user after u in its header's list. The
// design and technology libraries derive the columns that forward unbind
// and update to the user's table; unbind must take the user out of its
// header's list.
class tgUsedInMemTbl : public tgMemberTbl {
public:
    tgUsedInMemTbl();
    ~tgUsedInMemTbl() override;

    tgUInt4 getWidth() const override { return links.getWidth(); }
    void resize(tgUInt4 n) override { links.resize(n); }
    tgUInt8 calcVMSize() const override { return tgMemberTbl::calcVMSize() + links.calcVMSize(); }

    virtual void unbind(tgUInt4 user) = 0;
    virtual void update(tgUInt4 user) = 0;

    tgUsedInMemTbl* getNextUserTbl(tgUInt4 user) const { return links.getTable(user); }
    tgUInt4 getNextUser(tgUInt4 user) const { return links.getIndex(user); }
    void setNextUser(tgUInt4 user, tgUsedInMemTbl* tbl, tgUInt4 next) { links.set(user, tbl, next); }

private:
    tgUsedInLinks links;
};

}  // namespace Tesselgrid_4
