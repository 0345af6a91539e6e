#include "tgPagedDatabase.h"

#include <ctime>
#include <cstring>

#include "tgException.h"
#include "tgGenericIndexTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPagedFile.h"
#include "tgPagedFreeListTbl.h"
#include "tgPagedTblLink.h"

namespace Tesselgrid_4 {

tgPagedTblLink::~tgPagedTblLink() {}

tgPagedDatabase** tgPagedDatabase::dataTbl = nullptr;
tgUInt4 tgPagedDatabase::size = 0;
tgUInt4 tgPagedDatabase::numUsed = 0;
tgUInt4 tgPagedDatabase::numDeleted = 0;

namespace {

// A damaged or crafted file: every count and offset it holds is checked
// before it sizes memory or positions a window.
[[noreturn]] void corrupted(const tgString& path, const char* what)
{
    tgString text;
    text.format("Corrupted parasitics file '%s': %s", (const char*)path, what);
    throw tgError(tgcCorruptedBaseDatabase, (const char*)text);
}

}  // namespace

// ================================================================ life

tgPagedDatabase::tgPagedDatabase(const tgString& fileName, tgUInt4 id, tgUInt4 rev, char m)
    : mainFile(new tgPagedFile(fileName)), currentFile(mainFile), window(new tgLongMapWindow(*mainFile)),
      timeStamp(tgUInt8(::time(nullptr))), changeStamp(tgUInt4(::time(nullptr))), databaseId(tgUInt2(id)),
      expectedId(tgUInt2(id)),
      revision(tgUInt2(rev)), onDiskRevision(tgUInt2(rev)), mode(m)
{
    if (numDeleted) {
        for (tgUInt4 i = 0; i < numUsed; i++) {
            if (!dataTbl[i]) {
                registryIndex = i;
                break;
            }
        }
        numDeleted--;
    } else {
        if (size <= numUsed) {
            const tgUInt4 n = size ? 2 * size : 16;
            tgPagedDatabase** grown = new tgPagedDatabase*[n]();
            if (numUsed)
                std::memcpy(grown, dataTbl, sizeof(tgPagedDatabase*) * numUsed);
            delete[] dataTbl;
            dataTbl = grown;
            size = n;
        }
        registryIndex = numUsed++;
    }
    dataTbl[registryIndex] = this;
}

tgPagedDatabase::~tgPagedDatabase()
{
    try {
        window->unmap();
    } catch (...) {
    }
    // A pending commit is left on disk: whether it becomes the file depends
    // on the design file, and recoverCommit settles that.
    if (scratchFile)
        closeScratch(!pendingCommit);
    try {
        mainFile->closeWindows();
        mainFile->close();
    } catch (...) {
    }
    delete window;
    delete scratchFile;
    delete mainFile;
    dropFreeLists();
    for (tgUInt4 i = 0; i < numTbls; i++) {
        if (tbls[i])
            tbls[i]->clearPagedDatabase();
    }
    delete[] tbls;
    dataTbl[registryIndex] = nullptr;
    numDeleted++;
}

void tgPagedDatabase::minimizeStaticVM()
{
    if (dataTbl && numUsed == numDeleted) {
        delete[] dataTbl;
        dataTbl = nullptr;
        size = numUsed = numDeleted = 0;
    }
}

void tgPagedDatabase::addDataTbl(tgPagedTblLink* tbl)
{
    tgPagedTblLink** grown = new tgPagedTblLink*[numTbls + 1];
    for (tgUInt4 i = 0; i < numTbls; i++)
        grown[i] = tbls[i];
    grown[numTbls] = tbl;
    delete[] tbls;
    tbls = grown;
    numTbls++;
}

void tgPagedDatabase::removeDataTbl(tgPagedTblLink* tbl)
{
    for (tgUInt4 i = 0; i < numTbls; i++) {
        if (tbls[i] == tbl)
            tbls[i] = nullptr;
    }
}

tgLongMapFile& tgPagedDatabase::getMainFile() { return *mainFile; }

const tgString& tgPagedDatabase::getScratchPath() const
{
    static const tgString none;
    return scratchFile ? scratchFile->getPath() : none;
}

void tgPagedDatabase::dropFreeLists()
{
    delete freeListTbl;
    delete denseIndex;
    delete sortedIndex;
    freeListTbl = nullptr;
    denseIndex = nullptr;
    sortedIndex = nullptr;
}

void tgPagedDatabase::markChanged()
{
    // Between the two halves of a joint commit the pending file must stay
    // exactly the state whose generation the design file records.
    if (pendingCommit)
        throw tgError(tgcInternalError, "!pendingCommit", __FILE__, __LINE__);
    flags |= changedFlag;
    changeStamp += changeStep;
    if (!scratchFile)
        createScratchFile();
}

// ================================================================ opening

void tgPagedDatabase::open()
{
    if (mode == 'a' || mode == 'A') {
        if (currentFile->exists() && !currentFile->isWritable())
            throw tgError(tgcFileNotWritable, (const char*)currentFile->getPath());
        if (!currentFile->exists() || currentFile->getSize() == 0) {
            currentFile->open('a');
            return;
        }
        read();
    } else if (mode == 'r') {
        if (currentFile->exists() && currentFile->getSize() != 0)
            read();
    }
}

void tgPagedDatabase::read()
{
    currentFile->open('r');
    const tgLongMapMemoryLoc loc(window, 0, 0);
    readHeader(loc, toc);
}

void tgPagedDatabase::readHeader(const tgLongMapMemoryLoc& at, tgDiskTOC& into)
{
    tgLongMapWindow& w = *at.window;
    const tgString& path = currentFile->getPath();
    const tgUInt8 fileSize = w.getStorage()->getFullSize();
    if (fileSize < at.offset + headerDiskSize)
        corrupted(path, "the file is shorter than its header");
    mapObject(w, headerDiskSize, at.offset, windowSize);
    tgLongMapMemoryLoc loc(at);
    tgUInt8 position = loc.offset - w.getStart();
    w.readSwapCheck(position);
    loc.offset += 4;
    const tgUInt2 id = loc.readUInt2();
    databaseId = id;
    const tgUInt2 rev = loc.readUInt2();
    onDiskRevision = rev;
    if (id != expectedId)
        throw tgError(tgcDatabaseIDMismatch, int(id), int(expectedId), "Parasitics");
    if (rev != revision)
        throw tgError(tgcIncompatibleDatabaseRev, "Parasitics", int(rev), int(revision));
    into.read(loc);
    if (into.getCount() > numDataItems || loc.offset > at.offset + tocOffset + tocAreaSize)
        corrupted(path, "its table of contents holds more than five sections");
    tgLongMapMemoryLoc sections(at.window, 0, at.offset + tocOffset + tocAreaSize);
    flags = sections.readUInt4();
    changeStamp = sections.readUInt4();
    sections.offset += 4;
    timeStamp = sections.readUInt8();
    const tgUInt4 s6 = into.find(freeListSection);
    const tgUInt4 s7 = into.find(freeListNodesSection);
    const bool has6 = s6 != tgNullIndex && into.getOffset(s6) != tgNullIndex8;
    const bool has7 = s7 != tgNullIndex && into.getOffset(s7) != tgNullIndex8;
    if (has6)
        checkSection(s6, fileSize);
    if (has7) {
        checkSection(s7, fileSize);
        if (!has6 || into.getOffset(s7) < into.getOffset(s6) ||
            into.getOffset(s7) + into.getSize(s7) != into.getOffset(s6) + into.getSize(s6))
            corrupted(path, "its free-list node section does not end its free-list section");
    }
    oldFreeListForm = has6 && !has7;
}

void tgPagedDatabase::checkSection(tgUInt4 pos, tgUInt8 fileSize) const
{
    const tgUInt8 offset = toc.getOffset(pos), n = toc.getSize(pos);
    if (offset < headerDiskSize || offset > fileSize || n > fileSize - offset)
        corrupted(currentFile->getPath(), "a free-list section lies outside the file");
}

void tgPagedDatabase::writeHeader(tgLongMapFile& file, tgLongMapMemoryLoc& loc, tgDiskTOC& into,
                                  tgLongMapMemoryLoc& tocLoc)
{
    // The file grows only as far as the header needs: a sync keeps the
    // length of the file it writes into.
    extendFile(file, loc.offset + headerDiskSize);
    mapObject(*loc.window, headerDiskSize, loc.offset, windowSize);
    const tgUInt8 start = loc.offset;
    loc.writeUInt4(0x01234567u);
    loc.writeUInt2(databaseId);
    loc.writeUInt2(revision);
    into.reset();
    tocLoc = loc;
    loc.offset = start + tocOffset + tocAreaSize;
    into.startData(flagsSection, 0);
    loc.writeUInt4(flags & ~changedFlag);
    into.endData(flagsSection, 4);
    into.startData(changeStampSection, 4);
    loc.writeUInt4(changeStamp);
    into.endData(changeStampSection, 8);
    into.startData(timeStampSection, 12);
    loc.offset = start + headerDiskSize - 8;
    loc.writeUInt8(timeStamp);
    into.endData(timeStampSection, 20);
}

void tgPagedDatabase::setMode(char newMode)
{
    if (mode == 'r' && (newMode == 'a' || newMode == 'A' || newMode == 'w')) {
        if (currentFile->exists() && !currentFile->isWritable())
            throw tgError(tgcFileNotWritable, (const char*)currentFile->getPath());
    } else if (isChanged() && newMode == 'r') {
        throw tgError(tgcInvalidDatabaseAccessMode, 'r');
    }
    mode = newMode;
}

// ================================================================ mapping

tgUInt8 tgPagedDatabase::mapObject(tgLongMapWindow& w, tgUInt4 length, tgUInt8 offset, tgUInt4 minLength)
{
    if (w.covers(offset, length))
        return offset - w.getStart();
    tgLongMapStorage* storage = w.getStorage();
    const tgUInt8 full = storage->getFullSize();
    if (offset > full || length > full - offset)
        throw tgError(tgcUnableToMapWindow, (const char*)static_cast<tgLongMapFile*>(storage)->getPath());
    tgUInt8 want = length > minLength ? length : minLength;
    if (want > full - offset)
        want = full - offset;
    return w.move(want, offset, 1);
}

tgUInt8 tgPagedDatabase::extendFile(tgLongMapFile& file, tgUInt8 fileSize) const
{
    const tgUInt8 present = file.getMappableSize();
    if (present >= fileSize)
        return present;
    tgUInt8 grown = (fileSize + extentSize - 1) / extentSize * extentSize;
    if (grown < fileSize)
        grown = fileSize;
    file.setSize(grown);
    return grown;
}

// ================================================================ sizes

tgUInt8 tgPagedDatabase::calcTblsDataSize() const
{
    tgUInt8 n = 0;
    for (tgUInt4 i = 0; i < numTbls; i++) {
        if (tbls[i])
            n += tbls[i]->calcPagedDataSize();
    }
    return n;
}

tgUInt8 tgPagedDatabase::calcDiskSize() const
{
    tgUInt8 n = calcHeaderDiskSize() + calcTblsDataSize();
    if (freeListTbl)
        n += freeListTbl->getFreeBytes() + freeListTbl->calcDiskSize();
    return n;
}

tgUInt8 tgPagedDatabase::calcVMSize() const
{
    tgUInt8 n = sizeof(*this) + toc.calcVMSize();
    if (denseIndex)
        n += denseIndex->calcVMSize();
    if (freeListTbl)
        n += freeListTbl->calcVMSize();
    if (sortedIndex)
        n += sizeof(*sortedIndex) + sortedIndex->size() * (sizeof(std::pair<tgUInt4, tgUInt4>) + 32);
    return n;
}

}  // namespace Tesselgrid_4
