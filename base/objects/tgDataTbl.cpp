#include "tgDataTbl.h"
#include "tgDataTblPvt.h"

#include <algorithm>

#include "tgAvatarTbl.h"
#include "tgByteSwap.h"
#include "tgCollection.h"
#include "tgDatabase.h"
#include "tgDiskTOC.h"
#include "tgLongMapMemoryLoc.h"
#include "tgException.h"
#include "tgString.h"
#include "tgMemory.h"
#include "tgObject.h"
#include "tgSession.h"
#include "tgThreadUseModel.h"
#include "tgSparseDataTbl.h"
#include "tgSparseMemTbl.h"
#include "tgObjectPage.h"
#include "tgSubDataTbl.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

namespace {

// Whether any of the first n flag words has a bit of mask: the words are
// or-ed a page at a time (a loop that vectorises), not tested one by one.
bool anyFlag(const tgFlagsMemTbl<tgUInt2>& words, tgUInt4 n, tgUInt2 mask)
{
    const tgGenericPagedArray<tgUInt2>& values = words.getValues();
    for (tgUInt4 i = 0; i < n; i += 1024) {
        const tgUInt2* page = &values[i];
        const tgUInt4 cells = n - i < 1024 ? n - i : 1024;
        tgUInt2 bits = 0;
        for (tgUInt4 k = 0; k < cells; k++)
            bits |= page[k];
        if (bits & mask)
            return true;
    }
    return false;
}

}  // namespace

tgDataTbl::tgDataTbl(tgDatabase* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgIndexBaseMemTbl* freeList,
                     tgUInt4 numMemTbls, tgDomain domain, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls)
    : tgBaseTbl(freeList, numMemTbls + 1, id), database(db), dataType(dataType),
      numObjectPageTbls(numObjectPageTbls), numSubTbls(numSubTbls), timeStamp(db ? db->getTimeStamp() : 0),
      domain(domain), type(type), flagsTbl(1), subTbls(nullptr), pageTbls(nullptr), tblFlags(0)
{
    init();
}

tgDataTbl::tgDataTbl(tgDatabase* db, tgUInt4 dataType, tgType type, tgUInt8 id, tgLongIndexBaseMemTbl* freeList,
                     tgUInt4 numMemTbls, tgDomain domain, tgUInt4 numObjectPageTbls, tgUInt4 numSubTbls)
    : tgBaseTbl(freeList, numMemTbls + 1, id), database(db), dataType(dataType),
      numObjectPageTbls(numObjectPageTbls), numSubTbls(numSubTbls), timeStamp(db ? db->getTimeStamp() : 0),
      domain(domain), type(type), flagsTbl(1), subTbls(nullptr), pageTbls(nullptr), tblFlags(0)
{
    init();
}

void tgDataTbl::init()
{
    if (numSubTbls) {
        subTbls = static_cast<tgSubDataTbl**>(tgMemory::get(sizeof(tgSubDataTbl*) * numSubTbls));
        for (tgUInt4 k = 0; k < numSubTbls; k++)
            subTbls[k] = nullptr;
    }
    if (numObjectPageTbls) {
        pageTbls = static_cast<tgObjectPageTbl**>(tgMemory::get(sizeof(tgObjectPageTbl*) * numObjectPageTbls));
        for (tgUInt4 k = 0; k < numObjectPageTbls; k++)
            pageTbls[k] = nullptr;
    }
    addMemTbl(subIndex, subIndexID, 1, 1, 0);
    flagsTbl.setDataTbl(this);
    flagsTbl.addFlagsMemTbl(flagWords, flagWordID, 2);
    // Generic flags; bits 0-7 belong to the derived tables.
    static const struct {
        tgUInt8 key;
        tgUInt4 bit;
    } genericFlags[] = {{256, 15}, {257, 14}, {258, 13}, {259, 12}, {261, 11}, {262, 10}, {263, 8}};
    for (const auto& f : genericFlags)
        flagWords.defineFlags(f.key, f.bit, 1);
}

tgDataTbl::~tgDataTbl()
{
    for (tgUInt4 k = 0; k < numObjectPageTbls; k++)
        delete pageTbls[k];
    tgMemory::free(pageTbls);
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        delete subTbls[k];
    tgMemory::free(subTbls);
    delete sparseTbl;
    delete appDataTbl;
}

// ---------------------------------------------------------------- base table operations

