// Owned growable arrays: an allocated size, a number of elements and an
// element buffer made with array new. Derived arrays may replace how elements
// are copied and compared.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgArrayBase {
public:
    virtual ~tgArrayBase() {}
};

template <class T>
class tgArray : public tgArrayBase {
public:
    // Empty: no storage.
    tgArray() : allocSize(0), numElements(0), elements(nullptr) {}
    // Storage for size elements (value-initialised), none of them in use.
    explicit tgArray(tgUInt4 size)
        : allocSize(size), numElements(0), elements(size ? new T[size]() : nullptr) {}
    // Copies of count elements.
    tgArray(const T* from, tgUInt4 count)
        : allocSize(count), numElements(0), elements(count ? new T[count]() : nullptr)
    {
        copyElements(elements, from, count);
        numElements = count;
    }
    // Storage for exactly the other array's elements.
    tgArray(const tgArray& other)
        : allocSize(other.numElements), numElements(0),
          elements(other.numElements ? new T[other.numElements]() : nullptr)
    {
        copyElements(elements, other.elements, other.numElements);
        numElements = other.numElements;
    }
    ~tgArray() override { delete[] elements; }

    // Copies the elements and the count; the storage is replaced only when it
    // is too small for the other array's elements.
    tgArray& operator=(const tgArray& other)
    {
        if (this == &other) {
            return *this;
        }
        if (allocSize < other.numElements) {
            T* fresh = new T[other.numElements]();
            delete[] elements;
            elements = fresh;
            allocSize = other.numElements;
        }
        numElements = 0;
        copyElements(elements, other.elements, other.numElements);
        numElements = other.numElements;
        return *this;
    }

    // Same number of elements and cmpElements agrees.
    virtual bool operator==(const tgArray& other) const
    {
        return numElements == other.numElements && cmpElements(other.elements, numElements);
    }
    bool operator!=(const tgArray& other) const { return !(*this == other); }

    virtual void copyElements(T* to, const T* from, tgUInt4 count)
    {
        for (tgUInt4 i = 0; i < count; i++) {
            to[i] = from[i];
        }
    }
    // True when each of the first count elements equals the matching one of
    // other (true for count 0).
    virtual bool cmpElements(const T* other, tgUInt4 count) const
    {
        for (tgUInt4 i = 0; i < count; i++) {
            if (!(elements[i] == other[i])) {
                return false;
            }
        }
        return true;
    }

    tgUInt4 getNumElements() const { return numElements; }
    // The count may be set anywhere up to the allocated size (0 empties the
    // array and keeps the storage).
    void setNumElements(tgUInt4 n)
    {
        if (n > allocSize) {
            resize(n);
        }
        numElements = n;
    }
    tgUInt4 getSize() const { return allocSize; }
    bool isEmpty() const { return numElements == 0; }

    T& operator[](tgUInt4 i) { return elements[i]; }
    const T& operator[](tgUInt4 i) const { return elements[i]; }
    T* getElements() { return elements; }
    const T* getElements() const { return elements; }

    // Appends behind the last element; a full array grows by exactly one.
    void append(const T& value)
    {
        if (numElements < allocSize) {
            elements[numElements++] = value;
            return;
        }
        // value may live in the storage being replaced: it is copied into
        // the fresh storage before the old one goes.
        const tgUInt4 n = numElements;
        T* fresh = new T[n + 1]();
        for (tgUInt4 i = 0; i < n; i++) {
            fresh[i] = elements[i];
        }
        fresh[n] = value;
        delete[] elements;
        elements = fresh;
        allocSize = n + 1;
        numElements = n + 1;
    }

    // Removes the element at index, moving the later ones down by one.
    void remove(tgUInt4 index)
    {
        if (index >= numElements) {
            return;
        }
        for (tgUInt4 i = index + 1; i < numElements; i++) {
            elements[i - 1] = elements[i];
        }
        numElements--;
        elements[numElements] = T();
    }

    // Index of the first element equal to value, or 0xFFFFFFFF.
    tgUInt4 find(const T& value) const
    {
        for (tgUInt4 i = 0; i < numElements; i++) {
            if (elements[i] == value) {
                return i;
            }
        }
        return tgNullIndex;
    }

    // Sets the allocated size to size, keeping the elements that fit.
    void resize(tgUInt4 size)
    {
        if (size == allocSize) {
            return;
        }
        T* fresh = size ? new T[size]() : nullptr;
        tgUInt4 keep = numElements < size ? numElements : size;
        for (tgUInt4 i = 0; i < keep; i++) {
            fresh[i] = elements[i];
        }
        delete[] elements;
        elements = fresh;
        allocSize = size;
        numElements = keep;
    }

protected:
    tgUInt4 allocSize;
    tgUInt4 numElements;
    T* elements;
};

}  // namespace Tesselgrid_4
