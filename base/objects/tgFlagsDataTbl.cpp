#include "tgFlagsDataTbl.h"

#include <memory>
#include <vector>

#include "tgDataTbl.h"
#include "tgException.h"
#include "tgFlagsMemTbl.h"
#include "tgLongMapBuffer.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

namespace {

typedef tgGenericBaseArray<unsigned int> WordArray;

bool isWordSize(tgUInt4 s)
{
    return s == 1 || s == 2;
}

// A stored array of n cells of size bytes (the cells read as 16-bit values
// are byte-reversed for a file of the other byte order).
WordArray* newWordArray(tgUInt4 size, tgUInt4 n)
{
    if (size == 1) {
        return new tgGenericPagedArray<tgUInt1>(n);
    }
    return new tgGenericPagedArray<tgUInt2>(n);
}

// Copies the first n cells of one array into another of the same width.
void copyWords(WordArray& to, const WordArray& from, tgUInt4 n)
{
    const tgUInt4 w = from.getWidth();
    for (tgUInt4 p = 0; p * 1024u < n; p++) {
        const tgUInt4 first = p * 1024u;
        const tgUInt4 cells = n - first < 1024u ? n - first : 1024u;
        std::memcpy(to.get(first), from.get(first), tgUInt8(cells) * w);
    }
}

// Runs fn on a location from which the arrays at loc are read: loc itself,
// or a decompressing stream started at loc, whose frames end at end, when
// loc carries a level.
template <class Fn>
void withArrayLoc(tgLongMapMemoryLoc& loc, tgUInt8 end, Fn fn)
{
    if (loc.level == 0) {
        fn(loc);
        return;
    }
    tgLongMapInputZBuffer buffer(loc, end);
    tgLongMapWindow window(buffer);
    tgLongMapMemoryLoc inner(&window, loc.level, 0);
    fn(inner);
    window.unmap();
}

// Frees the stored arrays when the reader leaves (also by an exception).
struct ArraysGuard {
    WordArray** arrays = nullptr;
    tgUInt4 n = 0;
    ~ArraysGuard() { tgFlagsDataTbl::freeData(arrays, n); }
};

}  // namespace

tgFlagsDataTbl::tgFlagsDataTbl(tgUInt4 n)
    : tgBaseTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), n, flagsDataID), dataTbl(nullptr), wordSizes(nullptr),
      sectionStart(tgNullIndex8), sectionSize(0)
{
    if (memTblCapacity) {
        wordSizes = static_cast<tgUInt4*>(tgMemory::get(sizeof(tgUInt4) * memTblCapacity));
        for (tgUInt4 i = 0; i < memTblCapacity; i++) {
            wordSizes[i] = 0;
        }
    }
}

tgFlagsDataTbl::~tgFlagsDataTbl()
{
    tgMemory::free(wordSizes);
}

void tgFlagsDataTbl::resizeMemTbls(tgUInt4 n)
{
    const tgUInt4 old = memTblCapacity;
    tgBaseTbl::resizeMemTbls(n);
    if (memTblCapacity == old) {
        return;
    }
    wordSizes = static_cast<tgUInt4*>(tgMemory::resize(wordSizes, sizeof(tgUInt4) * memTblCapacity));
    for (tgUInt4 i = old; i < memTblCapacity; i++) {
        wordSizes[i] = 0;
    }
}

tgUInt4 tgFlagsDataTbl::addFlagsMemTbl(tgMemberTbl& m, tgUInt8 key, tgUInt4 wordSize)
{
    const tgUInt4 slot = addMemTbl(m, key, 1, 1, 0);
    wordSizes[slot] = wordSize;
    return slot;
}

tgUInt4 tgFlagsDataTbl::getCount() const
{
    return dataTbl ? dataTbl->getNumUsed() : 0;
}

tgGenericBaseArray<unsigned int>& tgFlagsDataTbl::wordsOf(tgUInt4 slot) const
{
    if (wordSizes[slot] == 1) {
        return static_cast<tgFlagsMemTbl<unsigned char>*>(memTbls[slot])->getValues();
    }
    return static_cast<tgFlagsMemTbl<unsigned short>*>(memTbls[slot])->getValues();
}