void tgDataTbl::clear()
{
    resize(0);
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k])
            subTbls[k]->clear();
    if (sparseTbl)
        sparseTbl->clear();
    if (appDataTbl)
        appDataTbl->clear();
}

void tgDataTbl::resize(tgUInt4 n)
{
    tgBaseTbl::resize(n);
    flagsTbl.setSize(size);
    if (sparseTbl)
        sparseTbl->setSize(size);
    if (appDataTbl)
        appDataTbl->setSize(size);
}

void tgDataTbl::setRightSize(tgUInt4 n)
{
    setSize(n);
    flagsTbl.setSize(n);
    if (sparseTbl)
        sparseTbl->setSize(n);
    if (appDataTbl)
        appDataTbl->setSize(n);
}

void tgDataTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    tgBaseTbl::moveDown(from, to);
    flagsTbl.moveDown(from, to);
    if (sparseTbl)
        sparseTbl->moveDown(from, to);
    if (appDataTbl)
        appDataTbl->moveDown(from, to);
}

int tgDataTbl::compress()
{
    int r = tgBaseTbl::compress();
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k])
            r |= subTbls[k]->compress();
    if (sparseTbl)
        r |= sparseTbl->compress();
    if (appDataTbl)
        r |= appDataTbl->compress();
    return r;
}

void tgDataTbl::minimizeVM()
{
    tgBaseTbl::minimizeVM();
    flagsTbl.minimizeVM();
    if (sparseTbl)
        sparseTbl->minimizeVM();
    if (appDataTbl)
        appDataTbl->minimizeVM();
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k])
            subTbls[k]->minimizeVM();
}

tgSparseDataTbl* tgDataTbl::createSparseDataTbl()
{
    if (!sparseTbl) {
        sparseTbl = allocSparseDataTbl();
        if (sparseTbl)
            sparseTbl->setSize(size);
    }
    return sparseTbl;
}

tgSparseDataTbl* tgDataTbl::makeAppDataTbl()
{
    if (!appDataTbl) {
        // Values of application definitions need the session's definitions.
        if (!appDataMaker)
            throw tgError(tgcNotInitialized);
        appDataTbl = appDataMaker(this);
    }
    return appDataTbl;
}

void tgDataTbl::destroyAppData(tgUInt4 defRow)
{
    if (appDataTbl)
        appDataTbl->removeValues(defRow);
}

void tgDataTbl::destroyAppData()
{
    delete appDataTbl;
    appDataTbl = nullptr;
}

bool tgDataTbl::hasAppData(tgUInt4 defRow) const
{
    return appDataTbl && appDataTbl->hasValues(defRow);
}

bool tgDataTbl::restoreAppUndo(tgUInt4 i, tgUInt4 type, tgUInt4 key, tgUndoMgr* mgr)
{
    // Records of application values name their slot in the application
    // data table, made when missing (there are none before start-up); the
    // table's own sparse columns take the others (without making an
    // application data table for them).
    tgSparseMemTbl* m = sparseTbl ? sparseTbl->getSparseMemTbl(key) : nullptr;
    const bool appData = appDataTbl || (!m && appDataMaker);
    if (appData && makeAppDataTbl()->restoreUndo(i, type, key, mgr))
        return true;
    if (!m)
        return false;
    m->restoreUndo(i, type, mgr);
    return true;
}

void tgDataTbl::initDynamicData()
{
    tgBaseTbl::initDynamicData();
    if (sparseTbl)
        sparseTbl->initDynamicData();
    if (appDataTbl)
        appDataTbl->initDynamicData();
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k])
            subTbls[k]->initDynamicData();
    for (tgUInt4 k = 0; k < numObjectPageTbls; k++)
        getObjectPageTbl(k);
}

tgUInt8 tgDataTbl::calcVMSize() const
{
    tgUInt8 n = tgBaseTbl::calcVMSize() + flagsTbl.calcVMSize() + sizeof(*this) - sizeof(tgBaseTbl) -
                sizeof(tgFlagsDataTbl);
    n += tgUInt8(numObjectPageTbls) * sizeof(tgObjectPageTbl*) + tgUInt8(numSubTbls) * sizeof(tgSubDataTbl*);
    for (tgUInt4 k = 0; k < numObjectPageTbls; k++)
        if (pageTbls[k])
            n += pageTbls[k]->calcVMSize();
    if (sparseTbl)
        n += sparseTbl->calcVMSize();
    if (appDataTbl)
        n += appDataTbl->calcVMSize();
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k])
            n += subTbls[k]->calcVMSize();
    return n;
}

