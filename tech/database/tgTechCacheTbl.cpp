#include "tgTechCacheTbl.h"

#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgTech.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechData.h"
#include "tgTechTbl.h"

namespace Tesselgrid_4 {

namespace {

tgTechData* techOf(const tgDataTbl* tbl) { return static_cast<tgTechData*>(tbl->getDatabase()); }

// Appends with doubling storage (tgArray::append grows by one).
void appendObject(tgObjectArray& objects, tgObject* o)
{
    if (objects.getNumElements() == objects.getSize())
        objects.resize(objects.getSize() ? 2 * objects.getSize() : 4);
    objects.append(o);
}

}  // namespace

// ---------------------------------------------------------------- cache table

tgTechCacheTbl::tgTechCacheTbl(const tgDataTbl& owner) : owner(owner) {}

tgTechCacheTbl::~tgTechCacheTbl() {}

void tgTechCacheTbl::clear()
{
    objectTbls.clear();
    objectIndexes.clear();
    freeEntries.clear();
}

void tgTechCacheTbl::build()
{
    clear();
    tgTechData* tech = techOf(&owner);
    const tgUInt4 slot = owner.getDataType();
    const tgTechDataArray list(tech->getRefList().getTechDataList());
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        const tgDataTbl* t = list[k] == tech ? &owner : list[k]->findDataTbl(slot);
        if (!t)
            continue;
        for (tgUInt4 i = 0; i < t->getNumUsed(); i++)
            if (t->isLive(i))
                add(t, i);
    }
}

tgUInt4 tgTechCacheTbl::add(const tgDataTbl* tbl, tgUInt4 i)
{
    if (!freeEntries.empty()) {
        const tgUInt4 e = freeEntries.back();
        freeEntries.pop_back();
        objectTbls[e] = tbl;
        objectIndexes[e] = i;
        return e;
    }
    objectTbls.push_back(tbl);
    objectIndexes.push_back(i);
    return static_cast<tgUInt4>(objectTbls.size() - 1);
}

void tgTechCacheTbl::removeEntry(tgUInt4 e)
{
    objectTbls[e] = nullptr;
    objectIndexes[e] = tgNullIndex;
    freeEntries.push_back(e);
}

tgUInt8 tgTechCacheTbl::calcVMSize() const
{
    return sizeof(*this) + objectTbls.capacity() * sizeof(void*) + objectIndexes.capacity() * 4 +
           freeEntries.capacity() * 4;
}

int tgTechCacheTbl::detectConflicts(tgTechData* tech, tgTechConflictObserverMgr& mgr) const
{
    int found = 0;
    for (tgUInt4 e = 0; e < getNumEntries(); e++)
        if (objectTbls[e] && hasConflictsAt(e, tech, mgr))
            found = 1;
    return found;
}

bool tgTechCacheTbl::findConflict(tgUInt4 e, const std::vector<tgUInt4>& chain, tgObjectArray& objects) const
{
    objects.setNumElements(0);
    if (chain[e] == tgNullIndex)
        return false;
    for (tgUInt4 k = e; k != tgNullIndex; k = chain[k])
        appendObject(objects, const_cast<tgDataTbl*>(objectTbls[k])->getObject(objectIndexes[k]));
    return true;
}

void tgTechCacheTbl::reportConflict(tgTechData* tech, tgTechConflictObserverMgr& mgr, tgTechConflictTypeEnum type,
                                    const tgObjectArray& objects)
{
    mgr.notify(tech->getTech(), type, objects);
}

// ---------------------------------------------------------------- named cache table

tgNamedTechCacheTbl::tgNamedTechCacheTbl(const tgDataTbl& owner, tgTechConflictTypeEnum conflictType)
    : tgTechCacheTbl(owner), conflictType(conflictType)
{
}

tgNamedTechCacheTbl::~tgNamedTechCacheTbl() {}

bool tgNamedTechCacheTbl::getName(const tgDataTbl* tbl, tgUInt4 i, std::string_view& name)
{
    const tgStringMemTbl& col = static_cast<const tgNamedTechDataTbl*>(tbl)->getNameCol();
    const tgUInt8 ref = col.get(i);
    const tgStringTbl* strings = col.getStringTbl();
    if (ref >= tgStringTbl::firstNoneRef || !strings)
        return false;
    name = strings->getText(ref);
    return true;
}

void tgNamedTechCacheTbl::clear()
{
    tgTechCacheTbl::clear();
    sameNameNext.clear();
    heads.clear();
}