tgUInt4 tgFlagsDataTbl::verify(tgUInt4 slot, const tgDiskTOC& toc, tgUInt4 n, const tgUInt4* sizes) const
{
    if (wordSizes[slot] == 1) {
        return static_cast<tgFlagsMemTbl<unsigned char>*>(memTbls[slot])->verifyData(toc, n, sizes);
    }
    return static_cast<tgFlagsMemTbl<unsigned short>*>(memTbls[slot])->verifyData(toc, n, sizes);
}

tgUInt4 tgFlagsDataTbl::getNumDataItems() const
{
    tgUInt4 n = 0;
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (wordSizes[i] == 1) {
            n += static_cast<tgFlagsMemTbl<unsigned char>*>(memTbls[i])->getNumFields();
        } else if (wordSizes[i] == 2) {
            n += static_cast<tgFlagsMemTbl<unsigned short>*>(memTbls[i])->getNumFields();
        }
    }
    return n;
}

bool tgFlagsDataTbl::isValidEntry(tgUInt4 i) const
{
    return i < getCount();
}

tgUInt8 tgFlagsDataTbl::calcDiskSize() const
{
    tgUInt8 total = tgDiskTOC::calcDiskSize(getNumDataItems()) + 4 * tgUInt8(numMemTbls) + 8;
    const tgUInt4 count = getCount();
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (isWordSize(wordSizes[i])) {
            total += wordsOf(i).calcDiskSize(count);
        }
    }
    return total;
}

void tgFlagsDataTbl::write(tgLongMapMemoryLoc& loc)
{
    const tgUInt8 start = loc.offset;
    sectionStart = tgNullIndex8;
    sectionSize = 0;
    loc.writeUInt4(0);
    loc.writeUInt4(numMemTbls);
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        loc.writeUInt4(wordSizes[i]);
    }

    const tgUInt4 count = getCount();
    tgFlagsTOC toc(getNumDataItems());
    auto writeWords = [&](tgLongMapMemoryLoc& at) {
        for (tgUInt4 i = 0; i < numMemTbls; i++) {
            if (wordSizes[i] == 1) {
                auto* m = static_cast<tgFlagsMemTbl<unsigned char>*>(memTbls[i]);
                m->getValues().write(at, count);
                m->writeTOC(toc, i);
                m->markOnDisk(1);
            } else if (wordSizes[i] == 2) {
                auto* m = static_cast<tgFlagsMemTbl<unsigned short>*>(memTbls[i]);
                m->getValues().write(at, count);
                m->writeTOC(toc, i);
                m->markOnDisk(1);
            }
        }
    };
    if (loc.level == 0) {
        writeWords(loc);
    } else {
        tgUInt8 dataSize = 0;
        for (tgUInt4 i = 0; i < numMemTbls; i++) {
            if (isWordSize(wordSizes[i])) {
                dataSize += wordsOf(i).calcDiskSize(count);
            }
        }
        tgLongMapOutputZBuffer buffer(loc, dataSize);
        tgLongMapWindow window(buffer);
        tgLongMapMemoryLoc inner(&window, loc.level, 0);
        writeWords(inner);
        window.unmap();
    }

    const tgUInt8 distance = loc.offset - start;
    tgLongMapMemoryLoc head(loc.window, 0, start);
    head.writeUInt4(distance > 0xFFFFFFFFull ? 0xFFFFFFFFu : tgUInt4(distance));
    toc.write(loc);
}

void tgFlagsDataTbl::read(const tgLongMapMemoryLoc& loc)
{
    tgLongMapMemoryLoc at(loc);
    readSection(at);
}

