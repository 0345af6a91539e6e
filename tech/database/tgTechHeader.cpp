#include "tgTechHeader.h"

#include <unordered_set>
#include <vector>

#include "tgCollection.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgLibData.h"
#include "tgLongMapMemoryLoc.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgObserverDispatcher.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechError.h"
#include "tgTechObserver.h"

namespace Tesselgrid_4 {

namespace {

typedef tgObserverDispatcher<tgTechHeader> HeaderDispatcher;

// The header dispatcher, null while the table's database settles conflicts
// (no header event is sent then).
HeaderDispatcher* dispatcherFor(const tgDataTbl* tbl)
{
    HeaderDispatcher* d = HeaderDispatcher::ptr();
    return d && !tgObserverDispatchPvt::hasConflict(tbl) ? d : nullptr;
}

const char* const autoNamePrefix = "techHeader";

tgTechData* techOf(const tgTech* tech)
{
    tgDatabase* db = tgDatabase::ofDatabaseHandle(tech);
    if (db->getType() != tgcTechDBType)
        throw tgTechError(tgcInvalidTechObject);
    return static_cast<tgTechData*>(db);
}

// Whether from's graph reaches target, following bound headers (each
// technology looked at once).
bool reaches(tgTechData* from, const tgTechData* target)
{
    std::vector<tgTechData*> todo{from};
    std::unordered_set<tgTechData*> seen{from};
    while (!todo.empty()) {
        tgTechData* t = todo.back();
        todo.pop_back();
        if (t == target)
            return true;
        tgTechHeaderTbl* tbl = t->getHeaderTbl(0);
        if (!tbl)
            continue;
        for (tgUInt4 i = 0; i < tbl->getNumUsed(); i++) {
            tgTechData* r = tbl->isLive(i) ? tbl->getBoundTech(i) : nullptr;
            if (r && seen.insert(r).second)
                todo.push_back(r);
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- handles

tgTechHeader* tgTechHeader::find(const tgTech* tech, const tgScalarName& libName)
{
    tgTechHeaderTbl* tbl = techOf(tech)->getHeaderTbl(0);
    if (!tbl)
        return nullptr;
    const tgUInt4 i = tbl->find(libName);
    return i == tgNullIndex ? nullptr : reinterpret_cast<tgTechHeader*>(tbl->getObject(i));
}

tgTechHeader* tgTechHeader::find(const tgTech* tech, const tgTech* refTech)
{
    tgTechData* ref = techOf(refTech);
    tgTechHeaderTbl* tbl = techOf(tech)->getHeaderTbl(0);
    if (!tbl)
        return nullptr;
    for (tgUInt4 i = 0; i < tbl->getNumUsed(); i++)
        if (tbl->isLive(i) && tbl->getBoundTech(i) == ref)
            return reinterpret_cast<tgTechHeader*>(tbl->getObject(i));
    return nullptr;
}

tgTechHeaderTbl* tgTechHeader::getHeaderTbl() const { return static_cast<tgTechHeaderTbl*>(getDataTbl()); }

void tgTechHeader::getRefLibName(tgScalarName& name) const { getHeaderTbl()->getRefLibName(getIndex(), name); }

void tgTechHeader::getRefLibName(const tgNameSpace& ns, tgString& name) const
{
    getHeaderTbl()->getRefLibName(getIndex(), ns, name);
}

tgTech* tgTechHeader::getRefTech() const
{
    tgTechData* t = getHeaderTbl()->getBoundTech(getIndex());
    return t ? t->getTech() : nullptr;
}

bool tgTechHeader::isBound() const { return getHeaderTbl()->isBound(getIndex()); }

// ---------------------------------------------------------------- order

void tgTechHeaderOrderedMemTbl::read(tgLongMapMemoryLoc& loc)
{
    tgListMemTbl::read(loc);
    head = loc.readUInt4();
    tail = loc.readUInt4();
}

void tgTechHeaderOrderedMemTbl::write(tgLongMapMemoryLoc& loc)
{
    tgListMemTbl::write(loc);
    loc.writeUInt4(head);
    loc.writeUInt4(tail);
}

void tgTechHeaderOrderedMemTbl::setLink(tgUInt4 i, tgUInt4 to)
{
    ensureData();
    next.set(i, to);
}

void tgTechHeaderOrderedMemTbl::addAtEnd(tgUInt4 i)
{
    setLink(i, tgNullIndex);
    if (head == tgNullIndex)
        head = i;
    else
        setLink(tail, i);
    tail = i;
}

void tgTechHeaderOrderedMemTbl::insertAt(tgUInt4 i, tgUInt4 position)
{
    if (position == 0 || head == tgNullIndex) {
        setLink(i, head);
        head = i;
        if (tail == tgNullIndex)
            tail = i;
        return;
    }
    tgUInt4 prev = head;
    for (tgUInt4 k = 1; k < position && getNext(prev) != tgNullIndex; k++)
        prev = getNext(prev);
    setLink(i, getNext(prev));
    setLink(prev, i);
    if (tail == prev)
        tail = i;
}

void tgTechHeaderOrderedMemTbl::remove(tgUInt4 i)
{
    if (head == tgNullIndex)
        return;
    if (i == head) {
        head = getNext(i);
        if (head == tgNullIndex)
            tail = tgNullIndex;
        return;
    }
    tgUInt4 prev = head;
    while (prev != tgNullIndex && getNext(prev) != i)
        prev = getNext(prev);
    if (prev == tgNullIndex)
        return;
    setLink(prev, getNext(i));
    if (tail == i)
        tail = prev;
}

void tgTechHeaderOrderedMemTbl::remap(const tgBaseTbl& owner, const tgDefragmentMap& map)
{
    if (holdsData()) {
        for (tgUInt4 i = 0; i < owner.getNumUsed(); i++)
            if (!owner.isDeletedEntry(i))
                mapNext(i, map);
    }
    if (head != tgNullIndex)
        head = map[head];
    if (tail != tgNullIndex)
        tail = map[tail];
}

// ---------------------------------------------------------------- used-in chains

void tgTechUsedInMemTbl::unbind(tgUInt4 header) { static_cast<tgTechHeaderTbl*>(getOwner())->unbind(header, 0); }

void tgTechHeaderList::add(tgUInt4 i, tgTechHeaderTbl* tbl)
{
    tbl->setUsedInNext(i, headIndex, headTbl);
    headIndex = i;
    headTbl = tbl;
}

void tgTechHeaderList::remove(tgUInt4 i, tgTechHeaderTbl* tbl)
{
    if (!headTbl)
        return;
    if (headTbl == tbl && headIndex == i) {
        const tgTechHeaderData next = nextOf(tgTechHeaderData(tbl, i));
        headIndex = next.index;
        headTbl = next.tbl;
        return;
    }
    for (tgTechHeaderData h(headTbl, headIndex); !h.isNull(); h = nextOf(h)) {
        const tgTechHeaderData next = nextOf(h);
        if (next.tbl == tbl && next.index == i) {
            const tgTechHeaderData after = nextOf(next);
            h.tbl->setUsedInNext(h.index, after.index, after.tbl);
            return;
        }
    }
}

tgTechHeaderData tgTechHeaderList::nextOf(const tgTechHeaderData& h)
{
    tgTechHeaderTbl* tbl = h.tbl->getUsedInNextTbl(h.index);
    return tbl ? tgTechHeaderData(tbl, h.tbl->getUsedInNext(h.index)) : tgTechHeaderData();
}

// ---------------------------------------------------------------- the table

tgTechHeaderTbl::tgTechHeaderTbl(tgTechData* db)
    : tgTechDataTbl(db, dataType, tgType(tgcTechHeaderType), tableID, &names, 4, 1, 0),
      names(tgString(autoNamePrefix), db)
{
    names.setNameTbl(db->createNameTbl());
    addMemTbl(names, nameID, tgColumn::stored);
    addMemTbl(order, orderID, tgColumn::stored);
    addMemTbl(boundTech, boundTechID, tgColumn::holdsData);
    addMemTbl(usedIn, usedInID, tgColumn::holdsData);
    flagWords.defineFlags(nameID, 0, 1);
}

tgTechHeaderTbl::~tgTechHeaderTbl() {}

tgTechHeaderTbl* tgTechHeaderTbl::getUsedInNextTbl(tgUInt4 i) const
{
    tgUsedInMemTbl* col = usedIn.getNextUserTbl(i);
    return col ? static_cast<tgTechHeaderTbl*>(col->getOwner()) : nullptr;
}

void tgTechHeaderTbl::setUsedInNext(tgUInt4 i, tgUInt4 next, tgTechHeaderTbl* tbl)
{
    usedIn.setNextUser(i, tbl ? &tbl->usedIn : nullptr, next);
}

void tgTechHeaderTbl::getRefLibName(tgUInt4 i, tgScalarName& name) const { names.getName(i, name); }

void tgTechHeaderTbl::getRefLibName(tgUInt4 i, const tgNameSpace& ns, tgString& name) const
{
    names.getName(i, ns, name);
}

tgUInt4 tgTechHeaderTbl::find(const tgScalarName& name) const
{
    const tgUInt4 i = names.find(tgSimpleName(name));
    return i != tgNullIndex && isLive(i) && isExplicit(i) ? i : tgNullIndex;
}

tgUInt4 tgTechHeaderTbl::getNumRefs() const
{
    tgUInt4 n = 0;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && isExplicit(i))
            n++;
    return n;
}

void tgTechHeaderTbl::notifyModify(tgUInt4 i, bool pre, tgTechHeaderModTypeEnum modType)
{
    if (HeaderDispatcher* d = dispatcherFor(this)) {
        if (pre)
            d->dispatchPreModifyObservers(this, i, modType, 0);
        else
            d->dispatchPostModifyObservers(this, i, modType, 0);
    }
}

tgUInt4 tgTechHeaderTbl::createEntry(tgNameRef name, int doBind)
{
    tgDataTbl* dbTbl = getTechData()->doGetDatabaseTbl();
    const tgUInt4 stamp = getTimeStamp();
    if (HeaderDispatcher* d = dispatcherFor(this))
        d->dispatchBeginCreateObservers(dbTbl, 0, stamp);
    const tgUInt4 i = alloc();
    setFlags(i, explicitFlag);
    boundTech[i] = nullptr;
    setUsedInNext(i, tgNullIndex, nullptr);
    names.add(i, name);
    setSlotBytes(i, 1);
    tgDataTbl::postCreate(i, 1);
    order.addAtEnd(i);
    orderedListStale = true;
    tgTechGraphList::graphChanged();
    if (HeaderDispatcher* d = dispatcherFor(this))
        d->dispatchPostCreateObservers(this, i);
    if (doBind && !isBound(i))
        bind(i);
    if (HeaderDispatcher* d = dispatcherFor(this))
        d->dispatchEndCreateObservers(this, i, stamp);
    return i;
}

tgUInt4 tgTechHeaderTbl::create(tgNameRef name, int doBind) { return createEntry(name, doBind); }

tgUInt4 tgTechHeaderTbl::create(const tgScalarName& name, int doBind)
{
    return createEntry(names.createName(name), doBind);
}

tgUInt4 tgTechHeaderTbl::create(const tgTechData* tech) { return create(tech->getLibName(), 1); }

tgUInt4 tgTechHeaderTbl::getHeader(const tgTechData* tech)
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && getBoundTech(i) == tech)
            return i;
    return create(tech);
}

void tgTechHeaderTbl::destroy(tgUInt4 i)
{
    tgDataTbl* dbTbl = getTechData()->doGetDatabaseTbl();
    const tgUInt4 stamp = getTimeStamp();
    if (HeaderDispatcher* d = dispatcherFor(this))
        d->dispatchBeginDestroyObservers(this, i, stamp);
    if (isBound(i))
        unbind(i, 1);
    if (HeaderDispatcher* d = dispatcherFor(this))
        d->dispatchPreDestroyObservers(this, i);
    order.remove(i);
    orderedListStale = true;
    tgTechGraphList::graphChanged();
    tgDataTbl::preDestroy(i, 1);
    names.remove(i);
    free(i);
    if (HeaderDispatcher* d = dispatcherFor(this))
        d->dispatchEndDestroyObservers(dbTbl, 0, stamp);
}

void tgTechHeaderTbl::destroyOne(tgUInt4 i)
{
    if (isLive(i))
        destroy(i);
}

void tgTechHeaderTbl::destroyAll()
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && isExplicit(i))
            destroy(i);
}

