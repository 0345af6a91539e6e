// The objects the benchmarks hang properties, groups and values on: a kind
// in the block domain and a table of such objects whose entries carry
// nothing but their free-list column.
#pragma once

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgIndexMemTbl.h"
#include "tgObject.h"

namespace tgBench {

using namespace Tesselgrid_4;

// The behaviour of objects of object type Type.
template <tgUInt4 Type>
class OwnerV : public tgObjectV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(Type)); }
    tgDomain getDomain(const tgObject*) const override { return tgDomain(tgcBlockDomain); }
};

// Objects of object type type in slot slot of db; id is the table's
// identifier in files.
class OwnerTbl : public tgDataTbl {
public:
    OwnerTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id, tgUInt4 type)
        : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(type)), id, &freeList, 1, tgDomain(tgcBlockDomain), 1,
                    0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
    }
    tgObject* create()
    {
        const tgUInt4 i = alloc();
        setSlotBytes(i, 1);
        postCreate(i, 1);
        return getObject(i, 0);
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        free(i);
    }
    tgIndexMemTbl freeList;
};

}  // namespace tgBench
