#include "tgTechTbl.h"

#include "tgCollection.h"
#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgTech.h"
#include "tgTechData.h"

namespace Tesselgrid_4 {

// ---------------------------------------------------------------- objects

tgTech* tgTechObject::getTech() const { return static_cast<tgTechData*>(getPageDatabase())->getTech(); }

namespace {

const tgTechObjectV* techV(const tgObject* obj)
{
    const tgObjectV* v = obj->getV();
    return v->isTech() ? dynamic_cast<const tgTechObjectV*>(v) : nullptr;
}

}  // namespace

bool tgTechObject::isLayer() const
{
    const tgTechObjectV* v = techV(this);
    return v && v->isLayer();
}

bool tgTechObject::isSiteDef() const
{
    const tgTechObjectV* v = techV(this);
    return v && v->isSiteDef();
}

bool tgTechObject::isViaDef() const
{
    const tgTechObjectV* v = techV(this);
    return v && v->isViaDef();
}

// ---------------------------------------------------------------- tables

tgTechDataTbl::tgTechDataTbl(tgTechData* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                             tgUInt4 numMemTbls, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls)
    : tgDataTbl(db, dataType, type, id, freeList, numMemTbls, tgDomain(tgcNoDomain), numObjectPageTbls, numSubTbls)
{
}

tgTechDataTbl::tgTechDataTbl(tgTechData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                             tgLongIndexBaseMemTbl* freeList, tgUInt4 numMemTbls, tgUInt4 numObjectPageTbls,
                             tgUInt4 numSubTbls)
    : tgDataTbl(db, dataType, type, id, freeList, numMemTbls, tgDomain(tgcNoDomain), numObjectPageTbls, numSubTbls)
{
}

tgTechDataTbl::~tgTechDataTbl() {}

tgTechData* tgTechDataTbl::getTechData() const { return static_cast<tgTechData*>(getDatabase()); }

void tgTechDataTbl::getIterNext(tgBaseIter& it) const
{
    for (tgUInt4 i = it.getPosition() + 1; i < numUsed; i++) {
        if (!isDeleted(i) && isWalked(i, it)) {
            it.setPosition(i);
            return;
        }
    }
    it.setPosition(tgNullIndex);
    if (it.getFlags() & localOnlyIterFlag)
        return;
    // The walk started at the technology that owns the collection; its
    // reference list gives the next table of the slot.
    tgTechData* start = static_cast<tgTechData*>(it.getCollTbl()->getDatabase());
    tgUInt4 pos = it.getCursor();
    tgDataTbl* next = start->getNextTblInGraph(start->getRefList().getTechDataList(), pos, it.getSlot());
    it.setCursor(pos);
    it.setCurrentTbl(next);
    if (next)
        next->getIterNext(it);
}

// ---------------------------------------------------------------- names

tgNamedTechDataTbl::tgNamedTechDataTbl(tgTechData* db, tgUInt4 dataType, tgType type, tgUInt8 id,
                                       tgStringMemTbl& names, tgNamedTechCacheMgr& cacheMgr, tgUInt4 numMemTbls,
                                       tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls)
    : tgTechDataTbl(db, dataType, type, id, &names, numMemTbls, numObjectPageTbls, numSubTbls), names(names),
      cacheMgr(cacheMgr)
{
}

tgNamedTechDataTbl::~tgNamedTechDataTbl() {}

tgUInt4 tgNamedTechDataTbl::findLocal(const tgString& name) const
{
    if (!names.getStringTbl())
        return tgNullIndex;
    const tgUInt4 i = names.find(name);
    return i != tgNullIndex && isLive(i) ? i : tgNullIndex;
}

tgStringRef tgNamedTechDataTbl::validateName(const tgString& name) const
{
    tgTechData* tech = getTechData();
    const tgUInt4 slot = getDataType();
    auto shows = [&](tgTechData* top) {
        tgNamedTechDataTbl* t = dynamic_cast<tgNamedTechDataTbl*>(top->getFirstTblInGraph(slot));
        if (!t)
            return false;
        const tgNamedTechCacheTbl& cache = t->getNamedCacheTbl();
        return cache.find(name) != tgNullIndex;
    };
    const tgTechDataArray& users = tech->getUsedInList().getTechDataList();
    if (users.getNumElements() == 0) {
        if (shows(tech))
            return tgStringRef();
    } else {
        for (tgUInt4 i = 0; i < users.getNumElements(); i++) {
            tgTechData* u = users[i];
            if (u->getUsedInList().getTechDataList().getNumElements() == 0 && shows(u))
                return tgStringRef();
        }
    }
    return tech->createStringTbl()->add(name);
}

void tgNamedTechDataTbl::postCreate(tgUInt4 index, int markModified)
{
    tgDataTbl::postCreate(index, markModified);
    cacheMgr.addToCache(index);
}

void tgNamedTechDataTbl::preDestroy(tgUInt4 index, int)
{
    cacheMgr.removeFromCache(index);
    tgDataTbl::preDestroy(index, 1);
}

}  // namespace Tesselgrid_4