// ---------------------------------------------------------------- binding

bool tgTechHeaderTbl::bind(tgUInt4 i, tgTechData* tech)
{
    tgTechData* own = getTechData();
    // A graph never holds a cycle: a reference back to a technology that
    // already refers here (however indirectly) stays unbound.
    if (tech == own || reaches(tech, own))
        return false;
    notifyModify(i, true, tgcBindTechHeaderModType);
    boundTech[i] = tech;
    tech->getUsedInHeaders().add(i, this);
    tgTechGraphList::graphChanged();
    notifyModify(i, false, tgcBindTechHeaderModType);
    return true;
}

void tgTechHeaderTbl::bind(tgUInt4 i, tgLibData* lib)
{
    tgTechData* tech = nullptr;
    try {
        tech = tgTechData::open(lib, 'r');
    } catch (...) {
        // A technology that cannot be opened leaves the reference unbound.
        if (isLive(i) && !isBound(i))
            boundTech[i] = nullptr;
        return;
    }
    if (!tech)
        return;
    // The open count just taken is held by the header once it is bound;
    // otherwise it is given back.
    if (!isLive(i) || isBound(i) || !bind(i, tech))
        tech->addOpenCount(-1);
}

void tgTechHeaderTbl::bind(tgUInt4 i)
{
    tgScalarName name;
    getRefLibName(i, name);
    if (tgLibData* lib = tgLibData::find(name))
        bind(i, lib);
    else
        boundTech[i] = nullptr;
}

