// The database file: writing the layout (header, table of contents, header
// items, database data, string, name and data tables, end marker) and
// reading it back, with the tables left on disk until first use.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "tgBuildInfo.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgFile.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemoryAccessor.h"
#include "tgNameTbl.h"
#include "tgOperationTbl.h"
#include "tgReplaceFile.h"
#include "tgSoftwareInfo.h"
#include "tgStringTbl.h"
#include "tgWriteCache.h"
#include "tgType.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

namespace {

// Identifiers of the database-level items.
enum : tgUInt8 {
    headerItem = 1,
    flagsItem = 4,
    timeStampItem = 5,
    saveTimeItem = 6,
    mapItem = 7,
    stringItem = 10,
    nameItem = 11,
    createTimeItem = 25,
    dataModelItem = 28,
    softwareItem = 29,
    apartItem = 31,
    appConsistentItem = 37,
    endItem = 40,
    minimizeItem = 41,
    zInfoItem = 42,
    newStringItem = 43,
};

const tgUInt4 volatileFlags = 0x0F000000u;  // first-flag-word bits 24-27: state of this process
const tgUInt8 firstMapSize = 131072;

tgDatabase* s_firstPartial = nullptr;
tgUInt4 s_numPartials = 0;

tgUInt8 align8(tgUInt8 n)
{
    return (n + 7) & ~tgUInt8(7);
}

// The field of a NUL-terminated name: (length + 8) rounded down to 8.
tgUInt8 nameField(tgUInt8 length)
{
    return (length + 8) & ~tgUInt8(7);
}

void writeName(tgLongMapMemoryLoc& loc, const char* text)
{
    const tgUInt8 n = std::strlen(text);
    const tgUInt8 field = nameField(n);
    loc.writeBytes(text, n);
    for (tgUInt8 i = n; i < field; i++) {
        loc.writeUInt1(0);
    }
}

// Room that compressed frames may need beyond the data they hold: zlib's
// worst-case growth and, per frame, its two length words and padding.
tgUInt8 compressedMargin(tgUInt8 n, tgUInt8 items)
{
    return (n >> 12) + (n >> 14) + (n >> 25) + (items + (n >> 20) + 1) * 48;
}

// The extent of an item of a table of contents; false when it has none.
bool itemExtent(const tgDiskTOC& toc, tgUInt8 id, tgUInt8& offset, tgUInt8& size)
{
    const tgUInt4 pos = toc.find(id);
    if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8) {
        return false;
    }
    offset = toc.getOffset(pos);
    size = toc.getSize(pos);
    return true;
}

tgUInt8 itemSize(const tgDiskTOC& toc, tgUInt8 id)
{
    tgUInt8 offset = 0, size = 0;
    return itemExtent(toc, id, offset, size) ? size : 0;
}

// Raises the process-wide count of database reads for a scope.
struct ReadCount {
    ReadCount() { tgLongMapFile::s_readCount++; }
    ~ReadCount() { tgLongMapFile::s_readCount--; }
};

[[noreturn]] void badHeader(const char* what)
{
    throw tgError(tgcCorruptedBaseDatabase, what);
}

}  // namespace

// ================================================================ sizes

tgUInt8 tgDatabase::calcDBDataDiskSize() const
{
    tgUInt8 n = map.calcDiskSize(numSlots) + 16 + calcAppDataItemSize() + calcAppObjectDefItemSize();
    if (getCompressionLevel()) {
        n += compressedMargin(n, 1);
    }
    return n;
}

tgUInt8 tgDatabase::calcHeaderDiskSize() const
{
    const tgUInt8 platform = std::strlen((const char*)tgBuildInfo::platformName);
    const tgUInt8 app = tgSoftwareInfo::getAppBuildName().getLength();
    const tgUInt8 kit = tgSoftwareInfo::getKitBuildName().getLength();
    // Beyond the fixed formula: the release name, the minimisation sizes and
    // the alignment of the time stamps.
    const tgUInt8 release = nameField(releaseName.getLength()) + 64;
    return 8 + tgDiskTOC::calcDiskSize(getNumDataItems()) + 52 + nameField(platform) + nameField(app) +
           ((4 * kit + 32) & ~tgUInt8(31)) + release + calcDBDataDiskSize();
}

tgUInt8 tgDatabase::calcDataDiskSize() const
{
    const bool z = getCompressionLevel() != 0;
    tgUInt8 total = 0;
    tgUInt8 items = 0;
    auto add = [&](tgUInt8 n, tgUInt8 frames) {
        total += align8(n) + 8;
        if (z) {
            total += compressedMargin(n, frames);
        }
        items++;
    };
    if (wideStringsForWrite) {
        add(preDM5StringTbl ? preDM5StringTbl->calcDiskSize() : 8, 1);
    }
    if (stringTbl) {
        add(stringTbl->calcDiskSize(), 1);
    } else {
        const tgUInt8 a = itemSize(toc, newStringItem), b = itemSize(toc, stringItem);
        if (a || b) add(a > b ? a : b, 0);
    }
    if (nameTbl) {
        add(nameTbl->calcDiskSize(), nameTbl->getNumMemTbls() + 1);
    } else if (tgUInt8 n = itemSize(toc, nameItem)) {
        add(n, 0);
    }
    for (tgUInt4 s = 0; s < numSlots; s++) {
        if (tgDataTbl* t = getDataTbl(s)) {
            if (t->hasPersistentData()) {
                add(t->calcDiskSize(), t->getNumMemTbls() + t->getNumSubTbls() * 8 + 2);
            }
        } else if (isOnDisk(s)) {
            add(itemSize(toc, map.getDataID(s)), 0);
        }
    }
    return total;
}

tgUInt8 tgDatabase::calcDiskSize(tgUInt8& headerSize) const
{
    headerSize = calcHeaderDiskSize();
    return align8(headerSize) + calcDataDiskSize() + 8;
}

// ================================================================ writing

