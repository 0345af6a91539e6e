// Hash sets over the open-addressing hash table: the elements are the keys.
// A key-sized set compares an element with a key handed over through an
// untyped pointer by comparing it with the key that the pointer designates.
#pragma once

#include "tgHashTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

template <class E, class P>
class tgHashSet : public tgHashTbl<E, P> {
public:
    explicit tgHashSet(tgUInt4 n) : tgHashTbl<E, P>(n) {}
};

template <class E, class P>
class tgKeySizedHashSet : public tgHashSet<E, P> {
public:
    explicit tgKeySizedHashSet(tgUInt4 n) : tgHashSet<E, P>(n) {}

    bool compare(E e, const void* key) const override { return compare(e, *static_cast<const E*>(key)); }
    virtual bool compare(E a, E b) const = 0;

    // The stored element equal to key, or the empty mark (all ones).
    E find(E key) const
    {
        tgUInt4 slot, step;
        this->hash(key, slot, step);
        return this->lookup(slot, step, &key);
    }
};

}  // namespace Tesselgrid_4
