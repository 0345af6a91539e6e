#include "tgPurposeTbl.h"

#include "tgDiskTOC.h"
#include "tgFeatureTbl.h"
#include "tgCollection.h"
#include "tgLongMapMemoryLoc.h"
#include "tgPurpose.h"
#include "tgStringTbl.h"
#include "tgTechData.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

const char* const tgPurposeTbl::reservedNames[tgPurposeTbl::numReserved] = {
    "drawing", "fill", "slot", "OPCSerif", "OPCAntiSerif", "annotation", "gapFill", "redundant",
    "tgAny", "tgNo",   "tgFillOPC", "tgCustomFill"};

namespace {

// Reserved types 0 to 7 keep their type in the flag word.
constexpr tgUInt4 numTypedReserved = 8;

}  // namespace

tgPurposeTbl::tgPurposeTbl(tgTechData* db)
    : tgNamedTechDataTbl(db, dataType, tgType(tgcPurposeType), tableID, names, cache, 2, 1, 0), names(db),
      cache(*this)
{
    names.setStringTbl(db->createStringTbl());
    addMemTbl(numbers, numberID, tgColumn::stored);
    addMemTbl(names, nameID, tgColumn::stored);
    addMemTbl(reservedCounts, reservedCountID, tgColumn::stored);
    flagWords.defineFlags(numberID, 0, 3);
    flagWords.defineFlags(nameID, 3, 1);
}

tgPurposeTbl::~tgPurposeTbl() {}

tgDataTbl* tgPurposeTbl::make(tgTechData* db, tgUInt4 slot, bool isNew)
{
    tgPurposeTbl* t = new tgPurposeTbl(db);
    db->setDataTblPtr(slot, t);
    if (isNew)
        t->initReserved();
    return t;
}

tgUInt4 tgPurposeTbl::create(tgUInt4 number, tgStringRef name, int markModified)
{
    const tgUInt4 i = alloc();
    numbers.set(i, number + numberOffset);
    names.set(i, name.getValue());
    if (tgStringHashTbl* h = names.getHashTbl())
        h->add(i);
    reservedCounts.set(i, 0);
    setSlotBytes(i, 1);
    tgNamedTechDataTbl::postCreate(i, markModified);
    saveUndo(i, 0);
    return i;
}

void tgPurposeTbl::setName(tgUInt4 i, tgStringRef name)
{
    saveUndo(i, 3);
    cache.removeFromCache(i);
    tgStringHashTbl* h = names.getHashTbl();
    if (h)
        h->remove(i);
    names.set(i, name.getValue());
    if (h)
        h->add(i);
    cache.addToCache(i);
    getTechData()->setModified(true);
}

void tgPurposeTbl::setNumber(tgUInt4 i, tgUInt4 number)
{
    saveUndo(i, 2);
    cache.removeFromCache(i);
    numbers.set(i, number + numberOffset);
    cache.addToCache(i);
    getTechData()->setModified(true);
}

bool tgPurposeTbl::validateNumber(tgUInt4 number) const
{
    const tgUInt4 stored = number + numberOffset;
    tgTechData* tech = getTechData();
    const tgTechDataArray& users = tech->getUsedInList().getTechDataList();
    if (users.getNumElements() == 0)
        return getPurposeCacheTbl().findStored(stored) == tgNullIndex;
    for (tgUInt4 k = 0; k < users.getNumElements(); k++) {
        tgTechData* u = users[k];
        if (u->getUsedInList().getTechDataList().getNumElements() != 0)
            continue;
        if (tgPurposeTbl* t = static_cast<tgPurposeTbl*>(u->getFirstTblInGraph(dataType)))
            if (t->getPurposeCacheTbl().findStored(stored) != tgNullIndex)
                return false;
    }
    return true;
}

void tgPurposeTbl::findInCache(tgUInt4 number, tgUInt4& index, tgPurposeTbl*& tbl, int& conflict)
{
    index = tgNullIndex;
    conflict = 0;
    if (!tbl)
        return;
    const tgPurposeCacheTbl& c = tbl->getPurposeCacheTbl();
    const tgUInt4 e = c.findStored(number + numberOffset);
    if (e == tgNullIndex) {
        tbl = nullptr;
        return;
    }
    tbl = const_cast<tgPurposeTbl*>(static_cast<const tgPurposeTbl*>(c.getObjectTbl(e)));
    index = c.getObjectIndex(e);
    conflict = c.hasConflict(e) ? 1 : 0;
}

void tgPurposeTbl::find(tgTechData* tech, tgUInt4 number, bool local, tgUInt4& index, tgPurposeTbl*& tbl,
                        int& conflict)
{
    tgPurposeTbl* own = local ? static_cast<tgPurposeTbl*>(tech->findDataTbl(dataType))
                              : static_cast<tgPurposeTbl*>(tech->getFirstTblInGraph(dataType));
    tbl = own;
    findInCache(number, index, tbl, conflict);
    if (local && tbl != own) {
        tbl = nullptr;
        index = tgNullIndex;
        conflict = 0;
    }
}