void tgDatabase::preWrite(const tgString& fileName, tgUInt8& diskSize, tgUInt8& headerSize)
{
    tgFile target(fileName);
    if (target.exists() && !target.isWritable()) {
        throw tgError(3, (const char*)fileName);
    }
    // A file of a newer data model may carry features this software must
    // not save.
    verifySaveOperation();
    for (tgUInt4 s = 0; s < numSlots; s++) {
        tgDataTbl* t = getDataTbl(s);
        if (t && t->isFragmented()) {
            flags |= needsDefragFlag;
        }
    }
    // Raw copies from the old file are valid only in its byte order and at
    // its level.
    if (isPartiallyLoaded() && readWindow &&
        (readWindow->getSwap() || fileCompressionLevel != getCompressionLevel())) {
        fullRead();
    }
    // Every table records the features it uses; the feature table turns them
    // into the revisions the file is written with. The operation table of
    // the file read is dropped: the new file has this software's features.
    delete operationTbl;
    operationTbl = nullptr;
    dataModelRev = 0;
    schemaRev = getSchemaRev();
    tgFeatureDBTbl* features = tgFeatureDBTbl::get(this);
    for (int pass = 0;; pass++) {
        clearFeatureTbls();
        tgUInt8 header = 0;
        detectFeatures(calcDiskSize(header));
        wideStringsForWrite = features && features->find(tgcHugeStringNameDataInRev5FeatureID) != tgNullIndex;
        // Items copied unchanged from the old file keep its string forms:
        // when the forms change, nothing may be left to copy.
        if (pass || wideStringsForWrite == wideStringsOnDisk || !isPartiallyLoaded() || !readWindow) {
            break;
        }
        fullRead();
    }
    if (stringTbl) {
        stringTbl->setWideForm(wideStringsForWrite);
    }
    if (nameTbl) {
        nameTbl->setWideForm(wideStringsForWrite);
    }
    if (features) {
        features->calcRevNums(dataModelRev, schemaRev);
        if (dataModelRev > tgSoftwareInfo::getAppDataModelRev()) {
            throw tgError(169, (const char*)tgDBType(static_cast<tgDBTypeEnum>(type)).getName());
        }
        features->preDBWrite();
    }
    // Tables that write a second form of some column add it now, so that it
    // is sized with them; tables written elsewhere hand out a cache that
    // postWrite gives back.
    delete[] writeCaches;
    writeCaches = new tgWriteCache*[numSlots]();
    numWriteCaches = numSlots;
    for (tgUInt4 s = 0; s < numWriteCaches; s++) {
        if (tgDataTbl* t = getDataTbl(s)) {
            writeCaches[s] = t->preWrite();
        }
    }
    // Sized once detection is done: it adds feature entries, their policies
    // and their names to the string table.
    diskSize = calcDiskSize(headerSize);
    if (getCompressionLevel()) {
        schemaRev = getZSchemaRev();
    }
    tgSoftwareInfo::getBuildName(dataModelRev, releaseName);
    storeDatabaseObjectFlags();
}

namespace {

// The base data type of constraint groups: the database object's
// has-constraints bit means something only where their table is.
constexpr tgUInt4 constraintGroupDataType = 9;

bool hasConstraintGroupTbl(const tgDatabase& db)
{
    const tgUInt4 slot =
        db.getType() < tgDatabase::numDBTypes ? tgDatabase::dtIndexMap[db.getType()][constraintGroupDataType] : tgNullIndex;
    return slot < db.getNumSlots() && (db.getDataTbl(slot) || db.isOnDisk(slot));
}

}  // namespace

void tgDatabase::storeDatabaseObjectFlags()
{
    flags &= ~(dbHasConstraintsFlag | dbHasAssocFlag);
    const tgDataTbl* t = dbTblSlot == tgNullIndex ? nullptr : getDataTbl(dbTblSlot);
    if (!t || t->getNumUsed() == 0) {
        return;
    }
    const tgUInt2 f = t->getFlags(0);
    if ((f & tgDataTbl::hasConstraintsFlag) && hasConstraintGroupTbl(*this)) {
        flags |= dbHasConstraintsFlag;
    }
    if (f & tgDataTbl::hasAssocFlag) {
        flags |= dbHasAssocFlag;
    }
}

void tgDatabase::restoreDatabaseObjectFlags()
{
    const bool constraints = (flags & dbHasConstraintsFlag) && hasConstraintGroupTbl(*this);
    const bool assoc = (flags & dbHasAssocFlag) != 0;
    if (!constraints && !assoc) {
        return;
    }
    tgDataTbl* t = doGetDatabaseTbl();
    if (constraints) {
        t->setHasConstraints(0, 1);
    }
    if (assoc) {
        t->setFlags(0, t->getFlags(0) | tgDataTbl::hasAssocFlag);
    }
}

void tgDatabase::postWrite()
{
    delete preDM5StringTbl;
    preDM5StringTbl = nullptr;
    tgWriteCache** caches = writeCaches;
    const tgUInt4 numCaches = numWriteCaches;
    writeCaches = nullptr;
    numWriteCaches = 0;
    for (tgUInt4 s = 0; s < numSlots; s++) {
        if (tgDataTbl* t = getDataTbl(s)) {
            t->postWrite(s < numCaches ? caches[s] : nullptr);
        } else if (s < numCaches) {
            delete caches[s];
        }
    }
    delete[] caches;
}

void tgDatabase::write(tgLongMapFile& file, tgUInt8 start, int keep, tgUInt8 size, tgUInt8 mapSize, int noStamp)
{
    const bool wasModified = isModified();
    const tgUInt4 schema = getCompressionLevel() && size <= wholeCompressLimit && !isPartiallyLoaded() ? 1 : 0;
    zInfo = (zInfo & ~0xFFu) | schema;
    // Growing the file reserves its blocks, so a full disk fails here and
    // not as a fault while the mapping is written.
    file.setSize(start + size);
    tgLongMapWindow window(file);
    tgUInt8 end = 0;
    try {
        window.map(size > 32767 ? mapSize : size, start, nullptr, 1);
        tgLongMapMemoryLoc loc(&window, tgInt4(getCompressionLevel()), start);
        write(loc, start, keep, noStamp);
        end = loc.offset;
        // Writes the pages back: a failed flush is reported, not ignored.
        window.unmap();
    } catch (...) {
        try {
            window.unmap();
        } catch (...) {
        }
        throw;
    }
    file.setSize(end);
    if (wasModified && undoMgr) {
        undoMgr->setModifyBitOnStack();
    }
}

tgUInt8 tgDatabase::append(tgLongMapWindow& window, tgUInt8& position, tgUInt8 minWindow, tgUInt8 granule)
{
    tgLongMapFile* file = dynamic_cast<tgLongMapFile*>(window.getStorage());
    if (!file) {
        throw tgError(tgcInternalError, "file != nullptr", __FILE__, __LINE__);
    }
    tgString fullName;
    file->getFullName(fullName);
    tgUInt8 size = 0, header = 0;
    preWrite(fullName, size, header);
    try {
        const tgUInt8 start = align8(position);
        const bool wasModified = isModified();
        tgUInt8 mappable = file->getMappableSize();
        if (mappable < start + size) {
            tgUInt8 newSize = mappable + size;
            if (granule && newSize + granule > newSize) {
                newSize = (newSize + granule - 1) / granule * granule;
            }
            if (newSize < start + size) {
                newSize = start + size;
            }
            file->setSize(newSize);
            mappable = newSize;
        }
        if (!window.covers(start, size)) {
            tgUInt8 len = minWindow > size ? minWindow : size;
            if (len > mappable - start) {
                len = mappable - start;
            }
            window.moveToOffset(start, len, 1, 1);
        }
        // Appended databases keep the compressed schema they hold; a stream
        // needs the whole file to itself only within its own region.
        tgLongMapMemoryLoc loc(&window, tgInt4(getCompressionLevel()), start);
        write(loc, start, 1, 0);
        postWrite();
        if (wasModified && undoMgr) {
            undoMgr->setModifyBitOnStack();
        }
        position = loc.offset;
        return start;
    } catch (...) {
        try {
            window.unmap();
        } catch (...) {
        }
        postWrite();
        throw;
    }
}

