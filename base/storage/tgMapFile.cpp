#include "tgMapFile.h"

#include <unistd.h>

#include <cstring>

#include "tgException.h"
#include "tgLongMapWindow.h"

namespace Tesselgrid_4 {

namespace {
tgUInt4 pageSize() { return static_cast<tgUInt4>(::sysconf(_SC_PAGESIZE)); }
}  // namespace

const tgUInt4 tgMapFile::alignment = pageSize();
const tgUInt4 tgMapFile::granularity = pageSize();

// ---------------------------------------------------------------- tgMapFile

tgMapFile::tgMapFile(const tgString& path) : tgFile(path) {}

tgMapFile::~tgMapFile() { mapping.mappedSize = 0; }

unsigned char* tgMapFile::map(tgUInt4& size, tgUInt8& offset, void* /*hint*/) {
    const tgUInt8 end = offset + size;
    if (mapping.liveMappings > 0) {
        if (end > mapping.mappedSize) throw tgError(6, (const char*)path);
    } else {
        initMapping(end);
        if (size != 0 && end > mapping.mappedSize) throw tgError(7, (const char*)path);
    }
    tgUInt8 length = size;
    // Region lengths are 32-bit here: the largest page multiple that fits.
    const tgUInt8 maxLength = 0xFFFFFFFFull & ~static_cast<tgUInt8>(granularity - 1);
    unsigned char* region = mapping.mapRegion(*this, length, offset, 1, true, maxLength);
    size = static_cast<tgUInt4>(length);
    return region;
}

void tgMapFile::unmap(unsigned char* region, tgUInt4 size) { mapping.unmapRegion(*this, region, size); }

void tgMapFile::setSize(tgUInt8 size) {
    closeWindows();
    mapping.mappedSize = 0;
    tgFileMapping::truncate(*this, size);
}

void tgMapFile::initMapping(tgUInt8 needed) {
    mapping.mappedSize = getSize();
    if (mapping.mappedSize < needed && (mode == 'w' || mode == 'a')) {
        setSize(needed);
        mapping.mappedSize = needed;
    }
}

tgUInt8 tgMapFile::getMappableSize() const { return mapping.liveMappings > 0 ? mapping.mappedSize : getSize(); }

void tgMapFile::setSwap(int newSwap) {
    swap = newSwap;
    for (tgMapFileWindow* w = firstWindow; w; w = w->getNext()) w->setSwap(newSwap);
}

void tgMapFile::addWindow(tgMapFileWindow* window) {
    window->setNext(firstWindow);
    firstWindow = window;
    window->setSwap(swap);
}

void tgMapFile::removeWindow(tgMapFileWindow* window) {
    if (firstWindow == window) {
        firstWindow = window->getNext();
        window->setNext(nullptr);
        return;
    }
    for (tgMapFileWindow* w = firstWindow; w; w = w->getNext()) {
        if (w->getNext() == window) {
            w->setNext(window->getNext());
            window->setNext(nullptr);
            return;
        }
    }
}

void tgMapFile::closeWindows() {
    for (tgMapFileWindow* w = firstWindow; w; w = w->getNext())
        if (w->getRegion()) w->unmap();
}

// ---------------------------------------------------------------- tgMapWindow

tgMapWindow::~tgMapWindow() = default;

bool tgMapWindow::isMapped(tgUInt4 wanted, tgUInt8 offset, tgUInt4& position) const {
    if (!region || offset < start || offset - start > size || wanted > size - (offset - start)) return false;
    position = static_cast<tgUInt4>(offset - start);
    return true;
}

// ---------------------------------------------------------------- tgMapFileWindow

tgMapFileWindow::tgMapFileWindow(tgMapFile& file) : file(&file) { file.addWindow(this); }

tgMapFileWindow::tgMapFileWindow(unsigned char* bytes, tgUInt4 size, tgUInt8 start, tgMapFile& file)
    : tgMapWindow(bytes, size, start), file(&file) {
    file.addWindow(this);
}

tgMapFileWindow::~tgMapFileWindow() {
    try {
        unmap();
    } catch (const tgException&) {
        // A destructor cannot report; callers that need the error unmap first.
    }
    if (file) file->removeWindow(this);
}

void tgMapFileWindow::unmap() {
    if (!region) return;
    unsigned char* old = region;
    tgUInt4 oldSize = size;
    setRegion(nullptr, 0, 0);
    if (file) file->unmap(old, oldSize);
}

tgUInt4 tgMapFileWindow::map(tgUInt4 wanted, tgUInt8 offset, void* hint) {
    unmap();
    tgUInt4 got = wanted;
    tgUInt8 at = offset;
    unsigned char* r = file->map(got, at, hint);
    setRegion(r, got, at);
    return size;
}

tgUInt4 tgMapFileWindow::move(tgUInt4 wanted, tgUInt8 offset, int force) {
    tgUInt4 position;
    if (!force && isMapped(wanted, offset, position)) return position;
    void* previous = region;
    unmap();
    tgUInt4 got = wanted;
    tgUInt8 at = offset;
    unsigned char* r = file->map(got, at, previous);
    setRegion(r, got, at);
    if (!isMapped(wanted, offset, position)) throw tgError(7, (const char*)file->getPath());
    return position;
}

tgUInt4 tgMapFileWindow::extend(tgUInt4 wanted) {
    if (size < wanted) move(wanted, start, 1);
    return size;
}

void tgMapFileWindow::setMapFile(tgMapFile& newFile) {
    if (region) throw tgError(8);
    if (file) file->removeWindow(this);
    file = &newFile;
    newFile.addWindow(this);
}

void tgMapFileWindow::reset() {
    if (file) file->removeWindow(this);
    file = nullptr;
    setRegion(nullptr, 0, 0);
}

void tgMapFileWindow::writeSwapCheck(tgUInt4& position) {
    tgUInt4 word = tgLongMapWindow::swapTestInt;
    std::memcpy(region + position, &word, 4);
    position += 4;
}

void tgMapFileWindow::readSwapCheck(tgUInt4& position) {
    tgUInt4 word;
    std::memcpy(&word, region + position, 4);
    int newSwap = tgLongMapWindow::checkSwapWord(word, "mapWindow");
    if (file) {
        file->setSwap(newSwap);
    } else {
        setSwap(newSwap);
    }
    position += 4;
}

}  // namespace Tesselgrid_4
