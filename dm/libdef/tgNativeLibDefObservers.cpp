#include "tgNativeLibDefObservers.h"

#include "IException.h"
#include "tgDMError.h"
#include "tgNativeLibDefListTbl.h"

namespace tgNativeLibDefPI {

namespace {

const char* const observerName = "tgNativeLibDefListMemObserver";

template <class F>
void guarded(F f)
{
    try {
        f();
    } catch (const tgCommon::IException& e) {
        throw Tesselgrid_4::tgDMError(Tesselgrid_4::tgcLibDefPlugInException, observerName,
                                      static_cast<int>(e.getMsgId()), e.getMsg() ? e.getMsg() : "");
    }
}

}  // namespace

tgNativeLibDefListMemObserver::tgNativeLibDefListMemObserver(tgNativeLibDefListTbl& table,
                                                             Tesselgrid_4::tgUInt4 priority, int enabled)
    : tgVersionedObserver(priority, enabled), table(table)
{
}

void tgNativeLibDefListMemObserver::onPostCreate(Tesselgrid_4::tgLibDefListMem* mem)
{
    guarded([&] { table.addListMem(mem); });
}

void tgNativeLibDefListMemObserver::onPreDestroy(Tesselgrid_4::tgLibDefListMem* mem)
{
    guarded([&] { table.removeListMem(mem); });
}

void tgNativeLibDefListMemObserver::onPostModify(Tesselgrid_4::tgLibDefListMem* mem,
                                                 Tesselgrid_4::tgLibDefListMemModTypeEnum kind)
{
    guarded([&] { table.modify(mem, kind); });
}

tgNativeLibDefListObserver::tgNativeLibDefListObserver(tgNativeLibDefListTbl& table, Tesselgrid_4::tgUInt4 priority,
                                                       int enabled)
    : tgVersionedObserver(priority, enabled), table(table)
{
}

void tgNativeLibDefListObserver::onPreDestroy(Tesselgrid_4::tgLibDefList* list)
{
    guarded([&] { table.removeList(list); });
}

}  // namespace tgNativeLibDefPI