void tgDatabase::write(tgLongMapMemoryLoc& loc, tgUInt8 start, int keep, int noStamp)
{
    const time_t savedCreate = createTime;
    const time_t savedSave = lastSaveTime;
    if (!noStamp) {
        lastSaveTime = ::time(nullptr);
        if (!keep) {
            createTime = lastSaveTime;
        }
    }
    try {
        const tgUInt4 numItems = getNumDataItems();
        tgDiskTOC newTOC(numItems);
        tgMemoryAccessor::writeSwapCheck(loc);
        loc.writeUInt2(type);
        loc.writeUInt2(schemaRev);
        const tgUInt8 tocPlace = loc.offset;
        loc.offset += tgDiskTOC::calcDiskSize(numItems);
        const tgUInt8 headerStart = loc.offset;
        newTOC.startData(headerItem, headerStart - start);
        writeData(loc, newTOC, headerStart);
        newTOC.endData(headerItem, loc.offset - start);

        if (zInfo & 0xFFu) {
            tgLongMapOutputZBuffer buffer(loc, calcDataDiskSize());
            tgLongMapWindow window(buffer);
            tgLongMapMemoryLoc inner(&window, 0, loc.offset - start);
            // The stream's first block must start where its first item
            // does, as the reader asks for it: a table writes its items
            // before it goes back for its table of contents, and a block
            // started there would leave the table's start to a second one.
            inner.align(8);
            tgMemoryAccessor::extend(inner, calcDataDiskSize(), 1, 0);
            writeTbls(inner, newTOC, 0);
            window.unmap();
        } else {
            writeTbls(loc, newTOC, start);
        }

        newTOC.startData(endItem, loc.offset - start);
        tgMemoryAccessor::writeSwapCheck(loc);
        newTOC.endData(endItem, loc.offset - start);
        const tgUInt8 end = loc.offset;
        // The reservation holds the table as long as no more items were
        // written than the kind declares.
        if (newTOC.calcDiskSize() > tgDiskTOC::calcDiskSize(numItems)) {
            throw tgError(tgcInternalError, "toc.getCount() <= getNumDataItems()", __FILE__, __LINE__);
        }
        tgLongMapMemoryLoc tocLoc(loc.window, 0, tocPlace);
        newTOC.write(tocLoc);
        loc.offset = end;

        if (keep) {
            if (readFile) {
                // The file being read still needs the old contents; the new
                // ones take over when the read file is reset.
                delete pendingTOC;
                pendingTOC = new tgDiskTOC(newTOC);
            } else {
                toc = newTOC;
            }
            for (tgUInt4 s = 0; s < numSlots; s++) {
                if (!readFile && !getDataTbl(s)) {
                    const tgUInt8 id = map.getDataID(s);
                    const bool onDisk = id && itemSize(newTOC, id) != 0;
                    slots[s] = onDisk ? (slots[s] | onDiskBit) : (slots[s] & ~onDiskBit);
                }
            }
            if (mode == 'w' || mode == 'A') {
                mode = 'a';
            }
            if (!noStamp) {
                flags &= ~modifiedFlag;
                fileCompressionLevel = getCompressionLevel();
            }
            wideStringsOnDisk = wideStringsForWrite;
        } else {
            createTime = savedCreate;
            lastSaveTime = savedSave;
        }
    } catch (...) {
        createTime = savedCreate;
        lastSaveTime = savedSave;
        throw;
    }
}

void tgDatabase::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 hs)
{
    const tgUInt4 savedFlags = flags;
    const tgUInt4 savedZ = zInfo;
    flags &= ~volatileFlags;
    zInfo = (zInfo & ~0xFF00u) | (getCompressionLevel() << 8);
    try {
        newTOC.startData(zInfoItem, loc.offset - hs);
        loc.writeUInt4(zInfo);
        newTOC.endData(zInfoItem, loc.offset - hs);

        newTOC.startData(dataModelItem, loc.offset - hs);
        loc.writeUInt2(dataModelRev);
        writeName(loc, (const char*)releaseName);
        loc.align(4);
        newTOC.endData(dataModelItem, loc.offset - hs);

        newTOC.startData(softwareItem, loc.offset - hs);
        const tgUInt4 prod = tgSoftwareInfo::getAppProdRev();
        const tgUInt4 compat = tgSoftwareInfo::getAppCompatibleBranchRev();
        const tgUInt4 self = tgSoftwareInfo::getAppSelfBranchRev();
        const tgUInt4 word = compat ? prod + compat * 1000 + self * 1000000 : prod + self * 1000;
        loc.writeUInt2(tgSoftwareInfo::getAppDataModelRev());
        loc.writeUInt2(tgSoftwareInfo::kitDataModelRev);
        loc.writeUInt2(static_cast<tgUInt2>(word));
        loc.writeUInt2(static_cast<tgUInt2>(tgSoftwareInfo::getKitReleaseNum()));
        writeName(loc, (const char*)tgSoftwareInfo::getAppBuildName());
        writeName(loc, (const char*)tgSoftwareInfo::getKitBuildName());
        writeName(loc, (const char*)tgBuildInfo::platformName);
        newTOC.endData(softwareItem, loc.offset - hs);

        tgUInt4 stored = savedFlags & ~volatileFlags;
        if (!(flags2 & keepModifiedOnDiskFlag)) {
            stored &= ~modifiedFlag;
        }
        newTOC.startData(flagsItem, loc.offset - hs);
        loc.writeUInt4(stored);
        newTOC.endData(flagsItem, loc.offset - hs);

        newTOC.startData(timeStampItem, loc.offset - hs);
        loc.writeUInt4(timeStamp);
        newTOC.endData(timeStampItem, loc.offset - hs);

        loc.align(8);
        newTOC.startData(createTimeItem, loc.offset - hs);
        loc.writeUInt8(static_cast<tgUInt8>(static_cast<tgInt8>(createTime)));
        newTOC.endData(createTimeItem, loc.offset - hs);

        loc.align(8);
        newTOC.startData(saveTimeItem, loc.offset - hs);
        loc.writeUInt8(static_cast<tgUInt8>(static_cast<tgInt8>(lastSaveTime)));
        newTOC.endData(saveTimeItem, loc.offset - hs);

        if (minimizedTotalSize) {
            loc.align(8);
            newTOC.startData(minimizeItem, loc.offset - hs);
            loc.writeUInt8(minimizedTotalSize);
            loc.writeUInt8(minimizedStringSize);
            newTOC.endData(minimizeItem, loc.offset - hs);
        }
        if (!(flags2 & damagedAppDataFlag)) {
            newTOC.addData(appConsistentItem);
        }
        writeDBData(loc, newTOC, hs);
    } catch (...) {
        flags = savedFlags;
        zInfo = savedZ;
        throw;
    }
    flags = savedFlags;
    zInfo = savedZ;
}

void tgDatabase::writeDBData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 hs)
{
    // The data-table map, then item 8 (application data of the database
    // object) and item 9 (the application object definition map).
    if (zInfo & 0xFFu) {
        tgLongMapOutputZBuffer buffer(loc, calcDBDataDiskSize());
        tgLongMapWindow window(buffer);
        tgLongMapMemoryLoc inner(&window, 0, loc.offset - hs);
        map.write(inner, newTOC, 0);
        writeAppDataItem(inner, newTOC, 0);
        writeAppObjectDefItem(inner, newTOC, 0);
        window.unmap();
    } else {
        map.write(loc, newTOC, hs);
        writeAppDataItem(loc, newTOC, hs);
        writeAppObjectDefItem(loc, newTOC, hs);
    }
}

void tgDatabase::copyDiskItem(tgUInt8 id, tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base)
{
    tgUInt8 offset = 0, size = 0;
    if (!readWindow || !itemExtent(toc, id, offset, size) || size == 0) {
        return;
    }
    tgLongMapMemoryLoc src(readWindow, 0, readStart + offset);
    newTOC.startData(id, loc.offset - base);
    const tgUInt8 to = loc.offset + size;
    tgMemoryAccessor::memCopy(loc, src, size);
    // A copy that stopped early would leave a hole in the new file.
    if (loc.offset != to) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    newTOC.endData(id, loc.offset - base);
}

