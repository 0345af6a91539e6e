#include "tgStdViaGenObserver.h"

namespace Tesselgrid_4 {

void tgStdViaGenObserver::notifyPreGenObservers(tgDesign* design, tgStdViaDef* viaDef)
{
    tgNotifyObservers<tgStdViaGenObserver>(first(), tgObserverObject(design), true, "onPreGen",
                                           [&](tgStdViaGenObserver* o) { o->onPreGen(design, viaDef); });
}

void tgStdViaGenObserver::notifyPostGenObservers(tgDesign* design, tgStdViaDef* viaDef)
{
    tgNotifyObservers<tgStdViaGenObserver>(first(), tgObserverObject(design), true, "onPostGen",
                                           [&](tgStdViaGenObserver* o) { o->onPostGen(design, viaDef); });
}

}  // namespace Tesselgrid_4
