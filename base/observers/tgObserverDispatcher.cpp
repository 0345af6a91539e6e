#include "tgObserverDispatcher.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgSoftwareInfo.h"

namespace Tesselgrid_4 {

namespace {

struct DispatchRegistry {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<tgObserverDispatchPvt::Slot>> slots;
    std::map<std::string, void*> instances;
};

DispatchRegistry& registry()
{
    // Dispatchers live until the process ends; tables of databases closed
    // during exit may still report through them.
    static DispatchRegistry* r = new DispatchRegistry;
    return *r;
}

}  // namespace

tgObserverDispatchPvt::Slot& tgObserverDispatchPvt::getSlot(const char* typeKey)
{
    DispatchRegistry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::unique_ptr<Slot>& s = r.slots[typeKey];
    if (!s)
        s.reset(new Slot);
    return *s;
}

void* tgObserverDispatchPvt::getInstance(const char* classKey, void* (*make)())
{
    DispatchRegistry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    void*& inst = r.instances[classKey];
    if (!inst)
        inst = make();
    return inst;
}

tgObject* tgObserverDispatchPvt::getObject(tgDataTbl* tbl, tgUInt4 index)
{
    return tbl->getObject(index);
}

tgObject* tgObserverDispatchPvt::getObject(tgDataTbl* tbl, tgUInt4 index, tgDomainEnum d)
{
    const tgUInt4 n = tbl->getNumObjectPageTbls();
    tgUInt4 k = 0;
    if (d != tgcNoDomain && n > 1) {
        const tgUInt4 first = static_cast<tgDomainEnum>(tbl->getDomain());
        if (d < first || d - first >= n)
            throw tgError(tgcInternalError, "the table serves the handle's domain", "tgObserverDispatcher.cpp",
                          __LINE__);
        k = d - first;
    }
    if (n == 0 || index >= tbl->getNumUsed() || tbl->isDeletedEntry(index))
        throw tgError(tgcInternalError, "a live entry of a table with handles", "tgObserverDispatcher.cpp",
                      __LINE__);
    return tbl->getObject(index, k);
}

bool tgObserverDispatchPvt::hasConflict(const tgDataTbl* tbl)
{
    const tgDatabase* db = tbl->getDatabase();
    return db && (db->getFlags2() & (tgDatabase::appDefConflictFlag | tgDatabase::notifySuspendedFlag)) != 0;
}

bool tgObserverDispatchPvt::isUnversioned(unsigned revision)
{
    return tgSoftwareInfo::isEarlierThan(revision, 22, 0, 0);
}

void tgObserverDispatchPvt::install(Slot& slot, void* d, void* (*mixed)())
{
    if (!slot.ptr) {
        slot.ptr = d;
        return;
    }
    if (slot.ptr == d)
        return;
    mixedInstall(slot, d, mixed());
}

void tgObserverDispatchPvt::mixedInstall(Slot& slot, void* d, void* mixed)
{
    if (slot.ptr != mixed) {
        slot.dispArray.append(slot.ptr);
        slot.ptr = mixed;
    }
    if (slot.dispArray.find(d) == tgNullIndex)
        slot.dispArray.append(d);
}

}  // namespace Tesselgrid_4