void tgDatabase::writeTbls(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base)
{
    // A file that records the huge string/name data feature holds its
    // string table (in the wide form) as item 43 and, for readers that
    // predate the feature, the names of its features in the older layout as
    // item 10; any other file holds its string table as item 10. An unloaded
    // string table is copied in the form it has: preWrite read everything
    // when the form changes.
    const tgUInt8 stringID = wideStringsForWrite ? tgUInt8(newStringItem) : tgUInt8(stringItem);
    if (wideStringsForWrite) {
        loc.align(8);
        newTOC.startData(stringItem, loc.offset - base);
        tgMemoryAccessor::writeTbl(loc, *createPreDM5StringTbl());
        newTOC.endData(stringItem, loc.offset - base);
    }
    if (stringTbl) {
        loc.align(8);
        newTOC.startData(stringID, loc.offset - base);
        tgMemoryAccessor::writeTbl(loc, *stringTbl);
        newTOC.endData(stringID, loc.offset - base);
    } else if (readWindow) {
        loc.align(8);
        copyDiskItem(stringID, loc, newTOC, base);
    }
    if (nameTbl) {
        loc.align(8);
        newTOC.startData(nameItem, loc.offset - base);
        nameTbl->write(loc);
        newTOC.endData(nameItem, loc.offset - base);
    } else if (readWindow) {
        loc.align(8);
        copyDiskItem(nameItem, loc, newTOC, base);
    }
    for (tgUInt4 s = 0; s < numSlots; s++) {
        writeDataTbl(s, loc, newTOC, base);
    }
}

void tgDatabase::writeDataTbl(tgUInt4 slot, tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base)
{
    const tgUInt8 id = map.getDataID(slot);
    if (!id) {
        return;
    }
    loc.align(8);
    if (tgDataTbl* t = getDataTbl(slot)) {
        if (!t->hasPersistentData()) {
            return;
        }
        if (base) {
            // One mapping for the whole table when the window allows it.
            tgUInt8 n = t->calcDiskSize();
            if (loc.level) {
                n += compressedMargin(n, t->getNumMemTbls() + 2);
            }
            tgMemoryAccessor::extend(loc, n, 1, 0);
        }
        newTOC.startData(id, loc.offset - base);
        t->write(loc);
        newTOC.endData(id, loc.offset - base);
    } else if (isOnDisk(slot)) {
        copyDiskItem(id, loc, newTOC, base);
    }
}

tgDatabase::SavedFileState::SavedFileState(const tgDatabase& db)
    : toc(db.toc), flags(db.flags), mode(db.mode), fileCompressionLevel(db.fileCompressionLevel),
      wideStringsOnDisk(db.wideStringsOnDisk), slots(new tgUInt8[db.numSlots]), numSlots(db.numSlots)
{
    std::memcpy(slots, db.slots, sizeof(tgUInt8) * numSlots);
}

tgDatabase::SavedFileState::~SavedFileState() { delete[] slots; }

void tgDatabase::SavedFileState::restore(tgDatabase& db) const
{
    db.toc = toc;
    db.flags = (db.flags & ~modifiedFlag) | (flags & modifiedFlag);
    db.mode = mode;
    db.fileCompressionLevel = fileCompressionLevel;
    db.wideStringsOnDisk = wideStringsOnDisk;
    delete db.pendingTOC;
    db.pendingTOC = nullptr;
    for (tgUInt4 s = 0; s < numSlots && s < db.numSlots; s++) {
        db.slots[s] = (db.slots[s] & ~onDiskBit) | (slots[s] & onDiskBit);
    }
}

void tgDatabase::save(const tgString& fileName, int keep, int noStamp)
{
    // Saving over the file being read: everything must be in memory before
    // the file is replaced.
    if (readFile && isPartiallyLoaded()) {
        tgFile target(fileName);
        if (target.exists() && target.isSameDiskFile(*readFile)) {
            fullRead();
        }
    }
    tgUInt8 size = 0, header = 0;
    try {
        preWrite(fileName, size, header);
    } catch (...) {
        postWrite();
        throw;
    }
    // Written beside the file a link names, renamed over it when complete.
    std::unique_ptr<tgReplaceFile> temp;
    try {
        temp.reset(new tgReplaceFile(fileName));
    } catch (const tgException&) {
        postWrite();
        throw tgError(tgcFileNotWritable, (const char*)fileName);
    }
    // A save that fails leaves the database as it was: still modified, its
    // contents still those of the old file.
    const SavedFileState saved(*this);
    try {
        {
            tgLongMapFile file(temp.get());
            write(file, 0, keep, size, header, noStamp);
        }
        temp->commit();
    } catch (...) {
        temp.reset();
        saved.restore(*this);
        postWrite();
        throw;
    }
    postWrite();
    if (keep) {
        resetReadFile(fileName);
    }
}

// ================================================================ opening

void tgDatabase::preOpen(const tgString& fileName) const
{
    tgFile file(fileName);
    if (mode == 'r') {
        if (!file.exists() || file.getSize() == 0) {
            throw tgError(9, (const char*)fileName);
        }
    } else if (mode == 'w' || mode == 'a' || mode == 'A') {
        if (file.exists() && !file.isWritable()) {
            throw tgError(3, (const char*)fileName);
        }
    }
}

bool tgDatabase::needsToReadOnOpen(const tgString& fileName) const
{
    if (mode == 'r') {
        return true;
    }
    if (mode == 'a' || mode == 'A') {
        tgFile file(fileName);
        return file.exists() && file.getSize() != 0;
    }
    return false;
}

void tgDatabase::open(const tgString& fileName)
{
    preOpen(fileName);
    if (needsToReadOnOpen(fileName)) {
        read(fileName);
    }
    initCrossDBData();
}

void tgDatabase::revert(const tgString& fileName)
{
    preOpen(fileName);
    reset(1);
    if (needsToReadOnOpen(fileName)) {
        try {
            read(fileName);
        } catch (...) {
            purge();
            throw;
        }
    }
    initCrossDBData();
    if (undoMgr && undoMgr->isUsable()) {
        undoMgr->setCp(tgNullIndex);
    }
}

void tgDatabase::setUpRead(const tgString& fileName, int& readWhole, int& useReadCache)
{
    tgFile file(fileName);
    useReadCache = 0;
    if (isPartiallyLoaded()) {
        readWhole = 0;
        useReadCache = mode == 'r' && file.isNFSFileSystem();
        return;
    }
    if (file.getSize() <= wholeReadLimit) {
        readWhole = 1;
        return;
    }
    const bool link = file.isSymbolicLink();
    readWhole = link ? 1 : 0;
    useReadCache = mode == 'r' && !link && file.isNFSFileSystem();
}