void tgTechHeaderTbl::bindAll()
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && isExplicit(i) && !isBound(i))
            bind(i);
}

void tgTechHeaderTbl::bindToTech(tgLibData* lib)
{
    const tgUInt4 binding = lib->getTechDataIndex();
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (!isLive(i) || !isExplicit(i) || isBound(i))
            continue;
        tgScalarName name;
        getRefLibName(i, name);
        tgLibData* named = tgLibData::find(name);
        if (named && named->getTechDataIndex() == binding)
            bind(i, lib);
    }
}

void tgTechHeaderTbl::unbind(tgUInt4 i, int release)
{
    tgTechData* tech = getBoundTech(i);
    if (release && tech && isExplicit(i)) {
        // A technology purged here unbinds every header bound to it, this
        // one included.
        tech->addOpenCount(-1);
        if (!isBound(i))
            return;
    }
    if (!isBound(i))
        return;
    tech = getBoundTech(i);
    notifyModify(i, true, tgcUnbindTechHeaderModType);
    tech->getUsedInHeaders().remove(i, this);
    boundTech[i] = nullptr;
    setUsedInNext(i, tgNullIndex, nullptr);
    tgTechGraphList::graphChanged();
    notifyModify(i, false, tgcUnbindTechHeaderModType);
}

