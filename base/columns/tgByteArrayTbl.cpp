#include "tgByteArrayTbl.h"

#include <cstring>

#include "tgException.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

tgUInt4 tgByteArrayTbl::appendRoom(tgUInt4 entry, tgUInt4 length)
{
    storage.preAppend(length);
    const tgUInt4 at = storage.getUsed();
    offsets.set(entry, at);
    lengths.set(entry, length);
    storage.advance(length);
    return at;
}

void tgByteArrayTbl::set(tgUInt4 entry, tgUInt4 length, const unsigned char* bytes)
{
    if (length == 0) {
        destroy(entry);
        return;
    }
    const tgUInt4 off = offsets.get(entry);
    if (off != tgNullIndex) {
        const tgUInt4 old = lengths.get(entry);
        if (old >= length) {
            std::memmove(storage.getPtr(off), bytes, length);
            storage.addWaste(old - length);
            lengths.set(entry, length);
            return;
        }
        storage.addWaste(old);
    }
    // Bytes taken from the storage's own last page move when that page
    // grows: keep their place as an offset.
    tgUInt4 source = tgNullIndex;
    const unsigned char* last = storage.getPage(storage.getLastPage());
    if (last && bytes >= last && bytes < last + storage.getLastPageSize()) {
        source = (storage.getLastPage() << tgByteTbl::pageShift) + tgUInt4(bytes - last);
    }
    const tgUInt4 at = appendRoom(entry, length);
    std::memmove(storage.getPtr(at), source == tgNullIndex ? bytes : storage.getPtr(source), length);
}

unsigned char* tgByteArrayTbl::alloc(tgUInt4 entry, tgUInt4 length)
{
    if (length == 0) {
        destroy(entry);
        return nullptr;
    }
    const tgUInt4 off = offsets.get(entry);
    if (off != tgNullIndex) {
        const tgUInt4 old = lengths.get(entry);
        if (old >= length) {
            storage.addWaste(old - length);
            lengths.set(entry, length);
            return storage.getPtr(off);
        }
        storage.addWaste(old);
    }
    return storage.getPtr(appendRoom(entry, length));
}

unsigned char* tgByteArrayTbl::realloc(tgUInt4 entry, tgUInt4 length)
{
    if (length == 0) {
        destroy(entry);
        return nullptr;
    }
    const tgUInt4 off = offsets.get(entry);
    if (off == tgNullIndex) {
        return storage.getPtr(appendRoom(entry, length));
    }
    const tgUInt4 old = lengths.get(entry);
    if (old >= length) {
        storage.addWaste(old - length);
        lengths.set(entry, length);
        return storage.getPtr(off);
    }
    storage.addWaste(old);
    const tgUInt4 at = appendRoom(entry, length);
    // The old bytes lie before the new room and stay where they are.
    std::memcpy(storage.getPtr(at), storage.getPtr(off), old);
    return storage.getPtr(at);
}

void tgByteArrayTbl::destroy(tgUInt4 entry)
{
    if (offsets.get(entry) == tgNullIndex) {
        return;
    }
    storage.addWaste(lengths.get(entry));
    offsets.set(entry, tgNullIndex);
    lengths.set(entry, tgNullIndex);
}

void tgByteArrayTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    offsets.set(to, offsets.get(from));
    lengths.set(to, lengths.get(from));
    offsets.set(from, tgNullIndex);
    lengths.set(from, tgNullIndex);
}

void tgByteArrayTbl::resize(tgUInt4 n)
{
    offsets.resize(n);
    lengths.resize(n);
}

bool tgByteArrayTbl::isSpaceAvailable(tgUInt4 n) const
{
    return tgUInt8(storage.getUsed()) + n <= 0xFFFE0000ull;
}

