#include "tgTechData.h"
#include "tgTechDataPvt.h"

#include <vector>

#include "tgCollection.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgSession.h"
#include "tgTech.h"
#include "tgTechAttacher.h"
#include "tgTechAttr.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechDataObserver.h"
#include "tgTechDatabaseTbl.h"
#include "tgTechError.h"
#include "tgTechObserver.h"

namespace Tesselgrid_4 {

// The identifiers under which each slot's table is kept in the file: the
// shared tables, then the technology tables in slot order.
const tgUInt8 tgTechData::builtInIDs[tgTechData::numBuiltInSlots] = {
    12,    13,    14,    15,    16,    17,    18,    19,    20, 21,    22,    24,    0x104, 0x105, 0x106, 0x107, 0x108,
    0x109, 0x10A, 26,    27,    0x10B, 0x10F, 0x110, 32,    0x21, 35, 38,    39,    0x114, 0x115, 0x116, 0x117};

const char* const tgTechData::techFileName = "techDB";
const char* const tgTechData::identString = "@(#)Tesselgrid technology database, schema revision 59";
tgTechLibObserver* tgTechData::libObserver = nullptr;
bool (*tgTechData::hasExcludedLayers)(tgTechData*) = nullptr;
bool (*tgTechData::hasUnboundLayerHeaders)(tgTechData*) = nullptr;
tgUInt4 (*tgTechData::getLayerManufacturingGrid)(tgTechData*, tgUInt4, int) = nullptr;

namespace {

tgTechData::SlotMaker slotMakers[tgTechData::numBuiltInSlots] = {};


tgObserverDispatcher<tgTech>* dispatcher() { return tgObserverDispatcher<tgTech>::ptr(); }

typedef tgTechAccessScope Access;

// The open technology at a registry index, or null.
tgTechData* techAt(tgUInt4 index)
{
    tgDatabase* db = index == tgNullIndex ? nullptr : tgDatabase::getRegistered(index);
    return db && db->getType() == tgcTechDBType ? static_cast<tgTechData*>(db) : nullptr;
}

// Every open database of a type, in registry order; the callback may close
// databases.
template <class F>
void forEachOpen(tgUInt4 type, F call)
{
    for (tgUInt4 i = 0; i < tgDatabase::getRegistrySize(); i++) {
        tgDatabase* db = tgDatabase::getRegistered(i);
        if (db && db->getType() == type)
            call(db);
    }
}

}  // namespace

bool tgTechData::hasTechFileEntry(tgLibData* lib)
{
    Access access(lib, tgcReadLibAccess);
    return tgTechFileOf(lib) != tgNullIndex;
}

tgLibData* tgTechData::holderOf(tgLibData* lib, tgArray<tgLibData*>& through)
{
    // Walked with the libraries passed remembered, so that a chain that
    // comes back (A to B to A, or longer) ends instead of going round.
    tgTechAttacher::Walk walk(lib);
    for (tgLibData* l = lib; l; l = walk.next(l)) {
        if (l != lib && (find(l) || hasTechFileEntry(l)))
            return l;
        through.append(l);
    }
    return nullptr;
}

std::vector<tgTechHeaderOpsRow>& tgTechHeaderOpsRows()
{
    static std::vector<tgTechHeaderOpsRow> rows;
    return rows;
}

tgTechData::GraphCacheOps tgTechGraphCacheOps[tgTechData::numBuiltInSlots] = {};

tgTechAccessScope::tgTechAccessScope(tgLibData* lib, tgLibAccess access) : lib(lib)
{
    tgTechData::getAccess(lib, access);
}

void tgTechAccessScope::release()
{
    if (lib)
        lib->releaseAccess();
    lib = nullptr;
}

tgDMFileTbl* tgTechFilesOf(tgLibData* lib)
{
    return static_cast<tgDMFileTbl*>(lib->createDataTbl(tgLibData::fileSlot));
}

tgUInt4 tgTechFileOf(tgLibData* lib)
{
    return tgTechFilesOf(lib)->find(tgString(tgTechData::techFileName), 0, tgDMFileTbl::libParent);
}

tgString tgTechLibText(const tgLibData* lib)
{
    tgString name;
    lib->getName().get(tgNativeNS(), name);
    return name;
}

// ---------------------------------------------------------------- slots

void tgTechData::setSlotMaker(tgUInt4 slot, SlotMaker maker)
{
    if (slot < numBuiltInSlots)
        slotMakers[slot] = maker;
}

bool tgTechData::hasSlotMaker(tgUInt4 slot) { return slot < numBuiltInSlots && slotMakers[slot]; }

void tgTechData::addObjectHeaderOps(tgUInt4 slot, const ObjectHeaderOps& ops)
{
    tgTechHeaderOpsRows().push_back({slot, ops});
}

void tgTechData::setGraphCacheOps(tgUInt4 slot, const GraphCacheOps& ops)
{
    if (slot < numBuiltInSlots)
        tgTechGraphCacheOps[slot] = ops;
}

tgDataTbl* tgTechData::allocDataTbl(tgUInt4 slot, tgUInt4 key)
{
    tgSessionData::get();
    tgDataTbl* t = nullptr;
    if (key < numBuiltInSlots && slotMakers[key]) {
        t = slotMakers[key](this, slot, !isOnDisk(slot));
    } else if (key == tgcAppObjectTechDataType) {
        return tgDatabase::allocSlotTbl(slot, static_cast<tgUInt4>(tgDataTblMap::appKey));
    } else if (key == tgcTechTechDataType) {
        t = new tgTechDatabaseTbl(this, slot);
    } else {
        throw tgError(120);
    }
    if (!getDataTbl(slot))
        setDataTblPtr(slot, t);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

void tgTechData::getDataTypeName(tgUInt4 slot, tgString& name) const
{
    tgUInt4 type = slot;
    if (slot >= numBuiltIn) {
        const tgInt4 key = getSlotKey(slot);
        type = key == tgDataTblMap::appKey ? tgUInt4(tgcAppObjectTechDataType) : tgUInt4(tgcTechTechDataType);
    }
    name = tgTechDataType(type).getName();
    const char* text = name.getData();
    const tgUInt4 n = name.getLength();
    static const char suffix[] = "DataType";
    const tgUInt4 sl = sizeof(suffix) - 1;
    if (n >= sl && std::string(text + n - sl) == suffix)
        name.getBuffer()[n - sl] = '\0';
}

void tgTechData::initBaseDataTbls()
{
    static const tgUInt4 row[][2] = {{12, tgcFeatureTechDataType},    {13, tgcFeaturePolicyTechDataType},
                                     {16, tgcGroupDefTechDataType},   {17, tgcConstraintGroupDefTechDataType},
                                     {18, tgcViaVariantTechDataType}, {19, tgcParamTechDataType},
                                     {20, tgcViaVariantHeaderTechDataType}, {21, tgcViaParamTechDataType}};
    for (const auto& r : row)
        tgDatabase::dtIndexMap[tgcTechDBType][r[0]] = r[1];
}

// ---------------------------------------------------------------- life

tgTechData::tgTechData(tgLibData* lib, const tgString& path, char mode)
    : tgDMDatabaseFile(lib, path, numBuiltInSlots, numListedApart, builtInIDs, tgcTechDBType, mode),
      libName(lib->getName()), openCount(1), foundryGroup(tgNullIndex), defaultGroup(tgNullIndex),
      foundryName(this), defaultName(this), refList(this), usedInList(this), localAttrs(new tgTechAttrLocal(this)),
      attrCache(new tgTechAttrCache(this)), beingReset(false), recovered(false), opening(false)
{
}

tgTechData::~tgTechData()
{
    delete attrCache;
    delete localAttrs;
}

void tgTechData::discard(tgTechData* db)
{
    // Not counted as open and never announced: no purge notification, but
    // what its open bound goes back (the counts its headers hold, the
    // headers of others bound to it, the libraries it serves).
    try {
        db->resetBindings();
        db->unbindFromUsedInTechs();
    } catch (...) {
    }
    db->unbindLibs();
    delete db;
}

tgTech* tgTechData::getTech() { return static_cast<tgTech*>(getObject()); }

void tgTechData::addOpenCount(tgInt4 n)
{
    openCount = static_cast<tgUInt4>(static_cast<tgInt4>(openCount) + n);
    if (openCount == 0 && !isPurging() && !beingReset)
        purge();
}

void tgTechData::getDatabaseName(tgString& name) const
{
    name = "technology database in library ";
    tgString lib;
    libName.get(tgNativeNS(), lib);
    name += lib.getData();
}

void tgTechData::setUpRead(const tgString& path, int& readWhole, int& useReadCache)
{
    tgDMDatabaseFile::setUpRead(path, readWhole, useReadCache);
    // Tables are made from the file on first use whatever its size (a
    // compaction reads everything), and never through a read cache.
    readWhole = isCompacting() || (getLibData() && getLibData()->isOnMVFS()) ? 1 : 0;
    useReadCache = 0;
}

tgUInt8 tgTechData::calcVMSize() const { return tgDMDatabaseFile::calcVMSize() + sizeof(tgTechData); }

// ---------------------------------------------------------------- access and files

void tgTechData::getAccess(tgLibData* lib, tgLibAccess access)
{
    tgString name;
    lib->getName().get(tgNativeNS(), name);
    if (access == tgcWriteLibAccess && lib->getAccessLevel() == tgcReadLibAccessLevel)
        throw tgTechError(tgcCannotGetWriteAccessForTechReadOnly, name.getData());
    if (!lib->getAccess(access, 0))
        throw tgTechError(access == tgcWriteLibAccess ? tgcCannotGetWriteAccessForTech
                                                      : tgcCannotGetReadAccessForTech,
                          name.getData());
}

tgDMFileTbl* tgTechData::filesOf(tgLibData* lib) { return tgTechFilesOf(lib); }

namespace {

tgUInt4 findTechFile(tgLibData* lib) { return tgTechFileOf(lib); }
tgString nameOf(const tgLibData* lib) { return tgTechLibText(lib); }

}  // namespace

tgUInt4 tgTechData::getLocalTechFileIndex(tgLibData* lib)
{
    Access access(lib, tgcReadLibAccess);
    const tgUInt4 i = findTechFile(lib);
    if (i == tgNullIndex)
        return tgNullIndex;
    tgDMFileTbl* files = filesOf(lib);
    return files->existsOnDisk(i) && files->getOnDiskSize(i) != 0 ? i : tgNullIndex;
}

tgUInt4 tgTechData::getFile() const
{
    tgLibData* lib = getLibData();
    return findTechFile(lib);
}

void tgTechData::missingDMFileError(tgUInt4 fileIndex) const
{
    if (fileIndex == tgNullIndex)
        throw tgTechError(tgcTechFileDoesNotExist);
}

void tgTechData::lock(tgDMFileTbl* files, tgUInt4 index)
{
    if (!files->getLock(index))
        throw tgTechError(tgcCannotLockTech, nameOf(files->getLibData()).getData());
}

// ---------------------------------------------------------------- bindings

tgTechData* tgTechData::find(const tgLibData* lib) { return techAt(lib->getTechDataIndex()); }

void tgTechData::bindLib(tgLibData* lib, const tgTechData* tech)
{
    lib->setTechDataIndex(tech ? tech->getRegistryIndex() : tgNullIndex);
}

void tgTechData::unbindLib(tgLibData* lib) { lib->setTechDataIndex(tgNullIndex); }

void tgTechData::bindLibs()
{
    forEachOpen(tgcLibDBType, [&](tgDatabase* db) {
        tgLibData* lib = static_cast<tgLibData*>(db);
        if (find(lib))
            return;
        try {
            if (exists(lib, 0))
                return;
            tgLibData* end = tgTechAttacher(lib).getAttachedLib();
            if (end && end == getLibData())
                bindLib(lib, this);
        } catch (const tgException&) {
            // A library whose attachment cannot be resolved stays unbound.
        }
    });
}

void tgTechData::unbindLibs()
{
    forEachOpen(tgcLibDBType, [&](tgDatabase* db) {
        tgLibData* lib = static_cast<tgLibData*>(db);
        if (find(lib) == this)
            unbindLib(lib);
    });
}

// ---------------------------------------------------------------- opening

tgTechData* tgTechData::open(tgLibData* lib, char mode)
{
    if (tgTechData* t = find(lib)) {
        if (t->isPurging())
            throw tgTechError(tgcOpenTechBeingPurged);
        // Writing through an attachment would edit (or, in mode 'w', empty)
        // the technology of another library: it is refused; the library
        // that holds the file is opened for that.
        if (mode != 'r' && !(t->getLibData() == lib))
            throw tgTechError(tgcCannotFindLibraryTech, nameOf(lib).getData());
        if (mode != 'r')
            t->reopen(mode);
        t->openCount++;
        return t;
    }
    if (!hasTechFileEntry(lib)) {
        if (mode != 'r')
            throw tgTechError(tgcCannotFindLibraryTech, nameOf(lib).getData());
        tgArray<tgLibData*> through;
        tgLibData* holder = holderOf(lib, through);
        if (!holder)
            throw tgTechError(tgcCannotFindLibraryTech, nameOf(through[through.getNumElements() - 1]).getData());
        tgTechData* t = find(holder) ? open(holder, mode) : openFile(holder, mode);
        for (tgUInt4 k = 0; k < through.getNumElements(); k++)
            bindLib(through[k], t);
        return t;
    }
    return openFile(lib, mode);
}

tgTechData* tgTechData::openFile(tgLibData* lib, char mode)
{
    Access access(lib, tgcReadLibAccess);
    const tgUInt4 file = findTechFile(lib);
    if (mode == 'r' && filesOf(lib)->getOnDiskSize(file) == 0)
        throw tgTechError(tgcTechFileDoesNotExist);
    tgTechData* db = readNew(lib, file, mode);
    access.release();
    db->completeOpen();
    return db;
}

tgTechData* tgTechData::readNew(tgLibData* lib, tgUInt4 file, char mode)
{
    tgDMFileTbl* files = filesOf(lib);
    bool locked = false;
    tgTechData* db = nullptr;
    try {
        if (mode != 'r') {
            lock(files, file);
            locked = true;
        }
        tgString path;
        files->getPath(file, path);
        db = new tgTechData(lib, path, mode);
        db->readFile(false);
    } catch (...) {
        if (db)
            discard(db);
        if (locked)
            files->releaseLock(file);
        throw;
    }
    return db;
}

void tgTechData::readFile(bool minimize)
{
    const tgUInt4 index = getRegistryIndex();
    opening = true;
    minimizing = minimize;
    try {
        if (minimize)
            tgDMDatabaseFile::minimizeDisk();
        else
            tgDMDatabaseFile::open();
    } catch (...) {
        // A compacting read that fails purges the database.
        if (getRegistered(index) == this)
            opening = minimizing = false;
        throw;
    }
    opening = minimizing = false;
}

void tgTechData::initCrossDBData()
{
    if (opening) {
        opening = false;
        postOpen();
    } else {
        buildCaches();
    }
}

void tgTechData::postOpen()
{
    setFlag(beingOpenedFlag, true);
    upgrade();
    bindLib(getLibData(), this);
    bindLibs();
    tgTechHeaderTbl* headers = getHeaderTbl(0);
    const bool hasHeaders = headers && headers->getNumUsed() != 0;
    if (hasHeaders) {
        if (tgObserverDispatcher<tgTech>* d = dispatcher())
            d->dispatchPreOpenRefsObservers(getTech());
        headers->bindAll();
    }
    bindToUsedInTechs();
    invalidateCachesPostBind();
    if (!getDataTbl(tgcPurposeTechDataType) && hasSlotMaker(tgcPurposeTechDataType))
        createDataTbl(tgcPurposeTechDataType);
    bindObjectHeaders();
    markAffected();
    if (isFirstBeingOpened())
        updateObjectHeadersInAffectedTechs();
    if (hasHeaders) {
        if (tgObserverDispatcher<tgTech>* d = dispatcher())
            d->dispatchPostOpenRefsObservers(getTech());
    }
}

bool tgTechData::isFirstBeingOpened() const
{
    if (!(flags & beingOpenedFlag))
        return false;
    for (tgTechHeaderData h(usedInHeaders.getHeadTbl(), usedInHeaders.getHeadIndex()); !h.isNull();
         h = tgTechHeaderList::nextOf(h))
        if (h.tbl->getTechData()->getFlags() & beingOpenedFlag)
            return false;
    return true;
}

void tgTechData::completeOpen()
{
    setFlag(completingOpenFlag, true);
    try {
        if (tgObserverDispatcher<tgTech>* d = dispatcher())
            d->dispatchFirstOpenObservers(getTech());
    } catch (...) {
        setFlag(completingOpenFlag, false);
        throw;
    }
    setFlag(completingOpenFlag, false);
    const bool first = isFirstBeingOpened();
    if (first) {
        tgTechDataObserver::notifyGraphUpdateBindObservers(this);
        unsetAffectedByGraphUpdate();
    }
    tgTechConflictObserverMgr conflicts;
    checkConflicts(conflicts, first ? 1 : 0, 1);
    if (first && getNumRefs() != 0) {
        const tgTechHeaderDataArray list(getRefList().getTechHeaderList());
        for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
            const tgTechHeaderData& h = list[k];
            if (h.tbl->isLive(h.index) && !h.tbl->isBound(h.index)) {
                if (tgObserverDispatcher<tgTech>* d = dispatcher())
                    d->dispatchUnboundRefObservers(getTech(),
                                                   reinterpret_cast<tgTechHeader*>(h.tbl->getObject(h.index)));
            }
        }
    }
    setFlag(beingOpenedFlag, false);
}

tgTechData* tgTechData::create(tgLibData* lib)
{
    if (find(lib))
        throw tgTechError(tgcTechAlreadyExists);
    Access access(lib, tgcWriteLibAccess);
    tgDMFileTbl* files = filesOf(lib);
    tgUInt4 file = findTechFile(lib);
    if (file != tgNullIndex && files->existsOnDisk(file) && files->getOnDiskSize(file) != 0)
        throw tgTechError(tgcTechAlreadyExists);
    if (tgTechAttacher(lib).hasAttachment())
        throw tgTechError(tgcTechAttachedTechLibDetected, nameOf(lib).getData());
    if (file == tgNullIndex)
        file = files->create(tgString(techFileName), 0, tgDMFileTbl::libParent, 0);
    tgTechData* db = readNew(lib, file, 'w');
    access.release();
    db->setFlag(beingOpenedFlag, false);
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchCreateObservers(db->getTech());
    db->markAffected();
    tgTechDataObserver::notifyGraphUpdateBindObservers(db);
    unsetAffectedByGraphUpdate();
    return db;
}

// ---------------------------------------------------------------- finding

tgTechData* tgTechData::findAttached(tgLibData* lib)
{
    tgTechAttacher::Walk walk(lib);
    for (tgLibData* l = lib; l; l = walk.next(l)) {
        if (tgTechData* t = find(l)) {
            if (l != lib)
                bindLib(lib, t);
            return t;
        }
        if (getLocalTechFileIndex(l) != tgNullIndex)
            return nullptr;
    }
    return nullptr;
}

bool tgTechData::exists(tgLibData* lib, int followAttachment)
{
    tgTechAttacher::Walk walk(lib);
    for (tgLibData* l = lib; l; l = followAttachment ? walk.next(l) : nullptr) {
        if (tgTechData* t = find(l)) {
            if (followAttachment || t->getLibData() == l)
                return true;
            return getLocalTechFileIndex(l) != tgNullIndex;
        }
        if (getLocalTechFileIndex(l) != tgNullIndex)
            return true;
    }
    return false;
}

bool tgTechData::exists(tgLibData* lib, tgSaveRecoverType type)
{
    tgTechAttacher::Walk walk(lib);
    for (tgLibData* l = lib; l; l = walk.next(l)) {
        Access access(l, tgcReadLibAccess);
        const tgUInt4 file = findTechFile(l);
        if (file != tgNullIndex)
            return filesOf(l)->existsOnDisk(file, type);
    }
    return false;
}

tgTechData* tgTechData::recover(tgLibData* lib, tgSaveRecoverType type)
{
    if (find(lib))
        throw tgTechError(tgcRecoverTechAlreadyOpen, type.getName().getData(), nameOf(lib).getData());
    tgArray<tgLibData*> through;
    tgLibData* holder = hasTechFileEntry(lib) ? lib : holderOf(lib, through);
    if (!holder)
        throw tgTechError(tgcCannotFindLibraryTech, nameOf(through[through.getNumElements() - 1]).getData());
    if (find(holder))
        throw tgTechError(tgcRecoverTechAlreadyOpen, type.getName().getData(), nameOf(holder).getData());
    tgTechData* t = recoverFile(holder, type);
    for (tgUInt4 k = 0; k < through.getNumElements(); k++)
        bindLib(through[k], t);
    return t;
}

tgTechData* tgTechData::recoverFile(tgLibData* lib, tgSaveRecoverType type)
{
    Access access(lib, tgcReadLibAccess);
    const tgUInt4 file = findTechFile(lib);
    tgDMFileTbl* files = filesOf(lib);
    if (!files->existsOnDisk(file, type))
        throw tgTechError(tgcRecoverTechFileMissing, type.getName().getData(), nameOf(lib).getData());
    tgString path;
    files->getPath(file, type, path);
    tgTechData* db = new tgTechData(lib, path, 'r');
    try {
        db->readFile(false);
    } catch (...) {
        discard(db);
        throw;
    }
    db->recovered = true;
    access.release();
    db->completeOpen();
    return db;
}

// ---------------------------------------------------------------- time stamps

tgUInt4 tgTechData::getTimeStamp(tgUInt4 type)
{
    if (type == tgcTechTechDataType)
        return tgDatabase::getTimeStamp();
    tgDataTbl* t = type < numBuiltInSlots && hasSlotMaker(type) ? findDataTbl(type) : nullptr;
    if (!t || t->getNumUsed() == t->getNumDeleted())
        return 0;
    return t->getTimeStamp();
}

// ---------------------------------------------------------------- walks

void tgTechData::getIterFirst(tgBaseIter& it) const
{
    tgTechData* self = const_cast<tgTechData*>(this);
    const tgUInt4 slot = it.getSlot();
    if (slot == tgcHeaderTechDataType) {
        it.setCurrentTbl(usedInHeaders.getHeadTbl());
        it.setPosition(usedInHeaders.getHeadTbl() ? usedInHeaders.getHeadIndex() : tgNullIndex);
        return;
    }
    // The kinds whose walks go on through the graph.
    static const tgUInt4 graphSlots[] = {tgcValueTechDataType,       tgcConstraintParamTechDataType,
                                         tgcLayerTechDataType,       tgcPurposeTechDataType,
                                         tgcSiteDefTechDataType,     tgcViaDefTechDataType,
                                         tgcOpPointTechDataType,     tgcAnalysisLibTechDataType,
                                         tgcViaSpecTechDataType,     tgcDerivedLayerParamTechDataType,
                                         tgcViaVariantTechDataType,  tgcViaVariantHeaderTechDataType};
    for (tgUInt4 s : graphSlots) {
        if (s == slot) {
            self->getIterFirstInGraph(it);
            return;
        }
    }
    it.setPosition(tgNullIndex);
}

}  // namespace Tesselgrid_4