int tgPurposeTbl::findConflicts(tgTechData* tech, tgTechConflictObserverMgr& mgr)
{
    tgPurposeTbl* t = static_cast<tgPurposeTbl*>(tech->getFirstTblInGraph(dataType));
    return t ? t->getCacheMgr().detectConflicts(tech, mgr) : 0;
}

void tgPurposeTbl::incrReservedRef(tgUInt4 number, tgUInt4 count)
{
    if (number <= 0xFFFF0000u)
        return;
    tgUInt4 index = tgNullIndex;
    tgPurposeTbl* tbl = this;
    int conflict = 0;
    findInCache(number, index, tbl, conflict);
    if (tbl) {
        const tgUInt4 now = tbl->reservedCounts.get(index);
        tbl->reservedCounts.set(index, now + count < now ? 0xFFFFFFFFu : now + count);
    }
}

void tgPurposeTbl::decrReservedRef(tgUInt4 number, tgUInt4 count)
{
    if (number <= 0xFFFF0000u)
        return;
    tgUInt4 index = tgNullIndex;
    tgPurposeTbl* tbl = this;
    int conflict = 0;
    findInCache(number, index, tbl, conflict);
    if (tbl) {
        // A use given back that was never counted leaves the count at 0.
        const tgUInt4 now = tbl->reservedCounts.get(index);
        tbl->reservedCounts.set(index, now > count ? now - count : 0);
    }
}

void tgPurposeTbl::saveUndo(tgUInt4 i, tgUInt4 type)
{
    if (!recording)
        return;
    tgTechData* db = getTechData();
    tgUndoMgr* mgr = db->getUndoMgr();
    if (!mgr) {
        db->setUndoMgr(new tgUndoMgr(db));
        return;
    }
    tgUndoData* data = mgr->recordChange(i, getUndoNumber(), 0, static_cast<tgUInt2>(type));
    if (!data)
        return;
    if (type == 1) {
        data->addUInt8(names.get(i));
        data->addUInt4(getNumber(i));
    } else if (type == 2) {
        data->addUInt4(getNumber(i));
    } else if (type == 3) {
        data->addUInt8(names.get(i));
    }
    mgr->validateUndoState();
}

void tgPurposeTbl::restoreUndo(tgUInt4 i, tgUInt4 type, tgUndoMgr* mgr)
{
    tgUndoStack* s = mgr->getRestoreStack();
    switch (type) {
    case 0:
        destroy(i);
        break;
    case 1: {
        const tgUInt8 name = s->readUInt8();
        const tgUInt4 number = s->readUInt4();
        // The free list hands the entry back: the purpose keeps its index.
        create(number, tgStringRef(name));
        break;
    }
    case 2:
        setNumber(i, s->readUInt4());
        break;
    case 3:
        setName(i, tgStringRef(s->readUInt8()));
        break;
    default:
        break;
    }
}

bool tgPurposeTbl::isWalked(tgUInt4 i, const tgBaseIter& it) const
{
    const tgUInt4 stored = numbers.get(i);
    // "tgNo" and "tgAny" are never listed.
    if (stored == tgUInt4(~tgUInt4(tgcNoPurposeType)) + numberOffset ||
        stored == tgUInt4(~tgUInt4(tgcAnyPurposeType)) + numberOffset)
        return false;
    return !isReserved(i) || it.getCollTbl()->getDatabase() == getDatabase();
}

void tgPurposeTbl::createReserved(tgUInt4 type, int markModified)
{
    const tgUInt4 i = create(~type, getTechData()->createStringTbl()->add(reservedNames[type]), markModified);
    const tgUInt2 flags = getFlags(i);
    setFlags(i, type < numTypedReserved ? static_cast<tgUInt2>((flags & ~reservedTypeMask) | type | reservedFlag)
                                        : static_cast<tgUInt2>(flags | reservedFlag));
}

void tgPurposeTbl::initReserved()
{
    if (getNumUsed() != getNumDeleted())
        return;
    recording = false;
    for (tgUInt4 type = 0; type < numReserved; type++)
        createReserved(type, 1);
    recording = true;
}

tgUInt4 tgPurposeTbl::getReserved(tgUInt4 type) const
{
    for (tgUInt4 i = 0; i < getNumUsed(); i++)
        if (isLive(i) && isReserved(i) && ~getNumber(i) == type)
            return i;
    return tgNullIndex;
}

void tgPurposeTbl::getName(tgUInt4 i, tgString& name) const
{
    name = getTechData()->createStringTbl()->getText(names.get(i));
}