tgUInt8 tgDataTbl::getSubDataID(tgUInt4) const { throw tgError(133, "tgDataTbl::getSubDataID()"); }

void tgDataTbl::getAttrInfo(tgUInt4, tgUInt4, tgString& name, tgString& value, const tgNameSpace*) const
{
    name = "Unknown";
    value = "???";
}

void tgDataTbl::detectFeatures()
{
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k])
            subTbls[k]->detectFeatures();
}

tgType tgDataTbl::getBaseType(tgDomain d) const
{
    tgUInt4 t = (static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) -
                 static_cast<tgUInt4>(static_cast<tgDomainEnum>(domain))) * 23 +
                static_cast<tgUInt4>(static_cast<tgTypeEnum>(type));
    return tgType(static_cast<tgTypeEnum>(t));
}

// ---------------------------------------------------------------- entries

tgUInt4 tgDataTbl::alloc()
{
    tgUInt4 i = tgBaseTbl::alloc();
    if (flagWords.getValues().getSize() < size)
        flagWords.resize(size);
    // Only the watch state outlives an entry; reuse ends a pending watch.
    tgUInt2 f = flagWords[i] & (watchedFlag | watchPendingFlag);
    if (f & watchedFlag)
        f &= ~watchPendingFlag;
    flagWords[i] = f;
    // A watched slot handed to a new object: its generation rises.
    if (f & watchedFlag)
        tgAvatarTbl::reuseSlot(this, i);
    return i;
}

void tgDataTbl::free(tgUInt4 i)
{
    numDeleted++;
    pushDeleted(i);
    for (tgUInt4 m = 0; m < numMemTbls; m++)
        if (memTbls[m])
            memTbls[m]->free(i);
    flagWords[i] = deletedFlag | (flagWords[i] & (watchedFlag | watchPendingFlag));
    setSlotBytes(i, 0);
}

void tgDataTbl::setSlotBytes(tgUInt4 i, tgUInt1 b)
{
    for (tgUInt4 k = 0; k < numObjectPageTbls; k++)
        if (pageTbls[k])
            pageTbls[k]->setSlot(i, b);
}

// ---------------------------------------------------------------- object page tables

tgObjectPageTbl* tgDataTbl::initObjectPageTbl(tgUInt4 k)
{
    tgObjectPageTbl* t;
    if (k == 0) {
        t = new tgObjectPageTbl(database, this, type);
        try {
            t->preAllocate(numUsed);
            initObjectPageTbl(t);
        } catch (...) {
            delete t;
            throw;
        }
    } else {
        tgDomain d(static_cast<tgDomainEnum>(static_cast<tgUInt4>(static_cast<tgDomainEnum>(domain)) + k));
        t = new tgObjectPageTbl(database, this, getBaseType(d));
        try {
            t->preAllocate(numUsed);
            initObjectPageTbls(t, d);
        } catch (...) {
            delete t;
            throw;
        }
    }
    return t;
}

tgObjectPageTbl* tgDataTbl::getObjectPageTbl(tgUInt4 k)
{
    // Readers of a multi-threaded model may ask for a domain's handles
    // first at the same time: the table is made and stored under the
    // object-page lock.
    tgObjectPageLock guard;
    if (!pageTbls[k])
        pageTbls[k] = initObjectPageTbl(k);
    return pageTbls[k];
}

tgObject* tgDataTbl::getObject(tgUInt4 i, tgUInt4 k)
{
    tgObjectPageTbl* t = pageTbls[k];
    if (!t)
        t = getObjectPageTbl(k);
    if (i / tgObjectPageBase::numSlots >= t->getNumPages())
        t->addPages(i / tgObjectPageBase::numSlots + 1);
    return t->getObject(i);
}

void tgDataTbl::fillPageTbl(tgObjectPageTbl* pageTbl, tgType t)
{
    tgUInt4 tn = static_cast<tgUInt4>(static_cast<tgTypeEnum>(t));
    tgUInt1 b = tn ? static_cast<tgUInt1>(tn - pageTbl->getTypeBase()) : 0;
    fillSlots(pageTbl, [b](tgUInt4) { return b; });
}

void tgDataTbl::initObjectPageTbl(tgObjectPageTbl* pageTbl) { fillPageTbl(pageTbl, type); }

void tgDataTbl::initObjectPageTbls(tgObjectPageTbl* pageTbl, tgDomain d) { fillPageTbl(pageTbl, getBaseType(d)); }