tgUInt4 tgNamedTechCacheTbl::add(const tgDataTbl* tbl, tgUInt4 i)
{
    std::string_view name;
    if (!getName(tbl, i, name))
        return tgNullIndex;
    const tgUInt4 e = tgTechCacheTbl::add(tbl, i);
    if (sameNameNext.size() < objectTbls.size())
        sameNameNext.resize(objectTbls.size(), tgNullIndex);
    sameNameNext[e] = tgNullIndex;
    auto it = heads.find(name);
    if (it == heads.end()) {
        heads.emplace(std::string(name), e);
    } else {
        tgUInt4 last = it->second;
        while (sameNameNext[last] != tgNullIndex)
            last = sameNameNext[last];
        sameNameNext[last] = e;
    }
    return e;
}

void tgNamedTechCacheTbl::remove(const tgDataTbl* tbl, tgUInt4 i)
{
    std::string_view name;
    if (!getName(tbl, i, name))
        return;
    auto it = heads.find(name);
    if (it == heads.end())
        return;
    tgUInt4 prev = tgNullIndex;
    tgUInt4 e = it->second;
    while (e != tgNullIndex && !(objectTbls[e] == tbl && objectIndexes[e] == i)) {
        prev = e;
        e = sameNameNext[e];
    }
    if (e == tgNullIndex)
        return;
    const tgUInt4 next = sameNameNext[e];
    if (prev == tgNullIndex) {
        if (next == tgNullIndex)
            heads.erase(it);
        else
            it->second = next;
    } else {
        sameNameNext[prev] = next;
    }
    sameNameNext[e] = tgNullIndex;
    removeEntry(e);
}

tgUInt4 tgNamedTechCacheTbl::find(std::string_view name) const
{
    auto it = heads.find(name);
    return it == heads.end() ? tgNullIndex : it->second;
}

tgUInt4 tgNamedTechCacheTbl::find(const tgString& name) const { return find(std::string_view(name.getData())); }

bool tgNamedTechCacheTbl::hasConflict(tgUInt4 e) const { return sameNameNext[e] != tgNullIndex; }

bool tgNamedTechCacheTbl::hasConflict(const tgString& name) const
{
    const tgUInt4 e = find(name);
    return e != tgNullIndex && hasConflict(e);
}

int tgNamedTechCacheTbl::hasConflictsAt(tgUInt4 e, tgTechData* tech, tgTechConflictObserverMgr& mgr) const
{
    tgObjectArray objects;
    if (!findConflict(e, sameNameNext, objects))
        return 0;
    reportConflict(tech, mgr, conflictType, objects);
    return 1;
}

tgUInt8 tgNamedTechCacheTbl::calcVMSize() const
{
    tgUInt8 size = tgTechCacheTbl::calcVMSize() + sameNameNext.capacity() * 4 + heads.bucket_count() * sizeof(void*);
    for (const auto& h : heads)
        size += sizeof(h) + h.first.capacity() + 2 * sizeof(void*);
    return size;
}

// ---------------------------------------------------------------- key chains

void tgTechKeyChains::clear()
{
    next.clear();
    heads.clear();
}

void tgTechKeyChains::add(tgUInt4 e, tgUInt4 key)
{
    if (next.size() <= e)
        next.resize(tgUInt8(e) + 1, tgNullIndex);
    next[e] = tgNullIndex;
    auto it = heads.find(key);
    if (it == heads.end()) {
        heads.emplace(key, e);
        return;
    }
    tgUInt4 last = it->second;
    while (next[last] != tgNullIndex)
        last = next[last];
    next[last] = e;
}

void tgTechKeyChains::remove(tgUInt4 e, tgUInt4 key)
{
    auto it = heads.find(key);
    if (it == heads.end())
        return;
    tgUInt4 prev = tgNullIndex;
    tgUInt4 k = it->second;
    while (k != tgNullIndex && k != e) {
        prev = k;
        k = next[k];
    }
    if (k == tgNullIndex)
        return;
    if (prev != tgNullIndex)
        next[prev] = next[e];
    else if (next[e] != tgNullIndex)
        it->second = next[e];
    else
        heads.erase(it);
    next[e] = tgNullIndex;
}

tgUInt8 tgTechKeyChains::calcVMSize() const
{
    return next.capacity() * 4 + heads.size() * (sizeof(std::pair<tgUInt4, tgUInt4>) + 2 * sizeof(void*)) +
           heads.bucket_count() * sizeof(void*);
}

// ---------------------------------------------------------------- managers

tgTechCacheMgr::tgTechCacheMgr(tgDataTbl& owner, tgUInt4 numSubTypes) : owner(owner), subCacheTbls(numSubTypes) {}

tgTechCacheMgr::~tgTechCacheMgr() {}

tgTechData* tgTechCacheMgr::getTechData() const { return techOf(&owner); }

tgTechCacheTbl& tgTechCacheMgr::getCacheTbl() const
{
    if (!cacheTbl) {
        std::unique_ptr<tgTechCacheTbl> t(allocCacheTbl());
        t->build();
        cacheTbl = std::move(t);
    }
    return *cacheTbl;
}

