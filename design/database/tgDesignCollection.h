// The open designs of the process selected by the flags of
// tgDesignIterFlagsEnum (any set flag that selects a design includes it),
// or the sub masters of one super master, and their iterator. Designs are
// visited in the order of their database indexes; the selection is applied
// while walking, so designs opened or purged meanwhile are seen as the
// table then stands.
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDesign;
class tgDesignData;

// Selection bits of the collection of open designs.
enum tgDesignIterFlagsEnum : unsigned {
    tgcDesignIterAll = 0x1,
    tgcDesignIterRegular = 0x2,
    tgcDesignIterSubMaster = 0x4,
    tgcDesignIterViaMaster = 0x8,
    tgcDesignIterScratch = 0x10
};

class __attribute__((visibility("default"))) tgDesignCollection {
public:
    // selector: 0 every open design, 1 the sub masters of superMaster (1198
    // when it is no super master), otherwise the selection flags times two.
    tgDesignCollection(tgUInt4 selector, const tgDesign* superMaster);
    tgUInt4 getRawFlags() const { return selector >> 1; }
    tgUInt4 getSelector() const { return selector; }
    tgUInt4 getCount() const;
    bool isEmpty() const;
    bool includes(const tgDesign* design) const;
    // Whether a design is selected.
    bool selects(const tgDesignData* db) const;

private:
    tgUInt4 selector;
    const tgDesignData* superMaster;
};

class __attribute__((visibility("default"))) tgDesignIter {
public:
    explicit tgDesignIter(const tgDesignCollection& c) : collection(c), next(0) {}
    tgUInt4 getRawFlags() const { return collection.getRawFlags(); }
    // The next selected design, null at the end.
    tgDesign* getNext();
    void reset() { next = 0; }

private:
    tgDesignCollection collection;
    tgUInt4 next;
};

}  // namespace Tesselgrid_4