void tgDataTbl::validateObjectPageTbl(tgUInt4 k)
{
    if (k < numObjectPageTbls && pageTbls[k])
        fillPageTbl(pageTbls[k], type);
}

void tgDataTbl::invalidateObjectPageTbl(tgUInt4 k)
{
    if (k >= numObjectPageTbls || !pageTbls[k])
        return;
    for (tgUInt4 i = 0; i < numUsed; i++)
        pageTbls[k]->setSlot(i, 0);
}

// ---------------------------------------------------------------- change bookkeeping

void tgDataTbl::setModified(tgUInt4)
{
    database->advanceTimeStamp();
    database->setModified(true);
    tgDatabase::s_allDatabasesArePreconditioned = 0;
    if (database->getTimeStampIncrement())
        timeStamp = database->getTimeStamp();
}

void tgDataTbl::postCreate(tgUInt4, int markModified)
{
    if (markModified) {
        database->setModified(true);
        database->advanceTimeStamp();
        tgDatabase::s_allDatabasesArePreconditioned = 0;
    }
    if (database->getTimeStampIncrement())
        timeStamp = database->getTimeStamp();
}

void tgDataTbl::preModify(tgUInt4 i)
{
    if (getFlags(i) & hasAssocFlag)
        database->preModAssoc(i, getDataType());
    setModified(i);
}

void tgDataTbl::postModify(tgUInt4 i)
{
    if (getFlags(i) & hasAssocFlag)
        database->postModAssoc(i, getDataType());
}

void tgDataTbl::forEachLiveEntry(EntryFn fn, void* ctx) const
{
    const tgUInt4 n = numUsed;
    for (tgUInt4 i = 0; i < n; i++) {
        if (!isDeleted(i))
            fn(ctx, i);
    }
}

void tgDataTbl::preDestroy(tgUInt4 i, tgDomain d, int markModified)
{
    postCreate(i, markModified);
    tgUndoMgr* undo = database->getUndoMgr();
    if (undo && undo->isInUndo())
        return;
    if (getFlags(i) & hasAssocFlag)
        database->preDeleteAssoc(i, getDataType(), d);
    // The entry's own properties in its domain go first, each with its own
    // notifications and undo records.
    if ((getFlags(i) & hasPropsFlag) && destroyHooks[propsDestroyHook])
        destroyHooks[propsDestroyHook](this, i, d);
    // Then its memberships in groups (which may destroy the objects that
    // follow it in groups it leads).
    if ((getFlags(i) & inGroupFlag) && destroyHooks[membershipsDestroyHook])
        destroyHooks[membershipsDestroyHook](this, i, d);
    // Then the constraint groups it owns in the domain (with their members).
    if ((getFlags(i) & hasConstraintsFlag) && destroyHooks[constraintGroupsDestroyHook])
        destroyHooks[constraintGroupsDestroyHook](this, i, d);
    // Rare attributes go with the entry: a later entry at this index must
    // not find them.
    if (sparseTbl)
        sparseTbl->destroy(i, d);
    // Application values too, and every application pointer to the entry.
    if (appDataTbl)
        appDataTbl->destroy(i, d);
}

void tgDataTbl::setHasConstraints(tgUInt4 i, int on)
{
    flagWords[i] = on ? (flagWords[i] | hasConstraintsFlag) : (flagWords[i] & ~hasConstraintsFlag);
}

bool tgDataTbl::hasReference(tgUInt4 i) const
{
    tgUInt2 f = getFlags(i);
    if (f & deletedFlag)
        return false;
    return (f & (hasAssocFlag | inGroupFlag | hasConstraintsFlag)) != 0;
}

bool tgDataTbl::hasReference() const
{
    if (numUsed == 0 || numUsed == numDeleted)
        return false;
    for (tgUInt4 i = 0; i < numUsed; i++)
        if (hasReference(i))
            return true;
    return false;
}

bool tgDataTbl::hasPersistentData() const
{
    if (!isPersistent())
        return false;
    if (numUsed != numDeleted)
        return true;
    return numUsed != 0 && (tblFlags & watchedTblFlag);
}

// ---------------------------------------------------------------- reading and growth