tgTechCacheTbl* tgTechCacheMgr::getSubCacheTblByType(tgUInt4 type) const
{
    if (type >= subCacheTbls.size())
        return nullptr;
    if (!subCacheTbls[type]) {
        std::unique_ptr<tgTechCacheTbl> t(allocSubCacheTblByType(type));
        if (!t)
            return nullptr;
        t->build();
        subCacheTbls[type] = std::move(t);
    }
    return subCacheTbls[type].get();
}

void tgTechCacheMgr::buildCache()
{
    getCacheTbl();
    for (tgUInt4 type = 0; type < subCacheTbls.size(); type++)
        getSubCacheTblByType(type);
}

void tgTechCacheMgr::invalidateCache()
{
    cacheTbl.reset();
    for (auto& s : subCacheTbls)
        s.reset();
}

void tgTechCacheMgr::addToLocalCache(const tgDataTbl* tbl, tgUInt4 i)
{
    if (cacheTbl)
        cacheTbl->add(tbl, i);
    const tgUInt4 type = tbl->getSubDataTblIndex(i);
    if (type < subCacheTbls.size() && subCacheTbls[type])
        subCacheTbls[type]->add(tbl, i);
}

void tgTechCacheMgr::removeFromLocalCache(const tgDataTbl* tbl, tgUInt4 i)
{
    const tgUInt4 type = tbl->getSubDataTblIndex(i);
    if (type < subCacheTbls.size() && subCacheTbls[type])
        subCacheTbls[type]->remove(tbl, i);
    if (cacheTbl)
        cacheTbl->remove(tbl, i);
}

void tgTechCacheMgr::addToCache(tgUInt4 i)
{
    addToLocalCache(&owner, i);
    // A table of a user that is not loaded has no cache to keep.
    const tgUInt4 slot = owner.getDataType();
    const tgTechDataArray& users = getTechData()->getUsedInList().getTechDataList();
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        if (tgDataTbl* t = users[k]->getDataTbl(slot))
            if (tgTechCacheMgr* m = getCacheMgr(t))
                m->addToLocalCache(&owner, i);
}

void tgTechCacheMgr::removeFromCache(tgUInt4 i)
{
    const tgUInt4 slot = owner.getDataType();
    const tgTechDataArray& users = getTechData()->getUsedInList().getTechDataList();
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        if (tgDataTbl* t = users[k]->getDataTbl(slot))
            if (tgTechCacheMgr* m = getCacheMgr(t))
                m->removeFromLocalCache(&owner, i);
    removeFromLocalCache(&owner, i);
}

int tgTechCacheMgr::detectConflicts(tgTechData* tech, tgTechConflictObserverMgr& mgr) const
{
    int found = getCacheTbl().detectConflicts(tech, mgr);
    for (tgUInt4 type = 0; type < subCacheTbls.size(); type++)
        if (tgTechCacheTbl* s = getSubCacheTblByType(type))
            found |= s->detectConflicts(tech, mgr);
    return found;
}

tgUInt8 tgTechCacheMgr::calcVMSize() const
{
    tgUInt8 size = sizeof(*this) + subCacheTbls.capacity() * sizeof(void*);
    if (cacheTbl)
        size += cacheTbl->calcVMSize();
    for (const auto& s : subCacheTbls)
        if (s)
            size += s->calcVMSize();
    return size;
}

tgNamedTechCacheMgr::tgNamedTechCacheMgr(tgNamedTechDataTbl& owner, tgTechConflictTypeEnum conflictType,
                                         tgUInt4 numSubTypes)
    : tgTechCacheMgr(owner, numSubTypes), conflictType(conflictType)
{
}

tgNamedTechCacheMgr::~tgNamedTechCacheMgr() {}

tgTechCacheMgr* tgNamedTechCacheMgr::getCacheMgr(const tgDataTbl* tbl) const
{
    const tgNamedTechDataTbl* named = dynamic_cast<const tgNamedTechDataTbl*>(tbl);
    return named ? &named->getCacheMgr() : nullptr;
}

tgTechCacheTbl* tgNamedTechCacheMgr::allocCacheTbl() const
{
    return new tgNamedTechCacheTbl(getOwnerTbl(), conflictType);
}

void tgNamedTechCacheMgr::find(const tgString& name, tgNamedTechDataTbl*& tbl, tgUInt4& index, int& conflict) const
{
    const tgNamedTechCacheTbl& cache = getNamedCacheTbl();
    const tgUInt4 e = cache.find(name);
    if (e == tgNullIndex || !cache.getObjectTbl(e)) {
        tbl = nullptr;
        index = tgNullIndex;
        conflict = 0;
        return;
    }
    tbl = const_cast<tgNamedTechDataTbl*>(static_cast<const tgNamedTechDataTbl*>(cache.getObjectTbl(e)));
    index = cache.getObjectIndex(e);
    conflict = cache.hasConflict(e) ? 1 : 0;
}

}  // namespace Tesselgrid_4
