#include "tgDesignCollection.h"

#include "tgDesign.h"
#include "tgDesignData.h"
#include "tgDesignError.h"

namespace Tesselgrid_4 {

namespace {

tgDesignData* designAt(tgUInt4 i)
{
    tgDatabase* db = tgDatabase::getRegistered(i);
    return db && db->getType() == tgcDesignDBType ? dynamic_cast<tgDesignData*>(db) : nullptr;
}

// Whether a design matches a set of selection flags.
bool matchesIterFlags(const tgDesignData* d, tgUInt4 flags)
{
    const char mode = d->getMode();
    return (flags & tgcDesignIterAll) || ((flags & tgcDesignIterRegular) && mode != 'S' && mode != 's') ||
           ((flags & tgcDesignIterSubMaster) && (d->getFlags() & tgDesignData::subMasterFlag)) ||
           ((flags & tgcDesignIterViaMaster) && (d->getFlags() & tgDesignData::viaMasterFlag)) ||
           ((flags & tgcDesignIterScratch) && mode == 'S');
}

}  // namespace

tgDesignCollection::tgDesignCollection(tgUInt4 selector, const tgDesign* master)
    : selector(selector), superMaster(master ? static_cast<const tgDesignData*>(master->getPageDatabase()) : nullptr)
{
    if (selector > 1 && (getRawFlags() & tgcDesignIterAll))
        this->selector = 0;
    if (selector == 1 && (!superMaster || !(superMaster->getFlags() & tgDesignData::superMasterFlag)))
        throw tgDesignError(tgcInvalidSuperMasterDesign);
}

bool tgDesignCollection::selects(const tgDesignData* d) const
{
    if (selector == 0)
        return true;
    // Sub masters of a super master come with parameterised cells; none
    // exists yet.
    if (selector == 1)
        return false;
    return matchesIterFlags(d, getRawFlags());
}

tgUInt4 tgDesignCollection::getCount() const
{
    tgUInt4 n = 0;
    for (tgUInt4 i = 0; i < tgDatabase::getRegistrySize(); i++)
        if (const tgDesignData* d = designAt(i))
            n += selects(d) ? 1 : 0;
    return n;
}

bool tgDesignCollection::isEmpty() const
{
    for (tgUInt4 i = 0; i < tgDatabase::getRegistrySize(); i++)
        if (const tgDesignData* d = designAt(i); d && selects(d))
            return false;
    return true;
}

bool tgDesignCollection::includes(const tgDesign* design) const
{
    if (!design || !design->isValid() || design->getTypeNumber() != tgcDesignType)
        return false;
    const tgDesignData* d = dynamic_cast<const tgDesignData*>(design->getPageDatabase());
    return d && selects(d);
}

tgDesign* tgDesignIter::getNext()
{
    while (next < tgDatabase::getRegistrySize()) {
        tgDesignData* d = designAt(next++);
        if (d && collection.selects(d))
            return d->getDesign();
    }
    return nullptr;
}

}  // namespace Tesselgrid_4