int tgDatabase::setupReadFile(const tgString& fileName, int quiet)
{
    int readWhole = 1, useCache = 0;
    if (!(flags2 & readBlindFlag)) {
        setUpRead(fileName, readWhole, useCache);
    }
    flags &= ~readCacheFlag;
    tgString name = fileName;
    if (useCache) {
        tgString cached;
        if (getReadCache(cached)) {
            name = cached;
            flags |= readCacheFlag;
        } else {
            readWhole = 1;
        }
    }
    cleanupReadFile(1);
    readFile = new tgLongMapBufferedReadFile(name);
    readWindow = new tgLongMapWindow(*readFile);
    ReadCount count;
    readFile->open('r');
    readFile->setSharedBuffer(1);
    const tgUInt8 size = readFile->getSize();
    const tgUInt8 first = size < firstMapSize ? size : firstMapSize;
    if (!readWindow->map(first, 0, nullptr, quiet ? 0 : 1)) {
        if (tgLongMapWindow::hasMemBuffer()) {
            tgLongMapWindow::releaseMemBuffer();
        }
        if (!readWindow->map(first, 0, nullptr, 0)) {
            tgString detail;
            detail.format("Failed to memory-map %d bytes.", int(size));
            throw tgError(176, (const char*)name, (const char*)detail);
        }
    }
    readStart = 0;
    tgLongMapMemoryLoc loc(readWindow, 0, 0);
    tgMemoryAccessor::readSwapCheck(loc);
    return readWhole;
}

void tgDatabase::setupReadFile(tgFile* file, tgUInt8 start)
{
    cleanupReadFile(1);
    readFile = new tgLongMapFile(file);
    readFileBorrowed = true;
    readWindow = new tgLongMapWindow(*readFile);
    const tgUInt8 size = readFile->getSize();
    if (size < start + 8) {
        badHeader("Cannot read data because the database lies beyond the end of its file");
    }
    readWindow->map(size - start, start, nullptr, 1);
    readStart = start;
    tgLongMapMemoryLoc loc(readWindow, 0, start);
    tgMemoryAccessor::readSwapCheck(loc);
}

void tgDatabase::cleanupReadFile(int closeFile)
{
    if (!readFile) {
        return;
    }
    try {
        readWindow->unmap();
    } catch (...) {
    }
    if (closeFile && !readFileBorrowed && readFile->isOpen()) {
        readFile->close();
    }
    readFileBorrowed = false;
    if (flags & readCacheFlag) {
        releaseReadCache(readFile->getPath());
        flags &= ~readCacheFlag;
    }
    delete readWindow;
    readWindow = nullptr;
    delete readFile;
    readFile = nullptr;
    if (pendingTOC) {
        toc = *pendingTOC;
        delete pendingTOC;
        pendingTOC = nullptr;
    }
}

void tgDatabase::cleanupReadFileOnError(int closeFile)
{
    removeFromPartials();
    delete zWindow;
    zWindow = nullptr;
    cleanupReadFile(closeFile);
}

void tgDatabase::resetReadFile(const tgString& fileName)
{
    if (!readFile) {
        if (pendingTOC) {
            toc = *pendingTOC;
            delete pendingTOC;
            pendingTOC = nullptr;
        }
        return;
    }
    const bool partial = isPartiallyLoaded();
    cleanupReadFile(1);
    if (!partial) {
        return;
    }
    // The tables still on disk are read from the saved file from now on.
    readFile = new tgLongMapBufferedReadFile(fileName);
    readWindow = new tgLongMapWindow(*readFile);
    readFile->open('r');
    readStart = 0;
    readWindow->map(readFile->getSize() < firstMapSize ? readFile->getSize() : firstMapSize, 0, nullptr, 1);
    tgLongMapMemoryLoc loc(readWindow, 0, 0);
    tgMemoryAccessor::readSwapCheck(loc);
    for (tgUInt4 s = 0; s < numSlots; s++) {
        const tgUInt8 id = map.getDataID(s);
        const bool onDisk = id && itemSize(toc, id) != 0;
        slots[s] = onDisk ? (slots[s] | onDiskBit) : (slots[s] & ~onDiskBit);
    }
    readWindow->unmap();
}

void tgDatabase::throwCorruptedDBError(const char* detail) const
{
    tgString typeName;
    if (dbTblSlot != tgNullIndex) {
        getDataTypeName(dbTblSlot, typeName);
    } else {
        typeName = tgDBType(static_cast<tgDBTypeEnum>(type)).getName();
    }
    tgString dbName;
    getDatabaseName(dbName);
    throw tgError(tgcCorruptedDatabase, (const char*)typeName, (const char*)dbName, detail ? detail : "");
}

void tgDatabase::read(const tgString& fileName)
{
    readFromFile(fileName, false);
}

void tgDatabase::explicitMinimizeDisk(const tgString& fileName)
{
    preOpen(fileName);
    tgFile file(fileName);
    if (!file.exists()) {
        throw tgError(tgcInvalidDatabaseFile, (const char*)fileName);
    }
    if (file.getSize() == 0) {
        throw tgError(tgcFileZeroSize, (const char*)fileName);
    }
    // Minimisation needs every table in memory; the file is closed after
    // the read, and the flag holds for this read only.
    const bool was = explicitMinimize;
    explicitMinimize = true;
    try {
        readFromFile(fileName, true);
    } catch (...) {
        explicitMinimize = was;
        throw;
    }
    explicitMinimize = was;
    initCrossDBData();
}

void tgDatabase::readFromFile(const tgString& fileName, bool whole)
{
    try {
        int readWhole = setupReadFile(fileName, 0);
        if (whole) {
            readWhole = 1;
        }
        read(readWhole, 1);
        if (readWhole) {
            cleanupReadFile(1);
        }
    } catch (const tgException& e) {
        cleanupStringMinimization();
        cleanupReadFileOnError(1);
        discardAfterFailedRead();
        if (e.getMsgId() == tgcCorruptedBaseDatabase) {
            throwCorruptedDBError((const char*)e.getMsg());
        }
        if (e.getMsgId() == tgcCorruptedBaseTbl) {
            throwCorruptedDBError("");
        }
        throw;
    } catch (...) {
        cleanupStringMinimization();
        cleanupReadFileOnError(1);
        discardAfterFailedRead();
        throw;
    }
}

void tgDatabase::read(tgFile* file, tgUInt8 start, int readWhole, int postRead)
{
    try {
        setupReadFile(file, start);
        read(readWhole, postRead);
        if (readWhole) {
            cleanupReadFile(0);
        }
    } catch (const tgException& e) {
        cleanupStringMinimization();
        cleanupReadFileOnError(0);
        discardAfterFailedRead();
        if (e.getMsgId() == tgcCorruptedBaseDatabase) {
            throwCorruptedDBError((const char*)e.getMsg());
        }
        if (e.getMsgId() == tgcCorruptedBaseTbl) {
            throwCorruptedDBError("");
        }
        throw;
    } catch (...) {
        cleanupStringMinimization();
        cleanupReadFileOnError(0);
        discardAfterFailedRead();
        throw;
    }
}

void tgDatabase::checkEODMarker()
{
    const tgUInt8 mappable = readFile->getMappableSize();
    tgUInt8 offset = 0, size = 0;
    if (itemExtent(toc, endItem, offset, size)) {
        if (mappable < readStart + offset + 4) {
            throwCorruptedDBError("");
        }
        tgLongMapMemoryLoc loc(readWindow, 0, readStart + offset);
        tgMemoryAccessor::readSwapCheck(loc);
        return;
    }
    if (mappable < readStart + toc.getMaxOffset()) {
        throwCorruptedDBError("");
    }
}

