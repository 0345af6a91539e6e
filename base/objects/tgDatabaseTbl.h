// The one-entry table whose entry 0 is the database object itself, so that
// properties, groups and application data attach to a database like to any
// other object. It is never written: it is rebuilt with the database.
#pragma once

#include "tgDataTbl.h"

namespace Tesselgrid_4 {

class tgDatabaseTbl : public tgDataTbl {
public:
    tgDatabaseTbl(tgDatabase* db, tgType type, tgUInt4 slot);
    ~tgDatabaseTbl() override;

    // Entry 0 again, with its slot byte where a page table exists.
    void create();
    void clear() override;
    void destroy(tgUInt4 i) override { free(i); }

    tgUInt4 getDataType() const override { return slot; }
    bool isPersistent() const override { return false; }
    bool allowProp() const override { return true; }
    bool allowConstraint() const override;
    void read(const tgLongMapMemoryLoc&) override {}
    void write(tgLongMapMemoryLoc&) override {}
    tgUInt4 getNewSize(tgUInt4 n) const override { return n; }
    tgUInt4 getCollCount(const tgBaseCollection& c) const override;
    bool isCollEmpty(const tgBaseCollection& c) const override;
    bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const override;
    void getIterFirst(tgBaseIter& it) const override;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;
    using tgDataTbl::initObjectPageTbl;

    void setSlot(tgUInt4 s) { slot = s; }

private:
    tgUInt4 slot;
};

}  // namespace Tesselgrid_4
