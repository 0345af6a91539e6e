// A set of values kept sorted ascending (duplicates allowed), and the array
// of object types that definitions take and return.
#pragma once

#include "tgArray.h"
#include "tgType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

template <class T>
class tgSubset : public tgArray<T> {
public:
    // Inserts value behind every element that is not greater than it.
    void add(const T& value)
    {
        tgUInt4 at = this->getNumElements();
        while (at > 0 && value < (*this)[at - 1])
            at--;
        this->append(value);
        for (tgUInt4 i = this->getNumElements() - 1; i > at; i--)
            (*this)[i] = (*this)[i - 1];
        (*this)[at] = value;
    }
};

// Managed types order as unsigned 32-bit words, abstract types last.
class tgManagedTypeArray : public tgSubset<tgManagedType> {};

}  // namespace Tesselgrid_4
