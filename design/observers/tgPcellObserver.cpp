#include "tgPcellObserver.h"

#include "tgPcellFileObserverPvt.h"

namespace Tesselgrid_4 {

void tgPcellObserver::notifyErrorObservers(tgDesign* design, const tgString& message, tgPcellErrorTypeEnum type)
{
    tgNotifyObservers<tgPcellObserver>(first(), tgObserverObject(design), true, "onError",
                                       [&](tgPcellObserver* o) { o->onError(design, message, type); });
}

void tgPcellObserver::notifyPreEvalObservers(tgDesign* design, tgPcellDef* def)
{
    tgNotifyObservers<tgPcellObserver>(first(), tgObserverObject(design), true, "onPreEval",
                                       [&](tgPcellObserver* o) { o->onPreEval(design, def); });
}

void tgPcellObserver::notifyPostEvalObservers(tgDesign* design, tgPcellDef* def)
{
    tgNotifyObservers<tgPcellObserver>(first(), tgObserverObject(design), true, "onPostEval",
                                       [&](tgPcellObserver* o) { o->onPostEval(design, def); });
}

tgPcellFileObserver::tgPcellFileObserver(tgUInt4 priority, int enabled)
    : pvt(new tgPcellFileObserverPvt(priority, enabled, this))
{
}

tgPcellFileObserver::~tgPcellFileObserver() { delete pvt; }

int tgPcellFileObserver::isEnabled() const { return pvt->isEnabled(); }
void tgPcellFileObserver::enable(int on) { pvt->enable(on); }
tgUInt4 tgPcellFileObserver::getPriority() const { return pvt->getPriority(); }

void tgPcellFileObserverPvt::notifyReadObservers(tgDesign* design, PcellFile* file, unsigned long long offset)
{
    tgNotifyObservers<tgPcellFileObserverPvt>(first(), tgObserverObject(design), true, "onRead",
                                              [&](tgPcellFileObserverPvt* o) { o->onRead(design, file, offset); });
}

void tgPcellFileObserverPvt::notifyPreAppendObservers(tgDesign* design, PcellFile* file)
{
    tgNotifyObservers<tgPcellFileObserverPvt>(first(), tgObserverObject(design), true, "onPreAppend",
                                              [&](tgPcellFileObserverPvt* o) { o->onPreAppend(design, file); });
}

void tgPcellFileObserverPvt::notifyPostAppendObservers(tgDesign* design, PcellFile* file)
{
    tgNotifyObservers<tgPcellFileObserverPvt>(first(), tgObserverObject(design), true, "onPostAppend",
                                              [&](tgPcellFileObserverPvt* o) { o->onPostAppend(design, file); });
}

}  // namespace Tesselgrid_4
