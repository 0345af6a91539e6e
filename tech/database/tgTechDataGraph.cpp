#include <algorithm>

#include "tgCollection.h"
#include "tgLibData.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgTech.h"
#include "tgTechAttr.h"
#include "tgTechData.h"
#include "tgTechDataObserver.h"
#include "tgTechDataPvt.h"
#include "tgTechHeader.h"
#include "tgTechObserver.h"

namespace Tesselgrid_4 {

namespace {

tgObserverDispatcher<tgTech>* dispatcher() { return tgObserverDispatcher<tgTech>::ptr(); }

// Every open technology, in registry order.
template <class F>
void forEachTech(F call)
{
    for (tgUInt4 i = 0; i < tgDatabase::getRegistrySize(); i++) {
        tgDatabase* db = tgDatabase::getRegistered(i);
        if (db && db->getType() == tgcTechDBType)
            call(static_cast<tgTechData*>(db));
    }
}

// The object-header rows in ascending unbind rank.
std::vector<tgTechHeaderOpsRow> byUnbindRank()
{
    std::vector<tgTechHeaderOpsRow> rows = tgTechHeaderOpsRows();
    std::stable_sort(rows.begin(), rows.end(), [](const tgTechHeaderOpsRow& a, const tgTechHeaderOpsRow& b) {
        return a.ops.unbindRank < b.ops.unbindRank;
    });
    return rows;
}

// The slots whose tables keep a graph cache.
constexpr tgUInt4 cachedSlots[] = {8, 9, 12, 13, 14, 15, 17, 18, 30};

}  // namespace

// ---------------------------------------------------------------- tables of the graph

tgTechHeaderTbl* tgTechData::getHeaderTbl(int create)
{
    return static_cast<tgTechHeaderTbl*>(create ? createDataTbl(tgcHeaderTechDataType)
                                                : findDataTbl(tgcHeaderTechDataType));
}

tgUInt4 tgTechData::getNumRefs()
{
    tgTechHeaderTbl* tbl = getHeaderTbl(0);
    return tbl ? tbl->getNumRefs() : 0;
}

tgDataTbl* tgTechData::getNextTblInGraph(const tgTechDataArray& list, tgUInt4& pos, tgUInt4 k)
{
    if (k >= numBuiltInSlots || !hasSlotMaker(k)) {
        pos = list.getNumElements();
        return nullptr;
    }
    for (pos = pos == tgNullIndex ? 0 : pos + 1; pos < list.getNumElements(); pos++) {
        tgTechData* d = list[pos];
        if (tgDataTbl* t = d->getDataTbl(k))
            return t;
        // A technology with two or more references keeps the table of its
        // whole graph itself; with one it is served further down the list.
        if (d->getNumRefs() >= 2 || d->isOnDisk(k))
            return d->createDataTbl(k);
    }
    return nullptr;
}

tgDataTbl* tgTechData::getFirstTblInGraph(tgUInt4 k)
{
    tgUInt4 pos = tgNullIndex;
    return getNextTblInGraph(refList.getTechDataList(), pos, k);
}

void tgTechData::getIterFirstInGraph(tgBaseIter& it)
{
    tgUInt4 pos = tgNullIndex;
    tgDataTbl* t = getNextTblInGraph(refList.getTechDataList(), pos, it.getSlot());
    it.setCursor(pos);
    it.setCurrentTbl(t);
    it.setPosition(tgNullIndex);
    // Only technology tables walk on through the graph.
    tgTechDataTbl* tt = dynamic_cast<tgTechDataTbl*>(t);
    if (!tt || ((it.getFlags() & tgTechDataTbl::localOnlyIterFlag) && pos != 0))
        return;
    tt->getIterNext(it);
}

bool tgTechData::hasUnboundRefs()
{
    const tgTechHeaderDataArray& list = refList.getTechHeaderList();
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        if (!list[k].tbl->isBound(list[k].index))
            return true;
    return false;
}

// ---------------------------------------------------------------- caches

void tgTechData::markAffected()
{
    setFlag(affectedByGraphUpdateFlag, true);
    const tgTechDataArray& users = usedInList.getTechDataList();
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        users[k]->setFlag(affectedByGraphUpdateFlag, true);
}

void tgTechData::invalidateCaches()
{
    refList.setNeedsRebuild();
    // A table that was never loaded holds no cache: it is not read for this.
    for (tgUInt4 slot : cachedSlots) {
        tgDataTbl* t = getDataTbl(slot);
        if (!t)
            continue;
        if (tgNamedTechDataTbl* named = dynamic_cast<tgNamedTechDataTbl*>(t))
            named->getCacheMgr().invalidateCache();
        else if (tgTechGraphCacheOps[slot].invalidate)
            tgTechGraphCacheOps[slot].invalidate(t);
    }
    attrCache->invalidate(0);
}

void tgTechData::invalidateCachesPreUnbind()
{
    const tgTechDataArray users(usedInList.getTechDataList());
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        users[k]->invalidateCaches();
    const tgTechDataArray refs(refList.getTechDataList());
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        refs[k]->getUsedInList().setNeedsRebuild();
    invalidateCaches();
}

void tgTechData::invalidateCachesPostBind()
{
    invalidateCaches();
    const tgTechDataArray refs(refList.getTechDataList());
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        refs[k]->getUsedInList().setNeedsRebuild();
    const tgTechDataArray users(usedInList.getTechDataList());
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        users[k]->invalidateCaches();
}

void tgTechData::buildCaches()
{
    for (tgUInt4 slot : cachedSlots) {
        tgDataTbl* t = getDataTbl(slot);
        if (!t)
            continue;
        if (tgNamedTechDataTbl* named = dynamic_cast<tgNamedTechDataTbl*>(t))
            named->getCacheMgr().buildCache();
        else if (tgTechGraphCacheOps[slot].build)
            tgTechGraphCacheOps[slot].build(t);
    }
    getAttrCache();
}

// ---------------------------------------------------------------- object headers

void tgTechData::bindObjectHeaders()
{
    for (const tgTechHeaderOpsRow& row : tgTechHeaderOpsRows())
        if (tgDataTbl* t = findDataTbl(row.slot))
            row.ops.bindAll(t);
}

void tgTechData::unbindObjectHeaders()
{
    for (const tgTechHeaderOpsRow& row : byUnbindRank())
        if (tgDataTbl* t = findDataTbl(row.slot))
            row.ops.unbindAll(t, this);
}

void tgTechData::updateObjectHeadersInAffectedTechs()
{
    const std::vector<tgTechHeaderOpsRow> rows = byUnbindRank();
    forEachTech([&](tgTechData* t) {
        if (!t->isAffectedByGraphUpdate())
            return;
        for (const tgTechHeaderOpsRow& row : rows)
            if (tgDataTbl* tbl = t->findDataTbl(row.slot))
                row.ops.updateBindings(tbl);
    });
}

void tgTechData::bindObjectHeadersInAffectedTechs()
{
    forEachTech([](tgTechData* t) {
        if (t->isAffectedByGraphUpdate())
            t->bindObjectHeaders();
    });
}

void tgTechData::unsetAffectedByGraphUpdate()
{
    forEachTech([](tgTechData* t) { t->setFlag(affectedByGraphUpdateFlag, false); });
}

// ---------------------------------------------------------------- binding

int tgTechData::openGraph(tgTechHeaderTbl*& failTbl, tgUInt4& failIndex)
{
    tgTechHeaderTbl* tbl = getHeaderTbl(0);
    return tbl ? tbl->openGraph(failTbl, failIndex) : 1;
}

void tgTechData::bindToUsedInTechs()
{
    tgLibData* lib = getLibData();
    forEachTech([&](tgTechData* d) {
        if (d == this)
            return;
        if (tgTechHeaderTbl* tbl = d->getHeaderTbl(0))
            tbl->bindToTech(lib);
    });
}

void tgTechData::updateUsedInAttach()
{
    bindToUsedInTechs();
    const tgTechDataArray refs(refList.getTechDataList());
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        refs[k]->getUsedInList().setNeedsRebuild();
    usedInList.setNeedsRebuild();
    const tgTechDataArray users(usedInList.getTechDataList());
    for (tgUInt4 k = 0; k < users.getNumElements(); k++) {
        users[k]->invalidateCaches();
        users[k]->setFlag(affectedByGraphUpdateFlag, true);
    }
    updateObjectHeadersInAffectedTechs();
    tgTechDataObserver::notifyGraphUpdateBindObservers(this);
    unsetAffectedByGraphUpdate();
}

void tgTechData::updateUsedInDetach(tgTechData* tech)
{
    tech->addOpenCount(1);
    struct Hold {
        tgTechData* tech;
        ~Hold() { tech->addOpenCount(-1); }
    } hold{tech};
    const tgTechDataArray refs(tech->refList.getTechDataList());
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        refs[k]->getUsedInList().setNeedsRebuild();
    bool unbound = false;
    tgTechHeaderData h(tech->usedInHeaders.getHeadTbl(), tech->usedInHeaders.getHeadIndex());
    while (!h.isNull()) {
        const tgTechHeaderData next = tgTechHeaderList::nextOf(h);
        tgScalarName name;
        h.tbl->getRefLibName(h.index, name);
        // A header reached the technology through a library that no longer
        // does (or that is no longer open).
        tgLibData* lib = tgLibData::find(name);
        if (!lib || find(lib) != tech) {
            tgTechData* owner = h.tbl->getTechData();
            const tgTechDataArray users(owner->getUsedInList().getTechDataList());
            h.tbl->unbind(h.index, 1);
            owner->setFlag(affectedByGraphUpdateFlag, true);
            for (tgUInt4 k = 0; k < users.getNumElements(); k++) {
                users[k]->setFlag(affectedByGraphUpdateFlag, true);
                users[k]->invalidateCaches();
            }
            owner->invalidateCaches();
            unbound = true;
        }
        h = next;
    }
    if (unbound) {
        updateObjectHeadersInAffectedTechs();
        tgTechDataObserver::notifyGraphUpdateUnbindObservers(tech);
        unsetAffectedByGraphUpdate();
    }
}

void tgTechData::unbindFromUsedInTechs()
{
    while (!usedInHeaders.isEmpty()) {
        tgTechHeaderTbl* tbl = usedInHeaders.getHeadTbl();
        const tgUInt4 i = usedInHeaders.getHeadIndex();
        tbl->unbind(i, 0);
        // A header that could not be taken out would hold the walk.
        if (usedInHeaders.getHeadTbl() == tbl && usedInHeaders.getHeadIndex() == i)
            usedInHeaders.remove(i, tbl);
    }
}

void tgTechData::resetBindings()
{
    unbindObjectHeaders();
    invalidateCachesPreUnbind();
    if (tgTechHeaderTbl* tbl = static_cast<tgTechHeaderTbl*>(getDataTbl(tgcHeaderTechDataType)))
        tbl->unbindAll();
}

// ---------------------------------------------------------------- changes of references

void tgTechData::preModify(tgTechModTypeEnum type, tgUInt4 argument, const tgScalarName& name)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPreModifyObservers(getTech(), type);
    saveUndo(getRegistryIndex(), type, argument, name);
    advanceTimeStamp();
    setModified(true);
    setAllDatabasesArePreconditioned(0);
}

