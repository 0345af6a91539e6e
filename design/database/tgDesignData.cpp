#include "tgDesignData.h"
#include "tgDesignDataPvt.h"

#include <cstdlib>
#include <cstring>

#include "tgCellViewTbl.h"
#include "tgConstraintGroup.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDefragmentMap.h"
#include "tgDesign.h"
#include "tgDesignDatabaseTbl.h"
#include "tgDesignError.h"
#include "tgDesignObserver.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgLongMapMemoryLoc.h"
#include "tgNativeNS.h"
#include "tgSession.h"
#include "tgStaticVarMemory.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

// The identifiers under which each fixed table is kept in the file: the
// identifiers every database kind uses for the shared tables, 257 onwards
// for the design's own tables 12 to 72; 256, 318 and 323 are the design's
// header records.
const tgUInt8 tgDesignData::designDataTblIDs[tgDesignData::numFixedSlots] = {
    12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  24,  257, 258, 259, 260, 261,
    262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278,
    279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295,
    296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312,
    313, 314, 315, 316, 317, 26,  27,  319, 320, 38,  39,  321, 322};

const char* const tgDesignData::dbIdent = "@(#)$Tesselgrid tgDesign database version 99 $";

namespace {

tgDesignData::SlotMaker slotMakers[tgDesignData::numFixedSlots] = {};

tgDesignHashTbl* openTbl = nullptr;
tgDesignHashTbl* scratchTbl = nullptr;

// The design registered at index, or null.
tgDesignData* designAt(tgUInt4 index)
{
    tgDatabase* db = index == tgNullIndex ? nullptr : tgDatabase::getRegistered(index);
    return db && db->getType() == tgcDesignDBType ? dynamic_cast<tgDesignData*>(db) : nullptr;
}

bool inOpenTbl(char mode) { return mode != 'S' && mode != 's'; }

// Fills a new table from every open design of the kind it holds.
tgDesignHashTbl* fill(bool scratch)
{
    tgDesignHashTbl* t = new tgDesignHashTbl;
    for (tgUInt4 i = 0; i < tgDatabase::getRegistrySize(); i++)
        if (tgDesignData* d = designAt(i))
            if (scratch ? d->getMode() == 'S' : inOpenTbl(d->getMode()))
                t->add(i);
    return t;
}

tgObserverDispatcher<tgDesign>* dispatcher() { return tgObserverDispatcher<tgDesign>::ptr(); }

// The design library's share of the session's static memory.
class DesignStaticVarMemory : public tgStaticVarMemoryBase {
public:
    tgUInt8 calcVMSize() const override { return tgDesignData::calcStaticVMSize(); }
};

const DesignStaticVarMemory designStaticVarMemory;

}  // namespace

// ---------------------------------------------------------------- shared helpers

tgDesignAccessScope::tgDesignAccessScope(tgLibData* lib, tgLibAccess access) : lib(lib)
{
    tgDesignData::getAccess(lib, access);
}

void tgDesignAccessScope::release()
{
    if (lib)
        lib->releaseAccess();
    lib = nullptr;
}

tgDMFileTbl* tgDesignFilesOf(tgLibData* lib)
{
    return static_cast<tgDMFileTbl*>(lib->createDataTbl(tgLibData::fileSlot));
}

tgCellViewTbl* tgDesignCellViewsOf(tgLibData* lib)
{
    return static_cast<tgCellViewTbl*>(lib->createDataTbl(tgLibData::cellViewSlot));
}

tgString tgDesignNameText(const tgScalarName& name)
{
    tgString text;
    name.get(tgNativeNS(), text);
    return text;
}

void tgDesignNotifyBeginOpen(tgLibData* lib, tgUInt4 stamp)
{
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchBeginOpenObservers(lib->getLib(), stamp);
}

void tgDesignNotifyEndOpen(tgDesignData* db, tgUInt4 stamp)
{
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchEndOpenObservers(db->getDesign(), stamp);
}

// ---------------------------------------------------------------- the name tables

tgCellViewRefHashTbl::~tgCellViewRefHashTbl() {}

void tgCellViewRefHashTbl::hashName(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                                    tgUInt4 size, tgUInt4& slot, tgUInt4& step)
{
    tgUInt4 h1 = 0;
    tgUInt4 h2 = 0;
    for (const tgScalarName* n : {&lib, &cell, &view}) {
        const tgString text = tgDesignNameText(*n);
        for (const char* p = text.getData(); *p; p++) {
            const tgUInt4 c = static_cast<unsigned char>(*p);
            h1 = (h1 + 733u * c) * 1973u;
            h2 = (h2 + 1973u * c) * 733u;
        }
        // The separator keeps "ab"/"c" apart from "a"/"bc".
        h1 = (h1 + 733u * '/') * 1973u;
        h2 = (h2 + 1973u * '/') * 733u;
    }
    slot = h1 & (size - 1);
    step = tgSTPHashPolicy::primes[h2 & 15] & (size - 1);
    if (step == 0)
        step = 1;
}

