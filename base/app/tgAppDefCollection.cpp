#include "tgAppDefCollection.h"

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppDefTbl.h"
#include "tgAppObjectDef.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgSparseMemTbl.h"

namespace Tesselgrid_4 {

namespace {

// Whether a definition of domain d counts in a collection of domain want.
bool domainMatches(tgDomain d, tgDomain want) { return d == want || d == tgDomain(tgcNoDomain); }

// Whether the value table holds a value other than the default for object.
bool holdsValue(const tgSparseMemTbl* t, tgUInt4 object)
{
    if (!t->holdsData())
        return false;
    const tgUInt4 s = t->findSparseIndex(object);
    return s != tgNullIndex && !t->hasDefaultValue(s);
}

}  // namespace

tgCollection<tgAppDef, tgObject>::tgCollection(const tgObject* object)
    : tbl(nullptr), row(tgNullIndex), domain(tgcNoDomain)
{
    if (!object || !object->isValid())
        throw tgError(tgcInvalidObject, "invalid Tesselgrid");
    tgBaseCollection::checkHandle(object);
    tbl = object->getDataTbl();
    row = object->getIndex();
    domain = object->getDomain();
}

tgCollection<tgAppDef, tgObject>::tgCollection(const tgObject* database, unsigned dataTableIndex, tgDomain d)
    : tbl(nullptr), row(tgNullIndex), domain(d)
{
    tgDatabase* db = tgAppObjectDef::validateDatabase(database);
    if (dataTableIndex < db->getNumSlots())
        tbl = db->findDataTbl(dataTableIndex);
}

tgAppDataTbl* tgCollection<tgAppDef, tgObject>::getAppDataTbl() const
{
    return tbl ? tbl->getAppDataTbl() : nullptr;
}

bool tgCollection<tgAppDef, tgObject>::holds(const tgDataTbl* tbl, tgUInt4 row, tgDomain domain, tgUInt4 defRow)
{
    const tgAppDataTbl* a = tbl ? tbl->getAppDataTbl() : nullptr;
    tgAppDefTbl* defs = tgAppDefTbl::find();
    if (!a || !defs || defRow >= defs->getNumRows() || defs->isDeleted(defRow))
        return false;
    const tgSparseMemTbl* t = a->getMemTbl(defRow);
    if (!t || !domainMatches(defs->getDefDomain(defRow), domain) || !defs->checkDataTbl(defRow, tbl))
        return false;
    return row == tgNullIndex ? a->hasValues(defRow) : holdsValue(t, row);
}

tgUInt4 tgCollection<tgAppDef, tgObject>::getCount() const
{
    const tgAppDataTbl* a = getAppDataTbl();
    if (!a)
        return 0;
    if (row != tgNullIndex)
        return a->getNumAppDefs(row, domain);
    const tgAppDefTbl* defs = tgAppDefTbl::find();
    tgUInt4 n = 0;
    for (tgUInt4 r = 0; defs && r < defs->getNumRows(); r++)
        if (holds(tbl, row, domain, r))
            n++;
    return n;
}

bool tgCollection<tgAppDef, tgObject>::isEmpty() const
{
    const tgAppDataTbl* a = getAppDataTbl();
    if (!a)
        return true;
    if (row != tgNullIndex)
        return !a->hasAppDef(row, domain);
    const tgAppDefTbl* defs = tgAppDefTbl::find();
    for (tgUInt4 r = 0; defs && r < defs->getNumRows(); r++)
        if (holds(tbl, row, domain, r))
            return false;
    return true;
}

bool tgCollection<tgAppDef, tgObject>::includes(const tgAppDef* def) const
{
    if (!tgAppDef::isAppDef(def))
        return false;
    return holds(tbl, row, domain, def->getRow());
}

tgCollection<tgAppDef, tgSession> tgSession::getAppDefs() const { return tgCollection<tgAppDef, tgSession>(); }

tgUInt4 tgCollection<tgAppDef, tgSession>::getCount() const
{
    try {
        return tgAppDefTbl::get()->getNumRows();
    } catch (const tgException&) {
        return 0;
    }
}

tgIter<tgAppDef>::tgIter(const tgCollection<tgAppDef, tgSession>&)
    : isSession(true), tbl(nullptr), row(tgNullIndex), domain(tgcNoDomain), current(tgNullIndex)
{
}

tgIter<tgAppDef>::tgIter(const tgCollection<tgAppDef, tgObject>& c)
    : isSession(false), tbl(c.getTbl()), row(c.getObjectRow()), domain(c.getDomain()), current(tgNullIndex)
{
}

tgAppDef* tgIter<tgAppDef>::getNext()
{
    tgAppDefTbl* defs = tgAppDefTbl::find();
    if (!defs)
        return nullptr;
    if (!isSession && (!tbl || !tbl->getAppDataTbl())) {
        return nullptr;
    }
    const tgUInt4 n = defs->getNumRows();
    while (current == tgNullIndex || current < n) {
        current = current == tgNullIndex ? 0 : current + 1;
        if (current >= n)
            break;
        if (isSession || tgCollection<tgAppDef, tgObject>::holds(tbl, row, domain, current))
            return tgAppDef::getFromRow(current);
    }
    current = n;
    return nullptr;
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

tgCollection<tgAppDef, tgObject> tgObject::getAppDefs() const { return tgCollection<tgAppDef, tgObject>(this); }

}  // namespace Tesselgrid_4
