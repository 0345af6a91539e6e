// The abstract byte space under mapped windows: a mapped file, a buffered
// read file or an in-memory buffer hands out regions of itself on request,
// knows the byte order of its data and keeps the list of windows open on it.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapWindow;

class tgLongMapStorage {
public:
    tgLongMapStorage() = default;
    tgLongMapStorage(const tgLongMapStorage&) = delete;
    tgLongMapStorage& operator=(const tgLongMapStorage&) = delete;
    virtual ~tgLongMapStorage();

    // Asks for a region. On entry size is the wanted length (0: up to the end
    // of the space) and offset the wanted start; on return both describe the
    // region provided, which may start before the wanted start and have
    // another length. minSize is the least useful length, hint the calling
    // window's previous region. With raise 1 a failure raises the storage's
    // own error; with raise 0 it returns null.
    virtual unsigned char* map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void* hint,
                               int raise) = 0;
    // Gives a region back; a null region is ignored.
    virtual void unmap(unsigned char* region, tgUInt8 size) = 0;
    virtual tgUInt8 getFullSize() const = 0;
    // The most bytes a reader can still take from offset on: what lies
    // before the end of the space (no limit for a space without an end). A
    // count read from a file is checked against it before it sizes memory.
    virtual tgUInt8 getReadableSize(tgFileOffset offset) const;
    // Message id of the storage's map failure; a window retries on it.
    virtual tgUInt4 getMapFailedErrorId() const = 0;
    // Raises the storage's final map failure for a region of that size.
    virtual void reportMapFailedError(tgUInt8 size) const = 0;

    // Stores the flag (1: data in the other byte order) and copies it into
    // every window on the list.
    void setSwap(int swap);
    int getSwap() const { return swap; }
    // Puts the window at the head of the list and gives it the swap flag.
    void addWindow(tgLongMapWindow* window);
    // Unlinks the window (which must be on the list) and clears its link.
    void removeWindow(tgLongMapWindow* window);
    // Unmaps every window on the list that holds a region.
    void closeWindows();
    tgLongMapWindow* getFirstWindow() const { return firstWindow; }

private:
    tgLongMapWindow* firstWindow = nullptr;
    tgInt4 swap = 0;
};

}  // namespace Tesselgrid_4