void tgDatabase::validateZSchemaRev(tgUInt2 rev) const
{
    const tgString& kind = tgDBType(static_cast<tgDBTypeEnum>(type)).getName();
    if (fileCompressionLevel) {
        const tgUInt2 want = hasZSupport() ? getZSchemaRev() : 0xFFFF;
        if (rev != want) {
            throw tgError(249, (const char*)kind, int(rev));
        }
    } else if (rev != 0 && rev != getSchemaRev()) {
        throw tgError(248, (const char*)kind, int(rev));
    }
}

tgLongMapWindow* tgDatabase::tblWindow() const
{
    return zWindow ? zWindow : readWindow;
}

tgUInt8 tgDatabase::tblBase() const
{
    return zWindow ? 0 : readStart;
}

void tgDatabase::read(int& readWhole, int postRead)
{
    ReadCount count;
    toc.reset();
    tgLongMapMemoryLoc loc(readWindow, 0, readStart);
    tgMemoryAccessor::readSwapCheck(loc);
    const tgUInt2 diskType = loc.readUInt2();
    if (diskType != type) {
        throw tgError(13, int(diskType), int(type), (const char*)tgDBType(static_cast<tgDBTypeEnum>(type)).getName());
    }
    const tgUInt2 rev = loc.readUInt2();
    // 0xFFFF is the compressed schema of kinds without compression support;
    // validateZSchemaRev decides on it below.
    if (rev != 0 && rev != getSchemaRev() && !(hasZSupport() && rev == getZSchemaRev()) &&
        !(!hasZSupport() && rev == 0xFFFF)) {
        throw tgError(14, (const char*)tgDBType(static_cast<tgDBTypeEnum>(type)).getName(), int(rev),
                      int(getSchemaRev()));
    }
    schemaRev = rev;
    lastReadTime = ::time(nullptr);
    if (!(flags2 & readBlindFlag)) {
        fileWriteTime = readFile->getLastWriteTime();
    }
    toc.read(loc, false);
    checkEODMarker();
    // Only a file that records the huge string/name data feature holds the
    // string table in the current layout; its strings, names and string
    // references are in their wide forms.
    wideStringsOnDisk = toc.find(newStringItem) != tgNullIndex;

    bool anyOnDisk = false;
    for (tgUInt4 s = 0; s < numSlots; s++) {
        const tgUInt8 id = map.getDataID(s);
        if (id && itemSize(toc, id)) {
            slots[s] |= onDiskBit;
            anyOnDisk = true;
        }
    }
    tgUInt8 off1 = 0, size1 = 0;
    if (!itemExtent(toc, headerItem, off1, size1)) {
        badHeader("Cannot read data because of invalid header offset in the database table of contents");
    }
    // Every writer writes the stored flags, the time stamps and the
    // data-table map: without them the file would read as something else.
    for (tgUInt8 id : {tgUInt8(flagsItem), tgUInt8(timeStampItem), tgUInt8(saveTimeItem), tgUInt8(mapItem)}) {
        if (toc.find(id) == tgNullIndex) {
            badHeader("Cannot read data because a header item is missing from the database table of contents");
        }
    }
    const tgUInt8 hs = readStart + off1;

    tgUInt8 off = 0, size = 0;
    zInfo = 0;
    fileCompressionLevel = 0;
    if (itemExtent(toc, zInfoItem, off, size)) {
        // Read before the other items are checked (their places depend on
        // it): it must lie in the file itself.
        if (size < 4 || off > readFile->getSize() || hs > readFile->getSize() - off ||
            readFile->getSize() - off - hs < 4) {
            throwCorruptedDBError("");
        }
        // Read as every other word, in the writer's byte order.
        tgLongMapMemoryLoc at(readWindow, 0, hs + off);
        zInfo = at.readUInt4();
        if (zInfo >> 24) {
            throw tgError(243, int(zInfo >> 24));
        }
        if ((zInfo >> 16) & 0xFF) {
            throw tgError(244, int((zInfo >> 16) & 0xFF));
        }
        if ((zInfo & 0xFF) > 1) {
            throw tgError(245, int(zInfo & 0xFF));
        }
        fileCompressionLevel = (zInfo >> 8) & 0xFF;
        if (fileCompressionLevel > 15) {
            badHeader("Cannot read data because of an invalid compression level");
        }
    }
    validateZSchemaRev(schemaRev);
    // Every item must lie inside the file; in a whole-compressed file the
    // table items are positions inside the stream after item 1, which the
    // stream itself checks.
    {
        const tgUInt8 full = readFile->getSize();
        const tgUInt8 limit = (zInfo & 0xFF) == 1 ? hs + size1 : full;
        for (tgUInt4 i = 0; i < toc.getCount(); i++) {
            const tgUInt8 o = toc.getOffset(i);
            if (o == tgNullIndex8 || (o & 0xFFFFFFFFu) == 0xFFFFFFFFu) {
                continue;
            }
            const tgUInt8 id = toc.getId(i);
            const bool inHeader = id == zInfoItem || id == dataModelItem || id == softwareItem || id == flagsItem ||
                                  id == timeStampItem || id == createTimeItem || id == saveTimeItem ||
                                  id == minimizeItem || id == mapItem || id == apartItem;
            // Items 7 and 31 lie in the database data stream, table items in
            // the tables' stream.
            const bool inStream = (zInfo & 0xFF) == 1 && id != headerItem && id != endItem &&
                                  (!inHeader || id == mapItem || id == apartItem);
            const tgUInt8 abs = (inHeader ? hs : readStart) + o;
            if (inStream) {
                continue;
            }
            if (abs > (inHeader ? limit : full) || toc.getSize(i) > full - (abs < full ? abs : full)) {
                throwCorruptedDBError("");
            }
        }
    }
    dataModelRev = 0;
    releaseName = "";
    if (itemExtent(toc, dataModelItem, off, size) && size >= 2) {
        tgLongMapMemoryLoc at(readWindow, 0, hs + off);
        dataModelRev = at.readUInt2();
        std::string text;
        for (tgUInt8 i = 2; i < size; i++) {
            const char c = static_cast<char>(at.readUInt1());
            if (!c) {
                break;
            }
            text += c;
        }
        releaseName = text.c_str();
    }
    stringMinimizationFailed = false;
    setupStringMinimization();

    std::unique_ptr<tgLongMapInputZBuffer> tblStream;
    std::unique_ptr<tgLongMapMemoryLoc> tblStreamLoc;
    if (anyOnDisk && (zInfo & 0xFF) == 1) {
        // The tables' stream ends where the end marker begins.
        tgUInt8 endOff = 0, endSize = 0;
        const tgUInt8 streamEnd = itemExtent(toc, endItem, endOff, endSize) ? readStart + endOff : tgNullIndex8;
        tblStreamLoc.reset(new tgLongMapMemoryLoc(readWindow, 0, hs + size1));
        tblStream.reset(new tgLongMapInputZBuffer(*tblStreamLoc, streamEnd));
        zWindow = new tgLongMapWindow(*tblStream);
        readWhole = 1;
    }
    struct ZCleanup {
        tgLongMapWindow*& w;
        ~ZCleanup()
        {
            if (w) {
                try {
                    w->unmap();
                } catch (...) {
                }
                delete w;
                w = nullptr;
            }
        }
    } zCleanup{zWindow};

    // The features of the file (a whole-compressed file's tables can only be
    // read in order, so its features are checked once they are read).
    if (!zWindow) {
        checkFeaturesOnRead();
    }
    readData(toc, tgLongMapMemoryLoc(readWindow, tgInt4(fileCompressionLevel), hs));
    checkItemIds();

    // Decided on the sizes in the file, before any table is loaded.
    const bool minimizeWanted = wantsStringMinimization();
    // Application pointers of a file without the consistency mark are
    // repaired once the tables are in (or the database is registered as
    // partially read), before the read's post-read steps.
    const auto repairWhenDamaged = [this]() {
        if (flags2 & damagedAppDataFlag) {
            repairAppData();
        }
    };
    if (map.getTranslation()) {
        readTbls();
        readWhole = 1;
        map.dropTranslation();
        repairWhenDamaged();
        compactAfterRead(minimizeWanted);
        if (postRead) {
            postReadTbls();
        }
    } else if (readWhole || (flags & needsDefragFlag) || minimizeWanted) {
        readTbls();
        readWhole = 1;
        repairWhenDamaged();
        compactAfterRead(minimizeWanted);
        if (postRead) {
            postReadTbls();
        }
    } else if (s_numPartials < maxPartials) {
        addToPartials();
        repairWhenDamaged();
    } else {
        tgDatabase* smallest = findSmallestPartial();
        if (smallest && smallest->readFile && smallest->readFile->getSize() < readFile->getSize()) {
            smallest->fullRead();
            addToPartials();
            repairWhenDamaged();
        } else {
            readTbls();
            readWhole = 1;
            repairWhenDamaged();
            if (postRead) {
                postReadTbls();
            }
        }
    }
    if (zWindow) {
        checkFeaturesOnRead();
    }
    cleanupStringMinimization();
    if (zWindow) {
        zWindow->unmap();
    }
    readWindow->unmap();
    restoreDatabaseObjectFlags();
}