tgUInt4 tgCellViewRefHashTbl::find(const tgScalarName& lib, const tgScalarName& cell,
                                   const tgScalarName& view) const
{
    tgUInt4 slot;
    tgUInt4 step;
    hashName(lib, cell, view, getSize(), slot, step);
    const Key key{lib, cell, view};
    Probe pr(slot, step, getSize());
    for (;;) {
        const tgUInt4 e = getSlot(pr.slot);
        if (e == tgHashMarks<tgUInt4>::empty())
            return tgNullIndex;
        if (e != tgHashMarks<tgUInt4>::deleted() && compare(e, &key))
            return e;
        pr.next();
    }
}

tgDesignHashTbl::~tgDesignHashTbl() {}

void tgDesignHashTbl::hash(tgUInt4 index, tgUInt4& slot, tgUInt4& step) const
{
    const tgDesignData* d = designAt(index);
    if (!d) {
        slot = 0;
        step = 1;
        return;
    }
    hashName(d->getLibName(), d->getCellName(), d->getViewName(), getSize(), slot, step);
}

bool tgDesignHashTbl::compare(tgUInt4 index, const void* key) const
{
    const tgDesignData* d = designAt(index);
    const Key* k = static_cast<const Key*>(key);
    return d && tgDesignNameText(d->getLibName()) == tgDesignNameText(k->lib) &&
           tgDesignNameText(d->getCellName()) == tgDesignNameText(k->cell) &&
           tgDesignNameText(d->getViewName()) == tgDesignNameText(k->view);
}

void tgDesignData::initHashTbl()
{
    if (!openTbl)
        openTbl = fill(false);
}

void tgDesignData::initScratchHashTbl()
{
    if (!scratchTbl)
        scratchTbl = fill(true);
}

tgUInt8 tgDesignData::calcStaticVMSize()
{
    return (openTbl ? openTbl->calcVMSize() : 0) + (scratchTbl ? scratchTbl->calcVMSize() : 0);
}

void tgDesignData::initDynamicData()
{
    tgDMDatabaseFile::initDynamicData();
    initHashTbl();
    initScratchHashTbl();
}

void tgDesignData::dropHashTbls()
{
    delete openTbl;
    openTbl = nullptr;
    delete scratchTbl;
    scratchTbl = nullptr;
}

tgDesignData* tgDesignData::find(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    initHashTbl();
    return designAt(openTbl->find(lib, cell, view));
}

tgDesignData* tgDesignData::findScratch(const tgScalarName& lib, const tgScalarName& cell,
                                        const tgScalarName& view)
{
    initScratchHashTbl();
    return designAt(scratchTbl->find(lib, cell, view));
}

// ---------------------------------------------------------------- life

tgDesignData::tgDesignData(tgLibData* lib, const tgScalarName& libName, const tgScalarName& cellName,
                           const tgScalarName& viewName, const tgString& fileName, const tgString& path,
                           char mode, tgViewType* viewType)
    : tgDMDatabaseFile(lib, path, numFixedSlots, numListedApart, designDataTblIDs, tgcDesignDBType, mode),
      libName(libName), cellName(cellName), viewName(viewName), fileName(fileName), refCount(1),
      defaultGroup(tgNullIndex), viewType(viewType), opening(false)
{
    if (openTbl && inOpenTbl(mode))
        openTbl->add(getRegistryIndex());
}

tgDesignData::~tgDesignData()
{
    if (getMode() == 'S' && scratchTbl)
        scratchTbl->remove(getRegistryIndex());
    if (getMode() != 's' && openTbl)
        openTbl->remove(getRegistryIndex());
}

tgDesign* tgDesignData::getDesign() { return static_cast<tgDesign*>(getObject()); }

void tgDesignData::getDatabaseName(tgString& name) const
{
    tgString l, c, v;
    getLCV(l, c, v);
    name = "design ";
    name += l.getData();
    name += "/";
    name += c.getData();
    name += "/";
    name += v.getData();
}

void tgDesignData::getLCV(tgString& lib, tgString& cell, tgString& view) const
{
    lib = tgDesignNameText(libName);
    cell = tgDesignNameText(cellName);
    view = tgDesignNameText(viewName);
}

void tgDesignData::throwLCVError(tgUInt4 msgId, const tgScalarName& lib, const tgScalarName& cell,
                                 const tgScalarName& view)
{
    throw tgDesignError(msgId, tgDesignNameText(lib).getData(), tgDesignNameText(cell).getData(),
                        tgDesignNameText(view).getData());
}