void tgTechHeaderTbl::unbindAll()
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && isExplicit(i) && isBound(i))
            unbind(i, 1);
}

int tgTechHeaderTbl::openGraph(tgTechHeaderTbl*& failTbl, tgUInt4& failIndex)
{
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (!isLive(i) || !isExplicit(i))
            continue;
        if (!isBound(i))
            bind(i);
        tgTechData* tech = getBoundTech(i);
        if (!tech) {
            failTbl = this;
            failIndex = i;
            return 0;
        }
        if (!tech->openGraph(failTbl, failIndex))
            return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- order

const tgTechHeaderDataArray& tgTechHeaderTbl::getOrderedList()
{
    if (!orderedListStale)
        return orderedList;
    orderedList.setNumElements(0);
    const tgUInt4 n = getNumRefs();
    if (orderedList.getSize() < n)
        orderedList.resize(n);
    // The order was checked when the table was read and is kept since; a
    // walk never takes more steps than there are entries.
    tgUInt4 steps = 0;
    for (tgUInt4 i = order.getHead(); i != tgNullIndex && steps < numUsed; i = order.linkOf(i), steps++)
        orderedList.append(tgTechHeaderData(this, i));
    orderedListStale = false;
    return orderedList;
}

void tgTechHeaderTbl::moveInOrder(tgUInt4 i, tgUInt4 position)
{
    order.remove(i);
    order.insertAt(i, position);
    orderedListStale = true;
    tgTechGraphList::graphChanged();
}

tgUInt4 tgTechHeaderTbl::getPosition(tgUInt4 i)
{
    const tgTechHeaderDataArray& list = getOrderedList();
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        if (list[k].index == i)
            return k;
    return tgNullIndex;
}

void tgTechHeaderTbl::initSkeletonGraph(const tgTechDataArray& techs)
{
    orderedList.setNumElements(0);
    if (orderedList.getSize() < techs.getNumElements())
        orderedList.resize(techs.getNumElements());
    for (tgUInt4 k = 0; k < techs.getNumElements(); k++) {
        tgUInt4 i = find(techs[k]->getLibName());
        if (i == tgNullIndex)
            i = createImplicit(techs[k]);
        orderedList.append(tgTechHeaderData(this, i));
    }
    orderedListStale = false;
    tgTechGraphList::graphChanged();
}

void tgTechHeaderTbl::cleanupSkeletonGraph()
{
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (isLive(i) && !isExplicit(i))
            destroyImplicit(i);
    orderedListStale = true;
    tgTechGraphList::graphChanged();
}

tgUInt4 tgTechHeaderTbl::createImplicit(tgTechData* tech)
{
    const tgUInt4 i = alloc();
    setFlags(i, 0);
    names.set(i, tgNameRef().getValue());
    boundTech[i] = tech;
    setUsedInNext(i, tgNullIndex, nullptr);
    return i;
}

void tgTechHeaderTbl::destroyImplicit(tgUInt4 i)
{
    boundTech[i] = nullptr;
    free(i);
}

// ---------------------------------------------------------------- walks

void tgTechHeaderTbl::getIterNext(tgBaseIter& it) const
{
    const tgUInt4 i = it.getPosition();
    tgTechHeaderTbl* next = getUsedInNextTbl(i);
    it.setCurrentTbl(next);
    it.setPosition(next ? getUsedInNext(i) : tgNullIndex);
}

tgTechHeader* tgIter<tgTechHeader>::getNext()
{
    if (iter.getPosition() == tgNullIndex || !tgDatabase::getRegistered(database))
        return nullptr;
    tgDataTbl* t = iter.getCurrentTbl();
    if (!t || !t->isLive(iter.getPosition()))
        return nullptr;
    tgObject* h = iter.getNext();
    remember();
    return static_cast<tgTechHeader*>(h);
}

void tgIter<tgTechHeader>::reset()
{
    iter.reset();
    remember();
}

void tgIter<tgTechHeader>::remember()
{
    tgDataTbl* t = iter.getPosition() == tgNullIndex ? nullptr : iter.getCurrentTbl();
    database = t ? t->getDatabase()->getRegistryIndex() : tgNullIndex;
}

// ---------------------------------------------------------------- file

void tgTechHeaderTbl::read(const tgLongMapMemoryLoc& loc)
{
    tgTechDataTbl::read(loc);
    // The order and the names come from the file: a header that names no
    // library, a link that leaves the table or reaches a free entry, a
    // cycle, or an order that misses a header means a damaged file.
    const auto bad = [&](const char* what) {
        tgString detail;
        detail.format("The technology references are damaged: %s", what);
        throw tgError(tgcCorruptedBaseDatabase, detail.getData());
    };
    tgUInt4 live = 0;
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (!isLive(i))
            continue;
        if (!isExplicit(i))
            bad("a reference without a library name");
        tgScalarName name;
        try {
            getRefLibName(i, name);
        } catch (const tgException&) {
            bad("a reference names no library");
        }
        boundTech[i] = nullptr;
        setUsedInNext(i, tgNullIndex, nullptr);
        live++;
    }
    std::vector<bool> seen(numUsed, false);
    tgUInt4 count = 0, last = tgNullIndex;
    for (tgUInt4 i = order.getHead(); i != tgNullIndex; i = order.linkOf(i)) {
        if (i >= numUsed || !isLive(i) || seen[i])
            bad("the order of the references is broken");
        seen[i] = true;
        last = i;
        count++;
    }
    if (count != live || last != order.getTail())
        bad("the order of the references is broken");
    orderedListStale = true;
}

void tgTechHeaderTbl::postDefragment(tgUInt4 type, const tgDefragmentMap& map)
{
    tgTechDataTbl::postDefragment(type, map);
    if (type == dataType) {
        order.remap(*this, map);
        orderedListStale = true;
    }
}

tgUInt8 tgTechHeaderTbl::calcVMSize() const
{
    return tgTechDataTbl::calcVMSize() + sizeof(orderedList) + sizeof(tgTechHeaderData) * orderedList.getSize();
}

}  // namespace Tesselgrid_4