void tgDatabase::checkItemIds() const
{
    static const tgUInt8 databaseItems[] = {headerItem,    flagsItem,         timeStampItem, saveTimeItem,
                                            mapItem,       8,                 9,             stringItem,
                                            nameItem,      createTimeItem,    dataModelItem, softwareItem,
                                            apartItem,     appConsistentItem, endItem,       minimizeItem,
                                            zInfoItem,     newStringItem};
    std::vector<tgUInt8> tables;
    tables.reserve(numSlots);
    for (tgUInt4 s = 0; s < numSlots; s++) {
        if (const tgUInt8 id = map.getDataID(s)) {
            tables.push_back(id);
        }
    }
    std::sort(tables.begin(), tables.end());
    for (tgUInt4 k = 0; k < toc.getCount(); k++) {
        const tgUInt8 id = toc.getId(k);
        if (std::find(std::begin(databaseItems), std::end(databaseItems), id) != std::end(databaseItems) ||
            std::binary_search(tables.begin(), tables.end(), id) || isOwnHeaderItem(id)) {
            continue;
        }
        // A table the database has no slot for, or an identifier changed by
        // damage: its data would be lost without a word.
        throwCorruptedDBError("");
    }
}

void tgDatabase::compactAfterRead(bool minimizeWanted)
{
    if (!(flags & needsDefragFlag) && !minimizeWanted) {
        return;
    }
    // Before any handle or object page exists: entries may still move.
    defragment();
    compressData();
    // Compaction changed the sizes: a kind that may minimise asks again.
    if (minimizeWanted || (isStringMinimizationAllowed() && estimateStringMinimization())) {
        minimizeStringAndNameTbls();
    }
}

void tgDatabase::discardAfterFailedRead()
{
    if (!stringMinimizationFailed) {
        return;
    }
    // References may be rewritten only in part: nothing read may stay. The
    // error of the read is the one reported.
    try {
        reset(1);
    } catch (...) {
    }
    destroyStringTbls();
}

void tgDatabase::readData(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc)
{
    const tgUInt8 hs = loc.offset;
    tgUInt8 off = 0, size = 0, last = 0;
    auto at = [&](tgUInt8 id, tgUInt8 need) -> bool {
        if (!itemExtent(diskTOC, id, off, size)) {
            return false;
        }
        if (size < need) {
            badHeader("Cannot read data because of an invalid header item in the database table of contents");
        }
        if (off + size > last) {
            last = off + size;
        }
        return true;
    };
    if (at(flagsItem, 4)) {
        tgLongMapMemoryLoc l(loc.window, 0, hs + off);
        flags = (l.readUInt4() & ~volatileFlags) | (flags & (readCacheFlag | partiallyLoadedFlag));
    }
    if (at(timeStampItem, 4)) {
        tgLongMapMemoryLoc l(loc.window, 0, hs + off);
        timeStamp = l.readUInt4();
    }
    if (at(createTimeItem, 8)) {
        tgLongMapMemoryLoc l(loc.window, 0, hs + off);
        createTime = static_cast<time_t>(static_cast<tgInt8>(l.readUInt8()));
    } else if (readFile) {
        createTime = readFile->getCreateTime();
    }
    if (at(saveTimeItem, 8)) {
        tgLongMapMemoryLoc l(loc.window, 0, hs + off);
        lastSaveTime = static_cast<time_t>(static_cast<tgInt8>(l.readUInt8()));
    }
    if (at(minimizeItem, 16)) {
        tgLongMapMemoryLoc l(loc.window, 0, hs + off);
        const tgUInt8 total = l.readUInt8();
        setMinimizedSizes(total, l.readUInt8());
    }
    for (tgUInt8 id : {tgUInt8(zInfoItem), tgUInt8(dataModelItem), tgUInt8(softwareItem)}) {
        at(id, 0);
    }
    if ((zInfo & 0xFF) == 1) {
        // The database data's stream ends with the header data (item 1).
        tgUInt8 headerOff = 0, headerSize = 0;
        const tgUInt8 streamEnd =
            itemExtent(diskTOC, headerItem, headerOff, headerSize) ? readStart + headerOff + headerSize : tgNullIndex8;
        tgLongMapMemoryLoc streamAt(loc.window, 0, hs + last);
        tgLongMapInputZBuffer buffer(streamAt, streamEnd);
        tgLongMapWindow window(buffer);
        readDBData(tgLongMapMemoryLoc(&window, 0, 0));
        window.unmap();
    } else {
        readDBData(loc);
    }
}

void tgDatabase::readDBData(const tgLongMapMemoryLoc& loc)
{
    map.read(toc, loc);
    // The database table keeps the slot it had: a later save must not add
    // another one.
    for (tgUInt4 s = numBuiltIn; s < numSlots; s++) {
        if (map.getKey(s) == tgDataTblMap::unusedKey && map.getDataID(s) == databaseTblID) {
            dbTblSlot = s;
            // A database table kept through a reset takes its old slot.
            if (dbTbl && !getDataTbl(s)) {
                setDataTblPtr(s, dbTbl);
                static_cast<tgDatabaseTbl*>(dbTbl)->setSlot(s);
            }
            break;
        }
    }
    readAppDataItem(toc, loc);
    readAppObjectDefItem(toc, loc);
}