void tgDesignData::throwLCVError(tgUInt4 msgId, const tgScalarName& lib, const tgScalarName& cell,
                                 const tgScalarName& view, tgSaveRecoverType kind)
{
    const char* kindName = tgSaveRecoverTypeEnum(kind) == tgcAutoSaveType ? "tgAutoSave" : "tgCriticalSave";
    throw tgDesignError(msgId, kindName, tgDesignNameText(lib).getData(), tgDesignNameText(cell).getData(),
                        tgDesignNameText(view).getData());
}

void tgDesignData::throwViewTypeError(tgUInt4 msgId, const tgScalarName& lib, const tgScalarName& cell,
                                      const tgScalarName& view, const tgViewType* requested,
                                      const tgViewType* existing)
{
    tgString r, e;
    if (requested)
        requested->getName(r);
    if (existing)
        existing->getName(e);
    throw tgDesignError(msgId, tgDesignNameText(lib).getData(), tgDesignNameText(cell).getData(),
                        tgDesignNameText(view).getData(), r.getData(), e.getData());
}

void tgDesignData::missingDMFileError(tgUInt4 fileIndex) const
{
    if (fileIndex == tgNullIndex)
        throw tgDMError(tgcDMFileNotOnDisk, getPath().getData());
}

tgUInt8 tgDesignData::calcVMSize() const { return tgDMDatabaseFile::calcVMSize() + 160; }

void tgDesignData::reset(int notify)
{
    setFlags(getFlags() | beingResetFlag);
    try {
        // A revert re-reads the file: it tells the open notifications
        // instead.
        if (notify && !opening && !minimizing) {
            if (tgObserverDispatcher<tgDesign>* d = dispatcher())
                d->dispatchTruncateObservers(getDesign());
        }
        for (tgUInt4 s = 0; s < getNumSlots(); s++)
            if (tgDataTbl* t = getDataTbl(s))
                t->prePurge();
        // A master emptied is a plain design again.
        setFlags(getFlags() & ~(superMasterFlag | subMasterFlag));
        defaultGroup = tgNullIndex;
        tgDMDatabaseFile::reset(1);
    } catch (...) {
        setFlags(getFlags() & ~beingResetFlag);
        throw;
    }
    setFlags(getFlags() & ~beingResetFlag);
}

// ---------------------------------------------------------------- tables

void tgDesignData::setSlotMaker(tgInt4 dataType, SlotMaker maker)
{
    if (dataType >= 0 && tgUInt4(dataType) < numFixedSlots)
        slotMakers[dataType] = maker;
}

bool tgDesignData::hasSlotMaker(tgInt4 dataType)
{
    return dataType >= 0 && tgUInt4(dataType) < numFixedSlots && slotMakers[dataType];
}

tgDataTbl* tgDesignData::allocDataTbl(tgUInt4 slot, tgUInt4 key)
{
    tgSessionData::get();
    const tgInt4 type = static_cast<tgInt4>(key);
    tgDataTbl* t = nullptr;
    if (type >= 0 && tgUInt4(type) < numFixedSlots) {
        // A table whose subsystem is not here is never replaced by a
        // stand-in: saving one would drop what the file holds of it.
        if (!slotMakers[type])
            throw tgError(tgcCannotCreateObjectInDatabase);
        t = slotMakers[type](this, slot);
    } else if (type == tgDataTblMap::appKey) {
        return tgDatabase::allocSlotTbl(slot, static_cast<tgUInt4>(tgDataTblMap::appKey));
    } else if (type == tgcDesignDataType) {
        t = new tgDesignDatabaseTbl(this, slot);
    } else {
        throw tgError(tgcCannotCreateObjectInDatabase);
    }
    if (!getDataTbl(slot))
        setDataTblPtr(slot, t);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

void tgDesignData::getDataTypeName(tgUInt4 slot, tgString& name) const
{
    tgInt4 type = static_cast<tgInt4>(slot);
    if (slot >= numFixedSlots) {
        const tgInt4 key = getSlotKey(slot);
        type = key == tgDataTblMap::appKey ? tgInt4(tgcAppObjectDataType) : key;
    }
    if (slot == getDatabaseTblSlot())
        type = tgcDesignDataType;
    name = tgDesignDataType(static_cast<tgDesignDataTypeEnum>(type)).getName();
    const char* text = name.getData();
    const char* d = std::strrchr(text, 'D');
    if (d && std::strcmp(d, "DataType") == 0)
        name.getBuffer()[d - text] = '\0';
}

void tgDesignData::initBaseDataTbls()
{
    static const tgUInt4 roles[][2] = {{12, tgcFeatureDataType},  {13, tgcFeaturePolicyDataType},
                                       {16, tgcGroupDefDataType}, {17, tgcConstraintGroupDefDataType},
                                       {18, tgcViaVariantDataType}, {19, tgcParamDataType},
                                       {20, tgcViaVariantHeaderDataType}, {21, tgcViaParamDataType}};
    for (const auto& r : roles)
        tgDatabase::dtIndexMap[tgcDesignDBType][r[0]] = r[1];
}

void tgDesignData::postReadTbls()
{
    // Ascending, except that the layer headers are finished before the
    // layer-purpose headers, and both before the instance headers, whose
    // binding looks them up.
    const auto finish = [this](tgUInt4 slot) {
        tgDataTbl* t = slot < getNumSlots() ? getDataTbl(slot) : nullptr;
        if (t && (t->getTblFlags() & tgDataTbl::readPendingTblFlag))
            t->postRead();
    };
    const auto pending = [this](tgUInt4 slot) {
        tgDataTbl* t = getDataTbl(slot);
        return t && (t->getTblFlags() & tgDataTbl::readPendingTblFlag);
    };
    for (tgUInt4 s = 0; s < getNumSlots(); s++) {
        if (s == tgUInt4(tgcInstHeaderDataType) && pending(s)) {
            finish(tgcLayerHeaderDataType);
            finish(tgcLPPHeaderDataType);
        } else if (s == tgUInt4(tgcLPPHeaderDataType)) {
            finish(tgcLayerHeaderDataType);
        }
        finish(s);
    }
}

// ---------------------------------------------------------------- the header records

void tgDesignData::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 hs)
{
    tgDMDatabaseFile::writeData(loc, newTOC, hs);
    newTOC.startData(defaultGroupItem, loc.offset - hs);
    loc.writeUInt4(defaultGroup);
    newTOC.endData(defaultGroupItem, loc.offset - hs);
}