void tgTechData::postModify(tgTechModTypeEnum type)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPostModifyObservers(getTech(), type);
}

void tgTechData::preUpdateRefs()
{
    if (getNumRefs() == 0)
        return;
    setFlag(updatingRefsFlag, true);
    markAffected();
    invalidateCachesPreUnbind();
}

void tgTechData::updateRefs()
{
    updateObjectHeadersInAffectedTechs();
    tgTechDataObserver::notifyGraphUpdateUnbindObservers(this);
    unsetAffectedByGraphUpdate();
    setFlag(updatingRefsFlag, false);
}

void tgTechData::postUpdateRefs()
{
    markAffected();
    invalidateCachesPostBind();
    bindObjectHeadersInAffectedTechs();
    tgTechDataObserver::notifyGraphUpdateBindObservers(this);
    unsetAffectedByGraphUpdate();
}

void tgTechData::unsetRefsRaw()
{
    tgTechHeaderTbl* tbl = getHeaderTbl(0);
    if (!tbl || tbl->getNumRefs() == 0)
        return;
    setFlag(updatingRefsFlag, true);
    markAffected();
    invalidateCachesPreUnbind();
    tbl->destroyAll();
    updateObjectHeadersInAffectedTechs();
    tgTechDataObserver::notifyGraphUpdateUnbindObservers(this);
    unsetAffectedByGraphUpdate();
    setFlag(updatingRefsFlag, false);
}

