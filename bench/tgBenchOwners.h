// The objects the benchmarks hang properties, groups and values on: a kind
// in the block domain and a table of such objects in the block domain only,
// whose entries carry nothing but their free-list column (the owners of the
// test kinds, tgTestTables.h).
#pragma once

#include "tgTestTables.h"

namespace tgBench {

using namespace Tesselgrid_4;

// The behaviour of objects of object type Type.
template <tgUInt4 Type>
class OwnerV : public tgTest::ItemV {
public:
    OwnerV() : ItemV(Type, tgcBlockDomain) {}
};

// Objects of object type type in slot slot of db; id is the table's
// identifier in files.
class OwnerTbl : public tgTest::OwnerTbl {
public:
    OwnerTbl(tgDatabase* db, tgUInt4 slot, tgUInt8 id, tgUInt4 type) : tgTest::OwnerTbl(db, slot, id, type, 1) {}
    // A new owner's object.
    tgObject* create() { return getObject(tgTest::OwnerTbl::create(), 0); }
};

}  // namespace tgBench
