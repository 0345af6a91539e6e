// Memory the libraries hold in process-wide variables (registries, caches)
// rather than in databases: each holder registers an object of this kind for
// as long as it lives, and the session's memory figure adds them all up.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgStaticVarMemoryBase {
public:
    // Links itself into the list of holders / unlinks itself.
    tgStaticVarMemoryBase();
    virtual ~tgStaticVarMemoryBase();
    tgStaticVarMemoryBase(const tgStaticVarMemoryBase&) = delete;
    tgStaticVarMemoryBase& operator=(const tgStaticVarMemoryBase&) = delete;

    // The bytes this holder keeps.
    virtual tgUInt8 calcVMSize() const = 0;

    // The bytes of every registered holder.
    static tgUInt8 calcTotalVMSize();

private:
    static tgStaticVarMemoryBase* first;
    tgStaticVarMemoryBase* next;
};

}  // namespace Tesselgrid_4

