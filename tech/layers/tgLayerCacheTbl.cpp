#include "tgLayerCacheTbl.h"

#include "tgLayer.h"
#include "tgLayerTbl.h"
#include "tgPhysicalLayerTbl.h"
#include "tgStringTbl.h"
#include "tgTech.h"
#include "tgTechArrays.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechData.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

namespace {

const tgLayerTbl* layersOf(const tgDataTbl* t) { return static_cast<const tgLayerTbl*>(t); }

// Visits every excluded name of the physical layers of table t.
template <class F>
void forEachExclusion(tgLayerTbl* t, F visit)
{
    tgPhysicalLayerTbl* phys = static_cast<tgPhysicalLayerTbl*>(t->getSubTbl(tgcPhysicalLayerSubType));
    if (!phys)
        return;
    const tgStringTbl* strings = t->getNameCol().getStringTbl();
    tgArray<tgStringRef> refs;
    for (tgUInt4 i = 0; i < t->getNumUsed(); i++) {
        if (!t->isLive(i) || t->getSubType(i) != tgcPhysicalLayerSubType)
            continue;
        phys->getExcludedRefs(i, refs);
        for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
            visit(i, std::string_view(strings->getText(refs[k].getValue())));
    }
}

}  // namespace

tgLayerCacheTbl::tgLayerCacheTbl(const tgLayerTbl& owner) : tgNamedTechCacheTbl(owner, tgcLayerNameTechConflictType) {}

tgLayerCacheTbl::~tgLayerCacheTbl() {}

void tgLayerCacheTbl::clear()
{
    tgNamedTechCacheTbl::clear();
    numbers.clear();
    excluded.clear();
}

void tgLayerCacheTbl::build()
{
    tgNamedTechCacheTbl::build();
    tgTechData* tech = static_cast<tgTechData*>(getOwnerTbl().getDatabase());
    const tgTechDataArray list(tech->getRefList().getTechDataList());
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        tgLayerTbl* t = static_cast<tgLayerTbl*>(list[k]->findDataTbl(tgLayerTbl::dataType));
        if (t)
            forEachExclusion(t, [&](tgUInt4 i, std::string_view name) { addExcludedToLocal(t, i, name); });
    }
}

tgUInt4 tgLayerCacheTbl::add(const tgDataTbl* tbl, tgUInt4 i)
{
    const tgUInt4 e = tgNamedTechCacheTbl::add(tbl, i);
    if (e != tgNullIndex)
        numbers.add(e, layersOf(tbl)->getNumber(i));
    return e;
}

void tgLayerCacheTbl::remove(const tgDataTbl* tbl, tgUInt4 i)
{
    const tgUInt4 number = layersOf(tbl)->getNumber(i);
    for (tgUInt4 e = numbers.find(number); e != tgNullIndex; e = numbers.getNext(e)) {
        if (getObjectTbl(e) == tbl && getObjectIndex(e) == i) {
            numbers.remove(e, number);
            break;
        }
    }
    tgNamedTechCacheTbl::remove(tbl, i);
}

const std::vector<tgLayerCacheTbl::Excluding>* tgLayerCacheTbl::getExcluding(std::string_view name) const
{
    auto it = excluded.find(name);
    return it == excluded.end() ? nullptr : &it->second;
}

bool tgLayerCacheTbl::hasConflict(tgUInt4 e) const
{
    if (tgNamedTechCacheTbl::hasConflict(e) || numbers.getNext(e) != tgNullIndex)
        return true;
    std::string_view name;
    return getName(getObjectTbl(e), getObjectIndex(e), name) && getExcluding(name);
}

