// The process-wide index of open libraries by name: database indexes in an
// open-addressing table of 16 slots at first, growing fourfold when more
// than half its slots are used or deleted. Dropped when the session
// minimises static memory and rebuilt from the database table on the next
// look-up.
#pragma once
#include "tgHashTbl.h"
#include "tgSessionObserverPvt.h"

namespace Tesselgrid_4 {

class tgScalarName;

class __attribute__((visibility("default"))) tgLibHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    static constexpr tgUInt4 initialSize = 16;

    tgLibHashTbl() : tgHashTbl(initialSize) {}
    ~tgLibHashTbl() override;

    // 4 bytes a slot and 32.
    tgUInt8 calcVMSize() const override { return tgUInt8(getSize()) * 4 + 32; }
    void hash(tgUInt4 index, tgUInt4& slot, tgUInt4& step) const override;
    // The database at index is a library database named like the key (a
    // tgScalarName).
    bool compare(tgUInt4 index, const void* key) const override;

    void hash(const tgScalarName& name, tgUInt4& slot, tgUInt4& step) const;
    // The database index of the open library of that name, or 0xFFFFFFFF.
    tgUInt4 find(const tgScalarName& name) const;
};

// Drops the name index when the session minimises static memory.
class __attribute__((visibility("default"))) tgLibSessionObserverPvt : public tgSessionObserverPvt {
public:
    tgLibSessionObserverPvt() : tgSessionObserverPvt(0xFFFFFFFFu, 1) {}
    ~tgLibSessionObserverPvt() override;
    void onMinimizeStaticVM() override;
};

// The static memory of library management: the library name index and the
// index of open library-management data, when they exist.
class __attribute__((visibility("default"))) tgDMStaticVarMemory {
public:
    static tgUInt8 calcVMSize();
};

}  // namespace Tesselgrid_4
