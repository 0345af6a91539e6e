#include "tgMarkerMemTbl.h"

#include <map>
#include <utility>

#include "tgDefragmentMap.h"
#include "tgMarkerMemOwner.h"

namespace Tesselgrid_4 {

tgMarkerMemOwner::~tgMarkerMemOwner() {}

namespace {

typedef std::pair<tgUInt4, tgUInt4> ObjectKey;

}  // namespace

// ================================================================ hash

tgObjMarkerHashTbl::~tgObjMarkerHashTbl() {}

void tgObjMarkerHashTbl::hashKey(tgUInt4 objIndex, tgUInt4 objDataType, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
{
    // The four bytes of (index << 16) | data type, each through the byte
    // table: the slot from their exclusive or, the step from a shifted mix.
    tgUInt4 h1, h2;
    hashBytes((objIndex << 16) | objDataType, 4, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

void tgObjMarkerHashTbl::hash(tgUInt4 entry, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(tbl.getObjIndex(entry), tbl.getObjDataType(entry), getSize(), slot, step);
}

bool tgObjMarkerHashTbl::compare(tgUInt4 entry, const void* key) const
{
    const ObjectKey& k = *static_cast<const ObjectKey*>(key);
    return tbl.getObjIndex(entry) == k.first && tbl.getObjDataType(entry) == k.second;
}

tgUInt4 tgObjMarkerHashTbl::find(tgUInt4 objIndex, tgUInt4 objDataType) const
{
    tgUInt4 slot, step;
    hashKey(objIndex, objDataType, getSize(), slot, step);
    const ObjectKey key(objIndex, objDataType);
    return lookup(slot, step, &key);
}

// ================================================================ table

tgMarkerMemTbl::tgMarkerMemTbl(tgDatabase* db, tgMarkerMemOwner* o)
    : tgDataTbl(db, markerMemDataType, tgType(static_cast<tgTypeEnum>(0)), tblID, &objIndex, 5,
                tgDomain(tgcBlockDomain), 1, 0),
      owner(o), hash(*this)
{
    addMemTbl(objIndex, objIndexID, tgColumn::stored);
    addMemTbl(objDataType, objDataTypeID, tgColumn::stored);
    addMemTbl(nextOnMarker, nextOnMarkerID, tgColumn::stored);
    addMemTbl(marker, markerID, tgColumn::holdsData);
    addMemTbl(nextOnObject, nextOnObjectID, tgColumn::holdsData);
}

tgMarkerMemTbl::~tgMarkerMemTbl() { dropWriteColumns(); }

tgUInt4 tgMarkerMemTbl::create(tgUInt4 m, tgUInt4 index, tgUInt4 type)
{
    const tgUInt4 e = alloc();
    objIndex.set(e, index);
    objDataType.set(e, type);
    nextOnMarker.set(e, owner->getFirstAttachment(m));
    nextOnObject.set(e, tgNullIndex);
    marker.set(e, m);
    const tgUInt4 head = hash.find(index, type);
    if (head != tgNullIndex) {
        hash.remove(head);
        nextOnObject.set(e, head);
    }
    hash.add(e);
    postCreate(e, 1);
    return e;
}

tgUInt4 tgMarkerMemTbl::removeObjectOnMarker(tgUInt4 m, tgUInt4 index, tgUInt4 type)
{
    const tgUInt4 first = owner->getFirstAttachment(m);
    tgUInt4 prev = tgNullIndex, e = first;
    while (e != tgNullIndex && !(objIndex.get(e) == index && objDataType.get(e) == type)) {
        prev = e;
        e = nextOnMarker.get(e);
    }
    if (e == tgNullIndex)
        return first;
    tgUInt4 result = first;
    if (prev == tgNullIndex)
        result = nextOnMarker.get(e);
    else
        nextOnMarker.set(prev, nextOnMarker.get(e));

    const tgUInt4 head = hash.find(index, type);
    if (head == e) {
        hash.remove(e);
        const tgUInt4 next = nextOnObject.get(e);
        if (next != tgNullIndex)
            hash.add(next);
        else
            owner->setMarkerFlag(index, type, false);
    } else {
        tgUInt4 p = head;
        while (p != tgNullIndex && nextOnObject.get(p) != e)
            p = nextOnObject.get(p);
        if (p != tgNullIndex)
            nextOnObject.set(p, nextOnObject.get(e));
    }
    destroy(e);
    return result;
}

void tgMarkerMemTbl::removeObjectsOnMarker(tgUInt4 m)
{
    tgUInt4 e = owner->getFirstAttachment(m);
    while (e != tgNullIndex) {
        const tgUInt4 index = objIndex.get(e), type = objDataType.get(e), next = nextOnMarker.get(e);
        owner->detachObjectFromMarker(m, index, type, 0);
        e = next;
    }
}

int tgMarkerMemTbl::isObjectAttachedToMarker(tgUInt4 m, tgUInt4 index, tgUInt4 type)
{
    for (tgUInt4 e = owner->getFirstAttachment(m); e != tgNullIndex; e = nextOnMarker.get(e)) {
        if (objIndex.get(e) == index && objDataType.get(e) == type)
            return 1;
    }
    return 0;
}

void tgMarkerMemTbl::getMarkers(tgUInt4 index, tgUInt4 type, tgArray<tgUInt4>& markers) const
{
    markers = tgArray<tgUInt4>(getMarkersCount(index, type));
    for (tgUInt4 e = hash.find(index, type); e != tgNullIndex; e = nextOnObject.get(e))
        markers.append(marker.get(e));
}

tgUInt4 tgMarkerMemTbl::getMarkersCount(tgUInt4 index, tgUInt4 type) const
{
    tgUInt4 n = 0;
    for (tgUInt4 e = hash.find(index, type); e != tgNullIndex; e = nextOnObject.get(e))
        n++;
    return n;
}

void tgMarkerMemTbl::destroy(tgUInt4 e)
{
    preDestroy(e, 1);
    free(e);
}

// ================================================================ writing and reading

void tgMarkerMemTbl::makeWriteColumns()
{
    dropWriteColumns();
    nextMarker = new tgIndexMemTbl;
    firstMarker = new tgIndexMemTbl;
    addMemTbl(*nextMarker, nextMarkerID, tgColumn::stored);
    addMemTbl(*firstMarker, firstMarkerID, tgColumn::stored);
}

void tgMarkerMemTbl::dropWriteColumns()
{
    if (firstMarker) {
        removeMemTbl(firstMarkerID);
        delete firstMarker;
        firstMarker = nullptr;
    }
    if (nextMarker) {
        removeMemTbl(nextMarkerID);
        delete nextMarker;
        nextMarker = nullptr;
    }
}

tgWriteCache* tgMarkerMemTbl::preWrite()
{
    makeWriteColumns();
    std::map<ObjectKey, tgUInt4> last;
    for (tgUInt4 e = 0; e < getNumUsed(); e++) {
        if (!isLive(e))
            continue;
        const ObjectKey key(objIndex.get(e), objDataType.get(e));
        auto it = last.find(key);
        if (it != last.end()) {
            firstMarker->set(e, tgNullIndex);
            nextMarker->set(it->second, marker.get(e));
            it->second = e;
        } else {
            firstMarker->set(e, marker.get(e));
            last.emplace(key, e);
        }
    }
    for (const auto& [key, e] : last)
        nextMarker->set(e, tgNullIndex);
    return tgDataTbl::preWrite();
}

void tgMarkerMemTbl::postWrite(tgWriteCache* cache)
{
    dropWriteColumns();
    tgDataTbl::postWrite(cache);
}

void tgMarkerMemTbl::read(const tgLongMapMemoryLoc& loc)
{
    makeWriteColumns();
    tgDataTbl::read(loc);
}

void tgMarkerMemTbl::postRead()
{
    // The object lists and the hash come from the markers' lists, which are
    // followed no further than the table holds entries (a damaged file may
    // link them into a loop).
    std::map<ObjectKey, tgUInt4> last;
    const tgUInt4 markers = owner->getNumMarkers();
    tgUInt4 visited = 0;
    for (tgUInt4 m = 0; m < markers; m++) {
        if (!owner->isLiveMarker(m))
            continue;
        for (tgUInt4 f = owner->getFirstAttachment(m); f != tgNullIndex && f < getNumUsed() && isLive(f);
             f = nextOnMarker.get(f)) {
            if (++visited > getNumUsed())
                break;
            const ObjectKey key(objIndex.get(f), objDataType.get(f));
            auto it = last.find(key);
            if (it != last.end()) {
                nextOnObject.set(it->second, f);
                it->second = f;
            } else {
                hash.add(f);
                last.emplace(key, f);
            }
            marker.set(f, m);
        }
    }
    for (const auto& [key, e] : last)
        nextOnObject.set(e, tgNullIndex);
    dropWriteColumns();
    tgDataTbl::postRead();
}

void tgMarkerMemTbl::postDefragment(tgUInt4 defragmentedType, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(defragmentedType, map);
    for (tgUInt4 e = 0; e < getNumUsed(); e++) {
        if (!isLive(e))
            continue;
        if (objDataType.get(e) == defragmentedType && objIndex.get(e) != tgNullIndex)
            objIndex.set(e, map[objIndex.get(e)]);
    }
    if (defragmentedType == markerMemDataType)
        mapOneTbl(nextOnMarker, map);
    else if (defragmentedType == 31) {
        if (nextMarker)
            mapOneTbl(*nextMarker, map);
        if (firstMarker)
            mapOneTbl(*firstMarker, map);
    }
}

}  // namespace Tesselgrid_4
