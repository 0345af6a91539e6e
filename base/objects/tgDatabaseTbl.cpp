#include "tgDatabaseTbl.h"

#include "tgDatabase.h"
#include "tgObjectPage.h"

namespace Tesselgrid_4 {

tgDatabaseTbl::tgDatabaseTbl(tgDatabase* db, tgType type, tgUInt4 slot)
    : tgDataTbl(db, slot, type, tgDatabase::databaseTblID, static_cast<tgIndexBaseMemTbl*>(nullptr), 0,
                tgDomain(tgcNoDomain), 1, 0),
      slot(slot)
{
    create();
}

tgDatabaseTbl::~tgDatabaseTbl()
{
    if (numUsed > numDeleted)
        destroy(0);
}

void tgDatabaseTbl::create()
{
    tgUInt4 i = alloc();
    if (tgObjectPageTbl* p = findObjectPageTbl(0)) {
        tgUInt4 t = static_cast<tgUInt4>(static_cast<tgTypeEnum>(type));
        p->setSlot(i, t ? static_cast<tgUInt1>(t - p->getTypeBase()) : 0);
    }
}

void tgDatabaseTbl::clear()
{
    tgDataTbl::clear();
    create();
    setFlags(0, getFlags(0) & ~(hasPropsFlag | inGroupFlag));
}

bool tgDatabaseTbl::allowConstraint() const
{
    tgUInt4 k = database->getType();
    return k != tgcLibDBType && k != tgcSessionDBType;
}

tgUInt4 tgDatabaseTbl::getCollCount(const tgBaseCollection& c) const { return database->getCollCount(c); }

bool tgDatabaseTbl::isCollEmpty(const tgBaseCollection& c) const { return database->isCollEmpty(c); }

bool tgDatabaseTbl::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    return database->collIncludes(c, obj);
}

void tgDatabaseTbl::getIterFirst(tgBaseIter& it) const { database->getIterFirst(it); }

void tgDatabaseTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl)
{
    if (pageTbl->getNumPages() == 0)
        pageTbl->addPages(1);
    tgUInt4 t = static_cast<tgUInt4>(static_cast<tgTypeEnum>(type));
    pageTbl->setSlot(0, t ? static_cast<tgUInt1>(t - pageTbl->getTypeBase()) : 0);
}

}  // namespace Tesselgrid_4