void tgTechData::openRefs()
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPreOpenRefsObservers(getTech());
    markAffected();
    invalidateCachesPostBind();
    bindObjectHeadersInAffectedTechs();
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPostOpenRefsObservers(getTech());
    tgTechDataObserver::notifyGraphUpdateBindObservers(this);
    unsetAffectedByGraphUpdate();
}

void tgTechData::addRef(tgTechData* tech)
{
    preModify(tgcAddRefTechModType, tgNullIndex, tech->getLibName());
    preUpdateRefs();
    getHeaderTbl(1)->getHeader(tech);
    updateRefs();
    postUpdateRefs();
    postModify(tgcAddRefTechModType);
}

void tgTechData::addRef(const tgScalarName& name, int bind, tgUInt4 position)
{
    preModify(tgcAddRefTechModType, tgNullIndex, name);
    preUpdateRefs();
    tgTechHeaderTbl* tbl = getHeaderTbl(1);
    const tgUInt4 i = tbl->create(name, bind);
    if (position != tgNullIndex)
        tbl->moveInOrder(i, position);
    updateRefs();
    postUpdateRefs();
    postModify(tgcAddRefTechModType);
}

void tgTechData::removeRef(tgUInt4 headerIndex)
{
    tgTechHeaderTbl* tbl = getHeaderTbl(1);
    tgScalarName name;
    tbl->getRefLibName(headerIndex, name);
    preModify(tgcRemoveRefTechModType, tgNullIndex, name);
    preUpdateRefs();
    tbl->destroy(headerIndex);
    updateRefs();
    postUpdateRefs();
    postModify(tgcRemoveRefTechModType);
}

