// What the list of pcell-file observers holds, and the notifications that
// the pcell file code sends.
#pragma once

#include "tgDMObserverBase.h"
#include "tgPcellObserver.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgPcellFileObserverPvt : public tgDMListObserver<tgPcellFileObserverPvt> {
public:
    tgPcellFileObserverPvt(tgUInt4 priority, int enabled, tgPcellFileObserver* owner)
        : tgDMListObserver(priority, enabled), owner(owner)
    {
    }

    void onRead(tgDesign* d, PcellFile* f, unsigned long long offset) { owner->onRead(d, f, offset); }
    void onPreAppend(tgDesign* d, PcellFile* f) { owner->onPreAppend(d, f); }
    void onPostAppend(tgDesign* d, PcellFile* f) { owner->onPostAppend(d, f); }

    static void notifyReadObservers(tgDesign* design, PcellFile* file, unsigned long long offset);
    static void notifyPreAppendObservers(tgDesign* design, PcellFile* file);
    static void notifyPostAppendObservers(tgDesign* design, PcellFile* file);

private:
    tgPcellFileObserver* owner;
};

}  // namespace Tesselgrid_4
