#include "tgFlagsMemTbl.h"

#include "tgDiskTOC.h"

namespace Tesselgrid_4 {

template <class T>
tgFlagsMemTbl<T>::tgFlagsMemTbl() : fieldCapacity(0), fieldCount(0)
{
}

template <class T>
tgUInt8 tgFlagsMemTbl<T>::calcVMSize() const
{
    return tgVarMemBaseTbl<T>::calcVMSize() + keys.calcVMSize() + shifts.calcVMSize() + widths.calcVMSize() +
           onDisk.calcVMSize();
}

template <class T>
void tgFlagsMemTbl<T>::defineFlags(tgUInt8 key, tgUInt4 shift, tgUInt4 width)
{
    if (fieldCount == fieldCapacity) {
        fieldCapacity += capacityStep;
        keys.resize(fieldCapacity);
        shifts.resize(fieldCapacity);
        widths.resize(fieldCapacity);
        onDisk.resize(fieldCapacity);
    }
    keys.set(fieldCount, key);
    shifts[fieldCount] = static_cast<tgUInt1>(shift);
    widths[fieldCount] = static_cast<tgUInt1>(width);
    onDisk[fieldCount] = 0;
    fieldCount++;
}

template <class T>
tgUInt4 tgFlagsMemTbl<T>::findField(tgUInt8 key) const
{
    for (tgUInt4 f = 0; f < fieldCount; f++) {
        if (keys.get(f) == key) {
            return f;
        }
    }
    return tgNullIndex;
}

template <class T>
tgUInt4 tgFlagsMemTbl<T>::getField(tgUInt4 i, tgUInt4 f) const
{
    const tgUInt4 mask = (1u << widths[f]) - 1;
    return (tgUInt4(this->values[i]) >> shifts[f]) & mask;
}

template <class T>
void tgFlagsMemTbl<T>::setField(tgUInt4 i, tgUInt4 f, tgUInt4 value)
{
    const tgUInt4 mask = ((1u << widths[f]) - 1) << shifts[f];
    const tgUInt4 w = (tgUInt4(this->values[i]) & ~mask) | ((value << shifts[f]) & mask);
    this->values[i] = static_cast<T>(w);
}

template <class T>
void tgFlagsMemTbl<T>::markOnDisk(int on)
{
    for (tgUInt4 f = 0; f < fieldCount; f++) {
        onDisk[f] = on ? 1 : 0;
    }
}

template <class T>
void tgFlagsMemTbl<T>::writeTOC(tgDiskTOC& toc, tgUInt4 array) const
{
    for (tgUInt4 f = 0; f < fieldCount; f++) {
        const tgUInt8 key = keys.get(f);
        toc.startData(key, tgUInt8(array) * 16 + shifts[f]);
        toc.setSize(toc.getCount() - 1, widths[f] - 1u);
    }
}

template <class T>
tgUInt4 tgFlagsMemTbl<T>::verifyData(const tgDiskTOC& toc, tgUInt4 numArrays, const tgUInt4* sizes)
{
    if (fieldCount == 0) {
        return tgNullIndex;
    }
    tgUInt4 array = tgNullIndex;
    bool ok = true;
    for (tgUInt4 f = 0; f < fieldCount; f++) {
        const tgUInt4 pos = toc.find(keys.get(f));
        if (pos == tgNullIndex || tgFlagsOffsetAbsent(toc.getOffset(pos))) {
            onDisk[f] = 0;
            continue;
        }
        onDisk[f] = 1;
        const tgUInt8 off = toc.getOffset(pos);
        const tgUInt8 a = off / 16;
        if (array != tgNullIndex && a != array) {
            ok = false;
        }
        if (a >= numArrays) {
            ok = false;
        } else if (array == tgNullIndex) {
            array = tgUInt4(a);
        }
        if (off % 16 != shifts[f] || toc.getSize(pos) + 1 != widths[f]) {
            ok = false;
        }
    }
    if (!ok || array == tgNullIndex || sizes[array] != sizeof(T)) {
        return tgNullIndex;
    }
    return array;
}

template <class T>
void tgFlagsMemTbl<T>::readFlags(const tgDiskTOC& toc, tgUInt4 numArrays,
                                 tgGenericBaseArray<unsigned int>* const* arrays, const tgUInt4* sizes,
                                 tgUInt4 count)
{
    // A word of T bits holds at most 2 x its bits of fields with room to
    // spare; more fields than that cannot be laid out without overlap.
    const tgUInt4 maxFields = 16 * sizeof(T);
    const tgUInt4 b = numArrays < maxStoredArrays ? numArrays : maxStoredArrays;
    tgUInt4 srcArray[maxFields];
    tgUInt4 srcBit[maxFields];
    tgUInt4 srcMask[maxFields];
    const tgUInt4 n = fieldCount < maxFields ? fieldCount : maxFields;
    for (tgUInt4 f = 0; f < fieldCount; f++) {
        const tgUInt4 pos = toc.find(keys.get(f));
        const bool present = pos != tgNullIndex && !tgFlagsOffsetAbsent(toc.getOffset(pos));
        onDisk[f] = present ? 1 : 0;
        if (f >= n) {
            continue;
        }
        srcArray[f] = tgNullIndex;
        if (!present) {
            continue;
        }
        const tgUInt8 off = toc.getOffset(pos);
        const tgUInt8 a = off / 16;
        // A stored array that is not 8 or 16 bits wide cannot be a source.
        if (a >= b || !arrays[a] || (sizes[a] != 1 && sizes[a] != 2)) {
            continue;
        }
        srcArray[f] = tgUInt4(a);
        srcBit[f] = tgUInt4(off % 16);
        const tgUInt8 w = toc.getSize(pos) + 1;
        srcMask[f] = w >= 16 ? 0xFFFFu : (1u << w) - 1;
        // A field the reader keeps narrower than the file gets only its low bits.
        srcMask[f] &= (1u << widths[f]) - 1;
    }
    for (tgUInt4 o = 0; o < count; o++) {
        tgUInt4 word = 0;
        for (tgUInt4 f = 0; f < n; f++) {
            if (srcArray[f] == tgNullIndex) {
                continue;
            }
            const tgUInt4 src = tgFlagsStoredWord(*arrays[srcArray[f]], o);
            word |= ((src >> srcBit[f]) & srcMask[f]) << shifts[f];
        }
        this->values[o] = static_cast<T>(word);
    }
}

template class tgFlagsMemTbl<unsigned char>;
template class tgFlagsMemTbl<unsigned short>;

}  // namespace Tesselgrid_4
