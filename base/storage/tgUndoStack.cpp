#include "tgUndoStack.h"

#include "tgPointArray.h"

#include <cstring>
#include <new>

#include "tgException.h"
#include "tgMemory.h"

namespace Tesselgrid_4 {

static_assert(sizeof(tgUndoRec) == 24, "undo records are 24 bytes");

namespace {

// Resizes a block; false when the heap refused (the block stays valid). Only
// the resize failure itself is absorbed: anything else passes on.
bool tryResize(void*& block, tgUInt8 newSize)
{
    try {
        block = tgMemory::resize(block, newSize);
        return true;
    } catch (const tgException& e) {
        if (e.getMsgId() != tgcMemoryResizeFailed)
            throw;
    } catch (const std::bad_alloc&) {
        // The memory error could not be prepared; it is still a refusal.
    }
    return false;
}

// First increment of a growth: the current size below the doubling limit,
// else the largest chunk that keeps the total within limit + chunk.
tgUInt8 firstIncrement(tgUInt8 size, tgUInt8 maxDoubling, tgUInt8 maxChunk)
{
    if (size < maxDoubling)
        return size;
    tgUInt8 increment = maxChunk;
    while (increment && size + increment > maxDoubling + maxChunk)
        increment >>= 1;
    return increment;
}

inline tgUInt8 alignUp(tgUInt8 value, tgUInt8 mask)
{
    return (value + mask) & ~mask;
}

}  // namespace

// ---------------------------------------------------------------- tgUndoData

tgUndoData::tgUndoData() : buffer(nullptr), used(0), size(0), overflow(0) {}

tgUndoData::~tgUndoData()
{
    tgMemory::free(buffer);
}

void tgUndoData::resize()
{
    if (size == 0) {
        buffer = static_cast<unsigned char*>(tgMemory::get(initialSize));
        size = initialSize;
        return;
    }
    if (overflow) {
        used = 0;
        return;
    }
    tgUInt8 increment = firstIncrement(size, maxSizeForDoubling, maxChunkSize);
    bool chunked = size >= maxSizeForDoubling;
    if (!chunked || increment > minChunkSize) {
        for (;;) {
            void* block = buffer;
            if (tryResize(block, size + increment)) {
                buffer = static_cast<unsigned char*>(block);
                size += increment;
                return;
            }
            increment >>= 1;
            if (increment <= minChunkSize)
                break;
        }
    }
    used = 0;
    overflow = 1;
}

unsigned char* tgUndoData::append(tgUInt8 n, tgUInt8 alignMask)
{
    used = alignUp(used, alignMask);
    while (used + n > size) {
        // An overflowed buffer is written over from its start; an item that
        // does not fit even then is dropped instead of retried for ever.
        if (overflow && used == 0 && size != 0)
            return nullptr;
        resize();
        used = alignUp(used, alignMask);
    }
    unsigned char* at = buffer + used;
    used += n;
    return at;
}

tgUInt8 tgUndoData::addString(const char* s)
{
    tgUInt8 length = s ? strlen(s) : 0;
    tgUInt8 field = (length + 4) & ~tgUInt8(3);
    unsigned char* at = append(field, 3);
    if (!at)
        return used;
    memcpy(at, s ? s : "", length);
    memset(at + length, 0, field - length);
    return at - buffer;
}

tgUInt8 tgUndoData::addByteArray(tgUInt4 n, const unsigned char* bytes)
{
    tgUInt8 field = (tgUInt8(n) + 4) & ~tgUInt8(3);
    unsigned char* at = append(4 + field, 3);
    if (!at)
        return used;
    memcpy(at, &n, 4);
    if (n)
        memcpy(at + 4, bytes, n);
    memset(at + 4 + n, 0, field - n);
    return at - buffer;
}

tgUInt8 tgUndoData::addPointArray(const tgPointArray& points)
{
    tgUInt4 n = points.getNumElements();
    unsigned char* at = append(4 + tgUInt8(n) * 8, 3);
    if (!at)
        return used;
    memcpy(at, &n, 4);
    for (tgUInt4 i = 0; i < n; i++) {
        memcpy(at + 4 + tgUInt8(i) * 8, &points[i].x, 4);
        memcpy(at + 8 + tgUInt8(i) * 8, &points[i].y, 4);
    }
    return at - buffer;
}

tgUInt8 tgUndoData::addUInt4(tgUInt4 value)
{
    unsigned char* at = append(4, 3);
    if (!at)
        return used;
    memcpy(at, &value, 4);
    return at - buffer;
}

tgUInt8 tgUndoData::addUInt8(tgUInt8 value)
{
    unsigned char* at = append(8, ptrSize);
    if (!at)
        return used;
    memcpy(at, &value, 8);
    return at - buffer;
}

tgUInt8 tgUndoData::addDouble(double value)
{
    unsigned char* at = append(8, ptrSize);
    if (!at)
        return used;
    memcpy(at, &value, 8);
    return at - buffer;
}

void tgUndoData::shrink()
{
    if (buffer && size != initialSize) {
        buffer = static_cast<unsigned char*>(tgMemory::resize(buffer, initialSize));
        size = initialSize;
    }
    used = 0;
}

// --------------------------------------------------------------- tgUndoStack

tgUndoStack::tgUndoStack()
    : records(nullptr),
      data(nullptr),
      olderRecords(nullptr),
      olderData(nullptr),
      top(-1),
      readPos(0),
      capacity(0),
      numCps(0),
      olderCapacity(0),
      olderTop(-1),
      overflow(0)
{
}

tgUndoStack::~tgUndoStack()
{
    freeOlderSegment();
    tgMemory::free(records);
    delete data;
}

void tgUndoStack::freeOlderSegment()
{
    tgMemory::free(olderRecords);
    delete olderData;
    olderRecords = nullptr;
    olderData = nullptr;
    olderCapacity = 0;
    olderTop = -1;
}

void tgUndoStack::init()
{
    overflow = 0;
    if (data)
        data->setOverflow(0);
    if (records && capacity != iniSize) {
        records = static_cast<tgUndoRec*>(tgMemory::resize(records, iniSize * sizeof(tgUndoRec)));
        capacity = iniSize;
    }
    if (data)
        data->shrink();
    numCps = 0;
    top = -1;
    readPos = 0;
    freeOlderSegment();
}

void tgUndoStack::overflowRecords()
{
    numCps = 0;
    top = 0;
    readPos = 0;
    freeOlderSegment();
    overflow = 1;
    if (data)
        data->setOverflow(1);
}

void tgUndoStack::resize()
{
    if (capacity == 0) {
        records = static_cast<tgUndoRec*>(tgMemory::get(iniSize * sizeof(tgUndoRec)));
        if (!data) {
            try {
                data = new tgUndoData;
            } catch (...) {
                tgMemory::free(records);
                records = nullptr;
                throw;
            }
        }
        capacity = iniSize;
        return;
    }
    if (overflow) {
        numCps = 0;
        top = 0;
        readPos = 0;
        return;
    }
    tgUInt8 increment = firstIncrement(capacity, maxSizeForDoubling, maxChunkSize);
    bool chunked = capacity >= maxSizeForDoubling;
    if (!chunked || increment >= minChunkSize) {
        for (;;) {
            void* block = records;
            if (tryResize(block, (capacity + increment) * sizeof(tgUndoRec))) {
                records = static_cast<tgUndoRec*>(block);
                capacity += increment;
                return;
            }
            increment >>= 1;
            if (increment < minChunkSize)
                break;
        }
    }
    overflowRecords();
}

void tgUndoStack::pushUndoRec(tgUInt4 value, tgUInt4 tableIndex, tgUInt2 appDefIndex, tgUInt2 type)
{
    ++top;
    if (top >= tgInt8(capacity))
        resize();
    // resize() may have moved the array or, on overflow, restarted it at 0:
    // the record goes to the top as it is now.
    tgUndoRec& rec = records[top];
    rec.value = value;
    rec.dataOffset = data->getUsed();
    rec.tableIndex = tableIndex;
    rec.appDefIndex = appDefIndex;
    rec.type = type;
}

void tgUndoStack::addCp(tgUInt4 id)
{
    if (numCps >= maxNumCps) {
        // Allocate the new segment first so that a memory error leaves the
        // stack as it was.
        tgUndoRec* newRecords = static_cast<tgUndoRec*>(tgMemory::get(iniSize * sizeof(tgUndoRec)));
        tgUndoData* newData;
        try {
            newData = new tgUndoData;
        } catch (...) {
            tgMemory::free(newRecords);
            throw;
        }
        freeOlderSegment();
        olderRecords = records;
        olderData = data;
        olderCapacity = capacity;
        olderTop = top;
        records = newRecords;
        data = newData;
        capacity = iniSize;
        top = 0;
        numCps = 0;
    } else {
        ++top;
        if (top >= tgInt8(capacity))
            resize();
    }
    ++numCps;
    tgUndoRec& rec = records[top];
    rec.value = id;
    rec.dataOffset = data->getUsed();
    rec.tableIndex = tgUndoRec::noId;
    rec.appDefIndex = 0;
    rec.type = tgUndoRec::cpType;
}

void tgUndoStack::popUndoRec()
{
    if (top < 0)
        return;
    data->setUsed(records[top].dataOffset);
    if (top > 0) {
        if (records[top].isCp())
            --numCps;
        --top;
    } else if (olderRecords) {
        tgMemory::free(records);
        delete data;
        records = olderRecords;
        data = olderData;
        top = olderTop;
        capacity = olderCapacity;
        numCps = maxNumCps;
        olderRecords = nullptr;
        olderData = nullptr;
        olderCapacity = 0;
        olderTop = -1;
    }
}

void tgUndoStack::removeCp()
{
    if (top >= 0 && records[top].isCp())
        popUndoRec();
}

tgUInt8 tgUndoStack::getNumUndoRecsAfterLastCp() const
{
    tgUInt8 count = 0;
    for (tgInt8 i = top; i >= 1 && !records[i].isCp(); --i)
        ++count;
    return count;
}

tgUInt8 tgUndoStack::getNumUndoRecsBeforeLastCp() const
{
    tgInt8 cp = top;
    while (cp >= 1 && !records[cp].isCp())
        --cp;
    if (cp <= 1)
        return 0;
    tgUInt8 count = 0;
    for (tgInt8 i = cp - 1; i >= 1 && !records[i].isCp(); --i)
        ++count;
    return count;
}

tgUInt8 tgUndoStack::getNumUndoCpRecs(int model) const
{
    return model == 0 ? getNumUndoRecsBeforeLastCp() : getNumUndoRecsAfterLastCp();
}

void tgUndoStack::setModifiedBit()
{
    if (top < 0 || !data || !data->getBuffer())
        return;
    bool changed = false;
    for (tgInt8 i = top; i >= 0; --i) {
        const tgUndoRec& rec = records[i];
        if (!rec.isCp()) {
            changed = true;
            continue;
        }
        // A checkpoint whose state block was never written (the data
        // overflowed) has nothing to update.
        if (rec.dataOffset + 4 > data->getSize())
            continue;
        tgUInt4 flags;
        memcpy(&flags, data->getBuffer() + rec.dataOffset, 4);
        if (changed)
            flags |= 0x80000000u;
        else
            flags &= ~0x80000000u;
        memcpy(data->getBuffer() + rec.dataOffset, &flags, 4);
    }
}

const unsigned char* tgUndoStack::readAt(tgUInt8 n, tgUInt8 alignMask)
{
    tgUInt8 at = alignUp(readPos, alignMask);
    if (!data || !data->getBuffer() || at + n > data->getSize() || at + n < at)
        throw tgError(tgcInternalError, "undo data read within the buffer", "tgUndoStack", __LINE__);
    readPos = at + n;
    return data->getBuffer() + at;
}

tgUInt4 tgUndoStack::readUInt4()
{
    tgUInt4 value;
    memcpy(&value, readAt(4, 3), 4);
    return value;
}

tgUInt8 tgUndoStack::readUInt8()
{
    tgUInt8 value;
    memcpy(&value, readAt(8, tgUndoData::ptrSize), 8);
    return value;
}

double tgUndoStack::readDouble()
{
    double value;
    memcpy(&value, readAt(8, tgUndoData::ptrSize), 8);
    return value;
}

const char* tgUndoStack::readString()
{
    tgUInt8 at = alignUp(readPos, 3);
    if (!data || !data->getBuffer() || at >= data->getSize())
        throw tgError(tgcInternalError, "undo data read within the buffer", "tgUndoStack", __LINE__);
    const char* text = reinterpret_cast<const char*>(data->getBuffer() + at);
    tgUInt8 length = strnlen(text, data->getSize() - at);
    readPos = at;
    readAt((length + 4) & ~tgUInt8(3), 3);
    return text;
}

const unsigned char* tgUndoStack::readByteArray(tgUInt4& n)
{
    n = readUInt4();
    return readAt((tgUInt8(n) + 4) & ~tgUInt8(3), 3);
}

void tgUndoStack::readPointArray(tgPointArray& points)
{
    tgUInt4 n = readUInt4();
    const unsigned char* at = readAt(tgUInt8(n) * 8, 3);
    points.setNumElements(n);
    for (tgUInt4 i = 0; i < n; i++) {
        memcpy(&points[i].x, at + tgUInt8(i) * 8, 4);
        memcpy(&points[i].y, at + 4 + tgUInt8(i) * 8, 4);
    }
}

}  // namespace Tesselgrid_4