void tgDataTbl::postRead()
{
    tblFlags &= ~readPendingTblFlag;
    tgUInt4 n = numUsed;
    while (n > 0 && isDeleted(n - 1)) {
        if (getFlags(n - 1) & watchedFlag) {
            tblFlags |= watchedTblFlag;
            break;
        }
        n--;
    }
    if (n != numUsed) {
        resize(n);
        numUsed = n;
        numDeleted = 0;
        firstDeleted = tgNullIndex;
        for (tgUInt4 i = 0; i < n; i++) {
            if (isDeleted(i)) {
                numDeleted++;
                pushDeleted(i);
            }
        }
    }
    if (!(tblFlags & watchedTblFlag) && anyFlag(flagWords, numUsed, watchedFlag))
        tblFlags |= watchedTblFlag;
    if (appDataTbl)
        appDataTbl->postRead(this);
}

void tgDataTbl::preAllocate(tgUInt4 n)
{
    tgUInt4 w = numUsed + n + 1;
    if (size >= w)
        return;
    resize(w);
    for (tgUInt4 k = 0; k < numObjectPageTbls; k++)
        getObjectPageTbl(k)->preAllocate(w);
}

void tgDataTbl::preAllocate(tgUInt4 n, tgUInt4 subTbl)
{
    preAllocate(n);
    if (subTbl == tgNullIndex)
        return;
    if (!getSubTbl(subTbl))
        makeSubTbl(subTbl);
    if (tgSubDataTbl* s = getSubTbl(subTbl))
        s->preAllocate(n);
}

// ---------------------------------------------------------------- collections

tgUInt4 tgDataTbl::getCollCount(const tgBaseCollection& c) const
{
    tgBaseIter it(c);
    tgUInt4 n = 0;
    while (it.getNext())
        n++;
    return n;
}

bool tgDataTbl::isCollEmpty(const tgBaseCollection& c) const
{
    tgBaseIter it(c);
    return it.getPosition() == tgNullIndex;
}

bool tgDataTbl::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    tgBaseCollection::checkHandle(obj);
    const tgDataTbl* t = obj->getDataTbl();
    if (t->getDataType() != c.getSlot() || obj->getDomain() != c.getDomain())
        return false;
    tgUInt4 index = obj->getIndex();
    tgBaseIter it(c);
    while (const tgObject* o = it.getNext()) {
        if (o->getDataTbl() == t && o->getIndex() == index)
            return true;
    }
    return false;
}

void tgDataTbl::getIterFirst(tgBaseIter& it) const { it.setPosition(tgNullIndex); }

// ---------------------------------------------------------------- file section

tgUInt8 tgDataTbl::calcDiskSize() const
{
    tgUInt8 n = tgBaseTbl::calcDiskSize() + flagsTbl.calcDiskSize() + 4;
    // Items start 8-aligned at most twice per item beyond the base ones.
    n += 8 * (tgUInt8(numSubTbls) + 2);
    if (sparseTbl)
        n += sparseTbl->calcDiskSize();
    if (appDataTbl)
        n += appDataTbl->calcDiskSize() + 8;
    for (tgUInt4 k = 0; k < numSubTbls; k++)
        if (subTbls[k])
            n += subTbls[k]->calcDiskSize();
    return n;
}

void tgDataTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    tgBaseTbl::writeData(loc, toc, s);
    toc.startData(timeStampID, loc.offset - s);
    loc.writeUInt4(timeStamp);
    toc.endData(timeStampID, loc.offset - s);

    toc.startData(flagsDataID, loc.offset - s);
    flagsTbl.write(loc);
    toc.endData(flagsDataID, loc.offset - s);

    if (appDataTbl) {
        toc.startData(appDataID, loc.offset - s);
        appDataTbl->write(loc);
        toc.endData(appDataID, loc.offset - s);
    }
    if (numUsed == numDeleted)
        return;
    if (sparseTbl) {
        toc.startData(sparseDataID, loc.offset - s);
        sparseTbl->write(loc);
        toc.endData(sparseDataID, loc.offset - s);
    }
    for (tgUInt4 k = 0; k < numSubTbls; k++) {
        if (!subTbls[k] || subTbls[k]->getSize() == 0)
            continue;
        const tgUInt8 id = getSubDataID(k);
        toc.startData(id, loc.offset - s);
        subTbls[k]->write(loc);
        toc.endData(id, loc.offset - s);
    }
}

