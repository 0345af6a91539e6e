#include "tgLongMapStorage.h"

#include "tgLongMapWindow.h"

namespace Tesselgrid_4 {

tgLongMapStorage::~tgLongMapStorage() = default;

tgUInt8 tgLongMapStorage::getReadableSize(tgFileOffset offset) const {
    const tgUInt8 full = getFullSize();
    return offset < full ? full - offset : 0;
}

void tgLongMapStorage::setSwap(int newSwap) {
    swap = newSwap;
    for (tgLongMapWindow* w = firstWindow; w; w = w->getNext()) w->setSwap(newSwap);
}

void tgLongMapStorage::addWindow(tgLongMapWindow* window) {
    window->setNext(firstWindow);
    firstWindow = window;
    window->setSwap(swap);
}

void tgLongMapStorage::removeWindow(tgLongMapWindow* window) {
    if (firstWindow == window) {
        firstWindow = window->getNext();
        window->setNext(nullptr);
        return;
    }
    for (tgLongMapWindow* w = firstWindow; w; w = w->getNext()) {
        if (w->getNext() == window) {
            w->setNext(window->getNext());
            window->setNext(nullptr);
            return;
        }
    }
}

void tgLongMapStorage::closeWindows() {
    for (tgLongMapWindow* w = firstWindow; w; w = w->getNext())
        if (w->getRegion()) w->unmap();
}

}  // namespace Tesselgrid_4
