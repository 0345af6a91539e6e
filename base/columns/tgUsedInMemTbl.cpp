#include "tgUsedInMemTbl.h"

namespace Tesselgrid_4 {

namespace {

// A column that holds no data yet gets its storage, sized to its table,
// before a link is stored in it.
void ensureData(tgMemberTbl& tbl)
{
    if (!tbl.holdsData()) {
        tbl.initData();
    }
}

}  // namespace

tgUsedInListMemTbl::tgUsedInListMemTbl() {}

tgUsedInListMemTbl::~tgUsedInListMemTbl() {}

void tgUsedInListMemTbl::add(tgUInt4 header, tgUsedInMemTbl* tbl, tgUInt4 user)
{
    ensureData(*this);
    ensureData(*tbl);
    tbl->setNextUser(user, links.getTable(header), links.getIndex(header));
    links.set(header, tbl, user);
}

void tgUsedInListMemTbl::remove(tgUInt4 header, tgUsedInMemTbl* tbl, tgUInt4 user)
{
    tgUsedInMemTbl* t = links.getTable(header);
    tgUInt4 i = links.getIndex(header);
    if (t == tbl && i == user) {
        links.set(header, tbl->getNextUserTbl(user), tbl->getNextUser(user));
        return;
    }
    // The walk ends at the list's end, so a user that is not in the list
    // changes nothing.
    while (t) {
        tgUsedInMemTbl* nt = t->getNextUserTbl(i);
        const tgUInt4 ni = t->getNextUser(i);
        if (nt == tbl && ni == user) {
            ensureData(*t);
            t->setNextUser(i, tbl->getNextUserTbl(user), tbl->getNextUser(user));
            return;
        }
        t = nt;
        i = ni;
    }
}

void tgUsedInListMemTbl::unbind(tgUInt4 header)
{
    while (tgUsedInMemTbl* t = links.getTable(header)) {
        const tgUInt4 user = links.getIndex(header);
        t->unbind(user);
        if (links.getTable(header) == t && links.getIndex(header) == user) {
            // The user's table left it in the list; take it out here, so
            // that the loop always ends.
            remove(header, t, user);
        }
    }
}

void tgUsedInListMemTbl::update(tgUInt4 header)
{
    tgUsedInMemTbl* t = links.getTable(header);
    tgUInt4 i = links.getIndex(header);
    while (t) {
        t->update(i);
        tgUsedInMemTbl* nt = t->getNextUserTbl(i);
        i = t->getNextUser(i);
        t = nt;
    }
}

tgUsedInMemTbl::tgUsedInMemTbl() {}

tgUsedInMemTbl::~tgUsedInMemTbl() {}

}  // namespace Tesselgrid_4