void tgPurposeTbl::destroy(tgUInt4 i)
{
    tgNamedTechDataTbl::preDestroy(i, 1);
    saveUndo(i, 1);
    if (tgStringHashTbl* h = names.getHashTbl())
        h->remove(i);
    free(i);
}

namespace {

// The numbers of the newer reserved purposes, 0xFFFF0001 to 0xFFFFFFF7.
bool inNewerWindow(tgUInt4 number) { return number >= 0xFFFF0001u && number <= 0xFFFFFFF7u; }

constexpr tgUInt4 newReservedPurposeFeature = 22;

}  // namespace

bool tgPurposeTbl::isNewerReservedInUse() const
{
    for (tgUInt4 i = 0; i < getNumUsed(); i++)
        if (isLive(i) && inNewerWindow(getNumber(i)) && (hasReference(i) || reservedCounts.get(i) != 0))
            return true;
    return false;
}

tgWriteCache* tgPurposeTbl::preWrite()
{
    setAside.clear();
    writeOffsetItem = isNewerReservedInUse();
    if (writeOffsetItem)
        return nullptr;
    // No undo, observers or caches: the entries come back in postWrite.
    for (tgUInt4 i = 0; i < getNumUsed(); i++) {
        if (!isLive(i) || !inNewerWindow(getNumber(i)))
            continue;
        setAside.push_back({names.get(i), numbers.get(i), reservedCounts.get(i), getFlags(i)});
        free(i);
    }
    return nullptr;
}

void tgPurposeTbl::postWrite(tgWriteCache*)
{
    // The free list hands the entries back last first: each purpose gets its
    // index again.
    for (auto k = setAside.rbegin(); k != setAside.rend(); ++k) {
        const tgUInt4 i = alloc();
        names.set(i, k->name);
        numbers.set(i, k->number);
        reservedCounts.set(i, k->count);
        setFlags(i, k->flags);
        setSlotBytes(i, 1);
    }
    setAside.clear();
}

void tgPurposeTbl::detectFeatures()
{
    tgNamedTechDataTbl::detectFeatures();
    if (isNewerReservedInUse())
        tgFeatureDBTbl::recordFeature(getTechData(), newReservedPurposeFeature);
}

bool tgPurposeTbl::isMatch(tgUInt4 patternCount, const tgUInt4* pattern, tgUInt4 count, const tgUInt4* purposes)
{
    const tgUInt4 any = tgvPurposeNumberAny, no = tgvPurposeNumberNo;
    if (patternCount == count) {
        for (tgUInt4 k = 0; k < count; k++)
            if (pattern[k] != any && pattern[k] != purposes[k])
                return false;
        return true;
    }
    if (patternCount == 0) {
        for (tgUInt4 k = 0; k < count; k++)
            if (purposes[k] != no)
                return false;
        return true;
    }
    if (count == 0) {
        for (tgUInt4 k = 0; k < patternCount; k++)
            if (pattern[k] != no && pattern[k] != any)
                return false;
        return true;
    }
    return false;
}

void tgPurposeTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart)
{
    tgNamedTechDataTbl::writeData(loc, toc, sectionStart);
    // The reserved purposes stored are all there are only while the newer
    // ones stay in the table.
    if (!writeOffsetItem)
        return;
    loc.align(4);
    toc.startData(numberOffsetID, loc.offset - sectionStart);
    loc.writeUInt4(numberOffset);
    toc.endData(numberOffsetID, loc.offset - sectionStart);
}

void tgPurposeTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgNamedTechDataTbl::readData(toc, loc);
    const tgUInt4 pos = toc.find(numberOffsetID);
    offsetItemRead = pos != tgNullIndex && toc.getOffset(pos) != ~tgUInt8(0);
}

bool tgPurposeTbl::isOwnItem(tgUInt8 id) const
{
    return id == numberOffsetID || tgNamedTechDataTbl::isOwnItem(id);
}

void tgPurposeTbl::postRead()
{
    tgNamedTechDataTbl::postRead();
    if (offsetItemRead)
        return;
    struct NotRecording {
        bool& flag;
        ~NotRecording() { flag = true; }
    } quiet{recording};
    recording = false;
    // A file that set the newer reserved purposes aside: they come back, and
    // a user purpose that took a number of the reserved range goes.
    bool present[numReserved] = {};
    for (tgUInt4 i = 0; i < getNumUsed(); i++) {
        if (!isLive(i))
            continue;
        const tgUInt4 type = ~getNumber(i);
        if (isReserved(i)) {
            if (type < numReserved)
                present[type] = true;
        } else if (getNumber(i) > 0xFFFFFFF3u) {
            destroy(i);
        }
    }
    // Last type first: the entries a write set aside come back from the
    // free list at the indexes they had.
    for (tgUInt4 type = numReserved; type-- > 0;)
        if (!present[type])
            createReserved(type, 0);
}

}  // namespace Tesselgrid_4