void tgDataTbl::validateOffset(const tgLongMapMemoryLoc& loc) const
{
    tgBaseTbl::validateOffset(loc);
    if (!database || loc.window != database->getReadWindow())
        return;
    const tgDiskTOC& dbTOC = database->getTOC();
    const tgUInt4 pos = dbTOC.find(getId());
    if (pos == tgNullIndex || dbTOC.getOffset(pos) == tgNullIndex8)
        return;
    if (loc.offset >= database->getReadStart() + dbTOC.getOffset(pos) + dbTOC.getSize(pos)) {
        tgString typeName, dbName;
        database->getDataTypeName(dataType, typeName);
        database->getDatabaseName(dbName);
        throw tgError(tgcCorruptedDatabase, (const char*)typeName, (const char*)dbName, "");
    }
}

void tgDataTbl::read(const tgLongMapMemoryLoc& loc)
{
    tgBaseTbl::read(loc);
    tblFlags |= readPendingTblFlag;
}

bool tgDataTbl::isOwnItem(tgUInt8 id) const
{
    if (id == timeStampID || id == sparseDataID || id == appDataID || id == flagsDataID) {
        return true;
    }
    for (tgUInt4 k = 0; k < numSubTbls; k++) {
        if (getSubDataID(k) == id) {
            return true;
        }
    }
    return false;
}

bool tgDataTbl::checkEntryCount(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) const
{
    if (numUsed == 0) {
        return false;
    }
    // What the table always writes must be there: a column or the flag
    // words gone from the table of contents would read as empty.
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        const tgMemberTbl* m = memTbls[i];
        if (m && m->isPersistent() && toc.find(m->getKey()) == tgNullIndex && !isOptionalColumn(m->getKey())) {
            throw tgError(tgcCorruptedBaseTbl);
        }
    }
    const tgUInt4 pos = toc.find(flagsDataID);
    if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    const tgUInt8 need = numUsed;
    const tgUInt8 itemSize = toc.getSize(pos);
    if (itemSize >= need) {
        return true;
    }
    if (loc.level == 0) {
        // Plain words take at least one byte per entry.
        throw tgError(tgcCorruptedBaseTbl);
    }
    // Compressed: the words are a run of frames (8-aligned: uncompressed
    // length, compressed length, data padded to 4) behind the section header
    // (table of contents distance, column count, one word size per column);
    // their uncompressed lengths must cover one byte per entry.
    const tgUInt8 start = loc.offset + toc.getOffset(pos);
    const tgUInt8 end = itemSize > tgNullIndex8 - start ? tgNullIndex8 : start + itemSize;
    tgLongMapMemoryLoc at(loc.window, 0, start + 7);
    validateOffset(at);
    at.offset = start;
    const tgUInt4 tocOffset = at.readUInt4();
    const tgUInt4 n = at.readUInt4();
    const tgUInt8 framesEnd = tocOffset == 0xFFFFFFFFu ? end : std::min(end, start + tocOffset);
    const tgLongMapMemoryLoc frames(loc.window, loc.level, at.offset + 4 * tgUInt8(n));
    if (frames.offset >= framesEnd || getItemBytes(frames, framesEnd - frames.offset, need) < need) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    return true;
}

void tgDataTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgBaseTbl::readData(toc, loc);
    const tgUInt8 s = loc.offset;
    // Columns keep the exact count read; the flag words follow the table.
    flagsTbl.setSize(size);

    tgUInt4 pos = toc.find(timeStampID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
        tgLongMapMemoryLoc at(loc.window, 0, s + toc.getOffset(pos));
        validateOffset(at);
        timeStamp = at.readUInt4();
    }

    pos = toc.find(flagsDataID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        const tgUInt8 size = toc.getSize(pos);
        flagsTbl.readSection(at, size > tgNullIndex8 - at.offset ? tgNullIndex8 : at.offset + size);
    }

    pos = toc.find(appDataID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        makeAppDataTbl()->read(at);
    }

    pos = toc.find(sparseDataID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8 && createSparseDataTbl()) {
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        sparseTbl->read(at);
    }

    for (tgUInt4 k = 0; k < numSubTbls; k++) {
        const tgUInt8 id = getSubDataID(k);
        pos = toc.find(id);
        if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8)
            continue;
        if (!subTbls[k])
            makeSubTbl(k);
        if (!subTbls[k])
            continue;
        tgLongMapMemoryLoc at(loc.window, loc.level, s + toc.getOffset(pos));
        validateOffset(at);
        subTbls[k]->read(at);
    }
}

tgUInt4 tgDataTbl::watch(tgUInt4 i) { return tgAvatarTbl::watch(this, i); }

void tgDataTbl::unwatch(tgUInt4 i) { tgAvatarTbl::unwatch(this, i); }

}  // namespace Tesselgrid_4