void tgFlagsDataTbl::readSection(tgLongMapMemoryLoc& loc, tgUInt8 itemEnd)
{
    const tgUInt8 start = loc.offset;
    validateOffset(loc);
    const tgUInt4 tocOffset = loc.readUInt4();
    const tgUInt4 n = loc.readUInt4();
    if (n) {
        // The word sizes must lie within the file before they are read.
        tgLongMapMemoryLoc last(loc.window, 0, loc.offset + 4 * tgUInt8(n) - 1);
        validateOffset(last);
    }
    std::vector<tgUInt4> sizes(n);
    for (tgUInt4 k = 0; k < n; k++) {
        sizes[k] = loc.readUInt4();
    }
    const tgUInt8 arraysStart = loc.offset;
    // The arrays end before the table of contents when its place is stored.
    const tgUInt8 framesEnd =
        tocOffset != 0xFFFFFFFFu && start + tocOffset < itemEnd ? start + tocOffset : itemEnd;

    const tgUInt4 count = getCount();
    setSize(dataTbl ? dataTbl->getSize() : 0);

    tgUInt8 v = (tgUInt8(n) + 2) * 4;
    for (tgUInt4 k = 0; k < n; k++) {
        v += tgUInt8(sizes[k]) * count;
    }

    ArraysGuard held;
    tgFlagsTOC toc;
    tgUInt8 end = 0;
    if (v <= 0xFFFFFFFFull && tocOffset != 0xFFFFFFFFu) {
        tgLongMapMemoryLoc at(loc.window, 0, start + tocOffset);
        validateOffset(at);
        toc.read(at);
        end = at.offset;
    } else {
        // The distance to the table of contents was not stored: the arrays
        // are read through in order and the table lies behind them.
        tgLongMapMemoryLoc at(loc.window, loc.level, arraysStart);
        held.arrays = getData(at, n, sizes.data(), framesEnd);
        held.n = n;
        tgLongMapMemoryLoc tocAt(loc.window, 0, at.offset);
        validateOffset(tocAt);
        toc.read(tocAt);
        end = tocAt.offset;
    }
    sectionStart = start;
    sectionSize = end - start;

    std::vector<tgUInt4> match(numMemTbls, tgNullIndex);
    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (isWordSize(wordSizes[i])) {
            match[i] = verify(i, toc, n, sizes.data());
        }
    }

    const bool compressed = loc.level != 0;
    if (compressed && !held.arrays) {
        // One pass over the stream: straight into the columns when every
        // column matches its own stored array, else into memory.
        bool inSequence = n == numMemTbls;
        for (tgUInt4 i = 0; inSequence && i < numMemTbls; i++) {
            inSequence = isWordSize(wordSizes[i]) && match[i] == i;
        }
        tgLongMapMemoryLoc at(loc.window, loc.level, arraysStart);
        if (inSequence) {
            withArrayLoc(at, framesEnd, [&](tgLongMapMemoryLoc& in) {
                for (tgUInt4 i = 0; i < numMemTbls; i++) {
                    wordsOf(i).read(in, count);
                }
            });
            loc.offset = end;
            return;
        }
        held.arrays = getData(at, n, sizes.data(), framesEnd);
        held.n = n;
    }

    for (tgUInt4 i = 0; i < numMemTbls; i++) {
        if (!isWordSize(wordSizes[i])) {
            continue;
        }
        const tgUInt4 a = match[i];
        if (a != tgNullIndex && held.arrays) {
            if (count > wordsOf(i).getSize()) {
                throw tgError(tgcCorruptedBaseTbl);
            }
            copyWords(wordsOf(i), *held.arrays[a], count);
        } else if (a != tgNullIndex) {
            tgLongMapMemoryLoc at(loc.window, 0, getDataOffset(a, sizes.data(), arraysStart));
            validateOffset(at);
            wordsOf(i).read(at, count);
        } else {
            if (!held.arrays) {
                tgLongMapMemoryLoc at(loc.window, loc.level, arraysStart);
                held.arrays = getData(at, n, sizes.data(), framesEnd);
                held.n = n;
            }
            if (count > wordsOf(i).getSize()) {
                throw tgError(tgcCorruptedBaseTbl);
            }
            if (wordSizes[i] == 1) {
                static_cast<tgFlagsMemTbl<unsigned char>*>(memTbls[i])
                    ->readFlags(toc, n, held.arrays, sizes.data(), count);
            } else {
                static_cast<tgFlagsMemTbl<unsigned short>*>(memTbls[i])
                    ->readFlags(toc, n, held.arrays, sizes.data(), count);
            }
        }
    }
    loc.offset = end;
}

