// A movable view onto one region of a storage. Readers and writers make the
// window cover the bytes they touch (moveToOffset); the window asks for large
// regions, halves its requests when the system cannot map that much and, as
// a last resort, gives up blocks of a reserve of memory held since start-up.
// It also writes and checks the byte-order word with which every database
// file begins.
#pragma once

#include "tgLongPackedData.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLongMapStorage;

class tgLongMapWindow {
public:
    static constexpr tgUInt8 maxChunkSize = 134217728;  // 128 MiB
    static constexpr tgUInt8 minChunkSize = 131072;     // 128 KiB
    static constexpr tgUInt4 numMemBufBlocks = 16;
    static constexpr tgUInt4 memBuffBlockSize = 131072;
    static constexpr tgUInt4 swapTestInt = 0x01234567;

    explicit tgLongMapWindow(tgLongMapStorage& storage);
    tgLongMapWindow(const tgLongMapWindow&) = delete;
    tgLongMapWindow& operator=(const tgLongMapWindow&) = delete;
    // Gives the region back; a failure to write it back is thrown unless
    // another exception is already propagating.
    virtual ~tgLongMapWindow() noexcept(false);

    // Gives the held region back to the storage.
    void unmap();
    // Gives back any region, then asks the storage for size bytes at offset.
    unsigned char* map(tgUInt8 size, tgFileOffset offset, void* hint, int raise);
    // Position of offset in a region covering [offset, offset + size); with
    // force 0 a covering region is kept.
    tgUInt8 move(tgUInt8 size, tgFileOffset offset, int force);
    // Window size after growing it to at least size bytes from its start.
    tgUInt8 extend(tgUInt8 size);
    // Window size after growing it to reach offset.
    tgUInt8 extendTo(tgFileOffset offset);
    // Moves an unmapped window to another storage; base error 8 when mapped.
    void setMapStorage(tgLongMapStorage& storage);

    // Makes the region cover [offset, offset + size) and returns the position
    // of offset in it. write 1: the storage may grow to hold the bytes;
    // write 0: a read never asks beyond the end of the storage, and a range
    // the storage does not hold raises base error 7.
    tgUInt8 moveToOffset(tgFileOffset offset, tgUInt8 size, int write, int raise);
    // The same, but the region may end before offset + size: available
    // receives the number of bytes from offset on that the region holds.
    tgUInt8 moveToOffset(tgFileOffset offset, tgUInt8 size, tgUInt8& available, int write, int raise);

    // The byte-order word at position in the region; position advances by 4.
    // readSwapCheck sets the storage's swap flag from it (base error 253 for
    // a word that is neither 0x01234567 nor its reversal).
    void writeSwapCheck(tgUInt8& position);
    void readSwapCheck(tgUInt8& position);
    // The swap flag that a byte-order word read from a storage means: 0 for
    // 0x01234567, 1 for its reversal; any other word raises base error 253
    // naming the kind of window that read it ("long mapWindow", "mapWindow").
    static int checkSwapWord(tgUInt4 word, const char* windowKind);

    unsigned char* getRegion() const { return region; }
    tgUInt8 getStart() const { return start; }
    tgUInt8 getSize() const { return size; }
    const tgLongPackedData& getView() const { return view; }
    int getSwap() const { return view.getSwap(); }
    void setSwap(int swap) { view.setSwap(swap); }
    tgLongMapStorage* getStorage() const { return storage; }
    tgLongMapWindow* getNext() const { return next; }
    void setNext(tgLongMapWindow* window) { next = window; }
    // True when the region covers [offset, offset + n).
    bool covers(tgFileOffset offset, tgUInt8 n) const {
        return region && offset >= start && offset - start <= size && n <= size - (offset - start);
    }

    // The process-wide reserve: blocks given up one at a time when a region
    // cannot be mapped.
    static void initMemBuffer();
    static bool hasMemBuffer();
    static void releaseMemBuffer();
    static void refillMemBuffer();
    static bool isMemBufferUtilized();

private:
    void setRegion(unsigned char* newRegion, tgUInt8 newStart, tgUInt8 newSize);
    tgUInt8 remap(tgFileOffset offset, tgUInt8 wanted, tgUInt8& available, int write, int raise, bool partial);

    unsigned char* region = nullptr;
    tgUInt8 start = 0;
    tgUInt8 size = 0;
    tgLongPackedData view;
    tgLongMapStorage* storage;
    tgLongMapWindow* next = nullptr;
};

}  // namespace Tesselgrid_4