void tgDesignData::readData(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc)
{
    tgDMDatabaseFile::readData(diskTOC, loc);
    // One design is at most one kind of master; a file that says more is
    // damaged (the records of two kinds would share one slot). Master
    // records are not read by this build: such a file is refused whole
    // rather than saved back without them.
    const tgUInt4 masters = getFlags() & (superMasterFlag | subMasterFlag | viaMasterFlag);
    if (masters & (masters - 1))
        throwCorruptedDBError("The design claims to be more than one kind of master. ");
    if (masters & (superMasterFlag | subMasterFlag))
        throwCorruptedDBError("The design's master record cannot be read. ");
    defaultGroup = tgNullIndex;
    const tgUInt4 pos = diskTOC.find(defaultGroupItem);
    if (pos != tgNullIndex && diskTOC.getOffset(pos) != ~tgUInt8(0)) {
        if (diskTOC.getSize(pos) < 4)
            throwCorruptedDBError("The design's default constraint group record is damaged. ");
        tgLongMapMemoryLoc at = loc;
        at.offset = loc.offset + diskTOC.getOffset(pos);
        defaultGroup = at.readUInt4();
    }
}

void tgDesignData::postDefragment(tgUInt4 slot, const tgDefragmentMap& map)
{
    tgDMDatabaseFile::postDefragment(slot, map);
    if (slot == tgcConstraintGroupDataType && defaultGroup != tgNullIndex)
        defaultGroup = map[defaultGroup];
}

bool tgDesignData::stringCompressSetting()
{
    // Read once: the setting does not change under a running process.
    static const bool on = [] {
        const char* v = std::getenv("TG_STRING_COMPRESS");
        return !(v && (v[0] == 'f' || v[0] == 'F'));
    }();
    return on;
}

bool tgDesignData::isStringMinimizationAllowed() const
{
    if (getFlags() & (superMasterFlag | subMasterFlag))
        return false;
    if (getFlags() & detailedParasiticsFlag)
        return isExplicitMinimize();
    if (isExplicitMinimize())
        return true;
    return getMode() == 'a' && stringCompressSetting();
}

void tgDesignData::initCrossDBData()
{
    if (!opening)
        return;
    opening = false;
    postOpen();
}

void tgDesignData::postOpen()
{
    // A library without a technology opens its designs all the same.
    if (!minimizing)
        bindTech(1, 1);
    // The default constraint group comes from the file: it must be a live
    // group of the design's constraint group table.
    if (defaultGroup != tgNullIndex) {
        tgDataTbl* groups = hasSlotMaker(tgcConstraintGroupDataType) ? createDataTbl(tgcConstraintGroupDataType)
                                                                     : nullptr;
        if (!groups || defaultGroup >= groups->getNumUsed() || !groups->isLive(defaultGroup))
            throwCorruptedDBError("The design's default constraint group is not in the file. ");
    }
}

}  // namespace Tesselgrid_4