tgGenericBaseArray<unsigned int>** tgFlagsDataTbl::getData(tgLongMapMemoryLoc& loc, tgUInt4 n,
                                                           const tgUInt4* sizes, tgUInt8 framesEnd)
{
    if (n == 0) {
        throw tgError(tgcCorruptedBaseDatabase, "Invalid number of flag arrays encountered");
    }
    for (tgUInt4 k = 0; k < n; k++) {
        if (!isWordSize(sizes[k])) {
            throw tgError(tgcCorruptedBaseDatabase, "Unexpected flags array type encountered");
        }
    }
    const tgUInt4 count = getCount();
    const tgUInt4 room = dataTbl ? dataTbl->getSize() : count;
    ArraysGuard made;
    made.arrays = static_cast<WordArray**>(tgMemory::get(sizeof(WordArray*) * n));
    for (tgUInt4 k = 0; k < n; k++) {
        made.arrays[k] = nullptr;
    }
    made.n = n;
    for (tgUInt4 k = 0; k < n; k++) {
        made.arrays[k] = newWordArray(sizes[k], room < count ? count : room);
    }
    withArrayLoc(loc, framesEnd, [&](tgLongMapMemoryLoc& in) {
        for (tgUInt4 k = 0; k < n; k++) {
            made.arrays[k]->read(in, count);
        }
    });
    WordArray** arrays = made.arrays;
    made.arrays = nullptr;
    made.n = 0;
    return arrays;
}

void tgFlagsDataTbl::freeData(tgGenericBaseArray<unsigned int>** arrays, tgUInt4 n)
{
    if (!arrays) {
        return;
    }
    for (tgUInt4 k = 0; k < n; k++) {
        delete arrays[k];
    }
    tgMemory::free(arrays);
}

tgUInt8 tgFlagsDataTbl::getDataOffset(tgUInt4 a, const tgUInt4* sizes, tgUInt8 start) const
{
    const tgUInt4 count = getCount();
    for (tgUInt4 k = 0; k < a; k++) {
        WordArray::getNextLoc(start, count, sizes[k]);
    }
    return start;
}

void tgFlagsDataTbl::loadData(tgUInt8 key, tgUInt1* out, tgLongMapWindow& window, tgUInt8 base)
{
    if (sectionStart == tgNullIndex8) {
        return;
    }
    const bool wasMapped = window.getRegion() != nullptr;
    const tgUInt8 oldStart = window.getStart();
    const tgUInt8 oldSize = window.getSize();
    struct Restore {
        tgLongMapWindow& w;
        bool mapped;
        tgUInt8 start;
        tgUInt8 size;
        ~Restore()
        {
            try {
                if (mapped) {
                    w.moveToOffset(start, size, 0, 0);
                } else {
                    w.unmap();
                }
            } catch (...) {
            }
        }
    } restore{window, wasMapped, oldStart, oldSize};

    tgLongMapMemoryLoc loc(&window, 0, base + sectionStart);
    validateOffset(loc);
    const tgUInt4 tocOffset = loc.readUInt4();
    const tgUInt4 n = loc.readUInt4();
    if (n) {
        tgLongMapMemoryLoc last(&window, 0, loc.offset + 4 * tgUInt8(n) - 1);
        validateOffset(last);
    }
    std::vector<tgUInt4> sizes(n);
    for (tgUInt4 k = 0; k < n; k++) {
        sizes[k] = loc.readUInt4();
    }
    const tgUInt8 arraysStart = loc.offset;
    tgFlagsTOC toc;
    tgLongMapMemoryLoc at(&window, 0, base + sectionStart + tocOffset);
    validateOffset(at);
    toc.read(at);
    const tgUInt4 pos = toc.find(key);
    const tgUInt4 count = getCount();
    if (pos == tgNullIndex || tgFlagsOffsetAbsent(toc.getOffset(pos))) {
        for (tgUInt4 i = 0; i < count; i++) {
            out[i] = 0;
        }
        return;
    }
    const tgUInt8 a = toc.getOffset(pos) / 16;
    const tgUInt4 bit = tgUInt4(toc.getOffset(pos) % 16);
    const tgUInt8 width = toc.getSize(pos) + 1;
    if (a >= n || !isWordSize(sizes[a])) {
        throw tgError(tgcCorruptedBaseDatabase, "Unexpected flags array type encountered");
    }
    WordArray* words = newWordArray(sizes[a], count);
    std::unique_ptr<WordArray> own(words);
    tgLongMapMemoryLoc data(&window, 0, getDataOffset(tgUInt4(a), sizes.data(), arraysStart));
    validateOffset(data);
    words->read(data, count);
    const tgUInt4 mask = width >= 16 ? 0xFFFFu : (1u << width) - 1;
    for (tgUInt4 i = 0; i < count; i++) {
        out[i] = static_cast<tgUInt1>((tgFlagsStoredWord(*words, i) >> bit) & mask);
    }
}

}  // namespace Tesselgrid_4