void tgByteArrayTbl::compressData(tgUInt4 count)
{
    if (!storage.isCompressionDue()) {
        return;
    }
    if (count > offsets.getSize()) {
        count = offsets.getSize();
    }
    tgByteTbl& target = storage.startCompression();
    for (tgUInt4 e = 0; e < count; e++) {
        const tgUInt4 off = offsets.get(e);
        if (off == tgNullIndex) {
            continue;
        }
        const tgUInt4 len = lengths.get(e);
        target.preAppend(len);
        std::memcpy(target.getUsedPtr(), storage.getPtr(off), len);
        offsets.set(e, target.getUsed());
        target.advance(len);
    }
    storage.finishCompression();
}

bool tgByteArrayTbl::compressData(const tgArray<int>& keep)
{
    bool moved = false;
    const tgUInt4 n = offsets.getSize();
    tgByteTbl& target = storage.startCompression();
    for (tgUInt4 e = 0; e < n; e++) {
        const tgUInt4 off = offsets.get(e);
        if (off == tgNullIndex) {
            continue;
        }
        // Entries the keep array does not cover keep their bytes.
        if (e < keep.getNumElements() && keep[e] == 0) {
            offsets.set(e, tgNullIndex);
            lengths.set(e, tgNullIndex);
            continue;
        }
        const tgUInt4 len = lengths.get(e);
        target.preAppend(len);
        std::memcpy(target.getUsedPtr(), storage.getPtr(off), len);
        if (target.getUsed() != off) {
            moved = true;
        }
        offsets.set(e, target.getUsed());
        target.advance(len);
    }
    storage.finishCompression();
    return moved;
}

void tgByteArrayTbl::write(tgLongMapMemoryLoc& loc, tgUInt4 count)
{
    if (count == 0) {
        return;
    }
    if (count > offsets.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    offsets.write(loc, count);
    lengths.write(loc, count);
    storage.write(loc);
}

void tgByteArrayTbl::read(tgLongMapMemoryLoc& loc, tgUInt4 count)
{
    if (count == 0) {
        return;
    }
    if (count > offsets.getSize()) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    offsets.read(loc, count);
    lengths.read(loc, count);
    storage.read(loc);
    // Every entry must name bytes the storage holds, in one block: bytes
    // within one storage page need no more than the bounds, bytes that
    // cross pages ask the storage.
    const tgUInt8 used = storage.getUsed();
    const bool valid = allEntries(count, [&](tgUInt4 off, tgUInt4 len) {
        if (off == tgNullIndex || len == tgNullIndex) {
            return off == len;
        }
        return tgUInt8(off) + len <= used &&
               (len <= 1 || (off >> tgByteTbl::pageShift) == ((off + len - 1) >> tgByteTbl::pageShift) ||
                storage.isContiguous(off, len));
    });
    if (!valid) {
        throw tgError(tgcCorruptedBaseTbl);
    }
}

template <class F>
bool tgByteArrayTbl::allEntries(tgUInt4 count, F&& test) const
{
    // The offsets and lengths are decoded a run at a time.
    tgUInt4 off[256], len[256];
    for (tgUInt4 e = 0; e < count; e += 256) {
        const tgUInt4 n = count - e < 256 ? count - e : 256;
        offsets.get(e, n, off);
        lengths.get(e, n, len);
        for (tgUInt4 k = 0; k < n; k++) {
            if (!test(off[k], len[k])) {
                return false;
            }
        }
    }
    return true;
}

bool tgByteArrayTbl::allEndInNul(tgUInt4 count) const
{
    return allEntries(count, [&](tgUInt4 off, tgUInt4 len) {
        return off == tgNullIndex || (len != 0 && storage.getPtr(off)[len - 1] == 0);
    });
}

tgUInt8 tgByteArrayTbl::calcDiskSize(tgUInt4 count) const
{
    if (count == 0) {
        return 0;
    }
    return offsets.calcDiskSize(count) + lengths.calcDiskSize(count) + storage.calcDiskSize();
}

tgUInt8 tgByteArrayTbl::calcVMSize() const
{
    return offsets.calcVMSize() + lengths.calcVMSize() + storage.calcVMSize();
}

}  // namespace Tesselgrid_4
