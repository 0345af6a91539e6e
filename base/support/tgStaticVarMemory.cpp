#include "tgStaticVarMemory.h"

#include <mutex>

namespace Tesselgrid_4 {

namespace {

// Holders come and go with libraries and their static objects.
std::mutex listLock;

}  // namespace

tgStaticVarMemoryBase* tgStaticVarMemoryBase::first = nullptr;

tgStaticVarMemoryBase::tgStaticVarMemoryBase()
{
    std::lock_guard<std::mutex> guard(listLock);
    next = first;
    first = this;
}

tgStaticVarMemoryBase::~tgStaticVarMemoryBase()
{
    std::lock_guard<std::mutex> guard(listLock);
    for (tgStaticVarMemoryBase** p = &first; *p; p = &(*p)->next) {
        if (*p == this) {
            *p = next;
            break;
        }
    }
}

tgUInt8 tgStaticVarMemoryBase::calcTotalVMSize()
{
    std::lock_guard<std::mutex> guard(listLock);
    tgUInt8 n = 0;
    for (const tgStaticVarMemoryBase* m = first; m; m = m->next)
        n += m->calcVMSize();
    return n;
}

}  // namespace Tesselgrid_4
