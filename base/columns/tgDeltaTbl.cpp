#include "tgDeltaTbl.h"

#include <algorithm>

#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

namespace {

// The delta parameters of a cell width: the overflow capacity n, the number
// of delta codes D and the bias B. Width 4 keeps plain values.
struct tgDeltaParams {
    explicit tgDeltaParams(unsigned int width)
    {
        if (width >= 4) {
            return;
        }
        const unsigned int m = tgGenericIndexTbl<unsigned int>::maxValues[width];
        if (m < 10) {
            return;
        }
        capacity = m / 10;
        range = m - capacity;
        bias = range / 2;
    }
    unsigned int capacity = 0;
    unsigned int range = 0;
    unsigned int bias = 0;
};

}  // namespace

tgDeltaTbl::tgDeltaTbl() : deltaMode(0), overflow(), deltaRange(0), deltaBias(0) {}

tgDeltaTbl::~tgDeltaTbl() {}

void tgDeltaTbl::set(unsigned int index, unsigned int value)
{
    if (width == 0) {
        setWidth(1, tgNullIndex);
    }
    if (deltaMode && value != tgNullIndex) {
        for (;;) {
            const int d = static_cast<int>(value - index + deltaBias);
            if (d >= 0 && static_cast<unsigned int>(d) < deltaRange) {
                tgGenericIndexTbl<unsigned int>::set(index, static_cast<unsigned int>(d));
                return;
            }
            if (overflow.getNumElements() < overflow.getSize()) {
                tgGenericIndexTbl<unsigned int>::set(index, deltaRange + overflow.getNumElements());
                overflow.append(value);
                return;
            }
            setWidth(2 * width, tgNullIndex);
            if (!deltaMode) {
                break;
            }
        }
    }
    tgGenericIndexTbl<unsigned int>::set(index, value);
}

void tgDeltaTbl::setWidth(unsigned int newWidth, unsigned int count)
{
    const tgDeltaParams p(newWidth);
    const unsigned int oldWidth = width;
    tgArray<unsigned int> fresh(p.capacity);

    tgGenericIndexTbl<unsigned int>::setWidth(newWidth);
    if (oldWidth != 0) {
        if (count == tgNullIndex) {
            count = getSize();
        }
        for (unsigned int i = 0; i < count; i++) {
            const unsigned int v = getValue(i);  // old parameters still in force
            unsigned int code = v;
            if (newWidth != 4 && v != tgNullIndex) {
                const int d = static_cast<int>(v - i + p.bias);
                if (d >= 0 && static_cast<unsigned int>(d) < p.range) {
                    code = static_cast<unsigned int>(d);
                } else {
                    code = p.range + fresh.getNumElements();
                    fresh.append(v);
                }
            }
            setCell(i, code);
        }
    }
    deltaMode = newWidth != 4;
    deltaRange = p.range;
    deltaBias = p.bias;
    overflow = fresh;
    overflow.resize(std::max(p.capacity, fresh.getNumElements()));
}

void tgDeltaTbl::write(tgLongMapMemoryLoc& loc, unsigned int count)
{
    tgGenericIndexTbl<unsigned int> plain;
    plain.resize(count);
    for (unsigned int i = 0; i < count; i++) {
        plain.set(i, getValue(i));
    }
    plain.write(loc, count);
}

void tgDeltaTbl::read(tgLongMapMemoryLoc& loc, unsigned int count)
{
    tgGenericIndexTbl<unsigned int> plain;
    plain.resize(count);
    plain.read(loc, count);
    if (getSize() < count) {
        resize(count);
    }
    // Start again from width 1 with every cell none.
    tgGenericIndexTbl<unsigned int>::setWidth(0);
    setWidth(1, tgNullIndex);
    for (unsigned int i = 0; i < count; i++) {
        set(i, plain.get(i));
    }
}

tgUInt8 tgDeltaTbl::calcVMSize() const
{
    return tgGenericIndexTbl<unsigned int>::calcVMSize() + 4 * tgUInt8(overflow.getSize()) + 40;
}

}  // namespace Tesselgrid_4