void tgTechData::removeRef(const tgString& text)
{
    const tgScalarName name(tgNativeNS(), text.getData());
    preModify(tgcRemoveRefTechModType, tgNullIndex, name);
    preUpdateRefs();
    if (tgTechHeaderTbl* tbl = getHeaderTbl(0)) {
        const tgUInt4 i = tbl->find(name);
        if (i != tgNullIndex)
            tbl->destroy(i);
    }
    updateRefs();
    postUpdateRefs();
    postModify(tgcRemoveRefTechModType);
}

void tgTechData::unsetRefs()
{
    preModify(tgcUnsetRefsTechModType, tgNullIndex, tgScalarName());
    unsetRefsRaw();
    postModify(tgcUnsetRefsTechModType);
}

namespace {

// Holds one unit of the open count of each technology while the old
// references go, so that one referenced before and after is not purged in
// between; a technology nothing holds afterwards is purged.
class TemporaryHolds {
public:
    explicit TemporaryHolds(const tgTechDataArray& techs) : techs(techs)
    {
        for (tgUInt4 k = 0; k < techs.getNumElements(); k++)
            techs[k]->addOpenCount(1);
    }
    // Gives the units back without purging.
    void release()
    {
        for (tgUInt4 k = 0; k < techs.getNumElements(); k++)
            techs[k]->addOpenCount(-1);
        released = true;
    }
    ~TemporaryHolds()
    {
        if (!released) {
            for (tgUInt4 k = 0; k < techs.getNumElements(); k++)
                techs[k]->addOpenCount(-1);
        }
    }
    TemporaryHolds(const TemporaryHolds&) = delete;
    TemporaryHolds& operator=(const TemporaryHolds&) = delete;

private:
    tgTechDataArray techs;
    bool released = false;
};

}  // namespace

void tgTechData::setRefs(const tgTechDataArray& techs)
{
    preModify(tgcSetRefsTechModType, tgNullIndex, tgScalarName());
    {
        TemporaryHolds holds(techs);
        unsetRefsRaw();
        tgTechHeaderTbl* tbl = getHeaderTbl(1);
        for (tgUInt4 k = 0; k < techs.getNumElements(); k++)
            tbl->getHeader(techs[k]);
    }
    openRefs();
    postModify(tgcSetRefsTechModType);
}

void tgTechData::setRefs(const tgArray<tgNameRef>& names, const tgArray<int>& bind)
{
    preModify(tgcSetRefsTechModType, tgNullIndex, tgScalarName());
    tgTechDataArray open;
    tgNameTbl* nameTbl = createNameTbl();
    for (tgUInt4 k = 0; k < names.getNumElements(); k++) {
        tgScalarName name;
        nameTbl->get(tgInternalNameRef(names[k].getValue() >> 1), name);
        if (tgLibData* lib = tgLibData::find(name))
            if (tgTechData* t = find(lib))
                open.append(t);
    }
    {
        TemporaryHolds holds(open);
        unsetRefsRaw();
        tgTechHeaderTbl* tbl = getHeaderTbl(1);
        for (tgUInt4 k = 0; k < names.getNumElements(); k++)
            tbl->create(names[k], k < bind.getNumElements() ? bind[k] : 0);
    }
    openRefs();
    postModify(tgcSetRefsTechModType);
}

}  // namespace Tesselgrid_4