int tgLayerCacheTbl::hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const
{
    int found = tgNamedTechCacheTbl::hasConflictsAt(e, tech, mgr);
    tgObjectArray objects;
    if (numbers.getNext(e) != tgNullIndex && findConflict(e, numbers.getChain(), objects)) {
        reportConflict(tech, mgr, tgcLayerNumberTechConflictType, objects);
        found = 1;
    }
    std::string_view name;
    if (getName(getObjectTbl(e), getObjectIndex(e), name)) {
        if (const std::vector<Excluding>* by = getExcluding(name)) {
            tgDataTbl* layerTbl = const_cast<tgDataTbl*>(getObjectTbl(e));
            const tgLayer* layer = static_cast<const tgLayer*>(layerTbl->getObject(getObjectIndex(e)));
            for (const Excluding& x : *by) {
                const tgPhysicalLayer* excluding =
                    static_cast<const tgPhysicalLayer*>(const_cast<tgDataTbl*>(x.tbl)->getObject(x.index));
                mgr.notifyExcludedLayer(tech->getTech(), excluding, layer);
            }
            found = 1;
        }
    }
    return found;
}

void tgLayerCacheTbl::addExcludedToLocal(const tgDataTbl* tbl, tgUInt4 index, std::string_view name)
{
    auto it = excluded.find(name);
    if (it == excluded.end())
        it = excluded.emplace(std::string(name), std::vector<Excluding>()).first;
    it->second.push_back({tbl, index});
}

void tgLayerCacheTbl::removeExcludedFromLocal(const tgDataTbl* tbl, tgUInt4 index, std::string_view name)
{
    auto it = excluded.find(name);
    if (it == excluded.end())
        return;
    std::vector<Excluding>& by = it->second;
    for (auto x = by.begin(); x != by.end(); ++x) {
        if (x->tbl == tbl && x->index == index) {
            by.erase(x);
            break;
        }
    }
    if (by.empty())
        excluded.erase(it);
}

void tgLayerCacheTbl::validateNameInLocal(const tgString& name) const
{
    if (find(name) != tgNullIndex)
        throw tgTechError(tgcLayerNameExists, name.getData());
    if (getExcluding(std::string_view(name.getData())))
        throw tgTechError(tgcLayerIsExcluded, name.getData());
}

tgUInt8 tgLayerCacheTbl::calcVMSize() const
{
    tgUInt8 size = tgNamedTechCacheTbl::calcVMSize() + numbers.calcVMSize() + excluded.bucket_count() * sizeof(void*);
    for (const auto& x : excluded)
        size += sizeof(x) + x.first.capacity() + x.second.capacity() * sizeof(Excluding) + 2 * sizeof(void*);
    return size;
}

// ---------------------------------------------------------------- manager

tgLayerCacheMgr::tgLayerCacheMgr(tgLayerTbl& owner) : tgNamedTechCacheMgr(owner, tgcLayerNameTechConflictType) {}

tgLayerCacheMgr::~tgLayerCacheMgr() {}

tgTechCacheTbl* tgLayerCacheMgr::allocCacheTbl() const
{
    return new tgLayerCacheTbl(static_cast<const tgLayerTbl&>(getOwnerTbl()));
}

namespace {

// This manager's cache and the caches of the tables of every technology
// that uses the owner's, when built: one set for adding and removing.
template <class F>
void forEachBuiltCache(const tgLayerCacheMgr& mgr, F visit)
{
    if (mgr.isBuilt())
        visit(mgr.getLayerCacheTbl());
    const tgTechDataArray& users = mgr.getTechData()->getUsedInList().getTechDataList();
    for (tgUInt4 k = 0; k < users.getNumElements(); k++) {
        tgLayerTbl* t = static_cast<tgLayerTbl*>(users[k]->getDataTbl(tgLayerTbl::dataType));
        if (t && t->getLayerCacheMgr().isBuilt())
            visit(t->getLayerCacheTbl());
    }
}

}  // namespace

void tgLayerCacheMgr::addExcluded(tgUInt4 index, std::string_view name)
{
    forEachBuiltCache(*this, [&](tgLayerCacheTbl& c) { c.addExcludedToLocal(&getOwnerTbl(), index, name); });
}

void tgLayerCacheMgr::removeExcluded(tgUInt4 index, std::string_view name)
{
    forEachBuiltCache(*this, [&](tgLayerCacheTbl& c) { c.removeExcludedFromLocal(&getOwnerTbl(), index, name); });
}

}  // namespace Tesselgrid_4
