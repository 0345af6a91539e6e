// Collections and iterators: small values that describe a walk over the
// objects of one data table (every live entry, in the table's own domain or
// a given one) or a walk the owning table defines itself through its
// collection operations. A collection over a table that does not exist is
// empty. They own nothing and must not outlive their database.
#pragma once

#include <cstdint>

#include "tgDomain.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDataTbl;
class tgObject;

enum tgCollTypeEnum {
    tgcTblCollType = 0,
    tgcDomainTblCollType = 1,
    tgcOwnerCollType = 3,
    tgcEmptyCollType = 7
};

class tgBaseCollection {
public:
    // Every live entry of the table in slot of the owner's database (kind 0).
    tgBaseCollection(const tgObject* owner, tgUInt4 slot);
    // The same walked in domain (kind 1).
    tgBaseCollection(const tgObject* owner, tgUInt4 slot, tgDomain domain);
    // A walk defined by the owner's table (kind 3 in practice). Base error
    // 168 for a dead or foreign owner or second object.
    tgBaseCollection(const tgObject* owner, tgUInt4 slot, tgDomain domain, tgCollTypeEnum kind, tgUInt4 flags,
                     tgUInt4 extra, const tgObject* second);

    tgUInt4 getCount() const;
    bool isEmpty() const;
    // Kinds 0 and 1: the object is a live entry of the table.
    bool includes(const tgObject* obj) const;

    tgDataTbl* getTbl() const { return tbl; }
    tgDataTbl* getSecondTbl() const { return secondTbl; }
    tgCollTypeEnum getKind() const { return kind; }
    tgDomain getOwnerDomain() const { return ownerDomain; }
    tgUInt4 getOwnerDataType() const { return ownerDataType; }
    tgUInt4 getOwnerIndex() const { return ownerIndex; }
    tgDomain getDomain() const { return domain; }
    tgUInt4 getSlot() const { return slot; }
    tgUInt4 getSecondIndex() const { return secondIndex; }
    tgUInt4 getExtra() const { return extra; }
    tgUInt4 getFlags() const { return flags; }

    // Base error 168 unless h holds a live object of a type from 1 to 286.
    static void checkHandle(const tgObject* h);

private:
    void initTbl(const tgObject* owner, tgUInt4 slot, tgCollTypeEnum k, tgDomain d);

    tgDataTbl* tbl;
    tgDataTbl* secondTbl;
    tgCollTypeEnum kind;
    tgDomain ownerDomain;
    tgUInt4 ownerDataType;
    tgUInt4 ownerIndex;
    tgDomain domain;
    tgUInt4 slot;
    tgUInt4 secondIndex;
    tgUInt4 extra;
    tgUInt4 flags;
};

class tgBaseIter {
public:
    explicit tgBaseIter(const tgBaseCollection& c);

    // The next object, null at the end (and from then on). A walk over a
    // table's entries steps through one object page at a time in line
    // (the flag word read as the table holds it now, so that entries
    // deleted or made during the walk are seen); the rest is advance().
    tgObject* getNext()
    {
        tgUInt4 i = position + 1;
        // Within the run, the used entries and the page of flag words of i.
        tgUInt4 end = runEnd < *used ? runEnd : *used;
        end = end < ((i | 0x3FF) + 1) ? end : (i | 0x3FF) + 1;
        if (i < end) {
            const tgUInt2* words = reinterpret_cast<const tgUInt2*>((*flagPages)[i >> 10]);
            while (i < end && (words[i & 0x3FF] & 0x8000))
                i++;
            if (i < end) {
                position = i;
                return reinterpret_cast<tgObject*>(runBase + i);
            }
            position = i - 1;
        }
        return advance();
    }
    void reset();

    // For tables that define their own walks.
    tgUInt4 getPosition() const { return position; }
    void setPosition(tgUInt4 p) { position = p; }
    tgUInt4 getCursor() const { return cursor; }
    void setCursor(tgUInt4 c) { cursor = c; }
    tgDataTbl* getCollTbl() const { return collTbl; }
    tgDataTbl* getCurrentTbl() const { return currentTbl; }
    void setCurrentTbl(tgDataTbl* t) { currentTbl = t; }
    tgDataTbl* getSecondTbl() const { return secondTbl; }
    tgCollTypeEnum getKind() const { return kind; }
    tgDomain getDomain() const { return domain; }
    tgUInt4 getSlot() const { return slot; }
    tgDomain getOwnerDomain() const { return ownerDomain; }
    tgUInt4 getOwnerDataType() const { return ownerDataType; }
    tgUInt4 getOwnerIndex() const { return ownerIndex; }
    tgUInt4 getSecondIndex() const { return secondIndex; }
    tgUInt4 getExtra() const { return extra; }
    tgUInt4 getFlags() const { return flags; }

private:
    tgObject* handleOf(tgDataTbl* t, tgUInt4 i) const;
    // The next object the long way; for a table walk it then opens the run
    // of the returned entry's object page.
    tgObject* advance();

    // The run: entries below runEnd share one object page, the handle of
    // entry i being runBase + i; used points at the table's used-entry
    // count and flagPages at the page table of its flag words.
    const tgUInt4* used;
    unsigned char* const* const* flagPages;
    uintptr_t runBase;
    tgUInt4 runEnd;

    tgDataTbl* collTbl;
    tgDataTbl* currentTbl;
    tgDataTbl* secondTbl;
    tgCollTypeEnum kind;
    tgDomain domain;
    tgUInt4 slot;
    tgDomain ownerDomain;
    tgUInt4 ownerDataType;
    tgUInt4 ownerIndex;
    tgUInt4 secondIndex;
    tgUInt4 extra;
    tgUInt4 flags;
    tgUInt4 position;
    tgUInt4 cursor;
};

// The typed collections and iterators of the interface.
template <class T, class O>
class tgCollection : public tgBaseCollection {
public:
    using tgBaseCollection::tgBaseCollection;
    bool includes(const T* obj) const { return tgBaseCollection::includes(obj); }
};

template <class T>
class tgIter : public tgBaseIter {
public:
    template <class O>
    explicit tgIter(const tgCollection<T, O>& c) : tgBaseIter(c)
    {
    }
    T* getNext() { return static_cast<T*>(tgBaseIter::getNext()); }
};

}  // namespace Tesselgrid_4