void tgDatabase::readDataTbl(tgUInt4 slot, tgLongMapWindow* window)
{
    tgDataTbl* t = getDataTbl(slot);
    tgUInt8 off = 0, size = 0;
    if (!t || !window || !itemExtent(toc, map.getDataID(slot), off, size) || size == 0) {
        return;
    }
    const tgUInt8 base = window == zWindow ? 0 : readStart;
    tgLongMapMemoryLoc loc(window, window == zWindow ? 0 : tgInt4(fileCompressionLevel), base + off);
    try {
        if (window != zWindow) {
            tgMemoryAccessor::extend(loc, size, 0, 1);
        }
        t->read(loc);
    } catch (const tgException& e) {
        if (dbTbl == t) {
            dbTbl = nullptr;
        }
        delete t;
        slots[slot] &= slotFlagBits;
        flags2 |= tblReadFailedFlag;
        if (e.getMsgId() == tgcCorruptedBaseDatabase || e.getMsgId() == tgcCorruptedBaseTbl) {
            tgString typeName, dbName;
            getDataTypeName(slot, typeName);
            getDatabaseName(dbName);
            const char* detail = e.getMsgId() == tgcCorruptedBaseDatabase ? (const char*)e.getMsg() : "";
            throw tgError(tgcCorruptedDatabase, (const char*)typeName, (const char*)dbName, detail);
        }
        throw;
    }
}

void tgDatabase::readStringTbl(tgStringTbl& into)
{
    try {
        readStringTblItem(into);
    } catch (const tgException& e) {
        flags2 |= tblReadFailedFlag;
        rethrowTblError(e);
    }
}

void tgDatabase::readNameTbl(tgNameTbl& into)
{
    try {
        readNameTblItem(into);
    } catch (const tgException& e) {
        flags2 |= tblReadFailedFlag;
        rethrowTblError(e);
    }
}

void tgDatabase::rethrowTblError(const tgException& e) const
{
    // Damage found in a table read after the open is a corrupted database,
    // like damage found at the open.
    if (e.getMsgId() == tgcCorruptedBaseDatabase) {
        throwCorruptedDBError((const char*)e.getMsg());
    }
    if (e.getMsgId() == tgcCorruptedBaseTbl) {
        throwCorruptedDBError("");
    }
    throw;
}

void tgDatabase::readStringTblItem(tgStringTbl& into)
{
    tgLongMapWindow* window = tblWindow();
    if (!window) {
        return;
    }
    // Item 10 of a file with item 43 holds only the older-layout copy of the
    // feature names, which this software does not need.
    const tgUInt8 id = wideStringsOnDisk ? tgUInt8(newStringItem) : tgUInt8(stringItem);
    tgUInt8 off = 0, size = 0;
    if (!itemExtent(toc, id, off, size) || size == 0) {
        return;
    }
    into.setWideForm(wideStringsOnDisk);
    tgUInt8 legacyOff = 0, legacySize = 0;
    if (window == zWindow && wideStringsOnDisk && itemExtent(toc, stringItem, legacyOff, legacySize) && legacySize) {
        // The tables of a whole-compressed file are read in the order they
        // were written: the older-layout table comes first.
        tgPreDM5StringTbl legacy;
        tgLongMapMemoryLoc legacyLoc(window, 0, legacyOff);
        legacy.read(legacyLoc);
    }
    const bool mapped = window->getRegion() != nullptr;
    tgLongMapMemoryLoc loc(window, 0, tblBase() + off);
    if (window != zWindow && fileCompressionLevel) {
        loc.level = tgInt4(fileCompressionLevel);
        tgLongMapInputZBuffer buffer(loc, tblBase() + off + size);
        tgLongMapWindow inner(buffer);
        tgLongMapMemoryLoc innerLoc(&inner, loc.level, 0);
        into.read(innerLoc);
        inner.unmap();
    } else {
        into.read(loc);
    }
    if (!mapped && window != zWindow) {
        window->unmap();
    }
}

void tgDatabase::readNameTblItem(tgNameTbl& into)
{
    tgLongMapWindow* window = tblWindow();
    tgUInt8 off = 0, size = 0;
    if (!window || !itemExtent(toc, nameItem, off, size) || size == 0) {
        return;
    }
    const bool mapped = window->getRegion() != nullptr;
    into.setWideForm(wideStringsOnDisk);
    into.read(tgLongMapMemoryLoc(window, window == zWindow ? 0 : tgInt4(fileCompressionLevel), tblBase() + off));
    if (!mapped && window != zWindow) {
        window->unmap();
    }
}

void tgDatabase::readTbls()
{
    if (!stringTbl && (itemSize(toc, stringItem) || itemSize(toc, newStringItem))) {
        createStringTbl();
    }
    if (!nameTbl && itemSize(toc, nameItem)) {
        createNameTbl();
    }
    for (tgUInt4 s = 0; s < numSlots; s++) {
        if (isOnDisk(s) && !getDataTbl(s)) {
            tgDataTbl* t = allocSlotTbl(s, static_cast<tgUInt4>(map.getKey(s)));
            if (t && !getDataTbl(s)) {
                setDataTblPtr(s, t);
            }
            if (s == dbTblSlot) {
                dbTbl = getDataTbl(s);
            }
            readDataTbl(s, tblWindow());
        }
    }
}

void tgDatabase::fullRead()
{
    if (readWindow) {
        readTbls();
        postReadTbls();
    }
    removeFromPartials();
    cleanupReadFile(1);
}

void tgDatabase::postReadDefDBTbls()
{
    // Base data types of the group and constraint group definition tables.
    for (tgUInt4 kind : {16u, 17u}) {
        const tgUInt4 slot = type < numDBTypes ? dtIndexMap[type][kind] : tgNullIndex;
        tgDataTbl* t = slot < numSlots ? findDataTbl(slot) : nullptr;
        if (t && (t->getTblFlags() & tgDataTbl::readPendingTblFlag)) {
            t->postRead();
        }
    }
}

void tgDatabase::postReadTbls()
{
    // The definitions come first: the tables of groups and constraint
    // groups look their definitions up as they finish their read.
    postReadDefDBTbls();
    for (tgUInt4 s = 0; s < numSlots; s++) {
        tgDataTbl* t = getDataTbl(s);
        if (t && (t->getTblFlags() & tgDataTbl::readPendingTblFlag)) {
            t->postRead();
        }
    }
}

// ================================================================ partially loaded databases

void tgDatabase::addToPartials()
{
    if (isPartiallyLoaded()) {
        return;
    }
    flags |= partiallyLoadedFlag;
    nextPartial = s_firstPartial;
    s_firstPartial = this;
    s_numPartials++;
}

void tgDatabase::removeFromPartials()
{
    for (tgDatabase** p = &s_firstPartial; *p; p = &(*p)->nextPartial) {
        if (*p == this) {
            *p = nextPartial;
            nextPartial = nullptr;
            s_numPartials--;
            break;
        }
    }
    flags &= ~partiallyLoadedFlag;
}

tgDatabase* tgDatabase::findSmallestPartial()
{
    tgDatabase* best = nullptr;
    tgUInt8 bestSize = 0;
    for (tgDatabase* d = s_firstPartial; d; d = d->nextPartial) {
        const tgUInt8 n = d->readFile ? d->readFile->getSize() : 0;
        if (!best || n < bestSize) {
            best = d;
            bestSize = n;
        }
    }
    return best;
}

tgDatabase* tgDatabase::getFirstPartial()
{
    return s_firstPartial;
}

tgUInt4 tgDatabase::getNumPartials()
{
    return s_numPartials;
}

void tgDatabase::cleanUpOnExit()
{
    for (tgDatabase* d = s_firstPartial; d; d = d->nextPartial) {
        try {
            d->cleanupReadFile(1);
        } catch (...) {
        }
    }
}

}  // namespace Tesselgrid_4
